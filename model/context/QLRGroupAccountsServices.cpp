/*
 * Stands in for the group's account operations by telling the user that the function is not
 * available yet. The group and its preferences are left unchanged, until SetGroupAccountsServices
 * installs an object that does the work.
 */
#include "model/context/QLRGroupAccountsServices.h"

#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/text/CPPString.h"

namespace {

QLRGroupAccountsServices gDefaultGroupAccountsServices;
QLRGroupAccountsServices* gGroupAccountsServices = nullptr;

void TellNotYetThere() {
    // The temporary string lives until this statement ends, so its pointer is good only during the
    // call.
    ShowInfoAlert(CPPString::FromCString("Cette fonction n'est pas encore disponible.").GetPtr());
}

}  // namespace

void QLRGroupAccountsServices::SendSoldes(QLRUserPreferences&, const QLRUserSendSoldesPrefs&) {
    TellNotYetThere();
}

void QLRGroupAccountsServices::RunSendSoldesAssistant(QLRUserPreferences&) {
    TellNotYetThere();
}

bool QLRGroupAccountsServices::ImportShopOrders(QLRUserPreferences&, QLRUserSiteMarchandPrefs&, bool, bool) {
    TellNotYetThere();
    // False after the alert, so the caller does not count on imported orders.
    return false;
}

QLRGroupAccountsServices& GetGroupAccountsServices() {
    return gGroupAccountsServices != nullptr ? *gGroupAccountsServices : gDefaultGroupAccountsServices;
}

// Only the pointer is kept; the caller still owns the object.
void SetGroupAccountsServices(QLRGroupAccountsServices* services) {
    gGroupAccountsServices = services;
}
