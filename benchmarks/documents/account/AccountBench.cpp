// The account's opening and a write-through operation on an account of 30,000 operations, each
// with one split line: opened cold (its files evicted from the page cache, the totals recomputed)
// and warm (cached, the saved totals read), and one operation added. Each reports its ratio to
// the mere reading of the account's files into memory in the same state ("ratio" counter).
// Then a selection mask evaluated on every operation and split line, against the plain walk of
// the operations. Then the pending events of an automatic operation making 1,000 operations of
// two split lines each, against adding the same operations and split lines directly. Then the
// account written into a new file with a history date, against copying its files, and the reader's
// named walk of the closed file, against reading its files.

#include "benchmarks/BenchFloor.h"
#include "documents/account/QLR3Compte.h"
#include "documents/account/QLROpenEvent.h"
#include "documents/account/QLRCompteReader.h"
#include "benchmarks/BenchFolder.h"
#include "framework/foundation/core/CPArray.h"
#include "framework/foundation/text/DateText.h"
#include "model/records/MaskSelections.h"
#include "model/records/Version3Records.h"
#include "platform/resources/ResourceFile.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::uint16_t kOperations = 30000;
constexpr std::size_t kSlot = 256;
constexpr std::size_t kBlock = 512;

using Clock = std::chrono::steady_clock;

using bench::Spec;

template <typename Stored>
void PutSlot(std::vector<std::uint8_t>& bytes, const Stored& stored) {
    const std::size_t at = bytes.size();
    bytes.resize(at + kSlot, 0);
    std::memcpy(bytes.data() + at, &stored, sizeof stored);
}

// The data part of the account: its block, then each operation followed by its split line.
std::vector<std::uint8_t> DataPart() {
    const CPDataEncoding encoding = CPDataEncoding::BigEndian();
    QLR3CompteInfos infos;
    infos.total.engage = -1.0 * kOperations;
    infos.nbOfOperations = kOperations;
    infos.autoIncrement = kOperations;
    QLR3CompteInfos::ConvertToStorage(infos, encoding);
    std::vector<std::uint8_t> bytes(kBlock, 0);
    std::memcpy(bytes.data(), &infos, sizeof infos);
    bytes.reserve(kBlock + 2 * kSlot * kOperations);
    for (std::uint16_t id = 1; id <= kOperations; ++id) {
        Operation operation;
        operation.header = CompteDataHeader(RecordDataHeader::kEntryKind);
        operation.header.dataID = id;
        operation.montant = -1.0;
        operation.status = 1;
        operation.mois = 5;
        operation.sousOpsNbr = 1;
        operation.montantSousOp = -0.25;
        QLR3Operation stored;
        QLR3Operation::FromModel(stored, operation);
        QLR3Operation::ConvertToStorage(stored, encoding);
        PutSlot(bytes, stored);

        SousOperation split;
        split.header = CompteDataHeader(RecordDataHeader::kSplitLineKind);
        split.header.dataID = 1;
        split.operation = id;
        split.montant = -0.25;
        split.mois = 5;
        QLR3SousOperation storedSplit;
        QLR3SousOperation::FromModel(storedSplit, split);
        QLR3SousOperation::ConvertToStorage(storedSplit, encoding);
        PutSlot(bytes, storedSplit);
    }
    return bytes;
}

// The account file, opened and closed once so that it holds its settings and saved totals.
class BenchAccount {
public:
    BenchAccount() : mFolder("qlr-bench-account-"), mFile(mFolder.path / "Bench.cpt") {
        const std::vector<std::uint8_t> data = DataPart();
        std::ofstream(mFile, std::ios::binary).write(reinterpret_cast<const char*>(data.data()),
                                                     static_cast<std::streamsize>(data.size()));
        platform::ResourceFile::Create(mFile.string() + ".rsrc");
        Open(false);
    }
    std::unique_ptr<QLR3Compte> Open(bool checkReload) {
        auto compte = std::make_unique<QLR3Compte>(nullptr, nullptr, Spec(mFile));
        compte->Open(false, true, checkReload);
        return compte;
    }
    std::vector<std::string> Paths() const { return {mFile.string(), mFile.string() + ".rsrc"}; }

private:
    bench::Folder mFolder;
    std::filesystem::path mFile;
};

BenchAccount& Account() {
    static BenchAccount account;
    return account;
}

// Out of the page cache, once on the disk.
void Evict(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        const int fd = ::open(path.c_str(), O_RDONLY);
        if (fd < 0)
            continue;
        ::fdatasync(fd);
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        ::close(fd);
    }
}

// Reads the files whole into memory.
std::size_t ReadAll(const std::vector<std::string>& paths) {
    std::size_t total = 0;
    for (const std::string& path : paths) {
        std::ifstream in(path, std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        total += bytes.size();
    }
    return total;
}

// The median time of reading the files, cold (evicted first) or warm.
double ReadFloor(bool cold) {
    std::vector<double> times;
    for (int i = 0; i < 9; ++i) {
        if (cold)
            Evict(Account().Paths());
        const auto start = Clock::now();
        benchmark::DoNotOptimize(ReadAll(Account().Paths()));
        times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
    std::nth_element(times.begin(), times.begin() + 4, times.end());
    return times[4];
}

void Report(benchmark::State& state, double seconds, double floor) {
    const double each = seconds / static_cast<double>(state.iterations());
    state.counters["ratio"] = each / floor;
    state.counters["floor_ms"] = floor * 1000.0;
    state.counters["aim"] = 10;
}

void BM_ReadFilesCold(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Evict(Account().Paths());
        state.ResumeTiming();
        benchmark::DoNotOptimize(ReadAll(Account().Paths()));
    }
    bench::MarkFloor(state);
}
BENCHMARK(BM_ReadFilesCold)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ReadFilesWarm(benchmark::State& state) {
    ReadAll(Account().Paths());
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadAll(Account().Paths()));
    bench::MarkFloor(state);
}
BENCHMARK(BM_ReadFilesWarm)->Unit(benchmark::kMillisecond)->Iterations(20);

// Opens the account again and again, its files evicted first or read first, and closes it out of
// the timing (the closing writes the saved totals back).
void MeasureOpen(benchmark::State& state, bool cold) {
    const double floor = ReadFloor(cold);
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (cold)
            Evict(Account().Paths());
        else
            ReadAll(Account().Paths());
        const auto start = Clock::now();
        state.ResumeTiming();
        // Cold: the totals recomputed; warm: the saved ones read.
        auto compte = Account().Open(!cold);
        state.PauseTiming();
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
        compte.reset();
        state.ResumeTiming();
    }
    Report(state, seconds, floor);
}

void BM_OpenCold(benchmark::State& state) {
    MeasureOpen(state, true);
}
BENCHMARK(BM_OpenCold)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_OpenWarm(benchmark::State& state) {
    MeasureOpen(state, false);
}
BENCHMARK(BM_OpenWarm)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_AddOperation(benchmark::State& state) {
    const double floor = ReadFloor(false);
    auto compte = Account().Open(true);
    double seconds = 0;
    for (auto _ : state) {
        Operation operation;
        operation.montant = -2.0;
        operation.status = 1;
        std::uint32_t position = 0;
        const auto start = Clock::now();
        compte->AddOperation(operation, position, false);
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
    Report(state, seconds, floor);
}
BENCHMARK(BM_AddOperation)->Unit(benchmark::kMillisecond)->Iterations(200);

// Walks every operation, each given to `visit`.
template <typename Visit>
void WalkOperations(QLR3Compte& compte, Visit visit) {
    Operation operation;
    std::uint32_t position = 0;
    for (bool more = compte.FirstOperation(operation, position); more;
         more = compte.NextOperation(operation, position))
        visit(operation);
}

// The median time of the plain walk.
double WalkFloor(QLR3Compte& compte) {
    std::vector<double> times;
    for (int i = 0; i < 5; ++i) {
        const auto start = Clock::now();
        std::uint32_t count = 0;
        WalkOperations(compte, [&](const Operation&) { ++count; });
        benchmark::DoNotOptimize(count);
        times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
    std::nth_element(times.begin(), times.begin() + 2, times.end());
    return times[2];
}

void SetText(unsigned char* field, const char* text) {
    field[0] = static_cast<unsigned char>(std::strlen(text));
    std::memcpy(field + 1, text, field[0]);
}

// Eight criteria that no operation satisfies, so that each split line is tested too.
void BM_EvaluateMask(benchmark::State& state) {
    auto compte = Account().Open(true);
    CPPString name = CPPString::FromCString("Loyer");
    const Categorie categorie;
    compte->GetCategoriesSet()->Add(1, name.GetPtr(), &categorie, sizeof categorie);
    QLRSelectionMask mask;
    SetText(mask.libelle, "loyer\xC2gaz");
    mask.montantMode = 4;
    mask.montantMin = 10;
    mask.montantMax = 1000;
    mask.dateMode = 4;
    SetText(mask.dateMin, "01/01/2000");
    SetText(mask.dateMax, "FinM()");
    mask.pointe = 0;
    mask.chequeMode = 6;
    SetText(mask.chequeMin, "1");
    mask.mois[0] = 0;
    CPArray_T<std::int16_t> categories(2);
    categories.AddItem(1);
    categories.ToHandle(mask.categories, CPArray::kTwoByteCount);
    mask.pieceMode = 2;
    SetText(mask.pieceMin, "F-1");
    mask.sousOps = 1;
    CPDataEncoding encoding;
    compte->GetStorage()->GetEncoding(encoding);
    Handle built = nullptr;
    const bool made = BuildSelectionFromCompteMask(mask, built, encoding, *compte);
    CPStackHandle selection = CPStackHandle::FromHandle(built);
    QLRSelectionMask::Dispose(mask);
    if (!made) {
        state.SkipWithError("the mask makes no selection");
        return;
    }
    const double floor = WalkFloor(*compte);
    double seconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        std::uint32_t kept = 0;
        WalkOperations(*compte, [&](const Operation& operation) {
            kept += EvaluateSelection(*compte, operation, built, encoding) ? 1 : 0;
        });
        benchmark::DoNotOptimize(kept);
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
    Report(state, seconds, floor);
}
BENCHMARK(BM_EvaluateMask)->Unit(benchmark::kMillisecond)->Iterations(5);

// A copy of the account, opened, with a daily automatic operation of two predefined split lines
// due 1,000 times by `limit`.
constexpr int kOccurrences = 1000;

struct EventsAccount {
    EventsAccount() : folder("qlr-bench-events-") {
        const std::vector<std::string> paths = Account().Paths();
        const std::filesystem::path file = folder.path / "Events.cpt";
        std::filesystem::copy_file(paths[0], file);
        std::filesystem::copy_file(paths[1], file.string() + ".rsrc");
        compte = std::make_unique<QLR3Compte>(nullptr, nullptr, Spec(file));
        compte->Open(false, true, true);
        CPArray_T<std::int16_t> splits;
        for (std::int16_t line : {1, 2}) {
            SousOpPredefinie pred;
            SetText(pred.montant, "10");
            pred.askForMontant = 0;
            CPPString name = CPPString::FromCString(line == 1 ? "Ligne 1" : "Ligne 2");
            compte->GetSsOpPredsSet()->Add(line, name, &pred, sizeof pred);
            splits.AddItem(line);
        }
        OperationAuto automatic(1);
        automatic.next = MakeCPDate(1, 1, 2030);
        automatic.periode = 1;
        automatic.periodeUnit = period_unit::kDays;
        SetText(automatic.libelle, "Quotidien");
        SetText(automatic.montant, "20");
        CPPString name = CPPString::FromCString("Quotidien");
        compte->GetOpAutosSet()->Add(1, name, &automatic, sizeof automatic);
        compte->PutAutoSplits(1, name, splits);
        limit = automatic.DateAfter(kOccurrences - 1, period_unit::kDays);
    }

    bench::Folder folder;
    std::unique_ptr<QLR3Compte> compte;
    CPDate limit = 0;
};

// The same operations and split lines, added one by one.
double AddDirectly() {
    EventsAccount account;
    const auto start = Clock::now();
    for (int i = 0; i < kOccurrences; ++i) {
        Operation operation;
        operation.InitFromDefaults(*account.compte, false);
        operation.montant = -20.0;
        std::uint32_t position = 0;
        account.compte->AddOperation(operation, position, false);
        for (int line = 0; line < 2; ++line) {
            Operation parent;
            account.compte->GetOperation(position, parent);
            SousOperation split;
            split.InitFromOperation(parent);
            split.montant = -10.0;
            std::uint32_t splitPosition = 0;
            account.compte->AddSousOperation(position, split, splitPosition);
        }
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_ProcessOpenEvents(benchmark::State& state) {
    const double floor = AddDirectly();
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        EventsAccount account;
        CPArray_T<QLROpenEvent> events;
        account.compte->CollectOpenEvents(account.limit, events);
        const auto start = Clock::now();
        state.ResumeTiming();
        account.compte->ProcessOpenEvents(events);
        state.PauseTiming();
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
        state.ResumeTiming();
    }
    Report(state, seconds, floor);
}
BENCHMARK(BM_ProcessOpenEvents)->Unit(benchmark::kMillisecond)->Iterations(3);

// The files copied as they are, warm, and flushed with their folder as a crash-safe copy must be:
// the floor of a copy.
double CopyFloor(const std::filesystem::path& folder) {
    std::vector<double> times;
    for (int i = 0; i < 5; ++i) {
        const auto start = Clock::now();
        for (const std::string& path : Account().Paths()) {
            const std::filesystem::path copy = folder / ("floor-" + std::filesystem::path(path).filename().string());
            std::filesystem::copy_file(path, copy, std::filesystem::copy_options::overwrite_existing);
            bench::FlushToDisk(copy);
        }
        bench::FlushToDisk(folder);
        times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
    std::nth_element(times.begin(), times.begin() + 2, times.end());
    return times[2];
}

void BM_CopyToFileWithHistory(benchmark::State& state) {
    bench::Folder folder("qlr-bench-copy-");
    ReadAll(Account().Paths());
    const double floor = CopyFloor(folder.path);
    auto compte = Account().Open(true);
    const CPFileSpec copy = Spec(folder.path / "Copie.cpt");
    double seconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        // The operations carry no date: all of them go to the history.
        compte->CopyToFile(copy, nullptr, 0, 1);
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
    Report(state, seconds, floor);
}
BENCHMARK(BM_CopyToFileWithHistory)->Unit(benchmark::kMillisecond)->Iterations(3);

// Every operation and its split lines with their names, from the closed file.
void BM_ReaderNamedWalk(benchmark::State& state) {
    const double floor = ReadFloor(false);
    double seconds = 0;
    std::size_t lines = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        QLR3CompteReader reader(Spec(Account().Paths().front()));
        Operation operation;
        SousOperation split;
        Str255 names[6];
        std::uint32_t key = 0;
        for (bool more = reader.FirstOperationNamed(operation, names[0], names[1], names[2], names[3], names[4],
                                                    names[5], key);
             more; more = reader.NextOperationNamed(operation, names[0], names[1], names[2], names[3], names[4],
                                                    names[5], key)) {
            std::uint32_t splitKey = 0;
            for (bool found = reader.FirstSousOperationOfNamed(operation, split, names[0], names[1], names[2],
                                                               splitKey);
                 found;
                 found = reader.NextSousOperationOfNamed(operation, split, names[0], names[1], names[2], splitKey))
                ++lines;
        }
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
    benchmark::DoNotOptimize(lines);
    Report(state, seconds, floor);
}
BENCHMARK(BM_ReaderNamedWalk)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
