#pragma once
// The framework's own chart renderer: a chart view that paints its graph through the drawing
// environment as curves, areas, points, linked points or bars, with a legend band, a value axis
// with half and quarter steps, a grid, item labels, amounts, a shadow pass, a hit test for
// clicks and tool tips, and the chart commands. A pie (type 5) is accepted but not drawn.

#include "framework/foundation/core/CPCommandHandler.h"
#include "framework/graphics/CPAbstractGraphView.h"

#include <cstdint>
#include <vector>

class CPGraphView : public CPAbstractGraphView, public CPCommandHandler, public CPListener {
public:
    CPGraphView(CPGraph* graph, CPPaneContainer* window, CPPaneContainer* parent, std::uint32_t id, std::int32_t left,
                std::int32_t top, std::int32_t width, std::int32_t height, std::uint32_t resizeFlags);
    ~CPGraphView() override;

    // Nothing: the view redraws instead.
    void LoadGraph() override;
    // Type 5 colours items by their number, the others by their own colour.
    void SetChartType(std::uint8_t type) override;
    std::uint8_t GetChartType() override { return mChartType; }
    void SetColorMode(std::uint8_t mode) override;
    std::uint8_t GetColorMode() override { return mColorMode; }
    void SetShowGrid(bool on) override;
    bool GetShowGrid() override { return mShowGrid != 0; }
    void SetShowLegend(bool on) override;
    bool GetShowLegend() override { return mShowLegend != 0; }
    // No value table here.
    void SetShowValueTable(bool) override {}
    bool GetShowValueTable() override { return false; }
    void SetShowAmounts(bool on) override;
    bool GetShowAmounts() override { return mShowAmounts != 0; }
    void SetAmountsInPercent(bool on) override;
    bool GetAmountsInPercent() override { return mAmountsInPercent != 0; }
    // Nothing when unchanged.
    void SetSelection(std::int16_t series, std::int16_t item) override;
    void ClearSelection() override;
    void OpenItemDetail(std::int16_t series, std::int16_t item) override;
    std::int16_t GetSelectedSeries() const { return mSelectedSeries; }
    std::int16_t GetSelectedItem() const { return mSelectedItem; }

    // The geometry of the area (measured in the pane's own environment); nothing without series
    // or items, so the last layout stays.
    virtual void ComputeLayout(const Rect& rect);
    virtual void DrawChart(CPGraphicEnv* env, const Rect& rect);
    virtual void DrawItem(CPGraphicEnv* env, std::int16_t series, std::int16_t item, bool shadowPass);
    virtual void DrawPoint(CPGraphicEnv* env, std::int16_t series, std::int16_t item, double value);
    virtual void DrawAmount(CPGraphicEnv* env, std::int16_t series, std::int16_t item, std::int16_t x, std::int16_t y,
                            double value);
    // On the layout of the view's bounds: the value or bar under the point.
    virtual bool HitTest(PanePoint point, std::int16_t& series, std::int16_t& item);

    void Draw(CPGraphicEnv* env, const PaneRect& area, const PaneRect& update) override;
    // A hit selects, a double click opens the detail; answers false.
    bool Click(CPGraphicEnv* env, PanePoint point, std::int16_t button, std::int16_t clickCount,
               std::uint16_t modifiers) override;
    // "Series,Item : value" over the item's slot.
    bool GetHelpText(PanePoint point, CPPString& text, PaneRect& area) override;
    bool GetPointHelp(PanePoint point, CPPString& text, PaneRect& area) override;
    bool ValidateCommand(std::int32_t command, bool& enabled, bool& marked) override;
    bool ProcessCommand(std::int32_t command) override;
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;

    // The last layout.
    const Rect& GetPlotRect() const { return mPlotRect; }
    std::int16_t GetLabelWidth() const { return mLabelWidth; }
    std::int16_t GetItemWidth() const { return mItemWidth; }
    std::int16_t GetBarWidth() const { return mBarWidth; }
    std::int16_t GetPlotHeight() const { return mPlotHeight; }
    bool HasVerticalLabels() const { return mVerticalLabels; }
    std::int16_t GetZeroY() const { return mZeroY; }
    std::int16_t GetStepHeight() const { return mStepHeight; }
    double GetPixelsPerUnit() const { return mPixelsPerUnit; }

private:
    std::int16_t ValueY(double value) const;
    // The centre of item i's slot.
    double ItemCentre(std::int16_t item) const;
    void DrawLegend(CPGraphicEnv* env, const Rect& rect);
    void DrawValueLabels(CPGraphicEnv* env);
    void DrawItemLabels(CPGraphicEnv* env);
    void DrawAxisLabel(CPGraphicEnv* env, double step, std::int16_t tick);
    // A bar's rectangle; a point's marker (a point of neither kind gets its centre).
    Rect BarRect(std::int16_t series, std::int16_t item, double value) const;
    Rect PointMarker(std::int16_t series, std::int16_t item, double value) const;
    // The amount's text and baseline for a value drawn from (x, y); false when none is shown.
    bool AmountText(std::int16_t series, std::int16_t y, double value, Str255 text, std::int16_t& baseline);
    // Which amounts the drawing shows: in each series the last one, and each other one whose text
    // falls on none shown before it in the series.
    void PlanAmounts(CPGraphicEnv* env);

    std::uint8_t mChartType = 4;
    std::uint8_t mColorMode = 1;
    std::uint8_t mShowLegend = 1;
    std::uint8_t mShowAmounts = 1;
    std::uint8_t mAmountsInPercent = 0;
    // The series' totals while a drawing runs; empty otherwise.
    std::vector<double> mDrawnTotals;
    // While a drawing runs, per series and item (from 1), whether its amount is shown.
    std::vector<std::vector<bool>> mAmountsShown;
    std::uint8_t mShowShadow = 1;
    std::uint8_t mShadowOffset = 5;
    std::uint8_t mShowGrid = 1;
    std::int16_t mSelectedSeries = 0;
    std::int16_t mSelectedItem = 0;
    std::int16_t mMarkerSize = 8;
    Rect mPlotRect{};
    std::int16_t mLabelWidth = 0;
    std::int16_t mItemWidth = 0;
    std::int16_t mBarWidth = 0;
    std::int16_t mPlotHeight = 0;
    bool mVerticalLabels = false;
    std::int16_t mZeroY = 0;
    std::int16_t mStepHeight = 0;
    std::int16_t mStepMin = 0;
    std::int16_t mStepMax = 0;
    std::int16_t mScaleExponent = 0;
    double mPixelsPerUnit = 1.0;
};
