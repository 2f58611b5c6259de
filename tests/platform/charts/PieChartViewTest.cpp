/*
 * Exercises the pie chart's labels, drawing, titles and selection, and the scaling of an image
 * view. Drawing goes to a recording context whose calls are then compared by name, text and
 * numbers. The click tests first draw the pie, then project a model point to view coordinates and
 * press the mouse there, watching both the selection flags and the names posted. Expected
 * positions are worked out from the view's bounds, so changes to the layout show up as changed
 * numbers.
 */
#include "platform/charts/EPSPDFView.h"
#include "platform/charts/camembert.h"
#include "platform/charts/qt/PieRasterizer.h"

#include "tests/platform/charts/ChartTesting.h"

#include <gtest/gtest.h>

#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

using platform::camembert;
using platform::ChartColor;
using platform::graphicElementsCamemberts;
using platform::ViewPoint;
using platform::ViewRect;
using testing_charts::ChartTest;
using testing_views::RecordingContext;

constexpr float kTurn = 2 * std::numbers::pi_v<float>;

// The angles are in radians, a full pie running from 0 to kTurn. The caller hands the returned
// element over to the pie with AddElement.
std::unique_ptr<graphicElementsCamemberts> Slice(const std::string& name, float value, ChartColor color, float tmin,
                                                 float tmax) {
    auto element = std::make_unique<graphicElementsCamemberts>();
    element->CreateOnePortionOfCamembertWithName(name, value, color, tmin, tmax, 0, 0, 0);
    return element;
}

class PieChartViewTest : public ChartTest {
protected:
    // Where a model point shows in the view (from its lower left): the image's square is centred,
    // as wide as the view's longer side.
    ViewPoint OnScreen(camembert& pie, float x, float y, float z) {
        const ViewRect bounds = pie.Bounds();
        // In a 600 by 300 view the side is 600, so the square hangs 150 over the view at the
        // bottom and at the top.
        const int side = static_cast<int>(std::max(bounds.width, bounds.height));
        platform::PieRasterizer renderer(side);
        pie.InitGL(renderer);
        pie.DrawWithParam(renderer, ViewRect{0, 0, double(side), double(side)});
        double wx = 0;
        double wy = 0;
        double depth = 0;
        // EXPECT rather than ASSERT, because a fatal assertion can only stand in a function that
        // returns void.
        EXPECT_TRUE(renderer.Project(x, y, z, wx, wy, depth));
        // Moves from the square's corner to the view's: for 600 by 300 a projected height of 300
        // becomes 300 + 150 - 300 = 150, the middle of the view.
        return ViewPoint{wx + bounds.width / 2 - side / 2, wy + bounds.height / 2 - side / 2};
    }
    // The recorded calls are dropped; what matters is that the pie has been drawn once before a
    // click is sent to it.
    void Show(camembert& pie) {
        RecordingContext drawing;
        pie.DrawRect(drawing, pie.Bounds());
    }
};

TEST_F(PieChartViewTest, SliceLabelsShowValueOrPercentAndName) {
    camembert pie(ViewRect{0, 0, 400, 300});
    graphicElementsCamemberts element;
    element.CreateOnePortionOfCamembertWithName("Loyer", 12.5f, ChartColor{1, 0, 0, 1}, 0, 1, 0, 0, 0);
    // Precision is an upper limit on the decimals: 12.5 is not padded to 12.50, and 3 shows none.
    element.SetPrecision(2);
    EXPECT_EQ(pie.SliceLabel(element, 1), "12.5 : Loyer");
    element.SetValue1(3);
    EXPECT_EQ(pie.SliceLabel(element, 1), "3 : Loyer");
    // Percentages are rounded to a whole number whatever the precision, so 12.6 reads 13.
    element.SetPourcentage1(12.6f);
    pie.SetPourcentages(true);
    EXPECT_EQ(pie.SliceLabel(element, 1), "13 % : Loyer");
    element.SetValue1(0);
    EXPECT_EQ(pie.SliceLabel(element, 1), " : ") << "a slice of nothing names nothing";
    element.SetValue1(1);
    // The cut applies to the whole label, so number, separator and name together come to 254
    // characters.
    element.SetName(std::string(300, 'x'));
    EXPECT_EQ(pie.SliceLabel(element, 1).size(), 254u) << "the label's buffer";
}

TEST_F(PieChartViewTest, TheImageIsATwiceSizedSquareCentredOnATallView) {
    camembert pie(ViewRect{0, 0, 300, 500});
    pie.AddElement(Slice("Tout", 10, ChartColor{0.2, 0.4, 0.8, 1}, 0, kTurn));
    RecordingContext context;
    pie.DrawRect(context, pie.Bounds());
    // From index 4 the recorded numbers hold the target's x, y, width and height. For a 300 by 500
    // view the side is 500 and x is (300 - 500) / 2 = -100, while the bitmap itself has twice that
    // side.
    const auto bitmaps = context.Named("DrawBitmap");
    ASSERT_EQ(bitmaps.size(), 2u) << "the pies and their mirror";
    EXPECT_EQ(bitmaps[0].text, "1000x1000") << "rendered at twice the side below 1024 points";
    EXPECT_EQ(std::vector<double>(bitmaps[0].numbers.begin() + 4, bitmaps[0].numbers.end()),
              (std::vector<double>{-100, 0, 500, 500, 1, 1}))
        << "centred, copied";
    EXPECT_EQ(pie.SizeImage(), 500);
    // k is about 161.29, which puts the mirror at y = -211.29 with a height of 338.71.
    const double k = 500 / 3.1;
    EXPECT_NEAR(bitmaps[1].numbers[5], 0 - k - 50, 1e-6) << "the mirror under the pies";
    EXPECT_NEAR(bitmaps[1].numbers[7], 500 - k, 1e-6);
    EXPECT_EQ(bitmaps[1].numbers[9], 0) << "laid over";
}

TEST_F(PieChartViewTest, TitleBoxesFollowTheTitlesThatMeasure) {
    camembert pie(ViewRect{0, 0, 600, 300});
    // The order matters: setting the third title first makes the type 3, and the two later calls
    // must not lower it.
    pie.SetTitle3("Budget");
    pie.SetTitle2("");
    pie.SetTitle("Ventes");
    EXPECT_EQ(pie.Type(), 3) << "the third title first keeps three series";
    RecordingContext context;
    pie.DrawTitle(context, ViewRect{0, 0, 600, 300});
    std::vector<std::string> texts;
    for (const auto& call : context.Named("ShowText"))
        texts.push_back(call.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"Ventes", ""})) << "two boxes, the second for the empty second title";
    EXPECT_EQ(context.Named("ShowText")[0].face, 1) << "the selected portion's title is bold";
    // With W = 36 and H = 12 the first box starts at x = 150 - 18 - 5.4 - 5 = 121.6 and y = 300 -
    // 50 - 11.4 - 5 = 233.6.
    const auto boxes = context.Named("FillRect");
    ASSERT_EQ(boxes.size(), 2u);
    // Centred at a quarter of the width: L = 150 - W/2 - 0.45 H, the box from L - 5.
    EXPECT_NEAR(boxes[0].numbers[0], 150 - 18 - 0.45 * 12 - 5, 1e-4);
    EXPECT_NEAR(boxes[0].numbers[1], 300 - 50 - 0.95 * 12 - 5, 1e-4);

    context.Clear();
    // Once the first title is empty nothing at all is drawn, although the third one is still set.
    pie.SetTitle("");
    pie.DrawTitle(context, ViewRect{0, 0, 600, 300});
    EXPECT_TRUE(context.Calls().empty());
}

TEST_F(PieChartViewTest, AClickPicksThePortionUnderTheMouse) {
    camembert pie(ViewRect{0, 0, 600, 300});
    auto element = std::make_unique<graphicElementsCamemberts>();
    element->CreateTwoPortionOfCamembertWithName1("Loyer", "Loyer (B)", 5, 5, 0, kTurn, 0, kTurn,
                                                  ChartColor{0.9, 0.3, 0.1, 1});
    // The pointer is taken before the move; the pie then owns the element, and the pointer is good
    // for as long as the pie keeps it.
    graphicElementsCamemberts* both = element.get();
    pie.AddElement(std::move(element));
    Show(pie);
    testing_charts::PostedNames posted;
    const ViewPoint right = OnScreen(pie, 0.79f, 0, 0.24f);
    // Guards the test itself: the point has to land right of the centre before a click on it means
    // anything.
    ASSERT_GT(right.x, 300);
    pie.MouseDown(platform::ChartMouseEvent{right, 2});
    EXPECT_TRUE(both->Select2());
    EXPECT_EQ(pie.Period(), 2);
    EXPECT_EQ(both->NbOfClicks(), 2);
    EXPECT_EQ(posted.names, (std::vector<std::string>{"Loyer (B)"}));

    // The point (2, 2) lies inside the 600-wide image square, but on no slice. Such a click clears
    // the portion's flag, yet the element remains the selected one and no name is posted.
    pie.MouseDown(platform::ChartMouseEvent{ViewPoint{2, 2}, 1});
    EXPECT_FALSE(both->Select2()) << "the background matches nothing";
    EXPECT_EQ(pie.SelectedElement(), both);
    EXPECT_EQ(posted.names.size(), 1u);
}

TEST_F(PieChartViewTest, ATallViewStillFindsThePixelUnderTheMouse) {
    camembert pie(ViewRect{0, 0, 300, 600});
    pie.AddElement(Slice("Moitié", 5, ChartColor{0.1, 0.6, 0.3, 1}, 0, kTurn / 2));
    pie.AddElement(Slice("Reste", 5, ChartColor{0.6, 0.1, 0.3, 1}, kTurn / 2, kTurn));
    Show(pie);
    testing_charts::PostedNames posted;
    // A negative y falls in the second half turn, from pi to 2 pi. Here the square is 600 wide in
    // a 300-wide view, so the shift is 150 sideways and none in height, the reverse of the wide
    // views.
    pie.MouseDown(platform::ChartMouseEvent{OnScreen(pie, 0, -0.15f, 0.23f), 1});
    EXPECT_EQ(posted.names, (std::vector<std::string>{"Reste"})) << "the slice below the centre";
}

TEST_F(PieChartViewTest, TwoNearColoursAreBothSelectedInTurn) {
    camembert pie(ViewRect{0, 0, 600, 300});
    pie.AddElement(Slice("Un", 5, ChartColor{0.5, 0.2, 0.2, 1}, 0, kTurn / 2));
    // The reds differ by 0.005, little more than one step of an 8-bit channel. The click lands on
    // the first slice only, yet both are reported, in the order they were added.
    pie.AddElement(Slice("Deux", 5, ChartColor{0.505, 0.2, 0.2, 1}, kTurn / 2, kTurn));
    Show(pie);
    testing_charts::PostedNames posted;
    pie.MouseDown(platform::ChartMouseEvent{OnScreen(pie, 0, 0.15f, 0.23f), 1});
    EXPECT_EQ(posted.names, (std::vector<std::string>{"Un", "Deux"}));
    EXPECT_EQ(pie.SelectedElement(), pie.GetElements()[1].get()) << "the later one stays";
}

TEST_F(PieChartViewTest, SelectionByNameAndByTheClient) {
    camembert pie(ViewRect{0, 0, 600, 300});
    auto element = std::make_unique<graphicElementsCamemberts>();
    element->CreateTwoPortionOfCamembertWithName1("A1", "A2", 1, 2, 0, 1, 0, 1, ChartColor{});
    graphicElementsCamemberts* first = element.get();
    pie.AddElement(std::move(element));
    testing_charts::PostedNames posted;
    pie.ClearDisplayRequests();
    // Selecting by name asks for one redraw but posts nothing, unlike a click.
    pie.RechercherName("A2");
    EXPECT_TRUE(first->Select2());
    EXPECT_EQ(pie.Period(), 2);
    EXPECT_EQ(pie.CountDisplayRequests(), 1);
    pie.ClearDisplayRequests();
    // An unknown name drops the selected element altogether, where a click on the background keeps
    // it, and asks for no redraw.
    pie.RechercherName("Z");
    EXPECT_EQ(pie.SelectedElement(), nullptr);
    EXPECT_EQ(pie.CountDisplayRequests(), 0);
    EXPECT_TRUE(posted.names.empty());

    pie.SelectElement(first, 1);
    EXPECT_TRUE(first->Select1());
    // A null element clears the current selection. The count of two covers both SelectElement
    // calls, as the failed search before them added none.
    pie.SelectElement(nullptr, 2);
    EXPECT_FALSE(first->Select1());
    EXPECT_EQ(pie.CountDisplayRequests(), 2);
}

TEST_F(PieChartViewTest, ImageViewShowsPrintResolutionAtScreenScale) {
    platform::EPSPDFView view(ViewRect{0, 0, 800, 600});
    RecordingContext context;
    view.DrawRect(context, ViewRect{0, 0, 1000, 800});
    EXPECT_TRUE(context.Calls().empty()) << "no image, nothing drawn";

    view.SetImage(platform::Image(3000, 1500));
    // The image takes 0.24 of its pixel size, so 3000 by 1500 becomes 720 by 360, and shrinks
    // further in proportion if the area is smaller: a width of 360 gives 360 by 180, a height of
    // 100 gives 200 by 100. It sits at the top left of the area passed in, not of the view's own
    // bounds.
    struct Case {
        ViewRect area;
        std::vector<double> to;
    } const cases[] = {
        {ViewRect{0, 0, 1000, 800}, {0, 800 - 360, 720, 360}},
        {ViewRect{10, 20, 360, 500}, {10, 20 + 500 - 180, 360, 180}},
        {ViewRect{0, 0, 1000, 100}, {0, 0, 200, 100}},
    };
    for (const auto& c : cases) {
        context.Clear();
        view.DrawRect(context, c.area);
        const auto drawn = context.Named("DrawBitmap");
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_EQ(std::vector<double>(drawn[0].numbers.begin() + 4, drawn[0].numbers.begin() + 8), c.to)
            << c.area.width << "x" << c.area.height;
        EXPECT_EQ(drawn[0].numbers[8], 0.9);
    }
}

}  // namespace
