/*
 * Gives the present time in whole seconds and in sixtieths of a second, from the system clock or
 * from pinned values. Two process-wide overrides, held without a lock, choose the source: pinned
 * ticks affect only the tick count, while pinned seconds affect both readings.
 */
#include "platform/time/Clock.h"

#include <chrono>
#include <ctime>
#include <optional>

namespace platform {

namespace {
std::optional<std::int64_t>& SecondsOverride() {
    static std::optional<std::int64_t> seconds;
    return seconds;
}

std::optional<std::int64_t>& TickOverride() {
    static std::optional<std::int64_t> ticks;
    return ticks;
}

constexpr std::int64_t kTicksPerSecond = 60;
}  // namespace

std::int64_t CurrentSecondsSince1970() {
    if (SecondsOverride())
        return *SecondsOverride();
    // Every new record is stamped: whole seconds need only the clock's coarse reading, which
    // costs no read of the hardware counter.
    timespec now{};
    if (clock_gettime(CLOCK_REALTIME_COARSE, &now) == 0)
        return now.tv_sec;
    const auto precise = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::seconds>(precise).count();
}

void SetClockOverride(std::int64_t secondsSince1970) {
    SecondsOverride() = secondsSince1970;
}

void ResetClockOverride() {
    SecondsOverride().reset();
}

std::int64_t CurrentTicks() {
    if (TickOverride())
        return *TickOverride();
    // Seconds pinned at 100 give 6000 ticks, so both readings name the same instant.
    if (SecondsOverride())
        return *SecondsOverride() * kTicksPerSecond;
    // The finer clock is needed here, and the cast drops the remainder: 1.99 seconds is 119 ticks.
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, kTicksPerSecond>>>(now)
        .count();
}

void SetTickOverride(std::int64_t ticks) {
    TickOverride() = ticks;
}

void ResetTickOverride() {
    TickOverride().reset();
}

}  // namespace platform
