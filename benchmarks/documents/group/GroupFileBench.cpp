// The company group's file with 5,000 invoices of 5 lines: opening it (header, slot check, index),
// reading every invoice, and adding, changing and deleting one, each written through to the disk.
// The group lives in memory-backed storage where the system has it, so that the flushes measure
// the work, not the disk. Opening and reading every invoice are held to a display's 300 ms, each
// change to an action's 100 ms.

#include "benchmarks/BenchFloor.h"
#include "documents/group/QLR3UserPreferences.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// Times whole operations on a QLR3UserPreferences file that is built once per process. BenchGroup
// fills the file in its constructor, on the first call of Group(), and the benchmarks then open
// their own documents over the same path through Open(). The adding and deleting benchmarks pair
// an addition with a deletion and keep one half of the pair out of the timing, so the number of
// invoices does not drift from one iteration to the next.
constexpr int kInvoices = 5000;
constexpr int kLines = 5;

// Labels are Pascal strings: the length goes in byte 0 and the characters follow from byte 1,
// without a terminator. Number 5000 gives "Facture 5000", so byte 0 holds 12.
Facture MakeFacture(int number) {
    Facture facture;
    const std::string label = "Facture " + std::to_string(number);
    facture.header.libelle[0] = static_cast<unsigned char>(label.size());
    std::memcpy(facture.header.libelle + 1, label.data(), label.size());
    for (int n = 0; n < kLines; ++n) {
        LigneFacture ligne;
        // The length counts the trailing space: "Vis " is four characters.
        ligne.libelle[0] = 4;
        std::memcpy(ligne.libelle + 1, "Vis ", 4);
        facture.AddLigne(ligne);
    }
    return facture;
}

// The group file, made once for the whole run.
class BenchGroup {
public:
    BenchGroup() {
        const std::string base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp";
        // The process id keeps two runs at the same time from filling, or removing, each other's
        // folder.
        mFolder = base + "/qlr-bench-group-" + std::to_string(::getpid());
        std::filesystem::create_directories(mFolder);
        PathToFileSpec(mFolder + "/Bench.soc", mSpec);
        // The creating document is local to the constructor, so it is gone before Group() returns
        // and a benchmark opens the same path.
        auto group = Open(true);
        for (int i = 1; i <= kInvoices; ++i) {
            Facture facture = MakeFacture(i);
            std::uint32_t position = 0;
            group->AddFacture(facture, position, false);
        }
    }
    // Runs at normal process exit, because Group() holds the object as a static; the benchmarks'
    // own documents are locals and have ended by then.
    ~BenchGroup() { std::filesystem::remove_all(mFolder); }

    std::unique_ptr<QLR3UserPreferences> Open(bool create = false) {
        auto group = std::make_unique<QLR3UserPreferences>(nullptr, nullptr, nullptr, mSpec);
        group->Open(create, false, false, false, false);
        return group;
    }

private:
    std::string mFolder;
    CPFileSpec mSpec;
};

BenchGroup& Group() {
    static BenchGroup group;
    return group;
}

void BM_OpenGroup(benchmark::State& state) {
    BenchGroup& bench = Group();
    for (auto _ : state) {
        auto group = bench.Open();
        benchmark::DoNotOptimize(group->CountFactures());
        // The document is destroyed with the timer paused, so that closing is not counted as part
        // of opening.
        state.PauseTiming();
        group.reset();
        state.ResumeTiming();
    }
    bench::ReportDisplayAim(state);
}
BENCHMARK(BM_OpenGroup)->Unit(benchmark::kMillisecond);

void BM_ReadEveryInvoice(benchmark::State& state) {
    auto group = Group().Open();
    for (auto _ : state) {
        FactureHeader header;
        std::uint32_t position = 0;
        std::uint32_t lines = 0;
        // The walk hands over a header and a position, and the position is what ReadFacture needs
        // to load the lines. Summing the line counts gives the reads a result that is used: 5,000
        // invoices of 5 lines make 25,000.
        for (bool more = group->FirstFacture(header, position); more; more = group->NextFacture(header, position)) {
            Facture facture;
            group->ReadFacture(position, facture);
            lines += facture.CountLignes();
        }
        benchmark::DoNotOptimize(lines);
    }
    bench::ReportDisplayAim(state);
}
BENCHMARK(BM_ReadEveryInvoice)->Unit(benchmark::kMillisecond);

void BM_AddInvoice(benchmark::State& state) {
    auto group = Group().Open();
    for (auto _ : state) {
        Facture facture = MakeFacture(0);
        std::uint32_t position = 0;
        group->AddFacture(facture, position, false);
        state.PauseTiming();
        // Takes away the invoice just added, through the position that AddFacture was given by
        // reference, so the file does not grow with the iteration count.
        group->DeleteFacture(position);
        state.ResumeTiming();
    }
    bench::ReportActionAim(state);
}
BENCHMARK(BM_AddInvoice)->Unit(benchmark::kMicrosecond);

void BM_ChangeInvoice(benchmark::State& state) {
    auto group = Group().Open();
    FactureHeader header;
    std::uint32_t position = 0;
    // Index 2500 of 5,000, well away from both ends of the file's index.
    group->GetFactureAt(kInvoices / 2, header, position);
    Facture former;
    group->ReadFacture(position, former);
    for (auto _ : state) {
        Facture changed = MakeFacture(1);
        group->ChangeFacture(position, former, changed);
    }
    bench::ReportActionAim(state);
}
BENCHMARK(BM_ChangeInvoice)->Unit(benchmark::kMicrosecond);

void BM_DeleteInvoice(benchmark::State& state) {
    auto group = Group().Open();
    for (auto _ : state) {
        // Making and adding the invoice is preparation; the timer resumes just before the
        // deletion.
        state.PauseTiming();
        Facture facture = MakeFacture(0);
        std::uint32_t position = 0;
        group->AddFacture(facture, position, false);
        state.ResumeTiming();
        group->DeleteFacture(position);
    }
    bench::ReportActionAim(state);
}
BENCHMARK(BM_DeleteInvoice)->Unit(benchmark::kMicrosecond);

}  // namespace
