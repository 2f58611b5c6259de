/*
 * Checks how the group's records appear as numbered fields, and that reading or setting one field
 * leaves the rest of its record alone. Each fixture builds a fresh group of lists, and descriptors
 * are laid over its sets. List descriptors find a record by the address of its id, while invoice
 * and line descriptors work on the object itself. A test usually sets a field as text, then looks
 * both at the stored record and at the text read back. The field tables are pinned first, because
 * the later tests address fields by those numbers.
 */
#include "model/descriptors/GroupDescriptors.h"

#include "framework/foundation/io/CPMemoryStream.h"
#include "framework/foundation/text/DateText.h"
#include "tests/model/descriptors/GroupDescriptorTesting.h"
#include "tests/testing/LocaleTesting.h"
#include "tests/testing/StreamTesting.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Apart from the names of the tests compiled with it in one batch.
namespace group_descriptors_test {

using namespace testing_group_descriptors;

namespace {

// ---- Field tables ----------------------------------------------------------------------------

struct FieldRow {
    // Fields are numbered from 1.
    std::int16_t n;
    // Four characters and a terminator; trailing spaces count, so "ref " must be written with its
    // space.
    char key[5];
    char type[5];
    // The name has -1 because it belongs to the set's entry and not to the record.
    std::int32_t offset;
    // For a Pascal string this includes the length byte: a size of 13 leaves 12 characters.
    std::int32_t size;
    const char* name;  // UTF-8
};

// The count covers the whole table, but only the rows given are compared, so a caller may leave
// some out, as the invoice's table does for 55 to 59. The trace names the field number of a
// failing row.
void ExpectFields(CPDataStructure& structure, std::int16_t count, const std::vector<FieldRow>& rows) {
    EXPECT_EQ(structure.GetFieldCount(), count);
    for (const FieldRow& row : rows) {
        SCOPED_TRACE(row.n);
        OSType key, type;
        std::int32_t offset, size;
        structure.GetFieldInfo(row.n, key, type, offset, size);
        EXPECT_EQ(key, FourCC(row.key));
        EXPECT_EQ(type, FourCC(row.type));
        EXPECT_EQ(offset, row.offset);
        EXPECT_EQ(size, row.size);
        Str255 name;
        structure.GetFieldName(row.n, name);
        EXPECT_EQ(Bytes(name), Mac(row.name));
    }
}

class GroupDescriptorsTest : public testing_locale::ParisTest {
protected:
    // The result is in Mac Roman, so an expected text with accents has to go through Mac. With
    // raw, a link gives its id in place of the linked record's name.
    std::string Text(CPDataStructure& structure, std::int16_t id, std::int16_t n, bool raw = false) {
        Str255 text;
        structure.GetFieldText(&id, n, text, raw);
        return Bytes(text);
    }
    // This name hides the SetText that fills a record's array, which the fixtures below therefore
    // call with its namespace.
    void SetText(CPDataStructure& structure, std::int16_t id, std::int16_t n, const std::string& utf8) {
        CPPString text = MacP(utf8);
        structure.SetFieldText(&id, n, text);
    }

    GroupLists group;
};

// A record's fields are pinned by offset and size, so inserting a member or changing the packing
// of a record shows up here. Field numbers need not follow the offsets: the VAT rate's account is
// field 3 at offset 14, before field 4 at offset 10.
TEST_F(GroupDescriptorsTest, ListFieldTablesAreThoseOfTheRecords) {
    QLRCatFamilyDataStructure familles(&group.famillesSet);
    ExpectFields(familles, 3,
                 {{1, "name", "pstr", -1, 256, "Nom"},
                  {2, "ncpt", "pstr", 0, 15, "No de compte"},
                  {3, "colr", "shrt", 16, 2, "Couleur"}});

    QLRAffaireDataStructure affaires(&group.affairesSet);
    ExpectFields(affaires, 3,
                 {{1, "name", "pstr", -1, 256, "Nom"},
                  {2, "objt", "num ", 0, 8, "Objectif"},
                  {3, "colr", "shrt", 8, 2, "Couleur"}});

    QLRTauxTVADataStructure taux(&group.tauxSet);
    ExpectFields(taux, 7,
                 {{1, "name", "pstr", -1, 256, "Nom"},
                  {2, "taux", "num ", 0, 8, "Taux"},
                  {3, "cpt ", "pstr", 14, 15, "No de compte"},
                  {4, "affe", "enum", 10, 1, "Affectation"},
                  {5, "tyTx", "enum", 11, 1, "Type de taux"},
                  {6, "tTVA", "enum", 12, 1, "Type de TVA"},
                  {7, "immo", "bool", 13, 1, "Immobilisation"}});

    // Fields 8 and 10 are links; the two extra sets are where their names are looked up.
    QLRArticleDataStructure articles(&group.articlesSet, &group.categoriesSet, &group.tauxSet);
    ExpectFields(articles, 11,
                 {{1, "name", "pstr", -1, 256, "Désignation"},
                  {2, "ref ", "pstr", 0, 13, "Référence"},
                  {3, "code", "pstr", 30, 32, "Code barre"},
                  {4, "pu  ", "num ", 14, 8, "Prix unitaire"},
                  {5, "qdec", "shrt", 78, 2, "Décimales"},
                  {6, "pa  ", "num ", 62, 8, "Prix d'achat"},
                  {7, "ecoP", "num ", 70, 8, "Eco participation"},
                  {8, "taux", "link", 22, 2, "Taux"},
                  {9, "cata", "bool", 26, 1, "Au catalogue"},
                  {10, "cate", "link", 24, 2, "Catégorie"},
                  {11, "colr", "shrt", 28, 2, "Couleur"}});

    // Places 9 and 18 have no description and no name, yet they count in the numbering: the base
    // at the normal rate is field 10, not 9.
    QLRDeclarationTVADataStructure declarations(&group.declarationsSet);
    ExpectFields(declarations, 18,
                 {{1, "name", "pstr", -1, 256, "Nom"},
                  {2, "year", "shrt", 0, 2, "Année"},
                  {3, "peri", "shrt", 2, 2, "Période"},
                  {4, "vent", "num ", 4, 8, "Ventes"},
                  {5, "apCE", "num ", 182, 8, "Achats prestations CE"},
                  {6, "aCEE", "num ", 12, 8, "Acquisitions CE"},
                  {7, "lCEE", "num ", 20, 8, "Livraisons CE"},
                  {8, "expo", "num ", 28, 8, "Exportations hors CE"},
                  {9, "????", "????", 0, 0, ""},
                  {10, "basN", "num ", 36, 8, "Base taux normal"},
                  {11, "tvaN", "num ", 44, 8, "TVA taux normal"},
                  {12, "basR", "num ", 52, 8, "Base taux réduit"},
                  {13, "tvaR", "num ", 60, 8, "TVA taux réduit"},
                  {14, "dedI", "num ", 76, 8, "TVA déductible sur immos"},
                  {15, "dedu", "num ", 84, 8, "TVA déductible"},
                  {16, "cred", "num ", 92, 8, "Crédit de TVA"},
                  {17, "remb", "num ", 100, 8, "Remboursement de TVA"},
                  {18, "????", "????", 0, 0, ""}});

    // Fields 2 and 3 share the key "acha" and differ in type; a later test fixes which of them a
    // search by key finds.
    QLRImmobilisationDataStructure immobilisations(&group.immobilisationsSet);
    ExpectFields(immobilisations, 11,
                 {{1, "name", "pstr", -1, 256, "Nom"},
                  {2, "acha", "date", 0, 4, "Date d'achat"},
                  {3, "acha", "num ", 4, 8, "Montant d'achat"},
                  {4, "type", "enum", 12, 1, "Type"},
                  {5, "dure", "long", 14, 4, "Durée"},
                  {6, "pro ", "num ", 18, 8, "% Pro"},
                  {7, "sor?", "bool", 26, 1, "Sorti"},
                  {8, "sort", "date", 28, 4, "Date de sortie"},
                  {9, "cess", "num ", 32, 8, "Montant de cession"},
                  {10, "c360", "bool", 42, 1, "Calcul 360"},
                  {11, "colo", "shrt", 40, 2, "Couleur"}});

    // The five parameters are full 256-byte strings laid end to end: 10 + 256 = 266, then 522, 778
    // and 1034.
    QLRExternLinkDataStructure links(&group.externLinksSet);
    ExpectFields(links, 9,
                 {{1, "name", "pstr", -1, 256, "Nom"},
                  {2, "type", "enum", 0, 1, "Type"},
                  {3, "gopt", "long", 2, 4, "Options"},
                  {4, "lopt", "long", 6, 4, "Option spécifiques"},
                  {5, "par1", "pstr", 10, 256, "Paramètre 1"},
                  {6, "par2", "pstr", 266, 256, "Paramètre 2"},
                  {7, "par3", "pstr", 522, 256, "Paramètre 3"},
                  {8, "par4", "pstr", 778, 256, "Paramètre 4"},
                  {9, "par5", "pstr", 1034, 256, "Paramètre 5"}});
}

// Many described sizes are smaller than the space in the record: the telephone has 31 bytes at
// 1064, and the next field starts at 1096. The two external ids, at 712 and 714, are described as
// 256-byte texts though the offsets are two bytes apart: what is shown is looked up, not stored
// there.
TEST_F(GroupDescriptorsTest, ThirdPartyFieldTableIsThatOfTheRecord) {
    QLRTiersDataStructure tiers(&group.tiersSet);
    ExpectFields(tiers, 48,
                 {{1, "name", "pstr", -1, 256, "Identifiant"},
                  {2, "type", "enum", 0, 1, "Type"},
                  {3, "kind", "pstr", 984, 16, "Genre"},
                  {4, "fnam", "pstr", 1032, 32, "Prénom"},
                  {5, "lnam", "pstr", 1000, 32, "Nom"},
                  {6, "tel ", "pstr", 1064, 31, "Téléphone"},
                  {7, "mob ", "pstr", 1096, 31, "Portable"},
                  {8, "fax ", "pstr", 1128, 31, "Fax"},
                  {9, "mail", "pstr", 1160, 101, "Email"},
                  {10, "web ", "pstr", 1262, 101, "Web"},
                  {11, "code", "pstr", 716, 10, "Code"},
                  {12, "fSoc", "pstr", 62, 32, "Société"},
                  {13, "fPre", "pstr", 126, 32, "Prénom (fac)"},
                  {14, "fNom", "pstr", 94, 32, "Nom (fac)"},
                  {15, "fAd1", "pstr", 158, 71, "Adresse 1"},
                  {16, "fAd2", "pstr", 230, 71, "Adresse 2"},
                  {17, "fCP ", "pstr", 302, 9, "Code postal"},
                  {18, "fVil", "pstr", 312, 31, "Ville"},
                  {19, "fPay", "pstr", 344, 31, "Pays"},
                  {20, "livr", "bool", 376, 1, "Adresse de livraison"},
                  {21, "lSoc", "pstr", 378, 32, "Société (liv)"},
                  {22, "lPre", "pstr", 442, 32, "Prénom (liv)"},
                  {23, "lNom", "pstr", 410, 32, "Nom (liv)"},
                  {24, "lAd1", "pstr", 474, 71, "Adresse 1 (liv)"},
                  {25, "lAd2", "pstr", 546, 71, "Adresse 2 (liv)"},
                  {26, "lCP ", "pstr", 618, 9, "Code postal (liv)"},
                  {27, "lVil", "pstr", 628, 31, "Ville (liv)"},
                  {28, "lPay", "pstr", 660, 31, "Pays (liv)"},
                  {29, "sire", "pstr", 694, 10, "SIREN"},
                  {30, "etab", "pstr", 704, 6, "Etablissement"},
                  {31, "nii ", "pstr", 30, 32, "NII"},
                  {32, "bnam", "pstr", 1364, 51, "Banque"},
                  {33, "bic ", "pstr", 1416, 12, "BIC"},
                  {34, "iban", "pstr", 1428, 5, "Préfix IBAN"},
                  {35, "beta", "pstr", 1434, 6, "Code établissement"},
                  {36, "bgui", "pstr", 1440, 6, "Code guichet"},
                  {37, "bnum", "pstr", 1446, 12, "No de compte"},
                  {38, "bcle", "pstr", 1458, 3, "Clé RIB"},
                  {39, "remi", "shrt", 28, 2, "Remise"},
                  {40, "cond", "pstr", 728, 256, "Conditions"},
                  {41, "hono", "bool", 692, 1, "Honoraires"},
                  {42, "ncpt", "pstr", 2, 15, "No compte"},
                  {43, "objt", "num ", 18, 8, "Objectif"},
                  {44, "colr", "shrt", 26, 2, "Couleur"},
                  {45, "bool", "bool", 1461, 1, "Générique"},
                  {46, "book", "pstr", 1462, 256, "Répertoire"},
                  {47, "pers", "pstr", 712, 256, "ID Personne"},
                  {48, "comp", "pstr", 714, 256, "ID Société"}});
}

// One numbering of 61 places serves both the invoice and its lines. Fields 54 to 60 are described
// by the line's structure and 61 by the invoice's; the side without the description still gives
// the field's name, as rows 54, 60 and 61 show.
TEST_F(GroupDescriptorsTest, InvoiceAndLineFieldTablesShareTheirNumbering) {
    QLRFactureDataStructure facture(&group);
    ExpectFields(facture, 61,
                 {{1, "date", "date", 18, 4, "Date"},
                  {2, "no  ", "pstr", 22, 13, "Numéro"},
                  {3, "libl", "pstr", 36, 100, "Libellé"},
                  {4, "ref ", "pstr", 136, 13, "Référence"},
                  {5, "etat", "pstr", 153, 256, "Etat"},
                  {6, "datD", "date", 154, 4, "Date devis"},
                  {7, "numD", "pstr", 158, 13, "Numéro devis"},
                  {8, "etaD", "pstr", 268, 256, "Etat devis"},
                  {9, "datL", "date", 172, 4, "Date BL"},
                  {10, "numL", "pstr", 176, 13, "Numéro BL"},
                  {11, "clie", "link", 150, 2, "Client"},
                  // The addresses' and extra texts' offsets are within their own blocks.
                  {12, "cSoc", "pstr", 0, 32, "Société"},
                  {13, "cPre", "pstr", 64, 32, "Prénom"},
                  {14, "cNom", "pstr", 32, 32, "Nom"},
                  {15, "cAd1", "pstr", 96, 71, "Adresse 1"},
                  {16, "cAd2", "pstr", 168, 71, "Adresse 2"},
                  {17, "cCP ", "pstr", 240, 9, "Code postal"},
                  {18, "cVil", "pstr", 250, 31, "Ville"},
                  {19, "cPay", "pstr", 282, 31, "Pays"},
                  {20, "livr", "bool", 152, 1, "Adresse livraison"},
                  {21, "lSoc", "pstr", 0, 32, "LivSociété"},
                  {22, "lPre", "pstr", 64, 32, "LivPrénom"},
                  {23, "lNom", "pstr", 32, 32, "LivNom"},
                  {24, "lAd1", "pstr", 96, 71, "LivAdresse 1"},
                  {25, "lAd2", "pstr", 168, 71, "LivAdresse 2"},
                  {26, "lCP ", "pstr", 240, 9, "LivCode postal"},
                  {27, "lVil", "pstr", 250, 31, "LivVille"},
                  {28, "lPay", "pstr", 282, 31, "LivPays"},
                  {29, "rtva", "shrt", 270, 2, "Régime TVA"},
                  {30, "prec", "bool", 269, 1, "Precompte"},
                  {31, "ttht", "num ", 194, 8, "Total HT"},
                  {32, "ttva", "num ", 202, 8, "Total TVA"},
                  {33, "tttc", "num ", 210, 8, "Total TTC"},
                  {34, "????", "????", 0, 0, "Total EP"},
                  {35, "nii ", "pstr", 0, 32, "NII"},
                  {36, "moda", "enum", 218, 1, "Modalité"},
                  {37, "eche", "date", 220, 4, "Echéance"},
                  {38, "sold", "num ", 224, 8, "Solde"},
                  {39, "slde", "bool", 232, 1, "Soldée"},
                  {40, "mode", "pstr", 254, 256, "Mode"},
                  {41, "affa", "pstr", 258, 256, "Affaire"},
                  {42, "affe", "pstr", 266, 256, "Affectation"},
                  {43, "mois", "pstr", 260, 256, "Mois"},
                  {44, "rela", "shrt", 234, 2, "Relances"},
                  {45, "rel1", "date", 236, 4, "Date relance 1"},
                  {46, "rel2", "date", 240, 4, "Date relance 2"},
                  {47, "rel3", "date", 244, 4, "Date relance 3"},
                  {48, "cmt1", "pstr", 32, 64, "Commentaire 1"},
                  {49, "cmt2", "pstr", 96, 64, "Commentaire 2"},
                  {50, "cmt3", "pstr", 160, 64, "Commentaire 3"},
                  {51, "cmt4", "pstr", 224, 64, "Commentaire 4"},
                  {52, "cpte", "rsid", 248, 2, "Compte"},
                  {53, "oper", "long", 250, 4, "Opération"},
                  {54, "????", "????", 0, 0, "Ligne - Référence"},
                  {60, "????", "????", 0, 0, "Ligne - Taux TVA"},
                  {61, "nlig", "shrt", -1, 2, "Nombre lignes"}});

    QLRLigneFactureDataStructure ligne(&group);
    ExpectFields(ligne, 61,
                 {{54, "lRef", "pstr", 122, 13, "Ligne - Référence"},
                  {55, "lLib", "pstr", 22, 100, "Ligne - Libellé"},
                  {56, "lQte", "num ", 138, 8, "Ligne - Quantité"},
                  {57, "lPU ", "num ", 146, 8, "Ligne - PU"},
                  {58, "lEP ", "num ", 164, 8, "Ligne - EP"},
                  {59, "lRem", "num ", 154, 8, "Ligne - %Rem"},
                  {60, "lTVA", "pstr", 162, 256, "Ligne - Taux TVA"},
                  {61, "????", "????", 0, 0, "Nombre lignes"}});
    // The invoice's own places must stay undescribed for a line, or a line would be read at an
    // invoice's offsets.
    for (std::int16_t n = 1; n <= 53; ++n) {
        OSType key, type;
        std::int32_t offset, size;
        ligne.GetFieldInfo(n, key, type, offset, size);
        EXPECT_EQ(key, cp_field_type::kUndescribed) << n;
        EXPECT_EQ(type, cp_field_type::kUndescribed) << n;
    }
}

// ---- Articles --------------------------------------------------------------------------------

class ArticleTest : public GroupDescriptorsTest {
protected:
    // The two rates and the category have different ids, so a link read from the wrong set or the
    // wrong member cannot pass by chance. The article starts linked to rate 6 and category 9.
    void SetUp() override {
        GroupDescriptorsTest::SetUp();
        AddNamed(group.tauxSet, 5, "Normal");
        AddNamed(group.tauxSet, 6, "Réduit");
        AddNamed(group.categoriesSet, 9, "Ventes");
        Article chaise;
        chaise.tva = 6;
        chaise.categorie = 9;
        AddNamed(group.articlesSet, 20, "Chaise", chaise);
    }

    QLRArticleDataStructure articles{&group.articlesSet, &group.categoriesSet, &group.tauxSet};
};

// The same link is read three ways: as the linked record's name, as the id in digits when raw, and
// as a 16-bit id through GetFieldData.
TEST_F(ArticleTest, LinksReadAsNamesOrRawIDs) {
    EXPECT_EQ(Text(articles, 20, 8), Mac("Réduit"));
    EXPECT_EQ(Text(articles, 20, 10), "Ventes");
    EXPECT_EQ(Text(articles, 20, 8, true), "6");
    EXPECT_EQ(Text(articles, 20, 10, true), "9");

    std::int16_t id = 20;
    std::int16_t raw = 0;
    articles.GetFieldData(&id, 8, &raw, true);
    EXPECT_EQ(raw, 6);
}

// A name that is not in the set, an empty one included, clears the link to 0; it neither keeps the
// old link nor adds a record. Compare the invoice's links, which do create what they do not find.
TEST_F(ArticleTest, LinksAreSetFromNamesTheGroupHasAndNeverCreated) {
    struct Case {
        std::int16_t n;
        const char* text;
        std::uint16_t tva;
        std::uint16_t categorie;
    };
    const Case cases[] = {
        {8, "Normal", 5, 9},
        {8, "normal", 0, 9},  // names are matched exactly
        {8, "Super réduit", 0, 9},
        {10, "", 6, 0},
        {10, "Ventes", 6, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Each case starts again from rate 6 and category 9, so that the link not being set can be
        // checked too and the order of the cases does not matter.
        Article chaise;
        chaise.tva = 6;
        chaise.categorie = 9;
        group.articlesSet.Set(20, chaise);
        SetText(articles, 20, c.n, c.text);
        EXPECT_EQ(Stored(group.articlesSet, 20).tva, c.tva);
        EXPECT_EQ(Stored(group.articlesSet, 20).categorie, c.categorie);
    }
    // Still the two rates and one category of SetUp: "Super réduit" has added nothing.
    EXPECT_EQ(group.tauxSet.CountResources(), 2);
    EXPECT_EQ(group.categoriesSet.CountResources(), 1);

    // As data, the id.
    std::int16_t id = 20;
    const std::int16_t normal = 5;
    articles.SetFieldData(&id, 8, &normal);
    EXPECT_EQ(Stored(group.articlesSet, 20).tva, 5);
}

// Sixteen letters are given; the described size of 13 less the length byte leaves twelve. The
// limit comes from the field table, not from the array.
TEST_F(ArticleTest, AReferenceKeepsTwelveCharactersOfItsFourteenBytes) {
    SetText(articles, 20, 2, "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(Bytes(Stored(group.articlesSet, 20).reference), "ABCDEFGHIJKL");
    EXPECT_EQ(Text(articles, 20, 2), "ABCDEFGHIJKL");
}

// Tried on a plain field, on a link and on setting, since each could reach the missing record by
// another path.
TEST_F(ArticleTest, AMissingRecordThrowsTheBareCodeOne) {
    Str255 text;
    std::int16_t id = 99;
    EXPECT_EQ(testing_sets::BareCodeOf([&] { articles.GetFieldText(&id, 4, text, false); }), 1);
    EXPECT_EQ(testing_sets::BareCodeOf([&] { articles.GetFieldText(&id, 8, text, false); }), 1);
    CPPString price = P("12");
    EXPECT_EQ(testing_sets::BareCodeOf([&] { articles.SetFieldText(&id, 4, price); }), 1);
}

// ---- Third parties ---------------------------------------------------------------------------

class TiersTest : public GroupDescriptorsTest {
protected:
    // The external ids are set on a copy of the stored record, which takes references into the
    // group's id set; the copy then has to be written back, or the record would not know them.
    void SetUp() override {
        GroupDescriptorsTest::SetUp();
        QLRExternLink carnet;
        AddNamed(group.externLinksSet, kCarnet, "Carnet", carnet);
        QLRExternLink annuaire;
        annuaire.type = 2;
        AddNamed(group.externLinksSet, kAnnuaire, "Annuaire", annuaire);

        UserTiers dupont;
        testing_group_descriptors::SetText(dupont.nom, "Dupont");
        testing_group_descriptors::SetText(dupont.facturation.societe, "Dupont SA");
        testing_group_descriptors::SetText(dupont.livraison.societe, "Entrepôt Dupont");
        dupont.externLinkID = kCarnet;
        dupont.directoryID = kAnnuaire;
        AddNamed(group.tiersSet, kDupont, "Dupont", dupont);
        UserTiers stored = Stored(group.tiersSet, kDupont);
        ASSERT_TRUE(stored.SetPersonExternID(group.externIDsSet, P("PERS-1")));
        ASSERT_TRUE(stored.SetCompanyExternID(group.externIDsSet, P("COMP-1")));
        group.tiersSet.Set(kDupont, stored);
    }

    // The bytes of the whole record, so that a comparison also catches a change in a member the
    // test does not mention.
    std::string RecordBytes(std::int16_t id) {
        const UserTiers t = Stored(group.tiersSet, id);
        return std::string(reinterpret_cast<const char*>(&t), sizeof t);
    }

    static constexpr std::int16_t kCarnet = 3;
    static constexpr std::int16_t kAnnuaire = 4;
    static constexpr std::int16_t kDupont = 30;
    // Two descriptors over the same set: what one writes, the other reads. They differ in having
    // the group, through which directories and external ids are found.
    QLRTiersDataStructure withGroup{&group, &group.tiersSet};
    QLRTiersDataStructure alone{&group.tiersSet};
};

// Fields 45 to 48 are tried as text, and 45 as data too. Refusing means that the record's bytes
// stay the same, no external id appears or goes, and the set's listener hears of no change.
TEST_F(TiersTest, WithoutTheGroupTheDirectoryFieldsAreEmptyAndCannotBeSet) {
    for (std::int16_t n = 46; n <= 48; ++n)
        EXPECT_EQ(Text(alone, kDupont, n), "") << n;
    const std::string before = RecordBytes(kDupont);
    const std::size_t ids = group.externIDsSet.CountResources();
    testing_sets::RecordingListener listener(group.tiersSet);
    SetText(alone, kDupont, 45, "Oui");
    SetText(alone, kDupont, 46, "Annuaire");
    SetText(alone, kDupont, 47, "PERS-9");
    SetText(alone, kDupont, 48, "");
    std::int16_t id = kDupont;
    const std::uint8_t yes = 1;
    alone.SetFieldData(&id, 45, &yes);
    EXPECT_EQ(RecordBytes(kDupont), before);
    EXPECT_EQ(static_cast<std::size_t>(group.externIDsSet.CountResources()), ids);
    EXPECT_TRUE(listener.messages.empty());
}

// Field 46 depends on the flag: a specific third party shows the link in externLinkID, a generic
// one that in directoryID. The two differ here (3 and 4), so the text tells which was used. Ids 77
// and 78 match no link, and the three texts become empty without an error.
TEST_F(TiersTest, TheDirectoryAndTheExternalIDsReadThroughTheGroup) {
    EXPECT_EQ(Text(withGroup, kDupont, 45), "Non");
    EXPECT_EQ(Text(withGroup, kDupont, 46), "Carnet");  // not generic: its own address book
    EXPECT_EQ(Text(withGroup, kDupont, 47), "PERS-1");
    EXPECT_EQ(Text(withGroup, kDupont, 48), "COMP-1");

    UserTiers generic = Stored(group.tiersSet, kDupont);
    generic.generique = 1;
    group.tiersSet.Set(kDupont, generic);
    EXPECT_EQ(Text(withGroup, kDupont, 46), "Annuaire");  // the directory to choose a contact in

    // Without the address book of its link, no external ids.
    generic.externLinkID = 77;
    generic.directoryID = 78;
    group.tiersSet.Set(kDupont, generic);
    EXPECT_EQ(Text(withGroup, kDupont, 46), "");
    EXPECT_EQ(Text(withGroup, kDupont, 47), "");
    EXPECT_EQ(Text(withGroup, kDupont, 48), "");
}

// The steps build on each other, so their order matters: the choice of a directory, generic,
// specific again, then generic with a failed id. Setting the directory writes both link ids,
// whichever of them field 46 shows at the time.
TEST_F(TiersTest, SettingTheDirectoryFieldsThroughTheGroup) {
    SetText(withGroup, kDupont, 46, "Annuaire");
    EXPECT_EQ(Stored(group.tiersSet, kDupont).externLinkID, kAnnuaire);
    EXPECT_EQ(Stored(group.tiersSet, kDupont).directoryID, kAnnuaire);
    SetText(withGroup, kDupont, 46, "Inconnu");  // no such directory: nothing changes
    EXPECT_EQ(Stored(group.tiersSet, kDupont).externLinkID, kAnnuaire);

    // Generic: the external ids go.
    SetText(withGroup, kDupont, 45, "Oui");
    // Read again after each step, because Stored gives a copy that does not follow the set.
    UserTiers stored = Stored(group.tiersSet, kDupont);
    EXPECT_EQ(stored.generique, 1);
    EXPECT_EQ(stored.personExternID, 0);
    EXPECT_EQ(stored.companyExternID, 0);
    // The records of PERS-1 and COMP-1 are removed from the group's set as well, not just unlinked
    // from the third party.
    EXPECT_EQ(group.externIDsSet.CountResources(), 0);

    // An external id makes it specific again.
    SetText(withGroup, kDupont, 47, "PERS-2");
    stored = Stored(group.tiersSet, kDupont);
    EXPECT_EQ(stored.generique, 0);
    EXPECT_EQ(Text(withGroup, kDupont, 47), "PERS-2");
    EXPECT_EQ(group.externIDsSet.CountResources(), 1);

    // An empty text without a record fails and leaves the flag.
    SetText(withGroup, kDupont, 45, "Oui");
    SetText(withGroup, kDupont, 48, "");
    EXPECT_EQ(Stored(group.tiersSet, kDupont).generique, 1);
}

// The expected record is the old one with a single byte changed at the flag's offset, so a write
// wider than one byte would fail. The delivery address stays readable after the flag is set.
TEST_F(TiersTest, TheDeliveryFlagChangesOnlyItself) {
    const std::string before = RecordBytes(kDupont);
    SetText(withGroup, kDupont, 20, "Oui");
    std::string expected = before;
    expected[offsetof(UserTiers, hasLivraison)] = 1;
    EXPECT_EQ(RecordBytes(kDupont), expected);
    EXPECT_EQ(Text(withGroup, kDupont, 21), Mac("Entrepôt Dupont"));
}

// Forty digits are cut to 30 (31 less the length byte), and "FR76ABC" to the four characters that
// a size of 5 allows, even though the arrays have one byte more.
TEST_F(TiersTest, StringsKeepTheirDescribedSize) {
    SetText(withGroup, kDupont, 6, std::string(40, '1'));  // 31 bytes over an array of 32
    SetText(withGroup, kDupont, 34, "FR76ABC");             // 5 bytes over an array of 6
    const UserTiers stored = Stored(group.tiersSet, kDupont);
    EXPECT_EQ(Bytes(stored.telephone), std::string(30, '1'));
    EXPECT_EQ(Bytes(stored.banquePrefixIBAN), "FR76");
}

// Collects a record's texts as GetFieldTexts hands them over.
struct TextList final : CPFieldTextSink {
    // Holds field n at index n - 1; the sink expects the fields in order from 1 with none left
    // out, empty ones included. The characters are copied, so the list does not depend on the
    // caller's buffer.
    std::vector<std::string> texts;
    void PutFieldText(std::int16_t n, std::string_view text) override {
        EXPECT_EQ(static_cast<std::size_t>(n), texts.size() + 1);
        texts.emplace_back(text);
    }
};

// Reading a record's texts in one go must give what reading its fields one by one gives, with and
// without the group, raw or not, held or not. The single reads are made before the record is held
// and serve as the reference.
TEST_F(TiersTest, AllTheTextsOfARecordAreEachFieldsOwnHeldOrNot) {
    UserTiers stored = Stored(group.tiersSet, kDupont);
    stored.type = 2;
    stored.objectif = 1234.5;
    stored.remise = 7;
    stored.honoraires = 1;
    testing_group_descriptors::SetText(stored.conditions, "30 jours\rfin de mois");
    // A length past the field's described size (30 characters in an array of 32).
    stored.telephone[0] = 31;
    // The length is written by hand because the helper that fills arrays would not show the case:
    // 31 characters are stored where the field's size allows 30, and the reader has to stop at 30.
    std::memset(stored.telephone + 1, '6', 31);
    group.tiersSet.Set(kDupont, stored);

    const auto texts = [](QLRTiersDataStructure& structure, bool raw) {
        TextList list;
        std::int16_t id = kDupont;
        structure.GetFieldTexts(&id, structure.GetFieldCount(), raw, list);
        return list.texts;
    };
    for (QLRTiersDataStructure* structure : {&withGroup, &alone}) {
        for (const bool raw : {false, true}) {
            SCOPED_TRACE(raw);
            std::vector<std::string> expected;
            for (std::int16_t n = 1; n <= structure->GetFieldCount(); ++n)
                expected.push_back(Text(*structure, kDupont, n, raw));
            ASSERT_EQ(expected.size(), 48u);
            EXPECT_EQ(expected[5], std::string(30, '6'));
            EXPECT_EQ(texts(*structure, raw), expected);
            // From here to the end of the loop's body the record is held, and the second
            // comparison takes that path; both objects go before the next pass.
            const CPHeldFieldInfo info(*structure);
            std::int16_t id = kDupont;
            const CPHeldRecord held(*structure, &id);
            EXPECT_EQ(texts(*structure, raw), expected);
        }
    }

    // A field set while its record is held is in the record's next texts.
    const CPHeldFieldInfo info(withGroup);
    std::int16_t id = kDupont;
    const CPHeldRecord held(withGroup, &id);
    // The record is still held while these two fields are set. Fields 5 and 47 are then found at
    // indexes 4 and 46. One is plain text in the record, the other goes through the group's
    // external ids, so both kinds must show the new value.
    SetText(withGroup, kDupont, 5, "Durand");
    SetText(withGroup, kDupont, 47, "PERS-7");
    const std::vector<std::string> after = texts(withGroup, false);
    EXPECT_EQ(after[4], "Durand");
    EXPECT_EQ(after[46], "PERS-7");

    // A record the set lacks throws as its fields do.
    std::int16_t missing = 99;
    TextList list;
    EXPECT_EQ(testing_sets::BareCodeOf([&] { withGroup.GetFieldTexts(&missing, 48, false, list); }), 1);
}

// A few fields of a third party, the fifth of which throws when read.
constexpr CPFieldEntry kThrowingTiersFields[] = {
    CP_NAME_FIELD(),
    CP_FIELD_SIZED(UserTiers, genre, "kind", cp_field_type::kPString, 16),
    CP_FIELD_SIZED(UserTiers, nom, "lnam", cp_field_type::kPString, 32),
    CP_FIELD_SIZED(UserTiers, fax, "fax ", cp_field_type::kPString, 31),
    CP_FIELD(UserTiers, remise, "remi", cp_field_type::kShort),
    CP_FIELD_SIZED(UserTiers, web, "web ", cp_field_type::kPString, 101),
};

// Shows what happens when a field fails halfway. GetShownField throws for field 5 and returns
// false for the others, which lets the table's description read them; GetFieldTexts goes straight
// to the routine for held records.
class ThrowingTiersStructure final : public QLRListRecordStructure_T<UserTiers> {
public:
    explicit ThrowingTiersStructure(CPResourceSet* set)
        : QLRListRecordStructure_T(set, CPFieldTable{kThrowingTiersFields}) {}

    void GetFieldTexts(const void* record, std::int16_t count, bool raw, CPFieldTextSink& sink) override {
        TextsOfHeldRecord(record, count, raw, sink);
    }

protected:
    bool GetShownField(const UserTiers&, std::int16_t, std::int16_t n, void*) override {
        if (n == 5)
            ThrowBareCode(3);
        return false;
    }
};

// The texts of a held record's fields before one that throws reach the sink, the empty ones too.
TEST_F(TiersTest, TheTextsBeforeAFieldThatThrowsAreGiven) {
    // Six fields are asked for and the fifth throws code 3, so four texts are expected and the
    // sixth is not reached. The kind and the fax are empty in this record, and their empty texts
    // must be handed over too, or the sink's numbering would slip.
    ThrowingTiersStructure structure(&group.tiersSet);
    std::int16_t id = kDupont;
    const CPHeldRecord held(structure, &id);
    TextList list;
    EXPECT_EQ(testing_sets::BareCodeOf([&] { structure.GetFieldTexts(&id, 6, false, list); }), 3);
    EXPECT_EQ(list.texts, (std::vector<std::string>{"Dupont", "", "Dupont", ""}));
}

// ---- Fixed assets and VAT returns -------------------------------------------------------------

TEST_F(GroupDescriptorsTest, FixedAssetKeyIsThePurchaseDateAndTheStreamKeepsBothFields) {
    // With two fields of the same key, the search gives the lower number, the date. The stream
    // must still bring back both values, so writing and reading cannot rely on the key alone.
    QLRImmobilisationDataStructure immobilisations(&group.immobilisationsSet);
    std::int16_t n = 0;
    ASSERT_TRUE(immobilisations.FindFieldByKey(FourCC("acha"), n));
    EXPECT_EQ(n, 2);

    Immobilisation asset;
    asset.dateAchat = MakeCPDate(15, 3, 2020);
    asset.montantAchat = 12000.5;
    AddNamed(group.immobilisationsSet, 40, "Camion", asset);
    AddNamed(group.immobilisationsSet, 41, "Vide", Immobilisation());
    std::int16_t from = 40, to = 41;
    CPHandleStream stream(true, true);
    immobilisations.WriteRecord(&from, stream, CPDataEncoding::BigEndian());
    // Writing leaves the position after the record; reading starts again from the beginning.
    stream.SetPosition(0, CPStream::kFromStart);
    immobilisations.ReadRecord(stream, &to, CPDataEncoding::BigEndian());
    const Immobilisation copy = Stored(group.immobilisationsSet, 41);
    EXPECT_EQ(static_cast<CPDate>(copy.dateAchat), MakeCPDate(15, 3, 2020));
    EXPECT_EQ(static_cast<double>(copy.montantAchat), 12000.5);
}

// The two places read as empty and ignore what is set: "12" is given to both, and the record must
// be the same byte for byte. Fields 11 and 16, on either side of the gaps in the table, still
// reach their own members.
TEST_F(GroupDescriptorsTest, VATReturnPlacesNineAndEighteenHaveNoValue) {
    QLRDeclarationTVADataStructure declarations(&group.declarationsSet);
    DeclarationTVA d;
    d.tvaN = 1000;
    d.tvaCredit = 250;
    AddNamed(group.declarationsSet, 50, "T1", d);
    const DeclarationTVA before = Stored(group.declarationsSet, 50);
    for (std::int16_t n : {9, 18}) {
        EXPECT_EQ(Text(declarations, 50, n), "") << n;
        SetText(declarations, 50, n, "12");
    }
    const DeclarationTVA after = Stored(group.declarationsSet, 50);
    EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
    EXPECT_EQ(Text(declarations, 50, 11), "1000");
    EXPECT_EQ(Text(declarations, 50, 16), "250");

    // Every value has a name of its own, so that a tagged-text file reads back.
    for (std::int16_t a = 1; a <= 18; ++a) {
        // Compares each pair once. Empty names are skipped on the left side, which is what keeps
        // places 9 and 18 from being compared with each other.
        for (std::int16_t b = static_cast<std::int16_t>(a + 1); b <= 18; ++b) {
            Str255 nameA, nameB;
            declarations.GetFieldName(a, nameA);
            declarations.GetFieldName(b, nameB);
            if (nameA[0] != 0) {
                EXPECT_NE(Bytes(nameA), Bytes(nameB)) << a << " " << b;
            }
        }
    }
}

// ---- Invoices --------------------------------------------------------------------------------

class FactureTest : public GroupDescriptorsTest {
protected:
    // These versions hide the fixture's own: the record here is the invoice object itself, passed
    // by its address, and no set or id is involved.
    std::string Text(std::int16_t n, bool raw = false) {
        Str255 text;
        structure.GetFieldText(&facture, n, text, raw);
        return testing_pstring::Bytes(text);
    }
    void SetText(std::int16_t n, const std::string& utf8) {
        CPPString text = MacP(utf8);
        structure.SetFieldText(&facture, n, text);
    }
    // A line is a record of its own for the lines' structure and need not belong to an invoice.
    std::string LineText(const LigneFacture& l, std::int16_t n, bool raw = false) {
        Str255 text;
        lines.GetFieldText(&l, n, text, raw);
        return testing_pstring::Bytes(text);
    }
    void SetLineText(LigneFacture& l, std::int16_t n, const std::string& utf8) {
        CPPString text = MacP(utf8);
        lines.SetFieldText(&l, n, text);
    }
    // The header alone; the two addresses, the extra texts and the lines are kept outside it.
    std::string HeaderBytes() const {
        return std::string(reinterpret_cast<const char*>(&facture.header), sizeof facture.header);
    }

    // The invoice is not in any set, so its changes are read straight from its members.
    Facture facture;
    QLRFactureDataStructure structure{&group};
    QLRLigneFactureDataStructure lines{&group};
};

// The two fields treat unknown words differently: the kind of document falls back to 3, an
// invoice, while the quote's state becomes 0 and then shows nothing.
TEST_F(FactureTest, KindOfDocumentAndQuoteStateAsWords) {
    struct Case {
        std::int16_t n;
        const char* text;
        std::uint8_t etat;
        std::uint8_t etatDevis;
        const char* shown;
    };
    const Case cases[] = {
        {5, "Devis", 1, 1, "Devis"},
        {5, "bon de livraison", 2, 1, "Bon de livraison"},
        {5, "FACTURE", 3, 1, "Facture"},
        {5, "Avoir", 3, 1, "Facture"},  // any other word is an invoice
        {5, "", 3, 1, "Facture"},
        {8, "accepte", 1, 2, "Accepté"},  // accents aside
        {8, "Refusé", 1, 3, "Refusé"},
        {8, "en cours", 1, 1, "En cours"},
        {8, "Perdu", 1, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Only etat is reset. The quote's state carries over from one case to the next, so the
        // cases for field 5, which expect its first value of 1, have to stay before those for
        // field 8.
        facture.header.etat = 1;
        SetText(c.n, c.text);
        EXPECT_EQ(facture.header.etat, c.etat);
        EXPECT_EQ(facture.header.etatDevis, c.etatDevis);
        EXPECT_EQ(Text(c.n), Mac(c.shown));
    }
    // A value outside the known kinds is shown as an empty text, not as an invoice.
    facture.header.etat = 7;
    EXPECT_EQ(Text(5), "");
}

// Names match without regard to case or accents ("AOUT" gives 8). Digits are not read as a month:
// "12" gives 12 only because anything unrecognised does, as "13", "0" and "Lundi" show. A stored 0
// reads as empty.
TEST_F(FactureTest, MonthAsItsName) {
    facture.header.mois = 5;
    EXPECT_EQ(Text(43), "Mai");
    const struct {
        const char* text;
        std::uint16_t mois;
    } cases[] = {{"mars", 3}, {"AOUT", 8}, {"12", 12}, {"13", 12}, {"0", 12}, {"Lundi", 12}};
    for (const auto& c : cases) {
        SetText(43, c.text);
        EXPECT_EQ(facture.header.mois, c.mois) << c.text;
    }
    facture.header.mois = 0;
    EXPECT_EQ(Text(43), "");
}

// A name already in the set is linked by its id, 7 here, without a second record. An unknown one
// is added first and its id stored. The long name comes back whole, since the header holds a
// 16-bit id and the text stays in the set.
TEST_F(FactureTest, LinkedNamesCreateTheirRecordAndStoreOnlyTheID) {
    AddNamed(group.modesSet, 7, "Chèque");
    SetText(40, "Chèque");
    EXPECT_EQ(facture.header.mode, 7);
    EXPECT_EQ(group.modesSet.CountResources(), 1);

    const std::string before = HeaderBytes();
    SetText(40, "Virement SEPA avec un nom assez long pour déborder de deux octets");
    SetText(41, "Chantier Nord");
    SetText(42, "Maison");
    SetText(11, "Martin");
    EXPECT_EQ(group.modesSet.CountResources(), 2);
    EXPECT_EQ(group.affairesSet.CountResources(), 1);
    EXPECT_EQ(group.affectationsSet.CountResources(), 1);
    EXPECT_EQ(group.tiersSet.CountResources(), 1);
    EXPECT_EQ(Text(40), Mac("Virement SEPA avec un nom assez long pour déborder de deux octets"));
    EXPECT_EQ(Text(41), "Chantier Nord");
    EXPECT_EQ(Text(42), "Maison");
    EXPECT_EQ(Text(11), "Martin");
    EXPECT_EQ(Text(11, true), std::to_string(facture.header.client));

    // Only the four ids changed in the header.
    FactureHeader expected;
    std::memcpy(static_cast<void*>(&expected), before.data(), sizeof expected);
    expected.mode = facture.header.mode;
    expected.affaire = facture.header.affaire;
    expected.affectation = facture.header.affectation;
    expected.client = facture.header.client;
    EXPECT_EQ(HeaderBytes(), std::string(reinterpret_cast<const char*>(&expected), sizeof expected));
    EXPECT_NE(facture.header.mode, 0);
    EXPECT_NE(facture.header.client, 0);

    // A new third party has the defaults of one.
    const UserTiers martin = Stored(group.tiersSet, static_cast<std::int16_t>(facture.header.client));
    EXPECT_EQ(martin.type, 1);

    // An empty name unlinks.
    SetText(40, "");
    // Unlinking removes nothing from the set: both payment modes are still there.
    EXPECT_EQ(facture.header.mode, 0);
    EXPECT_EQ(group.modesSet.CountResources(), 2);
}

// Fields 12, 21 and 35 all have offset 0, each in a different block, so a descriptor that chose
// the wrong block would overwrite another's text. The postal code keeps eight characters: a size
// of 9 less the length byte.
TEST_F(FactureTest, AddressesAndExtraTextsLieInTheirOwnBlocks) {
    SetText(12, "Dupont SA");
    SetText(17, "75001 Paris Cedex");  // 9 bytes over an array of 10
    SetText(21, "Entrepôt");
    SetText(35, "FR12345678901");
    SetText(51, "Merci");
    EXPECT_EQ(Bytes(facture.facturation.societe), "Dupont SA");
    EXPECT_EQ(Bytes(facture.facturation.cp), "75001 Pa");
    EXPECT_EQ(Bytes(facture.livraison.societe), Mac("Entrepôt"));
    EXPECT_EQ(Bytes(facture.extra.nii), "FR12345678901");
    EXPECT_EQ(Bytes(facture.extra.commentaire4), "Merci");
    EXPECT_EQ(Text(12), "Dupont SA");
    EXPECT_EQ(Text(35), "FR12345678901");
}

// One text from each block is taken through the conversion, as each block is a separate piece of
// memory. The line is there to show that the conversion leaves the invoice's lines in place.
TEST_F(FactureTest, SwapsAndWindowsTextsGoBlockByBlock) {
    SetText(3, "Café");
    SetText(12, "Société");
    SetText(48, "Été");
    facture.header.relances = 2;
    facture.AddLigne(LigneFacture());
    const Facture before(facture);

    // Converts both things at once: accents go from Mac Roman to Windows codes ("é" becomes 0xE9)
    // and numbers change byte order, so 2 reads as 0x0200.
    structure.ConvertToWindows(&facture);
    EXPECT_EQ(Bytes(facture.header.libelle), "Caf\xE9");
    EXPECT_EQ(Bytes(facture.facturation.societe), "Soci\xE9t\xE9");
    EXPECT_EQ(Bytes(facture.extra.commentaire1), "\xC9t\xE9");
    EXPECT_EQ(facture.header.relances, 0x0200);

    structure.ConvertFromWindows(&facture);
    // Copying the invoice works only if the object is still sound, and the three blocks are then
    // compared byte for byte with the copy taken before.
    const Facture after(facture);  // the object itself is whole
    EXPECT_EQ(std::memcmp(&after.header, &before.header, sizeof before.header), 0);
    EXPECT_EQ(std::memcmp(&after.facturation, &before.facturation, sizeof before.facturation), 0);
    EXPECT_EQ(std::memcmp(&after.extra, &before.extra, sizeof before.extra), 0);
    EXPECT_EQ(after.CountLignes(), 1u);

    // Unlike the conversion, this swaps the numbers alone: the company's name is still in Mac
    // Roman.
    structure.SwapFields(&facture);
    EXPECT_EQ(facture.header.relances, 0x0200);
    EXPECT_EQ(Bytes(facture.facturation.societe), Mac("Société"));
}

// The total is not stored in the invoice: reading field 34 as data asks the group, once, and
// passes the invoice with its line. As text the undescribed field is empty, and setting it changes
// neither the header nor the lines.
TEST_F(FactureTest, EcoContributionTotalComesFromTheTotalsRoutine) {
    group.ecoTotal = 3.75;
    facture.AddLigne(LigneFacture());
    double total = 0;
    structure.GetFieldData(&facture, 34, &total, false);
    EXPECT_EQ(total, 3.75);
    EXPECT_EQ(group.ecoCalls, 1);
    EXPECT_EQ(group.lastLineCount, 1u);
    EXPECT_EQ(Text(34), "");

    const std::string before = HeaderBytes();
    const double other = 9;
    structure.SetFieldData(&facture, 34, &other);
    EXPECT_EQ(HeaderBytes(), before);
    EXPECT_EQ(facture.CountLignes(), 1u);
}

// Setting the number does not add to or trim what is there: with two filled lines, "3" leaves
// three new ones, each equal to a default line. Lines are numbered from 1. Setting "0" leaves the
// invoice without lines.
TEST_F(FactureTest, NumberOfLinesEmptiesAndRefillsTheInvoice) {
    LigneFacture filled;
    filled.quantity = 3;
    facture.AddLigne(filled);
    facture.AddLigne(filled);
    EXPECT_EQ(Text(61), "2");

    SetText(61, "3");
    ASSERT_EQ(facture.CountLignes(), 3u);
    const LigneFacture fresh;
    for (std::uint32_t i = 1; i <= 3; ++i) {
        const LigneFacture l = facture.GetLigne(i);
        EXPECT_EQ(std::memcmp(&l, &fresh, sizeof l), 0) << i;
    }

    SetText(61, "0");
    EXPECT_EQ(facture.CountLignes(), 0u);
    EXPECT_EQ(Text(61), "0");
}

// An article is created once the line has both a reference and a label. The price and the rate are
// set before those two, so that the new article can take them from the line.
TEST_F(FactureTest, LinesWithReferencesX1ThenLowerCaseX1CreateOneArticle) {
    AddNamed(group.tauxSet, 5, "Normal");
    AddNamed(group.articlesSet, 20, "Chaise");  // no reference

    LigneFacture first;
    SetLineText(first, 57, "12,5");
    SetLineText(first, 60, "Normal");
    SetLineText(first, 54, "X1");
    EXPECT_EQ(first.article, 0);  // no label yet
    EXPECT_EQ(group.articlesSet.CountResources(), 1);
    // The label completes the line. The article already called "Chaise" has no reference and is
    // not taken for this one, so a second article is made, with "Chaise 1" as its name.
    SetLineText(first, 55, "Chaise");
    ASSERT_NE(first.article, 0);
    ASSERT_EQ(group.articlesSet.CountResources(), 2);

    const auto id = static_cast<std::int16_t>(first.article);
    const Article created = Stored(group.articlesSet, id);
    EXPECT_EQ(Bytes(created.reference), "X1");
    EXPECT_EQ(static_cast<double>(created.pu), 12.5);
    EXPECT_EQ(created.tva, 5);
    EXPECT_EQ(testing_sets::NameOf(group.articlesSet, id), "Chaise 1");  // the name made unique
    EXPECT_EQ(created.catalogue, 1);                                      // the rest as defaults

    LigneFacture second;
    // The label comes first this time and the reference second; "x1" then finds the article of
    // "X1" without regard to case, even though the labels differ.
    SetLineText(second, 55, "Chaise rouge");
    SetLineText(second, 54, "x1");
    EXPECT_EQ(second.article, first.article);
    EXPECT_EQ(group.articlesSet.CountResources(), 2);

    // A line already tied to an article keeps it.
    SetLineText(second, 54, "Y2");
    // Still the first article: a new reference on a tied line neither looks for another one nor
    // creates one.
    EXPECT_EQ(second.article, first.article);
}

TEST_F(FactureTest, LineUnitPriceHasTheArticleDecimalsAndVATRateItsIDRaw) {
    AddNamed(group.tauxSet, 5, "Normal");
    LigneFacture l;
    l.pu = 12.5;
    l.tauxTVA = 5;
    EXPECT_EQ(LineText(l, 57), "12,5000");
    group.articleDecimals = 2;
    EXPECT_EQ(LineText(l, 57), "12,50");
    EXPECT_EQ(LineText(l, 60), "Normal");
    EXPECT_EQ(LineText(l, 60, true), "5");

    // An unknown rate name on a line adds a rate, where an article's link would be cleared to 0.
    // The new record has a default of 20, whatever the name given suggests.
    SetLineText(l, 60, "Intermédiaire");
    EXPECT_EQ(group.tauxSet.CountResources(), 2);
    EXPECT_EQ(static_cast<double>(Stored(group.tauxSet, static_cast<std::int16_t>(l.tauxTVA)).taux), 20.0);
    EXPECT_EQ(LineText(l, 60), Mac("Intermédiaire"));
}

}  // namespace
}  // namespace group_descriptors_test
