// The main window's command chain, the "Fichier" menu's documents, quitting, and what opening a
// file the program cannot open tells the user.

#include "tests/app/shell/mainwindow/MainWindowTesting.h"

#include "documents/group/QLRUserAssistants.h"
#include "framework/dialogs/CPAssistantForm.h"
#include "framework/dialogs/CPAssistantFormPanel.h"
#include "framework/dialogs/CPFormViewItem.h"
#include "framework/views/CPButton.h"
#include "framework/views/CPMenuBar.h"
#include "app/shell/QLRWindow.h"
#include "platform/dialogs/QtPromptService.h"
#include "platform/system/SystemInfo.h"
#include "platform/views/PlatformView.h"
#include "platform/views/PlatformWindow.h"
#include "platform/views/qt/MenuItems.h"
#include "tests/testing/FileHeldElsewhere.h"
#include "tests/testing/ViewTesting.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <map>

namespace {

using namespace testing_mainwindow;
namespace fs = std::filesystem;

// 7002 is answered only by the container that the chain test builds, and 7003 by no handler at
// all, so the two tell the end of the chain from a command that falls off it.
constexpr std::int32_t kContainerCommand = 7002;
constexpr std::int32_t kNobodysCommand = 7003;
// The no-break space in UTF-8, which French typography puts before a colon or an exclamation mark
// and inside guillemets. An expected text with a plain space in its place would not compare equal.
const std::string kNbsp = "\xC2\xA0";

// A handler at the end of the chain, and one a message's button sends to.
class RecordingHandler : public CPCommandHandler {
public:
    // The log is kept by reference, so it must outlive the handler.
    RecordingHandler(Log& log, std::int32_t command, std::string name) : mLog(log), mCommand(command), mName(std::move(name)) {}
    // For a foreign command it returns false and leaves the flags alone, so the caller can ask the
    // next handler in the chain.
    bool ValidateCommand(std::int32_t command, bool& enabled, bool&) override {
        if (command != mCommand)
            return false;
        enabled = true;
        return true;
    }
    // Writes to the log only for its own command, so an entry proves both that the command arrived
    // and which handler carried it out.
    bool ProcessCommand(std::int32_t command) override {
        if (command != mCommand)
            return false;
        mLog.push_back("command " + std::to_string(command) + " in " + mName);
        return true;
    }

private:
    Log& mLog;
    std::int32_t mCommand;
    std::string mName;
};

// What every file in the folder holds, by name.
std::map<std::string, std::string> FolderContents(const fs::path& folder) {
    // Keyed by the path relative to the folder, subfolders included, so comparing two of these
    // maps finds an added, removed, renamed or rewritten file. An empty folder leaves no trace in
    // the map.
    std::map<std::string, std::string> contents;
    for (const auto& item : fs::recursive_directory_iterator(folder))
        if (item.is_regular_file())
            contents[item.path().lexically_relative(folder).string()] = testing_files::ReadFileText(item.path().string());
    return contents;
}

// Fixture for the command tests; it adds one check, run after each failed attempt to open
// something, that the window is back where it started and can still open a group.
class QLRMainWindowCommandsTest : public MainWindowFixture {
protected:
    // The window as a user finds it after a failure: the welcome item and the sidebar's list.
    void ExpectUsable() {
        // The preferences are null exactly when these tests expect no group to be open, so they
        // serve as the sign for it throughout.
        EXPECT_EQ(app->GetUserPreferences(), nullptr);
        EXPECT_EQ(Window().GetCurrentItemId(), qlr_item::kHome);
        EXPECT_EQ(TreeTitles(*Window().GetDocumentsView()).front(), "Accueil");
        bool enabled = false;
        bool marked = false;
        // A failing ASSERT leaves this helper only; the test that called it goes on.
        ASSERT_TRUE(Window().ValidateCommand(qlr_main_window_command::kOpenGroup, enabled, marked));
        EXPECT_TRUE(enabled);
    }
};

TEST_F(QLRMainWindowCommandsTest, ACommandGoesToTheWindowThenTheDisplayThenTheContainer) {
    // Registered before the account is selected, so that the selection finds a display to build
    // for 2001.
    GetDisplayRegistry().Register(2001, Recording(log));
    // An application whose own handler is asked first. The || stops at the first one that answers,
    // so the base class sees only the commands the handler turns down.
    struct ChainApplication : WindowApplication {
        explicit ChainApplication(Log& log) : handler(log, kContainerCommand, "container") {}
        bool ValidateCommand(std::int32_t command, bool& enabled, bool& marked) override {
            return handler.ValidateCommand(command, enabled, marked) ||
                   WindowApplication::ValidateCommand(command, enabled, marked);
        }
        bool ProcessCommand(std::int32_t command) override {
            return handler.ProcessCommand(command) || WindowApplication::ProcessCommand(command);
        }
        RecordingHandler handler;
    };
    const CPFileSpec file = MakeGroup("Famille", {{"Courant"}});
    // The derived application takes the place of the fixture's, and is therefore started and given
    // its group by hand here.
    app = std::make_unique<ChainApplication>(log);
    app->Start();
    ASSERT_TRUE(app->OpenGroup(file, false));
    Window().SelectItem(CompteItem(1), false, true);
    // Drops whatever the opening and the selection logged, so that the comparison below sees the
    // two commands alone.
    log.clear();

    EXPECT_TRUE(Window().ProcessCommand(RecordingDisplay::kOwnCommand));
    EXPECT_TRUE(Window().ProcessCommand(kContainerCommand));
    EXPECT_EQ(log, (Log{"command 7001 in 2001", "command 7002 in container"}));
    // Both flags start true, so the check on enabled proves that validation really writes false.
    // The window answers for the unknown command by returning true and disabling it, while
    // processing the same command returns false.
    bool enabled = true;
    bool marked = true;
    EXPECT_TRUE(Window().ValidateCommand(kNobodysCommand, enabled, marked));
    EXPECT_FALSE(enabled) << "nothing nobody carries out is offered";
    EXPECT_FALSE(Window().ProcessCommand(kNobodysCommand));

    // The command toggles, so the starting state is checked first, and sending it twice must bring
    // the sidebar back.
    ASSERT_TRUE(Window().IsSidebarVisible());
    EXPECT_TRUE(Window().ProcessCommand(qlr_main_window_command::kSidebar));
    EXPECT_FALSE(Window().IsSidebarVisible());
    Window().ProcessCommand(qlr_main_window_command::kSidebar);
    EXPECT_TRUE(Window().IsSidebarVisible());
}

TEST_F(QLRMainWindowCommandsTest, TheMessageBarsButtonSendsItsCommand) {
    Start();
    // This handler is no part of the window's command chain. The message gets its address along
    // with the command, so it has to live as long as the message can be clicked.
    RecordingHandler handler(log, 3109, "list");
    Window().ShowMessage(1, Mac("Les dates de pointage du compte ne sont pas ajustées, voulez-vous les ajuster ?").GetPtr(),
                         Mac("Ajuster").GetPtr(), &handler, 3109);
    ASSERT_TRUE(Window().HasMessage());
    EXPECT_EQ(Window().GetMessageKind(), 1);
    // Goes through the framework's button down to its Qt widget and clicks there, so the whole
    // path from the mouse to the handler is covered and not just a direct call.
    QWidget* button = Window().GetMessageBar()->GetButton()->GetNSView()->GetWidget();
    testing_views::Click(button, button->rect().center());
    EXPECT_EQ(log, Log{"command 3109 in list"});
    Window().HideMessage();
    EXPECT_FALSE(Window().HasMessage());
    // A kind of 0 means that no message is shown.
    EXPECT_EQ(Window().GetMessageKind(), 0);
}

TEST_F(QLRMainWindowCommandsTest, QuittingClosesTheGroupAndEveryAccount) {
    OpenGroup({{"Courant"}, {"Livret A", 2}});
    // Selecting an account opens it, and moving on to the next does not close it: two are open
    // after these two lines.
    Window().SelectItem(CompteItem(1), false, true);
    Window().SelectItem(CompteItem(2), false, true);
    testing_shell::Log cont;
    // Attached only once everything is open, so the four entries checked below all come from
    // quitting.
    testing_shell::ContRecorder recorder(*app, cont);
    ASSERT_EQ(app->CountOpenComptes(), 2);
    EXPECT_TRUE(Window().ProcessCommand(qlr_main_window_command::kQuit));
    EXPECT_TRUE(app->IsQuitting());
    EXPECT_EQ(app->CountMainWindows(), 0);
    EXPECT_EQ(app->GetUserPreferences(), nullptr);
    EXPECT_EQ(app->CountOpenComptes(), 0);
    // Guards the indexing that follows. The order is fixed: one "CONT 2" entry first, then two
    // "CONT 7" entries, as many as there were open accounts, and "CONT 3:null" last. For the first
    // three only the leading six characters are compared, which leaves the rest of the entry free.
    ASSERT_EQ(cont.size(), 4u);
    EXPECT_EQ(cont.front().substr(0, 6), "CONT 2");
    EXPECT_EQ(cont[1].substr(0, 6), "CONT 7");
    EXPECT_EQ(cont[2].substr(0, 6), "CONT 7");
    EXPECT_EQ(cont.back(), "CONT 3:null");
}

TEST_F(QLRMainWindowCommandsTest, FilesThatCannotBeOpenedAreToldAndNothingIsWritten) {
    const CPFileSpec famille = MakeGroup("Famille", {{"Courant"}});
    const fs::path others = temp.Path() / "Autres";
    fs::create_directories(others);
    // 700 bytes of plain text under the group extension, with no resource file beside it: the
    // extension alone must not make it a group.
    testing_files::WriteFileText((others / "Abime.soc").string(), std::string(700, 'x'));
    testing_files::WriteFileText((others / "Notes.txt").string(), "Des notes");
    // A group of the program's making whose header's settings were overwritten.
    std::string overwritten = testing_files::ReadFileText(FileSpecToPath(famille));
    // Replaces bytes 300 to 699 and keeps those before and after. The cast keeps the low eight
    // bits: at 300 the product is 11100, which leaves 92. The source file must hold at least 700
    // bytes, as the indexing is not checked.
    for (std::size_t at = 300; at < 700; ++at)
        overwritten[at] = static_cast<char>(at * 37);
    testing_files::WriteFileText((others / "Garnier.soc").string(), overwritten);
    // The resource file is copied intact, so the damage lies in the group file alone, unlike
    // "Abime.soc", which lacks its resource file as well.
    fs::copy_file(FileSpecToPath(famille) + ".rsrc", others / "Garnier.soc.rsrc");
    {
        // The block ends this object before the application starts with its own preferences. The
        // group set last is listed first, so "Famille" becomes the first recent item and "Disparu"
        // the second.
        QLR5GlobalPreferences preferences;
        preferences.SetLastGroup(testing_files::Spec((others / "Disparu.soc").string()));
        preferences.SetLastGroup(famille);
    }
    Start();
    // Taken only after the file has been read and copied above, and kept to the end of the test,
    // so every later attempt to open "Famille" meets the hold.
    testing_files::FileHeldElsewhere held(FileSpecToPath(famille));
    ASSERT_TRUE(held.Held());
    // Snapshots from before the first attempt; the comparisons at the end show that no failure
    // changed, added or removed a file in either folder.
    const auto before = FolderContents(temp.Path() / "Famille");
    const auto othersBefore = FolderContents(others);

    // Damaged (no group header, no resource part): the group's own words.
    prompts.ExpectOpenFile((others / "Abime.soc").string())
        .ExpectAlert("Probl\xC3\xA8me de lecture du groupe de comptes Pro !");  // 603/3
    // The prompts run inside this call, so the chooser's answer and the expected alert have to be
    // queued before it.
    Window().ProcessCommand(qlr_main_window_command::kOpenGroup);
    ExpectUsable();
    prompts.ExpectOpenFile((others / "Garnier.soc").string())
        .ExpectAlert("Probl\xC3\xA8me de lecture du groupe de comptes Pro !");
    Window().ProcessCommand(qlr_main_window_command::kOpenGroup);
    ExpectUsable();
    // Held by another program.
    prompts.ExpectAlert("Le groupe de comptes est déjà ouvert par une autre application !");  // 351/19
    // Recent groups follow one another from kFirstRecent, in the order of the sidebar after the
    // welcome item; this one is "Famille", whose file is held.
    Window().DocumentChosen(qlr_item::kFirstRecent);
    ExpectUsable();
    // No group.
    prompts.ExpectOpenFile((others / "Notes.txt").string())
        .ExpectAlert("Impossible d'ouvrir le groupe de comptes !");  // 351/3
    Window().ProcessCommand(qlr_main_window_command::kOpenGroup);
    ExpectUsable();
    // A recent group gone leaves the list and is never made anew.
    EXPECT_EQ(TreeTitles(*Window().GetDocumentsView()), (std::vector<std::string>{"Accueil", "Famille", "Disparu"}));
    prompts.ExpectAlert("Le groupe de comptes « Disparu.soc » est introuvable" + kNbsp +
                        ": il est retiré des groupes récents.");
    // The second recent group. The offset holds because the failed attempts above left the list's
    // order alone, which the check on the titles has just confirmed.
    Window().DocumentChosen(qlr_item::kFirstRecent + 1);
    ExpectUsable();
    EXPECT_EQ(TreeTitles(*Window().GetDocumentsView()), (std::vector<std::string>{"Accueil", "Famille"}));
    EXPECT_EQ(app->GetGlobalPreferences()->GetRecentGroups().size(), 1u);
    // A path named on the command line that is not there.
    prompts.ExpectAlert("Le fichier « Absent.soc » est introuvable" + kNbsp + "!");
    // Opening by path reports failure through its return value as well as the alert.
    EXPECT_FALSE(app->OpenDocumentFile(testing_files::Spec((others / "Absent.soc").string())));
    prompts.ExpectAlert("Le fichier « Notes.txt » n'est ni un groupe de comptes ni un compte" + kNbsp + "!");
    // The same text file gets other words here than through the group chooser, because this entry
    // takes groups and accounts alike and so names both kinds.
    EXPECT_FALSE(app->OpenDocumentFile(testing_files::Spec((others / "Notes.txt").string())));
    ExpectUsable();

    EXPECT_EQ(FolderContents(temp.Path() / "Famille"), before);
    EXPECT_EQ(FolderContents(others), othersBefore);
    EXPECT_FALSE(fs::exists(others / "Disparu.soc"));
}

TEST_F(QLRMainWindowCommandsTest, AnAccountNamedOnTheCommandLineIsShownInTheOpenGroup) {
    OpenGroup({{"Courant"}, {"Livret A", 2}});
    // The path lies in the open group's own folder, and the result is the selection of that
    // group's second account item.
    EXPECT_TRUE(app->OpenDocumentFile(testing_files::Spec((temp.Path() / "Famille" / "Livret A.cpt").string())));
    EXPECT_EQ(Window().GetCurrentItemId(), CompteItem(2));
}

// The assistant the container started, running modally.
CPAssistantForm* RunningAssistant() {
    // Null both when no modal window runs and when the one running belongs to something other than
    // an assistant, so callers must check before they use it.
    CPWindow* window = CPWindow::GetCurrentModalWindow();
    return window != nullptr ? dynamic_cast<CPAssistantForm*>(window->GetOwner()) : nullptr;
}

// The assistant's item of that id on its current step.
CPFormViewItem* AssistantItem(CPAssistantForm* assistant, std::int32_t id) {
    // Items count from 1, so the loop includes CountItems() itself. Only the current step is
    // searched: an item of another step gives null, and a pointer has to be fetched anew after
    // moving on.
    CPAssistantFormPanel* panel = assistant->GetCurrentPanel();
    for (std::uint32_t i = 1; i <= panel->CountItems(); ++i)
        if (panel->GetItemAt(i)->GetItemID() == id)
            return panel->GetItemAt(i);
    return nullptr;
}

TEST_F(QLRMainWindowCommandsTest, ANewGroupIsMadeInAFolderOfItsNameAndJoinsTheRecentGroups) {
    Start();
    bool enabled = false;
    bool marked = false;
    ASSERT_TRUE(Window().ValidateCommand(qlr_main_window_command::kNewGroup, enabled, marked));
    EXPECT_TRUE(enabled);
    // The call returns while the assistant is still up, which lets the test press its buttons one
    // after another from here.
    EXPECT_TRUE(Window().ProcessCommand(qlr_main_window_command::kNewGroup));
    CPAssistantForm* assistant = RunningAssistant();
    ASSERT_NE(dynamic_cast<QLRUserNewComptesAssistantForm*>(assistant), nullptr);
    // Leaves the first step; item 51, looked up below, belongs to the step that follows.
    assistant->GetNextButton()->Clicked();
    // "À un autre endroit…" asks for the place.
    prompts.ExpectSaveFile(temp / "Entreprise");
    auto* elsewhere = dynamic_cast<CPFormViewRadioButton*>(AssistantItem(assistant, 51));
    ASSERT_NE(elsewhere, nullptr);
    // The button is switched on before its click is sent, so that whatever answers the click finds
    // this choice already made.
    elsewhere->SetValue(1);
    elsewhere->Clicked();
    assistant->GetNextButton()->Clicked();
    EXPECT_EQ(CPWindow::GetCurrentModalWindow(), nullptr);
    // The one name chosen, "Entreprise", serves twice: for the new folder and for the group file
    // in it, with the extension added.
    EXPECT_TRUE(fs::exists(temp.Path() / "Entreprise" / "Entreprise.soc"));
    ASSERT_NE(app->GetUserPreferences(), nullptr);
    EXPECT_EQ(Window().GetCurrentItemId(), qlr_item::kGroupe);
    EXPECT_EQ(TreeTitles(*Window().GetDocumentsView()), (std::vector<std::string>{"Accueil", "Entreprise"}));

    // "Fichier" ends with the recent groups, each opening its group.
    app->CloseGroup();
    CPMenuBar* bar = app->GetMenuBar();
    std::int32_t ref = 0;
    ASSERT_TRUE(bar->GetMenuRef(1, ref));
    // Menu items count from 1, so the count is also the index of the last item, where the recent
    // group stands.
    const std::int16_t count = static_cast<std::int16_t>(bar->CountMenuItems(ref));
    Str255 name;
    ASSERT_TRUE(bar->GetMenuItemName(ref, count, name));
    EXPECT_EQ(Utf8(name), "Entreprise");
    std::int32_t command = 0;
    bar->GetMenuItemCommand(ref, count, &command, nullptr, nullptr);
    // With a single recent group the last item carries the first command of the recent range, and
    // that command is sent below exactly as the menu gives it.
    EXPECT_EQ(command, qlr_main_window_command::kFirstRecentGroup);
    EXPECT_EQ(count, 27) << "the 25 items of the definition, a separator and the group";
    EXPECT_TRUE(Window().ProcessCommand(command));
    EXPECT_NE(app->GetUserPreferences(), nullptr);
}

TEST_F(QLRMainWindowCommandsTest, ImportWithoutAGroupRunsTheImportAssistant) {
    Start();
    bool enabled = false;
    bool marked = false;
    ASSERT_TRUE(Window().ValidateCommand(qlr_main_window_command::kImport, enabled, marked));
    EXPECT_TRUE(enabled);
    EXPECT_TRUE(Window().ProcessCommand(qlr_main_window_command::kImport));
    CPAssistantForm* assistant = RunningAssistant();
    ASSERT_NE(dynamic_cast<QLRUserImportComptesAssistantForm*>(assistant), nullptr);
    // Quitting ends the modal window and must leave no group behind, half made or open.
    assistant->GetQuitButton()->Clicked();
    EXPECT_EQ(CPWindow::GetCurrentModalWindow(), nullptr);
    EXPECT_EQ(app->GetUserPreferences(), nullptr);

    // With a group open the container leaves the import to others.
    ASSERT_TRUE(app->OpenGroup(MakeGroup("Atelier", {}), false));
    // Reset because the first validation left it true. The condition below then passes in either
    // of two cases: the application does not answer for the command, or it answers and disables
    // it.
    enabled = false;
    EXPECT_FALSE(app->ValidateCommand(qlr_main_window_command::kImport, enabled, marked) && enabled);
    app->ProcessCommand(qlr_main_window_command::kImport);
    // The return value of the processing is left unchecked; what counts is that no assistant came
    // up.
    EXPECT_EQ(RunningAssistant(), nullptr);
}

// The samples copied at the start are where the choosers lead: "Exemples" in their side list. In
// a sample's folder the group chooser takes the group alone, the account chooser the account
// alone: a side file or the other kind's file typed in is refused and the chooser stays open.
TEST_F(QLRMainWindowCommandsTest, TheOpeningChoosersOfferTheSamplesFolderAndTheirOwnFilesOnly) {
    // Stands in the test's temporary folder as the place the samples are installed; starting the
    // application copies them to the data folder checked below.
    const fs::path installed = temp.Path() / "installed" / "org.quillora.Quillora" / "Exemples" / "Famille";
    fs::create_directories(installed);
    // Every file holds the same single letter, so the choosers can tell them apart by name only.
    for (const char* name : {"Famille.soc", "Famille.soc.rsrc", "Courant.cpt", "Courant.cpt.rsrc", "Notes.txt"})
        testing_files::WriteFileText((installed / name).string(), "x");
    Start();
    const fs::path samples = temp.Path() / "data" / "org.quillora.Quillora" / "Exemples";
    ASSERT_TRUE(fs::exists(samples / "Famille" / "Famille.soc"));
    // A quit asked by an earlier test would end each chooser's loop at once: an application loop
    // run and ended clears it.
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
    // Swaps the scripted prompts for the real Qt choosers. The previous service is kept and put
    // back after the loop, which must happen before this local object goes out of scope.
    platform::QtPromptService desktop;
    platform::PromptService* const scripted = platform::SetPromptService(&desktop);
    const struct {
        std::int32_t command;
        const char* refused;
    } cases[] = {
        {qlr_main_window_command::kOpenGroup, "Famille.soc.rsrc"},
        {qlr_main_window_command::kOpenGroup, "Courant.cpt"},
        {qlr_main_window_command::kOpenGroup, "Notes.txt"},
        {qlr_main_window_command::kOpenCompte, "Courant.cpt.rsrc"},
        {qlr_main_window_command::kOpenCompte, "Famille.soc"},
    };
    for (const auto& c : cases) {
        QList<QUrl> places;
        bool stayed = false;
        // Set up before the command, because the chooser blocks inside ProcessCommand and the
        // steps have to run from within its loop. A failing ASSERT in here leaves the lambda only,
        // so the prompt service is still restored afterwards.
        testing_views::ModalDriver driver(
            [&](QWidget* modal) {
                auto* chooser = qobject_cast<QFileDialog*>(modal);
                ASSERT_NE(chooser, nullptr);
                places = chooser->sidebarUrls();
                // The keys go to the chooser once it is in front.
                chooser->activateWindow();
                EXPECT_TRUE(QTest::qWaitForWindowActive(chooser));
                // Moves into the sample's folder, so that the bare names typed below are those of
                // existing files and a refusal cannot come from a missing one.
                chooser->setDirectory(QString::fromStdString((samples / "Famille").string()));
                auto* field = chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                ASSERT_NE(field, nullptr);
                // Selects what the field already holds, so the typed name replaces it and is not
                // appended.
                QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(field, QString::fromUtf8(c.refused));
                QTest::keyClick(field, Qt::Key_Return);
                // Read between the two keys: after Return a chooser still visible has refused the
                // name, and Escape would hide it in any case. Without Escape a chooser that
                // refused would stay open and the command would not return.
                stayed = chooser->isVisible();
                QTest::keyClick(modal, Qt::Key_Escape);
            });
        Window().ProcessCommand(c.command);
        // Tells a chooser that never appeared from one that took the file, since stayed is false
        // in both cases.
        EXPECT_TRUE(driver.Acted()) << c.refused;
        EXPECT_TRUE(places.contains(QUrl::fromLocalFile(QString::fromStdString(samples.string())))) << c.refused;
        EXPECT_TRUE(stayed) << c.refused;
    }
    platform::SetPromptService(scripted);
    EXPECT_EQ(app->GetUserPreferences(), nullptr);
}

// "Aide > À propos de Quillora…", and F1 wherever the window is: the program's name, version and
// licence, where it keeps its settings and its data, and where a person starts.
TEST_F(QLRMainWindowCommandsTest, AboutInTheHelpMenuAndF1TellTheVersionTheLicenceAndWhereTheSettingsAre) {
    Start();
    auto* widget = static_cast<QMainWindow*>(Window().GetMainWindow()->GetNSWindow()->GetWidget());
    // The menus go to the window in front, as a person's window is.
    widget->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(widget));
    QMenu* aide = nullptr;
    // Menus are found by their title as TitleOfMenuText gives it, since the raw text of a Qt
    // action can also carry its mnemonic mark.
    for (QAction* action : widget->menuBar()->actions())
        if (action->menu() != nullptr && platform::TitleOfMenuText(action->text()) == QStringLiteral("Aide"))
            aide = action->menu();
    ASSERT_NE(aide, nullptr);
    // popup() returns at once, unlike exec(), so the pending events are run before the menu's
    // actions are read.
    aide->popup(QPoint(200, 40));
    testing_views::ProcessEvents();
    QAction* about = nullptr;
    for (QAction* action : aide->actions())
        if (platform::TitleOfMenuText(action->text()) == QStringLiteral("\u00C0 propos de Quillora\u2026"))
            about = action;
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->isEnabled());
    EXPECT_EQ(about->shortcut(), QKeySequence(Qt::Key_F1));
    // No text is given, so any alert is accepted here and its message is examined piece by piece
    // below.
    prompts.ExpectAlert(std::nullopt);
    about->trigger();
    aide->hide();
    ASSERT_EQ(prompts.Shown().size(), 1u);
    // A copy, because the second alert is added to the same list later and the two messages are
    // compared at the end.
    const testing_prompts::ShownPrompt box = prompts.Shown().front();
    EXPECT_EQ(box.style, platform::AlertStyle::Informational);
    EXPECT_EQ(box.buttons, std::vector<std::string>{"OK"});
    // Each piece is searched for on its own, so wording between them may change. The literal for
    // "Données" is split after its escape because the following "e" is a hexadecimal digit and
    // would be read as part of it.
    for (const std::string& part :
         {"Quillora\n\nVersion " + platform::ApplicationVersionText() + "\n", std::string("Licence" + kNbsp + ": "),
          "R\xC3\xA9glages" + kNbsp + ": " + (temp.Path() / "prefs.ini").string() + "\n",
          "Donn\xC3\xA9" "es et groupes d'exemple" + kNbsp + ": " + (temp.Path() / "data" / "org.quillora.Quillora").string(),
          std::string("Pour commencer" + kNbsp + ": la page \xC2\xAB" + kNbsp + "Accueil" + kNbsp + "\xC2\xBB")})
        EXPECT_NE(box.message.find(part), std::string::npos) << part << "\n" << box.message;

    prompts.ExpectAlert(std::nullopt);
    // The key goes to the main window with the menu already hidden, so the shortcut is tested on
    // its own; it must add a second alert with the very same message.
    QTest::keyClick(widget, Qt::Key_F1);
    ASSERT_EQ(prompts.Shown().size(), 2u);
    EXPECT_EQ(prompts.Shown().back().message, box.message);
}

}  // namespace
