/*
 * Shows panes inside a scrolling document view and keeps one of them, the main scrolling view,
 * informed of the position. Scroll requests go down to the platform controller, which holds the
 * position; its reports come back through the Scroller methods and reach the main view from there.
 * AddPane does not choose that main view for this class: SetMainScrollingView must be called as
 * well, and until then scroll reports are dropped and scroll info is left as the caller set it.
 */
#include "framework/views/CPScrollerView.h"

#include "framework/views/CPView.h"
#include "platform/views/CocoaScrollerViewController.h"
#include "platform/views/PlatformView.h"

namespace {

// The scroll bars' width the viewport leaves out.
constexpr std::int16_t kScrollBarWidth = 15;
constexpr double kScale = 65536.0;

}  // namespace

CPScrollerView::CPScrollerView(CPPaneContainer* window, CPPaneContainer* parent, std::uint32_t id,
                               std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height,
                               std::uint32_t resizeFlags) {
    // The controller gets this object twice, as pane client and as scroller client, and must exist
    // before JoinContainer places the view.
    TakeController(std::make_unique<platform::CocoaScrollerViewController>(
        &AsPaneClient(), static_cast<platform::ScrollerClient*>(this),
        platform::ViewRect{double(left), double(top), double(width), double(height)}));
    JoinContainer(window, parent, id, left, top, width, height, resizeFlags);
}

CPScrollerView::~CPScrollerView() {
    // Done in the destructor body, while the members and the client interfaces handed to the
    // controller still exist.
    DetachController();
}

platform::CocoaScrollerViewController* CPScrollerView::GetScrollerController() const {
    return static_cast<platform::CocoaScrollerViewController*>(GetController());
}

// The pane must be non-null and already have its native view. Without a controller nothing
// happens: the pane is neither recorded nor given a parent.
void CPScrollerView::AddPane(CPPane* pane, std::uint32_t id, std::int32_t left, std::int32_t top,
                             std::int32_t width, std::int32_t height, std::uint32_t resizeFlags) {
    platform::CocoaScrollerViewController* controller = GetScrollerController();
    if (controller == nullptr)
        return;
    platform::PlatformView* document = controller->GetDocumentView();
    const platform::ViewRect clip = controller->GetClipView()->GetFrame();
    // A size of -1 fills the clip view from the pane's offset: with a clip 300 wide and left 10,
    // the width becomes 290.
    if (width == -1)
        width = static_cast<std::int32_t>(clip.width) - left;
    if (height == -1)
        height = static_cast<std::int32_t>(clip.height) - top;
    platform::PlatformView* view = pane->GetNSView();
    document->AddSubview(view);
    view->SetFrame(platform::ViewRect{double(left), double(top), double(width), double(height)});
    pane->SetAutoResize(resizeFlags);
    const platform::ViewPoint position{double(left), double(top)};
    // The new view is already in the document, so a count of 1 means it is the first one; later
    // views are registered as others.
    if (document->GetSubviews().size() == 1)
        controller->SetMainScrollingView(view, position);
    else
        controller->AddOtherScrollingView(view, position);
    mChildren.AddItem(CPPaneContainerItem{id, pane});
    pane->SetParent(this);
}

void CPScrollerView::RemovePane(CPPane* pane) {
    // Forgotten before the base class removes the pane, so that a later scroll report cannot reach
    // it. The cast makes both pointers compare as panes.
    if (pane != nullptr && pane == static_cast<CPPane*>(mMainScrollingView))
        mMainScrollingView = nullptr;
    CPPane::RemovePane(pane);
}

void CPScrollerView::FrameChanged(std::int32_t, std::int32_t) {}

// A positive amount moves back towards the origin: 3 at vertical position 100 leads to 97.
void CPScrollerView::Scroll(std::int32_t, std::int32_t, bool vertical, std::int32_t amount) {
    if (vertical)
        ScrollBy(0, -amount, true);
    else
        ScrollBy(-amount, 0, true);
}

void CPScrollerView::ScrollerScrolled() {
    if (mMainScrollingView == nullptr)
        return;
    // GetScrollPosition leaves its outputs alone without a controller, so they start at 0.
    std::int64_t h = 0;
    std::int64_t v = 0;
    GetScrollPosition(h, v);
    mMainScrollingView->ScrolledTo(static_cast<std::int16_t>(h), static_cast<std::int16_t>(v), true);
}

void CPScrollerView::SetMainScrollingView(CPScrollingView* view) {
    // Stored before Refresh, so a controller asking for the main view during it gets the new one.
    // Null is allowed and means none.
    mMainScrollingView = view;
    Refresh();
}

CPScrollingView* CPScrollerView::GetMainScrollingView() {
    return mMainScrollingView;
}

void CPScrollerView::GetViewportBounds(PaneRect& bounds) {
    GetBounds(bounds);
    // The bar width comes off both edges without asking whether bars are showing: bounds of 200 by
    // 100 give 185 by 85.
    bounds.bottom = static_cast<std::int16_t>(bounds.bottom - kScrollBarWidth);
    bounds.right = static_cast<std::int16_t>(bounds.right - kScrollBarWidth);
}

void CPScrollerView::GetScrollPosition(std::int64_t& h, std::int64_t& v) {
    const platform::CocoaScrollerViewController* controller = GetScrollerController();
    if (controller == nullptr)
        return;
    const platform::ViewPoint position = controller->GetScrollPosition();
    h = static_cast<std::int64_t>(position.x);
    v = static_cast<std::int64_t>(position.y);
}

void CPScrollerView::GetScrollPosition(std::int16_t& h, std::int16_t& v) {
    // Seeded from the caller's values, which therefore come back unchanged when there is no
    // controller.
    std::int64_t h64 = h;
    std::int64_t v64 = v;
    GetScrollPosition(h64, v64);
    h = static_cast<std::int16_t>(h64);
    v = static_cast<std::int16_t>(v64);
}

void CPScrollerView::ScrollBy(std::int32_t dh, std::int32_t dv, bool redraw) {
    platform::CocoaScrollerViewController* controller = GetScrollerController();
    if (controller == nullptr)
        return;
    // The offset is added to the controller's own position in floating point, so a fractional part
    // survives the move.
    const platform::ViewPoint position = controller->GetScrollPosition();
    controller->ScrollPoint(position.x + dh, position.y + dv);
    if (redraw)
        Invalidate();
}

void CPScrollerView::ScrollTo(std::int32_t h, std::int32_t v, bool redraw) {
    if (platform::CocoaScrollerViewController* controller = GetScrollerController())
        controller->ScrollPoint(h, v);
    // Unlike ScrollBy, this invalidates even when there is no controller.
    if (redraw)
        Invalidate();
}

void CPScrollerView::Refresh() {
    if (platform::CocoaScrollerViewController* controller = GetScrollerController()) {
        controller->SetAllViews();
        controller->RepositionViews();
    }
}

void CPScrollerView::SetBackgroundColor(const RGBColor& color) {
    mBackgroundColor = color;
    // Components are scaled to fractions, 32768 becoming 0.5, with full opacity. The color is also
    // kept in the member, whether or not a controller exists.
    if (platform::CocoaScrollerViewController* controller = GetScrollerController())
        controller->SetBackgroundColor(
            platform::ViewColor{color.red / kScale, color.green / kScale, color.blue / kScale, 1.0});
}

void CPScrollerView::GetOuterBounds(PaneRect& bounds) {
    GetBounds(bounds);
}

void CPScrollerView::GetHorizontalScrollInfo(std::int16_t& image, std::int16_t& view, std::int16_t& unit) {
    // Without a main view the outputs keep the caller's values, so callers should initialise them;
    // the other three overloads do the same.
    if (mMainScrollingView != nullptr)
        mMainScrollingView->GetHorizontalScrollInfo(image, view, unit);
}

void CPScrollerView::GetHorizontalScrollInfo(std::int64_t& image, std::int64_t& view, std::int64_t& unit) {
    if (mMainScrollingView != nullptr)
        mMainScrollingView->GetHorizontalScrollInfo(image, view, unit);
}

void CPScrollerView::GetVerticalScrollInfo(std::int16_t& image, std::int16_t& view, std::int16_t& unit) {
    if (mMainScrollingView != nullptr)
        mMainScrollingView->GetVerticalScrollInfo(image, view, unit);
}

void CPScrollerView::GetVerticalScrollInfo(std::int64_t& image, std::int64_t& view, std::int64_t& unit) {
    if (mMainScrollingView != nullptr)
        mMainScrollingView->GetVerticalScrollInfo(image, view, unit);
}

platform::PlatformView* CPScrollerView::ScrollerMainScrollingView() {
    return mMainScrollingView != nullptr ? mMainScrollingView->GetNSView() : nullptr;
}

void CPScrollerView::ScrollerHorizontalScrollInfo(std::int64_t& image, std::int64_t& view, std::int64_t& unit) {
    GetHorizontalScrollInfo(image, view, unit);
}

void CPScrollerView::ScrollerVerticalScrollInfo(std::int64_t& image, std::int64_t& view, std::int64_t& unit) {
    GetVerticalScrollInfo(image, view, unit);
}
