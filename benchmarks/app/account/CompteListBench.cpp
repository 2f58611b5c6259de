// The operation list of an account of 30,000 operations: its rebuild sorted on two columns (date,
// then amount) with a group row per date class, and one operation added to the account reaching
// the list, beside the same addition with no list.

#include "app/account/QLRCompteList.h"
#include "benchmarks/BenchAccountFile.h"
#include "benchmarks/BenchFolder.h"
#include "documents/account/QLR3Compte.h"
#include "model/records/Version3Records.h"
#include "platform/resources/ResourceFile.h"

#include <benchmark/benchmark.h>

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

void BM_RebuildSortedOnTwoColumns(benchmark::State& state) {
    BenchAccount account;
    auto compte = account.Open();
    QLRCompteList& list = SortedList(*compte);
    for (auto _ : state) {
        list.Rebuild();
        benchmark::DoNotOptimize(list.CountRows());
    }
    state.counters["rows"] = list.CountRows();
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
    for (auto _ : state) {
        Operation operation;
        operation.date = bench::kFirstDate + (++n * 37u % 1000u) * bench::kDay;
        operation.montant = -2.0;
        operation.status = 1;
        std::uint32_t position = 0;
        compte->AddOperation(operation, position, false);
    }
}

void BM_AddOperationReachingTheList(benchmark::State& state) {
    AddOperations(state, true);
}
BENCHMARK(BM_AddOperationReachingTheList)->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_AddOperationWithoutList(benchmark::State& state) {
    AddOperations(state, false);
}
BENCHMARK(BM_AddOperationWithoutList)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace
