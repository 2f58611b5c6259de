/*
 * Exercises a CPTableView over a text table of 2 rows and 2 columns in a test pane: sizes,
 * swapping, text output, the corner menu, commands, keys and print pages. The fixture connects the
 * table, its two headers and the view, and a listener notes the view's messages as text. Several
 * tests set a selection and then read what came out through a memory stream, an exported file, the
 * clipboard or the table's log of opened items. Cells hold texts such as r1c2v1 for row 1, column
 * 2, value 1, so a mix-up of axis or value line shows.
 */
#include "framework/foundation/core/CPCommandHandler.h"
#include "framework/foundation/io/CPDataEncoding.h"
#include "framework/foundation/io/CPFormattedStream.h"
#include "framework/foundation/io/CPMemoryStream.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/graphics/CPPrinting.h"
#include "framework/lists/CPClipboard.h"
#include "framework/lists/CPTableView.h"
#include "framework/views/CPMenu.h"

#include "tests/framework/lists/TablesTesting.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/PaneHost.h"
#include "tests/testing/ScriptedPrompts.h"
#include "tests/testing/StreamTesting.h"
#include "tests/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using testing_pstring::P;
using testing_tables::CountedHeader;
using testing_tables::NamedHeader;
using testing_tables::TextTable;

// Records the 'TABV' messages as "number" or "number: fields".
class ViewListener : public CPListener {
public:
    void ListenToMessage(CPBroadcaster&, OSType kind, std::int32_t number, void* parameter) override {
        if (kind == cp_command_message::kKind) {
            messages.push_back("CMDN " + std::to_string(number));
            return;
        }
        if (kind != cp_table_view_message::kKind)
            return;
        std::string text = std::to_string(number);
        // The parameter is read for this number alone, as two 16-bit counts, the old one first:
        // going from 1 line to 3 gives "10: 1 3".
        if (number == cp_table_view_message::kLineCount) {
            const auto* counts = static_cast<const std::int16_t*>(parameter);
            text += ": " + std::to_string(counts[0]) + " " + std::to_string(counts[1]);
        }
        messages.push_back(text);
    }
    std::vector<std::string> Take() {
        std::vector<std::string> taken;
        taken.swap(messages);
        return taken;
    }
    std::vector<std::string> messages;
};

class CPTableViewTest : public ::testing::Test {
protected:
    // The headers and the view are built from members declared before them, so the fields below
    // must keep the host and the table ahead. The listener is added last, which keeps messages
    // sent during construction out of its list.
    CPTableViewTest()
        : rows(table, true, 2, "R"), columns(table, false, 2, "C"),
          view(table, nullptr, &columns, &rows, &host, nullptr, 1, 0, 0, 400, 300) {
        table.SetRowHeader(&rows);
        table.SetColumnHeader(&columns);
        view.AddListener(&listener);
    }

    std::string Text(std::int16_t valueIndex = 1) {
        CPHandleStream memory(true, true);
        view.WriteLineText(valueIndex, memory);
        std::string text(memory.GetSize(), '\0');
        // Writing leaves the position at the end of the stream, so it has to go back to 0 before
        // the text can be read.
        memory.SetPosition(0, CPStream::kFromStart);
        std::uint32_t length = memory.GetSize();
        memory.Read(text.data(), length);
        return text;
    }

    // The clipboard's plain text, or "<none>".
    static std::string Pasted() {
        Handle handle = nullptr;
        if (!PasteTextFromClipboard(FourCC("TEXT"), handle))
            return "<none>";
        const std::string bytes = testing_stream::Content(handle);
        // The handle is the caller's to dispose of after a successful paste, so its bytes are
        // copied out first.
        platform::DisposeHandle(handle);
        return bytes;
    }

    std::vector<std::string> MenuTexts(CPMenu& menu) {
        std::vector<std::string> texts;
        // Item numbers start at 1 and the vector at 0, so menu item 14 is texts[13].
        for (std::int16_t i = 1; i <= menu.CountItems(); ++i) {
            Str255 text;
            menu.GetItemText(i, text);
            texts.push_back(testing_pstring::Bytes(text));
        }
        return texts;
    }

    testing_views::PaneHost host{400, 300};
    TextTable table;
    NamedHeader rows;
    NamedHeader columns;
    CPTableView view;
    ViewListener listener;
};

TEST(CPTableDisplayInfos, DefaultsAndBothStorageOrders) {
    CPTableDisplayInfos infos;
    const std::array<std::uint8_t, 34> native{20, 0, 120, 0, 100, 0, 20, 0, 10, 0, 20, 0, 20, 0, 10, 0, 80,
                                              0,  44, 1, 150, 0, 60, 0, 1,  0, 0,  0, 12, 0, 0,  1, 0, 0};
    // Compares raw memory, so the order and width of the fields count as well as their default
    // values.
    ASSERT_EQ(std::memcmp(&infos, native.data(), 34), 0);

    // 0xFFFE has two different bytes, so a swap shows: byte 27 is 0xFF in an unswapped copy and
    // 0xFE in a swapped one.
    infos.TextFont = 0xFFFE;
    infos.Dividers = 1;
    infos.SwapRowsAndColumns = 1;
    for (const CPDataEncoding encoding : {CPDataEncoding::Native(), CPDataEncoding::BigEndian()}) {
        // Encode works in place, so a copy is encoded and infos stays as the reference for the
        // round trip.
        CPTableDisplayInfos stored = infos;
        stored.Encode(encoding);
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(&stored);
        const bool swapped = CPDataEncoding::SwapsIntegers(encoding);
        EXPECT_EQ(bytes[0], swapped ? 0 : 20);
        EXPECT_EQ(bytes[27], swapped ? 0xFE : 0xFF);
        EXPECT_EQ(bytes[30], 1);  // the last four bytes as they are
        EXPECT_EQ(bytes[32], 1);
        stored.Decode(encoding);
        EXPECT_EQ(std::memcmp(&stored, &infos, sizeof infos), 0);
    }
}

TEST_F(CPTableViewTest, FontSizeLineCountAndSeparatorsSetTheSizes) {
    CPTableDisplayInfos infos;
    view.GetDisplayInfos(infos);
    infos.TextSize = 20;
    infos.ColumnHeaderHeight = 20;
    infos.RowHeight = 20;
    listener.Take();
    view.SetDisplayInfos(infos);
    // With text of size 20, the heights of 20 asked for come out as 26, for the rows and the
    // column headings alike.
    EXPECT_EQ(view.GetRowHeight(7), 26);
    EXPECT_EQ(view.GetHeaderSize(CPTableView::kTop), 26);
    EXPECT_EQ(listener.Take(), (std::vector<std::string>{"1"}));

    view.DefaultSizes();
    // Row height grows with the value lines: 3 lines of 20 give 60, and going back to 1 gives 20.
    // The messages checked next also include what DefaultSizes sent.
    view.SetLineCount(3);
    EXPECT_EQ(view.GetRowHeight(1), 60);
    EXPECT_EQ(listener.Take(), (std::vector<std::string>{"1", "5", "10: 1 3"}));
    view.SetLineCount(1);
    EXPECT_EQ(view.GetRowHeight(1), 20);

    // Dividers fall on every third entry from 1: 1, 4, 7 and 10. The toggle takes no orientation,
    // so it is undone at the end of a pass to let the other strip start without dividers. Entries
    // up to 12 get an answer although the headers have 2 entries each.
    for (std::int16_t orientation : {CPTableView::kLeft, CPTableView::kTop}) {
        std::vector<std::int16_t> dividers;
        for (std::int16_t entry = 1; entry <= 12; ++entry)
            if (view.IsSeparatorEntry(orientation, entry))
                dividers.push_back(entry);
        EXPECT_TRUE(dividers.empty());
        view.ToggleSeparators();
        for (std::int16_t entry = 1; entry <= 12; ++entry)
            if (view.IsSeparatorEntry(orientation, entry))
                dividers.push_back(entry);
        EXPECT_EQ(dividers, (std::vector<std::int16_t>{1, 4, 7, 10}));
        view.ToggleSeparators();
    }
    // Another orientation is ignored.
    view.SetHeaderSize(2, 99);
    EXPECT_EQ(view.GetHeaderSize(2), 0);
    EXPECT_EQ(view.GetHeaderSize(CPTableView::kLeft), 120);
}

TEST_F(CPTableViewTest, FittingStaysUnderTheMaximaAndMayGoUnderTheMinima) {
    std::int16_t left = 0, top = 0, column = 0, row = 0;
    table.longText = "x";
    // The limits are the least and greatest column width, then the least and greatest row height.
    view.SetCellSizeLimits(120, 150, 10, 60);
    view.ComputeFitSizes(left, top, column, row);
    EXPECT_LT(column, 120);  // the minimum column width is not applied
    EXPECT_GT(row, 0);
    table.longText = std::string(200, 'W');
    view.ComputeFitSizes(left, top, column, row);
    EXPECT_EQ(column, 150);
    EXPECT_LE(row, 60);
    EXPECT_LE(left, 300);

    // Fitting the columns sets the left strip and the column width, never the heights.
    view.SetRowHeight(0, 33);
    view.SetHeaderSize(CPTableView::kTop, 31);
    CPMenu menu;
    view.BuildMenu(menu);
    view.HandleMenuChoice(8, 0, 0);
    EXPECT_EQ(view.GetColumnWidth(0), 150);
    EXPECT_EQ(view.GetRowHeight(0), 33);
    EXPECT_EQ(view.GetHeaderSize(CPTableView::kTop), 31);
}

TEST_F(CPTableViewTest, SwappingExchangesTheStripsAndTheStoredFlagFollowsOnlySetSwapped) {
    EXPECT_EQ(view.GetRowAxis(), 0);
    // Exchanges the strips without touching the stored flag, so IsSwapped stays false. The cells
    // keep the table's own row and column in their names: r2c1v1 now stands on line C1, under R2.
    view.SwapRowsAndColumns();
    EXPECT_EQ(view.GetStripHeader(CPTableView::kTop), &rows);
    EXPECT_EQ(view.GetRowAxis(), 1);
    EXPECT_FALSE(view.IsSwapped());
    EXPECT_EQ(Text(), "\tR1\tR2\rC1\tr1c1v1\tr2c1v1\rC2\tr1c2v1\tr2c2v1\r");
    view.SwapRowsAndColumns();
    EXPECT_EQ(view.GetStripHeader(CPTableView::kTop), &columns);
    EXPECT_EQ(view.GetStripHeader(CPTableView::kLeft), &rows);
    EXPECT_EQ(view.GetRowAxis(), 0);
    view.SetSwapped(true);
    CPTableDisplayInfos infos;
    view.GetDisplayInfos(infos);
    EXPECT_EQ(infos.SwapRowsAndColumns, 1);
}

TEST_F(CPTableViewTest, TheCornerMenusSwapIsRecordedInTheStoredFlag) {
    constexpr std::int16_t kSwapItem = 14;
    // The menu item is a toggle: the first pass swaps and the second swaps back, and the strips
    // and the flag must agree after both.
    for (const bool swapped : {true, false}) {
        view.HandleMenuChoice(kSwapItem, 0, 0);
        EXPECT_EQ(view.GetStripHeader(CPTableView::kTop), swapped ? &rows : &columns);
        EXPECT_EQ(view.IsSwapped(), swapped);
        CPTableDisplayInfos infos;
        view.GetDisplayInfos(infos);
        EXPECT_EQ(infos.SwapRowsAndColumns, swapped ? 1 : 0);
    }
}

// SelectAll gives the table with both sets of headings, starting with a tab for the empty corner.
// A row comes as its heading and cells on one line, while two top entries give one text per line:
// the headings first, then the cells row by row. A single cell is bare, with no heading and no
// return after it.
TEST_F(CPTableViewTest, TextFollowsTheSelectionKind) {
    CPTableSelection& selection = *view.GetSelection();
    struct Case {
        const char* name;
        std::function<void()> select;
        std::string text;
    };
    const std::vector<Case> cases{
        {"whole table", [&] { selection.SelectAll(); }, "\tC1\tC2\rR1\tr1c1v1\tr1c2v1\rR2\tr2c1v1\tr2c2v1\r"},
        {"one left entry", [&] { selection.SelectLeftEntry(2, 0); }, "R2\tr2c1v1\tr2c2v1\r"},
        {"two top entries",
         [&] {
             selection.SelectTopEntry(1, 0);
             // 0x0100 is the command modifier, so column 2 joins column 1 and does not replace it.
             selection.SelectTopEntry(2, 0x0100);
         },
         "C1\rC2\rr1c1v1\rr1c2v1\rr2c1v1\rr2c2v1\r"},
        {"one cell", [&] { selection.SelectCell(2, 1, 0); }, "r1c2v1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        selection.Clear();
        c.select();
        EXPECT_EQ(Text(), c.text);
    }
    // The last case left cell (2, 1) selected. Top entry 2 is column 2 and left entry 1 is row 1,
    // hence r1c2.
    EXPECT_EQ(Text(2), "r1c2v2");
}

TEST_F(CPTableViewTest, ExportWritesTheChosenFileAndNothingWhenCancelled) {
    testing_files::TempFolder temp;
    {
        std::ofstream(temp / "old.txt") << "an older and much longer text";
        testing_prompts::ScriptedPrompts prompts;
        // The first prompt answers with a file and the second is cancelled, so the second export
        // must leave the text of the first alone.
        prompts.ExpectSaveFile(temp / "old.txt").ExpectSaveFile(std::nullopt);
        view.ExportAsText(1);
        view.ExportAsText(1);
    }
    std::ifstream in(temp / "old.txt", std::ios::binary);
    const std::string written{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(written, "\tC1\tC2\rR1\tr1c1v1\tr1c2v1\rR2\tr2c1v1\tr2c2v1\r");
}

TEST_F(CPTableViewTest, CornerMenuEndsWithTheCopyAndExportItemsOfEachValueLine) {
    // Two value lines give two copy items, 16 and 17, and two export items, 19 and 20, so the
    // export numbers depend on the line count.
    view.SetLineCount(2);
    CPMenu menu;
    EXPECT_EQ(view.BuildMenu(menu), 20);
    const std::vector<std::string> texts = MenuTexts(menu);
    EXPECT_EQ(texts[0], "Tout s\x8Electionner");
    // The literal is cut after \x8E because the next letter, e, is a hex digit and would be read
    // as part of the escape.
    EXPECT_EQ(texts[13], "Permuter rang\x8E" "es et colonnes");
    EXPECT_EQ(texts[15], "Copier la ligne Ligne 1");
    EXPECT_EQ(texts[16], "Copier la ligne Ligne 2");
    EXPECT_EQ(texts[18], "Exporter la ligne Ligne 1");
    EXPECT_EQ(texts[19], "Exporter la ligne Ligne 2");

    // Item 20 exports value line 2.
    testing_files::TempFolder temp;
    testing_prompts::ScriptedPrompts prompts;
    prompts.ExpectSaveFile(temp / "two.txt");
    view.GetSelection()->SelectCell(1, 1, 0);
    view.HandleMenuChoice(20, 0, 0);
    std::ifstream in(temp / "two.txt", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "r1c1v2");

    // Item 17 copies value line 2 as plain text; command 13 copies line 1.
    view.HandleMenuChoice(17, 0, 0);
    EXPECT_EQ(Pasted(), "r1c1v2");
    view.GetSelection()->SelectLeftEntry(2, 0);
    EXPECT_TRUE(view.ProcessCommand(13));
    EXPECT_EQ(Pasted(), "R2\tr2c1v1\tr2c2v1\r");
}

TEST_F(CPTableViewTest, OpenCommandsNeedTheirSelectionKind) {
    CPTableSelection& selection = *view.GetSelection();
    using namespace table_command;
    // The opened text is the first line the table logs. Cell "1,2,0" is row 1, column 2, since
    // kind 3 selects top entry 2 and left entry 1. kOpenEntry and kShowEntry follow the selection,
    // giving row 2 for a left entry and column 1 for a top one; kOpenEntry is refused for a cell
    // or for nothing.
    struct Case {
        std::int32_t command;
        int kind;  // 0 none, 1 left entry 2, 2 top entry 1, 3 cell (2, 1)
        bool handled;
        std::string opened;
    };
    const std::vector<Case> cases{
        {kOpenCell, 3, true, "cell 1,2,0 open"}, {kShowCell, 3, true, "cell 1,2,0"},
        {kOpenCell, 1, false, ""},               {kOpenTopEntry, 2, true, "column 1"},
        {kShowTopEntry, 1, false, ""},           {kOpenLeftEntry, 1, true, "row 2"},
        {kShowLeftEntry, 2, false, ""},          {kOpenEntry, 1, true, "row 2"},
        {kShowEntry, 2, true, "column 1"},       {kOpenEntry, 3, false, ""},
        {kOpenEntry, 0, false, ""},              {904, 3, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        selection.Clear();
        if (c.kind == 1)
            selection.SelectLeftEntry(2, 0);
        else if (c.kind == 2)
            selection.SelectTopEntry(1, 0);
        else if (c.kind == 3)
            selection.SelectCell(2, 1, 0);
        bool enabled = false;
        bool marked = false;
        EXPECT_EQ(view.ValidateCommand(c.command, enabled, marked), c.handled);
        // Cleared after the validation, so that the line found next comes from ProcessCommand.
        table.log.clear();
        EXPECT_EQ(view.ProcessCommand(c.command), c.handled);
        EXPECT_EQ(table.log.empty() ? std::string() : table.log[0], c.opened);
    }
    bool enabled = false;
    bool marked = false;
    for (std::int32_t command : {kDefaultSizes, kCopy, kExport})
        EXPECT_TRUE(view.ValidateCommand(command, enabled, marked) && enabled);
    // 40 is not the default width, so the command has something to undo.
    view.SetColumnWidth(0, 40);
    EXPECT_TRUE(view.ProcessCommand(kDefaultSizes));
    EXPECT_NE(view.GetColumnWidth(0), 40);
}

TEST_F(CPTableViewTest, KeysMoveTheSelectionAndSelectionChangesAreBroadcast) {
    CPTableSelection& selection = *view.GetSelection();
    listener.Take();
    // With nothing selected, the end key goes to the last cell, (2, 2). Key 28 then lowers the top
    // index by one.
    EXPECT_TRUE(view.HandleKey(4, 0));  // end
    CPTableSelectionItem item;
    selection.GetItem(1, item);
    EXPECT_EQ(item, (CPTableSelectionItem{2, 2}));
    EXPECT_TRUE(view.HandleKey(28, 0));
    selection.GetItem(1, item);
    EXPECT_EQ(item, (CPTableSelectionItem{1, 2}));
    EXPECT_FALSE(view.HandleKey('a', 0));
    const std::vector<std::string> messages = listener.Take();
    // Only the first pair is checked, because one change of selection can notify the view several
    // times.
    ASSERT_GE(messages.size(), 2u);
    EXPECT_EQ(messages[0], "11");
    EXPECT_EQ(messages[1], "CMDN 1");
}

TEST_F(CPTableViewTest, PagesAreListedRowBandByRowBandLeftToRight) {
    rows.own = 40;
    columns.own = 14;
    // Usable: 600 - 120 = 480 wide (4 columns of 100), 400 - 20 = 380 high (19 rows of 20).
    std::uint16_t across = 0, down = 0;
    bool done = false;
    // 14 columns at 4 to a page make 4, 4, 4 and 2, so 4 pages across; 40 rows at 19 to a page
    // make 19, 19 and 2, so 3 down and 12 pages in all. The Rect lists top, left, bottom and
    // right: 400 high and 600 wide.
    view.CountPages(Rect{0, 0, 400, 600}, across, down, done);
    EXPECT_TRUE(done);
    EXPECT_EQ(across, 4);
    EXPECT_EQ(down, 3);
    const auto& pages = view.GetPages();
    ASSERT_EQ(pages.GetCount(), 12u);
    std::vector<std::array<int, 6>> got;
    for (std::uint32_t i = 1; i <= pages.GetCount(); ++i) {
        CPTableViewPrintInfos p;
        pages.GetItem(i, p);
        got.push_back({p.firstColumn, p.firstRow, p.columnCount, p.rowCount, p.width, p.height});
    }
    // The array counts from 0: got[3] is the fourth page, with columns 13 and 14, and got[4]
    // starts the second band at row 20.
    EXPECT_EQ(got[0], (std::array<int, 6>{1, 1, 4, 19, 400, 380}));
    EXPECT_EQ(got[3], (std::array<int, 6>{13, 1, 2, 19, 200, 380}));
    EXPECT_EQ(got[4], (std::array<int, 6>{1, 20, 4, 19, 400, 380}));
    EXPECT_EQ(got[11], (std::array<int, 6>{13, 39, 2, 2, 200, 40}));

    // The printing layer gets them as pages 1 to 12.
    std::uint16_t first = 0, last = 0;
    view.GetPageRange(Rect{0, 0, 400, 600}, first, last, done);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 12);

    // A page past the list prints nothing.
    CPPrintPage page(13, true);
    view.PrintPage(nullptr, &page, nullptr, Rect{0, 0, 400, 600});
    EXPECT_EQ(view.GetCurrentPage().firstRow, 1);
}

}  // namespace
