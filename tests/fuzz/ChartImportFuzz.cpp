// Arbitrary bytes as a chart of accounts of formats 1, 3, 4 and 6 imported into a small group, and
// as an opening-balance file read by the trial balance: nothing may crash. The first byte chooses.

#include "app/exchange/accounting/QLRPlanComptableAssistants.h"
#include "app/exchange/ledgers/QLRUserBalance.h"
#include "app/shell/QLRContainer.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/io/CPFileSpec.h"
#include "framework/foundation/io/CPMemoryStream.h"
#include "platform/settings/PreferenceStore.h"
#include "platform/time/Clock.h"
#include "platform/graphics/Fonts.h"
#include "platform/time/Timer.h"
#include "tests/fuzz/FuzzAccount.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

// The run's folder: the preferences file and the group's folder.
class ChartScratch {
public:
    ChartScratch() {
        char shared[] = "/dev/shm/qlr-fuzz-chart-XXXXXX";
        char temporary[] = "/tmp/qlr-fuzz-chart-XXXXXX";
        if (::mkdtemp(shared) != nullptr)
            mFolder = shared;
        else if (::mkdtemp(temporary) != nullptr)
            mFolder = temporary;
    }
    ~ChartScratch() {
        std::error_code ignored;
        std::filesystem::remove_all(mFolder, ignored);
    }
    ChartScratch(const ChartScratch&) = delete;
    ChartScratch& operator=(const ChartScratch&) = delete;

    bool Ready() const { return !mFolder.empty(); }
    std::string Path(const std::string& name) const { return mFolder + "/" + name; }

private:
    std::string mFolder;
};

ChartScratch& TheChartScratch() {
    static ChartScratch scratch;
    return scratch;
}

// One group for the whole run, opened at the first input.
QLRUserPreferences* ChartGroup() {
    // Closed at exit before the resource files it reads go (they are made while it opens).
    static QLRCocoaApplication* app = nullptr;
    if (app == nullptr) {
        platform::SetClockOverride(fuzz_account::kNow1970);
        platform::SetPreferencesFileOverride(TheChartScratch().Path("prefs.ini"));
        app = new QLRCocoaApplication();
        app->Init();
        std::error_code ignored;
        std::filesystem::create_directories(TheChartScratch().Path("groupe"), ignored);
        CPFileSpec group;
        const bool opened = PathToFileSpec(TheChartScratch().Path("groupe/Fuzz.soc"), group) && app->OpenGroup(group, true);
        std::atexit([] {
            delete app;
            app = nullptr;
        });
        if (!opened)
            return nullptr;
    }
    return app->GetUserPreferences() != nullptr ? app->GetUserPreferences()->GetGroupDocument() : nullptr;
}

}  // namespace

// The font library keeps what it matched for a new face or size: not a leak of ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

// The trial balance measures its fonts: the application and the system's fonts are there before
// the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::EnsureApplication();
    platform::PreloadFonts();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_account::AnswerEveryQuestion();
    if (size == 0 || !TheChartScratch().Ready())
        return 0;
    const std::uint8_t choice = data[0] % 5;
    CPHandleStream stream(true, true);
    if (size > 1)
        stream.WriteData(data + 1, static_cast<std::uint32_t>(size - 1));
    stream.SetPosition(0, CPStream::kFromStart);
    if (choice == 4) {
        QLRExportComptableInfos settings;
        QLRUserBalance report(nullptr, settings, nullptr);
        report.ReadOpeningFile(stream);
        return 0;
    }
    QLRUserPreferences* group = ChartGroup();
    if (group == nullptr)
        return 0;
    static const std::uint8_t kFormats[] = {1, 3, 4, 6};
    QLRImportComptableInfos settings;
    settings.formatPlan = kFormats[choice];
    settings.importExistingComptes = (data[0] & 0x10) != 0 ? 1 : 0;
    settings.createTva = (data[0] & 0x20) != 0 ? 1 : 0;
    ImportPlanComptable(*group, settings, stream);
    return 0;
}
