#pragma once
// What the group displays' benchmarks share: a plain Qt tree widget of as many rows of the same
// texts shown, the floor; and a display shown in the main window, its lines counted, then left.

#include "app/shell/mainwindow/QLRMainWindow.h"
#include "benchmarks/BenchFloor.h"
#include "benchmarks/BenchViews.h"

#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <cstdint>

namespace bench_group_display {

// `texts(n)` gives the texts of row n, one a column, as many for every row.
template <typename Texts>
void RunPlainTree(benchmark::State& state, const char* floor, int rows, Texts texts) {
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        QTreeWidget tree;
        QList<QTreeWidgetItem*> items;
        items.reserve(rows);
        for (int n = 0; n < rows; ++n)
            items.append(new QTreeWidgetItem(texts(n)));
        tree.setColumnCount(items.isEmpty() ? 1 : items.front()->columnCount());
        tree.addTopLevelItems(items);
        tree.resize(1000, 600);
        tree.show();
        tree.viewport()->repaint();
        clock.Stop();
    }
    bench::RecordOrReport(true, floor, state, clock);
}

// `count(display)` gives the lines the shown display lists.
template <typename Count>
void RunShownAndLeft(benchmark::State& state, QLRMainWindow& window, std::int16_t displayId, const char* floor,
                     Count count) {
    constexpr std::int16_t kElsewhere = 1004;
    std::uint32_t lines = 0;
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        window.ShowDisplay(displayId, true);
        bench::SettleEvents();
        lines = count(window.GetCurrentDisplay());
        window.ShowDisplay(kElsewhere, true);
        clock.Stop();
    }
    state.counters["lines"] = lines;
    bench::RecordOrReport(false, floor, state, clock);
    bench::ReportDisplayAim(state);
}

}  // namespace bench_group_display
