/*
 * Relays drawing calls to two contexts through the private template Both, which runs one lambda on
 * mFirst and then on mSecond with the same arguments. No drawing state is kept here: the
 * transform, colours, path and saved states live in each context, so the two stay in step only
 * while calls come through this object. Queries go to mFirst alone, and DrawImage is written out
 * by hand because it has a result to return.
 */
#pragma once
// A context that draws into two at once.

#include "platform/graphics/GraphicsContext.h"

namespace platform {

// Every call goes to both contexts; the first answers what is asked of them (the text position,
// a measure, whether an image was drawn).
class TeeGraphicsContext : public GraphicsContext {
public:
    // Only binds the references, so both contexts must outlive every call made through this
    // object. TappedContext passes *first here before moving its pointer into its own member,
    // which leaves the object itself where it was.
    TeeGraphicsContext(GraphicsContext& first, GraphicsContext& second) : mFirst(first), mSecond(second) {}

    // Each context pushes onto its own stack, so a save or restore made directly on one of them
    // would leave the two at different depths.
    void SaveState() override { Both([](GraphicsContext& c) { c.SaveState(); }); }
    void RestoreState() override { Both([](GraphicsContext& c) { c.RestoreState(); }); }
    void TranslateCTM(double tx, double ty) override { Both([&](GraphicsContext& c) { c.TranslateCTM(tx, ty); }); }
    void ScaleCTM(double sx, double sy) override { Both([&](GraphicsContext& c) { c.ScaleCTM(sx, sy); }); }
    void RotateCTM(double radians) override { Both([&](GraphicsContext& c) { c.RotateCTM(radians); }); }
    void SetFillColor(double r, double g, double b, double a) override {
        Both([&](GraphicsContext& c) { c.SetFillColor(r, g, b, a); });
    }
    void SetStrokeColor(double r, double g, double b, double a) override {
        Both([&](GraphicsContext& c) { c.SetStrokeColor(r, g, b, a); });
    }
    void SetAlpha(double alpha) override { Both([&](GraphicsContext& c) { c.SetAlpha(alpha); }); }
    void SetLineWidth(double width) override { Both([&](GraphicsContext& c) { c.SetLineWidth(width); }); }
    void SetShouldAntialias(bool on) override { Both([&](GraphicsContext& c) { c.SetShouldAntialias(on); }); }
    void SetShadow(double dx, double dy, double blur, bool withColor) override {
        Both([&](GraphicsContext& c) { c.SetShadow(dx, dy, blur, withColor); });
    }
    void SetShadowWithColor(double dx, double dy, double blur, double r, double g, double b, double a) override {
        Both([&](GraphicsContext& c) { c.SetShadowWithColor(dx, dy, blur, r, g, b, a); });
    }
    void BeginPath() override { Both([](GraphicsContext& c) { c.BeginPath(); }); }
    void MoveToPoint(double x, double y) override { Both([&](GraphicsContext& c) { c.MoveToPoint(x, y); }); }
    void AddLineToPoint(double x, double y) override { Both([&](GraphicsContext& c) { c.AddLineToPoint(x, y); }); }
    void AddArc(double cx, double cy, double r, double a0, double a1, bool clockwise) override {
        Both([&](GraphicsContext& c) { c.AddArc(cx, cy, r, a0, a1, clockwise); });
    }
    void AddArcToPoint(double x1, double y1, double x2, double y2, double r) override {
        Both([&](GraphicsContext& c) { c.AddArcToPoint(x1, y1, x2, y2, r); });
    }
    void AddEllipseInRect(double x, double y, double w, double h) override {
        Both([&](GraphicsContext& c) { c.AddEllipseInRect(x, y, w, h); });
    }
    void ClosePath() override { Both([](GraphicsContext& c) { c.ClosePath(); }); }
    // Handed over whole, so that each context can choose its points for its own device:
    // PainterContext drops some on a raster and keeps them all on a page.
    void AddLinesThrough(const std::vector<ContextPoint>& points) override {
        Both([&](GraphicsContext& c) { c.AddLinesThrough(points); });
    }
    // Each context paints the path it gathered itself; PainterContext then empties its own, so a
    // second fill needs a new path.
    void FillPath() override { Both([](GraphicsContext& c) { c.FillPath(); }); }
    void StrokePath() override { Both([](GraphicsContext& c) { c.StrokePath(); }); }
    void ClipToPath() override { Both([](GraphicsContext& c) { c.ClipToPath(); }); }
    void FillRect(double x, double y, double w, double h) override {
        Both([&](GraphicsContext& c) { c.FillRect(x, y, w, h); });
    }
    void StrokeRect(double x, double y, double w, double h) override {
        Both([&](GraphicsContext& c) { c.StrokeRect(x, y, w, h); });
    }
    void DrawLinearGradient(ContextPoint start, ContextPoint end, const std::vector<GradientStop>& stops) override {
        Both([&](GraphicsContext& c) { c.DrawLinearGradient(start, end, stops); });
    }
    void SetTextDrawingMode(TextDrawingMode mode) override {
        Both([&](GraphicsContext& c) { c.SetTextDrawingMode(mode); });
    }
    void ShowTextAtPoint(const std::string& text, const TextStyle& style, double x, double y) override {
        Both([&](GraphicsContext& c) { c.ShowTextAtPoint(text, style, x, y); });
    }
    // PainterContext may hold back shadowed texts from here until EndSharedTextShadow, so both
    // calls must reach both contexts.
    void BeginSharedTextShadow() override { Both([](GraphicsContext& c) { c.BeginSharedTextShadow(); }); }
    void EndSharedTextShadow() override { Both([](GraphicsContext& c) { c.EndSharedTextShadow(); }); }
    // If the first context shows a text at x 10 and advances 30, this gives 40, even where the
    // second advanced differently.
    ContextPoint GetTextPosition() const override { return mFirst.GetTextPosition(); }
    ContextSize MeasureText(const std::string& text, const TextStyle& style) override {
        return mFirst.MeasureText(text, style);
    }
    // Forwarded because WidgetPaintContext passes it on to the listener, which would otherwise
    // hear nothing from a tapped widget.
    void TextShortened(const std::string& text, bool marked) override {
        Both([&](GraphicsContext& c) { c.TextShortened(text, marked); });
    }
    bool DrawImage(const std::string& name, double x, double y, double w, double h) override {
        // The second's result is dropped, so a false from this method does not mean that the
        // second drew nothing.
        mSecond.DrawImage(name, x, y, w, h);
        return mFirst.DrawImage(name, x, y, w, h);
    }
    void DrawPdfPage(const PdfDocument& document, int page, double x, double y, double w, double h) override {
        Both([&](GraphicsContext& c) { c.DrawPdfPage(document, page, x, y, w, h); });
    }
    void DrawBitmap(const Image& image, const ContextRect& from, const ContextRect& to, double opacity,
                    ImageCompositing compositing) override {
        Both([&](GraphicsContext& c) { c.DrawBitmap(image, from, to, opacity, compositing); });
    }

private:
    // The lambdas may capture by reference since they run before this returns. The same callable
    // runs twice, so it must not move from its captures.
    template <typename F>
    void Both(F&& call) {
        call(mFirst);
        call(mSecond);
    }

    // TappedContext destroys the first context before this base, so a destructor added here must
    // not use it.
    GraphicsContext& mFirst;
    GraphicsContext& mSecond;
};

}  // namespace platform
