// The group's outstanding receipts shown in the main window over ten business accounts of 10,000
// operations and 1,000 planned sales each, then left, beside a plain Qt tree widget filled with as
// many rows of the same five texts and shown. Run it with QT_QPA_PLATFORM=offscreen where there is
// no screen.

#include "app/group/displays/QLRGroupDisplays.h"
#include "app/group/displays/QLRMainWindowGroupeEncoursDisplays.h"
#include "app/shell/mainwindow/QLRMainWindow.h"
#include "app/shell/mainwindow/QLRMainWindowIds.h"
#include "benchmarks/BenchGroup.h"
#include "benchmarks/app/group/GroupDisplayBenchTools.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/records/GroupListRecords.h"

#include <benchmark/benchmark.h>

namespace {

constexpr const char* kEncoursFloor = "outstanding rows";
constexpr int kPlannedPerCompte = 1000;
constexpr int kEncoursRows = bench::TenComptesGroup::kComptes * kPlannedPerCompte;

// The group in a main window, its accounts professional, their category a sales one, each with
// its planned sales; made once for the run.
class EncoursBenchWindow {
public:
    EncoursBenchWindow() : mGroup("qlr-bench-group-encours-") {
        platform::EnsureApplication();
        platform::SetViewAnimationAvailable(false);
        RegisterGroupDisplays(GetDisplayRegistry());
        QLRUserPreferences& group = *mGroup.group;
        const unsigned char loyer[] = {5, 'L', 'o', 'y', 'e', 'r'};
        CPResourceSet& categories = *group.GetCategoriesSet();
        const Categorie sales(Categorie::kIncome);
        categories.Set(categories.GetIDByName(loyer), &sales, sizeof sales);
        for (std::int32_t position = 1; position <= group.CountComptes(); ++position)
            group.SetCompteInModule(position, qlr_groupe_encours::kProComptes, true);
        for (QLRCompte* compte : mGroup.comptes) {
            compte->ExpectNewRecords(kPlannedPerCompte);
            for (int n = 0; n < kPlannedPerCompte; ++n) {
                Operation operation;
                operation.montant = 100.0 + n % 97;
                operation.status = 0;
                operation.categorie = static_cast<std::uint16_t>(compte->GetCategoriesSet()->GetIDByName(loyer));
                std::uint32_t position = 0;
                compte->AddOperation(operation, position, false);
            }
        }
        mWindow = mGroup.app.NewMainWindow();
        mWindow->SelectItem(qlr_item::kGroupe, true, false);
    }

    QLRMainWindow& Window() { return *mWindow; }

private:
    bench::TenComptesGroup mGroup;
    QLRMainWindow* mWindow = nullptr;
};

EncoursBenchWindow& SharedEncours() {
    static EncoursBenchWindow window;
    return window;
}

void BM_PlainTreeOfTheOutstandingRows(benchmark::State& state) {
    SharedEncours();
    bench_group_display::RunPlainTree(state, kEncoursFloor, kEncoursRows, [](int n) {
        return QStringList{QStringLiteral("15/05/24"), QStringLiteral("Vente %1").arg(n),
                           QStringLiteral("Compte %1").arg(n % 10 + 1), QStringLiteral("Loyer"),
                           QLocale(QLocale::French).toString(100.0 + n % 97, 'f', 2)};
    });
}
BENCHMARK(BM_PlainTreeOfTheOutstandingRows)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OutstandingReceiptsShownAndLeft(benchmark::State& state) {
    bench_group_display::RunShownAndLeft(state, SharedEncours().Window(), qlr_groupe_encours::kRecettes.displayId,
                                         kEncoursFloor, [](QLRMainWindowDisplay* shown) -> std::uint32_t {
                                             auto* encours = dynamic_cast<QLRMainWindowGroupeSearchDisplay*>(shown);
                                             return encours != nullptr ? encours->CountItems() : 0;
                                         });
}
BENCHMARK(BM_OutstandingReceiptsShownAndLeft)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
