// Arbitrary bytes as another bookkeeping program's books export, imported into a new group made
// by the container in an emptied folder: nothing may crash, and no file may appear beside that
// folder (an account name must never lead out of it). Every question is answered.

#include "app/exchange/bookimport/ZDVImport.h"
#include "app/shell/QLRContainer.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/io/CPFileSpec.h"
#include "platform/settings/PreferenceStore.h"
#include "platform/time/Clock.h"
#include "tests/fuzz/FuzzAccount.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

namespace {

// The run's own folder: the preferences file, the export and the group's folder, nothing else.
class ZDVScratch {
public:
    ZDVScratch() {
        char shared[] = "/dev/shm/qlr-fuzz-zdv-XXXXXX";
        char temporary[] = "/tmp/qlr-fuzz-zdv-XXXXXX";
        if (::mkdtemp(shared) != nullptr)
            mFolder = shared;
        else if (::mkdtemp(temporary) != nullptr)
            mFolder = temporary;
    }
    ~ZDVScratch() {
        std::error_code ignored;
        std::filesystem::remove_all(mFolder, ignored);
    }
    ZDVScratch(const ZDVScratch&) = delete;
    ZDVScratch& operator=(const ZDVScratch&) = delete;

    bool Ready() const { return !mFolder.empty(); }
    std::string Path(const std::string& name) const { return mFolder + "/" + name; }
    std::string EmptyGroupFolder() const {
        const std::string folder = Path("groupe");
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
        std::filesystem::create_directories(folder, ignored);
        return folder;
    }
    // Only what the run put there.
    bool HoldsOnlyItsOwn() const {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(mFolder, error)) {
            const std::string name = entry.path().filename().string();
            if (name != "groupe" && name != "export.txt" && name.rfind("prefs.ini", 0) != 0)
                return false;
        }
        return true;
    }

private:
    std::string mFolder;
};

ZDVScratch& TheZDVScratch() {
    static ZDVScratch scratch;
    return scratch;
}

QLRCocoaApplication& ZDVApplication() {
    static std::unique_ptr<QLRCocoaApplication> app = [] {
        platform::SetClockOverride(fuzz_account::kNow1970);
        platform::SetPreferencesFileOverride(TheZDVScratch().Path("prefs.ini"));
        auto made = std::make_unique<QLRCocoaApplication>();
        made->Init();
        return made;
    }();
    return *app;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_account::AnswerEveryQuestion();
    if (!TheZDVScratch().Ready())
        return 0;
    QLRCocoaApplication& app = ZDVApplication();
    const std::string path = TheZDVScratch().Path("export.txt");
    if (!fuzz_account::WriteAfterHeader(path, "", data, size))
        return 0;
    CPFileSpec file, group;
    if (!PathToFileSpec(path, file) || !PathToFileSpec(TheZDVScratch().EmptyGroupFolder() + "/Fuzz.soc", group))
        return 0;
    if (app.OpenGroup(group, true))
        ImportZDVFile(*app.GetUserPreferences()->GetGroupDocument(), file);
    app.CloseGroup();
    if (!TheZDVScratch().HoldsOnlyItsOwn())
        std::abort();
    return 0;
}
