/*
 * Runs a group of view animations as one blocking call. RunViewAnimation records each view's
 * start, drives frames and opacities from a single animation from 0 to 1, and waits in a local
 * event loop until it finishes or StopViewAnimation quits that loop. Finish sets the end states,
 * both after a full run and when animations are off or have no length. The switch, the length
 * factor and the stack of loops are shared by all calls.
 */
#include "platform/views/ViewAnimation.h"

#include "platform/views/qt/ViewState.h"

#include <QEasingCurve>
#include <QEventLoop>
#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

#include <algorithm>

namespace platform {

namespace {

bool& Available() {
    static bool available = true;
    return available;
}

double& DurationScale() {
    static double scale = 1.0;
    return scale;
}

// Both pointers are guarded, because events handled during the animation may delete a widget, and
// its effect with it.
struct Running {
    QPointer<QWidget> widget;
    ViewAnimationStep step;
    ViewRect startFrame;
    QPointer<QGraphicsOpacityEffect> fade;
};

// The loops of the running animations, innermost last.
std::vector<QEventLoop*>& RunningLoops() {
    static std::vector<QEventLoop*> loops;
    return loops;
}

// The end frame is set exactly rather than left at the last interpolated value. The view is hidden
// before its fade is removed, so it does not flash up at full opacity.
void Finish(const Running& running) {
    if (!running.widget)
        return;
    PlatformView* view = PlatformView::For(running.widget);
    if (running.step.endFrame)
        view->SetFrame(*running.step.endFrame);
    if (running.step.effect == ViewAnimationStep::Effect::FadeOut)
        view->SetHidden(true);
    if (running.step.effect == ViewAnimationStep::Effect::FadeIn)
        view->SetHidden(false);
    if (running.fade)
        running.widget->setGraphicsEffect(nullptr);
}

}  // namespace

void RunViewAnimation(const std::vector<ViewAnimationStep>& steps, double seconds, ViewAnimationCurve curve) {
    std::vector<Running> running;
    for (const ViewAnimationStep& step : steps) {
        if (step.view == nullptr)
            continue;
        if (step.startFrame)
            step.view->SetFrame(*step.startFrame);
        // The frame is read after any start frame was applied, so it is the true starting point in
        // both cases.
        running.push_back(Running{step.view->GetWidget(), step, step.view->GetFrame(), nullptr});
    }
    // The default 0.5 seconds at a factor of 1 gives 500; a factor of 0 skips straight to the end
    // states.
    const int milliseconds = static_cast<int>(seconds * DurationScale() * 1000);
    if (!Available() || milliseconds <= 0) {
        for (const Running& r : running)
            Finish(r);
        return;
    }
    for (Running& r : running) {
        if (r.step.effect == ViewAnimationStep::Effect::None)
            continue;
        auto* fade = new QGraphicsOpacityEffect;
        const bool in = r.step.effect == ViewAnimationStep::Effect::FadeIn;
        // A view fading in is made fully transparent before it is shown, so it never appears at
        // full strength first.
        fade->setOpacity(in ? 0.0 : 1.0);
        r.widget->setGraphicsEffect(fade);
        r.fade = fade;
        if (in)
            PlatformView::For(r.widget)->SetHidden(false);
    }
    QVariantAnimation animation;
    animation.setStartValue(0.0);
    animation.setEndValue(1.0);
    animation.setDuration(milliseconds);
    if (curve == ViewAnimationCurve::EaseInOut)
        animation.setEasingCurve(QEasingCurve::InOutQuad);
    // With EaseInOut, a quarter of the time gives t = 2 * 0.25 * 0.25 = 0.125, so an x going from
    // 10 to 50 stands at 10 + 40 * 0.125 = 15.
    QObject::connect(&animation, &QVariantAnimation::valueChanged, [&running](const QVariant& value) {
        const double t = value.toDouble();
        for (Running& r : running) {
            if (!r.widget)
                continue;
            if (r.fade)
                r.fade->setOpacity(r.step.effect == ViewAnimationStep::Effect::FadeIn ? t : 1.0 - t);
            if (r.step.endFrame) {
                const ViewRect& a = r.startFrame;
                const ViewRect& b = *r.step.endFrame;
                PlatformView::For(r.widget)->SetFrame(ViewRect{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t,
                                                               a.width + (b.width - a.width) * t,
                                                               a.height + (b.height - a.height) * t});
            }
        }
    });
    QEventLoop loop;
    // Stays true unless the animation itself ends the loop, which tells a stop from a full run.
    bool stopped = true;
    QObject::connect(&animation, &QVariantAnimation::finished, &loop, [&] {
        stopped = false;
        loop.quit();
    });
    animation.start();
    RunningLoops().push_back(&loop);
    // Input waits until the animation is over.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    RunningLoops().erase(std::find(RunningLoops().begin(), RunningLoops().end(), &loop));
    animation.stop();
    // After a stop only the fades are removed: frames stay where they are, and a view that was
    // fading out remains shown.
    for (const Running& r : running) {
        if (!stopped)
            Finish(r);
        else if (r.fade && r.widget)
            r.widget->setGraphicsEffect(nullptr);
    }
}

void StopViewAnimation() {
    if (!RunningLoops().empty())
        RunningLoops().back()->quit();
}

bool IsViewAnimationAvailable() {
    return Available();
}

void SetViewAnimationAvailable(bool available) {
    Available() = available;
}

void SetViewAnimationDurationScale(double scale) {
    DurationScale() = scale;
}

}  // namespace platform
