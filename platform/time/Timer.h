#pragma once
// Timers on the application's run loop (its event loop), behind a header free of Qt. Firings
// come on the application's thread, only while its event loop runs.

#include <chrono>
#include <cstdint>
#include <memory>

namespace platform {

// What a firing calls.
class TimerTarget {
public:
    virtual void SpendIdleTime() = 0;

protected:
    ~TimerTarget() = default;
};

// One scheduled timer; it fires until it is destroyed (a one-shot timer fires once).
class RunLoopTimer {
public:
    RunLoopTimer(TimerTarget& target, std::chrono::milliseconds interval, bool repeats);
    ~RunLoopTimer();
    RunLoopTimer(const RunLoopTimer&) = delete;
    RunLoopTimer& operator=(const RunLoopTimer&) = delete;

private:
    struct Impl;
    std::unique_ptr<Impl> mImpl;
};

// The length of a timer's interval of so many seconds. Tests shorten the second with
// SetTimerSecondOverride (0 goes back to real seconds) so that they run quickly.
std::chrono::milliseconds TimerSeconds(std::uint32_t seconds);
void SetTimerSecondOverride(std::chrono::milliseconds second);

// Makes the application object when the process has none (test programs): timers and widgets
// need one.
void EnsureApplication();
// Runs the application's event loop for that long.
void RunEventLoopFor(std::chrono::milliseconds duration);

}  // namespace platform
