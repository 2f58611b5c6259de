// The group's lists and an invoice written to a tagged-text file and read back into the same,
// still-filled sets and invoice, after every field the file carries was changed: every field
// whose text is exact comes back; the cases a text cannot carry are listed below.

#include "model/descriptors/GroupDescriptors.h"

#include "framework/foundation/io/CPMemoryStream.h"
#include "framework/foundation/text/DateText.h"
#include "framework/storage/interchange/CPXMDFile.h"
#include "tests/model/descriptors/GroupDescriptorTesting.h"
#include "tests/model/descriptors/XmdRoundTripTesting.h"
#include "tests/testing/LocaleTesting.h"
#include "tests/testing/StreamTesting.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// Apart from the names of the tests compiled with it in one batch.
namespace group_descriptors_xmd_test {

using namespace testing_group_descriptors;
using namespace testing_xmd_round_trip;

namespace {

// Copies the object representation of a record, so two records compare equal only if each byte
// matches: padding, fields the file does not carry and the bytes past the end of a text count too.
// Use it on flat records alone; for a type that owns memory it would compare pointers, not
// contents.
template <typename T>
std::string BytesOf(const T& record) {
    // The explicit length matters: records hold zero bytes, and a string built from the pointer
    // alone would stop at the first one.
    return std::string(reinterpret_cast<const char*>(&record), sizeof record);
}

// Fields whose change would touch other records: left as they are before the trip.
constexpr OSType kKeptBeforeTheTrip[] = {FourCC("bool"), FourCC("book"), FourCC("pers"), FourCC("comp"),
                                         FourCC("nlig")};

// Fixture shared by the tests below. SetUp fills the group, then lists each set with a snapshot of
// its records; Export writes the listed sets as consecutive blocks, and Import reads such blocks
// back into the same sets. Both walk `entries`, so the order of the List calls is the order of the
// blocks in the file. GoogleTest builds a new fixture for each test, so a test may remove or
// change records without affecting another.
class GroupDescriptorsXmdTest : public testing_locale::ParisTest {
protected:
    // Fill has to run before the List calls, because List copies the records as they stand at that
    // moment; a record added later would be in the set and in the file but not in the snapshot.
    void SetUp() override {
        // This override replaces the base version, so the base set-up happens only through this
        // explicit call, and it comes first so that the records are built and written under the
        // test's locale.
        ParisTest::SetUp();
        Fill();
        List(FourCC("EXTL"), new QLRExternLinkDataStructure(&group.externLinksSet));
        List(FourCC("TVA "), new QLRTauxTVADataStructure(&group.tauxSet));
        List(FourCC("FCAT"), new QLRCatFamilyDataStructure(&group.famillesSet));
        List(FourCC("AFFA"), new QLRAffaireDataStructure(&group.affairesSet));
        // Articles refer to a category and a VAT rate by ID while the file shows their names, so
        // this structure needs those two sets as well as its own. The categories get no block of
        // their own: a category reaches the file only through an article.
        List(FourCC("ARTI"), new QLRArticleDataStructure(&group.articlesSet, &group.categoriesSet, &group.tauxSet));
        List(FourCC("CLFO"), new QLRTiersDataStructure(&group, &group.tiersSet));
        List(FourCC("DTVA"), new QLRDeclarationTVADataStructure(&group.declarationsSet));
        List(FourCC("IMMO"), new QLRImmobilisationDataStructure(&group.immobilisationsSet));
    }

    // Adds records that between them use each kind of field: texts, whole and decimal numbers,
    // flags, dates and links. Links are plain IDs, so the numbers given to AddNamed must agree
    // with those stored in other records: article 20 has tva 6 and categorie 9, which are "Réduit"
    // and "Ventes". Fields left unset keep their defaults, and the line-by-line test expects those
    // defaults too. It returns void because ASSERT_TRUE can only be used in a function that does.
    void Fill() {
        QLRExternLink carnet;
        testing_group_descriptors::SetText(carnet.param3, "Contacts");
        AddNamed(group.externLinksSet, 1, "Carnet", carnet);
        QLRExternLink annuaire;
        annuaire.type = 2;
        annuaire.options = 5;
        // Needs more than 16 bits: the file must show 65536, while a field cut to 16 bits would
        // show 0.
        annuaire.linkOptions = 0x10000;
        testing_group_descriptors::SetText(annuaire.param1, "annuaire.example.org");
        testing_group_descriptors::SetText(annuaire.param2, "compta");
        testing_group_descriptors::SetText(annuaire.param4, "ou=clients");
        testing_group_descriptors::SetText(annuaire.param5, "cn");
        testing_group_descriptors::SetText(annuaire.password, "secret");  // not described: it stays
        AddNamed(group.externLinksSet, 2, "Annuaire", annuaire);

        // Keeps the default rate, which the file shows as 20; the next record sets each described
        // field to something other than its default.
        TauxTVA normal;
        testing_group_descriptors::SetText(normal.noCompte, "445710");
        AddNamed(group.tauxSet, 5, "Normal", normal);
        TauxTVA reduit;
        // Written as "5,5": decimals use a comma in the file, so reading has to accept the comma
        // as well.
        reduit.taux = 5.5;
        reduit.affectation = 3;
        reduit.typeOfTaux = 2;
        reduit.typeOfTVA = 4;
        reduit.immobilisation = 1;
        reduit.oldCategorie = 0x1234;  // not described
        AddNamed(group.tauxSet, 6, "Réduit", reduit);
        // The only category. It gives article 20 a name to show, and its set must still hold one
        // record after the import.
        AddNamed(group.categoriesSet, 9, "Ventes");

        UserCatFamily produits;
        testing_group_descriptors::SetText(produits.noCompte, "70");
        produits.colorID = 3;
        AddNamed(group.famillesSet, 12, "Produits", produits);

        UserAffaire chantier;
        chantier.objectif = 1500.25;
        chantier.colorID = 2;
        AddNamed(group.affairesSet, 14, "Chantier", chantier);
        UserAffaire tiers;
        // Twelve decimals, two more than the file keeps. It is written as 1234,5678901235, the
        // tenth decimal rounded up from 4 because 56 follows, so this field cannot come back
        // exactly.
        tiers.objectif = 1234.567890123456;
        AddNamed(group.affairesSet, 15, "Un tiers", tiers);

        Article chaise;
        testing_group_descriptors::SetText(chaise.reference, "CH-01");
        testing_group_descriptors::SetText(chaise.codeBarre, "3701234567890");
        chaise.pu = 49.9;
        chaise.decimalesQte = 2;
        chaise.prixAchat = 20.5;
        chaise.ecoParticipation = 0.3;
        chaise.tva = 6;
        // The default is 1, shown as "Oui" for article 21; setting 0 here puts a "Non" in the
        // file, so both values of the flag are covered.
        chaise.catalogue = 0;
        chaise.categorie = 9;
        chaise.colorID = 4;
        AddNamed(group.articlesSet, 20, "Chaise", chaise);
        // Mostly defaults, to show how unset fields are written: an empty text gives an empty tag
        // pair, a price gives 0 and decimalesQte gives -1.
        Article table;
        testing_group_descriptors::SetText(table.reference, "TB-02");
        table.tva = 5;
        table.categorie = 99;  // a category that is gone
        AddNamed(group.articlesSet, 21, "Table", table);

        // Fills nearly all the described fields of a third party, with texts that differ wherever
        // two fields could be confused, such as the billing and delivery addresses. It must be
        // complete before AddNamed stores it.
        UserTiers dupont;
        dupont.type = 2;
        testing_group_descriptors::SetText(dupont.genre, "M.");
        testing_group_descriptors::SetText(dupont.prenom, "Jean");
        testing_group_descriptors::SetText(dupont.nom, "Dupont");
        testing_group_descriptors::SetText(dupont.telephone, "01 23 45 67 89");
        testing_group_descriptors::SetText(dupont.portable, "06 12 34 56 78");
        testing_group_descriptors::SetText(dupont.fax, "01 23 45 67 80");
        testing_group_descriptors::SetText(dupont.email, "jean.dupont@example.fr");
        // Angle brackets inside a value are written as they are, with no escape, so the reader
        // must not take `<accueil>` for a tag of its own.
        testing_group_descriptors::SetText(dupont.web, "https://dupont.example.fr/<accueil>");
        testing_group_descriptors::SetText(dupont.code, "C0042");
        // A reference into `dupont`, so the texts below land in the record itself; `l` does the
        // same for the delivery address.
        FactureAddress& f = dupont.facturation;
        testing_group_descriptors::SetText(f.societe, "Dupont & Fils");
        testing_group_descriptors::SetText(f.prenom, "Jean");
        testing_group_descriptors::SetText(f.nom, "Dupont");
        testing_group_descriptors::SetText(f.adresse1, "12, rue de l'Église");
        // A carriage return ends a line of the file, so inside a value it has to be written as the
        // mark `<CR>` and turned back on reading. The tab in `conditions` travels likewise as
        // `<TAB>`.
        testing_group_descriptors::SetText(f.adresse2, "Bâtiment B\rEscalier 3");
        testing_group_descriptors::SetText(f.cp, "75004");
        testing_group_descriptors::SetText(f.ville, "Paris");
        testing_group_descriptors::SetText(f.pays, "France");
        dupont.hasLivraison = 1;
        FactureAddress& l = dupont.livraison;
        testing_group_descriptors::SetText(l.societe, "Entrepôt Dupont");
        testing_group_descriptors::SetText(l.prenom, "Marc");
        testing_group_descriptors::SetText(l.nom, "Durand");
        testing_group_descriptors::SetText(l.adresse1, "ZI des Pins");
        testing_group_descriptors::SetText(l.adresse2, "Quai 4");
        testing_group_descriptors::SetText(l.cp, "33000");
        testing_group_descriptors::SetText(l.ville, "Bordeaux");
        testing_group_descriptors::SetText(l.pays, "France");
        testing_group_descriptors::SetText(dupont.siren, "123456789");
        // Digits with leading zeros, held as text: the file must show 00012, which a trip through
        // a number would turn into 12.
        testing_group_descriptors::SetText(dupont.etablissement, "00012");
        testing_group_descriptors::SetText(dupont.nii, "FR12123456789");
        testing_group_descriptors::SetText(dupont.banqueName, "Banque du Centre");
        testing_group_descriptors::SetText(dupont.banqueBIC, "BDCEFRPP");
        testing_group_descriptors::SetText(dupont.banquePrefixIBAN, "FR76");
        testing_group_descriptors::SetText(dupont.banqueEtablissement, "30004");
        testing_group_descriptors::SetText(dupont.banqueGuichet, "00123");
        testing_group_descriptors::SetText(dupont.banqueNoCompte, "12345678901");
        testing_group_descriptors::SetText(dupont.banqueCleRIB, "42");
        dupont.remise = 5;
        testing_group_descriptors::SetText(dupont.conditions, "30 jours fin de mois\tescompte 2 %");
        dupont.honoraires = 1;
        testing_group_descriptors::SetText(dupont.noCompte, "411DUPONT");
        // A negative amount with decimals, written as -250,75.
        dupont.objectif = -250.75;
        dupont.colorID = 7;
        // The two links differ on purpose, because the file has a single directory field. For a
        // third party that is not generic it shows the name behind externLinkID, here "Carnet",
        // and reading sets both links to 1.
        dupont.externLinkID = 1;
        dupont.directoryID = 2;
        testing_group_descriptors::SetText(dupont.numeroMandat, "RUM-7");  // not described
        // The external IDs live in a set of their own, reached through the record. These two calls
        // create the two entries that the round-trip test counts at the end, one for the person
        // and one for the company.
        ASSERT_TRUE(dupont.SetPersonExternID(group.externIDsSet, P("PERS-1")));
        ASSERT_TRUE(dupont.SetCompanyExternID(group.externIDsSet, P("COMP-1")));
        AddNamed(group.tiersSet, 30, "Dupont", dupont);
        // The generic counterpart of third party 30, with the same two links. Here the file shows
        // the name behind directoryID, "Annuaire", and reading sets both links to 2.
        UserTiers passant;
        passant.generique = 1;
        passant.externLinkID = 1;
        passant.directoryID = 2;
        AddNamed(group.tiersSet, 31, "Client de passage", passant);

        // The amounts from acquisitionPrestationCEE to tvaDemandeRemboursement run from 1 to 12,
        // each different, so two of them swapped in the description would show up in the file.
        DeclarationTVA t1;
        t1.annee = 2024;
        t1.periode = 1;
        t1.ventes = 10000;
        t1.acquisitionPrestationCEE = 1;
        t1.acquisitionCEE = 2;
        t1.livraisonCEE = 3;
        t1.exportHorsCEE = 4;
        t1.baseN = 5;
        t1.tvaN = 6;
        t1.baseR = 7;
        t1.tvaR = 8;
        t1.tvaDedImmo = 9;
        t1.tvaDed = 10;
        t1.tvaCredit = 11;
        t1.tvaDemandeRemboursement = 12;
        t1.tvaDue = 13;  // not described
        AddNamed(group.declarationsSet, 40, "T1 2024", t1);

        Immobilisation camion;
        camion.dateAchat = MakeCPDate(15, 3, 2020);
        camion.montantAchat = 12000.5;
        camion.type = 2;
        camion.duree = 36;
        camion.pourcentagePro = 80;
        camion.sortie = 1;
        // The year is written with two digits, so 1930 becomes 01/06/30 and is read as 2030. The
        // purchase date, 15/03/20, falls in the range that reads back as 2020 and so survives.
        camion.dateSortie = MakeCPDate(1, 6, 1930);
        camion.montantCession = 100;
        camion.calcul360 = 1;
        camion.colorID = 5;
        AddNamed(group.immobilisationsSet, 45, "Camion", camion);
    }

    // Takes ownership of `structure` and records the present content of its set in position order.
    // Positions start at 1, and an empty set gives an entry without records.
    void List(OSType type, CPResourceStructure* structure) {
        ListEntry entry{type, std::unique_ptr<CPResourceStructure>(structure), {}, {}};
        CPResourceSet& set = *structure->GetResourceSet();
        for (std::int32_t position = 1; position <= set.CountResources(); ++position)
            entry.records.push_back(StoredRecord(set, set.GetIDAt(position, true)));
        // The entry holds a unique_ptr, so it can be moved into the vector but not copied.
        entries.push_back(std::move(entry));
    }

    // Writes the blocks one after the other with no enclosing element. Starting at level 1 puts
    // one tab before `<EXTL>`, and each nested level adds another. Nothing in the group is
    // changed, so it can be called at any point; it writes the records as they are then.
    std::string Export() {
        CPHandleStream stream(true, true);
        std::int16_t level = 1;
        for (ListEntry& entry : entries)
            WriteXmdResourceSet(stream, level, entry.type, *entry.structure, kXmdMac, false);
        return testing_stream::Content(stream);
    }

    // Reads the blocks in the order of `entries`, over sets that still hold their records. It
    // stops with false at the first block that is missing, out of order or unreadable; the sets
    // read before that keep what they received.
    bool Import(const std::string& bytes) {
        CPHandleStream stream = testing_stream::Over(bytes);
        bool atEnd = false;
        for (ListEntry& entry : entries) {
            Str255 tag, value;
            bool tagOnly = false, closing = false;
            // The read has to come first in the condition, since it fills `tagOnly` and `tag` for
            // the two checks after it. The opening line must carry a tag and no value, and the tag
            // must match all four characters of the type, including the trailing space of "TVA ".
            if (!ReadXmdLine(stream, kXmdMac, tag, tagOnly, closing, value, atEnd) || !tagOnly ||
                Bytes(tag) != Bytes(CPPString::FromFourCharCode(entry.type)))
                return false;
            if (!ReadXmdResourceSet(stream, *entry.structure, kXmdMac, atEnd))
                return false;
            // Moves past the closing line. Without it the next pass would meet `</EXTL>` where it
            // looks for `<TVA >` and the import would fail.
            ReadXmdLine(stream, kXmdMac, tag, tagOnly, closing, value, atEnd);  // the block's end
        }
        return true;
    }

    // Has to be declared before `entries`: members are destroyed in reverse order, so the
    // structures, which were given pointers into this group, go before the sets they point to.
    GroupLists group;
    std::vector<ListEntry> entries;
};

// Exports the lists, changes the records in place, imports the file over them and compares the
// result with the snapshots taken in SetUp. The table holds the only differences accepted: each
// row names a list, a record ID and a reason, and its lambda makes the snapshot's value into the
// one expected back.
TEST_F(GroupDescriptorsXmdTest, ARoundTripBringsBackEveryExactField) {
    const ExpectedDifference differences[] = {
        {"AFFA", 15, "numbers travel with ten decimals",
         [](auto& r) { As<UserAffaire>(r).objectif = 1234.5678901235; }},
        {"ARTI", 21, "a link to a record that is gone reads empty and comes back as none",
         [](auto& r) { As<Article>(r).categorie = 0; }},
        {"CLFO", 30, "the directory field names one directory: both links take it",
         [](auto& r) { As<UserTiers>(r).directoryID = As<UserTiers>(r).externLinkID; }},
        {"CLFO", 31, "a generic third party names its directory: both links take it",
         [](auto& r) { As<UserTiers>(r).externLinkID = As<UserTiers>(r).directoryID; }},
        {"IMMO", 45, "dates travel with two-digit years",
         [](auto& r) { As<Immobilisation>(r).dateSortie = MakeCPDate(1, 6, 2030); }},
    };
    ExpectOnlyFieldsATextCarries(entries);

    // The file must be made before the records are changed; afterwards it would carry the changed
    // values and the comparison would fail.
    const std::string file = Export();
    // Without this step an import that did nothing would pass, since the sets would still hold the
    // original values. After it, a described field can match its snapshot only by having been read
    // from the file, apart from the kinds listed in kKeptBeforeTheTrip.
    for (ListEntry& entry : entries)
        ChangeEveryRecord(*entry.structure, kKeptBeforeTheTrip);
    ASSERT_TRUE(Import(file)) << file;

    ExpectRecordsAsBefore(entries, differences);
    // The external ids were rewritten in place; nothing was added to the linked sets.
    EXPECT_EQ(group.externIDsSet.CountResources(), 2);
    // A link is found by its name among the existing records. A second category here would mean
    // that reading "Ventes", or the empty link of article 21, had added one.
    EXPECT_EQ(group.categoriesSet.CountResources(), 1);
    EXPECT_EQ(group.tauxSet.CountResources(), 2);
}

// Looks for chosen lines anywhere in the file, without regard to order or indentation. The empty
// category comes from article 21, whose category 99 does not exist, and the two directories from
// third parties 30 and 31.
TEST_F(GroupDescriptorsXmdTest, TheFileShowsLinksAndDirectoriesAsNames) {
    const std::string file = Export();
    // A braced list in a range-for needs elements of one type, hence the explicit std::string
    // around the plain ASCII lines. Lines with accents go through Mac so that they are compared in
    // the file's encoding.
    for (const std::string& line :
         {Mac("<Taux>Réduit</Taux>"), Mac("<Catégorie>Ventes</Catégorie>"), Mac("<Catégorie></Catégorie>"),
          Mac("<Répertoire>Carnet</Répertoire>"), Mac("<Répertoire>Annuaire</Répertoire>"),
          std::string("<ID Personne>PERS-1</ID Personne>"),
          Mac("<Adresse 2>Bâtiment B<CR>Escalier 3</Adresse 2>"),
          std::string("<Achats prestations CE>1</Achats prestations CE>")})
        EXPECT_NE(file.find(line), std::string::npos) << line;
}

// The lists' file, byte for byte: every kind of field, escapes, links and directories shown as
// names, numbers and dates in the file's form.
TEST_F(GroupDescriptorsXmdTest, TheListsFileLineByLine) {
    // Accented letters are single Mac OS Roman bytes, for example \x8E for é. A \x escape takes in
    // as many hexadecimal digits as follow it, so the literal is split where the next letter is
    // one of a to f: "sp\x8E" "cifiques" needs the break, "D\x8Esignation" does not. Indentation
    // follows nesting: one tab for a list, two for its count and records, three for ID and DATA,
    // four for fields. The `<></>` lines come from entries with neither name nor value and count
    // as lines like the others.
    const std::vector<std::string> expected = {
        "\t<EXTL>",
        "\t\t<COUNT>2</COUNT>",
        "\t\t<RESOURCE>",
        "\t\t\t<ID>1</ID>",
        "\t\t\t<DATA>",
        "\t\t\t\t<Nom>Carnet</Nom>",
        "\t\t\t\t<Type>1</Type>",
        "\t\t\t\t<Options>0</Options>",
        "\t\t\t\t<Option sp\x8E" "cifiques>0</Option sp\x8E" "cifiques>",
        "\t\t\t\t<Param\x8Ftre 1></Param\x8Ftre 1>",
        "\t\t\t\t<Param\x8Ftre 2></Param\x8Ftre 2>",
        "\t\t\t\t<Param\x8Ftre 3>Contacts</Param\x8Ftre 3>",
        "\t\t\t\t<Param\x8Ftre 4></Param\x8Ftre 4>",
        "\t\t\t\t<Param\x8Ftre 5></Param\x8Ftre 5>",
        "\t\t\t</DATA>",
        "\t\t</RESOURCE>",
        "\t\t<RESOURCE>",
        "\t\t\t<ID>2</ID>",
        "\t\t\t<DATA>",
        "\t\t\t\t<Nom>Annuaire</Nom>",
        "\t\t\t\t<Type>2</Type>",
        "\t\t\t\t<Options>5</Options>",
        "\t\t\t\t<Option sp\x8E" "cifiques>65536</Option sp\x8E" "cifiques>",
        "\t\t\t\t<Param\x8Ftre 1>annuaire.example.org</Param\x8Ftre 1>",
        "\t\t\t\t<Param\x8Ftre 2>compta</Param\x8Ftre 2>",
        "\t\t\t\t<Param\x8Ftre 3></Param\x8Ftre 3>",
        "\t\t\t\t<Param\x8Ftre 4>ou=clients</Param\x8Ftre 4>",
        "\t\t\t\t<Param\x8Ftre 5>cn</Param\x8Ftre 5>",
        "\t\t\t</DATA>",
        "\t\t</RESOURCE>",
        "\t</EXTL>",
        "\t<TVA >",
        "\t\t<COUNT>2</COUNT>",
        "\t\t<RESOURCE>",
        "\t\t\t<ID>5</ID>",
        "\t\t\t<DATA>",
        "\t\t\t\t<Nom>Normal</Nom>",
        "\t\t\t\t<Taux>20</Taux>",
        "\t\t\t\t<No de compte>445710</No de compte>",
        "\t\t\t\t<Affectation>1</Affectation>",
        "\t\t\t\t<Type de taux>1</Type de taux>",
        "\t\t\t\t<Type de TVA>1</Type de TVA>",
        "\t\t\t\t<Immobilisation>Non</Immobilisation>",
        "\t\t\t</DATA>",
        "\t\t</RESOURCE>",
        "\t\t<RESOURCE>",
        "\t\t\t<ID>6</ID>",
        "\t\t\t<DATA>",
        "\t\t\t\t<Nom>R\x8E" "duit</Nom>",
        "\t\t\t\t<Taux>5,5</Taux>",
        "\t\t\t\t<No de compte></No de compte>",
        "\t\t\t\t<Affectation>3</Affectation>",
        "\t\t\t\t<Type de taux>2</Type de taux>",
        "\t\t\t\t<Type de TVA>4</Type de TVA>",
        "\t\t\t\t<Immobilisation>Oui</Immobilisation>",
        "\t\t\t</DATA>",
        "\t\t</RESOURCE>",
        "\t</TVA >",
        "\t<FCAT>",
        "\t\t<COUNT>1</COUNT>",
        "\t\t<RESOURCE>",
        "\t\t\t<ID>12</ID>",
        "\t\t\t<DATA>",
        "\t\t\t\t<Nom>Produits</Nom>",
        "\t\t\t\t<No de compte>70</No de compte>",
        "\t\t\t\t<Couleur>3</Couleur>",
        "\t\t\t</DATA>",
        "\t\t</RESOURCE>",
        "\t</FCAT>",
        "\t<AFFA>",
        "\t\t<COUNT>2</COUNT>",
        "\t\t<RESOURCE>",
        "\t\t\t<ID>14</ID>",
        "\t\t\t<DATA>",
        "\t\t\t\t<Nom>Chantier</Nom>",
        "\t\t\t\t<Objectif>1500,25</Objectif>",
        "\t\t\t\t<Couleur>2</Couleur>",
        "\t\t\t</DATA>",
        "\t\t</RESOURCE>",
        "\t\t<RESOURCE>",
        "\t\t\t<ID>15</ID>",
        "\t\t\t<DATA>",
        "\t\t\t\t<Nom>Un tiers</Nom>",
        "\t\t\t\t<Objectif>1234,5678901235</Objectif>",
        "\t\t\t\t<Couleur>0</Couleur>",
        "\t\t\t</DATA>",
        "\t\t</RESOURCE>",
        "\t</AFFA>",
        "\t<ARTI>",
        "\t\t<COUNT>2</COUNT>",
        "\t\t<RESOURCE>",
        "\t\t\t<ID>20</ID>",
        "\t\t\t<DATA>",
        "\t\t\t\t<D\x8Esignation>Chaise</D\x8Esignation>",
        "\t\t\t\t<R\x8E" "f\x8Erence>CH-01</R\x8E" "f\x8Erence>",
        "\t\t\t\t<Code barre>3701234567890</Code barre>",
        "\t\t\t\t<Prix unitaire>49,9</Prix unitaire>",
        "\t\t\t\t<D\x8E" "cimales>2</D\x8E" "cimales>",
        "\t\t\t\t<Prix d'achat>20,5</Prix d'achat>",
        "\t\t\t\t<Eco participation>0,3</Eco participation>",
        "\t\t\t\t<Taux>R\x8E" "duit</Taux>",
        "\t\t\t\t<Au catalogue>Non</Au catalogue>",
        "\t\t\t\t<Cat\x8Egorie>Ventes</Cat\x8Egorie>",
        "\t\t\t\t<Couleur>4</Couleur>",
        "\t\t\t</DATA>",
        "\t\t</RESOURCE>",
        "\t\t<RESOURCE>",
        "\t\t\t<ID>21</ID>",
        "\t\t\t<DATA>",
        "\t\t\t\t<D\x8Esignation>Table</D\x8Esignation>",
        "\t\t\t\t<R\x8E" "f\x8Erence>TB-02</R\x8E" "f\x8Erence>",
        "\t\t\t\t<Code barre></Code barre>",
        "\t\t\t\t<Prix unitaire>0</Prix unitaire>",
        "\t\t\t\t<D\x8E" "cimales>-1</D\x8E" "cimales>",
        "\t\t\t\t<Prix d'achat>0</Prix d'achat>",
        "\t\t\t\t<Eco participation>0</Eco participation>",
        "\t\t\t\t<Taux>Normal</Taux>",
        "\t\t\t\t<Au catalogue>Oui</Au catalogue>",
        "\t\t\t\t<Cat\x8Egorie></Cat\x8Egorie>",
        "\t\t\t\t<Couleur>0</Couleur>",
        "\t\t\t</DATA>",
        "\t\t</RESOURCE>",
        "\t</ARTI>",
        "\t<CLFO>",
        "\t\t<COUNT>2</COUNT>",
        "\t\t<RESOURCE>",
        "\t\t\t<ID>30</ID>",
        "\t\t\t<DATA>",
        "\t\t\t\t<Identifiant>Dupont</Identifiant>",
        "\t\t\t\t<Type>2</Type>",
        "\t\t\t\t<Genre>M.</Genre>",
        "\t\t\t\t<Pr\x8Enom>Jean</Pr\x8Enom>",
        "\t\t\t\t<Nom>Dupont</Nom>",
        "\t\t\t\t<T\x8El\x8Ephone>01 23 45 67 89</T\x8El\x8Ephone>",
        "\t\t\t\t<Portable>06 12 34 56 78</Portable>",
        "\t\t\t\t<Fax>01 23 45 67 80</Fax>",
        "\t\t\t\t<Email>jean.dupont@example.fr</Email>",
        "\t\t\t\t<Web>https://dupont.example.fr/<accueil></Web>",
        "\t\t\t\t<Code>C0042</Code>",
        "\t\t\t\t<Soci\x8Et\x8E>Dupont & Fils</Soci\x8Et\x8E>",
        "\t\t\t\t<Pr\x8Enom (fac)>Jean</Pr\x8Enom (fac)>",
        "\t\t\t\t<Nom (fac)>Dupont</Nom (fac)>",
        "\t\t\t\t<Adresse 1>12, rue de l'\x83glise</Adresse 1>",
        "\t\t\t\t<Adresse 2>B\x89timent B<CR>Escalier 3</Adresse 2>",
        "\t\t\t\t<Code postal>75004</Code postal>",
        "\t\t\t\t<Ville>Paris</Ville>",
        "\t\t\t\t<Pays>France</Pays>",
        "\t\t\t\t<Adresse de livraison>Oui</Adresse de livraison>",
        "\t\t\t\t<Soci\x8Et\x8E (liv)>Entrep\x99t Dupont</Soci\x8Et\x8E (liv)>",
        "\t\t\t\t<Pr\x8Enom (liv)>Marc</Pr\x8Enom (liv)>",
        "\t\t\t\t<Nom (liv)>Durand</Nom (liv)>",
        "\t\t\t\t<Adresse 1 (liv)>ZI des Pins</Adresse 1 (liv)>",
        "\t\t\t\t<Adresse 2 (liv)>Quai 4</Adresse 2 (liv)>",
        "\t\t\t\t<Code postal (liv)>33000</Code postal (liv)>",
        "\t\t\t\t<Ville (liv)>Bordeaux</Ville (liv)>",
        "\t\t\t\t<Pays (liv)>France</Pays (liv)>",
        "\t\t\t\t<SIREN>123456789</SIREN>",
        "\t\t\t\t<Etablissement>00012</Etablissement>",
        "\t\t\t\t<NII>FR12123456789</NII>",
        "\t\t\t\t<Banque>Banque du Centre</Banque>",
        "\t\t\t\t<BIC>BDCEFRPP</BIC>",
        "\t\t\t\t<Pr\x8E" "fix IBAN>FR76</Pr\x8E" "fix IBAN>",
        "\t\t\t\t<Code \x8Etablissement>30004</Code \x8Etablissement>",
        "\t\t\t\t<Code guichet>00123</Code guichet>",
        "\t\t\t\t<No de compte>12345678901</No de compte>",
        "\t\t\t\t<Cl\x8E RIB>42</Cl\x8E RIB>",
        "\t\t\t\t<Remise>5</Remise>",
        "\t\t\t\t<Conditions>30 jours fin de mois<TAB>escompte 2 %</Conditions>",
        "\t\t\t\t<Honoraires>Oui</Honoraires>",
        "\t\t\t\t<No compte>411DUPONT</No compte>",
        "\t\t\t\t<Objectif>-250,75</Objectif>",
        "\t\t\t\t<Couleur>7</Couleur>",
        "\t\t\t\t<G\x8En\x8Erique>Non</G\x8En\x8Erique>",
        "\t\t\t\t<R\x8Epertoire>Carnet</R\x8Epertoire>",
        "\t\t\t\t<ID Personne>PERS-1</ID Personne>",
        "\t\t\t\t<ID Soci\x8Et\x8E>COMP-1</ID Soci\x8Et\x8E>",
        "\t\t\t</DATA>",
        "\t\t</RESOURCE>",
        "\t\t<RESOURCE>",
        "\t\t\t<ID>31</ID>",
        "\t\t\t<DATA>",
        "\t\t\t\t<Identifiant>Client de passage</Identifiant>",
        "\t\t\t\t<Type>1</Type>",
        "\t\t\t\t<Genre></Genre>",
        "\t\t\t\t<Pr\x8Enom></Pr\x8Enom>",
        "\t\t\t\t<Nom></Nom>",
        "\t\t\t\t<T\x8El\x8Ephone></T\x8El\x8Ephone>",
        "\t\t\t\t<Portable></Portable>",
        "\t\t\t\t<Fax></Fax>",
        "\t\t\t\t<Email></Email>",
        "\t\t\t\t<Web></Web>",
        "\t\t\t\t<Code></Code>",
        "\t\t\t\t<Soci\x8Et\x8E></Soci\x8Et\x8E>",
        "\t\t\t\t<Pr\x8Enom (fac)></Pr\x8Enom (fac)>",
        "\t\t\t\t<Nom (fac)></Nom (fac)>",
        "\t\t\t\t<Adresse 1></Adresse 1>",
        "\t\t\t\t<Adresse 2></Adresse 2>",
        "\t\t\t\t<Code postal></Code postal>",
        "\t\t\t\t<Ville></Ville>",
        "\t\t\t\t<Pays></Pays>",
        "\t\t\t\t<Adresse de livraison>Non</Adresse de livraison>",
        "\t\t\t\t<Soci\x8Et\x8E (liv)></Soci\x8Et\x8E (liv)>",
        "\t\t\t\t<Pr\x8Enom (liv)></Pr\x8Enom (liv)>",
        "\t\t\t\t<Nom (liv)></Nom (liv)>",
        "\t\t\t\t<Adresse 1 (liv)></Adresse 1 (liv)>",
        "\t\t\t\t<Adresse 2 (liv)></Adresse 2 (liv)>",
        "\t\t\t\t<Code postal (liv)></Code postal (liv)>",
        "\t\t\t\t<Ville (liv)></Ville (liv)>",
        "\t\t\t\t<Pays (liv)></Pays (liv)>",
        "\t\t\t\t<SIREN></SIREN>",
        "\t\t\t\t<Etablissement></Etablissement>",
        "\t\t\t\t<NII></NII>",
        "\t\t\t\t<Banque></Banque>",
        "\t\t\t\t<BIC></BIC>",
        "\t\t\t\t<Pr\x8E" "fix IBAN></Pr\x8E" "fix IBAN>",
        "\t\t\t\t<Code \x8Etablissement></Code \x8Etablissement>",
        "\t\t\t\t<Code guichet></Code guichet>",
        "\t\t\t\t<No de compte></No de compte>",
        "\t\t\t\t<Cl\x8E RIB></Cl\x8E RIB>",
        "\t\t\t\t<Remise>0</Remise>",
        "\t\t\t\t<Conditions></Conditions>",
        "\t\t\t\t<Honoraires>Non</Honoraires>",
        "\t\t\t\t<No compte></No compte>",
        "\t\t\t\t<Objectif>0</Objectif>",
        "\t\t\t\t<Couleur>0</Couleur>",
        "\t\t\t\t<G\x8En\x8Erique>Oui</G\x8En\x8Erique>",
        "\t\t\t\t<R\x8Epertoire>Annuaire</R\x8Epertoire>",
        "\t\t\t\t<ID Personne></ID Personne>",
        "\t\t\t\t<ID Soci\x8Et\x8E></ID Soci\x8Et\x8E>",
        "\t\t\t</DATA>",
        "\t\t</RESOURCE>",
        "\t</CLFO>",
        "\t<DTVA>",
        "\t\t<COUNT>1</COUNT>",
        "\t\t<RESOURCE>",
        "\t\t\t<ID>40</ID>",
        "\t\t\t<DATA>",
        "\t\t\t\t<Nom>T1 2024</Nom>",
        "\t\t\t\t<Ann\x8E" "e>2024</Ann\x8E" "e>",
        "\t\t\t\t<P\x8Eriode>1</P\x8Eriode>",
        "\t\t\t\t<Ventes>10000</Ventes>",
        "\t\t\t\t<Achats prestations CE>1</Achats prestations CE>",
        "\t\t\t\t<Acquisitions CE>2</Acquisitions CE>",
        "\t\t\t\t<Livraisons CE>3</Livraisons CE>",
        "\t\t\t\t<Exportations hors CE>4</Exportations hors CE>",
        "\t\t\t\t<></>",
        "\t\t\t\t<Base taux normal>5</Base taux normal>",
        "\t\t\t\t<TVA taux normal>6</TVA taux normal>",
        "\t\t\t\t<Base taux r\x8E" "duit>7</Base taux r\x8E" "duit>",
        "\t\t\t\t<TVA taux r\x8E" "duit>8</TVA taux r\x8E" "duit>",
        "\t\t\t\t<TVA d\x8E" "ductible sur immos>9</TVA d\x8E" "ductible sur immos>",
        "\t\t\t\t<TVA d\x8E" "ductible>10</TVA d\x8E" "ductible>",
        "\t\t\t\t<Cr\x8E" "dit de TVA>11</Cr\x8E" "dit de TVA>",
        "\t\t\t\t<Remboursement de TVA>12</Remboursement de TVA>",
        "\t\t\t\t<></>",
        "\t\t\t</DATA>",
        "\t\t</RESOURCE>",
        "\t</DTVA>",
        "\t<IMMO>",
        "\t\t<COUNT>1</COUNT>",
        "\t\t<RESOURCE>",
        "\t\t\t<ID>45</ID>",
        "\t\t\t<DATA>",
        "\t\t\t\t<Nom>Camion</Nom>",
        "\t\t\t\t<Date d'achat>15/03/20</Date d'achat>",
        "\t\t\t\t<Montant d'achat>12000,5</Montant d'achat>",
        "\t\t\t\t<Type>2</Type>",
        "\t\t\t\t<Dur\x8E" "e>36</Dur\x8E" "e>",
        "\t\t\t\t<% Pro>80</% Pro>",
        "\t\t\t\t<Sorti>Oui</Sorti>",
        "\t\t\t\t<Date de sortie>01/06/30</Date de sortie>",
        "\t\t\t\t<Montant de cession>100</Montant de cession>",
        "\t\t\t\t<Calcul 360>Oui</Calcul 360>",
        "\t\t\t\t<Couleur>5</Couleur>",
        "\t\t\t</DATA>",
        "\t\t</RESOURCE>",
        "\t</IMMO>",
    };
    const std::string file = Export();
    EXPECT_EQ(testing_stream::CrLines(file), expected);
    // Checked apart from the list of lines, to make sure that the last line is also ended by a
    // carriage return.
    EXPECT_EQ(file.back(), '\r');
}

// Writes one invoice and its two lines through the single-record functions rather than as a list,
// changes the invoice, then reads it back into the same object. The invoice links to records made
// by Fill, such as client 30, affaire 14 and article 20.
TEST_F(GroupDescriptorsXmdTest, AnInvoiceAndItsLinesComeBack) {
    // Leaves article 20 as the only one, so the count of 1 at the end shows that reading the lines
    // added no article.
    group.articlesSet.Remove(21);
    // The payment mode the header refers to; it has to exist for the link to have a name in the
    // file.
    AddNamed(group.modesSet, 60, "Virement");

    Facture facture;
    FactureHeader& h = facture.header;
    h.date = MakeCPDate(10, 5, 2024);
    testing_group_descriptors::SetText(h.numero, "F2024-0012");
    testing_group_descriptors::SetText(h.libelle, "Chaises de bureau");
    testing_group_descriptors::SetText(h.reference, "CMD 77");
    h.etat = FactureHeader::kDevis;
    h.date_devis = MakeCPDate(2, 5, 2024);
    testing_group_descriptors::SetText(h.no_devis, "D2024-0003");
    h.etatDevis = 2;
    h.client = 30;
    h.hasLivraison = 1;
    h.regimeTva = 3;
    h.precompte = 1;
    // The three totals agree with one another: 5.5 % of 99.8 is 5.489, rounded to 5.49, and the
    // sum is 105.29. They are not worked out from the lines below, whose price and discount would
    // give other figures.
    h.total_ht = 99.8;
    h.total_tva = 5.49;
    h.total_ttc = 105.29;
    h.modalite = 2;
    h.echeance = MakeCPDate(10, 6, 2024);
    h.solde = 5.29;
    h.soldee = 0;
    h.mode = 60;
    h.affaire = 14;
    h.mois = 11;
    h.relances = 2;
    h.relance1 = MakeCPDate(20, 6, 2024);
    h.compte = 3;
    h.operation = 123456;
    h.devise = FourCC("EUR ");  // not described
    // Every address field holds a text, so that each one is changed before the trip.
    const char* const billing[] = {"Dupont & Fils", "Dupont", "Jean", "12 rue des Archives", "Bâtiment B",
                                   "75004", "Paris", "France"};
    const char* const delivery[] = {"Entrepôt Sud", "Martin", "Luc", "3 quai des Chartrons", "Porte 2",
                                    "33000", "Bordeaux", "France"};
    for (FactureAddress* address : {&facture.facturation, &facture.livraison}) {
        // The indexes below depend on the order of the texts in both arrays: company, last name,
        // first name, two address lines, postcode, town, country. The last name comes before the
        // first name, unlike in Fill.
        const char* const* texts = address == &facture.facturation ? billing : delivery;
        testing_group_descriptors::SetText(address->societe, texts[0]);
        testing_group_descriptors::SetText(address->nom, texts[1]);
        testing_group_descriptors::SetText(address->prenom, texts[2]);
        testing_group_descriptors::SetText(address->adresse1, texts[3]);
        testing_group_descriptors::SetText(address->adresse2, texts[4]);
        testing_group_descriptors::SetText(address->cp, texts[5]);
        testing_group_descriptors::SetText(address->ville, texts[6]);
        testing_group_descriptors::SetText(address->pays, texts[7]);
    }
    testing_group_descriptors::SetText(facture.extra.nii, "FR12123456789");
    testing_group_descriptors::SetText(facture.extra.commentaire1, "Merci de votre confiance");
    testing_group_descriptors::SetText(facture.extra.commentaire2, "Livraison le matin");
    testing_group_descriptors::SetText(facture.extra.commentaire3, "Escompte : néant");
    testing_group_descriptors::SetText(facture.extra.commentaire4, "Pénalités : 3 fois le taux légal");
    testing_group_descriptors::SetText(h.no_bl, "BL-0042");
    LigneFacture chaises;
    testing_group_descriptors::SetText(chaises.reference, "CH-01");
    testing_group_descriptors::SetText(chaises.libelle, "Chaise");
    chaises.article = 20;
    chaises.quantity = 2;
    // Six decimals, more than the file keeps for a unit price, so that the rounding shows in the
    // line read back.
    chaises.pu = 49.912345;
    chaises.ecoParticipation = 0.3;
    chaises.remise = 10;
    chaises.tauxTVA = 6;
    facture.AddLigne(chaises);
    // Only the label is set, so the article and VAT rate links are left at their defaults; such a
    // line must come back with nothing filled in.
    LigneFacture note;
    testing_group_descriptors::SetText(note.libelle, "Livraison offerte");
    facture.AddLigne(note);
    // The reference for the comparisons. It is taken once the header, addresses and both lines are
    // complete, and before the invoice is changed; it must keep its own lines, since those of
    // `facture` are reset during reading.
    const Facture original(facture);

    QLRFactureDataStructure structure(&group);
    QLRLigneFactureDataStructure lines(&group);
    CPHandleStream stream(true, true);
    std::int16_t level = 1;
    // The invoice goes first and its lines follow, numbered from 1. The reading below relies on
    // that order, because the number of lines is part of the invoice's own data.
    WriteXmdData(stream, level, &facture, structure, kXmdMac, false);
    for (std::uint32_t i = 1; i <= facture.CountLignes(); ++i) {
        const LigneFacture line = facture.GetLigne(i);
        WriteXmdData(stream, level, &line, lines, kXmdMac, false);
    }

    // The lines need no change: reading the number of lines sets them back to their defaults.
    ChangeEveryField(structure, &facture, kKeptBeforeTheTrip);
    // Writing left the position at the end of the stream, where there would be nothing to read.
    stream.SetPosition(0, CPStream::kFromStart);
    bool atEnd = false;
    ASSERT_TRUE(ReadXmdData(stream, &facture, structure, kXmdMac, atEnd));
    ASSERT_EQ(facture.CountLignes(), 2u);  // in their default state, to be read
    for (std::uint32_t i = 1; i <= facture.CountLignes(); ++i) {
        // The line is read into a local copy, so SetLigne is needed to put it back; without that
        // call the invoice would keep the default line. Each read goes on from where the previous
        // one stopped.
        LigneFacture line = facture.GetLigne(i);
        ASSERT_TRUE(ReadXmdData(stream, &line, lines, kXmdMac, atEnd));
        facture.SetLigne(i, line);
    }

    // The fixed parts are compared byte by byte, which also covers what the file does not
    // describe: `devise` must still hold the value set above.
    EXPECT_EQ(BytesOf(facture.header), BytesOf(original.header));
    EXPECT_EQ(BytesOf(facture.facturation), BytesOf(original.facturation));
    EXPECT_EQ(BytesOf(facture.livraison), BytesOf(original.livraison));
    EXPECT_EQ(BytesOf(facture.extra), BytesOf(original.extra));
    // Unit prices travel with the group's decimals of article amounts.
    LigneFacture expected = original.GetLigne(1);
    // Four decimals are kept, so 49.912345 is written as 49,9123. As the comparison is on bytes,
    // the value read must be the very same double as this literal.
    expected.pu = 49.9123;
    EXPECT_EQ(BytesOf(facture.GetLigne(1)), BytesOf(expected));
    EXPECT_EQ(BytesOf(facture.GetLigne(2)), BytesOf(original.GetLigne(2)));
    // The links of the invoice and its lines must have been matched to existing records: one
    // article, one payment mode and the two third parties from Fill.
    EXPECT_EQ(group.articlesSet.CountResources(), 1);
    EXPECT_EQ(group.modesSet.CountResources(), 1);
    EXPECT_EQ(group.tiersSet.CountResources(), 2);
}

}  // namespace
}  // namespace group_descriptors_xmd_test
