// The group's receipts, expenses and result by month and its dashboard in the main window, on a
// copy of the sample joinery over its year of operations: the first layout, the split and the
// column widths the displays share (and the dashboard's own split), the period and line-mode
// controls, "Catégories…", the menus, an invoice line's cell, and the pictures.

#include "tests/app/group/displays/GroupSettingsTesting.h"
#include "tests/app/group/displays/GroupYearTesting.h"

#include "tests/app/account/analyses/AnalysisTesting.h"

#include "app/account/detail/QLRCompteDetail.h"
#include "app/account/analyses/QLRGraph.h"
#include "app/account/displays/QLRMainWindowCompteListDisplay.h"
#include "app/displays/QLRMainWindowCellViewer.h"
#include "app/displays/QLRSplitPrefs.h"
#include "app/group/displays/QLRMainWindowGroupeParMoisDisplays.h"
#include "app/group/displays/QLRMainWindowGroupeTableauDeBordDisplay.h"
#include "app/shell/mainwindow/QLRMainWindowViews.h"
#include "framework/lists/CPTable.h"
#include "framework/lists/CPTableDisplayInfos.h"
#include "framework/foundation/text/DateText.h"
#include "framework/lists/CPTableSelection.h"
#include "platform/charts/LabelSpacing.h"
#include "platform/charts/graphicBaseView.h"
#include "platform/graphics/qt/QtFonts.h"
#include "platform/views/PlatformWindow.h"
#include "platform/views/ViewAnimation.h"
#include "platform/views/qt/MenuItems.h"
#include "tests/platform/charts/ChartTesting.h"

#include <QAction>
#include <QApplication>
#include <QFontInfo>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

// Its own namespace: the test program compiles its files together, and their local names meet.
namespace main_window_groupe_par_mois_displays_test {

namespace {

using namespace testing_group_settings;
using ParMois = QLRMainWindowGroupeTableWithSubViewDisplay;
using TableauDeBord = QLRMainWindowGroupeTableauDeBordDisplay;

class GroupeParMoisDisplaysTest : public GroupSettingsFixture {
protected:
    // The joinery over the twelve months of its operations, in the balance and the dashboard.
    QLRUserPreferences& OpenYear() {
        QLRUserPreferences& group = OpenJoinery();
        testing_group_year::CountEveryAccount(group, QLRUserBilan::kModuleNumber);
        testing_group_year::StoreYear<QLRCompteBilanPrefs>(
            group, [&](QLRCompteBilanPrefs& prefs) { group.GetBilanPrefs(prefs, 0); },
            [&](const QLRCompteBilanPrefs& prefs) { group.SetBilanPrefs(prefs, 0); });
        testing_group_year::StoreYear<QLRUserTdBPrefs>(
            group, [&](QLRUserTdBPrefs& prefs) { group.GetTdBPrefs(prefs); },
            [&](const QLRUserTdBPrefs& prefs) { group.SetTdBPrefs(prefs); });
        return group;
    }
    // The household's sample as the program opens it, its accounts closed.
    QLRUserPreferences& OpenHousehold() {
        namespace fs = std::filesystem;
        const fs::path copy = temp.Path() / "Famille Martin";
        fs::copy(fs::path(QLR_BUILD_DATA) / "Exemples" / "Famille Martin", copy, fs::copy_options::recursive);
        Start();
        EXPECT_TRUE(app->OpenGroup(testing_files::Spec((copy / "Famille Martin.soc").string()), false));
        return *Window().GetUserPreferences();
    }
    ParMois& ShowTable(std::int16_t id) {
        Window().ShowDisplay(id, false);
        auto* display = dynamic_cast<ParMois*>(Window().GetCurrentDisplay());
        EXPECT_NE(display, nullptr) << id;
        return *display;
    }
    static CPTableDisplayInfos Infos(ParMois& display) {
        CPTableDisplayInfos infos;
        display.GetTableView()->GetDisplayInfos(infos);
        return infos;
    }
    static std::string Label(ParMois& display) {
        Str255 text{};
        display.GetPeriodLabel()->GetTitle(text);
        return Utf8(text);
    }
};

TEST_F(GroupeParMoisDisplaysTest, EachIdShowsItsBalanceUnderItsTabWithTheHelpAndTheMenus) {
    OpenYear();
    struct Case {
        std::int16_t id;
        std::int16_t family;
        std::uint8_t kind;
    };
    const Case cases[] = {{3080, 3080, 2}, {3082, 3080, 2}, {3090, 3090, 1}, {3092, 3090, 1},
                          {3100, 3100, 0}, {3102, 3100, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        ParMois& display = ShowTable(c.id);
        EXPECT_EQ(Window().GetSegmentTopView()->GetFamilyId(), c.family);
        EXPECT_EQ(dynamic_cast<QLRUserBilan&>(display.GetTableModule()).GetKind(), c.kind);
        // No stored split: two thirds for the table, the help below.
        PaneRect whole;
        display.GetContainer()->GetContentBounds(whole);
        EXPECT_EQ(display.GetSplitView()->GetDividerPosition(1), 2 * (whole.bottom - whole.top) / 3);
        EXPECT_EQ(LowerText(display), QLRMainWindowGroupeTableWithSubViewDisplay::kHelpText);
        EXPECT_EQ(display.GetTableView()->GetModuleId(), 1008);
        EXPECT_TRUE(InBar("Suivi"));
        EXPECT_TRUE(Has(MenuItems(2), "Regrouper…"));
        Leave();
        EXPECT_FALSE(InBar("Suivi"));
        EXPECT_FALSE(Has(MenuItems(2), "Regrouper…"));
    }
}

TEST_F(GroupeParMoisDisplaysTest, TheAccountsDisplaysRegisteredAfterLeaveTheGroupItsIds) {
    // As the program registers them: the group's first, then the account's.
    RegisterCompteDisplays(GetDisplayRegistry());
    OpenYear();
    for (const std::int16_t id : {3072, 3082, 3102, 3107, 3111}) {
        Window().ShowDisplay(id, false);
        EXPECT_NE(dynamic_cast<QLRMainWindowGroupeDisplay*>(Window().GetCurrentDisplay()), nullptr) << id;
    }
}

TEST_F(GroupeParMoisDisplaysTest, ThePeriodAndLineControlsFollowTheModule) {
    OpenYear();
    ParMois& display = ShowTable(3082);
    QLRPeriodSegmentedControl& period = *display.GetPeriodControl();
    EXPECT_EQ(period.GetSelectedSegment(), 5) << "\"12\"";
    testing_analyses::AnswerMonthCount(prompts, "7");
    EXPECT_TRUE(Window().ObeyCommand(9106));
    EXPECT_EQ(period.GetSelectedSegment(), 7) << "\"...\"";
    period.Clicked(5);
    auto& module = dynamic_cast<QLRUserBilan&>(display.GetTableModule());
    EXPECT_EQ(module.GetPeriod().CountMonths(), 12);
    EXPECT_EQ(period.GetSelectedSegment(), 5);
    Str255 first{};
    Str255 last{};
    DateToPString(module.GetPeriod().GetStartDate(), first);
    DateToPString(module.GetPeriod().GetEndDate(), last);
    EXPECT_EQ(Label(display), "Période du " + Utf8(first) + " au " + Utf8(last));
    // The arrows move the period and give the length's segment back.
    period.Clicked(8);
    EXPECT_EQ(period.GetSelectedSegment(), 5);

    EXPECT_TRUE(Window().ObeyCommand(9104));
    EXPECT_EQ(Infos(display).NbOfLines, 3) << "\"N/N-2\": three lines a category";
    EXPECT_EQ(display.GetLinesControl()->GetSelectedSegment(), 5);
    EXPECT_TRUE(Window().ObeyCommand(9100));
    EXPECT_EQ(Infos(display).NbOfLines, 1);
    EXPECT_EQ(display.GetLinesControl()->GetSelectedSegment(), 1);
}

TEST_F(GroupeParMoisDisplaysTest, TheThreeShareTheirSplitAndTheDashboardOnlyTheirColumns) {
    QLRUserPreferences& group = OpenYear();
    ParMois& recettes = ShowTable(3082);
    recettes.GetSplitView()->CollapseSubView(2, false);
    Leave();
    for (const std::int16_t id : {3092, 3102})
        EXPECT_FALSE(ShowTable(id).IsSubViewShown()) << id;
    ShowTable(3102).GetSplitView()->ExpandSubView(2, false);
    Leave();

    TableauDeBord& tdb = Show<TableauDeBord>(3107);
    EXPECT_EQ(Window().GetSegmentTopView()->GetFamilyId(), 3100);
    EXPECT_TRUE(InBar("Suivi"));
    CPTableDisplayInfos infos = Infos(tdb);
    infos.ColumnWidth = 137;
    tdb.GetTableView()->SetDisplayInfos(infos);
    tdb.GetSplitView()->SetDividerPosition(1, 222);
    Leave();
    QLRModuleDisplayPrefs stored;
    ASSERT_TRUE(analysis_pane::ReadDisplayPrefs(group.GetModuleDisplayPrefsSet(), 1028, stored));
    EXPECT_EQ(stored.position, 222);
    ParMois& resultat = ShowTable(3102);
    EXPECT_EQ(Infos(resultat).ColumnWidth, 137) << "the dashboard's column widths";
    EXPECT_NE(resultat.GetSplitView()->GetDividerPosition(1), 222) << "not its split";
    EXPECT_TRUE(resultat.IsSubViewShown());
}

TEST_F(GroupeParMoisDisplaysTest, CategoriesLeadsToTheKindsCategories) {
    OpenYear();
    const std::pair<std::int16_t, std::int16_t> cases[] = {{3082, 3081}, {3092, 3091}, {3102, 3101}};
    for (const auto& [id, categories] : cases) {
        SCOPED_TRACE(id);
        ShowTable(id);
        EXPECT_TRUE(Window().ObeyCommand(4110));
        EXPECT_EQ(Window().GetCurrentDisplayId(), id) << "not under its own command";
        ASSERT_TRUE(Window().HasDisplayLater());
        Window().RunDisplayLater();
        EXPECT_EQ(Window().GetCurrentDisplayId(), categories);
    }
}

TEST_F(GroupeParMoisDisplaysTest, TheLowerPaneShowsACellsOperationsOrALinesChart) {
    OpenYear();
    ParMois& recettes = ShowTable(3082);
    CPTableSelection& selection = *recettes.GetTableView()->GetSelection();
    selection.SelectCell(2, 1, 0);
    ASSERT_NE(LowerDetail(recettes), nullptr);
    EXPECT_GT(LowerDetail(recettes)->GetUserDetail()->CountItems(), 0u) << "the month's receipts";
    EXPECT_TRUE(InBar("Détail"));
    Grab("mainwindow-group-recettes-mois");
    ParMois& resultat = ShowTable(3102);
    resultat.GetTableView()->GetSelection()->SelectLeftEntry(1, 0);
    EXPECT_EQ(resultat.GetSubDisplayMode(), 3);
    EXPECT_TRUE(InBar("Graphique"));
    Grab("mainwindow-group-resultat-mois");
    ShowTable(3092);
    Grab("mainwindow-group-depenses-mois");
}

TEST_F(GroupeParMoisDisplaysTest, ALinesChartHasOneBarAMonthAndNoneForTheTotal) {
    OpenYear();
    for (std::int16_t id : {3102, 3107}) {
        SCOPED_TRACE(id);
        Window().ShowDisplay(id, false);
        auto* display = dynamic_cast<QLRMainWindowGroupeTableDisplay*>(Window().GetCurrentDisplay());
        ASSERT_NE(display, nullptr);
        display->GetTableView()->GetSelection()->SelectLeftEntry(1, 0);
        auto* chart = dynamic_cast<QLRMainWindowGraphSubDisplay*>(display->GetSubDisplay());
        ASSERT_NE(chart, nullptr);
        QLRGraph& graph = *chart->GetGraph();
        // The year the group keeps for both.
        const std::int32_t months = 12;
        EXPECT_EQ(graph.GetItemCount(), months);
        Str255 last{};
        graph.GetItemLabel(static_cast<std::int16_t>(months), last);
        EXPECT_NE(Utf8(last), "Total");
        Str255 beyond{};
        graph.GetItemLabel(static_cast<std::int16_t>(months + 1), beyond);
        EXPECT_EQ(Utf8(beyond), "") << "no bar after the months";
    }
}

TEST_F(GroupeParMoisDisplaysTest, EveryRowTitleIsWholeThoughTheTablesShareTheirSettings) {
    OpenYear();
    // Each leaves its settings to the next, whose titles are others.
    for (std::int16_t id : {3102, 3107, 3092, 3107}) {
        SCOPED_TRACE(id);
        Window().ShowDisplay(id, false);
        auto* display = dynamic_cast<QLRMainWindowGroupeTableDisplay*>(Window().GetCurrentDisplay());
        ASSERT_NE(display, nullptr);
        CPTableView& view = *display->GetTableView();
        EXPECT_GE(view.GetHeaderSize(CPTableView::kLeft), view.ComputeLeftStripWidth());
        EXPECT_GT(view.ComputeLeftStripWidth(), CPTableDisplayInfos().RowHeaderWidth) << "titles longer than the default";
    }
    Grab("mainwindow-group-tableau-de-bord-titres");
}

TEST_F(GroupeParMoisDisplaysTest, AnInvoiceLinesCellAsksForTheInvoicesOfItsMonth) {
    OpenYear();
    TableauDeBord& tdb = Show<TableauDeBord>(3107);
    Grab("mainwindow-group-tableau-de-bord");
    // "Encours factures" in the period's first month, opened.
    tdb.GetTableView()->OpenCell(1, qlr_tdb_row::kEncoursFactures, 0, true);
    EXPECT_EQ(Window().GetCurrentDisplayId(), 3107);
    ASSERT_TRUE(Window().HasDisplayLater());
    QLRFacturesRequest request;
    ASSERT_TRUE(Window().TakePendingFacturesRequest(request));
    std::uint16_t month = 0;
    std::uint16_t year = 0;
    tdb.GetPeriod().GetStartMonth(month, year);
    EXPECT_EQ(request.period[0], year);
    EXPECT_EQ(request.period[1], month);
    EXPECT_EQ(request.selectors[0], 3) << "the invoices";
}

TEST_F(GroupeParMoisDisplaysTest, FromTheSidebarTheAccountsTheyCountAreOfferedToOpen) {
    QLRUserPreferences& group = OpenHousehold();
    ASSERT_FALSE(group.AreModuleComptesOpen(QLRUserBilan::kModuleNumber)) << "the sample opens its accounts closed";
    const std::string question = "Souhaitez-vous ouvrir tous les comptes cochés pour les Suivis globaux ?";
    // Asked over the display shown, still whole: no strip of the result's family, nothing of the
    // result made yet. Refused, the result shows what the open accounts give: nothing.
    QLRMainWindowDisplay* shown = Window().GetCurrentDisplay();
    ASSERT_NE(shown, nullptr);
    prompts.ExpectAlertWhile(
        question,
        [&] {
            EXPECT_EQ(Window().GetCurrentDisplay(), shown);
            EXPECT_EQ(Window().GetSegmentTopView(), nullptr);
            EXPECT_EQ(shown->GetContainer()->GetParent()->CountPanes(), 1u);
        },
        2);
    ParMois& refused = ShowTable(3100);
    auto figures = [](ParMois& display) {
        const std::vector<double> values = testing_analyses::Values(dynamic_cast<QLRUserBilan&>(display.GetTableModule()));
        return std::count_if(values.begin(), values.end(), [](double value) { return value != 0; });
    };
    EXPECT_EQ(figures(refused), 0);
    EXPECT_FALSE(group.AreModuleComptesOpen(QLRUserBilan::kModuleNumber));
    // Accepted, the accounts open and the months fill; the receipts and the expenses then ask
    // nothing.
    Leave();
    prompts.ExpectAlert(question, 1);
    ParMois& resultat = ShowTable(3100);
    EXPECT_TRUE(group.AreModuleComptesOpen(QLRUserBilan::kModuleNumber));
    EXPECT_GT(figures(resultat), 12);
    for (const std::int16_t id : {3080, 3092})
        EXPECT_GT(figures(ShowTable(id)), 0) << id;
}

// Every group display whose command offers to open the accounts it counts asks the same question
// however it is reached, the sidebar, a tab or its menu command (once): refused, it shows what the
// open accounts give (nothing); accepted, the accounts open and the figures come (where the
// household has some); once they are open nothing is asked.
TEST_F(GroupeParMoisDisplaysTest, EveryDisplayCountingAccountsOffersToOpenThemHoweverReached) {
    QLRUserPreferences& group = OpenHousehold();
    const std::string suivis = "Souhaitez-vous ouvrir tous les comptes cochés pour les Suivis globaux ?";
    const std::string budget = "Souhaitez-vous ouvrir tous les comptes cochés pour le Budget ?";
    struct Case {
        std::int16_t id;
        std::int16_t option;
        std::string question;
        // The menu command that reaches it (0: the sidebar or a tab), and whether the household's
        // operations give it figures.
        std::int32_t command;
        bool figures;
    };
    const Case cases[] = {
        {1005, 4, "Souhaitez-vous ouvrir tous les comptes cochés pour la Trésorerie globale ?", 2011, false},
        {1301, 6, "Souhaitez-vous ouvrir tous les comptes cochés pour les Filtres globaux ?", 0, false},
        {1600, 7, "Souhaitez-vous ouvrir tous les comptes cochés pour le Portefeuille global ?", 2015, false},
        {1207, 8, budget, 0, false},
        {3111, 8, budget, 0, false},
        {3107, 21, suivis, 2022, true},
        {3082, 5, suivis, 0, true},
        {3083, 5, suivis, 0, true},
        {3084, 5, suivis, 0, true},
        {3085, 5, suivis, 0, true},
        {3093, 5, suivis, 2142, true},
        {3094, 5, suivis, 0, true},
        {3095, 5, suivis, 0, true},
        {3103, 5, suivis, 0, true},
        {3104, 5, suivis, 0, true},
        {3072, 23, suivis, 0, false},
        {3073, 23, suivis, 0, false},
        {3074, 23, suivis, 0, false},
        {3075, 23, suivis, 2133, false},
        {3062, 17, suivis, 0, false},
        {3063, 17, suivis, 0, false},
        {3064, 17, suivis, 0, false},
        {3065, 17, suivis, 0, false},
        {3032, 16, suivis, 0, false},
        {3042, 16, suivis, 0, true},
        {3131, 18, "Souhaitez-vous ouvrir tous les comptes du groupe ?", 0, false},
    };
    // The display shown, and its table's non-zero figures (-1: not a table).
    auto shown = [&](const Case& c) {
        if (c.command != 0) {
            // From a group display that asks nothing, as the person chooses the menu's item.
            Window().ShowDisplay(1004, false);
            EXPECT_TRUE(Window().ObeyCommand(c.command));
        } else {
            Window().ShowDisplay(c.id, false);
        }
        EXPECT_EQ(Window().GetCurrentDisplayId(), c.id);
        auto* display = dynamic_cast<QLRMainWindowGroupeTableDisplay*>(Window().GetCurrentDisplay());
        if (display == nullptr)
            return -1;
        CPTable& table = *display->GetTableView()->GetTable();
        int figures = 0;
        for (std::int16_t row = 1; row <= table.CountRows(); ++row) {
            table.BeginRow(row);
            for (std::int16_t column = 1; column <= table.CountColumns(); ++column) {
                RGBColor color{};
                std::uint8_t style = 0;
                std::uint8_t justification = 0;
                figures += table.GetCellValue(row, column, 1, color, style, justification) != 0;
            }
            table.EndRow(row);
        }
        return figures;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        ASSERT_FALSE(group.AreModuleComptesOpen(c.option));
        prompts.ExpectAlert(c.question, 2);
        EXPECT_LE(shown(c), 0);
        EXPECT_FALSE(group.AreModuleComptesOpen(c.option));
        Leave();
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        if (!group.AreModuleComptesOpen(c.option))
            prompts.ExpectAlert(c.question, 1);
        const int figures = shown(c);
        EXPECT_TRUE(group.AreModuleComptesOpen(c.option));
        if (c.figures) {
            EXPECT_GT(figures, 0);
        }
        Leave();
        // Open, shown again: nothing is asked.
        shown(c);
        Leave();
    }
}

// "Suivi de l'épargne" has no display of the main window: its table is in a window of its own,
// which its own close command (Ctrl+W) closes.
class SavingsWindowTest : public GroupeParMoisDisplaysTest {
protected:
    static constexpr std::int32_t kSuiviEpargne = 2019;

    QLRUserBilan* Savings(QLRUserPreferences& group) {
        return dynamic_cast<QLRUserBilan*>(group.GetKindModule(QLRUserPreferences::ModuleKind::kBilanEpargne));
    }
    QLRUserBilan& OpenSavings(QLRUserPreferences& group) {
        // From the group's result by month, as the group's menu gives it.
        prompts.ExpectAlert(std::nullopt, 1);
        ShowTable(3100);
        EXPECT_TRUE(Window().ObeyCommand(kSuiviEpargne));
        QLRUserBilan* savings = Savings(group);
        EXPECT_NE(savings, nullptr);
        EXPECT_NE(savings->GetWindow(), nullptr);
        return *savings;
    }
};

TEST_F(SavingsWindowTest, ItsWindowShowsTheTableOverItsWholeContent) {
    QLRUserPreferences& group = OpenHousehold();
    CPWindow& window = *OpenSavings(group).GetWindow();
    PaneRect bounds;
    window.GetContentBounds(bounds);
    QLRTableView* table = nullptr;
    for (std::uint32_t index = 1; index <= window.CountPanes() && table == nullptr; ++index) {
        CPPane* pane = nullptr;
        if (window.GetPaneAt(index, pane))
            table = dynamic_cast<QLRTableView*>(pane);
    }
    ASSERT_NE(table, nullptr) << "the window has no table";
    PaneRect frame;
    table->GetFrame(frame);
    EXPECT_EQ(frame.right - frame.left, bounds.right - bounds.left);
    EXPECT_GT(frame.bottom - frame.top, (bounds.bottom - bounds.top) / 2);
    // It follows the window's size.
    PaneRect placed;
    window.GetFrameRect(placed);
    placed.right += 100;
    window.SetFrameRect(placed);
    QCoreApplication::processEvents();
    PaneRect wider;
    window.GetContentBounds(bounds);
    table->GetFrame(wider);
    EXPECT_EQ(wider.right - wider.left, bounds.right - bounds.left);
    EXPECT_EQ(wider.right - wider.left, frame.right - frame.left + 100);
}

// The menus of a window's bar as a person opens them: each title with its items, in order.
std::vector<std::pair<std::string, Strings>> OpenedMenus(QWidget* window) {
    std::vector<std::pair<std::string, Strings>> menus;
    auto* main = static_cast<QMainWindow*>(window);
    for (QAction* title : main->menuBar()->actions()) {
        if (title->menu() == nullptr)
            continue;
        emit title->menu()->aboutToShow();
        Strings items;
        for (QAction* item : title->menu()->actions())
            if (!item->isSeparator())
                items.push_back(platform::TitleOfMenuText(item->text()).toStdString());
        emit title->menu()->aboutToHide();
        menus.emplace_back(platform::TitleOfMenuText(title->text()).toStdString(), items);
    }
    return menus;
}

QAction* MenuItem(QWidget* window, const std::string& menu, const std::string& item) {
    for (QAction* title : static_cast<QMainWindow*>(window)->menuBar()->actions())
        if (title->menu() != nullptr && platform::TitleOfMenuText(title->text()).toStdString() == menu) {
            emit title->menu()->aboutToShow();
            for (QAction* action : title->menu()->actions())
                if (platform::TitleOfMenuText(action->text()).toStdString() == item)
                    return action;
        }
    return nullptr;
}

// While its window is in front, the savings follow-up offers its own "Suivi" and "Édition": its
// period, months, modes and statuses change from there, and no menu of the display behind it (a
// cross table's, whose texts only the table gives) stays; the main window in front again, its
// display's menus come back and the savings' go.
TEST_F(SavingsWindowTest, InFrontItsWindowOffersItsOwnMenusAndTheDisplaysComeBackAfter) {
    QLRUserPreferences& group = OpenHousehold();
    QLRUserBilan& savings = OpenSavings(group);
    // The allocations by third party, whose menu's list items only the table names.
    ShowTable(3075);
    QWidget* own = savings.GetWindow()->GetNSWindow()->GetWidget();
    QWidget* main = Window().GetMainWindow()->GetNSWindow()->GetWidget();
    own->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(own));

    const auto menus = OpenedMenus(own);
    const auto suivi = std::find_if(menus.begin(), menus.end(), [](const auto& menu) { return menu.first == "Suivi"; });
    ASSERT_NE(suivi, menus.end()) << "its own menu";
    EXPECT_EQ(std::count_if(menus.begin(), menus.end(), [](const auto& menu) { return menu.first == "Suivi"; }), 1);
    for (const char* item : {"Début de période…", "Nombre de mois…", "Montants", "Prévu", "Tout"})
        EXPECT_TRUE(Has(suivi->second, item)) << item;
    for (const auto& [title, items] : menus) {
        EXPECT_NE(title, "Groupe") << "the display's menus stay behind";
        for (const std::string& item : items)
            EXPECT_EQ(item.find("esources"), std::string::npos) << title << " › " << item;
    }
    // The months, through its own menu.
    QAction* months = MenuItem(own, "Suivi", "Nombre de mois…");
    ASSERT_NE(months, nullptr);
    ASSERT_TRUE(months->isEnabled());
    testing_analyses::AnswerMonthCount(prompts, "7");
    months->trigger();
    EXPECT_EQ(savings.GetPeriod().CountMonths(), 7);

    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    const auto back = OpenedMenus(main);
    EXPECT_TRUE(std::any_of(back.begin(), back.end(), [](const auto& menu) { return menu.first == "Groupe"; }));
    const auto cross = std::find_if(back.begin(), back.end(), [](const auto& menu) { return menu.first == "Suivi"; });
    ASSERT_NE(cross, back.end());
    EXPECT_FALSE(Has(cross->second, "Afficher les objectifs")) << "the cross table's, not the savings'";
    EXPECT_EQ(std::count_if(back.begin(), back.end(), [](const auto& menu) { return menu.first == "Suivi"; }), 1);
}

TEST_F(SavingsWindowTest, ItsCloseCommandClosesItAndNotTheMainWindowsDisplay) {
    QLRUserPreferences& group = OpenHousehold();
    QLRUserBilan& savings = OpenSavings(group);
    const std::int16_t shown = Window().GetCurrentDisplayId();
    bool enabled = false;
    bool marked = false;
    ASSERT_TRUE(savings.ValidateCommand(cp_window::kCloseCommand, enabled, marked));
    EXPECT_TRUE(enabled);
    EXPECT_TRUE(savings.ProcessCommand(cp_window::kCloseCommand));
    EXPECT_EQ(Savings(group), nullptr) << "the window is still open";
    EXPECT_EQ(Window().GetCurrentDisplayId(), shown);
}

TEST_F(GroupeParMoisDisplaysTest, ALinesChartsListShowsTheSeriesThatHasFigures) {
    OpenHousehold();
    prompts.ExpectAlert(std::nullopt, 1);
    ParMois& recettes = ShowTable(3080);
    // Expenses and receipts on two lines: the receipts' total has no expenses.
    EXPECT_TRUE(Window().ObeyCommand(9101));
    auto& module = dynamic_cast<QLRUserBilan&>(recettes.GetTableModule());
    recettes.GetTableView()->GetSelection()->SelectLeftEntry(module.GetRows().CountEntries() - 1, 0);
    auto* chart = dynamic_cast<QLRMainWindowGraphSubDisplay*>(recettes.GetSubDisplay());
    ASSERT_NE(chart, nullptr);
    QLRGraph& graph = *chart->GetGraph();
    ASSERT_EQ(graph.CountSeries(), 2);
    EXPECT_EQ(graph.GetSeriesTotal(1, true), 0);
    EXPECT_EQ(graph.GetLegendList()->GetSeries(), 2) << "the receipts, as the bars";
    Str255 title{};
    std::int16_t column = 0;
    bool visible = false;
    graph.GetLegendHeader()->GetColumnTitle(1, column, visible, title);
    Str255 name{};
    graph.GetSeriesName(2, name);
    EXPECT_EQ(Utf8(title), Utf8(name));
    Grab("mainwindow-group-recettes-graphique-du-total");
}

// The rectangle a chart's frame spans: from its value axis and its lowest floor to the back of its
// ceiling (each frame line starts with a 4-point tick left of the axis and runs the depth back).
struct ChartPlot {
    double left = 0;
    double right = 0;
    double bottom = 0;
    double top = 0;
    bool found = false;
};

ChartPlot PlotFramed(const testing_views::RecordingContext& context) {
    ChartPlot plot;
    const auto& calls = context.Calls();
    for (std::size_t i = 0; i + 3 < calls.size(); ++i) {
        const auto& move = calls[i];
        if (move.name != "MoveToPoint" || calls[i + 1].name != "AddLineToPoint" ||
            calls[i + 2].name != "AddLineToPoint" || calls[i + 3].name != "AddLineToPoint")
            continue;
        const auto& axis = calls[i + 1].numbers;
        const auto& back = calls[i + 2].numbers;
        const auto& end = calls[i + 3].numbers;
        if (std::abs(axis[0] - move.numbers[0] - 4) > 1e-3 || std::abs(axis[1] - move.numbers[1]) > 1e-3)
            continue;
        const double depth = back[0] - axis[0];
        const double low = std::min(axis[1], end[1] - depth);
        const double high = std::max(back[1], end[1]);
        plot.left = axis[0];
        plot.right = plot.found ? std::max(plot.right, end[0]) : end[0];
        plot.bottom = plot.found ? std::min(plot.bottom, low) : low;
        plot.top = plot.found ? std::max(plot.top, high) : high;
        plot.found = true;
    }
    return plot;
}

// A value label: a turned text of figures (the category names are words, the grid's labels upright).
bool IsValueLabel(const testing_charts::DrawnText& text) {
    if (text.angle == 0)
        return false;
    bool digit = false;
    for (const char c : text.text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
            return false;
        digit = digit || (c >= '0' && c <= '9');
    }
    return digit;
}

TEST_F(GroupeParMoisDisplaysTest, AChartsValueLabelsStayInsideItsPlotAndItsLegendReadsInTheProgramsFont) {
    OpenHousehold();
    Window().GetWindow()->SetFrameRect(PaneRect{20, 20, 780, 1260});
    testing_views::ProcessEvents();
    const QString programFont = QFontInfo(QApplication::font()).family();
    prompts.ExpectAlert(std::nullopt, 1);
    // The receipts, then the expenses: bars over zero, then under it.
    for (const std::int16_t id : {3080, 3090}) {
        ParMois& display = ShowTable(id);
        auto& module = dynamic_cast<QLRUserBilan&>(display.GetTableModule());
        display.GetTableView()->GetSelection()->SelectLeftEntry(module.GetRows().CountEntries() - 1, 0);
        auto* sub = dynamic_cast<QLRMainWindowGraphSubDisplay*>(display.GetSubDisplay());
        ASSERT_NE(sub, nullptr) << id;
        // Curves, areas, points, joined points, and bars (in the picture).
        for (const std::int32_t kind : {910, 911, 912, 913, 914}) {
            SCOPED_TRACE(std::to_string(id) + " " + std::to_string(kind));
            ASSERT_TRUE(Window().ObeyCommand(kind));
            testing_views::ProcessEvents();
            platform::graphicBaseView* chart = sub->GetGraph()->GetChartView()->GetChartView();
            ASSERT_NE(chart, nullptr);
            testing_views::RecordingContext context;
            chart->DrawRect(context, chart->Bounds());
            const ChartPlot plot = PlotFramed(context);
            ASSERT_TRUE(plot.found);
            int labels = 0;
            for (const auto& text : testing_charts::Texts(context)) {
                if (!IsValueLabel(text))
                    continue;
                ++labels;
                platform::TextStyle style;
                style.font.size = text.size;
                const double length = context.MeasureText(text.text, style).width;
                const platform::LabelBox box = platform::LabelBox::Turned(
                    text.x, text.y, text.angle / 180 * std::numbers::pi, length, -text.size / 4, 3 * text.size / 4);
                for (std::size_t corner = 0; corner < 4; ++corner) {
                    EXPECT_GE(box.xs[corner], plot.left - 0.5) << text.text;
                    EXPECT_LE(box.xs[corner], plot.right + 0.5) << text.text;
                    EXPECT_GE(box.ys[corner], plot.bottom - 0.5) << text.text;
                    EXPECT_LE(box.ys[corner], plot.top + 0.5) << text.text;
                }
            }
            EXPECT_GT(labels, 0);
            // The legend's lines: the series' names, in the program's font.
            Str255 name{};
            sub->GetGraph()->GetSeriesName(sub->GetGraph()->CountSeries(), name);
            int legend = 0;
            for (const auto& call : context.Named("ShowText")) {
                if (call.text != Utf8(name))
                    continue;
                ++legend;
                platform::TextStyle style;
                style.family = call.family;
                style.face = call.face;
                style.font.size = call.numbers[3];
                EXPECT_EQ(QFontInfo(platform::FontOfTextStyle(style)).family().toStdString(), programFont.toStdString());
            }
            EXPECT_EQ(legend, 1) << Utf8(name);
        }
        Grab(id == 3080 ? "mainwindow-group-recettes-graphique-libelles" : "mainwindow-group-depenses-graphique-libelles");
    }
}

TEST_F(GroupeParMoisDisplaysTest, NothingShowsTheDisplayHalfMadeWhileItsPanesFade) {
    OpenYear();
    // As in the program, the lower pane fades from one thing to the next.
    platform::SetViewAnimationAvailable(true);
    platform::SetViewAnimationDurationScale(0.1);
    for (const std::int16_t id : {3080, 3100}) {
        SCOPED_TRACE(id);
        Leave();
        // What a person sees at the first turn of the event loop after the click.
        std::string seen;
        bool menu = false;
        QTimer::singleShot(0, [&] {
            if (auto* display = dynamic_cast<ParMois*>(Window().GetCurrentDisplay()))
                seen = Label(*display);
            menu = InBar("Suivi");
        });
        ParMois& display = ShowTable(id);
        testing_views::ProcessEvents();
        auto& module = dynamic_cast<QLRUserBilan&>(display.GetTableModule());
        Str255 first{};
        Str255 last{};
        DateToPString(module.GetPeriod().GetStartDate(), first);
        DateToPString(module.GetPeriod().GetEndDate(), last);
        EXPECT_EQ(seen, "Période du " + Utf8(first) + " au " + Utf8(last));
        EXPECT_TRUE(menu) << "the display's menu";
    }
    platform::SetViewAnimationDurationScale(1);
    platform::SetViewAnimationAvailable(false);
}

}  // namespace

}  // namespace main_window_groupe_par_mois_displays_test
