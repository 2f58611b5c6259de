#pragma once
// Stored records of the framework that the documents keep: a document template's variable, the
// parts of a stored selection (declared and checked with the selections), a list column (declared
// with the lists, checked here) and a table's display settings. The code that owns each of them
// gives its defaults and conversion; here they are laid out.

#include "framework/lists/CPListHeaderItem.h"
#include "framework/lists/CPTableDisplayInfos.h"
#include "framework/storage/describe/CPSelection.h"
#include "model/records/RecordConventions.h"

#include <cstdint>

#pragma pack(push, 2)

// A variable of a document template.
struct VariablesInfos {
    unsigned char name[33];
    std::uint8_t reserved;
    unsigned char comments[33];
    std::uint8_t variable;

    VariablesInfos() { ClearRecord(*this); }
};

#pragma pack(pop)

QLR_CHECK_RECORD(VariablesInfos, 68);
QLR_CHECK_FIELD(VariablesInfos, name, 33, 0);
QLR_CHECK_FIELD(VariablesInfos, comments, 33, 34);
QLR_CHECK_FIELD(VariablesInfos, variable, 1, 67);

QLR_CHECK_RECORD(CPListHeaderItem, 48);
QLR_CHECK_FIELD(CPListHeaderItem, columnId, 2, 0);
QLR_CHECK_FIELD(CPListHeaderItem, visible, 1, 2);
QLR_CHECK_FIELD(CPListHeaderItem, width, 2, 4);
QLR_CHECK_FIELD(CPListHeaderItem, wantedWidth, 2, 6);
QLR_CHECK_FIELD(CPListHeaderItem, min, 2, 8);
QLR_CHECK_FIELD(CPListHeaderItem, max, 2, 10);
QLR_CHECK_FIELD(CPListHeaderItem, title, 33, 12);
QLR_CHECK_FIELD(CPListHeaderItem, style, 2, 46);

QLR_CHECK_RECORD(CPTableDisplayInfos, 34);
QLR_CHECK_FIELD(CPTableDisplayInfos, ColumnHeaderHeight, 2, 0);
QLR_CHECK_FIELD(CPTableDisplayInfos, RowHeaderWidth, 2, 2);
QLR_CHECK_FIELD(CPTableDisplayInfos, ColumnWidth, 2, 4);
QLR_CHECK_FIELD(CPTableDisplayInfos, RowHeight, 2, 6);
QLR_CHECK_FIELD(CPTableDisplayInfos, ColumnHeaderHeightMin, 2, 8);
QLR_CHECK_FIELD(CPTableDisplayInfos, RowHeaderWidthMin, 2, 10);
QLR_CHECK_FIELD(CPTableDisplayInfos, ColumnWidthMin, 2, 12);
QLR_CHECK_FIELD(CPTableDisplayInfos, RowHeightMin, 2, 14);
QLR_CHECK_FIELD(CPTableDisplayInfos, ColumnHeaderHeightMax, 2, 16);
QLR_CHECK_FIELD(CPTableDisplayInfos, RowHeaderWidthMax, 2, 18);
QLR_CHECK_FIELD(CPTableDisplayInfos, ColumnWidthMax, 2, 20);
QLR_CHECK_FIELD(CPTableDisplayInfos, RowHeightMax, 2, 22);
QLR_CHECK_FIELD(CPTableDisplayInfos, NbOfLines, 2, 24);
QLR_CHECK_FIELD(CPTableDisplayInfos, TextFont, 2, 26);
QLR_CHECK_FIELD(CPTableDisplayInfos, TextSize, 2, 28);
QLR_CHECK_FIELD(CPTableDisplayInfos, Dividers, 1, 30);
QLR_CHECK_FIELD(CPTableDisplayInfos, LineSymbols, 1, 31);
QLR_CHECK_FIELD(CPTableDisplayInfos, SwapRowsAndColumns, 1, 32);
