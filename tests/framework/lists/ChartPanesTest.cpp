/*
 * Checks that a chart, its legend list and the legend's corner pane stay in step over one shared
 * graph, and that a table view picks a chart type by command. The legend tests fill series and
 * label the items before building the legend, then drive the legend or the corner and read the
 * result back from the chart, the header or the recorded drawing. The table test sends command
 * numbers to a subclass that catches the final chart command. Two tests also render their panes to
 * a PNG, which they only require to be non-empty.
 */
#include "framework/graphics/CPGraphView.h"
#include "framework/graphics/CPQuartzGraphicEnv.h"
#include "framework/lists/CPGraphLegend.h"
#include "framework/lists/CPGraphTableView.h"
#include "framework/views/CPMenu.h"

#include "tests/framework/graphics/ChartViewTesting.h"
#include "tests/framework/lists/TablesTesting.h"
#include "tests/testing/LocaleTesting.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/PaneHost.h"
#include "tests/testing/RecordingContext.h"
#include "tests/testing/ViewTesting.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

namespace {

using testing_charts::FillSeries;
using testing_charts::LabelItems;
using testing_charts::ShownTexts;

class ChartLegendTest : public testing_locale::ParisTest {
protected:
    // The chart takes the left 450 of the 700-wide host and the legend starts at 460 with a width
    // of 240, so the two panes do not overlap and the legend ends at the host's right edge.
    ChartLegendTest() : host(700, 400), chart(&graph, nullptr, &host, 1, 0, 0, 450, 400, 0), header(&graph) {}

    // The legend takes its lines from the graph filled so far.
    void MakeLegend() {
        legend = std::make_unique<CPGraphLegendListView>(&graph, &chart, &header, nullptr, &host, 2, 460, 0, 240, 400,
                                                         0);
        // The corner is given the bare legend pointer, so the legend has to be built first. The
        // members' order destroys the corner before the legend.
        corner = std::make_unique<CPGraphLegendListDisplayView>(&graph, &chart, &header, legend.get(), 3);
    }
    // The texts of the legend's line (1 for the first item).
    std::vector<std::string> Line(std::int32_t line) {
        // The context is shared by every call in a test, so without this the texts of earlier
        // lines would come back too.
        context.Clear();
        CPQuartzGraphicEnv env(&context, Rect{0, 0, 20, 240}, true);
        legend->DrawCell(&env, line, 1, Rect{0, 0, 16, 240}, 0, false);
        return ShownTexts(context);
    }
    std::string ColumnTitle() {
        std::int16_t id = 0;
        bool visible = false;
        Str255 title;
        header.GetColumnTitle(1, id, visible, title);
        return testing_pstring::Bytes(title);
    }

    // The declaration order matters: the chart is built on the graph and the host, and the legend
    // and corner on all the members above them, so destruction runs from the corner back to the
    // host.
    testing_views::PaneHost host;
    testing_charts::DetailGraph graph{2};
    CPGraphView chart;
    CPGraphLegendHeader header;
    std::unique_ptr<CPGraphLegendListView> legend;
    std::unique_ptr<CPGraphLegendListDisplayView> corner;
    testing_views::RecordingContext context;
};

TEST_F(ChartLegendTest, RowsShowTheAmountAndATruncatedShare) {
    FillSeries(graph, 1, "Ventes", {0.2, 0, 749.8, -250});
    FillSeries(graph, 2, "Achats", {0, 0, 0, 0});
    LabelItems(graph, {"Janvier", "F\x8Evrier", "Mars", "Avril"});
    // The absolute values add up to 0.2 + 0 + 749.8 + 250 = 1000. The shares are then 0.02%,
    // raised to 1%, a true 0%, 74.98% cut to 74%, and 25% for the negative value.
    MakeLegend();
    EXPECT_EQ(Line(1), (std::vector<std::string>{"1%", "0", "Janvier"})) << "a small value shows 1%";
    EXPECT_EQ(Line(2), (std::vector<std::string>{"0%", "0", "F\xC3\xA9vrier"}));
    EXPECT_EQ(Line(3)[0], "74%") << "truncated";
    EXPECT_EQ(Line(4)[0], "25%") << "shares of the total of absolute values";
    legend->SetSeries(2);
    // The share is the first text when there is one, so without it the amount moves to the front
    // and the line has two texts instead of three.
    EXPECT_EQ(Line(3), (std::vector<std::string>{"0", "Mars"})) << "a zero total shows no share";
}

TEST_F(ChartLegendTest, TheCornerMenuSwitchesTheSeriesAndKeepsTheItem) {
    FillSeries(graph, 1, "Ventes", {10, 20, 30});
    FillSeries(graph, 2, "Achats", {5, 6, 7});
    LabelItems(graph, {"Janvier", "Mars", "Mai"});
    MakeLegend();
    legend->SelectItem(1, 3);
    ASSERT_EQ(legend->GetSelectedItem(), 3);
    EXPECT_EQ(ColumnTitle(), "Ventes");

    PaneRect bounds;
    corner->GetBounds(bounds);
    CPQuartzGraphicEnv env(&context, Rect{0, 0, 16, 16}, true);
    // The strip is measured from the pane's right edge: 20 in from it misses and 5 in hits. A miss
    // has to answer false, and no chooser is waiting yet for a menu.
    EXPECT_FALSE(corner->Click(&env, PanePoint{2, static_cast<std::int16_t>(bounds.right - 20)}, 1, 1, 0))
        << "outside the strip";
    std::vector<std::string> items;
    // Set up before the click, because the menu opens and is answered while Click is still
    // running.
    testing_views::PopupChooser chooser([&](QWidget* popup) {
        auto* menu = qobject_cast<QMenu*>(popup);
        ASSERT_NE(menu, nullptr);
        for (QAction* action : menu->actions())
            items.push_back(action->text().toStdString() + (action->isChecked() ? " *" : ""));
        // Actions count from 0 and series from 1, so entry 1 is series 2.
        menu->setActiveAction(menu->actions().at(1));
        QTest::keyClick(menu, Qt::Key_Return);
    });
    EXPECT_TRUE(corner->Click(&env, PanePoint{2, static_cast<std::int16_t>(bounds.right - 5)}, 1, 1, 0));
    EXPECT_TRUE(chooser.Acted());
    EXPECT_EQ(items, (std::vector<std::string>{"Ventes *", "Achats"}));
    EXPECT_EQ(legend->GetSeries(), 2);
    EXPECT_EQ(ColumnTitle(), "Achats");
    // Item 3 was selected under series 1 and has to survive the switch, while the chart follows to
    // series 2.
    EXPECT_EQ(legend->GetSelectedItem(), 3);
    EXPECT_EQ(chart.GetSelectedSeries(), 2);
}

TEST_F(ChartLegendTest, ARowClickSelectsInTheChartAndADoubleClickOpensTheDetail) {
    FillSeries(graph, 1, "Ventes", {10, 20, 30});
    LabelItems(graph, {"Janvier", "Mars", "Mai"});
    MakeLegend();
    EXPECT_TRUE(legend->HandleClick(1, Point{}, false, 0));
    EXPECT_EQ(chart.GetSelectedItem(), 2);
    // A single click moves the selection without opening the detail; the double click below
    // records it as series and item, "1,3".
    EXPECT_TRUE(graph.details.empty());
    EXPECT_TRUE(legend->HandleClick(2, Point{}, true, 0));
    EXPECT_EQ(graph.details, (std::vector<std::string>{"1,3"}));
    legend->SetSeries(5);
    EXPECT_EQ(legend->GetSeries(), 1) << "a series the graph lacks is ignored";
}

// A chart with its legend list and corner pane, for a person to look at.
TEST_F(ChartLegendTest, PictureOfAChartWithItsLegend) {
    FillSeries(graph, 1, "Ventes", {1200, 850, 300, 1640, 900, 1310}, RGBColor{12000, 22000, 56000});
    FillSeries(graph, 2, "Achats", {400, 620, 780, 350, 150, 990}, RGBColor{56000, 12000, 9000});
    LabelItems(graph, {"Janvier", "F\x8Evrier", "Mars", "Avril", "Mai", "Juin"});
    MakeLegend();
    chart.SetSelection(1, 4);
    testing_views::ProcessEvents();
    EXPECT_FALSE(testing_views::GrabToPng(host.Widget(), "chart-legend").empty());
}

// Notes the table window's chart command and the chart type it finds.
class ChartTable : public CPGraphTableView {
public:
    using CPGraphTableView::CPGraphTableView;
    // Answers 903 itself, so the base never charts in the test; other commands keep the base's
    // behaviour.
    bool ProcessCommand(std::int32_t command) override {
        if (command == 903) {
            // Read at the moment the command arrives, which shows whether the type was already
            // changed by then.
            charted.push_back(GetChartType());
            return true;
        }
        return CPGraphTableView::ProcessCommand(command);
    }
    std::vector<int> charted;
};

TEST(ChartTableViewTest, ChartTypeCommandsChooseThenChart) {
    testing_views::PaneHost host(400, 300);
    testing_tables::TextTable table;
    testing_tables::NamedHeader rows(table, true, 2, "R");
    testing_tables::NamedHeader columns(table, false, 2, "C");
    table.SetRowHeader(&rows);
    table.SetColumnHeader(&columns);
    ChartTable view(nullptr, table, nullptr, &columns, &rows, &host, nullptr, 1, 0, 0, 400, 300);
    view.CreatePanes();
    // 913 is left to the base, which sets type 3 and then comes back through the overridden
    // ProcessCommand with 903. The single recorded 3 shows both the order and that charting ran
    // once.
    EXPECT_TRUE(view.ProcessCommand(913));
    EXPECT_EQ(view.GetChartType(), 3);
    EXPECT_EQ(view.charted, (std::vector<int>{3}));
    // Both start as true so that the false answers for 915 must have been written by
    // ValidateCommand.
    bool enabled = true;
    bool marked = true;
    ASSERT_TRUE(view.ValidateCommand(915, enabled, marked));
    EXPECT_FALSE(enabled);
    EXPECT_FALSE(marked);
    ASSERT_TRUE(view.ValidateCommand(913, enabled, marked));
    EXPECT_TRUE(marked);

    CPMenu menu;
    const std::int16_t count = view.BuildLineMenu(menu);
    // The returned count is also the number of the last item, since items count from 1; the chart
    // command is expected there.
    ASSERT_EQ(count, menu.CountItems());
    Str255 text;
    menu.GetItemText(count, text);
    EXPECT_EQ(testing_pstring::Bytes(text), "G\x8En\x8Erer un graphique");
    testing_views::ProcessEvents();
    EXPECT_FALSE(testing_views::GrabToPng(host.Widget(), "chart-table-view").empty());
}

}  // namespace
