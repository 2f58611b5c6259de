#pragma once
// What the dialogs' text items and the forms' fields share: the messages of their value checks
// (string list 260), the keys each kind of field lets in, and the date shortcuts.

#include "framework/foundation/text/CPTypes.h"
#include "framework/foundation/text/DateText.h"

#include <cstdint>

namespace value_check {
constexpr std::int16_t kList = 260;
constexpr std::int16_t kRequiredText = 1;
constexpr std::int16_t kDateRequired = 2;
constexpr std::int16_t kDateIncorrect = 3;
constexpr std::int16_t kDateNotNull = 4;
constexpr std::int16_t kDateMinimum = 5;
constexpr std::int16_t kDateMaximum = 6;
constexpr std::int16_t kNotNull = 7;
// Entries 8, 9 and 10 around an integer range; 14, 15 and 16 around a number range.
constexpr std::int16_t kLongRange = 8;
constexpr std::int16_t kPositive = 11;
constexpr std::int16_t kPositiveOrNull = 12;
constexpr std::int16_t kNumberMinimum = 13;
constexpr std::int16_t kNumberRange = 14;
// The option bit of a key's modifier word.
constexpr std::uint16_t kOptionKey = 0x0800;
}  // namespace value_check

// The entry of list 260.
void SetCheckMessage(StringPtr message, std::int16_t index);
// The entry followed by a text, cut at 255 characters.
void SetCheckMessage(StringPtr message, std::int16_t index, ConstStringPtr text);
// The entry `first`, the minimum, the entry after it, the maximum and the entry after that.
void SetRangeMessage(StringPtr message, std::int16_t first, ConstStringPtr minimum, ConstStringPtr maximum);
// A text that is no number: "Montant incorrect !" (list 258, entry 11).
void SetNotANumberMessage(StringPtr message);

// The checks the fields share; each answers false with its message written.
// A date field's text: "missing" when a required field is empty (the caller then shows today),
// "refused" for a text that is no date, a required date 0, or a date outside the limits (0: none),
// compared by day.
enum class DateCheck { kValid, kMissing, kRefused };
DateCheck CheckDateText(ConstStringPtr text, bool required, CPDate minimum, CPDate maximum, StringPtr message);
// An integer within minimum..maximum, both written with "%d".
bool CheckLongRange(std::int64_t value, std::int64_t minimum, std::int64_t maximum, StringPtr message);
// A text that converts to a number.
bool CheckNumberText(ConstStringPtr text, StringPtr message);
// A number not below the minimum, and one within minimum..maximum (the limits written with the
// field's decimals and grouping); a value that is no number fails the range.
bool CheckNumberMinimum(double value, double minimum, std::int16_t decimals, bool grouping, StringPtr message);
bool CheckNumberRange(double value, double minimum, double maximum, std::int16_t decimals, bool grouping,
                      StringPtr message);

// The keys let into an integer field ("0" to "9", "-", backspace, delete, left, right), a number
// field (the same with "." and ",") and a date field (digits, the date separator, backspace,
// delete, left, right); tab too for the dialogs' items.
bool IsIntegerKey(unsigned char key, bool withTab);
bool IsNumberKey(unsigned char key, bool withTab);
bool IsDateKey(unsigned char key, bool withTab);

// The date a shortcut key makes of the base date (0 when the field holds none: today): "+" or up and
// "-" or down a day (a week with option); home and end the month's first and last day (the year's
// with option); page up and page down the same day a month later or earlier (a year with option);
// "A" the day and month in this year, "M" the day in this month, "J" and space today. False for
// any other key.
bool ApplyDateShortcut(unsigned char key, std::uint16_t modifiers, CPDate base, CPDate& result);
