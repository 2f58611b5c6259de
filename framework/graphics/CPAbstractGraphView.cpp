/*
 * Handles the parts of a chart view that do not depend on how the chart is drawn: picking colours,
 * sending change messages and answering the chart commands. Colours come from the borrowed graph
 * or from the palette, as the view's colour mode decides. Commands are checked and carried out
 * through the virtual getters and setters, so a derived view supplies the state and this code
 * keeps nothing but the graph pointer. Broadcasts point at local variables, so a listener must
 * copy what it wants to keep.
 */
#include "framework/graphics/CPAbstractGraphView.h"

#include "framework/graphics/CPGraph.h"
#include "framework/graphics/CPGraphicEnv.h"
#include "framework/graphics/GraphicFunctions.h"

CPAbstractGraphView::CPAbstractGraphView(CPGraph* graph, CPPaneContainer* window, CPPaneContainer* parent,
                                         std::uint32_t id, std::int32_t left, std::int32_t top, std::int32_t width,
                                         std::int32_t height, std::uint32_t resizeFlags)
    : CPView(window, parent, id, left, top, width, height, resizeFlags), mGraph(graph) {}

CPAbstractGraphView::~CPAbstractGraphView() = default;

void CPAbstractGraphView::GetSeriesColor(std::int16_t series, RGBColor& color) {
    if (series < 1) {
        color = graphic_colors::kBlack;
        return;
    }
    mGraph->GetSeriesColor(series, color);
}

void CPAbstractGraphView::GetItemColor(CPGraphicEnv* env, std::int16_t series, std::int16_t item, RGBColor& color) {
    double value = 0;
    // GetValue fills color itself, so this early return leaves env's fore colour as it was; the
    // palette branch alone goes through env.
    if (GetColorMode() == 1 && mGraph->GetValue(series, item, value, color))
        return;
    env->SetSeriesColor(item, color);
}

void CPAbstractGraphView::ApplySeriesColor(CPGraphicEnv* env, std::int16_t series) {
    if (series < 1)
        return;
    RGBColor color = graphic_colors::kBlack;
    GetSeriesColor(series, color);
    env->SetRGBColor(color);
}

void CPAbstractGraphView::ApplyItemColor(CPGraphicEnv* env, std::int16_t series, std::int16_t item) {
    RGBColor color = graphic_colors::kBlack;
    const std::uint8_t mode = GetColorMode();
    double value = 0;
    // The condition also does the work: in mode 1 a successful GetValue has already put the item's
    // own colour in color. The leading :: is needed because the member GetSeriesColor hides the
    // palette function of that name.
    if (mode == 0 || (mode == 1 && !mGraph->GetValue(series, item, value, color)))
        ::GetSeriesColor(item, color);
    env->SetRGBColor(color);
}

void CPAbstractGraphView::BroadcastShort(std::int32_t message, std::int16_t value) {
    BroadcastMessage(cp_graph_view_message::kKind, message, &value);
}

void CPAbstractGraphView::BroadcastSelection(std::int16_t series, std::int16_t item) {
    std::int16_t parameter[2] = {series, item};
    BroadcastMessage(cp_graph_view_message::kKind, cp_graph_view_message::kSelection, parameter);
}

bool CPAbstractGraphView::ValidateChartCommand(std::int32_t command, bool& enabled, bool& marked) {
    using namespace chart_command;
    // Commands 910 to 914 map to types 0 to 4 by subtraction, so 912 is type 2, points; the type
    // and command numbers must stay in the same order.
    if (command >= kCurves && command < kPie) {
        enabled = true;
        marked = GetChartType() == command - kCurves;
        return true;
    }
    switch (command) {
    case kPie:
        // The pie is never offered.
        enabled = false;
        marked = false;
        return true;
    case kGrid: enabled = true; marked = GetShowGrid(); return true;
    case kLegend: enabled = true; marked = GetShowLegend(); return true;
    case kValueTable: enabled = true; marked = GetShowValueTable(); return true;
    case kColorMode: enabled = true; marked = GetColorMode() == 0; return true;
    case kAmounts: enabled = true; marked = GetShowAmounts(); return true;
    // Percentages can be switched while amounts are shown, but the mark reports the stored setting
    // either way.
    case kPercent: enabled = GetShowAmounts(); marked = GetAmountsInPercent(); return true;
    default: return false;
    }
}

bool CPAbstractGraphView::ProcessChartCommand(std::int32_t command) {
    using namespace chart_command;
    if (command >= kCurves && command < kPie) {
        SetChartType(static_cast<std::uint8_t>(command - kCurves));
        return true;
    }
    switch (command) {
    // Claimed as handled though nothing changes, in step with ValidateChartCommand disabling it.
    case kPie: return true;
    case kGrid: SetShowGrid(!GetShowGrid()); return true;
    case kLegend: SetShowLegend(!GetShowLegend()); return true;
    case kValueTable: SetShowValueTable(!GetShowValueTable()); return true;
    case kColorMode: SetColorMode(GetColorMode() != 1 ? 1 : 0); return true;
    case kAmounts: SetShowAmounts(!GetShowAmounts()); return true;
    case kPercent: SetAmountsInPercent(!GetAmountsInPercent()); return true;
    default: return false;
    }
}
