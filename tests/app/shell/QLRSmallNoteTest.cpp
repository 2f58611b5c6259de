/*
 * Opens note windows through the application and follows a note's text and frame from the caller
 * to the Qt editor and back. Text goes in as Mac Roman and is edited as Unicode, then converted
 * again when it is handed over. The holder given at opening writes what it receives to a log, so
 * comparing the whole log shows both the content and how many times it was told. A note saved or
 * closed leaves the application's open notes at once, while its widget is destroyed later, with
 * Qt's deferred deletions.
 */
#include "app/shell/QLRSmallNote.h"

#include "framework/foundation/core/CPMemory.h"
#include "framework/foundation/text/CPText.h"
#include "framework/views/CPTextView.h"
#include "platform/time/Timer.h"
#include "platform/views/PlatformWindow.h"

#include "tests/app/shell/ShellTesting.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>

#include <string>

namespace {

using testing_pstring::P;
using testing_shell::Log;
using testing_shell::NoteHolder;

// The application with its own note windows, keeping the last one it made.
class NoteApplication : public QLRCocoaApplication {
public:
    // Not owned, and not cleared when the note closes: use it only while that note is still there.
    QLRSmallNote* lastNote = nullptr;

protected:
    QLRSmallNoteWindow* MakeSmallNote(ConstStringPtr title, const CPText& text,
                                      const QLRSmallNoteInfos& window) override {
        QLRSmallNoteWindow* made = QLRCocoaApplication::MakeSmallNote(title, text, window);
        // Null if the window made is of another class, which Open() below reports as a failure.
        lastNote = dynamic_cast<QLRSmallNote*>(made);
        return made;
    }
};

class QLRSmallNoteTest : public testing_shell::ShellFixture {
protected:
    QLRSmallNoteTest() {
        platform::EnsureApplication();
        app.Init();
    }
    // Runs before the members are destroyed, so widgets waiting for deletion go while the
    // application and the holder still exist.
    ~QLRSmallNoteTest() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // Opens the note of operation 12 with a text and a stored frame, and gives its window.
    QWidget* Open(const std::string& text, const Rect& frame) {
        QLRSmallNoteInfos window;
        window.position = frame;
        window.color = 3;
        EXPECT_TRUE(app.OpenSmallNote(&holder, FourCC("oper"), 12, 0, 1, P("Loyer"), CPText::FromPString(P(text)),
                                      window));
        EXPECT_NE(app.lastNote, nullptr);
        return app.lastNote != nullptr ? app.lastNote->GetWindow()->GetNSWindow()->GetWidget() : nullptr;
    }
    QPlainTextEdit* Editor() {
        // The cast is unchecked: it holds as long as the text view is built on a QPlainTextEdit.
        return static_cast<QPlainTextEdit*>(app.lastNote->GetTextView()->GetNSView()->GetWidget());
    }

    // The order matters: the holder is built on the log, and the application, destroyed first,
    // still finds both in place if notes are open.
    Log log;
    NoteHolder holder{"compte", log};
    NoteApplication app;
};

TEST_F(QLRSmallNoteTest, ANoteWithoutAFrameOpensInTheMiddleOfTheScreen) {
    QWidget* window = Open("Payer avant le 5", Rect{});
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Loyer"));
    const QRect frame = window->frameGeometry();
    EXPECT_EQ(frame.size(), QSize(400, 250));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The centre of a QRect is rounded to whole pixels, hence the tolerance of one.
    EXPECT_LE(std::abs(frame.center().x() - screen.center().x()), 1);
    EXPECT_LE(std::abs(frame.center().y() - screen.center().y()), 1);
    EXPECT_EQ(Editor()->toPlainText(), QStringLiteral("Payer avant le 5"));
    // A yellow note floating above the others, which the user may close and resize.
    EXPECT_TRUE(app.lastNote->GetWindow()->GetNSWindow()->IsFloating());
    EXPECT_TRUE(app.lastNote->GetWindow()->GetNSWindow()->HasCloseButton());
    EXPECT_EQ(Editor()->palette().color(QPalette::Base).red(), 251);
}

TEST_F(QLRSmallNoteTest, AStoredFrameOffTheScreenIsBroughtBack) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget* window = Open("", Rect{100, 5000, 350, 5300});
    ASSERT_NE(window, nullptr);
    const QRect frame = window->frameGeometry();
    // Four pixels stay in sight. QRect::right() is the last column inside, so the edge is one
    // further: on a screen of columns 0 to 1919 the note starts at 1920 - 4 = 1916. Top and size
    // are kept.
    EXPECT_EQ(frame.left(), screen.right() + 1 - 4);
    EXPECT_EQ(frame.top(), 100);
    EXPECT_EQ(frame.size(), QSize(300, 250));
    // One fully on the screen stays where it was.
    app.lastNote->CloseAndSave();
    window = Open("", Rect{60, 80, 260, 430});
    // The stored frame is top, left, bottom, right, while QRect takes x, y, width, height: 430 -
    // 80 = 350 and 260 - 60 = 200.
    EXPECT_EQ(window->frameGeometry(), QRect(80, 60, 350, 200));
}

TEST_F(QLRSmallNoteTest, ClosingHandsTextAndFrameBackOnceAndDeletesTheNote) {
    QPointer<QWidget> window = Open("Payer", Rect{60, 80, 260, 430});
    ASSERT_NE(window, nullptr);
    Editor()->setPlainText(QStringLiteral("Pay\u00E9 le 3"));
    window->close();
    EXPECT_EQ(log, Log{"compte note oper 12/0 \"Pay\x8E le 3\" at 60,80,260,430 colour 3"});
    EXPECT_EQ(app.CountOpenSmallNotes(), 0);
    // No event loop runs here, so the deferred deletion has to be sent by hand before the QPointer
    // can turn null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    // Opening it again makes a new window.
    Open("Pay\x8E le 3", Rect{60, 80, 260, 430});
    EXPECT_EQ(app.CountOpenSmallNotes(), 1);
}

TEST_F(QLRSmallNoteTest, SavingByCommandKeepsTheNoteOpen) {
    QPointer<QWidget> window = Open("Payer", Rect{60, 80, 260, 430});
    bool enabled = false;
    bool marked = false;
    EXPECT_TRUE(app.lastNote->ValidateCommand(5, enabled, marked));
    EXPECT_TRUE(enabled);
    EXPECT_TRUE(app.lastNote->ProcessCommand(5));
    EXPECT_EQ(log, Log{"compte note oper 12/0 \"Payer\" at 60,80,260,430 colour 3"});
    // Saving by command hands the note over and takes it off the open notes, though its window
    // stays up.
    EXPECT_EQ(app.CountOpenSmallNotes(), 0);
    EXPECT_TRUE(window->isVisible());
    // No longer among the open notes: closing it tells nobody.
    window->close();
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(QLRSmallNoteTest, ACharacterWithoutAMacRomanFormIsSavedAsAQuestionMark) {
    QPointer<QWidget> window = Open("", Rect{60, 80, 260, 430});
    Editor()->setPlainText(QStringLiteral("Note \u4E2D fin"));
    app.CloseSmallNote(&holder, FourCC("oper"), 12, 0);
    EXPECT_TRUE(log.empty());  // closed by the container: its holder is not told
    window = Open("", Rect{60, 80, 260, 430});
    Editor()->setPlainText(QStringLiteral("Note \u4E2D fin"));
    // Closing by holder and kind hands the text over, unlike closing the single note above, so the
    // replaced character can be seen here.
    app.CloseSmallNotes(&holder, FourCC("oper"));
    EXPECT_EQ(log, Log{"compte note oper 12/0 \"Note ? fin\" at 60,80,260,430 colour 3"});
}

TEST_F(QLRSmallNoteTest, TheEntryPointsTakeANoteOrNone) {
    QLRSmallNote* none = nullptr;
    EXPECT_FALSE(QLRSmallNote::BringToFront(none));
    EXPECT_FALSE(QLRSmallNote::CloseAndSave(none));
    CPText record;
    QLRSmallNote* note = nullptr;
    EXPECT_TRUE(QLRSmallNote::Open(&app, P("Vide"), record, Rect{60, 80, 260, 430}, note));
    ASSERT_NE(note, nullptr);
    // Even a note without text gives its record both handles; the text handle is there with size
    // zero, not null.
    EXPECT_NE(record.GetTextHandle(), nullptr);
    EXPECT_NE(record.GetStyleHandle(), nullptr);
    EXPECT_EQ(CPGetHandleSize(record.GetTextHandle()), 0u);
    EXPECT_TRUE(QLRSmallNote::BringToFront(note));
    EXPECT_TRUE(QLRSmallNote::CloseAndSave(note));
    // The pointer is taken by reference and cleared, so the caller keeps none to the closed note.
    EXPECT_EQ(note, nullptr);
    EXPECT_TRUE(log.empty());
}

}  // namespace
