#include "platform/locale/Calendar.h"

#include "platform/locale/Locale.h"

#include <gtest/gtest.h>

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

TEST_F(CalendarTest, LocalInstantRollsOverDaysAndMonths) {
    EXPECT_EQ(platform::LocalInstant(2024, 5, 12, 12, 0, 0), kMay12Noon);
    EXPECT_EQ(platform::LocalInstant(2024, 4, 42, 12, 0, 0), kMay12Noon);
    EXPECT_EQ(platform::LocalInstant(2023, 17, 12, 12, 0, 0), kMay12Noon);
    EXPECT_EQ(platform::LocalInstant(2024, 6, 0, 12, 0, 0), kMay12Noon + 19 * 86400) << "31 May";
    // Winter time: an hour more from UTC.
    EXPECT_EQ(platform::LocalInstant(2024, 1, 12, 12, 0, 0), 1705057200);
    EXPECT_LT(platform::LocalInstant(0, 1, 1, 12, 0, 0), platform::LocalInstant(1, 1, 1, 12, 0, 0));
}

TEST_F(CalendarTest, StylesOfSeveralLocales) {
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
    for (const char* none : {"C", "POSIX"}) {
        SCOPED_TRACE(none);
        platform::SetLocaleOverride(none);
        EXPECT_EQ(platform::CurrentLocaleName(), "fr_FR");
        EXPECT_EQ(platform::FormatDateStyle(december14, platform::DateStyle::Short), "14/12/2026");
        EXPECT_EQ(platform::FormatDateStyle(december14, platform::DateStyle::Medium), "14 d\xC3\xA9" "c. 2026");
        EXPECT_EQ(platform::MonthName(12), "d\xC3\xA9" "cembre");
        EXPECT_EQ(platform::WeekdayName(1), "lundi");
        EXPECT_EQ(platform::LocaleDecimalSeparator(), ",");
    }
}

TEST_F(CalendarTest, ShortDatesAreReadOnlyWithFourDigitYears) {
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

TEST_F(CalendarTest, NamesOfMonthsAndWeekdays) {
    EXPECT_EQ(platform::MonthName(8), "août");
    EXPECT_EQ(platform::MonthName(13), "");
    EXPECT_EQ(platform::WeekdayName(1), "lundi");
    EXPECT_EQ(platform::WeekdayName(7), "dimanche");
    EXPECT_EQ(platform::ShortDatePattern(), "dd/MM/yyyy");
}

}  // namespace
