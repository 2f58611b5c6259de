// The account's preferences pane in the main window: the tab last used comes back with the pane,
// the state's tab codes, and the main window's close command left to the main window.

#include "tests/app/shell/mainwindow/MainWindowTesting.h"

#include "app/account/displays/QLRMainWindowCompteListDisplay.h"
#include "app/account/displays/QLRMainWindowComptePrefsDisplay.h"
#include "app/shell/QLRWindow.h"
#include "app/shell/mainwindow/QLRDisplayState.h"
#include "documents/group/prefs/QLRComptePrefsTabs.h"
#include "platform/views/PlatformWindow.h"
#include "tests/testing/ViewTesting.h"

namespace {

using namespace testing_mainwindow;

// The fixture registers the account's displays, opens a group with one account and selects it, so
// a test only has to call ShowDisplay to reach the pane.
class ComptePrefsDisplayTest : public MainWindowFixture {
protected:
    ComptePrefsDisplayTest() {
        RegisterCompteDisplays(GetDisplayRegistry());
        RegisterComptePrefsDisplay(GetDisplayRegistry());
        OpenGroup({{"Courant", 1, false, 1}});
        Window().SelectItem(CompteItem(1), false, true);
    }
    // Gives null when the current display is another one. Tab() uses the result unchecked, so the
    // tests assert that the pane is there before they read a tab.
    QLRMainWindowComptePrefsDisplay* Pane() {
        return dynamic_cast<QLRMainWindowComptePrefsDisplay*>(Window().GetCurrentDisplay());
    }
    std::int32_t Tab() { return Pane()->GetForm()->GetTab()->GetSelectedTabID(); }
};

TEST_F(ComptePrefsDisplayTest, TheTabLastUsedComesBackWithThePane) {
    Window().ShowDisplay(QLRMainWindowComptePrefsDisplay::kDisplayID, false);
    ASSERT_NE(Pane(), nullptr);
    EXPECT_EQ(Tab(), 1) << "a first showing opens on the first tab";
    Pane()->GetForm()->GetTab()->SelectTab(4);
    testing_views::ProcessEvents();
    EXPECT_FALSE(testing_views::GrabToPng(Window().GetMainWindow()->GetNSWindow()->GetWidget(), "preferences-compte-volet")
                     .empty());
    // Command 1100 leaves the pane for the list display, so the next ShowDisplay is a real return
    // and not a second call on a pane still shown.
    ASSERT_TRUE(Window().ObeyCommand(1100));
    EXPECT_EQ(Window().GetCurrentDisplayId(), QLRMainWindowCompteListDisplay::kDisplayID);
    Window().ShowDisplay(QLRMainWindowComptePrefsDisplay::kDisplayID, false);
    ASSERT_NE(Pane(), nullptr);
    EXPECT_EQ(Tab(), 4) << "Relevé Internet";
}

TEST_F(ComptePrefsDisplayTest, TheStateKeepsTheTabByItsCodeAndAnUnknownCodeChangesNothing) {
    Window().ShowDisplay(QLRMainWindowComptePrefsDisplay::kDisplayID, false);
    ASSERT_NE(Pane(), nullptr);
    // The code of tab n stands at n - 1: tab 3 saves 13, not 3.
    const std::int16_t codes[] = {2, 3, 13, 14, 18};
    for (std::int16_t tab = 1; tab <= 5; ++tab) {
        Pane()->GetForm()->GetTab()->SelectTab(tab);
        EXPECT_EQ(Pane()->SaveDisplayState()->value1, codes[tab - 1]) << tab;
    }
    // The loop above ended on tab 5, code 18, so each of these restores has to move the pane for
    // its check to hold.
    for (const std::int16_t code : {std::int16_t{13}, std::int16_t{2}}) {
        QLRDisplayState state;
        state.value1 = code;
        Pane()->RestoreDisplayState(state);
        EXPECT_EQ(Pane()->SaveDisplayState()->value1, code);
    }
    // The value 7 is none of the five codes. Tab 3 is selected first, so that a fall back to the
    // first tab would show.
    QLRDisplayState unknown;
    unknown.value1 = 7;
    Pane()->GetForm()->GetTab()->SelectTab(3);
    Pane()->RestoreDisplayState(unknown);
    EXPECT_EQ(Tab(), 3);
}

TEST_F(ComptePrefsDisplayTest, TheCloseCommandIsNotThePanes) {
    Window().ShowDisplay(QLRMainWindowComptePrefsDisplay::kDisplayID, false);
    ASSERT_NE(Pane(), nullptr);
    bool enabled = false;
    bool marked = false;
    EXPECT_FALSE(Pane()->ValidateCommand(cp_window::kCloseCommand, enabled, marked));
    EXPECT_FALSE(Pane()->ProcessCommand(cp_window::kCloseCommand));
    EXPECT_NE(Pane(), nullptr) << "the pane lives on";
    // The same pane accepts 1113, which proves that the refusal above concerns the close command
    // and not every command.
    EXPECT_TRUE(Pane()->ValidateCommand(1113, enabled, marked)) << "the account display answers first";
}

}  // namespace
