/*
 * Ties five display ids to the classes and constant members that build them; the builders keep
 * each member by reference, so it must be an object of static lifetime.
 */
#include "app/group/displays/QLRMainWindowGroupeAffairesDisplays.h"

#include "app/group/displays/QLRGroupDisplays.h"
#include "app/shell/mainwindow/QLRDisplayRegistry.h"
#include "documents/group/QLRUserPreferences.h"

void RegisterGroupeAffairesDisplays(QLRDisplayRegistry& registry) {
    using namespace qlr_groupe_affaires;
    RegisterGroupMember<QLRMainWindowGroupeAffairesParMoisDisplay>(registry, 3060, 3060, kParMois);
    // Separate from 3060 because a range of 3060 to 3062 would also claim 3061.
    RegisterGroupMember<QLRMainWindowGroupeAffairesParMoisDisplay>(registry, 3062, 3062, kParMois);
    RegisterGroupMember<QLRMainWindowGroupeAffairesParCategoriesDisplay>(registry, 3063, 3063, kParCategories);
    RegisterGroupMember<QLRMainWindowGroupeAffairesParAffectationsDisplay>(registry, 3064, 3064, kParAffectations);
    RegisterGroupMember<QLRMainWindowGroupeAffairesParTiersDisplay>(registry, 3065, 3065, kParTiers);
}
