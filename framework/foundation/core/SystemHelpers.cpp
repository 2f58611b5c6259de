#include "framework/foundation/core/SystemHelpers.h"

#include "framework/foundation/io/CPFileSpec.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/NumberText.h"
#include "framework/foundation/text/StringLists.h"
#include "framework/foundation/text/CharacterSets.h"
#include "platform/system/SystemInfo.h"
#include "platform/time/Clock.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace {

template <typename T>
int ThreeWay(T a, T b) {
    return a < b ? -1 : (a > b ? 1 : 0);
}

void StoreText(const std::string& text, StringPtr destination) {
    CPPString::FromCString(text.c_str()).CopyTo(destination);
}

// Rounding reads this many significant digits and no more.
constexpr int kSignificantDigits = 36;
// Below this scaled magnitude a double holds its fraction to within 2^-13, far finer than the
// margins around the half that the quick rounding keeps.
constexpr double kFastRoundingLimit = 1099511627776.0;  // 2^40

// The significant digits of a positive finite value, correctly rounded to at most 36 digits and
// at most `places` digits after the point, and the decimal exponent of the last digit.
void DecimalDigits(double magnitude, int places, std::string& digits, int& exponent) {
    std::string text(400 + static_cast<std::size_t>(places), '\0');
    auto end = std::to_chars(text.data(), text.data() + text.size(), magnitude, std::chars_format::scientific,
                             kSignificantDigits - 1)
                   .ptr;
    const std::string scientific(text.data(), end);  // "d.ddd…e±xx"
    const std::size_t e = scientific.find('e');
    exponent = std::stoi(scientific.substr(e + 1)) - (kSignificantDigits - 1);
    digits = scientific.substr(0, 1) + scientific.substr(2, e - 2);
    if (exponent >= -places)
        return;
    // Fewer digits than 36 reach the last place asked for: round there instead.
    end = std::to_chars(text.data(), text.data() + text.size(), magnitude, std::chars_format::fixed, places).ptr;
    digits.clear();
    for (const char* c = text.data(); c != end; ++c)
        if (*c != '.' && !(digits.empty() && *c == '0'))
            digits.push_back(*c);
    exponent = -places;
}

// Entries of lists 277 (names) and 278 to 280 (currencies) for countries 1 to 5.
struct CountryEntries {
    std::uint32_t name;
    std::uint32_t currency;
};
constexpr CountryEntries kCountries[] = {{1, 1}, {3, 4}, {2, 1}, {4, 5}, {5, 6}};

const CountryEntries* FindCountry(int country) {
    if (country < 1 || country > static_cast<int>(std::size(kCountries)))
        return nullptr;
    return &kCountries[country - 1];
}

bool GetCountryText(int country, std::int32_t list, bool currency, StringPtr destination) {
    const CountryEntries* entries = FindCountry(country);
    if (entries == nullptr)
        return false;
    GetListString(list, currency ? entries->currency : entries->name, destination);
    return true;
}

}  // namespace

int CompareUnsignedLongs(std::uint64_t a, std::uint64_t b) {
    return ThreeWay(a, b);
}

int CompareSignedLongs(std::int64_t a, std::int64_t b) {
    return ThreeWay(a, b);
}

int CompareUnsigned(std::uint32_t a, std::uint32_t b) {
    return ThreeWay(a, b);
}

int CompareUnsignedValues(std::uint32_t a, std::uint32_t b) {
    return ThreeWay(a, b);
}

int CompareSigned(std::int32_t a, std::int32_t b) {
    return ThreeWay(a, b);
}

int CompareSignedValues(std::int32_t a, std::int32_t b) {
    return ThreeWay(a, b);
}

bool RoundClearOfTheHalf(double value, int decimals, double low, double high, double limit, double& rounded) {
    static constexpr double kScale[] = {1, 10, 100, 1000, 10000};
    if (decimals < 0 || decimals > 4)
        return false;
    const double scaled = std::fabs(value) * kScale[decimals];
    if (!(scaled < limit))
        return false;
    const double whole = std::floor(scaled);
    const double fraction = scaled - whole;
    if (fraction >= low && fraction <= high)
        return false;
    const double kept = fraction < low ? whole : whole + 1;
    // The quotient of two exact numbers is the nearest double to the decimal, as the digits read
    // back would be.
    rounded = kept == 0 ? 0 : (std::signbit(value) ? -kept : kept) / kScale[decimals];
    return true;
}

double RoundDouble(int decimals, double value) {
    if (!std::isfinite(value))
        return value;
    const int d = std::max(decimals, 0);
    const double magnitude = std::fabs(value);
    if (magnitude < 0.0001 || (d == 0 && magnitude < 0.1) || (d == 1 && magnitude < 0.01) ||
        (d == 2 && magnitude < 0.001))
        return 0;

    // Most amounts are far from a rounding edge: their scaled value, to within its own rounding,
    // lies clearly below or above the half, and the digits would give the nearest integer. Only
    // up to 4 decimals, where rounding is to the nearest rather than down.
    double rounded = 0;
    if (RoundClearOfTheHalf(value, d, 0.489, 0.51, kFastRoundingLimit, rounded))
        return rounded;

    std::string digits;
    int exponent = 0;
    DecimalDigits(magnitude, d + kSignificantDigits, digits, exponent);
    // n: every integer digit and d decimals.
    const int n = static_cast<int>(digits.size()) + d + exponent;
    if (n > kSignificantDigits)
        return 0;
    const auto digitAt = [&](int position) {
        return position >= 1 && position <= static_cast<int>(digits.size()) ? digits[position - 1] : '0';
    };
    std::string kept;
    for (int position = 1; position <= n; ++position)
        kept.push_back(digitAt(position));

    // A 4 followed by 9s is a half stored just below its decimal value.
    const char dropped = digitAt(n + 1);
    const bool roundUp =
        d <= 4 && (dropped >= '5' || (dropped == '4' && n <= kSignificantDigits - 3 && digitAt(n + 2) == '9' &&
                                      digitAt(n + 3) == '9'));
    if (roundUp)
        IncrementDecimalDigits(kept);
    if (kept.empty())
        return 0;

    // Read back in decimal so the result is the double nearest the rounded text.
    const std::string text = kept + "e-" + std::to_string(d);
    rounded = 0;
    std::from_chars(text.data(), text.data() + text.size(), rounded);
    if (rounded == 0)
        return 0;
    return value < 0 ? -rounded : rounded;
}

double AmountToHundredths(double amount) {
    return std::round(RoundDouble(2, amount) * 100.0);
}

double HundredthsToAmount(double hundredths) {
    return RoundDouble(2, std::round(hundredths) / 100.0);
}

unsigned char GetDecimalSeparatorChar() {
    return GetDecimalSeparator();
}

bool HasGroupingSeparator() {
    return GetGroupingSeparator() != 0;
}

unsigned char GetGroupingSeparatorChar() {
    return GetGroupingSeparator();
}

void ClearPString(StringPtr s) {
    s[0] = 0;
}

std::int32_t GetSystemVersion() {
    const platform::SystemVersion version = platform::RunningSystemVersion();
    return MakeSystemVersion(version.major, version.minor, version.patch);
}

std::int32_t MakeSystemVersion(int major, int minor, int patch) {
    return major * 65536 + minor * 256 + patch + 0x60000;
}

StringPtr GetSystemVersionText(StringPtr destination) {
    const platform::SystemVersion version = platform::RunningSystemVersion();
    StoreText(std::to_string(version.major) + "." + std::to_string(version.minor) + "." + std::to_string(version.patch),
              destination);
    return destination;
}

StringPtr GetSystemName(StringPtr destination) {
    StoreText(GetSystemVersion() >= MakeSystemVersion(10, 0, 0) ? "Mac OS X" : "Mac OS", destination);
    return destination;
}

StringPtr GetApplicationVersion(StringPtr version, StringPtr major, StringPtr minor, StringPtr patch) {
    StoreText(platform::ApplicationVersionText(), version);
    SplitApplicationVersion(version, major, minor, patch);
    return version;
}

void SplitApplicationVersion(ConstStringPtr version, StringPtr major, StringPtr minor, StringPtr patch) {
    const std::string text(reinterpret_cast<const char*>(version + 1), version[0]);
    const std::size_t firstDot = text.find('.');
    const std::size_t minorEnd = firstDot == std::string::npos ? std::string::npos : text.find_first_of(".ab", firstDot + 1);
    const std::size_t secondDot = firstDot == std::string::npos ? std::string::npos : text.find('.', firstDot + 1);
    if (major != nullptr)
        StoreText(text.substr(0, firstDot), major);
    if (minor != nullptr)
        StoreText(minorEnd == std::string::npos ? std::string() : text.substr(firstDot + 1, minorEnd - firstDot - 1),
                  minor);
    if (patch != nullptr)
        StoreText(secondDot == std::string::npos ? std::string() : text.substr(secondDot + 1), patch);
}

bool GetBundleIdentifier(StringPtr destination) {
    const std::string identifier = platform::ApplicationBundleIdentifier();
    if (identifier.empty())
        return false;
    StoreText(identifier, destination);
    return true;
}

bool IsFrontProcess() {
    return platform::IsApplicationActive();
}

int ActivateApplication() {
    platform::ActivateApplicationWindows();
    return 0;
}

std::uint32_t TickCount() {
    return static_cast<std::uint32_t>(platform::CurrentTicks());
}

void Beep() {
    platform::PlayAlertSound();
}

void LogPString(ConstStringPtr text) {
    std::string line;
    for (int i = 1; i <= text[0]; ++i) {
        unsigned char bytes[4];
        MacRomanCharToUTF8(text[i], bytes);
        for (unsigned char byte : bytes) {
            if (byte == 0)
                break;
            line.push_back(static_cast<char>(byte));
        }
    }
    platform::WriteSystemLog(line);
}

bool PlaySoundFile(const CPFileSpec& file) {
    std::string path;
    if (!GetFileSpecPath(file, path))
        return false;
    return platform::PlaySoundFile(path);
}

bool QuerySystemSetting(std::int32_t&) {
    return false;
}

bool QueryContainerSetting() {
    return false;
}

void TouchValue(const void*) {}

bool GetCountryName(int country, StringPtr name) {
    return GetCountryText(country, 277, false, name);
}

bool GetCountryCurrencyCode(int country, OSType& code) {
    Str255 text;
    if (!GetCountryText(country, 278, true, text))
        return false;
    code = PStringToOSType(text);
    return true;
}

bool GetCountryCurrencyName(int country, StringPtr name) {
    return GetCountryText(country, 279, true, name);
}

bool GetCountryCurrencySymbol(int country, StringPtr symbol) {
    return GetCountryText(country, 280, true, symbol);
}
