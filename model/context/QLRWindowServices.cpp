#include "model/context/QLRWindowServices.h"

namespace {
QLRWindowServices gNothing;
QLRWindowServices* gServices = nullptr;
}  // namespace

void QLRWindowServices::OpenNewCompteAssistant(QLRUserPreferences*) {}
void QLRWindowServices::RunCompteSetupAssistant(QLRCompte*) {}
void QLRWindowServices::RunCompteHistoriqueAssistant(QLRCompte*) {}
void QLRWindowServices::RunCompteConvertDeviseAssistant(QLRCompte*) {}
void QLRWindowServices::OpenComptePrefsDialog(QLRCompte*, std::int16_t, std::int16_t) {}
void QLRWindowServices::ShowCompteDetail(QLRCompte*, std::int16_t, Handle, ConstStringPtr) {}

QLRWindowServices& GetWindowServices() {
    return gServices != nullptr ? *gServices : gNothing;
}

void SetWindowServices(QLRWindowServices* services) {
    gServices = services;
}
