#pragma once
// The number texts of the chart views' labels, in the C locale whatever the user's.

#include <string>

namespace platform {

// Ten decimals, then the trailing zeros (never the first character) and a trailing point left
// behind removed: 12.5 gives "12.5", 3.0 "3".
std::string FormatChartNumber(double value);
// That many decimals (15 for a precision outside 0 to 15); when the text holds a point, its
// trailing zeros and then a trailing point are removed.
std::string FormatChartNumberPrecision(int precision, double value);

}  // namespace platform
