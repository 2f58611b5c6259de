// The internet reconciliation pane in the main window: its stored layout, the card pop-up of a
// card reconciliation, the panes it goes to and its menus; with a picture.

#include "tests/app/shell/mainwindow/MainWindowTesting.h"

#include "app/account/displays/QLRMainWindowCompteAnalysisDisplays.h"
#include "app/account/displays/QLRMainWindowCompteInternetDisplay.h"
#include "app/shell/QLRWindow.h"
#include "framework/views/CPMenuBar.h"
#include "framework/views/CPViewToolbarView.h"
#include "platform/system/SystemInfo.h"
#include "platform/views/PlatformWindow.h"
#include "tests/testing/ViewTesting.h"

namespace {

using namespace testing_mainwindow;

class CompteInternetDisplayTest : public MainWindowFixture {
protected:
    CompteInternetDisplayTest() {
        platform::SetAlertSoundSink([this] { ++beeps; });
        // Plain panes in place of the list and the bank labels: no list module.
        for (const std::int16_t id : {std::int16_t{2001}, QLRMainWindowCompteInternetDisplay::kBankLabelsDisplay})
            GetDisplayRegistry().Register(id, [this](QLRMainWindow& window, std::int16_t item, std::int16_t display,
                                                     CPContainerView& container, const QLRDisplayDocument&) {
                return new RecordingDisplay(window, item, display, container, log, "autre", "Autre");
            });
        GetDisplayRegistry().Register(QLRMainWindowCompteInternetDisplay::kDisplayID,
                                      [](QLRMainWindow& window, std::int16_t item, std::int16_t display,
                                         CPContainerView& container, const QLRDisplayDocument& document) {
                                          return new QLRMainWindowCompteInternetDisplay(&window, item, display,
                                                                                        &container, *document.compte);
                                      });
        OpenGroup({{"Courant", 1, false, 2}});
        Window().SelectItem(CompteItem(1), false, true);
        compte = CurrentCompte();
    }
    ~CompteInternetDisplayTest() override { platform::SetAlertSoundSink(nullptr); }

    QLRMainWindowCompteInternetDisplay* Show() {
        Window().ShowDisplay(QLRMainWindowCompteInternetDisplay::kDisplayID, false);
        return dynamic_cast<QLRMainWindowCompteInternetDisplay*>(Window().GetCurrentDisplay());
    }
    void StoreLayout(std::uint8_t flag, std::int32_t position) {
        QLRModuleDisplayPrefs prefs;
        prefs.flag = flag;
        prefs.position = position;
        analysis_pane::WriteDisplayPrefs(compte->GetModuleDisplayPrefsSet(), QLRCompteTel::kModuleID, prefs);
    }

    QLRCompte* compte = nullptr;
    int beeps = 0;
};

TEST_F(CompteInternetDisplayTest, TheStoredLayoutComesBackWithItsLeastDivider) {
    QLRMainWindowCompteInternetDisplay* pane = Show();
    ASSERT_NE(pane, nullptr);
    EXPECT_FALSE(pane->GetSplitView()->IsCollapsed(2));
    testing_views::ProcessEvents();
    EXPECT_FALSE(
        testing_views::GrabToPng(Window().GetMainWindow()->GetNSWindow()->GetWidget(), "rapprochement-internet-volet")
            .empty());
    Window().ShowDisplay(2001, false);
    QLRModuleDisplayPrefs saved;
    ASSERT_TRUE(analysis_pane::ReadDisplayPrefs(compte->GetModuleDisplayPrefsSet(), QLRCompteTel::kModuleID, saved))
        << "leaving writes the layout";
    EXPECT_EQ(saved.flag, 1);

    StoreLayout(1, 30);
    pane = Show();
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->GetSplitView()->GetDividerPosition(1), 50);
    Window().ShowDisplay(2001, false);
    StoreLayout(0, 120);
    pane = Show();
    ASSERT_NE(pane, nullptr);
    EXPECT_TRUE(pane->GetSplitView()->IsCollapsed(2)) << "the operations list hidden";
}

TEST_F(CompteInternetDisplayTest, TheCardPopUpLastsFromTheFirstReconciliationToItsEnd) {
    QLRMainWindowCompteInternetDisplay* pane = Show();
    ASSERT_NE(pane, nullptr);
    const std::uint32_t items = pane->GetToolbar()->CountItems();
    EXPECT_EQ(items, 11u);
    EXPECT_EQ(pane->GetCardPopup(), nullptr);
    EXPECT_NE(pane->GetColorPopup(), nullptr);
    pane->BeginCardConsultation();
    ASSERT_NE(pane->GetCardPopup(), nullptr);
    CPPopUpButton* popUp = pane->GetCardPopup();
    pane->BeginCardConsultation();
    EXPECT_EQ(pane->GetCardPopup(), popUp) << "kept once";
    EXPECT_EQ(pane->GetToolbar()->CountItems(), items + 1);
    pane->EndCardMode();
    EXPECT_EQ(pane->GetCardPopup(), nullptr);
    EXPECT_EQ(pane->GetToolbar()->CountItems(), items);
}

TEST_F(CompteInternetDisplayTest, ThePanesItGoesToTakeTheAccountBeforeTheSwitch) {
    QLRMainWindowCompteInternetDisplay* pane = Show();
    ASSERT_NE(pane, nullptr);
    pane->RevealOperation(1);
    EXPECT_EQ(Window().GetCurrentDisplayId(), 2001);
    EXPECT_EQ(beeps, 1) << "no list module to select it";

    pane = Show();
    ASSERT_NE(pane, nullptr);
    pane->OpenBankLabelsEditor();
    EXPECT_EQ(Window().GetCurrentDisplayId(), QLRMainWindowCompteInternetDisplay::kBankLabelsDisplay);
    EXPECT_EQ(beeps, 1);
}

TEST_F(CompteInternetDisplayTest, TheInternetMenuFollowsCompteWhileThePaneIsShown) {
    QLRMainWindowCompteInternetDisplay* pane = Show();
    ASSERT_NE(pane, nullptr);
    CPMenuBar& bar = *Window().GetMenuBar();
    std::int32_t ref = 0;
    ASSERT_TRUE(bar.GetMenuRef(QLRMainWindowCompteInternetDisplay::kInternetMenu, ref));
    EXPECT_EQ(ref, pane->GetInternetMenuRef());
    std::int32_t compteRef = 0;
    ASSERT_TRUE(bar.GetMenuRef(QLRMainWindowCompteDisplay::kCompteMenu, compteRef));
    std::int32_t after = 0;
    for (std::int32_t index = 1; bar.GetMenuAtIndex(index, after); ++index)
        if (after == compteRef) {
            ASSERT_TRUE(bar.GetMenuAtIndex(index + 1, after));
            break;
        }
    EXPECT_EQ(after, ref);
    Window().ShowDisplay(2001, false);
    EXPECT_FALSE(bar.GetMenuRef(QLRMainWindowCompteInternetDisplay::kInternetMenu, ref));
}

}  // namespace
