// The group's cash flow over the three accounts (A in euros, B in dollars, C) with the clock at
// 15 June 2024: its scale, the days under the curve's pixels, the cursor and the selection, the
// panel's figures and their currency, the commands, the detail and the preferences it keeps.

#include "app/account/detail/QLRTresorDetailFilters.h"
#include "app/group/analyses/QLRUserTresor.h"
#include "app/group/analyses/views/QLRUserTresorViews.h"
#include "framework/views/CPPopUpButton.h"
#include "framework/views/CPWindow.h"
#include "platform/views/PlatformWindow.h"
#include "platform/input/MouseTracking.h"
#include "platform/time/Clock.h"
#include "tests/app/group/analyses/UserAnalysisTesting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using namespace testing_user_analyses;
using testing_pstring::Bytes;
namespace tcmd = qlr_user_tresor_command;

// 15 June 2024 at noon, Paris.
constexpr std::int64_t kTresorJune15Noon = 1718445600;

// The host's pop-ups: no currency pop-up, a balance-kind pop-up when the test gives one.
class HostedTresor : public QLRUserTresor {
public:
    using QLRUserTresor::QLRUserTresor;
    CPControl* GetDeviseControl() override { return nullptr; }
    CPControl* GetBalanceKindControl() override { return kind; }
    // Borrowed, not owned: a test that sets it must clear it before its pop-up is destroyed.
    CPControl* kind = nullptr;
};

class UserTresorTest : public UserAnalysisTest {
protected:
    // The clock also decides where the cursor starts, since a module whose period contains today
    // opens on 15 June.
    UserTresorTest() { platform::SetClockOverride(kTresorJune15Noon); }

    // An operation of that status (0 planned, 1 committed, 2 reconciled) on that day.
    static void AddOn(QLRCompte& compte, double montant, std::uint8_t status, CPDate date) {
        Operation operation = testing_account::MakeOperation("Op", montant, status, date);
        // The month field is filled from the same date, so the two always agree.
        operation.mois = static_cast<std::uint16_t>(GetCPDateMonth(date));
        std::uint32_t position = 0;
        compte.AddOperation(operation, position, false);
    }
    // The module over the period at that horizontal zoom: in a window of its own (`viewed`), or
    // without views, where nothing is to fill and the scale keeps the zooms' own pixels.
    std::unique_ptr<HostedTresor> Open(CPDate start, CPDate end, std::uint16_t horizZoom = 1, bool viewed = true) {
        // Fields not set here keep their defaults, among them a vertical zoom of 50, on which the
        // scale and key tests rely.
        QLRCompteTresorPrefs prefs;
        prefs.period.begin = start;
        prefs.period.end = end;
        prefs.horizZoom = horizZoom;
        // The preferences are stored before the module is built, because the module takes its
        // period and zooms from the group.
        group->SetTresorPrefs(prefs);
        auto module = std::make_unique<HostedTresor>(*group, false);
        if (!viewed) {
            // Without OpenModule nothing else computes the scale, so it is asked for explicitly.
            module->UpdateScale();
            return module;
        }
        module->OpenModule(nullptr);
        EXPECT_NE(module->GetView(), nullptr);
        return module;
    }
    std::unique_ptr<HostedTresor> Unviewed(CPDate start, CPDate end, std::uint16_t horizZoom = 1) {
        return Open(start, end, horizZoom, false);
    }
    // Joins the panel's pieces in their order into one text, so a test can compare the wording
    // without knowing where the pieces are cut.
    static std::string Line(QLRUserTresor& module) {
        std::string line;
        for (const TresorHeaderPiece& piece : module.GetHeaderView()->GetPieces())
            line += Bytes(piece.text.GetPtr());
        return line;
    }
    // A click released where it was pressed.
    static void ClickAt(QLRUserTresor& module, std::int16_t x, bool shift) {
        // The scripted release has to be in place before Click, which tracks the mouse until the
        // button is up, and is withdrawn afterwards so that it does not serve another click.
        platform::ScriptMouseTracking({platform::MouseStep{0, 0, true, -1}});
        // The point is given vertical first, so x is the second number. 0x0200 is the Shift bit of
        // the event modifiers.
        module.GetView()->Click(nullptr, PanePoint{10, x}, 1, 1, shift ? 0x0200 : 0);
        platform::StopMouseTrackingScript();
    }
    // A click on the day's first column.
    static void ClickOn(QLRUserTresor& module, CPDate day, bool shift) {
        // The x is asked of the module because a window stretches the days to fill its room, so
        // the zoom alone does not give a day's pixel.
        ClickAt(module, static_cast<std::int16_t>(module.DateToPixel(day)), shift);
    }
    static CPDate June(std::uint16_t day) { return MakeCPDate(day, 6, 2024); }
};

TEST_F(UserTresorTest, BalancesBetweenZeroAndSixHundredScaleFromMinusOneThousandToTwoThousand) {
    // The three balances end at 300 in the bank, 300 + 200 = 500 with the committed operation and
    // 550 with the planned one.
    AddOn(*a, 300.0, 2, June(3));
    AddOn(*b, 100.0, 1, June(5));  // 200 euros
    AddOn(*a, 50.0, 0, June(20));
    auto module = Unviewed(June(1), June(30));
    const QLRTresorScale& scale = module->GetScale();
    // The balances fit between 0 and 1000, and the scale keeps one further step of 1000 below and
    // above them.
    EXPECT_EQ(std::make_tuple(scale.bottom, scale.top, scale.step), std::make_tuple(-1000.0, 2000.0, 1000.0));
    // At the default vertical zoom of 50 a step of 1000 takes 50 × 0.25 = 12.5 pixels, or 0.0125
    // pixel per euro. The range of 3000 then makes 37.5 pixels, cut to 37.
    EXPECT_DOUBLE_EQ(scale.pixelsPerUnit, 50 * 0.25 / 1000);
    EXPECT_EQ(scale.height, static_cast<std::int32_t>(scale.pixelsPerUnit * 3000));
    // On screen the same steps fill the room the scroller gives them, with their labels' rows.
    auto shown = Open(June(1), June(30));
    PaneRect room{0, 0, 0, 0};
    shown->GetScrollView()->GetViewportBounds(room);
    EXPECT_EQ(std::make_tuple(shown->GetScale().bottom, shown->GetScale().top), std::make_tuple(-1000.0, 2000.0));
    // Only the pixels per euro change to fill the room, not the bounds; the tolerances here and on
    // the width absorb whole-pixel rounding.
    EXPECT_NEAR(shown->GetScale().height, room.bottom - room.top, 1);
    EXPECT_NEAR(shown->GetScale().width, room.right - room.left, 2);
    // The group's totals hold the three balances, the dollars in euros.
    MontantSet balances;
    module->GetTotaux()->GetTresorBalancesAt(June(30), balances);
    // Each balance includes the one before it: the committed one adds to the bank's, and the
    // planned one to the committed.
    EXPECT_EQ(std::make_tuple(balances.pointe, balances.engage, balances.prevu),
              std::make_tuple(300.0, 300.0 + InEuros(100.0), 300.0 + InEuros(100.0) + 50.0));
}

TEST_F(UserTresorTest, AMonthIsAboutThirtyPixelsAtZoomOneAndFortyTimesThatAtForty) {
    auto module = Unviewed(June(1), June(30));
    const std::int32_t narrow = module->GetScale().width;
    EXPECT_NEAR(narrow, 30, 1);
    // Going from 1 to 40 takes 39 steps, so the last 6 of the 45 press against the limit.
    for (int i = 0; i < 45; ++i)
        module->ProcessCommand(tcmd::kWiden);
    EXPECT_EQ(module->GetHorizZoom(), 40) << "the zoom stops at 40 pixels a day";
    // The width is proportional to the zoom, with no rounding of its own on top.
    EXPECT_EQ(module->GetScale().width, 40 * narrow);
    bool enabled = true;
    bool marked = false;
    module->ValidateCommand(tcmd::kWiden, enabled, marked);
    EXPECT_TRUE(enabled);
    for (int i = 0; i < 45; ++i)
        module->ProcessCommand(tcmd::kNarrow);
    // `enabled` is still true from the check above, so the false expected below comes from this
    // call. Unlike widening at 40, narrowing is disabled at its limit.
    module->ValidateCommand(tcmd::kNarrow, enabled, marked);
    EXPECT_EQ(module->GetHorizZoom(), 1);
    EXPECT_FALSE(enabled);
}

// A day's first column is zoom × days since the start - 1. At zoom 1, 15 June gives 14 - 1 = 13;
// at zoom 40, 3 June gives 80 - 1 = 79. The way back divides pixel + 1 by the zoom and drops the
// remainder: pixel 38 gives 39 / 40 = 0, still 1 June, and pixel 39 gives 1, so 2 June.
TEST_F(UserTresorTest, ADaysColumnIsTheZoomTimesItsDaysLessOne) {
    struct Case {
        std::uint16_t zoom;
        std::int32_t pixel;
        std::uint16_t day;
    };
    for (const Case& c : {Case{1, -1, 1}, Case{1, 0, 2}, Case{1, 13, 15}, Case{40, 0, 1}, Case{40, 38, 1},
                          Case{40, 39, 2}, Case{40, 79, 3}}) {
        auto module = Unviewed(June(1), June(30), c.zoom);
        EXPECT_EQ(module->PixelToDate(c.pixel), June(c.day)) << c.zoom << " " << c.pixel;
        // The way from date to pixel gives a day's first column only, so pixels inside a day, such
        // as 0 and 38 at zoom 40, are checked in one direction.
        if (c.zoom == 1 || (c.pixel + 1) % 40 == 0) {
            EXPECT_EQ(module->DateToPixel(June(c.day)), c.pixel) << c.zoom << " " << c.day;
        }
    }
}

TEST_F(UserTresorTest, AClickMovesTheCursorAndThePanelGivesThatDaysBalances) {
    AddOn(*a, 300.0, 2, June(3));
    AddOn(*b, -40.0, 1, June(10));
    AddOn(*a, 75.0, 0, June(12));
    auto module = Open(June(1), June(30));
    EXPECT_EQ(module->GetView()->GetCursorDate(), June(15)) << "opened on today";
    ClickOn(*module, June(2), false);
    CPDate from = 0;
    // Starting at 1 shows that the call writes 0 as the end when there is no range, while `from`
    // receives the cursor's day.
    CPDate to = 1;
    EXPECT_FALSE(module->GetSelectedDates(from, to));
    EXPECT_EQ(std::make_pair(from, to), std::make_pair(June(2), CPDate{0}));
    // By 13 June the three operations have all counted: 300 in the bank, 300 - 80 = 220 committed,
    // as 40 dollars are 80 euros, and 220 + 75 = 295 planned.
    ClickOn(*module, June(13), false);
    ASSERT_FALSE(module->GetSelectedDates(from, to));
    ASSERT_EQ(from, June(13));
    MontantSet expected;
    module->GetTotaux()->GetTresorBalancesAt(from, expected);
    const MontantSet& shown = module->GetHeaderView()->GetFigures().balances;
    EXPECT_EQ(std::make_tuple(shown.pointe, shown.engage, shown.prevu),
              std::make_tuple(expected.pointe, expected.engage, expected.prevu));
    EXPECT_EQ(std::make_tuple(shown.pointe, shown.engage, shown.prevu),
              std::make_tuple(300.0, 300.0 + InEuros(-40.0), 300.0 + InEuros(-40.0) + 75.0));
    // Searching backwards from position 0 can only match at the start, so this compares the
    // beginning of the line and ignores the rest.
    EXPECT_EQ(Line(*module).rfind("Date : 13/06/24, Solde en banque : 300,00", 0), 0u) << Line(*module);
}

TEST_F(UserTresorTest, ShiftDraggingSelectsARangeAndItsEndAtZeroSelectsNothing) {
    AddOn(*a, 100.0, 2, June(5));
    AddOn(*a, 200.0, 2, June(8));
    auto module = Open(June(1), June(30));
    // The plain click sets the anchor and the Shift click the other end. The range comes back in
    // date order even though the second click is the earlier day.
    ClickOn(*module, June(11), false);
    ClickOn(*module, June(4), true);
    CPDate from = 0;
    CPDate to = 0;
    ASSERT_TRUE(module->GetSelectedDates(from, to));
    EXPECT_EQ(std::make_pair(from, to), std::make_pair(June(4), June(11)));
    // The bank balance of the eight days: 0, 100 × 3, 300 × 4.
    const double mean = (0.0 + 3 * 100.0 + 4 * 300.0) / 8;
    // The squared gaps add up to 108750; divided by the 8 days, not by 7, and rooted, this gives a
    // spread of about 116.59.
    const double deviation =
        std::sqrt((mean * mean + 3 * (100 - mean) * (100 - mean) + 4 * (300 - mean) * (300 - mean)) / 8);
    const TresorHeaderFigures& figures = module->GetHeaderView()->GetFigures();
    EXPECT_EQ(std::make_tuple(figures.lowest, figures.highest), std::make_tuple(0.0, 300.0));
    EXPECT_DOUBLE_EQ(figures.mean, mean);
    EXPECT_NEAR(figures.spread, deviation, 1e-9) << "the standard deviation of the days' balances";
    EXPECT_EQ(Line(*module).rfind("Du 04/06/24 au 11/06/24 : Solde en banque mini : 0,00", 0), 0u) << Line(*module);

    // Back onto the anchor: a span of one day, still a range.
    ClickOn(*module, June(11), true);
    ASSERT_TRUE(module->GetSelectedDates(from, to));
    EXPECT_EQ(std::make_pair(from, to), std::make_pair(June(11), June(11)));
    EXPECT_EQ(Line(*module).rfind("Du 11/06/24 au 11/06/24 : ", 0), 0u) << Line(*module);
    // The search starts after the accented first letter, so it does not depend on how that letter
    // is encoded.
    EXPECT_NE(Line(*module).find("cart type : 0,00"), std::string::npos) << Line(*module);

    // While a range is selected the cursor does not blink.
    const bool visible = module->GetView()->IsCursorVisible();
    // An hour passes on the clock before Idle, long enough for a blink to be due if one were
    // allowed.
    platform::SetClockOverride(kTresorJune15Noon + 3600);
    module->GetView()->Idle();
    EXPECT_EQ(module->GetView()->IsCursorVisible(), visible);

    // An end at x = 0 is no range.
    ClickAt(*module, 0, true);
    EXPECT_FALSE(module->GetSelectedDates(from, to));
    EXPECT_EQ(Line(*module).rfind("Date : 11/06/24, ", 0), 0u) << Line(*module);
}

TEST_F(UserTresorTest, AnotherCurrencyConvertsThePanelAndTheLabelsButNotTheCurve) {
    AddOn(*a, 600.0, 2, June(3));
    auto module = Open(June(1), June(30));
    // An end of 0 places the cursor without a range. Setting the dates from code is followed by
    // NotifyCursorMoved so that the panel shows that day.
    module->SetSelectedDates(June(10), 0);
    module->NotifyCursorMoved();
    const QLRTresorScale before = module->GetScale();
    module->SetDevise(usd);
    const QLRTresorScale after = module->GetScale();
    // The curve stays in the main currency, so its geometry must be the same to the pixel after
    // the change.
    EXPECT_EQ(std::make_tuple(after.width, after.height, after.zero), std::make_tuple(before.width, before.height, before.zero));
    EXPECT_DOUBLE_EQ(after.pixelsPerUnit, before.pixelsPerUnit);
    // The labels get a scale of their own. With one dollar worth two euros, a top of 2000 euros
    // reads 1000 dollars, and the pixels per unit double so that the label keeps its row.
    const QLRTresorScale labels = module->TresorLabelScale();
    EXPECT_DOUBLE_EQ(labels.top, group->ConvertFromMainDevise(usd, before.top));
    EXPECT_DOUBLE_EQ(labels.bottom, group->ConvertFromMainDevise(usd, before.bottom));
    // The step is not converted like the two bounds, or it would read 500.
    EXPECT_DOUBLE_EQ(labels.step, 1000.0) << "taken again from the converted top";
    EXPECT_EQ(labels.zero, before.zero);
    EXPECT_NEAR(labels.top * labels.pixelsPerUnit, before.top * before.pixelsPerUnit, 1e-9)
        << "the top label stays on the top row";
    EXPECT_NE(Line(*module).find("Solde en banque : 300,00"), std::string::npos) << Line(*module);
    // Currency 0 stands for the main one, so the panel reads 600,00 again.
    module->SetDevise(0);
    EXPECT_NE(Line(*module).find("Solde en banque : 600,00"), std::string::npos) << Line(*module);
}

TEST_F(UserTresorTest, KeysAndCommandsMoveTheCursorZoomAndPeriodWithinTheirBounds) {
    auto module = Open(June(1), June(30));
    QLRUserTresorView& view = *module->GetView();
    struct Step {
        std::uint16_t key, modifiers;
        CPDate cursor;  // 0: not looked at (a zoom moves the cursor's day with its column)
        std::int16_t horiz, vert;
    };
    view.SetCursorDate(June(2));
    // Keys 28 and 29 move the cursor a day back and forward; with 0x0100 they narrow and widen the
    // days, and keys 30 and 31 change the vertical zoom by 2. The second step shows the cursor
    // held at the period's start, the sixth the zoom held at 1, and the last that key 30 alone
    // leaves the zooms as they are.
    const Step steps[] = {
        {28, 0, June(1), 1, 50},  {28, 0, June(1), 1, 50},     {29, 0, June(2), 1, 50},
        {29, 0x0100, 0, 2, 50},   {28, 0x0100, 0, 1, 50},      {28, 0x0100, 0, 1, 50},
        {30, 0x0100, 0, 1, 52},   {31, 0x0100, 0, 1, 50},      {30, 0, 0, 1, 50},
    };
    for (const Step& step : steps) {
        view.HandleKey(static_cast<unsigned char>(step.key), step.modifiers);
        EXPECT_EQ(std::make_pair(module->GetHorizZoom(), module->GetVertZoom()), std::make_pair(step.horiz, step.vert))
            << step.key << " " << step.modifiers;
        if (step.cursor != 0) {
            EXPECT_EQ(view.GetCursorDate(), step.cursor) << step.key;
        }
    }
    // The vertical zoom goes to 1 from below 4 and no further.
    struct Reduce {
        std::uint16_t from;
        std::int16_t to;
        bool enabledAfter;
    };
    for (const Reduce& r : {Reduce{6, 4, true}, Reduce{3, 1, false}, Reduce{1, 1, false}}) {
        // The two loops bring the zoom towards the starting value, each case going on from where
        // the previous one ended. The case is checked only when the steps land on that value
        // exactly.
        while (module->GetVertZoom() > r.from)
            module->ProcessCommand(tcmd::kReduce);
        while (module->GetVertZoom() < r.from)
            module->ProcessCommand(tcmd::kEnlarge);
        if (module->GetVertZoom() != r.from)
            continue;
        // From 6 the zoom drops by 2 to 4 and may go on; from 3 it goes straight to 1, where the
        // command is disabled.
        module->ProcessCommand(tcmd::kReduce);
        bool enabled = true;
        bool marked = false;
        module->ValidateCommand(tcmd::kReduce, enabled, marked);
        EXPECT_EQ(std::make_pair(module->GetVertZoom(), enabled), std::make_pair(r.to, r.enabledAfter)) << r.from;
    }
    view.SetCursorDate(June(30));
    module->ProcessCommand(tcmd::kCursorForward);
    EXPECT_EQ(view.GetCursorDate(), June(30)) << "not after the period's end";

    // Month counts: marked for the count shown; a longer period keeps the cursor, a shorter one
    // brings it back to its end.
    bool enabled = false;
    bool marked = true;
    module->ValidateCommand(tcmd::kThreeMonths, enabled, marked);
    // `marked` started as true, so this shows that the command clears it: the period is June
    // alone, not three months.
    EXPECT_FALSE(marked);
    // The month counts are consecutive commands; the one 4 places after three months gives 24.
    module->ProcessCommand(tcmd::kThreeMonths + 4);
    module->ValidateCommand(tcmd::kThreeMonths + 4, enabled, marked);
    EXPECT_TRUE(marked);
    EXPECT_EQ(module->GetPeriod().CountMonths(), 24);
    view.SetCursorDate(MakeCPDate(1, 12, 2024));
    module->ProcessCommand(tcmd::kThreeMonths);
    // 1 December fits in the 24 months but lies past the three months, so the cursor is brought
    // back to the new end.
    EXPECT_EQ(view.GetCursorDate(), module->GetPeriod().GetEndDate());
    // The literal is split because the "b" that follows would otherwise be read as another digit
    // of the hexadecimal escape. The answer is queued before the command that asks the question.
    prompts.ExpectText("Date de d\xC3\xA9" "but de p\xC3\xA9riode ?", "01/09/24");
    module->ProcessCommand(tcmd::kPeriodStart);
    // Moving the start keeps the length of three months. The cursor stood before the new start and
    // is moved up to it.
    EXPECT_EQ(std::make_pair(module->GetPeriod().GetStartDate(), module->GetPeriod().CountMonths()),
              std::make_pair(MakeCPDate(1, 9, 2024), 3));
    EXPECT_EQ(view.GetCursorDate(), MakeCPDate(1, 9, 2024));
    prompts.ExpectText(std::nullopt, "pas une date");
    module->ProcessCommand(tcmd::kPeriodStart);
    EXPECT_EQ(module->GetPeriod().GetStartDate(), MakeCPDate(1, 9, 2024)) << "no date changes nothing";
    module->ProcessCommand(tcmd::kGrid);
    // The command's mark and the module's own state are checked together, since the menu has to
    // show what the curve draws.
    module->ValidateCommand(tcmd::kGrid, enabled, marked);
    EXPECT_TRUE(module->GetShowGrid() && marked);
}

TEST_F(UserTresorTest, TheDetailListsTheRangeOrTheDayWithTheBalanceKindsStatuses) {
    AddOn(*a, 100.0, 2, June(5));
    AddOn(*a, 20.0, 1, June(6));
    AddOn(*b, 10.0, 0, June(6));
    auto module = Open(June(1), June(30));
    CPPopUpButton kinds(module.get(), nullptr, 9300, nullptr, &host, 3, 0, 0, 200, 22, 0);
    // The items' order gives the values 1 to 3 used by the cases. The second title is split for
    // the same reason as the prompt above, here with an accented letter of one byte.
    for (const char* title : {"Final", "R\x8E" "el", "Banque"})
        kinds.AppendItem(testing_pstring::P(title).GetPtr(), true, false, true);
    module->kind = &kinds;
    // Collects the filters the module asks to open, so the test can list them.
    RecordingGroupOpener opener;
    struct Case {
        std::int32_t kind;
        std::uint16_t flags;
        bool range;
        const char* listed;
    };
    // Kind 1 lists the three statuses, kind 2 drops the planned operation and kind 3 keeps only
    // the reconciled one. The 10 dollars of account B are listed as 20.00, in euros. A flag of 1
    // leaves just the reconciled 100.00 even with kind 1, and 6 June alone lists its two
    // operations.
    for (const Case& c : {Case{1, 0, true, "20.00 20.00 100.00"}, Case{2, 0, true, "20.00 100.00"},
                          Case{3, 0, true, "100.00"}, Case{1, 1, true, "100.00"}, Case{1, 0, false, "20.00 20.00"}}) {
        kinds.SetValue(c.kind);
        if (c.range)
            module->SetSelectedDates(June(5), June(6));
        else
            module->SetSelectedDates(June(6), 0);
        // The command carries no flags, so a case with flags calls ShowDetail directly.
        module->ProcessCommand(c.flags == 0 ? tcmd::kShowDetail : 0);
        if (c.flags != 0)
            module->ShowDetail(c.flags);
        ASSERT_FALSE(opener.filters.empty());
        // The filters pile up from case to case, so the last one belongs to the current case.
        auto* filter = dynamic_cast<QLRUserTresorDetailFilter*>(opener.filters.back().get());
        ASSERT_NE(filter, nullptr);
        EXPECT_EQ(Listed(*filter), c.listed) << c.kind << " " << c.flags << " " << c.range;
    }
    // The pop-up is destroyed before the module, which must not keep a pointer to it.
    module->kind = nullptr;
}

TEST_F(UserTresorTest, TheGroupsCashFlowKeepsItsPreferencesAndIsTheGroupsWhileItLives) {
    QLRCompteTresorPrefs prefs;
    prefs.period.begin = MakeCPDate(1, 3, 2024);
    prefs.period.end = MakeCPDate(31, 5, 2024);
    prefs.horizZoom = 90;
    prefs.showGrid = 1;
    group->SetTresorPrefs(prefs);
    {
        // The block ends the module's life before the group is looked at again, which is what the
        // checks after it depend on.
        HostedTresor module(*group, true);
        // The cast makes both sides pointers to the same base part of the module, as the group
        // stores it.
        EXPECT_EQ(group->GetKindModule(QLRUserPreferences::ModuleKind::kTresor),
                  static_cast<QLRUserModuleLink*>(&module));
        EXPECT_EQ(module.GetHorizZoom(), QLRUserTresor::kMaxHorizZoom) << "a stored zoom beyond 40 is brought back";
        EXPECT_TRUE(module.GetShowGrid());
        EXPECT_EQ(module.GetModuleKind(), FourCC("eTre"));
        module.OpenModule(nullptr);
        ASSERT_NE(module.GetWindow(), nullptr);
        Str255 title;
        module.GetWindow()->GetTitle(title);
        EXPECT_NE(Bytes(title).find("(Tr\x8Esorerie globale)"), std::string::npos) << Bytes(title);
        // The period from March to May is three months long, so the next one starts on 1 June.
        module.ProcessCommand(tcmd::kNextPeriod);
        module.SetShowStatus(true, false, true);
    }
    EXPECT_EQ(group->GetKindModule(QLRUserPreferences::ModuleKind::kTresor), nullptr);
    QLRCompteTresorPrefs stored;
    // Read after the module is gone, so these values are what it left in the group: the new
    // period, the statuses shown, and the zoom brought back to 40 instead of the stored 90.
    group->GetTresorPrefs(stored);
    EXPECT_EQ(stored.period.begin, MakeCPDate(1, 6, 2024)) << "the period stepped forward is kept";
    EXPECT_EQ(std::make_tuple(stored.showPrevu, stored.showEngage, stored.showPointe, stored.horizZoom),
              std::make_tuple(1, 0, 1, 40));
}

}  // namespace

namespace {

using UserTresorPictureTest = SampleHouseholdTest;

TEST_F(UserTresorPictureTest, TheSampleHouseholdsCashFlowWithARangeAndThePanel) {
    QLRUserPreferences* opened = OpenSample();
    ASSERT_NE(opened, nullptr);
    QLRUserPreferences& group = *opened;
    QLRCompteTresorPrefs prefs;
    // The sample's operations fall in 2025.
    prefs.period.begin = MakeCPDate(1, 1, 2025);
    prefs.period.end = MakeCPDate(31, 12, 2025);
    prefs.horizZoom = 2;
    // Zooms and grid are set here so that the picture does not depend on what the sample has
    // stored.
    prefs.vertZoom = 30;
    prefs.showGrid = 1;
    group.SetTresorPrefs(prefs);
    HostedTresor module(group, false);
    module.OpenModule(nullptr);
    ASSERT_NE(module.GetView(), nullptr);
    module.SetSelectedDates(MakeCPDate(1, 3, 2025), MakeCPDate(30, 4, 2025));
    // The panel is refreshed after the selection is set from code, before its text is read.
    module.NotifyCursorMoved();
    // The cursor is forced visible so that the picture does not depend on the moment of its blink.
    module.GetView()->SetCursorVisible(true);
    // The same joining as UserTresorTest::Line, which is protected and so out of reach from this
    // fixture.
    const std::string line = [&] {
        std::string text;
        for (const TresorHeaderPiece& piece : module.GetHeaderView()->GetPieces())
            text += Bytes(piece.text.GetPtr());
        return text;
    }();
    // Only the start of the line is compared, so the amounts of the sample may change without
    // breaking the test.
    EXPECT_EQ(line.rfind("Du 01/03/25 au 30/04/25 : Solde en banque mini : ", 0), 0u) << line;
    // Pending events are handled before the grab, so that the picture shows the window drawn with
    // its range.
    testing_views::ProcessEvents();
    EXPECT_FALSE(testing_views::GrabToPng(module.GetWindow()->GetNSWindow()->GetWidget(), "group-tresor-range").empty());
}

}  // namespace
