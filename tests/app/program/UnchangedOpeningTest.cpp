// A group and one of its accounts opened and closed as a person does, without a change: their
// files keep their bytes, round after round. Each round runs in a program of its own, as a person
// starts it anew: what the memory held before (addresses on the stack differ from run to run) must
// never reach the files.

#include "app/account/displays/QLRMainWindowCompteAnalysisDisplays.h"
#include "app/account/displays/QLRMainWindowCompteListDisplay.h"
#include "app/program/MainController.h"
#include "app/program/QLRApplicationStartup.h"
#include "app/shell/mainwindow/QLRMainWindowIds.h"
#include "platform/time/Clock.h"
#include "tests/app/shell/mainwindow/MainWindowTesting.h"
#include "tests/testing/ViewTesting.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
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
    // would show. The round runs this test program again, on this fixture's folders.
    void RoundAtMinute(int minute) {
        environment.Set(kRoundHome, temp.Path().string());
        environment.Set(kRoundClock, std::to_string(mNoon + 60 * minute));
        const pid_t child = ::fork();
        if (child == 0) {
            ::execl("/proc/self/exe", "test", "--gtest_also_run_disabled_tests",
                    "--gtest_filter=UnchangedOpeningTest.DISABLED_OneRoundInAProgramOfItsOwn",
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round at minute " << minute;
    }

    // The program started, the group opened from the user's copy, its first account chosen in the
    // sidebar, its filter sheets and its list shown, then "Quitter".
    static void OpenAndQuit(const fs::path& home) {
        MainController controller;
        controller.ApplicationDidLoad({});
        QLRCocoaApplication* application = controller.GetApplication();
        const CPFileSpec group = testing_files::Spec((Folder(home) / "Famille Martin.soc").string());
        ASSERT_TRUE(application->OpenGroupForUser(group, false));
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

    fs::path Folder() const { return Folder(temp.Path()); }
    static fs::path Folder(const fs::path& home) {
        return home / "data" / "org.quillora.Quillora" / "Exemples" / "Famille Martin";
    }

    std::map<std::string, std::string> Files() const {
        std::map<std::string, std::string> files;
        for (const fs::directory_entry& entry : fs::directory_iterator(Folder()))
            if (entry.is_regular_file())
                files[entry.path().filename().string()] = testing_files::ReadFileText(entry.path().string());
        return files;
    }

    static constexpr const char* kRoundHome = "QLR_OPENING_ROUND_HOME";
    static constexpr const char* kRoundClock = "QLR_OPENING_ROUND_CLOCK";
    const std::int64_t mNoon = platform::CurrentSecondsSince1970();
};

// One round, run by the test below in a process of its own, on that test's folders and clock.
TEST_F(UnchangedOpeningTest, DISABLED_OneRoundInAProgramOfItsOwn) {
    const char* home = std::getenv(kRoundHome);
    const char* clock = std::getenv(kRoundClock);
    if (home == nullptr || clock == nullptr)
        GTEST_SKIP() << "a round of TheSampleGroupAndAnAccountKeepTheirBytesRoundAfterRound";
    platform::SetPreferencesFileOverride(fs::path(home) / "prefs.ini");
    environment.Set("XDG_DATA_HOME", (fs::path(home) / "data").string());
    environment.Set("XDG_DATA_DIRS", (fs::path(home) / "installed").string());
    platform::SetClockOverride(std::stoll(clock));
    OpenAndQuit(home);
}

TEST_F(UnchangedOpeningTest, TheSampleGroupAndAnAccountKeepTheirBytesRoundAfterRound) {
    // The first opening of the user's copy settles it where it now lies.
    ASSERT_NO_FATAL_FAILURE(RoundAtMinute(0));
    const std::map<std::string, std::string> settled = Files();
    ASSERT_TRUE(settled.count("Famille Martin.soc.rsrc") && settled.count("Compte courant.cpt.rsrc"));
    for (int round = 1; round <= 3; ++round) {
        ASSERT_NO_FATAL_FAILURE(RoundAtMinute(round));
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
