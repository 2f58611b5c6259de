#include "framework/foundation/core/CPTimer.h"

#include "platform/time/Timer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace {

using std::chrono::milliseconds;

// A "second" lasts 100 ms here, so that the timers' whole seconds run quickly.
constexpr milliseconds kSecond{100};

class CountingTimer : public CPTimer {
public:
    explicit CountingTimer(int& calls) : mCalls(calls) {}
    ~CountingTimer() override = default;
    void SpendTime() override { ++mCalls; }

private:
    int& mCalls;
};

class CPTimerTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::EnsureApplication();
        platform::SetTimerSecondOverride(kSecond);
    }
    void TearDown() override { platform::SetTimerSecondOverride(milliseconds(0)); }

    // Lets the event loop run for a number of (test) seconds.
    static void RunFor(double seconds) {
        platform::RunEventLoopFor(milliseconds(static_cast<long>(seconds * kSecond.count())));
    }
};

TEST_F(CPTimerTest, RepeatingTimerFiresAtEachIntervalUntilStopped) {
    int calls = 0;
    CountingTimer timer(calls);
    timer.Start(2, true);
    RunFor(5);
    timer.Stop();
    EXPECT_EQ(calls, 2);
    RunFor(3);
    EXPECT_EQ(calls, 2) << "no firing after Stop";
}

TEST_F(CPTimerTest, OneTimeTimerFiresOnce) {
    int calls = 0;
    CountingTimer timer(calls);
    timer.Start(1, false);
    RunFor(3.5);
    EXPECT_EQ(calls, 1);
    timer.Stop();
}

TEST_F(CPTimerTest, StartingAgainLeavesOneScheduledTimer) {
    int calls = 0;
    CountingTimer timer(calls);
    timer.Start(1, true);
    timer.Start(1, true);
    RunFor(3.5);
    timer.Stop();
    EXPECT_EQ(calls, 3);
}

TEST_F(CPTimerTest, StoppingAStoppedOrUnstartedTimerDoesNothing) {
    int calls = 0;
    CountingTimer timer(calls);
    timer.Stop();
    timer.Start(1, true);
    timer.Stop();
    timer.Stop();
    RunFor(2);
    EXPECT_EQ(calls, 0);
}

TEST_F(CPTimerTest, ATimerMayStopItselfWhileFiring) {
    class StopsItself : public CPTimer {
    public:
        int calls = 0;
        void SpendTime() override {
            ++calls;
            Stop();
        }
    } timer;
    timer.Start(1, true);
    RunFor(3.5);
    EXPECT_EQ(timer.calls, 1);
}

TEST_F(CPTimerTest, DestroyingARunningTimerEndsItsFirings) {
    int calls = 0;
    auto timer = std::make_unique<CountingTimer>(calls);
    timer->Start(1, true);
    timer.reset();
    RunFor(2);
    EXPECT_EQ(calls, 0);
}

}  // namespace
