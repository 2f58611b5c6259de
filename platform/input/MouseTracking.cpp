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

// The left button as the application's events last showed it, whoever took them: a release that
// a modal alert's loop handled while a press was being answered counts as much as one waited for.
enum class LeftButton { kUnknown, kDown, kUp };

LeftButton& LastLeftButton() {
    static LeftButton state = LeftButton::kUnknown;
    return state;
}

class LeftButtonFollower final : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
            type != QEvent::MouseButtonRelease)
            return false;
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            LastLeftButton() = type == QEvent::MouseButtonRelease ? LeftButton::kUp : LeftButton::kDown;
        return false;
    }
};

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
    // Already up: no release is left to wait for.
    if (LastLeftButton() == LeftButton::kUp)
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
    if (watcher.Released())
        LastLeftButton() = LeftButton::kUp;
    // Nothing came: held still, unless a release went elsewhere meanwhile.
    return LastLeftButton() != LeftButton::kUp;
}

}  // namespace

bool StillDown() {
    return WaitForMouse(-1);
}

bool StillDownWithin(int milliseconds) {
    return WaitForMouse(std::max(milliseconds, 0));
}

void FollowLeftButton() {
    QCoreApplication* application = QCoreApplication::instance();
    static QObject* follower = nullptr;
    if (application == nullptr || follower != nullptr)
        return;
    follower = new LeftButtonFollower;
    follower->setParent(application);
    application->installEventFilter(follower);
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
