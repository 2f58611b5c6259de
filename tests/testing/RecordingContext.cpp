/*
 * Turns drawing calls into entries of one ordered list instead of drawing. Almost all of them only
 * pass their name and numbers to Record. The state that affects later calls is the text mode,
 * which chooses the name a text call is recorded under, and the text position, which follows from
 * the fixed character width. Transforms, colours and clips do not alter later entries, so
 * coordinates appear just as the caller passed them.
 */
#include "tests/testing/RecordingContext.h"

#include "platform/graphics/Image.h"

namespace testing_views {

namespace {

// Characters, not bytes, of a UTF-8 text.
std::size_t CharacterCount(const std::string& utf8) {
    // Counts the bytes that do not continue a character. In UTF-8 a continuation byte has the top
    // bits 10, so "é" (C3 A9) counts once: C3 & C0 is C0, A9 & C0 is 80.
    std::size_t count = 0;
    for (const char c : utf8)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++count;
    return count;
}

}  // namespace

void RecordingContext::Record(std::string name, std::vector<double> numbers, std::string text) {
    mCalls.push_back(RecordedCall{std::move(name), std::move(numbers), std::move(text)});
}

void RecordingContext::SaveState() {
    // Only the text mode is stacked. The text position stays where the last text left it, also
    // after a restore.
    mSavedModes.push_back(mTextMode);
    Record("SaveState", {});
}

void RecordingContext::RestoreState() {
    // A restore without a matching save keeps the current mode, but is still recorded, so a test
    // can see the unbalanced call.
    if (!mSavedModes.empty()) {
        mTextMode = mSavedModes.back();
        mSavedModes.pop_back();
    }
    Record("RestoreState", {});
}

void RecordingContext::TranslateCTM(double tx, double ty) {
    Record("TranslateCTM", {tx, ty});
}

void RecordingContext::ScaleCTM(double sx, double sy) {
    Record("ScaleCTM", {sx, sy});
}

void RecordingContext::RotateCTM(double radians) {
    Record("RotateCTM", {radians});
}

void RecordingContext::SetFillColor(double red, double green, double blue, double alpha) {
    Record("SetFillColor", {red, green, blue, alpha});
}

void RecordingContext::SetStrokeColor(double red, double green, double blue, double alpha) {
    Record("SetStrokeColor", {red, green, blue, alpha});
}

void RecordingContext::SetAlpha(double alpha) {
    Record("SetAlpha", {alpha});
}

void RecordingContext::SetLineWidth(double width) {
    Record("SetLineWidth", {width});
}

void RecordingContext::SetShouldAntialias(bool on) {
    // An entry holds only numbers, so flags are recorded as 1 or 0.
    Record("SetShouldAntialias", {on ? 1.0 : 0.0});
}

void RecordingContext::SetShadow(double dx, double dy, double blur, bool withColor) {
    Record("SetShadow", {dx, dy, blur, withColor ? 1.0 : 0.0});
}

void RecordingContext::SetShadowWithColor(double dx, double dy, double blur, double red, double green, double blue,
                                          double alpha) {
    Record("SetShadowWithColor", {dx, dy, blur, red, green, blue, alpha});
}

void RecordingContext::BeginPath() {
    Record("BeginPath", {});
}

void RecordingContext::MoveToPoint(double x, double y) {
    Record("MoveToPoint", {x, y});
}

void RecordingContext::AddLineToPoint(double x, double y) {
    Record("AddLineToPoint", {x, y});
}

void RecordingContext::AddArc(double cx, double cy, double radius, double startAngle, double endAngle, bool clockwise) {
    Record("AddArc", {cx, cy, radius, startAngle, endAngle, clockwise ? 1.0 : 0.0});
}

void RecordingContext::AddArcToPoint(double x1, double y1, double x2, double y2, double radius) {
    Record("AddArcToPoint", {x1, y1, x2, y2, radius});
}

void RecordingContext::AddEllipseInRect(double x, double y, double width, double height) {
    Record("AddEllipseInRect", {x, y, width, height});
}

void RecordingContext::ClosePath() {
    Record("ClosePath", {});
}

void RecordingContext::FillPath() {
    Record("FillPath", {});
}

void RecordingContext::StrokePath() {
    Record("StrokePath", {});
}

void RecordingContext::ClipToPath() {
    Record("ClipToPath", {});
}

void RecordingContext::FillRect(double x, double y, double width, double height) {
    Record("FillRect", {x, y, width, height});
}

void RecordingContext::StrokeRect(double x, double y, double width, double height) {
    Record("StrokeRect", {x, y, width, height});
}

void RecordingContext::DrawLinearGradient(platform::ContextPoint start, platform::ContextPoint end,
                                          const std::vector<platform::GradientStop>& stops) {
    std::vector<double> numbers{start.x, start.y, end.x, end.y};
    // Five numbers follow the points' four for each stop, so two stops give 14 numbers and the
    // second stop begins at index 9.
    for (const platform::GradientStop& stop : stops)
        numbers.insert(numbers.end(), {stop.position, stop.red, stop.green, stop.blue, stop.alpha});
    Record("DrawLinearGradient", std::move(numbers));
}

void RecordingContext::SetTextDrawingMode(platform::TextDrawingMode mode) {
    mTextMode = mode;
    // 0 is fill, 1 is invisible, and 2 is any other mode.
    const double code = mode == platform::TextDrawingMode::Fill ? 0.0 : mode == platform::TextDrawingMode::Invisible ? 1.0 : 2.0;
    Record("SetTextDrawingMode", {code});
}

void RecordingContext::ShowTextAtPoint(const std::string& utf8, const platform::TextStyle& style, double x, double y) {
    const char* name = mTextMode == platform::TextDrawingMode::Fill     ? "ShowText"
                       : mTextMode == platform::TextDrawingMode::Stroke ? "StrokeText"
                                                                        : "MeasureText";
    Record(name, {x, y, double(style.font.number), style.font.size}, utf8);
    // Record has just appended this call, so back() is its entry. Nothing else may be recorded
    // before the style is filled in.
    mCalls.back().face = style.face;
    mCalls.back().color = {style.red, style.green, style.blue};
    mCalls.back().family = style.family;
    // The position moves in every mode, so text shown invisibly can be measured by where it ends:
    // "abc" at size 12 from x 10 ends at 10 + 3 * 6 = 28. The y stays the same.
    mTextPosition = platform::ContextPoint{x + MeasureText(utf8, style).width, y};
}

platform::ContextSize RecordingContext::MeasureText(const std::string& utf8, const platform::TextStyle& style) {
    return platform::ContextSize{double(CharacterCount(utf8)) * CharacterWidth(style.font.size), style.font.size};
}

bool RecordingContext::DrawImage(const std::string& name, double x, double y, double width, double height) {
    Record("DrawImage", {x, y, width, height}, name);
    // Every name counts as found, so the code under test goes on as if the image exists.
    return true;
}

// The document is not recorded, so pages of two documents with the same number and rectangle look
// alike.
void RecordingContext::DrawPdfPage(const platform::PdfDocument&, int page, double x, double y, double width,
                                   double height) {
    Record("DrawPdfPage", {double(page), x, y, width, height});
}

void RecordingContext::DrawBitmap(const platform::Image& image, const platform::ContextRect& from,
                                  const platform::ContextRect& to, double opacity,
                                  platform::ImageCompositing compositing) {
    Record("DrawBitmap",
           {from.x, from.y, from.width, from.height, to.x, to.y, to.width, to.height, opacity,
            compositing == platform::ImageCompositing::Copy ? 1.0 : 0.0},
           std::to_string(image.Width()) + "x" + std::to_string(image.Height()));
}

// Gives copies, which stay valid after Clear or further drawing. A name that was not called gives
// an empty list.
std::vector<RecordedCall> RecordingContext::Named(const std::string& name) const {
    std::vector<RecordedCall> found;
    for (const RecordedCall& call : mCalls)
        if (call.name == name)
            found.push_back(call);
    return found;
}

std::vector<std::string> RecordingContext::Names() const {
    std::vector<std::string> names;
    for (const RecordedCall& call : mCalls)
        names.push_back(call.name);
    return names;
}

}  // namespace testing_views
