/*
 * Checks which object receives a command, from a menu key, a menu item or an opening menu. The
 * fixture builds a menu bar and an active document window whose owner writes each key and command
 * as a line in one log, so the order of the lines is the order of delivery. A key is offered to
 * the owner first and then matched against the menus, which ask the owner whether the item is
 * enabled. With no framework window in front, the application's handler takes the owner's place.
 */
#include "framework/views/CPMenuBar.h"
#include "framework/views/CPView.h"
#include "framework/views/CPWindow.h"
#include "platform/time/Timer.h"

#include "tests/framework/views/ViewRecorders.h"
#include "tests/framework/views/WindowRecorders.h"
#include "tests/testing/ViewTesting.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using testing_windows::Log;
using testing_windows::MenuOfRef;
using testing_windows::RecordingOwner;
using testing_windows::RecordingWindow;
using testing_windows::Shown;

// The application's handler when no framework window is in front.
class ApplicationCommands : public platform::CommandClient {
public:
    // Shares the log of the window's owner, so a command that went to the wrong one shows as a
    // line of the other form.
    explicit ApplicationCommands(Log* log) : mLog(log) {}
    // Knows command 3 alone. For others it returns false and leaves the flags alone, yet their
    // items stay enabled.
    bool CommandValidate(std::int32_t command, bool& enabled, bool&) override {
        if (command != 3)
            return false;
        enabled = true;
        return true;
    }
    bool CommandProcess(std::int32_t command) override {
        mLog->push_back("application " + std::to_string(command));
        return true;
    }
    bool CommandKey(std::uint16_t, std::uint16_t) override { return false; }

private:
    Log* mLog;
};

// A document window with the file menu of definition 129, active.
class WindowCommandsTest : public ::testing::Test {
protected:
    // The shared menu manager outlives each test, so it is emptied before the bar fills it. The
    // log is cleared last, because becoming active has already written a line.
    WindowCommandsTest() {
        platform::EnsureApplication();
        platform::CocoaMenuBar::SharedManager().Reset();
        bar = std::make_unique<CPMenuBar>();
        bar->ReloadMenuFromDefinition(1, 129);
        owner = new RecordingOwner(&log);
        window = std::make_unique<RecordingWindow>(&log, owner, cp_window::kDocument, 6);
        window->Show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window->Widget()));
        log.clear();
    }
    // The window lets go of its owner before the owner is deleted, so neither reaches for the
    // other. Deferred deletions are carried out while the bar still exists, and the shared menus
    // are emptied at the end.
    ~WindowCommandsTest() override {
        window->SetOwner(nullptr);
        delete owner;
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        bar.reset();
        platform::CocoaMenuBar::SharedManager().Reset();
    }

    void PressCtrlO() { QTest::keyClick(window->Widget(), Qt::Key_O, Qt::ControlModifier); }

    // Declared first and so destroyed last: owner and window still write to it from their
    // destructors.
    Log log;
    std::unique_ptr<CPMenuBar> bar;
    // Deleted by the fixture's destructor, after it is detached from the window.
    RecordingOwner* owner = nullptr;
    std::unique_ptr<RecordingWindow> window;
};

// The key line holds character and modifiers: 111 is the letter o and 256 is Control. A second
// line appears just when the owner both declines the key and enables command 3.
TEST_F(WindowCommandsTest, AMenuKeyRunsTheCommandTheOwnerEnables) {
    owner->states[3] = {true, false};
    PressCtrlO();
    // The key goes to the owner first, then to the menus.
    EXPECT_EQ(log, (Log{"key 111 256", "process 3"}));

    log.clear();
    owner->states[3] = {false, false};
    PressCtrlO();
    EXPECT_EQ(log, Log{"key 111 256"});

    // A key the owner takes never reaches the menus.
    log.clear();
    owner->states[3] = {true, false};
    owner->takesKeys = true;
    PressCtrlO();
    EXPECT_EQ(log, Log{"key 111 256"});
}

TEST_F(WindowCommandsTest, AnItemNoOwnerKnowsStaysEnabledAndDoesNothing) {
    QMenu* file = MenuOfRef(1);
    const QList<QAction*> items = file->actions();
    // Qt ignores a trigger on a disabled action, so the logged line also proves that the item was
    // enabled.
    items.at(0)->trigger();  // 1024: the owner does not know it
    EXPECT_EQ(log, Log{"process 1024"});
}

// The owner logs before it throws, so both lines appear. The second press shows that keys and
// menus still work after the exception.
TEST_F(WindowCommandsTest, AnOwnerThatThrowsLeavesTheApplicationRunning) {
    owner->states[3] = {true, false};
    owner->throwing = 3;
    PressCtrlO();
    EXPECT_EQ(log, (Log{"key 111 256", "process 3"}));
    log.clear();
    PressCtrlO();
    EXPECT_EQ(log, (Log{"key 111 256", "process 3"}));
}

// The signal is emitted by hand, which asks for the states without opening the menu. In the texts
// a star means marked and brackets mean disabled.
TEST_F(WindowCommandsTest, AMenuAboutToShowTakesEachItemsStateFromTheOwner) {
    owner->states[2] = {true, true};
    owner->states[3] = {false, false};
    QMenu* file = MenuOfRef(1);
    // Turned off beforehand, so that finding it enabled later shows that the opening menu set it
    // again.
    file->actions().at(8)->setEnabled(false);
    emit file->aboutToShow();
    const std::vector<std::string> shown = Shown(file);
    EXPECT_EQ(shown[3], "*Nouveau compte…");
    EXPECT_EQ(shown[4], "(Ouvrir un compte…\tCtrl+O)");
    // Command 4 is the owner's own, enabled while it has a window; unknown ones stay enabled.
    EXPECT_EQ(shown[7], "Fermer\tCtrl+W");
    EXPECT_EQ(shown[8], "Fermer les comptes");
    EXPECT_EQ(shown.back(), "Quitter\tCtrl+Q");
    // Closed, the menu leaves its items enabled for the keys.
    emit file->aboutToHide();
    EXPECT_EQ(Shown(file)[4], "Ouvrir un compte…\tCtrl+O");
}

// The pane declines each key and the window passes it to the owner. Backspace and Delete arrive
// there as 8, though a pane gets them as 0x7F.
TEST_F(WindowCommandsTest, KeysNoViewTookReachTheOwner) {
    testing_views::PaneLog paneLog;
    testing_views::RecordingView view(&paneLog, window.get(), nullptr, 1, 0, 0, 200, 100, 0);
    const struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::string reached;
    } cases[] = {
        {Qt::Key_Backspace, Qt::NoModifier, "key 8 0"},
        {Qt::Key_Delete, Qt::ShiftModifier, "key 8 512"},
        {Qt::Key_A, Qt::NoModifier, "key 97 0"},
    };
    for (const Case& c : cases) {
        log.clear();
        testing_views::PressKey(view.Widget(), c.key, c.modifiers);
        EXPECT_EQ(log, Log{c.reached}) << c.key;
    }
    // Arrows have no character the owner could take.
    log.clear();
    testing_views::PressKey(view.Widget(), Qt::Key_Left);
    EXPECT_TRUE(log.empty());
}

// Item 4 is command 3 and item 0 is command 1024, which the handler does not know but receives all
// the same.
TEST_F(WindowCommandsTest, WithoutAFrameworkWindowInFrontCommandsGoToTheApplication) {
    ApplicationCommands application(&log);
    platform::CocoaMenuBar::SharedManager().SetApplicationCommands(&application, 0);
    testing_views::HostWindow other(200, 100);
    other.Widget()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(other.Widget()));
    // Bringing the other window to the front can log the owner's deactivation, which is not part
    // of this test.
    log.clear();
    MenuOfRef(1)->actions().at(4)->trigger();
    MenuOfRef(1)->actions().at(0)->trigger();
    EXPECT_EQ(log, (Log{"application 3", "application 1024"}));
    // The handler is a local, so the shared manager must drop its pointer before the test returns.
    platform::CocoaMenuBar::SharedManager().SetApplicationCommands(nullptr, 0);
}

}  // namespace
