// The group's third parties in the main window, on a copy of the sample joinery with its clients
// and suppliers: each list with its toolbar, menus and lower pane, the row commands disabled
// without a row, the statement asked for the first selected client, and the month displays with
// their menus, their period control and "Tiers…".

#include "tests/app/group/displays/GroupSettingsTesting.h"
#include "tests/app/group/displays/GroupYearTesting.h"

#include "tests/app/account/analyses/AnalysisTesting.h"

#include "app/account/detail/QLRCompteDetail.h"
#include "app/business/thirdparties/QLRUserTiers.h"
#include "app/group/displays/QLRMainWindowGroupeTiersDisplays.h"
#include "app/shell/mainwindow/QLRMainWindowViews.h"
#include "framework/views/CPButton.h"

namespace {

using namespace testing_group_settings;
using TiersList = QLRMainWindowGroupeListEditor;
using ParMois = QLRMainWindowGroupeTableWithSubViewDisplay;

// Drives the group's main window as a user would and reads back what it shows: toolbar panes, menu
// bar, menu items and the lower pane. A test opens the joinery, brings up a display by its id with
// Show and works on the reference that Show returns, until Leave or a switch to another display
// ends it. Commands are checked from two sides, since Status asks the window for a command's state
// while ToolbarControl finds the control standing for it. A request for another display is only
// noted by the command, so the tests either take it out of the window or run it themselves.
class GroupeTiersDisplaysTest : public GroupSettingsFixture {
protected:
    std::string Status(std::int32_t command) { return testing_group_displays::CommandStatus(Window(), command); }
    // The toolbar's control of that command; none when it has none.
    static CPControl* ToolbarControl(TiersList& display, std::int32_t command) {
        CPViewToolbarView& toolbar = *display.GetToolbar();
        // Panes are numbered from 1, so the last one is CountPanes() itself. A pane that is no
        // control gives a null cast and is passed over.
        for (std::uint32_t i = 1; i <= toolbar.CountPanes(); ++i) {
            CPPane* pane = nullptr;
            toolbar.GetPaneAt(i, pane);
            if (auto* control = dynamic_cast<CPControl*>(pane); control != nullptr && control->GetCommand() == command)
                return control;
        }
        return nullptr;
    }
    // The names of the list's records, in its order.
    static Strings Names(TiersList& display) {
        Strings names;
        // List lines count from 0, unlike toolbar panes. The set is asked by record, not by line,
        // so RecordOn translates each line first and the names come out in the order shown.
        for (std::int32_t line = 0; line < display.GetListView()->GetLineCount(); ++line) {
            Str255 name{};
            display.GetSet()->GetName(RecordOn(display, line), name);
            names.push_back(Utf8(name));
        }
        return names;
    }
};

TEST_F(GroupeTiersDisplaysTest, EachListHasItsThirdPartiesToolbarAndMenus) {
    OpenJoinery();
    // Ids in one case must show the same list. A family of 0 means that no family is checked, and
    // mail says whether "Édition" must have the lines for writing to or calling a third party.
    struct Case {
        std::vector<std::int16_t> ids;
        std::int16_t family;
        std::size_t count;
        Strings buttons;
        const char* setMenu;
        bool mail;
    };
    // The counts belong to the sample's own records. The three kinds make 6 + 9 + 3 = 18 against
    // 19 in the whole list, so no count can be worked out from the others.
    const Case cases[] = {
        {{3051}, 0, 19, {"1:950", "2:952", "3:951", "4:955", "5:603", "6:600"}, "Tiers", true},
        {{3030, 3031}, 3030, 6, {"1:950", "2:952", "3:951", "4:955", "5:603", "6:2163", "7:600"}, "Clients", true},
        {{3040, 3041}, 3040, 9, {"1:950", "2:952", "3:951", "4:955", "5:603", "6:2163", "7:600"}, "Fournisseurs",
         true},
        {{3057, 3058}, 3057, 3, {"1:950", "2:952", "3:951", "4:955", "5:600"}, "Autres tiers", false},
    };
    for (const Case& c : cases) {
        Strings first;
        for (const std::int16_t id : c.ids) {
            SCOPED_TRACE(id);
            auto& display = Show<TiersList>(id);
            if (c.family != 0) {
                EXPECT_EQ(Window().GetSegmentTopView()->GetFamilyId(), c.family);
            }
            const Strings names = Names(display);
            EXPECT_EQ(names.size(), c.count);
            // Only the first id fills this, so its own comparison is trivial and the second id is
            // the one really tested. An empty list would leave it unset, but the count above fails
            // then.
            if (first.empty())
                first = names;
            EXPECT_EQ(names, first) << "the same list under both ids";
            EXPECT_EQ(Buttons(display), c.buttons);
            CPPaneContainer* upper = display.GetToolbar()->GetParent();
            EXPECT_EQ(PaneId(upper, display.GetToolbar()), 21u);
            EXPECT_EQ(PaneId(upper, display.GetListView()), 22u);
            // The cast is null for the lists without this command, here the first and the last
            // case, which skip the block. That the button is there at all is settled by the
            // comparison of Buttons above.
            if (auto* statement = dynamic_cast<CPButton*>(ToolbarControl(display, 2163))) {
                Str255 title{};
                statement->GetTitle(title);
                EXPECT_EQ(Utf8(title), "Extrait de compte");
                PaneRect frame;
                statement->GetFrame(frame);
                EXPECT_EQ(frame.right - frame.left, 120);
            }
            const Strings bar = Bar();
            // Stops the test before an index past the end of the vector is read below.
            ASSERT_GE(bar.size(), 4u);
            EXPECT_EQ(bar[2], "Groupe");
            EXPECT_EQ(bar[3], c.setMenu) << "right after \"Groupe\"";
            const Strings edit = MenuItems(2);
            EXPECT_TRUE(Has(edit, "Mettre à jour les comptes…"));
            for (const char* line : {"Envoyer un email…", "Nouvel email", "Site web", "Appeler fixe"})
                EXPECT_EQ(Has(edit, line), c.mail) << line;
            // What belongs to the display is read before this call. The two checks after it show
            // that its menus go with it, so the next case starts from the plain bar.
            Leave();
            EXPECT_FALSE(InBar(c.setMenu));
            EXPECT_FALSE(Has(MenuItems(2), "Mettre à jour les comptes…")) << "the plain \"Édition\" again";
        }
    }
}

TEST_F(GroupeTiersDisplaysTest, ANewGroupOpensAtAThirdWithTheHelpAndFollowsOneRow) {
    OpenJoinery();
    for (const std::int16_t id : {3051, 3031, 3041, 3058}) {
        SCOPED_TRACE(id);
        auto& display = Show<TiersList>(id);
        PaneRect whole;
        display.GetContainer()->GetContentBounds(whole);
        // With whole coordinates the division drops the remainder: a content height of 400 puts
        // the divider at 133.
        EXPECT_EQ(display.GetSplitView()->GetDividerPosition(1), (whole.bottom - whole.top) / 3);
        EXPECT_EQ(LowerText(display), "Cliquez sur une ligne pour voir les opérations associées.");
    }
    auto& clients = Show<TiersList>(3031);
    Select(clients, {0});
    ASSERT_NE(LowerDetail(clients), nullptr);
    QLRUserDetail* detail = LowerDetail(clients)->GetUserDetail();
    EXPECT_TRUE(detail->GetFilter()->GetShowBalance()) << "the \"Solde\" column";
    EXPECT_GT(detail->CountItems(), 0u) << "the client's payments";
    Grab("mainwindow-group-clients");
    // The detail read above belongs to the pane that this selection replaces with the help, so it
    // is not used from here on.
    Select(clients, {0, 1});
    EXPECT_EQ(LowerText(clients), "Cliquez sur une ligne pour voir les opérations associées.") << "two rows";
}

TEST_F(GroupeTiersDisplaysTest, TheRowCommandsWaitForARowAndTheStatementTakesTheFirst) {
    OpenJoinery();
    auto& clients = Show<TiersList>(3031);
    // Cleared explicitly, so the checks do not depend on the selection the list opens with.
    Select(clients, {});
    for (const std::int32_t command : {603, 604, 605, 606, 607, 2163})
        EXPECT_EQ(Status(command), "off") << command;
    EXPECT_FALSE(ToolbarControl(clients, 603)->IsEnabled());
    EXPECT_FALSE(ToolbarControl(clients, 2163)->IsEnabled());
    // The counter-check: adding needs no row, and without this line a toolbar disabled as a whole
    // would pass.
    EXPECT_TRUE(ToolbarControl(clients, 950)->IsEnabled());

    Select(clients, {1, 2});
    EXPECT_EQ(Status(2163), "on");
    EXPECT_TRUE(ToolbarControl(clients, 2163)->IsEnabled());
    EXPECT_TRUE(ToolbarControl(clients, 603)->IsEnabled());
    ASSERT_TRUE(Window().ObeyCommand(2163));
    EXPECT_EQ(Window().GetCurrentDisplayId(), 3031) << "not under its own command";
    ASSERT_TRUE(Window().HasDisplayLater());
    std::int16_t pending = 0;
    // Takes the request out instead of running it, so the clients stay on screen and no statement
    // is opened.
    ASSERT_TRUE(Window().TakePendingTiers(pending));
    EXPECT_EQ(pending, RecordOn(clients, 1));

    // The suppliers ask for theirs; the others have none.
    auto& fournisseurs = Show<TiersList>(3041);
    Select(fournisseurs, {0});
    ASSERT_TRUE(Window().ObeyCommand(2163));
    // The variable still holds the client's record, so the assertion on the result matters as much
    // as the value compared next.
    ASSERT_TRUE(Window().TakePendingTiers(pending));
    EXPECT_EQ(pending, RecordOn(fournisseurs, 0));
    auto& autres = Show<TiersList>(3058);
    Select(autres, {0});
    EXPECT_EQ(ToolbarControl(autres, 2163), nullptr);
    EXPECT_EQ(ToolbarControl(autres, 603), nullptr);
}

TEST_F(GroupeTiersDisplaysTest, TheMonthDisplaysHaveTheirMenusPeriodAndListOfThirdParties) {
    QLRUserPreferences& group = OpenJoinery();
    // The accounts to count and the year are stored before the first Show, so that the month
    // displays open on them.
    testing_group_year::CountEveryAccount(group, QLRUserTiers::kModuleNumber);
    // StoreYear is given only the type of the preferences; the two lambdas tell it which accessors
    // of the group read and write them.
    testing_group_year::StoreYear<QLRUserTiersPrefs>(
        group, [&](QLRUserTiersPrefs& prefs) { group.GetTiersPrefs(prefs); },
        [&](const QLRUserTiersPrefs& prefs) { group.SetTiersPrefs(prefs); });
    // Here list is the display that "Tiers…" must lead to, in the same family as the month
    // display.
    struct Case {
        std::int16_t id;
        std::int16_t family;
        std::int16_t list;
        std::uint8_t kind;
    };
    const Case cases[] = {{3032, 3030, 3031, qlr_tiers_kind::kClient},
                          {3042, 3040, 3041, qlr_tiers_kind::kFournisseur},
                          {3059, 3057, 3058, qlr_tiers_kind::kAutre}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        auto& display = Show<ParMois>(c.id);
        // The cast is to a reference, so a module of another class throws and fails the test
        // instead of being read as a wrong type.
        EXPECT_EQ(dynamic_cast<QLRUserTiers&>(display.GetTableModule()).GetKind(), c.kind);
        EXPECT_EQ(Window().GetSegmentTopView()->GetSelectedId(), c.id);
        EXPECT_EQ(display.GetTableView()->GetModuleId(), 1008);
        PaneRect whole;
        display.GetContainer()->GetContentBounds(whole);
        // Multiplied before dividing, which matters for the rounding: a height of 401 gives 802 /
        // 3 = 267, while twice 401 / 3 would give 266.
        EXPECT_EQ(display.GetSplitView()->GetDividerPosition(1), 2 * (whole.bottom - whole.top) / 3);
        const Strings bar = Bar();
        ASSERT_GE(bar.size(), 4u);
        EXPECT_EQ(bar[3], "Suivi") << "right after \"Groupe\"";
        EXPECT_TRUE(Has(MenuItems(5700), "Tiers…"));
        EXPECT_TRUE(Has(MenuItems(2), "Regrouper…"));

        EXPECT_TRUE(Window().ObeyCommand(4110));
        EXPECT_EQ(Window().GetCurrentDisplayId(), c.id) << "not under its own command";
        ASSERT_TRUE(Window().HasDisplayLater());
        // Does by hand the switch that the command left for later. The month display is no longer
        // current after it, so its reference is not used again in this pass.
        Window().RunDisplayLater();
        EXPECT_EQ(Window().GetCurrentDisplayId(), c.list);
        EXPECT_EQ(Window().GetSegmentTopView()->GetFamilyId(), c.family);
        EXPECT_EQ(Window().GetSegmentTopView()->GetSelectedId(), c.list) << "the list's tab current";
        EXPECT_FALSE(InBar("Suivi"));
        EXPECT_FALSE(Has(MenuItems(2), "Regrouper…"));
    }

    auto& fournisseurs = Show<ParMois>(3042);
    QLRPeriodSegmentedControl& period = *fournisseurs.GetPeriodControl();
    // The answer has to be ready before the command that asks for it. The 7 checked next is the
    // position of the "..." segment and not the number of months answered.
    testing_analyses::AnswerMonthCount(prompts, "7");
    EXPECT_TRUE(Window().ObeyCommand(9106));
    EXPECT_EQ(period.GetSelectedSegment(), 7) << "\"...\"";
    period.Clicked(5);
    EXPECT_EQ(dynamic_cast<QLRUserTiers&>(fournisseurs.GetTableModule()).GetPeriod().CountMonths(), 12);
    EXPECT_EQ(period.GetSelectedSegment(), 5) << "\"12\"";
    // Selecting one cell of the table is enough to fill the lower pane, which the loop above never
    // does.
    fournisseurs.GetTableView()->GetSelection()->SelectCell(2, 1, 0);
    EXPECT_NE(LowerDetail(fournisseurs), nullptr) << "a cell's operations";
    Grab("mainwindow-group-fournisseurs-mois");
}

}  // namespace
