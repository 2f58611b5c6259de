/*
 * Checks the conversion between instants, in seconds from 1970, and local dates, as well as the
 * writing, naming and reading of dates by locale. Locale and time zone are overrides shared by the
 * process: the fixture sets French and Paris before each test and clears them after, so a test may
 * change them midway without putting them back. One test also switches the C library's own zone,
 * to use it as the reference, and restores that itself.
 */
#include "platform/locale/Calendar.h"

#include "platform/locale/Locale.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

// 2024-05-12 10:00:00 UTC, noon in Paris (summer time).
constexpr std::int64_t kMay12Noon = 1715508000;

class CalendarTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetLocaleOverride("fr_FR");
        platform::SetTimeZoneOverride("Europe/Paris");
    }
    void TearDown() override {
        platform::SetLocaleOverride("");
        platform::SetTimeZoneOverride("");
    }
};

// Eleven hours after noon in Paris it is 23:00 there and 21:00 in GMT, still the 12th in both, but
// already 06:00 on the 13th in Tokyo. Weekdays count from Monday as 1, so Sunday is 7 and not 0.
TEST_F(CalendarTest, ComponentsInLocalTimeAndInGmt) {
    const platform::DateComponents local = platform::ComponentsOfInstant(kMay12Noon + 11 * 3600, platform::DateZone::Local);
    const platform::DateComponents gmt = platform::ComponentsOfInstant(kMay12Noon + 11 * 3600, platform::DateZone::Gmt);
    EXPECT_EQ(local.day, 12);
    EXPECT_EQ(local.hour, 23);
    EXPECT_EQ(local.weekday, 7) << "a Sunday";
    EXPECT_EQ(gmt.day, 12);
    EXPECT_EQ(gmt.hour, 21);
    platform::SetTimeZoneOverride("Asia/Tokyo");
    EXPECT_EQ(platform::ComponentsOfInstant(kMay12Noon + 11 * 3600, platform::DateZone::Local).day, 13);
}

// Days and months out of range carry over instead of failing. 42 April is 30 days of April and 12
// of May; month 17 of 2023 is 12 months and 5, so May 2024; day 0 of June is the day before 1
// June, 19 days after the 12th.
TEST_F(CalendarTest, LocalInstantRollsOverDaysAndMonths) {
    EXPECT_EQ(platform::LocalInstant(2024, 5, 12, 12, 0, 0), kMay12Noon);
    EXPECT_EQ(platform::LocalInstant(2024, 4, 42, 12, 0, 0), kMay12Noon);
    EXPECT_EQ(platform::LocalInstant(2023, 17, 12, 12, 0, 0), kMay12Noon);
    EXPECT_EQ(platform::LocalInstant(2024, 6, 0, 12, 0, 0), kMay12Noon + 19 * 86400) << "31 May";
    // Winter time: an hour more from UTC.
    EXPECT_EQ(platform::LocalInstant(2024, 1, 12, 12, 0, 0), 1705057200);
    // Year 0 must be accepted too and come before year 1, so that ordering by instant holds at the
    // very start of the range.
    EXPECT_LT(platform::LocalInstant(0, 1, 1, 12, 0, 0), platform::LocalInstant(1, 1, 1, 12, 0, 0));
}

// The C library's reading of the same zone database is the reference: every instant of the
// years dates can hold, with the changes of offset and their neighbours, in zones that change by
// an hour, by half an hour, that skipped a whole day or that never change.
TEST_F(CalendarTest, ComponentsAndInstantsAgreeWithTheZoneDatabase) {
    const char* const zones[] = {"Europe/Paris", "America/New_York", "Australia/Lord_Howe", "Pacific/Apia",
                                 "Asia/Kolkata", "America/Sao_Paulo", "UTC"};
    // The text is copied at once, because setenv may invalidate what getenv returned. After that
    // the pointer serves just to tell a variable that was unset from one that was empty.
    const char* formerTz = std::getenv("TZ");
    const std::string kept = formerTz != nullptr ? formerTz : "";
    for (const char* zone : zones) {
        platform::SetTimeZoneOverride(zone);
        // The platform code and the C library are moved to the same zone together. The call to
        // tzset is needed because localtime_r isn't bound to look at TZ again by itself.
        setenv("TZ", zone, 1);
        tzset();
        // A failed ASSERT returns from this lambda alone, not from the test, so the loops below go
        // on to the end of the zone before the failure is looked at.
        auto check = [&](std::int64_t instant) {
            const std::time_t t = static_cast<std::time_t>(instant);
            std::tm tm{};
            ASSERT_NE(localtime_r(&t, &tm), nullptr);
            const platform::DateComponents c = platform::ComponentsOfInstant(instant, platform::DateZone::Local);
            // The C library counts Sunday as 0 and the platform as 7; the other days agree.
            const int weekday = tm.tm_wday == 0 ? 7 : tm.tm_wday;
            ASSERT_TRUE(c.year == tm.tm_year + 1900 && c.month == tm.tm_mon + 1 && c.day == tm.tm_mday &&
                        c.hour == tm.tm_hour && c.minute == tm.tm_min && c.second == tm.tm_sec &&
                        c.weekday == weekday)
                << zone << " at " << instant << ": " << c.year << "-" << c.month << "-" << c.day << " " << c.hour
                << ":" << c.minute << ":" << c.second;
            // Back from the local time, a day or more away from a change of offset: nearer, a
            // repeated local time has two readings and the zone's own rule answers.
            const std::time_t dayBefore = t - 86400, dayAfter = t + 86400;
            std::tm before{}, after{};
            localtime_r(&dayBefore, &before);
            localtime_r(&dayAfter, &after);
            // The way back is checked where the offset is the same a day before and a day after.
            // In Paris the clock goes from 3:00 back to 2:00 on an October night, so 2:30 names
            // two instants and neither could be required.
            if (before.tm_gmtoff == tm.tm_gmtoff && after.tm_gmtoff == tm.tm_gmtoff) {
                ASSERT_EQ(platform::LocalInstant(c.year, c.month, c.day, c.hour, c.minute, c.second), instant)
                    << zone << " at " << instant;
            }
        };
        // 1904 to 2040, forward then backward, at a step that meets every hour of the day.
        constexpr std::int64_t from = -2082844800, to = 2208988800, step = 7 * 86400 + 3 * 3600 + 17 * 60 + 31;
        // The step is a week plus 3:17:31, which shifts the time of day each time and gives nearly
        // 7000 instants per direction. The span isn't a multiple of the step, so the backward run,
        // starting from the other end, lands on different instants.
        for (std::int64_t at = from; at < to; at += step)
            check(at);
        for (std::int64_t at = to; at > from; at -= step)
            check(at);
        // Each change of offset, and a second either side.
        std::time_t former = static_cast<std::time_t>(from);
        std::tm formerTm{};
        localtime_r(&former, &formerTm);
        // Sampling every three hours finds a change of offset as a difference between two
        // neighbouring samples. The first sample is the starting instant itself, so it never
        // differs, and the sample before a change always lies within the range.
        for (std::int64_t at = from; at < to; at += 3 * 3600) {
            const std::time_t t = static_cast<std::time_t>(at);
            std::tm tm{};
            localtime_r(&t, &tm);
            if (tm.tm_gmtoff != formerTm.tm_gmtoff) {
                std::int64_t before = at - 3 * 3600, after = at;
                // Halves the gap while keeping one rule: before has the former offset and after
                // doesn't. The 10800 seconds shrink to 1 in about 14 rounds, and after is then the
                // first second of the new offset.
                while (after - before > 1) {
                    const std::int64_t middle = before + (after - before) / 2;
                    const std::time_t m = static_cast<std::time_t>(middle);
                    std::tm middleTm{};
                    localtime_r(&m, &middleTm);
                    (middleTm.tm_gmtoff == formerTm.tm_gmtoff ? before : after) = middle;
                }
                // Half an hour to either side falls inside the hour that a change skips or
                // repeats; a day earlier is the nearest instant tried that is clear of it.
                for (const std::int64_t near : {after - 86400, after - 1800, after - 1, after, after + 1, after + 1800})
                    check(near);
            }
            formerTm = tm;
        }
        // Leaves the loop rather than the test, so that the zone of the C library is still
        // restored below.
        if (::testing::Test::HasFatalFailure())
            break;
    }
    // A variable that was unset is removed again instead of being set to an empty text, which the
    // C library doesn't treat the same way.
    if (formerTz != nullptr)
        setenv("TZ", kept.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST_F(CalendarTest, StylesOfSeveralLocales) {
    // This is noon in Paris, the zone set by the fixture, far enough from midnight for the day to
    // be plain.
    const std::int64_t january12 = 1705057200;
    struct Case {
        const char* locale;
        const char* shortText;
        const char* medium;
        const char* longText;
    } cases[] = {
        {"fr_FR", "12/01/2024", "12 janv. 2024", "12 janvier 2024"},
        {"en_US", "1/12/24", "Jan 12, 2024", "January 12, 2024"},
        {"de_DE", "12.01.24", "12. Jan. 2024", "12. Januar 2024"},
        {"ja_JP", "2024/01/12", "2024年1月12日", "2024年1月12日"},
    };
    // The instant stays the same and the locale alone changes, so the rows show what it decides:
    // order, separators, month names and the digits of the year, four in the French short style
    // but two in the American one.
    for (const Case& c : cases) {
        platform::SetLocaleOverride(c.locale);
        EXPECT_EQ(platform::FormatDateStyle(january12, platform::DateStyle::Short), c.shortText) << c.locale;
        EXPECT_EQ(platform::FormatDateStyle(january12, platform::DateStyle::Medium), c.medium) << c.locale;
        EXPECT_EQ(platform::FormatDateStyle(january12, platform::DateStyle::Long), c.longText) << c.locale;
    }
}

// A fresh machine has no language chosen: the program's texts are French, and so are its dates
// and numbers.
TEST_F(CalendarTest, WithoutALanguageChosenDatesAndNumbersAreFrench) {
    const std::int64_t december14 = 1797246000;  // 14 December 2026, noon in Paris
    // Both are names of the C library's neutral locale, which stands for no language; the locale
    // name reported must then be the French one, not the name given.
    for (const char* none : {"C", "POSIX"}) {
        SCOPED_TRACE(none);
        platform::SetLocaleOverride(none);
        EXPECT_EQ(platform::CurrentLocaleName(), "fr_FR");
        EXPECT_EQ(platform::FormatDateStyle(december14, platform::DateStyle::Short), "14/12/2026");
        // The literal is split after \xA9 because a hexadecimal escape takes in all the hex digits
        // that follow, and the c of the month would be read as one of them. The two bytes are é in
        // UTF-8.
        EXPECT_EQ(platform::FormatDateStyle(december14, platform::DateStyle::Medium), "14 d\xC3\xA9" "c. 2026");
        EXPECT_EQ(platform::MonthName(12), "d\xC3\xA9" "cembre");
        EXPECT_EQ(platform::WeekdayName(1), "lundi");
        EXPECT_EQ(platform::LocaleDecimalSeparator(), ",");
    }
}

TEST_F(CalendarTest, ShortDatesAreReadOnlyWithFourDigitYears) {
    // The French order puts the day first, so this is 12 May and not 5 December.
    const std::optional<platform::CalendarDay> day = platform::ParseShortDate("12/05/2024");
    ASSERT_TRUE(day);
    EXPECT_EQ(day->year, 2024);
    EXPECT_EQ(day->month, 5);
    EXPECT_EQ(day->day, 12);
    EXPECT_FALSE(platform::ParseShortDate("12/05/24"));
    EXPECT_FALSE(platform::ParseShortDate("31/02/2024"));
    EXPECT_FALSE(platform::ParseShortDate("not a date"));
    // A locale whose short style writes two-digit years is left to the caller's own rules.
    platform::SetLocaleOverride("en_US");
    EXPECT_FALSE(platform::ParseShortDate("5/12/24"));
    EXPECT_FALSE(platform::ParseShortDate("5/12/2024"));
}

TEST_F(CalendarTest, ShortDatesOfEachDayAndSeparator) {
    // A year of 0 marks a refusal, which is unambiguous because the year 0000 is itself among the
    // refused texts. The rows cover 29 February in a leap year and in a common one, day 0, month
    // 13, a separator other than the locale's and a letter among the digits.
    const struct {
        const char* text;
        int year, month, day;  // 0: not a date
    } cases[] = {
        {"29/02/2024", 2024, 2, 29}, {"29/02/2023", 0, 0, 0}, {"00/05/2024", 0, 0, 0}, {"12/13/2024", 0, 0, 0},
        {"12-05-2024", 0, 0, 0},     {"12/05/0000", 0, 0, 0}, {"31/12/1999", 1999, 12, 31}, {"1a/05/2024", 0, 0, 0},
    };
    for (const auto& c : cases) {
        const std::optional<platform::CalendarDay> day = platform::ParseShortDate(c.text);
        // Stops here when a date is read that shouldn't be, or the reverse, before any field is
        // compared.
        ASSERT_EQ(day.has_value(), c.year != 0) << c.text;
        if (day) {
            EXPECT_EQ(day->year, c.year) << c.text;
            EXPECT_EQ(day->month, c.month) << c.text;
            EXPECT_EQ(day->day, c.day) << c.text;
        }
    }
}

// Months count from 1 to 12 and weekdays from Monday as 1 to Sunday as 7; a month outside its
// range gives an empty name instead of an error.
TEST_F(CalendarTest, NamesOfMonthsAndWeekdays) {
    EXPECT_EQ(platform::MonthName(8), "août");
    EXPECT_EQ(platform::MonthName(13), "");
    EXPECT_EQ(platform::WeekdayName(1), "lundi");
    EXPECT_EQ(platform::WeekdayName(7), "dimanche");
    EXPECT_EQ(platform::ShortDatePattern(), "dd/MM/yyyy");
}

}  // namespace
