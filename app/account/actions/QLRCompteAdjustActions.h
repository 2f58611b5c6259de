#pragma once
// Moving dates forward in one undoable action, once the user agreed: the reconciliation dates that
// keep the reconciliation order (command 3109), and the dates of planned operations left in the
// past (command 3121).

#include "app/account/QLRCompteAction.h"

class QLRCompteAdjustDatesPointageAction : public QLRCompteAction {
public:
    explicit QLRCompteAdjustDatesPointageAction(QLRCompte& compte);

    // Planned operations whose reconciliation date (or date) is today or earlier are reconciled
    // tomorrow; committed ones dated on or before the latest reconciliation date, the day after it.
    bool Do() override;
};

class QLRCompteAdjustOpPrevuesAction : public QLRCompteAction {
public:
    explicit QLRCompteAdjustOpPrevuesAction(QLRCompte& compte);

    // Planned operations dated before today are dated today.
    bool Do() override;
};
