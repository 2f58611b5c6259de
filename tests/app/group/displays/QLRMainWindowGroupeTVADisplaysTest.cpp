// The group's VAT calculation and its returns in the main window, on a copy of the sample joinery
// whose business account bears a sales rate with operations in one month: the toolbar's
// "Justification" following the table's selection, the justification and the returns shown under
// the family's strip instead of windows, the menus, and the pictures.

#include "tests/app/group/displays/GroupSettingsTesting.h"
#include "tests/app/group/displays/GroupYearTesting.h"
#include "tests/documents/account/AccountTesting.h"

#include "app/group/displays/QLRMainWindowGroupeListEditors.h"
#include "app/group/displays/QLRMainWindowGroupeReportDisplays.h"
#include "app/group/displays/QLRMainWindowGroupeTVADisplays.h"
#include "framework/lists/CPTableSelection.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "framework/views/CPButton.h"
#include "model/records/GroupListRecords.h"

namespace {

using namespace testing_group_settings;

class TVADisplaysTest : public GroupSettingsFixture {
protected:
    // The joinery with a 20 % sales rate on its business account and two sales in the first month
    // of its year of operations.
    QLRUserPreferences& OpenWithSales() {
        QLRUserPreferences& group = OpenJoinery();
        group.SetCompteInModule(1, QLRUserTVA::kModuleNumber, true);
        QLRCompte* compte = group.TakeCompte(1);
        EXPECT_NE(compte, nullptr);
        TauxTVA rate;
        rate.affectation = 1;
        rate.typeOfTaux = 1;
        rate.taux = 20.0;
        CPResourceSet& rates = *compte->GetTauxTVASet();
        const std::int16_t id = rates.GetUniqueID();
        rates.Add(id, Mac("Ventes 20").GetPtr(), &rate, sizeof rate);
        const CPMonthPeriod year = testing_group_year::YearOfOperations(group);
        const std::uint16_t first = static_cast<std::uint16_t>(GetCPDateMonth(year.GetStartDate()));
        const std::uint16_t firstYear = static_cast<std::uint16_t>(GetCPDateYear(year.GetStartDate()));
        month = CPMonthPeriod(first, firstYear, first, firstYear);
        for (const double amount : {1200.0, 600.0}) {
            Operation operation = testing_account::MakeOperation("Vente", amount, 2, month.GetStartDate() + 86400 * 9);
            operation.montantTva = amount / 6;
            operation.tva = static_cast<std::uint16_t>(id);
            operation.datePointe = operation.date;
            operation.mois = static_cast<std::uint16_t>(GetCPDateMonth(operation.date));
            std::uint32_t at = 0;
            compte->AddOperation(operation, at, false);
        }
        QLRUserCalculTVAPrefs prefs;
        group.GetCalculTVAPrefs(prefs);
        prefs.frequence = qlr_tva_frequence::kMois;
        group.SetCalculTVAPrefs(prefs);
        return group;
    }
    // The column of the period holding that date; 0 for none.
    static std::int16_t ColumnOf(QLRMainWindowGroupeCalculTVADisplay& display, CPDate date) {
        for (std::int16_t n = 1; n <= display.CountItems(); ++n)
            if (display.Item(n).GetFirstDay() <= date && date <= display.Item(n).GetLastDay())
                return n;
        return 0;
    }
    bool Enabled(std::int32_t command) {
        bool enabled = false;
        bool marked = false;
        return Window().FindCommandStatus(command, enabled, marked) && enabled;
    }
    CPButton* ToolbarButton(QLRMainWindowGroupeCalculTVADisplay& display, std::int32_t command) {
        CPPane* pane = nullptr;
        for (std::uint32_t i = 1; display.GetToolbar()->GetPaneAt(i, pane); ++i)
            if (auto* button = dynamic_cast<CPButton*>(pane); button != nullptr && button->GetCommand() == command)
                return button;
        return nullptr;
    }

    CPMonthPeriod month;
};

TEST_F(TVADisplaysTest, TheJustificationOfASelectedPeriodShowsUnderTheStripWithoutTheAssistant) {
    OpenWithSales();
    auto& display = Show<QLRMainWindowGroupeCalculTVADisplay>(3122);
    EXPECT_EQ(Window().GetSegmentTopView()->GetFamilyId(), 3121);
    const Strings bar = Bar();
    const auto groupe = std::find(bar.begin(), bar.end(), "Groupe");
    ASSERT_NE(groupe, bar.end());
    EXPECT_EQ(*(groupe + 1), "TVA");
    EXPECT_TRUE(Has(MenuItems(2), "Justification…"));
    CPButton* justification = ToolbarButton(display, 3953);
    ASSERT_NE(justification, nullptr);
    EXPECT_EQ(justification->GetWidth(), 140);
    ASSERT_NE(ToolbarButton(display, 3903), nullptr);

    // Nothing, then a cell: no justification.
    EXPECT_FALSE(Enabled(3953));
    EXPECT_FALSE(justification->IsEnabled());
    const std::int16_t column = ColumnOf(display, month.GetStartDate() + 86400 * 9);
    ASSERT_NE(column, 0);
    display.GetTableView()->GetSelection()->SelectCell(column, 1, 0);
    EXPECT_FALSE(Enabled(3953));
    // The month's whole column.
    display.GetTableView()->GetSelection()->SelectTopEntry(column, 0);
    EXPECT_TRUE(Enabled(3953));
    EXPECT_TRUE(justification->IsEnabled());
    Grab("group-vat-calculation");

    EXPECT_TRUE(Window().ObeyCommand(3953));
    testing_views::ProcessEvents();
    auto* shown = dynamic_cast<QLRMainWindowGroupeJustificationTVADisplay*>(Window().GetCurrentDisplay());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(CPWindow::GetCurrentModalWindow(), nullptr) << "no assistant";
    EXPECT_EQ(shown->GetReport().GetInfos().debut, month.GetStartDate());
    EXPECT_EQ(shown->GetReport().GetInfos().fin, month.GetEndDate());
    EXPECT_EQ(Window().GetSegmentTopView()->GetFamilyId(), 3121);
}

// The menu of what the lower pane shows is the display's: it leaves with the display, for the
// justification shown in its place as for the welcome page once the group is closed.
TEST_F(TVADisplaysTest, TheLowerPanesMenuLeavesWithTheDisplay) {
    OpenWithSales();
    auto& display = Show<QLRMainWindowGroupeCalculTVADisplay>(3122);
    const std::int16_t column = ColumnOf(display, month.GetStartDate() + 86400 * 9);
    ASSERT_NE(column, 0);
    // The month's column: its chart below, the justification enabled.
    display.GetTableView()->GetSelection()->SelectTopEntry(column, 0);
    ASSERT_TRUE(InBar("Graphique")) << "the column's chart below the table";
    EXPECT_TRUE(Window().ObeyCommand(3953));
    testing_views::ProcessEvents();
    ASSERT_NE(dynamic_cast<QLRMainWindowGroupeJustificationTVADisplay*>(Window().GetCurrentDisplay()), nullptr);
    EXPECT_FALSE(InBar("Graphique"));

    auto& again = Show<QLRMainWindowGroupeCalculTVADisplay>(3122);
    again.GetTableView()->GetSelection()->SelectCell(column, 1, 0);
    ASSERT_TRUE(InBar("Détail")) << "the cell's operations below the table";
    app->CloseGroup();
    testing_views::ProcessEvents();
    EXPECT_EQ(Window().GetCurrentItemId(), qlr_item::kHome);
    for (const char* menu : {"Détail", "Groupe", "TVA"})
        EXPECT_FALSE(InBar(menu)) << menu;
}

TEST_F(TVADisplaysTest, TheDeclaredAndOutstandingVatGoTogetherThroughTheMenu) {
    OpenWithSales();
    Show<QLRMainWindowGroupeCalculTVADisplay>(3122);
    const auto marked = [this](std::int32_t command) {
        bool enabled = false;
        bool mark = false;
        Window().FindCommandStatus(command, enabled, mark);
        return mark;
    };
    // From both shown, hiding the declared VAT hides the outstanding one; showing the outstanding
    // VAT shows the declared one again.
    if (!marked(3901)) {
        EXPECT_TRUE(Window().ObeyCommand(3901));
    }
    struct Step {
        std::int32_t command;
        bool declared;
        bool outstanding;
    };
    for (const Step& step : {Step{0, true, true}, Step{3900, false, false}, Step{3901, true, true}}) {
        SCOPED_TRACE(step.command);
        if (step.command != 0) {
            EXPECT_TRUE(Window().ObeyCommand(step.command));
        }
        EXPECT_EQ(marked(3900), step.declared);
        EXPECT_EQ(marked(3901), step.outstanding);
    }
}

TEST_F(TVADisplaysTest, TheReturnsListComesFromTheVatMenuWithItsSetMenu) {
    OpenWithSales();
    Show<QLRMainWindowGroupeCalculTVADisplay>(3121);
    EXPECT_TRUE(Window().ObeyCommand(3902));
    testing_views::ProcessEvents();
    auto* returns = dynamic_cast<QLRMainWindowGroupeListEditor*>(Window().GetCurrentDisplay());
    ASSERT_NE(returns, nullptr);
    EXPECT_EQ(returns->GetSubId(), 3124);
    EXPECT_EQ(Window().GetSegmentTopView()->GetFamilyId(), 3121);
    EXPECT_TRUE(InBar("Declaration de TVA"));
    EXPECT_FALSE(InBar("TVA"));
    EXPECT_EQ(returns->GetSplitView(), nullptr);
    Grab("group-vat-returns");
}

}  // namespace
