/*
 * Draws with 16-bit coordinates, Pascal strings and a pen on a platform graphics context, whose y
 * may grow upwards. Shapes and text turn v into y through MapV, ShapeRect or ImageRect, which
 * depend on whether the environment is flipped. The pen and text attributes live in the object,
 * while SetRGBColor also passes the colour to the context, where fills and strokes take it from.
 * DrawText passes its string on to the context, then moves the pen to where the context says the
 * text ended; widths are measured the same way with invisible text. The print and PDF environments
 * are always unflipped and bring their own versions of some text steps.
 */
#include "framework/graphics/CPQuartzGraphicEnv.h"

#include "framework/foundation/io/CPFileSpec.h"
#include "framework/foundation/text/CPPString.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/PdfDocument.h"
#include "platform/text/TextServices.h"
#include "platform/views/ViewBridge.h"

#include <algorithm>
#include <cstring>
#include <numbers>

using namespace graphic_colors;

namespace {

// Colour components are 16-bit, so the full 65535 becomes 65535 / 65536, just under 1.0.
constexpr double kScale = 65536.0;
// The selection highlight of FillRectAlpha.
constexpr double kHighlightRed = 0.2196078431372549;
constexpr double kHighlightGreen = 0.4588235294117647;
constexpr double kHighlightBlue = 0.8431372549019608;
constexpr double kHighlightAlpha = 0.4;
// A Pascal string: the first byte is the length, so the three dots take four bytes.
constexpr unsigned char kDots[] = {3, '.', '.', '.'};
// The ellipsis in Mac Roman, a single byte, so as a mark it adds one to a string's length.
constexpr unsigned char kEllipsis = 0xC9;

CPGraphicBounds Widened(const Rect& r) {
    return CPGraphicBounds{r.top, r.left, r.bottom, r.right};
}

// Cuts the fraction towards zero (12.9 gives 12, -0.5 gives 0). The step through 32 bits keeps the
// conversion defined for values beyond 16 bits, which then wrap: 40000 becomes -25536. The value
// itself must fit in 32 bits.
std::int16_t Short(double value) {
    return static_cast<std::int16_t>(static_cast<std::int32_t>(value));
}

// A full turn of 360 gives 2 pi, so 90 gives pi / 2; negative angles keep their sign.
double Radians(double degrees) {
    return std::numbers::pi * 2 * degrees / 360;
}

}  // namespace

CPQuartzGraphicEnv::CPQuartzGraphicEnv(platform::GraphicsContext* context, const Rect& bounds, bool flipped)
    : CPQuartzGraphicEnv(context, Widened(bounds), flipped) {}

// The dark mode is read once here, and the default colours follow this kept value. Text starts
// with font 0, size 12 and plain style, and antialiasing is set on the context and in mAntialias
// together so that SetAntialias can report the former setting.
CPQuartzGraphicEnv::CPQuartzGraphicEnv(platform::GraphicsContext* context, const CPGraphicBounds& bounds, bool flipped)
    : mContext(context), mFlipped(flipped), mDarkMode(platform::IsDarkMode()), mBounds(bounds), mClipRect(bounds) {
    SetTextAttributes(0, 12, 0, 0);
    mContext->SetShouldAntialias(true);
    mAntialias = 1;
}

// Turns v, growing downwards, into the context's y. Unflipped with Height() 600, v = 100 gives y =
// 500. Applying it twice gives the first value back either way, so the same method also turns a
// context y into v.
double CPQuartzGraphicEnv::MapV(double v) const {
    return mFlipped ? v : Height() - v;
}

// The context rectangle for shapes, one unit narrower and lower than r: the right column and the
// top row are left out. For top 10, left 20, bottom 30, right 60 and Height() 100, x is 20 and the
// size 39 by 19; y is 70 unflipped and 11 flipped. Both cover v from 11 to 30, which is what the +
// 1 in the flipped case is for.
void CPQuartzGraphicEnv::ShapeRect(const Rect& r, double& x, double& y, double& width, double& height) const {
    x = r.left;
    y = mFlipped ? r.top + 1 : Height() - r.bottom;
    width = r.right - r.left - 1;
    height = r.bottom - r.top - 1;
}

// The full rectangle, for images, with nothing taken off: the example of ShapeRect gives 40 by 20
// here, with y = 70 unflipped and 10 flipped.
void CPQuartzGraphicEnv::ImageRect(const Rect& r, double& x, double& y, double& width, double& height) const {
    x = r.left;
    y = mFlipped ? r.top : Height() - r.bottom;
    width = r.right - r.left;
    height = r.bottom - r.top;
}

// Built anew from the members for each drawing, so a change of font, size, style or fore colour
// counts from the next text on without a call to the context.
platform::TextStyle CPQuartzGraphicEnv::CurrentTextStyle() const {
    platform::TextStyle style;
    style.font = platform::FontSpec{mTextFont, static_cast<double>(mTextSize)};
    style.face = mTextStyle;
    style.red = mForeColor.red / kScale;
    style.green = mForeColor.green / kScale;
    style.blue = mForeColor.blue / kScale;
    style.alpha = 1.0;
    return style;
}

// Sets the pen to the end of the text just drawn, with MapV turning y back into v. DrawText calls
// it after the drawing step has restored the context's state, so it relies on the text position
// not being part of that saved state.
void CPQuartzGraphicEnv::PenToTextPosition() {
    const platform::ContextPoint position = mContext->GetTextPosition();
    mPenH = Short(position.x);
    mPenV = Short(MapV(position.y));
}

// Resets the two colours only, white on black in dark mode; the pen position and the line width
// stay.
void CPQuartzGraphicEnv::PenNormal() {
    SetRGBColor(mDarkMode ? kWhite : kBlack);
    SetBackColor(mDarkMode ? kBlack : kWhite);
}

void CPQuartzGraphicEnv::GetPen(std::int16_t& h, std::int16_t& v) {
    h = mPenH;
    v = mPenV;
}

void CPQuartzGraphicEnv::SetPen(std::int16_t h, std::int16_t v) {
    mPenH = h;
    mPenV = v;
}

void CPQuartzGraphicEnv::Move(std::int16_t dh, std::int16_t dv) {
    mPenH = static_cast<std::int16_t>(mPenH + dh);
    mPenV = static_cast<std::int16_t>(mPenV + dv);
}

void CPQuartzGraphicEnv::MoveTo(std::int16_t h, std::int16_t v) {
    SetPen(h, v);
}

void CPQuartzGraphicEnv::ClipRect(const Rect& rect) {
    mClipRect = Widened(rect);
}

RGBColor CPQuartzGraphicEnv::GetBackgroundColor() {
    return mDarkMode ? kBlack : kWhite;
}

RGBColor CPQuartzGraphicEnv::GetTextColor() {
    return mDarkMode ? kWhite : kBlack;
}

// White in dark mode as well, unlike GetBackgroundColor.
RGBColor CPQuartzGraphicEnv::GetWhiteColor() {
    return kWhite;
}

// The context keeps separate fill and stroke colours; both are set so that fills and frames share
// the one fore colour. The member is needed too: text styles are built from it and EraseRect saves
// it.
void CPQuartzGraphicEnv::SetRGBColor(const RGBColor& color) {
    mForeColor = color;
    const double red = color.red / kScale;
    const double green = color.green / kScale;
    const double blue = color.blue / kScale;
    mContext->SetFillColor(red, green, blue, 1.0);
    mContext->SetStrokeColor(red, green, blue, 1.0);
}

// Only kept; EraseRect makes it the drawing colour when it needs it.
void CPQuartzGraphicEnv::SetBackColor(const RGBColor& color) {
    mBackColor = color;
}

// Returns the former setting, so that a caller can put it back afterwards.
bool CPQuartzGraphicEnv::SetAntialias(bool on) {
    const bool former = mAntialias != 0;
    mAntialias = on ? 1 : 0;
    mContext->SetShouldAntialias(on);
    return former;
}

void CPQuartzGraphicEnv::SetShadow(bool on, float dx, float dy, float blur) {
    if (mFlipped)
        dy = -dy;
    if (on)
        mContext->SetShadow(dx, dy, blur, true);
    else
        mContext->SetShadow(dx, dy, 0, false);
}

void CPQuartzGraphicEnv::SetLineWidth(float width) {
    mContext->SetLineWidth(width);
}

void CPQuartzGraphicEnv::Reset() {
    mPenH = 0;
    mPenV = 0;
    mForeColor = GetTextColor();
    mBackColor = GetBackgroundColor();
    mTextFont = 0;
    mTextSize = 12;
    mTextStyle = 0;
    mTextMode = 0;
}

void CPQuartzGraphicEnv::SetPenMode(std::int16_t) {}

void CPQuartzGraphicEnv::Line(std::int16_t dh, std::int16_t dv) {
    LineTo(static_cast<std::int16_t>(mPenH + dh), static_cast<std::int16_t>(mPenV + dv));
}

// The line starts at the object's pen, not at a current point of the context, so the pen must be
// placed first. The pen then moves to the end, which lets successive calls draw joined lines.
void CPQuartzGraphicEnv::LineTo(std::int16_t h, std::int16_t v) {
    mContext->BeginPath();
    mContext->MoveToPoint(mPenH, MapV(mPenV));
    mContext->AddLineToPoint(h, MapV(v));
    mContext->ClosePath();
    mContext->StrokePath();
    SetPen(h, v);
}

// FillRect paints in the context's fill colour, so the back colour has to become the fore colour
// for a moment. Going through SetRGBColor both times keeps the member and the context in step.
void CPQuartzGraphicEnv::EraseRect(const Rect& rect) {
    const RGBColor kept = mForeColor;
    SetRGBColor(mBackColor);
    FillRect(rect);
    SetRGBColor(kept);
}

void CPQuartzGraphicEnv::FillRect(const Rect& rect) {
    double x, y, width, height;
    ShapeRect(rect, x, y, width, height);
    mContext->FillRect(x, y, width, height);
}

void CPQuartzGraphicEnv::FrameRect(const Rect& rect) {
    double x, y, width, height;
    ShapeRect(rect, x, y, width, height);
    mContext->StrokeRect(x, y, width, height);
}

// Leaves a closed path for the caller to fill or stroke. Each side stops one radius short of its
// corner, and the arc is given the corner and the start of the next side: with x = 20, w = 39 and
// radius 8 the first side runs from 28 to 51. The radius must be at most half of w and of h, or
// the sides would run backwards.
void CPQuartzGraphicEnv::RoundRectPath(const Rect& rect, std::int16_t radius) {
    double x, y, w, h;
    ShapeRect(rect, x, y, w, h);
    const double r = radius;
    mContext->BeginPath();
    mContext->MoveToPoint(x + r, y);
    mContext->AddLineToPoint(x + w - r, y);
    mContext->AddArcToPoint(x + w, y, x + w, y + r, r);
    mContext->AddLineToPoint(x + w, y + h - r);
    mContext->AddArcToPoint(x + w, y + h, x + w - r, y + h, r);
    mContext->AddLineToPoint(x + r, y + h);
    mContext->AddArcToPoint(x, y + h, x, y + h - r, r);
    mContext->AddLineToPoint(x, y + r);
    mContext->AddArcToPoint(x, y, x + r, y, r);
    mContext->ClosePath();
}

void CPQuartzGraphicEnv::FillRoundRect(const Rect& rect, std::int16_t radius) {
    RoundRectPath(rect, radius);
    mContext->FillPath();
}

void CPQuartzGraphicEnv::FrameRoundRect(const Rect& rect, std::int16_t radius) {
    RoundRectPath(rect, radius);
    mContext->StrokePath();
}

void CPQuartzGraphicEnv::FillOval(const Rect& rect) {
    double x, y, width, height;
    ShapeRect(rect, x, y, width, height);
    mContext->BeginPath();
    mContext->AddEllipseInRect(x, y, width, height);
    mContext->ClosePath();
    mContext->FillPath();
}

void CPQuartzGraphicEnv::FrameOval(const Rect& rect) {
    double x, y, width, height;
    ShapeRect(rect, x, y, width, height);
    mContext->BeginPath();
    mContext->AddEllipseInRect(x, y, width, height);
    mContext->ClosePath();
    mContext->StrokePath();
}

// The top goes up by one to make up for the row ShapeRect leaves out: a rect from 10 to 30 is
// covered from 10 to 30 and not from 11, so highlights of adjoining lines meet without a gap.
void CPQuartzGraphicEnv::FillRectAlpha(const Rect& rect) {
    Rect higher = rect;
    higher.top = static_cast<std::int16_t>(higher.top - 1);
    double x, y, width, height;
    ShapeRect(higher, x, y, width, height);
    mContext->SetFillColor(kHighlightRed, kHighlightGreen, kHighlightBlue, 1.0);
    mContext->SetAlpha(kHighlightAlpha);
    mContext->FillRect(x, y, width, height);
    // The alpha applies to whatever is drawn next, so it must go back to opaque here.
    mContext->SetAlpha(1.0);
}

// Fills a slice of the oval in rect: a wedge becomes the clip, then the whole oval is filled
// through it. This keeps the outer edge elliptical when rect is not square. The saved state is
// what removes the clip again; without it all later drawing would be confined to the wedge.
void CPQuartzGraphicEnv::FillArc(const Rect& rect, std::int16_t startAngle, std::int16_t arcAngle) {
    mContext->SaveState();
    mContext->BeginPath();
    const int cx = (rect.left + rect.right) / 2;
    const int cy = static_cast<int>(MapV((rect.top + rect.bottom) / 2));
    // Half the longer side, so that the wedge reaches past the oval everywhere: for 40 by 20 the
    // radius is 20, and only the oval shapes the outer edge.
    const int radius = std::max(rect.bottom - rect.top, rect.right - rect.left) / 2;
    mContext->MoveToPoint(cx, cy);
    // Taking 90 off puts angle 0 at the top in a flipped environment, where y grows downwards:
    // start 0 with arc 90 runs from -90 to 0 degrees, the upper right quarter.
    mContext->AddArc(cx, cy, radius, Radians(startAngle - 90), Radians(startAngle - 90 + arcAngle), false);
    mContext->MoveToPoint(cx, cy);
    mContext->ClosePath();
    mContext->ClipToPath();
    double x, y, width, height;
    ShapeRect(rect, x, y, width, height);
    mContext->BeginPath();
    mContext->AddEllipseInRect(x, y, width, height);
    mContext->ClosePath();
    mContext->FillPath();
    mContext->RestoreState();
}

// Reads points[0] unconditionally, so callers must rule out a count below 1 first. Closing the
// path joins the last point to the first, which need not be repeated.
void CPQuartzGraphicEnv::PolygonPath(const Point* points, std::int16_t count) {
    mContext->BeginPath();
    mContext->MoveToPoint(points[0].h, MapV(points[0].v));
    for (int i = 1; i < count; ++i)
        mContext->AddLineToPoint(points[i].h, MapV(points[i].v));
    mContext->ClosePath();
}

void CPQuartzGraphicEnv::FramePolygon(const Point* points, std::int16_t count) {
    if (count < 1)
        return;
    PolygonPath(points, count);
    mContext->StrokePath();
}

void CPQuartzGraphicEnv::FillPolygon(const Point* points, std::int16_t count) {
    if (count < 1)
        return;
    PolygonPath(points, count);
    mContext->FillPath();
}

void CPQuartzGraphicEnv::ResetText() {
    mTextFont = 0;
    mTextSize = 12;
    mTextStyle = 0;
}

void CPQuartzGraphicEnv::SetTextAttributes(std::int16_t font, std::int16_t size, std::int16_t style, std::int16_t mode) {
    SetTextFont(font);
    SetTextSize(size);
    SetTextStyle(style);
    SetTextMode(mode);
}

void CPQuartzGraphicEnv::SetTextFont(std::int16_t font) {
    mTextFont = static_cast<std::uint16_t>(font);
}

void CPQuartzGraphicEnv::SetTextSize(std::int16_t size) {
    mTextSize = static_cast<std::uint16_t>(size);
}

void CPQuartzGraphicEnv::SetTextStyle(std::int16_t style) {
    mTextStyle = static_cast<std::uint16_t>(style);
}

void CPQuartzGraphicEnv::SetTextMode(std::int16_t mode) {
    mTextMode = static_cast<std::uint16_t>(mode);
}

// Wraps the character as a Pascal string of length 1, so the pen advances as for any text.
void CPQuartzGraphicEnv::DrawChar(unsigned char c) {
    const unsigned char text[] = {1, c};
    DrawTextAtPen(text);
}

// Measures by drawing invisibly from the pen and taking how far the text position moved in x: from
// 100 to 141.9 gives 41. Only x matters, so the height used is of no account. The pen stays, since
// DrawTextAt does not move it, and restoring the state ends the invisible mode.
std::int16_t CPQuartzGraphicEnv::TextWidth(ConstStringPtr text) {
    // Nothing is drawn for an empty text, so the text position would tell nothing about it.
    if (text[0] == 0)
        return 0;
    mContext->SaveState();
    mContext->SetTextDrawingMode(platform::TextDrawingMode::Invisible);
    DrawTextAt(text, mPenH, static_cast<std::int16_t>(Height() - mPenV));
    const double width = mContext->GetTextPosition().x - mPenH;
    mContext->RestoreState();
    return Short(width);
}

// Shortens the string in place from its end until it fits together with the mark; a null mark just
// cuts. With ten characters of width 7, a mark of 10 and a width of 50, five remain (35 + 10; six
// would need 52). The buffer needs room beyond the old length: five characters less one plus three
// dots make seven. A mark wider than the width is still put in, alone.
void CPQuartzGraphicEnv::CutTextEnd(StringPtr text, std::int16_t width, ConstStringPtr mark) {
    // A text that fits stays as it is: the mark counts only once something must go.
    if (text[0] == 0 || TextWidth(text) <= width)
        return;
    const int markWidth = mark != nullptr ? TextWidth(mark) : 0;
    while (text[0] > 0 && TextWidth(text) + markWidth > width)
        --text[0];
    if (mark != nullptr) {
        // The length byte holds at most 255, so a mark that does not fit is itself cut: after 254
        // characters only one byte of it goes in.
        const int room = std::min<int>(mark[0], 255 - text[0]);
        std::memcpy(text + 1 + text[0], mark + 1, static_cast<std::size_t>(room));
        text[0] = static_cast<unsigned char>(text[0] + room);
    }
    TellShortened(text, mark != nullptr);
}

void CPQuartzGraphicEnv::TruncateText(StringPtr text, std::int16_t width, std::int16_t, bool dots) {
    CutTextEnd(text, width, dots ? kDots : nullptr);
}

void CPQuartzGraphicEnv::TruncateTextEllipsis(StringPtr text, std::int16_t width, std::int16_t, bool ellipsis) {
    static constexpr unsigned char kMark[] = {1, kEllipsis};
    CutTextEnd(text, width, ellipsis ? kMark : nullptr);
}

// Like CutTextEnd, but drops characters from the front and puts the ellipsis before what is left,
// so the end of the text stays readable.
void CPQuartzGraphicEnv::TruncateTextStart(StringPtr text, std::int16_t width, bool ellipsis) {
    if (text[0] == 0 || TextWidth(text) <= width)
        return;
    const unsigned char mark[] = {1, kEllipsis};
    const int markWidth = ellipsis ? TextWidth(mark) : 0;
    while (text[0] > 0 && TextWidth(text) + markWidth > width) {
        // Slides the rest down over the first character; with one character left it moves nothing
        // and the length drops to 0.
        std::memmove(text + 1, text + 2, static_cast<std::size_t>(text[0] - 1));
        --text[0];
    }
    // The text alone was too wide, so the loop has removed at least one byte; the ellipsis takes
    // its place and the string never grows past its old length.
    if (ellipsis && text[0] < 255) {
        std::memmove(text + 2, text + 1, text[0]);
        text[1] = kEllipsis;
        ++text[0];
    }
    TellShortened(text, ellipsis);
}

// Reports the string as it now stands and whether a mark was asked for, only when a text was
// really cut.
void CPQuartzGraphicEnv::TellShortened(ConstStringPtr shown, bool marked) {
    mContext->TextShortened(platform::PStringToUtf8(shown), marked);
}

void CPQuartzGraphicEnv::DrawTextAtPen(ConstStringPtr text) {
    DrawText(mPenH, mPenV, text);
}

// An empty text leaves the pen where it was; otherwise the pen ends behind the text, so that
// DrawTextAtPen can continue the line.
void CPQuartzGraphicEnv::DrawText(std::int16_t h, std::int16_t v, ConstStringPtr text) {
    if (text[0] == 0)
        return;
    DrawTextAt(text, h, v);
    PenToTextPosition();
}

// Between 100 and 200 a text of width 40 starts at 130. One wider than the span sticks out on both
// sides: width 120 starts at 90.
void CPQuartzGraphicEnv::DrawTextCentered(std::int16_t left, std::int16_t right, std::int16_t v, ConstStringPtr text) {
    DrawText(static_cast<std::int16_t>((left + right - TextWidth(text)) / 2), v, text);
}

void CPQuartzGraphicEnv::DrawTextRight(std::int16_t right, std::int16_t v, ConstStringPtr text) {
    DrawText(static_cast<std::int16_t>(right - TextWidth(text)), v, text);
}

// Places one line without wrapping or clipping. For hAlign 3 centres, 2 aligns right and other
// values align left; for vAlign 3 centres, 1 aligns to the top and other values put the baseline
// on the bottom.
void CPQuartzGraphicEnv::DrawTextInRect(std::int16_t hAlign, std::int16_t left, std::int16_t right,
                                        std::int16_t vAlign, std::int16_t top, std::int16_t bottom,
                                        ConstStringPtr text) {
    if (text[0] == 0)
        return;
    int h = left;
    if (hAlign == 3)
        h = (left + right) / 2 - TextWidth(text) / 2;
    else if (hAlign == 2)
        h = right - TextWidth(text);
    int v = bottom;
    // v is the baseline, so the text size stands for the height of the line: from 10 to 30 with
    // size 12 the centred baseline is 26, the top one 22 and the bottom one 30.
    if (vAlign == 3)
        v = (top + bottom + mTextSize) / 2;
    else if (vAlign == 1)
        v = top + mTextSize;
    DrawText(static_cast<std::int16_t>(h), static_cast<std::int16_t>(v), text);
}

// Estimated from the text size, whatever the font. Ascent, descent and leading add up to the size:
// 12 gives 10, 1 and 1, while 9 gives 9, 0 and 0, as the tenth is cut to a whole number.
std::int16_t CPQuartzGraphicEnv::GetFontAscent() {
    return static_cast<std::int16_t>(mTextSize - 2 * GetFontDescent());
}

std::int16_t CPQuartzGraphicEnv::GetFontDescent() {
    return static_cast<std::int16_t>(static_cast<int>(mTextSize * 0.1));
}

std::int16_t CPQuartzGraphicEnv::GetFontLeading() {
    return GetFontDescent();
}

void CPQuartzGraphicEnv::DrawImageFile(ConstStringPtr name, const Rect& rect) {
    double x, y, width, height;
    ImageRect(rect, x, y, width, height);
    mContext->DrawImage(platform::PStringToUtf8(name), x, y, width, height);
}

void CPQuartzGraphicEnv::DrawImage(const platform::Image& image, const Rect& rect) {
    if (image.IsNull())
        return;
    double x, y, width, height;
    ImageRect(rect, x, y, width, height);
    // The source is the entire image, stretched to the rectangle whatever its proportions.
    mContext->DrawBitmap(image, platform::ContextRect{0, 0, static_cast<double>(image.Width()),
                                                      static_cast<double>(image.Height())},
                         platform::ContextRect{x, y, width, height}, 1.0, platform::ImageCompositing::SourceOver);
}

// Opens the file anew on each call and draws its first page; without a path or a readable document
// nothing is drawn.
void CPQuartzGraphicEnv::DrawPDFFile(const CPFileSpec& file, const Rect& rect) {
    const std::string path = FileSpecToPath(file);
    if (path.empty())
        return;
    const std::unique_ptr<platform::PdfDocument> document = platform::PdfDocument::Open(path);
    if (!document)
        return;
    double x, y, width, height;
    ShapeRect(rect, x, y, width, height);
    mContext->DrawPdfPage(*document, 1, x, y, width, height);
}

// Pages count from 1; a null document or a page out of range draws nothing. In a flipped
// environment the context is turned upright for the drawing, so that the page does not come out
// upside down.
void CPQuartzGraphicEnv::DrawPDFPage(const platform::PdfDocument* document, const Rect& rect, std::int16_t page) {
    if (document == nullptr || page < 1 || page > document->PageCount())
        return;
    mContext->SaveState();
    const bool flipped = mFlipped;
    if (flipped) {
        mContext->TranslateCTM(0, static_cast<double>(mBounds.bottom - mBounds.top));
        mContext->ScaleCTM(1, -1);
        // ShapeRect must now compute for the upright context. With a height of 100, a rect from 10
        // to 30 gives y = 70 to 89, which the turned context puts at 30 to 11, the same place as
        // before.
        mFlipped = false;
    }
    double x, y, width, height;
    ShapeRect(rect, x, y, width, height);
    mContext->DrawPdfPage(*document, page, x, y, width, height);
    // RestoreState brings back only the context's state, so the member has to be put back by hand.
    mFlipped = flipped;
    mContext->RestoreState();
}

void CPQuartzGraphicEnv::DrawTextAt(ConstStringPtr text, std::int16_t x, std::int16_t y) {
    if (text[0] == 0)
        return;
    DrawStringAt(platform::PStringToUtf8(text), x, y);
}

void CPQuartzGraphicEnv::DrawStringAt(const std::string& text, std::int16_t x, std::int16_t y) {
    const platform::TextStyle style = CurrentTextStyle();
    mContext->SaveState();
    // The context draws text upright either way: the baseline goes to the mapped point.
    mContext->ShowTextAtPoint(text, style, x, MapV(y));
    mContext->RestoreState();
}

CPQuartzPrintGraphicEnv::CPQuartzPrintGraphicEnv(platform::GraphicsContext* context, const Rect& bounds)
    : CPQuartzGraphicEnv(context, bounds, false) {}

CPQuartzPrintGraphicEnv::CPQuartzPrintGraphicEnv(platform::GraphicsContext* context, const CPGraphicBounds& bounds)
    : CPQuartzGraphicEnv(context, bounds, false) {}

// Hands the text straight to the context. There is no test for an empty string here: TextWidth and
// DrawText return before calling it.
void CPQuartzPrintGraphicEnv::DrawTextAt(ConstStringPtr text, std::int16_t x, std::int16_t y) {
    mContext->SaveState();
    mContext->ShowTextAtPoint(platform::PStringToUtf8(text), CurrentTextStyle(), x, MapV(y));
    mContext->RestoreState();
}

std::int16_t CPQuartzPrintGraphicEnv::TextWidth(ConstStringPtr text) {
    if (text[0] == 0)
        return 0;
    mContext->SaveState();
    // Set before DrawTextAt, whose own saved state starts as a copy of this one, so the invisible
    // mode holds inside it.
    mContext->SetTextDrawingMode(platform::TextDrawingMode::Invisible);
    DrawTextAt(text, mPenH, mPenV);
    const double width = mContext->GetTextPosition().x - mPenH;
    mContext->RestoreState();
    return Short(width);
}

void CPQuartzPrintGraphicEnv::DrawText(std::int16_t h, std::int16_t v, ConstStringPtr text) {
    if (text[0] == 0)
        return;
    mContext->SaveState();
    mContext->SetTextDrawingMode(platform::TextDrawingMode::Fill);
    DrawTextAt(text, h, v);
    // Read before the state is restored, so the pen does not depend on whether the text position
    // outlasts the restore.
    const platform::ContextPoint position = mContext->GetTextPosition();
    mContext->RestoreState();
    mPenH = Short(position.x);
    mPenV = Short(MapV(position.y));
}

CPQuartzPDFGraphicEnv::CPQuartzPDFGraphicEnv(platform::GraphicsContext* context, const Rect& bounds)
    : CPQuartzGraphicEnv(context, bounds, false) {}

CPQuartzPDFGraphicEnv::CPQuartzPDFGraphicEnv(platform::GraphicsContext* context, const CPGraphicBounds& bounds)
    : CPQuartzGraphicEnv(context, bounds, false) {}

// Takes text already converted to UTF-8; y is a v coordinate of the environment, which MapV
// measures from the top of the unflipped page.
void CPQuartzPDFGraphicEnv::DrawStringAt(const std::string& text, std::int16_t x, std::int16_t y) {
    mContext->SaveState();
    mContext->ShowTextAtPoint(text, CurrentTextStyle(), x, MapV(y));
    mContext->RestoreState();
}
