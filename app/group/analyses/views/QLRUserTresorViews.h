#pragma once
// The panes of the group's cash flow: the information panel with the balances of the cursor's day
// or the statistics of a range, the amount rule, the curve in its scroller, and the divider that
// puts the curve above what the host shows below it. Each registers itself in the module.

#include "app/account/modules/QLRTresorCurve.h"
#include "framework/views/CPDrawnViews.h"
#include "framework/views/CPScrollerView.h"
#include "framework/views/CPSplitView.h"

#include <cstdint>
#include <vector>

class CPContainerView;
class QLRUserPreferences;
class QLRUserTresor;

class QLRUserTresorHeaderView : public CPWindowHeaderView, public CPListener {
public:
    static constexpr std::int16_t kHeight = 40;

    QLRUserTresorHeaderView(QLRUserPreferences& group, QLRUserTresor& module, CPPaneContainer* parent,
                            std::uint32_t id, std::int32_t left, std::int32_t top, std::int32_t width);
    ~QLRUserTresorHeaderView() override;

    // The figures of the cursor's day or of the range, then a redraw.
    void Update();
    const TresorHeaderFigures& GetFigures() const { return mFigures; }
    // The panel's line as drawn, in the module's currency.
    std::vector<TresorHeaderPiece> GetPieces();
    bool Click(CPGraphicEnv*, PanePoint, std::int16_t, std::int16_t, std::uint16_t) override { return false; }
    void Draw(CPGraphicEnv* env, const PaneRect& area, const PaneRect& update) override;
    // The period or the cursor moved, or the currency changed: the figures again.
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;

private:
    QLRUserPreferences& mGroup;
    QLRUserTresor& mModule;
    TresorHeaderFigures mFigures;
};

class QLRUserTresorRuleView : public QLRTresorRuleView {
public:
    QLRUserTresorRuleView(QLRUserPreferences& group, QLRUserTresor& module, CPPaneContainer* parent,
                          std::uint32_t id, std::int32_t left, std::int32_t top, std::int32_t height,
                          std::int16_t width = kWidth);
    ~QLRUserTresorRuleView() override;

private:
    QLRUserTresor& mModule;
};

class QLRUserTresorScrollView : public QLRTresorScrollView {
public:
    QLRUserTresorScrollView(QLRUserTresor& module, CPPaneContainer* parent, std::uint32_t id, std::int32_t left,
                            std::int32_t top, std::int32_t width, std::int32_t height);
    ~QLRUserTresorScrollView() override;

private:
    QLRUserTresor& mModule;
};

class QLRUserTresorView : public QLRTresorCurveView {
public:
    QLRUserTresorView(QLRUserPreferences& group, QLRUserTresor& module, CPPaneContainer* parent, std::uint32_t id,
                      std::int32_t width, std::int32_t height);
    ~QLRUserTresorView() override;

private:
    QLRUserTresor& mModule;
};

// The curve above, the host's pane below; neither smaller than 50.
class QLRUserTresorViewDivider : public CPOldSplitView {
public:
    static constexpr std::int32_t kLeastSize = 50;

    QLRUserTresorViewDivider(QLRUserTresor& module, CPPaneContainer* parent, std::uint32_t id, std::int32_t top,
                             std::int32_t width, std::int32_t height);
    ~QLRUserTresorViewDivider() override;
    std::int32_t GetPaneMinimumSize(std::int16_t pane) override;

private:
    QLRUserTresor& mModule;
};

// The panel above the divider, the rule and the curve in its first pane; the second pane (given
// back, collapsed) is the host's.
CPContainerView* BuildUserTresorViews(QLRUserTresor& module, CPPaneContainer& host);
// The views the module knows of, and the divider's panes, taken out of their parents and deleted.
void DeleteUserTresorViews(QLRUserTresor& module);
// After a new scale: the panel's figures, the curve's size, a redraw.
void UserTresorScaleChanged(QLRUserTresor& module);
