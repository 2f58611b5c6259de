/*
 * Checks a chart view that draws itself, by comparing what it sends to a recording context, and
 * what its layout getters answer, with figures worked out by hand. A test fills the fixture's
 * graph, calls View() for a view of a given size, then Draw() or ComputeLayout(), and reads steps,
 * widths and texts after that. Hit tests and clicks aim at points derived from the same getters,
 * so they follow the label width. Commands and selections are followed through the view's messages
 * and the details asked of the graph.
 */
#include "framework/graphics/CPGraphView.h"
#include "framework/graphics/CPQuartzGraphicEnv.h"

#include "tests/framework/graphics/ChartViewTesting.h"
#include "tests/testing/LocaleTesting.h"
#include "tests/testing/PaneHost.h"
#include "tests/testing/RecordingContext.h"
#include "tests/testing/ViewTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using testing_charts::DetailGraph;
using testing_charts::FillSeries;
using testing_charts::LabelItems;
using testing_charts::ShownTexts;
using testing_views::RecordingContext;

// Members are destroyed in reverse order of declaration, so the view goes before the graph and the
// host whose addresses it was given.
class CPGraphViewTest : public testing_locale::ParisTest {
protected:
    CPGraphViewTest() : host(800, 600) {}

    // Replaces the view: references from an earlier call dangle afterwards, and settings made on
    // the old view must be made again.
    CPGraphView& View(std::int16_t width, std::int16_t height) {
        view = std::make_unique<CPGraphView>(&graph, nullptr, &host, 1, 0, 0, width, height, 0);
        return *view;
    }
    // Needs a view from View() first. The recording is emptied, so the calls found afterwards
    // belong to this drawing. Rectangles list top, left, bottom, right, hence height before width.
    void Draw(std::int16_t width, std::int16_t height) {
        context.Clear();
        CPQuartzGraphicEnv env(&context, Rect{0, 0, height, width}, true);
        view->Draw(&env, PaneRect{0, 0, height, width}, PaneRect{0, 0, height, width});
    }
    bool Has(const std::vector<std::string>& texts, const std::string& text) {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }

    testing_views::PaneHost host;
    DetailGraph graph{1};
    std::unique_ptr<CPGraphView> view;
    RecordingContext context;
};

// With values of 120 and 250 the axis runs from -100 to 300. The five whole steps are written
// first, then the four halves between them, so -50 follows 300 in the expected list.
TEST_F(CPGraphViewTest, AxisLabelsAtEachStepAndHalfStep) {
    FillSeries(graph, 1, "Ventes", {120, 250});
    LabelItems(graph, {"Janv", "Fevr"});
    View(600, 250).SetShowAmounts(false);
    Draw(600, 250);
    // These bounds hold the layout in the case where halves are written but not quarters. From 61
    // pixels a step, as in the taller view below, quarters such as -75 and 275 come as well.
    ASSERT_GT(view->GetStepHeight(), 20);
    ASSERT_LT(view->GetStepHeight(), 61);
    const std::vector<std::string> texts = ShownTexts(context);
    const std::vector<std::string> axis(texts.begin() + 1, texts.begin() + 10);
    EXPECT_EQ(axis, (std::vector<std::string>{"-100", "0", "100", "200", "300", "-50", "50", "150", "250"}));
    EXPECT_EQ(texts[0], "Ventes") << "the legend band first";
    EXPECT_TRUE(Has(texts, "Janv"));

    View(600, 450).SetShowAmounts(false);
    Draw(600, 450);
    ASSERT_GE(view->GetStepHeight(), 61);
    EXPECT_TRUE(Has(ShownTexts(context), "-75")) << "quarter steps on tall steps";
    EXPECT_TRUE(Has(ShownTexts(context), "275"));
}

// Forty slots in 300 pixels have 7.5 pixels each at most, too few for the word across. Each letter
// is then a text of its own, and seven of the nine are written.
TEST_F(CPGraphViewTest, NarrowSlotsWriteTheirLabelsDownward) {
    std::vector<double> values(40, 5.0);
    FillSeries(graph, 1, "Ventes", values);
    LabelItems(graph, std::vector<std::string>(40, "Septembre"));
    View(300, 400).SetShowAmounts(false);
    Draw(300, 400);
    ASSERT_TRUE(view->HasVerticalLabels());
    const auto shown = context.Named("ShowText");
    // The first item's label, after the axis' labels.
    const auto start = std::find_if(shown.begin(), shown.end(), [](const auto& call) { return call.text == "S"; });
    ASSERT_NE(start, shown.end());
    std::vector<std::pair<std::string, double>> first;
    // Nothing in the recording separates one item's letters from the next item's, so the run is
    // capped at eight texts and an eighth is dropped.
    for (auto call = start; call != shown.end() && first.size() < 8 && call->text.size() == 1; ++call)
        first.emplace_back(call->text, call->numbers[1]);
    if (first.size() == 8)
        first.pop_back();
    ASSERT_EQ(first.size(), 7u);
    std::string letters;
    for (std::size_t j = 0; j < first.size(); ++j) {
        letters += first[j].first;
        // The first baseline lies 17 pixels under the plot, 6 of gap and 11 for a line; the second
        // lies at 28 and the seventh at 83.
        EXPECT_EQ(first[j].second, view->GetPlotRect().top + view->GetPlotHeight() + 6 + 11 * (j + 1.0)) << j;
    }
    EXPECT_EQ(letters, "Septemb") << "seven characters, one under the other";
}

// Three series share each of twelve slots in whole pixels, and the remainder is left over: a slot
// of 47 gives bars of 15, so an item takes 45 and the twelve take 540 of the 564 pixels.
TEST_F(CPGraphViewTest, BarsShareTheSlotsEvenly) {
    graph.SetSeriesCount(3);
    for (std::int16_t s = 1; s <= 3; ++s)
        FillSeries(graph, s, "S", std::vector<double>(12, 250.0));
    View(612, 400).ComputeLayout(Rect{0, 0, 400, 612});
    // labelWidth is 10 + 4 widths of "0": the case of the layout holds for 25 to 36.
    ASSERT_GE(view->GetLabelWidth(), 25);
    ASSERT_LE(view->GetLabelWidth(), 36);
    EXPECT_EQ(view->GetBarWidth(), 15);
    EXPECT_EQ(view->GetItemWidth(), 45);
    EXPECT_EQ(view->GetItemWidth() * 12, 540);
    // Label widths of 25 and 36 both give 564, as 575 / 12 and 564 / 12 are 47 in whole numbers. A
    // width of 24 would give slots of 48, and 37 slots of 46.
    EXPECT_EQ((600 - view->GetLabelWidth()) / 12 * 12, 564) << "plotWidth";
}

// DrawAmount is called directly with the bar's end at x 200, y 100, so between the cases just the
// value changes. The baseline lands 10 pixels above that end or 15 below it; for a negative bar,
// which hangs down, above the end means inside the bar.
TEST_F(CPGraphViewTest, AmountsGoAboveOrInsideBarsByTheRoomLeft) {
    graph.ClearValues();
    FillSeries(graph, 1, "Ventes", {10, -5});
    View(400, 82).ComputeLayout(Rect{0, 0, 82, 400});
    // Values -10 to 10 over two steps of 25 pixels: 2.5 pixels a unit.
    ASSERT_EQ(view->GetStepHeight(), 25);
    struct Case {
        double value;
        double baseline;  // at y 100
    } const cases[] = {
        {4, 90},    // 10 pixels high with no room above: above all the same
        {8, 115},   // 20 high with 5 above: inside
        {2, 90},    // room enough: above
        {-8, 90},   // 20 long with 5 below: inside
        {-2, 115},  // below
    };
    for (const Case& c : cases) {
        context.Clear();
        CPQuartzGraphicEnv env(&context, Rect{0, 0, 82, 400}, true);
        view->DrawAmount(&env, 1, 1, 200, 100, c.value);
        const auto texts = context.Named("ShowText");
        ASSERT_EQ(texts.size(), 1u) << c.value;
        EXPECT_EQ(texts[0].numbers[1], c.baseline) << c.value;
    }
    context.Clear();
    CPQuartzGraphicEnv env(&context, Rect{0, 0, 82, 400}, true);
    view->DrawAmount(&env, 1, 1, 200, 100, 0);
    EXPECT_TRUE(context.Named("ShowText").empty()) << "no amount for 0";
    view->SetAmountsInPercent(true);
    // The total takes absolute values, 10 + 5 = 15, so 2 is 13.3 percent; a signed total of 5
    // would give 40. The call for 0 recorded no text, so this one stands alone.
    view->DrawAmount(&env, 1, 1, 200, 100, 2);
    EXPECT_EQ(ShownTexts(context), (std::vector<std::string>{"13%"})) << "2 of 15, truncated";
}

// Each amount drawn: where (its text's start and baseline) and how many times.
struct DrawnAmount {
    std::string text;
    double x;
    double baseline;
    int times;
};

// Folds repeated drawings of a text at one place into a single entry, in the order of first
// drawing, so tests can match entries to values by index. Texts outside the list are skipped. A
// value written like an axis label would be mixed up with it, hence test values that do not end in
// 0 or 5.
std::vector<DrawnAmount> Amounts(const RecordingContext& context, const std::vector<std::string>& texts) {
    std::vector<DrawnAmount> amounts;
    for (const auto& call : context.Named("ShowText")) {
        if (std::find(texts.begin(), texts.end(), call.text) == texts.end())
            continue;
        auto same = std::find_if(amounts.begin(), amounts.end(), [&](const DrawnAmount& a) {
            return a.text == call.text && a.x == call.numbers[0] && a.baseline == call.numbers[1];
        });
        if (same != amounts.end())
            ++same->times;
        else
            amounts.push_back(DrawnAmount{call.text, call.numbers[0], call.numbers[1], 1});
    }
    return amounts;
}

// Eight values across 600 pixels leave room for each amount. One drawn at a different place in a
// later pass would become a ninth entry and fail the size check.
TEST_F(CPGraphViewTest, AmountsWithRoomAreEachDrawnAsBefore) {
    graph.ClearValues();
    const std::vector<double> values = {137, 242, -58, 391, 173, 26, -117, 309};
    FillSeries(graph, 1, "Ventes", values);
    std::vector<std::string> texts;
    for (const double value : values)
        texts.push_back(std::to_string(static_cast<int>(value)));
    for (const std::uint8_t type : {cp_chart_type::kCurves, cp_chart_type::kLinkedPoints, cp_chart_type::kBars}) {
        View(600, 300).SetChartType(type);
        Draw(600, 300);
        const auto amounts = Amounts(context, texts);
        ASSERT_EQ(amounts.size(), values.size()) << int(type);
        for (std::size_t i = 0; i < values.size(); ++i) {
            EXPECT_EQ(amounts[i].text, texts[i]) << int(type);
            // A bar's once; a point's in the shadow pass and again in the items' pass, each time
            // once more with the segment after it.
            const int times = type == cp_chart_type::kBars ? 1 : i + 1 < values.size() ? 4 : 2;
            EXPECT_EQ(amounts[i].times, times) << int(type) << " " << texts[i];
        }
    }
}

TEST_F(CPGraphViewTest, CrowdedAmountsAreThinnedToOnesThatDoNotOverlap) {
    graph.ClearValues();
    // One pixel a slot, the values climbing a little each: every amount would fall on the next.
    // None ends in 0 or 5, as the axis's labels do.
    std::vector<double> values;
    std::vector<std::string> texts;
    for (int i = 0; i < 400; ++i) {
        // Gives 501, 512, 523, 531 and so on up to 4491: the texts all differ, so Amounts cannot
        // merge two values.
        values.push_back(501 + 10 * i + i % 3);
        texts.push_back(std::to_string(static_cast<int>(values.back())));
    }
    FillSeries(graph, 1, "Ventes", values);
    View(600, 300).SetChartType(cp_chart_type::kCurves);
    Draw(600, 300);
    ASSERT_EQ(view->GetItemWidth(), 1);
    const auto amounts = Amounts(context, texts);
    ASSERT_GE(amounts.size(), 3u);
    EXPECT_LT(amounts.size(), values.size() / 10);
    EXPECT_EQ(amounts.front().text, texts.front());
    EXPECT_EQ(amounts.back().text, texts.back()) << "the last value keeps its amount";
    // A line of size 9 text: 4.5 a character, three quarters of it above the baseline; amounts
    // side by side half a line apart at least.
    for (std::size_t a = 0; a < amounts.size(); ++a)
        for (std::size_t b = a + 1; b < amounts.size(); ++b) {
            const DrawnAmount& p = amounts[a];
            const DrawnAmount& q = amounts[b];
            // A gap on one side is enough. A three-digit amount at x 100 ends at 113.5, so a
            // neighbour on its line starts at 118 or later; otherwise the baselines are at least 9
            // apart, 2.25 below one plus 6.75 above the other.
            const bool apart = p.x + 4.5 * p.text.size() + 4.5 <= q.x || q.x + 4.5 * q.text.size() + 4.5 <= p.x ||
                               p.baseline + 2.25 <= q.baseline - 6.75 || q.baseline + 2.25 <= p.baseline - 6.75;
            EXPECT_TRUE(apart) << p.text << " and " << q.text;
        }
}

TEST_F(CPGraphViewTest, HitsAndToolTipsNameTheSeriesItemAndValue) {
    graph.SetSeriesCount(2);
    FillSeries(graph, 1, "Ventes", {100, 200, 250});
    FillSeries(graph, 2, "Achats", {50, 60, 70});
    LabelItems(graph, {"Janvier", "F\x8Evrier", "Mars"});
    CPGraphView& bars = View(612, 400);
    bars.ComputeLayout(Rect{30, 0, 400, 612});
    // Slots start right of the axis labels, and points are given as vertical, then horizontal.
    // Slot 3 starts at axis + 2 * slot: two pixels in is the bar of series 1, the slot's last
    // pixel that of series 2. The height of 10 is above the layout's top of 30 and still hits.
    const std::int16_t axis = static_cast<std::int16_t>(bars.GetPlotRect().left + bars.GetLabelWidth());
    const std::int16_t slot = bars.GetItemWidth();
    std::int16_t series = 0;
    std::int16_t item = 0;
    ASSERT_TRUE(bars.HitTest(PanePoint{300, static_cast<std::int16_t>(axis + 2 * slot + 2)}, series, item));
    EXPECT_EQ(series, 1);
    EXPECT_EQ(item, 3);
    ASSERT_TRUE(bars.HitTest(PanePoint{10, static_cast<std::int16_t>(axis + 3 * slot - 1)}, series, item));
    EXPECT_EQ(series, 2) << "any height counts for a bar";
    EXPECT_FALSE(bars.HitTest(PanePoint{300, static_cast<std::int16_t>(axis - 1)}, series, item));

    CPPString tip;
    PaneRect area;
    ASSERT_TRUE(bars.GetHelpText(PanePoint{300, static_cast<std::int16_t>(axis + 2 * slot + 2)}, tip, area));
    EXPECT_EQ(testing_pstring::Bytes(tip.GetPtr()), "Ventes,Mars : 250");
    // The tip's area is the item's whole slot, the bars of both series included.
    EXPECT_EQ(area.left, axis + 2 * slot);
    EXPECT_EQ(area.right, axis + 3 * slot);
    EXPECT_EQ(area.bottom, 400);

    bars.SetChartType(cp_chart_type::kCurves);
    bars.ComputeLayout(Rect{30, 0, 400, 612});
    const std::int16_t centre = static_cast<std::int16_t>(axis + slot / 2);
    // The height of series 2's first value, 50: y grows downward, so it is taken off the zero
    // line. For curves the height matters, and the reach below the point ends between 3 and 4
    // pixels.
    const auto y = static_cast<std::int16_t>(bars.GetZeroY() - 50 * bars.GetPixelsPerUnit());
    ASSERT_TRUE(bars.HitTest(PanePoint{static_cast<std::int16_t>(y + 3), centre}, series, item));
    EXPECT_EQ(series, 2);
    EXPECT_FALSE(bars.HitTest(PanePoint{static_cast<std::int16_t>(y + 4), centre}, series, item))
        << "within half a marker only";
}

// Seven hundred items in 300 pixels get less than half a pixel each, so the whole-number bar width
// is 0 and both lookups must answer false.
TEST_F(CPGraphViewTest, SlotsThinnerThanAPixelAreNeverHit) {
    FillSeries(graph, 1, "Ventes", std::vector<double>(700, 3.0));
    CPGraphView& bars = View(300, 300);
    PanePoint point{150, 150};
    std::int16_t series = 0;
    std::int16_t item = 0;
    EXPECT_FALSE(bars.HitTest(point, series, item));
    CPPString tip;
    PaneRect area;
    EXPECT_FALSE(bars.GetHelpText(point, tip, area));
    EXPECT_EQ(bars.GetBarWidth(), 0);
}

TEST_F(CPGraphViewTest, ClicksSelectAndDoubleClicksOpenTheDetail) {
    FillSeries(graph, 1, "Ventes", {100, 200});
    CPGraphView& bars = View(600, 400);
    testing_charts::ViewMessages messages(bars);
    bars.ComputeLayout(Rect{30, 0, 400, 600});
    const PanePoint second{300, static_cast<std::int16_t>(bars.GetPlotRect().left + bars.GetLabelWidth() +
                                                          bars.GetItemWidth() + 1)};
    EXPECT_FALSE(bars.Click(nullptr, second, 1, 1, 0));
    EXPECT_EQ(bars.GetSelectedItem(), 2);
    EXPECT_TRUE(graph.details.empty());
    // This click falls on the bar already selected: it opens the detail but adds no second
    // selection message.
    bars.Click(nullptr, second, 1, 2, 0);
    EXPECT_EQ(graph.details, (std::vector<std::string>{"1,2"}));
    EXPECT_EQ(messages.messages, (std::vector<std::string>{"3: 1 2"})) << "an unchanged selection is not told again";
}

TEST_F(CPGraphViewTest, ChartCommandsReadAndSetTheViewsSettings) {
    FillSeries(graph, 1, "Ventes", {1});
    CPGraphView& chart = View(400, 300);
    testing_charts::ViewMessages messages(chart);
    struct Case {
        std::int32_t command;
        bool enabled;
        bool marked;
    };
    auto check = [&](const std::vector<Case>& cases, const char* when) {
        for (const Case& c : cases) {
            // Each flag starts as the opposite of what is expected, so a command accepted without
            // setting both flags fails. A failed ASSERT_TRUE leaves just the lambda, and the test
            // goes on.
            bool enabled = !c.enabled;
            bool marked = !c.marked;
            ASSERT_TRUE(chart.ValidateCommand(c.command, enabled, marked)) << c.command;
            EXPECT_EQ(enabled, c.enabled) << c.command << " " << when;
            EXPECT_EQ(marked, c.marked) << c.command << " " << when;
        }
    };
    check({{910, true, false}, {914, true, true}, {915, false, false}, {920, true, true}, {921, true, true},
           {922, true, false}, {923, true, false}, {924, true, true}, {925, true, false}},
          "at first");
    // 915 comes last and is accepted although disabled; the type stays at the 3 that 913 set. Two
    // of the six commands lead to a message. Once 924 is switched off, 925 is found disabled.
    for (const std::int32_t command : {913, 920, 921, 923, 924, 915})
        EXPECT_TRUE(chart.ProcessCommand(command)) << command;
    check({{913, true, true}, {914, true, false}, {920, true, false}, {921, true, false}, {923, true, true},
           {924, true, false}, {925, false, false}},
          "after");
    EXPECT_EQ(chart.GetChartType(), 3);
    EXPECT_EQ(messages.messages, (std::vector<std::string>{"1: 3", "2: 0"}));
    bool enabled = false;
    bool marked = false;
    EXPECT_FALSE(chart.ValidateCommand(903, enabled, marked));
    EXPECT_FALSE(chart.ProcessCommand(926));

    chart.SetChartType(cp_chart_type::kPie);
    EXPECT_EQ(chart.GetColorMode(), 0) << "a pie colours its items by number";
    CPQuartzGraphicEnv env(&context, Rect{0, 0, 300, 400}, true);
    // Cleared after the environment is made, so an empty list means that Draw itself recorded
    // nothing.
    context.Clear();
    view->Draw(&env, PaneRect{0, 0, 300, 400}, PaneRect{0, 0, 300, 400});
    EXPECT_TRUE(context.Calls().empty()) << "and is not drawn";
}

TEST_F(CPGraphViewTest, BarsDrawTheirShadowFirstAndTheSelectedOneThick) {
    FillSeries(graph, 1, "Ventes", {100, 200});
    CPGraphView& bars = View(500, 300);
    bars.SetSelection(1, 2);
    bars.SetShowLegend(false);
    Draw(500, 300);
    // The shadow pass: light grey, before anything else is filled.
    double fill = -1;
    // Finds the fill colour in force at the first FillRect. With no colour set before it, fill
    // stays at -1 and the comparison fails.
    for (const auto& call : context.Calls()) {
        if (call.name == "SetFillColor")
            fill = call.numbers[0];
        else if (call.name == "FillRect")
            break;
    }
    EXPECT_NEAR(fill, 52428 / 65536.0, 1e-6);
    std::vector<double> widths;
    for (const auto& call : context.Named("SetLineWidth"))
        widths.push_back(call.numbers[0]);
    EXPECT_EQ(std::count(widths.begin(), widths.end(), 3.0), 1) << "one bar framed thick";
    EXPECT_TRUE(Has(ShownTexts(context), "200")) << "its amount";
}

// The shadow pass of areas fills them in their series' colours: the axes, their ticks and the
// zero line drawn next are black all the same (the grid light grey). Areas and bars stroke nothing
// before their axes; curves and points draw theirs in the shadow pass.
TEST_F(CPGraphViewTest, TheAxesAreBlackWhateverWasDrawnBefore) {
    graph.SetSeriesCount(2);
    // Neither series colour has three equal components, so one left in force for an axis stroke
    // cannot pass the check for grey.
    FillSeries(graph, 1, "Ventes", {1200, 850, -300}, RGBColor{52000, 12000, 12000});
    FillSeries(graph, 2, "Achats", {-400, 620, 780}, RGBColor{8000, 24000, 52000});
    LabelItems(graph, {"Janvier", "F\x8Evrier", "Mars"});
    CPGraphView& chart = View(600, 400);
    chart.SetShowGrid(true);
    chart.SetShowLegend(false);
    for (const std::uint8_t type : {cp_chart_type::kAreas, cp_chart_type::kBars}) {
        SCOPED_TRACE(int(type));
        chart.SetChartType(type);
        Draw(600, 400);
        std::vector<double> stroke{0, 0, 0};
        int axisStrokes = 0;
        for (const auto& call : context.Calls()) {
            if (call.name == "SetStrokeColor")
                stroke = {call.numbers[0], call.numbers[1], call.numbers[2]};
            else if (call.name == "ShowText" && call.text == "Janvier")
                break;  // the item labels come after the axes
            else if (call.name == "StrokePath") {
                ++axisStrokes;
                const bool grey = stroke[0] == stroke[1] && stroke[1] == stroke[2];
                EXPECT_TRUE(grey) << "stroke " << stroke[0] << " " << stroke[1] << " " << stroke[2];
            }
        }
        // Without this count, a drawing that stroked nothing before the labels would pass.
        EXPECT_GT(axisStrokes, 0);
    }
}

// Each chart type drawn on screen, for a person to look at.
TEST_F(CPGraphViewTest, PicturesOfEachChartType) {
    graph.SetSeriesCount(2);
    FillSeries(graph, 1, "Ventes", {1200, 850, -300, 1640, 900, 1310}, RGBColor{52000, 12000, 12000});
    FillSeries(graph, 2, "Achats", {-400, 620, 780, 350, -150, 990}, RGBColor{8000, 24000, 52000});
    LabelItems(graph, {"Janvier", "F\x8Evrier", "Mars", "Avril", "Mai", "Juin"});
    CPGraphView& chart = View(800, 600);
    chart.SetSelection(1, 4);
    // Indexed by the chart type itself, so the names must keep the order of the constants from
    // kCurves to kBars.
    const char* names[] = {"courbes", "aires", "points", "points-lies", "histogrammes"};
    for (std::uint8_t type = cp_chart_type::kCurves; type <= cp_chart_type::kBars; ++type) {
        chart.SetChartType(type);
        testing_views::ProcessEvents();
        EXPECT_FALSE(testing_views::GrabToPng(host.Widget(), std::string("chart-view-") + names[type]).empty());
    }
}

}  // namespace
