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

    // Runs the event loop until the count reaches `calls` and answers how many (test) seconds
    // that took. A loaded machine fires late, never early, so the time is a lower bound that
    // shows a second timer left scheduled, where a count within a fixed time would be flaky.
    static double RunUntilCalls(const int& counter, int calls) {
        const auto start = std::chrono::steady_clock::now();
        const auto giveUp = start + std::chrono::seconds(30);
        while (counter < calls && std::chrono::steady_clock::now() < giveUp) {
            platform::RunEventLoopFor(milliseconds(5));
        }
        const auto elapsed = std::chrono::steady_clock::now() - start;
        return std::chrono::duration<double, std::milli>(elapsed).count() / kSecond.count();
    }
};

TEST_F(CPTimerTest, RepeatingTimerFiresAtEachIntervalUntilStopped) {
    int calls = 0;
    CountingTimer timer(calls);
    timer.Start(2, true);
    EXPECT_GE(RunUntilCalls(calls, 2), 3.5) << "two firings two seconds apart";
    timer.Stop();
    EXPECT_EQ(calls, 2);
    RunFor(3);
    EXPECT_EQ(calls, 2) << "no firing after Stop";
}

TEST_F(CPTimerTest, OneTimeTimerFiresOnce) {
    int calls = 0;
    CountingTimer timer(calls);
    timer.Start(1, false);
    RunUntilCalls(calls, 1);
    RunFor(3);
    EXPECT_EQ(calls, 1);
    timer.Stop();
}

TEST_F(CPTimerTest, StartingAgainLeavesOneScheduledTimer) {
    int calls = 0;
    CountingTimer timer(calls);
    timer.Start(1, true);
    timer.Start(1, true);
    // Two timers would give three firings within two seconds.
    EXPECT_GE(RunUntilCalls(calls, 3), 2.5);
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
    RunUntilCalls(timer.calls, 1);
    RunFor(3);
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
