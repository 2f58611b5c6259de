/*
 * Checks how a split view shares its length between its children when the divider is set or
 * dragged, when the view is resized and when a child collapses. A subclass lets the tests change
 * the least and largest sizes between steps, and Make builds a fresh split view with two children.
 * The divider takes one point, which is why second children start at the first one's size plus 1.
 * View animation is switched off for the whole program by the fixture; only the slide test turns
 * it on.
 */
#include "framework/views/CPSplitView.h"

#include "framework/views/CPView.h"
#include "platform/views/CocoaSplitViewController.h"
#include "platform/views/PlatformView.h"
#include "platform/views/ViewAnimation.h"

#include "tests/framework/views/ControlRecorders.h"
#include "tests/testing/PaneHost.h"
#include "tests/testing/ViewTesting.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>
#include <QWidget>

#include <memory>
#include <vector>

namespace {

using testing_controls::Owned;
using testing_views::PaneHost;

// A split view whose children's least sizes the test sets.
class SizedSplitView : public CPSplitView {
public:
    using CPSplitView::CPSplitView;
    std::int32_t GetPaneMinimumSize(std::int16_t pane) override {
        // Panes other than 1 and 2 fall back to the base class, so a third child keeps the
        // ordinary least size.
        return pane == 1 ? minimum1 : pane == 2 ? minimum2 : CPSplitView::GetPaneMinimumSize(pane);
    }
    std::int32_t GetPaneMaximumSize(std::int16_t pane) override {
        return pane == 1 ? maximum1 : CPSplitView::GetPaneMaximumSize(pane);
    }
    std::int32_t minimum1 = 100;
    std::int32_t minimum2 = 100;
    std::int32_t maximum1 = 10000;
};

// Frames as (x, y, width, height).
std::vector<double> SplitFrame(CPPane& pane) {
    const platform::ViewRect frame = pane.GetNSView()->GetFrame();
    return {frame.x, frame.y, frame.width, frame.height};
}

class SplitViewTest : public ::testing::Test {
protected:
    // With animation off a collapse reaches its final frames at once. The switch and the duration
    // scale are shared by the program, so the destructor puts both back for the tests that follow.
    SplitViewTest() { platform::SetViewAnimationAvailable(false); }
    ~SplitViewTest() override {
        platform::SetViewAnimationAvailable(true);
        platform::SetViewAnimationDurationScale(1.0);
    }

    // A split view of that width, 200 high, with two children (the first 200 wide and high at first).
    void Make(std::int32_t width, std::uint8_t direction = 0) {
        // The old children sit inside the old split view, so they must go before it is replaced.
        // The members below are declared in the order that gives the same sequence at the end of a
        // test.
        second.reset();
        first.reset();
        split = Owned<SizedSplitView>(new SizedSplitView(&host, nullptr, 1, 0, 0, width, 200, 0, direction));
        first = Owned<CPContainerView>(new CPContainerView(nullptr, split.get(), 1, 0, 0, 200, 200, 0));
        // Direction 1 puts the children one above the other, so the second starts 201 down instead
        // of 201 across: 200 for the first and 1 for the divider.
        const bool stacked = direction == 1;
        second = Owned<CPContainerView>(
            new CPContainerView(nullptr, split.get(), 2, stacked ? 0 : 201, stacked ? 201 : 0, 100, 200, 0));
    }
    platform::CocoaSplitViewController& Controller() { return *split->GetSplitController(); }

    PaneHost host{800, 600};
    Owned<SizedSplitView> split;
    Owned<CPContainerView> first;
    Owned<CPContainerView> second;
};

TEST_F(SplitViewTest, TheFirstChildTakesItsWantedSizeWithinTheLeastSizes) {
    struct Case {
        std::int32_t width;
        std::int32_t wanted;
        double first;
    };
    // Too narrow for both least sizes: shared in their proportion; else the second keeps its least.
    const Case cases[] = {{150, 120, 75}, {450, 400, 350}, {600, 400, 400}, {199, 50, 99}};
    for (const Case& c : cases) {
        Make(c.width);
        // The limits are worked out on the whole width and the divider's point then comes out of
        // the second child. At 150 the equal least sizes give half, 75; at 199 half is 99.5, cut
        // to 99. At 450 the wanted 400 is held to 450 − 100 = 350, and at 600 it fits.
        split->SetDividerPosition(1, c.wanted);
        EXPECT_EQ(SplitFrame(*first), (std::vector<double>{0, 0, c.first, 200})) << c.width;
        EXPECT_EQ(SplitFrame(*second), (std::vector<double>{c.first + 1, 0, c.width - c.first - 1, 200})) << c.width;
    }
    Make(450);
    split->SetDividerPosition(1, 400);
    // The position answered is the limited one, not the 400 asked for. Two children have one
    // divider, numbered 1, and other numbers answer −1.
    EXPECT_EQ(split->GetDividerPosition(1), 350);
    EXPECT_EQ(split->GetDividerPosition(2), -1);
    EXPECT_EQ(split->GetDividerPosition(0), -1);
}

TEST_F(SplitViewTest, TheFirstLayoutTakesTheFirstChildsSizeAndResizingKeepsTheRules) {
    Make(500, 1);
    // No position exists before the first layout. The resize below then adopts the first child's
    // own 200 and leaves 400 − 200 − 1 = 199 for the second.
    EXPECT_EQ(split->GetDividerPosition(1), -1);
    split->ResizeTo(500, 400, false);
    EXPECT_EQ(split->GetDividerPosition(1), 200);
    EXPECT_EQ(SplitFrame(*first), (std::vector<double>{0, 0, 500, 200}));
    EXPECT_EQ(SplitFrame(*second), (std::vector<double>{0, 201, 500, 199}));
    // At a height of 250 the first child is cut to 250 − 100 = 150, but the position kept is still
    // 200, so a later enlargement can restore it.
    split->ResizeTo(500, 250, false);
    EXPECT_EQ(SplitFrame(*first), (std::vector<double>{0, 0, 500, 150}));
    EXPECT_EQ(split->GetDividerPosition(1), 200);
}

TEST_F(SplitViewTest, ACollapsedChildGivesItsRoomToTheOther) {
    Make(500);
    split->SetDividerPosition(1, 200);
    // With the divider shown, a collapsed child still costs the other one point: 499 of the 500.
    Controller().SetDisplayCollapsedDivider(true);
    split->CollapsePane(2, false);
    EXPECT_TRUE(split->IsPaneCollapsed(2));
    EXPECT_EQ(SplitFrame(*first), (std::vector<double>{0, 0, 499, 200}));
    EXPECT_EQ(SplitFrame(*second), (std::vector<double>{500, 0, 0, 200}));
    // At most one child is collapsed at a time: collapsing the first brings the second back.
    split->CollapsePane(1, false);
    EXPECT_TRUE(split->IsPaneCollapsed(1));
    EXPECT_FALSE(split->IsPaneCollapsed(2));
    EXPECT_EQ(SplitFrame(*first), (std::vector<double>{0, 0, 0, 200}));
    EXPECT_EQ(SplitFrame(*second), (std::vector<double>{1, 0, 499, 200}));
    // Hiding the divider lays the children out at once, with no further call, and hands its point
    // to the second child.
    Controller().SetDisplayCollapsedDivider(false);
    EXPECT_EQ(SplitFrame(*second), (std::vector<double>{0, 0, 500, 200}));
    split->UncollapsePane(1, false);
    EXPECT_EQ(SplitFrame(*first), (std::vector<double>{0, 0, 200, 200}));
    // While collapsing the least sizes count as 0.
    split->SetCollapsing(true);
    // With its least size of 100 still counted, the second child would get a share of the 150.
    // Counted as 0, it leaves the first child the full width.
    split->ResizeTo(150, 200, false);
    EXPECT_EQ(SplitFrame(*first), (std::vector<double>{0, 0, 150, 200}));
    split->SetCollapsing(false);
    EXPECT_FALSE(split->IsPaneCollapsed(0));
    EXPECT_FALSE(split->IsPaneCollapsed(3));
}

TEST_F(SplitViewTest, TheSlideRunsToItsEndBeforeReturning) {
    Make(500);
    split->SetDividerPosition(1, 200);
    platform::SetViewAnimationAvailable(true);
    // Shortens the slide to keep the test quick, yet leaves it long enough for the clock to show
    // that CollapsePane waits for the end.
    platform::SetViewAnimationDurationScale(0.05);
    QElapsedTimer clock;
    clock.start();
    split->CollapsePane(1, true);
    EXPECT_GE(clock.elapsed(), 90);
    // An animated collapse slides the child out with its size kept, 200 wide at −200, where the
    // plain collapse above made it 0 wide.
    EXPECT_EQ(SplitFrame(*first), (std::vector<double>{-200, 0, 200, 200}));
    EXPECT_EQ(SplitFrame(*second), (std::vector<double>{0, 0, 500, 200}));
    split->UncollapsePane(1, true);
    EXPECT_EQ(SplitFrame(*first), (std::vector<double>{0, 0, 200, 200}));
    EXPECT_EQ(SplitFrame(*second), (std::vector<double>{201, 0, 299, 200}));
    split->StartCollapseAnimation(2, true);
    EXPECT_TRUE(split->IsPaneCollapsed(2));
    EXPECT_EQ(SplitFrame(*first), (std::vector<double>{0, 0, 500, 200}));
    EXPECT_EQ(SplitFrame(*second), (std::vector<double>{500, 0, 299, 200}));
}

TEST_F(SplitViewTest, DraggingTheDividerKeepsTheWholePointsOfTheFirstSize) {
    Make(500);
    split->SetDividerPosition(1, 200);
    // The fraction is dropped, not rounded: 212.7 gives 212.
    Controller().DragDivider(212.7);
    EXPECT_EQ(split->GetDividerPosition(1), 212);
    EXPECT_EQ(SplitFrame(*first)[2], 212);
    // Bounded by the first child's least and largest sizes.
    split->maximum1 = 300;
    // The largest size of 300 is the tighter bound here; the second child's least size alone would
    // allow 500 − 100 = 400.
    Controller().DragDivider(480);
    EXPECT_EQ(split->GetDividerPosition(1), 300);
    Controller().DragDivider(20);
    EXPECT_EQ(split->GetDividerPosition(1), 100);
    // The divider and the 4-point strip across the first child's edge take the mouse.
    const platform::ViewRect grab = Controller().DividerGrabRect();
    // The strip is centred on the first child's edge at 100, so it runs from 98 to 102.
    EXPECT_EQ(grab.x, 98);
    EXPECT_EQ(grab.width, 4);
    QWidget* splitWidget = split->GetNSView()->GetWidget();
    // A point at 99 is inside the first child's frame, yet the widget found there is the handle,
    // which must therefore lie above the child.
    QWidget* handle = splitWidget->childAt(QPoint(99, 50));
    ASSERT_NE(handle, nullptr);
    EXPECT_NE(handle, first->GetNSView()->GetWidget());
    QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, QPoint(1, 50));
    // From 1 to 61 in the handle is a move of 60, which takes the divider from 100 to 160.
    QTest::mouseMove(handle, QPoint(61, 50));
    QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, QPoint(61, 50));
    EXPECT_EQ(split->GetDividerPosition(1), 160);
}

TEST_F(SplitViewTest, OtherThanTwoChildrenAreLaidOutByTheDefaultRule) {
    Make(403);
    Owned<CPContainerView> third(new CPContainerView(nullptr, split.get(), 3, 0, 0, 100, 200, 0));
    split->SetDividerPosition(1, 120);
    // Shared in proportion to their sizes (200, 100, 100), the dividers apart.
    EXPECT_EQ(SplitFrame(*first), (std::vector<double>{0, 0, 200, 200}));
    EXPECT_EQ(SplitFrame(*second), (std::vector<double>{201, 0, 100, 200}));
    EXPECT_EQ(SplitFrame(*third), (std::vector<double>{302, 0, 101, 200}));
    // The wanted 120 plays no part in this layout but is still kept and answered.
    EXPECT_EQ(split->GetDividerPosition(1), 120);
}

}  // namespace
