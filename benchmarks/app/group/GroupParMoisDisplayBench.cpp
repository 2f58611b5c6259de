// The group's result by month (twelve months, every category) shown in the main window over ten
// accounts of 10,000 operations, then left, beside a plain Qt table widget of the same rows and
// columns filled and shown. Run it with QT_QPA_PLATFORM=offscreen where there is no screen.

#include "app/group/displays/QLRGroupDisplays.h"
#include "app/group/displays/QLRMainWindowGroupeParMoisDisplays.h"
#include "app/shell/mainwindow/QLRMainWindow.h"
#include "app/shell/mainwindow/QLRMainWindowIds.h"
#include "benchmarks/BenchFloor.h"
#include "benchmarks/BenchGroup.h"
#include "benchmarks/BenchViews.h"
#include "framework/foundation/text/DateText.h"
#include "framework/lists/CPTableHeader.h"
#include "model/records/OperationRecords.h"

#include <benchmark/benchmark.h>

namespace {

constexpr const char* kParMoisFloor = "result by month";
constexpr std::int16_t kResultatParMois = 3102;
// The accounts list, which costs little to show.
constexpr std::int16_t kElsewhere = 1001;

// The group in a main window over the year of its operations; made once for the run.
class ParMoisBenchWindow {
public:
    ParMoisBenchWindow() : mGroup("qlr-bench-group-par-mois-") {
        platform::EnsureApplication();
        platform::SetViewAnimationAvailable(false);
        RegisterGroupDisplays(GetDisplayRegistry());
        QLRUserPreferences& group = *mGroup.group;
        for (std::int32_t position = 1; position <= group.CountComptes(); ++position)
            group.SetCompteInModule(position, QLRUserBilan::kModuleNumber, true);
        Operation first;
        std::uint32_t place = 0;
        mGroup.comptes.front()->FirstOperation(first, place);
        QLRCompteBilanPrefs prefs;
        group.GetBilanPrefs(prefs, 0);
        CPMonthPeriod year(1, GetCPDateYear(first.date), 12, GetCPDateYear(first.date));
        prefs.period.begin = year.GetStartDate();
        prefs.period.end = year.GetEndDate();
        group.SetBilanPrefs(prefs, 0);
        mWindow = mGroup.app.NewMainWindow();
        mWindow->SelectItem(qlr_item::kGroupe, true, false);
        // The table's size, for the floor.
        mWindow->ShowDisplay(kResultatParMois, true);
        if (auto* shown = dynamic_cast<QLRMainWindowGroupeTableDisplay*>(mWindow->GetCurrentDisplay())) {
            rows = shown->GetTableView()->GetStripHeader(CPTableView::kLeft)->CountEntries();
            columns = shown->GetTableView()->GetStripHeader(CPTableView::kTop)->CountEntries();
        }
        mWindow->ShowDisplay(kElsewhere, true);
    }

    QLRMainWindow& Window() { return *mWindow; }
    int rows = 0;
    int columns = 0;

private:
    bench::TenComptesGroup mGroup;
    QLRMainWindow* mWindow = nullptr;
};

ParMoisBenchWindow& Shared() {
    static ParMoisBenchWindow window;
    return window;
}

void BM_PlainTableOfTheResultsFigures(benchmark::State& state) {
    const ParMoisBenchWindow& shared = Shared();
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        bench::PlainFiguresTableShown(shared.rows, shared.columns);
        clock.Stop();
    }
    bench::RecordOrReport(true, kParMoisFloor, state, clock);
}
BENCHMARK(BM_PlainTableOfTheResultsFigures)->Unit(benchmark::kMillisecond);

void BM_ResultatParMoisShownAndLeft(benchmark::State& state) {
    QLRMainWindow& window = Shared().Window();
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        bench::ShowAndLeave(window, kResultatParMois, kElsewhere);
        clock.Stop();
    }
    state.counters["rows"] = Shared().rows;
    bench::RecordOrReport(false, kParMoisFloor, state, clock);
    bench::ReportDisplayAim(state);
}
BENCHMARK(BM_ResultatParMoisShownAndLeft)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
