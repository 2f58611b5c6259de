// The group's quotes, delivery notes and invoices shown in the main window over 2,000 documents of
// fifty clients, then left, beside a plain Qt tree widget filled with the texts of the list's
// visible columns, row by row, and shown. Run it with QT_QPA_PLATFORM=offscreen where there is
// no screen.

#include "app/business/sales/QLRUserFacturesCommands.h"
#include "app/business/sales/QLRUserFacturesView.h"
#include "app/group/displays/QLRGroupDisplays.h"
#include "app/group/displays/QLRMainWindowGroupeFacturesDisplay.h"
#include "app/shell/mainwindow/QLRMainWindow.h"
#include "app/shell/mainwindow/QLRMainWindowIds.h"
#include "benchmarks/BenchTiersGroup.h"
#include "benchmarks/app/group/GroupDisplayBenchTools.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"
#include "framework/lists/CPListHeader.h"
#include "platform/text/StringBridge.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// Compares showing and leaving the group's invoice list with filling a bare tree with the very
// same texts. One static window, built by the first benchmark to ask for it, adds the documents,
// shows the list once and copies its visible cells into mRows. The plain tree replays those rows
// and sets the floor, and the real display is then timed on the same window and reported under the
// same floor name. The floor therefore has to run first, as the order of registration has it.
constexpr const char* kFacturesFloor = "invoices rows";
constexpr std::int16_t kFacturesDisplay = 3012;
constexpr std::int16_t kElsewhere = 1004;
constexpr int kDocuments = 2000;
constexpr std::uint16_t kClients = 50;
constexpr int kLignes = 3;

// The group with its clients and documents in a main window, the list's commands installed as at
// start-up; the texts the list shows are read once from the display shown, which leaves its
// listing saved as every measured showing finds it.
class FacturesBenchWindow {
public:
    FacturesBenchWindow() : mGroup("qlr-bench-group-factures-", {}, kClients) {
        platform::EnsureApplication();
        platform::SetViewAnimationAvailable(false);
        InstallFacturesCommands();
        RegisterGroupDisplays(GetDisplayRegistry());
        AddDocuments(*mGroup.group);
        mWindow = mGroup.app.NewMainWindow();
        mWindow->SelectItem(qlr_item::kGroupe, true, false);
        // The list is shown once before any measure; the pending events are settled before its
        // cells are read, and another display is then brought up, so the first timed showing
        // starts from elsewhere.
        mWindow->ShowDisplay(kFacturesDisplay, true);
        bench::SettleEvents();
        if (auto* shown = dynamic_cast<QLRMainWindowGroupeFacturesDisplay*>(mWindow->GetCurrentDisplay()))
            ReadRows(*shown);
        mWindow->ShowDisplay(kElsewhere, true);
    }
    // The part maker is set through a free function and not held by this object, so it is cleared
    // when the window goes.
    ~FacturesBenchWindow() { SetFacturesCommandPartMaker(nullptr); }
    // Not copied: a copy's destructor would clear the part maker while the first window still
    // lives.
    FacturesBenchWindow(const FacturesBenchWindow&) = delete;
    FacturesBenchWindow& operator=(const FacturesBenchWindow&) = delete;

    QLRMainWindow& Window() { return *mWindow; }
    const std::vector<QStringList>& Rows() const { return mRows; }

private:
    // A fifth quotes, a tenth delivery notes, the rest invoices, a day each through 2024, every
    // seventh invoice unpaid.
    static void AddDocuments(QLRUserPreferences& group) {
        // All 2,000 additions lie between one BeginChanges and its EndChanges; the two calls must
        // stay paired.
        group.BeginChanges();
        for (int d = 0; d < kDocuments; ++d) {
            Facture facture;
            FactureHeader& header = facture.header;
            // By the last digit of d: 0 and 1 are quotes, 2 a delivery note, 3 to 9 invoices,
            // which makes 400, 200 and 1,400 documents.
            header.etat = d % 10 < 2 ? FactureHeader::kDevis : d % 10 < 3 ? FactureHeader::kBonLivraison
                                                                           : FactureHeader::kFacture;
            // Integer division spreads the documents evenly: d = 0 to 166 gives month 1, d = 167
            // gives 1 + 2004 / 2000 = 2, and d = 1999 gives 12.
            const auto month = static_cast<std::uint32_t>(1 + d * 12 / kDocuments);
            header.mois = static_cast<std::uint16_t>(month);
            header.date = header.date_devis = header.date_bl =
                MakeCPDate(static_cast<std::uint32_t>(1 + d % 28), month, 2024);
            // Clients are numbered from 1: d = 49 gives client 50 and d = 50 starts again at
            // client 1.
            header.client = static_cast<std::uint16_t>(1 + d % kClients);
            CPPString::FromCString(("F-" + std::to_string(d + 1)).c_str()).CopyTo(header.numero);
            CPPString::FromCString(("Commande " + std::to_string(d + 1)).c_str()).CopyTo(header.libelle);
            for (int l = 0; l < kLignes; ++l) {
                LigneFacture ligne;
                ligne.quantity = 1 + l;
                ligne.pu = 10.0 * (1 + d % 53);
                CPPString::FromCString("REF").CopyTo(ligne.reference);
                facture.AddLigne(ligne);
                // Quantities 1, 2 and 3 add up to six times the price: for d = 7 the price is 80,
                // the net total 480, the tax 96 and the gross total 576.
                header.total_ht += ligne.quantity * ligne.pu;
            }
            header.total_tva = header.total_ht * 0.2;
            header.total_ttc = header.total_ht + header.total_tva;
            // Only an invoice can keep a balance: d = 7 owes its 576, while d = 21 is a multiple
            // of 7 but a quote, and owes nothing.
            header.solde = header.etat == FactureHeader::kFacture && d % 7 == 0 ? header.total_ttc : 0.0;
            std::uint32_t position = 0;
            group.AddFacture(facture, position, false);
        }
        group.EndChanges();
    }

    void ReadRows(QLRMainWindowGroupeFacturesDisplay& shown) {
        QLRUserFacturesView& list = *shown.GetListView();
        CPListHeader& header = *list.GetHeader();
        std::vector<std::int16_t> columns;
        // Columns and rows are both counted from 1. The identifiers are gathered first, in header
        // order, so that each row asks only for the cells a user would see.
        for (std::int16_t index = 1; index <= header.CountColumns(); ++index)
            if (header.IsColumnVisible(index))
                columns.push_back(header.GetColumnID(index));
        for (std::uint32_t row = 1; row <= shown.CountRows(); ++row) {
            QStringList texts;
            for (const std::int16_t column : columns) {
                Str255 text;
                list.GetCellText(static_cast<std::int32_t>(row), column, text);
                texts.append(platform::Text(text));
            }
            mRows.push_back(std::move(texts));
        }
    }

    bench::TiersGroup mGroup;
    QLRMainWindow* mWindow = nullptr;
    std::vector<QStringList> mRows;
};

FacturesBenchWindow& SharedFactures() {
    static FacturesBenchWindow window;
    return window;
}

void BM_PlainTreeOfTheInvoicesRows(benchmark::State& state) {
    const std::vector<QStringList>& rows = SharedFactures().Rows();
    // The tree asks for rows from 0, as the vector holds them. The reference captured stays valid
    // because the window is static.
    bench_group_display::RunPlainTree(state, kFacturesFloor, static_cast<int>(rows.size()),
                                      [&rows](int n) { return rows[static_cast<std::size_t>(n)]; });
    state.counters["lines"] = static_cast<double>(rows.size());
}
BENCHMARK(BM_PlainTreeOfTheInvoicesRows)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_InvoicesShownAndLeft(benchmark::State& state) {
    bench_group_display::RunShownAndLeft(state, SharedFactures().Window(), kFacturesDisplay, kFacturesFloor,
                                         [](QLRMainWindowDisplay* shown) -> std::uint32_t {
                                             // Any other display, or none, counts as 0 rows
                                             // instead of being read as the wrong type.
                                             auto* factures = dynamic_cast<QLRMainWindowGroupeFacturesDisplay*>(shown);
                                             return factures != nullptr ? factures->CountRows() : 0;
                                         });
    bench::ReportAim(state, 3.0);
}
BENCHMARK(BM_InvoicesShownAndLeft)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
