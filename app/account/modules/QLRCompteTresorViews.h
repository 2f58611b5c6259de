#pragma once
// The panes of a cash-flow forecast: the header strip with the figures at the cursor or over the
// selected range, the amount rule, the curve with its grid, month axis, today's line and step
// curves, the scroller around it, the corner placard and the divider above the simulation list.
// Each pane registers itself in its module and reads the module's scale, preferences and period.

#include "app/account/modules/QLRTresorCurve.h"
#include "framework/foundation/core/CPBroadcaster.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/views/CPDrawnViews.h"
#include "framework/views/CPScrollerView.h"
#include "framework/views/CPSplitView.h"
#include "framework/views/CPView.h"
#include "model/records/AmountRecords.h"

#include <cstdint>
#include <vector>

class CPWindow;
class QLRCompte;
class QLRCompteTresor;
class TresorCumul;
struct QLRTresorScale;

// The panes of a forecast filling a host (a window of its own, or a pane's container).
void BuildTresorViews(QLRCompteTresor& module, CPPaneContainer& host);
void DeleteTresorViews(QLRCompteTresor& module);
// After UpdateScale: the header's figures, the image sizes and scroll steps, a redraw.
void TresorScaleChanged(QLRCompteTresor& module);
// The rule and the curve's part of page (across, down) inside the area.
void DrawTresorPage(QLRCompteTresor& module, CPGraphicEnv& env, const Rect& area, std::int16_t across,
                    std::int16_t down);

class QLRCompteTresorHeaderView : public CPWindowHeaderView, public CPListener {
public:
    static constexpr std::int16_t kHeight = 34;

    using Piece = TresorHeaderPiece;

    QLRCompteTresorHeaderView(QLRCompte& compte, QLRCompteTresor& module, CPPaneContainer* parent, std::uint32_t id,
                              std::int32_t left, std::int32_t top, std::int32_t width);
    ~QLRCompteTresorHeaderView() override;

    // The figures at the cursor or over the range, then a redraw.
    void Update();
    // The line as drawn: the date or range, then the balances or the statistics.
    std::vector<Piece> GetPieces();
    bool Click(CPGraphicEnv*, PanePoint, std::int16_t, std::int16_t, std::uint16_t) override { return false; }
    void Draw(CPGraphicEnv* env, const PaneRect& area, const PaneRect& update) override;
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;

private:
    double Converted(double amount);
    void AmountText(double amount, StringPtr text);

    QLRCompte& mCompte;
    QLRCompteTresor& mModule;
    TresorHeaderFigures mFigures;
    double mSimulated = 0.0;
};

class QLRCompteTresorRuleView : public QLRTresorRuleView {
public:
    QLRCompteTresorRuleView(QLRCompte& compte, QLRCompteTresor& module, CPPaneContainer* parent, std::uint32_t id,
                            std::int32_t left, std::int32_t top, std::int32_t height);
    ~QLRCompteTresorRuleView() override;

private:
    QLRCompteTresor& mModule;
};

class QLRCompteTresorView : public QLRTresorCurveView {
public:
    QLRCompteTresorView(QLRCompte& compte, QLRCompteTresor& module, CPPaneContainer* parent, std::uint32_t id,
                        std::int32_t width, std::int32_t height);
    ~QLRCompteTresorView() override;

private:
    QLRCompteTresor& mModule;
};

class QLRCompteTresorScrollView : public QLRTresorScrollView {
public:
    QLRCompteTresorScrollView(QLRCompte& compte, QLRCompteTresor& module, CPPaneContainer* parent, std::uint32_t id,
                              std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height);
    ~QLRCompteTresorScrollView() override;

private:
    QLRCompteTresor& mModule;
};

class QLRCompteTresorFillerView : public CPPlacardView {
public:
    QLRCompteTresorFillerView(QLRCompteTresor& module, CPPaneContainer* parent, std::uint32_t id, std::int32_t left,
                              std::int32_t top, std::int32_t width, std::int32_t height);
    ~QLRCompteTresorFillerView() override;

private:
    QLRCompteTresor& mModule;
};

class QLRCompteTresorViewDivider : public CPOldSplitView {
public:
    static constexpr std::int32_t kLeastSize = 100;

    QLRCompteTresorViewDivider(QLRCompteTresor& module, CPPaneContainer* parent, std::uint32_t id, std::int32_t top,
                               std::int32_t width, std::int32_t height);
    ~QLRCompteTresorViewDivider() override;

    std::int32_t GetPaneMinimumSize(std::int16_t pane) override;

private:
    QLRCompteTresor& mModule;
};
