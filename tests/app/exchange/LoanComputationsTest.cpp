/*
 * Checks loan figures against amounts that can be worked out by hand, and checks the reverse
 * searches against the forward computation. Compute gathers ComputeLoan's outputs in one Loan, and
 * Cents rounds them where only the cent matters. One loan recurs: 10000 over 12 months at 5 %,
 * with an instalment of 856.07. Capital, rate, duration and summary must all lead back to it.
 * Rates are yearly fractions, so 0.05 is 5 %.
 */
#include "app/exchange/accounting/LoanComputations.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct Loan {
    bool ok = false;
    // The outputs start at -1, so an expected 0 proves that the computation wrote it.
    double instalment = -1, total = -1, interest = -1, insurance = -1;
};

Loan Compute(std::int32_t kind, std::uint32_t months, std::int32_t mode, double capital, double rate,
             double insurance = 0) {
    Loan loan;
    loan.ok = ComputeLoan(kind, months, mode, loan.instalment, loan.total, loan.interest, loan.insurance, capital, rate,
                          insurance);
    return loan;
}

double Cents(double value) {
    return std::round(value * 100) / 100;
}

TEST(LoanComputationsTest, ConstantInstalmentsAtFivePercent) {
    const Loan plain = Compute(1, 12, 0, 10000, 0.05);
    ASSERT_TRUE(plain.ok);
    EXPECT_EQ(Cents(plain.instalment), 856.07);
    EXPECT_EQ(Cents(plain.interest), 272.90);
    // The total comes from the unrounded instalment: 12 times 856.07 would give 10272.84.
    EXPECT_EQ(Cents(plain.total), 10272.90);
    EXPECT_EQ(plain.insurance, 0);
    struct Case {
        std::int32_t mode;
        double figure, instalment;
    };
    // The mode says how insurance is charged. Mode 1 takes a yearly rate on the capital: 10000 *
    // 0.0036 / 12 = 3 a month. Mode 2 adds its rate to the loan's, giving 5.36 %. Mode 3 is a
    // fixed sum per month. An unknown mode such as 9 charges nothing and still succeeds.
    for (const Case& c : {Case{1, 0.0036, 859.07}, Case{2, 0.0036, 857.73}, Case{3, 5, 861.07}, Case{9, 5, 856.07}}) {
        const Loan insured = Compute(1, 12, c.mode, 10000, 0.05, c.figure);
        ASSERT_TRUE(insured.ok) << c.mode;
        EXPECT_EQ(Cents(insured.instalment), c.instalment) << c.mode;
        EXPECT_NEAR(insured.interest + insured.insurance + 10000, insured.total, 1e-6) << c.mode;
    }
}

TEST(LoanComputationsTest, EdgesOfTheInputs) {
    const Loan zeroRate = Compute(1, 10, 0, 10000, 0);
    EXPECT_TRUE(zeroRate.ok);
    EXPECT_EQ(zeroRate.instalment, 1000);
    EXPECT_EQ(zeroRate.total, 10000);
    EXPECT_EQ(zeroRate.interest, 0);
    // With no months the whole capital falls due as a single instalment, with no division by zero.
    const Loan noMonths = Compute(1, 0, 0, 500, 0.05);
    EXPECT_TRUE(noMonths.ok);
    EXPECT_EQ(noMonths.instalment, 500);
    EXPECT_EQ(noMonths.total, 500);
    EXPECT_FALSE(Compute(1, 12, 0, 1000, 0.0001).ok) << "a rate of exactly 0.0001";
    EXPECT_FALSE(Compute(3, 12, 0, 1000, 0.05).ok) << "an unknown kind";
    // A negative capital is accepted and gives a total of 0, whereas an unknown kind is refused.
    const Loan none = Compute(1, 12, 0, -5, 0.05);
    EXPECT_TRUE(none.ok);
    EXPECT_EQ(none.total, 0);
}

TEST(LoanComputationsTest, InterestOnly) {
    // Each month pays 100000 * 0.06 / 12 = 500, and the capital is added once to the total: 12 *
    // 500 + 100000.
    const Loan loan = Compute(2, 12, 0, 100000, 0.06);
    ASSERT_TRUE(loan.ok);
    EXPECT_NEAR(loan.instalment, 500, 1e-9);
    EXPECT_NEAR(loan.total, 106000, 1e-6);
    EXPECT_NEAR(loan.interest, 6000, 1e-6);
    // At no rate the instalment is the insurance alone, and the total is 1000 + 12 * 5.
    const Loan zeroInsured = Compute(2, 12, 3, 1000, 0, 5);
    EXPECT_EQ(zeroInsured.instalment, 5);
    EXPECT_EQ(zeroInsured.total, 1060);
}

TEST(LoanComputationsTest, ZeroRateInsuranceAddedToTheRateIsTheLimitOfPositiveRates) {
    // The loan's own rate is 0 but the added 12 % still applies, 1 % a month, for an instalment of
    // about 106.62. A shortcut dividing the capital by the months would give 100 and lose the
    // insurance. All that exceeds the capital then counts as insurance.
    const Loan zero = Compute(1, 12, 2, 1200, 0, 0.12);
    const Loan almost = Compute(1, 12, 2, 1200, 0.000101, 0.12);
    ASSERT_TRUE(zero.ok);
    EXPECT_NEAR(zero.instalment, almost.instalment, 0.01);
    EXPECT_NEAR(zero.insurance, zero.total - 1200, 1e-9);
    EXPECT_EQ(Compute(1, 12, 2, 1200, 0, 0).instalment, 100) << "pf(0) is 1/n";
}

TEST(LoanComputationsTest, CapitalBackFromTheInstalment) {
    double capital = 0, total = 0, interest = 0, insurance = 0;
    ASSERT_TRUE(ComputeLoanCapital(1, 12, 0, capital, total, interest, insurance, 856.07, 0.05, 0));
    // The exact instalment is about 856.0748, so the rounded one gives back roughly 9999.94.
    EXPECT_EQ(std::round(capital), 10000) << "856.07 is the instalment to the cent";
    struct Case {
        std::int32_t kind, mode;
        double rate, figure;
    };
    for (const Case& c : {Case{1, 1, 0.05, 0.0036}, Case{1, 2, 0.05, 0.0036}, Case{1, 3, 0.05, 5}, Case{1, 1, 0, 0.0036},
                          Case{1, 2, 0, 0.0036}, Case{1, 3, 0, 5}, Case{2, 1, 0.05, 0.0036}, Case{2, 3, 0.05, 5},
                          Case{2, 1, 0, 0.0036}}) {
        // A round trip: the instalment found for 5000 is fed back and must return the same
        // capital.
        const Loan loan = Compute(c.kind, 24, c.mode, 5000, c.rate, c.figure);
        ASSERT_TRUE(loan.ok);
        ASSERT_TRUE(ComputeLoanCapital(c.kind, 24, c.mode, capital, total, interest, insurance, loan.instalment, c.rate,
                                       c.figure));
        EXPECT_NEAR(capital, 5000, 1e-6) << c.kind << " " << c.mode << " " << c.rate;
    }
    // With neither interest nor insurance the instalment is 0 whatever the capital, so 50 cannot
    // be reached. The table's zero-rate case of the same kind works because its insurance depends
    // on the capital.
    EXPECT_FALSE(ComputeLoanCapital(2, 12, 1, capital, total, interest, insurance, 50, 0, 0))
        << "no capital gives an interest-only instalment at no rate";
}

TEST(LoanComputationsTest, RateFromATargetTotal) {
    double rate = -1;
    ASSERT_TRUE(FindLoanRate(1, 12, rate, 10000, 10272.90));
    EXPECT_NEAR(rate, 0.05, 0.0001);
    EXPECT_FALSE(FindLoanRate(1, 12, rate, 10000, 9000)) << "below the total at no rate";
}

TEST(LoanComputationsTest, DurationForATargetInstalment) {
    std::uint32_t months = 0;
    double instalment = 0, total = 0, interest = 0, insurance = 0;
    // The 12-month instalment, about 856.0748, is slightly above the target, yet 12 is the answer
    // and not 13.
    ASSERT_TRUE(FindLoanDuration(1, 0, months, instalment, total, interest, insurance, 10000, 0.05, 856.07, 0));
    EXPECT_EQ(months, 12u);
    EXPECT_EQ(Cents(instalment), 856.07);
    months = 99;
    // Interest alone costs 500 a month whatever the duration, so 10 is out of reach. On failure
    // the caller's months stay untouched.
    EXPECT_FALSE(FindLoanDuration(2, 0, months, instalment, total, interest, insurance, 100000, 0.06, 10, 0));
    EXPECT_EQ(months, 99u);
}

TEST(LoanComputationsTest, SummaryKeepsBothInstalments) {
    LoanSummary summary;
    ASSERT_TRUE(ComputeLoanSummary(1, 12, 3, summary, 10000, 0.05, 5));
    EXPECT_EQ(Cents(summary.instalmentWithoutInsurance), 856.07);
    EXPECT_EQ(Cents(summary.instalmentWithInsurance), 861.07);
    EXPECT_NEAR(summary.monthlyInsuranceCost, 5, 1e-9);
    EXPECT_EQ(summary.insuranceTotal, 60);
    EXPECT_EQ(summary.months, 12u);
    EXPECT_FALSE(ComputeLoanSummary(7, 12, 0, summary, 10000, 0.05, 0));
}

TEST(LoanComputationsTest, ScheduleRunsIntoTheNextYear) {
    CPArray_T<LoanScheduleItem> schedule;
    ASSERT_TRUE(BuildLoanSchedule(11, 2024, 3, schedule, 3000, 0.06));
    ASSERT_EQ(schedule.GetCount(), 3u);
    LoanScheduleItem first, last;
    schedule.GetItem(1, first);
    schedule.GetItem(3, last);
    EXPECT_EQ(first.month, 11);
    EXPECT_EQ(first.year, 2024);
    // The first interest is on the full capital: 3000 * 0.06 / 12 = 15.
    EXPECT_NEAR(first.interest, 15, 1e-9);
    EXPECT_EQ(last.month, 1);
    EXPECT_EQ(last.year, 2025);
    EXPECT_NEAR(last.remaining, 0, 1e-6);
    // This sum counts repaid capital without interest, so it ends at the amount borrowed.
    EXPECT_NEAR(last.repaidSoFar, 3000, 1e-6);
    // No months is a success, and the three items left from the call above are removed.
    ASSERT_TRUE(BuildLoanSchedule(1, 2024, 0, schedule, 3000, 0.06));
    EXPECT_EQ(schedule.GetCount(), 0u);
}

TEST(LoanComputationsTest, FeesOnAnAmount) {
    double total = 0, percentage = -1, duty = -1, minimum = 0, scale = -1, fixed = 0, extra = -1;
    ComputeFees(1, 0, false, &total, &percentage, &duty, &minimum, &scale, &fixed, &extra, 0);
    EXPECT_EQ(scale, 0);
    EXPECT_EQ(minimum, 15);
    EXPECT_EQ(percentage, 0);
    EXPECT_EQ(total, 1165);
    // A null pointer is accepted for a figure the caller does not want.
    ComputeFees(2, 2, true, &total, nullptr, &duty, &minimum, &scale, &fixed, &extra, 100000);
    EXPECT_DOUBLE_EQ(duty, 715);
    EXPECT_DOUBLE_EQ(minimum, 100);
    // The four slices add up to the 100000. Their sum is 1610.115, which the two factors bring to
    // about 2445.76.
    EXPECT_DOUBLE_EQ(scale, (6500 * 0.04784 + 10500 * 0.019734 + 13000 * 0.013156 + 70000 * 0.013156) * 1.4 * 1.085);
    // This value is compared exactly, so regrouping the arithmetic could change its last digits
    // and fail the test.
    EXPECT_EQ(fixed, 1460.3665999999998);
    EXPECT_DOUBLE_EQ(extra, 2000);
    EXPECT_DOUBLE_EQ(total, 715 + 100 + scale + fixed + 2000);
}

}  // namespace
