/*
 * Applies changes to an account and keeps, for each step, the state before and after at the same
 * index of two parallel arrays. A changing method calls the account first and records only once
 * that call has returned, so a throw leaves no half-made step. Compound changes such as
 * SplitAcompte and DeleteOperation are built from the single steps and need no undo code of their
 * own. Steps name records by position, so when Undo or Redo brings a record back elsewhere, Move
 * corrects that position throughout both arrays before the next step is read.
 */
#include "app/account/QLRCompteAction.h"

#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/core/SystemHelpers.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/NumberText.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/context/QLRInvoicingServices.h"

#include <cmath>
#include <vector>

namespace {

// String list 351 entry 36: "Impossible de modifier l'opération ^1 car verrouillée."
constexpr std::int16_t kDocumentErrors = 351;
constexpr std::int16_t kChangeLocked = 36;
// String list 606 entries 29 and 30: " (acompte)" and " (solde)".
constexpr std::int16_t kFactureTexts = 606;
constexpr std::int16_t kAcompteSuffix = 29;
constexpr std::int16_t kSoldeSuffix = 30;

// String list 353 entries 94 and 95: the questions of a generated operation's new amount.
constexpr std::int16_t kAccountMessages = 353;
constexpr std::int16_t kAutoAmountQuestion = 94;
constexpr std::int16_t kGeneratedAmountQuestion = 95;
// Operation status values: 0 is planned and 2 reconciled, with 1, committed, in between.
constexpr std::uint8_t kPrevu = 0;
constexpr std::uint8_t kPointe = 2;
// An entry of kFactureTexts (606), not of the kAccountMessages list above.
constexpr std::int16_t kInvoiceBalanceQuestion = 44;

constexpr int kMaxLibelleLength = 99;
// What must at least be left for the balance: SplitAcompte refuses 100 split by 99.99995, since
// 100 does not exceed 99.99995 + 0.0001.
constexpr double kAmountMargin = 0.0001;

// The joined text is built apart and then copied back, so the label is not overwritten while it is
// being read. The length limit holds for both steps.
void AppendToLibelle(Operation& operation, std::int16_t suffix) {
    const CPPString text = CPPString::ConcatTruncated(
        operation.libelle, CPPString::FromStringList(kFactureTexts, suffix), kMaxLibelleLength);
    CopyPString(operation.libelle, text, kMaxLibelleLength);
}

}  // namespace

QLRCompteActionItem::QLRCompteActionItem() : kind(0), operationID(0), sousOperationID(0), value(0) {}

// The delegated constructor clears the numbers first. The operation must be filled before the
// split line, which takes its values from it.
QLRCompteActionItem::QLRCompteActionItem(QLRCompte& compte) : QLRCompteActionItem() {
    operation.InitFromDefaults(compte, false);
    sousOperation.InitFromOperation(operation);
}

// Only a reference to the account is kept, so the account must outlive the action.
QLRCompteAction::QLRCompteAction(std::int16_t undoList, std::int16_t undoIndex, std::int16_t redoList,
                                 std::int16_t redoIndex, QLRCompte& compte)
    : CPAction(undoList, undoIndex, redoList, redoIndex), mCompte(compte) {}

// Both arrays must grow together: CountSteps looks at mBefore alone, and one index names the same
// step in both.
void QLRCompteAction::Record(const QLRCompteActionItem& before, const QLRCompteActionItem& after) {
    mBefore.AddItem(before);
    mAfter.AddItem(after);
}

void QLRCompteAction::AddOperation(Operation& operation, std::uint32_t& position) {
    mCompte.AddOperation(operation, position, false);
    // The state before holds no more than the position, which is all Undo needs to delete the
    // operation. The state after takes the operation as the account left it, so that Redo can
    // store it again.
    QLRCompteActionItem step;
    step.kind = kAddOperation;
    step.operationID = position;
    QLRCompteActionItem added = step;
    added.operation = operation;
    Record(step, added);
}

bool QLRCompteAction::CanChangeOperation(const Operation& former, const Operation& current, bool show) {
    if (mCompte.CanChangeOperation(former, current))
        return true;
    if (show) {
        CPPString text = CPPString::FromStringList(kDocumentErrors, kChangeLocked);
        ReplaceParam(text, 1, current.libelle);
        ShowInfoAlert(text);
    }
    return false;
}

void QLRCompteAction::ChangeOperation(std::uint32_t position, const Operation& operation, bool ask) {
    QLRCompteActionItem before;
    before.kind = kChangeOperation;
    before.operationID = position;
    // The former values must be read before the write, which replaces them.
    mCompte.GetOperation(position, before.operation);
    // A change the account refuses throws here: nothing is recorded.
    mCompte.ChangeOperation(position, operation);
    QLRCompteActionItem after = before;
    after.operation = operation;
    Record(before, after);
    // The questions come once the change is recorded, so any follower's step lies after it and is
    // undone before it.
    if (ask) {
        AskAutomaticFollowers(before.operation, operation, position);
        AskInvoiceBalance(before.operation, operation);
    }
}

void QLRCompteAction::AskInvoiceBalance(const Operation& former, const Operation& current) {
    // Asks only on the way out of planned: status 0 to 1 or 0 to 2 asks, 1 to 2 does not, nor does
    // an operation without an invoice.
    if (current.facture == 0 || former.status != kPrevu || current.status == kPrevu)
        return;
    CPPString question = CPPString::FromStringList(kFactureTexts, kInvoiceBalanceQuestion);
    Str255 number;
    NumToPString(static_cast<std::int32_t>(current.facture), number);
    ReplaceParam(question, 1, number);
    if (AskYesNo(question))
        GetInvoicingServices().UpdateFactureSolde(current.facture);
}

void QLRCompteAction::AskAutomaticFollowers(const Operation& former, const Operation& current,
                                            std::uint32_t position) {
    CPResourceSet* autos = mCompte.GetOpAutosSet();
    const auto id = static_cast<std::int16_t>(current.automatique);
    // The amounts are compared exactly, so the smallest difference counts as a new amount.
    if (id == 0 || former.montant == current.montant || autos == nullptr || !autos->Exists(id))
        return;
    Str255 name;
    autos->GetName(id, name);
    CPPString question = CPPString::FromStringList(kAccountMessages, kAutoAmountQuestion);
    ReplaceParam(question, 1, name);
    if (AskYesNo(question)) {
        OperationAuto automatic;
        // The record is read whole, altered and written back whole, which keeps its other fields.
        autos->Get(id, &automatic, sizeof automatic);
        automatic.debCred = current.IsCredit() ? 1 : 0;
        Str255 amount;
        // The text is made from the amount without its sign, and debCred carries the direction:
        // -45.5 is written from 45.5.
        DoubleToPString(amount, mCompte.GetNumberFormat().decimales, false, std::fabs(current.montant));
        CopyPString(automatic.montant, amount, 255);
        autos->Set(id, &automatic, sizeof automatic);
    }
    // Asked whatever the first answer was: the generated operations can change while the automatic
    // one stays as it is.
    question = CPPString::FromStringList(kAccountMessages, kGeneratedAmountQuestion);
    ReplaceParam(question, 1, name);
    if (!AskYesNo(question))
        return;
    // Collected first: each change moves nothing, but a walk over a changing store is not one.
    std::vector<std::uint32_t> generated;
    Operation operation;
    std::uint32_t at = 0;
    for (bool found = mCompte.FirstOperation(operation, at); found; found = mCompte.NextOperation(operation, at)) {
        // Leaves out the operation that started this, already changed, and the reconciled ones.
        if (at != position && operation.automatique == current.automatique && operation.status != kPointe)
            generated.push_back(at);
    }
    for (std::uint32_t other : generated) {
        // Read again for each position, because the variable still holds what the walk left in it.
        mCompte.GetOperation(other, operation);
        operation.montant = current.montant;
        // An operation without a VAT code keeps its VAT amount; the others get one computed from
        // the new amount.
        if (operation.tva != 0)
            operation.montantTva = mCompte.ComputeTVA(static_cast<std::int16_t>(operation.tva), false, current.montant);
        // Passing false keeps each follower from asking the same questions about its own
        // followers.
        ChangeOperation(other, operation, false);
    }
}

void QLRCompteAction::DeleteOperation(std::uint32_t position) {
    Operation operation;
    mCompte.GetOperation(position, operation);
    // Checked before any split line goes; otherwise a refusal would come after the lines had been
    // deleted.
    if (!mCompte.CanDeleteOperation(operation)) {
        // The account's own refusal, with its message.
        mCompte.DeleteOperation(position);
        return;
    }
    // The last split line first, so that adding them back in the order of the steps undone
    // numbers them as they were.
    std::vector<std::uint32_t> splits;
    SousOperation split;
    std::uint32_t splitPosition = 0;
    for (bool more = mCompte.FirstSousOperation(operation, split, splitPosition); more;
         more = mCompte.NextSousOperation(operation, split, splitPosition))
        splits.push_back(splitPosition);
    // With lines at 3, 5 and 8 the steps are 8, 5, 3 and then the operation. Undo restores the
    // operation first, then 3, 5 and 8.
    for (auto line = splits.rbegin(); line != splits.rend(); ++line)
        DeleteSousOperation(position, *line);
    // Read again so that the recorded copy is the operation as it stands without its split lines,
    // which is the state Undo has to restore before adding them.
    mCompte.GetOperation(position, operation);
    mCompte.DeleteOperation(position);
    QLRCompteActionItem step;
    step.kind = kDeleteOperation;
    step.operationID = position;
    step.operation = operation;
    // One item serves both sides: Undo needs the full operation, Redo only its position.
    Record(step, step);
}

void QLRCompteAction::DeleteSousOperation(std::uint32_t operationPosition, std::uint32_t position) {
    QLRCompteActionItem step;
    step.kind = kDeleteSousOperation;
    step.operationID = operationPosition;
    step.sousOperationID = position;
    // The line must be copied before it is deleted, as Undo has no other source for its values.
    mCompte.GetSousOperation(position, step.sousOperation);
    mCompte.DeleteSousOperation(operationPosition, position);
    Record(step, step);
}

void QLRCompteAction::AddSousOperation(std::uint32_t operationPosition, SousOperation& sousOperation,
                                       std::uint32_t& position) {
    mCompte.AddSousOperation(operationPosition, sousOperation, position);
    QLRCompteActionItem step;
    step.kind = kAddSousOperation;
    step.operationID = operationPosition;
    step.sousOperationID = position;
    QLRCompteActionItem added = step;
    added.sousOperation = sousOperation;
    Record(step, added);
}

void QLRCompteAction::ChangeSousOperation(std::uint32_t operationPosition, const SousOperation& sousOperation,
                                          std::uint32_t position) {
    QLRCompteActionItem before;
    before.kind = kChangeSousOperation;
    before.operationID = operationPosition;
    before.sousOperationID = position;
    mCompte.GetSousOperation(position, before.sousOperation);
    mCompte.ChangeSousOperation(operationPosition, sousOperation, position);
    QLRCompteActionItem after = before;
    after.sousOperation = sousOperation;
    Record(before, after);
}

void QLRCompteAction::AddEnteredSplits(std::uint32_t operationPosition, const CPArray_T<SousOperation>& splits) {
    // CPArray_T counts from 1, so the last index equals the count.
    for (std::uint32_t index = 1; index <= splits.GetCount(); ++index) {
        SousOperation split;
        splits.GetItem(index, split);
        std::uint32_t position = 0;
        AddSousOperation(operationPosition, split, position);
    }
}

void QLRCompteAction::SetRemiseInfos(const RemiseInfos& infos) {
    RemiseInfos former;
    mCompte.GetRemiseInfos(former);
    mCompte.SetRemiseInfos(infos);
    QLRCompteActionItem before;
    before.kind = kChangeRemiseInfos;
    // Settings live in mRemiseInfos and the step holds their 1-based indexes. The count plus one,
    // taken before AddItem, is the index the entry will get: the first call records 1 and 2, the
    // second 3 and 4.
    before.value = mRemiseInfos.GetCount() + 1;
    mRemiseInfos.AddItem(former);
    QLRCompteActionItem after = before;
    after.value = mRemiseInfos.GetCount() + 1;
    mRemiseInfos.AddItem(infos);
    Record(before, after);
}

bool QLRCompteAction::SplitAcompte(std::uint32_t position, double acompte) {
    Operation operation;
    mCompte.GetOperation(position, operation);
    const double montant = operation.montant;
    // A zero on either side fails both tests, so the division by montant below never meets zero.
    const bool sameSign = (montant < 0 && acompte < 0) || (montant > 0 && acompte > 0);
    if (operation.header.deleted != 0 || operation.sousOpsNbr != 0 || !sameSign ||
        std::fabs(montant) <= std::fabs(acompte) + kAmountMargin)
        return false;

    // VAT follows the share of the amount: 120 with 20 of VAT and a deposit of 30 gives 20 * 30 /
    // 120 = 5. The balance is then 90 with 15.
    const double acompteTva = RoundDouble(mCompte.GetNumberFormat().decimales, operation.montantTva * acompte / montant);
    Operation deposit = operation;
    deposit.montant = acompte;
    deposit.montantTva = acompteTva;
    AppendToLibelle(deposit, kAcompteSuffix);

    Operation balance = operation;
    balance.montant = montant - acompte;
    // Taken by subtraction rather than rounded separately, so the two VAT parts add up to the
    // original.
    balance.montantTva = operation.montantTva - acompteTva;
    AppendToLibelle(balance, kSoldeSuffix);
    // The note and the attached file stay with the operation they belong to.
    balance.note = 0;
    balance.pj = 0;

    // The change comes first: if the account refuses it, the throw leaves before a balance
    // operation exists.
    ChangeOperation(position, deposit, false);
    std::uint32_t balancePosition = 0;
    AddOperation(balance, balancePosition);
    return true;
}

// Calls the account directly, not this class's own changing methods, which would record new steps
// during an undo or redo. Whether old or new values are written depends on the item passed in.
void QLRCompteAction::WriteValues(const QLRCompteActionItem& item) {
    switch (item.kind) {
    case kChangeOperation:
        mCompte.ChangeOperation(item.operationID, item.operation);
        break;
    case kChangeSousOperation:
        mCompte.ChangeSousOperation(item.operationID, item.sousOperation, item.sousOperationID);
        break;
    case kChangeRemiseInfos: {
        RemiseInfos infos;
        mRemiseInfos.GetItem(item.value, infos);
        mCompte.SetRemiseInfos(infos);
        break;
    }
    default:
        break;
    }
}

bool QLRCompteAction::Undo() {
    // The unsigned index stops at 0, and an empty action runs no round.
    for (std::uint32_t index = mBefore.GetCount(); index >= 1; --index) {
        QLRCompteActionItem before;
        // Each step is fetched in its own round, since Move may have rewritten its positions in an
        // earlier one.
        mBefore.GetItem(index, before);
        std::uint32_t position = 0;
        switch (before.kind) {
        case kAddOperation:
            mCompte.DeleteOperation(before.operationID);
            break;
        case kAddSousOperation:
            mCompte.DeleteSousOperation(before.operationID, before.sousOperationID);
            break;
        case kDeleteOperation: {
            Operation operation = before.operation;
            mCompte.AddOperation(operation, position, true);
            // If the operation deleted at 12 comes back at 40, the steps still to be undone now
            // say 40, and its split lines are added under 40.
            Move(&QLRCompteActionItem::operationID, before.operationID, position);
            break;
        }
        case kDeleteSousOperation: {
            SousOperation split = before.sousOperation;
            mCompte.AddSousOperation(before.operationID, split, position);
            Move(&QLRCompteActionItem::sousOperationID, before.sousOperationID, position);
            break;
        }
        default:
            WriteValues(before);
            break;
        }
    }
    return true;
}

bool QLRCompteAction::Redo() {
    for (std::uint32_t index = 1; index <= mAfter.GetCount(); ++index) {
        QLRCompteActionItem after;
        mAfter.GetItem(index, after);
        std::uint32_t position = 0;
        switch (after.kind) {
        case kAddOperation: {
            // A copy is passed because AddOperation takes a reference it may write to.
            Operation operation = after.operation;
            mCompte.AddOperation(operation, position, true);
            Move(&QLRCompteActionItem::operationID, after.operationID, position);
            break;
        }
        case kAddSousOperation: {
            SousOperation split = after.sousOperation;
            mCompte.AddSousOperation(after.operationID, split, position);
            Move(&QLRCompteActionItem::sousOperationID, after.sousOperationID, position);
            break;
        }
        case kDeleteOperation:
            mCompte.DeleteOperation(after.operationID);
            break;
        case kDeleteSousOperation:
            mCompte.DeleteSousOperation(after.operationID, after.sousOperationID);
            break;
        default:
            WriteValues(after);
            break;
        }
    }
    return true;
}

// The member pointer lets one loop serve operation and split line positions. GetItem fills a copy,
// so a changed step has to be put back with SetItem.
void QLRCompteAction::Move(std::uint32_t QLRCompteActionItem::*field, std::uint32_t former, std::uint32_t current) {
    if (former == current)
        return;
    for (CPArray_T<QLRCompteActionItem>* steps : {&mBefore, &mAfter}) {
        for (std::uint32_t index = 1; index <= steps->GetCount(); ++index) {
            QLRCompteActionItem step;
            steps->GetItem(index, step);
            if (step.*field == former) {
                step.*field = current;
                steps->SetItem(index, step);
            }
        }
    }
}
