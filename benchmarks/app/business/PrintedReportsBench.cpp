// The totals by category of one account of 30,000 operations, paginated and every page drawn into
// a recording context, beside a plain walk that reads the same operations.

#include "app/business/reports/QLRTotalsReports.h"
#include "benchmarks/BenchPrintedPages.h"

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

}  // namespace
