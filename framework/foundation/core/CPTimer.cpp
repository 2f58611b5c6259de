/*
 * Runs at most one platform timer at a time and passes its firings through a bridge to the
 * subclass's SpendTime.
 */
#include "framework/foundation/core/CPTimer.h"

#include "platform/time/Timer.h"

// The target of every firing: hands it to the timer's SpendTime.
class CPTimer::Bridge : public platform::TimerTarget {
public:
    explicit Bridge(CPTimer& timer) : mTimer(timer) {}
    void SpendIdleTime() override { mTimer.SpendTime(); }

private:
    CPTimer& mTimer;
};

CPTimer::CPTimer() : mBridge(std::make_unique<Bridge>(*this)) {}

// Defaulted here, not in the header, because the unique_ptr members need Bridge and RunLoopTimer
// complete.
CPTimer::~CPTimer() = default;

void CPTimer::Start(std::uint32_t seconds, bool repeat) {
    Stop();
    mSystemTimer = std::make_unique<platform::RunLoopTimer>(*mBridge, platform::TimerSeconds(seconds), repeat);
}

void CPTimer::Stop() {
    mSystemTimer.reset();
}
