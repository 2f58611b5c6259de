/*
 * Opens print previews on small printables and checks their titles, page counts, commands and the
 * ways they come to an end. A preview asks its printable for a page range and is either made
 * directly, without a host, or by a module through command 930. The module keeps a pointer to its
 * last preview and must see it become null once that preview is gone, whether by the window, a
 * command or the Escape key. Windows open and close through Qt events, so the tests let these run
 * before they look at the result.
 */
#include "app/shell/QLRModule.h"
#include "app/shell/QLRPrintPreview.h"
#include "framework/graphics/CPGraphicEnv.h"
#include "framework/views/CPView.h"
#include "framework/views/CPWindow.h"
#include "platform/graphics/PrintPanels.h"
#include "platform/time/Timer.h"
#include "platform/views/PlatformView.h"
#include "platform/views/PlatformWindow.h"

#include "tests/framework/graphics/SampleInvoice.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/TempFolder.h"
#include "tests/testing/ViewTesting.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <memory>
#include <string>

namespace {

using testing_pstring::Bytes;
using testing_pstring::P;

// Pages of a small statement, one column.
class Statement : public CPPrintable {
public:
    explicit Statement(std::uint16_t pages) : mPages(pages) {}
    // With one page across, the pages down are the whole count, and the order of printing makes no
    // difference.
    void GetPageRange(const Rect&, std::uint16_t& across, std::uint16_t& down, bool& acrossFirst) override {
        across = 1;
        down = mPages;
        acrossFirst = false;
    }
    void DrawPage(CPPrintDoc*, CPPrintPage* page, CPGraphicEnv* env, const Rect& rect) override {
        env->SetTextAttributes(0, 14, 1, 1);
        env->DrawText(static_cast<std::int16_t>(rect.left + 30), static_cast<std::int16_t>(rect.top + 40),
                      P("Relev\x8E du compte courant"));
        env->SetTextAttributes(0, 10, 0, 1);
        // Numbers run on from page to page: the first line of page 2 is (2 - 1) * 20 + 0 + 1 = 21.
        // The last baseline lies at 80 + 19 * 16 = 384 below the page's top.
        for (int line = 0; line < 20; ++line) {
            const std::string text = "Op\x8Eration " + std::to_string((page->GetPageNumber() - 1) * 20 + line + 1) +
                                     "    1 234,56 \xDB";
            env->DrawText(static_cast<std::int16_t>(rect.left + 30),
                          static_cast<std::int16_t>(rect.top + 80 + line * 16), P(text));
        }
        env->FrameRect(rect);
    }

private:
    std::uint16_t mPages;
};

class AppPreviewTest : public ::testing::Test {
protected:
    // The page layout is set through a free function, not on the format, so each test sets it
    // again and owes nothing to the one before. The application must exist before the widgets the
    // tests open.
    void SetUp() override {
        platform::EnsureApplication();
        platform::PageLayoutSpec layout;
        layout.left = layout.right = layout.top = layout.bottom = 28;
        ASSERT_TRUE(platform::SetPageLayout(layout));
    }
    CPPrintFormat format;
};

TEST_F(AppPreviewTest, WithoutAHostItMakesItsOwnWindow) {
    Statement statement(3);
    auto* preview = new QLRPrintPreview(nullptr, &statement, format, P("Relev\x8E"));
    preview->Open(nullptr, nullptr, true);
    testing_views::ProcessEvents();
    ASSERT_NE(preview->GetWindow(), nullptr);
    QWidget* widget = preview->GetWindow()->GetNSWindow()->GetWidget();
    EXPECT_EQ(widget->windowTitle().toStdString(), "Relev\xC3\xA9 {Aper\xC3\xA7u}");
    EXPECT_EQ(preview->CountPages(), 3);
    // In a window of its own the preview claims these commands but disables them. The flag starts
    // true here, and false for command 9 below, so that the expected value must come from the
    // call.
    for (std::int32_t command : {2, 3, 1024, 1025, 1030}) {
        bool enabled = true;
        bool checked = false;
        EXPECT_TRUE(preview->ValidateCommand(command, enabled, checked)) << command;
        EXPECT_FALSE(enabled) << command;
    }
    bool enabled = false;
    bool checked = false;
    EXPECT_TRUE(preview->ValidateCommand(9, enabled, checked));
    EXPECT_TRUE(enabled);
    EXPECT_FALSE(testing_views::GrabToPng(widget, "app-print-preview").empty());
    // The window is still open, so the preview has not deleted itself and the test has to do it.
    // After a close this would delete it twice.
    delete preview;
}

TEST_F(AppPreviewTest, TheSampleInvoiceInItsOwnWindowAtTwoZooms) {
    testing_files::TempFolder folder;
    // The file lies in the temporary folder, which is declared first and so outlasts the pages
    // read from it.
    sample_invoice::PdfPages invoice(sample_invoice::WritePdf(folder.Path()));
    ASSERT_EQ(invoice.Count(), 2);
    auto* preview = new QLRPrintPreview(nullptr, &invoice, format, P("Facture 12"));
    preview->Open(nullptr, nullptr, true);
    testing_views::ProcessEvents();
    ASSERT_NE(preview->GetWindow(), nullptr);
    EXPECT_EQ(preview->CountPages(), 2);
    QWidget* widget = preview->GetWindow()->GetNSWindow()->GetWidget();
    EXPECT_FALSE(testing_views::GrabToPng(widget, "app-preview-invoice-zoom-1").empty());
    preview->SetZoom(0);
    testing_views::ProcessEvents();
    EXPECT_FALSE(testing_views::GrabToPng(widget, "app-preview-invoice-zoom-0").empty());
    delete preview;
}

// Two pages with no drawing of their own: enough for a preview to be made and counted.
class PrintedModule : public QLRModule {
public:
    PrintedModule() : QLRModule(nullptr, nullptr, 1007, nullptr, nullptr) {}
    OSType GetModuleKind() override { return FourCC("eTst"); }
    void GetPageRange(const Rect&, std::uint16_t& across, std::uint16_t& down, bool& acrossFirst) override {
        across = 1;
        down = 2;
        acrossFirst = false;
    }
};

TEST_F(AppPreviewTest, AModulesPreviewCarriesItsWindowsTitle) {
    PrintedModule module;
    const PaneRect frame{50, 50, 350, 650};
    CPWindow window(&module, 1, P("Compte courant"), 0, &frame);
    module.SetWindow(&window);
    EXPECT_TRUE(module.ProcessCommand(930));
    ASSERT_NE(module.GetPrintPreview(), nullptr);
    EXPECT_EQ(Bytes(module.GetPrintPreview()->GetTitle()), "Compte courant {Aper\x8Du}");
    EXPECT_EQ(module.GetPrintPreview()->CountPages(), 2);
    // The window is declared after the module and destroyed before it. Without this the module
    // would still hold a pointer to a window already gone.
    module.SetWindow(nullptr);
}

// The preview goes by itself when its window closes: the module, which keeps the last one, must
// never delete it again (run under the address sanitizer too).
TEST_F(AppPreviewTest, AModuleOutlivesItsPreviewsClosedWindowAndASecondPreview) {
    // Held by a pointer so that the test can destroy it at a chosen moment, with a preview still
    // open and its own window still alive.
    auto module = std::make_unique<PrintedModule>();
    const PaneRect frame{50, 50, 350, 650};
    CPWindow window(module.get(), 1, P("Compte courant"), 0, &frame);
    module->SetWindow(&window);

    ASSERT_TRUE(module->ProcessCommand(930));
    testing_views::ProcessEvents();
    // Good only until the window is closed below; from then on the test asks the module again and
    // does not touch this pointer.
    QLRPrintPreview* first = module->GetPrintPreview();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->GetWindow(), nullptr);
    // The user closes the preview's window.
    first->GetWindow()->GetNSWindow()->GetWidget()->close();
    testing_views::ProcessEvents();
    EXPECT_EQ(module->GetPrintPreview(), nullptr) << "the module forgets the preview gone";

    // A second preview replaces the one still open.
    ASSERT_TRUE(module->ProcessCommand(930));
    ASSERT_TRUE(module->ProcessCommand(930));
    testing_views::ProcessEvents();
    ASSERT_NE(module->GetPrintPreview(), nullptr);
    // The second way to close, by command instead of through the widget. It has to clear the
    // module's pointer just the same.
    module->GetPrintPreview()->ObeyCommand(cp_window::kCloseCommand);
    testing_views::ProcessEvents();
    EXPECT_EQ(module->GetPrintPreview(), nullptr);

    // And one left open goes with the module, which lets its window go.
    ASSERT_TRUE(module->ProcessCommand(930));
    module.reset();
    // Runs what the closing left in the queue, where a late event that still used the destroyed
    // module would show up.
    testing_views::ProcessEvents();
}

// A preview in its own window is left with Escape, as a dialog is, wherever the keyboard is in it;
// the module forgets it.
TEST_F(AppPreviewTest, EscapeClosesAPreviewInItsOwnWindow) {
    PrintedModule module;
    const PaneRect frame{50, 50, 350, 650};
    CPWindow window(&module, 1, P("Compte courant"), 0, &frame);
    module.SetWindow(&window);
    ASSERT_TRUE(module.ProcessCommand(930));
    testing_views::ProcessEvents();
    QLRPrintPreview* preview = module.GetPrintPreview();
    ASSERT_NE(preview, nullptr);
    // Qt gives the keyboard focus to a widget only in the active window, so this has to come
    // before setFocus.
    preview->GetWindow()->GetNSWindow()->GetWidget()->activateWindow();
    // The keyboard on the pages, as a click on them leaves it.
    QWidget* keys = preview->GetPreviewView()->GetNSView()->GetWidget();
    keys->setFocus(Qt::MouseFocusReason);
    testing_views::ProcessEvents();
    ASSERT_EQ(QApplication::focusWidget(), keys);
    // Only the press: the window may go with it.
    QTest::keyPress(keys, Qt::Key_Escape);
    testing_views::ProcessEvents();
    EXPECT_EQ(module.GetPrintPreview(), nullptr) << "the preview is still there";
    module.SetWindow(nullptr);
}

}  // namespace
