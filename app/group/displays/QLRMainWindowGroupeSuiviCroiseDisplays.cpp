/*
 * Enters eight cross tables in the registry, each display type paired with the constant that gives
 * its menus, its list displays and its table settings number.
 */
#include "app/group/displays/QLRMainWindowGroupeSuiviCroiseDisplays.h"

#include "app/group/displays/QLRGroupDisplays.h"
#include "app/shell/mainwindow/QLRDisplayRegistry.h"
#include "documents/group/QLRUserPreferences.h"

void RegisterGroupeSuiviCroiseDisplays(QLRDisplayRegistry& registry) {
    using namespace qlr_groupe_suivi_croise;
    // The display holds its member by reference in mMember, so what is passed here must outlive
    // it, as these namespace constants do; a local would dangle.
    RegisterGroupMember<QLRMainWindowGroupeRecettesParAffectationsDisplay>(registry, 3083, 3083,
                                                                            kRecettesParAffectations);
    RegisterGroupMember<QLRMainWindowGroupeRecettesParAffairesDisplay>(registry, 3084, 3084, kRecettesParAffaires);
    RegisterGroupMember<QLRMainWindowGroupeRecettesParClientsDisplay>(registry, 3085, 3085, kRecettesParClients);
    RegisterGroupMember<QLRMainWindowGroupeDepensesParAffectationsDisplay>(registry, 3093, 3093,
                                                                            kDepensesParAffectations);
    RegisterGroupMember<QLRMainWindowGroupeDepensesParAffairesDisplay>(registry, 3094, 3094, kDepensesParAffaires);
    RegisterGroupMember<QLRMainWindowGroupeDepensesParFournisseursDisplay>(registry, 3095, 3095,
                                                                            kDepensesParFournisseurs);
    // The two result tables use different settings numbers, 1034 and 1023, so a column width
    // changed in one stays out of the other, whereas the receipts and expenses share 1035.
    RegisterGroupMember<QLRMainWindowGroupeResultatParAffectationsDisplay>(registry, 3103, 3103,
                                                                            kResultatParAffectations);
    RegisterGroupMember<QLRMainWindowGroupeResultatParAffairesDisplay>(registry, 3104, 3104, kResultatParAffaires);
}
