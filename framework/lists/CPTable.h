#pragma once
// The spreadsheet-like table: rows and columns are the entries of two headers, cells are computed
// by the derived analysis, and Total and Cumul lines are added by the table itself. An optional
// buffer keeps the computed values so that drawing reads stored numbers.

#include "framework/foundation/core/CPBroadcaster.h"
#include "framework/foundation/core/CPDrawingTypes.h"
#include "framework/foundation/text/CPTypes.h"
#include "framework/lists/CPTableBuffer.h"

#include <cstdint>

class CPTableHeader;

// 'TABL' messages of a table, and what their parameter points to.
namespace cp_table_message {
constexpr OSType kKind = FourCC("TABL");
constexpr std::int32_t kRowHeaderChanged = 1;            // the header
constexpr std::int32_t kColumnHeaderChanged = 2;         // the header
constexpr std::int32_t kRowHeaderEntriesChanged = 3;     // the header
constexpr std::int32_t kColumnHeaderEntriesChanged = 4;  // the header
constexpr std::int32_t kCellChanged = 5;                 // CPTableCellRef
constexpr std::int32_t kAllChanged = 6;                  // null
}  // namespace cp_table_message

// Justifications of a cell's text.
namespace cp_table_justification {
constexpr std::uint8_t kLeft = 1;
constexpr std::uint8_t kRight = 2;
constexpr std::uint8_t kCentered = 3;
}  // namespace cp_table_justification

// The table keeps its headers and buffer without owning them: the analysis that builds them
// deletes them. Computing a value also yields a colour, a text style and a justification, which the
// caller passes in and the view draws with.
class CPTable : public CPBroadcaster {
public:
    CPTable() = default;
    explicit CPTable(CPTableBuffer* buffer);
    ~CPTable() override = default;

    virtual void SetRowHeader(CPTableHeader* header);
    virtual CPTableHeader* GetRowHeader();
    virtual void SetColumnHeader(CPTableHeader* header);
    virtual CPTableHeader* GetColumnHeader();
    // Keeps the buffer, then fills it; it is valid once filled.
    virtual void SetBuffer(CPTableBuffer* buffer);
    // False, and `buffer` untouched, without one.
    virtual bool GetBuffer(CPTableBuffer*& buffer);
    // Kept for derived tables; nothing here.
    virtual void Reserved1();
    virtual bool Reserved2();
    virtual bool Reserved3();
    virtual std::int16_t CountRows();
    virtual void Reserved4();
    virtual std::int16_t CountColumns();
    virtual void Reserved5();

    // A negative count of decimals asks for up to ten without trailing zeros. Here 2, no grouping.
    virtual void GetDefaultFormat(std::int16_t& decimals, bool& grouping);
    virtual void GetCellFormat(std::int16_t row, std::int16_t column, std::int16_t& decimals, bool& grouping);
    // With a buffer, fills it when it is not valid; without, PrepareRow and FinishRow.
    virtual void BeginRow(std::int16_t row);
    virtual void EndRow(std::int16_t row);
    // 0.0 gives the empty text and leaves the justification; any other value its text, right.
    virtual void GetCellText(std::int16_t row, std::int16_t column, std::int16_t valueIndex, StringPtr text,
                             RGBColor& color, std::uint8_t& style, std::uint8_t& justification);
    // Without a buffer, ComputeCell; with one not valid, 0.0; else the stored value.
    virtual double GetCellValue(std::int16_t row, std::int16_t column, std::int16_t valueIndex, RGBColor& color,
                                std::uint8_t& style, std::uint8_t& justification);
    virtual void BeginRowTotal();
    virtual void EndRowTotal();
    virtual void GetRowTotalText(std::int16_t index, std::int16_t valueIndex, StringPtr text, RGBColor& color,
                                 std::uint8_t& style, std::uint8_t& justification);
    // The Total line at `index` of the other axis.
    virtual double GetRowTotal(std::int16_t index, std::int16_t valueIndex, RGBColor& color, std::uint8_t& style,
                               std::uint8_t& justification);
    virtual void BeginColumnTotal();
    virtual void EndColumnTotal();
    virtual void GetColumnTotalText(std::int16_t index, std::int16_t valueIndex, StringPtr text, RGBColor& color,
                                    std::uint8_t& style, std::uint8_t& justification);
    // The Cumul line (the last one) at `index` of the other axis.
    virtual double GetColumnTotal(std::int16_t index, std::int16_t valueIndex, RGBColor& color,
                                  std::uint8_t& style, std::uint8_t& justification);
    // Empty here, the colour untouched.
    virtual void GetValueTitle(std::int16_t valueIndex, StringPtr text, RGBColor& color);
    // The first character of the value's title, 0 when it has none.
    virtual unsigned char GetCellFlag(std::int16_t valueIndex, RGBColor& color);
    virtual bool TestCell(std::int16_t row, std::int16_t column);

    // What a derived analysis computes; the hooks do nothing and the values are 0.0 here.
    virtual void BeginCompute();
    virtual void EndCompute();
    virtual void PrepareRow(std::int16_t row);
    virtual void FinishRow(std::int16_t row);
    virtual double ComputeCell(std::int16_t row, std::int16_t column, std::int16_t valueIndex, RGBColor& color,
                               std::uint8_t& style, std::uint8_t& justification);
    virtual void PrepareRowTotal();
    virtual void FinishRowTotal();
    // Never through the buffer; a 0.0 leaves the text as it was, and the justification always.
    virtual void FormatComputedRowTotal(std::int16_t index, std::int16_t valueIndex, StringPtr text,
                                        RGBColor& color, std::uint8_t& style, std::uint8_t& justification);
    virtual double ComputeRowTotal(std::int16_t index, std::int16_t valueIndex, RGBColor& color,
                                   std::uint8_t& style, std::uint8_t& justification);
    virtual void PrepareColumnTotal();
    virtual void FinishColumnTotal();
    virtual void FormatComputedColumnTotal(std::int16_t index, std::int16_t valueIndex, StringPtr text,
                                           RGBColor& color, std::uint8_t& style, std::uint8_t& justification);
    virtual double ComputeColumnTotal(std::int16_t index, std::int16_t valueIndex, RGBColor& color,
                                      std::uint8_t& style, std::uint8_t& justification);
    // Called when the user opens an entry; answers it unchanged here.
    virtual std::int16_t OpenRow(std::int16_t entry);
    virtual std::int16_t OpenColumn(std::int16_t entry);
    // The analysis's object behind a cell, for its table view to open; none here.
    virtual void* GetCellObject(std::int16_t row, std::int16_t column, std::int16_t valueLine, bool open);

    // After a change of the analysis's data: the buffer is refilled, then 'TABL' goes out.
    // A header's entries were added, removed or moved.
    virtual void HeaderChanged(CPTableHeader* header);
    // A header's entries kept their places but their data changed.
    virtual void HeaderEntriesChanged(CPTableHeader* header);
    // Only that cell is refilled, then the totals.
    virtual void CellChanged(CPTableCellRef cell);
    virtual void RecomputeAndBroadcast();
    // The buffer is refilled at the next BeginRow, BeginRowTotal or BeginColumnTotal.
    virtual void InvalidateAndBroadcast();
    // Shapes the buffer after both headers; false, writing nothing, without a buffer or either
    // header. The data counts leave out the Total and Cumul entries.
    virtual bool GetDimensions(std::int16_t& rowCount, bool& rowTotal, bool& rowCumul, std::int16_t& rowDataCount,
                               std::int16_t& columnCount, bool& columnTotal, bool& columnCumul,
                               std::int16_t& columnDataCount);
    // The Total and Cumul lines of both axes from the data cells, and the grand total where both
    // Total lines meet. Where a Cumul line meets a Total or Cumul line, and where a Total row meets
    // a Cumul column, the cell keeps the default element.
    virtual void ComputeTotals(std::int16_t rowDataCount, bool rowTotal, bool rowCumul, std::int16_t columnDataCount,
                               bool columnTotal, bool columnCumul);
    // Every data cell, then the totals; the buffer becomes valid.
    virtual void FillBuffer();
    // Part of the data cells, then the totals; the valid flag stays as it is.
    virtual void FillRow(std::int16_t row);
    virtual void FillColumn(std::int16_t column);
    virtual void FillCell(CPTableCellRef cell);

    bool IsBufferValid() const { return mBufferValid; }

private:
    struct Shape {
        std::int16_t rowCount, rowDataCount, columnCount, columnDataCount;
        bool rowTotal, rowCumul, columnTotal, columnCumul;
    };
    // The first steps of every fill: the shape, then BeginCompute. False when there is nothing to fill.
    bool BeginFill(Shape& shape);
    // The values of one data cell.
    void FillValues(std::int16_t row, std::int16_t column);
    // The values of a row's data cells from the first column.
    void FillRowValues(std::int16_t row, std::int16_t columnCount);
    // The last steps: EndCompute, then the totals.
    void EndFill(const Shape& shape);
    // With a buffer, fills it when it is not valid and answers false; without, true: the caller
    // prepares the line itself.
    bool ComputesOnDemand();
    // The value in the cell's format.
    void WriteValue(std::int16_t row, std::int16_t column, double value, StringPtr text);
    // The empty text for 0.0 (the justification left), else the value, right.
    void ShowValue(std::int16_t row, std::int16_t column, double value, StringPtr text, std::uint8_t& justification);
    // 'TABL' `rowNumber` or `columnNumber` as the header is the row or the column header.
    void BroadcastForHeader(CPTableHeader* header, std::int32_t rowNumber, std::int32_t columnNumber);

    CPTableHeader* mRowHeader = nullptr;
    CPTableHeader* mColumnHeader = nullptr;
    CPTableBuffer* mBuffer = nullptr;
    bool mBufferValid = false;
};

// The object behind the corner cell of a table's view.
class CPTableTopLeft : public CPBroadcaster {
public:
    explicit CPTableTopLeft(CPTable& table) : mTable(&table) {}
    ~CPTableTopLeft() override = default;

    virtual CPTable* GetTable() { return mTable; }

private:
    CPTable* mTable;
};
