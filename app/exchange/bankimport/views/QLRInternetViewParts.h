#pragma once
// The divider between the downloaded lines and the account's operations, and the strip at the
// top of the downloaded-operations pane.

#include "app/exchange/bankimport/QLRCompteTel.h"
#include "framework/views/CPDrawnViews.h"
#include "framework/views/CPSplitView.h"

#include <cstdint>

class QLRInternetViewDivider : public CPOldSplitView {
public:
    static constexpr std::int16_t kLeastSize = 50;

    // One above the other.
    QLRInternetViewDivider(QLRCompteTel& module, CPPaneContainer* window, CPPaneContainer* parent, std::uint32_t id,
                           std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height,
                           std::uint32_t resizeFlags);
    ~QLRInternetViewDivider() override;

    // The lines list, then the operations list; null while a list is missing.
    CPPane* GetFirstPane();
    CPPane* GetSecondPane();
    std::int32_t GetFirstMinimum() const { return kLeastSize; }
    std::int32_t GetSecondMinimum() const { return kLeastSize; }
    std::int32_t GetPaneMinimumSize(std::int16_t pane) override;

private:
    QLRCompteTel& mModule;
};

class QLRInternetTopView : public CPWindowHeaderView {
public:
    using CPWindowHeaderView::CPWindowHeaderView;
};
