// The update of the exchange rates in the main window, on a copy of the sample joinery: the
// update's assistant as the display is made, "Mise à jour des devises…" leading to the
// currencies, the outcome's "Suite" and "Quitter", and the outcome panel closed with the display.

#include "tests/app/group/displays/GroupSettingsTesting.h"

#include "app/group/displays/QLRMainWindowUpdateDevisesDisplay.h"
#include "app/services/currencies/QLRDevisesAssistants.h"
#include "framework/dialogs/CPAssistantForm.h"
#include "framework/dialogs/CPAssistantFormPanel.h"
#include "framework/dialogs/CPFormViewItem.h"
#include "framework/internet/web/CPWebView.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "framework/views/CPButton.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace testing_group_settings;
using UpdateDisplay = QLRMainWindowUpdateDevisesDisplay;

class UpdateDevisesDisplayTest : public GroupSettingsFixture {
protected:
    static CPAssistantForm* RunningAssistant() {
        CPWindow* window = CPWindow::GetCurrentModalWindow();
        return window != nullptr ? dynamic_cast<CPAssistantForm*>(window->GetOwner()) : nullptr;
    }
    // The update shown, its first assistant left with "Quitter".
    UpdateDisplay& ShowUpdateLeftAtOnce() {
        Window().ShowDisplay(UpdateDisplay::kDisplayID, false);
        auto* display = dynamic_cast<UpdateDisplay*>(Window().GetCurrentDisplay());
        EXPECT_NE(display, nullptr);
        auto* first = dynamic_cast<QLRUserDevisesUpdateAssistantForm*>(RunningAssistant());
        EXPECT_NE(first, nullptr) << "the update's assistant, modal";
        if (first != nullptr)
            first->GetQuitButton()->Clicked();
        return *display;
    }
};

TEST_F(UpdateDevisesDisplayTest, QuittingTheFirstAssistantLeavesABlankPageAndTheRates) {
    QLRUserPreferences& group = OpenJoinery();
    const std::int32_t devises = group.GetDevisesSet()->CountResources();
    UpdateDisplay& display = ShowUpdateLeftAtOnce();
    EXPECT_EQ(RunningAssistant(), nullptr);
    EXPECT_EQ(Window().GetCurrentDisplay(), &display);
    Str255 address{};
    EXPECT_EQ(Utf8(display.QLRMainWindowWebDisplay::GetWebView()->GetURL(address)), "") << "blank";
    EXPECT_EQ(group.GetDevisesSet()->CountResources(), devises);
    EXPECT_EQ(display.QLRUserDevisesUpdater::GetWebView(), display.QLRMainWindowWebDisplay::GetWebView());

    // The update's command while it is shown: the currencies, once the command is handled (the
    // display goes with the one shown, never inside its own handler).
    EXPECT_TRUE(Window().ObeyCommand(UpdateDisplay::kUpdateCommand));
    EXPECT_EQ(Window().GetCurrentDisplay(), &display);
    testing_views::ProcessEvents();
    EXPECT_EQ(Window().GetCurrentDisplay()->GetSubId(), UpdateDisplay::kDevisesDisplay);
}

TEST_F(UpdateDevisesDisplayTest, OnlyTheOutcomesSuiteLeadsToTheCurrencies) {
    struct Case {
        const char* name;
        bool failed;
        bool suite;
        std::int16_t shown;
    };
    const Case cases[] = {{"failed, Suite", true, true, UpdateDisplay::kDevisesDisplay},
                          {"done, Quitter", false, false, UpdateDisplay::kDisplayID},
                          {"failed, Quitter", true, false, UpdateDisplay::kDisplayID}};
    OpenJoinery();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Leave();
        UpdateDisplay& display = ShowUpdateLeftAtOnce();
        QLRUserDevisesUpdateParams outcome;
        outcome.echec = c.failed ? 1 : 0;
        std::memcpy(outcome.message, "\x0Bpas de r\x8Eseau", 12);
        display.ShowResult(outcome);
        ASSERT_NE(display.GetResultAssistant(), nullptr);
        EXPECT_EQ(RunningAssistant(), nullptr) << "not modal";
        CPAssistantForm& result = *display.GetResultAssistant();
        (c.suite ? result.GetNextButton() : result.GetQuitButton())->Clicked();
        testing_views::ProcessEvents();
        EXPECT_EQ(Window().GetCurrentDisplay()->GetSubId(), c.shown);
        if (c.shown == UpdateDisplay::kDisplayID) {
            EXPECT_EQ(display.GetResultAssistant(), nullptr);
            Grab("group-update-devises");
        }
    }
}

// The first assistant ended with "Suite" then "Fin", as a person does, with no update site set:
// the outcome is the problem's page, saying that nothing was fetched and why.
TEST_F(UpdateDevisesDisplayTest, AnUpdateThatFetchedNothingSaysSoAndWhy) {
    QLRUserPreferences& group = OpenJoinery();
    const std::int32_t devises = group.GetDevisesSet()->CountResources();
    Window().ShowDisplay(UpdateDisplay::kDisplayID, false);
    auto* display = dynamic_cast<UpdateDisplay*>(Window().GetCurrentDisplay());
    ASSERT_NE(display, nullptr);
    for (int step = 1; step <= 2; ++step) {
        CPAssistantForm* first = RunningAssistant();
        ASSERT_NE(first, nullptr) << step;
        first->GetNextButton()->Clicked();
    }
    testing_views::ProcessEvents();
    ASSERT_NE(display->GetResultAssistant(), nullptr);
    CPAssistantFormPanel& panel = *display->GetResultAssistant()->GetCurrentPanel();
    Str255 text{};
    EXPECT_EQ(Utf8(panel.GetHeading()->GetTitle(text)), "Un problème est intervenu lors de la mise à jour de vos devises :");
    std::vector<std::string> texts;
    for (std::uint32_t i = 1; i <= panel.CountItems(); ++i)
        if (auto* shown = dynamic_cast<CPFormViewStaticText*>(panel.GetItemAt(i)))
            texts.push_back(Utf8(shown->GetTitle(text)));
    EXPECT_NE(std::find(texts.begin(), texts.end(),
                        "Aucun cours n'a été récupéré : aucun site de mise à jour des cours n'est indiqué."),
              texts.end());
    EXPECT_EQ(group.GetDevisesSet()->CountResources(), devises);
    EXPECT_FALSE(testing_views::GrabToPng(display->GetResultAssistant()->GetWindow()->GetNSWindow()->GetWidget(),
                                          "group-update-devises-rien")
                     .empty());
}

TEST_F(UpdateDevisesDisplayTest, TheOutcomePanelGoesWithTheDisplay) {
    OpenJoinery();
    UpdateDisplay& display = ShowUpdateLeftAtOnce();
    display.ShowResult(QLRUserDevisesUpdateParams());
    ASSERT_NE(display.GetResultAssistant(), nullptr);
    Leave();
    testing_views::ProcessEvents();
    EXPECT_EQ(Window().GetCurrentDisplay()->GetSubId(), kElsewhere);
}

}  // namespace
