/*
 * Checks how a scroller lays out and moves its background, its main view and a row header as the
 * image scrolls or changes size. The fixture builds the three inside a host pane, and the tests
 * read native frames and bounds through the scroller's controller. Scrolling shifts a view's frame
 * and, for the main view, its bounds origin too, so most expected numbers are the main view's left
 * edge of 120 plus the scroll distance. Mouse and painting tests send events to the background
 * widget and read the recorded calls.
 */
#include "framework/views/CPScrollerView.h"
#include "framework/views/CPView.h"
#include "platform/views/CocoaScrollerViewController.h"

#include "tests/framework/views/ViewRecorders.h"
#include "tests/testing/PaneHost.h"
#include "tests/testing/ViewTesting.h"

#include <gtest/gtest.h>

namespace {

using testing_views::CallsNamed;
using testing_views::PaneHost;
using testing_views::PaneLog;
using testing_views::RecordingScrollingView;

// A scroller of 615 × 415: with both scroll bars its clip is 600 × 400. The main view's image
// is 2000 × 1500, placed at (120, 0); a row header 100 wide at (0, 0) beside it.
class ScrollingPortTest : public ::testing::Test {
protected:
    // Both views take the addresses of a log and of the scroller, so those members are declared
    // before them. Destruction runs the other way: the views go first, then the scroller, then the
    // host.
    ScrollingPortTest()
        : host(700, 500),
          scroller(nullptr, &host, 1, 0, 0, 615, 415, 0),
          main(&log, &scroller, 1, 120, 0, 2000, 1500, &scroller),
          header(&headerLog, &scroller, 2, 0, 0, 100, 300, &scroller) {
        scroller.SetMainScrollingView(&main);
        controller = scroller.GetScrollerController();
    }

    platform::ViewRect Frame(CPPane& pane) { return pane.GetNSView()->GetFrame(); }
    platform::ViewRect Bounds(CPPane& pane) { return pane.GetNSView()->GetBounds(); }

    PaneHost host;
    PaneLog log;
    PaneLog headerLog;
    CPScrollerView scroller;
    RecordingScrollingView main;
    RecordingScrollingView header;
    platform::CocoaScrollerViewController* controller = nullptr;
};

TEST_F(ScrollingPortTest, BackgroundAndMainViewCoverTheImageFromItsPlace) {
    const platform::ViewRect clip = controller->GetClipView()->GetFrame();
    ASSERT_EQ(clip.width, 600);
    ASSERT_EQ(clip.height, 400);
    EXPECT_EQ(scroller.GetMainScrollingView(), &main);
    const platform::ViewRect document = controller->GetDocumentView()->GetFrame();
    // The image's left edge counts towards the document: 120 + 2000 = 2120. The main view's frame
    // takes that whole width too, not just its image's 2000.
    EXPECT_EQ(document.width, 2120);
    EXPECT_EQ(document.height, 1500);
    EXPECT_EQ(Frame(main).width, 2120);
    EXPECT_EQ(Frame(main).height, 1500);
    // The header keeps its width and takes the document's height.
    EXPECT_EQ(Frame(header).width, 100);
    EXPECT_EQ(Frame(header).height, 1500);
    PaneRect viewport;
    scroller.GetViewportBounds(viewport);
    EXPECT_EQ(viewport.right, 600);
    EXPECT_EQ(viewport.bottom, 400);
}

TEST_F(ScrollingPortTest, ScrollingKeepsTheMainViewInSightAndTheOthersInPlace) {
    scroller.ScrollBy(300, 0, true);
    // The frame moves right with the scroll, 120 + 300 = 420, and the bounds origin moves by the
    // same 300. The view thus stays in sight while its content shifts under it.
    EXPECT_EQ(Frame(main).x, 420);
    EXPECT_EQ(Frame(main).y, 0);
    EXPECT_EQ(Bounds(main).x, 300);
    EXPECT_EQ(Bounds(main).y, 0);
    // The header's frame follows the scroll by 300 but its bounds stay at 0, so the two movements
    // cancel out on screen.
    EXPECT_EQ(Frame(header).x, 300);
    EXPECT_EQ(Bounds(header).x, 0);
    // On screen the header has not moved.
    EXPECT_EQ(header.Widget()->mapTo(scroller.GetNSView()->GetWidget(), QPoint(0, 0)), QPoint(0, 0));
    std::int16_t h = 0;
    std::int16_t v = 0;
    main.GetScrollPosition(h, v);
    EXPECT_EQ(h, 300);
    EXPECT_EQ(v, 0);
    // Vertically the header travels with the document: 100 down puts it 100 above the scroller's
    // top. The main view's horizontal place is left alone.
    scroller.ScrollBy(0, 100, true);
    EXPECT_EQ(Frame(main).x, 420);
    EXPECT_EQ(header.Widget()->mapTo(scroller.GetNSView()->GetWidget(), QPoint(0, 0)), QPoint(0, -100));
    // Scrolling goes no further than the document.
    scroller.ScrollTo(5000, 5000, true);
    scroller.GetScrollPosition(h, v);
    EXPECT_EQ(h, 2120 - 600);
    EXPECT_EQ(v, 1500 - 400);
    // A wheel turn: vertical amounts go the other way.
    scroller.Scroll(0, 0, true, 50);
    scroller.GetScrollPosition(h, v);
    EXPECT_EQ(v, 1500 - 400 - 50);
}

TEST_F(ScrollingPortTest, SmallImageGivesTheClipsSize) {
    // After this call the document has shrunk from 2120 × 1500 to the clip's own 600 × 400, and
    // not below it.
    main.ScrollToOrigin(100, 50, true);
    const platform::ViewRect document = controller->GetDocumentView()->GetFrame();
    EXPECT_EQ(document.width, 600);
    EXPECT_EQ(document.height, 400);
}

TEST_F(ScrollingPortTest, ScrollCausedByLayoutPlacesTheViewsOnce) {
    scroller.ScrollTo(1000, 0, false);
    ASSERT_EQ(Frame(main).x, 1120);
    // Both the resize and the scroll it causes could place the views, so the count is taken first
    // and must rise by exactly one.
    const int before = controller->GetRepositionCount();
    // The document shrinks under the scroll position: the clip scrolls back while laid out.
    main.ResizeImageBy(-1200, 0, false);
    EXPECT_EQ(controller->GetRepositionCount(), before + 1);
    // The new document is 2120 − 1200 = 920 wide, so the old position of 1000 is pulled back to
    // the furthest one left, 920 − 600 = 320.
    EXPECT_EQ(controller->GetScrollPosition().x, 920 - 600);
    EXPECT_EQ(Frame(main).x, 120 + 320);
    EXPECT_EQ(Bounds(main).x, 320);
}

TEST_F(ScrollingPortTest, PressesOnTheBackgroundGoToTheMainView) {
    QWidget* background = controller->GetDocumentView()->GetWidget();
    testing_views::Click(background, QPoint(50, 30));
    auto clicks = CallsNamed(log, "Click");
    ASSERT_EQ(clicks.size(), 1u);
    // Clicks arrive in the main view's image coordinates. A press at 50 on the background lies
    // left of the image's edge at 120, which gives 50 − 120 = −70.
    EXPECT_EQ(clicks[0].a, -70);
    EXPECT_EQ(clicks[0].b, 30);
    EXPECT_EQ(clicks[0].c, 1);
    // Left presses on the main view itself go up to the background, which hands them back.
    log.clear();
    scroller.ScrollBy(300, 0, true);
    testing_views::Click(main.Widget(), QPoint(10, 20));
    clicks = CallsNamed(log, "Click");
    ASSERT_EQ(clicks.size(), 1u);
    // The main view's frame now starts at 420, so a press 10 points into it is at 430 on the
    // background, and 430 − 120 = 310.
    EXPECT_EQ(clicks[0].a, 310);
    EXPECT_EQ(clicks[0].b, 20);
    EXPECT_TRUE(CallsNamed(headerLog, "Click").empty());
}

TEST_F(ScrollingPortTest, BackgroundIsPaintedOnlyWithAColour) {
    QWidget* background = controller->GetDocumentView()->GetWidget();
    {
        // The inner block ends this recorder before the second one starts, so each sees one
        // repaint only.
        testing_views::PaintRecorder paint(background);
        background->repaint();
        EXPECT_TRUE(paint.context.Calls().empty());
    }
    scroller.SetBackgroundColor(RGBColor{65535, 32768, 0});
    testing_views::PaintRecorder paint(background);
    background->repaint();
    const auto fills = paint.context.Named("SetFillColor");
    ASSERT_EQ(fills.size(), 1u);
    // Colour components are divided by 65536, so 32768 gives exactly 0.5 and a full 65535 falls
    // just short of 1.
    EXPECT_EQ(fills[0].numbers, (std::vector<double>{65535 / 65536.0, 0.5, 0, 1}));
    EXPECT_EQ(paint.context.Named("FillRect").size(), 1u);
}

}  // namespace
