#pragma once
// Orders of a resource set other than the storage's: by name (in memory only), chosen by the user
// (kept in a record of an order set), or a two-level tree whose second level holds the records of
// another set. The set calls its index directly; the index never listens to the set.

#include "framework/foundation/core/CPArray.h"
#include "framework/foundation/core/CPRangeSort.h"
#include "framework/foundation/text/CPTypes.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

class CPResourceSet;
struct CPDataEncoding;

// An array whose elements convert to and from their stored form through given functions.
template <typename Item>
class CPConvertingArray_T : public CPArray_T<Item> {
public:
    using Convert = std::function<void(Item& item, const CPDataEncoding& encoding)>;

    CPConvertingArray_T(Convert encode, Convert decode)
        : CPArray_T<Item>(5), mEncode(std::move(encode)), mDecode(std::move(decode)) {}

    using CPArray_T<Item>::DecodeItem;
    using CPArray_T<Item>::EncodeItem;
    void EncodeItem(Item& item, const CPDataEncoding& encoding) const override { mEncode(item, encoding); }
    void DecodeItem(Item& item, const CPDataEncoding& encoding) const override { mDecode(item, encoding); }

private:
    Convert mEncode;
    Convert mDecode;
};

// The indexed set must outlive its index.
class CPResourceSetIndex {
public:
    explicit CPResourceSetIndex(CPResourceSet* set) : mSet(set) {}
    CPResourceSetIndex(const CPResourceSetIndex&) = delete;
    CPResourceSetIndex& operator=(const CPResourceSetIndex&) = delete;
    // Leaves the set without index when this is its index.
    virtual ~CPResourceSetIndex();

    virtual void Load() {}
    virtual void Save() {}
    // Stores what closing stores and closes, at the end of the set's document: the close that
    // comes with its going then stores nothing more.
    virtual void SaveClosing() { Save(); }
    // The order as it stands, stored as the record Save writes but into another document's order
    // set (a copy's), this index's own left as it is.
    virtual void SaveTo(CPResourceSet&) {}
    virtual void Rebuild() {}
    virtual void Validate() {}
    // Between them, only GetIDAt is asked and nothing changes: an index that checks itself against
    // the storage at each GetIDAt may check once, at the start.
    virtual void BeginWalk() {}
    virtual void EndWalk() {}
    virtual std::int32_t Count() { return 0; }
    virtual std::int16_t GetIDAt(std::int32_t) { return 0; }
    virtual std::int32_t IndexOf(std::int16_t) { return 0; }
    // True when the id was listed already; the position out gives where it stands.
    virtual bool Insert(std::int16_t, ConstStringPtr, std::int32_t, std::int32_t*) { return false; }
    // Room for `count` items, so that a merge adding thousands grows the list once.
    virtual void Expect(std::int32_t) {}
    virtual void Remove(std::int16_t) {}
    virtual bool CanMove() { return false; }
    virtual void Move(std::int32_t, std::int32_t) {}
    virtual bool CanSort() { return false; }
    virtual void Sort() {}
    virtual std::int32_t CountChildren(std::int16_t) { return 0; }
    virtual std::int16_t GetChildID(std::int16_t, std::int32_t) { return 0; }
    virtual bool FindChild(std::int16_t, std::int16_t, std::int32_t*) { return false; }
    // The walks over the set's records in index order and their children.
    virtual bool FindParent(std::int16_t child, std::int16_t* parent);
    virtual bool FindChildPosition(std::int16_t child, std::int32_t* n);
    virtual std::int32_t CountItems(bool withChildren);
    virtual std::int32_t IndexOfItem(std::int16_t id, bool withChildren);
    virtual std::int16_t GetItemAt(std::int32_t position, bool withChildren, bool* isChild);
    virtual bool FindChildItem(std::int16_t, std::int32_t*) { return false; }

    CPResourceSet* GetIndexedSet() const { return mSet; }

protected:
    // Attaches this index to its set.
    void AttachToSet();
    // Leaves the set without index (when this is its index) and forgets it.
    void DetachFromSet();
    bool SetHasSubItems() const;
    CPResourceSet* SubItemSet() const;

    CPResourceSet* mSet;
};

// The record ids by name, rebuilt from the set; a newcomer goes after the names equal to its own,
// and a rename moves nothing until the next rebuild.
class CPSortedResourceIndex : public CPResourceSetIndex {
public:
    // Rebuilds, then attaches itself.
    explicit CPSortedResourceIndex(CPResourceSet* set);

    void Rebuild() override;
    void Validate() override;
    std::int32_t Count() override;
    // A bad position throws CPException 7.
    std::int16_t GetIDAt(std::int32_t position) override;
    std::int32_t IndexOf(std::int16_t id) override;
    bool Insert(std::int16_t id, ConstStringPtr name, std::int32_t position, std::int32_t* outPosition) override;
    void Remove(std::int16_t id) override;
    // -1, 0 or 1: case-sensitive, by the decomposed characters.
    virtual int CompareNames(ConstStringPtr name1, ConstStringPtr name2);

    const CPArray_T<std::int16_t>& GetIDs() const { return mIDs; }

protected:
    struct Deferred {};
    // For a set that is its own index: the set opens it once its set part is whole, and closes
    // it before its set part goes. The order set and record id are not used.
    CPSortedResourceIndex(CPResourceSet* set, CPResourceSet*, std::int16_t, Deferred) : CPResourceSetIndex(set) {}
    // Rebuilds, then attaches itself.
    void OpenIndex();
    void CloseIndex() { DetachFromSet(); }

private:
    CPArray_T<std::int16_t> mIDs{5};
};

// One item of a user order or tree: level 0 a record of the set (id 0: the end marker), level 1
// a record of the sub-item set; value 100 marks a child placed under a record.
struct CPHierResourceItem {
    std::int16_t level;
    std::int16_t id;
    std::uint32_t value;
};
static_assert(sizeof(CPHierResourceItem) == 8, "the stored item is 8 bytes");

// A user order kept as a record of an order set: a flattened array of items with a 2-byte count
// (a 4-byte one is read), in the storage's byte order, named with the set's type name.
class CPSortableResourceIndex : public CPResourceSetIndex {
public:
    static constexpr std::uint32_t kPlacedChild = 100;

    // Reads the stored order (a missing or unreadable record gives an empty one), rebuilds it
    // against the set and attaches itself. The order set must outlive the index.
    CPSortableResourceIndex(CPResourceSet* set, CPResourceSet* orderSet, std::int16_t recordID);
    // Closes, unless already closed; a failure is dropped here.
    ~CPSortableResourceIndex() override;

    void Load() override;
    void Save() override;
    void SaveTo(CPResourceSet& orderSet) override;
    void Rebuild() override;
    void Validate() override;
    void BeginWalk() override;
    void EndWalk() override;
    std::int32_t Count() override;
    // Outside the order: the alert sound and 0.
    std::int16_t GetIDAt(std::int32_t position) override;
    std::int32_t IndexOf(std::int16_t id) override;
    bool Insert(std::int16_t id, ConstStringPtr name, std::int32_t position, std::int32_t* outPosition) override;
    void Expect(std::int32_t count) override;
    void Remove(std::int16_t id) override;
    bool CanMove() override { return true; }
    // Positions in the raw item array. A child never goes first and a record never passes the
    // end marker; a refused move sounds the alert and changes nothing.
    void Move(std::int32_t from, std::int32_t to) override;
    bool CanSort() override { return true; }
    void Sort() override;

    virtual int CompareRecords(ConstStringPtr name1, const void* data1, std::uint32_t size1, ConstStringPtr name2,
                               const void* data2, std::uint32_t size2);
    virtual void EncodeItem(CPHierResourceItem& item, const CPDataEncoding& encoding) const;
    virtual void DecodeItem(CPHierResourceItem& item, const CPDataEncoding& encoding) const;
    // What an item's place in the sort is decided on: its name and record (empty when only the
    // name counts), read once per sort rather than once per comparison.
    struct SortKey {
        Str255 name{};
        std::vector<std::uint8_t> record;
    };
    virtual void ReadSortKey(std::int16_t id, SortKey& key);
    int CompareKeys(const SortKey& key1, const SortKey& key2);
    int CompareItems(const CPHierResourceItem& item1, const CPHierResourceItem& item2);
    // Saves and leaves the set, once; errors of the order set pass on. A set that is its own
    // index calls it before its set part goes.
    virtual void Close();
    // Close, left open when the store fails: the close at the set's going tries again.
    void SaveClosing() override;

    const CPArray_T<CPHierResourceItem>& GetItems() const { return mItems; }

protected:
    struct Deferred {};
    // For a set that is its own index, and for the tree: OpenIndex once the object is whole.
    CPSortableResourceIndex(CPResourceSet* set, CPResourceSet* orderSet, std::int16_t recordID, Deferred);
    // Loads, rebuilds and attaches itself.
    void OpenIndex();
    void CloseIndex() { Close(); }
    // Close for the destructors: nothing can report a failure from there (SaveIndex can).
    void CloseQuietly();
    // Reads the stored record into the array (emptied first).
    void LoadItems();
    void SaveItems(CPResourceSet& orderSet, ConstStringPtr name);

    // Raw position of the item, 0 when absent.
    std::int32_t FindRawItem(std::int16_t level, std::int16_t id) const;
    // The level-0 record's position, else 0 and the end marker's position (0 without one).
    std::int32_t FindRawItemAndMarker(std::int16_t id, std::int32_t& marker) const;
    CPHierResourceItem ItemAt(std::int32_t position) const;
    std::int32_t RawCount() const { return static_cast<std::int32_t>(mItems.GetCount()); }
    // To be called after any change of the items but an insertion through Insert.
    void ItemsChanged() { mListing.valid = false; }
    // Sorts the items on keys read once each, `read(id, key)`, and found by their id in constant
    // time, compared by `compare(key1, key2)`: a sort compares each item many times over.
    template <typename Key, typename Read, typename Compare>
    void SortByKeys(Read read, Compare compare) {
        const auto count = static_cast<std::uint32_t>(RawCount());
        std::vector<std::int16_t> ids(count);
        for (std::uint32_t i = 0; i < count; ++i)
            ids[i] = ItemAt(static_cast<std::int32_t>(i + 1)).id;
        struct Keys {
            Keys(Read& reader, Compare& comparer, const std::vector<std::int16_t>& ids)
                : read(reader), compare(comparer) {
                // Places only for the ids from the least to the greatest: a table of every id
                // cost a quarter of a megabyte, fresh pages, for each sort.
                std::uint16_t last = 0;
                for (const std::int16_t id : ids) {
                    first = std::min(first, static_cast<std::uint16_t>(id));
                    last = std::max(last, static_cast<std::uint16_t>(id));
                }
                places.assign(ids.empty() ? 0 : std::size_t{last} - first + 1u, -1);
                keys.reserve(ids.size());
            }
            Read& read;
            Compare& compare;
            std::uint16_t first = 0xFFFF;
            std::vector<std::int32_t> places;
            std::vector<Key> keys;
            std::int32_t& PlaceOf(std::int16_t id) { return places[static_cast<std::uint16_t>(id) - first]; }
            std::size_t Of(std::int16_t id) {
                std::int32_t& place = PlaceOf(id);
                if (place < 0) {
                    read(id, keys.emplace_back());
                    place = static_cast<std::int32_t>(keys.size() - 1);
                }
                return static_cast<std::size_t>(place);
            }
        } keys(read, compare, ids);
        if (ReadKeysInIDOrder(keys, ids)) {
            // Every key read: the array's own sort run on the items' positions, each comparison a
            // direct one between their keys, then the items put in that order. A comparison that
            // throws leaves the order part sorted, as the array's sort does.
            std::vector<std::uint32_t> order(count);
            std::vector<const Key*> keyAt(count);
            for (std::uint32_t i = 0; i < count; ++i) {
                order[i] = i;
                keyAt[i] = &keys.keys[keys.Of(ids[i])];
            }
            std::uint32_t pivot = 0;
            try {
                // Items already in strictly increasing order are where that sort leaves them, as an
                // account's list is at each opening that brings it nothing new; equal neighbours
                // may trade places.
                std::uint32_t next = 1;
                while (next < count && compare(*keyAt[next - 1], *keyAt[next]) < 0)
                    ++next;
                if (next < count)
                    SortRanges(
                        count, [&](std::uint32_t at) { pivot = order[at - 1]; },
                        [&](std::uint32_t i) { return compare(*keyAt[pivot], *keyAt[order[i - 1]]); },
                        [&](std::uint32_t i, std::uint32_t j) { std::swap(order[i - 1], order[j - 1]); });
            } catch (...) {
            }
            mItems.Reorder(order);
        } else {
            mItems.Sort(&keys,
                        [](const CPHierResourceItem& a, const CPHierResourceItem& b, std::uint32_t, void* context) {
                            auto* prepared = static_cast<Keys*>(context);
                            const std::size_t key1 = prepared->Of(a.id);
                            const std::size_t key2 = prepared->Of(b.id);
                            return prepared->compare(prepared->keys[key1], prepared->keys[key2]);
                        });
        }
        ItemsChanged();
    }

    // Reads the key of each id of the items, in increasing order, their places (by id, -1 for
    // none) marked first with -2: a set's store keeps its records mostly in the order of their
    // ids, so they come one after the other rather than at the sort's random steps. True when
    // every id was read; a read that fails stops the walk, and leaves the rest to the sort, as do
    // fewer than two items.
    template <typename Keys>
    static bool ReadKeysInIDOrder(Keys& keys, const std::vector<std::int16_t>& ids) {
        if (ids.size() < 2)
            return false;
        for (const std::int16_t id : ids)
            keys.PlaceOf(id) = kUnread;
        try {
            for (std::size_t at = 0; at < keys.places.size(); ++at)
                if (keys.places[at] == kUnread)
                    keys.Of(static_cast<std::int16_t>(static_cast<std::uint16_t>(at + keys.first)));
        } catch (...) {
            return false;
        }
        return true;
    }
    static constexpr std::int32_t kUnread = -2;

    CPConvertingArray_T<CPHierResourceItem> mItems{
        [this](CPHierResourceItem& item, const CPDataEncoding& encoding) { EncodeItem(item, encoding); },
        [this](CPHierResourceItem& item, const CPDataEncoding& encoding) { DecodeItem(item, encoding); }};
    CPResourceSet* mOrderSet;
    std::int16_t mRecordID;
    bool mClosed = false;

private:
    // The records' ids in the order and the end marker's position, made by one walk and kept by
    // Insert: adding thousands of records one by one walked the whole order for each of them.
    struct Listing {
        bool valid = false;
        std::vector<bool> ids;
        std::int32_t marker = 0;
    };
    const Listing& CurrentListing() const;
    mutable Listing mListing;
    // Walks under way (BeginWalk): checked against the storage at the first one's start.
    int mWalks = 0;
};

// A tree of two levels: the set's records, each followed by its children from the sub-item set,
// then the end marker and the children placed under no record. The stored record keeps neither
// the marker nor the unplaced children; they come back at every rebuild.
class CPHierarchicResourceIndex : public CPSortableResourceIndex {
public:
    // As the user order, and keeps the set's type name for the stored record.
    CPHierarchicResourceIndex(CPResourceSet* set, CPResourceSet* orderSet, std::int16_t recordID);
    // Drops the marker and the unplaced children, then saves, unless already closed.
    ~CPHierarchicResourceIndex() override;

    void SaveTo(CPResourceSet& orderSet) override;
    void Rebuild() override;
    void Validate() override;
    std::int32_t Count() override;
    // Throws the bare code 1 past the records; without a sub-item set, a bad position in the
    // array throws CPException 7.
    std::int16_t GetIDAt(std::int32_t position) override;
    std::int32_t IndexOf(std::int16_t id) override;
    bool CanSort() override;
    // Parent 0: the unplaced children.
    std::int32_t CountChildren(std::int16_t parent) override;
    std::int16_t GetChildID(std::int16_t parent, std::int32_t n) override;
    bool FindChild(std::int16_t parent, std::int16_t child, std::int32_t* n) override;
    // With children: the records each followed by its children; the end marker and the unplaced
    // children after it are no items there.
    std::int32_t CountItems(bool withChildren) override;
    std::int32_t IndexOfItem(std::int16_t id, bool withChildren) override;
    // With children, a position past the records and their children throws the bare code 1.
    std::int16_t GetItemAt(std::int32_t position, bool withChildren, bool* isChild) override;
    bool FindChildItem(std::int16_t child, std::int32_t* position) override;
    // A record's children become unplaced children.
    void Remove(std::int16_t id) override;
    void Close() override;

protected:
    CPHierarchicResourceIndex(CPResourceSet* set, CPResourceSet* orderSet, std::int16_t recordID, Deferred);
    // As the user order, then keeps the set's type name.
    void OpenIndex();

private:
    // Raw position of the parent's item (the marker for 0); absent throws the bare code 1.
    std::int32_t ParentPosition(std::int16_t parent);
    // Deletes the item at the position and the children that follow it.
    void DeleteWithChildren(std::int32_t position);
    // The items before the end marker (all of them without one).
    std::int32_t PlacedCount() const;
    void DropUnplaced();

    Str255 mTypeName;
};
