#include "platform/input/MouseTracking.h"

#include "platform/time/Clock.h"

#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QTimer>

#include <algorithm>
#include <deque>
#include <optional>

namespace platform {

namespace {

struct Script {
    bool active = false;
    std::deque<MouseStep> steps;
    std::optional<ScreenPoint> position;
};

Script& TheScript() {
    static Script script;
    return script;
}

// Catches the next left-button movement or release anywhere in the application.
class NextMouseEvent final : public QObject {
public:
    explicit NextMouseEvent(QEventLoop& loop) : mLoop(loop) {}

    bool eventFilter(QObject*, QEvent* event) override {
        if (mDone)
            return false;
        const bool move = event->type() == QEvent::MouseMove;
        const bool release = event->type() == QEvent::MouseButtonRelease;
        if (!move && !release)
            return false;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (move && !mouse->buttons().testFlag(Qt::LeftButton))
            return false;
        if (release && mouse->button() != Qt::LeftButton)
            return false;
        mDone = true;
        mReleased = release;
        mLoop.quit();
        return true;
    }

    bool Released() const { return mReleased; }

private:
    QEventLoop& mLoop;
    bool mDone = false;
    bool mReleased = false;
};

}  // namespace

ScreenPoint GetMouseLocation() {
    Script& script = TheScript();
    // Before its first step a script leaves the mouse where it is.
    if (script.active && script.position)
        return *script.position;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        return {};
    const QPoint position = QCursor::pos();
    return ScreenPoint{double(position.x()), double(position.y())};
}

namespace {

// The next step of a script, or the next left-button event, waited for at most `milliseconds`
// when that is not negative.
bool WaitForMouse(int milliseconds) {
    Script& script = TheScript();
    if (script.active) {
        if (script.steps.empty())
            return false;
        const MouseStep step = script.steps.front();
        script.steps.pop_front();
        script.position = ScreenPoint{step.x, step.y};
        if (step.ticks >= 0)
            SetTickOverride(step.ticks);
        return !step.released;
    }
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        return false;
    QEventLoop loop;
    NextMouseEvent watcher(loop);
    QTimer limit;
    if (milliseconds >= 0) {
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
        limit.start(milliseconds);
    }
    QCoreApplication::instance()->installEventFilter(&watcher);
    loop.exec();
    QCoreApplication::instance()->removeEventFilter(&watcher);
    return !watcher.Released();
}

}  // namespace

bool StillDown() {
    return WaitForMouse(-1);
}

bool StillDownWithin(int milliseconds) {
    return WaitForMouse(std::max(milliseconds, 0));
}

void ScriptMouseTracking(std::vector<MouseStep> steps) {
    Script& script = TheScript();
    script.active = true;
    script.steps.assign(steps.begin(), steps.end());
}

void StopMouseTrackingScript() {
    TheScript() = Script{};
}

}  // namespace platform
