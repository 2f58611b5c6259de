// The table and list display templates over a small group module and the group's colours: the
// state kept between showings, the lower pane after the selection with its menus, the split kept
// in the group's 'MODD' records, and the pictures a person looks at.

#include "tests/app/group/displays/GroupDisplayTesting.h"

#include "app/account/detail/QLRCompteDetail.h"
#include "app/displays/QLRSplitPrefs.h"
#include "app/shell/QLRWindow.h"
#include "app/shell/mainwindow/QLRMainWindowSubDisplays.h"
#include "framework/foundation/io/CPDataEncoding.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "framework/views/CPDrawnViews.h"
#include "platform/views/PlatformView.h"
#include "platform/views/PlatformWindow.h"
#include "app/group/QLRUserListViews.h"
#include "tests/testing/ViewTesting.h"


namespace {

using namespace testing_mainwindow;
using namespace testing_group_displays;

// Many rows and two years, for a table that scrolls.
class TallGridDisplay : public GridDisplay {
public:
    // Hands 60 and 24 to the ordinary grid, which gives the restoring test a row 40 to select and
    // room to scroll.
    TallGridDisplay(QLRMainWindow* owner, std::int16_t itemId, std::int16_t displayId, CPContainerView* container,
                    QLRUserPreferences& group)
        : GridDisplay(owner, itemId, displayId, container, group, 60, 24) {}
};

// The grid alone: no toolbar, no control, no lower pane.
class BareGridDisplay : public QLRMainWindowGroupeTableDisplay_T<GridModule> {
public:
    // Passes null where the other grids have controls and a lower pane. 1024 is the module id
    // under which a split would be kept, and the test checks that no such record appears.
    BareGridDisplay(QLRMainWindow* owner, std::int16_t itemId, std::int16_t displayId, CPContainerView* container,
                    QLRUserPreferences& group)
        : QLRMainWindowGroupeTableDisplay_T<GridModule>(owner, itemId, displayId, container, group, group, 3, 3,
                                                        std::int16_t{1024}) {
        // Nothing else takes room in the container, so the table gets all of its bounds.
        PaneRect bounds;
        container->GetContentBounds(bounds);
        MakeTableView(GetTable(), nullptr, &GetColumns(), &GetRows(), container, bounds, nullptr);
        // Comes last: the table view has to exist before the display is opened.
        Open(GetOwnerWindow());
    }
};

// The colours alone, without a lower pane.
class ColorsAloneDisplay : public QLRMainWindowGroupeListeDisplay_T<QLRUserColorsListe> {
public:
    // The record number a split would be written under. With no split view, nothing may ever be
    // stored there.
    static constexpr std::int16_t kPrefsNumber = 1075;

    ColorsAloneDisplay(QLRMainWindow* owner, std::int16_t itemId, std::int16_t displayId, CPContainerView* container,
                       QLRUserPreferences& group)
        : QLRMainWindowGroupeListeDisplay_T<QLRUserColorsListe>(owner, itemId, displayId, container, group,
                                                                kPrefsNumber, &group) {
        PaneRect bounds;
        container->GetContentBounds(bounds);
        // The data is set first, then the view over it is made, then the pane is declared, and
        // only then is the display opened. The two nulls given to SetListPanes stand for the
        // missing split and lower pane.
        SetData();
        auto* list = new QLRUserColorsListView(&group, this, nullptr, container, 4, 0, 0, bounds.right, bounds.bottom,
                                               pane_resize::kWidth | pane_resize::kHeight);
        SetListPanes(list, nullptr, nullptr);
        Open(container);
    }
};

constexpr std::int16_t kGrid = 3072;
constexpr std::int16_t kBare = 3131;
constexpr std::int16_t kColorsAlone = 1910;
// Shown by the same class as kGrid and so with the same module id, which is what the test of the
// shared split needs.
constexpr std::int16_t kSameModule = 3073;
constexpr std::int16_t kTall = 3074;
constexpr std::int16_t kColors = 1906;

// Puts the test's own displays in the window's registry, so that each test can show them by id as
// the application would. A test shows one, leaves it by showing 1001, and shows it again to see
// what was kept.
class GroupeTemplatesTest : public MainWindowFixture {
protected:
    GroupeTemplatesTest() {
        RegisterGroupDisplays(GetDisplayRegistry());
        // The one registration that covers two ids, 3072 and 3073; the others give the same id
        // twice and cover just that one.
        RegisterGroupDisplay(GetDisplayRegistry(), kGrid, kSameModule, Builder<GridDisplay>());
        RegisterGroupDisplay(GetDisplayRegistry(), kTall, kTall, Builder<TallGridDisplay>());
        RegisterGroupDisplay(GetDisplayRegistry(), kColors, kColors, Builder<ColorsDisplay>());
        RegisterGroupDisplay(GetDisplayRegistry(), kBare, kBare, Builder<BareGridDisplay>());
        RegisterGroupDisplay(GetDisplayRegistry(), kColorsAlone, kColorsAlone, Builder<ColorsAloneDisplay>());
        // A neutral display to go to. Showing it makes the window leave the display under test,
        // which is when the selection, the scroll position and the split are stored.
        GetDisplayRegistry().Register(1001, Recording(log));
    }

    // A function that returns a value can't use ASSERT, so a display of the wrong class is
    // reported with EXPECT and its id. The reference is for the display now showing: take a new
    // one after each change of display.
    GridDisplay& ShowGrid(std::int16_t id = kGrid) {
        Window().ShowDisplay(id, false);
        auto* display = dynamic_cast<GridDisplay*>(Window().GetCurrentDisplay());
        EXPECT_NE(display, nullptr) << id;
        return *display;
    }
    ColorsDisplay& ShowColors() {
        Window().ShowDisplay(kColors, false);
        auto* display = dynamic_cast<ColorsDisplay*>(Window().GetCurrentDisplay());
        EXPECT_NE(display, nullptr);
        return *display;
    }
    static CPTableSelection& Selection(GridDisplay& display) { return *display.GetTableView()->GetSelection(); }
    // Reads the bar afresh at each call, so it can be asked again straight after a selection
    // changes. The whole title must match.
    bool InBar(const std::string& title) {
        const std::vector<std::string> titles = BarTitles(Window());
        return std::find(titles.begin(), titles.end(), title) != titles.end();
    }
    static std::string LowerText(QLRMainWindowDisplay& display) {
        auto* message = dynamic_cast<QLRMainWindowMessageSubDisplay*>(display.GetSubDisplay());
        return message != nullptr ? Utf8(message->GetMessageView()->GetMessage().GetPtr()) : "(no message)";
    }
    // Null means that the pane is empty or holds something other than a detail, so callers check
    // it before use.
    static QLRUserDetail* LowerDetail(QLRMainWindowDisplay& display) {
        auto* detail = dynamic_cast<QLRMainWindowDetailSubDisplay*>(display.GetSubDisplay());
        return detail != nullptr ? detail->GetUserDetail() : nullptr;
    }
    // The frame is fixed first so that the pictures have one size from run to run, and pending
    // events are processed so that the window has been laid out and drawn at that size before it
    // is captured.
    void Grab(const std::string& name) {
        Window().GetWindow()->SetFrameRect(PaneRect{20, 20, 780, 1260});
        testing_views::ProcessEvents();
        EXPECT_FALSE(testing_views::GrabToPng(Window().GetWindow()->GetNSWindow()->GetWidget(), name).empty());
    }
};

// ---- Table ----

TEST_F(GroupeTemplatesTest, ShownAnewTheTableIsUnselectedWithItsPeriodAndCurrencies) {
    // A first showing, with nothing kept from an earlier one: this fixes the starting state that
    // the restoring tests depart from.
    OpenGroupWithComptesOpen({{"Courant", 1, false, 2}});
    GridDisplay& display = ShowGrid();
    EXPECT_EQ(Selection(display).CountItems(), 0);
    EXPECT_GE(display.periodChanges, 1);
    ASSERT_NE(display.GetPeriodLabel(), nullptr);
    Str255 label{};
    display.GetPeriodLabel()->GetTitle(label);
    EXPECT_EQ(Utf8(label).rfind("Période du ", 0), 0u) << Utf8(label);
    // Two ways to reach the currency control must give the same object. The grid without controls
    // returns null for the first.
    EXPECT_EQ(display.GetDevisePopup(), display.GetDevisesPopUp());
    EXPECT_GE(display.GetDevisesPopUp()->CountItems(), 1);
    EXPECT_EQ(LowerText(display), QLRMainWindowGroupeTableWithSubViewDisplay::kHelpText);
    EXPECT_EQ(Window().GetSegmentTopView()->GetFamilyId(), 3070) << "the allocations' strip";
    EXPECT_TRUE(Window().HandleKeyCommand('k', 0x0100));
    EXPECT_EQ(display.keys, "k") << "keys go to the module";
}

// Checks the selection and the scroll position separately, because a table could bring back one
// and lose the other.
TEST_F(GroupeTemplatesTest, LeavingWithARowSelectedAndComingBackRestoresIt) {
    OpenGroupWithComptesOpen({{"Courant"}});
    GridDisplay& tall = ShowGrid(kTall);
    testing_views::ProcessEvents();
    Selection(tall).SelectLeftEntry(40, 0);
    // The position packs two 16-bit halves into one number: 3 in the upper and 300 in the lower, 3
    // * 65536 + 300 = 196908.
    tall.GetTableView()->SetScrollPosition((3u << 16) | 300u);
    // Read back rather than taken from the literal, so the later comparison is with where the view
    // really stood, even if it limited the request.
    const std::uint32_t scroll = tall.GetTableView()->GetScrollPosition();
    Window().ShowDisplay(1001, false);
    GridDisplay& back = ShowGrid(kTall);
    EXPECT_EQ(Selection(back).GetSelectionKind(), cp_table_selection::kLeftEntries);
    ASSERT_EQ(Selection(back).CountItems(), 1);
    CPArray_T<CPTableSelectionItem> items;
    std::uint32_t anchor = 0;
    Selection(back).CopyItems(items, anchor);
    CPTableSelectionItem item;
    items.GetItem(1, item);
    // A row's entry has 0 in its first field and the row in its second, so selecting left entry 40
    // gives {0, 40}.
    EXPECT_EQ(item, (CPTableSelectionItem{0, 40}));
    EXPECT_EQ(back.GetTableView()->GetScrollPosition(), scroll);
    // An empty selection comes back empty.
    Selection(back).Clear();
    // Leaving a second time must replace the kept row 40 with the empty selection, not leave the
    // older state in force.
    Window().ShowDisplay(1001, false);
    EXPECT_EQ(Selection(ShowGrid(kTall)).CountItems(), 0);
}

// Goes from a row to a column to a cell and then to nothing, checking after each step what the
// pane shows and which menu came with it.
TEST_F(GroupeTemplatesTest, TheLowerPaneFollowsTheSelectionWithItsMenu) {
    OpenGroup({{"Courant", 1, false, 3}});
    // The account is opened by its position before the table is shown; its three operations are
    // what the cell's detail must count further down.
    ASSERT_NE(Window().GetUserPreferences()->TakeCompte(1), nullptr);
    GridDisplay& display = ShowGrid();
    Selection(display).SelectLeftEntry(1, 0);
    EXPECT_EQ(display.GetSubDisplayMode(), 3);
    EXPECT_NE(dynamic_cast<QLRMainWindowGraphSubDisplay*>(display.GetSubDisplay()), nullptr);
    EXPECT_TRUE(InBar("Graphique"));
    Selection(display).SelectTopEntry(2, 0);
    EXPECT_EQ(display.GetSubDisplayMode(), 2);
    Selection(display).SelectCell(2, 2, 0);
    EXPECT_EQ(display.GetSubDisplayMode(), 1);
    ASSERT_NE(LowerDetail(display), nullptr);
    EXPECT_EQ(LowerDetail(display)->CountItems(), 3u) << "the account's operations";
    EXPECT_TRUE(InBar("Détail"));
    EXPECT_FALSE(InBar("Graphique"));
    Selection(display).Clear();
    EXPECT_EQ(LowerText(display), QLRMainWindowGroupeTableWithSubViewDisplay::kHelpText);
    EXPECT_FALSE(InBar("Détail"));

    // Collapsed, a selection leaves the help and brings no menu.
    display.ShowSubView(false);
    // The selection itself is accepted, but with the pane collapsed it builds nothing, so the mode
    // stays 0 and no menu appears.
    Selection(display).SelectCell(1, 1, 0);
    EXPECT_EQ(display.GetSubDisplayMode(), 0);
    EXPECT_FALSE(InBar("Détail"));
}

// First looks at the bytes written when the display is left, then writes records by hand and looks
// at how they are applied.
TEST_F(GroupeTemplatesTest, TheStoredSplitIsAppliedAndWrittenUnderTheModuleId) {
    OpenGroupWithComptesOpen({{"Courant"}});
    CPResourceSet* set = Window().GetUserPreferences()->GetModuleDisplayPrefsSet();
    // None stored: the display's own divider; one written on leaving, as the file holds it.
    ASSERT_FALSE(set->Exists(GridModule::kModuleID));
    // Only the divider is moved; the record is written by the change of display on the next line.
    ShowGrid().GetSplitView()->SetDividerPosition(1, 220);
    Window().ShowDisplay(1001, false);
    // The buffer takes the stored size, so comparing it with six bytes below checks the record's
    // length as well as its content.
    std::vector<std::uint8_t> bytes(set->GetResourceSize(GridModule::kModuleID));
    CPDataEncoding encoding;
    set->ReadResource(GridModule::kModuleID, encoding, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    // Two bytes for the shown flag, then four for the position, the highest byte first: 0, 1 is
    // shown, and 0, 0, 0, 220 is the divider set above.
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0, 1, 0, 0, 0, 220}));

    // -1 and 12 are both raised to 50, the least divider, and 50 and 300 are kept. A hidden pane
    // keeps its 200 while being collapsed, so the position is there when the pane is opened again.
    const struct {
        const char* name;
        std::uint16_t shown;
        std::int32_t position;
        std::int16_t divider;
        bool collapsed;
    } cases[] = {
        {"none kept", 1, -1, 50, false},
        {"small", 1, 12, 50, false},
        {"at the least", 1, 50, 50, false},
        {"kept", 1, 300, 300, false},
        {"hidden", 0, 200, 200, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QLRModuleDisplayPrefs prefs;
        prefs.flag = c.shown;
        prefs.position = c.position;
        // Written before the grid is shown, and the grid is left at the end of each turn, so each
        // case starts from its own record and not from the one the previous display stored.
        analysis_pane::WriteDisplayPrefs(set, GridModule::kModuleID, prefs);
        GridDisplay& display = ShowGrid();
        EXPECT_EQ(display.GetSplitView()->GetDividerPosition(1), c.divider);
        EXPECT_EQ(display.GetSplitView()->IsCollapsed(2), c.collapsed);
        EXPECT_EQ(LowerText(display), QLRMainWindowGroupeTableWithSubViewDisplay::kHelpText);
        Window().ShowDisplay(1001, false);
    }
}

// Collapsing the pane in one display must be found in the other, since the split belongs to the
// module id and not to the display's id.
TEST_F(GroupeTemplatesTest, DisplaysOfOneModuleIdShareTheirSplit) {
    OpenGroupWithComptesOpen({{"Courant"}});
    // No explicit leave is needed: showing the second grid on the next line leaves this one and
    // stores its collapsed pane.
    ShowGrid(kGrid).ShowSubView(false);
    GridDisplay& other = ShowGrid(kSameModule);
    EXPECT_TRUE(other.GetSplitView()->IsCollapsed(2)) << "collapsed under the same module id";
    EXPECT_EQ(LowerText(other), QLRMainWindowGroupeTableWithSubViewDisplay::kHelpText);
    // Shown again, the pane is made before it opens: the help until the selection changes.
    Selection(other).SelectCell(1, 1, 0);
    other.ShowSubView(true);
    EXPECT_EQ(other.GetSubDisplayMode(), 0);
    // A different cell from the one selected while the pane was collapsed, because only a change
    // of selection fills the pane.
    Selection(other).SelectCell(2, 1, 0);
    EXPECT_EQ(other.GetSubDisplayMode(), 1);
}

// The template must not count on controls being there: the period hook, the currency refresh and
// the return to a kept selection all run on a display that has none.
TEST_F(GroupeTemplatesTest, ATableWithoutControlsStillKeepsItsState) {
    OpenGroupWithComptesOpen({{"Courant"}});
    Window().ShowDisplay(kBare, false);
    auto* bare = dynamic_cast<BareGridDisplay*>(Window().GetCurrentDisplay());
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->GetDevisePopup(), nullptr);
    EXPECT_GE(bare->periodChanges, 1) << "the module's own hook still runs";
    // There is no currency control to fill, so this call only has to get through.
    bare->RefreshDevise();
    bare->GetTableView()->GetSelection()->SelectTopEntry(2, 0);
    Window().ShowDisplay(1001, false);
    EXPECT_FALSE(Window().GetUserPreferences()->GetModuleDisplayPrefsSet()->Exists(1024)) << "no lower pane, no split";
    Window().ShowDisplay(kBare, false);
    bare = dynamic_cast<BareGridDisplay*>(Window().GetCurrentDisplay());
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->GetTableView()->GetSelection()->GetSelectionKind(), cp_table_selection::kTopEntries);
    // Asked of the view made on coming back, so it shows that restoring the column raised no beep.
    EXPECT_EQ(bare->GetTableView()->CountBeeps(), 0);
}

// ---- List ----

TEST_F(GroupeTemplatesTest, AListAloneKeepsItsRowsButNoSplit) {
    OpenGroup({{"Courant"}});
    Window().ShowDisplay(kColorsAlone, false);
    auto* alone = dynamic_cast<ColorsAloneDisplay*>(Window().GetCurrentDisplay());
    ASSERT_NE(alone, nullptr);
    alone->GetListPane()->SelectLine(6, true);
    Window().ShowDisplay(1001, false);
    EXPECT_FALSE(Window().GetUserPreferences()->GetModuleDisplayPrefsSet()->Exists(ColorsAloneDisplay::kPrefsNumber));
    Window().ShowDisplay(kColorsAlone, false);
    alone = dynamic_cast<ColorsAloneDisplay*>(Window().GetCurrentDisplay());
    ASSERT_NE(alone, nullptr);
    EXPECT_TRUE(alone->GetListPane()->IsLineSelected(6));
    EXPECT_EQ(alone->GetSplitView(), nullptr);
}

// Takes the list through one row, two rows, record 0 and a record without a filter. Each selection
// is followed by CommandStatusChanged before the pane is looked at.
TEST_F(GroupeTemplatesTest, TheListsLowerPaneShowsTheOperationsOfOneRow) {
    // Two operations in the first account and one in the second, which makes the three that the
    // detail must show only if both accounts are read.
    OpenGroup({{"Courant", 1, false, 2}, {"Livret", 2, false, 1}});
    ColorsDisplay& display = ShowColors();
    CPListView& list = *display.GetListPane();
    EXPECT_EQ(LowerText(display), ColorsDisplay::kHelpText);
    // Lines count from 0 as the colours do: line 1 is the colour of id 1.
    list.SelectOneLine(1);
    list.CommandStatusChanged();
    EXPECT_EQ(display.GetShownRecordId(), 1);
    ASSERT_NE(LowerDetail(display), nullptr);
    EXPECT_EQ(LowerDetail(display)->CountItems(), 3u) << "both accounts' operations, opened for it";
    // The same pointer after a refresh shows that the pane was left alone and not merely rebuilt
    // with equal content.
    QLRMainWindowDisplay* first = display.GetSubDisplay();
    display.Refresh();
    EXPECT_EQ(display.GetSubDisplay(), first) << "the record already shown is not made again";

    // Adds a second row to the first. Several rows have no single record to show, so the id falls
    // to 0 and the help returns.
    list.SelectLine(4, true);
    list.CommandStatusChanged();
    EXPECT_EQ(display.GetShownRecordId(), 0);
    EXPECT_EQ(LowerText(display), ColorsDisplay::kHelpText);
    list.SelectOneLine(1);
    list.CommandStatusChanged();
    EXPECT_NE(LowerDetail(display), nullptr);
    // Record 0 brings the help back; the record chosen again shows its operations again.
    list.SelectOneLine(0);
    list.CommandStatusChanged();
    EXPECT_EQ(display.GetShownRecordId(), 0);
    EXPECT_EQ(LowerText(display), ColorsDisplay::kHelpText);
    list.SelectOneLine(1);
    list.CommandStatusChanged();
    EXPECT_EQ(display.GetShownRecordId(), 1);
    EXPECT_NE(LowerDetail(display), nullptr);
    // A record the display class has no filter for leaves the pane empty.
    list.SelectOneLine(ColorsDisplay::kNoFilter);
    list.CommandStatusChanged();
    // Unlike record 0, this one counts as shown although the pane is empty. No help text appears
    // here, so the null below is the expected state.
    EXPECT_EQ(display.GetShownRecordId(), ColorsDisplay::kNoFilter);
    EXPECT_EQ(display.GetSubDisplay(), nullptr);
}

// Checks the kept state in the window first, then what a new showing makes of it, so a failure
// tells whether storing or restoring went wrong.
TEST_F(GroupeTemplatesTest, TheListKeepsItsRowsAndItsSplit) {
    OpenGroup({{"Courant"}});
    ColorsDisplay& display = ShowColors();
    display.GetListPane()->SelectLine(3, true);
    display.GetListPane()->SelectLine(5, true);
    display.GetSplitView()->SetDividerPosition(1, 250);
    Window().ShowDisplay(1001, false);
    // The state is looked up by item, display id and group together, so the same display in
    // another group would have its own.
    QLRDisplayState* state = Window().FindDisplayState(qlr_item::kGroupe, kColors, Window().GetUserPreferences());
    ASSERT_NE(state, nullptr);
    ASSERT_EQ(state->selectedLines.GetCount(), 2u);
    std::int64_t row = 0;
    state->selectedLines.GetItem(2, row);
    EXPECT_EQ(row, 4) << "rows from 0";
    QLRModuleDisplayPrefs prefs;
    ASSERT_TRUE(analysis_pane::ReadDisplayPrefs(Window().GetUserPreferences()->GetModuleDisplayPrefsSet(),
                                                ColorsDisplay::kPrefsNumber, prefs));
    EXPECT_EQ(prefs.position, 250);

    ColorsDisplay& back = ShowColors();
    CPLineArray lines;
    back.GetListPane()->GetSelectedLines(lines);
    // The count is checked before an item is read; two rows must come back, not just the last one
    // chosen.
    ASSERT_EQ(lines.GetCount(), 2u);
    long line = 0;
    lines.GetItem(1, line);
    EXPECT_EQ(line, 3);
    EXPECT_EQ(back.GetSplitView()->GetDividerPosition(1), 250);
}

// The group is closed with no change of display beforehand, so the window itself has to take the
// display down before it lets go of the group.
TEST_F(GroupeTemplatesTest, ClosingTheGroupWhileATemplateShowsLeavesNothingBehind) {
    OpenGroupWithComptesOpen({{"Courant"}});
    ShowGrid();
    app->CloseGroup();
    EXPECT_EQ(Window().GetCurrentDisplay(), nullptr);
    EXPECT_EQ(Window().GetUserPreferences(), nullptr);
}

// ---- Pictures ----

TEST_F(GroupeTemplatesTest, Pictures) {
    OpenGroup({{"Compte courant", 1, false, 4}, {"Livret A", 2, false, 2}});
    Window().ShowDisplay(1201, false);
    Grab("group-tree");
    // Positions count from 1. Opening both accounts comes after the tree's picture and before the
    // table's, whose lower pane needs their operations.
    for (std::int32_t position = 1; position <= 2; ++position)
        ASSERT_NE(Window().GetUserPreferences()->TakeCompte(position), nullptr);
    GridDisplay& display = ShowGrid();
    Selection(display).SelectCell(2, 2, 0);
    ASSERT_NE(LowerDetail(display), nullptr);
    Grab("group-strip-table-detail");
    ColorsDisplay& colors = ShowColors();
    colors.GetListPane()->SelectOneLine(1);
    colors.GetListPane()->CommandStatusChanged();
    // Makes sure the list's picture has operations below it and not the help text.
    ASSERT_NE(LowerDetail(colors), nullptr);
    Grab("group-list-operations");
}

}  // namespace
