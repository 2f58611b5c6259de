#pragma once
// The panes of a cash-flow forecast: the header strip with the figures at the cursor or over the
// selected range, the amount rule, the curve with its grid, month axis, today's line and step
// curves, the scroller around it, the corner placard and the divider above the simulation list.
// Each pane registers itself in its module and reads the module's scale, preferences and period.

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

// The fixed greys of the forecast (16-bit components, the three equal).
namespace tresor_grey {
constexpr std::uint16_t kBackground = 0x87AE;
constexpr std::uint16_t kMainLine = 0xCCCC;
constexpr std::uint16_t kMinorLine = 0xDDDD;
}  // namespace tresor_grey

// One step of the amount scale: its row, tick length and, when it is labelled, its amount.
struct TresorRuleMark {
    std::int32_t row = 0;
    std::int16_t tick = 0;
    bool labelled = false;
    double amount = 0.0;
};

// The ticks and labels of the rule between two rows: the whole steps always labelled, the halves
// when a step is taller than two lines, the quarters from four lines.
std::vector<TresorRuleMark> ComputeTresorRuleMarks(const QLRTresorScale& scale, std::int16_t lineHeight,
                                                   std::int32_t firstRow, std::int32_t lastRow);
// Pages across and down for the image on pages of that area.
void TresorPageCount(const QLRTresorScale& scale, const Rect& area, std::int16_t& across, std::int16_t& down);
// The curve's cursor as drawn: its column, the selection's other end (0: none), whether it shows.
struct TresorCursor {
    std::int32_t pixel = 0;
    std::int32_t selectionEnd = 0;
    bool visible = false;
};
// The curve image's part from (h, v) on into the rectangle, with the cursor when one is given
// (none: printed); the rule's strip from an image row on. Neither needs a view.
void DrawTresorImage(QLRCompteTresor& module, CPGraphicEnv& env, const Rect& rect, std::int32_t h, std::int32_t v,
                     const TresorCursor* cursor);
void DrawTresorRule(QLRCompteTresor& module, CPGraphicEnv& env, const Rect& rect, std::int32_t firstRow);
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

    // One piece of the header's line and the group colour it takes (0: black).
    struct Piece {
        CPPString text;
        std::int16_t color = 0;
    };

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
    CPDate mCursorDate = 0;
    CPDate mSelectionEnd = 0;
    double mMinimum = 0.0;
    double mMaximum = 0.0;
    double mMean = 0.0;
    double mDeviation = 0.0;
    MontantSet mBalances;
    double mSimulated = 0.0;
};

class QLRCompteTresorRuleView : public CPView, public CPListener {
public:
    static constexpr std::int16_t kWidth = 76;

    QLRCompteTresorRuleView(QLRCompte& compte, QLRCompteTresor& module, CPPaneContainer* parent, std::uint32_t id,
                            std::int32_t left, std::int32_t top, std::int32_t height);
    ~QLRCompteTresorRuleView() override;

    void Draw(CPGraphicEnv* env, const PaneRect& area, const PaneRect& update) override;
    // The rule from an image row on, `height` rows into the rectangle.
    void DrawRule(CPGraphicEnv& env, const Rect& rect, std::int32_t firstRow);
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;

private:
    QLRCompte& mCompte;
    QLRCompteTresor& mModule;
};

class QLRCompteTresorView : public CPScrollingView, public CPListener {
public:
    static constexpr std::uint32_t kBlinkTicks = 1000;

    QLRCompteTresorView(QLRCompte& compte, QLRCompteTresor& module, CPPaneContainer* parent, std::uint32_t id,
                        std::int32_t width, std::int32_t height);
    ~QLRCompteTresorView() override;

    std::int32_t GetCursorPixel() const { return mCursor; }
    std::int32_t GetSelectionEnd() const { return mSelectionEnd; }
    bool IsCursorVisible() const { return mCursorVisible; }
    CPDate GetCursorDate() const;
    void SetCursorDate(CPDate date);
    void SetCursorPixel(std::int32_t pixel);
    // Cursor and selection end together (0: no selection), then a redraw.
    void SetPixels(std::int32_t cursor, std::int32_t selectionEnd);
    void SetCursorVisible(bool on);

    bool Click(CPGraphicEnv* env, PanePoint point, std::int16_t button, std::int16_t clickCount,
               std::uint16_t modifiers) override;
    void Idle() override;
    void Draw(CPGraphicEnv* env, const PaneRect& area, const PaneRect& update) override;
    // The image's part from (h, v) on, into the rectangle; printing draws no cursor.
    void DrawImage(CPGraphicEnv& env, const Rect& rect, std::int32_t h, std::int32_t v, bool printing);
    void ScrolledTo(std::int16_t h, std::int16_t v, bool redraw) override;
    void ScrolledBy(std::int32_t dh, std::int32_t dv, bool redraw) override;
    bool HandleKey(unsigned char key, std::uint16_t modifiers) override;
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;

private:
    std::int32_t ColumnOf(PanePoint point) const;

    QLRCompte& mCompte;
    QLRCompteTresor& mModule;
    bool mCursorVisible = false;
    std::uint32_t mLastChange = 0;
    std::int32_t mCursor = 0;
    std::int32_t mSelectionEnd = 0;
};

class QLRCompteTresorScrollView : public CPScrollerView {
public:
    QLRCompteTresorScrollView(QLRCompte& compte, QLRCompteTresor& module, CPPaneContainer* parent, std::uint32_t id,
                              std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height);
    ~QLRCompteTresorScrollView() override;

    // A new height gives the curve a new scale, as high as the room.
    void FrameChanged(std::int32_t width, std::int32_t height) override;

private:
    QLRCompteTresor& mModule;
    std::int32_t mHeight;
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
