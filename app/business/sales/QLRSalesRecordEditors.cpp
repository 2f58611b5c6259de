/*
 * Passes the editor services' request for a sales document on to RunFactureDialog unchanged; a
 * null group gives 0, which RunEditor takes as not validated.
 */
#include "app/business/sales/QLRSalesRecordEditors.h"

#include "app/business/sales/QLRFactureDialog.h"

std::int16_t QLRSalesRecordEditors::RunFactureEditor(QLRUserPreferences* groupe, Facture& facture, bool isNew,
                                                     QLRDocumentObject* documentContext, FactureSummary& summary,
                                                     bool divide, double totalLimit) {
    if (groupe == nullptr)
        return 0;
    return RunFactureDialog(*groupe, facture, isNew, documentContext, summary, divide, totalLimit);
}
