// A print preview shown as a display of the main window, built through the display registry and
// driven through the main window's commands and keys as the menus and the keyboard drive it.

#include "tests/app/shell/mainwindow/MainWindowTesting.h"

#include "app/shell/mainwindow/QLRMainWindowPrintPreviewDisplay.h"
#include "framework/graphics/CPGraphicEnv.h"
#include "platform/graphics/PrintPanels.h"
#include "platform/views/PlatformWindow.h"
#include "tests/framework/graphics/SampleInvoice.h"
#include "tests/testing/PdfReadBack.h"
#include "tests/testing/ScriptedPrintPanels.h"
#include "tests/testing/ViewTesting.h"

#include <QWidget>

namespace {

using namespace testing_mainwindow;

// Shows a print preview as a display inside the main window, under a display id that the fixture
// registers, and drives it through the window's commands and a key. The registered builder reads
// printable, title and format from the fixture when it runs, so a test swaps them before it calls
// ShowDisplay. The tests then reach the preview through Preview() and compare its page, zoom and
// page count with what the commands should have done, or read the printed PDF back.
constexpr std::int16_t kPreviewDisplay = 4001;
constexpr std::int16_t kOtherDisplay = 2500;

// Pages of a statement, one column; each page reads its number.
class StatementPages : public CPPrintable {
public:
    explicit StatementPages(std::uint16_t pages) : mPages(pages) {}
    // A grid of one column by mPages rows, so the fixture's statement makes 1 x 4 = 4 pages, the
    // count the preview must report.
    void GetPageRange(const Rect&, std::uint16_t& across, std::uint16_t& down, bool& acrossFirst) override {
        across = 1;
        down = mPages;
        acrossFirst = false;
    }
    void DrawPage(CPPrintDoc*, CPPrintPage* page, CPGraphicEnv* env, const Rect& rect) override {
        env->SetTextAttributes(0, 14, 1, 1);
        env->DrawText(static_cast<std::int16_t>(rect.left + 30), static_cast<std::int16_t>(rect.top + 40),
                      Mac("Relevé du compte courant").GetPtr());
        env->SetTextAttributes(0, 10, 0, 1);
        for (int line = 0; line < 20; ++line) {
            // Page numbers count from 1: page 1 carries operations 1 to 20 and page 3 carries 41
            // to 60, so two pages can be told apart by their text.
            const int number = (page->GetPageNumber() - 1) * 20 + line + 1;
            env->DrawText(static_cast<std::int16_t>(rect.left + 30),
                          static_cast<std::int16_t>(rect.top + 80 + line * 16),
                          Mac("Opération " + std::to_string(number) + "    1 234,56 €").GetPtr());
        }
        env->FrameRect(rect);
    }

private:
    std::uint16_t mPages;
};

class QLRMainWindowPrintPreviewTest : public MainWindowFixture {
protected:
    QLRMainWindowPrintPreviewTest() {
        platform::PageLayoutSpec layout;
        layout.left = layout.right = layout.top = layout.bottom = 28;
        // The ASSERT macros of GoogleTest return from the function and cannot stand in a
        // constructor, so a refused layout is reported and the fixture goes on.
        EXPECT_TRUE(platform::SetPageLayout(layout));
        GetDisplayRegistry().Register(kPreviewDisplay, [this](QLRMainWindow& window, std::int16_t item,
                                                              std::int16_t display, CPContainerView& container,
                                                              const QLRDisplayDocument&) {
            auto* made = new QLRMainWindowPrintPreviewDisplay(&window, item, display, &container, printable, format,
                                                              Mac(title).GetPtr());
            made->OpenInContainer(true);
            return made;
        });
        GetDisplayRegistry().Register(kOtherDisplay, Recording(log));
    }

    // Null when the area is empty or another kind of display shows, which is why the tests assert
    // on it before going through it.
    QLRMainWindowPrintPreviewDisplay* Preview() {
        return dynamic_cast<QLRMainWindowPrintPreviewDisplay*>(Window().GetCurrentDisplay());
    }
    // Answers false both for a command that is not found and for one that is found but disabled,
    // so a false answer does not tell the two apart.
    bool Enabled(std::int32_t command) {
        bool enabled = false;
        bool marked = false;
        return Window().FindCommandStatus(command, enabled, marked) && enabled;
    }

    StatementPages statement{4};
    CPPrintable* printable = &statement;
    std::string title = "Relevé";
    CPPrintFormat format;
};

TEST_F(QLRMainWindowPrintPreviewTest, ItsCommandsComeThroughTheMainWindowAndItsPlaceIsKept) {
    OpenGroup({{"Courant"}});
    Window().SelectItem(CompteItem(1), false, true);
    Window().ShowDisplay(kPreviewDisplay, false);
    QLRMainWindowPrintPreviewDisplay* display = Preview();
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->GetPreview().CountPages(), 4);
    EXPECT_EQ(display->GetPreview().GetWindow(), nullptr) << "no window of its own";
    Str255 title{};
    EXPECT_EQ(Utf8(Window().GetWindow()->GetTitle(title)), "Quillora - Relevé");

    // The menus' page and zoom commands reach the preview; the window keeps closing for itself.
    EXPECT_FALSE(Enabled(931));
    EXPECT_TRUE(Enabled(934));
    EXPECT_TRUE(Enabled(9));
    EXPECT_FALSE(Enabled(930)) << "no preview of a preview";
    EXPECT_TRUE(Enabled(4));
    // 934 twice and 936 once must leave page 3 at zoom 0; both values are compared again after the
    // display has been left.
    EXPECT_TRUE(Window().ObeyCommand(934));
    EXPECT_TRUE(Window().ObeyCommand(934));
    EXPECT_TRUE(Window().ObeyCommand(936));
    EXPECT_EQ(display->GetPreview().GetCurrentPage(), 3);
    EXPECT_EQ(display->GetPreview().GetZoom(), 0);
    // The End key goes through the main window to the last page.
    EXPECT_TRUE(Window().HandleKeyCommand(0x04, 0));
    EXPECT_EQ(display->GetPreview().GetCurrentPage(), 4);
    // Steps back from page 4 to 3, so the page to be kept is neither the first nor the last, and a
    // preview that simply opened afresh would not show it.
    EXPECT_TRUE(Window().ObeyCommand(933));

    // Left for another display and come back to: the same page at the same zoom.
    Window().ShowDisplay(kOtherDisplay, false);
    Window().ShowDisplay(kPreviewDisplay, false);
    // Asked for again instead of reusing display, since leaving a display deletes it and coming
    // back builds a new one.
    ASSERT_NE(Preview(), nullptr);
    EXPECT_EQ(Preview()->GetPreview().GetCurrentPage(), 3);
    EXPECT_EQ(Preview()->GetPreview().GetZoom(), 0);
}

TEST_F(QLRMainWindowPrintPreviewTest, PrintsItsPagesFromTheFileMenu) {
    // Small sheets: printed, the preview's pages are pictures at 300 dots per inch.
    platform::PageLayoutSpec small;
    small.width = 100;
    small.height = 144;
    small.left = small.top = small.right = small.bottom = 10;
    // Replaces the layout set by the fixture's constructor, and comes before ShowDisplay so that
    // the display is built with the small sheets in force.
    ASSERT_TRUE(platform::SetPageLayout(small));
    OpenGroup({{"Courant"}});
    Window().SelectItem(CompteItem(1), false, true);
    Window().ShowDisplay(kPreviewDisplay, false);
    const std::string printed = (temp.Path() / "releve.pdf").string();
    testing_print::ScriptedPrintPanels panels;
    panels.ExpectPrint(printed);
    EXPECT_TRUE(Window().ObeyCommand(9));
    const std::vector<testing_print::PdfPageReadBack> back = testing_print::ReadBackPdf(printed);
    EXPECT_EQ(back.size(), 4u);
}

TEST_F(QLRMainWindowPrintPreviewTest, TheMainWindowShowingTheSampleInvoice) {
    const std::filesystem::path folder = temp.Path() / "Modeles";
    std::filesystem::create_directories(folder);
    sample_invoice::PdfPages invoice(sample_invoice::WritePdf(folder));
    ASSERT_EQ(invoice.Count(), 2);
    printable = &invoice;
    title = "Facture 12";
    OpenGroup({{"Courant"}});
    Window().SelectItem(CompteItem(1), false, true);
    Window().ShowDisplay(kPreviewDisplay, false);
    ASSERT_NE(Preview(), nullptr);
    EXPECT_EQ(Preview()->GetPreview().CountPages(), 2);
    Window().GetWindow()->SetFrameRect(PaneRect{20, 20, 780, 1120});
    // Lets the window lay out and paint at its new size before the picture is taken.
    testing_views::ProcessEvents();
    // Checks that a picture was made, not what it shows.
    EXPECT_FALSE(
        testing_views::GrabToPng(Window().GetWindow()->GetNSWindow()->GetWidget(), "main-window-preview-invoice").empty());
}

}  // namespace
