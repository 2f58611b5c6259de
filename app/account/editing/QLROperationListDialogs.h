#pragma once
// The small questions of the operation list's actions: how to spread an operation into
// instalments, and the options of a transfer of operations to another account. Each writes its
// values back only when the user confirms.

#include "framework/foundation/text/DateText.h"

#include <cstdint>

// The date of the next instalment, the period (a count and its unit: 3 days, 4 weeks, 5 months,
// 6 quarters, 7 years) and the number of instalments.
bool EditEchelonnementDialog(CPDate& date, std::int16_t& periode, std::uint8_t& periodeUnit, std::int16_t& nombre);

// Keep-amount (the entries move without changing their amount) rules out keep-link (each
// transfer stays linked to its source operation).
bool VirementOptionsDialog(bool& keepAmount, bool& keepLink);
