// The cash-flow forecast of an account of 30,000 operations with a year of automatic operations
// (daily, weekly and monthly, all ticked): its items built, one item ticked off and on again, the
// scale computed, the curve drawn at zoom 1 and 40. The forecast shown and its curve drawn are held
// to a display's 300 ms, a tick and the scale to an action's 100 ms. Their floors: walking the
// simulated cumul's items, a plain QPainter polyline of as many points, and a std::sort of the
// items by date.

#include "app/account/modules/QLRCompteTresor.h"
#include "app/account/modules/QLRCompteTresorViews.h"
#include "benchmarks/BenchAccountFile.h"
#include "benchmarks/BenchFloor.h"
#include "benchmarks/BenchFolder.h"
#include "documents/account/QLR3Compte.h"
#include "documents/account/QLRCompteTotaux.h"
#include "framework/foundation/text/DateText.h"
#include "framework/graphics/CPQuartzGraphicEnv.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "platform/resources/ResourceFile.h"
#include "platform/time/Clock.h"
#include "tests/testing/RecordingContext.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace {

// Seven benchmarks share one fixture, TresorAccount, which writes an account file to a temporary
// folder, opens it, gives it three automatic operations and computes its totals. Its Forecast()
// then makes the forecast that a benchmark times, or whose simulated cumul a floor walks, draws or
// sorts. Both the fixture and whatever a floor reads are prepared before the timing loop, so setup
// stays out of the figures. The clock is overridden for as long as a fixture lives, which keeps
// the forecast's current day the same from run to run.
constexpr std::uint16_t kTresorOperations = 30000;
// 1 July 2023 at noon, within the operations' three years.
constexpr std::int64_t kTresorNow = 1688205600;

class TresorAccount {
public:
    TresorAccount() : mFolder("qlr-bench-tresor-"), mFile(mFolder.path / "Tresor.cpt") {
        platform::SetClockOverride(kTresorNow);
        const std::vector<std::uint8_t> data = bench::AccountDataPart(kTresorOperations);
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the account is opened on the file.
        std::ofstream(mFile, std::ios::binary)
            .write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
        platform::ResourceFile::Create(mFile.string() + ".rsrc");
        compte = std::make_unique<QLR3Compte>(nullptr, nullptr, bench::Spec(mFile));
        compte->Open(false, true, false);
        const CPDate today = MakeCPDate(1, 7, 2023);
        // The three operations differ only in their unit. With a period of 1 and a limit one year
        // on, they stand for about 366 daily, 52 weekly and 12 monthly dates.
        for (const std::uint8_t unit : {period_unit::kDays, period_unit::kWeeks, period_unit::kMonths}) {
            OperationAuto automatic;
            automatic.next = today;
            automatic.periode = 1;
            automatic.periodeUnit = unit;
            automatic.hasDateLimit = 1;
            automatic.dateLimit = AddPeriodToDate(today, 1, period_unit::kYears);
            // The amount is a length-prefixed string: 2 characters, then "15".
            automatic.montant[0] = 2;
            automatic.montant[1] = '1';
            automatic.montant[2] = '5';
            CPResourceSet* autos = compte->GetOpAutosSet();
            Str255 name = {1, 'a'};
            autos->Add(autos->GetUniqueID(), name, &automatic, sizeof automatic);
        }
        // Computed once the operations are in and before a forecast is made, so the benchmarks
        // don't pay for it.
        if (QLRCompteTotaux* totaux = compte->GetTotaux())
            totaux->ComputeAll();
    }
    ~TresorAccount() { platform::ResetClockOverride(); }

    // A forecast with every automatic operation ticked.
    std::unique_ptr<QLRCompteTresor> Forecast() {
        auto tresor = std::make_unique<QLRCompteTresor>(*compte, false);
        tresor->SetShowSimulation(true);
        // Items are numbered from 1. The count is read again at each step, so the walk still ends
        // correctly if ticking an item changes the length of the list.
        for (std::uint32_t index = 1; index <= tresor->CountItems(); ++index) {
            if (tresor->GetItem(index).type == TresorSimuDataItem::kAutomatique)
                tresor->SetItemEnabled(index, true);
        }
        return tresor;
    }

    std::unique_ptr<QLR3Compte> compte;

private:
    // Must stay declared before mFile, whose initialiser reads mFolder.path: members are
    // initialised in the order of declaration.
    bench::Folder mFolder;
    std::filesystem::path mFile;
};

void BM_TresorItemsBuilt(benchmark::State& state) {
    TresorAccount account;
    for (auto _ : state) {
        // The timed part covers making the forecast, turning the simulation on and ticking the
        // automatic operations, not just the constructor.
        auto tresor = account.Forecast();
        benchmark::DoNotOptimize(tresor->CountItems());
        // The state records go, so that every iteration starts alike.
        state.PauseTiming();
        // Destroyed while the timer is paused, and before the records it worked with are removed.
        tresor.reset();
        CPResourceSet* simulations = account.compte->GetSimulationsSet();
        // Takes the first record until none is left. Counting an index upwards would skip records,
        // as the rest move down after each removal.
        while (simulations->CountResources() > 0)
            simulations->Remove(simulations->GetIDAt(1, true));
        state.ResumeTiming();
    }
    bench::ReportDisplayAim(state);
}
BENCHMARK(BM_TresorItemsBuilt)->Unit(benchmark::kMillisecond);

void BM_TresorItemToggled(benchmark::State& state) {
    TresorAccount account;
    auto tresor = account.Forecast();
    // Indexes start at 1, so 0 means not found yet and also ends the search at the first automatic
    // operation.
    std::uint32_t daily = 0;
    for (std::uint32_t index = 1; index <= tresor->CountItems() && daily == 0; ++index) {
        if (tresor->GetItem(index).type == TresorSimuDataItem::kAutomatique)
            daily = index;
    }
    for (auto _ : state) {
        // Each iteration leaves the item ticked, as it found it, so the next does the same work.
        // The time reported is that of both calls.
        tresor->SetItemEnabled(daily, false);
        tresor->SetItemEnabled(daily, true);
    }
    bench::ReportActionAim(state);
}
BENCHMARK(BM_TresorItemToggled)->Unit(benchmark::kMillisecond);

void BM_TresorUpdateScale(benchmark::State& state) {
    TresorAccount account;
    auto tresor = account.Forecast();
    for (auto _ : state) {
        tresor->UpdateScale();
        benchmark::DoNotOptimize(tresor->GetScale().height);
    }
    bench::ReportActionAim(state);
}
BENCHMARK(BM_TresorUpdateScale)->Unit(benchmark::kMillisecond);

void BM_TresorCurveDrawn(benchmark::State& state) {
    TresorAccount account;
    QLRCompteTresorPrefs prefs;
    // The zoom comes from the Arg() values of the registration below, 1 and then 40.
    prefs.horizZoom = static_cast<std::uint16_t>(state.range(0));
    prefs.showGrid = 1;
    prefs.period.begin = MakeCPDate(1, 1, 2022);
    prefs.period.end = MakeCPDate(31, 12, 2024);
    // The preferences are stored in the account before the forecast is made from it, and the scale
    // is computed after that, outside the loop, so only drawing is timed.
    account.compte->SetTresorPrefs(prefs);
    auto tresor = account.Forecast();
    tresor->UpdateScale();
    const Rect page{0, 0, 600, 32000};
    const TresorCursor cursor{100, 0, true};
    for (auto _ : state) {
        // A new context and environment for each drawing, so nothing carries over from the one
        // before. Making them is part of the measured time.
        testing_views::RecordingContext context;
        CPQuartzGraphicEnv env(&context, page, true);
        DrawTresorImage(*tresor, env, page, 0, 0, &cursor);
        benchmark::ClobberMemory();
    }
    bench::ReportDisplayAim(state);
}
BENCHMARK(BM_TresorCurveDrawn)->Arg(1)->Arg(40)->Unit(benchmark::kMillisecond);

// Floors.

void BM_TresorCumulWalked(benchmark::State& state) {
    TresorAccount account;
    auto tresor = account.Forecast();
    const TresorCumul& cumul = tresor->GetSimulatedCumul();
    for (auto _ : state) {
        double sum = 0.0;
        // There is no upper bound: GetCumulAt returning false past the last item ends the walk.
        for (std::uint32_t index = 1;; ++index) {
            double value = 0.0;
            if (!cumul.GetCumulAt(index, value))
                break;
            sum += value;
        }
        benchmark::DoNotOptimize(sum);
    }
    bench::MarkFloor(state);
}
BENCHMARK(BM_TresorCumulWalked)->Unit(benchmark::kMillisecond);

void BM_TresorPlainPolyline(benchmark::State& state) {
    TresorAccount account;
    auto tresor = account.Forecast();
    const TresorCumul& cumul = tresor->GetSimulatedCumul();
    QPolygonF points;
    for (std::uint32_t index = 1;; ++index) {
        CPDate date = 0;
        double value = 0.0;
        if (!cumul.GetDateAt(index, date) || !cumul.GetCumulAt(index, value))
            break;
        // The abscissa wraps at the image's width, so index 2345 lands at 345 and the line runs
        // back to the left edge every 1000 points. This keeps the points within the image
        // horizontally, however many there are.
        points << QPointF(index % 1000, value * 0.001);
    }
    QImage image(1000, 600, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&image);
        painter.drawPolyline(points);
    }
    bench::MarkFloor(state);
}
BENCHMARK(BM_TresorPlainPolyline)->Unit(benchmark::kMillisecond);

void BM_TresorItemsSorted(benchmark::State& state) {
    TresorAccount account;
    auto tresor = account.Forecast();
    const TresorCumul& cumul = tresor->GetSimulatedCumul();
    std::vector<TresorCumulItem> items;
    for (std::uint32_t index = 1; index <= cumul.GetCount(); ++index) {
        TresorCumulItem item;
        cumul.GetItem(index, item);
        items.push_back(item);
    }
    // Reversed once, outside the timing, so that the sort isn't handed the items in the order the
    // cumul already keeps.
    std::reverse(items.begin(), items.end());
    for (auto _ : state) {
        // std::sort works in place, so each iteration needs its own copy; otherwise the second
        // would sort a sorted vector. The copying is timed too.
        std::vector<TresorCumulItem> copy = items;
        std::sort(copy.begin(), copy.end(),
                  [](const TresorCumulItem& a, const TresorCumulItem& b) { return a.date < b.date; });
        benchmark::DoNotOptimize(copy.data());
    }
    bench::MarkFloor(state);
}
BENCHMARK(BM_TresorItemsSorted)->Unit(benchmark::kMillisecond);

}  // namespace
