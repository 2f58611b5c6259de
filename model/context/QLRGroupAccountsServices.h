#pragma once
// What the group's accounts list asks of later subsystems: sending the accounts' balances (at
// once, or through the sending assistant) and importing the online shop's orders. Until those
// subsystems install their services, the defaults tell the user that the feature is not there
// yet and change nothing. Tests install services of their own.

#include <cstdint>

class QLRUserPreferences;
struct QLRUserSendSoldesPrefs;
struct QLRUserSiteMarchandPrefs;

class QLRGroupAccountsServices {
public:
    virtual ~QLRGroupAccountsServices() = default;

    // Sends the balances by the preferences' method.
    virtual void SendSoldes(QLRUserPreferences& group, const QLRUserSendSoldesPrefs& prefs);
    // The balance-sending assistant on the group.
    virtual void RunSendSoldesAssistant(QLRUserPreferences& group);
    // Fetches and imports the shop's orders, moving the preferences' next start index on past
    // each order taken; false when the link is off or an error stopped the import. The caller
    // stores the preferences back either way.
    virtual bool ImportShopOrders(QLRUserPreferences& group, QLRUserSiteMarchandPrefs& prefs, bool first,
                                  bool second);
};

// The installed services, or defaults that only tell the user.
QLRGroupAccountsServices& GetGroupAccountsServices();
void SetGroupAccountsServices(QLRGroupAccountsServices* services);
