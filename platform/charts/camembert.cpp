/*
 * Renders pies into a square image, which DrawRect centres in the view, adding a reflection and
 * title boxes. The same rendering finds what a click hit: MouseDown sets hitTest, which leaves
 * plain slice colours without light or labels, and compares the pixel under the pointer with the
 * elements' colours. Both paths write big_image, and a click relies on the sizeImage left by the
 * last drawing. selectedElement points to an element owned elsewhere, normally by theElements, and
 * period holds the chosen portion, counted from 1.
 */
#include "platform/charts/camembert.h"

#include "platform/charts/ChartNumbers.h"
#include "platform/charts/graphicBaseView.h"
#include "platform/charts/graphicChartsView.h"
#include "platform/charts/graphicLayout.h"
#include "platform/charts/qt/PieRasterizer.h"
#include "platform/system/NotificationCenter.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

constexpr double kPieGrey = 0.5;
// The label buffer's characters, its terminating zero apart.
constexpr std::size_t kLabelLength = 254;

// Cut at a character's start, never inside one.
std::string CutUtf8(std::string text, std::size_t length) {
    if (text.size() <= length)
        return text;
    // text[length] is the first byte dropped. A continuation byte there means the cut would split
    // a character, so it moves back: a two-byte character cut to 1 byte gives an empty text.
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
        --length;
    text.resize(length);
    return text;
}

// The tolerance absorbs the rounding to 8 bits: 0.5 read back as 128 / 255 is 0.502. Channels two
// steps apart also match, 2 / 255 being 0.008.
bool Near(double a, double b) {
    return std::fabs(a - b) <= 0.01;
}

}  // namespace

camembert::camembert(const ViewRect& frame) : ChartTextView(frame) {}

camembert::~camembert() {
    PurgeMemory();
}

// No flag is cleared through selectedElement, since its element may already be gone, and no redraw
// is asked for: the destructor runs this too.
void camembert::PurgeMemory() {
    theElements.clear();
    selectedElement = nullptr;
    title.clear();
    title2.clear();
    title3.clear();
}

void camembert::SetAngle(float angle) {
    sTheta = -angle;
    SetNeedsDisplay();
}

void camembert::ForgetSelection() {
    if (selectedElement != nullptr)
        selectedElement->ClearSelection();
    selectedElement = nullptr;
}

void camembert::AddElement(std::unique_ptr<graphicElementsCamemberts> element) {
    if (element == nullptr)
        return;
    theElements.push_back(std::move(element));
    ForgetSelection();
    SetNeedsDisplay();
}

// The pointer is kept without ownership and ForgetSelection later writes through it, so the
// element must outlive its selection. Null just clears the selection.
void camembert::SelectElement(graphicElementsCamemberts* element, int portion) {
    ForgetSelection();
    if (element != nullptr) {
        selectedElement = element;
        period = portion;
        element->SetSelect1(portion == 1);
        element->SetSelect2(portion == 2);
        element->SetSelect3(portion == 3);
    }
    SetNeedsDisplay();
}

void camembert::ResetGraph() {
    // Must come before the elements are freed, as it still clears the flags of the selected one.
    ForgetSelection();
    theElements.clear();
    title.clear();
    title2.clear();
    title3.clear();
    redTitle = greenTitle = blueTitle = 0;
    redTitle2 = greenTitle2 = blueTitle2 = 0;
    redTitle3 = greenTitle3 = blueTitle3 = 0;
    type = 1;
    SetNeedsDisplay();
}

void camembert::SetTitle(const std::string& text) {
    title = text;
    SetNeedsDisplay();
}

void camembert::SetTitle2(const std::string& text) {
    title2 = text;
    // A third title already set keeps the type at 3. DrawRect takes the reflection's offset from
    // the type.
    if (title3.empty())
        type = 2;
    SetNeedsDisplay();
}

void camembert::SetTitle3(const std::string& text) {
    title3 = text;
    type = 3;
    SetNeedsDisplay();
}

void camembert::SetColor(const ChartColor& color) {
    redTitle = float(color.red);
    greenTitle = float(color.green);
    blueTitle = float(color.blue);
    SetNeedsDisplay();
}

void camembert::SetColor2(const ChartColor& color) {
    redTitle2 = float(color.red);
    greenTitle2 = float(color.green);
    blueTitle2 = float(color.blue);
    SetNeedsDisplay();
}

void camembert::SetColor3(const ChartColor& color) {
    redTitle3 = float(color.red);
    greenTitle3 = float(color.green);
    blueTitle3 = float(color.blue);
    SetNeedsDisplay();
}

void camembert::SetDisplayValues(bool on) {
    displayValues = on;
    SetNeedsDisplay();
}

void camembert::SetPourcentages(bool on) {
    pourcentages = on;
    SetNeedsDisplay();
}

void camembert::SetBackgroundColor(const ChartColor& color) {
    mBackGround.red = float(color.red);
    mBackGround.green = float(color.green);
    mBackGround.blue = float(color.blue);
}

void camembert::SetBackColorRed(float red, float green, float blue) {
    mBackGround.red = red;
    mBackGround.green = green;
    mBackGround.blue = blue;
    SetNeedsDisplay();
}

void camembert::SetPrinting(const ViewRect& rect) {
    if (rect.width <= Bounds().width)
        return;
    // From 72 to 300 dots per inch: a title size of 12 becomes 50. ResetPrinting applies the
    // inverse under the same width test, so the two calls must be paired and given the same
    // rectangle.
    for (float* value : {&m_sizeTitle, &line_width, &sizeImage})
        *value = *value * 300.0f / 72.0f;
    PrepareAttributesTitle();
}

void camembert::ResetPrinting(const ViewRect& rect) {
    if (rect.width <= Bounds().width)
        return;
    for (float* value : {&m_sizeTitle, &line_width, &sizeImage})
        *value = *value * 72.0f / 300.0f;
    PrepareAttributesTitle();
}

// Tests the view's width, not the drawn rectangle's, because the image's size, the reflection's
// cut and the label size must agree on the answer.
bool camembert::IsNarrow() const {
    return Bounds().width < 1024;
}

void camembert::DrawRect(GraphicsContext& context, const ViewRect& rect) {
    const int s = static_cast<int>(std::max(rect.width, rect.height));
    sizeImage = static_cast<float>(s);
    CreateImageGL();
    // The square covers the longer side and overflows the shorter: a rectangle of 800 by 600 gives
    // left 0 and bottom -100.
    const double half = s / 2;
    const double left = rect.width / 2 - half;
    const double bottom = rect.height / 2 - half;
    context.SaveState();
    context.DrawBitmap(big_image, ContextRect{0, 0, double(big_image.Width()), double(big_image.Height())},
                       ContextRect{left, bottom, double(s), double(s)}, 1, ImageCompositing::Copy);
    if (!hitTest) {
        const double o = type == 1 ? 50 : type == 2 ? 30 : 0;
        const Image mirror = ReflectedImage(big_image, 0.85f);
        const double k = s / 3.1;
        // The cut is in image pixels, of which a narrow view has two per unit. With s at 620 the
        // image is 1240 wide, k is 200 and c is 400, so 840 source rows fill 420 units, the same
        // scale as the pie itself.
        const double c = IsNarrow() ? 2 * s / 3.1 : s / 3.1;
        context.DrawBitmap(mirror, ContextRect{0, c - o, double(mirror.Width()), mirror.Height() - c},
                           ContextRect{left, bottom - k - o, double(s), s - k}, 1, ImageCompositing::SourceOver);
        DrawTitle(context, rect);
    }
    context.RestoreState();
}

void camembert::CreateImageGL() {
    const ViewRect bounds = Bounds();
    int n = static_cast<int>(std::max(bounds.width, bounds.height));
    // A narrow view gets twice the pixels, which DrawRect scales down again. For a hit test one
    // pixel stands for one view unit, since MouseDown uses the click's distance as a pixel index.
    if (!hitTest && IsNarrow())
        n *= 2;
    PieRasterizer renderer(n);
    InitGL(renderer);
    DrawWithParam(renderer, ViewRect{0, 0, double(n), double(n)});
    big_image = renderer.Finish(!hitTest);
}

void camembert::InitGL(PieRasterizer& renderer) {
    renderer.SetMaterialSpecular({0.5, 0.5, 0.5, 0.5}, 1.5);
    const PieRasterizer::Vector4 dim{0.2, 0.2, 0.2, 1};
    const PieRasterizer::Vector4 full{1, 1, 1, 1};
    renderer.SetLight(0, {2.5, 0, 0, 0}, dim, dim);
    renderer.SetLight(1, {0, 2.5, 0, 0}, dim, dim);
    renderer.SetLight(2, {0, 0, -2, 0}, full, full);
    for (int light = 0; light < 3; ++light)
        renderer.EnableLight(light, true);
    renderer.SetLighting(true);
    // Ambient and diffuse follow the colour; the specular part is white.
    renderer.SetMaterialSpecular({1, 1, 1, 1}, 64);
    renderer.SetLighting(false);
}

void camembert::DrawWithParam(PieRasterizer& renderer, const ViewRect& rect) {
    const double aspect = rect.width / rect.height;
    renderer.SetFrustum(-aspect, aspect, -1, 1, 1.75, 10);
    renderer.LoadIdentity();
    renderer.Translate(0, 0, -2.5 * (1 + sDepth));
    renderer.Rotate(sTheta, 1, 0, 0);
    renderer.Rotate(sPhi, 0, 1, 0);
    renderer.SetClearColor(mBackGround.red, mBackGround.green, mBackGround.blue, mBackGround.alpha);
    DrawGL(renderer);
}

// A zero value gives an empty text. With percentages on, 33.4 gives "33 %"; otherwise 12.5 at
// precision 2 gives "12.5", its last zero trimmed.
std::string camembert::SliceValueText(const graphicElementsCamemberts& element, int portion) const {
    if (element.ValueOf(portion) == 0)
        return {};
    if (pourcentages)
        return FormatChartNumberPrecision(0, element.PourcentageOf(portion)) + " %";
    return FormatChartNumberPrecision(std::min(element.Precision(), 15), element.ValueOf(portion));
}

std::string camembert::SliceLabel(const graphicElementsCamemberts& element, int portion) const {
    const std::string name = element.ValueOf(portion) == 0 ? std::string() : element.NameOf(portion);
    return CutUtf8(SliceValueText(element, portion) + " : " + name, kLabelLength);
}

void camembert::DrawGL(PieRasterizer& renderer) {
    // Light would shade the slices, and MouseDown could no longer match a pixel with a slice's
    // colour.
    renderer.SetLighting(!hitTest);
    for (const auto& element : theElements) {
        const int portions = std::clamp<int>(element->Type(), 1, 3);
        for (int portion = 1; portion <= portions; ++portion) {
            // An empty mesh must be skipped, as the drawing below indexes its rows unchecked.
            if (element->PointOf(portion).empty())
                continue;
            const ChartColor color = element->ColorOf(portion);
            // The middle of the slice in radians; 0 stands for a slice that is not selected and
            // stays in place.
            const float angle =
                element->SelectOf(portion) ? (element->TminOf(portion) + element->TmaxOf(portion)) / 2 : 0.0f;
            const std::string name = element->ValueOf(portion) == 0 ? std::string() : element->NameOf(portion);
            DrawGL_Partie_Camembert(renderer, element->PointOf(portion), element->NormalOf(portion),
                                    graphicElementsCamemberts::kStepT, graphicElementsCamemberts::kStepU,
                                    float(color.red), float(color.green), float(color.blue), float(color.alpha),
                                    SliceValueText(*element, portion), name, angle);
        }
    }
}

// P needs at least stepU + 1 rows of stepT + 3 points, because the loops reach P[i + 1][j + 1]
// with j up to stepT + 1.
void camembert::DrawGL_Partie_Camembert(PieRasterizer& renderer, const GLMesh& P, const GLMesh& N, int stepT,
                                        int stepU, float red, float green, float blue, float, const std::string& value,
                                        const std::string& name, float angle) {
    // A selected slice comes out of its pie along its bisector.
    const float dx = angle > 0 ? std::cos(angle) / 10 : 0.0f;
    const float dy = angle > 0 ? std::sin(angle) / 10 : 0.0f;
    auto moved = [&](const GLPoint& point) { return GLPoint{point.x + dx, point.y + dy, point.z}; };
    auto inRange = [](const GLPoint& point) {
        for (const float c : {point.x, point.y, point.z})
            if (!(c >= -1.58f && c <= 1.58f))
                return false;
        return true;
    };
    for (int i = 0; i < stepU; ++i) {
        for (int j = 0; j <= stepT + 1; ++j) {
            renderer.SetColor(red, green, blue);
            if (!inRange(P[i][j]) || !inRange(P[i + 1][j]) || !inRange(P[i][j + 1]) || !inRange(P[i + 1][j + 1]))
                continue;
            renderer.AddQuad(N[i][j], moved(P[i][j]), moved(P[i + 1][j]), moved(P[i + 1][j + 1]), moved(P[i][j + 1]));
        }
    }
    // Label pixels over a slice would hide its colour from the click.
    if (hitTest)
        return;
    // With stepU at 30 the label takes x and y from row 20 but z from row 15, raised by 0.02.
    const GLPoint& at = P[2 * stepU / 3][stepT / 2];
    RenderBitmapStringX(renderer, at.x + dx, at.y + dy, P[stepU / 2][stepT / 2].z + 0.02f,
                        CutUtf8(value + " : " + name, kLabelLength));
}

void camembert::RenderBitmapStringX(PieRasterizer& renderer, float x, float y, float z, const std::string& text) {
    // DrawRect halves the image of a narrow view, so size 18 shows as about 9.
    renderer.RasterText(x, y, z, text, IsNarrow() ? 18 : 12);
}

void camembert::DrawTitle(GraphicsContext& context, const ViewRect& rect) {
    // Without a first title no box is drawn, even when the others are set.
    if (context.MeasureText(title, attributesTitle).width == 0)
        return;
    const int boxes = 1 + (context.MeasureText(title2, attributesTitle).width > 0 ? 1 : 0) +
                      (context.MeasureText(title3, attributesTitle).width > 0 ? 1 : 0);
    context.SaveState();
    context.SetShadowWithColor(2, -2, 3, kPieGrey, kPieGrey, kPieGrey, 1);
    const double w = rect.width;
    const double y = rect.height - graphicLayout::Shared().topMargin;
    const std::string* titles[] = {&title, &title2, &title3};
    const float colors[3][3] = {{redTitle, greenTitle, blueTitle},
                                {redTitle2, greenTitle2, blueTitle2},
                                {redTitle3, greenTitle3, blueTitle3}};
    for (int i = 0; i < boxes; ++i) {
        // At a width of 600, two boxes centre on 150 and 450, three on 100, 300 and 500: the
        // middles of equal columns like those by which MouseDown tells the portions.
        const double centre = boxes == 1 ? w / 2 : boxes == 2 ? w * (1 + 2 * i) / 4 : w * (1 + 2 * i) / 6;
        DrawBoxTitle(context, ViewPoint{centre, y}, *titles[i], period == i + 1, colors[i][0], colors[i][1],
                     colors[i][2], 0.65f);
    }
    context.RestoreState();
}

void camembert::DrawBoxTitle(GraphicsContext& context, ViewPoint centre, const std::string& text, bool bold,
                             float red, float green, float blue, float alpha) {
    const ContextSize size = context.MeasureText(text, attributesTitle);
    const double W = size.width;
    const double H = size.height;
    // For W 100, H 20 and a centre at (200, 300), L is 141 and B is 281: the white box runs from
    // 136 to 276, the colour square from 146 to 164 and the text from 169 to 269.
    const double L = centre.x - W / 2 - 0.45 * H;
    const double B = centre.y - 0.95 * H;
    context.SetFillColor(1, 1, 1, 0.8);
    context.FillRect(L - 5, B - 5, W + 0.9 * H + 22, 1.5 * H);
    TextStyle style = attributesTitle;
    if (bold)
        style.face = 1;
    // The text's line stands on the point: its baseline a quarter of the line higher.
    context.ShowTextAtPoint(text, style, L + 0.9 * H + 10, B + H / 4);
    DrawPlan(context, ViewPoint{L + 5, B}, ViewPoint{L + 5, B + 0.9 * H}, ViewPoint{L + 5 + 0.9 * H, B + 0.9 * H},
             ViewPoint{L + 5 + 0.9 * H, B}, red, green, blue, alpha);
}

void camembert::DrawPlan(GraphicsContext& context, ViewPoint p1, ViewPoint p2, ViewPoint p3, ViewPoint p4, float red,
                         float green, float blue, float alpha) {
    DrawShadedPlan(context, p1, p2, p3, p4, red, green, blue, alpha);
}

void camembert::MouseDown(const ChartMouseEvent& event) {
    const ViewRect bounds = Bounds();
    const ViewPoint p = event.location;
    hitTest = true;
    CreateImageGL();
    // In a view of 800 by 600 with sizeImage 800, a click at y 100 lies 200 above the image's
    // bottom, so row 599 is read.
    const auto column = static_cast<unsigned>(static_cast<long long>(p.x - (bounds.width / 2 - sizeImage / 2)));
    const auto fromBottom = static_cast<unsigned>(static_cast<long long>(p.y - (bounds.height / 2 - sizeImage / 2)));
    // The image's rows run down from its top.
    const ImagePixel pixel =
        big_image.PixelAt(static_cast<int>(column), big_image.Height() - 1 - static_cast<int>(fromBottom));
    // Must be off before the next drawing, which would otherwise lack light, labels, reflection
    // and titles.
    hitTest = false;
    const double picked[3] = {pixel.red / 255.0, pixel.green / 255.0, pixel.blue / 255.0};
    auto matches = [&](const ChartColor& color) {
        return Near(color.red, picked[0]) && Near(color.green, picked[1]) && Near(color.blue, picked[2]);
    };
    if (selectedElement != nullptr)
        selectedElement->ClearSelection();
    for (const auto& element : theElements) {
        const int portions = element->Type();
        if (portions == 1) {
            if (!matches(element->Color1()))
                continue;
            // Every matching element is selected in turn; the last one stays.
            selectedElement = element.get();
            period = 1;
            element->SetSelect1(true);
            element->SetNbOfClicks(event.clickCount);
            MatchPoint(element.get(), 1);
            continue;
        }
        if (portions != 2 && portions != 3)
            continue;
        bool any = false;
        for (int portion = 1; portion <= portions; ++portion)
            any = any || matches(element->ColorOf(portion));
        if (!any)
            continue;
        // The portions share one colour: the pie is told by where the click fell.
        int portion = portions;
        // At a width of 900 with three portions, a click at x 400 is past 300 but within 600, so
        // it takes portion 2. A click on a boundary goes to the portion on its left.
        for (int k = 1; k <= portions; ++k) {
            if (p.x <= bounds.width * k / portions) {
                portion = k;
                break;
            }
        }
        selectedElement = element.get();
        period = portion;
        element->SetSelectOf(portion, true);
        element->SetNbOfClicks(event.clickCount);
        MatchPoint(element.get(), portion);
        break;
    }
    // Needed even when nothing matched, since the old selection's flags were cleared.
    SetNeedsDisplay();
}

// The place found serves both as period and as the flag to set. Unlike a click, this posts no
// notification.
void camembert::RechercherName(const std::string& name) {
    ForgetSelection();
    int place = 0;
    graphicElementsCamemberts* element = FindValueNamed(theElements, name, place);
    if (element == nullptr)
        return;
    selectedElement = element;
    period = place;
    element->SetSelectOf(place, true);
    SetNeedsDisplay();
}

void camembert::MatchPoint(graphicElementsCamemberts* element, int portion) {
    if (portion >= 1 && portion <= 3)
        NotificationCenter::Default().PostNotification(kChartSelectionNotification, element->NameOf(portion));
    SetNeedsDisplay();
}

}  // namespace platform
