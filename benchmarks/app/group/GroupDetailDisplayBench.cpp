// The group's detail display shown in the main window with criteria that every operation of ten
// accounts of 10,000 operations meets, then left, beside a plain Qt tree widget filled with as
// many rows of the same five texts and shown. Run it with QT_QPA_PLATFORM=offscreen where there
// is no screen.

#include "app/group/displays/QLRGroupDisplays.h"
#include "app/group/displays/QLRMainWindowGroupeDetailDisplay.h"
#include "app/shell/mainwindow/QLRMainWindow.h"
#include "app/shell/mainwindow/QLRMainWindowIds.h"
#include "benchmarks/BenchGroup.h"
#include "benchmarks/app/group/GroupDisplayBenchTools.h"
#include "model/context/QLREditorServices.h"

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
    bench_group_display::RunPlainTree(state, kDetailFloor, kDetailRows, [](int n) {
        return QStringList{QStringLiteral("15/05/24"), QStringLiteral("Opération %1").arg(n),
                           QStringLiteral("Compte %1").arg(n % 10 + 1), QStringLiteral("Loyer"),
                           QLocale(QLocale::French).toString(-10.0 - n % 97, 'f', 2)};
    });
}
BENCHMARK(BM_PlainTreeOfTheDetailsRows)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_GroupDetailShownAndLeft(benchmark::State& state) {
    bench_group_display::RunShownAndLeft(state, Shared().Window(), QLRMainWindowGroupeDetailDisplay::kKind.displayId,
                                         kDetailFloor, [](QLRMainWindowDisplay* shown) -> std::uint32_t {
                                             auto* detail = dynamic_cast<QLRMainWindowGroupeSearchDisplay*>(shown);
                                             return detail != nullptr ? detail->CountItems() : 0;
                                         });
}
BENCHMARK(BM_GroupDetailShownAndLeft)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
