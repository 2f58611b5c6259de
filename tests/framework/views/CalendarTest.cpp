/*
 * Tests a month calendar view and the base classes of a calendar model. The view tests fix
 * language, time zone and clock before the view is made, then ask it where dates fall in a grid of
 * six weeks, draw it into a context that records its calls, or send it scripted mouse steps. The
 * model tests use small subclasses that count live events and fetches, which shows who owns an
 * event and when a search or a removal stops.
 */
#include "framework/views/CPCalendar.h"

#include "framework/foundation/text/DateText.h"
#include "framework/graphics/CPQuartzGraphicEnv.h"
#include "platform/input/MouseTracking.h"
#include "platform/time/Clock.h"
#include "platform/views/PlatformView.h"

#include "tests/testing/LocaleTesting.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/PaneHost.h"
#include "tests/testing/RecordingContext.h"
#include "tests/testing/ViewTesting.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QWidget>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using testing_pstring::Bytes;
using testing_pstring::P;
using testing_views::PaneHost;
using testing_views::RecordingContext;

// Seconds since 1970 for 10:00 UTC, which is noon in Paris in summer. The October value is 11:00
// UTC, because Paris is back on winter time by then.
constexpr std::int64_t kJune10Noon2026 = 1781085600;
constexpr std::int64_t kOctober30Noon2026 = 1793358000;
// The division by a power of two is exact in a double, so the test can compare the recorded colour
// component with ==.
constexpr double kTodayRed = 63744 / 65536.0;

// A month view that notes the days it shows selected and answers for the pointer over a day.
class NotedCalendarView : public CPCalendarView {
public:
    using CPCalendarView::CPCalendarView;
    void DrawSelection(CPGraphicEnv* env, const PaneRect& bounds, const PaneRect& cell, CPDate date, bool previous,
                       bool next) override {
        // Noted before the base class draws, so the list follows the order of drawing. A day drawn
        // again is noted again.
        selections.push_back(GetCPDateDay(date));
        CPCalendarView::DrawSelection(env, bounds, cell, date, previous, next);
    }
    bool GetDayHelpText(PanePoint, CPDate date, const PaneRect& cell, CPPString& text, PaneRect& area) override {
        // The day number in the text tells which date the view found under the pointer, and
        // handing back the cell lets a test check the area too.
        text = P("Le " + std::to_string(GetCPDateDay(date)));
        area = cell;
        return true;
    }
    std::vector<int> selections;
};

// The defaults describe a date that is not shown, so a test writes {} for a day outside the grid.
struct Placed {
    bool visible = false;
    int column = 0;
    int row = 0;
    bool previous = false;
    bool next = false;
};

// A French user in Paris on 10 June 2026, from before the view is made.
class Pinned {
public:
    Pinned() {
        testing_locale::UseLocale("fr_FR");
        platform::SetTimeZoneOverride("Europe/Paris");
        platform::SetClockOverride(kJune10Noon2026);
    }
    ~Pinned() {
        // Drops any mouse steps left over, so they cannot reach the next test.
        platform::StopMouseTrackingScript();
        platform::ResetClockOverride();
        platform::SetTimeZoneOverride("");
        testing_locale::UseLocale("");
    }
};

class CalendarViewTest : public ::testing::Test {
protected:

    // Rows 96 high, columns 100 wide.
    PaneRect Bounds() const { return PaneRect{0, 0, 22 + 6 * 96, 700}; }
    Placed Place(CPDate date) {
        PaneRect cell;
        Placed placed{};
        placed.visible = view.GetDayCell(Bounds(), date, cell, placed.previous, placed.next);
        // Turns the cell back into a place counted from 1. A cell at left 100 and top 406 is
        // column 2, row (406 - 22) / 96 + 1 = 5. The 22 is the height of the weekday header.
        placed.column = cell.left / 100 + 1;
        placed.row = (cell.top - 22) / 96 + 1;
        return placed;
    }
    void ExpectPlaced(CPDate date, Placed expected) {
        const Placed placed = Place(date);
        const std::string what = std::to_string(GetCPDateDay(date)) + "/" + std::to_string(GetCPDateMonth(date));
        EXPECT_EQ(placed.visible, expected.visible) << what;
        // A date that is not shown has no meaningful cell, so its column, row and flags are left
        // uncompared.
        if (!expected.visible)
            return;
        EXPECT_EQ(placed.column, expected.column) << what;
        EXPECT_EQ(placed.row, expected.row) << what;
        EXPECT_EQ(placed.previous, expected.previous) << what;
        EXPECT_EQ(placed.next, expected.next) << what;
    }
    RecordingContext Drawn(std::int16_t height) {
        RecordingContext context;
        CPQuartzGraphicEnv env(&context, PaneRect{0, 0, height, 700}, true);
        const PaneRect area{0, 0, height, 700};
        view.Draw(&env, area, area);
        return context;
    }
    // Keeps the order of drawing, which the tests use to find the header and the text that follows
    // a month's name.
    std::vector<std::string> Texts(const RecordingContext& context) {
        std::vector<std::string> texts;
        for (const auto& call : context.Named("ShowText"))
            texts.push_back(call.text);
        return texts;
    }

    // Members are built in this order: the clock and language must be fixed before the view picks
    // its month, and the host must exist before the view is given its address.
    Pinned pinned;
    PaneHost host{700, 598};
    NotedCalendarView view{nullptr, &host, nullptr, 1, 0, 0, 700, 598, 0};
};

// 1 June 2026 is a Monday, so it takes the first cell. The 42 cells hold 30 days of June and 12 of
// July, which is why 13 July is not shown.
TEST_F(CalendarViewTest, AMonthFromAMondayStartsTheGridAndShowsNothingOfTheMonthBefore) {
    EXPECT_EQ(GetCPDateMonth(view.GetDate()), 6);
    EXPECT_EQ(view.GetSelectedDate(), 0u);
    ExpectPlaced(MakeCPDate(1, 6, 2026), {true, 1, 1, false, false});
    ExpectPlaced(MakeCPDate(31, 5, 2026), {});
    ExpectPlaced(MakeCPDate(30, 6, 2026), {true, 2, 5, false, false});
    ExpectPlaced(MakeCPDate(1, 7, 2026), {true, 3, 5, false, true});
    ExpectPlaced(MakeCPDate(12, 7, 2026), {true, 7, 6, false, true});
    ExpectPlaced(MakeCPDate(13, 7, 2026), {});
    ExpectPlaced(MakeCPDate(1, 1, 2026), {});
}

// February 2027 starts on a Monday and has 28 days, exactly four rows. The 14 cells left run to 14
// March.
TEST_F(CalendarViewTest, AShortFebruaryFillsFourRowsAndMarchTheLastTwo) {
    view.SetDate(MakeCPDate(10, 2, 2027));
    ExpectPlaced(MakeCPDate(1, 2, 2027), {true, 1, 1, false, false});
    ExpectPlaced(MakeCPDate(28, 2, 2027), {true, 7, 4, false, false});
    ExpectPlaced(MakeCPDate(1, 3, 2027), {true, 1, 5, false, true});
    ExpectPlaced(MakeCPDate(14, 3, 2027), {true, 7, 6, false, true});
    ExpectPlaced(MakeCPDate(15, 3, 2027), {});
    ExpectPlaced(MakeCPDate(31, 1, 2027), {});
}

// 1 November 2026 is a Sunday, the seventh cell, so 26 to 31 October come before it. 1 December is
// the 37th cell: row 6, column 2.
TEST_F(CalendarViewTest, AMonthFromASundayShowsSixDaysBeforeItUnderThatMonthsName) {
    view.SetDate(MakeCPDate(20, 11, 2026));
    ExpectPlaced(MakeCPDate(26, 10, 2026), {true, 1, 1, true, false});
    ExpectPlaced(MakeCPDate(31, 10, 2026), {true, 6, 1, true, false});
    ExpectPlaced(MakeCPDate(25, 10, 2026), {});
    ExpectPlaced(MakeCPDate(1, 11, 2026), {true, 7, 1, false, false});
    ExpectPlaced(MakeCPDate(1, 12, 2026), {true, 2, 6, false, true});
    const std::vector<std::string> texts = Texts(Drawn(598));
    const std::vector<std::string> header(texts.begin(), texts.begin() + 7);
    EXPECT_EQ(header, (std::vector<std::string>{"Lundi", "Mardi", "Mercredi", "Jeudi", "Vendredi", "Samedi",
                                                "Dimanche"}));
    // The month's name in the grid's first cell, on the 1st of the month and of the next.
    const std::vector<std::string> months{"Octobre", "Novembre", "Décembre"};
    std::vector<std::string> named;
    // Picks the month names out of all texts in drawing order. Equality with the list shows that
    // each is drawn once and in the order of the grid.
    std::copy_if(texts.begin(), texts.end(), std::back_inserter(named), [&](const std::string& text) {
        return std::find(months.begin(), months.end(), text) != months.end();
    });
    EXPECT_EQ(named, months);
    const auto first = std::find(texts.begin(), texts.end(), "Octobre");
    ASSERT_NE(first, texts.end());
    // The name is drawn just before the number of its day, so the next text is that of the first
    // cell.
    EXPECT_EQ(*(first + 1), "26");
}

TEST_F(CalendarViewTest, SmallRowsUsePlainNinePointTextAndTallOnesBoldFourteen) {
    struct Case {
        std::int16_t height;
        double header;
        double size;
        std::uint16_t face;
    };
    // Heights of 598 and 622 give rows of 96 and 100, one on each side of the point where the text
    // changes.
    for (const Case& c : {Case{22 + 6 * 96, 12, 9, 0}, Case{22 + 6 * 100, 14, 14, 1}}) {
        view.ResizeTo(700, c.height, false);
        const auto texts = Drawn(c.height).Named("ShowText");
        // Seven texts are the weekday names, so more than eight means that days were drawn too,
        // and the last text belongs to the grid.
        ASSERT_GT(texts.size(), 8u);
        EXPECT_EQ(texts[0].numbers[3], c.header) << c.height;
        EXPECT_EQ(texts[0].face, 1) << c.height;
        EXPECT_EQ(texts.back().numbers[3], c.size) << c.height;
        EXPECT_EQ(texts.back().face, c.face) << c.height;
    }
}

TEST_F(CalendarViewTest, TodayHasItsColourAlsoInTheMonthBefore) {
    platform::SetClockOverride(kOctober30Noon2026);
    view.SetDate(MakeCPDate(20, 11, 2026));
    const RecordingContext context = Drawn(598);
    const auto& calls = context.Calls();
    int painted = 0;
    // For each fill in today's colour, looks ahead to the next FillRect, the rectangle painted
    // with it. Its left edge is 400, four columns of 100.
    for (std::size_t i = 0; i < calls.size(); ++i) {
        if (calls[i].name != "SetFillColor" || calls[i].numbers[0] != kTodayRed)
            continue;
        const auto fill = std::find_if(calls.begin() + static_cast<std::ptrdiff_t>(i), calls.end(),
                                       [](const auto& call) { return call.name == "FillRect"; });
        ASSERT_NE(fill, calls.end());
        // Friday 30 October, in the first row's fifth column.
        EXPECT_EQ(fill->numbers[0], 400);
        EXPECT_LT(fill->numbers[1], 22 + 96);
        ++painted;
    }
    EXPECT_EQ(painted, 1);
}

TEST_F(CalendarViewTest, ADragAcrossDaysMovesTheSelectionDayByDayAndTheReleaseKeepsTheLast) {
    QWidget* widget = view.GetNSView()->GetWidget();
    // A point inside the cell at a column and row counted from 1: column 3, row 1 gives (250, 62).
    auto at = [&](int column, int row) { return QPoint((column - 1) * 100 + 50, 22 + (row - 1) * 96 + 40); };
    // The tracking script takes screen positions, while the click takes positions inside the
    // widget.
    auto global = [&](QPoint point) {
        const QPoint g = widget->mapToGlobal(point);
        return platform::MouseStep{double(g.x()), double(g.y()), false};
    };
    // From Wednesday 3 June to Thursday 4, then to Thursday 11, released there.
    QCursor::setPos(widget->mapToGlobal(at(3, 1)));
    // Repeats the last position with the button up, so the release itself selects no further day.
    platform::MouseStep release = global(at(4, 2));
    release.released = true;
    // The script must be set before the click, because the click follows it until the release.
    platform::ScriptMouseTracking({global(at(4, 1)), global(at(4, 2)), release});
    testing_views::Click(widget, at(3, 1));
    ASSERT_GE(view.selections.size(), 3u);
    EXPECT_EQ(std::vector<int>(view.selections.begin(), view.selections.begin() + 3), (std::vector<int>{3, 4, 11}));
    // What follows is the view drawn again, with the same day.
    EXPECT_TRUE(std::all_of(view.selections.begin() + 3, view.selections.end(), [](int day) { return day == 11; }));
    EXPECT_TRUE(EqualCPDates(view.GetSelectedDate(), MakeCPDate(11, 6, 2026), false));
    // A double click does not track.
    view.selections.clear();
    platform::ScriptMouseTracking({});
    EXPECT_FALSE(view.Click(nullptr, PanePoint{50, 50}, 1, 2, 0));
    EXPECT_TRUE(view.selections.empty());
}

TEST_F(CalendarViewTest, ThePointerOverADayAsksTheDaysHelpAndOutsideTheGridAnswersAlone) {
    CPPString text;
    PaneRect area;
    // The vertical coordinate comes first: 72 down is the first row and 150 across the second
    // column, so the day is 2 June.
    EXPECT_TRUE(view.GetHelpText(PanePoint{22 + 50, 150}, text, area));
    EXPECT_EQ(Bytes(text), "Le 2");
    EXPECT_EQ(area.left, 100);
    // Below the grid the pointer tells nothing more.
    text = P("gard\x8E");
    // At 608 the point lies below the grid, which ends at 598. The answer is still true, but the
    // text given beforehand stays.
    EXPECT_TRUE(view.GetHelpText(PanePoint{22 + 6 * 96 + 10, 650}, text, area));
    EXPECT_EQ(Bytes(text), "gard\x8E");
    CPDate date = 0;
    view.GetDateAtPoint(Bounds(), PanePoint{22 + 10, 10}, date);
    EXPECT_TRUE(EqualCPDates(date, MakeCPDate(1, 6, 2026), false));
}

// The calendar model's bases.

int gLiveEvents = 0;

class NamedEvent : public CPCalendarEvent {
public:
    // Counting in the constructor and destructor lets a test see how many events are alive, and so
    // whether a search deletes those it passes over.
    explicit NamedEvent(std::string uid) : mUID(std::move(uid)) { ++gLiveEvents; }
    ~NamedEvent() override { --gLiveEvents; }
    StringPtr GetUID(StringPtr uid) override {
        P(mUID).CopyTo(uid);
        return uid;
    }

private:
    std::string mUID;
};

class ListCalendar : public CPCalendar {
public:
    std::int32_t CountEvents() override { return static_cast<std::int32_t>(uids.size()); }
    bool GetEvent(std::int32_t index, std::unique_ptr<CPCalendarEvent>& event) override {
        ++fetched;
        // Events are numbered from 1. An index outside the list makes at() throw, so a wrong loop
        // bound in the base class shows up as a failed test.
        event = std::make_unique<NamedEvent>(uids.at(static_cast<std::size_t>(index - 1)));
        return true;
    }
    bool RemoveEvent(std::int32_t index) override {
        // The number of removals still allowed. At 0 the removal fails and the list is left alone,
        // which lets a test stop RemoveAllEvents midway.
        if (removable == 0)
            return false;
        --removable;
        uids.erase(uids.begin() + (index - 1));
        return true;
    }
    std::vector<std::string> uids;
    int fetched = 0;
    int removable = 100;
};

TEST(CalendarModel, FindHandsOutTheMatchAndDeletesTheOthersFetched) {
    ListCalendar calendar;
    calendar.uids = {"a-1", "b-2", "c-3"};
    std::unique_ptr<CPCalendarEvent> found;
    EXPECT_TRUE(calendar.FindEvent(P("b-2"), found));
    ASSERT_NE(found, nullptr);
    Str255 uid;
    EXPECT_EQ(Bytes(found->GetUID(uid)), "b-2");
    EXPECT_EQ(gLiveEvents, 1);
    found.reset();
    // The case of the letters counts, so "B-2" matches nothing and all three events are fetched
    // and deleted.
    EXPECT_FALSE(calendar.FindEvent(P("B-2"), found));
    EXPECT_EQ(gLiveEvents, 0);
    // The first search stops at its match after two fetches; the second goes through all three.
    EXPECT_EQ(calendar.fetched, 2 + 3);
    // The base event answers its defaults.
    NamedEvent event("x");
    // The base class does not keep the date: the value read back is 0, not 12.
    event.SetStartDate(12);
    EXPECT_EQ(event.GetStartDate(), 0u);
    EXPECT_TRUE(event.IsAllDay());
    EXPECT_FALSE(event.Save());
    CPCalendar empty;
    EXPECT_FALSE(empty.Open());
    EXPECT_TRUE(empty.RemoveAllToDos());
}

TEST(CalendarModel, RemovingAllStopsWhenARemovalFails) {
    ListCalendar calendar;
    calendar.uids = {"a", "b", "c"};
    calendar.removable = 2;
    EXPECT_FALSE(calendar.RemoveAllEvents());
    // Two removals were allowed and "c" is left, so removal starts from the front of the list and
    // ends at the first failure.
    EXPECT_EQ(calendar.uids, std::vector<std::string>{"c"});
    // One more allowed removal is enough for the record left, so a stopped run can be taken up
    // again.
    calendar.removable = 1;
    EXPECT_TRUE(calendar.RemoveAllEvents());
    EXPECT_TRUE(calendar.uids.empty());
}

}  // namespace
