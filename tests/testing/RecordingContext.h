#pragma once
// A graphics context that records each call, for tests of what is drawn: the calls' names with
// their numbers (and texts), in order. Text advances by half its size per character and a line
// of text is as high as its size, so sizes are known in advance.

#include "platform/graphics/GraphicsContext.h"

#include <string>
#include <vector>

namespace testing_views {

struct RecordedCall {
    std::string name;
    std::vector<double> numbers;
    std::string text;
    // The style bits of drawn or measured text.
    std::uint16_t face = 0;
    // The colour of drawn or measured text: red, green, blue from 0 to 1.
    std::vector<double> color{};
    // The family of text drawn by family name.
    std::string family{};
};

class RecordingContext final : public platform::GraphicsContext {
public:
    // The advance of one character of text of that size.
    static double CharacterWidth(double size) { return size / 2; }

    void SaveState() override;
    void RestoreState() override;
    void TranslateCTM(double tx, double ty) override;
    void ScaleCTM(double sx, double sy) override;
    void RotateCTM(double radians) override;
    void SetFillColor(double red, double green, double blue, double alpha) override;
    void SetStrokeColor(double red, double green, double blue, double alpha) override;
    void SetAlpha(double alpha) override;
    void SetLineWidth(double width) override;
    void SetShouldAntialias(bool on) override;
    void SetShadow(double dx, double dy, double blur, bool withColor) override;
    void SetShadowWithColor(double dx, double dy, double blur, double red, double green, double blue,
                            double alpha) override;
    void BeginPath() override;
    void MoveToPoint(double x, double y) override;
    void AddLineToPoint(double x, double y) override;
    void AddArc(double cx, double cy, double radius, double startAngle, double endAngle, bool clockwise) override;
    void AddArcToPoint(double x1, double y1, double x2, double y2, double radius) override;
    void AddEllipseInRect(double x, double y, double width, double height) override;
    void ClosePath() override;
    void FillPath() override;
    void StrokePath() override;
    void ClipToPath() override;
    void FillRect(double x, double y, double width, double height) override;
    void StrokeRect(double x, double y, double width, double height) override;
    // Recorded with x0, y0, x1, y1, then position, red, green, blue, alpha of each stop.
    void DrawLinearGradient(platform::ContextPoint start, platform::ContextPoint end,
                            const std::vector<platform::GradientStop>& stops) override;
    void SetTextDrawingMode(platform::TextDrawingMode mode) override;
    // Recorded as "ShowText" (filled), "StrokeText" (outlined) or "MeasureText" (invisible) with
    // x, y, font, size.
    void ShowTextAtPoint(const std::string& utf8, const platform::TextStyle& style, double x, double y) override;
    platform::ContextPoint GetTextPosition() const override { return mTextPosition; }
    // Not recorded.
    platform::ContextSize MeasureText(const std::string& utf8, const platform::TextStyle& style) override;
    bool DrawImage(const std::string& name, double x, double y, double width, double height) override;
    void DrawPdfPage(const platform::PdfDocument& document, int page, double x, double y, double width,
                     double height) override;
    // Recorded with the source x, y, width, height, the destination's, the opacity and the
    // compositing (0 over, 1 copy); its text is "<width>x<height>" of the image.
    void DrawBitmap(const platform::Image& image, const platform::ContextRect& from, const platform::ContextRect& to,
                    double opacity, platform::ImageCompositing compositing) override;

    const std::vector<RecordedCall>& Calls() const { return mCalls; }
    // The calls of that name, in order.
    std::vector<RecordedCall> Named(const std::string& name) const;
    // The names of all calls, in order.
    std::vector<std::string> Names() const;
    void Clear() { mCalls.clear(); }

private:
    void Record(std::string name, std::vector<double> numbers, std::string text = {});

    std::vector<RecordedCall> mCalls;
    std::vector<platform::TextDrawingMode> mSavedModes;
    platform::TextDrawingMode mTextMode = platform::TextDrawingMode::Fill;
    platform::ContextPoint mTextPosition;
};

}  // namespace testing_views
