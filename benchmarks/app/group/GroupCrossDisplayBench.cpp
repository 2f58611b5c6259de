// The group's receipts by client (twelve months, 500 clients, in one line and in three lines a
// cell) shown in the main window over ten accounts of 10,000 operations, then left, beside a plain
// Qt table widget of the same rows and columns filled and shown. Run it with
// QT_QPA_PLATFORM=offscreen where there is no screen.

#include "app/group/analyses/cross/QLRUserSuiviCroise.h"
#include "app/group/displays/QLRGroupDisplays.h"
#include "app/group/displays/QLRMainWindowGroupeTableDisplay.h"
#include "app/shell/mainwindow/QLRMainWindow.h"
#include "app/shell/mainwindow/QLRMainWindowIds.h"
#include "benchmarks/BenchFloor.h"
#include "benchmarks/BenchTiersGroup.h"
#include "benchmarks/BenchViews.h"
#include "framework/foundation/text/DateText.h"
#include "framework/lists/CPTableHeader.h"
#include "framework/lists/CPTableView.h"

#include <benchmark/benchmark.h>

namespace {

constexpr const char* kCrossDisplayFloor = "receipts by client";
constexpr std::int16_t kRecettesParClients = 3085;
// The accounts list, which costs little to show.
constexpr std::int16_t kCrossElsewhere = 1001;
constexpr std::uint16_t kCrossClients = 500;
constexpr std::uint16_t kCrossPerCompte = 10000;

// The group in a main window over a year of its operations, its cross tables in `mode`.
class CrossBenchWindow {
public:
    CrossBenchWindow()
        : mGroup("qlr-bench-group-cross-display-", std::vector<std::uint16_t>(10, kCrossPerCompte), kCrossClients,
                 "Ventes") {
        platform::EnsureApplication();
        platform::SetViewAnimationAvailable(false);
        RegisterGroupDisplays(GetDisplayRegistry());
        QLRUserPreferences& group = *mGroup.group;
        for (std::int32_t position = 1; position <= group.CountComptes(); ++position)
            group.SetCompteInModule(position, QLRUserSuiviCroise::kModuleNumber, true);
        mWindow = mGroup.app.NewMainWindow();
        mWindow->SelectItem(qlr_item::kGroupe, true, false);
        SetMode(1);
        // The table's size, for the floor.
        mWindow->ShowDisplay(kRecettesParClients, true);
        if (auto* shown = dynamic_cast<QLRMainWindowGroupeTableDisplay*>(mWindow->GetCurrentDisplay())) {
            rows = shown->GetTableView()->GetStripHeader(CPTableView::kLeft)->CountEntries();
            columns = shown->GetTableView()->GetStripHeader(CPTableView::kTop)->CountEntries();
        }
        mWindow->ShowDisplay(kCrossElsewhere, true);
    }

    // The shared settings of the cross tables: the year of the operations, in that line mode.
    void SetMode(std::uint16_t mode) {
        QLRCompteBilanCroisePrefs prefs;
        mGroup.group->GetBilanCroisePrefs(prefs);
        CPMonthPeriod year(1, GetCPDateYear(bench::kFirstDate), 12, GetCPDateYear(bench::kFirstDate));
        prefs.period.begin = year.GetStartDate();
        prefs.period.end = year.GetEndDate();
        prefs.displayMode = mode;
        mGroup.group->SetBilanCroisePrefs(prefs);
    }

    QLRMainWindow& Window() { return *mWindow; }
    int rows = 0;
    int columns = 0;

private:
    bench::TiersGroup mGroup;
    QLRMainWindow* mWindow = nullptr;
};

CrossBenchWindow& Shared() {
    static CrossBenchWindow window;
    return window;
}

void BM_PlainTableOfTheClientsFigures(benchmark::State& state) {
    const CrossBenchWindow& shared = Shared();
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        bench::PlainFiguresTableShown(shared.rows, shared.columns);
        clock.Stop();
    }
    bench::RecordOrReport(true, kCrossDisplayFloor, state, clock);
}
BENCHMARK(BM_PlainTableOfTheClientsFigures)->Unit(benchmark::kMillisecond);

// Argument: the line mode, 1 (one line a cell) or 5 (three years, three lines).
void BM_RecettesParClientsShownAndLeft(benchmark::State& state) {
    CrossBenchWindow& shared = Shared();
    shared.SetMode(static_cast<std::uint16_t>(state.range(0)));
    QLRMainWindow& window = shared.Window();
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        bench::ShowAndLeave(window, kRecettesParClients, kCrossElsewhere);
        clock.Stop();
    }
    state.counters["columns"] = shared.columns;
    bench::RecordOrReport(false, kCrossDisplayFloor, state, clock);
    bench::ReportDisplayAim(state);
}
BENCHMARK(BM_RecettesParClientsShownAndLeft)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
