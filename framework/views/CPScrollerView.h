#pragma once
// The pane around a scroll area: one main scrolling view, and other scrolling views beside it
// that scroll vertically with it (row headers, rulers).

#include "framework/views/CPPane.h"
#include "framework/views/CPViewMarkers.h"

#include <cstdint>

namespace platform {
class CocoaScrollerViewController;
}  // namespace platform

class CPScrollingView;

class CPScrollerView : public CPPane, public CPPlatformScrollerView, private platform::ScrollerClient {
public:
    CPScrollerView(CPPaneContainer* window, CPPaneContainer* parent, std::uint32_t id, std::int32_t left,
                   std::int32_t top, std::int32_t width, std::int32_t height, std::uint32_t resizeFlags);
    ~CPScrollerView() override;

    // Into the document view: the first pane becomes the main scrolling view at (left, top), the
    // others are laid out beside it. A width or height of -1 fills the clip from left or top.
    void AddPane(CPPane* pane, std::uint32_t id, std::int32_t left, std::int32_t top, std::int32_t width,
                 std::int32_t height, std::uint32_t resizeFlags) override;
    // The main scrolling view leaving is forgotten.
    void RemovePane(CPPane* pane) override;
    // Nothing: the scroll area lays out its views itself.
    void FrameChanged(std::int32_t width, std::int32_t height) override;
    void Scroll(std::int32_t unused1, std::int32_t unused2, bool vertical, std::int32_t amount) override;

    virtual void SetMainScrollingView(CPScrollingView* view);
    virtual CPScrollingView* GetMainScrollingView();
    // The bounds less the scroll bars.
    virtual void GetViewportBounds(PaneRect& bounds);
    virtual void GetScrollPosition(std::int16_t& h, std::int16_t& v);
    virtual void GetScrollPosition(std::int64_t& h, std::int64_t& v);
    virtual void ScrollBy(std::int32_t dh, std::int32_t dv, bool redraw);
    virtual void ScrollTo(std::int32_t h, std::int32_t v, bool redraw);
    virtual void Refresh();
    virtual void SetBackgroundColor(const RGBColor& color);
    virtual void GetOuterBounds(PaneRect& bounds);
    // The main scrolling view's; left alone without one.
    virtual void GetHorizontalScrollInfo(std::int16_t& image, std::int16_t& view, std::int16_t& unit);
    virtual void GetHorizontalScrollInfo(std::int64_t& image, std::int64_t& view, std::int64_t& unit);
    virtual void GetVerticalScrollInfo(std::int16_t& image, std::int16_t& view, std::int16_t& unit);
    virtual void GetVerticalScrollInfo(std::int64_t& image, std::int64_t& view, std::int64_t& unit);

    platform::CocoaScrollerViewController* GetScrollerController() const;
    const RGBColor& GetBackgroundColor() const { return mBackgroundColor; }

private:
    platform::PlatformView* ScrollerMainScrollingView() override;
    void ScrollerHorizontalScrollInfo(std::int64_t& image, std::int64_t& view, std::int64_t& unit) override;
    void ScrollerVerticalScrollInfo(std::int64_t& image, std::int64_t& view, std::int64_t& unit) override;
    // The main scrolling view hears of every move, whatever made it.
    void ScrollerScrolled() override;

    CPScrollingView* mMainScrollingView = nullptr;
    RGBColor mBackgroundColor;
};
