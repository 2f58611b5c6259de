// A buffered table of 500 rows by 36 columns in its table view: the visible part drawn whole
// offscreen, a scroll through the whole table a screenful at a time, each screen painted, and a
// refill of the buffer after one cell changed, painted again. Beside each, a plain QTableView over
// a QAbstractTableModel of the same numbers doing the same, so that the cost of the framework's
// way through the platform table shows. Run it with QT_QPA_PLATFORM=offscreen where there is no
// screen.

#include "benchmarks/BenchFloor.h"
#include "framework/lists/CPTable.h"
#include "framework/lists/CPTableBuffer.h"
#include "framework/lists/CPTableHeader.h"
#include "framework/lists/CPTablePanes.h"
#include "framework/lists/CPTableView.h"
#include "platform/views/CocoaTableViewController.h"
#include "platform/time/Timer.h"
#include "platform/views/PlatformView.h"
#include "tests/testing/PaneHost.h"

#include <benchmark/benchmark.h>

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

#include <cstdint>
#include <type_traits>
#include <vector>

namespace {

// Both table classes offer the same four calls, Window, ScrollTo, ContentHeight and Changed, so
// each benchmark template is written once and instantiated for either side. Both sides take their
// cells through NumberAt from one array, which lives for the whole run and keeps the increments
// made by earlier cases. The framework's table hands values out in ComputeCell, the plain one in
// its model's data(). Each case builds its own table, lets pending events run, times its loop and
// passes the clock to Report.
constexpr std::int16_t kRows = 500;
constexpr std::int16_t kColumns = 36;
constexpr int kWidth = 800;
constexpr int kHeight = 500;
constexpr int kColumnWidth = 100;
constexpr int kRowHeight = 20;

// The numbers both sides show, row by row.
std::vector<double>& Numbers() {
    static std::vector<double> numbers = [] {
        std::vector<double> made(static_cast<std::size_t>(kRows) * kColumns);
        // The same values come out in every run, with at most two decimals: i = 1 gives 79.19, and
        // i = 13 gives 102947 % 100000 = 2947, so 29.47.
        for (std::size_t i = 0; i < made.size(); ++i)
            made[i] = static_cast<double>((i * 7919) % 100000) / 100.0;
        return made;
    }();
    return numbers;
}

double& NumberAt(int row, int column) {
    // Row-major and zero-based: row 1, column 2 is 1 * 36 + 2 = 38. Nothing checks the range, so
    // callers keep to rows 0 to 499 and columns 0 to 35.
    return Numbers()[static_cast<std::size_t>(row) * kColumns + static_cast<std::size_t>(column)];
}

struct Element {
    double value;
};

// A base listed ahead of CPTableBuffer rather than members of Buffer: bases are built in order, so
// both elements exist when their addresses go to the CPTableBuffer constructor.
struct Elements {
    Element defaults{};
    Element scratch{};
};

class Buffer : private Elements, public CPTableBuffer {
public:
    Buffer() : CPTableBuffer(sizeof(Element), &this->defaults, &this->scratch) {}
    std::int16_t CountValues() override { return 1; }
    double GetElementValue(const void* element, std::int16_t) override {
        return static_cast<const Element*>(element)->value;
    }
    void SetElementValue(void* element, std::int16_t, double value) override {
        static_cast<Element*>(element)->value = value;
    }
};

class Table : public CPTable {
public:
    using CPTable::CPTable;
    // Cells are counted from 1 here and from 0 in the array, so cell (1, 1) reads NumberAt(0, 0).
    // The reference parameters stay as the caller set them.
    double ComputeCell(std::int16_t row, std::int16_t column, std::int16_t, RGBColor&, std::uint8_t&,
                       std::uint8_t&) override {
        return NumberAt(row - 1, column - 1);
    }
};

class Header : public CPTableHeader {
public:
    Header(CPTable& table, bool isRowHeader, std::int32_t own) : CPTableHeader(table, isRowHeader), mOwn(own) {}
    std::int32_t CountOwnEntries() override { return mOwn; }

private:
    std::int32_t mOwn;
};

class FrameworkTable {
public:
    FrameworkTable()
        : mHost(kWidth, kHeight),
          mTable(&mBuffer),
          mRows(mTable, true, kRows),
          mColumns(mTable, false, kColumns),
          mView(mTable, nullptr, &mColumns, &mRows, &mHost, nullptr, 1, 0, 0, kWidth, kHeight) {
        mTable.SetBuffer(&mBuffer);
        mView.CreatePanes();
        mView.SetColumnWidth(0, kColumnWidth);
        mView.SetRowHeight(0, kRowHeight);
        mHost.Widget()->show();
    }
    // Runs before any member is destroyed, so the host is told to drop the view while both still
    // exist.
    ~FrameworkTable() { mHost.RemovePane(&mView); }

    QWidget* Window() { return mHost.Widget(); }
    void ScrollTo(int y) { mView.GetTableController()->ScrollTo(platform::ViewPoint{0, double(y)}); }
    int ContentHeight() { return kRows * kRowHeight; }
    // Adds the 1 that ComputeCell takes off again.
    void Changed(int row, int column) { mTable.CellChanged(SetTableCell(row + 1, column + 1)); }

private:
    // The declaration order matters: the table takes the buffer's address, the headers refer to
    // the table, and the view points at all of these. Destruction runs backwards, so the view goes
    // first.
    testing_views::PaneHost mHost;
    Buffer mBuffer;
    Table mTable;
    Header mRows;
    Header mColumns;
    CPTableView mView;
};

class NumberModel : public QAbstractTableModel {
public:
    // A valid parent is a cell, and the cells of a flat table have no children, hence 0.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : kRows; }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : kColumns;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        return QString::number(NumberAt(index.row(), index.column()), 'f', 2);
    }
    // The same index for both corners limits the notice to one cell.
    void Changed(int row, int column) { emit dataChanged(index(row, column), index(row, column)); }
};

class PlainTable {
public:
    PlainTable() {
        mView.resize(kWidth, kHeight);
        mView.setModel(&mModel);
        // Makes the scroll bar count pixels, the unit ScrollTo is given: 460 then means row 23,
        // where scrolling by item would take it as row 460.
        mView.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        mView.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        mView.verticalHeader()->setDefaultSectionSize(kRowHeight);
        mView.horizontalHeader()->setDefaultSectionSize(kColumnWidth);
        mView.show();
    }

    QWidget* Window() { return &mView; }
    void ScrollTo(int y) { mView.verticalScrollBar()->setValue(y); }
    int ContentHeight() { return kRows * kRowHeight; }
    void Changed(int row, int column) { mModel.Changed(row, column); }

private:
    NumberModel mModel;
    QTableView mView;
};

// The plain table is each measure's floor: registered first, it records its time; the framework's
// table reports its ratio to it.
template <typename Side>
void Report(const char* floor, benchmark::State& state, const bench::IterationClock& clock) {
    bench::RecordOrReport(std::is_same_v<Side, PlainTable>, floor, state, clock, 3);
}

template <typename Side>
void BM_DrawWhole(benchmark::State& state) {
    // Widgets need the application object, so this comes before the table is built.
    platform::EnsureApplication();
    Side side;
    // Handles the events left by show() now, so that they stay out of the first timed pass.
    QApplication::processEvents();
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        benchmark::DoNotOptimize(side.Window()->grab());
        clock.Stop();
    }
    Report<Side>("table-draw", state, clock);
}
BENCHMARK_TEMPLATE(BM_DrawWhole, PlainTable)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_DrawWhole, FrameworkTable)->Unit(benchmark::kMillisecond);

template <typename Side>
void BM_ScrollStepByStep(benchmark::State& state) {
    platform::EnsureApplication();
    Side side;
    QApplication::processEvents();
    // Two rows less than the window's height, 500 - 40 = 460, so successive screens overlap. The
    // loop stops at 0, 460 and so on up to 9660, 22 positions; the plain table's scroll bar clamps
    // a value beyond its maximum.
    const int step = kHeight - 2 * kRowHeight;
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        for (int y = 0; y < side.ContentHeight(); y += step) {
            side.ScrollTo(y);
            // Paints at once; update() would let Qt merge the screens into fewer paints.
            side.Window()->repaint();
        }
        side.ScrollTo(0);
        clock.Stop();
    }
    Report<Side>("table-scroll", state, clock);
}
BENCHMARK_TEMPLATE(BM_ScrollStepByStep, PlainTable)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_ScrollStepByStep, FrameworkTable)->Unit(benchmark::kMillisecond);

template <typename Side>
void BM_RefillAfterOneCell(benchmark::State& state) {
    platform::EnsureApplication();
    Side side;
    QApplication::processEvents();
    int n = 0;
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        const int row = n % kRows;
        // 7 and 36 share no factor, so 36 passes in a row touch 36 different columns: n = 1
        // changes (1, 7), n = 6 changes (6, 6). The view stays at the top, so from row 25 on the
        // changed cell lies below the 500 visible pixels.
        const int column = (n * 7) % kColumns;
        NumberAt(row, column) += 1.0;
        side.Changed(row, column);
        side.Window()->repaint();
        ++n;
        clock.Stop();
    }
    Report<Side>("table-refill", state, clock);
}
BENCHMARK_TEMPLATE(BM_RefillAfterOneCell, PlainTable)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_RefillAfterOneCell, FrameworkTable)->Unit(benchmark::kMillisecond);

}  // namespace
