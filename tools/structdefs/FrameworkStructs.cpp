/*
 * Describes the framework's own records to the catalogue: variables, selections, pack items, list
 * headers and table display settings. AddFrameworkStructs hands over one definition after another,
 * built from the types alone, without an instance of a record. A member that is added to a record
 * does not show up here by itself; it needs its own entry.
 */
#include "framework/foundation/io/CPFilesPack.h"
#include "model/records/FrameworkRecords.h"
#include "tools/structdefs/StructCatalog.h"

void AddFrameworkStructs(StructCatalog& catalog) {
    catalog.Add(QLR_STRUCT(VariablesInfos,
        QLR_STRUCT_FIELD(VariablesInfos, name),
        QLR_STRUCT_FIELD(VariablesInfos, comments),
        QLR_STRUCT_FIELD(VariablesInfos, variable)));

    // CPSelectionCriteria below repeats these three member names under its param, so compare both
    // lists when one of them changes.
    catalog.Add(QLR_STRUCT(CPSelectionParam,
        QLR_STRUCT_FIELD(CPSelectionParam, version),
        QLR_STRUCT_FIELD(CPSelectionParam, pType),
        QLR_STRUCT_FIELD(CPSelectionParam, size)));

    catalog.Add(QLR_STRUCT(CPSelectionListHeader,
        QLR_STRUCT_FIELD(CPSelectionListHeader, version),
        QLR_STRUCT_FIELD(CPSelectionListHeader, op),
        QLR_STRUCT_FIELD(CPSelectionListHeader, count)));

    catalog.Add(QLR_STRUCT(CPSelectionRangeHeader,
        QLR_STRUCT_FIELD(CPSelectionRangeHeader, version),
        QLR_STRUCT_FIELD(CPSelectionRangeHeader, includeLimits)));

    // param is entered whole and then again through its version, pType and size by dotted paths.
    // The last four entries therefore cover overlapping bytes, and adding up the sizes of the
    // entries would count those three members twice.
    catalog.Add(QLR_STRUCT(CPSelectionCriteria,
        QLR_STRUCT_FIELD(CPSelectionCriteria, version),
        QLR_STRUCT_FIELD(CPSelectionCriteria, op),
        QLR_STRUCT_FIELD(CPSelectionCriteria, subject),
        QLR_STRUCT_FIELD(CPSelectionCriteria, negative),
        QLR_STRUCT_FIELD(CPSelectionCriteria, comparator),
        QLR_STRUCT_FIELD(CPSelectionCriteria, param),
        QLR_STRUCT_FIELD(CPSelectionCriteria, param.version),
        QLR_STRUCT_FIELD(CPSelectionCriteria, param.pType),
        QLR_STRUCT_FIELD(CPSelectionCriteria, param.size)));

    catalog.Add(QLR_STRUCT(CPSelection,
        QLR_STRUCT_FIELD(CPSelection, version),
        QLR_STRUCT_FIELD(CPSelection, count)));

    catalog.Add(QLR_STRUCT(CPFilesPackItem,
        QLR_STRUCT_FIELD(CPFilesPackItem, name),
        QLR_STRUCT_FIELD(CPFilesPackItem, kind),
        QLR_STRUCT_FIELD(CPFilesPackItem, level),
        QLR_STRUCT_FIELD(CPFilesPackItem, type),
        QLR_STRUCT_FIELD(CPFilesPackItem, offset),
        QLR_STRUCT_FIELD(CPFilesPackItem, length),
        QLR_STRUCT_FIELD(CPFilesPackItem, handle),
        QLR_STRUCT_FIELD(CPFilesPackItem, lastUse),
        QLR_STRUCT_FIELD(CPFilesPackItem, lockCount)));

    // width and wantedWidth are distinct members, so both stay listed.
    catalog.Add(QLR_STRUCT(CPListHeaderItem,
        QLR_STRUCT_FIELD(CPListHeaderItem, columnId),
        QLR_STRUCT_FIELD(CPListHeaderItem, visible),
        QLR_STRUCT_FIELD(CPListHeaderItem, width),
        QLR_STRUCT_FIELD(CPListHeaderItem, wantedWidth),
        QLR_STRUCT_FIELD(CPListHeaderItem, min),
        QLR_STRUCT_FIELD(CPListHeaderItem, max),
        QLR_STRUCT_FIELD(CPListHeaderItem, title),
        QLR_STRUCT_FIELD(CPListHeaderItem, style)));

    // Four measures, ColumnHeaderHeight, RowHeaderWidth, ColumnWidth and RowHeight, come three
    // times in the same order: plain, with Min and with Max. That makes 12 entries, and the six
    // display settings after them bring the list to 18. A fifth measure would need three entries,
    // one in each run.
    catalog.Add(QLR_STRUCT(CPTableDisplayInfos,
        QLR_STRUCT_FIELD(CPTableDisplayInfos, ColumnHeaderHeight),
        QLR_STRUCT_FIELD(CPTableDisplayInfos, RowHeaderWidth),
        QLR_STRUCT_FIELD(CPTableDisplayInfos, ColumnWidth),
        QLR_STRUCT_FIELD(CPTableDisplayInfos, RowHeight),
        QLR_STRUCT_FIELD(CPTableDisplayInfos, ColumnHeaderHeightMin),
        QLR_STRUCT_FIELD(CPTableDisplayInfos, RowHeaderWidthMin),
        QLR_STRUCT_FIELD(CPTableDisplayInfos, ColumnWidthMin),
        QLR_STRUCT_FIELD(CPTableDisplayInfos, RowHeightMin),
        QLR_STRUCT_FIELD(CPTableDisplayInfos, ColumnHeaderHeightMax),
        QLR_STRUCT_FIELD(CPTableDisplayInfos, RowHeaderWidthMax),
        QLR_STRUCT_FIELD(CPTableDisplayInfos, ColumnWidthMax),
        QLR_STRUCT_FIELD(CPTableDisplayInfos, RowHeightMax),
        QLR_STRUCT_FIELD(CPTableDisplayInfos, NbOfLines),
        QLR_STRUCT_FIELD(CPTableDisplayInfos, TextFont),
        QLR_STRUCT_FIELD(CPTableDisplayInfos, TextSize),
        QLR_STRUCT_FIELD(CPTableDisplayInfos, Dividers),
        QLR_STRUCT_FIELD(CPTableDisplayInfos, LineSymbols),
        QLR_STRUCT_FIELD(CPTableDisplayInfos, SwapRowsAndColumns)));
}
