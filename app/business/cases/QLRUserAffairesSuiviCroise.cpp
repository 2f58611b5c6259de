/*
 * Registers each kind of cross follow-up with its group, leaving the table itself to
 * QLRUserSuiviCroise.
 */
#include "app/business/cases/QLRUserAffairesSuiviCroise.h"

#include "app/group/analyses/QLRUserGroupSlot.h"


template <const QLRUserSuiviCroiseKind& Kind>
QLRUserAffairesSuiviCroise_T<Kind>::QLRUserAffairesSuiviCroise_T(QLRUserPreferences& group, bool registered)
    : QLRUserSuiviCroise(group, Kind, registered), mRegisteredKind(registered) {
    // Every kind is a distinct type with its own slot, so follow-ups of different kinds can be
    // registered together.
    if (mRegisteredKind)
        qlr_group_slot::GroupSlot<QLRUserAffairesSuiviCroise_T>(group) = this;
}

template <const QLRUserSuiviCroiseKind& Kind>
QLRUserAffairesSuiviCroise_T<Kind>::~QLRUserAffairesSuiviCroise_T() {
    if (mRegisteredKind)
        qlr_group_slot::LeaveGroupSlot(GetUserPreferences(), this);
}

template <const QLRUserSuiviCroiseKind& Kind>
QLRUserAffairesSuiviCroise_T<Kind>* QLRUserAffairesSuiviCroise_T<Kind>::GetGroupModule(QLRUserPreferences& group) {
    return qlr_group_slot::GroupSlot<QLRUserAffairesSuiviCroise_T>(group);
}

// The member definitions are visible only here, so a new kind needs its own instantiation here to
// link.
template class QLRUserAffairesSuiviCroise_T<qlr_affaires_croise::kCategories>;
template class QLRUserAffairesSuiviCroise_T<qlr_affaires_croise::kAffectations>;
template class QLRUserAffairesSuiviCroise_T<qlr_affaires_croise::kTiers>;
