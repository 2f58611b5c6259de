/*
 * Stores a grid as one flat, row-major CPArray of fixed-size elements, with rows, columns and
 * items all counted from 1. Inserting, removing and reshaping keep the item count equal to rows
 * times columns, because each cell's position is computed from the current column count. The
 * buffer layer adds numbered values inside an element, reaching them through virtual accessors and
 * one shared scratch element. Total and Cumul lines are ordinary cells at the end of each axis.
 * They are found by counting back from the last line with the flags from SetDimensions, so those
 * flags and the shape must agree.
 */
#include "framework/lists/CPTableBuffer.h"

#include "framework/foundation/core/CPException.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

constexpr std::uint32_t kGrowBy = 5;

[[noreturn]] void ThrowBadIndex() {
    throw CPException::FromCode(cp_error::kBadIndex);
}

// Counts stay within 16 bits, as the headers' entry counts do.
void CheckRoomForOneMore(std::int16_t count) {
    if (count == std::numeric_limits<std::int16_t>::max())
        ThrowBadIndex();
}

std::uint32_t Position(std::int32_t row, std::int32_t column, std::int32_t columnCount) {
    // With 3 columns, row 2 column 1 is item 4. The smallest result for a real cell is 1, which
    // leaves 0 free to mean "no such cell" in CellIndex. Even 32767 by 32767 fits the signed
    // 32-bit product.
    return static_cast<std::uint32_t>((row - 1) * columnCount + column);
}

}  // namespace

// Only the pointer is kept and it is read again at every insert and fill, so changing the default
// element affects cells created later, not those already stored.
CPTableArray::CPTableArray(std::uint32_t elementSize, const void* defaultElement)
    : CPArray(elementSize, kGrowBy), mDefaultElement(defaultElement) {}

std::uint32_t CPTableArray::CellIndex(CPTableCellRef cell) const {
    const std::int16_t row = GetTableCellRow(cell);
    const std::int16_t column = GetTableCellColumn(cell);
    // A reference to a whole row or whole column has a 0 half, so it throws here instead of
    // answering 0.
    if (row < 1 || column < 1)
        ThrowBadIndex();
    if (row > mRowCount || column > mColumnCount)
        return 0;
    return Position(row, column, mColumnCount);
}

bool CPTableArray::SetCell(CPTableCellRef cell, const void* element) {
    const std::uint32_t index = CellIndex(cell);
    if (index == 0)
        return false;
    SetItem(index, element);
    return true;
}

bool CPTableArray::GetCell(CPTableCellRef cell, void* element) const {
    const std::uint32_t index = CellIndex(cell);
    if (index == 0)
        return false;
    GetItem(index, element);
    return true;
}

std::int16_t CPTableArray::AddRow() {
    // At 32767 rows the cast wraps to a negative row, which InsertRow rejects with the same
    // kBadIndex as its own limit check.
    InsertRow(static_cast<std::int16_t>(mRowCount + 1));
    return mRowCount;
}

void CPTableArray::InsertRow(std::int16_t row) {
    if (row < 1)
        ThrowBadIndex();
    CheckRoomForOneMore(mRowCount);
    // Past the end would put the elements in the middle of nothing: the row goes last.
    const std::int32_t at = row > mRowCount ? mRowCount + 1 : row;
    // In a grid of 3 columns, a new row 2 takes items 4, 5 and 6 in turn, pushing the old row 2
    // behind them. Without columns nothing is inserted and only the count rises.
    for (std::int32_t column = 1; column <= mColumnCount; ++column)
        InsertItemAt(Position(at, column, mColumnCount), mDefaultElement);
    ++mRowCount;
}

void CPTableArray::RemoveRow(std::int16_t row) {
    if (row < 1 || row > mRowCount)
        ThrowBadIndex();
    // The same position is removed once per column, since each removal moves the row's next
    // element into it.
    const std::uint32_t first = Position(row, 1, mColumnCount);
    for (std::int32_t column = 1; column <= mColumnCount; ++column)
        RemoveItemAt(first);
    --mRowCount;
}

std::int16_t CPTableArray::CountRows() const {
    return mRowCount;
}

std::int16_t CPTableArray::AddColumn() {
    InsertColumn(static_cast<std::int16_t>(mColumnCount + 1));
    return mColumnCount;
}

void CPTableArray::InsertColumn(std::int16_t column) {
    if (column < 1)
        ThrowBadIndex();
    CheckRoomForOneMore(mColumnCount);
    // Past the end, the positions below would fall inside the next rows.
    const std::int32_t at = column > mColumnCount ? mColumnCount + 1 : column;
    // Each earlier row already holds its new element.
    for (std::int32_t row = 1; row <= mRowCount; ++row)
        InsertItemAt(Position(row, at, mColumnCount + 1), mDefaultElement);
    // The count changes only after the loop, which adds 1 to it for the widened rows. In a 2 by 2
    // grid, a new column 2 goes in at item 2, then at item 5.
    ++mColumnCount;
}

void CPTableArray::RemoveColumn(std::int16_t column) {
    if (column < 1 || column > mColumnCount)
        ThrowBadIndex();
    // Each earlier row has already lost its element.
    for (std::int32_t row = 1; row <= mRowCount; ++row)
        RemoveItemAt(Position(row, column, mColumnCount - 1));
    // As with insertion, the loop needs the old count. Removing column 2 from a 2 by 3 grid takes
    // out item 2, then item 4, which was item 5 before the first removal.
    --mColumnCount;
}

std::int16_t CPTableArray::CountColumns() const {
    return mColumnCount;
}

void CPTableArray::FillWithDefault(std::uint32_t first, std::uint32_t count) {
    // Without this return the first copy below would write one element even for an empty range.
    if (count == 0)
        return;
    const std::size_t size = GetElementSize();
    std::uint8_t* start = ItemPtr(first);
    std::memcpy(start, mDefaultElement, size);
    // Each copy doubles the elements already in place.
    for (std::size_t done = 1; done < count;) {
        // For 5 elements the filled part grows 1, 2, 4, 5. A copy is never longer than what is
        // already filled, so source and destination don't overlap and memcpy is allowed.
        const std::size_t more = std::min<std::size_t>(done, count - done);
        std::memcpy(start + done * size, start, more * size);
        done += more;
    }
}

void CPTableArray::Reshape(std::int16_t rows, std::int16_t columns) {
    const std::int32_t newRows = rows >= 1 ? rows : mRowCount;
    const std::int32_t newColumns = columns >= 1 ? columns : mColumnCount;
    if (newRows == mRowCount && newColumns == mColumnCount)
        return;
    const std::size_t size = GetElementSize();
    // The cells that stay are the last rows and the last columns: packed to the front first.
    const std::int32_t dropRows = std::max(0, mRowCount - newRows);
    const std::int32_t dropColumns = std::max(0, mColumnCount - newColumns);
    const std::int32_t keptRows = mRowCount - dropRows;
    const std::int32_t keptColumns = mColumnCount - dropColumns;
    // Packing has to come before SetCount: the cells that stay lie at the end of the old storage,
    // which a smaller count would cut off.
    if (keptRows > 0 && keptColumns > 0 && (dropRows > 0 || dropColumns > 0)) {
        if (dropColumns == 0) {
            std::memmove(ItemPtr(1), ItemPtr(Position(dropRows + 1, 1, mColumnCount)),
                         std::size_t{static_cast<std::uint32_t>(keptRows * keptColumns)} * size);
        } else {
            // Going from 2 by 3 to 2 by 2, items 2 and 3 move to 1 and 2, then items 5 and 6 to 3
            // and 4. Rows run from first to last because each target lies at or before its source,
            // so no row is overwritten before it has moved. The ranges can overlap, hence memmove.
            for (std::int32_t row = 1; row <= keptRows; ++row)
                std::memmove(ItemPtr(Position(row, 1, keptColumns)),
                             ItemPtr(Position(row + dropRows, dropColumns + 1, mColumnCount)),
                             std::size_t{static_cast<std::uint32_t>(keptColumns)} * size);
        }
    }
    // Then spread to the new width from the last row back, and the new rows at the end.
    SetCount(static_cast<std::uint32_t>(newRows * newColumns));
    const std::int32_t rowsToSpread = std::min(keptRows, newRows);
    if (newColumns > keptColumns && keptColumns > 0) {
        // Widening 2 by 2 to 2 by 3 moves items 3 and 4 to 4 and 5 and fills item 6, then fills
        // item 3. Starting with row 1 would put a default over item 3 while it still held row 2's
        // first cell.
        for (std::int32_t row = rowsToSpread; row >= 1; --row) {
            std::memmove(ItemPtr(Position(row, 1, newColumns)), ItemPtr(Position(row, 1, keptColumns)),
                         std::size_t{static_cast<std::uint32_t>(keptColumns)} * size);
            FillWithDefault(Position(row, keptColumns + 1, newColumns),
                            static_cast<std::uint32_t>(newColumns - keptColumns));
        }
    } else if (newColumns > keptColumns) {
        // The kept rows had no columns, so they hold no elements to move and are filled whole.
        FillWithDefault(1, static_cast<std::uint32_t>(rowsToSpread * newColumns));
    }
    if (newRows > rowsToSpread && newColumns > 0)
        FillWithDefault(Position(rowsToSpread + 1, 1, newColumns),
                        static_cast<std::uint32_t>((newRows - rowsToSpread) * newColumns));
    mRowCount = static_cast<std::int16_t>(newRows);
    mColumnCount = static_cast<std::int16_t>(newColumns);
}

CPTableBuffer::CPTableBuffer(std::uint32_t elementSize, const void* defaultElement, void* scratchElement)
    : CPTableArray(elementSize, defaultElement), mScratchElement(scratchElement) {}

std::int16_t CPTableBuffer::CountValues() {
    return 0;
}

double CPTableBuffer::GetElementValue(const void*, std::int16_t) {
    return 0.0;
}

void CPTableBuffer::SetElementValue(void*, std::int16_t, double) {}

void CPTableBuffer::SetValue(CPTableCellRef cell, std::int16_t valueIndex, double value) {
    // The whole element is read first so that its other values survive when it is written back.
    // The scratch element is overwritten by each GetValue and SetValue that finds its cell, so
    // nothing may rely on its contents between calls.
    if (!GetCell(cell, mScratchElement))
        return;
    SetElementValue(mScratchElement, valueIndex, value);
    SetCell(cell, mScratchElement);
}

double CPTableBuffer::GetValue(CPTableCellRef cell, std::int16_t valueIndex) {
    if (!GetCell(cell, mScratchElement))
        return 0.0;
    return GetElementValue(mScratchElement, valueIndex);
}

double CPTableBuffer::ReadTotalColumn(std::int16_t row, std::int32_t column, std::int16_t valueIndex) {
    // A column below 1 would make CellIndex throw, so an empty shape is answered here. The column
    // arrives as 32 bits because the caller's subtraction can give 0 or -1. The row isn't checked:
    // one below 1 still throws.
    if (column < 1)
        return 0.0;
    return GetValue(SetTableCell(row, static_cast<std::int16_t>(column)), valueIndex);
}

double CPTableBuffer::ReadTotalRow(std::int32_t row, std::int16_t column, std::int16_t valueIndex) {
    if (row < 1)
        return 0.0;
    return GetValue(SetTableCell(static_cast<std::int16_t>(row), column), valueIndex);
}

double CPTableBuffer::GetTotalColumnValue(std::int16_t row, std::int16_t valueIndex) {
    // With 5 columns including Total and Cumul, this reads column 4; with Total but no Cumul,
    // column 5. The Total flag isn't consulted, so without a Total column the answer comes from
    // the last data column, and callers need HasColumnTotal to tell.
    return ReadTotalColumn(row, CountColumns() - mColumnCumul, valueIndex);
}

double CPTableBuffer::GetLastColumnValue(std::int16_t row, std::int16_t valueIndex) {
    return ReadTotalColumn(row, CountColumns(), valueIndex);
}

double CPTableBuffer::GetRowTotal(std::int16_t column, std::int16_t valueIndex) {
    // Same count back along the rows: the last row, or the one before it when there is a Cumul
    // row.
    return ReadTotalRow(CountRows() - mRowCumul, column, valueIndex);
}

double CPTableBuffer::GetColumnTotal(std::int16_t column, std::int16_t valueIndex) {
    return ReadTotalRow(CountRows(), column, valueIndex);
}

void CPTableBuffer::SetDimensions(std::int16_t rows, bool rowTotal, bool rowCumul, std::int16_t columns,
                                  bool columnTotal, bool columnCumul) {
    // Stored as 0 or 1 so that the Cumul flags can be subtracted directly from a line count.
    mRowTotal = rowTotal ? 1 : 0;
    mRowCumul = rowCumul ? 1 : 0;
    mColumnTotal = columnTotal ? 1 : 0;
    mColumnCumul = columnCumul ? 1 : 0;
    // Both counts must already include the Total and Cumul lines. A count below 1 keeps the old
    // size of that axis although its flags have changed. Cells that stay still hold their earlier
    // values until they are filled again.
    Reshape(rows, columns);
}
