#include "model/records/RecordConventions.h"

#include <algorithm>

void ConvertTextIn(unsigned char* text, std::size_t width, const CPDataEncoding& encoding,
                   RecordDirection direction) {
    if (width == 0 || !CPDataEncoding::ConvertsTexts(encoding))
        return;
    // The character sets convert whole Pascal strings of up to 255 characters: work on a copy
    // so that a text that grows never spills past its array.
    const std::size_t room = std::min<std::size_t>(width - 1, 255);
    Str255 buffer = {0};
    const std::size_t length = std::min<std::size_t>(text[0], room);
    buffer[0] = static_cast<unsigned char>(length);
    std::memcpy(buffer + 1, text + 1, length);
    if (direction == RecordDirection::kToStorage)
        CPDataEncoding::EncodeString(buffer, encoding);
    else
        CPDataEncoding::DecodeString(buffer, encoding);
    const std::size_t converted = std::min<std::size_t>(buffer[0], room);
    text[0] = static_cast<unsigned char>(converted);
    std::memcpy(text + 1, buffer + 1, converted);
}

std::uint16_t ApplyMonthRule(std::uint16_t rule, std::uint16_t currentMonth) {
    if (rule >= 1 && rule <= 12)
        return rule;
    if (rule == month_rule::kNextMonth)
        return static_cast<std::uint16_t>(currentMonth % 12 + 1);
    if (rule == month_rule::kPreviousMonth)
        return static_cast<std::uint16_t>((currentMonth + 10) % 12 + 1);
    return currentMonth;
}
