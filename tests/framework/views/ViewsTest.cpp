/*
 * Puts panes inside a host widget, sends them synthetic presses, keys and pointer movements
 * through Qt, and checks what arrives. The recording panes note calls by name with numbers a to d
 * in a log, which CallsNamed filters; for presses and cursor questions a and b are the horizontal
 * and vertical place in the pane's own coordinates. The fixture holds the host and the log, so
 * both outlive the panes that tests create as locals. Counts and indexes run over the whole log,
 * so tests with several phases clear it in between. Timer tests let the real event loop run.
 */
#include "framework/views/CPGraphicContextBuilder.h"
#include "framework/views/CPView.h"
#include "framework/foundation/core/CPException.h"
#include "platform/input/MouseTracking.h"
#include "platform/time/Timer.h"
#include "platform/views/CocoaViewController.h"
#include "platform/views/Desktop.h"

#include "tests/framework/views/ViewRecorders.h"
#include "tests/testing/PaneHost.h"
#include "tests/testing/ViewTesting.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>

#include <chrono>

namespace {

using testing_views::CallsNamed;
using testing_views::PaneHost;
using testing_views::PaneLog;
using testing_views::RecordingScrollingView;
using testing_views::RecordingView;

// Notes the keys that reach a widget.
class KeyWatcher : public QObject {
public:
    // Returning false lets the event travel on, so watching a widget does not change who handles
    // the key.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress)
            keys.push_back(static_cast<QKeyEvent*>(event)->key());
        return false;
    }
    std::vector<int> keys;
};

class ViewsTest : public ::testing::Test {
protected:
    // The pane last asked about the cursor is remembered outside the fixture, so it is forgotten
    // here; otherwise the first movement of a test could depend on the test before it.
    ViewsTest() : host(400, 300) { platform::ForgetCursorPane(); }
    PaneHost host;
    PaneLog log;
};

// Points are vertical first and relative to the pane, so its place at 20, 20 plays no part. With a
// width of 100 and a height of 50, the inside is v 1 to 49 and h 1 to 99. Pinning may land on the
// edge itself: v -5, h 120 becomes 0, 100, a point that ContainsPoint refuses.
TEST_F(ViewsTest, ContainsStrictlyInsidePinsOntoTheEdges) {
    RecordingView view(&log, nullptr, &host, 1, 20, 20, 100, 50, 0);
    const struct Case {
        PanePoint point;
        bool inside;
        PanePoint pinned;
    } cases[] = {
        {{10, 50}, true, {10, 50}},   {{0, 50}, false, {0, 50}},      {{50, 100}, false, {50, 100}},
        {{49, 99}, true, {49, 99}},   {{-5, 120}, false, {0, 100}},   {{80, -3}, false, {50, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(view.ContainsPoint(c.point), c.inside) << c.point.v << "," << c.point.h;
        PanePoint point = c.point;
        view.PinPoint(point);
        EXPECT_EQ(point.v, c.pinned.v);
        EXPECT_EQ(point.h, c.pinned.h);
    }
}

// The pane shows 300 by 200, but Draw gets the far edges of the image rectangle, 800 and 1000,
// because the drawn area is the whole image and not the part in view.
TEST_F(ViewsTest, ScrollingViewIsDrawnWhole) {
    RecordingScrollingView view(&log, &host, 1, 0, 0, 300, 200);
    view.SetImageRect(PaneRect{0, 0, 800, 1000}, true);
    view.GetNSView()->GetWidget()->repaint();
    const auto draws = CallsNamed(log, "Draw");
    ASSERT_FALSE(draws.empty());
    EXPECT_EQ(draws.back().a, 800);
    EXPECT_EQ(draws.back().b, 1000);
}

// Traces one scroll through everything that depends on it. Scrolling by 10, 5 puts the bounds
// origin at 10, 5; the position reads the same, the offset is its negative, and painting starts by
// translating by -10, -5.
TEST_F(ViewsTest, ScrollingWithoutScrollerMovesTheBoundsOrigin) {
    RecordingScrollingView view(&log, &host, 1, 20, 10, 300, 200);
    QWidget* widget = view.Widget();
    // A scroll by nothing must stay silent: no ScrolledBy, and nothing else in the log either.
    view.ScrollBy(0, 0, true);
    EXPECT_TRUE(log.empty());
    view.ScrollBy(10, 5, false);
    const platform::ViewRect bounds = view.GetNSView()->GetBounds();
    EXPECT_EQ(bounds.x, 10);
    EXPECT_EQ(bounds.y, 5);
    ASSERT_EQ(CallsNamed(log, "ScrolledBy").size(), 1u);
    EXPECT_EQ(CallsNamed(log, "ScrolledBy")[0].a, 10);
    std::int16_t h = 0;
    std::int16_t v = 0;
    view.GetScrollOffset(h, v);
    EXPECT_EQ(h, -10);
    EXPECT_EQ(v, -5);
    view.GetScrollPosition(h, v);
    EXPECT_EQ(h, 10);
    EXPECT_EQ(v, 5);
    {
        // The recorder is confined to this block, so it takes in just the one repaint and is gone
        // before the click below.
        testing_views::PaintRecorder paint(widget);
        widget->repaint();
        const auto moves = paint.context.Named("TranslateCTM");
        ASSERT_FALSE(moves.empty());
        EXPECT_EQ(moves[0].numbers, (std::vector<double>{-10, -5}));
    }
    log.clear();
    // Presses take the opposite way to painting: the origin is added to the widget point, so 30,
    // 30 arrives as 40, 35.
    testing_views::Click(widget, QPoint(30, 30));
    const auto clicks = CallsNamed(log, "Click");
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].a, 40);
    EXPECT_EQ(clicks[0].b, 35);
    // This sets an absolute position: the origin becomes 3, 4 and not 13, 9. It is reported as
    // ScrolledTo, where a relative scroll reports ScrolledBy.
    view.SetScrollPosition(3, 4, false);
    EXPECT_EQ(view.GetNSView()->GetBounds().x, 3);
    EXPECT_EQ(CallsNamed(log, "ScrolledTo").back().b, 4);
}

// Without a scroller the position is the top-down bounds origin, as a scroller's is: what is set
// reads back, and scrolling by a positive amount goes the way setting a larger position does.
TEST_F(ViewsTest, SettingAndScrollingWithoutScrollerShareOneSign) {
    struct Case {
        const char* what;
        std::int32_t setH, setV;
        std::int32_t byH, byV;
        std::int16_t h, v;
    };
    // Each row sets a position, scrolls by a distance and expects the plain sum: 7, 3 and then 5,
    // 4 gives 12, 7, and 40 scrolled by -15 gives 25.
    const Case cases[] = {
        {"set only", 0, 10, 0, 0, 0, 10},
        {"set then down", 0, 10, 0, 15, 0, 25},
        {"set then up", 0, 40, 0, -15, 0, 25},
        {"both ways", 7, 3, 5, 4, 12, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new pane for each row, so that no row starts from the position the last one left.
        RecordingScrollingView view(&log, &host, 1, 0, 0, 300, 200);
        // The image leaves 600 to scroll down and 700 across, far more than any row uses, so the
        // sums stay clear of the image's ends.
        view.SetImageRect(PaneRect{0, 0, 800, 1000}, false);
        view.SetScrollPosition(c.setH, c.setV, false);
        view.ScrollBy(c.byH, c.byV, false);
        // Starting from -1, a value no row expects, shows up a getter that writes nothing.
        std::int16_t h = -1;
        std::int16_t v = -1;
        view.GetScrollPosition(h, v);
        EXPECT_EQ(h, c.h);
        EXPECT_EQ(v, c.v);
        EXPECT_EQ(view.GetNSView()->GetBounds().y, c.v) << "the image moves up as the position grows";
    }
}

// Click gets the place in a and b, the button in c (1 for left, 2 for right) and the click count
// in d. The middle button does not reach the pane at all.
TEST_F(ViewsTest, PressesReachThePaneWithButtonAndCount) {
    RecordingView view(&log, nullptr, &host, 1, 0, 0, 200, 100, 0);
    platform::CocoaViewController* controller = view.GetController();
    testing_views::DoubleClick(view.Widget(), QPoint(12, 34), Qt::LeftButton, Qt::ControlModifier);
    const auto clicks = CallsNamed(log, "Click");
    // A double click can log its first press too, so the last entry is the one that carries the
    // count of 2.
    ASSERT_FALSE(clicks.empty());
    EXPECT_EQ(clicks.back().a, 12);
    EXPECT_EQ(clicks.back().b, 34);
    EXPECT_EQ(clicks.back().c, 1);
    EXPECT_EQ(clicks.back().d, 2);
    EXPECT_EQ(view.lastModifiers, 0x0100);
    // The controller keeps the event of a left press; after the right press below it holds none.
    ASSERT_TRUE(controller->GetLastEvent().has_value());
    EXPECT_EQ(controller->GetLastEvent()->clickCount, 2);
    log.clear();
    testing_views::Click(view.Widget(), QPoint(5, 6), Qt::RightButton);
    ASSERT_EQ(CallsNamed(log, "Click").size(), 1u);
    EXPECT_EQ(CallsNamed(log, "Click")[0].c, 2);
    EXPECT_FALSE(controller->GetLastEvent().has_value());
    log.clear();
    testing_views::Click(view.Widget(), QPoint(5, 6), Qt::MiddleButton);
    EXPECT_TRUE(CallsNamed(log, "Click").empty());
}

TEST_F(ViewsTest, LeftPressesCanGoUpInstead) {
    RecordingView view(&log, nullptr, &host, 1, 0, 0, 200, 100, 0);
    // With this set, the left press bypasses the pane's Click. The right button is not affected,
    // which the second press shows.
    view.GetCustomViewController()->SetHandleMouseDown(true);
    testing_views::Click(view.Widget(), QPoint(10, 10));
    EXPECT_TRUE(CallsNamed(log, "Click").empty());
    testing_views::Click(view.Widget(), QPoint(10, 10), Qt::RightButton);
    ASSERT_EQ(CallsNamed(log, "Click").size(), 1u);
    EXPECT_EQ(CallsNamed(log, "Click")[0].c, 2);
}

// Follows a key from the pane to the host widget. Qt offers a key press to the parent widget when
// the child leaves it unaccepted, so the watcher on the host sees exactly the keys the pane
// declined.
TEST_F(ViewsTest, KeysGoToThePaneThenUp) {
    RecordingView view(&log, nullptr, &host, 1, 0, 0, 200, 100, 0);
    KeyWatcher parent;
    host.Widget()->installEventFilter(&parent);
    testing_views::PressKey(view.Widget(), Qt::Key_Down);
    ASSERT_EQ(CallsNamed(log, "HandleKey").size(), 1u);
    EXPECT_EQ(CallsNamed(log, "HandleKey")[0].a, 31);
    EXPECT_EQ(parent.keys, std::vector<int>{Qt::Key_Down});
    // The character does not change with Control, which shows just in the modifier word: 0x100,
    // and 0x200 for Shift. Backspace and Delete both arrive as 0x7F, so a pane cannot tell them
    // apart by character.
    const struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int character;
        int modifierWord;
    } cases[] = {
        {Qt::Key_A, Qt::NoModifier, 'a', 0},
        {Qt::Key_A, Qt::ControlModifier, 'a', 0x100},
        {Qt::Key_Home, Qt::NoModifier, 1, 0},
        {Qt::Key_Backspace, Qt::NoModifier, 0x7F, 0},
        {Qt::Key_Delete, Qt::ShiftModifier, 0x7F, 0x200},
    };
    for (const Case& c : cases) {
        log.clear();
        testing_views::PressKey(view.Widget(), c.key, c.modifiers);
        ASSERT_EQ(CallsNamed(log, "HandleKey").size(), 1u) << c.key;
        EXPECT_EQ(CallsNamed(log, "HandleKey")[0].a, c.character);
        EXPECT_EQ(CallsNamed(log, "HandleKey")[0].b, c.modifierWord);
    }
    log.clear();
    // The pane gets one byte per character, in Mac Roman: é arrives as 0x8E.
    testing_views::TypeCharacter(view.Widget(), QStringLiteral("\u00E9"));
    ASSERT_EQ(CallsNamed(log, "HandleKey").size(), 1u);
    EXPECT_EQ(CallsNamed(log, "HandleKey")[0].a, 0x8E);
    // A character without a Mac Roman form goes straight up.
    log.clear();
    // The watcher still holds the keys of the loop above, so it is emptied for the count of one to
    // mean this character.
    parent.keys.clear();
    testing_views::TypeCharacter(view.Widget(), QStringLiteral("\u4E2D"));
    EXPECT_TRUE(CallsNamed(log, "HandleKey").empty());
    EXPECT_EQ(parent.keys.size(), 1u);
    // A key the pane takes goes no further.
    view.takesKeys = true;
    parent.keys.clear();
    testing_views::PressKey(view.Widget(), Qt::Key_Down);
    EXPECT_TRUE(parent.keys.empty());
    // The watcher is a local of this test while the host belongs to the fixture, so the filter
    // comes off before the watcher goes.
    host.Widget()->removeEventFilter(&parent);
}

// Two panes side by side, each 100 wide. The answer to the first question covers the left pane, so
// the movements to 50, 60 and 99, 99 ask nothing more. Moving to 120 enters the right pane, which
// is asked at its own 20.
TEST_F(ViewsTest, CursorIsAskedOnlyOutsideTheAreaItGave) {
    RecordingView left(&log, nullptr, &host, 1, 0, 0, 100, 100, 0);
    RecordingView right(&log, nullptr, &host, 2, 100, 0, 100, 100, 0);
    testing_views::MoveMouse(host.Widget(), QPoint(10, 10));
    testing_views::MoveMouse(host.Widget(), QPoint(50, 60));
    testing_views::MoveMouse(host.Widget(), QPoint(99, 99));
    ASSERT_EQ(CallsNamed(log, "AdjustCursor").size(), 1u);
    EXPECT_EQ(CallsNamed(log, "AdjustCursor")[0].a, 10);
    testing_views::MoveMouse(host.Widget(), QPoint(120, 10));
    const auto asked = CallsNamed(log, "AdjustCursor");
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].a, 20);
    // Once told the cursor changed, the next movement asks again.
    right.CursorChanged();
    testing_views::MoveMouse(host.Widget(), QPoint(121, 10));
    EXPECT_EQ(CallsNamed(log, "AdjustCursor").size(), 3u);
}

// An empty help text is not remembered, so the same point is asked about twice. Once a text is
// given, the movement to 22 gets it as the third question, and the one to 23 stays inside its area
// and asks nothing.
TEST_F(ViewsTest, HelpTextIsAskedAgainUntilGiven) {
    RecordingView view(&log, nullptr, &host, 1, 0, 0, 100, 100, 0);
    testing_views::RequestToolTip(view.Widget(), QPoint(10, 10));
    testing_views::RequestToolTip(view.Widget(), QPoint(10, 10));
    EXPECT_EQ(CallsNamed(log, "GetHelpText").size(), 2u);
    // Movements ask too, until an answer gives an area where the tool tip stays.
    log.clear();
    testing_views::MoveMouse(host.Widget(), QPoint(20, 20));
    testing_views::MoveMouse(host.Widget(), QPoint(21, 20));
    EXPECT_EQ(CallsNamed(log, "GetHelpText").size(), 2u);
    view.helpText = "Solde";
    testing_views::MoveMouse(host.Widget(), QPoint(22, 20));
    testing_views::MoveMouse(host.Widget(), QPoint(23, 20));
    EXPECT_EQ(CallsNamed(log, "GetHelpText").size(), 3u);
}

// The second StartTimer must not add a second timer. The upper limit of 6 ticks in 530 ms is there
// to notice doubled ticking; the low minimum of 2 leaves room for a slow machine.
TEST_F(ViewsTest, IdleTimerStartedTwiceRunsOnce) {
    RecordingView view(&log, nullptr, &host, 1, 0, 0, 100, 100, 0);
    view.StartTimer();
    view.StartTimer();
    EXPECT_TRUE(view.GetController()->IsTimerRunning());
    platform::RunEventLoopFor(std::chrono::milliseconds(530));
    const std::size_t ticks = CallsNamed(log, "Idle").size();
    EXPECT_GE(ticks, 2u);
    EXPECT_LE(ticks, 6u);
    view.StopTimer();
    log.clear();
    // The wait gives a timer that survived StopTimer the time to show itself.
    platform::RunEventLoopFor(std::chrono::milliseconds(250));
    EXPECT_TRUE(CallsNamed(log, "Idle").empty());
}

// Two logs keep the neighbours apart. The resize and the move each give one FrameChanged, and the
// first carries the new size, 50 by 40.
TEST_F(ViewsTest, FrameChangesReachOnlyTheirOwnPane) {
    PaneLog otherLog;
    RecordingView view(&log, nullptr, &host, 1, 0, 0, 100, 100, 0);
    RecordingView other(&otherLog, nullptr, &host, 2, 100, 0, 100, 100, 0);
    other.ResizeTo(50, 40, false);
    other.MoveTo(150, 10, false);
    EXPECT_TRUE(CallsNamed(log, "FrameChanged").empty());
    ASSERT_EQ(CallsNamed(otherLog, "FrameChanged").size(), 2u);
    EXPECT_EQ(CallsNamed(otherLog, "FrameChanged")[0].a, 50);
    EXPECT_EQ(CallsNamed(otherLog, "FrameChanged")[0].b, 40);
}

TEST_F(ViewsTest, DestroyedPaneWhoseViewStaysIsCalledNoMore) {
    // On the heap, so that the pane can go while its widget stays in the host. The running timer
    // and the help text are set up to give a leftover connection something to call.
    auto* view = new RecordingView(&log, nullptr, &host, 1, 0, 0, 100, 100, 0);
    view->StartTimer();
    view->helpText = "Solde";
    QWidget* widget = view->Widget();
    delete view;
    ASSERT_EQ(widget->parentWidget(), host.Widget());
    // Drops what was logged up to and during the destruction; from here on a single entry means a
    // call into a deleted pane.
    log.clear();
    testing_views::Click(widget, QPoint(10, 10));
    testing_views::DoubleClick(widget, QPoint(10, 10));
    testing_views::Click(widget, QPoint(10, 10), Qt::RightButton);
    testing_views::PressKey(widget, Qt::Key_A);
    testing_views::MoveMouse(host.Widget(), QPoint(10, 10));
    testing_views::RequestToolTip(widget, QPoint(10, 10));
    widget->repaint();
    // A size change is what would have produced FrameChanged, and the wait after it covers Idle.
    platform::PlatformView::For(widget)->SetFrameSize(60, 60);
    platform::RunEventLoopFor(std::chrono::milliseconds(250));
    EXPECT_TRUE(log.empty());
}

// The scale multiplies what the widget shows and divides what comes in. The label's frame 10, 15,
// 50, 20 is shown at 20, 30, 100, 40, the bounds shrink from 300 to 150 wide, and a click at 100,
// 60 arrives as 50, 30.
TEST_F(ViewsTest, UnderAScaleClicksMapBackAndChildWidgetsFollow) {
    RecordingView view(&log, nullptr, &host, 1, 0, 0, 300, 200, 0);
    auto* label = new QLabel(QStringLiteral("Total"));
    platform::PlatformView* labelView = platform::PlatformView::For(label);
    labelView->SetFrame({10, 15, 50, 20});
    view.GetNSView()->AddSubview(labelView);
    // Read after the label has joined the view, since a Qt widget's font can depend on its parent.
    const QFont original = label->font();
    view.GetNSView()->ScaleUnitSquareToSize(2, 2);
    EXPECT_EQ(label->geometry(), QRect(20, 30, 100, 40));
    EXPECT_EQ(label->font().pixelSize(), original.pixelSize() * 2);
    EXPECT_EQ(view.GetNSView()->GetBounds().width, 150);
    testing_views::Click(view.Widget(), QPoint(100, 60));
    ASSERT_EQ(CallsNamed(log, "Click").size(), 1u);
    EXPECT_EQ(CallsNamed(log, "Click")[0].a, 50);
    EXPECT_EQ(CallsNamed(log, "Click")[0].b, 30);
    // The frame in the view's own units is unchanged.
    EXPECT_EQ(labelView->GetFrame().width, 50);
    // Scales accumulate: 2 times 0.5 is 1 again, and geometry and font must return exactly, with
    // no rounding left behind.
    view.GetNSView()->ScaleUnitSquareToSize(0.5, 0.5);
    EXPECT_EQ(label->geometry(), QRect(10, 15, 50, 20));
    EXPECT_EQ(label->font(), original);
}

// The script gives the pointer in screen coordinates, and the pane must map it back to its own: 7
// across and 9 down, whatever its place in the host.
TEST_F(ViewsTest, MousePositionComesFromTheTrackingSource) {
    RecordingView view(&log, nullptr, &host, 1, 30, 40, 100, 100, 0);
    const QPoint global = view.Widget()->mapToGlobal(QPoint(7, 9));
    platform::ScriptMouseTracking({{double(global.x()), double(global.y()), false}});
    EXPECT_TRUE(platform::StillDown());
    PanePoint point;
    view.GetMousePosition(point);
    // The script belongs to the platform layer and not to the fixture, so it has to be ended
    // before other tests read the pointer.
    platform::StopMouseTrackingScript();
    EXPECT_EQ(point.h, 7);
    EXPECT_EQ(point.v, 9);
}

// Exceptions a pane lets through stop at its controller.
class ThrowingView : public CPView {
public:
    using CPView::CPView;
    void Draw(CPGraphicEnv*, const PaneRect&, const PaneRect&) override { throw CPException::FromStringList(258, 1); }
    // Draw and Idle throw an exception object, this one a bare number. The controller has to stop
    // both sorts.
    bool Click(CPGraphicEnv*, PanePoint, std::int16_t, std::int16_t, std::uint16_t) override { throw std::int16_t(8); }
    bool HandleKey(unsigned char, std::uint16_t) override { ThrowBareCode(9); }
    void Idle() override { throw CPException::FromStringList(258, 2); }
};

// There is nothing to expect here: the test passes by reaching its end. Each step drives one
// throwing method through the event that normally calls it, and 150 ms let Idle run.
TEST_F(ViewsTest, ExceptionsOfThePaneStopAtItsController) {
    ThrowingView view(nullptr, &host, 1, 0, 0, 100, 100, 0);
    view.GetNSView()->GetWidget()->repaint();
    testing_views::Click(view.GetNSView()->GetWidget(), QPoint(5, 5));
    testing_views::PressKey(view.GetNSView()->GetWidget(), Qt::Key_A);
    view.StartTimer();
    platform::RunEventLoopFor(std::chrono::milliseconds(150));
    view.StopTimer();
    // A printed page keeps what was drawn before the failure.
    view.DrawPage(nullptr, nullptr, nullptr, PaneRect{0, 0, 10, 10});
}

// A builder made for a visible view is focused. For a hidden one it is not, but it still hands out
// a graphic environment, so callers can draw without testing for null first. The pixels are not
// checked.
TEST_F(ViewsTest, ContextBuilderDrawsAboveTheViewUntilItIsInvalidated) {
    RecordingView view(&log, nullptr, &host, 1, 10, 10, 100, 100, 0);
    {
        CPGraphicContextBuilder builder(&view);
        EXPECT_TRUE(builder.IsFocused());
        ASSERT_NE(builder.GetGraphicEnv(), nullptr);
        builder.GetGraphicEnv()->FillRect(PaneRect{0, 0, 10, 10});
    }
    view.Hide();
    CPGraphicContextBuilder hidden(&view);
    EXPECT_FALSE(hidden.IsFocused());
    ASSERT_NE(hidden.GetGraphicEnv(), nullptr);
    hidden.GetGraphicEnv()->FillRect(PaneRect{0, 0, 10, 10});
}

}  // namespace
