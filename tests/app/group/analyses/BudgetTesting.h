#pragma once
// The group of three accounts of the group analyses' tests, A (euros) and B (dollars at two euros)
// ticked for the budget and C not, with two budget lines: "Maison" over the category "Loyer" and
// "Loisirs" over "Cinema". The budget module is shown in a table view of a host, with a formula
// field and a cell-action pop-up that the test holds.

#include "app/account/analyses/QLRTableView.h"
#include "app/group/analyses/budget/QLRUserBudget.h"
#include "framework/lists/CPTableSelection.h"
#include "platform/time/Timer.h"
#include "tests/app/account/analyses/AnalysisTesting.h"
#include "tests/documents/group/ThreeComptesTesting.h"
#include "tests/testing/PaneHost.h"

#include <memory>
#include <string>

namespace testing_budget {

using testing_analyses::TableCell;
using testing_analyses::Titles;

// Rows 1 and 2 are "Maison" and "Loisirs", 3 "Total", 4 "Cumul".
constexpr std::int16_t kMaisonRow = 1;
constexpr std::int16_t kLoisirsRow = 2;
constexpr std::int16_t kTotalRow = 3;
constexpr std::int16_t kCumulRow = 4;

// The display's controls as the test sets them.
class BudgetDouble : public QLRUserBudget {
public:
    using QLRUserBudget::QLRUserBudget;

    void GetFieldText(StringPtr text) override { testing_pstring::P(field).CopyTo(text); }
    void SetFieldText(ConstStringPtr text) override { field = testing_pstring::Bytes(text); }
    bool FieldHasFocus() override { return focused; }
    void InsertInField(ConstStringPtr text) override { field += testing_pstring::Bytes(text); }
    void SelectFieldText() override { ++selections; }
    std::int32_t TakeActionPopupChoice() override {
        const std::int32_t taken = popup;
        popup = -1;
        return taken;
    }

    std::string field;
    bool focused = false;
    int selections = 0;
    std::int32_t popup = -1;
};

class BudgetTest : public testing_three_comptes::ThreeComptesTest<> {
protected:
    BudgetTest() {
        platform::EnsureApplication();
        for (QLRCompte* compte : {a, b, c})
            if (CompteCategorie(*compte, "Cinema") == 0)
                testing_three_comptes::AddNamed<Categorie>(compte->GetCategoriesSet(), "Cinema", Categorie(1));
        testing_three_comptes::AddNamed<Categorie>(group->GetCategoriesSet(), "Cinema", Categorie(1));
        maison = File("Loyer", "Maison");
        loisirs = File("Cinema", "Loisirs");
        for (std::int32_t position : {1, 2, 3})
            group->SetCompteInModule(position, QLRUserBudget::kModuleNumber, position != 3);
        EXPECT_TRUE(group->IsCompteInModule(2, QLRUserBudget::kModuleNumber));
        EXPECT_FALSE(group->IsCompteInModule(3, QLRUserBudget::kModuleNumber));
        SetPeriod(1, 2024, 12);
    }
    ~BudgetTest() override {
        module.reset();
        views.clear();
    }

    // The group's category under the budget line (made when new); the line's id.
    std::int16_t File(const std::string& categorie, const std::string& poste) {
        const CPPString categorieName = testing_pstring::P(categorie);
        const CPPString posteName = testing_pstring::P(poste);
        EXPECT_TRUE(group->MoveCategorieToPoste(categorieName.GetPtr(), posteName.GetPtr(), true));
        return testing_three_comptes::IdOf(group->GetPostesSet(), poste);
    }

    // The stored period: `count` months from the first of the month.
    void SetPeriod(std::uint16_t month, std::uint16_t year, std::int32_t count, std::uint16_t mode = 1,
                   bool average = false) {
        QLRUserBudgetPrefs prefs;
        group->GetBudgetPrefs(prefs);
        CPMonthPeriod period(month, year, month, year);
        period.SetMonthCount(count);
        prefs.period.begin = period.GetStartDate();
        prefs.period.end = period.GetEndDate();
        prefs.displayMode = mode;
        prefs.showObjectifs = average ? 1 : 0;
        group->SetBudgetPrefs(prefs);
    }

    // An operation of the account in the month of 2024 (or another year) and category.
    void AddOp(QLRCompte& compte, const std::string& categorie, double montant, std::uint16_t month,
               std::uint8_t status = operation_status::kCommitted, std::uint16_t year = 2024) {
        Operation operation = Made(compte, montant, categorie, "", status);
        operation.mois = month;
        operation.date = MakeCPDate(15, month, year);
        std::uint32_t position = 0;
        compte.AddOperation(operation, position, false);
    }

    // The module in a table view of the host, opened without a window of its own.
    BudgetDouble& Open(bool registered = true) {
        module = std::make_unique<BudgetDouble>(*group, registered);
        views.push_back(testing_analyses::MakeTableView(*module, host));
        module->OpenWindow(nullptr);
        return *module;
    }
    QLRTableView& View() { return *views.back(); }
    CPTableSelection& Selection() { return *View().GetSelection(); }
    // A cell of the table (row, column) selected alone, or added to the selection.
    void SelectCell(std::int16_t row, std::int16_t column, bool add = false) {
        Selection().SelectCell(column, row, add ? 0x0100 : 0);
    }

    double Cell(std::int16_t row, std::int16_t column, std::int16_t line = 1) {
        return TableCell(module->GetTable(), row, column, line);
    }
    double Budgeted(std::int16_t poste, std::uint16_t month, std::uint16_t year = 2024) {
        return group->GetUserTotaux()->GetBudgetedAmount(poste, month, year);
    }
    void Budget(std::int16_t poste, std::uint16_t month, double amount, std::uint16_t year = 2024) {
        group->GetUserTotaux()->SetBudgetedAmount(poste, month, year, amount);
    }
    std::string Memo(std::int16_t poste, std::uint16_t month, std::uint16_t year = 2024) {
        Str255 formula{};
        module->GetCellFormula(poste, month, year, formula);
        return testing_pstring::Bytes(formula);
    }
    void SetMemo(std::int16_t poste, std::uint16_t month, const std::string& formula, std::uint16_t year = 2024) {
        PosteExtraItem extra(month, year);
        group->GetPosteExtraItem(poste, month, year, extra);
        testing_pstring::P(formula).CopyTo(extra.formula);
        group->SetPosteExtraItem(poste, month, year, extra);
    }
    bool HasExtra(std::int16_t poste, std::uint16_t month, std::uint16_t year = 2024) {
        PosteExtraItem extra;
        return group->GetPosteExtraItem(poste, month, year, extra);
    }
    std::string Command(std::int32_t command) {
        bool enabled = false;
        bool marked = false;
        if (!module->ValidateCommand(command, enabled, marked))
            return "not handled";
        return std::string(enabled ? "on" : "off") + (marked ? " marked" : "");
    }

    testing_modules::MenuTitles menu;
    testing_views::PaneHost host{900, 300};
    std::vector<std::unique_ptr<QLRTableView>> views;
    std::unique_ptr<BudgetDouble> module;
    std::int16_t maison = 0;
    std::int16_t loisirs = 0;
};

}  // namespace testing_budget
