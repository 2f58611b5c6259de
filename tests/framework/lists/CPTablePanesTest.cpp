// The corner, the header strips and the grid of a table view: their places, what they draw on
// screen and on a printed page, and what the mouse does in them.

#include "framework/foundation/text/CPPString.h"
#include "framework/graphics/CPPrinting.h"
#include "framework/graphics/CPQuartzGraphicEnv.h"
#include "framework/lists/CPTablePanes.h"
#include "framework/lists/CPTableView.h"
#include "platform/graphics/PdfDocument.h"
#include "platform/input/MouseTracking.h"
#include "platform/time/Clock.h"
#include "platform/views/CocoaTableViewController.h"
#include "platform/views/Desktop.h"
#include "platform/views/PlatformView.h"

#include "tests/framework/lists/TablesTesting.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/PaneHost.h"
#include "tests/testing/RecordingContext.h"
#include "tests/testing/ScriptedPrintPanels.h"
#include "tests/testing/TempFolder.h"
#include "tests/testing/ViewTesting.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <array>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

using testing_pstring::P;
using testing_tables::NamedHeader;
using testing_tables::TextTable;
using testing_views::RecordingContext;

// Value titles "1 Réel" and "2 Budget" (their symbols are their first characters); one cell of
// empty text; cells with a mark; cells in red.
class MarkedTable : public TextTable {
public:
    // The base class fills in the text, colour, style and justification first, and the changes
    // come after it, so they win. Setting the length byte to 0 makes an empty Pascal string. Each
    // cell turns red, 65535 being full intensity in an RGBColor, which lets the tests tell the
    // table's own colour on screen from the black of a printed page.
    void GetCellText(std::int16_t row, std::int16_t column, std::int16_t valueIndex, StringPtr text, RGBColor& color,
                     std::uint8_t& style, std::uint8_t& justification) override {
        TextTable::GetCellText(row, column, valueIndex, text, color, style, justification);
        if (row == emptyRow && column == emptyColumn)
            text[0] = 0;
        color = RGBColor{65535, 0, 0};
    }
    void GetValueTitle(std::int16_t valueIndex, StringPtr text, RGBColor&) override {
        // The byte 8E is é in Mac Roman. The literal is split there because the following "e"
        // would otherwise be read as another hexadecimal digit of the escape. Value 1 gets the
        // French title and other values get "2 Budget".
        CopyPString(text, P(valueIndex == 1 ? "1 R\x8E" "el" : "2 Budget"), 255);
    }
    bool TestCell(std::int16_t row, std::int16_t column) override { return marks.count({row, column}) != 0; }

    // Rows and columns count from 1 in these tests, so the initial 0, 0 matches no cell they draw
    // until a test sets both fields.
    std::int16_t emptyRow = 0;
    std::int16_t emptyColumn = 0;
    std::set<std::pair<std::int16_t, std::int16_t>> marks;
};

// A stroked segment and the colour it was stroked in (0 to 255 a component).
struct Segment {
    std::array<int, 3> color;
    double x1, y1, x2, y2;
    // The exact comparison of doubles holds as long as both ends were recorded from the same
    // coordinate. A segment of no length counts as vertical too.
    bool Vertical() const { return x1 == x2; }
};

// Rebuilds segments by replaying the recorded calls as a small state machine. The stroke colour
// lasts from one SetStrokeColor to the next and starts as black. A segment is added only at
// StrokePath, so a path made of several lines yields one segment, from its last MoveToPoint to its
// last AddLineToPoint.
std::vector<Segment> Segments(const RecordingContext& context) {
    std::vector<Segment> segments;
    std::array<int, 3> color{0, 0, 0};
    Segment current{};
    for (const auto& call : context.Calls()) {
        if (call.name == "SetStrokeColor") {
            // Components are recorded from 0 to 1. Rounding rather than truncating brings a value
            // such as 251 / 255 back to exactly 251, which the comparison with the colour
            // constants below needs.
            color = {int(std::lround(call.numbers[0] * 255)), int(std::lround(call.numbers[1] * 255)),
                     int(std::lround(call.numbers[2] * 255))};
        } else if (call.name == "MoveToPoint") {
            current.x1 = call.numbers[0];
            current.y1 = call.numbers[1];
        } else if (call.name == "AddLineToPoint") {
            current.x2 = call.numbers[0];
            current.y2 = call.numbers[1];
        } else if (call.name == "StrokePath") {
            current.color = color;
            segments.push_back(current);
        }
    }
    return segments;
}

constexpr std::array<int, 3> kBlack{0, 0, 0};
constexpr std::array<int, 3> kYellow{251, 243, 5};

class CPTablePanesTest : public ::testing::Test {
protected:
    // Members are built in the order they are declared, whatever the order here, so the host,
    // table and headers exist before the view that takes their addresses. The columns header goes
    // to the top strip and the rows header to the left one. Both headers are set on the table
    // before CreatePanes builds the panes.
    CPTablePanesTest()
        : rows(table, true, 3, "R"), columns(table, false, 12, "C"),
          view(table, nullptr, &columns, &rows, &host, nullptr, 1, 0, 0, 500, 300) {
        table.SetRowHeader(&rows);
        table.SetColumnHeader(&columns);
        view.CreatePanes();
    }
    // The mouse script and the faked clock belong to the platform layer, not to this fixture. Left
    // in place, they would carry over into the next test run in the same process.
    ~CPTablePanesTest() override {
        platform::StopMouseTrackingScript();
        platform::ResetTickOverride();
    }

    // These accessors dereference what the view returns, so they can be used only after
    // CreatePanes has run, as it has in the constructor.
    CPTableHeaderView& Top() { return *view.GetHeaderView(CPTableView::kTop); }
    CPTableHeaderView& Left() { return *view.GetHeaderView(CPTableView::kLeft); }
    CPTableCellsView& Cells() { return *view.GetCellsView(); }
    static QWidget* Widget(CPPane& pane) { return pane.GetNSView()->GetWidget(); }

    // A point of a pane's image on the screen.
    static QPoint Global(CPPane& pane, std::int16_t h, std::int16_t v) {
        // The bounds' origin is the image point shown at the widget's own origin, so subtracting
        // it turns an image point into a widget point. With the bounds at x = 100, image position
        // 250 is widget position 150. Arguments here go horizontal first, whereas PanePoint goes
        // vertical first.
        const platform::ViewRect bounds = pane.GetNSView()->GetBounds();
        return Widget(pane)->mapToGlobal(QPoint(h - int(bounds.x), v - int(bounds.y)));
    }

    // Draws a pane on screen into the recording context.
    void DrawOnScreen(CPView& pane) {
        std::int16_t width = 0;
        std::int16_t height = 0;
        pane.GetSize(width, height);
        // WillDraw comes before Draw, with the pane's full size. That size is also passed as both
        // rectangles, so any narrowing to what shows is the pane's own work and not an effect of
        // the arguments.
        pane.WillDraw(width, height);
        CPQuartzGraphicEnv env(&context, Rect{0, 0, height, width}, true);
        pane.Draw(&env, PaneRect{0, 0, height, width}, PaneRect{0, 0, height, width});
    }

    // Lists one coordinate of each selected item, as text so that a failed comparison prints
    // readably. The selection counts its items from 1. For kTop the result holds top strip
    // entries, otherwise left strip entries.
    std::vector<std::string> Selected(std::int16_t orientation) {
        std::vector<std::string> items;
        CPTableSelection& selection = *view.GetSelection();
        for (std::int32_t i = 1; i <= selection.CountItems(); ++i) {
            CPTableSelectionItem item;
            selection.GetItem(i, item);
            items.push_back(std::to_string(orientation == CPTableView::kTop ? item.top : item.left));
        }
        return items;
    }

    // The declaration order matters: the view refers to the members above it and is destroyed
    // before them, and env draws into the context declared just before it.
    testing_views::PaneHost host{500, 300};
    MarkedTable table;
    NamedHeader rows;
    NamedHeader columns;
    CPTableView view;
    RecordingContext context;
    CPQuartzGraphicEnv env{&context, Rect{0, 0, 300, 500}, true};
};

TEST_F(CPTablePanesTest, ThePanesTakeTheirIdsAndTheTablesSizes) {
    struct Case {
        std::uint32_t id;
        CPPane* pane;
        platform::ViewRect frame;
    };
    // 120 wide left strip, 20 high top strip, 12 columns of 100, 3 rows of 20.
    const Case cases[] = {
        {table_pane_id::kCorner, view.GetTopLeftView(), {0, 0, 120, 20}},
        {table_pane_id::kTopStrip, &Top(), {120, 0, 1200, 20}},
        {table_pane_id::kLeftStrip, &Left(), {0, 20, 120, 60}},
        {table_pane_id::kCells, &Cells(), {120, 20, 1200, 60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        CPPane* found = nullptr;
        EXPECT_TRUE(view.FindPaneByID(c.id, found));
        EXPECT_EQ(found, c.pane);
        const platform::ViewRect frame = c.pane->GetNSView()->GetFrame();
        EXPECT_EQ(frame.x, c.frame.x);
        EXPECT_EQ(frame.y, c.frame.y);
        // The frames of the strip and the grid cover the whole image, 12 × 100 = 1200, although
        // the host is only 500 wide. Tests can therefore reach entries that do not show.
        EXPECT_EQ(frame.width, c.frame.width);
        EXPECT_EQ(frame.height, c.frame.height);
    }
    EXPECT_EQ(Left().GetOrientation(), CPTableView::kLeft);
    EXPECT_EQ(view.GetRowAxis(), 0);

    // A new size reaches every pane it concerns.
    view.SetColumnWidth(0, 60);
    view.SetHeaderSize(CPTableView::kLeft, 90);
    // Width index 0 changed the width of the twelve columns together: 12 × 60 = 720. Widening or
    // narrowing the left strip then moves the start of the top strip, which begins where the left
    // one ends.
    EXPECT_EQ(Cells().GetNSView()->GetFrame().width, 720);
    EXPECT_EQ(Cells().GetImageWidth(), 720);
    EXPECT_EQ(Top().GetNSView()->GetFrame().x, 90);
    EXPECT_EQ(view.GetTopLeftView()->GetNSView()->GetFrame().width, 90);

    // Swapping gives each strip the other header.
    view.SwapRowsAndColumns();
    // The headers change places but the strips do not: the top strip now shows the 3 rows, and the
    // left one the 12 columns.
    EXPECT_EQ(Top().GetHeader(), &rows);
    EXPECT_EQ(Left().CountEntries(), 12);
    EXPECT_EQ(view.GetStripHeader(CPTableView::kLeft), &columns);
}

TEST_F(CPTablePanesTest, StripEntriesSumTheirExtentsAndKnowTheirDividers) {
    struct Case {
        std::int32_t position;
        bool found;
        std::int16_t entry;
    };
    // An entry owns its first position but not the one past its end: at 100 a column, 99 is still
    // entry 1 and 100 is already entry 2. Positions before 0 or from 1200 on belong to no entry,
    // and the entry number is then not checked.
    const Case cases[] = {{-1, false, 0}, {0, true, 1}, {99, true, 1}, {100, true, 2}, {1199, true, 12}, {1200, false, 0}};
    for (const Case& c : cases) {
        std::int16_t entry = 0;
        EXPECT_EQ(Top().FindEntryAt(c.position, entry), c.found) << c.position;
        if (c.found) {
            EXPECT_EQ(entry, c.entry) << c.position;
        }
    }
    EXPECT_EQ(Top().GetEntryStart(1), 0);
    EXPECT_EQ(Top().GetEntryStart(4), 300);
    EXPECT_EQ(Top().GetEntryStart(12), 1100);
    EXPECT_EQ(Top().GetEntryStart(20), 1200) << "entries past the count add nothing";
    EXPECT_EQ(Left().GetEntrySize(2), 20);

    // With separators, the grid draws black lines at the left of columns 1, 4, 7 and 10 (narrow
    // enough for all twelve to show).
    view.ToggleSeparators();
    // The host's 500 less the 120 of the left strip leaves 380 for the grid, and 12 × 30 = 360
    // fits in it.
    view.SetColumnWidth(0, 30);
    for (std::int16_t entry : {1, 4, 7, 10})
        EXPECT_TRUE(Top().IsDividerEntry(entry) && Left().IsDividerEntry(entry)) << entry;
    // Dividers come every third entry starting at 1. The left strip has only three entries and
    // still answers yes for 4, 7 and 10 above, so the answer depends on the position and not on
    // the count.
    EXPECT_FALSE(Top().IsDividerEntry(2));
    DrawOnScreen(Cells());
    // A divider runs the full height of the grid: 3 rows of 20 are 60 pixels, from 0 to 59. Asking
    // for those ends, and for black, leaves out other strokes. Entry n starts at (n - 1) × 30, so
    // entries 1, 4, 7 and 10 give 0, 90, 180 and 270.
    std::set<double> blackColumns;
    for (const Segment& s : Segments(context))
        if (s.color == kBlack && s.Vertical() && s.y1 == 0 && s.y2 == 59)
            blackColumns.insert(s.x1);
    EXPECT_EQ(blackColumns, (std::set<double>{0, 90, 180, 270}));

    // Only what shows is drawn: at 100 a column, the first four.
    view.SetColumnWidth(0, 100);
    // The earlier drawing, at 30 a column, recorded column 5 as well, and its text would make the
    // last check fail.
    context.Clear();
    DrawOnScreen(Cells());
    std::set<std::string> texts;
    for (const auto& call : context.Named("ShowText"))
        texts.insert(call.text);
    // In the 380 pixels that show, column 4 spans 300 to 400 and is partly visible, so it must be
    // drawn. Column 5 starts at 400 and must not be.
    EXPECT_TRUE(texts.count("r3c4v1"));
    EXPECT_FALSE(texts.count("r1c5v1"));
}

TEST_F(CPTablePanesTest, CellsDrawTheirLinesInEqualBandsAndAnEmptyTextDrawsNothing) {
    CPTableHeader* rowHeader = table.GetRowHeader();
    table.emptyRow = 1;
    table.emptyColumn = 1;
    table.marks = {{1, 1}};
    Cells().DrawCell(&env, rowHeader, 1, 1, Rect{0, 0, 20, 100}, true);
    EXPECT_TRUE(context.Named("ShowText").empty());
    // The cell is both marked and empty, so this shows that an empty text leaves out the text
    // alone and not the mark. The mark is recognised by its six yellow strokes.
    int yellow = 0;
    for (const Segment& s : Segments(context))
        yellow += s.color == kYellow ? 1 : 0;
    EXPECT_EQ(yellow, 6) << "the mark's yellow square";

    context.Clear();
    // Two lines in a cell 40 high give each a band of 20. The vertical position of each text must
    // fall strictly inside its own band: the first value between 0 and 20, the second between 20
    // and 40.
    view.SetLineCount(2);
    Cells().DrawCell(&env, rowHeader, 2, 3, Rect{0, 0, 40, 100}, true);
    const auto texts = context.Named("ShowText");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "r2c3v1");
    EXPECT_GT(texts[0].numbers[1], 0);
    EXPECT_LT(texts[0].numbers[1], 20);
    EXPECT_EQ(texts[1].text, "r2c3v2");
    EXPECT_GT(texts[1].numbers[1], 20);
    EXPECT_LT(texts[1].numbers[1], 40);
    ASSERT_EQ(texts[0].color.size(), 3u);
    EXPECT_GT(texts[0].color[0], 0.99) << "the cell's own red on screen";
    EXPECT_EQ(texts[0].color[1], 0);
}

TEST_F(CPTablePanesTest, LineSymbolsOneToThreeShowAsNegativeLevels) {
    view.SetLineCount(2);
    Left().DrawEntryContent(&env, 1, Rect{0, 0, 40, 120});
    std::vector<std::string> texts;
    for (const auto& call : context.Named("ShowText"))
        texts.push_back(call.text);
    // The symbols are the first characters of the value titles, "1" and "2", and the strip shows
    // them with a minus sign after the entry's own name.
    EXPECT_EQ(texts, (std::vector<std::string>{"R1", "-1", "-2"}));

    // Without symbols the name alone.
    context.Clear();
    view.ToggleLineSymbols();
    Left().DrawEntryContent(&env, 1, Rect{0, 0, 40, 120});
    EXPECT_EQ(context.Named("ShowText").size(), 1u);
}

TEST_F(CPTablePanesTest, DoubleClicksNearAnEdgeFitAndElsewhereOpen) {
    // A width of 140 is set so that fitting has something to change. The assertion below stops the
    // test if the fitted width happens to be 140 too, since the later check would then prove
    // nothing.
    view.SetColumnWidth(0, 140);
    std::int16_t leftWidth = 0, topHeight = 0, columnWidth = 0, rowHeight = 0;
    view.ComputeFitSizes(leftWidth, topHeight, columnWidth, rowHeight);
    ASSERT_NE(columnWidth, 140);

    // Within 2 pixels of top entry 3's right edge: the column width alone.
    Top().Click(&env, PanePoint{10, 3 * 140 - 2}, 1, 2, 0);
    // Entry 3 ends at 3 × 140 = 420 and the click is at 418. The left strip keeps its 120 and the
    // log stays empty, so the click neither fitted anything else nor opened the entry.
    EXPECT_EQ(view.GetColumnWidth(0), columnWidth);
    EXPECT_EQ(view.GetHeaderSize(CPTableView::kLeft), 120);
    EXPECT_TRUE(table.log.empty());

    // In its middle: the entry opens.
    const std::int16_t middle = static_cast<std::int16_t>(2 * columnWidth + columnWidth / 2);
    // The middle is worked out from the fitted width, because the previous double click has
    // already moved the entries. The old width of 140 could point into another entry.
    Top().Click(&env, PanePoint{10, middle}, 1, 2, 0);
    EXPECT_EQ(table.log, (std::vector<std::string>{"column 3"}));

    // At the leading edge of entry 1: the bordering strip, the left one's width.
    Top().Click(&env, PanePoint{10, 1}, 1, 2, 0);
    // No entry comes before entry 1, so its leading edge is the border with the left strip, and
    // that strip takes its fitted width.
    EXPECT_EQ(view.GetHeaderSize(CPTableView::kLeft), leftWidth);

    // A strip whose limits are equal cannot be resized: its edges open too.
    table.log.clear();
    view.SetHeaderSizeLimits(CPTableView::kLeft, 20, 20);
    // Row 1 spans 0 to 20, so 19 lies near its lower edge, where a resizable strip would fit its
    // height instead of opening the row.
    Left().Click(&env, PanePoint{19, 10}, 1, 2, 0);
    EXPECT_EQ(table.log, (std::vector<std::string>{"row 1"}));

    // A double click on a cell opens its object.
    table.log.clear();
    // The vertical position comes first: 25 falls in row 2, from 20 to 40, and 5 in column 1.
    Cells().Click(&env, PanePoint{25, 5}, 1, 2, 0);
    EXPECT_EQ(table.log, (std::vector<std::string>{"cell 2,1,0 open"}));
}

TEST_F(CPTablePanesTest, TheCursorShowsWhereAStripCanBeResized) {
    struct Case {
        std::int16_t h;
        bool equalLimits;
        std::int16_t kind;
    };
    // The edge between entries 2 and 3 is at 200, so 199 and 201 test both of its sides and 250
    // the middle of entry 3. The last case repeats 199 with equal limits, where the cursor must be
    // the one shown away from an edge.
    const Case cases[] = {{199, false, 7}, {201, false, 7}, {250, false, 6}, {199, true, 6}};
    for (const Case& c : cases) {
        view.SetHeaderSizeLimits(CPTableView::kTop, 10, c.equalLimits ? 10 : 80);
        PaneRect area{};
        Top().AdjustCursor(PanePoint{5, c.h}, area);
        EXPECT_EQ(platform::GetCursorKind(), c.kind) << c.h;
    }
}

TEST_F(CPTablePanesTest, AOneSecondHoldOnATopEntryOpensTheCopyAndExportMenu) {
    const QPoint at = Global(Top(), 250, 10);
    platform::SetTickOverride(1000);
    // Each step gives a point, whether the button is up, and optionally the clock. A tick is a
    // sixtieth of a second: at 1030 only 30 ticks have passed since 1000, too few for the menu,
    // while at 1061 the second is over. The last step lets go, so tracking ends even if no menu
    // comes.
    platform::ScriptMouseTracking({{double(at.x()), double(at.y()), false, 1030},
                                   {double(at.x()), double(at.y()), false, 1061},
                                   {double(at.x()), double(at.y()), true}});
    std::vector<std::string> items;
    // The chooser is set up before the click because the click does not return while the menu is
    // open. The callback reads the entries and then closes the menu with Escape, choosing nothing.
    // A failed assertion leaves only the callback, not the test.
    testing_views::PopupChooser chooser([&](QWidget* popup) {
        auto* menu = qobject_cast<QMenu*>(popup);
        ASSERT_NE(menu, nullptr);
        for (QAction* action : menu->actions())
            items.push_back(action->isSeparator() ? "-" : action->text().toStdString());
        QTest::keyClick(menu, Qt::Key_Escape);
    });
    Top().Click(&env, PanePoint{10, 250}, 1, 1, 0);
    EXPECT_TRUE(chooser.Acted());
    EXPECT_EQ(items, (std::vector<std::string>{"Copier la ligne 1 R\xC3\xA9" "el", "-",
                                               "Exporter la ligne 1 R\xC3\xA9" "el"}));
    // Position 250 lies in entry 3, which spans 200 to 300. The press selects it even though the
    // hold goes on to open a menu.
    EXPECT_EQ(Selected(CPTableView::kTop), (std::vector<std::string>{"3"}));
}

TEST_F(CPTablePanesTest, MovingToTheNextEntrySelectsItInsteadOfOpeningTheMenu) {
    // Any menu shown would be closed and noted.
    testing_views::PopupWatch watch;
    const QPoint from = Global(Top(), 250, 10);
    const QPoint to = Global(Top(), 350, 10);
    platform::SetTickOverride(1000);
    // At 1070 more than a second has passed since the press, but the mouse is now on entry 4, so
    // the time spent on entry 3 must not open a menu. The step at 1100 stays on entry 4 for only
    // 30 ticks.
    platform::ScriptMouseTracking({{double(from.x()), double(from.y()), false, 1030},
                                   {double(to.x()), double(to.y()), false, 1070},
                                   {double(to.x()), double(to.y()), false, 1100},
                                   {double(to.x()), double(to.y()), true}});
    Top().Click(&env, PanePoint{10, 250}, 1, 1, 0);
    // Without a modifier the entry reached replaces the one pressed, hence "4" alone. With the
    // command key below, the entries add up.
    EXPECT_EQ(Selected(CPTableView::kTop), (std::vector<std::string>{"4"}));
    EXPECT_EQ(watch.Shown(), 0);
    EXPECT_EQ(Top().GetLastEntry(), 4);
    view.GetSelection()->Clear();
    EXPECT_EQ(Top().GetLastEntry(), 0) << "clearing the selection ends what the mouse reached";

    // Down the left strip with the command key, each entry reached is added.
    const QPoint second = Global(Left(), 10, 30);
    const QPoint third = Global(Left(), 10, 50);
    platform::ScriptMouseTracking({{double(second.x()), double(second.y()), false},
                                   {double(third.x()), double(third.y()), false},
                                   {double(third.x()), double(third.y()), true}});
    // The press at 10 is in row 1, and the scripted points at 30 and 50 are in rows 2 and 3. The
    // value 0x0100 is the classic Mac OS modifier bit of the command key.
    Left().Click(&env, PanePoint{5, 10}, 1, 1, 0x0100);
    EXPECT_EQ(Selected(CPTableView::kLeft), (std::vector<std::string>{"1", "2", "3"}));
}

TEST_F(CPTablePanesTest, ADragOverCellsSelectsTheLastCellReached) {
    const QPoint next = Global(Cells(), 150, 45);
    platform::ScriptMouseTracking({{double(next.x()), double(next.y()), false}, {double(next.x()), double(next.y()), true}});
    Cells().Click(&env, PanePoint{5, 5}, 1, 1, 0);
    CPTableSelectionItem item;
    view.GetSelection()->GetItem(1, item);
    // Position 150 is in column 2 and 45 in row 3. The item holds the top strip's entry first and
    // then the left strip's.
    EXPECT_EQ(item, (CPTableSelectionItem{2, 3}));

    // From an already selected cell the selection stays: that press may start a drag.
    const QPoint back = Global(Cells(), 5, 5);
    platform::ScriptMouseTracking({{double(back.x()), double(back.y()), false}, {double(back.x()), double(back.y()), true}});
    Cells().Click(&env, PanePoint{45, 150}, 1, 1, 0);
    view.GetSelection()->GetItem(1, item);
    EXPECT_EQ(item, (CPTableSelectionItem{2, 3}));

    Str255 name;
    EXPECT_TRUE(Cells().GetCellName(1, 1, name));
    EXPECT_EQ(testing_pstring::Bytes(name), "Cellule");
}

// What follows the selection takes its time, as a lower pane filled with a long detail does.
class SlowFill : public CPListener {
public:
    void ListenToMessage(CPBroadcaster&, OSType kind, std::int32_t number, void*) override {
        // Moves the faked clock on by 90 ticks, a second and a half, which is longer than the hold
        // that opens the menu. A hold judged by the clock alone would take a quick click for a
        // long one.
        if (kind == cp_table_view_message::kKind && number == cp_table_view_message::kSelectionChanged)
            platform::SetTickOverride(platform::CurrentTicks() + 90);
    }
};

TEST_F(CPTablePanesTest, APlainClickNeverPopsTheMenuHoweverLongTheSelectionTakes) {
    SlowFill fill;
    view.AddListener(&fill);
    struct Case {
        const char* where;
        CPPane* pane;
        QPoint at;
        std::vector<std::string> selected;
        std::int16_t orientation;
    };
    const Case cases[] = {
        {"a cell", &Cells(), QPoint(150, 45), {"2"}, CPTableView::kTop},
        {"a column title", &Top(), QPoint(250, 10), {"3"}, CPTableView::kTop},
        {"a row title", &Left(), QPoint(10, 30), {"2"}, CPTableView::kLeft},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        // Each case starts with nothing selected, so its press has a selection to make and the
        // listener is called. The clock is set again after that, since the case before left it
        // further on.
        view.GetSelection()->Clear();
        platform::SetTickOverride(1000);
        testing_views::PopupWatch watch;
        QWidget* widget = Widget(*c.pane);
        // Both events are queued before either is handled, so the release is already waiting when
        // the press makes its selection and the clock jumps.
        testing_views::PostLeftButton(widget, c.at, true);
        testing_views::PostLeftButton(widget, c.at, false);
        testing_views::ProcessEvents();
        EXPECT_EQ(watch.Shown(), 0) << "the button was up before the selection was made";
        EXPECT_EQ(Selected(c.orientation), c.selected);
    }
    // The listener is local to the test, while the view lives on in the fixture until later, so it
    // is taken off before it goes out of scope.
    view.RemoveListener(&fill);
}

TEST_F(CPTablePanesTest, AButtonHeldStillOnACellPopsTheMenuAfterASecond) {
    platform::SetTickOverride(1000);
    // A second and a little later, the button still down and the mouse still.
    QTimer later;
    // The timer runs on real time and moves the faked clock from 1000 to 1070, past the 60 ticks
    // of the hold. It can fire only if the hold keeps handling events while it waits.
    later.setSingleShot(true);
    QObject::connect(&later, &QTimer::timeout, [] { platform::SetTickOverride(1070); });
    later.start(150);
    std::string first;
    testing_views::PopupChooser chooser([&](QWidget* popup) {
        auto* menu = qobject_cast<QMenu*>(popup);
        ASSERT_NE(menu, nullptr);
        ASSERT_FALSE(menu->actions().isEmpty());
        first = menu->actions().front()->text().toStdString();
        QTest::keyClick(menu, Qt::Key_Escape);
    });
    QWidget* widget = Widget(Cells());
    const QPoint at(150, 45);
    // Let go after a while, should no menu come.
    QTimer release;
    // A fallback on real time: without it, a menu that never came would leave the press waiting
    // for a release and the test would hang instead of failing.
    release.setSingleShot(true);
    QObject::connect(&release, &QTimer::timeout, [&] { testing_views::PostLeftButton(widget, at, false); });
    release.start(1500);
    testing_views::PostLeftButton(widget, at, true);
    testing_views::ProcessEvents();
    EXPECT_TRUE(chooser.Acted());
    EXPECT_EQ(first.rfind("Copier", 0), 0u) << first;
    // If the menu came first, the timer has not fired and no release was sent yet. It is sent now
    // so that the test does not end with the button still down.
    if (release.isActive()) {
        release.stop();
        testing_views::PostLeftButton(widget, at, false);
        testing_views::ProcessEvents();
    }
}

// The lower pane's warning, answered with the mouse as the selection is made: the alert's loop
// takes the release of the button that pressed the cell.
class WarningOnSelection : public CPListener {
public:
    explicit WarningOnSelection(QWidget* alert) : mAlert(alert) {}
    void ListenToMessage(CPBroadcaster&, OSType kind, std::int32_t number, void*) override {
        if (kind != cp_table_view_message::kKind || number != cp_table_view_message::kSelectionChanged)
            return;
        const QPoint at(5, 5);
        // The event says that the left button went up and that none is still down. It goes to the
        // alert's widget and is handled at once, inside the selection message, so the pressed
        // cell's widget never receives a release of its own.
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), QPointF(mAlert->mapToGlobal(at)), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(mAlert, &release);
    }

private:
    QWidget* mAlert;
};

TEST_F(CPTablePanesTest, NoMenuComesOnceAWarningTookTheButtonsRelease) {
    testing_views::HostWindow alert(100, 50);
    // The alert is declared first because the listener keeps a bare pointer to its widget and does
    // not own it.
    WarningOnSelection warning(alert.Widget());
    view.AddListener(&warning);
    platform::SetTickOverride(1000);
    // Well over a second later, had the hold gone on.
    QTimer later;
    later.setSingleShot(true);
    QObject::connect(&later, &QTimer::timeout, [] { platform::SetTickOverride(1100); });
    later.start(150);
    testing_views::PopupWatch watch;
    // Only the press is posted. The release comes from the listener, through the other widget, and
    // the grid has to notice by other means that the button is up.
    testing_views::PostLeftButton(Widget(Cells()), QPoint(150, 45), true);
    testing_views::ProcessEvents();
    EXPECT_EQ(watch.Shown(), 0);
    EXPECT_EQ(Selected(CPTableView::kTop), std::vector<std::string>{"2"});
    view.RemoveListener(&warning);
}

TEST_F(CPTablePanesTest, TheCornerPopsUpTheTableMenu) {
    testing_views::PopupChooser chooser([](QWidget* popup) {
        auto* menu = qobject_cast<QMenu*>(popup);
        ASSERT_NE(menu, nullptr);
        // The count includes separators, as QMenu lists them among its actions. Index 10 below is
        // therefore the eleventh action, counting from 0, and Return triggers the active one.
        EXPECT_EQ(menu->actions().size(), 18);
        menu->setActiveAction(menu->actions().at(10));  // "Afficher les séparateurs"
        QTest::keyClick(menu, Qt::Key_Return);
    });
    view.GetTopLeftView()->Click(&env, PanePoint{5, 5}, 1, 1, 0);
    EXPECT_TRUE(chooser.Acted());
    // Entry 4 is one of the every-third entries that carry a divider, so it shows that the menu
    // command took effect.
    EXPECT_TRUE(view.IsSeparatorEntry(CPTableView::kTop, 4));
}

TEST_F(CPTablePanesTest, AGridDragCarriesTheTableText) {
    class DragCells : public CPTableCellsView {
    public:
        using CPTableCellsView::CPTableCellsView;
        // Keeps the data here instead of handing it to a drag, which is why DragText can be called
        // with a null drag reference. The bytes come with a size and are copied by it, with no
        // need of a closing zero.
        void AddDragFlavor(CPDragItemRef, OSType flavor, const void* bytes, std::uint32_t size) override {
            type = flavor;
            text.assign(static_cast<const char*>(bytes), size);
        }
        OSType type = 0;
        std::string text;
    };
    rows.own = 2;
    columns.own = 2;
    OSType type = 0;
    std::string text;
    CPTableCellsView* grid = view.GetCellsView();
    {
        DragCells cells(table, view, nullptr, 9, 0, 0, 100, 100);
        cells.DragText(nullptr, 1);
        type = cells.type;
        text = cells.text;
    }
    // The result is copied out before the local pane is destroyed, and the view is then given its
    // own grid back so that it does not go on with a pane that is gone.
    view.SetCellsView(grid);
    EXPECT_EQ(type, FourCC("TEXT"));
    // Columns are separated by tabs, and each row ends with a carriage return, the last one
    // included. Two rows of two columns keep the expected text short.
    EXPECT_EQ(text, "r1c1v1\tr1c2v1\rr2c1v1\tr2c2v1\r");
}

TEST_F(CPTablePanesTest, APrintedPageHasNoTriangleMarkOrHighlightAndOnlyBlackText) {
    table.marks = {{1, 1}};
    view.GetSelection()->SelectCell(1, 1, 0);
    const auto strokes = [&](const std::array<int, 3>& color) {
        int count = 0;
        for (const Segment& s : Segments(context))
            count += s.color == color ? 1 : 0;
        return count;
    };
    // A highlight is recognised by an alpha below 1, so fully opaque drawing is not counted.
    const auto highlights = [&] {
        int count = 0;
        for (const auto& call : context.Named("SetAlpha"))
            count += call.numbers[0] < 1 ? 1 : 0;
        return count;
    };
    // On screen: the triangle, the mark, the highlight and the red texts.
    DrawOnScreen(*view.GetTopLeftView());
    // The screen is checked first to prove that the recorder sees the triangle, the mark and the
    // highlight. Without that, finding none of them on the printed page would say nothing.
    EXPECT_GT(strokes(kBlack), 0);
    context.Clear();
    DrawOnScreen(Cells());
    EXPECT_GT(strokes(kYellow), 0);
    EXPECT_GT(highlights(), 0);

    context.Clear();
    const Rect page{0, 0, 400, 600};
    std::uint16_t first = 0, last = 0;
    bool done = false;
    view.GetPageRange(page, first, last, done);
    // The page is 600 wide and 400 high. Beside the left strip of 120 there is room for 480, so
    // four columns of 100, and twelve columns take three pages. The rows need only 20 + 3 × 20 =
    // 80 of the height, so they add no pages.
    ASSERT_EQ(last, 3u);
    CPQuartzPrintGraphicEnv printEnv(&context, page);
    CPPrintPage one(1, true);
    view.PrintPage(nullptr, &one, &printEnv, page);
    EXPECT_EQ(strokes(kYellow), 0);
    EXPECT_EQ(highlights(), 0);
    const auto texts = context.Named("ShowText");
    ASSERT_FALSE(texts.empty());
    std::vector<std::string> shown;
    for (const auto& call : texts) {
        shown.push_back(call.text);
        // The table still asks for red here, so exact black shows that printing overrides the
        // cells' colour.
        EXPECT_EQ(call.color, (std::vector<double>{0, 0, 0})) << call.text;
    }
    // Page 1: four columns beside the left strip, every row below the top strip.
    EXPECT_NE(std::find(shown.begin(), shown.end(), "C4"), shown.end());
    EXPECT_EQ(std::find(shown.begin(), shown.end(), "C5"), shown.end());
    EXPECT_NE(std::find(shown.begin(), shown.end(), "r3c4v1"), shown.end());
    // The corner prints without its triangle: no black stroke in its 120 × 20 on the bottom-up page.
    for (const Segment& s : Segments(context)) {
        if (s.color == kBlack) {
            // On a page 400 high measured from the bottom, the 20 pixels of the corner lie above
            // 380.
            EXPECT_FALSE(s.x1 < 120 && s.y1 > 380) << s.x1 << "," << s.y1;
        }
    }
}

TEST_F(CPTablePanesTest, PrintingCutsATableIntoPagesRowBandByRowBand) {
    rows.own = 40;
    columns.own = 14;
    view.SetRowHeight(0, 40);
    testing_files::TempFolder folder;
    const std::string path = folder / "tableau.pdf";
    testing_print::ScriptedPrintPanels panels;
    panels.ExpectPrint(path);
    CPPrintHandler handler(&view, nullptr);
    handler.Print(true);

    const auto& pages = view.GetPages();
    ASSERT_GT(pages.GetCount(), 4u);
    // Row band by row band, each left to right.
    CPTableViewPrintInfos previous;
    pages.GetItem(1, previous);
    EXPECT_EQ(previous.firstColumn, 1);
    EXPECT_EQ(previous.firstRow, 1);
    // Pages count from 1. Each is compared with the one before: in the same band it starts at the
    // next column, and in a new band at column 1 and the next row. A page with columns 1 to 4, for
    // instance, is followed by one starting at 5. With the checks on the first and last page, this
    // shows that no row or column is skipped or printed twice.
    for (std::uint32_t i = 2; i <= pages.GetCount(); ++i) {
        CPTableViewPrintInfos p;
        pages.GetItem(i, p);
        if (p.firstRow == previous.firstRow) {
            EXPECT_EQ(p.firstColumn, previous.firstColumn + previous.columnCount) << i;
        } else {
            EXPECT_EQ(p.firstRow, previous.firstRow + previous.rowCount) << i;
            EXPECT_EQ(p.firstColumn, 1) << i;
        }
        previous = p;
    }
    EXPECT_EQ(previous.firstColumn + previous.columnCount - 1, 14);
    EXPECT_EQ(previous.firstRow + previous.rowCount - 1, 40);
    const auto document = platform::PdfDocument::Open(path);
    ASSERT_NE(document, nullptr);
    // The number of pages worked out in advance must match what was really written to the file,
    // and each page must also render.
    EXPECT_EQ(static_cast<std::uint32_t>(document->PageCount()), pages.GetCount());
    EXPECT_EQ(testing_views::RenderPdfToPngs(path, "table-print").size(), pages.GetCount());
}

// A row header noting each cell the grid draws, as "row,column".
class DrawnCellsHeader : public NamedHeader {
public:
    using NamedHeader::NamedHeader;
    void GetEntryCellText(std::int16_t entry, std::int16_t otherIndex, std::int16_t valueIndex, StringPtr text,
                          RGBColor& color, std::uint8_t& style, std::uint8_t& justification) override {
        // The header is given the row as its entry and the column as the other index, whichever
        // strip it is shown in, so one expected set serves both layouts. Repeated drawing of a
        // cell is noted once.
        drawn.insert(std::to_string(entry) + "," + std::to_string(otherIndex));
        NamedHeader::GetEntryCellText(entry, otherIndex, valueIndex, text, color, style, justification);
    }
    std::set<std::string> drawn;
};

// One changed cell draws that cell again and the Total and Cumul lines that add it up, whichever
// strip shows the rows; the rest of the grid stays as drawn.
TEST(CPTablePanesRedraw, AChangedCellDrawsItselfAndItsTotalsOnly) {
    struct Case {
        const char* what;
        bool totals;
        bool rowsOnTop;
        std::set<std::string> drawn;
    };
    // Five rows with Total (6) and Cumul (7), three columns with Total (4): cell (2, 3) changes.
    const std::set<std::string> withTotals = {"2,3", "6,1", "6,2", "6,3", "6,4", "7,1", "7,2", "7,3", "7,4",
                                              "1,4", "2,4", "3,4", "4,4", "5,4"};
    const Case cases[] = {
        {"no totals", false, false, {"2,3"}},
        {"totals, rows on the left", true, false, withTotals},
        {"totals, rows on top", true, true, withTotals},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_views::PaneHost host(1400, 600);
        TextTable table;
        DrawnCellsHeader rows(table, true, 5, "R");
        NamedHeader columns(table, false, 3, "C");
        rows.total = rows.cumul = c.totals;
        columns.total = c.totals;
        table.SetRowHeader(&rows);
        table.SetColumnHeader(&columns);
        CPTableView view(table, nullptr, c.rowsOnTop ? static_cast<CPTableHeader*>(&rows) : &columns,
                         c.rowsOnTop ? static_cast<CPTableHeader*>(&columns) : &rows, &host, nullptr, 1, 0, 0, 1400,
                         600);
        view.CreatePanes();
        host.Widget()->show();
        testing_views::ProcessEvents();
        // Showing the window draws the whole grid. The assertion proves that the header notes
        // those cells, and the clear below leaves only what the change draws again.
        ASSERT_FALSE(rows.drawn.empty()) << "the grid was drawn once shown";
        rows.drawn.clear();
        table.CellChanged(SetTableCell(2, 3));
        testing_views::ProcessEvents();
        EXPECT_EQ(rows.drawn, c.drawn);
        host.RemovePane(&view);
    }
}

// 12 months by 30 categories with Total and Cumul, shown, scrolled, a column edge dragged
// through the platform's line, and grabbed for a person to look at.
TEST(CPTablePanesScreen, AYearOfCategoriesIsShownScrolledAndResized) {
    testing_views::PaneHost host(700, 420);
    TextTable table;
    NamedHeader categories(table, true, 30, "Cat\x8Egorie ");
    NamedHeader months(table, false, 12, "Mois ");
    categories.total = categories.cumul = true;
    months.total = true;
    table.SetRowHeader(&categories);
    table.SetColumnHeader(&months);
    CPTableView view(table, nullptr, &months, &categories, &host, nullptr, 1, 0, 0, 700, 420);
    view.CreatePanes();
    view.FitRowsAndColumns();
    host.Widget()->show();
    testing_views::ProcessEvents();
    EXPECT_EQ(view.CountTopEntries(), 13);
    EXPECT_EQ(view.CountLeftEntries(), 32);

    // The width is read after fitting, which may have changed it, so the scroll distance and the
    // drag below are measured from the real column.
    const std::int16_t width = view.GetColumnWidth(0);
    platform::CocoaTableViewController& controller = *view.GetTableController();
    controller.ScrollTo(platform::ViewPoint{double(3 * width), double(5 * view.GetRowHeight(0))});
    testing_views::ProcessEvents();
    EXPECT_EQ(controller.GetScrollPosition().x, 3 * width);

    // The right edge of the first column shown, dragged 12 pixels to the right.
    CPTableHeaderView& top = *view.GetHeaderView(CPTableView::kTop);
    QWidget* strip = top.GetNSView()->GetWidget();
    QWidget* window = host.Widget();
    QWidget* background = controller.GetBackgroundView()->GetWidget();
    // Scrolling by exactly three widths puts column 4 at the left of the strip, with its right
    // edge at one column width. The press is one pixel before that edge, close enough to start a
    // resize.
    const QPoint press(width - 1, 8);
    QTest::mousePress(strip, Qt::LeftButton, Qt::NoModifier, press);
    // The position is followed in window coordinates because the press goes to the strip, while
    // the moves and the release go to the background view. Three steps of 4 make the 12 pixels
    // checked at the end.
    QPoint inWindow = strip->mapTo(window, press);
    for (int step = 0; step < 3; ++step) {
        inWindow += QPoint(4, 0);
        QMouseEvent move(QEvent::MouseMove, background->mapFrom(window, QPointF(inWindow)),
                         window->mapToGlobal(QPointF(inWindow)), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(background, &move);
    }
    QTest::mouseRelease(background, Qt::LeftButton, Qt::NoModifier, background->mapFrom(window, inWindow));
    testing_views::ProcessEvents();
    EXPECT_EQ(view.GetColumnWidth(0), width + 12);
    // The drag touched one edge, yet the strip grows by 12 for each of its 13 entries, the 12
    // months and the Total, because they share one width.
    EXPECT_EQ(top.GetNSView()->GetFrame().width, 13 * (width + 12));
    EXPECT_EQ(controller.GetHorizontalLine(), width + 12);
    EXPECT_FALSE(testing_views::GrabToPng(window, "table-year-by-category").empty());
}

}  // namespace
