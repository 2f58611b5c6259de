// A company group of 10 accounts holding 100,000 operations in all, opened through the container
// with every account: cold (a new container, no account file found yet) and warm (the group
// stays open and knows its files: only the accounts open again), beside the mere reading of the
// eleven documents' files into memory (the floor). Each opening is held to a display's 300 ms.

#include "app/shell/QLRContainer.h"
#include "benchmarks/BenchAccountFile.h"
#include "benchmarks/BenchFloor.h"
#include "benchmarks/BenchFolder.h"
#include "documents/group/QLRUserPreferences.h"
#include "platform/resources/ResourceFile.h"
#include "platform/settings/PreferenceStore.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kComptes = 10;
constexpr std::uint16_t kOperationsPerCompte = 10000;

// The group file and its accounts, made once for the run.
class BenchGroup {
public:
    BenchGroup() : mFolder("qlr-bench-comptes-") {
        platform::SetPreferencesFileOverride((mFolder.path / "prefs.ini").string());
        const std::vector<std::uint8_t> data = bench::AccountDataPart(kOperationsPerCompte);
        for (int n = 1; n <= kComptes; ++n) {
            const std::filesystem::path file = mFolder.path / ("Compte " + std::to_string(n) + ".cpt");
            std::ofstream(file, std::ios::binary)
                .write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
            platform::ResourceFile::Create(file.string() + ".rsrc");
            mComptes.push_back(file);
        }
        QLRCocoaApplication app;
        app.Init();
        app.OpenGroup(GroupSpec(), true);
        QLRUserPreferences* group = app.GetUserPreferences()->GetGroupDocument();
        for (const std::filesystem::path& file : mComptes)
            group->AddCompte(bench::Spec(file), 0);
        app.CloseGroup();
    }
    ~BenchGroup() { platform::SetPreferencesFileOverride(""); }

    CPFileSpec GroupSpec() const { return bench::Spec(mFolder.path / "Societe.soc"); }

    // Every file of the documents, read whole.
    std::size_t ReadFiles() const {
        std::size_t bytes = 0;
        for (const auto& item : std::filesystem::directory_iterator(mFolder.path)) {
            if (!item.is_regular_file() || item.path().filename() == "prefs.ini")
                continue;
            std::ifstream in(item.path(), std::ios::binary);
            const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            bytes += content.size();
        }
        return bytes;
    }

private:
    bench::Folder mFolder;
    std::vector<std::filesystem::path> mComptes;
};

BenchGroup& Group() {
    static BenchGroup group;
    return group;
}

// Every account of the open group, opened hidden.
std::int32_t OpenEveryCompte(QLRUserPreferences& group) {
    std::int32_t opened = 0;
    for (std::int32_t position = 1; position <= group.CountComptes(); ++position)
        opened += group.OpenCompte(position, false) != nullptr ? 1 : 0;
    return opened;
}

void BM_OpenGroupAndEveryCompteCold(benchmark::State& state) {
    BenchGroup& bench = Group();
    for (auto _ : state) {
        auto app = std::make_unique<QLRCocoaApplication>();
        app->Init();
        app->OpenGroup(bench.GroupSpec(), false);
        benchmark::DoNotOptimize(OpenEveryCompte(*app->GetUserPreferences()->GetGroupDocument()));
        state.PauseTiming();
        app.reset();
        state.ResumeTiming();
    }
    bench::ReportDisplayAim(state);
}
BENCHMARK(BM_OpenGroupAndEveryCompteCold)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_OpenEveryCompteWarm(benchmark::State& state) {
    BenchGroup& bench = Group();
    QLRCocoaApplication app;
    app.Init();
    app.OpenGroup(bench.GroupSpec(), false);
    QLRUserPreferences& group = *app.GetUserPreferences()->GetGroupDocument();
    OpenEveryCompte(group);
    for (auto _ : state) {
        state.PauseTiming();
        app.CloseAllComptes();
        state.ResumeTiming();
        benchmark::DoNotOptimize(OpenEveryCompte(group));
    }
    app.CloseGroup();
    bench::ReportDisplayAim(state);
}
BENCHMARK(BM_OpenEveryCompteWarm)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ReadTheDocumentsFiles(benchmark::State& state) {
    BenchGroup& bench = Group();
    for (auto _ : state)
        benchmark::DoNotOptimize(bench.ReadFiles());
    bench::MarkFloor(state);
}
BENCHMARK(BM_ReadTheDocumentsFiles)->Unit(benchmark::kMillisecond);

}  // namespace
