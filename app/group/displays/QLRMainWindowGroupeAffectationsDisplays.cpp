/*
 * Registers the allocation displays one id at a time, pairing each class with a constant member
 * that its builder refers to for as long as the registry holds it.
 */
#include "app/group/displays/QLRMainWindowGroupeAffectationsDisplays.h"

#include "app/account/displays/QLRMainWindowCompteDisplay.h"
#include "app/group/displays/QLRGroupDisplays.h"
#include "app/shell/QLRTexts.h"
#include "app/shell/mainwindow/QLRDisplayRegistry.h"
#include "app/shell/mainwindow/QLRToolbarControls.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/views/CPButton.h"
#include "framework/views/CPMenuBar.h"

void RegisterGroupeAffectationsDisplays(QLRDisplayRegistry& registry) {
    using namespace qlr_groupe_affectations;
    RegisterGroupMember<QLRMainWindowGroupeAffectationsParMoisDisplay>(registry, 3070, 3070, kParMois);
    // A single range from 3070 would take in 3071, the list these members lead to.
    RegisterGroupMember<QLRMainWindowGroupeAffectationsParMoisDisplay>(registry, 3072, 3072, kParMois);
    // The three crossed members differ in their last value alone (1903, 3061, 3051), so a class
    // paired with the wrong one would still compile.
    RegisterGroupMember<QLRMainWindowGroupeAffectationsParCategoriesDisplay>(registry, 3073, 3073,
                                                                                      kParCategories);
    RegisterGroupMember<QLRMainWindowGroupeAffectationsParAffairesDisplay>(registry, 3074, 3074,
                                                                                    kParAffaires);
    RegisterGroupMember<QLRMainWindowGroupeAffectationsParTiersDisplay>(registry, 3075, 3075, kParTiers);
}
