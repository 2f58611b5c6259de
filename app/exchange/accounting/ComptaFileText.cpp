#include "app/exchange/accounting/ComptaFileText.h"

#include "framework/foundation/io/CPFormattedStream.h"
#include "framework/foundation/text/CharacterSets.h"
#include "framework/foundation/text/DateText.h"
#include "framework/foundation/text/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace qlr_compta {

namespace {

std::string Converted(const std::string& text, void (*convert)(StringPtr)) {
    Str255 buffer;
    ToPString(text, buffer);
    convert(buffer);
    return Bytes(buffer);
}

// The value's digits after zeros up to `width`; a longer value keeps all its digits.
void AppendDigits(std::string& text, unsigned value, int width) {
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    const auto count = static_cast<int>(end - digits);
    if (count < width)
        text.append(static_cast<std::size_t>(width - count), '0');
    text.append(digits, end);
}

}  // namespace

std::string Bytes(ConstStringPtr text) {
    return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

void ToPString(const std::string& bytes, StringPtr text) {
    const std::size_t length = std::min<std::size_t>(bytes.size(), 255);
    text[0] = static_cast<unsigned char>(length);
    if (length > 0)  // an empty view's data may be null, which memcpy may not take
        std::memcpy(text + 1, bytes.data(), length);
}

void SetFieldText(unsigned char* field, std::size_t width, std::string_view bytes) {
    // Copied straight in: a read file sets thousands of fields.
    const std::size_t length = std::min<std::size_t>({bytes.size(), width - 1, 255});
    field[0] = static_cast<unsigned char>(length);
    if (length > 0)
        std::memcpy(field + 1, bytes.data(), length);
}

std::string Cut(std::string text, std::size_t n) {
    if (text.size() > n)
        text.resize(n);
    return text;
}

std::string PadRight(std::string text, std::size_t n, char fill) {
    text.resize(n, fill);
    return text;
}

std::string AlignRight(std::string text, std::size_t n, char fill) {
    if (text.size() < n)
        text.insert(0, n - text.size(), fill);
    return text;
}

std::string Trimmed(std::string text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string ToWindows(const std::string& text) {
    return Converted(text, MacToWindowsPString);
}

std::string ToDOS(const std::string& text) {
    return Converted(text, MacToDOSPString);
}

std::string FromDOS(const std::string& text) {
    return Converted(text, DOSToMacPString);
}

std::string OneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\r', ' ');
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

std::string LocaleAmount(double value) {
    Str255 text;
    DoubleToPString(text, 2, false, value);
    return Bytes(text);
}

std::string PointAmount(double value) {
    std::string text = LocaleAmount(value);
    std::replace(text.begin(), text.end(), '.', ' ');
    std::replace(text.begin(), text.end(), ',', '.');
    return text;
}

std::string CentsDigits(double value) {
    std::string text = LocaleAmount(value);
    std::erase_if(text, [](char c) { return c < '0' || c > '9'; });
    return text;
}

std::string ShortDate(CPDate date) {
    Str255 text;
    DateToPString(date, text);
    return Bytes(text);
}

std::string DatePattern(CPDate date, const char* pattern) {
    // The day's key holds the year, month and day: one calendar look-up for the whole pattern.
    return DayKeyPattern(CPDateSortKey(date, false), pattern);
}

std::string DayKeyPattern(std::int64_t key, const char* pattern) {
    const auto day = static_cast<unsigned>(key % 100);
    const auto month = static_cast<unsigned>(key / 100 % 100);
    const auto year = static_cast<unsigned>(key / 10000);
    std::string text;
    for (const char* p = pattern; *p != 0; ++p) {
        switch (*p) {
        case 'D':
            AppendDigits(text, day, 2);
            break;
        case 'M':
            AppendDigits(text, month, 2);
            break;
        case 'Y':
            AppendDigits(text, year, 4);
            break;
        case 'y':
            AppendDigits(text, year % 100u, 2);
            break;
        default:
            text.push_back(*p);
            break;
        }
    }
    return text;
}

std::string PieceAndLabel(ConstStringPtr piece, ConstStringPtr label) {
    std::string text = Bytes(piece);
    if (!text.empty())
        text += " - ";
    if (text.size() < 31)
        text += Cut(Bytes(label), 31 - text.size());
    return text;
}

void WriteField(CPFormattedStream& stream, const std::string& bytes, bool endOfRecord) {
    Str255 text;
    ToPString(bytes, text);
    stream.WriteField(text, endOfRecord);
}

void WriteBytes(CPStream& stream, const std::string& bytes) {
    stream.WriteData(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
}

}  // namespace qlr_compta
