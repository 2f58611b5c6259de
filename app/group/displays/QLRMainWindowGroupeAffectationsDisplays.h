#pragma once
// The group's allocations analysed in the main window: month by month (3070, 3072) and crossed
// with the categories (3073), the business cases (3074) and the third parties (3075). Each is its
// analysis module and a table display with a lower pane at once; the four keep one split in the
// group (the modules share their id) and one set of table settings. Their "list" commands show
// the list displays of their rows and columns.

#include "app/group/analyses/QLRUserAffectations.h"
#include "app/group/analyses/cross/QLRUserSuiviCroiseVariants.h"
#include "app/group/displays/QLRMainWindowGroupeSegmentDisplay.h"

class QLRDisplayRegistry;

namespace qlr_groupe_affectations {
constexpr QLRGroupeSegmentMember kParMois{6500, 6501, 3071, 0};
constexpr QLRGroupeSegmentMember kParCategories{6600, 6601, 3071, 1903};
constexpr QLRGroupeSegmentMember kParAffaires{6600, 6601, 3071, 3061};
constexpr QLRGroupeSegmentMember kParTiers{6600, 6601, 3071, 3051};
}  // namespace qlr_groupe_affectations

using QLRMainWindowGroupeAffectationsParMoisDisplay = QLRMainWindowGroupeSegmentDisplay_T<QLRUserAffectations>;
using QLRMainWindowGroupeAffectationsParCategoriesDisplay =
    QLRMainWindowGroupeCroiseDisplay_T<QLRUserAffectationsCategoriesSuiviCroise>;
using QLRMainWindowGroupeAffectationsParAffairesDisplay =
    QLRMainWindowGroupeCroiseDisplay_T<QLRUserAffectationsAffairesSuiviCroise>;
using QLRMainWindowGroupeAffectationsParTiersDisplay =
    QLRMainWindowGroupeCroiseDisplay_T<QLRUserAffectationsTiersSuiviCroise>;

// 3070 and 3072 (by month), 3073, 3074 and 3075 (crossed).
void RegisterGroupeAffectationsDisplays(QLRDisplayRegistry& registry);
