/*
 * Supplies the default answers of the calendar model and draws and tracks a month grid. In the
 * model, searching and clearing are written once over the virtual count, get and remove calls, so
 * a subclass that overrides those gets both. In the view, mDate selects the month, and the weekday
 * of its first day fixes where the grid starts. GetDayCell turns a date into a cell and
 * GetDateAtPoint turns a point into a date; drawing, clicking and the help queries are built on
 * these two.
 */
#include "framework/views/CPCalendar.h"

#include "framework/foundation/text/DateText.h"
#include "framework/graphics/CPGraphicEnv.h"
#include "framework/graphics/GraphicFunctions.h"

#include <cstring>

namespace {

constexpr std::int16_t kHeaderHeight = 22;
constexpr std::int32_t kSecondsPerDay = 86400;
// Six weeks of seven days, enough for a 31-day month that starts on a Sunday: 6 leading days plus
// 31 make 37.
constexpr int kGridDays = 42;
// Colour channels run from 0 to 65535; an 8-bit level is multiplied by 257, so 238 becomes 61166.
constexpr RGBColor kHeaderColor{61166, 61166, 61166};
constexpr RGBColor kGridColor{52428, 52428, 52428};
constexpr RGBColor kCalendarWhite{65535, 65535, 65535};
constexpr RGBColor kBlack{0, 0, 0};
constexpr RGBColor kOtherMonthColor{50688, 52530, 56832};
constexpr RGBColor kTodayColor{63744, 53504, 53504};
constexpr std::int16_t kBold = 1;

// Numbers months continuously across years, so neighbours differ by 1 even over New Year: December
// 2023 gives 24288 and January 2024 gives 24289.
std::int32_t MonthIndex(CPDate date) {
    return std::int32_t(GetCPDateYear(date)) * 12 + GetCPDateMonth(date);
}

// Dates count seconds, and the division drops the part within the day. Only the difference of two
// results is used.
std::int32_t DayNumber(CPDate date) {
    return static_cast<std::int32_t>(date / kSecondsPerDay);
}

// Noon of the first day of the date's month.
CPDate FirstOfMonth(CPDate date) {
    return MakeCPDate(1, GetCPDateMonth(date), GetCPDateYear(date));
}

// The integer division may leave up to 5 points over: a height of 327 leaves 305 below the band,
// which makes rows of 50 and a rest of 5.
std::int16_t RowHeight(const PaneRect& bounds) {
    return static_cast<std::int16_t>((bounds.bottom - bounds.top - kHeaderHeight) / 6);
}

std::int16_t ColumnWidth(const PaneRect& bounds) {
    return static_cast<std::int16_t>((bounds.right - bounds.left) / 7);
}

// The row height rounded down to a multiple of 4: below 100 the small fonts apply.
bool SmallRows(const PaneRect& bounds) {
    // A height of 99 counts as 96 and takes the small fonts, while 100 to 103 count as 100 and
    // take the large ones.
    return (RowHeight(bounds) / 4) * 4 < 100;
}

PaneRect Cell(const PaneRect& bounds, int column, int row) {
    const std::int16_t width = ColumnWidth(bounds);
    const std::int16_t height = RowHeight(bounds);
    PaneRect cell;
    cell.left = static_cast<std::int16_t>(bounds.left + (column - 1) * width);
    // The last column runs to the edge of the bounds to take up the division's rest: with a width
    // of 355, columns are 50 wide and the seventh spans 300 to 355.
    cell.right = column == 7 ? bounds.right : static_cast<std::int16_t>(cell.left + width);
    cell.top = static_cast<std::int16_t>(bounds.top + kHeaderHeight + (row - 1) * height);
    // The sixth row takes up the leftover height in the same way.
    cell.bottom = row == 6 ? bounds.bottom : static_cast<std::int16_t>(cell.top + height);
    return cell;
}

// Each word with a capital first letter.
void CapitalizeWords(StringPtr text) {
    bool start = true;
    // Pascal string: byte 0 holds the length and the characters start at 1.
    for (int i = 1; i <= text[0]; ++i) {
        // Only the letters a to z are changed; accented letters and other bytes stay as they are.
        if (start && text[i] >= 'a' && text[i] <= 'z')
            text[i] = static_cast<unsigned char>(text[i] - 'a' + 'A');
        // A space or a hyphen starts a new word, so "segunda-feira" becomes "Segunda-Feira".
        start = text[i] == ' ' || text[i] == '-';
    }
}

// The first item of the calendar's list whose identifier is the one asked; the other fetched go.
template <typename Item, typename Get>
bool FindItem(std::int32_t count, ConstStringPtr uid, Get get, std::unique_ptr<Item>& found) {
    for (std::int32_t index = 1; index <= count; ++index) {
        // A fresh pointer each round, so an item that does not match is destroyed before the next
        // is fetched.
        std::unique_ptr<Item> item;
        if (!get(index, item) || item == nullptr)
            continue;
        Str255 itemUID;
        // Starts as an empty string, so a GetUID that writes nothing leaves no random bytes to
        // compare.
        itemUID[0] = 0;
        item->GetUID(itemUID);
        // Compares the length byte together with the characters, so an identifier that merely
        // begins with the one asked for does not match.
        if (std::memcmp(itemUID, uid, static_cast<std::size_t>(uid[0]) + 1) == 0) {
            found = std::move(item);
            return true;
        }
    }
    // The caller's pointer is left untouched when nothing matches.
    return false;
}

template <typename Count, typename Remove>
bool RemoveAll(Count count, Remove remove) {
    // Removes index 1 each time, so no index has to be adjusted as the list shrinks. A refused
    // removal ends the loop, which would otherwise never finish.
    while (count() > 0)
        if (!remove(1))
            break;
    return count() == 0;
}

}  // namespace

// The model's bases.

void* CPCalendarItem::GetPlatformItem() {
    return nullptr;
}

CPDate CPCalendarEvent::GetStartDate() {
    return 0;
}

void CPCalendarEvent::SetStartDate(CPDate) {}

CPDate CPCalendarEvent::GetEndDate() {
    return 0;
}

void CPCalendarEvent::SetEndDate(CPDate) {}

void CPCalendarEvent::SetDates(CPDate, CPDate) {}

bool CPCalendarEvent::IsAllDay() {
    return true;
}

void CPCalendarEvent::SetAllDay(bool) {}

StringPtr CPCalendarEvent::GetTitle(StringPtr title) {
    // A zero length byte makes the text empty. The caller's buffer must exist, and it is also the
    // return value.
    title[0] = 0;
    return title;
}

void CPCalendarEvent::SetTitle(ConstStringPtr) {}

StringPtr CPCalendarEvent::GetNotes(StringPtr notes) {
    notes[0] = 0;
    return notes;
}

void CPCalendarEvent::SetNotes(ConstStringPtr) {}

bool CPCalendarEvent::Save() {
    return false;
}

CPDate CPCalendarToDo::GetDueDate() {
    return 0;
}

void CPCalendarToDo::SetDueDate(CPDate) {}

StringPtr CPCalendarToDo::GetTitle(StringPtr title) {
    title[0] = 0;
    return title;
}

void CPCalendarToDo::SetTitle(ConstStringPtr) {}

StringPtr CPCalendarToDo::GetNotes(StringPtr notes) {
    notes[0] = 0;
    return notes;
}

void CPCalendarToDo::SetNotes(ConstStringPtr) {}

bool CPCalendarToDo::Save() {
    return false;
}

bool CPCalendar::Open() {
    return false;
}

void CPCalendar::Close() {}

std::int32_t CPCalendar::CountEvents() {
    return 0;
}

bool CPCalendar::GetEvent(std::int32_t, std::unique_ptr<CPCalendarEvent>&) {
    return false;
}

bool CPCalendar::AddEvent(std::unique_ptr<CPCalendarEvent>&) {
    return false;
}

// The count is taken once, before the search. An event that cannot be fetched is skipped and does
// not end the search.
bool CPCalendar::FindEvent(ConstStringPtr uid, std::unique_ptr<CPCalendarEvent>& event) {
    return FindItem<CPCalendarEvent>(
        CountEvents(), uid, [this](std::int32_t index, std::unique_ptr<CPCalendarEvent>& item) {
            return GetEvent(index, item);
        },
        event);
}

bool CPCalendar::RemoveEvent(std::int32_t) {
    return false;
}

// With the base's count of 0 this is true at once, although RemoveEvent itself reports failure.
bool CPCalendar::RemoveAllEvents() {
    return RemoveAll([this] { return CountEvents(); }, [this](std::int32_t index) { return RemoveEvent(index); });
}

std::int32_t CPCalendar::CountToDos() {
    return 0;
}

bool CPCalendar::GetToDo(std::int32_t, std::unique_ptr<CPCalendarToDo>&) {
    return false;
}

bool CPCalendar::AddToDo(std::unique_ptr<CPCalendarToDo>&) {
    return false;
}

// Follows the same search as FindEvent, over the to-do calls.
bool CPCalendar::FindToDo(ConstStringPtr uid, std::unique_ptr<CPCalendarToDo>& toDo) {
    return FindItem<CPCalendarToDo>(
        CountToDos(), uid, [this](std::int32_t index, std::unique_ptr<CPCalendarToDo>& item) {
            return GetToDo(index, item);
        },
        toDo);
}

bool CPCalendar::RemoveToDo(std::int32_t) {
    return false;
}

bool CPCalendar::RemoveAllToDos() {
    return RemoveAll([this] { return CountToDos(); }, [this](std::int32_t index) { return RemoveToDo(index); });
}

// The month view.

CPCalendarView::CPCalendarView(CPCommandHandler* owner, CPPaneContainer* window, CPPaneContainer* parent,
                               std::uint32_t id, std::int32_t left, std::int32_t top, std::int32_t width,
                               std::int32_t height, std::uint32_t resizeFlags)
    : CPView(window, parent, id, left, top, width, height, resizeFlags), mOwner(owner), mDate(GetCurrentCPDate()) {}

CPCalendarView::~CPCalendarView() = default;

// Changes the month shown but keeps the selected day, which is simply not drawn while it lies
// outside the grid.
void CPCalendarView::SetDate(CPDate date) {
    mDate = date;
    Invalidate();
}

// Does not move the grid to the selected day's month; that takes a SetDate.
void CPCalendarView::SetSelectedDate(CPDate date) {
    mSelectedDate = date;
    Invalidate();
}

bool CPCalendarView::GetDayCell(const PaneRect& bounds, CPDate date, PaneRect& cell, bool& previousMonth,
                                bool& nextMonth) {
    previousMonth = false;
    nextMonth = false;
    const CPDate first = FirstOfMonth(mDate);
    const int firstWeekday = GetCPDateWeekday(first);
    const int column = GetCPDateWeekday(date);
    const std::int32_t shown = MonthIndex(mDate);
    const std::int32_t month = MonthIndex(date);
    int row = 0;
    if (month == shown) {
        // Weekdays count from Monday as 1. If the month starts on a Thursday (4), day 4 gives 6 /
        // 7 + 1 = row 1 and day 5 gives 7 / 7 + 1 = row 2.
        row = (GetCPDateDay(date) + firstWeekday - 2) / 7 + 1;
    } else {
        // Position in the grid, where 1 is the top left Monday and 42 the last Sunday. The first
        // of the month gets its own weekday number.
        const std::int32_t n = DayNumber(date) - DayNumber(first) + firstWeekday;
        if (month == shown - 1 && n >= 1) {
            // At most six days precede the first of the month, so they all fit in the first row.
            row = 1;
            previousMonth = true;
        } else if (month == shown + 1 && n < 36) {
            // Even a 28-day month starting on a Monday puts the next month's first day at position
            // 29, so its days never appear above row 5.
            row = 5;
            nextMonth = true;
        } else if (month == shown + 1 && n <= kGridDays) {
            // Positions 36 to 42 fill the last row.
            row = 6;
            nextMonth = true;
        } else {
            // The cell is left unset here, so callers must test the result before using it.
            return false;
        }
    }
    cell = Cell(bounds, column, row);
    return true;
}

void CPCalendarView::GetDateAtPoint(const PaneRect& bounds, PanePoint point, CPDate& date) {
    const std::int16_t width = ColumnWidth(bounds);
    const std::int16_t height = RowHeight(bounds);
    // A pane too small for the grid has a column width or row height of 0; taking column or row 1
    // then avoids dividing by zero.
    const int column = width != 0 ? (point.h - bounds.left) / width + 1 : 1;
    const int row = height != 0 ? (point.v - bounds.top - kHeaderHeight) / height + 1 : 1;
    const CPDate first = FirstOfMonth(mDate);
    // With the first on a Thursday, column 1 of row 1 gives 1 - 4 = -3 days, the Monday before;
    // column 4 of row 2 gives 7 days, the 8th.
    date = AddDaysToCPDate(first, column - GetCPDateWeekday(first) + 7 * (row - 1));
}

// The update rectangle is ignored: the whole grid is redrawn, with the area taken as the view's
// bounds.
void CPCalendarView::Draw(CPGraphicEnv* env, const PaneRect& area, const PaneRect&) {
    const PaneRect& bounds = area;
    env->SetRGBColor(kHeaderColor);
    env->FillRect(PaneRect{bounds.top, bounds.left, static_cast<std::int16_t>(bounds.top + kHeaderHeight),
                           bounds.right});
    env->SetTextAttributes(0, SmallRows(bounds) ? 12 : 14, kBold, 0);
    for (int day = 1; day <= 7; ++day) {
        // Only the left and right edges of this cell are used, so that the names line up with the
        // columns below.
        const PaneRect column = Cell(bounds, day, 1);
        Str255 name;
        GetWeekdayName(static_cast<std::uint16_t>(day), name);
        CapitalizeWords(name);
        // Set again for each name, because the separator line drawn in the previous round changed
        // the colour.
        env->SetRGBColor(kBlack);
        env->DrawTextInRect(3, column.left, column.right, 3, bounds.top,
                            static_cast<std::int16_t>(bounds.top + kHeaderHeight), name);
        if (day < 7) {
            env->SetRGBColor(kGridColor);
            env->MoveTo(column.right, bounds.top);
            env->LineTo(column.right, static_cast<std::int16_t>(bounds.top + kHeaderHeight));
        }
    }
    const CPDate first = FirstOfMonth(mDate);
    // Steps back to the Monday of the first week: 3 days if the month starts on a Thursday, none
    // if it starts on a Monday.
    const CPDate monday = AddDaysToCPDate(first, 1 - GetCPDateWeekday(first));
    for (int i = 0; i < kGridDays; ++i) {
        const CPDate date = AddDaysToCPDate(monday, i);
        PaneRect cell;
        bool previous = false;
        bool next = false;
        // GetDayCell is virtual, so an override can leave days out by returning false.
        if (!GetDayCell(bounds, date, cell, previous, next))
            continue;
        // The day must be painted before its selection, since DrawDay erases the whole cell.
        DrawDay(env, bounds, cell, date, previous, next);
        if (mSelectedDate != 0 && EqualCPDates(date, mSelectedDate, false))
            DrawSelection(env, bounds, cell, date, previous, next);
    }
    env->PenNormal();
}

void CPCalendarView::DrawDay(CPGraphicEnv* env, const PaneRect& bounds, const PaneRect& cell, CPDate date,
                             bool previousMonth, bool nextMonth) {
    const bool otherMonth = previousMonth || nextMonth;
    env->SetBackColor(kCalendarWhite);
    env->EraseRect(cell);
    // Today is tested first, so its tint wins over the colour for days of a neighbouring month.
    if (EqualCPDates(date, GetCurrentCPDate(), false))
        env->SetRGBColor(kTodayColor);
    else
        env->SetRGBColor(otherMonth ? kOtherMonthColor : kCalendarWhite);
    env->FillRect(cell);
    env->SetRGBColor(otherMonth ? kCalendarWhite : kBlack);
    if (SmallRows(bounds))
        env->SetTextAttributes(0, 9, 0, 0);
    else
        env->SetTextAttributes(0, 14, kBold, 0);
    const auto left = static_cast<std::int16_t>(cell.left + 5);
    const auto right = static_cast<std::int16_t>(cell.right - 5);
    const auto top = static_cast<std::int16_t>(cell.top + 2);
    const auto bottom = static_cast<std::int16_t>(cell.top + 15);
    // Days of the previous month appear only in the first row, so the left edge alone identifies
    // the top left cell.
    const bool firstCell = previousMonth && cell.left == bounds.left;
    // Names the month wherever a new one begins. For May 2025, which starts on a Thursday, the
    // name stands at 28 April, 1 May and 1 June.
    if ((GetCPDateDay(date) == 1 && !previousMonth) || firstCell) {
        Str255 month;
        GetMonthName(GetCPDateMonth(date), month);
        env->DrawTextInRect(1, left, right, 3, top, bottom, month);
    }
    Str255 day;
    NumToPString(GetCPDateDay(date), day);
    env->DrawTextInRect(2, left, right, 3, top, bottom, day);
    env->SetRGBColor(kGridColor);
    // One point larger to the right and below, so that neighbouring cells share a grid line
    // instead of drawing two side by side.
    env->FrameRect(PaneRect{cell.top, cell.left, static_cast<std::int16_t>(cell.bottom + 1),
                            static_cast<std::int16_t>(cell.right + 1)});
}

void CPCalendarView::DrawSelection(CPGraphicEnv* env, const PaneRect&, const PaneRect& cell, CPDate, bool, bool) {
    env->FillRectAlpha(cell);
}

bool CPCalendarView::GetDayHelpText(PanePoint, CPDate, const PaneRect&, CPPString&, PaneRect&) {
    return false;
}

bool CPCalendarView::GetDayPointHelp(PanePoint, CPDate, const PaneRect&, CPPString&, PaneRect&, void*) {
    return false;
}

bool CPCalendarView::Click(CPGraphicEnv* env, PanePoint, std::int16_t, std::int16_t clickCount, std::uint16_t) {
    if (clickCount != 1)
        return false;
    PaneRect bounds;
    GetBounds(bounds);
    // The body runs at least once, so a click released at once still selects a day.
    do {
        PanePoint point{};
        // Reads the current position each round instead of using the click's point, which would
        // not follow the mouse.
        GetMousePosition(point);
        CPDate date = 0;
        GetDateAtPoint(bounds, point, date);
        // Repaints only when the pointer reaches another day, not on every round of the loop.
        if (mSelectedDate == 0 || !EqualCPDates(date, mSelectedDate, false)) {
            PaneRect cell;
            bool previous = false;
            bool next = false;
            // Repaints the old day without its selection, provided it has a cell in the month
            // shown.
            if (mSelectedDate != 0 && GetDayCell(bounds, mSelectedDate, cell, previous, next)) {
                DrawDay(env, bounds, cell, mSelectedDate, previous, next);
                InvalidateRect(cell);
            }
            mSelectedDate = date;
            if (GetDayCell(bounds, date, cell, previous, next)) {
                DrawDay(env, bounds, cell, date, previous, next);
                // Painted directly so that the mark follows the mouse during the loop; the cell is
                // also invalidated for a regular redraw.
                DrawSelection(env, bounds, cell, date, previous, next);
                InvalidateRect(cell);
            }
        }
    } while (StillDown());
    // The result is false even after a new selection, and the owner is not told of the change
    // here.
    return false;
}

bool CPCalendarView::GetHelpText(PanePoint point, CPPString& text, PaneRect& area) {
    // Capturing by reference works because DayHelp calls the function before it returns; the day's
    // hook fills text and area directly.
    return DayHelp(point, [&](CPDate date, const PaneRect& cell) {
        return GetDayHelpText(point, date, cell, text, area);
    });
}

bool CPCalendarView::GetPointHelp(PanePoint point, CPPString& text, PaneRect& area) {
    return DayHelp(point, [&](CPDate date, const PaneRect& cell) {
        return GetDayPointHelp(point, date, cell, text, area, nullptr);
    });
}

// Shared path of both help queries: it finds the day and its cell, then leaves the reply to the
// function passed in.
bool CPCalendarView::DayHelp(PanePoint point, const std::function<bool(CPDate, const PaneRect&)>& answer) {
    PaneRect bounds;
    GetBounds(bounds);
    CPDate date = 0;
    GetDateAtPoint(bounds, point, date);
    PaneRect cell;
    bool previous = false;
    bool next = false;
    // Outside the grid the pointer tells nothing more.
    if (!GetDayCell(bounds, date, cell, previous, next))
        return true;
    return answer(date, cell);
}
