#pragma once
// The one clock of the process: every "now" and "today" reads it, so tests can pin it.

#include <cstdint>

namespace platform {

// The present instant in whole seconds since 1970-01-01 00:00:00 UTC (truncated toward zero),
// or the pinned instant while a test holds one.
std::int64_t CurrentSecondsSince1970();

// Pins the clock at an instant (seconds since 1970); ResetClockOverride lets it run again.
void SetClockOverride(std::int64_t secondsSince1970);
void ResetClockOverride();

// The same clock in sixtieths of a second, for what counts ticks (transfer keys). A pinned tick
// count wins; else a pinned clock gives its seconds in sixtieths.
std::int64_t CurrentTicks();
void SetTickOverride(std::int64_t ticks);
void ResetTickOverride();

}  // namespace platform
