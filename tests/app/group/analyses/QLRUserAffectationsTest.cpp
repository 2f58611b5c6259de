// The group's allocation analysis over the three accounts (A in euros, B in dollars at two euros, C
// out of the balance): allocations matched by name, what the group lacks under no row but in the
// Total row's detail, HT and TTC, the objective prompt, the merge carried into an open account, the
// details behind the cells and a picture of the table in mode 2.

#include "app/group/analyses/QLRUserAffectations.h"
#include "app/group/analyses/QLRUserAnalysisDetailFilters.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "tests/app/group/analyses/UserAnalysisTesting.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace testing_user_analyses;

class UserAffectationsTest : public UserAnalysisTest {
protected:
    // Reads the stored settings first and changes only what is shown, so the others survive. By
    // default the period is May alone, which makes column 1 of the table May. Tests call it before
    // they make the analysis.
    void StoreShown(std::uint16_t mode, bool ttc = false, bool objectifs = false, std::uint16_t m0 = kMay,
                    std::uint16_t m1 = kMay) {
        QLRCompteAffectationsPrefs prefs;
        group->GetAffectationsPrefs(prefs);
        SetShown(prefs, m0, k2024, m1, k2024, mode, objectifs);
        prefs.display_ttc = ttc ? 1 : 0;
        group->SetAffectationsPrefs(prefs);
    }
    // The table's rows follow the order of the group's set, so the row is the record's position
    // there and not its id.
    std::int16_t Row(const std::string& name) const {
        return static_cast<std::int16_t>(group->GetAffectationsSet()->IndexOf(GroupAffectation(name)));
    }
    // The Total row comes right after the allocations, at this count plus 1, and Cumul at plus 2.
    std::int16_t CountRows() const {
        return static_cast<std::int16_t>(group->GetAffectationsSet()->CountResources());
    }
    // "Bureau" in A and B; "Voyage", which only A has (the group forgets it), and an operation
    // with no allocation.
    void AddMay() {
        Add(*a, -100.0, "Loyer", "Bureau");
        // B's dollars count double: -50 becomes -100 euros, the same figure as A's operation,
        // which is why the lists show -100.00 twice.
        Add(*b, -50.0, "Loyer", "Bureau");
        // C is out of the balance, so its -30 must not turn up in a sum or a list.
        Add(*c, -30.0, "Loyer", "Bureau");
        AddNamed<Affectation>(a->GetAffectationsSet(), "Voyage");
        Add(*a, -70.0, "Loyer", "Voyage");
        // The group may have come to know "Voyage" through account A. It is removed there when
        // found, so that only A still has it.
        if (const std::int16_t known = GroupAffectation("Voyage"); known != 0)
            group->GetAffectationsSet()->Remove(known);
        Add(*a, -5.0, "Loyer");
    }
};

TEST_F(UserAffectationsTest, AnAllocationTheGroupLacksCountsUnderNoRowButInTheTotalRowsDetail) {
    AddMay();
    StoreShown(1);
    QLRUserAffectations affectations(*group, false);
    affectations.OpenAnalysis(nullptr);
    EXPECT_DOUBLE_EQ(Cell(affectations, Row("Bureau"), 1), -100.0 + InEuros(-50.0));
    // A's -100 and B's -100 make -200. The -70 of "Voyage" and the -5 without allocation stay
    // outside the sum.
    EXPECT_DOUBLE_EQ(Cell(affectations, CountRows() + 1, 1), -200.0) << "neither Voyage nor the unallocated";
    // The filter behind a cell belongs to the caller, hence the smart pointer.
    std::unique_ptr<QLRDetailFilter> total(
        static_cast<QLRDetailFilter*>(affectations.GetTable().GetCellObject(CountRows() + 1, 1, 1, false)));
    ASSERT_NE(total, nullptr);
    // The detail is wider than the cell: it lists the -70 as well, but still not the unallocated
    // -5.
    EXPECT_EQ(Listed(*total), "-100.00 -100.00 -70.00");
    // An allocation spelt otherwise in an account is the group's all the same.
    const std::int16_t bureauB = static_cast<std::int16_t>(CompteAffectation(*b, "Bureau"));
    Str255 other{};
    CopyPString(other, testing_pstring::P("BUREAU").GetPtr(), 255);
    // The allocation is renamed in B only, and the filter is asked for afterwards, so it has to
    // match "BUREAU" with the group's "Bureau" without regard to case.
    b->GetAffectationsSet()->SetName(bureauB, other);
    std::unique_ptr<QLRDetailFilter> bureau(
        static_cast<QLRDetailFilter*>(affectations.GetTable().GetCellObject(Row("Bureau"), 1, 1, false)));
    EXPECT_EQ(Listed(*bureau), "-100.00 -100.00");
}

TEST_F(UserAffectationsTest, HTAndTTCCountAgainAndEndTheTitle) {
    Operation operation = Made(*a, -120.0, "Loyer", "Bureau");
    // The amount of -120 includes the VAT of -20, so HT is -120 + 20 = -100 and TTC is -120.
    operation.montantTva = -20.0;
    std::uint32_t position = 0;
    a->AddOperation(operation, position, false);
    StoreShown(1);
    QLRUserAffectations affectations(*group, false);
    affectations.OpenAnalysis(nullptr);
    const auto title = [&] {
        Str255 text{};
        affectations.GetWindow()->GetTitle(text);
        return testing_pstring::Bytes(text);
    };
    EXPECT_EQ(title(), "Societe.soc (Suivi des affectations par mois) - HT");
    // Read before the command, since the same cell holds the TTC amount afterwards.
    const double ht = Cell(affectations, Row("Bureau"), 1);
    EXPECT_TRUE(affectations.ProcessCommand(qlr_vat_command::kTTC));
    EXPECT_EQ(title(), "Societe.soc (Suivi des affectations par mois) - TTC");
    EXPECT_DOUBLE_EQ(Cell(affectations, Row("Bureau"), 1), -120.0);
    EXPECT_DOUBLE_EQ(ht, -100.0);
    bool enabled = false;
    bool marked = false;
    ASSERT_TRUE(affectations.ValidateCommand(qlr_vat_command::kTTC, enabled, marked));
    EXPECT_TRUE(marked);
}

TEST_F(UserAffectationsTest, TheObjectivePromptTakesAFormulaAndBeepsOnAnythingElse) {
    StoreShown(1, false, true);
    QLRUserAffectations affectations(*group, false);
    ExpectObjectivePrompt<Affectation>(prompts, affectations, *group->GetAffectationsSet(),
                                       GroupAffectation("Bureau"), 4);
}

TEST_F(UserAffectationsTest, EachCellOpensItsFilterOverThePeriodsLines) {
    AddMay();
    // This operation lies a year before the period. Only the cell that reaches back to May 2023
    // lists it, as "-40.00"; the sums and the Cumul row leave it out.
    AddAt(*a, -40.0, "Loyer", "Bureau", 1, kMay, 2023);
    // The one income among expenses: where a cell separates the two, one line lists "60.00" and
    // the other "-100.00 -100.00".
    Add(*a, 60.0, "Ventes", "Bureau", 2);
    // Column 1 is April, which has no operation: its cells still open a list, an empty one ("").
    // The nullptr entries below are other cells: the objective and the gap to it, and Cumul under
    // the Total column.
    StoreShown(1, false, true, 4, 5);
    QLRUserAffectations affectations(*group, false);
    const std::int16_t bureau = Row("Bureau");
    const std::int16_t total = static_cast<std::int16_t>(CountRows() + 1);
    const std::int16_t cumul = static_cast<std::int16_t>(CountRows() + 2);
    // Columns: April, May, Total, Moyenne, Objectif, Ecart.
    ExpectCellDetails(affectations, {
        {bureau, 2, 1, 1, "-100.00 -100.00 60.00"},
        {bureau, 1, 1, 1, ""},
        {bureau, 3, 1, 1, "-100.00 -100.00 60.00"},
        {bureau, 4, 1, 1, "-100.00 -100.00 60.00"},
        {bureau, 2, 2, 2, "60.00"},
        {bureau, 2, 1, 2, "-100.00 -100.00"},
        {bureau, 2, 3, 3, "60.00"},
        {bureau, 2, 2, 4, "-40.00"},
        {total, 2, 1, 1, "-100.00 -100.00 -70.00 60.00"},
        {cumul, 2, 1, 1, "-100.00 -100.00 -70.00 60.00"},
        {cumul, 1, 1, 1, ""},
        {bureau, 5, 1, 1, nullptr},
        {bureau, 6, 1, 1, nullptr},
        {total, 5, 1, 1, nullptr},
        {cumul, 3, 1, 1, nullptr},
    }, qlr_user_detail_kind::kAffectations);
}

TEST_F(UserAffectationsTest, AFilterOfARemovedAllocationMatchesNothing) {
    AddMay();
    const std::int16_t bureau = GroupAffectation("Bureau");
    QLRUserAffectationDetailFilter filter(*group, false, 7, 2, 2, bureau);
    EXPECT_EQ(Listed(filter), "-100.00 -100.00");
    // The filter holds the id and looks the name up when asked, so the removal reaches a filter
    // made earlier. Its name is then empty, and that must not match the -5 operation, which has no
    // allocation either.
    group->GetAffectationsSet()->Remove(bureau);
    EXPECT_EQ(filter.GetAffectationName().Length(), 0);
    EXPECT_EQ(Listed(filter), "");
}

TEST_F(UserAffectationsTest, AMergeLeavesTheMergedOperationsUnderTheKeptAllocation) {
    AddMay();
    // AddMay has taken "Voyage" out of the group; it is needed there again to have a row and to be
    // merged.
    AddNamed<Affectation>(group->GetAffectationsSet(), "Voyage");
    StoreShown(1);
    QLRUserAffectations affectations(*group, false);
    affectations.OpenAnalysis(nullptr);
    EXPECT_DOUBLE_EQ(Cell(affectations, Row("Voyage"), 1), -70.0);
    CPArray_T<std::int16_t> ids{5};
    ids.AddItem(GroupAffectation("Voyage"));
    // The answer has to be in place before the merge starts, because the merge asks for the
    // allocation to keep.
    prompts.ExpectRecordChoice("Regrouper avec quelle affectation ?", GroupAffectation("Bureau"));
    affectations.ActOnRecords(QLRRecordAction::kMerge, affectations.GetAffectations(), false, ids);
    EXPECT_EQ(GroupAffectation("Voyage"), 0);
    EXPECT_EQ(CompteAffectation(*a, "Voyage"), 0);
    // Bureau's -200 takes over the -70 of "Voyage". The open analysis shows -270 without being
    // opened again, and the name is gone from the group and from account A.
    EXPECT_DOUBLE_EQ(Cell(affectations, Row("Bureau"), 1), -270.0);
}

TEST_F(UserAffectationsTest, ItsSettingsGoBackIntoTheGroupWithThePeriod) {
    StoreShown(1);
    {
        // The inner block ends the analysis before the settings are read back. Made as registered,
        // it is also the module that the group finds for this kind.
        QLRUserAffectations affectations(*group, true);
        EXPECT_EQ(group->GetKindModule(QLRUserPreferences::ModuleKind::kAffectations), &affectations);
        // Mode, tax and period all move away from what StoreShown put in (mode 1, HT, one month),
        // so a setting that was not stored would be noticed.
        affectations.SetDisplayMode(4);
        affectations.SetTTC(true);
        affectations.ProcessCommand(qlr_period_command::kThreeMonths);
    }
    QLRCompteAffectationsPrefs prefs;
    group->GetAffectationsPrefs(prefs);
    EXPECT_EQ(prefs.displayMode, 4);
    EXPECT_EQ(prefs.display_ttc, 1);
    EXPECT_EQ(CPMonthPeriod(prefs.period.begin, prefs.period.end).CountMonths(), 3);
}

TEST_F(UserAffectationsTest, ItsWindowComesBackWhereItWasLeft) {
    const PaneRect placed{120, 160, 620, 960};
    {
        QLRUserAffectations affectations(*group, true);
        affectations.OpenAnalysis(nullptr);
        ASSERT_NE(affectations.GetWindow(), nullptr);
        affectations.GetWindow()->SetFrameRect(placed);
        // Lets the pending window events run, so that the new frame has taken effect before the
        // window closes with the block.
        testing_views::ProcessEvents();
    }
    // A second analysis of the same group, made after the first is gone, can know the frame only
    // from what was stored.
    QLRUserAffectations again(*group, true);
    again.OpenAnalysis(nullptr);
    testing_views::ProcessEvents();
    PaneRect frame{};
    again.GetWindow()->GetFrameRect(frame);
    EXPECT_EQ(std::make_pair(frame.top, frame.left), std::make_pair(placed.top, placed.left));
    EXPECT_EQ(std::make_pair(frame.bottom, frame.right), std::make_pair(placed.bottom, placed.right));
}

TEST_F(UserAffectationsTest, APictureOfTheTableInModeTwo) {
    AddMay();
    Add(*a, 60.0, "Ventes", "Bureau", 2);
    StoreShown(2, false, true, 4, 6);
    QLRUserAffectations affectations(*group, false);
    affectations.OpenAnalysis(nullptr);
    std::unique_ptr<QLRTableView> view = MakeView(affectations, affectations.GetWindow(), 1000, 500);
    affectations.SetDisplayMode(2);
    testing_views::ProcessEvents();
    QWidget* window = affectations.GetWindow()->GetMainView()->GetWidget()->window();
    // Only checks that a picture was made; its content is not compared with anything.
    EXPECT_FALSE(testing_views::GrabToPng(window, "user-affectations-mode2").empty());
    // The view is declared after the analysis and so is destroyed before it. Detaching it first
    // keeps the analysis from holding a pointer to a view that is gone.
    affectations.SetTableView(nullptr);
}

}  // namespace
