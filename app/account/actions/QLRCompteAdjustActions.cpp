/*
 * Two actions that, once the user agrees, move the dates of operations that have fallen behind.
 * Each one gives ChangeEach a rule that edits a copy of an operation and says whether it changed;
 * the account is altered only afterwards, through the action's steps. An action reports success
 * only when at least one step was made.
 */
#include "app/account/actions/QLRCompteAdjustActions.h"

#include "app/account/actions/QLRCompteActionTexts.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/text/DateText.h"

#include <functional>
#include <utility>
#include <vector>

namespace {

// List 408: the question 9 and the texts 11 and 10; the question 14 and the texts 16 and 15.
constexpr std::int16_t kPointageQuestion = 9;
constexpr std::int16_t kPrevuesQuestion = 14;
constexpr std::uint8_t kPlanned = 0;
constexpr std::uint8_t kCommitted = 1;

CPDate DayAfter(CPDate date) {
    return MakeCPDate(GetCPDateDay(date) + 1u, GetCPDateMonth(date), GetCPDateYear(date));
}

// Each live operation the rule changes, changed as a step; a change the lock date forbids is told
// and left.
void ChangeEach(QLRCompteAction& action, const std::function<bool(Operation&)>& rule) {
    QLRCompte& compte = action.GetCompte();
    // Changes are gathered first and applied after the walk, so the account is not modified while
    // it is being walked.
    std::vector<std::pair<std::uint32_t, Operation>> changes;
    Operation operation;
    std::uint32_t position = 0;
    for (bool found = compte.FirstOperation(operation, position); found;
         found = compte.NextOperation(operation, position)) {
        Operation changed = operation;
        if (rule(changed))
            changes.emplace_back(position, changed);
    }
    // The guard lives to the end of the function and so spans the whole series of changes.
    QLRCompte::ChangesGuard batch(compte);
    for (const auto& [at, changed] : changes) {
        Operation former;
        // The stored operation is read again because only the edited copy was kept, and the check
        // needs both versions.
        compte.GetOperation(at, former);
        if (action.CanChangeOperation(former, changed, true))
            action.ChangeOperation(at, changed, false);
    }
}

}  // namespace

QLRCompteAdjustDatesPointageAction::QLRCompteAdjustDatesPointageAction(QLRCompte& compte)
    : QLRCompteAction(qlr_action_texts::kEditTexts, 11, qlr_action_texts::kEditTexts, 10, compte) {}

bool QLRCompteAdjustDatesPointageAction::Do() {
    if (!AskYesNoRes(qlr_action_texts::kEditTexts, kPointageQuestion))
        return false;
    const CPDate today = GetCurrentCPDate();
    CPDate last = 0;
    // When this is false, `last` means nothing and the committed rule below is switched off.
    const bool anyReconciled = GetCompte().GetLastPointageDate(last);
    ChangeEach(*this, [&](Operation& operation) {
        // The bound is inclusive. With today 10 March, a planned operation whose pointage date is
        // 8 or 10 March gets 11 March.
        if (operation.status == kPlanned && CompareCPDates(operation.GetPointageDate(), today, false) <= 0) {
            operation.datePointe = DayAfter(today);
            return true;
        }
        // Committed operations are measured by their own date against the last pointage: with that
        // on 5 March, one dated 3 March gets 6 March.
        if (anyReconciled && operation.status == kCommitted && CompareCPDates(operation.date, last, false) <= 0) {
            operation.datePointe = DayAfter(last);
            return true;
        }
        return false;
    });
    // Zero steps, whether nothing matched or each change was refused, counts as not done.
    return CountSteps() != 0;
}

QLRCompteAdjustOpPrevuesAction::QLRCompteAdjustOpPrevuesAction(QLRCompte& compte)
    : QLRCompteAction(qlr_action_texts::kEditTexts, 16, qlr_action_texts::kEditTexts, 15, compte) {}

bool QLRCompteAdjustOpPrevuesAction::Do() {
    if (!AskYesNoRes(qlr_action_texts::kEditTexts, kPrevuesQuestion))
        return false;
    const CPDate today = GetCurrentCPDate();
    ChangeEach(*this, [&](Operation& operation) {
        // Only planned operations dated strictly before today move. With today 10 March, one dated
        // 2 March becomes 10 March and one dated 10 March stays; datePointe is not touched.
        if (operation.status != kPlanned || CompareCPDates(operation.date, today, false) >= 0)
            return false;
        operation.date = MakeCPDate(GetCPDateDay(today), GetCPDateMonth(today), GetCPDateYear(today));
        return true;
    });
    return CountSteps() != 0;
}
