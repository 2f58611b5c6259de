#pragma once
// The grid behind a table: fixed-size elements stored row after row and addressed by a packed cell
// reference, and the buffer a table fills with its computed cells and their Total and Cumul lines.

#include "framework/foundation/core/CPArray.h"
#include "framework/foundation/core/CPBroadcaster.h"

#include <cstdint>

// A cell: the row in the low 16 bits, the column in the high 16 bits, both signed and from 1; 0 in
// one half stands for a whole column (row 0) or a whole row (column 0).
using CPTableCellRef = std::uint32_t;

constexpr CPTableCellRef SetTableCell(std::int16_t row, std::int16_t column) {
    return static_cast<CPTableCellRef>(static_cast<std::uint16_t>(row)) |
           (static_cast<CPTableCellRef>(static_cast<std::uint16_t>(column)) << 16);
}
constexpr std::int16_t GetTableCellRow(CPTableCellRef cell) {
    return static_cast<std::int16_t>(cell & 0xFFFFu);
}
constexpr std::int16_t GetTableCellColumn(CPTableCellRef cell) {
    return static_cast<std::int16_t>(cell >> 16);
}

// Rows and columns count from 1. A row or column below 1 throws the array's CPException 7; past the
// counts, reads and writes answer false. A row added while there are no columns holds no element
// until a column comes.
class CPTableArray : public CPArray, public CPBroadcaster {
public:
    // The default element is the caller's and must outlive the array.
    CPTableArray(std::uint32_t elementSize, const void* defaultElement);

    virtual bool SetCell(CPTableCellRef cell, const void* element);
    virtual bool GetCell(CPTableCellRef cell, void* element) const;
    // Answers the new row count.
    virtual std::int16_t AddRow();
    // A row of default elements before `row`; a row past the end is added at the end.
    virtual void InsertRow(std::int16_t row);
    // A row outside 1 to the count throws CPException 7.
    virtual void RemoveRow(std::int16_t row);
    virtual std::int16_t CountRows() const;
    virtual std::int16_t AddColumn();
    // A column of default elements before `column`; a column past the end is added at the end.
    virtual void InsertColumn(std::int16_t column);
    // A column outside 1 to the count throws CPException 7.
    virtual void RemoveColumn(std::int16_t column);
    virtual std::int16_t CountColumns() const;
    // Drops first rows or adds rows at the end until there are `rows`, and the same for the
    // columns, each element moved once; a count below 1 leaves that direction as it is. Cells
    // that stay keep their elements, new ones hold the default element.
    void Reshape(std::int16_t rows, std::int16_t columns);
    // The cell's element where it lies, null past the shape: read and written in place, with no
    // copy. Valid until the shape changes.
    void* CellElement(std::int16_t row, std::int16_t column) {
        if (row < 1 || column < 1 || row > mRowCount || column > mColumnCount)
            return nullptr;
        return ItemPtr(static_cast<std::uint32_t>((row - 1) * mColumnCount + column));
    }

protected:
    // The element index of a cell inside the shape, 0 when past the counts.
    std::uint32_t CellIndex(CPTableCellRef cell) const;

private:
    // Default elements from `first`, that many.
    void FillWithDefault(std::uint32_t first, std::uint32_t count);

    std::int16_t mRowCount = 0;
    std::int16_t mColumnCount = 0;
    const void* mDefaultElement;
};

// The framework's buffer stores no value: a derived buffer defines its element (several doubles
// per cell in the analyses) and its value accessors. Every single value passes through the scratch
// element, so an access copies one element each way and allocates nothing.
class CPTableBuffer : public CPTableArray {
public:
    // Both elements are the caller's, of the element size, and must outlive the buffer.
    CPTableBuffer(std::uint32_t elementSize, const void* defaultElement, void* scratchElement);

    // Values per element.
    virtual std::int16_t CountValues();
    virtual double GetElementValue(const void* element, std::int16_t valueIndex);
    virtual void SetElementValue(void* element, std::int16_t valueIndex, double value);
    // Outside the shape: ignored, and 0.0.
    virtual void SetValue(CPTableCellRef cell, std::int16_t valueIndex, double value);
    virtual double GetValue(CPTableCellRef cell, std::int16_t valueIndex);
    // The row's Total column, and its last column (the Cumul column when there is one).
    virtual double GetTotalColumnValue(std::int16_t row, std::int16_t valueIndex);
    virtual double GetLastColumnValue(std::int16_t row, std::int16_t valueIndex);
    // The Total row at that column, and the last row (the Cumul row when there is one).
    virtual double GetRowTotal(std::int16_t column, std::int16_t valueIndex);
    virtual double GetColumnTotal(std::int16_t column, std::int16_t valueIndex);

    // Keeps the flags, then reshapes: first rows and columns dropped, new ones added at the end.
    void SetDimensions(std::int16_t rows, bool rowTotal, bool rowCumul, std::int16_t columns, bool columnTotal,
                       bool columnCumul);

    bool HasRowTotal() const { return mRowTotal != 0; }
    bool HasRowCumul() const { return mRowCumul != 0; }
    bool HasColumnTotal() const { return mColumnTotal != 0; }
    bool HasColumnCumul() const { return mColumnCumul != 0; }

    // The values of a cell read and written in place; 0.0 and ignored past the shape.
    double ReadValue(std::int16_t row, std::int16_t column, std::int16_t valueIndex) {
        const void* element = CellElement(row, column);
        return element != nullptr ? GetElementValue(element, valueIndex) : 0.0;
    }
    void WriteValue(std::int16_t row, std::int16_t column, std::int16_t valueIndex, double value) {
        if (void* element = CellElement(row, column))
            SetElementValue(element, valueIndex, value);
    }

private:
    // The cell at a computed total column or row: 0.0 when that is below 1 (an empty shape).
    double ReadTotalColumn(std::int16_t row, std::int32_t column, std::int16_t valueIndex);
    double ReadTotalRow(std::int32_t row, std::int16_t column, std::int16_t valueIndex);

    std::uint8_t mRowTotal = 0;
    std::uint8_t mRowCumul = 0;
    std::uint8_t mColumnTotal = 0;
    std::uint8_t mColumnCumul = 0;
    void* mScratchElement;
};
