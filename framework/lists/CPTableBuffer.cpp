#include "framework/lists/CPTableBuffer.h"

#include "framework/foundation/core/CPException.h"

#include <cstdint>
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
    return static_cast<std::uint32_t>((row - 1) * columnCount + column);
}

}  // namespace

CPTableArray::CPTableArray(std::uint32_t elementSize, const void* defaultElement)
    : CPArray(elementSize, kGrowBy), mDefaultElement(defaultElement) {}

std::uint32_t CPTableArray::CellIndex(CPTableCellRef cell) const {
    const std::int16_t row = GetTableCellRow(cell);
    const std::int16_t column = GetTableCellColumn(cell);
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
    InsertRow(static_cast<std::int16_t>(mRowCount + 1));
    return mRowCount;
}

void CPTableArray::InsertRow(std::int16_t row) {
    if (row < 1)
        ThrowBadIndex();
    CheckRoomForOneMore(mRowCount);
    // Past the end would put the elements in the middle of nothing: the row goes last.
    const std::int32_t at = row > mRowCount ? mRowCount + 1 : row;
    for (std::int32_t column = 1; column <= mColumnCount; ++column)
        InsertItemAt(Position(at, column, mColumnCount), mDefaultElement);
    ++mRowCount;
}

void CPTableArray::RemoveRow(std::int16_t row) {
    if (row < 1 || row > mRowCount)
        ThrowBadIndex();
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
    ++mColumnCount;
}

void CPTableArray::RemoveColumn(std::int16_t column) {
    if (column < 1 || column > mColumnCount)
        ThrowBadIndex();
    // Each earlier row has already lost its element.
    for (std::int32_t row = 1; row <= mRowCount; ++row)
        RemoveItemAt(Position(row, column, mColumnCount - 1));
    --mColumnCount;
}

std::int16_t CPTableArray::CountColumns() const {
    return mColumnCount;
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
    return ReadTotalColumn(row, CountColumns() - mColumnCumul, valueIndex);
}

double CPTableBuffer::GetLastColumnValue(std::int16_t row, std::int16_t valueIndex) {
    return ReadTotalColumn(row, CountColumns(), valueIndex);
}

double CPTableBuffer::GetRowTotal(std::int16_t column, std::int16_t valueIndex) {
    return ReadTotalRow(CountRows() - mRowCumul, column, valueIndex);
}

double CPTableBuffer::GetColumnTotal(std::int16_t column, std::int16_t valueIndex) {
    return ReadTotalRow(CountRows(), column, valueIndex);
}

void CPTableBuffer::SetDimensions(std::int16_t rows, bool rowTotal, bool rowCumul, std::int16_t columns,
                                  bool columnTotal, bool columnCumul) {
    mRowTotal = rowTotal ? 1 : 0;
    mRowCumul = rowCumul ? 1 : 0;
    mColumnTotal = columnTotal ? 1 : 0;
    mColumnCumul = columnCumul ? 1 : 0;
    // The counts are asked anew at each pass: a derived array may answer its own.
    if (rows >= 1) {
        while (CountRows() > rows)
            RemoveRow(1);
        while (CountRows() < rows)
            AddRow();
    }
    if (columns >= 1) {
        while (CountColumns() > columns)
            RemoveColumn(1);
        while (CountColumns() < columns)
            AddColumn();
    }
}
