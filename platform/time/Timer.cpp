#include "platform/time/Timer.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace platform {

struct RunLoopTimer::Impl {
    QTimer* timer = new QTimer;
};

RunLoopTimer::RunLoopTimer(TimerTarget& target, std::chrono::milliseconds interval, bool repeats)
    : mImpl(std::make_unique<Impl>()) {
    QTimer* timer = mImpl->timer;
    timer->setTimerType(Qt::PreciseTimer);
    timer->setSingleShot(!repeats);
    QObject::connect(timer, &QTimer::timeout, [&target] { target.SpendIdleTime(); });
    timer->start(interval);
}

// A timer is often stopped from its own firing: it goes quiet at once and is deleted once the
// event loop is back in control.
RunLoopTimer::~RunLoopTimer() {
    mImpl->timer->stop();
    QObject::disconnect(mImpl->timer, nullptr, nullptr, nullptr);
    mImpl->timer->deleteLater();
}

namespace {
std::chrono::milliseconds& SecondOverride() {
    static std::chrono::milliseconds second{0};
    return second;
}
}  // namespace

std::chrono::milliseconds TimerSeconds(std::uint32_t seconds) {
    const std::chrono::milliseconds second =
        SecondOverride().count() > 0 ? SecondOverride() : std::chrono::milliseconds(1000);
    return second * static_cast<std::int64_t>(seconds);
}

void SetTimerSecondOverride(std::chrono::milliseconds second) {
    SecondOverride() = second;
}

void RunEventLoopFor(std::chrono::milliseconds duration) {
    QEventLoop loop;
    QTimer::singleShot(duration, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace platform
