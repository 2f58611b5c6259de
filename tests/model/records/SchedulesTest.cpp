// The schedules of automatic operations and simulations, in Paris on 15 May 2024.

#include "model/records/OperationRecords.h"

#include "framework/foundation/text/DateText.h"
#include "tests/model/records/RecordOperationTesting.h"
#include "tests/testing/LocaleTesting.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

using testing_locale::ParisTest;
using testing_records::Day;
using testing_records::SetText;

// "31/1/2024", with a mark when the date is not at noon.
std::string Text(CPDate date) {
    const int day = GetCPDateDay(date);
    const int month = GetCPDateMonth(date);
    const int year = GetCPDateYear(date);
    const std::string text = std::to_string(day) + "/" + std::to_string(month) + "/" + std::to_string(year);
    // Day builds the noon date of the same day, so an advance that moved the hour, over a clock
    // change for instance, adds the mark and fails the comparison with a plain date.
    return date == Day(day, month, year) ? text : text + " (not noon)";
}

// Automatic operations and simulations share their schedule: every schedule test runs on both.
template <class Scheduled>
class ScheduleTest : public ParisTest {};

using ScheduledTypes = ::testing::Types<OperationAuto, Simulation>;
TYPED_TEST_SUITE(ScheduleTest, ScheduledTypes);

template <class Scheduled>
Scheduled Schedule(CPDate next, std::uint16_t periode, std::uint8_t unit) {
    Scheduled r;
    r.next = next;
    // 0 means that no day is kept yet. The first AdvanceNextDate then takes it from the day of
    // next.
    r.nextDay = 0;
    r.periode = periode;
    r.periodeUnit = unit;
    return r;
}

// The record comes in by value: the advances build on one another inside the loop, while the
// caller's record stays where it was.
template <class Scheduled>
std::vector<std::string> Advanced(Scheduled r, int times) {
    std::vector<std::string> dates;
    for (int i = 0; i < times; ++i) {
        r.AdvanceNextDate();
        dates.push_back(Text(r.next));
    }
    return dates;
}

// The first advance keeps 31 in nextDay before February cuts the date to the 29th. Later advances
// start from that kept day, not from the 29th, so March gets its 31st back and April stops at the
// 30th.
TYPED_TEST(ScheduleTest, AMonthlyScheduleOnThe31stComesBackToThe31st) {
    TypeParam r = Schedule<TypeParam>(Day(31, 1, 2024), 1, period_unit::kMonths);
    r.AdvanceNextDate();
    EXPECT_EQ(r.nextDay, 31);
    EXPECT_EQ(Text(r.next), "29/2/2024");
    EXPECT_EQ(Advanced(r, 4), (std::vector<std::string>{"31/3/2024", "30/4/2024", "31/5/2024", "30/6/2024"}));
}

TYPED_TEST(ScheduleTest, TheKeptDayAppliesToMonthsQuartersAndYearsOnly) {
    // A quarter is three months: 30 November leads to February 2025, cut to the 28th, then the
    // kept 30 returns in May and August.
    EXPECT_EQ(Advanced(Schedule<TypeParam>(Day(30, 11, 2024), 1, period_unit::kQuarters), 3),
              (std::vector<std::string>{"28/2/2025", "30/5/2025", "30/8/2025"}));
    // The kept 29 waits through three common years, each cut to the 28th, and comes back in 2028.
    EXPECT_EQ(Advanced(Schedule<TypeParam>(Day(29, 2, 2024), 1, period_unit::kYears), 4),
              (std::vector<std::string>{"28/2/2025", "28/2/2026", "28/2/2027", "29/2/2028"}));
    // Weeks are plain day counts: 31 January plus 14 days is 14 February, and the kept 31 does not
    // pull it to the month's end.
    EXPECT_EQ(Advanced(Schedule<TypeParam>(Day(31, 1, 2024), 2, period_unit::kWeeks), 2),
              (std::vector<std::string>{"14/2/2024", "28/2/2024"}));

    // A day already kept wins over the day of next: from 20 January with 5 kept, the next date is
    // 5 February, and the 5 is not replaced by 20.
    TypeParam kept = Schedule<TypeParam>(Day(20, 1, 2024), 1, period_unit::kMonths);
    kept.nextDay = 5;
    kept.AdvanceNextDate();
    EXPECT_EQ(Text(kept.next), "5/2/2024");
    EXPECT_EQ(kept.nextDay, 5);

    // The day is recorded even for a unit that does not use it: three days after 31 January is 3
    // February, yet nextDay becomes 31.
    TypeParam daily = Schedule<TypeParam>(Day(31, 1, 2024), 3, period_unit::kDays);
    daily.AdvanceNextDate();
    EXPECT_EQ(Text(daily.next), "3/2/2024");
    EXPECT_EQ(daily.nextDay, 31);
}

TYPED_TEST(ScheduleTest, DateAfterKeepsTheDayWithoutChangingTheRecord) {
    const TypeParam r = Schedule<TypeParam>(Day(31, 1, 2024), 1, period_unit::kMonths);
    // Each call counts from next itself. Two months give 31 March, where two chained steps without
    // a kept day would give 29 March. With nextDay at 0 the day comes from next, and it is not
    // written back.
    EXPECT_EQ(Text(r.DateAfter(1, period_unit::kMonths)), "29/2/2024");
    EXPECT_EQ(Text(r.DateAfter(2, period_unit::kMonths)), "31/3/2024");
    EXPECT_EQ(Text(r.DateAfter(3, period_unit::kMonths)), "30/4/2024");
    EXPECT_EQ(Text(r.DateAfter(1, period_unit::kYears)), "31/1/2025");
    EXPECT_EQ(Text(r.DateAfter(1, period_unit::kWeeks)), "7/2/2024");
    EXPECT_EQ(r.nextDay, 0);
    EXPECT_EQ(r.next, Day(31, 1, 2024));
}

TYPED_TEST(ScheduleTest, IsActiveWithinTheDateLimitByDayAndBelowTheNumberLimit) {
    struct Case {
        std::uint8_t hasDateLimit;
        CPDate dateLimit;
        std::uint8_t hasNbrLimit;
        std::uint16_t numberLimit;
        std::uint16_t number;
        bool active;
    };
    const CPDate next = Day(15, 5, 2024);
    // A limit counts only when its flag is set, and either one is enough to stop the schedule. The
    // number must stay below its limit, so 2 of 3 is active and 3 of 3 is not. The date limit
    // includes its own day: four hours before noon is still 15 May and stays active, while 14 May
    // does not.
    const Case cases[] = {
        {0, 0, 0, 0, 0, true},
        {0, 0, 1, 3, 3, false},
        {0, 0, 1, 3, 2, true},
        {0, 0, 0, 3, 3, true},
        {1, next, 0, 0, 0, true},
        {1, next - 4 * 3600, 0, 0, 0, true},
        {1, Day(14, 5, 2024), 0, 0, 0, false},
        {1, Day(16, 5, 2024), 1, 1, 1, false},
        {0, Day(14, 5, 2024), 0, 0, 0, true},
    };
    for (const Case& c : cases) {
        TypeParam r = Schedule<TypeParam>(next, 1, period_unit::kMonths);
        r.hasDateLimit = c.hasDateLimit;
        r.dateLimit = c.dateLimit;
        r.hasNbrLimit = c.hasNbrLimit;
        r.numberLimit = c.numberLimit;
        r.number = c.number;
        // The flags are cast to int because a stream prints a std::uint8_t as a character.
        EXPECT_EQ(r.IsActive(), c.active) << int(c.hasDateLimit) << " " << Text(c.dateLimit) << " "
                                          << int(c.hasNbrLimit) << " " << c.number << "/" << c.numberLimit;
    }
}

TYPED_TEST(ScheduleTest, TheMonthFilterHoldsOneBitPerMonth) {
    TypeParam r;
    // A new record has its twelve months enabled, so a schedule runs in every month until one is
    // switched off.
    for (std::uint16_t month = 1; month <= 12; ++month)
        EXPECT_TRUE(r.IsMonthEnabled(month)) << month;
    r.SetMonthEnabled(3, false);
    r.SetMonthEnabled(12, false);
    // Month m uses bit m - 1: March is bit 2 and December bit 11. The bits above December stay set
    // too, so the expected value is the complement of just those two.
    EXPECT_EQ(r.monthFilter, ~((1u << 2) | (1u << 11)));
    EXPECT_FALSE(r.IsMonthEnabled(3));
    EXPECT_TRUE(r.IsMonthEnabled(4));
    r.SetMonthEnabled(3, true);
    EXPECT_TRUE(r.IsMonthEnabled(3));

    // Months outside the filter's 32 bits are never enabled and change nothing.
    const std::uint32_t before = r.monthFilter;
    // Month 0 would need bit -1 and month 33 bit 32. Shifting a 32-bit value by either is
    // undefined in C++, so the range has to be tested before the shift.
    r.SetMonthEnabled(0, false);
    r.SetMonthEnabled(33, false);
    EXPECT_EQ(r.monthFilter, before);
    EXPECT_FALSE(r.IsMonthEnabled(0));
    EXPECT_FALSE(r.IsMonthEnabled(33));
}

TEST(OperationAutoAmount, APlainNumberHoldsOnlyDigitsSignsBlanksPointsAndCommas) {
    // The test looks at single characters and does not parse: " , . -+" is no number, yet it
    // counts as plain. One other character, even a tab or a zero byte, makes a formula. The last
    // text is given its length of 3 so that the zero byte does not end it, and its literal is
    // split so that \0 and 2 are not read as one octal escape.
    const std::pair<std::string, bool> cases[] = {
        {"", false},        {"123", false},     {"-1 234,56", false}, {"+12.5", false},
        {" , . -+", false}, {"12*3", true},     {"(12)", true},       {"12/3", true},
        {"1e5", true},      {"Ni\x8Ame", true}, {"12\t", true},       {std::string("1\0" "2", 3), true},
    };
    for (const auto& [text, formula] : cases) {
        OperationAuto r;
        SetText(r.montant, text);
        EXPECT_EQ(r.IsAmountFormula(), formula) << '"' << text << '"';
    }
}

}  // namespace
