#pragma once
// The record editors of the account's lists that this application's dialogs provide so far: the
// automatic operation's editor, the review of pending events and the investment and loan
// calculator. The program installs one with SetEditorServices at start-up; every other editor
// still answers "cancelled".

#include "model/context/QLREditorServices.h"

class QLRRecordEditors : public QLREditorServices {
public:
    bool EditOperationAutoDialog(QLRCompte* compte, StringPtr name, OperationAuto& record,
                                 CPArray_T<std::int16_t>& splits, bool& hasLoan, PlacementEmprunt& loan) override;
    bool ReviewOpenEventsDialog(QLRCompte* compte, CPArray_T<QLROpenEvent>& events) override;
    bool EditPlacementEmpruntDialog(PlacementEmprunt& record, bool withCancel) override;
};
