/*
 * Checks a table view made of four panes (corner, column header, row header, cells) on one
 * scrolled background. The fixture joins a real controller to doubles that supply the sizes and
 * log the clicks, keys and border moves they receive. A scroll request is snapped to a whole
 * column and row, then the panes are moved so that they stay in view while their bounds follow the
 * content. Expected numbers derive from the sizes given above the fixture, so a change to those
 * sizes changes most tests.
 */
#include "platform/views/CocoaTableViewController.h"
#include "platform/views/qt/TableGridViews.h"

#include "tests/testing/ListTableDoubles.h"
#include "tests/testing/ViewTesting.h"

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

namespace {

using testing_views::PaneDouble;
using testing_views::TableDouble;

using Strings = std::vector<std::string>;

// A table grid of 415 × 315 in a window: with both scroll bars its clip is 400 × 300. Headers
// 120 wide and 20 high, columns 100 wide, rows 20 high.
class TableViewControllerTest : public ::testing::Test {
protected:
    // The window is larger than the 415 × 315 grid, which leaves room for the one resize to a
    // width of 530.
    TableViewControllerTest() : host(600, 500) {}

    // The order counts: the table is given its controller and the view is in the window before the
    // panes are made, and pending events then run so that a test starts from a settled layout.
    void Make(std::int32_t columns, std::int32_t rows) {
        table.columns = columns;
        table.rows = rows;
        controller = std::make_unique<platform::CocoaTableViewController>(&pane, &table,
                                                                          platform::ViewRect{0, 0, 415, 315});
        table.controller = controller.get();
        host.View()->AddSubview(controller->GetView());
        table.MakePanes();
        testing_views::ProcessEvents();
    }

    QAbstractScrollArea* Area() const { return static_cast<QAbstractScrollArea*>(controller->GetView()->GetWidget()); }
    // The frame places a pane on the background, in document coordinates, while Bounds gives the
    // part of its content that it shows. The parameter hides the fixture's own pane member.
    platform::ViewRect Frame(const std::unique_ptr<platform::CocoaCustomViewController>& pane) const {
        return pane->GetView()->GetFrame();
    }
    platform::ViewRect Bounds(const std::unique_ptr<platform::CocoaCustomViewController>& pane) const {
        return pane->GetView()->GetBounds();
    }
    QWidget* Widget(const std::unique_ptr<platform::CocoaCustomViewController>& pane) const {
        return pane->GetView()->GetWidget();
    }
    QWidget* Background() const { return controller->GetBackgroundView()->GetWidget(); }
    // Drags from a point of a pane's view (its pixels) by steps of the mouse in the window, the
    // button held: the table scrolls under the mouse meanwhile.
    void Drag(QWidget* from, QPoint at, const std::vector<QPoint>& steps) {
        QTest::mousePress(from, Qt::LeftButton, Qt::NoModifier, at);
        QWidget* window = host.Widget();
        // The mouse is tracked in window coordinates because the background moves under it when
        // the table scrolls. Each step is mapped to the background afresh, after any scrolling
        // done by the step before.
        QPoint inWindow = from->mapTo(window, at);
        for (QPoint step : steps) {
            inWindow += step;
            const QPointF local = Background()->mapFrom(window, QPointF(inWindow));
            // The move is built by hand to carry the left button as held, and goes to the
            // background, not to the pane that was pressed.
            QMouseEvent move(QEvent::MouseMove, local, window->mapToGlobal(QPointF(inWindow)), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(Background(), &move);
        }
        QTest::mouseRelease(Background(), Qt::LeftButton, Qt::NoModifier, Background()->mapFrom(window, inWindow));
    }
    platform::ViewPoint Position() const { return controller->GetScrollPosition(); }

    // Members are destroyed in reverse order, so the controller goes first, while the pane, table
    // and window it was given still exist. Keep it declared last.
    testing_views::HostWindow host;
    PaneDouble pane;
    TableDouble table;
    std::unique_ptr<platform::CocoaTableViewController> controller;
};

TEST_F(TableViewControllerTest, ContentSmallerThanTheViewFillsItExactlyAndDoesNotScroll) {
    // The content takes 120 + 2 × 100 = 320 by 20 + 3 × 20 = 80, less than 415 × 315, so no scroll
    // bar takes room from the clip.
    Make(2, 3);
    const platform::ViewRect clip = controller->GetClipView()->GetFrame();
    EXPECT_EQ(clip.width, 415);
    EXPECT_EQ(clip.height, 315);
    const platform::ViewRect document = controller->GetBackgroundView()->GetFrame();
    EXPECT_EQ(document.width, 415);
    EXPECT_EQ(document.height, 315);
    EXPECT_EQ(Area()->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(Area()->verticalScrollBar()->maximum(), 0);
    struct Expected {
        const std::unique_ptr<platform::CocoaCustomViewController>* pane;
        double x, y, width, height;
    };
    // The headers push the cells to (120, 20), and each pane is as large as its content, not
    // stretched over the space left: the cells are 200 × 60.
    for (const Expected e : {Expected{&table.corner, 0, 0, 120, 20}, Expected{&table.columnHeader, 120, 0, 200, 20},
                             Expected{&table.rowHeader, 0, 20, 120, 60}, Expected{&table.cells, 120, 20, 200, 60}}) {
        const platform::ViewRect frame = Frame(*e.pane);
        EXPECT_EQ(frame.x, e.x);
        EXPECT_EQ(frame.y, e.y);
        EXPECT_EQ(frame.width, e.width);
        EXPECT_EQ(frame.height, e.height);
        EXPECT_EQ(Widget(*e.pane)->parentWidget(), Background());
    }
    EXPECT_EQ(table.imageSizes[platform::table_pane::kCells], std::make_pair(200, 60));
    EXPECT_EQ(table.imageSizes[platform::table_pane::kColumnHeader], std::make_pair(200, 20));
    EXPECT_EQ(table.imageSizes[platform::table_pane::kRowHeader], std::make_pair(120, 60));
    EXPECT_EQ(controller->GetHorizontalLine(), 100);
    EXPECT_EQ(controller->GetVerticalLine(), 20);
}

TEST_F(TableViewControllerTest, TheDocumentLetsSnappedScrollingReachTheLastColumnAndRow) {
    Make(20, 40);
    // 120 + 2000 + (400 - 120) mod 100 across; 20 + 800 + (300 - 20) mod 20 down.
    const platform::ViewRect document = controller->GetBackgroundView()->GetFrame();
    EXPECT_EQ(document.width, 2200);
    EXPECT_EQ(document.height, 820);
    // The furthest position is 2200 - 400 = 1800. Without the extra 80 in the document it would be
    // 1720, snapped to 1700, and the cells would end at 1980, cutting the last column by 20.
    Area()->horizontalScrollBar()->setValue(Area()->horizontalScrollBar()->maximum());
    EXPECT_EQ(Position().x, 1800);
    // The cells show from 1800 to 2080: the last column, 1900 to 2000, whole.
    EXPECT_EQ(Bounds(table.cells).x, 1800);
    EXPECT_EQ(Frame(table.cells).x, 1800 + 120);
    // Here (300 - 20) mod 20 is 0, so nothing is added: 820 - 300 = 520 is already the top of a
    // row.
    Area()->verticalScrollBar()->setValue(Area()->verticalScrollBar()->maximum());
    EXPECT_EQ(Position().y, 520);
}

TEST_F(TableViewControllerTest, ScrollPositionsSnapToTheLeftOfAColumnAndTheTopOfARow) {
    Make(20, 40);
    // Snapping goes down to the start of the column or row, not to the nearest: 250 gives 200, and
    // 399 further on gives 300. The scroll bar itself is put back to the snapped value.
    Area()->horizontalScrollBar()->setValue(250);
    Area()->verticalScrollBar()->setValue(130);
    EXPECT_EQ(Position().x, 200);
    EXPECT_EQ(Position().y, 120);
    EXPECT_EQ(Area()->horizontalScrollBar()->value(), 200);
    controller->ScrollTo(platform::ViewPoint{399, 59});
    EXPECT_EQ(Position().x, 300);
    EXPECT_EQ(Position().y, 40);
    // Out of range values are brought to the ends of the document, 0 and 520.
    controller->ScrollTo(platform::ViewPoint{-50, 9000});
    EXPECT_EQ(Position().x, 0);
    EXPECT_EQ(Position().y, 520);
    // Asking for false has no effect: the controller still reports itself magnetized.
    controller->SetMagnetized(false);
    EXPECT_TRUE(controller->IsMagnetized());
}

TEST_F(TableViewControllerTest, PanesStayAtTheVisibleTopAndLeftWhileTheirContentFollows) {
    Make(20, 40);
    controller->ScrollTo(platform::ViewPoint{300, 100});
    struct Expected {
        const std::unique_ptr<platform::CocoaCustomViewController>* pane;
        double x, y, boundsX, boundsY;
    };
    // At scroll (300, 100) the column header sits at 300 + 120 = 420 across and its bounds start
    // at 300, the row header at 100 + 20 = 120 down with bounds at 100. The cells follow both
    // ways, the corner's bounds neither.
    for (const Expected e : {Expected{&table.corner, 300, 100, 0, 0}, Expected{&table.columnHeader, 420, 100, 300, 0},
                             Expected{&table.rowHeader, 300, 120, 0, 100}, Expected{&table.cells, 420, 120, 300, 100}}) {
        EXPECT_EQ(Frame(*e.pane).x, e.x);
        EXPECT_EQ(Frame(*e.pane).y, e.y);
        EXPECT_EQ(Bounds(*e.pane).x, e.boundsX);
        EXPECT_EQ(Bounds(*e.pane).y, e.boundsY);
    }
    // On screen the corner has not moved.
    EXPECT_EQ(Widget(table.corner)->mapTo(Area(), QPoint(0, 0)), QPoint(0, 0));
}

TEST_F(TableViewControllerTest, BackAtHorizontalOriginTheWholeLayoutIsRedoneElseThePanesOnlyMove) {
    Make(20, 40);
    controller->ScrollTo(platform::ViewPoint{300, 0});
    // Making the table and the first scroll have already counted, so the checks compare with these
    // values rather than with zero.
    const int layouts = controller->GetLayoutCount();
    const int placings = controller->GetRepositionCount();
    controller->ScrollTo(platform::ViewPoint{300, 100});
    controller->ScrollTo(platform::ViewPoint{500, 100});
    EXPECT_EQ(controller->GetLayoutCount(), layouts);
    EXPECT_EQ(controller->GetRepositionCount(), placings + 2);
    EXPECT_EQ(controller->GetBackground()->OffsetBoundsX(), 500);
    // Reaching x = 0 from elsewhere is what triggers the full layout; the two scrolls before it
    // ended at 300 and 500 and just moved the panes.
    controller->ScrollTo(platform::ViewPoint{0, 100});
    EXPECT_EQ(controller->GetLayoutCount(), layouts + 1);
    EXPECT_EQ(controller->GetBackground()->OffsetBoundsX(), 0);
}

TEST_F(TableViewControllerTest, AfterAResizeTheViewStartsOnAWholeColumnAndRow) {
    Make(20, 40);
    // Starting from the far end makes a resize able to leave the position out of range. At width
    // 465 the clip is 450, the document 120 + 2000 + 330 mod 100 = 2150 and the furthest position
    // 1700, below the 1800 held before.
    Area()->horizontalScrollBar()->setValue(Area()->horizontalScrollBar()->maximum());
    Area()->verticalScrollBar()->setValue(Area()->verticalScrollBar()->maximum());
    for (const double width : {465.0, 530.0, 300.0}) {
        controller->GetView()->SetFrameSize(width, 277);
        testing_views::ProcessEvents();
        EXPECT_EQ(static_cast<int>(Position().x) % 100, 0) << width;
        EXPECT_EQ(static_cast<int>(Position().y) % 20, 0) << width;
        EXPECT_LE(Position().x, controller->GetBackgroundView()->GetFrame().width - controller->GetClipView()->GetFrame().width);
    }
}

TEST_F(TableViewControllerTest, ScrollingByAnOffsetStaysWithinTheDocument) {
    Make(20, 40);
    controller->ScrollTo(platform::ViewPoint{200, 100});
    // Offsets add to the current position before the limits apply: 200 - 500 stops at 0, and
    // below, 100 - 40 gives 60.
    controller->ScrollToOffset(-500, 0);
    EXPECT_EQ(Position().x, 0);
    EXPECT_EQ(Position().y, 100);
    controller->ScrollToOffset(300, -40);
    EXPECT_EQ(Position().x, 300);
    EXPECT_EQ(Position().y, 60);
    controller->ScrollToOffset(9000, 9000);
    EXPECT_EQ(Position().x, 1800);
    EXPECT_EQ(Position().y, 520);
}

TEST_F(TableViewControllerTest, APressReachesThePaneUnderItInItsOwnCoordinates) {
    Make(20, 40);
    controller->ScrollTo(platform::ViewPoint{200, 100});
    testing_views::Click(Widget(table.corner), QPoint(5, 6));
    testing_views::Click(Widget(table.columnHeader), QPoint(30, 7));
    testing_views::Click(Widget(table.rowHeader), QPoint(8, 40));
    testing_views::Click(Widget(table.cells), QPoint(50, 45), Qt::LeftButton, Qt::ShiftModifier);
    // A pane is told the point in its content, the click plus its bounds origin: 30 + 200 = 230
    // for the column header, 40 + 100 = 140 for the row header. The corner does not scroll, so 5 6
    // arrives unchanged. The last number is 0 for a plain click and 512 with Shift.
    EXPECT_EQ(table.cornerPane.clicks, Strings{"click 5 6 1 1 0"});
    EXPECT_EQ(table.columnHeaderPane.clicks, Strings{"click 230 7 1 1 0"});
    EXPECT_EQ(table.rowHeaderPane.clicks, Strings{"click 8 140 1 1 0"});
    EXPECT_EQ(table.cellsPane.clicks, Strings{"click 250 145 1 1 512"});
}

TEST_F(TableViewControllerTest, DraggingAColumnBorderWidensEveryColumnAndKeepsTheBorderInPlace) {
    Make(20, 40);
    controller->ScrollTo(platform::ViewPoint{200, 0});
    // The drag has to be started from inside the press, as a header would do on finding a border
    // under the mouse; the moves that follow then go to the controller.
    table.columnHeaderPane.onClick = [&](std::int16_t, std::int16_t) { controller->InitDragging(3, 0); };
    Drag(Widget(table.columnHeader), QPoint(50, 10), {QPoint(4, 0), QPoint(6, 0)});
    EXPECT_EQ(table.columnWidth, 110);
    EXPECT_EQ(table.log, (Strings{"border 1 3 104", "border 1 3 110"}));
    // The position stays two columns in, now 2 × 110 = 220. Border 3 was at 300 - 200 = 100 and is
    // now at 330 - 220 = 110: it moved 10, as the mouse did.
    EXPECT_EQ(Position().x, 220);
    EXPECT_EQ(controller->GetHorizontalLine(), 110);
    EXPECT_FALSE(controller->GetBackground()->IsDragging());

    // Column 1's border scrolls nothing.
    controller->ScrollTo(platform::ViewPoint{0, 0});
    table.log.clear();
    table.columnHeaderPane.onClick = [&](std::int16_t, std::int16_t) { controller->InitDragging(1, 0); };
    Drag(Widget(table.columnHeader), QPoint(50, 10), {QPoint(10, 0)});
    // The width starts from the 110 left by the first drag, hence 120.
    EXPECT_EQ(table.log, Strings{"border 1 1 120"});
    EXPECT_EQ(Position().x, 0);
}

TEST_F(TableViewControllerTest, TheColumnHeadersOwnBorderSetsTheRowHeaderWidthWithoutScrolling) {
    Make(20, 40);
    controller->ScrollTo(platform::ViewPoint{300, 0});
    table.columnHeaderPane.onClick = [&](std::int16_t, std::int16_t) { controller->InitDragging(0, 0); };
    Drag(Widget(table.columnHeader), QPoint(2, 10), {QPoint(10, 0)});
    // The first number tells the header concerned, 0 for rows and 1 for columns; the second is the
    // border. Border 0 is the header's own thickness, so dragging it in the column header sets the
    // row header's width, 120 + 10 = 130.
    EXPECT_EQ(table.log, Strings{"border 0 0 130"});
    EXPECT_EQ(table.rowHeaderWidth, 130);
    EXPECT_EQ(Position().x, 300);
    EXPECT_EQ(Frame(table.corner).width, 130);
}

TEST_F(TableViewControllerTest, ARowHeightDraggedBelowItsMinimumStopsAtTheLastAllowedSize) {
    Make(20, 40);
    table.rowHeaderPane.onClick = [&](std::int16_t, std::int16_t) { controller->InitDragging(2, 0); };
    Drag(Widget(table.rowHeader), QPoint(10, 38), {QPoint(0, -5), QPoint(0, -5), QPoint(0, -5), QPoint(0, -5),
                                                   QPoint(0, 3)});
    // Steps of 5 take the height from 20 to 15 and 10; the next two are refused and log nothing.
    // The last step adds 3 to the last accepted height, giving 13, so refused movement is not owed
    // back.
    EXPECT_EQ(table.log, (Strings{"border 0 2 15", "border 0 2 10", "border 0 2 13"}));
    EXPECT_EQ(table.rowHeight, 13);
    EXPECT_EQ(Position().y, 0);

    // The row header's own border: the column header's height.
    table.log.clear();
    table.rowHeaderPane.onClick = [&](std::int16_t, std::int16_t) { controller->InitDragging(0, 0); };
    Drag(Widget(table.rowHeader), QPoint(10, 1), {QPoint(0, 7)});
    EXPECT_EQ(table.log, Strings{"border 1 0 27"});
}

TEST_F(TableViewControllerTest, KeysReachTheTableAndDeleteKeepsItsOwnCharacter) {
    Make(5, 5);
    struct Case {
        Qt::Key key;
        int code;
    };
    // Delete and Backspace both arrive as 0x7F, while the other keys have codes of their own. A
    // without Shift arrives in lower case.
    const Case cases[] = {{Qt::Key_Delete, 0x7F},  {Qt::Key_Backspace, 0x7F}, {Qt::Key_Home, 1}, {Qt::Key_End, 4},
                          {Qt::Key_PageUp, 11},    {Qt::Key_PageDown, 12},    {Qt::Key_Left, 28}, {Qt::Key_Down, 31},
                          {Qt::Key_A, 'a'}};
    for (const Case& c : cases) {
        table.log.clear();
        // The double is set for the one code expected, and the log is emptied for each key, so an
        // extra or missing call fails the case.
        table.keysTaken = {static_cast<unsigned char>(c.code)};
        testing_views::PressKey(Background(), c.key);
        EXPECT_EQ(table.log, Strings{testing_views::Joined("key", {c.code, 0})}) << c.key;
    }
}

TEST_F(TableViewControllerTest, NotificationsBeforeThePanesExistAndAfterDetachingAreIgnored) {
    table.columns = 20;
    table.rows = 40;
    // Make is not used here because it creates the panes at once, and this test needs the time
    // before they exist.
    controller = std::make_unique<platform::CocoaTableViewController>(&pane, &table, platform::ViewRect{0, 0, 415, 315});
    table.controller = controller.get();
    host.View()->AddSubview(controller->GetView());
    // With no panes to place, neither the scroll nor the resize may count as a layout or a
    // repositioning.
    controller->ScrollTo(platform::ViewPoint{350, 30});
    controller->GetView()->SetFrameSize(300, 300);
    EXPECT_EQ(controller->GetLayoutCount(), 0);
    EXPECT_EQ(controller->GetRepositionCount(), 0);

    table.MakePanes();
    // The panes' widgets still exist after detaching, so the click and the key are really
    // delivered, yet must leave no trace in the logs.
    controller->SetCPPane(nullptr);
    testing_views::Click(Widget(table.cells), QPoint(5, 5));
    testing_views::PressKey(Background(), Qt::Key_Down);
    EXPECT_EQ(table.cellsPane.clicks, Strings{});
    EXPECT_EQ(table.log, Strings{});
}

}  // namespace
