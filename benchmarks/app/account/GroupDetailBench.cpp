// The detail of a group's sums over ten accounts holding 100,000 operations in all, half of them
// kept in a second currency and so converted line by line: its fill, beside merely walking the same
// operations of the ten open accounts. Run it with QT_QPA_PLATFORM=offscreen where there is no
// screen.

#include "app/account/detail/QLRDetail.h"
#include "app/account/detail/QLRUserDetailFilters.h"
#include "app/shell/QLRContainer.h"
#include "benchmarks/BenchAccountFile.h"
#include "benchmarks/BenchFloor.h"
#include "benchmarks/BenchFolder.h"
#include "documents/account/QLRCompte.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/records/GroupListRecords.h"
#include "platform/resources/ResourceFile.h"
#include "platform/settings/PreferenceStore.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kGroupComptes = 10;
constexpr std::uint16_t kOperationsPerGroupCompte = 10000;
constexpr const char* kGroupWalkFloor = "group walk";

// The group open with its ten accounts, made once for the run; accounts 6 to 10 in dollars.
class DetailGroup {
public:
    DetailGroup() : mFolder("qlr-bench-group-detail-") {
        platform::SetPreferencesFileOverride((mFolder.path / "prefs.ini").string());
        const std::vector<std::uint8_t> data = bench::AccountDataPart(kOperationsPerGroupCompte);
        std::vector<std::filesystem::path> files;
        for (int n = 1; n <= kGroupComptes; ++n) {
            const std::filesystem::path file = mFolder.path / ("Compte " + std::to_string(n) + ".cpt");
            std::ofstream(file, std::ios::binary)
                .write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
            platform::ResourceFile::Create(file.string() + ".rsrc");
            files.push_back(file);
        }
        app.Init();
        app.OpenGroup(bench::Spec(mFolder.path / "Societe.soc"), true);
        group = app.GetUserPreferences()->GetGroupDocument();
        for (const std::filesystem::path& file : files)
            group->AddCompte(bench::Spec(file), 0);
        const OSType dollar = AddDollar();
        for (std::int32_t position = 1; position <= group->CountComptes(); ++position) {
            QLRCompte* compte = group->OpenCompte(position, false);
            if (compte == nullptr)
                continue;
            if (position > kGroupComptes / 2)
                compte->SetDevise(dollar);
            comptes.push_back(compte);
        }
    }
    ~DetailGroup() {
        app.CloseGroup();
        platform::SetPreferencesFileOverride("");
    }

    QLRCocoaApplication app;
    QLRUserPreferences* group = nullptr;
    std::vector<QLRCompte*> comptes;

private:
    // The dollar at two units of the main currency.
    OSType AddDollar() {
        auto* devises = dynamic_cast<CPResourceSet_T<Devise>*>(group->GetDevisesSet());
        const std::uint8_t code[] = {3, 'U', 'S', 'D'};
        std::int16_t id = devises->ExistsNamed(code) ? devises->GetIDByName(code) : 0;
        Devise devise;
        if (id == 0) {
            id = devises->GetUniqueID();
            devise.base = 1.0;
            devise.taux = 2.0;
            Str255 name;
            std::memcpy(name, code, sizeof code);
            devises->Add(id, name, devise);
        } else {
            devises->Get(id, devise);
            devise.taux = 2.0;
            devises->Set(id, devise);
        }
        return group->GetDeviseCode(id);
    }

    bench::Folder mFolder;
};

DetailGroup& Group() {
    static DetailGroup group;
    return group;
}

void BM_WalkOfTheGroupsOperations(benchmark::State& state) {
    DetailGroup& group = Group();
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        std::uint32_t count = 0;
        Operation operation;
        std::uint32_t position = 0;
        for (QLRCompte* compte : group.comptes)
            for (bool found = compte->FirstOperation(operation, position); found;
                 found = compte->NextOperation(operation, position))
                ++count;
        clock.Stop();
        benchmark::DoNotOptimize(count);
    }
    bench::RecordFloor(kGroupWalkFloor, state, clock);
}
BENCHMARK(BM_WalkOfTheGroupsOperations)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_GroupDetailFill(benchmark::State& state) {
    DetailGroup& group = Group();
    auto* filter = new QLRUserSumDetailFilter(*group.group, false, 7, 2);
    auto detail = std::make_unique<QLRDetail>(nullptr, nullptr, filter, 0, 0, 1, nullptr, nullptr, true);
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        detail->ClearItems();
        detail->Refresh();
        clock.Stop();
    }
    state.counters["lines"] = detail->CountItems();
    bench::ReportRatio(kGroupWalkFloor, state, clock);
}
BENCHMARK(BM_GroupDetailFill)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
