// The group's allocation tables in the main window, on a copy of the sample joinery: by month under
// both its ids, the toolbar's controls following the module, the split the four share, the menus
// with the module's texts, the list commands leading to the list displays, and the pictures.

#include "tests/app/group/displays/GroupSettingsTesting.h"

#include "tests/app/account/analyses/AnalysisTesting.h"

#include "app/displays/QLRSplitPrefs.h"
#include "app/group/displays/QLRMainWindowGroupeAffectationsDisplays.h"
#include "app/shell/mainwindow/QLRMainWindowViews.h"
#include "app/shell/mainwindow/QLRToolbarControls.h"
#include "app/account/detail/QLRDetail.h"
#include "framework/lists/CPTableSelection.h"
#include "model/records/GroupListRecords.h"
#include "model/records/OperationRecords.h"
#include "framework/views/CPViewToolbarView.h"

namespace {

using namespace testing_group_settings;

using ParMois = QLRMainWindowGroupeAffectationsParMoisDisplay;

class GroupeAffectationsDisplaysTest : public GroupSettingsFixture {
protected:
    QLRMainWindowGroupeTableWithSubViewDisplay& ShowTable(std::int16_t id) {
        Window().ShowDisplay(id, false);
        auto* display = dynamic_cast<QLRMainWindowGroupeTableWithSubViewDisplay*>(Window().GetCurrentDisplay());
        EXPECT_NE(display, nullptr) << id;
        return *display;
    }
    std::int16_t CurrentTab() { return Window().GetSegmentTopView()->GetSelectedId(); }
    // The frame of a toolbar item, in the toolbar.
    static PaneRect FrameIn(CPPane& pane) {
        PaneRect frame;
        pane.GetFrame(frame);
        return frame;
    }
};

TEST_F(GroupeAffectationsDisplaysTest, BothIdsShowTheTableByMonthUnderItsTabWithAWholeToolbar) {
    OpenJoinery();
    for (const std::int16_t id : {3070, 3072}) {
        SCOPED_TRACE(id);
        Show<ParMois>(id);
        EXPECT_EQ(Window().GetSegmentTopView()->GetFamilyId(), 3070);
        EXPECT_EQ(CurrentTab(), 3072) << "\"Affectations par mois\"";
        Leave();
    }
    ParMois& display = Show<ParMois>(3072);
    // Two thirds of the height without a stored split.
    PaneRect whole;
    display.GetContainer()->GetContentBounds(whole);
    EXPECT_EQ(display.GetSplitView()->GetDividerPosition(1), 2 * (whole.bottom - whole.top) / 3);
    Grab("mainwindow-group-affectations-mois");
    // Every item inside the bar, none over another.
    CPViewToolbarView& toolbar = *display.GetToolbar();
    const std::int32_t width = toolbar.GetWidth();
    CPPane* items[] = {display.GetLinesControl(), display.GetPeriodControl(), display.GetPeriodLabel(),
                       display.GetDevisesPopUp()};
    std::int32_t right = 0;
    for (CPPane* item : items) {
        ASSERT_NE(item, nullptr);
        const PaneRect frame = FrameIn(*item);
        EXPECT_GE(frame.left, right);
        EXPECT_LE(frame.right, width);
        right = frame.right;
    }
    EXPECT_EQ(display.GetLinesControl()->GetSelectedSegment(), static_cast<std::int16_t>(display.GetDisplayMode()));

    // A period of seven months selects "...", twelve "12".
    testing_analyses::AnswerMonthCount(prompts, "7");
    EXPECT_TRUE(Window().ObeyCommand(9106));
    EXPECT_EQ(display.GetPeriod().CountMonths(), 7);
    EXPECT_EQ(display.GetPeriodControl()->GetRememberedSegment(), 7) << "\"...\"";
    EXPECT_TRUE(Window().ObeyCommand(9113));
    EXPECT_EQ(display.GetPeriodControl()->GetRememberedSegment(), 5) << "\"12\"";
}

TEST_F(GroupeAffectationsDisplaysTest, TheFourDisplaysShareTheirSplitAndTheirTableSettings) {
    QLRUserPreferences& group = OpenJoinery();
    QLRMainWindowGroupeTableWithSubViewDisplay& byMonth = ShowTable(3072);
    byMonth.GetSplitView()->SetDividerPosition(1, 222);
    Leave();
    QLRModuleDisplayPrefs stored;
    ASSERT_TRUE(analysis_pane::ReadDisplayPrefs(group.GetModuleDisplayPrefsSet(), 1034, stored));
    EXPECT_EQ(stored.position, 222);
    for (const std::int16_t id : {3073, 3074, 3075}) {
        QLRMainWindowGroupeTableWithSubViewDisplay& other = ShowTable(id);
        EXPECT_EQ(other.GetSplitView()->GetDividerPosition(1), 222) << id;
        EXPECT_EQ(other.GetTableView()->GetModuleId(), 1008) << "the table settings' number";
        Leave();
    }
}

TEST_F(GroupeAffectationsDisplaysTest, TheMenusFollowTheDisplayAndCarryTheModulesTexts) {
    OpenJoinery();
    Show<ParMois>(3072);
    Strings titles = Bar();
    ASSERT_GE(titles.size(), 4u);
    EXPECT_EQ(titles[2], "Groupe");
    EXPECT_EQ(titles[3], "Suivi");
    EXPECT_TRUE(Has(MenuItems(6500), "Affectations…"));
    EXPECT_TRUE(Has(MenuItems(2), "Regrouper…"));

    Show<QLRMainWindowGroupeAffectationsParCategoriesDisplay>(3073);
    const Strings suivi = MenuItems(6600);
    ASSERT_FALSE(suivi.empty());
    EXPECT_FALSE(Has(suivi, "Resources 1…"));
    EXPECT_FALSE(Has(suivi, "Resources 2…"));
    Leave();
    EXPECT_FALSE(InBar("Suivi"));
    EXPECT_FALSE(Has(MenuItems(2), "Regrouper…")) << "the plain \"Édition\" again";
}

TEST_F(GroupeAffectationsDisplaysTest, TheListCommandsShowTheListsOnTheNextTick) {
    OpenJoinery();
    struct Case {
        std::int16_t display;
        std::int32_t command;
        std::int16_t shown;
    };
    // 4610 and 4612 are the cross tables' rows and columns, 4110 the allocations by month.
    const Case cases[] = {{3072, 4110, 3071}, {3073, 4610, 3071}, {3073, 4612, 1903}, {3075, 4612, 3051}};
    for (const Case& c : cases) {
        ExpectShownNext(c.display, c.command, c.shown);
        if (c.shown == 3071) {
            EXPECT_EQ(CurrentTab(), 3071) << "the \"Affectations\" tab";
        }
    }
}

TEST_F(GroupeAffectationsDisplaysTest, ACellShowsItsOperationsBelow) {
    QLRUserPreferences& group = OpenJoinery();
    // Three purchases of wood for the Morel site, on the day of the account's first operation.
    QLRCompte& compte = *group.TakeCompte(1);
    CPResourceSet& affectations = *compte.GetAffectationsSet();
    const std::int16_t morel = affectations.GetUniqueID();
    Affectation record{};
    affectations.Add(morel, Mac("Chantier Morel").GetPtr(), &record, sizeof record);
    Operation first;
    std::uint32_t position = 0;
    ASSERT_TRUE(compte.FirstOperation(first, position));
    const auto bois = static_cast<std::uint16_t>(compte.GetCategoriesSet()->GetIDByName(Mac("Achats de bois").GetPtr()));
    ASSERT_NE(bois, 0);
    for (const double montant : {-420.0, -185.5, -96.0}) {
        const std::uint32_t added = AddOperation(compte, "Bois pour le chantier Morel", montant);
        Operation operation;
        compte.GetOperation(added, operation);
        operation.date = first.date;
        operation.categorie = bois;
        operation.affectation = static_cast<std::uint16_t>(morel);
        compte.ChangeOperation(added, operation);
    }

    QLRMainWindowGroupeTableWithSubViewDisplay& display = ShowTable(3073);
    EXPECT_EQ(LowerText(display), QLRMainWindowGroupeTableWithSubViewDisplay::kHelpText);
    // The wood purchases (the second column) of the Morel site (the first row).
    display.GetTableView()->GetSelection()->SelectCell(2, 1, 0);
    display.SetSubViewMode();
    ASSERT_NE(LowerDetail(display), nullptr);
    EXPECT_EQ(LowerDetail(display)->GetUserDetail()->CountItems(), 3u);
    EXPECT_TRUE(InBar("Détail"));
    // "Ajuster les colonnes et les lignes", so that the categories' names show whole.
    EXPECT_TRUE(display.GetTableView()->ProcessCommand(909));
    Grab("mainwindow-group-affectations-categories");
}

}  // namespace
