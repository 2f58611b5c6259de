#include "platform/charts/graphicClassicalView.h"

#include "platform/charts/LabelSpacing.h"
#include "platform/charts/graphicChartsView.h"
#include "platform/charts/graphicClassicalPlot.h"
#include "platform/charts/graphicLayout.h"
#include "platform/system/NotificationCenter.h"

#include <algorithm>
#include <numbers>
#include <vector>

namespace platform {

namespace {

// Back to front: the others from the last down, the selected series in front.
std::vector<int> SeriesBackToFront(int selected, int count) {
    std::vector<int> order;
    for (int k = count; k >= 1; --k)
        if (k != selected)
            order.push_back(k);
    if (selected >= 1 && selected <= count)
        order.push_back(selected);
    return order;
}

// A category name's box: its line of text from its start, turned by the angle (radians).
LabelBox NameBox(double x, double y, double radians, double width, double lineHeight) {
    return LabelBox::Turned(x, y, radians, width, -lineHeight / 4, 3 * lineHeight / 4, lineHeight / 4);
}

// In a short rectangle the plot keeps this share of the height, the category names at most that.
constexpr float kPlotShare = 1.0f / 3;
constexpr float kNamesShare = 0.4f;

}  // namespace

graphicClassicalView::graphicClassicalView(const ViewRect& frame) : graphicBaseView(frame) {}

void graphicClassicalView::SetGraphic3D(bool) {
    type = k3D;
    SetNeedsDisplay();
}

void graphicClassicalView::SetGraphic2D(bool on) {
    if ((type & k3D) != 0)
        type = k2D;
    else
        type = on ? (type | k2D) : (type & ~k2D);
    SetNeedsDisplay();
}

void graphicClassicalView::SetGraphic2D_Pointe(bool on) {
    if ((type & k3D) != 0)
        type = k2D | kPoints;
    else
        type = on ? (type | kPoints) : (type & ~kPoints);
    SetNeedsDisplay();
}

void graphicClassicalView::SetShadow(bool on) {
    shadow = on;
    SetNeedsDisplay();
}

void graphicClassicalView::SetLine(bool on) {
    line = on;
    SetNeedsDisplay();
}

void graphicClassicalView::DrawRect(GraphicsContext& context, const ViewRect& rect) {
    SetPrinting(rect);
    {
        const KeptLayout laidOut(*this);
        FitToRect(context, rect);
        RaiseCeilingFor(context, ValueLabelsRoom(context));
        graphicBaseView::DrawRect(context, rect);
        DrawClassical(context, rect);
        DrawTitle(context, rect);
    }
    ResetPrinting(rect);
}

void graphicClassicalView::FitToRect(GraphicsContext& context, const ViewRect& rect) {
    if (theElements.empty())
        return;
    graphicLayout& layout = graphicLayout::Shared();
    const float H = static_cast<float>(rect.height);
    // The room the margins and the slant may take.
    const float room = (1 - kPlotShare) * H;
    if (layout.topMargin + layout.bottomMargin + decrochage <= room)
        return;
    // Each name starts its own length below the base line and runs up from there.
    const double lineHeight = context.MeasureText("0", attributes).height;
    const double radians = layout.labelAngle / 180.0 * std::numbers::pi;
    double reach = 0;
    for (const auto& element : theElements) {
        const std::string name = CategoryName(*element);
        if (name.empty())
            continue;
        const double width = context.MeasureText(name, attributes).width;
        const LabelBox box = NameBox(0, -width, radians, width, lineHeight);
        reach = std::max(reach, -*std::min_element(box.ys.begin(), box.ys.end()));
    }
    const float names = std::min(static_cast<float>(reach) + 2, kNamesShare * H);
    float scale = room / (layout.topMargin + layout.bottomMargin + decrochage);
    // Names deeper than the scaled bottom margin take their room from the top and the slant.
    if (layout.bottomMargin * scale < names)
        scale = std::max(0.0f, (room - names) / (layout.topMargin + decrochage));
    decrochage *= scale;
    profondeur = static_cast<std::int32_t>(static_cast<float>(profondeur) * scale);
    // The top margin no longer keeps the legend off the highest values' labels.
    PutLegendBesidePlot(context, scale);
    layout.topMargin = std::max(layout.topMargin * scale, static_cast<float>(profondeur) + 4);
    layout.bottomMargin = std::max(layout.bottomMargin * scale, names);
}

graphicBaseView::LabelRoom graphicClassicalView::ValueLabelsRoom(GraphicsContext& context) const {
    // A series' points stand its depth offset over the plot (the frontmost at a third of the
    // depth alone, else up to two thirds), its labels a sixth more, and a two-dimensional
    // curve's a few points more again; the ceiling and the floor run the whole depth back.
    const std::int32_t p = profondeur;
    const int series = std::min(type_of_graph, 3);
    const float highest = static_cast<float>(series == 1 ? p / 3 : 2 * p / 3);
    const float lowest = static_cast<float>(series == 1 ? p / 3 : 0);
    const float sixth = static_cast<float>(p / 6);
    const float j = type == k3D ? 0.0f : ((type & kPoints) != 0 ? 10.0f : 2.0f) * graphicLayout::Shared().lineWidth;
    std::vector<std::string> texts;
    for (const auto& element : theElements)
        for (int place = 1; place <= series; ++place)
            texts.push_back(LabelText(*element, Shown(*element, place)));
    const float reach = ValueLabelsReach(context, texts);
    // Labels of values below zero turn down from their points.
    return LabelRoom{highest + sixth + j + reach - static_cast<float>(p),
                     Ymin() < 0 ? reach + j - sixth - lowest : 0.0f};
}

graphicClassicalView::Plot graphicClassicalView::LabelledPlot(GraphicsContext& context, const ViewRect& rect) const {
    const graphicLayout& layout = graphicLayout::Shared();
    const float X0 = layout.leftMargin;
    const float X1 = static_cast<float>(rect.width) - layout.rightMargin;
    const ValueRange range = LabelledRange(PlotOf(X0, X1, Ymin(), Ymax(), rect).H, ValueLabelsRoom(context));
    return PlotOf(X0, X1, range.low, range.high, rect);
}

graphicClassicalView::Plot graphicClassicalView::PlotOf(float xmin, float xmax, float ymin, float ymax,
                                                         const ViewRect& rect) const {
    const graphicLayout& layout = graphicLayout::Shared();
    Plot plot;
    plot.X0 = xmin;
    plot.X1 = xmax;
    plot.s = decrochage;
    plot.H = static_cast<float>(rect.height) - (layout.topMargin + layout.bottomMargin + plot.s);
    plot.bottom = layout.bottomMargin;
    plot.ymin = ymin;
    plot.ymax = ymax;
    plot.w = theElements.empty() ? 0.0f : (xmax - xmin) / static_cast<float>(theElements.size());
    return plot;
}

void graphicClassicalView::DrawClassical(GraphicsContext& context, const ViewRect& rect) {
    if (theElements.empty())
        return;
    const graphicLayout& layout = graphicLayout::Shared();
    const float lineWidth = layout.lineWidth;
    const Plot plot = LabelledPlot(context, rect);
    const float X0 = plot.X0;
    const float X1 = plot.X1;
    StrokeLine(context, X0, plot.Base(X0), X1, plot.Base(X1), lineWidth);
    StrokeLine(context, X0, plot.Base(X0), X0, plot.Base(X0) + plot.H, lineWidth);
    // An empty range has no floor and ceiling to frame.
    if (plot.ymax != plot.ymin) {
        for (const float value : {plot.ymin, plot.ymax})
            DrawDepthLine(context, X0, X1, plot.Y(value, X0), plot.Y(value, X1), 4 * lineWidth, lineWidth);
    }
    DrawValueGrid(context, X0, X1, [&](float value, float x) { return plot.Y(value, x); });

    // The category names, as the value labels: each where it falls on none drawn before it, the
    // last one always.
    const double lineHeight = context.MeasureText("0", attributes).height;
    const double radians = layout.labelAngle / 180.0 * std::numbers::pi;
    auto nameAt = [&](std::size_t i, float tw) {
        const float e0 = X0 + static_cast<float>(i) * plot.w;
        const float e1 = X0 + static_cast<float>(i + 1) * plot.w;
        return ViewPoint{(e0 + e1) / 2 - tw / 2, (plot.Base(e0) + plot.Base(e1)) / 2 - tw};
    };
    auto nameBox = [&](std::size_t i, float tw) {
        const ViewPoint at = nameAt(i, tw);
        LabelBox box = NameBox(at.x, at.y, radians, tw, lineHeight);
        // Names are ordered by their slots.
        box.anchorX = X0 + (static_cast<float>(i) + 0.5f) * plot.w;
        return box;
    };
    auto width = [&](std::size_t i) {
        return static_cast<float>(context.MeasureText(CategoryName(*theElements[i]), attributes).width);
    };
    const std::size_t last = theElements.size() - 1;
    LabelSpacing names;
    names.SetAside(nameBox(last, width(last)));
    for (std::size_t i = 0; i < theElements.size(); ++i) {
        const float e0 = X0 + static_cast<float>(i) * plot.w;
        StrokeLine(context, e0, plot.Base(e0), e0, plot.Base(e0) - 6 * lineWidth, lineWidth);
        const std::string name = CategoryName(*theElements[i]);
        // A nameless category takes no room.
        if (name.empty())
            continue;
        const float tw = width(i);
        if (i == last || names.Take(nameBox(i, tw)))
            DrawTextAngle(context, name, nameAt(i, tw), layout.labelAngle, IsSelectedName(name));
    }

    const std::vector<int> order = SeriesBackToFront(period, std::min(type_of_graph, 3));
    const graphicElementsCharts& first = *theElements.front();
    const std::int32_t p = profondeur;
    const float third = static_cast<float>(p / 3);
    const float twoThirds = static_cast<float>(2 * p / 3);
    auto draw = [&](int place, float back, float front, bool solid) {
        const ChartColor color = first.ColorOf(place);
        const float r = static_cast<float>(color.red);
        const float g = static_cast<float>(color.green);
        const float b = static_cast<float>(color.blue);
        const float a = static_cast<float>(color.alpha);
        if (!solid) {
            DrawCourbe2D(context, front, place, X0, X1, front, plot.ymin, plot.ymax, rect, r, g, b, a, true);
            return;
        }
        DrawFaceArriereAvantProfondeur(context, back, place, X0, X1, back, plot.ymin, plot.ymax, rect, r, g, b, a,
                                       true);
        DrawContour(context, front, place, X0, X1, front, plot.ymin, plot.ymax, rect, r, g, b, a, true);
        DrawFaceArriereAvantProfondeur(context, front, place, X0, X1, front, plot.ymin, plot.ymax, rect, r, g, b, a,
                                       true);
        DrawAllPoints(context, front, place, X0, X1, front, plot.ymin, plot.ymax, rect, r, g, b, a, true);
    };
    if (type == k3D) {
        // Depth slots counted from the front: one series in the middle third, two at the back and front.
        const std::vector<int> depths = order.size() == 1 ? std::vector<int>{1}
                                       : order.size() == 2 ? std::vector<int>{2, 0}
                                                           : std::vector<int>{2, 1, 0};
        const float fronts[] = {0, third, twoThirds};
        const float backs[] = {third, twoThirds, static_cast<float>(p)};
        for (std::size_t k = 0; k < order.size(); ++k)
            draw(order[k], backs[depths[k]], fronts[depths[k]], true);
    } else if ((type & k2D) != 0) {
        const std::vector<float> offsets = order.size() == 1 ? std::vector<float>{third}
                                           : order.size() == 2 ? std::vector<float>{twoThirds, third}
                                                               : std::vector<float>{twoThirds, third, 0};
        for (std::size_t k = 0; k < order.size(); ++k)
            draw(order[k], 0, offsets[k], false);
    }
}

void graphicClassicalView::MouseDown(const ChartMouseEvent& event) {
    SelectHit(event);
}

void graphicClassicalView::MatchPoint(graphicElementsCharts* element, int series) {
    if (series >= 1 && series <= 3)
        NotificationCenter::Default().PostNotification(kChartSelectionNotification, element->NameOf(series));
    SetNeedsDisplay();
}

void graphicClassicalView::RechercherName(const std::string& name) {
    SelectByName(name);
}

}  // namespace platform
