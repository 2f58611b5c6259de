// The display protocol of the main window: building, leaving and coming back to displays, the
// states kept meanwhile, the history, the tab strip, the title and the requests between displays.

#include "tests/app/shell/mainwindow/MainWindowTesting.h"

#include "app/shell/QLRTexts.h"

namespace {

using namespace testing_mainwindow;

// Checks how the main window exchanges displays: recording displays write their calls into the
// fixture's log, and the tests compare that log with the expected order. The next display is built
// first; then the old one is deactivated, saved and deleted; then the new one is updated, laid out
// or restored from a kept state, and activated. Kept states are found by item, display id and
// document. Take() empties the log, so where a test calls it decides which entries a later index
// counts from.
class QLRMainWindowShowTest : public MainWindowFixture {
protected:
    // The log from now on.
    Log Take() {
        // The swap empties the log in place. Displays and builders made earlier hold references to
        // it and go on writing there, so the object itself must stay.
        Log taken;
        taken.swap(log);
        return taken;
    }

    // Whether a keeping display stays when asked.
    bool stays = true;
};

// A display holding what the person has not kept: asked whether it may go, it writes "ask <id>"
// and what the window shows meanwhile, and stays while `stays` is set.
class KeepingDisplay : public RecordingDisplay {
public:
    // The log and the flag are kept by reference and must outlive the display; both belong to the
    // fixture.
    KeepingDisplay(QLRMainWindow& window, std::int16_t itemId, std::int16_t displayId, CPContainerView& container,
                   Log& log, const bool& stays)
        : RecordingDisplay(window, itemId, displayId, container, log, std::to_string(displayId), ""),
          mWindow(window),
          mLog(log),
          mStays(stays) {}
    // A second pane under the parent would mean that the next display's container was already
    // added, and a strip that the next family's tabs were already set up. Either one writes
    // "replaced", which fails the comparison in the test. Returning false refuses the move; the
    // flag is read at the moment of the question, so a test can change the answer of a display
    // already shown.
    bool MayLeave() override {
        // Still whole: the window's current display, alone in the display area, under no strip.
        const bool whole = mWindow.GetCurrentDisplay() == this && GetContainer()->GetParent() != nullptr &&
                           GetContainer()->GetParent()->CountPanes() == 1 && mWindow.GetSegmentTopView() == nullptr;
        mLog.push_back("ask " + std::to_string(GetSubId()) + (whole ? " whole" : " replaced"));
        return !mStays;
    }

private:
    QLRMainWindow& mWindow;
    Log& mLog;
    const bool& mStays;
};

QLRDisplayBuilder Keeping(Log& log, const bool& stays) {
    return [&log, &stays](QLRMainWindow& window, std::int16_t itemId, std::int16_t displayId,
                          CPContainerView& container, const QLRDisplayDocument&) -> QLRMainWindowDisplay* {
        return new KeepingDisplay(window, itemId, displayId, container, log, stays);
    };
}

// Whatever asks for another display (an entry of the sidebar, a tab, the history, another item of
// the sidebar), the display shown is asked first, while it is whole, and once; then the next
// display's own questions come, still over it; only then is anything of the next one made. A
// display that stays keeps the window as it was, the sidebar's highlight on it.
TEST_F(QLRMainWindowShowTest, TheDisplayShownIsAskedWhileWholeBeforeTheNextIsMadeAndMayStay) {
    GetDisplayRegistry().Register(1901, Keeping(log, stays));
    GetDisplayRegistry().Register(1001, Recording(log));
    GetDisplayRegistry().RegisterFamily(3100, {{MacRomanText("Résultat par mois"), 3102}});
    // The last argument is called before the display is built. At that moment 1901 must still be
    // current and no strip may show, although 3102 belongs to a family whose strip is about to
    // come; the document must already carry its group.
    GetDisplayRegistry().Register(3102, Recording(log), 3100, [this](QLRMainWindow& window, std::int16_t id,
                                                                    const QLRDisplayDocument& document) {
        const bool whole = window.GetCurrentDisplayId() == 1901 && window.GetSegmentTopView() == nullptr &&
                           document.group != nullptr;
        log.push_back("questions " + std::to_string(id) + (whole ? " over 1901" : " over what changed"));
    });
    OpenGroup({{"Courant"}});
    Window().ShowDisplay(1901, false);
    testing_views::ProcessEvents();
    Take();
    // A refused move must not leave a step in the history; the count is compared after the refused
    // click.
    const std::size_t steps = Window().GetHistory().size();

    // An entry of the sidebar clicked, and refused.
    ASSERT_TRUE(ClickSidebarRow(*Window().GetDisplayView(), "Liste des comptes"));
    EXPECT_EQ(Take(), (Log{"ask 1901 whole"})) << "nothing made";
    EXPECT_EQ(Window().GetCurrentDisplayId(), 1901);
    EXPECT_EQ(SelectedSidebarRows(*Window().GetDisplayView()), (std::vector<std::string>{"Préférences"}));
    EXPECT_EQ(Window().GetHistory().size(), steps);
    // Another item of the sidebar, and the history: the same.
    ASSERT_TRUE(ClickSidebarRow(*Window().GetDocumentsView(), "Courant"));
    EXPECT_EQ(Take(), (Log{"ask 1901 whole"}));
    EXPECT_EQ(Window().GetCurrentItemId(), qlr_item::kGroupe);
    EXPECT_EQ(SelectedSidebarRows(*Window().GetDocumentsView()), (std::vector<std::string>{"FAMILLE"}));
    // GoBack and the later request put one question each, so two entries and no build are
    // expected. RunDisplayLater does by hand what the next tick would do.
    Window().GoBack();
    Window().ShowDisplayLater(CompteItem(1), 2001, false);
    Window().RunDisplayLater();
    EXPECT_EQ(Take(), (Log{"ask 1901 whole", "ask 1901 whole"}));
    EXPECT_EQ(Window().GetCurrentDisplayId(), 1901);

    // Let go: asked once, then the next display's questions, then it is made.
    stays = false;
    Window().ShowDisplay(3102, false);
    const Log went = Take();
    // Guards the three reads below. Entries after "build 3102" are left out of the comparison; the
    // full order of an exchange is checked in the next test.
    ASSERT_GE(went.size(), 3u);
    EXPECT_EQ((Log{went[0], went[1], went[2]}), (Log{"ask 1901 whole", "questions 3102 over 1901", "build 3102"}));
    EXPECT_EQ(Window().GetCurrentDisplayId(), 3102);
    Window().ShowDisplay(1901, false);
    Take();
    // Changes the item and the display in one call; handled as two separate moves, it would put
    // the question twice.
    Window().ShowItemDisplay(CompteItem(1), 2001, false);
    EXPECT_EQ(std::count(log.begin(), log.end(), "ask 1901 whole"), 1) << "once for the item and its display";
    EXPECT_EQ(Window().GetCurrentItemId(), CompteItem(1));
}

TEST_F(QLRMainWindowShowTest, ADisplayLeftKeepsItsStateAndGetsItBackByItsIdentity) {
    GetDisplayRegistry().Register(2001, Recording(log, "Liste"));
    GetDisplayRegistry().Register(2500, Recording(log, "Notes"));
    OpenGroup({{"Courant"}, {"Livret A", 2}});
    Window().SelectItem(CompteItem(1), false, true);
    // No recorded display stood in the area before, so there is no deactivate, save or delete.
    // With no state kept, the display is laid out instead of restored.
    EXPECT_EQ(Take(), (Log{"build 2001", "update 2001", "layout 2001", "activate 2001"}));
    Shown(Window())->scroll = 42;

    Window().ShowDisplay(2500, false);
    // The next display is built before the old one is deactivated, and the state is saved before
    // the delete, while the old display still holds its scroll of 42.
    EXPECT_EQ(Take(), (Log{"build 2500", "deactivate 2001", "save 2001", "delete 2001", "update 2500",
                           "layout 2500", "activate 2500"}));
    Window().ShowDisplay(2001, false);
    EXPECT_EQ(Take(), (Log{"build 2001", "deactivate 2500", "save 2500", "delete 2500", "update 2001",
                           "restore 2001 at 42", "activate 2001"}));
    // Shown already: nothing, unless forced.
    Window().ShowDisplay(2001, false);
    EXPECT_TRUE(Take().empty());

    // The same display of another account is another identity.
    Window().SelectItem(CompteItem(2), false, true);
    EXPECT_EQ(Take().back(), "activate 2001");
    Window().SelectItem(CompteItem(1), false, true);
    // A full exchange writes seven entries: build, deactivate, save, delete, update, restore or
    // layout, activate. Index 5 is the restore, and 42 shows that the second account's list did
    // not overwrite the state of the first.
    EXPECT_EQ(Take()[5], "restore 2001 at 42");
    // Leaving it again replaces the state kept: one per identity.
    Shown(Window())->scroll = 7;
    Window().ShowDisplay(2500, false);
    Window().ShowDisplay(2001, false);
    EXPECT_EQ(Window().CountDisplayStates(), 3u) << "2001 and 2500 of the first account, 2001 of the second";
    // Two exchanges of seven entries have piled up: the second starts at index 7, so its restore
    // stands at 7 + 5 = 12.
    EXPECT_EQ(Take()[12], "restore 2001 at 7");
}

TEST_F(QLRMainWindowShowTest, TheAccountsChangesAreRecordedInTheStatesOfItsHiddenDisplays) {
    GetDisplayRegistry().Register(2001, Recording(log));
    GetDisplayRegistry().Register(2500, Recording(log));
    OpenGroup({{"Courant"}, {"Livret A", 2}});
    Window().SelectItem(CompteItem(1), false, true);
    QLRCompte* compte = CurrentCompte();
    // Both operations are added while the list itself shows and no state of it exists, so these
    // additions must not turn up among the recorded ones below.
    const std::uint32_t loyer = AddOperation(*compte, "Loyer", -700.0);
    const std::uint32_t cinema = AddOperation(*compte, "Cinéma", -12.0);
    Window().ShowDisplay(2500, false);
    Take();

    // While the notes show, the list is hidden: what the account does goes into its state.
    const std::uint32_t added = AddOperation(*compte, "Boulangerie", -4.5);
    Operation changed;
    compte->GetOperation(loyer, changed);
    changed.montant = -699.0;
    compte->ChangeOperation(loyer, changed);
    compte->DeleteOperation(cinema);
    QLRDisplayState* state = Window().FindDisplayState(CompteItem(1), 2001, compte);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->addedOperations.GetCount(), 1u);
    EXPECT_EQ(state->changedOperations.GetCount(), 1u);
    EXPECT_EQ(state->deletedOperations.GetCount(), 1u);
    // The notes' own state is not theirs to record while they show.
    EXPECT_EQ(Window().FindDisplayState(CompteItem(1), 2500, compte), nullptr);

    Window().ShowDisplay(2001, false);
    // Index 5 is the restore of this exchange; + stands before the added id, ~ before the changed
    // one and - before the deleted one.
    EXPECT_EQ(Take()[5], "restore 2001 at 0 +" + std::to_string(added) + " ~" + std::to_string(loyer) + " -" +
                             std::to_string(cinema));
    // What the display replayed is not given again; what the notes' state held stays with it.
    Window().ShowDisplay(2500, false);
    Window().ShowDisplay(2001, false);
    // The log was emptied after the first return, so index 12 is the restore of the second
    // exchange, with no ids behind the scroll.
    EXPECT_EQ(Take()[12], "restore 2001 at 0");
}

TEST_F(QLRMainWindowShowTest, AnOlderStateHandsItsRecordedOperationsToTheNewOne) {
    GetDisplayRegistry().Register(2001, Recording(log));
    GetDisplayRegistry().Register(2500, Recording(log));
    // A list that replays nothing: what it was given stays for the next time.
    GetDisplayRegistry().Register(2002, [this](QLRMainWindow& window, std::int16_t item, std::int16_t display,
                                               CPContainerView& container, const QLRDisplayDocument&) {
        struct Keeping : RecordingDisplay {
            using RecordingDisplay::RecordingDisplay;
            // Replaces the replay with nothing, so the recorded ids stay in the state handed over.
            void RestoreDisplayState(QLRDisplayState&) override {}
        };
        return new Keeping(window, item, display, container, log, "2002", "");
    });
    OpenGroup({{"Courant", 1, false, 2}});
    Window().SelectItem(CompteItem(1), false, true);
    QLRCompte* compte = CurrentCompte();
    Window().ShowDisplay(2002, false);
    Window().ShowDisplay(2500, false);
    AddOperation(*compte, "Loyer", -700.0);
    // Coming back replays nothing, and leaving again saves a fresh state over the old one. The
    // operation would be lost there if the old state did not pass it on.
    Window().ShowDisplay(2002, false);
    Window().ShowDisplay(2500, false);
    QLRDisplayState* state = Window().FindDisplayState(CompteItem(1), 2002, compte);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->addedOperations.GetCount(), 1u) << "moved from the state it replaced";
}

TEST_F(QLRMainWindowShowTest, ADisplayIsNotBuiltWhileAnotherIsBeingBuilt) {
    GetDisplayRegistry().Register(2500, Recording(log));
    GetDisplayRegistry().Register(2001, [this](QLRMainWindow& window, std::int16_t item, std::int16_t display,
                                               CPContainerView& container, const QLRDisplayDocument&) {
        auto* made = new RecordingDisplay(window, item, display, container, log, "2001", "");
        // Asks for another display from inside a builder, and with force. The request must be
        // dropped, so that 2001 is still the one put in place.
        window.ShowDisplay(2500, true);
        return made;
    });
    OpenGroup({{"Courant"}});
    Window().SelectItem(CompteItem(1), false, true);
    EXPECT_EQ(Window().GetCurrentDisplayId(), 2001);
    EXPECT_EQ(std::count(log.begin(), log.end(), "build 2500"), 0);
}

TEST_F(QLRMainWindowShowTest, AnIdWithoutADisplayLeavesTheAreaEmptyAndTheTreeUnselected) {
    GetDisplayRegistry().Register(2001, Recording(log, "Liste"));
    OpenGroup({{"Courant"}});
    Window().SelectItem(CompteItem(1), false, true);
    std::int64_t selected = 0;
    ASSERT_TRUE(Window().GetDisplayView()->GetSelectedID(selected));
    EXPECT_EQ(selected, 2001);
    Window().ShowDisplay(2300, false);
    EXPECT_EQ(Window().GetCurrentDisplay(), nullptr);
    // The id asked for is kept as the current one although there is no display object, so a
    // current id is no proof that GetCurrentDisplay() gives a display.
    EXPECT_EQ(Window().GetCurrentDisplayId(), 2300);
    EXPECT_FALSE(Window().GetDisplayView()->GetSelectedID(selected));
    EXPECT_EQ(log.back(), "delete 2001");
}

TEST_F(QLRMainWindowShowTest, TheWindowTitleFollowsTheDisplay) {
    GetDisplayRegistry().Register(2001, Recording(log, "Courant"));
    GetDisplayRegistry().Register(2500, Recording(log));
    OpenGroup({{"Courant"}});
    Str255 title;
    Window().SelectItem(CompteItem(1), false, true);
    EXPECT_EQ(Utf8(Window().GetWindow()->GetTitle(title)), "Quillora - Courant");
    Window().ShowDisplay(2500, false);
    EXPECT_EQ(Utf8(Window().GetWindow()->GetTitle(title)), "Quillora") << "a display without a title";
    // 2300 has no builder in this test, so no display gives a title and the application's name
    // stands alone.
    Window().ShowDisplay(2300, false);
    EXPECT_EQ(Utf8(Window().GetWindow()->GetTitle(title)), "Quillora");
}

TEST_F(QLRMainWindowShowTest, BackAndForwardWalkTheHistory) {
    for (std::int16_t id : {2001, 2500, 2300})
        GetDisplayRegistry().Register(id, Recording(log));
    OpenGroup({{"Courant"}, {"Livret A", 2}});
    Window().SelectItem(CompteItem(1), false, true);
    Window().ShowDisplay(2500, false);
    // Choosing another account keeps the display id, so this step is 1002/2500; the way back
    // passes through it before it returns to 1001/2500.
    Window().SelectItem(CompteItem(2), false, true);
    Window().ShowDisplay(2300, false);
    auto where = [this] {
        return std::to_string(Window().GetCurrentItemId()) + "/" + std::to_string(Window().GetCurrentDisplayId());
    };
    EXPECT_EQ(where(), "1002/2300");
    EXPECT_FALSE(Window().CanGoForward());
    const std::vector<std::string> back = {"1002/2500", "1001/2500", "1001/2001"};
    for (const std::string& step : back) {
        ASSERT_TRUE(Window().CanGoBack());
        Window().ProcessCommand(qlr_main_window_command::kBack);
        EXPECT_EQ(where(), step);
    }
    // Two steps forward from 1001/2001 reach 1001/2500 and then 1002/2500. The step 1002/2300 is
    // still ahead, so forward must be enabled.
    Window().ProcessCommand(qlr_main_window_command::kForward);
    Window().ProcessCommand(qlr_main_window_command::kForward);
    EXPECT_EQ(where(), "1002/2500");
    bool enabled = false;
    bool marked = false;
    ASSERT_TRUE(Window().ValidateCommand(qlr_main_window_command::kForward, enabled, marked));
    EXPECT_TRUE(enabled);
    // A new step drops the steps ahead.
    Window().ShowDisplay(2001, false);
    EXPECT_FALSE(Window().CanGoForward());
    // enabled still holds true from the earlier call, so the check fails unless ValidateCommand
    // writes false.
    Window().ValidateCommand(qlr_main_window_command::kForward, enabled, marked);
    EXPECT_FALSE(enabled);
}

TEST_F(QLRMainWindowShowTest, ADisplayOfAFamilyShowsItsTabsAndATabShowsItsDisplay) {
    GetDisplayRegistry().RegisterFamily(3050, {{MacRomanText("Clients"), 3030}, {MacRomanText("Fournisseurs"), 3040}});
    GetDisplayRegistry().Register(3030, Recording(log), 3050);
    GetDisplayRegistry().Register(3040, Recording(log), 3050);
    GetDisplayRegistry().Register(1001, Recording(log));
    OpenGroup({{"Courant"}});
    EXPECT_EQ(Window().GetSegmentTopView(), nullptr);
    Window().ShowDisplay(3040, false);
    QLRMainWindowSegmentTopView* strip = Window().GetSegmentTopView();
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->GetTabIds(), (std::vector<std::int16_t>{3030, 3040}));
    // Segments count from 1: 3040, second in the family, is segment 2, and the click on 1 below
    // shows 3030.
    EXPECT_EQ(strip->GetControl()->GetSelectedSegment(), 2);
    strip->SegmentClicked(1);
    EXPECT_EQ(Window().GetCurrentDisplayId(), 3030);
    EXPECT_EQ(Window().GetSegmentTopView(), strip) << "the same family keeps its strip";
    EXPECT_EQ(strip->GetControl()->GetSelectedSegment(), 1);
    Window().ShowDisplay(1001, false);
    EXPECT_EQ(Window().GetSegmentTopView(), nullptr);
}

TEST_F(QLRMainWindowShowTest, ADisplayAskedForLaterIsShownOnTheNextTickAndRequestsAreTakenOnce) {
    GetDisplayRegistry().Register(2001, Recording(log));
    GetDisplayRegistry().Register(1001, Recording(log));
    OpenGroup({{"Courant"}});
    Window().ShowDisplayLater(CompteItem(1), 2001, false);
    // The request alone changes nothing: the group stays current until RunDisplayLater, called by
    // hand in place of the tick.
    EXPECT_EQ(Window().GetCurrentItemId(), qlr_item::kGroupe);
    EXPECT_TRUE(Window().HasDisplayLater());
    Window().RunDisplayLater();
    EXPECT_EQ(Window().GetCurrentItemId(), CompteItem(1));
    EXPECT_EQ(Window().GetCurrentDisplayId(), 2001);
    EXPECT_FALSE(Window().HasDisplayLater());

    std::int16_t tiers = 0;
    EXPECT_FALSE(Window().TakePendingTiers(tiers));
    Window().SetPendingTiers(12);
    // One slot, not a queue: 14 replaces 12, and taking it empties the slot, so the second take
    // answers false.
    Window().SetPendingTiers(14);
    EXPECT_TRUE(Window().TakePendingTiers(tiers));
    EXPECT_EQ(tiers, 14);
    EXPECT_FALSE(Window().TakePendingTiers(tiers));
    QLRFacturesRequest request;
    request.clientId = 5;
    Window().SetPendingFacturesRequest(request);
    QLRFacturesRequest taken;
    EXPECT_TRUE(Window().TakePendingFacturesRequest(taken));
    EXPECT_EQ(taken.clientId, 5);
    EXPECT_FALSE(Window().TakePendingFacturesRequest(taken));
    QLRTVAReportInfos infos;
    infos.debut = 100;
    Window().SetPendingTVAReportInfos(infos);
    QLRTVAReportInfos takenInfos;
    EXPECT_TRUE(Window().TakePendingTVAReportInfos(takenInfos));
    EXPECT_EQ(takenInfos.debut, 100u);
    EXPECT_FALSE(Window().TakePendingTVAReportInfos(takenInfos));
}

TEST_F(QLRMainWindowShowTest, TheGroupsSettingsChangeShowsTheDisplayAgainUnlessItsPreferencesShow) {
    GetDisplayRegistry().Register(1001, Recording(log));
    GetDisplayRegistry().Register(1901, Recording(log));
    OpenGroup({{"Courant"}});
    Take();
    QLRUserPreferences* group = Window().GetUserPreferences();
    group->BroadcastMessage(qlr_user_message::kKind, qlr_user_message::kSettingsChanged, nullptr);
    // The same display is built anew and the old one left. The old one saves its state before the
    // new one restores, so the scroll is carried across a change of settings.
    EXPECT_EQ(Take(), (Log{"build 1001", "deactivate 1001", "save 1001", "delete 1001", "update 1001",
                           "restore 1001 at 0", "activate 1001"}));
    Window().ShowDisplay(1901, false);
    Take();
    group->BroadcastMessage(qlr_user_message::kKind, qlr_user_message::kSettingsChanged, nullptr);
    EXPECT_TRUE(Take().empty());
}

}  // namespace
