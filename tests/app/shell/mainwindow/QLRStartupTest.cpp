// The application's start: the steps in their order, and what the first main window offers.

#include "tests/app/shell/mainwindow/MainWindowTesting.h"

#include "framework/views/CPMenuBar.h"

namespace {

using namespace testing_mainwindow;

// The start's steps, each written with what stands at that moment.
class StepsApplication : public WindowApplication {
public:
    // The overrides run the inherited step first and write their entry after it, so an entry tells
    // what stands once that step is done. The menu bar is built before the application becomes the
    // global container, hence the "unregistered" that the test expects.
    void MakeMenuBar() override {
        WindowApplication::MakeMenuBar();
        std::int32_t ref = 0;
        Str255 first;
        GetMenuBar()->GetMenuRef(1, ref);
        GetMenuBar()->GetMenuItemName(ref, 1, first);
        steps.push_back("menus " + std::to_string(GetMenuBar()->CountMenuItems(ref)) + " " + Utf8(first) +
                        (GetGlobalContainer() == this ? " registered" : " unregistered"));
    }
    // GetLastGroup is asked only if the global preferences exist, so "last group read" shows both
    // that they were made by now and that they hold a group.
    void Init() override {
        WindowApplication::Init();
        CPFileSpec last;
        steps.push_back(std::string("init") + (GetGlobalContainer() == this ? " registered" : "") +
                        (GetGlobalPreferences() != nullptr && GetGlobalPreferences()->GetLastGroup(last)
                             ? " last group read"
                             : ""));
    }
    void PlayWelcomeSound() override {
        WindowApplication::PlayWelcomeSound();
        steps.push_back("sound");
    }
    void CheckForUpdate() override {
        WindowApplication::CheckForUpdate();
        steps.push_back("update");
    }
    void MakeFirstMainWindow() override {
        WindowApplication::MakeFirstMainWindow();
        steps.push_back("windows " + std::to_string(CountMainWindows()));
    }

    Log steps;
};

class QLRStartupTest : public MainWindowFixture {};

TEST_F(QLRStartupTest, TheStartRunsItsStepsInOrderAndOpensNoGroup) {
    const CPFileSpec group = MakeGroup("Famille", {{"Courant"}});
    {
        // Written through a separate preferences object, which is gone at the end of the block,
        // before the application starts and reads the last group.
        QLR5GlobalPreferences preferences;
        preferences.SetLastGroup(group);
    }
    StepsApplication application;
    application.Start();
    // The whole order is compared: menus before registration, preferences before the sound and the
    // update check, the window last.
    EXPECT_EQ(application.steps,
              (Log{"menus 25 Nouveau groupe de comptes… unregistered", "init registered last group read", "sound",
                   "update", "windows 1"}));
    EXPECT_EQ(updates.asked, 1);
    EXPECT_EQ(application.GetUserPreferences(), nullptr);
    EXPECT_TRUE(application.sounds.empty()) << "no welcome sound unless it is asked for";

    // A second start makes no second window and asks for no second check.
    application.steps.clear();
    application.Start();
    EXPECT_EQ(updates.asked, 1);
    EXPECT_EQ(application.CountMainWindows(), 1);
    EXPECT_EQ(application.GetUserPreferences(), nullptr);
}

TEST_F(QLRStartupTest, TheWelcomeSoundPlaysWhenItIsAskedFor) {
    const std::filesystem::path sounds = temp.Path() / "installed" / "org.quillora.Quillora" / "Sons";
    std::filesystem::create_directories(sounds);
    // Four bytes are no playable sound, which does not matter: the test compares the path handed
    // over, not what is heard.
    testing_files::WriteFileText((sounds / "Bienvenue.wav").string(), "RIFF");
    {
        QLRGlobalPreferences preferences;
        preferences.SetBoolean(Mac("QLRWelcomeSound").GetPtr(), true);
    }
    WindowApplication& application = Start();
    EXPECT_EQ(application.sounds, std::vector<std::string>{(sounds / "Bienvenue.wav").string()});
}

TEST_F(QLRStartupTest, TheFirstWindowOffersTheRecentGroupsOrElseTheLastGroup) {
    const CPFileSpec famille = MakeGroup("Famille", {{"Courant"}});
    const CPFileSpec societe = MakeGroup("Societe", {{"Banque"}});
    {
        // Only the last group is known.
        QLRGlobalPreferences preferences;
        // Written straight under its key instead of through SetLastGroup, which also feeds the
        // recent groups, as the second half of this test shows.
        preferences.SetFileSpec(Mac("QLRLastGroup:Path").GetPtr(), famille);
    }
    Start();
    EXPECT_EQ(TreeTitles(*Window().GetDocumentsView()), (std::vector<std::string>{"Accueil", "Famille"}));
    EXPECT_EQ(Window().GetCurrentItemId(), qlr_item::kHome);
    // Ends the first application before the preferences change, so that the second Start begins
    // from the new ones.
    app.reset();

    {
        QLR5GlobalPreferences preferences;
        preferences.SetLastGroup(famille);
        // The group set last comes first in the sidebar: Societe, then Famille.
        preferences.SetLastGroup(societe);
    }
    Start();
    EXPECT_EQ(TreeTitles(*Window().GetDocumentsView()), (std::vector<std::string>{"Accueil", "Societe", "Famille"}));
    EXPECT_EQ(app->GetUserPreferences(), nullptr);
}

// A copy of a group beside its original: each recent group of a name another one shares reads
// with the last folders of its place that tell it apart, in the sidebar as in "Fichier".
TEST_F(QLRStartupTest, RecentGroupsOfOneNameAreToldApartByTheirFolders) {
    namespace fs = std::filesystem;
    const CPFileSpec made = MakeGroup("Foyer", {{"Courant"}});
    const CPFileSpec other = MakeGroup("Atelier", {{"Banque"}});
    const fs::path original = fs::path(FileSpecToPath(made)).parent_path();
    std::vector<CPFileSpec> copies;
    for (const char* place : {"Original/Foyer", "Copie/Foyer", "Sauvegardes/Foyer 18-12-26"}) {
        fs::create_directories(temp.Path() / place);
        // Copies what the group's folder holds into a directory that exists already, so Foyer.soc
        // lands straight inside it.
        fs::copy(original, temp.Path() / place, fs::copy_options::recursive);
        copies.push_back(testing_files::Spec((temp.Path() / place / "Foyer.soc").string()));
    }
    {
        QLR5GlobalPreferences preferences;
        // Atelier is set first and so ends the list; no other recent group shares its name, and it
        // reads without folders.
        preferences.SetLastGroup(other);
        for (const CPFileSpec& copy : copies)
            preferences.SetLastGroup(copy);
    }
    Start();
    // Two copies lie in a folder named Foyer, so that folder alone does not tell them apart and
    // the one above it is added: Copie/Foyer and Original/Foyer. The third is told apart by its
    // own folder, Foyer 18-12-26. The order is the reverse of the order in which they were set.
    const std::vector<std::string> titles = {"Foyer \xE2\x80\x94 Foyer 18-12-26", "Foyer \xE2\x80\x94 Copie/Foyer",
                                             "Foyer \xE2\x80\x94 Original/Foyer", "Atelier"};
    std::vector<std::string> sidebar = {"Accueil"};
    sidebar.insert(sidebar.end(), titles.begin(), titles.end());
    EXPECT_EQ(TreeTitles(*Window().GetDocumentsView()), sidebar);
    CPMenuBar* bar = app->GetMenuBar();
    std::int32_t ref = 0;
    ASSERT_TRUE(bar->GetMenuRef(1, ref));
    const auto count = static_cast<std::int16_t>(bar->CountMenuItems(ref));
    std::vector<std::string> menu;
    // The recent groups are the last items of the menu, and items count from 1. The 3 fits the
    // four titles above, so a menu of 25 items is read from 22 to 25; it must change if their
    // number does.
    for (std::int16_t item = static_cast<std::int16_t>(count - 3); item <= count; ++item) {
        Str255 name;
        ASSERT_TRUE(bar->GetMenuItemName(ref, item, name));
        menu.push_back(Utf8(name));
    }
    EXPECT_EQ(menu, titles);
}

}  // namespace
