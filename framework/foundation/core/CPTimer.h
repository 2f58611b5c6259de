#pragma once
// Periodic (or one-time) calls from the application's run loop. A subclass implements SpendTime;
// Start schedules a platform timer whose firings call it on the application's thread.

#include <cstdint>
#include <memory>

namespace platform {
class RunLoopTimer;
}

class CPTimer {
public:
    CPTimer();
    // Also stops a running timer: its firings would otherwise reach a destroyed object.
    virtual ~CPTimer();
    CPTimer(const CPTimer&) = delete;
    CPTimer& operator=(const CPTimer&) = delete;

    // Stops a running timer first; then fires every `seconds` seconds, or once without repeat.
    // A one-time timer stays running after its firing until Stop or the next Start.
    virtual void Start(std::uint32_t seconds, bool repeat);
    virtual void Stop();
    virtual void SpendTime() = 0;

private:
    class Bridge;

    // The bridge goes last: the system timer that calls it is destroyed first.
    std::unique_ptr<Bridge> mBridge;
    std::unique_ptr<platform::RunLoopTimer> mSystemTimer;
};
