/*
 * Defaults for modules without these features: selections and settings are ignored, and getters
 * return false leaving their argument untouched.
 */
#include "model/context/QLRCompteModuleLink.h"

void QLRCompteModuleLink::SelectOperation(std::uint32_t, std::int32_t) {}
void QLRCompteModuleLink::SelectListRow(std::int32_t) {}

bool QLRCompteModuleLink::GetBilanPrefs(QLRCompteBilanPrefs&) {
    return false;
}

bool QLRCompteModuleLink::GetListPrefs(QLRCompteListPrefs&) {
    return false;
}

void QLRCompteModuleLink::SetListPrefs(const QLRCompteListPrefs&) {}
