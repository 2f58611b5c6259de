/*
 * Forwards each editing request to the free function that runs the matching dialog, and returns
 * its answer. The class keeps no state: names, records and positions go straight through, and
 * changes come back in the caller's own objects. Where a dialog needs the group by reference, a
 * null group gives false and nothing opens.
 */
#include "app/group/dialogs/QLRGroupRecordEditors.h"

#include "app/group/dialogs/QLRDeclarationTVADialog.h"
#include "app/group/dialogs/QLRFacturesSelMaskDialog.h"
#include "app/group/dialogs/QLRRecordEditDialogs.h"
#include "app/group/dialogs/QLRTVAMultipleDialog.h"
#include "app/group/dialogs/QLRTiersDialog.h"

bool QLRGroupRecordEditors::EditTauxTVADialog(StringPtr name, TauxTVA& record, bool focusCompte,
                                              const QLRNumberFormat& format, Point* position) {
    // The leading :: is needed: without it the name would find this method first, which would call
    // itself without end.
    return ::EditTauxTVADialog(name, record, focusCompte, format, position);
}

bool QLRGroupRecordEditors::EditAffaireDialog(StringPtr name, UserAffaire& record, const QLRNumberFormat& format,
                                              Point* position) {
    return ::EditAffaireDialog(name, record, format, position);
}

bool QLRGroupRecordEditors::EditCatFamilyDialog(StringPtr name, UserCatFamily& record, bool focusCompte,
                                                Point* position) {
    return ::EditCatFamilyDialog(name, record, focusCompte, position);
}

bool QLRGroupRecordEditors::EditArticleDialog(QLRUserPreferences* groupe, StringPtr name, Article& record,
                                              const QLRNumberFormat& format, Point* position) {
    // && stops at a null group, so the pointer is dereferenced only when it is set.
    return groupe != nullptr && ::EditArticleDialog(*groupe, name, record, format, position);
}

bool QLRGroupRecordEditors::EditImmobilisationDialog(QLRUserPreferences*, StringPtr name, Immobilisation& record,
                                                     const QLRNumberFormat& format, Point* position) {
    // The group is there to match the inherited signature; this dialog does without it, so a null
    // group does not prevent the edit.
    return ::EditImmobilisationDialog(name, record, format, position);
}

bool QLRGroupRecordEditors::EditExternLinkDialog(StringPtr name, QLRExternLink& record) {
    return ::EditExternLinkDialog(name, record);
}

bool QLRGroupRecordEditors::EditDeclarationTVADialog(QLRUserPreferences* groupe, StringPtr name,
                                                     DeclarationTVA& record) {
    // The free function takes the record before the name, the reverse of this method.
    return groupe != nullptr && ::EditDeclarationTVADialog(*groupe, record, name);
}

bool QLRGroupRecordEditors::EditMultipleTVADialog(QLRUserPreferences* groupe, CPResourceSet* tauxTVA,
                                                  CPArray_T<QLRTVAMultipleItem>& lines, double& totalTVA,
                                                  double& montant, double montantTVA, double montantTTC) {
    // Both pointers become references, so both are tested. lines, totalTVA and montant are
    // references the dialog can write to, while montantTVA and montantTTC are passed by value.
    return groupe != nullptr && tauxTVA != nullptr &&
           EditTVAMultipleDialog(*groupe, *tauxTVA, lines, totalTVA, montant, montantTVA, montantTTC);
}

bool QLRGroupRecordEditors::EditTiersDialog(QLRUserPreferences* groupe, StringPtr name, UserTiers& record,
                                            bool withExternIDs, StringPtr personID, StringPtr companyID,
                                            bool focusNumber, const QLRNumberFormat& format, Point* position) {
    // Only the group is tested; the name, both identifiers and the position are passed on as they
    // come, null or not.
    return groupe != nullptr && ::EditTiersDialog(*groupe, name, record, withExternIDs, personID, companyID,
                                                  focusNumber, format, position);
}

bool QLRGroupRecordEditors::EditFacturesSelectionMask(QLRUserPreferences* groupe, StringPtr name,
                                                      QLRFacturesSelMask& mask, std::uint8_t renameMode) {
    // No position is passed, because RunFacturesSelMaskDialog asks the group for it. The mask is
    // filled only when the result is true.
    return groupe != nullptr && RunFacturesSelMaskDialog(*groupe, name, mask, renameMode);
}
