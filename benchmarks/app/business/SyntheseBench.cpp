// The artist-author synthesis computed over one professional account of 30,000 royalties, beside
// reading the same operations into twelve monthly sums without classifying them.

#include "app/business/artist/SyntheseData.h"
#include "app/shell/QLRContainer.h"
#include "benchmarks/BenchAccountFile.h"
#include "benchmarks/BenchFloor.h"
#include "benchmarks/BenchFolder.h"
#include "documents/account/QLRCompte.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/text/DateText.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/records/GroupListRecords.h"
#include "platform/resources/ResourceFile.h"
#include "platform/settings/PreferenceStore.h"

#include <benchmark/benchmark.h>

#include <array>
#include <fstream>
#include <string>

namespace {

// Times the synthesis computed on a group against a bare loop over the operations of its one
// account. The shared object writes the account file into a temporary folder, adds it to a new
// group, files it in module 12, makes sure the royalty category exists and then picks a reference
// date. The floor walks the account directly, while the synthesis is given the group and that
// date.
constexpr const char* kSyntheseFloor = "operations read by month";
constexpr std::uint16_t kSyntheseOperations = 30000;
// The royalty category's id in the account.
constexpr std::int16_t kDroits = 1;
// The module kind of the professional accounts.
constexpr std::int16_t kProComptes = 12;

class ArtistGroup {
public:
    ArtistGroup() : mFolder("qlr-bench-synthese-") {
        platform::SetPreferencesFileOverride((mFolder.path / "prefs.ini").string());
        const std::vector<std::uint8_t> data = bench::AccountDataPart(kSyntheseOperations, 0, kDroits);
        const std::filesystem::path file = mFolder.path / "Droits.cpt";
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the group is asked to add it.
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
        platform::ResourceFile::Create(file.string() + ".rsrc");
        app.Init();
        app.OpenGroup(bench::Spec(mFolder.path / "Auteur.soc"), true);
        group = app.GetUserPreferences()->GetGroupDocument();
        group->AddCompte(bench::Spec(file), 0);
        // Position 1 is the account added just above, the only one this group is given.
        group->SetCompteInModule(1, kProComptes, true);
        compte = group->OpenCompte(1, false);
        Categorie droits(Categorie::kIncome);
        droits.SetCode(CategorieCode::k751ECR);
        // A Pascal string: the first byte is the length, 6, and must follow any change to the
        // letters.
        Str255 name = {6, 'D', 'r', 'o', 'i', 't', 's'};
        // The category takes the id that was passed when the operations were generated. One
        // already present under that id is kept as it is.
        if (compte != nullptr && !compte->GetCategoriesSet()->Exists(kDroits))
            compte->GetCategoriesSet()->Add(kDroits, name, &droits, sizeof droits);
        // The middle of the operations' dates, so that both years of the synthesis hold some.
        Operation operation;
        std::uint32_t position = 0;
        // If the account did not open or has no operation, the reference date stays 0.
        if (compte != nullptr && compte->FirstOperation(operation, position))
            reference = AddDaysToCPDate(operation.date, 500);
    }
    ~ArtistGroup() {
        app.CloseGroup();
        platform::SetPreferencesFileOverride("");
    }
    ArtistGroup(const ArtistGroup&) = delete;
    ArtistGroup& operator=(const ArtistGroup&) = delete;

    QLRCocoaApplication app;
    QLRUserPreferences* group = nullptr;
    // Obtained from the group and not deleted here; it is null when the account could not be
    // opened.
    QLRCompte* compte = nullptr;
    CPDate reference = 0;

private:
    bench::Folder mFolder;
};

ArtistGroup& Group() {
    static ArtistGroup group;
    return group;
}

void BM_ReadingTheOperationsByMonth(benchmark::State& state) {
    // The group is made before the clock runs.
    QLRCompte* compte = Group().compte;
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        std::array<double, 12> months{};
        Operation operation;
        std::uint32_t position = 0;
        // The position carries the place in the account from one call to the next. Adding 11
        // modulo 12 turns months 1 to 12 into indexes 0 to 11: January gives 12 % 12 = 0 and
        // December 23 % 12 = 11. The same month of different years lands in one sum.
        for (bool more = compte->FirstOperation(operation, position); more;
             more = compte->NextOperation(operation, position))
            months[(GetCPDateMonth(operation.GetPointageDate()) + 11) % 12] += operation.montant;
        benchmark::DoNotOptimize(months);
        clock.Stop();
    }
    bench::RecordFloor(kSyntheseFloor, state, clock);
}
BENCHMARK(BM_ReadingTheOperationsByMonth)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ComputingTheSynthesis(benchmark::State& state) {
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        // A new result for each pass, so that no totals carry over from the one before.
        SyntheseData data;
        bool avecEngage = false;
        ComputeSynthese(*Group().group, nullptr, Group().reference, false, data, avecEngage);
        benchmark::DoNotOptimize(data.totalN.GetDroits());
        clock.Stop();
    }
    bench::ReportRatio(kSyntheseFloor, state, clock, 10);
}
BENCHMARK(BM_ComputingTheSynthesis)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
