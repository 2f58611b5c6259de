/*
 * Keeps an order over the records of a set and answers, counting from 1, which id stands where.
 * One index sorts ids by name in memory; another holds a rearrangeable order saved as a record of
 * an order set; the tree extends that to one flat array: records (level 0) each followed by their
 * children, then a marker (level 0, id 0), then children without a parent. An index is attached to
 * its set once its list is built, and a saved order is written before detaching. A difference in
 * counts between list and set triggers a rebuild, so positions can shift.
 */
#include "framework/storage/sets/CPResourceIndex.h"

#include "framework/foundation/core/CPException.h"
#include "framework/foundation/core/SystemHelpers.h"
#include "framework/foundation/io/CPDataEncoding.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/storage/sets/CPResourceSet.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Thrown when an id or a position is not in the index.
constexpr std::int16_t kIndexAbsent = 1;

[[noreturn]] void ThrowAbsent() {
    ThrowBareCode(kIndexAbsent);
}

}  // namespace

// Base.

CPResourceSetIndex::~CPResourceSetIndex() {
    DetachFromSet();
}

void CPResourceSetIndex::AttachToSet() {
    mSet->SetIndex(this);
}

// The set is told to forget the index only while it still points at this one, so an index put in
// its place stays. mSet is null afterwards: a second call does nothing, but methods that go
// through mSet must not be called any more.
void CPResourceSetIndex::DetachFromSet() {
    if (mSet != nullptr && mSet->GetIndex() == this)
        mSet->SetIndex(nullptr);
    mSet = nullptr;
}

bool CPResourceSetIndex::SetHasSubItems() const {
    return mSet->HasSubItemSet();
}

CPResourceSet* CPResourceSetIndex::SubItemSet() const {
    return mSet->GetSubItemSet();
}

namespace {

// Walks the records in index order and their children up to the one sought.
bool FindInChildren(CPResourceSetIndex& index, CPResourceSet& set, std::int16_t child, std::int16_t* parent,
                    std::int32_t* n) {
    // Parent and position are written on a match only; on false the caller's variables keep their
    // values.
    if (!set.HasSubItemSet())
        return false;
    const std::int32_t count = set.CountResources();
    for (std::int32_t i = 1; i <= count; ++i) {
        const std::int16_t record = set.GetIDAt(i, true);
        const std::int32_t children = index.CountChildren(record);
        for (std::int32_t k = 1; k <= children; ++k) {
            if (index.GetChildID(record, k) == child) {
                if (parent != nullptr)
                    *parent = record;
                if (n != nullptr)
                    *n = k;
                return true;
            }
        }
    }
    return false;
}

}  // namespace

bool CPResourceSetIndex::FindParent(std::int16_t child, std::int16_t* parent) {
    return FindInChildren(*this, *mSet, child, parent, nullptr);
}

bool CPResourceSetIndex::FindChildPosition(std::int16_t child, std::int32_t* n) {
    return FindInChildren(*this, *mSet, child, nullptr, n);
}

// Three records with 2, 0 and 1 children give 3 items without children and 3 + 2 + 0 + 1 = 6 with
// them.
std::int32_t CPResourceSetIndex::CountItems(bool withChildren) {
    const std::int32_t count = mSet->CountResources();
    std::int32_t items = count;
    if (withChildren && SetHasSubItems())
        for (std::int32_t i = 1; i <= count; ++i)
            items += CountChildren(mSet->GetIDAt(i, true));
    return items;
}

// Position as if the children were listed below their records. With record A holding two children
// and B after it, A is at 1 and B at 1 + 2 + 1 = 4. Just the records are compared with the id; a
// child's id is not looked for here.
std::int32_t CPResourceSetIndex::IndexOfItem(std::int16_t id, bool withChildren) {
    if (!withChildren || !SetHasSubItems())
        return IndexOf(id);
    const std::int32_t count = mSet->CountResources();
    std::int32_t position = 0;
    for (std::int32_t i = 1; i <= count; ++i) {
        const std::int16_t record = mSet->GetIDAt(i, true);
        ++position;
        if (record == id)
            return position;
        position += CountChildren(record);
    }
    ThrowAbsent();
}

// The reverse of IndexOfItem: position is used up record by record. With A holding two children
// and B after it, position 3 becomes 2 after A and names A's second child; position 4 becomes 3,
// then 1 once the two children are taken off, and names B. A position below 1 or past the last row
// throws.
std::int16_t CPResourceSetIndex::GetItemAt(std::int32_t position, bool withChildren, bool* isChild) {
    if (isChild != nullptr)
        *isChild = false;
    if (!withChildren || !SetHasSubItems())
        return GetIDAt(position);
    const std::int32_t count = mSet->CountResources();
    for (std::int32_t i = 1; i <= count && position >= 1; ++i) {
        const std::int16_t record = mSet->GetIDAt(i, true);
        if (position == 1)
            return record;
        --position;
        const std::int32_t children = CountChildren(record);
        if (position <= children) {
            if (isChild != nullptr)
                *isChild = true;
            return GetChildID(record, position);
        }
        position -= children;
    }
    ThrowAbsent();
}

// Sorted index.

CPSortedResourceIndex::CPSortedResourceIndex(CPResourceSet* set) : CPResourceSetIndex(set) {
    OpenIndex();
}

void CPSortedResourceIndex::OpenIndex() {
    Rebuild();
    AttachToSet();
}

// The ids are read in storage order, which does not depend on the list being replaced.
void CPSortedResourceIndex::Rebuild() {
    struct Entry {
        std::int16_t id;
        Str255 name;
    };
    const std::int32_t count = mSet->CountResources();
    // A negative count would turn into a huge size in the cast; it gives an empty list instead.
    std::vector<Entry> entries(static_cast<std::size_t>(std::max(count, 0)));
    for (std::int32_t i = 1; i <= count; ++i) {
        Entry& entry = entries[static_cast<std::size_t>(i - 1)];
        entry.id = mSet->GetIDAt(i, false);
        mSet->GetName(entry.id, entry.name);
    }
    // Inserting one by one after the equal names is a stable sort; each name is read once.
    std::stable_sort(entries.begin(), entries.end(),
                     [this](const Entry& a, const Entry& b) { return CompareNames(a.name, b.name) < 0; });
    // The old list is cleared after the names have been read and sorted, so an exception up to
    // here leaves it as it was.
    mIDs.RemoveAll();
    for (const Entry& entry : entries)
        mIDs.AddItem(entry.id);
}

// Compares counts and no more: a change that keeps the count, such as a rename, does not cause a
// rebuild here.
void CPSortedResourceIndex::Validate() {
    if (Count() != mSet->CountResources())
        Rebuild();
}

std::int32_t CPSortedResourceIndex::Count() {
    return static_cast<std::int32_t>(mIDs.GetCount());
}

std::int16_t CPSortedResourceIndex::GetIDAt(std::int32_t position) {
    std::int16_t id = 0;
    mIDs.GetItem(static_cast<std::uint32_t>(position), id);
    return id;
}

std::int32_t CPSortedResourceIndex::IndexOf(std::int16_t id) {
    const std::int32_t count = Count();
    for (std::int32_t i = 1; i <= count; ++i)
        if (GetIDAt(i) == id)
            return i;
    ThrowAbsent();
}

// Returns true when the id is already listed, and then leaves outPosition untouched. The position
// asked for is ignored, as the name decides the place.
bool CPSortedResourceIndex::Insert(std::int16_t id, ConstStringPtr name, std::int32_t, std::int32_t* outPosition) {
    const std::int32_t count = Count();
    for (std::int32_t i = 1; i <= count; ++i)
        if (GetIDAt(i) == id)
            return true;
    Str255 noName = {0};
    if (name == nullptr)
        name = noName;
    for (std::int32_t i = 1; i <= count; ++i) {
        Str255 listed;
        mSet->GetName(GetIDAt(i), listed);
        // The strict comparison puts a new record after those of equal name, as the stable sort in
        // Rebuild does: a second "B" added to A, B, C goes to position 3.
        if (CompareNames(name, listed) < 0) {
            mIDs.InsertItemAt(static_cast<std::uint32_t>(i), id);
            if (outPosition != nullptr)
                *outPosition = i;
            return false;
        }
    }
    mIDs.AddItem(id);
    if (outPosition != nullptr)
        *outPosition = Count();
    return false;
}

// An id that is not listed is ignored.
void CPSortedResourceIndex::Remove(std::int16_t id) {
    const std::int32_t count = Count();
    for (std::int32_t i = 1; i <= count; ++i) {
        if (GetIDAt(i) == id) {
            mIDs.RemoveItemAt(static_cast<std::uint32_t>(i));
            return;
        }
    }
}

// Rebuild and Insert both order through this comparison; Insert relies on the list being sorted by
// it already.
int CPSortedResourceIndex::CompareNames(ConstStringPtr name1, ConstStringPtr name2) {
    return ComparePStrings(name1, name2);
}

// User order.

CPSortableResourceIndex::CPSortableResourceIndex(CPResourceSet* set, CPResourceSet* orderSet, std::int16_t recordID)
    : CPSortableResourceIndex(set, orderSet, recordID, Deferred{}) {
    OpenIndex();
}

// Neither loads nor attaches. A derived class starts from this form and calls OpenIndex in its own
// constructor, because a virtual call made while the base is being constructed would not reach the
// derived Rebuild.
CPSortableResourceIndex::CPSortableResourceIndex(CPResourceSet* set, CPResourceSet* orderSet, std::int16_t recordID,
                                                 Deferred)
    : CPResourceSetIndex(set), mOrderSet(orderSet), mRecordID(recordID) {}

// Overrides of a derived class are out of reach by now, so a class with its own Close has to call
// CloseQuietly in its own destructor; mClosed then makes this call do nothing.
CPSortableResourceIndex::~CPSortableResourceIndex() {
    CloseQuietly();
}

// For destructors, which must not let an exception out: a failure to save is swallowed.
void CPSortableResourceIndex::CloseQuietly() {
    if (mClosed)
        return;
    try {
        Close();
    } catch (...) {
        // A derived Close may throw before it sets mClosed. Setting it here keeps the base
        // destructor from trying again; the base class still detaches the index.
        mClosed = true;
    }
}

// The saved order may name vanished records or lack new ones, so it is reconciled with the set
// before the set gets to see the index.
void CPSortableResourceIndex::OpenIndex() {
    LoadItems();
    Rebuild();
    AttachToSet();
}

void CPSortableResourceIndex::Close() {
    if (mClosed)
        return;
    // Set before saving, so that after a failed save the destructor does not save a second time.
    // The index is detached on both paths.
    mClosed = true;
    try {
        Save();
    } catch (...) {
        DetachFromSet();
        throw;
    }
    DetachFromSet();
}

// A Close that can be tried again: when saving fails, the index is open and attached as before and
// the exception goes on to the caller. On success it stays closed.
void CPSortableResourceIndex::SaveClosing() {
    if (mClosed)
        return;
    // Close sets mSet to null even when it throws, so the pointer is kept here for attaching
    // again.
    CPResourceSet* const set = mSet;
    try {
        Close();
    } catch (...) {
        mClosed = false;
        mSet = set;
        AttachToSet();
        throw;
    }
}

void CPSortableResourceIndex::LoadItems() {
    // A missing or unreadable record leaves the array empty; the rebuild fills it.
    mOrderSet->GetArray(mRecordID, mItems);
    ItemsChanged();
}

void CPSortableResourceIndex::SaveItems(CPResourceSet& orderSet, ConstStringPtr name) {
    const std::vector<std::uint8_t> bytes = orderSet.FlattenForStorage(mItems);
    orderSet.StoreRecord(mRecordID, name, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
}

void CPSortableResourceIndex::Load() {
    LoadItems();
    Rebuild();
}

void CPSortableResourceIndex::Save() {
    SaveTo(*mOrderSet);
}

// Writes under the same record id into whichever order set is given; Save passes the index's own.
// It needs mSet for the name, so it has to run before the index is detached.
void CPSortableResourceIndex::SaveTo(CPResourceSet& orderSet) {
    Str255 name;
    mSet->GetTypeName(name);
    SaveItems(orderSet, name);
}

void CPSortableResourceIndex::Rebuild() {
    // The position does not advance after a removal, because the next item has moved into the
    // freed place.
    for (std::int32_t i = 1; i <= RawCount();) {
        const CPHierResourceItem item = ItemAt(i);
        if (item.level == 0 && mSet->Exists(item.id))
            ++i;
        else
            mItems.RemoveItemAt(static_cast<std::uint32_t>(i));
    }
    // What is left is records only, no marker: the missing ones go last, in storage order. The
    // listed ids are marked in the listing that Insert keeps, as a walk of the order per record
    // grows with its square and a table of them costs a node per record.
    mListing.ids.assign(65536, false);
    mListing.marker = 0;
    const auto list = [this](std::int16_t id, std::int32_t position) {
        // The cast maps negative ids into the upper half of the table, -1 to slot 65535, so 65536
        // slots cover the 16-bit range.
        mListing.ids[static_cast<std::uint16_t>(id)] = true;
        if (id == 0 && mListing.marker == 0)
            mListing.marker = position;
    };
    bool distinct = true;
    for (std::int32_t i = 1; i <= RawCount(); ++i) {
        const std::int16_t id = ItemAt(i).id;
        // Tested before the id is marked, so a repeated id meets its own earlier mark. Counts
        // alone would not do: an order 5, 7, 5 is as long as a set of 5, 7, 9 yet lacks 9. The
        // repeated 5 clears the flag and the walk below adds 9.
        distinct = distinct && !mListing.ids[static_cast<std::uint16_t>(id)];
        list(id, i);
    }
    mListing.valid = true;
    const std::int32_t count = mSet->CountResources();
    // As many distinct records as the set holds, each of them there: the order lists them all, and
    // a walk of the set would add none.
    if (distinct && RawCount() == count)
        return;
    for (std::int32_t i = 1; i <= count; ++i) {
        const std::int16_t id = mSet->GetIDAt(i, false);
        if (!mListing.ids[static_cast<std::uint16_t>(id)]) {
            mItems.AddItem(CPHierResourceItem{0, id, 0});
            list(id, RawCount());
        }
    }
}

void CPSortableResourceIndex::Validate() {
    if (RawCount() != mSet->CountResources())
        Rebuild();
}

std::int32_t CPSortableResourceIndex::Count() {
    return RawCount();
}

// Validates once for a whole walk: until the matching EndWalk, GetIDAt skips the check, so no
// rebuild from there shifts positions halfway. Walks may nest.
void CPSortableResourceIndex::BeginWalk() {
    if (mWalks == 0)
        Validate();
    // Raised after Validate, so that a throwing rebuild does not leave a walk open.
    ++mWalks;
}

// A call without a matching BeginWalk is ignored rather than taking the count below zero.
void CPSortableResourceIndex::EndWalk() {
    if (mWalks > 0)
        --mWalks;
}

std::int16_t CPSortableResourceIndex::GetIDAt(std::int32_t position) {
    if (mWalks == 0)
        Validate();
    // A position out of range gives a beep and id 0, not an exception as an unknown id does in
    // IndexOf.
    if (position < 1 || position > RawCount()) {
        Beep();
        return 0;
    }
    return ItemAt(position).id;
}

std::int32_t CPSortableResourceIndex::IndexOf(std::int16_t id) {
    const std::int32_t position = FindRawItem(0, id);
    if (position == 0)
        ThrowAbsent();
    return position;
}

// Makes room ahead of a run of insertions. Zero and negative counts are left out, as a negative
// one would become huge in the cast.
void CPSortableResourceIndex::Expect(std::int32_t count) {
    if (count > 0)
        mItems.Reserve(static_cast<std::uint32_t>(count));
}

// Returns true when the id was already listed, without moving it; unlike the sorted index,
// outPosition then receives its existing place. The name plays no part.
bool CPSortableResourceIndex::Insert(std::int16_t id, ConstStringPtr, std::int32_t position,
                                     std::int32_t* outPosition) {
    std::int32_t marker = 0;
    std::int32_t at = FindRawItemAndMarker(id, marker);
    const bool listed = at != 0;
    if (!listed) {
        const CPHierResourceItem item{0, id, 0};
        if (position <= 0) {
            // Without a position the record goes to the end, or in a tree to the marker's place,
            // pushing the marker and the unplaced children down. With the marker at 3, the record
            // lands at 3 and the marker at 4.
            at = marker != 0 ? marker : RawCount() + 1;
        } else {
            // A position past the end is cut back to the end: 10 in an order of 4 items becomes 5.
            at = std::min(position, RawCount() + 1);
        }
        mItems.InsertItemAt(static_cast<std::uint32_t>(at), item);
        // Updating the listing in place spares a run of insertions from refilling it each time. An
        // id of 0 could be a marker itself, so that case takes the general way.
        if (mListing.valid && id != 0) {
            mListing.ids[static_cast<std::uint16_t>(id)] = true;
            if (mListing.marker != 0 && at <= mListing.marker)
                ++mListing.marker;
        } else {
            ItemsChanged();
        }
    }
    if (outPosition != nullptr)
        *outPosition = at;
    return listed;
}

void CPSortableResourceIndex::Remove(std::int16_t id) {
    const std::int32_t position = FindRawItem(0, id);
    if (position != 0)
        mItems.RemoveItemAt(static_cast<std::uint32_t>(position));
    ItemsChanged();
}

void CPSortableResourceIndex::Move(std::int32_t from, std::int32_t to) {
    if (from == to)
        return;
    // Compared as unsigned, a negative target counts as very large and so also means the last
    // position.
    if (static_cast<std::uint32_t>(to) > static_cast<std::uint32_t>(RawCount()))
        to = RawCount();
    const CPHierResourceItem item = ItemAt(from);
    const bool isMarker = item.level == 0 && item.id == 0;
    // A child cannot go to position 1, where no record would stand above it, and the marker stays
    // where it is.
    if ((item.level >= 1 && to == 1) || isMarker) {
        Beep();
        return;
    }
    if (item.level == 0) {
        const std::int32_t marker = FindRawItem(0, 0);
        // A record stays ahead of the marker: with the marker at 6, a target of 9 becomes 5.
        if (marker != 0)
            to = std::min(to, marker - 1);
    }
    mItems.MoveItem(static_cast<std::uint32_t>(from), static_cast<std::uint32_t>(to));
    ItemsChanged();
}

void CPSortableResourceIndex::Sort() {
    SortByKeys<SortKey>([this](std::int16_t id, SortKey& key) { ReadSortKey(id, key); },
                        [this](const SortKey& key1, const SortKey& key2) { return CompareKeys(key1, key2); });
}

int CPSortableResourceIndex::CompareRecords(ConstStringPtr name1, const void* data1, std::uint32_t size1,
                                            ConstStringPtr name2, const void* data2, std::uint32_t size2) {
    return mSet->CompareNames(name1, data1, size1, name2, data2, size2);
}

// Changes the item in place, and only for an encoding that swaps integers: a level of 1 then
// becomes 0x0100.
void CPSortableResourceIndex::EncodeItem(CPHierResourceItem& item, const CPDataEncoding& encoding) const {
    if (!CPDataEncoding::SwapsIntegers(encoding))
        return;
    item.level = static_cast<std::int16_t>(SwapInt16(static_cast<std::uint16_t>(item.level)));
    item.id = static_cast<std::int16_t>(SwapInt16(static_cast<std::uint16_t>(item.id)));
    item.value = SwapInt32(item.value);
}

void CPSortableResourceIndex::DecodeItem(CPHierResourceItem& item, const CPDataEncoding& encoding) const {
    // A byte swap is its own inverse.
    EncodeItem(item, encoding);
}

void CPSortableResourceIndex::ReadSortKey(std::int16_t id, SortKey& key) {
    // The buffer is cut to the length ReadRecord returns, because CompareKeys takes the record's
    // size from the vector.
    key.record.resize(mSet->ReadRecord(id, key.record));
    mSet->GetName(id, key.name);
}

int CPSortableResourceIndex::CompareKeys(const SortKey& key1, const SortKey& key2) {
    // An empty record is passed as a null pointer with size 0, so a comparison has to look at the
    // size first.
    const auto data = [](const SortKey& key) { return key.record.empty() ? nullptr : key.record.data(); };
    return CompareRecords(key1.name, data(key1), static_cast<std::uint32_t>(key1.record.size()), key2.name,
                          data(key2), static_cast<std::uint32_t>(key2.record.size()));
}

// Uses the same key reading and comparison as Sort, so both agree on the order, but reads both
// records anew on each call.
int CPSortableResourceIndex::CompareItems(const CPHierResourceItem& item1, const CPHierResourceItem& item2) {
    SortKey key1;
    SortKey key2;
    ReadSortKey(item1.id, key1);
    ReadSortKey(item2.id, key2);
    return CompareKeys(key1, key2);
}

// Returns a position from 1, or 0 when nothing matches. The level is part of the key because a
// record and a child may share an id; level 0 with id 0 finds the marker.
std::int32_t CPSortableResourceIndex::FindRawItem(std::int16_t level, std::int16_t id) const {
    CPHierResourceItem key{level, id, 0};
    std::uint32_t index = 0;
    const bool found = mItems.FindItem(&key, nullptr,
                                       [](void* context, const void* element, std::uint32_t, void*) {
                                           const auto* wanted = static_cast<const CPHierResourceItem*>(context);
                                           CPHierResourceItem item;
                                           // Copied out because the element arrives as an untyped
                                           // pointer, with no promise of alignment.
                                           std::memcpy(&item, element, sizeof item);
                                           return item.level == wanted->level && item.id == wanted->id;
                                       },
                                       &index);
    return found ? static_cast<std::int32_t>(index) : 0;
}

// Refills the listing when it is no longer valid; child ids are left out. FindRawItemAndMarker
// takes an unmarked id as absent without looking at the array, so a change to mItems that left a
// stale listing marked valid could let Insert list a record twice.
const CPSortableResourceIndex::Listing& CPSortableResourceIndex::CurrentListing() const {
    if (!mListing.valid) {
        mListing.ids.assign(65536, false);
        mListing.marker = 0;
        for (std::int32_t i = 1; i <= RawCount(); ++i) {
            const CPHierResourceItem item = ItemAt(i);
            if (item.level != 0)
                continue;
            mListing.ids[static_cast<std::uint16_t>(item.id)] = true;
            if (item.id == 0 && mListing.marker == 0)
                mListing.marker = i;
        }
        mListing.valid = true;
    }
    return mListing;
}

// Adding a record to a long order needs both positions: one walk, not two, and none for a record
// that the order does not hold yet.
std::int32_t CPSortableResourceIndex::FindRawItemAndMarker(std::int16_t id, std::int32_t& marker) const {
    // On a return of 0, marker is the marker's position or 0. When the record is found, the walk
    // has stopped there and marker may be 0 although one follows.
    const Listing& listing = CurrentListing();
    if (!listing.ids[static_cast<std::uint16_t>(id)]) {
        marker = listing.marker;
        return 0;
    }
    struct Walk {
        std::int16_t id;
        std::int32_t at;
        std::int32_t marker;
    } walk{id, 0, 0};
    mItems.FindItem(&walk, nullptr, [](void* context, const void* element, std::uint32_t index, void*) {
        auto* state = static_cast<Walk*>(context);
        CPHierResourceItem item;
        std::memcpy(&item, element, sizeof item);
        if (item.level == 0) {
            if (item.id == state->id && state->at == 0)
                state->at = static_cast<std::int32_t>(index);
            if (item.id == 0 && state->marker == 0)
                state->marker = static_cast<std::int32_t>(index);
        }
        // The marker matters only while the record is not found.
        return state->at != 0;
    });
    marker = walk.marker;
    return walk.at;
}

// Returns a copy: a changed item has to be written back with SetItem.
CPHierResourceItem CPSortableResourceIndex::ItemAt(std::int32_t position) const {
    CPHierResourceItem item{};
    mItems.GetItem(static_cast<std::uint32_t>(position), item);
    return item;
}

// Tree.

CPHierarchicResourceIndex::CPHierarchicResourceIndex(CPResourceSet* set, CPResourceSet* orderSet,
                                                     std::int16_t recordID)
    : CPHierarchicResourceIndex(set, orderSet, recordID, Deferred{}) {
    OpenIndex();
}

CPHierarchicResourceIndex::CPHierarchicResourceIndex(CPResourceSet* set, CPResourceSet* orderSet,
                                                     std::int16_t recordID, Deferred)
    : CPSortableResourceIndex(set, orderSet, recordID, Deferred{}) {
    mTypeName[0] = 0;
}

CPHierarchicResourceIndex::~CPHierarchicResourceIndex() {
    // Here Close is still the tree's own.
    CloseQuietly();
}

void CPHierarchicResourceIndex::OpenIndex() {
    CPSortableResourceIndex::OpenIndex();
    mSet->GetTypeName(mTypeName);
}

void CPHierarchicResourceIndex::Close() {
    if (mClosed)
        return;
    // The name the set gives now: a set built over the tree closes it while it still answers with
    // its own title, which it could not give yet when the tree opened.
    mSet->GetTypeName(mTypeName);
    // The marker and what follows it are not saved, as Rebuild derives them again from the
    // sub-item set. This has to come before the base Close, which saves.
    DropUnplaced();
    CPSortableResourceIndex::Close();
}

void CPHierarchicResourceIndex::DropUnplaced() {
    const std::int32_t marker = FindRawItem(0, 0);
    // With the marker at 5, the first 4 items stay.
    if (marker != 0)
        mItems.SetCount(static_cast<std::uint32_t>(marker - 1));
    ItemsChanged();
}

void CPHierarchicResourceIndex::SaveTo(CPResourceSet& orderSet) {
    SaveItems(orderSet, mTypeName);
}

// The children move up into the freed position, so the loop removes at the same place until the
// next level 0 item. Called on the marker, it takes the unplaced children with it.
void CPHierarchicResourceIndex::DeleteWithChildren(std::int32_t position) {
    mItems.RemoveItemAt(static_cast<std::uint32_t>(position));
    while (position <= RawCount() && ItemAt(position).level >= 1)
        mItems.RemoveItemAt(static_cast<std::uint32_t>(position));
    ItemsChanged();
}

// With records 10 and 20 and sub-items 1, 2 and 3, a stored order of 10, 1, 20, 9 (1 and 9 being
// children) becomes 10, 1, 20, marker, 2, 3.
void CPHierarchicResourceIndex::Rebuild() {
    // Children before any record, the marker with the unplaced children and vanished records
    // with their children go; children under a record are marked placed.
    for (std::int32_t i = 1; i <= RawCount();) {
        CPHierResourceItem item = ItemAt(i);
        if (item.level >= 1) {
            if (i == 1) {
                while (RawCount() >= 1 && ItemAt(1).level >= 1)
                    mItems.RemoveItemAt(1);
                ItemsChanged();
                continue;
            }
            item.value = kPlacedChild;
            mItems.SetItem(static_cast<std::uint32_t>(i), item);
            ItemsChanged();
            ++i;
        } else if (item.id == 0 || !mSet->Exists(item.id)) {
            DeleteWithChildren(i);
        } else {
            ++i;
        }
    }
    const std::int32_t count = mSet->CountResources();
    // Insert passes over the records already listed. The marker is gone at this point, so the
    // missing ones go to the end of the array, and the marker follows them below.
    for (std::int32_t i = 1; i <= count; ++i)
        Insert(mSet->GetIDAt(i, false), nullptr, 0, nullptr);

    CPResourceSet* subItems = SubItemSet();
    if (subItems == nullptr)
        return;
    if (FindRawItem(0, 0) == 0)
        mItems.AddItem(CPHierResourceItem{0, 0, 0});
    const std::int32_t children = subItems->CountResources();
    for (std::int32_t j = 1; j <= children; ++j) {
        const std::int16_t child = subItems->GetIDAt(j, true);
        // The value 0 tells an unplaced child from one standing under a record, which carries
        // kPlacedChild.
        if (FindRawItem(1, child) == 0)
            mItems.AddItem(CPHierResourceItem{1, child, 0});
    }
    // Children that vanished from the sub-item set go last, along with items deeper than level 1.
    for (std::int32_t i = 1; i <= RawCount();) {
        const CPHierResourceItem item = ItemAt(i);
        if (item.level == 0 || (item.level == 1 && subItems->Exists(item.id)))
            ++i;
        else
            mItems.RemoveItemAt(static_cast<std::uint32_t>(i));
    }
    ItemsChanged();
}

void CPHierarchicResourceIndex::Validate() {
    std::int32_t expected = mSet->CountResources();
    // The extra 1 is the marker: 2 records and 3 sub-items make 2 + 3 + 1 = 6 items.
    if (CPResourceSet* subItems = SubItemSet())
        expected += subItems->CountResources() + 1;
    if (RawCount() != expected)
        Rebuild();
}

std::int32_t CPHierarchicResourceIndex::Count() {
    return CountItems(false);
}

// With children, the rows before the marker are counted: 10, 1, 20, marker, 2, 3 gives 3, and 2
// without children.
std::int32_t CPHierarchicResourceIndex::CountItems(bool withChildren) {
    Validate();
    return withChildren ? PlacedCount() : mSet->CountResources();
}

std::int32_t CPHierarchicResourceIndex::PlacedCount() const {
    const std::int32_t marker = FindRawItem(0, 0);
    return marker != 0 ? marker - 1 : RawCount();
}

// The position counts records alone: in 10, 1, 20, marker, 2, 3 position 2 is record 20, the third
// item. Without sub-items, items and records coincide and the array is read directly.
std::int16_t CPHierarchicResourceIndex::GetIDAt(std::int32_t position) {
    Validate();
    if (RawCount() == 0)
        ThrowAbsent();
    if (!SetHasSubItems())
        return ItemAt(position).id;
    std::int32_t ordinal = 0;
    for (std::int32_t i = 1; i <= RawCount(); ++i) {
        const CPHierResourceItem item = ItemAt(i);
        if (item.level == 0 && item.id != 0 && ++ordinal == position)
            return item.id;
    }
    ThrowAbsent();
}

// Gives the record's rank among the records, not its place in the array, matching what GetIDAt
// accepts.
std::int32_t CPHierarchicResourceIndex::IndexOf(std::int16_t id) {
    Validate();
    if (!SetHasSubItems())
        return CPSortableResourceIndex::IndexOf(id);
    std::int32_t ordinal = 0;
    for (std::int32_t i = 1; i <= RawCount(); ++i) {
        const CPHierResourceItem item = ItemAt(i);
        if (item.level != 0)
            continue;
        ++ordinal;
        if (item.id == id)
            return ordinal;
    }
    ThrowAbsent();
}

void CPHierarchicResourceIndex::Remove(std::int16_t id) {
    const std::int32_t position = FindRawItem(0, id);
    if (position == 0 || !SetHasSubItems()) {
        CPSortableResourceIndex::Remove(id);
        return;
    }
    // Its children lose their parent, not their place in the tree: they join the unplaced ones,
    // as a rebuild would put them, rather than fall under the record before or open the tree.
    std::vector<CPHierResourceItem> children;
    // Copied before the deletion below takes them away, and with value 0, as they are now
    // unplaced.
    for (std::int32_t i = position + 1; i <= RawCount() && ItemAt(i).level >= 1; ++i)
        children.push_back(CPHierResourceItem{ItemAt(i).level, ItemAt(i).id, 0});
    DeleteWithChildren(position);
    // The marker has to stand before the children are appended. Removing 10 from 10, 1, 20,
    // marker, 2, 3 leaves 20, marker, 2, 3, 1.
    if (FindRawItem(0, 0) == 0)
        mItems.AddItem(CPHierResourceItem{0, 0, 0});
    for (const CPHierResourceItem& child : children)
        mItems.AddItem(child);
    ItemsChanged();
}

// Sort keys are read from the record set by id, but a child's id belongs to the sub-item set, and
// sorting single items would part children from their records.
bool CPHierarchicResourceIndex::CanSort() {
    return !SetHasSubItems();
}

// A place in the array, children included, unlike the rank IndexOf gives; an unknown record
// throws.
std::int32_t CPHierarchicResourceIndex::ParentPosition(std::int16_t parent) {
    const std::int32_t position = FindRawItem(0, parent);
    if (position == 0)
        ThrowAbsent();
    return position;
}

std::int32_t CPHierarchicResourceIndex::CountChildren(std::int16_t parent) {
    Validate();
    const std::int32_t at = ParentPosition(parent);
    std::int32_t children = 0;
    // The bound is tested before the next item is read, so the last record's children may end with
    // the array.
    while (at + children < RawCount() && ItemAt(at + children + 1).level != 0)
        ++children;
    return children;
}

std::int16_t CPHierarchicResourceIndex::GetChildID(std::int16_t parent, std::int32_t n) {
    Validate();
    const std::int32_t at = ParentPosition(parent);
    // A first bound against the array's end; the loop then makes sure that no other record or the
    // marker lies on the way. For record 10 in 10, 1, 20, the second child would be 20 itself, so
    // it throws.
    if (n < 1 || n > RawCount() - at)
        ThrowAbsent();
    for (std::int32_t k = 1; k <= n; ++k)
        if (ItemAt(at + k).level == 0)
            ThrowAbsent();
    return ItemAt(at + n).id;
}

// Sets n to the distance from the parent, the number GetChildID takes. A child under another
// record gives false; an unknown parent throws.
bool CPHierarchicResourceIndex::FindChild(std::int16_t parent, std::int16_t child, std::int32_t* n) {
    Validate();
    const std::int32_t at = ParentPosition(parent);
    for (std::int32_t i = at + 1; i <= RawCount(); ++i) {
        const CPHierResourceItem item = ItemAt(i);
        if (item.level == 0)
            return false;
        if (item.level == 1 && item.id == child) {
            if (n != nullptr)
                *n = i - at;
            return true;
        }
    }
    return false;
}

std::int32_t CPHierarchicResourceIndex::IndexOfItem(std::int16_t id, bool withChildren) {
    Validate();
    // A placed item takes one row, so the place in the array is the row and the record-by-record
    // sum of the base class is not needed. A child's id is not found here; FindChildItem looks for
    // those.
    if (withChildren && SetHasSubItems())
        return ParentPosition(id);
    return IndexOf(id);
}

std::int16_t CPHierarchicResourceIndex::GetItemAt(std::int32_t position, bool withChildren, bool* isChild) {
    if (isChild != nullptr)
        *isChild = false;
    if (!withChildren || !SetHasSubItems())
        return GetIDAt(position);
    Validate();
    // The rows are the records and their children: the marker and the unplaced children are none.
    if (position < 1 || position > PlacedCount())
        ThrowAbsent();
    const CPHierResourceItem item = ItemAt(position);
    if (isChild != nullptr)
        *isChild = item.level > 0;
    return item.id;
}

// Finds unplaced children too. Their position lies past the marker, where GetItemAt throws: child
// 2 in 10, 1, 20, marker, 2, 3 is reported at 5.
bool CPHierarchicResourceIndex::FindChildItem(std::int16_t child, std::int32_t* position) {
    Validate();
    const std::int32_t at = FindRawItem(1, child);
    if (at == 0)
        return false;
    if (position != nullptr)
        *position = at;
    return true;
}
