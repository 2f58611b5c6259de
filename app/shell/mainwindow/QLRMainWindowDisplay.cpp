/*
 * Gives every display its default behaviour and manages the optional lower pane with its
 * sub-display. MakeSplitView divides the container, RebuildSubDisplay fills the lower part for a
 * given mode, and commands are passed down to the sub-display's handler. The split view reports
 * each collapse and expansion to the display through paired hooks, before and after the change.
 * The display owns the split view, the inner containers and the sub-display, but not the container
 * it was given.
 */
#include "app/shell/mainwindow/QLRMainWindowDisplay.h"

#include "app/shell/mainwindow/QLRDisplayState.h"
#include "app/shell/mainwindow/QLRMainWindow.h"
#include "framework/views/CPMenuBar.h"
#include "framework/views/CPView.h"

namespace {

constexpr std::int32_t kFileMenu = 1;
constexpr std::int32_t kEditMenu = 2;
constexpr std::int32_t kFileDefinition = 129;
constexpr std::int32_t kEditDefinition = 130;
constexpr std::uint32_t kFillsParent = pane_resize::kWidth | pane_resize::kHeight;
constexpr std::uint32_t kSplitViewID = 2;
constexpr std::uint32_t kContentID = 1;

// Printing, page set-up, import and export go past a display to the next handlers.
bool IsLeftToNextHandlers(std::int32_t command) {
    switch (command) {
    case 8:
    case 9:
    case 17:
    case 18:
    case 500:
    case 501:
    case 930:
        return true;
    default:
        return false;
    }
}

}  // namespace

// ---- QLRMainWindowSplitView ---------------------------------------------------------------------

QLRMainWindowSplitView::QLRMainWindowSplitView(QLRMainWindowDisplay* owner, CPPaneContainer* window,
                                               CPPaneContainer* parent, std::uint32_t id, std::int32_t left,
                                               std::int32_t top, std::int32_t width, std::int32_t height,
                                               std::uint32_t resizeFlags, std::uint8_t direction)
    : CPSplitView(window, parent, id, left, top, width, height, resizeFlags, direction), mOwner(owner) {}

void QLRMainWindowSplitView::SetDividerPosition(std::int16_t divider, std::int32_t position) {
    // Only divider 1 is remembered; from then on GetDividerPosition answers with this value while
    // the lower pane is open.
    if (divider == 1)
        mSetPosition = static_cast<std::int16_t>(position);
    CPSplitView::SetDividerPosition(divider, position);
}

std::int16_t QLRMainWindowSplitView::GetDividerPosition(std::int16_t pane) {
    if (IsPaneCollapsed(2) && mCollapsedPosition >= 0)
        return mCollapsedPosition;
    if (mSetPosition >= 0)
        return mSetPosition;
    return CPSplitView::GetDividerPosition(pane);
}

void QLRMainWindowSplitView::CollapseSubView(std::int16_t pane, bool animate) {
    if (pane != 2 || IsPaneCollapsed(2))
        return;
    // Taken before the pane collapses, while the call still gives the open position. ExpandSubView
    // puts it back, and GetDividerPosition reports it in the meantime.
    mCollapsedPosition = GetDividerPosition(1);
    if (mOwner != nullptr)
        mOwner->SubViewWillCollapse();
    CollapsePane(2, animate);
    if (mOwner != nullptr)
        mOwner->SubViewDidCollapse();
}

void QLRMainWindowSplitView::ExpandSubView(std::int16_t pane, bool animate) {
    if (pane != 2 || !IsPaneCollapsed(2))
        return;
    // Stays set through the first hook and the uncollapsing, so that a RebuildSubDisplay made
    // during that time swaps its content without a cross-fade. It is cleared before
    // SubViewDidExpand.
    mExpanding = true;
    // Still collapsed while the owner hears of it.
    if (mOwner != nullptr)
        mOwner->SubViewWillExpand();
    UncollapsePane(2, animate);
    // Calls the base class directly, which moves the divider without changing the position
    // remembered in mSetPosition.
    if (mCollapsedPosition >= 0)
        CPSplitView::SetDividerPosition(1, mCollapsedPosition);
    mCollapsedPosition = -1;
    mExpanding = false;
    if (mOwner != nullptr)
        mOwner->SubViewDidExpand();
}

bool QLRMainWindowSplitView::IsCollapsed(std::int16_t pane) {
    return IsPaneCollapsed(pane);
}

// ---- QLRMainWindowDisplay -----------------------------------------------------------------------

QLRMainWindowDisplay::QLRMainWindowDisplay(QLRMainWindow* owner, std::int16_t itemId, std::int16_t displayId,
                                           CPContainerView* container)
    : mOwner(owner), mContainer(container), mItemId(itemId), mDisplayId(displayId) {}

// The window is told first, while the display is still whole. The sub-display goes before the
// container it was built in, and the inner containers before the split view that is their parent.
QLRMainWindowDisplay::~QLRMainWindowDisplay() {
    if (mOwner != nullptr)
        mOwner->DisplayGoing(this);
    RemoveSubDisplayMenu();
    DeleteSubDisplay();
    DeletePane(mSubContainer);
    DeletePane(mLowerContainer);
    DeletePane(mUpperContainer);
    DeletePane(mSplitView);
}

void QLRMainWindowDisplay::SetNeedsUpdate() {
    mNeedsUpdate = true;
}

void QLRMainWindowDisplay::GetTitle(StringPtr title) {
    title[0] = 0;
}

std::int16_t QLRMainWindowDisplay::GetId() {
    return mItemId;
}

std::int16_t QLRMainWindowDisplay::GetSubId() {
    return mDisplayId;
}

void QLRMainWindowDisplay::Activate() {
    CPMenuBar* bar = mOwner != nullptr ? mOwner->GetMenuBar() : nullptr;
    if (bar == nullptr)
        return;
    bar->ReloadMenuFromDefinition(kFileMenu, kFileDefinition);
    bar->ReloadMenuFromDefinition(kEditMenu, kEditDefinition);
    // Tells the window after both menus have been reloaded from their definitions. The early
    // return above also covers a null owner.
    mOwner->MenusRefilled();
}

void QLRMainWindowDisplay::Deactivate() {}

void QLRMainWindowDisplay::BuildToolbar(CPViewToolbarView*) {}

QLRUserPreferences* QLRMainWindowDisplay::GetUserPreferences() {
    return nullptr;
}

void QLRMainWindowDisplay::RestoreLayout() {}

void QLRMainWindowDisplay::RestoreDisplayState(QLRDisplayState&) {}

std::unique_ptr<QLRDisplayState> QLRMainWindowDisplay::SaveDisplayState() {
    return nullptr;
}

bool QLRMainWindowDisplay::MayLeave() {
    return true;
}

void QLRMainWindowDisplay::SubViewWillCollapse() {}
void QLRMainWindowDisplay::SubViewDidCollapse() {}
void QLRMainWindowDisplay::SubViewWillExpand() {}
void QLRMainWindowDisplay::SubViewDidExpand() {}

void QLRMainWindowDisplay::MakeSplitView(CPContainerView*& upper) {
    PaneRect bounds;
    mContainer->GetContentBounds(bounds);
    const std::int32_t width = bounds.right - bounds.left;
    const std::int32_t height = bounds.bottom - bounds.top;
    mSplitView = new QLRMainWindowSplitView(this, nullptr, mContainer, kSplitViewID, 0, 0, width, height, kFillsParent);
    // The lower pane starts one unit below the divider. With a height of 600 the upper pane is 180
    // high, and the lower one starts at 181 and is 600 - 180 - 1 = 419 high.
    const std::int32_t divider = QLRMainWindowSplitView::kDefaultDivider;
    mUpperContainer = new CPContainerView(nullptr, mSplitView, 1, 0, 0, width, divider, 0);
    mLowerContainer = new CPContainerView(nullptr, mSplitView, 2, 0, divider + 1, width, height - divider - 1, 0);
    mSplitView->SetDividerPosition(1, divider);
    upper = mUpperContainer;
}

void QLRMainWindowDisplay::DeleteSubDisplay() {
    delete mSubDisplay;
    mSubDisplay = nullptr;
    // The handler may be the sub-display itself, as GetCommandHandler returns this by default, so
    // it must not outlive it.
    mSubHandler = nullptr;
}

void QLRMainWindowDisplay::RemoveSubDisplayMenu() {
    if (mSubMenuRef == 0)
        return;
    if (CPMenuBar* bar = mOwner != nullptr ? mOwner->GetMenuBar() : nullptr)
        bar->RemoveMenu(mSubMenuRef);
    mSubMenuRef = 0;
}

void QLRMainWindowDisplay::RebuildSubDisplay(std::int16_t mode, bool animate) {
    // Comes before MakeSubDisplay, which may register a menu of its own through SetSubDisplayMenu;
    // removing later would take away the new menu.
    RemoveSubDisplayMenu();
    if (mLowerContainer == nullptr)
        return;
    // The new content is built beside the former one, so both exist for the cross-fade. Until the
    // members are set at the end, GetSubDisplay and GetSubDisplayMode still describe the former
    // content.
    auto* container = new CPContainerView(nullptr, mLowerContainer, kContentID, 0, 0, -1, -1, kFillsParent);
    QLRMainWindowDisplay* made = MakeSubDisplay(mode, container);
    if (animate && mSubContainer != nullptr && mSplitView != nullptr && !mSplitView->IsCollapsed(2) &&
        !mSplitView->IsExpanding())
        mLowerContainer->CrossFadePanes(mSubContainer, container);
    DeleteSubDisplay();
    DeletePane(mSubContainer);
    mSubMode = mode;
    mSubContainer = container;
    mSubDisplay = made;
    // When no sub-display is made for the mode, the empty container stays and the handler is null,
    // so commands are not handled here.
    mSubHandler = made != nullptr ? made->GetCommandHandler() : nullptr;
}

QLRMainWindowDisplay* QLRMainWindowDisplay::MakeSubDisplay(std::int16_t, CPContainerView*) {
    return nullptr;
}

// False means the command was not handled here. A sub-display that keeps the default handler
// applies the same rule to its own sub-display, so commands travel down the chain.
bool QLRMainWindowDisplay::ValidateCommand(std::int32_t command, bool& enabled, bool& marked) {
    if (IsLeftToNextHandlers(command) || mSubHandler == nullptr)
        return false;
    return mSubHandler->ValidateCommand(command, enabled, marked);
}

bool QLRMainWindowDisplay::ProcessCommand(std::int32_t command) {
    if (IsLeftToNextHandlers(command) || mSubHandler == nullptr)
        return false;
    return mSubHandler->ProcessCommand(command);
}

bool QLRMainWindowDisplay::HandleKey(std::uint16_t, std::uint16_t) {
    return false;
}

void QLRMainWindowDisplay::PageSetup() {}

void QLRMainWindowDisplay::Print() {}

CPCommandHandler* QLRMainWindowDisplay::GetCommandHandler() {
    return this;
}

bool QLRMainWindowDisplay::IsSubViewShown() {
    return mSplitView != nullptr && !mSplitView->IsCollapsed(2);
}

// Asking for the state already in place does nothing: ExpandSubView and CollapseSubView return
// early, without calling the hooks.
void QLRMainWindowDisplay::ShowSubView(bool show) {
    if (mSplitView == nullptr)
        return;
    if (show)
        mSplitView->ExpandSubView(2, true);
    else
        mSplitView->CollapseSubView(2, true);
}
