#pragma once
// The scroller pane's platform side, free of Qt: a scroll area whose clip shows a document view
// (the background) holding one main scrolling view and other scrolling views beside it. The
// others scroll vertically with the document but stay in place horizontally; the main view
// stays in the visible area horizontally and shows its content shifted instead.

#include "platform/views/CocoaViewController.h"

#include <memory>
#include <optional>
#include <vector>

namespace platform {

struct ViewColor {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;
};

class CocoaScrollerViewController : public CocoaViewController {
public:
    CocoaScrollerViewController(PaneClient* pane, ScrollerClient* scroller, const ViewRect& frame);
    ~CocoaScrollerViewController() override;

    void SetCPPane(PaneClient* pane) override;

    PlatformView* GetContentView() const { return GetClipView(); }
    PlatformView* GetClipView() const;
    PlatformView* GetDocumentView() const;

    // The view's left presses go up to the background, which hands them to its pane.
    void SetMainScrollingView(PlatformView* view, ViewPoint position);
    void AddOtherScrollingView(PlatformView* view, ViewPoint position);

    void SetBackgroundColor(std::optional<ViewColor> color);
    const std::optional<ViewColor>& GetBackgroundColor() const { return mBackgroundColor; }

    void Refresh();
    // Sizes the background and the views to the main view's image (at least the clip's size).
    void SetAllViews();
    // Places the views for the clip's horizontal scroll position.
    void RepositionViews();
    void ScrollToOrigin();
    // Scrolls the document view so that the point is at the clip's origin, as far as it goes.
    void ScrollPoint(double x, double y);
    // The clip's bounds origin: the scroll position.
    ViewPoint GetScrollPosition() const;

    // How many times the views were placed (tests).
    int GetRepositionCount() const { return mRepositionCount; }

    // The notifications of the clip view.
    void ViewBoundsChanged();
    void ViewFrameChanged();

    struct Widgets;

private:
    std::unique_ptr<Widgets> mWidgets;
    ScrollerClient* mScroller;
    ViewPoint mMainPosition;
    std::vector<ViewPoint> mOtherPositions;
    std::optional<ViewColor> mBackgroundColor;
    bool mDontChangeBounds = false;
    int mRepositionCount = 0;
};

}  // namespace platform
