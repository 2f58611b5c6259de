#pragma once
// The group's third parties in the main window: all of them (3051), the clients (3030, 3031),
// the suppliers (3040, 3041) and the other third parties (3057, 3058) listed with, below, the
// operations of the selected one across the group's accounts; and the clients (3032), suppliers
// (3042) and other third parties (3059) followed month by month. A list display of clients or
// suppliers opens the selected one's statement; "Tiers…" in a month display shows its list.

#include "app/business/thirdparties/QLRUserListeTiers.h"
#include "app/business/thirdparties/QLRUserTiers.h"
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
constexpr QLRGroupeParMoisMember kClientsParMois{qlr_tiers_kind::kClient, 3031, kSuiviMenu, kSuiviEdit};
constexpr QLRGroupeParMoisMember kFournisseursParMois{qlr_tiers_kind::kFournisseur, 3041, kSuiviMenu, kSuiviEdit};
constexpr QLRGroupeParMoisMember kAutresTiersParMois{qlr_tiers_kind::kAutre, 3058, kSuiviMenu, kSuiviEdit};
}  // namespace qlr_groupe_tiers

// A list of third parties: its module, the list display, and "Extrait de compte".
template <typename List>
class QLRMainWindowGroupeTiersListDisplay_T : public QLRMainWindowGroupeListEditor_T<List, QLRUserTiersListView> {
public:
    using QLRMainWindowGroupeListEditor_T<List, QLRUserTiersListView>::QLRMainWindowGroupeListEditor_T;

    // 2163, from the module: the first selected third party's statement.
    void DetailCommand() override { ShowStatement(this->FirstSelectedRecord()); }

    // The third party left pending in the main window, whose statement display takes it on the
    // window's next tick (this display is not deleted under its own command).
    void ShowStatement(std::int16_t tiers) {
        QLRMainWindow* owner = this->GetOwner();
        if (owner == nullptr || tiers == 0 || this->GetMember().pushDisplay == 0)
            return;
        owner->SetPendingTiers(tiers);
        owner->ShowDisplayLater(0, this->GetMember().pushDisplay, false);
    }
};

using QLRMainWindowGroupeTiersDisplay = QLRMainWindowGroupeTiersListDisplay_T<QLRUserListeAllTiers>;
using QLRMainWindowGroupeClientsDisplay = QLRMainWindowGroupeTiersListDisplay_T<QLRUserListeClients>;
using QLRMainWindowGroupeFournisseursDisplay = QLRMainWindowGroupeTiersListDisplay_T<QLRUserListeFournisseurs>;
using QLRMainWindowGroupeAutresTiersDisplay = QLRMainWindowGroupeTiersListDisplay_T<QLRUserListeAutresTiers>;

// A kind's balances by month over the group's accounts.
template <typename M>
class QLRMainWindowGroupeTiersParMoisDisplay_T : public QLRMainWindowGroupeParMoisDisplay_T<M> {
public:
    QLRMainWindowGroupeTiersParMoisDisplay_T(QLRMainWindow* owner, std::int16_t itemId, std::int16_t displayId,
                                             CPContainerView* container, QLRUserPreferences& group,
                                             const QLRGroupeParMoisMember& member)
        : QLRMainWindowGroupeParMoisDisplay_T<M>(owner, itemId, displayId, container, group, member, group, true) {}
};

using QLRMainWindowGroupeClientsParMoisDisplay = QLRMainWindowGroupeTiersParMoisDisplay_T<QLRUserClients>;
using QLRMainWindowGroupeFournisseursParMoisDisplay = QLRMainWindowGroupeTiersParMoisDisplay_T<QLRUserFournisseurs>;
using QLRMainWindowGroupeAutresTiersParMoisDisplay = QLRMainWindowGroupeTiersParMoisDisplay_T<QLRUserAutresTiers>;

// 3051, 3030 and 3031, 3040 and 3041, 3057 and 3058; 3032, 3042 and 3059.
void RegisterGroupeTiersDisplays(QLRDisplayRegistry& registry);
