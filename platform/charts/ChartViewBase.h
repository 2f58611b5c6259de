#pragma once
// The view part every platform chart view shares, free of Qt: one widget whose paint hands the
// view a context with its origin at the lower left and y running up (the charts' own
// coordinates), and whose presses reach the view in the same coordinates.

#include "platform/graphics/GraphicsContext.h"
#include "platform/views/PlatformView.h"

#include <memory>

namespace platform {

struct ChartMouseEvent {
    // In the view's coordinates: from its lower left, y up.
    ViewPoint location;
    // 2 for the second press of a double click.
    int clickCount = 1;
};

class ChartViewBase {
public:
    explicit ChartViewBase(const ViewRect& frame);
    virtual ~ChartViewBase();
    ChartViewBase(const ChartViewBase&) = delete;
    ChartViewBase& operator=(const ChartViewBase&) = delete;

    // Draws the rectangle (the bounds on screen) into a context running up from the lower left.
    virtual void DrawRect(GraphicsContext& context, const ViewRect& rect) = 0;
    virtual void MouseDown(const ChartMouseEvent& event);

    // (0, 0, width, height) of the view's frame.
    ViewRect Bounds() const;
    // The view to place among other views; it follows its superview by its autoresizing mask.
    PlatformView* GetView() const;
    void RemoveFromSuperview();

    // Marks the view for display; the requests are counted (tests).
    void SetNeedsDisplay();
    int CountDisplayRequests() const { return mDisplayRequests; }
    void ClearDisplayRequests() { mDisplayRequests = 0; }

private:
    struct Impl;
    std::unique_ptr<Impl> mImpl;
    int mDisplayRequests = 0;
};

}  // namespace platform
