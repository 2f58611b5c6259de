// The rights-received edition of one account of 30,000 royalties, laid out and every page drawn
// into a recording context, beside a plain walk that reads the same operations.

#include "app/business/artist/QLRUserEditions.h"
#include "app/shell/QLRContainer.h"
#include "benchmarks/BenchAccountFile.h"
#include "benchmarks/BenchFloor.h"
#include "benchmarks/BenchFolder.h"
#include "documents/account/QLRCompte.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/graphics/CPQuartzGraphicEnv.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/records/GroupListRecords.h"
#include "platform/resources/ResourceFile.h"
#include "platform/settings/PreferenceStore.h"
#include "platform/time/Timer.h"
#include "tests/testing/RecordingContext.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace {

constexpr const char* kRightsFloor = "operations read";
constexpr std::uint16_t kRightsOperations = 30000;
// The royalty category's id in the account.
constexpr std::int16_t kRoyalty = 1;

class RightsGroup {
public:
    RightsGroup() : mFolder("qlr-bench-rights-") {
        // The page's texts are measured in the program's fonts.
        platform::EnsureApplication();
        platform::SetPreferencesFileOverride((mFolder.path / "prefs.ini").string());
        const std::vector<std::uint8_t> data = bench::AccountDataPart(kRightsOperations, 0, kRoyalty);
        const std::filesystem::path file = mFolder.path / "Courant.cpt";
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
        platform::ResourceFile::Create(file.string() + ".rsrc");
        app.Init();
        app.OpenGroup(bench::Spec(mFolder.path / "Societe.soc"), true);
        group = app.GetUserPreferences()->GetGroupDocument();
        group->AddCompte(bench::Spec(file), 0);
        Str255 name = {6, 'D', 'r', 'o', 'i', 't', 's'};
        Categorie royalty;
        royalty.SetCode(CategorieCode::k751ECR);
        compte = group->OpenCompte(1, false);
        if (compte != nullptr && !compte->GetCategoriesSet()->Exists(kRoyalty))
            compte->GetCategoriesSet()->Add(kRoyalty, name, &royalty, sizeof royalty);
    }
    ~RightsGroup() {
        app.CloseGroup();
        platform::SetPreferencesFileOverride("");
    }
    RightsGroup(const RightsGroup&) = delete;
    RightsGroup& operator=(const RightsGroup&) = delete;

    QLRCocoaApplication app;
    QLRUserPreferences* group = nullptr;
    QLRCompte* compte = nullptr;

private:
    bench::Folder mFolder;
};

RightsGroup& Group() {
    static RightsGroup group;
    return group;
}

void BM_ReadingTheOperations(benchmark::State& state) {
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        double sum = 0;
        Operation operation;
        std::uint32_t position = 0;
        for (bool more = Group().compte->FirstOperation(operation, position); more;
             more = Group().compte->NextOperation(operation, position))
            sum += operation.montant;
        benchmark::DoNotOptimize(sum);
        clock.Stop();
    }
    bench::RecordFloor(kRightsFloor, state, clock);
}
BENCHMARK(BM_ReadingTheOperations)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_PrintingTheRightsReceived(benchmark::State& state) {
    QLRLivreComptesInfos infos;
    infos.debut = 0;
    infos.fin = 0xFFFFFFFF;
    infos.whichComptes = 0;
    infos.type = 7;
    QLRUserEditionDroits edition(Group().group, nullptr);
    edition.SetInfos(infos);
    const Rect page{0, 0, 842, 595};
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        std::uint16_t across = 0;
        std::uint16_t down = 0;
        bool acrossFirst = false;
        edition.GetPageRange(page, across, down, acrossFirst);
        for (std::uint16_t number = 1; number <= down; ++number) {
            testing_views::RecordingContext context;
            CPQuartzGraphicEnv env(&context, page, true);
            CPPrintPage printed(static_cast<std::int16_t>(number), true);
            edition.DrawPage(nullptr, &printed, &env, page);
            benchmark::DoNotOptimize(context.Calls().size());
        }
        state.counters["pages"] = down;
        clock.Stop();
    }
    bench::ReportRatio(kRightsFloor, state, clock, 200);
}
BENCHMARK(BM_PrintingTheRightsReceived)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
