#pragma once
// The irrevocable conversion rates of the former euro-area currencies, fixed by the European
// Council: units of the old currency per euro.

#include "framework/foundation/text/CPTypes.h"

// `code` is a currency code as the groups keep them (PStringToOSType of "FRF"); false, and `rate`
// untouched, for any other currency.
bool GetEuroFixedRate(OSType code, double& rate);
