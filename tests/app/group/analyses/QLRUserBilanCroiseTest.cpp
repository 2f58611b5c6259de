// The group's cross balance of categories against allocations over the three accounts (A in euros,
// B in dollars at two euros, C out of the balance): what the group lacks under "Non défini", its
// title, the four details behind its figures, the list commands on a selection either way round,
// and a detail that follows a renamed category.

#include "app/group/analyses/cross/QLRUserBilanCroise.h"
#include "app/group/analyses/cross/QLRUserSuiviCroiseFilters.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/lists/CPTableSelection.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "tests/app/group/analyses/UserAnalysisTesting.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace testing_user_analyses;
using testing_analyses::WindowTitle;

class UserBilanCroiseTest : public UserAnalysisTest {
protected:
    UserBilanCroiseTest() {
        // The record is stored before a test builds its module, so each module opens on January to
        // December 2024 in mode 1, without objectives. It is read first so that the settings
        // SetShown leaves alone keep their values.
        QLRCompteBilanCroisePrefs prefs;
        group->GetBilanCroisePrefs(prefs);
        SetShown(prefs, 1, k2024, 12, k2024, 1, false);
        group->SetBilanCroisePrefs(prefs);
        // Rent on the office in A and B, sales without allocation, and A's travel, which the group
        // lacks, on the office and on the workshop, which the group lacks too.
        AddNamed<Categorie>(a->GetCategoriesSet(), "Voyage", Categorie(1));
        AddNamed<Affectation>(a->GetAffectationsSet(), "Atelier");
        Add(*a, -100.0, "Loyer", "Bureau");
        Add(*b, -50.0, "Loyer", "Bureau");
        Add(*a, 30.0, "Ventes");
        Add(*a, -7.0, "Voyage", "Bureau");
        Add(*a, -3.0, "Loyer", "Atelier");
        // C is out of the balance. Its amount is far larger than the others, so it would show at
        // once in a sum or a listing that took it in.
        Add(*c, -1000.0, "Loyer", "Bureau");
        // The group took A's new records in: it forgets them.
        if (const std::int16_t voyage = GroupCategorie("Voyage"); voyage != 0)
            group->GetCategoriesSet()->Remove(voyage);
        if (const std::int16_t atelier = GroupAffectation("Atelier"); atelier != 0)
            group->GetAffectationsSet()->Remove(atelier);
    }
    // The row is the category's position in the group's set, found by name at each call. A rename
    // can move a record within the set, so a row must be looked up again after one.
    std::int16_t Row(const std::string& name) const {
        return static_cast<std::int16_t>(group->GetCategoriesSet()->IndexOf(GroupCategorie(name)));
    }
    std::int16_t Column(const std::string& name) const {
        return static_cast<std::int16_t>(group->GetAffectationsSet()->IndexOf(GroupAffectation(name)));
    }
    // Rows past the categories: with five categories, PastRows(1) is row 6, "Non défini", and
    // PastRows(2) is row 7, the total. The count is taken at each call, so it follows categories
    // that are added or removed.
    std::int16_t PastRows(std::int16_t n) const {
        return static_cast<std::int16_t>(group->GetCategoriesSet()->CountResources() + n);
    }
    std::int16_t PastColumns(std::int16_t n) const {
        return static_cast<std::int16_t>(group->GetAffectationsSet()->CountResources() + n);
    }
};

TEST_F(UserBilanCroiseTest, WhatTheGroupLacksCountsUnderNonDefini) {
    QLRUserBilanCroise croise(*group, false);
    croise.OpenModule(nullptr);
    // Window titles are compared as Mac Roman bytes, where 8E is "é". The literal is cut after the
    // second 8E because the "c" that follows is a hexadecimal digit and would be read as part of
    // the escape.
    EXPECT_EQ(WindowTitle(croise), "Societe.soc (Suivi crois\x8E) - Janvier/D\x8E" "cembre 2024");
    // B's 50 dollars count as 100 euros, so the cell holds -200, and C's -1000 is left out.
    EXPECT_DOUBLE_EQ(Cell(croise, Row("Loyer"), Column("Bureau")), -100.0 + InEuros(-50.0));
    EXPECT_DOUBLE_EQ(Cell(croise, PastRows(1), Column("Bureau")), -7.0) << "A's travel";
    EXPECT_DOUBLE_EQ(Cell(croise, Row("Loyer"), PastColumns(1)), -3.0) << "A's workshop";
    EXPECT_DOUBLE_EQ(Cell(croise, Row("Ventes"), PastColumns(1)), 30.0);
    // The corner adds up everything the two counted accounts hold, whether the group knows its
    // category and allocation or not: -100 - 100 - 7 - 3 + 30 = -180.
    EXPECT_DOUBLE_EQ(Cell(croise, PastRows(2), PastColumns(2)), -100.0 + InEuros(-50.0) - 7.0 - 3.0 + 30.0);
}

TEST_F(UserBilanCroiseTest, EachFigureOpensItsCategoryItsAllocationBothOrTheWholePeriod) {
    QLRUserBilanCroise croise(*group, false);
    croise.OpenModule(nullptr);
    const std::int16_t loyer = Row("Loyer");
    const std::int16_t bureau = Column("Bureau");
    ExpectCellDetails(croise,
                      {
                          {loyer, bureau, 1, 1, "-100.00 -100.00"},
                          // The "Non défini" column is the category's total.
                          {loyer, PastColumns(1), 1, 1, "-100.00 -100.00 -3.00"},
                          {loyer, PastColumns(2), 1, 1, "-100.00 -100.00 -3.00"},
                          // The "Non défini" row is the allocation's total, whatever the category.
                          {PastRows(1), bureau, 1, 1, "-100.00 -100.00 -7.00"},
                          {PastRows(2), PastColumns(2), 1, 1, "-100.00 -100.00 -7.00 -3.00 30.00"},
                          {PastRows(2), PastColumns(2), 2, 2, "30.00"},
                      },
                      qlr_cross_detail::kKind);
}

TEST_F(UserBilanCroiseTest, TheListCommandsNeedACategoryOrAnAllocationEitherWayRound) {
    QLRUserBilanCroise croise(*group, false);
    croise.OpenModule(nullptr);
    QLRTableView& view = ShowIn(croise);
    CPTableSelection& selection = *view.GetSelection();
    // Both flags start at false on each call, so a command reads as enabled only if
    // ValidateCommand turned it on.
    const auto enabled = [&](std::int32_t command) {
        bool on = false;
        bool marked = false;
        croise.ValidateCommand(command, on, marked);
        return on;
    };
    using namespace qlr_croise_command;
    // Neither the "Non défini" row nor the total stands for a record of the group, so there is
    // nothing to delete, edit, rename or merge.
    for (std::int16_t past : {PastRows(1), PastRows(2)}) {
        selection.SelectLeftEntry(past, 0);
        for (std::int32_t command : {kDelete, kEdit, kRename, kMerge})
            EXPECT_FALSE(enabled(command)) << past << " " << command;
    }
    selection.SelectLeftEntry(Row("Loyer"), 0);
    EXPECT_TRUE(enabled(kRename));
    std::int16_t id = 0;
    EXPECT_TRUE(croise.GetSelectedCategorie(id));
    EXPECT_EQ(id, GroupCategorie("Loyer"));
    // Swapped, the categories are the view's columns.
    view.SetSwapped(true);
    // After the swap the category is picked from the top of the view, yet GetSelectedCategorie
    // must still find it. The allocation query has to answer false, since no allocation is
    // selected.
    selection.SelectTopEntry(Row("Ventes"), 0);
    EXPECT_TRUE(croise.GetSelectedCategorie(id));
    EXPECT_EQ(id, GroupCategorie("Ventes"));
    EXPECT_FALSE(croise.GetSelectedAffectation(id));
    // The view belongs to the fixture and not to this test, so the module is detached from it
    // before it is destroyed.
    croise.SetTableView(nullptr);
}

TEST_F(UserBilanCroiseTest, ARenamedCategoryKeepsItsOpenDetailMatching) {
    QLRUserBilanCroise croise(*group, false);
    croise.OpenModule(nullptr);
    // The caller owns the filter that the cell hands out, hence the unique_ptr. It is taken before
    // the rename, so that the listing afterwards comes from a detail that was already open.
    std::unique_ptr<QLRDetailFilter> detail(
        static_cast<QLRDetailFilter*>(croise.GetTable().GetCellObject(Row("Loyer"), Column("Bureau"), 1, false)));
    ASSERT_NE(detail, nullptr);
    group->RenameGroupCategorie(GroupCategorie("Loyer"), testing_pstring::P("Location").GetPtr());
    EXPECT_EQ(Listed(*detail), "-100.00 -100.00");
    // The row is looked up under the new name, and the figure is still the same -200.
    EXPECT_DOUBLE_EQ(Cell(croise, Row("Location"), Column("Bureau")), -100.0 + InEuros(-50.0));
}

// The operation of -60 has no allocation, and its split of -20 names the office. The office cell
// goes from -200 to -220, and the remaining -40 joins the workshop's -3 under "Non défini", which
// makes -43. The detail lists the split's -20.00 and not the whole -60.00.
TEST_F(UserBilanCroiseTest, ASplitLineCountsUnderItsOwnAllocation) {
    const std::uint32_t position = Add(*a, -60.0, "Loyer");
    SousOperation split = testing_account::MakeSplit("Part", -20.0);
    // A split lives in the account, so it takes the account's ids for its category and allocation,
    // not the group's.
    split.categorie = CompteCategorie(*a, "Loyer");
    split.affectation = CompteAffectation(*a, "Bureau");
    std::uint32_t splitPosition = 0;
    a->AddSousOperation(position, split, splitPosition);
    QLRUserBilanCroise croise(*group, false);
    croise.OpenModule(nullptr);
    EXPECT_DOUBLE_EQ(Cell(croise, Row("Loyer"), Column("Bureau")), -100.0 + InEuros(-50.0) - 20.0);
    EXPECT_DOUBLE_EQ(Cell(croise, Row("Loyer"), PastColumns(1)), -3.0 - 40.0);
    ExpectCellDetails(croise, {{Row("Loyer"), Column("Bureau"), 1, 1, "-100.00 -100.00 -20.00"}});
}

TEST_F(UserBilanCroiseTest, TheRegisteredOneWritesTheSharedRecordBack) {
    {
        // Both modules work on the one record of the group. The block ends them both, and the
        // record must then hold the registered one's mode, 3, and not the 5 set on the other.
        QLRUserBilanCroise registered(*group, true);
        QLRUserBilanCroise other(*group, false);
        registered.SetDisplayMode(3);
        other.SetDisplayMode(5);
    }
    QLRCompteBilanCroisePrefs prefs;
    group->GetBilanCroisePrefs(prefs);
    EXPECT_EQ(prefs.displayMode, 3);
}

}  // namespace
