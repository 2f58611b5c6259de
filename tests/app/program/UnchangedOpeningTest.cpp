// The sample groups and every account of each opened and closed as a person does, without a
// change: their files keep their bytes, round after round. Each round runs in a program of its
// own, as a person starts it anew: where things lie in memory, what the memory held before and the
// order of a hash (each process seeds its own) must never reach the files.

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
#include <string>
#include <vector>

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
    // would show. The round runs this test program again, on this fixture's folders: a process of
    // its own seeds its hashes anew, as the program does at each start, and fills its fresh
    // memory as the round's number says.
    void RoundAtMinute(int minute) {
        environment.Set(kRoundHome, temp.Path().string());
        environment.Set(kRoundClock, std::to_string(mNoon + 60 * minute));
        environment.Set("MALLOC_PERTURB_", std::to_string(0x55 * (minute % 3)));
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

    // The program started, each sample group opened from the user's copy in turn and each of its
    // accounts chosen in the sidebar (the first one's filter sheets looked at and its list shown
    // again), then "Quitter".
    static void OpenAndQuit(const fs::path& home) {
        MainController controller;
        controller.ApplicationDidLoad({});
        QLRCocoaApplication* application = controller.GetApplication();
        for (const char* name : {"Famille Martin", "Menuiserie Durand"}) {
            const CPFileSpec group =
                testing_files::Spec((Samples(home) / name / (std::string(name) + ".soc")).string());
            ASSERT_TRUE(application->OpenGroupForUser(group, false)) << name;
            QLRMainWindow* window = application->GetMainWindow(1);
            const std::vector<QLRMainWindowCompteInfos> comptes = window->GetComptesInfos();
            ASSERT_FALSE(comptes.empty()) << name;
            for (const QLRMainWindowCompteInfos& compte : comptes) {
                window->SelectItem(compte.itemId, false, true);
                testing_views::ProcessEvents();
                if (compte.itemId != comptes.front().itemId)
                    continue;
                window->ShowDisplay(QLRMainWindowCompteFiltresDisplay::kDisplayID, false);
                testing_views::ProcessEvents();
                ASSERT_EQ(window->GetCurrentDisplayId(), QLRMainWindowCompteFiltresDisplay::kDisplayID);
                window->ShowDisplay(QLRMainWindowCompteListDisplay::kDisplayID, false);
                testing_views::ProcessEvents();
            }
            ASSERT_EQ(application->CountOpenComptes(), static_cast<std::int32_t>(comptes.size())) << name;
        }
        application->ProcessCommand(qlr_main_window_command::kQuit);
    }

    static fs::path Samples(const fs::path& home) { return home / "data" / "org.quillora.Quillora" / "Exemples"; }

    // Each file of the user's copies of the sample groups, by its path among them.
    std::map<std::string, std::string> Files() const {
        std::map<std::string, std::string> files;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(Samples(temp.Path())))
            if (entry.is_regular_file())
                files[fs::relative(entry.path(), Samples(temp.Path())).string()] =
                    testing_files::ReadFileText(entry.path().string());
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
        GTEST_SKIP() << "a round of TheSampleGroupsAndTheirAccountsKeepTheirBytesRoundAfterRound";
    platform::SetPreferencesFileOverride(fs::path(home) / "prefs.ini");
    environment.Set("XDG_DATA_HOME", (fs::path(home) / "data").string());
    environment.Set("XDG_DATA_DIRS", (fs::path(home) / "installed").string());
    platform::SetClockOverride(std::stoll(clock));
    OpenAndQuit(home);
}

TEST_F(UnchangedOpeningTest, TheSampleGroupsAndTheirAccountsKeepTheirBytesRoundAfterRound) {
    // The first opening of the user's copies settles them where they now lie.
    ASSERT_NO_FATAL_FAILURE(RoundAtMinute(0));
    const std::map<std::string, std::string> settled = Files();
    for (const char* file : {"Famille Martin/Famille Martin.soc.rsrc", "Famille Martin/Esp\xC3\xA8" "ces.cpt.rsrc",
                             "Menuiserie Durand/Menuiserie Durand.soc.rsrc",
                             "Menuiserie Durand/Compte professionnel.cpt.rsrc"})
        ASSERT_TRUE(settled.count(file)) << file;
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
