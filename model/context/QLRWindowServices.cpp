/*
 * Supplies window services that open nothing and holds the pointer through which others can be put
 * in their place. Callers reach them through GetWindowServices, which looks at that pointer on
 * each call, so newly installed services answer from the next call on.
 */
#include "model/context/QLRWindowServices.h"

namespace {
QLRWindowServices gNoWindowServices;
QLRWindowServices* gWindowServices = nullptr;
}  // namespace

void QLRWindowServices::OpenNewCompteAssistant(QLRUserPreferences*) {}
void QLRWindowServices::RunCompteSetupAssistant(QLRCompte*) {}
void QLRWindowServices::RunCompteHistoriqueAssistant(QLRCompte*) {}
void QLRWindowServices::RunCompteConvertDeviseAssistant(QLRCompte*) {}
void QLRWindowServices::OpenComptePrefsDialog(QLRCompte*, std::int16_t, std::int16_t) {}
void QLRWindowServices::ShowCompteDetail(QLRCompte*, std::int16_t, Handle, ConstStringPtr) {}
void QLRWindowServices::RunGroupAssistant(QLRUserPreferences*) {}
void QLRWindowServices::OpenGroupPrefsDialog(QLRUserPreferences*, std::int16_t) {}
void QLRWindowServices::RunGroupConvertDeviseAssistant(QLRUserPreferences*) {}
void QLRWindowServices::RunDevisesUpdater(QLRUserPreferences*) {}
void QLRWindowServices::RunExportComptableAssistant(QLRUserPreferences*, const QLRExportComptableInfos&) {}
void QLRWindowServices::RunCompteExportComptableAssistant(QLRCompte*) {}
void QLRWindowServices::ShowGroupDetail(QLRUserPreferences*, const QLRGroupDetailRequest&) {}

QLRWindowServices& GetWindowServices() {
    return gWindowServices != nullptr ? *gWindowServices : gNoWindowServices;
}

// Only the address is kept: the services must live as long as they are installed, so null goes
// back in before they are destroyed.
void SetWindowServices(QLRWindowServices* services) {
    gWindowServices = services;
}
