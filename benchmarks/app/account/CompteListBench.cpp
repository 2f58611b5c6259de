// The operation list of an account of 30,000 operations: its rebuild sorted on two columns (date,
// then amount) with a group row per date class, against its floor, a plain sort of the same rows'
// keys worked out beforehand; and one operation added to the account reaching the list, beside
// the same addition with no list.

#include "app/account/QLRCompteList.h"
#include "benchmarks/BenchAccountFile.h"
#include "benchmarks/BenchFloor.h"
#include "benchmarks/BenchFolder.h"
#include "documents/account/QLR3Compte.h"
#include "model/records/ListKeys.h"
#include "model/records/Version3Records.h"
#include "platform/resources/ResourceFile.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace {

constexpr std::uint16_t kOperations = 30000;

class BenchAccount {
public:
    BenchAccount() : mFolder("qlr-bench-list-"), mFile(mFolder.path / "Liste.cpt") {
        const std::vector<std::uint8_t> data = bench::AccountDataPart(kOperations);
        std::ofstream(mFile, std::ios::binary).write(reinterpret_cast<const char*>(data.data()),
                                                     static_cast<std::streamsize>(data.size()));
        platform::ResourceFile::Create(mFile.string() + ".rsrc");
    }
    std::unique_ptr<QLR3Compte> Open() {
        auto compte = std::make_unique<QLR3Compte>(nullptr, nullptr, bench::Spec(mFile));
        compte->Open(false, true, false);
        return compte;
    }

private:
    bench::Folder mFolder;
    std::filesystem::path mFile;
};

// A list by date, then by amount, with its group rows; the account deletes it.
QLRCompteList& SortedList(QLR3Compte& compte) {
    auto* list = new QLRCompteList(compte);
    QLRCompteListPrefs prefs = list->GetListPrefs();
    prefs.classement1 = 0;
    prefs.classement2 = 7;
    prefs.ascendant1 = 1;
    prefs.ascendant2 = 1;
    prefs.displayGroups = 1;
    list->SetListPrefs(prefs);
    return *list;
}

constexpr const char* kRebuildFloor = "rebuild";

struct Keyed {
    std::uint32_t position;
    ListSortKey first;
    ListSortKey second;
};

// The floor: the same rows' keys, worked out before the clock starts, sorted as the list sorts.
void BM_SortOfTheSameKeys(benchmark::State& state) {
    BenchAccount account;
    auto compte = account.Open();
    std::vector<Keyed> keyed;
    Operation operation;
    std::uint32_t position = 0;
    for (bool found = compte->FirstOperation(operation, position); found;
         found = compte->NextOperation(operation, position))
        keyed.push_back({position, MakeOperationSortKey(*compte, operation, list_column::kDate),
                         MakeOperationSortKey(*compte, operation, list_column::kMontant)});
    bench::IterationClock clock;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<Keyed> rows = keyed;
        state.ResumeTiming();
        clock.Start();
        std::sort(rows.begin(), rows.end(), [](const Keyed& a, const Keyed& b) {
            int result = CompareListSortKeys(a.first, b.first);
            if (result == 0)
                result = CompareListSortKeys(a.second, b.second);
            return result != 0 ? result < 0 : a.position < b.position;
        });
        clock.Stop();
        benchmark::DoNotOptimize(rows.data());
    }
    bench::RecordFloor(kRebuildFloor, state, clock);
}
BENCHMARK(BM_SortOfTheSameKeys)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_RebuildSortedOnTwoColumns(benchmark::State& state) {
    BenchAccount account;
    auto compte = account.Open();
    QLRCompteList& list = SortedList(*compte);
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        list.Rebuild();
        clock.Stop();
        benchmark::DoNotOptimize(list.CountRows());
    }
    state.counters["rows"] = list.CountRows();
    bench::ReportRatio(kRebuildFloor, state, clock, 10);
}
BENCHMARK(BM_RebuildSortedOnTwoColumns)->Unit(benchmark::kMillisecond)->Iterations(5);

void AddOperations(benchmark::State& state, bool withList) {
    BenchAccount account;
    auto compte = account.Open();
    if (withList) {
        QLRCompteList& list = SortedList(*compte);
        list.Attach(nullptr);
    }
    std::uint32_t n = 0;
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        Operation operation;
        operation.date = bench::kFirstDate + (++n * 37u % 1000u) * bench::kDay;
        operation.montant = -2.0;
        operation.status = 1;
        std::uint32_t position = 0;
        compte->AddOperation(operation, position, false);
        clock.Stop();
    }
    // The account alone is the floor; an operation added reaches its list as an action on screen.
    bench::RecordOrReport(!withList, "operation added", state, clock);
    if (withList)
        bench::ReportActionAim(state);
}

void BM_AddOperationWithoutList(benchmark::State& state) {
    AddOperations(state, false);
}
BENCHMARK(BM_AddOperationWithoutList)->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_AddOperationReachingTheList(benchmark::State& state) {
    AddOperations(state, true);
}
BENCHMARK(BM_AddOperationReachingTheList)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace
