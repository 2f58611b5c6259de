// The sales by article over a large group: 500 articles, 100,000 invoice lines over four years
// (10,000 invoices of ten lines), the table over 24 months in mode 6 (each month beside the same
// month one and two years earlier) recomputed and drawn, beside the same lines, held in memory,
// summed by (article, month) into a plain map in the same run.

#include "app/business/sales/QLRUserVentes.h"
#include "app/shell/QLRContainer.h"
#include "benchmarks/BenchFloor.h"
#include "benchmarks/BenchFolder.h"
#include "benchmarks/BenchViews.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "framework/views/CPWindow.h"
#include "platform/settings/PreferenceStore.h"
#include "platform/time/Timer.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Measures recomputing and redrawing an on-screen sales table against summing the same figures in
// a map. One group document, built on first use and kept until the process ends, feeds both
// benchmarks: its constructor stores the invoices and copies their lines into a vector, so the two
// sides work on equal data. The map benchmark is registered first and records its time under this
// name, and the table benchmark then reports its own time as a ratio to it.
constexpr const char* kSalesFloor = "invoice lines summed in a map";
constexpr int kSalesArticles = 500;
constexpr int kSalesInvoices = 10000;
constexpr int kSalesLines = 10;

class SalesGroup {
    // Declared ahead of the application, so it is constructed before it and destroyed after it;
    // the preferences file and the group both live in this folder.
    bench::Folder mFolder;

public:
    SalesGroup() : mFolder("qlr-bench-sales-") {
        platform::SetPreferencesFileOverride((mFolder.path / "prefs.ini").string());
        app.Init();
        app.OpenGroup(bench::Spec(mFolder.path / "Societe.soc"), true);
        group = app.GetUserPreferences()->GetGroupDocument();
        Article article;
        for (int n = 1; n <= kSalesArticles; ++n) {
            CPPString name = CPPString::FromCString(("Article " + std::to_string(n)).c_str());
            group->GetArticlesSet()->Add(static_cast<std::int16_t>(n), name.GetPtr(), &article, sizeof article);
        }
        group->BeginChanges();
        // Articles repeat every 50 invoices and dates every 48. With d = 13 the invoice is dated
        // 15 February 2022 and carries articles 131 to 140. As both cycles are even, an article
        // falls in 24 of the 48 months, which gives the map 12,000 sums.
        for (int d = 0; d < kSalesInvoices; ++d) {
            Facture facture;
            facture.header.etat = FactureHeader::kFacture;
            const auto month = static_cast<std::uint16_t>(1 + d % 12);
            const auto year = static_cast<std::uint16_t>(2021 + (d / 12) % 4);
            facture.header.mois = month;
            facture.header.date = MakeCPDate(15, month, year);
            for (int l = 0; l < kSalesLines; ++l) {
                LigneFacture ligne;
                ligne.article = static_cast<std::uint16_t>(1 + (d * kSalesLines + l) % kSalesArticles);
                ligne.quantity = 1 + l;
                // The price runs from 0 to 288 in steps of 3, so one invoice in 97 has lines worth
                // nothing.
                ligne.pu = 3.0 * (d % 97);
                facture.AddLigne(ligne);
            }
            std::uint32_t position = 0;
            group->AddFacture(facture, position, false);
            for (std::uint32_t n = 1; n <= facture.CountLignes(); ++n) {
                const LigneFacture ligne = facture.GetLigne(n);
                // Twelve times the year plus the month gives each calendar month its own number,
                // in date order: December 2021 is 24264 and January 2022 is 24265.
                lines.push_back({ligne.article, month + 12u * year, ligne.quantity * ligne.pu});
            }
        }
        group->EndChanges();
    }
    ~SalesGroup() {
        app.CloseGroup();
        platform::SetPreferencesFileOverride("");
    }
    SalesGroup(const SalesGroup&) = delete;
    SalesGroup& operator=(const SalesGroup&) = delete;

    // The same invoice lines, held in memory, summed under (article, month).
    double SumLines() const {
        std::map<std::pair<std::uint16_t, std::uint32_t>, double> sums;
        for (const SalesLine& line : lines)
            sums[{line.article, line.month}] += line.amount;
        // The map is sorted by article, then month, so this is the earliest month of the lowest
        // article. One value is enough to keep the summing from being optimised away.
        return sums.empty() ? 0.0 : sums.begin()->second;
    }

    QLRCocoaApplication app;
    struct SalesLine {
        std::uint16_t article;
        std::uint32_t month;
        double amount;
    };

    QLRUserPreferences* group = nullptr;
    std::vector<SalesLine> lines;
};

SalesGroup& Sales() {
    static SalesGroup group;
    return group;
}

void BM_SummingTheInvoiceLines(benchmark::State& state) {
    // The group is made once, outside the measure.
    Sales();
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        benchmark::DoNotOptimize(Sales().SumLines());
        clock.Stop();
    }
    bench::RecordFloor(kSalesFloor, state, clock);
}
BENCHMARK(BM_SummingTheInvoiceLines)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_TheSalesByArticleInModeSix(benchmark::State& state) {
    platform::EnsureApplication();
    QLRUserVentesParArticlesPrefs prefs;
    prefs.displayMode = 6;
    // Two years are shown and mode 6 looks two years further back, so the table draws on the whole
    // span of the invoices, 2021 to 2024.
    prefs.period.begin = MakeCPDate(1, 1, 2023);
    prefs.period.end = MakeCPDate(31, 12, 2024);
    Sales().group->SetVentesParArticlesPrefs(prefs);
    QLRUserVentesParArticles ventes(*Sales().group, false);
    ventes.Activate(nullptr);
    auto view = std::make_unique<QLRTableView>(ventes, ventes.GetTable(), &ventes.GetCorner(), &ventes.GetColumns(),
                                               &ventes.GetRows(), ventes.GetWindow(), 1, 0, 0, 1000, 600);
    view->CreatePanes();
    ventes.SetTableView(view.get());
    QWidget* window = ventes.GetWindow()->GetMainView()->GetWidget()->window();
    // The window is shown and its pending events are handled before the clock exists, which keeps
    // the first layout and painting out of the figures.
    window->show();
    bench::SettleEvents();
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        ventes.GetTable().RecomputeAndBroadcast();
        // A Qt repaint draws before it returns, whereas an update would only queue the drawing and
        // let the clock stop too early.
        window->repaint();
        clock.Stop();
    }
    // The view is destroyed before the table object, being declared after it, so the pointer to it
    // is taken back first.
    ventes.SetTableView(nullptr);
    bench::ReportRatio(kSalesFloor, state, clock, 2.0);
}
BENCHMARK(BM_TheSalesByArticleInModeSix)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
