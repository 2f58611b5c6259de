/*
 * Builds a full document window with menus, toolbar, search field and text, then saves a picture
 * of it and of its open file menu. The pictures are not compared with anything; the checks cover
 * the menu titles, two item states and that each picture was written. Menus are loaded before the
 * window exists, the toolbar is filled between its prepare and install calls, and the window is
 * shown last.
 */
#include "framework/views/CPMenuBar.h"
#include "framework/views/CPTextView.h"
#include "framework/views/CPWindow.h"
#include "platform/time/Timer.h"

#include "tests/framework/views/WindowRecorders.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/ViewTesting.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <string>
#include <vector>

namespace {

using testing_pstring::P;
using testing_windows::Log;
using testing_windows::MenuOfRef;
using testing_windows::RecordingOwner;
using testing_windows::RecordingWindow;

// A document window after a display swap, with its toolbar, and its file menu open: pictures for
// a person to look at.
TEST(WindowScreensTest, ADocumentWindowWithItsMenusAndToolbar) {
    platform::EnsureApplication();
    // The block ends the lives of bar, log and window before the deferred deletions and the final
    // reset after it.
    platform::CocoaMenuBar::SharedManager().Reset();
    {
        CPMenuBar bar;
        bar.ReloadMenuFromDefinition(1, 129);
        bar.ReloadMenuFromDefinition(2, 130);
        // The swap: both menus are taken out and loaded again, the second from definition 2150
        // instead of 130.
        bar.RemoveMenusFrom128();
        bar.ReloadMenuFromDefinition(1, 129);
        bar.ReloadMenuFromDefinition(2, 2150);
        bar.InsertMenuFromDefinition(2000, 2000, 3);
        bar.InsertMenuFromDefinition(2100, 2100, 3);

        Log log;
        auto* owner = new RecordingOwner(&log);
        // These include the commands of the two toolbar buttons and of the search field. 1024
        // needs its own entry, since a command the owner does not know would stay enabled.
        for (std::int32_t command : {2, 3, 4, 5, 9, 3100, 3103, 9201})
            owner->states[command] = {true, false};
        owner->states[1024] = {false, false};
        const PaneRect frame{60, 80, 620, 980};
        RecordingWindow window(&log, owner, cp_window::kDocument, 14, &frame);
        window.SetTitle(P("Compte courant"));
        window.PrepareToolbar(P("Compte"));
        // The strings are Mac Roman bytes, where \x8E is é. A hex escape runs on through letters a
        // to f, so the letter after it matters when a text is changed.
        window.AddToolbarButton(1, P("Nouvelle"), P("Nouvelles op\x8Erations"), P("list_disclosure_open.png"), 3100,
                                true);
        window.AddToolbarButton(2, P("Tout"), P("Tout montrer"), P("list_disclosure_closed.png"), 3103, true);
        window.AddToolbarSpace(true);
        window.AddToolbarSearch(3, P("Rechercher"), nullptr, 9201, true);
        window.InstallToolbar();
        window.EnableSearchMenu();
        // A width and height of -1 with both resize flags make the text fill the window's content.
        // The note separates its lines with carriage returns.
        CPTextView text(nullptr, &window, nullptr, 1, 0, 0, -1, -1, pane_resize::kWidth | pane_resize::kHeight);
        const std::string note = "Loyer de mars\rEDF : pr\x8El\x8Fvement le 12\rCourses \x88 rembourser";
        text.SetText(note.data(), static_cast<std::uint32_t>(note.size()));
        window.Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.Widget()));
        testing_views::ProcessEvents();

        EXPECT_EQ(testing_windows::BarTitles(window.Widget()),
                  (std::vector<std::string>{"Fichier", "Édition", "Compte", "Liste", "Fenêtres", "Aide"}));
        EXPECT_FALSE(testing_views::GrabToPng(window.Widget(), "views-2-window").empty());

        QMenu* file = MenuOfRef(1);
        QMenuBar* menuBar = window.Widget()->menuBar();
        // Activating the bar's entry opens the menu as a user would, and that is when the owner is
        // asked for the states checked below.
        menuBar->setActiveAction(file->menuAction());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(file));
        testing_views::ProcessEvents();
        EXPECT_TRUE(file->isVisible());
        // The owner's answers as the menu showed.
        EXPECT_FALSE(file->actions().at(0)->isEnabled());
        EXPECT_TRUE(file->actions().at(4)->isEnabled());
        EXPECT_FALSE(testing_views::GrabToPng(file, "views-2-menu").empty());
        file->close();

        // Text and owner are detached while the window is still whole; the owner is then deleted
        // here, as no one else does it.
        text.RemoveFromParent();
        window.SetOwner(nullptr);
        delete owner;
    }
    // Qt leaves deferred deletions to an event loop, and none runs here, so they are carried out
    // by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    platform::CocoaMenuBar::SharedManager().Reset();
}

}  // namespace
