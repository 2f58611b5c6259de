// Depreciation of fixed assets by fiscal year: rates and coefficients, the span, and the figures
// of each year for the straight-line and declining methods, with pro-rata, disposal and the
// 360-day option. Amounts are rounded to the current group's decimals.

#include "model/records/CompanyRecords.h"

#include "framework/foundation/text/DateText.h"
#include "tests/testing/GroupDouble.h"
#include "tests/testing/LocaleTesting.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

// Apart from the names of the tests compiled with it in one batch.
namespace depreciation_test {

namespace {

constexpr std::uint8_t kStraightLine = 1;
constexpr std::uint8_t kDeclining = 2;

struct Figures {
    double annuity;
    double earlier;
    double remaining;
};

class DepreciationTest : public testing_locale::ParisTest {
protected:
    void SetUp() override {
        ParisTest::SetUp();
        mGroupScope.emplace(&mGroup);
    }
    void TearDown() override {
        mGroupScope.reset();
        ParisTest::TearDown();
    }

    static Immobilisation Asset(std::uint8_t type, CPDate bought, std::int32_t months, double amount) {
        Immobilisation asset;
        asset.type = type;
        asset.dateAchat = bought;
        asset.duree = months;
        asset.montantAchat = amount;
        return asset;
    }

    static void Dispose(Immobilisation& asset, CPDate date) {
        asset.sortie = 1;
        asset.dateSortie = date;
    }

    // Fiscal years end on 31 December unless the test says otherwise.
    static std::optional<Figures> Year(const Immobilisation& asset, CPDate periodEnd,
                                       CPDate fiscalYearEnd = MakeCPDate(31, 12, 2000)) {
        Figures f{-1, -1, -1};
        if (!asset.ComputeYear(periodEnd, fiscalYearEnd, f.annuity, f.earlier, f.remaining))
            return std::nullopt;
        return f;
    }

    static void ExpectFigures(const Immobilisation& asset, CPDate periodEnd, const Figures& expected,
                              CPDate fiscalYearEnd = MakeCPDate(31, 12, 2000)) {
        const std::optional<Figures> f = Year(asset, periodEnd, fiscalYearEnd);
        ASSERT_TRUE(f.has_value());
        EXPECT_DOUBLE_EQ(f->annuity, expected.annuity);
        EXPECT_DOUBLE_EQ(f->earlier, expected.earlier);
        EXPECT_DOUBLE_EQ(f->remaining, expected.remaining);
    }

    // The figures asked on the last day of each fiscal year.
    static void ExpectYears(const Immobilisation& asset, std::initializer_list<std::pair<std::uint16_t, Figures>> years,
                            CPDate fiscalYearEnd = MakeCPDate(31, 12, 2000)) {
        for (const auto& [year, expected] : years) {
            SCOPED_TRACE(year);
            ExpectFigures(asset, ChangeCPDateYear(fiscalYearEnd, year), expected, fiscalYearEnd);
        }
    }

    testing_model::GroupDouble mGroup;
    std::optional<testing_model::CurrentGroupScope> mGroupScope;
};

TEST_F(DepreciationTest, AnnualRateIsAHundredOverTheYearsTimesTheDecliningCoefficient) {
    struct Case {
        std::uint8_t type;
        std::int32_t months;
        double rate;
    };
    const Case cases[] = {
        {kStraightLine, 30, 40.0},  {kStraightLine, 60, 20.0},  {kStraightLine, 36, 100.0 / 3},
        {kStraightLine, 0, 100.0},  {kStraightLine, -12, 100.0}, {kStraightLine, 6, 200.0},
        {kDeclining, 60, 35.0},     {kDeclining, 36, 100.0 / 3 * 1.25}, {kDeclining, 120, 22.5},
        {kDeclining, 24, 50.0},     {0, 60, 20.0},
    };
    for (const Case& c : cases) {
        const Immobilisation asset = Asset(c.type, MakeCPDate(10, 3, 2005), c.months, 1000);
        EXPECT_DOUBLE_EQ(asset.GetAnnualRate(), c.rate) << int{c.type} << " " << c.months;
    }
}

TEST_F(DepreciationTest, DecliningCoefficientByPurchaseDateAndDuration) {
    struct Case {
        std::uint16_t bought[3];
        std::int32_t months;
        double coefficient;
    };
    const Case cases[] = {
        {{1, 2, 1996}, 35, 1.0},  {{1, 2, 1996}, 36, 2.5},  {{1, 6, 1996}, 59, 2.5},  {{1, 6, 1996}, 60, 3.0},
        {{1, 6, 1996}, 72, 3.0},  {{31, 1, 1997}, 73, 3.5}, {{31, 1, 1996}, 36, 1.5}, {{1, 2, 1997}, 36, 1.5},
        {{1, 6, 1998}, 60, 2.0},  {{1, 6, 1998}, 79, 2.0},  {{31, 12, 2000}, 80, 2.5}, {{1, 1, 2001}, 36, 1.25},
        {{1, 1, 2001}, 59, 1.25}, {{1, 3, 2005}, 60, 1.75}, {{1, 3, 2005}, 79, 1.75}, {{1, 3, 2024}, 80, 2.25},
        {{1, 3, 2024}, 0, 1.0},   {{1, 3, 2024}, -60, 1.0},
    };
    for (const Case& c : cases) {
        Immobilisation asset = Asset(kDeclining, MakeCPDate(c.bought[0], c.bought[1], c.bought[2]), c.months, 1000);
        // The time of day of the purchase plays no part.
        asset.dateAchat -= 11 * 3600;
        EXPECT_DOUBLE_EQ(asset.GetDecliningCoefficient(), c.coefficient)
            << c.bought[0] << "/" << c.bought[1] << "/" << c.bought[2] << " " << c.months;
    }
}

TEST_F(DepreciationTest, BasesTakeTheProfessionalShare) {
    Immobilisation asset = Asset(kStraightLine, MakeCPDate(1, 1, 2024), 36, 1000);
    asset.montantCession = 300;
    asset.pourcentagePro = 40;
    EXPECT_DOUBLE_EQ(asset.GetBase(), 400.0);
    EXPECT_DOUBLE_EQ(asset.GetCessionBase(), 120.0);
}

TEST_F(DepreciationTest, StartAndSpanByMethod) {
    const CPDate bought = MakeCPDate(15, 3, 2005) + 5 * 3600;
    const CPDate december31 = MakeCPDate(31, 12, 1999);
    const CPDate june30 = MakeCPDate(30, 6, 2010);
    struct Case {
        std::uint8_t type;
        CPDate fiscalYearEnd;
        CPDate start;
        CPDate spanStart;
        CPDate spanEnd;
    };
    const Case cases[] = {
        {kStraightLine, december31, MakeCPDate(15, 3, 2005), MakeCPDate(15, 3, 2005), MakeCPDate(14, 3, 2010)},
        {kDeclining, december31, MakeCPDate(1, 3, 2005), MakeCPDate(1, 1, 2005), MakeCPDate(31, 12, 2009)},
        // The first day of the fiscal year that holds the purchase, a year before when it comes after.
        {kDeclining, june30, MakeCPDate(1, 3, 2005), MakeCPDate(1, 7, 2004), MakeCPDate(30, 6, 2009)},
    };
    for (const Case& c : cases) {
        const Immobilisation asset = Asset(c.type, bought, 60, 1000);
        EXPECT_EQ(asset.GetDepreciationStart(), c.start);
        CPDate start = 1, end = 2;
        asset.GetDepreciationSpan(c.fiscalYearEnd, start, end);
        EXPECT_EQ(start, c.spanStart) << int{c.type};
        EXPECT_EQ(end, c.spanEnd) << int{c.type};
    }

    const Immobilisation other = Asset(3, bought, 60, 1000);
    EXPECT_EQ(other.GetDepreciationStart(), 0u);
    CPDate start = 1, end = 2;
    other.GetDepreciationSpan(december31, start, end);
    EXPECT_EQ(start, 1u);
    EXPECT_EQ(end, 2u);
}

TEST_F(DepreciationTest, StraightLineOverThreeWholeYearsTakesAThirdEachYear) {
    const Immobilisation asset = Asset(kStraightLine, MakeCPDate(1, 1, 2020), 36, 3000);
    ExpectYears(asset, {{2020, {1000, 0, 2000}},
                        {2021, {1000, 1000, 1000}},
                        {2022, {1000, 2000, 0}},
                        {2023, {0, 0, 0}},
                        {2030, {0, 0, 0}}});
}

TEST_F(DepreciationTest, StraightLineBoughtMidYearTakesTheDaysOfTheFirstAndLastYears) {
    // 184 days of 2023, then 181 days of 2026 up to 30 June.
    const Immobilisation asset = Asset(kStraightLine, MakeCPDate(1, 7, 2023), 36, 3600);
    ExpectYears(asset, {{2023, {604.93, 0, 2995.07}},
                        {2024, {1200, 604.93, 1795.07}},
                        {2025, {1200, 1804.93, 595.07}},
                        {2026, {595.07, 3004.93, 0}},
                        {2027, {0, 0, 0}}});
}

TEST_F(DepreciationTest, StraightLineLastYearTakesWhatIsLeft) {
    // Fiscal years to 30 June: 182 days of the first one (with 29 February), a whole year, then
    // 184 days; by days over 365 the last year would come to 604.93 and the total to more than
    // the base.
    const Immobilisation asset = Asset(kStraightLine, MakeCPDate(1, 1, 2024), 24, 2400);
    ExpectYears(asset,
                {{2024, {598.36, 0, 1801.64}}, {2025, {1200, 598.36, 601.64}}, {2026, {601.64, 1798.36, 0}}},
                MakeCPDate(30, 6, 2000));
}

TEST_F(DepreciationTest, StraightLineWithinTheYearStopsAtThePeriodEnd) {
    const Immobilisation asset = Asset(kStraightLine, MakeCPDate(1, 1, 2020), 36, 3000);
    // 1 January to 30 June 2021: 181 days.
    ExpectFigures(asset, MakeCPDate(30, 6, 2021), {495.89, 1000, 1504.11});
}

TEST_F(DepreciationTest, StraightLineDisposalEndsTheDepreciationTheDayBefore) {
    Immobilisation asset = Asset(kStraightLine, MakeCPDate(1, 1, 2020), 36, 3000);
    Dispose(asset, MakeCPDate(1, 7, 2021));
    // The disposal row and the year's row agree: use ends on 30 June.
    for (CPDate periodEnd : {MakeCPDate(1, 7, 2021), MakeCPDate(31, 12, 2021)})
        ExpectFigures(asset, periodEnd, {495.89, 1000, 1504.11});
    ExpectYears(asset, {{2020, {1000, 0, 2000}}, {2022, {0, 0, 0}}});
}

TEST_F(DepreciationTest, StraightLineIn360DayYears) {
    // 1 July to 31 December: five whole months, then December's 31 days counted as 31.
    Immobilisation asset = Asset(kStraightLine, MakeCPDate(1, 7, 2023), 36, 3600);
    asset.calcul360 = 1;
    ExpectYears(asset, {{2023, {603.33, 0, 2996.67}},
                        {2024, {1200, 603.33, 1796.67}},
                        {2025, {1200, 1803.33, 596.67}},
                        {2026, {596.67, 3003.33, 0}}});

    // From 2 July the stretch left in December is 30 days, counted as 31 all the same.
    asset.dateAchat = MakeCPDate(2, 7, 2023);
    ExpectYears(asset, {{2023, {603.33, 0, 2996.67}}});

    // 15 March to 31 December: nine months to 15 December, then 17 days.
    asset.dateAchat = MakeCPDate(15, 3, 2023);
    ExpectYears(asset, {{2023, {956.67, 0, 2643.33}}});

    // A later year cut short takes the complement of the first year's share: 73 / 360.
    ExpectFigures(asset, MakeCPDate(30, 4, 2024), {243.33, 956.67, 2400});
}

TEST_F(DepreciationTest, DecliningFirstYearTakesTheMonthsFromThePurchaseMonth) {
    // Bought 15 March: depreciated from 1 March, ten months of the first year, at 35 %; from the
    // fourth year the straight-line share of the two years left is larger.
    const Immobilisation asset = Asset(kDeclining, MakeCPDate(15, 3, 2005), 60, 12000);
    ExpectYears(asset, {{2005, {3500, 0, 8500}},
                        {2006, {2975, 3500, 5525}},
                        {2007, {1933.75, 6475, 3591.25}},
                        {2008, {1795.63, 8408.75, 1795.62}},
                        {2009, {1795.62, 10204.38, 0}},
                        {2010, {0, 0, 0}}});
}

TEST_F(DepreciationTest, DecliningSwitchesToEqualShareOfTheYearsLeft) {
    // Ten years at 22.5 %: from the seventh year a quarter of the value left beats the declining
    // annuity, and the four last years take equal shares down to 0.
    const Immobilisation asset = Asset(kDeclining, MakeCPDate(1, 1, 2010), 120, 100000);
    double total = 0;
    double annuities[11] = {};
    for (int k = 1; k <= 10; ++k) {
        const std::optional<Figures> f = Year(asset, MakeCPDate(31, 12, static_cast<std::uint16_t>(2009 + k)));
        ASSERT_TRUE(f.has_value());
        annuities[k] = f->annuity;
        total += f->annuity;
        EXPECT_NEAR(f->earlier + f->annuity + f->remaining, 100000, 1e-6) << k;
    }
    EXPECT_DOUBLE_EQ(annuities[1], 22500);
    EXPECT_DOUBLE_EQ(annuities[2], 17437.5);
    EXPECT_GT(annuities[6], annuities[7]);
    for (int k = 8; k <= 10; ++k)
        EXPECT_NEAR(annuities[k], annuities[7], 0.011) << k;
    EXPECT_NEAR(total, 100000, 1e-6);
}

TEST_F(DepreciationTest, DecliningYearCutShortKeepsTheShareOfItsMonths) {
    const Immobilisation asset = Asset(kDeclining, MakeCPDate(15, 3, 2005), 60, 12000);
    // Today in June 2006: six months of the year's 2975.
    ExpectFigures(asset, MakeCPDate(15, 6, 2006), {1487.5, 3500, 7012.5});

    // Sold on 1 July 2007: used to 30 June, six months of 1933.75.
    Immobilisation sold = asset;
    Dispose(sold, MakeCPDate(1, 7, 2007));
    ExpectYears(sold, {{2007, {966.87, 6475, 4558.13}}, {2008, {0, 0, 0}}});
}

TEST_F(DepreciationTest, NoDurationDepreciatesEverythingInAnyPeriod) {
    for (std::uint8_t type : {kStraightLine, kDeclining}) {
        const Immobilisation asset = Asset(type, MakeCPDate(10, 3, 2024), 0, 1500);
        SCOPED_TRACE(int{type});
        ExpectYears(asset, {{2024, {1500, 0, 0}}, {2025, {1500, 0, 0}}, {2031, {1500, 0, 0}}});
    }
}

TEST_F(DepreciationTest, NothingToShowBeforeTheSpanOrForAnotherType) {
    const Immobilisation straight = Asset(kStraightLine, MakeCPDate(10, 3, 2024), 36, 1500);
    EXPECT_FALSE(Year(straight, MakeCPDate(9, 3, 2024)).has_value());
    EXPECT_FALSE(Year(straight, MakeCPDate(31, 12, 2023)).has_value());
    const Immobilisation declining = Asset(kDeclining, MakeCPDate(10, 3, 2024), 36, 1500);
    EXPECT_FALSE(Year(declining, MakeCPDate(31, 12, 2023)).has_value());

    for (std::uint8_t type : {0, 3}) {
        EXPECT_FALSE(Year(Asset(type, MakeCPDate(10, 3, 2024), 36, 1500), MakeCPDate(31, 12, 2024)).has_value());
        EXPECT_FALSE(Year(Asset(type, MakeCPDate(10, 3, 2024), 0, 1500), MakeCPDate(31, 12, 2024)).has_value());
    }

    Figures untouched{5, 6, 7};
    EXPECT_FALSE(straight.ComputeYear(MakeCPDate(1, 1, 2024), MakeCPDate(31, 12, 2000), untouched.annuity,
                                      untouched.earlier, untouched.remaining));
    EXPECT_DOUBLE_EQ(untouched.annuity, 5);
    EXPECT_DOUBLE_EQ(untouched.earlier, 6);
    EXPECT_DOUBLE_EQ(untouched.remaining, 7);
}

TEST_F(DepreciationTest, OnTheFirstDayOfTheSpanNothingIsDepreciatedYet) {
    const Immobilisation asset = Asset(kStraightLine, MakeCPDate(10, 3, 2024), 36, 1500);
    // Asked in the evening of that day: compared by day.
    ExpectFigures(asset, MakeCPDate(10, 3, 2024) + 7 * 3600, {0, 0, 1500});
}

TEST_F(DepreciationTest, AHalfProfessionalShareHalvesEveryFigure) {
    Immobilisation whole = Asset(kStraightLine, MakeCPDate(1, 7, 2023), 36, 3600);
    Immobilisation half = whole;
    half.pourcentagePro = 50;
    Immobilisation decliningWhole = Asset(kDeclining, MakeCPDate(15, 3, 2005), 60, 12000);
    Immobilisation decliningHalf = decliningWhole;
    decliningHalf.pourcentagePro = 50;
    struct Pair {
        const Immobilisation& whole;
        const Immobilisation& half;
        std::uint16_t firstYear;
    };
    for (const Pair& p : {Pair{whole, half, 2023}, Pair{decliningWhole, decliningHalf, 2005}}) {
        for (std::uint16_t year = p.firstYear; year < p.firstYear + 5; ++year) {
            const std::optional<Figures> w = Year(p.whole, MakeCPDate(31, 12, year));
            const std::optional<Figures> h = Year(p.half, MakeCPDate(31, 12, year));
            ASSERT_TRUE(w && h) << year;
            EXPECT_NEAR(h->annuity, w->annuity / 2, 0.0051) << year;
            EXPECT_NEAR(h->earlier, w->earlier / 2, 0.0051) << year;
            EXPECT_NEAR(h->remaining, w->remaining / 2, 0.0051) << year;
        }
    }
}

TEST_F(DepreciationTest, AmountsTakeTheCurrentGroupsDecimals) {
    const Immobilisation asset = Asset(kStraightLine, MakeCPDate(1, 1, 2020), 36, 1000);
    mGroup.decimales = 0;
    ExpectYears(asset, {{2020, {333, 0, 667}}, {2021, {333, 333, 334}}, {2022, {334, 666, 0}}});
    mGroup.decimales = 3;
    ExpectYears(asset, {{2020, {333.333, 0, 666.667}}});

    // With no group open, the display settings' default of two decimals.
    testing_model::CurrentGroupScope noGroup(nullptr);
    ExpectYears(asset, {{2020, {333.33, 0, 666.67}}});
}

}  // namespace
}  // namespace depreciation_test
