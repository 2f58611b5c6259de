#pragma once
// The cash-flow curve as both an account's forecast and the group's cash flow draw it: what the
// panes read from their module (the scale, the series shown, the totals that hold the cumuls, the
// group's colours and currencies), the drawing of the curve and of its amount rule, the figures of
// the header line, and the curve and rule panes with the cursor, the selection and its blink.

#include "documents/account/QLRTotaux.h"
#include "framework/foundation/core/CPBroadcaster.h"
#include "framework/foundation/core/CPPeriod.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/views/CPScrollerView.h"
#include "framework/views/CPView.h"
#include "model/records/AmountRecords.h"

#include <cstdint>
#include <functional>
#include <vector>

class QLRUserPreferences;
class QLRTresorCurveView;
class QLRTresorRuleView;

// 'TRES' messages of a cash flow.
namespace qlr_tresor_message {
constexpr OSType kKind = FourCC("TRES");
constexpr std::int32_t kPeriodChanged = 1;  // the CPMonthPeriod
constexpr std::int32_t kDrawingChanged = 2;
constexpr std::int32_t kCursorMoved = 3;
constexpr std::int32_t kListFontChanged = 4;
}  // namespace qlr_tresor_message

// The fixed greys of the cash flow (16-bit components, the three equal).
namespace tresor_grey {
constexpr std::uint16_t kBackground = 0x87AE;
constexpr std::uint16_t kMainLine = 0xCCCC;
constexpr std::uint16_t kMinorLine = 0xDDDD;
}  // namespace tresor_grey

// What the curve panes ask their module.
class QLRTresorCurveSource {
public:
    virtual ~QLRTresorCurveSource() = default;

    virtual const QLRTresorScale& TresorScale() = 0;
    // The scale the rule and the grid label; the curve's own unless another currency is shown.
    virtual QLRTresorScale TresorLabelScale() { return TresorScale(); }
    virtual bool TresorShowsGrid() = 0;
    virtual bool TresorShows(QLRTotaux::Cumul which) = 0;
    // A series drawn under the three (the forecast's simulation); none by default.
    virtual const TresorCumul* TresorFurther() { return nullptr; }
    virtual QLRTotaux* TresorTotaux() = 0;
    virtual QLRUserPreferences* TresorGroup() = 0;
    // The currency whose symbol stands on the rule's zero.
    virtual OSType TresorRuleDevise() = 0;
    virtual std::int32_t TresorDateToPixel(CPDate date) = 0;
    virtual CPDate TresorPixelToDate(std::int32_t pixel) = 0;
    virtual void TresorCursorMoved() = 0;
    virtual bool TresorKey(std::uint16_t key, std::uint16_t modifiers) = 0;
    virtual void TresorRecomputeScale() = 0;
    virtual QLRTresorCurveView* TresorCurve() = 0;
    virtual QLRTresorRuleView* TresorRule() = 0;
};

// The rows of the curve's image its labels take beyond its steps: above the highest, the part of
// the rule's label that stands over its tick; below the lowest, the part under it; below the zero
// line, the month names and, in January, the year.
namespace tresor_margin {
constexpr std::int32_t kTop = 8;
constexpr std::int32_t kBottom = 6;
constexpr std::int32_t kMonths = 28;
}  // namespace tresor_margin

// ---- What the modules share ----
// The scale asked (the zooms' own pixels per unit and per day, the series, the period) computed
// for the room the curve's scroller shows: at the default zooms the period as wide as the room
// and the steps, with the rows their labels take, as high; `widening` and `enlarging` (the zooms
// over their defaults) scale that. An empty room (no views) keeps the zooms' own pixels.
void FitTresorScale(QLRTotaux& totaux, QLRTresorScale& scale, const PaneRect& room, double widening, double enlarging);
// The first column of a date, `perDay` columns a day from the start (the start's own at -1), and
// the date whose columns hold a column.
std::int32_t TresorDateColumn(double perDay, CPDate start, CPDate date);
CPDate TresorColumnDate(double perDay, CPDate start, std::int32_t column);
// The series the three shown statuses show.
bool TresorSeriesShown(QLRTotaux::Cumul which, bool prevu, bool engage, bool pointe);
// The cursor's date and, with a range, its other end in order (true); else `to` 0.
bool GetTresorSelectedDates(QLRTresorCurveSource& source, CPDate& from, CPDate& to);
// The cursor on `from` and the range's end on `to` (0: none), then a redraw.
void SetTresorSelectedDates(QLRTresorCurveSource& source, CPDate from, CPDate to);
// The cursor that many days on, when the day stays within the period; false otherwise.
bool StepTresorCursor(QLRTresorCurveSource& source, const CPPeriod& period, std::int32_t days);
// The cursor's day and the range's other end (0: none) under the scale of a period, read before a
// new scale and put back after it: a new size or zoom moves no day chosen, while a new period
// keeps their columns.
struct TresorChosenDays {
    CPPeriod period{0, 0};
    CPDate cursor = 0;
    CPDate end = 0;
};
TresorChosenDays ReadTresorChosenDays(QLRTresorCurveSource& source);
void PutBackTresorChosenDays(QLRTresorCurveSource& source, const TresorChosenDays& days);
// After the period moved: a cursor whose day (read before) now lies outside goes to the bound it
// passed; true when it moved.
bool KeepTresorCursorIn(QLRTresorCurveSource& source, const CPPeriod& period, CPDate before);
// The asked start date, the month count kept; false (nothing changed) for no date.
bool AskTresorPeriodStart(CPMonthPeriod& period);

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
// The scale relabelled in amounts `factor` times the curve's (another currency): its ends
// converted, the step taken again from the converted top, the rows where they were.
QLRTresorScale RelabelledTresorScale(const QLRTresorScale& scale, double convertedTop, double convertedBottom);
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
void DrawTresorImage(QLRTresorCurveSource& source, CPGraphicEnv& env, const Rect& rect, std::int32_t h,
                     std::int32_t v, const TresorCursor* cursor);
// The rule's background is that image when one is named, else a plain light grey.
void DrawTresorRule(QLRTresorCurveSource& source, CPGraphicEnv& env, const Rect& rect, std::int32_t firstRow,
                    ConstStringPtr background = nullptr);

// After a new scale: the curve sized to it and both panes drawn again.
void TresorPanesRescaled(QLRTresorCurveSource& source);
// The rule and the curve's part of page (across, down) inside the area.
void DrawTresorPanesPage(QLRTresorCurveSource& source, CPGraphicEnv& env, const Rect& area, std::int16_t across,
                         std::int16_t down);

// The header line's figures: the cursor's day with its three balances, or a range with the
// statistics of its bank balance.
struct TresorHeaderFigures {
    CPDate cursor = 0;
    // 0: no range.
    CPDate end = 0;
    MontantSet balances;
    double lowest = 0.0;
    double highest = 0.0;
    double mean = 0.0;
    double spread = 0.0;
};
// One piece of the header's line and the group colour it takes (0: black).
struct TresorHeaderPiece {
    CPPString text;
    std::int16_t color = 0;
};
// The figures at the dates, read from the totals (a range when `end` is not 0).
TresorHeaderFigures ReadTresorFigures(QLRTotaux& totaux, CPDate cursor, CPDate end);
// "Date : …" and the three balances, or "Du … au … :" and the statistics; nothing without a date.
std::vector<TresorHeaderPiece> TresorHeaderPieces(const TresorHeaderFigures& figures,
                                                  const std::function<void(double, StringPtr)>& amountText);
// The pieces from (h, v) on, each in its colour when the pane draws relief.
void DrawTresorPieces(CPGraphicEnv& env, QLRUserPreferences* group, const std::vector<TresorHeaderPiece>& pieces,
                      std::int16_t h, std::int16_t v, bool colored);

// The scroller around the curve: a new size gives the curve a new scale, as wide and as high as
// the room.
class QLRTresorScrollView : public CPScrollerView {
public:
    QLRTresorScrollView(QLRTresorCurveSource& source, CPPaneContainer* parent, std::uint32_t id, std::int32_t left,
                        std::int32_t top, std::int32_t width, std::int32_t height);

    void FrameChanged(std::int32_t width, std::int32_t height) override;
    // What it shows of the curve: its bounds less the scroll bars.
    PaneRect GetRoom();

private:
    QLRTresorCurveSource& mSource;
    std::int32_t mWidth;
    std::int32_t mHeight;
};

// The amount rule beside the curve, following the curve's vertical scroll.
class QLRTresorRuleView : public CPView, public CPListener {
public:
    static constexpr std::int16_t kWidth = 76;

    QLRTresorRuleView(QLRTresorCurveSource& source, CPBroadcaster& module, CPPaneContainer* parent, std::uint32_t id,
                      std::int32_t left, std::int32_t top, std::int32_t height, std::int16_t width = kWidth);

    void Draw(CPGraphicEnv* env, const PaneRect& area, const PaneRect& update) override;
    // The rule from an image row on, `height` rows into the rectangle.
    void DrawRule(CPGraphicEnv& env, const Rect& rect, std::int32_t firstRow);
    // The module's currency changed: drawn again.
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;

protected:
    // The image drawn under the rule (none: a light grey).
    void SetBackgroundImage(ConstStringPtr name) { mBackground = name; }

private:
    QLRTresorCurveSource& mSource;
    ConstStringPtr mBackground = nullptr;
};

// The curve, its cursor blinking on a day or a range selected by shift-dragging.
class QLRTresorCurveView : public CPScrollingView, public CPListener {
public:
    static constexpr std::uint32_t kBlinkTicks = 1000;

    // Follows the module and the totals.
    QLRTresorCurveView(QLRTresorCurveSource& source, CPBroadcaster& module, CPPaneContainer* parent,
                       std::uint32_t id, std::int32_t width, std::int32_t height);
    ~QLRTresorCurveView() override;

    std::int32_t GetCursorPixel() const { return mCursor; }
    std::int32_t GetSelectionEnd() const { return mSelectionEnd; }
    bool IsCursorVisible() const { return mCursorVisible; }
    CPDate GetCursorDate() const;
    void SetCursorDate(CPDate date);
    void SetCursorPixel(std::int32_t pixel);
    // Cursor and selection end together (0: no selection), then a redraw.
    void SetPixels(std::int32_t cursor, std::int32_t selectionEnd);
    // Redrawn only when it changes; the blink starts again.
    void SetCursorVisible(bool on);

    bool Click(CPGraphicEnv* env, PanePoint point, std::int16_t button, std::int16_t clickCount,
               std::uint16_t modifiers) override;
    void Idle() override;
    void Draw(CPGraphicEnv* env, const PaneRect& area, const PaneRect& update) override;
    // The image's part from (h, v) on, into the rectangle; printing draws no cursor.
    void DrawImage(CPGraphicEnv& env, const Rect& rect, std::int32_t h, std::int32_t v, bool printing);
    // The scroller it lies in: its position is the curve's, and a new size lays it out again.
    CPScrollerView* GetScrollerView() override;
    void ScrolledTo(std::int16_t h, std::int16_t v, bool redraw) override;
    void ScrolledBy(std::int32_t dh, std::int32_t dv, bool redraw) override;
    bool HandleKey(unsigned char key, std::uint16_t modifiers) override;
    // The totals reset, computed or given new starting balances: a new scale; the grid or the
    // currency changed: drawn again.
    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override;

private:
    std::int32_t ColumnOf(PanePoint point) const;

    QLRTresorCurveSource& mSource;
    bool mCursorVisible = false;
    std::uint32_t mLastChange = 0;
    std::int32_t mCursor = 0;
    std::int32_t mSelectionEnd = 0;
};
