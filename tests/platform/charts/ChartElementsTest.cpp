/*
 * Checks the data side of the charts without drawing: number texts, the fields that the create
 * calls fill, and the meshes of pie slices. The number tests pin the text for a value and
 * precision, also under a locale with a decimal comma. The element tests show that one object can
 * be created again as another type and keeps what that type does not use. The slice tests read
 * points and normals by ring and column, where column 0 and the last one belong to the cut faces
 * and those between follow the arc.
 */
#include "platform/charts/ChartNumbers.h"
#include "platform/charts/graphicElementsCamemberts.h"
#include "platform/charts/graphicElementsCharts.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <numbers>
#include <string>

namespace {

using platform::ChartColor;
using platform::GLMesh;
using platform::GLPoint;
using platform::graphicElementsCamemberts;
using platform::graphicElementsCharts;

TEST(ChartNumbers, TrailingZerosAndPointGo) {
    struct Case {
        // -99 only picks the function to call. It must differ from the real precisions in the
        // table, which include -1.
        int precision;  // -99: FormatChartNumber
        double value;
        const char* text;
    } const cases[] = {
        {-99, 12.5, "12.5"}, {-99, 3.0, "3"},   {-99, 0.0, "0"},     {-99, -0.25, "-0.25"},
        {-99, 1500, "1500"}, {-99, 2000, "2000"}, {-99, 0.5, "0.5"},
        {2, 7.0, "7"},       {2, 7.25, "7.25"}, {0, 7.6, "8"},       {0, 1500, "1500"},
        {2, 12.5, "12.5"},   {2, 3, "3"},       {1, 0.04, "0"},      {16, 0.1, "0.1"},
        {-1, 2.5, "2.5"},    {0, 100, "100"},
    };
    for (const Case& c : cases) {
        // Zeros are dropped only after the point: 1500 keeps its own, while 0.04 at one decimal
        // becomes 0.0 and then 0. Rounding comes first, so 7.6 at precision 0 gives 8.
        const std::string text = c.precision == -99 ? platform::FormatChartNumber(c.value)
                                                    : platform::FormatChartNumberPrecision(c.precision, c.value);
        EXPECT_EQ(text, c.text) << c.value << " at precision " << c.precision;
    }
}

TEST(ChartNumbers, PointWhateverTheProcessLocale) {
    // Copied into a string, because the pointer returned by setlocale may no longer be valid after
    // the next call.
    const std::string former = std::setlocale(LC_NUMERIC, nullptr);
    // When the locale is not installed the call returns null and changes nothing, so the skip
    // needs no restoring.
    if (std::setlocale(LC_NUMERIC, "fr_FR.UTF-8") == nullptr)
        GTEST_SKIP() << "no French locale installed";
    EXPECT_EQ(platform::FormatChartNumber(12.5), "12.5");
    EXPECT_EQ(platform::FormatChartNumberPrecision(2, 7.25), "7.25");
    // The locale belongs to the process, so it is put back for the tests that follow.
    std::setlocale(LC_NUMERIC, former.c_str());
}

TEST(ChartElements, CreateFillsTheValuesOfItsTypeAndKeepsTheOthers) {
    const ChartColor red{1, 0, 0, 0.8};
    const ChartColor green{0, 1, 0, 0.5};
    const ChartColor blue{0, 0, 1, 1};
    graphicElementsCharts element;
    EXPECT_EQ(element.Type(), 0);
    EXPECT_EQ(element.NbOfClicks(), 1);
    EXPECT_EQ(element.Precision(), 6);
    // Fills all three places first, so that the create for one bar below has old values to leave
    // alone.
    element.CreateThreeBarsWithName1("a", "b", "c", 1, red, 2, green, 3, blue);
    element.SetPourcentage1(40);
    EXPECT_EQ(element.Type(), 3);
    element.CreateOneBarWithName("Mars", 250, green);
    EXPECT_EQ(element.Type(), 1);
    EXPECT_EQ(element.Pourcentage1(), 0) << "a create clears its percentages";
    EXPECT_EQ(element.Color1().alpha, 0.5) << "the colour keeps its own alpha";
    EXPECT_EQ(element.Value2(), 2) << "values the type does not use stay";
    EXPECT_EQ(element.Name3(), "c");

    graphicElementsCharts steps;
    // Steps use the same three places as three bars. Only the type, 4 instead of 3, tells them
    // apart.
    steps.CreateStepsWithName1("a", "b", "c", 1, red, 2, green, 3, blue);
    EXPECT_EQ(steps.Type(), 4);
    for (int place = 1; place <= 3; ++place)
        EXPECT_EQ(steps.ValueOf(place), float(place)) << "the steps fill what three bars fill";
    steps.SetName("un");
    EXPECT_EQ(steps.Name1(), "un");
    steps.SetName1("deux");
    EXPECT_EQ(steps.Name(), "deux") << "name and name1 are one field";
}

// Distance from a centre in the plane of the base; the height z is left out.
float Radius(const GLPoint& point, float x, float y) {
    return std::hypot(point.x - x, point.y - y);
}

TEST(PieSlices, MeshesHoldTheirRowsAndShapeTheSlice) {
    graphicElementsCamemberts one;
    // After the value and colour come the start and end angles in radians, then the shift of the
    // slice, here none.
    one.CreateOnePortionOfCamembertWithName("Loyer", 300, ChartColor{1, 0, 0, 1}, 0, 1, 0, 0, 0);
    const GLMesh& points = one.Point1();
    // Row 0 is the centre and row 25 the rim. Of the 43 columns, 1 to 41 follow the arc, and 0 and
    // 42 are the outer edges of the cut faces. Column 20 lies on the arc.
    ASSERT_EQ(points.size(), 28u);
    EXPECT_EQ(points[0].size(), 43u);
    EXPECT_NEAR(Radius(points[25][20], 0, 0), 0.585, 0.002) << "the rim of a single pie";
    EXPECT_NEAR(points[0][20].z, 0.239, 0.001) << "the dome's centre";
    EXPECT_EQ(points[25][20].z, 0) << "the last ring lies on the base";
    EXPECT_EQ(points[10][0].z, 0) << "the cut faces' outer columns lie on the base";
    EXPECT_TRUE(one.Point2().empty());

    graphicElementsCamemberts two;
    two.CreateTwoPortionOfCamembertWithName1("A", "B", 1, 2, 0, 1, 0, 1, ChartColor{0, 0, 1, 1});
    EXPECT_TRUE(two.Point3().empty()) << "no third mesh for two portions";
    // Two pies stand side by side, centred at -0.79 and 0.79. With a radius of 0.532 they leave
    // about 0.52 between them.
    EXPECT_NEAR(two.Point1()[0][20].x, -0.79, 0.001);
    EXPECT_NEAR(two.Point2()[0][20].x, 0.79, 0.001);
    EXPECT_NEAR(Radius(two.Point2()[25][20], 0.79f, 0), 0.532, 0.002);

    graphicElementsCamemberts three;
    three.CreateThreePortionOfCamembertWithName1("A", "B", "C", 1, 2, 3, 0, 1, 0, 1, 0, 1, ChartColor{});
    EXPECT_NEAR(three.Point1()[0][20].x, -1.129, 0.001);
    EXPECT_NEAR(three.Point2()[0][20].x, 0, 0.001);
    EXPECT_NEAR(three.Point3()[0][20].x, 1.129, 0.001);
    // Three pies are smaller again: centres 1.129 apart and a radius of 0.425 leave about 0.28
    // between neighbours.
    EXPECT_NEAR(Radius(three.Point3()[25][20], 1.129f, 0), 0.425, 0.002);
    EXPECT_EQ(three.Name2(), "B");
    EXPECT_EQ(three.Color3().blue, 0);
}

// A normal of a cut face has no height and length 1. One holding NaN fails too, since comparisons
// with NaN are false.
bool Horizontal(const GLPoint& normal) {
    return normal.z == 0 && std::abs(std::hypot(normal.x, normal.y) - 1) < 1e-5;
}

TEST(PieSlices, AZeroSliceAndTheCentreRingGetUprightNormals) {
    graphicElementsCamemberts empty;
    // Start and end are the same angle, so the top cells have no area. A normal computed from
    // their sides would have length 0, and dividing by it would give NaN.
    empty.CreateOnePortionOfCamembertWithName("Vide", 0, ChartColor{}, 1.2f, 1.2f, 0, 0, 0);
    const GLMesh& normals = empty.V_normal1();
    // A cell lies between columns j and j + 1, so 43 columns make cells 0 to 41. The first and
    // last are the cut faces.
    for (int i = 0; i < 25; ++i) {
        for (int j = 0; j <= 41; ++j) {
            const GLPoint& n = normals[i][j];
            ASSERT_FALSE(std::isnan(n.x) || std::isnan(n.y) || std::isnan(n.z)) << i << "," << j;
            if (j == 0 || j == 41)
                EXPECT_TRUE(Horizontal(n)) << "cut face " << i << "," << j;
            else
                EXPECT_EQ(n.z, 1) << "top " << i << "," << j;
        }
    }

    graphicElementsCamemberts slice;
    slice.CreateOnePortionOfCamembertWithName("Part", 1, ChartColor{}, 0.5f, 2.0f, 0, 0, 0);
    // At the centre the inner edge of each cell shrinks to one point even for a real slice, so
    // these normals must be set straight up.
    for (int j = 1; j <= 40; ++j)
        EXPECT_EQ(slice.V_normal1()[0][j].z, 1) << "the centre ring's cell " << j;
    EXPECT_TRUE(Horizontal(slice.V_normal1()[0][0]));
    EXPECT_TRUE(Horizontal(slice.V_normal1()[0][41]));
    EXPECT_LT(std::abs(slice.V_normal1()[10][20].z), 1) << "the dome leans away from the centre";
}

TEST(PieSlices, AWholeCircleClosesOnItself) {
    graphicElementsCamemberts whole;
    // Columns 1 and 41 are the ends of the arc, a full turn apart. They agree only within
    // rounding, as the float nearest to 2π is not exact.
    whole.CreateOnePortionOfCamembertWithName("Tout", 100, ChartColor{}, 0, 2 * std::numbers::pi_v<float>, 0, 0, 0);
    for (int i = 0; i <= 25; ++i) {
        const GLPoint& first = whole.Point1()[i][1];
        const GLPoint& last = whole.Point1()[i][41];
        EXPECT_NEAR(first.x, last.x, 1e-5);
        EXPECT_NEAR(first.y, last.y, 1e-5);
    }
}

}  // namespace
