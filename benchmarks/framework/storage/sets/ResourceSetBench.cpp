// The cost of a set of 3,000 named records over the in-memory storage: adding them, finding a free
// name when 99 numbered names are taken, rebuilding a sorted index, and keeping a sub-set current
// under 1,000 changes of its parent; and reading every record by id in sets of 2,000 and 16,000,
// whose time per record stays the same when a record is found without a walk. Filling and reading
// the whole set are held to a display's 300 ms; a free name, the index rebuilt and the sub-set
// kept current under the changes to an action's 100 ms.

#include "benchmarks/BenchFloor.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/storage/sets/CPResourceIndex.h"
#include "framework/storage/sets/CPSubResourceSet.h"
#include "framework/storage/store/CocoaResourceStorage.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

namespace {

constexpr OSType kType = FourCC("CATE");
constexpr int kRecords = 3000;
constexpr int kParentChanges = 1000;

struct Record {
    std::int16_t kind = 1;
    std::int16_t colour = 0;
    std::uint32_t amount = 0;
    unsigned char label[24] = {0};
};

CPPString Name(const std::string& text) {
    return CPPString::FromCString(text.c_str());
}

// Names in no particular order, so that the sorted index has work to do.
std::string RecordName(int i) {
    return "Poste " + std::to_string((i * 7919) % kRecords);
}

void Fill(CPResourceSet_T<Record>& set) {
    for (int i = 0; i < kRecords; ++i) {
        Record record;
        record.kind = static_cast<std::int16_t>(i % 3);
        CPPString name = Name(RecordName(i));
        set.Add(static_cast<std::int16_t>(128 + i), name, record);
    }
}

class KindOne : public CPSubResourceSet_T<Record> {
public:
    using CPSubResourceSet_T<Record>::CPSubResourceSet_T;
    bool Filter(ConstStringPtr, const Record& record) override { return record.kind == 1; }
};

void BM_AddNamedRecords(benchmark::State& state) {
    for (auto _ : state) {
        CocoaResourceStorage storage(false);
        CPResourceSet_T<Record> set(&storage, kType);
        Fill(set);
        benchmark::DoNotOptimize(set.CountResources());
    }
    bench::ReportDisplayAim(state);
}
BENCHMARK(BM_AddNamedRecords)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_MakeUniqueNameWith99Taken(benchmark::State& state) {
    CocoaResourceStorage storage(false);
    CPResourceSet_T<Record> set(&storage, kType);
    Fill(set);
    CPPString loyer = Name("Loyer");
    set.Add(5000, loyer, Record{});
    for (int n = 1; n <= 99; ++n) {
        CPPString numbered = Name("Loyer " + std::to_string(n));
        set.Add(static_cast<std::int16_t>(5000 + n), numbered, Record{});
    }
    for (auto _ : state) {
        CPPString name = Name("Loyer");
        set.MakeUniqueName(name);
        benchmark::DoNotOptimize(name.Length());
    }
    bench::ReportActionAim(state);
}
BENCHMARK(BM_MakeUniqueNameWith99Taken)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SortedIndexRebuild(benchmark::State& state) {
    CocoaResourceStorage storage(false);
    CPResourceSet_T<Record> set(&storage, kType);
    Fill(set);
    CPSortedResourceIndex index(&set);
    for (auto _ : state) {
        index.Rebuild();
        benchmark::DoNotOptimize(index.Count());
    }
    bench::ReportActionAim(state);
}
BENCHMARK(BM_SortedIndexRebuild)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SubSetUnderParentChanges(benchmark::State& state) {
    CocoaResourceStorage storage(false);
    CPResourceSet_T<Record> parent(&storage, kType);
    Fill(parent);
    KindOne sub(&parent);
    for (auto _ : state) {
        benchmark::DoNotOptimize(sub.CountResources());
        // Writes that bring records into the filter and take them out again.
        for (int change = 0; change < kParentChanges; ++change) {
            const auto id = static_cast<std::int16_t>(128 + (change * 37) % kRecords);
            Record record;
            parent.Get(id, record);
            record.kind = record.kind == 1 ? 0 : 1;
            parent.Set(id, record);
        }
        benchmark::DoNotOptimize(sub.CountResources());
    }
    bench::ReportActionAim(state);
}
BENCHMARK(BM_SubSetUnderParentChanges)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_ReadEveryRecordByID(benchmark::State& state) {
    const auto records = static_cast<int>(state.range(0));
    CocoaResourceStorage storage(false);
    CPResourceSet_T<Record> set(&storage, kType);
    for (int i = 0; i < records; ++i) {
        Record record;
        record.amount = static_cast<std::uint32_t>(i);
        CPPString name = Name("Poste " + std::to_string(i));
        set.Add(static_cast<std::int16_t>(1 + i), name, record);
    }
    for (auto _ : state) {
        std::uint32_t sum = 0;
        for (int i = 0; i < records; ++i) {
            Record record;
            set.Get(static_cast<std::int16_t>(1 + i), record);
            sum += record.amount;
        }
        benchmark::DoNotOptimize(sum);
    }
    // "per_record" is the time of one read: alike at both sizes.
    state.counters["per_record"] =
        benchmark::Counter(static_cast<double>(records), benchmark::Counter::kIsIterationInvariantRate |
                                                            benchmark::Counter::kInvert);
    bench::ReportDisplayAim(state);
}
BENCHMARK(BM_ReadEveryRecordByID)->Arg(2000)->Arg(16000)->Unit(benchmark::kMillisecond);

}  // namespace
