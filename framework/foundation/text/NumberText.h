#pragma once
// Numbers as the user reads and types them: the locale's separators, amounts to text and back,
// whole cents computed in decimal, and 64-bit integers kept as two 32-bit halves.

#include "framework/foundation/text/CPTypes.h"

#include <cstddef>
#include <cstdint>
#include <string>

// The locale's decimal separator in Mac Roman, read once: 0 when the locale's has no Mac Roman form.
unsigned char GetDecimalSeparator();
// The locale's grouping separator when it is "," or a blank, otherwise a blank; read once.
unsigned char GetGroupingSeparator();
// Forgets both separators so that the next call reads the locale again (tests, a locale change).
void ResetNumberTextCache();

// The value with `decimals` digits after the locale's separator (rounded to nearest, an exact
// tie to the even digit), grouped by thousands when asked. A negative count means at most ten
// decimals without trailing zeros. Values within 1e-7 of zero are written as zero. The text is
// cut at 255 characters. Returns the destination.
StringPtr DoubleToPString(StringPtr destination, std::int16_t decimals, bool grouping, double value);
// The same text without grouping, 0 to 32 decimals, written into `out` (room for 255 bytes);
// returns its length.
std::size_t AmountChars(char* out, double value, std::int16_t decimals);

// Reads what users type: blanks, grouping separators and "+" are ignored; "." and the locale's
// decimal separator both mark the decimals; whatever follows the number is ignored, and only the
// last character may be something else than a digit, "-" or ".". An empty text is 0. False, and
// `value` untouched, when the text is not accepted or holds no number.
bool PStringToDouble(ConstStringPtr text, double& value);

// value × 100 and value / 100 rounded to whole cents in decimal, so 0.1 + 0.2 gives exactly 30.
double AmountToCents(double value);
double CentsToAmount(double cents);

// A signed 64-bit integer as a signed high half and an unsigned low half.
struct CPWide {
    std::int32_t hi = 0;
    std::uint32_t lo = 0;
};

double WideToDouble(const CPWide& wide);
// Truncated toward zero; beyond the 64-bit range the nearest end of it, and 0 for a NaN.
CPWide DoubleToWide(double value);

// Adds one to a text of decimal digits, growing it when every digit was 9 (an empty text counts
// as 0): the last step of rounding done on a number's exact decimal digits.
void IncrementDecimalDigits(std::string& digits);
