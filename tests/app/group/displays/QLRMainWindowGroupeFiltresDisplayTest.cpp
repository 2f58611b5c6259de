// The group's filter totals in the main window, on a copy of the sample joinery with filter sheets
// added: the sheet a display id or the module's settings choose, the sheet pop-up, the lower pane
// after the selection with its menu, the module's message below, and the filter buttons.

#include "tests/app/group/displays/GroupSettingsTesting.h"
#include "tests/app/group/displays/GroupYearTesting.h"

#include "app/group/displays/QLRMainWindowGroupeFiltresDisplay.h"
#include "framework/lists/CPTableSelection.h"
#include "framework/views/CPPopUpButton.h"
#include "model/sets/QLRSelectionMaskSet.h"

namespace {

using namespace testing_group_settings;
using Filtres = QLRMainWindowGroupeFiltresDisplay;

// Fixture for the filter totals: OpenWithSheets fills a copy of the joinery and sheetIds, and the
// tests then show a display by its id and read back its sheet, pop-up, lower pane and commands. A
// test that wants the group without sheets calls OpenJoinery instead, which leaves sheetIds empty.
class GroupeFiltresDisplayTest : public GroupSettingsFixture {
protected:
    // Three sheets, "Bois" holding two filters on the wood purchases and the rent.
    QLRUserPreferences& OpenWithSheets() {
        QLRUserPreferences& group = OpenJoinery();
        CPResourceSet& sheets = *group.GetFiltersSetsSet();
        for (const char* name : {"Bois", "Locaux", "Divers"}) {
            // The id is asked for inside the loop, after the previous sheet was added, so that it
            // takes the ids already in use into account.
            const std::int16_t id = sheets.GetUniqueID();
            sheets.Add(id, Mac(name).GetPtr(), nullptr, 0, nullptr);
            sheetIds.push_back(id);
        }
        // Each filter is built around a list holding one category id, found by the category's
        // name, so the names here must match categories of the sample. The same text then names
        // the filter.
        for (const char* categorie : {"Achats de bois", "Loyer et charges"}) {
            auto& filters = dynamic_cast<QLRSortedMaskSet&>(*group.GetFiltersSet());
            QLRSelectionMask mask;
            qlr_mask_set::Owner owner(mask);
            CPArray_T<std::int16_t> list(5);
            list.AddItem(group.GetCategoriesSet()->GetIDByName(Mac(categorie).GetPtr()));
            list.ToHandle(mask.categories, CPArray::kTwoByteCount);
            const std::int16_t id = filters.GetUniqueID();
            filters.Add(id, Mac(categorie).GetPtr(), mask, nullptr);
            // The filter has to be in the set before it can be moved under a sheet. Both go under
            // the first one, so "Locaux" and "Divers" stay empty.
            sheets.MoveSubItem(id, sheetIds[0]);
        }
        testing_group_year::CountEveryAccount(group, QLRUserFiltres::kModuleNumber);
        // The two lambdas give the helper the group's own reading and writing of these settings,
        // as they go through a pair of methods made for this type.
        testing_group_year::StoreYear<QLRCompteFiltresPrefs>(
            group, [&](QLRCompteFiltresPrefs& prefs) { group.GetFiltresPrefs(prefs); },
            [&](const QLRCompteFiltresPrefs& prefs) { group.SetFiltresPrefs(prefs); });
        return group;
    }
    static Strings PopUpItems(CPPopUpButton& popUp) {
        Strings items;
        // Pop-up items count from 1 and the strings from 0: items[4] in a test is the pop-up's
        // item 5.
        for (std::int16_t i = 1; i <= popUp.CountItems(); ++i) {
            Str255 text{};
            popUp.GetItemText(i, text);
            items.push_back(Utf8(text));
        }
        return items;
    }
    // Both flags start as false, so a command whose status the window doesn't set counts as
    // disabled. The mark is required by the call but not used.
    bool Enabled(std::int32_t command) {
        bool enabled = false;
        bool marked = false;
        Window().FindCommandStatus(command, enabled, marked);
        return enabled;
    }

    // In order of creation: [0] "Bois", [1] "Locaux", [2] "Divers". Display ids from 1302 on
    // follow the same order, so 1303 stands for sheetIds[1].
    std::vector<std::int16_t> sheetIds;
};

TEST_F(GroupeFiltresDisplayTest, ASheetlessGroupOffersTheBaseSheetAndTheMenusFollowTheDisplay) {
    OpenJoinery();
    Filtres& display = Show<Filtres>(1301);
    EXPECT_EQ(display.GetCurrentSheet(), 0);
    const Strings items = PopUpItems(*display.GetSheetPopup());
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[0], "Nouvelle feuille de filtres...");
    EXPECT_EQ(items[4], "Feuille de base");
    // Two thirds of the height for the table without a stored split.
    PaneRect whole;
    display.GetContainer()->GetContentBounds(whole);
    // Multiplied before dividing, since whole numbers round down: a height of 500 gives 333, where
    // 2 * (500 / 3) would give 332.
    EXPECT_EQ(display.GetSplitView()->GetDividerPosition(1), 2 * (whole.bottom - whole.top) / 3);
    EXPECT_EQ(display.GetTableView()->GetModuleId(), 1013);
    EXPECT_TRUE(InBar("Filtres globaux"));
    EXPECT_TRUE(Has(MenuItems(2), "Dupliquer vers…"));
    EXPECT_EQ(LowerText(display), QLRMainWindowGroupeTableWithSubViewDisplay::kHelpText);
    Leave();
    EXPECT_FALSE(InBar("Filtres globaux"));
    EXPECT_FALSE(Has(MenuItems(2), "Dupliquer vers…"));
}

TEST_F(GroupeFiltresDisplayTest, TheSheetComesFromTheDisplayIdOrTheModulesSettings) {
    QLRUserPreferences& group = OpenWithSheets();
    // 1301 names no sheet itself and falls back on the module's settings, which hold none yet.
    // 1302 is the first sheet, so with three sheets 1304 is the last and 1305 finds nothing.
    EXPECT_EQ(GroupFilterSheetForDisplay(group, 1301), 0);
    EXPECT_EQ(GroupFilterSheetForDisplay(group, 1303), sheetIds[1]);
    EXPECT_EQ(GroupFilterSheetForDisplay(group, 1305), 0) << "past the sheets";

    EXPECT_EQ(Show<Filtres>(1302).GetCurrentSheet(), sheetIds[0]);
    Leave();
    QLRCompteFiltresPrefs prefs;
    // Read first and written back whole, so that only the sheet changes. The display is shown
    // after this, with 1301, the id that leaves the choice to these settings.
    group.GetFiltresPrefs(prefs);
    prefs.setID = sheetIds[2];
    group.SetFiltresPrefs(prefs);
    Filtres& display = Show<Filtres>(1301);
    EXPECT_EQ(display.GetCurrentSheet(), sheetIds[2]) << "the module's stored sheet";
    // The five items of a group without sheets, then the three sheets.
    EXPECT_EQ(PopUpItems(*display.GetSheetPopup()).size(), 8u);
    // A sheet that no longer exists gives the base sheet.
    display.SelectSheet(static_cast<std::int16_t>(sheetIds[2] + 50));
    EXPECT_EQ(display.GetCurrentSheet(), 0);
    // Choosing "Bois" in the pop-up.
    display.GetSheetPopup()->SetValue(6);
    // Five items come before the sheets, so value 6 is the first one, "Bois". The test sends the
    // command itself once the value is set.
    EXPECT_TRUE(Window().ObeyCommand(3600));
    EXPECT_EQ(display.GetCurrentSheet(), sheetIds[0]);
}

TEST_F(GroupeFiltresDisplayTest, TheLowerPaneFollowsTheSelectionWithItsMenu) {
    OpenWithSheets();
    Filtres& display = Show<Filtres>(1302);
    CPTableSelection& selection = *display.GetTableView()->GetSelection();
    struct Case {
        const char* what;
        std::function<void()> select;
        std::int16_t mode;
        const char* menu;
    };
    // The cases run in this order without clearing the selection between them, so each also tests
    // the change from the kind before. The cell comes last because the checks after the loop need
    // its detail in the lower pane.
    const Case cases[] = {
        {"a month", [&] { selection.SelectTopEntry(2, 0); }, 2, "Graphique"},
        {"a filter", [&] { selection.SelectLeftEntry(1, 0); }, 3, "Graphique"},
        {"a cell", [&] { selection.SelectCell(2, 1, 0); }, 1, "Détail"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.select();
        EXPECT_EQ(display.GetSubDisplayMode(), c.mode);
        EXPECT_TRUE(InBar(c.menu));
    }
    ASSERT_NE(LowerDetail(display), nullptr);
    Grab("mainwindow-group-filtres-detail");
    selection.SelectLeftEntry(2, 0);
    Grab("mainwindow-group-filtres-chart");

    // Collapsed, a cell gives the help and no menu.
    display.GetSplitView()->CollapseSubView(2, false);
    // A filter line was selected just before, so choosing the cell is a real change of selection
    // and the collapsed pane has to react to it.
    selection.SelectCell(2, 1, 0);
    EXPECT_EQ(LowerText(display), QLRMainWindowGroupeTableWithSubViewDisplay::kHelpText);
    EXPECT_FALSE(InBar("Détail"));
    EXPECT_FALSE(InBar("Graphique"));
}

TEST_F(GroupeFiltresDisplayTest, TheSumOfFiltersShowsTheModulesMessageBelow) {
    OpenWithSheets();
    Filtres& display = Show<Filtres>(1302);
    CPTableView& view = *display.GetTableView();
    // The sum is the last line of the table, so the number of entries in the left header is also
    // its row, given as the second argument after the column.
    const std::int16_t rows = view.GetStripHeader(CPTableView::kLeft)->CountEntries();
    view.GetSelection()->SelectCell(2, rows, 0);
    EXPECT_EQ(LowerText(display), "Impossible d'obtenir le détail de sommes de filtres, désolé !");
    // The next cell without a message gives the help or its operations, never the old message.
    view.GetSelection()->Clear();
    // Called directly so that the pane is worked out again for the empty selection before its text
    // is read.
    display.SetSubViewMode();
    EXPECT_EQ(LowerText(display), QLRMainWindowGroupeTableWithSubViewDisplay::kHelpText);
}

TEST_F(GroupeFiltresDisplayTest, TheFilterButtonsNeedAWholeFilterLine) {
    OpenWithSheets();
    Filtres& display = Show<Filtres>(1302);
    CPTableSelection& selection = *display.GetTableView()->GetSelection();
    const std::int32_t commands[] = {3612, 3602, 3613, 3614};
    for (const std::int32_t command : commands)
        EXPECT_FALSE(Enabled(command)) << command << " with nothing selected";
    selection.SelectCell(2, 1, 0);
    for (const std::int32_t command : commands)
        EXPECT_FALSE(Enabled(command)) << command << " with a cell";
    // The same row as the cell above, now selected as a whole line: only the kind of selection
    // differs between the refused and the accepted commands.
    selection.SelectLeftEntry(1, 0);
    EXPECT_TRUE(Enabled(3612));
    EXPECT_TRUE(Enabled(3602));
    EXPECT_TRUE(Enabled(3614)) << "the first of two filters goes down";
    EXPECT_TRUE(Enabled(3601));
}

}  // namespace
