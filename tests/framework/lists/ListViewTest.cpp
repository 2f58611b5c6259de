/*
 * Tests CPListView from its data source through to the table that shows it. A recording subclass
 * logs the line operations that its source causes and the lines it is asked to draw, mostly
 * passing the operations on, so that both the calls and the resulting state can be compared. The
 * tests then take the list through sources, selection, keys, moves, printing, drags and drops, and
 * finally with a header whose columns appear in a real table. Line numbers come in two kinds:
 * selection, clicks and move targets count from 0, while drawing and LineChanged count from 1.
 */
#include "framework/foundation/core/CPBroadcaster.h"
#include "framework/foundation/core/CPCommandHandler.h"
#include "framework/foundation/io/CPFileSpec.h"
#include "framework/foundation/io/CPMemoryStream.h"
#include "framework/graphics/CPQuartzGraphicEnv.h"
#include "framework/lists/CPListView.h"
#include "framework/storage/sets/CPResourceIndex.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "framework/storage/store/CocoaResourceStorage.h"
#include "platform/views/CocoaListViewController.h"
#include "platform/views/qt/ListTableViews.h"

#include "tests/framework/lists/ListHeaderTesting.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/PaneHost.h"
#include "tests/testing/RecordingContext.h"
#include "tests/testing/ViewTesting.h"

#include <gtest/gtest.h>

#include <QMimeData>
#include <QScrollBar>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using testing_lists::Log;
using testing_pstring::P;
using Lines = std::vector<long>;

std::string Joined(const std::string& name, std::initializer_list<std::int64_t> numbers) {
    // The numbers follow the name, each after a space: "insert" with {1, 3} gives "insert 1 3".
    // Flags passed in the list come out as 0 or 1.
    std::string text = name;
    for (std::int64_t number : numbers)
        text += " " + std::to_string(number);
    return text;
}

// A list that notes what its source makes of it and what it is asked to draw.
class RecordingList : public CPListView {
public:
    RecordingList(CPPaneContainer* host, std::int32_t width, std::int32_t height)
        : CPListView(nullptr, host, 1, 0, 0, width, height, 0) {}

    std::int32_t InsertLines(std::int32_t count, std::int32_t position) override {
        // The position is the number of lines in front of the new ones, so appending to three
        // lines is noted as "insert 1 3". The note is made before the base class changes the
        // count.
        log.push_back(Joined("insert", {count, position}));
        return CPListView::InsertLines(count, position);
    }
    std::int32_t RemoveLines(std::int32_t count, std::int32_t position) override {
        log.push_back(Joined("remove", {count, position}));
        return CPListView::RemoveLines(count, position);
    }
    void LineChanged(std::int32_t index) override {
        // Unlike the positions of insertions and removals, this index counts from 1: the second
        // item is "changed 2".
        log.push_back(Joined("changed", {index}));
        CPListView::LineChanged(index);
    }
    void RefreshAllLines() override {
        log.push_back("redraw");
        CPListView::RefreshAllLines();
    }
    // These two only leave a note and do not call the base class; they show where a group of moves
    // starts and ends.
    void BeginIndexChange() override { log.push_back("index changes"); }
    void EndIndexChange() override { log.push_back("index changed"); }
    bool HandleClick(std::int32_t line, Point, bool doubleClick, std::uint16_t) override {
        // Answers true after noting the click. The line is the table's row, counted from 0.
        log.push_back(Joined(doubleClick ? "double click" : "click", {line}));
        return true;
    }

    void BeginDrawLine(std::int32_t line) override { drawn.push_back(Joined("begin", {line})); }
    void DrawLine(CPGraphicEnv* env, std::int32_t line, const Rect& rect, bool selected) override {
        // Logged before onDrawLine is called, so a line whose callback throws still appears in the
        // log.
        drawn.push_back(Joined("line", {line, rect.top, rect.bottom, selected}));
        if (onDrawLine)
            onDrawLine(line);
        // Without a texts function nothing is drawn, which is enough for the tests that look only
        // at the log.
        if (texts)
            env->DrawText(static_cast<std::int16_t>(rect.left + 6), static_cast<std::int16_t>(rect.bottom - 5),
                          P(texts(line)));
    }
    void DrawLineBackground(CPGraphicEnv* env, std::int32_t line, const Rect& rect, bool selected) override {
        // Only selected lines get a background. No note is made here, so a drawn line leaves
        // exactly two entries, its "begin" and its "line".
        if (selected)
            HighlightLine(env, line, rect);
    }
    // Notes each dropped item: its text, else its file.
    bool AcceptsDrop(CPDragRef drag, CPDragItemRef item) override {
        // A null drag is refused before any flavour is asked for, and leaves no note.
        if (drag == nullptr)
            return false;
        std::uint32_t size = 0;
        CPHandleStream text(true, true);
        CPFileSpec file;
        // Text is tried first and the file only when there is no text. The size asked for and the
        // bytes actually read both go into the note, so a disagreement between them would show.
        if (GetFlavorDataSize(drag, item, FourCC("TEXT"), size) && ReadFlavorToStream(drag, item, FourCC("TEXT"), text))
            log.push_back("drop " + std::to_string(item) + " text " + std::to_string(size) + " " +
                          std::string(reinterpret_cast<const char*>(platform::HandleData(text.GetHandle())), text.GetSize()));
        else if (GetDroppedFile(drag, item, file))
            log.push_back("drop " + std::to_string(item) + " file " + FileSpecToPath(file));
        else
            log.push_back("drop " + std::to_string(item) + " nothing");
        // The item is noted even when it is about to be refused.
        return takesDrops;
    }

    // The answer given for every drag that is not null; a test clears it to see the refusal reach
    // the table.
    bool takesDrops = true;
    Log log;
    Log drawn;
    // Called for each line as it is drawn, when set; the printing test throws from it.
    std::function<void(std::int32_t line)> onDrawLine;
    std::function<std::string(std::int32_t line)> texts;
};

// Counts 'CMDN' 1.
class CommandStatus : public CPListener {
public:
    explicit CommandStatus(CPBroadcaster& list) { list.AddListener(this); }
    void ListenToMessage(CPBroadcaster&, OSType kind, std::int32_t number, void*) override {
        // Both the kind and the number have to match, so other broadcasts of the list do not
        // count.
        if (kind == cp_command_message::kKind && number == cp_command_message::kStatusChanged)
            ++changes;
    }
    int changes = 0;
};

class ListViewTest : public ::testing::Test {
protected:
    ListViewTest() : host(400, 300), list(&host, 300, 120) {
        list.SetLineHeight(10);
        list.SetLineCount(20);
        // Lays the table out at once, so that geometry can be asked for without waiting for
        // events.
        Table()->LayOutNow();
    }

    platform::CocoaNSTableView* Table() { return list.GetListController()->GetTableView(); }
    Lines Selected() {
        CPLineArray lines;
        list.GetSelectedLines(lines);
        Lines result;
        // The array's own index runs from 1 to the count, while the line numbers stored in it
        // start at 0.
        for (std::uint32_t i = 1; i <= lines.GetCount(); ++i) {
            long line = 0;
            lines.GetItem(i, line);
            result.push_back(line);
        }
        return result;
    }
    void Select(const Lines& lines) {
        CPLineArray array;
        for (long line : lines)
            array.AddItem(line);
        // Replaces the whole selection; an empty list of lines clears it.
        list.SetSelectedLines(array);
    }

    // Declared before the list, which is made on it: members are destroyed in reverse, so the list
    // goes first.
    testing_views::PaneHost host;
    RecordingList list;
};

// An array of ints and a set of named records with a user order, either of them the list's source.
struct Sources {
    // Runs after all members are built, so the records are added with the index already in place.
    // The array holds 0, 1, 2 and the set R1 to R3 without data: three lines from either source.
    Sources() {
        for (int i = 0; i < 3; ++i)
            array.AddItem(i);
        for (std::int16_t id = 1; id <= 3; ++id)
            set.Add(id, P("R" + std::to_string(id)), nullptr, 0);
    }

    CPBroadcastArray_T<std::int32_t> array;
    // Stays empty; it serves to take the list away from the first array.
    CPBroadcastArray_T<std::int32_t> other;
    // The sets and the index take the addresses of members above them, so the order of these
    // declarations matters.
    CocoaResourceStorage storage{false};
    CPResourceSet orders{&storage, FourCC("ORDR"), CPResourceSet::kVariableSize};
    CPResourceSet set{&storage, FourCC("CATE"), CPResourceSet::kVariableSize};
    CPSortableResourceIndex index{&set, &orders, 1001};
};

TEST_F(ListViewTest, LinesFollowTheirSource) {
    enum Source { kArray, kSet };
    struct Case {
        const char* what;
        Source source;
        std::function<void(Sources&)> change;
        std::int32_t lines;
        Log log;
    };
    // Array indexes count from 1 and the positions in the log from 0: inserting at index 3 gives
    // "insert 1 2", removing index 1 gives "remove 1 0". An empty log with a new count, as for the
    // removal of everything or the load of 500, means that the list took the count without a line
    // by line operation.
    const Case cases[] = {
        {"append", kArray, [](Sources& s) { s.array.AddItem(7); }, 4, {"insert 1 3"}},
        {"insert at index 3", kArray, [](Sources& s) { s.array.InsertItemAt(3, 7); }, 4, {"insert 1 2"}},
        {"remove index 1", kArray, [](Sources& s) { s.array.RemoveItemAt(1); }, 2, {"remove 1 0"}},
        {"overwrite", kArray, [](Sources& s) { s.array.SetItem(2, 9); }, 3, {"changed 2"}},
        {"move and swap", kArray,
         [](Sources& s) {
             // Neither move nor swap changes how many lines there are, so each is answered with
             // one full redraw.
             s.array.MoveItem(1, 3);
             s.array.SwapItems(1, 2);
         },
         3, {"redraw", "redraw"}},
        {"remove all", kArray, [](Sources& s) { s.array.RemoveAll(); }, 0, {}},
        {"batch load of 500", kArray,
         [](Sources& s) {
             s.array.RemoveAll();
             std::vector<std::int32_t> values(500, 1);
             s.array.AppendItems(500, values.data());
         },
         500, {}},
        {"batch of single adds", kArray,
         [](Sources& s) {
             // The load object lasts until the end of the lambda. The five additions are still
             // expected one by one, at positions 3 to 7, and leave 3 + 5 = 8 lines.
             CPStackArrayLoad load(s.array);
             for (int i = 0; i < 5; ++i)
                 s.array.AddItem(i);
         },
         8, {"insert 1 3", "insert 1 4", "insert 1 5", "insert 1 6", "insert 1 7"}},
        {"a former source is not heard", kArray,
         [](Sources& s) { s.array.AddItem(1); }, 3, {}},
        {"record added", kSet, [](Sources& s) { s.set.Add(9, P("R9"), nullptr, 0); }, 4, {"insert 1 3"}},
        {"record written and renamed", kSet,
         [](Sources& s) {
             // New data and a new name are two changes, and each redraws all the lines.
             const char bytes[] = "abc";
             s.set.Set(2, bytes, sizeof bytes);
             s.set.SetName(2, P("Deux"));
         },
         3, {"redraw", "redraw"}},
        {"record removed", kSet, [](Sources& s) { s.set.RemoveResource(2, 2); }, 2, {"remove 1 1"}},
        {"moved in the index and sorted", kSet,
         [](Sources& s) {
             // The move is enclosed by the two index notes; the sort that follows stands outside
             // them and brings a redraw of its own.
             s.set.BeginIndexChanges();
             s.set.MoveInIndex(3, 1);
             s.set.EndIndexChanges();
             s.set.SortIndex();
         },
         3, {"index changes", "redraw", "index changed", "redraw"}},
        {"a batch of changes", kSet,
         [](Sources& s) {
             // The addition is told once although it happens inside a batch, and the list must not
             // be left updating afterwards.
             s.set.BeginChanges();
             s.set.Add(9, P("R9"), nullptr, 0);
             s.set.EndChanges();
         },
         4, {"insert 1 3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sources sources;
        RecordingList followed(&host, 200, 100);
        // This case is recognised by its text. Reworded in the table alone, it would take the
        // plain array branch and the list would hear the addition.
        if (std::string(c.what) == "a former source is not heard") {
            // Attaches the array, leaves it, returns to it and ends on the set, so a registration
            // left behind by any of these steps would show when the array changes.
            followed.SetArray(&sources.array);
            followed.SetArray(&sources.other);
            followed.SetArray(&sources.array);
            followed.SetResourceSet(&sources.set);
        } else if (c.source == kArray) {
            followed.SetArray(&sources.array);
        } else {
            followed.SetResourceSet(&sources.set);
        }
        EXPECT_EQ(followed.GetLineCount(), 3);
        // Attaching a source may log operations too; only those of the change itself are compared.
        followed.log.clear();
        c.change(sources);
        EXPECT_EQ(followed.GetLineCount(), c.lines);
        EXPECT_EQ(followed.log, c.log);
        // An update opened by a batch has to be closed again by the time the change returns.
        EXPECT_FALSE(followed.IsUpdating());
        // The list is a local of this pass, so it is taken off the shared host before it is
        // destroyed.
        host.RemovePane(&followed);
    }
}

TEST_F(ListViewTest, RecordRemovalIsAnnouncedThenCarriedOut) {
    Sources sources;
    list.SetResourceSet(&sources.set);
    std::vector<std::int32_t> counts;
    testing_lists::Log ignored;
    // What the list holds when each message comes: the announcement changes nothing yet.
    class Watch : public CPListener {
    public:
        Watch(CPResourceSet& set, RecordingList& list, std::vector<std::int32_t>& counts)
            : mList(list), mCounts(counts) {
            set.AddListener(this);
        }
        void ListenToMessage(CPBroadcaster&, OSType kind, std::int32_t number, void*) override {
            // Other messages of the set are passed over; only the announcement matters here.
            if (kind == cp_rsrc_message::kKind && number == cp_rsrc_message::kRemoving)
                mCounts.push_back(mList.GetLineCount());
        }

    private:
        RecordingList& mList;
        std::vector<std::int32_t>& mCounts;
    } watch(sources.set, list, counts);
    // The announcement must find all three lines and the return only two, so a list that dropped
    // the line too early gives a count of 2 in the vector.
    sources.set.RemoveResource(1, 1);
    EXPECT_EQ(counts, (std::vector<std::int32_t>{3}));
    EXPECT_EQ(list.GetLineCount(), 2);
}

TEST_F(ListViewTest, LineCountsAndTheirAnswers) {
    // A negative count is taken as zero.
    EXPECT_EQ(list.SetLineCount(-3), 0);
    // The answer follows the numbers asked for, 10 + 4 - 1 = 13, although the list was empty and
    // afterwards holds just four lines.
    EXPECT_EQ(list.InsertLines(4, 10), 13);
    EXPECT_EQ(list.GetLineCount(), 4);
    // Asking for nine of four lines removes those there are and leaves none.
    EXPECT_EQ(list.RemoveLines(9, 0), 0);
    EXPECT_EQ(list.GetLineCount(), 0);
    // The generic form of the count goes through insertions and removals at the end.
    EXPECT_EQ(list.CPList::SetLineCount(6), 6);
    EXPECT_EQ(list.CPList::SetLineCount(2), 2);
    EXPECT_EQ(list.log, (Log{"insert 4 10", "remove 9 0", "insert 6 0", "remove 4 2"}));
    CommandStatus status(list);
    // Updates nest. BeginUpdate tells whether one was already open and EndUpdate whether one is
    // still open, so the outermost pair answers false. The four calls together send two status
    // messages.
    EXPECT_FALSE(list.BeginUpdate());
    EXPECT_TRUE(list.BeginUpdate());
    EXPECT_TRUE(list.EndUpdate());
    EXPECT_FALSE(list.EndUpdate());
    EXPECT_EQ(status.changes, 2);
}

TEST_F(ListViewTest, KeysMoveTheSelectionAndHomeAndEndOnlyScroll) {
    constexpr std::uint16_t kShift = 0x0200;
    struct Case {
        const char* what;
        Lines before;
        unsigned char key;
        std::uint16_t modifiers;
        Lines after;
    };
    // Twenty lines of 10 in a pane 120 high: a page is 12 lines.
    const Case cases[] = {
        {"down, nothing selected", {}, 31, 0, {19}},
        {"up, nothing selected", {}, 30, 0, {0}},
        {"down", {3, 7}, 31, 0, {4}},
        {"down on the last line", {19}, 31, 0, {19}},
        {"up", {3, 7}, 30, 0, {2}},
        {"up on line 0", {0, 4}, 30, 0, {0}},
        {"shift-down extends after the last", {3, 4}, 31, kShift, {3, 4, 5}},
        {"shift-down on the last line", {18, 19}, 31, kShift, {18, 19}},
        {"shift-up extends before the first", {3, 4}, 30, kShift, {2, 3, 4}},
        {"shift-up on line 0", {0, 1}, 30, kShift, {0}},
        {"page down", {3}, 12, 0, {15}},
        {"page down from the first selected", {17, 2}, 12, 0, {14}},
        {"page down on the last line", {19}, 12, 0, {19}},
        {"page down not past the last line", {16}, 12, 0, {19}},
        {"page up", {15}, 11, 0, {3}},
        {"page up not above line 0", {3}, 11, 0, {0}},
        {"page up, nothing selected", {}, 11, 0, {}},
        {"home", {7, 8}, 1, 0, {7, 8}},
        {"end", {7, 8}, 4, 0, {7, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Select(c.before);
        // Handled even where the selection cannot move, as on the last line, so the answer says
        // only that the key is known.
        EXPECT_TRUE(list.HandleKey(c.key, c.modifiers));
        EXPECT_EQ(Selected(), c.after);
    }

    list.ScrollTo(5);
    EXPECT_EQ(list.GetScrollLine(), 5);
    // Home and End are seen by their scrolling here, since the cases above showed that they leave
    // the selection alone.
    list.HandleKey(1, 0);
    EXPECT_EQ(list.GetFirstVisibleLine(), 0);
    list.HandleKey(4, 0);
    EXPECT_EQ(list.GetLastVisibleLine(), 20);
    // A key with no meaning for the list is not handled and is left to others.
    EXPECT_FALSE(list.HandleKey('a', 0));

    // The selected line is scrolled into view.
    Select({});
    list.ScrollToTop();
    list.HandleKey(31, 0);
    EXPECT_LE(list.GetFirstVisibleLine(), 19);
    EXPECT_GE(list.GetLastVisibleLine(), 19);

    // Typed in the table itself.
    Select({5});
    // Goes through the Qt key event instead of HandleKey, and has to give the same step from 5 to
    // 6.
    testing_views::PressKey(Table(), Qt::Key_Down);
    EXPECT_EQ(Selected(), (Lines{6}));

    // With no lines there is no last line to select: the keys are still handled and the selection
    // stays empty.
    list.SetLineCount(0);
    EXPECT_TRUE(list.HandleKey(31, 0));
    EXPECT_TRUE(list.HandleKey(12, 0));
    EXPECT_EQ(Selected(), Lines{});
}

TEST_F(ListViewTest, SelectionAndTheCommandsStatus) {
    CommandStatus status(list);
    list.SelectLine(2, true);
    list.SelectLine(5, true);
    EXPECT_EQ(Selected(), (Lines{2, 5}));
    // At least one message for each of the two selections; more are allowed, as the exact number
    // is not part of the rule.
    EXPECT_GE(status.changes, 2);
    // The argument is both the start of the search and its result. From 3 the next selected line
    // is 5; from 6 there is none.
    std::int32_t line = 3;
    EXPECT_TRUE(list.GetNextSelectedLine(line));
    EXPECT_EQ(line, 5);
    line = 6;
    EXPECT_FALSE(list.GetNextSelectedLine(line));
    EXPECT_TRUE(list.GetFirstSelectedLine(line));
    EXPECT_EQ(line, 2);
    EXPECT_TRUE(list.HasSelection());
    EXPECT_FALSE(list.HasSingleSelection());
    CPLineArray unselected;
    list.GetUnselectedLines(unselected);
    // The twenty lines less the two selected.
    EXPECT_EQ(unselected.GetCount(), 18u);

    list.SetSingleSelection(true);
    // In single selection, the new line replaces 2 and 5 although the call asks to add it.
    list.SelectLine(7, true);
    EXPECT_EQ(Selected(), (Lines{7}));
    EXPECT_TRUE(list.HasSingleSelection());
    list.SelectLine(7, false);
    EXPECT_FALSE(list.HasSelection());
    list.SetSingleSelection(false);

    // Counted from here, because the calls above have already sent messages. The three selection
    // calls that follow must each add at least one.
    const int before = status.changes;
    list.SelectAllLines(true);
    EXPECT_EQ(Selected().size(), 20u);
    list.SelectAllLines(false);
    list.SelectOneLine(4);
    EXPECT_EQ(Selected(), (Lines{4}));
    EXPECT_GE(status.changes, before + 3);

    CPLineArray items;
    items.AddItem(1L);
    items.AddItem(9L);
    list.SetSelectedItems(items);
    CPLineArray back;
    list.GetSelectedItems(back);
    EXPECT_EQ(back.GetCount(), 2u);
    EXPECT_EQ(Selected(), (Lines{1, 9}));
}

TEST_F(ListViewTest, SelectAllIsAlwaysEnabled) {
    for (const Lines& selection : {Lines{}, Lines{3}}) {
        Select(selection);
        // Both start at the opposite of the expected answer, which shows that the call really
        // writes them.
        bool enabled = false;
        bool marked = true;
        EXPECT_TRUE(list.ValidateCommand(list_command::kSelectAll, enabled, marked));
        EXPECT_TRUE(enabled);
        EXPECT_FALSE(marked);
        // The same through the table's menu validation.
        enabled = false;
        Table()->ValidateMenuItem(list_command::kSelectAll, enabled, marked);
        EXPECT_TRUE(enabled);
    }
    bool enabled = false;
    bool marked = false;
    // A command that is not the list's own is neither validated nor carried out.
    EXPECT_FALSE(list.ValidateCommand(600, enabled, marked));
    EXPECT_FALSE(list.ProcessCommand(600));
    EXPECT_TRUE(list.ProcessCommand(list_command::kSelectAll));
    EXPECT_EQ(Selected().size(), 20u);
}

TEST_F(ListViewTest, MovedLinesKeepTheirOrderThroughTheSourcesOwnMoves) {
    // Reads the array itself and not the list, so the test sees whether the source was really
    // reordered.
    const auto arrayOrder = [](CPBroadcastArray_T<std::int32_t>& array) {
        std::vector<int> values;
        for (std::uint32_t i = 1; i <= array.GetCount(); ++i) {
            std::int32_t value = 0;
            array.GetItem(i, value);
            values.push_back(value);
        }
        return values;
    };
    CPBroadcastArray_T<std::int32_t> array;
    for (int i = 0; i < 7; ++i)
        array.AddItem(i);
    list.SetArray(&array);
    list.log.clear();
    CPLineArray lines;
    lines.AddItem(1L);
    lines.AddItem(5L);
    list.MoveLinesTo(lines, 3);
    EXPECT_EQ(arrayOrder(array), (std::vector<int>{0, 2, 1, 5, 3, 4, 6}));
    EXPECT_EQ(list.log, (Log{"index changes", "redraw", "redraw", "index changed"}));
    EXPECT_EQ(list.GetLineCount(), 7);

    // Past the last line: nothing.
    list.MoveLinesTo(lines, 8);
    EXPECT_EQ(arrayOrder(array), (std::vector<int>{0, 2, 1, 5, 3, 4, 6}));

    // The selection, deselected as it moves; the table's own drop of rows of this list.
    Select({0, 6});
    list.MoveSelectionTo(2);
    EXPECT_EQ(arrayOrder(array), (std::vector<int>{2, 0, 6, 1, 5, 3, 4}));
    EXPECT_EQ(Selected(), Lines{});
    list.SetCanDrag(true);
    // The caller owns the data returned, hence the unique_ptr. Rows 0 and 1 now hold the values 2
    // and 0.
    std::unique_ptr<QMimeData> dragged(Table()->MimeDataForRows({0, 1}));
    ASSERT_TRUE(dragged);
    // The rows must be laid out after the moves before the position of one is asked for.
    Table()->LayOutNow();
    const QRect target = Table()->visualRect(Table()->model()->index(4, 0));
    // Three points down a row of ten is in its upper part, so the drop goes in front of row 4, the
    // one holding 5.
    EXPECT_TRUE(Table()->DropData(dragged.get(), target.topLeft() + QPoint(5, 3)));
    EXPECT_EQ(arrayOrder(array), (std::vector<int>{6, 1, 2, 0, 5, 3, 4}));

    // A resource set moves through its index.
    Sources sources;
    for (std::int16_t id = 4; id <= 7; ++id)
        sources.set.Add(id, P("R" + std::to_string(id)), nullptr, 0);
    list.SetResourceSet(&sources.set);
    list.MoveLinesTo(lines, 3);
    std::vector<int> ids;
    // Positions in the set count from 1.
    for (std::int32_t position = 1; position <= sources.set.CountResources(); ++position)
        ids.push_back(sources.set.GetIDAt(position, true));
    EXPECT_EQ(ids, (std::vector<int>{1, 3, 2, 6, 4, 5, 7}));
}

TEST_F(ListViewTest, PagesOfWholeLinesWithSeparatorsBetweenTheLinesOfAPage) {
    list.SetLineCount(95);
    list.SetLineSeparator(true);
    const Rect page{20, 10, 325, 510};  // 305 high: 30 lines of 10
    EXPECT_EQ(list.LinesPerPage(page), 30);
    std::uint16_t first = 0;
    std::uint16_t last = 0;
    bool flag = true;
    // 95 lines at 30 to a page need four pages, the last with five lines.
    list.GetPageRange(page, first, last, flag);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 4);
    EXPECT_FALSE(flag);

    testing_views::RecordingContext context;
    CPQuartzGraphicEnv env(&context, Rect{0, 0, 800, 600}, true);
    // Not printing: nothing is drawn.
    list.DrawPage(&env, page, 1);
    EXPECT_TRUE(list.drawn.empty());

    list.BeginPrint(nullptr, &env);
    for (std::int32_t number = 1; number <= 4; ++number) {
        list.drawn.clear();
        context.Clear();
        list.PrintPage(&env, page, number);
        // Page 4 starts at 3 x 30 + 1 = 91 and ends at 95 instead of 120. Its lines leave ten
        // entries, and the last one lies at 20 + 4 x 10 = 60 to 70.
        const std::int32_t firstLine = (number - 1) * 30 + 1;
        const std::int32_t lastLine = std::min(number * 30, 95);
        ASSERT_EQ(list.drawn.size(), 2u * static_cast<std::size_t>(lastLine - firstLine + 1));
        EXPECT_EQ(list.drawn.front(), Joined("begin", {firstLine}));
        // Each page starts again at the top of its rectangle, 20, whatever its first line is.
        EXPECT_EQ(list.drawn[1], Joined("line", {firstLine, 20, 30, 0}));
        EXPECT_EQ(list.drawn.back(),
                  Joined("line", {lastLine, 20 + (lastLine - firstLine) * 10, 30 + (lastLine - firstLine) * 10, 0}));
        // One grey line under every line of the page but the last, the colour back to black after each.
        const auto strokes = context.Named("StrokePath");
        EXPECT_EQ(strokes.size(), static_cast<std::size_t>(lastLine - firstLine));
        const auto colours = context.Named("SetStrokeColor");
        // Two colour settings for each separator, first the grey and then black again, so a line
        // drawn after it does not come out grey.
        ASSERT_EQ(colours.size(), 2 * strokes.size());
        EXPECT_NEAR(colours.front().numbers[0], 0xCCCC / 65536.0, 1e-9);
        EXPECT_EQ(colours[1].numbers[0], 0.0);
        const auto moves = context.Named("MoveToPoint");
        ASSERT_FALSE(moves.empty());
        // The first separator starts at the page's left edge, 10, on the bottom of the first line,
        // 20 + 10 = 30.
        EXPECT_EQ(moves.front().numbers, (std::vector<double>{10, 30}));
    }

    // Page 1 starts over; an exception while drawing is dropped with the page as drawn so far.
    list.drawn.clear();
    list.onDrawLine = [](std::int32_t line) {
        if (line == 3)
            throw std::runtime_error("broken line");
    };
    EXPECT_NO_THROW(list.PrintPage(&env, page, 1));
    EXPECT_EQ(list.drawn.size(), 6u);
    EXPECT_EQ(list.drawn.front(), "begin 1");
    // Closes the BeginPrint above, after the failed page as after any other.
    list.EndPrint();
}

TEST_F(ListViewTest, TheTableDrawsAndClicksThroughTheList) {
    list.SetSelectedLines(CPLineArray());
    list.SelectOneLine(1);
    testing_views::ProcessEvents();
    // Painting may already have happened while events were processed; only what the grab draws is
    // to be compared.
    list.drawn.clear();
    Table()->viewport()->grab();
    // The visible rows, each line once with its background, the second one selected.
    ASSERT_FALSE(list.drawn.empty());
    EXPECT_EQ(list.drawn[0], "begin 1");
    EXPECT_EQ(list.drawn[1], Joined("line", {1, 0, 10, 0}));
    EXPECT_EQ(list.drawn[3], Joined("line", {2, 10, 20, 1}));

    list.log.clear();
    const QRect row = Table()->visualRect(Table()->model()->index(3, 0));
    // The recorder's HandleClick selects nothing itself, yet the clicked line must end up as the
    // only one selected.
    testing_views::Click(Table()->viewport(), row.center());
    EXPECT_EQ(list.log, (Log{"click 3"}));
    EXPECT_EQ(Selected(), (Lines{3}));

    // Geometry in the list's own view, both ways.
    Rect rect;
    ASSERT_TRUE(list.GetLineRect(3, rect));
    EXPECT_EQ(rect.bottom - rect.top, 10);
    std::int32_t line = -1;
    ASSERT_TRUE(list.FindLineAtPoint(Point{static_cast<std::int16_t>(rect.top + 2), 5}, line));
    EXPECT_EQ(line, 3);
    EXPECT_FALSE(list.GetLineRect(20, rect));
    EXPECT_FALSE(list.FindLineAtPoint(Point{-40, 5}, line));
}

TEST_F(ListViewTest, DroppedTextIsOneItemOfTextAndDroppedFilesAnItemEach) {
    // As the table hands over what is dropped from outside: the desktop's text as Mac Roman.
    QMimeData text;
    text.setText(QStringLiteral("Loyer\t-500\nD\u00e9p\u00f4t\r\n"));
    EXPECT_TRUE(Table()->DropText(&text));
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.csv")), QUrl::fromLocalFile(QStringLiteral("/tmp/b.txt"))});
    EXPECT_TRUE(Table()->DropFiles(&files));
    // The text arrives in Mac Roman, one byte for each accented letter, with both the line feed
    // and the CR LF pair turned into a single CR: 5 + 1 + 4 + 1 + 5 + 1 = 17 bytes. The two files
    // come as items 1 and 2.
    EXPECT_EQ(list.log, (Log{"drop 1 text 17 Loyer\t-500\rD\x8Ep\x99t\r", "drop 1 file /tmp/a.csv", "drop 2 file /tmp/b.txt"}));

    // Empty text is no drop; the text of a drag of files is none.
    list.log.clear();
    QMimeData empty;
    empty.setText(QString());
    EXPECT_FALSE(Table()->DropText(&empty));
    // The list was not even asked about the empty text, or there would be a note.
    EXPECT_EQ(list.log, Log{});
    // This drag carries both a file and text, and the text must not be offered as a flavour.
    const CPDragRecord withFiles{{"/tmp/a.csv"}, "Loyer\r"};
    std::uint32_t size = 0;
    EXPECT_FALSE(list.GetFlavorDataSize(&withFiles, 1, FourCC("TEXT"), size));
    const CPDragRecord textOnly{{}, "Loyer\r"};
    // Text alone counts as a single item, numbered 1, so item 2 has no size.
    EXPECT_EQ(list.CountDragItems(&textOnly), 1);
    EXPECT_FALSE(list.GetFlavorDataSize(&textOnly, 1, FourCC("PICT"), size));
    EXPECT_FALSE(list.GetFlavorDataSize(&textOnly, 2, FourCC("TEXT"), size));
    // Three bytes for a text of six: the call fails instead of handing over a part.
    char buffer[3];
    EXPECT_FALSE(list.GetFlavorData(&textOnly, 1, FourCC("TEXT"), sizeof buffer, buffer)) << "too small a buffer";
    // The refusal of AcceptsDrop must come back through DropText.
    list.takesDrops = false;
    EXPECT_FALSE(Table()->DropText(&text));
}

TEST_F(ListViewTest, DragItemsOfTheSelection) {
    Select({1, 3, 40});
    EXPECT_EQ(list.CountDragItems(), 2);
    list.SetDragAsOneItem(true);
    EXPECT_EQ(list.CountDragItems(), 1);
    list.SetDragAsOneItem(false);

    // Only the visible selected lines show in the drag.
    Select({1, 3, 15});
    CPDragRegion region;
    list.GetDragRegion(nullptr, region);
    ASSERT_EQ(region.GetCount(), 2u);
    Rect second;
    region.GetItem(2, second);
    Rect expected;
    ASSERT_TRUE(list.GetLineRect(3, expected));
    EXPECT_EQ(second.top, expected.top);

    // The flavours keep nothing here: a drag is never the list's own.
    list.takesDrops = false;
    list.AddDragItem(nullptr, 1);
    list.SetAcceptsOwnDrops(true);
    EXPECT_FALSE(list.IsDragFromSelf(nullptr, 1));
    // Refused because of the null drag, which AcceptsDrop checks before it looks at takesDrops.
    EXPECT_FALSE(list.AcceptsDrop(nullptr, 1));
    // Dragging is off until SetCanDrag turns it on, as the test of moved lines does.
    EXPECT_FALSE(list.CanDrag());
    // A negative amount moves towards the end, by three lines here. The same call with the flag
    // false leaves the list where it is.
    list.HandleScroll(0, 0, true, -3);
    EXPECT_EQ(list.GetScrollLine(), 3);
    list.HandleScroll(0, 0, false, -3);
    EXPECT_EQ(list.GetScrollLine(), 3);
}

// A header whose column menu notes where it was asked for.
class MenuHeader : public testing_lists::TestHeader {
public:
    bool HandleColumnContextClick(CPPane* pane, Point position, std::int16_t index) override {
        // Tells whether the pane passed is the header's own list, and notes the column's index and
        // the horizontal position.
        menus.push_back(Joined(pane == static_cast<CPPane*>(list) ? "menu in the list" : "menu elsewhere",
                               {index, position.h}));
        return true;
    }
    Log menus;
};

class ListWithHeaderTest : public ::testing::Test {
protected:
    ListWithHeaderTest() : host(620, 300), list(nullptr, &host, 1, 10, 10, 600, 200, 0, &header) {
        // The header and the list need each other. The list takes the header when it is made, so
        // the way back, to the list and its table, is set here before any column is added.
        header.list = &list;
        header.SetPlatformHeader(list.GetListController());
        testing_lists::Add(header, 1, "Taux de TVA [Taux]", 100);
        testing_lists::Add(header, 2, "BL (\x88 livrer)", 100);
        // The hidden column keeps index 3 in the header but has no section in the table. Sections
        // 0 to 3 are therefore columns 1, 2, 4 and 5.
        testing_lists::Add(header, 3, "Cach\x8E", 50, 0, false);
        testing_lists::Add(header, 4, "header_note.tiff", 30, 0x0240);
        testing_lists::Add(header, 5, "Montant", 100, 0x0031);
        list.SetLineCount(5);
        Table()->LayOutNow();
    }

    platform::CocoaNSTableView* Table() { return list.GetListController()->GetTableView(); }
    platform::CocoaNSTableHeaderView* HeaderView() { return list.GetListController()->GetHeaderView(); }
    std::vector<std::string> Titles() {
        std::vector<std::string> titles;
        // The cast relies on the table being given a CocoaListModel; the model's column data holds
        // the picture, which a plain title would not show.
        const auto* model = static_cast<const platform::CocoaListModel*>(Table()->model());
        for (const auto& column : model->Columns())
            titles.push_back((column.headerCell.image ? "picture " : "") + column.headerCell.title.toStdString());
        return titles;
    }

    testing_views::PaneHost host;
    // Declared before the list, which is given its address, and so destroyed after it.
    MenuHeader header;
    CPListView list;
};

TEST_F(ListWithHeaderTest, TheTableShowsTheVisibleColumnsByTheShortTitlesRule) {
    // Short titles are the rule from the start: the text in brackets replaces the title, and a
    // part in parentheses is dropped.
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Taux", "BL", "picture header_note.tiff", "Montant"}));
    header.SetShortTitles(false);
    EXPECT_EQ(Titles(),
              (std::vector<std::string>{"Taux de TVA [Taux]", "BL (\xC3\xA0 livrer)", "picture header_note.tiff", "Montant"}));
    // Fitted to the table's width when built: the last visible column takes the difference.
    int sum = 0;
    for (std::int16_t i = 1; i <= header.CountColumns(); ++i) {
        // The hidden column keeps its 50 points, but they do not count towards the table's width.
        if (header.IsColumnVisible(i))
            sum += testing_lists::ItemOf(header, i).width;
    }
    EXPECT_EQ(sum, Table()->viewport()->width() - 12);
}

TEST_F(ListWithHeaderTest, TheUsersResizesSortsMovesAndColumnMenusReachTheHeader) {
    HeaderView()->resizeSection(0, 140);
    // The width the user asked for is read, since the fitted width may differ from it.
    EXPECT_EQ(testing_lists::ItemOf(header, 1).wantedWidth, 140);

    const auto sectionPoint = [&](int section) {
        // Ten points into the section and halfway down: in Qt, a press close to a section's edge
        // would start a resize instead of a click.
        return QPoint(HeaderView()->sectionViewportPosition(section) + 10, HeaderView()->height() / 2);
    };
    testing_views::Click(HeaderView()->viewport(), sectionPoint(1));
    EXPECT_EQ(HeaderView()->sortIndicatorSection(), 1);
    // The last column is not sorted by a click.
    testing_views::Click(HeaderView()->viewport(), sectionPoint(3));
    EXPECT_EQ(HeaderView()->sortIndicatorSection(), 1);

    testing_views::Click(HeaderView()->viewport(), sectionPoint(2), Qt::RightButton);
    ASSERT_EQ(header.menus.size(), 1u);
    // Section 2 is reported as column 4, because the header's indexes include the hidden column.
    // Only the start is compared, as the position after it depends on the layout.
    EXPECT_EQ(header.menus.front().rfind("menu in the list 4 ", 0), 0u) << header.menus.front();

    HeaderView()->moveSection(2, 0);
    // The order of the header itself has changed, not just the view of it: the picture column now
    // has index 1.
    EXPECT_EQ(header.GetColumnID(1), 4);
    EXPECT_EQ(Titles().front(), "picture header_note.tiff");
}

// A rewritten record repaints its own line (record n is line n) and nothing else, wherever the
// list is scrolled.
TEST(ListRedrawTest, ARewrittenRecordRepaintsItsOwnLineOnly) {
    struct Case {
        const char* what;
        int scrolledBy;
        std::uint32_t rewritten;
        Log drawn;
    };
    const Case cases[] = {
        {"a line at the top", 0, 1, {"begin 1", "line 1 0 10 0"}},
        {"a line further down", 0, 4, {"begin 4", "line 4 30 40 0"}},
        {"scrolled by 5 lines", 50, 7, {"begin 7", "line 7 60 70 0"}},
        {"a line out of sight", 0, 25, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_views::PaneHost host(300, 200);
        CPBroadcastArray_T<std::int32_t> records;
        for (std::int32_t i = 0; i < 30; ++i)
            records.AddItem(i);
        RecordingList list(&host, 300, 120);
        list.SetLineHeight(10);
        list.SetArray(&records);
        // A widget gets its paint events only once it is shown.
        host.Widget()->show();
        testing_views::ProcessEvents();
        list.GetListController()->GetTableView()->verticalScrollBar()->setValue(c.scrolledBy);
        // Lets the painting caused by the scroll finish, so that it is not taken for the repaint
        // of the record.
        testing_views::ProcessEvents();
        list.drawn.clear();
        records.SetItem(c.rewritten, -1);
        // Qt delivers repaints later, through its events; without this call the log would still be
        // empty.
        testing_views::ProcessEvents();
        EXPECT_EQ(list.drawn, c.drawn);
        // Taken off the host while both still exist.
        host.RemovePane(&list);
    }
}

// A list drawing its own lines and a list showing a header's columns, for a person to look at.
TEST(ListScreenTest, AListOfLinesAndAListWithColumns) {
    testing_views::PaneHost host(640, 330);
    RecordingList lines(&host, 620, 150);
    lines.MoveTo(10, 10, false);
    // Mac Roman bytes, as the list's other texts are.
    const char* labels[] = {"Salaire janvier", "Loyer", "Courses", "\x83lectricit\x8E", "Assurance habitation"};
    lines.texts = [&](std::int32_t line) {
        return std::string("Ligne ") + std::to_string(line) + " : " + labels[(line - 1) % 5];
    };
    lines.SetLineHeight(18);
    lines.SetLineSeparator(true);
    lines.SetLineCount(12);
    // Selection counts from 0: these two calls mark the lines drawn as 3 and 4.
    lines.SelectOneLine(2);
    lines.SelectLine(3, true);

    testing_lists::TestHeader header;
    CPListView columns(nullptr, &host, 2, 10, 170, 620, 150, 0, &header);
    // Connected before the columns are added, as in the fixture above.
    header.list = &columns;
    header.SetPlatformHeader(columns.GetListController());
    testing_lists::Add(header, 1, "Date", 90);
    testing_lists::Add(header, 2, "Libell\x8E", 300, list_column_style::kElastic);
    testing_lists::Add(header, 3, "Taux de TVA [Taux]", 60, 0x0002);
    testing_lists::Add(header, 4, "Montant (en euros)", 120, 0x0001);
    // A fixed-width picture column before the last one, which gives up the width it takes.
    header.InsertColumn(4, 5, true, 30, 20, 40, P("Note"), 0x0202);
    // The new column took index 4, so the suffix goes to it and the amounts have moved on to index
    // 5.
    header.SetColumnTitleSuffix(4, P("header_note.tiff"));
    columns.SetLineCount(6);
    columns.SetLineSeparator(true);

    testing_views::ProcessEvents();
    const std::string path = testing_views::GrabToPng(host.Widget(), "list-views");
    // Checks only that a picture was written and that lines were drawn; how it looks is left to
    // the person.
    EXPECT_FALSE(path.empty());
    EXPECT_FALSE(lines.drawn.empty());
    // Both panes are locals, so they leave the host before they are destroyed.
    host.RemovePane(&columns);
    host.RemovePane(&lines);
}

}  // namespace
