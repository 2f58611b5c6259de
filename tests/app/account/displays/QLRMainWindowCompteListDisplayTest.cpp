// The account's panes in the main window: the go-to commands and menus of the account display,
// the operation list pane with its toolbar, its kept rows, its date warning and its transfers.

#include "tests/app/shell/mainwindow/MainWindowTesting.h"

#include "app/account/displays/QLRMainWindowCompteListDisplay.h"
#include "app/account/views/QLRCompteListPanels.h"
#include "app/account/views/QLRCompteListView.h"
#include "app/shell/QLRWindow.h"
#include "app/shell/mainwindow/QLRMainWindowViews.h"
#include "documents/account/QLRCompteAssistants.h"
#include "documents/account/QLROpenEvent.h"
#include "documents/group/prefs/QLRComptePrefsTabs.h"
#include "framework/foundation/text/DateText.h"
#include "framework/lists/CPClipboard.h"
#include "framework/views/CPMenuBar.h"
#include "framework/views/CPPopUpButton.h"
#include "framework/views/CPViewToolbarView.h"
#include "model/context/QLREditorServices.h"
#include "model/context/QLRWindowServices.h"
#include "platform/views/PlatformWindow.h"
#include "platform/views/qt/MenuItems.h"
#include "tests/testing/ViewTesting.h"

#include <QAbstractItemView>
#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTreeView>

namespace {

using namespace testing_mainwindow;
using Strings = std::vector<std::string>;

// The content of the test's notes pane: it writes every command offered to it.
class RecordingContent : public CPCommandHandler {
public:
    // Returning false leaves the command unclaimed, so the search goes on to the next handler. The
    // command is recorded even when it is only being validated, so a command's absence from seen
    // means that it was neither validated nor run here.
    bool ValidateCommand(std::int32_t command, bool&, bool&) override {
        seen.push_back(command);
        return false;
    }
    bool ProcessCommand(std::int32_t command) override {
        seen.push_back(command);
        return false;
    }
    bool HandleKey(std::uint16_t, std::uint16_t) { return false; }
    // Validations and executions go into this one list in order of arrival. It is not emptied
    // between panes, so a test that counts a command clears it first.
    std::vector<std::int32_t> seen;
};

// Puts the recording content inside the account display template, which makes it an account pane
// in its own right. The content comes in by pointer from the fixture, so it outlives each pane
// built on it.
class NotesPane : public QLRMainWindowCompteDisplay_T<RecordingContent> {
public:
    NotesPane(QLRMainWindow& window, std::int16_t itemId, std::int16_t displayId, CPContainerView& container,
              QLRCompte& compte, RecordingContent& content)
        : QLRMainWindowCompteDisplay_T<RecordingContent>(&window, itemId, displayId, &container, compte, &content) {}
};

// Reads a day-first text such as "20/06/24", the 20th of June. The result of the parse is not
// looked at, so callers pass only well-formed dates.
CPDate Date(const char* text) {
    CPDate date = 0;
    TextToCPDate(CPPString::FromCString(text).GetPtr(), date, false);
    return date;
}

// Adds to the main window fixture the product's account displays and a notes pane under display
// 2500. Most tests use the notes as the place to go when leaving the operation list 2001, since
// coming back is what exercises the list's kept rows, menus and warnings.
class CompteListDisplayTest : public MainWindowFixture {
protected:
    CompteListDisplayTest() {
        RegisterCompteDisplays(GetDisplayRegistry());
        GetDisplayRegistry().Register(2500, [this](QLRMainWindow& window, std::int16_t item, std::int16_t display,
                                                   CPContainerView& container, const QLRDisplayDocument& document) {
            // Counted in the factory and nowhere else, so the number tells whether a command built
            // a new pane or left the present one alone.
            ++notesBuilt;
            return new NotesPane(window, item, display, container, *document.compte, notes);
        });
    }

    // Gives null when no pane is shown or when the current one is not an operation list, which is
    // why tests assert on it before use. Ask again after each change of display: coming back to
    // 2001 can give another object, and a pointer kept from before would be stale.
    QLRMainWindowCompteListDisplay* Pane() {
        return dynamic_cast<QLRMainWindowCompteListDisplay*>(Window().GetCurrentDisplay());
    }
    QMainWindow* Widget() {
        return static_cast<QMainWindow*>(Window().GetMainWindow()->GetNSWindow()->GetWidget());
    }
    // Reads the titles from the Qt menu bar, that is, what the user sees. This list counts from 0,
    // while Items() takes places from 1: "Liste" is titles[5] here and Items(6) there.
    Strings BarTitles() {
        Strings titles;
        for (const QAction* menu : Widget()->menuBar()->actions())
            titles.push_back(platform::TitleOfMenuText(menu->text()).toStdString());
        return titles;
    }
    // The items of the menu at that place of the bar.
    Strings Items(std::int32_t index) {
        // Goes through the framework's menu bar: the place in the bar gives a reference, and the
        // reference gives the items.
        CPMenuBar& bar = *Window().GetMenuBar();
        std::int32_t ref = 0;
        bar.GetMenuAtIndex(index, ref);
        Strings items;
        Str255 name;
        for (std::int16_t i = 1; i <= bar.CountMenuItems(ref); ++i) {
            // Sets the length byte to zero, so that an item for which no name is written comes out
            // as an empty string and not as the previous item's name. The separator in "Suivis"
            // appears as "" in the expected list for the same reason.
            name[0] = 0;
            bar.GetMenuItemName(ref, i, name);
            items.push_back(Utf8(name));
        }
        return items;
    }
    // The pair is (enabled, marked). Both start false and stay so unless the window's search for
    // the command sets them.
    std::pair<bool, bool> Status(std::int32_t command) {
        bool enabled = false;
        bool marked = false;
        Window().FindCommandStatus(command, enabled, marked);
        return {enabled, marked};
    }
    static std::uint32_t Put(QLRCompte& compte, const char* label, double montant, const char* date,
                             std::uint8_t status = 1) {
        // Builds a minimal operation and adds it to the account directly, without going through
        // the list pane. The position returned identifies the operation in the account; it is not
        // a row number in the list, and FindRow makes the link between the two.
        Operation operation;
        CopyPString(operation.libelle, Mac(label).GetPtr(), 99);
        operation.montant = montant;
        operation.status = status;
        operation.date = Date(date);
        // Status 2 marks a reconciled operation, which also carries a reconciliation date; its own
        // date is used. With the default status 1 the field keeps the value a new Operation has.
        if (status == 2)
            operation.datePointe = operation.date;
        std::uint32_t position = 0;
        compte.AddOperation(operation, position, false);
        return position;
    }
    static std::uint32_t Operations(QLRCompte& compte) { return compte.CountOperations(); }
    static bool Contains(const Strings& items, const std::string& item) {
        return std::find(items.begin(), items.end(), item) != items.end();
    }

    RecordingContent notes;
    int notesBuilt = 0;
};

// ---- The account display: go-to commands and menus --------------------------------------------

// "Compte › Préférences du compte…" chosen in the menu bar over the operation list: the account's
// preferences dialog opens, titled with the account's name.
TEST_F(CompteListDisplayTest, TheAccountsPreferencesOpenFromTheMenuOverTheList) {
    OpenGroup({{"Courant"}});
    Window().SelectItem(CompteItem(1), false, true);
    ASSERT_NE(Pane(), nullptr);
    Widget()->activateWindow();
    // activateWindow only makes a request and the window system answers later, hence the wait
    // before going on to the menus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(Widget()));
    QAction* item = nullptr;
    for (QAction* menu : Widget()->menuBar()->actions())
        if (menu->menu() != nullptr && platform::TitleOfMenuText(menu->text()).toStdString() == "Compte") {
            // Nothing pops the menu up here, so the signal Qt sends before showing a menu is
            // emitted by hand. Any preparation tied to it is then done before the items and their
            // enabled state are read.
            emit menu->menu()->aboutToShow();
            for (QAction* action : menu->menu()->actions())
                if (platform::TitleOfMenuText(action->text()).toStdString() == "Préférences du compte…")
                    item = action;
        }
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    QLRCompteAssistantServices services;
    // The services live on this test's stack, so they are installed just before the item is
    // triggered and taken out right after. The trigger returns while the dialog is still open,
    // which lets the lines below look it up as the current modal window.
    SetWindowServices(&services);
    item->trigger();
    SetWindowServices(nullptr);
    CPWindow* window = CPWindow::GetCurrentModalWindow();
    ASSERT_NE(window, nullptr) << "a dialog opened";
    auto* dialog = dynamic_cast<QLRComptePrefsTabFormDialog*>(window->GetOwner());
    ASSERT_NE(dialog, nullptr);
    Str255 title;
    EXPECT_EQ(Utf8(window->GetTitle(title)), "Préférences de Courant");
    // Command 801 closes the dialog, as the next check confirms. Without it the modal window would
    // still be up when the test ends.
    dialog->ProcessCommand(801);
    EXPECT_EQ(CPWindow::GetCurrentModalWindow(), nullptr);
    EXPECT_EQ(Window().GetCurrentDisplayId(), 2001) << "the list stays";
}

TEST_F(CompteListDisplayTest, GotoCommandsAreTheAccountDisplaysAndTheContentNeverSeesThem) {
    OpenGroup({{"Courant", 1, false, 3}, {"Titres"}});
    Window().SelectItem(CompteItem(1), false, true);
    ASSERT_NE(Pane(), nullptr) << "an account shows its operation list first";
    EXPECT_GT(Pane()->GetDevisesPopUp()->CountItems(), 0) << "the group's currencies";
    // The mark shows which pane is current: 1100 is marked while the list is shown, and further
    // down it is enabled but unmarked once the notes have replaced it.
    EXPECT_EQ(Status(1100), std::make_pair(true, true)) << "Liste des opérations";
    EXPECT_EQ(Status(1113), std::make_pair(true, false)) << "Préférences du compte…";
    EXPECT_EQ(Status(1108), std::make_pair(true, false));
    // Kept to compare addresses after the switch: the same pointer means that the sidebar's item
    // was not replaced when its pane changed.
    QLRMainWindowDocumentItem* item = Window().GetCurrentItem();

    // Command-J: the notes, the sidebar's item and its tree kept.
    EXPECT_TRUE(Window().HandleKeyCommand('j', 0x0100) || Window().ObeyCommand(1108));
    EXPECT_EQ(Window().GetCurrentDisplayId(), 2500);
    EXPECT_EQ(Window().GetCurrentItem(), item);
    EXPECT_EQ(notesBuilt, 1);
    Window().ObeyCommand(1108);
    EXPECT_EQ(notesBuilt, 1) << "shown already: nothing";

    // The display level takes 1100 before the content.
    notes.seen.clear();
    // Status sends 1100 through validation and the next line sends it through execution. The count
    // of zero after them covers both ways, because the content records both.
    EXPECT_EQ(Status(1100), std::make_pair(true, false));
    Window().ObeyCommand(1100);
    EXPECT_EQ(std::count(notes.seen.begin(), notes.seen.end(), 1100), 0);
    EXPECT_EQ(Window().GetCurrentDisplayId(), 2001);
    ASSERT_NE(Pane(), nullptr);

    // The analyses and the filters: their panes.
    for (const auto& [command, target] : {std::pair{1104, 2101}, std::pair{1105, 2201}}) {
        // Back to the list before each command, so that both start from the same pane: 1104 has to
        // lead from 2001 to 2101, and 1105 from 2001 to 2201.
        Window().ShowDisplay(2001, false);
        ASSERT_NE(Pane(), nullptr);
        EXPECT_TRUE(Window().ObeyCommand(command)) << command;
        EXPECT_NE(Window().GetCurrentDisplay(), nullptr) << command;
        EXPECT_EQ(Window().GetCurrentDisplayId(), target) << command;
    }

    // The group's item, from an account pane.
    Window().ShowDisplay(2001, false);
    ASSERT_NE(Pane(), nullptr);
    Pane()->ShowGroupItem();
    EXPECT_EQ(Window().GetCurrentItemId(), qlr_item::kGroupe);
}

TEST_F(CompteListDisplayTest, TheListInstallsItsMenusAndTakesThemAwayWhenLeft) {
    OpenGroup({{"Courant", 1, false, 2}, {"Titres", 1, true}});
    Window().SelectItem(CompteItem(1), false, true);
    ASSERT_NE(Pane(), nullptr);
    Strings titles = BarTitles();
    // The comparison below takes the first six titles by iterator, which would run past the end of
    // a shorter bar. More menus may follow them.
    ASSERT_GE(titles.size(), 6u);
    EXPECT_EQ(Strings(titles.begin(), titles.begin() + 6),
              (Strings{"Fichier", "Édition", "Groupe", "Suivis", "Compte", "Liste"}));
    EXPECT_TRUE(Contains(Items(2), "Montrer le virement")) << "Édition from 2150";
    EXPECT_EQ(Items(6).front(), "Nouvelles opérations…");
    EXPECT_EQ(Items(5).front(), "Liste des opérations");
    EXPECT_EQ(Items(4), (Strings{"Suivi des recettes", "Suivi des dépenses", "Suivi de l'épargne", "Suivi général",
                                 "", "Suivi par affectations", "Suivi croisé"}));

    Window().ShowDisplay(2500, false);
    titles = BarTitles();
    EXPECT_FALSE(Contains(titles, "Liste"));
    EXPECT_TRUE(Contains(titles, "Compte")) << "the notes are an account pane too";
    // The exact count also catches a menu added a second time when one account pane follows
    // another.
    EXPECT_EQ(std::count(titles.begin(), titles.end(), "Suivis"), 1) << "the analyses from every account pane";
    EXPECT_FALSE(Contains(Items(2), "Montrer le virement")) << "Édition back to 130";

    // A securities account's list (its portfolio shows first).
    Window().SelectItem(CompteItem(2), false, true);
    // The list has to be asked for by its number, because selecting this account brings up another
    // pane first.
    Window().ShowDisplay(2001, false);
    ASSERT_NE(Pane(), nullptr);
    const Strings liste = Items(6);
    ASSERT_FALSE(liste.empty());
    EXPECT_EQ(liste.front(), "Achat-vente de titres…");
    CPMenuBar& bar = *Window().GetMenuBar();
    std::int32_t ref = 0;
    std::int16_t position = 0;
    // The menu is found by its identifier and not by its place in the bar. The position that comes
    // back for command 3100 counts from 1, hence the -1 when it indexes the vector.
    ASSERT_TRUE(bar.GetMenuRef(QLRMainWindowCompteListDisplay::kListeTitresMenu, ref));
    ASSERT_TRUE(bar.FindCommandInMenu(ref, 3100, position));
    EXPECT_EQ(liste[position - 1], "Opérations sur liquidités…");

    // The menus leave with the pane when its account closes while it is shown.
    Window().ShowDisplay(2500, false);
    Window().ShowDisplay(2001, false);
    ASSERT_NE(Pane(), nullptr);
    // The account goes away under a pane that is still shown, with no change of display before it.
    // The bar must end up as clear of the account's menus as after an ordinary departure, and no
    // current display may remain.
    app->CloseGroup();
    EXPECT_EQ(Window().GetCurrentDisplay(), nullptr);
    titles = BarTitles();
    for (const char* gone : {"Liste", "Compte", "Groupe"})
        EXPECT_FALSE(Contains(titles, gone)) << gone;
    EXPECT_FALSE(Contains(Items(2), "Montrer le virement"));
}

// ---- The list pane ------------------------------------------------------------------------------

TEST_F(CompteListDisplayTest, ThePaneLaysOutItsViewsAndToolbar) {
    OpenGroup({{"Courant", 1, false, 4}});
    Window().SelectItem(CompteItem(1), false, true);
    QLRMainWindowCompteListDisplay* pane = Pane();
    ASSERT_NE(pane, nullptr);
    PaneRect toolbar;
    PaneRect list;
    PaneRect soldes;
    pane->GetToolbar()->GetFrame(toolbar);
    pane->GetListView()->GetFrame(list);
    pane->GetSoldesView()->GetFrame(soldes);
    EXPECT_EQ(soldes.top, 0);
    EXPECT_EQ(soldes.bottom - soldes.top, 50);
    EXPECT_EQ(toolbar.top, 50);
    EXPECT_EQ(toolbar.bottom - toolbar.top, 34);
    // The list overlaps the toolbar by one point: the toolbar covers 50 to 84 and the list starts
    // at 83. A change to either height has to keep this shared edge.
    EXPECT_EQ(list.top, 83);
    PaneRect totaux;
    pane->GetTotauxView()->GetFrame(totaux);
    EXPECT_EQ(totaux.bottom - totaux.top, 35);
    // The totals right under the list, or their room the list's while they are hidden.
    EXPECT_EQ(list.bottom, pane->GetTotauxItem() != 0 ? totaux.top : totaux.bottom);
    ASSERT_NE(pane->GetBottomView(), nullptr) << "in the window's bottom bar";
    EXPECT_EQ(pane->GetToolbar()->CountItems(), 11u);
    EXPECT_NE(pane->GetColorsPullDown(), nullptr);

    // Hiding the balances: the toolbar goes to the top, the list up by 49 points.
    pane->ProcessCommand(QLRCompteList::kShowSoldesCommand);
    pane->GetToolbar()->GetFrame(toolbar);
    PaneRect moved;
    pane->GetListView()->GetFrame(moved);
    EXPECT_EQ(toolbar.top, 1);
    EXPECT_EQ(moved.top, list.top - 49);
    EXPECT_EQ(moved.bottom, list.bottom);
    pane->ProcessCommand(QLRCompteList::kShowSoldesCommand);
    pane->GetToolbar()->GetFrame(toolbar);
    EXPECT_EQ(toolbar.top, 50);

    // The toolbar's toggle and the menu's item are one command.
    const QLRCompteList::Mode before = pane->GetMode();
    Window().ObeyCommand(QLRCompteList::kPointageModeCommand);
    EXPECT_NE(pane->GetMode(), before);
}

TEST_F(CompteListDisplayTest, BackFromAnotherPaneTheRowsAreKeptAndWhatHappenedMeanwhileIsInThem) {
    OpenGroup({{"Courant", 1, false, 120}, {"Livret A"}});
    Window().SelectItem(CompteItem(1), false, true);
    QLRCompte* compte = CurrentCompte();
    QLRMainWindowCompteListDisplay* pane = Pane();
    ASSERT_NE(pane, nullptr);
    // The count belongs to the pane object: this one built its rows from the account once. The
    // pane created on the way back must show 0, which proves that it took over the kept rows.
    EXPECT_EQ(pane->CountRebuilds(), 1);
    const std::uint32_t rows = pane->CountRows();
    QLRCompteListView* view = pane->GetListView();
    view->ScrollTo(30);
    // Read back and not assumed to be 30, since the view decides which line it can really scroll
    // to.
    const std::int32_t scrolled = view->GetScrollLine();
    CPLineArray lines;
    lines.AddItem(4);
    lines.AddItem(6);
    view->SetSelectedLines(lines);
    std::uint32_t changedPosition = 0;
    std::uint32_t deletedPosition = 0;
    Operation operation;
    std::uint32_t row = 0;
    ASSERT_TRUE(pane->GetFirstOperation(operation, changedPosition, row));
    // GetNextOperation continues from the position handed to it and writes the next one in the
    // same variable, so it is first set to the operation just found.
    deletedPosition = changedPosition;
    ASSERT_TRUE(pane->GetNextOperation(operation, deletedPosition, row));

    Window().ShowDisplay(2500, false);
    // An addition, a change and a deletion, all made while no list is shown. The record is read
    // again before the change so that only its amount differs.
    const std::uint32_t added = AddOperation(*compte, "Virement reçu", 250.0);
    compte->GetOperation(changedPosition, operation);
    operation.montant = -1234.0;
    compte->ChangeOperation(changedPosition, operation);
    compte->DeleteOperation(deletedPosition);

    Window().ShowDisplay(2001, false);
    pane = Pane();
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->CountRebuilds(), 0) << "the rows came back from the account";
    // One operation added and one deleted leave the number of rows as it was; the checks below
    // tell this from nothing having happened at all.
    EXPECT_EQ(pane->CountRows(), rows);
    EXPECT_TRUE(pane->FindRow(added));
    EXPECT_FALSE(pane->FindRow(deletedPosition));
    // The row is looked up again from the position, since rows may have shifted meanwhile while a
    // position still names the same operation.
    ASSERT_TRUE(pane->FindRow(changedPosition, &row));
    double amount = 0;
    pane->GetRowAmount(row, amount);
    EXPECT_DOUBLE_EQ(amount, -1234.0);
    EXPECT_EQ(pane->GetListView()->GetScrollLine(), scrolled);
    CPLineArray selected;
    pane->GetListView()->GetSelectedLines(selected);
    ASSERT_EQ(selected.GetCount(), 2u);
    long line = 0;
    // CPLineArray counts from 1, so item 1 is the first selected line, number 4.
    selected.GetItem(1, line);
    EXPECT_EQ(line, 4);
    QLRDisplayState* state = Window().FindDisplayState(CompteItem(1), 2001, compte);
    EXPECT_TRUE(state == nullptr || !state->HasRecordedOperations()) << "replayed once";
}

// The review of pending events, counted; it accepts them.
class CountingReview final : public QLREditorServices {
public:
    // Installs itself for as long as it lives, so the services are removed even when a failed
    // ASSERT leaves the test early. The destructor sets null and does not bring back earlier
    // services, so one instance at a time is the rule.
    CountingReview() { SetEditorServices(this); }
    ~CountingReview() override { SetEditorServices(nullptr); }
    bool ReviewOpenEventsDialog(QLRCompte*, CPArray_T<QLROpenEvent>&) override {
        ++shown;
        return true;
    }
    int shown = 0;
};

TEST_F(CompteListDisplayTest, TheFirstShowingOfAnAccountsListProcessesItsPendingEvents) {
    // The list is not there when the account first shows: its events wait.
    GetDisplayRegistry().Clear();
    GetDisplayRegistry().Register(2500, [this](QLRMainWindow& window, std::int16_t item, std::int16_t display,
                                               CPContainerView& container, const QLRDisplayDocument& document) {
        return new NotesPane(window, item, display, container, *document.compte, notes);
    });
    OpenGroup({{"Courant"}});
    Window().SelectItem(CompteItem(1), false, true);
    QLRCompte* compte = CurrentCompte();
    ASSERT_NE(compte, nullptr);
    OperationAuto automatic;
    // 86400 seconds is one day, so the operation was due yesterday. With a period of one month the
    // following one is still ahead, and exactly one operation is to be made.
    automatic.next = GetCurrentCPDate() - 86400;
    automatic.periode = 1;
    automatic.periodeUnit = period_unit::kMonths;
    // The amount is stored as text in a Pascal string; one byte of the field is set aside for the
    // length.
    CopyPString(automatic.montant, Mac("100").GetPtr(), sizeof automatic.montant - 1);
    CPResourceSet* autos = compte->GetOpAutosSet();
    const std::int16_t id = autos->GetUniqueID();
    autos->Add(id, Mac("Abonnement").GetPtr(), &automatic, sizeof automatic);
    compte->SetGenererAuto(true);
    // The list becomes available only now that the automatic operation is in place, so the next
    // ShowDisplay is really the first showing for this account.
    RegisterCompteDisplays(GetDisplayRegistry());

    CountingReview review;
    Window().ShowDisplay(2001, false);
    EXPECT_EQ(review.shown, 1);
    EXPECT_EQ(compte->CountOperations(), 1u) << "the automatic operation made";
    Window().ShowDisplay(2500, false);
    Window().ShowDisplay(2001, false);
    EXPECT_EQ(review.shown, 1) << "once per account and run";
}

TEST_F(CompteListDisplayTest, AnOperationBreakingTheReconciliationOrderIsToldOnce) {
    OpenGroup({{"Courant"}, {"Livret A"}});
    // The second account is out of order from the start: it is never told.
    Window().SelectItem(CompteItem(2), false, true);
    // A reconciled operation on the 10th of June and an unreconciled one on the 1st: the older one
    // was passed over, so the order is already broken when the list comes back.
    Put(*CurrentCompte(), "Pointée", -10.0, "10/06/24", 2);
    Put(*CurrentCompte(), "Oubliée", -5.0, "01/06/24");
    Window().ShowDisplay(2500, false);
    Window().ShowDisplay(2001, false);
    EXPECT_FALSE(Window().HasMessage());

    Window().SelectItem(CompteItem(1), false, true);
    QLRCompte* compte = CurrentCompte();
    // Here the unreconciled operation, on the 20th, comes after the reconciled one of the 10th, so
    // the order holds and the warning has something to detect later.
    Put(*compte, "Pointée", -10.0, "10/06/24", 2);
    Put(*compte, "Après", -20.0, "20/06/24");
    Window().ShowDisplay(2500, false);
    Window().ShowDisplay(2001, false);
    ASSERT_TRUE(compte->CheckPointageOrder());
    EXPECT_FALSE(Window().HasMessage());

    // Tab-separated text with carriage returns between lines; \x8E is é in Mac Roman. The pasted
    // operation of the 1st of June falls before the reconciled one of the 10th and breaks the
    // order.
    const std::string text = "Date\tLibell\x8E\tMontant\r01/06/24\tAvant\t-5\r";
    const auto paste = [&] {
        CopyTextToClipboard(FourCC("TEXT"), text.data(), static_cast<std::uint32_t>(text.size()));
        // The answer is queued before the command is sent, because the alert comes up while the
        // paste is running.
        prompts.ExpectAlert(std::nullopt, 1);
        Window().ObeyCommand(QLRCompteList::kPasteCommand);
    };
    paste();
    ASSERT_TRUE(Window().HasMessage());
    EXPECT_EQ(Window().GetMessageKind(), 1);
    EXPECT_EQ(Operations(*compte), 3u) << "pasted";
    Widget()->resize(1180, 560);
    testing_views::ProcessEvents();
    EXPECT_FALSE(testing_views::GrabToPng(Widget(), "compte_list_warning").empty());
    // Its button sends to this list: leaving the list takes it away.
    Window().ShowDisplay(2500, false);
    EXPECT_FALSE(Window().HasMessage());
    Window().ShowDisplay(2001, false);
    // The same text again adds one more operation out of order, yet the warning has been used up
    // and stays silent, even in a newly shown pane.
    paste();
    EXPECT_FALSE(Window().HasMessage()) << "told once";

    // "Ajuster" sends 3109 to the list: the dates adjusted, the warning armed again.
    Window().ShowMessage(1, Mac("x").GetPtr(), nullptr, nullptr, 0);
    prompts.ExpectAlert(std::nullopt, 1);
    Pane()->ProcessCommand(QLRCompteList::kAdjustDatesPointageCommand);
    EXPECT_FALSE(Window().HasMessage());
    EXPECT_TRUE(Pane()->IsDateWarningArmed());
}

TEST_F(CompteListDisplayTest, ShowingATransferGoesToTheOtherAccountsListAndItsCounterpart) {
    OpenGroup({{"Courant"}, {"Livret A"}});
    Window().SelectItem(CompteItem(2), false, true);
    QLRCompte* livret = CurrentCompte();
    // The transfer names its other account by file, so the savings account is selected first to
    // obtain its file specification.
    CPFileSpec livretFile;
    livret->GetFileSpec(livretFile);
    Window().SelectItem(CompteItem(1), false, true);
    QLRCompte* courant = CurrentCompte();
    std::int16_t targetID = 0;
    CompteTarget target;
    // Registers the savings account as a transfer target of the current account. The identifier
    // returned is what the operation stores below in virementId.
    ASSERT_TRUE(courant->AddTarget(livretFile, Mac("Livret A.cpt").GetPtr(), targetID, target));
    Operation transfer;
    CopyPString(transfer.libelle, Mac("Épargne").GetPtr(), 99);
    transfer.montant = -200.0;
    transfer.status = 1;
    transfer.date = Date("05/06/24");
    transfer.virementId = static_cast<std::uint16_t>(targetID);
    std::uint32_t position = 0;
    courant->AddOperation(transfer, position, false);
    // The order matters: the operation is added to get a position, read back as the account holds
    // it, mirrored in the other account, then written again with what the mirroring left in the
    // record. Its key then finds the counterpart in the savings account.
    courant->GetOperation(position, transfer);
    ASSERT_TRUE(courant->SyncVirementMirror(0, transfer, true, false, false, true));
    courant->ChangeOperation(position, transfer);
    Operation mirror;
    std::uint32_t mirrorPosition = 0;
    ASSERT_TRUE(livret->FindOperationByVirementKey(transfer.virementKey, mirrorPosition, mirror));

    ASSERT_NE(Pane(), nullptr);
    Pane()->SelectPositions({position});
    EXPECT_EQ(Status(QLRCompteList::kShowVirementCommand).first, true);
    Window().ObeyCommand(QLRCompteList::kShowVirementCommand);
    EXPECT_EQ(Window().GetCurrentItemId(), CompteItem(2));
    ASSERT_NE(Pane(), nullptr);
    // The pane now shown belongs to the other account. Comparing addresses shows that it works on
    // the account already open and not on a second copy.
    EXPECT_EQ(&Pane()->GetCompte(), livret);
    EXPECT_EQ(Pane()->GetSelectedOperations(), std::vector<std::uint32_t>{mirrorPosition});
}

TEST_F(CompteListDisplayTest, AClickOnARowRedrawsTheBottomBarsCountAtOnce) {
    OpenGroup({{"Courant"}});
    Window().SelectItem(CompteItem(1), false, true);
    QLRCompte* compte = CurrentCompte();
    for (const char* label : {"Loyer", "Salaire", "Essence"})
        Put(*compte, label, -10.0, "05/06/24");
    ASSERT_NE(Pane(), nullptr);
    // Pending paints are flushed before the counter is installed, so that those counted later come
    // from the click.
    testing_views::ProcessEvents();
    auto* table = static_cast<QAbstractItemView*>(Pane()->GetListView()->GetNSView()->GetWidget());
    QLRCompteListBottomView* bottom = Pane()->GetBottomView();
    ASSERT_NE(bottom, nullptr);
    testing_views::PaintCounter counter;
    // The counter is a local object; Qt drops an event filter by itself when the filtering object
    // is destroyed.
    bottom->GetNSView()->GetWidget()->installEventFilter(&counter);

    // Second row, third column. visualRect answers in the viewport's coordinates, so the click
    // goes to the viewport and not to the table around it.
    const QRect row = table->visualRect(table->model()->index(1, 2));
    testing_views::Click(table->viewport(), row.center());
    testing_views::ProcessEvents();
    Str255 text;
    bottom->GetCountText(text);
    EXPECT_EQ(Utf8(text), "3 lignes, 1 sélectionnée(s)");
    EXPECT_GT(counter.paints, 0) << "the bar shows the new count without waiting for another repaint";
}

TEST_F(CompteListDisplayTest, TheAccountStaysHighlightedInTheSidebarAcrossAPaneChosenThereAndAResize) {
    OpenGroup({{"Courant"}, {"Livret"}});
    Window().SelectItem(CompteItem(1), false, true);
    testing_views::ProcessEvents();
    auto* panes = static_cast<QTreeView*>(Window().GetDisplayView()->GetNSView()->GetWidget());
    QModelIndex notes;
    // Walks down the visible rows of the pane tree from its top corner and finds the notes by
    // their label, so the test does not depend on their place in the tree.
    for (QModelIndex row = panes->indexAt(QPoint(0, 0)); row.isValid(); row = panes->indexBelow(row))
        if (row.data().toString() == QStringLiteral("Notes"))
            notes = row;
    ASSERT_TRUE(notes.isValid());
    testing_views::Click(panes->viewport(), panes->visualRect(notes).center());
    ASSERT_EQ(Window().GetCurrentDisplayId(), 2500);
    Widget()->resize(1000, 650);
    testing_views::ProcessEvents();
    std::int64_t id = 0;
    // Two checks on purpose: the view must report the account's identifier, and the Qt widget must
    // have exactly one row selected, which is what the user sees highlighted.
    ASSERT_TRUE(Window().GetDocumentsView()->GetSelectedID(id));
    EXPECT_EQ(id, CompteItem(1));
    const auto* accounts = static_cast<QAbstractItemView*>(Window().GetDocumentsView()->GetNSView()->GetWidget());
    EXPECT_EQ(accounts->selectionModel()->selectedRows().size(), 1);
}

// ---- Pictures -----------------------------------------------------------------------------------

TEST_F(CompteListDisplayTest, PicturesOfAHouseholdAccountsList) {
    OpenGroup({{"Compte joint"}});
    Window().SelectItem(qlr_item::kGroupe, false, true);
    Window().SelectItem(CompteItem(1), false, true);
    QLRCompte* compte = CurrentCompte();
    const struct {
        const char* label;
        double montant;
        int day;
    } month[] = {{"Salaire", 2450.0, 1},   {"Loyer", -780.0, 3},        {"Électricité", -64.3, 6},
                 {"Supermarché", -123.45, 8}, {"Téléphone", -19.99, 12}, {"Assurance habitation", -27.5, 15},
                 {"Boulangerie", -8.6, 18},  {"Essence", -58.2, 22},    {"Cinéma", -21.0, 26}};
    // Nine operations a month over twelve months make 108. Those from January to May get status 2,
    // so 45 are reconciled and the other 63 are not, which shows both looks in the picture.
    for (int m = 1; m <= 12; ++m) {
        for (const auto& op : month) {
            char date[16];
            std::snprintf(date, sizeof date, "%02d/%02d/24", op.day, m);
            Put(*compte, op.label, op.montant, date, m < 6 ? 2 : 1);
        }
    }
    Window().ShowDisplay(2500, false);
    Window().ShowDisplay(2001, false);
    ASSERT_NE(Pane(), nullptr);
    Widget()->resize(1180, 720);
    testing_views::ProcessEvents();
    EXPECT_FALSE(testing_views::GrabToPng(Widget(), "compte_list_pane").empty());
    // The "Liste" menu open beside the window.
    QMenu* liste = Widget()->menuBar()->actions().at(4)->menu();
    ASSERT_NE(liste, nullptr);
    // popup() returns at once, unlike exec(), so the test can draw the open menu and then hide it
    // itself.
    liste->popup(QPoint(300, 40));
    testing_views::ProcessEvents();
    EXPECT_FALSE(testing_views::GrabToPng(liste, "compte_list_liste_menu").empty());
    liste->hide();
    // The "Édition" menu over one selected operation: the actions on it enabled, the commands
    // not built yet disabled.
    std::uint32_t first = 0;
    Operation operation;
    std::uint32_t row = 0;
    ASSERT_TRUE(Pane()->GetFirstOperation(operation, first, row));
    Pane()->SelectPositions({first});
    QMenu* edition = nullptr;
    // The menu is looked up by title. In the literal, the text after \x89 is a separate string
    // because d is a hexadecimal digit and would otherwise be read as part of the escape.
    for (QAction* action : Widget()->menuBar()->actions())
        if (action->menu() != nullptr && platform::TitleOfMenuText(action->text()).toStdString() == "\xC3\x89" "dition")
            edition = action->menu();
    ASSERT_NE(edition, nullptr);
    edition->popup(QPoint(200, 40));
    testing_views::ProcessEvents();
    std::vector<std::string> states;
    // Separators are skipped and disabled items get a prefix. A bare title found in the list
    // therefore means enabled, and "(off) " before it means disabled.
    for (QAction* action : edition->actions())
        if (!action->isSeparator())
            states.push_back((action->isEnabled() ? "" : "(off) ") + platform::TitleOfMenuText(action->text()).toStdString());
    EXPECT_NE(std::find(states.begin(), states.end(), "R\xC3\xA9gler\xE2\x80\xA6"), states.end());
    EXPECT_NE(std::find(states.begin(), states.end(), "(off) Pr\xC3\xA9" "d\xC3\xA9" "finir\xE2\x80\xA6"), states.end());
    EXPECT_FALSE(testing_views::GrabToPng(edition, "compte_list_edition_menu").empty());
    edition->hide();
}

// The toolbar's pull-down of a command opened with a click: its items ("(off) " before a
// disabled one) and its picture.
Strings OpenPullDown(QLRMainWindowCompteListDisplay& pane, std::int32_t command, const std::string& picture) {
    Strings items;
    CPPopUpButton* pullDown = pane.GetCommandPullDown(command);
    EXPECT_NE(pullDown, nullptr);
    // An explicit return, because a function that returns a value cannot use ASSERT. The lambda
    // below returns nothing, so it can, though a failure there leaves only the lambda.
    if (pullDown == nullptr)
        return items;
    // Set up before the click, since its callback does its work while the popup is open. Escape
    // then closes the menu without choosing anything.
    testing_views::PopupChooser chooser([&](QWidget* popup) {
        auto* menu = qobject_cast<QMenu*>(popup);
        ASSERT_NE(menu, nullptr);
        for (QAction* action : menu->actions())
            if (!action->isSeparator() && !action->text().isEmpty())
                items.push_back((action->isEnabled() ? "" : "(off) ") + action->text().toStdString());
        testing_views::GrabToPng(menu, picture);
        QTest::keyClick(menu, Qt::Key_Escape);
    });
    QWidget* button = pullDown->GetNSPopUpButton()->GetWidget();
    testing_views::Click(button, QPoint(button->width() / 2, button->height() / 2));
    // Tells a pull-down that opened with no items from one that never opened, since both would
    // return an empty list.
    EXPECT_TRUE(chooser.Acted());
    return items;
}

TEST_F(CompteListDisplayTest, TheNoteAndNewOperationPullDownsOpenWithTheirItems) {
    OpenGroup({{"Courant"}});
    Window().SelectItem(CompteItem(1), false, true);
    QLRCompte* compte = CurrentCompte();
    // One default record serves both entries, as only their names matter here. The identifier is
    // requested anew for each, so the second does not take the place of the first.
    OpPredefinie predefined;
    for (const char* name : {"Assurance auto", "Loyer"})
        compte->GetOpPredsSet()->Add(compte->GetOpPredsSet()->GetUniqueID(), Mac(name).GetPtr(), &predefined,
                                     sizeof predefined);
    const std::uint32_t loyer = Put(*compte, "Loyer", -780.0, "03/06/24");
    Window().ShowDisplay(2001, false);
    ASSERT_NE(Pane(), nullptr);
    Widget()->resize(1000, 600);
    testing_views::ProcessEvents();
    Pane()->SelectPositions({loyer});
    // Validating the pull-down's command lists the predefined operations in it.
    EXPECT_EQ(Status(QLRCompteList::kNewOperationsPullDown).first, true);
    EXPECT_EQ(OpenPullDown(*Pane(), QLRCompteList::kNotesPullDown, "compte_list_notes_pulldown"),
              (Strings{"Afficher la note", "Supprimer la note"}));
    const Strings news = OpenPullDown(*Pane(), QLRCompteList::kNewOperationsPullDown, "compte_list_new_pulldown");
    EXPECT_EQ(news, (Strings{"Nouvelle op\xC3\xA9ration...", "Assurance auto", "Loyer"}));
}

}  // namespace

namespace {

using namespace testing_mainwindow;

TEST_F(CompteListDisplayTest, TheSubDisplayFormKeepsItsPlaceInTheSecondPair) {
    // A display number registered for this test only, so that the sub-display form can be opened
    // through the window like any other pane.
    constexpr std::int16_t kSub = 2998;
    GetDisplayRegistry().Register(kSub, [](QLRMainWindow& window, std::int16_t item, std::int16_t display,
                                          CPContainerView& container, const QLRDisplayDocument& document) {
        return new QLRMainWindowCompteListSubDisplay(&window, item, display, &container, *document.compte, nullptr);
    });
    OpenGroup({{"Titres", 1, true, 80}});
    Window().SelectItem(CompteItem(1), false, true);
    Window().ShowDisplay(kSub, false);
    auto* sub = dynamic_cast<QLRMainWindowCompteListSubDisplay*>(Window().GetCurrentDisplay());
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->GetSoldesView(), nullptr);
    EXPECT_EQ(sub->GetTotauxView(), nullptr);
    PaneRect toolbar;
    PaneRect list;
    sub->GetToolbar()->GetFrame(toolbar);
    sub->GetListView()->GetFrame(list);
    EXPECT_EQ(toolbar.top, 0);
    // With no balances above it, the toolbar starts at 0 and the list 33 points lower, the same
    // distance as between 50 and 83 in the full pane.
    EXPECT_EQ(list.top, 33);
    EXPECT_EQ(Items(6).front(), "Nouvelles opérations…") << "2100 even for a securities account";

    sub->GetListView()->ScrollTo(20);
    const std::int32_t scrolled = sub->GetListView()->GetScrollLine();
    CPLineArray lines;
    lines.AddItem(3);
    sub->GetListView()->SetSelectedLines(lines);
    Window().ShowDisplay(2500, false);
    QLRDisplayState* state = Window().FindDisplayState(CompteItem(1), kSub, CurrentCompte());
    ASSERT_NE(state, nullptr);
    // The state keeps two sets of scroll position and selection. The sub-display writes to the
    // second and must leave the first empty, so that one form does not overwrite the place kept by
    // the other.
    EXPECT_EQ(state->scrollPosition2, scrolled);
    EXPECT_EQ(state->selectedLines2.GetCount(), 1u);
    EXPECT_EQ(state->selectedLines.GetCount(), 0u);
    Window().ShowDisplay(kSub, false);
    // Fetched again because the window may have built a new pane; the scroll line and the
    // selection must come from the kept state and not from the old object.
    sub = dynamic_cast<QLRMainWindowCompteListSubDisplay*>(Window().GetCurrentDisplay());
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->GetListView()->GetScrollLine(), scrolled);
    CPLineArray selected;
    sub->GetListView()->GetSelectedLines(selected);
    EXPECT_EQ(selected.GetCount(), 1u);
}

}  // namespace

