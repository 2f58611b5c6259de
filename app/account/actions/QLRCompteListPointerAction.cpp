/*
 * Reconciles selected operations in two passes over the same positions: the first totals those not
 * yet reconciled and feeds the dialog, the second writes the changes. The typed amount comes back
 * through the dialog's out parameter, the date and statement number through the list's
 * preferences, so these are read after the dialog closes.
 */
#include "app/account/actions/QLRCompteListPointerAction.h"

#include "app/account/QLRCompteList.h"
#include "app/account/actions/QLRCompteActionTexts.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/storage/sets/CPResourceSet.h"

#include <cmath>

namespace {

// List 409 items 30 and 29: "Annuler Pointer", "Refaire Pointer".
constexpr std::uint8_t kPointed = 2;
// A typed amount this close to the total leaves the amount as it was.
constexpr double kAmountMargin = 0.0001;
constexpr int kReleveLength = 5;

// Borrowed: nothing here deletes the runner, so it has to outlive its use or be replaced by null.
QLRPointageDialogRunner* gPointageDialogRunner = nullptr;

}  // namespace

void SetPointageDialogRunner(QLRPointageDialogRunner* runner) {
    gPointageDialogRunner = runner;
}

QLRPointageDialogRunner* GetPointageDialogRunner() {
    return gPointageDialogRunner;
}

QLRCompteListPointerAction::QLRCompteListPointerAction(QLRCompteList& list)
    : QLRCompteAction(qlr_action_texts::kAccountTexts, 30, qlr_action_texts::kAccountTexts, 29, list.GetCompte()), mList(list),
      mPositions(list.GetSelectedOperations()) {}

bool QLRCompteListPointerAction::Do() {
    QLRCompte& compte = GetCompte();
    double total = 0.0;
    std::int16_t count = 0;
    CPDate proposed = 0;
    for (std::uint32_t position : mPositions) {
        Operation operation;
        compte.GetOperation(position, operation);
        if (operation.status == kPointed)
            continue;
        if (count == 0)
            proposed = operation.GetPointageDate();
        total += operation.montant;
        ++count;
    }
    QLRPointageDialogRunner* runner = GetPointageDialogRunner();
    double amount = 0.0;
    // The tests run left to right, so a selection with nothing left to reconcile opens no dialog.
    if (count == 0 || runner == nullptr || !runner->RunPointageDialog(mList, proposed, count, amount, total))
        return false;

    const QLRCompteListPrefs prefs = mList.GetListPrefs();
    CPResourceSet* rates = compte.GetTauxTVASet();
    for (std::uint32_t position : mPositions) {
        Operation former;
        compte.GetOperation(position, former);
        if (former.status == kPointed)
            continue;
        QLRCompte::ChangesGuard batch(compte);
        Operation operation = former;
        // The count covers unreconciled operations: three selected rows with two already
        // reconciled still take the typed amount. With -50.00 booked as -52.30, the operation
        // becomes -52.30 and its tax is worked out again.
        if (count == 1 && std::fabs(amount - total) > kAmountMargin) {
            operation.montant = amount;
            const auto tva = static_cast<std::int16_t>(operation.tva);
            if (tva != 0 && rates != nullptr && rates->Exists(tva))
                operation.montantTva = compte.ComputeTVA(tva, false, amount);
        }
        // A date of 0 in the preferences leaves each operation its own date.
        operation.datePointe = prefs.pointageDate != 0 ? prefs.pointageDate : operation.date;
        operation.status = kPointed;
        CopyPString(operation.releve, prefs.pointageReleve, kReleveLength);
        if (!CanChangeOperation(former, operation, true))
            continue;
        ChangeOperation(position, operation, true);
        if (prefs.pointageRemoveOp != 0)
            mList.HideOperation(position);
    }
    return CountSteps() != 0;
}
