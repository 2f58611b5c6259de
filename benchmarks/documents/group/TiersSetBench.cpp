// The cost of the group's third parties in memory at their largest (30,000 records, the most that
// 16-bit ids leave room for): sorting them by kind then name, against a plain sort of their names
// (its floor, "ratio"), and rebuilding the clients' kind set from them, against a plain read of
// every record (its floor).

#include "benchmarks/BenchFloor.h"
#include "documents/group/QLRUserSets.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/storage/store/CocoaResourceStorage.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Measures sorting and rebuilding over one TiersGroup, filled on the first call of Group() and
// shared by all four benchmarks. The work comes in two pairs, joined by the keys "tiers-sort" and
// "tiers-read": the plain version records its time as the floor and the set's version reports its
// ratio under the same key. The floor of a pair is registered first so that it also runs first.
constexpr int kTiers = 30000;

struct TiersGroup {
    TiersGroup() {
        for (int i = 0; i < kTiers; ++i) {
            UserTiers record;
            // Kinds 0 to 5 in turn, 5,000 records of each, so neighbouring records differ in kind
            // and the sort has to regroup them.
            record.type = static_cast<std::uint8_t>(i % 6);
            // 7919 shares no factor with 30,000, so the names are all different yet out of order:
            // i = 1 gives "Tiers 7919" and i = 4 gives 31676 % 30000, "Tiers 1676". The largest
            // product, about 237 million, still fits an int.
            CPPString name = CPPString::FromCString(("Tiers " + std::to_string((i * 7919) % kTiers)).c_str());
            tiers.Add(tiers.GetUniqueID(), name.GetPtr(), record);
        }
    }

    // The order of these members matters: tiers takes the addresses of the three before it, so
    // they must be built earlier and destroyed later. All four are ready when the constructor's
    // body starts adding records.
    CocoaResourceStorage storage{false};
    QLRUserResIndexesSet order{&storage};
    QLRExternIDResourceSet externIDs{&storage};
    QLRUserTiersSet tiers{nullptr, &storage, &order, &externIDs};
};

TiersGroup& Group() {
    static TiersGroup group;
    return group;
}

void BM_PlainSortOfTheNames(benchmark::State& state) {
    TiersGroup& group = Group();
    std::vector<std::string> names;
    // Positions in the set count from 1, so the last one is CountResources() itself.
    for (std::int32_t n = 1; n <= group.tiers.CountResources(); ++n) {
        Str255 name;
        group.tiers.GetNameAt(n, name);
        names.emplace_back(reinterpret_cast<const char*>(name + 1), name[0]);
    }
    bench::IterationClock clock;
    for (auto _ : state) {
        // std::sort works in place, so each iteration needs a fresh unsorted copy; it is made
        // before the clock starts.
        std::vector<std::string> sorted = names;
        clock.Start();
        std::sort(sorted.begin(), sorted.end());
        clock.Stop();
        benchmark::DoNotOptimize(sorted.data());
    }
    state.SetItemsProcessed(state.iterations() * kTiers);
    bench::RecordFloor("tiers-sort", state, clock);
}
BENCHMARK(BM_PlainSortOfTheNames)->Unit(benchmark::kMillisecond);

void BM_SortTiersByKindThenName(benchmark::State& state) {
    TiersGroup& group = Group();
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        group.tiers.SortIndex();
        clock.Stop();
    }
    state.SetItemsProcessed(state.iterations() * kTiers);
    bench::ReportRatio("tiers-sort", state, clock, 10);
}
BENCHMARK(BM_SortTiersByKindThenName)->Unit(benchmark::kMillisecond);


void BM_ReadEveryTiers(benchmark::State& state) {
    TiersGroup& group = Group();
    UserTiers record;
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        // Goes from position to id and from id to record, copying each one into the same buffer,
        // so no allocation for results weighs on the floor.
        for (std::int32_t n = 1; n <= group.tiers.CountResources(); ++n)
            group.tiers.Get(group.tiers.GetIDAt(n, true), &record, sizeof record);
        benchmark::DoNotOptimize(record.type);
        clock.Stop();
    }
    state.SetItemsProcessed(state.iterations() * kTiers);
    bench::RecordFloor("tiers-read", state, clock);
}
BENCHMARK(BM_ReadEveryTiers)->Unit(benchmark::kMillisecond);

void BM_RebuildTheClients(benchmark::State& state) {
    TiersGroup& group = Group();
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        // The set is built anew from the shared records in each iteration. Its destructor runs at
        // the end of the loop body, after clock.Stop(), and is not counted.
        QLRUserClientsSet clients(&group.tiers);
        benchmark::DoNotOptimize(clients.CountResources());
        clock.Stop();
    }
    state.SetItemsProcessed(state.iterations() * kTiers);
    bench::ReportRatio("tiers-read", state, clock);
    bench::ReportAim(state, 10);
}
BENCHMARK(BM_RebuildTheClients)->Unit(benchmark::kMillisecond);

}  // namespace
