/*
 * Checks the conversion between QDateTime and unsigned 32-bit dates that count seconds from the
 * start of 1904. All instants are built in UTC, so the results don't depend on the machine's zone.
 */
#include "platform/locale/DateBridge.h"

#include <gtest/gtest.h>

#include <QTimeZone>

namespace {

QDateTime Utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), QTimeZone::utc());
}

// Each row is converted both ways. From 1904 to 1970 there are 24107 days of 86400 seconds, hence
// 2082844800; the largest count ends in February 2040.
TEST(DateBridge, SystemDatesAreSecondsFrom1904WithoutTimeZone) {
    struct Case {
        std::uint32_t date;
        QDateTime instant;
    } const cases[] = {
        {2082844800u, Utc(1970, 1, 1)},
        {0u, Utc(1904, 1, 1)},
        {86400u, Utc(1904, 1, 2)},
        {4294967295u, Utc(2040, 2, 6, 6, 28, 15)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::DateWithCPDate(c.date), c.instant) << c.date;
        EXPECT_EQ(platform::DateToCPDate(c.instant), c.date) << c.date;
    }
}

// Instants too early give 0 and those too late the largest count, instead of wrapping round to an
// unrelated date.
TEST(DateBridge, InstantsOutsideTheRangeAreLimited) {
    EXPECT_EQ(platform::DateToCPDate(Utc(1900, 1, 1)), 0u);
    EXPECT_EQ(platform::DateToCPDate(Utc(2100, 1, 1)), 4294967295u);
    // Part of a second is dropped.
    EXPECT_EQ(platform::DateToCPDate(Utc(1970, 1, 1).addMSecs(999)), 2082844800u);
}

}  // namespace
