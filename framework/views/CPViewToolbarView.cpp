/*
 * Lays out a bar of child controls and owns them until they are removed. The typed Add methods
 * style a control and pass it to AddItem, which records the pane with its kind and runs
 * LayoutItems. Layout reads each pane's current size and vertical position and changes the
 * horizontal placement, so styling that affects size has to come before AddItem. It runs again
 * after RemoveItem and on each frame change. A separate plain pane, CPPageTabsView, only sets up
 * and detaches its own controller.
 */
#include "framework/views/CPViewToolbarView.h"

#include "framework/foundation/text/CPPString.h"
#include "framework/graphics/CPGraphicEnv.h"
#include "framework/views/CPButton.h"
#include "framework/views/CPPopUpButton.h"
#include "framework/views/CPSegmentedControl.h"
#include "framework/views/CPTextControls.h"
#include "platform/views/CocoaBoxViewController.h"
#include "platform/views/CocoaControlController.h"
#include "platform/views/CocoaPopUpButtonController.h"
#include "platform/views/CocoaSegmentedControlController.h"
#include "platform/views/CocoaTextControllers.h"

#include <algorithm>

namespace {

constexpr int kTexturedBezel = 11;
constexpr int kRoundedFieldBezel = 1;
constexpr std::uint32_t kCaptionSize = 14;
// The gap between neighbours and at both ends of the bar.
constexpr std::int32_t kSpacing = 5;
constexpr std::int32_t kRaise = 2;
// Left items keep their distance to the left edge, right items to the right one; the flexible
// item follows the bar's width.
constexpr std::uint32_t kLeftItemFlags = pane_resize::kBottomMargin | pane_resize::kRightMargin;
constexpr std::uint32_t kRightItemFlags = pane_resize::kLeftMargin;
constexpr std::uint32_t kFlexibleItemFlags = pane_resize::kWidth;

// Serves pull-down buttons as well, which are passed here as pop-up buttons.
void StyleMenuButton(CPPopUpButton* button) {
    button->GetPopUpController()->SetBezelStyle(kTexturedBezel);
    button->GetPopUpController()->SetShowsArrow(false);
}

}  // namespace

// The base joins its container before mItems exists; virtual calls made during that time stay in
// the base, so LayoutItems cannot run too early.
CPViewToolbarView::CPViewToolbarView(CPPaneContainer* window, CPPaneContainer* parent, std::uint32_t id,
                                     std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height,
                                     std::uint32_t resizeFlags, std::uint8_t raised)
    : CPView(window, parent, id, left, top, width, height, resizeFlags), mItems(5), mRaised(raised) {}

CPViewToolbarView::~CPViewToolbarView() {
    // Items still in the bar are deleted here, so a pane that must outlive it has to be taken out
    // first with RemoveItem and deletePane false.
    RemoveAllItems(true);
}

void CPViewToolbarView::Draw(CPGraphicEnv* env, const PaneRect& area, const PaneRect&) {
    if (IsDarkMode())
        return;
    // The temporary string lives until the whole call has returned, so its pointer holds while the
    // image is drawn.
    env->DrawImageFile(CPPString::FromCString("viewtoolbar_background.png").GetPtr(), area);
}

void CPViewToolbarView::FrameChanged(std::int32_t width, std::int32_t height) {
    CPView::FrameChanged(width, height);
    // LayoutItems asks GetWidth for the width rather than using the one passed here, so it follows
    // the base call.
    LayoutItems();
}

void CPViewToolbarView::AddButton(CPButton* button, std::uint8_t kind) {
    button->GetButtonController()->SetBezelStyle(kTexturedBezel);
    AddItem(button, kind);
}

void CPViewToolbarView::AddSegmentedControl(CPSegmentedControl* control, std::uint8_t kind) {
    // Done before AddItem, whose layout reads the control's width.
    control->GetSegmentedController()->SizeSegmentsToFit();
    AddItem(control, kind);
}

void CPViewToolbarView::AddPopUpButton(CPPopUpButton* popUp, std::uint8_t kind) {
    StyleMenuButton(popUp);
    AddItem(popUp, kind);
}

void CPViewToolbarView::AddPullDownButton(CPPullDownButton* pullDown, std::uint8_t kind) {
    StyleMenuButton(pullDown);
    AddItem(pullDown, kind);
}

void CPViewToolbarView::AddStaticText(CPStaticText* text, std::uint8_t kind) {
    text->SetEnabled(true);
    text->SetSelectable(false);
    // The font is set before the text is added and measured for layout.
    text->SetFont(0, kCaptionSize, false);
    AddItem(text, kind);
}

void CPViewToolbarView::AddTextField(CPTextField* field, std::uint8_t kind) {
    // Unchecked cast: the field's controller must be a CocoaTextFieldController.
    auto* controller = static_cast<platform::CocoaTextFieldController*>(field->GetControlController());
    controller->SetBezelStyle(kRoundedFieldBezel);
    field->SetEnabled(true);
    AddItem(field, kind);
}

void CPViewToolbarView::AddItem(CPPane* pane, std::uint8_t kind) {
    // The raise is applied once, on adding. LayoutItems keeps the vertical position it finds, so
    // an item at 8 goes to 6 and stays there through later layouts.
    if (mRaised)
        pane->MoveBy(0, -kRaise, false);
    mItems.AddItem(CPViewToolbarViewItem{pane, kind});
    LayoutItems();
}

void CPViewToolbarView::RemoveItem(CPPane* pane, bool deletePane) {
    // Array positions start at 1 and run up to the count included.
    for (std::uint32_t i = 1; i <= mItems.GetCount(); ++i) {
        CPViewToolbarViewItem item;
        mItems.GetItem(i, item);
        if (item.pane != pane)
            continue;
        // Taken out of the parent before any delete; without deletePane the pane is left to the
        // caller.
        pane->RemoveFromParent();
        if (deletePane)
            delete pane;
        mItems.RemoveItemAt(i);
        // Stopping here matters: the removal has shifted the positions after i, and the pane may
        // be gone.
        break;
    }
    LayoutItems();
}

void CPViewToolbarView::RemoveAllItems(bool deletePanes) {
    while (mItems.GetCount() > 0) {
        CPViewToolbarViewItem item;
        // Each turn takes the first item and removes it, so the count falls until the loop ends.
        mItems.GetItem(1, item);
        item.pane->RemoveFromParent();
        if (deletePanes)
            delete item.pane;
        mItems.RemoveItemAt(1);
    }
}

void CPViewToolbarView::LayoutItems() {
    const std::int32_t width = GetWidth();
    // Right items never go over left ones: in a bar too narrow for both they pass its right edge.
    std::int32_t leftEnd = kSpacing;
    // This first pass only adds up widths, since the push must be known before any right item is
    // placed.
    std::int32_t rightSpan = kSpacing;
    for (std::uint32_t i = 1; i <= mItems.GetCount(); ++i) {
        CPViewToolbarViewItem item;
        mItems.GetItem(i, item);
        if (item.kind == view_toolbar_kind::kLeft)
            leftEnd += item.pane->GetWidth() + kSpacing;
        else if (item.kind == view_toolbar_kind::kRight)
            rightSpan += item.pane->GetWidth() + kSpacing;
    }
    // The bracket is where the leftmost right item would start. In a width of 200, left items of
    // 60 and 50 give leftEnd 125, and a right item of 80 gives rightSpan 90; it would start at
    // 115, so the push is 10 and it runs from 125 to 205.
    const std::int32_t push = std::max(0, leftEnd - (width - rightSpan + kSpacing));
    std::int32_t left = kSpacing;
    std::int32_t right = kSpacing;
    CPPane* flexible = nullptr;
    for (std::uint32_t i = 1; i <= mItems.GetCount(); ++i) {
        CPViewToolbarViewItem item;
        mItems.GetItem(i, item);
        std::int16_t h = 0;
        std::int16_t v = 0;
        std::int16_t itemWidth = 0;
        std::int16_t itemHeight = 0;
        item.pane->GetPosition(h, v);
        item.pane->GetSize(itemWidth, itemHeight);
        switch (item.kind) {
        case view_toolbar_kind::kLeft:
            item.pane->MoveTo(left, v, false);
            item.pane->SetAutoResize(kLeftItemFlags);
            left += itemWidth + kSpacing;
            break;
        case view_toolbar_kind::kRight:
            // Right items fill inward from the edge, so the first one added is the rightmost.
            item.pane->MoveTo(width - right - itemWidth + push, v, false);
            item.pane->SetAutoResize(kRightItemFlags);
            right += itemWidth + kSpacing;
            break;
        case view_toolbar_kind::kFlexible:
            // Placed after the loop, when both sides are totalled. With several flexible items the
            // last one wins and the others are not moved.
            flexible = item.pane;
            break;
        default:
            break;
        }
    }
    // Both totals include a gap at their inner end. In a width of 300, a left item of 60 gives 70
    // and a right one of 80 gives 90, so the flexible item is 140 wide, from 70 to 210, and the
    // right item starts at 215.
    const std::int32_t free = width - (left + right);
    // With no free width the flexible item keeps its former place and size.
    if (flexible == nullptr || free < 1)
        return;
    std::int16_t h = 0;
    std::int16_t v = 0;
    std::int16_t itemWidth = 0;
    std::int16_t itemHeight = 0;
    flexible->GetPosition(h, v);
    flexible->GetSize(itemWidth, itemHeight);
    flexible->MoveTo(left, v, false);
    flexible->ResizeTo(free, itemHeight, false);
    flexible->SetAutoResize(kFlexibleItemFlags);
}

CPPageTabsView::CPPageTabsView(CPPaneContainer* window, CPPaneContainer* parent, std::uint32_t id,
                               std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height,
                               std::uint32_t resizeFlags, void* unused)
    : mUnused(unused) {
    TakeController(std::make_unique<platform::CocoaPageTabsViewController>(
        &AsPaneClient(), platform::ViewRect{double(left), double(top), double(width), double(height)}));
    JoinContainer(window, parent, id, left, top, width, height, resizeFlags);
}

CPPageTabsView::~CPPageTabsView() {
    DetachController();
}
