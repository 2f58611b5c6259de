/*
 * Serves as the module's divider between two panes for as long as it lives, and gives callers
 * those panes and their minimum sizes.
 */
#include "app/exchange/bankimport/views/QLRInternetViewParts.h"

namespace {

constexpr std::uint8_t kDividerAboveBelow = 1;

}  // namespace

QLRInternetViewDivider::QLRInternetViewDivider(QLRCompteTel& module, CPPaneContainer* window, CPPaneContainer* parent,
                                               std::uint32_t id, std::int32_t left, std::int32_t top,
                                               std::int32_t width, std::int32_t height, std::uint32_t resizeFlags)
    : CPOldSplitView(window, parent, id, left, top, width, height, resizeFlags, kDividerAboveBelow), mModule(module) {
    mModule.SetDivider(this);
}

QLRInternetViewDivider::~QLRInternetViewDivider() {
    // A divider registered later stays in place when this one goes.
    if (mModule.GetDivider() == this)
        mModule.SetDivider(nullptr);
}

CPPane* QLRInternetViewDivider::GetFirstPane() {
    CPPane* pane = nullptr;
    // Null when the split view reports no first pane.
    return GetPaneAt(1, pane) ? pane : nullptr;
}

CPPane* QLRInternetViewDivider::GetSecondPane() {
    CPPane* pane = nullptr;
    return GetPaneAt(2, pane) ? pane : nullptr;
}

std::int32_t QLRInternetViewDivider::GetPaneMinimumSize(std::int16_t pane) {
    // Any number other than 1 gets the second pane's minimum.
    return pane == 1 ? GetFirstMinimum() : GetSecondMinimum();
}
