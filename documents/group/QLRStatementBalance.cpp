/*
 * Writes a bank balance as two CR-ended lines, a date and an amount, and reads such a text back.
 * Reading cuts the lines with NextLine, then parses each by itself. The results are handed over
 * only when both parse, so a caller keeps its former values on failure.
 */
#include "documents/group/QLRStatementBalance.h"

#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"
#include "framework/foundation/text/NumberText.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace {

constexpr unsigned char kCR = '\r';
constexpr std::int32_t kFirstYear = 1905;
constexpr std::int32_t kLastYear = 2039;

bool IsDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}

// The line from `start` up to its CR or the end, cut at 255 characters; `start` moves past it.
CPPString NextLine(const std::uint8_t* bytes, std::size_t size, std::size_t& start) {
    // A last line without a CR leaves `start` at size + 1, so it is brought back within the text
    // before use.
    const std::size_t from = std::min(start, size);
    const std::uint8_t* end = std::find(bytes + from, bytes + size, kCR);
    const std::size_t length = static_cast<std::size_t>(end - (bytes + from));
    Str255 text;
    text[0] = static_cast<unsigned char>(std::min<std::size_t>(length, 255));
    std::copy_n(bytes + from, text[0], text + 1);
    // Moves by the full length, not the cut one, or the tail of an overlong line would be taken
    // for the next line.
    start = from + length + 1;
    return CPPString::FromPString(text);
}

// Day, month and year, in that order, between any separators; a two-digit year as the date
// fields read it. None for anything else, or a day the month does not have.
std::optional<CPDate> ReadDayMonthYear(ConstStringPtr text) {
    std::vector<std::int32_t> parts;
    int i = 1;
    const int length = text[0];
    while (i <= length) {
        if (!IsDigit(text[i])) {
            ++i;
            continue;
        }
        std::int32_t value = 0;
        int digits = 0;
        // Digits after the fifth are counted but not added, so a long run cannot overflow before
        // it is refused.
        for (; i <= length && IsDigit(text[i]); ++i, ++digits)
            if (digits < 5)
                value = value * 10 + (text[i] - '0');
        if (digits > 4)
            return std::nullopt;
        parts.push_back(value);
    }
    if (parts.size() != 3)
        return std::nullopt;
    const std::int32_t day = parts[0];
    const std::int32_t month = parts[1];
    std::int32_t year = parts[2];
    // 24 reads as 2024 and 85 as 1985; 45 becomes 2045, past the last year, and is refused below.
    if (year < 50)
        year += 2000;
    else if (year < 100)
        year += 1900;
    if (day < 1 || day > 31 || month < 1 || month > 12 || year < kFirstYear || year > kLastYear)
        return std::nullopt;
    const CPDate date = MakeCPDate(static_cast<std::uint32_t>(day), static_cast<std::uint32_t>(month),
                                   static_cast<std::uint32_t>(year));
    // 31 April passes the range test above; if building the date shifts it, the parts read back
    // differ and it is refused.
    if (GetCPDateDay(date) != day || GetCPDateMonth(date) != month || GetCPDateYear(date) != year)
        return std::nullopt;
    return date;
}

std::optional<double> ReadAmount(ConstStringPtr text) {
    Str255 digits;
    digits[0] = 0;
    // Spaces are dropped first, so that "1 234" reads as 1234.
    for (int i = 1; i <= text[0]; ++i)
        if (text[i] != ' ')
            digits[++digits[0]] = text[i];
    double amount = 0.0;
    // An empty line would read as 0: it is no amount.
    if (digits[0] == 0 || !PStringToDouble(digits, amount))
        return std::nullopt;
    return amount;
}

}  // namespace

std::string MakeInternetBalanceText(CPDate date, double amount, std::int16_t decimals, bool grouping) {
    Str255 dateText;
    DateToShortPString(date, dateText);
    Str255 amountText;
    DoubleToPString(amountText, decimals, grouping, amount);
    std::string text(reinterpret_cast<const char*>(dateText + 1), dateText[0]);
    text += static_cast<char>(kCR);
    text.append(reinterpret_cast<const char*>(amountText + 1), amountText[0]);
    text += static_cast<char>(kCR);
    return text;
}

bool ReadInternetBalanceText(const std::uint8_t* bytes, std::size_t size, CPDate& date, double& amount) {
    // A null buffer counts as an empty text: both lines come out empty and the read fails.
    if (bytes == nullptr)
        size = 0;
    std::size_t start = 0;
    const CPPString dateLine = NextLine(bytes, size, start);
    const CPPString amountLine = NextLine(bytes, size, start);
    const std::optional<CPDate> readDate = ReadDayMonthYear(dateLine);
    const std::optional<double> readAmount = ReadAmount(amountLine);
    if (!readDate || !readAmount)
        return false;
    date = *readDate;
    amount = *readAmount;
    return true;
}
