/*
 * Draws a graph as curves, areas, points, linked points or bars with axes, labels, legend, grid
 * and amounts, and turns mouse positions back into series and item. ComputeLayout derives the
 * geometry from the pane and the graph's scale and leaves it in shared fields; the drawing, hit
 * testing and help code read those fields, so a layout must come first. DrawChart runs the passes
 * in order, using totals and an amount plan that live for one drawing. Setters and graph messages
 * do no drawing of their own: they invalidate the view, and the next paint lays out again.
 */
#include "framework/graphics/CPGraphView.h"

#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/NumberText.h"
#include "framework/graphics/CPGraph.h"
#include "framework/graphics/CPGraphicEnv.h"
#include "framework/graphics/CPQuartzGraphicEnv.h"
#include "platform/charts/LabelSpacing.h"
#include "platform/graphics/MeasuringContext.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace {

constexpr std::int16_t kChartFont = 3;
constexpr std::int16_t kChartSize = 9;
constexpr std::int16_t kBold = 1;
constexpr std::int16_t kTextMode = 1;
// Item labels under the axis, and their height when written one character per line.
constexpr std::int16_t kLabelHeight = 15;
// Room for kVerticalCharacters characters 11 pixels apart, 7 × 11, the spacing DrawItemLabels
// uses; change them together.
constexpr std::int16_t kVerticalLabelHeight = 77;
constexpr int kVerticalCharacters = 7;
constexpr std::int16_t kLegendHeight = 30;

std::int16_t Short(double value) {
    return static_cast<std::int16_t>(static_cast<std::int32_t>(value));
}

// Pascal strings: a length byte, then the characters. The literals are split because 0 and abc are
// hex digits too and would otherwise be read as part of the hex escape.
const unsigned char kZero[] = "\x01" "0";
const unsigned char kMeasure[] = "\x03" "abc";

}  // namespace

CPGraphView::CPGraphView(CPGraph* graph, CPPaneContainer* window, CPPaneContainer* parent, std::uint32_t id,
                         std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height,
                         std::uint32_t resizeFlags)
    : CPAbstractGraphView(graph, window, parent, id, left, top, width, height, resizeFlags) {
    if (graph != nullptr)
        graph->AddListener(this);
}

CPGraphView::~CPGraphView() = default;

void CPGraphView::LoadGraph() {}

void CPGraphView::SetChartType(std::uint8_t type) {
    mChartType = type;
    // The type decides the colour mode anew, so a mode chosen earlier is lost and a caller wanting
    // another must set it after the type. No colour mode message goes out for this.
    mColorMode = type == cp_chart_type::kPie ? 0 : 1;
    Invalidate();
    BroadcastShort(cp_graph_view_message::kChartType, type);
}

void CPGraphView::SetColorMode(std::uint8_t mode) {
    mColorMode = mode;
    Invalidate();
    BroadcastShort(cp_graph_view_message::kColorMode, mode);
}

void CPGraphView::SetShowGrid(bool on) {
    mShowGrid = on ? 1 : 0;
    Invalidate();
}

void CPGraphView::SetShowLegend(bool on) {
    mShowLegend = on ? 1 : 0;
    Invalidate();
}

void CPGraphView::SetShowAmounts(bool on) {
    mShowAmounts = on ? 1 : 0;
    Invalidate();
}

void CPGraphView::SetAmountsInPercent(bool on) {
    mAmountsInPercent = on ? 1 : 0;
    Invalidate();
}

void CPGraphView::SetSelection(std::int16_t series, std::int16_t item) {
    // Selecting the same item again causes neither a repaint nor a broadcast.
    if (series == mSelectedSeries && item == mSelectedItem)
        return;
    mSelectedSeries = series;
    mSelectedItem = item;
    Invalidate();
    BroadcastSelection(series, item);
}

void CPGraphView::ClearSelection() {
    mSelectedSeries = 0;
    Invalidate();
}

void CPGraphView::OpenItemDetail(std::int16_t series, std::int16_t item) {
    GetGraph()->ShowItemDetail(series, item);
}

void CPGraphView::ComputeLayout(const Rect& rect) {
    CPGraph& graph = *GetGraph();
    const std::int16_t series = graph.CountSeries();
    const std::int16_t items = graph.GetItemCount();
    // Leaves the former layout standing, and avoids dividing by zero items or series below.
    if (series < 1 || items < 1)
        return;
    // Measured off screen: focusing the pane's view would repaint it, and the paint lays out again.
    const std::unique_ptr<platform::GraphicsContext> context = platform::MakeMeasuringContext();
    CPQuartzGraphicEnv measuring(context.get(), Rect{0, 0, 1, 1}, true);
    CPGraphicEnv* env = &measuring;
    env->SetTextAttributes(kChartFont, kChartSize, 0, kTextMode);
    const std::int16_t inset = static_cast<std::int16_t>(mShadowOffset + 1);
    Rect area{static_cast<std::int16_t>(rect.top + inset), static_cast<std::int16_t>(rect.left + inset),
              static_cast<std::int16_t>(rect.bottom - inset), static_cast<std::int16_t>(rect.right - inset)};
    std::uint16_t exponent = 0;
    graph.GetScaleMin(mStepMin, exponent);
    graph.GetScaleMax(mStepMax, exponent);
    mScaleExponent = static_cast<std::int16_t>(exponent);
    // As wide as the exponent plus two zeros, and 10 pixels more: with zeros 5 pixels wide and
    // exponent 2, 10 + 4 × 5 = 30.
    mLabelWidth = static_cast<std::int16_t>(10 + (mScaleExponent + 2) * env->TextWidth(kZero));
    // Integer division keeps bars and slots on whole pixels at the cost of a margin on the right.
    // With 317 pixels, 10 items and 3 series, plotWidth is 310, a bar 10 and a slot 30, so the
    // plot covers 300. More bars than pixels give a width of 0, which HitTest checks for.
    const std::int32_t plotWidth = (area.right - (area.left + mLabelWidth)) / items * items;
    mBarWidth = static_cast<std::int16_t>(plotWidth / (items * series));
    mItemWidth = static_cast<std::int16_t>(series * mBarWidth);
    // The test is whether three letters fit a slot; if not, labels are written downwards and take
    // more height from the plot.
    mVerticalLabels = env->TextWidth(kMeasure) > mItemWidth;
    const std::int16_t labelHeight = mVerticalLabels ? kVerticalLabelHeight : kLabelHeight;
    const std::int32_t steps = mStepMax - mStepMin;
    // A step is a whole number of pixels, so tick and grid lines are evenly spaced. Steps from -1
    // to 3 in an area 225 high with flat labels give (225 - 15 - 5) / 4 = 51. There are 0 steps
    // when both extremes are 0, and the fixed 10 then avoids a division by zero.
    mStepHeight = steps == 0 ? 10 : static_cast<std::int16_t>((area.bottom - (area.top + labelHeight) - 5) / steps);
    mPlotHeight = static_cast<std::int16_t>(mStepHeight * steps);
    // The zero line lies mStepMax steps below the top edge and its 5 pixel gap: 51 × 3 + 5 = 158
    // in the same example.
    mZeroY = static_cast<std::int16_t>(area.top + mStepHeight * mStepMax + 5);
    // Pixels for one unit of value, not for one axis step: with exponent 2, 204 pixels over 400
    // units give 0.51, so a value of 250 stands 127.5 pixels above zero.
    mPixelsPerUnit = steps == 0 ? 1.0 : mPlotHeight / (std::pow(10.0, mScaleExponent) * steps);
    mPlotRect = area;
}

std::int16_t CPGraphView::ValueY(double value) const {
    return Short(mZeroY - value * mPixelsPerUnit);
}

double CPGraphView::ItemCentre(std::int16_t item) const {
    // Items count from 1, so subtracting 0.5 lands in the middle of the slot: item 2 with slots of
    // 30 is 45 pixels from the axis.
    return mPlotRect.left + mLabelWidth + mItemWidth * (item - 0.5);
}

void CPGraphView::Draw(CPGraphicEnv* env, const PaneRect& area, const PaneRect&) {
    if (mChartType <= cp_chart_type::kBars)
        DrawChart(env, area);
}

void CPGraphView::DrawLegend(CPGraphicEnv* env, const Rect& rect) {
    CPGraph& graph = *GetGraph();
    const std::int16_t series = graph.CountSeries();
    env->PenNormal();
    // Divides by the series count: DrawChart calls here with at least one series.
    const std::int16_t w = static_cast<std::int16_t>(((rect.right - 5) - (rect.left + 5)) / series);
    env->FrameRect(Rect{static_cast<std::int16_t>(rect.top + 5), static_cast<std::int16_t>(rect.left + 5),
                        static_cast<std::int16_t>(rect.top + 25), static_cast<std::int16_t>(rect.left + 5 + series * w)});
    const bool squares = mChartType == cp_chart_type::kBars ||
                         ((mChartType == cp_chart_type::kPoints || mChartType == cp_chart_type::kLinkedPoints) &&
                          mColorMode == 1);
    for (std::int16_t s = 1; s <= series; ++s) {
        const std::int16_t x = static_cast<std::int16_t>(rect.left + 5 + (s - 1) * w);
        ApplySeriesColor(env, s);
        if (squares) {
            const Rect swatch{static_cast<std::int16_t>(rect.top + 11), static_cast<std::int16_t>(x + 5),
                              static_cast<std::int16_t>(rect.top + 19), static_cast<std::int16_t>(x + 13)};
            env->FillRect(swatch);
            env->SetRGBColor(graphic_colors::kBlack);
            env->FrameRect(swatch);
        } else {
            env->SetLineWidth(2);
            env->MoveTo(static_cast<std::int16_t>(x + 5), static_cast<std::int16_t>(rect.top + 15));
            env->LineTo(static_cast<std::int16_t>(x + 13), static_cast<std::int16_t>(rect.top + 15));
            env->SetLineWidth(1);
            env->SetRGBColor(graphic_colors::kBlack);
        }
        env->SetTextAttributes(kChartFont, kChartSize, kBold, kTextMode);
        Str255 name;
        name[0] = 0;
        graph.GetSeriesName(s, name);
        // Lowering the length byte cuts the last character. The test for 0 stops an empty name
        // from wrapping round to a length of 255.
        while (name[0] > 0 && env->TextWidth(name) > w - 15)
            --name[0];
        env->DrawText(static_cast<std::int16_t>(x + 20), static_cast<std::int16_t>(rect.top + 19), name);
    }
}

void CPGraphView::DrawAxisLabel(CPGraphicEnv* env, double step, std::int16_t tick) {
    const std::int16_t axis = static_cast<std::int16_t>(mPlotRect.left + mLabelWidth);
    // The step counts axis units and may be a fraction: 2.5 at exponent 2 is placed halfway
    // between two whole steps and stands for 250.
    const std::int16_t y = Short(mZeroY - mStepHeight * step);
    env->MoveTo(static_cast<std::int16_t>(axis - tick), y);
    env->LineTo(axis, y);
    Str255 text;
    DoubleToPString(text, 0, false, step * std::pow(10.0, mScaleExponent));
    env->DrawTextRight(static_cast<std::int16_t>(axis - 5), static_cast<std::int16_t>(y + 4), text);
}

void CPGraphView::DrawValueLabels(CPGraphicEnv* env) {
    for (std::int16_t k = mStepMin; k <= mStepMax; ++k)
        DrawAxisLabel(env, k, 2);
    // Labels grow denser with the step height: above 20 pixels the halves are added, and from 61
    // the quarters, with a shorter tick. Steps -1 to 3 at 51 pixels thus get five whole and four
    // half labels.
    if (mStepHeight > 20) {
        for (std::int16_t k = mStepMin; k < mStepMax; ++k)
            DrawAxisLabel(env, k + 0.5, 2);
    }
    if (mStepHeight >= 61) {
        for (std::int16_t k = mStepMin; k < mStepMax; ++k) {
            DrawAxisLabel(env, k + 0.25, 1);
            DrawAxisLabel(env, k + 0.75, 1);
        }
    }
}

void CPGraphView::DrawItemLabels(CPGraphicEnv* env) {
    CPGraph& graph = *GetGraph();
    const std::int16_t items = graph.GetItemCount();
    const std::int16_t axis = static_cast<std::int16_t>(mPlotRect.left + mLabelWidth);
    const std::int16_t base = static_cast<std::int16_t>(mPlotRect.top + mPlotHeight + 5);
    const bool colour = CanDrawRelief(env);
    for (std::int16_t i = 1; i <= items; ++i) {
        const std::int16_t slotLeft = static_cast<std::int16_t>(axis + (i - 1) * mItemWidth);
        const std::int16_t slotRight = static_cast<std::int16_t>(axis + i * mItemWidth);
        env->SetRGBColor(graphic_colors::kBlack);
        env->MoveTo(slotRight, base);
        env->LineTo(slotRight, static_cast<std::int16_t>(base + 2));
        env->SetTextAttributes(kChartFont, kChartSize, i == mSelectedItem ? kBold : 0, kTextMode);
        // In this mode items are coloured by number, so a label in the palette colour of the same
        // number serves as their key.
        if (mColorMode == 0 && colour) {
            RGBColor color;
            env->SetSeriesColor(i, color);
        }
        Str255 label;
        graph.GetItemLabel(i, label);
        if (!mVerticalLabels) {
            while (label[0] > 0 && env->TextWidth(label) > mItemWidth - 2)
                --label[0];
            env->DrawTextCentered(slotLeft, slotRight, static_cast<std::int16_t>(mPlotRect.top + mPlotHeight + 17),
                                  label);
            continue;
        }
        for (int j = 1; j <= std::min<int>(label[0], kVerticalCharacters); ++j) {
            // A Pascal string of one character. Lines are 11 pixels apart, and the first sits 17
            // below the plot's height, on the same baseline as a flat label.
            const unsigned char character[2] = {1, label[j]};
            env->DrawTextCentered(slotLeft, slotRight,
                                  static_cast<std::int16_t>(mPlotRect.top + mPlotHeight + 6 + 11 * j), character);
        }
    }
}

void CPGraphView::DrawChart(CPGraphicEnv* env, const Rect& rect) {
    CPGraph& graph = *GetGraph();
    Rect area = rect;
    // The legend takes its strip before the layout, which then sees the reduced area. HitTest cuts
    // off the same height; if the two differed, clicks would be matched against shifted items.
    if (mShowLegend != 0 && graph.CountSeries() >= 1) {
        DrawLegend(env, area);
        area.top = static_cast<std::int16_t>(area.top + kLegendHeight);
    }
    ComputeLayout(area);
    env->PenNormal();
    env->SetTextAttributes(kChartFont, kChartSize, 0, kTextMode);
    const std::int16_t series = graph.CountSeries();
    const std::int16_t items = graph.GetItemCount();
    // Each amount shown asks its series' total: summed once for the whole drawing, not once an item
    // (30,000 items summed 30,000 values each).
    mDrawnTotals.clear();
    for (std::int16_t s = 1; s <= series; ++s)
        mDrawnTotals.push_back(graph.GetSeriesTotal(s, true));
    // Comes after the layout and the totals because it works out the position and text of the
    // amounts from both, and before the items, which consult the plan.
    PlanAmounts(env);
    // Shadows are drawn for all items first, so that none falls over a neighbouring bar.
    if (mShowShadow != 0 && CanDrawRelief(env)) {
        for (std::int16_t s = 1; s <= series; ++s)
            for (std::int16_t i = 1; i <= items; ++i)
                DrawItem(env, s, i, true);
    }
    env->Reset();
    // A reset leaves the context's colour alone: after the shadow pass (the areas themselves) it is
    // still the last series'.
    env->SetRGBColor(graphic_colors::kBlack);
    const std::int16_t axis = static_cast<std::int16_t>(mPlotRect.left + mLabelWidth);
    const std::int16_t bottom = static_cast<std::int16_t>(mPlotRect.top + mPlotHeight + 5);
    const std::int16_t end = static_cast<std::int16_t>(axis + mItemWidth * items);
    env->MoveTo(axis, static_cast<std::int16_t>(mPlotRect.top + 5));
    env->LineTo(axis, bottom);
    env->LineTo(end, bottom);
    DrawValueLabels(env);
    if (mShowGrid != 0) {
        env->Reset();
        if (CanDrawRelief(env))
            env->SetRGBColor(graphic_colors::kLightGrey);
        // The line at mStepMin is left out, since it coincides with the bottom axis.
        for (std::int16_t k = static_cast<std::int16_t>(mStepMin + 1); k <= mStepMax; ++k) {
            const std::int16_t y = static_cast<std::int16_t>(mZeroY - mStepHeight * k);
            env->MoveTo(axis, y);
            env->LineTo(end, y);
        }
        env->SetRGBColor(graphic_colors::kBlack);
    }
    env->Reset();
    // With negative values the zero line lies above the bottom axis, so it is drawn separately,
    // grid or not.
    env->MoveTo(axis, mZeroY);
    env->LineTo(end, mZeroY);
    DrawItemLabels(env);
    for (std::int16_t s = 1; s <= series; ++s)
        for (std::int16_t i = 1; i <= items; ++i)
            DrawItem(env, s, i, false);
    // An empty list has a meaning of its own: AmountText then asks the graph for the total and
    // DrawAmount applies no plan. Left filled, both would go on using figures of a past drawing.
    mDrawnTotals.clear();
    mAmountsShown.clear();
}

void CPGraphView::DrawItem(CPGraphicEnv* env, std::int16_t series, std::int16_t item, bool shadowPass) {
    env->Reset();
    CPGraph& graph = *GetGraph();
    double value = 0;
    // CPGraph's FindValue returns exactly 1.0 or 0.0, so the comparison is exact. A series may be
    // shorter than the item count; items past its end are skipped, while a stored 0 is drawn.
    if (graph.FindValue(series, item, value) == 0.0)
        return;
    if (mChartType == cp_chart_type::kBars) {
        const Rect bar = BarRect(series, item, value);
        if (shadowPass) {
            env->SetRGBColor(graphic_colors::kLightGrey);
            // The shadow lies up and to the right by mShadowOffset; the inset in ComputeLayout
            // keeps room for it.
            env->FillRect(Rect{static_cast<std::int16_t>(bar.top - mShadowOffset),
                               static_cast<std::int16_t>(bar.left + mShadowOffset),
                               static_cast<std::int16_t>(bar.bottom - mShadowOffset),
                               static_cast<std::int16_t>(bar.right + mShadowOffset)});
            return;
        }
        ApplyItemColor(env, series, item);
        env->FillRect(bar);
        env->Reset();
        env->SetRGBColor(graphic_colors::kBlack);
        env->SetAntialias(false);
        const bool selected = series == mSelectedSeries && item == mSelectedItem;
        if (selected)
            env->SetLineWidth(3);
        env->FrameRect(bar);
        if (selected)
            env->SetLineWidth(1);
        DrawAmount(env, series, item, static_cast<std::int16_t>((bar.left + bar.right) / 2),
                   value > 0 ? bar.top : bar.bottom, value);
        return;
    }
    double previous = 0;
    // A segment is drawn by the item at its right end, so item 1 adds none.
    if (item > 1 && graph.FindValue(series, static_cast<std::int16_t>(item - 1), previous) != 0.0) {
        const std::int16_t x1 = Short(ItemCentre(static_cast<std::int16_t>(item - 1)));
        const std::int16_t x2 = Short(ItemCentre(item));
        ApplySeriesColor(env, series);
        if (mChartType == cp_chart_type::kAreas) {
            // Points are given as vertical, then horizontal. The outline runs along the values, to
            // the zero line and back, and repeats its first corner to close.
            const Point polygon[] = {{ValueY(previous), x1}, {ValueY(value), x2}, {mZeroY, x2}, {mZeroY, x1},
                                     {ValueY(previous), x1}};
            env->FillPolygon(polygon, 5);
        } else if (mChartType != cp_chart_type::kPoints) {
            if (mChartType == cp_chart_type::kLinkedPoints && mColorMode == 1)
                env->SetRGBColor(graphic_colors::kBlack);
            env->SetAntialias(true);
            env->MoveTo(x1, ValueY(previous));
            env->LineTo(x2, ValueY(value));
        }
        // Drawn again because the segment just added runs over the marker of the previous item.
        DrawPoint(env, series, static_cast<std::int16_t>(item - 1), previous);
    }
    DrawPoint(env, series, item, value);
}

Rect CPGraphView::BarRect(std::int16_t series, std::int16_t item, double value) const {
    // Bars of an item stand side by side, and the extra pixel on the right makes neighbours share
    // a frame line. With bars of 10 and slots of 30, series 2 of item 3 spans 70 to 81 from the
    // axis and series 3 starts at 80.
    const std::int16_t left = static_cast<std::int16_t>(mPlotRect.left + mLabelWidth + mItemWidth * (item - 1) +
                                                        mBarWidth * (series - 1));
    return Rect{value > 0 ? ValueY(value) : mZeroY, left,
                value >= 0 ? static_cast<std::int16_t>(mZeroY + 1) : ValueY(value),
                static_cast<std::int16_t>(left + mBarWidth + 1)};
}

Rect CPGraphView::PointMarker(std::int16_t series, std::int16_t item, double value) const {
    const std::int16_t x = Short(ItemCentre(item));
    const std::int16_t y = ValueY(value);
    const bool selected = series == mSelectedSeries && item == mSelectedItem;
    // Stays 0 for an unselected item on curves and areas: the rectangle is then empty and sits on
    // the value itself, which still gives PlanAmounts its anchor.
    std::int16_t half = 0;
    if (mChartType == cp_chart_type::kPoints || mChartType == cp_chart_type::kLinkedPoints)
        half = static_cast<std::int16_t>((selected ? 10 : mMarkerSize) / 2);
    else if (selected)
        half = static_cast<std::int16_t>(mMarkerSize / 2);
    return Rect{static_cast<std::int16_t>(y - half), static_cast<std::int16_t>(x - half),
                static_cast<std::int16_t>(y + half), static_cast<std::int16_t>(x + half)};
}

void CPGraphView::DrawPoint(CPGraphicEnv* env, std::int16_t series, std::int16_t item, double value) {
    const std::int16_t x = Short(ItemCentre(item));
    const std::int16_t y = ValueY(value);
    const bool selected = series == mSelectedSeries && item == mSelectedItem;
    std::int16_t top = y;
    std::int16_t bottom = y;
    if (mChartType == cp_chart_type::kPoints || mChartType == cp_chart_type::kLinkedPoints) {
        const Rect marker = PointMarker(series, item, value);
        ApplyItemColor(env, series, item);
        env->FillRect(marker);
        env->SetRGBColor(graphic_colors::kBlack);
        const bool former = env->SetAntialias(false);
        if (selected)
            env->SetLineWidth(2);
        env->FrameRect(marker);
        if (selected)
            env->SetLineWidth(1);
        env->SetAntialias(former);
        top = marker.top;
        bottom = marker.bottom;
    } else if (selected) {
        const Rect circle = PointMarker(series, item, value);
        env->SetLineWidth(2);
        env->FrameOval(circle);
        env->SetLineWidth(1);
        top = circle.top;
        bottom = circle.bottom;
    }
    DrawAmount(env, series, item, x, value > 0 ? top : bottom, value);
}

bool CPGraphView::AmountText(std::int16_t series, std::int16_t y, double value, Str255 text, std::int16_t& baseline) {
    if (mShowAmounts == 0 || value == 0)
        return false;
    const double total = series >= 1 && static_cast<std::size_t>(series) <= mDrawnTotals.size()
                             ? mDrawnTotals[static_cast<std::size_t>(series - 1)]
                             : GetGraph()->GetSeriesTotal(series, true);
    if (!(total > 0))
        return false;
    if (mAmountsInPercent != 0) {
        // The total sums absolute values, so 30 and -10 count as 75 and 25 percent. The fraction
        // is cut off, not rounded.
        NumToPString(static_cast<std::int32_t>(std::fabs(value) * 100 / total), text);
        text[++text[0]] = '%';
    } else {
        DoubleToPString(text, 0, false, value);
    }
    const double unit = std::pow(10.0, mScaleExponent);
    const double length = std::fabs(value) * mPixelsPerUnit;
    if (value > 0) {
        // Room is the distance from the value to the end of the axis. With 15 pixels or less, and
        // a length above 14 to hold the text, the amount moves inside. At 0.51 pixels a unit and
        // an axis up to 300, 290 leaves 5.1 and goes inside at y + 15, while 250 leaves 25.5 and
        // goes above at y - 10.
        const double room = (mStepMax * unit - value) * mPixelsPerUnit;
        baseline = static_cast<std::int16_t>(room <= 15 && length > 14 ? y + 15 : y - 10);
    } else {
        const double room = (value - mStepMin * unit) * mPixelsPerUnit;
        baseline = static_cast<std::int16_t>(room <= 15 && length > 14 ? y - 10 : y + 15);
    }
    return true;
}

void CPGraphView::DrawAmount(CPGraphicEnv* env, std::int16_t series, std::int16_t item, std::int16_t x, std::int16_t y,
                             double value) {
    // While a drawing runs, an amount that would fall on another is left out.
    if (!mAmountsShown.empty() && !mAmountsShown[static_cast<std::size_t>(series - 1)][static_cast<std::size_t>(item)])
        return;
    Str255 text;
    std::int16_t baseline = 0;
    if (!AmountText(series, y, value, text, baseline))
        return;
    env->SetTextAttributes(kChartFont, kChartSize, 0, kTextMode);
    if (mColorMode == 0)
        ApplySeriesColor(env, series);
    env->DrawTextCentered(x, x, baseline, text);
}

void CPGraphView::PlanAmounts(CPGraphicEnv* env) {
    mAmountsShown.clear();
    if (mShowAmounts == 0)
        return;
    CPGraph& graph = *GetGraph();
    const std::int16_t series = graph.CountSeries();
    const std::int16_t items = graph.GetItemCount();
    // One entry more than there are items, so that the item number is the index; entry 0 stays
    // unused.
    mAmountsShown.assign(static_cast<std::size_t>(std::max<std::int16_t>(series, 0)),
                         std::vector<bool>(static_cast<std::size_t>(std::max<std::int16_t>(items, 0)) + 1, false));
    env->SetTextAttributes(kChartFont, kChartSize, 0, kTextMode);
    // A line of text: its size, a quarter of it below the baseline; half a line kept clear
    // between amounts side by side, which would read as one.
    constexpr double kAbove = kChartSize * 0.75;
    constexpr double kBelow = kChartSize * 0.25;
    constexpr double kEnds = kChartSize * 0.25;
    for (std::int16_t s = 1; s <= series; ++s) {
        std::vector<bool>& shown = mAmountsShown[static_cast<std::size_t>(s - 1)];
        // The amount's box centred on the point's x, as DrawTextCentered places it; measured only
        // when asked for its width.
        auto box = [&](std::int16_t item, bool measured, platform::LabelBox& out) {
            double value = 0;
            if (graph.FindValue(s, item, value) == 0.0)
                return false;
            std::int16_t x = 0;
            std::int16_t y = 0;
            // The anchor must be the one DrawItem and DrawPoint hand to DrawAmount, or the plan
            // would judge positions that are not drawn.
            if (mChartType == cp_chart_type::kBars) {
                const Rect bar = BarRect(s, item, value);
                x = static_cast<std::int16_t>((bar.left + bar.right) / 2);
                y = value > 0 ? bar.top : bar.bottom;
            } else {
                const Rect marker = PointMarker(s, item, value);
                x = Short(ItemCentre(item));
                y = value > 0 ? marker.top : marker.bottom;
            }
            Str255 text;
            std::int16_t baseline = 0;
            if (!AmountText(s, y, value, text, baseline))
                return false;
            const std::int16_t width = measured ? env->TextWidth(text) : 0;
            const std::int16_t left = static_cast<std::int16_t>((x + x - width) / 2);
            // The width comes whole pixels, the text drawn reaches into the next one.
            out = platform::LabelBox::Turned(left, baseline, 0, measured ? width + 1 : 0, -kAbove, kBelow,
                                             kEnds);
            out.anchorX = x;
            return true;
        };
        // Starts anew for each series, so amounts of different series are not compared with one
        // another.
        platform::LabelSpacing drawn;
        std::int16_t last = items;
        platform::LabelBox aside;
        // The last amount is settled first and is shown in any case; the earlier ones have to
        // leave it room. Items without a value, or with value 0, have no amount and are passed
        // over.
        while (last >= 1 && !box(last, true, aside))
            --last;
        if (last < 1)
            continue;
        drawn.SetAside(aside);
        shown[static_cast<std::size_t>(last)] = true;
        for (std::int16_t i = 1; i < last; ++i) {
            platform::LabelBox start;
            // An amount whose middle already falls on one shown is not measured.
            if (!box(i, false, start) || !drawn.Fits(start))
                continue;
            platform::LabelBox whole;
            box(i, true, whole);
            shown[static_cast<std::size_t>(i)] = drawn.Take(whole);
        }
    }
}

bool CPGraphView::HitTest(PanePoint point, std::int16_t& series, std::int16_t& item) {
    CPGraph& graph = *GetGraph();
    PaneRect bounds;
    GetBounds(bounds);
    if (mShowLegend != 0 && graph.CountSeries() >= 1)
        bounds.top = static_cast<std::int16_t>(bounds.top + kLegendHeight);
    // Laid out afresh from the pane's bounds, so the answer does not depend on a drawing having
    // come first.
    ComputeLayout(bounds);
    // Slots narrower than a pixel cannot be told apart.
    if (mItemWidth < 1 || mBarWidth < 1 || mChartType > cp_chart_type::kBars)
        return false;
    const std::int32_t offset = point.h - (mPlotRect.left + mLabelWidth);
    if (offset < 0)
        return false;
    // With slots of 30 and bars of 10, an offset of 75 gives item 75 / 30 + 1 = 3, and for bars
    // the rest of 15 gives series 15 / 10 + 1 = 2.
    const std::int32_t hit = offset / mItemWidth + 1;
    if (hit > graph.GetItemCount())
        return false;
    // For bars the whole height of the column counts, not just the bar, so tiny values can be hit
    // too.
    if (mChartType == cp_chart_type::kBars) {
        item = static_cast<std::int16_t>(hit);
        series = static_cast<std::int16_t>(offset % mItemWidth / mBarWidth + 1);
        return true;
    }
    // Where markers overlap, the lowest series number wins.
    for (std::int16_t s = 1; s <= graph.CountSeries(); ++s) {
        double value = 0;
        if (graph.FindValue(s, static_cast<std::int16_t>(hit), value) == 0.0)
            continue;
        if (std::abs(point.v - ValueY(value)) < mMarkerSize / 2) {
            series = s;
            item = static_cast<std::int16_t>(hit);
            return true;
        }
    }
    return false;
}

bool CPGraphView::Click(CPGraphicEnv*, PanePoint point, std::int16_t, std::int16_t clickCount, std::uint16_t) {
    std::int16_t series = 0;
    std::int16_t item = 0;
    if (HitTest(point, series, item)) {
        SetSelection(series, item);
        if (clickCount == 2)
            OpenItemDetail(series, item);
    }
    return false;
}

bool CPGraphView::GetHelpText(PanePoint point, CPPString& text, PaneRect& area) {
    std::int16_t series = 0;
    std::int16_t item = 0;
    if (!HitTest(point, series, item))
        return false;
    CPGraph& graph = *GetGraph();
    Str255 help;
    // A length byte of 10 and the ten characters; the literal's closing zero is not copied. The
    // placeholders stand for series name, item label and value.
    std::memcpy(help, "\x0A" "^1,^2 : ^3", 11);
    Str255 part;
    part[0] = 0;
    graph.GetSeriesName(series, part);
    ReplaceParam(help, 1, part);
    graph.GetItemLabel(item, part);
    ReplaceParam(help, 2, part);
    // Stays 0 in the help when the series has no such item, since HitTest accepts a bar's column
    // without looking for a value.
    double value = 0;
    graph.FindValue(series, item, value);
    DoubleToPString(part, 0, false, value);
    ReplaceParam(help, 3, part);
    text = CPPString::FromPString(help);
    PaneRect bounds;
    GetBounds(bounds);
    const std::int16_t left = static_cast<std::int16_t>(mPlotRect.left + mLabelWidth + (item - 1) * mItemWidth);
    area = PaneRect{bounds.top, left, bounds.bottom, static_cast<std::int16_t>(left + mItemWidth)};
    return true;
}

bool CPGraphView::GetPointHelp(PanePoint point, CPPString& text, PaneRect& area) {
    return GetHelpText(point, text, area);
}

bool CPGraphView::ValidateCommand(std::int32_t command, bool& enabled, bool& marked) {
    return ValidateChartCommand(command, enabled, marked);
}

bool CPGraphView::ProcessCommand(std::int32_t command) {
    return ProcessChartCommand(command);
}

void CPGraphView::ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void*) {
    // The message numbers run without gaps from 1 to 6, so a new one must extend the range tested
    // here. Repainting suffices, as DrawChart recomputes layout, totals and plan.
    if (kind == cp_graph_message::kKind && number >= cp_graph_message::kSeriesCount &&
        number <= cp_graph_message::kValue && &broadcaster == GetGraph())
        Invalidate();
}
