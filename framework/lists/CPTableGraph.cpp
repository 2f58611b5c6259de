/*
 * Charts the selected entries of a table view and keeps the chart in step with the table. The
 * constructor decides which header gives the series and which the items; LoadSelection then stores
 * one key per selected entry, labels the items and builds the series. A series object reads its
 * values from the table while it is being constructed. Later messages rebuild the chart from the
 * stored keys, without reading the selection again.
 */
#include "framework/lists/CPTableGraph.h"

#include "framework/lists/CPTable.h"
#include "framework/lists/CPTableHeader.h"
#include "framework/lists/CPTableSelection.h"
#include "framework/lists/CPTableView.h"

CPTableGraph::CPTableGraph(CPTableView& view)
    : mTableView(&view), mTable(view.GetTable()), mSelectionKind(view.GetSelection()->GetSelectionKind()) {
    // The series come from the strip whose entries were selected.
    const std::uint8_t axis = view.GetRowAxis();
    // Rows stand at the left with axis 0 and at the top with axis 1, so with axis 1 a selection of
    // kTopEntries charts rows. Another axis leaves both headers null, and no items or series are
    // made.
    const std::uint8_t rowKind = axis == 0 ? cp_table_selection::kLeftEntries : cp_table_selection::kTopEntries;
    if (axis <= 1) {
        const bool rows = mSelectionKind == rowKind;
        mSeriesHeader = rows ? mTable->GetRowHeader() : mTable->GetColumnHeader();
        mItemHeader = rows ? mTable->GetColumnHeader() : mTable->GetRowHeader();
    }
    // During construction this virtual call reaches this class's LoadSelection, not an override in
    // a derived class.
    LoadSelection(*view.GetSelection());
}

CPTableGraph::~CPTableGraph() {
    DeleteSeriesObjects();
}

void CPTableGraph::DeleteSeriesObjects() {
    for (std::uint32_t i = 1; i <= mSeriesObjects.GetCount(); ++i)
        delete mSeriesObjects.GetObjectAt(i);
    mSeriesObjects.RemoveAll();
}

void CPTableGraph::LoadSelection(CPTableSelection& selection) {
    if (mSeriesHeader == nullptr || mItemHeader == nullptr)
        return;
    const std::int32_t own = mSeriesHeader->CountOwnEntries();
    for (std::int32_t i = 1; i <= selection.CountItems(); ++i) {
        CPTableSelectionItem item;
        selection.GetItem(i, item);
        const std::int16_t entry = item.GetIndexForKind(mSelectionKind);
        // Own entries are kept by id, later ones by their distance from the end. With 10 own
        // entries, Total and Cumul, Total is entry 11 of 12 and is stored as 12 - 11 = 1, Cumul as
        // 0.
        if (entry <= own)
            mKeys.AddItem(CPTableGraphKey{1, mSeriesHeader->GetEntryID(entry)});
        else
            mKeys.AddItem(CPTableGraphKey{0, static_cast<std::int16_t>(mSeriesHeader->CountEntries() - entry)});
    }
    // The items come first because LoadItems clears the graph's values, which the series then
    // fill.
    LoadItems();
    BuildSeries();
    mTable->AddListener(this);
}

void CPTableGraph::LoadItems() {
    ClearValues();
    if (mItemHeader == nullptr)
        return;
    const std::int32_t items = mItemHeader->CountOwnEntries();
    for (std::int32_t i = 1; i <= items; ++i) {
        Str255 name;
        // GetEntryName may leave the text alone, so it starts out empty.
        name[0] = 0;
        std::uint8_t style = 0;
        RGBColor color;
        mItemHeader->GetEntryName(static_cast<std::int16_t>(i), name, style, color);
        SetItemLabel(static_cast<std::int16_t>(i), name);
    }
}

void CPTableGraph::BuildSeries() {
    // Back to 0, because each new series takes CountSeries() + 1 as its number. Series numbers
    // then match the positions in mSeriesObjects, which ShowItemDetail relies on.
    SetSeriesCount(0);
    DeleteSeriesObjects();
    if (mSeriesHeader == nullptr || mItemHeader == nullptr)
        return;
    const std::int16_t lines = mTableView->GetLineCount();
    for (std::uint32_t k = 1; k <= mKeys.GetCount(); ++k) {
        CPTableGraphKey key;
        mKeys.GetItem(k, key);
        std::int16_t entry = 0;
        if (key.isRecordID != 0) {
            entry = mSeriesHeader->GetEntryIndex(key.id);
        } else {
            // If the own entries grow from 10 to 12, Total's key 1 gives 14 - 1 = 13, still Total.
            // If Total goes and only Cumul follows 10 own entries, 11 - 1 = 10 is an own entry and
            // is skipped.
            entry = static_cast<std::int16_t>(mSeriesHeader->CountEntries() - key.id);
            if (entry <= mSeriesHeader->CountOwnEntries())
                continue;
        }
        // Resource headers answer 0 for a record they lack. The key is kept, so the series comes
        // back if the record does.
        if (entry < 1)
            continue;
        for (std::int16_t line = 1; line <= lines; ++line)
            mSeriesObjects.AddObject(
                new CPTableGraphSerie(*this, *mTableView, *mSeriesHeader, *mItemHeader, entry, line));
    }
}

void CPTableGraph::ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void*) {
    if (kind == cp_table_view_message::kKind && number == cp_table_view_message::kLineCount &&
        &broadcaster == static_cast<CPBroadcaster*>(mTableView)) {
        // The item labels do not depend on the line count, so only the series are rebuilt.
        BuildSeries();
    } else if (kind == cp_table_message::kKind && number >= cp_table_message::kRowHeaderChanged &&
               number <= cp_table_message::kAllChanged && &broadcaster == static_cast<CPBroadcaster*>(mTable)) {
        LoadItems();
        BuildSeries();
    }
}

void CPTableGraph::ShowItemDetail(std::int16_t series, std::int16_t item) {
    if (series >= 1 && static_cast<std::uint32_t>(series) <= mSeriesObjects.GetCount())
        mSeriesObjects.GetObjectAt(static_cast<std::uint32_t>(series))->OpenPoint(item);
}

// One series.

CPTableGraphSerie::CPTableGraphSerie(CPGraph& graph, CPTableView& view, CPTableHeader& seriesHeader,
                                     CPTableHeader& itemHeader, std::int16_t entry, std::int16_t valueLine)
    : mTableView(&view), mGraph(&graph), mTable(view.GetTable()), mSeriesHeader(&seriesHeader),
      mItemHeader(&itemHeader), mEntry(entry), mValueLine(valueLine),
      mSeries(static_cast<std::int16_t>(graph.CountSeries() + 1)) {
    // The graph must already have this series when Load writes its title and values.
    graph.SetSeriesCount(mSeries);
    // Since the exception ends here, the object is still completed and BuildSeries adds it, which
    // keeps series numbers and array positions aligned.
    try {
        Load();
    } catch (...) {
    }
}

bool CPTableGraphSerie::ChartsRows() const {
    return mSeriesHeader == mTable->GetRowHeader();
}

void CPTableGraphSerie::Load() {
    const std::int32_t items = mItemHeader->CountOwnEntries();

    Str255 title;
    title[0] = 0;
    std::uint8_t style = 0;
    RGBColor color;
    mSeriesHeader->GetEntryTitle(mEntry, mValueLine, title, style, color);
    mGraph->ClearSeriesValues(mSeries);
    mGraph->SetSeriesInfo(mSeries, title, color);

    // A line numbered by a digit shows as "-1" to "-9"; a line without a title, or marked blank,
    // has no symbol.
    RGBColor flagColor;
    const unsigned char flag = mTable->GetCellFlag(mValueLine, flagColor);
    // A Pascal string, its length in byte 0. Flag '3' gives length 2 and "-3"; flag '*' replaces
    // the hyphen and gives length 1; 0 or a space leaves length 0.
    unsigned char symbol[3] = {0, '-', flag};
    if (flag >= '1' && flag <= '9') {
        symbol[0] = 2;
    } else if (flag != 0 && flag != ' ') {
        symbol[0] = 1;
        symbol[1] = flag;
    }
    mGraph->SetSeriesNote(mSeries, symbol);

    // A charted row is begun and ended once around all its cells. A charted column meets a new row
    // at each item, so there the pair encloses each single cell.
    const bool rows = ChartsRows();
    if (rows)
        mTable->BeginRow(mEntry);
    for (std::int32_t i = 1; i <= items; ++i) {
        const auto item = static_cast<std::int16_t>(i);
        const std::int16_t row = rows ? mEntry : item;
        const std::int16_t column = rows ? item : mEntry;
        if (!rows)
            mTable->BeginRow(row);
        RGBColor cellColor;
        std::uint8_t cellStyle = 0;
        std::uint8_t justification = 0;
        const double value = mTable->GetCellValue(row, column, mValueLine, cellColor, cellStyle, justification);
        mGraph->SetValue(mSeries, item, cellColor, value);
        if (!rows)
            mTable->EndRow(row);
    }
    if (rows)
        mTable->EndRow(mEntry);
}

void CPTableGraphSerie::OpenPoint(std::int16_t item) {
    const bool rows = ChartsRows();
    // Uses the same row and column mapping as Load: for entry 3 and item 5, cell (3, 5) when rows
    // are charted, else (5, 3).
    void* object = mTable->GetCellObject(rows ? mEntry : item, rows ? item : mEntry, mValueLine, false);
    if (object != nullptr)
        mTableView->OpenCellObject(object, true);
}
