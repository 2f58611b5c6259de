/*
 * Checks windows on their own and with their owners: style, frame, modality, closing, activation,
 * tab order and pointer movement. Windows and owners write to the fixture's log as they are
 * activated or destroyed, so a test can check who went first. Closing deletes the window object,
 * and its owner if it has one, while the Qt widget goes later through a deferred deletion. Tests
 * that close windows therefore allocate them on the heap, follow the widget with a QPointer and
 * call DeleteClosedWindows before looking at it.
 */
#include "framework/views/CPWindow.h"

#include "framework/foundation/text/CPPString.h"
#include "framework/views/CPView.h"
#include "platform/time/Timer.h"
#include "platform/views/Desktop.h"

#include "tests/framework/views/ViewRecorders.h"
#include "tests/framework/views/WindowRecorders.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/ViewTesting.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <chrono>
#include <string>
#include <vector>

namespace {

using testing_pstring::Bytes;
using testing_pstring::P;
using testing_windows::Log;
using testing_windows::RecordingOwner;
using testing_windows::RecordingWindow;

// Lets the windows closed meanwhile really go.
void DeleteClosedWindows() {
    // Needed because deleteLater waits for an event loop to come round, and most tests here return
    // without running one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class WindowTest : public ::testing::Test {
protected:
    WindowTest() {
        platform::EnsureApplication();
        platform::CocoaMenuBar::SharedManager().Reset();
    }
    // Runs after the test's own windows are gone and before the log is, so late deletions do not
    // carry over into the next test.
    ~WindowTest() override { DeleteClosedWindows(); }
    Log log;
};

TEST_F(WindowTest, KindAndAttributesGiveTheWindowsStyle) {
    struct Case {
        std::int16_t kind;
        std::uint32_t attributes;
        bool resizable, closable, miniaturizable, floating, modal, menuBar;
    };
    // For kind 1, attribute 0x02 gives resizing and 0x04 the close button, while adding 0x08
    // changes none of these columns. The kind can overrule the attributes: kind 2 with 0x06 has
    // neither. Kind 1 alone has a menu bar, and kind 3 is application modal from the start.
    const Case cases[] = {
        {1, 0x02, true, false, true, false, false, true},
        {1, 0x06, true, true, true, false, false, true},
        {1, 0x0E, true, true, true, false, false, true},
        {1, 0x00, false, false, true, false, false, true},
        {2, 0x06, false, false, true, false, false, false},
        {3, 0x01, false, false, true, false, true, false},
        {4, 0x06, true, true, false, true, false, false},
        {4, 0x10, false, true, true, true, false, false},
    };
    for (const Case& c : cases) {
        RecordingWindow window(&log, nullptr, c.kind, c.attributes);
        platform::PlatformWindow* platformWindow = window.GetNSWindow();
        const std::string what = std::to_string(c.kind) + "/" + std::to_string(c.attributes);
        EXPECT_EQ(platformWindow->IsResizable(), c.resizable) << what;
        EXPECT_EQ(platformWindow->HasCloseButton(), c.closable) << what;
        EXPECT_EQ(platformWindow->IsMiniaturizable(), c.miniaturizable) << what;
        EXPECT_EQ(platformWindow->IsFloating(), c.floating) << what;
        EXPECT_EQ(window.Widget()->windowModality() == Qt::ApplicationModal, c.modal) << what;
        EXPECT_EQ(window.Widget()->menuWidget() != nullptr, c.menuBar) << what;
        // A window the user may not resize keeps the size it is given.
        const PaneRect frame{100, 100, 400, 700};
        window.SetFrameRect(frame);
        // Qt fixes a size by making minimum and maximum equal, so the two agree exactly when the
        // window is not resizable.
        EXPECT_EQ(window.Widget()->minimumSize() == window.Widget()->maximumSize(), !c.resizable) << what;
    }
}

TEST(FitRectToScreen, KeepsAPieceOnTheScreenAndAUsableSize) {
    // Rectangles are top, left, bottom, right: a screen 1440 wide whose usable part runs from 22
    // down to 900.
    const PaneRect bounds{22, 0, 900, 1440};
    struct Case {
        PaneRect rect, fitted;
    };
    // Moving keeps the size. Too far right, the left edge stops 4 short of the screen's: 1440 - 4
    // = 1436, and 600 of width gives 2036. Too low stops likewise at 896. Too far left, the right
    // edge comes to 0. A top above 22 is brought down to 22. The small rectangle, 40 high and 80
    // wide, grows to 200 by 300 from its top left corner.
    const Case cases[] = {
        {{100, 5000, 400, 5600}, {100, 1436, 400, 2036}},
        {{100, -900, 400, -100}, {100, -800, 400, 0}},
        {{1200, 100, 1500, 700}, {896, 100, 1196, 700}},
        {{0, 100, 300, 700}, {22, 100, 322, 700}},
        {{-50, 100, 250, 700}, {22, 100, 322, 700}},
        {{200, 300, 240, 380}, {200, 300, 400, 600}},
        {{200, 300, 600, 700}, {200, 300, 600, 700}},
    };
    for (const Case& c : cases) {
        PaneRect rect = c.rect;
        FitRectToScreenBounds(rect, bounds);
        EXPECT_EQ(rect.top, c.fitted.top) << c.rect.top << "," << c.rect.left;
        EXPECT_EQ(rect.left, c.fitted.left) << c.rect.top << "," << c.rect.left;
        EXPECT_EQ(rect.bottom, c.fitted.bottom) << c.rect.top << "," << c.rect.left;
        EXPECT_EQ(rect.right, c.fitted.right) << c.rect.top << "," << c.rect.left;
    }
}

TEST_F(WindowTest, AFrameSetReadsBackAndTheScreenBoundsAreTheVisibleArea) {
    PaneRect rect{120, 100, 520, 700};
    RecordingWindow window(&log, nullptr, cp_window::kDocument, 6, &rect);
    window.SetTitle(P("Comptes 2026"));
    window.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.Widget()));
    PaneRect frame;
    window.GetFrame(frame);
    EXPECT_EQ(frame.top, 120);
    EXPECT_EQ(frame.left, 100);
    EXPECT_EQ(frame.bottom, 520);
    EXPECT_EQ(frame.right, 700);
    Str255 title;
    EXPECT_EQ(Bytes(window.GetTitle(title)), "Comptes 2026");
    EXPECT_TRUE(window.IsVisible());

    PaneRect bounds;
    window.GetScreenBounds(bounds);
    const platform::ViewRect visible = platform::GetMainScreenVisibleFrame();
    EXPECT_EQ(bounds.top, visible.y);
    EXPECT_EQ(bounds.right, visible.x + visible.width);
    // Placed far to the right of an ordinary screen, so that fitting brings its left edge back to
    // 4 before the visible area's end.
    PaneRect offScreen{100, 5000, 400, 5600};
    window.FitToScreen(offScreen);
    EXPECT_EQ(offScreen.left, bounds.right - 4);

    // The content: the main view, origin (0, 0), and panes filling it follow it.
    PaneRect content;
    window.GetContentBounds(content);
    EXPECT_EQ(content.top, 0);
    EXPECT_EQ(content.left, 0);
    EXPECT_EQ(content.right, window.GetMainView()->GetWidget()->width());
    EXPECT_EQ(content.bottom, window.GetMainView()->GetWidget()->height());
    testing_views::PaneLog paneLog;
    // -1 for width and height with all resize flags takes the content's size now and follows it
    // later.
    testing_views::RecordingView view(&paneLog, &window, nullptr, 1, 0, 0, -1, -1, pane_resize::kAll);
    EXPECT_EQ(view.GetWidth(), content.right);
    window.SetFrameRect(PaneRect{120, 100, 620, 900});
    PaneRect larger;
    window.GetContentBounds(larger);
    EXPECT_EQ(view.GetWidth(), larger.right);
    EXPECT_EQ(view.GetHeight(), larger.bottom);
    // The frame grows from 600 to 800 wide. The window's borders are the same before and after, so
    // the content gains exactly 200.
    EXPECT_EQ(larger.right - content.right, 200);
}

// Modal windows form a chain: the newest is current, its parent is the one before it, and ending
// it hands the role back.
TEST_F(WindowTest, TheModalChainNestsAndUnwinds) {
    RecordingWindow first(&log, nullptr, cp_window::kModalPanel, 0);
    RecordingWindow second(&log, nullptr, cp_window::kModalPanel, 0);
    EXPECT_EQ(CPWindow::GetCurrentModalWindow(), nullptr);
    first.BeginModal();
    // Beginning again while already current adds no second level: the single EndModal at the end
    // leaves no modal window.
    first.BeginModal();
    EXPECT_TRUE(first.IsModal());
    EXPECT_EQ(CPWindow::GetCurrentModalWindow(), &first);
    EXPECT_EQ(first.GetNSWindow()->GetParentWindow(), nullptr);

    second.BeginModal();
    EXPECT_EQ(CPWindow::GetCurrentModalWindow(), &second);
    EXPECT_TRUE(second.IsModal());
    EXPECT_FALSE(first.IsModal());
    EXPECT_EQ(second.GetNSWindow()->GetParentWindow(), first.Widget());

    first.EndModal();  // not the current one: nothing
    EXPECT_EQ(CPWindow::GetCurrentModalWindow(), &second);
    second.EndModal();
    EXPECT_EQ(CPWindow::GetCurrentModalWindow(), &first);
    EXPECT_TRUE(first.IsModal());
    EXPECT_FALSE(second.IsModal());
    EXPECT_EQ(second.GetNSWindow()->GetParentWindow(), nullptr);
    first.EndModal();
    EXPECT_EQ(CPWindow::GetCurrentModalWindow(), nullptr);
    EXPECT_FALSE(first.IsModal());
    // Nothing was left to start.
    platform::RunEventLoopFor(std::chrono::milliseconds(200));
    // BeginModal leaves the session to start from the event loop, so the loop runs for 200 ms to
    // show that both starts were dropped when the chain ended.
    EXPECT_FALSE(platform::IsModalSessionRunning());
}

// BeginModal returns at once and the nested loop starts when events are processed. The timer is
// set first and fires inside that loop, where it notes the state and ends the session.
TEST_F(WindowTest, AModalSessionRunsANestedLoopUntilItEnds) {
    RecordingWindow window(&log, nullptr, cp_window::kPanel, 0);
    bool running = false;
    QWidget* blocking = nullptr;
    bool returnedAtOnce = false;
    QTimer::singleShot(300, [&] {
        running = platform::IsModalSessionRunning();
        blocking = QApplication::activeModalWidget();
        window.EndModal();
    });
    window.BeginModal();
    returnedAtOnce = !platform::IsModalSessionRunning();
    // Longer than the timer's 300 ms, so the session has both started and ended when this returns;
    // the noted values are valid from here.
    platform::RunEventLoopFor(std::chrono::milliseconds(600));
    EXPECT_TRUE(returnedAtOnce);
    EXPECT_TRUE(running);
    EXPECT_EQ(blocking, window.Widget());
    EXPECT_FALSE(platform::IsModalSessionRunning());
    EXPECT_EQ(window.Widget()->windowModality(), Qt::NonModal);
}

// A sheet blocks its parent window and not the whole application. Ending it hides the sheet and
// undoes both the modality and the parent link.
TEST_F(WindowTest, ASheetIsModalOverItsParentWindow) {
    RecordingWindow parent(&log, nullptr, cp_window::kDocument, 6);
    RecordingWindow sheet(&log, nullptr, cp_window::kPanel, 0);
    parent.Show();
    sheet.BeginSheet(&parent);
    EXPECT_TRUE(sheet.IsVisible());
    EXPECT_EQ(sheet.Widget()->windowModality(), Qt::WindowModal);
    EXPECT_EQ(sheet.GetNSWindow()->GetParentWindow(), parent.Widget());
    sheet.EndSheet();
    EXPECT_FALSE(sheet.IsVisible());
    EXPECT_EQ(sheet.Widget()->windowModality(), Qt::NonModal);
    EXPECT_EQ(sheet.GetNSWindow()->GetParentWindow(), nullptr);
}

// Sends the close event that the close button causes. The log is the same whichever side closes
// the window, owner first; what differs is the event's answer.
TEST_F(WindowTest, ClosingGoesThroughTheOwner) {
    struct Case {
        std::string what;
        bool closesWindow;
        bool withOwner;
        Log log;
    };
    const Case cases[] = {
        // The owner closed the window itself: the close button's answer is no.
        {"owner closing its window", true, true, {"delete owner", "delete window"}},
        {"owner leaving it to the platform", false, true, {"delete owner", "delete window"}},
        {"no owner", false, false, {"delete window"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        RecordingOwner* owner = c.withOwner ? new RecordingOwner(&log) : nullptr;
        auto* window = new RecordingWindow(&log, owner, cp_window::kDocument, 6);
        if (owner != nullptr)
            owner->SetClosesWindow(c.closesWindow);
        window->Show();
        // Taken before the event, because the window object is deleted while the event is handled.
        QPointer<QWidget> widget = window->Widget();
        // Qt creates events accepted, so a refusal is something the window did.
        QCloseEvent event;
        QApplication::sendEvent(widget, &event);
        EXPECT_EQ(event.isAccepted(), !c.closesWindow);
        EXPECT_EQ(log, c.log);
        DeleteClosedWindows();
        EXPECT_TRUE(widget.isNull());
    }
}

// The return value says whether the command is known, the flag whether it is enabled: close is
// known but disabled without a window, while 5 is not known at all.
TEST_F(WindowTest, CloseCommandIsEnabledWhileTheOwnerHasAWindow) {
    auto* owner = new RecordingOwner(&log);
    bool enabled = false;
    bool marked = false;
    EXPECT_TRUE(owner->ValidateCommand(cp_window::kCloseCommand, enabled, marked));
    EXPECT_FALSE(enabled);
    EXPECT_FALSE(owner->ValidateCommand(5, enabled, marked));
    // The recording window's constructor also gives itself to the owner, which is what enables the
    // command.
    auto* window = new RecordingWindow(&log, owner, cp_window::kDocument, 6);
    EXPECT_TRUE(owner->ValidateCommand(cp_window::kCloseCommand, enabled, marked));
    EXPECT_TRUE(enabled);
    window->Show();
    QPointer<QWidget> widget = window->Widget();
    // Closing by command closes the window even when the owner leaves it to the platform.
    EXPECT_TRUE(owner->ProcessCommand(cp_window::kCloseCommand));
    EXPECT_EQ(log, (Log{"process 4", "delete owner", "delete window"}));
    DeleteClosedWindows();
    EXPECT_TRUE(widget.isNull());
}

// With the flag set, deleting the owner takes the window along, and that pointer is dead. Without
// it the window stays, its owner pointer is cleared, and the test has to delete it.
TEST_F(WindowTest, AnOwnerGoingWithItsFlagClosesTheWindow) {
    auto* owner = new RecordingOwner(&log);
    auto* window = new RecordingWindow(&log, owner, cp_window::kDocument, 6);
    owner->SetClosesWindow(true);
    delete owner;
    EXPECT_EQ(log, (Log{"delete owner", "delete window"}));

    log.clear();
    RecordingOwner* keeper = new RecordingOwner(&log);
    window = new RecordingWindow(&log, keeper, cp_window::kDocument, 6);
    delete keeper;
    EXPECT_EQ(window->GetOwner(), nullptr);
    delete window;
    EXPECT_EQ(log, (Log{"delete owner", "delete window"}));
}

// The second window has no owner and so logs nothing itself; the new line comes from the first
// window losing its place.
TEST_F(WindowTest, BecomingTheMainWindowActivatesTheOwner) {
    auto* owner = new RecordingOwner(&log);
    RecordingWindow window(&log, owner, cp_window::kDocument, 6);
    window.Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.Widget()));
    EXPECT_EQ(log, Log{"activated"});
    RecordingWindow other(&log, nullptr, cp_window::kDocument, 6);
    other.Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(other.Widget()));
    EXPECT_EQ(log, (Log{"activated", "deactivated"}));
    // Detached first, since the window is a local and outlives the owner deleted on the next line.
    window.SetOwner(nullptr);
    delete owner;
}

TEST_F(WindowTest, TheTabOrderFollowsThePlacesOfTheControls) {
    RecordingWindow window(&log, nullptr, cp_window::kDocument, 6);
    QWidget* content = window.GetMainView()->GetWidget();
    struct Field {
        const char* name;
        QPoint at;
    };
    // Created out of order on purpose. The expected order goes by rows from the top, and from left
    // to right within a row: at height 20 the field at 20 comes before the one at 220.
    const Field fields[] = {{"bas", {20, 200}}, {"haut droite", {220, 20}}, {"milieu", {20, 100}}, {"haut", {20, 20}}};
    std::vector<QLineEdit*> edits;
    for (const Field& field : fields) {
        auto* edit = new QLineEdit(content);
        edit->setObjectName(QString::fromUtf8(field.name));
        edit->setGeometry(QRect(field.at, QSize(150, 24)));
        edits.push_back(edit);
    }
    window.RecalculateKeyViewLoop();
    std::vector<std::string> order;
    QWidget* at = content->findChild<QLineEdit*>(QStringLiteral("haut"));
    // The focus chain is a ring that also holds other widgets, so those are skipped, and the limit
    // of 100 steps ends the walk if a field is missing from it.
    for (int step = 0; step < 100 && order.size() < edits.size(); ++step, at = at->nextInFocusChain())
        if (qobject_cast<QLineEdit*>(at) != nullptr)
            order.push_back(at->objectName().toStdString());
    EXPECT_EQ(order, (std::vector<std::string>{"haut", "haut droite", "milieu", "bas"}));
}

// Movements are sent to the window itself, and the innermost pane under the pointer is asked once,
// without its outer pane being asked as well.
TEST_F(WindowTest, TheWindowWalksEachPointerMovementOnce) {
    RecordingWindow window(&log, nullptr, cp_window::kDocument, 6);
    window.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.Widget()));
    platform::ForgetCursorPane();
    testing_views::PaneLog paneLog;
    testing_views::RecordingView outer(&paneLog, &window, nullptr, 1, 10, 10, 300, 200, 0);
    testing_views::RecordingView inner(&paneLog, nullptr, &outer, 2, 50, 40, 100, 80, 0);
    auto* label = new QLabel(QStringLiteral("Solde"), outer.Widget());
    label->setGeometry(200, 150, 60, 20);
    QWidget* top = window.Widget();
    // The content does not start at the window's corner, as a document window has a menu bar, so
    // points are given from the content's origin.
    const QPoint origin = window.GetMainView()->GetWidget()->mapTo(top, QPoint(0, 0));
    // The inner pane starts at 10 + 50, 10 + 40 in the content, so 70, 60 is its own 10, 10.
    testing_views::MoveMouse(top, origin + QPoint(70, 60));
    auto asked = testing_views::CallsNamed(paneLog, "AdjustCursor");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].a, 10);
    EXPECT_EQ(asked[0].b, 10);
    // Over the outer view, then over a plain widget in it: the walk ends in that widget.
    testing_views::MoveMouse(top, origin + QPoint(30, 30));
    // The label covers 210 to 270 across and 160 to 180 down in the content, so this point is over
    // it and adds no question; the second one came from 30, 30, the outer pane's 20, 20.
    testing_views::MoveMouse(top, origin + QPoint(215, 165));
    asked = testing_views::CallsNamed(paneLog, "AdjustCursor");
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].a, 20);
    EXPECT_EQ(asked[1].b, 20);
}

}  // namespace
