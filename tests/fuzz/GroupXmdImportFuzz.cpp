// The group's transfer-file import against arbitrary bytes after a valid header: whatever the
// lines, a new group answers true or false or throws its own refusals, and never reads past what
// it was given. Each input goes into a new group, made by the container in an emptied folder, so
// that the accounts an input creates never meet the next input's.

#include "app/shell/QLRContainer.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/core/CPException.h"
#include "framework/foundation/io/CPFileSpec.h"
#include "platform/settings/PreferenceStore.h"
#include "platform/time/Clock.h"
#include "tests/fuzz/FuzzAccount.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

namespace {

const char kHeader[] =
    "<XMD>\r\t<HEADER>\r\t\t<VERSION>1</VERSION>\r\t\t<CHARSET>MAC</CHARSET>\r\t\t<CREATOR>QLR3</CREATOR>\r"
    "\t\t<CONTENT_TYPE>GROUPE</CONTENT_TYPE>\r\t\t<CONTENT_VERS>2</CONTENT_VERS>\r\t\t<DATE>15/05/2024</DATE>\r"
    "\t</HEADER>\r";

// A folder of the run's own, removed at its end: the preferences file, the transfer file, and
// the group's folder.
class Scratch {
public:
    Scratch() {
        // In memory where the system offers it: every change is flushed to the disk.
        char shared[] = "/dev/shm/qlr-fuzz-groupxmd-XXXXXX";
        char temporary[] = "/tmp/qlr-fuzz-groupxmd-XXXXXX";
        if (::mkdtemp(shared) != nullptr)
            mFolder = shared;
        else if (::mkdtemp(temporary) != nullptr)
            mFolder = temporary;
    }
    ~Scratch() {
        std::error_code ignored;
        std::filesystem::remove_all(mFolder, ignored);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    bool Ready() const { return !mFolder.empty(); }
    std::string Path(const std::string& name) const { return mFolder + "/" + name; }
    // The group's folder, emptied.
    std::string EmptyGroupFolder() const {
        const std::string folder = Path("groupe");
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
        std::filesystem::create_directories(folder, ignored);
        return folder;
    }

private:
    std::string mFolder;
};

Scratch& TheScratch() {
    static Scratch scratch;
    return scratch;
}

// One application for the whole run; its group closed after each input.
QLRCocoaApplication& Application() {
    static std::unique_ptr<QLRCocoaApplication> app = [] {
        platform::SetClockOverride(fuzz_account::kNow1970);
        platform::SetPreferencesFileOverride(TheScratch().Path("prefs.ini"));
        auto made = std::make_unique<QLRCocoaApplication>();
        made->Init();
        return made;
    }();
    return *app;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_account::AnswerEveryQuestion();
    if (!TheScratch().Ready())
        return 0;
    QLRCocoaApplication& app = Application();
    const std::string path = TheScratch().Path("in.xmd");
    if (!fuzz_account::WriteAfterHeader(path, kHeader, data, size))
        return 0;
    CPFileSpec transfer, group;
    if (!PathToFileSpec(path, transfer) || !PathToFileSpec(TheScratch().EmptyGroupFolder() + "/Fuzz.soc", group))
        return 0;
    try {
        if (app.OpenGroup(group, true))
            app.GetUserPreferences()->GetGroupDocument()->ImportXmd(transfer);
    } catch (const CPException&) {
    } catch (std::int16_t) {
    }
    app.CloseGroup();
    return 0;
}
