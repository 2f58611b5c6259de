// The detail of an account of 30,000 operations, one in ten with a split line, VAT and split lines
// apart: its fill, a re-sort by label, one change reaching it, and in its window the last screen's
// rows with their running balances and every row's texts as an export takes them. Their floors:
// merely walking the same operations and split lines, and a plain std::stable_sort of as many lines
// on keys worked out beforehand. One change is held to an action's 100 ms, the last screen with
// every row's texts to a display's 300 ms. Run it with QT_QPA_PLATFORM=offscreen where there is no
// screen.

#include "app/account/detail/QLRCompteDetailFilters.h"
#include "app/account/detail/QLRDetail.h"
#include "app/account/detail/QLRDetailViews.h"
#include "benchmarks/BenchAccountFile.h"
#include "benchmarks/BenchFloor.h"
#include "benchmarks/BenchFolder.h"
#include "documents/account/QLR3Compte.h"
#include "model/records/ListKeys.h"
#include "platform/resources/ResourceFile.h"
#include "platform/time/Timer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace {

// Times a QLRDetail over a temporary account file, which each benchmark builds anew through
// DetailAccount. The walk and the plain sort record their times with RecordFloor under the two
// names below; the fill and the re-sort then pass the same names to ReportRatio. Google Benchmark
// runs benchmarks in the order they are registered unless told otherwise, so each floor has to
// stay above the benchmark measured against it. The last two benchmarks use no floor and report
// against a time aim instead.
constexpr std::uint16_t kDetailOperations = 30000;
constexpr const char* kFillFloor = "walk";
constexpr const char* kSortFloor = "stable sort";

// Writes the data file and its resource file, opens the account on them, then adds the split lines
// through the account itself. The constructor has to keep that order, as Open reads what the
// earlier lines wrote.
class DetailAccount {
public:
    DetailAccount() : mFolder("qlr-bench-detail-"), mFile(mFolder.path / "Detail.cpt") {
        const std::vector<std::uint8_t> data = bench::AccountDataPart(kDetailOperations);
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the account opens the file.
        std::ofstream(mFile, std::ios::binary)
            .write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
        platform::ResourceFile::Create(mFile.string() + ".rsrc");
        compte = std::make_unique<QLR3Compte>(nullptr, nullptr, bench::Spec(mFile));
        compte->Open(false, true, false);
        Operation operation;
        std::uint32_t position = 0;
        std::vector<std::uint32_t> positions;
        // Positions are gathered in a walk of their own, so that no split line is added while the
        // walk is still going on.
        for (bool found = compte->FirstOperation(operation, position); found;
             found = compte->NextOperation(operation, position))
            positions.push_back(position);
        // Takes indexes 0, 10, 20 and so on: 30,000 positions give 3,000 split lines, the last one
        // on index 29,990.
        for (std::size_t i = 0; i < positions.size(); i += 10) {
            SousOperation split;
            split.montant = -1.0;
            split.montantTva = -0.2;
            std::uint32_t at = 0;
            compte->AddSousOperation(positions[i], split, at);
        }
        // Position of the operation that BM_OneChangeReachingTheDetail changes; 0 stands for an
        // account where the walk found nothing.
        first = positions.empty() ? 0 : positions.front();
    }

    std::unique_ptr<QLR3Compte> compte;
    std::uint32_t first = 0;

private:
    // Has to stay above mFile, whose initializer reads mFolder.path: members are initialized in
    // the order of their declaration.
    bench::Folder mFolder;
    std::filesystem::path mFile;
};

// A detail without views: the lines, their order and their totals.
std::unique_ptr<QLRDetail> MakeDetail(QLR3Compte& compte) {
    // The filter is built on the account, so the account has to outlive the detail. Callers
    // declare the account first, and locals are destroyed in reverse order.
    auto* filter = new QLRCompteDetailFilter(compte, true, true, 7, 2, 2);
    auto detail = std::make_unique<QLRDetail>(nullptr, nullptr, filter, 0, 0, 1, nullptr, nullptr, true);
    return detail;
}

void BM_WalkOfTheSameOperations(benchmark::State& state) {
    DetailAccount account;
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        std::uint32_t count = 0;
        Operation operation;
        SousOperation split;
        std::uint32_t position = 0;
        for (bool found = account.compte->FirstOperation(operation, position); found;
             found = account.compte->NextOperation(operation, position)) {
            ++count;
            std::uint32_t at = 0;
            // Operations without split lines skip the inner walk. With one split line on 3,000 of
            // the 30,000 operations, count ends at 33,000.
            if (operation.sousOpsNbr > 0)
                for (bool line = account.compte->FirstSousOperation(operation, split, at); line;
                     line = account.compte->NextSousOperation(operation, split, at))
                    ++count;
        }
        clock.Stop();
        benchmark::DoNotOptimize(count);
    }
    bench::RecordFloor(kFillFloor, state, clock);
}
BENCHMARK(BM_WalkOfTheSameOperations)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_DetailFill(benchmark::State& state) {
    DetailAccount account;
    auto detail = MakeDetail(*account.compte);
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        // Emptying first makes each pass a whole fill instead of a refresh over lines already
        // there; the emptying is part of the measured time.
        detail->ClearItems();
        detail->Refresh();
        clock.Stop();
    }
    state.counters["lines"] = detail->CountItems();
    bench::ReportRatio(kFillFloor, state, clock, 5);
}
BENCHMARK(BM_DetailFill)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_StableSortOfAsManyLines(benchmark::State& state) {
    DetailAccount account;
    auto detail = MakeDetail(*account.compte);
    detail->Refresh();
    // Keys are worked out once, outside the timed loop, so the floor holds the sorting alone and
    // not the reading of operations.
    std::vector<std::pair<ListSortKey, DetailItem>> keyed;
    // Items are numbered from 1, so the loop runs up to and including CountItems().
    for (std::uint32_t index = 1; index <= detail->CountItems(); ++index) {
        const DetailItem item = detail->GetItem(index);
        Operation operation;
        account.compte->GetOperation(item.operation, operation);
        keyed.emplace_back(MakeOperationSortKey(*account.compte, operation, list_column::kLibelle), item);
    }
    bench::IterationClock clock;
    for (auto _ : state) {
        state.PauseTiming();
        // Each pass sorts a fresh copy; sorting the same vector again would time lines already in
        // order. The copy is made with the timing paused and before the clock starts, so neither
        // measure counts it.
        auto lines = keyed;
        state.ResumeTiming();
        clock.Start();
        std::stable_sort(lines.begin(), lines.end(),
                         [](const auto& a, const auto& b) { return CompareListSortKeys(a.first, b.first) < 0; });
        clock.Stop();
        benchmark::DoNotOptimize(lines.data());
    }
    bench::RecordFloor(kSortFloor, state, clock);
}
BENCHMARK(BM_StableSortOfAsManyLines)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_DetailResortByLabel(benchmark::State& state) {
    DetailAccount account;
    auto detail = MakeDetail(*account.compte);
    detail->Refresh();
    bench::IterationClock clock;
    // The direction flips after each pass (ascending in passes 1, 3 and 5, descending in 2 and 4),
    // so no pass asks again for the order the previous one set.
    bool ascending = true;
    for (auto _ : state) {
        clock.Start();
        detail->SetSortOrder(list_column::kLibelle, ascending);
        clock.Stop();
        ascending = !ascending;
    }
    bench::ReportRatio(kSortFloor, state, clock, 10);
}
BENCHMARK(BM_DetailResortByLabel)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_OneChangeReachingTheDetail(benchmark::State& state) {
    DetailAccount account;
    auto detail = MakeDetail(*account.compte);
    detail->Refresh();
    Operation operation;
    account.compte->GetOperation(account.first, operation);
    for (auto _ : state) {
        // The amount goes down by 1 at each pass, so the record handed over differs from the last
        // one. The detail is not called in this loop but has to stay alive: what it does here
        // comes from ChangeOperation.
        operation.montant -= 1.0;
        account.compte->ChangeOperation(account.first, operation);
    }
    bench::ReportActionAim(state);
}
BENCHMARK(BM_OneChangeReachingTheDetail)->Unit(benchmark::kMillisecond)->Iterations(100);

// In its window: the last screen with running balances, then every row's texts.
void BM_LastScreenAndExportWithRunningBalances(benchmark::State& state) {
    // Has to come before CreateViews, since Qt needs an application object before any widget is
    // built.
    platform::EnsureApplication();
    DetailAccount account;
    auto* filter = new QLRCompteDetailFilter(*account.compte, true, true, 7, 2, 2);
    filter->SetShowBalance(true);
    auto* detail = new QLRDetail(nullptr, nullptr, filter, 0, 0, 1, nullptr, nullptr, true);
    detail->CreateViews(nullptr, nullptr, nullptr);
    QLRDetailListView* list = detail->GetListView();
    const std::int16_t columns[] = {detail_column::kDate, detail_column::kLibelle, detail_column::kCategorie,
                                    detail_column::kMontant, detail_column::kSolde};
    // Signed on purpose: with an unsigned count, count - 40 would wrap to a huge number for a
    // short list instead of going below 1.
    const auto count = static_cast<std::int32_t>(detail->CountItems());
    for (auto _ : state) {
        // A change of order drops the balances: each pass works them out again.
        detail->SetSortOrder(list_column::kDate, true);
        Str255 text;
        // Reads 41 rows, both ends included: 33,000 lines give rows 32,960 to 33,000, while 20
        // lines start from row 1.
        for (std::int32_t row = std::max(1, count - 40); row <= count; ++row)
            for (std::int16_t column : columns)
                list->GetCellText(row, column, text);
        // Starts again from row 1, so the last rows are read a second time, as when an export
        // follows a display.
        for (std::int32_t row = 1; row <= count; ++row)
            for (std::int16_t column : columns)
                list->GetCellText(row, column, text);
        benchmark::DoNotOptimize(text[0]);
    }
    bench::ReportDisplayAim(state);
    // This detail is a raw pointer given back through Release, while the account, a local
    // destroyed at the end of the function, still exists.
    QLRDetail::Release(detail);
}
BENCHMARK(BM_LastScreenAndExportWithRunningBalances)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
