/*
 * Checks CPTable with small buffered and unbuffered tables: which hooks a fill calls, how Total
 * and Cumul lines are summed, what the texts look like and what listeners are told. A buffered
 * table needs both headers before it can compute its data cells into the buffer; it then sums its
 * totals from there and answers reads from it until it is invalidated. An unbuffered one computes
 * a value when a line is read between BeginEntry and EndEntry. The buffered cases start from one
 * grid of 3 rows and 2 columns, so 9, 12 and 21 recur as its sums.
 */
#include "framework/lists/CPTable.h"

#include "framework/lists/CPTableHeader.h"
#include "tests/framework/lists/TablesTesting.h"
#include "tests/testing/LocaleTesting.h"
#include "tests/testing/PStringTesting.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace testing_tables;
using testing_pstring::Bytes;
using Grid = std::vector<std::vector<double>>;
using Log = std::vector<std::string>;

constexpr double Df = -1.0;  // the default element's values

// A buffered table over the data grid {{1, 2}, {3, 4}, {5, 6}}, built as the analyses build theirs.
struct BufferedTable {
    // The flags add a Total and a Cumul line after the 3 rows or the 2 columns. Members are
    // initialised in the order of their declaration, so the buffer exists before the table is
    // given its address, and the table before the headers attach to it.
    BufferedTable(bool rowTotal, bool rowCumul, bool columnTotal, bool columnCumul)
        : table(&buffer),
          rows(table, true, 3, rowTotal, rowCumul),
          columns(table, false, 2, columnTotal, columnCumul) {
        // A fill needs both headers, which the table did not have yet when it was constructed with
        // this buffer.
        table.SetBuffer(&buffer);
    }

    TwoValueBuffer buffer;
    LoggingTable table;
    CountedHeader rows;
    CountedHeader columns;
};

// A Total line sums the data: the Total row holds 1 + 3 + 5 = 9 and 2 + 4 + 6 = 12. A Cumul line
// is the running sum of those totals, 9 and then 9 + 12 = 21, and comes out the same with no Total
// line beside it. Where such lines cross, only Total with Total is filled, with the grand total
// 21; the other crossings keep the default element.
TEST(TableTotals, TotalAndCumulLinesOfEveryShape) {
    struct Case {
        bool rowTotal, rowCumul, columnTotal, columnCumul;
        Grid expected;
    };
    const std::vector<Case> cases = {
        {false, false, false, false, {{1, 2}, {3, 4}, {5, 6}}},
        {true, true, false, false, {{1, 2}, {3, 4}, {5, 6}, {9, 12}, {9, 21}}},
        {false, false, true, true, {{1, 2, 3, 3}, {3, 4, 7, 10}, {5, 6, 11, 21}}},
        {true, true, true, true, {{1, 2, 3, 3}, {3, 4, 7, 10}, {5, 6, 11, 21}, {9, 12, 21, Df}, {9, 21, Df, Df}}},
        {true, false, true, false, {{1, 2, 3}, {3, 4, 7}, {5, 6, 11}, {9, 12, 21}}},
        {true, false, false, true, {{1, 2, 3}, {3, 4, 10}, {5, 6, 21}, {9, 12, Df}}},
        {false, true, true, false, {{1, 2, 3}, {3, 4, 7}, {5, 6, 11}, {9, 21, Df}}},
        {false, true, false, true, {{1, 2, 3}, {3, 4, 10}, {5, 6, 21}, {9, 21, Df}}},
    };
    for (const Case& c : cases) {
        BufferedTable t(c.rowTotal, c.rowCumul, c.columnTotal, c.columnCumul);
        const std::string shape = std::string("rows ") + (c.rowTotal ? "T" : "-") + (c.rowCumul ? "C" : "-") +
                                  ", columns " + (c.columnTotal ? "T" : "-") + (c.columnCumul ? "C" : "-");
        EXPECT_TRUE(t.table.IsBufferValid()) << shape;
        EXPECT_EQ(t.buffer.Grid(1), c.expected) << shape;
        // Value 2 of a data cell is ten times value 1, so its sums are too: 21 becomes 210.
        // Elements still at the default were not computed, so they are not scaled.
        Grid second = c.expected;
        for (auto& row : second)
            for (double& value : row)
                value = value == Df ? Df : 10 * value;
        EXPECT_EQ(t.buffer.Grid(2), second) << shape << ": value 2 has its own sums";
    }
}

// The logged arguments are row, column and value index, with the value running fastest. The Total
// row is on, yet no hook is called for it, because totals are summed from the buffer. The single
// BeginCompute also shows that building the table filled it once.
TEST(TableFill, FillBufferComputesEveryDataCellBetweenTheHooks) {
    BufferedTable t(true, false, false, false);
    EXPECT_EQ(t.table.Take(), (Log{"BeginCompute", "PrepareRow 1", "ComputeCell 1,1,1", "ComputeCell 1,1,2",
                                   "ComputeCell 1,2,1", "ComputeCell 1,2,2", "FinishRow 1", "PrepareRow 2",
                                   "ComputeCell 2,1,1", "ComputeCell 2,1,2", "ComputeCell 2,2,1", "ComputeCell 2,2,2",
                                   "FinishRow 2", "PrepareRow 3", "ComputeCell 3,1,1", "ComputeCell 3,1,2",
                                   "ComputeCell 3,2,1", "ComputeCell 3,2,2", "FinishRow 3", "EndCompute"}));
}

// A partial fill leaves the other data cells stale but sums the totals anew from what the buffer
// holds. Filling column 1 turns row 2 into {30, 4}, since the new 40 is not fetched, which gives a
// row sum of 34 and a column sum of 1 + 30 + 5 = 36.
TEST(TableFill, RowColumnAndCellFillOnlyTheirCellsThenAllTotals) {
    struct Case {
        std::string fill;
        std::function<void(CPTable&)> apply;
        Log computed;
        Grid expected;
    };
    // The data change to {{1, 2}, {30, 40}, {5, 6}} before each fill.
    const std::vector<Case> cases = {
        {"row 2", [](CPTable& t) { t.FillRow(2); },
         {"ComputeCell 2,1,1", "ComputeCell 2,2,1"},
         {{1, 2, 3}, {30, 40, 70}, {5, 6, 11}, {36, 48, 84}}},
        {"column 1", [](CPTable& t) { t.FillColumn(1); },
         {"ComputeCell 1,1,1", "ComputeCell 2,1,1", "ComputeCell 3,1,1"},
         {{1, 2, 3}, {30, 4, 34}, {5, 6, 11}, {36, 12, 48}}},
        {"cell (2, 2)", [](CPTable& t) { t.FillCell(SetTableCell(2, 2)); },
         {"ComputeCell 2,2,1"},
         {{1, 2, 3}, {3, 40, 43}, {5, 6, 11}, {9, 48, 57}}},
    };
    for (const Case& c : cases) {
        BufferedTable t(true, false, true, false);
        t.table.cells = {{1, 2}, {30, 40}, {5, 6}};
        t.table.Take();
        c.apply(t.table);
        Log computed;
        // Keeps the computations of value 1. The value index comes last in a line, so "ComputeCell
        // 2,1,2" is dropped along with the hooks around the cells.
        for (const std::string& line : t.table.Take())
            if (line.starts_with("ComputeCell") && line.ends_with(",1"))
                computed.push_back(line);
        EXPECT_EQ(computed, c.computed) << c.fill;
        EXPECT_EQ(t.buffer.Grid(), c.expected) << c.fill;
    }
}

// Covers two incomplete setups: a buffer with a row header alone, then both headers with no
// buffer. Neither calls a hook.
TEST(TableFill, NothingIsFilledWithoutBothHeadersAndABuffer) {
    TwoValueBuffer buffer;
    LoggingTable table(&buffer);
    CountedHeader rows(table, true, 3);
    table.FillBuffer();
    table.RecomputeAndBroadcast();
    EXPECT_TRUE(table.Take().empty());
    EXPECT_FALSE(table.IsBufferValid());
    EXPECT_EQ(buffer.CountRows(), 0);
    std::int16_t count = 42;
    bool flag = true;
    EXPECT_FALSE(table.GetDimensions(count, flag, flag, count, count, flag, flag, count));
    EXPECT_EQ(count, 42) << "nothing written";

    LoggingTable unbuffered;
    CountedHeader r(unbuffered, true, 3);
    CountedHeader c(unbuffered, false, 2);
    unbuffered.FillBuffer();
    EXPECT_TRUE(unbuffered.Take().empty());
    CPTableBuffer* none = nullptr;
    EXPECT_FALSE(unbuffered.GetBuffer(none));
}

TEST(TableFill, AnotherBufferIsValidOnlyOnceFilled) {
    BufferedTable t(false, false, false, false);
    ASSERT_TRUE(t.table.IsBufferValid());
    TwoValueBuffer other;
    // Without a row header the new buffer cannot be filled, so it stays invalid and cell (1, 1)
    // reads 0 and not the 1 held by the first buffer.
    t.table.SetRowHeader(nullptr);
    t.table.SetBuffer(&other);
    EXPECT_FALSE(t.table.IsBufferValid());
    EXPECT_EQ(ValueAt(t.table, 1, 1), 0.0);
    t.table.SetRowHeader(&t.rows);
    t.table.SetBuffer(&other);
    EXPECT_TRUE(t.table.IsBufferValid());
    EXPECT_EQ(ValueAt(t.table, 3, 2), 6.0);
}

TEST(TableFill, GetDimensionsShapesTheBufferAfterTheHeaders) {
    BufferedTable t(true, true, false, true);
    std::int16_t rowCount = 0, rowData = 0, columnCount = 0, columnData = 0;
    // Each flag starts as the opposite of the value expected, so one that GetDimensions left
    // unwritten would fail.
    bool rowTotal = false, rowCumul = false, columnTotal = true, columnCumul = false;
    // The header goes from 3 to 4 data rows after the fill. GetDimensions reports the new number,
    // 4 + Total + Cumul = 6 rows and 2 + Cumul = 3 columns, and resizes the buffer to match.
    t.rows.own = 4;
    ASSERT_TRUE(t.table.GetDimensions(rowCount, rowTotal, rowCumul, rowData, columnCount, columnTotal, columnCumul,
                                      columnData));
    EXPECT_EQ(rowCount, 6);
    EXPECT_EQ(rowData, 4);
    EXPECT_TRUE(rowTotal && rowCumul);
    EXPECT_EQ(columnCount, 3);
    EXPECT_EQ(columnData, 2);
    EXPECT_TRUE(!columnTotal && columnCumul);
    EXPECT_EQ(t.buffer.CountRows(), 6);
    EXPECT_EQ(t.buffer.CountColumns(), 3);
    EXPECT_EQ(t.table.CountRows(), 6);
    EXPECT_EQ(t.table.CountColumns(), 3);
}

// A read by itself gives 0 and does not fill an invalid buffer; the fill waits for the next
// BeginEntry, so cells must be read inside the bracket.
TEST(TableValues, AnInvalidatedBufferReadsZeroUntilItIsFilledAgain) {
    BufferedTable t(true, true, false, false);
    TableListener listener(t.table);
    t.table.InvalidateAndBroadcast();
    EXPECT_EQ(listener.Take(), (Log{"6"}));
    EXPECT_FALSE(t.table.IsBufferValid());
    EXPECT_EQ(ValueAt(t.table, 1, 1), 0.0);
    RGBColor color;
    std::uint8_t style = 0, justification = 0;
    EXPECT_EQ(t.table.GetRowTotal(1, 1, color, style, justification), 0.0);
    EXPECT_EQ(t.table.GetColumnTotal(2, 1, color, style, justification), 0.0);

    // Reading a row's cells brackets them; the first bracket fills the buffer.
    t.rows.BeginEntry(2);
    EXPECT_TRUE(t.table.IsBufferValid());
    EXPECT_EQ(ValueAt(t.table, 2, 1), 3.0);
    t.rows.EndEntry(2);
    EXPECT_EQ(t.table.GetRowTotal(1, 1, color, style, justification), 9.0);
    EXPECT_EQ(t.table.GetColumnTotal(2, 1, color, style, justification), 21.0) << "the Cumul row";

    // Entries 4 and 5 follow the 3 data rows. The buffer is invalidated before each, because the
    // bracket of one would otherwise leave it valid for the next.
    for (std::int16_t entry : {4, 5}) {
        t.table.InvalidateAndBroadcast();
        t.rows.BeginEntry(entry);
        EXPECT_TRUE(t.table.IsBufferValid()) << "the Total and Cumul brackets fill too: " << entry;
    }
}

// BeginEntry calls the Prepare hook, reading the text calls Compute and EndEntry calls Finish, so
// the calls must come in that order. The Cumul row goes through the ColumnTotal hooks, while the
// Total row uses the RowTotal ones.
TEST(TableValues, AnUnbufferedTableComputesThroughTheBracketing) {
    struct Case {
        std::int16_t entry;
        Log expected;
    };
    // Rows 1 to 3, then Total (4) and Cumul (5).
    const std::vector<Case> cases = {
        {2, {"PrepareRow 2", "ComputeCell 2,1,1", "FinishRow 2"}},
        {4, {"PrepareRowTotal", "ComputeRowTotal 1", "FinishRowTotal"}},
        {5, {"PrepareColumnTotal", "ComputeColumnTotal 1", "FinishColumnTotal"}},
    };
    for (const Case& c : cases) {
        LoggingTable table;
        CountedHeader rows(table, true, 3, true, true);
        CountedHeader columns(table, false, 2);
        Str255 text;
        RGBColor color;
        std::uint8_t style = 0, justification = 0;
        rows.BeginEntry(c.entry);
        rows.GetEntryCellText(c.entry, 1, 1, text, color, style, justification);
        rows.EndEntry(c.entry);
        EXPECT_EQ(table.Take(), c.expected) << "entry " << c.entry;
    }
}

class TableText : public testing_locale::ParisTest {};

// A table whose cell (1, 1) holds `value` and whose format may be chosen.
class FormattedTable : public CPTable {
public:
    double ComputeCell(std::int16_t, std::int16_t, std::int16_t, RGBColor&, std::uint8_t&, std::uint8_t&) override {
        return value;
    }
    double ComputeRowTotal(std::int16_t, std::int16_t, RGBColor&, std::uint8_t&, std::uint8_t&) override {
        return value;
    }
    // Notes the row and column asked for, so a test can tell which format was used. The override
    // sets the decimals to -1 and leaves grouping as the caller passed it; 1234.5 then prints as
    // 1234,5 instead of 1234,50.
    void GetCellFormat(std::int16_t row, std::int16_t column, std::int16_t& decimals, bool& grouping) override {
        formatAsked = std::to_string(row) + "," + std::to_string(column);
        if (overrideFormat)
            decimals = -1;
        else
            CPTable::GetCellFormat(row, column, decimals, grouping);
    }

    double value = 0.0;
    bool overrideFormat = false;
    std::string formatAsked;
};

// An exact zero empties the text and leaves the justification at the 3 passed in. The other values
// set it to 2, even 1e-9, which is not zero though it prints as 0,00.
TEST_F(TableText, CellTextsFollowTheFormatAndJustifyRight) {
    struct Case {
        double value;
        bool overrideFormat;
        std::string text;
        std::uint8_t justification;
    };
    const std::vector<Case> cases = {
        {0.0, false, "", 3},
        {1234.5, false, "1234,50", 2},
        {-0.25, false, "-0,25", 2},
        {1234.5, true, "1234,5", 2},
        {1e-9, false, "0,00", 2},
    };
    for (const Case& c : cases) {
        FormattedTable table;
        table.value = c.value;
        table.overrideFormat = c.overrideFormat;
        CPPString text = testing_pstring::P("old");
        RGBColor color;
        std::uint8_t style = 0, justification = 3;
        table.GetCellText(1, 1, 1, text, color, style, justification);
        EXPECT_EQ(Bytes(text), c.text) << c.value;
        EXPECT_EQ(justification, c.justification) << c.value;
    }
}

TEST_F(TableText, TotalTextsAskTheFormatOfRowZeroAtTheirIndex) {
    FormattedTable table;
    table.value = 12.0;
    Str255 text;
    RGBColor color;
    std::uint8_t style = 0, justification = 1;
    table.GetRowTotalText(4, 1, text, color, style, justification);
    EXPECT_EQ(Bytes(text), "12,00");
    // The pair is row 0 and the total's own index 4, so an override of GetCellFormat has to expect
    // row 0, which no data cell has.
    EXPECT_EQ(table.formatAsked, "0,4");
    EXPECT_EQ(justification, 2);

    // The computed forms leave the justification, and a zero leaves the text.
    justification = 1;
    CPPString kept = testing_pstring::P("kept");
    table.FormatComputedRowTotal(3, 1, kept, color, style, justification);
    EXPECT_EQ(Bytes(kept), "12,00");
    EXPECT_EQ(justification, 1);
    table.value = 0.0;
    // The nonzero call above replaced the text, so it is set again before the zero is tried.
    kept = testing_pstring::P("kept");
    table.FormatComputedRowTotal(3, 1, kept, color, style, justification);
    table.FormatComputedColumnTotal(3, 1, kept, color, style, justification);
    EXPECT_EQ(Bytes(kept), "kept");
}

// The message for a cell carries it packed with the row in the low half and the column in the high
// half: (2, 1) is 0x00010002.
TEST(TableNotifications, EachChangeRefillsTheBufferThenBroadcasts) {
    struct Case {
        std::string change;
        std::function<void(BufferedTable&)> apply;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"row header changed", [](BufferedTable& t) { t.table.HeaderChanged(&t.rows); }, "1 row"},
        {"column header changed", [](BufferedTable& t) { t.table.HeaderChanged(&t.columns); }, "2 column"},
        {"row entries changed", [](BufferedTable& t) { t.table.HeaderEntriesChanged(&t.rows); }, "3 row"},
        {"column entries changed", [](BufferedTable& t) { t.table.HeaderEntriesChanged(&t.columns); }, "4 column"},
        {"cell (2, 1) changed", [](BufferedTable& t) { t.table.CellChanged(SetTableCell(2, 1)); }, "5 0x00010002"},
        {"everything changed", [](BufferedTable& t) { t.table.RecomputeAndBroadcast(); }, "6"},
    };
    for (const Case& c : cases) {
        BufferedTable t(true, false, false, false);
        // The data of row 2, column 1 go from 3 to 30 without the table being told, so the buffer
        // is stale until the change is applied. The new column sum is 1 + 30 + 5 = 36.
        t.table.cells[1][0] = 30;
        TableListener listener(t.table);
        double seen = 0.0;
        double totalSeen = 0.0;
        // Reads the buffer while the message is being sent; a broadcast ahead of the refill would
        // still find 3 and a total of 9.
        listener.onMessage = [&] {
            seen = t.buffer.GetValue(SetTableCell(2, 1), 1);
            totalSeen = t.buffer.GetRowTotal(1, 1);
        };
        c.apply(t);
        EXPECT_EQ(listener.Take(), (Log{c.message})) << c.change;
        EXPECT_EQ(seen, 30.0) << c.change << ": the listener reads the new value";
        EXPECT_EQ(totalSeen, 36.0) << c.change << ": and the new totals";
    }
}

// A header that is not one of the table's own two, null included, sends no message.
TEST(TableNotifications, AHeaderOfAnotherTableSendsNothing) {
    BufferedTable t(false, false, false, false);
    LoggingTable other;
    CountedHeader stranger(other, true, 1);
    TableListener listener(t.table);
    t.table.HeaderChanged(&stranger);
    t.table.HeaderEntriesChanged(&stranger);
    t.table.HeaderChanged(nullptr);
    EXPECT_TRUE(listener.Take().empty());
}

TEST(TableNotifications, AnUnbufferedTableOnlyBroadcasts) {
    LoggingTable table;
    CountedHeader rows(table, true, 3);
    CountedHeader columns(table, false, 2);
    TableListener listener(table);
    table.CellChanged(SetTableCell(1, 2));
    table.RecomputeAndBroadcast();
    // With no buffer to invalidate, this still sends message 6, the same one as a full recompute.
    table.InvalidateAndBroadcast();
    EXPECT_EQ(listener.Take(), (Log{"5 0x00020001", "6", "6"}));
    EXPECT_TRUE(table.Take().empty());
}

TEST(TableFramework, AnswersOfTheBaseTable) {
    CPTable table;
    EXPECT_EQ(table.CountRows(), 0);
    EXPECT_EQ(table.CountColumns(), 0);
    std::int16_t decimals = 0;
    bool grouping = true;
    table.GetCellFormat(1, 1, decimals, grouping);
    EXPECT_EQ(decimals, 2);
    EXPECT_FALSE(grouping);
    RGBColor color{1, 2, 3};
    EXPECT_EQ(table.GetCellFlag(1, color), 0);
    EXPECT_EQ(color.red, 1);
    EXPECT_FALSE(table.TestCell(1, 1));
    EXPECT_EQ(table.OpenRow(4), 4);
    EXPECT_EQ(table.OpenColumn(5), 5);
    EXPECT_EQ(table.GetCellObject(1, 1, 0, true), nullptr);
    EXPECT_TRUE(table.Reserved2());
    EXPECT_FALSE(table.Reserved3());

    CPTableTopLeft corner(table);
    EXPECT_EQ(corner.GetTable(), &table);
}

// A table whose values have titles: the flag is the title's first character.
class TitledTableModel : public CPTable {
public:
    // Value 1 has a title and the others an empty one, for which the flag must be 0.
    void GetValueTitle(std::int16_t valueIndex, StringPtr text, RGBColor&) override {
        testing_pstring::P(valueIndex == 1 ? "Budget" : "").CopyTo(text);
    }
};

TEST(TableFramework, TheCellFlagIsTheFirstCharacterOfTheValueTitle) {
    TitledTableModel table;
    RGBColor color;
    EXPECT_EQ(table.GetCellFlag(1, color), 'B');
    EXPECT_EQ(table.GetCellFlag(2, color), 0);
}

}  // namespace
