/*
 * Connects panes to application drawing, tracking and scrolling through virtual hooks. The
 * platform side calls PaneDraw or PaneDrawPart, which wrap the graphics context in a drawing
 * environment, let WillDraw change the size, then call Draw. CPScrollingView builds on this by
 * answering WillDraw with the size of mImageRect, the image rectangle its size and scroll methods
 * share. Its scrolling goes through the scroller when GetScrollerView gives one, else through the
 * bounds origin of its own view. Each constructor that makes a controller takes it before joining
 * a container, and the matching destructor detaches it.
 */
#include "framework/views/CPView.h"

#include "framework/graphics/CPQuartzGraphicEnv.h"
#include "framework/views/CPScrollerView.h"
#include "platform/views/CocoaScrollerViewController.h"
#include "platform/views/CocoaViewController.h"
#include "platform/views/PlatformView.h"

#include <algorithm>

namespace {

// Takes left before top, whereas the PaneRect values in this file are built as top, left, bottom,
// right.
platform::ViewRect Frame(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
    return platform::ViewRect{double(left), double(top), double(width), double(height)};
}

// Drops the fraction toward zero, then keeps the low 16 bits: -2.7 gives -2 and 40000.0 gives
// -25536. The step through 32 bits matters, since converting a double straight to a 16-bit type it
// does not fit is undefined. The value must still fit 32 bits.
std::int16_t ViewShort(double value) {
    return static_cast<std::int16_t>(static_cast<std::int32_t>(value));
}

}  // namespace

CPView::CPView(CPPaneContainer* window, CPPaneContainer* parent, std::uint32_t id, std::int32_t left,
               std::int32_t top, std::int32_t width, std::int32_t height, std::uint32_t resizeFlags) {
    TakeController(std::make_unique<platform::CocoaCustomViewController>(&AsPaneClient(), Frame(left, top, width, height)));
    JoinContainer(window, parent, id, left, top, width, height, resizeFlags);
}

CPView::~CPView() {
    DetachController();
}

platform::CocoaCustomViewController* CPView::GetCustomViewController() const {
    // Unchecked cast, valid as long as the controller is the one the constructor took.
    return static_cast<platform::CocoaCustomViewController*>(GetController());
}

void CPView::Draw(CPGraphicEnv*, const PaneRect&, const PaneRect&) {}

// The hooks run only on a change of mode; asking for the current mode just returns it.
bool CPView::SetTrackingMode(bool on) {
    const bool former = mTrackingMode;
    if (on && !mTrackingMode) {
        // The hook's answer becomes the mode, so a subclass refuses tracking by returning false.
        mTrackingMode = TrackingModeOn();
    } else if (!on && mTrackingMode) {
        // Cleared before the hook, so TrackingModeOff already sees the mode as off.
        mTrackingMode = false;
        TrackingModeOff();
    }
    return former;
}

void CPView::Track(PanePoint point, std::int32_t a, std::int32_t b) {
    if (!IsTrackingStarted())
        TrackStart(point);
    // Asked again because TrackStart may have changed the answer; its return value is not used.
    // Once started, the same call goes on to TrackContinue with the same point. The base
    // IsTrackingStarted answers false, so a subclass must override it for TrackContinue to be
    // reached from here.
    if (IsTrackingStarted())
        TrackContinue(point, a, b);
}

bool CPView::TrackingModeOn() {
    return true;
}

void CPView::TrackingModeOff() {}

bool CPView::IsTrackingStarted() {
    return false;
}

bool CPView::TrackStart(PanePoint) {
    return true;
}

bool CPView::TrackContinue(PanePoint, std::int32_t, std::int32_t) {
    return true;
}

// Callers fill the rectangle with GetBounds first, so doing nothing here makes the bounds the
// content.
void CPView::GetContentRect(PaneRect&) {}

bool CPView::ContainsPoint(PanePoint point) {
    PaneRect content;
    GetBounds(content);
    GetContentRect(content);
    // Points on the edges are outside: between left 0 and right 10, h passes from 1 to 9. An empty
    // rectangle contains no point.
    return content.left < point.h && point.h < content.right && content.top < point.v && point.v < content.bottom;
}

void CPView::PinPoint(PanePoint& point) {
    PaneRect content;
    GetBounds(content);
    GetContentRect(content);
    // std::clamp needs its low limit not to exceed the high one, so an inverted rectangle
    // collapses to its left and top edges: left 10 and right 4 pin h to 10. The right and bottom
    // edges are possible results, and a point pinned there is not inside by ContainsPoint.
    point.h = std::clamp(point.h, content.left, std::max(content.left, content.right));
    point.v = std::clamp(point.v, content.top, std::max(content.top, content.bottom));
}

bool CPView::StartDrag(void* event, PanePoint start, std::uint16_t modifiers, bool& started) {
    // The qualified name is needed: this StartDrag hides the base one, which takes a further first
    // argument, given here as null.
    return CPDraggable::StartDrag(nullptr, event, start, modifiers, started);
}

void CPView::DrawPage(CPPrintDoc*, CPPrintPage*, CPGraphicEnv* env, const Rect& pageRect) {
    try {
        // A printed page has no partial update, so the page rectangle serves as both area and
        // update.
        Draw(env, pageRect, pageRect);
    } catch (...) {
        // The page keeps what was drawn before the failure.
    }
}

void CPView::WillDraw(std::int16_t&, std::int16_t&) {}

void CPView::PaneDraw(platform::GraphicsContext& context, std::int16_t width, std::int16_t height, bool flipped) {
    // Built before WillDraw, so the environment has the pane's own size while the area below has
    // the size WillDraw leaves. For a pane 200 wide and 100 high with an image 800 high, the
    // environment gets {0, 0, 100, 200} and Draw gets {0, 0, 800, 200}.
    CPQuartzGraphicEnv env(&context, PaneRect{0, 0, height, width}, flipped);
    WillDraw(width, height);
    const PaneRect area{0, 0, height, width};
    Draw(&env, area, area);
}

void CPView::PaneDrawPart(platform::GraphicsContext& context, std::int16_t width, std::int16_t height, bool flipped,
                          const platform::ShortRect& update) {
    CPQuartzGraphicEnv env(&context, PaneRect{0, 0, height, width}, flipped);
    WillDraw(width, height);
    const PaneRect area{0, 0, height, width};
    // Cuts the update down to the area, after WillDraw so that the limits are those of the image:
    // a top of -5 becomes 0, and a bottom of 900 in a height of 800 becomes 800.
    const PaneRect part{std::max<std::int16_t>(update.top, 0), std::max<std::int16_t>(update.left, 0),
                        std::min(update.bottom, height), std::min(update.right, width)};
    // An update wholly outside the area comes out empty or inverted, and Draw is not called.
    if (part.top >= part.bottom || part.left >= part.right)
        return;
    Draw(&env, area, part);
}

CPContainerView::CPContainerView(CPPaneContainer* window, CPPaneContainer* parent, std::uint32_t id,
                                 std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height,
                                 std::uint32_t resizeFlags) {
    TakeController(
        std::make_unique<platform::CocoaContainerViewController>(&AsPaneClient(), Frame(left, top, width, height)));
    JoinContainer(window, parent, id, left, top, width, height, resizeFlags);
}

CPContainerView::~CPContainerView() {
    DetachController();
}

CPScrollingView::CPScrollingView(CPPaneContainer* window, CPPaneContainer* parent, std::uint32_t id,
                                 std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height,
                                 std::uint32_t resizeFlags)
    : CPView(window, parent, id, left, top, width, height, resizeFlags) {
    // The image starts as large as the view's frame. The class is named because a virtual call
    // from a constructor cannot reach a subclass's override anyway.
    CPScrollingView::GetBounds(mImageRect);
}

void CPScrollingView::GetBounds(PaneRect& bounds) {
    if (mView == nullptr) {
        bounds = PaneRect{};
        return;
    }
    const platform::ViewRect frame = mView->GetFrame();
    bounds.top = ViewShort(frame.y);
    bounds.left = ViewShort(frame.x);
    // The edge is summed before the fraction is dropped: y 0.6 and height 10.6 give top 0 and
    // bottom 11, not 10.
    bounds.bottom = ViewShort(frame.y + frame.height);
    bounds.right = ViewShort(frame.x + frame.width);
}

void CPScrollingView::GetScrollOffset(std::int16_t& h, std::int16_t& v) {
    const platform::ViewRect bounds = mView != nullptr ? mView->GetBounds() : platform::ViewRect{};
    // The sign is opposite to GetScrollPosition's: a bounds origin of 120 gives an offset of -120
    // and a position of 120.
    h = ViewShort(-bounds.x);
    v = ViewShort(-bounds.y);
}

void CPScrollingView::GetContentRect(PaneRect& rect) {
    // Without a view the caller's rectangle stands, as in the base.
    if (mView == nullptr)
        return;
    const platform::ViewRect visible = mView->GetVisibleRect();
    rect.top = ViewShort(visible.y);
    rect.left = ViewShort(visible.x);
    rect.bottom = ViewShort(visible.y + visible.height);
    rect.right = ViewShort(visible.x + visible.width);
}

void CPScrollingView::WillDraw(std::int16_t& width, std::int16_t& height) {
    width = GetImageWidth();
    height = GetImageHeight();
}

void CPScrollingView::GetImageRect(PaneRect& rect) {
    // Moved to the origin: a stored rectangle with left 20, top 50, right 220 and bottom 350 is
    // returned as {0, 0, 300, 200}.
    rect = PaneRect{0, 0, GetImageHeight(), GetImageWidth()};
}

std::int16_t CPScrollingView::GetImageHeight() {
    return static_cast<std::int16_t>(mImageRect.bottom - mImageRect.top);
}

std::int16_t CPScrollingView::GetImageWidth() {
    return static_cast<std::int16_t>(mImageRect.right - mImageRect.left);
}

void CPScrollingView::GetImageSize(std::int64_t& width, std::int64_t& height) {
    width = GetImageWidth();
    height = GetImageHeight();
}

// Changes the rectangle without laying out the scroller, which ResizeImageBy and ScrollToOrigin
// do.
void CPScrollingView::SetImageRect(const PaneRect& rect, bool redraw) {
    mImageRect = rect;
    if (redraw && mView != nullptr)
        mView->SetNeedsDisplay();
}

void CPScrollingView::ScrollToOrigin(std::int32_t width, std::int32_t height, bool redraw) {
    // The corner stays and the far edges move: left 20 with width 300 gives right 320. This comes
    // before the scroller calls, so whoever asks the image size during layout gets the new one.
    mImageRect.right = static_cast<std::int16_t>(mImageRect.left + width);
    mImageRect.bottom = static_cast<std::int16_t>(mImageRect.top + height);
    // Without a scroller only the size changes; the view's bounds origin is left where it is.
    if (CPScrollerView* scroller = GetScrollerView()) {
        if (platform::CocoaScrollerViewController* controller = scroller->GetScrollerController()) {
            controller->SetAllViews();
            controller->ScrollToOrigin();
        }
    }
    if (redraw)
        Invalidate();
}

void CPScrollingView::ResizeImageBy(std::int32_t dw, std::int32_t dh, bool redraw) {
    // The deltas move the right and bottom edges only, so a negative one shrinks the image. The
    // scroll position is not reset here.
    mImageRect.right = static_cast<std::int16_t>(mImageRect.right + dw);
    mImageRect.bottom = static_cast<std::int16_t>(mImageRect.bottom + dh);
    if (CPScrollerView* scroller = GetScrollerView()) {
        if (platform::CocoaScrollerViewController* controller = scroller->GetScrollerController())
            controller->SetAllViews();
    }
    if (redraw)
        Invalidate();
}

CPScrollerView* CPScrollingView::GetScrollerView() {
    return nullptr;
}

void CPScrollingView::GetScrollUnit(std::int16_t& h, std::int16_t& v) {
    h = 1;
    v = 1;
}

// Independent of the 16-bit overload: a subclass with its own unit has to override both, since
// each scroll info method asks the overload of its own width.
void CPScrollingView::GetScrollUnit(std::int64_t& h, std::int64_t& v) {
    h = 1;
    v = 1;
}

void CPScrollingView::SetScrollUnit(std::int16_t, std::int16_t) {}

void CPScrollingView::GetScrollPosition(std::int64_t& h, std::int64_t& v) {
    if (CPScrollerView* scroller = GetScrollerView()) {
        scroller->GetScrollPosition(h, v);
        return;
    }
    // With neither scroller nor view, h and v keep the caller's values.
    if (mView == nullptr)
        return;
    // The view runs top-down: its bounds origin is the position, as a scroller's clip view's is.
    const platform::ViewRect bounds = mView->GetBounds();
    h = static_cast<std::int64_t>(bounds.x);
    v = static_cast<std::int64_t>(bounds.y);
}

void CPScrollingView::GetScrollPosition(std::int16_t& h, std::int16_t& v) {
    // Seeded with the caller's values, so that they come back unchanged when the 64-bit overload
    // sets nothing. Overriding that overload changes this one too.
    std::int64_t h64 = h;
    std::int64_t v64 = v;
    GetScrollPosition(h64, v64);
    h = static_cast<std::int16_t>(h64);
    v = static_cast<std::int16_t>(v64);
}

void CPScrollingView::SetScrollPosition(std::int32_t h, std::int32_t v, bool redraw) {
    if (CPScrollerView* scroller = GetScrollerView())
        scroller->ScrollTo(h, v, true);
    else if (mView != nullptr)
        mView->SetBoundsOrigin(h, v);
    if (redraw)
        Invalidate();
    // Called last, once the view has moved, and even if the position is the same as before. The
    // hook gets the requested position cut to 16 bits, while the scrolling itself uses the full
    // values.
    ScrolledTo(static_cast<std::int16_t>(h), static_cast<std::int16_t>(v), redraw);
}

void CPScrollingView::ScrollBy(std::int32_t dh, std::int32_t dv, bool redraw) {
    if (dh == 0 && dv == 0)
        return;
    if (CPScrollerView* scroller = GetScrollerView()) {
        scroller->ScrollBy(dh, dv, true);
    } else if (mView != nullptr) {
        const platform::ViewRect bounds = mView->GetBounds();
        // Positive deltas raise both coordinates: from y 100, a dv of 20 gives 120.
        mView->SetBoundsOrigin(bounds.x + dh, bounds.y + dv);
    }
    if (redraw)
        Invalidate();
    // Receives the requested deltas at full width, not the distance really covered.
    ScrolledBy(dh, dv, redraw);
}

void CPScrollingView::ScrolledTo(std::int16_t, std::int16_t, bool) {}

void CPScrollingView::ScrolledBy(std::int32_t, std::int32_t, bool) {}

void CPScrollingView::GetHorizontalScrollInfo(std::int16_t& image, std::int16_t& view, std::int16_t& unit) {
    // GetScrollUnit fills both directions at once; this local takes the one not wanted.
    std::int16_t vertical = 0;
    image = GetImageWidth();
    view = GetWidth();
    GetScrollUnit(unit, vertical);
}

void CPScrollingView::GetHorizontalScrollInfo(std::int64_t& image, std::int64_t& view, std::int64_t& unit) {
    std::int64_t vertical = 0;
    image = GetImageWidth();
    view = GetWidth();
    GetScrollUnit(unit, vertical);
}

void CPScrollingView::GetVerticalScrollInfo(std::int16_t& image, std::int16_t& view, std::int16_t& unit) {
    std::int16_t horizontal = 0;
    image = GetImageHeight();
    view = GetHeight();
    GetScrollUnit(horizontal, unit);
}

void CPScrollingView::GetVerticalScrollInfo(std::int64_t& image, std::int64_t& view, std::int64_t& unit) {
    std::int64_t horizontal = 0;
    image = GetImageHeight();
    view = GetHeight();
    GetScrollUnit(horizontal, unit);
}
