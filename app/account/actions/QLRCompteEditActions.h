#pragma once
// The operation list's actions that run the operation dialogs: new operations (and new split lines
// of an operation, and new security operations), the edit of an operation or of a split line, and
// the duplicate of the selected operations. Each runs one dialog object for its whole Do and
// records every change as a step, so that one undo takes the whole run back.

#include "app/account/QLRCompteAction.h"

#include <cstdint>
#include <vector>

class QLRCompteList;
class QLRCompteOperationDialog;

// The steps the actions below share: the split lines typed after "Sous-opération", the split lines
// of a predefined operation, and the mirror of a transfer.
class QLRCompteDialogAction : public QLRCompteAction {
public:
    using QLRCompteAction::QLRCompteAction;

protected:
    // The split-line dialog for new lines of the operation, each starting with what its amount
    // and VAT leave, until the user cancels; true when one was added. The first line starts from
    // the predefined split line given (0: none).
    bool AddSplitLines(std::uint32_t position, std::int16_t predefinedID = 0);
    // The same dialog for an operation not added yet: the lines typed are kept in `entered`, each
    // starting with what the operation and the lines before it leave; true when one was typed.
    bool EnterSplitLines(const Operation& parent, CPArray_T<SousOperation>& entered);
    // The split lines of the predefined operation, as the account makes them.
    void AddPredefinedSplits(std::uint32_t position, std::uint16_t predefinedID);
    // The mirror of a transfer made or brought up to date in its destination; the key it gets is a
    // change of the operation.
    void SyncMirror(std::uint32_t position);
    // "Sous-opération" ended the run: the split lines, then the operation dialog again, not new, with
    // the amount text it handed back; its answer.
    bool RunAfterSplits(QLRCompteOperationDialog& dialog, std::uint32_t position, StringPtr amountText,
                        std::int16_t* navigation);
    // The point the dialogs' choosers open at, the group's.
    Point* ChoosePosition() const;
};

class QLRCompteListNewOperationsAction : public QLRCompteDialogAction {
public:
    enum class Kind : std::uint8_t { kOperations, kSousOperations, kTitres };

    // The first operation (or split line) starts from the predefined one given (0: none).
    QLRCompteListNewOperationsAction(QLRCompteList& list, Kind kind, std::int16_t predefinedID = 0);

    // Operations one after the other until "Annuler", the new rows selected at the end; split
    // lines of the one operation selected. Kept when something was added.
    bool Do() override;

private:
    bool NewOperations();

    QLRCompteList& mList;
    Kind mKind;
    // The operation whose split lines are added, read when posted.
    std::uint32_t mParent = 0;
    std::int16_t mPredefinedID;
};

class QLRCompteEditOperationAction : public QLRCompteDialogAction {
public:
    // `flag` is kept for the callers that give it; nothing reads it.
    QLRCompteEditOperationAction(QLRCompte& compte, std::uint32_t position, std::int32_t flag);

    // The dialog on a copy of the operation; a change is written with its questions asked. "<" and
    // ">" accept and go on with the operation row before or after in the account's list (none:
    // the same one again).
    bool Do() override;

private:
    // The operation row next to `position` in the list's order; false when there is none.
    bool Neighbour(std::uint32_t position, std::int16_t way, std::uint32_t& next);

    std::uint32_t mPosition;
};

class QLRCompteEditSsOperationAction : public QLRCompteDialogAction {
public:
    QLRCompteEditSsOperationAction(QLRCompte& compte, std::uint32_t operationPosition, std::uint32_t position);

    bool Do() override;

private:
    std::uint32_t mOperationPosition;
    std::uint32_t mPosition;
};

class QLRCompteListDuplicateAction : public QLRCompteDialogAction {
public:
    // The selected operations, read when posted.
    explicit QLRCompteListDuplicateAction(QLRCompteList& list);

    // For each, the dialog on a copy; an accepted copy is added with copies of its split lines.
    bool Do() override;

private:
    QLRCompteList& mList;
    std::vector<std::uint32_t> mPositions;
};
