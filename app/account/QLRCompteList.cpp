#include "app/account/QLRCompteList.h"

#include "app/account/views/QLRCompteListHeader.h"
#include "app/account/views/QLRCompteListPanels.h"
#include "app/account/views/QLRCompteListView.h"
#include "documents/account/QLRCompteMessages.h"
#include "documents/account/QLRCompteTotaux.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/core/CPException.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/NumberText.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "framework/views/CPPopUpButton.h"
#include "model/records/ListKeys.h"
#include "model/records/MenuTexts.h"
#include "platform/input/KeyModifiers.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace {

constexpr std::uint16_t kEnterKey = 0x03;
constexpr std::uint16_t kBackspaceKey = 0x08;
constexpr std::uint16_t kReturnKey = 0x0D;
// What our key events give for Backspace.
constexpr std::uint16_t kDeleteKey = 0x7F;

constexpr int kMaxReleveLength = 5;
constexpr std::int16_t kColorsMenu = 43;
// Split lines that leave less than this of their operation's amount leave no remainder row.
constexpr double kRemainderThreshold = 0.0001;

// The colour modes of list rows.
namespace color_mode {
constexpr std::uint8_t kPlain = 0;
constexpr std::uint8_t kSide = 1;
constexpr std::uint8_t kStatus = 2;
constexpr std::uint8_t kCategorie = 3;
constexpr std::uint8_t kMode = 4;
constexpr std::uint8_t kAffaire = 7;
constexpr std::uint8_t kAffectation = 8;
}  // namespace color_mode

// The group's colours: expense, income, then planned, committed, reconciled.
constexpr std::int16_t kExpenseColor = 1;
constexpr std::int16_t kIncomeColor = 2;
constexpr std::int16_t kPrevuColor = 3;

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

ListDataItem SplitLineRow(std::uint32_t operationPosition, std::uint32_t position) {
    ListDataItem row;
    row.type = list_row_kind::kSplitLine;
    row.data.sousOp.sousOp = position;
    row.data.sousOp.op = operationPosition;
    return row;
}

ListDataItem RemainderRow(std::uint32_t operationPosition) {
    ListDataItem row;
    row.type = list_row_kind::kSplitLineOfOperation;
    row.data.sousOp.op = operationPosition;
    return row;
}

bool IsSplitRow(const ListDataItem& row) {
    return row.type == list_row_kind::kSplitLine || row.type == list_row_kind::kSplitLineOfOperation;
}

// Whether the sort or the group rows would differ.
bool SameArrangement(const QLRCompteListPrefs& a, const QLRCompteListPrefs& b) {
    return a.classement1 == b.classement1 && a.classement2 == b.classement2 && a.ascendant1 == b.ascendant1 &&
           a.ascendant2 == b.ascendant2 && a.displayGroups == b.displayGroups;
}

bool IsDateColumn(std::uint8_t column) {
    return column == list_column::kDate || column == list_column::kDatePointe;
}

// The record's own colour in one of the account's sets.
bool RecordColor(CPResourceSet* set, std::uint16_t id, RGBColor& color) {
    return set != nullptr && id != 0 && set->Exists(static_cast<std::int16_t>(id)) &&
           set->GetColor(static_cast<std::int16_t>(id), color);
}

}  // namespace

struct QLRCompteList::Listed {
    std::uint32_t position;
    Operation operation;
};

// A row to sort: its operation's keys on the two sort columns, and its group value.
struct QLRCompteList::Keyed {
    std::uint32_t position;
    ListSortKey first;
    ListSortKey second;
    QLRCompteListGroupPref group;
};

QLRCompteList::QLRCompteList(QLRCompte& compte) : QLRCompteModule(compte, kModuleID) {
    compte.GetListPrefs(mPrefs);
    compte.SetModuleSlot(QLRCompte::ModuleSlot::kList, this);
    mRows.AddListener(this);
}

QLRCompteList::~QLRCompteList() {
    // Views a host keeps longer stop asking: the rows and the header go with the list.
    if (mListView != nullptr)
        mListView->ListGone();
    if (mDisplayView != nullptr)
        mDisplayView->ListGone();
    if (mSoldesView != nullptr)
        mSoldesView->ListGone();
    if (mTotauxView != nullptr)
        mTotauxView->ListGone();
    if (mBottomView != nullptr)
        mBottomView->ListGone();
}

QLRCompteListHeader& QLRCompteList::GetHeader() {
    if (!mHeader)
        mHeader = std::make_unique<QLRCompteListHeader>(*this);
    return *mHeader;
}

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

bool QLRCompteList::IsShown(const Operation& operation) {
    switch (operation.status) {
    case 0:
        return GetShowPrevu();
    case 1:
        return GetShowEngage();
    case 2:
        return GetShowPointe();
    default:
        return true;
    }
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
    const bool groups = HasGroups();
    const bool secondKey = mPrefs.classement2 != mPrefs.classement1;
    std::vector<Keyed> keyed;
    keyed.reserve(compte.CountOperations());
    SetTotals(ExtMontantSet(), TvaMontant(), 0);
    Operation operation;
    std::uint32_t position = 0;
    for (bool found = compte.FirstOperation(operation, position); found;
         found = compte.NextOperation(operation, position)) {
        if (!IsShown(operation))
            continue;
        Keyed row{position, MakeOperationSortKey(compte, operation, mPrefs.classement1), ListSortKey(),
                  QLRCompteListGroupPref()};
        if (secondKey)
            row.second = MakeOperationSortKey(compte, operation, mPrefs.classement2);
        if (groups)
            row.group = GroupOf(operation);
        keyed.push_back(std::move(row));
        CountOperation(operation, 1);
    }
    const bool up1 = mPrefs.ascendant1 != 0;
    const bool up2 = mPrefs.ascendant2 != 0;
    std::sort(keyed.begin(), keyed.end(), [up1, up2](const Keyed& a, const Keyed& b) {
        int result = CompareListSortKeys(a.first, b.first);
        if (result != 0)
            return up1 ? result < 0 : result > 0;
        result = CompareListSortKeys(a.second, b.second);
        if (result != 0)
            return up2 ? result < 0 : result > 0;
        // File order among equals.
        return a.position < b.position;
    });

    std::vector<ListDataItem> rows;
    rows.reserve(keyed.size() * (groups ? 2 : 1));
    for (std::size_t i = 0; i < keyed.size(); ++i) {
        if (groups && (i == 0 || !keyed[i].group.Equals(keyed[i - 1].group)))
            rows.push_back(GroupRow(keyed[i].position));
        rows.push_back(OperationRow(keyed[i].position));
    }
    {
        CPStackArrayLoad load(mRows);
        mRows.RemoveAll();
        if (!rows.empty())
            mRows.AppendItems(static_cast<std::uint32_t>(rows.size()), rows.data());
    }
    BroadcastMessage(qlr_cmod_message::kKind, qlr_cmod_message::kRebuilt, nullptr);
    ViewsChanged();
}

void QLRCompteList::RebuildRows() {
    QLRCompteList::Rebuild();
}

void QLRCompteList::Reset() {
    mRows.RemoveAll();
    QLRCompteModule::Reset();
    ViewsChanged();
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

std::uint32_t QLRCompteList::EndOfBlock(std::uint32_t row) const {
    const std::uint32_t count = mRows.GetCount();
    std::uint32_t next = row + 1;
    for (; next <= count; ++next) {
        ListDataItem item;
        mRows.GetItem(next, item);
        if (!IsSplitRow(item))
            break;
    }
    return next;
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
        // After the row before and its open split lines.
        mRows.InsertItemAt(EndOfBlock(operationRows[low - 1]), OperationRow(position));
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
    CollapseRow(row);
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
    // The operation row above, past its open split lines.
    std::uint32_t above = heading - 1;
    ListDataItem before;
    mRows.GetItem(above, before);
    while (IsSplitRow(before) && above > 1)
        mRows.GetItem(--above, before);
    ListDataItem row;
    ListDataItem after;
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
    ViewsChanged();
}

void QLRCompteList::ShowOperation(std::uint32_t position) {
    Operation operation;
    if (FindRow(position) || !ReadLive(position, operation) || !IsShown(operation))
        return;
    InsertRow(position, operation);
    CountOperation(operation, 1);
    ViewsChanged();
}

void QLRCompteList::OperationAdded(std::uint32_t position, const Operation& operation) {
    if (FindRow(position) || !IsShown(operation))
        return;
    InsertRow(position, operation);
    QLRCompteModule::OperationAdded(position, operation);
    if (GetClickItem() == kClickAddition)
        mReglementTotal.Add(ConvertFromAccount(GetCompte(), operation.montant));
    ViewsChanged();
}

void QLRCompteList::OperationChanged(std::uint32_t position, const Operation& former, const Operation& current) {
    std::uint32_t row = 0;
    if (!FindRow(position, &row)) {
        // Back in view when its status is shown again.
        if (!IsShown(former) && IsShown(current))
            OperationAdded(position, current);
        return;
    }
    const bool expanded = IsExpanded(row);
    RemoveRow(row, position);
    QLRCompteModule::OperationDeleted(position, former);
    if (IsShown(current)) {
        InsertRow(position, current);
        QLRCompteModule::OperationAdded(position, current);
        if (expanded && FindRow(position, &row))
            ExpandRow(row);
    }
    ViewsChanged();
}

void QLRCompteList::OperationDeleted(std::uint32_t position, const Operation& operation) {
    std::uint32_t row = 0;
    if (!FindRow(position, &row))
        return;
    RemoveRow(row, position);
    QLRCompteModule::OperationDeleted(position, operation);
    ViewsChanged();
}

void QLRCompteList::SousOperationAdded(std::uint32_t operationPosition, const Operation&, std::uint32_t,
                                       const SousOperation&) {
    RefreshSplitLines(operationPosition);
}

void QLRCompteList::SousOperationChanged(std::uint32_t operationPosition, const Operation&, std::uint32_t,
                                         const SousOperation&, const SousOperation&) {
    RefreshSplitLines(operationPosition);
}

void QLRCompteList::SousOperationDeleted(std::uint32_t operationPosition, const Operation&, std::uint32_t,
                                         const SousOperation&) {
    RefreshSplitLines(operationPosition);
}

void QLRCompteList::RefreshSplitLines(std::uint32_t operationPosition) {
    std::uint32_t row = 0;
    if (!FindRow(operationPosition, &row))
        return;
    if (IsExpanded(row)) {
        CollapseRow(row);
        ExpandRow(row);
    } else {
        // The disclosure triangle may come or go.
        mRows.SetItem(row, OperationRow(operationPosition));
    }
}

// ---- Split lines under their operation ---------------------------------------------------------

bool QLRCompteList::ReadRowOperation(std::uint32_t row, Operation& operation, std::uint32_t* position) {
    if (row < 1 || row > mRows.GetCount())
        return false;
    ListDataItem item;
    mRows.GetItem(row, item);
    std::uint32_t at = 0;
    switch (item.type) {
    case list_row_kind::kOperation:
        at = item.data.op.op;
        break;
    case list_row_kind::kGroup:
        at = item.data.group.op;
        break;
    case list_row_kind::kSplitLine:
    case list_row_kind::kSplitLineOfOperation:
        at = item.data.sousOp.op;
        break;
    default:
        return false;
    }
    if (!ReadLive(at, operation))
        return false;
    if (position != nullptr)
        *position = at;
    return true;
}

bool QLRCompteList::ReadRowSousOperation(std::uint32_t row, SousOperation& sousOperation) {
    if (row < 1 || row > mRows.GetCount())
        return false;
    ListDataItem item;
    mRows.GetItem(row, item);
    if (item.type != list_row_kind::kSplitLine)
        return false;
    try {
        GetCompte().GetSousOperation(item.data.sousOp.sousOp, sousOperation);
    } catch (const CPException&) {
        return false;
    } catch (std::int16_t) {
        return false;
    }
    return sousOperation.header.deleted == 0;
}

double QLRCompteList::GetRemainder(const Operation& operation) {
    double rest = operation.montant;
    SousOperation split;
    std::uint32_t splitPosition = 0;
    for (bool more = GetCompte().FirstSousOperation(operation, split, splitPosition); more;
         more = GetCompte().NextSousOperation(operation, split, splitPosition))
        rest -= split.montant;
    return rest;
}

bool QLRCompteList::CanExpand(std::uint32_t row) {
    Operation operation;
    ListDataItem item;
    if (row < 1 || row > mRows.GetCount())
        return false;
    mRows.GetItem(row, item);
    if (item.type != list_row_kind::kOperation || !ReadLive(item.data.op.op, operation))
        return false;
    SousOperation split;
    std::uint32_t splitPosition = 0;
    return GetCompte().FirstSousOperation(operation, split, splitPosition);
}

bool QLRCompteList::IsExpanded(std::uint32_t row) const {
    if (row < 1 || row > mRows.GetCount())
        return false;
    ListDataItem item;
    mRows.GetItem(row, item);
    return item.type == list_row_kind::kOperation && item.data.op.extended != 0;
}

void QLRCompteList::ExpandRow(std::uint32_t row) {
    if (IsExpanded(row) || !CanExpand(row))
        return;
    ListDataItem item;
    mRows.GetItem(row, item);
    const std::uint32_t position = item.data.op.op;
    Operation operation;
    ReadLive(position, operation);
    item.data.op.extended = 1;
    mRows.SetItem(row, item);
    std::uint32_t at = row + 1;
    SousOperation split;
    std::uint32_t splitPosition = 0;
    for (bool more = GetCompte().FirstSousOperation(operation, split, splitPosition); more;
         more = GetCompte().NextSousOperation(operation, split, splitPosition))
        mRows.InsertItemAt(at++, SplitLineRow(position, splitPosition));
    if (std::fabs(GetRemainder(operation)) > kRemainderThreshold)
        mRows.InsertItemAt(at, RemainderRow(position));
}

void QLRCompteList::CollapseRow(std::uint32_t row) {
    if (!IsExpanded(row))
        return;
    ListDataItem item;
    mRows.GetItem(row, item);
    item.data.op.extended = 0;
    mRows.SetItem(row, item);
    const std::uint32_t end = EndOfBlock(row);
    for (std::uint32_t next = end; next > row + 1; --next)
        mRows.RemoveItemAt(row + 1);
}

void QLRCompteList::ToggleRow(std::uint32_t row) {
    if (IsExpanded(row))
        CollapseRow(row);
    else
        ExpandRow(row);
}

// ---- Amounts, balances and colours -------------------------------------------------------------

bool QLRCompteList::GetRowAmount(std::uint32_t row, double& amount) {
    if (row < 1 || row > mRows.GetCount())
        return false;
    ListDataItem item;
    mRows.GetItem(row, item);
    Operation operation;
    switch (item.type) {
    case list_row_kind::kOperation:
        if (!ReadLive(item.data.op.op, operation))
            return false;
        amount = operation.montant;
        break;
    case list_row_kind::kSplitLine: {
        SousOperation split;
        if (!ReadRowSousOperation(row, split))
            return false;
        amount = split.montant;
        break;
    }
    case list_row_kind::kSplitLineOfOperation:
        if (!ReadLive(item.data.sousOp.op, operation))
            return false;
        amount = GetRemainder(operation);
        break;
    default:
        return false;
    }
    amount = ConvertFromAccount(GetCompte(), amount);
    return true;
}

void QLRCompteList::InvalidateBalances(std::uint32_t fromRow) {
    // A descending sort keeps its balances from the last row: any change spoils them all.
    if (fromRow == 0 || !mBalancesAscending)
        mBalancesValid = 0;
    else
        mBalancesValid = std::min(mBalancesValid, fromRow - 1);
}

bool QLRCompteList::GetRunningBalance(std::uint32_t row, double& balance) {
    const std::uint32_t count = mRows.GetCount();
    if (!IsDateColumn(mPrefs.classement1) || row < 1 || row > count)
        return false;
    ListDataItem item;
    mRows.GetItem(row, item);
    if (item.type != list_row_kind::kOperation)
        return false;
    const bool ascending = mPrefs.ascendant1 != 0;
    if (ascending != mBalancesAscending) {
        mBalancesAscending = ascending;
        mBalancesValid = 0;
    }
    mBalances.resize(count);
    // Ascending: from the first row down to this one; descending: from the last row up, whole.
    const std::uint32_t needed = ascending ? row : count;
    if (mBalancesValid < needed) {
        double running = 0;
        if (mBalancesValid > 0) {
            running = mBalances[mBalancesValid - 1];
        } else {
            MontantSet report;
            GetCompte().GetReport(report);
            report.KeepOnly(GetShowPrevu(), GetShowEngage(), GetShowPointe());
            running = ConvertFromAccount(GetCompte(), report.GetTotal());
        }
        for (std::uint32_t k = mBalancesValid + 1; k <= needed; ++k) {
            const std::uint32_t index = ascending ? k : count + 1 - k;
            ListDataItem at;
            mRows.GetItem(index, at);
            double amount = 0;
            if (at.type == list_row_kind::kOperation && GetRowAmount(index, amount))
                running += amount;
            mBalances[index - 1] = running;
        }
        mBalancesValid = needed;
    }
    balance = mBalances[row - 1];
    return true;
}

std::uint8_t QLRCompteList::GetColorMode() const {
    return mPrefs.colorMode > color_mode::kAffectation ? color_mode::kSide : mPrefs.colorMode;
}

bool QLRCompteList::GetOperationColor(const Operation& operation, RGBColor& color) {
    auto groupColor = [&](std::int16_t index) { return GetGroupColor(index, color); };
    QLRCompte& compte = GetCompte();
    switch (GetColorMode()) {
    case color_mode::kPlain:
        return false;
    case color_mode::kStatus:
        return operation.status <= 2 && groupColor(static_cast<std::int16_t>(kPrevuColor + operation.status));
    case color_mode::kCategorie:
        return RecordColor(compte.GetCategories(), operation.categorie, color);
    case color_mode::kMode:
        return RecordColor(compte.GetModes(), operation.mode, color);
    case color_mode::kAffaire:
        return RecordColor(compte.GetAffaires(), operation.affaire, color);
    case color_mode::kAffectation:
        return RecordColor(compte.GetAffectations(), operation.affectation, color);
    default:
        // By expense and income; the invoice list's modes 5 and 6 show as this one.
        return groupColor(operation.IsCredit() ? kIncomeColor : kExpenseColor);
    }
}

bool QLRCompteList::GetGroupColor(std::int16_t index, RGBColor& color) {
    QLRUserPreferences* group = GetGroup();
    return group != nullptr && group->GetColor(index, color, nullptr);
}

void QLRCompteList::FormatAmount(double amount, StringPtr text) {
    GroupAmountText(GetGroup(), amount, text);
}

// ---- Selection ---------------------------------------------------------------------------------

void QLRCompteList::SelectOperation(std::uint32_t position, std::int32_t) {
    std::uint32_t row = 0;
    if (!FindRow(position, &row))
        return;
    mSelection.RemoveAll();
    QLRCompteListSelection selection;
    selection.operationID = position;
    mSelection.AddItem(selection);
    if (mListView != nullptr) {
        const auto line = static_cast<std::int32_t>(row - 1);
        mListView->SelectOneLine(line);
        mListView->ScrollTo(line);
    }
}

std::vector<std::uint32_t> QLRCompteList::GetSelectedRows() {
    std::vector<std::uint32_t> rows;
    if (mListView == nullptr)
        return rows;
    CPLineArray lines;
    mListView->GetSelectedLines(lines);
    for (std::uint32_t i = 1; i <= lines.GetCount(); ++i) {
        long line = 0;
        lines.GetItem(i, line);
        rows.push_back(static_cast<std::uint32_t>(line + 1));
    }
    return rows;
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
    // An account closed before any list showed it leaves no rows, not an empty list.
    if (saved.GetCount() == 0)
        return false;

    SetTotals(ExtMontantSet(), TvaMontant(), 0);
    std::vector<ListDataItem> rows;
    rows.reserve(saved.GetCount());
    std::unordered_set<std::uint32_t> listed;
    // The operation row kept last: split-line rows stay only right under their operation's, which
    // is then open.
    std::size_t lastOperation = 0;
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
            if (keep) {
                CountOperation(operation, 1);
                row.data.op.extended = 0;
            }
            break;
        }
        case list_row_kind::kGroup:
            keep = ReadLive(row.data.group.op, operation);
            break;
        case list_row_kind::kSplitLine:
        case list_row_kind::kSplitLineOfOperation: {
            const std::uint32_t position = row.data.sousOp.op;
            if (lastOperation == 0 || rows[lastOperation - 1].data.op.op != position || !ReadLive(position, operation))
                break;
            // The remainder of its operation's amount, or a live split line of it.
            keep = row.type == list_row_kind::kSplitLineOfOperation;
            if (!keep) {
                try {
                    SousOperation split;
                    GetCompte().GetSousOperation(row.data.sousOp.sousOp, split);
                    keep = split.header.deleted == 0 &&
                           split.operation == static_cast<std::uint16_t>(operation.header.dataID);
                } catch (const CPException&) {
                } catch (std::int16_t) {
                }
            }
            if (keep)
                rows[lastOperation - 1].data.op.extended = 1;
            break;
        }
        default:
            break;
        }
        if (!keep)
            continue;
        if (row.type == list_row_kind::kOperation)
            lastOperation = rows.size() + 1;
        else if (row.type == list_row_kind::kGroup)
            lastOperation = 0;
        rows.push_back(row);
    }
    {
        CPStackArrayLoad load(mRows);
        mRows.RemoveAll();
        if (!rows.empty())
            mRows.AppendItems(static_cast<std::uint32_t>(rows.size()), rows.data());
    }
    BroadcastMessage(qlr_cmod_message::kKind, qlr_cmod_message::kRebuilt, nullptr);
    ViewsChanged();
    return true;
}

// ---- Preferences -------------------------------------------------------------------------------

void QLRCompteList::SetListPrefs(const QLRCompteListPrefs& prefs) {
    const bool same = SameArrangement(mPrefs, prefs);
    mPrefs = prefs;
    GetCompte().SetListPrefs(prefs);
    if (same) {
        ViewsChanged();
        return;
    }
    // The operations selected stay selected in their new places.
    std::unordered_set<std::uint32_t> selected;
    for (std::uint32_t row : GetSelectedRows()) {
        ListDataItem item;
        mRows.GetItem(row, item);
        if (item.type == list_row_kind::kOperation)
            selected.insert(item.data.op.op);
    }
    QLRCompteList::Rebuild();
    if (mListView == nullptr || selected.empty())
        return;
    CPLineArray lines;
    for (std::uint32_t row = 1; row <= mRows.GetCount(); ++row) {
        ListDataItem item;
        mRows.GetItem(row, item);
        if (item.type == list_row_kind::kOperation && selected.count(item.data.op.op) != 0)
            lines.AddItem(static_cast<long>(row - 1));
    }
    mListView->SetSelectedLines(lines);
    mListView->ShowSelection();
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

std::int16_t QLRCompteList::GetSoldesPanel() const {
    for (std::int16_t panel = 1; panel <= 5; ++panel) {
        if (kSoldesPanelItems[panel - 1] == mPrefs.soldesMode)
            return panel;
    }
    return 1;
}

std::int16_t QLRCompteList::GetTotauxItem() const {
    if (mPrefs.showTotaux == 0)
        return 0;
    return mPrefs.showTotaux == 2 ? 2 : 1;
}

QLRCompteList::ClickItem QLRCompteList::GetClickItem() const {
    if (mPrefs.clickMode < kClickEdition || mPrefs.clickMode > kClickComptage)
        return kClickEdition;
    return static_cast<ClickItem>(mPrefs.clickMode);
}

void QLRCompteList::ResetReglementTotal() {
    mReglementTotal.Clear();
    ViewsChanged();
}

void QLRCompteList::SetClickItem(ClickItem item) {
    switch (item) {
    case kClickReglement:
        mMode = Mode::kReglement;
        break;
    case kClickPointage:
        mMode = Mode::kPointage;
        break;
    default:
        mMode = Mode::kEdition;
        break;
    }
    QLRCompteListPrefs prefs = mPrefs;
    prefs.clickMode = item;
    SetListPrefs(prefs);
}

// ---- Opening and the views ----------------------------------------------------------------------

void QLRCompteList::SetDevise(OSType code) {
    QLRCompteModule::SetDevise(code);
    InvalidateBalances(0);
    ViewsChanged();
}

void QLRCompteList::Open(CPWindow* window) {
    Attach(window);
    // No currency of its own: the account's.
    SetDevise(mPrefs.devise != 0 ? mPrefs.devise : GetCompte().GetDevise());
    // The stored item is not written back here.
    const ClickItem item = GetClickItem();
    mMode = item == kClickReglement ? Mode::kReglement : item == kClickPointage ? Mode::kPointage : Mode::kEdition;
    Rebuild();
    if (mListView != nullptr)
        mListView->OpenOn(mRows);
    if (mSoldesView != nullptr && mPrefs.showSoldes == 0)
        MoveSoldesRoom(false);
    if (mTotauxView != nullptr && GetTotauxItem() == 0)
        MoveTotauxRoom(false);
    ViewsChanged();
}

void QLRCompteList::MoveSoldesRoom(bool shown) {
    if (mSoldesView == nullptr)
        return;
    const std::int16_t room = static_cast<std::int16_t>(mSoldesView->GetHeight() - 1);
    const std::int16_t step = shown ? room : static_cast<std::int16_t>(-room);
    mSoldesView->SetVisible(shown);
    if (mListView != nullptr) {
        mListView->MoveBy(0, step, true);
        mListView->ResizeBy(0, -step, true);
    }
}

void QLRCompteList::MoveTotauxRoom(bool shown) {
    if (mTotauxView == nullptr)
        return;
    const std::int16_t room = mTotauxView->GetHeight();
    mTotauxView->SetVisible(shown);
    if (mListView != nullptr)
        mListView->ResizeBy(0, shown ? -room : room, true);
}

void QLRCompteList::ToggleSoldes() {
    const bool shown = mPrefs.showSoldes == 0;
    MoveSoldesRoom(shown);
    QLRCompteListPrefs prefs = mPrefs;
    prefs.showSoldes = shown ? 1 : 0;
    SetListPrefs(prefs);
}

void QLRCompteList::ToggleTotaux() {
    const bool shown = GetTotauxItem() == 0;
    MoveTotauxRoom(shown);
    QLRCompteListPrefs prefs = mPrefs;
    prefs.showTotaux = shown ? 1 : 0;
    SetListPrefs(prefs);
}

void QLRCompteList::ViewsChanged() {
    if (mSoldesView != nullptr)
        mSoldesView->ListChanged();
    if (mTotauxView != nullptr)
        mTotauxView->ListChanged();
    if (mBottomView != nullptr)
        mBottomView->ListChanged();
    if (mListView != nullptr)
        mListView->ListChanged();
}

void QLRCompteList::SetShowStatus(bool prevu, bool engage, bool pointe) {
    QLRCompteModule::SetShowStatus(prevu, engage, pointe);
    QLRCompteList::Rebuild();
}

void QLRCompteList::ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) {
    if (&broadcaster == static_cast<CPBroadcaster*>(&mRows)) {
        std::uint32_t index = 0;
        if (parameter != nullptr && (number == cp_array_message::kItemSet || number == cp_array_message::kItemAdded ||
                                     number == cp_array_message::kItemInserted ||
                                     number == cp_array_message::kItemRemoved))
            index = *static_cast<const std::uint32_t*>(parameter);
        InvalidateBalances(index);
        return;
    }
    if (kind == qlr_compte_message::kKind && number == qlr_compte_message::kReportsChanged &&
        &broadcaster == static_cast<CPBroadcaster*>(&GetCompte())) {
        InvalidateBalances(0);
        ViewsChanged();
    }
    QLRCompteModule::ListenToMessage(broadcaster, kind, number, parameter);
}

// ---- Commands ----------------------------------------------------------------------------------

bool QLRCompteList::ValidateCommand(std::int32_t command, bool& enabled, bool& marked) {
    switch (command) {
    case kDeployerCommand:
    case kContracterCommand: {
        enabled = false;
        for (std::uint32_t row : GetSelectedRows()) {
            if (command == kDeployerCommand ? CanExpand(row) && !IsExpanded(row) : IsExpanded(row))
                enabled = true;
        }
        return true;
    }
    case kShowAllCommand:
    case kDefaultColumnsCommand:
        enabled = true;
        return true;
    case kShowSoldesCommand:
        enabled = mSoldesView != nullptr;
        marked = mPrefs.showSoldes != 0;
        return true;
    case kShowTotauxCommand:
        enabled = mTotauxView != nullptr;
        marked = GetTotauxItem() != 0;
        return true;
    case kPointageModeCommand:
        enabled = true;
        marked = mMode == Mode::kPointage;
        return true;
    case kReglementModeCommand:
        enabled = true;
        marked = mMode == Mode::kReglement;
        return true;
    case kShowGroupsCommand:
        enabled = true;
        marked = mPrefs.displayGroups != 0;
        return true;
    case kColorsCommand:
        enabled = true;
        // Menu 43's items when the pull-down has none of its own; the list's mode checked.
        if (CPPopUpButton* pullDown = GetColorsPullDown()) {
            Str255 text;
            const bool empty = pullDown->CountItems() == 0;
            for (std::int16_t item = 1; empty && GetEnumerationText(kColorsMenu, item, text); ++item)
                pullDown->AppendItem(text, true, false, false);
            pullDown->CheckItem(ListColorModeToMenuItem(mPrefs.colorMode));
        }
        return true;
    default:
        return ValidateEditCommand(command, enabled, marked) ||
               QLRCompteModule::ValidateCommand(command, enabled, marked);
    }
}

bool QLRCompteList::ProcessCommand(std::int32_t command) {
    QLRCompteListPrefs prefs = mPrefs;
    switch (command) {
    case kDeployerCommand:
    case kContracterCommand: {
        // From the last selected row up, so that the rows above keep their places.
        std::vector<std::uint32_t> rows = GetSelectedRows();
        for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
            if (command == kDeployerCommand)
                ExpandRow(*row);
            else
                CollapseRow(*row);
        }
        return true;
    }
    case kShowAllCommand:
        RebuildRows();
        return true;
    case kShowSoldesCommand:
        ToggleSoldes();
        return true;
    case kShowTotauxCommand:
        ToggleTotaux();
        return true;
    case kPointageModeCommand:
        SetClickItem(mMode == Mode::kPointage ? kClickEdition : kClickPointage);
        return true;
    case kReglementModeCommand:
        SetClickItem(mMode == Mode::kReglement ? kClickEdition : kClickReglement);
        return true;
    case kShowGroupsCommand:
        prefs.displayGroups = prefs.displayGroups != 0 ? 0 : 1;
        SetListPrefs(prefs);
        return true;
    case kColorsCommand:
        if (CPPopUpButton* pullDown = GetColorsPullDown()) {
            const auto item = static_cast<std::int16_t>(pullDown->GetValue());
            if (item >= 1) {
                prefs.colorMode = MenuItemToListColorMode(item);
                SetListPrefs(prefs);
            }
        }
        return true;
    case kDefaultColumnsCommand:
        GetHeader().RestoreDefaultPresentation();
        return true;
    default:
        return ProcessEditCommand(command) || QLRCompteModule::ProcessCommand(command);
    }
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
