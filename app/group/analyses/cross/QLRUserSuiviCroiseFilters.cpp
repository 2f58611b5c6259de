/*
 * Decides, account by account, which operations and split lines belong to a figure of a cross
 * analysis. An add-on holds two sides, one per list; each side finds the account's own record,
 * then tests it against a fixed record or against any record, and both sides must accept. The
 * header's template joins an add-on to the filter on months, statuses and side. Names link account
 * records to group records, so the add-ons with a fixed record listen to its set and read the name
 * again when records change.
 */
#include "app/group/analyses/cross/QLRUserSuiviCroiseFilters.h"

#include "app/account/detail/QLRDetailFilter.h"
#include "documents/account/QLRCompte.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/storage/sets/CPResourceSet.h"

namespace {

// Other kinds of message from a set leave the names as they are.
bool IsRecordMessage(OSType kind) {
    return kind == cp_rsrc_message::kKind;
}

}  // namespace

// ---- One list ----

QLRUserCrossSide::QLRUserCrossSide(QLRUserPreferences& group, QLRUserCrossList list, std::int16_t id)
    : mList(QLRUserCrossSet::Make(group, list)), mNames(*mList.handler), mId(id) {
    // The list must exist by now, as the name is read from its set; the member order sees to that.
    ReadName();
}

// The name is kept because AcceptsFixed compares it for every operation tested. It has to be read
// again after a rename, or the filter would go on matching the old name.
void QLRUserCrossSide::ReadName() {
    mName = RecordName(&GetSet(), mId);
}

// This id belongs to the account's own set, unlike the group id that QLRUserCrossNames gives the
// totalizers. It must go through AcceptsFixed or AcceptsAny before it says anything about a group
// record.
std::int16_t QLRUserCrossSide::OperationResource(QLRCompte& compte, const Operation& operation) {
    return mList.handler->GetOperationResourceId(compte, operation);
}

std::int16_t QLRUserCrossSide::SplitLineResource(QLRCompte& compte, const Operation& operation,
                                                 const SousOperation& split) {
    return mList.handler->GetSousOperationResourceId(compte, operation, split);
}

// An operation without a record passes only when no record is fixed. Otherwise names are compared,
// since the ids come from different sets: account record 14 and group record 3 match if both are
// called "Voyages". `mId` stays set when the group record is deleted, so operations without a
// record are still refused then.
bool QLRUserCrossSide::AcceptsFixed(QLRCompte& compte, std::int16_t resource) {
    if (resource == 0)
        return mId == 0;
    const CPPString name = RecordName(mList.handler->GetCompteResourceSet(compte), resource);
    return EqualPStrings(name.GetPtr(), mName.GetPtr(), false);
}

// No record is settled by `none` alone, whatever `restricted` says. For account record 14 with a
// name the group lacks, ForAccountRecord gives 0: it is refused when restricted and accepted when
// not. Unrestricted, the name isn't looked up at all.
bool QLRUserCrossSide::AcceptsAny(QLRCompte& compte, std::int16_t resource, bool restricted, bool none) {
    if (resource == 0)
        return none;
    return !restricted || mNames.ForAccountRecord(compte, resource) != 0;
}

// ---- A cell ----

QLRUserSuiviCroiseCellFilterAddOn::QLRUserSuiviCroiseCellFilterAddOn(QLRUserPreferences& group,
                                                                     QLRUserCrossList rows, std::int16_t row,
                                                                     QLRUserCrossList columns, std::int16_t column)
    : mRow(group, rows, row), mColumn(group, columns, column) {
    // Both sides have a name to keep current, so both sets are listened to.
    mRow.GetSet().AddListener(this);
    mColumn.GetSet().AddListener(this);
}

// A side without a fixed record has no name and adds no part to the text.
void QLRUserSuiviCroiseCellFilterAddOn::AppendDescription(CPPString& text) {
    if (mRow.GetId() != 0)
        qlr_detail_text::AppendPart(text, mRow.GetName().GetPtr());
    if (mColumn.GetId() != 0)
        qlr_detail_text::AppendPart(text, mColumn.GetName().GetPtr());
}

// The row is tested first, and a refusal there spares the column's lookup and name comparison.
bool QLRUserSuiviCroiseCellFilterAddOn::AcceptOperation(QLRCompte& compte, std::uint32_t,
                                                        const Operation& operation) {
    return mRow.AcceptsFixed(compte, mRow.OperationResource(compte, operation)) &&
           mColumn.AcceptsFixed(compte, mColumn.OperationResource(compte, operation));
}

// The split line is judged by its own records, so one line of an operation can be listed while
// another is left out.
bool QLRUserSuiviCroiseCellFilterAddOn::AcceptSplitLine(QLRCompte& compte, std::uint32_t,
                                                        const Operation& operation, std::uint32_t,
                                                        const SousOperation& split) {
    return mRow.AcceptsFixed(compte, mRow.SplitLineResource(compte, operation, split)) &&
           mColumn.AcceptsFixed(compte, mColumn.SplitLineResource(compte, operation, split));
}

void QLRUserSuiviCroiseCellFilterAddOn::ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t,
                                                        void*) {
    if (!IsRecordMessage(kind))
        return;
    // The sender is recognised by address, compared as CPBroadcaster pointers. The two tests are
    // independent, with no else, so both names are read again should the two sides work on one
    // set.
    if (&broadcaster == static_cast<CPBroadcaster*>(&mRow.GetSet()))
        mRow.ReadName();
    if (&broadcaster == static_cast<CPBroadcaster*>(&mColumn.GetSet()))
        mColumn.ReadName();
}

// ---- A line's total ----

QLRUserSuiviCroiseLineTotalFilterAddOn::QLRUserSuiviCroiseLineTotalFilterAddOn(
    QLRUserPreferences& group, QLRUserCrossList fixedList, std::int16_t fixed, QLRUserCrossList otherList,
    bool otherRestricted, bool otherNone)
    : mFixed(group, fixedList, fixed),
      mOther(group, otherList, 0),
      mOtherRestricted(otherRestricted),
      mOtherNone(otherNone) {
    // Only the fixed side has a name in use; the other is built with id 0 and matches through
    // QLRUserCrossNames, so its set isn't listened to here.
    mFixed.GetSet().AddListener(this);
}

void QLRUserSuiviCroiseLineTotalFilterAddOn::AppendDescription(CPPString& text) {
    if (mFixed.GetId() != 0)
        qlr_detail_text::AppendPart(text, mFixed.GetName().GetPtr());
}

// On a row's total the row is the fixed side and the columns the other; on a column's total they
// change places. For the total of the line for none, the fixed id is 0 and AcceptsFixed takes
// operations without a record on that list.
bool QLRUserSuiviCroiseLineTotalFilterAddOn::AcceptOperation(QLRCompte& compte, std::uint32_t,
                                                             const Operation& operation) {
    return mFixed.AcceptsFixed(compte, mFixed.OperationResource(compte, operation)) &&
           mOther.AcceptsAny(compte, mOther.OperationResource(compte, operation), mOtherRestricted, mOtherNone);
}

// Same two tests as for an operation, on the split line's records; the restrictions must stay the
// same in both, or split operations would be chosen by another rule than whole ones.
bool QLRUserSuiviCroiseLineTotalFilterAddOn::AcceptSplitLine(QLRCompte& compte, std::uint32_t,
                                                             const Operation& operation, std::uint32_t,
                                                             const SousOperation& split) {
    return mFixed.AcceptsFixed(compte, mFixed.SplitLineResource(compte, operation, split)) &&
           mOther.AcceptsAny(compte, mOther.SplitLineResource(compte, operation, split), mOtherRestricted,
                             mOtherNone);
}

// A message from another set than the fixed one is ignored.
void QLRUserSuiviCroiseLineTotalFilterAddOn::ListenToMessage(CPBroadcaster& broadcaster, OSType kind,
                                                             std::int32_t, void*) {
    if (IsRecordMessage(kind) && &broadcaster == static_cast<CPBroadcaster*>(&mFixed.GetSet()))
        mFixed.ReadName();
}

// ---- The grand total ----

QLRUserSuiviCroiseTotalFilterAddOn::QLRUserSuiviCroiseTotalFilterAddOn(QLRUserPreferences& group,
                                                                       QLRUserCrossList rows, bool rowRestricted,
                                                                       bool rowNone, QLRUserCrossList columns,
                                                                       bool columnRestricted, bool columnNone)
    : mRow(group, rows, 0),
      mColumn(group, columns, 0),
      mRowRestricted(rowRestricted),
      mRowNone(rowNone),
      mColumnRestricted(columnRestricted),
      mColumnNone(columnNone) {}

// MakeCellDetail passes `restricted` as the opposite of `none`, so a list with a line for none
// takes everything, and one without it takes only records the group has by name.
bool QLRUserSuiviCroiseTotalFilterAddOn::AcceptOperation(QLRCompte& compte, std::uint32_t,
                                                         const Operation& operation) {
    // A row side not restricted takes every operation, with a row record or without.
    return mRow.AcceptsAny(compte, mRow.OperationResource(compte, operation), mRowRestricted,
                           mRowNone || !mRowRestricted) &&
           mColumn.AcceptsAny(compte, mColumn.OperationResource(compte, operation), mColumnRestricted, mColumnNone);
}

// Takes the same flags as AcceptOperation, so whole operations and split lines enter the grand
// total by one rule.
bool QLRUserSuiviCroiseTotalFilterAddOn::AcceptSplitLine(QLRCompte& compte, std::uint32_t,
                                                         const Operation& operation, std::uint32_t,
                                                         const SousOperation& split) {
    return mRow.AcceptsAny(compte, mRow.SplitLineResource(compte, operation, split), mRowRestricted,
                           mRowNone || !mRowRestricted) &&
           mColumn.AcceptsAny(compte, mColumn.SplitLineResource(compte, operation, split), mColumnRestricted,
                              mColumnNone);
}

// ---- The cross balance ----

QLRUserBilanCroiseTotalDetailFilter::QLRUserBilanCroiseTotalDetailFilter(QLRUserPreferences& group,
                                                                         const QLRUserCrossMonths& months)
    : QLRUserMonthsDetailFilter(group, qlr_cross_detail::kModuleNumber, months.vatApart, true, months.statusMask,
                                months.side, months.months.firstMonth, months.months.firstYear,
                                months.months.lastMonth, months.months.lastYear, months.basis) {
    // No add-on is joined here, so records play no part in the choice. The kind is the one the
    // template gives the other cross details.
    SetKind(qlr_cross_detail::kKind);
}
