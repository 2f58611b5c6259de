// A printable of 30,000 lines previewed (every page rendered into the preview's PDF) and printed to
// a PDF file through the print handler, beside the same texts written straight through the PDF
// writer.

#include "benchmarks/BenchFloor.h"
#include "framework/graphics/CPGraphicEnv.h"
#include "framework/graphics/CPPrintPreview.h"
#include "framework/graphics/CPPrinting.h"
#include "framework/graphics/CPQuartzGraphicEnv.h"
#include "platform/graphics/PdfDocument.h"
#include "platform/graphics/PrintPanels.h"
#include "platform/time/Timer.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

// Sends the same numbered lines to PDF by three routes. LinesPrintable supplies the pages to
// CPPrintPreview and to CPPrintHandler, while LinesStraightToPdf draws the texts itself and
// records the floor "straight-pdf" that the other two report against. For the print handler, a
// PdfPanels object stands in for the installed print panels as long as it lives, so the job ends
// up in a file without asking the user anything.
constexpr int kPrintedLines = 30000;
constexpr int kLinesOnAPage = 50;
constexpr std::int16_t kLineHeight = 14;

std::string PrintFolder() {
    static const std::string path = [] {
        char pattern[] = "/tmp/qlr-bench-print-XXXXXX";
        return std::string(::mkdtemp(pattern) != nullptr ? pattern : "/tmp");
    }();
    return path;
}

// "Ligne" and the line's number, 50 lines a page, one column of pages.
class LinesPrintable : public CPPrintable {
public:
    void GetPageRange(const Rect&, std::uint16_t& across, std::uint16_t& down, bool& acrossFirst) override {
        across = 1;
        // 30,000 / 50 gives 600 pages. The division drops a remainder, so kPrintedLines has to
        // stay a multiple of kLinesOnAPage or the last lines would have no page.
        down = kPrintedLines / kLinesOnAPage;
        acrossFirst = false;
    }
    // A page is worked out from its number alone, with nothing kept between calls, so the pages
    // can be drawn in whatever order, or more than once, with the same result.
    void DrawPage(CPPrintDoc*, CPPrintPage* page, CPGraphicEnv* env, const Rect& rect) override {
        env->SetTextAttributes(0, 10, 0, 1);
        for (int l = 0; l < kLinesOnAPage; ++l) {
            // Page numbers start at 1: the first line of page 2 is 50 + 0 + 1 = 51, and the last
            // of page 600 is 599 * 50 + 49 + 1 = 30,000.
            const int number = (page->GetPageNumber() - 1) * kLinesOnAPage + l + 1;
            const std::string text = std::to_string(number);
            // The initialiser sets the length byte and zeroes the rest; copy() then puts the
            // digits from byte 1 on and adds no terminator. "30000" has length 5.
            Str255 pascal{static_cast<unsigned char>(text.size())};
            text.copy(reinterpret_cast<char*>(pascal + 1), text.size());
            // Placed relative to the rectangle the caller gives. The last line is 20 + 14 * 49 =
            // 706 below its top.
            const auto v = static_cast<std::int16_t>(rect.top + 20 + kLineHeight * l);
            env->DrawText(static_cast<std::int16_t>(rect.left + 10), v, reinterpret_cast<ConstStringPtr>("\x05Ligne"));
            env->DrawText(static_cast<std::int16_t>(rect.left + 110), v, pascal);
        }
    }
};

// Every print goes to one PDF file, without a panel.
class PdfPanels final : public platform::PrintPanels {
public:
    // Installs itself and keeps the panels it replaces, which the destructor puts back. If two
    // such objects overlap, the later one must therefore end first.
    explicit PdfPanels(std::string path) : mPath(std::move(path)), mPrevious(platform::SetPrintPanels(this)) {}
    ~PdfPanels() override { platform::SetPrintPanels(mPrevious); }
    bool RunPageLayout() override { return true; }
    // Each request gets a new job on the same path, as in DefaultJob(), so the output is that file
    // whether or not the handler goes through the panel.
    std::unique_ptr<platform::PrintJob> RunPrintPanel() override { return platform::PrintJob::ToPdfFile(mPath); }
    std::unique_ptr<platform::PrintJob> DefaultJob() override { return platform::PrintJob::ToPdfFile(mPath); }

private:
    // Declared before mPrevious on purpose or not, the order counts: members are initialised in
    // it, so the path is set by the time initialising mPrevious makes this object reachable.
    std::string mPath;
    platform::PrintPanels* mPrevious;
};

void LinesStraightToPdf(benchmark::State& state) {
    platform::EnsureApplication();
    const Rect page{0, 0, 780, 560};
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        platform::PdfFileWriter writer(PrintFolder() + "/droit.pdf", 560, 780);
        for (int p = 0; p < kPrintedLines / kLinesOnAPage; ++p) {
            platform::GraphicsContext* context = writer.BeginPage();
            CPQuartzPDFGraphicEnv env(context, page);
            env.SetTextAttributes(0, 10, 0, 1);
            for (int l = 0; l < kLinesOnAPage; ++l) {
                // Here p starts at 0, so nothing is taken off: p = 1, l = 0 gives 51, the same
                // number as the printable's page 2.
                const std::string text = std::to_string(p * kLinesOnAPage + l + 1);
                Str255 pascal{static_cast<unsigned char>(text.size())};
                text.copy(reinterpret_cast<char*>(pascal + 1), text.size());
                const auto v = static_cast<std::int16_t>(20 + kLineHeight * l);
                env.DrawText(10, v, reinterpret_cast<ConstStringPtr>("\x05Ligne"));
                env.DrawText(110, v, pascal);
            }
            // Comes after the page's last text, before BeginPage() starts the next; Finish()
            // closes the document once all 600 are done.
            writer.EndPage();
        }
        benchmark::DoNotOptimize(writer.Finish());
        clock.Stop();
    }
    bench::RecordFloor("straight-pdf", state, clock);
}
BENCHMARK(LinesStraightToPdf)->Unit(benchmark::kMillisecond)->Iterations(1);

void PreviewBuildPages(benchmark::State& state) {
    platform::EnsureApplication();
    LinesPrintable lines;
    CPPrintFormat format;
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        CPPrintPreview preview(nullptr, &lines, format, reinterpret_cast<ConstStringPtr>("\x07" "Lignes"));
        // The pages are built before they are rendered, and both steps are timed together with the
        // preview's construction.
        preview.BuildPages();
        preview.RenderPagesTo(0);
        benchmark::DoNotOptimize(preview.CountPages());
        clock.Stop();
    }
    bench::ReportRatio("straight-pdf", state, clock);
    bench::ReportAim(state, 10);
}
BENCHMARK(PreviewBuildPages)->Unit(benchmark::kMillisecond)->Iterations(1);

void PrintToPdf(benchmark::State& state) {
    platform::EnsureApplication();
    LinesPrintable lines;
    CPPrintFormat format;
    // Lives through the whole loop and restores the former panels when the function returns. It is
    // set up before the clock starts.
    PdfPanels panels(PrintFolder() + "/lignes.pdf");
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        // The handler gets the addresses of the printable and the format, so both are declared
        // outside the loop and outlive it.
        CPPrintHandler handler(&lines, &format);
        handler.Print(false);
        clock.Stop();
    }
    bench::ReportRatio("straight-pdf", state, clock);
    bench::ReportAim(state, 10);
}
BENCHMARK(PrintToPdf)->Unit(benchmark::kMillisecond)->Iterations(1);


}  // namespace
