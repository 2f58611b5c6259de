// The forecast's pane in the main window: the account's "Courbe de trésorerie" command shows it,
// with the account's forecast as its main module; its toolbar and menus, the lower part that
// follows the curve's cursor or range or shows the simulation list, its preferences and state.

#include "tests/app/shell/mainwindow/MainWindowTesting.h"

#include "app/account/detail/QLRCompteDetail.h"
#include "app/displays/QLRMainWindowCellViewer.h"
#include "app/account/displays/QLRMainWindowCompteAnalysisDisplays.h"
#include "app/account/displays/QLRMainWindowCompteListDisplay.h"
#include "app/account/modules/QLRCompteTresorSimuList.h"
#include "app/account/modules/QLRCompteTresorViews.h"
#include "app/account/modules/QLRMainWindowCompteTresorDisplay.h"
#include "app/shell/QLRWindow.h"
#include "app/shell/mainwindow/QLRMainWindowSubDisplays.h"
#include "app/shell/mainwindow/QLRToolbarControls.h"
#include "framework/foundation/text/NumberText.h"
#include "framework/views/CPMenuBar.h"
#include "framework/views/CPPopUpButton.h"
#include "framework/views/CPDrawnViews.h"
#include "framework/views/CPSegmentedControl.h"
#include "platform/time/Clock.h"
#include "platform/views/PlatformWindow.h"
#include "tests/app/account/ModuleTesting.h"
#include "tests/testing/ViewTesting.h"
#include "tests/testing/RecordingContext.h"
#include "framework/graphics/CPQuartzGraphicEnv.h"

#include <QMainWindow>

namespace {

using namespace testing_mainwindow;

// As Unix seconds this is 10:00 UTC on 15 June 2024, noon at UTC+2. The calendar day stays the
// 15th for offsets from ten hours behind UTC to thirteen ahead, so the machine's time zone seldom
// matters to the expected lists.
constexpr std::int64_t kTresorJune15Noon = 1718445600;

// Fixture for the pane inside a real main window. A test opens the account, shows the pane, acts
// on it, then reads back what its lower part, menus and bottom bar hold. OpenAccount has to come
// before Show, since the pane works on the account current in the window.
class TresorDisplayTest : public MainWindowFixture {
protected:
    TresorDisplayTest() {
        // The clock is set before an account is opened, so everything that takes its date from
        // today starts on the 15th.
        platform::SetClockOverride(kTresorJune15Noon);
        RegisterCompteDisplays(GetDisplayRegistry());
        RegisterCompteTresorDisplay(GetDisplayRegistry());
    }
    // This runs before the base fixture's destructor, so the override is already dropped while the
    // window is torn down, and it doesn't reach the next test in the process.
    ~TresorDisplayTest() override { platform::SetClockOverride(0); }

    // The position is a local that is thrown away: the tests recognise operations by day and
    // status, not by where the account puts them.
    static void Add(QLRCompte& compte, const std::string& label, double amount, std::uint8_t status, CPDate date) {
        Operation operation = testing_account::MakeOperation(label, amount, status, date);
        std::uint32_t position = 0;
        compte.AddOperation(operation, position, false);
    }
    // An account with a year of operations, three of them around mid-June in each status.
    QLRCompte& OpenAccount() {
        OpenGroup({{"Courant", 1, false, 0}});
        // The picture's size from the start, so the divider's third is taken of it.
        Widget()->resize(1300, 760);
        // Pending events are run here so the new size has reached the views before the account's
        // item is selected.
        testing_views::ProcessEvents();
        Window().SelectItem(CompteItem(1), false, true);
        QLRCompte& compte = *CurrentCompte();
        // Salaries fall on the first of each month, so none of them lands in the mid-June ranges
        // the tests select. They only give the curve a year of steps.
        for (int month = 1; month <= 12; ++month)
            Add(compte, "Salaire", 1800.0, operation_status::kReconciled, MakeCPDate(1, month, 2024));
        Add(compte, "Boulangerie", -12.0, operation_status::kReconciled, MakeCPDate(15, 6, 2024));
        Add(compte, "Loyer", -700.0, operation_status::kCommitted, MakeCPDate(17, 6, 2024));
        Add(compte, "Assurance", -90.0, operation_status::kPlanned, MakeCPDate(19, 6, 2024));
        return compte;
    }
    QLRMainWindowCompteTresorDisplay& Show() {
        Window().ShowDisplay(QLRMainWindowCompteTresorDisplay::kDisplayID, false);
        auto* pane = dynamic_cast<QLRMainWindowCompteTresorDisplay*>(Window().GetCurrentDisplay());
        EXPECT_NE(pane, nullptr);
        return *pane;
    }
    // Gives null whenever the lower part is not a detail: when it holds the help message, or when
    // the simulation list is shown and there is no sub-display at all.
    QLRCompteDetail* LowerDetail(QLRMainWindowCompteTresorDisplay& pane) {
        auto* detail = dynamic_cast<QLRMainWindowDetailSubDisplay*>(pane.GetSubDisplay());
        return detail != nullptr ? detail->GetDetail() : nullptr;
    }
    // The listed operations as "day/status", in date order.
    std::vector<std::string> DetailLines(QLRMainWindowCompteTresorDisplay& pane) {
        std::vector<std::string> lines;
        if (QLRCompteDetail* detail = LowerDetail(pane)) {
            // Detail items are numbered from 1, so the last index is the count itself.
            for (std::uint32_t i = 1; i <= detail->CountItems(); ++i) {
                const DetailItem item = detail->GetItem(i);
                lines.push_back(std::to_string(GetCPDateDay(item.date)) + "/" + std::to_string(item.status));
            }
        }
        // This is a text sort. It matches date order only because the days used all have two
        // digits and lie in one month; "9/2" would sort after "15/2".
        std::sort(lines.begin(), lines.end());
        return lines;
    }
    // The placeholder keeps a lower part without a message apart from a message whose text is
    // empty.
    std::string LowerText(QLRMainWindowCompteTresorDisplay& pane) {
        auto* message = dynamic_cast<QLRMainWindowMessageSubDisplay*>(pane.GetSubDisplay());
        if (message == nullptr)
            return "(no message)";
        return Utf8(message->GetMessageView()->GetMessage().GetPtr());
    }
    // Only the result counts; the reference is there because the lookup needs somewhere to write
    // it.
    bool HasMenu(std::int32_t id) {
        std::int32_t ref = 0;
        return Window().GetMenuBar()->GetMenuRef(id, ref);
    }
    bool InBottomBar() {
        CPPane* strip = nullptr;
        return Window().GetRightBottomView()->FindPaneByID(1, strip) && strip != nullptr;
    }
    // The cast is unchecked and relies on the main window's native widget being a QMainWindow.
    QMainWindow* Widget() { return static_cast<QMainWindow*>(Window().GetMainWindow()->GetNSWindow()->GetWidget()); }
    // Puts the window back to 1300 by 760 first, so pictures share one size. Measurements that
    // depend on another size must therefore be made before calling it.
    void Grab(const std::string& name) {
        Widget()->resize(1300, 760);
        testing_views::ProcessEvents();
        EXPECT_FALSE(testing_views::GrabToPng(Widget(), name).empty());
    }
};

// The line break is a lone carriage return, and the tests compare the whole string, so a line feed
// here would make them fail.
const std::string kTresorHelp =
    "Cliquez sur la courbe ou sélectionnez une\rplage de dates pour avoir le détail des opérations.";

TEST_F(TresorDisplayTest, TheAccountCommandShowsTheForecastPane) {
    OpenAccount();
    QLRCompte& compte = *CurrentCompte();
    // Display 2001 is shown first because the command under test is sent to the current display,
    // and the forecast must be reached from there.
    Window().ShowDisplay(2001, false);
    ASSERT_NE(Window().GetCurrentDisplay(), nullptr);
    EXPECT_TRUE(Window().GetCurrentDisplay()->ProcessCommand(1101));
    EXPECT_EQ(Window().GetCurrentDisplayId(), QLRMainWindowCompteTresorDisplay::kDisplayID);
    auto* pane = dynamic_cast<QLRMainWindowCompteTresorDisplay*>(Window().GetCurrentDisplay());
    ASSERT_NE(pane, nullptr);
    // The cast compares the address of the pane's module link base, which can differ from the
    // address of the pane object itself.
    EXPECT_EQ(compte.GetTresorModule(), static_cast<QLRCompteModuleLink*>(pane)) << "the account's main forecast";
    ASSERT_NE(pane->GetView(), nullptr);
    ASSERT_NE(pane->GetHeaderView(), nullptr);
    // The forecast's own commands reach it through the pane.
    const std::int16_t zoom = pane->GetHorizZoom();
    // Sent to the window's current display rather than to the forecast, so this also covers the
    // pane passing the command on.
    EXPECT_TRUE(Window().GetCurrentDisplay()->ProcessCommand(qlr_tresor_command::kWiden));
    EXPECT_EQ(pane->GetHorizZoom(), zoom + 1);
    Grab("tresor-volet");
    // Switching display ends the pane's role as the main forecast. From here on the test uses only
    // the account and the zoom value copied earlier, not the pane pointer.
    Window().ShowDisplay(2001, false);
    EXPECT_EQ(compte.GetTresorModule(), nullptr);
    QLRCompteTresorPrefs prefs;
    compte.GetTresorPrefs(prefs);
    EXPECT_EQ(prefs.horizZoom, zoom + 1) << "the pane's preferences went back to the account";
}

TEST_F(TresorDisplayTest, AFirstShowingListsTodayBelowTheCurvesHalf) {
    OpenAccount();
    QLRMainWindowCompteTresorDisplay& pane = Show();
    PaneRect whole;
    pane.GetContainer()->GetContentBounds(whole);
    // The expected divider is an integer half of the container's height: a content 701 high gives
    // 350.
    EXPECT_EQ(pane.GetSplitView()->GetDividerPosition(1), (whole.bottom - whole.top) / 2);
    ASSERT_TRUE(pane.IsSubViewShown());
    // Only the bakery operation is dated the 15th, and it is reconciled, which prints as status 2.
    // The rent on the 17th and the insurance on the 19th must stay out.
    EXPECT_EQ(DetailLines(pane), (std::vector<std::string>{"15/2"})) << "the operations of today";
    EXPECT_TRUE(HasMenu(QLRMainWindowCompteTresorDisplay::kTresorMenu));
    EXPECT_TRUE(HasMenu(QLRMainWindowCompteTresorDisplay::kDetailMenu));
    // The toolbar: the period control with the module's length, the zoom segments, the label.
    ASSERT_NE(pane.GetPeriodControl(), nullptr);
    EXPECT_EQ(pane.GetPeriodControl()->CountSegments(), 8);
    EXPECT_NE(pane.GetActionsPopup(), nullptr);
    EXPECT_NE(pane.GetDevisePopup(), nullptr);
    EXPECT_EQ(pane.GetStatusPopup(), nullptr);
    EXPECT_NE(pane.GetPeriodLabel(), nullptr);
    Grab("tresor-volet-detail");
}

TEST_F(TresorDisplayTest, TheCurveIsAsHighAsItsRoomAndEachZoomStepScalesThat) {
    OpenAccount();
    QLRMainWindowCompteTresorDisplay& pane = Show();
    // The layout has to settle before the room is read, as later checks compare against this
    // value.
    testing_views::ProcessEvents();
    const std::int32_t room = pane.GetCurveRoom();
    ASSERT_GT(room, 100);
    // A year of small balances would take a few dozen points at the stored zoom alone.
    EXPECT_NEAR(pane.GetScale().height, room, 1);
    ASSERT_TRUE(pane.ProcessCommand(qlr_tresor_command::kEnlarge));
    // One enlarging step multiplies the fitted height by 52/50, so a room of 300 would give 312,
    // within one point.
    EXPECT_NEAR(pane.GetScale().height, room * 52.0 / 50.0, 1);
    // Undoes the step, so that the height can again be compared with the room alone after the
    // divider moves.
    ASSERT_TRUE(pane.ProcessCommand(qlr_tresor_command::kReduce));

    // The divider moved down gives a taller curve.
    ASSERT_NE(pane.GetSplitView(), nullptr);
    // The divider starts at half of a container that fits in a window 760 high, so at 380 or less.
    // Position 420 is therefore always a move down.
    pane.GetSplitView()->SetDividerPosition(1, 420);
    testing_views::ProcessEvents();
    EXPECT_GT(pane.GetCurveRoom(), room);
    EXPECT_NEAR(pane.GetScale().height, pane.GetCurveRoom(), 1);
}

TEST_F(TresorDisplayTest, TheCurveIsAsWideAsItsRoomAndEachZoomStepWidensThat) {
    OpenAccount();
    QLRMainWindowCompteTresorDisplay& pane = Show();
    testing_views::ProcessEvents();
    const std::int32_t room = pane.GetCurveWidthRoom();
    ASSERT_GT(room, 500);
    // Half a year would take some 180 points at the stored zoom alone.
    EXPECT_NEAR(pane.GetScale().width, room, 2);
    const CPDate last = pane.GetPeriod().GetEndDate();
    // The last day must fall inside the room but within ten points of its right edge, which shows
    // that the whole period is spread over the width.
    EXPECT_LT(pane.DateToPixel(last), room);
    EXPECT_GT(pane.DateToPixel(last), room - 10);
    // Each day's column gives its day back.
    for (const CPDate date : {pane.GetPeriod().GetStartDate(), MakeCPDate(15, 6, 2024), last})
        EXPECT_EQ(pane.PixelToDate(pane.DateToPixel(date)), date);
    // Every month's name whole on the curve, whatever the period's length.
    for (const std::int16_t segment : {2, 3, 5}) {
        // Each segment changes the period and so the scale. Events are run before the scale is
        // read, otherwise it could still be the previous period's.
        pane.GetPeriodControl()->Clicked(segment);
        testing_views::ProcessEvents();
        const QLRTresorScale& scale = pane.GetScale();
        const Rect image{0, 0, static_cast<std::int16_t>(scale.height), static_cast<std::int16_t>(scale.width)};
        testing_views::RecordingContext context;
        CPQuartzGraphicEnv env(&context, image, true);
        // Draws into a recording context instead of the screen, which turns each piece of text
        // into an entry whose position and size can be checked.
        pane.GetView()->DrawImage(env, image, 0, 0, true);
        for (const auto& text : context.Named("ShowText")) {
            // The text is measured at the default style's size, then scaled to the size it was
            // drawn at. A name measuring 60 at size 12 and drawn at 9 counts as 45 wide.
            const double width = context.MeasureText(text.text, platform::TextStyle{}).width * text.numbers[3] /
                                 platform::TextStyle{}.font.size;
            // Half a point is allowed at each edge for rounding.
            EXPECT_GE(text.numbers[0], -0.5) << text.text;
            EXPECT_LE(text.numbers[0] + width, scale.width + 0.5) << text.text;
        }
    }
    ASSERT_TRUE(pane.ProcessCommand(qlr_tresor_command::kWiden));
    // One widening step doubles the fitted width. The fit itself is accepted within 2, so the
    // doubled width is accepted within 4.
    EXPECT_NEAR(pane.GetScale().width, 2 * room, 4);
    ASSERT_TRUE(pane.ProcessCommand(qlr_tresor_command::kNarrow));
    // A narrower window, a narrower curve.
    Widget()->resize(1000, 760);
    // The width is measured while the window is still 1000 wide, because Grab at the end widens it
    // again.
    testing_views::ProcessEvents();
    EXPECT_LT(pane.GetCurveWidthRoom(), room);
    EXPECT_NEAR(pane.GetScale().width, pane.GetCurveWidthRoom(), 2);
    Grab("tresor-volet-largeur");
}

TEST_F(TresorDisplayTest, AtTheDefaultSizeTheCurveShowsItsTopStepAndItsAxesWhole) {
    OpenAccount();
    // The main window as it first opens.
    Window().GetMainWindow()->SetFrameRect(PaneRect{20, 20, 780, 1260});
    // The frame must be in place before Show, since a first showing takes half of the container's
    // height for the divider.
    testing_views::ProcessEvents();
    QLRMainWindowCompteTresorDisplay& pane = Show();
    testing_views::ProcessEvents();
    const QLRTresorScale& scale = pane.GetScale();
    EXPECT_GE(pane.GetCurveRoom(), 200) << "room for the steps and their labels";
    EXPECT_NEAR(scale.height, pane.GetCurveRoom(), 1);

    // The rule's labels whole in its room, the highest step's among them.
    ASSERT_NE(pane.GetRuleView(), nullptr);
    const std::int16_t height = static_cast<std::int16_t>(pane.GetRuleView()->GetHeight());
    // The rectangle is the rule view's own height, so the bounds checked below are those the
    // labels really have on screen.
    const Rect rect{0, 0, height, QLRTresorRuleView::kWidth};
    testing_views::RecordingContext context;
    CPQuartzGraphicEnv env(&context, rect, true);
    pane.GetRuleView()->DrawRule(env, rect, 0);
    const auto texts = context.Named("ShowText");
    ASSERT_GE(texts.size(), 3u);
    std::vector<std::string> labels;
    for (const auto& text : texts) {
        // The baseline, a line's ascent above it and its descent below.
        const double size = text.numbers[3];
        labels.push_back(text.text);
        // A line is taken as 0.8 of its size above the baseline and 0.2 below: size 10 on a
        // baseline at 100 covers 92 to 102.
        EXPECT_GE(text.numbers[1] - 0.8 * size, rect.top - 0.5) << text.text;
        EXPECT_LE(text.numbers[1] + 0.2 * size, rect.bottom + 0.5) << text.text;
    }
    Str255 top;
    // The label is built from the scale's top value with the user's own separator setting, so the
    // expected text follows the preferences instead of being fixed here.
    DoubleToPString(top, 0, Window().GetUserPreferences()->GetMilliers(), scale.top);
    EXPECT_NE(std::find(labels.begin(), labels.end(), Utf8(top)), labels.end()) << Utf8(top);

    // The month names and the year whole under the zero line, within the image.
    const Rect image{0, 0, static_cast<std::int16_t>(scale.height), static_cast<std::int16_t>(scale.width)};
    testing_views::RecordingContext curve;
    CPQuartzGraphicEnv curveEnv(&curve, image, true);
    pane.GetView()->DrawImage(curveEnv, image, 0, 0, true);
    std::vector<std::string> names;
    for (const auto& text : curve.Named("ShowText")) {
        names.push_back(text.text);
        EXPECT_GE(text.numbers[1] - 0.8 * text.numbers[3], -0.5) << text.text;
        // The curve's texts are given a slightly deeper descent than the rule's, 0.25 of the size,
        // which makes this check of the lower edge the stricter one.
        EXPECT_LE(text.numbers[1] + 0.25 * text.numbers[3], scale.height + 0.5) << text.text;
    }
    // The search is for the exact string, so a name passes only if it was drawn whole in a single
    // call.
    for (const std::string month : {"Janvier", "Juin", "2024"})
        EXPECT_NE(std::find(names.begin(), names.end(), month), names.end()) << month;
    // Grabs directly instead of through Grab, which would resize the window and lose the default
    // size being pictured.
    EXPECT_FALSE(testing_views::GrabToPng(Widget(), "tresor-volet-taille-par-defaut").empty());
}

TEST_F(TresorDisplayTest, ARangeListsItsOperationsInEveryStatus) {
    OpenAccount();
    QLRMainWindowCompteTresorDisplay& pane = Show();
    pane.SelectDates(MakeCPDate(14, 6, 2024), MakeCPDate(20, 6, 2024));
    // The list is read only after the pane has been told of the change, as selecting the dates is
    // a separate step from refreshing the lower part.
    pane.CursorChanged();
    // The range from the 14th to the 20th takes in one operation of each status: 2 reconciled, 1
    // committed and 0 planned.
    EXPECT_EQ(DetailLines(pane), (std::vector<std::string>{"15/2", "17/1", "19/0"}));
    EXPECT_TRUE(HasMenu(QLRMainWindowCompteTresorDisplay::kDetailMenu));

    // Hidden, the lower part holds the help and its menu goes; shown again, the range comes back.
    pane.ShowSubView(false);
    EXPECT_EQ(LowerText(pane), kTresorHelp);
    EXPECT_FALSE(HasMenu(QLRMainWindowCompteTresorDisplay::kDetailMenu));
    pane.ShowSubView(true);
    // No dates are selected again, so getting three lines shows that the range outlived the hidden
    // state.
    EXPECT_EQ(DetailLines(pane).size(), 3u);
    EXPECT_TRUE(HasMenu(QLRMainWindowCompteTresorDisplay::kDetailMenu));

    // Leaving removes every menu the pane put in.
    Window().ShowDisplay(2001, false);
    EXPECT_FALSE(HasMenu(QLRMainWindowCompteTresorDisplay::kDetailMenu));
    EXPECT_FALSE(HasMenu(QLRMainWindowCompteTresorDisplay::kTresorMenu));
}

TEST_F(TresorDisplayTest, SimulationsTakeTheLowerPartAndGiveItBack) {
    OpenAccount();
    QLRMainWindowCompteTresorDisplay& pane = Show();
    pane.ShowSubView(false);
    // The lower part must really be hidden here, otherwise the check that simulations open it
    // would prove nothing.
    ASSERT_FALSE(pane.IsSubViewShown());
    EXPECT_TRUE(pane.ProcessCommand(qlr_tresor_command::kShowSimulation));
    EXPECT_TRUE(pane.GetShowSimulation());
    EXPECT_TRUE(pane.IsSubViewShown()) << "turning simulations on shows the lower part";
    ASSERT_NE(pane.GetSimuListView(), nullptr);
    // The simulation list isn't a sub-display, so the two accessors are never both set while it is
    // shown.
    EXPECT_EQ(pane.GetSubDisplay(), nullptr);
    EXPECT_FALSE(HasMenu(QLRMainWindowCompteTresorDisplay::kDetailMenu));
    EXPECT_TRUE(InBottomBar()) << "the list's strip in the bottom bar";
    Grab("tresor-volet-simulations");

    // Cursor moves leave the list as it is.
    QLRCompteTresorSimuListView* list = pane.GetSimuListView();
    pane.CursorChanged();
    EXPECT_EQ(pane.GetSimuListView(), list);

    // The same command turns simulations off. The lower part then goes back to the detail, even
    // though it was hidden before they were turned on.
    EXPECT_TRUE(pane.ProcessCommand(qlr_tresor_command::kShowSimulation));
    EXPECT_FALSE(pane.GetShowSimulation());
    EXPECT_EQ(pane.GetSimuListView(), nullptr);
    EXPECT_FALSE(InBottomBar());
    EXPECT_EQ(DetailLines(pane), (std::vector<std::string>{"15/2"})) << "the cursor date's detail";
}

TEST_F(TresorDisplayTest, AdjustingReconciliationDatesRemovesOnlyTheirWarning) {
    OpenAccount();
    QLRMainWindowCompteTresorDisplay& pane = Show();
    // Kind 1 is the warning the adjustment must remove. Kind 2 carries the same text and must
    // survive, which shows that the choice is made by kind.
    for (const std::int16_t kind : {1, 2}) {
        Window().ShowMessage(kind, Mac("Avertissement").GetPtr(), nullptr, nullptr, 0);
        ASSERT_TRUE(Window().HasMessage());
        // The adjustment's question, refused: the warning goes all the same.
        prompts.ExpectAlert(std::nullopt, 2);
        // Through the actions pull-down's first item.
        pane.GetActionsPopup()->SetValue(1);
        // The command acts on the value the pull-down holds, so the item is set just before, and
        // the alert's answer is queued earlier still because the question comes up during this
        // call.
        EXPECT_TRUE(pane.ProcessCommand(qlr_tresor_command::kActions));
        EXPECT_EQ(Window().HasMessage(), kind != 1) << kind;
        // Clears the kind 2 message that stays up, leaving the window as it was found.
        Window().HideMessage();
    }
}

TEST_F(TresorDisplayTest, LeavingAndComingBackRestoresTheRangeAndScroll) {
    OpenAccount();
    QLRMainWindowCompteTresorDisplay& first = Show();
    first.SelectDates(MakeCPDate(16, 6, 2024), MakeCPDate(18, 6, 2024));
    first.CursorChanged();
    std::int16_t h = 0;
    std::int16_t v = 0;
    first.GetView()->SetScrollPosition(40, 0, false);
    // The position is read back because the view may not accept 40 as given. What has to be
    // restored is the position it really took.
    first.GetView()->GetScrollPosition(h, v);
    Window().ShowDisplay(2001, false);
    QLRMainWindowCompteTresorDisplay& again = Show();
    CPDate start = 0;
    CPDate end = 0;
    ASSERT_TRUE(again.GetSelectedDates(start, end));
    EXPECT_EQ(GetCPDateDay(start), 16);
    EXPECT_EQ(GetCPDateDay(end), 18);
    // Starting from -1 means a call that writes nothing can't pass for a restored position of 0.
    std::int16_t h2 = -1;
    std::int16_t v2 = -1;
    again.GetView()->GetScrollPosition(h2, v2);
    EXPECT_EQ(h2, h);
    // Of the three mid-June operations only the rent on the 17th lies between the 16th and the
    // 18th.
    EXPECT_EQ(DetailLines(again), (std::vector<std::string>{"17/1"}));
}

TEST_F(TresorDisplayTest, StoredPreferencesRestoreTheDividerAndTheLowerPart) {
    QLRCompte& compte = OpenAccount();
    struct Case {
        std::uint16_t flag;
        std::int32_t position;
        std::int16_t divider;
        bool shown;
    };
    // A stored position of 30 is too small and comes back as 50, while 220 is kept. With flag 0
    // the lower part is hidden and the divider isn't checked.
    for (const Case& c : {Case{1, 30, 50, true}, Case{1, 220, 220, true}, Case{0, 200, 200, false}}) {
        // The pane is left before the record is written, because leaving stores its own
        // preferences and would overwrite the case's values.
        Window().ShowDisplay(2001, false);
        QLRModuleDisplayPrefs prefs;
        prefs.flag = c.flag;
        prefs.position = c.position;
        analysis_pane::WriteDisplayPrefs(compte.GetModuleDisplayPrefsSet(), QLRCompteTresor::kModuleID, prefs);
        QLRMainWindowCompteTresorDisplay& pane = Show();
        EXPECT_EQ(pane.IsSubViewShown(), c.shown) << c.position;
        if (c.shown) {
            EXPECT_EQ(pane.GetSplitView()->GetDividerPosition(1), c.divider) << c.position;
        } else {
            EXPECT_EQ(LowerText(pane), kTresorHelp);
        }
    }
    // Leaving writes the record back.
    Show().ShowSubView(true);
    // The last case stored flag 0, so reading 1 afterwards can only come from the pane writing its
    // state on leaving.
    Window().ShowDisplay(2001, false);
    QLRModuleDisplayPrefs stored;
    ASSERT_TRUE(analysis_pane::ReadDisplayPrefs(compte.GetModuleDisplayPrefsSet(), QLRCompteTresor::kModuleID, stored));
    EXPECT_EQ(stored.flag, 1);
}

}  // namespace
