// The curve chart's drawing of one series: faces, ribbon, labels, two-dimensional curve, pin.
#include "platform/charts/ChartNumbers.h"
#include "platform/charts/graphicClassicalPlot.h"
#include "platform/charts/LabelSpacing.h"
#include "platform/charts/graphicLayout.h"

#include <cmath>
#include <numbers>

namespace platform {

namespace {

// Depth is drawn obliquely: a step back moves a point equally right and up, so (10, 20) shifted by
// 5 becomes (15, 25).
ViewPoint Shifted(ViewPoint point, float by) {
    return ViewPoint{point.x + by, point.y + by};
}

}  // namespace

// Shares are written without decimals whatever the element's own precision, which counts only for
// plain values.
std::string graphicClassicalView::LabelText(const graphicElementsCharts& element, float value) const {
    if (pourcentages)
        return FormatChartNumberPrecision(0, value) + " %";
    return FormatChartNumberPrecision(element.Precision(), value);
}

// Feeds the labels only: the points and faces are placed by ValueOf, so switching to shares
// changes the texts and not the curve's shape.
float graphicClassicalView::Shown(const graphicElementsCharts& element, int place) const {
    return pourcentages ? element.PourcentageOf(place) : element.ValueOf(place);
}

float graphicClassicalView::LabelAngle(GraphicsContext& context, float slot, float shown) {
    // A line's height is the font's, whatever the text.
    const double height = context.MeasureText("0", attributes).height;
    const float angle = 1.5 * height >= slot ? 90.0f : 65.0f;
    return shown < 0 ? -angle : angle;
}

// Decides which labels can be drawn without overlapping, answering one flag per element so callers
// index it as they do theElements. The last label is reserved first and the rest are tried from
// left to right. The function `at` must give the same start that the caller later draws from, or
// the spacing is worked out for the wrong place.
std::vector<bool> graphicClassicalView::LabelsShown(GraphicsContext& context, int place, float slot,
                                                    const std::function<ViewPoint(std::size_t, float)>& at) {
    std::vector<bool> shown(theElements.size(), false);
    if (!displayValues || theElements.empty())
        return shown;
    const double lineHeight = context.MeasureText("0", attributes).height;
    // The angle depends only on the slot and the sign, so the upward one is taken once here and
    // negated in the box for values below zero.
    const float up = LabelAngle(context, slot, 1);
    // The label's line of text turned about its start, a quarter of the line below its baseline,
    // half a line kept clear between labels end to end.
    auto box = [&](std::size_t i, double length) {
        const float value = Shown(*theElements[i], place);
        const ViewPoint pos = at(i, value);
        const double radians = (value < 0 ? -up : up) / 180.0 * std::numbers::pi;
        return LabelBox::Turned(pos.x, pos.y, radians, length, -lineHeight / 4, 3 * lineHeight / 4,
                                lineHeight / 4);
    };
    auto width = [&](std::size_t i) {
        const graphicElementsCharts& element = *theElements[i];
        return context.MeasureText(LabelText(element, Shown(element, place)), attributes).width;
    };
    const std::size_t last = theElements.size() - 1;
    LabelSpacing drawn;
    // Reserved before the loop, so that earlier labels give way to the last one and not the
    // reverse.
    drawn.SetAside(box(last, width(last)));
    shown[last] = true;
    for (std::size_t i = 0; i < last; ++i) {
        // A label whose start already falls on one drawn is not measured: most of a dense series.
        if (drawn.Fits(box(i, 0)))
            shown[i] = drawn.Take(box(i, width(i)));
    }
    return shown;
}

// Fills the area between the series and its zero line at depth P, using the outline as a clip for
// a gradient. The element list must not be empty, since the last centre is taken from size() - 1;
// DrawClassical returns early in that case.
void graphicClassicalView::DrawFaceArriereAvantProfondeur(GraphicsContext& context, float P, int place, float xmin,
                                                          float xmax, float, float ymin, float ymax,
                                                          const ViewRect& rect, float red, float green, float blue,
                                                          float alpha, bool) {
    const Plot plot = PlotOf(xmin, xmax, ymin, ymax, rect);
    context.SetAlpha(1);
    context.SaveState();
    context.BeginPath();
    const float firstCentre = plot.Centre(0);
    context.MoveToPoint(firstCentre + P, plot.Y(0, firstCentre) + P);
    for (std::size_t i = 0; i < theElements.size(); ++i) {
        const float centre = plot.Centre(i);
        context.AddLineToPoint(centre + P, plot.Y(theElements[i]->ValueOf(place), centre) + P);
    }
    // Dropping to zero at the last centre lets ClosePath run back along the slanted zero line,
    // which is straight because the base line is.
    const float lastCentre = plot.Centre(theElements.size() - 1);
    context.AddLineToPoint(lastCentre + P, plot.Y(0, lastCentre) + P);
    context.ClosePath();
    context.ClipToPath();
    // Both ends have the same y, so the shading varies only from left to right, and over the whole
    // plot rather than the series' own extent. The back and front faces therefore match.
    context.DrawLinearGradient(ContextPoint{xmin, 0}, ContextPoint{xmax, 0}, FaceShadingStops(red, green, blue, alpha));
    // Lifts the clip; without this, whatever is drawn next would be cut to this face.
    context.RestoreState();
}

// Draws the band that joins a series' front face, at P, to its back face a third of the depth
// behind: a wall at each end, a strip along each segment and a floor on the zero line. It also
// records the click squares, and needs at least one element.
void graphicClassicalView::DrawContour(GraphicsContext& context, float P, int place, float xmin, float xmax, float,
                                       float ymin, float ymax, const ViewRect& rect, float red, float green,
                                       float blue, float alpha, bool) {
    const Plot plot = PlotOf(xmin, xmax, ymin, ymax, rect);
    const float d = static_cast<float>(profondeur / 3);
    auto plane = [&](ViewPoint from, ViewPoint to, float a) {
        DrawPlan(context, from, to, Shifted(to, d), Shifted(from, d), red, green, blue, a);
    };
    auto pointAt = [&](float centre, float value) { return ViewPoint{centre + P, plot.Y(value, centre) + P}; };
    const ViewPoint firstZero = pointAt(plot.Centre(0), 0);
    ViewPoint previous = firstZero;
    // Starting from value 0 at the first centre makes the first pass draw the left end wall, from
    // the zero line to the first value.
    float previousValue = 0;
    float previousCentre = plot.Centre(0);
    for (std::size_t i = 0; i < theElements.size(); ++i) {
        const float centre = plot.Centre(i);
        const float value = theElements[i]->ValueOf(place);
        const ViewPoint point = pointAt(centre, value);
        // Both comparisons are strict: a value of exactly 0 already lies on the zero line and
        // needs no break. Opposite signs also guarantee that the two values differ, which the
        // crossing's division relies on.
        if ((previousValue < 0 && value > 0) || (previousValue > 0 && value < 0)) {
            // The ribbon breaks where the series crosses zero.
            const float crossing =
                static_cast<float>(AbscisseAuPointDordonne0PointAX(previousCentre, previousValue, centre, value));
            // The crossing is found from values, not drawn heights, yet lies on the drawn segment
            // because Y is linear in both value and x. Centres 100 and 140 with values 10 and -30
            // cross at 110.
            const ViewPoint zero = pointAt(crossing, 0);
            plane(previous, zero, alpha);
            plane(zero, point, alpha);
        } else {
            plane(previous, point, alpha);
        }
        theElements[i]->SetRectOf(place, GetRectFromPoint(point));
        previous = point;
        previousValue = value;
        previousCentre = centre;
    }
    const float lastCentre = plot.Centre(theElements.size() - 1);
    plane(pointAt(lastCentre, 0), pointAt(lastCentre, theElements.back()->ValueOf(place)), alpha);
    // The floor comes last and at half opacity whatever the series' alpha, so the strips already
    // drawn show through it.
    plane(firstZero, pointAt(lastCentre, 0), 0.5f);
}

// Adds the labels and the selection pin of a solid series. DrawClassical calls it after the front
// face, which would otherwise cover them.
void graphicClassicalView::DrawAllPoints(GraphicsContext& context, float P, int place, float xmin, float xmax, float,
                                         float ymin, float ymax, const ViewRect& rect, float, float, float, float,
                                         bool) {
    const Plot plot = PlotOf(xmin, xmax, ymin, ymax, rect);
    const float sixth = static_cast<float>(profondeur / 6);
    auto pointAt = [&](std::size_t i) {
        const float centre = plot.Centre(i);
        return ViewPoint{centre + P, plot.Y(theElements[i]->ValueOf(place), centre) + P};
    };
    // Labels start a sixth of the depth behind the front point, halfway across the ribbon. The
    // same shift is used for spacing and for drawing.
    const std::vector<bool> labelled =
        LabelsShown(context, place, plot.w, [&](std::size_t i, float) { return Shifted(pointAt(i), sixth); });
    for (std::size_t i = 0; i < theElements.size(); ++i) {
        const graphicElementsCharts& element = *theElements[i];
        const ViewPoint point = pointAt(i);
        if (labelled[i]) {
            const float shown = Shown(element, place);
            DrawTextAngle(context, LabelText(element, shown), Shifted(point, sixth), LabelAngle(context, plot.w, shown));
        }
        // Outside the label test, so a selected value keeps its pin even when its label was
        // dropped for lack of room.
        DrawPoint(context, point, place, element.SelectOf(place));
    }
}

// Draws a series as a flat curve, as circles, or as circles joined by segments. Everything is
// gathered into one path and stroked once after the loop, so the pin has to wait until then:
// DrawPoint begins a path of its own.
void graphicClassicalView::DrawCourbe2D(GraphicsContext& context, float P, int place, float xmin, float xmax, float,
                                        float ymin, float ymax, const ViewRect& rect, float red, float green,
                                        float blue, float, bool) {
    const Plot plot = PlotOf(xmin, xmax, ymin, ymax, rect);
    const float lineWidth = graphicLayout::Shared().lineWidth;
    const float p = static_cast<float>(profondeur);
    const float sixth = static_cast<float>(profondeur / 6);
    const bool points = (type & kPoints) != 0;
    context.SaveState();
    // The shadow falls at the frame's back, whatever the series' own depth.
    if (profondeur >= 1 && shadow)
        context.SetShadowWithColor(p - P, p - P, 25 * lineWidth, 0, 0, 0, 0.8);
    context.SetLineWidth(2 * lineWidth);
    context.SetStrokeColor(red, green, blue, 1);
    context.BeginPath();
    const float radius = 3.5f * lineWidth;
    auto pointAt = [&](std::size_t i) {
        const float centre = plot.Centre(i);
        return ViewPoint{centre + P, plot.Y(theElements[i]->ValueOf(place), centre) + P};
    };
    const float j = (points ? 10.0f : 2.0f) * lineWidth;
    // The sign of the shown value puts the label above or below its point. The offset grows from 2
    // to 10 line widths when circles are drawn, whose radius is 3.5.
    auto labelAt = [&](std::size_t i, float shown) {
        const ViewPoint point = pointAt(i);
        return ViewPoint{point.x + sixth + j, point.y + sixth + (shown < 0 ? -j : j)};
    };
    const std::vector<bool> labelled = LabelsShown(context, place, plot.w, labelAt);
    // A plain curve is one line through every point, which a dense series draws through the
    // points that shape it in each pixel column; each point keeps its hit square all the same.
    const bool plain = line && !points;
    std::vector<ContextPoint> through;
    if (plain)
        through.reserve(theElements.size());
    ViewPoint previous;
    bool pinned = false;
    ViewPoint pin;
    context.BeginSharedTextShadow();
    for (std::size_t i = 0; i < theElements.size(); ++i) {
        graphicElementsCharts& element = *theElements[i];
        const ViewPoint point = pointAt(i);
        const float shown = Shown(element, place);
        // With the line switched off the circles are drawn even without the points style, or
        // nothing would mark the values.
        if (points || !line)
            context.AddEllipseInRect(point.x - radius, point.y - radius, 2 * radius, 2 * radius);
        if (plain) {
            through.push_back(ContextPoint{point.x, point.y});
        } else if (line && i > 0) {
            // The segment stops at both circles.
            const double a = CoeffeDirPointAX(previous.x, previous.y, point.x, point.y);
            const double b = OrdonneeALorigineAX(previous.x, previous.y, point.x, point.y);
            ViewPoint left;
            ViewPoint right;
            // Of the two crossings, `right` is where the segment leaves the previous circle; the
            // second call then overwrites both, and `left` is where it enters the current one.
            RechercherIntersectionAffine_a(a, b, previous.x, previous.y, radius, left, right);
            context.MoveToPoint(right.x, right.y);
            RechercherIntersectionAffine_a(a, b, point.x, point.y, radius, left, right);
            context.AddLineToPoint(left.x, left.y);
        }
        if (labelled[i])
            DrawTextAngle(context, LabelText(element, shown), labelAt(i, shown), LabelAngle(context, plot.w, shown));
        // Any of the element's three selections marks the position here; whether this series gets
        // the pin is settled after the loop by SelectOf(place), so the pin shows only on the curve
        // whose value is selected.
        if (element.Select1() || element.Select2() || element.Select3()) {
            pinned = true;
            pin = point;
        }
        element.SetRectOf(place, GetRectFromPoint(point));
        previous = point;
    }
    context.EndSharedTextShadow();
    // The list is empty unless the curve is plain; in the other styles the path already holds its
    // circles and segments.
    context.AddLinesThrough(through);
    context.StrokePath();
    if (selectedElement != nullptr && pinned)
        DrawPoint(context, pin, place, selectedElement->SelectOf(place));
    context.RestoreState();
}

// Draws nothing unless selected. The pin has a fixed size: for a point at (100, 50) the needle
// ends at (105, 65) and the 16 by 16 image is centred there, starting at (97, 57).
void graphicClassicalView::DrawPoint(GraphicsContext& context, ViewPoint point, int, bool selected) {
    context.SaveState();
    if (selected) {
        const float lineWidth = graphicLayout::Shared().lineWidth;
        context.SetShadowWithColor(5, -15, 13, 0, 0, 0, 1);
        context.SetStrokeColor(0, 0, 0, 1);
        context.SetLineWidth(2 * lineWidth);
        context.BeginPath();
        context.MoveToPoint(point.x, point.y);
        context.AddLineToPoint(point.x + 5, point.y + 15);
        context.StrokePath();
        context.DrawImage("onYellow", point.x + 5 - 8, point.y + 15 - 8, 16, 16);
    }
    context.RestoreState();
}

// The click area reaches 15 units each way from the point, so neighbouring squares overlap where
// slots are narrower than 30.
ViewRect graphicClassicalView::GetRectFromPoint(ViewPoint point) {
    return ViewRect{point.x - 15, point.y - 15, 30, 30};
}

// Slope of the line through two points, which must differ in x; neighbouring slot centres do. (0,
// 1) and (2, 5) give 2.
double graphicClassicalView::CoeffeDirPointAX(double ax, double ay, double bx, double by) {
    return (ay - by) / (ax - bx);
}

// Height of that line at x = 0, with the same condition on x: (0, 1) and (2, 5) give 1.
double graphicClassicalView::OrdonneeALorigineAX(double ax, double ay, double bx, double by) {
    return (ay * bx - by * ax) / (bx - ax);
}

// Where the line through two points meets y = 0; the two heights must differ.
double graphicClassicalView::AbscisseAuPointDordonne0PointAX(double ax, double ay, double bx, double by) {
    return (by * ax - ay * bx) / (by - ay);
}

// Intersects y = ax + b with the circle of radius r around (x0, y0), answering the left crossing
// first. For a = 0, b = 0, centre (10, 0) and r = 5, e is -10, q is 1 and D is 25, giving x = 5
// and x = 15.
void graphicClassicalView::RechercherIntersectionAffine_a(double a, double b, double x0, double y0, double r,
                                                          ViewPoint& first, ViewPoint& second) {
    // Substituting the line into the circle gives q·x² + 2e·x + c = 0; keeping half the linear
    // term removes the usual factors 2 and 4 from D and the roots.
    const double e = a * (b - y0) - x0;
    const double q = 1 + a * a;
    const double D = e * e - q * (x0 * x0 + (b - y0) * (b - y0) - r * r);
    // A line that misses the circle answers the centre twice. DrawCourbe2D's lines pass through
    // the centre, where D works out to q·r², so only rounding could lead here.
    if (D < 0) {
        first = ViewPoint{x0, y0};
        second = first;
        return;
    }
    // q is at least 1, so the division is always defined and the root with the minus sign is the
    // left one.
    const double x1 = (-e - std::sqrt(D)) / q;
    const double x2 = (-e + std::sqrt(D)) / q;
    first = ViewPoint{x1, a * x1 + b};
    second = ViewPoint{x2, a * x2 + b};
}

}  // namespace platform
