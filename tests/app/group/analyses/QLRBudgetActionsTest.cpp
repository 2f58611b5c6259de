// The budget's undoable actions: copies to the months before or after (and along a turned view),
// pastes of a value, a row or a column from the clipboard (only inside the period and on budget
// lines), and undo and redo of each.

#include "tests/app/group/analyses/BudgetTesting.h"

#include "app/group/analyses/budget/QLRBudgetActions.h"
#include "framework/lists/CPClipboard.h"
#include "platform/files/FileSystem.h"
#include "platform/files/StepCommits.h"
#include "platform/system/SystemInfo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>

namespace {

using namespace testing_budget;

// Counts the alert sounds of a test. The sink's lambda holds `this`, so the destructor has to take
// the sink away again; left in place, a later beep would write into a fixture that no longer
// exists.
class BudgetActionsTest : public BudgetTest {
protected:
    BudgetActionsTest() { platform::SetAlertSoundSink([this] { ++beeps; }); }
    ~BudgetActionsTest() override { platform::SetAlertSoundSink(nullptr); }

    // Titles seen here are "Annuler ..." when the last action can be undone, "Refaire ..." once it
    // has been undone, and a text starting with "(off)" when there is nothing to undo.
    std::string Undo() { return testing_modules::UndoTitle(*module, menu); }
    // A failed ASSERT leaves only this helper, not the test that called it, so the checks after a
    // refused command still run and may fail as a consequence.
    void Run(std::int32_t command) { ASSERT_TRUE(module->ProcessCommand(command)); }
    // The line's budgeted months from January, "|" between them.
    std::string Months(std::int16_t poste, std::uint16_t count = 12) {
        std::string text;
        // The cast drops the cents, so 1234.5 reads "1234". Amounts of 200, 50 and 0 over three
        // months give "200|50|0".
        for (std::uint16_t month = 1; month <= count; ++month)
            text += (month > 1 ? "|" : "") + std::to_string(static_cast<int>(Budgeted(poste, month)));
        return text;
    }
    // Puts the bytes on the clipboard under the budget's own type. In the texts used here a tab
    // separates the fields of a record and a carriage return separates the records.
    static void Clipboard(const std::string& text) { CopyTextToClipboard(kBudgetClipboardType, text.data(), text.size()); }

    int beeps = 0;
};

// The messages of one kind and number a broadcaster sends while it lives.
class MessageCount : public CPListener {
public:
    MessageCount(CPBroadcaster& from, OSType kind, std::int32_t number) : mKind(kind), mNumber(number) {
        from.AddListener(this);
    }
    void ListenToMessage(CPBroadcaster&, OSType kind, std::int32_t number, void*) override {
        // The comparisons bind tighter than the conditional: a message adds one only when both its
        // kind and its number match, and zero otherwise.
        count += kind == mKind && number == mNumber ? 1 : 0;
    }
    int count = 0;

private:
    OSType mKind;
    std::int32_t mNumber;
};

TEST_F(BudgetActionsTest, CopyingJanuaryToEveryLaterMonthIsUndoneAndRedone) {
    Budget(maison, 1, 200.0);
    // February starts with an amount of its own, so the undo has to bring back 50 there and not
    // merely zero the months that the copy filled.
    Budget(maison, 2, 50.0);
    Open();
    SelectCell(kMaisonRow, 1);
    Run(qlr_budget_command::kCopyAllLater);
    EXPECT_EQ(Months(maison), "200|200|200|200|200|200|200|200|200|200|200|200");
    EXPECT_EQ(Cell(kMaisonRow, 7, 2), 200.0) << "the table follows";
    EXPECT_EQ(Undo(), "Annuler Copier");
    // The same command serves for undo and redo: the first run takes the copy back, the second one
    // makes it again.
    Run(undo_command::kCommand);
    EXPECT_EQ(Months(maison), "200|50|0|0|0|0|0|0|0|0|0|0");
    EXPECT_EQ(Undo(), "Refaire Copier");
    Run(undo_command::kCommand);
    EXPECT_EQ(Months(maison), "200|200|200|200|200|200|200|200|200|200|200|200");
}

TEST_F(BudgetActionsTest, EachCopyCommandReachesItsMonths) {
    const struct {
        std::int32_t command;
        const char* months;
    } cases[] = {
        {qlr_budget_command::kCopyPrevious, "0|7|7|0|0"},
        {qlr_budget_command::kCopyAllEarlier, "7|7|7|0|0"},
        {qlr_budget_command::kCopyNext, "0|0|7|7|0"},
        {qlr_budget_command::kCopyAllLater, "0|0|7|7|7"},
    };
    // Five months with the source in the middle leave two months on either side, which tells a
    // copy to the neighbour ("0|0|7|7|0") from a copy to the end of the period ("0|0|7|7|7").
    SetPeriod(1, 2024, 5);
    Open();
    for (const auto& c : cases) {
        // Every case starts again from March alone at 7, otherwise the months filled by the
        // previous command would count as this one's.
        for (std::uint16_t month = 1; month <= 5; ++month)
            Budget(loisirs, month, month == 3 ? 7.0 : 0.0);
        SelectCell(kLoisirsRow, 3);
        Run(c.command);
        EXPECT_EQ(Months(loisirs, 5), c.months) << c.command;
        EXPECT_EQ(Months(maison, 5), "0|0|0|0|0") << c.command;
    }
}

TEST_F(BudgetActionsTest, CopyingEarlierFromTheFirstMonthLeavesNothingToUndo) {
    Budget(maison, 1, 200.0);
    Open();
    SelectCell(kMaisonRow, 1);
    Run(qlr_budget_command::kCopyPrevious);
    // Searching backwards from position 0 can only match at the start, so this is a test for the
    // prefix "(off)"; the title is printed when it fails.
    EXPECT_EQ(Undo().rfind("(off)", 0), 0u) << Undo();
    EXPECT_EQ(Months(maison, 2), "200|0");
}

TEST_F(BudgetActionsTest, TheMemoTravelsWithTheAmount) {
    Open();
    Budget(maison, 1, 200.0);
    SetMemo(maison, 1, "100*2");
    Budget(maison, 3, 10.0);
    // March gets an amount and a memo of its own, so that the copy from April has something to
    // empty.
    SetMemo(maison, 3, "5+5");
    SelectCell(kMaisonRow, 1);
    Run(qlr_budget_command::kCopyNext);
    EXPECT_EQ(Budgeted(maison, 2), 200.0);
    EXPECT_EQ(Memo(maison, 2), "100*2");
    // February's copy onto March, then April (no memo) back onto March empties its memo.
    SelectCell(kMaisonRow, 4);
    // April has neither amount nor memo. Copied back, it replaces March's 10 and "5+5" by 0 and an
    // empty text, which shows that the memo is overwritten along with the amount.
    Run(qlr_budget_command::kCopyPrevious);
    EXPECT_EQ(Budgeted(maison, 3), 0.0);
    EXPECT_EQ(Memo(maison, 3), "");
    EXPECT_FALSE(HasExtra(maison, 5)) << "no record made for an empty memo";
}

TEST_F(BudgetActionsTest, ATurnedViewCopiesToTheNeighbouringLine) {
    Budget(maison, 2, 80.0);
    Open();
    // The copy follows the view and not the calendar: once turned, the next cell along the row is
    // the next budget line in the same month. February's 80 therefore goes to Loisirs, and
    // Maison's March stays at 0.
    View().SwapRowsAndColumns();
    // Turned, the cell of Maison in February is the view's column 1, row 2.
    Selection().SelectCell(kMaisonRow, 2, 0);
    Run(qlr_budget_command::kCopyNext);
    EXPECT_EQ(Budgeted(loisirs, 2), 80.0);
    EXPECT_EQ(Budgeted(maison, 3), 0.0);
}

TEST_F(BudgetActionsTest, PastesFillACellARowOrAColumnWithinThePeriodAndTheLines) {
    // With three months shown, the fourth value of a pasted row falls outside the period.
    SetPeriod(1, 2024, 3);
    Open();
    // For the row, "Maison" is skipped, 10, 20 and 30 land in January to March, and 40 and 50 are
    // dropped. For the column, "Mars 24" is skipped, 5 goes to Maison and 6 to Loisirs, while 7
    // and 8 would fall on Total and Cumul and are dropped. With "deux" in February's place, the 3
    // behind it still reaches March.
    const struct {
        const char* what;
        std::function<void(CPTableSelection&)> select;
        std::string clipboard;
        const char* maison;
        const char* loisirs;
        int beeps;
    } cases[] = {
        {"a value on a cell", [](CPTableSelection& s) { s.SelectCell(2, kLoisirsRow, 0); }, "1 234,5", "0|0|0",
         "0|1234|0", 0},
        {"a row on a row, its title skipped", [](CPTableSelection& s) { s.SelectLeftEntry(kMaisonRow, 0); },
         "Maison\t10\t20\t30\t40\t50", "10|20|30", "0|0|0", 0},
        {"a column on a column, its header skipped", [](CPTableSelection& s) { s.SelectTopEntry(3, 0); },
         "Mars 24\r5\r6\r7\r8", "0|0|5", "0|0|6", 0},
        {"a word is no amount", [](CPTableSelection& s) { s.SelectLeftEntry(kMaisonRow, 0); }, "M\t1\tdeux\t3",
         "1|0|3", "0|0|0", 0},
        {"three fields on one cell beep", [](CPTableSelection& s) { s.SelectCell(1, kMaisonRow, 0); }, "1\t2\t3",
         "0|0|0", "0|0|0", 1},
        {"one value on a row does nothing", [](CPTableSelection& s) { s.SelectLeftEntry(kMaisonRow, 0); }, "9",
         "0|0|0", "0|0|0", 0},
        {"one record on a column does nothing", [](CPTableSelection& s) { s.SelectTopEntry(1, 0); }, "9\t8",
         "0|0|0", "0|0|0", 0},
        {"several records on a row beep", [](CPTableSelection& s) { s.SelectLeftEntry(kMaisonRow, 0); }, "a\t1\rb\t2",
         "0|0|0", "0|0|0", 1},
    };
    for (const auto& c : cases) {
        // April is zeroed too although it lies outside the period, because the check for values
        // past the period reads it.
        for (std::int16_t poste : {maison, loisirs})
            for (std::uint16_t month = 1; month <= 4; ++month)
                Budget(poste, month, 0.0);
        beeps = 0;
        c.select(Selection());
        Clipboard(c.clipboard);
        // Paste is enabled for each of these clipboards, even those that then beep or change
        // nothing: the shape of the text is judged when the command runs.
        EXPECT_EQ(Command(qlr_budget_command::kPaste), "on") << c.what;
        Run(qlr_budget_command::kPaste);
        EXPECT_EQ(Months(maison, 3), c.maison) << c.what;
        EXPECT_EQ(Months(loisirs, 3), c.loisirs) << c.what;
        EXPECT_EQ(Budgeted(maison, 4), 0.0) << c.what << ": nothing past the period";
        EXPECT_EQ(beeps, c.beeps) << c.what;
    }
}

TEST_F(BudgetActionsTest, UndoingAPasteRestoresEveryCell) {
    SetPeriod(1, 2024, 3);
    // Only February is filled beforehand, so the undo must restore each cell to its own former
    // value, "0|44|0", and not one value for the row.
    Budget(loisirs, 2, 44.0);
    Open();
    Selection().SelectLeftEntry(kLoisirsRow, 0);
    Clipboard("Loisirs\t1\t2\t3");
    Run(qlr_budget_command::kPaste);
    EXPECT_EQ(Months(loisirs, 3), "1|2|3");
    EXPECT_EQ(Undo(), "Annuler Copier");
    Run(undo_command::kCommand);
    EXPECT_EQ(Months(loisirs, 3), "0|44|0");
}

TEST_F(BudgetActionsTest, ACopiedRowOfBudgetedAmountsPastesOntoAnotherRow) {
    SetPeriod(1, 2024, 3);
    for (std::uint16_t month = 1; month <= 3; ++month)
        Budget(maison, month, 100.0 * month);
    Open();
    Selection().SelectLeftEntry(kMaisonRow, 0);
    // The clipboard text comes from the module itself here. Pasting a row skips its first field,
    // so the copy has to put something before the 100 for all three amounts to arrive.
    Run(qlr_budget_command::kCopy);
    Selection().SelectLeftEntry(kLoisirsRow, 0);
    Run(qlr_budget_command::kPaste);
    EXPECT_EQ(Months(loisirs, 3), "100|200|300");
}

TEST_F(BudgetActionsTest, ClearingZeroesTheSelectionAndItsMemos) {
    Budget(maison, 1, 30.0);
    Budget(maison, 2, 40.0);
    Open();
    SetMemo(maison, 2, "20*2");
    // The field shows the memo of a cell about to be cleared, which lets the test see that
    // clearing empties the field as well as the stored memo.
    module->field = "20*2";
    Selection().SelectLeftEntry(kMaisonRow, 0);
    EXPECT_EQ(Command(qlr_budget_command::kClear), "on");
    Run(qlr_budget_command::kClear);
    EXPECT_EQ(Months(maison, 3), "0|0|0");
    EXPECT_EQ(Memo(maison, 2), "");
    EXPECT_EQ(module->field, "");
    // Nothing selected: nothing is cleared.
    Budget(maison, 3, 9.0);
    Selection().Clear();
    Run(qlr_budget_command::kClear);
    EXPECT_EQ(Budgeted(maison, 3), 9.0);
}

// The formula over both lines' twelve months is one step of the group's files and one filling of
// the table, and so are its undo and its redo; the same formula again finds every cell as it would
// leave it: it writes nothing and tells no change of a record.
TEST_F(BudgetActionsTest, AFormulaOnEveryCellIsOneCommitAndAgainOnTheSameValuesWritesNothing) {
    for (std::uint16_t month = 1; month <= 12; ++month)
        Budget(maison, month, 10.0 * month);
    Open();
    Selection().SelectLeftEntry(kMaisonRow, 0);
    // The 0x0100 modifier adds this row to the one already selected; without it Loisirs would
    // replace Maison.
    Selection().SelectLeftEntry(kLoisirsRow, 0x0100);
    const auto apply = [this] {
        module->field = "12*3";
        module->focused = true;
        Run(qlr_budget_command::kApplyField);
    };
    // The steps below keep pointers into this string, so it must outlive them and stay unchanged.
    const std::string all36 = "36|36|36|36|36|36|36|36|36|36|36|36";
    // The order matters: the undo works on what the apply left, and the redo on what the undo
    // left.
    const struct {
        const char* what;
        std::function<void()> run;
        const char* maison;
        const char* loisirs;
    } steps[] = {
        {"apply", apply, all36.c_str(), all36.c_str()},
        {"undo", [this] { Run(undo_command::kCommand); }, "10|20|30|40|50|60|70|80|90|100|110|120",
         "0|0|0|0|0|0|0|0|0|0|0|0"},
        {"redo", [this] { Run(undo_command::kCommand); }, all36.c_str(), all36.c_str()},
    };
    for (const auto& step : steps) {
        // Both counts start just before the step runs, so each step is measured alone: a commit
        // per cell would show 24 here instead of 1.
        const std::uint64_t commits = platform::CountOfStepCommits();
        const MessageCount fillings(module->GetTable(), cp_table_message::kKind,
                                    cp_table_message::kRowHeaderEntriesChanged);
        step.run();
        EXPECT_EQ(platform::CountOfStepCommits() - commits, 1u) << step.what;
        EXPECT_EQ(fillings.count, 1) << step.what;
        EXPECT_EQ(Months(maison), step.maison) << step.what;
        EXPECT_EQ(Months(loisirs), step.loisirs) << step.what;
    }
    // Applying the field stores the formula's text as the memo of the cells, down to the last
    // month of the second line.
    EXPECT_EQ(Memo(loisirs, 12), "12*3");

    std::map<std::filesystem::path, std::pair<std::string, std::filesystem::file_time_type>> files;
    // Reads each file's bytes and last write time, so that rewriting the same content is noticed
    // too. The map is returned by value: `before` stays as it was when a second call clears and
    // refills `files`.
    const auto snapshot = [&] {
        files.clear();
        for (const auto& entry : std::filesystem::recursive_directory_iterator(temp.Path()))
            if (entry.is_regular_file()) {
                std::ifstream in(entry.path(), std::ios::binary);
                files[entry.path()] = {std::string(std::istreambuf_iterator<char>(in), {}), entry.last_write_time()};
            }
        return files;
    };
    const auto before = snapshot();
    const std::uint64_t commits = platform::CountOfStepCommits();
    const std::uint64_t writes = platform::CountOfWrites();
    // Amounts and memos live in two sets that announce their written records separately, so both
    // are listened to.
    const MessageCount amounts(*group->GetPostesSet(), cp_rsrc_message::kKind, cp_rsrc_message::kWritten);
    const MessageCount memos(*group->GetPostesExtraSet(), cp_rsrc_message::kKind, cp_rsrc_message::kWritten);
    apply();
    EXPECT_EQ(amounts.count + memos.count, 0);
    EXPECT_EQ(platform::CountOfStepCommits(), commits);
    EXPECT_EQ(platform::CountOfWrites(), writes);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(Months(maison), all36);
    EXPECT_EQ(Undo(), "Annuler Appliquer une formule");
}

}  // namespace
