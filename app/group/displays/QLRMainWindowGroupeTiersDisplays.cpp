#include "app/group/displays/QLRMainWindowGroupeTiersDisplays.h"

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
// and default-columns ids, help, detail filter, exactly one row, "Extrait de compte".
const QLRGroupeListMember kAllTiers{
    1039, "Tiers", 9204, "Ajouter un nouveau tiers", "Supprimer un tiers", "Modifier un tiers", true,
    "vtb_mail.tiff", "Envoyer un email", kSendEmails, 21, 22, 6, nullptr, &TiersFilter, true};
const QLRGroupeListMember kClients{
    1040, "Clients", 9204, "Ajouter un nouveau client", "Supprimer un client", "Modifier un client", true,
    "vtb_mail.tiff", "Envoyer un email", kSendEmails, 21, 22, 7, nullptr, &TiersFilter, true,
    "Extrait de compte", kDetail, 3034};
const QLRGroupeListMember kFournisseurs{
    1041, "Fournisseurs", 9204, "Ajouter un nouveau fournisseur", "Supprimer un fournisseur",
    "Modifier un fournisseur", true, "vtb_mail.tiff", "Envoyer un email", kSendEmails, 21, 22, 7, nullptr,
    &TiersFilter, true, "Extrait de compte", kDetail, 3044};
const QLRGroupeListMember kAutresTiers{
    1044, "Autres tiers", 9201, "Ajouter un nouveau tiers", "Supprimer un tiers", "Modifier un tiers", true,
    nullptr, nullptr, 0, 21, 22, 5, nullptr, &TiersFilter, true};

}  // namespace qlr_groupe_tiers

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
