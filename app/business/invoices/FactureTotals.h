#pragma once
// The sums of a quote, delivery note or invoice: its totals by VAT rate, the artist-author
// contributions its client withholds on royalty lines, and the VAT an author under withholding
// at source keeps. Every total adds line amounts already rounded; nothing is rounded twice.

#include "framework/foundation/core/CPArray.h"
#include "framework/foundation/text/CPTypes.h"
#include "model/records/Facture.h"

#include <cstdint>

class CPResourceSet;
class QLRUserPreferences;
struct QLRUserAuteurActivitePrefs;
struct QLRUserAuteurBaremePrefs;

// The rates of the author's social body, in per cent.
struct FacturePrecompteRates {
    double assuranceSociales;
    double baseCSG;
    double csg;
    double csgDeductible;
    double baseCRDS;
    double crds;
    double formationContinue;
    double assuranceVieillesse;
};

// The rates of body 1 or 2 from the scales; false for any other body.
bool GetPrecompteRates(std::uint32_t organisme, const QLRUserAuteurBaremePrefs& baremes,
                       FacturePrecompteRates& rates);

// Bit 0 of the flags of ComputeFactureTotals: take the withheld contributions off the total
// excluding VAT.
constexpr std::uint16_t kFactureTotalsWithPrecompte = 1;

// What the client withholds for the author's social body, in the order the templates and the
// account operation read them.
struct FacturePrecompte {
    double base = 0.0;
    double assuranceSociales = 0.0;
    double csg = 0.0;
    double csgDeductible = 0.0;
    double csgNonDeductible = 0.0;
    double crds = 0.0;
    double formationContinue = 0.0;
    double assuranceVieillesse = 0.0;
    double total = 0.0;
};

// The VAT of the royalty lines under withholding at source: `first` is always 0 (nothing
// computes it), then the VAT at the full rates, the part the client withholds and the part the
// author keeps.
struct FactureTVARetenue {
    double first = 0.0;
    double full = 0.0;
    double withheld = 0.0;
    double kept = 0.0;
};

// The document's totals in `totaux` (one entry per applicable rate, in the order the rates first
// occur) and the five sums. Only lines with an article count; a missing article record adds no
// purchase cost nor eco-contribution, a missing VAT-rate record counts as rate 0.
void ComputeFactureTotals(const Facture& facture, QLRUserPreferences& group, CPResourceSet* articles,
                          CPResourceSet* tauxTVA, CPArray_T<FactureTVATotal>& totaux, std::uint16_t flags,
                          double& totalHT, double& totalTVA, double& totalTTC, double& totalEP, double& totalPA,
                          std::int16_t decimales);

// The contributions withheld, with the group's settings; false (all 0) when the document has no
// withholding.
bool ComputeInvoiceTotals(const Facture& facture, QLRUserPreferences& group, FacturePrecompte& precompte,
                          std::int16_t decimales);
// The same on settings the caller read.
bool ComputeInvoiceTotals(const Facture& facture, QLRUserPreferences& group, const QLRUserAuteurActivitePrefs& activite,
                          const QLRUserAuteurBaremePrefs& baremes, FacturePrecompte& precompte, std::int16_t decimales);

// The VAT withheld at source, with the group's settings; false (all 0) when the document has no
// withholding. The amounts stay 0 unless the document's VAT regime is 3.
bool ComputeFactureTVATotals(const Facture& facture, QLRUserPreferences& group, FactureTVARetenue& tva,
                             std::int16_t decimales);
bool ComputeFactureTVATotals(const Facture& facture, QLRUserPreferences& group, const QLRUserAuteurBaremePrefs& baremes,
                             FactureTVARetenue& tva, std::int16_t decimales);

// The date and number of the document by its kind: the quote's, the delivery note's, or the
// invoice's (a kind outside 1-3 has the invoice's date and no number).
CPDate GetFactureDate(const Facture& facture);
void GetFactureNumber(const Facture& facture, StringPtr number);
