/*
 * Checks the date functions built on CPDate, an unsigned 32-bit count of seconds from the start of
 * 1904 in which 0 stands for no date. Most tests build an instant with MakeCPDate or At, pass it
 * to the function under test, and compare the result as a number or as text made by Local or Text.
 * Clock, time zone and locale are overrides shared by the process, so a test sets them before it
 * makes or reads the dates that depend on them. Some results are kept between calls, and several
 * tests repeat a call or switch an override to show that a kept value is neither wrong nor stale.
 */
#include "framework/foundation/text/DateText.h"

#include "platform/locale/Calendar.h"
#include "platform/locale/Locale.h"
#include "platform/text/TextServices.h"
#include "platform/time/Clock.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/LocaleTesting.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using testing_pstring::P;

namespace {

// 66 years with 17 leap days make 24,107 days, and 24,107 * 86,400 = 2,082,844,800. Adding it
// turns seconds since 1970 into a CPDate.
constexpr std::int64_t kSeconds1904To1970 = 2082844800;
// 2024-05-15 12:00 in Paris (a Wednesday), and 2024-01-15 12:00.
using testing_locale::kMay15Noon;
constexpr std::int64_t kJanuary15Noon = 1705316400;
// 2024-05-12 12:00 in Paris, a Sunday.
constexpr CPDate kMay12Noon = 3798352800u;
// Top of the 32-bit range. MakeCPDate, DateToCPDate and AddDaysToCPDate stop at this value when a
// result would pass it, while TextToCPDate refuses such a date.
constexpr CPDate kLastCPDate = 0xFFFFFFFFu;

// "2024-05-12 12:00:00", in local time.
std::string Local(CPDate date) {
    // Both halves are read in the zone in force at the time of the call, so the same date gives
    // another string after SetTimeZoneOverride. The time arrives as a Pascal string, with its
    // length in the first byte, and has to be converted before it can be joined to the day.
    Str255 time;
    DateToTimePString(date, time);
    char day[32];
    std::snprintf(day, sizeof day, "%04u-%02u-%02u ", GetCPDateYear(date), GetCPDateMonth(date), GetCPDateDay(date));
    return day + platform::PStringToUtf8(time);
}

CPDate At(std::int64_t secondsSince1970) {
    // The cast wraps instead of clamping, unlike DateToCPDate, so this suits only instants between
    // 1904 and February 2040. That independence lets it supply expected values for DateToCPDate.
    return static_cast<CPDate>(secondsSince1970 + kSeconds1904To1970);
}

// Write is any callable taking a CPDate and a Str255 to fill, which lets the DateTo... functions
// and DayToPString be passed by name.
template <typename Write>
std::string Text(Write write, CPDate date) {
    Str255 text;
    write(date, text);
    return platform::PStringToUtf8(text);
}

// Tests that set nothing themselves expect Paris time, French texts and a clock at noon of 15 May
// 2024, so the base fixture has to provide these. Several tests end with another zone, clock or
// locale still in force and rely on the fixture to put things back for the next one.
class DateTextTest : public testing_locale::ParisTest {
protected:
    static void UseLocale(const char* name) { testing_locale::UseLocale(name); }
};

// --- Platform seconds ---

TEST_F(DateTextTest, PlatformSecondsAreSignedAndClampedOnTheWayBack) {
    // The conversion is a plain shift by the 1904 offset, so 0 is shifted like any other value:
    // the first CPDate is a negative number of platform seconds.
    EXPECT_EQ(DateWithCPDate(0), -kSeconds1904To1970);
    EXPECT_EQ(DateWithCPDate(static_cast<CPDate>(kSeconds1904To1970)), 0);
    // A date between 1904 and 1970 is negative in platform seconds and must survive the round
    // trip; an unsigned step on the way would turn it into a huge positive number.
    const CPDate in1950 = MakeCPDate(1, 6, 1950);
    EXPECT_LT(DateWithCPDate(in1950), 0);
    EXPECT_EQ(DateToCPDate(DateWithCPDate(in1950)), in1950);
    EXPECT_EQ(DateToCPDate(-kSeconds1904To1970 - 1), 0u) << "before 1904 is no date";
    // The sum is made in 64 bits, so it really is one second past the last date, 2,212,122,496,
    // and does not wrap to 0 before the call.
    EXPECT_EQ(DateToCPDate(kLastCPDate - kSeconds1904To1970 + 1), kLastCPDate);
    EXPECT_EQ(DateToCPDate(kMay15Noon), At(kMay15Noon));
}

TEST_F(DateTextTest, TodayComesFromTheProcessClockInLocalTime) {
    EXPECT_EQ(GetCurrentCPDate(), At(kMay15Noon));
    EXPECT_EQ(GetCurrentDay(), 15);
    EXPECT_EQ(GetCurrentMonth(), 5);
    EXPECT_EQ(GetCurrentYear(), 2024);
    // Weekdays count from Monday as 1, so this Wednesday is 3.
    EXPECT_EQ(GetCurrentWeekday(), 3);
    // 23:30 UTC on 31 December is already New Year's Day in Paris.
    platform::SetClockOverride(1704065400);
    EXPECT_EQ(Local(GetCurrentCPDate()), "2024-01-01 00:30:00");
}

// --- Building dates ---

TEST_F(DateTextTest, MakeCPDatePlacesTheDayAtNoonWithCarriesAndTwoDigitYears) {
    // Arguments run day, month, year, and the result is noon in the current zone. Months outside 1
    // to 12 carry into the year: month 0 is December of the year before, and month 25 of 2024 is
    // January 2026. Days carry too: 31 April becomes 1 May, and day 0 of March becomes 29
    // February. A two-digit year is widened before the month carries, since month 0 of 50 gives
    // December 1949; carrying first would leave 49, which reads as 2049.
    EXPECT_EQ(MakeCPDate(12, 5, 2024), kMay12Noon);
    struct Case {
        std::uint32_t day, month, year;
        const char* expected;
    } cases[] = {
        {1, 0, 2024, "2023-12-01 12:00:00"},  {1, 13, 2024, "2025-01-01 12:00:00"},
        {1, 24, 2024, "2025-12-01 12:00:00"}, {1, 25, 2024, "2026-01-01 12:00:00"},
        {1, 5, 24, "2024-05-01 12:00:00"},    {1, 5, 39, "2039-05-01 12:00:00"},
        {1, 5, 50, "1950-05-01 12:00:00"},    {1, 0, 50, "1949-12-01 12:00:00"},
        {31, 4, 2024, "2024-05-01 12:00:00"}, {0, 3, 2024, "2024-02-29 12:00:00"},
        {15, 1, 2024, "2024-01-15 12:00:00"},  // winter time as well as summer time
    };
    for (const Case& c : cases)
        EXPECT_EQ(Local(MakeCPDate(c.day, c.month, c.year)), c.expected) << c.day << "/" << c.month << "/" << c.year;
    EXPECT_EQ(MakeCPDate(1, 1, 1900), 0u) << "before 1904";
    EXPECT_EQ(MakeCPDate(1, 1, 2100), kLastCPDate);
    EXPECT_EQ(MakeCPDate(1, 5, 49), kLastCPDate) << "2049 is past the last date";
}

TEST_F(DateTextTest, NoonDatesKeepTheirDayInOtherTimeZones) {
    // Noon in Paris in May is 10:00 UTC. That is 22:00 in Auckland and exactly 00:00 in Honolulu,
    // both still on 12 May, so these zones come close to either end of the day.
    const CPDate date = MakeCPDate(12, 5, 2024);
    // From twelve hours ahead of Paris to twelve behind.
    for (const char* zone : {"Pacific/Auckland", "Asia/Tokyo", "UTC", "America/Los_Angeles", "Pacific/Honolulu"}) {
        platform::SetTimeZoneOverride(zone);
        EXPECT_EQ(GetCPDateDay(date), 12) << zone;
    }
}

// Days counted by the calendar where the seconds would round them otherwise: across a clock
// change where noon sits half a day past midnight GMT, and from a period made in Paris read in
// another zone.
TEST_F(DateTextTest, CalendarDaysCountTheLocalDays) {
    const CPDate madeInParis = MakeCPDate(1, 1, 2024);
    const struct {
        const char* zone;
        // 0 asks for 1 January 2024 to be built in the case's own zone, inside the loop, once that
        // zone is in force.
        CPDate from;
        std::uint32_t day;
        std::uint32_t month;
        // Rounding seconds would miss these counts by a day. Noon of 1 January in London is 12:00
        // GMT and rounds up, while noon of 1 July is 11:00 GMT and rounds down, which gives 181 in
        // place of 182. For the Paris date read in UTC, 11:00 rounds down and 12:00 on 20 May
        // rounds up, which gives 141 in place of 140.
        std::int32_t days;
    } cases[] = {
        {"UTC", madeInParis, 20, 5, 140},
        {"America/Los_Angeles", madeInParis, 20, 5, 140},
        {"Europe/London", 0, 1, 7, 182},  // from 1 January, noon in winter time
        {"Europe/London", 0, 1, 1, 0},
    };
    for (const auto& c : cases) {
        platform::SetTimeZoneOverride(c.zone);
        const CPDate from = c.from != 0 ? c.from : MakeCPDate(1, 1, 2024);
        const CPDate to = MakeCPDate(c.day, c.month, 2024);
        EXPECT_EQ(CalendarDaysBetween(from, to), c.days) << c.zone;
        // Swapping the arguments must only change the sign; rounding that favoured one direction
        // would show up here.
        EXPECT_EQ(CalendarDaysBetween(to, from), -c.days) << c.zone;
        EXPECT_EQ(CalendarDaysBetween(to, to + 11 * 3600), 0) << c.zone << ": 23:00 the same day";
    }
}

// The short date of a day, as a calendar's cursor names it: its local day in every zone, at noon
// and at either end of the day, where the instant's GMT day would be another.
TEST_F(DateTextTest, ADaysShortDateIsItsLocalDay) {
    EXPECT_EQ(Text(DayToPString, 0), "");
    for (const char* zone : {"Pacific/Kiritimati", "Pacific/Auckland", "Europe/Paris", "UTC", "America/Los_Angeles"}) {
        // The zone has to be set before LocalInstant builds the three instants, as they are local
        // times of that zone. In Kiritimati, 14 hours ahead, 00:00:30 on the 18th is 10:00:30 GMT
        // on the 17th; in Los Angeles, 23:59:30 is already the 19th in GMT.
        platform::SetTimeZoneOverride(zone);
        for (const std::int64_t instant : {platform::LocalInstant(2026, 12, 18, 0, 0, 30),
                                           platform::LocalInstant(2026, 12, 18, 12, 0, 0),
                                           platform::LocalInstant(2026, 12, 18, 23, 59, 30)})
            EXPECT_EQ(Text(DayToPString, At(instant)), "18/12/26") << zone << " " << instant;
    }
}

TEST_F(DateTextTest, ComponentsFollowAChangeOfZoneAfterBeingAskedFor) {
    const CPDate lateEvening = At(1715815800);  // 2024-05-15 23:30 UTC, past midnight in Paris
    // The same instant is asked for under alternating zones, so components remembered by instant
    // alone would go stale at the first switch. The sort key with false is the local day written
    // as year, month, day: 2024-05-15 gives 20240515.
    platform::SetTimeZoneOverride("UTC");
    EXPECT_EQ(GetCPDateDay(lateEvening), 15);
    EXPECT_EQ(CPDateSortKey(lateEvening, false), 20240515);
    platform::SetTimeZoneOverride("Europe/Paris");
    EXPECT_EQ(GetCPDateDay(lateEvening), 16);
    EXPECT_EQ(CPDateSortKey(lateEvening, false), 20240516);
    platform::SetTimeZoneOverride("UTC");
    EXPECT_EQ(GetCPDateDay(lateEvening), 15);
}

// The memo gives each instant its own day, whatever it met before: instants of one day, the same
// day years apart (sharing a slot), both sides of midnight, and no date.
TEST_F(DateTextTest, TheDayKeyMemoGivesTheKeyOfEachInstant) {
    const CPDate noon = MakeCPDate(15, 5, 2024);
    const std::vector<CPDate> dates = {noon,
                                       noon + 3600,
                                       noon - 12 * 3600 - 1,  // 23:59:59 the day before
                                       noon - 12 * 3600,      // midnight
                                       noon + 1024 * 86400,   // the same slot, 1,024 days later
                                       noon,
                                       MakeCPDate(31, 12, 1999),
                                       0,
                                       kLastCPDate};
    // One memo serves both rounds. The second round meets the entries left by the first, including
    // the slot shared by two days 1,024 days apart, so an entry taken without checking its day
    // would give the wrong key.
    CPDayKeyMemo memo;
    for (int round = 0; round < 2; ++round)
        for (const CPDate date : dates)
            EXPECT_EQ(memo.Of(date), CPDateSortKey(date, false)) << date;
}

TEST_F(DateTextTest, ChangingAComponentStaysInTheTargetMonthAtNoon) {
    const CPDate morning = MakeCPDate(10, 4, 2024) - 4 * 3600 + 15 * 60;  // 10 April 08:15
    const CPDate leapDay = MakeCPDate(29, 2, 2024);
    const CPDate january31 = MakeCPDate(31, 1, 2024);
    EXPECT_EQ(Local(ChangeCPDateDay(morning, 5)), "2024-04-05 12:00:00");
    // Too large a day stops at the end of the month, 30 April here, whereas MakeCPDate carries 31
    // April over to 1 May. The changes of month and year below keep to the target month in the
    // same way. The result is moved to noon, so the 08:15 of the starting date is lost.
    EXPECT_EQ(Local(ChangeCPDateDay(morning, 31)), "2024-04-30 12:00:00");
    EXPECT_EQ(Local(ChangeCPDateMonth(january31, 2)), "2024-02-29 12:00:00");
    EXPECT_EQ(Local(ChangeCPDateMonth(january31, 11)), "2024-11-30 12:00:00");
    EXPECT_EQ(Local(ChangeCPDateYear(leapDay, 2025)), "2025-02-28 12:00:00");
    EXPECT_EQ(Local(ChangeCPDateYear(leapDay, 2028)), "2028-02-29 12:00:00");
    // Day 0 would step back through the months forever; it counts as the 1st.
    EXPECT_EQ(Local(ChangeCPDateDay(morning, 0)), "2024-04-01 12:00:00");
}

TEST_F(DateTextTest, LastDaysOfMonths) {
    EXPECT_EQ(Local(GetLastDayOfMonth(MakeCPDate(10, 2, 2024))), "2024-02-29 12:00:00");
    EXPECT_EQ(Local(GetLastDayOfMonth(MakeCPDate(10, 12, 2024))), "2024-12-31 12:00:00");
    // March 2024 and June 2024 end on a Sunday, August 2024 on a Saturday, May 2024 on a Friday.
    // Whole days back from noon of 31 March cross the change to summer time and stay at noon.
    EXPECT_EQ(Local(GetLastWorkingDayOfMonth(MakeCPDate(3, 3, 2024))), "2024-03-29 12:00:00");
    EXPECT_EQ(Local(GetLastWorkingDayOfMonth(MakeCPDate(3, 6, 2024))), "2024-06-28 12:00:00");
    EXPECT_EQ(Local(GetLastWorkingDayOfMonth(MakeCPDate(3, 8, 2024))), "2024-08-30 12:00:00");
    EXPECT_EQ(Local(GetLastWorkingDayOfMonth(MakeCPDate(3, 5, 2024))), "2024-05-31 12:00:00");
}

TEST_F(DateTextTest, DaysAreAddedByTheCalendarKeepingTheTimeOfDayAcrossClockChanges) {
    struct Case {
        CPDate from;
        std::int64_t days;
        const char* expected;
    };
    // 23:30 on the eve of the change to summer time.
    const CPDate lateEvening = MakeCPDate(30, 3, 2024) + 11 * 3600 + 1800;
    const Case cases[] = {
        {MakeCPDate(30, 3, 2024), 1, "2024-03-31 12:00:00"},   // a day of 23 hours
        {MakeCPDate(1, 3, 2024), 30, "2024-03-31 12:00:00"},
        {MakeCPDate(2, 4, 2024), -3, "2024-03-30 12:00:00"},
        {MakeCPDate(26, 10, 2024), 1, "2024-10-27 12:00:00"},  // a day of 25 hours
        {MakeCPDate(26, 10, 2024), 3, "2024-10-29 12:00:00"},
        {MakeCPDate(29, 10, 2024), -3, "2024-10-26 12:00:00"},
        {lateEvening, 1, "2024-03-31 23:30:00"},  // 86,400 seconds would reach 1 April
        {MakeCPDate(1, 1, 2024), 7 * 53, "2025-01-06 12:00:00"},  // 2024 has 366 days
        {MakeCPDate(12, 5, 2024), 0, "2024-05-12 12:00:00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Local(AddDaysToCPDate(c.from, c.days)), c.expected) << Local(c.from) << " + " << c.days;
    EXPECT_EQ(AddDaysToCPDate(MakeCPDate(2, 1, 1904), -10), 0u) << "before 1904: no date";
    EXPECT_EQ(AddDaysToCPDate(kLastCPDate - 100, 2), kLastCPDate) << "kept within the dates there are";
    // 2^40 has its low 32 bits all zero, so a day count narrowed to 32 bits would add nothing and
    // return 12 May 2024 in place of the last date.
    EXPECT_EQ(AddDaysToCPDate(MakeCPDate(12, 5, 2024), std::int64_t{1} << 40), kLastCPDate);
}

TEST_F(DateTextTest, AddMonthsCarriesIntoTheYears) {
    struct Case {
        std::uint16_t month, year, n, month2, year2;
    } cases[] = {
        {11, 2024, 3, 2, 2025}, {1, 2024, 24, 1, 2026}, {12, 2024, 0, 12, 2024}, {0, 2024, 0, 12, 2023}, {0, 2024, 1, 1, 2024},
    };
    for (const Case& c : cases) {
        std::uint16_t month = c.month, year = c.year;
        // Month and year are passed by reference and rewritten. November 2024 plus 3 is month 14,
        // hence February 2025. Month 0 is accepted as December of the year before: with n = 0 it
        // becomes 12/2023, and with n = 1 it becomes 1/2024.
        AddMonths(month, year, c.n);
        EXPECT_EQ(month, c.month2) << c.month << "/" << c.year << " + " << c.n;
        EXPECT_EQ(year, c.year2) << c.month << "/" << c.year << " + " << c.n;
    }
}

// --- Components and comparison ---

TEST_F(DateTextTest, WeekdaysRunFromMondayToSunday) {
    const CPDate sunday = kMay12Noon;
    // The first date is a Sunday, so the list opens with 7 and then runs from Monday, 1, to
    // Saturday, 6. Saturday is the day on which IsWorkingWeekday and IsNotSunday disagree.
    const std::uint16_t expected[] = {7, 1, 2, 3, 4, 5, 6};
    for (int i = 0; i < 7; ++i) {
        const CPDate date = sunday + static_cast<CPDate>(i) * 86400;
        EXPECT_EQ(GetCPDateWeekday(date), expected[i]) << Local(date);
        EXPECT_EQ(IsWorkingWeekday(date), expected[i] <= 5) << Local(date);
        EXPECT_EQ(IsNotSunday(date), expected[i] != 7) << Local(date);
    }
}

TEST_F(DateTextTest, QuartersOfMonths) {
    const std::uint16_t quarters[] = {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4};
    for (std::uint16_t month = 1; month <= 12; ++month) {
        EXPECT_EQ(QuarterOfMonth(month), quarters[month - 1]) << month;
        EXPECT_EQ(GetCPDateQuarter(MakeCPDate(1, month, 2024)), quarters[month - 1]) << month;
    }
}

TEST_F(DateTextTest, ComparisonsGiveTheFirstDifferingComponentInLocalTime) {
    const CPDate a = MakeCPDate(12, 5, 2024);
    // The result is the signed difference of the first component that differs, without saying
    // which one: 2 here is years, -3 is months and 3 is days. Callers can rely on its sign and on
    // zero, but not on its size as a length of time.
    EXPECT_EQ(CompareCPDates(MakeCPDate(12, 5, 2026), a, false), 2);
    EXPECT_EQ(CompareCPDates(MakeCPDate(12, 2, 2024), a, false), -3);
    EXPECT_EQ(CompareCPDates(MakeCPDate(15, 5, 2024), a, false), 3);
    EXPECT_EQ(CompareCPDates(a + 90, a, false), 0);
    // With the time included, 12:01:30 against 12:00:00 differs first in the minutes, so the
    // result is 1 and the 30 seconds are not reached.
    EXPECT_EQ(CompareCPDates(a + 90, a, true), 1) << "a minute and a half later";
    EXPECT_EQ(CompareCPDates(a + 30, a, true), 30);
    EXPECT_TRUE(EqualCPDates(a + 3600, a, false));
    EXPECT_FALSE(EqualCPDates(a + 3600, a, true));
    // 23:30 and 00:30 in Paris are both 12 May in GMT, yet two days here.
    const CPDate lateEvening = a + 11 * 3600 + 1800;
    EXPECT_EQ(Local(lateEvening), "2024-05-12 23:30:00");
    EXPECT_FALSE(EqualCPDates(lateEvening, lateEvening + 3600, false));
}

TEST_F(DateTextTest, DaysBetweenRoundsEachDateToAWholeDay) {
    EXPECT_EQ(DaysBetweenCPDates(MakeCPDate(12, 5, 2024), MakeCPDate(15, 5, 2024)), 3);
    EXPECT_EQ(DaysBetweenCPDates(MakeCPDate(15, 5, 2024), MakeCPDate(12, 5, 2024)), -3);
    // The two noons are 11:00 and 10:00 GMT, an hour short of 31 full days. Dividing the
    // difference in seconds would give 30; rounding each date down to its own day first gives 31.
    EXPECT_EQ(DaysBetweenCPDates(MakeCPDate(1, 3, 2024), MakeCPDate(1, 4, 2024)), 31) << "across the change to summer time";
    EXPECT_EQ(DaysBetweenCPDates(0, 43200), 1) << "half a day rounds up";
    EXPECT_EQ(DaysBetweenCPDates(0, 43199), 0);
    // The difference is a whole number of days expressed in seconds, so it is a multiple of
    // 86,400.
    EXPECT_EQ(DayDifferenceInSeconds(MakeCPDate(12, 5, 2024), MakeCPDate(15, 5, 2024)), 3 * 86400);
}

// --- Texts ---

TEST_F(DateTextTest, MainShortDateHasTwoDigitYearsAndIsWrittenInGmt) {
    EXPECT_EQ(Text(DateToPString, 0), "");
    EXPECT_EQ(Text(DateToPString, kMay12Noon), "12/05/24");
    EXPECT_EQ(Text(DateToPString, MakeCPDate(3, 1, 2005)), "03/01/05");
    // 00:30 on 13 May in Paris is still 12 May in GMT.
    EXPECT_EQ(Text(DateToPString, kMay12Noon + 12 * 3600 + 1800), "12/05/24");
}

// Each day's text is kept once written: it must stay the formatter's for every instant of the
// day, on either side of midnight GMT, and follow a new locale's pattern.
TEST_F(DateTextTest, ShortDatesOfKeptDaysMatchTheFormatterUntilTheLocaleChanges) {
    // The list starts from 1 and not 0, because 0 is no date and gets an empty text where the
    // formatter would write a day.
    const CPDate dates[] = {kMay12Noon,
                            kMay12Noon + 12 * 3600 - 1,  // 23:59:59 GMT
                            kMay12Noon + 12 * 3600,      // midnight GMT: the next day
                            kMay12Noon - 12 * 3600 + 1,
                            kMay12Noon + 1024 * 86400,  // a day that shares its place in the memo
                            MakeCPDate(29, 2, 2024),
                            MakeCPDate(31, 12, 1999),
                            MakeCPDate(1, 1, 1905),
                            1,
                            kLastCPDate};
    // The expected text comes straight from the platform, with the pattern spelled out and the
    // zone fixed to GMT, so it does not pass through DateToPString or the texts it keeps.
    const auto formatter = [](CPDate date, const char* pattern) {
        return platform::FormatInstant(DateWithCPDate(date), pattern, platform::DateZone::Gmt);
    };
    // French returns after English so that texts kept under either locale would be noticed if they
    // outlived the switch.
    for (const auto& [locale, pattern] : {std::pair{"fr_FR", "dd/MM/yy"}, std::pair{"en_US", "M/d/yy"},
                                          std::pair{"fr_FR", "dd/MM/yy"}}) {
        UseLocale(locale);
        // The first pass writes the texts and the second asks for the same days again, when they
        // may come from the kept ones.
        for (int pass = 0; pass < 2; ++pass) {
            for (const CPDate date : dates)
                EXPECT_EQ(Text(DateToPString, date), formatter(date, pattern)) << locale << " " << date;
        }
    }
}

// The month names are kept once made: a new locale must be seen, even one set without forgetting
// the date texts.
TEST_F(DateTextTest, KeptMonthNamesFollowTheLocale) {
    const struct {
        const char* locale;
        // True goes through UseLocale, which also clears the kept date texts; false changes only
        // the platform's locale, and the month names must notice that by themselves.
        bool resetTexts;
        const char* january;
        const char* august;
    } cases[] = {{"fr_FR", true, "Janvier", "Août"},
                 {"en_US", false, "January", "August"},
                 {"fr_FR", false, "Janvier", "Août"},
                 {"en_US", true, "January", "August"}};
    for (const auto& c : cases) {
        if (c.resetTexts)
            UseLocale(c.locale);
        else
            platform::SetLocaleOverride(c.locale);
        for (int pass = 0; pass < 2; ++pass) {
            Str255 text;
            GetMonthName(1, text);
            EXPECT_EQ(platform::PStringToUtf8(text), c.january) << c.locale;
            GetMonthName(8, text);
            EXPECT_EQ(platform::PStringToUtf8(text), c.august) << c.locale;
            // The buffer still holds the name for August, so a length byte of 0 shows that a
            // number out of range writes an empty string and does not leave the buffer alone.
            GetMonthName(13, text);
            EXPECT_EQ(text[0], 0) << c.locale;
        }
    }
}

TEST_F(DateTextTest, LocaleStylesAndTimeAreWrittenInLocalTime) {
    const CPDate january = MakeCPDate(12, 1, 2024);
    EXPECT_EQ(Text(DateToShortPString, kMay12Noon), "12/05/2024");
    EXPECT_EQ(Text(DateToMediumPString, january), "12 janv. 2024");
    EXPECT_EQ(Text(DateToLongPString, january), "12 janvier 2024");
    EXPECT_EQ(Text(DateToMediumPString, MakeCPDate(12, 2, 2024)), "12 févr. 2024");
    EXPECT_EQ(Text(DateToTimePString, kMay12Noon + 7 * 3600 + 65), "19:01:05");
    // Half past midnight in Paris gives the 13th here, while DateToPString, which writes in GMT,
    // gives the 12th for the same instant.
    EXPECT_EQ(Text(DateToShortPString, kMay12Noon + 12 * 3600 + 1800), "13/05/2024");
}

TEST_F(DateTextTest, MonthAndWeekdayNames) {
    // French month names come capitalised and weekday names in lower case. The ends differ too:
    // months 0 and 13 have no name, but weekday 0 is Sunday, just like 7.
    struct Case {
        std::uint16_t number;
        const char* name;
    } months[] = {{1, "Janvier"}, {2, "Février"}, {8, "Août"}, {12, "Décembre"}, {0, ""}, {13, ""}},
      weekdays[] = {{1, "lundi"}, {3, "mercredi"}, {7, "dimanche"}, {0, "dimanche"}};
    for (const Case& c : months) {
        Str255 text;
        GetMonthName(c.number, text);
        EXPECT_EQ(platform::PStringToUtf8(text), c.name) << c.number;
    }
    for (const Case& c : weekdays) {
        Str255 text;
        GetWeekdayName(c.number, text);
        EXPECT_EQ(platform::PStringToUtf8(text), c.name) << c.number;
    }
}

TEST_F(DateTextTest, TwoDigitYearsAndTheSeparator) {
    const std::pair<std::uint16_t, const char*> cases[] = {{2005, "05"}, {1999, "99"}, {2000, "00"}, {2024, "24"}};
    for (const auto& [year, text] : cases) {
        Str255 out;
        TwoDigitYearText(year, out);
        EXPECT_EQ(testing_pstring::Bytes(out), text) << year;
    }
    EXPECT_EQ(GetDateSeparatorChar(), '/');
}

TEST_F(DateTextTest, DateOrderFollowsTheLocaleAndIsCachedUntilReset) {
    const std::pair<const char*, std::int16_t> cases[] = {
        {"fr_FR", kDateOrderDMY}, {"en_US", kDateOrderMDY}, {"ja_JP", kDateOrderYMD}, {"de_DE", kDateOrderDMY}};
    for (const auto& [locale, order] : cases) {
        UseLocale(locale);
        EXPECT_EQ(GetDateOrder(), order) << locale;
    }
    UseLocale("fr_FR");
    // Asking for the order and a short date here fills the cache, so the checks after the override
    // really test kept values.
    EXPECT_EQ(GetDateOrder(), kDateOrderDMY);
    EXPECT_EQ(Text(DateToPString, kMay12Noon), "12/05/24");
    // Unlike UseLocale, this leaves the kept order and short date pattern in place, so both go on
    // being French until ResetDateTextCache is called. Month names follow the locale without a
    // reset.
    platform::SetLocaleOverride("en_US");
    EXPECT_EQ(GetDateOrder(), kDateOrderDMY) << "kept for the process until reset";
    EXPECT_EQ(Text(DateToPString, kMay12Noon), "12/05/24");
    ResetDateTextCache();
    EXPECT_EQ(GetDateOrder(), kDateOrderMDY);
    EXPECT_EQ(Text(DateToPString, kMay12Noon), "5/12/24");
}

// --- Reading dates ---

struct ParseCase {
    const char* text;
    const char* expected;  // nullptr: refused
};

// Reads each text with the given flag and checks the result; a refused text leaves the date alone.
void ExpectParses(std::initializer_list<ParseCase> cases, bool previousMonth = false) {
    for (const ParseCase& c : cases) {
        // Any value but 0 would do: 0 is what a blank text stores, so it could not tell an
        // untouched date from one set to no date.
        constexpr CPDate kUntouched = 12345;
        CPDate date = kUntouched;
        const bool ok = TextToCPDate(P(c.text), date, previousMonth);
        if (c.expected == nullptr) {
            EXPECT_FALSE(ok) << "\"" << c.text << "\" read as " << Local(date);
            EXPECT_EQ(date, kUntouched) << c.text;
        } else {
            EXPECT_TRUE(ok) << c.text;
            EXPECT_EQ(Local(date), c.expected) << "\"" << c.text << "\"";
        }
    }
}

TEST_F(DateTextTest, EmptyAndBlankTextsReadAsNoDate) {
    for (const char* text : {"", " ", "     "}) {
        CPDate date = 12345;
        // A blank text is a success that stores 0, not a refusal. Callers must therefore look at
        // the date as well as the returned flag.
        EXPECT_TRUE(TextToCPDate(P(text), date, false)) << "\"" << text << "\"";
        EXPECT_EQ(date, 0u) << "\"" << text << "\"";
    }
}

TEST_F(DateTextTest, DayMonthYearTextsInEveryForm) {
    // Without separators, the digits are cut two for the day, two for the month and the rest for
    // the year, so 120524 and 12052024 agree. What follows the year, such as a time, is ignored. A
    // day that its month lacks carries over: 31 February 2024 is two days past the 29th, so 2
    // March.
    ExpectParses({
        {"12/05/2024", "2024-05-12 12:00:00"},
        {"12.05.2024", "2024-05-12 12:00:00"},
        {"12-05-2024", "2024-05-12 12:00:00"},
        {"12 05 2024", "2024-05-12 12:00:00"},
        {"12-5-24", "2024-05-12 12:00:00"},
        {"120524", "2024-05-12 12:00:00"},
        {"12052024", "2024-05-12 12:00:00"},
        {"  12/05/2024  ", "2024-05-12 12:00:00"},
        {"12/05/2024 10:30", "2024-05-12 12:00:00"},
        {"12/05/24", "2024-05-12 12:00:00"},
        {"12/05/50", "1950-05-12 12:00:00"},
        {"12/05/39", "2039-05-12 12:00:00"},
        {"12/05/0024", "2024-05-12 12:00:00"},
        {"31/02/2024", "2024-03-02 12:00:00"},
        {"01/01/1905", "1905-01-01 12:00:00"},
    });
}

TEST_F(DateTextTest, StandardNumericFormWinsWhateverTheLocale) {
    // English puts the month first, so it shows that the year-month-day form is tried before the
    // locale's own order.
    for (const char* locale : {"fr_FR", "en_US"}) {
        UseLocale(locale);
        ExpectParses({{"2024-05-12", "2024-05-12 12:00:00"}, {"2024-02-30", "2024-03-01 12:00:00"}});
    }
    UseLocale("fr_FR");
    // Not valid in that form: the other readings take it, and here they refuse it too.
    ExpectParses({{"2024-13-12", nullptr}, {"1850-05-12", nullptr}});
}

TEST_F(DateTextTest, MissingPartsComeFromTheReference) {
    // The reference is today, 15 May 2024. A missing year is chosen to bring the month near it:
    // November is six months ahead and stays in 2024, while December would be seven ahead and
    // falls back to 2023. An empty part between two separators counts as missing.
    ExpectParses({
        {"12", "2024-05-12 12:00:00"},
        {"12/05", "2024-05-12 12:00:00"},
        {"12//2024", "2024-05-12 12:00:00"},
        {"3/11", "2024-11-03 12:00:00"},
        {"3/12", "2023-12-03 12:00:00"},
        {"abc", "2024-05-15 12:00:00"},  // three missing parts: today
    });
    // The flag moves the reference back to April, so a lone day lands in April, while a month that
    // was given is kept.
    ExpectParses({{"12", "2024-04-12 12:00:00"}, {"12/05", "2024-05-12 12:00:00"}}, true);
}

TEST_F(DateTextTest, AYearLeftOutFallsFromFiveMonthsBeforeToSixAfter) {
    // From January the range reaches into the year before: July is 6 months ahead and stays in
    // 2024, but August would be 7 ahead and becomes August 2023, 5 months back.
    platform::SetClockOverride(kJanuary15Noon);
    ExpectParses({
        {"15/07", "2024-07-15 12:00:00"},
        {"15/08", "2023-08-15 12:00:00"},
        {"15/12", "2023-12-15 12:00:00"},
        {"12", "2024-01-12 12:00:00"},
    });
    // With the previous-month flag the reference is December of the year before.
    ExpectParses({{"12", "2023-12-12 12:00:00"}, {"15/06", "2024-06-15 12:00:00"}, {"15/07", "2023-07-15 12:00:00"}},
                 true);
}

TEST_F(DateTextTest, OutOfRangeTextsAreRefused) {
    // A day is refused only outside 1 to 31, whatever the month, which is why 31 February is read
    // elsewhere and 32 May is not. The last day of 1904 is refused too, although CPDate can hold
    // it; 1 January 1905 is accepted.
    ExpectParses({
        {"00/05/2024", nullptr},
        {"32/05/2024", nullptr},
        {"12/13/2024", nullptr},
        {"12/00/2024", nullptr},
        {"12/05/1850", nullptr},
        {"31/12/1904", nullptr},
    });
}

TEST_F(DateTextTest, DatesPastTheLastCPDateAreRefusedNotClamped) {
    // The last date is 2040-02-06 06:28:15 UTC: noon of 6 February in Paris is after it.
    ExpectParses({
        {"05/02/2040", "2040-02-05 12:00:00"},
        {"06/02/2040", nullptr},
        {"12/05/49", nullptr},  // read as 2049
        {"12/05/2099", nullptr},
        {"2099-05-12", nullptr},
        {"12/05/9999", nullptr},
    });
}

TEST_F(DateTextTest, MonthFirstLocaleReadsMonthThenDayWithItsOwnTwoDigitYears) {
    UseLocale("en_US");
    // The order is strict: 13/12/2024 has no month 13 and is refused, not turned round into 13
    // December.
    ExpectParses({
        {"5/12/24", "2024-05-12 12:00:00"},
        {"5/12/39", "2039-05-12 12:00:00"},
        {"5/12/50", "1950-05-12 12:00:00"},
        {"05/12/2024", "2024-05-12 12:00:00"},
        {"5/12", "2024-05-12 12:00:00"},
        {"13/12/2024", nullptr},
    });
}

TEST_F(DateTextTest, SplitDateTextTakesOnePartAndItsSeparator) {
    struct Case {
        const char* text;
        int maxDigits;
        std::int32_t part;
        const char* rest;
    } cases[] = {
        {"12/05/2024", 2, 12, "05/2024"}, {"2024", 4, 2024, ""},     {"120524", 2, 12, "0524"},
        {"2024", 2, 20, "24"},             {"12 x", 2, 12, "x"},      {"/2024", 2, kMissingDatePart, "2024"},
        {"", 2, kMissingDatePart, ""},     {"5/12", 2, 5, "12"},      {"12345", 4, 1234, "5"},
        {"x", 2, kMissingDatePart, ""},    {"2024/5", 4, 2024, "5"},
    };
    for (const Case& c : cases) {
        CPPString text = P(c.text);
        // Reads at most maxDigits digits, then drops one separator if there is one, and leaves the
        // rest in text for the next call. With no separator nothing is lost: 120524 gives 12 and
        // leaves 0524. A text that opens with a separator gives kMissingDatePart, which keeps a
        // part left out apart from a part of 0.
        EXPECT_EQ(SplitDateText(text, c.maxDigits), c.part) << c.text;
        EXPECT_EQ(testing_pstring::Bytes(text), c.rest) << c.text;
    }
}

TEST_F(DateTextTest, AssignDatePartsFillsTheFieldsInTheLocaleOrder) {
    UseLocale("en_US");
    const CPDateParts reference{2024, 5, 15};
    CPDateParts result = reference;
    // The state tells which field was filled last, 1 for the day, 2 for the month and 3 for the
    // year; it is not a count of parts. Month first, it runs 0, 2, 1, 3, and once it is 3 another
    // part is refused.
    std::uint8_t state = 0;
    EXPECT_TRUE(AssignDateParts(result, state, 11, reference));
    EXPECT_EQ(state, 2) << "month first";
    EXPECT_TRUE(AssignDateParts(result, state, 3, reference));
    EXPECT_EQ(state, 1);
    EXPECT_TRUE(AssignDateParts(result, state, 7, reference));
    EXPECT_EQ(state, 3);
    EXPECT_EQ(result.year, 2007);
    EXPECT_EQ(result.month, 11);
    EXPECT_EQ(result.day, 3);
    EXPECT_FALSE(AssignDateParts(result, state, 1, reference)) << "no fourth field";
}

TEST_F(DateTextTest, TwoDigitYearsAreReadFrom1950To2049) {
    const CPDateParts reference{2024, 5, 15};
    // Only parts below 100 are widened, with the turn between 49, read as 2049, and 50, read as
    // 1950. 100 is accepted as it stands, so this step does not check that the year can be held in
    // a CPDate.
    const std::pair<std::int32_t, std::int32_t> cases[] = {{0, 2000}, {24, 2024}, {49, 2049}, {50, 1950},
                                                           {99, 1999}, {100, 100}, {2024, 2024}};
    for (const auto& [part, year] : cases) {
        CPDateParts result = reference;
        std::uint8_t state = 2;  // day and month given (day-month-year)
        EXPECT_TRUE(AssignDateParts(result, state, part, reference)) << part;
        EXPECT_EQ(result.year, year) << part;
    }
}

// --- Texts of imported dates ---

TEST_F(DateTextTest, PlainDateTexts) {
    // Plain is narrower than readable: slashes and spaces pass, but a point does not, although
    // TextToCPDate reads 12.05.2024. A single letter passes, while two letters or a plus sign do
    // not.
    const std::pair<const char*, bool> cases[] = {
        {"12/05/2024", true}, {"1j", true},   {"12/05+3", false}, {"", true},
        {"x", true},          {"ab", false},  {"12 05 2024", true}, {"12.05.2024", false},
    };
    for (const auto& [text, plain] : cases)
        EXPECT_EQ(IsPlainDateText(P(text)), plain) << text;
}

TEST_F(DateTextTest, DayMonthOrderOfImportedTexts) {
    struct Case {
        const char* text;
        bool dayMonth, monthDay;
        const char* swapped;
    } cases[] = {
        {"05/12/2024", true, true, "12/5/2024"},
        {"25/12/2024", true, false, "12/25/2024"},
        {"12/25/2024", false, true, "25/12/2024"},
        {"1-2-03", true, true, "2/1/3"},
        {"5/12/2024 10:30", true, true, "12/5/2024"},
        {"051224", false, true, "22/5/0"},  // a third digit in a row separates and is dropped
        {"00/12/2024", false, false, "12/0/2024"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsDayMonthText(P(c.text)), c.dayMonth) << c.text;
        EXPECT_EQ(IsMonthDayText(P(c.text)), c.monthDay) << c.text;
        CPPString text = P(c.text);
        SwapDayMonthText(text);
        EXPECT_EQ(testing_pstring::Bytes(text), c.swapped) << c.text;
    }
}

}  // namespace
