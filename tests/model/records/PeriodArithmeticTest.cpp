// Dates moved by a count of period units, as schedules, analyses and depreciation step them.

#include "model/records/OperationRecords.h"

#include "framework/foundation/text/DateText.h"
#include "tests/testing/LocaleTesting.h"

#include <gtest/gtest.h>

#include <cstdint>

// Apart from the names of the tests compiled with it in one batch.
namespace period_arithmetic_test {

namespace {

using PeriodArithmeticTest = testing_locale::ParisTest;

TEST_F(PeriodArithmeticTest, CalendarUnitsKeepTheDayOrTakeTheMonthsLastDay) {
    struct Case {
        std::uint16_t from[3];  // day, month, year
        std::int32_t count;
        std::uint8_t unit;
        std::uint16_t to[3];
    };
    const Case cases[] = {
        {{31, 1, 2024}, 1, period_unit::kMonths, {29, 2, 2024}},
        {{31, 1, 2023}, 1, period_unit::kMonths, {28, 2, 2023}},
        {{31, 1, 2024}, 2, period_unit::kMonths, {31, 3, 2024}},
        {{15, 11, 2023}, 1, period_unit::kQuarters, {15, 2, 2024}},
        {{15, 2, 2024}, -3, period_unit::kMonths, {15, 11, 2023}},
        {{15, 2, 2024}, -26, period_unit::kMonths, {15, 12, 2021}},
        {{31, 5, 2024}, -1, period_unit::kQuarters, {29, 2, 2024}},
        {{10, 6, 2024}, 0, period_unit::kMonths, {10, 6, 2024}},
        // The year is reached in one step: a 29 February on the way is not lost.
        {{29, 2, 2024}, 11, period_unit::kMonths, {29, 1, 2025}},
        {{29, 2, 2024}, 12, period_unit::kMonths, {28, 2, 2025}},
        {{29, 2, 2024}, 1, period_unit::kYears, {28, 2, 2025}},
        {{29, 2, 2024}, -4, period_unit::kYears, {29, 2, 2020}},
    };
    for (const Case& c : cases) {
        const CPDate from = MakeCPDate(c.from[0], c.from[1], c.from[2]) + 3600;  // 13:00
        EXPECT_EQ(AddPeriodToDate(from, c.count, c.unit), MakeCPDate(c.to[0], c.to[1], c.to[2]))
            << c.from[0] << "/" << c.from[1] << "/" << c.from[2] << " " << c.count << " unit " << int{c.unit};
    }
}

TEST_F(PeriodArithmeticTest, ClockUnitsAddSecondsAndOtherUnitsChangeNothing) {
    const CPDate from = MakeCPDate(15, 5, 2024) + 3600;
    EXPECT_EQ(AddPeriodToDate(from, 90, period_unit::kSeconds), from + 90);
    EXPECT_EQ(AddPeriodToDate(from, -5, period_unit::kMinutes), from - 300);
    EXPECT_EQ(AddPeriodToDate(from, 2, period_unit::kHours), from + 7200);
    EXPECT_EQ(AddPeriodToDate(from, -3, period_unit::kDays), from - 3 * 86400);
    EXPECT_EQ(AddPeriodToDate(from, 2, period_unit::kWeeks), from + 14 * 86400);
    EXPECT_EQ(AddPeriodToDate(from, 4, 8), from);
    EXPECT_EQ(AddPeriodToDate(from, 4, 255), from);
}

}  // namespace
}  // namespace period_arithmetic_test
