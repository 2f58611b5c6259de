/*
 * Turns an account's operations into the flat row array a list shows: group headings, operations,
 * and split lines under the operations that are open. Rebuild reads, filters and sorts the whole
 * account, while Insert, Remove, Expand and Collapse change the array in place and rely on the
 * order Rebuild gave it. Rows are numbered from 1 and hold positions in the account, so the
 * records are read again when needed. Changes to the array come back through ListenToMessage,
 * which cuts the cached running balances from the changed row on. Save and Restore pass the rows
 * through the account's totals object.
 */
#include "app/account/QLRCompteListRows.h"

#include "app/account/QLRCompteModule.h"
#include "documents/account/QLRCompteTotaux.h"
#include "framework/foundation/core/CPException.h"
#include "model/records/ListKeys.h"

#include <algorithm>
#include <cmath>

namespace {

// Split lines that leave less than this of their operation's amount leave no remainder row.
constexpr double kRemainderThreshold = 0.0001;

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

// A heading names one operation of its group, at first the one right under it, and its value is
// read from that operation. Remove renames the heading when that operation goes.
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

// No split line is named here, since the row stands for what GetRemainder computes from the
// operation.
ListDataItem RemainderRow(std::uint32_t operationPosition) {
    ListDataItem row;
    row.type = list_row_kind::kSplitLineOfOperation;
    row.data.sousOp.op = operationPosition;
    return row;
}

// The two kinds that may follow an open operation row. EndOfBlock relies on this to find where the
// operation's block stops.
bool IsSplitRow(const ListDataItem& row) {
    return row.type == list_row_kind::kSplitLine || row.type == list_row_kind::kSplitLineOfOperation;
}

bool IsDateColumn(std::uint8_t column) {
    return column == list_column::kDate || column == list_column::kDatePointe;
}

}  // namespace

// An operation with its position, which CompareListed needs to decide between equals.
struct QLRCompteListRows::Listed {
    std::uint32_t position;
    Operation operation;
};

// A row to sort: its operation's keys on the two sort columns, and its group value.
struct QLRCompteListRows::Keyed {
    std::uint32_t position;
    ListSortKey first;
    ListSortKey second;
    QLRCompteListGroupPref group;
};

QLRCompteListRows::QLRCompteListRows(QLRCompteModule& module, const QLRCompteListPrefs& prefs, Totals& totals)
    : mModule(module), mCompte(module.GetCompte()), mPrefs(prefs), mTotals(totals) {
    // First of the rows' listeners: the balances are spoilt before a view reads them again.
    mRows.AddListener(this);
}

QLRCompteListRows::~QLRCompteListRows() = default;

// These five preferences are the ones that settle the order of the rows and their headings; a
// difference in another one leaves the arrangement the same.
bool QLRCompteListRows::SameArrangement(const QLRCompteListPrefs& a, const QLRCompteListPrefs& b) {
    return a.classement1 == b.classement1 && a.classement2 == b.classement2 && a.ascendant1 == b.ascendant1 &&
           a.ascendant2 == b.ascendant2 && a.displayGroups == b.displayGroups;
}

void QLRCompteListRows::ListenToMessage(CPBroadcaster&, OSType, std::int32_t number, void* parameter) {
    std::uint32_t index = 0;
    // These messages carry the row they touched, so the balances above it survive: a change at row
    // 5 keeps the first 4 of an ascending list. With another message the index stays 0, which
    // spoils them all.
    if (parameter != nullptr && (number == cp_array_message::kItemSet || number == cp_array_message::kItemAdded ||
                                 number == cp_array_message::kItemInserted ||
                                 number == cp_array_message::kItemRemoved))
        index = *static_cast<const std::uint32_t*>(parameter);
    InvalidateBalances(index);
}

// ---- Sorting and grouping ------------------------------------------------------------------------

int QLRCompteListRows::CompareListed(const Listed& a, const Listed& b) {
    // Must order operations as the sort in Rebuild does, since Insert searches by halves through
    // rows which that sort placed. The direction turns the result of a column around, but not the
    // file order among equals.
    int result = CompareOperations(mCompte, a.operation, mCompte, b.operation, mPrefs.classement1);
    if (result != 0)
        return mPrefs.ascendant1 != 0 ? result : -result;
    result = CompareOperations(mCompte, a.operation, mCompte, b.operation, mPrefs.classement2);
    if (result != 0)
        return mPrefs.ascendant2 != 0 ? result : -result;
    // File order among equals.
    return a.position < b.position ? -1 : (a.position > b.position ? 1 : 0);
}

bool QLRCompteListRows::HasGroups() const {
    // The first sort column is also the group kind: operations with the same value then lie next
    // to each other, and one heading can serve them.
    return mPrefs.displayGroups != 0 && KindHasValue(mPrefs.classement1);
}

bool QLRCompteListRows::IsShown(const Operation& operation) {
    // Only statuses 0, 1 and 2 can be hidden, each by its own switch of the module; an operation
    // with another status is shown whatever the switches say.
    switch (operation.status) {
    case 0:
        return mModule.GetShowPrevu();
    case 1:
        return mModule.GetShowEngage();
    case 2:
        return mModule.GetShowPointe();
    default:
        return true;
    }
}

QLRCompteListGroupPref QLRCompteListRows::GroupOf(const Operation& operation) const {
    QLRCompteListGroupPref group;
    group.FromOperation(mPrefs.classement1, operation, 1);
    return group;
}

// Reads the operation and tells whether it can stand in a row. A failed read, thrown as either of
// the two exception types, counts as not live, like a deleted record or one whose dataID is 0. On
// false the contents of operation must not be relied on.
bool QLRCompteListRows::ReadLive(std::uint32_t position, Operation& operation) {
    try {
        mCompte.GetOperation(position, operation);
    } catch (const CPException&) {
        return false;
    } catch (std::int16_t) {
        return false;
    }
    return operation.header.deleted == 0 && operation.header.dataID != 0;
}

void QLRCompteListRows::Replace(const std::vector<ListDataItem>& rows) {
    CPStackArrayLoad load(mRows);
    mRows.RemoveAll();
    // Computed afresh from the new rows. FindRow gives up at once on positions above this value,
    // so it must never be lower than a listed position; Remove may leave it too high, which costs
    // a search but hides nothing.
    mHighestListed = 0;
    for (const ListDataItem& row : rows)
        if (row.type == list_row_kind::kOperation)
            mHighestListed = std::max(mHighestListed, row.data.op.op);
    if (!rows.empty())
        mRows.AppendItems(static_cast<std::uint32_t>(rows.size()), rows.data());
}

// Makes all the rows again from the account. The new operation rows are closed, so split lines
// that were open are gone afterwards, and the listed totals are counted again along the way.
void QLRCompteListRows::Rebuild() {
    const bool groups = HasGroups();
    // With the same column twice the second keys stay empty and equal, so ties go straight to the
    // file order.
    const bool secondKey = mPrefs.classement2 != mPrefs.classement1;
    std::vector<Keyed> keyed;
    keyed.reserve(mCompte.CountOperations());
    mTotals.ClearListed();
    Operation operation;
    std::uint32_t position = 0;
    for (bool found = mCompte.FirstOperation(operation, position); found;
         found = mCompte.NextOperation(operation, position)) {
        if (!IsShown(operation))
            continue;
        // The sort keys are made once per operation here, so the sort compares them without
        // reading the account again.
        Keyed row{position, MakeOperationSortKey(mCompte, operation, mPrefs.classement1), ListSortKey(),
                  QLRCompteListGroupPref()};
        if (secondKey)
            row.second = MakeOperationSortKey(mCompte, operation, mPrefs.classement2);
        if (groups)
            row.group = GroupOf(operation);
        keyed.push_back(std::move(row));
        // Counted after the IsShown test, so the listed totals leave out the hidden operations.
        mTotals.CountListed(operation, 1);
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
    // With groups the worst case is a heading for each operation, hence twice the room.
    rows.reserve(keyed.size() * (groups ? 2 : 1));
    for (std::size_t i = 0; i < keyed.size(); ++i) {
        // A heading opens the list and comes back wherever the group value changes: values A, A, B
        // give heading, operation, operation, heading, operation.
        if (groups && (i == 0 || !keyed[i].group.Equals(keyed[i - 1].group)))
            rows.push_back(GroupRow(keyed[i].position));
        rows.push_back(OperationRow(keyed[i].position));
    }
    Replace(rows);
}

// ---- Finding and placing rows --------------------------------------------------------------------

bool QLRCompteListRows::FindRow(std::uint32_t position, std::uint32_t* row) const {
    // An operation added since the rows were made lies past every listed one: no walk for it.
    if (position > mHighestListed)
        return false;
    // Matches operation rows only: headings and split lines name the same position, and would
    // otherwise be found in place of the operation.
    const std::uint32_t index = mRows.FindIndexIn(1, mRows.GetCount(), [position](const ListDataItem& item) {
        return item.type == list_row_kind::kOperation && item.data.op.op == position;
    });
    if (index != 0 && row != nullptr)
        *row = index;
    return index != 0;
}

bool QLRCompteListRows::GetFirstOperation(Operation& operation, std::uint32_t& position, std::uint32_t& row) {
    row = 0;
    return GetNextOperation(operation, position, row);
}

// The row passed in is the cursor: the search starts just below it, so 0 starts from the top.
// Headings, split lines and operations that are no longer live are passed over. Position and row
// change only when an operation is found.
bool QLRCompteListRows::GetNextOperation(Operation& operation, std::uint32_t& position, std::uint32_t& row) {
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

// The first row below that is not a split line, or one past the end of the array. For a closed
// operation it is simply the next row.
std::uint32_t QLRCompteListRows::EndOfBlock(std::uint32_t row) const {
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

// Places one operation without sorting again. The rows must be in the current order and the
// operation not listed yet, or it would get a second row. The caller sees to IsShown and to the
// listed totals, which are not touched here.
void QLRCompteListRows::Insert(std::uint32_t position, const Operation& operation) {
    mHighestListed = std::max(mHighestListed, position);
    const Listed added{position, operation};
    auto listedAt = [&](std::uint32_t row) {
        ListDataItem item;
        mRows.GetItem(row, item);
        Listed listed{item.data.op.op, Operation()};
        ReadLive(listed.position, listed.operation);
        return listed;
    };
    const auto isOperation = [](const ListDataItem& item) { return item.type == list_row_kind::kOperation; };
    // The first operation row that sorts after the operation, by halves over the rows: operation
    // rows before `low` sort with or before it, none from `high` on is looked at again.
    const std::uint32_t count = mRows.GetCount();
    // Stays one past the end when no listed operation sorts after the new one, which then goes
    // last.
    std::uint32_t afterRow = count + 1;
    std::uint32_t low = 1;
    std::uint32_t high = count + 1;
    while (low < high) {
        const std::uint32_t middle = low + (high - low) / 2;
        // The middle may fall on a heading or a split line, which has no sort key, so the next
        // operation row in the range is compared instead. With heading, A, split line of A, C and
        // a new B, the middle is row 3, C at row 4 is compared and becomes the row after, then A
        // at row 2 ends the search.
        const std::uint32_t row = mRows.FindIndexIn(middle, high - 1, isOperation);
        if (row == 0) {
            high = middle;
        } else if (CompareListed(listedAt(row), added) <= 0) {
            low = row + 1;
        } else {
            afterRow = row;
            high = middle;
        }
    }
    // The last operation row above it.
    std::uint32_t beforeRow = 0;
    for (std::uint32_t row = afterRow - 1; row >= 1 && beforeRow == 0; --row) {
        ListDataItem item;
        mRows.GetItem(row, item);
        if (isOperation(item))
            beforeRow = row;
    }
    const bool hasBefore = beforeRow != 0;
    const bool hasAfter = afterRow <= count;

    if (!HasGroups()) {
        // The open split lines of the operation before lie above afterRow, so the new row does not
        // come between them and their operation.
        mRows.InsertItemAt(afterRow, OperationRow(position));
        return;
    }
    const QLRCompteListGroupPref group = GroupOf(operation);
    Listed before{};
    Listed after{};
    if (hasBefore)
        before = listedAt(beforeRow);
    if (hasAfter)
        after = listedAt(afterRow);
    if (hasBefore && GroupOf(before.operation).Equals(group)) {
        // After the row before and its open split lines.
        mRows.InsertItemAt(EndOfBlock(beforeRow), OperationRow(position));
    } else if (hasAfter && GroupOf(after.operation).Equals(group)) {
        // The heading of the group stays first.
        mRows.InsertItemAt(afterRow, OperationRow(position));
    } else if (hasBefore && hasAfter && GroupOf(before.operation).Equals(GroupOf(after.operation))) {
        // In the middle of another group: the rest of that group gets a heading of its own.
        mRows.InsertItemAt(afterRow, GroupRow(after.position));
        mRows.InsertItemAt(afterRow, OperationRow(position));
        mRows.InsertItemAt(afterRow, GroupRow(position));
    } else {
        // A group of its own at the edge of the others. When the row after is the first of its
        // group, the new pair must go above that group's heading, or the heading would end up over
        // the wrong operation.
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

// Row and position must belong to the same operation. The listed totals are left to the caller.
void QLRCompteListRows::Remove(std::uint32_t row, std::uint32_t position) {
    // Its split lines go first; left behind, they would fall into the block of the operation
    // above.
    Collapse(row);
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
    // Nothing is left under the heading, so it goes too. The groups above and below now touch and
    // may share a value, as when the removed operation had cut one group in two.
    if (heading == mRows.GetCount() || following.type == list_row_kind::kGroup) {
        mRows.RemoveItemAt(heading);
        // After the removal this index holds the heading of the next group, if there is one.
        MergeGroupsAt(heading);
    } else if (item.data.group.op == position && following.type == list_row_kind::kOperation) {
        // The heading named the removed operation, which can no longer be read; the next one in
        // the group has the same group value.
        item.data.group.op = following.data.op.op;
        mRows.SetItem(heading, item);
    }
}

// Drops the heading at this row when the operations on both sides of it have the same group value.
// Nothing happens on the first row, on the last one, or when an operation cannot be read.
void QLRCompteListRows::MergeGroupsAt(std::uint32_t heading) {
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

// With LinesOf, carries a set of rows across a change of the array: positions in the account stay
// the same while row numbers move. Headings and split lines in the input are ignored.
std::unordered_set<std::uint32_t> QLRCompteListRows::OperationsAt(const std::vector<std::uint32_t>& rows) const {
    std::unordered_set<std::uint32_t> operations;
    for (std::uint32_t row : rows) {
        ListDataItem item;
        mRows.GetItem(row, item);
        if (item.type == list_row_kind::kOperation)
            operations.insert(item.data.op.op);
    }
    return operations;
}

CPArray_T<long> QLRCompteListRows::LinesOf(const std::unordered_set<std::uint32_t>& operations) const {
    CPArray_T<long> lines;
    for (std::uint32_t row = 1; row <= mRows.GetCount(); ++row) {
        ListDataItem item;
        mRows.GetItem(row, item);
        if (item.type == list_row_kind::kOperation && operations.count(item.data.op.op) != 0)
            lines.AddItem(static_cast<long>(row - 1));
    }
    return lines;
}

// ---- Split lines under their operation -------------------------------------------------------------

bool QLRCompteListRows::ReadRowOperation(std::uint32_t row, Operation& operation, std::uint32_t* position) {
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

bool QLRCompteListRows::ReadRowSousOperation(std::uint32_t row, SousOperation& sousOperation) {
    if (row < 1 || row > mRows.GetCount())
        return false;
    ListDataItem item;
    mRows.GetItem(row, item);
    // A remainder row is refused here, since no stored split line stands behind it.
    if (item.type != list_row_kind::kSplitLine)
        return false;
    try {
        mCompte.GetSousOperation(item.data.sousOp.sousOp, sousOperation);
    } catch (const CPException&) {
        return false;
    } catch (std::int16_t) {
        return false;
    }
    return sousOperation.header.deleted == 0;
}

// The amount the split lines leave unassigned: 100 with lines of 60 and 30 gives 10. It goes below
// zero when the lines exceed the operation, and is the full amount when there are none.
double QLRCompteListRows::GetRemainder(const Operation& operation) {
    double rest = operation.montant;
    SousOperation split;
    std::uint32_t splitPosition = 0;
    for (bool more = mCompte.FirstSousOperation(operation, split, splitPosition); more;
         more = mCompte.NextSousOperation(operation, split, splitPosition))
        rest -= split.montant;
    return rest;
}

bool QLRCompteListRows::CanExpand(std::uint32_t row) {
    Operation operation;
    ListDataItem item;
    if (row < 1 || row > mRows.GetCount())
        return false;
    mRows.GetItem(row, item);
    if (item.type != list_row_kind::kOperation || !ReadLive(item.data.op.op, operation))
        return false;
    SousOperation split;
    std::uint32_t splitPosition = 0;
    // One split line is enough. An operation that is already open passes as well, which is why
    // Expand asks IsExpanded first.
    return mCompte.FirstSousOperation(operation, split, splitPosition);
}

bool QLRCompteListRows::IsExpanded(std::uint32_t row) const {
    if (row < 1 || row > mRows.GetCount())
        return false;
    ListDataItem item;
    mRows.GetItem(row, item);
    return item.type == list_row_kind::kOperation && item.data.op.extended != 0;
}

// Opens an operation in place; a row that is open already, is not a live operation or has no split
// lines is left alone.
void QLRCompteListRows::Expand(std::uint32_t row) {
    if (IsExpanded(row) || !CanExpand(row))
        return;
    ListDataItem item;
    mRows.GetItem(row, item);
    const std::uint32_t position = item.data.op.op;
    Operation operation;
    ReadLive(position, operation);
    item.data.op.extended = 1;
    mRows.SetItem(row, item);
    // For an operation on row 4 with two split lines, they take rows 5 and 6, and a remainder
    // above the threshold takes row 7.
    std::uint32_t at = row + 1;
    SousOperation split;
    std::uint32_t splitPosition = 0;
    for (bool more = mCompte.FirstSousOperation(operation, split, splitPosition); more;
         more = mCompte.NextSousOperation(operation, split, splitPosition))
        mRows.InsertItemAt(at++, SplitLineRow(position, splitPosition));
    if (std::fabs(GetRemainder(operation)) > kRemainderThreshold)
        mRows.InsertItemAt(at, RemainderRow(position));
}

void QLRCompteListRows::Collapse(std::uint32_t row) {
    if (!IsExpanded(row))
        return;
    ListDataItem item;
    mRows.GetItem(row, item);
    item.data.op.extended = 0;
    mRows.SetItem(row, item);
    const std::uint32_t end = EndOfBlock(row);
    // The next row moves up after each removal, so the same index is removed again: with row 4 and
    // an end of 7, row 5 goes twice.
    for (std::uint32_t next = end; next > row + 1; --next)
        mRows.RemoveItemAt(row + 1);
}

void QLRCompteListRows::RefreshSplitLines(std::uint32_t operationPosition) {
    std::uint32_t row = 0;
    if (!FindRow(operationPosition, &row))
        return;
    // Closing and opening again reads the split lines anew. If the last one has gone, Expand does
    // nothing and the row stays closed.
    if (IsExpanded(row)) {
        Collapse(row);
        Expand(row);
    } else {
        // The disclosure triangle may come or go.
        mHighestListed = std::max(mHighestListed, operationPosition);
        // The row is written again with the same operation so that the array's listeners hear of
        // it.
        mRows.SetItem(row, OperationRow(operationPosition));
    }
}

// ---- Amounts and balances ----------------------------------------------------------------------------

bool QLRCompteListRows::GetRowAmount(std::uint32_t row, double& amount) {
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
    amount = mModule.ConvertFromAccount(mCompte, amount);
    return true;
}

void QLRCompteListRows::InvalidateBalances(std::uint32_t fromRow) {
    // A descending sort keeps its balances from the last row: any change spoils them all.
    if (fromRow == 0 || !mBalancesAscending)
        mBalancesValid = 0;
    else
        mBalancesValid = std::min(mBalancesValid, fromRow - 1);
}

bool QLRCompteListRows::GetRunningBalance(std::uint32_t row, double& balance) {
    const std::uint32_t count = mRows.GetCount();
    // A running balance follows dates, so it exists only when the first sort column is one of the
    // two dates.
    if (!IsDateColumn(mPrefs.classement1) || row < 1 || row > count)
        return false;
    ListDataItem item;
    mRows.GetItem(row, item);
    if (item.type != list_row_kind::kOperation)
        return false;
    const bool ascending = mPrefs.ascendant1 != 0;
    // The cache is filled from the other end when the direction turns, so nothing in it can be
    // kept.
    if (ascending != mBalancesAscending) {
        mBalancesAscending = ascending;
        mBalancesValid = 0;
    }
    // The array may have grown or shrunk since the last call; mBalancesValid tells how much of the
    // cache can be read.
    mBalances.resize(count);
    // Ascending: from the first row down to this one; descending: from the last row up, whole.
    const std::uint32_t needed = ascending ? row : count;
    if (mBalancesValid < needed) {
        double running = 0;
        // Goes on from the last valid balance. This happens only in an ascending list, since
        // InvalidateBalances leaves a descending one nothing to start from.
        if (mBalancesValid > 0) {
            running = mBalances[mBalancesValid - 1];
        } else {
            MontantSet report;
            mCompte.GetReport(report);
            // The opening report counts the same statuses as the list shows, or hidden operations
            // would slip into the first balance.
            report.KeepOnly(mModule.GetShowPrevu(), mModule.GetShowEngage(), mModule.GetShowPointe());
            running = mModule.ConvertFromAccount(mCompte, report.GetTotal());
        }
        for (std::uint32_t k = mBalancesValid + 1; k <= needed; ++k) {
            // Descending, k = 1 is the last row: with 10 rows, k runs from 1 to 10 while the index
            // runs from 10 down to 1.
            const std::uint32_t index = ascending ? k : count + 1 - k;
            ListDataItem at;
            mRows.GetItem(index, at);
            double amount = 0;
            // Headings and split lines add nothing and repeat the balance reached so far; counting
            // split lines would add their operation's amount twice. From a report of 100, amounts
            // of -30 and 50 give 70 and 120.
            if (at.type == list_row_kind::kOperation && GetRowAmount(index, amount))
                running += amount;
            mBalances[index - 1] = running;
        }
        mBalancesValid = needed;
    }
    balance = mBalances[row - 1];
    return true;
}

// ---- The account's row cache ---------------------------------------------------------------------------

void QLRCompteListRows::Save() {
    QLRCompteTotaux* totaux = mCompte.GetTotaux();
    if (totaux == nullptr)
        return;
    // A copy is handed over, so the list's own rows stay as they are. Without a totals object
    // nothing is kept.
    CPArray_T<ListDataItem> rows;
    rows.AssignFrom(mRows);
    totaux->SetSavedRows(rows);
}

// Takes back the rows saved by Save, checking each against the account, which may have changed
// since. The saved order is kept as it is: nothing is sorted and IsShown is not asked. On false
// neither the rows nor the listed totals have been touched, and the caller still has to fill them.
bool QLRCompteListRows::Restore() {
    QLRCompteTotaux* totaux = mCompte.GetTotaux();
    CPArray_T<ListDataItem> saved;
    if (totaux == nullptr || !totaux->TakeSavedRows(saved))
        return false;
    // An account closed before any list showed it leaves no rows, not an empty list.
    if (saved.GetCount() == 0)
        return false;

    mTotals.ClearListed();
    std::vector<ListDataItem> rows;
    rows.reserve(saved.GetCount());
    std::unordered_set<std::uint32_t> listed;
    // The operation row kept last: split-line rows stay only right under their operation's, which
    // is then open.
    std::size_t lastOperation = 0;
    // lastOperation is an index in the kept rows plus one, so that 0 can mean that no operation is
    // there to take split lines.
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
                mTotals.CountListed(operation, 1);
                // Closed until a split line below it is kept, so that the flag never promises rows
                // that were dropped.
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
            // The position test also covers a dropped operation: its split lines do not match the
            // operation kept before it, and go with it.
            if (lastOperation == 0 || rows[lastOperation - 1].data.op.op != position || !ReadLive(position, operation))
                break;
            // The remainder of its operation's amount, or a live split line of it.
            keep = row.type == list_row_kind::kSplitLineOfOperation;
            if (!keep) {
                try {
                    SousOperation split;
                    mCompte.GetSousOperation(row.data.sousOp.sousOp, split);
                    // A live record is not enough: it must also name this operation, since the
                    // saved position may hold another operation's split line by now. A read that
                    // throws leaves keep false.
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
    Replace(rows);
    return true;
}
