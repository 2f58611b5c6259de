#include "platform/locale/Calendar.h"

#include "platform/locale/QtLocale.h"
#include "platform/text/StringBridge.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QTimeZone>

#include <atomic>
#include <limits>
#include <string>
#include <unordered_map>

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

// Lists and totals convert every date they touch: between two changes of the zone's offset the
// conversion is plain arithmetic, so the zone is asked only for the span around an instant.
// Outside these years the zone's own conversion answers.
constexpr std::int64_t kArithmeticFrom = -2208988800;  // 1900-01-01 UTC
constexpr std::int64_t kArithmeticTo = 4102444800;     // 2100-01-01 UTC
constexpr std::int64_t kSecondsPerDay = 86400;

std::atomic<std::uint64_t>& ZoneGeneration() {
    static std::atomic<std::uint64_t> generation{1};
    return generation;
}

struct OffsetSpan {
    std::uint64_t generation = 0;
    std::int64_t from = 0;  // the offset holds from this instant, inclusive,
    std::int64_t to = 0;    // to this one, exclusive
    int offset = 0;
};

const OffsetSpan& LocalOffsetSpanAt(std::int64_t secondsSince1970) {
    thread_local OffsetSpan span;
    const std::uint64_t generation = ZoneGeneration().load(std::memory_order_relaxed);
    if (span.generation == generation && secondsSince1970 >= span.from && secondsSince1970 < span.to)
        return span;
    const QTimeZone tz = TimeZoneOf(DateZone::Local);
    const QDateTime at = QDateTime::fromSecsSinceEpoch(secondsSince1970, QTimeZone::utc());
    span.generation = generation;
    span.offset = tz.offsetFromUtc(at);
    span.from = std::numeric_limits<std::int64_t>::min();
    span.to = std::numeric_limits<std::int64_t>::max();
    if (tz.hasTransitions()) {
        QTimeZone::OffsetData next = tz.nextTransition(at);
        // On the instant of the last change the zone lists, the zone answers no next one though
        // its rule goes on: ask a second later.
        if (!next.atUtc.isValid())
            next = tz.nextTransition(at.addSecs(1));
        if (next.atUtc.isValid())
            span.to = next.atUtc.toSecsSinceEpoch();
        const QTimeZone::OffsetData previous = tz.previousTransition(at);
        if (previous.atUtc.isValid())
            span.from = previous.atUtc.toSecsSinceEpoch();
        // On a change's very instant the previous one brought another offset.
        if (!previous.atUtc.isValid() || previous.offsetFromUtc != span.offset)
            span.from = secondsSince1970;
        if (span.to <= secondsSince1970)
            span.to = secondsSince1970 + 1;
    }
    return span;
}

// Days since 1970-01-01 of a day of the proleptic Gregorian calendar, and back.
std::int64_t DaysFromCivil(std::int64_t year, int month, int day) {
    year -= month <= 2;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto yearOfEra = static_cast<unsigned>(year - era * 400);
    const auto dayOfYear = static_cast<unsigned>((153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1);
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

void CivilFromDays(std::int64_t days, DateComponents& c) {
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const auto dayOfEra = static_cast<unsigned>(days - era * 146097);
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned shiftedMonth = (5 * dayOfYear + 2) / 153;
    c.day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    c.month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    c.year = static_cast<int>(static_cast<std::int64_t>(yearOfEra) + era * 400 + (c.month <= 2));
}

DateComponents ComponentsOfLocalSeconds(std::int64_t localSeconds) {
    DateComponents c;
    std::int64_t days = localSeconds / kSecondsPerDay;
    std::int64_t inDay = localSeconds % kSecondsPerDay;
    if (inDay < 0) {
        inDay += kSecondsPerDay;
        --days;
    }
    CivilFromDays(days, c);
    c.hour = static_cast<int>(inDay / 3600);
    c.minute = static_cast<int>(inDay / 60 % 60);
    c.second = static_cast<int>(inDay % 60);
    // 1970-01-01 was a Thursday.
    c.weekday = static_cast<int>(((days % 7) + 7 + 3) % 7) + 1;
    return c;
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
    ZoneGeneration().fetch_add(1, std::memory_order_relaxed);
}

std::uint64_t TimeZoneGeneration() {
    return ZoneGeneration().load(std::memory_order_relaxed);
}

DateComponents ComponentsOfInstant(std::int64_t secondsSince1970, DateZone zone) {
    if (secondsSince1970 >= kArithmeticFrom && secondsSince1970 < kArithmeticTo) {
        const int offset = zone == DateZone::Gmt ? 0 : LocalOffsetSpanAt(secondsSince1970).offset;
        return ComponentsOfLocalSeconds(secondsSince1970 + offset);
    }
    const QDateTime dt = DateTimeOf(secondsSince1970, zone);
    const QDate date = dt.date();
    const QTime time = dt.time();
    return {date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second(), date.dayOfWeek()};
}

std::int64_t LocalInstant(int year, int month, int day, int hour, int minute, int second) {
    if (year < 1)
        return std::numeric_limits<std::int64_t>::min();
    if (year >= 1900 && year <= 2100 && month >= -1200 && month <= 1200 && day >= -36500 && day <= 36500 &&
        hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60) {
        const std::int64_t months = static_cast<std::int64_t>(year) * 12 + (month - 1);
        const std::int64_t monthYear = months >= 0 ? months / 12 : (months - 11) / 12;
        const int monthOfYear = static_cast<int>(months - monthYear * 12) + 1;
        const std::int64_t local = (DaysFromCivil(monthYear, monthOfYear, 1) + (day - 1)) * kSecondsPerDay +
                                   hour * 3600 + minute * 60 + second;
        // A local time a day or more away from any change of offset is neither skipped nor
        // repeated; near a change the zone decides.
        if (local >= kArithmeticFrom + kSecondsPerDay && local < kArithmeticTo - kSecondsPerDay) {
            const OffsetSpan& span = LocalOffsetSpanAt(local);
            const std::int64_t instant = local - span.offset;
            const std::int64_t margin = kSecondsPerDay;
            if ((span.from == std::numeric_limits<std::int64_t>::min() || instant - margin >= span.from) &&
                (span.to == std::numeric_limits<std::int64_t>::max() || instant + margin < span.to))
                return instant;
        }
    }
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

std::string MonthName(int month, MonthNameForm form) {
    if (month < 1 || month > 12)
        return {};
    const QLocale::FormatType format = form == MonthNameForm::kShort    ? QLocale::ShortFormat
                                       : form == MonthNameForm::kNarrow ? QLocale::NarrowFormat
                                                                        : QLocale::LongFormat;
    return Utf8(CurrentLocale().monthName(month, format));
}

std::string WeekdayName(int weekday) {
    if (weekday < 1 || weekday > 7)
        return {};
    return Utf8(CurrentLocale().dayName(weekday, QLocale::LongFormat));
}

namespace {

// A text written exactly as a pattern of two-digit days and months and four-digit years with
// their separators ("dd/MM/yyyy" and "12/05/2024"): read here, as Qt's reader costs a time zone
// lookup per date and a statement page holds thousands. Any other text, or pattern, goes to Qt.
std::optional<std::optional<CalendarDay>> FixedWidthDate(const QString& pattern, const std::string& text) {
    if (static_cast<qsizetype>(text.size()) != pattern.size())
        return std::nullopt;
    int fields[3] = {0, 0, 0};  // year, month, day
    int widths[3] = {0, 0, 0};
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const char16_t letter = pattern.at(i).unicode();
        const auto c = static_cast<unsigned char>(text[static_cast<std::size_t>(i)]);
        const int field = letter == u'y' ? 0 : letter == u'M' ? 1 : letter == u'd' ? 2 : -1;
        if (field < 0) {
            const bool plain = letter < 0x80 && !(letter >= u'a' && letter <= u'z') &&
                               !(letter >= u'A' && letter <= u'Z') && letter != u'\'';
            if (!plain || letter != c)
                return std::nullopt;
            continue;
        }
        if (c < '0' || c > '9')
            return std::nullopt;
        fields[field] = fields[field] * 10 + (c - '0');
        ++widths[field];
    }
    if (widths[0] != 4 || widths[1] != 2 || widths[2] != 2)
        return std::nullopt;
    if (!QDate::isValid(fields[0], fields[1], fields[2]))
        return std::optional<CalendarDay>{};
    return std::optional<CalendarDay>{CalendarDay{fields[0], fields[1], fields[2]}};
}

}  // namespace

std::optional<CalendarDay> ParseShortDate(const std::string& text) {
    const QLocale locale = CurrentLocale();
    const QString pattern = locale.dateFormat(QLocale::ShortFormat);
    // Qt reads two-digit years into the 1900s; the callers have their own rule for those.
    if (!pattern.contains(QStringLiteral("yyyy")))
        return std::nullopt;
    if (const auto fixed = FixedWidthDate(pattern, text))
        return *fixed;
    // Qt's reading is slow and an import reads the same few hundred days thousands of times: each
    // text's answer is kept while the locale and its pattern stay.
    struct Answers {
        QLocale locale;
        QString pattern;
        std::unordered_map<std::string, std::optional<CalendarDay>> days;
    };
    thread_local Answers answers;
    if (answers.locale != locale || answers.pattern != pattern || answers.days.size() >= 4096) {
        answers.locale = locale;
        answers.pattern = pattern;
        answers.days.clear();
    }
    if (const auto found = answers.days.find(text); found != answers.days.end())
        return found->second;
    std::optional<CalendarDay> day;
    const QDate date = locale.toDate(QString::fromStdString(text), pattern);
    if (date.isValid())
        day = CalendarDay{date.year(), date.month(), date.day()};
    answers.days.emplace(text, day);
    return day;
}

}  // namespace platform
