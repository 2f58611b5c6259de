#pragma once
// The chart view the application shows: a pane that hands its graph to the platform's chart
// views (bars for type 4, curves, areas and points for types 0 to 3), relays the chart commands
// and turns a click in the platform view ("BNRDateChange") into the chart's selection. A pie view
// put in its slot is filled for type 5; none is made here.
//
// A graph filled value by value sends one 'GRAF' per value: the platform view is only marked
// stale then, and rebuilt once, at the next turn of the event loop or before the next operation
// that reads or sets it. A rebuild starts the platform view afresh (amounts, percentages and
// selection as it makes them).

#include "framework/foundation/core/CPCommandHandler.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/graphics/CPAbstractGraphView.h"
#include "platform/time/Timer.h"
#include "platform/views/PlatformView.h"

#include <cstdint>
#include <memory>
#include <string>

class CocoaGraphView;

namespace platform {
class camembert;
class graphicBaseView;
class graphicChartsView;
class graphicClassicalView;
class graphicElementsCharts;
}  // namespace platform

// Makes the platform chart views; tests put recording doubles in its place.
class CocoaChartViewMaker {
public:
    virtual ~CocoaChartViewMaker() = default;
    virtual std::unique_ptr<platform::graphicClassicalView> MakeClassicalView(const platform::ViewRect& frame);
    virtual std::unique_ptr<platform::graphicChartsView> MakeChartsView(const platform::ViewRect& frame);
};

// Carries the platform views' selection notification to its chart view.
class CocoaGraphViewController {
public:
    // Observes "BNRDateChange" from any view.
    explicit CocoaGraphViewController(CocoaGraphView* view);
    ~CocoaGraphViewController();
    CocoaGraphViewController(const CocoaGraphViewController&) = delete;
    CocoaGraphViewController& operator=(const CocoaGraphViewController&) = delete;

    void HandleChangeDate(const std::string& name);

private:
    CocoaGraphView* mView;
    std::uint64_t mObserver;
};

class CocoaGraphView : public CPAbstractGraphView,
                       public CPCommandHandler,
                       public CPListener,
                       private platform::TimerTarget {
public:
    // No platform view until the first LoadGraph.
    CocoaGraphView(CPGraph* graph, CPPaneContainer* window, CPPaneContainer* parent, std::uint32_t id,
                   std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height,
                   std::uint32_t resizeFlags);
    ~CocoaGraphView() override;

    // Rebuilds the platform view from the graph.
    void LoadGraph() override;
    void SetChartType(std::uint8_t type) override;
    std::uint8_t GetChartType() override { return mChartType; }
    void SetColorMode(std::uint8_t) override {}
    std::uint8_t GetColorMode() override;
    void SetShowGrid(bool) override {}
    bool GetShowGrid() override { return false; }
    void SetShowLegend(bool) override {}
    bool GetShowLegend() override { return true; }
    void SetShowValueTable(bool) override {}
    bool GetShowValueTable() override { return true; }
    void SetShowAmounts(bool on) override;
    bool GetShowAmounts() override;
    void SetAmountsInPercent(bool on) override;
    bool GetAmountsInPercent() override;
    // Only when the view holds that many elements.
    void SetSelection(std::int16_t series, std::int16_t item) override;
    void ClearSelection() override;
    void OpenItemDetail(std::int16_t series, std::int16_t item) override;
    // The element the platform view now has selected becomes the chart's selection.
    void SelectionChanged();

    bool ValidateCommand(std::int32_t command, bool& enabled, bool& marked) override;
    bool ProcessCommand(std::int32_t command) override;
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;
    // The platform view drawn into the page, at its own size or smaller to fit; or why there is
    // no chart.
    void DrawPage(CPPrintDoc* document, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) override;
    // Why the graph cannot be drawn (no series, or more than the three a chart shows), drawn in
    // place of the chart; empty when it can be.
    CPPString GetEmptyChartText();
    void Draw(CPGraphicEnv* env, const PaneRect& area, const PaneRect& update) override;

    // The bar or curve view, rebuilt first when stale; none for type 5 or before the first load.
    platform::graphicBaseView* GetChartView();
    bool IsStale() const { return mStale; }
    // Not owned; none gives the platform's own views.
    void SetViewMaker(CocoaChartViewMaker* maker) { mMaker = maker; }
    // The pie's slot: not owned, empty unless set.
    void SetPieView(platform::camembert* view) { mPieView = view; }
    platform::camembert* GetPieView() const { return mPieView; }

private:
    void SpendIdleTime() override;
    void DrawEmptyChartText(CPGraphicEnv& env, const Rect& area);
    // Rebuilds a stale view.
    void EnsureLoaded();
    void FillPie(std::int16_t seriesCount, std::int16_t itemCount);
    // The element at that position (1-based) of the view that shows now, and their count.
    platform::graphicElementsCharts* ElementAt(std::size_t position);
    std::size_t CountElements();
    bool ShowsPie() const;

    std::unique_ptr<CocoaGraphViewController> mController;
    std::unique_ptr<platform::graphicBaseView> mChartView;
    std::uint8_t mChartType = 4;
    platform::camembert* mPieView = nullptr;
    CocoaChartViewMaker* mMaker = nullptr;
    bool mStale = false;
    // While a click's notification is handled the view that posted it must stay.
    bool mHandlingSelection = false;
    std::unique_ptr<platform::RunLoopTimer> mRebuildTimer;
};
