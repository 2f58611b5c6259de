/*
 * Answers every record editor and chooser as if the user had cancelled, so that code which opens a
 * dialog can run without one. Callers fetch the current object with GetEditorServices and test the
 * result before using anything they passed in. SetEditorServices swaps in real editors, and null
 * brings the cancelling ones back. The cancelling methods touch none of their arguments, so the
 * caller's records stay exactly as they were.
 */
#include "model/context/QLREditorServices.h"

namespace {
// Holds no data, so one shared instance serves every caller.
QLREditorServices gCancelling;
// Not owned: an installed object must be taken out, with null or a successor, before it is
// destroyed.
QLREditorServices* gEditors = nullptr;
}  // namespace

// The family id is written back only on confirmation, so here it keeps the caller's value.
bool QLREditorServices::EditCategorieDialog(StringPtr, Categorie&, bool, std::int16_t&, bool, const QLRNumberFormat&,
                                            Point*) {
    return false;
}

bool QLREditorServices::EditAffectationDialog(StringPtr, Affectation&, const QLRNumberFormat&, Point*) {
    return false;
}

bool QLREditorServices::EditModeDialog(QLRCompte*, StringPtr, Mode&, const QLRNumberFormat&, Point*) {
    return false;
}

bool QLREditorServices::EditChequierDialog(StringPtr, Chequier&) {
    return false;
}

bool QLREditorServices::EditTauxTVADialog(StringPtr, TauxTVA&, bool, const QLRNumberFormat&, Point*) {
    return false;
}

bool QLREditorServices::EditSousOpPredefinieDialog(QLRCompte*, StringPtr, SousOpPredefinie&) {
    return false;
}

bool QLREditorServices::EditLibelleTelematiqueDialog(QLRCompte*, StringPtr, LibelleTelematique&) {
    return false;
}

bool QLREditorServices::EditSimulationDialog(QLRCompte*, StringPtr, Simulation&) {
    return false;
}

// The id alone cannot tell a cancel: 0 together with true asks for a new destination, so callers
// have to look at the result first.
bool QLREditorServices::ChooseTargetDialog(QLRCompte*, std::int16_t&, Point*) {
    return false;
}

bool QLREditorServices::ChooseChequierDialog(QLRCompte*, ConstStringPtr, std::int16_t&) {
    return false;
}

// The account pointer keeps what the caller put in it, so a non-null pointer is no proof that a
// choice was made.
bool QLREditorServices::ChooseAccount(const std::vector<QLRCompte*>&, QLRCompte*&, bool) {
    return false;
}

// The receiver is not emptied either; files already in it stay there after a cancel.
bool QLREditorServices::ChooseAccountFiles(const std::vector<CPFileSpec>&, std::vector<CPFileSpec>&) {
    return false;
}

// The lines, the VAT total and the amount are changed together or not at all, which keeps the
// total in step with its lines.
bool QLREditorServices::EditMultipleTVADialog(QLRUserPreferences*, CPResourceSet*, CPArray_T<QLRTVAMultipleItem>&,
                                              double&, double&, double, double) {
    return false;
}

bool QLREditorServices::EditPlacementEmpruntDialog(PlacementEmprunt&, bool) {
    return false;
}

// False means more than a closed window here: the pending events must not be carried out.
bool QLREditorServices::ReviewOpenEventsDialog(QLRCompte*, CPArray_T<QLROpenEvent>&) {
    return false;
}

bool QLREditorServices::EditTitreDialog(QLRCompte*, StringPtr, Titre&, bool) {
    return false;
}

// The record, its split-line ids, the loan flag and the loan belong together; a cancel leaves all
// four as passed, so none can be saved half edited.
bool QLREditorServices::EditOperationAutoDialog(QLRCompte*, StringPtr, OperationAuto&, CPArray_T<std::int16_t>&,
                                                bool&, PlacementEmprunt&) {
    return false;
}

bool QLREditorServices::EditOpPredefinieDialog(QLRCompte*, StringPtr, OpPredefinie&, CPArray_T<std::int16_t>&) {
    return false;
}

// Twin of EditUserSelectionMask, with the same flags in the same order; the two differ in taking
// an account or a group. A change to one signature usually concerns the other.
bool QLREditorServices::EditCompteSelectionMask(QLRCompte*, StringPtr, QLRSelectionMask&, std::uint8_t, bool, bool,
                                                bool) {
    return false;
}

bool QLREditorServices::EditUserSelectionMask(QLRUserPreferences*, StringPtr, QLRSelectionMask&, std::uint8_t, bool,
                                              bool, bool) {
    return false;
}

bool QLREditorServices::EditFacturesSelectionMask(QLRUserPreferences*, StringPtr, QLRFacturesSelMask&, std::uint8_t) {
    return false;
}

// Answers a number rather than a bool: 0 is a cancel and 1 a validated document. The invoice and
// its summary hold a result only after 1.
std::int16_t QLREditorServices::RunFactureEditor(QLRUserPreferences*, Facture&, bool, QLRDocumentObject*,
                                                 FactureSummary&, bool, double) {
    return 0;
}

// The two external id texts go in and out like the record, so they too stay unchanged on a cancel.
bool QLREditorServices::EditTiersDialog(QLRUserPreferences*, StringPtr, UserTiers&, bool, StringPtr, StringPtr, bool,
                                        const QLRNumberFormat&, Point*) {
    return false;
}

bool QLREditorServices::EditAffaireDialog(StringPtr, UserAffaire&, const QLRNumberFormat&, Point*) {
    return false;
}

bool QLREditorServices::EditCompteEntryDialog(QLRUserPreferences*, StringPtr, const CPFileSpec&, UserCompte&) {
    return false;
}

bool QLREditorServices::EditDeviseDialog(StringPtr, Devise&, bool) {
    return false;
}

bool QLREditorServices::EditPosteDialog(QLRUserPreferences*, StringPtr, Poste&, Point*) {
    return false;
}

bool QLREditorServices::EditColorDialog(StringPtr, RGBColor&, Point*) {
    return false;
}

bool QLREditorServices::EditDeclarationTVADialog(QLRUserPreferences*, StringPtr, DeclarationTVA&) {
    return false;
}

bool QLREditorServices::EditImmobilisationDialog(QLRUserPreferences*, StringPtr, Immobilisation&,
                                                 const QLRNumberFormat&, Point*) {
    return false;
}

bool QLREditorServices::EditArticleDialog(QLRUserPreferences*, StringPtr, Article&, const QLRNumberFormat&, Point*) {
    return false;
}

bool QLREditorServices::EditCatFamilyDialog(StringPtr, UserCatFamily&, bool, Point*) {
    return false;
}

bool QLREditorServices::EditExternLinkDialog(StringPtr, QLRExternLink&) {
    return false;
}

// The buffer holds the formula both ways; after false it still has the caller's text, not a new
// formula.
bool QLREditorServices::EditBudgetFormulaDialog(StringPtr) {
    return false;
}

// Chosen at each call, so a change of editors takes effect at the next one. A reference kept from
// earlier still points to the former object.
QLREditorServices& GetEditorServices() {
    return gEditors != nullptr ? *gEditors : gCancelling;
}

void SetEditorServices(QLREditorServices* editors) {
    gEditors = editors;
}
