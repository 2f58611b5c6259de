// A group and one of its accounts opened and closed as a person does, without a change: their
// files keep their bytes, round after round.

#include "app/account/displays/QLRMainWindowCompteAnalysisDisplays.h"
#include "app/account/displays/QLRMainWindowCompteListDisplay.h"
#include "app/program/MainController.h"
#include "app/program/QLRApplicationStartup.h"
#include "app/shell/mainwindow/QLRMainWindowIds.h"
#include "platform/time/Clock.h"
#include "tests/app/shell/mainwindow/MainWindowTesting.h"
#include "tests/testing/ViewTesting.h"

#include <map>

namespace {

using namespace testing_mainwindow;
namespace fs = std::filesystem;

class UnchangedOpeningTest : public MainWindowFixture {
protected:
    UnchangedOpeningTest() {
        RegisterApplicationDisplays(GetDisplayRegistry());
        const fs::path installed = temp.Path() / "installed" / "org.quillora.Quillora";
        fs::create_directories(installed);
        fs::copy(fs::path(QLR_BUILD_DATA) / "Exemples", installed / "Exemples", fs::copy_options::recursive);
    }

    // Each round a minute later than the fixture's pinned noon: a date written without a change
    // would show.
    void AtMinute(int minute) const { platform::SetClockOverride(mNoon + 60 * minute); }

    // The program started, the group opened from the user's copy, its first account chosen in the
    // sidebar, its filter sheets and its list shown, then "Quitter".
    void OpenAndQuit() {
        MainController controller;
        controller.ApplicationDidLoad({});
        QLRCocoaApplication* application = controller.GetApplication();
        ASSERT_TRUE(application->OpenGroupForUser(testing_files::Spec((Folder() / "Famille Martin.soc").string()), false));
        QLRMainWindow* window = application->GetMainWindow(1);
        ASSERT_FALSE(window->GetComptesInfos().empty());
        window->SelectItem(window->GetComptesInfos().front().itemId, false, true);
        testing_views::ProcessEvents();
        ASSERT_EQ(application->CountOpenComptes(), 1);
        // Its filter sheets' pane looked at, and the list again.
        window->ShowDisplay(QLRMainWindowCompteFiltresDisplay::kDisplayID, false);
        testing_views::ProcessEvents();
        ASSERT_EQ(window->GetCurrentDisplayId(), QLRMainWindowCompteFiltresDisplay::kDisplayID);
        window->ShowDisplay(QLRMainWindowCompteListDisplay::kDisplayID, false);
        testing_views::ProcessEvents();
        application->ProcessCommand(qlr_main_window_command::kQuit);
    }

    fs::path Folder() const { return temp.Path() / "data" / "org.quillora.Quillora" / "Exemples" / "Famille Martin"; }

    std::map<std::string, std::string> Files() const {
        std::map<std::string, std::string> files;
        for (const fs::directory_entry& entry : fs::directory_iterator(Folder()))
            if (entry.is_regular_file())
                files[entry.path().filename().string()] = testing_files::ReadFileText(entry.path().string());
        return files;
    }

    const std::int64_t mNoon = platform::CurrentSecondsSince1970();
};

TEST_F(UnchangedOpeningTest, TheSampleGroupAndAnAccountKeepTheirBytesRoundAfterRound) {
    // The first opening of the user's copy settles it where it now lies.
    AtMinute(0);
    OpenAndQuit();
    const std::map<std::string, std::string> settled = Files();
    ASSERT_TRUE(settled.count("Famille Martin.soc.rsrc") && settled.count("Compte courant.cpt.rsrc"));
    for (int round = 1; round <= 3; ++round) {
        AtMinute(round);
        OpenAndQuit();
        const std::map<std::string, std::string> now = Files();
        ASSERT_EQ(now.size(), settled.size()) << round;
        for (const auto& [name, bytes] : settled) {
            const std::string& after = now.at(name);
            std::size_t first = 0;
            while (first < std::min(after.size(), bytes.size()) && after[first] == bytes[first])
                ++first;
            EXPECT_TRUE(after == bytes) << name << ", round " << round << ": " << bytes.size() << " bytes, then "
                                        << after.size() << ", first difference at " << first;
        }
    }
}

}  // namespace
