// An account script walking a statement page of 8,000 rows: SETMARKER FINDNEXT on each cell with
// its text into a variable and one CALLBACK per row into a counting call-back. Its floor reads the
// same cells once, by hand, into the line the call-back receives: each cell's text found, the date
// read into a day, the label copied, the amount read. The page comes from memory: nothing is sent.

#include "benchmarks/BenchFloor.h"
#include "framework/foundation/io/CPMemoryStream.h"
#include "framework/internet/access/CPScriptClients.h"
#include "platform/network/HttpRequest.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

namespace {

constexpr int kPageRows = 8000;

const std::string& StatementPage() {
    static const std::string page = [] {
        std::string html = "<html><body><table>";
        for (int row = 0; row < kPageRows; ++row)
            html += "<tr><td>" + std::to_string(1 + row % 28) + "/01/2024</td><td>Paiement carte " +
                    std::to_string(row) + "</td><td>-" + std::to_string(row % 500) + ",50</td></tr>\n";
        return html + "</table></body></html>";
    }();
    return page;
}

const char kWalk[] =
    "DOWNLOAD\tURL=https://banque.example/releve.html,PAGE=p\r"
    "LABEL\tNAME=ligne\r"
    "SETMARKER\tPAGE=p,ACTION=FINDNEXT,TARGET=TABLEDATA,VAR=D,ONERROR=RETURN\r"
    "SETMARKER\tPAGE=p,ACTION=FINDNEXT,TARGET=TABLEDATA,VAR=L\r"
    "SETMARKER\tPAGE=p,ACTION=FINDNEXT,TARGET=TABLEDATA,VAR=M\r"
    "CALLBACK\tACTION=OPER,DATE=<D>,LIBELLE=<L>,MONTANT=<M>\r"
    "GOTO\tLABEL=ligne\r";

bool CountLine(void* context, const CPComptaReleveItem&) {
    ++*static_cast<int*>(context);
    return false;
}

// The text of the next cell from `at` on, and `at` past it; false when none is left.
bool NextCell(std::string_view page, std::size_t& at, std::string_view& text) {
    const std::size_t open = page.find("<td", at);
    if (open == std::string_view::npos)
        return false;
    const std::size_t start = page.find('>', open);
    const std::size_t end = start == std::string_view::npos ? start : page.find('<', start);
    if (end == std::string_view::npos)
        return false;
    text = page.substr(start + 1, end - start - 1);
    at = end;
    return true;
}

int Digits(std::string_view text, std::size_t from, std::size_t count) {
    int value = 0;
    for (std::size_t i = from; i < from + count && i < text.size(); ++i)
        value = value * 10 + (text[i] - '0');
    return value;
}

// dd/mm/yyyy as seconds since 1904, at noon.
CPDate PlainDate(std::string_view text) {
    const int day = Digits(text, 0, 2), month = Digits(text, 3, 2), year = Digits(text, 6, 4);
    // Days from 1 March of year 0, the leap day last.
    const int y = year - (month <= 2 ? 1 : 0);
    const int m = month <= 2 ? month + 9 : month - 3;
    const int days = 365 * y + y / 4 - y / 100 + y / 400 + (153 * m + 2) / 5 + day - 1;
    const int days1904 = 365 * 1903 + 1903 / 4 - 1903 / 100 + 1903 / 400 + 306;
    return static_cast<CPDate>(days - days1904) * 86400u + 12 * 3600u;
}

// [-]digits[,digits]
double PlainAmount(std::string_view text) {
    const bool negative = !text.empty() && text[0] == '-';
    double whole = 0, fraction = 0, scale = 1;
    bool decimals = false;
    for (std::size_t i = negative ? 1 : 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ',' || c == '.')
            decimals = true;
        else if (decimals) {
            fraction = fraction * 10 + (c - '0');
            scale *= 10;
        } else
            whole = whole * 10 + (c - '0');
    }
    const double amount = whole + fraction / scale;
    return negative ? -amount : amount;
}

void BM_ReadPageCells(benchmark::State& state) {
    bench::IterationClock clock;
    int lines = 0;
    for (auto _ : state) {
        clock.Start();
        const std::string_view page = StatementPage();
        std::size_t at = 0;
        std::string_view date, label, amount;
        while (NextCell(page, at, date) && NextCell(page, at, label) && NextCell(page, at, amount)) {
            CPComptaReleveItem line;
            line.type = CPComptaReleveItem::kOperation;
            line.date = PlainDate(date);
            line.libelle[0] = static_cast<unsigned char>(std::min<std::size_t>(label.size(), 255));
            std::memcpy(line.libelle + 1, label.data(), line.libelle[0]);
            line.montant = PlainAmount(amount);
            // Made whole, as the call-back's own line is.
            benchmark::DoNotOptimize(line);
            CountLine(&lines, line);
        }
        clock.Stop();
    }
    state.counters["lines"] = lines / static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
    bench::RecordFloor("page", state, clock);
}
BENCHMARK(BM_ReadPageCells)->Unit(benchmark::kMillisecond);

void BM_AccountScriptWalksEveryRow(benchmark::State& state) {
    platform::SetHttpSender([](const platform::HttpRequest& request) {
        platform::HttpAnswer answer;
        answer.outcome = platform::HttpAnswer::Outcome::kResponse;
        answer.status = 200;
        answer.finalAddress = request.address;
        answer.body = StatementPage();
        return answer;
    });
    bench::IterationClock clock;
    int lines = 0;
    for (auto _ : state) {
        clock.Start();
        CPAccountAccess access(CPFolderRef(), CountLine, &lines, nullptr);
        CPPtrStream script(kWalk, static_cast<std::uint32_t>(sizeof(kWalk) - 1));
        access.Run(&script, access.NewScriptId());
        clock.Stop();
    }
    platform::SetHttpSender(nullptr);
    state.counters["lines"] = lines / static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
    bench::ReportRatio("page", state, clock, 10);
}
BENCHMARK(BM_AccountScriptWalksEveryRow)->Unit(benchmark::kMillisecond);

}  // namespace
