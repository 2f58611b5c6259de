/*
 * Deletes a given set of operations and split lines once the user agrees, as steps of one action.
 * The work sits in the base class; the two derived ones only settle which positions it gets, from
 * the list's selection or from the lines of a detail. The checks that can call the whole deletion
 * off run before the first step, while a lock met later holds back just its own operation.
 */
#include "app/account/actions/QLRCompteDeleteActions.h"

#include "app/account/QLRCompteList.h"
#include "app/account/actions/QLRCompteActionTexts.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/text/CPPString.h"

#include <algorithm>

namespace {

// List 406 items 3 and 2: "Annuler Effacer", "Refaire Effacer".
// List 353: 52 "Vous ne pouvez pas supprimer des opérations pointées !", 53 the confirmation.
constexpr std::int16_t kReconciledRefused = 52;
constexpr std::int16_t kConfirmDelete = 53;
// List 271 entry 10: "Effacer", the command's word on the confirmation's button.
constexpr std::int16_t kCommandWords = 271;
constexpr std::int16_t kEffacer = 10;
// List 351 entry 37: "Impossible de supprimer l'opération ^1 car verrouillée."
constexpr std::uint8_t kReconciled = 2;

std::vector<std::uint32_t> DetailOperations(QLRCompte& compte, const std::vector<QLRDeletedDetailLine>& lines) {
    std::vector<std::uint32_t> operations;
    for (const QLRDeletedDetailLine& line : lines) {
        // Several lines of a detail can stand for one operation, which must be deleted once: lines
        // for 7, 7 and 4 give {7, 4}, in order of first appearance.
        if (line.compte == &compte && (line.kind == 3 || line.kind == 4) &&
            std::find(operations.begin(), operations.end(), line.operation) == operations.end())
            operations.push_back(line.operation);
    }
    return operations;
}

std::vector<std::pair<std::uint32_t, std::uint32_t>> DetailSplitLines(QLRCompte& compte,
                                                                     const std::vector<QLRDeletedDetailLine>& lines) {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> splits;
    for (const QLRDeletedDetailLine& line : lines) {
        const std::pair<std::uint32_t, std::uint32_t> split{line.operation, line.splitLine};
        // The pair is compared as a whole, so two split lines of one operation are both kept and
        // only a repeated line is dropped.
        if (line.compte == &compte && (line.kind == 5 || line.kind == 6) &&
            std::find(splits.begin(), splits.end(), split) == splits.end())
            splits.push_back(split);
    }
    return splits;
}

}  // namespace

QLRCompteDeleteItemsAction::QLRCompteDeleteItemsAction(QLRCompte& compte, std::vector<std::uint32_t> operations,
                                                       std::vector<std::pair<std::uint32_t, std::uint32_t>> splitLines)
    : QLRCompteAction(qlr_action_texts::kListTexts, 3, qlr_action_texts::kListTexts, 2, compte), mOperations(std::move(operations)),
      mSplitLines(std::move(splitLines)) {}

bool QLRCompteDeleteItemsAction::Do() {
    QLRCompte& compte = GetCompte();
    if (mOperations.empty() && mSplitLines.empty())
        return false;
    // The operations are all looked at before anything is asked or deleted, so one reconciled
    // operation among many leaves the account as it was.
    for (std::uint32_t position : mOperations) {
        Operation operation;
        compte.GetOperation(position, operation);
        if (operation.status == kReconciled) {
            ShowWarningAlertRes(qlr_action_texts::kListMessages, kReconciledRefused);
            return false;
        }
    }
    if (!AskActionCancelRes(qlr_action_texts::kListMessages, kConfirmDelete,
                            CPPString::FromStringList(kCommandWords, kEffacer)))
        return false;
    QLRCompte::ChangesGuard batch(compte);
    for (std::uint32_t position : mOperations) {
        Operation operation;
        // This copy is still needed after DeleteOperation: the call that deals with the transfer's
        // mirror is given it once the record itself is gone.
        compte.GetOperation(position, operation);
        if (!compte.CanDeleteOperation(operation)) {
            CPPString text = CPPString::FromStringList(qlr_action_texts::kDocumentErrors, qlr_action_texts::kDeleteLocked);
            ReplaceParam(text, 1, operation.libelle);
            ShowWarningAlert(text);
            continue;
        }
        DeleteOperation(position);
        if (operation.virementId != 0)
            compte.DeleteVirementMirror(0, operation, true, true);
    }
    for (const auto& [operationPosition, position] : mSplitLines) {
        // A split line whose operation was in the list is passed over, because it went with the
        // operation, or stays with it when locked. With operation 12 in the list, (12, 3) is
        // skipped and (15, 8) is deleted.
        if (std::find(mOperations.begin(), mOperations.end(), operationPosition) == mOperations.end())
            DeleteSousOperation(operationPosition, position);
    }
    return CountSteps() != 0;
}

QLRCompteListDeleteAction::QLRCompteListDeleteAction(QLRCompteList& list)
    : QLRCompteDeleteItemsAction(list.GetCompte(), list.GetSelectedOperations(), list.GetSelectedSplitLines()) {}

// Lines that neither helper picks drop out; if none is left, Do returns false before it asks
// anything.
QLRCompteDeleteDetailItemsAction::QLRCompteDeleteDetailItemsAction(QLRCompte& compte,
                                                                   const std::vector<QLRDeletedDetailLine>& lines)
    : QLRCompteDeleteItemsAction(compte, DetailOperations(compte, lines), DetailSplitLines(compte, lines)) {}
