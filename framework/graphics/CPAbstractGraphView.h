#pragma once
// The framework's chart pane: a view that shows one graph and broadcasts its own changes
// ('GRAV'), with the operations every chart view offers (type, colour mode, grid, legend, value
// table, amounts, percentages, selection, detail), so that windows and menus drive any chart view
// alike. The graph is borrowed: the chart's owner keeps it alive.

#include "framework/foundation/core/CPBroadcaster.h"
#include "framework/foundation/core/CPDrawingTypes.h"
#include "framework/views/CPView.h"

#include <cstdint>

class CPGraph;
class CPGraphicEnv;

// 'GRAV' messages of a chart view.
namespace cp_graph_view_message {
constexpr OSType kKind = FourCC("GRAV");
constexpr std::int32_t kChartType = 1;  // i16 type
constexpr std::int32_t kColorMode = 2;  // i16 mode
constexpr std::int32_t kSelection = 3;  // two i16: series, item
}  // namespace cp_graph_view_message

// Chart types.
namespace cp_chart_type {
constexpr std::uint8_t kCurves = 0;
constexpr std::uint8_t kAreas = 1;
constexpr std::uint8_t kPoints = 2;
constexpr std::uint8_t kLinkedPoints = 3;
constexpr std::uint8_t kBars = 4;
constexpr std::uint8_t kPie = 5;
}  // namespace cp_chart_type

// The chart commands.
namespace chart_command {
constexpr std::int32_t kCurves = 910;
constexpr std::int32_t kPie = 915;
constexpr std::int32_t kGrid = 920;
constexpr std::int32_t kLegend = 921;
constexpr std::int32_t kValueTable = 922;
constexpr std::int32_t kColorMode = 923;
constexpr std::int32_t kAmounts = 924;
constexpr std::int32_t kPercent = 925;
}  // namespace chart_command

class CPAbstractGraphView : public CPView, public CPBroadcaster {
public:
    CPAbstractGraphView(CPGraph* graph, CPPaneContainer* window, CPPaneContainer* parent, std::uint32_t id,
                        std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height,
                        std::uint32_t resizeFlags);
    ~CPAbstractGraphView() override;

    CPGraph* GetGraph() const { return mGraph; }

    // Rebuilds after a change.
    virtual void LoadGraph() = 0;
    virtual void SetChartType(std::uint8_t type) = 0;
    virtual std::uint8_t GetChartType() = 0;
    // 0: items coloured by their number from the palette; 1: each item's own colour.
    virtual void SetColorMode(std::uint8_t mode) = 0;
    virtual std::uint8_t GetColorMode() = 0;
    virtual void SetShowGrid(bool on) = 0;
    virtual bool GetShowGrid() = 0;
    virtual void SetShowLegend(bool on) = 0;
    virtual bool GetShowLegend() = 0;
    virtual void SetShowValueTable(bool on) = 0;
    virtual bool GetShowValueTable() = 0;
    virtual void SetShowAmounts(bool on) = 0;
    virtual bool GetShowAmounts() = 0;
    virtual void SetAmountsInPercent(bool on) = 0;
    virtual bool GetAmountsInPercent() = 0;
    virtual void SetSelection(std::int16_t series, std::int16_t item) = 0;
    virtual void ClearSelection() = 0;
    virtual void OpenItemDetail(std::int16_t series, std::int16_t item) = 0;

    // Black for a series below 1.
    virtual void GetSeriesColor(std::int16_t series, RGBColor& color);
    // In colour mode 1 the item's own colour when it has a value; otherwise the palette's colour
    // of the item number, made the fore colour.
    virtual void GetItemColor(CPGraphicEnv* env, std::int16_t series, std::int16_t item, RGBColor& color);
    // The series' colour as the fore colour.
    virtual void ApplySeriesColor(CPGraphicEnv* env, std::int16_t series);
    // The item's colour by the colour mode as the fore colour (black for another mode).
    virtual void ApplyItemColor(CPGraphicEnv* env, std::int16_t series, std::int16_t item);

protected:
    // The chart commands 910 to 925 read through the view's getters and carried out through its
    // setters: true when the command is one of them.
    bool ValidateChartCommand(std::int32_t command, bool& enabled, bool& marked);
    bool ProcessChartCommand(std::int32_t command);
    void BroadcastShort(std::int32_t message, std::int16_t value);
    void BroadcastSelection(std::int16_t series, std::int16_t item);

private:
    CPGraph* mGraph;
};
