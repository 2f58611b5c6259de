// The operation list of an account of 30,000 operations: its rebuild sorted on two columns (date,
// then amount) with a group row per date class, and one operation added to the account reaching
// the list, beside the same addition with no list.

#include "app/account/QLRCompteList.h"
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
constexpr std::size_t kSlot = 256;
constexpr std::size_t kBlock = 512;
// 1 January 2022, since 1904.
constexpr CPDate kFirstDate = 0xDDF54A00;
constexpr CPDate kDay = 86400;

// The data part: its block, then operations over three years, their amounts spread too.
std::vector<std::uint8_t> DataPart() {
    const CPDataEncoding encoding = CPDataEncoding::BigEndian();
    QLR3CompteInfos infos;
    infos.nbOfOperations = kOperations;
    infos.autoIncrement = kOperations;
    std::vector<std::uint8_t> bytes(kBlock, 0);
    bytes.reserve(kBlock + kSlot * kOperations);
    for (std::uint16_t id = 1; id <= kOperations; ++id) {
        Operation operation;
        operation.header = CompteDataHeader(RecordDataHeader::kEntryKind);
        operation.header.dataID = id;
        operation.date = kFirstDate + (static_cast<CPDate>(id) * 7919u % 1000u) * kDay;
        operation.montant = -1.0 - id % 97;
        operation.status = 1;
        operation.mois = 5;
        infos.total.engage += operation.montant;
        QLR3Operation stored;
        QLR3Operation::FromModel(stored, operation);
        QLR3Operation::ConvertToStorage(stored, encoding);
        const std::size_t at = bytes.size();
        bytes.resize(at + kSlot, 0);
        std::memcpy(bytes.data() + at, &stored, sizeof stored);
    }
    QLR3CompteInfos::ConvertToStorage(infos, encoding);
    std::memcpy(bytes.data(), &infos, sizeof infos);
    return bytes;
}

class BenchAccount {
public:
    BenchAccount() : mFolder("qlr-bench-list-"), mFile(mFolder.path / "Liste.cpt") {
        const std::vector<std::uint8_t> data = DataPart();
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
        operation.date = kFirstDate + (++n * 37u % 1000u) * kDay;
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
