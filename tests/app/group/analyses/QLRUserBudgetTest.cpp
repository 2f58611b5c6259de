// The group's budget: the formula applied to a cell (its realised and budgeted amounts, its memo,
// the cells it leaves alone, its errors), the table's months, modes, totals and currency, the
// formula field that follows the selection, the note commands, each cell's detail and a picture.

#include "tests/app/group/analyses/BudgetTesting.h"

#include "app/account/detail/QLRUserDetailFilters.h"
#include "app/group/analyses/budget/QLRBudgetActions.h"
#include "app/shell/QLRContainer.h"
#include "framework/foundation/text/CPText.h"
#include "platform/views/PlatformWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <typeinfo>

namespace {

using namespace testing_budget;

// Adds two steps to the shared budget fixture. Apply sends a formula the way a user would, through
// the field and its command, so the tests cover the command's route as well as the arithmetic. The
// other fills one month with a different status in each operation.
class UserBudgetTest : public BudgetTest {
protected:
    // The formula applied to the selected cells through the field.
    void Apply(const std::string& formula) {
        // Both the text and the focus must be set before the command, because the apply command is
        // off while the field lacks the focus. A failed ASSERT in here leaves this helper only,
        // and the calling test carries on.
        module->field = formula;
        module->focused = true;
        ASSERT_TRUE(module->ProcessCommand(qlr_budget_command::kApplyField));
    }
    // In May: -200 planned and -100 committed in A, -100 dollars reconciled in B (-200 euros).
    void RealiseFiveHundredInMay() {
        // By status, in euros, this gives -200 planned, -100 committed and -200 reconciled (-100
        // dollars at two euros). The sum is -500, and any subset can be worked out from these
        // three figures.
        AddOp(*a, "Loyer", -200.0, 5, operation_status::kPlanned);
        AddOp(*a, "Loyer", -100.0, 5, operation_status::kCommitted);
        AddOp(*b, "Loyer", -100.0, 5, operation_status::kReconciled);
    }
};

// ---- The formula on a cell ----

TEST_F(UserBudgetTest, RealiseReadsTheStatusesShownInTheMainCurrency) {
    // The table is switched to dollars on purpose, yet the results are in euros: with all statuses
    // shown, -500 * 1.1 = -550. If the formula read the displayed amount, it would start from
    // -250.
    RealiseFiveHundredInMay();
    Open();
    module->SetDevise(usd);
    const struct {
        bool prevu, engage, pointe;
        double expected;
    } cases[] = {{true, true, true, -550.0}, {false, false, true, -220.0}, {true, false, false, -220.0}};
    for (const auto& c : cases) {
        // The shown statuses change what the formula reads. Reconciled alone gives -200 * 1.1 =
        // -220, and so does planned alone, while the first case takes all three.
        module->SetShowStatus(c.prevu, c.engage, c.pointe);
        SelectCell(kMaisonRow, 5);
        // The literal is cut after \x8E because a hexadecimal escape takes in as many hex digits
        // as follow, and the "a" of "alis" is one. The second \x8E needs no cut, since "(" ends
        // it.
        Apply("R\x8E" "alis\x8E()*1.1");
        EXPECT_NEAR(Budgeted(maison, 5), c.expected, 1e-9) << c.prevu << c.engage << c.pointe;
    }
    // Budgété() reads the amount before the formula.
    Apply("Budg\x8Et\x8E()*2");
    // The last case left -220 in the cell and the selection has not moved, so doubling gives -440.
    // This line depends on the order of the cases above.
    EXPECT_NEAR(Budgeted(maison, 5), -440.0, 1e-9);
}

TEST_F(UserBudgetTest, TheFormulaIsKeptAsAMemoOnlyWhenItComputes) {
    Open();
    // Seventy characters that still compute to 1: the "1+" and 68 zeros. The case shows that a
    // formula too long to keep still sets its amount.
    const std::string longFormula = "1+" + std::string(68, '0');
    const struct {
        const char* what;
        std::string formula;
        bool formerMemo;
        double amount;
        std::string memo;
        bool extraAfter;
    } cases[] = {
        {"a number empties a memo", "1200", true, 1200.0, "", true},
        {"a number makes no record", "1200", false, 1200.0, "", false},
        {"an operator keeps it", "1200+0", false, 1200.0, "1200+0", true},
        {"a parenthesis keeps it", "(5)", false, 5.0, "(5)", true},
        {"too long for its field: amount only", longFormula, true, 1.0, "", true},
        {"empty: zero", "", true, 0.0, "", true},
    };
    // Each case takes a month of its own, so no amount or memo is carried from one case to the
    // next. The month also serves as the column number.
    std::uint16_t month = 1;
    for (const auto& c : cases) {
        // The former memo makes the cell's extra record exist beforehand. A plain number then
        // empties the memo but leaves the record, whereas without a former memo it creates none.
        // That is why extraAfter differs between the first two cases.
        if (c.formerMemo)
            SetMemo(maison, month, "7*3");
        SelectCell(kMaisonRow, static_cast<std::int16_t>(month));
        Apply(c.formula);
        EXPECT_EQ(Budgeted(maison, month), c.amount) << c.what;
        EXPECT_EQ(Memo(maison, month), c.memo) << c.what;
        EXPECT_EQ(HasExtra(maison, month), c.extraAfter) << c.what;
        ++month;
    }
}

TEST_F(UserBudgetTest, TotalsAndMonthsOutsideThePeriodAreLeftAlone) {
    // With three months from January 2024, columns 1 to 3 are the months, 4 is the Total and 5 the
    // Moyenne. The cells tried below rely on these numbers.
    SetPeriod(1, 2024, 3, 1, true);
    Open();
    // A witness amount in February. The Cumul cell tried below is in the same column, so a formula
    // reaching through it would replace 50 by 99.
    Budget(maison, 2, 50.0);
    // The Total and Moyenne columns, the Total and Cumul rows.
    for (const auto& [row, column] : {std::pair{kMaisonRow, 4}, std::pair{kMaisonRow, 5}, std::pair{kTotalRow, 1},
                                      std::pair{kCumulRow, 2}}) {
        SelectCell(row, static_cast<std::int16_t>(column));
        // The action is built directly instead of going through the field, so that its log can be
        // read. Do returns true even when it leaves the cell alone, and the empty log is what
        // shows that nothing was written.
        QLRBudgetApplyAction action(*module, testing_pstring::P("99").GetPtr());
        EXPECT_TRUE(action.Do());
        EXPECT_TRUE(action.GetLog().empty()) << row << "," << column;
    }
    // April is month 4 and the Total is column 4, so reading that column as a month would put 99
    // here.
    EXPECT_EQ(Budgeted(maison, 4), 0.0) << "April lies past the period";
    EXPECT_EQ(Budgeted(maison, 2), 50.0);
    std::uint16_t month = 0;
    std::uint16_t year = 0;
    // It starts at -1 so that the 0 expected for the Total row can only come from the call.
    std::int16_t poste = -1;
    EXPECT_TRUE(module->CellToPosteMonth(kTotalRow, 3, 0, month, year, poste));
    EXPECT_EQ(poste, 0) << "the Total row has no line";
    EXPECT_FALSE(module->CellToPosteMonth(kCumulRow, 3, 0, month, year, poste));
    EXPECT_FALSE(module->CellToPosteMonth(kMaisonRow, 4, 0, month, year, poste));
    std::int16_t row = 0;
    std::int16_t column = 0;
    ASSERT_TRUE(module->PosteMonthToCell(3, 2024, loisirs, row, column));
    // Packs both results into one comparison: row 2 (Loisirs) and column 3 (March) give 2 * 100 +
    // 3 = 203. The next call asks for April, which has no column in this period.
    EXPECT_EQ(row * 100 + column, 203);
    EXPECT_FALSE(module->PosteMonthToCell(4, 2024, loisirs, row, column));
}

TEST_F(UserBudgetTest, AFormulaErrorIsToldOnceAndStopsTheWalkKeepingWhatWasDone) {
    Open();
    SelectCell(kMaisonRow, 1);
    SelectCell(kMaisonRow, 2, true);
    SelectCell(kMaisonRow, 3, true);
    // One alert is expected for three selected cells. No text is given here, because the message
    // is examined piece by piece afterwards.
    prompts.ExpectAlert(std::nullopt);
    Apply("Inconnu()");
    ASSERT_FALSE(prompts.Shown().empty());
    // rfind with position 0 matches at the start of the message only, so the error code has to
    // come first. The wording after it may stand anywhere.
    EXPECT_EQ(prompts.Shown().back().message.rfind("Erreur : 6", 0), 0u) << "the unknown function's code";
    EXPECT_NE(prompts.Shown().back().message.find("Erreur de formule"), std::string::npos)
        << "[" << prompts.Shown().back().message << "]";
    for (std::uint16_t month : {1, 2, 3})
        EXPECT_EQ(Budgeted(maison, month), 0.0);
    // The action is kept all the same: what a walk did before its error can be undone.
    EXPECT_EQ(testing_modules::UndoTitle(*module, menu), "Annuler Appliquer une formule");
}

// ---- The table ----

TEST_F(UserBudgetTest, TwelveMonthsFromNovemberThenTotalAndTheAverage) {
    // Starting in November puts December, month 12, in column 2. The two numbers differ here,
    // unlike in the tests whose period starts in January.
    SetPeriod(11, 2024, 12, 1, true);
    AddOp(*a, "Loyer", -120.0, 12, operation_status::kCommitted);
    Open();
    EXPECT_EQ(Titles(module->GetColumns()),
              "Novembre 24|D\x8E" "cembre 24|Janvier 25|F\x8Evrier 25|Mars 25|Avril 25|Mai 25|Juin 25|Juillet 25|"
              "Ao\x9Et 25|Septembre 25|Octobre 25|Total|Moyenne");
    EXPECT_EQ(Titles(module->GetRows()), "Maison|Loisirs|Total|Cumul");
    // The single operation is seen three ways: in its month, in the Total (column 13) and in the
    // Moyenne (column 14), where -120 / 12 = -10.
    EXPECT_EQ(Cell(kMaisonRow, 2), -120.0);
    EXPECT_EQ(Cell(kMaisonRow, 13), -120.0);
    EXPECT_EQ(Cell(kMaisonRow, 14), -10.0) << "the Total over 12";
    EXPECT_EQ(Command(qlr_budget_command::kObjectifs), "on marked");
    // The command was marked, so running it takes the Moyenne column away and leaves twelve months
    // and the Total, 13 columns.
    module->ProcessCommand(qlr_budget_command::kObjectifs);
    EXPECT_EQ(module->GetColumns().CountEntries(), 13);
}

TEST_F(UserBudgetTest, ModeOneShowsRealisedBudgetedAndTheirGap) {
    // Account B is in dollars, so its -40 counts as -80 euros and the realised line reads -200 -
    // 80 = -280. The gap is realised minus budgeted: -280 - (-300) = 20.
    AddOp(*a, "Loyer", -200.0, 3, operation_status::kCommitted);
    AddOp(*b, "Loyer", -40.0, 3, operation_status::kPlanned);
    Budget(maison, 3, -300.0);
    Open();
    EXPECT_EQ(Cell(kMaisonRow, 3, 1), -280.0);
    EXPECT_EQ(Cell(kMaisonRow, 3, 2), -300.0);
    EXPECT_EQ(Cell(kMaisonRow, 3, 3), 20.0);
    // This command hides the planned operations, which removes B's -80. The gap is worked out
    // again from what remains: -200 - (-300) = 100.
    module->ProcessCommand(1900);
    EXPECT_EQ(Cell(kMaisonRow, 3, 1), -200.0) << "planned operations hidden";
    EXPECT_EQ(Cell(kMaisonRow, 3, 3), 100.0);
    EXPECT_EQ(Command(qlr_budget_command::kModeBudget), "on marked");
}

TEST_F(UserBudgetTest, ModeFiveShowsTheSameMonthAYearEarlier) {
    AddOp(*a, "Loyer", -70.0, 2, operation_status::kCommitted, 2024);
    AddOp(*a, "Loyer", -50.0, 2, operation_status::kCommitted, 2023);
    // June 2023 lies outside the month compared. It must be missing from February's -50 and
    // present in the Total column of the second line, where -50 - 30 = -80.
    AddOp(*a, "Loyer", -30.0, 6, operation_status::kCommitted, 2023);
    Open();
    // Command 9103 brings mode 5, just as 9101 brings mode 3 in the settings test further down.
    module->ProcessCommand(9103);
    EXPECT_EQ(module->GetDisplayMode(), 5);
    EXPECT_EQ(View().GetLineCount(), 2);
    EXPECT_EQ(Cell(kMaisonRow, 2, 1), -70.0);
    EXPECT_EQ(Cell(kMaisonRow, 2, 2), -50.0);
    EXPECT_EQ(Cell(kMaisonRow, 13, 2), -80.0) << "the Total column over the year before";
}

TEST_F(UserBudgetTest, TheTotalRowAddsTheLinesAndTheCumulRunsOverIt) {
    // The lines differ by a factor of ten, so a result shows which of them it includes. February's
    // Total is -200 - 20 = -220, and March's Cumul adds three such totals to reach -660.
    const double maisonByMonth[] = {-100.0, -200.0, -300.0, -400.0};
    const double loisirsByMonth[] = {-10.0, -20.0, -30.0, -40.0};
    for (std::uint16_t month = 1; month <= 4; ++month) {
        AddOp(*a, "Loyer", maisonByMonth[month - 1], month);
        AddOp(*a, "Cinema", loisirsByMonth[month - 1], month);
    }
    Open();
    EXPECT_EQ(Cell(kTotalRow, 2), -220.0);
    EXPECT_EQ(Cell(kCumulRow, 3), -110.0 - 220.0 - 330.0);
    EXPECT_EQ(Cell(kCumulRow, 13), 0.0) << "the Cumul stops at the months";
}

TEST_F(UserBudgetTest, AGroupWithoutBudgetLinesShowsZeroTotals) {
    // The operation added next keeps its category but no line is left to take it, so it must not
    // show in the totals either.
    for (std::int16_t poste : {maison, loisirs})
        group->GetPostesSet()->Remove(poste);
    AddOp(*a, "Loyer", -100.0, 1);
    Open();
    EXPECT_EQ(Titles(module->GetRows()), "Total|Cumul");
    // Without lines, the Total and the Cumul move up to rows 1 and 2, which is why plain numbers
    // stand here in place of the row constants. Columns 1 and 13 are January and the Total column.
    for (std::int16_t row : {1, 2})
        for (std::int16_t column : {1, 13})
            EXPECT_EQ(Cell(row, column), 0.0) << row << "," << column;
}

TEST_F(UserBudgetTest, ACurrencyConvertsTheTableButNotTheField) {
    Budget(maison, 1, 100.0);
    Open();
    module->SetDevise(usd);
    // Only the display is divided, 100 / 2 = 50. The field goes on showing the stored 100 euros,
    // because what is typed there is an amount in the main currency.
    EXPECT_EQ(Cell(kMaisonRow, 1, 2), 50.0) << "two euros a dollar";
    SelectCell(kMaisonRow, 1);
    module->ShowSelectionInTextField();
    EXPECT_EQ(module->field, "100,00");
}

TEST_F(UserBudgetTest, TheFieldShowsTheCommonAmountOrTheLastMemo) {
    // January holds equal amounts and February different ones, while March has an amount for
    // Maison alone. Loisirs thus goes from 100 to 120 along its row, and its April memo takes
    // precedence over an amount when that cell is selected.
    Budget(maison, 1, 100.0);
    Budget(loisirs, 1, 100.0);
    Budget(maison, 2, 100.0);
    Budget(loisirs, 2, 120.0);
    Budget(maison, 3, 100.0);
    Open();
    SetMemo(loisirs, 4, "10*3");
    // A column holds both lines (and the Total row, which has no amount of its own).
    const struct {
        const char* what;
        std::function<void(CPTableSelection&)> select;
        const char* field;
    } cases[] = {
        {"two equal amounts", [](CPTableSelection& s) { s.SelectTopEntry(1, 0); }, "100,00"},
        {"two different amounts", [](CPTableSelection& s) { s.SelectTopEntry(2, 0); }, ""},
        {"a line's months differ", [](CPTableSelection& s) { s.SelectLeftEntry(kLoisirsRow, 0); },
         ""},
        {"a memo", [](CPTableSelection& s) { s.SelectCell(4, kLoisirsRow, 0); }, "10*3"},
        {"one amount", [](CPTableSelection& s) { s.SelectCell(3, kMaisonRow, 0); }, "100,00"},
        {"nothing budgeted", [](CPTableSelection& s) { s.SelectCell(5, kMaisonRow, 0); }, ""},
    };
    for (const auto& c : cases) {
        // Filled beforehand so that an expected empty field proves the selection cleared it, and
        // did not merely leave it untouched.
        module->field = "avant";
        c.select(Selection());
        EXPECT_EQ(module->field, c.field) << c.what << ": the view's selection reaches the field";
    }
    Selection().Clear();
    EXPECT_EQ(module->field, "");
}

TEST_F(UserBudgetTest, TheFieldsCommandsFollowItsFocusAndText) {
    using namespace qlr_budget_command;
    Open();
    // Inserting and applying need the focus alone, since an empty formula is valid and sets zero.
    // Clearing needs some text as well.
    const struct {
        bool focused;
        const char* text;
        const char* insert;
        const char* apply;
        const char* clear;
    } cases[] = {{false, "", "off", "off", "off"}, {true, "", "on", "on", "off"}, {true, "12", "on", "on", "on"}};
    for (const auto& c : cases) {
        module->focused = c.focused;
        module->field = c.text;
        EXPECT_EQ(Command(kInsertFunction), c.insert) << c.focused << c.text;
        EXPECT_EQ(Command(kApplyField), c.apply) << c.focused << c.text;
        EXPECT_EQ(Command(kClearField), c.clear) << c.focused << c.text;
    }
    // The last case left the field focused with "12" in it, so there is something to clear.
    module->ProcessCommand(kClearField);
    EXPECT_EQ(module->field, "");
    // The budget display's own command is answered, never marked, by the module.
    EXPECT_EQ(Command(kBudget), "on");
    EXPECT_EQ(Command(kCopy), "off") << "nothing selected";
    EXPECT_TRUE(module->HandleKeyCommand(8, 0)) << "the backspace is taken";
    EXPECT_EQ(module->field, "");
}

TEST_F(UserBudgetTest, TwelveMonthsAfterSixKeepTheStart) {
    SetPeriod(3, 2024, 6);
    Open();
    // Counted from kThreeMonths, offset 3 asks for twelve months and offset 1 for six, as the
    // settings test shows. At first the command is on without a mark, because the period has six
    // months.
    EXPECT_EQ(Command(qlr_budget_command::kThreeMonths + 3), "on");
    module->ProcessCommand(qlr_budget_command::kThreeMonths + 3);
    EXPECT_EQ(Command(qlr_budget_command::kThreeMonths + 3), "on marked");
    std::uint16_t month = 0;
    std::uint16_t year = 0;
    module->GetPeriod().GetStartMonth(month, year);
    // Month and year are packed in one number: March 2024 gives 3 * 10000 + 2024 = 32024.
    EXPECT_EQ(month * 10000 + year, 32024);
    EXPECT_EQ(module->GetColumns().CountEntries(), 13);
}

TEST_F(UserBudgetTest, ANumberOfMonthsBelowOneCountsAsOne) {
    SetPeriod(11, 2024, 12);
    Open();
    struct Case {
        const char* answer;
        std::int32_t months;
    };
    // 500 is refused and leaves the count as it was.
    const Case cases[] = {{"0", 1}, {"6", 6}, {"-3", 1}, {"24", 24}, {"500", 24}};
    // The answers follow one another on the same module. "-3" comes after 6, so its 1 cannot be a
    // leftover, and "500" must keep the 24 set just before it.
    for (const Case& c : cases) {
        testing_analyses::AnswerMonthCount(prompts, c.answer);
        EXPECT_TRUE(module->ProcessCommand(qlr_period_command::kMonthCount));
        EXPECT_EQ(module->GetPeriod().CountMonths(), c.months) << c.answer;
        // The Moyenne is not shown here, so 24 months give 25 columns.
        EXPECT_EQ(module->GetColumns().CountEntries(), c.months + 1) << c.answer << ": the months and the Total";
    }
    std::uint16_t month = 0;
    std::uint16_t year = 0;
    module->GetPeriod().GetStartMonth(month, year);
    EXPECT_EQ(month * 10000 + year, 112024) << "the start is kept";
}

TEST_F(UserBudgetTest, TheNoteCommandsTakeOneCellAlone) {
    Open();
    const struct {
        const char* what;
        std::function<void(CPTableSelection&)> select;
        bool enabled;
    } cases[] = {
        {"one cell", [](CPTableSelection& s) { s.SelectCell(2, 1, 0); }, true},
        {"a row", [](CPTableSelection& s) { s.SelectLeftEntry(1, 0); }, false},
        {"a column", [](CPTableSelection& s) { s.SelectTopEntry(2, 0); }, false},
        {"two rows",
         [](CPTableSelection& s) {
             s.SelectLeftEntry(1, 0);
             // The second row is selected with 0x0100 so that it joins the first. The commands
             // must then be off even though both rows were picked one at a time.
             s.SelectLeftEntry(2, 0x0100);
         },
         false},
    };
    for (const auto& c : cases) {
        c.select(Selection());
        for (std::int32_t command : {qlr_budget_command::kCellAction, qlr_budget_command::kShowNote,
                                     qlr_budget_command::kDeleteNote})
            EXPECT_EQ(Command(command), c.enabled ? "on" : "off") << c.what << " " << command;
    }
}

TEST_F(UserBudgetTest, ACellsNoteOpensUnderItsTitleMarksTheCellAndGoesWithTheModule) {
    Open();
    QLRContainer* container = GetGlobalContainer();
    ASSERT_NE(container, nullptr);
    const CPText text = CPText::FromPString(testing_pstring::P("Penser au loyer").GetPtr());
    // The note is stored in the group under its kind, its budget line and a subkey made of month
    // and year, here February 2024. The module is not told directly, yet its table finds the note
    // when asked about the cell.
    group->SetNote(qlr_budget_note::kKind, static_cast<std::uint32_t>(maison), qlr_budget_note::Subkey(2, 2024), text,
                   QLRSmallNoteInfos{});
    EXPECT_TRUE(module->GetTable().TestCell(kMaisonRow, 2));
    EXPECT_FALSE(module->GetTable().TestCell(kMaisonRow, 3));
    SelectCell(kMaisonRow, 2);
    // Set to something other than -1 so that the reset by the command can be seen.
    module->popup = 1;
    module->ProcessCommand(qlr_budget_command::kCellAction);
    EXPECT_EQ(module->popup, -1) << "the pop-up is reset";
    EXPECT_EQ(container->CountOpenSmallNotes(), 1);
    module->ProcessCommand(qlr_budget_command::kShowNote);
    EXPECT_EQ(container->CountOpenSmallNotes(), 1) << "brought forward, not opened twice";
    // Destroying the module must close the note's window as well, or the window would outlive the
    // module that opened it. The group still exists and goes on to serve the next one.
    module.reset();
    views.clear();
    EXPECT_EQ(container->CountOpenSmallNotes(), 0);

    // A new module on the same group deletes the note, and the mark leaves the cell with it.
    Open();
    SelectCell(kMaisonRow, 2);
    module->ProcessCommand(qlr_budget_command::kDeleteNote);
    EXPECT_FALSE(module->GetTable().TestCell(kMaisonRow, 2));
}

TEST_F(UserBudgetTest, EachCellsDetailIsItsFilterOverTheCellsMonths) {
    SetPeriod(1, 2024, 3, 1, true);
    Open();
    // Planned and reconciled are shown and committed is hidden, which gives the mask 1 + 4 = 5
    // expected below.
    module->SetShowStatus(true, false, true);
    struct Case {
        const char* what;
        std::uint16_t mode;
        std::int16_t row, column, line;
        const std::type_info* filter;  // null: none
        std::uint16_t mask;
        std::uint8_t side;
    };
    const Case cases[] = {
        {"a line's month", 1, kMaisonRow, 2, 1, &typeid(QLRUserBudgetPosteMonthDetailFilter), 5, 2},
        {"a line's total", 1, kMaisonRow, 4, 1, &typeid(QLRUserBudgetPosteMonthsDetailFilter), 5, 2},
        {"a line's average", 1, kMaisonRow, 5, 2, &typeid(QLRUserBudgetPosteMonthsDetailFilter), 5, 2},
        {"the Total's month", 1, kTotalRow, 1, 1, &typeid(QLRUserBudgetPostesMonthDetailFilter), 5, 2},
        {"the Total's total", 1, kTotalRow, 4, 1, &typeid(QLRUserBudgetPostesMonthsDetailFilter), 5, 2},
        {"the Cumul's month", 1, kCumulRow, 2, 1, &typeid(QLRUserBudgetPostesMonthsDetailFilter), 5, 2},
        {"the Cumul's total", 1, kCumulRow, 4, 1, nullptr, 0, 0},
        {"income only", 3, kMaisonRow, 1, 2, &typeid(QLRUserBudgetPosteMonthDetailFilter), 5, 1},
        {"the reconciled alone", 4, kMaisonRow, 1, 3, &typeid(QLRUserBudgetPosteMonthDetailFilter), 4, 2},
        {"the committed hidden", 4, kMaisonRow, 1, 2, &typeid(QLRUserBudgetPosteMonthDetailFilter), 0, 2},
    };
    for (const Case& c : cases) {
        module->SetDisplayMode(c.mode);
        // GetCellObject hands over a new object that the caller must delete, hence the unique_ptr
        // around the cast.
        std::unique_ptr<QLRDetailFilter> filter(
            static_cast<QLRDetailFilter*>(module->GetTable().GetCellObject(c.row, c.column, c.line, false)));
        if (c.filter == nullptr) {
            EXPECT_EQ(filter, nullptr) << c.what;
            continue;
        }
        ASSERT_NE(filter, nullptr) << c.what;
        // typeid on the dereferenced pointer gives the object's actual class. The exact class
        // matters, because the four filters differ only in covering one line or all, and one month
        // or several.
        EXPECT_EQ(typeid(*filter), *c.filter) << c.what;
        EXPECT_EQ(filter->GetStatusMask(), c.mask) << c.what;
        EXPECT_EQ(filter->GetSide(), c.side) << c.what;
        EXPECT_EQ(filter->GetKind(), 28) << c.what;
    }
    // Mode 6: line 3 looks two years back.
    module->SetDisplayMode(6);
    std::unique_ptr<QLRDetailFilter> back(
        static_cast<QLRDetailFilter*>(module->GetTable().GetCellObject(kMaisonRow, 2, 3, false)));
    ASSERT_NE(back, nullptr);
    Str255 description{};
    back->GetDescription(description);
    EXPECT_NE(testing_pstring::Bytes(description).find("Maison, F\x8Evrier 22"), std::string::npos)
        << testing_pstring::Bytes(description);
}

TEST_F(UserBudgetTest, SettingsGoBackToTheGroupWithTheModule) {
    Open();
    EXPECT_EQ(group->GetKindModule(QLRUserPreferences::ModuleKind::kBudget), module.get());
    EXPECT_EQ(module->GetModuleKind(), FourCC("eBud"));
    // Both settings are changed through commands, to mode 3 and to six months, so they must travel
    // from the module to the group and back.
    module->ProcessCommand(9101);
    module->ProcessCommand(qlr_budget_command::kThreeMonths + 1);
    // Destruction is the moment the settings are written to the group and the module is withdrawn
    // from it. The preferences are therefore read after this line.
    module.reset();
    views.clear();
    EXPECT_EQ(group->GetKindModule(QLRUserPreferences::ModuleKind::kBudget), nullptr);
    QLRUserBudgetPrefs prefs;
    group->GetBudgetPrefs(prefs);
    EXPECT_EQ(prefs.displayMode, 3);
    EXPECT_EQ(CPMonthPeriod(prefs.period.begin, prefs.period.end).CountMonths(), 6);
    Open();
    EXPECT_EQ(View().GetLineCount(), 2) << "mode 3 shows two lines";
}

TEST_F(UserBudgetTest, PictureOfTheBudgetInItsOwnWindow) {
    SetPeriod(1, 2024, 6, 1, true);
    for (std::uint16_t month = 1; month <= 6; ++month) {
        // The amounts cross the budget on purpose: rent goes from -655 in January to -680 in June
        // against -660, and cinema from -40 to -240 euros against -50. The picture thus has gaps
        // of both signs.
        AddOp(*a, "Loyer", -650.0 - 5.0 * month, month);
        AddOp(*b, "Cinema", -20.0 * month, month, operation_status::kReconciled);
        Budget(maison, month, -660.0);
        Budget(loisirs, month, -50.0);
    }
    const CPText text = CPText::FromPString(testing_pstring::P("Hausse du loyer").GetPtr());
    group->SetNote(qlr_budget_note::kKind, static_cast<std::uint32_t>(maison), qlr_budget_note::Subkey(3, 2024), text,
                   QLRSmallNoteInfos{});
    // Built here and not through Open, because this test needs the module in a window of its own
    // with a view made by hand.
    module = std::make_unique<BudgetDouble>(*group, false);
    module->OpenWindow(nullptr);
    CPWindow* window = module->GetWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(testing_analyses::WindowTitle(*module), "Societe.soc (Budget)");
    Str255 printed{};
    Str255 bracketed{};
    module->GetPrintTitles(printed, bracketed);
    EXPECT_EQ(testing_pstring::Bytes(printed), "Societe.soc") << "pages are titled with the group file's name";
    // The frame is set before the content bounds are read, since the view takes its size from
    // them.
    window->SetFrameRect(PaneRect{40, 40, 300, 660});
    PaneRect bounds{};
    window->GetContentBounds(bounds);
    auto view = std::make_unique<QLRTableView>(*module, module->GetTable(), &module->GetCorner(),
                                               &module->GetColumns(), &module->GetRows(), window, 1, 0, 0,
                                               bounds.right - bounds.left, bounds.bottom - bounds.top);
    view->CreatePanes();
    module->SetTableView(view.get());
    module->SetDisplayMode(1);
    view->SetShowLineSymbols(true);
    view->FitRowsAndColumns();
    // Pending events are handled before the picture is taken, so that the layout and drawing asked
    // for above have happened.
    testing_views::ProcessEvents();
    EXPECT_TRUE(module->GetTable().TestCell(kMaisonRow, 3));
    EXPECT_FALSE(testing_views::GrabToPng(window->GetNSWindow()->GetWidget(), "group-budget").empty());
    // The module holds a plain pointer to the view. It is cleared before the view goes, and the
    // module goes last because the view was built on the module's table and headings.
    module->SetTableView(nullptr);
    view.reset();
    module.reset();
}

}  // namespace
