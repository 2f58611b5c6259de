#pragma once
// The record editors of the account's lists that this application's dialogs provide so far: the
// automatic operation's editor, the review of pending events, the investment and loan calculator,
// the predefined operations and split lines, the bank-label rules, the simulations, the categories,
// the allocations, the chequebooks, the payment modes and the securities, and the group's account
// entries, currencies, budget lines, colours and budget formula; the selection masks' editor and
// the account choosers. The program installs one with SetEditorServices at start-up; every other
// editor still answers "cancelled".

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
    bool EditCategorieDialog(StringPtr name, Categorie& record, bool hasFamily, std::int16_t& familyID,
                             bool focusNumber, const QLRNumberFormat& format, Point* colorPosition) override;
    bool EditAffectationDialog(StringPtr name, Affectation& record, const QLRNumberFormat& format,
                               Point* colorPosition) override;
    bool EditDeviseDialog(StringPtr name, Devise& record, bool milliers) override;
    bool EditPosteDialog(QLRUserPreferences* groupe, StringPtr name, Poste& record, Point* colorPosition) override;
    bool EditColorDialog(StringPtr name, RGBColor& color, Point* position) override;
    bool EditBudgetFormulaDialog(StringPtr formula) override;
    bool EditChequierDialog(StringPtr name, Chequier& record) override;
    bool EditTitreDialog(QLRCompte* compte, StringPtr name, Titre& record, bool focus) override;
    bool EditModeDialog(QLRCompte* compte, StringPtr name, Mode& record, const QLRNumberFormat& format,
                        Point* colorPosition) override;
    bool EditCompteEntryDialog(QLRUserPreferences* groupe, StringPtr name, const CPFileSpec& groupFile,
                               UserCompte& record) override;
    bool ChooseTargetDialog(QLRCompte* compte, std::int16_t& targetID, Point* position) override;
    bool ChooseChequierDialog(QLRCompte* compte, ConstStringPtr prompt, std::int16_t& chequierID) override;
    bool ChooseAccount(const std::vector<QLRCompte*>& comptes, QLRCompte*& compte, bool leaveOut) override;
    bool EditCompteSelectionMask(QLRCompte* compte, StringPtr name, QLRSelectionMask& mask, std::uint8_t renameMode,
                                 bool listModes, bool splitLines, bool forceSplitLines) override;
    bool EditUserSelectionMask(QLRUserPreferences* groupe, StringPtr name, QLRSelectionMask& mask,
                               std::uint8_t renameMode, bool listModes, bool splitLines,
                               bool forceSplitLines) override;
    bool ChooseAccountFiles(const std::vector<CPFileSpec>& files, std::vector<CPFileSpec>& receiver) override;
};
