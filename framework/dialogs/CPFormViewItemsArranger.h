#pragma once
// Places the items of a form, built in code one after the other. An item's left, top, width and
// height are coordinates, or negative codes that the arranger of its container turns into
// coordinates from the current line and the item placed last, with spacings that depend on the
// kinds of the two items. The arranger also keeps its container's items, fits the container's pane
// (and a window) to them and enables or disables them all at once.
//
// Codes. Left: -10 the margin; -11 the last item's left; -12 after it on its line; -13 after it
// with a wide gap; -14 the pane's width less the margin; -15 right edges aligned; -16 to its left;
// -17 centred. Top: -10 and -13 the first line; -11 the last item's top; -12 under it; -14 the
// next line; -15 the current line. Width: -10 the default; -11 to the right margin; -12 to the
// right edge of the items so far. Height: -10 the default; -11 twice it.
//
// Placement classes: 1 buttons and container items, 2 radio button, 3 check box, 4 pop-ups,
// 5 pull-down, 6 static text, 7 text fields, 11 lists, images and boxes, 12 tab, 13 sub-form.

#include "framework/foundation/core/CPArray.h"
#include "framework/views/CPPaneContainer.h"

#include <cstdint>

class CPFormViewItem;
class CPWindow;

class CPFormViewItemsArranger {
public:
    // The parent is the arranger of the container this one is placed in; none for a form.
    explicit CPFormViewItemsArranger(CPFormViewItemsArranger* parent = nullptr);
    CPFormViewItemsArranger(const CPFormViewItemsArranger&) = delete;
    CPFormViewItemsArranger& operator=(const CPFormViewItemsArranger&) = delete;
    virtual ~CPFormViewItemsArranger();

    // The pane the items are placed in.
    virtual CPPane* GetPane() = 0;

    virtual std::int16_t GetHorizontalMargin();
    virtual std::int16_t GetVerticalMargin();
    virtual std::int16_t GetFirstLineOffset();
    virtual std::int16_t GetLineHeight();
    virtual std::int16_t GetHorizontalGap(std::uint8_t previousKind, std::int16_t placementClass);
    virtual std::int16_t GetVerticalGap(std::uint8_t previousKind, std::int16_t placementClass);
    virtual std::int16_t GetWideGap(std::uint8_t previousKind, std::int16_t placementClass);
    virtual std::int16_t GetDefaultHeight(std::int16_t placementClass);
    virtual std::int16_t GetDefaultWidth(std::int16_t placementClass);
    // Moves a control up so that its text sits on the line's text.
    virtual std::int16_t AdjustTop(std::int16_t placementClass, std::int16_t y);

    // A null item is ignored.
    virtual void AddItem(CPFormViewItem* item);
    virtual void RemoveItem(CPFormViewItem* item);
    // Last first: each item leaves the list and its pane leaves its parent; deleted with the flag.
    virtual void RemoveAllItems(bool deleteItems);

    // An item resolves its frame in this order: left, top, width, height. Results are 16-bit.
    virtual std::int16_t ResolveLeft(std::int16_t placementClass, std::int16_t left, std::int16_t width);
    virtual std::int16_t ResolveTop(std::int16_t placementClass, std::int16_t top, std::int16_t height);
    virtual std::int16_t ResolveWidth(std::int16_t placementClass, std::int16_t width, std::int16_t left);
    virtual std::int16_t ResolveHeight(std::int16_t placementClass, std::int16_t height, std::int16_t top);

    // The union of the frames of the visible items; (0, 0, 0, 0) without any.
    virtual void GetItemsBounds(PaneRect& bounds);
    // The pane's right (or bottom, or both) edge goes to the items' edge, with the margin if asked;
    // a fitted container becomes its parent's last item.
    virtual void FitWidth(bool withMargin);
    virtual void FitHeight(bool withMargin);
    virtual void FitBoth(bool withMargin);
    // The window takes the pane's size, 20 higher.
    virtual void FitWindow(CPWindow* window);
    // How deep boxes nest around this container: 0 outside any box.
    virtual std::int16_t GetBoxLevel();
    // Every control of the items and of their children.
    virtual void SetItemsEnabled(bool enabled);
    // The zoom in percent.
    virtual std::int16_t GetScale();

    // The next item's codes refer to this kind and frame (the pane's frame, or the rectangle).
    void SetLastItem(std::uint8_t kind, CPPane* pane);
    void SetLastItem(std::uint8_t kind, const PaneRect& frame);
    std::int16_t GetCurrentLine() const { return mCurrentLine; }
    void SetCurrentLine(std::int16_t y) { mCurrentLine = y; }
    // By a factor of the line height, truncated toward zero.
    void AdvanceLines(double factor);
    void MoveCurrentLine(std::int16_t delta);

    std::uint32_t CountItems() const { return mItems.GetCount(); }
    // 1-based.
    CPFormViewItem* GetItemAt(std::uint32_t index) const { return mItems.GetObjectAt(index); }
    CPFormViewItemsArranger* GetParentArranger() const { return mParentArranger; }
    std::uint8_t GetLastKind() const { return mLastKind; }
    const PaneRect& GetLastFrame() const { return mLastFrame; }

private:
    void Fit(bool width, bool height, bool withMargin);

    CPFormViewItemsArranger* mParentArranger;
    CPObjectArray_T<CPFormViewItem> mItems{5};
    std::int16_t mCurrentLine = 0;
    std::uint8_t mLastKind = 0;
    PaneRect mLastFrame{0, 0, 0, 0};
};
