#pragma once
// The group's third parties in the main window: all of them (3051), the clients (3030, 3031),
// the suppliers (3040, 3041) and the other third parties (3057, 3058) listed with, below, the
// operations of the selected one across the group's accounts; and the clients (3032), suppliers
// (3042) and other third parties (3059) followed month by month. A list display of clients or
// suppliers opens the selected one's statement; "Tiers…" in a month display shows its list. The
// display classes are list editors and month displays over the third parties' modules.

#include "app/group/displays/QLRMainWindowGroupeListEditors.h"
#include "app/group/displays/QLRMainWindowGroupeParMoisDisplays.h"

#include <cstdint>

class QLRDisplayRegistry;

namespace qlr_groupe_tiers {
extern const QLRGroupeListMember kAllTiers;
extern const QLRGroupeListMember kClients;
extern const QLRGroupeListMember kFournisseurs;
extern const QLRGroupeListMember kAutresTiers;
// The month displays' menus, and the list each shows for "Tiers…".
constexpr std::int32_t kSuiviMenu = 5700;
constexpr std::int32_t kSuiviEdit = 5701;
extern const QLRGroupeParMoisMember kClientsParMois;
extern const QLRGroupeParMoisMember kFournisseursParMois;
extern const QLRGroupeParMoisMember kAutresTiersParMois;
}  // namespace qlr_groupe_tiers

// 3051, 3030 and 3031, 3040 and 3041, 3057 and 3058; 3032, 3042 and 3059.
void RegisterGroupeTiersDisplays(QLRDisplayRegistry& registry);
