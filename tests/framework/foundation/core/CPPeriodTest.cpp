/*
 * Checks how a period between two CPDate values compares, counts days, copies and stores itself,
 * and how a month period keeps its month numbers in agreement with its dates. Dates come from
 * MakeCPDate, which lands on noon, so the limits of a day are reached by adding or taking off
 * hours. Stored forms pass through a memory stream with an explicit encoding, then are compared
 * byte by byte or read back into a period that starts with different values. The tests of the
 * current date need a clock fixed in May 2024.
 */
#include "framework/foundation/core/CPPeriod.h"

#include "framework/foundation/io/CPDataEncoding.h"
#include "framework/foundation/io/CPMemoryStream.h"
#include "framework/foundation/text/DateText.h"
#include "platform/locale/Calendar.h"
#include "platform/locale/Locale.h"
#include "platform/memory/Handles.h"
#include "platform/time/Clock.h"
#include "tests/testing/LocaleTesting.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// CPDate counts seconds, so hours can be added to a date directly.
constexpr CPDate kHour = 3600;

std::string Day(CPDate date) {
    char text[32];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u", GetCPDateYear(date), GetCPDateMonth(date), GetCPDateDay(date));
    return text;
}

// The vector is a copy made before the local stream is destroyed, so the result does not depend on
// the life of the stream's handle.
std::vector<unsigned char> Written(CPPeriod& period, const CPDataEncoding& encoding) {
    CPHandleStream stream(true, true);
    period.Write(stream, encoding);
    const auto* bytes = static_cast<const unsigned char*>(platform::HandleData(stream.GetHandle()));
    return {bytes, bytes + stream.GetSize()};
}

using CPPeriodTest = testing_locale::ParisTest;

TEST_F(CPPeriodTest, ANewPeriodStartsAndEndsNow) {
    CPPeriod period;
    // Equality to the second needs a clock that stands still between the constructor and this
    // call.
    EXPECT_EQ(period.GetStartDate(), GetCurrentCPDate());
    EXPECT_EQ(period.GetEndDate(), GetCurrentCPDate());
    CPMonthPeriod months;
    std::uint16_t month = 0, year = 0;
    months.GetEndMonth(month, year);
    EXPECT_EQ(month, 5);
    EXPECT_EQ(year, 2024);
}

TEST_F(CPPeriodTest, DaysAreComparedWithoutTheTimeOfDay) {
    const CPPeriod period(MakeCPDate(10, 5, 2024), MakeCPDate(20, 5, 2024));
    // Noon less 12 hours is 00:00 of the same day, the earliest moment that still counts as the
    // start day.
    const CPDate midnightOfStart = MakeCPDate(10, 5, 2024) - 12 * kHour;
    const CPDate lastMinute = MakeCPDate(20, 5, 2024) + 12 * kHour - 60;
    const CPDate dayAfter = MakeCPDate(21, 5, 2024) - 12 * kHour;
    EXPECT_TRUE(period.ContainsDate(midnightOfStart));
    EXPECT_TRUE(period.ContainsDate(lastMinute)) << "23:59 on the end day";
    EXPECT_FALSE(period.ContainsDate(dayAfter)) << "00:00 on the day after";
    // One second earlier is 23:59:59 on the 9th, which is already another day.
    EXPECT_FALSE(period.ContainsDate(midnightOfStart - 1));
    EXPECT_TRUE(period.IsBeforeStart(midnightOfStart - 1));
    EXPECT_FALSE(period.IsBeforeStart(midnightOfStart));
    EXPECT_TRUE(period.IsAfterEnd(dayAfter));
    EXPECT_FALSE(period.IsAfterEnd(lastMinute));
}

// With the end before the start, no day can satisfy both limits. The loop tries days before,
// between and after the two dates, and the unsigned day count must give 0 rather than wrap round
// to a huge value.
TEST_F(CPPeriodTest, AReversedPeriodContainsNothingAndCountsNoDays) {
    const CPPeriod period(MakeCPDate(20, 5, 2024), MakeCPDate(10, 5, 2024));
    for (int day = 5; day <= 25; ++day)
        EXPECT_FALSE(period.ContainsDate(MakeCPDate(day, 5, 2024))) << day;
    EXPECT_EQ(period.GetDayCount(), 0u);
    // The count is the distance between the dates, not the number of days touched: the 10th to the
    // 20th gives 10, not 11.
    EXPECT_EQ(CPPeriod(MakeCPDate(10, 5, 2024), MakeCPDate(20, 5, 2024)).GetDayCount(), 10u);
}

TEST_F(CPPeriodTest, CopyEqualsAndDiffers) {
    const CPPeriod a(MakeCPDate(1, 1, 2024), MakeCPDate(31, 1, 2024));
    CPPeriod b(0, 0);
    EXPECT_TRUE(a.Differs(b));
    b.Copy(a);
    EXPECT_TRUE(a.Equals(b));
    // Equality is exact to the second, unlike ContainsDate, which looks at whole days only.
    b.SetEndDate(b.GetEndDate() + 1);
    EXPECT_TRUE(a.Differs(b)) << "a second apart";
}

// 3000000000 is 0xB2D05E00, so the low byte first gives 00 5E D0 B2. Counting from 1970 takes off
// 2082844800 seconds, the distance from 1904, which leaves 917155200, or 0x36AAAD80. An end date
// of 0 means no date and must not be shifted, or it would come back as a real one.
TEST_F(CPPeriodTest, StoredFormIsTwoDatesInTheEncodingsOriginAndOrder) {
    CPPeriod period(3000000000u, 0);
    struct Case {
        CPDataEncoding encoding;
        std::vector<unsigned char> bytes;
    } cases[] = {
        {CPDataEncoding::Native(), {0x00, 0x5E, 0xD0, 0xB2, 0, 0, 0, 0}},
        {CPDataEncoding::BigEndian(), {0xB2, 0xD0, 0x5E, 0x00, 0, 0, 0, 0}},
        {{1, 1, 2}, {0x80, 0xAD, 0xAA, 0x36, 0, 0, 0, 0}},  // since 1970; no date stays 0
        {{2, 1, 2}, {0x36, 0xAA, 0xAD, 0x80, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const int origin = c.encoding.dateOrigin, order = c.encoding.integerOrder;
        EXPECT_EQ(Written(period, c.encoding), c.bytes) << "order " << order << " origin " << origin;
        CPPtrStream stream(static_cast<const void*>(c.bytes.data()), static_cast<std::uint32_t>(c.bytes.size()));
        // Starting from 1 and 1 makes a field that Read left untouched show up, the zero end date
        // included.
        CPPeriod back(1, 1);
        back.Read(stream, c.encoding);
        EXPECT_EQ(back.GetStartDate(), 3000000000u) << "order " << order << " origin " << origin;
        EXPECT_EQ(back.GetEndDate(), 0u) << "order " << order << " origin " << origin;
    }
}

TEST_F(CPPeriodTest, AMonthPeriodReadBackKeepsItsMonthsInStep) {
    CPMonthPeriod written(2, 2024, 4, 2025);
    CPHandleStream stream(true, true);
    written.Write(stream, CPDataEncoding::BigEndian());
    // Writing leaves the position at the end, so reading needs the stream rewound first.
    stream.SetPosition(0, CPStream::kFromStart);
    CPMonthPeriod read(1, 2000, 1, 2000);
    read.Read(stream, CPDataEncoding::BigEndian());
    EXPECT_TRUE(read.Equals(written));
    // February 2024 to April 2025 is 12 + 2 + 1 = 15 months. Months left over from the initial
    // January 2000 period would give 1.
    EXPECT_EQ(read.CountMonths(), 15);
}

TEST_F(CPPeriodTest, MonthPeriodsRunFromTheFirstToTheLastDayOfTheirMonths) {
    CPMonthPeriod period(1, 2024, 3, 2024);
    EXPECT_EQ(period.GetStartDate(), MakeCPDate(1, 1, 2024));
    EXPECT_EQ(Day(period.GetEndDate()), "2024-03-31");
    EXPECT_EQ(period.CountMonths(), 3);
    // The end day must follow the length of each month, with 29 for February because 2024 is a
    // leap year. April comes last on purpose for the day count below, which needs the period to
    // end there.
    const std::pair<std::uint16_t, std::uint32_t> lastDays[] = {{12, 31}, {2, 29}, {4, 30}};
    for (const auto& [month, lastDay] : lastDays) {
        period.SetEndMonth(month, 2024);
        EXPECT_EQ(period.GetEndDate(), MakeCPDate(lastDay, month, 2024)) << Day(period.GetEndDate());
    }
    period.SetStartMonth(4, 2024);
    EXPECT_EQ(period.GetDayCount(), 29u) << "noon to noon over a 30-day month";
}

TEST_F(CPPeriodTest, SetMonthCountMovesTheEnd) {
    CPMonthPeriod period(1, 2024, 1, 2024);
    // The count includes the first month, so 13 months from January 2024 end in January 2025.
    period.SetMonthCount(13);
    std::uint16_t month = 0, year = 0;
    period.GetEndMonth(month, year);
    EXPECT_EQ(month, 1);
    EXPECT_EQ(year, 2025);
    EXPECT_EQ(Day(period.GetEndDate()), "2025-01-31");
    EXPECT_EQ(period.CountMonths(), 13);
    period.SetStartMonth(11, 2024);
    // From November 2024, 2 months end in December, 3 cross into January 2025 and 14 end in
    // December 2025, so both sides of a year's end are tried.
    for (std::int32_t n : {1, 2, 3, 14}) {
        period.SetMonthCount(n);
        EXPECT_EQ(period.CountMonths(), n);
    }
}

// Both limits are inclusive, and the year weighs before the month: 2/2023 and 1/2025 have month
// numbers between 1 and 3 but lie outside. The start is compared with the given month for
// startsAtOrAfter, the end for endsAtOrBefore.
TEST_F(CPPeriodTest, MonthTests) {
    const CPMonthPeriod period(1, 2024, 3, 2024);
    struct Case {
        std::uint16_t month, year;
        bool contains, startsAtOrAfter, endsAtOrBefore;
    } cases[] = {
        {12, 2023, false, true, false}, {1, 2024, true, true, false},  {3, 2024, true, false, true},
        {4, 2024, false, false, true},  {2, 2023, false, true, false}, {1, 2025, false, false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(period.ContainsMonth(c.month, c.year), c.contains) << c.month << "/" << c.year;
        EXPECT_EQ(period.StartsAtOrAfterMonth(c.month, c.year), c.startsAtOrAfter) << c.month << "/" << c.year;
        EXPECT_EQ(period.EndsAtOrBeforeMonth(c.month, c.year), c.endsAtOrBefore) << c.month << "/" << c.year;
    }
}

TEST_F(CPPeriodTest, MonthPeriodDatesAreKeptAsGivenWithTheirMonths) {
    // 15:00 on 17 June, so a change of either the day or the time would be noticed.
    const CPDate start = MakeCPDate(17, 6, 2024) + 3 * kHour;
    CPMonthPeriod period(start, MakeCPDate(2, 8, 2024));
    EXPECT_EQ(period.GetStartDate(), start) << "not moved to the first of the month";
    std::uint16_t month = 0, year = 0;
    period.GetStartMonth(month, year);
    EXPECT_EQ(month, 6);
    EXPECT_EQ(year, 2024);
    EXPECT_EQ(period.CountMonths(), 3);
    period.SetEndDate(MakeCPDate(9, 2, 2025));
    // June 2024 to February 2025 is nine months; the months are worked out again when a date is
    // set.
    EXPECT_EQ(period.CountMonths(), 9);
    // The source is a plain period without months of its own, so Copy has to derive them from the
    // dates.
    period.Copy(CPPeriod(MakeCPDate(1, 1, 2020), MakeCPDate(1, 12, 2020)));
    EXPECT_EQ(period.CountMonths(), 12);
    period.GetEndMonth(month, year);
    EXPECT_EQ(month, 12);
    EXPECT_EQ(year, 2020);
}

}  // namespace
