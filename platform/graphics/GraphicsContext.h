#pragma once
// The drawing context the framework paints on, free of Qt: a current transform, fill and stroke
// colours with alpha, line width, anti-aliasing, a shadow, paths, linear gradients, text, named
// and drawn images and PDF pages. Screen contexts run top-down; page contexts (PDF files, print jobs) run bottom-up, so
// the same framework code maps its top-down grid onto either.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class Image;
class PdfDocument;

// Stroke draws the glyphs' outlines in the text's colour at the line width.
enum class TextDrawingMode { Fill, Invisible, Stroke };

// A font of the platform's font table (see Fonts.h) at a size in drawing units.
struct FontSpec {
    std::uint16_t number = 0;
    double size = 12;
};

// What a run of text is drawn with.
struct TextStyle {
    FontSpec font;
    // Classic style bits: 1 bold, 2 italic, 4 underline.
    std::uint16_t face = 0;
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;
    // A family by name in place of the font number; one we lack gives the font system's serif
    // for the Times families and its sans otherwise.
    std::string family{};
};

struct ContextPoint {
    double x = 0;
    double y = 0;
};

struct ContextSize {
    double width = 0;
    double height = 0;
};

struct ContextRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

// A colour of a gradient at a position from 0 (its start) to 1 (its end).
struct GradientStop {
    double position = 0;
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;
};

// How a drawn image combines with what is there: over it, or in its place.
enum class ImageCompositing { SourceOver, Copy };

class GraphicsContext {
public:
    virtual ~GraphicsContext() = default;

    // Transform, colours, alpha, line width, anti-aliasing, shadow, clip and text drawing mode.
    virtual void SaveState() = 0;
    virtual void RestoreState() = 0;

    virtual void TranslateCTM(double tx, double ty) = 0;
    virtual void ScaleCTM(double sx, double sy) = 0;
    // Turns the axes by the angle (radians), from the x axis toward the y axis.
    virtual void RotateCTM(double radians) = 0;

    // Components 0 to 1.
    virtual void SetFillColor(double red, double green, double blue, double alpha) = 0;
    virtual void SetStrokeColor(double red, double green, double blue, double alpha) = 0;
    // Multiplies everything drawn next.
    virtual void SetAlpha(double alpha) = 0;
    virtual void SetLineWidth(double width) = 0;
    virtual void SetShouldAntialias(bool on) = 0;
    // A drop shadow under what is drawn next; without a colour there is none.
    virtual void SetShadow(double dx, double dy, double blur, bool withColor) = 0;
    // A drop shadow of that colour (components 0 to 1).
    virtual void SetShadowWithColor(double dx, double dy, double blur, double red, double green, double blue,
                                    double alpha) = 0;

    // The current path. Angles are radians: angle a is the point (cx + r·cos a, cy + r·sin a) of
    // the context's own space, whichever way its y axis runs; clockwise false follows growing angles.
    virtual void BeginPath() = 0;
    virtual void MoveToPoint(double x, double y) = 0;
    virtual void AddLineToPoint(double x, double y) = 0;
    virtual void AddArc(double cx, double cy, double radius, double startAngle, double endAngle, bool clockwise) = 0;
    // A line toward the tangent point, then the arc of that radius tangent to both lines through (x1, y1).
    virtual void AddArcToPoint(double x1, double y1, double x2, double y2, double radius) = 0;
    virtual void AddEllipseInRect(double x, double y, double width, double height) = 0;
    virtual void ClosePath() = 0;
    // A line from the first point through the others, as moving to the first and adding a line to
    // each of the others makes it. A raster screen may draw one through far more points than
    // pixel columns through those that make its shape in each column (LineThinning.h).
    virtual void AddLinesThrough(const std::vector<ContextPoint>& points) {
        if (points.empty())
            return;
        MoveToPoint(points.front().x, points.front().y);
        for (std::size_t i = 1; i < points.size(); ++i)
            AddLineToPoint(points[i].x, points[i].y);
    }
    // Each of these uses the path up and starts an empty one.
    virtual void FillPath() = 0;
    virtual void StrokePath() = 0;
    virtual void ClipToPath() = 0;

    virtual void FillRect(double x, double y, double width, double height) = 0;
    virtual void StrokeRect(double x, double y, double width, double height) = 0;
    // Fills the current clip with the colours running from start to end, the end colours
    // extended beyond both ends.
    virtual void DrawLinearGradient(ContextPoint start, ContextPoint end, const std::vector<GradientStop>& stops) = 0;

    // Text stands upright whichever way the context runs, its baseline through (x, y); the text
    // position moves to the end of the text, also when it is drawn invisibly (measuring).
    virtual void SetTextDrawingMode(TextDrawingMode mode) = 0;
    virtual void ShowTextAtPoint(const std::string& utf8, const TextStyle& style, double x, double y) = 0;
    // Texts shown with a shadow between these two share one, laid under them all at the end:
    // where their shadows meet they add up rather than each falling on the texts before it. A
    // raster screen draws many shadows far faster so; other contexts draw each text as it comes.
    virtual void BeginSharedTextShadow() {}
    virtual void EndSharedTextShadow() {}
    virtual ContextPoint GetTextPosition() const = 0;
    // The text's advance and the height of a line of its font; nothing is drawn, nothing moves.
    virtual ContextSize MeasureText(const std::string& utf8, const TextStyle& style) = 0;
    // A text the drawing shortened to fit its room, as it now reads; marked when an ellipsis or
    // dots say that letters went. A widget's context passes it on (platform::CutTexts hears it);
    // the others let it go.
    virtual void TextShortened(const std::string& /*utf8*/, bool /*marked*/) {}

    // The application's image of that name, upright, scaled into the rectangle; false (nothing
    // drawn) when there is no such image.
    virtual bool DrawImage(const std::string& name, double x, double y, double width, double height) = 0;
    // Page 1..count of the document, upright, into the rectangle.
    virtual void DrawPdfPage(const PdfDocument& document, int page, double x, double y, double width,
                             double height) = 0;
    // The part of the image (pixels from its top left) upright into the rectangle.
    virtual void DrawBitmap(const Image& image, const ContextRect& from, const ContextRect& to, double opacity,
                            ImageCompositing compositing) = 0;
};

// A context that draws nothing (a view that cannot draw now); text still advances.
class NullGraphicsContext final : public GraphicsContext {
public:
    void SaveState() override {}
    void RestoreState() override {}
    void TranslateCTM(double, double) override {}
    void ScaleCTM(double, double) override {}
    void RotateCTM(double) override {}
    void SetFillColor(double, double, double, double) override {}
    void SetStrokeColor(double, double, double, double) override {}
    void SetAlpha(double) override {}
    void SetLineWidth(double) override {}
    void SetShouldAntialias(bool) override {}
    void SetShadow(double, double, double, bool) override {}
    void SetShadowWithColor(double, double, double, double, double, double, double) override {}
    void BeginPath() override {}
    void MoveToPoint(double, double) override {}
    void AddLineToPoint(double, double) override {}
    void AddArc(double, double, double, double, double, bool) override {}
    void AddArcToPoint(double, double, double, double, double) override {}
    void AddEllipseInRect(double, double, double, double) override {}
    void ClosePath() override {}
    void FillPath() override {}
    void StrokePath() override {}
    void ClipToPath() override {}
    void FillRect(double, double, double, double) override {}
    void StrokeRect(double, double, double, double) override {}
    void DrawLinearGradient(ContextPoint, ContextPoint, const std::vector<GradientStop>&) override {}
    void SetTextDrawingMode(TextDrawingMode) override {}
    void ShowTextAtPoint(const std::string& utf8, const TextStyle& style, double x, double y) override;
    ContextPoint GetTextPosition() const override { return mTextPosition; }
    ContextSize MeasureText(const std::string& utf8, const TextStyle& style) override;
    bool DrawImage(const std::string&, double, double, double, double) override { return false; }
    void DrawPdfPage(const PdfDocument&, int, double, double, double, double) override {}
    void DrawBitmap(const Image&, const ContextRect&, const ContextRect&, double, ImageCompositing) override {}

private:
    ContextPoint mTextPosition;
};

}  // namespace platform
