#pragma once
// A table view's display settings, as kept in memory and as stored: the same 34 bytes. In
// big-endian storages the fifteen 16-bit fields have their bytes swapped; the last four bytes
// are stored as they are.

#include "framework/foundation/io/CPDataEncoding.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>

#pragma pack(push, 2)

struct CPTableDisplayInfos {
    // The defaults: one value line per cell.
    CPTableDisplayInfos();

    void SwapBytes();
    // To and from a storage's form.
    void Encode(const CPDataEncoding& encoding);
    void Decode(const CPDataEncoding& encoding);

    std::int16_t ColumnHeaderHeight;
    std::int16_t RowHeaderWidth;
    std::int16_t ColumnWidth;
    std::int16_t RowHeight;
    std::int16_t ColumnHeaderHeightMin;
    std::int16_t RowHeaderWidthMin;
    std::int16_t ColumnWidthMin;
    std::int16_t RowHeightMin;
    std::int16_t ColumnHeaderHeightMax;
    std::int16_t RowHeaderWidthMax;
    std::int16_t ColumnWidthMax;
    std::int16_t RowHeightMax;
    std::int16_t NbOfLines;
    std::uint16_t TextFont;
    std::uint16_t TextSize;
    std::uint8_t Dividers;
    std::uint8_t LineSymbols;
    std::uint8_t SwapRowsAndColumns;
    std::uint8_t padding;
};

#pragma pack(pop)

static_assert(sizeof(CPTableDisplayInfos) == 34, "a table's settings are stored as 34 bytes");

inline CPTableDisplayInfos::CPTableDisplayInfos() {
    std::memset(static_cast<void*>(this), 0, sizeof *this);
    ColumnHeaderHeight = 20;
    RowHeaderWidth = 120;
    ColumnWidth = 100;
    RowHeight = 20;
    ColumnHeaderHeightMin = 10;
    RowHeaderWidthMin = 20;
    ColumnWidthMin = 20;
    RowHeightMin = 10;
    ColumnHeaderHeightMax = 80;
    RowHeaderWidthMax = 300;
    ColumnWidthMax = 150;
    RowHeightMax = 60;
    NbOfLines = 1;
    TextFont = 0;
    TextSize = 12;
    Dividers = 0;
    LineSymbols = 1;
    SwapRowsAndColumns = 0;
}

inline void CPTableDisplayInfos::SwapBytes() {
    for (std::int16_t* field : {&ColumnHeaderHeight, &RowHeaderWidth, &ColumnWidth, &RowHeight, &ColumnHeaderHeightMin,
                                &RowHeaderWidthMin, &ColumnWidthMin, &RowHeightMin, &ColumnHeaderHeightMax,
                                &RowHeaderWidthMax, &ColumnWidthMax, &RowHeightMax, &NbOfLines})
        *field = static_cast<std::int16_t>(SwapInt16(static_cast<std::uint16_t>(*field)));
    TextFont = SwapInt16(TextFont);
    TextSize = SwapInt16(TextSize);
}

inline void CPTableDisplayInfos::Encode(const CPDataEncoding& encoding) {
    if (CPDataEncoding::SwapsIntegers(encoding))
        SwapBytes();
}

inline void CPTableDisplayInfos::Decode(const CPDataEncoding& encoding) {
    Encode(encoding);
}
