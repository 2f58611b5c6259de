/*
 * Builds one panel holding a toolbar with segments, a box of form controls, a message, a placard
 * and a month calendar, then shows it and saves a picture of it. Before a control exists, the test
 * fixes the locale, time zone, clock and source of menu names, so that the picture does not depend
 * on the day it is taken. It then checks the two pop-up titles on the live widgets and draws the
 * calendar a second time, into a recording context, to learn where its texts land. The settings
 * are changed back once the window has gone.
 */
#include "framework/graphics/CPQuartzGraphicEnv.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "framework/storage/store/CocoaResourceStorage.h"
#include "framework/views/CPBoxView.h"
#include "framework/views/CPButton.h"
#include "framework/views/CPCalendar.h"
#include "framework/views/CPCheckBox.h"
#include "framework/views/CPDrawnViews.h"
#include "framework/views/CPPopUpButton.h"
#include "framework/views/CPSegmentedControl.h"
#include "framework/views/CPTextControls.h"
#include "framework/views/CPViewToolbarView.h"
#include "platform/time/Clock.h"
#include "platform/time/Timer.h"
#include "platform/views/PlatformView.h"

#include "tests/framework/views/ControlRecorders.h"
#include "tests/framework/views/WindowRecorders.h"
#include "tests/testing/LocaleTesting.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/RecordingContext.h"
#include "tests/testing/ViewTesting.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using testing_controls::Owned;
using testing_pstring::P;

// Unix time in seconds. Paris is one hour ahead of UTC in December, so this is 11:00 UTC and reads
// as noon only under the Europe/Paris override.
constexpr std::int64_t kDecember9Noon2026 = 1796814000;

class CategoryRecords : public CPResourceSet {
public:
    explicit CategoryRecords(CPResourceStorage* storage) : CPResourceSet(storage, FourCC("CATE"), 4) {}
    // Fills the caller's buffer and returns that same buffer. The \x8E is é in Mac Roman, the
    // encoding of the Pascal strings in these tests.
    StringPtr GetDefaultName(StringPtr name) override {
        P("Nouvelle cat\x8Egorie").CopyTo(name);
        return name;
    }
};

// A form-like panel with one control of each kind, a message, a placard and the month view: a
// picture for a person to look at.
TEST(ControlsScreenTest, AFormLikeWindowWithEveryKindOfControl) {
    platform::EnsureApplication();
    testing_locale::UseLocale("fr_FR");
    platform::SetTimeZoneOverride("Europe/Paris");
    platform::SetClockOverride(kDecember9Noon2026);
    // Answers for menu 14 alone, with items counted from 1 to 12: item 1 gives months[0],
    // "Janvier". For another menu or item it returns false and leaves the text unwritten.
    SetMenuListStringSource([](std::int16_t menu, std::int16_t index, StringPtr text) {
        // The last name is split into two literals because c is a hex digit and would otherwise be
        // read as part of the \x8E escape.
        static const char* const months[] = {"Janvier", "F\x8Evrier", "Mars",      "Avril",   "Mai",      "Juin",
                                             "Juillet", "Ao\x9Et",    "Septembre", "Octobre", "Novembre", "D\x8E" "cembre"};
        if (menu != 14 || index < 1 || index > 12)
            return false;
        P(months[index - 1]).CopyTo(text);
        return true;
    });
    CocoaResourceStorage storage(false);
    CategoryRecords categories(&storage);
    const std::uint32_t data = 0;
    std::int16_t chosen = 0;
    for (const char* name : {"Alimentation", "Loyer", "Sant\x8E", "Transports"}) {
        CPPString text = P(name);
        const std::int16_t id = categories.GetUniqueID();
        categories.Add(id, text, &data, 4);
        // Keeps the id of the first record only, so the category pop-up built with it opens on
        // "Alimentation".
        if (chosen == 0)
            chosen = id;
    }
    // Declared outside the inner block, like the log and the category set, so that it outlives the
    // controls holding a pointer to it.
    testing_controls::RecordingHandler owner;
    testing_windows::Log log;
    // Top, left, bottom, right: 560 high and 980 wide, the width also given to the toolbar.
    const PaneRect frame{80, 80, 80 + 560, 80 + 980};
    {
        testing_windows::RecordingWindow window(&log, nullptr, cp_window::kPanel, 0, &frame);
        window.SetTitle(P("Op\x8Eration"));
        Owned<CPViewToolbarView> bar(new CPViewToolbarView(&window, nullptr, 1, 0, 0, 980, 32, pane_resize::kWidth, 0));
        // A plain pointer, unlike the other controls: it is handed to the bar, whose items are
        // removed at the end of the block.
        auto* segments = new CPSegmentedControl(&owner, nullptr, nullptr, bar.get(), 1, 0, 3, 300, 26, 0, 1, 1);
        segments->AddLabelSegment(P("Pr\x8Evu"), 3201, false);
        segments->AddLabelSegment(P("Engag\x8E"), 3202, false);
        segments->AddLabelSegment(P("Point\x8E"), 3203, false);
        segments->SelectSegment(2);
        bar->AddSegmentedControl(segments, view_toolbar_kind::kLeft);

        // Locals are destroyed in reverse order, so each Owned pane leaves its parent while that
        // parent still exists. Whatever goes inside the box must be declared after it.
        Owned<CPBoxView> box(new CPBoxView(&window, nullptr, 2, 10, 42, 370, 300, 0, 1, P("Saisie")));
        Owned<CPCheckBox> quick(new CPCheckBox(&owner, nullptr, 10, nullptr, box.get(), 1, 15, 10, 200, 20, 0,
                                               P("Saisie rapide"), 1));
        Owned<CPRadioButton> spent(new CPRadioButton(&owner, nullptr, 11, nullptr, box.get(), 2, 15, 40, 120, 20, 0,
                                                     1, P("D\x8Epense"), 1));
        Owned<CPRadioButton> earned(new CPRadioButton(&owner, nullptr, 12, nullptr, box.get(), 3, 150, 40, 120, 20,
                                                      0, 1, P("Recette"), 0));
        Owned<CPPopUpButton> month(
            new CPPopUpButton(14, &owner, nullptr, 13, nullptr, box.get(), 4, 15, 75, 160, 26, 0));
        month->SetValue(1);
        Owned<CPResourceSetPopUpButton> category(new CPResourceSetPopUpButton(
            &categories, 0, resource_popup_option::kNew | resource_popup_option::kEdit, &owner, nullptr, 14, nullptr,
            box.get(), 5, 15, 110, 220, 26, 0, chosen));
        Owned<CPTextField> label(new CPTextField(&owner, nullptr, 15, nullptr, box.get(), 6, 15, 150, 320, 24, 0,
                                                 P("Courses de la semaine"), 0xFFFF0000u));
        Owned<CPButton> save(new CPButton(&owner, nullptr, 802, nullptr, box.get(), 7, 215, 230, 130, 28, 0, 0,
                                          P("Enregistrer")));
        save->SetDefaultButton(true);

        // The left column is stacked by hand: the box ends at 42 + 300 = 342, this message runs
        // from 350 to 460 and the placard from 465 to 483. A change of one height means moving
        // what lies below.
        Owned<CPMessageView> message(
            new CPMessageView(&window, nullptr, 3, 10, 350, 370, 110, 0, 18, 300, P("Aucune op\x8Eration")));
        Owned<CPPlacardView> placard(new CPPlacardView(&window, nullptr, 4, 10, 465, 370, 18, 0));
        Owned<CPCalendarView> calendar(
            new CPCalendarView(nullptr, &window, nullptr, 5, 390, 42, 580, 22 + 6 * 80, 0));
        calendar->SetDate(MakeCPDate(15, 12, 2026));
        calendar->SetSelectedDate(MakeCPDate(24, 12, 2026));

        window.Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.Widget()));
        testing_views::ProcessEvents();

        EXPECT_EQ(static_cast<QPushButton*>(month->GetNSControl()->GetWidget())->text(), QStringLiteral("Janvier"));
        EXPECT_EQ(static_cast<QPushButton*>(category->GetNSControl()->GetWidget())->text(),
                  QStringLiteral("Alimentation"));
        // The month as drawn: the weekdays, and December's name in the cell of the 1st (a Tuesday).
        testing_views::RecordingContext context;
        const PaneRect area{0, 0, 22 + 6 * 80, 580};
        CPQuartzGraphicEnv env(&context, area, true);
        calendar->Draw(&env, area, area);
        std::vector<std::string> texts;
        // Stays at -1 if the name is not drawn, which makes the lower bound below fail.
        double decemberAt = -1;
        for (const auto& call : context.Named("ShowText")) {
            texts.push_back(call.text);
            if (call.text == "Décembre")
                decemberAt = call.numbers[0];
        }
        EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + 7),
                  (std::vector<std::string>{"Lundi", "Mardi", "Mercredi", "Jeudi", "Vendredi", "Samedi", "Dimanche"}));
        // Integer division: 580 / 7 gives 82. The name must start at 82 or later but before 164,
        // which is the second column, Tuesday in a week that starts on Monday.
        const double column = 580 / 7;
        EXPECT_GE(decemberAt, column);
        EXPECT_LT(decemberAt, 2 * column);
        EXPECT_FALSE(testing_views::GrabToPng(window.Widget(), "views-3-controls").empty());
        bar->RemoveAllItems(true);
    }
    // Runs after the inner block, so no Owned control of this test is alive when the source of the
    // month names is taken away.
    SetMenuListStringSource(nullptr);
    platform::ResetClockOverride();
    platform::SetTimeZoneOverride("");
    testing_locale::UseLocale("");
}

}  // namespace
