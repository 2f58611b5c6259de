// The dialogs' list items: keys, type-to-select, row moves, and the resource-set list following
// its set.

#include "framework/dialogs/CPDialogListItem.h"

#include "framework/dialogs/CPDialog.h"
#include "framework/foundation/core/CPArray.h"
#include "framework/storage/store/CocoaResourceStorage.h"
#include "tests/framework/dialogs/DialogTesting.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/ResourceSetDoubles.h"
#include "tests/testing/ScriptedPrompts.h"

#include "platform/time/Clock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace dialog_testing;
using testing_prompts::ScriptedPrompts;
using testing_pstring::Bytes;
using testing_pstring::P;

namespace {

// Item number in dialog 907 that the lists of these tests attach to. Some tests build more than
// one list object on it.
constexpr std::int16_t kListIndex = 3;
constexpr std::uint16_t kCommand = 0x0100;

class ListTest : public ::testing::Test {
protected:
    // The tick override is held by the platform, not by the fixture, so without this reset it
    // would outlive the test and later tests would read a frozen clock.
    ~ListTest() override { platform::ResetTickOverride(); }

    // Folds GetSelectedRow's result and its output into one number, so comparing with -1 means "no
    // row selected" whatever the call leaves in row.
    std::int32_t Selected(const CPDialogListItem& list) const {
        std::int32_t row = -1;
        return list.GetSelectedRow(row) ? row : -1;
    }

    ScriptedPrompts prompts;
    // Members are built in declaration order. This reference is there to queue dialog 907 once
    // prompts exists and before the CPDialog below is constructed.
    ScriptedPrompts& expecting = prompts.ExpectDialog(907);
    CPDialog dialog{907, nullptr, 1, 2};
};

// Reads the rows back through GetRowText, from row 0 up, so a comparison checks both content and
// order. The bytes stay in Mac Roman, which is why expected texts spell é as \x8E.
std::vector<std::string> Texts(CPDialogTextListItem& list) {
    std::vector<std::string> texts;
    for (std::int32_t row = 0; row < list.CountRows(); ++row) {
        Str255 text;
        list.GetRowText(row, text);
        texts.push_back(Bytes(text));
    }
    return texts;
}

TEST_F(ListTest, NavigationKeysFollowTheRowCountAndTheSelection) {
    struct Case {
        const char* name;
        std::int32_t rows;
        std::int32_t selected;  // -1: none
        unsigned char key;
        std::uint16_t modifiers;
        std::int32_t expected;  // -1: none
    };
    // Keys are given by code: 1 home, 4 end, 11 page up, 12 page down, 30 up, 31 down. A move past
    // an end stops on the first or last row, so page down in 5 rows gives 4. In 50 rows page down
    // from row 30 gives 11, a row above it, so the target is not the selected row plus a page.
    const Case cases[] = {
        {"page down in 5 rows", 5, -1, 12, 0, 4},
        {"page down in 50 rows without a selection", 50, -1, 12, 0, 10},
        {"page down in 50 rows with one", 50, 30, 12, 0, 11},
        {"page up with command", 50, 30, 11, kCommand, 0},
        {"home", 5, 3, 1, 0, 0},
        {"end", 5, 1, 4, 0, 4},
        {"up", 5, 2, 30, 0, 1},
        {"up on the first row", 5, 0, 30, 0, 0},
        {"down on the last row", 5, 4, 31, 0, 4},
        {"down without a selection", 5, -1, 31, 0, -1},
        {"home in an empty list", 0, -1, 1, 0, -1},
        {"page down in an empty list", 0, -1, 12, 0, -1},
        {"end in an empty list", 0, -1, 4, 0, -1},
    };
    for (const Case& c : cases) {
        CPDialogListItem list(&dialog, kListIndex);
        list.AddRows(c.rows);
        // Rows must exist before one can be selected. The value -1 leaves the list without a
        // selection, as the cases with "without a selection" rely on.
        list.SelectRow(c.selected);
        list.KeyDown(c.key, c.modifiers);
        EXPECT_EQ(Selected(list), c.expected) << c.name;
    }
}

TEST_F(ListTest, CommandASelectsAllOnlyWhereSeveralRowsMayBe) {
    CPDialogListItem list(&dialog, kListIndex);
    list.AddRows(3);
    list.KeyDown('a', kCommand);
    EXPECT_EQ(Selected(list), -1);
    // A new list allows a single row, which is why the first command-A changed nothing. The second
    // try uses a capital A to show that case does not matter.
    list.SetSingleSelection(false);
    list.KeyDown('A', kCommand);
    EXPECT_TRUE(list.IsRowSelected(0) && list.IsRowSelected(1) && list.IsRowSelected(2));
    std::int32_t row = 0;
    // The search starts after the row passed in: from 0 it answers 1, although row 0 is selected
    // too.
    EXPECT_TRUE(list.GetNextSelectedRow(row));
    EXPECT_EQ(row, 1);
}

TEST_F(ListTest, TypedLettersSelectByPrefixIgnoringCaseAndAccentsWithinASecond) {
    CPDialogTextListItem list(&dialog, kListIndex);
    // The literals are split after \x83 because the following c is a hexadecimal digit and would
    // be read as part of the escape.
    for (const char* text : {"Banque", "\x83" "conomie", "Ecole", "\x8E" "t\x8E", "Zinc"})
        list.AddRowText(P(text), false);
    platform::SetTickOverride(1000);
    // Rows 1, 2 and 3 all begin with an e once accents are ignored. The first in row order wins,
    // not the unaccented "Ecole" in row 2.
    list.KeyDown('e', 0);
    EXPECT_EQ(Selected(list), 1) << "\x83 is an accented E";
    // 30 ticks after the first key the prefix still grows, so the search is for "eT" and passes
    // over rows 1 and 2.
    platform::SetTickOverride(1030);
    list.KeyDown('T', 0);
    EXPECT_EQ(Selected(list), 3) << "two quick letters: \"et\" matches \x8Et\x8E";
    // 1090 is exactly 60 ticks after the last key, and that already counts as too late. Had the
    // prefix gone on as "etz", no row would match.
    platform::SetTickOverride(1090);
    list.KeyDown('z', 0);
    EXPECT_EQ(Selected(list), 4) << "60 ticks later a new search starts";
    list.KeyDown(8, 0);
    EXPECT_EQ(Selected(list), 0) << "backspace goes to the first row";
    // Only 10 ticks have passed since the last z, so time alone would not end the search. Row 4 is
    // found because backspace emptied the prefix; "zz" would match nothing.
    platform::SetTickOverride(1100);
    list.KeyDown('z', 0);
    EXPECT_EQ(Selected(list), 4) << "after backspace the prefix starts again";
}

TEST_F(ListTest, ADigitNamesARowWhenNoTextBeginsWithIt) {
    CPDialogTextListItem list(&dialog, kListIndex);
    for (const char* text : {"Un", "Deux", "Trois", "Quatre"})
        list.AddRowText(P(text), false);
    platform::SetTickOverride(500);
    // No text begins with "3", so the digit is taken as a row number counted from one: the third
    // row, index 2.
    list.KeyDown('3', 0);
    EXPECT_EQ(Selected(list), 2);
    // 100 ticks later the "3" is no longer part of the prefix. Clearing the selection as well
    // means the -1 below can only come from "0" selecting nothing.
    platform::SetTickOverride(600);
    list.SelectRow(-1);
    list.KeyDown('0', 0);
    EXPECT_EQ(Selected(list), -1);
    std::int32_t row = -1;
    EXPECT_FALSE(list.FindRow(P("Deu"), row, true)) << "exact compares the whole text";
    // An exact search compares the whole length but still ignores case, so "deux" finds "Deux"
    // while "Deu" does not.
    EXPECT_TRUE(list.FindRow(P("deux"), row, true));
    EXPECT_EQ(row, 1);
}

TEST_F(ListTest, SortedRowsFollowTheStringOrder) {
    CPDialogTextListItem list(&dialog, kListIndex);
    list.AddRowText(P("b"), false);
    list.AddRowText(P("\x8E"), false);
    // With the second argument true the new row goes to its sorted place, here row 0. The result
    // is 2, the last index of three rows, so a caller cannot use it to reach the row just added.
    EXPECT_EQ(list.AddRowText(P("a"), true), 2) << "the last row's number, not where it landed";
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"a", "b", "\x8E"}));
    Str255 shown;
    dialog.GetPlatformItem(kListIndex)->GetRowAtIndex(0, shown);
    EXPECT_EQ(Bytes(shown), "a") << "the platform list shows the same rows";
}

TEST_F(ListTest, MovingRowsKeepsTheirOrder) {
    CPDialogTextListItem list(&dialog, kListIndex);
    for (const char* text : {"A", "B", "C", "D", "E"})
        list.AddRowText(P(text), false);
    EXPECT_TRUE(list.MoveRow(3, 0));
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"D", "A", "B", "C", "E"}));
    EXPECT_EQ(Selected(list), 0) << "the moved row is selected";
    // The moved row is still selected from the step above, so this asks to put row 0 before row 0.
    list.MoveSelectedRows(0);
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"D", "A", "B", "C", "E"})) << "a row before itself stays";
    list.SelectRow(1);
    // The target is the row to insert before, counted while the moved row is still in place. "A"
    // goes from row 1 to before "E" in row 4 and ends at row 3, since its removal shifts the rows
    // after it up by one.
    list.MoveSelectedRows(4);
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"D", "B", "C", "A", "E"}));

    // The platform list's drop: taken only for one row of this list; on itself it moves nothing.
    CPDialogListItem plain(&dialog, kListIndex);
    EXPECT_FALSE(plain.MoveRow(0, 1)) << "a plain list moves nothing";
}

TEST_F(ListTest, ADoubleClickEndsTheDialogOnlyWhenAskedAndWithARow) {
    CPDialogTextListItem list(&dialog, kListIndex);
    list.AddRowText(P("Un"), false);
    // The controller's flag stands in for the user's second click. The steps below add one
    // condition at a time: a selected row, then the list's own setting, and only with both does
    // HandleMouseDown answer true.
    dialog.GetController()->SetDoubleClick(true);
    EXPECT_FALSE(list.HandleMouseDown()) << "no row selected";
    list.SelectRow(0);
    EXPECT_FALSE(list.HandleMouseDown()) << "the flag is clear";
    list.SetDoubleClickEnds(true);
    EXPECT_TRUE(list.HandleMouseDown());
    dialog.GetController()->SetDoubleClick(false);
    EXPECT_FALSE(list.HandleMouseDown()) << "a single click";
}

TEST_F(ListTest, AScrollRequestMovesTheRowsTheOtherWayAndStopsAtTheEnds) {
    CPDialogListItem list(&dialog, kListIndex);
    list.AddRows(50);
    dialog.Show();
    const platform::CocoaDialogItem* table = dialog.GetPlatformItem(kListIndex);
    struct Step {
        const char* name;
        bool scroll;
        std::int32_t amount;
        std::int32_t first;  // the first row shown after it
    };
    // HandleScroll takes a positive amount as a move towards the top: from 5, an amount of 3 gives
    // 2, and 10 more would give -8 and stops at 0. Each step starts where the previous one ended,
    // so their order matters.
    const Step steps[] = {
        {"down by 5", true, -5, 5},
        {"without the flag", false, -5, 5},
        {"up by 3", true, 3, 2},
        {"up past the top", true, 10, 0},
    };
    for (const Step& step : steps) {
        list.HandleScroll(step.scroll, step.amount);
        EXPECT_EQ(table->FirstVisibleRow(), step.first) << step.name;
    }
    // ScrollRows counts the other way from HandleScroll: positive goes down. The stop lies a page
    // before row 50 and depends on how many rows the table shows, hence a range instead of one
    // number.
    list.ScrollRows(100);
    const std::int32_t last = table->FirstVisibleRow();
    EXPECT_GT(last, 30) << "down past the bottom";
    EXPECT_LT(last, 50);
    list.ScrollRows(1);
    EXPECT_EQ(table->FirstVisibleRow(), last) << "already at the bottom";

    // A second list on the same item works on the same platform table. Once its rows are deleted
    // there is nothing to scroll, and the first row must read 0 rather than keep the old position.
    CPDialogListItem empty(&dialog, kListIndex);
    empty.DeleteAllRows();
    empty.ScrollRows(5);
    EXPECT_EQ(table->FirstVisibleRow(), 0);
}

class SetListTest : public ListTest {
protected:
    SetListTest() {
        set.redName = "Beta";
        first = set.AddNamed("Alpha");
        second = set.AddNamed("Beta");
        third = set.AddNamed("Gamma");
    }

    // Declared before the set, which keeps a pointer to it, so that the set is destroyed first.
    CocoaResourceStorage storage{false};
    testing_sets::EditableSet set{&storage};
    std::int16_t first = 0;
    std::int16_t second = 0;
    std::int16_t third = 0;
};

TEST_F(SetListTest, RowsShowTheRecordsUnderTheNoneRowAndFollowTheSet) {
    // The third argument asks for the none row, and the null title after it gives the default
    // text. That row shifts the records by one: "Beta", the second record, is row 2.
    CPResourceSetListItem list(&dialog, &set, true, nullptr, kListIndex);
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"Non d\x8E" "fini", "Alpha", "Beta", "Gamma"}));
    RGBColor color;
    EXPECT_FALSE(list.GetRowColor(0, color)) << "the none row has no colour";
    EXPECT_TRUE(list.GetRowColor(2, color));
    EXPECT_EQ(color.red, 0xFFFF) << "the set colours Beta";
    EXPECT_FALSE(list.GetRowColor(1, color));

    // Nothing is called on the list here: the set's change alone must add the row, select it and
    // keep RecordOfRow in step with the new numbering.
    const std::int16_t added = set.AddNamed("Delta");
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"Non d\x8E" "fini", "Alpha", "Beta", "Gamma", "Delta"}));
    EXPECT_EQ(Selected(list), 4) << "the added record's row is selected";
    EXPECT_EQ(list.RecordOfRow(4), added);

    set.Remove(second);
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"Non d\x8E" "fini", "Alpha", "Gamma", "Delta"}));
    EXPECT_EQ(dialog.GetPlatformItem(kListIndex)->Count(), 4);
}

TEST_F(SetListTest, RecordsAreSelectedOrMarkedByIdAndReadBackInRowOrder) {
    CPResourceSetListItem list(&dialog, &set, false, P("Rien"), kListIndex);
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
    list.SetSingleSelection(false);
    CPArray_T<std::int16_t> unknown;
    unknown.AddItem(std::int16_t{99});
    unknown.AddItem(std::int16_t{0});
    // A row is selected first so that a call with unknown ids has something to lose.
    list.SelectRow(1);
    list.SelectRecords(unknown);
    EXPECT_EQ(Selected(list), 1) << "ids the list does not show change nothing";

    CPArray_T<std::int16_t> ids;
    // The ids go in as third, first. Reading them back as first, third shows that the rows decide
    // the order, not the request.
    ids.AddItem(third);
    ids.AddItem(first);
    list.ClearSelection();
    list.SelectRecords(ids);
    CPArray_T<std::int16_t> read;
    list.GetSelectedRecords(read);
    ASSERT_EQ(read.GetCount(), 2u);
    std::int16_t id = 0;
    // CPArray positions start at 1, so this is the first id read.
    read.GetItem(1, id);
    EXPECT_EQ(id, first) << "row order";

    // In this mode SelectRecords sets marks, GetSelectedRecords reads them, and the ordinary
    // selection stays empty.
    list.SetMarks(true);
    list.ClearSelection();
    list.SelectRecords(ids);
    EXPECT_TRUE(list.GetMark(0));
    EXPECT_FALSE(list.GetMark(1));
    EXPECT_EQ(Selected(list), -1) << "with marks the rows are marked, not selected";
    std::uint8_t data[4] = {};
    EXPECT_EQ(list.GetRow(2, data, sizeof data), 1u);
    EXPECT_EQ(data[0], 0xA5);
    list.ToggleMark(2);
    EXPECT_FALSE(list.GetMark(2));
    CPArray_T<std::int16_t> marked;
    list.GetSelectedRecords(marked);
    ASSERT_EQ(marked.GetCount(), 1u);
    marked.GetItem(1, id);
    EXPECT_EQ(id, first);
    Str255 text;
    list.GetRowText(2, text);
    EXPECT_EQ(Bytes(text), "Gamma") << "a marked row still shows its record";
}

}  // namespace
