// The totals by category of one account of 30,000 operations, paginated and every page drawn into
// a recording context, beside a plain walk that reads the same operations; the totals by third
// party of the same account in a print preview.

#include "app/business/reports/QLRTotalsReports.h"
#include "benchmarks/BenchPrintedPages.h"
#include "framework/graphics/CPPrintPreview.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/PdfDocument.h"
#include "platform/graphics/PrintPanels.h"

#include <memory>

namespace {

constexpr const char* kReportsFloor = "operations read";

bench::PrintedGroup& Group() {
    static Str255 name = {5, 'L', 'o', 'y', 'e', 'r'};
    static const Categorie loyer(Categorie::kExpense);
    static bench::PrintedGroup group("qlr-bench-reports-", 30000, name, loyer, true);
    return group;
}

void BM_ReadingTheOperations(benchmark::State& state) {
    bench::ReadEveryOperation(*Group().compte, state, kReportsFloor);
}
BENCHMARK(BM_ReadingTheOperations)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_PrintingTheTotalsByCategory(benchmark::State& state) {
    QLRCategoriesReportInfos infos;
    infos.debut = 0;
    infos.fin = 0xFFFFFFFF;
    infos.whichComptes = 0;
    QLRCategoriesReport report(Group().group, infos, nullptr);
    bench::DrawEveryPage(report, state, kReportsFloor, 200);
}
BENCHMARK(BM_PrintingTheTotalsByCategory)->Unit(benchmark::kMillisecond)->Iterations(3);

// The totals by third party previewed: the preview built and its first sheet drawn on a screen
// image, as a person opening it waits for; then every page rendered for a save, beside the same
// pages written straight into a PDF writer.
constexpr const char* kSavedFloor = "pages straight to PDF";

QLRTiersReportInfos EveryDate() {
    QLRTiersReportInfos infos;
    infos.debut = 0;
    infos.fin = 0xFFFFFFFF;
    infos.whichComptes = 0;
    return infos;
}

// A preview of the report made and built at each iteration, then `then(preview)`, all timed.
template <typename Then>
void PreviewTheTotalsByTiers(benchmark::State& state, bench::IterationClock& clock, Then then) {
    CPPrintFormat format;
    QLRTiersReport report(Group().group, EveryDate(), &format);
    for (auto _ : state) {
        clock.Start();
        CPPrintPreview preview(nullptr, &report, format, reinterpret_cast<ConstStringPtr>("\x05Tiers"));
        preview.BuildPages();
        then(preview);
        state.counters["pages"] = preview.CountPages();
        clock.Stop();
    }
}

void BM_ShowingThePreviewOfTheTotalsByTiers(benchmark::State& state) {
    bench::IterationClock clock;
    PreviewTheTotalsByTiers(state, clock, [](CPPrintPreview& preview) {
        const Rect paper = preview.GetKeptPaperRect();
        const auto width = static_cast<std::int16_t>(paper.right - paper.left);
        const auto height = static_cast<std::int16_t>(paper.bottom - paper.top);
        platform::Image sheet(width, height);
        std::unique_ptr<platform::GraphicsContext> context = platform::MakeImageContext(sheet, false);
        CPQuartzGraphicEnv env(context.get(), Rect{0, 0, height, width}, true);
        preview.DrawPdfPage(&env, 1, 0, 0, width, height);
    });
    bench::ReportRatio(kReportsFloor, state, clock);
    bench::ReportDisplayAim(state);
}
BENCHMARK(BM_ShowingThePreviewOfTheTotalsByTiers)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_WritingTheTotalsByTiersStraightToPdf(benchmark::State& state) {
    CPPrintFormat format;
    QLRTiersReport report(Group().group, EveryDate(), &format);
    const Rect page = format.GetPageRect();
    // The preview's own sheet: the paper as the platform adjusts it.
    platform::PageBox paperBox;
    platform::PageBox pageBox;
    format.GetAdjustedRects(paperBox, pageBox);
    const Rect paper{static_cast<std::int16_t>(paperBox.top), static_cast<std::int16_t>(paperBox.left),
                     static_cast<std::int16_t>(paperBox.bottom), static_cast<std::int16_t>(paperBox.right)};
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        std::uint16_t across = 0;
        std::uint16_t down = 0;
        bool acrossFirst = false;
        report.GetPageRange(page, across, down, acrossFirst);
        platform::PdfFileWriter writer(paper.right - paper.left, paper.bottom - paper.top);
        for (std::uint16_t number = 1; number <= down; ++number) {
            CPQuartzPrintGraphicEnv env(writer.BeginPage(), paper);
            CPPrintPage printed(static_cast<std::int16_t>(number), true);
            static_cast<CPPrintable&>(report).PrintPage(nullptr, &printed, &env, page);
            writer.EndPage();
        }
        benchmark::DoNotOptimize(writer.Finish());
        clock.Stop();
    }
    bench::RecordFloor(kSavedFloor, state, clock);
}
BENCHMARK(BM_WritingTheTotalsByTiersStraightToPdf)->Unit(benchmark::kMillisecond)->Iterations(1);

// What saving or printing from the preview waits for: the first page shown, then the rest rendered
// into the preview's document.
void BM_SavingThePreviewOfTheTotalsByTiers(benchmark::State& state) {
    bench::IterationClock clock;
    PreviewTheTotalsByTiers(state, clock, [](CPPrintPreview& preview) {
        preview.RenderPagesTo(0);
        benchmark::DoNotOptimize(preview.GetPdfDocument());
    });
    bench::ReportRatio(kSavedFloor, state, clock, 1.25);
}
BENCHMARK(BM_SavingThePreviewOfTheTotalsByTiers)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
