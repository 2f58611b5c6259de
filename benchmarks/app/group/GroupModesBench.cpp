// Deleting a payment mode of a company group through its list while the group's account holds
// 30,000 operations: the group asks whether the mode is used, tidies its invoices and the account,
// then takes the account's unused copy away. Its floor: merely walking the account's operations
// once, looking at each one's mode. Run it with QT_QPA_PLATFORM=offscreen where there is no screen.

#include "app/group/QLRUserModesListe.h"
#include "app/shell/QLRContainer.h"
#include "benchmarks/BenchAccountFile.h"
#include "benchmarks/BenchFloor.h"
#include "benchmarks/BenchFolder.h"
#include "documents/account/QLRCompte.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/text/CPPString.h"
#include "platform/dialogs/PromptService.h"
#include "platform/resources/ResourceFile.h"
#include "platform/settings/PreferenceStore.h"
#include "platform/time/Timer.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <vector>

namespace {

// Measures how long the list takes to delete a mode that no operation of the account uses. A
// static ModesGroup keeps the application, the group and its one account open across both
// benchmarks. The walk records the floor first; then each deletion gets a freshly added mode, goes
// through DeleteRecords with prompts answered by ConfirmingPrompts, and is checked in both
// documents. Adding the mode stays outside the clock, so only the deletion is compared with the
// walk.
constexpr std::uint16_t kModeOperations = 30000;
constexpr const char* kWalkFloor = "walk";

// Every question answered with its first button: the deletion is confirmed.
class ConfirmingPrompts : public platform::PromptService {
public:
    // Installs itself on construction and keeps the service it replaces, which the destructor puts
    // back; several of these must therefore be destroyed in the reverse order of their making.
    ConfirmingPrompts() : mFormer(platform::SetPromptService(this)) {}
    ~ConfirmingPrompts() override { platform::SetPromptService(mFormer); }

    int ShowAlert(platform::AlertStyle, const std::string&, const std::vector<std::string>&) override { return 1; }
    std::optional<std::string> AskText(const std::string&, const std::string&, platform::TextEcho,
                                       const std::string&, const std::string&, std::string*) override {
        // This and the choosers below give back no value, and no dialog is opened, so an
        // unattended run cannot stop to wait for a user.
        return std::nullopt;
    }
    std::optional<std::string> ChooseFileToOpen(const std::string&, const std::string&, const std::string&,
                                                const platform::FileFilter&) override {
        return std::nullopt;
    }
    std::optional<std::string> ChooseFolder(const std::string&, const std::string&) override { return std::nullopt; }
    std::optional<std::string> ChooseSaveFile(const std::string&, const std::string&, const std::string&) override {
        return std::nullopt;
    }
    std::optional<int> ChooseRecord(const platform::RecordChoice&) override { return std::nullopt; }
    std::optional<std::vector<int>> ChooseRecords(const platform::RecordChoice&) override { return std::nullopt; }
    void BeginProgress(const std::string&) override {}
    void SetProgressPercent(int) override {}
    void SetProgressMessage(const std::string&) override {}
    void EndProgress() override {}
    std::unique_ptr<platform::DialogPort> MakeDialogPort(platform::DialogClient*) override { return nullptr; }

private:
    platform::PromptService* mFormer;
};

// A group of one account of 30,000 operations, open with its account for the whole run.
class ModesGroup {
public:
    // Builds the account's files on disk before the application opens anything, then creates the
    // group and adds the account to it. The account is opened last, at position 1, since it must
    // belong to the group first.
    ModesGroup() : mFolder("qlr-bench-modes-") {
        platform::EnsureApplication();
        // Set ahead of Init, so that the application works with preferences kept in the bench's
        // own folder.
        platform::SetPreferencesFileOverride((mFolder.path / "prefs.ini").string());
        const std::filesystem::path file = mFolder.path / "Courant.cpt";
        const std::vector<std::uint8_t> data = bench::AccountDataPart(kModeOperations);
        // The unnamed stream is destroyed at the end of this statement, which closes the file with
        // all its bytes before the group takes it in.
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
        platform::ResourceFile::Create(file.string() + ".rsrc");
        app.Init();
        app.OpenGroup(bench::Spec(mFolder.path / "Societe.soc"), true);
        group = app.GetUserPreferences()->GetGroupDocument();
        group->AddCompte(bench::Spec(file), 0);
        compte = group->OpenCompte(1, false);
    }
    ~ModesGroup() {
        // The group is closed while the preferences override still holds.
        app.CloseGroup();
        platform::SetPreferencesFileOverride("");
    }

    // The mode in the group and, unused, in the account: the group's id.
    std::int16_t AddMode() {
        const Mode mode;
        CPPString name = CPPString::FromCString("Virement");
        CPResourceSet* modes = group->GetModesSet();
        const std::int16_t id = modes->GetUniqueID();
        modes->Add(id, name.GetPtr(), &mode, sizeof mode);
        CPResourceSet* compteModes = compte->GetModesSet();
        // The name is tested first, so the account never gains a second mode called Virement from
        // here; the group's own mode is added each time under a new identifier.
        if (!compteModes->ExistsNamed(name.GetPtr()))
            compteModes->Add(compteModes->GetUniqueID(), name.GetPtr(), &mode, sizeof mode);
        return id;
    }

private:
    // Declared before app, so it is destroyed after it: the folder outlives the application whose
    // documents lie in it.
    bench::Folder mFolder;

public:
    QLRCocoaApplication app;
    QLRUserPreferences* group = nullptr;
    QLRCompte* compte = nullptr;
};

ModesGroup& Group() {
    static ModesGroup group;
    return group;
}

void BM_WalkOfTheAccountsOperations(benchmark::State& state) {
    // The local name bench does not hide the namespace in bench::IterationClock, as only
    // namespaces and types are looked up before the two colons.
    ModesGroup& bench = Group();
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        std::uint32_t named = 0;
        Operation operation;
        std::uint32_t position = 0;
        for (bool found = bench.compte->FirstOperation(operation, position); found;
             found = bench.compte->NextOperation(operation, position))
            named += operation.mode == 999 ? 1 : 0;
        clock.Stop();
        benchmark::DoNotOptimize(named);
    }
    bench::RecordFloor(kWalkFloor, state, clock);
}
BENCHMARK(BM_WalkOfTheAccountsOperations)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_DeleteAGroupModeThroughItsList(benchmark::State& state) {
    ModesGroup& bench = Group();
    // Must be in place before the first deletion, whose question it answers with 1, and lasts
    // until the benchmark returns.
    ConfirmingPrompts prompts;
    QLRUserModesListe list(bench.group);
    list.SetData();
    bench::IterationClock clock;
    for (auto _ : state) {
        // The library's timer is paused and the bench's clock not yet started, so neither counts
        // the adding of the mode.
        state.PauseTiming();
        const std::int16_t id = bench.AddMode();
        CPRecordIDs ids(1);
        ids.AddItem(static_cast<unsigned long long>(id));
        state.ResumeTiming();
        clock.Start();
        list.DeleteRecords(ids);
        clock.Stop();
        // Either copy still being there fails the run: a deletion that was refused would otherwise
        // pass for a fast one.
        if (bench.group->GetModesSet()->Exists(id) ||
            bench.compte->GetModesSet()->ExistsNamed(CPPString::FromCString("Virement").GetPtr()))
            state.SkipWithError("the mode stayed");
    }
    bench::ReportRatio(kWalkFloor, state, clock, 10);
}
BENCHMARK(BM_DeleteAGroupModeThroughItsList)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
