// The fields of the lists that read and write through more than their own bytes: the group's
// filing of categories, the kinds and days of payment modes, cheque books and transfers, numbers
// kept with their decimals, month filters, linked records and the splits of a security.

#include "model/descriptors/ListDescriptors.h"

#include "framework/foundation/io/CPMemoryStream.h"
#include "tests/model/descriptors/ListDescriptorTesting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Apart from the names of the tests compiled with it in one batch.
namespace list_descriptor_field_forms_test {

using namespace testing_list_descriptors;
using testing_sets::RecordingListener;

namespace {

// ---- Categories: budget item and family -------------------------------------------------------

TEST_F(ListDescriptorsTest, TheBudgetItemAndFamilyOfACategoryAreTheGroupsFiling) {
    // The item and family fields go through the current group, so this scope has to be alive
    // before the first read. The test that leaves it out gets empty text and no filing.
    testing_model::CurrentGroupScope current(&group);
    Categorie loyer;
    // A value other than the default, so that the byte comparison at the end would show a set that
    // disturbed the category's own record.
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
    // Each of the four sets reaches the group once, in call order, including the one that repeats
    // an item already in place. The last entry has nothing after the arrow because the family text
    // was empty.
    EXPECT_EQ(group.filings, (std::vector<std::string>{"Loyer>Logement+", "Loyer>Charges fixes+",
                                                       "Loyer>Logement+", "Loyer>+"}));
    // The category itself is written back unchanged.
    Categorie expected;
    expected.objectif = 12;
    EXPECT_TRUE(SameBytes(Stored(compte.categories, 128), expected));
    // The category's bytes do not change, yet listeners hear one notification per set, four in
    // total, so views showing the item or family can refresh.
    EXPECT_EQ(listener.Take(), (std::vector<std::string>{"5:128", "5:128", "5:128", "5:128"}));
}

// The fixture's group exists here but is not made current. The set must be dropped quietly, and
// the empty filings list proves that it did not reach this group by another way.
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

    // The text is the kind plus one, which leaves 0 free to mean off: "3" switches the direction
    // on with kind 2, and reading adds the one back.
    SetText(structure, 128, 5, "3");
    Mode stored = Stored(compte.modes, 128);
    EXPECT_EQ(stored.debitModeType.Enabled, 1);
    EXPECT_EQ(stored.debitModeType.ModeType, 2);
    EXPECT_EQ(Text(structure, 128, 5), "3");

    // Switching off also resets the kind to 0, so the earlier kind 2 does not linger in the
    // record.
    SetText(structure, 128, 5, "0");
    stored = Stored(compte.modes, 128);
    EXPECT_EQ(stored.debitModeType.Enabled, 0);
    EXPECT_EQ(stored.debitModeType.ModeType, 0);
    EXPECT_EQ(Text(structure, 128, 5), "0");
}

// Fields 6 and 7 are the debit month day and stop day, 9 and 10 their credit counterparts.
// Comparing whole records shows that a set in one direction leaves the other direction's days,
// kinds and switches alone.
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

    // The credit direction is off at this point. Its days are stored all the same, and storing
    // them does not switch it on.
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
    // No cheque book has ID 99, so the link leads nowhere and the field reads as empty text rather
    // than as a number or an error.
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
    // The text must match exactly. In Mac Roman 0xCB is a capital À and 0x88 a small à, so only
    // the capital form turns the question on; "carnet 1" likewise fails to find "Carnet 1". Text
    // that matches nothing clears both the flag and the ID.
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
        // Every case starts from a linked cheque book, so an ID of 0 afterwards shows that the set
        // cleared it and was not merely left over from the case before.
        SetText(structure, 128, 3, "Carnet 1");
        SetText(structure, 128, 3, c.text);
        const Mode stored = Stored(compte.modes, 128);
        EXPECT_EQ(stored.askForChequier, c.ask);
        EXPECT_EQ(stored.chequierID, c.chequierID);
        EXPECT_EQ(Text(structure, 128, 3), c.reads);
    }
    // Setting the unknown name "Carnet 2" must not add a cheque book to the account.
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
    // Any text other than the ask-at-entry wording turns the question off. Unlike the cheque book
    // field, the stored ID survives: 3 stays in the record, while the field still reads empty.
    SetText(structure, 128, 4, "Compte joint");
    const Mode stored = Stored(compte.modes, 128);
    EXPECT_EQ(stored.askForVirement, 0);
    EXPECT_EQ(stored.virementID, 3);
    EXPECT_EQ(Text(structure, 128, 4), "");
}

TEST_F(ListDescriptorsTest, GroupModesHaveNoCardValuesAndNoChequeBookOrTransfer) {
    Mode carte;
    // The record is filled with values that an account's mode would show, so the empty reads come
    // from the group's structure and not from an empty record.
    carte.askForChequier = 1;
    carte.chequierID = 7;
    carte.askForVirement = 1;
    carte.virementID = 3;
    testing_list_descriptors::SetText(carte.noCarte, "4970 1234");
    AddNamed(group.modesSet, 128, "Carte", carte);
    QLRUserModeDataStructure structure(&group.modesSet);
    for (std::int16_t n : {3, 4, 11, 12, 13, 14})
        EXPECT_EQ(Text(structure, 128, n), "") << n;

    // A set on the card number is ignored, and the number already in the record stays as it was.
    SetText(structure, 128, 11, "1111");
    Mode stored = Stored(group.modesSet, 128);
    EXPECT_TRUE(SameBytes(stored, carte));
    // These two sets do write: they leave the flags and IDs of cheque book and transfer at zero,
    // whatever the text. Even the ask-at-entry wording, which an account's mode accepts, does not
    // turn the question on here.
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
    // The next number is stored as a position counted from one, not as a cheque number: 1000 + 5 -
    // 1 reads as 1004. Setting 1010 goes the other way, 1010 - 1000 + 1 = 11, and leaves the first
    // number alone.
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
    // More decimals than the field shows: the text stops at five, 6,55957. The decimal sign is a
    // comma in both directions.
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
    // The lowest bit is the first month, so 0b11 reads as two O followed by ten N.
    simulation.monthFilter = 0b11;
    AddNamed(lists.simulations, 128, "Salaire", simulation);
    QLRSimulationDataStructure structure(&lists.simulations);
    EXPECT_EQ(Text(structure, 128, 9), "OONNNNNNNNNN");

    struct Case {
        std::string text;
        std::uint32_t months;
    };
    // Only a capital N, or a letter missing at the end, switches a month off. In "nxO NNNNNNNO"
    // the small n, the x and the space count as on, which gives bits 0 to 3 and bit 11.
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
        // The cases share one record, so each set has to replace all twelve months and not merely
        // add to those of the case before.
        EXPECT_EQ(Stored(lists.simulations, 128).monthFilter & 0xFFFu, c.months);
    }
    // Bits past December stay as they were.
    EXPECT_EQ(Stored(lists.simulations, 128).monthFilter, 0xFFFu);
    // A new simulation starts with its upper bits set. Clearing the first month therefore gives
    // 0xFFFFFFFE, with bits 12 to 31 untouched.
    AddNamed(lists.simulations, 129, "Loyer");
    SetText(structure, 129, 9, "NOOOOOOOOOOO");
    EXPECT_EQ(Stored(lists.simulations, 129).monthFilter, 0xFFFFFFFEu);
}

TEST_F(ListDescriptorsTest, TheLinkedEntityOfASimulationIsTheLowByteOfItsID) {
    Simulation simulation;
    // The high byte is non-zero on purpose: 0x0105 reads as 5, and setting 7 gives 0x0107, so the
    // high byte must survive the set.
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
    // All eight places get the same split, so the expected text is one group repeated eight times,
    // although the count claims 300.
    for (TitreSplit& split : titre.splits)
        split = titre.splits[0];
    AddNamed(compte.titres, 129, "Ab\xEEm\x8E", titre);
    std::string eight;
    for (int i = 0; i < 8; ++i)
        eight += "{12/05/24,1,2}";
    EXPECT_EQ(Text(structure, 129, 10), eight);
}

// Each set replaces the whole list and its count. A group is kept when it is closed by a brace and
// its date is valid; figures left out become 0, and two-digit years such as 24 are read as 2024.
TEST_F(ListDescriptorsTest, SplitsAreSetFromTheGroupsWhoseDateIsADate) {
    AddNamed(compte.titres, 128, "Action");
    QLRTitreDataStructure structure(&compte.titres);
    struct Case {
        std::string text;
        std::vector<std::string> splits;  // "day/month/year from to"
    };
    // One group more than the record can hold. The first eight are kept in order and the ninth is
    // dropped.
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
    // Each linked list gets one entry under an ID of its own, 11 to 16, so a field that looked in
    // the wrong list would find nothing and read empty.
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
        // Stored as 0xFFFE but read as signed 16 bits, hence the text "-2".
        rule.mois = 0xFFFE;
        testing_list_descriptors::SetText(rule.libelle, "PRLV EDF");
        AddNamed(lists.libelles, 128, "EDF", rule);
    }

    LibelleTelematique rule;
    // The structure holds pointers to the fixture's lists, which the base class builds first.
    // Entries added later in SetUp are therefore visible through it.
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
    // Names are looked up at each read, so once the mode is gone its link reads empty although the
    // rule still stores 11.
    compte.modes.Remove(11);
    EXPECT_EQ(Text(structure, 128, 3), "");
}

// A name is never written over the 16-bit id and the fields after it.
TEST_F(LibelleTelTest, SettingALinkStoresOnlyTheLinkedID) {
    LibelleTelematique expected = rule;
    SetText(structure, 128, 3, "");
    expected.mode = 0;
    EXPECT_TRUE(SameBytes(Stored(lists.libelles, 128), expected));

    // A name that no third party bears stores 0, just as empty text does for the mode above.
    SetText(structure, 128, 9, "Inconnu au bataillon, un nom bien plus long que deux octets");
    expected.tiers = 0;
    EXPECT_TRUE(SameBytes(Stored(lists.libelles, 128), expected));

    // Setting the names again finds the original IDs, so the record returns byte for byte to the
    // one stored in SetUp.
    SetText(structure, 128, 3, "Pr\x8El\x8Evement");
    SetText(structure, 128, 9, "Fournisseur d'\x8Electricit\x8E et de gaz");
    EXPECT_TRUE(SameBytes(Stored(lists.libelles, 128), rule));
    // Nothing is created.
    EXPECT_EQ(compte.tiers.CountResources(), 1);
    EXPECT_EQ(compte.modes.CountResources(), 1);
}

// Writes one rule and reads it back over another in the same lists. The names in the stream
// resolve to the same IDs, so the records match. Both calls must use the same encoding.
TEST_F(LibelleTelTest, TheStreamFormCarriesLinksByName) {
    CPHandleStream stream(true, true);
    std::int16_t id = 128;
    structure.WriteRecord(&id, stream, CPDataEncoding::BigEndian());
    LibelleTelematique other;
    AddNamed(lists.libelles, 129, "Autre", other);
    // Writing leaves the position at the end, so the stream is rewound before the record is read.
    stream.SetPosition(0, CPStream::kFromStart);
    id = 129;
    structure.ReadRecord(stream, &id, CPDataEncoding::BigEndian());
    EXPECT_TRUE(SameBytes(Stored(lists.libelles, 129), rule));
    // The name travels with the record, but "EDF" is still taken by rule 128, so the copy gets a
    // number after it.
    EXPECT_EQ(testing_sets::NameOf(lists.libelles, 129), "EDF 1");
}

}  // namespace
}  // namespace list_descriptor_field_forms_test
