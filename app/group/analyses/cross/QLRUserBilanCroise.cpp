/*
 * Sets up the cross table with categories as rows and allocations as columns, and turns a clicked
 * cell into the detail filter matching its place.
 */
#include "app/group/analyses/cross/QLRUserBilanCroise.h"

#include "app/group/analyses/cross/QLRUserSuiviCroiseFilters.h"
#include "framework/storage/sets/CPResourceSet.h"

namespace {
constexpr QLRUserSuiviCroiseKind kBilanCroise{QLRUserCrossList::kCategories, true, QLRUserCrossList::kAffectations,
                                              true, 23, QLRUserBilanCroise::kModuleID, false};
}  // namespace

QLRUserBilanCroise::QLRUserBilanCroise(QLRUserPreferences& group, bool registered)
    : QLRUserSuiviCroise(group, kBilanCroise, registered) {}

// Returns a new filter limited to the months of the cell.
QLRDetailFilter* QLRUserBilanCroise::MakeCellDetail(const QLRAnalysisCellPlace& place, bool) {
    QLRUserPreferences& group = GetUserPreferences();
    const QLRUserCrossMonths months = DetailMonths(place);
    // Rows count from 1 and the records come first: with 5 categories, row 5 is a category while
    // rows 6 and 7 are the added ones. Columns follow the same rule, and the ids read below are
    // used only where these tests hold.
    const bool inCategories = place.row <= GetRowSet().CountResources();
    const bool inAffectations = place.column <= GetColumnSet().CountResources();
    const std::int16_t categorie = RecordAt(GetRowSet(), place.row);
    const std::int16_t affectation = RecordAt(GetColumnSet(), place.column);
    if (inCategories && inAffectations)
        return new QLRUserBilanCroiseDetailFilter(group, months, categorie, affectation);
    if (inCategories)
        return new QLRUserBilanCroiseCategorieDetailFilter(group, months, categorie);
    if (inAffectations)
        return new QLRUserBilanCroiseAffectationDetailFilter(group, months, affectation);
    return new QLRUserBilanCroiseTotalDetailFilter(group, months);
}
