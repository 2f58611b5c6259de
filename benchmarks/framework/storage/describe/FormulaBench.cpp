// 100,000 evaluations of the formulas users type in amounts and dates: a recalculated budget or a
// run of generated operations evaluates that many.

#include "benchmarks/BenchFloor.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/storage/describe/CPFormula.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

// Evaluates short lists of formulas over and over through EvaluateFormula, once with the standard
// functions and once with the date functions. Each benchmark builds its strings and its provider
// before the timed loop, then hands them to EvaluateAll, which holds the loop and the reporting.
constexpr int kEvaluations = 100000;

CPPString Formula(const char* text) {
    return CPPString::FromCString(text);
}

// Takes the formulas in turn, so 5 of them are evaluated 20,000 times each per iteration, and 4 of
// them 25,000 times. count must be above zero, being a divisor, and no larger than the array.
void EvaluateAll(benchmark::State& state, CPFunctionsProvider& functions, const CPPString* formulas, int count) {
    for (auto _ : state) {
        double sum = 0;
        for (int i = 0; i < kEvaluations; ++i) {
            double value = 0;
            std::int16_t code, position, length;
            // The error outputs are not looked at: a formula that failed would still be timed.
            EvaluateFormula(formulas[i % count], &functions, value, code, position, length);
            sum += value;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kEvaluations);
    // The budget recalculated is shown again within a display's time.
    bench::ReportDisplayAim(state);
}

void BM_AmountFormulas(benchmark::State& state) {
    CPStandardFunctions functions;
    const CPPString formulas[] = {
        Formula("1250,50"),
        Formula("1 250,50*12/100"),
        Formula("(1500-120,35)*2+MAX(10;20;30)"),
        Formula("TVA(1200;20)+HT(1200;5,5)"),
        Formula("ENT(ABS(-2^10/3))"),
    };
    EvaluateAll(state, functions, formulas, 5);
}
BENCHMARK(BM_AmountFormulas)->Unit(benchmark::kMillisecond);

void BM_DateFormulas(benchmark::State& state) {
    CPStdDateFxDateFunctions functions;
    const CPPString formulas[] = {
        Formula("Date()+30"),
        Formula("FinM(2;2024)"),
        Formula("DebM(0)-1"),
        Formula("Jour(FinA())"),
    };
    EvaluateAll(state, functions, formulas, 4);
}
BENCHMARK(BM_DateFormulas)->Unit(benchmark::kMillisecond);

}  // namespace
