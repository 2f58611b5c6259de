#pragma once
// The drawing environment every framework pane, list, chart and page paints through: a pen, a
// fore colour for strokes and fills, a back colour for erasing, text attributes, a top-down grid
// of 16-bit coordinates, and the ready-made appearance drawings every environment shares.

#include "framework/foundation/core/CPDrawingTypes.h"
#include "framework/foundation/text/CPTypes.h"

#include <cstdint>

struct CPFileSpec;

namespace platform {
class GraphicsContext;
class Image;
class PdfDocument;
}  // namespace platform

class CPGraphicEnv {
public:
    // Pen transfer modes.
    static constexpr std::int16_t kCopyMode = 8;
    static constexpr std::int16_t kXorMode = 10;

    virtual ~CPGraphicEnv() = default;

    virtual platform::GraphicsContext* GetContext() = 0;
    // Fore colour to the text colour, back colour to the background colour.
    virtual void PenNormal() = 0;
    virtual void GetPen(std::int16_t& h, std::int16_t& v) = 0;
    virtual void SetPen(std::int16_t h, std::int16_t v) = 0;
    virtual void Move(std::int16_t dh, std::int16_t dv) = 0;
    virtual void MoveTo(std::int16_t h, std::int16_t v) = 0;
    // Recorded only (initially the bounds).
    virtual void ClipRect(const Rect& rect) = 0;
    virtual bool IsColor() = 0;
    virtual std::int16_t GetDepth() = 0;
    virtual bool IsDarkMode() = 0;
    virtual RGBColor GetBackgroundColor() = 0;
    virtual RGBColor GetTextColor() = 0;
    virtual RGBColor GetWhiteColor() = 0;
    virtual void SetRGBColor(const RGBColor& color) = 0;
    virtual void SetBackColor(const RGBColor& color) = 0;
    // Returns the former setting.
    virtual bool SetAntialias(bool on) = 0;
    virtual void SetShadow(bool on, float dx, float dy, float blur) = 0;
    virtual void SetLineWidth(float width) = 0;
    // Pen (0, 0), recorded colours to the defaults, text to font 0, size 12, style 0, mode 0.
    virtual void Reset() = 0;
    virtual void SetPenMode(std::int16_t mode) = 0;
    virtual void Line(std::int16_t dh, std::int16_t dv) = 0;
    virtual void LineTo(std::int16_t h, std::int16_t v) = 0;
    // Fills with the back colour; the fore colour is applied again afterwards.
    virtual void EraseRect(const Rect& rect) = 0;
    virtual void FillRect(const Rect& rect) = 0;
    virtual void FillRoundRect(const Rect& rect, std::int16_t radius) = 0;
    virtual void FillOval(const Rect& rect) = 0;
    virtual void FrameRect(const Rect& rect) = 0;
    virtual void FrameRoundRect(const Rect& rect, std::int16_t radius) = 0;
    virtual void FrameOval(const Rect& rect) = 0;
    // The selection highlight at 40% opacity.
    virtual void FillRectAlpha(const Rect& rect) = 0;
    // A wedge of the inscribed ellipse; degrees, 0 at the top, clockwise on a top-down context.
    virtual void FillArc(const Rect& rect, std::int16_t startAngle, std::int16_t arcAngle) = 0;
    virtual void FramePolygon(const Point* points, std::int16_t count) = 0;
    virtual void FillPolygon(const Point* points, std::int16_t count) = 0;
    virtual void ResetText() = 0;
    virtual void SetTextAttributes(std::int16_t font, std::int16_t size, std::int16_t style, std::int16_t mode) = 0;
    virtual void SetTextFont(std::int16_t font) = 0;
    virtual void SetTextSize(std::int16_t size) = 0;
    virtual void SetTextStyle(std::int16_t style) = 0;
    virtual void SetTextMode(std::int16_t mode) = 0;
    virtual void DrawChar(unsigned char c) = 0;
    virtual std::int16_t TextWidth(ConstStringPtr text) = 0;
    // Shortens the text in place to fit the width, "..." at its end when dots is set.
    virtual void TruncateText(StringPtr text, std::int16_t width, std::int16_t ignored, bool dots) = 0;
    // The same with the one-character ellipsis (Mac Roman 0xC9).
    virtual void TruncateTextEllipsis(StringPtr text, std::int16_t width, std::int16_t ignored, bool ellipsis) = 0;
    // The same from the text's start, the ellipsis before what is left.
    virtual void TruncateTextStart(StringPtr text, std::int16_t width, bool ellipsis) = 0;
    virtual void DrawTextAtPen(ConstStringPtr text) = 0;
    // Baseline at v, starting at h; the pen moves to the end. An empty text draws nothing.
    virtual void DrawText(std::int16_t h, std::int16_t v, ConstStringPtr text) = 0;
    virtual void DrawTextCentered(std::int16_t left, std::int16_t right, std::int16_t v, ConstStringPtr text) = 0;
    virtual void DrawTextRight(std::int16_t right, std::int16_t v, ConstStringPtr text) = 0;
    // Horizontal code 3 centres, 2 aligns right, others left; vertical 3 centres, 1 top, others bottom.
    virtual void DrawTextInRect(std::int16_t hAlign, std::int16_t left, std::int16_t right, std::int16_t vAlign,
                                std::int16_t top, std::int16_t bottom, ConstStringPtr text) = 0;
    virtual std::int16_t GetFontAscent() = 0;
    virtual std::int16_t GetFontDescent() = 0;
    virtual std::int16_t GetFontLeading() = 0;
    virtual void DrawImageFileAt(ConstStringPtr name, std::int16_t h, std::int16_t v, std::int16_t size);
    virtual void DrawBevelBox(const Rect& rect, bool active, bool pressed);
    virtual void DrawSunkenFrame(const Rect& rect, bool active);
    virtual void DrawWindowHeader(const Rect& rect, bool active);
    virtual void DrawPlacard(const Rect& rect, bool active, bool ignored1 = false, bool ignored2 = false);
    virtual void DrawFieldFrame(const Rect& rect, bool active);
    virtual void DrawBevelButton(const Rect& rect, bool active, std::int16_t ignored, bool pressed);
    virtual void EraseListBackground(const Rect& rect);
    virtual void EraseListRow(const Rect& rect, std::int16_t ignored, bool selected, bool active, std::int32_t row);
    virtual void DrawHeaderBox(const Rect& rect, bool active);
    // Kinds 0 top-left corner, 1 column header, 2 row header.
    virtual void DrawTableHeaderCell(const Rect& rect, std::int16_t kind, std::int16_t ignored1, std::int16_t ignored2,
                                     bool hilited, bool flat);
    // A list header's cell: a bevel box with relief on screen, a white cell framed in black
    // without relief or on a printed page. The second state is not shown.
    virtual void DrawHeaderCell(const Rect& rect, bool relief, bool active, bool pressed, bool secondState,
                                bool printing);
    // The colour of selected text: white.
    virtual void GetHighlightTextColor(RGBColor& color);
    virtual void DrawPopupArrow(std::int16_t h, std::int16_t v, std::int16_t width, std::int16_t ignored);
    virtual void DrawGrip(const Rect& rect, bool vertical, std::int16_t count);
    virtual void DrawDisclosureTriangle(const Rect& rect, std::int16_t ignored, bool open);
    // The application's image of that name, scaled into the rectangle; nothing when it has none.
    virtual void DrawImageFile(ConstStringPtr name, const Rect& rect) = 0;
    // Page 1 of the PDF file; nothing here.
    virtual void DrawPDFFile(const CPFileSpec& file, const Rect& rect);
    // Page n (1-based) of an open document; nothing here.
    virtual void DrawPDFPage(const platform::PdfDocument* document, const Rect& rect, std::int16_t page);
    // The whole picture, upright, scaled into the rectangle; nothing here.
    virtual void DrawImage(const platform::Image& image, const Rect& rect);

    void TruncateTextToWidth(StringPtr text, std::int16_t width, std::int16_t ignored, bool dots) {
        TruncateText(text, width, ignored, dots);
    }
    bool IsColorDevice() { return IsColor(); }
    std::int16_t GetColorDepth() { return GetDepth(); }
    // Palette entry n modulo 13, made the fore colour.
    void SetSeriesColor(std::int16_t n, RGBColor& color);
};

// The named colours of the appearance drawings.
namespace graphic_colors {
constexpr RGBColor kBlack{0, 0, 0};
constexpr RGBColor kWhite{65535, 65535, 65535};
constexpr RGBColor kLightGrey{52428, 52428, 52428};
constexpr RGBColor kDarkGrey{34734, 34734, 34734};
constexpr RGBColor kSelectionBlue{14336, 29952, 55040};
constexpr RGBColor kStripeBlue{60672, 62208, 65024};
constexpr RGBColor kHeaderFillGrey{40000, 40000, 40000};
constexpr RGBColor kHeaderLineGrey{56797, 56797, 56797};
}  // namespace graphic_colors
