// The yearly synthesis: which operations count and where, the months covered by payments, the
// quarter due, and the estimates of the contributions, against figures worked out by hand.

#include "tests/app/business/artist/ArtistTesting.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

using namespace testing_artist;

// The monthly figures are thirds of whole amounts, which a double cannot hold exactly.
constexpr double kTiny = 1e-9;

// cotisCS, cotisCSG, cotisCRDS, cotisFormation, cotisVieillesse of a month.
std::array<double, 5> Contributions(const SyntheseMois& m) {
    // The expected arrays follow this order, so index 4 is the old-age insurance.
    return {m.cotisCS, m.cotisCSG, m.cotisCRDS, m.cotisFormation, m.cotisVieillesse};
}

// The position is added to the message because one call checks five figures.
void ExpectFigures(const std::array<double, 5>& actual, const std::array<double, 5>& expected,
                   const std::string& where) {
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_NEAR(actual[i], expected[i], kTiny) << where << ", figure " << i;
}

// From 18,000 of BNC: B = V = 20,700, h = 10,350; from 20,000: B = V = 23,000.
const std::array<double, 5> kFirstHalf = {44.0 / 3, 382.0 / 3, 26.0 / 3, 6.0, 344.0 / 3};
// Each figure is a quarter's amount rounded to a whole number, then divided by three. For old age,
// 23,000 x 0.5 x 6.65 % x 0.5 = 382.375 gives 382, hence 382 / 3 a month.
const std::array<double, 5> kSecondHalf = {49.0 / 3, 424.0 / 3, 28.0 / 3, 20.0 / 3, 382.0 / 3};

class SyntheseTest : public ArtistTest {};

// Calls the estimate directly, without any operation, so the bases, the ceiling and the social
// body can be varied one at a time.
TEST(SyntheseEstimate, HalfYearFiguresWorkedOutByHand) {
    QLRUserAuteurBaremePrefs baremes;
    struct Row {
        const char* what;
        double base, vieillesse, plafond;
        std::uint32_t organisme;
        std::array<double, 5> expected;
    };
    // With a ceiling of 10,000 the limit is 40,000, which still belongs to the single formula. At
    // 41,000 the first 40,000 keep their 737 of CSG and 49 of CRDS, and the 1,000 above add 19 and
    // 1. Social body 2 takes one part, 769 and 52. The old-age figure stays at 166 because its own
    // base does not move.
    const Row rows[] = {
        {"18,000 of BNC", 20700, 20700, 36372, 1, kFirstHalf},
        {"20,000 of BNC", 23000, 23000, 36372, 1, kSecondHalf},
        {"four ceilings exactly: the half-year formula", 40000, 10000, 10000, 1,
         {85.0 / 3, 737.0 / 3, 49.0 / 3, 35.0 / 3, 166.0 / 3}},
        {"beyond four ceilings: the CSG and CRDS in two parts", 41000, 10000, 10000, 1,
         {87.0 / 3, 737.0 / 3 + 19.0 / 3, 49.0 / 3 + 1.0 / 3, 36.0 / 3, 166.0 / 3}},
        {"Maison des Artistes: never in two parts", 41000, 10000, 10000, 2,
         {87.0 / 3, 769.0 / 3, 52.0 / 3, 36.0 / 3, 166.0 / 3}},
        {"no social body", 41000, 10000, 10000, 3, {0, 0, 0, 0, 0}},
    };
    for (const Row& row : rows)
        ExpectFigures(EstimateSyntheseMonth(row.base, row.vieillesse, row.plafond, baremes, row.organisme),
                      row.expected, row.what);
}

TEST_F(SyntheseTest, WithoutOperationsEveryMonthHoldsTheEstimatesAndTheCurrentQuarterIsDue) {
    const SyntheseData data = Compute();
    EXPECT_EQ(data.annee, 2024);
    for (std::size_t m = 0; m < 12; ++m) {
        // The estimates of 2024 change base in July, while 2023 keeps one base all year.
        ExpectFigures(Contributions(data.moisN[m]), m < 6 ? kFirstHalf : kSecondHalf, "2024 month " + std::to_string(m + 1));
        ExpectFigures(Contributions(data.moisN_1[m]), kFirstHalf, "2023 month " + std::to_string(m + 1));
    }
    // Six months of each half: for the first figure, 6 x 44 / 3 + 6 x 49 / 3 = 88 + 98 = 186.
    ExpectFigures(Contributions(data.totalN), {186, 1612, 108, 76, 1452}, "total 2024");
    // Zero means that no payment covers any month.
    EXPECT_EQ(data.moisPaye, 0);
    // The quarter due is named by its last month, and its date is the 15th of the month after:
    // June gives 15 July.
    EXPECT_EQ(data.moisEcheance, 6);
    EXPECT_EQ(data.anneeEcheance, 2024);
    EXPECT_EQ(data.dateEcheance, Day(15, 7));
    // Three equal months bring back the whole quarterly amounts, such as 3 x 44 / 3 = 44.
    ExpectFigures(data.cotisEcheance, {44, 382, 26, 18, 344}, "quarter due");
    for (std::size_t m = 0; m < 12; ++m)
        EXPECT_EQ(data.moisN[m].isEcheance, m >= 3 && m <= 5 ? 1 : 0) << m;
    EXPECT_FALSE(avecEngage);
}

TEST_F(SyntheseTest, ARoyaltyAndAPaymentToTheSocialBodyMoveTheQuarterDueAndCoverTheYearBefore) {
    AddOp(1000.0, ecr, Day(10, 3), Day(12, 3));
    // Paid in February for December of the year before.
    AddOp(-50.0, cs, Day(10, 2), Day(11, 2), agessa, 12);
    const SyntheseData data = Compute();
    // Months are indexed from zero, so index 2 is March, the month of the money date.
    EXPECT_EQ(data.moisN[2].droits[0], 1000.0);
    EXPECT_EQ(data.moisN[2].hasRevenus, 1);
    EXPECT_EQ(data.moisN[2].brutSansPrecompte, 1000.0);
    EXPECT_EQ(data.moisN[2].hasSansPrecompte, 1);
    // Uncovered income in the first quarter takes precedence over the current quarter, so the due
    // month goes back from June to March.
    EXPECT_EQ(data.moisEcheance, 3);
    EXPECT_EQ(data.dateEcheance, Day(15, 4));
    EXPECT_EQ(data.droitsEcheance[0], 1000.0);
    EXPECT_EQ(data.moisPaye, 12);
    EXPECT_EQ(data.anneePaye, 2023);
    // The payment of -50 is stored as a positive contribution, in the month it was paid for and
    // not in February.
    EXPECT_EQ(data.moisN_1[11].cotisCS, 50.0);
    for (std::size_t m = 0; m < 12; ++m) {
        // A payment covers its month and all the earlier ones: December 2023 covers that whole
        // year and nothing of 2024.
        EXPECT_EQ(data.moisN_1[m].isPaye, 1) << m;
        EXPECT_EQ(data.moisN[m].isPaye, 0) << m;
        ExpectFigures(Contributions(data.moisN[m]), m < 6 ? kFirstHalf : kSecondHalf, "2024 keeps its estimates");
        // December is left out of this check because it holds the real payment.
        if (m < 11)
            ExpectFigures(Contributions(data.moisN_1[m]), {0, 0, 0, 0, 0}, "a covered month gets no estimate");
    }
    EXPECT_EQ(data.totalN_1.cotisCS, 50.0);
}

TEST_F(SyntheseTest, EachYearsExemptionAndTheSocialBodyDecideTheEstimates) {
    // Without the exemption only the old-age insurance is still estimated; the other four figures
    // fall to zero.
    SetActivite([](QLRUserAuteurActivitePrefs& p) { p.dispensePrecompte_N = 0; });
    SyntheseData data = Compute();
    ExpectFigures(Contributions(data.moisN[0]), {0, 0, 0, 0, kFirstHalf[4]}, "2024 without exemption");
    ExpectFigures(Contributions(data.moisN_1[0]), kFirstHalf, "2023 keeps its own flag");
    // Social body 3 removes the old-age estimate as well, and in both years.
    SetActivite([](QLRUserAuteurActivitePrefs& p) { p.organisme = 3; });
    data = Compute();
    for (std::size_t m = 0; m < 12; ++m) {
        ExpectFigures(Contributions(data.moisN[m]), {0, 0, 0, 0, 0}, "no social body");
        ExpectFigures(Contributions(data.moisN_1[m]), {0, 0, 0, 0, 0}, "no social body");
    }
}

TEST_F(SyntheseTest, WhatCountsAndWhere) {
    // Within a hundredth of a cent: nothing.
    AddOp(0.00005, ecr, Day(5, 1), Day(5, 1));
    // Made only of split lines: royalty and other income through the lines.
    AddOp(300.0, 0, Day(8, 2), Day(9, 2), editeur, -1, {{200.0, ecr, 2}, {100.0, autre, 2}});
    // Withheld by the payer: a royalty with its withholding lines, the payer no social body.
    AddOp(900.0, pho, Day(4, 4), 0, editeur, -1, {{-60.0, cs, 4}, {-40.0, csg, 4}});
    // Old-age insurance paid to anyone covers its month; other expenses by the money date.
    AddOp(-30.0, vieillesse, Day(20, 4), Day(21, 4), editeur, 1);
    AddOp(-12.5, depense, Day(6, 5), Day(6, 5));
    // A planned operation never counts.
    AddOp(5000.0, ecr, Day(6, 5), 0, 0, -1, {}, 0);
    const SyntheseData data = Compute();
    // 0.00005 is under the threshold of 0.0001, so January is not even marked as having income.
    EXPECT_EQ(data.moisN[0].hasRevenus, 0);
    EXPECT_EQ(data.moisN[0].droits[0], 0.0);
    // The operation has no category of its own: its 300 are shared out by the lines, 200 as
    // royalty and 100 as other income.
    EXPECT_EQ(data.moisN[1].droits[0], 200.0);
    EXPECT_EQ(data.moisN[1].autresRevenus, 100.0);
    // The gross counts royalties only, so the 100 of other income stay out.
    EXPECT_EQ(data.moisN[1].brutSansPrecompte, 200.0);
    // The 900 received plus the 60 and 40 withheld.
    EXPECT_EQ(data.moisN[3].droits[4], 1000.0) << "the gross royalty: the lines carry the withholdings";
    EXPECT_EQ(data.moisN[3].precompteCS, 60.0);
    EXPECT_EQ(data.moisN[3].precompteCSG, 40.0);
    EXPECT_EQ(data.moisN[3].brutAvecPrecompte, 1000.0);
    EXPECT_EQ(data.moisN[3].hasAvecPrecompte, 1);
    EXPECT_EQ(data.moisN[4].autresDepenses, 12.5);
    // The planned 5000 would have shown up here.
    EXPECT_EQ(data.moisN[4].droits[0], 0.0);
    EXPECT_EQ(data.moisN[0].cotisVieillesse, 30.0) << "attributed to January";
    // The payment is for January, yet the cover runs to the end of its quarter, March. The
    // withholding lines of April extend nothing, as their payer is no social body.
    EXPECT_EQ(data.moisPaye, 3);
    EXPECT_EQ(data.anneePaye, 2024);
    // That royalty has no money date, so it is placed by its operation date and raises the flag.
    EXPECT_TRUE(avecEngage) << "the April royalty is committed";
    EXPECT_TRUE(data.HasAutresRevenus(true));
    EXPECT_FALSE(data.HasAutresRevenus(false));
    EXPECT_TRUE(data.HasAvecPrecompte(true));
    EXPECT_TRUE(data.HasSansPrecompte(true));
    // The argument is a number of months from January: 4 takes in April's 1000, 3 stops at March.
    // All activities are added together.
    EXPECT_EQ(data.SumDroitsN(4), 200.0 + 1000.0);
    EXPECT_EQ(data.SumDroitsN(3), 200.0);
}

TEST_F(SyntheseTest, AnAttributionMonthOutsideTheYearIsIgnoredButTheMoneyDateCounts) {
    // Attribution months run from 1 to 12. Neither 0 here nor 14 below names one, so the payment
    // covers nothing and the royalty falls back on March, its money date.
    AddOp(-50.0, cs, Day(10, 3), Day(10, 3), agessa, 0);
    AddOp(700.0, ecr, Day(11, 3), Day(11, 3), 0, 14);
    const SyntheseData data = Compute();
    EXPECT_EQ(data.moisPaye, 0) << "no month to cover";
    EXPECT_EQ(data.moisN[2].droits[0], 700.0);
    for (const SyntheseMois& month : data.moisN)
        EXPECT_NE(month.cotisCS, -50.0);
}

TEST_F(SyntheseTest, NovemberWithDecemberCoveredLeadsToTheFirstMonthOfNextYear) {
    // Paid in November, month 12 is December of the same year, unlike a payment made in February.
    AddOp(-80.0, cs, Day(5, 11), Day(6, 11), agessa, 12);
    const SyntheseData data = Compute(Day(20, 11));
    EXPECT_EQ(data.moisEcheance, 1);
    EXPECT_EQ(data.anneeEcheance, 2025);
    EXPECT_EQ(data.dateEcheance, Day(15, 2, 2025));
    // The synthesis holds months for this year and the year before only, so there is nothing to
    // add up for 2025.
    ExpectFigures(data.cotisEcheance, {0, 0, 0, 0, 0}, "a quarter of next year");
}

TEST_F(SyntheseTest, AQuarterOfLastYearWithIncomeIsDueInWinter) {
    AddOp(400.0, ecr, Day(12, 11, 2023), Day(14, 11, 2023));
    // On 10 February the date of 15 January has already passed, but the uncovered income of
    // November keeps that quarter due.
    const SyntheseData data = Compute(Day(10, 2));
    EXPECT_EQ(data.moisEcheance, 12);
    EXPECT_EQ(data.anneeEcheance, 2023);
    EXPECT_EQ(data.dateEcheance, Day(15, 1));
    EXPECT_EQ(data.droitsEcheance[0], 400.0);
    // Index 10 is November: the flag marks the months of the quarter, not just its last one.
    EXPECT_EQ(data.moisN_1[10].isEcheance, 1);
}

TEST_F(SyntheseTest, APensionLetsTheOldAgeBaseFallBelowTheMinimum) {
    // 1,000 of income gives a base of 1,000 x 1.15 = 1,150, which is raised to the minimum. The
    // month is then 138 / 3 = 46.
    SetActivite([](QLRUserAuteurActivitePrefs& p) { p.ecrivain_N_2 = 1000; });
    // V = 8,298, the minimum: R0(8298 x 0.5 x 6.65 % x 0.5) = 138.
    EXPECT_NEAR(Compute().moisN_1[0].cotisVieillesse, 46.0, kTiny);
    SetActivite([](QLRUserAuteurActivitePrefs& p) { p.pensionRetraite_N_2 = 1; });
    // V = 1,150: R0(19.11875) = 19.
    EXPECT_NEAR(Compute().moisN_1[0].cotisVieillesse, 19.0 / 3, kTiny);
}

TEST_F(SyntheseTest, AnActivityBegunLastYearGetsNoEstimateThatYear) {
    // The start date removes the estimates of 2023 alone; those of 2024 remain, and recorded
    // royalties still count in both the month and the total.
    SetActivite([](QLRUserAuteurActivitePrefs& p) { p.debutActivite = MakeCPDate(1, 1, 2023); });
    AddOp(250.0, ecr, Day(3, 5, 2023), Day(3, 5, 2023));
    const SyntheseData data = Compute();
    ExpectFigures(Contributions(data.moisN_1[0]), {0, 0, 0, 0, 0}, "2023");
    ExpectFigures(Contributions(data.moisN[0]), kFirstHalf, "2024");
    EXPECT_EQ(data.totalN_1.droits[0], 250.0) << "the year's totals all the same";
}

TEST_F(SyntheseTest, EveryMonthFlagEstimatesTheCoveredMonthsToo) {
    AddOp(-50.0, cs, Day(10, 2), Day(11, 2), agessa, 12);
    // The second argument asks for estimates in covered months too.
    const SyntheseData data = Compute(0, true);
    // The estimate takes the place of the 50 paid for December, which would otherwise stand in the
    // first figure.
    ExpectFigures(Contributions(data.moisN_1[11]), kFirstHalf, "December 2023, covered");
}

}  // namespace
