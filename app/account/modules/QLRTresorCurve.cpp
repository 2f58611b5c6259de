/*
 * Draws running balances over a period as step curves on a day axis, with a rule of amounts beside
 * them and figures for the chosen day or span. FitTresorScale takes the extent of the balances
 * from the totals and turns the room into pixels per day and per unit; drawing, page counting and
 * the column-to-day conversions all read that scale, so it has to be computed first. The views
 * hold little state of their own: the curve keeps a cursor column and a selection end, and asks
 * the shared source for everything else. The source is called back when the scale must be
 * recomputed or the cursor has moved. Because the cursor is a column and not a date, its day has
 * to be read before a rescale and put back after it.
 */
#include "app/account/modules/QLRTresorCurve.h"

#include "app/account/analyses/QLRAnalysisFrame.h"
#include "app/shell/QLRModule.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/core/SystemHelpers.h"
#include "framework/foundation/text/DateText.h"
#include "framework/foundation/text/NumberText.h"
#include "framework/graphics/CPGraphicEnv.h"
#include "framework/graphics/GraphicFunctions.h"
#include "framework/views/CPScrollerView.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr std::int16_t kCurveTextSize = 12;
constexpr std::int16_t kCurveHeaderTexts = 364;
// These are colour ids looked up in the group's preferences. TresorHeaderPieces writes 5, 4 and 3
// for its balances, so a change here must be made there too for text and curve to match.
constexpr std::int16_t kSeriesColors[] = {3, 4, 5, 6};  // final, real, bank, further
constexpr std::int32_t kCurveDrawLimit = 32000;

// Image positions are wide, drawing positions 16 bits. A bare cast would wrap 40000 to -25536 and
// send a line across the image; the clamp holds it at 32000, on the proper side.
std::int16_t CurvePx(std::int64_t value) {
    return static_cast<std::int16_t>(std::clamp<std::int64_t>(value, -kCurveDrawLimit, kCurveDrawLimit));
}

RGBColor CurveGrey(std::uint16_t level) {
    return RGBColor{level, level, level};
}

// Without a group, or when the id has no colour, the current colour stays as it is. Callers
// therefore set black first as the fallback.
void UseSeriesColor(CPGraphicEnv& env, QLRUserPreferences* group, std::int16_t id) {
    RGBColor color{0, 0, 0};
    if (group != nullptr && group->GetColor(id, color, nullptr))
        env.SetRGBColor(color);
}

// Also leaves the curve's font set in the environment; DrawTresorRule relies on that for the
// labels it draws afterwards.
std::int16_t CurveLineHeight(CPGraphicEnv& env) {
    env.SetTextAttributes(0, kCurveTextSize, 0, 0);
    return static_cast<std::int16_t>(env.GetFontAscent() + env.GetFontDescent() + 4);
}

// 10 to the power of the value's leading digit.
double LeadingOrder(double x) {
    // The value must be above zero, as the logarithm has no finite result otherwise. For 4300 the
    // logarithm is about 3.63, its floor 3, and the result 1000.
    return std::pow(10.0, std::floor(std::log10(x)));
}

// One cumul as a step line from the period's start to the image's right end.
void DrawCurveCumul(QLRTresorCurveSource& source, CPGraphicEnv& env, const TresorCumul& cumul, std::int32_t left,
                    std::int32_t top, std::int32_t right) {
    const QLRTresorScale& scale = source.TresorScale();
    // Rows grow downwards, so a balance is subtracted from the zero row. With top 10, zero at 200
    // and 2 pixels per unit, a balance of 50 stands on row 110.
    const auto rowOf = [&](double balance) {
        return CurvePx(std::llround(top + scale.zero - balance * scale.pixelsPerUnit));
    };
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    // The cumul's own start balance serves when no entry is found for the period's start.
    double balance = cumul.GetStart();
    const bool any = cumul.FindDateIndex(scale.period.GetStartDate(), first);
    if (any)
        cumul.GetCumulAt(first, balance);
    cumul.FindDateIndex(scale.period.GetEndDate(), last);
    std::int16_t row = rowOf(balance);
    env.MoveTo(CurvePx(left), row);
    for (std::uint32_t index = first + 1; index <= last; ++index) {
        CPDate date = 0;
        double value = 0.0;
        if (!cumul.GetDateAt(index, date) || !cumul.GetCumulAt(index, value))
            break;
        const std::int16_t column = CurvePx(std::int64_t{left} + source.TresorDateToPixel(date));
        // Runs level at the old balance up to the entry's day, then goes straight up or down to
        // the new one. Setting the row before this call would slant the line.
        env.LineTo(column, row);
        row = rowOf(value);
        env.LineTo(column, row);
    }
    // The last balance holds up to the image's edge, even when no entry falls near the period's
    // end.
    env.LineTo(CurvePx(right), row);
}

}  // namespace

// ---- What the modules share ----

bool TresorSeriesShown(QLRTotaux::Cumul which, bool prevu, bool engage, bool pointe) {
    // Maps the three display switches to the series: prevu to the final one, engage to the real
    // one, and pointe to whatever remains.
    switch (which) {
    case QLRTotaux::kCumulFinal:
        return prevu;
    case QLRTotaux::kCumulReel:
        return engage;
    default:
        return pointe;
    }
}

// Works in two passes: the first computation supplies the period and the extreme balances, from
// which the rates are derived, and the second follows those rates. A room without width or height
// keeps the first result, with no margins added.
void FitTresorScale(QLRTotaux& totaux, QLRTresorScale& scale, const PaneRect& room, double widening, double enlarging) {
    totaux.ComputeTresorScale(scale);
    const std::int32_t across = room.right - room.left;
    const std::int32_t high = room.bottom - room.top;
    if (across <= 0 || high <= 0)
        return;
    const double days = CalendarDaysBetween(scale.period.GetStartDate(), scale.period.GetEndDate());
    // The period fills the room but is never squeezed below the rate already in the scale. 730
    // pixels over 365 days with a widening of 1 give 2 pixels per day; a rate of 3 already there
    // would stay.
    if (days > 0)
        scale.pixelsPerDay = std::max(scale.pixelsPerDay, across / days * widening);
    const double range = scale.top - scale.bottom;
    // Both values are divisors below, so a flat range or a top that is not above zero keeps the
    // rate the scale came with.
    if (range > 0 && scale.top > 0) {
        using namespace tresor_margin;
        // The steps take the room less the labels' rows; when the steps below zero leave the
        // month names too little, the steps above it take the room less theirs.
        double perUnit = (high - kTop - kBottom) / range;
        if (-scale.bottom * perUnit + kBottom < kMonths)
            perUnit = (high - kTop - kMonths) / scale.top;
        // A room lower than its margins gives a rate of zero or less, which would flatten or turn
        // over the curve, so the former rate is kept.
        if (perUnit > 0)
            scale.pixelsPerUnit = perUnit * enlarging;
    }
    // Must come after the rates are set and before the margins are added, since the margins are
    // pixels on top of the computed height and zero row.
    totaux.ComputeTresorScale(scale);
    // Height less zero is the part under the zero line. It is read before the zero row moves, and
    // the bottom margin grows as needed to leave the month names their full room there.
    const std::int32_t below = std::max(tresor_margin::kBottom, tresor_margin::kMonths - (scale.height - scale.zero));
    scale.zero += tresor_margin::kTop;
    scale.height += tresor_margin::kTop + below;
}

// The period's first day falls on column -1, just left of the image. At 2.5 pixels per day, the
// fourth day after the start gives 10 - 1 = column 9.
std::int32_t TresorDateColumn(double perDay, CPDate start, CPDate date) {
    // Calendar days, as TresorColumnDate counts them back: a period made in another zone or a
    // date past a clock change keeps its day.
    return static_cast<std::int32_t>(std::lround(perDay * CalendarDaysBetween(start, date))) - 1;
}

// The rate must be above zero, as it divides the column. Below one pixel per day several days
// share a column, and the last of them is returned.
CPDate TresorColumnDate(double perDay, CPDate start, std::int32_t column) {
    // The day whose columns hold the column, as TresorDateColumn draws them: a day starts at its
    // own column (where the month ticks and the curve's steps stand) and ends before the next
    // day's. Counted in calendar days: a day of a clock change is not 86,400 seconds long.
    const auto firstColumn = [perDay](std::int64_t days) { return std::llround(perDay * static_cast<double>(days)) - 1; };
    // Only an estimate, because the drawn columns are rounded. At 2.4 pixels per day, column 6
    // gives 7 / 2.4, so day 2, yet day 3 starts at round(7.2) - 1 = 6; the loops below settle on
    // day 3.
    auto days = static_cast<std::int64_t>(std::floor((column + 1) / perDay));
    while (firstColumn(days + 1) <= column)
        ++days;
    while (firstColumn(days) > column)
        --days;
    const CPDate date = AddDaysToCPDate(start, days);
    // A zero date is passed on as it is, so callers can test for it.
    return date != 0 ? ChangeCPDateDay(date, GetCPDateDay(date)) : 0;
}

// True only for a span. On false, "from" may still hold the cursor's day, and it is zero only when
// there is no curve or the column has no date.
bool GetTresorSelectedDates(QLRTresorCurveSource& source, CPDate& from, CPDate& to) {
    from = 0;
    to = 0;
    QLRTresorCurveView* view = source.TresorCurve();
    if (view == nullptr)
        return false;
    from = source.TresorPixelToDate(view->GetCursorPixel());
    // Column 0 doubles as the mark for no selection, here and throughout the curve view.
    if (view->GetSelectionEnd() == 0)
        return false;
    to = source.TresorPixelToDate(view->GetSelectionEnd());
    // The selection may have been extended to the left of the cursor, which gives the dates in
    // reverse.
    if (to < from)
        std::swap(from, to);
    return true;
}

// A zero "to" date clears the selection, since its column is then 0. Nothing is announced to the
// source and the cursor's blinking is left alone.
void SetTresorSelectedDates(QLRTresorCurveSource& source, CPDate from, CPDate to) {
    if (QLRTresorCurveView* view = source.TresorCurve())
        view->SetPixels(from != 0 ? source.TresorDateToPixel(from) : 0, to != 0 ? source.TresorDateToPixel(to) : 0);
}

// Moves by calendar days and refuses to leave the period, both of its ends being allowed. A
// successful step also drops any selection, through SetCursorDate.
bool StepTresorCursor(QLRTresorCurveSource& source, const CPPeriod& period, std::int32_t days) {
    QLRTresorCurveView* view = source.TresorCurve();
    if (view == nullptr)
        return false;
    const CPDate date = AddDaysToCPDate(view->GetCursorDate(), days);
    if (CompareCPDates(date, period.GetStartDate(), false) < 0 || CompareCPDates(date, period.GetEndDate(), false) > 0)
        return false;
    view->SetCursorDate(date);
    return true;
}

// Call it before the scale changes, and hand the result to PutBackTresorChosenDays afterwards.
// Without a curve or a period start the days remain unset and nothing is put back later.
TresorChosenDays ReadTresorChosenDays(QLRTresorCurveSource& source) {
    // Read with the columns the scale made, whatever zoom or period the module now holds.
    const QLRTresorScale& scale = source.TresorScale();
    TresorChosenDays days;
    days.period = scale.period;
    const QLRTresorCurveView* view = source.TresorCurve();
    if (view == nullptr || scale.period.GetStartDate() == 0)
        return days;
    days.cursor = TresorColumnDate(scale.pixelsPerDay, scale.period.GetStartDate(), view->GetCursorPixel());
    if (view->GetSelectionEnd() != 0)
        days.end = TresorColumnDate(scale.pixelsPerDay, scale.period.GetStartDate(), view->GetSelectionEnd());
    return days;
}

// Keeping days instead of columns holds the choice in place through a zoom: four days after the
// start is column 9 at 2.5 pixels per day but column 19 at 5. When either end of the period has
// changed, the cursor is left where it is.
void PutBackTresorChosenDays(QLRTresorCurveSource& source, const TresorChosenDays& days) {
    const CPPeriod& now = source.TresorScale().period;
    QLRTresorCurveView* view = source.TresorCurve();
    if (view == nullptr || days.cursor == 0 || days.period.GetStartDate() != now.GetStartDate() ||
        days.period.GetEndDate() != now.GetEndDate())
        return;
    view->SetPixels(source.TresorDateToPixel(days.cursor), days.end != 0 ? source.TresorDateToPixel(days.end) : 0);
}

// The date is passed in because the cursor's column may already stand for another day under a new
// scale. True means that the cursor was moved to the nearer end of the period, and its selection
// dropped.
bool KeepTresorCursorIn(QLRTresorCurveSource& source, const CPPeriod& period, CPDate before) {
    QLRTresorCurveView* view = source.TresorCurve();
    if (view == nullptr)
        return false;
    if (CompareCPDates(before, period.GetStartDate(), false) < 0)
        view->SetCursorDate(period.GetStartDate());
    else if (CompareCPDates(before, period.GetEndDate(), false) > 0)
        view->SetCursorDate(period.GetEndDate());
    else
        return false;
    return true;
}

bool AskTresorPeriodStart(CPMonthPeriod& period) {
    CPDate start = 0;
    if (!qlr_analysis::AskPeriodStartDate(period, start))
        return false;
    start = ChangeCPDateDay(start, GetCPDateDay(start));
    // The length is read before the start moves and set again last, so the period is shifted and
    // keeps its number of months.
    const std::int32_t months = period.CountMonths();
    period.SetStartMonth(GetCPDateMonth(start), GetCPDateYear(start));
    period.SetStartDate(start);
    period.SetMonthCount(months);
    return true;
}

// ---- Scale ----

std::vector<TresorRuleMark> ComputeTresorRuleMarks(const QLRTresorScale& scale, std::int16_t lineHeight,
                                                   std::int32_t firstRow, std::int32_t lastRow) {
    // Zero itself gets no mark; both callers draw the zero line themselves.
    std::vector<TresorRuleMark> marks;
    const double step = scale.step;
    // Cut to whole pixels, so a step lower than one pixel yields no marks at all.
    const double stepPx = std::trunc(scale.pixelsPerUnit * step);
    // A step that is not a positive number has no steps to draw.
    if (!(step > 0.0) || !(stepPx > 0.0) || !std::isfinite(stepPx))
        return marks;
    // Labels need room: with a line height of 16 and a step of 45 pixels, halves are labelled (32
    // < 45) but quarters are not (64 < 45 fails).
    const bool halves = 2.0 * lineHeight < stepPx;
    const bool quarters = 4.0 * lineHeight < stepPx;
    // Counts whole steps only: a bottom of -2500 with a step of 1000 gives 2. The cap bounds the
    // loop when the step is tiny beside the extent.
    const auto stepsOf = [&](double bound) {
        const double count = std::trunc(std::fabs(bound / step));
        return static_cast<std::int64_t>(std::min(count, 100000.0));
    };
    // The order matters: fractions go away from zero, so the first one out of the window proves
    // that all later ones are out as well.
    static constexpr struct {
        double fraction;
        std::int16_t tick;
        int kind;  // 0 whole, 1 half, 2 quarter
    } kParts[] = {{0.25, 2, 2}, {0.5, 4, 1}, {0.75, 2, 2}, {1.0, 4, 0}};
    for (const int sign : {1, -1}) {
        const std::int64_t count = stepsOf(sign > 0 ? scale.top : scale.bottom);
        for (std::int64_t i = 1; i <= count; ++i) {
            bool beyond = false;
            for (const auto& part : kParts) {
                const double units = static_cast<double>(i - 1) + part.fraction;
                // For the half of the second step, units are 1.5. With zero at row 300 and steps
                // of 45 pixels, this gives 232.5, cut to row 232, and with a step of 1000 the
                // amount is 1500.
                const auto row = static_cast<std::int32_t>(scale.zero - sign * units * stepPx);
                // Only the far side ends the walk. Marks between zero and the window are still
                // returned, so a caller may receive rows outside the range it asked for.
                if ((sign > 0 && row < firstRow) || (sign < 0 && row > lastRow)) {
                    beyond = true;
                    break;
                }
                TresorRuleMark mark;
                mark.row = row;
                mark.tick = part.tick;
                mark.amount = sign * units * step;
                mark.labelled = part.kind == 0 || (part.kind == 1 && halves) || (part.kind == 2 && quarters);
                marks.push_back(mark);
            }
            if (beyond)
                break;
        }
    }
    return marks;
}

// Changes the amounts written on the rule without moving the picture: zero row, width and height
// are copied, and the top stays at the same pixel height.
QLRTresorScale RelabelledTresorScale(const QLRTresorScale& scale, double convertedTop, double convertedBottom) {
    QLRTresorScale relabelled = scale;
    // A top that converts to nothing leaves nothing to label.
    if (!(scale.top > 0.0) || !(convertedTop > 0.0) || !std::isfinite(convertedTop)) {
        // A zero step makes ComputeTresorRuleMarks return nothing, so neither marks nor grid steps
        // are drawn.
        relabelled.step = 0.0;
        return relabelled;
    }
    relabelled.top = convertedTop;
    relabelled.bottom = convertedBottom;
    // Divides the top into equal steps no larger than its leading order. A converted top of 4300
    // gives ceil(4.3) = 5 steps of 860.
    relabelled.step = convertedTop / std::ceil(convertedTop / LeadingOrder(convertedTop));
    // Top times rate stays constant: 1000 at 0.2 pixels per unit becomes 1250 at 0.16, both 200
    // pixels high.
    relabelled.pixelsPerUnit = scale.pixelsPerUnit * scale.top / convertedTop;
    return relabelled;
}

// Rounds up, so a partly filled page counts: a width of 1000 on pages of 400 gives 1399 / 400 = 3.
// The area is taken whole here, whereas DrawTresorPanesPage takes the rule's strip off its own.
void TresorPageCount(const QLRTresorScale& scale, const Rect& area, std::int16_t& across, std::int16_t& down) {
    const std::int32_t width = std::max(area.right - area.left, 1);
    const std::int32_t height = std::max(area.bottom - area.top, 1);
    across = static_cast<std::int16_t>(std::max<std::int32_t>((scale.width + width - 1) / width, 1));
    down = static_cast<std::int16_t>(std::max<std::int32_t>((scale.height + height - 1) / height, 1));
}

// ---- Drawing ----

void DrawTresorImage(QLRTresorCurveSource& source, CPGraphicEnv& env, const Rect& rect, std::int32_t h,
                     std::int32_t v, const TresorCursor* cursor) {
    QLRUserPreferences* group = source.TresorGroup();
    // Having no cursor means printing: the surround, the paper fill, the frame and the cursor are
    // then left out.
    const bool printing = cursor == nullptr;
    const QLRTresorScale& scale = source.TresorScale();
    // Image coordinates shifted so that (h, v) falls on the rectangle's corner.
    const std::int32_t left = rect.left - h;
    // Scrolling or paging makes these origins negative: with the rectangle at 0 and h at 500,
    // image column 520 is drawn at 20.
    const std::int32_t top = rect.top - v;
    const std::int32_t right = left + scale.width;
    const std::int32_t bottom = top + scale.height;
    env.SetLineWidth(1.0f);
    if (!printing) {
        env.SetRGBColor(CurveGrey(tresor_grey::kBackground));
        if (right < rect.right)
            env.FillRect(Rect{rect.top, CurvePx(right), rect.bottom, rect.right});
        if (bottom < rect.bottom)
            env.FillRect(Rect{CurvePx(bottom), rect.left, rect.bottom, rect.right});
        env.SetRGBColor(env.GetBackgroundColor());
        env.FillRect(Rect{CurvePx(std::max<std::int32_t>(top, rect.top)), CurvePx(std::max<std::int32_t>(left, rect.left)),
                          CurvePx(std::min<std::int32_t>(bottom, rect.bottom)),
                          CurvePx(std::min<std::int32_t>(right, rect.right))});
        env.SetRGBColor(RGBColor{0, 0, 0});
        env.MoveTo(CurvePx(left), CurvePx(bottom));
        env.LineTo(CurvePx(right), CurvePx(bottom));
        env.LineTo(CurvePx(right), CurvePx(top));
    }
    const std::int16_t lineHeight = CurveLineHeight(env);
    // Wide: the month names go below it, and it may already be at the edge of what is drawn.
    const std::int64_t zero = std::int64_t{top} + scale.zero;
    // Grid: whole steps in the main grey, halves and quarters in the lighter one as the rule labels them.
    if (source.TresorShowsGrid()) {
        const QLRTresorScale labels = source.TresorLabelScale();
        for (const TresorRuleMark& mark : ComputeTresorRuleMarks(labels, lineHeight, 0, scale.height)) {
            const bool whole = mark.tick == 4 && std::fmod(std::fabs(mark.amount), labels.step) == 0.0;
            if (!whole && !mark.labelled)
                continue;
            env.SetRGBColor(CurveGrey(whole ? tresor_grey::kMainLine : tresor_grey::kMinorLine));
            const std::int16_t row = CurvePx(std::int64_t{top} + mark.row);
            env.MoveTo(CurvePx(left), row);
            env.LineTo(CurvePx(right), row);
        }
    }
    // Drawn after the grid so that the black zero line covers it.
    env.SetRGBColor(RGBColor{0, 0, 0});
    env.MoveTo(CurvePx(left), CurvePx(zero));
    env.LineTo(CurvePx(right), CurvePx(zero));

    // Month axis: from the first of the month before the period's start.
    const CPDate start = scale.period.GetStartDate();
    // Starting early gives a period that begins in mid-month its first name: that month's own
    // start lies left of the image, so it gets no tick, but its name is centred in the part that
    // shows.
    CPDate month = ChangeCPDateDay(AddPeriodToDate(start, -1, period_unit::kMonths), 1);
    env.SetTextAttributes(0, kCurveTextSize, 0, 0);
    // Bounds the walk to 1200 months, a hundred years, whatever the dates and the scale.
    for (int guard = 0; guard < 1200; ++guard) {
        const std::int32_t column = left + source.TresorDateToPixel(month);
        if (column > right)
            break;
        const CPDate nextMonth = AddPeriodToDate(month, 1, period_unit::kMonths);
        const std::int32_t nextColumn = left + source.TresorDateToPixel(nextMonth);
        if (column >= left) {
            if (source.TresorShowsGrid()) {
                env.SetRGBColor(CurveGrey(tresor_grey::kMainLine));
                env.MoveTo(CurvePx(column), CurvePx(top + 1));
                env.LineTo(CurvePx(column), CurvePx(bottom - 2));
            }
            env.SetRGBColor(RGBColor{0, 0, 0});
            env.MoveTo(CurvePx(column), CurvePx(zero - 2));
            env.LineTo(CurvePx(column), CurvePx(zero + 2));
        }
        // The month's name as whole as the part of its span in the image allows: the full name,
        // else the short one, else its letter, else none.
        Str255 name;
        const auto monthOfYear = static_cast<std::uint16_t>(GetCPDateMonth(month));
        const std::int16_t middleLeft = CurvePx(std::max(column, left));
        const std::int16_t middleRight = CurvePx(std::min(nextColumn, right));
        // The span can be negative for a month wholly left of the image; no name fits then, and
        // nothing is written.
        const std::int32_t span = middleRight - middleLeft - 4;
        GetMonthName(monthOfYear, name);
        if (env.TextWidth(name) > span)
            GetShortMonthName(monthOfYear, false, name);
        if (env.TextWidth(name) > span)
            GetShortMonthName(monthOfYear, true, name);
        if (env.TextWidth(name) <= span) {
            env.DrawTextCentered(middleLeft, middleRight, CurvePx(zero + 12), name);
            // The year is written once, under January, 12 points below the month's name.
            if (GetCPDateMonth(month) == 1) {
                const std::string year = std::to_string(GetCPDateYear(month));
                const CPPString yearText = CPPString::FromCString(year.c_str());
                env.DrawTextCentered(middleLeft, middleRight, CurvePx(zero + 24), yearText.GetPtr());
            }
        }
        // A date that no longer advances would repeat the same month until the guard ran out.
        if (nextMonth <= month)
            break;
        month = nextMonth;
    }

    // Made from day, month and year alone. The line is drawn before the curves, so they pass over
    // it.
    const CPDate today = MakeCPDate(GetCurrentDay(), GetCurrentMonth(), GetCurrentYear());
    if (scale.period.ContainsDate(today)) {
        env.SetRGBColor(CurveGrey(tresor_grey::kBackground));
        const std::int16_t column = CurvePx(std::int64_t{left} + source.TresorDateToPixel(today));
        env.MoveTo(column, CurvePx(top));
        env.LineTo(column, CurvePx(bottom));
    }

    // The array's order is the drawing order: the further series comes first, so the others cover
    // it where they meet. Its pointer may be null, and is followed only when shown.
    if (QLRTotaux* totaux = source.TresorTotaux()) {
        const struct {
            bool shown;
            const TresorCumul* cumul;
            std::int16_t color;
        } curves[] = {
            {source.TresorFurther() != nullptr, source.TresorFurther(), kSeriesColors[3]},
            {source.TresorShows(QLRTotaux::kCumulFinal), &totaux->GetTresorCumulFinal(), kSeriesColors[0]},
            {source.TresorShows(QLRTotaux::kCumulReel), &totaux->GetTresorCumulReel(), kSeriesColors[1]},
            {source.TresorShows(QLRTotaux::kCumulPointe), &totaux->GetTresorCumulPointe(), kSeriesColors[2]},
        };
        env.SetLineWidth(1.5f);
        for (const auto& curve : curves) {
            if (!curve.shown)
                continue;
            env.SetRGBColor(RGBColor{0, 0, 0});
            UseSeriesColor(env, group, curve.color);
            DrawCurveCumul(source, env, *curve.cumul, left, top, right);
        }
        env.SetLineWidth(1.0f);
    }

    if (!printing && cursor->visible) {
        const std::int32_t anchor = cursor->pixel;
        const std::int32_t end = cursor->selectionEnd;
        if (end != 0) {
            env.SetRGBColor(RGBColor{0x3333, 0x6666, 0xCCCC});
            // The end may lie on either side of the anchor. Both columns belong to the selection,
            // hence the added 1: anchor 30 and end 10 fill from 10 up to, but not including, 31.
            const std::int32_t from = std::min(anchor, end);
            const std::int32_t to = std::max(anchor, end);
            env.FillRectAlpha(Rect{CurvePx(top), CurvePx(left + from), CurvePx(bottom), CurvePx(left + to + 1)});
        } else {
            env.SetRGBColor(RGBColor{0, 0, 0});
            env.MoveTo(CurvePx(left + anchor), CurvePx(top));
            env.LineTo(CurvePx(left + anchor), CurvePx(bottom));
        }
    }
    env.SetRGBColor(RGBColor{0, 0, 0});
}

// The first row is the image row shown at the rule's top: the scroll position on screen, the
// page's offset in print. That keeps the labels level with the curve.
void DrawTresorRule(QLRTresorCurveSource& source, CPGraphicEnv& env, const Rect& rect, std::int32_t firstRow,
                    ConstStringPtr background) {
    QLRUserPreferences* group = source.TresorGroup();
    const QLRTresorScale labels = source.TresorLabelScale();
    if (background != nullptr) {
        env.DrawImageFile(background, rect);
    } else {
        env.SetRGBColor(env.IsDarkMode() ? env.GetBackgroundColor() : RGBColor{0xF4F4, 0xF4F4, 0xF4F4});
        env.FillRect(rect);
    }
    env.SetRGBColor(RGBColor{0, 0, 0});
    const std::int16_t lineHeight = CurveLineHeight(env);
    const std::int32_t rows = rect.bottom - rect.top;
    const auto rowOf = [&](std::int32_t imageRow) { return CurvePx(std::int64_t{rect.top} + imageRow - firstRow); };
    const std::int16_t right = rect.right;
    // The currency's symbol on the zero line.
    Str255 symbol = {0};
    if (group != nullptr)
        group->GetDeviseSymbol(source.TresorRuleDevise(), symbol);
    // A label stands on its row's baseline, 4 points down: only one whole in the rule is drawn.
    const auto whole = [&](std::int16_t row) {
        const std::int32_t baseline = row + 4;
        // For size 12, integer division allows 9 points above the baseline and 2 below, so a row
        // from top + 5 to bottom - 6 is accepted. This prevents labels cut in half at the edges
        // and at page breaks.
        return baseline - kCurveTextSize * 4 / 5 >= rect.top && baseline + kCurveTextSize / 5 <= rect.bottom;
    };
    // The label scale keeps the zero row of the drawing scale, so converted amounts still start
    // from the same line.
    const std::int16_t zero = rowOf(labels.zero);
    if (zero >= rect.top && zero <= rect.bottom) {
        if (whole(zero))
            env.DrawTextRight(static_cast<std::int16_t>(right - 7), static_cast<std::int16_t>(zero + 4), symbol);
        env.MoveTo(right, zero);
        env.LineTo(static_cast<std::int16_t>(right - 4), zero);
    }
    for (const TresorRuleMark& mark : ComputeTresorRuleMarks(labels, lineHeight, firstRow, firstRow + rows)) {
        const std::int16_t row = rowOf(mark.row);
        env.MoveTo(right, row);
        env.LineTo(static_cast<std::int16_t>(right - mark.tick), row);
        if (mark.labelled && whole(row)) {
            Str255 text;
            DoubleToPString(text, 0, group == nullptr || group->GetMilliers(), mark.amount);
            env.DrawTextRight(static_cast<std::int16_t>(right - 7), static_cast<std::int16_t>(row + 4), text);
        }
    }
}

void TresorPanesRescaled(QLRTresorCurveSource& source) {
    const QLRTresorScale& scale = source.TresorScale();
    if (QLRTresorCurveView* view = source.TresorCurve()) {
        // Capped at the limit CurvePx clamps to: anything further could be scrolled to but not
        // drawn in its place.
        view->ScrollToOrigin(std::min(scale.width, kCurveDrawLimit), std::min(scale.height, kCurveDrawLimit), false);
        view->Invalidate();
    }
    // The rule is a pane of its own, and redrawing the curve does not refresh it.
    if (QLRTresorRuleView* rule = source.TresorRule())
        rule->Invalidate();
}

// Pages count from 1: the second page across, with 400 pixels for the curve, starts at image
// column 400. The rule is repeated on each page, at the same vertical offset as the curve beside
// it.
void DrawTresorPanesPage(QLRTresorCurveSource& source, CPGraphicEnv& env, const Rect& area, std::int16_t across,
                         std::int16_t down) {
    Rect curve = area;
    curve.left = static_cast<std::int16_t>(area.left + QLRTresorRuleView::kWidth);
    const std::int32_t v = (down - 1) * (curve.bottom - curve.top);
    if (QLRTresorRuleView* rule = source.TresorRule()) {
        Rect strip = area;
        strip.right = curve.left;
        rule->DrawRule(env, strip, v);
    }
    if (QLRTresorCurveView* view = source.TresorCurve())
        view->DrawImage(env, curve, (across - 1) * (curve.right - curve.left), v, true);
}

// ---- Header figures ----

TresorHeaderFigures ReadTresorFigures(QLRTotaux& totaux, CPDate cursor, CPDate end) {
    TresorHeaderFigures figures;
    figures.cursor = cursor;
    figures.end = end;
    // An end of zero means a single day: only the balances are then filled in, and otherwise only
    // the statistics. TresorHeaderPieces makes the same test to choose its texts.
    if (end != 0)
        totaux.GetTresorStats(cursor, end, figures.lowest, figures.highest, figures.mean, figures.spread);
    else
        totaux.GetTresorBalancesAt(cursor, figures.balances);
    return figures;
}

// Turns the figures into texts, leaving the writing of amounts to the caller's function. A cursor
// of zero gives an empty list.
std::vector<TresorHeaderPiece> TresorHeaderPieces(const TresorHeaderFigures& figures,
                                                  const std::function<void(double, StringPtr)>& amountText) {
    std::vector<TresorHeaderPiece> pieces;
    if (figures.cursor == 0)
        return pieces;
    const auto piece = [&](std::int16_t index, std::int16_t color, std::initializer_list<double> amounts,
                           std::initializer_list<CPDate> dates) {
        CPPString text = CPPString::FromStringList(kCurveHeaderTexts, index);
        // Parameters are numbered across both lists, dates first: a text with two dates takes them
        // as 1 and 2. The listed texts must follow that order.
        int param = 1;
        for (const CPDate date : dates) {
            Str255 value;
            DayToPString(date, value);
            ReplaceParam(text, param++, value);
        }
        for (const double amount : amounts) {
            Str255 value;
            amountText(amount, value);
            ReplaceParam(text, param++, value);
        }
        pieces.push_back(TresorHeaderPiece{text, color});
    };
    // Each balance is coloured like its curve: pointe with id 5, engage with 4 and prevu with 3.
    // Colour 0 stands for plain black.
    if (figures.end == 0) {
        piece(1, 0, {}, {figures.cursor});
        piece(2, 5, {figures.balances.pointe}, {});
        piece(3, 4, {figures.balances.engage}, {});
        piece(4, 3, {figures.balances.prevu}, {});
    } else {
        piece(6, 0, {}, {figures.cursor, figures.end});
        piece(7, 5, {figures.lowest, figures.highest, figures.mean, figures.spread}, {});
    }
    return pieces;
}

// Lays the pieces end to end from h on the baseline v. No gap is added, so the spacing has to be
// part of the texts.
void DrawTresorPieces(CPGraphicEnv& env, QLRUserPreferences* group, const std::vector<TresorHeaderPiece>& pieces,
                      std::int16_t h, std::int16_t v, bool colored) {
    env.SetTextAttributes(0, kCurveTextSize, 0, 0);
    for (const TresorHeaderPiece& piece : pieces) {
        // Reset for each piece, or one without a colour of its own would take the previous
        // piece's.
        env.SetRGBColor(RGBColor{0, 0, 0});
        if (colored && piece.color != 0)
            UseSeriesColor(env, group, piece.color);
        env.DrawText(h, v, piece.text.GetPtr());
        h = static_cast<std::int16_t>(h + env.TextWidth(piece.text.GetPtr()));
    }
    env.SetRGBColor(RGBColor{0, 0, 0});
}

// ---- Scroller ----

QLRTresorScrollView::QLRTresorScrollView(QLRTresorCurveSource& source, CPPaneContainer* parent, std::uint32_t id,
                                         std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height)
    : CPScrollerView(nullptr, parent, id, left, top, width, height, pane_resize::kWidth | pane_resize::kHeight),
      mSource(source),
      mWidth(width),
      mHeight(height) {
    SetBackgroundColor(CurveGrey(tresor_grey::kBackground));
}

// Only a real change of size leads to a new scale. The size is stored before the source is called,
// so a nested call with the same size returns at once.
void QLRTresorScrollView::FrameChanged(std::int32_t width, std::int32_t height) {
    CPScrollerView::FrameChanged(width, height);
    if (height == mHeight && width == mWidth)
        return;
    mHeight = height;
    mWidth = width;
    mSource.TresorRecomputeScale();
}

// The visible part of the scroller, in pane coordinates.
PaneRect QLRTresorScrollView::GetRoom() {
    PaneRect room{0, 0, 0, 0};
    GetViewportBounds(room);
    return room;
}

// ---- Rule ----

QLRTresorRuleView::QLRTresorRuleView(QLRTresorCurveSource& source, CPBroadcaster& module, CPPaneContainer* parent,
                                     std::uint32_t id, std::int32_t left, std::int32_t top, std::int32_t height,
                                     std::int16_t width)
    : CPView(nullptr, parent, id, left, top, width, height, pane_resize::kHeight), mSource(source) {
    // The rule listens for changes of currency, which alter its symbol and amounts.
    module.AddListener(this);
}

// Takes the vertical position from the curve at each drawing and stores none, so the two cannot
// drift apart. Without a curve it starts at the image's top.
void QLRTresorRuleView::Draw(CPGraphicEnv* env, const PaneRect& area, const PaneRect&) {
    if (env == nullptr)
        return;
    std::int64_t h = 0;
    std::int64_t v = 0;
    if (QLRTresorCurveView* view = mSource.TresorCurve())
        view->GetScrollPosition(h, v);
    DrawRule(*env, Rect{area.top, area.left, area.bottom, area.right}, static_cast<std::int32_t>(v));
}

void QLRTresorRuleView::DrawRule(CPGraphicEnv& env, const Rect& rect, std::int32_t firstRow) {
    DrawTresorRule(mSource, env, rect, firstRow, mBackground);
}

void QLRTresorRuleView::ListenToMessage(CPBroadcaster&, OSType kind, std::int32_t number, void*) {
    if (kind == qlr_module_message::kKind && number == qlr_module_message::kDeviseChanged)
        Invalidate();
}

// ---- Curve ----

QLRTresorCurveView::QLRTresorCurveView(QLRTresorCurveSource& source, CPBroadcaster& module, CPPaneContainer* parent,
                                       std::uint32_t id, std::int32_t width, std::int32_t height)
    : CPScrollingView(nullptr, parent, id, 0, 0, width, height, 0), mSource(source) {
    // The scroller hands the curve the presses on its area: the curve is its main view.
    if (auto* scroller = dynamic_cast<CPScrollerView*>(parent))
        scroller->SetMainScrollingView(this);
    // The module announces changes of currency and the totals announce new balances;
    // ListenToMessage handles both.
    module.AddListener(this);
    if (QLRTotaux* totaux = source.TresorTotaux())
        totaux->AddListener(this);
    // Set before the timer starts, so that the first blink comes after a full interval.
    mLastChange = TickCount();
    StartTimer();
}

QLRTresorCurveView::~QLRTresorCurveView() {
    StopTimer();
    // The scroller would otherwise keep a pointer to a destroyed view. It is cleared only if it
    // still names this one, as another view may have taken its place.
    if (auto* scroller = dynamic_cast<CPScrollerView*>(GetParent());
        scroller != nullptr && scroller->GetMainScrollingView() == this)
        scroller->SetMainScrollingView(nullptr);
}

// Derived from the column at each call, so the same cursor gives another date once the scale or
// the period changes.
CPDate QLRTresorCurveView::GetCursorDate() const {
    return mSource.TresorPixelToDate(mCursor);
}

void QLRTresorCurveView::SetCursorDate(CPDate date) {
    SetCursorPixel(mSource.TresorDateToPixel(date));
}

// Placing the cursor ends any selection. The view is redrawn here as well, since SetCursorVisible
// does nothing when the cursor is already visible.
void QLRTresorCurveView::SetCursorPixel(std::int32_t pixel) {
    mCursor = pixel;
    mSelectionEnd = 0;
    SetCursorVisible(true);
    Invalidate();
}

// Sets both columns together without showing the cursor, restarting the blink or telling the
// source, unlike SetCursorPixel.
void QLRTresorCurveView::SetPixels(std::int32_t cursor, std::int32_t selectionEnd) {
    mCursor = cursor;
    mSelectionEnd = selectionEnd;
    Invalidate();
}

void QLRTresorCurveView::SetCursorVisible(bool on) {
    if (on == mCursorVisible)
        return;
    mCursorVisible = on;
    // Restarts the blink interval, so a cursor just shown stays for its full time.
    mLastChange = TickCount();
    Invalidate();
}

// Keeps a drag beyond the edges within columns 0 to width - 1. An empty image gives column 0.
std::int32_t QLRTresorCurveView::ColumnOf(PanePoint point) const {
    const std::int32_t width = mSource.TresorScale().width;
    return std::clamp<std::int32_t>(point.h, 0, std::max(width - 1, 0));
}

// Follows the mouse until the button is released, telling the source of each new column so that it
// can react during the drag. Other buttons are left unhandled.
bool QLRTresorCurveView::Click(CPGraphicEnv*, PanePoint point, std::int16_t button, std::int16_t,
                               std::uint16_t modifiers) {
    if (button != 1)
        return false;
    SetCursorVisible(false);
    // With this modifier bit the cursor stays put and only the selection's end follows the mouse;
    // without it the selection is dropped and the cursor itself moves.
    const bool extend = (modifiers & 0x0200) != 0;
    if (!extend)
        mSelectionEnd = 0;
    PanePoint at = point;
    for (;;) {
        const std::int32_t column = ColumnOf(at);
        if (extend) {
            if (column != mSelectionEnd) {
                mSelectionEnd = column;
                Invalidate();
                mSource.TresorCursorMoved();
            }
        } else if (column != mCursor) {
            mCursor = column;
            Invalidate();
            mSource.TresorCursorMoved();
        }
        // Tested after the column is handled, so even the shortest press places the cursor once.
        if (!StillDown())
            break;
        GetMousePosition(at);
    }
    if (!extend || mSelectionEnd == 0)
        SetCursorVisible(true);
    // Sent even when no column changed, so the source hears of a click on the same spot or of a
    // dropped selection.
    mSource.TresorCursorMoved();
    return true;
}

// Blinks the cursor, but not while there is a selection.
void QLRTresorCurveView::Idle() {
    if (mSelectionEnd != 0)
        return;
    const std::uint32_t now = TickCount();
    // The unsigned difference stays right when the tick counter wraps round to zero.
    if (now - mLastChange > kBlinkTicks) {
        mCursorVisible = !mCursorVisible;
        mLastChange = now;
        Invalidate();
    }
}

bool QLRTresorCurveView::HandleKey(unsigned char key, std::uint16_t modifiers) {
    return mSource.TresorKey(key, modifiers);
}

CPScrollerView* QLRTresorCurveView::GetScrollerView() {
    return dynamic_cast<CPScrollerView*>(GetParent());
}

// The rule scrolls with nothing by itself; it must be redrawn to read the new position.
void QLRTresorCurveView::ScrolledTo(std::int16_t, std::int16_t, bool) {
    if (CPPane* rule = mSource.TresorRule())
        rule->Invalidate();
}

void QLRTresorCurveView::ScrolledBy(std::int32_t, std::int32_t, bool) {
    if (CPPane* rule = mSource.TresorRule())
        rule->Invalidate();
}

void QLRTresorCurveView::Draw(CPGraphicEnv* env, const PaneRect& area, const PaneRect&) {
    if (env != nullptr)
        DrawImage(*env, Rect{area.top, area.left, area.bottom, area.right}, 0, 0, false);
}

void QLRTresorCurveView::DrawImage(CPGraphicEnv& env, const Rect& rect, std::int32_t h, std::int32_t v,
                                   bool printing) {
    // A copy of the cursor's state for this one drawing; in print it is withheld, which is how
    // DrawTresorImage knows the difference.
    const TresorCursor cursor{mCursor, mSelectionEnd, mCursorVisible};
    DrawTresorImage(mSource, env, rect, h, v, printing ? nullptr : &cursor);
}

// New balances can change the extremes, so they call for a new scale. A change of drawing or of
// currency leaves the columns and rows as they are here, and only a redraw is asked for.
void QLRTresorCurveView::ListenToMessage(CPBroadcaster&, OSType kind, std::int32_t number, void*) {
    if (kind == qlr_toto_message::kKind &&
        (number == qlr_toto_message::kReset || number == qlr_toto_message::kRecomputed ||
         number == qlr_toto_message::kTresorChanged)) {
        mSource.TresorRecomputeScale();
        return;
    }
    if ((kind == qlr_tresor_message::kKind && number == qlr_tresor_message::kDrawingChanged) ||
        (kind == qlr_module_message::kKind && number == qlr_module_message::kDeviseChanged))
        Invalidate();
}
