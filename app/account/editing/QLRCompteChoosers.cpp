/*
 * Lets the user pick a transfer's destination or a chequebook for an account. Destinations are
 * gathered into one list from three sources, in this order: the account's stored targets, the
 * group's accounts, then the accounts open in the container. An entry with a target ID can be
 * returned at once, while one with 0 gets its target only when chosen. The caller's ID changes
 * only when a chooser returns true.
 */
#include "app/account/editing/QLRCompteChoosers.h"

#include "app/account/editing/QLROperationDialogItems.h"
#include "documents/account/QLRCompte.h"
#include "documents/account/QLRCompteFileNames.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/dialogs/CPChooseItemDialog.h"
#include "framework/dialogs/CPDialogListItem.h"
#include "framework/foundation/text/CPPString.h"
#include "model/context/QLRContainerServices.h"
#include "model/records/GroupListRecords.h"

namespace {

// String list 353: "Choisissez une destination :" and "Choisissez un chéquier :".
constexpr std::int16_t kChooserPrompts = 353;
constexpr std::int16_t kChooseDestinationPrompt = 29;
constexpr std::int16_t kChooseChequierPrompt = 30;

// Compares files, not IDs, so an account met through two sources is recognised. Items count from
// 1.
bool AlreadyListed(const CPArray_T<QLRVirementItem>& items, const CPFileSpec& file) {
    for (std::uint32_t n = 1; n <= items.GetCount(); ++n) {
        QLRVirementItem item;
        items.GetItem(n, item);
        if (EqualFileSpecs(item.file, file))
            return true;
    }
    return false;
}

// The first entry for a file wins and later ones are dropped. As stored targets are added first,
// an account known both as target 4 and through the group keeps 4 rather than 0.
void AddCandidate(CPArray_T<QLRVirementItem>& items, const CPFileSpec& own, std::int16_t id, const CPFileSpec& file) {
    if (EqualFileSpecs(file, own) || AlreadyListed(items, file))
        return;
    QLRVirementItem item;
    item.targetID = id;
    item.file = file;
    items.AddItem(item);
}

// Runs a chooser at the position, kept as a point.
bool RunChooserAt(CPChooseItemDialog& chooser, std::int16_t& item, Point* position) {
    // The point is copied back whether or not anything was chosen.
    std::uint32_t packed = position != nullptr ? PackDialogPoint(*position) : 0xFFFFFFFFu;
    const bool chosen = chooser.RunDefault(item, &packed);
    if (position != nullptr)
        UnpackDialogPoint(packed, *position);
    return chosen;
}

}  // namespace

void GatherVirementDestinations(QLRCompte& compte, CPArray_T<QLRVirementItem>& items) {
    CPFileSpec own;
    compte.GetFileSpec(own);
    if (CPResourceSet* targets = compte.GetTargetsSet()) {
        const std::int32_t count = targets->CountResources();
        for (std::int32_t position = 1; position <= count; ++position) {
            const std::int16_t id = targets->GetIDAt(position, true);
            CompteTarget target;
            Str255 name;
            // A record that cannot be read is passed over; one that reads but does not resolve is
            // still listed.
            if (!targets->SafeGet(id, &target, sizeof target))
                continue;
            targets->GetName(id, name);
            CPFileSpec file;
            if (!compte.ResolveTarget(target, name, file, false)) {
                // Listed under its own name: choosing it still hands back its id.
                file = CPFileSpec();
                // The path holds only the target's name here, so the entry is added directly,
                // without the file comparisons of AddCandidate.
                CopyPString(file.path, name, 255);
                QLRVirementItem item;
                item.targetID = id;
                item.file = file;
                items.AddItem(item);
                continue;
            }
            AddCandidate(items, own, id, file);
        }
    }
    if (QLRUserPreferences* groupe = compte.GetGroupe()) {
        const std::int32_t count = groupe->CountComptes();
        for (std::int32_t position = 1; position <= count; ++position) {
            CPFileSpec file;
            // 0 marks an account with no target ID at hand.
            if (groupe->GetCompteFileSpec(position, file, 0))
                AddCandidate(items, own, 0, file);
        }
    }
    if (QLRContainerServices* container = compte.GetContainer()) {
        const std::int32_t count = container->CountOpenComptes();
        for (std::int32_t index = 1; index <= count; ++index) {
            QLRContainerCompte* open = container->GetOpenCompte(index);
            QLRCompte* document = open != nullptr ? open->GetCompteDocument() : nullptr;
            if (document == nullptr || document == &compte)
                continue;
            CPFileSpec file;
            document->GetFileSpec(file);
            AddCandidate(items, own, 0, file);
        }
    }
}

bool ChooseChequier(QLRCompte& compte, std::int16_t, std::int16_t& chequierID, Point* position) {
    CPChooseResourceSetDialog chooser(CPPString::FromStringList(kChooserPrompts, kChooseChequierPrompt), nullptr,
                                      compte.GetChequiersSet(), false, nullptr, false);
    if (chooser.GetController() == nullptr)
        return false;
    // This chooser hands back a resource ID, stored as it is, whereas the destination chooser
    // below hands back a row.
    std::int16_t item = -1;
    if (!RunChooserAt(chooser, item, position))
        return false;
    chequierID = item;
    return true;
}

bool ChooseVirementDestination(QLRCompte& compte, std::int16_t, std::int16_t& targetID, Point* position) {
    CPArray_T<QLRVirementItem> items(5);
    GatherVirementDestinations(compte, items);
    CPChooseItemListDialog chooser(CPPString::FromStringList(kChooserPrompts, kChooseDestinationPrompt));
    if (chooser.GetController() == nullptr)
        return false;
    for (std::uint32_t n = 1; n <= items.GetCount(); ++n) {
        QLRVirementItem item;
        items.GetItem(n, item);
        // An account shows as everywhere else: its name, without its file's ".cpt".
        chooser.GetListItem()->AddRowText(WithoutCptExtension(GetFileSpecName(item.file, true)).GetPtr(), false);
    }
    // Rows count from 0 and items from 1, so row 2 is item 3. This holds because the loop above
    // adds one row per item, in order.
    std::int16_t row = -1;
    if (!RunChooserAt(chooser, row, position) || row < 0 || static_cast<std::uint32_t>(row) >= items.GetCount())
        return false;
    QLRVirementItem chosen;
    items.GetItem(static_cast<std::uint32_t>(row) + 1, chosen);
    if (chosen.targetID != 0) {
        targetID = chosen.targetID;
        return true;
    }
    // Entries from the group or the open accounts get here. AddTarget supplies the ID to return,
    // and `targetID` keeps its old value if that fails.
    CompteTarget target;
    std::int16_t id = 0;
    if (!compte.AddTarget(chosen.file, GetFileSpecName(chosen.file, true).GetPtr(), id, target))
        return false;
    targetID = id;
    return true;
}
