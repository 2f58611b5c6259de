#pragma once
// The platform side of a split view, free of Qt: a view that divides its area between its two
// children, side by side (vertical divider) or stacked (horizontal divider), and lays them out
// itself from the wanted size of the first child, the children's least sizes and which child is
// collapsed. The divider is 1 point thick; it can be dragged from itself or from a 4-point strip
// centred on the first child's far edge. Children are counted from 0 here.

#include "platform/views/CocoaViewController.h"
#include "platform/views/SplitViewClient.h"

#include <cstdint>
#include <memory>

namespace platform {

class CocoaSplitViewController : public CocoaViewController {
public:
    // Direction 0 side by side, 1 stacked.
    CocoaSplitViewController(PaneClient* pane, SplitViewClient* split, const ViewRect& frame, int direction);
    ~CocoaSplitViewController() override;

    void SetCPPane(PaneClient* pane) override;
    bool IsVertical() const { return mVertical; }
    double DividerThickness() const;

    // The wanted size of the first child (-1 for none yet); any other index answers -1.
    std::int32_t DividerPositionAtIndex(int index) const;
    // Fits the position to the children's least sizes and keeps it as the first child's wanted size.
    void SetDividerPosition(double position, int divider);
    bool IsSubviewCollapsed(int index) const;
    void CollapseSubview(int index, bool animate);
    void UncollapseSubview(int index, bool animate);
    // While set, the children's least sizes count as 0.
    void SetCollapsing(bool collapsing);
    bool DisplayCollapsedDivider() const { return mDisplayCollapsedDivider; }
    void SetDisplayCollapsedDivider(bool display);
    // Lays the children out.
    void RepositionSubviews();
    // Slides the children to their collapsed or uncollapsed frames; returns at its end.
    void StartCollapseAnimation(int index, bool collapse, double seconds);
    void StopCollapseAnimation();

    // A drag of the divider to that position along the split direction: bounded by the first
    // child's least and largest sizes, kept (truncated) as its wanted size, then laid out.
    void DragDivider(double position);
    // Where the divider can be grabbed, in the split view: the divider and the strip.
    ViewRect DividerGrabRect() const;

private:
    struct Impl;
    double Extent() const;
    double MinimumSize(int pane) const;
    double MaximumSize(int pane) const;
    // The first child's size for the extent from the wanted size and the least sizes.
    double FirstSize(double extent, double wanted, double min1, double min2) const;
    void SetWantedSize(double size);

    std::unique_ptr<Impl> mImpl;
    SplitViewClient* mSplit;
    bool mVertical;
    bool mDisplayCollapsedDivider = false;
    bool mCollapsing = false;
    bool mAnimating = false;
};

}  // namespace platform
