// The notes pane in the main window: its toolbar and selector, the typed text kept across a change
// of pane, the "Notes" menu's place; with a picture.

#include "tests/app/shell/mainwindow/MainWindowTesting.h"

#include "app/account/displays/QLRMainWindowCompteListDisplay.h"
#include "app/account/modules/QLRMainWindowCompteNotesDisplay.h"
#include "app/shell/QLRWindow.h"
#include "framework/foundation/text/CPText.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "framework/views/CPPopUpButton.h"
#include "framework/views/CPViewToolbarView.h"
#include "platform/views/PlatformWindow.h"
#include "platform/views/qt/MenuItems.h"
#include "tests/testing/ViewTesting.h"

#include <QAction>
#include <QMainWindow>
#include <QMenuBar>

#include <string>
#include <vector>

namespace {

using namespace testing_mainwindow;

// The fixture drives the pane through window commands and reads the outcome from three sides: the
// selector, the notes view and the account's stored notes. Comparing the view with the stored text
// shows when an edit was saved. Strings go in through Mac() and come back through Utf8(), so
// accented names can be compared with the literals written here.
class NotesDisplayTest : public MainWindowFixture {
protected:
    // Registration comes before a test opens its group, so the window can find the notes pane and
    // the account's other panes when a command asks for them.
    NotesDisplayTest() {
        RegisterCompteDisplays(GetDisplayRegistry());
        RegisterCompteNotesDisplay(GetDisplayRegistry());
    }

    // The account of the group's first item, with its notes "Banque", "Impôts" and "Travaux" in
    // that order under ids that do not follow it.
    QLRCompte& CompteWithNotes() {
        OpenGroup({{"Courant", 1, false, 2}});
        // The item is selected first, because CurrentCompte() is dereferenced on the next line and
        // must name the account by then.
        Window().SelectItem(CompteItem(1), false, true);
        QLRCompte& compte = *CurrentCompte();
        // Sorted by id these would read Impôts, Banque, Travaux, so a selector that followed the
        // ids would fail the comparison.
        const std::pair<std::int16_t, const char*> notes[] = {{7, "Banque"}, {3, "Impôts"}, {12, "Travaux"}};
        for (const auto& [id, name] : notes)
            compte.PutNoteText(id, Mac(name).GetPtr(), CPText::FromPString(Mac(std::string("Texte ") + name).GetPtr()));
        return compte;
    }
    // Gives null when another display is current. It is looked up again at each call, since a
    // change of pane replaces the current display; the tests assert it once before using the
    // helpers that dereference it.
    QLRMainWindowCompteNotesDisplay* Pane() {
        return dynamic_cast<QLRMainWindowCompteNotesDisplay*>(Window().GetCurrentDisplay());
    }
    // Joins the items with "|" and ends with the chosen position, so one string checks names,
    // order and choice: three notes with the second chosen give "Banque|Impôts|Travaux @2". Items
    // count from 1.
    std::string Selector() {
        CPPopUpButton* selector = Pane()->GetNoteSelector();
        std::string text;
        for (std::int16_t item = 1; item <= selector->CountItems(); ++item) {
            Str255 name{};
            selector->GetItemText(item, name);
            text += (text.empty() ? "" : "|") + Utf8(name);
        }
        return text + " @" + std::to_string(selector->GetValue());
    }
    // Reads what the view shows, saved or not. The text passes through a Str255, so a test's note
    // must stay within 255 bytes.
    std::string ViewText() {
        CPText text;
        Pane()->GetNotesView()->GetText(text);
        Str255 bytes{};
        text.GetPString(bytes);
        return Utf8(bytes);
    }
    // Replaces the whole text: without the selection and the clearing, the new words would join
    // the old ones. Nothing is saved here; that is left to the pane.
    void Type(const std::string& text) {
        QLRNotesView* view = Pane()->GetNotesView();
        view->SelectAll();
        view->Clear();
        view->InsertText(Mac(text).GetPtr());
    }
    // Asks the account rather than the pane. The id is the note's own, not its place in the
    // selector: "Banque" is at position 1 but has id 7.
    std::string StoredText(QLRCompte& compte, std::int16_t id) {
        Str255 name{};
        CPText text;
        compte.GetNoteText(id, name, text);
        Str255 bytes{};
        text.GetPString(bytes);
        return Utf8(bytes);
    }
    // The titles come from the Qt menu bar itself, in its order, so the test checks the menus the
    // window really holds.
    std::vector<std::string> BarTitles() {
        auto* widget = static_cast<QMainWindow*>(Window().GetMainWindow()->GetNSWindow()->GetWidget());
        std::vector<std::string> titles;
        for (const QAction* menu : widget->menuBar()->actions())
            titles.push_back(platform::TitleOfMenuText(menu->text()).toStdString());
        return titles;
    }
};

TEST_F(NotesDisplayTest, TheTypedTextSurvivesAChangeOfPaneAndTheNoteLastShownComesBack) {
    QLRCompte& compte = CompteWithNotes();
    ASSERT_TRUE(Window().ObeyCommand(qlr_notes_command::kNotes));
    ASSERT_NE(Pane(), nullptr);
    EXPECT_EQ(Selector(), "Banque|Impôts|Travaux @1") << "the account's order, the first shown";
    EXPECT_EQ(ViewText(), "Texte Banque");

    // Choosing another note saves the one being edited first.
    Type("Rendez-vous mardi");
    // The value is set before the command is sent, so the pane finds position 2 in the selector
    // while the view still holds the text typed for note 7.
    Pane()->GetNoteSelector()->SetValue(2);
    Pane()->ProcessCommand(qlr_notes_command::kNoteChosen);
    EXPECT_EQ(StoredText(compte, 7), "Rendez-vous mardi");
    EXPECT_EQ(ViewText(), "Texte Impôts");

    // Leaving the pane saves the note being edited; coming back shows it again.
    Type("Taxe foncière en octobre");
    ASSERT_TRUE(Window().ObeyCommand(1100));
    EXPECT_EQ(Window().GetCurrentDisplayId(), QLRMainWindowCompteListDisplay::kDisplayID);
    EXPECT_EQ(StoredText(compte, 3), "Taxe foncière en octobre");
    // Position 2 is the telling result: a pane that started afresh would show "@1" and the text of
    // "Banque".
    ASSERT_TRUE(Window().ObeyCommand(qlr_notes_command::kNotes));
    ASSERT_NE(Pane(), nullptr);
    EXPECT_EQ(Selector(), "Banque|Impôts|Travaux @2");
    EXPECT_EQ(ViewText(), "Taxe foncière en octobre");
}

TEST_F(NotesDisplayTest, TheToolbarAndTheNotesMenuReachTheNotes) {
    CompteWithNotes();
    ASSERT_TRUE(Window().ObeyCommand(qlr_notes_command::kNotes));
    ASSERT_NE(Pane(), nullptr);
    EXPECT_EQ(Pane()->GetToolbar()->CountItems(), 6) << "the selector and five buttons";
    const std::vector<std::string> titles = BarTitles();
    const auto compte = std::find(titles.begin(), titles.end(), "Compte");
    ASSERT_NE(compte, titles.end());
    // Checked before the next line dereferences it, as "Compte" could be the last title.
    ASSERT_NE(compte + 1, titles.end());
    EXPECT_EQ(*(compte + 1), "Notes") << "right after the account's menu";
    for (const std::int32_t command : {qlr_notes_command::kNewNote, qlr_notes_command::kDeleteNote,
                                       qlr_notes_command::kRenameNote, qlr_notes_command::kInsertDate}) {
        bool enabled = false;
        bool marked = false;
        EXPECT_TRUE(Window().FindCommandStatus(command, enabled, marked)) << command;
        EXPECT_TRUE(enabled) << command;
    }
    // The rename command from the menu reaches the module, which asks for the name.
    prompts.ExpectText(std::nullopt, "Banque et crédit");
    // The answer is prepared before the command, which asks for the name while it runs. Just the
    // first entry changes, and the choice stays at 1.
    EXPECT_TRUE(Window().ObeyCommand(qlr_notes_command::kRenameNote));
    EXPECT_EQ(Selector(), "Banque et crédit|Impôts|Travaux @1");
    testing_views::ProcessEvents();
    EXPECT_FALSE(testing_views::GrabToPng(Window().GetMainWindow()->GetNSWindow()->GetWidget(), "notes-volet").empty());

    // Away from the pane the menu goes.
    ASSERT_TRUE(Window().ObeyCommand(1100));
    // The titles are read again, since the earlier list is a copy made while the pane was shown.
    const std::vector<std::string> after = BarTitles();
    EXPECT_EQ(std::find(after.begin(), after.end(), "Notes"), after.end());
}

}  // namespace
