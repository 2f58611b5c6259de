// A cross follow-up of the group opened over ten accounts holding 100,000 operations in all, half
// of them kept in dollars: its three totalizers computed and its table filled, then its period
// moved on by one step, each beside merely reading the ten account files' bytes from disk.

#include "app/group/analyses/cross/QLRUserSuiviCroiseVariants.h"
#include "benchmarks/BenchFloor.h"
#include "benchmarks/BenchGroup.h"

#include <benchmark/benchmark.h>

namespace {

constexpr const char* kCrossFloor = "account files read";

bench::TenComptesGroup& CrossGroup() {
    static bench::TenComptesGroup group("qlr-bench-group-cross-");
    return group;
}

void BM_ReadingTheAccountFiles(benchmark::State& state) {
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        benchmark::DoNotOptimize(CrossGroup().ReadFiles());
        clock.Stop();
    }
    bench::RecordFloor(kCrossFloor, state, clock);
}
BENCHMARK(BM_ReadingTheAccountFiles)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_OpeningACrossFollowUp(benchmark::State& state) {
    QLRUserPreferences& group = *CrossGroup().group;
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        QLRUserCategoriesAffectationsSuiviCroise suivi(group, false);
        benchmark::DoNotOptimize(&suivi);
        clock.Stop();
    }
    bench::ReportRatio(kCrossFloor, state, clock);
    bench::ReportDisplayAim(state);
}
BENCHMARK(BM_OpeningACrossFollowUp)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_MovingACrossFollowUpsPeriod(benchmark::State& state) {
    QLRUserPreferences& group = *CrossGroup().group;
    QLRUserCategoriesAffectationsSuiviCroise suivi(group, false);
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        suivi.ProcessCommand(qlr_period_command::kNext);
        clock.Stop();
    }
    bench::ReportRatio(kCrossFloor, state, clock);
    bench::ReportActionAim(state);
}
BENCHMARK(BM_MovingACrossFollowUpsPeriod)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
