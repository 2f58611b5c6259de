#pragma once
// The invoice list's commands that other parts of invoicing carry out: the reminder letters, the
// sending of documents by e-mail and the import of the online shop's orders. The list calls
// them through these hooks, which do nothing until that work is installed.

#include <functional>

class QLRUserFactures;
class QLRUserPreferences;
struct QLRUserSiteMarchandPrefs;

struct QLRFacturesCommandHooks {
    // Command 6125: the reminder letters of the list's selected invoices.
    std::function<void(QLRUserFactures& module)> generateReminders;
    // Command 6126: the list's selected documents sent by e-mail.
    std::function<void(QLRUserFactures& module)> sendDocumentsByEmail;
    // Command 6134: the shop's orders imported into the list's group, the settings' start index
    // moved on; the list writes the settings back afterwards.
    std::function<void(QLRUserPreferences& group, QLRUserSiteMarchandPrefs& prefs, QLRUserFactures& module)>
        importShopOrders;
};

// The hooks in use; empty ones do nothing.
const QLRFacturesCommandHooks& GetFacturesCommandHooks();
void SetFacturesCommandHooks(QLRFacturesCommandHooks hooks);
