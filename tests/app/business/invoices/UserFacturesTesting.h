/*
 * Prepares documents in a group and runs the invoice list over them under a fixed clock. AddDozen
 * feeds a table of Document records to Add, which turns each into a Facture, puts it in the group
 * and returns its position. OpenList then builds the module with the fixture's view attached, and
 * Labels flattens its rows into one string that a test can compare at once. The group belongs to
 * the base fixture and is shared by the documents, the module and Labels.
 */
#pragma once
// The group's invoice list over a company group holding a dozen documents of every kind, with
// the clock on 15 March 2024 at noon (Paris), and a list view that records what it is told.

#include "app/business/invoices/QLRUserFactures.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/text/DateText.h"
#include "platform/time/Clock.h"
#include "platform/time/Timer.h"
#include "tests/app/business/invoices/InvoiceGroupTesting.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace testing_user_factures {

// 2024-03-15 12:00 (UTC).
constexpr std::int64_t kMarch15Noon = 1710504000;

// Stands in for the list's window: it keeps the last selection and row height, counts the
// refreshes and lets tests read them directly.
class RecordingViewLink : public QLRUserFacturesViewLink {
public:
    std::vector<std::uint32_t> GetSelectedRows() override { return selected; }
    void SetSelectedRows(const std::vector<std::uint32_t>& rows) override { selected = rows; }
    // Replaces the selection like SetSelectedRows, but also logs the row in revealed, which is how
    // a test tells the two calls apart. The log keeps the order of the calls and is not emptied
    // between them.
    void SelectRow(std::uint32_t row) override {
        selected = {row};
        revealed.push_back(row);
    }
    void Refresh() override { ++refreshes; }
    void SetRowHeight(std::int16_t height) override { rowHeight = height; }

    std::vector<std::uint32_t> selected;
    std::vector<std::uint32_t> revealed;
    int refreshes = 0;
    std::int16_t rowHeight = 0;
};

// One row of a test table. The last two fields may be left out, which gives an unsettled document
// with a mois of 0.
struct Document {
    const char* libelle;
    std::uint8_t etat;
    CPDate date;
    const char* numero;
    double ht;
    std::uint8_t soldee = 0;
    std::uint16_t mois = 0;
};

class UserFacturesTest : public testing_invoices::InvoiceGroupTest {
protected:
    UserFacturesTest() {
        platform::EnsureApplication();
        // Set in the constructor, so the clock is already fixed when a derived fixture or a test
        // body starts its work.
        platform::SetClockOverride(kMarch15Noon);
    }

    static CPDate Day(int day, int month, int year = 2024) {
        return MakeCPDate(static_cast<std::uint32_t>(day), static_cast<std::uint32_t>(month),
                          static_cast<std::uint32_t>(year));
    }

    // A document of that kind, its date and number under its kind, totals at 20 %.
    std::uint32_t Add(const Document& document, std::int16_t tiers = 0) {
        Facture facture;
        FactureHeader& header = facture.header;
        SetText(header.libelle, document.libelle);
        header.etat = document.etat;
        header.client = static_cast<std::uint16_t>(tiers);
        // The date and number go into the fields of the document's own kind; the other kinds'
        // fields keep their initial values. A kind that is neither quote nor delivery note is
        // filled as an invoice.
        switch (document.etat) {
        case FactureHeader::kDevis:
            header.date_devis = document.date;
            SetText(header.no_devis, document.numero);
            break;
        case FactureHeader::kBonLivraison:
            header.date_bl = document.date;
            SetText(header.no_bl, document.numero);
            break;
        default:
            header.date = document.date;
            SetText(header.numero, document.numero);
            break;
        }
        header.echeance = document.date;
        header.total_ht = document.ht;
        header.total_tva = document.ht * 0.2;
        header.total_ttc = document.ht * 1.2;
        // A settled document owes nothing; any other owes its full ttc. F-01 at 1000 has a balance
        // of 1200, while F-02, settled, has 0.
        header.solde = document.soldee != 0 ? 0.0 : header.total_ttc;
        header.soldee = document.soldee;
        header.mois = document.mois;
        std::uint32_t position = 0;
        group.AddFacture(facture, position, false);
        return position;
    }

    // Twelve documents: four quotes, three delivery notes, five invoices, two of them settled.
    void AddDozen() {
        // The dates fall on both sides of the fixed day and reach back to 2023 and 2022, and two
        // amounts are negative, so that filters and sorts have something to separate. Changing a
        // row changes what the tests built on this table must expect.
        const Document dozen[] = {
            {"Devis cuisine", 1, Day(14, 3), "D-01", 100.0},
            {"Devis salle de bain", 1, Day(28, 2), "D-02", 250.0},
            {"Devis terrasse", 1, Day(20, 3), "D-03", -50.0},
            {"Devis garage", 1, Day(3, 1), "D-04", 50.0},
            {"Livraison bois", 2, Day(15, 3), "BL-01", 80.0},
            {"Livraison carrelage", 2, Day(1, 3), "BL-02", 120.0},
            {"Livraison outils", 2, Day(10, 7, 2023), "BL-03", 60.0},
            {"Facture cuisine", 3, Day(15, 3), "F-01", 1000.0, 0, 3},
            {"Facture salle de bain", 3, Day(12, 2), "F-02", 500.0, 1, 2},
            {"Facture terrasse", 3, Day(5, 11, 2022), "F-03", 300.0, 0, 11},
            {"Facture garage", 3, Day(16, 3), "F-04", 40.0, 1, 3},
            {"Facture avoir", 3, Day(9, 3), "F-05", -40.0, 0, 3},
        };
        // Positions are kept in the table's order: the first is D-01 and the eighth F-01. Invoices
        // alone get the client.
        for (const Document& document : dozen)
            positions.push_back(Add(document, document.etat == 3 ? client : 0));
    }

    // The labels of the listed rows, "|" between them; a group row as "[label]".
    std::string Labels(QLRUserFactures& module) {
        std::string labels;
        for (std::uint32_t n = 1; n <= module.CountRows(); ++n) {
            FacturesDataItem row;
            module.GetRow(n, row);
            if (!labels.empty())
                labels += "|";
            // A group row stands for no document, so it is labelled and skipped before the header
            // is read by the row's id.
            if (row.type == FacturesDataItem::kGroup) {
                labels += "[" + GroupLabel(module, n) + "]";
                continue;
            }
            FactureHeader header;
            group.ReadFactureHeader(row.id, header);
            labels += testing_pstring::Bytes(header.libelle);
        }
        return labels;
    }
    // A derived fixture overrides this to show real group labels; as it stands, each group row
    // reads "[group]".
    virtual std::string GroupLabel(QLRUserFactures&, std::uint32_t) { return "group"; }

    std::unique_ptr<QLRUserFactures> OpenList() {
        auto module = std::make_unique<QLRUserFactures>(group, true);
        // Attached before Open, so that what the module tells its view while opening is recorded
        // too. The module is given the address of the fixture's member, so it must not outlive the
        // fixture.
        module->SetViewLink(&view);
        module->Open(nullptr);
        return module;
    }

    RecordingViewLink view;
    std::vector<std::uint32_t> positions;
};

}  // namespace testing_user_factures
