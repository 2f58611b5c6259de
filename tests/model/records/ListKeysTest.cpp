// Sorting the rows of operation lists, in Paris on 15 May 2024.

#include "model/records/ListKeys.h"

#include "framework/foundation/text/DateText.h"
#include "tests/model/records/RecordOperationTesting.h"
#include "tests/testing/LocaleTesting.h"
#include "tests/testing/PStringTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

using testing_locale::ParisTest;
using testing_pstring::Bytes;
using testing_pstring::P;
using testing_records::Day;
using testing_records::FakeCompte;
using testing_records::Name;
using testing_records::NameCompte;
using testing_records::SetText;

// The comparisons promise a sign, not a size, so results are reduced to -1, 0 or 1 before they are
// checked: 7 gives 1 - 0 and -3 gives 0 - 1.
int Sign(int n) {
    return (n > 0) - (n < 0);
}

// ---- Amount order -----------------------------------------------------------------------------

TEST(CompareAmounts, DebitsComeFirstSmallestFirstThenCreditsIncreasing) {
    // Negative amounts are ordered by size, so -5 comes before -10 and -100, which is the reverse
    // of their numeric order. Zero belongs with the credits.
    std::vector<double> amounts = {100, -10, 0, 5, -100, -5};
    std::sort(amounts.begin(), amounts.end(), [](double a, double b) { return CompareAmounts(a, b) < 0; });
    EXPECT_EQ(amounts, (std::vector<double>{-5, -10, -100, 0, 5, 100}));
    EXPECT_EQ(CompareAmounts(-5, -5), 0);
    // Negative zero has to count as zero and not as a debit, or equal amounts would end up at
    // opposite ends of the zero rows.
    EXPECT_EQ(CompareAmounts(0, -0.0), 0);
    EXPECT_LT(CompareAmounts(-0.01, 0), 0);
}

// ---- Operations by column ---------------------------------------------------------------------

class CompareOperationsTest : public ParisTest {
protected:
    // The base class set-up runs first, before the account is filled.
    void SetUp() override {
        ParisTest::SetUp();
        NameCompte(compte, "Compte courant");
        const std::initializer_list<CPResourceSet*> linked = {
            &compte.categories, &compte.modes,    &compte.tauxTVA,      &compte.destinations,
            &compte.tiers,      &compte.affaires, &compte.affectations, &compte.titres};
        for (CPResourceSet* set : linked) {
            // The names run against the ids: 1 is "Zoo" and 2 is "Alimentation". A comparison by
            // id instead of by name would therefore give the opposite order in each linked column.
            Name(*set, 1, "Zoo");
            Name(*set, 2, "Alimentation");
        }
    }

    // a sorts before b, and b after a.
    void ExpectBefore(const Operation& a, const Operation& b, int column) {
        // Both directions are checked because a sort needs them to agree; a comparison that
        // answered "before" both ways would break it.
        EXPECT_LT(CompareOperations(compte, a, compte, b, column), 0) << "column " << column;
        EXPECT_GT(CompareOperations(compte, b, compte, a, column), 0) << "column " << column;
    }

    // The test framework builds a new fixture for each test, so names added to this account in one
    // test don't reach another.
    FakeCompte compte;
};

// Each case changes two otherwise alike operations so that the first must sort before the second
// in one column. Some columns are worked out: without VAT, 120 - 30 = 90 comes before 100, and the
// VAT rate is the VAT over the amount without it, 10 / 100 against 25 / 100. Status runs
// downwards, 2 before 1.
TEST_F(CompareOperationsTest, EachColumnComparesItsField) {
    struct Case {
        int column;
        std::function<void(Operation&)> first;
        std::function<void(Operation&)> second;
    };
    // For kDatePointe an operation without a reconciliation date falls back on its own date, so 5
    // May is compared with 10 May. Creation and modification dates count to the second, unlike
    // kDate, which looks at the day alone.
    const Case cases[] = {
        {list_column::kDate, [](Operation& o) { o.date = Day(1, 5, 2024); },
         [](Operation& o) { o.date = Day(2, 5, 2024); }},
        {list_column::kDatePointe,
         [](Operation& o) { o.date = Day(1, 5, 2024), o.datePointe = Day(5, 5, 2024); },
         [](Operation& o) { o.date = Day(10, 5, 2024); }},
        {list_column::kNoCheque, [](Operation& o) { SetText(o.noCheque, "98"); },
         [](Operation& o) { SetText(o.noCheque, "100"); }},
        {list_column::kLibelle, [](Operation& o) { SetText(o.libelle, "Avoir"); },
         [](Operation& o) { SetText(o.libelle, "Banque"); }},
        {list_column::kCategorie, [](Operation& o) { o.categorie = 2; }, [](Operation& o) { o.categorie = 1; }},
        {list_column::kMode, [](Operation& o) { o.mode = 2; }, [](Operation& o) { o.mode = 1; }},
        // December of last year comes before January of this one.
        {list_column::kMois, [](Operation& o) { o.date = Day(10, 1, 2024), o.mois = 12; },
         [](Operation& o) { o.date = Day(10, 1, 2024), o.mois = 1; }},
        {list_column::kMontant, [](Operation& o) { o.montant = -5; }, [](Operation& o) { o.montant = -10; }},
        {list_column::kStatus, [](Operation& o) { o.status = 2; }, [](Operation& o) { o.status = 1; }},
        {list_column::kReleve, [](Operation& o) { SetText(o.releve, "9"); },
         [](Operation& o) { SetText(o.releve, "10"); }},
        {list_column::kTva, [](Operation& o) { o.tva = 2; }, [](Operation& o) { o.tva = 1; }},
        {list_column::kMontantTva, [](Operation& o) { o.montantTva = -1; }, [](Operation& o) { o.montantTva = 0; }},
        {list_column::kMontantHorsTva, [](Operation& o) { o.montant = 120, o.montantTva = 30; },
         [](Operation& o) { o.montant = 100, o.montantTva = 0; }},
        {list_column::kVirement, [](Operation& o) { o.virementId = 2; }, [](Operation& o) { o.virementId = 1; }},
        {list_column::kMontantOperation, [](Operation& o) { o.montant = -100; }, [](Operation& o) { o.montant = 0; }},
        {list_column::kCreation, [](Operation& o) { o.header.creation = Day(15, 5, 2024) - 3600; },
         [](Operation& o) { o.header.creation = Day(15, 5, 2024); }},
        {list_column::kModification, [](Operation& o) { o.header.modification = Day(15, 5, 2024) - 1; },
         [](Operation& o) { o.header.modification = Day(15, 5, 2024); }},
        // Only a security's quantity counts.
        {list_column::kQuantity, [](Operation& o) { o.isATitre = 0, o.quantity = 50; },
         [](Operation& o) { o.isATitre = 1, o.quantity = 3; }},
        {list_column::kNote, [](Operation& o) { o.note = 0; }, [](Operation& o) { o.note = 7; }},
        {list_column::kPieceJointe, [](Operation& o) { o.pj = 0; }, [](Operation& o) { o.pj = 1; }},
        {list_column::kTiers, [](Operation& o) { o.tiers = 2; }, [](Operation& o) { o.tiers = 1; }},
        {list_column::kAffaire, [](Operation& o) { o.affaire = 2; }, [](Operation& o) { o.affaire = 1; }},
        {list_column::kAffectation, [](Operation& o) { o.affectation = 2; }, [](Operation& o) { o.affectation = 1; }},
        {list_column::kTitre, [](Operation& o) { o.titre = 2; }, [](Operation& o) { o.titre = 1; }},
        {list_column::kNoPiece, [](Operation& o) { SetText(o.noPiece, "A-2"); },
         [](Operation& o) { SetText(o.noPiece, "B-1"); }},
        // 10 % before 25 %, and an amount that is all VAT counts as 0 %.
        {list_column::kTauxTva, [](Operation& o) { o.montant = 110, o.montantTva = 10; },
         [](Operation& o) { o.montant = 125, o.montantTva = 25; }},
        {list_column::kTauxTva, [](Operation& o) { o.montant = 10, o.montantTva = 10; },
         [](Operation& o) { o.montant = 110, o.montantTva = 10; }},
    };
    for (const Case& c : cases) {
        Operation a;
        Operation b;
        // All the dates start out equal, so in the date columns the two operations differ just by
        // what the case sets.
        a.header.creation = b.header.creation = a.header.modification = b.header.modification = a.date = b.date;
        c.first(a);
        c.second(b);
        ExpectBefore(a, b, c.column);
    }
}

// The two dates are six hours apart on the same day, 9:00 and 15:00, and must compare equal. The
// amounts differ to show that neither a tie nor an unknown column falls back on another field;
// numbers below zero count as unknown too.
TEST_F(CompareOperationsTest, DatesCompareByDayAndColumnsBeyondTheLastCompareEqual) {
    Operation a;
    Operation b;
    a.date = Day(15, 5, 2024) - 3 * 3600;
    b.date = Day(15, 5, 2024) + 3 * 3600;
    a.montant = -100;
    b.montant = 100;
    EXPECT_EQ(CompareOperations(compte, a, compte, b, list_column::kDate), 0);
    EXPECT_EQ(CompareOperations(compte, a, compte, b, list_column::kDatePointe), 0);
    EXPECT_EQ(CompareOperations(compte, a, compte, b, 27), 0);
    EXPECT_EQ(CompareOperations(compte, a, compte, b, 1000), 0);
    EXPECT_EQ(CompareOperations(compte, a, compte, b, -1), 0);
}

// An id of 0 and an id that names nothing, like 99, both sort as an empty name. That makes them
// equal to each other and puts them before any real name.
TEST_F(CompareOperationsTest, MissingAndDeadLinksSortFirstAndEqual) {
    Operation none;
    Operation dead;
    Operation zoo;
    none.categorie = 0;
    dead.categorie = 99;
    zoo.categorie = 1;
    EXPECT_EQ(CompareOperations(compte, none, compte, dead, list_column::kCategorie), 0);
    ExpectBefore(none, zoo, list_column::kCategorie);
    ExpectBefore(dead, zoo, list_column::kCategorie);
}

// The same id stands for different names in the two accounts, so each side has to be looked up in
// its own. Swapping the operations along with their accounts must turn the result round.
TEST_F(CompareOperationsTest, EachSideNamesItsLinksInItsOwnAccount) {
    FakeCompte other;
    NameCompte(other, "Epargne");
    Name(other.categories, 1, "Alimentation");
    Operation a;
    Operation b;
    a.categorie = 1;  // "Zoo" in this account
    b.categorie = 1;  // "Alimentation" in the other
    EXPECT_GT(CompareOperations(compte, a, other, b, list_column::kCategorie), 0);
    EXPECT_LT(CompareOperations(other, b, compte, a, list_column::kCategorie), 0);
    // The account's name column.
    EXPECT_LT(CompareOperations(compte, a, other, b, list_column::kCompte), 0);
    // Within one account this column can't separate two operations, so it gives a tie.
    EXPECT_EQ(CompareOperations(compte, a, compte, b, list_column::kCompte), 0);
}

// Cheque numbers are padded to seven characters and statement numbers to five. Since a space sorts
// before a digit, this puts "98" before "100", where plain text order would do the opposite.
TEST_F(CompareOperationsTest, ChequeAndStatementNumbersCompareRightAligned) {
    Str255 padded;
    PadChequeNumber(P("98"), padded);
    EXPECT_EQ(Bytes(padded), "     98");
    PadChequeNumber(P("1234567"), padded);
    EXPECT_EQ(Bytes(padded), "1234567");
    // A number longer than the width is kept whole, neither cut nor padded.
    PadChequeNumber(P("123456789"), padded);
    EXPECT_EQ(Bytes(padded), "123456789");
    // An empty number becomes all spaces and so sorts before numbers that have digits.
    PadChequeNumber(P(""), padded);
    EXPECT_EQ(Bytes(padded), "       ");
    PadStatementNumber(P("10"), padded);
    EXPECT_EQ(Bytes(padded), "   10");
    PadStatementNumber(P("123456"), padded);
    EXPECT_EQ(Bytes(padded), "123456");
}

TEST_F(CompareOperationsTest, ADamagedLabelIsReadOnlyToItsFieldsEnd) {
    Operation a;
    Operation b;
    std::memset(a.libelle, 'x', sizeof a.libelle);
    std::memset(b.libelle, 'x', sizeof b.libelle);
    // The length byte claims 255 characters, more than the field holds, so the comparison has to
    // stop at the field's size. The fictive values below differ so that a read running on into
    // them would no longer give a tie.
    a.libelle[0] = b.libelle[0] = 255;
    a.fictive = 1;
    b.fictive = 2;
    EXPECT_EQ(CompareOperations(compte, a, compte, b, list_column::kLibelle), 0);
}

// ---- Split lines --------------------------------------------------------------------------------

TEST_F(CompareOperationsTest, ASplitLineStandsForItsOperationInTheColumnsItHasFieldsFor) {
    // Parents and split lines are given opposite orders in the amount, label and category columns,
    // so each result shows which of the two was read. By amount, line A comes first with -5
    // against -10, but its operation comes last with 100 against -100.
    Operation parentA;
    Operation parentB;
    parentA.date = Day(1, 5, 2024);
    parentB.date = Day(2, 5, 2024);
    // If it counted, this date would put A after B. The lines are expected in the order of the
    // operations' own dates, 1 and 2 May.
    parentA.datePointe = Day(20, 5, 2024);
    parentA.montant = 100;
    parentB.montant = -100;
    SetText(parentA.libelle, "Zèbre");
    parentA.categorie = 1;
    parentB.categorie = 2;
    SetText(parentA.noCheque, "1");
    SetText(parentB.noCheque, "2");

    SousOperation splitA;
    SousOperation splitB;
    splitA.montant = -5;
    splitB.montant = -10;
    SetText(splitA.libelle, "Avoir");
    SetText(splitB.libelle, "Banque");
    splitA.categorie = 2;
    splitB.categorie = 1;
    // A line has no date, so its month gets its year from the parent's date.
    splitA.mois = 12;  // December 2023, five months before May 2024
    splitB.mois = 1;   // January 2024

    const auto lines = [&](int column) {
        return Sign(CompareSplitLines(compte, parentA, splitA, compte, parentB, splitB, column));
    };
    EXPECT_EQ(lines(list_column::kMontant), -1);           // the lines' -5 before -10
    EXPECT_EQ(lines(list_column::kMontantOperation), 1);   // the operations' -100 before 100
    EXPECT_EQ(lines(list_column::kLibelle), -1);
    EXPECT_EQ(lines(list_column::kCategorie), -1);         // "Alimentation" before "Zoo"
    EXPECT_EQ(lines(list_column::kMois), -1);
    EXPECT_EQ(lines(list_column::kNoCheque), -1);          // the operations' numbers
    // A split line is dated by its operation, reconciled or not.
    EXPECT_EQ(lines(list_column::kDate), -1);
    EXPECT_EQ(lines(list_column::kDatePointe), -1);

    // One side a split line, the other an operation.
    const auto lineToOperation = [&](int column) {
        // Line A has category 2, like operation B, so the two tie there, although operation A has
        // category 1.
        return Sign(CompareSplitLineToOperation(compte, parentA, splitA, compte, parentB, column));
    };
    EXPECT_EQ(lineToOperation(list_column::kMontant), -1);     // the line's -5 before the operation's -100
    EXPECT_EQ(lineToOperation(list_column::kCategorie), 0);    // both "Alimentation"
    EXPECT_EQ(lineToOperation(list_column::kDatePointe), -1);  // 1 May (A's date) before 2 May
    // The mirrored function must return the exact negative, not just the opposite sign, because
    // the results are compared here without Sign. Column 27, past the last, has to give 0 both
    // ways.
    for (int column = 0; column <= 27; ++column)
        EXPECT_EQ(CompareOperationToSplitLine(compte, parentB, compte, parentA, splitA, column),
                  -CompareSplitLineToOperation(compte, parentA, splitA, compte, parentB, column))
            << "column " << column;
}

// ---- Keys worked out once ------------------------------------------------------------------------

// Rows that differ in every column in several ways: equal values, accents, missing and dead links,
// amounts of both signs, times within a day, months across years.
std::vector<Operation> VariedOperations() {
    struct Row {
        // Some labels are written as two literals because a hex escape takes in all the hex digits
        // that follow it: the c of "cole" and the b of "bre" would otherwise become part of the
        // escape.
        const char* label;
        double montant;
        double montantTva;
        int day;
        int hour;
        // Ids 1 and 2 have names in the fixture's account, 0 is no link and 99 a dead one. Id 3 is
        // dead as well, unless a test gives it a name.
        std::uint16_t link;
        std::uint16_t mois;
        const char* number;
        std::uint8_t status;
    } const rows[] = {
        {"\x83" "cole", -5, -1, 1, 9, 1, 12, "98", 0},   {"Ecole", -10, 0, 1, 20, 2, 1, "100", 1},
        {"eau", -100, -20, 2, 0, 0, 5, "", 2},            {"Z\x8F" "bre", 0, 0, 2, 23, 99, 12, "7", 1},
        {"\x83" "cole", 5, 1, 3, 12, 1, 0, "98", 2},      {"avoir", 100, 20, 3, 12, 2, 5, "0100", 0},
        {"Ecole ", 100, 0, 31, 8, 0, 1, "10000", 1},     {"", -0.0, 0, 1, 9, 3, 12, "98", 3},
    };
    std::vector<Operation> operations;
    for (const Row& row : rows) {
        Operation o;
        SetText(o.libelle, row.label);
        SetText(o.noCheque, row.number);
        SetText(o.releve, row.number);
        SetText(o.noPiece, row.label);
        o.montant = row.montant;
        o.montantTva = row.montantTva;
        // Day gives noon, so subtracting 12 turns the row's hour into an offset: hour 20 adds
        // eight hours and hour 0 goes back to midnight. Day 31 is put in December, where month 1
        // then means January of the next year.
        o.date = Day(row.day, row.day == 31 ? 12 : 5, 2024) + (row.hour - 12) * 3600;
        // Just the rows with status 2 get a reconciliation date, a day after their own, so column
        // kDatePointe meets both the date itself and the fallback.
        o.datePointe = row.status == 2 ? o.date + 86400 : 0;
        o.header.creation = o.date;
        // A few seconds' difference keeps the modification order from being a copy of the creation
        // order, for example where two rows share a creation time.
        o.header.modification = o.date - row.hour;
        o.categorie = o.mode = o.tva = o.virementId = o.tiers = o.affaire = o.affectation = o.titre = row.link;
        o.mois = row.mois;
        o.status = row.status;
        // The quantity below is set on all rows but counts just for securities, here those with
        // link 1.
        o.isATitre = row.link == 1 ? 1 : 0;
        o.quantity = row.montant / 3;
        o.note = row.link == 2 ? 4 : 0;
        o.pj = row.hour > 10 ? 1 : 0;
        operations.push_back(o);
    }
    return operations;
}

// Keys let a sort look up names and pad numbers once per row instead of at each comparison, which
// is right only if they give the same order. CompareOperations is the reference.
TEST_F(CompareOperationsTest, KeysWorkedOutOnceOrderRowsAsTheComparisonDoes) {
    // Id 3 becomes a live link in the categories alone and stays dead in the other seven sets.
    // This also brings an accented name into the comparison.
    Name(compte.categories, 3, "\x83pargne");
    const std::vector<Operation> operations = VariedOperations();
    // The range goes beyond the real columns at both ends, where keys and comparison alike must
    // find all rows equal.
    for (int column = -1; column <= 28; ++column) {
        std::vector<ListSortKey> keys;
        for (const Operation& o : operations)
            keys.push_back(MakeOperationSortKey(compte, o, column));
        // All 64 ordered pairs of the eight rows are tried, including each row against itself, so
        // ties and reversed pairs are covered as well.
        for (std::size_t i = 0; i < operations.size(); ++i) {
            for (std::size_t j = 0; j < operations.size(); ++j) {
                EXPECT_EQ(Sign(CompareListSortKeys(keys[i], keys[j])),
                          Sign(CompareOperations(compte, operations[i], compte, operations[j], column)))
                    << "column " << column << ", rows " << i << " and " << j;
            }
        }
    }
}

// The lines are derived from the varied operations but given other values, so a key that took a
// field from the wrong one of the two would order rows differently from CompareSplitLines.
TEST_F(CompareOperationsTest, ASplitLinesKeyOrdersItAsTheSplitLineComparisonDoes) {
    const std::vector<Operation> operations = VariedOperations();
    std::vector<SousOperation> splits;
    for (const Operation& o : operations) {
        SousOperation split;
        SetText(split.libelle, Bytes(o.noCheque));
        // Turning the sign round moves a parent's credit among the debits: 100 becomes -50. The
        // VAT is kept as it is, so amounts and VAT of opposite signs occur too.
        split.montant = -o.montant / 2;
        split.montantTva = o.montantTva;
        // This maps ids to 1, 2 or 3 and never to the parent's own 1 or 2: 1 gives 2, 2 gives 1,
        // and both 0 and 99 give 3, which has no name in this test.
        split.categorie = split.tva = split.tiers = split.affaire = split.affectation =
            static_cast<std::uint16_t>(3 - o.categorie % 3);
        // The month moves on by one and stays within 1 to 12: 5 gives 6, while 12 and 0 both give
        // 1.
        split.mois = static_cast<std::uint16_t>(o.mois % 12 + 1);
        splits.push_back(split);
    }
    for (int column = 0; column <= 26; ++column) {
        for (std::size_t i = 0; i < operations.size(); ++i) {
            for (std::size_t j = 0; j < operations.size(); ++j) {
                // The parent goes into the key as well, because columns such as the date and the
                // cheque number are read from it.
                const ListSortKey a = MakeSplitLineSortKey(compte, operations[i], splits[i], column);
                const ListSortKey b = MakeSplitLineSortKey(compte, operations[j], splits[j], column);
                EXPECT_EQ(Sign(CompareListSortKeys(a, b)),
                          Sign(CompareSplitLines(compte, operations[i], splits[i], compte, operations[j], splits[j],
                                                 column)))
                    << "column " << column << ", rows " << i << " and " << j;
            }
        }
    }
}

// ---- Date classes -----------------------------------------------------------------------------

using DateClassTest = ParisTest;

// The classes rise with the date, apart from 0 for no date. Both edges of most ranges are listed:
// April, the month before, is 5 from its 1st to its 30th, and 1 May starts class 6. Eleven hours
// either side of noon is still today.
TEST_F(DateClassTest, DatesFallInClassesAroundToday) {
    const std::pair<CPDate, std::uint8_t> cases[] = {
        {0, 0},
        {Day(1, 1, 2020), 1},
        {Day(31, 12, 2022), 1},
        {Day(1, 1, 2023), 2},
        {Day(31, 12, 2023), 2},
        {Day(1, 1, 2024), 4},
        {Day(31, 3, 2024), 4},
        {Day(1, 4, 2024), 5},
        {Day(30, 4, 2024), 5},
        {Day(1, 5, 2024), 6},
        {Day(13, 5, 2024), 6},
        {Day(14, 5, 2024), 7},
        {Day(15, 5, 2024) - 11 * 3600, 8},
        {Day(15, 5, 2024) + 11 * 3600, 8},
        {Day(16, 5, 2024), 9},
        {Day(17, 5, 2024), 10},
        {Day(31, 5, 2024), 10},
        {Day(1, 6, 2024), 11},
        {Day(30, 6, 2024), 11},
        {Day(1, 7, 2024), 12},
        {Day(31, 12, 2024), 12},
        {Day(1, 1, 2025), 13},
        {Day(31, 12, 2025), 13},
        {Day(1, 1, 2026), 14},
    };
    for (const auto& [date, expected] : cases)
        EXPECT_EQ(GetDateClass(date), expected)
            << GetCPDateDay(date) << "/" << GetCPDateMonth(date) << "/" << GetCPDateYear(date);
}

// The month and year limits win over the neighbouring day. Seen from 1 March, 29 February is in
// last month and not yesterday; seen from 31 December, 1 January is in next year and not tomorrow.
TEST_F(DateClassTest, YesterdayAndTomorrowStayWithinTheMonth) {
    // This replaces the fixture's date of 15 May for the lines that follow, until the clock is set
    // again below.
    platform::SetClockOverride(DateWithCPDate(Day(1, 3, 2024)));
    EXPECT_EQ(GetDateClass(Day(29, 2, 2024)), date_class::kLastMonth);
    EXPECT_EQ(GetDateClass(Day(2, 3, 2024)), date_class::kTomorrow);
    platform::SetClockOverride(DateWithCPDate(Day(31, 12, 2024)));
    EXPECT_EQ(GetDateClass(Day(1, 1, 2025)), date_class::kNextYear);
    EXPECT_EQ(GetDateClass(Day(30, 12, 2024)), date_class::kYesterday);
}

// Classes 1 and 14 are open-ended and cover many years, so the class alone isn't enough: 1 May
// 2020 and 1 May 2021 are both in class 1 but don't belong together. The nearer classes each lie
// within a single year.
TEST_F(DateClassTest, TheFarClassesAlsoNeedTheSameYear) {
    EXPECT_FALSE(SameDateClass(Day(1, 5, 2020), Day(1, 5, 2021)));
    EXPECT_TRUE(SameDateClass(Day(1, 1, 2021), Day(31, 12, 2021)));
    EXPECT_FALSE(SameDateClass(Day(1, 1, 2026), Day(1, 1, 2027)));
    EXPECT_TRUE(SameDateClass(Day(1, 1, 2024), Day(31, 3, 2024)));
    EXPECT_TRUE(SameDateClass(Day(1, 1, 2023), Day(31, 12, 2023)));
    EXPECT_FALSE(SameDateClass(Day(14, 5, 2024), Day(15, 5, 2024)));
    // Two missing dates share class 0 and count as the same.
    EXPECT_TRUE(SameDateClass(0, 0));
}

}  // namespace
