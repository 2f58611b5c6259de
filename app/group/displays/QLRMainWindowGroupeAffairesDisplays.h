#pragma once
// The group's business cases analysed in the main window: month by month (3060, 3062) and crossed
// with the categories (3063), the allocations (3064) and the third parties (3065). Each is its
// analysis module and a table display with a lower pane at once; the four keep one split in the
// group (the modules share their id, 1023). Their row lists lead to the business cases' list
// (3061), which is with the other list displays.

#include "app/business/cases/QLRUserAffaires.h"
#include "app/business/cases/QLRUserAffairesSuiviCroise.h"
#include "app/group/displays/QLRMainWindowGroupeSegmentDisplay.h"

class QLRDisplayRegistry;

namespace qlr_groupe_affaires {
constexpr QLRGroupeSegmentMember kParMois{5800, 5801, 3061, 0};
constexpr QLRGroupeSegmentMember kParCategories{6600, 6601, 3061, 1903};
constexpr QLRGroupeSegmentMember kParAffectations{6600, 6601, 3061, 3071};
constexpr QLRGroupeSegmentMember kParTiers{6600, 6601, 3061, 3051};
}  // namespace qlr_groupe_affaires

// "Affaires…" (4110) shows the business cases' list, not the group's preferences.
using QLRMainWindowGroupeAffairesParMoisDisplay = QLRMainWindowGroupeSegmentDisplay_T<QLRUserAffaires>;
using QLRMainWindowGroupeAffairesParCategoriesDisplay =
    QLRMainWindowGroupeCroiseDisplay_T<QLRUserAffairesCategoriesSuiviCroise>;
using QLRMainWindowGroupeAffairesParAffectationsDisplay =
    QLRMainWindowGroupeCroiseDisplay_T<QLRUserAffairesAffectationsSuiviCroise>;
using QLRMainWindowGroupeAffairesParTiersDisplay = QLRMainWindowGroupeCroiseDisplay_T<QLRUserAffairesTiersSuiviCroise>;

// 3060 and 3062 (by month), 3063, 3064 and 3065 (crossed).
void RegisterGroupeAffairesDisplays(QLRDisplayRegistry& registry);
