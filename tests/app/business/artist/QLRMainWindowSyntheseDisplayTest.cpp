// The synthesis in the lower pane of the group's accounts display, as the program's start-up
// installs it.

#include "app/business/artist/QLRMainWindowSyntheseDisplay.h"

#include "app/business/artist/QLRUserSyntheseView.h"
#include "app/group/displays/QLRGroupDisplays.h"
#include "app/group/displays/QLRMainWindowGroupeComptesDisplay.h"
#include "platform/views/PlatformWindow.h"
#include "tests/app/shell/mainwindow/MainWindowTesting.h"
#include "tests/testing/ViewTesting.h"

#include <gtest/gtest.h>

namespace {

using namespace testing_mainwindow;

class SyntheseDisplayTest : public MainWindowFixture {
protected:
    SyntheseDisplayTest() {
        RegisterGroupDisplays(GetDisplayRegistry());
        SetSyntheseDisplayMaker(MakeSyntheseDisplay);
    }
    ~SyntheseDisplayTest() override { SetSyntheseDisplayMaker(nullptr); }
};

TEST_F(SyntheseDisplayTest, TheAccountsDisplayShowsTheSynthesisOfItsGroupBelowItsList) {
    OpenGroup({{"Courant"}});
    Window().ShowDisplay(QLRMainWindowGroupeComptesDisplay::kFirstDisplayID, false);
    auto* comptes = dynamic_cast<QLRMainWindowGroupeComptesDisplay*>(Window().GetCurrentDisplay());
    ASSERT_NE(comptes, nullptr);
    comptes->ShowSubView(true);
    auto* synthese = dynamic_cast<QLRMainWindowSyntheseDisplay*>(comptes->GetSubDisplay());
    ASSERT_NE(synthese, nullptr);
    ASSERT_NE(synthese->GetView(), nullptr);
    EXPECT_EQ(synthese->GetUserPreferences(), Window().GetUserPreferences());
    EXPECT_EQ(synthese->GetSynthese().GetView(), synthese->GetView());
    EXPECT_FALSE(
        testing_views::GrabToPng(Window().GetWindow()->GetNSWindow()->GetWidget(), "artist-synthesis-window").empty());
}

}  // namespace
