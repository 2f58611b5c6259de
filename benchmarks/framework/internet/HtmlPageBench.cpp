// A statement page of 8,000 rows (about 32,000 items) parsed, then walked row by row as a download
// script walks it, each beside the floor of one plain pass over the page that lists its tags and
// gathers every cell's text.

#include "benchmarks/BenchFloor.h"
#include "framework/foundation/core/CPMemory.h"
#include "framework/internet/html/CPHtmlWebPage.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kStatementRows = 8000;
constexpr const char* kPageFloor = "tags and cell texts";

std::string StatementPage() {
    std::string html = "<html><body><table class=ops>";
    for (int row = 0; row < kStatementRows; ++row)
        html += "<tr><td>" + std::to_string(1 + row % 28) + "/01</td><td>Paiement carte " + std::to_string(row) +
                "</td><td><b>-" + std::to_string(row % 500) + ",50</b> EUR</td></tr>\n";
    return html + "</table></body></html>";
}

const std::string& Source() {
    static const std::string source = StatementPage();
    return source;
}

// The floor: one pass over the page, each tag kept as an item (where it starts and ends) and each
// cell's text gathered without its inner tags, the cells with a text counted.
void BM_PlainTagsAndCellTexts(benchmark::State& state) {
    const std::string& source = Source();
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        std::vector<std::pair<std::size_t, std::size_t>> items;
        std::string text;
        bool inCell = false;
        int cells = 0;
        for (std::size_t at = 0; at < source.size();) {
            if (source[at] != '<') {
                const std::size_t end = std::min(source.find('<', at), source.size());
                if (inCell)
                    text.append(source, at, end - at);
                at = end;
                continue;
            }
            const std::size_t close = std::min(source.find('>', at), source.size() - 1);
            items.emplace_back(at, close);
            const bool closing = source[at + 1] == '/';
            const std::size_t name = at + 1 + (closing ? 1 : 0);
            if (source.compare(name, 2, "td") == 0 && (source[name + 2] == '>' || source[name + 2] == ' ')) {
                if (closing)
                    cells += !text.empty();
                else
                    text.clear();
                inCell = !closing;
            }
            at = close + 1;
        }
        benchmark::DoNotOptimize(items.data());
        benchmark::DoNotOptimize(cells);
        clock.Stop();
    }
    bench::RecordFloor(kPageFloor, state, clock);
}
BENCHMARK(BM_PlainTagsAndCellTexts)->Unit(benchmark::kMillisecond);

void BM_ParseStatementPage(benchmark::State& state) {
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        CPHtmlWebPage page(NewHandleFromData(Source().data(), static_cast<std::uint32_t>(Source().size())));
        page.Parse();
        benchmark::DoNotOptimize(page.CountItems());
        clock.Stop();
    }
    bench::ReportRatio(kPageFloor, state, clock, 10);
}
BENCHMARK(BM_ParseStatementPage)->Unit(benchmark::kMillisecond);

void BM_WalkStatementRows(benchmark::State& state) {
    CPHtmlWebPage page(NewHandleFromData(Source().data(), static_cast<std::uint32_t>(Source().size())));
    page.Parse();
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        page.ResetMarker();
        page.FindItem(kHtmlItemRow, 1, kHtmlScopeAfter);
        int cells = 0;
        do {
            // SETMARKER on the row, then each cell by its index among the row's children.
            const std::int16_t row = page.GetMarker();
            for (std::int16_t k = 1; page.FindItem(kHtmlItemData, k, kHtmlScopeChildren); ++k) {
                CPHtmlWebData cell(page, page.GetMarker());
                cell.Parse();
                Str255 text;
                cell.GetText(0, text, false);
                cells += text[0] > 0;
                page.SetMarker(row);
            }
        } while (page.FindItem(kHtmlItemRow, 1, kHtmlScopeSiblings));
        benchmark::DoNotOptimize(cells);
        clock.Stop();
    }
    bench::ReportRatio(kPageFloor, state, clock, 10);
}
BENCHMARK(BM_WalkStatementRows)->Unit(benchmark::kMillisecond);

}  // namespace
