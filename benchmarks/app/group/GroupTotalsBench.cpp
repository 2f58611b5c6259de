// The group's analyses over ten accounts holding 100,000 operations in all, half of them kept in
// dollars and so converted line by line: the group totals' whole computation of the categories by
// month, and a group totalizer's (the allocations by month), each beside merely reading the ten
// account files' bytes from disk.

#include "benchmarks/BenchFloor.h"
#include "benchmarks/BenchGroup.h"
#include "documents/group/QLRUserTotaux.h"
#include "app/group/analyses/QLRUserAffectations.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr const char* kFilesFloor = "account files read";

bench::TenComptesGroup& Group() {
    static bench::TenComptesGroup group("qlr-bench-group-totals-");
    return group;
}

void BM_ReadingTheTenAccountFiles(benchmark::State& state) {
    bench::TenComptesGroup& group = Group();
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        const std::size_t bytes = group.ReadFiles();
        clock.Stop();
        benchmark::DoNotOptimize(bytes);
    }
    bench::RecordFloor(kFilesFloor, state, clock);
}
BENCHMARK(BM_ReadingTheTenAccountFiles)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_GroupTotalsCategories(benchmark::State& state) {
    QLRUserTotaux& totals = *Group().group->GetUserTotaux();
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        totals.ComputeCategoryTotals();
        clock.Stop();
    }
    state.counters["cells"] = totals.GetCategoryTotals().GetCount();
    bench::ReportRatio(kFilesFloor, state, clock, 10);
}
BENCHMARK(BM_GroupTotalsCategories)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_GroupTotalizerByMonth(benchmark::State& state) {
    QLRUserAffectationsTotaux totalizer(*Group().group);
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        totalizer.Recompute();
        clock.Stop();
    }
    state.counters["cells"] = totalizer.GetCells().GetCount();
    bench::ReportRatio(kFilesFloor, state, clock, 10);
}
BENCHMARK(BM_GroupTotalizerByMonth)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
