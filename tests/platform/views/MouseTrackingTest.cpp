/*
 * Checks how a held left button is followed through queued events, events handled at once and a
 * script of positions, then the cursor stack and a helper that acts on an open menu. Hold, script,
 * pinned ticks and cursor are reached through free functions and outlast a call, so a test that
 * installs a script or pins the ticks undoes it at its end. A queued event waits to be taken by
 * the code under test; a sent one is handled before the next line runs.
 */
#include "platform/input/MouseTracking.h"
#include "platform/views/Desktop.h"

#include "platform/time/Clock.h"
#include "platform/time/Timer.h"
#include "tests/testing/ViewTesting.h"

#include <gtest/gtest.h>

#include <chrono>

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

namespace {

void Post(QWidget* widget, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPoint at) {
    // The event queue takes ownership and deletes the event after delivery, so it has to come from
    // the heap.
    QCoreApplication::postEvent(widget, new QMouseEvent(type, QPointF(at), QPointF(widget->mapToGlobal(at)), button,
                                                        held, Qt::NoModifier));
}

// Handled at once, as a window handles what the window system hands it.
void Send(QWidget* widget, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPoint at) {
    QMouseEvent event(type, QPointF(at), QPointF(widget->mapToGlobal(at)), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

TEST(MouseTracking, StillDownUntilTheLeftButtonGoesUp) {
    testing_views::HostWindow host(200, 100);
    // A right-button movement is not the one waited for.
    Post(host.Widget(), QEvent::MouseMove, Qt::NoButton, Qt::RightButton, QPoint(1, 1));
    Post(host.Widget(), QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, QPoint(10, 10));
    EXPECT_TRUE(platform::StillDown());
    Post(host.Widget(), QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPoint(12, 10));
    EXPECT_FALSE(platform::StillDown());
}

TEST(MouseTracking, AWaitWithALimitTakesNothingComingAsAStillHold) {
    testing_views::HostWindow host(200, 100);
    Send(host.Widget(), QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPoint(12, 10));
    EXPECT_TRUE(platform::StillDownWithin(30)) << "nothing came: still held";
    Post(host.Widget(), QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPoint(12, 10));
    EXPECT_FALSE(platform::StillDownWithin(5000)) << "the release queued is taken at once";
}

TEST(MouseTracking, AReleaseHandledElsewhereEndsTheHoldAtOnce) {
    testing_views::HostWindow host(200, 100);
    testing_views::HostWindow alert(100, 50);
    Send(host.Widget(), QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPoint(12, 10));
    // The button goes up in another window's hands (a modal alert's loop), then nothing comes.
    Send(alert.Widget(), QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPoint(5, 5));
    // The clock starts once the release is handled and covers both calls: had the first run to its
    // limit of 2000, the bound of 1000 below would fail.
    const auto before = std::chrono::steady_clock::now();
    EXPECT_FALSE(platform::StillDownWithin(2000));
    EXPECT_FALSE(platform::StillDown()) << "no release is left to wait for";
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(1000));
    // Qt delivers the second press of a double click as this type instead of a plain press, so it
    // has to begin a hold too.
    Send(host.Widget(), QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, QPoint(12, 10));
    EXPECT_TRUE(platform::StillDownWithin(30)) << "a double click's press holds again";
}

TEST(MouseTracking, ScriptedPositionsEndInARelease) {
    // StillDown takes the next step: true at (10, 20) and (30, 40), false at (35, 45), whose flag
    // marks the release. With the steps spent it stays false and the location stays on the last
    // one.
    platform::ScriptMouseTracking({{10, 20, false}, {30, 40, false}, {35, 45, true}});
    EXPECT_TRUE(platform::StillDown());
    EXPECT_EQ(platform::GetMouseLocation().x, 10);
    EXPECT_TRUE(platform::StillDown());
    EXPECT_EQ(platform::GetMouseLocation().y, 40);
    EXPECT_FALSE(platform::StillDown());
    EXPECT_FALSE(platform::StillDown());
    EXPECT_EQ(platform::GetMouseLocation().x, 35);
    platform::StopMouseTrackingScript();
}

TEST(MouseTracking, AScriptedStepCanMoveThePinnedTicks) {
    platform::SetTickOverride(100);
    // The fourth value is the tick count set as the step is taken: 100 becomes 130, stays there
    // through the second step, then becomes 175.
    platform::ScriptMouseTracking({{10, 20, false, 130}, {10, 20, false}, {10, 20, true, 175}});
    EXPECT_TRUE(platform::StillDown());
    EXPECT_EQ(platform::CurrentTicks(), 130);
    EXPECT_TRUE(platform::StillDown());
    EXPECT_EQ(platform::CurrentTicks(), 130) << "a step without ticks leaves them";
    EXPECT_FALSE(platform::StillDown());
    EXPECT_EQ(platform::CurrentTicks(), 175);
    platform::StopMouseTrackingScript();
    platform::ResetTickOverride();
}

TEST(Cursors, SetPushAndPop) {
    platform::EnsureApplication();
    platform::SetCursorKind(1);
    EXPECT_EQ(platform::GetCursorKind(), 1);
    platform::PushCursorKind(2);
    EXPECT_EQ(platform::GetCursorKind(), 2);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // Setting a kind while one is pushed changes the pushed cursor in place: a single pop is then
    // enough to remove the override.
    platform::SetCursorKind(1);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::ArrowCursor);
    platform::PopCursor();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    platform::PopCursor();
    EXPECT_EQ(platform::GetCursorKind(), 1);
}

}  // namespace

namespace {

TEST(ViewTesting, PopupChooserActsOnTheOpenMenu) {
    testing_views::HostWindow host(200, 100);
    QMenu menu(host.Widget());
    menu.addAction(QStringLiteral("Courbes"));
    QAction* bars = menu.addAction(QStringLiteral("Histogrammes"));
    // exec blocks in the menu's own event loop, so the chooser has to exist before it. Return on
    // action 1, the second, closes the menu and makes exec return that action.
    testing_views::PopupChooser chooser([](QWidget* popup) {
        auto* shown = qobject_cast<QMenu*>(popup);
        ASSERT_NE(shown, nullptr);
        shown->setActiveAction(shown->actions().at(1));
        QTest::keyClick(shown, Qt::Key_Return);
    });
    EXPECT_EQ(menu.exec(host.Widget()->mapToGlobal(QPoint(10, 10))), bars);
    EXPECT_TRUE(chooser.Acted());
}

}  // namespace
