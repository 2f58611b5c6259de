// The account's list panes: the lower part following the list's selection, the divider and the
// lower part kept in the account, the state kept across a change of pane, the menus, the repair
// of destinations, the rows in their category's colour and the panes without a lower part.

#include "tests/app/shell/mainwindow/MainWindowTesting.h"

#include "app/account/detail/QLRCompteDetail.h"
#include "app/displays/QLRMainWindowCellViewer.h"
#include "app/account/displays/QLRMainWindowCompteAnalysisDisplays.h"
#include "app/account/displays/QLRMainWindowCompteListDisplay.h"
#include "app/account/displays/QLRMainWindowCompteListPanes.h"
#include "app/shell/QLRWindow.h"
#include "app/shell/mainwindow/QLRMainWindowSubDisplays.h"
#include "framework/lists/CPDataViewerPanes.h"
#include "framework/views/CPButton.h"
#include "framework/views/CPDrawnViews.h"
#include "framework/views/CPMenuBar.h"
#include "framework/views/CPViewToolbarView.h"
#include "platform/views/PlatformWindow.h"
#include "platform/views/qt/MenuItems.h"
#include "tests/app/account/ModuleTesting.h"
#include "tests/testing/FileSpecTesting.h"
#include "tests/testing/TempFolder.h"
#include "tests/testing/ViewTesting.h"

#include <QAction>
#include <QMainWindow>
#include <QMenuBar>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace {

using namespace testing_mainwindow;
using Strings = std::vector<std::string>;

// The order counts: OpenAccount gives the category at index c exactly c + 2 operations, so
// Alimentation has two and Loisirs three, the numbers the detail tests expect. The last name holds
// é as its single Mac Roman byte, 0x8E.
const char* const kCategoryNames[] = {"Alimentation", "Loisirs", "Transport", "Logement", "Sant\x8E"};
// Compared as UTF-8 with what LowerText converts from the message view, so a change of the pane's
// wording must be made here too.
const std::string kListHelp = "Cliquez sur une ligne pour voir les opérations associées.";

// Stores the record as its raw bytes, from its address and sizeof, so Record has to be a flat
// structure that holds all its data itself. The id returned is the one to pass to LineOf, whatever
// line the list gives the record.
template <typename Record>
std::int16_t AddNamedRecord(CPResourceSet* set, const std::string& name, const Record& record) {
    const std::int16_t id = set->GetUniqueID();
    set->Add(id, CPPString::FromCString(name.c_str()).GetPtr(), &record, sizeof record);
    return id;
}

// Each test opens an account first, then shows a pane by its display id, then acts on it through
// List(), Editor() and the Lower helpers. These look up the window's current display at each call,
// so they follow a change of pane by themselves, and they need a list pane to be showing.
class ListPanesTest : public MainWindowFixture {
protected:
    // Registration comes before any test body, since ShowDisplay is given nothing but an id.
    ListPanesTest() {
        RegisterCompteDisplays(GetDisplayRegistry());
        RegisterCompteListPanes(GetDisplayRegistry());
    }

    // One account with five categories, each with operations, and as many more categories as asked.
    QLRCompte& OpenAccount(int moreCategories = 0) {
        // The item has to be selected before CurrentCompte is dereferenced on the line after.
        OpenGroup({{"Courant", 1, false, 0}});
        Window().SelectItem(CompteItem(1), false, true);
        QLRCompte& compte = *CurrentCompte();
        CPResourceSet* categories = compte.GetCategoriesSet();
        for (const char* label : kCategoryNames)
            ids.push_back(AddNamedRecord(categories, label, Categorie(Categorie::kExpense)));
        // These ids are not kept and these categories get no operations, so ids stays parallel to
        // kCategoryNames. Numbering from 101 keeps three digits: with 60 asked, the names run from
        // "Divers 101" to "Divers 160" and sort as text in the order of their numbers.
        for (int n = 1; n <= moreCategories; ++n)
            AddNamedRecord(categories, "Divers " + std::to_string(100 + n), Categorie(Categorie::kExpense));
        // For c = 0 the months are 1 and 2, with amounts of -10 and -20; for c = 4 they are 1 to
        // 6. That makes 20 operations over the five categories.
        for (std::size_t c = 0; c < ids.size(); ++c)
            for (std::uint16_t month = 1; month <= static_cast<std::uint16_t>(c + 2); ++month)
                AddOp(compte, ids[c], -10.0 * month, month);
        return compte;
    }

    // The month goes both into the date, the 10th of that month, and into the operation's own
    // month field, so the two agree. The position the account gives back is dropped.
    static void AddOp(QLRCompte& compte, std::int16_t categorie, double montant, std::uint16_t month) {
        Operation operation = testing_account::MakeOperation("op", montant, 1, MakeCPDate(10, month, 2024));
        operation.categorie = static_cast<std::uint16_t>(categorie);
        operation.mois = month;
        std::uint32_t position = 0;
        compte.AddOperation(operation, position, false);
    }

    // Null when the current display is not a list pane, which Show turns into a test failure.
    QLRMainWindowCompteListPane* Pane() {
        return dynamic_cast<QLRMainWindowCompteListPane*>(Window().GetCurrentDisplay());
    }
    QLRMainWindowCompteListPane& Show(std::int16_t displayId) {
        Window().ShowDisplay(displayId, false);
        EXPECT_EQ(Window().GetCurrentDisplayId(), displayId);
        QLRMainWindowCompteListPane* pane = Pane();
        EXPECT_NE(pane, nullptr) << displayId;
        return *pane;
    }
    // The pane object is itself the data viewer, reached by a cast across its bases, so the editor
    // has no lifetime of its own apart from the pane's.
    QLRDataViewer& Editor() { return *dynamic_cast<QLRDataViewer*>(Pane()); }
    CPDataViewerListView& List() { return *Pane()->GetListView(); }

    // The line (from 0) of the record of that id.
    std::int32_t LineOf(std::int16_t id) {
        // Goes from row to position in the set to record id: what GetRecordIDAt returns is used
        // here as a position, which GetIDAt then turns into the id. Rows count from 1 and lines
        // from 0, hence the row - 1.
        CPResourceSet* set = Pane()->GetSet();
        for (std::uint32_t row = 1; row <= Editor().GetRowsArray().GetCount(); ++row)
            if (set->GetIDAt(static_cast<std::int32_t>(Editor().GetRecordIDAt(row)), true) == id)
                return static_cast<std::int32_t>(row - 1);
        // The failure is recorded but the test goes on, with the first line standing in for the
        // result.
        ADD_FAILURE() << "no line for record " << id;
        return 0;
    }

    // When the lower part is a detail, or there is none, the placeholder text makes a comparison
    // with the help fail with a readable value.
    std::string LowerText() {
        auto* message = dynamic_cast<QLRMainWindowMessageSubDisplay*>(Pane()->GetSubDisplay());
        if (message == nullptr)
            return "(no message)";
        return Utf8(message->GetMessageView()->GetMessage().GetPtr());
    }
    // Null both when the lower part shows a message and when the pane has no lower part at all.
    QLRCompteDetail* LowerDetail() {
        auto* detail = dynamic_cast<QLRMainWindowDetailSubDisplay*>(Pane()->GetSubDisplay());
        return detail != nullptr ? detail->GetDetail() : nullptr;
    }

    QMainWindow* Widget() {
        return static_cast<QMainWindow*>(Window().GetMainWindow()->GetNSWindow()->GetWidget());
    }
    // Titles stay in the order of the bar, which lets a test check that one menu comes right after
    // another.
    Strings BarTitles() {
        Strings titles;
        for (const QAction* menu : Widget()->menuBar()->actions())
            titles.push_back(platform::TitleOfMenuText(menu->text()).toStdString());
        return titles;
    }
    bool InBar(const std::string& title) {
        const Strings titles = BarTitles();
        return std::find(titles.begin(), titles.end(), title) != titles.end();
    }
    // An empty list means the menu is not known to the bar. Separators come back as empty strings,
    // so they keep their place in the expected lists.
    Strings MenuItems(std::int32_t menuId) {
        CPMenuBar& bar = *Window().GetMenuBar();
        std::int32_t ref = 0;
        Strings items;
        if (!bar.GetMenuRef(menuId, ref))
            return items;
        Str255 name;
        for (std::int16_t i = 1; i <= bar.CountMenuItems(ref); ++i) {
            // Clearing the length byte makes the name empty beforehand, so the previous item's
            // name can't be read again if the call leaves it unset.
            name[0] = 0;
            bar.GetMenuItemName(ref, i, name);
            items.push_back(Utf8(name));
        }
        return items;
    }
    // At the window's first size.
    void Grab(const std::string& name) {
        // Pending events are handled first, so that layout and painting still in the queue reach
        // the picture.
        testing_views::ProcessEvents();
        testing_views::GrabToPng(Widget(), name);
    }

    // The id of a pane in its parent.
    static std::uint32_t PaneID(CPPane& pane) {
        std::uint32_t id = 0;
        if (CPPaneContainer* parent = pane.GetParent())
            parent->GetPaneID(&pane, id);
        return id;
    }

    // Ids of the named categories, by index in kCategoryNames; empty until OpenAccount, which
    // appends and is therefore called once in a test.
    std::vector<std::int16_t> ids;
};

// ---- Registration ----

TEST_F(ListPanesTest, EveryPaneIsBuiltForItsIdWithItsViews) {
    OpenAccount();
    struct Case {
        const QLRCompteListPaneMember* member;
        bool lower;
        std::uint32_t toolbarId;
        std::uint32_t listId;
        std::size_t buttons;
    };
    namespace lp = qlr_list_pane;
    // The pane ids don't follow from the lower part: kOpAutos and kTitres have one, yet their
    // toolbar and list are 1 and 2 like those of the panes without. Only kDestinations and kTitres
    // have a sixth button.
    const Case cases[] = {
        {&lp::kCategories, true, 21, 22, 5},     {&lp::kAffectations, true, 21, 22, 5},
        {&lp::kChequiers, true, 21, 22, 5},      {&lp::kModes, true, 21, 22, 5},
        {&lp::kOpAutos, true, 1, 2, 5},          {&lp::kDestinations, true, 21, 22, 6},
        {&lp::kTitres, true, 1, 2, 6},           {&lp::kAffaires, true, 21, 22, 5},
        {&lp::kTiers, true, 21, 22, 5},          {&lp::kTauxTVA, true, 21, 22, 5},
        {&lp::kOpPreds, false, 1, 2, 5},         {&lp::kSousOpPreds, false, 1, 2, 5},
        {&lp::kLibellesBancaires, false, 1, 2, 5}, {&lp::kSelections, false, 1, 2, 5},
        {&lp::kDico, false, 1, 2, 5},
    };
    for (const Case& c : cases) {
        const std::int16_t id = c.member->displayId;
        QLRMainWindowCompteListPane& pane = Show(id);
        // Compares addresses: the pane must refer to the very member object of the table, not to
        // an equal copy.
        ASSERT_EQ(&pane.GetMember(), c.member) << id;
        // A pane has either a split view or a bottom view, never both, and the table's one flag
        // decides both checks.
        EXPECT_EQ(pane.GetSplitView() != nullptr, c.lower) << id;
        EXPECT_EQ(pane.GetBottomView() != nullptr, !c.lower) << id;
        EXPECT_EQ(PaneID(*pane.GetToolbar()), c.toolbarId) << id;
        EXPECT_EQ(PaneID(*pane.GetListView()), c.listId) << id;
        EXPECT_EQ(pane.GetToolbar()->CountItems(), c.buttons) << id;
        if (c.lower) {
            // Nothing is selected yet in a pane just shown for the first time, so its lower part
            // has to be the help.
            EXPECT_EQ(LowerText(), kListHelp) << id;
        }
        Str255 title{};
        Window().GetMainWindow()->GetTitle(title);
        EXPECT_NE(Utf8(title).find("Courant"), std::string::npos) << "the account's name stays the title: " << id;
    }
}

TEST_F(ListPanesTest, TheToolbarSendsItsCommandsToTheListEditor) {
    OpenAccount();
    QLRMainWindowCompteListPane& pane = Show(2902);
    struct Case {
        std::size_t index;
        std::string toolTip;
        std::int32_t command;
    };
    std::vector<CPButton*> buttons;
    CPViewToolbarView& toolbar = *pane.GetToolbar();
    // Panes count from 1. Children that are not buttons are passed over, so the indexes below are
    // places among the buttons alone.
    for (std::uint32_t i = 1; i <= toolbar.CountPanes(); ++i) {
        CPPane* child = nullptr;
        if (toolbar.GetPaneAt(i, child))
            if (auto* button = dynamic_cast<CPButton*>(child))
                buttons.push_back(button);
    }
    // Has to stop the test on a mismatch, because the lines below index the vector up to 4.
    ASSERT_EQ(buttons.size(), 5u);
    // Command numbers don't follow the order of the buttons: the second one deletes with 952 and
    // the third modifies with 951.
    for (const Case& c : {Case{0, "Ajouter une nouvelle catégorie", 950}, Case{1, "Supprimer une catégorie", 952},
                          Case{2, "Modifier une catégorie", 951}, Case{3, "Trier par ordre alphabétique", 955},
                          Case{4, "Présentation d'origine", 600}}) {
        EXPECT_EQ(buttons[c.index]->GetNSView()->GetWidget()->toolTip().toStdString(), c.toolTip);
        EXPECT_EQ(buttons[c.index]->GetCommand(), c.command) << c.toolTip;
    }
    // Converted to the handler base first, so that the comparison with the button's owner is
    // between pointers to the same base part.
    CPCommandHandler* editor = &Editor();
    EXPECT_EQ(buttons[0]->GetOwner(), editor);
    // The last button belongs to the list view and not to the editor, so its command 600 starts
    // from there.
    EXPECT_EQ(buttons[4]->GetOwner(), static_cast<CPCommandHandler*>(pane.GetListView()));
    std::int16_t left = 0;
    std::int16_t top = 0;
    std::int16_t width = 0;
    std::int16_t height = 0;
    buttons[0]->GetPosition(left, top);
    buttons[0]->GetSize(width, height);
    EXPECT_EQ(top, 3);
    EXPECT_EQ(width, 50);
    EXPECT_EQ(height, 26);
    Grab("list_pane_categories_help");
}

// ---- The lower part ----

TEST_F(ListPanesTest, TheLowerPartShowsTheOneSelectedRecordsOperations) {
    OpenAccount();
    QLRMainWindowCompteListPane& pane = Show(2902);
    const std::int32_t alimentation = LineOf(ids[0]);
    const std::int32_t loisirs = LineOf(ids[1]);

    List().SelectOneLine(alimentation);
    QLRCompteDetail* detail = LowerDetail();
    ASSERT_NE(detail, nullptr) << "the category's operations below";
    EXPECT_EQ(detail->CountItems(), 2u) << "Alimentation's two operations";
    EXPECT_TRUE(detail->GetFilter()->GetShowBalance()) << "with the running balance";
    EXPECT_EQ(detail->GetTotalsMode(), 1);
    EXPECT_EQ(pane.GetSelectedRecordID(), ids[0]);
    EXPECT_TRUE(InBar("Détail"));
    Grab("list_pane_categories_detail");

    // Counting rebuilds shows what the pointer comparison alone could miss, such as a detail
    // rebuilt at the same address.
    const std::int32_t rebuilds = pane.CountRebuilds();
    List().SelectOneLine(alimentation);
    EXPECT_EQ(pane.CountRebuilds(), rebuilds) << "the same record again rebuilds nothing";
    EXPECT_EQ(LowerDetail(), detail);

    // The second argument extends the selection: Alimentation stays selected, so two lines are.
    List().SelectLine(loisirs, true);
    EXPECT_EQ(LowerText(), kListHelp) << "two lines: the help again";
    EXPECT_EQ(pane.GetSelectedRecordID(), 0);
    EXPECT_FALSE(InBar("Détail"));

    List().SelectOneLine(loisirs);
    ASSERT_NE(LowerDetail(), nullptr);
    EXPECT_EQ(LowerDetail()->CountItems(), 3u) << "Loisirs's three operations";

    List().SelectAllLines(false);
    EXPECT_EQ(LowerText(), kListHelp);
    // Taken once the help is already up, so that only the second, identical call is measured.
    const std::int32_t afterHelp = pane.CountRebuilds();
    List().SelectAllLines(false);
    EXPECT_EQ(pane.CountRebuilds(), afterHelp) << "the help stays as it is";
}

TEST_F(ListPanesTest, ARecordGoneFromUnderItsLineCountsAsNoSelection) {
    QLRCompte& compte = OpenAccount();
    QLRMainWindowCompteListPane& pane = Show(2902);
    List().SelectOneLine(LineOf(ids[2]));
    ASSERT_NE(LowerDetail(), nullptr);
    // The set loses records while the list's rows still name their positions.
    CPResourceSet* categories = compte.GetCategoriesSet();
    // Keeps the list from catching up with the set until EndRowsChange; without it the rows would
    // not be left naming positions that no longer exist.
    Editor().BeginRowsChange();
    // The record at position 1 goes each time and the others move up, so the loop empties the set.
    while (categories->CountResources() > 0)
        categories->Remove(categories->GetIDAt(1, true));
    // Called directly because the list's selection itself has not changed: only the record under
    // the selected line is gone.
    pane.FollowSelection();
    EXPECT_EQ(LowerText(), kListHelp);
    EXPECT_EQ(pane.GetSelectedRecordID(), 0);
    Editor().EndRowsChange();
}

// ---- Layout ----

TEST_F(ListPanesTest, TheStoredRecordSetsTheDividerAndTheLowerPart) {
    QLRCompte& compte = OpenAccount();
    CPResourceSet* set = compte.GetModuleDisplayPrefsSet();
    struct Case {
        std::int32_t position;
        std::int16_t divider;
    };
    // The divider never goes above 50: -1 and 30 are both raised to it, 50 is the limit itself,
    // and 120 is taken as stored.
    for (const Case& c : {Case{-1, 50}, Case{30, 50}, Case{50, 50}, Case{120, 120}}) {
        // The pane writes its own layout when it is left. Leaving it before the record is written
        // keeps the previous round's position from replacing the one under test.
        Window().ShowDisplay(2001, false);
        QLRModuleDisplayPrefs prefs;
        prefs.flag = 1;
        prefs.position = c.position;
        analysis_pane::WriteDisplayPrefs(set, 1057, prefs);
        QLRMainWindowCompteListPane& pane = Show(2902);
        EXPECT_TRUE(pane.IsSubViewShown()) << c.position;
        EXPECT_EQ(pane.GetSplitView()->GetDividerPosition(1), c.divider) << c.position;
    }
}

TEST_F(ListPanesTest, WithoutARecordTheDividerStandsAtTwoThirds) {
    OpenAccount();
    QLRMainWindowCompteListPane& pane = Show(2903);
    PaneRect bounds;
    pane.GetContainer()->GetContentBounds(bounds);
    // Measured on the container's content height and in whole numbers, multiplying first: a height
    // of 400 would give 800 / 3, so 266.
    EXPECT_EQ(pane.GetSplitView()->GetDividerPosition(1), (bounds.bottom - bounds.top) * 2 / 3);
    EXPECT_TRUE(pane.IsSubViewShown());
}

TEST_F(ListPanesTest, AHiddenLowerPartStillFollowsTheSelection) {
    QLRCompte& compte = OpenAccount();
    QLRModuleDisplayPrefs prefs;
    // A flag of 0 hides the lower part, while the position remains stored for when it is shown
    // again.
    prefs.flag = 0;
    prefs.position = 200;
    analysis_pane::WriteDisplayPrefs(compte.GetModuleDisplayPrefsSet(), 1057, prefs);
    QLRMainWindowCompteListPane& pane = Show(2902);
    EXPECT_FALSE(pane.IsSubViewShown());
    List().SelectOneLine(LineOf(ids[0]));
    ASSERT_NE(LowerDetail(), nullptr) << "rebuilt, hidden";
    EXPECT_FALSE(InBar("Détail")) << "no menu for a hidden detail";
    // No new selection is made here: the detail built while hidden only has to bring its menu into
    // the bar, and hiding it takes the menu out again.
    pane.ShowSubView(true);
    EXPECT_TRUE(InBar("Détail"));
    pane.ShowSubView(false);
    EXPECT_FALSE(InBar("Détail"));
}

TEST_F(ListPanesTest, ComingBackRestoresTheListAndTheDividerAndTheRecordHoldsThem) {
    // With 60 more, the list is long enough for the scroll position to mean something.
    QLRCompte& compte = OpenAccount(60);
    QLRMainWindowCompteListPane& pane = Show(2902);
    List().ScrollTo(20);
    // Read back instead of assuming 20, since the list may stop short of the line asked for.
    const std::int32_t scrolled = List().GetFirstVisibleLine();
    ASSERT_GT(scrolled, 0) << "a list long enough to scroll";
    List().SelectOneLine(scrolled + 2);
    pane.GetSplitView()->SetDividerPosition(1, 140);

    // Leaving the pane is what writes the record, so it can be read only after this.
    Window().ShowDisplay(2001, false);
    QLRModuleDisplayPrefs stored;
    ASSERT_TRUE(analysis_pane::ReadDisplayPrefs(compte.GetModuleDisplayPrefsSet(), 1057, stored));
    EXPECT_EQ(stored.flag, 1);
    EXPECT_EQ(stored.position, 140);

    // The record read above gives the divider and the shown state; the scroll position and the
    // selection have to come back with them.
    QLRMainWindowCompteListPane& back = Show(2902);
    EXPECT_EQ(back.GetSplitView()->GetDividerPosition(1), 140);
    EXPECT_EQ(List().GetFirstVisibleLine(), scrolled);
    CPLineArray selected;
    List().GetSelectedLines(selected);
    ASSERT_EQ(selected.GetCount(), 1u);
    long line = 0;
    selected.GetItem(1, line);
    EXPECT_EQ(line, scrolled + 2);
    EXPECT_NE(LowerDetail(), nullptr) << "the restored selection's detail";
    EXPECT_TRUE(InBar("Détail")) << "its menu survives the menus' installation";

    // Hiding must not overwrite the position: the record ends with flag 0 and still 140, so the
    // lower part can reopen where it was.
    back.ShowSubView(false);
    Window().ShowDisplay(2001, false);
    ASSERT_TRUE(analysis_pane::ReadDisplayPrefs(compte.GetModuleDisplayPrefsSet(), 1057, stored));
    EXPECT_EQ(stored.flag, 0);
    EXPECT_EQ(stored.position, 140) << "the position it had before hiding";
}

// ---- Menus ----

TEST_F(ListPanesTest, TheParametersMenuFollowsCompteAndLeavesWithThePane) {
    OpenAccount();
    Show(2902);
    const Strings titles = BarTitles();
    const auto compte = std::find(titles.begin(), titles.end(), "Compte");
    ASSERT_NE(compte, titles.end());
    // Checked before the next title is read, which would otherwise be past the end if Compte were
    // the last menu.
    ASSERT_NE(compte + 1, titles.end());
    EXPECT_EQ(*(compte + 1), "Catégories");
    EXPECT_EQ(MenuItems(9200), (Strings{"Nouveau…", "", "Tout montrer", "", "Trier alphabétiquement"}));
    CPMenuBar& bar = *Window().GetMenuBar();
    std::int32_t ref = 0;
    ASSERT_TRUE(bar.GetMenuRef(9200, ref));
    std::int32_t command = 0;
    unsigned char key = 0;
    std::uint16_t modifiers = 0;
    bar.GetMenuItemCommand(ref, 1, &command, &key, &modifiers);
    EXPECT_EQ(command, 950);
    // Upper-cased so that the test accepts the key in either case.
    EXPECT_EQ(std::toupper(key), 'N');
    EXPECT_EQ(modifiers, 0x0100);
    const Strings edit = MenuItems(2);
    EXPECT_NE(std::find(edit.begin(), edit.end(), "Renommer…"), edit.end()) << "the lists' edit menu";
    EXPECT_NE(std::find(edit.begin(), edit.end(), "Détail"), edit.end());

    Window().ShowDisplay(2001, false);
    Window().ShowDisplay(2500, false);
    EXPECT_FALSE(InBar("Catégories"));
    const Strings standard = MenuItems(2);
    EXPECT_EQ(std::find(standard.begin(), standard.end(), "Renommer…"), standard.end()) << "130's items again";

    Show(2910);
    EXPECT_TRUE(InBar("Libellés bancaires")) << "each pane's menu has its set's title";
}

TEST_F(ListPanesTest, CommandsPassTheAccountDisplayAndTheDetailBeforeTheListEditor) {
    OpenAccount();
    Show(2902);
    bool enabled = false;
    bool marked = false;
    EXPECT_TRUE(Window().FindCommandStatus(950, enabled, marked));
    EXPECT_TRUE(enabled) << "the list editor's new record";
    EXPECT_TRUE(Window().FindCommandStatus(1100, enabled, marked));
    EXPECT_TRUE(enabled) << "the account's go-to commands first";
    // Asked of the pane directly, not through the window: a false result means the pane leaves the
    // command to others.
    EXPECT_FALSE(Pane()->ValidateCommand(4, enabled, marked)) << "closing stays the main window's";
    EXPECT_TRUE(Window().ObeyCommand(1100));
    EXPECT_EQ(Window().GetCurrentDisplayId(), 2001);
}

// ---- Destinations ----

TEST_F(ListPanesTest, RepairIsAlwaysEnabledAndMergesDestinationsOnOneFile) {
    QLRCompte& compte = OpenAccount();
    QLRMainWindowCompteListPane& pane = Show(2909);
    bool enabled = false;
    bool marked = false;
    EXPECT_TRUE(Window().FindCommandStatus(959, enabled, marked));
    EXPECT_TRUE(enabled) << "an empty list can be repaired";
    // Reset so that the second check can't pass on the value left by the first.
    enabled = false;
    EXPECT_TRUE(static_cast<CPCommandHandler&>(Editor()).ValidateCommand(959, enabled, marked));
    EXPECT_TRUE(enabled) << "as the list editor's command handler too";
    Grab("list_pane_destinations_empty");

    const std::filesystem::path folder = temp.Path() / "Famille";
    testing_files::WriteFileText((folder / "Livret.cpt").string(), "livret");
    std::int16_t targets[2] = {};
    // Both destinations name the same file under different names, which is the duplicate that the
    // repair merges.
    for (int n = 0; n < 2; ++n) {
        CompteTarget target;
        ASSERT_TRUE(compte.AddTarget(testing_files::Spec((folder / "Livret.cpt").string()),
                                     Mac("Vers le livret " + std::to_string(n + 1)).GetPtr(), targets[n], target));
    }
    Operation operation = testing_account::MakeOperation("Virement", -100.0, 1, MakeCPDate(5, 3, 2024));
    // The transfer points to the second destination, the one to be removed, so the merge has to
    // redirect it and not just delete a record.
    operation.virementId = static_cast<std::uint16_t>(targets[1]);
    // Kept after the call, because the same operation is read back by this position once the
    // repair is done.
    std::uint32_t position = 0;
    compte.AddOperation(operation, position, false);
    ASSERT_EQ(List().GetLineCount(), 2);
    List().SelectOneLine(LineOf(targets[1]));
    ASSERT_NE(LowerDetail(), nullptr);
    EXPECT_EQ(LowerDetail()->CountItems(), 1u) << "the transfer to the second destination";
    Grab("list_pane_destinations");

    // Through the toolbar's route: the list editor's command handler.
    EXPECT_TRUE(static_cast<CPCommandHandler&>(Editor()).ProcessCommand(959));
    EXPECT_TRUE(compte.GetTargetsSet()->Exists(targets[0]));
    EXPECT_FALSE(compte.GetTargetsSet()->Exists(targets[1]));
    // The operation must be read again from the account: the local copy still holds the second
    // destination's id.
    compte.GetOperation(position, operation);
    EXPECT_EQ(operation.virementId, static_cast<std::uint16_t>(targets[0]));
    EXPECT_EQ(List().GetLineCount(), 1);
    EXPECT_EQ(pane.GetSelectedRecordID(), 0) << "the selected record went";
}

// ---- Row colours ----

TEST_F(ListPanesTest, AutomaticOperationsTakeTheColourOfTheirCategory) {
    QLRCompte& compte = OpenAccount();
    CPResourceSet* categories = compte.GetCategoriesSet();
    Categorie coloured(Categorie::kExpense);
    coloured.colorID = 3;
    const std::int16_t colouredId = AddNamedRecord(categories, "Colorée", coloured);
    Categorie beyond(Categorie::kExpense);
    // Colour 3 is in the palette and 32 is beyond it, so a category with 32 must leave its row
    // without a colour.
    beyond.colorID = 32;
    const std::int16_t beyondId = AddNamedRecord(categories, "Hors palette", beyond);
    struct Case {
        const char* name;
        std::uint16_t categorie;
        bool coloured;
    };
    // Besides the two colours, the cases cover no category, which is 0, and the id 9999, for which
    // the set has no category.
    const Case cases[] = {{"Avec couleur", static_cast<std::uint16_t>(colouredId), true},
                          {"Couleur 32", static_cast<std::uint16_t>(beyondId), false},
                          {"Sans catégorie", 0, false},
                          {"Catégorie disparue", 9999, false}};
    std::vector<std::int16_t> autos;
    for (const Case& c : cases) {
        OperationAuto automatic{};
        automatic.categorie = c.categorie;
        autos.push_back(AddNamedRecord(compte.GetOpAutosSet(), c.name, automatic));
    }
    // The expected colour comes from the user preferences and not from fixed values, so the test
    // holds whatever the palette contains.
    RGBColor expected{};
    ASSERT_TRUE(Window().GetUserPreferences()->GetColor(3, expected, nullptr));

    QLRMainWindowCompteListPane& pane = Show(2906);
    for (std::size_t i = 0; i < autos.size(); ++i) {
        RGBColor color{};
        // GetRowColor counts rows from 1 and LineOf gives lines from 0, hence the + 1. The colour
        // is compared only when the call reports one.
        const bool found = pane.GetRowColor(LineOf(autos[i]) + 1, color);
        EXPECT_EQ(found, cases[i].coloured) << cases[i].name;
        if (found) {
            EXPECT_EQ(color.red, expected.red);
            EXPECT_EQ(color.green, expected.green);
            EXPECT_EQ(color.blue, expected.blue);
        }
    }
    // The same rule for the predefined operations, whose pane has no lower part.
    OpPredefinie predefinie{};
    predefinie.categorie = static_cast<std::uint16_t>(colouredId);
    const std::int16_t pred = AddNamedRecord(compte.GetOpPredsSet(), "Courses", predefinie);
    RGBColor color{};
    QLRMainWindowCompteListPane& preds = Show(2907);
    EXPECT_TRUE(preds.GetRowColor(LineOf(pred) + 1, color));
    // The categories keep their own rule: the provider's record colour.
    EXPECT_FALSE(Show(2902).GetRowColor(1, color));
}

// ---- Panes without a lower part ----

TEST_F(ListPanesTest, PanesWithoutLowerPartWriteTheirDefaultsAndKeepTheirList) {
    QLRCompte& compte = OpenAccount();
    QLRModuleDisplayPrefs prefs;
    // Values a pane without a divider has no use for: after one visit the record must read 1 and
    // -1, whatever it held before.
    prefs.flag = 0;
    prefs.position = 300;
    analysis_pane::WriteDisplayPrefs(compte.GetModuleDisplayPrefsSet(), 1060, prefs);
    Show(2907);
    Window().ShowDisplay(2001, false);
    ASSERT_TRUE(analysis_pane::ReadDisplayPrefs(compte.GetModuleDisplayPrefsSet(), 1060, prefs));
    EXPECT_EQ(prefs.flag, 1);
    EXPECT_EQ(prefs.position, -1);

    for (const char* label : {"PRLV EDF", "CB CARREFOUR", "VIR SALAIRE"}) {
        LibelleTelematique libelle{};
        AddNamedRecord(compte.GetLibellesSet(), label, libelle);
    }
    QLRMainWindowCompteListPane& labels = Show(2910);
    ASSERT_NE(labels.GetBottomView(), nullptr);
    List().SelectOneLine(1);
    Str255 count{};
    labels.GetBottomView()->GetCountText(count);
    EXPECT_EQ(Utf8(count), "3 lignes, 1 sélectionnée(s)");
    EXPECT_EQ(labels.GetSubDisplay(), nullptr) << "no lower part";
    Grab("list_pane_bank_labels");

    Window().ShowDisplay(2001, false);
    // Looks for a count view left behind in the window's shared bottom area after the pane has
    // gone.
    for (std::uint32_t i = 1; i <= Window().GetRightBottomView()->CountPanes(); ++i) {
        CPPane* pane = nullptr;
        Window().GetRightBottomView()->GetPaneAt(i, pane);
        EXPECT_EQ(dynamic_cast<CPDataViewerBottomView*>(pane), nullptr) << "the count left with its pane";
    }
    // The selection has to come back here too, although this pane has no divider or lower part to
    // restore.
    Show(2910);
    CPLineArray selected;
    List().GetSelectedLines(selected);
    ASSERT_EQ(selected.GetCount(), 1u);
    long line = 0;
    selected.GetItem(1, line);
    EXPECT_EQ(line, 1);
}

}  // namespace
