#include "platform/locale/Calendar.h"

#include "platform/locale/QtLocale.h"
#include "platform/text/StringBridge.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QTimeZone>

#include <limits>

namespace platform {

namespace {

// The zone is looked up once and kept until the override changes: every date of every list
// passes here.
std::optional<QTimeZone>& CachedZone() {
    static std::optional<QTimeZone> zone;
    return zone;
}

std::string& ZoneOverride() {
    static std::string id;
    return id;
}

QTimeZone TimeZoneOf(DateZone zone) {
    if (zone == DateZone::Gmt)
        return QTimeZone::utc();
    if (!CachedZone()) {
        QTimeZone tz = ZoneOverride().empty() ? QTimeZone::systemTimeZone()
                                              : QTimeZone(QByteArray::fromStdString(ZoneOverride()));
        CachedZone() = tz.isValid() ? tz : QTimeZone::systemTimeZone();
    }
    return *CachedZone();
}

QDateTime DateTimeOf(std::int64_t secondsSince1970, DateZone zone) {
    return QDateTime::fromSecsSinceEpoch(secondsSince1970, TimeZoneOf(zone));
}

// The long style without the weekday: Qt's long format is the locale's full one ("dddd d MMMM
// yyyy"). The separator that went with the weekday goes too.
QString WithoutWeekday(QString pattern) {
    bool quoted = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == u'\'') {
            quoted = !quoted;
            continue;
        }
        if (quoted || pattern[i] != u'd')
            continue;
        qsizetype end = i;
        while (end < pattern.size() && pattern[end] == u'd')
            ++end;
        if (end - i < 3) {  // d and dd are the day's number
            i = end - 1;
            continue;
        }
        auto isSeparator = [](QChar c) { return c == u' ' || c == u','; };
        qsizetype from = i;
        if (from == 0) {
            while (end < pattern.size() && isSeparator(pattern[end]))
                ++end;
        } else {
            while (from > 0 && isSeparator(pattern[from - 1]))
                --from;
        }
        pattern.remove(from, end - from);
        break;
    }
    return pattern.trimmed();
}

QString StylePattern(const QLocale& locale, DateStyle style) {
    switch (style) {
    case DateStyle::Short:
        return locale.dateFormat(QLocale::ShortFormat);
    case DateStyle::Medium:
        return WithoutWeekday(locale.dateFormat(QLocale::LongFormat)).replace(QStringLiteral("MMMM"),
                                                                              QStringLiteral("MMM"));
    case DateStyle::Long:
        return WithoutWeekday(locale.dateFormat(QLocale::LongFormat));
    }
    return {};
}

}  // namespace

void SetTimeZoneOverride(const std::string& zoneId) {
    ZoneOverride() = zoneId;
    CachedZone().reset();
}

DateComponents ComponentsOfInstant(std::int64_t secondsSince1970, DateZone zone) {
    const QDateTime dt = DateTimeOf(secondsSince1970, zone);
    const QDate date = dt.date();
    const QTime time = dt.time();
    return {date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second(), date.dayOfWeek()};
}

std::int64_t LocalInstant(int year, int month, int day, int hour, int minute, int second) {
    if (year < 1)
        return std::numeric_limits<std::int64_t>::min();
    const QDate date = QDate(year, 1, 1).addMonths(month - 1).addDays(day - 1);
    const QDateTime dt(date, QTime(hour, minute, second), TimeZoneOf(DateZone::Local));
    if (!dt.isValid())
        return std::numeric_limits<std::int64_t>::min();
    return dt.toSecsSinceEpoch();
}

std::string ShortDatePattern() {
    return Utf8(CurrentLocale().dateFormat(QLocale::ShortFormat));
}

std::string FormatDateStyle(std::int64_t secondsSince1970, DateStyle style) {
    const QLocale locale = CurrentLocale();
    return Utf8(locale.toString(DateTimeOf(secondsSince1970, DateZone::Local).date(), StylePattern(locale, style)));
}

std::string FormatInstant(std::int64_t secondsSince1970, const std::string& pattern, DateZone zone) {
    return Utf8(CurrentLocale().toString(DateTimeOf(secondsSince1970, zone), QString::fromStdString(pattern)));
}

std::string MonthName(int month) {
    if (month < 1 || month > 12)
        return {};
    return Utf8(CurrentLocale().monthName(month, QLocale::LongFormat));
}

std::string WeekdayName(int weekday) {
    if (weekday < 1 || weekday > 7)
        return {};
    return Utf8(CurrentLocale().dayName(weekday, QLocale::LongFormat));
}

std::optional<CalendarDay> ParseShortDate(const std::string& text) {
    const QLocale locale = CurrentLocale();
    const QString pattern = locale.dateFormat(QLocale::ShortFormat);
    // Qt reads two-digit years into the 1900s; the callers have their own rule for those.
    if (!pattern.contains(QStringLiteral("yyyy")))
        return std::nullopt;
    const QDate date = locale.toDate(QString::fromStdString(text), pattern);
    if (!date.isValid())
        return std::nullopt;
    return CalendarDay{date.year(), date.month(), date.day()};
}

}  // namespace platform
