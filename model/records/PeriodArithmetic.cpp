#include "model/records/OperationRecords.h"

#include "framework/foundation/text/DateText.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr std::int64_t kSecondsPerUnit[] = {1, 60, 3600};
constexpr std::int64_t kFirstYear = 100;
constexpr std::int64_t kLastYear = 9999;

// The target month and year are reached at once, then the day is put back (the month's last
// day when it is shorter): stepping the year first would lose a 29 February on the way.
CPDate AddMonthsToDate(CPDate date, std::int64_t months) {
    // Months since year 0, kept within years 100-9999: below 100 a year reads as a two-digit one.
    const std::int64_t index = std::clamp<std::int64_t>(
        std::int64_t{GetCPDateYear(date)} * 12 + (GetCPDateMonth(date) - 1) + months, kFirstYear * 12, kLastYear * 12 + 11);
    const auto year = static_cast<std::uint32_t>(index / 12);
    const auto month = static_cast<std::uint32_t>(index % 12 + 1);
    return ChangeCPDateDay(MakeCPDate(1, month, year), GetCPDateDay(date));
}

}  // namespace

CPDate AddPeriodToDate(CPDate date, std::int32_t count, std::uint8_t unit) {
    switch (unit) {
    case period_unit::kSeconds:
    case period_unit::kMinutes:
    case period_unit::kHours:
        return static_cast<CPDate>(date + count * kSecondsPerUnit[unit]);
    // Days by the calendar: a day of a clock change is not 86,400 seconds long.
    case period_unit::kDays:
        return AddDaysToCPDate(date, count);
    case period_unit::kWeeks:
        return AddDaysToCPDate(date, std::int64_t{count} * 7);
    case period_unit::kMonths:
        return AddMonthsToDate(date, count);
    case period_unit::kQuarters:
        return AddMonthsToDate(date, std::int64_t{count} * 3);
    case period_unit::kYears:
        return ChangeCPDateYear(date, static_cast<std::uint16_t>(std::clamp<std::int64_t>(
                                          std::int64_t{GetCPDateYear(date)} + count, kFirstYear, kLastYear)));
    default:
        return date;
    }
}
