/*
 * Supplies the account's side of an analysis module: its currency, its group for formats, and the
 * actions on its records. Commands on selected records go to a RecordCommands object made for the
 * call, while editing a whole list opens the account's preferences on the matching page. Derived
 * modules reuse the window and objective helpers.
 */
#include "app/account/analyses/QLRCompteAnalysisModule.h"

#include "app/account/analyses/QLRAnalysisFrame.h"
#include "app/shell/QLRWindow.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/core/SystemHelpers.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/storage/sets/CPResourceSet.h"


namespace {
constexpr std::int16_t kCategoriesPage = 4;
constexpr std::int16_t kAffectationsPage = 5;
}  // namespace

QLRCompteAnalysisModule::QLRCompteAnalysisModule(QLRCompte& compte, std::int16_t moduleID,
                                                 const QLRAnalysisShape& shape)
    : QLRAnalysisModule_T<QLRCompteModule>(shape, QLRAnalysisModes::Standard(), compte, moduleID) {}

void QLRCompteAnalysisModule::EditCategoriesPrefs() {
    // The page is the account's remembered one; the dialog's argument is a field, not a page.
    GetCompte().SetPrefsTab(kCategoriesPage);
    GetCompte().OpenPrefsDialog(0);
}

void QLRCompteAnalysisModule::EditAffectationsPrefs() {
    // The page must be set before the dialog opens, since the dialog's argument does not select
    // it.
    GetCompte().SetPrefsTab(kAffectationsPage);
    GetCompte().OpenPrefsDialog(0);
}

QLRUserPreferences* QLRCompteAnalysisModule::GetFormatGroup() {
    return GetCompte().GetGroupe();
}

// By default figures are in the account's currency; a derived module returns false to have none,
// as QLRCompteAffectations does.
bool QLRCompteAnalysisModule::GetFiguresDevise(OSType& devise) {
    devise = GetCompte().GetDevise();
    return true;
}

OSType QLRCompteAnalysisModule::GetDefaultDevise() {
    return GetCompte().GetDevise();
}

void QLRCompteAnalysisModule::ActOnRecords(QLRRecordAction action, CPResourceSet& set, bool categories,
                                           const CPArray_T<std::int16_t>& ids) {
    qlr_analysis::RecordCommands records(GetCompte(), set, categories);
    // Merging takes the whole selection; the other actions use its first id alone.
    if (action == QLRRecordAction::kMerge) {
        records.Merge(ids);
        return;
    }
    std::int16_t id = 0;
    // Items count from 1, so this is the first selected record.
    ids.GetItem(1, id);
    if (action == QLRRecordAction::kEdit)
        records.Edit(id);
    else if (action == QLRRecordAction::kRename)
        records.Rename(id);
    else
        records.Delete(id);
}

void QLRCompteAnalysisModule::EditRecordsList(bool categories) {
    if (categories)
        EditCategoriesPrefs();
    else
        EditAffectationsPrefs();
}

// The pointer stays a reference all the way through, so the caller sees the window that was
// attached.
bool QLRCompteAnalysisModule::AttachWindow(CPWindow*& window, std::int16_t windowModuleID) {
    return AttachOwnWindow(window, windowModuleID);
}

void QLRCompteAnalysisModule::EditRecordObjectif(CPResourceSet& set, std::int16_t id, void* record, std::size_t size,
                                                 double& objectif, bool warns) {
    // The table is recomputed and its followers told only when the helper returns true; otherwise
    // the figures stay as they are.
    if (qlr_analysis::EditRecordObjectif(GetCompte().GetGroupe(), set, id, record, size, objectif, warns))
        GetTable().RecomputeAndBroadcast();
}
