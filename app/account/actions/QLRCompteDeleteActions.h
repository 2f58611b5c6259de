#pragma once
// Deleting operations and split lines as one undoable action ("Annuler Effacer"): the selected rows
// of the operation list, or the operation lines of a detail. Undo adds every operation back with
// its split lines and its data id.

#include "app/account/QLRCompteAction.h"

#include <cstdint>
#include <utility>
#include <vector>

class QLRCompteList;

class QLRCompteDeleteItemsAction : public QLRCompteAction {
public:
    // Operation positions, and split lines as (operation position, split-line position).
    QLRCompteDeleteItemsAction(QLRCompte& compte, std::vector<std::uint32_t> operations,
                               std::vector<std::pair<std::uint32_t, std::uint32_t>> splitLines);

    // Nothing when one of the operations is reconciled (told); else, once confirmed, each
    // operation goes with its transfer's mirror (as the user answers), a locked one told and
    // left; the split lines whose operation is not among them go alone.
    bool Do() override;

private:
    std::vector<std::uint32_t> mOperations;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> mSplitLines;
};

class QLRCompteListDeleteAction : public QLRCompteDeleteItemsAction {
public:
    // The selected operations and split lines, read when posted.
    explicit QLRCompteListDeleteAction(QLRCompteList& list);
};

// One line of a detail as the delete needs it: its kind (3 and 4 an operation, 5 and 6 one of its
// split lines), its account, the operation's position and the split line's.
struct QLRDeletedDetailLine {
    std::uint8_t kind = 0;
    QLRCompte* compte = nullptr;
    std::uint32_t operation = 0;
    std::uint32_t splitLine = 0;
};

class QLRCompteDeleteDetailItemsAction : public QLRCompteDeleteItemsAction {
public:
    // The lines of that account; the other accounts' lines and the balance kinds are left.
    QLRCompteDeleteDetailItemsAction(QLRCompte& compte, const std::vector<QLRDeletedDetailLine>& lines);
};
