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
    platform::SetClockOverride(-1000);
    EXPECT_EQ(platform::CurrentSecondsSince1970(), -1000);
    platform::SetClockOverride(1715508000);
    EXPECT_EQ(platform::CurrentSecondsSince1970(), 1715508000);
    platform::ResetClockOverride();
    EXPECT_LE(std::abs(platform::CurrentSecondsSince1970() - SystemNow()), 2);
}

}  // namespace
