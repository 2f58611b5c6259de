#pragma once
// The user's calendar and time zone, behind a header free of Qt. Instants are whole seconds
// since 1970-01-01 00:00:00 UTC; texts are UTF-8. Tests pin the zone with SetTimeZoneOverride and
// the locale with SetLocaleOverride (Locale.h).

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// Pins the time zone by its name ("Europe/Paris"); an empty name goes back to the user's zone.
void SetTimeZoneOverride(const std::string& zoneId);
// Changes whenever the local zone does: what was worked out from local dates before holds while
// it stays the same.
std::uint64_t TimeZoneGeneration();

enum class DateZone { Local, Gmt };

struct DateComponents {
    int year = 0;
    int month = 0;  // 1-12
    int day = 0;    // 1-31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int weekday = 0;  // 1 Monday ... 7 Sunday
};

DateComponents ComponentsOfInstant(std::int64_t secondsSince1970, DateZone zone);

// The instant of a local date and time. A day or month beyond its range rolls over the way the
// calendar counts (day 31 of April is 1 May, day 0 the last day of the month before, month 13
// January of the next year). The time must be a valid time of day. A year below 1 gives the
// earliest instant there is.
std::int64_t LocalInstant(int year, int month, int day, int hour, int minute, int second);

// The pattern of the locale's short date style, in the platform's pattern letters ("dd/MM/yyyy").
std::string ShortDatePattern();

enum class DateStyle { Short, Medium, Long };

// The date (no time) in one of the locale's styles, local time zone.
std::string FormatDateStyle(std::int64_t secondsSince1970, DateStyle style);
// The instant in a pattern of the platform's letters ("dd/MM/yy", "HH:mm:ss").
std::string FormatInstant(std::int64_t secondsSince1970, const std::string& pattern, DateZone zone);

// The locale's names: month 1-12, weekday 1 Monday ... 7 Sunday, as the locale writes them; a
// month's also in the locale's short ("janv.") and narrow ("J") forms, for where room is short.
enum class MonthNameForm { kLong, kShort, kNarrow };
std::string MonthName(int month, MonthNameForm form = MonthNameForm::kLong);
std::string WeekdayName(int weekday);

struct CalendarDay {
    int year = 0;
    int month = 0;
    int day = 0;
};

// Reads a text in the locale's short date style; none when it does not match. A style that
// writes two-digit years always gives none: the caller applies its own rule to those.
std::optional<CalendarDay> ParseShortDate(const std::string& text);

}  // namespace platform
