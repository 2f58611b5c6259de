/*
 * Tests a list view whose columns come from a separate header object, driving it through drawing,
 * clicks, export, commands, printing and drags. A list subclass supplies cell texts from a
 * replaceable function and logs the calls it receives, while a recording context keeps the drawing
 * operations so that texts, positions, sizes and colours can be compared. The fixture joins one
 * host, one header with a hidden column and one list; a last group builds a header from a record
 * structure and follows the user's column changes into the stored form. Line numbers need care:
 * cell texts and ExportLine count from 1, but selection, clicks and ExportLines count from 0.
 */
#include "framework/foundation/io/CPDataEncoding.h"
#include "framework/foundation/io/CPFormattedStream.h"
#include "framework/foundation/io/CPMemoryStream.h"
#include "framework/graphics/CPPrinting.h"
#include "framework/graphics/CPQuartzGraphicEnv.h"
#include "framework/lists/CPListWithHeaderView.h"
#include "framework/storage/describe/CPDataStructure.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "framework/storage/store/CocoaResourceStorage.h"
#include "platform/graphics/PdfDocument.h"
#include "platform/graphics/qt/PainterContext.h"
#include "platform/text/StringBridge.h"
#include "platform/views/CocoaListViewController.h"
#include "platform/views/qt/ListTableViews.h"

#include "tests/framework/lists/ListHeaderTesting.h"
#include "tests/framework/storage/describe/DataStructureTesting.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/PaneHost.h"
#include "tests/testing/RecordingContext.h"
#include "tests/testing/ScriptedPrintPanels.h"
#include "tests/testing/StreamTesting.h"
#include "tests/testing/TempFolder.h"
#include "tests/testing/ViewTesting.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using testing_lists::Add;
using testing_lists::Log;
using testing_pstring::Bytes;
using testing_pstring::P;

// Redefines its three columns whenever it is refreshed, as the application's headers do.
class DefaultingHeader : public testing_lists::TestHeader {
public:
    // The columns are defined first, so the base refresh already works on these three. The fixture
    // starts with four other columns, which is how a test can tell that the defaults came back.
    void Refresh() override {
        DefineColumn(1, false, true, 120, 20, 300, P("Date"), 0, 0);
        DefineColumn(2, false, true, 200, 20, 400, P("Libell\x8E"), 0, 0);
        DefineColumn(3, false, true, 90, 20, 200, P("Montant"), 1, 0);
        TestHeader::Refresh();
    }
};

// Cells "<column id>:<line>", unless a test gives its own texts.
class TextList : public CPListWithHeaderView {
public:
    // The header goes to the base and is also kept here for GetHeader. While the base constructor
    // runs, a virtual call doesn't reach this class's GetHeader, and mHeader isn't set yet, so
    // construction has to rely on the argument.
    TextList(CPPaneContainer* host, CPListHeader* header, std::int32_t width, std::int32_t height)
        : CPListWithHeaderView(nullptr, host, 1, 0, 0, width, height, 0, header), mHeader(header) {}

    CPListHeader* GetHeader() override { return mHeader; }
    using CPListWithHeaderView::DrawCellText;
    void GetCellText(std::int32_t line, std::int16_t columnId, StringPtr text) override {
        const std::string cell = texts ? texts(line, columnId) : std::to_string(columnId) + ":" + std::to_string(line);
        const CPPString p = P(cell);
        std::memcpy(text, static_cast<ConstStringPtr>(p), std::size_t{p.Length()} + 1);
    }
    // The size is set after the base has prepared the environment, so it replaces whatever size
    // the base chose. Tests that draw a cell directly must call this first, or the widths they
    // expect don't hold.
    void PrepareLineDrawing(CPGraphicEnv* env, std::int32_t line) override {
        CPListWithHeaderView::PrepareLineDrawing(env, line);
        env->SetTextSize(cellSize);
    }
    // Returning false refuses the edit, and the tests see that answer come back from HandleClick.
    // The log writes h before v, the reverse of the order in which a Point is initialised.
    bool AcceptsCellEdit(std::int32_t line, std::int16_t columnId, Point point, bool, std::uint16_t) override {
        log.push_back("cell " + std::to_string(line) + " " + std::to_string(columnId) + " at " +
                      std::to_string(point.h) + "," + std::to_string(point.v));
        return false;
    }
    void HandleCellContextClick(std::int32_t line, std::int16_t columnId, Point point) override {
        log.push_back("context " + std::to_string(line) + " " + std::to_string(columnId) + " at " +
                      std::to_string(point.h));
    }
    // Notes the page number and rectangle before the base prints. The rectangle is overwritten by
    // each page, so after a job it holds the last one, from which a test can work out the page
    // count without knowing the paper size.
    void PrintPage(CPGraphicEnv* env, const Rect& pageRect, std::int32_t page) override {
        printed.push_back(page);
        printedRect = pageRect;
        CPListWithHeaderView::PrintPage(env, pageRect, page);
    }

    // An empty function means the default "id:line" texts. A lambda put here may capture a test's
    // locals by reference, so it must not be called once they are gone.
    std::function<std::string(std::int32_t line, std::int16_t columnId)> texts;
    std::int16_t cellSize = 12;
    Log log;
    std::vector<std::int32_t> printed;
    Rect printedRect;

private:
    CPListHeader* mHeader;
};

class ListWithHeaderViewTest : public ::testing::Test {
protected:
    // Columns 1, 3 and 4 are visible with widths 100, 150 and 80; column 2 is hidden, so a result
    // that includes it shows up at once. Lines are 16 points high, which the row, page and
    // baseline figures in the tests depend on.
    ListWithHeaderViewTest() : host(700, 400), list(&host, &header, 600, 300) {
        header.list = &list;
        Add(header, 1, "Date", 100);
        Add(header, 2, "Cach\x8E", 70, 0, false);
        Add(header, 3, "Libell\x8E", 150);
        Add(header, 4, "Montant", 80, 1);
        list.SetLineHeight(16);
        list.SetLineCount(10);
    }

    // Gives the texts in the order they were drawn since the context was last cleared, in UTF-8,
    // although the cells supply Mac Roman bytes.
    std::vector<std::string> Shown() {
        std::vector<std::string> shown;
        for (const auto& call : context.Named("ShowText"))
            shown.push_back(call.text);
        return shown;
    }

    // The order of these members matters: the list is built from the addresses of the host and the
    // header, and as members are destroyed in reverse, it goes before both of them.
    testing_views::PaneHost host;
    DefaultingHeader header;
    TextList list;
    testing_views::RecordingContext context;
};

// The style's two low bits place the text: 0 left, 1 right, 2 centred, 3 draws nothing. The next
// two choose the cut: 1 at the start, 0 and 3 at the end. A cell normally loses 4 points on each
// side, so one 30 wide leaves 22, room for three characters of 6, ellipsis included. At 12 wide
// the whole width counts, yet the text still starts 4 points in.
TEST_F(ListWithHeaderViewTest, CellsCutAndPlaceTheirText) {
    struct Case {
        const char* what;
        std::int16_t left;
        std::int16_t right;
        std::uint16_t style;
        std::string text;
        std::vector<std::string> shown;
        double x;
    };
    // Size 12: 6 points a character.
    const Case cases[] = {
        // A shortened text ends in an ellipsis (begins with it when cut at the start).
        {"12 wide: all 12 points", 10, 22, 0, "ABCDEFGH", {"A\xE2\x80\xA6"}, 10 + 4},
        {"13 wide: 5 points, too few for the ellipsis", 10, 23, 0, "ABCDEFGH", {}, 0},
        {"left aligned", 10, 110, 0, "Abc", {"Abc"}, 10 + 4},
        {"right aligned", 10, 110, 1, "Abc", {"Abc"}, 110 - 4 - 18},
        {"centred", 10, 110, 2, "Abc", {"Abc"}, (10 + 110 - 18) / 2},
        {"no alignment", 10, 110, 3, "Abc", {}, 0},
        {"cut at the start", 10, 40, 1 << 2, "ABCDEFGH", {"\xE2\x80\xA6" "GH"}, 14},
        {"cut with an ellipsis", 10, 40, 3 << 2, "ABCDEFGH", {"AB\xE2\x80\xA6"}, 14},
    };
    for (const Case& c : cases) {
        CPQuartzGraphicEnv env(&context, Rect{0, 0, 16, 600}, true);
        list.texts = [&](std::int32_t, std::int16_t) { return c.text; };
        list.PrepareLineDrawing(&env, 1);
        // Cleared after the line is prepared, so that what is recorded comes from the cell alone.
        context.Clear();
        list.DrawCell(&env, 1, 1, Rect{0, c.left, 16, c.right}, c.style, false);
        EXPECT_EQ(Shown(), c.shown) << c.what;
        if (!c.shown.empty()) {
            EXPECT_EQ(context.Named("ShowText")[0].numbers[0], c.x) << c.what;
            // Ascent 10 at size 12: the baseline lies (16 - 10) / 2 above the bottom.
            EXPECT_EQ(context.Named("ShowText")[0].numbers[1], 16 - 3) << c.what;
        }
        // A list that keeps the text's width draws the same, and measures a text only once.
        const CPPString text = P(c.text);
        // A width of -1 stands for a text not measured yet. The first call replaces it with the
        // full width of the uncut text, 48 for "ABCDEFGH", even when less or nothing is drawn; the
        // second call is given that value back.
        std::int16_t width = -1;
        for (int time = 1; time <= 2; ++time) {
            context.Clear();
            list.DrawCellText(&env, text, width, Rect{0, c.left, 16, c.right}, c.style, false);
            EXPECT_EQ(Shown(), c.shown) << c.what << ", width kept, time " << time;
            if (!c.shown.empty()) {
                EXPECT_EQ(context.Named("ShowText")[0].numbers[0], c.x) << c.what << ", width kept";
            }
            EXPECT_EQ(width, static_cast<std::int16_t>(6 * c.text.size())) << c.what;
            // Checked just for texts shown whole, where the kept width is enough to place them. A
            // text that must be cut may still need its shorter forms measured.
            if (time == 2 && c.shown == std::vector<std::string>{c.text}) {
                EXPECT_TRUE(context.Named("MeasureText").empty()) << c.what << ": measured again";
            }
        }
    }
}

TEST_F(ListWithHeaderViewTest, SelectedCellsTakeTheHighlightColourOnlyWhenActive) {
    const std::vector<double> black{0, 0, 0};
    // A 16-bit colour component is divided by 65536, so full white comes out just under 1.
    const std::vector<double> white{65535 / 65536.0, 65535 / 65536.0, 65535 / 65536.0};
    // Draws one cell in a fresh environment and returns the colour of its text. at(0) throws if no
    // text was drawn, so a missing cell fails the test instead of passing for a colour.
    auto colour = [&](bool selected) {
        CPQuartzGraphicEnv env(&context, Rect{0, 0, 16, 600}, true);
        list.PrepareLineDrawing(&env, 1);
        context.Clear();
        list.DrawCell(&env, 1, 1, Rect{0, 0, 16, 100}, 0, selected);
        return context.Named("ShowText").at(0).color;
    };
    EXPECT_EQ(colour(false), black);
    EXPECT_EQ(colour(true), black) << "the table has no focus";
    list.SetAlwaysActiveLook(true);
    EXPECT_EQ(colour(true), white);
    EXPECT_EQ(colour(false), black);
    // The forced look is taken back first, so the white expected at the end can come only from the
    // table's focus. Focus in turn needs an active window and a round of events before it can be
    // relied on.
    list.SetAlwaysActiveLook(false);
    QWidget* table = list.GetListController()->GetTableView();
    table->window()->activateWindow();
    table->setFocus();
    testing_views::ProcessEvents();
    ASSERT_TRUE(list.GetListController()->TableHasFocus());
    EXPECT_EQ(colour(true), white);
}

// A Point is {v, h}, so {7, 130} lies 130 across. The cell receives h from its own column's left
// edge: 130 - 100 = 30 in column 3, and 260 - 250 = 10 in column 4.
TEST_F(ListWithHeaderViewTest, ClicksReachTheCellUnderThem) {
    // Visible columns: 1 at 0, 3 at 100 (2 is hidden), 4 at 250.
    EXPECT_FALSE(list.HandleClick(3, Point{7, 130}, false, 0));
    list.HandleContextClick(3, Point{7, 260});
    // The last column takes what the table's width leaves.
    const auto end = static_cast<std::int16_t>(header.GetColumnLeft(5));
    EXPECT_FALSE(list.HandleClick(3, Point{7, static_cast<std::int16_t>(end + 20)}, false, 0));
    EXPECT_EQ(list.log, (Log{"cell 3 3 at 30,7", "context 3 4 at 10", "cell 3 0 at 20,7"}));
}

TEST_F(ListWithHeaderViewTest, AClickFarDownALongListReachesTheCellWithThePointInItsRow) {
    // Line 15,001 starts 240,016 points down: the table's height is past 16 bits.
    list.SetLineCount(16000);
    platform::CocoaNSTableView* table = list.GetListController()->GetTableView();
    table->LayOutNow();
    // The table's model holds visible columns only, so model column 1 is the column with id 3. Its
    // rows count from 0, as do the lines passed to the click handlers.
    const QModelIndex index = table->model()->index(15001, 1);
    table->scrollTo(index);
    testing_views::ProcessEvents();
    const QRect cell = table->visualRect(index);
    // The click lies 4 points below the row's top, but the cell is told height - 4: through the
    // table, v is counted up from the row's bottom. The height is read from the table, not assumed
    // to be 16.
    testing_views::Click(table->viewport(), QPoint(cell.left() + 30, cell.top() + 4));
    EXPECT_EQ(list.log, Log{"cell 15001 3 at 30," + std::to_string(cell.height() - 4)});
}

// A record is the visible columns' texts with tabs between them and a return at the end. A text
// that throws drops its column and its tab, and the rest of the record is still written.
TEST_F(ListWithHeaderViewTest, ExportWritesTheVisibleColumnsAsRecords) {
    CPHandleStream bytes(true, true);
    CPTabCrStream stream(bytes, true);
    list.texts = [](std::int32_t line, std::int16_t id) -> std::string {
        if (line == 5 && id == 3)
            throw std::runtime_error("no text");
        return std::to_string(id) + "-" + std::to_string(line);
    };
    list.ExportLine(5, stream);
    EXPECT_EQ(testing_stream::Content(bytes), "1-5\t4-5\r") << "the column whose text fails is left out";

    CPHandleStream selectedBytes(true, true);
    CPTabCrStream selected(selectedBytes, true);
    // Lines are selected from 0 but their texts count from 1, so 6 and 1 export as 7 and 2. The
    // second call adds to the selection, and the records follow the list's order, not the order of
    // selecting.
    list.SelectLine(6, true);
    list.SelectLine(1, true);
    list.ExportSelectedLines(selected);
    EXPECT_EQ(testing_stream::Content(selectedBytes), "1-2\t3-2\t4-2\r1-7\t3-7\t4-7\r");

    testing_lists::TestHeader empty;
    TextList bare(&host, &empty, 200, 100);
    CPHandleStream none(true, true);
    CPTabCrStream noneStream(none, true);
    bare.ExportLine(1, noneStream);
    EXPECT_EQ(testing_stream::Content(none), "") << "no visible column, no record";
}

// Command 600 brings back the header's own three columns in place of the fixture's four, and
// command 16 selects all lines. The enabled flag is reset between the two, so the second check
// can't pass on the first one's answer.
TEST_F(ListWithHeaderViewTest, CommandsSelectAllAndRestoreTheDefaultColumns) {
    bool enabled = false;
    bool marked = false;
    ASSERT_TRUE(list.ValidateCommand(600, enabled, marked));
    EXPECT_TRUE(enabled);
    ASSERT_TRUE(list.ProcessCommand(600));
    ASSERT_EQ(header.CountColumns(), 3);
    EXPECT_EQ(testing_lists::FullTitle(header, 2), "Libell\x8E");
    EXPECT_EQ(testing_lists::ItemOf(header, 3).wantedWidth, 90);

    enabled = false;
    ASSERT_TRUE(list.ValidateCommand(16, enabled, marked));
    EXPECT_TRUE(enabled);
    ASSERT_TRUE(list.ProcessCommand(16));
    for (std::int32_t line = 0; line < 10; ++line)
        EXPECT_TRUE(list.IsLineSelected(line)) << line;
}

// The header is filled before the list exists, so the list's construction already meets all five
// columns. Their widths add up to 17 + 150 + 100 + 70 + 90 = 427, well within the list's 650.
TEST_F(ListWithHeaderViewTest, AListMadeOverAWideHeaderKeepsEveryColumn) {
    // Five columns whose least widths want more than a small stand-in frame: fitted to anything but
    // the list's own frame, the last ones would be hidden for good.
    testing_lists::TestHeader wide;
    Add(wide, 1, "S", 17, 0, true, 17, 17);
    Add(wide, 2, "Libell\x8E", 150);
    Add(wide, 3, "Type", 100, 0, true, 70);
    Add(wide, 4, "Tous les", 70, 1);
    Add(wide, 5, "Montant", 90, 1);
    TextList made(&host, &wide, 650, 200);
    wide.list = &made;
    testing_views::ProcessEvents();
    EXPECT_EQ(wide.CountVisibleColumns(), 5);
    const auto* table = static_cast<QAbstractItemView*>(made.GetNSView()->GetWidget());
    EXPECT_EQ(table->model()->columnCount(), 5);
}

// A page 360 high less the band of 18 leaves 342, which holds 21 whole lines of 16. So 95 lines
// need 5 pages, 21 lines exactly fill one, and a 22nd starts another.
TEST_F(ListWithHeaderViewTest, PagesLeaveRoomForTheHeaderBand) {
    EXPECT_EQ(list.GetHeaderHeight(), 18);
    list.SetLineCount(95);
    std::uint16_t first = 0;
    std::uint16_t last = 0;
    bool flag = true;
    list.GetPageRange(Rect{0, 0, 360, 500}, first, last, flag);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 5) << "21 lines a page";
    list.SetLineCount(21);
    list.GetPageRange(Rect{0, 0, 360, 500}, first, last, flag);
    EXPECT_EQ(last, 1);
    list.SetLineCount(22);
    list.GetPageRange(Rect{0, 0, 360, 500}, first, last, flag);
    EXPECT_EQ(last, 2);
}

TEST_F(ListWithHeaderViewTest, APrintedPageCarriesTheHeaderInTheCellsFont) {
    list.cellSize = 10;
    list.SetLineCount(30);
    const Rect page{0, 0, 360, 500};
    CPQuartzPrintGraphicEnv env(&context, page);
    CPPrintPage one(1, true);
    // The call names the base because the three-argument PrintPage declared in TextList hides this
    // four-argument one from ordinary lookup.
    list.CPPrintable::PrintPage(nullptr, &one, &env, page);

    const auto texts = context.Named("ShowText");
    std::vector<std::string> titles;
    // Titles are told from cell texts by their baseline alone: 14 points below the top of the
    // page, or 4 above the bottom of the 18-point band. On a bottom-up page that is 346.
    for (const auto& call : texts)
        if (call.numbers[1] == 360 - (18 - 4)) {
            titles.push_back(call.text);
            EXPECT_EQ(call.numbers[3], 10) << "the cells' size";
        }
    EXPECT_EQ(titles, (std::vector<std::string>{"Date", "Libellé", "Montant"}));
    // Column 1's texts begin with "1:", so there is one of them for each printed line, and 21 of
    // the 30 lines fit on this page.
    std::vector<std::string> lines;
    for (const auto& call : texts)
        if (call.text.rfind("1:", 0) == 0)
            lines.push_back(call.text);
    ASSERT_EQ(lines.size(), 21u);
    EXPECT_EQ(lines.front(), "1:1");
    EXPECT_EQ(lines.back(), "1:21");
    // The lines' frame: from the band's last point down the page, on the bottom-up page.
    const auto frames = context.Named("StrokeRect");
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.back().numbers, (std::vector<double>{0, 0, 499, 360 - 17 - 1}));
}

TEST_F(ListWithHeaderViewTest, PrintsEveryPageToThePrintPanelsFile) {
    list.SetLineCount(95);
    testing_files::TempFolder folder;
    const std::string path = folder / "liste.pdf";
    testing_print::ScriptedPrintPanels panels;
    panels.ExpectPrint(path);
    CPPrintFormat format;
    CPPrintHandler handler(&list, &format);
    handler.Print(true);

    std::uint16_t first = 0;
    std::uint16_t last = 0;
    bool flag = false;
    // The expected page count is worked out from the rectangle the job really used, so the test
    // holds for any paper size. The pages must then have come once each, in order from 1, and the
    // file must have as many.
    list.GetPageRange(list.printedRect, first, last, flag);
    ASSERT_EQ(list.printed.size(), last);
    for (std::size_t i = 0; i < list.printed.size(); ++i)
        EXPECT_EQ(list.printed[i], static_cast<std::int32_t>(i + 1));
    const auto document = platform::PdfDocument::Open(path);
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->PageCount(), last);
    EXPECT_EQ(testing_views::RenderPdfToPngs(path, "list-with-header-print").size(), last);
}

TEST_F(ListWithHeaderViewTest, ACancelledPrintPanelPrintsNothing) {
    testing_print::ScriptedPrintPanels panels;
    // No path stands for a panel the user cancels. The handler is also given no print format here.
    panels.ExpectPrint(std::nullopt);
    CPPrintHandler handler(&list, nullptr);
    handler.Print(true);
    EXPECT_TRUE(list.printed.empty());
}

TEST_F(ListWithHeaderViewTest, CornerViewShowsItsPicture) {
    CPListWithHeaderDisplayView corner(&list, 2);
    EXPECT_EQ(corner.GetListView(), &list);
    CPQuartzGraphicEnv env(&context, Rect{0, 0, 16, 16}, true);
    corner.Draw(&env, PaneRect{0, 0, 16, 16}, PaneRect{0, 0, 16, 16});
    const auto images = context.Named("DrawImage");
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].text, "list_display.tiff");
    EXPECT_FALSE(platform::LoadNamedImage("list_display.tiff").isNull()) << "our own picture, by its base name";
}

// One column per field of a structure: titled with the field's name, numbers and dates to the
// right; the first fields shown, the others kept hidden for the user to show.
class DescribedHeader : public testing_lists::TestHeader {
public:
    DescribedHeader(CPDataStructure& structure, std::int16_t shown) : mStructure(structure), mShown(shown) {}

    // The field's number serves as the column id, and the test's text function relies on this when
    // it passes the id on as a field number. Text fields get 150 points and the left side, other
    // types 90 and the right.
    void Refresh() override {
        for (std::int16_t n = 1; n <= mStructure.GetFieldCount(); ++n) {
            Str255 name;
            mStructure.GetFieldName(n, name);
            OSType key = 0;
            OSType type = 0;
            std::int32_t offset = 0;
            std::int32_t size = 0;
            mStructure.GetFieldInfo(n, key, type, offset, size);
            const bool text = type == cp_field_type::kPString;
            DefineColumn(n, false, n <= mShown, text ? 150 : 90, 20, 400, name, text ? 0 : 1, 0);
        }
        TestHeader::Refresh();
    }

private:
    CPDataStructure& mStructure;
    std::int16_t mShown;
};

// A list of a set's records, its columns from the set's structure, shown by the platform table;
// the user's widths and order go to the header's stored form.
TEST(ListWithHeaderScreenTest, TheUsersColumnsReachTheStoredHeader) {
    testing_views::PaneHost host(620, 220);
    CocoaResourceStorage storage{false};
    CPResourceSet_T<testing_describe::WideRecord> set{&storage, FourCC("LARG")};
    const char* names[] = {"Alimentation", "Loyer", "Salaire", "Transports", "Loisirs", "Imp\x99ts"};
    for (std::int16_t id = 1; id <= 6; ++id) {
        const testing_describe::WideRecord record = testing_describe::FilledWideRecord(id);
        set.Add(id, P(names[id - 1]), record);
    }
    testing_describe::WideStructure structure(&set);
    DescribedHeader header(structure, 4);
    TextList list(&host, &header, 600, 200);
    header.list = &list;
    list.texts = [&](std::int32_t line, std::int16_t column) {
        Str255 text;
        structure.GetFieldText(set.GetIDAt(line, true), column, text, false);
        return Bytes(text);
    };
    header.Refresh();
    list.SetResourceSet(&set);
    ASSERT_EQ(list.GetLineCount(), 6);
    platform::CocoaNSTableView* table = list.GetListController()->GetTableView();
    table->LayOutNow();
    auto* headerView = table->horizontalHeader();
    ASSERT_EQ(headerView->count(), 4) << "the shown fields";

    // Section 0 is the column with id 1, which becomes 180 wide. Then the section in third place,
    // id 3, moves to the front, so the shown order turns from 1, 2, 3, 4 into 3, 1, 2, 4.
    headerView->resizeSection(0, 180);
    headerView->moveSection(2, 0);
    testing_views::ProcessEvents();
    testing_views::GrabToPng(host.Widget(), "list-with-header");

    CPHandleStream stored(true, true);
    header.Write(stored, CPDataEncoding::BigEndian());
    // Writing leaves the stream at its end, so it must be rewound before another header can read
    // it. That header starts without columns, so what it reports comes from the stored bytes.
    stored.SetPosition(0, CPStream::kFromStart);
    testing_lists::TestHeader read;
    read.Read(stored, CPDataEncoding::BigEndian());
    // Hidden fields are stored as well, so the count is that of the whole structure and not the
    // four shown. Id 5, the first hidden one, keeps its place after them.
    ASSERT_EQ(read.CountColumns(), testing_describe::kWideFieldCount);
    std::vector<std::int16_t> ids;
    for (std::int16_t i = 1; i <= 5; ++i)
        ids.push_back(read.GetColumnID(i));
    EXPECT_EQ(ids, (std::vector<std::int16_t>{3, 1, 2, 4, 5}));
    EXPECT_EQ(testing_lists::ItemOf(read, read.FindColumnByID(1)).width, 180);
    EXPECT_FALSE(testing_lists::ItemOf(read, read.FindColumnByID(5)).visible) << "hidden fields stay hidden";
}

}  // namespace

namespace {

// Rows dragged to another program carry the text a copy of them writes: the shown columns'
// texts, a tab between them, a return after each row.
TEST_F(ListWithHeaderViewTest, RowsDraggedOutCarryTheirTextAsACopyWritesIt) {
    list.texts = [](std::int32_t line, std::int16_t columnId) {
        return columnId == 3 ? "Caf\x8E " + std::to_string(line) : std::to_string(columnId * 10 + line);
    };
    list.SetCanDrag(true);
    std::unique_ptr<QMimeData> data(list.GetListController()->GetTableView()->MimeDataForRows({2, 0}));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->text().toStdString(), "11\tCaf\xC3\xA9 1\t41\r13\tCaf\xC3\xA9 3\t43\r");
    CPHandleStream memory(true, true);
    CPTabCrStream copied(memory, true);
    CPLineArray lines;
    // ExportLines takes lines counted from 0, so 0 and 2 are the same rows as those dragged.
    lines.AddItem(0L);
    lines.AddItem(2L);
    list.ExportLines(lines, copied);
    const std::string bytes = testing_stream::Content(memory);
    // The copy's bytes are Mac Roman, where é is the single byte 8E, while the dragged text is
    // Unicode, so the bytes are converted before the two are compared.
    EXPECT_EQ(platform::StringFromMacRoman(bytes.data(), bytes.size()), data->text()) << "as copy writes";
    EXPECT_TRUE(data->hasFormat(QString::fromLatin1(platform::kDragDropOneLine))) << "and still rows for the list";
}

}  // namespace
