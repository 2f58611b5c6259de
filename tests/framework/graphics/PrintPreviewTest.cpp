/*
 * Checks a print preview that arranges a printable's pages in a grid, renders them into a PDF as
 * they are wanted, and prints or saves that PDF. A printable that logs each page it draws is
 * paired with a preview, usually one owning a real window, which the tests drive by commands, keys
 * and zoom levels. The log tells which pages were rendered and in which grid cell. BuildPages or
 * Open comes first, as it lays out the grid and renders the first page; later pages come from the
 * run loop, RenderPagesTo or a command that needs them all.
 */
#include "framework/foundation/core/CPException.h"
#include "framework/graphics/CPGraphicEnv.h"
#include "framework/graphics/CPPrintPreview.h"
#include "platform/graphics/PdfDocument.h"
#include "platform/graphics/PrintPanels.h"
#include "platform/time/Timer.h"
#include "platform/views/PlatformWindow.h"

#include "tests/testing/PStringTesting.h"
#include "tests/testing/PdfReadBack.h"
#include "tests/testing/ScriptedPrintPanels.h"
#include "tests/testing/ScriptedPrompts.h"
#include "tests/testing/TempFolder.h"
#include "tests/testing/ViewTesting.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QToolBar>
#include <QWidget>

#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using testing_pstring::P;

// A grid of pages, each showing its number; it may throw while a given page is drawn.
class NumberedPages : public CPPrintable {
public:
    NumberedPages(std::uint16_t across, std::uint16_t down, bool acrossFirst)
        : mAcross(across), mDown(down), mAcrossFirst(acrossFirst) {}

    void GetPageRange(const Rect&, std::uint16_t& across, std::uint16_t& down, bool& acrossFirst) override {
        ++asked;
        across = mAcross;
        down = mDown;
        acrossFirst = mAcrossFirst;
    }
    // The place is noted before the throw, so a page that fails is still in the list: with throwAt
    // 2 a full rendering leaves two entries.
    void DrawPage(CPPrintDoc*, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) override {
        places.push_back({page->GetPageNumber(), page->GetColumn(), page->GetRow()});
        if (page->GetPageNumber() == throwAt)
            throw CPException::FromCode(7);
        // The space does not come back when the PDF's text is read: page 1 is compared as "Page1".
        const std::string number = "Page " + std::to_string(page->GetPageNumber());
        env->SetTextAttributes(0, 24, 0, 1);
        env->DrawText(static_cast<std::int16_t>(pageRect.left + 40), static_cast<std::int16_t>(pageRect.top + 60),
                      P(number));
        env->FrameRect(pageRect);
    }

    std::vector<std::vector<int>> places;
    int throwAt = 0;
    int asked = 0;

private:
    std::uint16_t mAcross;
    std::uint16_t mDown;
    bool mAcrossFirst;
};

// A preview with its own window, scroller and view, as the application's makes them.
class WindowedPreview : public CPPrintPreview {
public:
    WindowedPreview(CPPrintable* printable, const CPPrintFormat& format)
        : CPPrintPreview(nullptr, printable, format, P("Aper\x8Du des pages")) {
        // The sides go top, left, bottom, right: 540 - 40 gives the 500 of height and 1040 - 40
        // the 1000 of width that the scroller and the view are given.
        const PaneRect rect{40, 40, 540, 1040};
        window = std::make_unique<CPWindow>(this, 1, GetTitle(), 0, &rect);
        SetWindow(window.get());
        scroller = std::make_unique<CPPrintPreviewScrollerView>(this, window.get(), window.get(), 1, 0, 0, 1000, 500,
                                                                 pane_resize::kWidth | pane_resize::kHeight);
        view = std::make_unique<CPPrintPreviewView>(this, window.get(), scroller.get(), 2, 0, 0, 1000, 500, 0);
        scroller->SetMainScrollingView(view.get());
    }
    // The view goes before the scroller that holds it, and the base is told to forget the window
    // while that still exists. Members die before the base class's destructor runs, so without
    // SetWindow(nullptr) the base would still hold a pointer to a destroyed window.
    ~WindowedPreview() override {
        view.reset();
        scroller.reset();
        SetWindow(nullptr);
    }

    QWidget* Widget() { return window->GetNSWindow()->GetWidget(); }
    // Both answers start false, so a command that ValidateCommand leaves alone reads as disabled.
    bool Enabled(std::int32_t command) {
        bool enabled = false;
        bool checked = false;
        ValidateCommand(command, enabled, checked);
        return enabled;
    }

    std::unique_ptr<CPWindow> window;
    std::unique_ptr<CPPrintPreviewScrollerView> scroller;
    std::unique_ptr<CPPrintPreviewView> view;
};

// The run loop turned until the preview has drawn and rendered the pages its view shows.
void AwaitShownPages(CPPrintPreview& preview) {
    platform::RunEventLoopFor(std::chrono::milliseconds(50));
    // At most 500 turns of 10 ms, about 5 seconds. Running out is not reported here, so the
    // caller's own expectations have to catch it.
    for (int turn = 0; turn < 500 && preview.IsAwaitingPages(); ++turn)
        platform::RunEventLoopFor(std::chrono::milliseconds(10));
    platform::RunEventLoopFor(std::chrono::milliseconds(50));
}

// Counts the preview's broadcasts by number.
class PreviewListener : public CPListener {
public:
    void ListenToMessage(CPBroadcaster&, OSType kind, std::int32_t number, void*) override {
        if (kind == kPreviewMessage)
            heard.push_back(number);
    }
    std::vector<std::int32_t> heard;
};

class PrintPreviewTest : public ::testing::Test {
protected:
    // The page layout and print range are set on the platform and not on a preview, so each test
    // starts by setting them again; otherwise the small sheets of one test could carry over into
    // the next.
    void SetUp() override {
        platform::EnsureApplication();
        platform::PageLayoutSpec layout;
        layout.left = layout.right = layout.top = layout.bottom = 28;
        ASSERT_TRUE(platform::SetPageLayout(layout));
        platform::SetPrintRange(1, 0);
    }

    CPPrintFormat format;
    testing_files::TempFolder folder;
};

TEST_F(PrintPreviewTest, ALongStripIsLaidOutAsANearSquare) {
    struct Case {
        std::uint16_t across, down;
        bool acrossFirst;
        std::int16_t previewAcross, previewDown;
    };
    // Eleven pages need 12 cells, one left empty: counted down first they give 3 columns of 4,
    // across first 4 columns of 3. The strip may run either way, as 12 x 1 also becomes 4 x 3.
    const Case cases[] = {
        {1, 25, false, 5, 5}, {1, 11, false, 3, 4}, {1, 11, true, 4, 3},
        {1, 10, false, 1, 10}, {12, 1, true, 4, 3}, {2, 3, false, 2, 3},
    };
    for (const Case& c : cases) {
        NumberedPages pages(c.across, c.down, c.acrossFirst);
        CPPrintPreview preview(nullptr, &pages, format, P("Aper\x8Du"));
        preview.BuildPages();
        const std::string label = std::to_string(c.across) + " x " + std::to_string(c.down);
        EXPECT_EQ(preview.GetPagesAcross(), c.previewAcross) << label;
        EXPECT_EQ(preview.GetPagesDown(), c.previewDown) << label;
        // The count follows the printable's own range and not the cells: 11 pages in a 3 x 4 grid
        // count as 11, not 12.
        EXPECT_EQ(preview.CountPages(), c.across * c.down) << label;
    }
    // The printable is handed places in the refolded grid: with five rows, pages 1 to 5 fill the
    // first column and page 6 opens the second. In the printable's own 1 x 25 strip it would be
    // column 1, row 6.
    NumberedPages strip(1, 25, false);
    CPPrintPreview preview(nullptr, &strip, format, P("Aper\x8Du"));
    preview.BuildPages();
    preview.RenderPagesTo(6);
    ASSERT_GE(strip.places.size(), 6u);
    EXPECT_EQ(strip.places[5], (std::vector<int>{6, 2, 1})) << "page 6: second column, first row";
}

TEST_F(PrintPreviewTest, ZoomsWithinItsFourLevels) {
    NumberedPages pages(1, 3, false);
    WindowedPreview preview(&pages, format);
    preview.BuildPages();
    EXPECT_EQ(preview.GetZoom(), 1);
    preview.ProcessCommand(preview_command::kZoomOut);
    preview.ProcessCommand(preview_command::kZoomOut);
    EXPECT_EQ(preview.GetZoom(), -1);
    EXPECT_DOUBLE_EQ(preview.GetScale(), 1.0 / 3);
    EXPECT_FALSE(preview.Enabled(preview_command::kZoomOut));
    for (int i = 0; i < 3; ++i)
        preview.ProcessCommand(preview_command::kZoomIn);
    EXPECT_EQ(preview.GetZoom(), 2);
    EXPECT_FALSE(preview.Enabled(preview_command::kZoomIn));
    preview.SetZoom(5);
    EXPECT_EQ(preview.GetZoom(), 2);
    // Going from 2 to -1 on -7 shows that a level out of range is brought to the nearest end, not
    // ignored.
    preview.SetZoom(-7);
    EXPECT_EQ(preview.GetZoom(), -1);

    struct Level {
        std::int32_t command;
        std::int16_t level;
    };
    // Each command picks one level outright and must then show as checked. The last entry, 940,
    // leaves the zoom at -1, which the image sizes below depend on.
    for (const Level& l : {Level{937, 2}, Level{938, 1}, Level{939, 0}, Level{940, -1}}) {
        preview.ProcessCommand(l.command);
        EXPECT_EQ(preview.GetZoom(), l.level) << l.command;
        bool enabled = false;
        bool checked = false;
        preview.ValidateCommand(l.command, enabled, checked);
        EXPECT_TRUE(checked) << l.command;
    }
    // The image follows the scale: three sheets of 595 x 842 points and their gaps, at 1/3.
    std::int64_t width = 0;
    std::int64_t height = 0;
    preview.view->GetImageSize(width, height);
    // One sheet wide and three high, as a strip of 3 pages is not refolded: 615 / 3 = 205 across
    // and 862 * 3 / 3 = 862 down, with 20 points of gap for each sheet.
    EXPECT_EQ(width, static_cast<std::int64_t>((595 + 20) / 3.0));
    EXPECT_EQ(height, static_cast<std::int64_t>((842 + 20) * 3 / 3.0));
}

TEST_F(PrintPreviewTest, GoesThroughThePagesByCommandAndKey) {
    NumberedPages pages(1, 7, false);
    WindowedPreview preview(&pages, format);
    PreviewListener listener;
    preview.AddListener(&listener);
    preview.Open(nullptr, nullptr, true);
    EXPECT_EQ(preview.GetCurrentPage(), 1);
    EXPECT_FALSE(preview.Enabled(preview_command::kFirstPage));
    EXPECT_FALSE(preview.Enabled(preview_command::kPreviousPage));
    EXPECT_TRUE(preview.Enabled(preview_command::kNextPage));

    preview.ProcessCommand(preview_command::kLastPage);
    EXPECT_EQ(preview.GetCurrentPage(), 7);
    EXPECT_FALSE(preview.Enabled(preview_command::kLastPage));
    EXPECT_FALSE(preview.Enabled(preview_command::kNextPage));

    struct Key {
        std::uint16_t character;
        std::int16_t page;
    };
    // At 7: down and right do nothing; up goes back; Home to 1, where Page Up does nothing.
    const Key keys[] = {{31, 7}, {29, 7}, {12, 7}, {30, 6}, {28, 5}, {11, 4}, {1, 1}, {11, 1}, {12, 2}, {4, 7}};
    // Each key starts from the page the one before it left, so the order of the table matters: 7,
    // 7, 7, 6, 5, 4, 1, 1, 2, 7. A key that cannot move any further is still reported as handled.
    for (const Key& k : keys) {
        listener.heard.clear();
        EXPECT_TRUE(preview.HandleKeyCommand(k.character, 0)) << k.character;
        EXPECT_EQ(preview.GetCurrentPage(), k.page) << "key " << k.character;
    }
    EXPECT_FALSE(preview.HandleKeyCommand('a', 0));
    preview.ProcessCommand(preview_command::kZoomOut);
    EXPECT_EQ(listener.heard.back(), 2);
    EXPECT_EQ(pages.asked, 1) << "the printable is rendered once";
}

TEST_F(PrintPreviewTest, PrintsAndSavesItsPdfPages) {
    // Small sheets: printed, the PDF pages are pictures at 300 dots per inch.
    platform::PageLayoutSpec small;
    // At 300 dots per inch a sheet of 100 x 144 points is a picture of about 417 x 600 pixels.
    small.width = 100;
    small.height = 144;
    small.left = small.top = small.right = small.bottom = 10;
    ASSERT_TRUE(platform::SetPageLayout(small));
    NumberedPages pages(1, 7, false);
    WindowedPreview preview(&pages, format);
    preview.BuildPages();
    EXPECT_EQ(pages.places.size(), 1u) << "the first page only, until the others are wanted";
    const std::string printed = folder / "imprime.pdf";
    testing_print::ScriptedPrintPanels panels;
    panels.ExpectPrint(printed);
    EXPECT_TRUE(preview.Enabled(9));
    EXPECT_FALSE(preview.Enabled(8));
    EXPECT_FALSE(preview.Enabled(930));
    // Printing needs every page, so the six not yet drawn are rendered now: the log goes from 1
    // entry to 7, still from a single page range.
    preview.ProcessCommand(9);
    const std::vector<testing_print::PdfPageReadBack> back = testing_print::ReadBackPdf(printed);
    ASSERT_EQ(back.size(), 7u);
    EXPECT_NEAR(back[0].width, 100, 1);
    EXPECT_EQ(pages.places.size(), 7u);
    EXPECT_EQ(pages.asked, 1) << "printing from the preview prints its PDF pages";

    const std::string saved = folder / "aper\xC3\xA7u.pdf";
    testing_prompts::ScriptedPrompts prompts;
    prompts.ExpectSaveFile(saved);
    EXPECT_TRUE(preview.Enabled(6));
    preview.ProcessCommand(6);
    const std::vector<std::string> texts = testing_print::PdfPageTexts(saved);
    ASSERT_EQ(texts.size(), 7u) << "the preview's own PDF";
    EXPECT_EQ(texts[0], "Page1");
    EXPECT_EQ(texts[6], "Page7");
}

TEST_F(PrintPreviewTest, RendersItsFirstPageAtOnceAndTheOthersAsTheyShow) {
    NumberedPages pages(1, 25, false);
    WindowedPreview preview(&pages, format);
    preview.Open(nullptr, nullptr, true);
    // Laid out and counted; only the first page rendered.
    EXPECT_EQ(preview.CountPages(), 25);
    EXPECT_EQ(pages.places.size(), 1u);
    EXPECT_TRUE(preview.HasPage(1));
    EXPECT_FALSE(preview.HasPage(2));
    EXPECT_TRUE(preview.Enabled(preview_command::kLastPage));

    // At 100 % the window shows the first row of the 5 x 5 grid, a sheet of each column it is
    // wide enough for (pages 1, 6, 11...): the pages up to the last of them come from the run
    // loop, no further.
    AwaitShownPages(preview);
    // Pages run down columns of five, so the first row holds 1, 6, 11, 16 and 21. The last page in
    // view is one of these, hence the remainder of 1, and the bounds leave 6, 11 or 16.
    const std::int16_t shown = preview.CountRenderedPages();
    EXPECT_GT(shown, 1);
    EXPECT_LT(shown, 21);
    EXPECT_EQ(shown % 5, 1) << shown;
    EXPECT_TRUE(preview.HasPage(shown));
    EXPECT_FALSE(preview.HasPage(static_cast<std::int16_t>(shown + 1)));
    EXPECT_TRUE(preview.IsRenderingPages());
    // At a third, more sheets show.
    preview.SetZoom(-1);
    AwaitShownPages(preview);
    EXPECT_GT(preview.CountRenderedPages(), shown);

    // The last page brings every page, each once and in order, from one layout.
    preview.ProcessCommand(preview_command::kLastPage);
    AwaitShownPages(preview);
    EXPECT_FALSE(preview.IsRenderingPages());
    ASSERT_EQ(pages.places.size(), 25u);
    for (std::size_t n = 0; n < pages.places.size(); ++n)
        EXPECT_EQ(pages.places[n][0], static_cast<int>(n + 1));
    EXPECT_EQ(pages.asked, 1);
    EXPECT_EQ(preview.CountPages(), 25);
}

// A PDF file's bytes, the second of its making left out.
std::string PdfBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // The braces on the end iterator keep this from being parsed as the declaration of a function.
    std::string bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>{});
    const std::string date = "/CreationDate (D:";
    // The 14 digits after the prefix are the year, month, day, hour, minute and second. They are
    // overwritten with as many zeros, so the length and every offset in the file stay as they
    // were; a file without the date is returned unchanged.
    if (const std::size_t at = bytes.find(date); at != std::string::npos)
        bytes.replace(at + date.size(), 14, 14, '0');
    return bytes;
}

TEST_F(PrintPreviewTest, SavesTheSameDocumentWhetherItsPagesCameAtOnceOrAsTheyShowed) {
    // Some pages rendered as they showed, each also into its own sheet, the rest for the save.
    NumberedPages shownPages(1, 25, false);
    WindowedPreview shown(&shownPages, format);
    shown.Open(nullptr, nullptr, true);
    AwaitShownPages(shown);
    ASSERT_TRUE(shown.IsRenderingPages());
    const std::string paged = folder / "au-fil.pdf";
    {
        testing_prompts::ScriptedPrompts prompts;
        prompts.ExpectSaveFile(paged);
        // Saving first renders whatever pages are left, so afterwards none is pending and the log
        // holds all 25, none drawn again for the save.
        shown.ProcessCommand(6);
    }
    EXPECT_FALSE(shown.IsRenderingPages());
    EXPECT_EQ(shownPages.places.size(), 25u);

    // Every page at once, as a build did before showing anything.
    NumberedPages allPages(1, 25, false);
    WindowedPreview all(&allPages, format);
    all.BuildPages();
    // 0 stands for every page, not for none.
    all.RenderPagesTo(0);
    const std::string whole = folder / "d-un-coup.pdf";
    {
        testing_prompts::ScriptedPrompts prompts;
        prompts.ExpectSaveFile(whole);
        all.ProcessCommand(6);
    }
    const std::vector<std::string> texts = testing_print::PdfPageTexts(paged);
    ASSERT_EQ(texts.size(), 25u);
    EXPECT_EQ(texts[24], "Page25");
    const std::string pagedBytes = PdfBytes(paged);
    const std::string wholeBytes = PdfBytes(whole);
    // Two empty or missing files would also compare equal, so the size is checked first.
    EXPECT_GT(pagedBytes.size(), 1000u);
    // The comparison is made inside EXPECT_TRUE so that a failure prints two sizes and not the
    // bytes of two PDFs.
    EXPECT_TRUE(pagedBytes == wholeBytes) << pagedBytes.size() << " and " << wholeBytes.size() << " bytes";
}

TEST_F(PrintPreviewTest, APrintableThatFailsLeavesNoPages) {
    NumberedPages pages(1, 5, false);
    pages.throwAt = 3;
    WindowedPreview preview(&pages, format);
    EXPECT_NO_THROW(preview.BuildPages());
    // The failure comes with the third page, rendered only when it is wanted.
    EXPECT_EQ(preview.CountPages(), 5);
    // The exception is kept inside the preview. Pages 1 and 2 were rendered, but with no earlier
    // build to fall back on everything is dropped: the count goes from 5 to 0, and printing and
    // moving are disabled.
    EXPECT_NO_THROW(preview.RenderPagesTo(0));
    EXPECT_EQ(preview.CountPages(), 0);
    EXPECT_FALSE(preview.IsRenderingPages());
    EXPECT_FALSE(preview.Enabled(9));
    EXPECT_FALSE(preview.Enabled(preview_command::kNextPage));
    EXPECT_FALSE(preview.Enabled(preview_command::kLastPage));

    // Once a build has rendered its pages, a later build that fails leaves them shown.
    NumberedPages again(1, 4, false);
    CPPrintPreview kept(nullptr, &again, format, P("Aper\x8Du"));
    kept.BuildPages();
    kept.RenderPagesTo(0);
    again.throwAt = 2;
    again.places.clear();
    // The rebuild fails at page 2. The log, cleared just before, holds pages 1 and 2, yet the
    // count of 4 and page 4 itself come from the first build, which the failed one has not
    // replaced.
    kept.BuildPages();
    kept.RenderPagesTo(0);
    EXPECT_EQ(again.places.size(), 2u);
    EXPECT_FALSE(kept.IsRenderingPages());
    EXPECT_EQ(kept.CountPages(), 4);
    EXPECT_TRUE(kept.HasPage(4));
}

TEST_F(PrintPreviewTest, ItsOwnWindowHasTheTitleAndSevenButtons) {
    NumberedPages pages(2, 2, true);
    WindowedPreview preview(&pages, format);
    preview.Open(nullptr, nullptr, true);
    testing_views::ProcessEvents();
    EXPECT_EQ(preview.Widget()->windowTitle().toStdString(), "Aper\xC3\xA7u des pages");
    auto* toolbar = preview.Widget()->findChild<QToolBar*>();
    ASSERT_NE(toolbar, nullptr);
    std::vector<std::string> labels;
    for (QAction* action : toolbar->actions())
        if (!action->text().isEmpty())
            labels.push_back(action->text().toStdString());
    // The literals are cut after the accents because a hex escape takes every hex digit that
    // follows: \xA9 run together with the c of the word would be read as one larger escape.
    EXPECT_EQ(labels, (std::vector<std::string>{"Imprimer", "Premi\xC3\xA8re", "Pr\xC3\xA9" "c\xC3\xA9" "dente", "Suivante",
                                                "Derni\xC3\xA8re", "Zoom avant", "Zoom arri\xC3\xA8re"}));
    EXPECT_FALSE(testing_views::GrabToPng(preview.Widget(), "print-preview-zoom-1").empty());
    preview.SetZoom(0);
    testing_views::ProcessEvents();
    EXPECT_FALSE(testing_views::GrabToPng(preview.Widget(), "print-preview-zoom-0").empty());
}

}  // namespace
