// The group's detail display shown in the main window with criteria that every operation of ten
// accounts of 10,000 operations meets, then left, beside a plain Qt tree widget filled with as
// many rows of the same five texts and shown. Run it with QT_QPA_PLATFORM=offscreen where there
// is no screen.

#include "app/group/displays/QLRGroupDisplays.h"
#include "app/group/displays/QLRMainWindowGroupeDetailDisplay.h"
#include "app/shell/mainwindow/QLRMainWindow.h"
#include "app/shell/mainwindow/QLRMainWindowIds.h"
#include "benchmarks/BenchFloor.h"
#include "benchmarks/BenchGroup.h"
#include "benchmarks/BenchViews.h"
#include "model/context/QLREditorServices.h"

#include <QTreeWidget>

#include <benchmark/benchmark.h>

namespace {

constexpr const char* kDetailFloor = "detail rows";
constexpr std::int16_t kDetailSearchModule = 10;
constexpr int kDetailRows = bench::TenComptesGroup::kComptes * bench::TenComptesGroup::kOperationsPerCompte;

// The criteria dialog validated as it opens: an empty mask, which every operation meets.
class EveryOperationCriteria : public QLREditorServices {
public:
    bool EditUserSelectionMask(QLRUserPreferences*, StringPtr, QLRSelectionMask&, std::uint8_t, bool, bool,
                               bool) override {
        return true;
    }
};

// The group in a main window, its accounts open and ticked for the search; made once for the run.
class DetailBenchWindow {
public:
    DetailBenchWindow() : mGroup("qlr-bench-group-detail-") {
        platform::EnsureApplication();
        platform::SetViewAnimationAvailable(false);
        SetEditorServices(&mCriteria);
        RegisterGroupDisplays(GetDisplayRegistry());
        for (std::int32_t position = 1; position <= mGroup.group->CountComptes(); ++position)
            mGroup.group->SetCompteInModule(position, kDetailSearchModule, true);
        mWindow = mGroup.app.NewMainWindow();
        mWindow->SelectItem(qlr_item::kGroupe, true, false);
    }
    ~DetailBenchWindow() { SetEditorServices(nullptr); }

    QLRMainWindow& Window() { return *mWindow; }

private:
    bench::TenComptesGroup mGroup;
    EveryOperationCriteria mCriteria;
    QLRMainWindow* mWindow = nullptr;
};

DetailBenchWindow& Shared() {
    static DetailBenchWindow window;
    return window;
}

void BM_PlainTreeOfTheDetailsRows(benchmark::State& state) {
    Shared();
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        QTreeWidget tree;
        tree.setColumnCount(5);
        QList<QTreeWidgetItem*> rows;
        rows.reserve(kDetailRows);
        for (int n = 0; n < kDetailRows; ++n)
            rows.append(new QTreeWidgetItem(QStringList{QStringLiteral("15/05/24"), QStringLiteral("Opération %1").arg(n),
                                                        QStringLiteral("Compte %1").arg(n % 10 + 1),
                                                        QStringLiteral("Loyer"),
                                                        QLocale(QLocale::French).toString(-10.0 - n % 97, 'f', 2)}));
        tree.addTopLevelItems(rows);
        tree.resize(1000, 600);
        tree.show();
        tree.viewport()->repaint();
        clock.Stop();
    }
    bench::RecordOrReport(true, kDetailFloor, state, clock);
}
BENCHMARK(BM_PlainTreeOfTheDetailsRows)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_GroupDetailShownAndLeft(benchmark::State& state) {
    QLRMainWindow& window = Shared().Window();
    std::uint32_t lines = 0;
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        window.ShowDisplay(QLRMainWindowGroupeDetailDisplay::kKind.displayId, true);
        bench::SettleEvents();
        if (auto* detail = dynamic_cast<QLRMainWindowGroupeSearchDisplay*>(window.GetCurrentDisplay()))
            lines = detail->CountItems();
        window.ShowDisplay(1004, true);
        clock.Stop();
    }
    state.counters["lines"] = lines;
    bench::RecordOrReport(false, kDetailFloor, state, clock);
}
BENCHMARK(BM_GroupDetailShownAndLeft)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
