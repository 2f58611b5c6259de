/*
 * Checks the bar chart view by drawing it into a recording context and reading back the recorded
 * moves, lines, texts and faces, so no screen is compared. A test fills the view with elements,
 * calls Draw, then looks at the calls or at the hit rectangles that drawing left in the elements.
 * Other tests leave drawing out and check selection, mouse clicks, value range, titles, legend and
 * print scaling. Most expected numbers follow from a 600 by 400 view with the shared layout's
 * margins, which printing scales and must put back. The last large test checks that plot, labels
 * and legend do not collide in low, wide panes.
 */
#include "platform/charts/graphicChartsView.h"
#include "platform/system/SystemInfo.h"

#include "tests/platform/charts/ChartTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using platform::ChartColor;
using platform::graphicChartsView;
using platform::graphicElementsCharts;
using platform::ViewPoint;
using platform::ViewRect;
using testing_charts::ChartTest;
using testing_views::RecordingContext;

const ChartColor kBlue{0.2, 0.3, 0.8, 1};
const ChartColor kRed{0.8, 0.1, 0.1, 1};
const ChartColor kGreen{0.1, 0.6, 0.2, 1};

// The colour is fixed, since the tests using this helper vary the name and the value only. The
// caller owns the element until it hands it to AddElement.
std::unique_ptr<graphicElementsCharts> OneBar(const std::string& name, float value) {
    auto element = std::make_unique<graphicElementsCharts>();
    element->CreateOneBarWithName(name, value, kBlue);
    return element;
}

class BarChartViewTest : public ChartTest {
protected:
    // The index is not checked, and the reference is into the view's own element, so do not keep
    // it across ResetGraph or a new view.
    graphicElementsCharts& Element(std::size_t index) { return *view->GetElements()[index]; }
    // The context is cleared first, because it goes on collecting calls and a test would otherwise
    // also count those of an earlier drawing.
    void Draw() {
        context.Clear();
        view->DrawRect(context, ViewRect{0, 0, 600, 400});
    }
    // The grid lines (a 6-point tick left of the axis): height at the axis and line width.
    std::map<double, double> GridLines() {
        // Replays the calls in order and remembers the last width set, so each line gets the width
        // in force when it was begun. Only moves to x = 59 count, the tick's left end. Lines at
        // one same height share a key, so the map's size is the number of different heights.
        std::map<double, double> lines;
        double width = 0;
        for (const auto& call : context.Calls()) {
            if (call.name == "SetLineWidth")
                width = call.numbers[0];
            else if (call.name == "MoveToPoint" && std::abs(call.numbers[0] - (65 - 6)) < 1e-4)
                lines[call.numbers[1]] = width;
        }
        return lines;
    }
    // Frame lines are told from grid lines by a shorter tick: they begin at x = 61, 4 points left
    // of the axis, where grid lines begin at 59.
    int FrameLines() {
        return static_cast<int>(std::count_if(context.Calls().begin(), context.Calls().end(), [](const auto& call) {
            return call.name == "MoveToPoint" && std::abs(call.numbers[0] - (65 - 4)) < 1e-4;
        }));
    }
    // Axis labels are drawn at angle 0 and the bars' own labels are turned, so an angle of exactly
    // 0 picks out the axis. The texts stay in drawing order, which the tests compare too.
    std::vector<std::string> UprightTexts() {
        std::vector<std::string> texts;
        for (const auto& text : testing_charts::Texts(context))
            if (text.angle == 0)
                texts.push_back(text.text);
        return texts;
    }

    // Held by pointer so that a test can replace it with a view of another size, as the pane test
    // does for each case.
    std::unique_ptr<graphicChartsView> view = std::make_unique<graphicChartsView>(ViewRect{0, 0, 600, 400});
    RecordingContext context;
};

TEST_F(BarChartViewTest, GeometryOfA600By400Chart) {
    for (const float value : {100.0f, 200.0f, 300.0f})
        view->AddElement(OneBar("x", value));
    Draw();
    // The two lists are filtered separately, so moves[0] and lines[0] are the first of their kind.
    // They describe the base line, which must therefore be drawn before anything else.
    const auto lines = context.Named("AddLineToPoint");
    const auto moves = context.Named("MoveToPoint");
    ASSERT_FALSE(moves.empty());
    EXPECT_NEAR(moves[0].numbers[0], 65, 1e-4);
    EXPECT_NEAR(moves[0].numbers[1], 60, 1e-4) << "the base line starts slant higher at the axis";
    EXPECT_NEAR(lines[0].numbers[0], 520, 1e-4) << "xR is the width less the right margin";
    EXPECT_NEAR(lines[0].numbers[1], 50, 1e-4);

    // The plot runs from x = 65 to 520, which is 455 points shared by three elements. A twentieth
    // of a slot is left free on each side of a bar.
    const double slot = 455.0 / 3;
    const double gap = slot / 20;
    for (std::size_t i = 0; i < 3; ++i) {
        // Drawing sets the hit rectangles. For i = 1 the left edge is 65 + 151.67 + 7.58 = 224.25
        // and the width 151.67 - 15.17 = 136.5.
        const ViewRect hit = Element(i).Rect1();
        EXPECT_NEAR(hit.x, 65 + i * slot + gap, 1e-3) << i;
        EXPECT_NEAR(hit.width, slot - 2 * gap, 1e-3) << i;
    }
    EXPECT_NEAR(slot, 151.67, 0.01);
    EXPECT_NEAR(gap, 7.58, 0.01);
    // The highest bar reaches the top of the plot: its left base + Hp, plus the depth.
    const ViewRect top = Element(2).Rect1();
    // The base falls 10 points over the 455 of the plot. At the third slot, 303.33 points along,
    // it stands at 60 - 6.67 = 53.33, so the rectangle's top is expected at 53.33 + 290 + 50 =
    // 393.33.
    const double leftBase = 60 - 10.0 * (2 * slot) / 455;
    EXPECT_NEAR(top.y, 50, 1e-3) << "a positive bar's rectangle starts at zero at its right end";
    EXPECT_NEAR(top.y + top.height - 50 - leftBase, 290, 1e-3) << "Hp";
}

TEST_F(BarChartViewTest, GridLinesAtEachStepOfThePowerOfTenWithinTheRange) {
    struct Case {
        std::vector<float> values;
        std::vector<std::string> labels;
        std::map<double, double> widths;  // label text -> width, for the labels named
        int frameLines;
    };
    // The step is the power of ten of the largest magnitude. For -250 to 1200 it is 1000, so
    // nothing is labelled below zero; for 9999 it gives nine lines above zero. Zero and the fifth
    // step are thick. A range below 1 keeps its frame but has no grid, and a range of zero height
    // draws neither.
    const Case cases[] = {
        {{-250, 1200}, {"0", "1000"}, {{0, 1.0}, {1000, 0.2}}, 2},
        {{9999}, {"0", "1000", "2000", "3000", "4000", "5000", "6000", "7000", "8000", "9000"}, {{0, 1.0}, {1000, 0.2}, {5000, 1.0}, {9000, 0.2}}, 2},
        // The grid reaches the leading digit's step: the axis of bars up to 475 reads up to 400.
        {{215, 475}, {"0", "100", "200", "300", "400"}, {{400, 0.2}}, 2},
        {{-400}, {"0", "-100", "-200", "-300", "-400"}, {{-400, 0.3}}, 2},
        {{0.5}, {}, {}, 2},
        {{0, 0}, {}, {}, 0},
    };
    for (const Case& c : cases) {
        // One view serves all cases, so the elements of the case before must go first or they
        // would widen the range.
        view->ResetGraph();
        view->SetDisplayValues(false);
        for (const float value : c.values)
            view->AddElement(OneBar("", value));
        Draw();
        // The order counts: labels are expected from zero outwards, so negative ones go down from
        // 0 to -400.
        EXPECT_EQ(UprightTexts(), c.labels) << c.values.size() << " values from " << c.values[0];
        EXPECT_EQ(FrameLines(), c.frameLines) << c.values[0];
        // The case with two zeros has a range of no height, where a division by the range would
        // put NaN into the coordinates.
        EXPECT_FALSE(testing_charts::HasNaN(context)) << c.values[0];
        // There must be as many grid heights as labels, so a line without a label fails here even
        // if its width is not listed.
        const std::map<double, double> lines = GridLines();
        EXPECT_EQ(lines.size(), c.labels.size());
        for (const auto& [value, width] : c.widths) {
            // Heights of values in this range: base at the axis + fraction × Hp.
            const float low = std::min(0.0f, *std::min_element(c.values.begin(), c.values.end()));
            // Zero is always taken into the range, as the view does. For -250 and 1200 the range
            // is 1450 high, so zero lies at 60 + 250 / 1450 * 290 = 110 and 1000 at 310. The case
            // of two zeros lists no widths, so the division below never meets an empty range.
            const float high = std::max(0.0f, *std::max_element(c.values.begin(), c.values.end()));
            const double y = 60 + (value - low) / (high - low) * 290;
            // The keys are computed coordinates, so they are searched with a tolerance; a lookup
            // by exact key would miss on rounding.
            const auto line = std::find_if(lines.begin(), lines.end(),
                                           [y](const auto& entry) { return std::abs(entry.first - y) < 1e-3; });
            ASSERT_NE(line, lines.end()) << value;
            EXPECT_NEAR(line->second, width, 1e-6) << value;
        }
    }
}

TEST_F(BarChartViewTest, ANegativeBarHangsFromZeroWithItsLabelAboveZero) {
    view->AddElement(OneBar("Perte", -100));
    view->AddElement(OneBar("Gain", 100));
    Draw();
    // The range is -100 to 100, so zero lies halfway up the 290 points, at 60 + 145 = 205. The bar
    // reaches down from there to 60, and its label stands at 215 instead of below the bar.
    const ViewRect negative = Element(0).Rect1();
    const double leftBase = 60;
    EXPECT_NEAR(negative.y, leftBase, 1e-3) << "down to the value's level, the range's bottom";
    const auto texts = testing_charts::Texts(context);
    // The bar's own label, not the axis's upright one.
    const auto label =
        std::find_if(texts.begin(), texts.end(), [](const auto& t) { return t.text == "-100" && t.angle != 0; });
    ASSERT_NE(label, texts.end());
    EXPECT_NEAR(label->y, leftBase + 10 + 0.5 * 290, 1e-3) << "10 points above the zero line";
    EXPECT_EQ(label->angle, 65);
}

TEST_F(BarChartViewTest, TwoBarsAdvanceByNineteenTwentiethsOfTheSlot) {
    for (int i = 0; i < 2; ++i) {
        auto element = std::make_unique<graphicElementsCharts>();
        element->CreateTwoBarsWithName1("a", "b", 10, kBlue, 20, kRed);
        view->AddElement(std::move(element));
    }
    Draw();
    // Single bars advance by a whole slot. Elements of two bars advance by 227.5 * 19 / 20 =
    // 216.125, so neighbouring groups share one gap.
    const double slot = 455.0 / 2;
    EXPECT_NEAR(Element(1).Rect1().x - Element(0).Rect1().x, slot * 19 / 20, 1e-3);
    // The second bar's rectangle starts where the first one ends, with no gap inside an element.
    EXPECT_NEAR(Element(0).Rect2().x, Element(0).Rect1().x + Element(0).Rect1().width, 1e-3);
}

TEST_F(BarChartViewTest, StepsAreDrawnBackToFrontAtTheirDepthThirds) {
    auto element = std::make_unique<graphicElementsCharts>();
    element->CreateStepsWithName1("a", "b", "c", 100, kBlue, 200, kRed, 300, kGreen);
    view->AddElement(std::move(element));
    Draw();
    // The bars' value labels, turned by 65 degrees, show the drawing order. The back slab must
    // come first so that those in front cover it.
    std::vector<std::string> labels;
    for (const auto& text : testing_charts::Texts(context))
        if (std::abs(text.angle - 65) < 1e-9)
            labels.push_back(text.text);
    EXPECT_EQ(labels, (std::vector<std::string>{"300", "200", "100"})) << "value 3 at the back first";
    const double gap = 455.0 / 20;
    EXPECT_NEAR(Element(0).Rect1().x, 65 + gap, 1e-3);
    // 50 / 3 is an integer division on purpose of the expected value: the depth of 50 gives thirds
    // of 16 points, so the third slab is shifted by 32 to x = 119.75, not by 33.33.
    EXPECT_NEAR(Element(0).Rect3().x, 65 + gap + 2 * (50 / 3), 1e-3);
    EXPECT_NEAR(Element(0).Rect1().width, 455, 1e-3) << "a slab's rectangle spans the whole slot";
}

TEST_F(BarChartViewTest, ASelectedBarIsDarkened) {
    view->AddElement(OneBar("a", 10));
    // Selection must come before Draw, since the colours are chosen while drawing.
    view->SelectElement(&Element(0), 1);
    Draw();
    const auto faces = testing_charts::Faces(context);
    ASSERT_GE(faces.size(), 6u);
    // The first stop is the colour at t = -1: component + 0.1385 + 0.2315.
    EXPECT_NEAR(faces[0].gradient[5], 0.2 * 0.3 + 0.37, 1e-6);
    // Entries 5 and 7 are the red and blue of the first stop. Selecting multiplies a component by
    // 0.3 before the shading is added, so blue becomes 0.24 + 0.37 = 0.61 and red 0.06 + 0.37 =
    // 0.43.
    EXPECT_NEAR(faces[0].gradient[7], 0.8 * 0.3 + 0.37, 1e-6);
}

TEST_F(BarChartViewTest, ClicksSelectTheFirstBarHitAndPostItsName) {
    platform::EnsureApplication();
    auto element = std::make_unique<graphicElementsCharts>();
    element->CreateTwoBarsWithName1("Mars", "Avril", 250, kBlue, 20, kRed);
    // The rectangles are set by hand and nothing is drawn in this test, as drawing would replace
    // them. They span x from 100 to 150 and from 120 to 170, so they overlap between 120 and 150.
    element->SetRect1(ViewRect{100, 100, 50, 50});
    element->SetRect2(ViewRect{120, 100, 50, 50});
    graphicElementsCharts* bars = element.get();
    view->AddElement(std::move(element));
    std::vector<std::string> traces;
    // The sink writes into the local vector by reference, so it must be removed before this test
    // ends.
    platform::SetSystemLogSink([&](const std::string& line) { traces.push_back(line); });
    testing_charts::PostedNames posted;

    view->MouseDown(platform::ChartMouseEvent{ViewPoint{130, 150}, 1});
    EXPECT_TRUE(bars->Select1()) << "inside both rectangles: value 1";
    EXPECT_EQ(bars->NbOfClicks(), 1);
    // The point is a corner of the first rectangle and also lies within the second, so it checks
    // both that edges are hit and that value 1 wins. The click count comes from the event.
    view->MouseDown(platform::ChartMouseEvent{ViewPoint{150, 100}, 2});
    EXPECT_EQ(bars->NbOfClicks(), 2) << "the edge counts, and the double click's second press";
    EXPECT_EQ(posted.names, (std::vector<std::string>{"Mars", "Mars"}));
    // Both presses on value 1 leave the same line. The value is written with six decimals,
    // whatever the click count.
    EXPECT_EQ(traces, (std::vector<std::string>(2, "name : Mars, value : 250.000000 period : 1")));

    // x = 165 lies beyond the first rectangle's right edge at 150 but inside the second, so only
    // value 2 can be hit.
    view->MouseDown(platform::ChartMouseEvent{ViewPoint{165, 120}, 1});
    EXPECT_TRUE(bars->Select2());
    EXPECT_EQ(view->Period(), 2);
    EXPECT_EQ(posted.names.back(), "Avril");
    EXPECT_EQ(traces.size(), 2u) << "only value 1 is traced";

    // A miss clears the three flags, keeps the element as the selected one and posts no further
    // name.
    view->MouseDown(platform::ChartMouseEvent{ViewPoint{10, 10}, 1});
    EXPECT_FALSE(bars->Select1() || bars->Select2() || bars->Select3());
    EXPECT_EQ(view->SelectedElement(), bars) << "a miss keeps the element, flags cleared";
    EXPECT_EQ(posted.names.size(), 3u);
    // The sink is shared by the whole process. Left in place, it would write to a destroyed vector
    // at the next log line.
    platform::SetSystemLogSink(nullptr);
}

TEST_F(BarChartViewTest, SearchByNameSelectsQuietly) {
    auto element = std::make_unique<graphicElementsCharts>();
    element->CreateTwoBarsWithName1("Mars", "Avril", 1, kBlue, 2, kRed);
    graphicElementsCharts* bars = element.get();
    view->AddElement(std::move(element));
    testing_charts::PostedNames posted;
    // Adding the element may already have asked for a redisplay, so the count is cleared to
    // measure the search alone.
    view->ClearDisplayRequests();
    // The name matches the element's second value, so the search selects value 2 and sets the
    // period to 2, as a click would, but posts nothing.
    view->RechercherName("Avril");
    EXPECT_TRUE(bars->Select2());
    EXPECT_EQ(view->Period(), 2);
    EXPECT_EQ(view->CountDisplayRequests(), 1);
    view->ClearDisplayRequests();
    view->RechercherName("Juin");
    EXPECT_EQ(view->SelectedElement(), nullptr);
    EXPECT_FALSE(bars->Select2()) << "an unknown name clears the selection";
    EXPECT_EQ(view->CountDisplayRequests(), 0) << "and asks for no redisplay";
    EXPECT_TRUE(posted.names.empty());
}

TEST_F(BarChartViewTest, RangeAndSelectionOfTheBaseView) {
    struct Case {
        std::vector<std::vector<float>> elements;  // values per element, its type their count
        float ymin;
        float ymax;
    } const cases[] = {
        {{}, 0, 0},
        {{{5}, {7}}, 0, 7},
        {{{-5}, {-7}}, -7, 0},
        {{{3, 9, -4}}, -4, 9},
    };
    for (const Case& c : cases) {
        view->ResetGraph();
        for (const auto& values : c.elements) {
            auto element = std::make_unique<graphicElementsCharts>();
            // Missing values are passed as 0. For a list of one value, the second create call then
            // turns the element into type 1, so both kinds go through the same loop.
            element->CreateThreeBarsWithName1("a", "b", "c", values[0], kBlue, values.size() > 1 ? values[1] : 0, kRed,
                                             values.size() > 2 ? values[2] : 0, kGreen);
            if (values.size() == 1)
                element->CreateOneBarWithName("a", values[0], kBlue);
            view->AddElement(std::move(element));
        }
        // The range takes in zero: 5 and 7 give 0 to 7, and -5 and -7 give -7 to 0. With no
        // elements both ends are 0.
        EXPECT_EQ(view->Ymin(), c.ymin);
        EXPECT_EQ(view->Ymax(), c.ymax);
    }
    // Element of type 1 with old values 2 and 3: they do not count.
    view->ResetGraph();
    auto element = std::make_unique<graphicElementsCharts>();
    // The second create lowers the type to 1 but leaves 50 and -60 in the element. If the range
    // looked at all three values it would be -60 to 50 instead of 0 to 1.
    element->CreateThreeBarsWithName1("a", "b", "c", 1, kBlue, 50, kRed, -60, kGreen);
    element->CreateOneBarWithName("a", 1, kBlue);
    view->AddElement(std::move(element));
    EXPECT_EQ(view->Ymax(), 1);
    EXPECT_EQ(view->Ymin(), 0);

    view->SelectElement(&Element(0), 1);
    EXPECT_TRUE(Element(0).Select1());
    view->AddElement(OneBar("b", 2));
    EXPECT_FALSE(Element(0).Select1()) << "adding an element forgets the selection";
    EXPECT_EQ(view->SelectedElement(), nullptr);
    view->SelectElement(&Element(1), 2);
    // Selecting no element clears the former element's flags, whatever value number is passed with
    // it.
    view->SelectElement(nullptr, 3);
    EXPECT_FALSE(Element(1).Select2());
    EXPECT_EQ(view->SelectedElement(), nullptr);
}

TEST_F(BarChartViewTest, TitlesCountTheSeriesByTheLastSet) {
    struct Case {
        std::vector<std::pair<int, std::string>> titles;
        int series;
    } const cases[] = {
        {{{1, "A"}}, 1},
        {{{1, "A"}, {2, "B"}}, 2},
        {{{3, ""}}, 3},
        {{{3, ""}, {2, "B"}}, 2},  // the third title is still empty
        {{{3, "C"}, {2, "B"}, {1, "A"}}, 3},
        {{{2, "B"}, {1, "A"}}, 2},
    };
    // Setting title 3 makes the count 3 even when its text is empty. Setting a lower title
    // afterwards keeps a higher count only if the higher title has text: after {3, ""}, setting
    // title 2 gives 2, while {3, "C"}, {2, "B"}, {1, "A"} stays at 3.
    for (const Case& c : cases) {
        view->ResetGraph();
        for (const auto& [series, text] : c.titles) {
            if (series == 1)
                view->SetTitle(text);
            else if (series == 2)
                view->SetTitle2(text);
            else
                view->SetTitle3(text);
        }
        EXPECT_EQ(view->TypeOfGraph(), c.series) << c.titles.size() << " titles, first " << c.titles[0].first;
    }
}

TEST_F(BarChartViewTest, LegendBoxCountsTheTitlesItShows) {
    // The third title is set first and has text, so the count stays at 3 when the first one
    // follows. The second title remains empty between them.
    view->SetTitle3("Cumul");
    view->SetTitle("Ventes");
    view->SetColor(kBlue);
    view->SetColor3(kGreen);
    view->DrawTitle(context, ViewRect{0, 0, 600, 400});
    const auto fills = context.Named("FillRect");
    ASSERT_EQ(fills.size(), 1u);
    const double h = 12;
    const double m = 6 * 6;  // "Ventes" and "Cumul" at 6 points a character: the widest
    // The left edge is 600 - 36 - 80 - 9 - 10.8 = 464.2: the widest title, the right margin, then
    // the room for the swatch and padding. The bottom below is 400 - 30 - 3 = 367.
    EXPECT_NEAR(fills[0].numbers[0], 600 - m - 80 - 9 - 0.9 * h, 1e-4);
    EXPECT_NEAR(fills[0].numbers[1], 400 - 5 * h / 2 - 3, 1e-4) << "sized for two lines";
    std::vector<std::string> lines;
    for (const auto& call : context.Named("ShowText"))
        lines.push_back(call.text);
    EXPECT_EQ(lines, (std::vector<std::string>{"Ventes", "", "Cumul"})) << "while three are drawn";
    EXPECT_EQ(testing_charts::Faces(context).size(), 3u) << "one swatch a line";
    // Nothing was selected here, so the first series' line is the one in bold.
    EXPECT_EQ(context.Named("ShowText")[0].face, 1) << "the selected series' line is bold";
    EXPECT_EQ(context.Named("ShowText")[0].family, "Times");

    // Without clearing, the calls of the first legend would make the test for an empty recording
    // fail.
    context.Clear();
    view->SetTitle("");
    view->SetTitle2("Budget");
    view->DrawTitle(context, ViewRect{0, 0, 600, 400});
    EXPECT_TRUE(context.Calls().empty()) << "an empty first title hides the whole legend";
}

TEST_F(BarChartViewTest, PrintingScalesForTheImageAndPutsEverythingBack) {
    view->SetProfondeur(50);
    view->SetDecrochage(20);
    // This rectangle is as wide as the view, so it changes nothing. The next one is 600 * 300 / 72
    // = 2500 points wide and sets off the scaling of the shared layout and of the view's own
    // sizes.
    view->SetPrinting(ViewRect{0, 0, 600, 400});
    EXPECT_EQ(platform::graphicLayout::Shared().leftMargin, 65) << "a rectangle no wider than the bounds";
    view->SetPrinting(ViewRect{0, 0, 2500, 1666});
    EXPECT_NEAR(platform::graphicLayout::Shared().leftMargin, 65 * 300 / 72.0, 1e-3);
    EXPECT_NEAR(platform::graphicLayout::Shared().lineWidth, 300 / 72.0, 1e-5);
    EXPECT_EQ(view->Profondeur(), 208) << "50 × 300 / 72 in whole points";
    EXPECT_EQ(view->Decrochage(), 83);
    EXPECT_NEAR(view->Size(), 10 * 300 / 72.0, 1e-4);
    // Depth and shift were cut to whole points, and 208 * 72 / 300 is only 49.92. The reset must
    // still give exactly 50, so scaling back and cutting again would not do. Margins and font
    // sizes are floating point and get a small tolerance.
    view->ResetPrinting(ViewRect{0, 0, 2500, 1666});
    EXPECT_EQ(view->Profondeur(), 50) << "exactly";
    EXPECT_NEAR(platform::graphicLayout::Shared().leftMargin, 65, 1e-4);
    EXPECT_NEAR(view->SizeTitle(), 12, 1e-4);
}

TEST_F(BarChartViewTest, ThePrintImageIsOneBitAt300DotsPerInch) {
    view->AddElement(OneBar("a", 10));
    view->CreateImage();
    const platform::Image& image = view->GetImage();
    EXPECT_EQ(image.Width(), 2500);
    // 400 * 300 / 72 is 1666.67, cut to 1666.
    EXPECT_EQ(image.Height(), 1666);
    EXPECT_TRUE(image.IsOneBit());
    EXPECT_NEAR(image.Resolution(), 300, 0.5);
    // Rendering for print scales the view and the shared layout on the way. Both must be back at
    // their screen values, or the next drawing on screen would use print sizes.
    EXPECT_EQ(view->Profondeur(), 50);
    EXPECT_EQ(platform::graphicLayout::Shared().leftMargin, 65);
}

// A text's box as drawn: its baseline from (x, y) along its turn, its line across it.
struct TextBox {
    std::string text;
    // The corners go round the box in order, as Overlap takes each pair of neighbours for a side.
    ViewPoint corners[4];
};

std::vector<TextBox> TextBoxes(RecordingContext& context) {
    std::vector<TextBox> boxes;
    for (const testing_charts::DrawnText& text : testing_charts::Texts(context)) {
        // The text is measured in the default style and the width scaled to the size it was drawn
        // at. The lower bound of 1 keeps the divisor from being zero.
        const double width = context.MeasureText(text.text, platform::TextStyle{}).width * text.size /
                             std::max(platform::TextStyle{}.font.size, 1.0);
        const double radians = text.angle * std::numbers::pi / 180;
        // Unit vectors along the baseline and at right angles to it, upwards for unturned text. At
        // 90 degrees they are (0, 1) and (-1, 0).
        const ViewPoint along{std::cos(radians), std::sin(radians)};
        const ViewPoint across{-std::sin(radians), std::cos(radians)};
        auto at = [&](double a, double b) {
            return ViewPoint{text.x + a * along.x + b * across.x, text.y + a * along.y + b * across.y};
        };
        // The box reaches a fifth of the size below the baseline and four fifths above it: for
        // size 10, from -2 to 8.
        boxes.push_back(TextBox{text.text, {at(0, -0.2 * text.size), at(width, -0.2 * text.size),
                                            at(width, 0.8 * text.size), at(0, 0.8 * text.size)}});
    }
    return boxes;
}

// Two convex shapes overlap unless an axis of one of their sides separates them.
bool Overlap(const std::vector<ViewPoint>& a, const std::vector<ViewPoint>& b) {
    // Both shapes must give their sides: an axis that separates them may belong to only one of the
    // two. The test holds for convex shapes with corners listed in order.
    for (const auto* shape : {&a, &b}) {
        for (std::size_t i = 0; i < shape->size(); ++i) {
            const ViewPoint p = (*shape)[i];
            const ViewPoint q = (*shape)[(i + 1) % shape->size()];
            // At right angles to the side from p to q. It is not brought to length 1, so the
            // projections, and the tolerance below, are in units of the side's length.
            const ViewPoint axis{q.y - p.y, p.x - q.x};
            // Two equal corners give a zero axis. All points would project to 0 on it and the
            // shapes would wrongly count as separated.
            if (axis.x == 0 && axis.y == 0)
                continue;
            // Projects all corners on the axis and returns the interval they cover.
            auto span = [&](const std::vector<ViewPoint>& points) {
                double low = 1e18;
                double high = -1e18;
                for (const ViewPoint& point : points) {
                    const double d = point.x * axis.x + point.y * axis.y;
                    low = std::min(low, d);
                    high = std::max(high, d);
                }
                return std::pair{low, high};
            };
            const auto [al, ah] = span(a);
            const auto [bl, bh] = span(b);
            // Touching is not overlapping.
            if (ah <= bl + 1e-3 || bh <= al + 1e-3)
                return true == false;
        }
    }
    return true;
}

TEST_F(BarChartViewTest, AShortWidePaneKeepsThePlotAndTheTextsApart) {
    // As the chart port lays a chart out, in a window's lower pane.
    platform::graphicLayout& layout = platform::graphicLayout::Shared();
    // The shared layout is changed before the views are made and drawn. With 100 above and 100
    // below, a pane 200 high would have no plot left if the margins were taken as they are.
    layout.leftMargin = layout.rightMargin = layout.topMargin = layout.bottomMargin = 100;
    const char* const months[] = {"Janvier", "Février", "Mars", "Avril", "Mai", "Juin", "Juillet", "Août",
                                  "Septembre", "Octobre", "Novembre", "Décembre"};
    const char* const categories[] = {"Intérêts", "Prestations sociales", "Salaires", "Alimentation", "Assurances",
                                      "Cadeaux", "Enfants", "Énergie", "Formation continue", "Loisirs et vacances",
                                      "Loyer", "Santé", "Soins et beauté", "Télécoms", "Transports", "Vêtements"};
    struct Case {
        const char* what;
        int series;
        std::vector<std::string> names;
        double width;
        double height;
    };
    std::vector<std::string> monthNames;
    for (const char* month : months)
        monthNames.push_back(std::string(month) + " 25");
    std::vector<std::string> categoryNames(std::begin(categories), std::end(categories));
    const Case cases[] = {
        {"a year's total by month, expenses and receipts", 2, monthNames, 795, 200},
        {"the result's categories over three years", 3, categoryNames, 795, 200},
        {"the same in a taller pane", 3, categoryNames, 795, 420},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        view = std::make_unique<graphicChartsView>(ViewRect{0, 0, c.width, c.height});
        view->SetProfondeur(50);
        view->SetDecrochage(20);
        // Titles are set from the third to the first, so the series count ends right: an empty
        // third title followed by a second one with text gives two series.
        view->SetTitle3(c.series == 3 ? "Total (Période N-2)" : "");
        view->SetTitle2("Total (Période N-1)");
        view->SetTitle("Total (Période N)");
        float value = 150;
        for (const std::string& name : c.names) {
            auto element = std::make_unique<graphicElementsCharts>();
            const std::string n = name + " (N)";
            // Grows by 1.7 and starts again at 120 when it would pass 4000: 255, 433.5, 737 and so
            // on to about 3621, then 120. Low and high bars thus stand side by side, where labels
            // are most likely to collide.
            value = value * 1.7f > 4000 ? 120 : value * 1.7f;
            if (c.series == 2) {
                element->CreateTwoBarsWithName1(n, n, 0, kRed, value, kBlue);
            } else {
                // The negative second value pulls the range below zero, to about -1207, and the
                // constant 3881 sets its top.
                element->CreateThreeBarsWithName1(n, n, n, value, kRed, -value / 3, kGreen, 3881, kBlue);
            }
            element->SetPrecision(0);
            view->AddElement(std::move(element));
        }
        context.Clear();
        view->DrawRect(context, ViewRect{0, 0, c.width, c.height});

        // The bars stand in the pane, the plot at least a third of its height.
        double low = c.height;
        // The limits start crossed over, so the first point sets them both. If no face is drawn,
        // high - low is negative and the height check fails.
        double high = 0;
        for (const testing_charts::Face& face : testing_charts::Faces(context)) {
            for (const ViewPoint& point : face.points) {
                EXPECT_GE(point.x, -1e-3);
                EXPECT_LE(point.x, c.width + 1e-3);
                EXPECT_GE(point.y, -1e-3);
                EXPECT_LE(point.y, c.height + 1e-3);
                low = std::min(low, point.y);
                high = std::max(high, point.y);
            }
        }
        EXPECT_GE(high - low, c.height / 3) << "the bars are as high as the pane allows";

        // Every text in the pane, none over another.
        const std::vector<TextBox> boxes = TextBoxes(context);
        // Keeps the checks below from passing on an empty list: 12 names need at least 7 texts, 16
        // names at least 9. Not all labels have to be drawn.
        ASSERT_GT(boxes.size(), c.names.size() / 2);
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            for (const ViewPoint& corner : boxes[i].corners) {
                EXPECT_GE(corner.x, -0.5) << boxes[i].text;
                EXPECT_LE(corner.x, c.width + 0.5) << boxes[i].text;
                EXPECT_GE(corner.y, -0.5) << boxes[i].text;
                EXPECT_LE(corner.y, c.height + 0.5) << boxes[i].text;
            }
            const std::vector<ViewPoint> a(std::begin(boxes[i].corners), std::end(boxes[i].corners));
            // Starting after i compares each pair once and no text with itself.
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                const std::vector<ViewPoint> b(std::begin(boxes[j].corners), std::end(boxes[j].corners));
                EXPECT_FALSE(Overlap(a, b)) << "« " << boxes[i].text << " » over « " << boxes[j].text << " »";
            }
        }
        // The legend over no bar.
        for (const TextBox& box : boxes) {
            // Searching backwards from position 0 can match only at the start, so this keeps the
            // texts that begin like the three titles.
            if (box.text.rfind("Total (", 0) != 0)
                continue;
            const std::vector<ViewPoint> legend(std::begin(box.corners), std::end(box.corners));
            for (const testing_charts::Face& face : testing_charts::Faces(context)) {
                // Only faces of four corners are handed on to the overlap test.
                if (face.points.size() == 4) {
                    EXPECT_FALSE(Overlap(face.points, legend)) << box.text;
                }
            }
        }
    }
}

TEST_F(BarChartViewTest, BoldTextIsLargerAndOutlined) {
    // Bold is the optional last argument. It gives 12 points with an outline, where the plain call
    // below keeps size 10.
    view->DrawTextAngle(context, "Mars", ViewPoint{10, 20}, 45, true);
    view->DrawTextAngle(context, "Avril", ViewPoint{10, 20}, 45);
    const auto texts = testing_charts::Texts(context);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_TRUE(texts[0].outlined);
    EXPECT_NEAR(texts[0].size, 12, 1e-5);
    EXPECT_FALSE(texts[1].outlined);
    EXPECT_EQ(texts[1].size, 10);
    EXPECT_NEAR(texts[1].angle, 45, 1e-9);
    EXPECT_EQ(texts[1].x, 10);
}

}  // namespace
