#include "framework/foundation/text/DateText.h"

#include "framework/foundation/text/CPPString.h"
#include "platform/locale/Calendar.h"
#include "platform/locale/Locale.h"
#include "platform/text/TextServices.h"
#include "platform/time/Clock.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace {

constexpr std::int64_t kSeconds1904To1970 = 2082844800;
constexpr std::int64_t kLastCPDate = 0xFFFFFFFF;
constexpr std::uint32_t kSecondsPerDay = 86400;
constexpr std::int32_t kFirstValidYear = 1905;

// Far beyond the last date either way; keeps the calendar's arithmetic within its range.
constexpr std::uint32_t kLargestYear = 9999;
constexpr std::uint32_t kLargestDay = 1000000;

platform::DateComponents Local(CPDate date) {
    // Lists, walks and exports ask for the same few days over and over: the latest answers are
    // kept by date for as long as the local zone stays the same.
    struct Kept {
        CPDate date = 0;
        std::uint64_t zone = 0;
        bool known = false;
        platform::DateComponents components;
    };
    constexpr std::size_t kKept = 256;
    thread_local std::array<Kept, kKept> kept{};
    // The date asked last, before the table: a walk asks one operation's date for each total it
    // feeds, and the table's slots lie far apart in memory.
    thread_local Kept latest{};
    const std::uint64_t zone = platform::TimeZoneGeneration();
    if (latest.known && latest.date == date && latest.zone == zone)
        return latest.components;
    Kept& slot = kept[(date ^ (date >> 8) ^ (date >> 17)) % kKept];
    if (!slot.known || slot.date != date || slot.zone != zone)
        slot = Kept{date, zone, true, platform::ComponentsOfInstant(DateWithCPDate(date), platform::DateZone::Local)};
    latest = slot;
    return slot.components;
}

// The date's local calendar day.
std::chrono::sys_days LocalDay(CPDate date) {
    const platform::DateComponents c = Local(date);
    return std::chrono::sys_days{std::chrono::year{c.year} / c.month / c.day};
}

std::int64_t NoonInstant(std::int32_t year, std::int32_t month, std::int32_t day) {
    return platform::LocalInstant(year, month, day, 12, 0, 0);
}

CPDate NoonDate(std::int32_t year, std::int32_t month, std::int32_t day) {
    return DateToCPDate(NoonInstant(year, month, day));
}

// Noon of the date's local day, `days` later: two noons lie whole days apart give or take the
// clock changes between them.
std::int64_t NoonOfDay(CPDate date, std::int32_t days) {
    const platform::DateComponents c = platform::ComponentsOfInstant(DateWithCPDate(date), platform::DateZone::Local);
    return NoonInstant(c.year, c.month, c.day + days);
}

bool IsDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}

void WriteUtf8(const std::string& utf8, StringPtr text) {
    platform::Utf8ToPString(utf8.data(), utf8.size(), text);
}

// Replaces one component and keeps the date in the month it aims at: a day that month lacks
// becomes its last day.
enum class Component { Day, Month, Year };

CPDate ChangeComponent(CPDate date, Component which, std::int32_t value) {
    const platform::DateComponents c = Local(date);
    std::int32_t year = c.year;
    std::int32_t month = c.month;
    std::int32_t day = c.day;
    switch (which) {
    case Component::Day:
        day = value;
        break;
    case Component::Month:
        month = value;
        break;
    case Component::Year:
        year = value;
        break;
    }
    // Stepping back a day at a time from the rolled-over date lands on the month's last day; a
    // day of 0 would step back forever, so it counts as the 1st.
    const platform::DateComponents last =
        platform::ComponentsOfInstant(NoonInstant(year, month + 1, 0), platform::DateZone::Local);
    return NoonDate(year, month, std::clamp(day, 1, std::max(last.day, 1)));
}

// The pattern of DateToPString, made once: lists ask for it for every date cell.
std::optional<std::string>& CachedShortPattern() {
    static std::optional<std::string> pattern;
    return pattern;
}

constexpr std::int16_t kDateOrderUnknown = 6;

std::int16_t& CachedDateOrder() {
    static std::int16_t order = kDateOrderUnknown;
    return order;
}

void ReplaceAll(std::string& s, const std::string& from, const std::string& to) {
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
}

const std::string& ShortPattern() {
    std::optional<std::string>& cached = CachedShortPattern();
    if (!cached) {
        std::string pattern = platform::ShortDatePattern();
        if (pattern == "dd/MM/y") {
            pattern = "dd/MM/yy";
        } else {
            ReplaceAll(pattern, "YYYY", "YY");
            ReplaceAll(pattern, "yyyy", "yy");
        }
        cached = pattern;
    }
    return *cached;
}

// Moves on at each ResetDateTextCache: the day texts kept before are dropped.
std::atomic<std::uint64_t>& DateTextGeneration() {
    static std::atomic<std::uint64_t> generation{1};
    return generation;
}

// Whether the pattern writes only the day, the month and the year: its texts are then the same
// for every instant of one GMT day.
bool WritesOnlyTheDay(const std::string& pattern) {
    return std::all_of(pattern.begin(), pattern.end(), [](char c) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        return c != '\'' && (!letter || c == 'd' || c == 'M' || c == 'y');
    });
}

// The short date texts of the days written lately, kept by GMT day while the pattern and the
// locale stand: an export writes thousands of operations' dates over a few hundred days, and the
// formatter costs far more than the text.
struct DayText {
    std::int64_t day = 0;
    std::uint64_t generation = 0;  // 0: nothing kept
    std::uint64_t locale = 0;
    std::array<unsigned char, 32> text{};
};

// The kept text of the day, false when the slot holds another day or a text kept before a change.
bool KeptDayText(std::int64_t day, std::uint64_t generation, std::uint64_t locale, DayText& slot, StringPtr text) {
    if (slot.generation != generation || slot.locale != locale || slot.day != day)
        return false;
    std::copy_n(slot.text.begin(), slot.text[0] + 1, text);
    return true;
}

// The fields of each order, in writing order.
constexpr const char* kOrderFields[] = {"mdy", "dmy", "ymd", "myd", "dym", "ydm"};

bool IsValidDate(const CPDateParts& parts) {
    return parts.day >= 1 && parts.day <= 31 && parts.month >= 1 && parts.month <= 12 &&
           parts.year >= kFirstValidYear;
}

// Like reading a number from the start of a text: blanks, a sign, then digits.
std::int32_t LeadingNumber(ConstStringPtr text, int from, int count) {
    int i = from;
    const int end = from + count;
    while (i < end && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < end && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    std::int32_t value = 0;
    while (i < end && IsDigit(text[i]))
        value = value * 10 + (text[i++] - '0');
    return negative ? -value : value;
}

// "2024-05-12", whatever the locale.
std::optional<CPDateParts> StandardNumericDate(ConstStringPtr text) {
    if (text[0] != 10 || text[5] != '-' || text[8] != '-')
        return std::nullopt;
    const CPDateParts parts{LeadingNumber(text, 1, 4), LeadingNumber(text, 6, 2), LeadingNumber(text, 9, 2)};
    if (!IsValidDate(parts))
        return std::nullopt;
    return parts;
}

// Qt's reader is stricter than the lenient one these rules were made with (it wants the
// pattern's exact separators and widths), so more texts go on to the manual reading, which
// reads the common forms alike. It is never trusted with two-digit years, and a year before
// 1905 goes on too (the manual reading reads "0024" as 2024 and refuses 1850).
std::optional<CPDateParts> PlatformShortDate(ConstStringPtr text) {
    const std::optional<platform::CalendarDay> day = platform::ParseShortDate(platform::PStringToUtf8(text));
    if (!day)
        return std::nullopt;
    const CPDateParts parts{day->year, day->month, day->day};
    if (!IsValidDate(parts))
        return std::nullopt;
    return parts;
}

std::optional<CPDateParts> ManualDate(StringPtr working, bool previousMonth) {
    const platform::DateComponents today = Local(GetCurrentCPDate());
    CPDateParts result{today.year, today.month, today.day};
    CPDateParts reference = result;
    if (previousMonth) {
        if (reference.month == 1) {
            reference.month = 12;
            --reference.year;
        } else {
            --reference.month;
        }
    }
    std::uint8_t state = 0;
    for (const int maxDigits : {2, 2, 4}) {
        if (!AssignDateParts(result, state, SplitDateText(working, maxDigits), reference))
            return std::nullopt;
    }
    if (!IsValidDate(result))
        return std::nullopt;
    return result;
}

// The first three numeric groups of an imported date text. A digit joins the current group
// while it is at most two characters after the last separator; a non-digit or a third digit in
// a row starts the next group and is dropped. The third group takes any number of digits.
struct DateGroups {
    std::int32_t first = 0;
    std::int32_t second = 0;
    std::int32_t third = 0;
};

DateGroups ScanDateGroups(ConstStringPtr text) {
    std::int32_t groups[3] = {0, 0, 0};
    int group = 0;
    int run = 0;
    for (int i = 1; i <= text[0]; ++i) {
        const unsigned char c = text[i];
        if (group == 2) {
            if (!IsDigit(c))
                break;
            if (groups[2] < 100000000)  // more digits than any year; keeps the number in range
                groups[2] = groups[2] * 10 + (c - '0');
            continue;
        }
        if (IsDigit(c) && run < 2) {
            groups[group] = groups[group] * 10 + (c - '0');
            ++run;
        } else {
            ++group;
            run = 0;
        }
    }
    return {groups[0], groups[1], groups[2]};
}

// A day or month: a missing part takes the reference's; one outside 1..most fails.
bool AssignBoundedPart(std::int32_t& field, std::int32_t part, std::int32_t referenceValue, std::int32_t most) {
    if (part == kMissingDatePart) {
        field = referenceValue;
        return true;
    }
    if (part < 1 || part > most)
        return false;
    field = part;
    return true;
}

// Whether the first group lies in 1..firstMost and the second in 1..secondMost.
bool FirstGroupsWithin(ConstStringPtr text, std::int32_t firstMost, std::int32_t secondMost) {
    const DateGroups g = ScanDateGroups(text);
    return g.first >= 1 && g.first <= firstMost && g.second >= 1 && g.second <= secondMost;
}

}  // namespace

std::int64_t DateWithCPDate(CPDate date) {
    return static_cast<std::int64_t>(date) - kSeconds1904To1970;
}

CPDate DateToCPDate(std::int64_t secondsSince1970) {
    if (secondsSince1970 < -kSeconds1904To1970)
        return 0;
    if (secondsSince1970 > kLastCPDate - kSeconds1904To1970)
        return static_cast<CPDate>(kLastCPDate);
    return static_cast<CPDate>(secondsSince1970 + kSeconds1904To1970);
}

CPDate GetCurrentCPDate() {
    return DateToCPDate(platform::CurrentSecondsSince1970());
}

CPDate MakeCPDate(std::uint32_t day, std::uint32_t month, std::uint32_t year) {
    year = std::min(year, kLargestYear);
    if (year < 50)
        year += 2000;
    else if (year < 100)
        year += 1900;
    if (month == 0) {
        month = 12;
        --year;
    } else if (month > 12) {
        year += (month - 1) / 12;
        month = (month - 1) % 12 + 1;
    }
    return NoonDate(static_cast<std::int32_t>(std::min(year, kLargestYear)), static_cast<std::int32_t>(month),
                    static_cast<std::int32_t>(std::min(day, kLargestDay)));
}

CPDate GetLastDayOfMonth(CPDate date) {
    const platform::DateComponents c = Local(date);
    return NoonDate(c.year, c.month + 1, 0);
}

CPDate GetLastWorkingDayOfMonth(CPDate date) {
    CPDate last = GetLastDayOfMonth(date);
    while (!IsWorkingWeekday(last))
        last = AddDaysToCPDate(last, -1);
    return last;
}

CPDate AddDaysToCPDate(CPDate date, std::int64_t days) {
    if (days == 0)
        return date;
    // Far beyond the dates a CPDate holds either way; keeps the calendar's arithmetic in range.
    const auto within = static_cast<std::int32_t>(std::clamp<std::int64_t>(days, -60000, 60000));
    const std::int64_t from = NoonOfDay(date, 0);
    const std::int64_t to = NoonOfDay(date, within);
    // A noon the zone skipped (a whole day dropped from its calendar) has no instant.
    constexpr std::int64_t kNoInstant = std::numeric_limits<std::int64_t>::min();
    const std::int64_t shift = from == kNoInstant || to == kNoInstant ? std::int64_t{within} * kSecondsPerDay : to - from;
    return DateToCPDate(DateWithCPDate(date) + shift);
}

CPDate ChangeCPDateDay(CPDate date, std::uint16_t day) {
    return ChangeComponent(date, Component::Day, day);
}

CPDate ChangeCPDateMonth(CPDate date, std::uint16_t month) {
    return ChangeComponent(date, Component::Month, month);
}

CPDate ChangeCPDateYear(CPDate date, std::uint16_t year) {
    return ChangeComponent(date, Component::Year, year);
}

void AddMonths(std::uint16_t& month, std::uint16_t& year, std::uint16_t n) {
    std::int32_t m = month + n;
    std::int32_t y = year;
    while (m > 12) {
        m -= 12;
        ++y;
    }
    if (m == 0) {
        m = 12;
        --y;
    }
    month = static_cast<std::uint16_t>(m);
    year = static_cast<std::uint16_t>(y);
}

std::uint16_t GetCPDateDay(CPDate date) {
    return static_cast<std::uint16_t>(Local(date).day);
}

std::uint16_t GetCPDateMonth(CPDate date) {
    return static_cast<std::uint16_t>(Local(date).month);
}

std::uint16_t GetCPDateYear(CPDate date) {
    return static_cast<std::uint16_t>(Local(date).year);
}

std::uint16_t GetCurrentDay() {
    return GetCPDateDay(GetCurrentCPDate());
}

std::uint16_t GetCurrentMonth() {
    return GetCPDateMonth(GetCurrentCPDate());
}

std::uint16_t GetCurrentYear() {
    return GetCPDateYear(GetCurrentCPDate());
}

std::uint16_t GetCPDateWeekday(CPDate date) {
    return static_cast<std::uint16_t>(Local(date).weekday);
}

std::uint16_t GetCurrentWeekday() {
    return GetCPDateWeekday(GetCurrentCPDate());
}

std::uint16_t QuarterOfMonth(std::uint16_t month) {
    return static_cast<std::uint16_t>((month - 1) / 3 + 1);
}

std::uint16_t GetCPDateQuarter(CPDate date) {
    return QuarterOfMonth(GetCPDateMonth(date));
}

bool IsWorkingWeekday(CPDate date) {
    return GetCPDateWeekday(date) < 6;
}

bool IsNotSunday(CPDate date) {
    return GetCPDateWeekday(date) != 7;
}

bool EqualCPDates(CPDate a, CPDate b, bool withTime) {
    return CompareCPDates(a, b, withTime) == 0;
}

std::int32_t CompareCPDates(CPDate a, CPDate b, bool withTime) {
    const platform::DateComponents x = Local(a);
    const platform::DateComponents y = Local(b);
    const int differences[] = {x.year - y.year, x.month - y.month,   x.day - y.day,
                               x.hour - y.hour, x.minute - y.minute, x.second - y.second};
    const int compared = withTime ? 6 : 3;
    for (int i = 0; i < compared; ++i) {
        if (differences[i] != 0)
            return differences[i];
    }
    return 0;
}

std::int64_t CPDateSortKey(CPDate date, bool withTime) {
    const platform::DateComponents c = Local(date);
    // Each component is below 100 after the year.
    std::int64_t key = (static_cast<std::int64_t>(c.year) * 100 + c.month) * 100 + c.day;
    if (withTime)
        key = ((key * 100 + c.hour) * 100 + c.minute) * 100 + c.second;
    return key;
}

std::int64_t CPDayKeyMemo::Of(CPDate date) {
    // A slot a day: the instants of one day share it, and days a few years apart take turns.
    Slot& slot = mSlots[date / kSecondsPerDay % kSlots];
    if (slot.key == 0 || slot.date != date)
        slot = Slot{date, CPDateSortKey(date, false)};
    return slot.key;
}

std::int32_t DaysBetweenCPDates(CPDate a, CPDate b) {
    return static_cast<std::int32_t>(std::lround(b / double(kSecondsPerDay)) - std::lround(a / double(kSecondsPerDay)));
}

std::int32_t CalendarDaysBetween(CPDate a, CPDate b) {
    return static_cast<std::int32_t>((LocalDay(b) - LocalDay(a)).count());
}

std::int32_t DayDifferenceInSeconds(CPDate a, CPDate b) {
    return DaysBetweenCPDates(a, b) * static_cast<std::int32_t>(kSecondsPerDay);
}

void DateToPString(CPDate date, StringPtr text) {
    text[0] = 0;
    if (date == 0)
        return;
    const std::int64_t seconds = DateWithCPDate(date);
    const std::string& pattern = ShortPattern();
    const std::uint64_t generation = DateTextGeneration().load(std::memory_order_relaxed);
    const std::uint64_t locale = platform::LocaleGeneration();
    const std::int64_t day = seconds >= 0 ? seconds / kSecondsPerDay : (seconds + 1) / kSecondsPerDay - 1;
    constexpr std::size_t kDays = 1024;
    thread_local std::array<DayText, kDays> days{};
    thread_local std::uint64_t dayOnlyGeneration = 0;
    thread_local bool dayOnly = false;
    if (dayOnlyGeneration != generation) {
        dayOnly = WritesOnlyTheDay(pattern);
        dayOnlyGeneration = generation;
    }
    DayText& slot = days[static_cast<std::uint64_t>(day) % kDays];
    if (dayOnly && KeptDayText(day, generation, locale, slot, text))
        return;
    WriteUtf8(platform::FormatInstant(seconds, pattern, platform::DateZone::Gmt), text);
    if (dayOnly && text[0] < slot.text.size()) {
        slot.day = day;
        slot.generation = generation;
        slot.locale = locale;
        std::copy_n(text, text[0] + 1, slot.text.begin());
    }
}

void DayToPString(CPDate date, StringPtr text) {
    text[0] = 0;
    if (date == 0)
        return;
    // Noon GMT of the local day: the instant DateToPString writes as that day.
    const std::int64_t days = LocalDay(date).time_since_epoch().count();
    DateToPString(DateToCPDate(days * kSecondsPerDay + kSecondsPerDay / 2), text);
}

void DateToShortPString(CPDate date, StringPtr text) {
    WriteUtf8(platform::FormatDateStyle(DateWithCPDate(date), platform::DateStyle::Short), text);
}

void DateToMediumPString(CPDate date, StringPtr text) {
    WriteUtf8(platform::FormatDateStyle(DateWithCPDate(date), platform::DateStyle::Medium), text);
}

void DateToLongPString(CPDate date, StringPtr text) {
    WriteUtf8(platform::FormatDateStyle(DateWithCPDate(date), platform::DateStyle::Long), text);
}

void DateToTimePString(CPDate date, StringPtr text) {
    WriteUtf8(platform::FormatInstant(DateWithCPDate(date), "HH:mm:ss", platform::DateZone::Local), text);
}

void GetMonthName(std::uint16_t month, StringPtr text) {
    text[0] = 0;
    if (month < 1 || month > 12)
        return;
    // Blocks of operations and invoices write a month per record, and the locale's name costs
    // thousands of instructions: the twelve are kept while the locale and its texts stand.
    struct MonthNames {
        std::uint64_t generation = 0;  // 0: nothing kept
        std::uint64_t locale = 0;
        std::array<Str255, 12> names{};
    };
    thread_local MonthNames kept;
    const std::uint64_t generation = DateTextGeneration().load(std::memory_order_relaxed);
    const std::uint64_t locale = platform::LocaleGeneration();
    if (kept.generation != generation || kept.locale != locale) {
        for (int m = 1; m <= 12; ++m) {
            StringPtr name = kept.names[static_cast<std::size_t>(m - 1)];
            WriteUtf8(platform::MonthName(m), name);
            if (name[0] > 0 && name[1] >= 'a' && name[1] <= 'z')
                name[1] = static_cast<unsigned char>(name[1] - 'a' + 'A');
        }
        kept.generation = generation;
        kept.locale = locale;
    }
    const unsigned char* name = kept.names[month - 1u];
    std::copy_n(name, name[0] + 1, text);
}

void GetShortMonthName(std::uint16_t month, bool narrow, StringPtr text) {
    text[0] = 0;
    if (month < 1 || month > 12)
        return;
    WriteUtf8(platform::MonthName(month, narrow ? platform::MonthNameForm::kNarrow : platform::MonthNameForm::kShort),
              text);
    if (text[0] > 0 && text[1] >= 'a' && text[1] <= 'z')
        text[1] = static_cast<unsigned char>(text[1] - 'a' + 'A');
}

void GetWeekdayName(std::uint16_t weekday, StringPtr text) {
    WriteUtf8(platform::WeekdayName(weekday == 0 ? 7 : weekday), text);
}

void TwoDigitYearText(std::uint16_t year, StringPtr text) {
    const int twoDigits = year % 100;
    text[0] = 2;
    text[1] = static_cast<unsigned char>('0' + twoDigits / 10);
    text[2] = static_cast<unsigned char>('0' + twoDigits % 10);
}

unsigned char GetDateSeparatorChar() {
    return '/';
}

std::int16_t GetDateOrder() {
    std::int16_t& order = CachedDateOrder();
    if (order != kDateOrderUnknown)
        return order;
    std::string fields;
    for (const char c : platform::ShortDatePattern()) {
        const char lower = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        if ((lower == 'd' || lower == 'm' || lower == 'y') && fields.find(lower) == std::string::npos)
            fields += lower;
    }
    order = kDateOrderDMY;
    for (std::int16_t i = 0; i < 6; ++i) {
        if (fields == kOrderFields[i])
            order = i;
    }
    return order;
}

void ResetDateTextCache() {
    CachedDateOrder() = kDateOrderUnknown;
    CachedShortPattern().reset();
    DateTextGeneration().fetch_add(1, std::memory_order_relaxed);
}

bool TextToCPDate(ConstStringPtr text, CPDate& date, bool previousMonth) {
    CPPString working = CPPString::FromPString(text);
    TrimPString(working);
    if (working.Length() == 0) {
        date = 0;
        return true;
    }
    std::optional<CPDateParts> parts = StandardNumericDate(text);
    if (!parts)
        parts = PlatformShortDate(text);
    if (!parts)
        parts = ManualDate(working, previousMonth);
    if (!parts)
        return false;
    // A date past the last one a CPDate holds is refused like one before 1905, not clamped.
    const std::int64_t seconds = NoonInstant(parts->year, parts->month, parts->day);
    if (seconds > kLastCPDate - kSeconds1904To1970)
        return false;
    date = DateToCPDate(seconds);
    return true;
}

std::int32_t SplitDateText(StringPtr text, int maxDigits) {
    const int length = text[0];
    if (length == 0)
        return kMissingDatePart;
    int digits = 0;
    std::int32_t value = 0;
    while (digits < length && digits < maxDigits && IsDigit(text[1 + digits])) {
        value = value * 10 + (text[1 + digits] - '0');
        ++digits;
    }
    int removed = digits;
    if (digits < length && digits < maxDigits)
        ++removed;  // the separator that ended the digits
    else if (digits < length && !IsDigit(text[1 + digits]))
        ++removed;  // a separator right after a full part
    std::copy(text + 1 + removed, text + 1 + length, text + 1);
    text[0] = static_cast<unsigned char>(length - removed);
    return digits > 0 ? value : kMissingDatePart;
}

bool AssignDateParts(CPDateParts& result, std::uint8_t& state, std::int32_t part, const CPDateParts& reference) {
    const std::string fields = kOrderFields[GetDateOrder()];
    std::size_t next = 0;
    if (state != 0) {
        const char filled = state == 1 ? 'd' : state == 2 ? 'm' : 'y';
        next = fields.find(filled) + 1;
    }
    if (next >= fields.size())
        return false;
    switch (fields[next]) {
    case 'd':
        if (!AssignBoundedPart(result.day, part, reference.day, 31))
            return false;
        state = 1;
        break;
    case 'm':
        if (!AssignBoundedPart(result.month, part, reference.month, 12))
            return false;
        state = 2;
        break;
    default:
        if (part == kMissingDatePart) {
            // From five months before to six months after the reference month.
            const std::int32_t shift = ((result.month - reference.month + 5) % 12 + 12) % 12;
            const std::int32_t k = reference.month + shift - 5;
            result.year = reference.year + (k > 12 ? 1 : 0) - (k < 1 ? 1 : 0);
        } else if (part < 50) {
            result.year = part + 2000;
        } else if (part < 100) {
            result.year = part + 1900;
        } else {
            result.year = part;
        }
        state = 3;
        break;
    }
    return true;
}

bool IsPlainDateText(ConstStringPtr text) {
    for (int i = 1; i < text[0]; ++i) {
        if (!IsDigit(text[i]) && text[i] != '/' && text[i] != ' ')
            return false;
    }
    return true;
}

bool IsDayMonthText(ConstStringPtr text) {
    return FirstGroupsWithin(text, 31, 12);
}

bool IsMonthDayText(ConstStringPtr text) {
    return FirstGroupsWithin(text, 12, 31);
}

void SwapDayMonthText(StringPtr text) {
    const DateGroups g = ScanDateGroups(text);
    const std::string swapped =
        std::to_string(g.second) + "/" + std::to_string(g.first) + "/" + std::to_string(g.third);
    text[0] = static_cast<unsigned char>(swapped.size());
    std::copy(swapped.begin(), swapped.end(), text + 1);
}
