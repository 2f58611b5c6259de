#pragma once
// The drawing environment over a platform graphics context, and its print and PDF forms, which
// differ only in how they draw and measure text. The context belongs to whoever built the
// environment.

#include "framework/graphics/CPGraphicEnv.h"
#include "platform/graphics/GraphicsContext.h"

#include <string>

// Bounds as four 64-bit values: top, left, bottom, right.
struct CPGraphicBounds {
    std::int64_t top = 0;
    std::int64_t left = 0;
    std::int64_t bottom = 0;
    std::int64_t right = 0;
};

class CPQuartzGraphicEnv : public CPGraphicEnv {
public:
    // Flipped: the context's y axis runs downward. Unflipped, the bounds' bottom is the height H
    // that maps the top-down grid onto the context.
    CPQuartzGraphicEnv(platform::GraphicsContext* context, const Rect& bounds, bool flipped);
    CPQuartzGraphicEnv(platform::GraphicsContext* context, const CPGraphicBounds& bounds, bool flipped);
    ~CPQuartzGraphicEnv() override = default;

    platform::GraphicsContext* GetContext() override { return mContext; }
    void PenNormal() override;
    void GetPen(std::int16_t& h, std::int16_t& v) override;
    void SetPen(std::int16_t h, std::int16_t v) override;
    void Move(std::int16_t dh, std::int16_t dv) override;
    void MoveTo(std::int16_t h, std::int16_t v) override;
    void ClipRect(const Rect& rect) override;
    bool IsColor() override { return true; }
    std::int16_t GetDepth() override { return 24; }
    bool IsDarkMode() override { return mDarkMode; }
    RGBColor GetBackgroundColor() override;
    RGBColor GetTextColor() override;
    RGBColor GetWhiteColor() override;
    void SetRGBColor(const RGBColor& color) override;
    void SetBackColor(const RGBColor& color) override;
    bool SetAntialias(bool on) override;
    void SetShadow(bool on, float dx, float dy, float blur) override;
    void SetLineWidth(float width) override;
    void Reset() override;
    void SetPenMode(std::int16_t mode) override;
    void Line(std::int16_t dh, std::int16_t dv) override;
    void LineTo(std::int16_t h, std::int16_t v) override;
    void EraseRect(const Rect& rect) override;
    void FillRect(const Rect& rect) override;
    void FillRoundRect(const Rect& rect, std::int16_t radius) override;
    void FillOval(const Rect& rect) override;
    void FrameRect(const Rect& rect) override;
    void FrameRoundRect(const Rect& rect, std::int16_t radius) override;
    void FrameOval(const Rect& rect) override;
    void FillRectAlpha(const Rect& rect) override;
    void FillArc(const Rect& rect, std::int16_t startAngle, std::int16_t arcAngle) override;
    void FramePolygon(const Point* points, std::int16_t count) override;
    void FillPolygon(const Point* points, std::int16_t count) override;
    void ResetText() override;
    void SetTextAttributes(std::int16_t font, std::int16_t size, std::int16_t style, std::int16_t mode) override;
    void SetTextFont(std::int16_t font) override;
    void SetTextSize(std::int16_t size) override;
    void SetTextStyle(std::int16_t style) override;
    void SetTextMode(std::int16_t mode) override;
    void DrawChar(unsigned char c) override;
    std::int16_t TextWidth(ConstStringPtr text) override;
    void TruncateText(StringPtr text, std::int16_t width, std::int16_t ignored, bool dots) override;
    void TruncateTextEllipsis(StringPtr text, std::int16_t width, std::int16_t ignored, bool ellipsis) override;
    void TruncateTextStart(StringPtr text, std::int16_t width, bool ellipsis) override;
    void DrawTextAtPen(ConstStringPtr text) override;
    void DrawText(std::int16_t h, std::int16_t v, ConstStringPtr text) override;
    void DrawTextCentered(std::int16_t left, std::int16_t right, std::int16_t v, ConstStringPtr text) override;
    void DrawTextRight(std::int16_t right, std::int16_t v, ConstStringPtr text) override;
    void DrawTextInRect(std::int16_t hAlign, std::int16_t left, std::int16_t right, std::int16_t vAlign,
                        std::int16_t top, std::int16_t bottom, ConstStringPtr text) override;
    std::int16_t GetFontAscent() override;
    std::int16_t GetFontDescent() override;
    std::int16_t GetFontLeading() override;
    void DrawImageFile(ConstStringPtr name, const Rect& rect) override;
    void DrawPDFFile(const CPFileSpec& file, const Rect& rect) override;
    void DrawPDFPage(const platform::PdfDocument* document, const Rect& rect, std::int16_t page) override;
    void DrawImage(const platform::Image& image, const Rect& rect) override;

    // The platform string (UTF-8) with its baseline placed from (x, y).
    virtual void DrawStringAt(const std::string& text, std::int16_t x, std::int16_t y);
    virtual void DrawTextAt(ConstStringPtr text, std::int16_t x, std::int16_t y);

    // Where a rectangle of the top-down grid lies on the context (its corner with the smaller y
    // there), for drawing straight on the context.
    void MapRectToContext(const Rect& rect, double& x, double& y, double& width, double& height) const {
        ImageRect(rect, x, y, width, height);
    }
    bool IsFlipped() const { return mFlipped; }

protected:
    // y of the top-down grid on the context.
    double MapV(double v) const;
    // Fills, frames, ovals, arcs and PDF pages: one pixel less on the right and the bottom.
    void ShapeRect(const Rect& rect, double& x, double& y, double& width, double& height) const;
    void ImageRect(const Rect& rect, double& x, double& y, double& width, double& height) const;
    // The text's attributes: font, size and fore colour.
    platform::TextStyle CurrentTextStyle() const;
    double Height() const { return static_cast<double>(mBounds.bottom); }
    // The pen moves to the context's text position.
    void PenToTextPosition();

    platform::GraphicsContext* mContext;
    bool mFlipped;
    bool mDarkMode;
    CPGraphicBounds mBounds;
    CPGraphicBounds mClipRect;
    std::int16_t mPenV = 0;
    std::int16_t mPenH = 0;
    std::uint16_t mTextFont = 0;
    std::uint16_t mTextStyle = 0;
    std::uint16_t mTextSize = 12;
    std::uint16_t mTextMode = 0;
    std::uint16_t mAntialias = 1;
    RGBColor mForeColor = graphic_colors::kBlack;
    RGBColor mBackColor = graphic_colors::kWhite;

private:
    // Tells the context of a text shortened to fit, as it now reads.
    void TellShortened(ConstStringPtr shown, bool marked);
    // The text cut at its end to the width, `mark` (when given) put after what is kept.
    void CutTextEnd(StringPtr text, std::int16_t width, ConstStringPtr mark);
    void RoundRectPath(const Rect& rect, std::int16_t radius);
    void PolygonPath(const Point* points, std::int16_t count);
};

// A printed page, never flipped; text placed with its baseline at the mapped point.
class CPQuartzPrintGraphicEnv : public CPQuartzGraphicEnv {
public:
    CPQuartzPrintGraphicEnv(platform::GraphicsContext* context, const Rect& bounds);
    CPQuartzPrintGraphicEnv(platform::GraphicsContext* context, const CPGraphicBounds& bounds);

    std::int16_t TextWidth(ConstStringPtr text) override;
    void DrawText(std::int16_t h, std::int16_t v, ConstStringPtr text) override;
    void DrawTextAt(ConstStringPtr text, std::int16_t x, std::int16_t y) override;
};

// A PDF page, never flipped: widths and pen as on screen, text drawn as on a printed page.
class CPQuartzPDFGraphicEnv : public CPQuartzGraphicEnv {
public:
    CPQuartzPDFGraphicEnv(platform::GraphicsContext* context, const Rect& bounds);
    CPQuartzPDFGraphicEnv(platform::GraphicsContext* context, const CPGraphicBounds& bounds);

    void DrawStringAt(const std::string& text, std::int16_t x, std::int16_t y) override;
};
