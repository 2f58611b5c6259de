// The group's cash flow in the main window: the lower pane following the day or range chosen on
// the curve with its "Détail" menu, the help when nothing is chosen or the pane is collapsed, the
// zooms' limits, the split kept in the group's 'MODD' record and the dates kept with the display.

#include "tests/app/group/displays/GroupDisplayTesting.h"

#include "app/account/detail/QLRCompteDetail.h"
#include "app/account/displays/QLRMainWindowCompteDisplay.h"
#include "app/displays/QLRSplitPrefs.h"
#include "app/account/modules/QLRTresorCurve.h"
#include "app/group/analyses/views/QLRUserTresorViews.h"
#include "app/group/displays/QLRMainWindowUserTresoDisplay.h"
#include "app/shell/QLRWindow.h"
#include "app/shell/mainwindow/QLRMainWindowSubDisplays.h"
#include "framework/foundation/io/CPDataEncoding.h"
#include "framework/graphics/CPQuartzGraphicEnv.h"
#include "framework/foundation/text/DateText.h"
#include "framework/foundation/text/NumberText.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "platform/locale/Calendar.h"
#include "platform/time/Clock.h"
#include "platform/views/CocoaScrollerViewController.h"
#include "platform/views/PlatformView.h"
#include "platform/views/PlatformWindow.h"
#include "tests/testing/RecordingContext.h"
#include "tests/testing/ViewTesting.h"

#include <QApplication>
#include <QWheelEvent>
#include <QWidget>

#include <cstdlib>

namespace {

using namespace testing_mainwindow;
using namespace testing_group_displays;

class UserTresoDisplayTest : public MainWindowFixture {
protected:
    UserTresoDisplayTest() {
        RegisterGroupDisplays(GetDisplayRegistry());
        OpenGroup({{"Courant", 1, false, 2}, {"Livret", 2, false, 1}});
        QLRUserPreferences& group = *Window().GetUserPreferences();
        for (std::int32_t position = 1; position <= group.CountComptes(); ++position)
            EXPECT_NE(group.TakeCompte(position), nullptr);
    }

    QLRMainWindowUserTresoDisplay& Show() {
        Window().ShowDisplay(QLRMainWindowUserTresoDisplay::kDisplayID, false);
        auto* display = dynamic_cast<QLRMainWindowUserTresoDisplay*>(Window().GetCurrentDisplay());
        EXPECT_NE(display, nullptr);
        return *display;
    }
    static std::string LowerText(QLRMainWindowDisplay& display) {
        auto* message = dynamic_cast<QLRMainWindowMessageSubDisplay*>(display.GetSubDisplay());
        return message != nullptr ? Utf8(message->GetMessageView()->GetMessage().GetPtr()) : "(no message)";
    }
    static QLRUserDetail* LowerDetail(QLRMainWindowDisplay& display) {
        auto* detail = dynamic_cast<QLRMainWindowDetailSubDisplay*>(display.GetSubDisplay());
        return detail != nullptr ? detail->GetUserDetail() : nullptr;
    }
    long DetailMenus() {
        const std::vector<std::string> titles = BarTitles(Window());
        return std::count(titles.begin(), titles.end(), "Détail");
    }
    // As a click on a day or a drag over a range does.
    static void Choose(QLRMainWindowUserTresoDisplay& display, CPDate from, CPDate to) {
        display.GetView()->SetCursorVisible(true);
        display.SetSelectedDates(from, to);
        display.NotifyCursorMoved();
    }
    std::string Status(std::int32_t command) { return testing_group_displays::CommandStatus(Window(), command); }
    // The main window at the size it first opens at.
    QLRMainWindowUserTresoDisplay& ShowAtDefaultSize() {
        Window().GetWindow()->SetFrameRect(PaneRect{20, 20, 780, 1260});
        testing_views::ProcessEvents();
        QLRMainWindowUserTresoDisplay& display = Show();
        testing_views::ProcessEvents();
        return display;
    }
    // What the scroller shows of the curve.
    static PaneRect Room(QLRMainWindowUserTresoDisplay& display) {
        PaneRect room{0, 0, 0, 0};
        display.GetScrollView()->GetViewportBounds(room);
        return room;
    }
    // The texts the rule draws of itself, as it does when asked to, in its own coordinates.
    static std::vector<testing_views::RecordedCall> RuleTexts(QLRMainWindowUserTresoDisplay& display) {
        QLRUserTresorRuleView* rule = display.GetRuleView();
        const PaneRect area{0, 0, static_cast<std::int16_t>(rule->GetHeight()), QLRTresorRuleView::kWidth};
        testing_views::RecordingContext context;
        CPQuartzGraphicEnv env(&context, Rect{0, 0, area.bottom, area.right}, true);
        rule->Draw(&env, area, area);
        return context.Named("ShowText");
    }

    // The fixture's operations fall on 15 May 2024, today under the test's clock.
    const CPDate day = MakeCPDate(15, 5, 2024);
};

TEST_F(UserTresoDisplayTest, TheLowerPaneListsTheDayOrRangeChosenWithOneDetailMenu) {
    QLRMainWindowUserTresoDisplay& display = Show();
    const std::vector<std::string> bar = BarTitles(Window());
    EXPECT_EQ(std::vector<std::string>(bar.begin(), bar.begin() + 4),
              (std::vector<std::string>{"Fichier", "Édition", "Groupe", "Trésorerie globale"}));

    // The cursor hidden and no range: nothing chosen.
    display.GetView()->SetCursorVisible(false);
    display.NotifyCursorMoved();
    EXPECT_EQ(LowerText(display), QLRMainWindowUserTresoDisplay::kHelpText) << "nothing chosen";
    EXPECT_EQ(DetailMenus(), 0);

    Choose(display, day, 0);
    ASSERT_NE(LowerDetail(display), nullptr);
    EXPECT_EQ(LowerDetail(display)->CountItems(), 3u) << "the day's operations of both accounts";
    EXPECT_EQ(DetailMenus(), 1);
    Choose(display, MakeCPDate(16, 5, 2024), 0);
    ASSERT_NE(LowerDetail(display), nullptr);
    EXPECT_EQ(LowerDetail(display)->CountItems(), 0u) << "another day, none";
    EXPECT_EQ(DetailMenus(), 1) << "still one";
    Choose(display, MakeCPDate(1, 5, 2024), MakeCPDate(20, 5, 2024));
    ASSERT_NE(LowerDetail(display), nullptr);
    EXPECT_EQ(LowerDetail(display)->CountItems(), 3u) << "the whole range";

    display.ShowSubView(false);
    EXPECT_EQ(LowerText(display), QLRMainWindowUserTresoDisplay::kHelpText) << "collapsed";
    EXPECT_EQ(DetailMenus(), 0);
    display.ShowSubView(true);
    EXPECT_NE(LowerDetail(display), nullptr) << "opened again, the range's operations";
    EXPECT_EQ(DetailMenus(), 1);

    Window().ShowDisplay(1004, false);
    EXPECT_EQ(DetailMenus(), 0);
    const std::vector<std::string> after = BarTitles(Window());
    EXPECT_EQ(std::count(after.begin(), after.end(), "Trésorerie globale"), 0);
}

TEST_F(UserTresoDisplayTest, TheFirstShowingHelpsAndAClickOnTheCurveListsItsDay) {
    Show();
    Window().ShowDisplay(1004, false);
    QLRMainWindowUserTresoDisplay& display = Show();
    EXPECT_EQ(LowerText(display), QLRMainWindowUserTresoDisplay::kHelpText) << "nothing chosen, also coming back";
    EXPECT_EQ(DetailMenus(), 0);

    // The press and its release as the window system queues them: the day after the fixture's,
    // then its day.
    QWidget* curve = display.GetView()->GetNSView()->GetWidget();
    const auto clickOn = [&](CPDate date) {
        const platform::ViewRect bounds = display.GetView()->GetNSView()->GetBounds();
        const QPoint at(display.DateToPixel(date) - static_cast<int>(bounds.x), curve->height() / 2);
        testing_views::PostLeftButton(curve, at, true);
        testing_views::PostLeftButton(curve, at, false);
        testing_views::ProcessEvents();
    };
    struct Case {
        CPDate date;
        std::uint32_t operations;
    };
    for (const Case& c : {Case{MakeCPDate(16, 5, 2024), 0}, Case{day, 3}}) {
        SCOPED_TRACE(c.operations);
        clickOn(c.date);
        CPDate from = 0;
        CPDate to = 0;
        EXPECT_FALSE(display.GetSelectedDates(from, to));
        EXPECT_EQ(from, c.date);
        ASSERT_NE(LowerDetail(display), nullptr);
        EXPECT_EQ(LowerDetail(display)->CountItems(), c.operations);
        EXPECT_EQ(DetailMenus(), 1);
    }
}

TEST_F(UserTresoDisplayTest, NarrowingStopsAtTheFirstScale) {
    QLRMainWindowUserTresoDisplay& display = Show();
    for (int i = 0; i < 50 && Status(qlr_user_tresor_command::kNarrow) == "on"; ++i)
        ASSERT_TRUE(Window().ObeyCommand(qlr_user_tresor_command::kNarrow));
    EXPECT_EQ(display.GetHorizZoom(), 1);
    EXPECT_EQ(Status(qlr_user_tresor_command::kNarrow), "off");
    EXPECT_EQ(Status(qlr_user_tresor_command::kWiden), "on");
}

TEST_F(UserTresoDisplayTest, TheSplitIsKeptInTheGroupAndTheDatesWithTheDisplay) {
    QLRMainWindowUserTresoDisplay* display = &Show();
    PaneRect whole;
    display->GetContainer()->GetContentBounds(whole);
    EXPECT_EQ(display->GetSplitView()->GetDividerPosition(1), (whole.bottom - whole.top) / 2);
    EXPECT_FALSE(display->GetSplitView()->IsCollapsed(2));
    Choose(*display, MakeCPDate(2, 5, 2024), MakeCPDate(9, 5, 2024));
    display->GetSplitView()->SetDividerPosition(1, 300);
    Window().ShowDisplay(1004, false);
    CPResourceSet* set = Window().GetUserPreferences()->GetModuleDisplayPrefsSet();
    std::vector<std::uint8_t> bytes(set->GetResourceSize(QLRUserTresor::kModuleID));
    CPDataEncoding encoding;
    set->ReadResource(QLRUserTresor::kModuleID, encoding, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0, 1, 0, 0, 1, 44})) << "shown, at 300";

    display = &Show();
    CPDate from = 0;
    CPDate to = 0;
    EXPECT_TRUE(display->GetSelectedDates(from, to));
    EXPECT_EQ(from, MakeCPDate(2, 5, 2024));
    EXPECT_EQ(to, MakeCPDate(9, 5, 2024));
    EXPECT_EQ(display->GetSplitView()->GetDividerPosition(1), 300);
    EXPECT_NE(LowerDetail(*display), nullptr);

    QLRModuleDisplayPrefs prefs;
    prefs.flag = 0;
    prefs.position = 30;
    analysis_pane::WriteDisplayPrefs(set, QLRUserTresor::kModuleID, prefs);
    Window().ShowDisplay(1004, false);
    analysis_pane::WriteDisplayPrefs(set, QLRUserTresor::kModuleID, prefs);
    display = &Show();
    EXPECT_EQ(display->GetSplitView()->GetDividerPosition(1), 50);
    EXPECT_TRUE(display->GetSplitView()->IsCollapsed(2));
    EXPECT_EQ(LowerText(*display), QLRMainWindowUserTresoDisplay::kHelpText);
}

TEST_F(UserTresoDisplayTest, AtTheDefaultSizeTheCurveFillsItsPaneWithItsAxes) {
    QLRMainWindowUserTresoDisplay& display = ShowAtDefaultSize();
    const QLRTresorScale& scale = display.GetScale();
    // The curve's pane: the width beside the rule, less the vertical scroll bar's room.
    PaneRect pane;
    display.GetScrollView()->GetParent()->GetContentBounds(pane);
    const PaneRect room = Room(display);
    ASSERT_GT(room.bottom - room.top, 150);
    EXPECT_NEAR(scale.width, (pane.right - pane.left) - QLRTresorRuleView::kWidth - 15, 2);
    EXPECT_NEAR(scale.height, room.bottom - room.top, 1);

    // The month names and the year under the zero line, whole within the curve's image.
    const Rect image{0, 0, static_cast<std::int16_t>(scale.height), static_cast<std::int16_t>(scale.width)};
    testing_views::RecordingContext context;
    CPQuartzGraphicEnv env(&context, image, true);
    display.GetView()->DrawImage(env, image, 0, 0, true);
    std::vector<std::string> names;
    for (const auto& text : context.Named("ShowText")) {
        const double size = text.numbers[3];
        const double width = context.MeasureText(text.text, platform::TextStyle{}).width * size /
                             platform::TextStyle{}.font.size;
        names.push_back(text.text);
        EXPECT_GE(text.numbers[0], -0.5) << text.text;
        EXPECT_LE(text.numbers[0] + width, scale.width + 0.5) << text.text;
        EXPECT_GE(text.numbers[1] - 0.8 * size, -0.5) << text.text;
        EXPECT_LE(text.numbers[1] + 0.25 * size, scale.height + 0.5) << text.text;
    }
    for (const std::string month : {"Janvier", "Juin", "Décembre", "2024"})
        EXPECT_NE(std::find(names.begin(), names.end(), month), names.end()) << month;

    // The rule's labels whole beside it, the highest step's among them.
    std::vector<std::string> labels;
    for (const auto& text : RuleTexts(display)) {
        labels.push_back(text.text);
        EXPECT_GE(text.numbers[1] - 0.8 * text.numbers[3], -0.5) << text.text;
        EXPECT_LE(text.numbers[1] + 0.2 * text.numbers[3], display.GetRuleView()->GetHeight() + 0.5) << text.text;
    }
    Str255 top;
    DoubleToPString(top, 0, Window().GetUserPreferences()->GetMilliers(), scale.top);
    EXPECT_NE(std::find(labels.begin(), labels.end(), Utf8(top)), labels.end()) << Utf8(top);
    EXPECT_FALSE(testing_views::GrabToPng(Window().GetWindow()->GetNSWindow()->GetWidget(), "groupe-tresorerie-courbe")
                     .empty());
}

TEST_F(UserTresoDisplayTest, TheWheelMovesTheAmountRuleWithTheCurve) {
    QLRMainWindowUserTresoDisplay& display = ShowAtDefaultSize();
    // Enlarged, the steps are taller than their room.
    for (int i = 0; i < 15; ++i)
        ASSERT_TRUE(Window().ObeyCommand(qlr_user_tresor_command::kEnlarge));
    testing_views::ProcessEvents();
    const QLRTresorScale& scale = display.GetScale();
    const PaneRect room = Room(display);
    ASSERT_GT(scale.height, room.bottom - room.top + 60);

    // The curve leaves the wheel to the scroll area's clip, as a person's wheel over it goes (an
    // event sent, not from the window system, would not go up by itself).
    QWidget* clip = display.GetScrollView()->GetScrollerController()->GetClipView()->GetWidget();
    testing_views::PaintCounter ruleDrawn;
    display.GetRuleView()->GetNSView()->GetWidget()->installEventFilter(&ruleDrawn);
    const QPointF at(clip->width() / 2.0, 40);
    QWheelEvent wheel(at, clip->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(clip, &wheel);
    testing_views::ProcessEvents();
    std::int64_t h = 0;
    std::int64_t v = 0;
    display.GetView()->GetScrollPosition(h, v);
    ASSERT_GT(v, 0) << "the wheel scrolls the curve";
    EXPECT_GT(ruleDrawn.paints, 0) << "the rule is drawn again";

    // Each label stands where the curve's row of its amount now is: 4 points above its baseline.
    int amounts = 0;
    for (const auto& text : RuleTexts(display)) {
        std::string digits;
        for (const char c : text.text)
            if (c == '-' || (c >= '0' && c <= '9'))
                digits += c;
        if (digits.empty() || digits == "-")
            continue;
        ++amounts;
        const double amount = std::strtod(digits.c_str(), nullptr);
        const double row = scale.zero - amount * scale.pixelsPerUnit - static_cast<double>(v);
        EXPECT_NEAR(text.numbers[1] - 4, row, 1.0) << text.text;
    }
    EXPECT_GE(amounts, 3);
    EXPECT_FALSE(testing_views::GrabToPng(Window().GetWindow()->GetNSWindow()->GetWidget(), "groupe-tresorerie-molette")
                     .empty());
}

// The panel above the curve reads the cursor's day and that day's balances, in every time zone and
// at either end of the day: at opening on today, after the window is made smaller, after a day is
// clicked, and when the display comes back to that day. Each case: a zone and a local time of
// 20 May 2024, some minutes from midnight.
struct TresorHeaderCase {
    const char* zone;
    int hour;
    int minute;
};

class UserTresoHeaderTest : public UserTresoDisplayTest, public ::testing::WithParamInterface<TresorHeaderCase> {
protected:
    // The panel's first text, the date.
    static std::string HeaderDate(QLRMainWindowUserTresoDisplay& display) {
        const std::vector<TresorHeaderPiece> pieces = display.GetHeaderView()->GetPieces();
        return pieces.empty() ? "(nothing)" : Utf8(pieces.front().text.GetPtr());
    }
    // The panel reads the day as a person writes it, with that day's balances, and the curve's
    // cursor stands on it.
    static void ExpectDay(QLRMainWindowUserTresoDisplay& display, CPDate day, const std::string& text) {
        EXPECT_EQ(HeaderDate(display), "Date : " + text + ", ");
        MontantSet balances;
        display.GetTotaux()->GetTresorBalancesAt(day, balances);
        const MontantSet& shown = display.GetHeaderView()->GetFigures().balances;
        EXPECT_EQ(shown.pointe, balances.pointe) << text;
        EXPECT_EQ(shown.engage, balances.engage) << text;
        EXPECT_EQ(shown.prevu, balances.prevu) << text;
        EXPECT_EQ(display.GetView()->GetCursorPixel(), display.DateToPixel(day)) << text;
    }
};

TEST_P(UserTresoHeaderTest, TheHeaderReadsTheCursorsDayAndItsBalances) {
    const TresorHeaderCase& c = GetParam();
    platform::SetTimeZoneOverride(c.zone);
    platform::SetClockOverride(platform::LocalInstant(2024, 5, 20, c.hour, c.minute, 30));
    const CPDate today = MakeCPDate(20, 5, 2024);
    // Before the operations of the 15th (the 16th where the day begins fourteen hours ahead).
    const CPDate chosen = MakeCPDate(10, 5, 2024);
    QLRMainWindowUserTresoDisplay* display = &ShowAtDefaultSize();
    ExpectDay(*display, today, "20/05/24");
    MontantSet before;
    display->GetTotaux()->GetTresorBalancesAt(chosen, before);
    EXPECT_NE(before.prevu, display->GetHeaderView()->GetFigures().balances.prevu) << "two days apart in figures";

    // A narrower window fits the curve again; the day stays.
    Window().GetWindow()->SetFrameRect(PaneRect{20, 20, 700, 1000});
    testing_views::ProcessEvents();
    ExpectDay(*display, today, "20/05/24");

    // A click on the chosen day, as the window system queues it.
    QWidget* curve = display->GetView()->GetNSView()->GetWidget();
    const platform::ViewRect bounds = display->GetView()->GetNSView()->GetBounds();
    const QPoint at(display->DateToPixel(chosen) - static_cast<int>(bounds.x), curve->height() / 2);
    testing_views::PostLeftButton(curve, at, true);
    testing_views::PostLeftButton(curve, at, false);
    testing_views::ProcessEvents();
    ExpectDay(*display, chosen, "10/05/24");

    // Elsewhere, then back: the day chosen, with its own balances.
    Window().ShowDisplay(1004, false);
    display = &Show();
    testing_views::ProcessEvents();
    ExpectDay(*display, chosen, "10/05/24");
}

INSTANTIATE_TEST_SUITE_P(ZonesAndMidnights, UserTresoHeaderTest,
                         ::testing::Values(TresorHeaderCase{"UTC", 0, 0}, TresorHeaderCase{"UTC", 23, 59},
                                           TresorHeaderCase{"Europe/Paris", 0, 0},
                                           TresorHeaderCase{"Europe/Paris", 23, 59},
                                           TresorHeaderCase{"America/Los_Angeles", 0, 0},
                                           TresorHeaderCase{"America/Los_Angeles", 23, 59},
                                           TresorHeaderCase{"Pacific/Kiritimati", 0, 0},
                                           TresorHeaderCase{"Pacific/Kiritimati", 23, 59}),
                         [](const ::testing::TestParamInfo<TresorHeaderCase>& info) {
                             std::string name = std::string(info.param.zone) + "_" + std::to_string(info.param.hour);
                             std::replace(name.begin(), name.end(), '/', '_');
                             return name;
                         });

}  // namespace
