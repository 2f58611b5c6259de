// The detail of a group's sums over ten accounts holding 100,000 operations in all, half of them
// kept in a second currency and so converted line by line: its fill, beside merely walking the same
// operations of the ten open accounts. Run it with QT_QPA_PLATFORM=offscreen where there is no
// screen.

#include "app/account/detail/QLRDetail.h"
#include "app/account/detail/QLRUserDetailFilters.h"
#include "benchmarks/BenchFloor.h"
#include "benchmarks/BenchGroup.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr const char* kGroupWalkFloor = "group walk";

bench::TenComptesGroup& Group() {
    static bench::TenComptesGroup group("qlr-bench-group-detail-");
    return group;
}

void BM_WalkOfTheGroupsOperations(benchmark::State& state) {
    bench::TenComptesGroup& group = Group();
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        std::uint32_t count = 0;
        Operation operation;
        std::uint32_t position = 0;
        for (QLRCompte* compte : group.comptes)
            for (bool found = compte->FirstOperation(operation, position); found;
                 found = compte->NextOperation(operation, position))
                ++count;
        clock.Stop();
        benchmark::DoNotOptimize(count);
    }
    bench::RecordFloor(kGroupWalkFloor, state, clock);
}
BENCHMARK(BM_WalkOfTheGroupsOperations)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_GroupDetailFill(benchmark::State& state) {
    bench::TenComptesGroup& group = Group();
    auto* filter = new QLRUserSumDetailFilter(*group.group, false, 7, 2);
    auto detail = std::make_unique<QLRDetail>(nullptr, nullptr, filter, 0, 0, 1, nullptr, nullptr, true);
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        detail->ClearItems();
        detail->Refresh();
        clock.Stop();
    }
    state.counters["lines"] = detail->CountItems();
    bench::ReportRatio(kGroupWalkFloor, state, clock, 5);
}
BENCHMARK(BM_GroupDetailFill)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
