// The chart window of an analysis table: its settings shared by the group's charts, the values
// panel, its single printed page and its menu while it is in front.

#include "app/account/analyses/QLRGraph.h"

#include "app/shell/QLRContainer.h"
#include "app/shell/QLRWindow.h"

#include "framework/lists/CPTable.h"
#include "framework/lists/CPTableView.h"
#include "framework/views/CPMenuBar.h"
#include "platform/time/Timer.h"
#include "tests/documents/group/GroupTesting.h"
#include "tests/framework/lists/TablesTesting.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/PaneHost.h"
#include "tests/testing/PdfReadBack.h"
#include "tests/testing/ScriptedPrintPanels.h"
#include "tests/testing/ScriptedPrompts.h"
#include "tests/testing/TempFolder.h"
#include "tests/testing/ViewTesting.h"

#include <gtest/gtest.h>

#include <QWidget>

namespace {

// Monthly amounts of three categories.
class MonthTable : public CPTable {
public:
    double ComputeCell(std::int16_t row, std::int16_t column, std::int16_t, RGBColor& color, std::uint8_t&,
                       std::uint8_t&) override {
        // The red step is 20000 a row and is cast to 16 bits: row 3 gives 60000, while a fourth
        // row would give 80000 and wrap past 65535.
        color = RGBColor{static_cast<std::uint16_t>(20000 * row), 30000, 50000};
        // Odd columns get 75 more, so a row zigzags instead of rising evenly: row 1 reads 215,
        // 180, 295 for columns 1 to 3.
        return 100.0 * row + 40.0 * column + (column % 2) * 75.0;
    }
};

class CategoryRows : public testing_tables::NamedHeader {
public:
    // \x8E is é in Mac Roman; the escape ends there because g is no hexadecimal digit. A following
    // letter from a to f would be read into it.
    explicit CategoryRows(CPTable& table) : NamedHeader(table, true, 3, "Cat\x8Egorie ") {}
};

class MonthColumns : public testing_tables::CountedHeader {
public:
    explicit MonthColumns(CPTable& table) : CountedHeader(table, false, 6) {}
    // Entries count from 1, hence the entry - 1 into the names. For a month, style and color stay
    // as the caller passed them; other entries go to the base class.
    void GetEntryName(std::int16_t entry, StringPtr text, std::uint8_t& style, RGBColor& color) override {
        static const char* const kMonths[] = {"Janvier", "F\x8Evrier", "Mars", "Avril", "Mai", "Juin"};
        if (entry >= 1 && entry <= own)
            CopyPString(text, testing_pstring::P(kMonths[entry - 1]), 255);
        else
            CountedHeader::GetEntryName(entry, text, style, color);
    }
};

// Answers command 100, which the chart window leaves to the application container.
class CommandContainer : public testing_group::TestApplication {
public:
    bool ValidateCommand(std::int32_t command, bool& enabled, bool&) override {
        asked.push_back(command);
        enabled = true;
        return true;
    }
    bool ProcessCommand(std::int32_t command) override {
        performed.push_back(command);
        return true;
    }

    std::vector<std::int32_t> asked;
    std::vector<std::int32_t> performed;
};

// Members are built from top to bottom and destroyed in reverse, so each one must stand below
// those whose address it takes. A test's own chart is a local and goes before them.
class GraphTest : public ::testing::Test {
protected:
    GraphTest() {
        view.SetLineCount(1);
        view.GetSelection()->SelectLeftEntry(1, 0);
        view.GetSelection()->SelectLeftEntry(2, 0x0100);
    }

    // Sets the menu bar before Open and runs the pending events after it, so that tests read
    // settled sizes. A null owner gives a chart without a group. The caller owns the chart.
    std::unique_ptr<QLRGraph> OpenChart(QLRUserPreferences* owner) {
        auto graph = std::make_unique<QLRGraph>(nullptr, owner, view, testing_pstring::P("Soldes par cat\x8Egorie"), 7);
        graph->SetMenuBar(&bar);
        graph->Open(nullptr);
        testing_views::ProcessEvents();
        return graph;
    }

    static QWidget* WindowWidget(QLRGraph& graph) {
        return graph.GetWindow()->GetMainView()->GetWidget()->window();
    }

    // The menu bar's menus are widgets.
    bool application = (platform::EnsureApplication(), true);
    testing_group::ParisPin pin;
    testing_files::TempFolder temp;
    testing_prompts::ScriptedPrompts prompts;
    testing_group::TestApplication app;
    testing_group::TestGroup group{&app};
    CPMenuBar bar;
    testing_views::PaneHost host{600, 300};
    MonthTable table;
    CategoryRows rows{table};
    MonthColumns columns{table};
    CPTableView view{table, nullptr, &columns, &rows, &host, nullptr, 1, 0, 0, 600, 300};
};

TEST_F(GraphTest, TwoChartsOfOneGroupShareTheirSettings) {
    {
        // The first chart ends with this block, before the second opens, so its settings can reach
        // the second only through the group.
        auto first = OpenChart(&group);
        EXPECT_EQ(first->GetChartView()->GetChartType(), 4) << "bars by default";
        EXPECT_TRUE(first->ObeyCommand(chart_command::kCurves));
        EXPECT_TRUE(first->ObeyCommand(chart_command::kValueTable));
    }
    auto second = OpenChart(&group);
    EXPECT_EQ(second->GetChartView()->GetChartType(), 0);
    EXPECT_FALSE(second->IsValuesPanelShown());

    // Without a group the defaults apply, and nothing is kept.
    {
        auto loose = OpenChart(nullptr);
        EXPECT_EQ(loose->GetChartView()->GetChartType(), 4);
        loose->ObeyCommand(chart_command::kCurves + 1);
    }
    EXPECT_EQ(OpenChart(nullptr)->GetChartView()->GetChartType(), 4);
}

TEST_F(GraphTest, HidingTheValuesPanelWidensTheChartByTheLegendsWidth) {
    auto graph = OpenChart(nullptr);
    QLRGraphView& chart = *graph->GetChartView();
    PaneRect content;
    graph->GetWindow()->GetContentBounds(content);
    const std::int32_t width = content.right - content.left;
    // The 220 is the legend and the 1 the split keeps between the panes: the width test below
    // writes it as width - 1 - kLegendWidth, which puts kLegendWidth at 219. A content 800 wide
    // gives a chart of 580.
    EXPECT_EQ(chart.GetWidth(), width - 220);
    EXPECT_EQ(graph->GetLegendList()->GetWidth(), QLRGraph::kLegendWidth);
    std::int16_t left = 0;
    std::int16_t top = 0;
    graph->GetLegendList()->GetPosition(left, top);
    EXPECT_EQ(left, width - QLRGraph::kLegendWidth);
    EXPECT_FALSE(testing_views::GrabToPng(WindowWidget(*graph), "chart-window").empty());

    bool enabled = false;
    bool checked = false;
    ASSERT_TRUE(graph->FindCommandStatus(chart_command::kValueTable, enabled, checked));
    EXPECT_TRUE(checked);
    graph->ObeyCommand(chart_command::kValueTable);
    testing_views::ProcessEvents();
    // The chart gains the legend's 219 but not the 1 beside it: with a content 800 wide it goes
    // from 580 to 799.
    EXPECT_EQ(chart.GetWidth(), width - 220 + QLRGraph::kLegendWidth);
    EXPECT_FALSE(graph->GetLegendList()->IsVisible());
    EXPECT_FALSE(testing_views::GrabToPng(WindowWidget(*graph), "chart-window-without-values").empty());
    // Sets the state outright, where the command toggles it. No events run before the next checks,
    // so the panes must be laid out within the call.
    graph->ShowValuesPanel(true);
    EXPECT_EQ(chart.GetWidth(), width - 220);
    EXPECT_TRUE(graph->GetLegendList()->IsVisible());
}

TEST_F(GraphTest, TheChartTakesEveryChangeOfWidthAndTheLegendKeepsItsOwn) {
    auto graph = OpenChart(nullptr);
    QLRGraphViewDivider& divider = *graph->GetDivider();
    const CPPaneContainer* panes = &divider;
    EXPECT_EQ(divider.GetParent(), static_cast<CPPaneContainer*>(graph->GetSplitView()));
    EXPECT_EQ(graph->GetChartView()->GetParent(), panes);
    EXPECT_EQ(graph->GetLegendList()->GetParent(), panes);
    EXPECT_EQ(divider.GetPaneMinimumSize(2), 100);
    EXPECT_EQ(divider.GetPaneMaximumSize(2), 1000);

    PaneRect frame;
    graph->GetWindow()->GetFrame(frame);
    struct Step {
        std::int16_t widen;
        bool valuesShown;
    };
    // Wider and narrower, with and without the values panel.
    for (const Step step : {Step{200, true}, Step{-150, true}, Step{120, false}, Step{-300, false}, Step{0, true}}) {
        // The panel changes before the frame does, so a hidden legend is also tested against a
        // resize, and the last step, with 0, tests its return alone.
        graph->ShowValuesPanel(step.valuesShown);
        // The steps add up: the right edge stands at +200, +50, +170, -130 and -130 from where it
        // began.
        frame.right = static_cast<std::int16_t>(frame.right + step.widen);
        graph->GetWindow()->SetFrame(frame);
        testing_views::ProcessEvents();
        PaneRect content;
        graph->GetWindow()->GetContentBounds(content);
        const std::int32_t width = content.right - content.left;
        EXPECT_EQ(graph->GetSplitView()->GetWidth(), width);
        const std::int32_t legend = step.valuesShown ? QLRGraph::kLegendWidth : 0;
        EXPECT_EQ(graph->GetChartView()->GetWidth(), width - 1 - legend) << "widened by " << step.widen;
        // Hidden, the legend reports 0 and its left edge sits at the content's right edge; shown,
        // it keeps 219 whatever the window does.
        EXPECT_EQ(graph->GetLegendList()->GetWidth(), legend) << "widened by " << step.widen;
        std::int16_t left = 0;
        std::int16_t top = 0;
        graph->GetLegendList()->GetPosition(left, top);
        EXPECT_EQ(left, width - legend);
    }
}

TEST_F(GraphTest, AChartOpenedInAGivenPaneFillsItAndLeavesTheWindowToItsOwner) {
    const PaneRect frame{0, 0, 400, 900};
    // Window and pane are declared outside the inner block so that they outlive the chart and can
    // be looked at after it.
    QLRWindow window(3, cp_window::kDocument, nullptr, nullptr, cp_window::kResizable, &frame);
    CPContainerView pane(&window, nullptr, 9, 100, 50, 600, 300, 0);
    {
        QLRGraph graph(nullptr, nullptr, view, testing_pstring::P("Soldes"), 7);
        graph.SetMenuBar(&bar);
        // With a pane given, the chart puts its split view there and takes the pane's 600 as its
        // width, not the window's; 220 of it go to legend and gap, leaving 380.
        graph.Open(&window, &pane);
        testing_views::ProcessEvents();
        EXPECT_EQ(graph.GetWindow(), &window);
        EXPECT_EQ(graph.GetSplitView()->GetParent(), static_cast<CPPaneContainer*>(&pane));
        EXPECT_EQ(graph.GetSplitView()->GetWidth(), 600);
        EXPECT_EQ(graph.GetChartView()->GetWidth(), 600 - 220);
        EXPECT_FALSE(window.IsVisible()) << "a window given is shown by its owner";
    }
    EXPECT_EQ(pane.CountPanes(), 0u) << "the panes went with the chart";
    EXPECT_FALSE(window.IsVisible());
}

TEST_F(GraphTest, PrintingGoesThroughTheChartsOwnHandlerOnOnePage) {
    auto graph = OpenChart(nullptr);
    std::unique_ptr<CPPrintHandler> handler = graph->NewPrintHandler();
    auto* own = dynamic_cast<QLRGraphPrintHandler*>(handler.get());
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->GetPrintable(), graph.get());
    // Compares addresses: the handler must point at the chart's own format, not at a copy with
    // equal values.
    EXPECT_EQ(own->GetFormat(), &graph->GetPrintFormat()) << "the window's page setup holds";
    EXPECT_EQ(testing_pstring::Bytes(own->GetTitle()), "Soldes par cat\x8Egorie");

    testing_print::ScriptedPrintPanels panels;
    const std::string path = (temp.Path() / "chart.pdf").string();
    panels.ExpectPrint(path);
    EXPECT_TRUE(graph->ObeyCommand(print_command::kPrint));
    const std::vector<std::string> pages = testing_print::PdfPageTexts(path);
    ASSERT_EQ(pages.size(), 1u);
    // The read-back text runs without spaces: the title heads the page, then the chart.
    EXPECT_EQ(pages[0].rfind("Soldesparcat\u00e9gorie", 0), 0u) << pages[0];
    EXPECT_NE(pages[0].find("Janvier"), std::string::npos) << pages[0];
}

TEST_F(GraphTest, ThePreviewShowsTheChartsPageUnderItsTitleAndGoesWithTheChart) {
    auto graph = OpenChart(nullptr);
    ASSERT_TRUE(graph->ObeyCommand(print_command::kPrintPreview));
    testing_views::ProcessEvents();
    QLRPrintPreview* preview = graph->GetPrintPreview();
    ASSERT_NE(preview, nullptr);
    ASSERT_NE(preview->GetWindow(), nullptr);
    EXPECT_EQ(preview->CountPages(), 1);
    QWidget* widget = preview->GetWindow()->GetNSWindow()->GetWidget();
    // The title is Mac Roman inside and UTF-8 in the widget: the single byte 8E becomes C3 A9, and
    // C3 A7 is the ç.
    EXPECT_EQ(widget->windowTitle().toStdString(), "Soldes par cat\xC3\xA9gorie {Aper\xC3\xA7u}");
    EXPECT_FALSE(testing_views::GrabToPng(widget, "chart-window-preview").empty());

    // Closed by its window, the chart forgets it; a new one takes the place of the last.
    preview->ObeyCommand(cp_window::kCloseCommand);
    EXPECT_EQ(graph->GetPrintPreview(), nullptr);
    graph->ObeyCommand(print_command::kPrintPreview);
    graph->ObeyCommand(print_command::kPrintPreview);
    ASSERT_NE(graph->GetPrintPreview(), nullptr);
    graph.reset();  // takes the open preview down with it
}

TEST_F(GraphTest, CommandHundredIsTheApplicationContainers) {
    CommandContainer container;
    container.Init();
    ASSERT_EQ(GetGlobalContainer(), &container);
    auto graph = OpenChart(nullptr);
    bool enabled = false;
    bool checked = false;
    EXPECT_TRUE(graph->FindCommandStatus(100, enabled, checked));
    EXPECT_TRUE(enabled);
    EXPECT_TRUE(graph->ObeyCommand(100));
    // The status query asks once and ObeyCommand goes straight to performing, so each list holds a
    // single 100.
    EXPECT_EQ(container.asked, std::vector<std::int32_t>{100});
    EXPECT_EQ(container.performed, std::vector<std::int32_t>{100});
}

TEST_F(GraphTest, WhatTheChartOpensGoesWithIt) {
    struct Detail : CPLifeDependant {
        Detail(CPLifeControler* chart, bool& gone) : CPLifeDependant(chart), gone(gone) {}
        ~Detail() override { gone = true; }
        bool& gone;
    };
    // Declared before the chart because Detail's destructor writes to it through a reference while
    // the chart is being destroyed.
    bool gone = false;
    auto graph = OpenChart(nullptr);
    // No pointer is kept: the dependant's link to the chart, made in its base constructor, is what
    // gets it deleted.
    new Detail(graph.get(), gone);
    graph.reset();
    EXPECT_TRUE(gone);
}

TEST_F(GraphTest, APrintedChartHasOnePage) {
    auto graph = OpenChart(nullptr);
    for (const Rect& page : {Rect{0, 0, 800, 600}, Rect{0, 0, 100, 5000}}) {
        std::uint16_t across = 0;
        std::uint16_t down = 0;
        bool acrossFirst = true;
        // Starting from 0 shows that both counts are really written. Two pages of very different
        // shape must both give 1 by 1.
        graph->GetPageRange(page, across, down, acrossFirst);
        EXPECT_EQ(across, 1);
        EXPECT_EQ(down, 1);
    }
}

TEST_F(GraphTest, TheChartMenuIsInTheBarOnlyWhileTheChartIsInFront) {
    auto graph = OpenChart(nullptr);
    // Opening may already have activated the chart, so the test first brings it to a known state.
    graph->Deactivated();
    std::int32_t ref = 0;
    EXPECT_FALSE(bar.GetMenuRef(QLRGraph::kMenuID, ref));
    graph->Activated();
    ASSERT_TRUE(bar.GetMenuRef(QLRGraph::kMenuID, ref));
    EXPECT_EQ(bar.CountMenuItems(ref), 12);
    const std::int32_t menus = bar.CountMenus();
    graph->Activated();
    EXPECT_EQ(bar.CountMenus(), menus) << "once";
    graph->Deactivated();
    EXPECT_FALSE(bar.GetMenuRef(QLRGraph::kMenuID, ref));
    graph->Activated();
    // Ends while still active, with no Deactivated call, so the destructor has to remove the menu;
    // the bar is the fixture's and is still there to be asked.
    graph.reset();
    EXPECT_FALSE(bar.GetMenuRef(QLRGraph::kMenuID, ref)) << "the chart's end takes its menu away";
}

}  // namespace
