/*
 * Exercises a list controller and the Qt table and header it builds, with test doubles standing in
 * for the pane, the list contents and the column header. A shared fixture rebuilds the whole set
 * for each test, then the tests send mouse, key, drag and paint events to the widgets or call the
 * controller directly. The doubles write what reaches them into logs as short text lines, and the
 * tests compare these lines, in order, with the expected ones. Where a test depends on geometry or
 * focus, it lays out the table or processes events before measuring. Column settings in the header
 * double take effect only once the controller resets its columns.
 */
#include "platform/views/CocoaListViewController.h"
#include "platform/views/CocoaMenuBar.h"
#include "platform/views/CocoaWindowController.h"
#include "platform/views/Desktop.h"
#include "platform/views/qt/ListTableViews.h"

#include "tests/testing/ListTableDoubles.h"
#include "tests/testing/TraceCapture.h"
#include "tests/testing/ViewTesting.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <QUrl>
#include <QToolTip>
#include <QtEndian>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using testing_views::Column;
using testing_views::HeaderDouble;
using testing_views::ListDouble;
using testing_views::PaneDouble;

using Strings = std::vector<std::string>;

// As a decimal number this is 256, the form in which it ends the logged key and click lines.
constexpr std::uint16_t kCommand = 0x0100;

// Notes the key presses that reach it (keys its children left).
using KeyWatcher = testing_views::KeyPressCounter;

// A list of five columns 60 wide (the second of six descriptions hidden) in a view of 400 × 250,
// twenty rows of 17.
class ListViewControllerTest : public ::testing::Test {
protected:
    // The order matters: the columns are described before the controller reads them, the view gets
    // its real frame before ResetAllColumns because the header is fitted to the visible width, and
    // the layout and events are run last so that points computed by the tests match the widgets.
    ListViewControllerTest() : host(500, 320) {
        // The arguments are identifier, title, width, style and visibility, followed in some tests
        // by the least and greatest width.
        header.columns = {Column(10, "Date", 60),    Column(20, "Caché", 60, 0, false), Column(30, "Libellé", 60),
                          Column(40, "Débit", 60, 1), Column(50, "Crédit", 60, 1),     Column(60, "Solde", 60, 1)};
        controller = std::make_unique<platform::CocoaListViewController>(&pane, &list, &header,
                                                                         platform::ViewRect{0, 0, 10, 10});
        // The list and header doubles are joined to the controller before the first column reset,
        // which already calls on them.
        controller->UseWithHeaderView(&list);
        header.controller = controller.get();
        host.View()->AddSubview(controller->GetView());
        controller->GetView()->SetFrame(platform::ViewRect{0, 0, 400, 250});
        controller->ResetAllColumns();
        controller->SetNbOfLines(20);
        table = controller->GetTableView();
        headerView = controller->GetHeaderView();
        table->LayOutNow();
        testing_views::ProcessEvents();
    }

    QModelIndex Index(int row, int column = 0) const { return table->model()->index(row, column); }
    // A point inside the row, in the table's visible area.
    QPoint RowPoint(int row, int column = 0) const { return table->visualRect(Index(row, column)).center(); }
    // Takes the column's index in the model, not its place on screen. With sections 60 wide and no
    // scrolling, column 2 starts at 120 and the point is at 150. It must be asked again after a
    // rebuild or a resize.
    QPoint SectionPoint(int column) const {
        return QPoint(headerView->sectionViewportPosition(column) + headerView->sectionSize(column) / 2,
                      headerView->height() / 2);
    }
    // Asks the controller row by row rather than Qt's selection model, so the result is in
    // ascending order whatever order the rows were selected in.
    std::vector<int> Selected() const {
        std::vector<int> rows;
        for (int row = 0; row < controller->NumberOfLines(); ++row) {
            if (controller->IsLineSelected(row))
                rows.push_back(row);
        }
        return rows;
    }
    // Reads the model's order. A section dragged on screen changes this result only if the columns
    // are then rebuilt.
    Strings Titles() const {
        Strings titles;
        for (int column = 0; column < table->model()->columnCount(); ++column)
            titles.push_back(table->model()->headerData(column, Qt::Horizontal).toString().toStdString());
        return titles;
    }
    // Press, release, press again as a double click, release: as the window system sends it.
    void DoubleClick(QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* viewport = table->viewport();
        QTest::mousePress(viewport, Qt::LeftButton, modifiers, at);
        QTest::mouseRelease(viewport, Qt::LeftButton, modifiers, at);
        // The second press is replaced by the double-click event, which is built by hand with the
        // left button given both as the cause and as still held down.
        QMouseEvent second(QEvent::MouseButtonDblClick, QPointF(at), viewport->mapToGlobal(QPointF(at)),
                           Qt::LeftButton, Qt::LeftButton, modifiers);
        QApplication::sendEvent(viewport, &second);
        QTest::mouseRelease(viewport, Qt::LeftButton, modifiers, at);
    }

    // Members are destroyed in reverse order, so the controller goes first, while the host and the
    // doubles whose addresses it was given still exist.
    testing_views::HostWindow host;
    PaneDouble pane;
    ListDouble list;
    HeaderDouble header;
    std::unique_ptr<platform::CocoaListViewController> controller;
    // Both pointers are borrowed from the controller and are never deleted here.
    platform::CocoaNSTableView* table = nullptr;
    platform::CocoaNSTableHeaderView* headerView = nullptr;
};

TEST_F(ListViewControllerTest, ColumnsAreTheVisibleDescriptionsInHeaderOrder) {
    // The cast is unchecked: it holds only as long as the table's model really is a
    // CocoaListModel.
    const auto& columns = static_cast<const platform::CocoaListModel*>(table->model())->Columns();
    ASSERT_EQ(columns.size(), 5u);
    Strings identifiers;
    for (const auto& column : columns)
        identifiers.push_back(column.identifier.toStdString());
    EXPECT_EQ(identifiers, (Strings{"10", "30", "40", "50", "60"}));
    EXPECT_EQ(Titles(), (Strings{"Date", "Libellé", "Débit", "Crédit", "Solde"}));
    // Section 1 is column 30, since the hidden column 20 takes no section at all.
    EXPECT_EQ(headerView->sectionSize(1), 60);
    // Model column 2 is column 40, whose style is 1, the style that comes out here as right
    // alignment.
    EXPECT_EQ(table->model()->headerData(2, Qt::Horizontal, Qt::TextAlignmentRole).toInt(),
              static_cast<int>(Qt::AlignRight | Qt::AlignVCenter));
    // The header was fitted to the visible width first.
    ASSERT_FALSE(header.fittedTo.empty());
    // Only the last fitting is compared, as the header may have been fitted more than once while
    // the fixture was set up.
    EXPECT_EQ(header.fittedTo.back(), table->viewport()->width());
    // The model gives no text for a cell: the contents are drawn by the list itself.
    EXPECT_EQ(table->model()->data(Index(3, 2)).toString(), QString());

    // A header with nothing visible gives no columns, unlike a list with no header, which gets one
    // column for whole lines.
    for (auto& column : header.columns)
        column.visible = false;
    controller->ResetAllColumns();
    EXPECT_EQ(table->model()->columnCount(), 0);
}

TEST_F(ListViewControllerTest, ShortTitlesShowTheBracketedNameOrTheWordsBeforeTheNote) {
    struct Case {
        const char* title;
        bool shortTitles;
        const char* shown;
    };
    // "  Débit  (net)" is cut at the parenthesis and trimmed at both ends, giving "Débit". A
    // bracket with nothing after it gives an empty title, not the words before it. With short
    // titles off, the text passes through unchanged.
    const Case cases[] = {
        {"Date création [Créée le]", true, "Créée le"},
        {"Montant (en euros)", true, "Montant"},
        {"  Débit  (net)", true, "Débit"},
        {"Libellé", true, "Libellé"},
        {"Pièce [", true, ""},
        {"Date création [Créée le]", false, "Date création [Créée le]"},
        {"Montant (en euros)", false, "Montant (en euros)"},
    };
    for (const Case& c : cases) {
        // Both settings are read during the reset, so they have to be in place before it.
        header.shortTitles = c.shortTitles;
        header.columns = {Column(1, c.title, 100)};
        controller->ResetAllColumns();
        EXPECT_EQ(Titles(), Strings{c.shown}) << c.title << (c.shortTitles ? " (short titles)" : "");
    }
}

TEST_F(ListViewControllerTest, AColumnTitledWithAnImageShowsTheImage) {
    // The image is named between brackets in the title and the column has style 0x40. The second
    // column, with neither, checks that ordinary titles keep their text.
    header.columns = {Column(1, "Ouvert [list_disclosure_open.png]", 40, 0x40), Column(2, "Note", 40)};
    controller->ResetAllColumns();
    // The text role must be empty, or the raw title would be shown next to the image.
    EXPECT_FALSE(table->model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).isValid());
    EXPECT_FALSE(table->model()->headerData(0, Qt::Horizontal, Qt::DecorationRole).value<QPixmap>().isNull());
    EXPECT_EQ(table->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Note"));
}

TEST_F(ListViewControllerTest, AClickOnASortableColumnSetsThePrimarySortAndFlipsItTheNextTime) {
    header.rebuilds = true;
    header.columns = {Column(1, "Date", 80), Column(2, "Pointé", 80, 0x10), Column(3, "Note", 80, 0x20)};
    controller->ResetAllColumns();
    testing_views::Click(headerView->viewport(), SectionPoint(1));
    testing_views::Click(headerView->viewport(), SectionPoint(2));
    // The clicks must leave no trace in the log and no arrow in the header, where -1 means that no
    // section carries the indicator.
    EXPECT_EQ(header.log, Strings{}) << "columns with style 0x10 or 0x20 do not sort";
    EXPECT_EQ(headerView->sortIndicatorSection(), -1);

    // The first click logs the sort with 1 and the second, on the same column, with 0, which
    // leaves the indicator in descending order. The point is computed anew for each click because
    // a rebuild may come between them.
    testing_views::Click(headerView->viewport(), SectionPoint(0));
    testing_views::Click(headerView->viewport(), SectionPoint(0));
    EXPECT_EQ(header.log, (Strings{"sort 1 1", "sort 1 0"}));
    EXPECT_EQ(headerView->sortIndicatorSection(), 0);
    EXPECT_EQ(headerView->sortIndicatorOrder(), Qt::DescendingOrder);
}

TEST_F(ListViewControllerTest, AMovedColumnIsReportedWithTheColumnNowBesideIt) {
    struct Case {
        // Places are counted from 0 over the visible columns only, while the report counts from 1
        // over all the descriptions, hidden ones included.
        int from;
        int to;
        const char* reported;
    };
    // Header indexes: 10 → 1, 30 → 3, 40 → 4, 50 → 5, 60 → 6 (20, hidden, is 2).
    const Case cases[] = {
        // The third visible column to the first place: the column now second is the former first.
        {2, 0, "move 4 1"},
        // The first to the third place: the column now second is the former third.
        {0, 2, "move 1 4"},
        {4, 3, "move 6 5"},
    };
    // The second number reported is the column that held the destination before the move. Moving
    // left, it ends up just after the moved column; moving right, just before. For 4 to 3 the
    // order becomes 10, 30, 40, 60, 50, so column 60 (6) is reported with column 50 (5).
    for (const Case& c : cases) {
        header.log.clear();
        // moveSection takes places on screen. They equal the model indexes here only because each
        // pass starts from freshly rebuilt columns.
        headerView->moveSection(c.from, c.to);
        EXPECT_EQ(header.log, Strings{c.reported}) << c.from << " to " << c.to;
        // Not kept by the header: the rebuild puts the columns back in its order.
        controller->ResetAllColumns();
        // Checks that the section went back, which is also what the next case starts from.
        EXPECT_EQ(headerView->visualIndex(c.from), c.from);
    }
}

TEST_F(ListViewControllerTest, AMoveTheHeaderKeepsRebuildsTheColumnsInItsNewOrder) {
    header.rebuilds = true;
    headerView->moveSection(2, 0);
    // The new order is in the model itself, not only in the arrangement of the sections.
    EXPECT_EQ(Titles(), (Strings{"Débit", "Date", "Libellé", "Crédit", "Solde"}));
    // After a move on screen alone, section 0 would now be in place 1; the rebuild numbers the
    // sections again from the left.
    EXPECT_EQ(headerView->visualIndex(0), 0);
}

TEST_F(ListViewControllerTest, ResizesAreWrittenBackWithinTheColumnsLimitsButNotWhileTheLastColumnIsFitted) {
    // The last two arguments are the limits: 30 to 120 for the first column, 20 to 400 for the
    // second.
    header.columns = {Column(1, "Date", 60, 0, true, 30, 120), Column(2, "Libellé", 60, 0, true, 20, 400)};
    controller->ResetAllColumns();
    // Cleared so that anything logged by the reset is not counted with the resizes below.
    header.log.clear();
    headerView->resizeSection(0, 90);
    headerView->resizeSection(0, 200);
    headerView->resizeSection(0, 10);
    // 90 lies within the limits, 200 is brought down to 120 and 10 up to 30. Each resize gives
    // exactly one line, so putting the section back within its limits must not itself be reported.
    EXPECT_EQ(header.log, (Strings{"width 1 90", "width 1 120", "width 1 30"}));
    EXPECT_EQ(headerView->sectionSize(0), 30);

    header.log.clear();
    // The first column is 30 wide, so the last one takes the rest. In a view 400 wide that is 370
    // at most, still under its limit of 400.
    table->SizeLastColumnToFit();
    EXPECT_EQ(headerView->sectionSize(1), table->viewport()->width() - 30);
    EXPECT_EQ(header.log, Strings{}) << "the table's own fitting is not written back";
}

TEST_F(ListViewControllerTest, ARebuildKeepsTheSelectionAndTheScrollPositionAndReportsNoChange) {
    // Sixty rows of 17 are 1020 high, enough for the offset of 20 × 17 = 340 to be reached in a
    // view 250 high.
    controller->SetNbOfLines(60);
    controller->SelectLine(3, true);
    controller->SelectLine(7, true);
    controller->ScrollTo(20);
    // Taken after the selections above, which do count as changes, so that only the rebuilds are
    // measured.
    const int changes = list.selectionChanges;
    const platform::ViewPoint before = controller->GetScrollPosition();
    ASSERT_EQ(before.y, 20 * 17);

    header.columns[0].visible = false;
    controller->ResetAllColumns();
    EXPECT_EQ(table->model()->columnCount(), 4);
    EXPECT_EQ(Selected(), (std::vector<int>{3, 7}));
    EXPECT_EQ(controller->GetScrollPosition().y, before.y);
    EXPECT_EQ(list.selectionChanges, changes);
    // A second rebuild with nothing changed in the header must be just as silent as the one that
    // lost a column.
    controller->ResetAllColumns();
    EXPECT_EQ(Selected(), (std::vector<int>{3, 7}));
    EXPECT_EQ(list.selectionChanges, changes);
}

TEST_F(ListViewControllerTest, RowCountsNeverGoBelowZero) {
    // A negative count is brought up to 0 in the controller and in the model alike.
    controller->SetNbOfLines(-3);
    EXPECT_EQ(controller->NumberOfLines(), 0);
    EXPECT_EQ(table->model()->rowCount(), 0);
    controller->AddLines(4);
    controller->RemoveLines(6);
    EXPECT_EQ(controller->NumberOfLines(), 0);
    // Removing 6 of 4 rows must leave 0 and not -2: adding 4 then gives 4, where a hidden debt
    // would give 2.
    controller->AddLines(4);
    EXPECT_EQ(controller->NumberOfLines(), 4);
}

TEST_F(ListViewControllerTest, RowsTakenInOrOutAtAPlaceKeepTheSelectionOnItsRows) {
    controller->SelectOneLine(5, true);
    // Three rows put in at 2 push the selected row from 5 to 8; taking out rows 0 to 3 then brings
    // it back to 4.
    controller->InsertLinesAt(2, 3);
    EXPECT_EQ(controller->NumberOfLines(), 23);
    EXPECT_EQ(Selected(), std::vector<int>{8});
    controller->RemoveLinesAt(0, 4);
    EXPECT_EQ(Selected(), std::vector<int>{4});
    // Past the end: at the end, and no more than there are.
    controller->InsertLinesAt(99, 1);
    controller->RemoveLinesAt(17, 9);
    EXPECT_EQ(controller->NumberOfLines(), 17);
    EXPECT_EQ(Selected(), std::vector<int>{4});
}

TEST_F(ListViewControllerTest, TheCornerViewKeepsItsSizeAndTheScrollerTheRest) {
    PaneDouble cornerPane;
    platform::CocoaCustomViewController corner(&cornerPane, platform::ViewRect{0, 0, 16, 16});
    controller->SetCornerView(corner.GetView());
    // A hundred rows of 17 overflow the view, so that the vertical scroll bar is in use when its
    // height is measured.
    controller->SetNbOfLines(100);
    table->LayOutNow();
    testing_views::ProcessEvents();
    EXPECT_EQ(corner.GetView()->GetWidget()->height(), 16);
    // The bound allows for the corner's 16 points and a margin of 4.
    EXPECT_GE(table->verticalScrollBar()->height(), table->viewport()->height() - 20);
}

TEST_F(ListViewControllerTest, ScrollBarsHideWhenUnneededExactlyWhileTheRowsOverflowTheView) {
    // Three rows need only 51 points. The bar then stays on show instead of being left to Qt,
    // which would hide it.
    controller->SetNbOfLines(3);
    EXPECT_EQ(table->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    controller->SetNbOfLines(100);
    EXPECT_EQ(table->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    EXPECT_EQ(table->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    // A change of row height has to set the policies again too: 100 rows of 1 are only 100 high
    // and fit once more.
    controller->SetLineHeight(1);
    EXPECT_EQ(table->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

TEST_F(ListViewControllerTest, ScrollingCountsRowsFromTheFirstVisibleOne) {
    controller->SetNbOfLines(100);
    controller->ScrollTo(10);
    EXPECT_EQ(controller->FirstVisibleLine(), 10);
    // Counted from row 10, two rows back is row 8, at an offset of 136.
    controller->ScrollBy(-2);
    EXPECT_EQ(controller->FirstVisibleLine(), 8);
    // The bottom edge of the view divided by the row height, rounded down. In a viewport 225 high,
    // for example, it would be (136 + 225) / 17, so row 21.
    EXPECT_EQ(controller->LastVisibleLine(), (8 * 17 + table->viewport()->height()) / 17);
    // Twenty rows back from row 8 stops at the top instead of going to -12.
    controller->ScrollBy(-20);
    EXPECT_EQ(controller->FirstVisibleLine(), 0);
    controller->ScrollToBottom();
    EXPECT_EQ(controller->GetScrollPosition().y, 100 * 17 - table->viewport()->height());
    controller->ScrollToTop();
    EXPECT_EQ(controller->GetScrollPosition().y, 0);

    // A row height of 0 must not be divided by; both visible rows are then given as 0.
    controller->SetLineHeight(0);
    EXPECT_EQ(controller->LineHeight(), 0);
    EXPECT_EQ(controller->FirstVisibleLine(), 0);
    EXPECT_EQ(controller->LastVisibleLine(), 0);
}

// A row added at the end and selected at once (a new operation) is scrolled into the view: the
// scroll range takes it in before the table has been laid out again.
TEST_F(ListViewControllerTest, ARowAddedAndSelectedAtOnceIsScrolledIntoView) {
    controller->SetNbOfLines(100);
    controller->ScrollToTop();
    // Nothing may lay out the table or process events between here and ShowSelection, or the test
    // would pass without proving anything.
    controller->InsertLinesAt(100, 1);
    controller->SelectOneLine(100, true);
    controller->ShowSelection();
    // The new row ends at 101 × 17 = 1717. With the scroll range of the former 100 rows, the
    // offset would stop 17 points short and the row would stay hidden.
    EXPECT_EQ(controller->GetScrollPosition().y, 101 * 17 - table->viewport()->height());
    EXPECT_TRUE(table->viewport()->rect().contains(table->visualRect(Index(100)))) << "the whole row shows";
}

TEST_F(ListViewControllerTest, SelectionOperationsAndOneReportPerChange) {
    controller->SelectOneLine(2, true);
    controller->SelectLine(5, true);
    EXPECT_EQ(Selected(), (std::vector<int>{2, 5}));
    // Drops rows 2 and 5 and takes in row 4, yet counts as a single change.
    controller->SelectOneLine(4, true);
    EXPECT_EQ(Selected(), (std::vector<int>{4}));
    controller->SelectLine(4, false);
    EXPECT_EQ(Selected(), std::vector<int>{});
    controller->SelectAllLines(true);
    EXPECT_EQ(Selected().size(), 20u);
    controller->SelectAllLines(false);
    // One for each of the six calls above, including the deselections and both calls on all the
    // lines.
    EXPECT_EQ(list.selectionChanges, 6);
    // The rows go from 0 to 19, so row 99 changes nothing and reports nothing.
    controller->SelectLine(99, true);
    EXPECT_EQ(list.selectionChanges, 6);
}

// Without the focus a selected row is grey, not the highlight's blue: a list drawing its texts in
// their own colours (a chart's legend) stays readable on it.
TEST_F(ListViewControllerTest, ASelectedRowWithoutTheFocusIsGrey) {
    controller->SelectLine(3, true);
    // With the focus the highlight would be drawn in its active colour and the check for grey
    // would mean nothing.
    ASSERT_FALSE(table->hasFocus());
    const QPoint inRow = RowPoint(3);
    // Each call paints the viewport again and reads the one pixel at the middle of the row's first
    // cell, so it sees the current look and not an earlier picture.
    const auto shown = [&] { return table->viewport()->grab().toImage().pixelColor(inRow.x(), inRow.y()); };
    EXPECT_EQ(shown(), QColor(212, 212, 212));
    const QColor active = table->palette().color(QPalette::Active, QPalette::Highlight);
    EXPECT_NE(shown(), active);
    controller->SetAlwaysActiveLook(true);
    table->viewport()->update();
    EXPECT_EQ(shown(), active) << "the focused look";
}

TEST_F(ListViewControllerTest, AClickOnASelectedRowReachesTheListBeforeTheTableTracksIt) {
    std::vector<std::vector<int>> selectedAtClick;
    // The selection is recorded inside the callback: this is how the test tells whether the list
    // was called before or after the table changed it.
    list.onClick = [&](std::int32_t) { selectedAtClick.push_back(Selected()); };
    controller->SelectLine(1, true);
    controller->SelectLine(2, true);

    // The list keeps the click: the table does nothing with it.
    list.clickGoesOn = false;
    testing_views::Click(table->viewport(), RowPoint(1));
    EXPECT_EQ(Selected(), (std::vector<int>{1, 2}));
    // The list lets it go on: the table's own handling makes the row the only one selected.
    list.clickGoesOn = true;
    testing_views::Click(table->viewport(), RowPoint(1));
    EXPECT_EQ(Selected(), (std::vector<int>{1}));
    // The second entry is still {1, 2} although the click ended with row 1 alone, so the list was
    // called first both times.
    EXPECT_EQ(selectedAtClick, (std::vector<std::vector<int>>{{1, 2}, {1, 2}}));
    EXPECT_EQ(list.Logged("click").size(), 2u);
}

TEST_F(ListViewControllerTest, ACommandClickOnASelectedRowReachesTheTableFirst) {
    std::vector<std::vector<int>> selectedAtClick;
    list.onClick = [&](std::int32_t) { selectedAtClick.push_back(Selected()); };
    controller->SelectLine(1, true);
    controller->SelectLine(2, true);
    // Qt's Control modifier is the one passed to the list as kCommand.
    testing_views::Click(table->viewport(), RowPoint(1), Qt::LeftButton, Qt::ControlModifier);
    // The opposite order from a plain click: the table has already taken row 1 out of the
    // selection when the list hears of it.
    EXPECT_EQ(selectedAtClick, (std::vector<std::vector<int>>{{2}}));
    ASSERT_EQ(list.Logged("click").size(), 1u);
    EXPECT_EQ(list.Logged("click")[0].substr(0, 8), "click 1 ");
    // The modifiers come last in the line, and 256 has three digits, hence the last three
    // characters.
    EXPECT_EQ(list.Logged("click")[0].substr(list.Logged("click")[0].size() - 3), std::to_string(kCommand));
}

TEST_F(ListViewControllerTest, TheListGetsThePointBottomUpInTheRowAndAcrossTheTable) {
    // Row 15,001 lies 255,017 points down the table, far past 16 bits.
    controller->SetNbOfLines(16000);
    // Row 15,001 has to be within the scroll range before it can be scrolled to.
    table->LayOutNow();
    for (const int row : {2, 15001}) {
        SCOPED_TRACE(row);
        list.log.clear();
        table->scrollTo(Index(row, 1));
        testing_views::ProcessEvents();
        // Measured only after the scroll has been carried out, since the rectangle is relative to
        // the viewport.
        const QRect cell = table->visualRect(Index(row, 1));
        const QPoint at(cell.center().x(), cell.top() + 4);
        testing_views::Click(table->viewport(), at);
        // The height is counted up from the bottom of the row: 4 points below the top of a row of
        // 17 gives 13.
        const int v = cell.height() - 4;
        // The scroll offset is added because the list expects a position across the whole table,
        // not the visible part.
        const int h = at.x() + table->horizontalScrollBar()->value();
        EXPECT_EQ(list.Logged("click"), Strings{testing_views::Joined("click", {row, v, h, 0})});
    }
}

TEST_F(ListViewControllerTest, ADoubleClickReachesTheListAsAClickThenADoubleClick) {
    DoubleClick(RowPoint(3));
    EXPECT_EQ(list.Logged("click").size(), 1u);
    // The complete log is checked, not just the clicks, so that an extra call of another kind
    // would show up.
    const Strings clicks = list.log;
    ASSERT_EQ(clicks.size(), 2u);
    // A search starting at 0 that finds its text at 0 is a test of the line's beginning; the
    // coordinates after it are left free.
    EXPECT_EQ(clicks[0].rfind("click 3 ", 0), 0u);
    EXPECT_EQ(clicks[1].rfind("double click 3 ", 0), 0u);
}

TEST_F(ListViewControllerTest, ControlClicksAndRightClicksAreContextClicks) {
    controller->SelectLine(1, true);
    controller->SelectLine(2, true);
    // Qt's Meta modifier plays the part of the Control key here, so the left click arrives as a
    // context click and not as a plain one.
    testing_views::Click(table->viewport(), RowPoint(2), Qt::LeftButton, Qt::MetaModifier);
    EXPECT_EQ(list.Logged("click"), Strings{});
    ASSERT_EQ(list.Logged("context click").size(), 1u);
    EXPECT_EQ(list.Logged("context click")[0].rfind("context click 2 ", 0), 0u);

    // A right click on a selected row leaves the selection; on another, selects it alone.
    controller->SelectLine(1, true);
    testing_views::Click(table->viewport(), RowPoint(1), Qt::RightButton);
    EXPECT_EQ(Selected(), (std::vector<int>{1, 2}));
    testing_views::Click(table->viewport(), RowPoint(6), Qt::RightButton);
    EXPECT_EQ(Selected(), std::vector<int>{6});
    ASSERT_EQ(list.Logged("context click").size(), 3u);
    EXPECT_EQ(list.Logged("context click")[2].rfind("context click 6 ", 0), 0u);
    // Below the last row: nothing.
    controller->SetNbOfLines(2);
    testing_views::Click(table->viewport(), QPoint(10, table->viewport()->height() - 5), Qt::RightButton);
    EXPECT_EQ(list.Logged("context click").size(), 3u);
}

TEST_F(ListViewControllerTest, ARightOrControlClickInTheHeaderOpensTheColumnMenuOfTheColumnUnderIt) {
    testing_views::Click(headerView->viewport(), SectionPoint(2), Qt::RightButton);
    testing_views::Click(headerView->viewport(), SectionPoint(0), Qt::LeftButton, Qt::MetaModifier);
    const int v = headerView->height() / 2;
    // Sections 2 and 0 are reported as 4 and 1: their positions among all the descriptions from 1,
    // with the hidden second one counted.
    EXPECT_EQ(header.log, (Strings{testing_views::Joined("column menu", {4, v, SectionPoint(2).x()}),
                                   testing_views::Joined("column menu", {1, v, SectionPoint(0).x()})}));
    EXPECT_EQ(header.contextHeader, platform::PlatformView::For(headerView));
}

TEST_F(ListViewControllerTest, KeysReachTheListAsClassicCodes) {
    struct Case {
        Qt::Key key;
        int code;
    };
    // Backspace and Delete both arrive as 8. The letter arrives as its lower-case character code,
    // as no Shift is held.
    const Case cases[] = {{Qt::Key_Home, 1},     {Qt::Key_End, 4},        {Qt::Key_PageUp, 11}, {Qt::Key_PageDown, 12},
                          {Qt::Key_Left, 28},    {Qt::Key_Right, 29},     {Qt::Key_Up, 30},     {Qt::Key_Down, 31},
                          {Qt::Key_Backspace, 8}, {Qt::Key_Delete, 8},    {Qt::Key_A, 'a'}};
    for (const Case& c : cases) {
        list.log.clear();
        // The list must take the key, or it would go on to the table, which could act on it as
        // well.
        list.keysTaken = {static_cast<unsigned char>(c.code)};
        testing_views::PressKey(table, c.key);
        EXPECT_EQ(list.log, Strings{testing_views::Joined("key", {c.code, 0})}) << c.key;
    }
}

TEST_F(ListViewControllerTest, KeysTheListLeavesGoToTheTable) {
    KeyWatcher watcher;
    // The filter sits on the window's widget, so it counts only the keys that the table lets
    // through to its parents.
    host.Widget()->installEventFilter(&watcher);
    list.keysTaken = {8};
    testing_views::PressKey(table, Qt::Key_Backspace);
    EXPECT_EQ(watcher.keys, 0);
    list.keysTaken.clear();
    testing_views::PressKey(table, Qt::Key_Backspace);
    EXPECT_EQ(watcher.keys, 1) << "the table leaves Backspace to its window";

    // Down, left to the table, moves its current row.
    table->setCurrentIndex(Index(3));
    testing_views::PressKey(table, Qt::Key_Down);
    EXPECT_EQ(table->currentIndex().row(), 4);
    // The watcher is local to this test while the host lives on in the fixture.
    host.Widget()->removeEventFilter(&watcher);
}

// Every arrow key shows the selection: its trace stays off the terminal and reaches a sink.
TEST_F(ListViewControllerTest, ShowingTheSelectionIsTracedOnlyWhereAskedFor) {
    const char* variable = std::getenv("QLR_TRACE");
    // Copied into a string at once, because changing the environment may invalidate the pointer
    // getenv returned.
    const std::string former = variable != nullptr ? variable : "";
    ::unsetenv("QLR_TRACE");
    table->setCurrentIndex(Index(3));
    testing::internal::CaptureStderr();
    controller->ShowSelection();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    {
        // While this object lives, the trace goes to it even though the variable is unset. The
        // braces end the capture before the environment is put back.
        testing_trace::TraceCapture traces;
        controller->ShowSelection();
        EXPECT_EQ(traces.Lines(), Strings{"showSelection"});
    }
    // Restored only if it was set before. The checks above are EXPECT and not ASSERT, so a failure
    // still gets this far and does not alter the tests that follow.
    if (variable != nullptr)
        ::setenv("QLR_TRACE", former.c_str(), 1);
}

TEST_F(ListViewControllerTest, AKeyEquivalentTheListTakesIsNotTypedAgain) {
    list.keysTaken = {'a'};
    testing_views::PressKey(table, Qt::Key_A, Qt::ControlModifier);
    // The full log must hold one line. A key handled once as a shortcut and again as typing would
    // leave two.
    EXPECT_EQ(list.log, Strings{testing_views::Joined("key", {'a', kCommand})});
}

TEST_F(ListViewControllerTest, MenuItemsTheListDoesNotKnowAreDisabledWithNoWindowAbove) {
    // The pair gives whether the command is enabled and whether it is marked; command 600 is left
    // unknown to the list.
    list.commands[16] = {true, false};
    list.commands[17] = {false, true};
    struct Case {
        std::int32_t command;
        bool enabled;
        bool marked;
    };
    for (const Case c : {Case{16, true, false}, Case{17, false, true}, Case{600, false, false}}) {
        // Starts as the opposite of the expected answer, so the check fails if the table leaves
        // the value untouched.
        bool enabled = !c.enabled;
        bool marked = false;
        table->ValidateMenuItem(c.command, enabled, marked);
        EXPECT_EQ(enabled, c.enabled) << c.command;
        EXPECT_EQ(marked, c.marked) << c.command;
    }
    table->HandleMenuAction(16);
    table->HandleMenuAction(600);
    // Running an action does not depend on validation: the unknown command 600 is still offered to
    // the list.
    EXPECT_EQ(list.Logged("command"), (Strings{"command 16", "command 600"}));
}

// The owner of a framework window, knowing command 600.
class OwnerDouble : public platform::CommandClient, public platform::WindowClient {
public:
    bool CommandValidate(std::int32_t command, bool& enabled, bool& marked) override {
        // For other commands the answer is false and the two outputs are left as they were.
        if (command != 600)
            return false;
        enabled = true;
        marked = true;
        return true;
    }
    bool CommandProcess(std::int32_t command) override {
        // Noted in order of arrival and claimed each time, so the test can see exactly which
        // commands got past the list.
        processed.push_back(command);
        return true;
    }
    bool CommandKey(std::uint16_t, std::uint16_t) override { return false; }
    bool WindowShouldClose() override { return true; }
    void WindowWillClose() override {}
    void WindowBecameMain() override {}
    void WindowResignedMain() override {}
    void WindowFrameChanged(int, int) override {}
    // The window's commands come back to the same object that receives its events.
    platform::CommandClient* WindowCommands() override { return this; }

    std::vector<std::int32_t> processed;
};

TEST_F(ListViewControllerTest, MenuItemsTheListDoesNotKnowGoToTheWindowAbove) {
    OwnerDouble owner;
    platform::CocoaWindowController_ window(&owner, platform::window_kind::kDocument, 0x06);
    // Takes the controller's view out of the fixture's host, so that the search upward from the
    // list ends at this window's owner.
    window.MainView()->AddSubview(controller->GetView());
    list.commands[16] = {true, false};
    bool enabled = false;
    bool marked = false;
    table->ValidateMenuItem(600, enabled, marked);
    EXPECT_TRUE(enabled);
    EXPECT_TRUE(marked);
    // The variables are still true from the previous call, so this also checks that the mark is
    // cleared.
    table->ValidateMenuItem(16, enabled, marked);
    EXPECT_TRUE(enabled);
    EXPECT_FALSE(marked);
    table->HandleMenuAction(600);
    table->HandleMenuAction(16);
    // Both commands are offered to the list first, but 16 is taken there and only 600 goes on to
    // the owner.
    EXPECT_EQ(owner.processed, std::vector<std::int32_t>{600});
    EXPECT_EQ(list.Logged("command"), (Strings{"command 600", "command 16"}));
    // The view goes back to the host before the local window is destroyed, since the fixture still
    // owns its controller.
    controller->GetView()->RemoveFromSuperview();
    host.View()->AddSubview(controller->GetView());
}

TEST_F(ListViewControllerTest, TheMenuBarAsksTheFocusedListFirst) {
    // The window is made active before the table takes the focus; otherwise the focus widget would
    // not be the table and the assertion below would stop the test.
    QApplication::setActiveWindow(host.Widget());
    table->setFocus();
    testing_views::ProcessEvents();
    ASSERT_EQ(QApplication::focusWidget(), table);
    list.commands[16] = {true, false};
    platform::CocoaMenuBar::SharedManager().DispatchCommand(16);
    EXPECT_EQ(list.Logged("command"), Strings{"command 16"});
    // Disabled where nobody above knows it: not run.
    platform::CocoaMenuBar::SharedManager().DispatchCommand(601);
    EXPECT_EQ(list.Logged("command"), Strings{"command 16"});
}

// A dialog just closed and the window manager has not yet made the window under it active again:
// a command chosen in that window's menu bar still goes to the list that has its keyboard.
TEST_F(ListViewControllerTest, TheMenuBarAsksTheListWhileNoWindowIsActiveAfterADialog) {
    QApplication::setActiveWindow(host.Widget());
    table->setFocus();
    testing_views::ProcessEvents();
    ASSERT_EQ(QApplication::focusWidget(), table);
    QWidget alert;
    // The alert takes the activation from the host and is then hidden without giving it back. The
    // list has to be found from what was focused before, as Qt names no active window at that
    // moment.
    alert.show();
    QApplication::setActiveWindow(&alert);
    testing_views::ProcessEvents();
    alert.hide();
    QApplication::setActiveWindow(nullptr);
    testing_views::ProcessEvents();
    // Without this state the test would only repeat the one with an active window.
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    list.commands[16] = {true, false};
    platform::CocoaMenuBar::SharedManager().DispatchCommand(16);
    EXPECT_EQ(list.Logged("command"), Strings{"command 16"});
}

TEST_F(ListViewControllerTest, TwoCellsOfARowDrawItsBackgroundOnceUntilTheNextRefresh) {
    QImage image(400, 300, QImage::Format_ARGB32);
    // Painting goes through the delegate into a separate image, so the test alone decides which
    // cells are drawn and in what order.
    QPainter painter(&image);
    QAbstractItemDelegate* cell = table->itemDelegate();
    const auto paint = [&](int row, int column, bool selected) {
        QStyleOptionViewItem option;
        option.rect = table->visualRect(Index(row, column));
        option.widget = table;
        if (selected)
            option.state |= QStyle::State_Selected;
        cell->paint(&painter, option, Index(row, column));
    };
    // Forgets which row's background was drawn last, so that the first cell below begins afresh.
    controller->Refresh();
    list.drawn.clear();
    paint(1, 0, true);
    paint(1, 1, true);
    Strings order;
    for (const auto& call : list.drawn)
        order.push_back(call.what + " " + std::to_string(call.line));
    EXPECT_EQ(order, (Strings{"begin 2", "background 2", "prepare 2", "cell 2", "prepare 2", "cell 2"}));

    const QRect second = table->visualRect(Index(1, 1));
    const double tableWidth = table->TableSize().width();
    const auto background = list.DrawnAs("background")[0];
    // The background's rectangle is in the table's coordinates, so row 1 runs from 17 to 34 and
    // across the full table width. Its frame is relative to the row and runs from 0 to 17.
    EXPECT_EQ(background.rect.top, 17);
    EXPECT_EQ(background.rect.left, 0);
    EXPECT_EQ(background.rect.bottom, 34);
    EXPECT_EQ(background.rect.right, static_cast<int>(table->visualRect(Index(1, 0)).x() + tableWidth));
    EXPECT_TRUE(background.highlighted);
    EXPECT_EQ(background.frame.bottom, 17);
    EXPECT_EQ(background.frame.right, static_cast<int>(tableWidth));
    EXPECT_FALSE(background.frame.flipped);
    const auto secondCell = list.DrawnAs("cell")[1];
    // Cells are named by identifier: model column 1 is column 30, because column 20 is hidden.
    EXPECT_EQ(secondCell.columnId, 30);
    // A cell's rectangle mixes the two: its height is counted within the row, from 0 to 17, while
    // its sides keep their position across the table.
    EXPECT_EQ(secondCell.rect.top, 0);
    EXPECT_EQ(secondCell.rect.left, second.x());
    EXPECT_EQ(secondCell.rect.bottom, 17);
    EXPECT_EQ(secondCell.rect.right, second.x() + second.width());
    EXPECT_EQ(list.DrawnAs("cell")[0].style, 0);
    // Model column 2 is column 40, described with style 1. The row's background is not drawn again
    // for it, although the selection state differs.
    paint(1, 2, false);
    EXPECT_EQ(list.DrawnAs("cell")[2].style, 1) << "the column's style comes from the header";

    controller->Refresh();
    // The same row again, but after a refresh: its background is drawn a second time, and this is
    // the fourth cell in all.
    paint(1, 0, false);
    EXPECT_EQ(list.DrawnAs("background").size(), 2u);
    controller->SetDrawingEnabled(false);
    // With drawing off, neither count moves, even for a row not painted before.
    paint(2, 0, false);
    EXPECT_EQ(list.DrawnAs("background").size(), 2u);
    EXPECT_EQ(list.DrawnAs("cell").size(), 4u);
}

TEST_F(ListViewControllerTest, APaintDrawsEachVisibleRowsBackgroundBeforeItsCells) {
    controller->SetNbOfLines(3);
    list.drawn.clear();
    (void)table->grab();
    Strings order;
    for (const auto& call : list.drawn) {
        // The start and prepare calls are left out, since only the order of backgrounds and cells
        // is of interest here.
        if (call.what == "background" || call.what == "cell")
            order.push_back(call.what + " " + std::to_string(call.line));
    }
    Strings expected;
    // Three lines of one background and five cells give 18 entries. A background drawn late would
    // cover cells already there.
    for (int line = 1; line <= 3; ++line) {
        expected.push_back("background " + std::to_string(line));
        for (int column = 0; column < 5; ++column)
            expected.push_back("cell " + std::to_string(line));
    }
    EXPECT_EQ(order, expected);
}

TEST_F(ListViewControllerTest, AListWithoutHeaderDrawsWholeLines) {
    ListDouble plain;
    // A null header is allowed and selects whole-line drawing, with a single model column.
    platform::CocoaListViewController lines(&pane, &plain, nullptr, platform::ViewRect{});
    host.View()->AddSubview(lines.GetView());
    lines.GetView()->SetFrame(platform::ViewRect{0, 0, 300, 100});
    lines.ResetAllColumns();
    lines.SetNbOfLines(2);
    EXPECT_FALSE(lines.HasHeader());
    EXPECT_EQ(lines.GetTableView()->model()->columnCount(), 1);
    (void)lines.GetTableView()->grab();
    EXPECT_EQ(plain.DrawnAs("begin").size(), 2u);
    EXPECT_EQ(plain.DrawnAs("line").size(), 2u);
    EXPECT_EQ(plain.DrawnAs("cell").size(), 0u);
    // The controller is local to this test, so its view leaves the shared host first.
    lines.GetView()->RemoveFromSuperview();
}

TEST_F(ListViewControllerTest, TheCursorIsAskedAgainOnlyOutsideItsAreaAndTheToolTipOnlyOutsideItsOwn) {
    // The record of which pane set the cursor is shared by the whole program and may still hold
    // something from an earlier test.
    platform::ForgetCursorPane();
    // The sides are given as top, left, bottom, right: the cursor's area is 100 wide and, below,
    // the tool tip's is 50 wide.
    list.cursorArea = platform::ShortRect{0, 0, 60, 100};
    list.helpText = "Date de l'opération";
    list.helpArea = platform::ShortRect{0, 0, 60, 50};
    const QPoint corner = table->viewport()->mapTo(table, QPoint(0, 0));
    ASSERT_EQ(corner.x(), 0);
    // The list is given points measured from the top of the table, header included, so a point at
    // 10 in the viewport arrives as 10 plus this height.
    const int top = corner.y();
    ASSERT_EQ(top, headerView->height());
    const auto move = [&](int x, int y) {
        testing_views::MoveMouse(host.Widget(), table->viewport()->mapTo(host.Widget(), QPoint(x, y)));
    };
    move(10, 10);
    EXPECT_EQ(list.log, (Strings{testing_views::Joined("cursor", {10, 10 + top}),
                                 testing_views::Joined("help", {10, 10 + top})}));
    move(20, 20);
    EXPECT_EQ(list.log.size(), 2u) << "inside both areas nothing is asked";
    // At 60 across, the pointer has left the tool tip's area, which ends at 50, but not the
    // cursor's, which ends at 100. Only the help is asked for again.
    move(60, 20);
    EXPECT_EQ(list.log.back(), testing_views::Joined("help", {60, 20 + top}));
    EXPECT_EQ(list.Logged("cursor").size(), 1u);
    // At 120 the pointer is outside the cursor's area as well.
    move(120, 20);
    EXPECT_EQ(list.Logged("cursor").size(), 2u);
    // Another pane took the cursor meanwhile: this list is asked again.
    platform::TheCursorRecord().pane = &pane;
    move(121, 20);
    EXPECT_EQ(list.Logged("cursor").size(), 3u);
    // Clears the shared record, so that no pane counts as having set the cursor.
    controller->CursorChanged();
    EXPECT_EQ(platform::TheCursorRecord().pane, nullptr);

    testing_views::RequestToolTip(table->viewport(), QPoint(10, 10));
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Date de l'opération"));
    QToolTip::hideText();
}

// Builds drag data by hand, to make combinations the table itself would not produce. A null source
// leaves that entry out altogether, which is not the same as an empty one. The caller owns the
// result.
QMimeData* Drag(const QByteArray& rows, const QByteArray* from) {
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(platform::kDragDropOneLine), rows);
    if (from != nullptr)
        data->setData(QString::fromLatin1(platform::kDragDropFrom), *from);
    return data;
}

// Writes each row as four bytes, highest first: rows 1 and 3 become 00 00 00 01 00 00 00 03.
QByteArray Rows(std::initializer_list<quint32> rows) {
    QByteArray bytes;
    for (quint32 row : rows) {
        const quint32 value = qToBigEndian(row);
        // The length is given explicitly because these numbers contain zero bytes, which would end
        // a plain C string.
        bytes.append(reinterpret_cast<const char*>(&value), 4);
    }
    return bytes;
}

TEST_F(ListViewControllerTest, RowsDroppedOnTheirOwnListMoveThere) {
    std::unique_ptr<QMimeData> data(table->MimeDataForRows({7, 1, 3}));
    ASSERT_NE(data, nullptr);
    // The rows were asked for as 7, 1, 3 and are stored in ascending order.
    EXPECT_EQ(data->data(QString::fromLatin1(platform::kDragDropOneLine)), Rows({1, 3, 7}));
    // The source is the controller's identity written as decimal text; a drop compares it to tell
    // the list's own rows.
    EXPECT_EQ(data->data(QString::fromLatin1(platform::kDragDropFrom)).toLongLong(), controller->Identity());
    EXPECT_EQ(data->text().toStdString(), "D\xC3\xA9pense 1\rD\xC3\xA9pense 3\rD\xC3\xA9pense 7\r")
        << "dropped on another program, the rows are the list's text for them";

    struct Case {
        QPoint at;
        std::string moved;
    };
    // Row 5 covers the points 85 to 101. The top and the centre mean before row 5, the last point
    // means after it, hence 6. The destination is thus a gap between rows, not a row.
    const QRect row5 = table->visualRect(Index(5));
    const Case cases[] = {
        {row5.center(), "move 1 3 7 to 5"},
        {QPoint(row5.center().x(), row5.top()), "move 1 3 7 to 5"},
        {QPoint(row5.center().x(), row5.bottom()), "move 1 3 7 to 6"},
    };
    for (const Case& c : cases) {
        list.log.clear();
        EXPECT_TRUE(table->DropData(data.get(), c.at));
        EXPECT_EQ(list.log, Strings{c.moved});
    }
    // Below the last row: at the end.
    controller->SetNbOfLines(8);
    list.log.clear();
    EXPECT_TRUE(table->DropData(data.get(), QPoint(10, table->viewport()->height() - 3)));
    EXPECT_EQ(list.log, Strings{"move 1 3 7 to 8"});
}

TEST_F(ListViewControllerTest, ListsThatRefuseDraggingGiveNoDragData) {
    list.canDrag = false;
    // A null result is the refusal, so callers have to check it before starting a drag.
    EXPECT_EQ(table->MimeDataForRows({1}), nullptr);
}

TEST_F(ListViewControllerTest, DragDataFromElsewhereIsRefusedAndChangesNothing) {
    ListDouble otherList;
    HeaderDouble otherHeader;
    otherHeader.columns = header.columns;
    platform::CocoaListViewController other(&pane, &otherList, &otherHeader, platform::ViewRect{});
    std::unique_ptr<QMimeData> fromOther(other.GetTableView()->MimeDataForRows({1, 2}));
    ASSERT_NE(fromOther, nullptr);
    EXPECT_NE(other.Identity(), controller->Identity());

    const QByteArray own = QByteArray::number(static_cast<qlonglong>(controller->Identity()));
    const QByteArray foreign = "12345";
    const QByteArray garbage = "douze";
    struct Case {
        const char* why;
        QMimeData* data;
    };
    const Case cases[] = {
        {"another list's rows", fromOther.release()},
        {"another program's rows", Drag(Rows({1, 2}), &foreign)},
        {"rows without their source", Drag(Rows({1, 2}), nullptr)},
        {"a source that is no number", Drag(Rows({1, 2}), &garbage)},
        {"rows not a multiple of four bytes", Drag(Rows({1, 2}).left(7), &own)},
        {"rows past the line count", Drag(Rows({1, 20}), &own)},
        {"no rows", Drag(QByteArray(), &own)},
    };
    for (const Case& c : cases) {
        std::unique_ptr<QMimeData> data(c.data);
        EXPECT_FALSE(table->DropData(data.get(), RowPoint(4))) << c.why;
        EXPECT_EQ(list.Logged("move"), Strings{}) << c.why;
    }
    EXPECT_EQ(controller->NumberOfLines(), 20);
}

TEST_F(ListViewControllerTest, LocalFilesDroppedFromOutsideGoToTheListAsACopy) {
    QWidget* viewport = table->viewport();
    EXPECT_EQ(testing_views::DropFiles(viewport, RowPoint(4), {QStringLiteral("/tmp/relevé.csv"),
                                                                 QStringLiteral("/tmp/releve")}),
              Qt::CopyAction);
    // Both files arrive in a single call, in the order they were dropped, and one without an
    // extension is passed on too.
    EXPECT_EQ(list.Logged("files"), Strings{"files /tmp/relevé.csv /tmp/releve"});
    EXPECT_EQ(list.Logged("move"), Strings{});

    list.log.clear();
    list.takesFiles = false;
    EXPECT_EQ(testing_views::DropFiles(viewport, RowPoint(4), {QStringLiteral("/tmp/Courant.cpt")}),
              Qt::IgnoreAction);
    // The list is still asked when it refuses; its answer is what turns the drop into no action.
    EXPECT_EQ(list.Logged("files"), Strings{"files /tmp/Courant.cpt"});

    // Addresses that are no local files reach nothing.
    list.log.clear();
    QMimeData remote;
    remote.setUrls({QUrl(QStringLiteral("https://banque.example/releve.csv"))});
    EXPECT_FALSE(table->DropFiles(&remote));
    EXPECT_EQ(list.log, Strings{});
    EXPECT_EQ(controller->NumberOfLines(), 20);

    // The list's own rows still move through the same events.
    std::unique_ptr<QMimeData> rows(table->MimeDataForRows({1}));
    // Both actions are offered, and the table itself picks the move for its own rows, where files
    // from outside were copied.
    QDragEnterEvent enter(RowPoint(5), Qt::CopyAction | Qt::MoveAction, rows.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    EXPECT_EQ(enter.dropAction(), Qt::MoveAction);
    QDropEvent drop(QPointF(RowPoint(5)), Qt::CopyAction | Qt::MoveAction, rows.get(), Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(viewport, &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(drop.dropAction(), Qt::MoveAction);
    // The log was empty until now, so this also shows that the list's own rows were not offered to
    // it as files.
    EXPECT_EQ(list.log, Strings{"move 1 to 5"});
}

TEST_F(ListViewControllerTest, TextDroppedFromAnotherProgramGoesToTheListInMacRomanAsACopy) {
    QWidget* viewport = table->viewport();
    const auto drop = [&](const QMimeData& data) {
        const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
        // The enter event comes first, as in a real drag; the drop that follows is what decides
        // the result.
        QDragEnterEvent enter(RowPoint(4), offered, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &enter);
        QDropEvent event(QPointF(RowPoint(4)), offered, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
        return event.isAccepted() ? event.dropAction() : Qt::IgnoreAction;
    };
    QMimeData text;
    text.setText(QStringLiteral("Loyer\t-500\r\nD\u00e9p\u00f4t\t32,50\n"));
    EXPECT_EQ(drop(text), Qt::CopyAction);
    // Both the CR LF pair and the lone LF become a single CR. In Mac Roman é is 8E and ô is 99,
    // one byte each.
    EXPECT_EQ(list.log, Strings{"text Loyer\t-500\rD\x8Ep\x99t\t32,50\r"});

    // Refused by the list, it is not taken; empty text and the list's own rows are no text drop.
    list.log.clear();
    list.takesText = false;
    EXPECT_EQ(drop(text), Qt::IgnoreAction);
    EXPECT_EQ(list.Logged("text").size(), 1u);
    list.log.clear();
    QMimeData empty;
    empty.setText(QString());
    drop(empty);
    std::unique_ptr<QMimeData> rows(table->MimeDataForRows({1}));
    // The list's own rows carry text for other programs, so the table has to recognise them as
    // rows first, or moving a row would also bring it in as text.
    ASSERT_TRUE(rows->hasText());
    drop(*rows);
    EXPECT_EQ(list.Logged("text"), Strings{});
}

TEST_F(ListViewControllerTest, ADetachedControllerCallsNothing) {
    // From here on the widgets remain and still receive events, but none of them may reach the
    // doubles. The calls below try each path in turn: click, key, column menu, resize, rebuild and
    // painting.
    controller->SetCPPane(nullptr);
    list.drawn.clear();
    header.log.clear();
    testing_views::Click(table->viewport(), RowPoint(1));
    testing_views::PressKey(table, Qt::Key_Down);
    testing_views::Click(headerView->viewport(), SectionPoint(0), Qt::RightButton);
    headerView->resizeSection(0, 90);
    controller->ResetAllColumns();
    (void)table->grab();
    // This log was not cleared above, so it also shows that neither the set-up nor the detaching
    // called the list.
    EXPECT_EQ(list.log, Strings{});
    EXPECT_EQ(header.log, Strings{});
    EXPECT_EQ(list.drawn.size(), 0u);
    EXPECT_EQ(list.selectionChanges, 0);
}

}  // namespace
