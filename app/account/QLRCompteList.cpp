#include "app/account/QLRCompteList.h"

#include "documents/account/QLRCompteTotaux.h"
#include "framework/foundation/core/CPException.h"
#include "framework/foundation/text/CPPString.h"
#include "model/records/ListKeys.h"
#include "platform/input/KeyModifiers.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

namespace {

constexpr std::uint16_t kEnterKey = 0x03;
constexpr std::uint16_t kBackspaceKey = 0x08;
constexpr std::uint16_t kReturnKey = 0x0D;
// What our key events give for Backspace.
constexpr std::uint16_t kDeleteKey = 0x7F;

constexpr int kMaxReleveLength = 5;

// The group kinds whose value groups operations; the others carry none.
bool KindHasValue(std::uint8_t kind) {
    switch (kind) {
    case list_group_kind::kDate:
    case list_group_kind::kDatePointe:
    case list_group_kind::kNoCheque:
    case list_group_kind::kCategorie:
    case list_group_kind::kMode:
    case list_group_kind::kMois:
    case list_group_kind::kStatus:
    case list_group_kind::kReleve:
    case list_group_kind::kTva:
    case list_group_kind::kVirement:
    case list_group_kind::kDeviseOrigine:
    case list_group_kind::kCreation:
    case list_group_kind::kModification:
    case list_group_kind::kTiers:
    case list_group_kind::kAffaire:
    case list_group_kind::kAffectation:
    case list_group_kind::kTitre:
        return true;
    default:
        return false;
    }
}

ListDataItem OperationRow(std::uint32_t position) {
    ListDataItem row;
    row.type = list_row_kind::kOperation;
    row.data.op.op = position;
    return row;
}

ListDataItem GroupRow(std::uint32_t position) {
    ListDataItem row;
    row.type = list_row_kind::kGroup;
    row.data.group.op = position;
    row.data.group.extended = 1;
    return row;
}

// Whether the sort or the group rows would differ.
bool SameArrangement(const QLRCompteListPrefs& a, const QLRCompteListPrefs& b) {
    return a.classement1 == b.classement1 && a.classement2 == b.classement2 && a.ascendant1 == b.ascendant1 &&
           a.ascendant2 == b.ascendant2 && a.displayGroups == b.displayGroups;
}

}  // namespace

struct QLRCompteList::Listed {
    std::uint32_t position;
    Operation operation;
};

QLRCompteList::QLRCompteList(QLRCompte& compte) : QLRCompteModule(compte, kModuleID) {
    compte.GetListPrefs(mPrefs);
    compte.SetModuleSlot(QLRCompte::ModuleSlot::kList, this);
}

QLRCompteList::~QLRCompteList() = default;

// ---- Rows --------------------------------------------------------------------------------------

int QLRCompteList::CompareListed(const Listed& a, const Listed& b) {
    QLRCompte& compte = GetCompte();
    int result = CompareOperations(compte, a.operation, compte, b.operation, mPrefs.classement1);
    if (result != 0)
        return mPrefs.ascendant1 != 0 ? result : -result;
    result = CompareOperations(compte, a.operation, compte, b.operation, mPrefs.classement2);
    if (result != 0)
        return mPrefs.ascendant2 != 0 ? result : -result;
    // File order among equals.
    return a.position < b.position ? -1 : (a.position > b.position ? 1 : 0);
}

bool QLRCompteList::HasGroups() const {
    return mPrefs.displayGroups != 0 && KindHasValue(mPrefs.classement1);
}

QLRCompteListGroupPref QLRCompteList::GroupOf(const Operation& operation) const {
    QLRCompteListGroupPref group;
    group.FromOperation(mPrefs.classement1, operation, 1);
    return group;
}

bool QLRCompteList::ReadLive(std::uint32_t position, Operation& operation) {
    try {
        GetCompte().GetOperation(position, operation);
    } catch (const CPException&) {
        return false;
    } catch (std::int16_t) {
        return false;
    }
    return operation.header.deleted == 0 && operation.header.dataID != 0;
}

void QLRCompteList::Rebuild() {
    QLRCompte& compte = GetCompte();
    std::vector<Listed> listed;
    listed.reserve(compte.CountOperations());
    Listed next{};
    for (bool found = compte.FirstOperation(next.operation, next.position); found;
         found = compte.NextOperation(next.operation, next.position))
        listed.push_back(next);
    std::sort(listed.begin(), listed.end(),
              [this](const Listed& a, const Listed& b) { return CompareListed(a, b) < 0; });

    const bool groups = HasGroups();
    std::vector<ListDataItem> rows;
    rows.reserve(listed.size() * (groups ? 2 : 1));
    SetTotals(ExtMontantSet(), TvaMontant(), 0);
    QLRCompteListGroupPref current;
    for (std::size_t i = 0; i < listed.size(); ++i) {
        if (groups) {
            const QLRCompteListGroupPref group = GroupOf(listed[i].operation);
            if (i == 0 || !group.Equals(current))
                rows.push_back(GroupRow(listed[i].position));
            current = group;
        }
        rows.push_back(OperationRow(listed[i].position));
        CountOperation(listed[i].operation, 1);
    }
    {
        CPStackArrayLoad load(mRows);
        mRows.RemoveAll();
        if (!rows.empty())
            mRows.AppendItems(static_cast<std::uint32_t>(rows.size()), rows.data());
    }
    BroadcastMessage(qlr_cmod_message::kKind, qlr_cmod_message::kRebuilt, nullptr);
}

void QLRCompteList::Reset() {
    mRows.RemoveAll();
    QLRCompteModule::Reset();
}

bool QLRCompteList::FindRow(std::uint32_t position, std::uint32_t* row) const {
    const std::uint32_t count = mRows.GetCount();
    for (std::uint32_t index = 1; index <= count; ++index) {
        ListDataItem item;
        mRows.GetItem(index, item);
        if (item.type == list_row_kind::kOperation && item.data.op.op == position) {
            if (row != nullptr)
                *row = index;
            return true;
        }
    }
    return false;
}

bool QLRCompteList::GetFirstOperation(Operation& operation, std::uint32_t& position, std::uint32_t& row) {
    row = 0;
    return GetNextOperation(operation, position, row);
}

bool QLRCompteList::GetNextOperation(Operation& operation, std::uint32_t& position, std::uint32_t& row) {
    const std::uint32_t count = mRows.GetCount();
    for (std::uint32_t index = row + 1; index <= count; ++index) {
        ListDataItem item;
        mRows.GetItem(index, item);
        if (item.type == list_row_kind::kOperation && ReadLive(item.data.op.op, operation)) {
            position = item.data.op.op;
            row = index;
            return true;
        }
    }
    return false;
}

void QLRCompteList::InsertRow(std::uint32_t position, const Operation& operation) {
    // The operation rows in list order, and the first of them that sorts after the operation.
    std::vector<std::uint32_t> operationRows;
    const std::uint32_t count = mRows.GetCount();
    for (std::uint32_t index = 1; index <= count; ++index) {
        ListDataItem item;
        mRows.GetItem(index, item);
        if (item.type == list_row_kind::kOperation)
            operationRows.push_back(index);
    }
    const Listed added{position, operation};
    auto listedAt = [&](std::size_t k) {
        ListDataItem item;
        mRows.GetItem(operationRows[k], item);
        Listed row{item.data.op.op, Operation()};
        ReadLive(row.position, row.operation);
        return row;
    };
    std::size_t low = 0;
    std::size_t high = operationRows.size();
    while (low < high) {
        const std::size_t middle = (low + high) / 2;
        if (CompareListed(listedAt(middle), added) <= 0)
            low = middle + 1;
        else
            high = middle;
    }
    const bool hasBefore = low > 0;
    const bool hasAfter = low < operationRows.size();
    const std::uint32_t afterRow = hasAfter ? operationRows[low] : count + 1;

    if (!HasGroups()) {
        mRows.InsertItemAt(afterRow, OperationRow(position));
        return;
    }
    const QLRCompteListGroupPref group = GroupOf(operation);
    Listed before{};
    Listed after{};
    if (hasBefore)
        before = listedAt(low - 1);
    if (hasAfter)
        after = listedAt(low);
    if (hasBefore && GroupOf(before.operation).Equals(group)) {
        mRows.InsertItemAt(operationRows[low - 1] + 1, OperationRow(position));
    } else if (hasAfter && GroupOf(after.operation).Equals(group)) {
        // The heading of the group stays first.
        mRows.InsertItemAt(afterRow, OperationRow(position));
    } else if (hasBefore && hasAfter && GroupOf(before.operation).Equals(GroupOf(after.operation))) {
        // In the middle of another group: the rest of that group gets a heading of its own.
        mRows.InsertItemAt(afterRow, GroupRow(after.position));
        mRows.InsertItemAt(afterRow, OperationRow(position));
        mRows.InsertItemAt(afterRow, GroupRow(position));
    } else {
        std::uint32_t at = afterRow;
        if (hasAfter && afterRow > 1) {
            ListDataItem heading;
            mRows.GetItem(afterRow - 1, heading);
            if (heading.type == list_row_kind::kGroup)
                at = afterRow - 1;
        }
        mRows.InsertItemAt(at, OperationRow(position));
        mRows.InsertItemAt(at, GroupRow(position));
    }
}

void QLRCompteList::RemoveRow(std::uint32_t row, std::uint32_t position) {
    mRows.RemoveItemAt(row);
    // The heading of the operation's group, when there is one above it.
    std::uint32_t heading = 0;
    ListDataItem item;
    for (std::uint32_t index = row - 1; index >= 1; --index) {
        mRows.GetItem(index, item);
        if (item.type == list_row_kind::kGroup) {
            heading = index;
            break;
        }
    }
    if (heading == 0)
        return;
    ListDataItem following;
    if (heading < mRows.GetCount())
        mRows.GetItem(heading + 1, following);
    if (heading == mRows.GetCount() || following.type == list_row_kind::kGroup) {
        mRows.RemoveItemAt(heading);
        MergeGroupsAt(heading);
    } else if (item.data.group.op == position && following.type == list_row_kind::kOperation) {
        item.data.group.op = following.data.op.op;
        mRows.SetItem(heading, item);
    }
}

void QLRCompteList::MergeGroupsAt(std::uint32_t heading) {
    if (!HasGroups() || heading < 2 || heading >= mRows.GetCount())
        return;
    ListDataItem before;
    ListDataItem row;
    ListDataItem after;
    mRows.GetItem(heading - 1, before);
    mRows.GetItem(heading, row);
    mRows.GetItem(heading + 1, after);
    if (before.type != list_row_kind::kOperation || row.type != list_row_kind::kGroup ||
        after.type != list_row_kind::kOperation)
        return;
    Operation last;
    Operation first;
    if (ReadLive(before.data.op.op, last) && ReadLive(after.data.op.op, first) &&
        GroupOf(last).Equals(GroupOf(first)))
        mRows.RemoveItemAt(heading);
}

void QLRCompteList::HideOperation(std::uint32_t position) {
    std::uint32_t row = 0;
    if (!FindRow(position, &row))
        return;
    Operation operation;
    const bool live = ReadLive(position, operation);
    RemoveRow(row, position);
    if (live)
        CountOperation(operation, -1);
}

void QLRCompteList::OperationAdded(std::uint32_t position, const Operation& operation) {
    if (FindRow(position))
        return;
    InsertRow(position, operation);
    QLRCompteModule::OperationAdded(position, operation);
}

void QLRCompteList::OperationChanged(std::uint32_t position, const Operation& former, const Operation& current) {
    std::uint32_t row = 0;
    if (!FindRow(position, &row))
        return;
    RemoveRow(row, position);
    InsertRow(position, current);
    QLRCompteModule::OperationChanged(position, former, current);
}

void QLRCompteList::OperationDeleted(std::uint32_t position, const Operation& operation) {
    std::uint32_t row = 0;
    if (!FindRow(position, &row))
        return;
    RemoveRow(row, position);
    QLRCompteModule::OperationDeleted(position, operation);
}

void QLRCompteList::SelectOperation(std::uint32_t position, std::int32_t) {
    if (!FindRow(position))
        return;
    mSelection.RemoveAll();
    QLRCompteListSelection selection;
    selection.operationID = position;
    mSelection.AddItem(selection);
}

// ---- The account's row cache ------------------------------------------------------------------

void QLRCompteList::SaveRows() {
    QLRCompteTotaux* totaux = GetCompte().GetTotaux();
    if (totaux == nullptr)
        return;
    CPArray_T<ListDataItem> rows;
    rows.AssignFrom(mRows);
    totaux->SetSavedRows(rows);
}

bool QLRCompteList::RestoreRows() {
    QLRCompteTotaux* totaux = GetCompte().GetTotaux();
    CPArray_T<ListDataItem> saved;
    if (totaux == nullptr || !totaux->TakeSavedRows(saved))
        return false;

    SetTotals(ExtMontantSet(), TvaMontant(), 0);
    std::vector<ListDataItem> rows;
    rows.reserve(saved.GetCount());
    std::unordered_set<std::uint32_t> listed;
    for (std::uint32_t index = 1; index <= saved.GetCount(); ++index) {
        ListDataItem row;
        saved.GetItem(index, row);
        Operation operation;
        bool keep = false;
        switch (row.type) {
        case list_row_kind::kOperation: {
            // A row that names no live operation, or one listed already, is dropped unread. The
            // stored field is packed: it is copied before anything binds to it.
            const std::uint32_t position = row.data.op.op;
            keep = ReadLive(position, operation) && listed.insert(position).second;
            if (keep)
                CountOperation(operation, 1);
            break;
        }
        case list_row_kind::kGroup:
            keep = ReadLive(row.data.group.op, operation);
            break;
        case list_row_kind::kSplitLine:
        case list_row_kind::kSplitLineOfOperation:
            if (ReadLive(row.data.sousOp.op, operation)) {
                try {
                    SousOperation split;
                    GetCompte().GetSousOperation(row.data.sousOp.sousOp, split);
                    keep = split.header.deleted == 0 &&
                           split.operation == static_cast<std::uint16_t>(operation.header.dataID);
                } catch (const CPException&) {
                } catch (std::int16_t) {
                }
            }
            break;
        default:
            break;
        }
        if (keep)
            rows.push_back(row);
    }
    {
        CPStackArrayLoad load(mRows);
        mRows.RemoveAll();
        if (!rows.empty())
            mRows.AppendItems(static_cast<std::uint32_t>(rows.size()), rows.data());
    }
    BroadcastMessage(qlr_cmod_message::kKind, qlr_cmod_message::kRebuilt, nullptr);
    return true;
}

// ---- Preferences -------------------------------------------------------------------------------

void QLRCompteList::SetListPrefs(const QLRCompteListPrefs& prefs) {
    const bool same = SameArrangement(mPrefs, prefs);
    mPrefs = prefs;
    GetCompte().SetListPrefs(prefs);
    if (!same)
        QLRCompteList::Rebuild();
}

void QLRCompteList::SetPointageInfos(bool removeOp, bool keepDate, CPDate date, ConstStringPtr releve) {
    mPrefs.pointageRemoveOp = removeOp ? 1 : 0;
    mPrefs.pointageKeepDate = keepDate ? 1 : 0;
    mPrefs.pointageDate = date;
    CopyPString(mPrefs.pointageReleve, releve, kMaxReleveLength);
    BroadcastMessage(qlr_list_message::kKind, qlr_list_message::kPointageInfosChanged, &mPrefs);
}

void QLRCompteList::SetPointageDate(bool keepDate, CPDate date) {
    mPrefs.pointageKeepDate = keepDate ? 1 : 0;
    mPrefs.pointageDate = date;
    BroadcastMessage(qlr_list_message::kKind, qlr_list_message::kPointageInfosChanged, &mPrefs);
}

// ---- Keys --------------------------------------------------------------------------------------

bool QLRCompteList::HandleKey(std::uint16_t character, std::uint16_t modifiers) {
    namespace key = platform::key_modifier;
    std::int32_t command = 0;
    if (character == kReturnKey || character == kEnterKey) {
        const bool option = (modifiers & key::kOption) != 0;
        if ((modifiers & key::kCommand) != 0) {
            switch (modifiers & (key::kShift | key::kOption | key::kControl)) {
            case 0:
                command = kNewOperationsCommand;
                break;
            case key::kShift:
                command = kNewTitresCommand;
                break;
            case key::kOption:
                command = kNewSousOperationsCommand;
                break;
            default:
                return false;
            }
        } else {
            switch (mMode) {
            case Mode::kReglement:
                command = option ? kEditCommand : kReglerCommand;
                break;
            case Mode::kPointage:
                command = option ? kEditCommand : kPointerCommand;
                break;
            case Mode::kEdition:
                command = option ? kPointerCommand : kEditCommand;
                break;
            }
        }
    } else if (character == kBackspaceKey || character == kDeleteKey) {
        command = kClearCommand;
    } else {
        return false;
    }
    ProcessCommand(command);
    return true;
}

// ---- The version-3 list ------------------------------------------------------------------------

QLR3CompteList::~QLR3CompteList() {
    try {
        SaveRows();
    } catch (...) {
        // Going away: the rows are only lost, the next opening sorts the operations again.
    }
}

void QLR3CompteList::Rebuild() {
    if (!RestoreRows())
        QLRCompteList::Rebuild();
}
