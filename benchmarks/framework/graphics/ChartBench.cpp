// A one-series chart of 30,000 values, filled value by value and drawn as a curve into a
// 1600 x 900 offscreen image: by the pane over the platform chart views (fill, one rebuild, draw)
// and by the framework's own chart pane; beside them a plain QPainter polyline of the same points.
// Run it with QT_QPA_PLATFORM=offscreen where there is no screen.

#include "benchmarks/BenchFloor.h"
#include "framework/graphics/CPGraph.h"
#include "framework/graphics/CPGraphView.h"
#include "framework/graphics/CPQuartzGraphicEnv.h"
#include "framework/graphics/CocoaGraphView.h"
#include "platform/charts/graphicBaseView.h"
#include "platform/graphics/qt/PainterContext.h"
#include "platform/time/Timer.h"
#include "tests/testing/PaneHost.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QPolygonF>

#include <cmath>
#include <cstdint>

namespace {

// Draws the same curve in three ways into an image of the same size. The floor computes its points
// and draws them directly, while the two chart benchmarks load a CPGraph through Fill and differ
// in the view class and in how the drawing context is set up. Graph, view and painter are made
// inside the timed part, whereas the image and the host pane are made once beforehand.
constexpr int kValues = 30000;
constexpr int kWidth = 1600;
constexpr int kHeight = 900;

double ValueAt(int item) {
    // A slow wave of about 3,140 items, so nine and a half across the chart, with a ripple of
    // about 232 items on top. The result stays between -1300 and 1300.
    return 1000 * std::sin(item / 500.0) + 300 * std::cos(item / 37.0);
}

void Fill(CPGraph& graph) {
    graph.SetSeriesInfo(1, reinterpret_cast<ConstStringPtr>("\x06Ventes"), RGBColor{12000, 22000, 56000});
    // Items count from 1 and are passed as 16-bit signed numbers, so kValues must not go above
    // 32,767.
    for (int item = 1; item <= kValues; ++item)
        graph.SetValue(1, static_cast<std::int16_t>(item), RGBColor{12000, 22000, 56000}, ValueAt(item));
}

void BM_QPainterPolyline(benchmark::State& state) {
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        QPolygonF points;
        points.reserve(kValues);
        // Spreads the items over the width and centres the curve: item 15,000 lands at x = 800.
        // Qt's y grows downwards, hence the subtraction, and 1300 * 0.3 = 390 keeps y between 60
        // and 840 in an image 900 high.
        for (int item = 1; item <= kValues; ++item)
            points.append(QPointF(double(item) * kWidth / kValues, kHeight / 2.0 - ValueAt(item) * 0.3));
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // Close to the series colour of the charts, brought from 16 to 8 bits: 12000 / 256 is
        // 46.9, 22000 / 256 is 85.9 and 56000 / 256 is 218.75.
        painter.setPen(QPen(QColor(47, 86, 219), 2));
        painter.drawPolyline(points);
        benchmark::DoNotOptimize(image.constBits());
        clock.Stop();
    }
    bench::RecordFloor("polyline", state, clock);
}
BENCHMARK(BM_QPainterPolyline)->Unit(benchmark::kMillisecond);

void BM_PlatformCurve(benchmark::State& state) {
    platform::EnsureApplication();
    testing_views::PaneHost host(kWidth, kHeight);
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        // The graph is declared before the chart that keeps a pointer to it, so it is destroyed
        // after it.
        CPGraph graph(1);
        CocoaGraphView chart(&graph, nullptr, &host, 1, 0, 0, kWidth, kHeight, 0);
        chart.SetChartType(cp_chart_type::kCurves);
        // The view is already attached when the values arrive, so whatever it does in response to
        // them is timed too.
        Fill(graph);
        platform::graphicBaseView* view = chart.GetChartView();
        QPainter painter(&image);
        platform::PainterContext context(painter);
        // The chart runs up from the lower left.
        context.TranslateCTM(0, kHeight);
        // With the origin already moved down by 900, this flip sends y = 0 to the bottom edge and
        // y = 900 to the top. In the other order the move would itself be flipped and the chart
        // would land outside the image.
        context.ScaleCTM(1, -1);
        view->DrawRect(context, view->Bounds());
        benchmark::DoNotOptimize(image.constBits());
        clock.Stop();
    }
    bench::ReportRatio("polyline", state, clock);
    bench::ReportDisplayAim(state);
}
BENCHMARK(BM_PlatformCurve)->Unit(benchmark::kMillisecond);

void BM_FrameworkCurve(benchmark::State& state) {
    platform::EnsureApplication();
    testing_views::PaneHost host(kWidth, kHeight);
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        CPGraph graph(1);
        CPGraphView chart(&graph, nullptr, &host, 1, 0, 0, kWidth, kHeight, 0);
        chart.SetChartType(cp_chart_type::kCurves);
        Fill(graph);
        QPainter painter(&image);
        platform::PainterContext context(painter);
        // Rect runs top, left, bottom, right, so the height comes before the width. This pane
        // draws from the top down and needs no flip of the context.
        CPQuartzGraphicEnv env(&context, Rect{0, 0, kHeight, kWidth}, true);
        chart.Draw(&env, PaneRect{0, 0, kHeight, kWidth}, PaneRect{0, 0, kHeight, kWidth});
        benchmark::DoNotOptimize(image.constBits());
        clock.Stop();
    }
    bench::ReportRatio("polyline", state, clock);
    bench::ReportDisplayAim(state);
}
BENCHMARK(BM_FrameworkCurve)->Unit(benchmark::kMillisecond);


}  // namespace
