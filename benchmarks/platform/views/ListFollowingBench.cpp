// A list following a source of 30,000 records: one batch load, 1,000 insertions in the middle,
// 1,000 rewrites of one record (the reload of one changed record) and a scroll through the whole
// list drawing its visible lines offscreen. Beside each, a plain QTableView over a
// QAbstractTableModel of the same rows doing the same, so that the cost of the framework's way
// through the platform table shows. Run it with QT_QPA_PLATFORM=offscreen where there is no screen.

#include "benchmarks/BenchFloor.h"
#include "benchmarks/BenchViews.h"
#include "framework/foundation/core/CPBroadcaster.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/graphics/CPGraphicEnv.h"
#include "framework/lists/CPListView.h"
#include "platform/views/CocoaListViewController.h"
#include "platform/views/qt/ListTableViews.h"
#include "tests/testing/PaneHost.h"

#include <benchmark/benchmark.h>

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <type_traits>
#include <vector>

namespace {

// Puts a framework list and a plain Qt table through the same loads, insertions, rewrites and
// scrolls. FrameworkList and PlainTable offer the same methods, so each benchmark is one template
// run on either side with the shared rows from Records. Changes reach the screen by notification:
// the broadcasting array tells its list, and RowModel tells its view. The plain table's run of a
// measure comes first, since the framework's run is reported against the time it recorded.
constexpr std::uint32_t kRecords = 30000;
// 15,000, used as an item number that counts from 1.
constexpr std::uint32_t kMiddle = kRecords / 2;
constexpr int kChanges = 1000;
constexpr int kLineHeight = 18;
constexpr int kWidth = 500;
constexpr int kHeight = 400;

struct Row {
    std::int32_t number;
    std::int32_t cents;
    char label[24];
};

// The amount is spread by a remainder: number 15,000 gives 105,000 and so 5,000 cents. The longest
// label, for 29999, takes 15 characters and its terminator, well inside the 24 bytes.
Row MakeRow(std::int32_t number) {
    Row row{number, number * 7 % 100000, {}};
    std::snprintf(row.label, sizeof row.label, "Op\x8Eration %d", static_cast<int>(number));
    return row;
}

std::vector<Row> MakeRows(std::uint32_t count) {
    std::vector<Row> rows;
    rows.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i)
        rows.push_back(MakeRow(static_cast<std::int32_t>(i)));
    return rows;
}

// Emptying first makes a repeated load replace the rows instead of doubling them. The rows then go
// in by a single call, which is the batch being measured.
void Fill(CPBroadcastArray_T<Row>& array, const std::vector<Row>& rows) {
    array.RemoveAll();
    array.AppendItems(static_cast<std::uint32_t>(rows.size()), rows.data());
}

// Each line shows its record's label and amount.
class RecordList : public CPListView {
public:
    // The list keeps a reference to the array and follows it, so the array must outlive the list.
    RecordList(CPPaneContainer* host, CPBroadcastArray_T<Row>& rows)
        : CPListView(nullptr, host, 1, 0, 0, kWidth, kHeight, 0), mRows(rows) {
        SetLineHeight(kLineHeight);
        SetArray(&rows);
    }

    // The line number goes to GetItem unchanged, so lines and array items share one numbering. The
    // row starts zeroed, which gives an empty label if nothing is fetched.
    void DrawLine(CPGraphicEnv* env, std::int32_t line, const Rect& rect, bool) override {
        Row row{};
        mRows.GetItem(static_cast<std::uint32_t>(line), row);
        Str255 text;
        // A length byte comes first and the characters after it. A label has at most 23
        // characters, so the text stays far below the 200 allowed and the returned count fits the
        // byte. For example, 5,000 cents are drawn as 50,00 and 7 cents as 0,07.
        text[0] = static_cast<unsigned char>(std::snprintf(reinterpret_cast<char*>(text + 1), 200, "%s  %d,%02d",
                                                           row.label, static_cast<int>(row.cents / 100),
                                                           static_cast<int>(row.cents % 100)));
        env->DrawText(static_cast<std::int16_t>(rect.left + 4), static_cast<std::int16_t>(rect.bottom - 5), text);
    }

    QAbstractScrollArea* Table() { return GetListController()->GetTableView(); }

private:
    CPBroadcastArray_T<Row>& mRows;
};

// Holds its own copy of the rows. Every change goes through Load, Insert or Rewrite, which tell
// the attached view; changing rows directly would leave the view out of step.
class RowModel : public QAbstractTableModel {
public:
    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        // A table has no children, so a valid parent reports no rows; the same goes for the
        // columns.
        return parent.isValid() ? 0 : static_cast<int>(rows.size());
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : 2; }
    QVariant data(const QModelIndex& index, int role) const override {
        // Other roles, such as fonts and colours, get an empty value, which leaves the view its
        // defaults.
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        const Row& row = rows[static_cast<std::size_t>(index.row())];
        if (index.column() == 0)
            return QString::fromLatin1(row.label);
        return QString::number(row.cents / 100.0, 'f', 2);
    }

    void Load(const std::vector<Row>& source) {
        beginResetModel();
        rows = source;
        endResetModel();
    }
    void Insert(std::size_t at, const Row& row) {
        // The first and last new row are both inclusive, so one row gives the same number twice.
        // The call must come before the vector changes, because the view still relies on the old
        // count.
        beginInsertRows(QModelIndex(), static_cast<int>(at), static_cast<int>(at));
        rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(at), row);
        endInsertRows();
    }
    void Rewrite(std::size_t at, const Row& row) {
        rows[at] = row;
        // Sent once the row is in place, over both columns, so that the view reads the new values
        // when it repaints.
        emit dataChanged(index(static_cast<int>(at), 0), index(static_cast<int>(at), 1));
    }

    std::vector<Row> rows;
};

// The two sides, each over the same records: the framework's list and a plain Qt table.
class FrameworkList {
public:
    FrameworkList() : mHost(kWidth, kHeight), mList(&mHost, mArray) {}
    // The pane is taken out of its host while the list still exists, before the members are
    // destroyed. These go in reverse order: the list, then the array it follows, then the host.
    ~FrameworkList() { mHost.RemovePane(&mList); }

    void Load(const std::vector<Row>& rows) { Fill(mArray, rows); }
    // Array items count from 1, so this is the place that the plain table reaches with kMiddle -
    // 1.
    void Insert(const Row& row) { mArray.InsertItemAt(kMiddle, row); }
    void Rewrite(const Row& row) { mArray.SetItem(kMiddle, row); }
    QAbstractScrollArea* Area() { return mList.Table(); }

private:
    testing_views::PaneHost mHost;
    CPBroadcastArray_T<Row> mArray;
    RecordList mList;
};

class PlainTable {
public:
    PlainTable() {
        mView.resize(kWidth, kHeight);
        mView.setModel(&mModel);
        // Scrolling by pixels and fixed rows of kLineHeight match the framework's list, so a step
        // of the same height uncovers about as many rows on both sides. Fixed rows also spare the
        // table from measuring their contents.
        mView.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        mView.verticalHeader()->hide();
        mView.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        mView.verticalHeader()->setDefaultSectionSize(kLineHeight);
        mView.setColumnWidth(0, 300);
        mView.show();
    }

    void Load(const std::vector<Row>& rows) { mModel.Load(rows); }
    // The model's rows count from 0.
    void Insert(const Row& row) { mModel.Insert(kMiddle - 1, row); }
    void Rewrite(const Row& row) { mModel.Rewrite(kMiddle - 1, row); }
    QAbstractScrollArea* Area() { return &mView; }

private:
    // Declared before the view, so that the view is destroyed first and never outlives its model.
    RowModel mModel;
    QTableView mView;
};

// Built on the first call and then shared, so both sides load identical rows.
const std::vector<Row>& Records() {
    static const std::vector<Row> records = MakeRows(kRecords);
    return records;
}

// The plain table is each measure's floor: registered first, it records its time; the framework's
// list reports its ratio to it.
template <typename Side>
void Report(const char* floor, benchmark::State& state, const bench::IterationClock& clock) {
    bench::RecordOrReport(std::is_same_v<Side, PlainTable>, floor, state, clock, 3);
}

// The side is kept between iterations, so every load after the first also clears 30,000 rows.
// Settling the events inside the timed part counts the layout and drawing that the load left
// pending.
template <typename Side>
void BM_BatchLoad(benchmark::State& state) {
    platform::EnsureApplication();
    Side side;
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        side.Load(Records());
        bench::SettleEvents();
        clock.Stop();
    }
    Report<Side>("list-load", state, clock);
}
BENCHMARK_TEMPLATE(BM_BatchLoad, PlainTable)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_BatchLoad, FrameworkList)->Unit(benchmark::kMillisecond);

template <typename Side>
void BM_InsertionsInTheMiddle(benchmark::State& state) {
    platform::EnsureApplication();
    Side side;
    bench::IterationClock clock;
    for (auto _ : state) {
        state.PauseTiming();
        // Each pass adds 1,000 rows, so the list is loaded afresh, untimed; otherwise the second
        // pass would start from 31,000.
        side.Load(Records());
        bench::SettleEvents();
        state.ResumeTiming();
        clock.Start();
        // Every row goes in at the same place and pushes the earlier ones down, so the last one
        // inserted ends up first among them.
        for (int i = 0; i < kChanges; ++i)
            side.Insert(MakeRow(-i));
        bench::SettleEvents();
        clock.Stop();
    }
    Report<Side>("list-insert", state, clock);
}
BENCHMARK_TEMPLATE(BM_InsertionsInTheMiddle, PlainTable)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_InsertionsInTheMiddle, FrameworkList)->Unit(benchmark::kMillisecond);

// Rewriting leaves the number of rows unchanged, so one load serves all the iterations.
template <typename Side>
void BM_RewritesOfOneRecord(benchmark::State& state) {
    platform::EnsureApplication();
    Side side;
    side.Load(Records());
    bench::SettleEvents();
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        // The same row gets new contents each time, numbers 0 to 999, and the events are settled
        // once after the last of them.
        for (int i = 0; i < kChanges; ++i)
            side.Rewrite(MakeRow(i));
        bench::SettleEvents();
        clock.Stop();
    }
    Report<Side>("list-rewrite", state, clock);
}
BENCHMARK_TEMPLATE(BM_RewritesOfOneRecord, PlainTable)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_RewritesOfOneRecord, FrameworkList)->Unit(benchmark::kMillisecond);

template <typename Side>
void BM_ScrollDrawingTheVisibleLines(benchmark::State& state) {
    platform::EnsureApplication();
    Side side;
    // Loading and the first drawing are finished before the clock starts, so only the scroll is
    // timed.
    side.Load(Records());
    bench::SettleEvents();
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        bench::ScrollThrough(side.Area());
        clock.Stop();
    }
    Report<Side>("list-scroll", state, clock);
}
BENCHMARK_TEMPLATE(BM_ScrollDrawingTheVisibleLines, PlainTable)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_ScrollDrawingTheVisibleLines, FrameworkList)->Unit(benchmark::kMillisecond);

}  // namespace
