/*
 * Registers the month displays under six ids, two for each balance kind, with a builder that picks
 * the display class by the member's kind when a display is requested.
 */
#include "app/group/displays/QLRMainWindowGroupeParMoisDisplays.h"

#include "app/group/displays/QLRGroupDisplays.h"
#include "app/shell/mainwindow/QLRDisplayRegistry.h"
#include "documents/group/QLRUserPreferences.h"

namespace {

// A type's balance for 1 and 2, every category's for 0.
QLRDisplayBuilder ParMoisBuilder(const QLRGroupeParMoisMember& member) {
    // The member is captured by reference and the display keeps that reference too, so it must
    // outlive both; the namespace constants passed below do.
    return [&member](QLRMainWindow& window, std::int16_t itemId, std::int16_t displayId, CPContainerView& container,
                     const QLRDisplayDocument& document) -> QLRMainWindowDisplay* {
        QLRUserPreferences* group = document.group;
        // Without a group or its categories set no display is built, whatever the kind, though
        // only kind 0 passes the set on.
        if (group == nullptr || group->GetCategoriesSet() == nullptr)
            return nullptr;
        if (member.kind == 0)
            return static_cast<QLRMainWindowGroupeDisplay*>(new QLRMainWindowGroupeResultatParMoisDisplay(
                &window, itemId, displayId, &container, *group, member, *group, member.kind,
                *group->GetCategoriesSet(), true));
        // Kinds 1 and 2 share this class, since the receipts and expenses names alias the same
        // type; member.kind tells them apart.
        return static_cast<QLRMainWindowGroupeDisplay*>(new QLRMainWindowGroupeRecettesParMoisDisplay(
            &window, itemId, displayId, &container, *group, member, *group, member.kind, true));
    };
}

}  // namespace

void RegisterGroupeParMoisDisplays(QLRDisplayRegistry& registry) {
    using namespace qlr_groupe_par_mois;
    for (const std::int16_t id : {3080, 3082})
        RegisterGroupDisplay(registry, id, id, ParMoisBuilder(kRecettes));
    for (const std::int16_t id : {3090, 3092})
        RegisterGroupDisplay(registry, id, id, ParMoisBuilder(kDepenses));
    for (const std::int16_t id : {3100, 3102})
        RegisterGroupDisplay(registry, id, id, ParMoisBuilder(kResultat));
}
