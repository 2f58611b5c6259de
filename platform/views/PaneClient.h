#pragma once
// What a view's controller calls back on the framework pane bound to it, free of Qt. A pane
// implements it; a controller whose pane is gone calls nothing.

#include <cstdint>

namespace platform {

class GraphicsContext;
class PlatformView;
class ViewSnapshot;

// A rectangle of the pane's bounds as the framework keeps it.
struct ShortRect {
    std::int16_t top = 0;
    std::int16_t left = 0;
    std::int16_t bottom = 0;
    std::int16_t right = 0;
};

// A coordinate as the framework keeps it: truncated toward zero, then cut to 16 bits.
inline std::int16_t Truncated(double value) {
    return static_cast<std::int16_t>(static_cast<std::int32_t>(value));
}

// Whether the point lies in the rectangle, edges included.
inline bool Inside(const ShortRect& r, int h, int v) {
    return r.left <= h && h <= r.right && r.top <= v && v <= r.bottom;
}

// The area a drawing environment is built for: top, left, bottom, right, and whether its y axis
// runs downward.
struct EnvironmentFrame {
    std::int64_t top = 0;
    std::int64_t left = 0;
    std::int64_t bottom = 0;
    std::int64_t right = 0;
    bool flipped = true;
};

class PaneClient {
public:
    // The idle timer ticked.
    virtual void PaneIdle() = 0;
    // The view's frame changed; its size truncated.
    virtual void PaneFrameChanged(int width, int height) = 0;
    virtual bool PaneAcceptsFocus() = 0;
    // Draws the pane whose frame is width × height into the context (set up for its bounds).
    virtual void PaneDraw(GraphicsContext& context, std::int16_t width, std::int16_t height, bool flipped) = 0;
    // The same when only `update` (in the pane's bounds) is to be drawn again, the rest staying as
    // it is on screen: a pane that can draw a part alone saves the rest; the whole pane here.
    virtual void PaneDrawPart(GraphicsContext& context, std::int16_t width, std::int16_t height, bool flipped,
                              const ShortRect&) {
        PaneDraw(context, width, height, flipped);
    }
    // A press: button 1 left, 2 right; the point in the pane's bounds.
    virtual bool PaneClick(GraphicsContext& context, const EnvironmentFrame& frame, std::int16_t h, std::int16_t v,
                           std::int16_t button, std::int16_t clickCount, std::uint16_t modifiers) = 0;
    // Sets the cursor for the point and gives the area where it stays valid.
    virtual void PaneAdjustCursor(std::int16_t h, std::int16_t v, ShortRect& valid) = 0;
    // Fills a 256-byte Pascal string with the tool tip of the point and its area; false for none.
    virtual bool PaneGetHelpText(std::int16_t h, std::int16_t v, unsigned char* text, ShortRect& area) = 0;
    virtual bool PaneHandleKey(unsigned char key, std::uint16_t modifiers) = 0;
    // The picture a container draws instead of its background while it is kept; none mostly.
    virtual const ViewSnapshot* PaneSnapshot() = 0;

protected:
    ~PaneClient() = default;
};

// What a scroller pane tells besides: its main scrolling view's view (none without one) and
// that view's extents (left alone without one).
class ScrollerClient {
public:
    virtual PlatformView* ScrollerMainScrollingView() = 0;
    virtual void ScrollerHorizontalScrollInfo(std::int64_t& image, std::int64_t& view, std::int64_t& unit) = 0;
    virtual void ScrollerVerticalScrollInfo(std::int64_t& image, std::int64_t& view, std::int64_t& unit) = 0;
    // The clip moved: by the scroll bars, the wheel, the keys or a call.
    virtual void ScrollerScrolled() = 0;

protected:
    ~ScrollerClient() = default;
};

}  // namespace platform
