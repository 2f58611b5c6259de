// The group's filter totals, cash flow and dashboard over ten accounts holding 100,000 operations
// in all, half of them kept in dollars: the filter totals of a sheet of ten filters, the cash-flow
// cumuls with the scale of 24 months, and the dashboard's month items, each beside merely reading
// the ten account files' bytes from disk.

#include "benchmarks/BenchFloor.h"
#include "benchmarks/BenchGroup.h"
#include "documents/group/QLRUserTotaux.h"
#include "model/records/SelectionMask.h"
#include "model/sets/QLRSelectionMaskSet.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// One string ties the floor recorded by the reading benchmark to the ratios reported by the other
// three, so all four must use it. The reading benchmark is registered first, and benchmarks run in
// the order of registration, so the floor exists before a ratio needs it.
constexpr const char* kSixFilesFloor = "account files read";

// The group is built on the first call and then shared for the rest of the run. Each benchmark
// calls this before its first clock.Start(), so the building is not timed, but what one benchmark
// changes in the group, such as the filter sheet or the enabled dashboard, is still there for the
// next.
bench::TenComptesGroup& SixGroup() {
    static bench::TenComptesGroup group("qlr-bench-group-analyses6-");
    return group;
}

// A sheet of ten filters on the group's category.
void AddFilterSheet(QLRUserPreferences& group) {
    auto* filters = dynamic_cast<QLRSortedMaskSet*>(group.GetFiltersSet());
    CPResourceSet* sheets = group.GetFiltersSetsSet();
    // Sheets already there end the call, so a benchmark function entered again, as with
    // repetitions, does not pile up a second sheet of ten.
    if (filters == nullptr || sheets == nullptr || sheets->CountResources() > 0)
        return;
    const std::int16_t sheet = sheets->GetUniqueID();
    sheets->Add(sheet, CPPString::FromCString("Bench").GetPtr(), nullptr, 0, nullptr);
    const std::int16_t loyer = group.GetCategoriesSet()->GetIDByName(CPPString::FromCString("Loyer").GetPtr());
    for (int n = 1; n <= 10; ++n) {
        QLRSelectionMask mask;
        qlr_mask_set::Owner owner(mask);
        CPArray_T<std::int16_t> ids(5);
        ids.AddItem(loyer);
        ids.ToHandle(mask.categories, CPArray::kTwoByteCount);
        // The id is asked for after the previous pass has added its filter. The filter has to be
        // in the set before MoveSubItem can place its id under the sheet.
        const std::int16_t id = filters->GetUniqueID();
        filters->Add(id, CPPString::FromCString(("Filtre " + std::to_string(n)).c_str()).GetPtr(), mask, nullptr);
        sheets->MoveSubItem(id, sheet);
    }
}

void BM_ReadingTheTenAccountFilesAgain(benchmark::State& state) {
    bench::TenComptesGroup& group = SixGroup();
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        const std::size_t bytes = group.ReadFiles();
        clock.Stop();
        benchmark::DoNotOptimize(bytes);
    }
    bench::RecordFloor(kSixFilesFloor, state, clock);
}
BENCHMARK(BM_ReadingTheTenAccountFilesAgain)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_FilterTotalsOfASheetOfTen(benchmark::State& state) {
    QLRUserPreferences& group = *SixGroup().group;
    AddFilterSheet(group);
    QLRUserTotaux& totals = *group.GetUserTotaux();
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        totals.ComputeFilterTotals();
        clock.Stop();
    }
    bench::ReportRatio(kSixFilesFloor, state, clock, 10);
}
BENCHMARK(BM_FilterTotalsOfASheetOfTen)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CashFlowCumulsAndTheirScale(benchmark::State& state) {
    QLRUserTotaux& totals = *SixGroup().group->GetUserTotaux();
    QLRTresorScale scale;
    // This gives 0.0125 pixels a unit, so an amount of 1,000 takes 12.5 pixels.
    scale.pixelsPerUnit = 50 * 0.25 / 1000;
    scale.pixelsPerDay = 1;
    CPMonthPeriod period(1, 2024, 1, 2024);
    // January 2024 alone is widened to 24 months before the two end dates are read; taken earlier,
    // they would span a single month.
    period.SetMonthCount(24);
    scale.period = CPPeriod(period.GetStartDate(), period.GetEndDate());
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        totals.ComputeTresorCumuls();
        totals.ComputeTresorScale(scale);
        clock.Stop();
    }
    state.counters["height"] = scale.height;
    bench::ReportRatio(kSixFilesFloor, state, clock, 10);
}
BENCHMARK(BM_CashFlowCumulsAndTheirScale)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DashboardMonthItems(benchmark::State& state) {
    QLRUserTotaux& totals = *SixGroup().group->GetUserTotaux();
    totals.EnableDashboard();
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        // The reset makes each pass compute the month items afresh; without it, later passes could
        // find the first one's results and time almost nothing.
        totals.Reset(9);
        totals.Compute(9);
        clock.Stop();
    }
    state.counters["months"] = totals.GetTdB().GetCount();
    bench::ReportRatio(kSixFilesFloor, state, clock, 10);
}
BENCHMARK(BM_DashboardMonthItems)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
