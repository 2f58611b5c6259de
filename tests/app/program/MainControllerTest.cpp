// The program's start: its arguments, the home page it registers, the files it is handed and the
// picture its --grab job takes.

#include "app/program/MainController.h"
#include "app/program/QLRApplicationStartup.h"
#include "app/program/QLRSampleGroups.h"
#include "app/account/editing/QLRRecordEditors.h"
#include "app/account/displays/QLRMainWindowCompteListPanes.h"
#include "app/group/QLRCompteListEditors.h"
#include "app/exchange/statementimport/QLRStatementImport.h"
#include "app/services/mail/QLRSmtpMail.h"
#include "model/context/QLRGroupAccountsServices.h"
#include "model/context/QLREditorServices.h"
#include "model/context/QLRMailServices.h"
#include "app/shell/web/QLRMainWindowWebDisplay.h"
#include "framework/internet/web/CPWebView.h"
#include "framework/views/CPTextControls.h"
#include "framework/views/CPViewToolbarView.h"
#include "platform/dialogs/QtPromptService.h"
#include "platform/graphics/PrintPanels.h"
#include "platform/views/CocoaWebViewController.h"
#include "tests/app/shell/mainwindow/MainWindowTesting.h"
#include "tests/testing/ScopedEnvironment.h"
#include "tests/testing/TraceCapture.h"
#include "tests/testing/ViewTesting.h"

#include <QTest>
#include <QWidget>
#include <typeinfo>

namespace {

using namespace testing_mainwindow;
namespace fs = std::filesystem;

// These tests drive the program's start from the outside: command lines go through the parser, and
// the resulting files and run kind go to a controller that loads the application. The tests then
// look at what the start left behind: registered displays, installed services, files copied to the
// user's folder, the main window's selection and the picture written. Controllers often live in an
// inner block, because what remains after their end is checked too. Services and the current
// folder belong to the whole process, so tests that change them put them back or clear them.
TEST(ProgramArgumentsTest, GrabAndFilesAreReadAndAnythingElseIsRefused) {
    const struct {
        // The words after the program's name, which the loop puts in front: {"--grab"} alone
        // reaches the parser as two arguments, and is refused because no picture follows.
        std::vector<const char*> arguments;
        std::vector<std::string> files;
        std::optional<std::string> grab;
        bool error;
    } cases[] = {
        {{}, {}, std::nullopt, false},
        {{"Famille.soc"}, {"Famille.soc"}, std::nullopt, false},
        {{"--grab", "build/screens/quillora.png"}, {}, "build/screens/quillora.png", false},
        {{"Famille.soc", "--grab", "image.png", "Courant.cpt"}, {"Famille.soc", "Courant.cpt"}, "image.png", false},
        {{"--grab"}, {}, std::nullopt, true},
        {{"--version"}, {}, std::nullopt, true},
    };
    for (const auto& c : cases) {
        std::vector<char*> argv{const_cast<char*>("quillora")};
        for (const char* argument : c.arguments)
            argv.push_back(const_cast<char*>(argument));
        const QLRProgramOptions options = ParseProgramArguments(static_cast<int>(argv.size()), argv.data());
        EXPECT_EQ(options.error.has_value(), c.error) << argv.size();
        // A refused command line is only checked for its error. What the parser leaves in the
        // files and the grab is then no part of the contract tested here.
        if (!c.error) {
            EXPECT_EQ(options.files, c.files);
            EXPECT_EQ(options.grab, c.grab);
        }
    }
}

class MainControllerTest : public MainWindowFixture {
protected:
    // The displays are registered in the constructor, before a test body can start a window that
    // looks them up.
    MainControllerTest() { RegisterApplicationDisplays(GetDisplayRegistry()); }

    // The program's home page, installed in the test's data.
    void InstallHomePage() {
        // The page goes under the same installed data root as the sample groups of the tests
        // below. copy_file throws when its target already exists, so a test calls this once.
        const fs::path home = temp.Path() / "installed" / "org.quillora.Quillora" / "Accueil";
        fs::create_directories(home);
        fs::copy_file(fs::path(QLR_DATA_SOURCE) / "Accueil" / "index.html", home / "index.html");
    }
};

// Each display has one registration: an account's record lists are its panes, registered with
// the account's other panes, not also as plain lists from the group's side that they would replace.
TEST(ApplicationDisplaysTest, EachDisplayIsRegisteredOnceAndAnAccountsListsAreItsPanes) {
    // The capture must exist before the registration, or a trace written while registering would
    // be missing from the text searched below.
    testing_trace::TraceCapture traces;
    // A fresh registry of the test's own, so that whatever it holds and whatever is traced comes
    // from the single registration call that follows.
    QLRDisplayRegistry registry;
    RegisterApplicationDisplays(registry);
    EXPECT_EQ(traces.Text().find("deux fois"), std::string::npos) << traces.Text();
    using namespace qlr_list_pane;
    // The ids are read from the pane members themselves, so a pane whose id changes is still
    // looked up correctly, while a new pane has to be added to this list to be covered.
    for (const QLRCompteListPaneMember* pane : {&kCategories, &kAffectations, &kChequiers, &kModes, &kOpAutos,
                                                &kDestinations, &kTitres, &kAffaires, &kTiers, &kTauxTVA, &kOpPreds,
                                                &kSousOpPreds, &kLibellesBancaires, &kSelections, &kDico})
        EXPECT_TRUE(registry.HasDisplay(pane->displayId)) << pane->displayId;
}

TEST_F(MainControllerTest, TheWelcomeItemShowsTheHomePageWithItsToolbar) {
    // The page must be on disk before Start, since the home page is already the current display
    // when Start returns.
    InstallHomePage();
    AllowCallbacksFromInstalledPages();
    Start();
    auto* home = dynamic_cast<QLRMainWindowWebDisplay*>(Window().GetCurrentDisplay());
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(Window().GetCurrentDisplayId(), qlr_display::kHomePage);
    Str255 title;
    EXPECT_EQ(Utf8(Window().GetWindow()->GetTitle(title)), "Quillora - Accueil");
    EXPECT_EQ(home->GetToolbar()->CountItems(), 4u);
    // The page loads while events run, so the test waits on the status text for up to 20 seconds.
    // It is an ASSERT because the scripts below need a loaded page to act on.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Utf8(home->GetWebView()->GetStatusText().GetPtr()) == "Chargement terminé"; },
                                20000));
    // The toolbar's web view and the display's status view hold the text separately. This checks
    // that the end of loading also reached the view a person reads.
    Str255 status;
    EXPECT_EQ(Utf8(home->GetStatusView()->GetTitle(status)), "Chargement terminé");
    // "Pour commencer" tells where the samples are and how the chooser leads there.
    ASSERT_TRUE(home->GetWebView()->GetWebController()->CallJavaScript("eval", {"document.execCommand('selectAll'); 'ok'"}));
    std::string shown;
    // The copy is repeated until the heading turns up, as the script's selection may not be
    // visible to the view at once. The lambda writes to the outer string, so the last copy stays
    // available for the checks after the wait.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            home->GetWebView()->CopySelectionText(shown);
            return shown.find("Pour commencer") != std::string::npos;
        },
        10000));
    // The copied text, in Mac Roman, has plain spaces for the page's non-breaking ones.
    EXPECT_NE(shown.find("dossier \xC7 Exemples \xC8 de vos donn\x8E" "es : ~/.local/share/org.quillora.Quillora/Exemples"),
              std::string::npos)
        << shown;
    EXPECT_NE(shown.find("colonne de gauche"), std::string::npos) << shown;
    ASSERT_TRUE(home->GetWebView()->GetWebController()->CallJavaScript(
        "eval", {"window.getSelection().removeAllRanges(); 'ok'"}));
    // Both flags are outputs. Starting from true means a call that left the flag alone would fail
    // the check on going back; that check leaves it false, so the next one in turn needs the call
    // to set it to true.
    bool enabled = true;
    bool marked = false;
    ASSERT_TRUE(Window().ValidateCommand(QLRMainWindowWebDisplay::kBack, enabled, marked));
    EXPECT_FALSE(enabled);
    ASSERT_TRUE(Window().ValidateCommand(QLRMainWindowWebDisplay::kHome, enabled, marked));
    EXPECT_TRUE(enabled);

    // The page's link opens a group through the window's commands: here the chooser is cancelled.
    prompts.ExpectOpenFile(std::nullopt);
    // The selector compares the href exactly as the page spells it. If the page's link changed,
    // querySelector would give null and the script would fail on click.
    ASSERT_TRUE(home->GetWebView()->GetWebController()->CallJavaScript(
        "eval", {"document.querySelector('a[href=\"callback?cmd=1025\"]').click(); 'ok'"}));
    // The click is only handled once events run, hence the wait for the first prompt.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !prompts.Shown().empty(); }, 10000));

    // A data link in a frame of the page has no host, yet it is no page of ours: nothing runs (a
    // chooser shown now would fail the test).
    ASSERT_TRUE(home->GetWebView()->GetWebController()->CallJavaScript(
        "eval", {"var f = document.createElement('iframe');"
                 "f.srcdoc = '<a href=\"data:text/html,callback?cmd=1025\">x</a>';"
                 "f.onload = function() { f.contentDocument.querySelector('a').click(); };"
                 "document.body.appendChild(f); 'ok'"}));
    // Nothing happening cannot be waited for as a condition, so events run for a fixed two
    // seconds. The count must then still be 1, the chooser cancelled above.
    QTest::qWait(2000);
    EXPECT_EQ(prompts.Shown().size(), 1u);

    // The picture at a roomier size: the page is drawn again at that size.
    Window().GetWindow()->SetFrameRect(PaneRect{20, 20, 660, 1020});
    testing_views::ProcessEvents();
    CPWebView* page = home->GetWebView();
    page->Reload();
    // A local page can load again whole before the first look, so its loading may never be seen.
    (void)QTest::qWaitFor([&] { return page->IsLoading(); }, 2000);
    // The wait for loading to begin comes first because a page not yet reloading also answers that
    // it is not loading; this wait could then end at once on the old state.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->IsLoading(); }, 20000));
    testing_views::ProcessEvents();
    testing_views::GrabToPng(Window().GetWindow()->GetNSWindow()->GetWidget(), "mainwindow-home");
}

// The start as the program makes it: on a display, a person answers through the desktop's prompts
// and print panels, installed before anything can ask; a picture's run and a run without a display
// keep the ones they have.
TEST_F(MainControllerTest, ADesktopRunAsksThroughTheDesktopsPromptsAndAHeadlessRunKeepsItsOwn) {
    const struct {
        std::vector<const char*> arguments;
        const char* display;  // null: no display server
        bool desktop;
    } cases[] = {
        {{}, ":99", true},
        {{"--grab", "image.png"}, ":99", false},
        {{}, nullptr, false},
    };
    for (const auto& c : cases) {
        // Both display variables are set for each case, so the machine's own session cannot decide
        // the outcome. An empty value is what stands for no display server.
        testing_environment::ScopedEnvironment environment;
        environment.Set("DISPLAY", c.display != nullptr ? c.display : "");
        environment.Set("WAYLAND_DISPLAY", "");
        std::vector<char*> argv{const_cast<char*>("quillora")};
        for (const char* argument : c.arguments)
            argv.push_back(const_cast<char*>(argument));
        const QLRProgramOptions options = ParseProgramArguments(static_cast<int>(argv.size()), argv.data());
        // The service in place before the start is remembered for two uses: to compare with
        // afterwards, and to put back before the next case.
        platform::PromptService* const scripted = &platform::GetPromptService();
        {
            MainController controller;
            // The run kind comes from the parsed options, as the middle case shows: it has a
            // display, yet its --grab must keep the desktop's prompts away.
            controller.ApplicationDidLoad(options.files, ProgramRunKind(options));
            platform::PromptService& prompts = platform::GetPromptService();
            platform::PrintPanels& panels = platform::GetPrintPanels();
            // dynamic_cast on an address gives null for another type, so the comparison with null
            // becomes a yes or no to hold against the expected one.
            EXPECT_EQ(dynamic_cast<platform::QtPromptService*>(&prompts) != nullptr, c.desktop) << argv.size();
            EXPECT_EQ(dynamic_cast<platform::QtPrintPanels*>(&panels) != nullptr, c.desktop) << argv.size();
            if (!c.desktop) {
                // Not being the desktop's service is not enough: it must be the very object that
                // was there before the start.
                EXPECT_EQ(&prompts, scripted);
            }
        }
        // Restored once the controller is gone. The first case installs the desktop's services,
        // and without this the second would begin with them and take them for its own.
        platform::SetPromptService(scripted);
        platform::SetPrintPanels(nullptr);
    }
}

TEST_F(MainControllerTest, TheGrabOpensAGroupAndWritesThePicture) {
    // The test does not create the "screens" folder itself. The path string lives outside the
    // block below so that the file can be checked after the program has ended.
    const std::string picture = (temp.Path() / "screens" / "quillora.png").string();
    std::string made;
    {
        MainController controller;
        // No sample group is installed in this test, so the grab has to make a group of its own to
        // show.
        controller.ApplicationDidLoad({});
        ASSERT_NE(controller.GetApplication(), nullptr);
        EXPECT_EQ(GetGlobalApplication(), controller.GetApplication());
        // Zero means the picture was written; the test with a missing file below gets 1.
        EXPECT_EQ(controller.GrabMainWindow(picture), 0);
        QLRMainWindow* window = controller.GetApplication()->GetMainWindow(1);
        // The first account's operation list.
        EXPECT_EQ(window->GetCurrentItemId(), qlr_item::kFirstCompte);
        EXPECT_EQ(window->GetCurrentDisplayId(), qlr_display::kCompteList);
        EXPECT_EQ(TreeTitles(*window->GetDocumentsView(), RootGroup(*window->GetDocumentsView(), qlr_item::kGroupe)),
                  (std::vector<std::string>{"Compte courant", "Livret A", "Espèces"}));
        CPFileSpec file;
        controller.GetApplication()->GetUserPreferences()->GetGroupDocument()->GetFileSpec(file);
        // The path is copied out as text because the document it comes from does not outlive the
        // controller.
        made = FileSpecToPath(file);
    }
    EXPECT_TRUE(fs::exists(picture));
    // A file can exist and still be empty or cut short, so its size is checked as well.
    EXPECT_GT(fs::file_size(picture), 1000u);
    EXPECT_EQ(GetGlobalApplication(), nullptr);
    EXPECT_FALSE(fs::exists(made)) << "the group made for the picture goes with the program";
}

// The start on a fresh user: the build's own data installed, nothing in the user's data folder.
TEST_F(MainControllerTest, TheStartInstallsTheRecordEditorsAndCopiesTheSampleGroupsTheGrabShows) {
    const fs::path installed = temp.Path() / "installed" / "org.quillora.Quillora";
    fs::create_directories(installed);
    fs::copy(fs::path(QLR_BUILD_DATA) / "Exemples", installed / "Exemples", fs::copy_options::recursive);
    InstallHomePage();
    const fs::path own = temp.Path() / "data" / "org.quillora.Quillora" / "Exemples";
    // The user's folder must start without samples, otherwise the copies found later would not
    // prove that the start made them.
    ASSERT_FALSE(fs::exists(own));
    // The services are shared by the whole process. Clearing them first means that those found
    // after the load were installed by this start and not by an earlier test.
    SetEditorServices(nullptr);
    SetStatementImportServices(nullptr);
    SetMailServices(nullptr);
    const std::string picture = (fs::path(QLR_SCREENS_DIR) / "quillora-sample-group.png").string();
    {
        MainController controller;
        controller.ApplicationDidLoad({});
        EXPECT_NE(dynamic_cast<QLRRecordEditors*>(&GetEditorServices()), nullptr);
        EXPECT_NE(dynamic_cast<QLRStatementImport*>(&GetStatementImportServices()), nullptr)
            << "the operation lists import statement files";
        QLRGroupAccountsServices& accounts = GetGroupAccountsServices();
        // Here the base class is itself a usable service, so a cast to it would prove nothing.
        // typeid on the reference gives the type of the actual object, which must be a derived
        // one.
        EXPECT_NE(typeid(accounts), typeid(QLRGroupAccountsServices)) << "the accounts list sends the balances";
        EXPECT_NE(dynamic_cast<QLRSmtpMail*>(&GetMailServices()), nullptr) << "mail leaves through the SMTP settings";
        QLRCompteRecordDetail& recordDetail = GetCompteRecordDetail();
        EXPECT_NE(typeid(recordDetail), typeid(QLRCompteRecordDetail)) << "the account lists' \"D\xC3\xA9tail\" opens windows";

        for (const char* file : {"Famille Martin/Famille Martin.soc", "Famille Martin/Famille Martin.soc.rsrc",
                                 "Famille Martin/Compte courant.cpt", "Menuiserie Durand/Menuiserie Durand.soc"}) {
            // The copies are compared before the grab, because opening a group may write to its
            // files and they would then differ from the installed ones.
            ASSERT_TRUE(fs::exists(own / file)) << file;
            EXPECT_EQ(testing_files::ReadFileText((own / file).string()),
                      testing_files::ReadFileText((installed / "Exemples" / file).string()))
                << file;
        }

        // The household group, from the user's copy: the installed one is left as it is.
        ASSERT_EQ(controller.GrabMainWindow(picture), 0);
        QLRCocoaApplication* application = controller.GetApplication();
        CPFileSpec file;
        application->GetUserPreferences()->GetGroupDocument()->GetFileSpec(file);
        // The two copies hold the same accounts, so only the path tells that the user's one was
        // opened.
        EXPECT_EQ(FileSpecToPath(file), (own / "Famille Martin" / "Famille Martin.soc").string());
        QLRMainWindow* window = application->GetMainWindow(1);
        EXPECT_EQ(TreeTitles(*window->GetDocumentsView(), RootGroup(*window->GetDocumentsView(), qlr_item::kGroupe)),
                  (std::vector<std::string>{"Compte courant", "Livret A", "Espèces"}));
    }
    EXPECT_TRUE(fs::exists(picture));

    // A group named on the command line is the one pictured, not the household.
    const std::string named = (fs::path(QLR_SCREENS_DIR) / "quillora-named-group.png").string();
    {
        // A second start, on a user folder that already has its samples from the first one. The
        // file named here is the user's copy.
        MainController controller;
        controller.ApplicationDidLoad({(own / "Menuiserie Durand" / "Menuiserie Durand.soc").string()});
        ASSERT_EQ(controller.GrabMainWindow(named), 0);
        QLRCocoaApplication* application = controller.GetApplication();
        CPFileSpec file;
        application->GetUserPreferences()->GetGroupDocument()->GetFileSpec(file);
        EXPECT_EQ(FileSpecToPath(file), (own / "Menuiserie Durand" / "Menuiserie Durand.soc").string());
        QLRMainWindow* window = application->GetMainWindow(1);
        EXPECT_EQ(window->GetCurrentItemId(), qlr_item::kFirstCompte);
        // This group has a single account, where the household has three, so the sidebar also
        // shows which group is pictured.
        EXPECT_EQ(TreeTitles(*window->GetDocumentsView(), RootGroup(*window->GetDocumentsView(), qlr_item::kGroupe)),
                  (std::vector<std::string>{"Compte professionnel"}));
    }
    EXPECT_TRUE(fs::exists(named));
    SetEditorServices(nullptr);
}

// A named file that does not open gives no picture: one of the welcome page would pass for it.
TEST_F(MainControllerTest, TheGrabOfNamedFilesThatDidNotOpenWritesNothing) {
    const std::string picture = (temp.Path() / "screens" / "absent.png").string();
    prompts.ExpectAlert("Le fichier « Absent.soc » est introuvable\xC2\xA0!");
    const fs::path here = fs::current_path();
    fs::current_path(temp.Path());
    {
        // The relative name is looked up from the current folder, now the temporary one, where no
        // such file exists. The alert is announced beforehand because the load itself shows it.
        MainController controller;
        controller.ApplicationDidLoad({"Absent.soc"});
        EXPECT_EQ(controller.GrabMainWindow(picture), 1);
    }
    // The current folder belongs to the whole process and would otherwise stay changed for the
    // tests that follow.
    fs::current_path(here);
    EXPECT_FALSE(fs::exists(picture));
}

// The search is tried in three states: no sample at all, one installed only, then one in both
// places. The last keeps the installed file, so the answer has to change because of the user's
// folder and not because the other has gone.
TEST_F(MainControllerTest, TheSampleGroupIsFoundInTheUsersDataFirst) {
    CPFileSpec found;
    EXPECT_FALSE(FindSampleGroup(found));
    const fs::path installed = temp.Path() / "installed" / "org.quillora.Quillora" / "Exemples" / "Entreprise";
    const fs::path own = temp.Path() / "data" / "org.quillora.Quillora" / "Exemples" / "Famille";
    fs::create_directories(installed);
    // Four characters are enough here: the search is expected to find the file without a complete
    // group inside it.
    testing_files::WriteFileText((installed / "Entreprise.soc").string(), "SOC3");
    ASSERT_TRUE(FindSampleGroup(found));
    EXPECT_EQ(FileSpecToPath(found), (installed / "Entreprise.soc").string());
    fs::create_directories(own);
    // "Entreprise" sorts before "Famille", so a search going by name alone would still give the
    // installed group. Getting "Famille" shows that the user's folder comes first.
    testing_files::WriteFileText((own / "Famille.soc").string(), "SOC3");
    ASSERT_TRUE(FindSampleGroup(found));
    EXPECT_EQ(FileSpecToPath(found), (own / "Famille.soc").string());
}

TEST_F(MainControllerTest, FilesNamedOnTheCommandLineAreOpened) {
    MakeGroup("Famille", {{"Courant"}, {"Livret A", 2}});
    const fs::path folder = temp.Path() / "Famille";
    const fs::path here = fs::current_path();
    fs::current_path(temp.Path());
    prompts.ExpectAlert("Le fichier « Absent.soc » est introuvable\xC2\xA0!");
    MainController controller;
    // Three kinds of name in one start: a group relative to the current folder, an account by its
    // full path, and a missing file. The missing one only raises its alert; the two others stay
    // open.
    controller.ApplicationDidLoad({"Famille/Famille.soc", (folder / "Livret A.cpt").string(), "Absent.soc"});
    QLRCocoaApplication* application = controller.GetApplication();
    ASSERT_NE(application->GetUserPreferences(), nullptr);
    // The account file named after the group decides the selection: "Livret A" is the second
    // account made above, hence item 2.
    EXPECT_EQ(application->GetMainWindow(1)->GetCurrentItemId(), CompteItem(2));
    fs::current_path(here);
}

}  // namespace
