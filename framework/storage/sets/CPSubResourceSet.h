#pragma once
// Sets built on another set or on an index: sub-sets that show the records of a parent set that a
// filter accepts, ordered sets that are their own index, and sets whose records carry a fixed part
// followed by an array of items.

#include "framework/foundation/core/CPArray.h"
#include "framework/foundation/core/CPBroadcaster.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/storage/sets/CPResourceIndex.h"
#include "framework/storage/sets/CPResourceSet.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Sub-sets.

class CPSubResourceSetFilter {
public:
    virtual ~CPSubResourceSetFilter() = default;
    // Whether the record belongs to the sub-set.
    virtual bool Accept(ConstStringPtr name, const void* data, std::uint32_t size) = 0;
};

template <typename T>
class CPSubResourceSetFilter_T : public CPSubResourceSetFilter {
public:
    // A short record reaches the filter with the type's defaults after its bytes.
    bool Accept(ConstStringPtr name, const void* data, std::uint32_t size) override {
        return Filter(name, cp_set_detail::RecordFrom<T>(data, size));
    }
    virtual bool Filter(ConstStringPtr name, const T& record) = 0;
};

struct CPSubResourceItem {
    std::int16_t id;
    // The record's 1-based position in the parent's index order.
    std::int16_t parentPosition;
};

// The accepted records of a parent, in the parent's index order, built when first needed.
//
// The parent says that a record was written only once it was: to tell a record that enters or
// leaves the filter from one that stays, the list must know what it held before. So while the list
// is not built it keeps the parent's records as they stand (from construction, when the filter
// cannot be called yet, and after each message), and the next message builds the list from them,
// unless the parent changed without a message meanwhile.
class CPSubResourceSetArray : public CPArray_T<CPSubResourceItem> {
public:
    CPSubResourceSetArray(CPResourceSet* parent, CPSubResourceSetFilter* filter);

    // An exception of the filter passes on and leaves the list not built.
    void Build();
    void CheckBuilt();
    void Invalidate();
    bool IsBuilt() const { return mBuilt; }

    bool FindID(std::int16_t id, std::int32_t* position, std::int32_t* parentPosition);
    bool FindSecondValue(std::int32_t parentPosition, std::int32_t* position);
    // Names compare ignoring case and accents; the first in list order wins.
    bool ContainsName(ConstStringPtr name);
    // Absent names, positions and ids throw the bare code 1.
    std::int16_t GetIDByName(ConstStringPtr name);
    std::int16_t GetIDAt(std::int32_t position);
    StringPtr GetNameAt(std::int32_t position, StringPtr name);
    std::int32_t IndexOfID(std::int16_t id);

    // Reads the parent's record and asks the filter.
    bool Accepts(std::int16_t id);
    // Passes a parent's 'RSRC' message on from `to` in the sub-set's terms. The list is built
    // first, as it stood before the message, and then follows it, so that each write is judged
    // against what the list really held.
    void PassOn(CPBroadcaster& to, std::int32_t number, void* parameter,
                const std::function<bool(std::int16_t)>& accept, bool passRemoving);

private:
    // A parent record as the filter sees it.
    struct ParentRecord {
        std::int16_t id = 0;
        Str255 name = {};
        std::uint32_t size = 0;
        std::vector<std::uint8_t> data;
        // The name's bytes past its length do not count.
        bool operator==(const ParentRecord& other) const;
    };
    // Reads the size, bytes and name of the record whose id `record` holds.
    void ReadParentRecord(ParentRecord& record);
    // Calls each (parent position, record) in the parent's index order.
    template <typename Each>
    void ForEachParentRecord(Each each);
    bool Accepts(const ParentRecord& record);
    // Takes the parent's records as they stand; forgets them when the parent cannot give them.
    void Keep() noexcept;
    // Whether the parent still holds the kept records, in that order, with those names and bytes,
    // apart from the one of id `skipID` or at kept position `skipPosition`.
    bool KeptStillStands(std::int16_t skipID, std::int32_t skipPosition);
    // The list from the kept records when the parent still holds them (but the skipped one); left
    // not built, the kept records dropped, when it does not or when the filter throws.
    void BuildFromKept(std::int16_t skipID, std::int32_t skipPosition) noexcept;
    // The list position of the first item whose id (or parent position) is the value, 0 for none.
    std::int32_t FindPosition(bool byParentPosition, std::int32_t value, CPSubResourceItem& found);
    // The held ids get the positions the parent gives them now, in its order.
    void Renumber();
    // A record that a write or a rename brought into the filter, at its place: neither moves the
    // parent's records, so the held positions stand.
    void InsertByParentPosition(std::int16_t id);
    // Builds again at once when built, so that the list stays current.
    void Refresh();

    CPResourceSet* mParent;
    CPSubResourceSetFilter* mFilter;
    bool mBuilt = false;
    // Only while the list is not built.
    std::optional<std::vector<ParentRecord>> mKept;
};

// What both sub-set kinds share: a set part on the parent's storage and type that keeps nothing
// of its own, and hands every operation to the parent, or to the list for counts, look-ups and
// positions. The parent must outlive the sub-set.
template <typename Base, typename FilterPart>
class CPSubResourceSetCore : public Base, public FilterPart, public CPListener {
public:
    ~CPSubResourceSetCore() override { StopListening(); }

    CPResourceSet* GetParent() const { return mParent; }
    const CPSubResourceSetArray& GetList() const { return mItems; }

    using FilterPart::Accept;
    // Whether the parent's record passes the filter now.
    virtual bool Accept(std::int16_t id) { return mItems.Accepts(id); }

    void ListenToMessage(CPBroadcaster& broadcaster, OSType kind, std::int32_t number, void* parameter) override {
        if (&broadcaster != static_cast<CPBroadcaster*>(mParent) || kind != cp_rsrc_message::kKind ||
            number < cp_rsrc_message::kAllChanged || number > cp_rsrc_message::kSorted)
            return;
        mItems.PassOn(*this, number, parameter, [this](std::int16_t id) { return Accept(id); }, mPassesRemoving);
    }

    using Base::Add;
    using Base::AddAt;
    using Base::ConvertFromStorage;
    using Base::ConvertToStorage;
    using Base::Edit;
    using Base::Get;
    using Base::GetByName;
    using Base::InitRecord;
    using Base::Put;
    using Base::SafeGet;
    using Base::Set;

    // The list's.
    std::int32_t CountResources() override {
        mItems.CheckBuilt();
        return static_cast<std::int32_t>(mItems.GetCount());
    }
    bool Exists(std::int16_t id) override { return mItems.FindID(id, nullptr, nullptr); }
    bool ExistsNamed(ConstStringPtr name) override { return mItems.ContainsName(name); }
    std::int16_t GetIDByName(ConstStringPtr name) override { return mItems.GetIDByName(name); }
    // The flag is ignored: the order is the parent's index order.
    std::int16_t GetIDAt(std::int32_t position, bool) override { return mItems.GetIDAt(position); }
    StringPtr GetNameAt(std::int32_t position, StringPtr name) override { return mItems.GetNameAt(position, name); }
    std::int32_t IndexOf(std::int16_t id) override { return mItems.IndexOfID(id); }

    // Kept here and at the parent.
    void SetDataSize(std::uint32_t size) override {
        Base::SetDataSize(size);
        mParent->SetDataSize(size);
    }
    std::uint32_t GetDataSize() override {
        const std::uint32_t size = mParent->GetDataSize();
        Base::SetDataSize(size);
        return size;
    }
    void SetChanged(bool changed) override {
        Base::SetChanged(changed);
        mParent->SetChanged(changed);
    }
    bool IsChanged() override {
        const bool changed = mParent->IsChanged();
        Base::SetChanged(changed);
        return changed;
    }

    // Changes go to the parent, whose broadcasts come back here.
    void Add(std::int16_t id, StringPtr name, const void* data, std::uint32_t size, std::int32_t* position) override {
        mItems.CheckBuilt();
        mParent->Add(id, name, data, size, position);
    }
    void AddAt(std::int16_t referenceID, std::int16_t id, StringPtr name, const void* data, std::uint32_t size,
               std::int32_t* position) override {
        mItems.CheckBuilt();
        mParent->AddAt(referenceID, id, name, data, size, position);
    }
    // The parent's own position of the record, whatever position is given.
    void RemoveResource(std::int16_t id, std::int32_t) override {
        mItems.CheckBuilt();
        mParent->RemoveResource(id, mParent->IndexOf(id));
    }
    void Remove(std::int16_t id) override {
        mItems.CheckBuilt();
        mParent->Remove(id);
    }

    // Everything else is the parent's.
    void ReadFromStream(CPStream& stream, const CPDataEncoding& encoding) override {
        mParent->ReadFromStream(stream, encoding);
    }
    void WriteToStream(CPStream& stream, const CPDataEncoding& encoding) override {
        mParent->WriteToStream(stream, encoding);
    }
    bool ReadAllFromStream(CPStream& stream, const CPDataEncoding& encoding) override {
        return mParent->ReadAllFromStream(stream, encoding);
    }
    bool WriteAllToStream(CPStream& stream, const CPDataEncoding& encoding) override {
        return mParent->WriteAllToStream(stream, encoding);
    }
    StringPtr GetTypeName(StringPtr name) override { return mParent->GetTypeName(name); }
    StringPtr GetUndefinedName(StringPtr name) override { return mParent->GetUndefinedName(name); }
    std::int16_t GetUniqueID() override { return mParent->GetUniqueID(); }
    bool WantsUniqueNames() override { return mParent->WantsUniqueNames(); }
    void MakeUniqueName(StringPtr name) override { mParent->MakeUniqueName(name); }
    std::uint32_t GetFixedDataSize() override { return mParent->GetFixedDataSize(); }
    void InitRecord(std::int16_t id, void* data) override { mParent->InitRecord(id, data); }
    void GetEncoding(CPDataEncoding& encoding) override { mParent->GetEncoding(encoding); }
    bool CanAdd() override { return mParent->CanAdd(); }
    StringPtr GetDefaultName(StringPtr name) override { return mParent->GetDefaultName(name); }
    bool CanRemove() override { return mParent->CanRemove(); }
    bool CanRemoveRecord(std::int16_t id) override { return mParent->CanRemoveRecord(id); }
    std::uint32_t GetResourceSize(std::int16_t id) override { return mParent->GetResourceSize(id); }
    void Get(std::int16_t id, void* data, std::uint32_t size) override { mParent->Get(id, data, size); }
    StringPtr GetName(std::int16_t id, StringPtr name) override { return mParent->GetName(id, name); }
    bool GetRecordHelp(std::int16_t id, StringPtr text) override { return mParent->GetRecordHelp(id, text); }
    bool CanEdit() override { return mParent->CanEdit(); }
    bool GetColor(std::int16_t id, RGBColor& color) override { return mParent->GetColor(id, color); }
    void Set(std::int16_t id, const void* data, std::uint32_t size) override { mParent->Set(id, data, size); }
    void KeptForm(void* data, std::uint32_t size) override { mParent->KeptForm(data, size); }
    void SetName(std::int16_t id, StringPtr name) override { mParent->SetName(id, name); }
    void ConvertToStorage(std::int16_t id, void* data, std::uint32_t size, const CPDataEncoding& encoding) override {
        mParent->ConvertToStorage(id, data, size, encoding);
    }
    void ConvertFromStorage(std::int16_t id, void* data, std::uint32_t size,
                            const CPDataEncoding& encoding) override {
        mParent->ConvertFromStorage(id, data, size, encoding);
    }
    void BeginChanges() override { mParent->BeginChanges(); }
    void EndChanges() override { mParent->EndChanges(); }
    void CopyRecordTo(std::int16_t id, CPResourceSet& other) override { mParent->CopyRecordTo(id, other); }
    bool CopyAllTo(CPResourceSet& other, bool broadcasting) override {
        return mParent->CopyAllTo(other, broadcasting);
    }
    void MergeInto(CPResourceSet& other, bool addDuplicates, bool replaceDuplicates) override {
        mParent->MergeInto(other, addDuplicates, replaceDuplicates);
    }
    bool SafeGet(std::int16_t id, void* data, std::uint32_t size) override { return mParent->SafeGet(id, data, size); }
    bool GetByName(ConstStringPtr name, std::int16_t* id, void* data, std::uint32_t size) override {
        return mParent->GetByName(name, id, data, size);
    }
    bool GetHandle(std::int16_t id, Handle& handle) override { return mParent->GetHandle(id, handle); }
    platform::PlistValue GetNSData(std::int16_t id) override { return mParent->GetNSData(id); }
    bool Put(std::int16_t id, ConstStringPtr name, const void* data, std::uint32_t size) override {
        return mParent->Put(id, name, data, size);
    }
    bool PutHandle(std::int16_t id, ConstStringPtr name, Handle handle) override {
        return mParent->PutHandle(id, name, handle);
    }
    bool PutNSData(std::int16_t id, ConstStringPtr name, const platform::PlistValue& data) override {
        return mParent->PutNSData(id, name, data);
    }
    bool GetArray(std::int16_t id, CPArray& array) override { return mParent->GetArray(id, array); }
    bool PutArray(std::int16_t id, ConstStringPtr name, const CPArray& array) override {
        return mParent->PutArray(id, name, array);
    }
    bool CanMoveInIndex() override { return mParent->CanMoveInIndex(); }
    void BeginIndexChanges() override { mParent->BeginIndexChanges(); }
    void EndIndexChanges() override { mParent->EndIndexChanges(); }
    void MoveInIndex(std::int16_t from, std::int16_t to) override { mParent->MoveInIndex(from, to); }
    bool CanSortIndex() override { return mParent->CanSortIndex(); }
    void SortIndex() override { mParent->SortIndex(); }
    bool IsInOrder() override { return mParent->IsInOrder(); }
    int CompareNames(ConstStringPtr name1, const void* data1, std::uint32_t size1, ConstStringPtr name2,
                     const void* data2, std::uint32_t size2) override {
        return mParent->CompareNames(name1, data1, size1, name2, data2, size2);
    }
    bool Edit(StringPtr name, void* data, std::uint32_t size) override { return mParent->Edit(name, data, size); }
    void LoadIndex() override { mParent->LoadIndex(); }
    void SaveIndex() override { mParent->SaveIndex(); }
    void SaveClosingIndex() override { mParent->SaveClosingIndex(); }
    void SaveIndexTo(CPResourceSet& orderSet) override { mParent->SaveIndexTo(orderSet); }
    void CheckIndex() override { mParent->CheckIndex(); }
    void SetSubItemSet(CPResourceSet* set) override { mParent->SetSubItemSet(set); }
    bool HasSubItemSet() override { return mParent->HasSubItemSet(); }
    CPResourceSet* GetSubItemSet() override { return mParent->GetSubItemSet(); }
    std::int32_t CountSubItems(std::int16_t id) override { return mParent->CountSubItems(id); }
    std::int16_t GetSubItemAt(std::int16_t id, std::int32_t n) override { return mParent->GetSubItemAt(id, n); }
    bool FindSubItem(std::int16_t parent, std::int16_t subItem, std::int32_t* position) override {
        return mParent->FindSubItem(parent, subItem, position);
    }
    bool MoveSubItem(std::int16_t subItem, std::int16_t parent) override {
        return mParent->MoveSubItem(subItem, parent);
    }
    bool GetSubItemParent(std::int16_t subItem, std::int16_t* parent) override {
        return mParent->GetSubItemParent(subItem, parent);
    }
    bool GetSubItemIndex(std::int16_t subItem, std::int32_t* position) override {
        return mParent->GetSubItemIndex(subItem, position);
    }
    std::int32_t CountItems(bool withSubItems) override { return mParent->CountItems(withSubItems); }
    std::int16_t GetItemAt(std::int32_t position, bool withSubItems, bool* isSubItem) override {
        return mParent->GetItemAt(position, withSubItems, isSubItem);
    }
    std::int32_t IndexOfItem(std::int16_t id, bool withSubItems) override {
        return mParent->IndexOfItem(id, withSubItems);
    }
    bool FindSubItemPosition(std::int16_t subItem, std::int32_t* position) override {
        return mParent->FindSubItemPosition(subItem, position);
    }
    void ReadRecordData(CPStream& stream, std::int16_t id, StringPtr name, std::uint32_t size,
                        const CPDataEncoding& encoding) override {
        mParent->ReadRecordData(stream, id, name, size, encoding);
    }
    void WriteRecordData(CPStream& stream, std::int16_t id, const CPDataEncoding& encoding) override {
        mParent->WriteRecordData(stream, id, encoding);
    }
    // Its stream form is the parent's: a copy into it goes through the parent's reading.
    bool HasPlainStreamForm() override { return false; }

protected:
    // The typed family ignores the parent's 'RSRC' 7; the untyped sub-set passes it on.
    template <typename... BaseArgs>
    CPSubResourceSetCore(CPResourceSet* parent, bool passesRemoving, BaseArgs&&... baseArgs)
        : Base(std::forward<BaseArgs>(baseArgs)...),
          mItems(parent, this),
          mParent(parent),
          mPassesRemoving(passesRemoving) {
        parent->AddListener(this);
    }

    CPSubResourceSetArray mItems;
    CPResourceSet* mParent;

private:
    bool mPassesRemoving;
};

class CPSubResourceSet : public CPSubResourceSetCore<CPResourceSet, CPSubResourceSetFilter> {
public:
    explicit CPSubResourceSet(CPResourceSet* parent);

    bool Accept(ConstStringPtr name, const void* data, std::uint32_t size) override {
        return Filter(name, data, size);
    }
    using CPSubResourceSetCore::Accept;
    virtual bool Filter(ConstStringPtr name, const void* data, std::uint32_t size) = 0;

    void AddResource(std::int16_t id, const CPDataEncoding& encoding, StringPtr name, const void* data,
                     std::uint32_t size, std::int32_t* position) override {
        mItems.CheckBuilt();
        mParent->AddResource(id, encoding, name, data, size, position);
    }
    std::uint32_t ReadResource(std::int16_t id, CPDataEncoding& encoding, void* data,
                               std::uint32_t maximum) override {
        return mParent->ReadResource(id, encoding, data, maximum);
    }
    void WriteResource(std::int16_t id, const CPDataEncoding& encoding, const void* data,
                       std::uint32_t size) override {
        mParent->WriteResource(id, encoding, data, size);
    }
};

// The typed sub-set. Adding raw bytes (AddResource) and reading and writing raw bytes act on the
// shared storage through the sub-set's own set part: the parent's index and listeners do not see
// them, and the sub-set itself broadcasts.
template <typename T>
class CPSubResourceSet_T : public CPSubResourceSetCore<CPResourceSet_T<T>, CPSubResourceSetFilter_T<T>> {
    using Core = CPSubResourceSetCore<CPResourceSet_T<T>, CPSubResourceSetFilter_T<T>>;

public:
    explicit CPSubResourceSet_T(CPResourceSet* parent)
        : Core(parent, false, parent->GetStorage(), parent->GetResourceType()) {}

    using Core::Accept;
    using Core::CopyAllTo;

    // Every parent record into the other set, its broadcasts off meanwhile.
    bool CopyAllTo(CPResourceSet& other) { return this->mParent->CopyAllTo(other, false); }

    void InitRecord(std::int16_t id, T& record) override { this->mParent->InitRecord(id, &record); }
    void Set(std::int16_t id, const T& record) override {
        cp_set_detail::StoredForm(record, [&](const T& stored) { this->mParent->Set(id, &stored, sizeof(T)); });
    }
    void Get(std::int16_t id, T& record) override { this->mParent->Get(id, &record, sizeof(T)); }
    void Add(std::int16_t id, StringPtr name, const T& record, std::int32_t* position = nullptr) override {
        this->mItems.CheckBuilt();
        cp_set_detail::StoredForm(
            record, [&](const T& stored) { this->mParent->Add(id, name, &stored, sizeof(T), position); });
    }
    void AddAt(std::int16_t referenceID, std::int16_t id, StringPtr name, const T& record,
               std::int32_t* position = nullptr) override {
        this->mItems.CheckBuilt();
        cp_set_detail::StoredForm(record, [&](const T& stored) {
            this->mParent->AddAt(referenceID, id, name, &stored, sizeof(T), position);
        });
    }
    bool SafeGet(std::int16_t id, T& record) override { return this->mParent->SafeGet(id, &record, sizeof(T)); }
    bool GetByName(ConstStringPtr name, std::int16_t* id, T& record) override {
        return this->mParent->GetByName(name, id, &record, sizeof(T));
    }
    bool Put(std::int16_t id, ConstStringPtr name, const T& record) override {
        bool put = false;
        cp_set_detail::StoredForm(
            record, [&](const T& stored) { put = this->mParent->Put(id, name, &stored, sizeof(T)); });
        return put;
    }
    bool Edit(StringPtr name, T& record) override { return this->mParent->Edit(name, &record, sizeof(T)); }
    void ConvertToStorage(std::int16_t id, T& record, const CPDataEncoding& encoding) override {
        this->mParent->ConvertToStorage(id, &record, sizeof(T), encoding);
    }
    void ConvertFromStorage(std::int16_t id, T& record, const CPDataEncoding& encoding) override {
        this->mParent->ConvertFromStorage(id, &record, sizeof(T), encoding);
    }
    int Compare(ConstStringPtr name1, const T& record1, ConstStringPtr name2, const T& record2) override {
        return this->mParent->CompareNames(name1, &record1, sizeof(T), name2, &record2, sizeof(T));
    }
};

// Ordered sets: a set that is its own index. The index part opens once the set part is whole and
// closes (a user order or tree saving itself) before the set part goes.

template <typename SetBase, typename IndexBase>
class CPOrderedResourceSet : public SetBase, public IndexBase {
public:
    ~CPOrderedResourceSet() override {
        try {
            this->CloseIndex();
        } catch (...) {
            // Nothing can report it from here; SaveIndex reports it to a caller.
        }
    }

    // The set's operations, not the index's of the same name.
    using SetBase::CountItems;
    using SetBase::GetIDAt;
    using SetBase::GetItemAt;
    using SetBase::IndexOf;
    using SetBase::IndexOfItem;
    using SetBase::Remove;

protected:
    // For a derived set whose title names the stored order: closing there, before its own part
    // goes, saves the order under that title.
    void CloseIndexQuietly() noexcept {
        try {
            this->CloseIndex();
        } catch (...) {
        }
    }

    template <typename... SetArgs>
    CPOrderedResourceSet(CPResourceSet* orderSet, std::int16_t recordID, SetArgs&&... setArgs)
        : SetBase(std::forward<SetArgs>(setArgs)...),
          IndexBase(this, orderSet, recordID, typename IndexBase::Deferred{}) {
        this->OpenIndex();
    }
};

class CPSortedResourceSet : public CPOrderedResourceSet<CPResourceSet, CPSortedResourceIndex> {
public:
    CPSortedResourceSet(CPResourceStorage* storage, OSType type, std::uint32_t recordSize)
        : CPOrderedResourceSet(nullptr, 0, storage, type, recordSize) {}

    using CPResourceSet::CompareNames;
    using CPSortedResourceIndex::CompareNames;
};

class CPSortableResourceSet : public CPOrderedResourceSet<CPResourceSet, CPSortableResourceIndex> {
public:
    CPSortableResourceSet(CPResourceStorage* storage, OSType type, CPResourceSet* orderSet, std::int16_t recordID,
                          std::uint32_t recordSize)
        : CPOrderedResourceSet(orderSet, recordID, storage, type, recordSize) {}
};

class CPHierarchicResourceSet : public CPOrderedResourceSet<CPResourceSet, CPHierarchicResourceIndex> {
public:
    CPHierarchicResourceSet(CPResourceStorage* storage, OSType type, CPResourceSet* orderSet, std::int16_t recordID,
                            std::uint32_t recordSize)
        : CPOrderedResourceSet(orderSet, recordID, storage, type, recordSize) {}
};

template <typename T>
class CPSortedResourceSet_T : public CPOrderedResourceSet<CPResourceSet_T<T>, CPSortedResourceIndex> {
    using Ordered = CPOrderedResourceSet<CPResourceSet_T<T>, CPSortedResourceIndex>;

public:
    CPSortedResourceSet_T(CPResourceStorage* storage, OSType type, CPRecordConverter_T<T> converter = {})
        : Ordered(nullptr, 0, storage, type, std::move(converter)) {}

    using CPResourceSet_T<T>::CompareNames;
    using CPSortedResourceIndex::CompareNames;
};

// The typed user order and tree: kept in record `recordID` of the order set.
template <typename T, typename IndexBase>
class CPStoredOrderSet_T : public CPOrderedResourceSet<CPResourceSet_T<T>, IndexBase> {
    using Ordered = CPOrderedResourceSet<CPResourceSet_T<T>, IndexBase>;

public:
    CPStoredOrderSet_T(CPResourceStorage* storage, OSType type, CPResourceSet* orderSet, std::int16_t recordID,
                       CPRecordConverter_T<T> converter = {})
        : Ordered(orderSet, recordID, storage, type, std::move(converter)) {}

    // Each record read once, with its name, and compared as the set compares its records: by its
    // rank and name when the set orders by them, else whole.
    void Sort() override {
        const T blank{};
        if (this->SortRank(blank)) {
            struct Ranked {
                CPPStringSortName name;
                int rank = 0;
            };
            this->template SortByKeys<Ranked>(
                [this, &blank](std::int16_t id, Ranked& key) {
                    Str255 name;
                    key.rank = this->ReadSortRank(id, blank, name).value_or(0);
                    key.name.Assign(name);
                },
                [](const Ranked& key1, const Ranked& key2) {
                    return key1.rank != key2.rank ? (key1.rank < key2.rank ? -1 : 1) : key1.name.Compare(key2.name);
                });
            return;
        }
        struct Key {
            Str255 name{};
            T record{};
        };
        this->template SortByKeys<Key>(
            [this](std::int16_t id, Key& key) {
                this->Get(id, key.record);
                this->GetName(id, key.name);
            },
            [this](const Key& key1, const Key& key2) {
                return this->Compare(key1.name, key1.record, key2.name, key2.record);
            });
    }
    // The record read as T, with its name, for the set's record comparison.
    void ReadSortKey(std::int16_t id, CPSortableResourceIndex::SortKey& key) override {
        T record{};
        this->Get(id, record);
        key.record.assign(reinterpret_cast<const std::uint8_t*>(&record),
                          reinterpret_cast<const std::uint8_t*>(&record) + sizeof(T));
        this->GetName(id, key.name);
    }
};;

template <typename T>
class CPSortableResourceSet_T : public CPStoredOrderSet_T<T, CPSortableResourceIndex> {
public:
    using CPStoredOrderSet_T<T, CPSortableResourceIndex>::CPStoredOrderSet_T;
};

template <typename T>
class CPHierResourceSet_T : public CPStoredOrderSet_T<T, CPHierarchicResourceIndex> {
public:
    using CPStoredOrderSet_T<T, CPHierarchicResourceIndex>::CPStoredOrderSet_T;
};

// Sets whose records are a T followed by an item count (2 bytes when written; a length that
// implies 4 is read with 4) and the items. A record no longer than T has no items.

template <typename T, typename Item, typename Base>
class CPResourceSetArrayCore : public Base {
    static_assert(std::is_trivially_copyable_v<Item>, "items are copied byte by byte");

public:
    using Items = CPArray_T<Item>;

    using Base::Add;
    using Base::AddAt;
    using Base::ConvertFromStorage;
    using Base::ConvertToStorage;
    using Base::Get;
    using Base::GetArray;
    using Base::GetByName;
    using Base::Put;
    using Base::PutArray;
    using Base::SafeGet;
    using Base::Set;

    virtual void ItemToStorage(Item& item, const CPDataEncoding& encoding) {
        if (mItemConverter.toStorage)
            mItemConverter.toStorage(item, encoding);
    }
    virtual void ItemFromStorage(Item& item, const CPDataEncoding& encoding) {
        if (mItemConverter.fromStorage)
            mItemConverter.fromStorage(item, encoding);
    }

    // Empties the array; loads the items that follow the fixed part when the record exists.
    bool GetArray(std::int16_t id, Items& items) {
        T record{};
        return SafeGet(id, record, items);
    }
    // Keeps the stored fixed part (a default one for a new record) and replaces the items.
    bool PutArray(std::int16_t id, ConstStringPtr name, const Items& items) {
        T record{};
        Items stored;
        if (this->Exists(id) && !SafeGet(id, record, stored))
            return false;
        return Put(id, name, record, items);
    }

    void Add(std::int16_t id, StringPtr name, const T& record, const Items& items, std::int32_t* position = nullptr) {
        const std::vector<std::uint8_t> bytes = Compose(record, items);
        CPResourceSet::Add(id, name, bytes.data(), Size(bytes), position);
    }
    void Set(std::int16_t id, const T& record, const Items& items) {
        const std::vector<std::uint8_t> bytes = Compose(record, items);
        CPResourceSet::Set(id, bytes.data(), Size(bytes));
    }
    // The bytes past a short stored fixed part keep what the caller's record held.
    void Get(std::int16_t id, T& record, Items& items) {
        items.RemoveAll();
        const std::uint32_t size = this->GetResourceSize(id);
        std::vector<std::uint8_t> bytes = this->RecordBlock(&record, sizeof(T));
        bytes.resize(std::max<std::size_t>(bytes.size(), size));
        CPResourceSet::Get(id, bytes.data(), size);
        record = cp_set_detail::RecordFrom<T>(bytes.data(), sizeof(T));
        if (size > sizeof(T))
            items.LoadFlattened(bytes.data() + sizeof(T), size - static_cast<std::uint32_t>(sizeof(T)));
    }
    bool SafeGet(std::int16_t id, T& record, Items& items) {
        items.RemoveAll();
        if (id == 0)
            return false;
        try {
            if (!this->Exists(id))
                return false;
            Get(id, record, items);
            return true;
        } catch (...) {
            items.RemoveAll();
            return false;
        }
    }
    bool Put(std::int16_t id, ConstStringPtr name, const T& record, const Items& items) {
        try {
            const std::vector<std::uint8_t> bytes = Compose(record, items);
            this->StoreRecord(id, name, bytes.data(), Size(bytes));
            return true;
        } catch (...) {
            return false;
        }
    }

    // A new record is a default fixed part without items, edited as a T.
    bool New(std::int16_t* id, StringPtr name, std::int32_t* position) override {
        const std::int16_t newID = this->GetUniqueID();
        T record{};
        this->InitRecord(newID, record);
        if (this->WantsUniqueNames())
            this->MakeUniqueName(name);
        if (!this->Edit(name, record))
            return false;
        if (id != nullptr)
            *id = newID;
        Add(newID, name, record, Items(), position);
        return true;
    }

    // Records vary in size here: the untyped forms take the size given.
    void Add(std::int16_t id, StringPtr name, const void* data, std::uint32_t size, std::int32_t* position) override {
        CPResourceSet::Add(id, name, data, size, position);
    }
    void AddAt(std::int16_t referenceID, std::int16_t id, StringPtr name, const void* data, std::uint32_t size,
               std::int32_t* position) override {
        CPResourceSet::AddAt(referenceID, id, name, data, size, position);
    }
    void Get(std::int16_t id, void* data, std::uint32_t size) override { CPResourceSet::Get(id, data, size); }
    void Set(std::int16_t id, const void* data, std::uint32_t size) override { CPResourceSet::Set(id, data, size); }
    bool SafeGet(std::int16_t id, void* data, std::uint32_t size) override {
        return CPResourceSet::SafeGet(id, data, size);
    }
    bool GetByName(ConstStringPtr name, std::int16_t* id, void* data, std::uint32_t size) override {
        return CPResourceSet::GetByName(name, id, data, size);
    }
    bool Put(std::int16_t id, ConstStringPtr name, const void* data, std::uint32_t size) override {
        return CPResourceSet::Put(id, name, data, size);
    }

    // The fixed part with the type's converter, then each item, the count swapped with them.
    void ConvertToStorage(std::int16_t id, void* data, std::uint32_t size, const CPDataEncoding& encoding) override {
        Base::ConvertToStorage(id, data, FixedPart(size), encoding);
        ConvertItems(data, size, encoding, true);
    }
    void ConvertFromStorage(std::int16_t id, void* data, std::uint32_t size,
                            const CPDataEncoding& encoding) override {
        Base::ConvertFromStorage(id, data, FixedPart(size), encoding);
        ConvertItems(data, size, encoding, false);
    }

protected:
    template <typename... BaseArgs>
    explicit CPResourceSetArrayCore(CPRecordConverter_T<Item> itemConverter, BaseArgs&&... baseArgs)
        : Base(std::forward<BaseArgs>(baseArgs)...), mItemConverter(std::move(itemConverter)) {
        this->SetDataSize(CPResourceSet::kVariableSize);
    }

private:
    CPConvertingArray_T<Item> ItemConversion() {
        return CPConvertingArray_T<Item>(
            [this](Item& item, const CPDataEncoding& encoding) { ItemToStorage(item, encoding); },
            [this](Item& item, const CPDataEncoding& encoding) { ItemFromStorage(item, encoding); });
    }
    // The items after the fixed part, in place; counts the bytes cannot hold throw CPException 258/1.
    void ConvertItems(void* data, std::uint32_t size, const CPDataEncoding& encoding, bool toStorage) {
        if (size <= sizeof(T))
            return;
        auto* items = static_cast<std::uint8_t*>(data) + sizeof(T);
        const auto length = size - static_cast<std::uint32_t>(sizeof(T));
        CPConvertingArray_T<Item> conversion = ItemConversion();
        if (toStorage) {
            conversion.LoadFlattened(items, length);
            conversion.FlattenEncoded(items, length, encoding);
        } else {
            conversion.LoadFlattenedDecoded(items, length, encoding);
            conversion.Flatten(items, length);
        }
    }
    static std::uint32_t FixedPart(std::uint32_t size) {
        return std::min(size, static_cast<std::uint32_t>(sizeof(T)));
    }
    static std::uint32_t Size(const std::vector<std::uint8_t>& bytes) {
        return static_cast<std::uint32_t>(bytes.size());
    }
    static std::vector<std::uint8_t> Compose(const T& record, const Items& items) {
        const std::uint32_t length = items.GetFlattenedSize(CPArray::kTwoByteCount);
        std::vector<std::uint8_t> bytes(sizeof(T) + length);
        std::memcpy(bytes.data(), static_cast<const void*>(&record), sizeof(T));
        if (cp_padding::Has<T>())
            cp_padding::ClearAt<T>(bytes.data());
        items.Flatten(bytes.data() + sizeof(T), length);
        return bytes;
    }

    CPRecordConverter_T<Item> mItemConverter;
};

template <typename T, typename Item>
class CPResourceSetArray_T : public CPResourceSetArrayCore<T, Item, CPResourceSet_T<T>> {
    using Core = CPResourceSetArrayCore<T, Item, CPResourceSet_T<T>>;

public:
    CPResourceSetArray_T(CPResourceStorage* storage, OSType type, CPRecordConverter_T<T> converter = {},
                         CPRecordConverter_T<Item> itemConverter = {})
        : Core(std::move(itemConverter), storage, type, std::move(converter)) {}
};

template <typename T, typename Item>
class CPHierResourceSetArray_T : public CPResourceSetArrayCore<T, Item, CPHierResourceSet_T<T>> {
    using Core = CPResourceSetArrayCore<T, Item, CPHierResourceSet_T<T>>;

public:
    CPHierResourceSetArray_T(CPResourceStorage* storage, OSType type, CPResourceSet* orderSet,
                             std::int16_t recordID, CPRecordConverter_T<T> converter = {},
                             CPRecordConverter_T<Item> itemConverter = {})
        : Core(std::move(itemConverter), storage, type, orderSet, recordID, std::move(converter)) {}
};
