// The group's invoice list over 10,000 documents (20 % quotes, 10 % delivery notes, the rest
// invoices, five lines each): a rebuild showing all sorted by date then number, a mask rebuild, a
// text search, a new sort and the incremental addition of one document, each beside two floors
// of the same run: the 10,000 headers merely walked through the group, and the group file's bytes
// merely read.

#include "app/business/invoices/QLRUserFactures.h"
#include "app/shell/QLRContainer.h"
#include "benchmarks/BenchFloor.h"
#include "benchmarks/BenchFolder.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"
#include "platform/settings/PreferenceStore.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

// Times the list module's operations on one group, built at the first call of ListGroup and shared
// by all the benchmarks here. The two floors are registered first and record their times by name;
// the others then go through Report, which sets their time against those names. The module is
// shared too, so a mask, search text or sort left by one benchmark is still there when the next
// begins, and those that need the whole list or a given order ask for it before their loop.
constexpr int kListDocuments = 10000;
constexpr int kListLines = 5;

class InvoiceListGroup {
    // Declared first and so destroyed last, after app, which lets the folder object outlive
    // everything that uses files in it.
    bench::Folder mFolder;

public:
    InvoiceListGroup() : mFolder("qlr-bench-invoice-list-") {
        platform::SetPreferencesFileOverride((mFolder.path / "prefs.ini").string());
        app.Init();
        file = mFolder.path / "Societe.soc";
        app.OpenGroup(bench::Spec(file), true);
        group = app.GetUserPreferences()->GetGroupDocument();
        group->BeginChanges();
        for (int d = 0; d < kListDocuments; ++d) {
            Facture facture;
            FactureHeader& header = facture.header;
            // The last digit of d chooses the kind: 0 and 1 give a quote, 2 a delivery note, 3 to
            // 9 an invoice, so d = 12 is a delivery note.
            header.etat = d % 10 < 2 ? FactureHeader::kDevis : d % 10 < 3 ? FactureHeader::kBonLivraison
                                                                           : FactureHeader::kFacture;
            // Days stop at 28, so the date exists in every month: d = 30 gives 3 July 2020. The
            // pattern repeats every 420 documents, which puts 23 or 24 of them on each date and
            // leaves the number to decide among those.
            const CPDate date = MakeCPDate(static_cast<std::uint32_t>(1 + d % 28), static_cast<std::uint32_t>(1 + d % 12),
                                           static_cast<std::uint32_t>(2020 + d % 5));
            header.date = header.date_devis = header.date_bl = date;
            const std::string number = "N-" + std::to_string(d);
            CPPString::FromCString(number.c_str()).CopyTo(header.numero);
            CPPString::FromCString(number.c_str()).CopyTo(header.no_devis);
            const std::string label = "Client " + std::to_string(d % 97) + " commande " + std::to_string(d);
            CPPString::FromCString(label.c_str()).CopyTo(header.libelle);
            header.total_ht = 10.0 * (d % 211);
            header.total_tva = header.total_ht * 0.2;
            header.total_ttc = header.total_ht * 1.2;
            header.solde = header.total_ttc;
            for (int l = 0; l < kListLines; ++l) {
                LigneFacture ligne;
                ligne.quantity = 1 + l;
                ligne.pu = 2.0 * (d % 211);
                facture.AddLigne(ligne);
            }
            std::uint32_t position = 0;
            group->AddFacture(facture, position, false);
            positions.push_back(position);
        }
        group->EndChanges();
        module = std::make_unique<QLRUserFactures>(*group, false);
        module->SetSort(1, true, 2, true);
    }
    ~InvoiceListGroup() {
        // The module was built on the group, so it has to go before the group is closed.
        module.reset();
        app.CloseGroup();
        platform::SetPreferencesFileOverride("");
    }
    InvoiceListGroup(const InvoiceListGroup&) = delete;
    InvoiceListGroup& operator=(const InvoiceListGroup&) = delete;

    QLRCocoaApplication app;
    QLRUserPreferences* group = nullptr;
    std::filesystem::path file;
    std::vector<std::uint32_t> positions;
    std::unique_ptr<QLRUserFactures> module;
};

// The static is built once, on the first call, which the benchmarks make before starting their
// clock; the cost of adding 10,000 documents is therefore in no measured time.
InvoiceListGroup& ListGroup() {
    static InvoiceListGroup group;
    return group;
}

// Each measured side against the headers' walk (ratio), with its ratio to the file's bytes too.
void Report(benchmark::State& state, const bench::IterationClock& clock, double aim) {
    bench::ReportRatio("invoice_list_headers", state, clock, aim);
    // The file floor is absent when a filter leaves its benchmark out, and a zero could not be
    // divided by; the counter is then left out. A mean of 40 ms over a floor of 2 ms gives 20.
    const auto floor = bench::Floors().find("invoice_list_file");
    if (floor != bench::Floors().end() && floor->second > 0)
        state.counters["file_ratio"] = clock.MeanSeconds(state) / floor->second;
}

void BM_InvoiceListHeadersFloor(benchmark::State& state) {
    QLRUserPreferences& group = *ListGroup().group;
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        double sum = 0;
        FactureHeader header;
        std::uint32_t position = 0;
        for (bool more = group.FirstFacture(header, position); more; more = group.NextFacture(header, position))
            sum += header.total_ttc;
        benchmark::DoNotOptimize(sum);
        clock.Stop();
    }
    bench::RecordFloor("invoice_list_headers", state, clock);
}
BENCHMARK(BM_InvoiceListHeadersFloor)->Unit(benchmark::kMillisecond);

void BM_InvoiceListFileFloor(benchmark::State& state) {
    const std::filesystem::path& file = ListGroup().file;
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        std::vector<char> bytes(std::filesystem::file_size(file));
        std::ifstream(file, std::ios::binary).read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        benchmark::DoNotOptimize(bytes.data());
        clock.Stop();
    }
    bench::RecordFloor("invoice_list_file", state, clock);
}
BENCHMARK(BM_InvoiceListFileFloor)->Unit(benchmark::kMillisecond);

// Sorted insertion reads both headers at each of some 14 comparisons per document.
void BM_InvoiceListRebuildAll(benchmark::State& state) {
    QLRUserFactures& module = *ListGroup().module;
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        module.ShowAll();
        clock.Stop();
    }
    Report(state, clock, 80.0);
}
BENCHMARK(BM_InvoiceListRebuildAll)->Unit(benchmark::kMillisecond);

void BM_InvoiceListRebuildMask(benchmark::State& state) {
    QLRUserFactures& module = *ListGroup().module;
    QLRFacturesSelMask mask;
    // With both fields at zero the quotes and delivery notes drop out, which leaves the 7,000
    // documents whose d ends in 3 to 9.
    mask.devis = mask.bonsLivraison = 0;
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        module.SetMask(mask);
        clock.Stop();
    }
    QLRFacturesSelMask::Dispose(mask);
    Report(state, clock, 80.0);
}
BENCHMARK(BM_InvoiceListRebuildMask)->Unit(benchmark::kMillisecond);

void BM_InvoiceListSearch(benchmark::State& state) {
    QLRUserFactures& module = *ListGroup().module;
    // The closing space keeps out clients 70 to 79. The labels holding this text are those with d
    // % 97 equal to 7, from d = 7 to d = 9,998, which makes 104 documents.
    const CPPString text = CPPString::FromCString("Client 7 ");
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        module.SetSearchText(text.GetPtr());
        clock.Stop();
    }
    Report(state, clock, 40.0);
}
BENCHMARK(BM_InvoiceListSearch)->Unit(benchmark::kMillisecond);

void BM_InvoiceListSort(benchmark::State& state) {
    QLRUserFactures& module = *ListGroup().module;
    // The shared module may still hold a mask or a search, so the list is made whole before the
    // sorts are timed.
    module.ShowAll();
    bool byLabel = true;
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        // Columns 3 and 1 take turns as the first key, so a pass never asks for the order the pass
        // before it left.
        module.SetSort(byLabel ? 3 : 1, true, 2, true);
        clock.Stop();
        byLabel = !byLabel;
    }
    Report(state, clock, 80.0);
}
BENCHMARK(BM_InvoiceListSort)->Unit(benchmark::kMillisecond);

// One document found its place among 10,000: a binary search, nothing like a walk of them all.
void BM_InvoiceListAddOne(benchmark::State& state) {
    InvoiceListGroup& bench = ListGroup();
    QLRUserFactures& module = *bench.module;
    module.SetSort(1, true, 2, true);
    module.ShowAll();
    // The middle document by creation, not by place in the list: d = 5,000 is a quote dated 17
    // September 2020.
    const std::uint32_t position = bench.positions[kListDocuments / 2];
    FactureHeader header;
    bench.group->ReadFactureHeader(position, header);
    bench::IterationClock clock;
    for (auto _ : state) {
        // Taken out before the clock starts, so that DocumentAdded finds the list without it and
        // has an insertion to make; after each pass the list is whole again.
        module.RemoveFromList(position);
        clock.Start();
        module.DocumentAdded(position, header);
        clock.Stop();
    }
    Report(state, clock, 1.0);
}
BENCHMARK(BM_InvoiceListAddOne)->Unit(benchmark::kMillisecond);

}  // namespace
