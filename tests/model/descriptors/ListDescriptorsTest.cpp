#include "model/descriptors/ListDescriptors.h"

#include "framework/foundation/io/CPMemoryStream.h"
#include "framework/foundation/text/DateText.h"
#include "tests/model/descriptors/ListDescriptorTesting.h"
#include "tests/testing/LocaleTesting.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace testing_list_descriptors;
using testing_sets::BareCodeOf;
using testing_sets::RecordingListener;

namespace {

template <typename T>
bool SameBytes(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

class ListDescriptorsTest : public testing_locale::ParisTest {
protected:
    static std::string Text(CPDataStructure& structure, std::int16_t id, std::int16_t n) {
        Str255 text;
        structure.GetFieldText(&id, n, text, false);
        return Bytes(text);
    }
    static void SetText(CPDataStructure& structure, std::int16_t id, std::int16_t n, const std::string& value) {
        CPPString text = P(value);
        structure.SetFieldText(&id, n, text);
    }

    FakeCompte compte;
    AccountLists lists;
    FilingGroup group;
};

// ---- Field tables -----------------------------------------------------------------------------

struct FieldRow {
    std::int16_t n;
    char key[5];
    char type[5];
    std::int32_t offset;
    std::int32_t size;
    std::string name;
};

struct TableCase {
    const char* structure;
    std::function<CPDataStructure*()> make;
    std::vector<FieldRow> rows;
};

// Rows of fields with a display name and nothing else.
FieldRow Unkeyed(std::int16_t n, const std::string& name) {
    return {n, "????", "????", 0, 0, name};
}

const FieldRow kNameRow{1, "name", "pstr", -1, 256, "Nom"};

TEST_F(ListDescriptorsTest, EveryFieldHasTheKeyTypePlaceSizeAndNameOfItsTable) {
    const std::vector<FieldRow> modeCommon = {
        kNameRow,
        {2, "type", "enum", 22, 1, "Type"},
        {3, "chq ", "pstr", 0, 256, "Ch\x8Equier"},
        {4, "vir ", "pstr", 4, 256, "Virement"},
        {5, "deb ", "enum", 10, 1, "D\x8E" "bit"},
        {6, "deb1", "shrt", 12, 2, "D\x8E" "bit/Date1"},
        {7, "deb2", "shrt", 14, 2, "D\x8E" "bit/Date2"},
        {8, "crd ", "enum", 16, 1, "Cr\x8E" "dit"},
        {9, "crd1", "shrt", 18, 2, "Cr\x8E" "dit/Date1"},
        {10, "crd2", "shrt", 20, 2, "Cr\x8E" "dit/Date2"},
        {15, "rsep", "bool", 23, 1, "Relev\x8E s\x8Epar\x8E"},
        {16, "colr", "shrt", 8, 2, "Couleur"},
    };
    std::vector<FieldRow> accountModes = modeCommon;
    accountModes.insert(accountModes.end(), {
                                                {11, "ncrt", "pstr", 24, 21, "No carte"},
                                                {12, "ecrt", "date", 46, 4, "Date d'expiration"},
                                                {13, "tcrt", "pstr", 50, 31, "Titulaire carte"},
                                                {14, "acrt", "pstr", 82, 15, "No d'appel carte"},
                                            });
    std::vector<FieldRow> groupModes = modeCommon;
    groupModes.insert(groupModes.end(), {Unkeyed(11, "No carte"), Unkeyed(12, "Date d'expiration"),
                                         Unkeyed(13, "Titulaire carte"), Unkeyed(14, "No d'appel carte")});
    const std::vector<FieldRow> titreRows = {
        kNameRow,
        {2, "isin", "pstr", 56, 13, "Code ISIN"},
        {3, "sico", "pstr", 0, 11, "Code SICOVAM"},
        {4, "iqty", "num ", 12, 8, "Quantit\x8E initiale"},
        {5, "isol", "num ", 20, 8, "Solde initial"},
        {6, "ipmp", "num ", 28, 8, "PAMP initial"},
        {7, "acha", "num ", 36, 8, "Cours d'achat"},
        {8, "vent", "num ", 44, 8, "Cours de vente"},
        {9, "updt", "date", 52, 4, "Date de mise \x88 jour"},
    };
    std::vector<FieldRow> titreWithSplits = titreRows;
    titreWithSplits.push_back({10, "spli", "pstr", 70, 256, "Splits"});

    const TableCase cases[] = {
        {"account entries", [&] { return new QLRUserCompteDataStructure(&group.comptesSet); },
         {kNameRow, Unkeyed(2, "Fichier"), Unkeyed(3, "Ouvert"), Unkeyed(4, "Compte"),
          {5, "gSol", "bool", 7, 1, "Soldes"},
          {6, "gTre", "bool", 11, 1, "Tresorerie"},
          {7, "gBil", "bool", 8, 1, "Suivis"},
          {8, "gFil", "bool", 9, 1, "Filtres"},
          {9, "gPor", "bool", 12, 1, "Portefeuille"},
          {10, "gBud", "bool", 10, 1, "Budget"},
          {11, "gEch", "bool", 354, 1, "Ech\x8E" "ancier"},
          {12, "gPro", "bool", 13, 1, "Pro"}}},
        {"colours", [&] { return new QLRColorDataStructure(&group.colorsSet); },
         {kNameRow,
          {2, "red ", "shrt", 0, 2, "Rouge"},
          {3, "gren", "shrt", 2, 2, "Vert"},
          {4, "blue", "shrt", 4, 2, "Bleu"}}},
        {"currencies", [&] { return new QLRDeviseDataStructure(&group.devisesSet); },
         {kNameRow,
          {2, "taux", "num ", 0, 8, "Taux"},
          {3, "base", "num ", 8, 8, "Base"},
          {4, "monn", "pstr", 16, 32, "Monnaie"},
          {5, "symb", "pstr", 48, 5, "Symbol"}}},
        {"categories", [&] { return new QLRCategorieDataStructure(&compte.categories); },
         {kNameRow,
          {2, "dep ", "enum", 0, 1, "Type"},
          {3, "post", "pstr", -1, 256, "Poste"},
          {4, "objt", "num ", 10, 8, "Objectif"},
          {5, "colr", "shrt", 18, 2, "Couleur"},
          {6, "ncpt", "pstr", 20, 15, "Ic\x99ne"},
          {7, "ncpt", "pstr", 20, 15, "No de compte"},
          {8, "fami", "pstr", -1, 256, "Famille"},
          {9, "noex", "bool", 36, 1, "Ne pas exporter"},
          {10, "noti", "bool", 35, 1, "Ne pas exporter le tiers"}}},
        {"allocations", [&] { return new QLRAffectationDataStructure(&compte.affectations); },
         {kNameRow, {2, "objt", "num ", 0, 8, "Objectif"}, {3, "colr", "shrt", 8, 2, "Couleur"}}},
        {"budget items", [&] { return new QLRPosteDataStructure(&group.postesSet); },
         {kNameRow, {2, "colr", "shrt", 0, 2, "Couleur"}}},
        {"account modes", [&] { return new QLRModeDataStructure(&compte.modes, &compte.chequiers); }, accountModes},
        {"group modes", [&] { return new QLRUserModeDataStructure(&group.modesSet); }, groupModes},
        {"dictionary", [&] { return new QLRDicoDataStructure(&compte.dico); }, {kNameRow}},
        {"destinations", [&] { return new QLRDestinationDataStructure(&compte.destinations); }, {kNameRow}},
        {"filter sheets", [&] { return new QLRFilterSetDataStructure(&compte.dico); }, {kNameRow}},
        {"securities", [&] { return new QLRTitreDataStructure(&compte.titres); }, titreWithSplits},
        {"securities without splits", [&] { return new QLRTitreDataStructure(&compte.titres, true); }, titreRows},
        {"cheque books", [&] { return new QLRChequierDataStructure(&compte.chequiers); },
         {kNameRow,
          {2, "pref", "pstr", 0, 7, "Pr\x8E" "fixe"},
          {3, "frst", "long", 8, 4, "N\xA1 du premier"},
          {4, "next", "long", 14, 4, "N\xA1 du suivant"},
          {5, "nbr ", "shrt", 12, 2, "Nombre de ch\x8Fques"}}},
        {"simulations", [&] { return new QLRSimulationDataStructure(&lists.simulations); },
         {kNameRow,
          {2, "kind", "enum", 0, 1, "Type de simulation"},
          {3, "enab", "enum", 1, 1, "Activ\x8E"},
          {4, "link", "enum", 2, 1, "Entit\x8E rattach\x8E" "e"},
          {5, "next", "date", 4, 4, "Prochaine date"},
          {6, "nday", "shrt", 8, 2, "Jour du mois"},
          {7, "dlay", "shrt", 10, 2, "Dur\x8E" "e p\x8Eriode"},
          {8, "dlau", "enum", 12, 1, "Unit\x8E de p\x8Eriode"},
          {9, "filt", "pstr", 14, 256, "Filtres mois"},
          {10, "lid?", "bool", 18, 1, "Limit\x8E dans le temps"},
          {11, "limd", "date", 20, 4, "Date limite"},
          {12, "lin?", "bool", 24, 1, "Limit\x8E en nombre"},
          {13, "limn", "shrt", 26, 2, "Nombre limite"},
          {14, "nth ", "shrt", 28, 2, "Nombre g\x8En\x8Er\x8E" "es"},
          {15, "libl", "pstr", 30, 256, "Libell\x8E"},
          {16, "type", "enum", 286, 1, "Type"},
          {17, "mont", "pstr", 288, 256, "Montant"}}},
        {"bank-label rules",
         [&] {
             return new QLRLibelleTelDataStructure(&lists.libelles, &compte.categories, &compte.affectations,
                                                   &compte.modes, &compte.tauxTVA, &compte.tiers, &compte.affaires);
         },
         {kNameRow,
          {2, "libl", "pstr", 0, 100, "Libell\x8E"},
          {3, "mode", "pstr", 256, 256, "Mode"},
          {4, "mois", "shrt", 258, 2, "Mois"},
          {5, "cate", "pstr", 260, 256, "Cat\x8Egorie"},
          {6, "affe", "pstr", 270, 256, "Affectation"},
          {7, "poin", "bool", 262, 1, "Point\x8E"},
          {8, "taux", "pstr", 264, 256, "Taux de TVA"},
          {9, "tier", "pstr", 266, 256, "Tiers"},
          {10, "affa", "pstr", 268, 256, "Affaire"}}},
    };
    for (const TableCase& c : cases) {
        SCOPED_TRACE(c.structure);
        std::unique_ptr<CPDataStructure> structure(c.make());
        EXPECT_EQ(structure->GetFieldCount(), static_cast<std::int16_t>(c.rows.size()));
        for (const FieldRow& row : c.rows) {
            SCOPED_TRACE(row.n);
            OSType key, type;
            std::int32_t offset, size;
            structure->GetFieldInfo(row.n, key, type, offset, size);
            EXPECT_EQ(key, FourCC(row.key));
            EXPECT_EQ(type, FourCC(row.type));
            EXPECT_EQ(offset, row.offset);
            EXPECT_EQ(size, row.size);
            Str255 name;
            structure->GetFieldName(row.n, name);
            EXPECT_EQ(Bytes(name), row.name);
        }
        // Past the table: the base's undescribed field.
        OSType key, type;
        std::int32_t offset, size;
        structure->GetFieldInfo(static_cast<std::int16_t>(c.rows.size() + 1), key, type, offset, size);
        EXPECT_EQ(key, cp_field_type::kUndescribed);
        EXPECT_EQ(type, cp_field_type::kUndescribed);
        EXPECT_EQ(size, 0);
    }
}

TEST_F(ListDescriptorsTest, FieldsSharingAKeyAreFoundAtTheFirst) {
    QLRCategorieDataStructure categories(&compte.categories);
    std::int16_t n = 0;
    EXPECT_TRUE(categories.FindFieldByKey(FourCC("ncpt"), n));
    EXPECT_EQ(n, 6);
    QLRSimulationDataStructure simulations(&lists.simulations);
    EXPECT_TRUE(simulations.FindFieldByKey(FourCC("lid?"), n));
    EXPECT_EQ(n, 10);
    EXPECT_TRUE(simulations.FindFieldByKey(FourCC("lin?"), n));
    EXPECT_EQ(n, 12);
    QLRTitreDataStructure withoutSplits(&compte.titres, true);
    EXPECT_TRUE(withoutSplits.IsWithoutSplits());
    EXPECT_FALSE(withoutSplits.FindFieldByName(P("Splits"), n));
    EXPECT_FALSE(withoutSplits.FindFieldByKey(FourCC("spli"), n));
}

// ---- Stored records ---------------------------------------------------------------------------

TEST_F(ListDescriptorsTest, AFieldIsReadFromTheStoredRecordAndSetWritesItBack) {
    Categorie loyer;
    loyer.objectif = -450.25;
    testing_list_descriptors::SetText(loyer.noCompte, "613200");
    AddNamed(compte.categories, 128, "Loyer", loyer);
    QLRCategorieDataStructure structure(&compte.categories);
    RecordingListener listener(compte.categories);

    EXPECT_EQ(Text(structure, 128, 4), "-450,25");
    EXPECT_EQ(Text(structure, 128, 6), "613200");
    EXPECT_EQ(Text(structure, 128, 7), "613200");
    EXPECT_EQ(listener.Take(), std::vector<std::string>{});

    SetText(structure, 128, 7, "613000");
    EXPECT_EQ(Text(structure, 128, 6), "613000");
    SetText(structure, 128, 6, "614");
    Categorie expected = loyer;
    testing_list_descriptors::SetText(expected.noCompte, "613000");
    testing_list_descriptors::SetText(expected.noCompte, "614");
    EXPECT_TRUE(SameBytes(Stored(compte.categories, 128), expected));
    EXPECT_EQ(listener.Take(), (std::vector<std::string>{"5:128", "5:128"}));
}

TEST_F(ListDescriptorsTest, AShortStoredRecordReadsWithTheTypesDefaults) {
    // An older cheque book of 12 bytes: prefix and first number, no count and no next number.
    testing_sets::StoreBytes(compte.storage, FourCC("CHQS"), 130, "Ancien",
                             std::string("\x02" "AB\0\0\0\0\0", 8) + testing_sets::BE32(500));
    QLRChequierDataStructure structure(&compte.chequiers);
    EXPECT_EQ(Text(structure, 130, 2), "AB");
    EXPECT_EQ(Text(structure, 130, 3), "500");
    EXPECT_EQ(Text(structure, 130, 5), "50");
    EXPECT_EQ(Text(structure, 130, 4), "500");
}

TEST_F(ListDescriptorsTest, FailuresLeaveTheRecordAsItWas) {
    AddNamed(compte.categories, 128, "Loyer");
    QLRCategorieDataStructure structure(&compte.categories);
    const Categorie before = Stored(compte.categories, 128);

    EXPECT_EQ(BareCodeOf([&] { Text(structure, 999, 4); }), 1);
    EXPECT_EQ(BareCodeOf([&] { SetText(structure, 999, 4, "3"); }), 1);
    EXPECT_EQ(BareCodeOf([&] { SetText(structure, 128, 4, "x1"); }), 9);
    EXPECT_TRUE(SameBytes(Stored(compte.categories, 128), before));
    EXPECT_EQ(compte.categories.CountResources(), 1);
}

TEST_F(ListDescriptorsTest, AStringFieldKeepsOneCharacterLessThanItsSize) {
    Titre titre;
    AddNamed(compte.titres, 128, "Action", titre);
    QLRTitreDataStructure structure(&compte.titres);
    SetText(structure, 128, 2, "FR0000120271XYZ");
    EXPECT_EQ(Text(structure, 128, 2), "FR0000120271");
    // The SICOVAM code right before the quantity stays within its 11 bytes.
    SetText(structure, 128, 3, std::string(40, '9'));
    EXPECT_EQ(Text(structure, 128, 3), std::string(10, '9'));
    EXPECT_EQ(Stored(compte.titres, 128).initialQuantity, 0.0);
}

// ---- Categories: budget item and family -------------------------------------------------------

TEST_F(ListDescriptorsTest, TheBudgetItemAndFamilyOfACategoryAreTheGroupsFiling) {
    testing_model::CurrentGroupScope current(&group);
    Categorie loyer;
    loyer.objectif = 12;
    AddNamed(compte.categories, 128, "Loyer", loyer);
    QLRCategorieDataStructure structure(&compte.categories);
    RecordingListener listener(compte.categories);

    EXPECT_EQ(Text(structure, 128, 3), "");
    EXPECT_EQ(Text(structure, 128, 8), "");

    SetText(structure, 128, 3, "Logement");
    SetText(structure, 128, 8, "Charges fixes");
    EXPECT_EQ(group.postesSet.CountResources(), 1);
    EXPECT_EQ(group.famillesSet.CountResources(), 1);
    EXPECT_EQ(Text(structure, 128, 3), "Logement");
    EXPECT_EQ(Text(structure, 128, 8), "Charges fixes");

    // An existing item is reused; an empty text files the category at the top level.
    SetText(structure, 128, 3, "Logement");
    EXPECT_EQ(group.postesSet.CountResources(), 1);
    SetText(structure, 128, 8, "");
    EXPECT_EQ(Text(structure, 128, 8), "");
    EXPECT_EQ(group.filings, (std::vector<std::string>{"Loyer>Logement+", "Loyer>Charges fixes+",
                                                       "Loyer>Logement+", "Loyer>+"}));
    // The category itself is written back unchanged.
    Categorie expected;
    expected.objectif = 12;
    EXPECT_TRUE(SameBytes(Stored(compte.categories, 128), expected));
    EXPECT_EQ(listener.Take(), (std::vector<std::string>{"5:128", "5:128", "5:128", "5:128"}));
}

TEST_F(ListDescriptorsTest, WithoutAnOpenGroupTheBudgetItemReadsEmptyAndIsNotSet) {
    AddNamed(compte.categories, 128, "Loyer");
    QLRCategorieDataStructure structure(&compte.categories);
    SetText(structure, 128, 3, "Logement");
    EXPECT_EQ(Text(structure, 128, 3), "");
    EXPECT_TRUE(group.filings.empty());
}

// ---- Payment modes ----------------------------------------------------------------------------

TEST_F(ListDescriptorsTest, DebitAndCreditKindsReadZeroWhenOffAndKindPlusOneWhenOn) {
    AddNamed(compte.modes, 128, "Carte");
    QLRModeDataStructure structure(&compte.modes, &compte.chequiers);
    EXPECT_EQ(Text(structure, 128, 5), "0");

    SetText(structure, 128, 5, "3");
    Mode stored = Stored(compte.modes, 128);
    EXPECT_EQ(stored.debitModeType.Enabled, 1);
    EXPECT_EQ(stored.debitModeType.ModeType, 2);
    EXPECT_EQ(Text(structure, 128, 5), "3");

    SetText(structure, 128, 5, "0");
    stored = Stored(compte.modes, 128);
    EXPECT_EQ(stored.debitModeType.Enabled, 0);
    EXPECT_EQ(stored.debitModeType.ModeType, 0);
    EXPECT_EQ(Text(structure, 128, 5), "0");
}

TEST_F(ListDescriptorsTest, TheDayValuesOfADirectionChangeThatDirectionOnly) {
    Mode carte;
    carte.debitModeType.Enabled = 1;
    carte.debitModeType.ModeType = ModeTypeInfo::kDiffered;
    carte.debitModeType.Types.Differed.MonthDay = 5;
    carte.debitModeType.Types.Differed.StopDay = 25;
    AddNamed(compte.modes, 128, "Carte", carte);
    QLRModeDataStructure structure(&compte.modes, &compte.chequiers);
    EXPECT_EQ(Text(structure, 128, 6), "5");
    EXPECT_EQ(Text(structure, 128, 7), "25");

    SetText(structure, 128, 10, "28");
    SetText(structure, 128, 9, "3");
    Mode expected = carte;
    expected.creditModeType.Types.Differed.StopDay = 28;
    expected.creditModeType.Types.Differed.MonthDay = 3;
    EXPECT_TRUE(SameBytes(Stored(compte.modes, 128), expected));
}

TEST_F(ListDescriptorsTest, TheChequeBookOfAnAccountModeIsAskedAtEntryOrNamed) {
    Chequier chequier;
    AddNamed(compte.chequiers, 7, "Carnet 1", chequier);
    Mode cheque;
    cheque.chequierID = 7;
    AddNamed(compte.modes, 128, "Ch\x8Fque", cheque);
    Mode dangling;
    dangling.chequierID = 99;
    AddNamed(compte.modes, 129, "Ancien", dangling);
    QLRModeDataStructure structure(&compte.modes, &compte.chequiers);
    EXPECT_EQ(Text(structure, 128, 3), "Carnet 1");
    EXPECT_EQ(Text(structure, 129, 3), "");

    struct Case {
        std::string text;
        std::uint8_t ask;
        std::uint16_t chequierID;
        std::string reads;
    };
    const Case cases[] = {
        {"\xCB la saisie", 1, 0, "\xCB la saisie"},
        {"Carnet 1", 0, 7, "Carnet 1"},
        {"", 0, 0, ""},
        {"Carnet 2", 0, 0, ""},
        {"carnet 1", 0, 0, ""},
        {"\x88 la saisie", 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SetText(structure, 128, 3, "Carnet 1");
        SetText(structure, 128, 3, c.text);
        const Mode stored = Stored(compte.modes, 128);
        EXPECT_EQ(stored.askForChequier, c.ask);
        EXPECT_EQ(stored.chequierID, c.chequierID);
        EXPECT_EQ(Text(structure, 128, 3), c.reads);
    }
    EXPECT_EQ(compte.chequiers.CountResources(), 1);
}

TEST_F(ListDescriptorsTest, TheTransferOfAnAccountModeIsAskedAtEntryAndKeepsItsDestination) {
    Mode virement;
    virement.virementID = 3;
    AddNamed(compte.modes, 128, "Virement", virement);
    QLRModeDataStructure structure(&compte.modes, &compte.chequiers);
    EXPECT_EQ(Text(structure, 128, 4), "");

    SetText(structure, 128, 4, "\xCB la saisie");
    EXPECT_EQ(Text(structure, 128, 4), "\xCB la saisie");
    EXPECT_EQ(Stored(compte.modes, 128).askForVirement, 1);
    SetText(structure, 128, 4, "Compte joint");
    const Mode stored = Stored(compte.modes, 128);
    EXPECT_EQ(stored.askForVirement, 0);
    EXPECT_EQ(stored.virementID, 3);
    EXPECT_EQ(Text(structure, 128, 4), "");
}

TEST_F(ListDescriptorsTest, GroupModesHaveNoCardValuesAndNoChequeBookOrTransfer) {
    Mode carte;
    carte.askForChequier = 1;
    carte.chequierID = 7;
    carte.askForVirement = 1;
    carte.virementID = 3;
    testing_list_descriptors::SetText(carte.noCarte, "4970 1234");
    AddNamed(group.modesSet, 128, "Carte", carte);
    QLRUserModeDataStructure structure(&group.modesSet);
    for (std::int16_t n : {3, 4, 11, 12, 13, 14})
        EXPECT_EQ(Text(structure, 128, n), "") << n;

    SetText(structure, 128, 11, "1111");
    Mode stored = Stored(group.modesSet, 128);
    EXPECT_TRUE(SameBytes(stored, carte));
    SetText(structure, 128, 3, "Carnet 1");
    SetText(structure, 128, 4, "\xCB la saisie");
    Mode expected = carte;
    expected.askForChequier = 0;
    expected.chequierID = 0;
    expected.askForVirement = 0;
    expected.virementID = 0;
    EXPECT_TRUE(SameBytes(Stored(group.modesSet, 128), expected));
}

// ---- Cheque books, currencies, simulations ----------------------------------------------------

TEST_F(ListDescriptorsTest, TheNextChequeNumberCountsFromTheFirst) {
    Chequier chequier;
    chequier.first = 1000;
    chequier.next = 5;
    AddNamed(compte.chequiers, 128, "Carnet", chequier);
    QLRChequierDataStructure structure(&compte.chequiers);
    EXPECT_EQ(Text(structure, 128, 4), "1004");
    SetText(structure, 128, 4, "1010");
    const Chequier stored = Stored(compte.chequiers, 128);
    EXPECT_EQ(stored.next, 11);
    EXPECT_EQ(stored.first, 1000u);
    EXPECT_EQ(Text(structure, 128, 4), "1010");
}

TEST_F(ListDescriptorsTest, CurrencyRateAndBaseReadWithFiveDecimals) {
    Devise dollar;
    dollar.taux = 1.5;
    dollar.base = 6.559571234;
    testing_list_descriptors::SetText(dollar.monnaie, "Dollar");
    AddNamed(group.devisesSet, 128, "USD ", dollar);
    QLRDeviseDataStructure structure(&group.devisesSet);
    EXPECT_EQ(Text(structure, 128, 2), "1,50000");
    EXPECT_EQ(Text(structure, 128, 3), "6,55957");
    EXPECT_EQ(Text(structure, 128, 4), "Dollar");
    SetText(structure, 128, 2, "0,91");
    EXPECT_EQ(Stored(group.devisesSet, 128).taux, 0.91);
}

TEST_F(ListDescriptorsTest, TheMonthFilterReadsAndSetsTwelveLetters) {
    Simulation simulation;
    simulation.monthFilter = 0b11;
    AddNamed(lists.simulations, 128, "Salaire", simulation);
    QLRSimulationDataStructure structure(&lists.simulations);
    EXPECT_EQ(Text(structure, 128, 9), "OONNNNNNNNNN");

    struct Case {
        std::string text;
        std::uint32_t months;
    };
    const Case cases[] = {
        {"OONNNNNNNNNN", 0b11},
        {"OO", 0b11},
        {"", 0},
        {"NNNNNNNNNNNO", 0b100000000000},
        {"nxO NNNNNNNO", 0b100000001111},
        {"OOOOOOOOOOOO", 0xFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SetText(structure, 128, 9, c.text);
        EXPECT_EQ(Stored(lists.simulations, 128).monthFilter & 0xFFFu, c.months);
    }
    // Bits past December stay as they were.
    EXPECT_EQ(Stored(lists.simulations, 128).monthFilter, 0xFFFu);
    AddNamed(lists.simulations, 129, "Loyer");
    SetText(structure, 129, 9, "NOOOOOOOOOOO");
    EXPECT_EQ(Stored(lists.simulations, 129).monthFilter, 0xFFFFFFFEu);
}

TEST_F(ListDescriptorsTest, TheLinkedEntityOfASimulationIsTheLowByteOfItsID) {
    Simulation simulation;
    simulation.resID = 0x0105;
    AddNamed(lists.simulations, 128, "Pr\x90t", simulation);
    QLRSimulationDataStructure structure(&lists.simulations);
    EXPECT_EQ(Text(structure, 128, 4), "5");
    SetText(structure, 128, 4, "7");
    EXPECT_EQ(Stored(lists.simulations, 128).resID, 0x0107);
    EXPECT_EQ(Stored(lists.simulations, 128).type, simulation.type);
}

// ---- Splits of a security ---------------------------------------------------------------------

TEST_F(ListDescriptorsTest, SplitsReadAsBraceGroupsOneAfterTheOther) {
    Titre titre;
    AddTwoSplits(titre);
    AddNamed(compte.titres, 128, "Action", titre);
    QLRTitreDataStructure structure(&compte.titres);
    EXPECT_EQ(Text(structure, 128, 10), "{12/05/24,1,2}{03/01/25,10,1}");

    // A damaged count reads no more than the eight splits the record holds.
    titre.nbOfSplits = 300;
    for (TitreSplit& split : titre.splits)
        split = titre.splits[0];
    AddNamed(compte.titres, 129, "Ab\xEEm\x8E", titre);
    std::string eight;
    for (int i = 0; i < 8; ++i)
        eight += "{12/05/24,1,2}";
    EXPECT_EQ(Text(structure, 129, 10), eight);
}

TEST_F(ListDescriptorsTest, SplitsAreSetFromTheGroupsWhoseDateIsADate) {
    AddNamed(compte.titres, 128, "Action");
    QLRTitreDataStructure structure(&compte.titres);
    struct Case {
        std::string text;
        std::vector<std::string> splits;  // "day/month/year from to"
    };
    std::string nine;
    for (int day = 1; day <= 9; ++day)
        nine += "{0" + std::to_string(day) + "/02/24," + std::to_string(day) + ",1}";
    const Case cases[] = {
        {"{12/05/24,1,2}{45/13/24,3,4}", {"12/5/2024 1 2"}},
        {"{12/05/24,1,2}{03/01/25,10,1}", {"12/5/2024 1 2", "3/1/2025 10 1"}},
        {"{12/05/24,1,2}{03/01/25,10,1", {"12/5/2024 1 2"}},
        {"{,1,2}{12/05/24}", {"12/5/2024 0 0"}},
        {"", {}},
        {nine,
         {"1/2/2024 1 1", "2/2/2024 2 1", "3/2/2024 3 1", "4/2/2024 4 1", "5/2/2024 5 1", "6/2/2024 6 1",
          "7/2/2024 7 1", "8/2/2024 8 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SetText(structure, 128, 10, c.text);
        const Titre stored = Stored(compte.titres, 128);
        std::vector<std::string> splits;
        for (std::size_t i = 0; i < stored.nbOfSplits; ++i) {
            const TitreSplit split = stored.splits[i];
            splits.push_back(std::to_string(GetCPDateDay(split.date)) + "/" + std::to_string(GetCPDateMonth(split.date)) +
                             "/" + std::to_string(GetCPDateYear(split.date)) + " " + std::to_string(split.from) + " " +
                             std::to_string(split.to));
        }
        EXPECT_EQ(splits, c.splits);
    }
}

// ---- Bank-label rules -------------------------------------------------------------------------

class LibelleTelTest : public ListDescriptorsTest {
protected:
    void SetUp() override {
        ListDescriptorsTest::SetUp();
        AddNamed(compte.modes, 11, "Pr\x8El\x8Evement");
        AddNamed(compte.categories, 12, "\x83lectricit\x8E");
        AddNamed(compte.affectations, 13, "Maison");
        AddNamed(compte.tauxTVA, 14, "Normal");
        AddName(compte.tiers, 15, "Fournisseur d'\x8Electricit\x8E et de gaz");
        AddNamed(compte.affaires, 16, "Chantier");
        rule.mode = 11;
        rule.categorie = 12;
        rule.affectation = 13;
        rule.tva = 14;
        rule.tiers = 15;
        rule.affaire = 16;
        rule.mois = 0xFFFE;
        testing_list_descriptors::SetText(rule.libelle, "PRLV EDF");
        AddNamed(lists.libelles, 128, "EDF", rule);
    }

    LibelleTelematique rule;
    QLRLibelleTelDataStructure structure{&lists.libelles, &compte.categories, &compte.affectations,
                                         &compte.modes,    &compte.tauxTVA,    &compte.tiers,
                                         &compte.affaires};
};

TEST_F(LibelleTelTest, LinkedFieldsReadAsTheLinkedNames) {
    EXPECT_EQ(Text(structure, 128, 3), "Pr\x8El\x8Evement");
    EXPECT_EQ(Text(structure, 128, 5), "\x83lectricit\x8E");
    EXPECT_EQ(Text(structure, 128, 6), "Maison");
    EXPECT_EQ(Text(structure, 128, 8), "Normal");
    EXPECT_EQ(Text(structure, 128, 9), "Fournisseur d'\x8Electricit\x8E et de gaz");
    EXPECT_EQ(Text(structure, 128, 10), "Chantier");
    EXPECT_EQ(Text(structure, 128, 4), "-2");
    compte.modes.Remove(11);
    EXPECT_EQ(Text(structure, 128, 3), "");
}

// A name is never written over the 16-bit id and the fields after it.
TEST_F(LibelleTelTest, SettingALinkStoresOnlyTheLinkedID) {
    LibelleTelematique expected = rule;
    SetText(structure, 128, 3, "");
    expected.mode = 0;
    EXPECT_TRUE(SameBytes(Stored(lists.libelles, 128), expected));

    SetText(structure, 128, 9, "Inconnu au bataillon, un nom bien plus long que deux octets");
    expected.tiers = 0;
    EXPECT_TRUE(SameBytes(Stored(lists.libelles, 128), expected));

    SetText(structure, 128, 3, "Pr\x8El\x8Evement");
    SetText(structure, 128, 9, "Fournisseur d'\x8Electricit\x8E et de gaz");
    EXPECT_TRUE(SameBytes(Stored(lists.libelles, 128), rule));
    // Nothing is created.
    EXPECT_EQ(compte.tiers.CountResources(), 1);
    EXPECT_EQ(compte.modes.CountResources(), 1);
}

TEST_F(LibelleTelTest, TheStreamFormCarriesLinksByName) {
    CPHandleStream stream(true, true);
    std::int16_t id = 128;
    structure.WriteRecord(&id, stream, CPDataEncoding::BigEndian());
    LibelleTelematique other;
    AddNamed(lists.libelles, 129, "Autre", other);
    stream.SetPosition(0, CPStream::kFromStart);
    id = 129;
    structure.ReadRecord(stream, &id, CPDataEncoding::BigEndian());
    EXPECT_TRUE(SameBytes(Stored(lists.libelles, 129), rule));
    EXPECT_EQ(testing_sets::NameOf(lists.libelles, 129), "EDF 1");
}

}  // namespace
