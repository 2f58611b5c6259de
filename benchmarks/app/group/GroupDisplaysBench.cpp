// The group's display tree built and taken down again, and a table display of 300 rows over 24
// months shown and left, each beside a plain Qt tree or table widget of the same size filled and
// shown. Run it with QT_QPA_PLATFORM=offscreen where there is no screen.

#include "app/group/displays/QLRGroupDisplays.h"
#include "app/shell/QLRContainer.h"
#include "app/shell/mainwindow/QLRMainWindow.h"
#include "app/shell/mainwindow/QLRMainWindowIds.h"
#include "benchmarks/BenchFloor.h"
#include "benchmarks/BenchFolder.h"
#include "benchmarks/BenchViews.h"
#include "documents/group/QLRUserPreferences.h"
#include "platform/settings/PreferenceStore.h"
#include "tests/app/group/displays/GridDisplays.h"

#include <QTableWidget>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The id under which the grid is registered below, and by which the table benchmark shows it.
constexpr std::int16_t kGridDisplay = 3072;
constexpr std::int16_t kRows = 300;
constexpr std::int16_t kMonths = 24;
// The group tree's sections and entries at most.
constexpr int kSections = 8;
constexpr int kEntriesPerSection = 5;

// Fixes the test grid at 300 rows by 24 months, or 7,200 cells, the size that the plain table
// widget is given too.
class BigGridDisplay : public testing_group_displays::GridDisplay {
public:
    BigGridDisplay(QLRMainWindow* owner, std::int16_t itemId, std::int16_t displayId, CPContainerView* container,
                   QLRUserPreferences& group)
        : GridDisplay(owner, itemId, displayId, container, group, kRows, kMonths) {}
};

// The main window open on a new group, the grid registered; made once for the run.
class BenchWindow {
public:
    BenchWindow() : mFolder("qlr-bench-group-displays-") {
        // The override is set before mApp.Start(), so the application starts with a preferences
        // file in the benchmark's own folder.
        platform::SetPreferencesFileOverride((mFolder.path / "prefs.ini").string());
        platform::EnsureApplication();
        platform::SetViewAnimationAvailable(false);
        RegisterGroupDisplays(GetDisplayRegistry());
        RegisterGroupDisplay(GetDisplayRegistry(), kGridDisplay, kGridDisplay,
                             [](QLRMainWindow& window, std::int16_t itemId, std::int16_t displayId,
                                CPContainerView& container, const QLRDisplayDocument& document) -> QLRMainWindowDisplay* {
                                 // The grid takes the group by reference, so without a group there
                                 // is no display to make.
                                 if (document.group == nullptr)
                                     return nullptr;
                                 // The cast names the base through which the new display becomes
                                 // the QLRMainWindowDisplay pointer that the lambda returns.
                                 return static_cast<QLRMainWindowGroupeDisplay*>(
                                     new BigGridDisplay(&window, itemId, displayId, &container, *document.group));
                             });
        mApp.Start();
        mApp.OpenGroup(bench::Spec(mFolder.path / "Groupe.soc"), true);
    }
    ~BenchWindow() { platform::SetPreferencesFileOverride(""); }

    QLRMainWindow& Window() { return *mApp.GetMainWindow(1); }

private:
    // Declared before mApp, so it is made first and destroyed last: the folder outlasts the
    // application whose group and preferences files lie in it.
    bench::Folder mFolder;
    QLRCocoaApplication mApp;
};

BenchWindow& Shared() {
    static BenchWindow window;
    return window;
}

void BM_PlainTreeWidgetFloor(benchmark::State& state) {
    // Called for its setup alone: a Qt widget cannot be made before the application object, which
    // the shared window's constructor sees to.
    Shared();
    // The widget is made and shown once, outside the clock, as the main window is for the group
    // tree; the passes time its filling, painting and emptying.
    QTreeWidget tree;
    tree.resize(220, 600);
    tree.show();
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        for (int s = 0; s < kSections; ++s) {
            auto* section = new QTreeWidgetItem(&tree, QStringList(QStringLiteral("Section %1").arg(s)));
            for (int e = 0; e < kEntriesPerSection; ++e)
                new QTreeWidgetItem(section, QStringList(QStringLiteral("Entrée %1").arg(e)));
            // Sections 0, 2, 4 and 6 are open, which leaves 8 + 4 * 5 = 28 rows unfolded out of 48
            // items.
            section->setExpanded(s % 2 == 0);
        }
        // repaint() paints at once, where update() would wait for the event loop and fall outside
        // the clock. The clear() after it deletes the items, so each pass starts from an empty
        // tree.
        tree.viewport()->repaint();
        tree.clear();
        clock.Stop();
    }
    bench::RecordOrReport(true, "tree", state, clock);
}
BENCHMARK(BM_PlainTreeWidgetFloor)->Unit(benchmark::kMillisecond);

void BM_GroupTreeBuiltAndRemoved(benchmark::State& state) {
    QLRMainWindow& window = Shared().Window();
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        // Selecting the group builds its tree and selecting home takes it down, so the next pass
        // has to build it again.
        window.SelectItem(qlr_item::kGroupe, true, false);
        benchmark::DoNotOptimize(window.GetDisplayView());
        window.SelectItem(qlr_item::kHome, false, false);
        clock.Stop();
    }
    bench::RecordOrReport(false, "tree", state, clock);
    bench::ReportDisplayAim(state);
}
BENCHMARK(BM_GroupTreeBuiltAndRemoved)->Unit(benchmark::kMillisecond);

void BM_PlainTableWidgetFloor(benchmark::State& state) {
    Shared();
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        QTableWidget table(kRows, kMonths);
        // The table owns the items it is given and deletes them with itself at the end of the
        // pass. Row 1, column 2 holds 100 + 20, written "120,00" in the French locale.
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kMonths; ++c)
                table.setItem(r, c, new QTableWidgetItem(QLocale(QLocale::French).toString(100.0 * r + 10.0 * c, 'f', 2)));
        table.resize(1000, 600);
        table.show();
        table.viewport()->repaint();
        clock.Stop();
    }
    bench::RecordOrReport(true, "table", state, clock);
}
BENCHMARK(BM_PlainTableWidgetFloor)->Unit(benchmark::kMillisecond);

void BM_TableDisplayShownAndLeft(benchmark::State& state) {
    QLRMainWindow& window = Shared().Window();
    // The group is selected before the clock starts, so the building of its tree is not counted in
    // the display's time.
    window.SelectItem(qlr_item::kGroupe, true, false);
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        window.ShowDisplay(kGridDisplay, true);
        bench::SettleEvents();
        // Leaving for another display within the pass makes the next one show the grid anew
        // instead of finding it already current.
        window.ShowDisplay(1201, true);
        clock.Stop();
    }
    bench::RecordOrReport(false, "table", state, clock);
    bench::ReportDisplayAim(state);
}
BENCHMARK(BM_TableDisplayShownAndLeft)->Unit(benchmark::kMillisecond);

}  // namespace
