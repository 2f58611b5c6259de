#pragma once
// A quote, delivery note or invoice in memory: its header, its billing and delivery addresses,
// its extra texts and its lines, gathered in one value. It never reads or writes storage itself;
// the group fills it, and the editors, descriptors and model objects work on the copy.

#include "framework/foundation/core/CPArray.h"
#include "model/records/CompanyRecords.h"
#include "model/records/InvoiceRecords.h"

#include <cstdint>

class Facture {
public:
    // A fresh invoice header, empty addresses and extra texts, no lines.
    Facture();
    // The same, the header taking the group's withholding and VAT regime.
    explicit Facture(const FactureGroupSettings& group);
    Facture(const Facture& other);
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

    FactureHeader header;
    FactureAddress facturation;
    // Used instead of the billing address when the header's `hasLivraison` is set.
    FactureAddress livraison;
    CPArray_T<LigneFacture> lignes{5};
    FactureExtra extra;
};
