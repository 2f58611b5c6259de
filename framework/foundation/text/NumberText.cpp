#include "framework/foundation/text/NumberText.h"

#include "platform/locale/Locale.h"
#include "platform/text/TextServices.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace {

constexpr unsigned char kSpaceChar = ' ';

// 0 while not read yet; the grouping separator is never 0 once read.
bool gDecimalSeparatorRead = false;
unsigned char gDecimalSeparator = 0;
unsigned char gGroupingSeparator = 0;

// The first UTF-16 unit of a UTF-8 text; 0 when empty.
char16_t FirstUtf16Unit(const std::string& utf8) {
    if (utf8.empty())
        return 0;
    const auto byte = [&](std::size_t i) { return i < utf8.size() ? static_cast<unsigned char>(utf8[i]) & 0x3Fu : 0u; };
    const unsigned char lead = static_cast<unsigned char>(utf8[0]);
    char32_t code = lead;
    if (lead >= 0xF0)
        code = ((lead & 0x07u) << 18) | (byte(1) << 12) | (byte(2) << 6) | byte(3);
    else if (lead >= 0xE0)
        code = ((lead & 0x0Fu) << 12) | (byte(1) << 6) | byte(2);
    else if (lead >= 0xC0)
        code = ((lead & 0x1Fu) << 6) | byte(1);
    if (code > 0xFFFF)  // the high surrogate comes first
        return static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
    return static_cast<char16_t>(code);
}

// Room for the widest double; on the stack for the usual places, not a zeroed string per amount.
constexpr int kPlacesOnStack = 32;
// The places written, then trimmed of their trailing zeros, for a number of no set decimals.
constexpr int kTrimmedPlaces = 10;

// Most amounts lie far from a rounding edge: their scaled value, to within its own rounding
// (under a thousandth below 2^43), is clearly below or above the half, so the nearest whole
// number is also the exact expansion's rounding and its digits come without expanding the
// double. Up to 4 places; null near an edge, where only the exact expansion decides.
template <int kDecimals>
char* FixedCharsFarFromEdge(char* out, double value) {
    constexpr std::uint64_t kUnit = kDecimals == 0 ? 1 : kDecimals == 1 ? 10 : kDecimals == 2 ? 100 : kDecimals == 3 ? 1000 : 10000;
    const double scaled = std::fabs(value) * static_cast<double>(kUnit);
    if (!(scaled < 8.0e12))
        return nullptr;
    // Truncation is the floor of a positive value.
    const auto whole = static_cast<std::uint64_t>(scaled);
    const double fraction = scaled - static_cast<double>(whole);
    if (fraction >= 0.49 && fraction <= 0.51)
        return nullptr;
    const std::uint64_t rounded = whole + (fraction > 0.51 ? 1 : 0);
    if (std::signbit(value))
        *out++ = '-';
    out = std::to_chars(out, out + 24, rounded / kUnit).ptr;
    if constexpr (kDecimals > 0) {
        *out++ = '.';
        std::uint64_t rest = rounded % kUnit;
        for (int i = kDecimals - 1; i >= 0; --i, rest /= 10)
            out[i] = static_cast<char>('0' + rest % 10);
        out += kDecimals;
    }
    return out;
}

char* FixedCharsFarFromEdge(char* out, double value, int decimals) {
    switch (decimals) {
    case 0:
        return FixedCharsFarFromEdge<0>(out, value);
    case 1:
        return FixedCharsFarFromEdge<1>(out, value);
    case 2:
        return FixedCharsFarFromEdge<2>(out, value);
    case 3:
        return FixedCharsFarFromEdge<3>(out, value);
    case 4:
        return FixedCharsFarFromEdge<4>(out, value);
    default:
        return nullptr;
    }
}

// The exact expansion rounded, into a buffer of 340 + decimals bytes.
char* FixedChars(char* out, double value, int decimals) {
    if (char* end = FixedCharsFarFromEdge(out, value, decimals))
        return end;
    return std::to_chars(out, out + 340 + decimals, value, std::chars_format::fixed, decimals).ptr;
}

// The exact decimal expansion rounded to `decimals` places, as the standard library gives it
// (locale-free, an exact tie to the even digit).
std::string FixedText(double value, int decimals) {
    // Half the amounts of an entry line are a plain zero.
    if (value == 0.0 && !std::signbit(value) && decimals >= 0 && decimals <= kPlacesOnStack)
        return decimals == 0 ? std::string("0") : "0." + std::string(static_cast<std::size_t>(decimals), '0');
    if (decimals >= 0 && decimals <= kPlacesOnStack) {
        char buffer[340 + kPlacesOnStack];
        return std::string(buffer, FixedChars(buffer, value, decimals));
    }
    std::string text(static_cast<std::size_t>(340 + decimals), '\0');
    const auto result = std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, decimals);
    text.resize(static_cast<std::size_t>(result.ptr - text.data()));
    return text;
}

// Reads a decimal text ("-" sign, digits, ".", digits, an optional exponent) from its start,
// correctly rounded; false when it does not begin with a number.
bool ReadDecimal(const std::string& text, double& value) {
    double read = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), read, std::chars_format::general);
    if (result.ec != std::errc())
        return false;
    value = read;
    return true;
}

// The value rounded to `decimals` places in decimal, with its decimal exponent moved by `shift`.
double ShiftedDecimal(double value, int decimals, int shift) {
    double result = value;
    ReadDecimal(FixedText(value, decimals) + "e" + std::to_string(shift), result);
    return result;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

void StoreText(const std::string& text, StringPtr destination) {
    const std::size_t length = std::min<std::size_t>(text.size(), 255);
    std::memcpy(destination + 1, text.data(), length);
    destination[0] = static_cast<unsigned char>(length);
}

std::string FormatNumber(double value, int decimals, bool grouping) {
    std::string text = FixedText(value, decimals);
    if (decimals > 0) {
        const std::size_t point = text.find('.');
        if (point != std::string::npos)
            text[point] = static_cast<char>(GetDecimalSeparator());
    }
    const unsigned char separator = GetGroupingSeparator();
    if (grouping && separator != 0) {
        // p is the 1-based position the separator takes; groups are made from the right.
        const int length = static_cast<int>(text.size());
        int p = decimals > 0 ? length - decimals - 3 : length - 2;
        while (p >= 2 && IsDigit(text[static_cast<std::size_t>(p - 2)])) {
            text.insert(static_cast<std::size_t>(p - 1), 1, static_cast<char>(separator));
            if (p <= 4)
                break;
            p -= 3;
        }
    }
    return text;
}

}  // namespace

unsigned char GetDecimalSeparator() {
    if (!gDecimalSeparatorRead) {
        const std::string text = platform::LocaleDecimalSeparator();
        Str255 converted;
        platform::Utf8ToPString(text.data(), text.size(), converted);
        gDecimalSeparator = converted[0] > 0 ? converted[1] : 0;
        gDecimalSeparatorRead = true;
    }
    return gDecimalSeparator;
}

unsigned char GetGroupingSeparator() {
    if (gGroupingSeparator == 0) {
        const auto low = static_cast<unsigned char>(FirstUtf16Unit(platform::LocaleGroupSeparator()) & 0xFF);
        gGroupingSeparator = (low == ',' || low == kSpaceChar) ? low : kSpaceChar;
    }
    return gGroupingSeparator;
}

void ResetNumberTextCache() {
    gDecimalSeparatorRead = false;
    gDecimalSeparator = 0;
    gGroupingSeparator = 0;
}

std::size_t AmountChars(char* out, double value, std::int16_t decimals) {
    if (value > -1e-7 && value < 1e-7)
        value = 0;
    // Written straight out when the text is short: an amount per field of an export's line.
    if (decimals > 0 && decimals <= 4 && std::fabs(value) < 1e9) {
        char* end = FixedCharsFarFromEdge(out, value, decimals);
        if (end != nullptr) {
            end[-decimals - 1] = static_cast<char>(GetDecimalSeparator());
            return static_cast<std::size_t>(end - out);
        }
    }
    char buffer[340 + kPlacesOnStack];
    char* end = FixedChars(buffer, value, std::clamp<int>(decimals, 0, kPlacesOnStack));
    if (decimals > 0) {
        if (char* point = std::find(buffer, end, '.'); point != end)
            *point = static_cast<char>(GetDecimalSeparator());
    }
    const auto length = static_cast<std::size_t>(std::min<std::ptrdiff_t>(end - buffer, 255));
    std::memcpy(out, buffer, length);
    return length;
}

StringPtr DoubleToPString(StringPtr destination, std::int16_t decimals, bool grouping, double value) {
    if (value > -1e-7 && value < 1e-7)
        value = 0;
    if (decimals >= 0 && decimals <= kPlacesOnStack && !grouping) {
        destination[0] = static_cast<unsigned char>(AmountChars(reinterpret_cast<char*>(destination + 1), value, decimals));
        return destination;
    }
    if (decimals >= 0) {
        StoreText(FormatNumber(value, decimals, grouping), destination);
        return destination;
    }
    const auto trimmed = [](char* begin, char* end) {
        while (end != begin && end[-1] == '0')
            --end;
        if (end != begin && static_cast<unsigned char>(end[-1]) == GetDecimalSeparator())
            --end;
        return end;
    };
    if (!grouping) {
        // On the stack: exports write a number field's text this way for every record.
        char buffer[340 + kPlacesOnStack];
        char* end = FixedChars(buffer, value, kTrimmedPlaces);
        if (char* point = std::find(buffer, end, '.'); point != end)
            *point = static_cast<char>(GetDecimalSeparator());
        end = trimmed(buffer, end);
        const auto length = static_cast<std::size_t>(std::min<std::ptrdiff_t>(end - buffer, 255));
        std::memcpy(destination + 1, buffer, length);
        destination[0] = static_cast<unsigned char>(length);
        return destination;
    }
    std::string text = FormatNumber(value, kTrimmedPlaces, grouping);
    text.erase(static_cast<std::size_t>(trimmed(text.data(), text.data() + text.size()) - text.data()));
    StoreText(text, destination);
    return destination;
}

namespace {

// [-]digits[point digits], blanks, '+' and grouping aside, with 15 digits at most: the value is
// then the digits as a whole number over a power of ten, both exact in a double, and the division
// rounds as reading the decimal text does. False for any other text, read the general way.
bool ReadPlainDecimal(ConstStringPtr text, unsigned char grouping, unsigned char decimal, double& value) {
    constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    bool negative = false;
    bool any = false;
    bool point = false;
    int digits = 0;
    int decimals = 0;
    std::int64_t whole = 0;
    for (int i = 1; i <= text[0]; ++i) {
        const unsigned char c = text[i];
        if (c == kSpaceChar || c == grouping || c == '+')
            continue;
        if (c >= '0' && c <= '9') {
            if (++digits > 15)
                return false;
            whole = whole * 10 + (c - '0');
            decimals += point ? 1 : 0;
        } else if (c == '-' && !any) {
            negative = true;
        } else if ((c == decimal || c == '.') && !point && digits > 0) {
            point = true;
        } else {
            return false;
        }
        any = true;
    }
    if (digits == 0 || (point && decimals == 0))
        return false;
    const double read = static_cast<double>(whole) / kPowers[decimals];
    value = negative ? -read : read;
    return true;
}

}  // namespace

bool PStringToDouble(ConstStringPtr text, double& value) {
    if (text[0] == 0) {
        value = 0;
        return true;
    }
    const unsigned char grouping = GetGroupingSeparator();
    if (ReadPlainDecimal(text, grouping, GetDecimalSeparator(), value))
        return true;
    std::string cleaned;
    for (int i = 1; i <= text[0]; ++i) {
        const unsigned char c = text[i];
        if (c != kSpaceChar && c != grouping && c != '+')
            cleaned.push_back(static_cast<char>(c));
    }
    const std::size_t separator = cleaned.find(static_cast<char>(GetDecimalSeparator()));
    if (separator != std::string::npos)
        cleaned[separator] = '.';
    if (!cleaned.empty() && cleaned.front() == '.')
        cleaned.insert(cleaned.begin(), '0');
    if (cleaned == "-")
        return false;
    for (std::size_t i = 0; i + 1 < cleaned.size(); ++i) {
        const char c = cleaned[i];
        if (!IsDigit(c) && c != '-' && c != '.')
            return false;
    }
    // A text left without any number (only blanks and "+") is refused rather than read as 0.
    return ReadDecimal(cleaned, value);
}

double AmountToCents(double value) {
    return ShiftedDecimal(value, 2, 2);
}

double CentsToAmount(double cents) {
    return ShiftedDecimal(cents, 0, -2);
}

double WideToDouble(const CPWide& wide) {
    constexpr double kHalf = 4294967296.0;
    if (wide.hi >= 0)
        return wide.hi * kHalf + wide.lo;
    return -(static_cast<double>(~wide.hi) * kHalf + static_cast<double>(~wide.lo) + 1);
}

CPWide DoubleToWide(double value) {
    // Converting a double outside the target's range is undefined: clamp first.
    std::int64_t whole = 0;
    if (value >= 9223372036854775808.0)
        whole = std::numeric_limits<std::int64_t>::max();
    else if (value <= -9223372036854775808.0)
        whole = std::numeric_limits<std::int64_t>::min();
    else if (!std::isnan(value))
        whole = static_cast<std::int64_t>(value);  // truncates toward zero
    CPWide wide;
    wide.hi = static_cast<std::int32_t>(whole >> 32);
    wide.lo = static_cast<std::uint32_t>(whole & 0xFFFFFFFF);
    return wide;
}

void IncrementDecimalDigits(std::string& digits) {
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    digits.insert(digits.begin(), '1');
}
