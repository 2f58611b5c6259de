// The group's business cases in the main window, on a copy of the sample joinery whose first
// receipts and expenses carry two business cases: the table by month under both its ids, the split
// the four tables share, the list with the operations of the one case selected, its menus and its
// kept split, the list commands that lead to it, and the pictures.

#include "tests/app/group/displays/CrossYearTesting.h"
#include "tests/app/group/displays/GroupSettingsTesting.h"

#include "app/account/detail/QLRDetail.h"
#include "app/displays/QLRSplitPrefs.h"
#include "app/group/displays/QLRMainWindowGroupeAffairesDisplays.h"
#include "app/group/displays/QLRMainWindowGroupeListEditors.h"
#include "app/shell/mainwindow/QLRMainWindowViews.h"
#include "framework/lists/CPDataViewer.h"
#include "framework/lists/CPListView.h"
#include "framework/lists/CPTableSelection.h"

#include <string>

namespace {

using namespace testing_group_settings;
using Table = QLRMainWindowGroupeTableWithSubViewDisplay;
using Liste = QLRMainWindowGroupeAffairesDisplay;

// The text the lower pane must show unless exactly one line is selected: when the list is first
// shown, and again with two lines chosen.
constexpr const char* kAffairesHelp = "Cliquez sur une ligne pour voir les opérations associées.";

// Each case opens the tagged joinery with OpenYear, shows a display by its id, drives it through
// its controls or the window's commands, then reads the result from the window or the group's
// stored settings. Leave comes between a change to a split and the check that it was kept, so the
// value is read back rather than seen in the display that set it.
class GroupeAffairesDisplaysTest : public GroupSettingsFixture {
protected:
    // The accounts must be counted by the business cases' module as well as tagged, since the
    // tables and the list work on the accounts ticked for it.
    QLRUserPreferences& OpenYear() {
        QLRUserPreferences& group = OpenJoinery();
        testing_cross_year::TagYear(group);
        testing_group_year::CountEveryAccount(group, QLRUserAffaires::kModuleNumber);
        return group;
    }
    std::int16_t CurrentTab() { return Window().GetSegmentTopView()->GetSelectedId(); }
    // The list's lines selected (from 0), as a click would leave them.
    static void Select(QLRMainWindowGroupeListEditor& display, std::initializer_list<std::int32_t> lines) {
        CPListView& list = *display.GetListView();
        // Cleared first, so the selection ends as exactly the given lines, whatever an earlier
        // call left.
        list.SelectAllLines(false);
        for (const std::int32_t line : lines)
            list.SelectLine(line, true);
        // Sent once, after the last line, so the display is told of the finished selection.
        list.CommandStatusChanged();
    }
    // The line (from 0) of the business case of that name.
    static std::int32_t LineOf(Liste& display, const char* name) {
        CPResourceSet& set = *display.GetSet();
        const std::int16_t id = set.GetIDByName(Mac(name).GetPtr());
        CPListView& list = *static_cast<QLRMainWindowGroupeListEditor&>(display).GetListView();
        for (std::int32_t line = 0; line < list.GetLineCount(); ++line) {
            const auto position = static_cast<std::int32_t>(display.GetRecordIDAt(static_cast<std::uint32_t>(line) + 1));
            if (set.GetIDAt(position, true) == id)
                return line;
        }
        ADD_FAILURE() << name;
        return 0;
    }
};

TEST_F(GroupeAffairesDisplaysTest, BothIdsShowTheTableByMonthAndTheFourTablesShareTheirSplit) {
    QLRUserPreferences& group = OpenYear();
    for (const std::int16_t id : {3060, 3062}) {
        SCOPED_TRACE(id);
        Table& display = Show<QLRMainWindowGroupeAffairesParMoisDisplay>(id);
        // 3060 is the family's own id: asking for it must select tab 3062, just as asking for 3062
        // does.
        EXPECT_EQ(Window().GetSegmentTopView()->GetFamilyId(), 3060);
        EXPECT_EQ(CurrentTab(), 3062) << "\"Affaires par mois\"";
        EXPECT_EQ(display.GetTableModule().GetModuleID(), 1023);
        EXPECT_TRUE(Has(MenuItems(5800), "Montants algébriques"));
        EXPECT_TRUE(Has(MenuItems(2), "Regrouper…"));
        Leave();
    }
    // The split is set in the table by month alone. After Leave it must be stored under 1023, the
    // table module's id, where the three other tables find it.
    Show<Table>(3062).GetSplitView()->SetDividerPosition(1, 222);
    Leave();
    QLRModuleDisplayPrefs stored;
    ASSERT_TRUE(analysis_pane::ReadDisplayPrefs(group.GetModuleDisplayPrefsSet(), 1023, stored));
    EXPECT_EQ(stored.position, 222);
    for (const std::int16_t id : {3063, 3064, 3065}) {
        Table& other = Show<Table>(id);
        EXPECT_EQ(other.GetSplitView()->GetDividerPosition(1), 222) << id;
        EXPECT_TRUE(Has(MenuItems(6600), "Détail de la cellule")) << id;
        Leave();
    }
}

TEST_F(GroupeAffairesDisplaysTest, TheListShowsTheOperationsOfExactlyOneSelectedCase) {
    OpenYear();
    Liste& display = Show<Liste>(3061);
    EXPECT_EQ(CurrentTab(), 3061) << "\"Affaires\"";
    const auto& editor = static_cast<QLRMainWindowGroupeListEditor&>(display);
    PaneRect whole;
    display.GetContainer()->GetContentBounds(whole);
    // With no split stored yet, the list takes a third of the height, in whole units: 200 of 600,
    // for example.
    EXPECT_EQ(display.GetSplitView()->GetDividerPosition(1), (whole.bottom - whole.top) / 3);
    EXPECT_EQ(LowerText(display), kAffairesHelp);

    const std::int32_t martin = LineOf(display, testing_cross_year::kAffaires[0]);
    const std::int32_t lefevre = LineOf(display, testing_cross_year::kAffaires[1]);
    Select(display, {martin});
    ASSERT_NE(LowerDetail(display), nullptr);
    EXPECT_EQ(LowerDetail(display)->GetUserDetail()->CountItems(), 2u * testing_cross_year::kTaggedEach)
        << "its receipts and expenses";
    EXPECT_TRUE(LowerDetail(display)->GetUserDetail()->GetFilter()->GetShowBalance()) << "\"Solde\"";
    // Counted after the first selection, so that only a rebuild caused by the repeated
    // notification would change it.
    const std::int32_t rebuilds = display.CountRebuilds();
    // A click on the same line again leaves it selected and refreshes the list.
    editor.GetListView()->CommandStatusChanged();
    EXPECT_EQ(display.CountRebuilds(), rebuilds) << "the same case again";
    Select(display, {martin, lefevre});
    EXPECT_EQ(LowerText(display), kAffairesHelp);
    // The shown record returns to 0 along with the help, so choosing the first case again counts
    // as a change and brings its operations back.
    EXPECT_EQ(display.GetShownRecord(), 0);
    Select(display, {martin});
    EXPECT_NE(LowerDetail(display), nullptr) << "the case chosen again after the help";
    Grab("mainwindow-group-affaires");
}

TEST_F(GroupeAffairesDisplaysTest, TheListsMenusAndItsCollapsedPaneStay) {
    OpenYear();
    Liste& display = Show<Liste>(3061);
    const Strings titles = Bar();
    ASSERT_GE(titles.size(), 4u);
    EXPECT_EQ(titles[2], "Groupe");
    EXPECT_EQ(titles[3], "Affaires");
    EXPECT_TRUE(Has(MenuItems(2), "Mettre à jour les comptes…")) << "\"Édition\" of 9201";
    // Set before collapsing, because 180 is the position the pane must take when it is expanded in
    // the display shown next.
    display.GetSplitView()->SetDividerPosition(1, 180);
    display.GetSplitView()->CollapseSubView(2, false);
    Leave();
    EXPECT_FALSE(InBar("Affaires"));
    EXPECT_FALSE(Has(MenuItems(2), "Mettre à jour les comptes…"));

    Liste& again = Show<Liste>(3061);
    EXPECT_TRUE(again.GetSplitView()->IsCollapsed(2));
    again.GetSplitView()->ExpandSubView(2, false);
    EXPECT_EQ(again.GetSplitView()->GetDividerPosition(1), 180) << "where it was before collapsing";
}

TEST_F(GroupeAffairesDisplaysTest, TheRowListsLeadToTheListUnderItsTab) {
    OpenYear();
    struct Case {
        std::int16_t display;
        std::int32_t command;
        std::int16_t shown;
        std::int16_t family;
    };
    // 4610 lists a cross table's rows and 4612 its columns, so the target depends on the table:
    // 3064 has the allocations in its columns and leads to 3071 under family 3070, while 3074 has
    // the business cases there and leads to 3061.
    const Case cases[] = {{3062, 4110, 3061, 3060}, {3063, 4610, 3061, 3060}, {3065, 4610, 3061, 3060},
                          {3064, 4612, 3071, 3070}, {3084, 4612, 3061, 3060}, {3074, 4612, 3061, 3060}};
    for (const Case& c : cases) {
        ExpectShownNext(c.display, c.command, c.shown);
        EXPECT_EQ(Window().GetSegmentTopView()->GetFamilyId(), c.family) << c.display;
        EXPECT_EQ(CurrentTab(), c.shown) << c.display;
    }
}

TEST_F(GroupeAffairesDisplaysTest, TheGoToCommandsShowTheTablesWithoutATab) {
    OpenYear();
    const std::pair<std::int32_t, std::int16_t> cases[] = {
        {2105, 3062}, {2124, 3061}, {2125, 3063}, {2126, 3064}, {2127, 3065}, {2136, 3083},
        {2137, 3084}, {2138, 3085}, {2142, 3093}, {2143, 3094}, {2144, 3095}, {2148, 3103}, {2149, 3104}};
    // The start, 3082, is not among the targets, and no target repeats, so every command has to
    // change the display to pass.
    Show<QLRMainWindowGroupeDisplay>(3082);
    for (const auto& [command, shown] : cases) {
        EXPECT_TRUE(Window().ObeyCommand(command)) << command;
        EXPECT_EQ(Window().GetCurrentDisplayId(), shown) << command;
    }
}

TEST_F(GroupeAffairesDisplaysTest, ByCategoriesPicture) {
    OpenYear();
    Table& display = Show<Table>(3063);
    // Column first, then row. Selecting the cell is enough here to put the lower pane in mode 1.
    display.GetTableView()->GetSelection()->SelectCell(1, 1, 0);
    EXPECT_EQ(display.GetSubDisplayMode(), 1);
    // Fits the columns and lines to their contents before the picture is taken.
    EXPECT_TRUE(display.GetTableView()->ProcessCommand(909));
    Grab("mainwindow-group-affaires-categories");
}

}  // namespace
