// The bank statements of an account of 30,000 reconciled operations (a statement number a month,
// a payment mode in three shown apart): the statements rebuilt from the account, beside the plain
// walk of the same operations ("ratio" counter); then one operation changed and the statements
// read again, an action on screen within 100 ms.

#include "app/account/modules/QLRCompteReleves.h"
#include "benchmarks/BenchFloor.h"
#include "benchmarks/BenchFolder.h"
#include "documents/account/QLR3Compte.h"
#include "model/records/Version3Records.h"
#include "platform/resources/ResourceFile.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <vector>

namespace {

// Times QLRCompteReleves on one account that both benchmarks share through Account().
// ReconciledDataPart makes the records in memory, and RelevesAccount writes them, opens the
// account and adds the three payment modes the operations refer to. The rebuild measures its own
// floor with WalkOperations just before its loop, so it depends on no other benchmark. The second
// benchmark alters the shared account, and its changes stay there for whatever runs after it in
// the same process.
constexpr std::uint16_t kReconciled = 30000;
constexpr std::size_t kSlot = 256;
constexpr std::size_t kBlock = 512;
constexpr CPDate kFirstDate = 0xDDF54A00;  // 1 January 2022
constexpr CPDate kDay = 86400;

using Clock = std::chrono::steady_clock;

std::vector<std::uint8_t> ReconciledDataPart() {
    const CPDataEncoding encoding = CPDataEncoding::BigEndian();
    // Its total grows with each operation, so it is converted and copied into the first block only
    // after the loop.
    QLR3CompteInfos infos;
    infos.nbOfOperations = kReconciled;
    infos.autoIncrement = kReconciled;
    std::vector<std::uint8_t> bytes(kBlock, 0);
    for (std::uint16_t id = 1; id <= kReconciled; ++id) {
        Operation operation;
        operation.header = CompteDataHeader(RecordDataHeader::kEntryKind);
        operation.header.dataID = id;
        const std::uint32_t day = static_cast<std::uint32_t>(id) * 7919u % 1000u;
        operation.date = kFirstDate + day * kDay;
        operation.datePointe = operation.date + 2 * kDay;
        char number[6];
        // Thirty days share a number: days 0 to 29 give 1, and day 999 gives 34. Id 1 falls on day
        // 919, hence number 31.
        std::snprintf(number, sizeof number, "%u", 1 + day / 30);
        // The length byte has to be set first, as the copy below takes its size from it.
        operation.releve[0] = static_cast<unsigned char>(std::strlen(number));
        std::memcpy(operation.releve + 1, number, operation.releve[0]);
        // One operation in four is positive, from 50 to 62, the others run from -1 to -97: id 4
        // gives 54, id 5 gives -6.
        operation.montant = id % 4 == 0 ? 50.0 + id % 13 : -1.0 - id % 97;
        // Gives modes 1 to 3 in turn, the ids the RelevesAccount constructor adds to the set.
        operation.mode = static_cast<std::uint16_t>(1 + id % 3);
        operation.status = 2;
        infos.total.AddByStatus(operation.status, operation.montant);
        QLR3Operation stored;
        QLR3Operation::FromModel(stored, operation);
        // Converts in place, so it has to come after FromModel and before the bytes are copied.
        QLR3Operation::ConvertToStorage(stored, encoding);
        const std::size_t at = bytes.size();
        bytes.resize(at + kSlot, 0);
        std::memcpy(bytes.data() + at, &stored, sizeof stored);
    }
    QLR3CompteInfos::ConvertToStorage(infos, encoding);
    std::memcpy(bytes.data(), &infos, sizeof infos);
    return bytes;
}

// Keeps the folder, the file and the account together. The account is declared last and so is
// destroyed first, before the folder.
class RelevesAccount {
public:
    RelevesAccount() : mFolder("qlr-bench-releves-"), mFile(mFolder.path / "Releves.cpt") {
        const std::vector<std::uint8_t> data = ReconciledDataPart();
        std::ofstream(mFile, std::ios::binary).write(reinterpret_cast<const char*>(data.data()),
                                                     static_cast<std::streamsize>(data.size()));
        platform::ResourceFile::Create(mFile.string() + ".rsrc");
        mCompte = std::make_unique<QLR3Compte>(nullptr, nullptr, bench::Spec(mFile));
        mCompte->Open(false, true, false);
        // The modes are not part of the data bytes: they are added once the account is open.
        CPResourceSet* modes = mCompte->GetModesSet();
        for (std::int16_t id = 1; id <= 3; ++id) {
            Mode mode;
            // Mode 2 alone is shown apart. Operations get it when id % 3 is 1, which makes 10,000
            // of the 30,000.
            mode.releveSepare = id == 2 ? 1 : 0;
            Str255 name{};
            name[0] = 1;
            // One-letter names, B, C and D for ids 1 to 3.
            name[1] = static_cast<unsigned char>('A' + id);
            modes->Add(id, name, &mode, sizeof mode);
        }
    }
    QLR3Compte& Compte() { return *mCompte; }

private:
    bench::Folder mFolder;
    std::filesystem::path mFile;
    std::unique_ptr<QLR3Compte> mCompte;
};

// Built at the first call and kept until the program ends, so the file is made once for both
// benchmarks.
RelevesAccount& Account() {
    static RelevesAccount account;
    return account;
}

// Returns the median of five walks, in seconds, so that one slow pass does not shift the floor.
double WalkOperations(QLR3Compte& compte) {
    std::vector<double> times;
    for (int i = 0; i < 5; ++i) {
        const auto start = Clock::now();
        double sum = 0;
        Operation operation;
        std::uint32_t position = 0;
        for (bool more = compte.FirstOperation(operation, position); more;
             more = compte.NextOperation(operation, position))
            sum += operation.montant;
        benchmark::DoNotOptimize(sum);
        times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
    // Puts the third smallest of the five times at index 2; the rest need not be sorted.
    std::nth_element(times.begin(), times.begin() + 2, times.end());
    return times[2];
}

void BM_RebuildReleves(benchmark::State& state) {
    QLR3Compte& compte = Account().Compte();
    const double floor = WalkOperations(compte);
    QLRCompteReleves releves(compte, false);
    double seconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        releves.Rebuild();
        benchmark::DoNotOptimize(releves.CountReleves());
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
    // Mean seconds of one rebuild, comparable with the floor; a floor of 0 gives a ratio of 0
    // instead of a division by zero.
    const double each = seconds / static_cast<double>(state.iterations());
    state.counters["ratio"] = floor > 0 ? each / floor : 0.0;
    state.counters["aim"] = 5;
    state.counters["statements"] = releves.CountReleves();
}
BENCHMARK(BM_RebuildReleves)->Unit(benchmark::kMillisecond)->Iterations(5);

// One operation's amount changed, then the statements read again.
void BM_ChangeOneOperation(benchmark::State& state) {
    QLR3Compte& compte = Account().Compte();
    QLRCompteReleves releves(compte, false);
    // Listening to the account without a window.
    releves.Attach(nullptr);
    // Built once before the loop, so the first timed pass starts from existing statements like the
    // others.
    releves.Rebuild();
    Operation operation;
    std::uint32_t position = 0;
    // Leaves in position the place of the first operation, which every pass changes again: after
    // 20 passes its amount is 20 lower.
    compte.FirstOperation(operation, position);
    for (auto _ : state) {
        operation.montant -= 1.0;
        compte.ChangeOperation(position, operation);
        // Asking for the statements is part of the measured time, so work put off until they are
        // read is counted too.
        benchmark::DoNotOptimize(releves.CountReleves());
    }
    bench::ReportActionAim(state);
}
BENCHMARK(BM_ChangeOneOperation)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
