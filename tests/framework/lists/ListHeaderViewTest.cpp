/*
 * Tests how the header view turns its width, the mouse and the drawing area into operations on its
 * header. A header that logs fits, width changes and clicks before passing them on stands behind
 * each view, and the five columns of AddColumns give the positions that the tables of cases rely
 * on. Mouse tracking is scripted beforehand, because Click and TrackColumnMove follow the mouse
 * until its release before they return. Drawing goes to a recording context, from which the tests
 * read the text shown and where it was put.
 */
#include "framework/graphics/CPQuartzGraphicEnv.h"
#include "framework/lists/CPListHeaderView.h"
#include "platform/input/MouseTracking.h"
#include "platform/views/Desktop.h"
#include "platform/views/PlatformView.h"

#include "tests/framework/lists/ListHeaderTesting.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/PaneHost.h"
#include "tests/testing/RecordingContext.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

using testing_lists::Add;
using testing_lists::Log;
using testing_pstring::P;

// Notes the header operations the view calls.
class WatchedHeader : public testing_lists::TestHeader {
public:
    void FitColumns(std::int16_t width) override {
        // Noted before the base class acts, so whatever it calls in turn is logged after this
        // entry.
        log.push_back("fit " + std::to_string(width));
        TestHeader::FitColumns(width);
    }
    void SetColumnWidth(std::int16_t index, std::uint16_t width) override {
        log.push_back("width " + std::to_string(index) + " " + std::to_string(width));
        TestHeader::SetColumnWidth(index, width);
    }
    bool GetColumnToolTip(std::int16_t, std::int16_t columnId, StringPtr text) override {
        if (columnId != 12)
            return false;
        // A Pascal string: the length 4, then the characters without a closing zero.
        text[0] = 4;
        std::memcpy(text + 1, "Jour", 4);
        return true;
    }
    bool HandleColumnClick(CPPane*, Point position, std::uint16_t, std::int16_t index) override {
        // Only the horizontal position is noted, and the base class is not called: a click leaves
        // the columns as they were.
        log.push_back("click " + std::to_string(index) + " at " + std::to_string(position.h));
        return true;
    }

    Log log;
};

class HeaderView : public CPListHeaderView {
public:
    HeaderView(CPListHeader* header, CPPaneContainer* host, std::int16_t width)
        : CPListHeaderView(header, nullptr, host, 1, PaneRect{0, 0, 20, width}, 0) {}
    CPListView* GetListView() override { return nullptr; }
};

// Column lefts: 0, 100, 180, 240, 330. Column 3 cannot change its width; column 5 is elastic.
void AddColumns(CPListHeader& header) {
    // The lefts are running sums of the widths: 0, then 100, 100 + 80 = 180, 180 + 60 = 240 and
    // 240 + 90 = 330. Changing a width here moves the positions used in the cases of the tests
    // below.
    Add(header, 11, "Nom", 100, 0, true, 20, 200);
    Add(header, 12, "Date", 80, 0, true, 20, 200);
    Add(header, 13, "Montant", 60, 0, true, 60, 60);
    Add(header, 14, "Libellé", 90, 0, true, 20, 200);
    Add(header, 15, "Note", 50, list_column_style::kElastic, true, 20, 400);
}

std::vector<std::int16_t> HeaderIds(CPListHeader& header) {
    std::vector<std::int16_t> ids;
    for (std::int16_t i = 1; i <= header.CountColumns(); ++i)
        ids.push_back(header.GetColumnID(i));
    return ids;
}

class ListHeaderViewTest : public ::testing::Test {
protected:
    ListHeaderViewTest() : host(1100, 100) {
        AddColumns(header);
        // Forgets what adding the columns logged, so that a test sees just its own operations.
        header.log.clear();
    }
    // Runs even when an assertion ends a test early, so a script left over cannot steer the next
    // test's mouse.
    ~ListHeaderViewTest() override { platform::StopMouseTrackingScript(); }

    // The mouse moves to each position across the view (its own points), then is released there.
    static void ScriptMouse(CPPane& view, const std::vector<int>& across) {
        QWidget* widget = view.GetNSView()->GetWidget();
        std::vector<platform::MouseStep> steps;
        // One step more than there are positions: the extra one repeats the last position with the
        // button released. {120, 131} gives 120, 131 and 131 released. The list must hold at least
        // one position, since an empty one would be read out of bounds.
        for (std::size_t i = 0; i <= across.size(); ++i) {
            const QPoint global = widget->mapToGlobal(QPoint(across[std::min(i, across.size() - 1)], 5));
            steps.push_back({double(global.x()), double(global.y()), i == across.size()});
        }
        platform::ScriptMouseTracking(steps);
    }

    testing_views::PaneHost host;
    WatchedHeader header;
    testing_views::RecordingContext context;
    CPQuartzGraphicEnv env{&context, Rect{0, 0, 20, 1000}, true};
};

TEST_F(ListHeaderViewTest, NarrowViewFitsOnlyOnColumnMessages) {
    // Without columns, so that fitting them changes nothing.
    WatchedHeader empty;
    HeaderView view(&empty, &host, 10);
    for (std::int32_t message = 1; message <= 9; ++message) {
        std::int16_t index = 1;
        // Every message carries an index, whether or not its kind needs one, so the parameter is
        // never null.
        empty.BroadcastMessage(cp_list_header_message::kKind, message, &index);
    }
    EXPECT_EQ(empty.log, (Log{"fit 10", "fit 10", "fit 10", "fit 10"})) << "from 1, 3, 4 and 7 only";

    empty.log.clear();
    // The narrow view is still listening to the same header here. A single "fit 400" therefore
    // also shows that it stayed quiet.
    HeaderView wide(&empty, &host, 400);
    empty.Refresh();
    EXPECT_EQ(empty.log, (Log{"fit 400"})) << "only the wide view fits on 'LSTH' 9";
}

TEST_F(ListHeaderViewTest, ResizedViewFitsItsColumnsAtOnce) {
    HeaderView view(&header, &host, 300);
    header.log.clear();
    view.ResizeTo(400, 20, false);
    ASSERT_FALSE(header.log.empty());
    // Only the last entry is compared: the resize may fit more than once, but it has to end at the
    // new width.
    EXPECT_EQ(header.log.back(), "fit 400");
}

TEST_F(ListHeaderViewTest, CursorKindsAlongTheHeader) {
    HeaderView view(&header, &host, 1000);
    struct Case {
        std::int16_t h;
        std::int16_t kind;
        const char* why;
    };
    // Edges count on both sides: 98 and 102 both belong to the edge at 100, which resizes the
    // column on its left. Kind 5 is expected over a body, 7 over an edge that can be dragged, and
    // 1 where there is nothing to resize.
    const Case cases[] = {
        {1, 5, "the first column's left points are its body"},
        {50, 5, "a body"},
        {98, 7, "the first column's right edge"},
        {102, 7, "the second column's left points resize the first"},
        {181, 7, "the third's left points resize the second"},
        {238, 1, "the third column keeps its width"},
        {242, 1, "nor from the fourth's left points"},
        {331, 7, "the fifth's left points resize the fourth"},
        {378, 1, "an elastic column keeps its width"},
        {900, 1, "past the last column"},
    };
    for (const Case& c : cases) {
        PaneRect area;
        // Starts from a kind that no case expects, so a call that sets no cursor fails instead of
        // passing on the previous case's value.
        platform::SetCursorKind(3);
        view.AdjustCursor(PanePoint{5, c.h}, area);
        EXPECT_EQ(platform::GetCursorKind(), c.kind) << c.why;
    }
}

TEST_F(ListHeaderViewTest, PressesNearAnEdgeResizeTheColumnOnTheirLeft) {
    struct Case {
        std::int16_t h;
        std::vector<int> mouse;
        Log log;
        const char* why;
    };
    // The new width is the release position less the column's left, not the distance dragged.
    // Column 1 starts at 0, so a press at 101 released at 131 gives 131, and 500 is held to the
    // maximum of 200. Where no resize starts and no click is noted, the expected log is empty.
    const Case cases[] = {
        {2, {2}, {"click 1 at 2"}, "the first column's left points start no resize"},
        {101, {120, 131}, {"width 1 131"}, "the second column's left points resize the first"},
        {99, {150}, {"width 1 150"}, "the first column's right edge"},
        {101, {160, 500}, {"width 1 200"}, "the edge stops at the maximum"},
        {101, {101}, {}, "released where it began"},
        {101, {140, 101}, {}, "back where it began"},
        {238, {290}, {}, "a column whose minimum is its maximum"},
        {242, {290}, {}, "nor from its right neighbour"},
        {378, {420}, {}, "an elastic column"},
    };
    for (const Case& c : cases) {
        // A new header for each case, since a width set by one would shift the edges of the next.
        WatchedHeader fresh;
        AddColumns(fresh);
        HeaderView view(&fresh, &host, 1000);
        fresh.log.clear();
        ScriptMouse(view, c.mouse);
        EXPECT_TRUE(view.Click(&env, PanePoint{5, c.h}, 1, 1, 0)) << c.why;
        platform::StopMouseTrackingScript();
        // The empty check comes first because front() needs an entry. Logs that start otherwise
        // are left whole, so an unexpected fit or click still fails the comparison.
        if (!fresh.log.empty() && fresh.log.front().rfind("width", 0) == 0)
            fresh.log.resize(1);  // the refit that follows the change
        EXPECT_EQ(fresh.log, c.log) << c.why;
    }
}

TEST_F(ListHeaderViewTest, DraggedColumnsDropBeforeTheirTarget) {
    struct Case {
        std::int16_t from;
        int to;
        std::vector<std::int16_t> ids;
    };
    // The middles of the columns: 50, 140, 210, 285, and 355 for the fifth.
    const Case cases[] = {
        {2, 210, {11, 13, 12, 14, 15}},
        {2, 355, {11, 13, 14, 12, 15}},
        {5, 140, {11, 15, 12, 13, 14}},
        {2, 140, {11, 12, 13, 14, 15}},
        {5, 990, {11, 12, 13, 14, 15}},
        {1, 990, {12, 13, 14, 15, 11}},
    };
    for (const Case& c : cases) {
        WatchedHeader fresh;
        AddColumns(fresh);
        HeaderView view(&fresh, &host, 1000);
        // Column 2 is pressed at 100 + 10 = 110; the script then passes 115 before it reaches the
        // drop position.
        const std::int16_t start = static_cast<std::int16_t>(fresh.GetColumnLeft(c.from) + 10);
        ScriptMouse(view, {start + 5, c.to});
        view.TrackColumnMove(&env, c.from, Point{5, start});
        platform::StopMouseTrackingScript();
        // The ids travel with their columns, so their order shows the result of the drop. 990 lies
        // past the last column: the first column goes to the end from there, while the fifth is
        // already at the end and stays.
        EXPECT_EQ(HeaderIds(fresh), c.ids) << "column " << c.from << " dropped at " << c.to;
    }
}

TEST_F(ListHeaderViewTest, ToolTipsCoverTheirColumn) {
    HeaderView view(&header, &host, 1000);
    CPPString text;
    PaneRect area;
    ASSERT_TRUE(view.GetHelpText(PanePoint{5, 150}, text, area));
    EXPECT_EQ(testing_pstring::Bytes(text), "Jour");
    // The area is the extent of the second column, 100 to 100 + 80, and not just the point asked
    // about.
    EXPECT_EQ(area.left, 100);
    EXPECT_EQ(area.right, 180);
    EXPECT_FALSE(view.GetHelpText(PanePoint{5, 50}, text, area)) << "a column without a tip";
    EXPECT_FALSE(view.GetHelpText(PanePoint{5, 900}, text, area)) << "past the last column";
}

TEST_F(ListHeaderViewTest, TitleRoomAndShortForms) {
    HeaderView view(&header, &host, 1000);
    struct Case {
        std::string title;
        std::int16_t width;
        bool pressed;
        std::uint16_t style;
        std::vector<std::string> shown;
    };
    // Titles are drawn at size 9: 4.5 points a character.
    const Case cases[] = {
        {"ABCDEFGHIJ", 18, true, 0, {}},
        // A shortened title says so: its ellipsis takes the room of a letter.
        {"ABCDEFGHIJ", 40, true, 0, {"ABC\xE2\x80\xA6"}},
        {"ABCDEFGHIJ", 40, false, 0, {"ABCDEF\xE2\x80\xA6"}},
        {"ABCDEFGHIJ", 40, false, 1 << 2, {"\xE2\x80\xA6" "EFGHIJ"}},
        {"Montant (EUR)", 200, false, 0, {"Montant"}},
        {"Pointé [coche]", 200, false, 0, {"coche"}},
        {"Vide [", 200, false, 0, {}},
        {"Image [x]", 200, false, list_column_style::kPicture, {}},
        {"Aucun", 200, false, 3, {}},
    };
    for (const Case& c : cases) {
        context.Clear();
        view.DrawColumnHeader(&env, 1, 11, P(c.title), c.style, c.pressed, false, Rect{0, 10, 20, static_cast<std::int16_t>(10 + c.width)});
        // Collects every text drawn, so an empty expectation means that no text at all reached the
        // context.
        std::vector<std::string> shown;
        for (const auto& call : context.Named("ShowText"))
            shown.push_back(call.text);
        EXPECT_EQ(shown, c.shown) << c.title << " in " << c.width;

    }
}

TEST_F(ListHeaderViewTest, TitlesSitFourPointsAboveTheBottom) {
    HeaderView view(&header, &host, 1000);
    struct Case {
        std::uint16_t style;
        double x;
    };
    // "Nom" is 13.5 wide: the centred text starts at 10 + (100 - 13) / 2.
    const Case cases[] = {{0, 14}, {1, 110 - 4 - 13}, {2, 10 + 43}};
    // Style 0 starts 4 points inside the left edge, style 1 ends 4 points before the right one,
    // and style 2 is centred. The halving is whole: 87 / 2 gives 43, hence 53.
    for (const Case& c : cases) {
        context.Clear();
        view.DrawColumnHeader(&env, 1, 11, P("Nom"), c.style, false, false, Rect{0, 10, 20, 110});
        const auto shown = context.Named("ShowText");
        // Stops here when nothing was drawn, as the next lines read the first entry.
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].numbers[0], c.x) << "style " << c.style;
        EXPECT_EQ(shown[0].numbers[1], 16);
    }
}

}  // namespace
