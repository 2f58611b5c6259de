// The currency assistants driven offscreen: the update's options with the trace file asked for
// through the save panel, nothing run when left, the result's pages asking for the currency list,
// and the conversion's pop-up without the main currency.

#include "app/services/currencies/QLRDevisesAssistants.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/dialogs/CPAssistantFormPanel.h"
#include "framework/views/CPWindow.h"
#include "model/records/GroupListRecords.h"
#include "platform/time/Timer.h"
#include "tests/documents/group/GroupComptesTesting.h"
#include "tests/testing/ViewTesting.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using testing_pstring::Bytes;
using testing_pstring::P;

// Item matches these ids against GetItemID. The trace box is the next id, 66, so the tests write
// it as this base plus one.
constexpr std::int32_t kFirstCheckBox = 65;
constexpr std::int32_t kFirstPopUp = 85;

// One DialogReturned call as it arrived. params is held by value, so what the updater does with
// its own parameters afterwards can't change what the checks read.
struct Returned {
    std::int32_t request;
    QLRUserDevisesUpdateParams params;
    bool success;
};

// Records what comes back and what would be shown, then goes on as the updater does.
class ReturnsRecorder : public QLRUserDevisesUpdater {
public:
    explicit ReturnsRecorder(QLRUserPreferences* group) : QLRUserDevisesUpdater(group, nullptr, false) {}
    // The call is recorded before it is passed on, because the base may run the whole update and
    // reach ShowResult before it returns. One click can therefore fill both lists.
    void DialogReturned(std::int32_t request, const QLRUserDevisesUpdateParams& params, bool success) override {
        returned.push_back({request, params, success});
        QLRUserDevisesUpdater::DialogReturned(request, params, success);
    }
    // The base isn't called, so its own display of the result is replaced. An entry here is how a
    // test knows that a run reached its end.
    void ShowResult(const QLRUserDevisesUpdateParams& params) override { results.push_back(params); }
    std::vector<Returned> returned;
    std::vector<QLRUserDevisesUpdateParams> results;
};

// Gives null when no panel is shown, when no item has the id, or when the first item with the id
// isn't a T. Only the current panel is searched, so an item must be looked up again after a change
// of page.
template <typename T>
T* Item(CPAssistantForm* assistant, std::int32_t id) {
    CPAssistantFormPanel* panel = assistant->GetCurrentPanel();
    // Items count from 1 up to and including CountItems. The null test sits in the loop's
    // condition, so a form without a panel falls through to the null return.
    for (std::uint32_t i = 1; panel != nullptr && i <= panel->CountItems(); ++i)
        if (panel->GetItemAt(i)->GetItemID() == id)
            return dynamic_cast<T*>(panel->GetItemAt(i));
    return nullptr;
}

// The value is flipped before Clicked, so whatever the click triggers finds the new state: 0
// becomes 1, any other value becomes 0. If the box is missing, ASSERT_NE leaves this helper only,
// and the calling test goes on.
void Toggle(CPAssistantForm* assistant, std::int32_t id) {
    auto* box = Item<CPFormViewCheckBox>(assistant, id);
    ASSERT_NE(box, nullptr);
    box->SetValue(box->GetValue() != 0 ? 0 : 1);
    box->Clicked();
}

// An empty answer from GrabToPng counts as a failed picture. EXPECT lets the test continue, so a
// picture problem doesn't hide the checks that follow.
void Grab(CPAssistantForm* assistant, const std::string& name) {
    QWidget* window = assistant->GetWindow()->GetNSWindow()->GetWidget();
    EXPECT_FALSE(testing_views::GrabToPng(window, name).empty());
}

class DevisesAssistantsTest : public testing_group_comptes::GroupComptesTest<> {
protected:
    // Members are initialised in the order they are declared, so group must stay above updater:
    // the updater takes its address. The application exists before a test body builds its first
    // form.
    DevisesAssistantsTest() : group(NewGroup()), updater(&group) { platform::EnsureApplication(); }

    // The assistant now shown: the one the updater's last call made.
    QLRUserPreferences& group;
    ReturnsRecorder updater;
};

// On the first page there is nothing to go back to, so Back is expected to leave just as Quit
// does. The two turns share one updater and add up to two returns.
TEST_F(DevisesAssistantsTest, LeavingTheFirstPageRunsNothing) {
    for (bool quit : {true, false}) {
        auto* assistant = new QLRUserDevisesUpdateAssistantForm(&group, &updater, devises_event::kUpdate, nullptr);
        assistant->Run(true);
        (quit ? assistant->GetQuitButton() : assistant->GetBackButton())->Clicked();
    }
    // Asserted rather than expected, since the next two lines index into the list.
    ASSERT_EQ(updater.returned.size(), 2u);
    EXPECT_FALSE(updater.returned[0].success);
    EXPECT_FALSE(updater.returned[1].success);
    EXPECT_TRUE(updater.results.empty()) << "no run, no result";
}

TEST_F(DevisesAssistantsTest, TheTraceBoxAsksForItsFileAndTheOptionsReachTheRun) {
    auto* assistant = new QLRUserDevisesUpdateAssistantForm(&group, &updater, devises_event::kUpdate, nullptr);
    assistant->Run(true);
    Grab(assistant, "devises-bienvenue");
    // The panel's answer must be queued before the toggle, because the click asks for the file at
    // once. No value stands for a cancelled panel, and the box is then expected back at 0.
    prompts.ExpectSaveFile(std::nullopt);
    Toggle(assistant, kFirstCheckBox + 1);
    EXPECT_EQ(Item<CPFormViewCheckBox>(assistant, kFirstCheckBox + 1)->GetValue(), 0) << "cancelled: unchecked";
    const std::string trace = temp / "Devises.log";
    // The same box again, this time with a path: it stays checked, and the path must travel with
    // the options to the run.
    prompts.ExpectSaveFile(trace);
    Toggle(assistant, kFirstCheckBox + 1);
    EXPECT_EQ(Item<CPFormViewCheckBox>(assistant, kFirstCheckBox + 1)->GetValue(), 1);
    // This box is expected to come out as importerToutes, while the trace box comes out as
    // genererJournal.
    Toggle(assistant, kFirstCheckBox);

    // Steps count from 1, so one Next from the first page gives 2. After the way back, the first
    // Next returns to step 2 and the second one sends the options.
    assistant->GetNextButton()->Clicked();
    EXPECT_EQ(assistant->GetCurrentStep(), 2);
    assistant->GetBackButton()->Clicked();
    EXPECT_EQ(Item<CPFormViewCheckBox>(assistant, kFirstCheckBox)->GetValue(), 1) << "kept on the way back";
    assistant->GetNextButton()->Clicked();
    assistant->GetNextButton()->Clicked();

    // A single return although Back was clicked once: going back from step 2 only changes the
    // page, unlike Back on the first page.
    ASSERT_EQ(updater.returned.size(), 1u);
    EXPECT_TRUE(updater.returned[0].success);
    EXPECT_EQ(updater.returned[0].params.importerToutes, 1);
    EXPECT_EQ(updater.returned[0].params.genererJournal, 1);
    ASSERT_EQ(updater.results.size(), 1u) << "the run followed";
    // Shows that the path chosen in the panel reached the run, not just the flag.
    EXPECT_TRUE(std::filesystem::exists(trace));
}

// voirListe must follow the button and not the outcome: {1, true} and {0, true} both give 1, {0,
// false} gives 0. The heading, on the other hand, follows echec alone.
TEST_F(DevisesAssistantsTest, TheResultPagesAskForTheListOnlyWithSuite) {
    struct Case {
        std::uint8_t echec;
        bool next;
    };
    for (const Case& c : {Case{1, true}, Case{0, true}, Case{0, false}}) {
        QLRUserDevisesUpdateParams params;
        params.echec = c.echec;
        // The application's texts are in Mac Roman, where 8E is an e with an acute accent.
        P("Le serveur ne r\x8Epond pas").CopyTo(params.message);
        // The updater is shared by the three cases, so the list is emptied to make entry 0 belong
        // to this one.
        updater.returned.clear();
        auto* assistant = new QLRUserDevisesUpdateParamsAssistantForm(&group, &updater, devises_event::kResult,
                                                                      nullptr, params);
        assistant->Run(false);
        Str255 title;
        assistant->GetCurrentPanel()->GetHeading()->GetTitle(title);
        const std::string heading = Bytes(title);
        // The success text is cut in two after \x8E on purpose. A hexadecimal escape takes every
        // hex digit that follows, so the next letter "e" would otherwise become part of the
        // escape.
        EXPECT_EQ(heading, c.echec != 0 ? "Un probl\x8Fme est intervenu lors de la mise \x88 jour de vos devises :"
                                        : "Mise \x88 jour termin\x8E" "e...");
        (c.next ? assistant->GetNextButton() : assistant->GetQuitButton())->Clicked();
        ASSERT_EQ(updater.returned.size(), 1u);
        EXPECT_EQ(updater.returned[0].request, devises_event::kResult);
        EXPECT_EQ(updater.returned[0].success, c.next);
        EXPECT_EQ(updater.returned[0].params.voirListe, c.next ? 1 : 0);
    }
}

TEST_F(DevisesAssistantsTest, TheConversionNeverOffersTheMainCurrency) {
    Devise dollar;
    dollar.taux = 2.0;
    dollar.base = 1.0;
    CPResourceSet* devises = group.GetDevisesSet();
    // A fresh id leaves the group's own currencies in place. The temporary behind GetPtr lives
    // until the end of this statement, which is long enough for the call.
    devises->Add(devises->GetUniqueID(), P("USD").GetPtr(), &dollar, sizeof dollar);
    Str255 main;
    // The main currency is the resource with id 1. Its name is read from the group, so the test
    // holds whatever currency that is.
    devises->GetName(1, main);
    auto* assistant = new QLRUserConvertDeviseAssistantForm(&group, nullptr);
    assistant->Run(true);
    Grab(assistant, "devises-conversion");
    auto* popUp = Item<CPFormViewPopUpButton>(assistant, kFirstPopUp);
    ASSERT_NE(popUp, nullptr);
    std::vector<std::string> offered;
    // Menu items count from 1, so the last index is CountItems itself.
    for (std::int16_t i = 1; i <= popUp->GetMenu()->CountItems(); ++i) {
        Str255 text;
        popUp->GetMenu()->GetItemText(i, text);
        offered.push_back(Bytes(text));
    }
    // Counting, rather than searching, also catches a currency offered twice: USD must appear
    // exactly once and the main currency not at all.
    EXPECT_EQ(std::count(offered.begin(), offered.end(), Bytes(main)), 0);
    EXPECT_EQ(std::count(offered.begin(), offered.end(), "USD"), 1);
    EXPECT_EQ(popUp->GetValue(), 1);
    assistant->GetQuitButton()->Clicked();
}

}  // namespace
