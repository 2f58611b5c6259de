#pragma once
// The balance the bank last reported for an account, as the small text file kept beside its
// downloaded statements: the date in the user's short date format, then the amount, each line
// ended by a CR.

#include "framework/foundation/text/CPTypes.h"

#include <cstddef>
#include <cstdint>
#include <string>

// The file's bytes (Mac Roman): the amount with `decimals` digits, grouped by thousands when asked.
std::string MakeInternetBalanceText(CPDate date, double amount, std::int16_t decimals, bool grouping);

// Reads the file's bytes: the first line a date read day, month, year; the second an amount
// (blanks ignored, "." or the locale's separator before the decimals). False, the outputs
// untouched, unless both read; never reads past `size`.
bool ReadInternetBalanceText(const std::uint8_t* bytes, std::size_t size, CPDate& date, double& amount);
