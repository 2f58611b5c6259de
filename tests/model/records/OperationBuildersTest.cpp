// New operations from an account's defaults, new split lines from their operation, the year of
// an attribution month and the equality of split lines.

#include "model/records/OperationRecords.h"

#include "framework/foundation/text/DateText.h"
#include "tests/model/records/RecordOperationTesting.h"
#include "tests/testing/LocaleTesting.h"
#include "tests/testing/PStringTesting.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace {

using testing_locale::ParisTest;
using testing_pstring::P;
using testing_records::Day;
using testing_records::FakeCompte;
using testing_records::SetText;

// An operation with something in every field InitFromDefaults must reset.
Operation UsedOperation() {
    Operation op;
    op.header.dataID = 77;
    op.header.creation = Day(1, 1, 2020);
    op.date = Day(1, 1, 2020);
    SetText(op.libelle, "Loyer");
    op.montant = -650;
    op.montantTva = 12;
    op.sousOpsNbr = 3;
    op.montantSousOp = -650;
    SetText(op.noCheque, "1234567");
    op.datePointe = Day(2, 1, 2020);
    SetText(op.releve, "12");
    op.titre = 4;
    op.quantity = 12;
    op.virementId = 2;
    op.virementKey = 99;
    op.tiers = 8;
    op.affaire = 9;
    op.deviseOrigine = FourCC("USD ");
    op.facture = 12;
    op.automatique = 3;
    SetText(op.noPiece, "F-12");
    op.pourcentagePerso = 50;
    return op;
}

using InitFromDefaultsTest = ParisTest;

TEST_F(InitFromDefaultsTest, ANewOperationTakesTheAccountsDefaultsAndNothingElse) {
    FakeCompte compte;
    // debCred picks which VAT default applies: 0 takes tvaDep, so the new operation gets 3 and not
    // the 4 of tvaRec. The values differ from one another so that a mix-up between two fields
    // shows.
    compte.defaultValues.debCred = 0;
    compte.defaultValues.status = 2;
    compte.defaultValues.mode = 5;
    compte.defaultValues.categorie = 6;
    compte.defaultValues.mois = 9;
    compte.defaultValues.tvaDep = 3;
    compte.defaultValues.tvaRec = 4;
    compte.defaultValues.affectation = 7;

    Operation op = UsedOperation();
    op.InitFromDefaults(compte, false);

    // Built by the constructor and then given the defaults, so the byte comparison also covers the
    // fields not listed here, where remains of the used operation would show. It needs the clock
    // to read the same for both records, since their dates come from it.
    Operation expected;
    expected.tva = 3;
    expected.mode = 5;
    expected.categorie = 6;
    expected.affectation = 7;
    expected.status = 2;
    expected.mois = 9;
    EXPECT_EQ(std::memcmp(&op, &expected, sizeof op), 0);
    // Stated outright because the expected record comes from the same constructor: a wrong initial
    // value there would be on both sides of the comparison and go unseen.
    EXPECT_EQ(op.header.type, RecordDataHeader::kEntryKind);
    EXPECT_EQ(op.header.dataID, 0u);
    EXPECT_EQ(op.date, GetCurrentCPDate());
    EXPECT_EQ(op.quantity, 1.0);
}

TEST_F(InitFromDefaultsTest, ACreditTakesTheIncomeVatRateAndTheFlagMarksASecurity) {
    FakeCompte compte;
    compte.defaultValues.debCred = 1;
    compte.defaultValues.tvaDep = 3;
    compte.defaultValues.tvaRec = 4;
    Operation op;
    op.InitFromDefaults(compte, true);
    EXPECT_EQ(op.tva, 4);
    EXPECT_EQ(op.isATitre, 1);
    EXPECT_EQ(op.quantity, 1.0);
}

TEST_F(InitFromDefaultsTest, TheMonthRuleCountsFromTheCurrentMonth) {
    struct Case {
        std::uint16_t rule;
        CPDate today;
        std::uint16_t month;
    };
    // The relative rules wrap at the year's end: next month in December is 1, previous month in
    // January is 12. Values 1 to 12 are taken as the month itself, whatever today is, and 0 or 13
    // count as the current month.
    const Case cases[] = {
        {month_rule::kNextMonth, Day(10, 12, 2024), 1},     {month_rule::kPreviousMonth, Day(10, 1, 2024), 12},
        {month_rule::kNextMonth, Day(15, 5, 2024), 6},      {month_rule::kPreviousMonth, Day(15, 5, 2024), 4},
        {month_rule::kCurrentMonth, Day(15, 5, 2024), 5},   {0, Day(15, 5, 2024), 5},
        {13, Day(15, 5, 2024), 5},                          {12, Day(15, 5, 2024), 12},
        {1, Day(10, 12, 2024), 1},
    };
    for (const Case& c : cases) {
        // The clock has to be set before InitFromDefaults, which reads the current month from it.
        platform::SetClockOverride(DateWithCPDate(c.today));
        FakeCompte compte;
        compte.defaultValues.mois = c.rule;
        Operation op;
        op.InitFromDefaults(compte, false);
        // The rule is printed in hexadecimal because the relative rules are large 16-bit values;
        // next month, for instance, is 0xFFFF.
        EXPECT_EQ(op.mois, c.month) << std::hex << c.rule << std::dec << " in month " << GetCPDateMonth(c.today);
    }
}

TEST_F(InitFromDefaultsTest, AnAccountThatKeepsNoDefaultsLeavesTheCommittedCurrentMonthOnes) {
    class SilentCompte : public FakeCompte {
    public:
        // Leaves the structure it is handed untouched, so the results below show what
        // InitFromDefaults starts from when an account fills in nothing.
        void GetDefaultValues(QLRCompteDefaultValues&) override {}
    } compte;
    Operation op;
    op.InitFromDefaults(compte, false);
    EXPECT_EQ(op.status, operation_status::kCommitted);
    // The constructor sets month 1, so this 5 is the current month under the fixture and proves
    // that the month rule was still applied.
    EXPECT_EQ(op.mois, 5);
    EXPECT_EQ(op.tva, 0);
    EXPECT_EQ(op.mode, 0);
}

TEST(OperationRecord, ANewOperationIsInMonth1WhateverTheCurrentMonth) {
    Operation op;
    EXPECT_EQ(op.mois, 1);
    EXPECT_EQ(op.status, operation_status::kCommitted);
    EXPECT_EQ(op.quantity, 1.0);
}

TEST(OperationRecord, ThePointageDateIsTheOperationsDateUntilItIsReconciled) {
    Operation op;
    op.date = 1000;
    EXPECT_EQ(op.GetPointageDate(), 1000u);
    // While datePointe is zero the operation's own date serves; once set, datePointe wins.
    op.datePointe = 2000;
    EXPECT_EQ(op.GetPointageDate(), 2000u);
}

TEST(OperationRecord, AnAmountOfZeroOrMoreIsACredit) {
    // Negative zero compares equal to zero and so counts as a credit; a test of the sign bit would
    // put it with the expenses.
    const std::pair<double, bool> cases[] = {{-0.01, false}, {-650, false}, {0, true}, {-0.0, true}, {0.01, true}};
    for (const auto& [amount, credit] : cases) {
        Operation op;
        op.montant = amount;
        EXPECT_EQ(op.IsCredit(), credit) << amount;
    }
}

TEST(SplitLineRecord, InitFromOperationNumbersTheLineAfterTheOperationsLines) {
    Operation parent;
    // The split line keeps the low 16 bits of this number, 0x2345 of 0x00012345. Its own number is
    // the operation's count of lines plus one, here 2 + 1 = 3.
    parent.header.dataID = 0x00012345;
    parent.sousOpsNbr = 2;
    parent.categorie = 4;
    parent.mois = 11;
    parent.tva = 3;
    parent.tiers = 8;
    parent.affaire = 9;
    parent.affectation = 10;
    parent.montant = -100;
    parent.note = 5;

    // Filled with values the operation does not pass on, to show that they are cleared and not
    // left over. The operation's own amount and note are not copied either: the new line has zero
    // for both.
    SousOperation split;
    SetText(split.libelle, "Reste");
    split.montant = -40;
    split.montantTva = -2;
    split.pieceJointe = 1;
    split.deviseOrigine = FourCC("USD ");
    split.montantOrigine = -44;
    split.note = 6;
    split.pj = 7;
    split.pourcentagePerso = 20;
    split.InitFromOperation(parent);

    SousOperation expected;
    expected.header.dataID = 3;
    expected.operation = 0x2345;
    expected.categorie = 4;
    expected.mois = 11;
    expected.tva = 3;
    expected.tiers = 8;
    expected.affaire = 9;
    expected.affectation = 10;
    // These two dates come from the clock, which this test does not hold still, so they are
    // copied. The rest must match byte for byte, down to the cleared characters of the old label.
    expected.header.creation = split.header.creation;
    expected.header.modification = split.header.modification;
    EXPECT_EQ(std::memcmp(&split, &expected, sizeof split), 0);
    EXPECT_EQ(split.header.type, RecordDataHeader::kSplitLineKind);
}

TEST(AttributionMonth, TheYearPlacesTheMonthFromFiveBeforeToSixAfterTheDatesMonth) {
    struct Case {
        CPDate date;
        std::uint16_t month;
        std::uint16_t year;
    };
    // The window of twelve months holds each month number once, which settles the year. For
    // January 2024 it runs from August 2023 to July 2024, so month 7 is in 2024 and month 8 in
    // 2023. For December 2024 it runs from July 2024 to June 2025.
    const Case cases[] = {
        {Day(15, 12, 2024), 1, 2025}, {Day(10, 1, 2024), 12, 2023}, {Day(10, 1, 2024), 7, 2024},
        {Day(10, 1, 2024), 8, 2023},  {Day(10, 1, 2024), 1, 2024},  {Day(15, 6, 2024), 12, 2024},
        {Day(15, 6, 2024), 1, 2024},  {Day(15, 7, 2024), 1, 2025},  {Day(15, 7, 2024), 2, 2024},
        {Day(31, 12, 2024), 6, 2025}, {Day(31, 12, 2024), 7, 2024}, {Day(1, 1, 2024), 6, 2024},
    };
    for (const Case& c : cases)
        EXPECT_EQ(YearOfAttributionMonth(c.month, c.date), c.year)
            << "month " << c.month << " of " << GetCPDateDay(c.date) << "/" << GetCPDateMonth(c.date);
}

TEST(SplitLineRecord, EqualsComparesContentNotTheHeaderAndAmountsWithinTheZeroLimit) {
    SousOperation base;
    base.operation = 12;
    SetText(base.libelle, "Loyer");
    base.montant = -650;
    base.tva = 2;
    base.montantTva = -10;
    base.categorie = 3;
    base.mois = 4;
    base.tiers = 5;
    base.affaire = 6;
    base.deviseOrigine = FourCC("EUR ");
    base.montantOrigine = -650;
    base.affectation = 7;
    base.pourcentagePerso = 30;

    // The amount is 0.00005 off, below the limit. The character changed at index 20 lies beyond
    // the five letters of the label, so it is not part of the text.
    const std::pair<const char*, std::function<void(SousOperation&)>> same[] = {
        {"header", [](SousOperation& s) { s.header.dataID = 9, s.header.creation = 1; }},
        {"note and attachments", [](SousOperation& s) { s.note = 1, s.pj = 2, s.pieceJointe = 1; }},
        {"amount within the limit", [](SousOperation& s) { s.montant = -650.00005; }},
        {"text tail", [](SousOperation& s) { s.libelle[20] = 'x'; }},
    };
    // Each entry changes one field, so a field left out of Equals is named by the failure. The
    // amount is now 0.0002 off, above the limit, and a label counts as different by case or by a
    // trailing space.
    const std::pair<const char*, std::function<void(SousOperation&)>> different[] = {
        {"operation", [](SousOperation& s) { s.operation = 13; }},
        {"categorie", [](SousOperation& s) { s.categorie = 1; }},
        {"affaire", [](SousOperation& s) { s.affaire = 1; }},
        {"affectation", [](SousOperation& s) { s.affectation = 1; }},
        {"tiers", [](SousOperation& s) { s.tiers = 1; }},
        {"mois", [](SousOperation& s) { s.mois = 1; }},
        {"devise", [](SousOperation& s) { s.deviseOrigine = FourCC("USD "); }},
        {"tva", [](SousOperation& s) { s.tva = 1; }},
        {"pourcentage", [](SousOperation& s) { s.pourcentagePerso = 1; }},
        {"montant", [](SousOperation& s) { s.montant = -650.0002; }},
        {"montantOrigine", [](SousOperation& s) { s.montantOrigine = -651; }},
        {"montantTva", [](SousOperation& s) { s.montantTva = -10.001; }},
        {"label case", [](SousOperation& s) { SetText(s.libelle, "loyer"); }},
        {"label", [](SousOperation& s) { SetText(s.libelle, "Loyer "); }},
    };
    for (const auto& [what, change] : same) {
        SousOperation other = base;
        change(other);
        EXPECT_TRUE(base.Equals(other)) << what;
        EXPECT_TRUE(other.Equals(base)) << what;
    }
    for (const auto& [what, change] : different) {
        SousOperation other = base;
        change(other);
        EXPECT_FALSE(base.Equals(other)) << what;
        EXPECT_FALSE(other.Equals(base)) << what;
    }
}

}  // namespace
