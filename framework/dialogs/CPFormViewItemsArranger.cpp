/*
 * Turns the negative placement codes of form items into 16-bit coordinates, measured from the item
 * placed last and from a current line that moves down as items are added. An item's left is
 * resolved first, then its top, width and height; only the top moves the current line. Once an
 * item is placed, SetLastItem stores its kind and frame, which the next item's codes and gaps are
 * measured from. When a container is full, the Fit methods size its pane to the visible items and
 * hand the new frame to the parent arranger, so that placement goes on below it.
 */
#include "framework/dialogs/CPFormViewItemsArranger.h"

#include "framework/dialogs/CPFormViewItem.h"
#include "framework/views/CPControl.h"
#include "framework/views/CPWindow.h"

#include <algorithm>
#include <cmath>

namespace {

// Sums are worked out in 32 bits and cut to 16 here, so a coordinate has to stay within -32768 to
// 32767 to keep its value.
std::int16_t Short(std::int32_t value) {
    return static_cast<std::int16_t>(value);
}

}  // namespace

CPFormViewItemsArranger::CPFormViewItemsArranger(CPFormViewItemsArranger* parent) : mParentArranger(parent) {}

CPFormViewItemsArranger::~CPFormViewItemsArranger() = default;

std::int16_t CPFormViewItemsArranger::GetHorizontalMargin() {
    return 15;
}

std::int16_t CPFormViewItemsArranger::GetVerticalMargin() {
    return 15;
}

std::int16_t CPFormViewItemsArranger::GetFirstLineOffset() {
    return 5;
}

std::int16_t CPFormViewItemsArranger::GetLineHeight() {
    return 32;
}

// The two arguments use different numbering: the first is a kind code, the second a placement
// class. A list, for example, is kind 8 as the previous item but class 11 as the new one. A button
// after a button gets 5, a text field after a static text 10, and other pairs 15.
std::int16_t CPFormViewItemsArranger::GetHorizontalGap(std::uint8_t previousKind, std::int16_t placementClass) {
    if (previousKind == 1 && placementClass == 1)
        return 5;
    // A label and its field.
    if ((previousKind == 6 && placementClass == 7) || (previousKind == 7 && placementClass == 6))
        return 10;
    return 15;
}

std::int16_t CPFormViewItemsArranger::GetVerticalGap(std::uint8_t previousKind, std::int16_t placementClass) {
    if (placementClass == 13)
        return 0;
    if (previousKind == 11 && placementClass == 11)
        return 5;
    return 15;
}

std::int16_t CPFormViewItemsArranger::GetWideGap(std::uint8_t, std::int16_t) {
    return 30;
}

std::int16_t CPFormViewItemsArranger::GetDefaultHeight(std::int16_t placementClass) {
    switch (placementClass) {
    case 1:
        return 24;
    case 2:
    case 3:
        return 20;
    case 4:
    case 5:
        return 26;
    case 6:
        return 17;
    default:
        return 22;
    }
}

std::int16_t CPFormViewItemsArranger::GetDefaultWidth(std::int16_t placementClass) {
    return placementClass == 1 ? 100 : 80;
}

// The amounts taken off differ with the height of the controls: on a line at 20 a button goes to
// 16, a check box to 19, a text field to 17, while static text stays at 20.
std::int16_t CPFormViewItemsArranger::AdjustTop(std::int16_t placementClass, std::int16_t y) {
    switch (placementClass) {
    case 1:
    case 4:
    case 5:
        return Short(y - 4);
    case 2:
    case 3:
        return Short(y - 1);
    case 7:
        return Short(y - 3);
    default:
        return y;
    }
}

void CPFormViewItemsArranger::AddItem(CPFormViewItem* item) {
    mItems.AddObject(item);
}

void CPFormViewItemsArranger::RemoveItem(CPFormViewItem* item) {
    mItems.RemoveObject(item);
}

// Taking the last item and reading the count again on each pass keeps the loop right while the
// list shrinks. The item leaves the list and its pane leaves the parent before the delete, so
// neither still holds it when its destructor runs.
void CPFormViewItemsArranger::RemoveAllItems(bool deleteItems) {
    while (mItems.GetCount() > 0) {
        CPFormViewItem* item = mItems.GetObjectAt(mItems.GetCount());
        mItems.RemoveObject(item);
        if (CPPane* pane = item->GetPane())
            pane->RemoveFromParent();
        if (deleteItems)
            delete item;
    }
}

// Changes no state, so ResolveWidth can call it again and get the same left. With a last button
// whose left is 300, code -16 for a button of default width gives 300 - 100 - 5 = 195.
std::int16_t CPFormViewItemsArranger::ResolveLeft(std::int16_t placementClass, std::int16_t left, std::int16_t width) {
    const std::int32_t margin = GetHorizontalMargin();
    std::int32_t itemWidth = width;
    // The left is resolved before the width, yet some left codes need a width, so a width code is
    // replaced by a provisional number here. The final width comes from ResolveWidth.
    if (width == -10 || width == -12)
        itemWidth = GetDefaultWidth(placementClass);
    else if (width == -11 && left == -17)
        itemWidth = GetPane()->GetWidth() - 2 * margin;
    else if (width == -11 && (left == -15 || left == -16))
        itemWidth = margin;
    switch (left) {
    case -10:
        return Short(margin);
    case -11:
        return mLastFrame.left;
    case -12:
        return Short(mLastFrame.right + GetHorizontalGap(mLastKind, placementClass));
    case -13:
        return Short(mLastFrame.right + GetWideGap(mLastKind, placementClass));
    case -14:
        return Short(GetPane()->GetWidth() - margin);
    case -15:
        return Short(mLastFrame.right - itemWidth);
    case -16:
        return Short(mLastFrame.left - itemWidth - GetHorizontalGap(mLastKind, placementClass));
    case -17:
        return Short(std::max<std::int32_t>(0, (GetPane()->GetWidth() - itemWidth - 2 * margin) / 2));
    default:
        return left;
    }
}

// Codes -10, -12, -13 and -14 move the current line, so each item must resolve its top exactly
// once. Code -11 and plain coordinates leave it alone. With the default metrics the first line is
// 15 + 5 = 20 and the next 52, which puts a button there at 48.
std::int16_t CPFormViewItemsArranger::ResolveTop(std::int16_t placementClass, std::int16_t top, std::int16_t) {
    switch (top) {
    case -10:
    case -13:
        mCurrentLine = Short(GetVerticalMargin() + GetFirstLineOffset());
        return AdjustTop(placementClass, mCurrentLine);
    case -11:
        return mLastFrame.top;
    case -12:
        // This top is not adjusted, because it is measured from the previous item's bottom edge
        // and not from a line of text. Later items with code -15 still line up on it.
        mCurrentLine = Short(mLastFrame.bottom + GetVerticalGap(mLastKind, placementClass));
        return mCurrentLine;
    case -14:
        mCurrentLine = Short(mCurrentLine + GetLineHeight());
        return AdjustTop(placementClass, mCurrentLine);
    case -15:
        return AdjustTop(placementClass, mCurrentLine);
    default:
        return top;
    }
}

std::int16_t CPFormViewItemsArranger::ResolveWidth(std::int16_t placementClass, std::int16_t width, std::int16_t left) {
    switch (width) {
    case -10:
        return GetDefaultWidth(placementClass);
    case -11: {
        // The right limit comes from the content bounds, which can be narrower than the pane. With
        // content 400 wide and a left of 15, the width is 400 - 15 - 15 = 370.
        PaneRect content;
        GetPane()->GetContentBounds(content);
        return Short(content.right - content.left - GetHorizontalMargin() - ResolveLeft(placementClass, left, -11));
    }
    case -12: {
        PaneRect items;
        GetItemsBounds(items);
        return Short(items.right - ResolveLeft(placementClass, left, -12));
    }
    default:
        return width;
    }
}

std::int16_t CPFormViewItemsArranger::ResolveHeight(std::int16_t placementClass, std::int16_t height, std::int16_t) {
    if (height == -10)
        return GetDefaultHeight(placementClass);
    if (height == -11)
        return Short(2 * GetDefaultHeight(placementClass));
    return height;
}

void CPFormViewItemsArranger::GetItemsBounds(PaneRect& bounds) {
    bounds = PaneRect{0, 0, 0, 0};
    for (std::uint32_t i = 1; i <= mItems.GetCount(); ++i) {
        CPPane* pane = mItems.GetObjectAt(i)->GetPane();
        // Hidden items take no room, so fitting a pane after hiding its last items makes it
        // smaller.
        if (pane == nullptr || !pane->IsVisible())
            continue;
        PaneRect frame;
        pane->GetFrame(frame);
        if (i == 1) {
            bounds = frame;
            continue;
        }
        bounds.top = std::min(bounds.top, frame.top);
        bounds.left = std::min(bounds.left, frame.left);
        bounds.bottom = std::max(bounds.bottom, frame.bottom);
        bounds.right = std::max(bounds.right, frame.right);
    }
}

void CPFormViewItemsArranger::Fit(bool width, bool height, bool withMargin) {
    PaneRect items;
    GetItemsBounds(items);
    CPPane* pane = GetPane();
    PaneRect frame;
    PaneRect bounds;
    PaneRect content;
    pane->GetFrame(frame);
    pane->GetBounds(bounds);
    pane->GetContentBounds(content);
    // The left and top edges stay put. The difference between bounds and content is added back so
    // that the pane's own edges don't eat into the items' room: items ending at 300, a margin of
    // 15 and edges of 4 in total give a width of 319.
    if (width)
        frame.right = Short(frame.left + items.right + (withMargin ? GetHorizontalMargin() : 0) +
                            ((bounds.right - bounds.left) - (content.right - content.left)));
    if (height)
        frame.bottom = Short(frame.top + items.bottom + (withMargin ? GetVerticalMargin() : 0) +
                             ((bounds.bottom - bounds.top) - (content.bottom - content.top)));
    pane->SetFrame(frame, true);
    if (mParentArranger != nullptr) {
        // Kind 0 matches none of the special pairs, so the default gaps apply after a fitted
        // container. The current line goes to its bottom edge, from where code -14 goes one line
        // height further.
        mParentArranger->SetLastItem(0, frame);
        mParentArranger->SetCurrentLine(frame.bottom);
    }
}

void CPFormViewItemsArranger::FitWidth(bool withMargin) {
    Fit(true, false, withMargin);
}

void CPFormViewItemsArranger::FitHeight(bool withMargin) {
    Fit(false, true, withMargin);
}

void CPFormViewItemsArranger::FitBoth(bool withMargin) {
    Fit(true, true, withMargin);
}

// Reads the pane's frame as it stands, so the pane has to be fitted first.
void CPFormViewItemsArranger::FitWindow(CPWindow* window) {
    PaneRect frame;
    GetPane()->GetFrame(frame);
    // The content takes the form's size; the title bar and borders are the desktop's, around it.
    window->SetContentSize(Short(frame.right - frame.left), Short(frame.bottom - frame.top));
}

// Asks up the chain of containers; an arranger without a parent answers 0, so a level other than 0
// has to come from an override on the way.
std::int16_t CPFormViewItemsArranger::GetBoxLevel() {
    return mParentArranger != nullptr ? mParentArranger->GetBoxLevel() : 0;
}

void CPFormViewItemsArranger::SetItemsEnabled(bool enabled) {
    for (std::uint32_t i = 1; i <= mItems.GetCount(); ++i) {
        CPFormViewItem* item = mItems.GetObjectAt(i);
        if (CPControl* control = item->GetControl())
            control->SetEnabled(enabled);
        // The item is an arranger too, so this reaches its children even when it has no control of
        // its own.
        item->SetItemsEnabled(enabled);
    }
}

std::int16_t CPFormViewItemsArranger::GetScale() {
    return 100;
}

// A null pane leaves an empty frame at the origin, so the next item's codes then count from 0.
void CPFormViewItemsArranger::SetLastItem(std::uint8_t kind, CPPane* pane) {
    PaneRect frame{0, 0, 0, 0};
    if (pane != nullptr)
        pane->GetFrame(frame);
    SetLastItem(kind, frame);
}

void CPFormViewItemsArranger::SetLastItem(std::uint8_t kind, const PaneRect& frame) {
    mLastKind = kind;
    mLastFrame = frame;
}

void CPFormViewItemsArranger::AdvanceLines(double factor) {
    mCurrentLine = Short(static_cast<std::int32_t>(std::trunc(mCurrentLine + factor * GetLineHeight())));
}

void CPFormViewItemsArranger::MoveCurrentLine(std::int16_t delta) {
    mCurrentLine = Short(mCurrentLine + delta);
}
