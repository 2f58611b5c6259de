#pragma once
// The group's receipts, expenses and result crossed with the allocations, the business cases, the
// clients or the suppliers in the main window: the categories against the other list under the
// line modes, the period and the currency, and below the table a cell's operations, a line's chart
// or the help. Each is its cross follow-up and the display at once. The displays of a family keep
// one split in the group under their module's id (1049 receipts, 1050 expenses, 1051 result); all
// the cross follow-ups share their period, line mode, statuses, currency and VAT basis, which each
// writes back into the group when it goes. The receipts and expenses tables lead their "list"
// commands to the list displays of their categories and of their columns' records.

#include "app/group/analyses/cross/QLRUserSuiviCroiseVariants.h"
#include "app/group/displays/QLRMainWindowGroupeSegmentDisplay.h"

class QLRDisplayRegistry;

namespace qlr_groupe_suivi_croise {
// Receipts and expenses keep their table settings under 1035; the result by allocation under
// 1034, by business case under 1023, with the menus of the allocations' and the business cases'
// tables by month.
constexpr QLRGroupeSegmentMember kRecettesParAffectations{6600, 6601, 3081, 3071, 1035};
constexpr QLRGroupeSegmentMember kRecettesParAffaires{6600, 6601, 3081, 3061, 1035};
constexpr QLRGroupeSegmentMember kRecettesParClients{6600, 6601, 3081, 3031, 1035};
constexpr QLRGroupeSegmentMember kDepensesParAffectations{6600, 6601, 3091, 3071, 1035};
constexpr QLRGroupeSegmentMember kDepensesParAffaires{6600, 6601, 3091, 3061, 1035};
constexpr QLRGroupeSegmentMember kDepensesParFournisseurs{6600, 6601, 3091, 3041, 1035};
constexpr QLRGroupeSegmentMember kResultatParAffectations{6500, 6501, 3101, 3071, 1034};
constexpr QLRGroupeSegmentMember kResultatParAffaires{5800, 5801, 3101, 3061, 1023};
}  // namespace qlr_groupe_suivi_croise

using QLRMainWindowGroupeRecettesParAffectationsDisplay =
    QLRMainWindowGroupeCroiseDisplay_T<QLRUserRecettesAffectationsSuiviCroise>;
using QLRMainWindowGroupeRecettesParAffairesDisplay =
    QLRMainWindowGroupeCroiseDisplay_T<QLRUserRecettesAffairesSuiviCroise>;
using QLRMainWindowGroupeRecettesParClientsDisplay =
    QLRMainWindowGroupeCroiseDisplay_T<QLRUserRecettesClientsSuiviCroise>;
using QLRMainWindowGroupeDepensesParAffectationsDisplay =
    QLRMainWindowGroupeCroiseDisplay_T<QLRUserDepensesAffectationsSuiviCroise>;
using QLRMainWindowGroupeDepensesParAffairesDisplay =
    QLRMainWindowGroupeCroiseDisplay_T<QLRUserDepensesAffairesSuiviCroise>;
using QLRMainWindowGroupeDepensesParFournisseursDisplay =
    QLRMainWindowGroupeCroiseDisplay_T<QLRUserDepensesFournisseursSuiviCroise>;
using QLRMainWindowGroupeResultatParAffectationsDisplay =
    QLRMainWindowGroupeCroiseDisplay_T<QLRUserCategoriesAffectationsSuiviCroise>;
using QLRMainWindowGroupeResultatParAffairesDisplay =
    QLRMainWindowGroupeCroiseDisplay_T<QLRUserCategoriesAffairesSuiviCroise>;

// 3083, 3084, 3085, 3093, 3094, 3095, 3103 and 3104.
void RegisterGroupeSuiviCroiseDisplays(QLRDisplayRegistry& registry);
