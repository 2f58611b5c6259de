/*
 * Drives a CPTableSelection with clicks, moves and copied items and compares its state after each
 * call. A logging double takes the view's place: it answers the questions about strip sizes, and
 * the redraws and notices asked of it become log lines in call order. ContentOf turns the
 * selection into a comparable value made of its kind, its items in order and the packed last item.
 * The log grows until it is taken, so a test whose setup changes the selection takes it once
 * before the step it checks.
 */
#include "framework/lists/CPTableSelection.h"

#include "framework/foundation/core/CPCommandHandler.h"
#include "framework/foundation/core/CPException.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

constexpr std::uint32_t kCommand = 0x0100;
constexpr std::uint32_t kShift = 0x0200;
constexpr std::uint32_t kOption = 0x0800;

// A table view of 6 top entries and 8 left entries that logs what the selection asks of it, and
// broadcasts on a change as the table view does.
class ViewDouble : public CPTableSelectionView, public CPBroadcaster {
public:
    std::int16_t CountTopEntries() override { return tops; }
    std::int16_t CountLeftEntries() override { return lefts; }
    void DrawLeftEntry(std::int16_t entry, bool selected) override {
        log.push_back("left " + std::to_string(entry) + (selected ? " on" : " off"));
    }
    void DrawTopEntry(std::int16_t entry, bool selected) override {
        log.push_back("top " + std::to_string(entry) + (selected ? " on" : " off"));
    }
    void HiliteCell(std::int16_t top, std::int16_t left) override {
        log.push_back("cell " + std::to_string(top) + "," + std::to_string(left));
    }
    void SelectionChanged() override {
        log.push_back("changed");
        // Logged before broadcasting, so the line is in place when a listener is called. One call
        // reaches listeners as two messages, TABV 11 and then CMDN 1.
        BroadcastSelectionChanged(*this);
    }
    void ResetTracking() override { log.push_back("reset"); }

    Log Take() {
        Log taken;
        taken.swap(log);
        return taken;
    }

    std::int16_t tops = 6;
    std::int16_t lefts = 8;
    Log log;
};

// Every message a broadcaster sends, as "TABV 11".
class MessageRecorder : public CPListener {
public:
    explicit MessageRecorder(CPBroadcaster& broadcaster) { broadcaster.AddListener(this); }
    void ListenToMessage(CPBroadcaster&, OSType kind, std::int32_t number, void* parameter) override {
        std::string text;
        // The kind is four characters packed into 32 bits with the first in the top byte, so
        // shifts of 24, 16, 8 and 0 give them in reading order.
        for (int shift = 24; shift >= 0; shift -= 8)
            text += static_cast<char>((kind >> shift) & 0xFF);
        messages.push_back(text + " " + std::to_string(number) + (parameter == nullptr ? "" : " with parameter"));
    }
    Log messages;
};

// The items as "top,left" and the last item, packed.
struct Content {
    // 0 for no selection, 1 for left entries, 2 for top entries and 3 for a cell, as the cases
    // below show.
    std::uint8_t kind;
    std::vector<std::string> items;
    // 0 when there is no last item. That can happen with items still selected, because a command
    // click that removes an entry resets it.
    std::uint32_t last;
    bool operator==(const Content&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Content& content) {
    out << "kind " << int{content.kind} << " {";
    for (const std::string& item : content.items)
        out << " " << item;
    return out << " } last 0x" << std::hex << content.last << std::dec;
}

Content ContentOf(CPTableSelection& selection) {
    Content content{selection.GetSelectionKind(), {}, 0};
    for (std::int32_t i = 1; i <= selection.CountItems(); ++i) {
        CPTableSelectionItem item;
        selection.GetItem(i, item);
        content.items.push_back(std::to_string(item.top) + "," + std::to_string(item.left));
    }
    CPArray_T<CPTableSelectionItem> copy;
    // The items were read one by one above, so this copy serves just to fetch the packed last
    // item.
    selection.CopyItems(copy, content.last);
    return content;
}

// Packs the expected values with the class's own method: Packed(2, 5) is 0x00050002, and left
// entry 3, whose top is 0, is 0x00030000.
constexpr std::uint32_t Packed(std::int16_t top, std::int16_t left) {
    return CPTableSelectionItem{top, left}.GetPacked();
}

TEST(TableSelectionItem, TopIsTheLowHalfAndLeftTheHighHalf) {
    const CPTableSelectionItem item{2, 5};
    EXPECT_EQ(item.GetPacked(), 0x00050002u);
    EXPECT_EQ(CPTableSelectionItem::FromPacked(0x00050002u), item);
    // The halves are signed 16-bit numbers: 0xFFFF in the high half comes back as left -1, not
    // 65535.
    EXPECT_EQ(CPTableSelectionItem::FromPacked(0xFFFF0001u), (CPTableSelectionItem{1, -1}));
    EXPECT_EQ(item.GetIndex(1), 2) << "orientation 1: the top strip";
    EXPECT_EQ(item.GetIndex(0), 5);
    EXPECT_EQ(item.GetIndexForKind(cp_table_selection::kTopEntries), 2);
    EXPECT_EQ(item.GetIndexForKind(cp_table_selection::kLeftEntries), 5);
    // A cell has both indexes; asked by the cell kind, the item answers with its left one.
    EXPECT_EQ(item.GetIndexForKind(cp_table_selection::kCell), 5);
    CPTableSelectionItem cleared = item;
    cleared.Clear();
    EXPECT_EQ(cleared.GetPacked(), 0u);
}

// One selection goes through all the steps, so a row's outcome depends on the rows before it. A
// plain click on an unselected entry replaces the selection, a command click toggles one entry,
// and shift or option alone changes nothing. Command wins over shift, as the final step shows by
// adding entry 4.
TEST(TableSelection, ClicksOnLeftEntries) {
    struct Step {
        std::int16_t left;
        std::uint32_t modifiers;
        // In the fourth step, removing entry 3 leaves 5 selected but makes the last item 0, even
        // though 5 was the last one clicked. The removal resets the value and does not work it out
        // again from the items left.
        Content after;
    };
    // Left entry 3, command 5, plain 5 (already selected: kept), command 3, plain 2, shift 4, option 6,
    // command past the strip.
    const std::vector<Step> steps = {
        {3, 0, {1, {"0,3"}, Packed(0, 3)}},
        {5, kCommand, {1, {"0,3", "0,5"}, Packed(0, 5)}},
        {5, 0, {1, {"0,3", "0,5"}, Packed(0, 5)}},
        {3, kCommand, {1, {"0,5"}, 0}},
        {2, 0, {1, {"0,2"}, Packed(0, 2)}},
        {4, kShift, {1, {"0,2"}, Packed(0, 2)}},
        {6, kOption, {1, {"0,2"}, Packed(0, 2)}},
        {9, kCommand, {1, {"0,2"}, Packed(0, 2)}},
        {4, kCommand | kShift, {1, {"0,2", "0,4"}, Packed(0, 4)}},
    };
    ViewDouble view;
    CPTableSelection selection(view);
    for (const Step& step : steps) {
        selection.SelectLeftEntry(step.left, step.modifiers);
        EXPECT_EQ(ContentOf(selection), step.after) << "left " << step.left << " with " << step.modifiers;
    }
    EXPECT_TRUE(selection.IsLeftEntrySelected(2));
    EXPECT_FALSE(selection.IsLeftEntrySelected(3));
}

// Shift and option, which do nothing on the left strip, act here as a plain click: option on 5
// replaces {2, 4} with {5}. Entry 7 lies past the 6 top entries, so that click leaves the items
// and the last item as they were.
TEST(TableSelection, ClicksOnTopEntriesTakeAnyModifiersButCommandAsAPlainClick) {
    struct Step {
        std::int16_t top;
        std::uint32_t modifiers;
        Content after;
    };
    const std::vector<Step> steps = {
        {2, kShift, {2, {"2,0"}, Packed(2, 0)}},
        {4, kCommand, {2, {"2,0", "4,0"}, Packed(4, 0)}},
        {5, kOption, {2, {"5,0"}, Packed(5, 0)}},
        {4, kCommand, {2, {"5,0", "4,0"}, Packed(4, 0)}},
        {5, kCommand, {2, {"4,0"}, 0}},
        {7, 0, {2, {"4,0"}, 0}},
    };
    ViewDouble view;
    CPTableSelection selection(view);
    for (const Step& step : steps) {
        selection.SelectTopEntry(step.top, step.modifiers);
        EXPECT_EQ(ContentOf(selection), step.after) << "top " << step.top << " with " << step.modifiers;
    }
}

// A command click extends a selection of its own kind only. With a top entry selected, a command
// click on cell (4, 7) starts a new selection holding just that cell.
TEST(TableSelection, ASelectionOfAnotherKindIsEmptiedFirst) {
    ViewDouble view;
    CPTableSelection selection(view);
    selection.SelectLeftEntry(3, 0);
    selection.SelectLeftEntry(5, kCommand);
    selection.SelectTopEntry(2, 0);
    EXPECT_EQ(ContentOf(selection), (Content{2, {"2,0"}, Packed(2, 0)}));
    selection.SelectCell(4, 7, kCommand);
    EXPECT_EQ(ContentOf(selection), (Content{3, {"4,7"}, Packed(4, 7)}));
    selection.SelectCell(1, 1, 0);
    EXPECT_EQ(ContentOf(selection), (Content{3, {"1,1"}, Packed(1, 1)})) << "one cell at a time";
    selection.SelectLeftEntry(1, kCommand);
    EXPECT_EQ(ContentOf(selection), (Content{1, {"0,1"}, Packed(0, 1)}));
}

TEST(TableSelection, AShiftClickOnALeftEntryChangesNothing) {
    ViewDouble view;
    CPTableSelection selection(view);
    selection.SelectLeftEntry(4, kShift);
    EXPECT_EQ(ContentOf(selection), (Content{0, {}, 0}));
    selection.SelectTopEntry(2, 0);
    view.Take();
    selection.SelectLeftEntry(4, kShift);
    EXPECT_EQ(ContentOf(selection), (Content{2, {"2,0"}, Packed(2, 0)}));
    // The view is still told of a change though the items are the same, so a "changed" notice does
    // not prove that the selection differs.
    EXPECT_EQ(view.Take(), (Log{"changed"})) << "nothing redrawn";
}

// Cell (4, 7) is top entry 4 and left entry 7. It counts as selected when the selection holds
// either entry or the cell itself, and not when it holds a neighbour or nothing.
TEST(TableSelection, ACellIsSelectedWithItsEntries) {
    struct Case {
        std::string selected;
        void (*select)(CPTableSelection&);
        bool expected;
    };
    const std::vector<Case> cases = {
        {"left entry 7", [](CPTableSelection& s) { s.SelectLeftEntry(7, 0); }, true},
        {"top entry 4", [](CPTableSelection& s) { s.SelectTopEntry(4, 0); }, true},
        {"cell (4, 7)", [](CPTableSelection& s) { s.SelectCell(4, 7, 0); }, true},
        {"left entry 6", [](CPTableSelection& s) { s.SelectLeftEntry(6, 0); }, false},
        {"top entry 3", [](CPTableSelection& s) { s.SelectTopEntry(3, 0); }, false},
        {"cell (4, 6)", [](CPTableSelection& s) { s.SelectCell(4, 6, 0); }, false},
        {"nothing", [](CPTableSelection&) {}, false},
    };
    for (const Case& c : cases) {
        ViewDouble view;
        CPTableSelection selection(view);
        c.select(selection);
        EXPECT_EQ(selection.IsCellSelected(4, 7), c.expected) << c.selected;
    }
}

// dx moves the top index and dy the left one, and the result is held between 1 and the strip's
// count: row 2 moved by -5 would be -3 and stops at 1. An entry ignores the other axis, so column
// 2 stays put for a dy of 1. With a last item of 0 nothing moves, even if an item is still
// selected.
TEST(TableSelection, MovesStayWithinTheStripsAndAlongTheirOwnAxis) {
    struct Case {
        std::string from;
        void (*select)(CPTableSelection&);
        std::int16_t dx, dy;
        Content after;
    };
    // 6 top entries, 8 left entries.
    const std::vector<Case> cases = {
        {"cell (1, 1)", [](CPTableSelection& s) { s.SelectCell(1, 1, 0); }, -1, 0, {3, {"1,1"}, Packed(1, 1)}},
        {"cell (1, 1)", [](CPTableSelection& s) { s.SelectCell(1, 1, 0); }, 0, -1, {3, {"1,1"}, Packed(1, 1)}},
        {"cell (2, 3)", [](CPTableSelection& s) { s.SelectCell(2, 3, 0); }, 1, 0, {3, {"3,3"}, Packed(3, 3)}},
        {"cell (2, 3)", [](CPTableSelection& s) { s.SelectCell(2, 3, 0); }, 0, 5, {3, {"2,8"}, Packed(2, 8)}},
        {"last column", [](CPTableSelection& s) { s.SelectTopEntry(6, 0); }, 1, 0, {2, {"6,0"}, Packed(6, 0)}},
        {"column 2", [](CPTableSelection& s) { s.SelectTopEntry(2, 0); }, -1, 0, {2, {"1,0"}, Packed(1, 0)}},
        {"column 2", [](CPTableSelection& s) { s.SelectTopEntry(2, 0); }, 0, 1, {2, {"2,0"}, Packed(2, 0)}},
        {"row 2", [](CPTableSelection& s) { s.SelectLeftEntry(2, 0); }, 0, 5, {1, {"0,7"}, Packed(0, 7)}},
        {"row 2", [](CPTableSelection& s) { s.SelectLeftEntry(2, 0); }, 0, -5, {1, {"0,1"}, Packed(0, 1)}},
        {"row 2", [](CPTableSelection& s) { s.SelectLeftEntry(2, 0); }, 1, 0, {1, {"0,2"}, Packed(0, 2)}},
        {"two rows, the last removed",
         [](CPTableSelection& s) {
             s.SelectLeftEntry(2, 0);
             s.SelectLeftEntry(4, kCommand);
             s.SelectLeftEntry(4, kCommand);
         },
         0, 1, {1, {"0,2"}, 0}},
        {"nothing", [](CPTableSelection&) {}, 1, 1, {0, {}, 0}},
    };
    for (const Case& c : cases) {
        ViewDouble view;
        CPTableSelection selection(view);
        c.select(selection);
        selection.MoveBy(c.dx, c.dy, 0);
        EXPECT_EQ(ContentOf(selection), c.after) << c.from << " by (" << c.dx << ", " << c.dy << ")";
    }
}

TEST(TableSelection, SelectingTheSelectedCellOnlyTellsTheView) {
    ViewDouble view;
    MessageRecorder recorder(view);
    CPTableSelection selection(view);
    selection.SelectCell(2, 3, 0);
    EXPECT_EQ(view.Take(), (Log{"changed", "reset", "changed", "reset", "cell 2,3", "changed"}));
    // The first selection broadcast too; its messages are dropped so that the next list belongs to
    // the repeated click.
    recorder.messages.clear();

    selection.SelectCell(2, 3, 0);
    EXPECT_EQ(view.Take(), (Log{"changed"}));
    EXPECT_EQ(recorder.messages, (Log{"TABV 11", "CMDN 1"}));
    EXPECT_EQ(ContentOf(selection), (Content{3, {"2,3"}, Packed(2, 3)}));

    // Past the strips: refused without a word.
    selection.SelectCell(7, 1, 0);
    selection.SelectLeftEntry(9, 0);
    selection.SelectTopEntry(7, 0);
    EXPECT_TRUE(view.Take().empty());
}

TEST(TableSelection, EntriesAreDrawnAndTheirCellsRedrawnOnEveryChange) {
    ViewDouble view;
    view.tops = 2;
    view.lefts = 3;
    CPTableSelection selection(view);
    selection.SelectLeftEntry(3, 0);
    EXPECT_EQ(view.Take(), (Log{"changed", "reset", "changed", "reset", "left 3 on", "cell 1,3", "cell 2,3",
                                "changed"}));
    selection.SelectLeftEntry(3, kCommand);
    // Removing an entry with a command click redraws it and its two cells, then notifies once;
    // there is no reset on this path.
    EXPECT_EQ(view.Take(), (Log{"left 3 off", "cell 1,3", "cell 2,3", "changed"}));
    selection.SelectTopEntry(2, 0);
    // Leaves a cell selected, so the command click on a top entry must first drop a selection of
    // another kind and redraw cell (1, 1). That cell then appears a second time as part of column
    // 1.
    selection.SelectCell(1, 1, 0);
    view.Take();
    selection.SelectTopEntry(1, kCommand);
    EXPECT_EQ(view.Take(), (Log{"cell 1,1", "changed", "reset", "top 1 on", "cell 1,1", "cell 1,2", "cell 1,3",
                                "changed"}));
    // Selecting all empties the selection: top entry 1 is drawn off, its cells are redrawn and the
    // kind goes back to 0.
    selection.SelectAll();
    EXPECT_EQ(view.Take(), (Log{"top 1 off", "cell 1,1", "cell 1,2", "cell 1,3", "changed", "reset"}));
    EXPECT_EQ(ContentOf(selection), (Content{0, {}, 0}));
}

TEST(TableSelection, CopiedItemsAddedToAnEmptiedSelectionGiveItBack) {
    struct Case {
        std::string selected;
        void (*select)(CPTableSelection&);
    };
    const std::vector<Case> cases = {
        {"left entries",
         [](CPTableSelection& s) {
             s.SelectLeftEntry(3, 0);
             s.SelectLeftEntry(5, kCommand);
         }},
        {"top entries",
         [](CPTableSelection& s) {
             s.SelectTopEntry(4, 0);
             s.SelectTopEntry(1, kCommand);
             // The second click on 4 removes it, which leaves entry 1 selected with a last item of
             // 0. The restored selection must have that 0 too, not the packed form of entry 1.
             s.SelectTopEntry(4, kCommand);
         }},
        {"a cell", [](CPTableSelection& s) { s.SelectCell(2, 6, 0); }},
        {"nothing", [](CPTableSelection&) {}},
    };
    for (const Case& c : cases) {
        ViewDouble view;
        CPTableSelection selection(view);
        c.select(selection);
        const Content before = ContentOf(selection);
        CPArray_T<CPTableSelectionItem> saved;
        std::uint32_t last = 0xDEAD;
        selection.CopyItems(saved, last);
        selection.Clear();
        view.Take();
        selection.AddItems(saved, last);
        EXPECT_EQ(ContentOf(selection), before) << c.selected;
        // However many items are added, the view is told once and is not asked to draw any of
        // them.
        EXPECT_EQ(view.Take(), (Log{"changed"})) << c.selected;
    }
}

// The first item with an index sets the kind: {0, 2} makes it 1, and {3, 0} after it does not
// change that. A full cell such as {3, 4} makes it 3 even when it comes second, and {0, 0} sets
// nothing.
TEST(TableSelection, AddedItemsSetTheKindInOrder) {
    struct Case {
        std::vector<CPTableSelectionItem> items;
        std::uint8_t kind;
    };
    const std::vector<Case> cases = {
        {{{0, 2}, {3, 0}}, 1},
        {{{3, 0}, {0, 2}}, 2},
        {{{0, 2}, {3, 4}}, 3},
        {{{0, 0}, {3, 0}}, 2},
        {{{0, 0}}, 0},
    };
    for (const Case& c : cases) {
        ViewDouble view;
        CPTableSelection selection(view);
        CPArray_T<CPTableSelectionItem> items;
        for (const CPTableSelectionItem& item : c.items)
            items.AddItem(item);
        selection.AddItems(items, 0);
        EXPECT_EQ(selection.GetSelectionKind(), c.kind) << c.items.size() << " items";
    }
}

TEST(TableSelection, ABadItemIndexThrowsCode7) {
    ViewDouble view;
    CPTableSelection selection(view);
    selection.SelectCell(1, 1, 0);
    CPTableSelectionItem item;
    for (std::int32_t index : {0, 2}) {
        try {
            selection.GetItem(index, item);
            // Reached only when GetItem did not throw. ADD_FAILURE does not end the test, so the
            // other index is still tried.
            ADD_FAILURE() << index;
        } catch (const CPException& e) {
            EXPECT_EQ(e.GetCode(), 7) << index;
        }
    }
}

}  // namespace
