// The invoice list's text exchange and pane over 10,000 documents of five lines: reading them back
// from their exported text beside the same fields merely read with the tab/CR stream, and the list
// drawn and scrolled through a screenful at a time beside a plain Qt table of the same texts. Run
// it with QT_QPA_PLATFORM=offscreen where there is no screen.

#include "app/business/invoices/QLRUserFactures.h"
#include "app/business/sales/QLRUserFacturesCommands.h"
#include "app/business/sales/QLRUserFacturesHeader.h"
#include "app/business/sales/QLRUserFacturesImport.h"
#include "app/business/sales/QLRUserFacturesView.h"
#include "app/shell/QLRContainer.h"
#include "benchmarks/BenchFloor.h"
#include "benchmarks/BenchFolder.h"
#include "benchmarks/BenchViews.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/io/CPFormattedStream.h"
#include "framework/foundation/io/CPMemoryStream.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"
#include "framework/storage/describe/CPImExStructure.h"
#include "framework/views/CPWindow.h"
#include "model/descriptors/GroupDescriptors.h"
#include "platform/settings/PreferenceStore.h"
#include "platform/views/CocoaListViewController.h"
#include "platform/views/qt/ListTableViews.h"

#include <QTableView>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Builds one shared group, whose constructor also exports all its documents into a text kept in
// memory, then runs two pairs of benchmarks on it. In each pair the plain work comes first and
// records its time under a name, and the measured work reports its ratio to that name. The first
// pair reads and imports that text, undoing the import after each pass; the scrolling pair makes
// lists of its own over the group, so the shared module is left as it was.
constexpr int kViewDocuments = 10000;
constexpr int kViewLines = 5;
constexpr const char* kTextFloor = "invoice text fields";
constexpr const char* kScrollFloor = "invoice list scroll";
// The visible columns of the list, as the plain table shows them.
constexpr const char* kViewTitles[] = {"Date", "Num\xC3\xA9ro", "Libell\xC3\xA9", "Client", "Etat", "S",
                                       "Total HT", "Total TVA", "Total TTC"};
// Matches kViewTitles entry by entry, nine in each: column 17 is shown under S and column 27 under
// Total HT. A change to one needs the same change to the other.
constexpr std::int16_t kViewColumns[] = {1, 2, 3, 4, 6, 17, 27, 28, 29};

class InvoiceViewGroup {
    bench::Folder mFolder;

public:
    InvoiceViewGroup() : mFolder("qlr-bench-invoice-view-") {
        platform::SetPreferencesFileOverride((mFolder.path / "prefs.ini").string());
        // Qt needs its application object before any widget is made, and the scrolling benchmarks
        // make several.
        platform::EnsureApplication();
        platform::SetViewAnimationAvailable(false);
        InstallFacturesCommands();
        app.Init();
        app.OpenGroup(bench::Spec(mFolder.path / "Societe.soc"), true);
        group = app.GetUserPreferences()->GetGroupDocument();
        group->BeginChanges();
        for (int d = 0; d < kViewDocuments; ++d) {
            Facture facture;
            FactureHeader& header = facture.header;
            header.etat = d % 10 < 2 ? FactureHeader::kDevis : d % 10 < 3 ? FactureHeader::kBonLivraison
                                                                           : FactureHeader::kFacture;
            // With a single year the dates repeat every 84 documents, so about 119 documents share
            // each date.
            header.date = header.date_devis = header.date_bl =
                MakeCPDate(static_cast<std::uint32_t>(1 + d % 28), static_cast<std::uint32_t>(1 + d % 12), 2024);
            const std::string number = "N-" + std::to_string(d);
            CPPString::FromCString(number.c_str()).CopyTo(header.numero);
            const std::string label = "Client " + std::to_string(d % 97) + " commande " + std::to_string(d);
            CPPString::FromCString(label.c_str()).CopyTo(header.libelle);
            header.total_ht = 10.0 * (d % 211);
            header.total_tva = header.total_ht * 0.2;
            header.total_ttc = header.solde = header.total_ht * 1.2;
            for (int l = 0; l < kViewLines; ++l) {
                LigneFacture ligne;
                ligne.quantity = 1 + l;
                ligne.pu = 2.0 * (d % 211);
                CPPString::FromCString("REF").CopyTo(ligne.reference);
                facture.AddLigne(ligne);
            }
            std::uint32_t position = 0;
            group->AddFacture(facture, position, false);
        }
        group->EndChanges();
        module = std::make_unique<QLRUserFactures>(*group, false);
        // The export below follows the list, so the list has to hold all the documents first.
        module->ShowAll();
        // The documents as the export writes them, without its names line.
        QLRFactureDataStructure descriptor(group);
        CPImExStructure fields(&descriptor, false);
        CPHandleStream memory(true, true);
        CPTabCrStream writer(memory, true);
        FactureHeader header;
        std::uint32_t position = 0;
        std::uint32_t row = 0;
        // The walk supplies positions in list order, and the whole document is read again by its
        // position because its lines are needed as well. Its own fields go out first, then its
        // five lines, numbered from 1: six exports for each document, 60,000 in all.
        for (bool more = module->FirstListedDocument(header, position, row); more;
             more = module->NextListedDocument(header, position, row)) {
            Facture facture;
            group->ReadFacture(position, facture);
            group->ExportFactureFields(facture, fields, writer);
            for (std::uint32_t n = 1; n <= facture.CountLignes(); ++n)
                group->ExportLigneFactureFields(facture.GetLigne(n), fields, writer);
        }
        // Copied with its explicit size, since the buffer belongs to memory, which ends with the
        // constructor.
        text.assign(reinterpret_cast<const char*>(platform::HandleData(memory.GetHandle())), memory.GetSize());
    }
    ~InvoiceViewGroup() {
        // The module refers to the group, hence its end before CloseGroup.
        module.reset();
        app.CloseGroup();
        SetFacturesCommandPartMaker(nullptr);
        platform::SetPreferencesFileOverride("");
    }
    InvoiceViewGroup(const InvoiceViewGroup&) = delete;
    InvoiceViewGroup& operator=(const InvoiceViewGroup&) = delete;

    QLRCocoaApplication app;
    QLRUserPreferences* group = nullptr;
    std::unique_ptr<QLRUserFactures> module;
    std::string text;
};

InvoiceViewGroup& ViewGroup() {
    static InvoiceViewGroup group;
    return group;
}

void BM_InvoiceTextFieldsRead(benchmark::State& state) {
    const std::string& text = ViewGroup().text;
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        CPPtrStream stream(static_cast<const void*>(text.data()), static_cast<std::uint32_t>(text.size()));
        CPTabCrStream reader(stream, true);
        std::size_t length = 0;
        const std::int32_t records = reader.CountRecords(false);
        // Counting may leave the reader elsewhere in the text, so it goes back to record 1 before
        // the fields are read.
        reader.GoToRecord(1);
        for (std::int32_t record = 1; record <= records; ++record) {
            bool endOfRecord = false;
            while (!endOfRecord) {
                Str255 field;
                // A record ends on endOfRecord, the text on atEnd; the length is added before that
                // test, so the last field counts too. The first byte of a Str255 is its length: a
                // field reading REF adds 3.
                const bool atEnd = reader.ReadField(field, endOfRecord);
                length += field[0];
                if (atEnd)
                    break;
            }
        }
        benchmark::DoNotOptimize(length);
        clock.Stop();
    }
    bench::RecordFloor(kTextFloor, state, clock);
}
BENCHMARK(BM_InvoiceTextFieldsRead)->Unit(benchmark::kMillisecond);

// Each document made from its fields and stored in the group, then taken away by the undo.
void BM_InvoiceTextImported(benchmark::State& state) {
    InvoiceViewGroup& shared = ViewGroup();
    bench::IterationClock clock;
    for (auto _ : state) {
        // A new action for each pass, since Undo takes back what its own Do stored. Making the
        // action and undoing it both stay outside the clock.
        QLRUserFacturesDropAction drop(*shared.module, shared.text);
        clock.Start();
        const bool added = drop.Do();
        clock.Stop();
        benchmark::DoNotOptimize(added);
        // Without this the second pass would import into 20,000 documents instead of 10,000, and
        // the third into 30,000.
        drop.Undo();
    }
    bench::ReportRatio(kTextFloor, state, clock, 20.0);
}
BENCHMARK(BM_InvoiceTextImported)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PlainTableScrolledThrough(benchmark::State& state) {
    InvoiceViewGroup& shared = ViewGroup();
    auto list = std::make_unique<QLRUserFactures>(*shared.group, false);
    list->ShowAll();
    // The texts the list shows, read once through a list pane of the list.
    QLRUserFacturesView pane(*list, nullptr, 1, 0, 0, 900, 500);
    std::vector<std::vector<QString>> rows;
    for (std::uint32_t row = 1; row <= list->CountRows(); ++row) {
        std::vector<QString> texts;
        for (const std::int16_t column : kViewColumns) {
            Str255 text;
            pane.GetCellText(static_cast<std::int32_t>(row), column, text);
            // The length is in text[0] and the characters start at text + 1, so the size is passed
            // rather than looked for; Latin-1 turns each byte into one character.
            texts.push_back(QString::fromLatin1(reinterpret_cast<const char*>(text + 1), text[0]));
        }
        rows.push_back(std::move(texts));
    }
    // Declared before the table so that it outlives it, as QTableView does not own its model. The
    // 10,000 rows of nine texts are moved in ready made, so the floor leaves out the making of the
    // texts.
    bench::PlainTextModel model(std::move(rows), kViewTitles, 6);
    QTableView table;
    table.setModel(&model);
    // The list scrolls by pixels, so a screen's height moves it by a screen: the plain table must
    // too, or it paints one screen for every sixteen of the list's.
    table.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The same 900 by 500 as the rectangle given to the invoice panes.
    table.resize(900, 500);
    table.show();
    // Pending layout and painting are let through here, so the first timed pass does not pay for
    // them.
    bench::SettleEvents();
    bench::IterationClock clock;
    for (auto _ : state) {
        clock.Start();
        bench::ScrollThrough(&table);
        clock.Stop();
    }
    bench::RecordFloor(kScrollFloor, state, clock);
}
BENCHMARK(BM_PlainTableScrolledThrough)->Unit(benchmark::kMillisecond);

void BM_InvoiceListScrolledThrough(benchmark::State& state) {
    InvoiceViewGroup& shared = ViewGroup();
    auto list = std::make_unique<QLRUserFactures>(*shared.group, false);
    list->Open(nullptr);
    list->ShowAll();
    CPWindow* window = list->GetWindow();
    const QLRUserFacturesPanes panes = BuildUserFacturesViews(*list, window, PaneRect{0, 0, 500, 900});
    QAbstractScrollArea* area = panes.list->GetListController()->GetTableView();
    bench::SettleEvents();
    bench::IterationClock clock;
    for (auto _ : state) {
        // Tested inside the loop, which has to be left right after SkipWithError; a null area must
        // not reach ScrollThrough.
        if (area == nullptr) {
            state.SkipWithError("the list is no scroll area");
            break;
        }
        clock.Start();
        bench::ScrollThrough(area);
        clock.Stop();
    }
    // The panes were built on *list, so they are deleted here, before list goes at the end of the
    // function.
    delete panes.list;
    delete panes.display;
    delete panes.bottom;
    bench::ReportRatio(kScrollFloor, state, clock, 4.0);
}
BENCHMARK(BM_InvoiceListScrolledThrough)->Unit(benchmark::kMillisecond);

}  // namespace
