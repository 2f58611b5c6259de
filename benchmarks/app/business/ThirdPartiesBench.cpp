// The third parties over large groups: the clients' balances table (300 clients, 24 months, the
// same months one and two years back) over three accounts of 100,000 operations in all, and the
// account statement of one client whose account holds 30,000 operations; each beside a plain read
// of the same operations.

#include "app/business/thirdparties/QLRCompteTiersReport.h"
#include "app/business/thirdparties/QLRUserTiers.h"
#include "app/shell/QLRContainer.h"
#include "benchmarks/BenchAccountFile.h"
#include "benchmarks/BenchFloor.h"
#include "benchmarks/BenchFolder.h"
#include "benchmarks/BenchTiersGroup.h"
#include "documents/account/QLRCompte.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "platform/resources/ResourceFile.h"
#include "platform/settings/PreferenceStore.h"
#include "platform/time/Timer.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

// Holds two pairs of benchmarks, each made of a plain read and the feature that works on the same
// operations. One pair recomputes a table of client balances, the other computes the page range of
// a client's statement, and each pair shares a group of its own. Within a pair the plain read is
// registered first and records its time under the pair's name, which the second function uses for
// its ratio.
constexpr const char* kTableFloor = "group operations read";
constexpr const char* kStatementFloor = "statement operations read";
constexpr std::uint16_t kClients = 300;
// A count is held in 16 bits, at most 65,535, so the 100,000 operations have to be divided among
// several accounts.
constexpr std::uint16_t kPerCompte[] = {34000, 33000, 33000};
constexpr std::uint16_t kStatementOperations = 30000;

bench::TiersGroup& ClientsGroup() {
    static bench::TiersGroup group("qlr-bench-tiers-", {kPerCompte[0], kPerCompte[1], kPerCompte[2]}, kClients);
    return group;
}

void BM_ReadingTheGroupsOperations(benchmark::State& state) {
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        benchmark::DoNotOptimize(ClientsGroup().ReadAll());
        clock.Stop();
    }
    bench::RecordFloor(kTableFloor, state, clock);
}
BENCHMARK(BM_ReadingTheGroupsOperations)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_TheClientsTableInModeFive(benchmark::State& state) {
    QLRUserTiersPrefs prefs;
    // The group's present preferences are read first, so that only the mode and the period differ
    // when they are stored again.
    ClientsGroup().group->GetTiersPrefs(prefs);
    prefs.displayMode = 5;
    prefs.period.begin = bench::kFirstDate;
    // The last day is 729 days after the first, which makes 730 days with both ends counted, or
    // two years of 365.
    prefs.period.end = bench::kFirstDate + 729 * bench::kDay;
    ClientsGroup().group->SetTiersPrefs(prefs);
    // Made after the preferences are stored in the group. It gets no view here, so the figure is
    // for the recomputing and not for drawing.
    QLRUserClients clients(*ClientsGroup().group, false);
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        clients.GetTable().RecomputeAndBroadcast();
        clock.Stop();
    }
    bench::ReportRatio(kTableFloor, state, clock);
    bench::ReportAim(state, 2.0);
}
BENCHMARK(BM_TheClientsTableInModeFive)->Unit(benchmark::kMillisecond)->Iterations(5);

bench::TiersGroup& StatementGroup() {
    // One account and one client, so the client numbered 1 below owns the whole statement.
    static bench::TiersGroup group("qlr-bench-extrait-", {kStatementOperations}, 1);
    return group;
}

void BM_ReadingTheStatementsOperations(benchmark::State& state) {
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        benchmark::DoNotOptimize(StatementGroup().ReadAll());
        clock.Stop();
    }
    bench::RecordFloor(kStatementFloor, state, clock);
}
BENCHMARK(BM_ReadingTheStatementsOperations)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_TheStatementOfOneClient(benchmark::State& state) {
    // The statement's font is looked up among the application's.
    platform::EnsureApplication();
    QLRCompteClientReport report(*StatementGroup().group, 1, nullptr);
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        std::uint16_t across = 0;
        std::uint16_t down = 0;
        bool acrossFirst = false;
        // The page range is what sets the measured work going: the number of pages down comes back
        // through the reference and is kept as the result.
        report.GetPageRange(Rect{0, 0, 800, 560}, across, down, acrossFirst);
        benchmark::DoNotOptimize(down);
        clock.Stop();
        // Read once the clock has stopped. Each pass overwrites the counter with the number of
        // lines in the statement, which shows the size of the work beside its time.
        state.counters["lines"] = static_cast<double>(report.GetLines().GetCount());
    }
    bench::ReportRatio(kStatementFloor, state, clock);
    bench::ReportAim(state, 10.0);
}
BENCHMARK(BM_TheStatementOfOneClient)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
