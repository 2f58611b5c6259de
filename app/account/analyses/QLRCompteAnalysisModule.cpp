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

QLRCompteAnalysisModule::QLRCompteAnalysisModule(QLRCompte& compte, std::int16_t moduleID,
                                                 const QLRAnalysisShape& shape)
    : QLRAnalysisModule_T<QLRCompteModule>(shape, QLRAnalysisModes::Standard(), compte, moduleID) {}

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

bool QLRCompteAnalysisModule::GetSelectedRecord(std::size_t list, std::int16_t& id) {
    const RecordList& shown = mRecordLists[list];
    if (!mRecordCommands.firstRecordLine)
        return qlr_analysis::SelectedRecord(GetTableView(), shown.rows, shown.set, id);
    CPArray_T<std::int16_t> ids{5};
    GetSelectedRecords(list, ids);
    if (ids.GetCount() == 0)
        return false;
    ids.GetItem(1, id);
    return true;
}

void QLRCompteAnalysisModule::GetSelectedRecords(std::size_t list, CPArray_T<std::int16_t>& ids) {
    qlr_analysis::SelectedRecords(GetTableView(), mRecordLists[list].rows, mRecordLists[list].set, ids);
}

bool QLRCompteAnalysisModule::ChooseRecord(std::size_t& list, std::int16_t& id) {
    for (list = 0; list < mRecordLists.size(); ++list)
        if (GetSelectedRecord(list, id))
            return true;
    list = 0;
    return false;
}

bool QLRCompteAnalysisModule::ValidateCommand(std::int32_t command, bool& enabled, bool& marked) {
    using namespace qlr_vat_command;
    if ((command == kHT || command == kTTC) && mWithVAT != nullptr) {
        enabled = true;
        marked = (*mWithVAT != 0) == (command == kTTC);
        return true;
    }
    std::size_t list = 0;
    std::int16_t id = 0;
    if (IsRecordCommand(command)) {
        enabled = ChooseRecord(list, id);
        return true;
    }
    for (const RecordList& shown : mRecordLists) {
        if (command == shown.prefsCommand || command == shown.sortCommand) {
            enabled = true;
            return true;
        }
    }
    return QLRAnalysisModule_T<QLRCompteModule>::ValidateCommand(command, enabled, marked);
}

bool QLRCompteAnalysisModule::ProcessCommand(std::int32_t command) {
    using namespace qlr_vat_command;
    if ((command == kHT || command == kTTC) && mWithVAT != nullptr) {
        ChooseVAT(command == kTTC);
        return true;
    }
    std::size_t list = 0;
    std::int16_t id = 0;
    if (IsRecordCommand(command)) {
        const bool chosen = ChooseRecord(list, id);
        // A single list merges its selected records whatever line comes first.
        if (command == mRecordCommands.merge && (chosen || mRecordLists.size() == 1)) {
            CPArray_T<std::int16_t> ids{5};
            GetSelectedRecords(list, ids);
            qlr_analysis::RecordCommands(GetCompte(), *mRecordLists[list].set, mRecordLists[list].categories).Merge(ids);
        } else if (chosen && command != mRecordCommands.merge) {
            qlr_analysis::RecordCommands records(GetCompte(), *mRecordLists[list].set, mRecordLists[list].categories);
            if (command == mRecordCommands.edit)
                records.Edit(id);
            else if (command == mRecordCommands.rename)
                records.Rename(id);
            else
                records.Delete(id);
        }
        return true;
    }
    for (const RecordList& shown : mRecordLists) {
        if (command == shown.prefsCommand) {
            if (shown.categories)
                EditCategoriesPrefs();
            else
                EditAffectationsPrefs();
            return true;
        }
        if (command == shown.sortCommand) {
            shown.set->SortIndex();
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
