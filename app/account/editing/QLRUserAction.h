#pragma once
// The undoable action over the group's invoices. Its steps add, change and delete an invoice and
// remember how to reverse each; Undo walks them back to front, Redo front to back, each leaving
// the items ready for the other. An invoice's id is its position in the group's store.

#include "framework/foundation/core/CPCommandHandler.h"
#include "model/records/Facture.h"

#include <cstdint>
#include <vector>

class QLRUserPreferences;

struct QLRUserActionItem {
    enum Kind : std::uint32_t { kAdded = 1, kChanged = 2, kDeleted = 3 };
    std::uint32_t kind = 0;
    std::uint32_t id = 0;
    // Added: the invoice as added; changed: the other version; deleted: the invoice as it was.
    Facture facture;
};

class QLRUserAction : public CPAction {
public:
    // The texts are (string list, index) pairs; 0, 0 gives the handler's default text.
    QLRUserAction(QLRUserPreferences* groupe, std::int16_t undoList, std::int16_t undoIndex, std::int16_t redoList,
                  std::int16_t redoIndex);

    bool Undo() override;
    bool Redo() override;

    // The id the group gives, 0 when it gave none (then nothing is recorded).
    virtual std::uint32_t AddFacture(Facture& facture);
    virtual void ChangeFacture(std::uint32_t id, const Facture& facture);
    virtual void DeleteFacture(std::uint32_t id);

    const std::vector<QLRUserActionItem>& GetItems() const { return mItems; }

protected:
    QLRUserPreferences* GetGroupe() const { return mGroupe; }

private:
    void Reverse(QLRUserActionItem& item, bool undo);
    // The kept version written, the current one kept in its place.
    void SwapVersions(QLRUserActionItem& item);

    QLRUserPreferences* mGroupe;
    std::vector<QLRUserActionItem> mItems;
};
