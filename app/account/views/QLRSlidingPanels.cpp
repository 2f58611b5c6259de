/*
 * Shows one panel at a time from a row of equal panels by moving a wide inner strip behind the
 * view's own frame. The strip draws the panels in sight and turns clicks, cursor moves and help
 * requests into a panel number and a point inside that panel, then calls the owner's virtual
 * methods. Resizing and RefreshPanels place the strip from the current panel; a slide animates it
 * to the same frame, then makes the panel current and places it again.
 */
#include "app/account/views/QLRSlidingPanels.h"

#include "framework/graphics/CPGraphicEnv.h"
#include "platform/views/PlatformView.h"
#include "platform/views/ViewAnimation.h"

#include <algorithm>

namespace {

constexpr RGBColor kCellFrame{0xB0B0, 0xB0B0, 0xB0B0};
constexpr RGBColor kCellFill{0xFAFA, 0xFAFA, 0xFAFA};
// One step of a slide, in seconds: a slide of 30 steps takes 0.3 s.
constexpr double kStepSeconds = 0.01;

}  // namespace

// The panels side by side; it hands what reaches it to the view it belongs to.
class QLRSlidingPanels::Strip : public CPView {
public:
    Strip(QLRSlidingPanels& owner, std::int32_t width, std::int32_t height)
        : CPView(nullptr, &owner, 1, 0, 0, width, height, 0), mOwner(owner) {}

    void Draw(CPGraphicEnv* env, const PaneRect& area, const PaneRect&) override {
        const std::int16_t width = mOwner.GetWidth();
        const std::int16_t count = mOwner.GetPanelCount();
        // The strip is as wide as every panel and its owner shows one, two while it slides: the
        // others are not drawn.
        double shownLeft = area.left;
        double shownRight = area.right;
        // Without a native view, the area passed in stands for the visible span.
        if (const platform::PlatformView* view = GetNSView()) {
            const platform::ViewRect shown = view->GetVisibleRect();
            shownLeft = shown.x;
            shownRight = shown.x + shown.width;
        }
        for (std::int16_t panel = 1; panel <= count; ++panel) {
            const auto left = static_cast<std::int16_t>((panel - 1) * width);
            // A panel that merely touches the visible span is skipped. With width 200 and 250 to
            // 450 in sight, panel 1 (0 to 200) is left out and panels 2 and 3 are drawn.
            if (left + width <= shownLeft || left >= shownRight)
                continue;
            const Rect rect{area.top, left, area.bottom, static_cast<std::int16_t>(left + width)};
            env->Reset();
            mOwner.DrawPanel(env, panel, rect);
        }
    }

    bool Click(CPGraphicEnv* env, PanePoint point, std::int16_t button, std::int16_t clickCount,
               std::uint16_t modifiers) override {
        std::int16_t panel = 0;
        const PanePoint within = Within(point, panel);
        return mOwner.ClickPanel(env, panel, within, button, clickCount, modifiers);
    }

    void AdjustCursor(PanePoint point, PaneRect& area) override {
        CPView::AdjustCursor(point, area);
        std::int16_t panel = 0;
        const PanePoint within = Within(point, panel);
        mOwner.AdjustPanelCursor(panel, within);
    }

    bool GetHelpText(PanePoint point, CPPString& text, PaneRect& area) override {
        std::int16_t panel = 0;
        const PanePoint within = Within(point, panel);
        GetBounds(area);
        return mOwner.GetPanelToolTip(panel, within, text);
    }

private:
    // The point in its panel's own coordinates.
    PanePoint Within(PanePoint point, std::int16_t& panel) {
        // At least 1, so that the division below holds while the view has no width. With width
        // 200, h = 450 gives panel 450 / 200 + 1 = 3 and h = 50 inside it. The clamp gives a point
        // beyond either end to the first or last panel.
        const std::int16_t width = std::max<std::int16_t>(1, mOwner.GetWidth());
        panel = static_cast<std::int16_t>(std::clamp(point.h / width + 1, 1, std::max<int>(1, mOwner.GetPanelCount())));
        return PanePoint{point.v, static_cast<std::int16_t>(point.h - (panel - 1) * width)};
    }

    QLRSlidingPanels& mOwner;
};

QLRSlidingPanels::QLRSlidingPanels(CPPaneContainer* window, CPPaneContainer* parent, std::uint32_t id,
                                   std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height,
                                   std::uint32_t resizeFlags)
    : CPView(window, parent, id, left, top, width, height, resizeFlags) {
    // The strip starts at the view's own size because the panel count comes from the subclass,
    // whose override cannot be reached during this constructor. PlaceStrip widens it later.
    mStrip = std::make_unique<Strip>(*this, width, height);
}

QLRSlidingPanels::~QLRSlidingPanels() {
    // The strip must leave this view's panes before mStrip frees it: members are destroyed ahead
    // of the base class, which would otherwise still list it.
    if (mStrip)
        RemovePane(mStrip.get());
}

void QLRSlidingPanels::PlaceStrip(std::int16_t panel) {
    const std::int16_t width = GetWidth();
    const std::int16_t count = std::max<std::int16_t>(1, GetPanelCount());
    mStrip->ResizeTo(width * count, GetHeight(), false);
    // The strip moves left by the panels before the current one: with width 200, panel 3 of 4 puts
    // an 800-point strip at -400.
    mStrip->MoveTo(-(std::clamp<int>(panel, 1, count) - 1) * width, 0, true);
}

void QLRSlidingPanels::RefreshPanels() {
    PlaceStrip(GetCurrentPanel());
    mStrip->Invalidate();
}

void QLRSlidingPanels::FrameChanged(std::int32_t width, std::int32_t height) {
    CPView::FrameChanged(width, height);
    // A new width moves the panels' left edges, so the strip is sized and placed again; the old
    // offset could leave parts of two panels in sight.
    if (mStrip)
        PlaceStrip(GetCurrentPanel());
}

void QLRSlidingPanels::SlideToPanel(std::int16_t panel, std::int16_t speed) {
    const std::int16_t count = GetPanelCount();
    panel = static_cast<std::int16_t>(std::clamp<int>(panel, 1, std::max<int>(1, count)));
    // At 0.01 s a step, the clamp keeps a slide between 0.1 and 0.5 s.
    speed = std::clamp(speed, kMinSpeed, kMaxSpeed);
    const std::int16_t width = GetWidth();
    platform::ViewAnimationStep step;
    step.view = mStrip->GetNSView();
    step.endFrame = platform::ViewRect{-(panel - 1) * static_cast<double>(width), 0,
                                       static_cast<double>(width) * std::max<int>(1, count),
                                       static_cast<double>(GetHeight())};
    if (step.view != nullptr)
        platform::RunViewAnimation({step}, speed * kStepSeconds, platform::ViewAnimationCurve::EaseInOut);
    // RefreshPanels places the strip from GetCurrentPanel, so the new panel must be current first
    // or the strip would go back to the old one. This also completes the change when there was no
    // native view to animate.
    SetCurrentPanel(panel);
    RefreshPanels();
}

void QLRSlidingPanels::AdjustPanelCursor(std::int16_t, PanePoint) {}

bool QLRSlidingPanels::ClickPanel(CPGraphicEnv*, std::int16_t, PanePoint, std::int16_t, std::int16_t,
                                  std::uint16_t) {
    return false;
}

bool QLRSlidingPanels::GetPanelToolTip(std::int16_t, PanePoint, CPPString&) {
    return false;
}

Rect QLRSlidingPanels::GetPanelRow(const Rect& panel, std::int16_t row, std::int16_t count) {
    count = std::max<std::int16_t>(1, count);
    // Example: a panel 320 wide with 3 cells has 320 - 16 - 20 = 284 to share, so bands of 94
    // start at 8, 112 and 216; the last one ends at 312 and is 96 wide.
    const int inner = panel.right - panel.left - 2 * kMargin - (count - 1) * kCellGap;
    const int band = std::max(0, inner / count);
    const int left = panel.left + kMargin + (row - 1) * (band + kCellGap);
    // The last band takes what the division left over.
    const int right = row == count ? panel.right - kMargin : left + band;
    return Rect{static_cast<std::int16_t>(panel.top + 5), static_cast<std::int16_t>(left),
                static_cast<std::int16_t>(panel.bottom - 5), static_cast<std::int16_t>(right)};
}

// Panel and point must be in the same coordinates: DrawPanel's rectangle is placed in the strip,
// while ClickPanel's point counts from its panel's left edge.
std::int16_t QLRSlidingPanels::FindPanelRow(const Rect& panel, PanePoint point, std::int16_t count) {
    for (std::int16_t row = 1; row <= count; ++row) {
        const Rect cell = GetPanelRow(panel, row, count);
        if (point.h >= cell.left && point.h < cell.right && point.v >= cell.top && point.v < cell.bottom)
            return row;
    }
    return 0;
}

void QLRSlidingPanels::OpenPanelDetail(std::int16_t, std::int16_t) {}

void QLRSlidingPanels::DrawCellFrame(CPGraphicEnv* env, const Rect& cell) {
    // The fill comes first, as it would otherwise paint over the frame.
    env->SetRGBColor(kCellFill);
    env->FillRoundRect(cell, 6);
    env->SetRGBColor(kCellFrame);
    env->FrameRoundRect(cell, 6);
}
