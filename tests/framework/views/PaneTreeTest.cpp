/*
 * Checks how a container keeps its panes and how a pane behaves inside it, from sizing, lookup and
 * removal to resizing, printing and snapshots. Each test builds a PaneHost and hangs views on it,
 * directly or through a CPContainerView, either by naming the parent in the constructor or by
 * calling AddPane. Results are read from the panes, from the Qt widget behind GetNSView(), or from
 * the PaneLog a RecordingView writes to. Repaints asked for with Invalidate arrive through the
 * event loop, so ProcessEvents has to run before the log can be judged.
 */
#include "framework/graphics/CPQuartzGraphicEnv.h"
#include "framework/views/CPView.h"
#include "platform/views/CocoaViewController.h"
#include "platform/views/ViewAnimation.h"

#include "tests/framework/views/ViewRecorders.h"
#include "tests/testing/PaneHost.h"
#include "tests/testing/RecordingContext.h"
#include "tests/testing/ViewTesting.h"

#include <gtest/gtest.h>

#include <QWidget>

namespace {

using testing_views::PaneHost;
using testing_views::PaneLog;
using testing_views::RecordingView;

PaneRect FrameOf(CPPane& pane) {
    PaneRect frame;
    pane.GetFrame(frame);
    return frame;
}

// Takes the edges in PaneRect order (top, left, bottom, right), while the view constructors take
// left, top, width, height. A view made with 10, 25, 190, 75 is therefore expected as 25, 10, 100,
// 200. A mismatch is reported at the lines in here, so look at the running test's name to find the
// call.
void ExpectFrame(CPPane& pane, std::int16_t top, std::int16_t left, std::int16_t bottom, std::int16_t right) {
    const PaneRect frame = FrameOf(pane);
    EXPECT_EQ(frame.top, top);
    EXPECT_EQ(frame.left, left);
    EXPECT_EQ(frame.bottom, bottom);
    EXPECT_EQ(frame.right, right);
}

// A size of -1 means the rest of the container after the view's own origin: 200 - 10 = 190 wide
// and 100 - 25 = 75 high.
TEST(PaneTree, MinusOneFillsTheContainerFromTheOrigin) {
    PaneHost host(200, 100);
    CPView child(nullptr, &host, 1, 10, 25, -1, -1, 0);
    EXPECT_EQ(child.GetWidth(), 190);
    EXPECT_EQ(child.GetHeight(), 75);
    ExpectFrame(child, 25, 10, 100, 200);
    // Other negative sizes are kept, and show as nothing.
    CPView odd(nullptr, &host, 2, 0, 0, -5, 20, 0);
    EXPECT_EQ(odd.GetWidth(), 0);
    // The native frame keeps the -5 as given, while GetWidth() and the Qt widget both report 0, so
    // the two must not be used interchangeably.
    EXPECT_EQ(odd.GetNSView()->GetFrame().width, -5);
    EXPECT_EQ(odd.GetNSView()->GetWidget()->width(), 0);
}

// The same pane may be listed more than once, under different ids. The host holds a as 7, b as 8,
// then a again as 9, and a search by pane stops at the first match: index 1, id 7. Indexes start
// at 1.
TEST(PaneTree, ChildrenAreFoundByIdAndPosition) {
    PaneHost host(200, 100);
    CPView a(nullptr, nullptr, 0, 0, 0, 10, 10, 0);
    CPView b(nullptr, nullptr, 0, 0, 0, 10, 10, 0);
    host.AddPane(&a, 7, 0, 0, 10, 10, 0);
    host.AddPane(&b, 8, 20, 0, 10, 10, 0);
    host.AddPane(&a, 9, 40, 0, 10, 10, 0);
    EXPECT_EQ(host.CountPanes(), 3u);
    std::uint32_t index = 0;
    EXPECT_TRUE(host.FindPaneIndex(&a, index));
    EXPECT_EQ(index, 1u);
    std::uint32_t id = 0;
    EXPECT_TRUE(host.GetPaneID(&a, id));
    EXPECT_EQ(id, 7u);
    CPPane* found = nullptr;
    EXPECT_TRUE(host.FindPaneByID(8, found));
    EXPECT_EQ(found, &b);
    // Nothing matching leaves the out value alone.
    found = &b;
    // 99 is neither a valid index nor an id in this list, so a failed lookup that wrote to its out
    // value would show. With three entries, 0 and 4 are the positions just outside the range.
    index = 99;
    id = 99;
    EXPECT_FALSE(host.FindPaneByID(5, found));
    EXPECT_FALSE(host.GetPaneAt(0, found));
    EXPECT_FALSE(host.GetPaneAt(4, found));
    EXPECT_FALSE(host.GetIDAt(4, id));
    EXPECT_FALSE(host.FindIndexByID(5, index));
    EXPECT_EQ(found, &b);
    EXPECT_EQ(index, 99u);
    EXPECT_EQ(id, 99u);
}

TEST(PaneTree, RemovingFromAnotherContainerOnlyTakesTheViewOut) {
    PaneHost host(300, 200);
    CPContainerView first(nullptr, &host, 1, 0, 0, 100, 100, 0);
    CPContainerView second(nullptr, &host, 2, 100, 0, 100, 100, 0);
    CPView pane(nullptr, &first, 3, 10, 10, 20, 20, 0);
    // Adding to a second container does not take the pane off the first one's list: both now count
    // it, but its parent is the second.
    second.AddPane(&pane, 4, 10, 10, 20, 20, 0);
    ASSERT_EQ(pane.GetParent(), &second);
    // The first container is no longer the parent, so this call pulls the native view out of its
    // superview and leaves both lists and the parent as they were. The later call on the real
    // parent is what drops the entry and clears the parent.
    first.RemovePane(&pane);
    EXPECT_EQ(pane.GetNSView()->GetSuperview(), nullptr);
    EXPECT_EQ(first.CountPanes(), 1u);
    EXPECT_EQ(second.CountPanes(), 1u);
    EXPECT_EQ(pane.GetParent(), &second);
    second.RemovePane(&pane);
    EXPECT_EQ(second.CountPanes(), 0u);
    EXPECT_EQ(pane.GetParent(), nullptr);
}

TEST(PaneTree, DetachingAllEmptiesTheListAndTakesTheViewsOut) {
    PaneHost host(300, 200);
    CPContainerView container(nullptr, &host, 1, 0, 0, 300, 200, 0);
    CPView a(nullptr, &container, 1, 0, 0, 10, 10, 0);
    CPView b(nullptr, &container, 2, 20, 0, 10, 10, 0);
    CPView c(nullptr, &container, 3, 40, 0, 10, 10, 0);
    container.DetachAllPanes();
    EXPECT_EQ(container.CountPanes(), 0u);
    for (CPView* pane : {&a, &b, &c}) {
        EXPECT_EQ(pane->GetNSView()->GetWidget()->parentWidget(), nullptr);
        EXPECT_EQ(pane->GetParent(), nullptr);
        // In Qt a visible widget without a parent is a window of its own, so a detached pane has
        // to be hidden as well.
        EXPECT_FALSE(pane->GetNSView()->GetWidget()->isVisible());
    }
}

TEST(PaneTree, ResizeFlagsKeepSixBits) {
    PaneHost host(100, 100);
    CPView pane(nullptr, &host, 1, 0, 0, 10, 10, 0);
    // Bits above the low six are dropped: 0xFFC5 & 0x3F = 0x05. The others already fit and read
    // back unchanged.
    const struct Case {
        std::uint32_t set;
        std::uint32_t read;
    } cases[] = {{0x3F, 0x3F}, {0xFFC5, 0x05}, {0x10, 0x10}, {0, 0}};
    for (const Case& c : cases) {
        pane.SetAutoResize(c.set);
        EXPECT_EQ(pane.GetAutoResize(), c.read) << c.set;
    }
    // The autoresizing mask has its own bit layout, so flags are translated, not copied: 0x01
    // becomes 8, and the two bits of 0x30 become 18, that is 16 + 2.
    EXPECT_EQ(ResizeFlagsToAutoresizingMask(0x01), 8u);
    EXPECT_EQ(ResizeFlagsToAutoresizingMask(0x30), 18u);
}

TEST(PaneTree, ChildrenFollowTheirContainerByTheirFlags) {
    PaneHost host(400, 300);
    CPContainerView container(nullptr, &host, 1, 0, 0, 200, 100, 0);
    CPView keepsBottom(nullptr, &container, 1, 10, 10, 20, 20, pane_resize::kTopMargin);
    CPView band(nullptr, &container, 2, 10, 40, 50, 20, pane_resize::kWidth);
    CPView filling(nullptr, &container, 3, 0, 0, 200, 100, pane_resize::kWidth | pane_resize::kHeight);
    CPView pinned(nullptr, &container, 4, 5, 5, 10, 10, pane_resize::kRightMargin | pane_resize::kBottomMargin);
    PaneLog log;
    RecordingView told(&log, nullptr, &container, 5, 0, 0, 200, 100, pane_resize::kAll);
    // The container grows from 200 x 100 to 250 x 150. With a flexible top margin the first pane
    // moves down 50, from top 10 to 60, at the same size. The band widens from 50 to 100, so its
    // right edge goes from 60 to 110. The pinned pane stays put because its right and bottom
    // margins absorb the change.
    container.ResizeBy(50, 50, false);
    ExpectFrame(keepsBottom, 60, 10, 80, 30);
    ExpectFrame(band, 40, 10, 60, 110);
    ExpectFrame(filling, 0, 0, 150, 250);
    ExpectFrame(pinned, 5, 5, 15, 15);
    // Every flexible part takes its share of the change.
    ExpectFrame(told, 0, 0, 150, 250);
    // The log is not cleared before the resize, so earlier entries may precede this one; the last
    // holds the new width and height. The assertion keeps back() off an empty list.
    const auto changed = testing_views::CallsNamed(log, "FrameChanged");
    ASSERT_FALSE(changed.empty());
    EXPECT_EQ(changed.back().a, 250);
    EXPECT_EQ(changed.back().b, 150);
}

TEST(PaneTree, ClickKinds) {
    PaneHost host(100, 100);
    CPView pane(nullptr, &host, 1, 0, 0, 10, 10, 0);
    // Button 2 gives kind 2 whatever the count or modifiers. For button 1 a double click wins over
    // modifier 0x1000 (kind 5), a single click with it counts as button 2 would, and 0x0100
    // changes nothing. Button 3 gives 0.
    const struct Case {
        std::int16_t button;
        std::int16_t count;
        std::uint16_t modifiers;
        std::int16_t kind;
    } cases[] = {
        {2, 1, 0, 2}, {2, 3, 0x1000, 2}, {1, 2, 0x1000, 5}, {1, 1, 0x1000, 2},
        {1, 1, 0x0100, 1}, {1, 1, 0, 1}, {3, 1, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pane.GetClickKind(nullptr, c.button, c.count, c.modifiers), c.kind)
            << c.button << "/" << c.count << "/" << c.modifiers;
}

TEST(PaneTree, NothingIsMarkedForDisplayWhilePrinting) {
    PaneHost host(200, 100);
    PaneLog log;
    RecordingView pane(&log, nullptr, &host, 1, 0, 0, 100, 50, 0);
    // Lets the repaints still pending from construction happen now; otherwise they could arrive
    // during printing and be taken for the result of Invalidate.
    testing_views::ProcessEvents();
    testing_views::RecordingContext page;
    CPQuartzPrintGraphicEnv env(&page, PaneRect{0, 0, 100, 100});
    pane.BeginPrint(nullptr, &env);
    EXPECT_TRUE(pane.IsPrinting());
    EXPECT_TRUE(pane.CanDrawRelief(nullptr));
    log.clear();
    pane.Invalidate();
    pane.InvalidateRect(PaneRect{0, 0, 10, 10});
    testing_views::ProcessEvents();
    EXPECT_TRUE(testing_views::CallsNamed(log, "Draw").empty());
    pane.EndPrint();
    // The same call after EndPrint must draw, which shows that the empty log above came from
    // printing and not from a view that never repaints.
    pane.Invalidate();
    testing_views::ProcessEvents();
    EXPECT_FALSE(testing_views::CallsNamed(log, "Draw").empty());
}

TEST(PaneTree, PrintingAPageDrawsTheViewBetweenBeginAndEnd) {
    PaneHost host(200, 100);
    PaneLog log;
    RecordingView pane(&log, nullptr, &host, 1, 0, 0, 100, 50, 0);
    testing_views::RecordingContext page;
    CPQuartzPrintGraphicEnv env(&page, PaneRect{0, 0, 300, 200});
    // These start at values the call must change, so an out value left unwritten fails the test.
    std::uint16_t across = 0;
    std::uint16_t down = 0;
    bool acrossFirst = false;
    pane.GetPageRange(PaneRect{0, 0, 300, 200}, across, down, acrossFirst);
    EXPECT_EQ(across, 1);
    EXPECT_EQ(down, 1);
    EXPECT_TRUE(acrossFirst);
    log.clear();
    // PrintPage enters and leaves the printing state by itself. It draws exactly once, at the
    // page's width of 300 and not the view's 100.
    pane.PrintPage(nullptr, nullptr, &env, PaneRect{0, 0, 300, 200});
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].name, "Draw");
    EXPECT_EQ(log[0].a, 300);
    EXPECT_FALSE(pane.IsPrinting());
}

TEST(PaneTree, CrossFadeWithoutAnimationsHidesAndShowsAtOnce) {
    PaneHost host(200, 100);
    CPView outgoing(nullptr, &host, 1, 0, 0, 100, 100, 0);
    CPView incoming(nullptr, &host, 2, 0, 0, 100, 100, 0);
    incoming.Hide();
    // The switch belongs to the process, not to this host, so it is turned on again right after
    // the call; left off, it would carry over into later tests. No events are processed before the
    // checks: the swap has to be complete when CrossFadePanes returns.
    platform::SetViewAnimationAvailable(false);
    host.CrossFadePanes(&outgoing, &incoming);
    platform::SetViewAnimationAvailable(true);
    EXPECT_FALSE(outgoing.IsVisible());
    EXPECT_TRUE(incoming.IsVisible());
}

// A snapshot exists only between CacheSnapshot and ReleaseSnapshot; outside that span
// GetSnapshot() gives null, which callers have to expect.
TEST(PaneTree, SnapshotIsTheViewsGrab) {
    PaneHost host(200, 100);
    CPContainerView container(nullptr, &host, 1, 0, 0, 120, 80, 0);
    EXPECT_EQ(container.GetSnapshot(), nullptr);
    EXPECT_TRUE(container.CacheSnapshot());
    EXPECT_NE(container.GetSnapshot(), nullptr);
    container.ReleaseSnapshot();
    EXPECT_EQ(container.GetSnapshot(), nullptr);
}

}  // namespace
