/*
 * Runs the operation and split-line dialogs and records what the user accepts as steps of one
 * undoable action. In the loops for new and edited operations the dialog fills a local copy, the
 * copy is stored through the action, and the flags the dialog hands back decide what follows:
 * predefined split lines, split lines entered by hand and then the dialog again, or a neighbouring
 * operation. An operation is read again from the account after split lines are added, as their
 * sums are part of the record. Steps already taken stay when a later dialog is cancelled.
 */
#include "app/account/actions/QLRCompteEditActions.h"

#include "app/account/QLRCompteList.h"
#include "app/account/actions/QLRCompteActionTexts.h"
#include "app/account/editing/QLRCompteOperationDialog.h"
#include "app/account/editing/QLRCompteSsOperationDialog.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/core/CPException.h"
#include "framework/foundation/core/CPPrompts.h"

#include <cstring>

namespace {

// Undo and redo texts: list 408 (new operations 2 and 1, new split lines 4 and 3, edit 6 and 5,
// split-line edit 8 and 7) and list 406 (duplicate 9 and 8).

struct UndoTexts {
    std::int16_t list;
    std::int16_t undo;
    std::int16_t redo;
};

// The base class takes these texts before the action's own members exist, so they are worked out
// from the kind alone; a kind other than split lines gets the texts for new operations.
UndoTexts NewTexts(QLRCompteListNewOperationsAction::Kind kind) {
    if (kind == QLRCompteListNewOperationsAction::Kind::kSousOperations)
        return {qlr_action_texts::kEditTexts, 4, 3};
    return {qlr_action_texts::kEditTexts, 2, 1};
}

// Compares raw bytes, so a change in any byte of the record counts. Both callers edit a copy of
// the former record, so the fields the dialog leaves alone compare equal.
bool SameOperation(const Operation& a, const Operation& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The account's refusal of a new operation told with its own words; the entry comes back.
void TellRefusal(const CPException& refusal) {
    ShowWarningAlert(refusal.GetMessage());
}

}  // namespace

// ---- Steps shared by the dialog actions ------------------------------------------------------------

Point* QLRCompteDialogAction::ChoosePosition() const {
    QLRUserPreferences* groupe = GetCompte().GetGroupe();
    return groupe != nullptr ? groupe->GetEnumDialogPosition() : nullptr;
}

namespace {

// Runs the split-line dialog until the user cancels, each new line starting with what the parent's
// amount and VAT leave; `parent` gives the operation as it stands before each line, `take` keeps
// the line accepted. True when one was.
template <typename Parent, typename Take>
bool RunSplitLineDialogs(QLRCompte& compte, Point* position, std::int16_t predefinedID, Parent parent, Take take) {
    QLRCompteSsOperationDialog dialog(compte.GetGroupe(), &compte, position);
    bool taken = false;
    for (;;) {
        // Asked again on every turn, so that the amounts left take in the line just accepted.
        const Operation operation = parent();
        SousOperation split;
        split.InitFromOperation(operation);
        // Set after InitFromOperation so that the amounts left win over whatever it put there. For
        // an amount of 100 with 60 already split, the line starts at 40; once that is accepted the
        // next starts at 0.
        split.montant = operation.montant - operation.montantSousOp;
        split.montantTva = operation.montantTva - operation.montantTvaSousOp;
        if (!dialog.Run(true, false, operation, predefinedID, split))
            return taken;
        predefinedID = 0;
        take(split);
        taken = true;
    }
}

}  // namespace

bool QLRCompteDialogAction::AddSplitLines(std::uint32_t position, std::int16_t predefinedID) {
    QLRCompte& compte = GetCompte();
    return RunSplitLineDialogs(
        compte, ChoosePosition(), predefinedID,
        [&] {
            // Read from the account on each call: the line just added has to count in
            // montantSousOp, or the next one would start with the same remainder again.
            Operation parent;
            compte.GetOperation(position, parent);
            return parent;
        },
        [&](SousOperation& split) {
            std::uint32_t splitPosition = 0;
            AddSousOperation(position, split, splitPosition);
        });
}

bool QLRCompteDialogAction::EnterSplitLines(const Operation& parent, CPArray_T<SousOperation>& entered) {
    // The account is not touched here: the lines go to `entered`, and this copy carries the
    // running sums. From a parent of 100 with nothing split, accepting 30 makes montantSousOp 30
    // and the next line starts at 70.
    Operation left = parent;
    return RunSplitLineDialogs(
        GetCompte(), ChoosePosition(), 0, [&] { return left; },
        [&](SousOperation& split) {
            entered.AddItem(split);
            left.montantSousOp += split.montant;
            left.montantTvaSousOp += split.montantTva;
        });
}

namespace {

// The account's predefined split lines, added as steps of the action.
class QLRActionSplitReceiver final : public QLRCompte::SousOperationReceiver {
public:
    // Holds a reference only, so it must not outlive the action; AddPredefinedSplits keeps it on
    // the stack for one call.
    explicit QLRActionSplitReceiver(QLRCompteAction& action) : mAction(action) {}
    void AddSousOperation(std::uint32_t operationPosition, SousOperation& split, std::uint32_t& splitPosition,
                          std::int32_t) override {
        mAction.AddSousOperation(operationPosition, split, splitPosition);
    }

private:
    QLRCompteAction& mAction;
};

}  // namespace

void QLRCompteDialogAction::AddPredefinedSplits(std::uint32_t position, std::uint16_t predefinedID) {
    CPResourceSet* predefined = GetCompte().GetOpPredsSet();
    OpPredefinie record;
    const auto id = static_cast<std::int16_t>(predefinedID);
    // The id leads to a predefined operation, whose sousOpsID leads to the list of split lines; if
    // either link is missing, nothing is added and nothing is told.
    if (predefined == nullptr || !predefined->SafeGet(id, &record, sizeof record))
        return;
    CPArray_T<std::int16_t> splits;
    if (!GetCompte().GetPredSplits(static_cast<std::int16_t>(record.sousOpsID), splits))
        return;
    QLRActionSplitReceiver receiver(*this);
    GetCompte().AddSousOperationsFromPredsTo(receiver, position, splits, 0);
}

void QLRCompteDialogAction::SyncMirror(std::uint32_t position) {
    // Read from the account rather than taken from the caller, whose copy may predate split lines
    // just added.
    Operation operation;
    GetCompte().GetOperation(position, operation);
    if (operation.virementId == 0)
        return;
    if (GetCompte().SyncVirementMirror(0, operation, true, false, true, true))
        ChangeOperation(position, operation, false);
}

bool QLRCompteDialogAction::RunAfterSplits(QLRCompteOperationDialog& dialog, std::uint32_t position,
                                           StringPtr amountText, std::int16_t* navigation) {
    AddSplitLines(position);
    // Read after the split lines, which change the sums in the record; an earlier copy would write
    // the old sums back.
    Operation former;
    GetCompte().GetOperation(position, former);
    Operation operation = former;
    std::uint8_t continueFlag = 0;
    std::uint8_t splitFlag = 0;
    std::uint16_t splitPredID = 0;
    if (!dialog.Run(false, false, false, 0, position, operation, continueFlag, splitFlag, splitPredID, nullptr,
                    nullptr, amountText, navigation))
        return false;
    // A refused or unchanged edit still returns true: false is kept for a cancelled dialog, which
    // ends the caller's loop.
    if (!SameOperation(former, operation) && CanChangeOperation(former, operation, true))
        ChangeOperation(position, operation, true);
    return true;
}

// ---- New operations ------------------------------------------------------------------------------

QLRCompteListNewOperationsAction::QLRCompteListNewOperationsAction(QLRCompteList& list, Kind kind,
                                                                   std::int16_t predefinedID)
    : QLRCompteDialogAction(NewTexts(kind).list, NewTexts(kind).undo, NewTexts(kind).list, NewTexts(kind).redo,
                            list.GetCompte()),
      mList(list), mKind(kind), mPredefinedID(predefinedID) {
    if (kind == Kind::kSousOperations) {
        const std::vector<std::uint32_t> selected = list.GetSelectedOperations();
        // With several operations selected there is no single parent to attach the lines to, so
        // none is taken.
        if (selected.size() == 1)
            mParent = selected.front();
    }
}

bool QLRCompteListNewOperationsAction::Do() {
    if (mKind == Kind::kSousOperations) {
        if (mParent == 0)
            return false;
        AddSplitLines(mParent, mPredefinedID);
        return CountSteps() != 0;
    }
    return NewOperations();
}

bool QLRCompteListNewOperationsAction::NewOperations() {
    QLRCompte& compte = GetCompte();
    QLRCompteOperationDialog dialog(compte.GetGroupe(), &compte, ChoosePosition());
    const bool pastDates = mList.GetListPrefs().dateParDefautPassee != 0;
    std::vector<std::uint32_t> added;
    CPDate lastDate = 0;
    Operation operation;
    // False only after a refusal, when the next turn must show the entry as typed instead of the
    // defaults.
    bool fresh = true;
    // A predefined operation fills the first entry only.
    std::int16_t predefinedID = mPredefinedID;
    for (;;) {
        if (fresh) {
            operation.InitFromDefaults(compte, mKind == Kind::kTitres);
            // Zero means nothing was added yet in this run, so the first entry keeps the default
            // date and the later ones start on the date of the operation added before.
            if (pastDates && lastDate != 0)
                operation.date = lastDate;
        }
        fresh = true;
        std::uint8_t continueFlag = 1;
        std::uint8_t splitFlag = 0;
        std::uint16_t splitPredID = 0;
        Str255 amountText{};
        if (!dialog.Run(true, false, false, predefinedID, 0, operation, continueFlag, splitFlag, splitPredID, nullptr,
                        nullptr, amountText, nullptr))
            break;
        // Cleared even when the account then refuses the entry, since the operation shown again is
        // the one the dialog has already filled.
        predefinedID = 0;
        std::uint32_t position = 0;
        try {
            AddOperation(operation, position);
        } catch (const CPException& refusal) {
            // The same entry again, as the user left it.
            TellRefusal(refusal);
            fresh = false;
            continue;
        }
        added.push_back(position);
        lastDate = operation.date;
        if (continueFlag != 0 && splitFlag == 0 && splitPredID != 0)
            AddPredefinedSplits(position, splitPredID);
        SyncMirror(position);
        // The operations entered so far show selected in the list behind the dialog.
        mList.SelectPositions(added);
        // A cancel in the dialog that follows the split lines ends the entry of operations, but
        // what was added stays.
        if (continueFlag != 0 && splitFlag != 0 && !RunAfterSplits(dialog, position, amountText, nullptr))
            break;
    }
    mList.SelectPositions(added);
    return CountSteps() != 0;
}

// ---- Edit ------------------------------------------------------------------------------------------

QLRCompteEditOperationAction::QLRCompteEditOperationAction(QLRCompte& compte, std::uint32_t position, std::int32_t)
    : QLRCompteDialogAction(qlr_action_texts::kEditTexts, 6, qlr_action_texts::kEditTexts, 5, compte), mPosition(position) {}

// Walks the list in its own order, keeping the position before the current one, where 0 means
// none. With rows 12, 5 and 9 and the search at 5, a negative `way` gives 12 and another gives 9;
// from 12 backwards it returns false, as it does for a position not in the list.
bool QLRCompteEditOperationAction::Neighbour(std::uint32_t position, std::int16_t way, std::uint32_t& next) {
    auto* list = dynamic_cast<QLRCompteList*>(GetCompte().GetModuleSlot(QLRCompte::ModuleSlot::kList));
    if (list == nullptr)
        return false;
    Operation operation;
    std::uint32_t at = 0;
    std::uint32_t row = 0;
    std::uint32_t before = 0;
    for (bool found = list->GetFirstOperation(operation, at, row); found;
         found = list->GetNextOperation(operation, at, row)) {
        if (at == position) {
            if (way < 0) {
                next = before;
                return before != 0;
            }
            return list->GetNextOperation(operation, next, row);
        }
        before = at;
    }
    return false;
}

bool QLRCompteEditOperationAction::Do() {
    QLRCompte& compte = GetCompte();
    QLRCompteOperationDialog dialog(compte.GetGroupe(), &compte, ChoosePosition());
    std::uint32_t position = mPosition;
    for (;;) {
        Operation former;
        compte.GetOperation(position, former);
        Operation operation = former;
        std::uint8_t continueFlag = 1;
        std::uint8_t splitFlag = 0;
        std::uint16_t splitPredID = 0;
        std::int16_t navigation = 0;
        Str255 amountText{};
        if (!dialog.Run(false, false, false, 0, position, operation, continueFlag, splitFlag, splitPredID, nullptr,
                        nullptr, amountText, &navigation))
            break;
        if (!SameOperation(former, operation) && CanChangeOperation(former, operation, true)) {
            ChangeOperation(position, operation, true);
            SyncMirror(position);
        }
        if (continueFlag != 0 && splitFlag == 0 && splitPredID != 0)
            AddPredefinedSplits(position, splitPredID);
        if (continueFlag != 0 && splitFlag != 0) {
            // The dialog runs again after the split lines, and its second answer is the one that
            // decides whether to move on.
            navigation = 0;
            if (!RunAfterSplits(dialog, position, amountText, &navigation))
                break;
        }
        if (navigation == 0)
            break;
        std::uint32_t next = 0;
        // At either end the same operation comes back.
        if (Neighbour(position, navigation, next))
            position = next;
    }
    return CountSteps() != 0;
}

QLRCompteEditSsOperationAction::QLRCompteEditSsOperationAction(QLRCompte& compte, std::uint32_t operationPosition,
                                                               std::uint32_t position)
    : QLRCompteDialogAction(qlr_action_texts::kEditTexts, 8, qlr_action_texts::kEditTexts, 7, compte), mOperationPosition(operationPosition),
      mPosition(position) {}

bool QLRCompteEditSsOperationAction::Do() {
    QLRCompte& compte = GetCompte();
    Operation parent;
    compte.GetOperation(mOperationPosition, parent);
    SousOperation split;
    compte.GetSousOperation(mPosition, split);
    QLRCompteSsOperationDialog dialog(compte.GetGroupe(), &compte, ChoosePosition());
    if (!dialog.Run(false, false, parent, 0, split))
        return false;
    ChangeSousOperation(mOperationPosition, split, mPosition);
    return true;
}

// ---- Duplicate ---------------------------------------------------------------------------------------

QLRCompteListDuplicateAction::QLRCompteListDuplicateAction(QLRCompteList& list)
    : QLRCompteDialogAction(qlr_action_texts::kListTexts, 9, qlr_action_texts::kListTexts, 8, list.GetCompte()), mList(list),
      mPositions(list.GetSelectedOperations()) {}

bool QLRCompteListDuplicateAction::Do() {
    QLRCompte& compte = GetCompte();
    QLRCompteOperationDialog dialog(compte.GetGroupe(), &compte, ChoosePosition());
    std::vector<std::uint32_t> added;
    for (std::uint32_t source : mPositions) {
        Operation original;
        compte.GetOperation(source, original);
        Operation copy = original;
        // The copy is a transfer of its own: its mirror comes with it.
        copy.virementKey = 0;
        // virementId stays as copied, since SyncMirror does nothing for an operation where it is
        // 0.
        copy.virementTargetKey = 0;
        std::uint8_t continueFlag = 0;
        std::uint8_t splitFlag = 0;
        std::uint16_t splitPredID = 0;
        // A cancel skips this operation only; the rest of the selection is still offered.
        if (!dialog.Run(true, true, false, 0, 0, copy, continueFlag, splitFlag, splitPredID))
            continue;
        std::uint32_t position = 0;
        try {
            AddOperation(copy, position);
        } catch (const CPException& refusal) {
            // Unlike a new entry, a refused copy is not shown again; the loop goes on with the
            // next operation.
            TellRefusal(refusal);
            continue;
        }
        added.push_back(position);
        SousOperation split;
        std::uint32_t splitPosition = 0;
        // Gathered in full before the first is added, so the walk over the original's lines does
        // not run while the account is being changed.
        std::vector<SousOperation> splits;
        for (bool more = compte.FirstSousOperation(original, split, splitPosition); more;
             more = compte.NextSousOperation(original, split, splitPosition))
            splits.push_back(split);
        for (SousOperation& line : splits) {
            std::uint32_t linePosition = 0;
            AddSousOperation(position, line, linePosition);
        }
        // Last, so that the record it reads already counts the copied split lines.
        SyncMirror(position);
    }
    mList.SelectPositions(added);
    return CountSteps() != 0;
}
