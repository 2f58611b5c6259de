// Deleting 2,000 invoices of 3 lines in one undoable action, then its Undo and Redo, beside the
// group's own deletion and addition of the same invoices. The group lives in memory-backed
// storage where the system has it, so that the flushes measure the work, not the disk.

#include "app/account/editing/QLRUserAction.h"
#include "benchmarks/BenchFloor.h"
#include "documents/group/QLR3UserPreferences.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>
#include <unistd.h>

namespace {

constexpr int kUserActionInvoices = 2000;
constexpr int kUserActionLines = 3;
constexpr const char* kInvoicesFloor = "invoices deleted and added";

Facture MakeBenchFacture(int number) {
    Facture facture;
    const std::string label = "Facture " + std::to_string(number);
    facture.header.libelle[0] = static_cast<unsigned char>(label.size());
    std::memcpy(facture.header.libelle + 1, label.data(), label.size());
    for (int n = 0; n < kUserActionLines; ++n) {
        LigneFacture ligne;
        ligne.libelle[0] = 4;
        std::memcpy(ligne.libelle + 1, "Vis ", 4);
        facture.AddLigne(ligne);
    }
    return facture;
}

// A new group file holding the invoices, removed with its folder.
class UserActionBenchGroup {
public:
    UserActionBenchGroup() {
        const std::string base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp";
        mFolder = base + "/qlr-bench-user-action-" + std::to_string(::getpid());
        std::filesystem::create_directories(mFolder);
        CPFileSpec spec;
        PathToFileSpec(mFolder + "/Bench.soc", spec);
        group = std::make_unique<QLR3UserPreferences>(nullptr, nullptr, nullptr, spec);
        group->Open(true, false, false, false, false);
        for (int i = 1; i <= kUserActionInvoices; ++i)
            positions.push_back(Add(MakeBenchFacture(i)));
    }
    ~UserActionBenchGroup() {
        group.reset();
        std::filesystem::remove_all(mFolder);
    }

    std::uint32_t Add(Facture facture) {
        std::uint32_t position = 0;
        group->AddFacture(facture, position, false);
        return position;
    }

    std::unique_ptr<QLR3UserPreferences> group;
    std::vector<std::uint32_t> positions;

private:
    std::string mFolder;
};

// The floor: the group alone, the same invoices read, deleted and added again.
void BM_GroupDeletesAndAddsInvoices(benchmark::State& state) {
    UserActionBenchGroup bench;
    std::vector<Facture> kept(bench.positions.size());
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        for (std::size_t n = 0; n < bench.positions.size(); ++n) {
            bench.group->ReadFacture(bench.positions[n], kept[n]);
            bench.group->DeleteFacture(bench.positions[n]);
        }
        for (std::size_t n = 0; n < kept.size(); ++n)
            bench.positions[n] = bench.Add(kept[n]);
        clock.Stop();
    }
    bench::RecordFloor(kInvoicesFloor, state, clock);
}
BENCHMARK(BM_GroupDeletesAndAddsInvoices)->Unit(benchmark::kMillisecond);

void BM_ActionDeletesInvoices(benchmark::State& state) {
    bench::IterationClock clock;
    for (auto _ : state) {
        state.PauseTiming();
        auto bench = std::make_unique<UserActionBenchGroup>();
        auto action = std::make_unique<QLRUserAction>(bench->group.get(), 0, 0, 0, 0);
        state.ResumeTiming();
        clock.Start();
        for (const std::uint32_t position : bench->positions)
            action->DeleteFacture(position);
        benchmark::DoNotOptimize(action->GetItems().size());
        clock.Stop();
        state.PauseTiming();
        action.reset();
        bench.reset();
        state.ResumeTiming();
    }
    bench::ReportRatio(kInvoicesFloor, state, clock, 3);
}
BENCHMARK(BM_ActionDeletesInvoices)->Unit(benchmark::kMillisecond);

// Undo then Redo of the deletion, each timed as one.
void BM_ActionUndoRedo(benchmark::State& state) {
    UserActionBenchGroup bench;
    QLRUserAction action(bench.group.get(), 0, 0, 0, 0);
    for (const std::uint32_t position : bench.positions)
        action.DeleteFacture(position);
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        action.Undo();
        action.Redo();
        clock.Stop();
    }
    bench::ReportRatio(kInvoicesFloor, state, clock, 3);
}
BENCHMARK(BM_ActionUndoRedo)->Unit(benchmark::kMillisecond);

}  // namespace
