#include "app/group/displays/QLRMainWindowGroupeTiersDisplays.h"

#include "app/business/thirdparties/QLRUserListeTiers.h"
#include "app/business/thirdparties/QLRUserTiers.h"
#include "app/business/thirdparties/QLRUserTiersDetailFilters.h"
#include "app/group/displays/QLRGroupDisplays.h"
#include "app/shell/mainwindow/QLRDisplayRegistry.h"

namespace {

// Every status of the third party, either side, with VAT, split lines tested, in the accounts
// the balances by third party take.
QLRDetailFilter* TiersFilter(QLRUserPreferences& group, std::int16_t id) {
    return new QLRUserTiersTiersDetailFilter(group, QLRTiersDetailOptions(), id);
}

}  // namespace

namespace qlr_groupe_tiers {

using qlr_tiers_liste_command::kDetail;
using qlr_tiers_liste_command::kSendEmails;

// 'MODD' record, set menu, "Édition", the three tool tips, sort, the e-mail button, toolbar, list
// and default-columns ids, help, detail filter, exactly one row, the list's third of the height,
// "Solde", "Extrait de compte".
const QLRGroupeListMember kAllTiers{
    1039, "Tiers", 9204, "Ajouter un nouveau tiers", "Supprimer un tiers", "Modifier un tiers", true,
    "vtb_mail.tiff", "Envoyer un email", kSendEmails, 21, 22, 6, nullptr, &TiersFilter, true, 1, true};
const QLRGroupeListMember kClients{
    1040, "Clients", 9204, "Ajouter un nouveau client", "Supprimer un client", "Modifier un client", true,
    "vtb_mail.tiff", "Envoyer un email", kSendEmails, 21, 22, 7, nullptr, &TiersFilter, true, 1,
    true, "Extrait de compte", kDetail, 3034};
const QLRGroupeListMember kFournisseurs{
    1041, "Fournisseurs", 9204, "Ajouter un nouveau fournisseur", "Supprimer un fournisseur",
    "Modifier un fournisseur", true, "vtb_mail.tiff", "Envoyer un email", kSendEmails, 21, 22, 7, nullptr,
    &TiersFilter, true, 1, true, "Extrait de compte", kDetail, 3044};
const QLRGroupeListMember kAutresTiers{
    1044, "Autres tiers", 9201, "Ajouter un nouveau tiers", "Supprimer un tiers", "Modifier un tiers", true,
    nullptr, nullptr, 0, 21, 22, 5, nullptr, &TiersFilter, true, 1, true};

const QLRGroupeParMoisMember kClientsParMois{qlr_tiers_kind::kClient, 3031, kSuiviMenu, kSuiviEdit};
const QLRGroupeParMoisMember kFournisseursParMois{qlr_tiers_kind::kFournisseur, 3041, kSuiviMenu, kSuiviEdit};
const QLRGroupeParMoisMember kAutresTiersParMois{qlr_tiers_kind::kAutre, 3058, kSuiviMenu, kSuiviEdit};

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


void RegisterGroupeTiersDisplays(QLRDisplayRegistry& registry) {
    using namespace qlr_groupe_tiers;
    RegisterGroupMember<QLRMainWindowGroupeTiersDisplay>(registry, 3051, 3051, kAllTiers);
    RegisterGroupMember<QLRMainWindowGroupeClientsDisplay>(registry, 3030, 3031, kClients);
    RegisterGroupMember<QLRMainWindowGroupeFournisseursDisplay>(registry, 3040, 3041, kFournisseurs);
    RegisterGroupMember<QLRMainWindowGroupeAutresTiersDisplay>(registry, 3057, 3058, kAutresTiers);
    RegisterGroupMember<QLRMainWindowGroupeClientsParMoisDisplay>(registry, 3032, 3032, kClientsParMois);
    RegisterGroupMember<QLRMainWindowGroupeFournisseursParMoisDisplay>(registry, 3042, 3042, kFournisseursParMois);
    RegisterGroupMember<QLRMainWindowGroupeAutresTiersParMoisDisplay>(registry, 3059, 3059, kAutresTiersParMois);
}
