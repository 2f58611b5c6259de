#pragma once
// The platform's view as the framework sees it, free of Qt: one widget's frame, bounds,
// visibility, subviews, autoresizing, focus, drawing outside its paint event and grab. A pane
// keeps a pointer to its view; the view lives as long as its widget.

#include <cstdint>
#include <memory>
#include <vector>

class QWidget;

namespace platform {

class GraphicsContext;
class PrintJob;

struct ViewPoint {
    double x = 0;
    double y = 0;
};

struct ViewRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

// Which margins and sizes follow the superview when it is resized; "min Y" is the top margin,
// views running top-down.
namespace autoresizing {
constexpr std::uint32_t kMinXMargin = 1;
constexpr std::uint32_t kWidthSizable = 2;
constexpr std::uint32_t kMaxXMargin = 4;
constexpr std::uint32_t kMinYMargin = 8;
constexpr std::uint32_t kHeightSizable = 16;
constexpr std::uint32_t kMaxYMargin = 32;
}  // namespace autoresizing

// A picture of a view as it was drawn.
class ViewSnapshot {
public:
    ~ViewSnapshot();
    struct Impl;
    explicit ViewSnapshot(std::unique_ptr<Impl> impl);
    Impl& GetImpl() const { return *mImpl; }

private:
    std::unique_ptr<Impl> mImpl;
};

class PlatformView {
public:
    explicit PlatformView(QWidget* widget);
    PlatformView(const PlatformView&) = delete;
    PlatformView& operator=(const PlatformView&) = delete;

    // In the superview's bounds. A negative width or height is kept, and shows as 0.
    ViewRect GetFrame() const;
    void SetFrame(const ViewRect& frame);
    void SetFrameOrigin(double x, double y);
    void SetFrameSize(double width, double height);

    // The view's own coordinates: its bounds origin, and its frame size over its scale (a
    // negative frame size reads as 0).
    ViewRect GetBounds() const;
    void SetBoundsOrigin(double x, double y);
    // Multiplies the view's scale: a unit of its bounds becomes (sx, sy) units of its frame.
    void ScaleUnitSquareToSize(double sx, double sy);
    // The part of the bounds not hidden by the superviews (the whole bounds when none hides it).
    ViewRect GetVisibleRect() const;

    bool IsHidden() const;
    void SetHidden(bool hidden);

    void AddSubview(PlatformView* view);
    void RemoveFromSuperview();
    PlatformView* GetSuperview() const;
    std::vector<PlatformView*> GetSubviews() const;

    std::uint32_t GetAutoresizingMask() const;
    void SetAutoresizingMask(std::uint32_t mask);

    // Views of ours run top-down.
    bool IsFlipped() const { return true; }
    // The focused view of its window.
    bool IsFirstResponder() const;
    // The view takes the keyboard focus of its window.
    void MakeFirstResponder();

    void SetNeedsDisplay();
    void SetNeedsDisplayInRect(const ViewRect& rect);

    // Drawing outside the paint event: what is drawn in the focused context shows above the
    // view's own drawing until it is next marked for display. Locks nest.
    bool LockFocusIfCanDraw();
    // The focused context while locked, else one that draws nothing.
    GraphicsContext& GetFocusedContext();
    void UnlockFocus();

    // Null when the view cannot be grabbed.
    std::unique_ptr<ViewSnapshot> Grab() const;
    // The view and its subviews as shown, on one new page of the job, made smaller to fit the
    // page when they are larger; false when the page could not be painted.
    bool PrintOnPage(PrintJob& job) const;

    // A point of another view (or, from none, of the view's window) in this view's bounds.
    ViewPoint ConvertPointFromView(ViewPoint point, const PlatformView* from) const;
    // The mouse now, in this view's bounds.
    ViewPoint GetMouseLocation() const;
    // The pane last asked for a cursor is forgotten: the next movement asks again.
    void CursorChanged();

    QWidget* GetWidget() const { return mWidget; }
    // The view of a widget, made on first need.
    static PlatformView* For(QWidget* widget);

private:
    QWidget* mWidget;
};

}  // namespace platform
