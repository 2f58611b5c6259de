#include "app/group/displays/QLRMainWindowGroupeEncoursDisplays.h"

#include "app/group/displays/QLRGroupDisplays.h"
#include "app/shell/mainwindow/QLRDisplayRegistry.h"

namespace qlr_groupe_encours {

// Display id, split lines tested one by one, no criteria, the accounts opened.
const QLRGroupeSearchKind kRecettes{3086, true, nullptr, kProComptes};
const QLRGroupeSearchKind kDepenses{3096, true, nullptr, kProComptes};
const QLRGroupeSearchKind kClients{3033, false, nullptr, kProComptes};
const QLRGroupeSearchKind kFournisseurs{3043, false, nullptr, kProComptes};

}  // namespace qlr_groupe_encours

void RegisterGroupeEncoursDisplays(QLRDisplayRegistry& registry) {
    using namespace qlr_groupe_encours;
    RegisterGroupMember<QLRMainWindowGroupeEncoursRecettesDisplay>(registry, 3086, 3086, kRecettes);
    RegisterGroupMember<QLRMainWindowGroupeEncoursDepensesDisplay>(registry, 3096, 3096, kDepenses);
    RegisterGroupMember<QLRMainWindowGroupeEncoursClientsDisplay>(registry, 3033, 3033, kClients);
    RegisterGroupMember<QLRMainWindowGroupeEncoursFournisseursDisplay>(registry, 3043, 3043, kFournisseurs);
}
