/*
 * Registers the group's directories list as a display built from the shared list editor template:
 * the template arguments give the list and its view, and one constant record supplies the title,
 * the button texts and the layout values, so no class of its own is needed.
 */
#include "app/group/displays/QLRMainWindowGroupeRepertoiresDisplay.h"

#include "app/business/thirdparties/QLRUserListeTiers.h"
#include "app/group/displays/QLRGroupDisplays.h"
#include "app/group/displays/QLRMainWindowGroupeListEditors.h"

namespace {

using QLRMainWindowGroupeRepertoiresDisplay =
    QLRMainWindowGroupeListEditor_T<QLRUserListeRepertoires, QLRUserTauxTVAListView>;

// The list alone: its toolbar (1), the list (2), its corner; no split kept.
const QLRGroupeListMember kRepertoires{
    0,    "Répertoires", 9201,    "Ajouter un nouveau répertoire", "Supprimer un répertoire", "Modifier un répertoire",
    true, nullptr,       nullptr, 0,                               1,                         2,
    5,    nullptr,       nullptr, false};

}  // namespace

void RegisterGroupeRepertoiresDisplay(QLRDisplayRegistry& registry) {
    RegisterGroupMember<QLRMainWindowGroupeRepertoiresDisplay>(registry, 1910, 1910, kRepertoires);
}
