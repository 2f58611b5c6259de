// The arithmetic of the amount records: signed amounts split into income and expense, amounts by
// status, and the cell-add that books an operation's amount into a total.

#include "model/records/AmountRecords.h"

#include "framework/foundation/core/CPException.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>

// Apart from the names of the tests compiled with it in one batch.
namespace amount_records_test {

namespace {

MontantSet Parts(double prevu, double engage, double pointe) {
    MontantSet set;
    set.Set(prevu, engage, pointe);
    return set;
}

void ExpectParts(const MontantSet& set, double prevu, double engage, double pointe) {
    EXPECT_DOUBLE_EQ(set.prevu, prevu);
    EXPECT_DOUBLE_EQ(set.engage, engage);
    EXPECT_DOUBLE_EQ(set.pointe, pointe);
}

TEST(ExtMontantTest, FromSignedPutsTheAmountOnOneSideAndZeroOnTheOther) {
    struct Case {
        double amount;
        double recette;
        double depense;
    };
    const Case cases[] = {{25.0, 25.0, 0.0}, {-25.0, 0.0, 25.0}, {0.0, 0.0, 0.0}, {-0.0, 0.0, 0.0}};
    for (const Case& c : cases) {
        ExtMontant amounts;
        amounts.Set(7.0, 8.0);
        amounts.FromSigned(c.amount);
        EXPECT_DOUBLE_EQ(amounts.recette, c.recette) << c.amount;
        EXPECT_DOUBLE_EQ(amounts.depense, c.depense) << c.amount;
        // -0.0 leaves no negative zero behind: the stored bytes of an empty amount are all zero.
        EXPECT_FALSE(std::signbit(amounts.recette)) << c.amount;
        EXPECT_FALSE(std::signbit(amounts.depense)) << c.amount;
        EXPECT_DOUBLE_EQ(amounts.GetSolde(), c.amount);
    }
}

TEST(ExtMontantTest, AddBooksBySignAndRemoveTakesItBack) {
    ExtMontant amounts;
    amounts.Set(100.0, 40.0);

    amounts.Add(-25.0);
    EXPECT_DOUBLE_EQ(amounts.recette, 100.0);
    EXPECT_DOUBLE_EQ(amounts.depense, 65.0);
    amounts.Remove(-25.0);
    EXPECT_DOUBLE_EQ(amounts.depense, 40.0);

    amounts.Add(10.0);
    EXPECT_DOUBLE_EQ(amounts.recette, 110.0);
    amounts.Remove(10.0);
    EXPECT_DOUBLE_EQ(amounts.recette, 100.0);

    amounts.Add(0.0);
    amounts.Remove(0.0);
    EXPECT_DOUBLE_EQ(amounts.recette, 100.0);
    EXPECT_DOUBLE_EQ(amounts.depense, 40.0);
    EXPECT_DOUBLE_EQ(amounts.GetSolde(), 60.0);
}

TEST(ExtMontantTest, NegationSumAndProductWorkOnBothSides) {
    ExtMontant a;
    a.Set(10.0, 4.0);
    ExtMontant b;
    b.Set(1.5, 2.5);

    const ExtMontant negated = -a;
    EXPECT_DOUBLE_EQ(negated.recette, -10.0);
    EXPECT_DOUBLE_EQ(negated.depense, -4.0);
    const ExtMontant sum = a + b;
    EXPECT_DOUBLE_EQ(sum.recette, 11.5);
    EXPECT_DOUBLE_EQ(sum.depense, 6.5);
    const ExtMontant product = a * 0.5;
    EXPECT_DOUBLE_EQ(product.recette, 5.0);
    EXPECT_DOUBLE_EQ(product.depense, 2.0);

    a.Clear();
    EXPECT_DOUBLE_EQ(a.recette, 0.0);
    EXPECT_DOUBLE_EQ(a.depense, 0.0);
}

TEST(TvaMontantTest, AddsBothPartsAndGivesTheAmountWithTax) {
    TvaMontant amounts;
    amounts.Set(100.0, 20.0);
    amounts.Add(50.0, 5.5);
    EXPECT_DOUBLE_EQ(amounts.ht, 150.0);
    EXPECT_DOUBLE_EQ(amounts.tva, 25.5);
    EXPECT_DOUBLE_EQ(amounts.GetTTC(), 175.5);

    const TvaMontant doubled = (amounts + amounts) * 0.5;
    EXPECT_DOUBLE_EQ(doubled.ht, 150.0);
    EXPECT_DOUBLE_EQ(doubled.tva, 25.5);
}

TEST(YearExtMontantTest, WorksMonthByMonth) {
    YearExtMontant year;
    for (int month = 0; month < 12; ++month)
        year.GetMonth(month).Set(month, 2.0 * month);
    YearExtMontant other;
    other.GetMonth(11).Set(1.0, 1.0);

    const YearExtMontant sum = year + other;
    EXPECT_DOUBLE_EQ(sum.GetMonth(0).recette, 0.0);
    EXPECT_DOUBLE_EQ(sum.GetMonth(5).depense, 10.0);
    EXPECT_DOUBLE_EQ(sum.GetMonth(11).recette, 12.0);
    EXPECT_DOUBLE_EQ(sum.GetMonth(11).depense, 23.0);

    const YearExtMontant negatedTwice = -(year * 2.0);
    EXPECT_DOUBLE_EQ(negatedTwice.GetMonth(3).recette, -6.0);
    EXPECT_DOUBLE_EQ(negatedTwice.GetMonth(3).depense, -12.0);

    const YearExtMontant copy = year;
    year.Clear();
    EXPECT_DOUBLE_EQ(year.GetMonth(7).recette, 0.0);
    EXPECT_DOUBLE_EQ(copy.GetMonth(7).recette, 7.0);
}

TEST(YearExtMontantTest, AMonthIndexOutsideTheYearIsRefused) {
    YearExtMontant year;
    for (int month : {-1, 12, 13}) {
        try {
            year.GetMonth(month);
            ADD_FAILURE() << month;
        } catch (const CPException& e) {
            EXPECT_EQ(e.GetCode(), 7) << month;
        }
    }
}

TEST(MontantSetTest, AddByStatusBooksIntoThePartOfTheStatusOnly) {
    struct Case {
        std::int16_t status;
        double prevu;
        double engage;
        double pointe;
    };
    const Case cases[] = {{0, 11, 2, 3}, {1, 1, 12, 3}, {2, 1, 2, 13}, {3, 1, 2, 3}, {-1, 1, 2, 3}};
    for (const Case& c : cases) {
        MontantSet set = Parts(1, 2, 3);
        set.AddByStatus(c.status, 10.0);
        SCOPED_TRACE(c.status);
        ExpectParts(set, c.prevu, c.engage, c.pointe);
    }
}

TEST(MontantSetTest, KeepOnlyZeroesThePartsNotKept) {
    MontantSet set = Parts(1, 2, 3);
    set.KeepOnly(true, false, true);
    ExpectParts(set, 1, 0, 3);
    EXPECT_DOUBLE_EQ(set.GetTotal(), 4.0);
    set.KeepOnly(false, true, true);
    ExpectParts(set, 0, 0, 3);
}

TEST(MontantSetTest, IsZeroUsesTheZeroTestOfAmounts) {
    EXPECT_TRUE(MontantSet().IsZero());
    EXPECT_TRUE(Parts(0.00009, -0.00009, 0).IsZero());
    EXPECT_FALSE(Parts(0, 0, 0.0001).IsZero());
    EXPECT_FALSE(Parts(-0.0001, 0, 0).IsZero());
    MontantSet set = Parts(5, 6, 7);
    set.Clear();
    EXPECT_TRUE(set.IsZero());
}

TEST(MontantSetTest, ArithmeticPartByPart) {
    const MontantSet a = Parts(10, 10, 10);
    const MontantSet b = Parts(2, 0.00005, -4);
    ExpectParts(a + b, 12, 10.00005, 6);
    ExpectParts(a - b, 8, 9.99995, 14);
    ExpectParts(-b, -2, -0.00005, 4);
    ExpectParts(a * b, 20, 0.0005, -40);
    // A divisor part that counts as zero gives 0.
    ExpectParts(a / b, 5, 0, -2.5);
    ExpectParts(a / Parts(0, 0, 0), 0, 0, 0);
}

TEST(MontantSetTest, ArithmeticWithOneNumber) {
    const MontantSet a = Parts(10, 20, -30);
    ExpectParts(a + 1.0, 11, 21, -29);
    ExpectParts(a - 1.0, 9, 19, -31);
    ExpectParts(a * 0.5, 5, 10, -15);
    ExpectParts(a / 4.0, 2.5, 5, -7.5);
    // No zero test here.
    const MontantSet divided = a / 0.0;
    EXPECT_EQ(divided.prevu, std::numeric_limits<double>::infinity());
    EXPECT_EQ(divided.pointe, -std::numeric_limits<double>::infinity());
}

TEST(ExtMontantSetTest, SetTakesTheIncomeFirstAndTotalsAddBothSides) {
    ExtMontantSet cell;
    cell.Set(1, 2, 3, 10, 20, 30);
    ExpectParts(cell.recette, 1, 2, 3);
    ExpectParts(cell.depense, 10, 20, 30);
    ExpectParts(cell.Sum(), 11, 22, 33);
    EXPECT_DOUBLE_EQ(cell.TotalPrevu(), 11.0);
    EXPECT_DOUBLE_EQ(cell.TotalEngage(), 22.0);
    EXPECT_DOUBLE_EQ(cell.TotalPointe(), 33.0);
    EXPECT_DOUBLE_EQ(cell.GetTotal(), 66.0);
    EXPECT_FALSE(cell.IsZero());

    const ExtMontantSet doubled = cell + cell;
    ExpectParts(doubled.recette, 2, 4, 6);
    const ExtMontantSet tenth = cell * 0.1;
    ExpectParts(tenth.depense, 1, 2, 3);

    cell.Clear();
    EXPECT_TRUE(cell.IsZero());
    cell.Set(0, 0, 0, 0, 0, 0.001);
    EXPECT_FALSE(cell.IsZero());
}

double ReadAmount(const void* where) {
    double amount = 0;
    std::memcpy(&amount, where, sizeof amount);
    return amount;
}

TEST(AddToMontantCellTest, BooksTheAmountAsItStandsAndAnswersWhereItWent) {
    struct Case {
        std::int16_t status;
        bool recette;
        std::size_t offset;
    };
    const Case cases[] = {
        {0, false, offsetof(ExtMontantSet, depense) + offsetof(MontantSet, prevu)},
        {1, false, offsetof(ExtMontantSet, depense) + offsetof(MontantSet, engage)},
        {2, false, offsetof(ExtMontantSet, depense) + offsetof(MontantSet, pointe)},
        {0, true, offsetof(ExtMontantSet, recette) + offsetof(MontantSet, prevu)},
        {2, true, offsetof(ExtMontantSet, recette) + offsetof(MontantSet, pointe)},
    };
    for (const Case& c : cases) {
        ExtMontantSet cell;
        // A positive amount with the income flag clear lands in the expense part: the sign is the
        // caller's business.
        void* where = AddToMontantCell(cell, c.status, c.recette, 12.5);
        SCOPED_TRACE(testing::Message() << c.status << (c.recette ? " income" : " expense"));
        EXPECT_EQ(static_cast<unsigned char*>(where), reinterpret_cast<unsigned char*>(&cell) + c.offset);
        EXPECT_DOUBLE_EQ(ReadAmount(where), 12.5);
        EXPECT_DOUBLE_EQ(cell.GetTotal(), 12.5);
    }
}

TEST(AddToMontantCellTest, AnotherStatusBooksNothingAndAnswersTheCell) {
    ExtMontantSet cell;
    cell.Set(1, 2, 3, 4, 5, 6);
    EXPECT_EQ(AddToMontantCell(cell, 3, true, 100.0), static_cast<void*>(&cell));
    EXPECT_DOUBLE_EQ(cell.GetTotal(), 21.0);
}

}  // namespace
}  // namespace amount_records_test
