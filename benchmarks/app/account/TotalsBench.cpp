// The cached totals over an account of 30,000 operations in seven categories, three allocations
// and three statuses, one operation in five with two split lines: every kind computed from the
// operations, then a thousand changes followed, then the two totalizers over twelve months, then
// the category balance filled; each beside the plain walk of the same operations and split lines
// ("ratio" counter); last the cross table opened and filled.

#include "app/account/analyses/QLRCompteBilan.h"
#include "app/account/analyses/QLRCompteBilanCroise.h"
#include "app/account/analyses/totals/QLRCompteOperationTotalizer.h"
#include "benchmarks/BenchFloor.h"
#include "benchmarks/BenchFolder.h"
#include "documents/account/QLR3Compte.h"
#include "documents/account/QLRCompteTotaux.h"
#include "framework/foundation/io/CPWriteStep.h"
#include "framework/foundation/text/DateText.h"
#include "model/records/Version3Records.h"
#include "platform/resources/ResourceFile.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <memory>
#include <vector>

namespace {

constexpr std::uint16_t kOperations = 30000;
constexpr std::size_t kSlot = 256;
constexpr std::size_t kChangedOperations = 1000;
constexpr std::size_t kBlock = 512;
constexpr CPDate kFirstDate = 0xDDF54A00;  // 1 January 2022
constexpr CPDate kDay = 86400;

using Clock = std::chrono::steady_clock;

template <typename Stored>
void PutSlot(std::vector<std::uint8_t>& bytes, const Stored& stored) {
    const std::size_t at = bytes.size();
    bytes.resize(at + kSlot, 0);
    std::memcpy(bytes.data() + at, &stored, sizeof stored);
}

std::vector<std::uint8_t> DataPart() {
    const CPDataEncoding encoding = CPDataEncoding::BigEndian();
    QLR3CompteInfos infos;
    infos.nbOfOperations = kOperations;
    infos.autoIncrement = kOperations;
    std::vector<std::uint8_t> bytes(kBlock, 0);
    for (std::uint16_t id = 1; id <= kOperations; ++id) {
        const bool split = id % 5 == 0;
        Operation operation;
        operation.header = CompteDataHeader(RecordDataHeader::kEntryKind);
        operation.header.dataID = id;
        operation.date = kFirstDate + (static_cast<CPDate>(id) * 7919u % 1000u) * kDay;
        operation.montant = -1.0 - id % 97;
        operation.status = static_cast<std::uint8_t>(id % 3);
        operation.categorie = static_cast<std::uint16_t>(id % 7);
        operation.affectation = static_cast<std::uint16_t>(id % 3);
        operation.mois = static_cast<std::uint16_t>(1 + id % 12);
        operation.sousOpsNbr = split ? 2 : 0;
        operation.montantSousOp = split ? -1.0 : 0.0;
        infos.total.AddByStatus(operation.status, operation.montant);
        QLR3Operation stored;
        QLR3Operation::FromModel(stored, operation);
        QLR3Operation::ConvertToStorage(stored, encoding);
        PutSlot(bytes, stored);
        for (std::uint32_t line = 1; split && line <= 2; ++line) {
            SousOperation sub;
            sub.header = CompteDataHeader(RecordDataHeader::kSplitLineKind);
            sub.header.dataID = line;
            sub.operation = id;
            sub.montant = -0.5;
            sub.categorie = static_cast<std::uint16_t>((id + line) % 7);
            sub.affectation = static_cast<std::uint16_t>(line);
            sub.mois = operation.mois;
            QLR3SousOperation storedSplit;
            QLR3SousOperation::FromModel(storedSplit, sub);
            QLR3SousOperation::ConvertToStorage(storedSplit, encoding);
            PutSlot(bytes, storedSplit);
        }
    }
    QLR3CompteInfos::ConvertToStorage(infos, encoding);
    std::memcpy(bytes.data(), &infos, sizeof infos);
    return bytes;
}

class TotalsAccount {
public:
    TotalsAccount() : mFolder("qlr-bench-totals-"), mFile(mFolder.path / "Totaux.cpt") {
        const std::vector<std::uint8_t> data = DataPart();
        std::ofstream(mFile, std::ios::binary).write(reinterpret_cast<const char*>(data.data()),
                                                     static_cast<std::streamsize>(data.size()));
        platform::ResourceFile::Create(mFile.string() + ".rsrc");
        mCompte = std::make_unique<QLR3Compte>(nullptr, nullptr, bench::Spec(mFile));
        mCompte->Open(false, true, false);
    }
    QLR3Compte& Compte() { return *mCompte; }
    const std::filesystem::path& Folder() const { return mFolder.path; }

private:
    bench::Folder mFolder;
    std::filesystem::path mFile;
    std::unique_ptr<QLR3Compte> mCompte;
};

TotalsAccount& Account() {
    static TotalsAccount account;
    return account;
}

// The median time of walking every operation and its split lines.
double WalkFloor(QLR3Compte& compte) {
    std::vector<double> times;
    for (int i = 0; i < 5; ++i) {
        const auto start = Clock::now();
        std::uint32_t count = 0;
        Operation operation;
        std::uint32_t position = 0;
        for (bool more = compte.FirstOperation(operation, position); more;
             more = compte.NextOperation(operation, position)) {
            SousOperation split;
            std::uint32_t splitPosition = 0;
            for (bool found = operation.sousOpsNbr > 0 && compte.FirstSousOperation(operation, split, splitPosition);
                 found; found = compte.NextSousOperation(operation, split, splitPosition))
                ++count;
            ++count;
        }
        benchmark::DoNotOptimize(count);
        times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
    std::nth_element(times.begin(), times.begin() + 2, times.end());
    return times[2];
}

void Report(benchmark::State& state, double seconds, double floor) {
    const double each = seconds / static_cast<double>(state.iterations());
    state.counters["ratio"] = floor > 0 ? each / floor : 0.0;
}

void BM_ComputeTotals(benchmark::State& state) {
    QLR3Compte& compte = Account().Compte();
    const double floor = WalkFloor(compte);
    double seconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        compte.GetTotaux()->RecomputeAll();
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
    Report(state, seconds, floor);
    state.counters["aim"] = 3;
}
BENCHMARK(BM_ComputeTotals)->Unit(benchmark::kMillisecond)->Iterations(5);

// The least the disk adds to one action's changes, as the account's write step must do it for
// crash safety: the changed records' bytes written ahead into a new file of the account's folder
// and flushed with the folder, then written in place and flushed (median of five).
double FlushFloor(const std::filesystem::path& folder, std::size_t bytes) {
    const std::vector<char> changed(bytes, 'x');
    const std::filesystem::path ahead = folder / "ahead";
    const std::filesystem::path inPlace = folder / "in-place";
    std::vector<double> times;
    for (int i = 0; i < 5; ++i) {
        const auto start = Clock::now();
        std::ofstream(ahead, std::ios::binary).write(changed.data(), static_cast<std::streamsize>(changed.size()));
        bench::FlushToDisk(ahead);
        bench::FlushToDisk(folder);
        std::ofstream(inPlace, std::ios::binary).write(changed.data(), static_cast<std::streamsize>(changed.size()));
        bench::FlushToDisk(inPlace);
        times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        std::filesystem::remove(ahead);
    }
    std::filesystem::remove(inPlace);
    std::nth_element(times.begin(), times.begin() + 2, times.end());
    return times[2];
}

// A thousand operations changed in category, status and amount by one action (a selection
// reconciled, given a category), each followed by the totals; the action's writes reach the file
// together, at the end of its write step, as the account's actions do. Its floor is the walk and
// the flushes that step cannot do without.
void BM_FollowChanges(benchmark::State& state) {
    QLR3Compte& compte = Account().Compte();
    const double floor =
        WalkFloor(compte) + FlushFloor(Account().Folder(), kChangedOperations * kSlot);
    std::vector<std::uint32_t> positions;
    Operation operation;
    std::uint32_t position = 0;
    for (bool more = compte.FirstOperation(operation, position); more && positions.size() < kChangedOperations;
         more = compte.NextOperation(operation, position))
        positions.push_back(position);
    double seconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        // The step a command runs its action in: the changes reach the disk together at its end.
        CPWriteStep action;
        for (const std::uint32_t at : positions) {
            compte.GetOperation(at, operation);
            operation.categorie = static_cast<std::uint16_t>((operation.categorie + 1) % 7);
            operation.status = static_cast<std::uint8_t>((operation.status + 1) % 3);
            operation.montant -= 1.0;
            compte.ChangeOperation(at, operation);
        }
        action.End();
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
    Report(state, seconds, floor);
    state.counters["aim"] = 10;
}
BENCHMARK(BM_FollowChanges)->Unit(benchmark::kMillisecond)->Iterations(3);

class ByCategory : public QLRCompteOperationTotalizer_T<QLROperationResTimeTotalizer> {
public:
    using QLRCompteOperationTotalizer_T::QLRCompteOperationTotalizer_T;
    std::int16_t GetOperationResource(QLRCompte&, const Operation& operation) override {
        return static_cast<std::int16_t>(operation.categorie);
    }
    std::int16_t GetSplitLineResource(QLRCompte&, const Operation&, const SousOperation& split) override {
        return static_cast<std::int16_t>(split.categorie);
    }
};

class CategoryByAllocation : public QLRCompteOperationTotalizer_T<QLROperation2ResTotalizer> {
public:
    using QLRCompteOperationTotalizer_T::QLRCompteOperationTotalizer_T;
    std::int16_t GetOperationResourceA(QLRCompte&, const Operation& operation) override {
        return static_cast<std::int16_t>(operation.categorie);
    }
    std::int16_t GetOperationResourceB(QLRCompte&, const Operation& operation) override {
        return static_cast<std::int16_t>(operation.affectation);
    }
    std::int16_t GetSplitLineResourceA(QLRCompte&, const Operation&, const SousOperation& split) override {
        return static_cast<std::int16_t>(split.categorie);
    }
    std::int16_t GetSplitLineResourceB(QLRCompte&, const Operation&, const SousOperation& split) override {
        return static_cast<std::int16_t>(split.affectation);
    }
};

void BM_Totalizers(benchmark::State& state) {
    QLR3Compte& compte = Account().Compte();
    const double floor = WalkFloor(compte);
    double seconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        ByCategory byMonth(compte);
        byMonth.Recompute();
        CategoryByAllocation cross(compte);
        cross.SetPeriod(1, 2023, 12, 2023);
        benchmark::DoNotOptimize(byMonth.GetCells().GetCount() + cross.GetCells().GetCount());
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
    Report(state, seconds, floor);
    state.counters["aim"] = 10;
}
BENCHMARK(BM_Totalizers)->Unit(benchmark::kMillisecond)->Iterations(5);

// The category balance over the seven categories filled for twelve months in mode 5 (each row
// read for the period and the two years before), from the cached totals.
void BM_BalanceFilled(benchmark::State& state) {
    QLR3Compte& compte = Account().Compte();
    CPResourceSet& categories = *compte.GetCategoriesSet();
    for (std::int16_t id = 1; id <= 6; ++id) {
        if (categories.Exists(id))
            continue;
        Categorie record(Categorie::kExpense);
        Str255 name = {1, static_cast<unsigned char>('A' + id)};
        categories.Add(id, name, &record, sizeof record);
    }
    const double floor = WalkFloor(compte);
    QLRCompteBilanPrefs prefs;
    prefs.period.begin = MakeCPDate(1, 1, 2024);
    prefs.period.end = MakeCPDate(31, 12, 2024);
    prefs.displayMode = 5;
    prefs.showObjectifs = 1;
    compte.SetBilanPrefs(prefs);
    double seconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        QLRCompteBilan bilan(compte, 0, categories, false);
        bilan.GetTable().FillBuffer();
        benchmark::DoNotOptimize(bilan.GetTable().IsBufferValid());
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
    Report(state, seconds, floor);
    bench::ReportDisplayAim(state);
}
BENCHMARK(BM_BalanceFilled)->Unit(benchmark::kMillisecond)->Iterations(5);

// The cross table opened (its three totalizers computed over the account) and filled for twelve
// months in mode 5, amounts with VAT.
void BM_CrossTableFilled(benchmark::State& state) {
    QLR3Compte& compte = Account().Compte();
    CPResourceSet& affectations = *compte.GetAffectationsSet();
    for (std::int16_t id = 1; id <= 2; ++id) {
        if (affectations.Exists(id))
            continue;
        Affectation record;
        Str255 name = {1, static_cast<unsigned char>('K' + id)};
        affectations.Add(id, name, &record, sizeof record);
    }
    const double floor = WalkFloor(compte);
    QLRCompteBilanCroisePrefs prefs;
    prefs.period.begin = MakeCPDate(1, 1, 2024);
    prefs.period.end = MakeCPDate(31, 12, 2024);
    prefs.displayMode = 5;
    prefs.display_ttc = 1;
    compte.SetBilanCroisePrefs(prefs);
    double seconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        QLRCompteBilanCroise croise(compte, false);
        croise.GetTable().FillBuffer();
        benchmark::DoNotOptimize(croise.GetTable().IsBufferValid());
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
    Report(state, seconds, floor);
    bench::ReportDisplayAim(state);
}
BENCHMARK(BM_CrossTableFilled)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
