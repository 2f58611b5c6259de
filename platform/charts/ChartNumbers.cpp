/*
 * Turns doubles into label text with std::to_chars, which ignores the locale, then strips the
 * zeros that say nothing.
 */
#include "platform/charts/ChartNumbers.h"

#include <charconv>

namespace platform {

namespace {

// The buffer holds the longest case: a sign, 309 digits, a point and 15 decimals.
std::string Fixed(double value, int decimals) {
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (result.ec != std::errc())
        return "0";
    return std::string(buffer, result.ptr);
}

void TrimZeros(std::string& text) {
    while (text.size() > 1 && text.back() == '0')
        text.pop_back();
    if (text.size() > 1 && text.back() == '.')
        text.pop_back();
}

}  // namespace

std::string FormatChartNumber(double value) {
    std::string text = Fixed(value, 10);
    TrimZeros(text);
    return text;
}

std::string FormatChartNumberPrecision(int precision, double value) {
    std::string text = Fixed(value, precision >= 0 && precision < 16 ? precision : 15);
    // Without a point the zeros count: 100 at precision 0 must not become 1.
    if (text.find('.') != std::string::npos)
        TrimZeros(text);
    return text;
}

}  // namespace platform
