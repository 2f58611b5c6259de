// The amortisation table of a 30-year loan (360 rows): every row worked out from month 1 and put
// into its texts, as drawing the whole table does, beside one pass over the whole schedule.

#include "app/account/editing/QLRPlacementEmpruntDialog.h"
#include "benchmarks/BenchFloor.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// Times two ways of filling the same six text buffers for each month of one fixed loan. Both
// benchmarks take their terms from the same helper, so they differ only in how the rows are
// computed. The first stores its time under a name that the second uses to report its ratio.
constexpr std::int32_t kLoanMonths = 360;
constexpr double kLoanAmount = 200000.0;
constexpr double kMonthlyRate = 0.003;

struct Loan {
    double payment;
    double interest;
};

// The level payment is P·r·g/(g−1) with g = (1+r)^n: here g is about 2.94, the payment about
// 909.29 and the total interest about 127,345. A zero rate would make g 1 and divide zero by zero.
Loan ThirtyYearLoan() {
    const double growth = std::pow(1.0 + kMonthlyRate, kLoanMonths);
    const double payment = kLoanAmount * kMonthlyRate * growth / (growth - 1.0);
    return {payment, payment * kLoanMonths - kLoanAmount};
}

void BM_AmortissementScheduleInOnePass(benchmark::State& state) {
    const Loan loan = ThirtyYearLoan();
    Str255 texts[6];
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        const auto schedule =
            ComputeAmortissementSchedule(kLoanAmount, kMonthlyRate, loan.payment, loan.interest, kLoanMonths);
        for (std::size_t i = 0; i < schedule.size(); ++i) {
            // Months count from 1, so index 0 is month 1.
            GetAmortissementRowTexts(schedule[i], static_cast<std::int32_t>(i + 1), QLRNumberFormat{}, texts);
            benchmark::DoNotOptimize(texts);
        }
        clock.Stop();
    }
    bench::RecordFloor("amortisation schedule", state, clock);
}
// Registered ahead of the row-by-row benchmark, since Google Benchmark runs in registration order
// by default and the floor has to be recorded before its ratio is reported.
BENCHMARK(BM_AmortissementScheduleInOnePass);

void BM_AmortissementEveryRowFromMonthOne(benchmark::State& state) {
    const Loan loan = ThirtyYearLoan();
    Str255 texts[6];
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        for (std::int32_t month = 1; month <= kLoanMonths; ++month) {
            // Each call gets only the loan's terms and the month; nothing is carried over from the
            // previous row.
            GetAmortissementRowTexts(
                ComputeAmortissementRow(kLoanAmount, kMonthlyRate, loan.payment, loan.interest, month), month,
                QLRNumberFormat{}, texts);
            benchmark::DoNotOptimize(texts);
        }
        clock.Stop();
    }
    // The name must match the one given to RecordFloor above.
    bench::ReportRatio("amortisation schedule", state, clock);
    bench::ReportDisplayAim(state);
}
BENCHMARK(BM_AmortissementEveryRowFromMonthOne);


}  // namespace
