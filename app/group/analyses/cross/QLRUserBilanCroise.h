#pragma once
// The group's cross balance: the group's categories (rows, then "Non défini" and "Total") against
// its allocations (columns, likewise) over the accounts counted in the balance, titled "^1 (Suivi
// croisé)". A figure's detail is a category with an allocation, a category alone (its "Non défini"
// and "Total" columns alike), an allocation alone, or the whole period. A host builds it, sets its
// table view and opens it.

#include "app/group/analyses/cross/QLRUserSuiviCroise.h"

#include <cstdint>

class QLRUserBilanCroise : public QLRUserSuiviCroise {
public:
    static constexpr std::int16_t kModuleID = 1035;

    QLRUserBilanCroise(QLRUserPreferences& group, bool registered);

    bool GetSelectedCategorie(std::int16_t& id) { return GetSelectedRowId(id); }
    bool GetSelectedAffectation(std::int16_t& id) { return GetSelectedColumnId(id); }

    QLRDetailFilter* MakeCellDetail(const QLRAnalysisCellPlace& place, bool open) override;
};
