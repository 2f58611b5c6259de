/*
 * Checks how a table buffer keeps its cells while rows and columns are added, removed or resized,
 * and how it answers for cells it lacks. Shape fills a buffer with values that spell out their own
 * position, a test then changes the shape, and the resulting grid is compared as a whole, so a
 * cell that moved wrongly shows where it came from. Cells created by a change carry the default
 * element instead. Later tests cover the total and cumul flags, which alter where totals are read
 * but not what is stored.
 */
#include "framework/lists/CPTableBuffer.h"

#include "framework/foundation/core/CPException.h"
#include "tests/framework/lists/TablesTesting.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using testing_tables::TwoValueBuffer;
using testing_tables::TwoValues;
using Grid = std::vector<std::vector<double>>;

// Shape writes 11 or more for rows and columns counted from 1, so -1 cannot be mistaken for a cell
// that moved.
constexpr double D = -1.0;  // the default element's values

// A buffer of the given shape whose value 1 at (r, c) is 10 r + c.
void Shape(TwoValueBuffer& buffer, std::int16_t rows, std::int16_t columns) {
    // The shape comes first because SetValue ignores a cell past the current rows or columns.
    buffer.SetDimensions(rows, false, false, columns, false, false);
    for (std::int16_t r = 1; r <= rows; ++r)
        for (std::int16_t c = 1; c <= columns; ++c)
            buffer.SetValue(SetTableCell(r, c), 1, 10 * r + c);
}

// The CPException code a call throws, or -1.
int ExceptionCodeOf(const std::function<void()>& call) {
    // A call that returns normally gives -1, so a test expecting code 7 also fails when nothing is
    // thrown. Exceptions of other types pass through to the test framework.
    try {
        call();
    } catch (const CPException& e) {
        return e.GetCode();
    }
    return -1;
}

TEST(TableCell, RowIsTheLowHalfAndColumnTheHighHalf) {
    // Column 2 goes to the upper 16 bits and row 3 to the lower ones: 2 × 65536 + 3 = 0x00020003.
    EXPECT_EQ(SetTableCell(3, 2), 0x00020003u);
    EXPECT_EQ(SetTableCell(0, 7), 0x00070000u) << "row 0: the whole column";
    // Row -1 is 0xFFFF in its own half. If its sign spread upwards, it would overwrite column 1.
    EXPECT_EQ(SetTableCell(-1, 1), 0x0001FFFFu);
    EXPECT_EQ(GetTableCellRow(0x00020003u), 3);
    EXPECT_EQ(GetTableCellColumn(0x00020003u), 2);
    EXPECT_EQ(GetTableCellRow(SetTableCell(-1, 1)), -1) << "both halves are signed";
}

TEST(TableArray, InsertingAColumnShiftsTheLaterColumnsInEveryRow) {
    TwoValueBuffer array;
    Shape(array, 2, 3);
    // Old columns 2 and 3 become 3 and 4, and the new column 2 holds defaults in both rows.
    array.InsertColumn(2);
    EXPECT_EQ(array.CountColumns(), 4);
    EXPECT_EQ(array.Grid(), (Grid{{11, D, 12, 13}, {21, D, 22, 23}}));
}

TEST(TableArray, RowsAndColumnsComeAndGoWithTheirCells) {
    struct Case {
        std::string change;
        std::function<void(TwoValueBuffer&)> apply;
        Grid expected;
    };
    // Each change starts from {11, 12}, {21, 22}, {31, 32}. An insertion past the end appends a
    // single line: InsertRow(9) on three rows gives four rows, not nine. AddRow and AddColumn
    // return the index of the new line, which the lambdas check.
    const std::vector<Case> cases = {
        {"remove row 1", [](TwoValueBuffer& a) { a.RemoveRow(1); }, {{21, 22}, {31, 32}}},
        {"remove row 3", [](TwoValueBuffer& a) { a.RemoveRow(3); }, {{11, 12}, {21, 22}}},
        {"insert row 2", [](TwoValueBuffer& a) { a.InsertRow(2); }, {{11, 12}, {D, D}, {21, 22}, {31, 32}}},
        {"add a row", [](TwoValueBuffer& a) { EXPECT_EQ(a.AddRow(), 4); }, {{11, 12}, {21, 22}, {31, 32}, {D, D}}},
        {"insert a row past the end", [](TwoValueBuffer& a) { a.InsertRow(9); },
         {{11, 12}, {21, 22}, {31, 32}, {D, D}}},
        {"remove column 1", [](TwoValueBuffer& a) { a.RemoveColumn(1); }, {{12}, {22}, {32}}},
        {"remove column 2", [](TwoValueBuffer& a) { a.RemoveColumn(2); }, {{11}, {21}, {31}}},
        {"add a column", [](TwoValueBuffer& a) { EXPECT_EQ(a.AddColumn(), 3); }, {{11, 12, D}, {21, 22, D}, {31, 32, D}}},
        {"insert a column past the end", [](TwoValueBuffer& a) { a.InsertColumn(7); },
         {{11, 12, D}, {21, 22, D}, {31, 32, D}}},
    };
    for (const Case& c : cases) {
        TwoValueBuffer array;
        Shape(array, 3, 2);
        c.apply(array);
        EXPECT_EQ(array.Grid(), c.expected) << c.change;
        // The element count has to follow the shape; after "insert row 2" it is 4 × 2 = 8.
        EXPECT_EQ(array.GetCount(), static_cast<std::uint32_t>(array.CountRows() * array.CountColumns()))
            << c.change;
    }
}

TEST(TableArray, ARowAddedWithoutColumnsGetsItsCellsWhenAColumnComes) {
    TwoValueBuffer array;
    // Two rows by zero columns hold no element, yet the row count is remembered, so the first
    // column creates two cells at once.
    array.AddRow();
    array.AddRow();
    EXPECT_EQ(array.CountRows(), 2);
    EXPECT_EQ(array.GetCount(), 0u);
    array.AddColumn();
    EXPECT_EQ(array.GetCount(), 2u);
    EXPECT_EQ(array.Grid(), (Grid{{D}, {D}}));
}

TEST(TableArray, IndexesBelowOneThrowCode7AndPastTheShapeAreRefused) {
    TwoValueBuffer array;
    Shape(array, 2, 2);
    // The lambdas share one array by reference, so the grid check after the loop covers all eight
    // calls. Removing past the end throws, unlike inserting past it, which appends.
    const std::vector<std::pair<std::string, std::function<void()>>> throwing = {
        {"get row 0", [&] { array.GetValue(SetTableCell(0, 1), 1); }},
        {"set column 0", [&] { array.SetValue(SetTableCell(1, 0), 1, 5); }},
        {"get row -1", [&] { array.GetValue(SetTableCell(-1, 2), 1); }},
        {"insert row 0", [&] { array.InsertRow(0); }},
        {"insert column 0", [&] { array.InsertColumn(0); }},
        {"remove row 0", [&] { array.RemoveRow(0); }},
        {"remove row 3 of 2", [&] { array.RemoveRow(3); }},
        {"remove column 3 of 2", [&] { array.RemoveColumn(3); }},
    };
    for (const auto& [name, call] : throwing)
        EXPECT_EQ(ExceptionCodeOf(call), 7) << name;
    EXPECT_EQ(array.Grid(), (Grid{{11, 12}, {21, 22}})) << "nothing changed";

    TwoValues element{{0, 0}};
    // Past the end, reads and writes fail quietly: GetCell and SetCell return false, SetValue does
    // nothing and GetValue gives 0. Only indexes below one throw here.
    EXPECT_FALSE(array.GetCell(SetTableCell(3, 1), &element));
    EXPECT_FALSE(array.SetCell(SetTableCell(1, 3), &element));
    array.SetValue(SetTableCell(3, 1), 1, 99);
    EXPECT_EQ(array.GetValue(SetTableCell(3, 1), 1), 0.0);
    EXPECT_EQ(array.Grid(), (Grid{{11, 12}, {21, 22}}));
}

TEST(TableBuffer, GetValueOutsideTheRowsIsZero) {
    TwoValueBuffer buffer;
    Shape(buffer, 5, 1);
    // The answer for a missing row is 0 and not the default element's -1, so a caller cannot tell
    // it from a stored 0.
    EXPECT_EQ(buffer.GetValue(SetTableCell(7, 1), 1), 0.0);
    EXPECT_EQ(buffer.GetValue(SetTableCell(5, 1), 1), 51.0);
}

TEST(TableBuffer, ValuesPassThroughTheScratchElementOneAtATime) {
    TwoValueBuffer buffer;
    Shape(buffer, 1, 1);
    // An element holds two values, and writing one must not disturb the other: value 1 is still 11
    // afterwards.
    buffer.SetValue(SetTableCell(1, 1), 2, 7.5);
    EXPECT_EQ(buffer.GetValue(SetTableCell(1, 1), 1), 11.0) << "value 1 kept";
    EXPECT_EQ(buffer.GetValue(SetTableCell(1, 1), 2), 7.5);
}

TEST(TableBuffer, SetDimensionsDropsFirstLinesAndAddsLastOnes) {
    struct Case {
        std::int16_t rows, columns;
        Grid expected;
    };
    // A count of zero or less leaves that dimension alone: {0, 4} keeps the three rows and only
    // widens them. A smaller count drops lines from the start, so {1, 1} keeps just 32, while a
    // larger one appends defaults at the end.
    const std::vector<Case> cases = {
        {5, 2, {{11, 12}, {21, 22}, {31, 32}, {D, D}, {D, D}}},
        {2, 2, {{21, 22}, {31, 32}}},
        {1, 1, {{32}}},
        {3, 3, {{11, 12, D}, {21, 22, D}, {31, 32, D}}},
        {0, 4, {{11, 12, D, D}, {21, 22, D, D}, {31, 32, D, D}}},
        {-2, 0, {{11, 12}, {21, 22}, {31, 32}}},
        {2, 3, {{21, 22, D}, {31, 32, D}}},
        {4, 1, {{12}, {22}, {32}, {D}}},
        {4, 4, {{11, 12, D, D}, {21, 22, D, D}, {31, 32, D, D}, {D, D, D, D}}},
    };
    for (const Case& c : cases) {
        TwoValueBuffer buffer;
        Shape(buffer, 3, 2);
        buffer.SetDimensions(c.rows, true, false, c.columns, false, true);
        EXPECT_EQ(buffer.Grid(), c.expected) << c.rows << " x " << c.columns;
        EXPECT_TRUE(buffer.HasRowTotal() && !buffer.HasRowCumul() && !buffer.HasColumnTotal() &&
                    buffer.HasColumnCumul())
            << "the flags are kept whatever the counts";
    }
}

TEST(TableBuffer, RowsShapedWithoutColumnsGetTheirCellsWhenColumnsCome) {
    TwoValueBuffer buffer;
    buffer.SetDimensions(3, false, false, 0, false, false);
    EXPECT_EQ(buffer.CountRows(), 3);
    EXPECT_EQ(buffer.GetCount(), 0u);
    // Zero rows here means "keep the three", so the two new columns produce 3 × 2 cells.
    buffer.SetDimensions(0, false, false, 2, false, false);
    EXPECT_EQ(buffer.Grid(), (Grid{{D, D}, {D, D}, {D, D}}));
    // Down to one row and back: the last row stays, the others come back as defaults.
    buffer.SetValue(SetTableCell(3, 2), 1, 7);
    // Shrinking drops rows 1 and 2, which makes the row holding 7 the first one.
    buffer.SetDimensions(1, false, false, 0, false, false);
    buffer.SetDimensions(3, false, false, 0, false, false);
    EXPECT_EQ(buffer.Grid(), (Grid{{D, 7}, {D, D}, {D, D}}));
}

TEST(TableBuffer, TotalReadersFindTheirLineFromTheFlags) {
    struct Case {
        bool total, cumul;
        double rowTotal, columnTotal, totalColumnValue, lastColumnValue;
    };
    // Five rows and five columns; the row flags and the column flags are the same.
    const std::vector<Case> cases = {
        {true, true, 41, 51, 14, 15},
        {true, false, 51, 51, 15, 15},
        {false, true, 41, 51, 14, 15},
        {false, false, 51, 51, 15, 15},
    };
    for (const Case& c : cases) {
        TwoValueBuffer buffer;
        Shape(buffer, 5, 5);
        // The counts equal those already set, so only the flags change and the values written by
        // Shape remain.
        buffer.SetDimensions(5, c.total, c.cumul, 5, c.total, c.cumul);
        const std::string shape = std::string(c.total ? "Total" : "") + (c.cumul ? " Cumul" : "");
        EXPECT_EQ(buffer.GetRowTotal(1, 1), c.rowTotal) << shape;
        EXPECT_EQ(buffer.GetColumnTotal(1, 1), c.columnTotal) << shape;
        EXPECT_EQ(buffer.GetTotalColumnValue(1, 1), c.totalColumnValue) << shape;
        EXPECT_EQ(buffer.GetLastColumnValue(1, 1), c.lastColumnValue) << shape;
    }
}

TEST(TableBuffer, TotalsOfAnEmptyShapeReadAsZero) {
    TwoValueBuffer buffer;
    // Flags announce total lines that have no cells behind them, so the readers must cope with a
    // shape of zero lines.
    buffer.SetDimensions(0, true, true, 0, true, true);
    EXPECT_EQ(buffer.GetRowTotal(1, 1), 0.0);
    EXPECT_EQ(buffer.GetColumnTotal(1, 1), 0.0);
    EXPECT_EQ(buffer.GetTotalColumnValue(1, 1), 0.0);
    EXPECT_EQ(buffer.GetLastColumnValue(1, 1), 0.0);
}

TEST(TableBuffer, TheFrameworkBufferHoldsNoValue) {
    const double defaults = 0;
    double scratch = 0;
    // The default and scratch elements belong to the caller and are declared first, so they
    // outlive the buffer.
    CPTableBuffer buffer(sizeof(double), &defaults, &scratch);
    buffer.SetDimensions(2, false, false, 2, false, false);
    EXPECT_EQ(buffer.CountValues(), 0);
    // Cell (1, 1) exists, but with no values in the element the write of 5 is dropped and the read
    // gives 0.
    buffer.SetValue(SetTableCell(1, 1), 1, 5.0);
    EXPECT_EQ(buffer.GetValue(SetTableCell(1, 1), 1), 0.0);
}

}  // namespace
