#include "framework/views/CPTextView.h"

#include "framework/foundation/core/CPMemory.h"
#include "framework/foundation/text/CPText.h"
#include "platform/time/Timer.h"
#include "platform/views/CocoaTextViewController.h"

#include "tests/framework/views/WindowRecorders.h"
#include "tests/testing/PStringTesting.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <string>

namespace {

using testing_pstring::P;
using testing_windows::Log;
using testing_windows::RecordingWindow;

std::string Bytes(const CPText& text) {
    Handle block = text.GetTextHandle();
    return std::string(reinterpret_cast<const char*>(platform::HandleData(block)), CPGetHandleSize(block));
}

// A text view filling a floating window.
class TextViewTest : public ::testing::Test {
protected:
    TextViewTest() {
        platform::EnsureApplication();
        window = std::make_unique<RecordingWindow>(&log, nullptr, cp_window::kFloatingPanel, 6);
        view = std::make_unique<CPTextView>(nullptr, window.get(), nullptr, 1, 0, 0, -1, -1,
                                            pane_resize::kWidth | pane_resize::kHeight);
    }
    ~TextViewTest() override {
        view->RemoveFromParent();
        view.reset();
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QPlainTextEdit* Editor() { return static_cast<QPlainTextEdit*>(view->GetNSView()->GetWidget()); }
    std::string Read() {
        CPText text = CPText::FromPString(P("ancien"));
        view->GetText(text);
        return Bytes(text);
    }
    void Write(const std::string& bytes) { view->SetText(bytes.data(), static_cast<std::uint32_t>(bytes.size())); }

    Log log;
    std::unique_ptr<RecordingWindow> window;
    std::unique_ptr<CPTextView> view;
};

TEST_F(TextViewTest, TextPassesAsMacRomanBytes) {
    CPText text = CPText::FromPString(P("ancien"));
    view->GetText(text);
    EXPECT_EQ(text.GetTextHandle(), nullptr);
    struct Case {
        std::string written, read;
    };
    const Case cases[] = {
        {"\x8E", "\x8E"},
        {"Loyer\rEDF\r\rfin", "Loyer\rEDF\r\rfin"},
        {"10\xCA\xDB", "10\xCA\xDB"},
        {"un\ndeux", "un\rdeux"},
        {std::string("avant\0apr\x8Es", 11), "avant"},
        {"", ""},
    };
    for (const Case& c : cases) {
        Write(c.written);
        EXPECT_EQ(Read(), c.read) << c.written;
    }
    Write("plein");
    view->SetText(nullptr, 0);
    EXPECT_EQ(Read(), "");
    EXPECT_EQ(Editor()->toPlainText(), QString());
}

TEST_F(TextViewTest, ACharacterWithoutAMacRomanFormComesBackAsAQuestionMark) {
    Editor()->setPlainText(QStringLiteral("Note \u4E2D et \U0001F600 fin \u00E9"));
    EXPECT_EQ(Read(), "Note ? et ? fin \x8E");
}

TEST_F(TextViewTest, TheRecordsTextReplacesTheWholeText) {
    Write("ancien texte");
    CPText none;
    view->SetTextFromCPText(none);
    EXPECT_EQ(Read(), "ancien texte");
    view->SetTextFromCPText(CPText::FromPString(P("R\x8Esum\x8E")));
    EXPECT_EQ(Read(), "R\x8Esum\x8E");
    // As typing would: it can be undone.
    Editor()->undo();
    EXPECT_EQ(Read(), "ancien texte");
}

TEST_F(TextViewTest, EditingCommandsActOnTheSelection) {
    Write("Loyer de mars");
    EXPECT_FALSE(view->HasSelectedText());
    view->SelectAll();
    EXPECT_TRUE(view->HasSelectedText());
    view->Copy();
    view->Clear();
    EXPECT_EQ(Read(), "");
    view->Paste();
    EXPECT_EQ(Read(), "Loyer de mars");
    view->InsertText(P(" \x88 payer"));
    EXPECT_EQ(Read(), "Loyer de mars \x88 payer");
    view->SelectAll();
    view->Cut();
    EXPECT_EQ(Read(), "");
    std::uint16_t first = 0;
    std::uint16_t last = 0;
    bool flag = true;
    view->GetPrintPageRange(PaneRect{}, first, last, flag);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 1);
    EXPECT_FALSE(flag);
}

TEST_F(TextViewTest, TheTextStaysAsWideAsTheVisibleArea) {
    view->SetBackgroundColor(RGBColor{64512, 62333, 1327});
    EXPECT_EQ(Editor()->palette().color(QPalette::Base), QColor::fromRgbF(64512 / 65536.0f, 62333 / 65536.0f,
                                                                          1327 / 65536.0f));
    window->SetFrameRect(PaneRect{100, 100, 350, 500});
    window->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window->Widget()));
    Write(std::string(40, 'x') + " " + std::string(300, 'y'));
    for (const PaneRect& frame : {PaneRect{100, 100, 400, 700}, PaneRect{100, 100, 300, 320}}) {
        window->SetFrameRect(frame);
        QApplication::processEvents();
        EXPECT_EQ(Editor()->width(), window->GetMainView()->GetWidget()->width());
        // Lines are laid out across the visible width, less the document's margins.
        const QTextLayout* lines = Editor()->document()->firstBlock().layout();
        ASSERT_GT(lines->lineCount(), 1);
        EXPECT_EQ(lines->lineAt(0).width(), Editor()->viewport()->width() - 2 * Editor()->document()->documentMargin());
        EXPECT_FALSE(Editor()->horizontalScrollBar()->isVisible());
    }
}

}  // namespace
