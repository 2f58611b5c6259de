#pragma once
// The business cases crossed with the group's categories, allocations or third parties: the
// group's cross follow-up with the business cases as rows (none for what carries no business
// case), opened from the group window's menu "Affaires". A registered one is the group's open
// follow-up of its kind while it lives; all of them start on the period the last one stored.

#include "app/group/analyses/cross/QLRUserSuiviCroise.h"

#include <cstdint>

namespace qlr_affaires_croise {
// The id the windows' places are kept under.
constexpr std::int16_t kWindowID = 1023;
inline constexpr QLRUserSuiviCroiseKind kCategories{
    QLRUserCrossList::kAffaires, false, QLRUserCrossList::kCategories, false, 40, kWindowID};
inline constexpr QLRUserSuiviCroiseKind kAffectations{
    QLRUserCrossList::kAffaires, false, QLRUserCrossList::kAffectations, false, 41, kWindowID};
// A column for the operations without a third party.
inline constexpr QLRUserSuiviCroiseKind kTiers{
    QLRUserCrossList::kAffaires, false, QLRUserCrossList::kTiers, true, 42, kWindowID};
}  // namespace qlr_affaires_croise

// One kind of them: registered, the group's open follow-up of that kind until it goes.
template <const QLRUserSuiviCroiseKind& Kind>
class QLRUserAffairesSuiviCroise_T : public QLRUserSuiviCroise {
public:
    QLRUserAffairesSuiviCroise_T(QLRUserPreferences& group, bool registered);
    ~QLRUserAffairesSuiviCroise_T() override;

    // The group's open follow-up of that kind; null when none lives.
    static QLRUserAffairesSuiviCroise_T* GetGroupModule(QLRUserPreferences& group);

private:
    bool mRegisteredKind;
};

// "Suivi des affaires par catégories" (2125).
using QLRUserAffairesCategoriesSuiviCroise = QLRUserAffairesSuiviCroise_T<qlr_affaires_croise::kCategories>;
// "Suivi des affaires par affectations" (2126).
using QLRUserAffairesAffectationsSuiviCroise = QLRUserAffairesSuiviCroise_T<qlr_affaires_croise::kAffectations>;
// "Suivi des affaires par tiers" (2127).
using QLRUserAffairesTiersSuiviCroise = QLRUserAffairesSuiviCroise_T<qlr_affaires_croise::kTiers>;

extern template class QLRUserAffairesSuiviCroise_T<qlr_affaires_croise::kCategories>;
extern template class QLRUserAffairesSuiviCroise_T<qlr_affaires_croise::kAffectations>;
extern template class QLRUserAffairesSuiviCroise_T<qlr_affaires_croise::kTiers>;
