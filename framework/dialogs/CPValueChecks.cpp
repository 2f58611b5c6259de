/*
 * Judges what is typed into a field in two stages: the key predicates decide on one character at a
 * time, and the check functions decide on the finished text or value. A check writes into the
 * caller's message buffer only when it refuses, composing the message from string list entries and
 * from limits formatted as text. ApplyDateShortcut handles a key that stands for a new date rather
 * than for a character of the text. The functions here keep no state between calls, and a key let
 * in by a predicate says nothing yet about whether the whole text will pass its check.
 */
#include "framework/dialogs/CPValueChecks.h"

#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/NumberText.h"
#include "framework/foundation/text/StringLists.h"

namespace {

// A different list from value_check::kList: entry 11 there is kPositive, so the two list numbers
// cannot be exchanged.
constexpr std::int32_t kErrorList = 258;
constexpr std::uint32_t kNotANumber = 11;

// Character codes the classic Macintosh keyboard gives for these keys. They lie outside the
// printable range, so they cannot collide with the digits, signs and letters tested beside them.
constexpr unsigned char kHomeChar = 1;
constexpr unsigned char kEndChar = 4;
constexpr unsigned char kBackspaceChar = 8;
constexpr unsigned char kTabChar = 9;
constexpr unsigned char kPageUpChar = 11;
constexpr unsigned char kPageDownChar = 12;
constexpr unsigned char kLeftChar = 28;
constexpr unsigned char kRightChar = 29;
constexpr unsigned char kUpChar = 30;
constexpr unsigned char kDownChar = 31;
constexpr unsigned char kDeleteChar = 127;

// The keys common to the integer, number and date fields. Home, end, up, down and the page keys
// are left out: in this code only ApplyDateShortcut acts on them.
bool IsEditingKey(unsigned char key, bool withTab) {
    return (key >= '0' && key <= '9') || key == kBackspaceChar || key == kDeleteChar || key == kLeftChar || key == kRightChar ||
           (withTab && key == kTabChar);
}

}  // namespace

void SetCheckMessage(StringPtr message, std::int16_t index) {
    GetListString(value_check::kList, static_cast<std::uint32_t>(index), message);
}

// The message is written last, after the text has been appended, so `text` may lie in the same
// buffer as `message`.
void SetCheckMessage(StringPtr message, std::int16_t index, ConstStringPtr text) {
    CPPString composed = CPPString::FromStringList(value_check::kList, index);
    composed.Append(text);
    composed.CopyTo(message);
}

// The three entries must be consecutive in the list, since only the first is passed: with
// kNumberRange (14) the pieces are entry 14, the minimum, entry 15, the maximum, entry 16. The
// message is written after both limits have been read.
void SetRangeMessage(StringPtr message, std::int16_t first, ConstStringPtr minimum, ConstStringPtr maximum) {
    CPPString composed = CPPString::FromStringList(value_check::kList, first);
    composed.Append(minimum);
    composed.Append(CPPString::FromStringList(value_check::kList, static_cast<std::int16_t>(first + 1)));
    composed.Append(maximum);
    composed.Append(CPPString::FromStringList(value_check::kList, static_cast<std::int16_t>(first + 2)));
    composed.CopyTo(message);
}

void SetNotANumberMessage(StringPtr message) {
    GetListString(kErrorList, kNotANumber, message);
}

// The tests run from the text to the value: empty, unreadable, zero, then the limits, and the
// first that fails gives the message. On kValid the message is left untouched, so the caller must
// look at the result and not at the buffer.
DateCheck CheckDateText(ConstStringPtr text, bool required, CPDate minimum, CPDate maximum, StringPtr message) {
    // Comes before the conversion so that an empty required field is told apart from a wrong text:
    // kMissing lets the caller fill the field in, kRefused does not.
    if (required && text[0] == 0) {
        SetCheckMessage(message, value_check::kDateRequired);
        return DateCheck::kMissing;
    }
    CPDate date = 0;
    if (!TextToCPDate(text, date, false)) {
        SetCheckMessage(message, value_check::kDateIncorrect);
        return DateCheck::kRefused;
    }
    // A text can convert and still give date 0. Only a required field stops here; an optional one
    // goes on to the limits.
    if (required && date == 0) {
        SetCheckMessage(message, value_check::kDateNotNull);
        return DateCheck::kRefused;
    }
    Str255 limit;
    // A limit is itself an accepted date: with a minimum of 1 March, 1 March compares as 0 and
    // passes, while the last day of February compares below 0 and is refused.
    if (minimum != 0 && CompareCPDates(date, minimum, false) < 0) {
        DateToPString(minimum, limit);
        SetCheckMessage(message, value_check::kDateMinimum, limit);
        return DateCheck::kRefused;
    }
    if (maximum != 0 && CompareCPDates(date, maximum, false) > 0) {
        DateToPString(maximum, limit);
        SetCheckMessage(message, value_check::kDateMaximum, limit);
        return DateCheck::kRefused;
    }
    return DateCheck::kValid;
}

// Both ends are accepted. When the minimum is above the maximum, no value passes.
bool CheckLongRange(std::int64_t value, std::int64_t minimum, std::int64_t maximum, StringPtr message) {
    // The comparison is made in 64 bits, so 3000000000 against a maximum of 2147483647 is refused
    // instead of wrapping to a negative number that might pass.
    if (value >= minimum && value <= maximum)
        return true;
    Str255 low;
    Str255 high;
    // The limits are narrowed to 32 bits for the text only, so the message shows them as they are
    // as long as they fit in 32 bits.
    NumToPString(static_cast<std::int32_t>(minimum), low);
    NumToPString(static_cast<std::int32_t>(maximum), high);
    SetRangeMessage(message, value_check::kLongRange, low, high);
    return false;
}

// Tests only that the conversion works and drops the number: a caller that needs the value
// converts the text again, and checks its limits with CheckNumberMinimum or CheckNumberRange.
bool CheckNumberText(ConstStringPtr text, StringPtr message) {
    double value = 0.0;
    if (PStringToDouble(text, value))
        return true;
    SetNotANumberMessage(message);
    return false;
}

bool CheckNumberMinimum(double value, double minimum, std::int16_t decimals, bool grouping, StringPtr message) {
    // Written as a negation, which decides the case of NaN: it compares false with everything, so
    // it passes here, whereas CheckNumberRange refuses it.
    if (!(value < minimum))
        return true;
    Str255 low;
    DoubleToPString(low, decimals, grouping, minimum);
    SetCheckMessage(message, value_check::kNumberMinimum, low);
    return false;
}

bool CheckNumberRange(double value, double minimum, double maximum, std::int16_t decimals, bool grouping,
                      StringPtr message) {
    if (value >= minimum && value <= maximum)
        return true;
    Str255 low;
    Str255 high;
    // The limits are rounded to the field's decimals for display, while the test above uses their
    // full value. With 2 decimals, a limit of 0.125 is compared as 0.125 but shown with two digits
    // after the point.
    DoubleToPString(low, decimals, grouping, minimum);
    DoubleToPString(high, decimals, grouping, maximum);
    SetRangeMessage(message, value_check::kNumberRange, low, high);
    return false;
}

// Looks at the key alone, not at where it lands: "-" is let in at any place in the text, so the
// finished text still has to be checked.
bool IsIntegerKey(unsigned char key, bool withTab) {
    return IsEditingKey(key, withTab) || key == '-';
}

// Point and comma are both let in, whichever of them the number conversion takes as its decimal
// mark.
bool IsNumberKey(unsigned char key, bool withTab) {
    return IsIntegerKey(key, withTab) || key == '.' || key == ',';
}

// The separator is asked for at each key, not stored. If it is "-" or a space, this function and
// ApplyDateShortcut both accept that key, and the order in which the caller asks them decides what
// it does.
bool IsDateKey(unsigned char key, bool withTab) {
    return IsEditingKey(key, withTab) || key == GetDateSeparatorChar();
}

// Splits the base date into day, month and year, changes one or more of them and builds the date
// again. `result` is written only when the answer is true. Option changes the step of the signs,
// arrows, home, end and page keys; the letters and space ignore it.
bool ApplyDateShortcut(unsigned char key, std::uint16_t modifiers, CPDate base, CPDate& result) {
    const bool option = (modifiers & value_check::kOptionKey) != 0;
    const CPDate now = GetCurrentCPDate();
    // A field without a date starts from today, not from the first day of 1904.
    if (base == 0)
        base = MakeCPDate(GetCPDateDay(now), GetCPDateMonth(now), GetCPDateYear(now));
    const std::uint32_t day = GetCPDateDay(base);
    const std::uint32_t month = GetCPDateMonth(base);
    const std::uint32_t year = GetCPDateYear(base);
    switch (key) {
    case '+':
    case kUpChar:
        result = AddDaysToCPDate(base, option ? 7 : 1);
        return true;
    case '-':
    case kDownChar:
        result = AddDaysToCPDate(base, option ? -7 : -1);
        return true;
    case kHomeChar:
        result = option ? MakeCPDate(1, 1, year) : MakeCPDate(1, month, year);
        return true;
    case kEndChar:
        // Day 0 of the following month stands for the last day of this one, which spares a table
        // of month lengths: from 15 February 2024 the call is MakeCPDate(0, 3, 2024), meaning 29
        // February. In December the month passed is 13, so this relies on MakeCPDate carrying
        // parts that are out of range.
        result = option ? MakeCPDate(31, 12, year) : MakeCPDate(0, month + 1, year);
        return true;
    case kPageUpChar:
        // The day is passed on unchanged even when the target month is shorter: from 31 January
        // the call asks for day 31 of month 2, and MakeCPDate settles which date that is.
        result = option ? MakeCPDate(day, month, year + 1) : MakeCPDate(day, month + 1, year);
        return true;
    case kPageDownChar:
        // In January the month passed is 0 with the same year, so MakeCPDate has to carry back
        // into December of the year before.
        result = option ? MakeCPDate(day, month, year - 1) : MakeCPDate(day, month - 1, year);
        return true;
    case 'A':
    case 'a':
        // Keeps the day and month of the base: 14 July 1998 becomes 14 July of the current year.
        // With an empty field the base is already today, so the result is today.
        result = MakeCPDate(day, month, GetCPDateYear(now));
        return true;
    case 'J':
    case 'j':
    case ' ':
        result = MakeCPDate(GetCPDateDay(now), GetCPDateMonth(now), GetCPDateYear(now));
        return true;
    case 'M':
    case 'm':
        result = MakeCPDate(day, GetCPDateMonth(now), GetCPDateYear(now));
        return true;
    default:
        // `result` keeps its old value here, and the caller can go on to treat the key as ordinary
        // input.
        return false;
    }
}
