/*
 * Answers requests for a document's totals by passing them to the free functions that do the
 * arithmetic, once the general services object has proved to be the group's preferences. One
 * method fills a flat record of totals and withheld contributions, the other a table by VAT rate
 * with its sums. InstallInvoicingServices registers the single instance through which both are
 * reached.
 */
#include "app/business/invoices/QLRInvoiceComputations.h"

#include "app/business/invoices/FactureTotals.h"
#include "documents/group/QLRUserPreferences.h"
#include "model/records/BusinessPreferenceRecords.h"

bool QLRInvoiceComputations::ComputeInvoiceTotals(const Facture& facture, QLRUserServices& services,
                                                  const QLRUserAuteurBaremePrefs& baremes, QLRInvoiceTotals& totals,
                                                  std::int16_t decimales) {
    auto* group = dynamic_cast<QLRUserPreferences*>(&services);
    if (group == nullptr)
        return false;
    // Cleared only after the cast has succeeded, so a false return leaves the caller's record as
    // it was.
    totals = QLRInvoiceTotals();
    CPArray_T<FactureTVATotal> perRate;
    double totalEP = 0.0;
    double totalPA = 0.0;
    ::ComputeFactureTotals(facture, *group, group->GetArticlesSet(), group->GetTauxTVASet(), perRate,
                           kFactureTotalsWithPrecompte, totals.totalHT, totals.totalTVA, totals.totalTTC, totalEP,
                           totalPA, decimales);
    QLRUserAuteurActivitePrefs activite;
    group->GetAuteurActivitePrefs(activite);
    FacturePrecompte precompte;
    // The leading :: is needed: without it the name would resolve to this member function instead
    // of the free one. The returned amount and the detail in precompte are both kept.
    totals.precompte = ::ComputeInvoiceTotals(facture, *group, activite, baremes, precompte, decimales);
    totals.cotisationsSociales = precompte.assuranceSociales;
    totals.csgDeductible = precompte.csgDeductible;
    totals.csgNonDeductible = precompte.csgNonDeductible;
    totals.crds = precompte.crds;
    totals.formationContinue = precompte.formationContinue;
    totals.assuranceVieillesse = precompte.assuranceVieillesse;
    totals.totalPrecompte = precompte.total;
    return true;
}

bool QLRInvoiceComputations::ComputeFactureTVATotals(const Facture& facture, QLRUserServices& services,
                                                     CPArray_T<FactureTVATotal>& totals, QLRInvoiceTVASums& sums,
                                                     std::int16_t decimales) {
    auto* group = dynamic_cast<QLRUserPreferences*>(&services);
    if (group == nullptr)
        return false;
    sums = QLRInvoiceTVASums();
    // These three are required by the call below but are not handed back to the caller.
    double totalTTC = 0.0;
    double totalEP = 0.0;
    double totalPA = 0.0;
    ::ComputeFactureTotals(facture, *group, group->GetArticlesSet(), group->GetTauxTVASet(), totals,
                           kFactureTotalsWithPrecompte, sums.totalHT, sums.totalTVA, totalTTC, totalEP, totalPA,
                           decimales);
    FactureTVARetenue tva;
    // When this returns false, tvaSurFrais keeps its reset value and the method still succeeds
    // with the other sums.
    if (::ComputeFactureTVATotals(facture, *group, tva, decimales))
        sums.tvaSurFrais = tva.kept;
    return true;
}

void InstallInvoicingServices() {
    // A static local lives until the program ends, so the registered pointer stays valid; a second
    // call registers the same object again.
    static QLRInvoiceComputations invoicing;
    SetInvoicingServices(&invoicing);
}
