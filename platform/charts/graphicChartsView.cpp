/*
 * Draws the elements as solid bars standing on a slanted base line, with a value grid behind them
 * and category labels below. DrawRect drives a drawing: it fits the shared layout record to the
 * rectangle, raises the ceiling for the value labels, then draws axes, bars and legend. DrawCharts
 * turns that layout into a Plot and gives each element a slot, whose bars go through DrawOneBar
 * or, for type 4, DrawOneBarSteps; both build on DrawSolid. The rectangles they return are stored
 * in the elements, and a click goes through SelectHit to MatchPoint. Fitting changes state that
 * the drawing reads, so it comes first and is undone afterwards.
 */
#include "platform/charts/graphicChartsView.h"

#include "platform/charts/ChartNumbers.h"
#include "platform/charts/graphicLayout.h"
#include "platform/system/NotificationCenter.h"
#include "platform/system/SystemInfo.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

namespace platform {

namespace {

// A value's fraction of the range; an empty range (every value 0) puts everything on the base.
float Fraction(float value, float ymin, float ymax) {
    // The exact comparison guards the division. In a range from -50 to 150, the value 0 gives 0.25
    // and 100 gives 0.75.
    return ymax == ymin ? 0.0f : (value - ymin) / (ymax - ymin);
}

// The plot height of a drawing rectangle.
float PlotHeight(const ViewRect& rect, float slant) {
    const graphicLayout& layout = graphicLayout::Shared();
    // The slant is taken off because the base line's left end stands that much above the bottom
    // margin. The bar methods compute this height again, so they agree with DrawCharts only while
    // the layout and decrochage stay unchanged during a drawing.
    return static_cast<float>(rect.height) - (layout.topMargin + layout.bottomMargin + slant);
}


// Below the base line, the ticks and a small gap before the category labels.
constexpr float kLabelGap = 8;
// A short plot's labels may take this share of the height.
constexpr float kLabelsShare = 0.4f;

// The height a label of that width and line height takes turned by that angle (degrees): its
// length's rise and its line across.
float LabelRise(float width, float lineHeight, float angle) {
    // A text 100 wide with a line height of 10, turned by 30 degrees, takes 100 * 0.5 + 12 *
    // 0.866, about 60.4.
    const double radians = angle / 180.0 * std::numbers::pi;
    return static_cast<float>(width * std::sin(radians) + 1.2 * lineHeight * std::cos(radians));
}

// The width of slot side-by-side labels need: a flat label its own width, a turned one its line's
// height across.
float LabelAcross(float width, float lineHeight, float angle) {
    // A flat label must be handled apart: its sine is 0 and would divide by zero below.
    if (angle == 0)
        return width + 6;
    // The text's length plays no part once it is turned, since neighbours run parallel. A line
    // height of 10 at 30 degrees needs 12 / 0.5 = 24.
    return static_cast<float>(1.2 * lineHeight / std::sin(angle / 180.0 * std::numbers::pi));
}

// 65 degrees when the text's height leaves room across the width, else upright.
float LabelAngle(double textHeight, double width) {
    // With a text height of 12, a bar wider than 18 gets 65 degrees and a narrower one gets
    // upright text.
    return 1.5 * textHeight < width ? 65.0f : 90.0f;
}

}  // namespace

// The bar chart's geometry for one drawing rectangle.
struct graphicChartsView::Plot {
    float xL;
    float xR;
    // Slope and offset of the base line, which falls from left to right by the slant; see
    // DrawCharts for the derivation.
    float a;
    float c;
    // Plot height, the same at every x, so the ceiling slopes in parallel with the base line.
    float Hp;
    float ymin;
    float ymax;

    float Base(float x) const { return a * x + c; }
    float F(float value) const { return Fraction(value, ymin, ymax); }
};

graphicChartsView::graphicChartsView(const ViewRect& frame) : graphicBaseView(frame) {}

void graphicChartsView::DrawRect(GraphicsContext& context, const ViewRect& rect) {
    SetPrinting(rect);
    {
        // Puts the layout, slant and depth back when the block closes. Without it each redraw
        // would shrink the already fitted values again.
        const KeptLayout laidOut(*this);
        FitToRect(context, rect);
        // Needs the fitted depth and top margin, so it follows FitToRect; DrawCharts then reads
        // the raised ceiling when it works out the plot height.
        RaiseCeilingFor(context, ValueLabelsRoom(context));
        graphicBaseView::DrawRect(context, rect);
        DrawCharts(context, rect);
        DrawTitle(context, rect);
    }
    // Stands outside the block so that the fitted values are already put back: what gets scaled
    // down here is the print layout that SetPrinting made, not the fitted one.
    ResetPrinting(rect);
}

ContextSize graphicChartsView::LabelsSize(GraphicsContext& context) {
    // Width and height are maximised separately and may come from different names. Without
    // elements both stay 0.
    ContextSize largest{0, 0};
    for (const auto& element : theElements) {
        const ContextSize size = context.MeasureText(CategoryName(*element), attributes);
        largest.width = std::max(largest.width, size.width);
        largest.height = std::max(largest.height, size.height);
    }
    return largest;
}

// Tries a few angles, stores the chosen angle in the shared layout and the chosen step in
// labelStep, and returns the height the labels need. With labels 54 wide, a line height of 10 and
// slots of 20, flat text fits every 3rd slot, 20 degrees every 2nd and 45 degrees every slot. A
// room of 60 therefore picks 45 degrees (height about 54.7), while a room of 50 picks 20 degrees
// (about 37.7).
float graphicChartsView::FitLabels(GraphicsContext& context, float slot, float room) {
    const ContextSize labels = LabelsSize(context);
    const float widest = static_cast<float>(labels.width);
    const float lineHeight = static_cast<float>(labels.height);
    // The fewest labels left out, then the least height.
    int bestStep = 0;
    float bestAngle = 0;
    float bestRise = 0;
    for (const float angle : {0.0f, 20.0f, 30.0f, 45.0f, 60.0f, 90.0f}) {
        const float rise = LabelRise(widest, lineHeight, angle) + kLabelGap;
        // Flat text is exempt from the room test, so there is a candidate even when nothing fits
        // and bestStep cannot stay 0.
        if (rise > room && angle != 0)
            continue;
        // The small subtraction keeps a quotient that rounding left just above a whole number from
        // costing one more label. The slot counts as at least 1 wide to avoid dividing by a tiny
        // or negative width.
        const int step = std::max(1, static_cast<int>(std::ceil(LabelAcross(widest, lineHeight, angle) /
                                                                std::max(slot, 1.0f) - 1e-4)));
        if (bestStep == 0 || step < bestStep || (step == bestStep && rise < bestRise)) {
            bestStep = step;
            bestAngle = angle;
            bestRise = rise;
        }
    }
    graphicLayout::Shared().labelAngle = bestAngle;
    labelStep = bestStep;
    return bestRise;
}

// Shrinks margins, slant and depth for a rectangle too short for them, or whose labels do not fit,
// then sizes the margins anew from the texts. It writes to the shared layout and to members, so
// the caller must hold a KeptLayout.
void graphicChartsView::FitToRect(GraphicsContext& context, const ViewRect& rect) {
    if (theElements.empty())
        return;
    graphicLayout& layout = graphicLayout::Shared();
    const float H = static_cast<float>(rect.height);
    const float W = static_cast<float>(rect.width);
    const float n = static_cast<float>(theElements.size());
    const float laidOutSlot = (W - layout.rightMargin - layout.leftMargin) / n;
    const float margins = layout.topMargin + layout.bottomMargin + decrochage;
    // Laid out as it is while the plot keeps half the height and the labels fit under it.
    const ContextSize labels = LabelsSize(context);
    const auto widest = static_cast<float>(labels.width);
    const auto lineHeight = static_cast<float>(labels.height);
    if (H - margins >= H / 2 && LabelRise(widest, lineHeight, layout.labelAngle) + kLabelGap <= layout.bottomMargin &&
        LabelAcross(widest, lineHeight, layout.labelAngle) <= laidOutSlot)
        return;
    // Brings the margins and slant down to half the height at most: with a height of 200 and
    // margins of 160 the scale is 0.625, and a depth of 50 becomes 31. When only the labels failed
    // to fit, the scale stays 1.
    const float scale = std::min(1.0f, H / 2 / margins);
    decrochage *= scale;
    profondeur = static_cast<std::int32_t>(static_cast<float>(profondeur) * scale);
    const float depth = static_cast<float>(profondeur);
    // Comes after the depth is scaled, because the plot must end before the legend and that depth,
    // and before the slot is computed, because it moves the plot's right end.
    PutLegendBesidePlot(context, scale);
    // The value axis keeps the room of its widest label.
    const float magnitude = std::max(std::fabs(Ymin()), std::fabs(Ymax()));
    // Measured with a minus sign whatever the signs of the values, so the margin also covers a
    // negative label of the largest magnitude.
    const float axisLabel =
        static_cast<float>(context.MeasureText("-" + FormatChartNumberPrecision(0, magnitude), attributes).width);
    layout.leftMargin = std::max(layout.leftMargin * scale, axisLabel + 6 + 3 + 4);
    layout.topMargin = std::max(layout.topMargin * scale, depth + 4);
    const float slot = (W - layout.rightMargin - layout.leftMargin) / n;
    // Sets the angle and step that the rest of this method and DrawCharts read, so the left margin
    // can only be settled after it.
    const float rise = FitLabels(context, slot, std::max(layout.bottomMargin * scale, kLabelsShare * H));
    layout.bottomMargin = std::max(layout.bottomMargin * scale, rise + 2);
    // The labels run back from their slots' middles: the plot starts far enough in for them.
    const float cosine = static_cast<float>(std::cos(layout.labelAngle / 180.0 * std::numbers::pi));
    // A turned label's line leans back too.
    const float lean = static_cast<float>(LabelsSize(context).height * std::sin(layout.labelAngle / 180.0 * std::numbers::pi));
    // Label i ends at left + (i + 1/2) (W - right - left) / n.
    const float plotEnd = W - layout.rightMargin;
    float left = layout.leftMargin;
    // Visits just the labels DrawCharts will draw, as both go by labelStep from the first element.
    for (std::size_t i = 0; i < theElements.size(); i += static_cast<std::size_t>(labelStep)) {
        const float back =
            cosine * static_cast<float>(context.MeasureText(CategoryName(*theElements[i]), attributes).width) + lean;
        const float share = (static_cast<float>(i) + 0.5f) / n;
        // Solves the formula above for the left margin that keeps the label's start 4 inside the
        // rectangle. With 5 elements, a plot end of 300 and a first label reaching back 66, the
        // share is 0.1 and the margin (66 - 30 + 4) / 0.9, about 44.4. The share stays below 1, so
        // the divisor is positive. A flat label is centred and reaches back only half its width.
        left = std::max(left, ((layout.labelAngle == 0 ? back / 2 : back) - share * plotEnd + 4) / (1 - share));
    }
    layout.leftMargin = left;
}

void graphicChartsView::DrawCharts(GraphicsContext& context, const ViewRect& rect) {
    // Also keeps the slot width below from being divided by zero.
    if (theElements.empty())
        return;
    const graphicLayout& layout = graphicLayout::Shared();
    const float S = decrochage;
    Plot plot;
    plot.xL = layout.leftMargin;
    plot.xR = static_cast<float>(rect.width) - layout.rightMargin;
    // The line passes through bottom margin + slant at the left and the bottom margin at the
    // right. For a plot from 40 to 240, a slant of 10 and a bottom margin of 30, the slope is
    // -0.05 and the offset 42, giving heights of 40 and 30.
    plot.a = S / (plot.xL - plot.xR);
    plot.c = layout.bottomMargin + S - plot.a * plot.xL;
    plot.Hp = PlotHeight(rect, S);
    // Uses the same label room as RaiseCeilingFor, but with the raised plot height, so the values
    // give up only what the top margin could not.
    const ValueRange range = LabelledRange(plot.Hp, ValueLabelsRoom(context));
    plot.ymin = range.low;
    plot.ymax = range.high;
    const float lineWidth = layout.lineWidth;
    const float H = static_cast<float>(rect.height);

    StrokeLine(context, plot.xL, plot.Base(plot.xL), plot.xR, plot.Base(plot.xR), lineWidth);
    StrokeLine(context, plot.xL, plot.Base(plot.xL), plot.xL, H - layout.topMargin, lineWidth);
    // An empty range has no bottom and top to frame.
    if (plot.ymax != plot.ymin) {
        for (const float fraction : {0.0f, 1.0f})
            DrawDepthLine(context, plot.xL, plot.xR, plot.Base(plot.xL) + fraction * plot.Hp,
                          plot.Base(plot.xR) + fraction * plot.Hp, 4 * lineWidth, lineWidth);
    }
    // Drawn before the bars so that they cover it.
    DrawValueGrid(context, plot.xL, plot.xR,
                  [&](float value, float x) { return plot.Base(x) + plot.F(value) * plot.Hp; });

    const float sw = (plot.xR - plot.xL) / static_cast<float>(theElements.size());
    const float g = sw / layout.gapDivisor;
    float xs = plot.xL;
    int index = 0;
    for (const auto& element : theElements) {
        StrokeLine(context, xs, plot.Base(xs), xs, plot.Base(xs) - 6 * lineWidth, lineWidth);
        // Draws one bar of a group on the base line at its own edges and keeps the returned
        // rectangle in the element.
        auto bar = [&](int place, float left, float right) {
            const ChartColor color = element->ColorOf(place);
            element->SetRectOf(place, DrawOneBar(context, element->ValueOf(place), element->PourcentageOf(place), left,
                                                 plot.Base(left), right, plot.Base(right), plot.xL, plot.xR,
                                                 plot.ymin, plot.ymax, rect, float(color.red), float(color.green),
                                                 float(color.blue), float(color.alpha), element->SelectOf(place),
                                                 element->Precision()));
        };
        // Where the next element starts, and the base heights its label hangs from; groups of two
        // or three bars replace all three.
        float end = xs + sw;
        float b1 = plot.Base(xs);
        float b2 = plot.Base(xs + sw);
        switch (element->Type()) {
        case 1: {
            const ChartColor color = element->Color1();
            element->SetRect1(DrawOneBar(context, element->Value1(), element->Pourcentage1(), xs + g, plot.Base(xs),
                                         xs + sw - g, plot.Base(xs + sw), plot.xL, plot.xR, plot.ymin, plot.ymax,
                                         rect, float(color.red), float(color.green), float(color.blue),
                                         float(color.alpha), element->Select1(), element->Precision()));
            break;
        }
        case 2:
        case 3: {
            const int count = element->Type();
            // The bars of a group share the slot less a gap on either side. A slot of 60 with a
            // gap of 6 gives two bars of 24, from 6 to 30 and from 30 to 54.
            const float part = (sw - 2 * g) / static_cast<float>(count);
            for (int place = 1; place <= count; ++place)
                bar(place, xs + g + static_cast<float>(place - 1) * part, xs + g + static_cast<float>(place) * part);
            const float left = xs + g + static_cast<float>(count - 1) * part;
            // The group ends at its last bar's right edge, so the next element starts one gap
            // earlier than a full slot would put it.
            end = xs + g + static_cast<float>(count) * part;
            b1 = plot.Base(left);
            b2 = plot.Base(end);
            break;
        }
        case 4:
            // Goes from the back slab to the front one, since each place lies a third of the depth
            // nearer than the one after it and must be painted over it.
            for (int place = 3; place >= 1; --place) {
                const ChartColor color = element->ColorOf(place);
                element->SetRectOf(place, DrawOneBarSteps(context, element->ValueOf(place),
                                                          element->PourcentageOf(place), place, xs, plot.Base(xs),
                                                          xs + sw, plot.Base(xs + sw), plot.xL, plot.xR, g, plot.ymin,
                                                          plot.ymax, rect, float(color.red), float(color.green),
                                                          float(color.blue), float(color.alpha),
                                                          element->SelectOf(place)));
            }
            break;
        // Other types draw no bar but still take a slot, a tick and a label.
        default: break;
        }
        if (index++ % labelStep == 0) {
            // Each label ends under its slot's middle, so that turned labels run side by side.
            const std::string name = CategoryName(*element);
            const ContextSize size = context.MeasureText(name, attributes);
            const float w = static_cast<float>(size.width);
            const float h = static_cast<float>(size.height);
            const double radians = layout.labelAngle / 180.0 * std::numbers::pi;
            const float top = (b1 + b2) / 2 - kLabelGap;
            // This is the end of the text; the start passed to DrawTextAngle lies one text width
            // back along the angle. Flat text ends half its width right of the middle and is
            // thereby centred, while upright text runs straight up to its end here.
            const ViewPoint endAt{(xs + end) / 2 + (layout.labelAngle == 0 ? w / 2 : 0.0f),
                                  top - h * static_cast<float>(std::cos(radians))};
            DrawTextAngle(context, name,
                          ViewPoint{endAt.x - w * std::cos(radians), endAt.y - w * std::sin(radians)},
                          layout.labelAngle, IsSelectedName(name));
        }
        xs = end;
    }
}

graphicBaseView::LabelRoom graphicChartsView::ValueLabelsRoom(GraphicsContext& context) const {
    // The highest label starts 10 points over the highest level (a bar's top, or zero over a
    // negative bar); the ceiling runs the depth above that level. Every label stands over its
    // bar's level or zero, over the floor.
    return LabelRoom{10 + ValueLabelsReach(context, ValueLabelTexts()) - static_cast<float>(profondeur), 0};
}

// Must build the same strings the bar methods draw, or the room reserved above the plot will not
// match the labels. Type 4 takes the plain number because DrawOneBarSteps ignores percentages.
std::vector<std::string> graphicChartsView::ValueLabelTexts() const {
    std::vector<std::string> texts;
    for (const auto& element : theElements) {
        const std::int16_t type = element->Type();
        const int places = type == 2 ? 2 : (type == 3 || type == 4) ? 3 : 1;
        for (int place = 1; place <= places; ++place) {
            const float value = element->ValueOf(place);
            if (type == 4)
                texts.push_back(FormatChartNumber(value));
            else
                texts.push_back(BarLabelText(value, element->PourcentageOf(place), element->Precision()));
        }
    }
    return texts;
}

std::string graphicChartsView::BarLabelText(float value, float pourcentage, int precision) const {
    return pourcentages ? FormatChartNumberPrecision(0, pourcentage) + " %" : FormatChartNumberPrecision(precision, value);
}

// Builds the six faces of a box from its front and back corners. Depth moves a point equally right
// and up, so the front, right and top faces are the visible ones and are painted last, over the
// bottom, left and back.
void graphicChartsView::DrawSolid(GraphicsContext& context, float xa, float ya, float xb, float yb, float bottom,
                                  float top, bool positive, float front, float back, float red, float green,
                                  float blue, float alpha) {
    // `bottom` is the level of zero (or what stands for it), `top` the value's.
    auto A = [&](float level) { return ViewPoint{xa + front, ya + level + front}; };
    auto Ab = [&](float level) { return ViewPoint{xa + back, ya + level + back}; };
    auto B = [&](float level) { return ViewPoint{xb + front, yb + level + front}; };
    auto Bb = [&](float level) { return ViewPoint{xb + back, yb + level + back}; };
    // For a negative value the value's level is the lower one, so the two swap to keep the top
    // face on top.
    const float lo = positive ? bottom : top;
    const float hi = positive ? top : bottom;
    auto face = [&](ViewPoint p1, ViewPoint p2, ViewPoint p3, ViewPoint p4) {
        DrawPlan(context, p1, p2, p3, p4, red, green, blue, alpha);
    };
    face(A(lo), Ab(lo), Bb(lo), B(lo));
    face(Ab(hi), A(hi), A(lo), Ab(lo));
    face(Ab(bottom), Ab(top), Bb(top), Bb(bottom));
    face(A(bottom), A(top), B(top), B(bottom));
    face(Bb(hi), B(hi), B(lo), Bb(lo));
    face(A(hi), Ab(hi), Bb(hi), B(hi));
}

ViewRect graphicChartsView::DrawOneBar(GraphicsContext& context, float value, float pourcentage, float oldX,
                                       float oldY, float x, float y, float, float, float ymin, float ymax,
                                       const ViewRect& rect, float red, float green, float blue, float alpha,
                                       bool select, int precison) {
    // A selected bar is shown in the same hue at 30 percent brightness; the alpha is untouched.
    if (select) {
        red *= 0.3f;
        green *= 0.3f;
        blue *= 0.3f;
    }
    const float Hp = PlotHeight(rect, decrochage);
    // Both levels are heights above the base line. In a range from -50 to 150 on a plot 200 high,
    // zero lies at 50, the value 100 at 150 and -25 at 25.
    const float zero = Fraction(0, ymin, ymax) * Hp;
    const float level = Fraction(value, ymin, ymax) * Hp;
    const float P = static_cast<float>(profondeur);
    DrawSolid(context, oldX, oldY, x, y, zero, level, value > 0, 0, P, red, green, blue, alpha);
    const std::string text = displayValues ? BarLabelText(value, pourcentage, precison) : std::string();
    const float h = static_cast<float>(context.MeasureText(text, attributes).height);
    // A bar narrower than a line of text has no room for its value beside its neighbour's.
    if (displayValues && x - oldX >= 1.2f * h) {
        // Turned text spreads left of its starting point, so half a line height is added to centre
        // it on the bar.
        DrawTextAngle(context, text, ViewPoint{(oldX + x) / 2 + h / 2, oldY + 10 + (value > 0 ? level : zero)},
                      LabelAngle(h, x - oldX));
    }
    // The rectangle runs from the zero level at the right end to the bar's top at the left end,
    // plus the depth. With base heights 40 and 38, zero at 0, a level of 100 and a depth of 50, it
    // starts at 38 and is 152 high.
    if (value > 0) {
        const float bottom = y + zero;
        return ViewRect{oldX, bottom, x - oldX, (oldY + level) - bottom + P};
    }
    // A value of 0 also comes here: its two levels coincide and the rectangle is little more than
    // the depth high.
    const float bottom = oldY + level;
    return ViewRect{oldX, bottom, x - oldX, (y + zero) - bottom + P};
}

ViewRect graphicChartsView::DrawOneBarSteps(GraphicsContext& context, float value, float, int place, float oldX,
                                            float oldY, float x, float y, float, float, float retrait, float ymin,
                                            float ymax, const ViewRect& rect, float red, float green, float blue,
                                            float alpha, bool select) {
    if (select) {
        red *= 0.3f;
        green *= 0.3f;
        blue *= 0.3f;
    }
    const float lineWidth = graphicLayout::Shared().lineWidth;
    const std::int32_t third = profondeur / 3;
    // The whole-number division leaves a remainder unused: a depth of 50 gives slabs from 0 to 16,
    // 16 to 32 and 32 to 48. A place of -1 fills the full depth.
    const float F = static_cast<float>(place == -1 ? 0 : (place - 1) * third);
    const float K = static_cast<float>(place == -1 ? profondeur : place * third);
    const float Hp = PlotHeight(rect, decrochage);
    const bool positive = value > 0;
    const float level = Fraction(value, ymin, ymax) * Hp;
    // The slab's other side: its own level moved toward zero.
    const float inner = positive ? level - 10 * lineWidth : level + 10 * lineWidth;
    DrawSolid(context, oldX + retrait, oldY, x - retrait, y, inner, level, positive, F, K, red, green, blue, alpha);
    const std::string text = FormatChartNumber(value);
    const float h = static_cast<float>(context.MeasureText(text, attributes).height);
    const float labelY = oldY + level + 10 * lineWidth + F + (positive ? -retrait : retrait);
    DrawTextAngle(context, text, ViewPoint{(oldX + x) / 2 + retrait + F + h / 2, labelY}, LabelAngle(h, x - oldX));
    // The rectangle follows the slab's front, which its place in the depth moves right and up by
    // the same amount.
    const float left = oldX + retrait + F;
    const float depth = static_cast<float>(profondeur);
    if (positive) {
        const float bottom = y + inner + F;
        return ViewRect{left, bottom, x - oldX, (oldY + level + F) - bottom + depth};
    }
    const float bottom = oldY + level + F;
    return ViewRect{left, bottom, x - oldX, (y + inner + F) - bottom + depth};
}

void graphicChartsView::MouseDown(const ChartMouseEvent& event) {
    SelectHit(event);
}

// Logs the first series' value, posts the name of the hit series for 1 to 3, and asks for a redraw
// whatever the series.
void graphicChartsView::MatchPoint(graphicElementsCharts* element, int series) {
    if (series == 1) {
        // Large enough for the longest float in fixed notation: a sign, 39 digits, the point and 6
        // decimals make 47 characters, so the conversion cannot run out of room.
        char value[64];
        const auto end = std::to_chars(value, value + sizeof value, static_cast<double>(element->Value1()),
                                       std::chars_format::fixed, 6).ptr;
        WriteSystemLog("name : " + element->Name1() + ", value : " + std::string(value, end) + " period : 1");
    }
    if (series >= 1 && series <= 3)
        NotificationCenter::Default().PostNotification(kChartSelectionNotification, element->NameOf(series));
    SetNeedsDisplay();
}

// Selects without posting the notification a click sends. The result is dropped, so the caller
// does not learn that a name was not found.
void graphicChartsView::RechercherName(const std::string& name) {
    SelectByName(name);
}

}  // namespace platform
