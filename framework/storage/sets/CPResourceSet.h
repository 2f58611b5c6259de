#pragma once
// A resource set: every record of one four-character type in one storage. It gives the records
// ids, unique names and an optional order, converts them between their memory form and the
// storage's encoding, writes every change through at once and tells its listeners of each change
// with an 'RSRC' broadcast.

#include "framework/foundation/core/CPBroadcaster.h"
#include "framework/foundation/core/CPDrawingTypes.h"
#include "framework/foundation/core/CPPadding.h"
#include "framework/foundation/core/CPPersistent.h"
#include "framework/storage/store/CPResourceStorage.h"
#include "platform/data/PlistValue.h"
#include "platform/memory/Handles.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <new>
#include <optional>
#include <type_traits>
#include <vector>

class CPArray;
template <typename T>
class CPArray_T;
class CPDataStructure;
class CPFormattedStream;
class CPImExStructure;
class CPResourceSetIndex;
class CPStream;

// 'RSRC' messages of a set, and what their parameter points to.
namespace cp_rsrc_message {
constexpr OSType kKind = FourCC("RSRC");
constexpr std::int32_t kAllChanged = 1;         // null
constexpr std::int32_t kBeginChanges = 2;       // null
constexpr std::int32_t kEndChanges = 3;         // null
constexpr std::int32_t kAdded = 4;              // i16 id
constexpr std::int32_t kWritten = 5;            // i16 id
constexpr std::int32_t kRenamed = 6;            // i16 id
constexpr std::int32_t kRemoving = 7;           // i16 id, the record still there
constexpr std::int32_t kRemoved = 8;            // i16 former 1-based position
constexpr std::int32_t kBeginIndexChanges = 9;  // null
constexpr std::int32_t kEndIndexChanges = 10;   // null
constexpr std::int32_t kMoved = 11;             // two i16: from, to
constexpr std::int32_t kSorted = 12;            // null
}  // namespace cp_rsrc_message

class CPResourceSet : public CPPersistent, public CPBroadcaster {
public:
    // As a record size: sizes vary. As a size argument: the set's record size.
    static constexpr std::uint32_t kVariableSize = 0xFFFFFFFFu;
    static constexpr std::uint32_t kRecordSize = 0xFFFFFFFFu;
    static constexpr std::uint32_t kStreamVersion = 1;

    // Registers the type with the storage, which must outlive the set.
    CPResourceSet(CPResourceStorage* storage, OSType type, std::uint32_t recordSize);
    ~CPResourceSet() override;

    // A count that moves on whenever any set is made or goes, writes, adds, removes or renames a
    // record, or tells of a change: what a reader kept from any set while the count stood still
    // is what the set would give again.
    static std::uint64_t CountOfChanges();

    void Read(CPStream& stream, const CPDataEncoding& encoding) override { ReadFromStream(stream, encoding); }
    void Write(CPStream& stream, const CPDataEncoding& encoding) override { WriteToStream(stream, encoding); }

    // The stream form: version, count, fixed size, then size, id, name and data per record in
    // index order. Reading a version of 2 or more throws the bare code 6 before anything changes;
    // counts and sizes that the stream cannot hold throw CPException 258/1 (after the end of the
    // series); any other failure stops the transfer quietly, keeping what was transferred.
    virtual void ReadFromStream(CPStream& stream, const CPDataEncoding& encoding);
    virtual void WriteToStream(CPStream& stream, const CPDataEncoding& encoding);
    // The same, false when a failure stopped the transfer.
    virtual bool ReadAllFromStream(CPStream& stream, const CPDataEncoding& encoding);
    virtual bool WriteAllToStream(CPStream& stream, const CPDataEncoding& encoding);

    virtual OSType GetResourceType();
    virtual CPResourceStorage* GetStorage();
    virtual TypeRef GetTypeRef();
    virtual void SetDataSize(std::uint32_t size);
    virtual std::uint32_t GetDataSize();
    virtual void SetChanged(bool changed);
    virtual bool IsChanged();
    virtual StringPtr GetTypeName(StringPtr name);
    virtual std::int32_t CountResources();
    virtual StringPtr GetUndefinedName(StringPtr name);
    // Whether the record has a colour of its own, then written to `color`: the set's GetColor.
    virtual bool GetRecordColor(std::int16_t id, RGBColor& color);
    virtual std::int16_t GetUniqueID();
    virtual bool WantsUniqueNames();
    // A taken name gets a blank and the first free number from 1, cut to 250 characters first.
    virtual void MakeUniqueName(StringPtr name);
    // The record size, 0 when variable.
    virtual std::uint32_t GetFixedDataSize();
    virtual void InitRecord(std::int16_t id, void* data);
    virtual void GetEncoding(CPDataEncoding& encoding);
    virtual bool Exists(std::int16_t id);
    virtual bool ExistsNamed(ConstStringPtr name);
    virtual bool CanAdd();
    virtual StringPtr GetDefaultName(StringPtr name);

    // Record in memory form; the name is made unique in place when the set wants unique names.
    // The caller's record is never changed.
    virtual void Add(std::int16_t id, StringPtr name, const void* data, std::uint32_t size,
                     std::int32_t* position = nullptr);
    // Bytes already in the storage's encoding.
    virtual void AddResource(std::int16_t id, const CPDataEncoding& encoding, StringPtr name, const void* data,
                             std::uint32_t size, std::int32_t* position = nullptr);
    // The reference id (the record duplicated) is ignored here.
    virtual void AddAt(std::int16_t referenceID, std::int16_t id, StringPtr name, const void* data,
                       std::uint32_t size, std::int32_t* position = nullptr);
    virtual bool CanRemove();
    virtual bool CanRemoveRecord(std::int16_t id);
    // 'RSRC' 7 with the id, the removal, then 8 with the given position.
    virtual void RemoveResource(std::int16_t id, std::int32_t position);
    virtual void Remove(std::int16_t id);

    virtual std::uint32_t GetResourceSize(std::int16_t id);
    // The buffer must hold a full record: the bytes past a short stored record keep what the
    // caller put there.
    virtual void Get(std::int16_t id, void* data, std::uint32_t size);
    // Raw bytes, limited to the maximum and to a fixed record size; returns the count copied.
    virtual std::uint32_t ReadResource(std::int16_t id, CPDataEncoding& encoding, void* data, std::uint32_t maximum);
    virtual StringPtr GetName(std::int16_t id, StringPtr name);
    // The storage's ReadResource and GetName in one look-up where it can, for a set that overrides
    // neither: a sort reads the first bytes and the name of thousands of records.
    std::uint32_t ReadStoredWithName(std::int16_t id, CPDataEncoding& encoding, void* data, std::uint32_t maximum,
                                     StringPtr name);
    virtual std::int16_t GetIDByName(ConstStringPtr name);
    virtual bool GetRecordHelp(std::int16_t id, StringPtr text);
    virtual bool CanEdit();
    // Whether a pop-up offers to modify the record chosen in it; true here.
    virtual bool CanModify();
    virtual void Set(std::int16_t id, const void* data, std::uint32_t size);
    // The record in the form Set keeps of it, for a writer that keeps the record between its sets;
    // as given here.
    virtual void KeptForm(void* /*data*/, std::uint32_t /*size*/) {}
    virtual void WriteResource(std::int16_t id, const CPDataEncoding& encoding, const void* data, std::uint32_t size);
    // A name that changes is made unique in place; 'RSRC' 6 is sent also when it did not change.
    virtual void SetName(std::int16_t id, StringPtr name);
    virtual void ConvertToStorage(std::int16_t id, void* data, std::uint32_t size, const CPDataEncoding& encoding);
    virtual void ConvertFromStorage(std::int16_t id, void* data, std::uint32_t size, const CPDataEncoding& encoding);
    virtual void BeginChanges();
    virtual void EndChanges();

    // A batch of changes: 'RSRC' begin when built, end when it goes, also when an exception passes;
    // the tables over the set are filled once, at its end.
    class ChangesGuard {
    public:
        explicit ChangesGuard(CPResourceSet& set) : mSet(set) { mSet.BeginChanges(); }
        ~ChangesGuard() { mSet.EndChanges(); }
        ChangesGuard(const ChangesGuard&) = delete;
        ChangesGuard& operator=(const ChangesGuard&) = delete;

    private:
        CPResourceSet& mSet;
    };

    virtual void CopyRecordTo(std::int16_t id, CPResourceSet& other);
    // What the stream form would carry, in the reader's broadcasting state given: false when the
    // copy stopped part-way.
    virtual bool CopyAllTo(CPResourceSet& other, bool broadcasting);
    virtual void MergeInto(CPResourceSet& other, bool addDuplicates, bool replaceDuplicates);

    // The forms that cannot fail: every exception gives false.
    virtual bool SafeGet(std::int16_t id, void* data, std::uint32_t size);
    // SafeGet and, when it reads the record, its name as GetName gives it: what a list of every
    // record reads of each.
    virtual bool SafeGetWithName(std::int16_t id, void* data, std::uint32_t size, StringPtr name);
    virtual bool GetByName(ConstStringPtr name, std::int16_t* id, void* data, std::uint32_t size);
    // The handle (made when null) is sized to the stored record.
    virtual bool GetHandle(std::int16_t id, Handle& handle);
    // Null when the record is missing.
    virtual platform::PlistValue GetNSData(std::int16_t id);
    // Rewrite (renaming when the name differs other than in case and accents) or add; true when
    // the record was stored. Never throws.
    virtual bool Put(std::int16_t id, ConstStringPtr name, const void* data, std::uint32_t size);
    // A null handle or data object puts an empty record.
    virtual bool PutHandle(std::int16_t id, ConstStringPtr name, Handle handle);
    virtual bool PutNSData(std::int16_t id, ConstStringPtr name, const platform::PlistValue& data);
    // The flattened array with a 2-byte count, in the storage's encoding.
    virtual bool GetArray(std::int16_t id, CPArray& array);
    virtual bool PutArray(std::int16_t id, ConstStringPtr name, const CPArray& array);

    virtual std::int16_t GetIDAt(std::int32_t position, bool useIndex);
    // GetIDAt(position, true) of every position from 1 to CountResources(), the index checked
    // against the storage once for them all rather than at each position.
    std::vector<std::int16_t> GetIDsInOrder();
    virtual StringPtr GetNameAt(std::int32_t position, StringPtr name);
    // A missing id throws the bare code 1.
    virtual std::int32_t IndexOf(std::int16_t id);
    virtual bool CanMoveInIndex();
    virtual void BeginIndexChanges();
    virtual void EndIndexChanges();
    virtual void MoveInIndex(std::int16_t from, std::int16_t to);
    virtual bool CanSortIndex();
    virtual void SortIndex();
    virtual bool IsInOrder();
    // -1, 0 or 1; here by the names' text.
    virtual int CompareNames(ConstStringPtr name1, const void* data1, std::uint32_t size1, ConstStringPtr name2,
                             const void* data2, std::uint32_t size2);
    // The record-choice dialog over this set (ChooseResourceSetRecord and ChooseResourceSetRecords).
    virtual bool Choose(ConstStringPtr title, std::int16_t& id, bool noneRow);
    virtual bool ChooseSeveral(ConstStringPtr title, CPArray_T<std::int16_t>& ids, bool noneRow);
    // The set's list dialog, in which the user chooses a record and may edit the list: true with
    // the chosen id. The editor given to SetResourceSetListEditor, else the record-choice dialog.
    virtual bool EditList(ConstStringPtr title, std::int16_t& id, bool noneRow);
    // The record editor: none here, so the operations below that edit do nothing.
    virtual bool Edit(StringPtr name, void* data, std::uint32_t size);
    // A new record edited before it is added: false (nothing added) when the editor declines.
    virtual bool New(std::int16_t* id, StringPtr name, std::int32_t* position);
    // False when the record is missing or the editor declines; the name is the record's, edited.
    virtual bool EditRecord(std::int16_t id, StringPtr name, std::int32_t* position);
    // A copy under a new id, edited first when asked.
    virtual bool Duplicate(std::int16_t id, StringPtr name, bool editFirst, std::int16_t* newID,
                           std::int32_t* position);
    // Asks for a new name, pre-filled with `name`; false when the record is missing or the user
    // cancels.
    virtual bool Rename(std::int16_t id, StringPtr name);
    // Whether a text import matches its lines to the records by position instead of by name.
    virtual bool ImportsByPosition();
    // The colour the record shows in, when it has one: none here, the colour left as it was.
    virtual bool GetColor(std::int16_t id, RGBColor& color);

    // Tab or CSV text through the set's data structure, with the columns `columns` describes.
    // These reach the data structure, which stands above the sets: they are defined in the
    // library qlr_storage_set_imex, which a program that calls them links.
    //
    // Sets the fields of record `id` from the line at the stream's position, column by column up
    // to `columnCount` or the line's end, `skippedColumn` apart. A text a field refuses is
    // reported (string list 258 entry 7) and the next column follows.
    void ImportRecordFields(std::int16_t id, CPFormattedStream& stream, CPDataStructure& descriptor,
                            CPImExStructure& columns, std::int16_t columnCount, std::int16_t skippedColumn);
    // Adds the lines whose name the set lacks, and rewrites those it has when `replaceExisting`
    // (asking once first when `askBeforeReplacing`); a set that imports by position rewrites its
    // records in order instead. Failures other than a refused text end it and pass on.
    void ImportFromStream(CPFormattedStream& stream, CPDataStructure& descriptor, CPImExStructure& columns,
                          bool replaceExisting, bool askBeforeReplacing);
    // A title line when the columns want one, then one line per record.
    void ExportToStream(CPFormattedStream& stream, const CPArray_T<std::int16_t>& ids, CPDataStructure& descriptor,
                        CPImExStructure& columns);
    // Every record, in index order.
    void ExportAll(CPFormattedStream& stream, CPDataStructure& descriptor, CPImExStructure& columns);

    virtual void SetIndex(CPResourceSetIndex* index);
    virtual CPResourceSetIndex* GetIndex();
    virtual void LoadIndex();
    virtual void SaveIndex();
    // At the end of the set's document: the order stored as its close stores it, then closed.
    virtual void SaveClosingIndex();
    // The set's order as it stands into another document's order set (a copy's).
    virtual void SaveIndexTo(CPResourceSet& orderSet);
    virtual void CheckIndex();
    virtual void SetSubItemSet(CPResourceSet* set);
    virtual bool HasSubItemSet();
    virtual CPResourceSet* GetSubItemSet();

    // Sub-items are the children of a tree index. Without an index the queries that have no
    // plain answer throw the bare code 1.
    virtual std::int32_t CountSubItems(std::int16_t id);
    virtual std::int16_t GetSubItemAt(std::int16_t id, std::int32_t n);
    virtual bool FindSubItem(std::int16_t parent, std::int16_t subItem, std::int32_t* position);
    virtual bool MoveSubItem(std::int16_t subItem, std::int16_t parent);
    virtual bool GetSubItemParent(std::int16_t subItem, std::int16_t* parent);
    virtual bool GetSubItemIndex(std::int16_t subItem, std::int32_t* position);
    virtual std::int32_t CountItems(bool withSubItems);
    virtual std::int16_t GetItemAt(std::int32_t position, bool withSubItems, bool* isSubItem);
    virtual std::int32_t IndexOfItem(std::int16_t id, bool withSubItems);
    virtual bool FindSubItemPosition(std::int16_t subItem, std::int32_t* position);

    // One record of the stream form: the data, then add or rewrite (id 0 is read and dropped).
    virtual void ReadRecordData(CPStream& stream, std::int16_t id, StringPtr name, std::uint32_t size,
                                const CPDataEncoding& encoding);
    virtual void WriteRecordData(CPStream& stream, std::int16_t id, const CPDataEncoding& encoding);

    // The record in memory form, in a block of at least the record size whose bytes past a short
    // stored record hold the type's defaults; returns the stored size.
    std::uint32_t ReadRecord(std::int16_t id, std::vector<std::uint8_t>& record);
    // Put's work, throwing what fails.
    void StoreRecord(std::int16_t id, ConstStringPtr name, const void* data, std::uint32_t size);
    // The array flattened with a 2-byte count in the storage's encoding.
    std::vector<std::uint8_t> FlattenForStorage(const CPArray& array);

protected:
    // CopyAllTo through a stream holding the whole stream form.
    bool CopyAllThroughStream(CPResourceSet& other, bool broadcasting);
    // Whether the stream form is this class's, so that CopyAllTo may hand the records over one by
    // one without it; a set whose stream form differs answers false.
    virtual bool HasPlainStreamForm() { return true; }
    // A record of the stream form taken in: rewritten and renamed when the id is there, else added.
    void TakeRecord(std::int16_t id, StringPtr name, const void* data, std::uint32_t size);
    // A block of at least the record size holding the given bytes, the type's defaults after them.
    std::vector<std::uint8_t> RecordBlock(const void* data, std::uint32_t size);
    // The same in a block of `length` bytes, at least `size`.
    void FillRecordBlock(std::uint8_t* block, std::uint32_t length, const void* data, std::uint32_t size);
    // Fills a record block with the type's defaults: zeros here.
    virtual void InitRecordBytes(void* data, std::uint32_t size);
    // Whether a record stored as these bytes reads through Get and is stored again through Add,
    // under this encoding, as the very same bytes: a copy into a set of the same class then hands
    // them over as they are. Never here; a set answers for its own record type and reading rules.
    virtual bool KeepsStoredBytes(const void* stored, std::uint32_t size, const CPDataEncoding& encoding);
    // Whether KeepsStoredBytes may vouch for any record of this set: the others' copies read each
    // record once, through the conversions, and never as stored first.
    virtual bool MayKeepStoredBytes() { return false; }
    // Hands the record to `store(encoding, bytes)` in the storage's encoding: a converted copy when
    // the encoding needs one (the caller's record never changes), else the caller's bytes.
    template <typename Store>
    void InStorageEncoding(std::int16_t id, const void* data, std::uint32_t size, const Store& store);
    // Get and GetName as this class reads them, the record found once in the storage where it can:
    // false when the record is missing. Only for a set that overrides none of Exists, ReadResource,
    // GetResourceSize and GetName, and that applies itself whatever its own Get adds.
    bool GetStoredWithName(std::int16_t id, void* data, std::uint32_t size, StringPtr name);
    // The given size, else the record size, else 0.
    std::uint32_t ResolveSize(std::uint32_t size) const;
    // EditRecord's work. The typed family renames only a name that changed other than in case and
    // accents, and lets a failure to find the position pass; the base renames always and stores 0.
    bool EditStoredRecord(std::int16_t id, StringPtr name, std::int32_t* position, bool typed);
    void SendMessage(std::int32_t number, void* parameter = nullptr);
    void SendID(std::int32_t number, std::int16_t id);

private:
    CPResourceSetIndex& RequireIndex();
    // At most `maximum` bytes (kNoLimit: all) and at most a fixed record size.
    std::uint32_t ReadLimit(std::uint32_t maximum);
    // Get's conversion of the `read` bytes just read in that encoding.
    void ConvertRead(std::int16_t id, void* data, std::uint32_t size, std::uint32_t read,
                     const CPDataEncoding& encoding);
    // CopyAllTo's step for one record the other set lacks, its stored bytes added as they are when
    // KeepsStoredBytes vouches for them; false, nothing changed, when the record takes the
    // conversions.
    bool CarryStoredRecord(std::int16_t id, CPResourceSet& other, const CPDataEncoding& encoding,
                           std::vector<std::uint8_t>& bytes);

    CPResourceStorage* mStorage;
    CPResourceSetIndex* mIndex = nullptr;
    CPResourceSet* mSubItemSet = nullptr;
    TypeRef mTypeRef;
    OSType mType;
    std::uint32_t mDataSize;
    bool mChanged = false;
};

// A record pane's removal: a record the set will not lose (CanRemoveRecord) is refused with
// "Impossible de supprimer ^1 !" (string list 258 entry 6, its name for ^1) and stays; any other
// is removed by the set. Answers whether it was removed.
bool RemoveRecordFromPane(CPResourceSet& set, std::int16_t id);
// The same for a list that shows the record at `position` (1-based), given in 'RSRC' 8.
bool RemoveRecordFromPane(CPResourceSet& set, std::int16_t id, std::int32_t position);

// The record of a set whose records are only their names.
struct CPNullStruct {
    std::uint8_t unused = 0;
};
static_assert(sizeof(CPNullStruct) == 1);

// The list dialog with edit buttons that EditList runs; none gives the plain record choice.
using ResourceSetListEditor =
    std::function<bool(CPResourceSet& set, ConstStringPtr title, std::int16_t& id, bool noneRow)>;
void SetResourceSetListEditor(ResourceSetListEditor editor);

// The conversion of one record type between memory and a storage's encoding, in place. An empty
// function leaves the bytes as they are (raw byte records).
template <typename T>
struct CPRecordConverter_T {
    using Function = std::function<void(T& record, const CPDataEncoding& encoding)>;
    Function toStorage;
    Function fromStorage;
};

namespace cp_set_detail {

// The record a block holds, to be used in place, when the block is whole and aligned for it:
// records are trivially copyable, so whole bytes are one (each copy of a 1.6 kB record counts when
// a merge or an export passes thousands). Null otherwise.
template <typename T>
T* WholeRecordIn(std::conditional_t<std::is_const_v<T>, const void*, void*> data, std::uint32_t size) {
    if (data == nullptr || size < sizeof(T) || reinterpret_cast<std::uintptr_t>(data) % alignof(T) != 0)
        return nullptr;
    return std::launder(static_cast<T*>(data));
}

// A record from a block that may be shorter than the record or misaligned: the bytes given, the
// type's defaults after them. Bytes that fill it leave no default to make: a record's constructor
// may clear it and read the clock, and a merge passes thousands of whole records.
template <typename T>
T RecordFrom(const void* data, std::uint32_t size) {
    if (const T* whole = WholeRecordIn<const T>(data, size))
        return *whole;
    if (data != nullptr && size >= sizeof(T)) {
        std::array<unsigned char, sizeof(T)> bytes;
        std::memcpy(bytes.data(), data, sizeof(T));
        return std::bit_cast<T>(bytes);
    }
    T record{};
    if (data != nullptr)
        std::memcpy(static_cast<void*>(&record), data, std::min<std::size_t>(size, sizeof(T)));
    return record;
}

// Hands `store` the record as it is to be stored, its padding zeroed: a copy only for a type that
// has padding.
template <typename T, typename Store>
void StoredForm(const T& record, const Store& store) {
    if (!cp_padding::Has<T>()) {
        store(record);
        return;
    }
    const T stored = cp_padding::Cleared(record);
    store(stored);
}

template <typename T>
void RecordTo(void* data, const T& record, std::uint32_t size) {
    std::memcpy(data, static_cast<const void*>(&record), std::min<std::size_t>(size, sizeof(T)));
}

}  // namespace cp_set_detail

// A set of plain records of type T, of size sizeof(T); the untyped operations lead to the typed
// ones, so on such a set the size given to them is ignored.
template <typename T>
class CPResourceSet_T : public CPResourceSet {
    static_assert(std::is_trivially_copyable_v<T>, "records are copied byte by byte");

public:
    CPResourceSet_T(CPResourceStorage* storage, OSType type, CPRecordConverter_T<T> converter = {})
        : CPResourceSet_T(storage, type, sizeof(T), std::move(converter)) {}

    using CPResourceSet::Add;
    using CPResourceSet::AddAt;
    using CPResourceSet::ConvertFromStorage;
    using CPResourceSet::ConvertToStorage;
    using CPResourceSet::Edit;
    using CPResourceSet::Get;
    using CPResourceSet::GetByName;
    using CPResourceSet::InitRecord;
    using CPResourceSet::Put;
    using CPResourceSet::ReadResource;
    using CPResourceSet::SafeGet;
    using CPResourceSet::Set;
    using CPResourceSet::WriteResource;

    virtual void InitRecord(std::int16_t, T& record) { record = T{}; }
    virtual void Set(std::int16_t id, const T& record) {
        cp_set_detail::StoredForm(record, [&](const T& stored) { CPResourceSet::Set(id, &stored, sizeof(T)); });
    }
    virtual void WriteResource(std::int16_t id, const CPDataEncoding& encoding, const T& record) {
        cp_set_detail::StoredForm(
            record, [&](const T& stored) { CPResourceSet::WriteResource(id, encoding, &stored, sizeof(T)); });
    }
    virtual void Get(std::int16_t id, T& record) { CPResourceSet::Get(id, &record, sizeof(T)); }
    virtual std::uint32_t ReadResource(std::int16_t id, CPDataEncoding& encoding, T& record) {
        return CPResourceSet::ReadResource(id, encoding, &record, sizeof(T));
    }
    virtual void Add(std::int16_t id, StringPtr name, const T& record, std::int32_t* position = nullptr) {
        cp_set_detail::StoredForm(
            record, [&](const T& stored) { CPResourceSet::Add(id, name, &stored, sizeof(T), position); });
    }
    virtual void AddAt(std::int16_t referenceID, std::int16_t id, StringPtr name, const T& record,
                       std::int32_t* position = nullptr) {
        cp_set_detail::StoredForm(record, [&](const T& stored) {
            CPResourceSet::AddAt(referenceID, id, name, &stored, sizeof(T), position);
        });
    }
    virtual bool SafeGet(std::int16_t id, T& record) { return CPResourceSet::SafeGet(id, &record, sizeof(T)); }
    virtual bool SafeGetWithName(std::int16_t id, T& record, StringPtr name) {
        if (!SafeGet(id, record))
            return false;
        GetName(id, name);
        return true;
    }
    virtual bool GetByName(ConstStringPtr name, std::int16_t* id, T& record) {
        return CPResourceSet::GetByName(name, id, &record, sizeof(T));
    }
    virtual bool Put(std::int16_t id, ConstStringPtr name, const T& record) {
        bool put = false;
        cp_set_detail::StoredForm(record,
                                  [&](const T& stored) { put = CPResourceSet::Put(id, name, &stored, sizeof(T)); });
        return put;
    }
    virtual bool Edit(StringPtr, T&) { return false; }
    virtual void ConvertToStorage(std::int16_t, T& record, const CPDataEncoding& encoding) {
        if (mConverter.toStorage)
            mConverter.toStorage(record, encoding);
    }
    virtual void ConvertFromStorage(std::int16_t, T& record, const CPDataEncoding& encoding) {
        if (mConverter.fromStorage)
            mConverter.fromStorage(record, encoding);
    }
    virtual int Compare(ConstStringPtr name1, const T& record1, ConstStringPtr name2, const T& record2) {
        return CPResourceSet::CompareNames(name1, &record1, sizeof(T), name2, &record2, sizeof(T));
    }
    // A set that orders its records by a rank of theirs, then by their names, gives that rank
    // (and its Compare orders alike): its sort keeps a rank and a name for each record, not the
    // whole record. None when its order needs the record.
    virtual std::optional<int> SortRank(const T&) { return std::nullopt; }
    // The stored record's SortRank, the record read as Get reads it over `blank`, and its name as
    // GetName gives it. A set may read only the stored bytes its rank depends on, when they give
    // the same rank.
    virtual std::optional<int> ReadSortRank(std::int16_t id, const T& blank, StringPtr name) {
        T record = blank;
        Get(id, record);
        GetName(id, name);
        return SortRank(record);
    }

    void InitRecord(std::int16_t id, void* data) override {
        T record{};
        InitRecord(id, record);
        cp_set_detail::RecordTo(data, record, sizeof(T));
    }
    void Add(std::int16_t id, StringPtr name, const void* data, std::uint32_t, std::int32_t* position) override {
        Add(id, name, cp_set_detail::RecordFrom<T>(data, sizeof(T)), position);
    }
    void AddAt(std::int16_t referenceID, std::int16_t id, StringPtr name, const void* data, std::uint32_t,
               std::int32_t* position) override {
        AddAt(referenceID, id, name, cp_set_detail::RecordFrom<T>(data, sizeof(T)), position);
    }
    void Get(std::int16_t id, void* data, std::uint32_t) override {
        if (T* whole = cp_set_detail::WholeRecordIn<T>(data, sizeof(T))) {
            Get(id, *whole);
            return;
        }
        T record = cp_set_detail::RecordFrom<T>(data, sizeof(T));
        Get(id, record);
        cp_set_detail::RecordTo(data, record, sizeof(T));
    }
    void Set(std::int16_t id, const void* data, std::uint32_t) override {
        Set(id, cp_set_detail::RecordFrom<T>(data, sizeof(T)));
    }
    bool SafeGet(std::int16_t id, void* data, std::uint32_t) override {
        T record = cp_set_detail::RecordFrom<T>(data, sizeof(T));
        if (!SafeGet(id, record))
            return false;
        cp_set_detail::RecordTo(data, record, sizeof(T));
        return true;
    }
    // A whole record is read in place: a list reads thousands of them.
    bool SafeGetWithName(std::int16_t id, void* data, std::uint32_t, StringPtr name) override {
        if (T* whole = cp_set_detail::WholeRecordIn<T>(data, sizeof(T)))
            return SafeGetWithName(id, *whole, name);
        T record = cp_set_detail::RecordFrom<T>(data, sizeof(T));
        if (!SafeGetWithName(id, record, name))
            return false;
        cp_set_detail::RecordTo(data, record, sizeof(T));
        return true;
    }
    bool GetByName(ConstStringPtr name, std::int16_t* id, void* data, std::uint32_t) override {
        T record = cp_set_detail::RecordFrom<T>(data, sizeof(T));
        if (!GetByName(name, id, record))
            return false;
        cp_set_detail::RecordTo(data, record, sizeof(T));
        return true;
    }
    bool Put(std::int16_t id, ConstStringPtr name, const void* data, std::uint32_t) override {
        return Put(id, name, cp_set_detail::RecordFrom<T>(data, sizeof(T)));
    }
    bool Edit(StringPtr name, void* data, std::uint32_t) override {
        T record = cp_set_detail::RecordFrom<T>(data, sizeof(T));
        if (!Edit(name, record))
            return false;
        cp_set_detail::RecordTo(data, record, sizeof(T));
        return true;
    }
    int CompareNames(ConstStringPtr name1, const void* data1, std::uint32_t size1, ConstStringPtr name2,
                     const void* data2, std::uint32_t size2) override {
        return Compare(name1, cp_set_detail::RecordFrom<T>(data1, size1), name2,
                       cp_set_detail::RecordFrom<T>(data2, size2));
    }
    bool EditRecord(std::int16_t id, StringPtr name, std::int32_t* position) override {
        return EditStoredRecord(id, name, position, true);
    }
    // A short record is converted as a whole record holding the type's defaults after the bytes
    // given, and only its own bytes are copied back.
    void ConvertToStorage(std::int16_t id, void* data, std::uint32_t size, const CPDataEncoding& encoding) override {
        if (T* whole = cp_set_detail::WholeRecordIn<T>(data, size)) {
            ConvertToStorage(id, *whole, encoding);
            return;
        }
        T record = cp_set_detail::RecordFrom<T>(data, size);
        ConvertToStorage(id, record, encoding);
        cp_set_detail::RecordTo(data, record, size);
    }
    void ConvertFromStorage(std::int16_t id, void* data, std::uint32_t size,
                            const CPDataEncoding& encoding) override {
        if (T* whole = cp_set_detail::WholeRecordIn<T>(data, size)) {
            ConvertFromStorage(id, *whole, encoding);
            return;
        }
        T record = cp_set_detail::RecordFrom<T>(data, size);
        ConvertFromStorage(id, record, encoding);
        cp_set_detail::RecordTo(data, record, size);
    }

protected:
    // SafeGetWithName through GetStoredWithName, in the record as SafeGet reads it.
    bool SafeGetStoredWithName(std::int16_t id, T& record, StringPtr name) {
        if (id == 0)
            return false;
        try {
            return GetStoredWithName(id, &record, sizeof(T), name);
        } catch (...) {
            return false;
        }
    }

    // For the forms whose records are longer than T (a variable size).
    CPResourceSet_T(CPResourceStorage* storage, OSType type, std::uint32_t recordSize,
                    CPRecordConverter_T<T> converter)
        : CPResourceSet(storage, type, recordSize), mConverter(std::move(converter)) {}

    void InitRecordBytes(void* data, std::uint32_t size) override {
        CPResourceSet::InitRecordBytes(data, size);
        if (size >= sizeof(T)) {
            const T defaults = cp_padding::Cleared(T{});
            std::memcpy(data, static_cast<const void*>(&defaults), sizeof(T));
        }
    }

private:
    CPRecordConverter_T<T> mConverter;
};
