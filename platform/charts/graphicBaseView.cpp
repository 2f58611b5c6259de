/*
 * Supplies the common parts of a chart with up to three values per element: the data, the
 * selection, the titles with their legend, the value grid and the shaded faces. Setters store a
 * value and ask for a redraw, and the drawing helpers then read the fields together with the
 * margins in graphicLayout::Shared(). That layout is shared state which printing, the legend and
 * the label room all modify, so KeptLayout exists to put it back. The selection is a raw pointer
 * into theElements plus period, the selected series, so it has to be dropped before the elements
 * are destroyed. PutLegendBesidePlot sets legendRightGap, which RaiseCeilingFor and DrawTitle
 * read, so it has to run before them when the legend stands beside the plot.
 */
#include "platform/charts/graphicBaseView.h"

#include "platform/charts/ChartNumbers.h"
#include "platform/charts/LabelSpacing.h"
#include "platform/charts/graphicLayout.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {

namespace {

constexpr double kGrey = 0.5;
constexpr double kLightGrey = 2.0 / 3.0;
// The shaded faces: c + kLighter - kDarker t.
constexpr double kLighter = 0.138535262206148;
constexpr double kDarker = 0.231464737793852;

}  // namespace

// Builds five evenly spaced stops running from a lighter to a darker tone of one colour. A
// component of 0.5 gives about 0.87, 0.75, 0.64, 0.52 and 0.41. The alpha is the same at the five
// stops.
std::vector<GradientStop> FaceShadingStops(double red, double green, double blue, double alpha) {
    const double r = static_cast<float>(red);
    const double g = static_cast<float>(green);
    const double b = static_cast<float>(blue);
    std::vector<GradientStop> stops;
    for (int i = 0; i <= 4; ++i) {
        const double t = -1.0 + i / 2.0;
        // The clamp matters for bright or dark colours: 0.8 would reach 1.17 at the first stop,
        // and 0.05 would fall below zero at the last.
        auto shade = [t](double c) { return std::clamp(c + t * -kDarker + kLighter, 0.0, 1.0); };
        stops.push_back(GradientStop{i / 4.0, shade(r), shade(g), shade(b), alpha});
    }
    return stops;
}

// Fills a four-cornered face with a vertical gradient and strokes a thin light outline over it.
// The corners must be given in order around the face, because the path joins them in sequence.
void DrawShadedPlan(GraphicsContext& context, ViewPoint p1, ViewPoint p2, ViewPoint p3, ViewPoint p4, double red,
                    double green, double blue, double alpha) {
    context.SetAlpha(1);
    // The gradient starts at p4 or p3 and ends at p2 or p1, depending on which of p1 and p3 is
    // lower. For a legend square with p1 at y and p3 at y + side, it runs from y, the lighter end,
    // to y + side, the darker end.
    const float from = static_cast<float>(p1.y < p3.y ? p4.y : p3.y);
    const float to = static_cast<float>(p1.y < p3.y ? p2.y : p1.y);
    const double x = static_cast<float>(p4.x);
    auto outline = [&] {
        context.BeginPath();
        context.MoveToPoint(p1.x, p1.y);
        context.AddLineToPoint(p2.x, p2.y);
        context.AddLineToPoint(p3.x, p3.y);
        context.AddLineToPoint(p4.x, p4.y);
    };
    // The clip, shadow, stroke colour and line width set below last only until RestoreState, so
    // they don't reach whatever the caller draws next.
    context.SaveState();
    outline();
    context.ClosePath();
    context.ClipToPath();
    context.DrawLinearGradient(ContextPoint{x, from}, ContextPoint{x, to}, FaceShadingStops(red, green, blue, alpha));
    context.SetShadowWithColor(2, 2, 3, 1, 1, 1, 0.5);
    context.SetStrokeColor(kLightGrey, kLightGrey, kLightGrey, 1);
    context.SetLineWidth(0.5);
    // The outline is built again for the stroke. The clip is still in force here, so only the part
    // of the line and its shadow that lies inside the face shows.
    outline();
    context.AddLineToPoint(p1.x, p1.y);
    context.StrokePath();
    context.RestoreState();
}

graphicBaseView::graphicBaseView(const ViewRect& frame) : ChartTextView(frame) {}

// Takes a snapshot of the shared layout and of the view's own measures that drawing may change.
// Keep the object alive for the whole drawing, since its destructor writes the values back on any
// return path. The view must outlive it, as it is held by reference.
graphicBaseView::KeptLayout::KeptLayout(graphicBaseView& view)
    : mView(view), mLayout(graphicLayout::Shared()), mSlant(view.decrochage), mDepth(view.profondeur),
      mLegendRightGap(view.legendRightGap), mLabelStep(view.labelStep) {}

graphicBaseView::KeptLayout::~KeptLayout() {
    graphicLayout::Shared() = mLayout;
    mView.decrochage = mSlant;
    mView.profondeur = mDepth;
    mView.legendRightGap = mLegendRightGap;
    mView.labelStep = mLabelStep;
}

graphicBaseView::~graphicBaseView() {
    PurgeMemory();
}

void graphicBaseView::PurgeMemory() {
    // The selected element is told before it goes with the others.
    ForgetSelection();
    theElements.clear();
    title.clear();
    font.clear();
    fontTitle.clear();
}

void graphicBaseView::SetDecrochage(int slant) {
    decrochage = static_cast<float>(slant);
    SetNeedsDisplay();
}

void graphicBaseView::SetProfondeur(int depth) {
    profondeur = depth;
    SetNeedsDisplay();
}

void graphicBaseView::SetDisplayValues(bool on) {
    displayValues = on;
    SetNeedsDisplay();
}

void graphicBaseView::SetPourcentages(bool on) {
    pourcentages = on;
    SetNeedsDisplay();
}

void graphicBaseView::SetColor(const ChartColor& color) {
    redTitle = color.red;
    greenTitle = color.green;
    blueTitle = color.blue;
    SetNeedsDisplay();
}

void graphicBaseView::SetColor2(const ChartColor& color) {
    redTitle2 = static_cast<float>(color.red);
    greenTitle2 = static_cast<float>(color.green);
    blueTitle2 = static_cast<float>(color.blue);
    SetNeedsDisplay();
}

void graphicBaseView::SetColor3(const ChartColor& color) {
    redTitle3 = static_cast<float>(color.red);
    greenTitle3 = static_cast<float>(color.green);
    blueTitle3 = static_cast<float>(color.blue);
    SetNeedsDisplay();
}

// Any series number other than 2 or 3 gets the first title's colour.
ChartColor graphicBaseView::TitleColor(int series) const {
    if (series == 3)
        return ChartColor{redTitle3, greenTitle3, blueTitle3, 1};
    if (series == 2)
        return ChartColor{redTitle2, greenTitle2, blueTitle2, 1};
    return ChartColor{redTitle, greenTitle, blueTitle, 1};
}

// The three title setters also decide type_of_graph, which DrawTitle uses to choose its rows. A
// title doesn't lower the type while a later one has text, so setting title3 and then title2 still
// leaves type 3.
void graphicBaseView::SetTitle(const std::string& text) {
    title = text;
    if (title2.empty() && title3.empty())
        type_of_graph = 1;
    SetNeedsDisplay();
}

void graphicBaseView::SetTitle2(const std::string& text) {
    title2 = text;
    if (title3.empty())
        type_of_graph = 2;
    SetNeedsDisplay();
}

void graphicBaseView::SetTitle3(const std::string& text) {
    title3 = text;
    type_of_graph = 3;
    SetNeedsDisplay();
}

// Clears the flags on the selected element as well as the pointer. The view owns its elements
// through theElements and selectedElement merely points at one, so this has to run while that
// element still exists. The period is left as it was.
void graphicBaseView::ForgetSelection() {
    if (selectedElement != nullptr)
        selectedElement->ClearSelection();
    selectedElement = nullptr;
}

void graphicBaseView::AddElement(std::unique_ptr<graphicElementsCharts> element) {
    if (element == nullptr)
        return;
    theElements.push_back(std::move(element));
    ForgetSelection();
    SetNeedsDisplay();
}

// Drops the data, titles and title colours but keeps the display options and the fonts. The titles
// are cleared directly and not through their setters, so type_of_graph has to be put back to 1 by
// hand.
void graphicBaseView::ResetGraph() {
    ForgetSelection();
    theElements.clear();
    title.clear();
    title2.clear();
    title3.clear();
    redTitle = greenTitle = blueTitle = 0;
    redTitle2 = greenTitle2 = blueTitle2 = 0;
    redTitle3 = greenTitle3 = blueTitle3 = 0;
    type_of_graph = 1;
    period = 1;
    SetNeedsDisplay();
}

// A null element just clears the selection and leaves period unchanged. The pointer is stored
// without taking ownership, so the element has to stay alive while it is selected. A series
// outside 1 to 3 leaves the three flags off.
void graphicBaseView::SelectElement(graphicElementsCharts* element, int series) {
    ForgetSelection();
    if (element != nullptr) {
        selectedElement = element;
        period = series;
        element->SetSelect1(series == 1);
        element->SetSelect2(series == 2);
        element->SetSelect3(series == 3);
    }
    SetNeedsDisplay();
}

// The edges count as inside, so a point on the border shared by two rectangles lies in both;
// SelectHit then takes the first one it meets.
bool graphicBaseView::PointIsInRect(ViewPoint point, const ViewRect& rect) {
    return point.x >= rect.x && point.x <= rect.x + rect.width && point.y >= rect.y && point.y <= rect.y + rect.height;
}

namespace {

// Each value an element's type uses.
template <typename F>
void ForEachUsedValue(const graphicBaseView::Elements& elements, F&& take) {
    // An element of type 2 gives two values, types 3 and 4 give three, and any other type gives
    // just the first. Unused values are skipped so that they can't stretch the scale.
    for (const auto& element : elements) {
        take(element->Value1());
        const std::int16_t type = element->Type();
        if (type >= 2 && type <= 4)
            take(element->Value2());
        if (type == 3 || type == 4)
            take(element->Value3());
    }
}

}  // namespace

// Starts from 0, so the range includes the zero line even when the values are all negative. With
// no elements the result is 0; Ymin mirrors this from below.
float graphicBaseView::Ymax() const {
    float top = 0;
    ForEachUsedValue(theElements, [&](float value) { top = std::max(top, value); });
    return top;
}

float graphicBaseView::Ymin() const {
    float bottom = 0;
    ForEachUsedValue(theElements, [&](float value) { bottom = std::min(bottom, value); });
    return bottom;
}

void graphicBaseView::DrawRect(GraphicsContext& context, const ViewRect& rect) {
    context.SetFillColor(1, 1, 1, 1);
    context.FillRect(rect.x, rect.y, rect.width, rect.height);
}

void graphicBaseView::DrawPlan(GraphicsContext& context, ViewPoint p1, ViewPoint p2, ViewPoint p3, ViewPoint p4,
                               double red, double green, double blue, double alpha) {
    DrawShadedPlan(context, p1, p2, p3, p4, red, green, blue, alpha);
}

void graphicBaseView::DrawTextAngle(GraphicsContext& context, const std::string& text, ViewPoint pos, float angle,
                                    bool bold) {
    context.SaveState();
    TextStyle style = StyleOf(font, bold ? m_size * 1.2f : m_size);
    context.SetTextDrawingMode(bold ? TextDrawingMode::Stroke : TextDrawingMode::Fill);
    context.SetFillColor(0, 0, 0, 1);
    context.SetStrokeColor(0, 0, 0, 1);
    // The origin is moved to pos before the rotation, so the text turns around that point and can
    // be drawn at 0, 0.
    context.TranslateCTM(pos.x, pos.y);
    context.RotateCTM(angle / 180.0 * std::numbers::pi);
    context.ShowTextAtPoint(text, style, 0, 0);
    context.RestoreState();
}

void graphicBaseView::DrawLabelAt(GraphicsContext& context, const std::string& text, ViewPoint point) {
    // The text's line stands on the point: its baseline a quarter of the line higher.
    const ContextSize size = context.MeasureText(text, attributes);
    context.ShowTextAtPoint(text, attributes, point.x, point.y + size.height / 4);
}

// Widens the shared right margin so that the legend fits to the right of the plot. A legend 100
// wide with a depth of 10 needs 8 + 100 + 10 + 8 = 126, and the scaled old margin wins if it is
// larger. Setting legendRightGap to 8 tells the other methods that the legend is beside the plot.
// The margin is scaled in place, so a second call without restoring the layout would scale it
// again.
void graphicBaseView::PutLegendBesidePlot(GraphicsContext& context, float scale) {
    graphicLayout& layout = graphicLayout::Shared();
    const float depth = static_cast<float>(profondeur);
    const ContextSize legend = TitleSize(context);
    legendRightGap = 8;
    const float right = legend.width > 0 ? legendRightGap + static_cast<float>(legend.width) + depth + 8
                                         : layout.rightMargin * scale + depth;
    layout.rightMargin = std::max(right, layout.rightMargin * scale);
}

TextStyle graphicBaseView::LegendStyle(int line) const {
    TextStyle style = attributesTitle;
    if (period == line)
        style.face = 1;
    return style;
}

// Gives the room the legend takes, or zero by zero when the first title is empty, whatever the
// other titles hold. For two lines of height 10 with a widest text of 80, the width is 80 + 12 + 9
// = 101 and the height 25 + 3 = 28. DrawTitle uses the same sums for its row positions and backing
// width, so change them together.
ContextSize graphicBaseView::TitleSize(GraphicsContext& context) const {
    // Each line measured as it is drawn: the selected series' in bold.
    const ContextSize first = context.MeasureText(title, LegendStyle(1));
    if (first.width == 0)
        return ContextSize{0, 0};
    const double w2 = context.MeasureText(title2, LegendStyle(2)).width;
    const double w3 = context.MeasureText(title3, LegendStyle(3)).width;
    const int n = 1 + (w2 > 0 ? 1 : 0) + (w3 > 0 ? 1 : 0);
    const double h = first.height;
    return ContextSize{std::max({first.width, w2, w3}) + 12 + 0.9 * h, (2 * n + 1) * h / 2 + 3};
}

void graphicBaseView::DrawTitle(GraphicsContext& context, const ViewRect& rect) {
    const graphicLayout& layout = graphicLayout::Shared();
    // A negative legendRightGap means that no side position was set, and the legend then ends at
    // the layout's right margin.
    const float rightGap = legendRightGap >= 0 ? legendRightGap : layout.rightMargin;
    const ContextSize first = context.MeasureText(title, LegendStyle(1));
    const float w1 = static_cast<float>(first.width);
    const float w2 = static_cast<float>(context.MeasureText(title2, LegendStyle(2)).width);
    const float w3 = static_cast<float>(context.MeasureText(title3, LegendStyle(3)).width);
    const float h = static_cast<float>(first.height);
    if (w1 == 0)
        return;
    const int n = 1 + (w2 > 0 ? 1 : 0) + (w3 > 0 ? 1 : 0);
    const float m = std::max({w1, w2, w3});
    const float W = static_cast<float>(rect.width);
    const float H = static_cast<float>(rect.height);
    // The rows share one left edge, set by the widest title, so the coloured squares line up in a
    // column.
    const float textX = W - m - rightGap;
    context.SaveState();
    context.SetFillColor(1, 1, 1, 0.7);
    context.FillRect(textX - 9 - 0.9f * h, H - (2 * n + 1) * h / 2 - 3, m + 12 + 0.9f * h, H - (2 * n + 1) * h / 2);
    context.SetShadowWithColor(2, -2, 3, kGrey, kGrey, kGrey, 1);
    const std::string* titles[] = {&title, &title2, &title3};
    for (int i = 1; i <= 3; ++i) {
        // Rows are chosen by type_of_graph: the second needs type 2, 3 or 4, the third type 3 or
        // 4.
        if ((i == 2 && (type_of_graph < 2 || type_of_graph > 4)) || (i == 3 && type_of_graph != 3 && type_of_graph != 4))
            continue;
        const float y = H - (2 * i + 1) * h / 2;
        const TextStyle style = LegendStyle(i);
        const ContextSize size = context.MeasureText(*titles[i - 1], style);
        context.ShowTextAtPoint(*titles[i - 1], style, textX, y + size.height / 4);
        // Places the colour square left of the text. With h = 10 and a line width of 1 it starts
        // 14 before the text, is 9 wide and so leaves a gap of 5.
        const float left = textX - 4 * layout.lineWidth - h;
        const float side = 0.9f * h;
        const ChartColor color = TitleColor(i);
        DrawPlan(context, ViewPoint{left, y}, ViewPoint{left, y + side}, ViewPoint{left + side, y + side},
                 ViewPoint{left + side, y}, color.red, color.green, color.blue, 0.65);
    }
    context.RestoreState();
}

// Enlarges the measures from 72 to 300 units per inch, so a margin of 36 becomes 150. Nothing
// happens unless the target is wider than the view. Pair it with one ResetPrinting call using the
// same rectangle and unchanged bounds, or the shared layout keeps the wrong scale.
void graphicBaseView::SetPrinting(const ViewRect& rect) {
    if (rect.width <= Bounds().width)
        return;
    graphicLayout& layout = graphicLayout::Shared();
    for (float* value : {&layout.leftMargin, &layout.rightMargin, &layout.topMargin, &layout.bottomMargin,
                         &layout.lineWidth, &m_sizeTitle, &decrochage, &m_size})
        *value = *value * 300.0f / 72.0f;
    // The depth is remembered because whole-number scaling loses its fraction: 10 becomes 41, and
    // scaling 41 back would give 9.
    mProfondeurBeforePrinting = profondeur;
    profondeur = profondeur * 300 / 72;
    // The text attributes are prepared again only after m_size and m_sizeTitle have changed.
    PrepareAttributes();
    PrepareAttributesTitle();
}

void graphicBaseView::ResetPrinting(const ViewRect& rect) {
    if (rect.width <= Bounds().width)
        return;
    graphicLayout& layout = graphicLayout::Shared();
    for (float* value : {&layout.leftMargin, &layout.rightMargin, &layout.topMargin, &layout.bottomMargin,
                         &layout.lineWidth, &m_sizeTitle, &decrochage, &m_size})
        *value = *value * 72.0f / 300.0f;
    profondeur = mProfondeurBeforePrinting;
    PrepareAttributes();
    PrepareAttributesTitle();
}

// Renders the chart at 300 dots per inch into big_image, so a view of 720 by 360 gives 3000 by
// 1500 pixels. DrawRect is virtual, so a derived chart's own drawing is used. It receives a
// rectangle wider than Bounds, which is the condition SetPrinting tests for.
void graphicBaseView::CreateImage() {
    const ViewRect bounds = Bounds();
    const int width = static_cast<int>(bounds.width * 300 / 72);
    const int height = static_cast<int>(bounds.height * 300 / 72);
    Image colour(width, height);
    {
        // The inner block destroys the context before the image is converted to one bit.
        std::unique_ptr<GraphicsContext> context = MakeImageContext(colour, true);
        DrawRect(*context, ViewRect{0, 0, bounds.width * 300 / 72, bounds.height * 300 / 72});
    }
    big_image = colour.ToOneBit();
    big_image.SetResolution(300);
}

// Looks for the clicked value in element order and then in series order; the first rectangle
// containing the point wins. The period, the selection and the click count are set before
// MatchPoint runs, so it sees the new state.
void graphicBaseView::SelectHit(const ChartMouseEvent& event) {
    if (selectedElement != nullptr)
        selectedElement->ClearSelection();
    for (const auto& element : theElements) {
        const std::int16_t type = element->Type();
        const int places = type == 2 ? 2 : (type == 3 || type == 4) ? 3 : 1;
        for (int place = 1; place <= places; ++place) {
            if (!PointIsInRect(event.location, element->RectOf(place)))
                continue;
            period = place;
            selectedElement = element.get();
            element->SetSelectOf(place, true);
            element->SetNbOfClicks(event.clickCount);
            MatchPoint(element.get(), place);
            return;
        }
    }
    SetNeedsDisplay();
}

// The old selection is dropped before the search, so a name that isn't found returns false and
// leaves nothing selected. On success, period becomes the series in which the name was found.
bool graphicBaseView::SelectByName(const std::string& name) {
    ForgetSelection();
    int place = 0;
    graphicElementsCharts* element = FindValueNamed(theElements, name, place);
    if (element == nullptr)
        return false;
    element->SetSelectOf(place, true);
    selectedElement = element;
    period = place;
    SetNeedsDisplay();
    return true;
}

std::string graphicBaseView::CategoryName(const graphicElementsCharts& element) const {
    if (period < 1 || period > 3)
        return {};
    return element.NameOf(period);
}

// Compares with the three names of the selected element, whichever series period points to.
bool graphicBaseView::IsSelectedName(const std::string& name) const {
    return selectedElement != nullptr &&
           (name == selectedElement->Name1() || name == selectedElement->Name2() || name == selectedElement->Name3());
}

void graphicBaseView::StrokeLine(GraphicsContext& context, float x1, float y1, float x2, float y2, float width) {
    context.SetStrokeColor(kGrey, kGrey, kGrey, 1);
    context.SetLineWidth(width);
    context.BeginPath();
    context.MoveToPoint(x1, y1);
    context.AddLineToPoint(x2, y2);
    context.StrokePath();
}

// Draws a level line in perspective: a tick, a diagonal along the depth, then the line across the
// back wall. With xLeft 50, yl 100, tick 6 and depth 10 it passes through (44, 100), (50, 100) and
// (60, 110). A yr different from yl slopes the back part.
void graphicBaseView::DrawDepthLine(GraphicsContext& context, float xLeft, float xRight, float yl, float yr,
                                    float tick, float width) {
    const float depth = static_cast<float>(profondeur);
    context.SetStrokeColor(kGrey, kGrey, kGrey, 1);
    context.SetLineWidth(width);
    context.BeginPath();
    context.MoveToPoint(xLeft - tick, yl);
    context.AddLineToPoint(xLeft, yl);
    context.AddLineToPoint(xLeft + depth, yl + depth);
    context.AddLineToPoint(xRight + depth, yr + depth);
    context.StrokePath();
}

// Extends the value range so that labels above and below the values fit within the plot. For
// values from 0 to 90, a height of 200 and 20 needed above, the share is 0.1, the range 90 / 0.9 =
// 100 and the result 0 to 100.
graphicBaseView::ValueRange graphicBaseView::LabelledRange(float plotHeight, const LabelRoom& room) const {
    const float low = Ymin();
    const float high = Ymax();
    // With equal limits or no positive height there is nothing to divide by, so the limits are
    // returned unchanged.
    if (high == low || !(plotHeight > 0))
        return ValueRange{low, high};
    float a = std::max(room.above, 0.0f) / plotHeight;
    float b = std::max(room.below, 0.0f) / plotHeight;
    // Labels may take half the height at most, which also keeps the divisor below at 0.5 or more.
    // Shares of 0.6 and 0.2 are cut to 0.375 and 0.125, keeping their proportion.
    if (a + b > 0.5f) {
        const float share = 0.5f / (a + b);
        a *= share;
        b *= share;
    }
    // The values keep the rest of the height: the range grows by the labels' shares of it.
    const float range = (high - low) / (1 - a - b);
    return ValueRange{low - b * range, high + a * range};
}

// Gives labels room by taking unused space from the shared top margin. With a margin of 60, a
// depth of 10 and a legend of 28, 60 - 10 - 28 - 4 = 18 is spare, so a need of 25 lowers the
// margin to 42. Negative spare space counts as none, and the margin then stays.
void graphicBaseView::RaiseCeilingFor(GraphicsContext& context, const LabelRoom& room) {
    if (!(room.above > 0) || theElements.empty())
        return;
    graphicLayout& layout = graphicLayout::Shared();
    // Beside the plot (a short rectangle) the legend leaves the margin to the plot.
    const float legend = legendRightGap >= 0 ? 0.0f : static_cast<float>(TitleSize(context).height);
    const float spare = layout.topMargin - static_cast<float>(profondeur) - legend - 4;
    layout.topMargin -= std::clamp(room.above, 0.0f, std::max(spare, 0.0f));
}

// Finds how far above its anchor the tallest turned label rises, or 0 when values are hidden.
float graphicBaseView::ValueLabelsReach(GraphicsContext& context, const std::vector<std::string>& texts) const {
    if (!displayValues)
        return 0;
    const double lineHeight = context.MeasureText("0", attributes).height;
    double reach = 0;
    for (const std::string& text : texts) {
        const double length = context.MeasureText(text, attributes).width;
        // Neither angle is the higher one for every text. With a line height of 12, a text 40 long
        // reaches 40 upright but about 40.1 at 65 degrees, while one 100 long reaches 100 against
        // about 94.
        for (const double degrees : {65.0, 90.0}) {
            const LabelBox box = LabelBox::Turned(0, 0, degrees / 180.0 * std::numbers::pi, length, -lineHeight / 4,
                                                  3 * lineHeight / 4);
            reach = std::max(reach, *std::max_element(box.ys.begin(), box.ys.end()));
        }
    }
    return static_cast<float>(reach);
}

// Draws level lines at multiples of the largest power of ten within the values, going up and down
// from zero. The level function turns a value and an x position into a y position, so the caller
// decides the scale and any slope.
void graphicBaseView::DrawValueGrid(GraphicsContext& context, float xLeft, float xRight,
                                    const std::function<float(float, float)>& level) {
    const float lineWidth = graphicLayout::Shared().lineWidth;
    const float low = Ymin();
    const float high = Ymax();
    // The fraction is cut off, so values that stay between -1 and 1 give a magnitude of 0 and no
    // grid lines. For 475 the loop below stops at power 100, leaving a leading digit of 4.
    const std::int64_t magnitude = static_cast<std::int64_t>(std::max(std::fabs(low), std::fabs(high)));
    std::int64_t power = 1;
    while (magnitude / power >= 10)
        power *= 10;
    const std::int64_t leading = magnitude / power;
    // Labels a line of text apart at least: a short plot labels every second or fifth step.
    const double spacing = std::fabs(level(static_cast<float>(power), xLeft) - level(0, xLeft));
    const double lineHeight = 1.2 * context.MeasureText("0", attributes).height;
    std::int64_t labelEvery = 10;
    for (const std::int64_t every : {1, 2, 5})
        if (spacing * static_cast<double>(every) >= lineHeight) {
            labelEvery = every;
            break;
        }
    float value = 0;
    // Up to the leading digit's own step: 475 is labelled up to 400, not 300.
    for (std::int64_t i = 0; leading > 0 && i <= leading; ++i, value += static_cast<float>(power)) {
        const bool fifth = i % 5 == 0;
        const bool labelled = i % labelEvery == 0;
        const std::string text = FormatChartNumber(value);
        auto line = [&](float v, float width, const std::string& label) {
            const float yl = level(v, xLeft);
            DrawDepthLine(context, xLeft, xRight, yl, level(v, xRight), 6, width);
            if (!labelled)
                return;
            const ContextSize size = context.MeasureText(label, attributes);
            DrawLabelAt(context, label,
                        ViewPoint{xLeft - 6 - size.width - 3, yl - size.height / 2});
        };
        // One pass serves both signs, each checked against its own limit: values from -120 to 475
        // give 0 to 400 above and only -100 below. Zero is left out of the negative side so that
        // it isn't drawn twice.
        if (value <= high)
            line(value, fifth ? 1.0f : 0.2f * lineWidth, text);
        if (low <= -value && value != 0)
            line(-value, fifth ? lineWidth : 0.3f * lineWidth, "-" + text);
    }
}

}  // namespace platform
