// The group's receipts, expenses and result crossed with allocations, business cases, clients and
// suppliers in the main window, on a copy of the sample joinery whose first receipts and expenses
// carry two allocations and two business cases: each id under its strip with its split, table
// settings, menus and title; the settings every cross table shares; the family's split; the lower
// pane following the selection; the period commands; the record commands and the list commands;
// and the pictures.

#include "tests/app/group/displays/CrossYearTesting.h"
#include "tests/app/group/displays/GroupSettingsTesting.h"

#include "tests/app/account/analyses/AnalysisTesting.h"

#include "app/account/analyses/QLRGraph.h"
#include "app/displays/QLRMainWindowCellViewer.h"
#include "app/displays/QLRSplitPrefs.h"
#include "app/group/displays/QLRMainWindowGroupeSuiviCroiseDisplays.h"
#include "app/shell/mainwindow/QLRMainWindowViews.h"
#include "app/shell/mainwindow/QLRToolbarControls.h"
#include "framework/foundation/text/DateText.h"
#include "framework/lists/CPTable.h"
#include "framework/lists/CPTableDisplayInfos.h"
#include "framework/lists/CPTableHeader.h"
#include "framework/lists/CPTableSelection.h"
#include "platform/input/KeyModifiers.h"

#include <functional>
#include <string>

namespace {

using namespace testing_group_settings;
using Croise = QLRMainWindowGroupeTableWithSubViewDisplay;

// Every test calls OpenYear before it shows a table, then reads the display, its module, its
// selection and the window's title through these helpers. Leave ends a showing, and no test uses a
// display reference after it: one that goes on asks ShowTable for a new one.
class GroupeSuiviCroiseDisplaysTest : public GroupSettingsFixture {
protected:
    // The period test installs a key source that reads one of its local variables by reference.
    // Dropping the source here, after each test and even when an assertion ended it early, keeps
    // later code from reading a variable that is gone.
    ~GroupeSuiviCroiseDisplaysTest() override { platform::SetKeyModifierSource(nullptr); }

    QLRUserPreferences& OpenYear() {
        QLRUserPreferences& group = OpenJoinery();
        testing_cross_year::TagYear(group);
        return group;
    }
    Croise& ShowTable(std::int16_t id) { return Show<Croise>(id); }
    // The cast is to a reference, so a display built on another kind of module throws
    // std::bad_cast and fails the test at once instead of handing back a null to check.
    static QLRUserSuiviCroise& Module(Croise& display) {
        return dynamic_cast<QLRUserSuiviCroise&>(display.GetTableModule());
    }
    static CPTableSelection& Selection(Croise& display) { return *display.GetTableView()->GetSelection(); }
    std::string Title() {
        Str255 title{};
        Window().GetWindow()->GetTitle(title);
        return Utf8(title);
    }
    // The divider expected when the family has no split kept. It is measured on the live
    // container, so the display must be showing. Multiplying before dividing matters to the pixel:
    // a height of 500 gives 1000 / 3 = 333, where 2 * (500 / 3) would give 332.
    static std::int32_t TwoThirds(Croise& display) {
        PaneRect whole;
        display.GetContainer()->GetContentBounds(whole);
        return 2 * (whole.bottom - whole.top) / 3;
    }
    // Only the enabled flag counts here: it starts false, and the lookup's own result and the mark
    // are left aside.
    bool Enabled(std::int32_t command) {
        bool enabled = false;
        bool marked = false;
        Window().FindCommandStatus(command, enabled, marked);
        return enabled;
    }
};

// Walks through the eight tables one at a time, leaving each before the next is shown, so that a
// menu found in the bar can only come from the table under test. The end of the test then looks at
// menu states and tabs that depend on a particular id.
TEST_F(GroupeSuiviCroiseDisplaysTest, EachIdShowsItsTableUnderItsStripWithItsMenusAndTitle) {
    OpenYear();
    // The id shown, the strip's family, the module's own id, the id of the table settings, the
    // number of the menu whose items are read, an item expected in menu 2, and the bracketed part
    // of the window's title.
    struct Case {
        std::int16_t id;
        std::int16_t family;
        std::int16_t moduleId;
        std::int16_t tableSettings;
        std::int32_t suivi;
        const char* editItem;
        const char* title;
    };
    // The module id goes with the family (1049, 1050, 1051), but the table settings do not:
    // receipts and expenses share 1035, while the two result tables have 1034 and 1023 and also
    // differ in their menu, 6500 against 6600 for the other families and 5800 for the business
    // cases.
    const Case cases[] = {
        {3083, 3080, 1049, 1035, 6600, "Regrouper…", "(Suivi des recettes par affectations)"},
        {3084, 3080, 1049, 1035, 6600, "Regrouper…", "(Suivi des recettes par affaires)"},
        {3085, 3080, 1049, 1035, 6600, "Regrouper…", "(Suivi des recettes par clients)"},
        {3093, 3090, 1050, 1035, 6600, "Regrouper…", "(Suivi des dépenses par affectations)"},
        {3094, 3090, 1050, 1035, 6600, "Regrouper…", "(Suivi des dépenses par affaires)"},
        {3095, 3090, 1050, 1035, 6600, "Regrouper…", "(Suivi des dépenses par fournisseurs)"},
        {3103, 3100, 1051, 1034, 6500, "Regrouper…", "(Suivi du résultat par affectations)"},
        {3104, 3100, 1051, 1023, 5800, "Regrouper…", "(Suivi du résultat par affaires)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Croise& display = ShowTable(c.id);
        EXPECT_EQ(Window().GetSegmentTopView()->GetFamilyId(), c.family);
        EXPECT_EQ(display.GetTableModule().GetModuleID(), c.moduleId);
        EXPECT_EQ(display.GetTableView()->GetModuleId(), c.tableSettings);
        EXPECT_EQ(display.GetSplitView()->GetDividerPosition(1), TwoThirds(display));
        EXPECT_EQ(LowerText(display), Croise::kHelpText);
        const Strings suivi = MenuItems(c.suivi);
        // Checked before the absence below, because an empty list would satisfy that one without
        // proving anything.
        EXPECT_FALSE(suivi.empty());
        EXPECT_FALSE(Has(suivi, "Resources 1…")) << "the module's texts";
        EXPECT_TRUE(Has(MenuItems(2), c.editItem));
        // "Quillora - Menuiserie Durand.soc (Suivi …) - <months> - HT"
        const std::string title = Title();
        // A search from the end limited to position 0 can match only at the very start, so this is
        // a prefix test.
        EXPECT_EQ(title.rfind("Quillora - ", 0), 0u) << title;
        EXPECT_NE(title.find(c.title), std::string::npos) << title;
        // The ending is five bytes long, " - HT", and shows that the table opens on amounts
        // without VAT.
        EXPECT_EQ(title.substr(title.size() - 5), " - HT") << title;
        Leave();
        // Leaving must take away both additions: the title in the bar and the item put into menu
        // 2, which belongs to more than this display.
        EXPECT_FALSE(InBar("Suivi"));
        EXPECT_FALSE(Has(MenuItems(2), c.editItem));
    }
    // The result menus: the business cases' by-month texts, and their list commands left off.
    ShowTable(3104);
    EXPECT_TRUE(Has(MenuItems(5800), "Montants algébriques"));
    EXPECT_FALSE(Enabled(4110));
    EXPECT_FALSE(Enabled(4100));
    // The tabs: "Par clients" and "Par fournisseurs" are their own; the others keep the strip's.
    ShowTable(3082);
    ShowTable(3083);
    // 3083 has no tab of its own, so the one selected by showing 3082 just before stays selected.
    // Without that first showing there would be no known tab to compare with.
    EXPECT_EQ(Window().GetSegmentTopView()->GetSelectedId(), 3082);
    ShowTable(3085);
    EXPECT_EQ(Window().GetSegmentTopView()->GetSelectedId(), 3085);
}

// Settings are changed on a result table, then looked for on an expenses and a receipts table.
// Their modules are 1051, 1050 and 1049, so the values can't simply come from a module or split
// record that the displays have in common.
TEST_F(GroupeSuiviCroiseDisplaysTest, EveryCrossTableStartsWithTheSettingsTheLastOneLeft) {
    OpenYear();
    Croise& resultat = ShowTable(3103);
    // The answer has to be waiting before command 9106 runs, since the command asks for the number
    // of months while it is being obeyed.
    testing_analyses::AnswerMonthCount(prompts, "6");
    EXPECT_TRUE(Window().ObeyCommand(9106));
    EXPECT_TRUE(Window().ObeyCommand(9104));
    EXPECT_TRUE(Window().ObeyCommand(1900)) << "the planned operations hidden";
    EXPECT_TRUE(Window().ObeyCommand(2108));
    EXPECT_NE(Title().find("TTC"), std::string::npos) << "the title follows the VAT basis";
    // The period and the settings are copied into locals before Leave, so the comparisons below
    // don't depend on the display they came from.
    const CPMonthPeriod period = Module(resultat).GetPeriod();
    QLRCompteBilanCroisePrefs left;
    Module(resultat).GetPrefs(left);
    Leave();
    for (const std::int16_t id : {3095, 3084}) {
        SCOPED_TRACE(id);
        Croise& other = ShowTable(id);
        QLRUserSuiviCroise& module = Module(other);
        // Command 9104 above chose this mode. The control is checked as well as the module,
        // because a restored mode that left the segment behind would show one choice and apply
        // another.
        EXPECT_EQ(module.GetDisplayMode(), 5);
        EXPECT_EQ(other.GetLinesControl()->GetSelectedSegment(), 5);
        EXPECT_EQ(module.GetPeriod().GetStartDate(), period.GetStartDate());
        EXPECT_EQ(module.GetPeriod().CountMonths(), 6);
        EXPECT_TRUE(module.IsTTC());
        QLRCompteBilanCroisePrefs now;
        module.GetPrefs(now);
        // These fields are compared with what the first table held when it was left, not with
        // fixed values, so the test stays valid whatever the sample group starts with.
        EXPECT_EQ(now.showPrevu, left.showPrevu);
        EXPECT_EQ(now.showEngage, left.showEngage);
        EXPECT_EQ(now.devise, left.devise);
        Leave();
    }
}

// A split record is written by hand under module 1049 and read back through 3083, first for the
// limits, then to show who shares it.
TEST_F(GroupeSuiviCroiseDisplaysTest, EachFamilyKeepsOneSplitAndTheLeastDividerIsFifty) {
    QLRUserPreferences& group = OpenYear();
    CPResourceSet* prefs = group.GetModuleDisplayPrefsSet();
    struct Case {
        std::int32_t stored;
        std::uint16_t shown;
        std::int32_t divider;
    };
    // 50 is kept as it is, 12 and -1 are both raised to 50, and 260 stays 260 even though its pane
    // is hidden: being hidden doesn't lose the position.
    const Case cases[] = {{50, 1, 50}, {12, 1, 50}, {-1, 1, 50}, {260, 0, 260}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        QLRModuleDisplayPrefs record;
        record.flag = c.shown;
        record.position = c.stored;
        // The record must be in place before the table is shown. Each turn writes both fields
        // anew, so what the previous showing kept on leaving doesn't reach the next case.
        analysis_pane::WriteDisplayPrefs(prefs, 1049, record);
        Croise& display = ShowTable(3083);
        EXPECT_EQ(display.GetSplitView()->GetDividerPosition(1), c.divider);
        EXPECT_EQ(display.IsSubViewShown(), c.shown != 0);
        EXPECT_EQ(LowerText(display), Croise::kHelpText);
        Leave();
    }
    // The last case left the pane hidden, so it is opened again before the divider is moved. 222
    // is above the least of 50 and unlike every earlier value, so finding it later can only mean
    // that it was kept.
    ShowTable(3083).GetSplitView()->ExpandSubView(2, false);
    ShowTable(3083).GetSplitView()->SetDividerPosition(1, 222);
    Leave();
    // 3085 has the same module id as 3083, 1049, and finds 222. 3093 has 1050, for which this test
    // wrote nothing, and falls back to two thirds of the height.
    EXPECT_EQ(ShowTable(3085).GetSplitView()->GetDividerPosition(1), 222) << "the receipts' record";
    Croise& depenses = ShowTable(3093);
    EXPECT_EQ(depenses.GetSplitView()->GetDividerPosition(1), TwoThirds(depenses)) << "not the expenses'";
}

// The mode tells what the lower pane holds: 3 for a row's chart, 2 for a column's, 1 for a cell's
// detail and 0 when none of them is there. The menu in the bar has to change along with it.
TEST_F(GroupeSuiviCroiseDisplaysTest, TheLowerPaneFollowsTheSelection) {
    OpenYear();
    Croise& display = ShowTable(3083);
    CPTableSelection& selection = Selection(display);
    selection.SelectLeftEntry(1, 0);
    EXPECT_EQ(display.GetSubDisplayMode(), 3) << "a row's chart";
    EXPECT_TRUE(InBar("Graphique"));
    selection.SelectTopEntry(1, 0);
    EXPECT_EQ(display.GetSubDisplayMode(), 2) << "a column's chart";
    // The first receipts' category (its row) for "Chantier Morel" (the first column).
    selection.SelectCell(1, 1, 0);
    EXPECT_EQ(display.GetSubDisplayMode(), 1);
    // Stops the test here if the pane holds something other than a detail, since the next line
    // dereferences it.
    ASSERT_NE(LowerDetail(display), nullptr);
    EXPECT_GT(LowerDetail(display)->GetUserDetail()->CountItems(), 0u);
    EXPECT_TRUE(InBar("Détail"));
    EXPECT_FALSE(InBar("Graphique"));
    selection.Clear();
    EXPECT_EQ(LowerText(display), Croise::kHelpText);
    EXPECT_FALSE(InBar("Détail"));

    selection.SelectLeftEntry(1, 0);
    ASSERT_TRUE(InBar("Graphique"));
    // Collapsing drops the chart, its menu and the mode. Expanding alone doesn't build them again,
    // although row 1 is still selected, which is why row 2 is selected afterwards: the pane needs
    // a real change of selection.
    display.GetSplitView()->CollapseSubView(2, false);
    EXPECT_FALSE(InBar("Graphique"));
    EXPECT_EQ(display.GetSubDisplayMode(), 0);
    display.GetSplitView()->ExpandSubView(2, false);
    EXPECT_EQ(LowerText(display), Croise::kHelpText) << "until the selection changes";
    selection.SelectLeftEntry(2, 0);
    EXPECT_EQ(display.GetSubDisplayMode(), 3);
}

// Selecting the total row must chart the totals the table itself computes. Each chart value is
// therefore compared with the table's own figure, for every line and every client, with one line
// shown and then with several.
TEST_F(GroupeSuiviCroiseDisplaysTest, TheTotalRowsChartShowsTheTotalRowsFiguresInEveryLineMode) {
    OpenYear();
    Croise& display = ShowTable(3085);
    CPTable& table = *display.GetTableView()->GetTable();
    CPTableHeader& rows = *table.GetRowHeader();
    // One line, then the period and the two years before it.
    for (const std::int32_t mode : {9100, 9104}) {
        SCOPED_TRACE(mode);
        ASSERT_TRUE(Window().ObeyCommand(mode));
        // The total is the last entry of the row header, and entries count from 1, so the count is
        // also its index. The selection is made after the mode command, and the chart is fetched
        // again in each turn.
        Selection(display).SelectLeftEntry(static_cast<std::int16_t>(rows.CountEntries()), 0);
        auto* chart = dynamic_cast<QLRMainWindowGraphSubDisplay*>(display.GetSubDisplay());
        ASSERT_NE(chart, nullptr);
        QLRGraph& graph = *chart->GetGraph();
        // One series for each line of the table: the loop below uses the series number as the
        // table's line number, which holds only if the two counts agree.
        ASSERT_EQ(graph.CountSeries(), display.GetTableView()->GetLineCount());
        const std::int16_t clients = graph.GetItemCount();
        // With no clients the inner loop would compare nothing and the test would pass for no
        // reason.
        ASSERT_GT(clients, 0);
        for (std::int16_t line = 1; line <= graph.CountSeries(); ++line) {
            for (std::int16_t client = 1; client <= clients; ++client) {
                RGBColor color;
                std::uint8_t style = 0;
                std::uint8_t justification = 0;
                double value = 0.0;
                ASSERT_TRUE(graph.GetValue(line, client, value, color));
                // The point's number in the chart serves as the column's number in the table, both
                // from 1. The colour, style and justification are only places for the call to
                // write to and aren't compared.
                EXPECT_DOUBLE_EQ(value, table.GetRowTotal(client, line, color, style, justification))
                    << "line " << line << ", client " << client;
            }
        }
        // Guards against a chart and a table that agree because both are all zeros.
        EXPECT_NE(graph.GetSeriesTotal(1, true), 0.0) << "the period's receipts, as bars";
    }
}

// Follows one period through every command: six months, then a new start, then the commands under
// Option and under Shift, with the label read at the end.
TEST_F(GroupeSuiviCroiseDisplaysTest, ThePeriodCommandsMoveAndResizeThePeriod) {
    OpenYear();
    Croise& display = ShowTable(3085);
    QLRUserSuiviCroise& module = Module(display);
    testing_analyses::AnswerMonthCount(prompts, "6");
    ASSERT_TRUE(Window().ObeyCommand(9106));
    std::uint16_t month = 0;
    std::uint16_t year = 0;
    module.GetPeriod().GetStartMonth(month, year);
    // The year comes from the period already shown, reduced to two digits, so 2024 would give
    // 01/03/24 and the new start stays in the same year.
    prompts.ExpectText("Date de début de période ?", "01/03/" + std::to_string(year % 100));
    ASSERT_TRUE(Window().ObeyCommand(9105));
    const auto endMonth = [&] { return GetCPDateMonth(module.GetPeriod().GetEndDate()); };
    EXPECT_EQ(module.GetPeriod().CountMonths(), 6);
    EXPECT_EQ(endMonth(), 8) << "March to August";

    std::uint16_t modifiers = platform::key_modifier::kOption;
    // The source reads the variable at each call, so assigning kShift further down changes the
    // keys held without installing another source.
    platform::SetKeyModifierSource([&] { return modifiers; });
    ASSERT_TRUE(Window().ObeyCommand(9110));
    ASSERT_TRUE(Window().ObeyCommand(9109));
    EXPECT_EQ(module.GetPeriod().CountMonths(), 3);
    // The two commands are checked by their joint result: March to August, six months, has become
    // three months ending in June, so the start has moved from March to April.
    EXPECT_EQ(endMonth(), 6) << "April to June: one month on";
    modifiers = platform::key_modifier::kShift;
    testing_analyses::AnswerMonthCount(prompts, "1");
    ASSERT_TRUE(Window().ObeyCommand(9106));
    ASSERT_TRUE(Window().ObeyCommand(9108));
    EXPECT_EQ(module.GetPeriod().CountMonths(), 1) << "never less than a month";
    // The label follows.
    Str255 first{};
    DateToPString(module.GetPeriod().GetStartDate(), first);
    Str255 label{};
    display.GetPeriodLabel()->GetTitle(label);
    EXPECT_NE(Utf8(label).find(Utf8(first)), std::string::npos) << Utf8(label);
}

// Selects in turn a column without a record, a cell and an allocation's column, then checks where
// the list commands lead from five displays.
TEST_F(GroupeSuiviCroiseDisplaysTest, TheRecordCommandsNeedARecordsWholeLineAndTheListsComeNext) {
    OpenYear();
    Croise& display = ShowTable(3083);
    CPTableSelection& selection = Selection(display);
    const std::int32_t commands[] = {4600, 4601, 4602, 15};
    // Counting, rather than asking for all or none, makes a partial state fail too: two enabled
    // commands out of four match neither 0 nor 4.
    const auto enabled = [&] {
        int count = 0;
        for (const std::int32_t command : commands)
            count += Enabled(command) ? 1 : 0;
        return count;
    };
    // The columns: the two allocations, "Non défini", "Total".
    const std::int16_t none = static_cast<std::int16_t>(Module(display).GetColumnSet().CountResources() + 1);
    struct Case {
        const char* what;
        std::function<void()> select;
        int enabled;
    };
    const Case cases[] = {
        {"without an allocation", [&] { selection.SelectTopEntry(none, 0); }, 0},
        {"a cell", [&] { selection.SelectCell(1, 1, 0); }, 0},
        {"an allocation", [&] { selection.SelectTopEntry(1, 0); }, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.select();
        EXPECT_EQ(enabled(), c.enabled);
    }

    struct List {
        std::int16_t display;
        std::int32_t command;
        std::int16_t shown;
    };
    // The same command leads to different lists according to the table shown: 4612 goes to 3071
    // from 3083, to 3061 from 3084 and to 3041 from 3095.
    const List lists[] = {{3083, 4612, 3071}, {3084, 4612, 3061}, {3085, 4610, 3081},
                          {3095, 4612, 3041}, {3093, 4610, 3091}};
    for (const List& l : lists)
        ExpectShownNext(l.display, l.command, l.shown);
}

TEST_F(GroupeSuiviCroiseDisplaysTest, Pictures) {
    OpenYear();
    Croise& affectations = ShowTable(3083);
    Selection(affectations).SelectCell(1, 1, 0);
    // Without this the picture could be taken with the help text below the table instead of the
    // cell's operations.
    ASSERT_NE(LowerDetail(affectations), nullptr);
    EXPECT_TRUE(affectations.GetTableView()->ProcessCommand(909));
    Grab("mainwindow-group-recettes-affectations");

    Croise& fournisseurs = ShowTable(3095);
    Selection(fournisseurs).SelectLeftEntry(1, 0);
    EXPECT_EQ(fournisseurs.GetSubDisplayMode(), 3);
    EXPECT_TRUE(fournisseurs.GetTableView()->ProcessCommand(909));
    Grab("mainwindow-group-depenses-fournisseurs");

    Croise& affaires = ShowTable(3104);
    EXPECT_TRUE(Window().ObeyCommand(9104));
    CPTableDisplayInfos infos;
    affaires.GetTableView()->GetDisplayInfos(infos);
    // Confirms that command 9104 really put three lines in each row before the picture is taken.
    EXPECT_EQ(infos.NbOfLines, 3);
    EXPECT_TRUE(affaires.GetTableView()->ProcessCommand(909));
    Grab("mainwindow-group-resultat-affaires");
}

}  // namespace
