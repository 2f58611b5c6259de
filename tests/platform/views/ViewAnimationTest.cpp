/*
 * Runs animations on real widgets in a host window and checks where the views end and how long the
 * call takes. The fixture gives each test one shown and one hidden view, and puts back the
 * availability and duration scale that tests change, since these settings outlive a test. The
 * clock shows that the call blocks while it animates, skips the wait when animations are
 * unavailable, and can be stopped from within its own event loop.
 */
#include "platform/views/ViewAnimation.h"

#include "tests/testing/ViewTesting.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

namespace {

using Effect = platform::ViewAnimationStep::Effect;

class ViewAnimationTest : public ::testing::Test {
protected:
    ViewAnimationTest() : host(300, 200) {
        fading = platform::PlatformView::For(new QWidget(host.Widget()));
        fading->SetFrame({0, 0, 100, 100});
        appearing = platform::PlatformView::For(new QWidget(host.Widget()));
        appearing->SetFrame({100, 0, 100, 100});
        appearing->SetHidden(true);
    }
    ~ViewAnimationTest() override {
        platform::SetViewAnimationAvailable(true);
        platform::SetViewAnimationDurationScale(1.0);
    }

    std::vector<platform::ViewAnimationStep> Steps() {
        return {{fading, Effect::FadeOut, std::nullopt, std::nullopt},
                {appearing, Effect::FadeIn, platform::ViewRect{150, 50, 120, 80}, std::nullopt}};
    }

    testing_views::HostWindow host;
    // Plain pointers: the widgets behind them are children of the host's widget, which deletes
    // them.
    platform::PlatformView* fading;
    platform::PlatformView* appearing;
};

TEST_F(ViewAnimationTest, RunsToItsEndBeforeReturning) {
    // The scale shortens the run, yet the bound of 90 ms still tells a real run from a jump to the
    // end.
    platform::SetViewAnimationDurationScale(0.2);
    QElapsedTimer clock;
    clock.start();
    platform::RunViewAnimation(Steps());
    EXPECT_GE(clock.elapsed(), 90);
    EXPECT_TRUE(fading->IsHidden());
    EXPECT_FALSE(appearing->IsHidden());
    const platform::ViewRect end = appearing->GetFrame();
    EXPECT_EQ(end.x, 150);
    EXPECT_EQ(end.width, 120);
    EXPECT_EQ(appearing->GetWidget()->graphicsEffect(), nullptr);
}

TEST_F(ViewAnimationTest, WithoutAnimationsTheEndComesAtOnce) {
    platform::SetViewAnimationAvailable(false);
    QElapsedTimer clock;
    clock.start();
    // Ten seconds are asked for, so a return within one second shows that the duration was
    // skipped.
    platform::RunViewAnimation(Steps(), 10.0);
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_TRUE(fading->IsHidden());
    EXPECT_FALSE(appearing->IsHidden());
    EXPECT_EQ(appearing->GetFrame().y, 50);
}

TEST_F(ViewAnimationTest, AStoppedAnimationLeavesItsViewsWhereTheyStand) {
    // Set before the call because the call blocks; it fires only since events are handled while
    // the animation runs.
    QTimer::singleShot(100, [] { platform::StopViewAnimation(); });
    QElapsedTimer clock;
    clock.start();
    platform::RunViewAnimation({{appearing, Effect::None, platform::ViewRect{400, 50, 120, 80},
                                 platform::ViewRect{0, 50, 120, 80}}},
                               10.0, platform::ViewAnimationCurve::EaseInOut);
    EXPECT_LT(clock.elapsed(), 5000);
    // From its start frame, part of the way.
    const platform::ViewRect stopped = appearing->GetFrame();
    // The fixture put the view at x 100 and the step runs from 0 to 400 over ten seconds, so after
    // 100 ms x lies strictly between the two, while y is 50 in both frames.
    EXPECT_GT(stopped.x, 0);
    EXPECT_LT(stopped.x, 400);
    EXPECT_EQ(stopped.y, 50);
}

}  // namespace
