#include "platform/charts/graphicChartsView.h"

#include "platform/charts/ChartNumbers.h"
#include "platform/charts/graphicLayout.h"
#include "platform/system/NotificationCenter.h"
#include "platform/system/SystemInfo.h"

#include <charconv>

namespace platform {

namespace {

// A value's fraction of the range; an empty range (every value 0) puts everything on the base.
float Fraction(float value, float ymin, float ymax) {
    return ymax == ymin ? 0.0f : (value - ymin) / (ymax - ymin);
}

// The plot height of a drawing rectangle.
float PlotHeight(const ViewRect& rect, float slant) {
    const graphicLayout& layout = graphicLayout::Shared();
    return static_cast<float>(rect.height) - (layout.topMargin + layout.bottomMargin + slant);
}


// 65 degrees when the text's height leaves room across the width, else upright.
float LabelAngle(double textHeight, double width) {
    return 1.5 * textHeight < width ? 65.0f : 90.0f;
}

}  // namespace

// The bar chart's geometry for one drawing rectangle.
struct graphicChartsView::Plot {
    float xL;
    float xR;
    float a;
    float c;
    float Hp;
    float ymin;
    float ymax;

    float Base(float x) const { return a * x + c; }
    float F(float value) const { return Fraction(value, ymin, ymax); }
};

graphicChartsView::graphicChartsView(const ViewRect& frame) : graphicBaseView(frame) {}

void graphicChartsView::DrawRect(GraphicsContext& context, const ViewRect& rect) {
    SetPrinting(rect);
    graphicBaseView::DrawRect(context, rect);
    DrawCharts(context, rect);
    DrawTitle(context, rect);
    ResetPrinting(rect);
}

void graphicChartsView::DrawCharts(GraphicsContext& context, const ViewRect& rect) {
    if (theElements.empty())
        return;
    const graphicLayout& layout = graphicLayout::Shared();
    const float S = decrochage;
    Plot plot;
    plot.xL = layout.leftMargin;
    plot.xR = static_cast<float>(rect.width) - layout.rightMargin;
    plot.a = S / (plot.xL - plot.xR);
    plot.c = layout.bottomMargin + S - plot.a * plot.xL;
    plot.Hp = PlotHeight(rect, S);
    plot.ymin = Ymin();
    plot.ymax = Ymax();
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
    DrawValueGrid(context, plot.xL, plot.xR,
                  [&](float value, float x) { return plot.Base(x) + plot.F(value) * plot.Hp; });

    const float sw = (plot.xR - plot.xL) / static_cast<float>(theElements.size());
    const float g = sw / layout.gapDivisor;
    float xs = plot.xL;
    for (const auto& element : theElements) {
        StrokeLine(context, xs, plot.Base(xs), xs, plot.Base(xs) - 6 * lineWidth, lineWidth);
        auto bar = [&](int place, float left, float right) {
            const ChartColor color = element->ColorOf(place);
            element->SetRectOf(place, DrawOneBar(context, element->ValueOf(place), element->PourcentageOf(place), left,
                                                 plot.Base(left), right, plot.Base(right), plot.xL, plot.xR,
                                                 plot.ymin, plot.ymax, rect, float(color.red), float(color.green),
                                                 float(color.blue), float(color.alpha), element->SelectOf(place),
                                                 element->Precision()));
        };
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
            const float part = (sw - 2 * g) / static_cast<float>(count);
            for (int place = 1; place <= count; ++place)
                bar(place, xs + g + static_cast<float>(place - 1) * part, xs + g + static_cast<float>(place) * part);
            const float left = xs + g + static_cast<float>(count - 1) * part;
            end = xs + g + static_cast<float>(count) * part;
            b1 = plot.Base(left);
            b2 = plot.Base(end);
            break;
        }
        case 4:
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
        default: break;
        }
        const std::string name = CategoryName(*element);
        const float w = static_cast<float>(context.MeasureText(name, attributes).width);
        DrawTextAngle(context, name, ViewPoint{(xs + end) / 2 - w / 2, (b1 + b2) / 2 - w}, layout.labelAngle,
                      IsSelectedName(name));
        xs = end;
    }
}

void graphicChartsView::DrawSolid(GraphicsContext& context, float xa, float ya, float xb, float yb, float bottom,
                                  float top, bool positive, float front, float back, float red, float green,
                                  float blue, float alpha) {
    // `bottom` is the level of zero (or what stands for it), `top` the value's.
    auto A = [&](float level) { return ViewPoint{xa + front, ya + level + front}; };
    auto Ab = [&](float level) { return ViewPoint{xa + back, ya + level + back}; };
    auto B = [&](float level) { return ViewPoint{xb + front, yb + level + front}; };
    auto Bb = [&](float level) { return ViewPoint{xb + back, yb + level + back}; };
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
    if (select) {
        red *= 0.3f;
        green *= 0.3f;
        blue *= 0.3f;
    }
    const float Hp = PlotHeight(rect, decrochage);
    const float zero = Fraction(0, ymin, ymax) * Hp;
    const float level = Fraction(value, ymin, ymax) * Hp;
    const float P = static_cast<float>(profondeur);
    DrawSolid(context, oldX, oldY, x, y, zero, level, value > 0, 0, P, red, green, blue, alpha);
    if (displayValues) {
        const std::string text = pourcentages ? FormatChartNumberPrecision(0, pourcentage) + " %"
                                              : FormatChartNumberPrecision(precison, value);
        const float h = static_cast<float>(context.MeasureText(text, attributes).height);
        DrawTextAngle(context, text, ViewPoint{(oldX + x) / 2 + h / 2, oldY + 10 + (value > 0 ? level : zero)},
                      LabelAngle(h, x - oldX));
    }
    if (value > 0) {
        const float bottom = y + zero;
        return ViewRect{oldX, bottom, x - oldX, (oldY + level) - bottom + P};
    }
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

void graphicChartsView::MatchPoint(graphicElementsCharts* element, int series) {
    if (series == 1) {
        char value[64];
        const auto end = std::to_chars(value, value + sizeof value, static_cast<double>(element->Value1()),
                                       std::chars_format::fixed, 6).ptr;
        WriteSystemLog("name : " + element->Name1() + ", value : " + std::string(value, end) + " period : 1");
    }
    if (series >= 1 && series <= 3)
        NotificationCenter::Default().PostNotification(kChartSelectionNotification, element->NameOf(series));
    SetNeedsDisplay();
}

void graphicChartsView::RechercherName(const std::string& name) {
    SelectByName(name);
}

}  // namespace platform
