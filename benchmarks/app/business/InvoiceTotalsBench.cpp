// The totals of 10,000 documents of 10 lines each, by rate through the group's articles and VAT
// rates, beside the floor: the same lines' rounded amounts summed in a plain loop.

#include "app/business/invoices/FactureTotals.h"
#include "app/shell/QLRContainer.h"
#include "benchmarks/BenchFloor.h"
#include "benchmarks/BenchFolder.h"
#include "benchmarks/BenchRecords.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/core/SystemHelpers.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/records/CompanyRecords.h"
#include "platform/settings/PreferenceStore.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Makes a group holding rates and articles, and beside it 10,000 documents that stay in a plain
// vector and are not stored in the group. The floor copies their lines out first and times the
// arithmetic alone; the measured benchmark then has ComputeFactureTotals work on the same
// documents with the group's article and rate sets. Both use the name invoice_totals, which ties
// the ratio to its floor, so the floor has to run first.
constexpr int kDocuments = 10000;
constexpr int kLinesPerDocument = 10;

// A new company group with two VAT rates and three articles, and the documents over them.
class InvoiceBenchGroup {
    bench::Folder mFolder;

public:
    InvoiceBenchGroup() : mFolder("qlr-bench-invoices-") {
        platform::SetPreferencesFileOverride((mFolder.path / "prefs.ini").string());
        app.Init();
        app.OpenGroup(bench::Spec(mFolder.path / "Societe.soc"), true);
        group = app.GetUserPreferences()->GetGroupDocument();
        TauxTVA normal;
        TauxTVA reduit;
        reduit.taux = 5.5;
        // The lines refer to rates and articles by the numbers AddRecord gives back, so the
        // records have to be in the sets before the documents are made.
        const std::int16_t taux[] = {bench::AddRecord(group->GetTauxTVASet(), "20%", normal),
                                     bench::AddRecord(group->GetTauxTVASet(), "5,5%", reduit)};
        std::int16_t articles[3];
        for (int n = 0; n < 3; ++n) {
            Article article;
            article.prixAchat = 2.0 + n;
            const std::string name = "Article " + std::to_string(n + 1);
            articles[n] = bench::AddRecord(group->GetArticlesSet(), name.c_str(), article);
        }
        documents.resize(kDocuments);
        for (int d = 0; d < kDocuments; ++d) {
            for (int l = 0; l < kLinesPerDocument; ++l) {
                LigneFacture ligne;
                // The article moves on with both d and l, so document 1 starts with the second
                // one; the rate takes turns, which gives each document five lines at each rate.
                ligne.article = static_cast<std::uint16_t>(articles[(d + l) % 3]);
                ligne.tauxTVA = static_cast<std::uint16_t>(taux[l % 2]);
                ligne.quantity = 1 + l;
                // The third decimal gives the rounding something to do: in document 0 the second
                // line is 2 x 10.004 = 20.008, rounded to 20.01.
                ligne.pu = 10.004 + d % 97;
                // The discount falls on the fourth line and the eco-participation on the sixth, so
                // no line has both.
                ligne.remise = l == 3 ? 10.0 : 0.0;
                ligne.ecoParticipation = l == 5 ? 0.5 : 0.0;
                documents[d].lignes.AddItem(ligne);
            }
        }
    }
    ~InvoiceBenchGroup() {
        app.CloseGroup();
        platform::SetPreferencesFileOverride("");
    }
    InvoiceBenchGroup(const InvoiceBenchGroup&) = delete;
    InvoiceBenchGroup& operator=(const InvoiceBenchGroup&) = delete;

    QLRCocoaApplication app;
    QLRUserPreferences* group = nullptr;
    std::vector<Facture> documents;
};

InvoiceBenchGroup& Group() {
    static InvoiceBenchGroup group;
    return group;
}

void BM_InvoiceLinesFloor(benchmark::State& state) {
    InvoiceBenchGroup& bench = Group();
    // Gathered before the clock starts: 100,000 lines side by side, so the timed loop walks no
    // documents.
    std::vector<LigneFacture> lines;
    for (const Facture& facture : bench.documents)
        for (std::uint32_t n = 1; n <= facture.lignes.GetCount(); ++n)
            lines.push_back(facture.GetLigne(n));
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        double total = 0.0;
        // The discount applies to the price without its eco-participation, which is then added
        // back whole. The fourth line of document 0 gives 4 x 10.004 x 90 / 100 = 36.0144, rounded
        // to 36.01.
        for (const LigneFacture& ligne : lines)
            total += RoundDouble(2, ligne.quantity * (ligne.ecoParticipation +
                                                      (ligne.pu - ligne.ecoParticipation) * (100.0 - ligne.remise) /
                                                          100.0));
        benchmark::DoNotOptimize(total);
        clock.Stop();
    }
    bench::RecordFloor("invoice_totals", state, clock);
}
BENCHMARK(BM_InvoiceLinesFloor)->Unit(benchmark::kMillisecond);

void BM_InvoiceTotals(benchmark::State& state) {
    InvoiceBenchGroup& bench = Group();
    QLRUserPreferences& group = *bench.group;
    CPArray_T<FactureTVATotal> perRate;
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        double sum = 0.0;
        for (const Facture& facture : bench.documents) {
            // The five results start at zero for each document, while the one perRate array is
            // passed to all the calls.
            double ht = 0, tva = 0, ttc = 0, ep = 0, pa = 0;
            ComputeFactureTotals(facture, group, group.GetArticlesSet(), group.GetTauxTVASet(), perRate,
                                 kFactureTotalsWithPrecompte, ht, tva, ttc, ep, pa, 2);
            sum += ttc;
        }
        benchmark::DoNotOptimize(sum);
        clock.Stop();
    }
    // Each line reads its article and its rate from the group's sets.
    bench::ReportRatio("invoice_totals", state, clock, 12.0);
}
BENCHMARK(BM_InvoiceTotals)->Unit(benchmark::kMillisecond);

}  // namespace
