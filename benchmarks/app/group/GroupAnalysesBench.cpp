// The group's balance and allocation analyses opened over ten accounts holding 100,000 operations
// in all, half of them kept in dollars: the balance with the group's category totals computed and
// its table filled, and the allocation analysis with its totalizer computed and its table filled,
// each beside merely reading the ten account files' bytes from disk.

#include "app/group/analyses/QLRUserAffectations.h"
#include "app/group/analyses/QLRUserBilan.h"
#include "benchmarks/BenchFloor.h"
#include "benchmarks/BenchGroup.h"
#include "documents/group/QLRUserTotaux.h"

#include <benchmark/benchmark.h>

namespace {

constexpr const char* kAnalysesFloor = "account files read";

bench::TenComptesGroup& AnalysesGroup() {
    static bench::TenComptesGroup group("qlr-bench-group-analyses-");
    return group;
}

void BM_ReadingTheAccountFiles(benchmark::State& state) {
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        benchmark::DoNotOptimize(AnalysesGroup().ReadFiles());
        clock.Stop();
    }
    bench::RecordFloor(kAnalysesFloor, state, clock);
}
BENCHMARK(BM_ReadingTheAccountFiles)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_OpeningTheGroupBalance(benchmark::State& state) {
    QLRUserPreferences& group = *AnalysesGroup().group;
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        group.GetUserTotaux()->ComputeCategoryTotals();
        QLRUserBilan bilan(group, 0, *group.GetCategoriesSet(), false);
        bilan.GetTable().RecomputeAndBroadcast();
        clock.Stop();
    }
    bench::ReportRatio(kAnalysesFloor, state, clock);
    bench::ReportDisplayAim(state);
}
BENCHMARK(BM_OpeningTheGroupBalance)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OpeningTheGroupAllocations(benchmark::State& state) {
    QLRUserPreferences& group = *AnalysesGroup().group;
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        QLRUserAffectations affectations(group, false);
        affectations.GetTable().RecomputeAndBroadcast();
        clock.Stop();
    }
    bench::ReportRatio(kAnalysesFloor, state, clock);
    bench::ReportDisplayAim(state);
}
BENCHMARK(BM_OpeningTheGroupAllocations)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
