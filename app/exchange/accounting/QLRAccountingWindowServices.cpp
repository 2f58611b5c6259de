/*
 * Starts the export assistant for the group or for a single account, with no owning command
 * handler; a null group or account opens nothing, as the Make functions test it.
 */
#include "app/exchange/accounting/QLRAccountingWindowServices.h"

#include "app/exchange/accounting/QLRExportComptableAssistants.h"

void QLRAccountingWindowServices::RunExportComptableAssistant(QLRUserPreferences* group,
                                                              const QLRExportComptableInfos&) {
    // The assistant reads the group's settings itself.
    MakeUserExportEcrituresComptablesAssistantForm(group, nullptr);
}

void QLRAccountingWindowServices::RunCompteExportComptableAssistant(QLRCompte* compte) {
    MakeCompteExportEcrituresComptablesAssistantForm(compte, nullptr);
}
