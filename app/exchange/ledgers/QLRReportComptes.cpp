/*
 * Turns a report's choice of accounts into calls on the group: Open comes first, then Count bounds
 * the 1-based index that Get resolves to an open account.
 */
#include "app/exchange/ledgers/QLRReportComptes.h"

#include "documents/group/QLRUserPreferences.h"

void QLRReportComptes::Open() {
    if (mGroup == nullptr)
        return;
    if (mWhich == 1)
        mGroup->OpenModuleComptes(kProComptes, false);
    else if (mWhich == 2)
        mGroup->OpenModuleComptes(kEveryCompte, false);
}

std::int32_t QLRReportComptes::Count() {
    if (mGroup == nullptr)
        return 0;
    switch (mWhich) {
    case 0:
    case 2: return mGroup->CountComptes();
    case 1: return mGroup->CountModuleComptes(kProComptes);
    default: return 0;
    }
}

QLRCompte* QLRReportComptes::Get(std::int32_t index) {
    if (mGroup == nullptr || mWhich > 2)
        return nullptr;
    std::int32_t position = index;
    // The index ranks professional accounts only; FindOpenCompte needs the place among all the
    // group's accounts.
    if (mWhich == 1 && !mGroup->GetModuleCompteIndex(index, kProComptes, position))
        return nullptr;
    QLRCompte* compte = nullptr;
    return mGroup->FindOpenCompte(position, compte, false) ? compte : nullptr;
}
