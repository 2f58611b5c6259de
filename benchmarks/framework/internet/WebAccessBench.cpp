// An account script walking a statement page of 8,000 rows: SETMARKER FINDNEXT on each cell with
// its text into a variable and one CALLBACK per row into a counting call-back, beside the floor of
// one look at every byte of the page. The page comes from memory: nothing is sent.

#include "benchmarks/BenchFloor.h"
#include "framework/foundation/io/CPMemoryStream.h"
#include "framework/internet/access/CPScriptClients.h"
#include "platform/network/HttpRequest.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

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

void BM_ReadPageBytes(benchmark::State& state) {
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        benchmark::DoNotOptimize(std::count(StatementPage().begin(), StatementPage().end(), '<'));
        clock.Stop();
    }
    bench::RecordFloor("page", state, clock);
}
BENCHMARK(BM_ReadPageBytes)->Unit(benchmark::kMillisecond);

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
