// The account's detail pane in the main window: the criteria asked once and the search kept, the
// search commands before any search, an operation shown in the list, the strip in the window's
// bottom bar and one display currency for the pop-up and the header; with a picture.

#include "tests/app/shell/mainwindow/MainWindowTesting.h"

#include "app/account/QLRCompteList.h"
#include "app/account/detail/QLRDetailViews.h"
#include "app/account/displays/QLRMainWindowCompteDetailDisplay.h"
#include "app/account/displays/QLRMainWindowCompteListDisplay.h"
#include "app/shell/QLRWindow.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/records/GroupListRecords.h"
#include "framework/views/CPMenuBar.h"
#include "framework/views/CPPopUpButton.h"
#include "model/context/QLREditorServices.h"
#include "platform/system/SystemInfo.h"
#include "platform/views/PlatformWindow.h"
#include "tests/testing/ViewTesting.h"

namespace {

using namespace testing_mainwindow;

// The criteria dialog: a label word, or cancelled; it counts the times it was asked.
class LabelMaskEditor : public QLREditorServices {
public:
    // Stands in for the dialog. The call is counted before the word is looked at, so a cancelled
    // search counts as asked too. On cancelling the mask is left as it came.
    bool EditCompteSelectionMask(QLRCompte*, StringPtr, QLRSelectionMask& mask, std::uint8_t, bool, bool,
                                 bool) override {
        ++calls;
        if (word.empty())
            return false;
        CopyPString(mask.libelle, Mac(word).GetPtr(), 255);
        return true;
    }
    // Empty until a test sets it, so a test that leaves it alone gets a cancelled search.
    std::string word;
    int calls = 0;
};

class CompteDetailDisplayTest : public MainWindowFixture {
protected:
    // The editor is installed and the displays are registered before the account opens, so the
    // first showing of the pane finds both. Two of the three operations have Loyer in their label
    // and one has Salaire, which gives the counts of 2 and 1 in the tests.
    CompteDetailDisplayTest() {
        RegisterCompteDisplays(GetDisplayRegistry());
        RegisterCompteDetailDisplay(GetDisplayRegistry());
        SetEditorServices(&editor);
        OpenGroup({{"Courant", 1, false, 0}});
        Window().SelectItem(CompteItem(1), false, true);
        compte = CurrentCompte();
        // The first rent's ID is kept for the tests that show an operation in the list.
        loyer = AddOperation(*compte, "Loyer mars", -620.0);
        AddOperation(*compte, "Salaire", 1850.0);
        AddOperation(*compte, "Loyer avril", -620.0);
    }
    // The editor is a member of this class and is destroyed before the base fixture. Clearing the
    // pointer here keeps the editor services from referring to it after that.
    ~CompteDetailDisplayTest() override { SetEditorServices(nullptr); }

    QLRMainWindowCompteDetailDisplay* Pane() {
        return dynamic_cast<QLRMainWindowCompteDetailDisplay*>(Window().GetCurrentDisplay());
    }
    // The command's enabled and marked states as one pair, both false unless the window sets them.
    std::pair<bool, bool> Status(std::int32_t command) {
        bool enabled = false;
        bool marked = false;
        Window().FindCommandStatus(command, enabled, marked);
        return {enabled, marked};
    }

    LabelMaskEditor editor;
    QLRCompte* compte = nullptr;
    std::uint32_t loyer = 0;
};

TEST_F(CompteDetailDisplayTest, TheFirstShowingAsksForCriteriaAndComingBackKeepsTheSearch) {
    editor.word = "Loyer";
    Window().ShowDisplay(QLRMainWindowCompteDetailDisplay::kDisplayID, false);
    ASSERT_NE(Pane(), nullptr);
    EXPECT_EQ(editor.calls, 1);
    EXPECT_TRUE(Pane()->HasSearch());
    EXPECT_EQ(Pane()->CountItems(), 2u) << "the two rents";
    Str255 title;
    EXPECT_EQ(Utf8(Window().GetWindow()->GetTitle(title)), "Quillora - Courant") << "the account's, as every pane's";
    // Rows count from 0 while GetItem counts from 1, so this selects the second rent.
    Pane()->SelectRows({1});
    testing_views::ProcessEvents();
    EXPECT_FALSE(
        testing_views::GrabToPng(Window().GetMainWindow()->GetNSWindow()->GetWidget(), "detail-volet").empty());

    // Leaves the detail pane. The search, its result and the selected row must all be there on the
    // way back, though the pane is fetched anew with Pane().
    ASSERT_TRUE(Window().ObeyCommand(1100));
    Window().ShowDisplay(QLRMainWindowCompteDetailDisplay::kDisplayID, false);
    ASSERT_NE(Pane(), nullptr);
    EXPECT_EQ(editor.calls, 1) << "not asked again";
    EXPECT_TRUE(Pane()->HasSearch());
    EXPECT_EQ(Pane()->CountItems(), 2u);
    EXPECT_EQ(Pane()->GetSelectedRows(), std::vector<std::int32_t>{1});
    EXPECT_GT(Pane()->GetHeader().CountColumns(), 0);
}

TEST_F(CompteDetailDisplayTest, ACancelledSearchLeavesThePaneEmptyWithItsSearchCommandsEnabled) {
    Window().ShowDisplay(QLRMainWindowCompteDetailDisplay::kDisplayID, false);
    ASSERT_NE(Pane(), nullptr);
    // The cancelled dialog has been asked once. The pane must still open, with no search and no
    // items.
    EXPECT_EQ(editor.calls, 1);
    EXPECT_FALSE(Pane()->HasSearch());
    EXPECT_EQ(Pane()->CountItems(), 0u);
    EXPECT_EQ(Status(qlr_detail_command::kNewSearch), std::make_pair(true, false)) << "Nouvelle recherche";
    EXPECT_EQ(Status(qlr_detail_command::kNewWindow), std::make_pair(true, false)) << "Nouvelle fenêtre";
    // The toolbar's search button asks again.
    editor.word = "Salaire";
    // The command asks again with the new word, so the count goes to 2 and the one salary is
    // found.
    ASSERT_TRUE(Window().ObeyCommand(qlr_detail_command::kNewSearch));
    EXPECT_EQ(editor.calls, 2);
    EXPECT_EQ(Pane()->CountItems(), 1u);
    // The account's commands still come first.
    EXPECT_EQ(Status(1106), std::make_pair(true, true)) << "Détail";
}

TEST_F(CompteDetailDisplayTest, ShowingAnOperationSelectsItInTheAccountsList) {
    editor.word = "Loyer";
    Window().ShowDisplay(QLRMainWindowCompteDetailDisplay::kDisplayID, false);
    ASSERT_NE(Pane(), nullptr);
    // Stays at -1 if the rent is not among the items, and the ASSERT after the loop then stops the
    // test before a wrong row is selected.
    std::int32_t row = -1;
    // Items count from 1 and rows from 0, so the item at i is on row i - 1.
    for (std::uint32_t i = 1; i <= Pane()->CountItems(); ++i)
        if (Pane()->GetItem(i).operation == loyer)
            row = static_cast<std::int32_t>(i - 1);
    ASSERT_GE(row, 0);
    Pane()->SelectRows({row});
    ASSERT_EQ(Status(qlr_detail_command::kShowInList).first, true);
    ASSERT_TRUE(Window().ObeyCommand(qlr_detail_command::kShowInList));
    EXPECT_EQ(Window().GetCurrentDisplayId(), QLRMainWindowCompteListDisplay::kDisplayID);
    auto* list = dynamic_cast<QLRCompteList*>(compte->GetCompteList());
    ASSERT_NE(list, nullptr);
    // Both halves of the command are checked: the window has moved to the list pane, and that list
    // has the very operation selected, found by its ID.
    EXPECT_EQ(list->GetSelectedOperations(), std::vector<std::uint32_t>{loyer});
}

TEST_F(CompteDetailDisplayTest, ShowingAnOperationWithoutAListBeepsAfterShowingTheListPane) {
    int beeps = 0;
    // The sink refers to the local counter, so it is taken away at the end of the test, before the
    // counter goes out of scope.
    platform::SetAlertSoundSink([&beeps] { ++beeps; });
    // A list pane without the account's list module.
    GetDisplayRegistry().Register(QLRMainWindowCompteListDisplay::kDisplayID,
                                  [this](QLRMainWindow& window, std::int16_t item, std::int16_t display,
                                         CPContainerView& container, const QLRDisplayDocument&) {
                                      // This takes the place of the list pane registered by the
                                      // fixture, under the same display ID, and gives the account
                                      // no list in which to select an operation.
                                      return new RecordingDisplay(window, item, display, container, log, "liste",
                                                                  "Liste");
                                  });
    editor.word = "Loyer";
    Window().ShowDisplay(QLRMainWindowCompteDetailDisplay::kDisplayID, false);
    ASSERT_NE(Pane(), nullptr);
    // The window changes pane before the operation is looked for. With no list to select it in,
    // one beep follows and the list pane stays on show.
    Pane()->ShowOperation(*compte, loyer);
    EXPECT_EQ(Window().GetCurrentDisplayId(), QLRMainWindowCompteListDisplay::kDisplayID);
    EXPECT_EQ(beeps, 1);
    platform::SetAlertSoundSink(nullptr);
}

TEST_F(CompteDetailDisplayTest, TheStripSitsInTheBottomBarAndOneCurrencyServesPopUpAndHeader) {
    editor.word = "Loyer";
    Window().ShowDisplay(QLRMainWindowCompteDetailDisplay::kDisplayID, false);
    QLRMainWindowCompteDetailDisplay* pane = Pane();
    ASSERT_NE(pane, nullptr);
    ASSERT_NE(pane->GetBottomView(), nullptr);
    // The strip is lodged in the window's own bottom bar, while the totals stay inside the pane's
    // host view.
    EXPECT_EQ(pane->GetBottomView()->GetParent(), Window().GetRightBottomView());
    EXPECT_EQ(pane->GetTotauxView()->GetParent(), pane->GetHost());

    QLRUserPreferences* group = Window().GetUserPreferences();
    ASSERT_NE(group, nullptr);
    auto* devises = dynamic_cast<CPResourceSet_T<Devise>*>(group->GetDevisesSet());
    ASSERT_NE(devises, nullptr);
    Devise dollar{};
    dollar.taux = 1.1;
    dollar.base = 1.0;
    // The field's first byte holds the length, so one less than its size is left for the
    // characters.
    CopyPString(dollar.monnaie, Mac("Dollar").GetPtr(), sizeof dollar.monnaie - 1);
    CopyPString(dollar.symbol, Mac("$").GetPtr(), sizeof dollar.symbol - 1);
    Str255 code{};
    CopyPString(code, Mac("USD").GetPtr(), 255);
    devises->Add(devises->GetUniqueID(), code, dollar);
    // The group had one currency and now has two. The choices between 1 and 2 below depend on that
    // count.
    ASSERT_EQ(devises->CountResources(), 2);
    // The pop-up lists the currencies the group had when the pane opened.
    Window().ShowDisplay(QLRMainWindowCompteListDisplay::kDisplayID, false);
    Window().ShowDisplay(QLRMainWindowCompteDetailDisplay::kDisplayID, false);
    pane = Pane();
    ASSERT_NE(pane, nullptr);
    CPPopUpButton* popUp = pane->GetDeviseControl();
    ASSERT_NE(popUp, nullptr);
    // The pop-up's value is the currency's place in the group, counted from 1, and starts on the
    // account's own currency.
    EXPECT_EQ(popUp->GetValue(), group->GetDeviseIndex(compte->GetDevise()));

    // The pop-up's choice is the detail's currency.
    const std::int16_t other = popUp->GetValue() == 1 ? 2 : 1;
    popUp->SetValue(other);
    // Setting the value is not enough by itself here; the command is what makes the detail take
    // over the pop-up's currency.
    ASSERT_TRUE(pane->ProcessCommand(qlr_detail_command::kDevise));
    EXPECT_EQ(pane->GetDevise(), group->GetDeviseCodeAt(other));
    // The header's currency items choose the same one and the pop-up follows.
    const std::int16_t back = other == 1 ? 2 : 1;
    // In the header's menu the currencies follow the seventh item, so currency 1 is item 8 and
    // currency 2 is item 9. If the pop-up began at 1, other is 2 and back is 1, which brings the
    // detail to its first currency again.
    pane->GetHeader().ChooseColumnMenuItem(detail_column::kMontantDevise, static_cast<std::int16_t>(7 + back));
    EXPECT_EQ(pane->GetDevise(), group->GetDeviseCodeAt(back));
    EXPECT_EQ(popUp->GetValue(), back);
}

TEST_F(CompteDetailDisplayTest, TheDetailMenusComeAndGoWithThePane) {
    editor.word = "Loyer";
    Window().ShowDisplay(QLRMainWindowCompteDetailDisplay::kDisplayID, false);
    ASSERT_NE(Pane(), nullptr);
    EXPECT_NE(Pane()->GetDetailMenuRef(), 0);
    CPMenuBar& bar = *Window().GetMenuBar();
    std::int32_t ref = 0;
    ASSERT_TRUE(bar.GetMenuRef(QLRMainWindowCompteDetailDisplay::kDetailMenu, ref));
    EXPECT_EQ(ref, Pane()->GetDetailMenuRef());
    std::int32_t compteRef = 0;
    ASSERT_TRUE(bar.GetMenuRef(QLRMainWindowCompteDisplay::kCompteMenu, compteRef));
    std::int32_t after = 0;
    // Walks the bar from its first menu until it meets Compte, then reads the next one into the
    // same variable, so that after the loop it holds the menu to the right of Compte.
    for (std::int32_t index = 1; bar.GetMenuAtIndex(index, after); ++index)
        if (after == compteRef) {
            ASSERT_TRUE(bar.GetMenuAtIndex(index + 1, after));
            break;
        }
    EXPECT_EQ(after, ref) << "right after Compte";
    ASSERT_TRUE(Window().ObeyCommand(1100));
    // The menu must leave the bar along with the pane, so its ID no longer gives a reference.
    EXPECT_FALSE(bar.GetMenuRef(QLRMainWindowCompteDetailDisplay::kDetailMenu, ref));
}

}  // namespace
