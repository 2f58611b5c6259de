// The program's start to its main window shown, and a group opened from the main window to its
// first account's display tree: the household sample group (or, until the samples are installed,
// the example group made through the documents), and a group holding one account of 30,000
// operations; each beside the mere reading of the group's files (the floors), and each held to a
// display's 300 ms. Run it with QT_QPA_PLATFORM=offscreen where there is no screen.

#include "app/program/MainController.h"
#include "app/program/QLRSampleGroups.h"
#include "app/shell/QLRContainer.h"
#include "app/shell/mainwindow/QLRMainWindow.h"
#include "app/shell/mainwindow/QLRMainWindowIds.h"
#include "benchmarks/BenchAccountFile.h"
#include "benchmarks/BenchFloor.h"
#include "benchmarks/BenchFolder.h"
#include "documents/group/QLRUserPreferences.h"
#include "platform/resources/ResourceFile.h"
#include "platform/settings/PreferenceStore.h"
#include "platform/time/Timer.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

constexpr std::uint16_t kOperations = 30000;

// Every file of the group's folder, read whole.
std::size_t ReadFolder(const std::filesystem::path& folder) {
    std::size_t bytes = 0;
    for (const auto& item : std::filesystem::recursive_directory_iterator(folder)) {
        if (!item.is_regular_file() || item.path().filename() == "prefs.ini")
            continue;
        std::ifstream in(item.path(), std::ios::binary);
        const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        bytes += content.size();
    }
    return bytes;
}

// The groups, made once for the run, in folders of the benchmark's own.
class BenchGroups {
public:
    BenchGroups() : mFolder("qlr-bench-mainwindow-") {
        platform::SetPreferencesFileOverride((mFolder.path / "prefs.ini").string());
        platform::EnsureApplication();
        QLRCocoaApplication app;
        if (!FindSampleGroup(mHousehold))
            MakeExampleGroup(app, (mFolder.path / "Foyer").string(), mHousehold);

        const std::filesystem::path large = mFolder.path / "Grand";
        std::filesystem::create_directories(large);
        const std::vector<std::uint8_t> data = bench::AccountDataPart(kOperations);
        const std::filesystem::path compte = large / "Courant.cpt";
        std::ofstream(compte, std::ios::binary)
            .write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
        platform::ResourceFile::Create(compte.string() + ".rsrc");
        mLarge = bench::Spec(large / "Grand.soc");
        app.OpenGroup(mLarge, true);
        app.GetUserPreferences()->GetGroupDocument()->AddCompte(bench::Spec(compte), 0);
        app.CloseGroup();
    }
    ~BenchGroups() { platform::SetPreferencesFileOverride(""); }

    const CPFileSpec& Household() const { return mHousehold; }
    const CPFileSpec& Large() const { return mLarge; }

private:
    bench::Folder mFolder;
    CPFileSpec mHousehold;
    CPFileSpec mLarge;
};

BenchGroups& Groups() {
    static BenchGroups groups;
    return groups;
}

void BM_StartToTheMainWindowShown(benchmark::State& state) {
    Groups();
    for (auto _ : state) {
        auto app = std::make_unique<QLRCocoaApplication>();
        app->Start();
        benchmark::DoNotOptimize(app->GetMainWindow(1));
        state.PauseTiming();
        app.reset();
        state.ResumeTiming();
    }
    bench::ReportDisplayAim(state);
}
BENCHMARK(BM_StartToTheMainWindowShown)->Unit(benchmark::kMillisecond)->Iterations(10);

// The group opened from the main window, then its first account chosen: its tree shown.
void OpenToTheFirstAccountsTree(benchmark::State& state, const CPFileSpec& group) {
    QLRCocoaApplication app;
    app.Start();
    QLRMainWindow* window = app.GetMainWindow(1);
    for (auto _ : state) {
        app.OpenGroupForUser(group, false);
        window->SelectItem(qlr_item::kFirstCompte, false, true);
        benchmark::DoNotOptimize(window->GetDisplayView());
        state.PauseTiming();
        app.CloseGroup();
        state.ResumeTiming();
    }
    bench::ReportDisplayAim(state);
}

void BM_OpenTheHouseholdGroupToItsAccountsTree(benchmark::State& state) {
    OpenToTheFirstAccountsTree(state, Groups().Household());
}
BENCHMARK(BM_OpenTheHouseholdGroupToItsAccountsTree)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_OpenAGroupOfOneLargeAccountToItsTree(benchmark::State& state) {
    OpenToTheFirstAccountsTree(state, Groups().Large());
}
BENCHMARK(BM_OpenAGroupOfOneLargeAccountToItsTree)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ReadTheHouseholdGroupsFiles(benchmark::State& state) {
    CPFileSpec folder;
    GetParentFolderSpec(Groups().Household(), folder);
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadFolder(FileSpecToPath(folder)));
    bench::MarkFloor(state);
}
BENCHMARK(BM_ReadTheHouseholdGroupsFiles)->Unit(benchmark::kMillisecond);

void BM_ReadTheLargeGroupsFiles(benchmark::State& state) {
    CPFileSpec folder;
    GetParentFolderSpec(Groups().Large(), folder);
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadFolder(FileSpecToPath(folder)));
    bench::MarkFloor(state);
}
BENCHMARK(BM_ReadTheLargeGroupsFiles)->Unit(benchmark::kMillisecond);

}  // namespace

// A QIF statement of 30,000 lines (four a transaction) imported from the group's accounts list into
// a new account, as the program does it: the services and displays the program installs, the
// account shown in the main window, its list filled by the import. A person waits for it: under
// 3 s.
void BM_ImportAQifOfThirtyThousandLinesIntoANewAccount(benchmark::State& state) {
    Groups();
    bench::Folder folder("qlr-bench-qif-");
    const std::filesystem::path qif = folder.path / "Releve.qif";
    {
        std::ofstream out(qif, std::ios::binary);
        out << "!Type:Bank\r\n";
        char record[128];
        for (int n = 1; 4 * n < 30000; ++n) {
            std::snprintf(record, sizeof record, "D%02d/%02d/2024\r\nT-%d.50\r\nPPRLV %d\r\n^\r\n", 1 + n % 28,
                          1 + n % 12, 1 + n % 97, n);
            out << record;
        }
    }
    MainController controller;
    controller.ApplicationDidLoad({});
    QLRCocoaApplication& app = *controller.GetApplication();
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::filesystem::path place = folder.path / ("Groupe " + std::to_string(++run));
        std::filesystem::create_directories(place);
        app.OpenGroup(bench::Spec(place / "Groupe.soc"), true);
        app.CloseGroup();
        app.OpenGroupForUser(bench::Spec(place / "Groupe.soc"), false);
        QLRUserPreferences* group = app.GetUserPreferences()->GetGroupDocument();
        state.ResumeTiming();
        if (!group->CreateCompteFromQif(bench::Spec(qif), nullptr))
            state.SkipWithError("no account made");
        state.PauseTiming();
        app.CloseGroup();
        state.ResumeTiming();
    }
    state.counters["aim_ms"] = 3000;
}
BENCHMARK(BM_ImportAQifOfThirtyThousandLinesIntoANewAccount)->Unit(benchmark::kMillisecond)->Iterations(1);
