/*
 * Prints small grids of numbered pages to PDF files and checks both sides of the job: which pages
 * the printable was asked to draw, and what the written file holds. Each job runs through a print
 * handler whose panels are answered by a script, so the expected panel has to be set up before
 * Print is called. The printable logs and draws each page before it may throw, and a handler
 * subclass notes how pages, document and session end, which together show what an interrupted job
 * leaves behind. Separate tests cover the page grid arithmetic, the shared page setup and a
 * printer's name.
 */
#include "framework/foundation/core/CPException.h"
#include "framework/graphics/CPGraphicEnv.h"
#include "framework/graphics/CPPrintable.h"
#include "framework/graphics/CPPrinting.h"
#include "platform/graphics/PrintPanels.h"
#include "platform/time/Timer.h"

#include "tests/testing/PdfReadBack.h"
#include "tests/testing/ScriptedPrintPanels.h"
#include "tests/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// A page layout of the test's: A4 with margins of its own.
platform::PageLayoutSpec A4(bool landscape = false) {
    // The four margins all differ, so two of them swapped would show in the rectangles and on the
    // printed page.
    platform::PageLayoutSpec layout;
    layout.landscape = landscape;
    layout.left = 36;
    layout.top = 54;
    layout.right = 30;
    layout.bottom = 40;
    return layout;
}

// A rectangle as top, left, bottom, right.
std::vector<int> Sides(const Rect& r) {
    return {r.top, r.left, r.bottom, r.right};
}

struct PrintedPage {
    int number;
    int column;
    int row;
};

// A grid of pages, each drawing its number at the page rectangle's top left; it may throw while a
// given page is drawn.
class GridPrintable : public CPPrintable {
public:
    GridPrintable(std::uint16_t across, std::uint16_t down, bool acrossFirst)
        : mAcross(across), mDown(down), mAcrossFirst(acrossFirst) {}

    void GetPageRange(const Rect& pageRect, std::uint16_t& across, std::uint16_t& down, bool& acrossFirst) override {
        given = pageRect;
        across = mAcross;
        down = mDown;
        acrossFirst = mAcrossFirst;
    }
    void DrawPage(CPPrintDoc*, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) override {
        printed.push_back({page->GetPageNumber(), page->GetColumn(), page->GetRow()});
        const std::string number = std::to_string(page->GetPageNumber());
        // A Pascal string: the length byte, then the digits. Page 12 gives 2, '1', '2'; the eight
        // bytes leave room for seven digits.
        unsigned char text[8] = {static_cast<unsigned char>(number.size())};
        number.copy(reinterpret_cast<char*>(text + 1), number.size());
        env->SetTextAttributes(0, 12, 0, 1);
        // Text is drawn from its baseline, so the ascent is added to bring its top to the top of
        // the rectangle.
        env->DrawText(pageRect.left, static_cast<std::int16_t>(pageRect.top + env->GetFontAscent()), text);
        if (page->GetPageNumber() == throwAt) {
            // The same code goes out either as a plain 16-bit integer or inside a CPException; the
            // handler has to treat the two alike.
            if (throwBare)
                throw static_cast<std::int16_t>(throwCode);
            throw CPException::FromCode(throwCode);
        }
    }

    std::vector<PrintedPage> printed;
    Rect given{};
    int throwAt = 0;
    std::int16_t throwCode = 0;
    bool throwBare = false;

private:
    std::uint16_t mAcross;
    std::uint16_t mDown;
    bool mAcrossFirst;
};

// Notes how the job went through it.
class NotingHandler : public CPPrintHandler {
public:
    using CPPrintHandler::CPPrintHandler;

    bool BeginDocument(CPPrintDocSession* session) override {
        jobSession = session->GetSession();
        return CPPrintHandler::BeginDocument(session);
    }
    void EndDocument(CPPrintDocSession* session, bool aborted) override {
        documentEnds.push_back(aborted);
        CPPrintHandler::EndDocument(session, aborted);
    }
    void EndPage(CPPrintPageSession* session) override {
        pageEnds.push_back(session->GetPage()->GetPageNumber());
        CPPrintHandler::EndPage(session);
    }
    // Any session that ends is noted, not only the job's, which is why EndsOfJobSession filters
    // the list. The pointers are compared and never followed, as the sessions may be gone by then.
    void SessionEnded(CPPrintSession* session) override { endedSessions.push_back(session); }

    int EndsOfJobSession() const {
        int count = 0;
        for (const CPPrintSession* session : endedSessions)
            count += session == jobSession ? 1 : 0;
        return count;
    }

    CPPrintSession* jobSession = nullptr;
    std::vector<bool> documentEnds;
    std::vector<int> pageEnds;
    std::vector<CPPrintSession*> endedSessions;
};

class PrintingTest : public ::testing::Test {
protected:
    // Layout and range are platform settings shared by handlers and formats, so each test puts
    // back A4 portrait and the range from its first page.
    void SetUp() override {
        platform::EnsureApplication();
        ASSERT_TRUE(platform::SetPageLayout(A4()));
        platform::SetPrintRange(1, 0);
    }

    testing_files::TempFolder folder;
};

TEST(PageGridTest, PlacesPagesAlongRowsOrDownColumns) {
    struct Case {
        int page, across, down;
        bool acrossFirst;
        int column, row;
    };
    // Page 4 of 3 columns by 2 rows: across first, three pages fill row 1 and it opens row 2, at
    // column 1. Down first, each column takes two, so it ends column 2, at row 2.
    const Case cases[] = {
        {1, 1, 1, false, 1, 1}, {4, 3, 2, true, 1, 2}, {4, 3, 2, false, 2, 2},
        {3, 3, 2, false, 2, 1}, {6, 3, 2, true, 3, 2}, {6, 1, 25, false, 1, 6},
    };
    for (const Case& c : cases) {
        std::int16_t column = 0;
        std::int16_t row = 0;
        GetPageGridPosition(c.page, c.across, c.down, c.acrossFirst, column, row);
        EXPECT_EQ(column, c.column) << "page " << c.page << " of " << c.across << " x " << c.down;
        EXPECT_EQ(row, c.row) << "page " << c.page << " of " << c.across << " x " << c.down;
    }
}

TEST_F(PrintingTest, EachPageKnowsItsPlaceInTheGrid) {
    struct Case {
        std::uint16_t across, down;
        bool acrossFirst;
        std::vector<std::vector<int>> expected;  // number, column, row
    };
    const Case cases[] = {
        {1, 1, false, {{1, 1, 1}}},
        {3, 2, true, {{1, 1, 1}, {2, 2, 1}, {3, 3, 1}, {4, 1, 2}, {5, 2, 2}, {6, 3, 2}}},
        {3, 2, false, {{1, 1, 1}, {2, 1, 2}, {3, 2, 1}, {4, 2, 2}, {5, 3, 1}, {6, 3, 2}}},
    };
    int run = 0;
    for (const Case& c : cases) {
        GridPrintable printable(c.across, c.down, c.acrossFirst);
        CPPrintHandler handler(&printable, nullptr);
        testing_print::ScriptedPrintPanels panels;
        panels.ExpectPrint(folder / ("grid" + std::to_string(++run) + ".pdf"));
        handler.Print(true);
        std::vector<std::vector<int>> printed;
        for (const PrintedPage& page : printable.printed)
            printed.push_back({page.number, page.column, page.row});
        EXPECT_EQ(printed, c.expected) << c.across << " x " << c.down << (c.acrossFirst ? " across first" : "");
    }
}

TEST_F(PrintingTest, TheChosenRangeIsPresetThenKeptWithinThePages) {
    struct Case {
        testing_print::PageRange chosen;
        std::vector<std::string> texts;
    };
    // With seven pages, 5 to 99 stops at 7 and 0 to 2 starts at 1. An end below the start is
    // raised to it, so 4 to 2 prints page 4 alone, while an end of 0 means the last page.
    const Case cases[] = {
        {{5, 99}, {"5", "6", "7"}},
        {{0, 2}, {"1", "2"}},
        {{4, 2}, {"4"}},
        {{6, 0}, {"6", "7"}},  // open at its end
    };
    int run = 0;
    for (const Case& c : cases) {
        GridPrintable printable(1, 7, false);
        CPPrintHandler handler(&printable, nullptr);
        testing_print::ScriptedPrintPanels panels;
        const std::string path = folder / ("range" + std::to_string(++run) + ".pdf");
        panels.ExpectPrint(path, c.chosen);
        handler.Print(true);
        ASSERT_EQ(panels.ShownRanges().size(), 1u);
        EXPECT_EQ(panels.ShownRanges()[0].first, 1) << "the panel is shown every page";
        EXPECT_EQ(panels.ShownRanges()[0].last, 7);
        EXPECT_EQ(testing_print::PdfPageTexts(path), c.texts) << c.chosen.first << ".." << c.chosen.last;
    }
}

TEST_F(PrintingTest, NoPagesShowsThePanelWithTheDialogAndNothingWithout) {
    GridPrintable printable(1, 0, false);
    NotingHandler handler(&printable, nullptr);
    {
        testing_print::ScriptedPrintPanels panels;
        panels.ExpectPrint(folder / "none.pdf");
        handler.Print(true);
    }
    {
        testing_print::ScriptedPrintPanels panels;  // no panel, no job
        handler.Print(false);
    }
    // Even with the panel accepted, no page is drawn, no document is begun, so none ends, and no
    // file is written.
    EXPECT_TRUE(printable.printed.empty());
    EXPECT_TRUE(handler.documentEnds.empty());
    EXPECT_FALSE(std::filesystem::exists(folder / "none.pdf"));
}

TEST_F(PrintingTest, WithoutThePanelEveryPagePrints) {
    GridPrintable printable(2, 1, true);
    CPPrintHandler handler(&printable, nullptr);
    testing_print::ScriptedPrintPanels panels;
    const std::string path = folder / "default.pdf";
    // Print(false) takes the range as it stands; the 1 to 0 of SetUp is open at its end, so both
    // pages come out.
    panels.ExpectPrintWithoutPanel(path);
    handler.Print(false);
    EXPECT_EQ(testing_print::PdfPageTexts(path), (std::vector<std::string>{"1", "2"}));
}

TEST_F(PrintingTest, TheUsersCancelStopsQuietlyAndOtherFailuresReachTheCaller) {
    struct Case {
        std::int16_t code;
        bool bare;
        bool reachesCaller;
    };
    // Code 128 is the cancel and stops inside the handler; 7 stands for any other failure and must
    // come out of Print with its code unchanged. Each is thrown both ways.
    const Case cases[] = {{128, false, false}, {128, true, false}, {7, false, true}, {7, true, true}};
    int run = 0;
    for (const Case& c : cases) {
        GridPrintable printable(1, 5, false);
        printable.throwAt = 2;
        printable.throwCode = c.code;
        printable.throwBare = c.bare;
        NotingHandler handler(&printable, nullptr);
        testing_print::ScriptedPrintPanels panels;
        const std::string path = folder / ("cancel" + std::to_string(++run) + ".pdf");
        panels.ExpectPrint(path);
        bool reached = false;
        try {
            handler.Print(true);
        } catch (const CPException& exception) {
            reached = true;
            EXPECT_EQ(exception.GetCode(), c.code);
        } catch (std::int16_t code) {
            reached = true;
            EXPECT_EQ(code, c.code);
        }
        const std::string label = std::to_string(c.code) + (c.bare ? " bare" : " in an exception");
        EXPECT_EQ(reached, c.reachesCaller) << label;
        EXPECT_EQ(printable.printed.size(), 2u) << label << ": nothing after page 2";
        // EndPage is called for the failing page too, and the document ends just once with aborted
        // set, so begin and end calls stay paired on failure.
        EXPECT_EQ(handler.pageEnds, (std::vector<int>{1, 2})) << label << ": page 2 ended";
        EXPECT_EQ(handler.documentEnds, (std::vector<bool>{true})) << label << ": ended once, aborted";
        EXPECT_EQ(handler.EndsOfJobSession(), 1) << label;
        // An aborted job still leaves a readable file, with the complete page 1 and the
        // interrupted page 2.
        EXPECT_EQ(testing_print::ReadBackPdf(path).size(), 2u) << label;
    }
}

TEST_F(PrintingTest, ThePageRectangleStartsAtThePrintableArea) {
    CPPrintFormat format;
    EXPECT_EQ(Sides(format.GetPaperRect()), (std::vector<int>{0, 0, 842, 595}));
    // The page rectangle is the paper less its margins, moved to 0, 0: 842 - 54 - 40 = 748 high
    // and 595 - 36 - 30 = 529 wide.
    EXPECT_EQ(Sides(format.GetPageRect()), (std::vector<int>{0, 0, 842 - 54 - 40, 595 - 36 - 30}));
    GridPrintable printable(1, 1, false);
    CPPrintHandler handler(&printable, &format);
    testing_print::ScriptedPrintPanels panels;
    const std::string path = folder / "corner.pdf";
    panels.ExpectPrint(path);
    handler.Print(true);
    // The printable gets the same rectangle moved right by the left margin: left 36, right 565,
    // top still 0. Its horizontal positions count from the paper's edge and its vertical ones from
    // the top margin.
    EXPECT_EQ(Sides(printable.given), (std::vector<int>{0, 36, 842 - 54 - 40, 595 - 36 - 30 + 36}));

    const std::vector<testing_print::PdfPageReadBack> pages = testing_print::ReadBackPdf(path);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NEAR(pages[0].width, 595.28, 1);
    EXPECT_NEAR(pages[0].height, 841.89, 1);
    EXPECT_EQ(pages[0].text, "1");
    // The page rectangle's left edge (36 from the paper's) falls on the left margin, its top on the top one.
    EXPECT_NEAR(pages[0].textLeft, 36, 2) << "the left margin, not twice it nor none";
    // The text's own height is the slack below the margin: for 12-point text it is far from the 54
    // more that a doubled margin would add.
    const double height = pages[0].textBottom - pages[0].textTop;
    EXPECT_GE(pages[0].textTop, 54 - 1);
    EXPECT_LE(pages[0].textTop, 54 + height) << "the top margin, not twice it nor none";
}

TEST_F(PrintingTest, ALandscapeSetupInOneWindowTurnsAnothersNextPage) {
    CPPrintFormat first;
    CPPrintFormat second;
    testing_print::ScriptedPrintPanels panels;
    // Two answers in order: the first panel is cancelled although landscape was chosen in it, the
    // second is accepted.
    panels.ExpectPageSetup(false, A4(true)).ExpectPageSetup(true, A4(true));
    EXPECT_FALSE(first.RunPageSetup());
    EXPECT_FALSE(second.IsLandscape()) << "a cancelled panel changes nothing";
    EXPECT_TRUE(first.RunPageSetup());
    EXPECT_TRUE(first.IsLandscape());
    // The second format never ran an accepted panel; it turns because formats read one shared
    // layout. On its side the paper is 595 high and 842 wide.
    EXPECT_TRUE(second.IsLandscape());
    EXPECT_EQ(Sides(second.GetPaperRect()), (std::vector<int>{0, 0, 595, 842}));

    GridPrintable printable(1, 1, false);
    CPPrintHandler handler(&printable, &second);
    const std::string path = folder / "landscape.pdf";
    panels.ExpectPrint(path);
    handler.Print(true);
    const std::vector<testing_print::PdfPageReadBack> pages = testing_print::ReadBackPdf(path);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_GT(pages[0].width, pages[0].height);
}

TEST(PrinterTest, KeepsItsNameUnlessAskedToKeepTheOldOne) {
    CPPrinter printer;
    const unsigned char first[] = "\x05Laser";
    const unsigned char second[] = "\x03Jet";
    printer.SetName(first, false);
    // With true a name already set is kept, so Laser survives Jet.
    printer.SetName(second, true);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(printer.GetName() + 1), printer.GetName()[0]), "Laser");
    EXPECT_FALSE(printer.Find());
    EXPECT_FALSE(printer.IsSelected());
}

}  // namespace
