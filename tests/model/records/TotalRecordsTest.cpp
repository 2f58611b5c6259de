// The records of the cached totals: where an amount is booked, the order and the walks of their
// sorted arrays, and their stored form in either byte order.

#include "model/records/TotalRecords.h"

#include "framework/foundation/io/CPMemoryStream.h"
#include "framework/foundation/text/DateText.h"
#include "model/records/OperationRecords.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

// Apart from the names of the tests compiled with it in one batch.
namespace total_records_test {

namespace {

// Takes the expense side first, then the income side, each as planned, committed, reconciled: the
// same order as the message of ExpectCell.
ExtMontantSet Cell(double depensePrevu, double depenseEngage, double depensePointe, double recettePrevu,
                   double recetteEngage, double recettePointe) {
    ExtMontantSet cell;
    // Set takes the income side before the expense side, the reverse of this function's
    // parameters. All six are doubles, so a swapped pair would compile and land on the wrong side.
    cell.Set(recettePrevu, recetteEngage, recettePointe, depensePrevu, depenseEngage, depensePointe);
    return cell;
}

// Compares raw bytes, which is stricter than ==: a cell holding -0.0 where 0.0 is expected fails,
// although the two numbers are equal.
void ExpectCell(const ExtMontantSet& cell, const ExtMontantSet& expected) {
    EXPECT_EQ(std::memcmp(&cell, &expected, sizeof cell), 0)
        << "expense " << cell.depense.prevu << "/" << cell.depense.engage << "/" << cell.depense.pointe << " income "
        << cell.recette.prevu << "/" << cell.recette.engage << "/" << cell.recette.pointe;
}

// Status 0 books on prevu, 1 on engage and 2 on pointe, while the line's sign picks depense or
// recette. Expenses keep their minus sign in the cell: -12.5 is stored as -12.5.
TEST(TotalRecordsTest, AnAmountIsBookedOnItsLinesSideUnderItsStatus) {
    struct Case {
        const char* what;
        double line;
        std::int16_t status;
        ExtMontantSet expected;
    } const cases[] = {
        {"an expense, committed", -12.5, 1, Cell(0, -12.5, 0, 0, 0, 0)},
        {"an income, reconciled", 30.0, 2, Cell(0, 0, 0, 0, 0, 30.0)},
        {"0.0 counts as income", 0.0, 0, Cell(0, 0, 0, 0.0, 0, 0)},
        {"status 3 books nothing", -7.0, 3, Cell(0, 0, 0, 0, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CPArray_T<CatTotalItem> totals;
        // The key reads month, year, category: March 2024 of category 5. The side is passed apart
        // from the amount, which is what lets an amount be taken off again further down.
        AddSortedTotalAmount(totals, CatTotalItem(3, 2024, 5), c.status, IsIncomeLine(c.line), c.line);
        // The item is made even when nothing is booked: status 3 leaves one item whose six amounts
        // are 0.
        ASSERT_EQ(totals.GetCount(), 1u);
        ExpectCell(TotalAt(totals, 1).montant, c.expected);
    }
    EXPECT_TRUE(IsIncomeLine(0.0));
    EXPECT_TRUE(IsIncomeLine(-0.0)) << "negative zero is zero";
    EXPECT_FALSE(IsIncomeLine(-0.01));

    // A taken-off amount leaves the side it entered: the line's sign decides, not the amount's.
    CPArray_T<CatTotalItem> totals;
    AddSortedTotalAmount(totals, CatTotalItem(3, 2024, 5), 1, IsIncomeLine(40.0), 40.0);
    // 40.0 and then -40.0 both go to the committed income, which comes back to 0. Had the side
    // followed the amount's own sign, the cell would keep 40 as income and -40 as expense.
    AddSortedTotalAmount(totals, CatTotalItem(3, 2024, 5), 1, IsIncomeLine(40.0), -40.0);
    ExpectCell(TotalAt(totals, 1).montant, Cell(0, 0, 0, 0, 0, 0));
}

// The year picked puts the attribution month at most six months from the operation. From March
// 2024, October 2024 is seven months ahead and October 2023 five behind, so 2023 wins. September
// is six months away both ways, and the tie goes to the operation's own year.
TEST(TotalRecordsTest, AMonthsYearIsTheAttributionMonthsNearestTheOperationsDate) {
    struct Case {
        std::uint32_t day, month, year;
        std::uint16_t mois;
        std::uint16_t expectedYear;
    } const cases[] = {
        {15, 12, 2023, 1, 2024},  // December attributed to January: the next year
        {15, 1, 2024, 12, 2023},  // January attributed to December: the year before
        {15, 3, 2024, 9, 2024},   // six months later: the same year
        {15, 3, 2024, 10, 2023},  // seven months later: October before
    };
    for (const Case& c : cases) {
        const CPDate date = MakeCPDate(c.day, c.month, c.year);
        EXPECT_EQ(YearOfAttributionMonth(c.mois, date), c.expectedYear) << c.month << "/" << c.year << " -> " << c.mois;
    }

    // Keyed so, the two months across the year's end sort in time.
    CPArray_T<CatTotalItem> totals;
    // The January 2024 key goes in first and the December 2023 key second, so the order checked
    // below comes from the sorting and not from the insertion.
    for (const Case& c : {cases[0], cases[1]}) {
        const CPDate date = MakeCPDate(c.day, c.month, c.year);
        AddSortedTotalAmount(totals, CatTotalItem(c.mois, YearOfAttributionMonth(c.mois, date), 5), 1, false, -1.0);
    }
    ASSERT_EQ(totals.GetCount(), 2u);
    EXPECT_EQ(TotalAt(totals, 1).year, 2023);
    EXPECT_EQ(TotalAt(totals, 1).month, 12);
    EXPECT_EQ(TotalAt(totals, 2).year, 2024);
    EXPECT_EQ(TotalAt(totals, 2).month, 1);
}

// The category weighs most, then the year, then the month. Category -1 must come before 0;
// compared as unsigned it would end up last. The keys go in shuffled, so each insertion has to
// find its place.
TEST(TotalRecordsTest, IdentifiersSortSignedThenYearsThenMonths) {
    CPArray_T<CatTotalItem> totals;
    for (const CatTotalItem& key : {CatTotalItem(1, 2024, 1), CatTotalItem(5, 2023, 0), CatTotalItem(2, 2024, -1),
                                    CatTotalItem(1, 2024, 0), CatTotalItem(12, 2023, 0)})
        InsertSortedTotal(totals, key);
    // These rows are written in sorting order, category, year, month, whereas the constructor
    // takes month, year, category.
    const std::vector<std::vector<int>> expected = {{-1, 2024, 2}, {0, 2023, 5}, {0, 2023, 12}, {0, 2024, 1}, {1, 2024, 1}};
    ASSERT_EQ(totals.GetCount(), expected.size());
    // TotalAt counts from 1 and the vector from 0, hence the i - 1.
    for (std::uint32_t i = 1; i <= totals.GetCount(); ++i) {
        const CatTotalItem item = TotalAt(totals, i);
        EXPECT_EQ((std::vector<int>{item.categorie, item.year, item.month}), expected[i - 1]) << i;
    }
    // A failed search still sets the index. June 2023 of category 0 falls between May at position
    // 2 and December at position 3, so the answer is 3, counted from 1 like TotalAt.
    std::uint32_t index = 0;
    EXPECT_FALSE(FindSortedTotal(totals, CatTotalItem(6, 2023, 0), index));
    EXPECT_EQ(index, 3u) << "where it would go";
}

TEST(TotalRecordsTest, APeriodWalkGivesEveryMonthAndTheSumOfTheCells) {
    CPArray_T<CatTotalItem> totals;
    // The one cell that the first walk may count. The next two each miss on a single point, the
    // category or the period, so a walk that ignores either one gives a wrong sum.
    AddSortedTotalAmount(totals, CatTotalItem(3, 2024, 5), 1, false, -40.0);
    AddSortedTotalAmount(totals, CatTotalItem(3, 2024, 6), 1, false, -99.0);  // another category
    AddSortedTotalAmount(totals, CatTotalItem(1, 2025, 5), 2, true, 10.0);    // after the period

    CPArray_T<CatTotalItem> months;
    ExtMontantSet sum;
    // The arguments are the category, then the first month and year, then the last month and year,
    // both ends included.
    GetPeriodTotals(totals, 5, 1, 2024, 12, 2024, months, sum);
    ASSERT_EQ(months.GetCount(), 12u);
    for (std::uint32_t i = 1; i <= 12; ++i) {
        const CatTotalItem month = TotalAt(months, i);
        EXPECT_EQ(month.month, i);
        EXPECT_EQ(month.year, 2024);
        EXPECT_EQ(month.categorie, 5);
        // Months without a cell still appear, with their key filled in and their amounts at zero;
        // March alone carries an amount.
        EXPECT_EQ(month.montant.IsZero(), i != 3) << i;
    }
    ExpectCell(sum, Cell(0, -40.0, 0, 0, 0, 0));

    // Across a year's end, the walk goes on into January.
    GetPeriodTotals(totals, 5, 11, 2024, 1, 2025, months, sum);
    // The same array held twelve months from the first walk. A count of 3 shows that the call
    // replaces the contents instead of adding to them.
    ASSERT_EQ(months.GetCount(), 3u);
    // November and December 2024 are empty and January 2025 brings 10.0. The -40.0 of the first
    // walk is gone, so the sum too starts again from zero.
    ExpectCell(sum, Cell(0, 0, 0, 0, 0, 10.0));
}

// IsZero looks at the amounts one by one and GetTotal adds them up, so -100 and 100 total 0 in a
// cell that is not empty. Do not use one in place of the other. IsZero also has a tolerance:
// 0.00009 either way counts as zero.
TEST(TotalRecordsTest, ACellCanBeNonZeroAndTotalNothing) {
    const ExtMontantSet cell = Cell(-100.0, 0, 0, 100.0, 0, 0);
    EXPECT_FALSE(cell.IsZero());
    EXPECT_EQ(cell.GetTotal(), 0.0);
    EXPECT_TRUE(Cell(0.00009, 0, 0, -0.00009, 0, 0).IsZero());
}

// The same array written by hosts of either byte order reads back alike.
TEST(TotalRecordsTest, AnArrayInTheOtherByteOrderReadsAlike) {
    CPEncodableArray_T<CatTotalItem> totals;
    // The negative category checks that the sign survives the swap; it also puts this item first,
    // ahead of category 7.
    AddSortedTotalAmount(totals, CatTotalItem(3, 2024, -2), 1, false, -12.5);
    AddSortedTotalAmount(totals, CatTotalItem(11, 2023, 7), 2, true, 1e9);

    for (const CPDataEncoding& encoding : {CPDataEncoding::BigEndian(), CPDataEncoding::Native()}) {
        CPHandleStream out(true, true);
        totals.Write(out, encoding);
        const std::uint32_t size = out.GetSize();
        // Eight bytes of head, then two items of 54 bytes: six amounts of 8 bytes and 6 bytes of
        // key, with no padding.
        ASSERT_EQ(size, 8u + 2 * 54u);
        const auto* bytes = platform::HandleData(out.GetHandle());
        const bool big = CPDataEncoding::SwapsIntegers(encoding);
        // The count, the element size, then the first key's month: category -2's, March.
        const std::vector<std::uint8_t> head(bytes, bytes + 10);
        // The second form is that of a little-endian host: the count 2 is then 2, 0, 0, 0 and the
        // month 3 is 3, 0.
        const std::vector<std::uint8_t> expected =
            big ? std::vector<std::uint8_t>{0, 0, 0, 2, 0, 0, 0, 54, 0, 3}
                : std::vector<std::uint8_t>{2, 0, 0, 0, 54, 0, 0, 0, 3, 0};
        EXPECT_EQ(head, expected);

        CPEncodableArray_T<CatTotalItem> back;
        CPPtrStream in(static_cast<const void*>(bytes), size);
        back.Read(in, encoding);
        ASSERT_EQ(back.GetCount(), 2u);
        for (std::uint32_t i = 1; i <= 2; ++i) {
            const CatTotalItem a = TotalAt(totals, i);
            const CatTotalItem b = TotalAt(back, i);
            EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << i;
        }
    }
}

TEST(TotalRecordsTest, SecurityTotalsAndCashFlowDaysSwapEveryNumber) {
    TitreTotalItem item(0x0102);
    item.total.quantite.pointe = 1.5;
    TitreTotalItem swapped = item;
    // The conversion works in place, so the copy is converted and item stays as the reference for
    // the comparisons below.
    TitreTotalItem::ConvertToStorage(swapped, CPDataEncoding::BigEndian());
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&swapped);
    EXPECT_EQ(bytes[0], 0x01);
    EXPECT_EQ(bytes[1], 0x02);
    // Byte 378 is where total.quantite.pointe starts. 1.5 is 3F F8 followed by six zero bytes, so
    // an unswapped little-endian double would show 0 here.
    EXPECT_EQ(bytes[218 + 144 + 16], 0x3F) << "1.5's first byte, big-endian";
    TitreTotalItem::ConvertFromStorage(swapped, CPDataEncoding::BigEndian());
    EXPECT_EQ(std::memcmp(&swapped, &item, sizeof item), 0);
    TitreTotalItem::ConvertToStorage(swapped, CPDataEncoding::Native());
    EXPECT_EQ(std::memcmp(&swapped, &item, sizeof item), 0) << "the native order changes nothing";

    // Both numbers take four bytes, so the count 2 becomes 0, 0, 0, 2 right behind the date.
    TresorCumulItem day(0x01020304);
    day.count = 2;
    TresorCumulItem::ConvertToStorage(day, CPDataEncoding::BigEndian());
    const auto* dayBytes = reinterpret_cast<const std::uint8_t*>(&day);
    EXPECT_EQ((std::vector<std::uint8_t>(dayBytes, dayBytes + 8)), (std::vector<std::uint8_t>{1, 2, 3, 4, 0, 0, 0, 2}));
}

// A negative result places the first argument ahead. Dates decide first; on the same date the
// larger amount leads, and amounts less than 1 apart compare equal, as 50.0 and 50.5 do.
TEST(TotalRecordsTest, TaxableDisposalsComeByDateThenTheLargerAmountFirst) {
    TitreFiscData a;
    a.date = 1000;
    a.montant = 50.0;
    TitreFiscData b = a;
    b.montant = 80.0;
    TitreFiscData c = a;
    c.montant = 50.5;
    TitreFiscData later = a;
    later.date = 2000;
    later.montant = 999.0;
    EXPECT_GT(CompareTotals(a, b), 0) << "the larger amount first";
    EXPECT_EQ(CompareTotals(a, c), 0) << "less than 1 apart";
    // The later disposal has the larger amount, 999 against 80, and still comes second.
    EXPECT_LT(CompareTotals(b, later), 0) << "the date first";
}

TEST(TotalRecordsTest, KindsByNumberTakeTheirPlaceInTheSet) {
    // The default is the full set, so code that wants one kind has to go through OfKind.
    const TotauxKinds all;
    EXPECT_TRUE(all.categories && all.filtres && all.tresor && all.titres && all.postes && all.tiers && all.affaires &&
                all.groupKind8 && all.groupKind9);
    const TotauxKinds cashFlow = TotauxKinds::OfKind(1);
    EXPECT_TRUE(cashFlow.tresor);
    EXPECT_FALSE(cashFlow.categories || cashFlow.filtres || cashFlow.titres);
    EXPECT_TRUE(TotauxKinds::OfKind(2).categories);
    EXPECT_TRUE(TotauxKinds::OfKind(3).filtres);
    EXPECT_TRUE(TotauxKinds::OfKind(4).titres);
    // A number that matches no kind gives an empty set, not the full one of the default
    // constructor.
    const TotauxKinds none = TotauxKinds::OfKind(10);
    EXPECT_FALSE(none.categories || none.filtres || none.tresor || none.titres || none.postes || none.tiers ||
                 none.affaires || none.groupKind8 || none.groupKind9);
}

}  // namespace
}  // namespace total_records_test
