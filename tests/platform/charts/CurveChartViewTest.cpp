/*
 * Checks how a graphicClassicalView draws curves, points and areas by reading back what it did,
 * not by comparing pictures. A test fills the view with elements, picks a mode, draws into a
 * recording context and then looks at two results: the calls recorded and the hit rectangles that
 * drawing wrote into the elements. Such a rectangle is a square of 30 centred on its point, so x +
 * 15 and y + 15 give back the point. Drawing therefore comes before a click, unless the test sets
 * the rectangles by hand. Some tests call one drawing method directly, which keeps the rest of the
 * chart out of the recording.
 */
#include "platform/charts/LabelSpacing.h"
#include "platform/charts/graphicClassicalView.h"

#include "tests/platform/charts/ChartTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

using platform::ChartColor;
using platform::graphicClassicalView;
using platform::graphicElementsCharts;
using platform::ViewPoint;
using platform::ViewRect;
using testing_charts::ChartTest;
using testing_views::RecordingContext;

// Series 1 to 3 in order. StrokedSeries tells them apart by red and green alone, so those two
// numbers must differ from series to series.
const ChartColor kColors[] = {{0.9, 0.1, 0.1, 1}, {0.1, 0.7, 0.1, 1}, {0.1, 0.1, 0.9, 1}};

class CurveChartViewTest : public ChartTest {
protected:
    // Looked up in the view at each call, since Fill puts in new elements and the last test
    // replaces the view itself. The index is not checked.
    graphicElementsCharts& Element(std::size_t index) { return *view->GetElements()[index]; }
    // One element per entry, its values per series.
    void Fill(const std::vector<std::vector<float>>& values) {
        // Lets a test fill the same view several times; the mode set before stays in force across
        // a Fill.
        view->ResetGraph();
        for (std::size_t i = 0; i < values.size(); ++i) {
            const auto& v = values[i];
            const std::string name = "e" + std::to_string(i + 1);
            auto element = std::make_unique<graphicElementsCharts>();
            // A row needs one to three values. Any other size falls to the last branch, which
            // reads v[0] to v[2].
            if (v.size() == 1)
                element->CreateOneBarWithName(name, v[0], kColors[0]);
            else if (v.size() == 2)
                element->CreateTwoBarsWithName1(name, name + "b", v[0], kColors[0], v[1], kColors[1]);
            else
                element->CreateThreeBarsWithName1(name, name + "b", name + "c", v[0], kColors[0], v[1], kColors[1],
                                                 v[2], kColors[2]);
            view->AddElement(std::move(element));
        }
        // Titles from the last series down, as the port sets them.
        const std::size_t series = values.empty() ? 0 : values[0].size();
        // The first row alone decides how many titles are set, so rows should be of one length:
        // three values set C, B, A, and one value sets just A.
        if (series >= 3)
            view->SetTitle3("C");
        if (series >= 2)
            view->SetTitle2("B");
        if (series >= 1)
            view->SetTitle("A");
    }
    void Draw(double width = 600) {
        // Without this, the queries on the context would also count the calls of earlier drawings.
        context.Clear();
        view->DrawRect(context, ViewRect{0, 0, width, 400});
    }
    // The setters depend on the type they find, so their order matters. On a new view the type
    // goes 1, 2, 2, as in the third sequence of the bit rules test.
    void Curve() {
        view->SetGraphic3D(false);
        view->SetLine(true);
        view->SetGraphic2D(true);
        view->SetGraphic2D_Pointe(false);
    }
    // The series (1 to 3) in the order their curves were stroked.
    std::vector<int> StrokedSeries() {
        // Stroke colours that match no series, such as those of other lines, are passed over. A
        // series whose colour is set twice is listed twice, so comparing with the expected order
        // also checks that each was stroked once.
        std::vector<int> order;
        for (const auto& call : context.Named("SetStrokeColor"))
            for (int k = 0; k < 3; ++k)
                if (std::abs(call.numbers[0] - float(kColors[k].red)) < 1e-6 &&
                    std::abs(call.numbers[1] - float(kColors[k].green)) < 1e-6)
                    order.push_back(k + 1);
        return order;
    }

    // Built after the base class constructor has run, so it sees the layout record's defaults.
    std::unique_ptr<graphicClassicalView> view = std::make_unique<graphicClassicalView>(ViewRect{0, 0, 600, 400});
    RecordingContext context;
};

// Type() packs the modes as bits: 1 for solid, 2 for flat, 4 for points. Passing false does not
// simply clear a bit, because the type is never left at 0 in these sequences.
TEST_F(CurveChartViewTest, ModeSettersFollowTheirBitRules) {
    struct Step {
        char setter;  // '3', '2', 'p'
        bool flag;
        std::int64_t type;
    };
    // SetGraphic2D(false) shows the rule best: from 1 it gives 2, but from 6 it gives 4, as the
    // points bit is still there to remain.
    const std::vector<std::vector<Step>> sequences = {
        {{'3', false, 1}, {'2', false, 2}, {'p', true, 6}},
        {{'p', false, 6}, {'3', true, 1}},
        {{'3', false, 1}, {'2', true, 2}, {'p', false, 2}},
        {{'3', false, 1}, {'2', false, 2}, {'p', true, 6}, {'2', false, 4}},
    };
    for (const auto& sequence : sequences) {
        // A new view for each sequence, as every expected type depends on the steps before it.
        graphicClassicalView fresh(ViewRect{0, 0, 100, 100});
        for (const Step& step : sequence) {
            if (step.setter == '3')
                fresh.SetGraphic3D(step.flag);
            else if (step.setter == '2')
                fresh.SetGraphic2D(step.flag);
            else
                fresh.SetGraphic2D_Pointe(step.flag);
            EXPECT_EQ(fresh.Type(), step.type) << step.setter << " " << step.flag;
        }
    }
}

// The step is the power of ten of the largest absolute value's leading digit, and lines stop at
// the last step each sign reaches. For 3456 the step is 1000 and the lines end at 3000; for 120
// and -30 it is 100, and no line is drawn at -100.
TEST_F(CurveChartViewTest, GridLinesUpToTheLeadingDigitsStep) {
    struct Case {
        std::vector<float> values;
        std::vector<std::string> labels;
        std::vector<double> widths;
    };
    const Case cases[] = {
        {{120, -30}, {"0", "100"}, {1.0, 0.2}},
        {{3456, 100}, {"0", "1000", "2000", "3000"}, {1.0, 0.2, 0.2, 0.2}},
        {{-7500, 3456},
         {"0", "1000", "-1000", "2000", "-2000", "3000", "-3000", "-4000", "-5000", "-6000", "-7000"},
         {1.0, 0.2, 0.3, 0.2, 0.3, 0.2, 0.3, 0.3, 1.0, 0.3, 0.3}},
        {{0.5, -0.75}, {}, {}},
    };
    for (const Case& c : cases) {
        Fill({{c.values[0]}, {c.values[1]}});
        // Title and value labels are switched off so that the unturned texts collected below are
        // the axis numbers alone.
        view->SetTitle("");
        view->SetDisplayValues(false);
        Draw();
        std::vector<std::string> labels;
        for (const auto& text : testing_charts::Texts(context))
            if (text.angle == 0)
                labels.push_back(text.text);
        EXPECT_EQ(labels, c.labels) << c.values[0];
        std::vector<double> widths;
        // Follows the line width in force while walking the calls in order. A grid line is
        // recognised by its start at x = 59, six left of the plot's edge at 65.
        double width = 0;
        for (const auto& call : context.Calls()) {
            if (call.name == "SetLineWidth")
                width = call.numbers[0];
            else if (call.name == "MoveToPoint" && std::abs(call.numbers[0] - 59) < 1e-4)
                widths.push_back(width);
        }
        // Must stop the test on a mismatch, since the loop below indexes both lists.
        ASSERT_EQ(widths.size(), c.widths.size()) << c.values[0];
        for (std::size_t i = 0; i < widths.size(); ++i)
            EXPECT_NEAR(widths[i], c.widths[i], 1e-6) << c.values[0] << " line " << i;
    }
}

TEST_F(CurveChartViewTest, APointsBitWithoutTheTwoDimensionalBitDrawsOnlyTheFrame) {
    Fill({{10}, {20}});
    view->SetTitle("");
    // On a new view this call gives type 6 and the next one takes the flat bit away, leaving 4.
    // The other order would not end there.
    view->SetGraphic2D_Pointe(false);
    view->SetGraphic2D(false);
    ASSERT_EQ(view->Type(), 4);
    Draw();
    EXPECT_TRUE(testing_charts::Faces(context).empty());
    EXPECT_TRUE(context.Named("AddEllipseInRect").empty());
    EXPECT_EQ(Element(0).Rect1().width, 0) << "no series drawn, no hit rectangle written";
    EXPECT_FALSE(context.Named("StrokePath").empty()) << "the frame is there";
}

// The back to front order is the highest series first, with the selected one moved to the end: 3,
// 2, 1 becomes 3, 1, 2 when the second is selected.
TEST_F(CurveChartViewTest, SeriesAreDrawnBackToFrontWithTheSelectedOneInFront) {
    struct Case {
        int period;
        int series;
        std::vector<int> order;
    } const cases[] = {
        {1, 1, {1}}, {1, 2, {2, 1}}, {1, 3, {3, 2, 1}}, {2, 2, {1, 2}}, {2, 3, {3, 1, 2}}, {3, 3, {2, 1, 3}},
    };
    for (const Case& c : cases) {
        Fill({std::vector<float>(c.series, 10.0f), std::vector<float>(c.series, 20.0f)});
        Curve();
        // Selected after Fill, because the pointer has to be to an element now in the view.
        view->SelectElement(&Element(0), c.period);
        Draw();
        EXPECT_EQ(StrokedSeries(), c.order) << "period " << c.period << " of " << c.series;
    }
    // Two series, the second selected: offsets 2p/3 for the first (back), p/3 for the second.
    const double centre = 65 + 455.0 / 4;
    // The plot runs from 65 to 520, so two slots are 227.5 wide and the first centre lies at
    // 178.75. With a depth of 50, whole number division makes 2p/3 equal 33 and p/3 equal 16,
    // giving 211.75 and 194.75.
    Fill({{10, 20}, {30, 40}});
    Curve();
    view->SelectElement(&Element(0), 2);
    Draw();
    EXPECT_NEAR(Element(0).Rect1().x + 15, centre + 33, 1e-3);
    EXPECT_NEAR(Element(0).Rect2().x + 15, centre + 16, 1e-3);

    // In 3D the back series' ribbon lies in the back third, the front one's at the front.
    view->SetGraphic2D_Pointe(false);
    view->SetGraphic3D(true);
    // Selecting the second series again keeps it in front; it now has no shift at all, where the
    // flat curve had 16.
    view->SelectElement(&Element(0), 2);
    Draw();
    EXPECT_NEAR(Element(0).Rect1().x + 15, centre + 33, 1e-3);
    EXPECT_NEAR(Element(0).Rect2().x + 15, centre, 1e-3);
    // The view is still solid here. With one series there is no front or back to share out, so the
    // shift is 16.
    Fill({{10}, {30}});
    Draw();
    EXPECT_NEAR(Element(0).Rect1().x + 15, centre + 16, 1e-3) << "one series in the middle third";
}

// The (from, to) x of each ribbon plane.
std::vector<std::pair<double, double>> Planes(const RecordingContext& context) {
    // Takes the first two points of each face's clip path, so a face must have at least two. An
    // end face seen edge on has both at the same x.
    std::vector<std::pair<double, double>> planes;
    for (const auto& face : testing_charts::Faces(context))
        planes.emplace_back(face.points[0].x, face.points[1].x);
    return planes;
}

// Three slots of 200 between 100 and 700 put the points at 200, 400 and 600. From 100 down to -50
// zero is reached after 100/150 of the way, at 333.333; from -50 up to 200 after 50/250, at 440.
TEST_F(CurveChartViewTest, TheRibbonBreaksWhereTheSeriesCrossesZero) {
    Fill({{100}, {-50}, {200}});
    const ViewRect rect{0, 0, 780, 400};
    view->DrawContour(context, 0, 1, 100, 700, 0, -50, 200, rect, 0.5f, 0.5f, 0.5f, 1, true);
    const auto planes = Planes(context);
    // In drawing order: the left end, the four pieces between points and crossings, the right end,
    // then the floor across the whole ribbon.
    const std::vector<std::pair<double, double>> expected = {
        {200, 200}, {200, 333.333}, {333.333, 400}, {400, 440}, {440, 600}, {600, 600}, {200, 600}};
    ASSERT_EQ(planes.size(), expected.size());
    for (std::size_t i = 0; i < planes.size(); ++i) {
        EXPECT_NEAR(planes[i].first, expected[i].first, 1e-3) << i;
        EXPECT_NEAR(planes[i].second, expected[i].second, 1e-3) << i;
    }
    // The floor is drawn last, hence back() for it and front() for the left end.
    const auto faces = testing_charts::Faces(context);
    EXPECT_EQ(faces.back().gradient[8], 0.5) << "the floor is half transparent";
    EXPECT_EQ(faces.front().gradient[8], 1);
    EXPECT_NEAR(Element(1).Rect1().x, 400 - 15, 1e-3);

    // Two whole pieces, two ends and the floor make five planes, against seven above. The context
    // is cleared because Planes reads the whole recording.
    context.Clear();
    Fill({{100}, {0}, {-50}});
    view->DrawContour(context, 0, 1, 100, 700, 0, -50, 100, rect, 0.5f, 0.5f, 0.5f, 1, true);
    EXPECT_EQ(Planes(context).size(), 5u) << "zero has no sign: nothing splits";
}

TEST_F(CurveChartViewTest, JoinedPointsStopAtTheirCircles) {
    Fill({{10}, {10}});
    view->SetDecrochage(0);  // a flat base line: the two points at one height
    // These four calls take a new view through types 1, 2 and 6: points, joined by a line.
    view->SetGraphic3D(false);
    view->SetLine(true);
    view->SetGraphic2D(false);
    view->SetGraphic2D_Pointe(true);
    // Two slots of 100 from 65 put the centres at 115 and 215. The line starts and ends a circle's
    // radius of 3.5 short of them, at 118.5 and 211.5, so it does not run into the circles.
    // Calling this method alone leaves exactly one move and one line to look at.
    view->DrawCourbe2D(context, 0, 1, 65, 265, 0, 0, 10, ViewRect{0, 0, 345, 400}, 0.2f, 0.2f, 0.8f, 1, true);
    EXPECT_EQ(context.Named("AddEllipseInRect").size(), 2u);
    const auto moves = context.Named("MoveToPoint");
    const auto lines = context.Named("AddLineToPoint");
    ASSERT_EQ(moves.size(), 1u);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NEAR(moves[0].numbers[0], 115 + 3.5, 1e-4);
    EXPECT_NEAR(lines[0].numbers[0], 215 - 3.5, 1e-4);
    EXPECT_NEAR(moves[0].numbers[1], lines[0].numbers[1], 1e-4);
}

TEST_F(CurveChartViewTest, LabelsTurnUprightOnNarrowSlotsAndDownForNegativeValues) {
    view->SetSize(12);
    struct Case {
        double slot;
        double angle;
    } const cases[] = {{18, 90}, {19, 65}};
    // The right edge is 65 plus two slots, so a slot of 18 gives 101. One more point of width is
    // enough to lean the labels at 65 degrees instead of standing them upright.
    for (const Case& c : cases) {
        Fill({{5}, {-5}});
        context.Clear();
        view->DrawAllPoints(context, 0, 1, 65, float(65 + 2 * c.slot), 0, -5, 5, ViewRect{0, 0, 600, 400}, 0, 0, 0, 1,
                            true);
        const auto texts = testing_charts::Texts(context);
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_NEAR(texts[0].angle, c.angle, 1e-4) << c.slot;
        EXPECT_NEAR(texts[1].angle, -c.angle, 1e-4) << c.slot;
        EXPECT_EQ(texts[1].text, "-5");
    }
    Fill({{5}, {15}});
    // The percentage replaces the label's text but must not move the point, which stays at 5 on a
    // scale to 15. The base line is at 57.5 there, the value adds 96.667 and a sixth of the depth
    // adds 8, so the label's y is 162.167.
    Element(0).SetPourcentage1(25);
    view->SetPourcentages(true);
    context.Clear();
    view->DrawAllPoints(context, 0, 1, 65, 265, 0, 0, 15, ViewRect{0, 0, 600, 400}, 0, 0, 0, 1, true);
    EXPECT_EQ(testing_charts::Texts(context)[0].text, "25 %");
    EXPECT_NEAR(testing_charts::Texts(context)[0].y, 60 - 10 * (115 - 65) / 200.0 + 5 / 15.0 * 290 + 50 / 6, 1e-3)
        << "the point stays at its value";
}

// The value labels drawn: turned steeper than the category names.
std::vector<testing_charts::DrawnText> ValueLabels(const RecordingContext& context) {
    // Leaves out axis numbers at 0 degrees and names at 45. The absolute angle keeps the labels of
    // negative values, which are turned down.
    std::vector<testing_charts::DrawnText> labels;
    for (const auto& text : testing_charts::Texts(context))
        if (std::abs(text.angle) >= 65 - 1e-6)
            labels.push_back(text);
    return labels;
}

TEST_F(CurveChartViewTest, ValueLabelsWithRoomAreEachDrawnWhereTheyWere) {
    const std::vector<float> values = {120, 85, -30, 164, 90, 131, -15, 47, 210, 66, 99, 150};
    std::vector<std::vector<float>> rows;
    for (const float value : values)
        rows.push_back({value});
    struct Case {
        const char* mode;
        double j;  // how far the label stands off the point, beyond a sixth of the depth
    } const cases[] = {{"curve", 2}, {"points", 10}, {"areas", 0}};
    // The modes run on one view, so each starts from the type the one before left. Areas come
    // last, from type 6, which SetGraphic3D(true) brings to 1.
    for (const Case& c : cases) {
        Fill(rows);
        // Compared as a std::string, since two const char pointers would compare addresses and not
        // text.
        if (c.mode == std::string("areas")) {
            view->SetGraphic3D(true);
        } else {
            Curve();
            if (c.mode == std::string("points"))
                view->SetGraphic2D_Pointe(true);
        }
        Draw();
        std::vector<std::string> names;
        for (const auto& text : testing_charts::Texts(context))
            if (std::abs(text.angle - 45) < 1e-6)
                names.push_back(text.text);
        EXPECT_EQ(names.size(), values.size()) << c.mode << ": every category named";
        const auto labels = ValueLabels(context);
        ASSERT_EQ(labels.size(), values.size()) << c.mode;
        for (std::size_t i = 0; i < values.size(); ++i) {
            // The point is its hit square's centre.
            const ViewRect square = Element(i).Rect1();
            const double x = square.x + 15;
            const double y = square.y + 15;
            // The distance j changes sign in y for negative values but not in x. In curve mode the
            // label of 120 stands 10 right and 10 above its point, that of -30 stands 10 right and
            // 6 above.
            const double off = values[i] < 0 ? -c.j : c.j;
            EXPECT_EQ(labels[i].text, std::to_string(int(values[i]))) << c.mode;
            EXPECT_NEAR(labels[i].x, x + 8 + c.j, 1e-3) << c.mode << " " << i;
            EXPECT_NEAR(labels[i].y, y + 8 + off, 1e-3) << c.mode << " " << i;
            EXPECT_NEAR(labels[i].angle, values[i] < 0 ? -65 : 65, 1e-4) << c.mode << " " << i;
        }
    }
}

TEST_F(CurveChartViewTest, CrowdedValueLabelsAreThinnedToOnesThatDoNotOverlap) {
    // 400 values a little over a point apart, rising and falling: upright labels, most of them
    // falling on their neighbours.
    view->SetSize(12);
    // The slots are 455/400, about 1.14 wide, far less than a line of text. The slow sine moves
    // the curve up and down while the fast cosine makes neighbours differ; the first value is 300.
    std::vector<std::vector<float>> rows;
    for (int i = 0; i < 400; ++i)
        rows.push_back({float(std::lround(1000 * std::sin(i / 40.0) + 300 * std::cos(i / 3.0)))});
    Fill(rows);
    Curve();
    Draw();
    const auto labels = ValueLabels(context);
    // Stops here if too few are left, as front() and back() below need a label to exist.
    ASSERT_GE(labels.size(), 3u);
    EXPECT_LT(labels.size(), rows.size() / 4);
    EXPECT_EQ(labels.front().text, std::to_string(int(rows.front()[0])));
    EXPECT_EQ(labels.back().text, std::to_string(int(rows.back()[0]))) << "the last value keeps its label";
    // Upright text of size 12: six a character along, its line from a quarter below the baseline
    // to three quarters above; turned up it lies left of its start, turned down right of it.
    // Labels end to end are half a line apart at least.
    struct Box {
        double left, right, bottom, top;
    };
    // Pads both ends by 3, so two boxes that just touch leave the half line of 6 between texts.
    // "300" starting at (100, 200) and turned up is 18 long and gets x from 91 to 103 and y from
    // 197 to 221.
    auto box = [](const testing_charts::DrawnText& t) {
        const double length = 6.0 * t.text.size();
        return t.angle > 0 ? Box{t.x - 9, t.x + 3, t.y - 3, t.y + length + 3}
                           : Box{t.x - 3, t.x + 9, t.y - length - 3, t.y + 3};
    };
    for (std::size_t a = 0; a < labels.size(); ++a) {
        // The boxes are only right for upright text, so any other angle ends the test.
        ASSERT_NEAR(std::abs(labels[a].angle), 90, 1e-4);
        for (std::size_t b = a + 1; b < labels.size(); ++b) {
            const Box p = box(labels[a]);
            const Box q = box(labels[b]);
            // Two upright boxes are clear of each other once one side separates them; touching is
            // allowed, within rounding.
            const bool apart = p.right <= q.left + 1e-6 || q.right <= p.left + 1e-6 || p.top <= q.bottom + 1e-6 ||
                               q.top <= p.bottom + 1e-6;
            EXPECT_TRUE(apart) << labels[a].text << " and " << labels[b].text;
        }
    }
    // The category names, turned 45 degrees, are thinned alike.
    std::vector<platform::LabelBox> names;
    std::vector<std::string> texts;
    for (const auto& text : testing_charts::Texts(context))
        if (std::abs(text.angle - 45) < 1e-6) {
            // Turned takes radians. A box turned with the text is needed here: the upright bounds
            // of two slanted names can cross although the names do not. The line again reaches
            // from 3 below the baseline to 9 above.
            names.push_back(platform::LabelBox::Turned(text.x, text.y, 45 * std::numbers::pi / 180,
                                                       6.0 * text.text.size(), -3, 9));
            texts.push_back(text.text);
        }
    ASSERT_GE(names.size(), 3u);
    EXPECT_LT(names.size(), rows.size() / 4);
    EXPECT_EQ(texts.front(), "e1");
    EXPECT_EQ(texts.back(), "e400");
    for (std::size_t a = 0; a < names.size(); ++a)
        for (std::size_t b = a + 1; b < names.size(); ++b)
            EXPECT_FALSE(names[a].Overlaps(names[b])) << texts[a] << " and " << texts[b];
}

TEST_F(CurveChartViewTest, ClicksHitThirtyPointSquaresAroundThePoints) {
    Fill({{10, 20}, {30, 40}});
    Curve();
    Draw();
    // Made after the drawing and before the click, so it gathers what the clicks post.
    testing_charts::PostedNames posted;
    const ViewRect square = Element(1).Rect2();
    EXPECT_EQ(square.width, 30);
    // Clicks the right end of the square's y edge, a corner, to show that the limits are part of
    // it. The name posted is that of the series hit, "e2b", not the element's first name.
    view->MouseDown(platform::ChartMouseEvent{ViewPoint{square.x + 30, square.y}, 1});
    EXPECT_TRUE(Element(1).Select2()) << "the square's edge counts";
    EXPECT_EQ(view->Period(), 2);
    EXPECT_EQ(posted.names, (std::vector<std::string>{"e2b"}));

    Draw();
    EXPECT_EQ(context.Named("DrawImage").size(), 1u) << "the selected point's pin";
    // A click on nothing clears the selection flags but keeps the selected element, and the
    // drawing shows the difference: the pin goes, the bold name stays.
    view->MouseDown(platform::ChartMouseEvent{ViewPoint{5, 5}, 1});
    EXPECT_FALSE(Element(1).Select2());
    EXPECT_EQ(view->SelectedElement(), &Element(1));
    Draw();
    EXPECT_TRUE(context.Named("DrawImage").empty()) << "no pin once the flags are cleared";
    // Bold shows in the recording as a stroked text, which Texts reports as outlined.
    bool boldName = false;
    for (const auto& text : testing_charts::Texts(context))
        boldName = boldName || (text.text == "e2b" && text.outlined);
    EXPECT_TRUE(boldName) << "the element's category name stays bold";
}

TEST_F(CurveChartViewTest, AOneValueElementIsNeverHitInItsOtherSeries) {
    auto element = std::make_unique<graphicElementsCharts>();
    element->CreateThreeBarsWithName1("a", "b", "c", 1, kColors[0], 2, kColors[1], 3, kColors[2]);
    // Making it again with one value turns a three-value element into a one-value one. The two
    // rectangles set next both contain the click at (50, 50), so only the number of values can
    // keep it from being hit.
    element->CreateOneBarWithName("a", 1, kColors[0]);
    element->SetRect2(ViewRect{0, 0, 100, 100});
    element->SetRect3(ViewRect{0, 0, 100, 100});
    view->AddElement(std::move(element));
    view->MouseDown(platform::ChartMouseEvent{ViewPoint{50, 50}, 1});
    EXPECT_EQ(view->SelectedElement(), nullptr);
    EXPECT_FALSE(Element(0).Select2() || Element(0).Select3());
}

// With lowest and highest value both 0, scaling by their difference would divide by zero, so the
// recording is searched for NaN and infinity in both modes.
TEST_F(CurveChartViewTest, EveryValueZeroLiesOnTheBaseLine) {
    Fill({{0}, {0}, {0}});
    for (const bool solid : {true, false}) {
        if (solid)
            view->SetGraphic3D(true);
        else
            Curve();
        Draw();
        EXPECT_FALSE(testing_charts::HasNaN(context)) << solid;
        // Three slots put the first centre at 140.833. The base line falls from 60 at x = 65 to 50
        // at x = 520, so it is at 58.333 there, and the depth shift of 16 gives 74.333.
        const double centre = 65 + 455.0 / 6;
        const double base = 50 + 10 * (520 - centre) / 455;
        EXPECT_NEAR(Element(0).Rect1().y + 15, base + 16, 1e-3) << solid;
        for (const auto& call : context.Named("MoveToPoint"))
            EXPECT_NE(call.numbers[0], 61) << "no floor or ceiling line";
    }
}

TEST_F(CurveChartViewTest, TheCurveCastsItsShadowAtTheBack) {
    Fill({{10}, {20}});
    Curve();
    Draw();
    auto shadows = context.Named("SetShadowWithColor");
    ASSERT_FALSE(shadows.empty());
    // The curve lies 16 deep in a depth of 50, which leaves 34 to the back in x and y; then come
    // the blur and a black of opacity 0.8.
    EXPECT_EQ(shadows[0].numbers, (std::vector<double>{50 - 16, 50 - 16, 25, 0, 0, 0, 0.8}));
    view->SetShadow(false);
    Draw();
    // Other shadows may still be set, so the curve's is recognised by its opacity, the seventh
    // number.
    for (const auto& call : context.Named("SetShadowWithColor"))
        EXPECT_NE(call.numbers[6], 0.8) << "no curve shadow";
}

}  // namespace

// Stands outside the unnamed namespace but can still use the fixture and kColors, which stay
// visible to the end of the file.
TEST_F(CurveChartViewTest, AShortPaneKeepsAReadablePlotAndAPaneWithRoomItsLayout) {
    // As the chart port lays a chart out, in a window's lower pane: a year's running total.
    platform::graphicLayout& layout = platform::graphicLayout::Shared();
    const char* const months[] = {"Janvier", "Février", "Mars", "Avril", "Mai", "Juin", "Juillet", "Août",
                                  "Septembre", "Octobre", "Novembre", "Décembre"};
    // All above zero, so the running total rises each month from 3881 to 46768 and the last
    // element is the highest, as the checks on it assume.
    const float monthly[] = {3881, 3650, 4120, 3990, 3870, 4210, 3760, 3540, 3905, 4015, 3822, 4005};
    struct Mode {
        const char* what;
        bool solid;
        bool line;
        bool points;
    };
    const Mode modes[] = {
        {"curve", false, true, false},
        {"areas", true, false, false},
        {"points on a line", false, true, true},
        {"points alone", false, false, true},
    };
    for (const Mode& mode : modes) {
        // Margins of 100 above and below and a base line step of 20 take 220. That leaves 180 for
        // the plot at height 400 and nothing at 200, which is the short pane's case.
        for (const double height : {200.0, 400.0}) {
            SCOPED_TRACE(std::string(mode.what) + " " + std::to_string(height));
            // Set anew before each view is made, so one pass cannot pass on its layout to the
            // next.
            layout.leftMargin = layout.rightMargin = layout.topMargin = layout.bottomMargin = 100;
            view = std::make_unique<graphicClassicalView>(ViewRect{0, 0, 795, height});
            view->SetProfondeur(50);
            view->SetDecrochage(20);
            // Solid first, giving type 1; the flat modes then go from there to 2, or to 6 with
            // points.
            view->SetGraphic3D(true);
            view->SetLine(mode.line);
            if (!mode.solid) {
                view->SetGraphic2D(true);
                view->SetGraphic2D_Pointe(mode.points);
            }
            view->SetTitle("Cumul");
            float total = 0;
            for (std::size_t i = 0; i < std::size(months); ++i) {
                total += monthly[i];
                auto element = std::make_unique<graphicElementsCharts>();
                element->CreateOneBarWithName(std::string(months[i]) + " 25", total, kColors[0]);
                element->SetPrecision(0);
                view->AddElement(std::move(element));
            }
            context.Clear();
            view->DrawRect(context, ViewRect{0, 0, 795, height});

            const ViewRect first = Element(0).RectOf(1);
            const ViewRect last = Element(std::size(months) - 1).RectOf(1);
            for (const ViewRect& hit : {first, last}) {
                // Tests the point itself, since its hit square may reach past the pane's edge.
                EXPECT_GE(hit.y + 15, 0);
                EXPECT_LE(hit.y + 15, height);
            }
            EXPECT_GE(last.y - first.y, height / 4) << "the year's total rises across the pane";
            int axisLabels = 0;
            for (const auto& text : testing_charts::Texts(context)) {
                // The cast matters because isdigit is undefined for negative values, which a plain
                // char can hold in accented text. Names start with a letter, so they are not
                // counted.
                const bool number = !text.text.empty() && std::isdigit(static_cast<unsigned char>(text.text[0]));
                axisLabels += text.angle == 0 && number;
                // With room the legend stands above the plot.
                if (text.text == "Cumul" && height < 400) {
                    // x + 30 is the right edge of the last point's square.
                    EXPECT_GT(text.x, last.x + 30) << "the legend beside the highest value, not over its label";
                }
            }
            EXPECT_GE(axisLabels, 3) << "the value axis reads more than its 0";
            EXPECT_FALSE(testing_charts::HasNaN(context));
            // The last of twelve slots has its centre half a slot from the right end, where the
            // sloping base line is 0.833 above 100. Adding the plot's 180 and 16 for the depth
            // gives 296.833.
            if (height == 400) {
                // Room enough: the top value at the laid-out height, the right end's base line
                // plus the plot's height, a third of the depth in front.
                EXPECT_NEAR(last.y + 15, 100 + 20 * 0.5 / 12 + (400 - 220) + 50 / 3, 1e-3);
            }
            // Checked at both heights: whatever the drawing does to fit a short pane must not
            // remain in the shared record or in the view's own depth and step.
            EXPECT_EQ(layout.bottomMargin, 100) << "the layout as it was laid out";
            EXPECT_EQ(view->Profondeur(), 50);
            EXPECT_EQ(view->Decrochage(), 20);
        }
    }
}
