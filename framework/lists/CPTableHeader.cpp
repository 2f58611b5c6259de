/*
 * Numbers, names and identifies the entries along one axis of a table, and passes requests for
 * their cells on to the table. The base class places Total and Cumul after the own entries, whose
 * count comes from the virtual CountOwnEntries. Cells are read between BeginEntry and EndEntry,
 * which share a cached layout of the last entries. The two resource headers map entry positions to
 * record ids and back, and turn the messages of their sets into refresh calls on the table.
 */
#include "framework/lists/CPTableHeader.h"

#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/StringLists.h"
#include "framework/lists/CPTable.h"
#include "framework/storage/sets/CPResourceSet.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>

namespace {

// The first byte of a Pascal string is its length; the characters follow without a terminator.
std::string PStringText(ConstStringPtr text) {
    return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

// String list 276: the names of the extra entries.
constexpr std::int32_t kTableTexts = 276;
// Positions in the list start at 1, which lets GetEntryName use 0 for "no extra entry".
constexpr std::uint32_t kTotalText = 1;
constexpr std::uint32_t kCumulText = 2;

}  // namespace

// The table receives the pointer while only this base part exists, so virtual calls made during
// registration do not reach a derived header's overrides.
CPTableHeader::CPTableHeader(CPTable& table, bool isRowHeader) : mTable(&table) {
    if (isRowHeader)
        table.SetRowHeader(this);
    else
        table.SetColumnHeader(this);
}

std::int32_t CPTableHeader::CountOwnEntries() {
    return 0;
}

std::int16_t CPTableHeader::CountEntries() {
    return static_cast<std::int16_t>(CountOwnEntries() + (HasTotal() ? 1 : 0) + (HasCumul() ? 1 : 0));
}

// Extra entries are recognised from the end. With 10 own entries and both extras, 12 is Cumul and
// 11 is Total; without Cumul the count is 11 and entry 11 is Total.
void CPTableHeader::GetEntryName(std::int16_t entry, StringPtr text, std::uint8_t& style, RGBColor&) {
    const std::int16_t count = CountEntries();
    const bool hasTotal = HasTotal();
    const bool hasCumul = HasCumul();
    std::uint32_t name = 0;
    if (entry == count && hasCumul)
        name = kCumulText;
    else if (entry == count && hasTotal)
        name = kTotalText;
    else if (entry == count - 1 && hasTotal && hasCumul)
        name = kTotalText;
    // Nothing is written for an own entry, so callers set text and style beforehand.
    if (name == 0)
        return;
    GetListString(kTableTexts, name, text);
    style = cp_table_style::kBold;
}

void CPTableHeader::GetEntryTitle(std::int16_t entry, std::int16_t valueIndex, StringPtr text, std::uint8_t& style,
                                  RGBColor& color) {
    Str255 valueTitle;
    // The colour goes to the table first and to GetEntryName afterwards, so a colour set for the
    // entry replaces the one set for the value.
    mTable->GetValueTitle(valueIndex, valueTitle, color);
    if (valueTitle[0] == 0) {
        GetEntryName(entry, text, style, color);
        return;
    }
    Str255 name = {0};
    GetEntryName(entry, name, style, color);
    // Whole texts first, cut at the end: a long value title loses its end, never the name.
    const std::string title = PStringText(name) + " (" + PStringText(valueTitle) + ")";
    // The length has to fit the string's leading byte. A name of 20 characters and a value title
    // of 240 make 263 with the space and brackets; cut to 255, the closing bracket and the last 7
    // characters of the value title go.
    const std::size_t length = std::min<std::size_t>(title.size(), CPPString::kMaxLength);
    text[0] = static_cast<unsigned char>(length);
    std::memcpy(text + 1, title.data(), length);
}

bool CPTableHeader::IsDividerEntry(std::int16_t) {
    return false;
}

// By default an entry is its own id. GetEntryIndex is the inverse, so a header that overrides one
// needs a matching override of the other: table graphs store the id and later look the entry up
// again.
std::int16_t CPTableHeader::GetEntryID(std::int16_t entry) {
    return entry;
}

std::int16_t CPTableHeader::GetEntryIndex(std::int16_t id) {
    return id;
}

bool CPTableHeader::HasTotal() {
    return false;
}

bool CPTableHeader::HasCumul() {
    return false;
}

// Takes a snapshot of the layout so that the per-cell calls need not count again. With 10 own
// entries, Total and Cumul, mEntryCount is 12 and mTotalEntry 11.
void CPTableHeader::BeginEntry(std::int16_t entry) {
    mHasCumul = HasCumul();
    mEntryCount = CountEntries();
    mHasTotal = HasTotal();
    // Without a Total this may be the number of an own entry; IsCachedTotal therefore checks
    // mHasTotal as well.
    mTotalEntry = mHasCumul ? static_cast<std::int16_t>(mEntryCount - 1) : mEntryCount;
    mLastOwnEntry = static_cast<std::int16_t>(mEntryCount - (mHasTotal ? 1 : 0) - (mHasCumul ? 1 : 0));
    if (IsCachedCumul(entry))
        mTable->BeginColumnTotal();
    else if (IsCachedTotal(entry))
        mTable->BeginRowTotal();
    else
        mTable->BeginRow(entry);
}

// Takes the same entry as the preceding BeginEntry. As it reads the snapshot, the table gets the
// matching end call even if the header's count has changed in between.
void CPTableHeader::EndEntry(std::int16_t entry) {
    if (IsCachedCumul(entry))
        mTable->EndColumnTotal();
    else if (IsCachedTotal(entry))
        mTable->EndRowTotal();
    else
        mTable->EndRow(entry);
}

void CPTableHeader::GetEntryCellText(std::int16_t entry, std::int16_t otherIndex, std::int16_t valueIndex,
                                     StringPtr text, RGBColor& color, std::uint8_t& style,
                                     std::uint8_t& justification) {
    // The total calls take no entry number, only the position on the other axis. For an own entry,
    // the entry is passed first, just as BeginEntry passes it to BeginRow.
    if (IsCachedCumul(entry))
        mTable->GetColumnTotalText(otherIndex, valueIndex, text, color, style, justification);
    else if (IsCachedTotal(entry))
        mTable->GetRowTotalText(otherIndex, valueIndex, text, color, style, justification);
    else
        mTable->GetCellText(entry, otherIndex, valueIndex, text, color, style, justification);
}

bool CPTableHeader::TestEntryCell(std::int16_t entry, std::int16_t otherIndex) {
    return mTable->TestCell(entry, otherIndex);
}

// Headers over resource sets.

namespace {

// The kind is compared first because message numbers only have meaning within their kind.
bool IsSetMessage(OSType kind, std::int32_t number, std::initializer_list<std::int32_t> numbers) {
    if (kind != cp_rsrc_message::kKind)
        return false;
    for (std::int32_t n : numbers)
        if (n == number)
            return true;
    return false;
}

// The name and colour of a record of `set`.
void NameRecord(CPResourceSet& set, std::int16_t id, StringPtr text, RGBColor& color) {
    set.GetName(id, text);
    set.GetRecordColor(id, color);
}

}  // namespace

CPResourceTableHeader::CPResourceTableHeader(CPTable& table, CPResourceSet& set, bool isRowHeader)
    : CPTableHeader(table, isRowHeader), mSet(&set) {
    set.AddListener(this);
}

// CountOwnEntries is final and returns this count, so a derived header changes its number of
// entries here or in CountExtraEntries.
std::int32_t CPResourceTableHeader::CountResourceEntries() {
    return mSet->CountResources() + CountExtraEntries();
}

void CPResourceTableHeader::GetEntryName(std::int16_t entry, StringPtr text, std::uint8_t& style, RGBColor& color) {
    const std::int32_t records = mSet->CountResources();
    // With 10 records and one extra entry, 11 is the undefined entry, and anything from 12 on goes
    // to the base class, which knows Total and Cumul.
    if (CountExtraEntries() != 0 && entry == records + 1)
        mSet->GetUndefinedName(text);
    else if (entry >= 1 && entry <= records)
        NameRecord(*mSet, mSet->GetIDAt(entry, true), text, color);
    else
        CPTableHeader::GetEntryName(entry, text, style, color);
}

std::int16_t CPResourceTableHeader::GetEntryID(std::int16_t entry) {
    if (entry >= 1 && entry <= mSet->CountResources())
        return mSet->GetIDAt(entry, true);
    return 0;
}

std::int16_t CPResourceTableHeader::GetEntryIndex(std::int16_t id) {
    // Tested before Exists, because id 0 stands for the undefined entry here. This reverses the 0
    // that GetEntryID gives for that entry.
    if (id == 0 && CountExtraEntries() != 0)
        return static_cast<std::int16_t>(mSet->CountResources() + 1);
    // The set throws for a record it lacks.
    if (!mSet->Exists(id))
        return 0;
    return static_cast<std::int16_t>(mSet->IndexOf(id));
}

std::int32_t CPResourceTableHeader::CountExtraEntries() {
    return 0;
}

void CPResourceTableHeader::ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void*) {
    using namespace cp_rsrc_message;
    if (&broadcaster != static_cast<CPBroadcaster*>(mSet))
        return;
    // Between the set's begin and end of changes the table is filled once, at the end.
    if (IsSetMessage(kind, number, {kBeginChanges})) {
        // A count rather than a flag, so that changes may nest: after two begins, the first end
        // leaves 1 and the table is not refreshed until the second.
        ++mChanging;
        return;
    }
    // An end without a begin stays at 0; a negative count would fail the test below and hold back
    // later refreshes. kEndChanges is also in the list below, so the last end triggers the refresh
    // itself.
    if (IsSetMessage(kind, number, {kEndChanges}))
        mChanging = std::max(mChanging - 1, 0);
    // Before a removal the record is still there: the table waits for the removal itself.
    if (mChanging == 0 &&
        IsSetMessage(kind, number, {kEndChanges, kAdded, kWritten, kRenamed, kRemoved, kMoved, kSorted}))
        GetTable().HeaderEntriesChanged(this);
}

CPSubResourceTableHeader::CPSubResourceTableHeader(CPTable& table, CPResourceSet& treeSet, CPResourceSet& recordSet,
                                                   bool isRowHeader)
    : CPTableHeader(table, isRowHeader), mTreeSet(&treeSet), mRecordSet(&recordSet) {
    treeSet.AddListener(this, true);
    recordSet.AddListener(this, true);
}

std::int32_t CPSubResourceTableHeader::CountChildren() {
    // The tree throws for a parent it lacks.
    if (mParentID != 0 && !mTreeSet->Exists(mParentID))
        return 0;
    return mTreeSet->CountSubItems(mParentID);
}

std::int32_t CPSubResourceTableHeader::CountOwnEntries() {
    // Checked here as well as in CountChildren: otherwise a missing parent would still show its
    // extra entries.
    if (mParentID != 0 && !mTreeSet->Exists(mParentID))
        return 0;
    return CountChildren() + CountExtraEntries();
}

void CPSubResourceTableHeader::GetEntryName(std::int16_t entry, StringPtr text, std::uint8_t& style,
                                            RGBColor& color) {
    const std::int32_t children = CountChildren();
    if (CountExtraEntries() != 0 && entry == children + 1)
        mRecordSet->GetUndefinedName(text);
    else if (entry >= 1 && entry <= children)
        NameRecord(*mRecordSet, mTreeSet->GetSubItemAt(mParentID, entry), text, color);
    else
        CPTableHeader::GetEntryName(entry, text, style, color);
}

// Ids come from the tree and their names from the record set, so both sets have to use the same
// ids.
std::int16_t CPSubResourceTableHeader::GetEntryID(std::int16_t entry) {
    if (entry >= 1 && entry <= CountChildren())
        return mTreeSet->GetSubItemAt(mParentID, entry);
    return 0;
}

std::int16_t CPSubResourceTableHeader::GetEntryIndex(std::int16_t id) {
    const std::int32_t children = CountChildren();
    if (id == 0 && CountExtraEntries() != 0)
        return static_cast<std::int16_t>(children + 1);
    // Without children (no tree, a missing parent) the tree would throw.
    if (!mRecordSet->Exists(id) || children == 0)
        return 0;
    // The record may exist and yet belong to another parent; FindSubItem then fails and the answer
    // is 0, as for a missing record.
    std::int32_t position = 0;
    if (!mTreeSet->FindSubItem(mParentID, id, &position))
        return 0;
    return static_cast<std::int16_t>(position);
}

// Only stores the id and sends the table nothing, so the caller sees to refreshing it.
void CPSubResourceTableHeader::SetParentID(std::int16_t id) {
    mParentID = id;
}

std::int16_t CPSubResourceTableHeader::GetParentID() {
    return mParentID;
}

std::int32_t CPSubResourceTableHeader::CountExtraEntries() {
    return 0;
}

void CPSubResourceTableHeader::ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void*) {
    using namespace cp_rsrc_message;
    if (&broadcaster != static_cast<CPBroadcaster*>(mTreeSet) && &broadcaster != static_cast<CPBroadcaster*>(mRecordSet))
        return;
    // The parent is not compared, so a change elsewhere in the tree also reaches the table. Unlike
    // CPResourceTableHeader, this header keeps no count of open changes: each addition, removal or
    // move is reported at once, and the end of changes brings one more refresh of the entries.
    if (IsSetMessage(kind, number, {kAdded, kRemoved, kMoved}))
        GetTable().HeaderChanged(this);
    else if (IsSetMessage(kind, number, {kEndChanges, kWritten, kRenamed, kSorted}))
        GetTable().HeaderEntriesChanged(this);
}
