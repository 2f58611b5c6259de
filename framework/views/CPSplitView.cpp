/*
 * Passes work on panes and their divider to a platform controller, turning numbers counted from 1
 * into indexes from 0. Calls also run the other way: the controller asks its client, which is this
 * object, for size limits, and the answers come from the virtual GetPaneMinimumSize and
 * GetPaneMaximumSize. The collapse state is asked of the controller, as no copy is kept here.
 */
#include "framework/views/CPSplitView.h"

#include "platform/views/CocoaSplitViewController.h"

namespace {

constexpr std::int32_t kMinimumSize = 100;
constexpr std::int32_t kMaximumSize = 10000;
constexpr double kCollapseSeconds = 2.0;

}  // namespace

CPSplitView::CPSplitView(CPPaneContainer* window, CPPaneContainer* parent, std::uint32_t id, std::int32_t left,
                         std::int32_t top, std::int32_t width, std::int32_t height, std::uint32_t resizeFlags,
                         std::uint8_t direction)
    : CPPlatformSplitView(direction), mDirection(direction) {
    // The client base is private, so the conversion must be made inside the class; make_unique
    // could not make it.
    platform::SplitViewClient& client = *this;
    TakeController(std::make_unique<platform::CocoaSplitViewController>(
        &AsPaneClient(), &client, platform::ViewRect{double(left), double(top), double(width), double(height)},
        direction));
    JoinContainer(window, parent, id, left, top, width, height, resizeFlags);
}

CPSplitView::~CPSplitView() {
    DetachController();
}

platform::CocoaSplitViewController* CPSplitView::GetSplitController() const {
    // The cast holds because the constructor installs a controller of exactly this type.
    return static_cast<platform::CocoaSplitViewController*>(GetController());
}

std::int16_t CPSplitView::GetDividerPosition(std::int16_t pane) {
    return static_cast<std::int16_t>(GetSplitController()->DividerPositionAtIndex(pane - 1));
}

void CPSplitView::SetDividerPosition(std::int16_t divider, std::int32_t position) {
    GetSplitController()->SetDividerPosition(position, divider - 1);
    GetSplitController()->RepositionSubviews();
}

void CPSplitView::CollapsePane(std::int16_t pane, bool animate) {
    GetSplitController()->CollapseSubview(pane - 1, animate);
}

void CPSplitView::UncollapsePane(std::int16_t pane, bool animate) {
    GetSplitController()->UncollapseSubview(pane - 1, animate);
}

bool CPSplitView::IsPaneCollapsed(std::int16_t pane) {
    return GetSplitController()->IsSubviewCollapsed(pane - 1);
}

void CPSplitView::SetCollapsing(bool collapsing) {
    GetSplitController()->SetCollapsing(collapsing);
}

// While this constructor runs, a virtual call lands here even for a subclass, whose own limits
// count only once its construction has got past this class.
std::int32_t CPSplitView::GetPaneMinimumSize(std::int16_t) {
    return kMinimumSize;
}

std::int32_t CPSplitView::GetPaneMaximumSize(std::int16_t) {
    return kMaximumSize;
}

void CPSplitView::StartCollapseAnimation(std::int16_t pane, bool collapse) {
    GetSplitController()->StartCollapseAnimation(pane - 1, collapse, kCollapseSeconds);
}

void CPSplitView::StopCollapseAnimation() {
    GetSplitController()->StopCollapseAnimation();
}
