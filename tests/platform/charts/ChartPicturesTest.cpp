// The platform chart views on screen, for a person to look at: bars of one, two and three series
// and steps, curves, areas in depth, points and points only, the pie and the image view.

#include "platform/charts/EPSPDFView.h"
#include "platform/charts/camembert.h"
#include "platform/charts/graphicChartsView.h"
#include "platform/charts/graphicClassicalView.h"
#include "platform/charts/graphicElementsCamemberts.h"
#include "platform/views/PlatformView.h"

#include "tests/platform/charts/ChartTesting.h"
#include "tests/testing/ViewTesting.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <cmath>
#include <memory>
#include <utility>
#include <numbers>
#include <string>
#include <vector>

namespace {

using platform::ChartColor;
using platform::ViewRect;
using testing_charts::ChartTest;

// An alpha of 0.8 lets what lies behind a bar or slice show through in the pictures.
const ChartColor kPictureBlue{0.2, 0.35, 0.85, 0.8};
const ChartColor kPictureRed{0.85, 0.2, 0.15, 0.8};
const ChartColor kPictureGreen{0.15, 0.6, 0.25, 0.8};
const char* const kMonths[] = {"Janvier", "Février", "Mars", "Avril", "Mai", "Juin"};
// The negative values here and in the purchases take the range below zero, so the pictures also
// show hanging bars. Each array needs one value per month.
const float kSales[] = {1200, 850, -300, 1640, 900, 1310};
const float kPurchases[] = {-400, 620, 780, 350, -150, 990};
const float kTaxes[] = {210, 180, 95, 300, 160, 240};

// The widget is brought to the size of the view's bounds before it is grabbed, so the picture has
// the size the view was made with. An empty result of the grab counts as a failure.
void Save(platform::ChartViewBase& view, const std::string& name) {
    QWidget* widget = view.GetView()->GetWidget();
    widget->resize(static_cast<int>(view.Bounds().width), static_cast<int>(view.Bounds().height));
    EXPECT_FALSE(testing_views::GrabToPng(widget, name).empty()) << name;
}

// Elements of one, two or three series, as the chart pane makes them; type 4 makes steps.
void Fill(platform::graphicBaseView& view, int series, bool steps = false) {
    // Titles go from first to third, so the last one set fixes the number of series shown in the
    // legend.
    view.SetTitle("Ventes");
    view.SetColor(kPictureBlue);
    if (series >= 2) {
        view.SetTitle2("Achats");
        view.SetColor2(kPictureRed);
    }
    if (series >= 3) {
        view.SetTitle3("Taxes");
        view.SetColor3(kPictureGreen);
    }
    // The bound matches the six entries of the month and value arrays and must change with them.
    for (int i = 0; i < 6; ++i) {
        // The pie's element type also has the create calls for bars, and the bar and curve views
        // take it as well, so one helper fills them all.
        auto element = std::make_unique<platform::graphicElementsCamemberts>();
        const std::string name = kMonths[i];
        if (series == 1)
            element->CreateOneBarWithName(name, kSales[i], kPictureBlue);
        else if (series == 2)
            element->CreateTwoBarsWithName1(name, name, kSales[i], kPictureBlue, kPurchases[i], kPictureRed);
        else if (steps)
            element->CreateStepsWithName1(name, name, name, kSales[i], kPictureBlue, kPurchases[i], kPictureRed, kTaxes[i], kPictureGreen);
        else
            element->CreateThreeBarsWithName1(name, name, name, kSales[i], kPictureBlue, kPurchases[i], kPictureRed, kTaxes[i],
                                              kPictureGreen);
        element->SetPrecision(0);
        // Adding an element forgets the selection, which is why the selection is made after the
        // loop.
        view.AddElement(std::move(element));
    }
    // Depth and shift are given here explicitly, so the pictures do not depend on the view's
    // defaults.
    view.SetFont("Lucida Grande");
    view.SetProfondeur(50);
    view.SetDecrochage(20);
    // April of the first series is selected.
    view.SelectElement(view.GetElements()[3].get(), 1);
}

class ChartPicturesTest : public ChartTest {};

TEST_F(ChartPicturesTest, Bars) {
    struct Case {
        int series;
        bool steps;
        const char* name;
    } const cases[] = {
        {1, false, "chart-bars-1"},
        {2, false, "chart-bars-2"},
        {3, false, "chart-bars-3"},
        {3, true, "chart-bars-steps"},
    };
    for (const Case& c : cases) {
        // A new view for each case, so no title, colour or selection is carried over from the
        // picture before.
        platform::graphicChartsView view(ViewRect{0, 0, 900, 600});
        Fill(view, c.series, c.steps);
        Save(view, c.name);
    }
}

TEST_F(ChartPicturesTest, CurvesAreasAndPoints) {
    // The settings in the order the chart pane gives them.
    using Setup = void (*)(platform::graphicClassicalView&);
    // The lambdas capture nothing and so convert to plain function pointers. Each gives the full
    // set of switches for its kind of chart on a view just made.
    const std::pair<const char*, Setup> cases[] = {
        {"chart-curves",
         [](platform::graphicClassicalView& view) {
             // Curves: lines in two dimensions without point marks.
             view.SetGraphic3D(false);
             view.SetLine(true);
             view.SetGraphic2D(true);
             view.SetGraphic2D_Pointe(false);
         }},
        {"chart-areas-3d",
         [](platform::graphicClassicalView& view) {
             // Areas in depth: the 3D switch is on, lines and point marks are off.
             view.SetGraphic2D_Pointe(false);
             view.SetGraphic3D(true);
             view.SetLine(false);
         }},
        {"chart-points",
         [](platform::graphicClassicalView& view) {
             // Points joined by lines: the 2D curve is off, lines and point marks are on.
             view.SetGraphic3D(false);
             view.SetLine(true);
             view.SetGraphic2D(false);
             view.SetGraphic2D_Pointe(true);
         }},
        {"chart-points-only",
         [](platform::graphicClassicalView& view) {
             // The same with lines off, so the marks stand alone.
             view.SetGraphic3D(false);
             view.SetLine(false);
             view.SetGraphic2D(false);
             view.SetGraphic2D_Pointe(true);
         }},
    };
    for (const auto& [name, setup] : cases) {
        platform::graphicClassicalView view(ViewRect{0, 0, 900, 600});
        // The view is filled before the switches are set, and both come before the picture is
        // taken.
        Fill(view, 2);
        setup(view);
        view.SetShadow(true);
        Save(view, name);
    }
}

TEST_F(ChartPicturesTest, Pies) {
    constexpr float kTurn = 2 * std::numbers::pi_v<float>;
    // The values add up to 100, so the slices below, each value / 100 of a turn, close the circle.
    const float values[] = {45, 30, 15, 10};
    const char* const names[] = {"Loyer", "Courses", "Énergie", "Loisirs"};
    const ChartColor colours[] = {kPictureBlue, kPictureRed, kPictureGreen, ChartColor{0.9, 0.7, 0.1, 0.8}};
    // Each number of series gets its own pie view, with one title and colour per series.
    for (int series = 1; series <= 3; ++series) {
        platform::camembert pie(ViewRect{0, 0, 900, 600});
        pie.SetTitle("Dépenses 2024");
        pie.SetColor(kPictureBlue);
        if (series >= 2) {
            pie.SetTitle2("Dépenses 2023");
            pie.SetColor2(kPictureRed);
        }
        if (series >= 3) {
            pie.SetTitle3("Dépenses 2022");
            pie.SetColor3(kPictureGreen);
        }
        float start = 0;
        for (int i = 0; i < 4; ++i) {
            // Angles are in radians and build on the slice before: the first slice runs from 0 to
            // 2.83, the second to 4.71, the third to 5.65 and the last to a full turn of 6.28.
            const float end = start + values[i] / 100 * kTurn;
            auto slice = std::make_unique<platform::graphicElementsCamemberts>();
            if (series == 1) {
                // The second slice is pulled out of the pie.
                const float middle = (start + end) / 2;
                // The shift goes along the slice's middle angle so that it moves straight
                // outwards. For the second slice the middle is 3.77, and 0.4 in that direction is
                // about (-0.32, -0.24).
                const float out = i == 1 ? 0.4f : 0;
                slice->CreateOnePortionOfCamembertWithName(names[i], values[i], colours[i], start, end,
                                                           out * std::cos(middle), out * std::sin(middle), 0);
            } else if (series == 2) {
                // Both pies use the same angles. The second value, 3 less, is handed over as a
                // number and does not change the slice's size.
                slice->CreateTwoPortionOfCamembertWithName1(names[i], names[i], values[i], values[i] - 3, start, end,
                                                            start, end, colours[i]);
            } else {
                slice->CreateThreePortionOfCamembertWithName1(names[i], names[i], names[i], values[i], values[i] - 3,
                                                              values[i] + 2, start, end, start, end, start, end,
                                                              colours[i]);
            }
            slice->SetPrecision(0);
            pie.AddElement(std::move(slice));
            // The next slice begins where this one ended, which leaves neither gap nor overlap.
            start = end;
        }
        // Done after all slices are in, since adding one clears the selection.
        pie.SelectElement(pie.GetElements()[0].get(), 1);
        Save(pie, "chart-pie-" + std::to_string(series));
    }
}

TEST_F(ChartPicturesTest, ImageView) {
    // A bar chart rendered for print, shown back at screen scale.
    platform::graphicChartsView bars(ViewRect{0, 0, 600, 400});
    Fill(bars, 2);
    // Must come before GetImage. For a 600 by 400 view it renders a one-bit picture of 2500 by
    // 1666 at 300 dots per inch.
    bars.CreateImage();
    // Declared after the bar chart and so destroyed before it: the chart that made the image
    // outlives the view showing it.
    platform::EPSPDFView view(ViewRect{0, 0, 700, 500});
    view.SetImage(bars.GetImage());
    Save(view, "chart-image-view");
}

}  // namespace
