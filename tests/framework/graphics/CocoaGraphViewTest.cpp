/*
 * Checks a view that copies a CPGraph into the elements of a platform chart and leaves the drawing
 * and the mouse to that chart. A test fills the graph, makes the view with View(), and loads it
 * through LoadGraph(), a chart type or a type command; until then there is no inner chart to look
 * at. Elements, titles and colours are then read from the inner chart, and selections are followed
 * both ways between it and the view. The drawn and printed results are checked through a recording
 * context and PDF files read back.
 */
#include "framework/graphics/CPPrinting.h"
#include "framework/graphics/CocoaGraphView.h"
#include "platform/charts/camembert.h"
#include "platform/charts/graphicChartsView.h"
#include "platform/charts/graphicClassicalView.h"
#include "platform/charts/graphicElementsCamemberts.h"
#include "platform/charts/graphicLayout.h"
#include "platform/graphics/PdfDocument.h"

#include "tests/framework/graphics/ChartViewTesting.h"
#include "framework/graphics/CPQuartzGraphicEnv.h"
#include "platform/text/TextServices.h"
#include "tests/testing/LocaleTesting.h"
#include "tests/testing/PdfReadBack.h"
#include "tests/testing/PaneHost.h"
#include "tests/testing/RecordingContext.h"
#include "tests/testing/ScriptedPrintPanels.h"
#include "tests/testing/SystemLogCapture.h"
#include "tests/testing/TempFolder.h"
#include "tests/testing/ViewTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using testing_charts::DetailGraph;
using testing_charts::FillSeries;
using testing_charts::LabelItems;
using testing_pstring::P;

class CocoaGraphViewTest : public testing_locale::ParisTest {
protected:
    CocoaGraphViewTest() : host(800, 600) {}
    // The layout is one object shared by all charts, and a load writes its margins there. Putting
    // the default back keeps a test's margins from reaching the tests that run after it.
    void TearDown() override { platform::graphicLayout::Shared() = platform::graphicLayout{}; }

    // Makes the view without loading the graph, so GetChartView() is null until a load; a second
    // call destroys the view made before.
    CocoaGraphView& View() {
        view = std::make_unique<CocoaGraphView>(&graph, nullptr, &host, 1, 0, 0, 600, 400, 0);
        return *view;
    }
    // The chart printed through the print panel into a PDF file there.
    static void PrintToPdf(CocoaGraphView& chart, const std::string& path) {
        // The answer to the print panel is scripted before Print(true) asks for it, and panels
        // stays in scope until printing is over.
        testing_print::ScriptedPrintPanels panels;
        panels.ExpectPrint(path);
        CPPrintFormat format;
        CPPrintHandler handler(&chart, &format);
        handler.Print(true);
    }
    // Positions count from 1, as the graph's items do, while the elements count from 0. The view
    // must have been loaded, or there is no chart to dereference.
    const platform::graphicElementsCharts& Element(std::size_t position) {
        return *view->GetChartView()->GetElements()[position - 1];
    }

    testing_views::PaneHost host;
    DetailGraph graph{1};
    std::unique_ptr<CocoaGraphView> view;
};

TEST_F(CocoaGraphViewTest, NamesCarryTheNotesOfTwoOrThreeSeries) {
    graph.SetSeriesCount(3);
    FillSeries(graph, 1, "Ventes", {10});
    FillSeries(graph, 2, "Achats", {20});
    FillSeries(graph, 3, "Taxes", {30});
    graph.SetSeriesNote(1, P("A"));
    graph.SetSeriesNote(3, P("B"));
    LabelItems(graph, {"L"});
    View().LoadGraph();
    // The type of each element and of the graph is the number of series shown, 3 here and 1 after
    // the reload. A note is appended to its own series' name alone, so series 2, which has none,
    // keeps the bare label.
    EXPECT_EQ(Element(1).Type(), 3);
    EXPECT_EQ(Element(1).Name1(), "L (A)");
    EXPECT_EQ(Element(1).Name2(), "L");
    EXPECT_EQ(Element(1).Name3(), "L (B)");
    EXPECT_EQ(view->GetChartView()->Title3(), "Taxes");
    EXPECT_EQ(view->GetChartView()->TypeOfGraph(), 3);
    EXPECT_EQ(platform::graphicLayout::Shared().leftMargin, 100);
    EXPECT_EQ(platform::graphicLayout::Shared().bottomMargin, 100);

    graph.SetSeriesCount(1);
    view->LoadGraph();
    EXPECT_EQ(Element(1).Type(), 1);
    EXPECT_EQ(Element(1).Name1(), "L") << "a single series never shows its note";
}

TEST_F(CocoaGraphViewTest, PercentagesOfTheAbsoluteTotal) {
    graph.SetSeriesCount(2);
    FillSeries(graph, 1, "Ventes", {-50, 150});
    FillSeries(graph, 2, "Achats", {0, 0});
    View().LoadGraph();
    // The total adds absolute values, 50 + 150 = 200, so -50 counts for 25 percent and 150 for 75;
    // a signed total of 100 would give -50 and 150. A total of zero gives 0 instead of a division
    // by zero.
    EXPECT_FLOAT_EQ(Element(1).Pourcentage1(), 25);
    EXPECT_FLOAT_EQ(Element(2).Pourcentage1(), 75);
    EXPECT_FLOAT_EQ(Element(1).Pourcentage2(), 0) << "a zero total";
    EXPECT_EQ(Element(1).Precision(), 0);
    const platform::ChartColor colour = Element(1).Color1();
    EXPECT_NEAR(colour.red, 20000 / 65536.0, 1e-9);
    EXPECT_NEAR(colour.alpha, 0.8, 1e-9);
}

// Every load logs its kind, its series and each entry, in order, whether it can draw them or not.
TEST_F(CocoaGraphViewTest, ALoadLogsItsKindSeriesAndEveryEntryInOrder) {
    // Series are logged from the last to the first, entries from the first to the last. With four
    // series, more than a chart can show, the lines for single series are absent but the entries
    // are still logged.
    const struct {
        std::int16_t series;
        std::vector<std::string> lines;
    } cases[] = {
        {2,
         {"LoadGraph cCourbeGraph", "LoadGraph Series 2", "LoadGraph Serie 2", "LoadGraph Serie 1",
          "LoadGraph Entries : 3 (2 series)", "LoadGraph Entry 1", "LoadGraph Entry 2", "LoadGraph Entry 3"}},
        {4,
         {"LoadGraph cCourbeGraph", "LoadGraph Series 4", "LoadGraph Entries : 3 (4 series)", "LoadGraph Entry 1",
          "LoadGraph Entry 2", "LoadGraph Entry 3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.series);
        graph.SetSeriesCount(0);
        graph.SetSeriesCount(c.series);
        for (std::int16_t s = 1; s <= c.series; ++s)
            FillSeries(graph, s, "Ventes", {1, 2, 3});
        CocoaGraphView& chart = View();
        // The capture starts once the graph is filled and the view made, so the lines compared are
        // those of the single load that SetChartType sets off.
        testing_log::SystemLogCapture log;
        chart.SetChartType(cp_chart_type::kCurves);
        EXPECT_EQ(log.Lines(), c.lines);
    }
}

// A chart shows one to three series: otherwise the pane, on screen and on paper, says why it is
// empty rather than showing a blank chart.
TEST_F(CocoaGraphViewTest, AGraphItCannotDrawIsExplainedOnScreenAndOnPaper) {
    const struct {
        std::int16_t series;
        const char* text;
    } cases[] = {
        {4, "Un graphique montre trois s\xC3\xA9ries au plus ; 4 sont choisies."},
        {0, "Aucune s\xC3\xA9rie \xC3\xA0 repr\xC3\xA9senter."},
        {2, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.series);
        graph.SetSeriesCount(0);
        graph.SetSeriesCount(c.series);
        for (std::int16_t s = 1; s <= c.series; ++s)
            FillSeries(graph, s, ("S\x8Erie " + std::to_string(s)).c_str(), {10.0 * s, 20.0 * s});
        CocoaGraphView& chart = View();
        chart.LoadGraph();
        EXPECT_EQ(platform::PStringToUtf8(chart.GetEmptyChartText().GetPtr()), c.text);
        ASSERT_NE(chart.GetChartView(), nullptr);
        // The inner chart exists even when there is nothing it can draw; it is hidden, and the
        // view writes the explanation itself. With two series the text is empty and the chart
        // visible.
        EXPECT_EQ(chart.GetChartView()->GetView()->IsHidden(), c.text[0] != 0) << "an empty chart stays out of sight";

        testing_views::RecordingContext context;
        CPQuartzGraphicEnv env(&context, PaneRect{0, 0, 400, 600}, true);
        chart.Draw(&env, PaneRect{0, 0, 400, 600}, PaneRect{0, 0, 400, 600});
        const bool drawn = std::any_of(context.Calls().begin(), context.Calls().end(), [&](const auto& call) {
            return call.name == "ShowText" && call.text == c.text;
        });
        EXPECT_EQ(drawn, c.text[0] != 0);

        if (c.text[0] == 0)
            continue;
        testing_views::ProcessEvents();
        EXPECT_FALSE(testing_views::GrabToPng(host.Widget(), "chart-" + std::to_string(c.series) + "-series").empty());
        testing_files::TempFolder folder;
        const std::string path = folder / "graphique.pdf";
        PrintToPdf(chart, path);
        const std::vector<std::string> pages = testing_print::PdfPageTexts(path);
        ASSERT_EQ(pages.size(), 1u);
        std::string words = c.text;
        // The text read back from the page comes without spaces, so the expected sentence loses
        // its own before the comparison.
        std::erase(words, ' ');
        EXPECT_EQ(pages[0], words) << "the page says it too";
    }
}

// Series 1 has two items and series 2 one. The second element still exists, with 0 and black
// standing in for the value series 2 lacks.
TEST_F(CocoaGraphViewTest, AnItemASeriesLacksTakesZeroAndBlack) {
    graph.SetSeriesCount(2);
    FillSeries(graph, 1, "Ventes", {10, 20});
    FillSeries(graph, 2, "Achats", {30});
    View().LoadGraph();
    EXPECT_EQ(Element(2).Value2(), 0);
    const platform::ChartColor colour = Element(2).Color2();
    EXPECT_EQ(std::vector<double>({colour.red, colour.green, colour.blue}), std::vector<double>({0, 0, 0}));
    EXPECT_EQ(Element(2).Value1(), 20);
}

// When all the values of a series have one colour, the swatch takes it; when they are mixed or
// there are none, it falls back on the series' own colour. Values are set one by one here because
// FillSeries would give the series and its values the same colour. Series 2 is red in both places
// and serves as a control.
TEST_F(CocoaGraphViewTest, TheLegendSwatchShowsTheColourItsSeriesBarsShare) {
    const RGBColor black{0, 0, 0};
    const RGBColor blue{20000, 30000, 50000};
    const RGBColor red{60000, 10000, 0};
    struct Case {
        const char* what;
        std::vector<RGBColor> valueColors;
        RGBColor swatch;
    };
    // A table's series take their header's colour (black here), their values their cells'.
    const Case cases[] = {
        {"every value blue", {blue, blue, blue}, blue},
        {"blue and red values", {blue, red, blue}, black},
        {"no value", {}, black},
    };
    for (const Case& c : cases) {
        graph.SetSeriesCount(0);
        graph.SetSeriesCount(2);
        graph.SetSeriesInfo(1, P("Cat\x8Egorie 1"), black);
        graph.SetSeriesInfo(2, P("Cat\x8Egorie 2"), red);
        for (std::size_t i = 0; i < c.valueColors.size(); ++i) {
            graph.SetValue(1, static_cast<std::int16_t>(i + 1), c.valueColors[i], 10.0 * (i + 1));
            graph.SetValue(2, static_cast<std::int16_t>(i + 1), red, 5.0);
        }
        View().LoadGraph();
        const platform::ChartColor swatch = view->GetChartView()->TitleColor(1);
        EXPECT_NEAR(swatch.red, c.swatch.red / 65536.0, 1e-6) << c.what;
        EXPECT_NEAR(swatch.green, c.swatch.green / 65536.0, 1e-6) << c.what;
        EXPECT_NEAR(swatch.blue, c.swatch.blue / 65536.0, 1e-6) << c.what;
        EXPECT_NEAR(view->GetChartView()->TitleColor(2).red, red.red / 65536.0, 1e-6) << c.what;
    }
}

TEST_F(CocoaGraphViewTest, ChartTypesPickTheViewAndItsDrawing) {
    FillSeries(graph, 1, "Ventes", {10, 20});
    CocoaGraphView& chart = View();
    testing_charts::ViewMessages messages(chart);
    EXPECT_EQ(chart.GetChartView(), nullptr) << "no view before the first load";
    // The drawing mode's bits: 1 depth, 2 flat, 4 points.
    struct Case {
        std::int32_t command;
        bool line;
        std::int64_t mode;
    } const cases[] = {
        {910, true, 2},
        {911, false, 1},
        {912, true, 6},
        {913, false, 6},
    };
    // Mode 6 is flat with points, 2 + 4. Commands 912 and 913 share it and differ just in Line(),
    // so both getters are needed to tell the four types apart.
    for (const Case& c : cases) {
        ASSERT_TRUE(chart.ProcessCommand(c.command));
        // Fetched again after each command, since a change of type can put another view in place,
        // as 914 does below.
        auto* curves = dynamic_cast<platform::graphicClassicalView*>(chart.GetChartView());
        ASSERT_NE(curves, nullptr) << c.command;
        EXPECT_EQ(curves->Line(), c.line) << c.command;
        EXPECT_EQ(curves->Type(), c.mode) << c.command;
        EXPECT_TRUE(curves->Shadow());
        EXPECT_EQ(curves->Profondeur(), 50);
        EXPECT_EQ(curves->Decrochage(), 20);
        bool enabled = false;
        bool marked = false;
        ASSERT_TRUE(chart.ValidateCommand(c.command, enabled, marked));
        EXPECT_TRUE(enabled && marked) << c.command;
    }
    ASSERT_TRUE(chart.ProcessCommand(914));
    EXPECT_NE(dynamic_cast<platform::graphicChartsView*>(chart.GetChartView()), nullptr);
    EXPECT_EQ(messages.messages, (std::vector<std::string>{"1: 0", "1: 1", "1: 2", "1: 3", "1: 4"}));

    bool enabled = true;
    bool marked = true;
    ASSERT_TRUE(chart.ValidateCommand(915, enabled, marked));
    EXPECT_FALSE(enabled);
    EXPECT_FALSE(marked);
    EXPECT_TRUE(chart.ProcessCommand(915));
    EXPECT_EQ(chart.GetChartType(), 4) << "915 does nothing";

    // With no pie view supplied through SetPieView, this type leaves the chart without an inner
    // view, and the amounts are switched off as well.
    chart.SetChartType(cp_chart_type::kPie);
    EXPECT_EQ(chart.GetChartView(), nullptr) << "a pie gets no view";
    EXPECT_EQ(chart.GetColorMode(), 0);
    EXPECT_FALSE(chart.GetShowAmounts());
}

TEST_F(CocoaGraphViewTest, AmountsAndPercentCommandsGoToTheView) {
    FillSeries(graph, 1, "Ventes", {10, 20});
    CocoaGraphView& chart = View();
    chart.LoadGraph();
    struct Case {
        std::int32_t command;
        bool enabled;
        bool marked;
    };
    auto check = [&](const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            // Starting from the opposite values makes a flag left unset show up as a failure.
            bool enabled = !c.enabled;
            bool marked = !c.marked;
            ASSERT_TRUE(chart.ValidateCommand(c.command, enabled, marked)) << c.command;
            EXPECT_EQ(enabled, c.enabled) << c.command;
            EXPECT_EQ(marked, c.marked) << c.command;
        }
    };
    check({{920, true, false}, {921, true, true}, {922, true, true}, {923, true, false}, {924, true, true},
           {925, true, false}});
    // 925 is sent while still enabled. Switching the values off with 924 then disables 925 but
    // leaves it marked, so the choice of percentages is kept.
    EXPECT_TRUE(chart.ProcessCommand(925));
    EXPECT_TRUE(chart.GetChartView()->Pourcentages());
    EXPECT_TRUE(chart.ProcessCommand(924));
    EXPECT_FALSE(chart.GetChartView()->DisplayValues());
    check({{924, true, false}, {925, false, true}});
    bool enabled = false;
    bool marked = false;
    EXPECT_FALSE(chart.ValidateCommand(903, enabled, marked));
}

TEST_F(CocoaGraphViewTest, GraphChangesRebuildOnceWhenTheViewIsNext) {
    FillSeries(graph, 1, "Ventes", {10});
    CocoaGraphView& chart = View();
    chart.LoadGraph();
    // These 199 changes only mark the view as stale. Asking for the elements brings them up to
    // date, so the 200 are there at once and the mark is gone.
    for (std::int16_t item = 2; item <= 200; ++item)
        graph.SetValue(1, item, RGBColor{}, item);
    EXPECT_TRUE(chart.IsStale());
    EXPECT_EQ(chart.GetChartView()->GetElements().size(), 200u);
    EXPECT_FALSE(chart.IsStale());
}

TEST_F(CocoaGraphViewTest, AClickOnABarSelectsAndADoubleClickOpensTheDetail) {
    graph.SetSeriesCount(2);
    FillSeries(graph, 1, "Ventes", {100, 200, 300});
    FillSeries(graph, 2, "Achats", {50, 150, 250});
    LabelItems(graph, {"Janvier", "Mars", "Mai"});
    CocoaGraphView& chart = View();
    testing_charts::ViewMessages messages(chart);
    chart.LoadGraph();
    platform::graphicBaseView& bars = *chart.GetChartView();
    testing_views::RecordingContext context;
    // The chart is drawn before the bar's rectangle is read; keep that order, as the click is
    // aimed at the place found in that drawing. Element 1 is the second item and Rect2 the bar of
    // series 2, hence "3: 2 2".
    bars.DrawRect(context, bars.Bounds());
    const platform::ViewRect hit = bars.GetElements()[1]->Rect2();
    const platform::ViewPoint inside{hit.x + hit.width / 2, hit.y + hit.height / 2};
    bars.MouseDown(platform::ChartMouseEvent{inside, 1});
    EXPECT_EQ(messages.messages, (std::vector<std::string>{"3: 2 2"}));
    EXPECT_TRUE(graph.details.empty());
    bars.MouseDown(platform::ChartMouseEvent{inside, 2});
    EXPECT_EQ(graph.details, (std::vector<std::string>{"2,2"}));

    messages.messages.clear();
    chart.SetSelection(1, 3);
    EXPECT_TRUE(bars.GetElements()[2]->Select1());
    EXPECT_EQ(messages.messages, (std::vector<std::string>{"3: 1 3"}));
    // There are three elements, so item 4 is out of range: the count stays at the one message sent
    // for item 3.
    chart.SetSelection(1, 4);
    EXPECT_EQ(messages.messages.size(), 1u) << "beyond the elements nothing happens";
    chart.ClearSelection();
    EXPECT_EQ(bars.SelectedElement(), nullptr);
}

TEST_F(CocoaGraphViewTest, APieInItsSlotIsFilledForTypeFive) {
    FillSeries(graph, 1, "Ventes", {30, 10});
    LabelItems(graph, {"Janvier", "Mars"});
    CocoaGraphView& chart = View();
    platform::camembert pie(platform::ViewRect{0, 0, 400, 400});
    // The pie must be in its slot before the type is set, because setting the type is what fills
    // it. Of 30 and 10, the first makes 75 percent.
    chart.SetPieView(&pie);
    chart.SetChartType(cp_chart_type::kPie);
    ASSERT_EQ(pie.GetElements().size(), 2u);
    EXPECT_EQ(pie.Title(), "Ventes");
    EXPECT_EQ(pie.GetElements()[0]->Name1(), "Janvier");
    EXPECT_FLOAT_EQ(pie.GetElements()[0]->Pourcentage1(), 75);
    chart.SetSelection(1, 2);
    EXPECT_EQ(pie.SelectedElement(), pie.GetElements()[1].get());
}

// The chart printed through the printing layer into a PDF file, for a person to look at.
TEST_F(CocoaGraphViewTest, PrintsTheChartToAPdfPage) {
    graph.SetSeriesCount(2);
    FillSeries(graph, 1, "Ventes", {1200, 850, -300, 1640}, RGBColor{12000, 22000, 56000});
    FillSeries(graph, 2, "Achats", {-400, 620, 780, 350}, RGBColor{56000, 12000, 9000});
    LabelItems(graph, {"Janvier", "F\x8Evrier", "Mars", "Avril"});
    CocoaGraphView& chart = View();
    chart.LoadGraph();
    testing_files::TempFolder folder;
    const std::string path = folder / "graphique.pdf";
    PrintToPdf(chart, path);
    // Opening the file again shows that printing wrote a readable document; the rendering below
    // must then give one picture for its one page.
    const auto document = platform::PdfDocument::Open(path);
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->PageCount(), 1);
    EXPECT_EQ(testing_views::RenderPdfToPngs(path, "chart-printed").size(), 1u);
}

}  // namespace
