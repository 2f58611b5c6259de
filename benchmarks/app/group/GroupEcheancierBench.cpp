// The group's schedule made again over ten open accounts of 10,000 operations each, with planned
// operations spread over the twelve months and the larger expenses passing the alert threshold,
// beside merely reading the ten account files' bytes from disk.

#include "app/group/analyses/QLRUserEcheancier.h"
#include "benchmarks/BenchFloor.h"
#include "benchmarks/BenchGroup.h"
#include "framework/foundation/text/DateText.h"
#include "tests/app/group/analyses/EcheancierTesting.h"

#include <benchmark/benchmark.h>

namespace {

// Times a full rebuild of the schedule against a plain read of the accounts' files. Both
// benchmarks share one static group, prepared by whichever calls Group() first, so its making
// falls outside the timed stretches. The floor is recorded under this name and looked up by the
// same name for the ratio, which is why the reading is registered ahead of the rebuild.
constexpr const char* kEcheancierFloor = "account files read";
constexpr int kPlannedPerMonth = 10;

bench::TenComptesGroup& Group() {
    static bench::TenComptesGroup group("qlr-bench-group-echeancier-");
    static bool prepared = false;
    if (!prepared) {
        prepared = true;
        // Of the expenses of 1 to 97, those beyond 90 give alerts.
        const QLRCompteEcheancierPrefs prefs = testing_echeancier::OperationAlerts(false, 90.0);
        for (std::size_t n = 0; n < group.comptes.size(); ++n) {
            QLRCompte& compte = *group.comptes[n];
            compte.SetEcheancierPrefs(prefs);
            // Positions in the group start at 1 while the vector starts at 0, so comptes[0] is
            // position 1.
            group.group->SetCompteInModule(static_cast<std::int32_t>(n + 1), QLRUserEcheancier::kModuleNumber, true);
            for (std::uint16_t month = 1; month <= 12; ++month)
                for (int k = 1; k <= kPlannedPerMonth; ++k) {
                    Operation operation;
                    // Days run 2, 4 ... 20, which exist in every month, February included.
                    operation.date = MakeCPDate(static_cast<std::uint32_t>(k * 2), month, 2024);
                    // From -101 to -110, so every planned expense also lies beyond the threshold
                    // of 90.
                    operation.montant = -100.0 - k;
                    operation.status = 0;
                    operation.mois = month;
                    std::uint32_t position = 0;
                    compte.AddOperation(operation, position, false);
                }
        }
    }
    return group;
}

void BM_ReadingTheTenAccountFiles(benchmark::State& state) {
    const bench::TenComptesGroup& group = Group();
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        benchmark::DoNotOptimize(group.ReadFiles());
        clock.Stop();
    }
    bench::RecordFloor(kEcheancierFloor, state, clock);
}
BENCHMARK(BM_ReadingTheTenAccountFiles)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ScheduleRebuild(benchmark::State& state) {
    // Made once outside the clock: each iteration rebuilds the same module, and the count below is
    // that of the last rebuild.
    QLRUserEcheancier module(*Group().group, false);
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        module.BeginRebuild();
        module.Rebuild();
        clock.Stop();
    }
    state.counters["items"] = module.GetItems().GetCount();
    bench::ReportRatio(kEcheancierFloor, state, clock);
    bench::ReportDisplayAim(state);
}
BENCHMARK(BM_ScheduleRebuild)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
