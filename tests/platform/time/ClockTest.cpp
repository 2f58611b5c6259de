/*
 * Checks the clock's seconds and ticks, both running freely and pinned to chosen values. A pin
 * outlives the call that set it, so a test resets what it pinned before it returns.
 */
#include "platform/time/Clock.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

std::int64_t SystemNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

TEST(Clock, RunsWithTheSystemClockUnlessPinned) {
    EXPECT_LE(std::abs(platform::CurrentSecondsSince1970() - SystemNow()), 2);
    // A time before 1970 is pinned as it stands, so -1000 must not be taken for "no pin".
    platform::SetClockOverride(-1000);
    EXPECT_EQ(platform::CurrentSecondsSince1970(), -1000);
    platform::SetClockOverride(1715508000);
    EXPECT_EQ(platform::CurrentSecondsSince1970(), 1715508000);
    platform::ResetClockOverride();
    EXPECT_LE(std::abs(platform::CurrentSecondsSince1970() - SystemNow()), 2);
}

TEST(Clock, TicksAreTheClocksSixtiethsUnlessPinnedThemselves) {
    const std::int64_t before = SystemNow() * 60;
    const std::int64_t ticks = platform::CurrentTicks();
    EXPECT_GE(ticks, before);
    // One second is added because the current one is partly over: the ticks may already be 59 past
    // its start.
    EXPECT_LE(ticks, (SystemNow() + 1) * 60);

    platform::SetClockOverride(1715508000);
    EXPECT_EQ(platform::CurrentTicks(), 1715508000LL * 60);
    platform::SetTickOverride(42);
    EXPECT_EQ(platform::CurrentTicks(), 42);
    EXPECT_EQ(platform::CurrentSecondsSince1970(), 1715508000) << "the seconds do not follow the ticks";
    platform::ResetTickOverride();
    EXPECT_EQ(platform::CurrentTicks(), 1715508000LL * 60);
    platform::ResetClockOverride();
}

}  // namespace
