/*
 * Passes each editor request on to the free function that runs the matching dialog, and hands its
 * answer back unchanged. The object holds no state: the caller's references and pointers go
 * straight through, so the results land in the caller's own variables. Requests that need an
 * account or a group answer false when the pointer is null, which callers see as a cancelled
 * dialog. The two choosers of a target and of a chequebook also work out where their dialog opens,
 * from the account's group.
 */
#include "app/account/editing/QLRRecordEditors.h"

#include "app/account/editing/QLRCategorieDialogs.h"
#include "app/account/editing/QLRChequierDialog.h"
#include "app/account/editing/QLRCompteChoosers.h"
#include "app/account/editing/QLRCompteRuleDialogs.h"
#include "app/account/editing/QLRGroupRecordDialogs.h"
#include "app/account/editing/QLRModeDialog.h"
#include "app/account/editing/QLROpPredefinieDialogs.h"
#include "app/account/editing/QLROpenEventsDialog.h"
#include "app/account/editing/QLROperationAutoDialog.h"
#include "app/account/editing/QLRPlacementEmpruntDialog.h"
#include "app/account/editing/QLRTitreDialog.h"
#include "app/account/editing/QLRUserCompteDialog.h"
#include "app/account/selection/QLRAccountChoosers.h"
#include "app/account/selection/QLRSelectionMaskDialog.h"
#include "documents/account/QLRCompte.h"
#include "documents/group/QLRUserPreferences.h"

// The leading :: is needed wherever the free function has the member's own name: inside the class
// the plain name finds the member, which hides the function.
bool QLRRecordEditors::EditOperationAutoDialog(QLRCompte* compte, StringPtr name, OperationAuto& record,
                                               CPArray_T<std::int16_t>& splits, bool& hasLoan,
                                               PlacementEmprunt& loan) {
    // The null test comes first and stops the expression, so the account is dereferenced only when
    // there is one.
    return compte != nullptr && ::EditOperationAutoDialog(*compte, name, record, splits, hasLoan, loan);
}

// The free function has another name here, so no :: is needed.
bool QLRRecordEditors::ReviewOpenEventsDialog(QLRCompte* compte, CPArray_T<QLROpenEvent>& events) {
    return compte != nullptr && EditOpenEvents(*compte, events);
}

// The dialog function accepts a null record; from here it gets the address of a reference, so
// there is a record to fill on OK.
bool QLRRecordEditors::EditPlacementEmpruntDialog(PlacementEmprunt& record, bool withCancel) {
    return ::EditPlacementEmpruntDialog(&record, withCancel);
}

// The splits travel beside the record as a separate array, which the dialog function receives by
// reference.
bool QLRRecordEditors::EditOpPredefinieDialog(QLRCompte* compte, StringPtr name, OpPredefinie& record,
                                              CPArray_T<std::int16_t>& splits) {
    return compte != nullptr && ::EditOpPredefinieDialog(*compte, name, record, splits);
}

bool QLRRecordEditors::EditSousOpPredefinieDialog(QLRCompte* compte, StringPtr name, SousOpPredefinie& record) {
    return compte != nullptr && ::EditSousOpPredefinieDialog(*compte, name, record);
}

bool QLRRecordEditors::EditLibelleTelematiqueDialog(QLRCompte* compte, StringPtr name, LibelleTelematique& record) {
    return compte != nullptr && ::EditLibelleTelematiqueDialog(*compte, name, record);
}

bool QLRRecordEditors::EditSimulationDialog(QLRCompte* compte, StringPtr name, Simulation& record) {
    return compte != nullptr && ::EditSimulationDialog(*compte, name, record);
}

// No account is needed: the number format comes from the caller. Without the :: this call would
// match the member's own parameters and recurse without end.
bool QLRRecordEditors::EditCategorieDialog(StringPtr name, Categorie& record, bool hasFamily, std::int16_t& familyID,
                                           bool focusNumber, const QLRNumberFormat& format, Point* colorPosition) {
    return ::EditCategorieDialog(name, record, hasFamily, familyID, focusNumber, format, colorPosition);
}

bool QLRRecordEditors::EditAffectationDialog(StringPtr name, Affectation& record, const QLRNumberFormat& format,
                                             Point* colorPosition) {
    return ::EditAffectationDialog(name, record, format, colorPosition);
}

bool QLRRecordEditors::EditDeviseDialog(StringPtr name, Devise& record, bool milliers) {
    return ::EditDeviseDialog(name, record, milliers);
}

// The group is not used, so a null one does not stop the editor.
bool QLRRecordEditors::EditPosteDialog(QLRUserPreferences*, StringPtr name, Poste& record, Point* colorPosition) {
    return ::EditPosteDialog(name, record, colorPosition);
}

// The position is ignored: the colour dialog is given only the name and the colour.
bool QLRRecordEditors::EditColorDialog(StringPtr name, RGBColor& color, Point*) {
    return EditUserColorDialog(name, color);
}

bool QLRRecordEditors::EditBudgetFormulaDialog(StringPtr formula) {
    return ::EditBudgetFormulaDialog(formula);
}

bool QLRRecordEditors::EditChequierDialog(StringPtr name, Chequier& record) {
    return ::EditChequierDialog(name, record);
}

// The account is ignored, so unlike the payment mode's editor this one opens without it.
bool QLRRecordEditors::EditTitreDialog(QLRCompte*, StringPtr name, Titre& record, bool focus) {
    return ::EditTitreDialog(name, record, focus);
}

// The format is ignored, but the account is required and passed by reference.
bool QLRRecordEditors::EditModeDialog(QLRCompte* compte, StringPtr name, Mode& record, const QLRNumberFormat&,
                                      Point* colorPosition) {
    return compte != nullptr && ::EditModeDialog(*compte, name, record, colorPosition);
}

// This one depends on the group rather than on an account. False also comes back when no file
// could be settled for the entry, before its dialog opens.
bool QLRRecordEditors::EditCompteEntryDialog(QLRUserPreferences* groupe, StringPtr name, const CPFileSpec& groupFile,
                                             UserCompte& record) {
    return groupe != nullptr && EditUserCompteDialog(*groupe, name, groupFile, record);
}

bool QLRRecordEditors::ChooseTargetDialog(QLRCompte* compte, std::int16_t& targetID, Point* position) {
    if (compte == nullptr)
        return false;
    QLRUserPreferences* groupe = compte->GetGroupe();
    // A position given by the caller wins; the group's shared one is the fallback. With neither,
    // the chooser receives null.
    if (position == nullptr && groupe != nullptr)
        position = groupe->GetEnumDialogPosition();
    return ChooseVirementDestination(*compte, 0, targetID, position);
}

// The prompt is not used. The caller has no say in the position either: it is the group's, or null
// for an account without a group.
bool QLRRecordEditors::ChooseChequierDialog(QLRCompte* compte, ConstStringPtr, std::int16_t& chequierID) {
    if (compte == nullptr)
        return false;
    QLRUserPreferences* groupe = compte->GetGroupe();
    return ChooseChequier(*compte, 0, chequierID, groupe != nullptr ? groupe->GetEnumDialogPosition() : nullptr);
}

// The parameters are the same as the member's, so the :: is again what prevents endless recursion.
bool QLRRecordEditors::ChooseAccount(const std::vector<QLRCompte*>& comptes, QLRCompte*& compte, bool leaveOut) {
    return ::ChooseAccount(comptes, compte, leaveOut);
}

bool QLRRecordEditors::ChooseAccountFiles(const std::vector<CPFileSpec>& files, std::vector<CPFileSpec>& receiver) {
    return ::ChooseAccountFiles(files, receiver);
}

// Same options as the group's version below; only the owner differs, an account here.
bool QLRRecordEditors::EditCompteSelectionMask(QLRCompte* compte, StringPtr name, QLRSelectionMask& mask,
                                               std::uint8_t renameMode, bool listModes, bool splitLines,
                                               bool forceSplitLines) {
    return compte != nullptr &&
           ::EditCompteSelectionMask(*compte, name, mask, renameMode, listModes, splitLines, forceSplitLines);
}

bool QLRRecordEditors::EditUserSelectionMask(QLRUserPreferences* groupe, StringPtr name, QLRSelectionMask& mask,
                                             std::uint8_t renameMode, bool listModes, bool splitLines,
                                             bool forceSplitLines) {
    return groupe != nullptr &&
           ::EditUserSelectionMask(*groupe, name, mask, renameMode, listModes, splitLines, forceSplitLines);
}
