#pragma once
// What the benchmarks of the printed reports share: a group with one account "Courant.cpt" of
// many operations of the account's category 1, made once for a run; a plain walk that reads the
// same operations, the floor; and every page of a printable laid out and drawn into a recording
// context. Run them with QT_QPA_PLATFORM=offscreen where there is no screen.

#include "app/shell/QLRContainer.h"
#include "benchmarks/BenchAccountFile.h"
#include "benchmarks/BenchFloor.h"
#include "benchmarks/BenchFolder.h"
#include "documents/account/QLRCompte.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/graphics/CPPrintable.h"
#include "framework/graphics/CPPrinting.h"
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

namespace bench {

class PrintedGroup {
public:
    static constexpr std::int16_t kCategorie = 1;

    // The account holds its category 1 under that name and record; the group too when asked.
    PrintedGroup(const char* folder, std::uint16_t operations, StringPtr name, const Categorie& categorie,
                 bool inGroup)
        : mFolder(folder) {
        // The pages' texts are measured in the program's fonts.
        platform::EnsureApplication();
        platform::SetPreferencesFileOverride((mFolder.path / "prefs.ini").string());
        const std::vector<std::uint8_t> data = AccountDataPart(operations, 0, kCategorie);
        const std::filesystem::path file = mFolder.path / "Courant.cpt";
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
        platform::ResourceFile::Create(file.string() + ".rsrc");
        app.Init();
        app.OpenGroup(Spec(mFolder.path / "Societe.soc"), true);
        group = app.GetUserPreferences()->GetGroupDocument();
        group->AddCompte(Spec(file), 0);
        if (inGroup)
            group->GetCategoriesSet()->Add(group->GetCategoriesSet()->GetUniqueID(), name, &categorie,
                                           sizeof categorie);
        compte = group->OpenCompte(1, false);
        if (compte != nullptr && !compte->GetCategoriesSet()->Exists(kCategorie))
            compte->GetCategoriesSet()->Add(kCategorie, name, &categorie, sizeof categorie);
    }
    ~PrintedGroup() {
        app.CloseGroup();
        platform::SetPreferencesFileOverride("");
    }
    PrintedGroup(const PrintedGroup&) = delete;
    PrintedGroup& operator=(const PrintedGroup&) = delete;

    QLRCocoaApplication app;
    QLRUserPreferences* group = nullptr;
    QLRCompte* compte = nullptr;

private:
    Folder mFolder;
};

// The floor: the account's operations read one by one.
inline void ReadEveryOperation(QLRCompte& compte, benchmark::State& state, const std::string& floor) {
    IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        double sum = 0;
        Operation operation;
        std::uint32_t position = 0;
        for (bool more = compte.FirstOperation(operation, position); more; more = compte.NextOperation(operation, position))
            sum += operation.montant;
        benchmark::DoNotOptimize(sum);
        clock.Stop();
    }
    RecordFloor(floor, state, clock);
}

// Laid out on an A4 page, then every page drawn in order.
inline void DrawEveryPage(CPPrintable& printable, benchmark::State& state, const std::string& floor, double aim) {
    const Rect page{0, 0, 842, 595};
    IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        std::uint16_t across = 0;
        std::uint16_t down = 0;
        bool acrossFirst = false;
        printable.GetPageRange(page, across, down, acrossFirst);
        for (std::uint16_t number = 1; number <= down; ++number) {
            testing_views::RecordingContext context;
            CPQuartzGraphicEnv env(&context, page, true);
            CPPrintPage printed(static_cast<std::int16_t>(number), true);
            printable.DrawPage(nullptr, &printed, &env, page);
            benchmark::DoNotOptimize(context.Calls().size());
        }
        state.counters["pages"] = down;
        clock.Stop();
    }
    ReportRatio(floor, state, clock, aim);
}

}  // namespace bench
