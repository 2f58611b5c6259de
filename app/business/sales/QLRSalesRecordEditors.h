#pragma once
// The program's record editors with the sales-document editor added, so that the lists of the
// group's documents, below this library, reach it through the editor services.

#include "app/group/dialogs/QLRGroupRecordEditors.h"

class QLRSalesRecordEditors : public QLRGroupRecordEditors {
public:
    std::int16_t RunFactureEditor(QLRUserPreferences* groupe, Facture& facture, bool isNew,
                                  QLRDocumentObject* documentContext, FactureSummary& summary, bool divide,
                                  double totalLimit) override;
};
