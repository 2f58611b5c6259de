#pragma once
// The invoicing computations the group asks for when it records a document's payment: the
// document's totals with the contributions withheld, and its totals by VAT rate with the VAT an
// author under withholding at source keeps. The address-book side stays the model's default.

#include "model/context/QLRInvoicingServices.h"

class QLRInvoiceComputations : public QLRInvoicingServices {
public:
    // False when the group is not a group document.
    bool ComputeInvoiceTotals(const Facture& facture, QLRUserServices& group, const QLRUserAuteurBaremePrefs& baremes,
                              QLRInvoiceTotals& totals, std::int16_t decimales) override;
    bool ComputeFactureTVATotals(const Facture& facture, QLRUserServices& group, CPArray_T<FactureTVATotal>& totals,
                                 QLRInvoiceTVASums& sums, std::int16_t decimales) override;
};

// Installs the program's invoicing services, once for the whole process.
void InstallInvoicingServices();
