#include "app/account/analyses/QLRCompteAnalysisModule.h"

#include "app/account/analyses/QLRAnalysisFrame.h"
#include "app/shell/QLRWindow.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/core/SystemHelpers.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/storage/sets/CPResourceSet.h"

#include <utility>

namespace {
constexpr std::int32_t kDeleteRecord = 15;
constexpr std::int16_t kObjectifErrors = 351;
constexpr std::int16_t kCategoriesPage = 4;
constexpr std::int16_t kAffectationsPage = 5;
}  // namespace

QLRCompteAnalysisModule::QLRCompteAnalysisModule(QLRCompte& compte, std::int16_t moduleID, QLRAnalysisLayout layout)
    : QLRAnalysisModule_T<QLRCompteModule>(layout, QLRAnalysisModes::Standard(), compte, moduleID) {}

void QLRCompteAnalysisModule::EditCategoriesPrefs() {
    // The page is the account's remembered one; the dialog's argument is a field, not a page.
    GetCompte().SetPrefsTab(kCategoriesPage);
    GetCompte().OpenPrefsDialog(0);
}

void QLRCompteAnalysisModule::EditAffectationsPrefs() {
    GetCompte().SetPrefsTab(kAffectationsPage);
    GetCompte().OpenPrefsDialog(0);
}

QLRUserPreferences* QLRCompteAnalysisModule::GetFormatGroup() {
    return GetCompte().GetGroupe();
}

bool QLRCompteAnalysisModule::GetFiguresDevise(OSType& devise) {
    devise = GetCompte().GetDevise();
    return true;
}

OSType QLRCompteAnalysisModule::GetDefaultDevise() {
    return GetCompte().GetDevise();
}

void QLRCompteAnalysisModule::SetRecordCommands(const RecordCommandIds& commands, std::vector<RecordList> lists) {
    mRecordCommands = commands;
    mRecordLists = std::move(lists);
}

bool QLRCompteAnalysisModule::IsRecordCommand(std::int32_t command) const {
    return mRecordCommands.edit != 0 && (command == mRecordCommands.edit || command == mRecordCommands.rename ||
                                         command == mRecordCommands.merge || command == kDeleteRecord);
}

bool QLRCompteAnalysisModule::ValidateCommand(std::int32_t command, bool& enabled, bool& marked) {
    if (IsRecordCommand(command)) {
        RecordChoice choice;
        enabled = GetCommandRecord(choice);
        return true;
    }
    for (const RecordList& list : mRecordLists) {
        if (command == list.prefsCommand || command == list.sortCommand) {
            enabled = true;
            return true;
        }
    }
    return QLRAnalysisModule_T<QLRCompteModule>::ValidateCommand(command, enabled, marked);
}

bool QLRCompteAnalysisModule::ProcessCommand(std::int32_t command) {
    if (command == mRecordCommands.merge && IsRecordCommand(command)) {
        RecordChoice choice;
        CPArray_T<std::int16_t> ids{5};
        if (GetMergedRecords(choice, ids))
            qlr_analysis::RecordCommands(GetCompte(), *choice.set, choice.categories).Merge(ids);
        return true;
    }
    if (IsRecordCommand(command)) {
        RecordChoice choice;
        if (!GetCommandRecord(choice))
            return true;
        qlr_analysis::RecordCommands records(GetCompte(), *choice.set, choice.categories);
        if (command == mRecordCommands.edit)
            records.Edit(choice.id);
        else if (command == mRecordCommands.rename)
            records.Rename(choice.id);
        else
            records.Delete(choice.id);
        return true;
    }
    for (const RecordList& list : mRecordLists) {
        if (command == list.prefsCommand) {
            if (list.categories)
                EditCategoriesPrefs();
            else
                EditAffectationsPrefs();
            return true;
        }
        if (command == list.sortCommand) {
            list.set->SortIndex();
            return true;
        }
    }
    return QLRAnalysisModule_T<QLRCompteModule>::ProcessCommand(command);
}

bool QLRCompteAnalysisModule::AttachWindow(CPWindow*& window, std::int16_t windowModuleID) {
    const bool own = window == nullptr;
    if (own) {
        Str255 none{};
        window = new QLRWindow(windowModuleID, 1, this, none, 0, nullptr);
        SetClosesWindow(true);
    }
    Attach(window);
    return own;
}

void QLRCompteAnalysisModule::EditRecordObjectif(CPResourceSet& set, std::int16_t id, void* record, std::size_t size,
                                                 double& objectif, bool warns) {
    if (!set.SafeGet(id, record, size))
        return;
    Str255 name{};
    set.GetName(id, name);
    const qlr_analysis::ObjectifAnswer answer = qlr_analysis::AskObjectif(GetCompte().GetGroupe(), name, objectif);
    if (answer == qlr_analysis::ObjectifAnswer::kBadFormula) {
        if (warns)
            ShowWarningAlert(CPPString::FromStringList(kObjectifErrors, 22).GetPtr());
        else
            Beep();
    }
    if (answer != qlr_analysis::ObjectifAnswer::kValue)
        return;
    set.Set(id, record, size);
    GetTable().RecomputeAndBroadcast();
}
