#pragma once
// The pane kinds the application subclasses for everything it draws itself: the view drawn
// through a drawing environment, the container that only holds panes, the scrolling view whose
// image is larger than the pane, and the scroller that wraps a scroll area around scrolling views.

#include "framework/views/CPDragDrop.h"
#include "framework/views/CPPane.h"
#include "framework/views/CPViewMarkers.h"

#include <cstdint>

namespace platform {
class CocoaCustomViewController;
}  // namespace platform

class CPScrollerView;

class CPView : public CPPane, public CPPlatformView, public CPDraggable {
public:
    // Added to the parent when given, else to the window when given, else to nothing.
    CPView(CPPaneContainer* window, CPPaneContainer* parent, std::uint32_t id, std::int32_t left, std::int32_t top,
           std::int32_t width, std::int32_t height, std::uint32_t resizeFlags);
    ~CPView() override;

    // Subclasses draw; the area is {0, 0, height, width} of what to draw, given twice.
    virtual void Draw(CPGraphicEnv* env, const PaneRect& area, const PaneRect& update);
    // Returns the former mode.
    virtual bool SetTrackingMode(bool on);
    virtual void Track(PanePoint point, std::int32_t a, std::int32_t b);
    virtual bool TrackingModeOn();
    virtual void TrackingModeOff();
    virtual bool IsTrackingStarted();
    virtual bool TrackStart(PanePoint point);
    virtual bool TrackContinue(PanePoint point, std::int32_t a, std::int32_t b);
    // Leaves the rectangle as it is given.
    virtual void GetContentRect(PaneRect& rect);
    // Strictly inside the content rectangle (the bounds, unless a subclass gives another).
    virtual bool ContainsPoint(PanePoint point);
    // Clamps the point onto the content rectangle.
    virtual void PinPoint(PanePoint& point);
    virtual bool StartDrag(void* event, PanePoint start, std::uint16_t modifiers, bool& started);
    // Draw, every exception dropped (nothing more is printed for that page).
    void DrawPage(CPPrintDoc* document, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) override;
    // The size to draw; the custom view asks before every Draw. Left as given in the base.
    virtual void WillDraw(std::int16_t& width, std::int16_t& height);

    platform::CocoaCustomViewController* GetCustomViewController() const;

protected:
    bool mTrackingMode = false;

private:
    void PaneDraw(platform::GraphicsContext& context, std::int16_t width, std::int16_t height, bool flipped) override;
    // Draw is told the part to draw again; a pane that draws only what its update rectangle
    // meets draws the rest no more.
    void PaneDrawPart(platform::GraphicsContext& context, std::int16_t width, std::int16_t height, bool flipped,
                      const platform::ShortRect& update) override;
};

class CPContainerView : public CPPane, public CPPlatformContainerView {
public:
    CPContainerView(CPPaneContainer* window, CPPaneContainer* parent, std::uint32_t id, std::int32_t left,
                    std::int32_t top, std::int32_t width, std::int32_t height, std::uint32_t resizeFlags);
    ~CPContainerView() override;
};

class CPScrollingView : public CPView {
public:
    CPScrollingView(CPPaneContainer* window, CPPaneContainer* parent, std::uint32_t id, std::int32_t left,
                    std::int32_t top, std::int32_t width, std::int32_t height, std::uint32_t resizeFlags);

    // The view's frame in its superview.
    void GetBounds(PaneRect& bounds) override;
    // Minus the view's bounds origin.
    void GetScrollOffset(std::int16_t& h, std::int16_t& v) override;
    // The view's visible rectangle.
    void GetContentRect(PaneRect& rect) override;
    // The image size: a scrolling view is always drawn whole.
    void WillDraw(std::int16_t& width, std::int16_t& height) override;

    virtual void GetImageRect(PaneRect& rect);
    virtual std::int16_t GetImageHeight();
    virtual std::int16_t GetImageWidth();
    virtual void GetImageSize(std::int64_t& width, std::int64_t& height);
    virtual void SetImageRect(const PaneRect& rect, bool redraw);
    // Sets the image size; inside a scroller, lays everything out and scrolls to the origin.
    virtual void ScrollToOrigin(std::int32_t width, std::int32_t height, bool redraw);
    virtual void ResizeImageBy(std::int32_t dw, std::int32_t dh, bool redraw);
    // None in the base: subclasses living in a scroller answer it.
    virtual CPScrollerView* GetScrollerView();
    virtual void GetScrollUnit(std::int16_t& h, std::int16_t& v);
    virtual void GetScrollUnit(std::int64_t& h, std::int64_t& v);
    // Does nothing.
    virtual void SetScrollUnit(std::int16_t h, std::int16_t v);
    virtual void GetScrollPosition(std::int16_t& h, std::int16_t& v);
    virtual void GetScrollPosition(std::int64_t& h, std::int64_t& v);
    virtual void SetScrollPosition(std::int32_t h, std::int32_t v, bool redraw);
    // Nothing for (0, 0); without a scroller the bounds origin moves by (+dh, -dv).
    virtual void ScrollBy(std::int32_t dh, std::int32_t dv, bool redraw);
    // Hooks called at the end of SetScrollPosition and ScrollBy.
    virtual void ScrolledTo(std::int16_t h, std::int16_t v, bool redraw);
    virtual void ScrolledBy(std::int32_t dh, std::int32_t dv, bool redraw);
    virtual void GetHorizontalScrollInfo(std::int16_t& image, std::int16_t& view, std::int16_t& unit);
    virtual void GetHorizontalScrollInfo(std::int64_t& image, std::int64_t& view, std::int64_t& unit);
    virtual void GetVerticalScrollInfo(std::int16_t& image, std::int16_t& view, std::int16_t& unit);
    virtual void GetVerticalScrollInfo(std::int64_t& image, std::int64_t& view, std::int64_t& unit);

protected:
    PaneRect mImageRect;
};
