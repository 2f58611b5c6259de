/*
 * Checks that a graph made from a table view draws the selected rows or columns, one series for
 * each selected entry and value line. The fixture joins a set of three records, a table that
 * computes cells from record ids, two headers and a view; a test selects entries, builds a
 * CPTableGraph, then reads it back as text through Series and Labels. The selection is read when
 * the graph is built, so it has to be made first. After that, changes to the set reach the graph
 * through the table, while a change of line count reaches it only if it listens to the view.
 */
#include "framework/lists/CPTableGraph.h"

#include "framework/foundation/core/CPException.h"
#include "framework/lists/CPTable.h"
#include "framework/lists/CPTableHeader.h"
#include "framework/lists/CPTableView.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "framework/storage/store/CocoaResourceStorage.h"

#include "tests/framework/lists/TablesTesting.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/PaneHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testing_pstring::Bytes;
using testing_pstring::P;
using Log = std::vector<std::string>;

// Passed with a selection, this adds the entry to those already selected; the first entry is
// selected with 0.
constexpr std::uint32_t kGraphCommand = 0x0100;

// Rows are the records of a set, then a Total entry.
class RecordRows : public CPResourceTableHeader {
public:
    using CPResourceTableHeader::CPResourceTableHeader;
    bool HasTotal() override { return true; }
};

// "M1" to "M3", then Total and Cumul.
class MonthColumns : public testing_tables::CountedHeader {
public:
    // The arguments ask for a column header with three own entries followed by Total and Cumul,
    // five in all.
    explicit MonthColumns(CPTable& table) : CountedHeader(table, false, 3, true, true) {}
    void GetEntryName(std::int16_t entry, StringPtr text, std::uint8_t& style, RGBColor& color) override {
        if (entry >= 1 && entry <= own)
            CopyPString(text, P("M" + std::to_string(entry)), 255);
        else
            CountedHeader::GetEntryName(entry, text, style, color);
    }
};

// Value v of a cell is (the row's record id × 10 + column) × v, so that a series shows which record
// it read, in the colour (row, column, v). Value titles come from `titles`; cell objects are logged.
class ChartTable : public CPTable {
public:
    double ComputeCell(std::int16_t row, std::int16_t column, std::int16_t valueIndex, RGBColor& color,
                       std::uint8_t&, std::uint8_t&) override {
        // The record id and not the row position enters the value, so a row that moves keeps its
        // numbers. Record 11, column 2, value 2 gives (110 + 2) × 2 = 224.
        const std::int16_t id = GetRowHeader()->GetEntryID(row);
        // Failing in column 2 lets column 1 succeed first, which shows whether the points already
        // read are kept.
        if (id == failingID && column == 2)
            throw CPException::FromCode(-1);
        color = {static_cast<std::uint16_t>(row), static_cast<std::uint16_t>(column),
                 static_cast<std::uint16_t>(valueIndex)};
        return (id * 10 + column) * valueIndex;
    }
    void GetValueTitle(std::int16_t valueIndex, StringPtr text, RGBColor&) override {
        // Value indexes start at 1. An index of 0 would wrap to a huge size_t and so fall under
        // the empty title as well.
        const auto index = static_cast<std::size_t>(valueIndex - 1);
        CopyPString(text, P(index < titles.size() ? titles[index] : ""), 255);
    }
    void* GetCellObject(std::int16_t row, std::int16_t column, std::int16_t line, bool open) override {
        log.push_back("cell " + std::to_string(row) + "," + std::to_string(column) + "," + std::to_string(line) +
                      (open ? " open" : ""));
        // The table hands out its own address as the object, so the view can recognise what it is
        // asked to open. With giveObjects off, the call is still logged.
        return giveObjects ? this : nullptr;
    }

    std::vector<std::string> titles = {"1", "2"};
    std::int16_t failingID = 0;
    bool giveObjects = true;
    Log log;
};

class ChartedView : public CPTableView {
public:
    using CPTableView::CPTableView;
    std::uint8_t GetRowAxis() override {
        // A negative axis means the view's own choice; a test sets it to 2 to imitate a value the
        // graph does not know.
        return axis >= 0 ? static_cast<std::uint8_t>(axis) : CPTableView::GetRowAxis();
    }
    void OpenCellObject(void* object, bool open) override {
        opened.push_back(std::string(object == GetTable() ? "the table's object" : "another object") +
                         (open ? " open" : ""));
    }
    Log opened;
    int axis = -1;
};

class CPTableGraphTest : public ::testing::Test {
protected:
    // The records become entries 1 to 3 of the row header, which puts its Total at entry 4.
    CPTableGraphTest() {
        AddRecord(11, "Loyer");
        AddRecord(12, "Courses");
        AddRecord(13, "Salaire");
    }

    void AddRecord(std::int16_t id, const std::string& name) {
        CPPString text = P(name);
        set.Add(id, text, nullptr, 0);
    }

    // One line per series: "title [symbol]: values".
    static Log Series(CPGraph& graph) {
        Log lines;
        for (std::int16_t s = 1; s <= graph.CountSeries(); ++s) {
            Str255 name;
            Str255 note;
            graph.GetSeriesName(s, name);
            graph.GetSeriesNote(s, note);
            std::string line = Bytes(name) + " [" + Bytes(note) + "]:";
            double value = 0;
            RGBColor color;
            // There is no point count to ask for: the loop runs until GetValue returns false, so a
            // series that was cut short simply prints fewer numbers.
            for (std::int16_t i = 1; graph.GetValue(s, i, value, color); ++i)
                line += " " + std::to_string(static_cast<int>(value));
            lines.push_back(line);
        }
        return lines;
    }

    static Log Labels(CPGraph& graph) {
        Log labels;
        for (std::int16_t i = 1; i <= graph.GetItemCount(); ++i) {
            Str255 label;
            graph.GetItemLabel(i, label);
            labels.push_back(Bytes(label));
        }
        return labels;
    }

    // The order of these members matters. Each is built from ones above it, the set from the
    // storage, the headers from the table, the view from the headers, and destruction runs the
    // other way round.
    testing_views::PaneHost host{400, 300};
    CocoaResourceStorage storage{false};
    CPResourceSet set{&storage, FourCC("CATE"), CPResourceSet::kVariableSize};
    ChartTable table;
    RecordRows rows{table, set, true};
    MonthColumns columns{table};
    ChartedView view{table, nullptr, &columns, &rows, &host, nullptr, 1, 0, 0, 400, 300};
};

TEST_F(CPTableGraphTest, EachSelectedRowGivesOneSeriesPerValueLineOverTheOwnColumns) {
    view.SetLineCount(2);
    view.GetSelection()->SelectLeftEntry(1, 0);
    view.GetSelection()->SelectLeftEntry(3, kGraphCommand);
    CPTableGraph graph(view);

    // Series are ordered by entry, then by line. The last number is record 13, column 3, value 2:
    // (130 + 3) × 2 = 266.
    EXPECT_EQ(Series(graph), (Log{"Loyer (1) [-1]: 111 112 113", "Loyer (2) [-2]: 222 224 226",
                                  "Salaire (1) [-1]: 131 132 133", "Salaire (2) [-2]: 262 264 266"}));
    EXPECT_EQ(Labels(graph), (Log{"M1", "M2", "M3"})) << "never the Total and Cumul columns";
    double value = 0;
    RGBColor color;
    ASSERT_TRUE(graph.GetValue(4, 2, value, color));
    EXPECT_EQ((std::vector<int>{color.red, color.green, color.blue}), (std::vector<int>{3, 2, 2}))
        << "each point keeps the colour of its cell";
}

TEST_F(CPTableGraphTest, TheSelectedStripGivesTheSeriesWhicheverWayTheTableIsShown) {
    struct Case {
        bool swapped;
        bool left;
        std::int16_t entry;
        Log series;
        Log labels;
    };
    const Log monthLabels{"M1", "M2", "M3"};
    const Log recordLabels{"Loyer", "Courses", "Salaire"};
    // Swapping exchanges the sides: left entries are records at first and months once swapped.
    // Left entry 3 is then M3, whose points run over the records: 113, 123, 133.
    const std::vector<Case> cases = {
        {false, true, 2, {"Courses (1) [-1]: 121 122 123"}, monthLabels},
        {false, false, 2, {"M2 (1) [-1]: 112 122 132"}, recordLabels},
        {true, true, 3, {"M3 (1) [-1]: 113 123 133"}, recordLabels},
        {true, false, 1, {"Loyer (1) [-1]: 111 112 113"}, monthLabels},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.swapped ? "swapped, " : "") + (c.left ? "left entry " : "top entry ") +
                     std::to_string(c.entry));
        // The view is shared by the cases, so it is swapped only when the wanted state differs,
        // which happens once, before the third case.
        if (view.IsSwapped() != c.swapped) {
            view.SwapRowsAndColumns();
            view.SetSwapped(c.swapped);
        }
        // Drops what the previous case selected; otherwise its entry could appear as an extra
        // series.
        view.GetSelection()->Clear();
        if (c.left)
            view.GetSelection()->SelectLeftEntry(c.entry, 0);
        else
            view.GetSelection()->SelectTopEntry(c.entry, 0);
        CPTableGraph graph(view);
        EXPECT_EQ(Series(graph), c.series);
        EXPECT_EQ(Labels(graph), c.labels) << "never the Total entry of the rows";
    }
}

TEST_F(CPTableGraphTest, TheTotalRowIsChartedAndStaysTheTotalWhenRecordsComeAndGo) {
    testing_tables::TwoValueBuffer buffer;
    table.SetBuffer(&buffer);
    view.GetSelection()->SelectLeftEntry(4, 0);
    ASSERT_EQ(rows.CountOwnEntries(), 3);
    CPTableGraph graph(view);
    // Each point is the sum of a column over the records: 111 + 121 + 131 = 363.
    EXPECT_EQ(Series(graph), (Log{"Total (1) [-1]: 363 366 369"}));

    // Record 14 adds 141 to the first column, 363 + 141 = 504. Taking out 11 and 12 then leaves
    // 131 + 141 = 272.
    AddRecord(14, "Voyages");
    EXPECT_EQ(Series(graph), (Log{"Total (1) [-1]: 504 508 512"})) << "not the record now at entry 4";
    set.Remove(11);
    set.Remove(12);
    EXPECT_EQ(Series(graph), (Log{"Total (1) [-1]: 272 274 276"}));
}

TEST_F(CPTableGraphTest, AChartedRecordFollowsItsRowAndItsSeriesGoesWithIt) {
    view.GetSelection()->SelectLeftEntry(1, 0);
    view.GetSelection()->SelectLeftEntry(2, kGraphCommand);
    CPTableGraph graph(view);
    ASSERT_EQ(graph.CountSeries(), 2);

    // Later selections do not change the graph; the table's changes rebuild it.
    view.GetSelection()->SelectLeftEntry(3, 0);
    // Removing record 11 moves Courses up to the first row. Its series still shows 121, so the
    // graph followed the record and not the row number.
    set.Remove(11);
    EXPECT_EQ(Series(graph), (Log{"Courses (1) [-1]: 121 122 123"}));
    AddRecord(11, "Loyer");
    EXPECT_EQ(Series(graph).size(), 2u) << "a record back under its id is charted again";
}

TEST_F(CPTableGraphTest, TheSymbolIsTheValueTitlesFirstCharacterWithAMinusBeforeADigit) {
    struct Case {
        std::string title;
        std::string symbol;
    };
    // A blank marker (the single line of the amounts mode) is no note: labels would read "L ( )".
    const std::vector<Case> cases = {{"2", "-2"}, {"9 pr\x8Avu", "-9"}, {"Budget", "B"}, {"0", "0"}, {"", ""},
                                     {" ", ""}, {" Montant", ""}};
    view.GetSelection()->SelectLeftEntry(1, 0);
    for (const Case& c : cases) {
        table.titles = {c.title};
        CPTableGraph graph(view);
        Str255 note;
        graph.GetSeriesNote(1, note);
        EXPECT_EQ(Bytes(note), c.symbol) << "title \"" << c.title << "\"";
    }
}

TEST_F(CPTableGraphTest, ValueLinesRebuildTheSeriesOnlyWhenTheGraphListensToTheView) {
    view.GetSelection()->SelectLeftEntry(2, 0);
    CPTableGraph graph(view);
    // The graph does not hear this change and keeps its one series.
    view.SetLineCount(2);
    EXPECT_EQ(graph.CountSeries(), 1);

    view.AddListener(&graph);
    // The count is already 2, yet setting it again is enough to make a listening graph rebuild.
    view.SetLineCount(2);
    EXPECT_EQ(Series(graph), (Log{"Courses (1) [-1]: 121 122 123", "Courses (2) [-2]: 242 244 246"}));
    view.SetLineCount(1);
    EXPECT_EQ(graph.CountSeries(), 1);
}

TEST_F(CPTableGraphTest, AThrowingCellLeavesItsSeriesIncompleteAndTheOthersWhole) {
    table.failingID = 12;
    view.GetSelection()->SelectLeftEntry(1, 0);
    view.GetSelection()->SelectLeftEntry(2, kGraphCommand);
    view.GetSelection()->SelectLeftEntry(3, kGraphCommand);
    CPTableGraph graph(view);
    // Courses stops after 121: column 2 throws and column 3 is not charted either. The series
    // before and after it are complete.
    EXPECT_EQ(Series(graph), (Log{"Loyer (1) [-1]: 111 112 113", "Courses (1) [-1]: 121",
                                  "Salaire (1) [-1]: 131 132 133"}));
}

TEST_F(CPTableGraphTest, OpeningAPointOpensTheObjectBehindItsCell) {
    view.SetLineCount(2);
    view.GetSelection()->SelectLeftEntry(3, 0);
    CPTableGraph rowGraph(view);
    rowGraph.ShowItemDetail(2, 1);
    // There is no series 3, so nothing may be added to either log.
    rowGraph.ShowItemDetail(3, 1);
    view.GetSelection()->SelectTopEntry(2, 0);
    CPTableGraph columnGraph(view);
    columnGraph.ShowItemDetail(1, 3);
    EXPECT_EQ(table.log, (Log{"cell 3,1,2", "cell 3,2,1"}));
    EXPECT_EQ(view.opened, (Log{"the table's object open", "the table's object open"}));

    table.giveObjects = false;
    rowGraph.ShowItemDetail(1, 1);
    EXPECT_EQ(view.opened.size(), 2u) << "no object, nothing to open";
}

TEST_F(CPTableGraphTest, AnUnknownRowAxisChartsNothing) {
    view.axis = 2;
    view.GetSelection()->SelectLeftEntry(1, 0);
    CPTableGraph graph(view);
    // Makes the table announce a change, so that the rebuild meets the unknown axis as well as the
    // constructor.
    table.HeaderChanged(&rows);
    graph.ShowItemDetail(1, 1);
    EXPECT_EQ(graph.CountSeries(), 0);
    EXPECT_EQ(graph.GetItemCount(), 0);
    EXPECT_TRUE(table.log.empty());
}

}  // namespace
