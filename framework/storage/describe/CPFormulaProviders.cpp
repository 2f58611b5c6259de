#include "framework/storage/describe/CPFormulaProviders.h"

#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"
#include "framework/foundation/text/StringLists.h"
#include "platform/locale/Calendar.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int kInfoTextLength = 31;

// Position of the first '|' (1-based), 0 when there is none.
int FindBar(ConstStringPtr text) {
    const auto* bar = static_cast<const unsigned char*>(std::memchr(text + 1, '|', text[0]));
    return bar == nullptr ? 0 : static_cast<int>(bar - text);
}

void CopyCut(const unsigned char* characters, int count, int maximum, StringPtr destination) {
    count = std::clamp(count, 0, maximum);
    destination[0] = static_cast<unsigned char>(count);
    std::memcpy(destination + 1, characters, static_cast<std::size_t>(count));
}

// NUL is left to the platform's comparison, which ends a text there.
bool IsAscii(ConstStringPtr text) {
    return std::all_of(text + 1, text + 1 + text[0], [](unsigned char c) { return c != 0 && c < 0x80; });
}

// Every name of our lists is plain ASCII, and so is nearly every name typed: those are compared
// here, without the platform's folding of accents, which gives the same answer at a far higher cost.
bool EqualAsciiIgnoringCase(ConstStringPtr a, ConstStringPtr b) {
    const auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c; };
    return a[0] == b[0] && std::equal(a + 1, a + 1 + a[0], b + 1, [&](unsigned char x, unsigned char y) {
               return lower(x) == lower(y);
           });
}

// --- Calendar days -------------------------------------------------------------------------

// Day numbers count from 1 January 1904; the arithmetic below counts from 1 January 1970.
constexpr std::int64_t kDays1904To1970 = 24107;
// Days, months and years typed in a formula are whole numbers within a range our arithmetic holds.
constexpr double kLargestWholeArgument = 1e9;

struct CivilDay {
    std::int64_t year;
    std::int64_t month;
    std::int64_t day;
};

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0 && (a < 0) != (b < 0)) ? 1 : 0);
}

// Proleptic Gregorian calendar: days since 1970-01-01 of a date with month 1-12, and back.
std::int64_t DaysFromCivil(std::int64_t year, std::int64_t month, std::int64_t day) {
    year -= month <= 2 ? 1 : 0;
    const std::int64_t era = FloorDiv(year, 400);
    const std::int64_t yearOfEra = year - era * 400;
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

CivilDay CivilFromDays(std::int64_t days) {
    days += 719468;
    const std::int64_t era = FloorDiv(days, 146097);
    const std::int64_t dayOfEra = days - era * 146097;
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
    const std::int64_t day = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
    const std::int64_t month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
    return {yearOfEra + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

// Truncated toward zero; a NaN counts as 0 and the magnitude is bounded.
std::int64_t WholeArgument(double value) {
    if (std::isnan(value))
        return 0;
    return static_cast<std::int64_t>(std::clamp(value, -kLargestWholeArgument, kLargestWholeArgument));
}

// Two-digit years as MakeCPDate reads them: below 50 in the 2000s, 50-99 in the 1900s.
std::int64_t FullYear(std::int64_t year) {
    if (year >= 0 && year < 50)
        return year + 2000;
    if (year >= 50 && year < 100)
        return year + 1900;
    return year;
}

// Day `day` of month `month` of `year`, the month first brought into 1-12 (0 is December of
// the year before, 13 January of the next); a day beyond the month runs on into the next ones.
double DayNumberOf(std::int64_t day, std::int64_t month, std::int64_t year) {
    const std::int64_t years = FloorDiv(month - 1, 12);
    year += years;
    month -= years * 12;
    return static_cast<double>(DaysFromCivil(year, month, 1) + day - 1 + kDays1904To1970);
}

CivilDay CivilOfDayNumber(double dayNumber) {
    return CivilFromDays(WholeArgument(dayNumber) - kDays1904To1970);
}

// One reading of the calendar for all three parts.
CivilDay LocalDate(CPDate date) {
    const platform::DateComponents c = platform::ComponentsOfInstant(DateWithCPDate(date), platform::DateZone::Local);
    return {c.year, c.month, c.day};
}

// Read once per call, so that one answer never straddles midnight.
CivilDay Today() {
    return LocalDate(GetCurrentCPDate());
}

// --- Function tables -----------------------------------------------------------------------

using FormulaFunction = bool (*)(const CPFormulaArguments& arguments, double& result);

struct FunctionEntry {
    std::int16_t index;  // in kFormulaFunctionsStringList
    FormulaFunction function;
};

template <std::size_t N>
FormulaFunction FindFunction(const FunctionEntry (&table)[N], ConstStringPtr name) {
    for (const FunctionEntry& entry : table) {
        if (CPFunctionsProvider::FunctionNameEqualsRes(name, kFormulaFunctionsStringList, entry.index))
            return entry.function;
    }
    return nullptr;
}

// Guards the loops against a count a caller got wrong.
int ArgumentCount(const CPFormulaArguments& arguments) {
    return std::clamp<int>(arguments.count, 0, kMaxFormulaArguments);
}

bool Answer(double& result, double value) {
    result = value;
    return true;
}

// --- Standard functions --------------------------------------------------------------------

bool Abs(const CPFormulaArguments& a, double& result) {
    return a.count == 1 && Answer(result, std::fabs(a.values[0]));
}

template <typename Better>
bool Extreme(const CPFormulaArguments& a, double& result, Better better) {
    const int count = ArgumentCount(a);
    if (count < 1)
        return false;
    double kept = a.values[0];
    for (int i = 1; i < count; ++i) {
        if (better(a.values[i], kept))
            kept = a.values[i];
    }
    return Answer(result, kept);
}

bool Min(const CPFormulaArguments& a, double& result) {
    return Extreme(a, result, [](double x, double kept) { return x < kept; });
}

bool Max(const CPFormulaArguments& a, double& result) {
    return Extreme(a, result, [](double x, double kept) { return x > kept; });
}

bool Ent(const CPFormulaArguments& a, double& result) {
    return a.count == 1 && Answer(result, std::trunc(a.values[0]));
}

// ANNEE, MOIS and JOUR, whatever their arguments.
template <std::int64_t CivilDay::*part>
bool CurrentPart(const CPFormulaArguments&, double& result) {
    return Answer(result, static_cast<double>(Today().*part));
}

bool VatPart(const CPFormulaArguments& a, double& result) {
    return a.count == 2 && Answer(result, a.values[0] * a.values[1] / (a.values[1] + 100));
}

bool AmountBeforeTax(const CPFormulaArguments& a, double& result) {
    return a.count == 2 && Answer(result, a.values[0] * 100 / (a.values[1] + 100));
}

constexpr FunctionEntry kStandardFunctions[] = {
    {1, Abs},
    {2, Min},
    {3, Max},
    {4, Ent},
    {5, CurrentPart<&CivilDay::year>},
    {6, CurrentPart<&CivilDay::month>},
    {7, CurrentPart<&CivilDay::day>},
    {8, VatPart},
    {9, AmountBeforeTax},
};

// --- Date functions ------------------------------------------------------------------------

std::int64_t Argument(const CPFormulaArguments& a, int i) {
    return WholeArgument(a.values[i]);
}

std::int64_t YearArgument(const CPFormulaArguments& a, int i) {
    return FullYear(Argument(a, i));
}

// Jour, Mois and An: a part of today's date or of a day number's.
template <std::int64_t CivilDay::*part>
bool PartOf(const CPFormulaArguments& a, double& result) {
    if (a.count == 0)
        return CurrentPart<part>(a, result);
    return a.count == 1 && Answer(result, static_cast<double>(CivilOfDayNumber(a.values[0]).*part));
}

bool DateOf(const CPFormulaArguments& a, double& result) {
    if (a.count == 0)
        return Answer(result, CPDateToDayNumber(GetCurrentCPDate()));
    const CivilDay today = Today();
    switch (a.count) {
    case 1: return Answer(result, DayNumberOf(Argument(a, 0), today.month, today.year));
    case 2: return Answer(result, DayNumberOf(Argument(a, 0), Argument(a, 1), today.year));
    case 3: return Answer(result, DayNumberOf(Argument(a, 0), Argument(a, 1), YearArgument(a, 2)));
    default: return false;
    }
}

// The 1st of a month (offset 0), or the last day of the month before the next (offset 1).
bool MonthBoundary(const CPFormulaArguments& a, double& result, int offset) {
    const CivilDay today = Today();
    std::int64_t month = today.month;
    std::int64_t year = today.year;
    switch (a.count) {
    case 0: break;
    case 1: month = Argument(a, 0); break;
    case 2:
        month = Argument(a, 0);
        year = YearArgument(a, 1);
        break;
    default: return false;
    }
    return Answer(result, DayNumberOf(1, month + offset, year) - offset);
}

bool FirstOfMonth(const CPFormulaArguments& a, double& result) {
    return MonthBoundary(a, result, 0);
}

bool LastOfMonth(const CPFormulaArguments& a, double& result) {
    return MonthBoundary(a, result, 1);
}

// 1 January (month 1, day 1) or 31 December (month 12, day 31).
bool YearBoundary(const CPFormulaArguments& a, double& result, std::int64_t day, std::int64_t month) {
    if (a.count == 0)
        return Answer(result, DayNumberOf(day, month, Today().year));
    return a.count == 1 && Answer(result, DayNumberOf(day, month, YearArgument(a, 0)));
}

bool FirstOfYear(const CPFormulaArguments& a, double& result) {
    return YearBoundary(a, result, 1, 1);
}

bool LastOfYear(const CPFormulaArguments& a, double& result) {
    return YearBoundary(a, result, 31, 12);
}

constexpr FunctionEntry kDateFunctions[] = {
    {10, PartOf<&CivilDay::day>},
    {11, PartOf<&CivilDay::month>},
    {12, PartOf<&CivilDay::year>},
    {13, DateOf},
    {14, FirstOfMonth},
    {15, LastOfMonth},
    {16, FirstOfYear},
    {17, LastOfYear},
};

}  // namespace

// --- CPFunctionsProvider -------------------------------------------------------------------

CPFunctionsProvider::CPFunctionsProvider(CPFunctionsProvider* next, std::int16_t functionCount)
    : mNext(next), mFunctionCount(functionCount), mStringList(0), mFirstIndex(0), mLastIndex(0) {}

CPFunctionsProvider::CPFunctionsProvider(CPFunctionsProvider* next, std::int16_t stringList, std::int16_t firstIndex,
                                         std::int16_t lastIndex)
    : mNext(next),
      mFunctionCount(static_cast<std::int16_t>(std::max(0, lastIndex - firstIndex + 1))),
      mStringList(stringList),
      mFirstIndex(firstIndex),
      mLastIndex(lastIndex) {}

CPFunctionsProvider::~CPFunctionsProvider() = default;

std::int16_t CPFunctionsProvider::GetFunctionCount() {
    return static_cast<std::int16_t>(mFunctionCount + (mNext != nullptr ? mNext->GetFunctionCount() : 0));
}

void CPFunctionsProvider::GetFunctionName(std::int16_t n, CPFunctionInfo& info) {
    if (n > mFunctionCount && mNext != nullptr) {
        mNext->GetFunctionName(static_cast<std::int16_t>(n - mFunctionCount), info);
        return;
    }
    info = CPFunctionInfo{};
    // n below 1 is no function: it would otherwise read the entries before the provider's own.
    if (n >= 1 && n <= mFunctionCount && mStringList != 0) {
        Str255 entry;
        GetListString(mStringList, static_cast<std::uint32_t>(mFirstIndex + n - 1), entry);
        SplitFunctionEntry(entry, info);
    }
}

bool CPFunctionsProvider::CallFunction(ConstStringPtr name, const CPFormulaArguments& arguments, double& result,
                                       bool& accepted) {
    return mNext != nullptr && mNext->CallFunction(name, arguments, result, accepted);
}

bool CPFunctionsProvider::FunctionNameEqualsRes(ConstStringPtr name, std::int16_t stringList, std::int16_t index) {
    Str255 entry;
    GetListString(stringList, static_cast<std::uint32_t>(index), entry);
    return FunctionNameMatches(entry, name);
}

bool CPFunctionsProvider::FunctionNameMatches(ConstStringPtr entry, ConstStringPtr name) {
    const int bar = FindBar(entry);
    if (bar == 0)
        return EqualPStrings(entry, name, true);
    Str255 entryName;
    CopyCut(entry + 1, bar - 1, 255, entryName);
    if (IsAscii(entryName) && IsAscii(name))
        return EqualAsciiIgnoringCase(entryName, name);
    return EqualPStrings(entryName, name, false);
}

void CPFunctionsProvider::SplitFunctionEntry(ConstStringPtr entry, CPFunctionInfo& info) {
    info = CPFunctionInfo{};
    const int bar = FindBar(entry);
    if (bar == 0) {
        CopyCut(entry + 1, entry[0], kInfoTextLength, info.name);
        return;
    }
    CopyCut(entry + 1, bar - 1, kInfoTextLength, info.name);
    Str255 rest;
    CopyCut(entry + bar + 1, entry[0] - bar, kInfoTextLength, rest);
    const int restBar = FindBar(rest);
    if (restBar == 0) {
        CopyCut(rest + 1, rest[0], kInfoTextLength, info.parameters);
        return;
    }
    CopyCut(rest + 1, restBar - 1, kInfoTextLength, info.parameters);
    CopyCut(rest + restBar + 1, rest[0] - restBar, kInfoTextLength, info.description);
}

// --- The framework's providers -------------------------------------------------------------

CPStandardFunctions::CPStandardFunctions() : CPFunctionsProvider(nullptr, kFormulaFunctionsStringList, 1, 9) {}

bool CPStandardFunctions::CallFunction(ConstStringPtr name, const CPFormulaArguments& arguments, double& result,
                                       bool& accepted) {
    if (const FormulaFunction function = FindFunction(kStandardFunctions, name)) {
        accepted = function(arguments, result);
        return true;
    }
    return CPFunctionsProvider::CallFunction(name, arguments, result, accepted);
}

CPStdDateFxDateFunctions::CPStdDateFxDateFunctions()
    : CPFunctionsProvider(nullptr, kFormulaFunctionsStringList, 10, 17) {}

bool CPStdDateFxDateFunctions::CallFunction(ConstStringPtr name, const CPFormulaArguments& arguments, double& result,
                                            bool& accepted) {
    if (const FormulaFunction function = FindFunction(kDateFunctions, name)) {
        // A refused count leaves the flag as the caller cleared it.
        if (function(arguments, result))
            accepted = true;
        return true;
    }
    return CPFunctionsProvider::CallFunction(name, arguments, result, accepted);
}

// --- Day numbers ---------------------------------------------------------------------------

double CPDateToDayNumber(CPDate date) {
    const CivilDay local = LocalDate(date);
    return DayNumberOf(local.day, local.month, local.year);
}

CPDate DayNumberToCPDate(double dayNumber) {
    // The last day a CPDate reaches, 6 February 2040; its noon is clamped to the last date.
    constexpr double kLastDayNumber = 0xFFFFFFFFu / 86400;
    if (std::isnan(dayNumber) || dayNumber < 1)
        return 0;
    const CivilDay day = CivilOfDayNumber(std::min(dayNumber, kLastDayNumber));
    return MakeCPDate(static_cast<std::uint32_t>(day.day), static_cast<std::uint32_t>(day.month),
                      static_cast<std::uint32_t>(day.year));
}
