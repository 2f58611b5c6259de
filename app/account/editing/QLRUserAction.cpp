#include "app/account/editing/QLRUserAction.h"

#include "documents/group/QLRUserPreferences.h"

#include <utility>

QLRUserAction::QLRUserAction(QLRUserPreferences* groupe, std::int16_t undoList, std::int16_t undoIndex,
                             std::int16_t redoList, std::int16_t redoIndex)
    : CPAction(undoList, undoIndex, redoList, redoIndex), mGroupe(groupe) {
    mItems.reserve(5);
}

std::uint32_t QLRUserAction::AddFacture(Facture& facture) {
    std::uint32_t id = 0;
    mGroupe->AddFacture(facture, id, false);
    if (id != 0)
        mItems.push_back({QLRUserActionItem::kAdded, id, facture});
    return id;
}

void QLRUserAction::ChangeFacture(std::uint32_t id, const Facture& facture) {
    Facture former;
    mGroupe->ReadFacture(id, former);
    mGroupe->ChangeFacture(id, former, facture);
    mItems.push_back({QLRUserActionItem::kChanged, id, std::move(former)});
}

void QLRUserAction::DeleteFacture(std::uint32_t id) {
    Facture deleted;
    mGroupe->ReadFacture(id, deleted);
    mGroupe->DeleteFacture(id);
    mItems.push_back({QLRUserActionItem::kDeleted, id, std::move(deleted)});
}

void QLRUserAction::SwapVersions(QLRUserActionItem& item) {
    Facture current;
    mGroupe->ReadFacture(item.id, current);
    mGroupe->ChangeFacture(item.id, current, item.facture);
    item.facture = current;
}

void QLRUserAction::Reverse(QLRUserActionItem& item, bool undo) {
    // Undo takes back what was done, Redo does it again: an add and a delete trade places.
    const bool adds = undo ? item.kind == QLRUserActionItem::kDeleted : item.kind == QLRUserActionItem::kAdded;
    const bool deletes = undo ? item.kind == QLRUserActionItem::kAdded : item.kind == QLRUserActionItem::kDeleted;
    if (adds) {
        // The copy keeps the item's version as it was; the group stamps the one it stores.
        // A document comes back under its own record id, at the position the group gives it:
        // the later steps on the former position follow it there.
        Facture facture = item.facture;
        std::uint32_t id = 0;
        mGroupe->AddFacture(facture, id, true);
        const std::uint32_t former = item.id;
        const std::uint32_t dataID = item.facture.header.header.dataID;
        for (QLRUserActionItem& other : mItems)
            if (other.id == former && other.facture.header.header.dataID == dataID)
                other.id = id;
    } else if (deletes) {
        mGroupe->DeleteFacture(item.id);
    } else if (item.kind == QLRUserActionItem::kChanged) {
        SwapVersions(item);
    }
}

bool QLRUserAction::Undo() {
    QLRUserChangesBatch batch(*mGroupe);
    QLRUserWritesHold hold(*mGroupe);
    for (auto item = mItems.rbegin(); item != mItems.rend(); ++item)
        Reverse(*item, true);
    hold.Write();
    batch.End();
    return true;
}

bool QLRUserAction::Redo() {
    QLRUserChangesBatch batch(*mGroupe);
    QLRUserWritesHold hold(*mGroupe);
    for (QLRUserActionItem& item : mItems)
        Reverse(item, false);
    hold.Write();
    batch.End();
    return true;
}
