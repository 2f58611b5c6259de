// The cost of a table buffer of 1,000 rows by 13 months, two values per cell, with Total and Cumul
// lines both ways: a full fill, one cell and one row refilled (each with all the totals), and a
// reshape to 10 rows and back. Beside each, the same sums over a plain grid of doubles, so that the
// cost of passing every value through the scratch element shows.

#include "benchmarks/BenchFloor.h"
#include "framework/lists/CPTable.h"
#include "framework/lists/CPTableBuffer.h"
#include "framework/lists/CPTableHeader.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

// Times a grid fill, two refills and a reshape on two stores of the same numbers: a CPTableBuffer
// driven through CPTable, and a flat vector of doubles. CellValue supplies both, by
// Table::ComputeCell on one side and PlainGrid::FillCell on the other, so the ratios compare the
// handling and not the source values. The benchmarks come in pairs sharing a key ("fill", "cell",
// "row", "reshape"): the plain one records its time under the key and the table one reports
// against it, so a key has to be renamed in both.
constexpr std::int16_t kRows = 1000;
constexpr std::int16_t kMonths = 13;
constexpr std::int16_t kValues = 2;

// Built of halves and quarters, so it is exact in a double, and it differs between the values of a
// cell: row 500, column 6 gives 256.25 for value 1 and 256.5 for value 2.
double CellValue(std::int32_t row, std::int32_t column, std::int32_t valueIndex) {
    return row * 0.5 + column + valueIndex * 0.25;
}

struct Element {
    double values[kValues];
};

struct Elements {
    Element defaults{};
    Element scratch{};
};

// Elements is a base, listed first, because bases are built in order and before members: defaults
// and scratch therefore exist, zeroed, when CPTableBuffer receives their addresses. Held as
// members they would be built after it. A copied Buffer would have elements of its own, so
// addresses kept from this one would not point to them.
class Buffer : private Elements, public CPTableBuffer {
public:
    Buffer() : CPTableBuffer(sizeof(Element), &this->defaults, &this->scratch) {}
    std::int16_t CountValues() override { return kValues; }
    // Value indexes run from 1 to kValues here and in SetElementValue. Neither checks the range,
    // and index 0 would read before the array.
    double GetElementValue(const void* element, std::int16_t valueIndex) override {
        return static_cast<const Element*>(element)->values[valueIndex - 1];
    }
    void SetElementValue(void* element, std::int16_t valueIndex, double value) override {
        static_cast<Element*>(element)->values[valueIndex - 1] = value;
    }
};

class Table : public CPTable {
public:
    using CPTable::CPTable;
    // Uses the same function as PlainGrid::FillCell, so both grids hold equal data. The colour and
    // the two byte outputs are left as the caller set them.
    double ComputeCell(std::int16_t row, std::int16_t column, std::int16_t valueIndex, RGBColor&, std::uint8_t&,
                       std::uint8_t&) override {
        return CellValue(row, column, valueIndex);
    }
};

class Header : public CPTableHeader {
public:
    Header(CPTable& table, bool isRowHeader, std::int32_t own) : CPTableHeader(table, isRowHeader), mOwn(own) {}
    // Counts the data entries alone, 1,000 for the rows and 13 for the columns; Total and Cumul
    // are announced by the two methods below.
    std::int32_t CountOwnEntries() override { return mOwn; }
    bool HasTotal() override { return true; }
    bool HasCumul() override { return true; }

private:
    std::int32_t mOwn;
};

// Member order matters: members are built as declared, so the buffer exists before the table takes
// its address, and the table before the headers refer to it. They are destroyed in reverse.
// SetBuffer waits for the constructor's body, when both headers are in place.
struct BufferedTable {
    BufferedTable() : table(&buffer), rows(table, true, kRows), columns(table, false, kMonths) {
        table.SetBuffer(&buffer);
    }
    Buffer buffer;
    Table table;
    Header rows;
    Header columns;
};

// The same grid as plain doubles: data rows and columns, then Total and Cumul, values side by side.
class PlainGrid {
public:
    PlainGrid() : mCells(static_cast<std::size_t>(kRowCount) * kColumnCount * kValues, 0.0) {}

    // Maps 1-based indexes to a row-by-row layout with the values of a cell adjacent. Each row
    // takes 15 * 2 = 30 doubles, so (500, 6, 1) is at (499 * 15 + 5) * 2 = 14,980. Nothing checks
    // the range.
    double& At(std::int32_t row, std::int32_t column, std::int32_t valueIndex) {
        return mCells[(static_cast<std::size_t>(row - 1) * kColumnCount + (column - 1)) * kValues + (valueIndex - 1)];
    }
    void FillCell(std::int32_t row, std::int32_t column) {
        for (std::int32_t v = 1; v <= kValues; ++v)
            At(row, column, v) = CellValue(row, column, v);
    }
    void Fill() {
        for (std::int32_t r = 1; r <= kRows; ++r)
            for (std::int32_t c = 1; c <= kMonths; ++c)
                FillCell(r, c);
        Totals();
    }
    // Sums the data cells afresh, one value index at a time. The first pass goes down each column,
    // putting its sum in row 1001 and the running sum in row 1002; the second goes along each row,
    // filling columns 14 and 15. For value 1, columns 1 and 2 total 251,500 and 252,500, so Cumul
    // reads 251,500 then 504,000. Cells (1001, 15), (1002, 14) and (1002, 15) are not written and
    // keep the constructor's zero.
    void Totals() {
        for (std::int32_t v = 1; v <= kValues; ++v) {
            double running = 0.0;
            for (std::int32_t c = 1; c <= kMonths; ++c) {
                double total = 0.0;
                for (std::int32_t r = 1; r <= kRows; ++r)
                    total += At(r, c, v);
                At(kRows + 1, c, v) = total;
                running += total;
                At(kRows + 2, c, v) = running;
            }
            // Without this reset the row cumuls would carry on from the columns' last one,
            // 3,347,500 for value 1.
            running = 0.0;
            for (std::int32_t r = 1; r <= kRows; ++r) {
                double total = 0.0;
                for (std::int32_t c = 1; c <= kMonths; ++c)
                    total += At(r, c, v);
                At(r, kMonths + 1, v) = total;
                running += total;
                At(r, kMonths + 2, v) = running;
            }
            // Adds up the Total column, so it has to follow the loop that writes it.
            double grand = 0.0;
            for (std::int32_t r = 1; r <= kRows; ++r)
                grand += At(r, kMonths + 1, v);
            At(kRows + 1, kMonths + 1, v) = grand;
        }
    }

private:
    static constexpr std::int32_t kRowCount = kRows + 2;
    static constexpr std::int32_t kColumnCount = kMonths + 2;
    std::vector<double> mCells;
};

// Each plain grid is its measure's floor: registered first, it records its time; the table buffer
// doing the same reports its ratio to it. The totals following a change keep within 10 times it.
constexpr double kAim = 10;

void BM_PlainGridFill(benchmark::State& state) {
    PlainGrid grid;
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        grid.Fill();
        benchmark::DoNotOptimize(grid.At(kRows + 2, kMonths, 1));
        clock.Stop();
    }
    bench::RecordFloor("fill", state, clock);
}
BENCHMARK(BM_PlainGridFill)->Unit(benchmark::kMicrosecond);

void BM_TableFillBuffer(benchmark::State& state) {
    BufferedTable t;
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        t.table.FillBuffer();
        clock.Stop();
    }
    benchmark::DoNotOptimize(t.buffer.GetColumnTotal(kMonths, 1));
    bench::ReportRatio("fill", state, clock, kAim);
}
BENCHMARK(BM_TableFillBuffer)->Unit(benchmark::kMicrosecond);

void BM_PlainGridRefillCell(benchmark::State& state) {
    PlainGrid grid;
    grid.Fill();
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        // Writes two doubles; nearly all the time goes to Totals, which reads 27,000 cells for
        // each value, 54,000 in all.
        grid.FillCell(500, 6);
        grid.Totals();
        benchmark::DoNotOptimize(grid.At(kRows + 2, kMonths, 1));
        clock.Stop();
    }
    bench::RecordFloor("cell", state, clock);
}
BENCHMARK(BM_PlainGridRefillCell)->Unit(benchmark::kMicrosecond);

void BM_TableRefillCell(benchmark::State& state) {
    BufferedTable t;
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        t.table.CellChanged(SetTableCell(500, 6));
        clock.Stop();
    }
    benchmark::DoNotOptimize(t.buffer.GetColumnTotal(kMonths, 1));
    bench::ReportRatio("cell", state, clock, kAim);
}
BENCHMARK(BM_TableRefillCell)->Unit(benchmark::kMicrosecond);

void BM_PlainGridRefillRow(benchmark::State& state) {
    PlainGrid grid;
    grid.Fill();
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        for (std::int32_t c = 1; c <= kMonths; ++c)
            grid.FillCell(500, c);
        grid.Totals();
        benchmark::DoNotOptimize(grid.At(kRows + 2, kMonths, 1));
        clock.Stop();
    }
    bench::RecordFloor("row", state, clock);
}
BENCHMARK(BM_PlainGridRefillRow)->Unit(benchmark::kMicrosecond);

void BM_TableRefillRow(benchmark::State& state) {
    BufferedTable t;
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        t.table.FillRow(500);
        clock.Stop();
    }
    benchmark::DoNotOptimize(t.buffer.GetColumnTotal(kMonths, 1));
    bench::ReportRatio("row", state, clock, kAim);
}
BENCHMARK(BM_TableRefillRow)->Unit(benchmark::kMicrosecond);

void BM_PlainGridReshapeTo10RowsAndBack(benchmark::State& state) {
    std::vector<double> cells(static_cast<std::size_t>(kRows + 2) * (kMonths + 2) * kValues, 0.0);
    const std::size_t row = static_cast<std::size_t>(kMonths + 2) * kValues;
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        // Drops the first 992 rows, 29,760 doubles, and moves the last 300 to the front. Erasing
        // keeps the vector's capacity, so the resize below appends zeros without allocating, and
        // each iteration starts again from 1,002 rows.
        cells.erase(cells.begin(), cells.end() - static_cast<std::ptrdiff_t>(10 * row));
        cells.resize(static_cast<std::size_t>(kRows + 2) * row, 0.0);
        benchmark::DoNotOptimize(cells.data());
        clock.Stop();
    }
    bench::RecordFloor("reshape", state, clock);
}
BENCHMARK(BM_PlainGridReshapeTo10RowsAndBack)->Unit(benchmark::kMillisecond);

// The buffer's own reshape: the first rows go one element at a time, new rows come at the end.
void BM_TableReshapeTo10RowsAndBack(benchmark::State& state) {
    BufferedTable t;
    const std::int16_t columns = t.buffer.CountColumns();
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        t.buffer.SetDimensions(10, true, true, columns, true, true);
        // Brings back the full height, Total and Cumul lines included, so that the next iteration
        // shrinks from the same shape.
        t.buffer.SetDimensions(kRows + 2, true, true, columns, true, true);
        clock.Stop();
    }
    benchmark::DoNotOptimize(t.buffer.GetCount());
    bench::ReportRatio("reshape", state, clock, kAim);
}
BENCHMARK(BM_TableReshapeTo10RowsAndBack)->Unit(benchmark::kMillisecond);

}  // namespace
