// The group's chart of accounts rebuilt over 5,000 third parties and ten open accounts, beside a
// plain sort of the same names.

#include "app/business/accounting/QLRUserPlan.h"
#include "app/shell/QLRContainer.h"
#include "benchmarks/BenchAccountFile.h"
#include "benchmarks/BenchFloor.h"
#include "benchmarks/BenchFolder.h"
#include "documents/account/QLRCompte.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "platform/resources/ResourceFile.h"
#include "platform/settings/PreferenceStore.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Compares the time of rebuilding a group's chart of accounts with that of sorting its third
// parties' names. Both benchmarks use a single ChartGroup, built by the first call to Group() and
// kept until the program ends. The sort records its time under kChartFloor and the rebuild reports
// its ratio to that same name, so the sort has to be registered, and therefore run, first.
constexpr const char* kChartFloor = "third parties' names sorted";
constexpr int kChartComptes = 10;
constexpr int kChartTiers = 5000;

class ChartGroup {
public:
    ChartGroup() : mFolder("qlr-bench-chart-") {
        // Set before app.Init(), so that the application uses preferences in the temporary folder
        // instead of the user's own.
        platform::SetPreferencesFileOverride((mFolder.path / "prefs.ini").string());
        const std::vector<std::uint8_t> data = bench::AccountDataPart(0);
        std::vector<std::filesystem::path> files;
        for (int n = 1; n <= kChartComptes; ++n) {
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
        for (std::int32_t position = 1; position <= group->CountComptes(); ++position)
            group->OpenCompte(position, false);
        CPResourceSet* tiers = group->GetTiersSet();
        for (int n = 0; n < kChartTiers; ++n) {
            // Names out of order, so that both sides have sorting to do.
            const std::string text = "Client " + std::to_string((n * 7919) % kChartTiers);
            // 7919 shares no factor with 5000, so the products modulo 5000 give each number from 0
            // to 4999 exactly once: 0, 2919, 838 and so on. The names are thus distinct as well as
            // shuffled.
            Str255 name{};
            name[0] = static_cast<unsigned char>(text.size());
            std::copy(text.begin(), text.end(), name + 1);
            UserTiers record;
            record.type = 1;
            tiers->Add(tiers->GetUniqueID(), name, &record, sizeof record);
            names.push_back(text);
        }
    }
    ~ChartGroup() {
        // The destructor's body runs before the members are destroyed, so the group closes while
        // its folder still exists.
        app.CloseGroup();
        platform::SetPreferencesFileOverride("");
    }
    ChartGroup(const ChartGroup&) = delete;
    ChartGroup& operator=(const ChartGroup&) = delete;

    QLRCocoaApplication app;
    // Not owned: it is obtained from the application once the group is open, and is not to be used
    // after CloseGroup().
    QLRUserPreferences* group = nullptr;
    std::vector<std::string> names;

private:
    bench::Folder mFolder;
};

ChartGroup& Group() {
    static ChartGroup group;
    return group;
}

void BM_SortingTheNames(benchmark::State& state) {
    bench::IterationClock clock;
    for (auto _ : state) {
        // Copied before the clock starts, since the sort would otherwise leave the shared names in
        // order for the next iteration. The first call to Group() also builds the whole fixture
        // here, outside the clock.
        std::vector<std::string> names = Group().names;
        clock.Start();
        std::sort(names.begin(), names.end());
        benchmark::DoNotOptimize(names.data());
        clock.Stop();
    }
    bench::RecordFloor(kChartFloor, state, clock);
}
BENCHMARK(BM_SortingTheNames)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_RebuildingTheChart(benchmark::State& state) {
    // One module serves every iteration, so BeginRebuild() comes before each Rebuild() and both
    // are counted.
    QLRUserPlan module(*Group().group);
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        module.BeginRebuild();
        module.Rebuild();
        benchmark::DoNotOptimize(module.CountItems());
        clock.Stop();
    }
    bench::ReportRatio(kChartFloor, state, clock, 10);
}
BENCHMARK(BM_RebuildingTheChart)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
