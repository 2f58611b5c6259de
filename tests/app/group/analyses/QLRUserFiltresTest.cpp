// The group's filter totals over the three accounts (A in euros, B in dollars, C): the filters of
// a group sheet by month across the accounts, the modes and shown statuses, the average, the
// details, and the sheet and filter commands on the group's sets.

#include "app/group/analyses/QLRUserFiltres.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/views/CPWindow.h"
#include "platform/views/PlatformWindow.h"
#include "framework/lists/CPTableSelection.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/records/SelectionMask.h"
#include "model/sets/QLRSelectionMaskSet.h"
#include "platform/system/SystemInfo.h"
#include "tests/app/group/analyses/UserAnalysisTesting.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace testing_user_analyses;
namespace fcmd = qlr_filtres_command;

// The tests put sheets, filters and operations into the group first and call Open last, because
// the module gets its period, mode, average and sheet from the preferences that Open stores in the
// group. The two sets belong to the group, and a test may also look at them after the module has
// changed them.
class UserFiltresTest : public UserAnalysisTest {
protected:
    UserFiltresTest() : filters(group->GetFiltersSet()), sheets(group->GetFiltersSetsSet()) {}

    // A filter of the group on the group's category (and allocation), on that sheet (0: base).
    std::int16_t AddFilter(const std::string& label, const std::string& categorie, std::int16_t sheet = 0,
                           const std::string& affectation = "") {
        QLRSelectionMask mask;
        // The owner is declared after the mask, so it is destroyed first, while the mask it refers
        // to is still alive.
        qlr_mask_set::Owner owner(mask);
        CPArray_T<std::int16_t> ids(5);
        ids.AddItem(GroupCategorie(categorie));
        ids.ToHandle(mask.categories, CPArray::kTwoByteCount);
        // Without an allocation the mask's allocation list stays as constructed, so the filter is
        // set up on its category alone.
        if (!affectation.empty()) {
            CPArray_T<std::int16_t> allocations(5);
            allocations.AddItem(GroupAffectation(affectation));
            allocations.ToHandle(mask.affectations, CPArray::kTwoByteCount);
        }
        // The group hands the set out as a plain CPResourceSet; the cast is needed for the Add
        // that takes a mask.
        auto* masks = dynamic_cast<QLRSortedMaskSet*>(filters);
        EXPECT_NE(masks, nullptr);
        const std::int16_t id = filters->GetUniqueID();
        masks->Add(id, testing_pstring::P(label).GetPtr(), mask, nullptr);
        // The filter is in the set before it is moved. With sheet 0 it stays where Add put it,
        // which is the base sheet that Open shows by default.
        if (sheet != 0)
            sheets->MoveSubItem(id, sheet);
        return id;
    }
    std::int16_t AddSheet(const std::string& label) {
        const std::int16_t id = sheets->GetUniqueID();
        sheets->Add(id, testing_pstring::P(label).GetPtr(), nullptr, 0, nullptr);
        return id;
    }
    // The period, mode, average and sheet stored, then the module opened in a window of its own.
    std::unique_ptr<QLRUserFiltres> Open(std::uint16_t m0, std::uint16_t y0, std::uint16_t m1, std::uint16_t y1,
                                         std::uint16_t mode = 1, bool average = false, std::int16_t sheet = 0) {
        // The stored preferences are read before they are changed, so the fields not set here keep
        // the group's values when the whole record is written back.
        QLRCompteFiltresPrefs prefs;
        group->GetFiltresPrefs(prefs);
        prefs.period.begin = MakeCPDate(1, m0, y0);
        // The 28th exists in every month, so any month can end the period. Open(12, 2024, 1, 2025)
        // gives 1 December 2024 to 28 January 2025, which is two month columns.
        prefs.period.end = MakeCPDate(28, m1, y1);
        prefs.displayMode = mode;
        prefs.showAverage = average ? 1 : 0;
        prefs.setID = static_cast<std::uint16_t>(sheet);
        group->SetFiltresPrefs(prefs);
        auto module = std::make_unique<QLRUserFiltres>(*group, false);
        ShowIn(*module);
        module->OpenModule(nullptr);
        return module;
    }
    // Rows count from 1 in the order shown: after "Ventes|Courses|Total", Select(module, 1) picks
    // Ventes.
    static void Select(QLRUserFiltres& module, std::int16_t row) {
        module.GetTableView()->GetSelection()->SelectLeftEntry(row, 0);
    }

    CPResourceSet* filters;
    CPResourceSet* sheets;
};

// The rent is spread over two accounts, two currencies and three statuses (1, 2 and 0), so a wrong
// sum shows which operation was left out or not converted.
TEST_F(UserFiltresTest, AFiltersRowTotalsItsOperationsInEveryAccountByMonth) {
    AddFilter("[Perso] Loyer", "Loyer");
    AddFilter("Vente", "Ventes");
    AddAt(*a, -100.0, "Loyer", "", 1, 6, 2024);
    AddAt(*b, -50.0, "Loyer", "", 2, 6, 2024);  // 100 euros
    AddAt(*a, -10.0, "Loyer", "", 0, 6, 2024);
    AddAt(*a, 300.0, "Ventes", "", 1, 6, 2024);
    auto module = Open(6, 2024, 6, 2024, 1, true);
    // Vente comes first though it was added second, and though Loyer would come before it by shown
    // name. The rows follow neither the order of adding nor the shown names.
    EXPECT_EQ(Titles(module->GetRows()), "Vente|Loyer|Total") << "the bracketed part is not shown";
    EXPECT_EQ(Titles(*module->GetAnalysis().GetMonthColumns()), "Juin 24|Total|Moyenne");
    // -100 and -10 from A, and -50 dollars from B counted as -100 euros, make -210.
    EXPECT_DOUBLE_EQ(Cell(*module, 2, 1), -210.0);
    EXPECT_DOUBLE_EQ(Cell(*module, 2, 3), Cell(*module, 2, 2)) << "one month: the average is the total";
    // Row 3 is the Total row: 300 of sales less 210 of rent leaves 90.
    EXPECT_DOUBLE_EQ(Cell(*module, 3, 1), 90.0);

    // Committed operations hidden (1901) leave every mode's cells.
    module->ProcessCommand(1901);
    EXPECT_FALSE(module->GetShowEngage());
    struct Case {
        std::uint16_t mode;
        std::int16_t line;
        double loyer;
    };
    for (const Case& c : {Case{1, 1, -110.0}, Case{2, 1, -110.0}, Case{3, 1, -10.0}, Case{3, 2, 0.0},
                          Case{3, 3, -100.0}, Case{4, 1, -110.0}}) {
        module->SetDisplayMode(c.mode);
        EXPECT_DOUBLE_EQ(Cell(*module, 2, 1, c.line), c.loyer) << c.mode << " " << c.line;
    }
}

TEST_F(UserFiltresTest, TheYearBeforeTakesTheSameMonthsAcrossTheNewYear) {
    AddFilter("Loyer", "Loyer");
    AddAt(*a, -100.0, "Loyer", "", 1, 12, 2024);
    AddAt(*a, -200.0, "Loyer", "", 1, 1, 2025);
    AddAt(*a, -30.0, "Loyer", "", 1, 12, 2023);
    AddAt(*a, -40.0, "Loyer", "", 1, 1, 2024);
    auto module = Open(12, 2024, 1, 2025, 4);
    EXPECT_DOUBLE_EQ(Cell(*module, 1, 1, 1), -100.0);
    EXPECT_DOUBLE_EQ(Cell(*module, 1, 1, 2), -30.0);
    EXPECT_DOUBLE_EQ(Cell(*module, 1, 2, 1), -200.0);
    EXPECT_DOUBLE_EQ(Cell(*module, 1, 2, 2), -40.0);
    // Column 3 is the total, straight after the two months as the average is off: -30 and -40 make
    // -70.
    EXPECT_DOUBLE_EQ(Cell(*module, 1, 3, 2), -70.0);

    // A month's detail lists the operations of that month a year earlier for the N-1 line.
    RecordingGroupOpener opener;
    std::unique_ptr<QLRDetailFilter> detail(
        static_cast<QLRDetailFilter*>(module->GetTable().GetCellObject(1, 2, 2, false)));
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(Listed(*detail), "-40.00");
    // With a single filter, row 2 is the Total row. Asking for its detail raises this alert and
    // gives no object.
    prompts.ExpectAlert("Impossible d'obtenir le d\xC3\xA9tail de sommes de filtres, d\xC3\xA9sol\xC3\xA9 !");
    EXPECT_EQ(module->GetTable().GetCellObject(2, 1, 1, true), nullptr);
}

TEST_F(UserFiltresTest, DeletingASheetDeletesItsFiltersFromTheGroup) {
    const std::int16_t maison = AddSheet("Maison");
    const std::int16_t one = AddFilter("Loyer", "Loyer", maison);
    const std::int16_t two = AddFilter("Ventes", "Ventes", maison);
    // This filter stays on the base sheet. It shows that the deletion is limited to the sheet's
    // own filters, and it gives the module a row to show afterwards.
    const std::int16_t kept = AddFilter("Autre", "Loyer");
    auto module = Open(6, 2024, 6, 2024, 1, false, maison);
    EXPECT_EQ(module->GetCurrentSheet(), maison);
    EXPECT_EQ(Titles(module->GetRows()), "Loyer|Ventes|Total");
    // The 1 is the answer given to the question, and the deletion goes ahead on it.
    prompts.ExpectAlert("Confirmez-vous la suppression de la feuille de filtres et de ses filtres ?", 1);
    module->ProcessCommand(fcmd::kDeleteSheet);
    EXPECT_FALSE(sheets->Exists(maison));
    EXPECT_FALSE(filters->Exists(one));
    EXPECT_FALSE(filters->Exists(two));
    EXPECT_TRUE(filters->Exists(kept));
    // The stored sheet no longer exists, so the module has to fall back to the base sheet and
    // rebuild its rows from there.
    EXPECT_EQ(module->GetCurrentSheet(), 0);
    EXPECT_EQ(Titles(module->GetRows()), "Autre|Total");
}

TEST_F(UserFiltresTest, FiltersAreDeletedByTheirShownNameAndTheFirstOneDoesNotMoveUp) {
    AddFilter("Ventes", "Ventes");
    const std::int16_t courses = AddFilter("[Perso] Courses", "Loyer");
    auto module = Open(6, 2024, 6, 2024);
    EXPECT_EQ(Titles(module->GetRows()), "Ventes|Courses|Total");
    Select(*module, 1);
    int beeps = 0;
    // The sink counts the beeps through a reference to a local variable, so it is taken away right
    // after the command, before that variable can go out of scope.
    platform::SetAlertSoundSink([&beeps] { ++beeps; });
    module->ProcessCommand(fcmd::kFilterUp);
    platform::SetAlertSoundSink(nullptr);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(Titles(module->GetRows()), "Ventes|Courses|Total") << "nothing moved";
    // Ventes is still selected after the refused move. Moving it down swaps it with Courses, and
    // the selection has to follow it to row 2.
    module->ProcessCommand(fcmd::kFilterDown);
    EXPECT_EQ(Titles(module->GetRows()), "Courses|Ventes|Total");
    EXPECT_TRUE(module->GetTableView()->GetSelection()->IsLeftEntrySelected(2)) << "the filter stays selected";
    // Courses is now on row 1. The question must name it without the bracketed part, although the
    // stored label is "[Perso] Courses".
    Select(*module, 1);
    prompts.ExpectAlert("Supprimer le filtre Courses ?", 1);
    module->ProcessCommand(fcmd::kDeleteFilter);
    EXPECT_FALSE(filters->Exists(courses));
    EXPECT_EQ(Titles(module->GetRows()), "Ventes|Total");
}

// Loyer is found on the allocation through A and Ventes through B alone, so the command has to
// look through more than one account to make both filters.
TEST_F(UserFiltresTest, ASheetFollowingAnAllocationHasAFilterPerCategoryFoundInAnyAccount) {
    AddAt(*a, -100.0, "Loyer", "Bureau", 1, 6, 2024);
    AddAt(*b, 40.0, "Ventes", "Bureau", 1, 6, 2024);
    AddAt(*a, -7.0, "Loyer", "", 1, 6, 2024);
    auto module = Open(6, 2024, 6, 2024);
    // The command asks two things in this order: the allocation to follow, then the name of the
    // new sheet.
    prompts.ExpectRecordChoice("Pour quellle affectation ?", GroupAffectation("Bureau"))
        .ExpectText("Nom de la nouvelle feuille de filtres :", "Bureau");
    module->ProcessCommand(fcmd::kSheetFromAffectation);
    ASSERT_EQ(sheets->CountResources(), 1);
    // The new sheet becomes the current one without a call to SelectSheet.
    EXPECT_NE(module->GetCurrentSheet(), 0);
    EXPECT_EQ(Titles(module->GetRows()), "Loyer|Ventes|Total");
    // The -7 without allocation counts as well: -100 and -7 make -107. The allocation served to
    // find the categories and is not a condition of the filters made.
    EXPECT_DOUBLE_EQ(Cell(*module, 1, 1), -107.0) << "the filter takes the category, whatever the allocation";
    EXPECT_DOUBLE_EQ(Cell(*module, 2, 1), InEuros(40.0));
}

TEST_F(UserFiltresTest, TheGroupsFilterTotalsKeepTheirSheetAndPeriod) {
    const std::int16_t maison = AddSheet("Maison");
    AddFilter("Loyer", "Loyer", maison);
    {
        // The module lives in this block so that it is destroyed before the checks below, which
        // then read what the group itself has kept.
        QLRUserFiltres module(*group, true);
        // The group gives back a QLRUserModuleLink pointer, so the module's address is converted
        // to that base before the two are compared.
        EXPECT_EQ(group->GetKindModule(QLRUserPreferences::ModuleKind::kFiltres),
                  static_cast<QLRUserModuleLink*>(&module));
        module.OpenModule(nullptr);
        Str255 title;
        module.GetWindow()->GetTitle(title);
        EXPECT_NE(testing_pstring::Bytes(title).find("(Filtres globaux)"), std::string::npos)
            << testing_pstring::Bytes(title);
        module.SelectSheet(maison);
        module.ProcessCommand(qlr_period_command::kThreeMonths);
    }
    // A destroyed module must no longer be known to the group, or the group would keep a dangling
    // pointer.
    EXPECT_EQ(group->GetKindModule(QLRUserPreferences::ModuleKind::kFiltres), nullptr);
    QLRCompteFiltresPrefs prefs;
    group->GetFiltresPrefs(prefs);
    EXPECT_EQ(prefs.setID, maison);
    EXPECT_EQ(CPMonthPeriod(prefs.period.begin, prefs.period.end).CountMonths(), 3);
}

}  // namespace

namespace {

using UserFiltresPictureTest = SampleHouseholdTest;

// This builds its filters by hand on the sample group, because AddFilter works on the other
// fixture's group. Beyond the checks, its product is a picture of the sheet.
TEST_F(UserFiltresPictureTest, TheSampleHouseholdsFilterSheet) {
    QLRUserPreferences* opened = OpenSample();
    ASSERT_NE(opened, nullptr);
    QLRUserPreferences& group = *opened;
    // A sheet of a filter for each of the group's first four categories.
    CPResourceSet* categories = group.GetCategoriesSet();
    CPResourceSet* sheets = group.GetFiltersSetsSet();
    auto* filters = dynamic_cast<QLRSortedMaskSet*>(group.GetFiltersSet());
    ASSERT_NE(filters, nullptr);
    const std::int16_t sheet = sheets->GetUniqueID();
    sheets->Add(sheet, testing_pstring::P("Maison").GetPtr(), nullptr, 0, nullptr);
    // Positions count from 1. The second condition stops the loop early in a group with fewer than
    // four categories.
    for (std::int32_t position = 1; position <= 4 && position <= categories->CountResources(); ++position) {
        const std::int16_t categorie = categories->GetIDAt(position, true);
        QLRSelectionMask mask;
        qlr_mask_set::Owner owner(mask);
        CPArray_T<std::int16_t> ids(5);
        ids.AddItem(categorie);
        ids.ToHandle(mask.categories, CPArray::kTwoByteCount);
        // The filter takes the name of its category, so the rows of the picture read like the
        // group's own categories.
        Str255 name{};
        categories->GetName(categorie, name);
        const std::int16_t id = filters->GetUniqueID();
        filters->Add(id, name, mask, nullptr);
        sheets->MoveSubItem(id, sheet);
    }
    QLRCompteFiltresPrefs prefs;
    group.GetFiltresPrefs(prefs);
    // Six months, January to June 2025, are followed by the total and average columns.
    prefs.period.begin = MakeCPDate(1, 1, 2025);
    prefs.period.end = MakeCPDate(30, 6, 2025);
    prefs.displayMode = 1;
    prefs.showAverage = 1;
    prefs.setID = static_cast<std::uint16_t>(sheet);
    group.SetFiltresPrefs(prefs);
    QLRUserFiltres module(group, false);
    module.OpenModule(nullptr);
    CPWindow* window = module.GetWindow();
    ASSERT_NE(window, nullptr);
    PaneRect bounds;
    window->GetContentBounds(bounds);
    auto view = UserAnalysisTest::MakeView(module, window, bounds.right - bounds.left, bounds.bottom - bounds.top);
    module.SelectSheet(sheet);
    EXPECT_EQ(module.GetCurrentSheet(), sheet);
    // Pending events are handled first, so that the view is laid out and painted before the
    // picture is taken.
    testing_views::ProcessEvents();
    EXPECT_FALSE(testing_views::GrabToPng(window->GetNSWindow()->GetWidget(), "group-filtres-sheet").empty());
    // The view is declared after the module and so is destroyed before it. Clearing the pointer
    // here keeps the module from holding a view that is gone.
    module.SetTableView(nullptr);
}

}  // namespace
