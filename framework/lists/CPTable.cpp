/*
 * Serves the values of a two-way table, either computed when asked for or read from an optional
 * buffer filled beforehand. Readers bracket their requests with the Begin and End calls, which
 * prepare the computing or, with a buffer, first fill one that is out of date. Derived tables
 * override the Compute, Prepare and Finish hooks; the defaults here yield zeros. A fill takes its
 * shape from the two headers, computes the data cells, then derives the Total and Cumul lines from
 * the stored values. The change methods refresh or invalidate the buffer before they broadcast, so
 * listeners that read through the Begin calls get current values.
 */
#include "framework/lists/CPTable.h"

#include "framework/foundation/text/NumberText.h"
#include "framework/lists/CPTableHeader.h"

#include <algorithm>
#include <vector>

CPTable::CPTable(CPTableBuffer* buffer) : mBuffer(buffer) {}

// Stores the pointer and nothing more: the buffer is not refilled and listeners hear nothing.
// HeaderChanged does both.
void CPTable::SetRowHeader(CPTableHeader* header) {
    mRowHeader = header;
}

CPTableHeader* CPTable::GetRowHeader() {
    return mRowHeader;
}

void CPTable::SetColumnHeader(CPTableHeader* header) {
    mColumnHeader = header;
}

CPTableHeader* CPTable::GetColumnHeader() {
    return mColumnHeader;
}

// Null is accepted: the fill then gives up at once, and values are computed on demand from there
// on.
void CPTable::SetBuffer(CPTableBuffer* buffer) {
    mBuffer = buffer;
    // Until it is filled, the new buffer holds nothing worth reading.
    mBufferValid = false;
    FillBuffer();
}

// On false the caller's pointer is left untouched.
bool CPTable::GetBuffer(CPTableBuffer*& buffer) {
    if (mBuffer == nullptr)
        return false;
    buffer = mBuffer;
    return true;
}

void CPTable::Reserved1() {}

bool CPTable::Reserved2() {
    return true;
}

bool CPTable::Reserved3() {
    return false;
}

// Counts the Total and Cumul entries too, since GetDimensions subtracts them to get the data rows.
// Without a header there are 0 rows.
std::int16_t CPTable::CountRows() {
    return mRowHeader != nullptr ? mRowHeader->CountEntries() : 0;
}

void CPTable::Reserved4() {}

std::int16_t CPTable::CountColumns() {
    return mColumnHeader != nullptr ? mColumnHeader->CountEntries() : 0;
}

void CPTable::Reserved5() {}

void CPTable::GetDefaultFormat(std::int16_t& decimals, bool& grouping) {
    decimals = 2;
    grouping = false;
}

void CPTable::GetCellFormat(std::int16_t, std::int16_t, std::int16_t& decimals, bool& grouping) {
    GetDefaultFormat(decimals, grouping);
}

// Reading values.

bool CPTable::ComputesOnDemand() {
    // With no buffer the caller has to run the Prepare hook itself.
    if (mBuffer == nullptr)
        return true;
    // This is where a postponed fill happens, so merely asking can recompute the whole table.
    // Computing code must not come back here during a first fill: the buffer still counts as
    // invalid then, and the fill would start again without end.
    if (!mBufferValid)
        FillBuffer();
    // Also the answer when the fill could not run, for instance with a header missing; the getters
    // then return 0.0.
    return false;
}

// Call before reading the row's cells. After an invalidation this brings the buffer up to date;
// GetCellValue does not fill it and would return 0.0.
void CPTable::BeginRow(std::int16_t row) {
    if (ComputesOnDemand())
        PrepareRow(row);
}

// Tests the buffer directly instead of asking ComputesOnDemand, so that ending a row never sets
// off a fill.
void CPTable::EndRow(std::int16_t row) {
    if (mBuffer == nullptr)
        FinishRow(row);
}

void CPTable::WriteValue(std::int16_t row, std::int16_t column, double value, StringPtr text) {
    // A format that an override leaves alone stays the default.
    std::int16_t decimals = 2;
    // Both locals start at the values of GetDefaultFormat, because an override of GetCellFormat
    // may set just one of them.
    bool grouping = false;
    GetCellFormat(row, column, decimals, grouping);
    DoubleToPString(text, decimals, grouping, value);
}

void CPTable::ShowValue(std::int16_t row, std::int16_t column, double value, StringPtr text,
                        std::uint8_t& justification) {
    // A zero shows as an empty string and leaves the justification as it came in. Any other value
    // ends up right-justified, even if the computing chose something else.
    if (value == 0.0) {
        text[0] = 0;
        return;
    }
    WriteValue(row, column, value, text);
    justification = cp_table_justification::kRight;
}

// The value is fetched before ShowValue runs, so colour and style set by ComputeCell reach the
// caller. When a buffer is in use the two stay as passed in, since it supplies numbers alone.
void CPTable::GetCellText(std::int16_t row, std::int16_t column, std::int16_t valueIndex, StringPtr text,
                          RGBColor& color, std::uint8_t& style, std::uint8_t& justification) {
    ShowValue(row, column, GetCellValue(row, column, valueIndex, color, style, justification), text, justification);
}

double CPTable::GetCellValue(std::int16_t row, std::int16_t column, std::int16_t valueIndex, RGBColor& color,
                             std::uint8_t& style, std::uint8_t& justification) {
    if (mBuffer == nullptr)
        return ComputeCell(row, column, valueIndex, color, style, justification);
    // Reading does not repair an invalid buffer; BeginRow does.
    if (!mBufferValid)
        return 0.0;
    return mBuffer->GetValue(SetTableCell(row, column), valueIndex);
}

void CPTable::BeginRowTotal() {
    if (ComputesOnDemand())
        PrepareRowTotal();
}

void CPTable::EndRowTotal() {
    if (mBuffer == nullptr)
        FinishRowTotal();
}

// Row 0 goes to GetCellFormat with the total's index in the column's place. Data rows count from
// 1, so an override can tell a total from a cell, but not a row total from a column total, which
// uses the same pair.
void CPTable::GetRowTotalText(std::int16_t index, std::int16_t valueIndex, StringPtr text, RGBColor& color,
                              std::uint8_t& style, std::uint8_t& justification) {
    ShowValue(0, index, GetRowTotal(index, valueIndex, color, style, justification), text, justification);
}

double CPTable::GetRowTotal(std::int16_t index, std::int16_t valueIndex, RGBColor& color, std::uint8_t& style,
                            std::uint8_t& justification) {
    if (mBuffer == nullptr)
        return ComputeRowTotal(index, valueIndex, color, style, justification);
    if (!mBufferValid)
        return 0.0;
    return mBuffer->GetRowTotal(index, valueIndex);
}

void CPTable::BeginColumnTotal() {
    if (ComputesOnDemand())
        PrepareColumnTotal();
}

void CPTable::EndColumnTotal() {
    if (mBuffer == nullptr)
        FinishColumnTotal();
}

void CPTable::GetColumnTotalText(std::int16_t index, std::int16_t valueIndex, StringPtr text, RGBColor& color,
                                 std::uint8_t& style, std::uint8_t& justification) {
    ShowValue(0, index, GetColumnTotal(index, valueIndex, color, style, justification), text, justification);
}

double CPTable::GetColumnTotal(std::int16_t index, std::int16_t valueIndex, RGBColor& color, std::uint8_t& style,
                               std::uint8_t& justification) {
    if (mBuffer == nullptr)
        return ComputeColumnTotal(index, valueIndex, color, style, justification);
    if (!mBufferValid)
        return 0.0;
    return mBuffer->GetColumnTotal(index, valueIndex);
}

void CPTable::GetValueTitle(std::int16_t, StringPtr text, RGBColor&) {
    text[0] = 0;
}

// Answers the first character of the value's title, or 0 when the title is empty. The title is a
// Pascal string, length first: for "AB", title[0] is 2 and title[1] is 'A'. An override of
// GetValueTitle may also set the colour.
unsigned char CPTable::GetCellFlag(std::int16_t valueIndex, RGBColor& color) {
    Str255 title;
    GetValueTitle(valueIndex, title, color);
    return title[0] == 0 ? 0 : title[1];
}

bool CPTable::TestCell(std::int16_t, std::int16_t) {
    return false;
}

// Computing, for the derived analyses.

void CPTable::BeginCompute() {}

void CPTable::EndCompute() {}

void CPTable::PrepareRow(std::int16_t) {}

void CPTable::FinishRow(std::int16_t) {}

double CPTable::ComputeCell(std::int16_t, std::int16_t, std::int16_t, RGBColor&, std::uint8_t&, std::uint8_t&) {
    return 0.0;
}

void CPTable::PrepareRowTotal() {}

void CPTable::FinishRowTotal() {}

// For a zero total the text is not touched, unlike ShowValue, which empties it. The caller must
// have put something valid there beforehand.
void CPTable::FormatComputedRowTotal(std::int16_t index, std::int16_t valueIndex, StringPtr text, RGBColor& color,
                                     std::uint8_t& style, std::uint8_t& justification) {
    const double value = ComputeRowTotal(index, valueIndex, color, style, justification);
    if (value != 0.0)
        WriteValue(0, index, value, text);
}

double CPTable::ComputeRowTotal(std::int16_t, std::int16_t, RGBColor&, std::uint8_t&, std::uint8_t&) {
    return 0.0;
}

void CPTable::PrepareColumnTotal() {}

void CPTable::FinishColumnTotal() {}

void CPTable::FormatComputedColumnTotal(std::int16_t index, std::int16_t valueIndex, StringPtr text,
                                        RGBColor& color, std::uint8_t& style, std::uint8_t& justification) {
    const double value = ComputeColumnTotal(index, valueIndex, color, style, justification);
    if (value != 0.0)
        WriteValue(0, index, value, text);
}

double CPTable::ComputeColumnTotal(std::int16_t, std::int16_t, RGBColor&, std::uint8_t&, std::uint8_t&) {
    return 0.0;
}

std::int16_t CPTable::OpenRow(std::int16_t entry) {
    return entry;
}

std::int16_t CPTable::OpenColumn(std::int16_t entry) {
    return entry;
}

void* CPTable::GetCellObject(std::int16_t, std::int16_t, std::int16_t, bool) {
    return nullptr;
}

// Changes.

void CPTable::BroadcastForHeader(CPTableHeader* header, std::int32_t rowNumber, std::int32_t columnNumber) {
    // The row header is compared first, so a header serving both directions is announced with the
    // row number alone. A header belonging to neither sends nothing.
    if (header == nullptr)
        return;
    if (header == mRowHeader)
        BroadcastMessage(cp_table_message::kKind, rowNumber, header);
    else if (header == mColumnHeader)
        BroadcastMessage(cp_table_message::kKind, columnNumber, header);
}

// The refill comes before the message, so that listeners redrawing in response read the new
// values. It happens whichever header is passed.
void CPTable::HeaderChanged(CPTableHeader* header) {
    if (mBuffer != nullptr)
        FillBuffer();
    BroadcastForHeader(header, cp_table_message::kRowHeaderChanged, cp_table_message::kColumnHeaderChanged);
}

void CPTable::HeaderEntriesChanged(CPTableHeader* header) {
    if (mBuffer != nullptr)
        FillBuffer();
    BroadcastForHeader(header, cp_table_message::kRowHeaderEntriesChanged,
                       cp_table_message::kColumnHeaderEntriesChanged);
}

// Refreshes the one cell and the totals, but does not mark the buffer valid: an invalidated buffer
// still gets its full fill at the next Begin call. The message carries the address of a local
// copy, which listeners must not keep.
void CPTable::CellChanged(CPTableCellRef cell) {
    if (mBuffer != nullptr)
        FillCell(cell);
    BroadcastMessage(cp_table_message::kKind, cp_table_message::kCellChanged, &cell);
}

void CPTable::RecomputeAndBroadcast() {
    if (mBuffer != nullptr)
        FillBuffer();
    BroadcastMessage(cp_table_message::kKind, cp_table_message::kAllChanged, nullptr);
}

// The cheap counterpart of RecomputeAndBroadcast: the work waits until a Begin call needs the
// values, so several changes in a row cost one fill.
void CPTable::InvalidateAndBroadcast() {
    if (mBuffer != nullptr)
        mBufferValid = false;
    BroadcastMessage(cp_table_message::kKind, cp_table_message::kAllChanged, nullptr);
}

// Filling the buffer.

bool CPTable::GetDimensions(std::int16_t& rowCount, bool& rowTotal, bool& rowCumul, std::int16_t& rowDataCount,
                            std::int16_t& columnCount, bool& columnTotal, bool& columnCumul,
                            std::int16_t& columnDataCount) {
    // On false none of the outputs has been set.
    if (mBuffer == nullptr || mRowHeader == nullptr || mColumnHeader == nullptr)
        return false;
    rowCount = mRowHeader->CountEntries();
    rowTotal = mRowHeader->HasTotal();
    rowCumul = mRowHeader->HasCumul();
    // The flags count as 0 or 1: 14 entries with both a Total and a Cumul leave 12 data rows.
    rowDataCount = static_cast<std::int16_t>(rowCount - rowTotal - rowCumul);
    columnCount = mColumnHeader->CountEntries();
    columnTotal = mColumnHeader->HasTotal();
    columnCumul = mColumnHeader->HasCumul();
    columnDataCount = static_cast<std::int16_t>(columnCount - columnTotal - columnCumul);
    // The buffer must take the new shape before cells are written into it.
    mBuffer->SetDimensions(rowCount, rowTotal, rowCumul, columnCount, columnTotal, columnCumul);
    return true;
}

void CPTable::ComputeTotals(std::int16_t rowDataCount, bool rowTotal, bool rowCumul, std::int16_t columnDataCount,
                            bool columnTotal, bool columnCumul) {
    if (mBuffer == nullptr)
        return;
    const std::int16_t valueCount = mBuffer->CountValues();
    if (valueCount < 1)
        return;
    const std::int16_t rows = rowDataCount;
    const std::int16_t columns = columnDataCount;
    // A Total or Cumul row holds sums down the columns, and a Total or Cumul column holds sums
    // across the rows. For cells 1, 2 over 3, 4 with all four present, the Total column gets 3 and
    // 7, the Cumul column 3 and 10, the Total row 4 and 6, the Cumul row 4 and 10, and the grand
    // total is 10.
    const bool sumsRows = rowTotal || rowCumul;
    const bool sumsColumns = columnTotal || columnCumul;
    if (!sumsRows && !sumsColumns)
        return;
    // One pass over the data cells, row by row, read in place: each row's sums as it ends, and the
    // sums down each column kept aside. Every sum adds its cells in the same order as reading
    // down or across would.
    const std::size_t width = columns > 0 ? static_cast<std::size_t>(columns) : 0;
    // Guards the conversion to an unsigned type: a negative column count would otherwise become a
    // huge width.
    const std::size_t values = static_cast<std::size_t>(valueCount);
    const std::size_t elementSize = mBuffer->GetElementSize();
    // Laid out value by value, one slot per column. With 3 columns, value 2 of column 3 is at 1 *
    // 3 + 2 = 5.
    std::vector<double> down(sumsRows ? width * values : 0, 0.0);
    const std::int16_t totalColumn = static_cast<std::int16_t>(columns + 1);
    // The Cumul column follows the Total if there is one: after 3 data columns it is column 5 with
    // a Total and column 4 without.
    const std::int16_t cumulColumn = static_cast<std::int16_t>(columns + 1 + (columnTotal ? 1 : 0));
    std::vector<double> across(values);
    std::vector<double> runningDown(values, 0.0);
    std::vector<double> grand(values, 0.0);
    for (std::int16_t r = 1; r <= rows; ++r) {
        std::fill(across.begin(), across.end(), 0.0);
        // The row's elements lie side by side; writing the totals below moves nothing.
        const auto* element = static_cast<const std::uint8_t*>(mBuffer->CellElement(r, 1));
        for (std::size_t c = 0; element != nullptr && c < width; ++c, element += elementSize) {
            for (std::size_t vi = 0; vi < values; ++vi) {
                const double value = mBuffer->GetElementValue(element, static_cast<std::int16_t>(vi + 1));
                across[vi] += value;
                if (sumsRows)
                    down[vi * width + c] += value;
            }
        }
        for (std::int16_t v = 1; v <= valueCount; ++v) {
            const std::size_t vi = static_cast<std::size_t>(v - 1);
            if (columnTotal)
                mBuffer->WriteValue(r, totalColumn, v, across[vi]);
            if (columnCumul) {
                // Runs on from row to row, so it is not reset like the sums across.
                runningDown[vi] += across[vi];
                mBuffer->WriteValue(r, cumulColumn, v, runningDown[vi]);
            }
            // The grand total adds the Total column as stored.
            if (rowTotal && columnTotal)
                grand[vi] += mBuffer->ReadValue(r, totalColumn, v);
        }
    }
    if (sumsRows) {
        const std::int16_t totalRow = static_cast<std::int16_t>(rows + 1);
        const std::int16_t cumulRow = static_cast<std::int16_t>(rows + 1 + (rowTotal ? 1 : 0));
        for (std::int16_t v = 1; v <= valueCount; ++v) {
            const std::size_t vi = static_cast<std::size_t>(v - 1);
            // Starts afresh for each value, as the Cumul row accumulates from left to right within
            // one value.
            double running = 0.0;
            for (std::int16_t c = 1; c <= columns; ++c) {
                const double total = down[vi * width + static_cast<std::size_t>(c - 1)];
                if (rowTotal)
                    mBuffer->WriteValue(totalRow, c, v, total);
                if (rowCumul) {
                    running += total;
                    mBuffer->WriteValue(cumulRow, c, v, running);
                }
            }
            // Of the corner cells where total lines cross, this is the one written here.
            if (rowTotal && columnTotal)
                mBuffer->WriteValue(totalRow, totalColumn, v, grand[vi]);
        }
    }
}

// On true, the caller must finish with EndFill, which closes the computing opened here.
bool CPTable::BeginFill(Shape& shape) {
    if (!GetDimensions(shape.rowCount, shape.rowTotal, shape.rowCumul, shape.rowDataCount, shape.columnCount,
                       shape.columnTotal, shape.columnCumul, shape.columnDataCount))
        return false;
    BeginCompute();
    return true;
}

void CPTable::FillValues(std::int16_t row, std::int16_t column) {
    // The attributes computed for the buffer are not kept.
    RGBColor color;
    std::uint8_t style = 0;
    std::uint8_t justification = 0;
    const std::int16_t valueCount = mBuffer->CountValues();
    // Written in place, each value as soon as computed: the next one's computing may read it.
    for (std::int16_t v = 1; v <= valueCount; ++v) {
        const double value = ComputeCell(row, column, v, color, style, justification);
        mBuffer->WriteValue(row, column, v, value);
    }
}

void CPTable::EndFill(const Shape& shape) {
    // The totals come from the stored data cells and not from ComputeRowTotal or
    // ComputeColumnTotal, so the computing can be closed first.
    EndCompute();
    ComputeTotals(shape.rowDataCount, shape.rowTotal, shape.rowCumul, shape.columnDataCount, shape.columnTotal,
                  shape.columnCumul);
}

void CPTable::FillRowValues(std::int16_t row, std::int16_t columnCount) {
    RGBColor color;
    std::uint8_t style = 0;
    std::uint8_t justification = 0;
    const std::int16_t valueCount = mBuffer->CountValues();
    // The row's elements lie side by side, and no computing reshapes the buffer while it is being
    // filled: each value goes in place as soon as computed, the next one's computing may read it.
    auto* element = static_cast<std::uint8_t*>(mBuffer->CellElement(row, 1));
    if (element == nullptr)
        return;
    const std::size_t elementSize = mBuffer->GetElementSize();
    // The element pointer moves on by one element per column, in step with c, and stays put while
    // the values of that cell are written.
    for (std::int16_t c = 1; c <= columnCount; ++c, element += elementSize)
        for (std::int16_t v = 1; v <= valueCount; ++v)
            mBuffer->SetElementValue(element, v, ComputeCell(row, c, v, color, style, justification));
}

void CPTable::FillBuffer() {
    Shape shape;
    if (!BeginFill(shape))
        return;
    for (std::int16_t r = 1; r <= shape.rowDataCount; ++r) {
        PrepareRow(r);
        FillRowValues(r, shape.columnDataCount);
        FinishRow(r);
    }
    EndFill(shape);
    // Set last, and by this method alone: the partial fills below cannot vouch for the cells they
    // skip.
    mBufferValid = true;
}

// Computes one row, then the totals over the entire table. The other rows must therefore already
// hold their values.
void CPTable::FillRow(std::int16_t row) {
    Shape shape;
    if (!BeginFill(shape))
        return;
    PrepareRow(row);
    FillRowValues(row, shape.columnDataCount);
    FinishRow(row);
    EndFill(shape);
}

void CPTable::FillColumn(std::int16_t column) {
    Shape shape;
    if (!BeginFill(shape))
        return;
    // Each data row needs its own PrepareRow and FinishRow, even though just one of its cells is
    // computed.
    for (std::int16_t r = 1; r <= shape.rowDataCount; ++r) {
        PrepareRow(r);
        FillValues(r, column);
        FinishRow(r);
    }
    EndFill(shape);
}

void CPTable::FillCell(CPTableCellRef cell) {
    Shape shape;
    if (!BeginFill(shape))
        return;
    // The reference packs row and column together, as SetTableCell builds it in GetCellValue. It
    // should name a data cell: the totals are rewritten afterwards in any case.
    const std::int16_t row = GetTableCellRow(cell);
    PrepareRow(row);
    FillValues(row, GetTableCellColumn(cell));
    FinishRow(row);
    EndFill(shape);
}
