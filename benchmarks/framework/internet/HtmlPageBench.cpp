// A statement page of 8,000 rows (about 32,000 items) parsed, then walked row by row as a download
// script walks it, beside the floor of one look at every byte.

#include "framework/foundation/core/CPMemory.h"
#include "framework/internet/html/CPHtmlWebPage.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

namespace {

constexpr int kStatementRows = 8000;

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

void BM_ParseStatementPage(benchmark::State& state) {
    for (auto _ : state) {
        CPHtmlWebPage page(NewHandleFromData(Source().data(), static_cast<std::uint32_t>(Source().size())));
        page.Parse();
        benchmark::DoNotOptimize(page.CountItems());
    }
}
BENCHMARK(BM_ParseStatementPage)->Unit(benchmark::kMillisecond);

void BM_WalkStatementRows(benchmark::State& state) {
    CPHtmlWebPage page(NewHandleFromData(Source().data(), static_cast<std::uint32_t>(Source().size())));
    page.Parse();
    for (auto _ : state) {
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
    }
}
BENCHMARK(BM_WalkStatementRows)->Unit(benchmark::kMillisecond);

void BM_CountTagOpenings(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(std::count(Source().begin(), Source().end(), '<'));
}
BENCHMARK(BM_CountTagOpenings)->Unit(benchmark::kMillisecond);

}  // namespace
