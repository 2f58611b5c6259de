#pragma once
// The record editors of the account's lists that this application's dialogs provide so far: the
// automatic operation's editor, the review of pending events, the investment and loan calculator,
// the predefined operations and split lines, the bank-label rules and the simulations. The
// program installs one with SetEditorServices at start-up; every other editor still answers
// "cancelled".

#include "model/context/QLREditorServices.h"

class QLRRecordEditors : public QLREditorServices {
public:
    bool EditOperationAutoDialog(QLRCompte* compte, StringPtr name, OperationAuto& record,
                                 CPArray_T<std::int16_t>& splits, bool& hasLoan, PlacementEmprunt& loan) override;
    bool ReviewOpenEventsDialog(QLRCompte* compte, CPArray_T<QLROpenEvent>& events) override;
    bool EditPlacementEmpruntDialog(PlacementEmprunt& record, bool withCancel) override;
    bool EditOpPredefinieDialog(QLRCompte* compte, StringPtr name, OpPredefinie& record,
                                CPArray_T<std::int16_t>& splits) override;
    bool EditSousOpPredefinieDialog(QLRCompte* compte, StringPtr name, SousOpPredefinie& record) override;
    bool EditLibelleTelematiqueDialog(QLRCompte* compte, StringPtr name, LibelleTelematique& record) override;
    bool EditSimulationDialog(QLRCompte* compte, StringPtr name, Simulation& record) override;
};
