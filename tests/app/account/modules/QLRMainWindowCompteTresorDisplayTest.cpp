// The forecast's pane in the main window: the account's "Courbe de trésorerie" command shows it,
// with the account's forecast as its main module; with a picture.

#include "tests/app/shell/mainwindow/MainWindowTesting.h"

#include "app/account/displays/QLRMainWindowCompteListDisplay.h"
#include "app/account/modules/QLRCompteTresorViews.h"
#include "app/account/modules/QLRMainWindowCompteTresorDisplay.h"
#include "app/shell/QLRWindow.h"
#include "platform/time/Clock.h"
#include "platform/views/PlatformWindow.h"
#include "tests/app/account/ModuleTesting.h"
#include "tests/testing/ViewTesting.h"

#include <QMainWindow>

namespace {

using namespace testing_mainwindow;

class TresorDisplayTest : public MainWindowFixture {
protected:
    TresorDisplayTest() {
        RegisterCompteDisplays(GetDisplayRegistry());
        RegisterCompteTresorDisplay(GetDisplayRegistry());
    }
};

TEST_F(TresorDisplayTest, TheAccountCommandShowsTheForecastPane) {
    OpenGroup({{"Courant", 1, false, 0}});
    Window().SelectItem(CompteItem(1), false, true);
    QLRCompte& compte = *CurrentCompte();
    Operation operation = testing_account::MakeOperation("Salaire", 1800.0, 2, MakeCPDate(3, 2, 2024));
    std::uint32_t position = 0;
    compte.AddOperation(operation, position, false);
    Window().ShowDisplay(2001, false);
    ASSERT_NE(Window().GetCurrentDisplay(), nullptr);
    EXPECT_TRUE(Window().GetCurrentDisplay()->ProcessCommand(1101));
    EXPECT_EQ(Window().GetCurrentDisplayId(), QLRMainWindowCompteTresorDisplay::kDisplayID);
    auto* pane = dynamic_cast<QLRMainWindowCompteTresorDisplay*>(Window().GetCurrentDisplay());
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(compte.GetTresorModule(), static_cast<QLRCompteModuleLink*>(pane)) << "the account's main forecast";
    ASSERT_NE(pane->GetView(), nullptr);
    ASSERT_NE(pane->GetHeaderView(), nullptr);
    // The forecast's own commands reach it through the pane.
    const std::int16_t zoom = pane->GetHorizZoom();
    EXPECT_TRUE(Window().GetCurrentDisplay()->ProcessCommand(qlr_tresor_command::kWiden));
    EXPECT_EQ(pane->GetHorizZoom(), zoom + 1);
    testing_views::ProcessEvents();
    EXPECT_FALSE(testing_views::GrabToPng(Window().GetMainWindow()->GetNSWindow()->GetWidget(), "tresor-volet").empty());
    Window().ShowDisplay(2001, false);
    EXPECT_EQ(compte.GetTresorModule(), nullptr);
    QLRCompteTresorPrefs prefs;
    compte.GetTresorPrefs(prefs);
    EXPECT_EQ(prefs.horizZoom, zoom + 1) << "the pane's preferences went back to the account";
}

}  // namespace
