#pragma once
// A chart of what is selected in a table's view: one series per selected entry and value line,
// one item per own entry of the other header, the values read from the table. It is built once
// from the selection of the moment; changes of the table, and of the view's value lines when the
// graph also listens to the view, rebuild its items and series.

#include "framework/foundation/core/CPArray.h"
#include "framework/foundation/core/CPBroadcaster.h"
#include "framework/graphics/CPGraph.h"

#include <cstdint>

class CPTable;
class CPTableGraphSerie;
class CPTableHeader;
class CPTableSelection;
class CPTableView;

// A charted entry: a record id, so that it follows its record when the header is reordered, or
// for a Total or Cumul entry its place counted back from the header's last entry (0 for the last),
// so that records added or removed before it do not turn the series into another entry.
struct CPTableGraphKey {
    std::int16_t isRecordID;
    std::int16_t id;
};

class CPTableGraph : public CPGraph, public CPListener {
public:
    explicit CPTableGraph(CPTableView& view);
    ~CPTableGraph() override;

    virtual void LoadSelection(CPTableSelection& selection);
    virtual CPTableView* GetTableView() { return mTableView; }
    virtual void LoadItems();
    // Keys whose record or Total or Cumul entry is gone give no series.
    virtual void BuildSeries();
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;
    // Opens the object behind the point's cell.
    void ShowItemDetail(std::int16_t series, std::int16_t item) override;

private:
    void DeleteSeriesObjects();

    CPTableView* mTableView;
    CPTable* mTable;
    // The strip whose entries were selected gives the series, the other one the items; neither
    // with a row axis other than 0 or 1.
    CPTableHeader* mSeriesHeader = nullptr;
    CPTableHeader* mItemHeader = nullptr;
    CPArray_T<CPTableGraphKey> mKeys{5};
    std::uint8_t mSelectionKind;
    CPObjectArray_T<CPTableGraphSerie> mSeriesObjects{5};
};

// One series of a table graph: the entry of the series header and the value line it plots.
class CPTableGraphSerie {
public:
    // Takes the next series number of the graph, grows the graph to it and loads the values; what
    // the table throws meanwhile is dropped and the series stays as far as it came.
    CPTableGraphSerie(CPGraph& graph, CPTableView& view, CPTableHeader& seriesHeader, CPTableHeader& itemHeader,
                      std::int16_t entry, std::int16_t valueLine);
    CPTableGraphSerie(const CPTableGraphSerie&) = delete;
    CPTableGraphSerie& operator=(const CPTableGraphSerie&) = delete;
    virtual ~CPTableGraphSerie() = default;

    // Title, symbol and one value per item, each with the colour the table gave its cell.
    virtual void Load();
    virtual void OpenPoint(std::int16_t item);

private:
    bool ChartsRows() const;

    CPTableView* mTableView;
    CPGraph* mGraph;
    CPTable* mTable;
    CPTableHeader* mSeriesHeader;
    CPTableHeader* mItemHeader;
    std::int16_t mEntry;
    std::int16_t mValueLine;
    std::int16_t mSeries;
};
