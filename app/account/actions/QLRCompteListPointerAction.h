#pragma once
// Reconciling the selected operations: the reconciliation dialog asks the date, the statement
// number and, for a single operation, the amount the bank booked; each unreconciled operation
// then becomes reconciled as one step, in a batch of changes of its own.

#include "app/account/QLRCompteAction.h"

#include <cstdint>
#include <vector>

class QLRCompteList;

// The reconciliation dialog as the action calls it: (list, proposed date, count, out amount,
// total); true on OK, the list's reconciliation settings then stored. The program installs the
// dialog; without one nothing is reconciled.
class QLRPointageDialogRunner {
public:
    virtual ~QLRPointageDialogRunner() = default;
    virtual bool RunPointageDialog(QLRCompteList& list, CPDate date, std::int16_t count, double& amount,
                                   double total) = 0;
};
void SetPointageDialogRunner(QLRPointageDialogRunner* runner);
QLRPointageDialogRunner* GetPointageDialogRunner();

class QLRCompteListPointerAction : public QLRCompteAction {
public:
    // The selected operation rows, in their order, read when posted.
    explicit QLRCompteListPointerAction(QLRCompteList& list);

    bool Do() override;

private:
    QLRCompteList& mList;
    std::vector<std::uint32_t> mPositions;
};
