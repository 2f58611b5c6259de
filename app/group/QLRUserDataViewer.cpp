/*
 * Carries changes to a group's records into the accounts that keep copies of them, using the
 * record's name as the link. NewRecord, EditRecords and DeleteRecords work on the group, collect
 * names through GetRecordNames, and pass on to the account methods when the list flag is set.
 * Those walk the account files with EachCompte and call the per-account methods a derived list
 * supplies. Because a copy is found by name, the old name has to be read before the group's record
 * changes. The handler provider separately turns list positions into set IDs.
 */
#include "app/group/QLRUserDataViewer.h"

#include "documents/account/QLRCompte.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/io/CPFileSpec.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/lists/CPDataViewerPanes.h"
#include "framework/storage/sets/CPResourceSet.h"

namespace {

constexpr std::int16_t kNewNamePrompt = 1;
constexpr std::int16_t kJoinQuestion = 2;
constexpr std::int16_t kComptesQuestions = 425;
constexpr std::int16_t kUpdateComptesQuestion = 84;

// The record of that name; 0 for none.
std::int16_t RecordNamed(CPResourceSet& set, ConstStringPtr name) {
    return set.ExistsNamed(name) ? set.GetIDByName(name) : 0;
}

// The set kind that holds every account of the group.
constexpr std::int16_t kEveryCompte = 1;

// Items are counted from 1, and the 64-bit entry is narrowed to the 16-bit IDs that sets use.
std::int16_t RecordIDOf(const CPRecordIDs& ids, std::uint32_t n) {
    unsigned long long id = 0;
    ids.GetItem(n, id);
    return static_cast<std::int16_t>(id);
}

}  // namespace

QLRUserDataViewer::QLRUserDataViewer(QLRUserPreferences* group, bool updatesComptes, std::int16_t pageSetupID,
                                     std::int16_t sortID, std::int16_t columnHeaderID)
    : QLRDataViewer(group, updatesComptes, group->GetPageSetupSet(), pageSetupID, group->GetPreferencesSet(), sortID,
                    columnHeaderID),
      CPLifeDependant(group),
      mGroup(group) {}

// The deletion handler runs before DeleteAll and before the base classes are torn down, so it can
// still call the viewer.
QLRUserDataViewer::~QLRUserDataViewer() {
    if (mOnDeletion)
        mOnDeletion();
    DeleteAll();
}

// Both commands are answered here only when there is a provider; otherwise they go to the current
// group like the rest. With three rows selected and both flags set, the list command is enabled
// and the extra one is not, since it needs exactly one row.
bool QLRUserDataViewer::FindCommandStatus(std::int32_t command, bool& enabled, bool& checked) {
    using namespace record_viewer_command;
    if (GetDataProvider() != nullptr && (command == kListCommand || command == kExtraCommand)) {
        CPRecordIndexes selected(8);
        GetSelectedRows(selected);
        enabled = command == kListCommand ? GetListFlag() && selected.GetCount() > 0
                                          : GetExtraFlag() && selected.GetCount() == 1;
        checked = false;
        return true;
    }
    return FindCommandStatusThen({GetCurrentGroup()}, command, enabled, checked);
}

bool QLRUserDataViewer::ObeyCommand(std::int32_t command) {
    using namespace record_viewer_command;
    if (GetDataProvider() != nullptr && (command == kListCommand || command == kExtraCommand)) {
        bool enabled = false;
        bool checked = false;
        // The status is worked out again, so a command sent while disabled does nothing. It still
        // counts as handled and is not passed to the group.
        FindCommandStatus(command, enabled, checked);
        if (enabled) {
            if (command == kListCommand)
                UpdateAccounts();
            else
                ChooseCategories(command);
        }
        return true;
    }
    return ObeyCommandThen({GetCurrentGroup()}, command);
}

bool QLRUserDataViewer::NewRecord() {
    CPDataViewerDataProvider* provider = GetDataProvider();
    // The provider answers with a list position, 0 meaning that no record was made. The position
    // is turned into a record ID below because the account methods work with IDs.
    const std::int32_t position = provider != nullptr ? provider->NewRecord() : 0;
    if (position == 0)
        return false;
    CPRecordIDs ids(1);
    ids.AddItem(static_cast<unsigned long long>(GetRecordID(position)));
    QLRRecordNames names;
    GetRecordNames(ids, names);
    if (GetListFlag() && mGroup->CountComptes() > 0)
        UpdateAccountsWith(ids, names, true, true);
    if (GetListView() != nullptr)
        GetListView()->ShowSelection();
    return true;
}

bool QLRUserDataViewer::EditRecords(const CPRecordIDs& ids) {
    QLRComptesFiles files(8);
    // Files and names are collected before the edit, which may change the name. Accounts are then
    // updated with create false, unlike the path for a new record.
    mGroup->GetComptesFileSpecs(files, false);
    QLRRecordNames names;
    GetRecordNames(ids, names);
    const bool accepted = QLRDataViewer::EditRecords(ids);
    // Each account finds its copy under the name from before.
    if (accepted && GetListFlag() && files.GetCount() > 0)
        UpdateRecordsInAccounts(ids, names, files, false, true);
    return accepted;
}

bool QLRUserDataViewer::DeleteRecords(const CPRecordIDs& ids) {
    // Names are read now because a deleted record's ID can no longer be looked up for one.
    QLRRecordNames names;
    GetRecordNames(ids, names);
    const bool toComptes = GetListFlag() && mGroup->CountComptes() > 0;
    // DeleteFromAccounts runs once per record, and EachCompte opens and closes every account it
    // finds closed. Opening them ahead avoids repeating that for each record.
    if (toComptes && !mGroup->AreModuleComptesOpen(kEveryCompte))
        mGroup->OpenModuleComptes(kEveryCompte, false);
    CPResourceSet* set = nullptr;
    if (auto* provider = dynamic_cast<CPDataViewerResourceProvider*>(GetDataProvider()))
        set = provider->GetResourceSet();
    CPStackArrayLoad batch(GetRowsArray());
    const std::uint32_t count = ids.GetCount();
    for (std::uint32_t n = 1; n <= count; ++n) {
        const std::int16_t id = RecordIDOf(ids, n);
        DeleteRecord(id);
        // The set itself tells whether the record went, so a refused deletion leaves the accounts'
        // copies in place. Without a resource provider there is no set to ask and no account is
        // touched. IDs count from 1 and names from 0, hence n - 1.
        if (toComptes && set != nullptr && !set->Exists(id))
            DeleteFromAccounts({names[n - 1]});
    }
    return count > 0;
}

void QLRUserDataViewer::UpdateAccounts() {
    CPRecordIndexes selected(8);
    GetSelectedRows(selected);
    CPRecordIDs ids(8);
    IndexesToRecordIDs(selected, ids);
    QLRRecordNames names;
    GetRecordNames(ids, names);
    UpdateAccountsWith(ids, names, true, true);
}

void QLRUserDataViewer::UpdateAccountsWith(const CPRecordIDs& ids, const QLRRecordNames& names, bool create,
                                           bool overwrite) {
    QLRComptesFiles files(8);
    mGroup->GetComptesFileSpecs(files, false);
    UpdateRecordsInAccounts(ids, names, files, create, overwrite);
}

template <typename Each>
void QLRUserDataViewer::EachCompte(const QLRComptesFiles& files, Each each) {
    // With three files of which only the second is already open, the first and third are opened,
    // handled and closed in turn, while the second stays open. An account that cannot be opened is
    // skipped and the walk goes on.
    for (std::uint32_t n = 1; n <= files.GetCount(); ++n) {
        CPFileSpec file;
        files.GetItem(n, file);
        QLRCompte* compte = nullptr;
        const bool wasOpen = mGroup->FindOpenCompteByFileSpec(file, compte);
        if (!wasOpen)
            compte = mGroup->OpenCompteFile(file, false);
        if (compte == nullptr)
            continue;
        // An account the loop opened is closed again, whatever its step did.
        struct CloseOpened {
            QLRCompte* compte;
            // The pointer is null for an account that was open beforehand, and deleting null does
            // nothing.
            ~CloseOpened() { delete compte; }
        } closing{wasOpen ? nullptr : compte};
        each(*compte);
    }
}

void QLRUserDataViewer::UpdateRecordsInAccounts(const CPRecordIDs& ids, const QLRRecordNames& names,
                                                const QLRComptesFiles& files, bool create, bool overwrite) {
    EachCompte(files, [&](QLRCompte& compte) {
        // The loop stops at the shorter of the two lists: five IDs with three names update three
        // records.
        for (std::uint32_t n = 1; n <= ids.GetCount() && n <= names.size(); ++n)
            UpdateAccountRecord(RecordIDOf(ids, n), names[n - 1].GetPtr(), compte, create, overwrite);
    });
}

void QLRUserDataViewer::UpdateRecordInAccounts(std::int16_t id, ConstStringPtr name, const QLRComptesFiles& files,
                                               bool create, bool overwrite) {
    EachCompte(files, [&](QLRCompte& compte) { UpdateAccountRecord(id, name, compte, create, overwrite); });
}

void QLRUserDataViewer::RenameInAccounts(std::int16_t id, ConstStringPtr oldName, ConstStringPtr newName,
                                         const QLRComptesFiles& files) {
    EachCompte(files, [&](QLRCompte& compte) { RenameInAccount(id, oldName, newName, compte); });
}

void QLRUserDataViewer::DeleteFromAccounts(const QLRRecordNames& names) {
    QLRComptesFiles files(8);
    mGroup->GetComptesFileSpecs(files, false);
    // The names form the inner loop, so each account is opened at most once per call, however many
    // records leave it.
    EachCompte(files, [&](QLRCompte& compte) {
        for (const CPPString& name : names)
            DeleteFromAccount(name.GetPtr(), compte);
    });
}

void QLRUserDataViewer::ChooseCategories(std::int32_t) {}

// Names are added even when empty, as they are for the plain lists, because callers pair the two
// lists by position.
void QLRUserDataViewer::GetRecordNames(const CPRecordIDs& ids, QLRRecordNames& names) {
    names.clear();
    for (std::uint32_t n = 1; n <= ids.GetCount(); ++n) {
        Str255 name{};
        GetRecordName(RecordIDOf(ids, n), name);
        names.push_back(CPPString::FromPString(name));
    }
}

// ---- The handler's provider ---------------------------------------------------------------------

QLRUserDataViewerResourceHandlerProvider::QLRUserDataViewerResourceHandlerProvider(QLRUserResourceHandler* handler,
                                                                                   CPDataStructure* structure)
    : CPDataViewerResourceProvider(handler->GetResourceSet(), structure), mHandler(handler) {}

std::int16_t QLRUserDataViewerResourceHandlerProvider::IDAt(std::int32_t index) {
    return GetResourceSet()->GetIDAt(index, true);
}

bool QLRUserDataViewerResourceHandlerProvider::EditRecord(std::int32_t index) {
    return mHandler->Modify(IDAt(index));
}

bool QLRUserDataViewerResourceHandlerProvider::DeleteRecord(std::int32_t index) {
    return mHandler->Delete(IDAt(index));
}

bool QLRUserDataViewerResourceHandlerProvider::RenameRecord(std::int32_t index, ConstStringPtr name) {
    return mHandler->Rename(IDAt(index), name);
}

// All positions are translated before the handler is called, since a merge can remove records and
// shift the positions after them.
bool QLRUserDataViewerResourceHandlerProvider::MergeRecords(const std::vector<std::int32_t>& indexes) {
    CPArray_T<std::int16_t> ids(8);
    for (const std::int32_t index : indexes)
        ids.AddItem(IDAt(index));
    return mHandler->Merge(ids);
}

bool QLRUserDataViewer::RenameWithAccounts(std::int16_t id, CPResourceSet& set, std::int16_t texts,
                                           CPDataViewerDataProvider& provider) {
    // The provider renames by position, not by ID, so the position is found while the record still
    // has its old name.
    const std::int32_t index = GetRecordIndex(id);
    Str255 oldName;
    set.GetName(id, oldName);
    Str255 newName;
    // The prompt starts from the current name, so accepting it unchanged ends at the comparison
    // below.
    CopyPString(newName, oldName, 255);
    if (!AskTextRes(texts, kNewNamePrompt, newName))
        return false;
    if (EqualPStrings(newName, oldName, true))
        return false;
    if (set.ExistsNamed(newName) && !AskOkCancelRes(texts, kJoinQuestion))
        return false;
    QLRComptesFiles files(8);
    mGroup->GetComptesFileSpecs(files, false);
    // The question appears only when the list flag is set. Answering no skips the accounts but
    // still renames the group's record.
    if (GetListFlag() && AskYesNoRes(kComptesQuestions, kUpdateComptesQuestion))
        RenameInAccounts(id, oldName, newName, files);
    return provider.RenameRecord(index, newName);
}

void QLRUserDataViewer::RenameInCompteSet(CPResourceSet* set, ConstStringPtr oldName, ConstStringPtr newName,
                                          const std::function<void(std::int16_t, std::int16_t)>& join) {
    if (set == nullptr)
        return;
    const std::int16_t old = RecordNamed(*set, oldName);
    if (old == 0 || EqualPStrings(oldName, newName, true))
        return;
    const std::int16_t bearer = RecordNamed(*set, newName);
    // The same record can answer to both names if the lookup ignores case and only the case
    // changed; that is a plain rename, not a join.
    if (bearer == 0 || bearer == old) {
        Str255 name;
        CopyPString(name, newName, 255);
        set->SetName(old, name);
        return;
    }
    // If record 3 has the old name and record 7 the new one, join receives (3, 7), and this method
    // leaves the set unchanged itself.
    join(old, bearer);
}

void QLRUserDataViewer::DeleteFromCompteSet(CPResourceSet* set, ConstStringPtr name) {
    if (set == nullptr)
        return;
    const std::int16_t id = RecordNamed(*set, name);
    // An account may refuse to give up a record, in which case its copy stays.
    if (id != 0 && set->CanRemoveRecord(id))
        set->Remove(id);
}
