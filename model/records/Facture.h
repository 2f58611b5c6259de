#pragma once
// A quote, delivery note or invoice in memory: its header, its billing and delivery addresses,
// its extra texts and its lines, gathered in one value. It never reads or writes storage itself;
// the group fills it, and the editors, descriptors and model objects work on the copy.

#include "framework/foundation/core/CPArray.h"
#include "model/records/CompanyRecords.h"
#include "model/records/InvoiceRecords.h"

#include <cstdint>

class QLRUserServices;

class Facture {
public:
    // A fresh invoice header, empty addresses and extra texts, no lines.
    Facture();
    // The same, the header taking the group's withholding and VAT regime.
    explicit Facture(const FactureGroupSettings& group);
    Facture(const Facture& other);
    // A fresh document with the group's defaults: its withholding and its VAT regime.
    static Facture FromGroup(QLRUserServices& group);
    Facture& operator=(const Facture& other) { return Assign(other); }
    virtual ~Facture() = default;

    // Copies the header, both addresses, the lines and the extra texts.
    Facture& Assign(const Facture& other);

    // True when the client's VAT number or any of the four comments is not empty.
    bool HasExtraTexts() const;

    // Lines are numbered from 1, in display order.
    std::uint32_t CountLignes() const { return lignes.GetCount(); }
    LigneFacture GetLigne(std::uint32_t n) const;
    void SetLigne(std::uint32_t n, const LigneFacture& ligne) { lignes.SetItem(n, ligne); }
    void AddLigne(const LigneFacture& ligne) { lignes.AddItem(ligne); }
    void RemoveAllLignes() { lignes.RemoveAll(); }

    // The amount a "=SSTOT" or "=TOTAL" line at 1-based `n` shows, with the open group's
    // decimals (2 while none is open); 0 for any other line or a position outside.
    double GetSubtotal(std::uint32_t n) const;

    FactureHeader header;
    FactureAddress facturation;
    // Used instead of the billing address when the header's `hasLivraison` is set.
    FactureAddress livraison;
    CPArray_T<LigneFacture> lignes{5};
    FactureExtra extra;
};

// The running subtotal or total shown by the special line at 1-based `index` of `lignes`: priced
// lines add their amounts to both; "=ZERO" and a subtotal not asked for start the subtotal again.
// 0 for any other line and for an index outside.
double ComputeLineRunningTotal(const CPArray_T<LigneFacture>& lignes, std::uint32_t index, int decimals);
