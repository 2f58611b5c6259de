#pragma once
// The platform side of a framework table grid, free of Qt: a scroll area whose document (the
// background) holds the views of the table's four panes - the corner, the column header, the
// row header and the cells. The corner and the headers stay at the visible top and left while
// the cells scroll under them; the panes' content follows the scroll position through their
// bounds origins. Every scroll position is snapped to whole columns and rows.
//
// The background is where the table's left presses arrive (the panes' views send theirs up):
// it hands each to the pane under the mouse, runs the drags of header borders, and takes keys.

#include "platform/views/CocoaViewController.h"
#include "platform/views/TableViewClient.h"

#include <cstdint>
#include <memory>

namespace platform {

class CocoaTableViewBackground;

class CocoaTableViewController : public CocoaViewController {
public:
    CocoaTableViewController(PaneClient* pane, TableViewClient* table, const ViewRect& frame);
    ~CocoaTableViewController() override;

    // None also detaches the table: nothing is asked any more.
    void SetCPPane(PaneClient* pane) override;
    TableViewClient* GetCPTableView() const { return mTable; }

    PlatformView* GetScrollView() const { return GetView(); }
    PlatformView* GetClipView() const;
    // The document view, the four panes' superview.
    PlatformView* GetBackgroundView() const;
    CocoaTableViewBackground* GetBackground() const;

    // Scrolling stays magnetized whatever is asked.
    bool IsMagnetized() const { return mMagnetized; }
    void SetMagnetized(bool) {}

    void Refresh();
    // The scroll bars' line steps.
    void SetHorizontalLine(double step);
    void SetVerticalLine(double step);
    double GetHorizontalLine() const;
    double GetVerticalLine() const;

    // Sizes the background and the panes from the table (adding the panes' views to the
    // background when asked), then places them.
    void SetAllViews(bool addSubviews);
    // Places the panes at the visible origin.
    void RepositionViews();
    // Scrolls to the point, snapped.
    void ScrollTo(ViewPoint point);
    // Scrolls by an offset, kept within the document.
    void ScrollToOffset(double dx, double dy);
    // The clip's bounds origin.
    ViewPoint GetScrollPosition() const;
    // The point snapped to whole columns and rows, within the document.
    ViewPoint ConstrainScrollPoint(ViewPoint point) const;

    // A header pane's press hit a border: a drag of that border follows.
    void InitDragging(std::int32_t index, std::int32_t cellOffset);

    // The notifications of the clip view.
    void ViewBoundsChanged();
    void ViewFrameChanged();

    // How many times the whole layout was done and the panes placed (tests).
    int GetLayoutCount() const { return mLayoutCount; }
    int GetRepositionCount() const { return mRepositionCount; }

    struct Widgets;

private:
    bool PanesExist() const;

    std::unique_ptr<Widgets> mWidgets;
    TableViewClient* mTable;
    bool mBoundsLock = false;
    bool mMagnetized = true;
    int mLayoutCount = 0;
    int mRepositionCount = 0;
};

}  // namespace platform
