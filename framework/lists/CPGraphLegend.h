#pragma once
// The panes beside a chart: the legend list shows one series of the chart, a row per item with
// its label, its amount and its share of the series' total, follows the chart's selection and
// selects in the chart when a row is clicked; its header holds one column titled with the series'
// name; the small corner pane beside the header pops up the series to show another.

#include "framework/lists/CPListHeader.h"
#include "framework/lists/CPListWithHeaderView.h"

#include <cstdint>

class CPAbstractGraphView;
class CPGraph;
class CPGraphLegendListView;

class CPGraphLegendHeader : public CPListHeader {
public:
    // One column: id 1, width 100 (0 to 1000), "Série".
    explicit CPGraphLegendHeader(CPGraph* graph);
    ~CPGraphLegendHeader() override;

    CPListView* GetListView() override;
    void SetListView(CPGraphLegendListView* list) { mListView = list; }

private:
    CPGraph* mGraph;
    CPGraphLegendListView* mListView = nullptr;
};

class CPGraphLegendListView : public CPListWithHeaderView {
public:
    // Shows series 1 with a line per item of the graph; follows the chart view's broadcasts.
    CPGraphLegendListView(CPGraph* graph, CPAbstractGraphView* chartView, CPGraphLegendHeader* header,
                          CPPaneContainer* window, CPPaneContainer* parent, std::uint32_t id, std::int32_t left,
                          std::int32_t top, std::int32_t width, std::int32_t height, std::uint32_t resizeFlags);
    ~CPGraphLegendListView() override;

    CPListHeader* GetHeader() override { return mHeader; }
    // Nothing for the series shown or one the graph lacks; else the column takes its name.
    virtual void SetSeries(std::int16_t series);
    std::int16_t GetSeries() const { return mSeries; }
    // The selected line's item; 0 for none.
    virtual std::int16_t GetSelectedItem();
    virtual void SelectItem(std::int16_t series, std::int16_t item);

    // Label, amount and share of the series' total.
    void DrawCell(CPGraphicEnv* env, std::int32_t line, std::int16_t columnId, const Rect& rect, std::uint16_t style,
                  bool selected) override;
    // Selects the row's item in the chart; a double click opens its detail.
    bool HandleClick(std::int32_t line, Point point, bool doubleClick, std::uint16_t modifiers) override;
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;

private:
    CPGraph* mGraph;
    CPAbstractGraphView* mChartView;
    CPGraphLegendHeader* mHeader;
    std::int16_t mSeries = 0;
};

class CPGraphLegendListDisplayView : public CPListWithHeaderDisplayView {
public:
    CPGraphLegendListDisplayView(CPGraph* graph, CPAbstractGraphView* chartView, CPGraphLegendHeader* header,
                                 CPGraphLegendListView* listView, std::uint32_t id);
    ~CPGraphLegendListDisplayView() override;

    // Within 15 pixels of the right edge: the menu of the series, the one shown marked; the
    // series chosen is selected in the chart with the item selected now.
    bool Click(CPGraphicEnv* env, PanePoint point, std::int16_t button, std::int16_t clickCount,
               std::uint16_t modifiers) override;

private:
    CPGraph* mGraph;
    CPAbstractGraphView* mChartView;
    CPGraphLegendHeader* mHeader;
    CPGraphLegendListView* mLegendList;
};
