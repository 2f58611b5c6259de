/*
 * Builds the group, its records and the table over them, then reads and selects cells by label so
 * that tests need no row numbers. MakeGroup comes first because everything else uses the group it
 * stores. Records are then added to the sets, and Open creates the module and the view that the
 * cell and selection helpers work on. The module and the view point at each other, so they are
 * also taken down in a set order.
 */
#pragma once
// A new company group with two accounts, "Courant.cpt" and "Livret.cpt", both open, and its chart
// of accounts shown in a table view of a host window; the clock at 15 June 2024, noon, in Paris.

#include "app/business/accounting/QLRUserPlan.h"
#include "documents/account/QLRCompte.h"
#include "framework/lists/CPTableSelection.h"
#include "framework/lists/CPTableView.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "tests/app/group/analyses/UserAnalysisTesting.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace testing_plan {

using testing_group_comptes::AddNamed;
using testing_group_comptes::IdOf;
using testing_pstring::Bytes;
using testing_pstring::P;

class PlanTest : public testing_group_comptes::GroupComptesTest<> {
protected:
    PlanTest() {
        platform::EnsureApplication();
        // Noon in Paris is 10:00 UTC here, as summer time is two hours ahead.
        platform::SetClockOverride(1718445600);
    }
    // The view holds references to the module's table, corner, columns and rows, so it must go
    // first, and the module must forget it before that. Left to themselves, the members would be
    // destroyed in reverse order of declaration, module first.
    ~PlanTest() override {
        if (module != nullptr)
            module->SetTableView(nullptr);
        view.reset();
        module.reset();
    }

    // The group and its two accounts, opened.
    void MakeGroup() {
        group = &NewGroup();
        a = group->OpenCompte(1, false);
        b = group->OpenCompte(2, false);
        // A failed assertion here returns from MakeGroup only; the calling test goes on unless it
        // checks for failures itself.
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        // A new group comes with its usual categories, which the accounts take in.
        for (CPResourceSet* set : {group->GetCategoriesSet(), group->GetTiersSet(), group->GetTauxTVASet(),
                                   a->GetCategoriesSet(), a->GetTiersSet(), a->GetTauxTVASet(), b->GetCategoriesSet(),
                                   b->GetTiersSet(), b->GetTauxTVASet()})
            while (set->CountResources() > 0)
                set->Remove(set->GetIDAt(1, true));
    }

    std::int16_t AddCategorie(CPResourceSet* set, const std::string& name, std::uint8_t type,
                              const std::string& number = "", bool noExport = false) {
        Categorie record(type);
        record.type = type;
        // A category's account number holds 14 characters and a third party's 15; longer text is
        // cut to the limit given.
        CopyPString(record.noCompte, P(number).GetPtr(), 14);
        record.dontExportTiers = noExport ? 1 : 0;
        return AddNamed<Categorie>(set, name, record);
    }
    std::int16_t AddTiers(CPResourceSet* set, const std::string& name, std::uint8_t type,
                          const std::string& number = "") {
        UserTiers record;
        record.type = type;
        CopyPString(record.noCompte, P(number).GetPtr(), 15);
        return AddNamed<UserTiers>(set, name, record);
    }
    // "absent" tells a category that does not exist from one whose number is empty.
    std::string NumberOf(CPResourceSet* set, const std::string& name) {
        const std::int16_t id = IdOf(set, name);
        if (id == 0)
            return "absent";
        Categorie record;
        set->SafeGet(id, &record, sizeof record);
        return Bytes(record.noCompte);
    }
    std::string TiersNumber(const std::string& name) {
        UserTiers record;
        group->GetTiersSet()->SafeGet(IdOf(group->GetTiersSet(), name), &record, sizeof record);
        return Bytes(record.noCompte);
    }

    // The table is opened before the view is built on its parts, and the panes exist before the
    // module is given the view.
    QLRUserPlan& Open() {
        module = std::make_unique<QLRUserPlan>(*group);
        module->OpenTable(nullptr);
        view = std::make_unique<QLRTableView>(*module, module->GetTable(), &module->GetCorner(), &module->GetColumns(),
                                              &module->GetRows(), &host, 1, 0, 0, 1200, 600);
        view->CreatePanes();
        module->SetTableView(view.get());
        return *module;
    }

    // The row of the label, 0 when none.
    std::int16_t RowOf(const std::string& label) {
        for (std::int16_t row = 1; row <= module->CountItems(); ++row)
            if (Bytes(module->Item(row).label) == label)
                return row;
        return 0;
    }
    // Gathers what GetCellText returns through its separate arguments, with the text as plain
    // bytes for comparison.
    struct Shown {
        std::string text;
        RGBColor color;
        std::uint8_t style;
        std::uint8_t justification;
    };
    // The cell of the row of that label in a table column (1 the group's).
    Shown Cell(const std::string& label, std::int16_t column) {
        const std::int16_t row = RowOf(label);
        // An unknown label fails the test but does not stop it; the cell is then asked for at row
        // 0.
        EXPECT_NE(row, 0) << label;
        Shown shown{};
        Str255 text{};
        module->GetTable().GetCellText(row, column, 1, text, shown.color, shown.style, shown.justification);
        shown.text = Bytes(text);
        return shown;
    }
    void SelectLine(const std::string& label) { view->GetSelection()->SelectLeftEntry(RowOf(label), 0); }
    void SelectColumn(std::int16_t column) { view->GetSelection()->SelectTopEntry(column, 0); }
    // SelectCell takes the column before the row, the reverse of GetCellText.
    void SelectCell(const std::string& label, std::int16_t column) {
        view->GetSelection()->SelectCell(column, RowOf(label), 0);
    }

    // The group and both accounts are null until MakeGroup runs, and are not deleted here.
    QLRUserPreferences* group = nullptr;
    QLRCompte* a = nullptr;
    QLRCompte* b = nullptr;
    testing_views::PaneHost host{1200, 600};
    std::unique_ptr<QLRTableView> view;
    std::unique_ptr<QLRUserPlan> module;
};

}  // namespace testing_plan
