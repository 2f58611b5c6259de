#pragma once
// A pane that divides its area between exactly two child panes, side by side (direction 0) or
// one above the other (1), with a divider the user drags. Panes are counted from 1. Subclasses
// give each child's least and largest size and may collapse a child, with a two-second slide.

#include "framework/views/CPPane.h"
#include "platform/views/SplitViewClient.h"

namespace platform {
class CocoaSplitViewController;
}  // namespace platform

class CPPlatformSplitView {
public:
    explicit CPPlatformSplitView(std::uint8_t direction = 0) : mPlatformDirection(direction) {}

protected:
    std::uint8_t mPlatformDirection;
};

class CPSplitView : public CPPane, public CPPlatformSplitView, private platform::SplitViewClient {
public:
    CPSplitView(CPPaneContainer* window, CPPaneContainer* parent, std::uint32_t id, std::int32_t left,
                std::int32_t top, std::int32_t width, std::int32_t height, std::uint32_t resizeFlags,
                std::uint8_t direction);
    ~CPSplitView() override;

    // The first pane's wanted size, -1 before any; any other pane answers -1.
    virtual std::int16_t GetDividerPosition(std::int16_t pane);
    // Fitted to the least sizes, then the panes are laid out.
    virtual void SetDividerPosition(std::int16_t divider, std::int32_t position);
    // Collapsing one pane uncollapses the other.
    virtual void CollapsePane(std::int16_t pane, bool animate);
    virtual void UncollapsePane(std::int16_t pane, bool animate);
    virtual bool IsPaneCollapsed(std::int16_t pane);
    // While set the least sizes count as 0.
    virtual void SetCollapsing(bool collapsing);
    // 100 and 10000 for every pane here.
    virtual std::int32_t GetPaneMinimumSize(std::int16_t pane);
    virtual std::int32_t GetPaneMaximumSize(std::int16_t pane);

    // Blocks until the slide has ended.
    void StartCollapseAnimation(std::int16_t pane, bool collapse);
    void StopCollapseAnimation();

    std::uint8_t GetDirection() const { return mDirection; }
    platform::CocoaSplitViewController* GetSplitController() const;

private:
    std::int32_t SplitViewMinimumSize(std::int16_t pane) override { return GetPaneMinimumSize(pane); }
    std::int32_t SplitViewMaximumSize(std::int16_t pane) override { return GetPaneMaximumSize(pane); }

    std::uint8_t mDirection;
};

// The same pane, the base of the older display dividers.
class CPOldSplitView : public CPSplitView {
public:
    using CPSplitView::CPSplitView;
};
