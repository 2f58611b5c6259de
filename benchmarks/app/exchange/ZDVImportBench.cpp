// A books export of 10 accounts and 100,000 operation lines: its fields merely read, its records
// read, and the whole import into a new group (accounts made, lists filled, operations added).

#include "app/exchange/bookimport/ZDVExportFile.h"
#include "app/exchange/bookimport/ZDVImport.h"
#include "app/shell/QLRContainer.h"
#include "benchmarks/BenchFloor.h"
#include "benchmarks/BenchFolder.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/io/CPFormattedStream.h"
#include "framework/foundation/io/CPMemoryStream.h"
#include "platform/dialogs/PromptService.h"
#include "platform/settings/PreferenceStore.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

constexpr int kZDVBenchComptes = 10;
constexpr int kZDVBenchOperations = 100000;
// Used both to record the floor and to look it up, so the two calls can't drift apart.
constexpr const char* kZDVRecordsFloor = "export records read";

// Says yes to the remittance question and OK to every alert.
class ZDVBenchAnswers final : public platform::PromptService {
public:
    int ShowAlert(platform::AlertStyle, const std::string&, const std::vector<std::string>&) override { return 1; }
    std::optional<std::string> AskText(const std::string&, const std::string&, platform::TextEcho, const std::string&,
                                       const std::string&, std::string*) override {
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
    // No dialog port is ever supplied, and the text, file and record questions above get no
    // answer.
    std::unique_ptr<platform::DialogPort> MakeDialogPort(platform::DialogClient*) override { return nullptr; }
};

// Writes a title row, the lists, then the operations, whose texts name entries of those lists:
// "Loyer", "TVA20" or "Compte 3" must be spelled alike in both places.
std::string ZDVBenchExport() {
    std::string text = "#Nom\tSociete\r\n";
    for (int n = 1; n <= kZDVBenchComptes; ++n)
        text += "C\t\tFinanciers\tCompte " + std::to_string(n) + "\t\t51200" + std::to_string(n) + "\t1000\r\n";
    text += "C\t\tCharges\tLoyer\t\t613\t\t\t\t\t\tLocaux\r\nC\t\tCharges\tFournitures\t\t606\r\n";
    text += "C\t\tProduits\tVentes\t\t706\r\nC\t\tT.V.A.\tTVA20\t\t44566\t\t\t\t20\r\nC\t\tTiers\tDupont\t\t401\r\n";
    for (int n = 0; n < kZDVBenchOperations; ++n) {
        const std::string compte = "Compte " + std::to_string(n % kZDVBenchComptes + 1);
        // The split amounts add up to the total: 70 + 20 + 30 makes the 120,00 of an expense, and
        // a receipt has a single part of 50.
        if (n % 2 == 0)
            text += "D\t14/05/2024\tC" + std::to_string(n) + "\tAchat\t" + compte +
                    "\t120,00\tLoyer\t70\tTVA20\t20\tFournitures\t30\t\t\t1\r\n";
        else
            text += "R\t15/05/2024\t\tVente\t" + compte + "\t50\tVentes\t50\r\n";
    }
    return text;
}

class ZDVBenchFiles {
public:
    ZDVBenchFiles() : mFolder("qlr-bench-zdv-"), mBytes(ZDVBenchExport()) {
        // Preferences are redirected into the bench folder, so the user's own are left alone. This
        // happens when the files are first asked for, which must come before the application is
        // made.
        platform::SetPreferencesFileOverride((mFolder.path / "prefs.ini").string());
        std::ofstream(Export(), std::ios::binary) << mBytes;
    }
    std::filesystem::path Export() const { return mFolder.path / "export.txt"; }
    const std::string& Bytes() const { return mBytes; }
    // What an earlier pass left under this name is deleted first, so the caller gets an empty
    // folder; a folder that doesn't exist yet is no error.
    std::filesystem::path Fresh(const std::string& name) const {
        const std::filesystem::path folder = mFolder.path / name;
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        return folder;
    }

private:
    bench::Folder mFolder;
    std::string mBytes;
};

ZDVBenchFiles& TheZDVBenchFiles() {
    // Built at the first call and kept until the program ends. The callers ask for it before their
    // loops, so generating the text isn't timed.
    static ZDVBenchFiles files;
    return files;
}

void BM_ReadZDVFieldsOnly(benchmark::State& state) {
    const std::string& bytes = TheZDVBenchFiles().Bytes();
    for (auto _ : state) {
        // A new stream per pass starts again at the first byte. It is given the address of the
        // shared text, which outlives it.
        CPPtrStream stream(static_cast<const void*>(bytes.data()), static_cast<std::uint32_t>(bytes.size()));
        CPTabCrStream fields(stream, false);
        Str255 field;
        bool endOfRecord = false;
        std::size_t count = 0;
        // ReadField returns true when there is nothing more to read, which ends the count.
        while (!fields.ReadField(field, endOfRecord))
            ++count;
        benchmark::DoNotOptimize(count);
    }
    bench::MarkFloor(state);
}
BENCHMARK(BM_ReadZDVFieldsOnly)->Unit(benchmark::kMillisecond);

void BM_ReadZDVRecords(benchmark::State& state) {
    const std::string& bytes = TheZDVBenchFiles().Bytes();
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        CPPtrStream stream(static_cast<const void*>(bytes.data()), static_cast<std::uint32_t>(bytes.size()));
        // Fresh lists for each pass, so records don't pile up. They are destroyed after the clock
        // stops, so freeing them isn't in the floor.
        ZDVLists lists;
        ReadZDVRecords(stream, lists);
        benchmark::DoNotOptimize(lists.operations.size());
        clock.Stop();
    }
    bench::RecordFloor(kZDVRecordsFloor, state, clock);
}
BENCHMARK(BM_ReadZDVRecords)->Unit(benchmark::kMillisecond);

void BM_ImportZDVIntoANewGroup(benchmark::State& state) {
    ZDVBenchFiles& files = TheZDVBenchFiles();
    ZDVBenchAnswers answers;
    // Installed before the application starts, and the former service is put back at the end. The
    // answers are declared before the application, so they are destroyed after it.
    platform::PromptService* former = platform::SetPromptService(&answers);
    QLRCocoaApplication app;
    app.Init();
    bench::IterationClock clock;
    for (auto _ : state) {
        state.PauseTiming();
        // Making the group is kept out of both the library's timing and the clock, leaving only
        // the import between Start and Stop.
        app.OpenGroup(bench::Spec(files.Fresh("import") / "Neuf.soc"), true);
        state.ResumeTiming();
        clock.Start();
        ImportZDVFile(*app.GetUserPreferences()->GetGroupDocument(), bench::Spec(files.Export()));
        clock.Stop();
        state.PauseTiming();
        // The group is closed before another pass could delete its folder.
        app.CloseGroup();
        state.ResumeTiming();
    }
    platform::SetPromptService(former);
    bench::ReportRatio(kZDVRecordsFloor, state, clock);
    state.counters["aim"] = 10;
}
// A single import is measured, whatever time the library would otherwise fill with repeats.
BENCHMARK(BM_ImportZDVIntoANewGroup)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
