#pragma once
// Dates (CPDate, seconds since 1904) and their texts. Calendar work follows the user's calendar
// and time zone; dates built from a day, month and year sit at 12:00:00 local time. Days are
// counted and stepped by the calendar, never as 86,400 seconds: a day of a clock change lasts 23
// or 25 hours.

#include "framework/foundation/text/CPTypes.h"

#include <array>
#include <cstddef>
#include <cstdint>

// Conversions to and from the platform's seconds since 1970-01-01 00:00:00 UTC. From 1904 to 1969
// the seconds are negative. The way back truncates and clamps: before 1904 gives 0 (no date), after
// 2040-02-06 06:28:15 UTC the last date.
std::int64_t DateWithCPDate(CPDate date);
CPDate DateToCPDate(std::int64_t secondsSince1970);

// Construction and current values.
CPDate GetCurrentCPDate();  // the present instant, with its seconds
// Noon of that day. Month 0 is December of the year before, 13 January of the next and so on;
// years below 50 are 20xx and 50-99 19xx; a day beyond the month rolls over.
CPDate MakeCPDate(std::uint32_t day, std::uint32_t month, std::uint32_t year);
CPDate GetLastDayOfMonth(CPDate date);
CPDate GetLastWorkingDayOfMonth(CPDate date);
// The same date with one component replaced, at noon; a day the month lacks gives its last day.
CPDate ChangeCPDateDay(CPDate date, std::uint16_t day);
CPDate ChangeCPDateMonth(CPDate date, std::uint16_t month);  // month 1-12
CPDate ChangeCPDateYear(CPDate date, std::uint16_t year);
// The same local time of day, `days` calendar days later (earlier when negative), whatever clock
// changes lie between; kept within the dates a CPDate holds.
CPDate AddDaysToCPDate(CPDate date, std::int64_t days);
// n months later (n >= 0); a month of 0 counts as December of the year before.
void AddMonths(std::uint16_t& month, std::uint16_t& year, std::uint16_t n);

// Components, in local time. Weekdays run 1 Monday ... 7 Sunday.
std::uint16_t GetCPDateDay(CPDate date);
std::uint16_t GetCPDateMonth(CPDate date);
std::uint16_t GetCPDateYear(CPDate date);
std::uint16_t GetCurrentDay();
std::uint16_t GetCurrentMonth();
std::uint16_t GetCurrentYear();
std::uint16_t GetCPDateWeekday(CPDate date);
std::uint16_t GetCurrentWeekday();
std::uint16_t QuarterOfMonth(std::uint16_t month);
std::uint16_t GetCPDateQuarter(CPDate date);
bool IsWorkingWeekday(CPDate date);
bool IsNotSunday(CPDate date);

// Comparison by year, month, day and, with the time, hour, minute, second.
bool EqualCPDates(CPDate a, CPDate b, bool withTime);
// The difference (a - b) of the first component that differs; 0 when none does.
std::int32_t CompareCPDates(CPDate a, CPDate b, bool withTime);
// A number that orders dates as CompareCPDates does, worked out once per date.
std::int64_t CPDateSortKey(CPDate date, bool withTime);
// CPDateSortKey(date, false) of many dates, each instant worked out once while the object lives:
// the lines of a list mostly share their dates. It keeps the time zone of its first keys, so it
// lives for one job (a sort, a rebuild), no longer.
class CPDayKeyMemo {
public:
    std::int64_t Of(CPDate date);

private:
    struct Slot {
        CPDate date = 0;
        std::int64_t key = 0;  // 0: not worked out yet (a day key never is)
    };
    static constexpr std::size_t kSlots = 1024;
    std::array<Slot, kSlots> mSlots{};
};
// b's day number minus a's, each the date over 86,400 rounded half away from zero.
std::int32_t DaysBetweenCPDates(CPDate a, CPDate b);
// b's local calendar day less a's, whatever their times of day: dates made at noon in another
// zone, or on either side of a clock change, still count their days.
std::int32_t CalendarDaysBetween(CPDate a, CPDate b);
std::int32_t DayDifferenceInSeconds(CPDate a, CPDate b);

// Texts, written into a 256-byte Pascal string buffer.
// The short date of lists and fields ("12/05/24" in French), written in GMT; empty for 0.
void DateToPString(CPDate date, StringPtr text);
// The same text for the date's local calendar day, whatever its time and zone: a day chosen on a
// calendar (a curve's cursor) reads as that day where noon falls on another day in GMT.
void DayToPString(CPDate date, StringPtr text);
// The locale's short, medium and long styles, no time, local time.
void DateToShortPString(CPDate date, StringPtr text);
void DateToMediumPString(CPDate date, StringPtr text);
void DateToLongPString(CPDate date, StringPtr text);
void DateToTimePString(CPDate date, StringPtr text);  // "HH:mm:ss", local time
// Month 1-12 with an initial capital ("Janvier"); empty for any other month.
void GetMonthName(std::uint16_t month, StringPtr text);
// The same in the locale's short form ("Janv."), or narrow ("J"), for where room is short.
void GetShortMonthName(std::uint16_t month, bool narrow, StringPtr text);
// Weekday 1-7 (0 and 7 are Sunday), as the locale writes it ("lundi").
void GetWeekdayName(std::uint16_t weekday, StringPtr text);
void TwoDigitYearText(std::uint16_t year, StringPtr text);  // "05"
unsigned char GetDateSeparatorChar();

// The locale's order of day, month and year in its short dates.
enum : std::int16_t {
    kDateOrderMDY = 0,
    kDateOrderDMY = 1,
    kDateOrderYMD = 2,
    kDateOrderMYD = 3,
    kDateOrderDYM = 4,
    kDateOrderYDM = 5,
};
std::int16_t GetDateOrder();
// Forgets the cached date order, short date pattern and day texts (after a change of locale, and
// in tests).
void ResetDateTextCache();

// Reads what a user typed. An empty or blank text gives 0. True on success, with the date written;
// false leaves the date untouched. With previousMonth set, a text without a month falls in the
// month before this one.
bool TextToCPDate(ConstStringPtr text, CPDate& date, bool previousMonth);

// The pieces of the manual reading, for the parser's own use and its tests.
struct CPDateParts {
    std::int32_t year = 0;
    std::int32_t month = 0;
    std::int32_t day = 0;
};
constexpr std::int32_t kMissingDatePart = -1;
// Takes the next number (at most maxDigits digits) off the front of a working text, with the one
// separator after it; kMissingDatePart when there is none.
std::int32_t SplitDateText(StringPtr text, int maxDigits);
// Gives a part to the next field of the locale's order; state holds the field filled last
// (0 none, 1 day, 2 month, 3 year). False when the part is out of range.
bool AssignDateParts(CPDateParts& result, std::uint8_t& state, std::int32_t part, const CPDateParts& reference);

// Whether a text is a plain date ("12/05/2024") rather than a date expression ("12/05+3").
bool IsPlainDateText(ConstStringPtr text);
// Whether the first two numbers of an imported date read as day then month, or month then day.
bool IsDayMonthText(ConstStringPtr text);
bool IsMonthDayText(ConstStringPtr text);
// Rewrites a month-first date day-first ("05/12/2024" becomes "12/5/2024").
void SwapDayMonthText(StringPtr text);
