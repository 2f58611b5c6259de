// The display kit: the split view with its lower pane, the sub-displays, the toolbar controls,
// the saved frame put back on a screen and the recent groups kept in the preferences.

#include "tests/app/shell/mainwindow/MainWindowTesting.h"

#include "app/shell/QLRTexts.h"
#include "app/shell/mainwindow/QLRMainWindowSubDisplays.h"
#include "app/shell/mainwindow/QLRToolbarControls.h"
#include "framework/foundation/text/DateText.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "framework/views/CPButton.h"
#include "framework/views/CPDrawnViews.h"
#include "framework/views/CPView.h"
#include "model/records/GroupListRecords.h"
#include "platform/views/PlatformView.h"
#include "tests/testing/PaneHost.h"
#include "tests/testing/ViewTesting.h"

#include <QWidget>

namespace {

using namespace testing_mainwindow;

// Stands in for whoever receives the commands. It enables every command, so a control that asks
// first is never held back, and keeps the numbers in the order they arrive.
class KitRecordingHandler : public CPCommandHandler {
public:
    bool ValidateCommand(std::int32_t, bool& enabled, bool&) override {
        enabled = true;
        return true;
    }
    bool ProcessCommand(std::int32_t command) override {
        commands.push_back(command);
        return true;
    }
    std::vector<std::int32_t> commands;
};

// A display with a lower pane, whose hooks and sub-displays are written down.
class SplitDisplay : public QLRMainWindowDisplay {
public:
    // The split view is made here, so a test finds it ready as soon as the display exists. The log
    // is the caller's and has to outlive the display.
    SplitDisplay(QLRMainWindow* window, CPContainerView* container, Log& log)
        : QLRMainWindowDisplay(window, 6, 1001, container), mLog(log) {
        CPContainerView* upper = nullptr;
        MakeSplitView(upper);
    }
    void SubViewWillCollapse() override { Note("will collapse"); }
    void SubViewDidCollapse() override { Note("did collapse"); }
    void SubViewWillExpand() override { Note("will expand"); }
    void SubViewDidExpand() override { Note("did expand"); }
    QLRMainWindowDisplay* MakeSubDisplay(std::int16_t mode, CPContainerView* container) override {
        mLog.push_back("make " + std::to_string(mode));
        // Mode 0 means that the lower pane has no sub-display; the request is still logged.
        if (mode == 0)
            return nullptr;
        // The button sends 4242 to the handler given here, not to the sub-display it belongs to.
        // The handler is a member of this display, so it can be read after a click.
        return new QLRMainWindowMessageWithButtonSubDisplay(GetOwner(), 6, 0, container, Mac("Aucune opération").GetPtr(),
                                                            30, 1024, Mac("Actualiser").GetPtr(), &handler, 4242);
    }
    // Adds whether the pane is shown at the very moment of the hook, so the log proves more than
    // the order: "will" hooks must run before the change and "did" hooks after it.
    void Note(const std::string& what) {
        mLog.push_back(what + (IsSubViewShown() ? " (shown)" : " (hidden)"));
    }
    KitRecordingHandler handler;

private:
    Log& mLog;
};

class QLRMainWindowKitTest : public MainWindowFixture {
protected:
    // Holds the panes of the tests that need no main window; those pass a null window to their
    // displays.
    testing_views::PaneHost host{800, 500};
};

TEST_F(QLRMainWindowKitTest, TheLowerPaneCollapsesAndExpandsAroundItsHooks) {
    auto* container = new CPContainerView(nullptr, nullptr, 1, 0, 0, 800, 500, 0);
    host.AddPane(container, 1, 0, 0, 800, 500, 0);
    // Destroyed by hand at the end of the test, ahead of the container, because its views are in
    // that container.
    auto display = std::make_unique<SplitDisplay>(nullptr, container, log);
    QLRMainWindowSplitView* split = display->GetSplitView();
    ASSERT_NE(split, nullptr);
    EXPECT_EQ(split->GetDividerPosition(1), QLRMainWindowSplitView::kDefaultDivider);
    // A value other than the default, so that the position found after collapsing can only be the
    // one set here.
    split->SetDividerPosition(1, 260);
    EXPECT_EQ(split->GetDividerPosition(1), 260);
    EXPECT_TRUE(display->IsSubViewShown());

    display->ShowSubView(false);
    EXPECT_FALSE(display->IsSubViewShown());
    EXPECT_EQ(split->GetDividerPosition(1), 260) << "remembered while collapsed";
    // Asked to hide a pane already hidden: no hook may run, which is why the log below has four
    // lines and not six.
    display->ShowSubView(false);
    display->ShowSubView(true);
    EXPECT_EQ(log, (Log{"will collapse (shown)", "did collapse (hidden)", "will expand (hidden)", "did expand (shown)"}));
    EXPECT_EQ(split->GetDividerPosition(1), 260);
    display.reset();
    DeletePane(container);
}

TEST_F(QLRMainWindowKitTest, TheLowerPanesSubDisplayIsMadeAgainAndTakesTheCommandsFirst) {
    auto* container = new CPContainerView(nullptr, nullptr, 1, 0, 0, 800, 500, 0);
    host.AddPane(container, 1, 0, 0, 800, 500, 0);
    auto display = std::make_unique<SplitDisplay>(nullptr, container, log);
    EXPECT_FALSE(display->HasCommandHandler());
    // Until this call there is no sub-display: making the display and its split view does not ask
    // for one.
    display->RebuildSubDisplay(1, false);
    ASSERT_NE(display->GetSubDisplay(), nullptr);
    EXPECT_TRUE(display->HasCommandHandler());
    EXPECT_EQ(display->GetSubDisplayMode(), 1);

    // The sub-display knows no command of its own: its button's goes to the handler it was given.
    auto* sub = static_cast<QLRMainWindowMessageWithButtonSubDisplay*>(display->GetSubDisplay());
    // The click goes to the real widget, so the whole way from the button to the handler is
    // tested.
    QWidget* button = sub->GetButton()->GetNSView()->GetWidget();
    testing_views::Click(button, button->rect().center());
    EXPECT_EQ(display->handler.commands, std::vector<std::int32_t>{4242});
    bool enabled = false;
    bool marked = false;
    EXPECT_FALSE(display->ValidateCommand(9, enabled, marked)) << "printing goes past the display";
    // Even its own button's command is not answered by the sub-display, and so not by the display
    // either.
    EXPECT_FALSE(display->ValidateCommand(4242, enabled, marked));

    // Nothing replaces the sub-display this time, and with it goes the only command handler the
    // display had.
    display->RebuildSubDisplay(0, true);
    EXPECT_EQ(display->GetSubDisplay(), nullptr);
    EXPECT_FALSE(display->HasCommandHandler());
    // One request for each rebuild, none made by the display on its own.
    EXPECT_EQ(log, (Log{"make 1", "make 0"}));
    display.reset();
    DeletePane(container);
}

TEST_F(QLRMainWindowKitTest, AMessageSubDisplayFillsItsContainer) {
    auto* container = new CPContainerView(nullptr, nullptr, 1, 0, 0, 640, 300, 0);
    host.AddPane(container, 1, 0, 0, 640, 300, 0);
    // The return in the text starts a second line.
    auto message = std::make_unique<QLRMainWindowMessageSubDisplay>(
        nullptr, 6, 0, container, Mac("Aucune facture\rpour cette période").GetPtr(), 30, 1024);
    PaneRect frame;
    message->GetMessageView()->GetFrame(frame);
    // The frame must have the container's size, 640 by 300, and not that of the text.
    EXPECT_EQ(frame.right - frame.left, 640);
    EXPECT_EQ(frame.bottom - frame.top, 300);
    bool enabled = false;
    bool marked = false;
    // It offers itself as the handler but validates no command, so commands go on to whoever comes
    // next.
    EXPECT_EQ(message->GetCommandHandler(), message.get());
    EXPECT_FALSE(message->ValidateCommand(1, enabled, marked));
    testing_views::GrabToPng(host.Widget(), "mainwindow-message-subdisplay");
    message.reset();
    DeletePane(container);
}

TEST_F(QLRMainWindowKitTest, ThePeriodControlSelectsTheLengthAndKeepsItThroughPreviousAndNext) {
    KitRecordingHandler owner;
    QLRPeriodSegmentedControl period(&owner, nullptr, &host, nullptr, 1, 10, 10, QLRPeriodSegmentedControl::kWidth, 24, 0);
    ASSERT_EQ(period.CountSegments(), 8);
    // In segment order: the command of segment n is at n - 1.
    const std::int32_t commands[] = {9108, 9110, 9111, 9112, 9113, 9114, 9106, 9109};
    for (std::int16_t segment = 1; segment <= 8; ++segment)
        EXPECT_EQ(period.GetSegmentCommand(segment), commands[segment - 1]) << segment;
    // Lengths from 3 to 24 months that have a segment of their own select it, 6 months giving
    // segment 3. Lengths without one, here 1, 18 and 36, all go to segment 7.
    const struct {
        std::int32_t months;
        std::int16_t segment;
    } cases[] = {{3, 2}, {6, 3}, {9, 4}, {12, 5}, {24, 6}, {1, 7}, {18, 7}, {36, 7}};
    for (const auto& c : cases) {
        period.SetMonths(c.months);
        EXPECT_EQ(period.GetSelectedSegment(), c.segment) << c.months;
    }
    period.SetMonths(6);
    // Segments 1 and 8 act as buttons: each sends its command, 9108 then 9109, but the selection
    // has to come back to segment 3, the one for the 6 months set just before.
    period.Clicked(1);
    period.Clicked(8);
    EXPECT_EQ(owner.commands, (std::vector<std::int32_t>{9108, 9109}));
    EXPECT_EQ(period.GetSelectedSegment(), 3);
}

TEST_F(QLRMainWindowKitTest, ThePeriodLabelAndTheBalanceLines) {
    KitRecordingHandler owner;
    // Both ends are part of the period and appear in the label, with the year in two digits.
    const CPPeriod year(MakeCPDate(1, 1, 2024), MakeCPDate(31, 12, 2024));
    CPMainWindowPeriodStaticText label(year, &owner, &host, nullptr, 1, 10, 10, 300, 18, 0, nullptr);
    Str255 text;
    EXPECT_EQ(Utf8(label.GetTitle(text)), "Période du 01/01/24 au 31/12/24");
    // The title is made again from the new period, with no other call needed.
    label.SetPeriod(CPPeriod(MakeCPDate(1, 3, 2024), MakeCPDate(31, 5, 2024)));
    EXPECT_EQ(Utf8(label.GetTitle(text)), "Période du 01/03/24 au 31/05/24");

    QLRBilanLinesSegmentedControl lines(&owner, &host, nullptr, 2, 10, 40, 300, 24, 0, 11, 0);
    ASSERT_EQ(lines.CountSegments(), 5);
    lines.Clicked(5);
    EXPECT_EQ(owner.commands, std::vector<std::int32_t>{9104});
}

// The currencies of a group as a module shows them.
class GroupDevises : public QLRDevisesSource {
public:
    // The group is only pointed to and has to outlive this source.
    explicit GroupDevises(QLRUserPreferences* group) : mGroup(group) {}
    QLRUserPreferences* GetDevisesGroup() override { return mGroup; }
    OSType GetDevise() override { return devise; }
    // Public so that a test can choose the current currency; 0 until it does.
    OSType devise = 0;

private:
    QLRUserPreferences* mGroup;
};

TEST_F(QLRMainWindowKitTest, TheCurrencyPopUpListsTheGroupsCurrenciesAndFollowsThem) {
    OpenGroup({});
    QLRUserPreferences* group = Window().GetUserPreferences();
    CPResourceSet* devises = group->GetDevisesSet();
    GroupDevises source(group);
    // Set before the button is made, so the button finds a current currency to select.
    source.devise = group->GetMainDevise();
    KitRecordingHandler owner;
    QLRDevisesPopUpButton popUp(&source, &owner, nullptr, QLRDevisesPopUpButton::kCommand, &host, nullptr, 1, 10, 10,
                                220, 24, 0);
    // Counted in the group rather than written as a number, so the test holds whatever currencies
    // a new group starts with.
    const std::int32_t count = devises->CountResources();
    ASSERT_GT(count, 0);
    EXPECT_EQ(popUp.CountItems(), count);
    EXPECT_EQ(popUp.GetValue(), group->GetDeviseIndex(source.devise));
    EXPECT_EQ(popUp.GetSelectedDevise(), source.devise);
    Str255 first;
    Str255 name;
    group->GetDeviseMonnaieAt(1, name);
    // An item is the currency's name followed by its code in parentheses. Looking for the text at
    // position 0 alone checks that the item begins with it.
    EXPECT_EQ(Utf8(popUp.GetItemText(1, first)).rfind(Utf8(name) + " (", 0), 0u);

    Devise dollar;
    CopyPString(dollar.monnaie, Mac("Dollar canadien").GetPtr(), 31);
    // Added straight to the group's set, with the code as the resource's name. The button is not
    // told: it has to notice by itself.
    devises->Add(devises->GetUniqueID(), Mac("CAD").GetPtr(), &dollar, sizeof dollar);
    EXPECT_EQ(popUp.CountItems(), count + 1);
    Str255 last;
    // The new currency comes last, and its item is built from both parts: the record's text and
    // the resource's name.
    EXPECT_EQ(Utf8(popUp.GetItemText(static_cast<std::int16_t>(count + 1), last)), "Dollar canadien (CAD)");
}

TEST_F(QLRMainWindowKitTest, ASavedFrameComesBackOnAScreenThatShowsIt) {
    // Rectangles are top, left, bottom, right. The first screen is 1920 wide and 1080 high; the
    // second, 1440 by 900, starts at its right edge.
    const std::vector<PaneRect> screens = {{0, 0, 1080, 1920}, {0, 1920, 900, 3360}};
    // A frame is moved as little as needed and keeps its size if it fits. From 1800 to 2600, 120
    // points lie on the first screen and 680 on the second, so it goes to 1920 and ends at 2720.
    // The one saved at 5000 is 800 wide and ends at the right edge of the first screen, from 1120
    // to 1920. Only the last is cut, to the second screen's 900 by 1440.
    const struct {
        const char* what;
        PaneRect saved;
        PaneRect placed;
    } cases[] = {
        {"on the first screen", {10, 10, 500, 800}, {10, 10, 500, 800}},
        {"on the second screen", {100, 2000, 700, 2800}, {100, 2000, 700, 2800}},
        {"mostly off the right", {100, 1800, 600, 2600}, {100, 1920, 600, 2720}},
        {"on a screen gone", {200, 5000, 700, 5800}, {200, 1120, 700, 1920}},
        {"above every screen", {-400, 100, -50, 700}, {0, 100, 350, 700}},
        {"larger than the screen", {0, 1920, 1200, 3600}, {0, 1920, 900, 3360}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const PaneRect placed = PlaceFrameOnScreens(c.saved, screens);
        // Compared as lists of numbers, so that a failure shows all four sides.
        EXPECT_EQ((std::vector<int>{placed.top, placed.left, placed.bottom, placed.right}),
                  (std::vector<int>{c.placed.top, c.placed.left, c.placed.bottom, c.placed.right}));
    }
}

TEST_F(QLRMainWindowKitTest, TheWindowsFrameIsKeptWhenItClosesAndPlacedBackAtTheNextStart) {
    Start();
    // Within the offscreen screen of 1280 x 800.
    const PaneRect frame{30, 40, 480, 720};
    Window().GetWindow()->SetFrameRect(frame);
    // Ending the application closes the window, which is when its frame is stored.
    app.reset();
    PaneRect stored;
    // Read through a new object, so the value comes from what was stored.
    QLRGlobalPreferences().GetMainWindowPosition(stored);
    EXPECT_EQ((std::vector<int>{stored.top, stored.left, stored.bottom, stored.right}),
              (std::vector<int>{30, 40, 480, 720}));
    // The frame fits the screen, so placing it back must not move it and the numbers have to be
    // the same.
    Start();
    PaneRect shown;
    Window().GetWindow()->GetFrameRect(shown);
    EXPECT_EQ((std::vector<int>{shown.top, shown.left, shown.bottom, shown.right}),
              (std::vector<int>{30, 40, 480, 720}));
}

TEST_F(QLRMainWindowKitTest, TheRecentGroupsAreKeptLatestFirstTenAtMost) {
    QLRGlobalPreferences preferences;
    // Twelve groups for ten places: 1 and 2 drop out.
    for (int i = 1; i <= 12; ++i)
        preferences.AddRecentGroup(Item("Groupe " + std::to_string(i) + ".soc"));
    // Already in the list, so it moves to the front instead of appearing twice, and no other group
    // is pushed out: 3 is still the last.
    preferences.AddRecentGroup(Item("Groupe 5.soc"));
    std::vector<std::string> names;
    // Another preferences object is asked, which shows that the list was stored and not just held
    // by the first.
    for (const CPFileSpec& file : QLRGlobalPreferences().GetRecentGroups())
        names.push_back(Utf8(GetFileSpecName(file, false).GetPtr()));
    EXPECT_EQ(names, (std::vector<std::string>{"Groupe 5", "Groupe 12", "Groupe 11", "Groupe 10", "Groupe 9",
                                               "Groupe 8", "Groupe 7", "Groupe 6", "Groupe 4", "Groupe 3"}));
    // Ten less one; no dropped group comes back to fill the place.
    preferences.RemoveRecentGroup(Item("Groupe 12.soc"));
    EXPECT_EQ(QLRGlobalPreferences().GetRecentGroups().size(), 9u);
}

}  // namespace
