/*
 * Gives access by id, name or position to the records of one type in a storage, converting them
 * between the native form and the storage's encoding on the way. Adding, writing, renaming and
 * removing share one pattern: the change is counted, the storage is altered, the set is marked
 * changed and listeners get a message. An attached index supplies the order and is kept in step
 * with additions and removals. Whole sets pass through a stream, a direct copy or a merge, all of
 * which end in the same add and write calls. Merges share file-level data about their sources,
 * which the change counting invalidates.
 */
#include "framework/storage/sets/CPResourceSet.h"

#include "framework/foundation/core/CPArray.h"
#include "framework/foundation/core/CPException.h"
#include "framework/foundation/core/CPMemory.h"
#include "framework/foundation/io/CPMemoryStream.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/StringLists.h"
#include "framework/storage/sets/CPResourceIndex.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <memory>
#include <typeinfo>

namespace {

// The string list behind GetDefaultName, GetUndefinedName and GetTypeName; the three numbers after
// it pick the string within that list.
constexpr std::int16_t kDefaultNames = 272;
constexpr std::int16_t kUnnamed = 1;
constexpr std::int16_t kUndefined = 2;
constexpr std::int16_t kResources = 3;

// These two go out through ThrowBareCode, not as a CPException, so a handler for CPException alone
// does not see them. kAbsent serves both an id without a position and a call that needs an index
// when none is attached.
constexpr std::int16_t kNewerStreamVersion = 6;
constexpr std::int16_t kAbsent = 1;

// The smallest record of the stream form: size, id and an empty name.
constexpr std::uint32_t kSmallestStreamRecord = 4 + 2 + 1;
// Names keep at most this many characters before " n".
constexpr unsigned char kUniqueNameStem = 250;

// A null source gives the empty string. The length byte is copied along with the characters, so
// the destination needs room for up to 256 bytes; memmove lets the two overlap.
void CopyPString(StringPtr destination, ConstStringPtr source) {
    if (source == nullptr)
        destination[0] = 0;
    else
        std::memmove(destination, source, static_cast<std::size_t>(source[0]) + 1);
}

// Swapping bytes twice restores them, so this one helper serves both the reading and the writing
// functions below.
std::uint16_t Swapped16(std::uint16_t value, const CPDataEncoding& encoding) {
    return CPDataEncoding::SwapsIntegers(encoding) ? SwapInt16(value) : value;
}

std::uint32_t Swapped32(std::uint32_t value, const CPDataEncoding& encoding) {
    return CPDataEncoding::SwapsIntegers(encoding) ? SwapInt32(value) : value;
}

void WriteWord(CPStream& stream, std::uint16_t value, const CPDataEncoding& encoding) {
    const std::uint16_t stored = Swapped16(value, encoding);
    stream.WriteData(&stored, 2);
}

void WriteLongWord(CPStream& stream, std::uint32_t value, const CPDataEncoding& encoding) {
    const std::uint32_t stored = Swapped32(value, encoding);
    stream.WriteData(&stored, 4);
}

std::uint16_t ReadWord(CPStream& stream, const CPDataEncoding& encoding) {
    std::uint16_t stored = 0;
    stream.ReadData(&stored, 2);
    return Swapped16(stored, encoding);
}

std::uint32_t ReadLongWord(CPStream& stream, const CPDataEncoding& encoding) {
    std::uint32_t stored = 0;
    stream.ReadData(&stored, 4);
    return Swapped32(stored, encoding);
}

// A count or size read from outside bytes that the bytes cannot hold.
[[noreturn]] void ThrowDamaged() {
    throw CPException::FromStringList(cp_error_text::kList, cp_error_text::kGeneral);
}

// Called before a block is allocated for a size read from outside, so that a false size ends in an
// exception rather than a huge allocation. The count is 64 bits wide, so a 32-bit size plus a
// little cannot wrap round.
void RequireBytes(CPStream& stream, std::uint64_t bytes) {
    if (bytes > stream.GetRemaining())
        ThrowDamaged();
}

// "stem n", the stem cut so that the whole stays within 255 characters.
void NumberedName(ConstStringPtr stem, std::int32_t number, StringPtr result) {
    // For the number 12 up to 252 characters of the stem could stay, so a stem of 250 is kept
    // whole: 250 + 1 + 2 = 253. For 65536 only 249 stay, and 249 + 1 + 5 fills the 255 exactly.
    Str255 digits;
    NumToPString(number, digits);
    const unsigned char keep = std::min<unsigned char>(stem[0], static_cast<unsigned char>(254 - digits[0]));
    result[0] = static_cast<unsigned char>(keep + 1 + digits[0]);
    std::memcpy(result + 1, stem + 1, keep);
    result[keep + 1] = ' ';
    std::memcpy(result + keep + 2, digits + 1, digits[0]);
}

}  // namespace

namespace {

// One count for the sets of every storage and type. It only serves to be compared with an earlier
// reading: an equal value means that no set has told of a change since.
std::atomic<std::uint64_t> gChanges{0};

// What merges read from one source set, by position, kept while no set of the source's storage
// and type tells of a change: each account of a group opened for an export takes the same
// thousands of records from each of the group's lists, read and converted once instead of once per
// account. The ids are checked, as an order may change untold.
struct MergeSource {
    // What is known of the record at one position. `named` and `read` are set separately, as a
    // namesake that is skipped never has its bytes read. `name` and `record` are offsets, not
    // pointers, because the two vectors may move as they grow.
    struct Entry {
        std::int16_t id = 0;
        bool named = false;
        bool read = false;
        std::uint32_t size = 0;
        std::size_t name = 0;
        std::size_t record = 0;
    };
    // The set and the storage are only compared, never followed, so an entry left by a set that
    // has gone does no harm until it is dropped.
    const CPResourceSet* set = nullptr;
    const CPResourceStorage* storage = nullptr;
    OSType type = 0;
    // Goes false when the source is forgotten. A merge still reading from it looks at this flag
    // before using an entry, and goes back to the live set once it is false.
    bool current = true;
    std::vector<Entry> entries;
    // The names and the records' blocks one after another: thousands of small blocks kept long
    // would leave the heap in pieces that every later allocation walks.
    std::vector<std::uint8_t> names;
    // Blocks as ReadRecord gives them, already in native form; each may be longer than its entry's
    // size, with the set's default bytes at its end.
    std::vector<std::uint8_t> records;
};

// Holds at most one source for a set: MergeInto erases the former one before it adds another.
std::vector<std::unique_ptr<MergeSource>> gMergeSources;
// The one a merge reads from stays in memory until it ends, even once forgotten.
const MergeSource* gMergingSource = nullptr;
std::unique_ptr<MergeSource> gForgottenMergeSource;

// The name a merge has just found free in the set it adds to: the add needs no second look while no
// set tells of a change.
struct FreeName {
    // Valid only while `set` is not null and the count of changes still equals `changes`.
    const CPResourceSet* set = nullptr;
    std::uint64_t changes = 0;
    Str255 name = {0};
};
FreeName gFreeName;

// Answers false whenever the note no longer holds, and MakeUniqueName then asks the storage as
// usual. The comparison includes the length byte, so a name that merely begins like the noted one
// does not match.
bool KnownFree(const CPResourceSet* set, ConstStringPtr name) {
    return gFreeName.set == set && gFreeName.changes == gChanges.load(std::memory_order_relaxed) &&
           std::memcmp(gFreeName.name, name, 1u + name[0]) == 0;
}

// Called by each change and each message of a set. Sources are dropped by storage and type rather
// than by set, since two sets over the same type show the same records and a change through one
// makes what was read through the other out of date.
void CountChange(const CPResourceStorage* storage, OSType type) {
    gChanges.fetch_add(1, std::memory_order_relaxed);
    for (auto source = gMergeSources.begin(); source != gMergeSources.end();) {
        if ((*source)->storage == storage && (*source)->type == type) {
            (*source)->current = false;
            // MergeInto still holds a pointer into this source, so ownership moves aside before
            // the list's entry is erased; the end of the merge frees it.
            if (source->get() == gMergingSource)
                gForgottenMergeSource = std::move(*source);
            source = gMergeSources.erase(source);
        } else {
            ++source;
        }
    }
}

}  // namespace

// The storage must outlive the set: the type reference taken here is given back by the destructor,
// and nearly all the calls in between go through it.
CPResourceSet::CPResourceSet(CPResourceStorage* storage, OSType type, std::uint32_t recordSize)
    : mStorage(storage), mTypeRef(storage->RegisterType(type)), mType(type), mDataSize(recordSize) {
    // A set made where another went may hold other records under the same address.
    CountChange(mStorage, mType);
}

// Counting the change first drops what merges kept under this set's address, which a later set
// could be given again. The index is not deleted here; the set does not own it.
CPResourceSet::~CPResourceSet() {
    CountChange(mStorage, mType);
    mStorage->UnregisterType(mTypeRef);
}

// Useful only for comparison with an earlier value. It also rises when a set is made or destroyed
// and at messages such as kBeginChanges, so a different value does not prove that a record
// differs.
std::uint64_t CPResourceSet::CountOfChanges() {
    return gChanges.load(std::memory_order_relaxed);
}

// Stream form.

void CPResourceSet::ReadFromStream(CPStream& stream, const CPDataEncoding& encoding) {
    ReadAllFromStream(stream, encoding);
}

void CPResourceSet::WriteToStream(CPStream& stream, const CPDataEncoding& encoding) {
    WriteAllToStream(stream, encoding);
}

// Three outcomes: true when all the records were taken, false when some other failure stopped the
// reading, an exception when the bytes contradict themselves. Records taken before the stop stay
// in the set in the last two cases.
bool CPResourceSet::ReadAllFromStream(CPStream& stream, const CPDataEncoding& encoding) {
    RequireBytes(stream, 4);
    // Compared as unsigned, so a negative version is refused too. This happens before
    // BeginChanges, so a refused stream sends listeners nothing.
    if (static_cast<std::uint32_t>(stream.ReadLong(encoding)) > kStreamVersion)
        ThrowBareCode(kNewerStreamVersion);
    BeginChanges();
    bool damaged = false;
    bool whole = false;
    try {
        // The flag is set before the throw because the handler below catches everything: it alone
        // tells damage from the failures that end the reading quietly.
        const auto require = [&](bool holds) {
            if (!holds) {
                damaged = true;
                ThrowDamaged();
            }
        };
        require(stream.GetRemaining() >= 2 + 4);
        const auto count = static_cast<std::int16_t>(ReadWord(stream, encoding));
        ReadLongWord(stream, encoding);  // the fixed size says nothing the set does not know
        // A record takes at least 7 bytes, so a count of 100 needs 700 bytes left. The count is
        // signed: a stored 0xFFFF reads as -1 and is refused.
        require(count >= 0 && std::uint64_t{kSmallestStreamRecord} * static_cast<std::uint64_t>(count) <=
                                  stream.GetRemaining());
        for (std::int16_t i = 0; i < count; ++i) {
            require(stream.GetRemaining() >= kSmallestStreamRecord);
            const std::uint32_t size = ReadLongWord(stream, encoding);
            const auto id = static_cast<std::int16_t>(ReadWord(stream, encoding));
            std::uint8_t nameLength = 0;
            // The length byte is looked at without being consumed, so the whole name can be
            // checked against the bytes left before ReadPString takes it.
            stream.PeekData(&nameLength, 1);
            require(std::uint32_t{1} + nameLength <= stream.GetRemaining());
            Str255 name;
            stream.ReadPString(name);
            CPDataEncoding::DecodeString(name, encoding);
            require(size <= stream.GetRemaining());
            ReadRecordData(stream, id, name, size, encoding);
        }
        whole = true;
    } catch (...) {
        // Other failures stop the reading quietly, keeping what was read.
    }
    // Sent ahead of the throw below, so that listeners hear the end of the changes for a damaged
    // stream as well.
    EndChanges();
    if (damaged)
        ThrowDamaged();
    return whole;
}

// Writes the version, the count, the fixed size, then for each record its size, id, name and
// bytes, the layout ReadAllFromStream expects. False means that the stream holds only a beginning.
bool CPResourceSet::WriteAllToStream(CPStream& stream, const CPDataEncoding& encoding) {
    bool whole = false;
    try {
        stream.WriteLong(static_cast<std::int32_t>(kStreamVersion), encoding);
        const std::int32_t count = CountResources();
        WriteWord(stream, static_cast<std::uint16_t>(count), encoding);
        WriteLongWord(stream, GetFixedDataSize(), encoding);
        // Positions are those of the index when there is one, so the stream carries the records in
        // the user's order.
        for (std::int32_t position = 1; position <= count; ++position) {
            const std::int16_t id = GetIDAt(position, true);
            if (id == 0)
                continue;
            WriteLongWord(stream, GetResourceSize(id), encoding);
            WriteWord(stream, static_cast<std::uint16_t>(id), encoding);
            Str255 name;
            GetName(id, name);
            CPDataEncoding::EncodeString(name, encoding);
            stream.WritePString(name);
            WriteRecordData(stream, id, encoding);
        }
        whole = true;
    } catch (...) {
        // The writing stops quietly.
    }
    SetChanged(true);
    return whole;
}

// The block is at least as long as the fixed size and starts out with the set's defaults, so a
// conversion that works on the whole layout finds defined bytes past a short record. The bytes of
// id 0 are read, which moves the stream on to the next record, but are not stored.
void CPResourceSet::ReadRecordData(CPStream& stream, std::int16_t id, StringPtr name, std::uint32_t size,
                                   const CPDataEncoding& encoding) {
    RequireBytes(stream, size);
    std::vector<std::uint8_t> record = RecordBlock(nullptr, size);
    stream.ReadData(record.data(), size);
    if (CPDataEncoding::NeedsConversion(encoding))
        ConvertFromStorage(id, record.data(), size, encoding);
    if (id != 0)
        TakeRecord(id, name, record.data(), size);
}

// Lets errors pass to the caller, unlike Put. For a record already there the name goes first, and
// both steps send their own message; the name buffer may be altered to make it unique.
void CPResourceSet::TakeRecord(std::int16_t id, StringPtr name, const void* data, std::uint32_t size) {
    if (Exists(id)) {
        SetName(id, name);
        Set(id, data, size);
    } else {
        Add(id, name, data, size, nullptr);
    }
}

// Writes exactly as many bytes as ReadRecord reports, the size WriteAllToStream has put ahead of
// them, even when the block behind them is longer.
void CPResourceSet::WriteRecordData(CPStream& stream, std::int16_t id, const CPDataEncoding& encoding) {
    std::vector<std::uint8_t> record;
    const std::uint32_t size = ReadRecord(id, record);
    if (CPDataEncoding::NeedsConversion(encoding))
        ConvertToStorage(id, record.data(), size, encoding);
    stream.WriteData(record.data(), size);
}

// Kept values.

OSType CPResourceSet::GetResourceType() {
    return mType;
}

CPResourceStorage* CPResourceSet::GetStorage() {
    return mStorage;
}

TypeRef CPResourceSet::GetTypeRef() {
    return mTypeRef;
}

// Alters only how later calls read sizes: what kRecordSize resolves to, the limit on reads and the
// length of default blocks. Records already stored keep their length.
void CPResourceSet::SetDataSize(std::uint32_t size) {
    mDataSize = size;
}

std::uint32_t CPResourceSet::GetDataSize() {
    return mDataSize;
}

void CPResourceSet::SetChanged(bool changed) {
    mChanged = changed;
}

bool CPResourceSet::IsChanged() {
    return mChanged;
}

StringPtr CPResourceSet::GetTypeName(StringPtr name) {
    return GetListString(kDefaultNames, kResources, name);
}

std::int32_t CPResourceSet::CountResources() {
    return mStorage->CountResources(mTypeRef);
}

StringPtr CPResourceSet::GetUndefinedName(StringPtr name) {
    return GetListString(kDefaultNames, kUndefined, name);
}

bool CPResourceSet::CanModify() {
    return true;
}

bool CPResourceSet::GetRecordColor(std::int16_t id, RGBColor& color) {
    return GetColor(id, color);
}

std::int16_t CPResourceSet::GetUniqueID() {
    return mStorage->GetUniqueID(mTypeRef);
}

bool CPResourceSet::WantsUniqueNames() {
    return true;
}

// Changes the name in place, so the buffer must be a full Str255. With "List" and "List 1" taken,
// "List" becomes "List 2". KnownFree spares the search when a merge has just made it.
void CPResourceSet::MakeUniqueName(StringPtr name) {
    if (KnownFree(this, name) || !ExistsNamed(name))
        return;
    Str255 stem;
    CopyPString(stem, name);
    // With this cut the stem stays the same for numbers of up to four digits; NumberedName takes
    // one more character from a full stem at five.
    stem[0] = std::min(stem[0], kUniqueNameStem);
    // A type holds at most 65535 records, so one of these numbers is free.
    for (std::int32_t number = 1; number <= 0x10000; ++number) {
        Str255 candidate;
        NumberedName(stem, number, candidate);
        if (!ExistsNamed(candidate)) {
            CopyPString(name, candidate);
            return;
        }
    }
    ThrowDamaged();
}

// Gives 0 for a set of variable records, so that taking the greater of this and a record's size
// leaves such records at their own length.
std::uint32_t CPResourceSet::GetFixedDataSize() {
    const std::uint32_t size = GetDataSize();
    return size == kVariableSize ? 0 : size;
}

void CPResourceSet::InitRecord(std::int16_t, void*) {}

void CPResourceSet::GetEncoding(CPDataEncoding& encoding) {
    mStorage->GetEncoding(encoding);
}

bool CPResourceSet::Exists(std::int16_t id) {
    return mStorage->Exists(mTypeRef, id);
}

bool CPResourceSet::ExistsNamed(ConstStringPtr name) {
    return mStorage->ExistsNamed(mTypeRef, name);
}

bool CPResourceSet::CanAdd() {
    return true;
}

StringPtr CPResourceSet::GetDefaultName(StringPtr name) {
    return GetListString(kDefaultNames, kUnnamed, name);
}

// Adding and removing.

void CPResourceSet::Add(std::int16_t id, StringPtr name, const void* data, std::uint32_t size,
                        std::int32_t* position) {
    // Resolved before the capture, so that the conversion and the storing work on the same number
    // of bytes.
    size = ResolveSize(size);
    InStorageEncoding(id, data, size, [&](const CPDataEncoding& encoding, const void* bytes) {
        AddResource(id, encoding, name, bytes, size, position);
    });
}

// Calls `store` once, with the caller's own bytes marked as native or with a converted copy marked
// with the storage's encoding. The caller's data is never altered, and the copy lasts only for the
// call, so `store` must not keep the pointer.
template <typename Store>
void CPResourceSet::InStorageEncoding(std::int16_t id, const void* data, std::uint32_t size, const Store& store) {
    CPDataEncoding encoding;
    GetEncoding(encoding);
    if (CPDataEncoding::NeedsConversion(encoding)) {
        // A record of a usual size is converted on the stack: an opening account takes thousands.
        const std::uint32_t length = std::max(size, GetFixedDataSize());
        // Aligned for any type, since a conversion may address the record as a structure. A record
        // of 5000 bytes goes to the vector instead.
        alignas(std::max_align_t) std::uint8_t local[4096];
        std::vector<std::uint8_t> large;
        std::uint8_t* copy = local;
        if (length > sizeof local) {
            large.resize(length);
            copy = large.data();
        }
        FillRecordBlock(copy, length, data, size);
        ConvertToStorage(id, copy, size, encoding);
        store(encoding, copy);
    } else {
        store(CPDataEncoding::Native(), data);
    }
}

// Takes bytes already in the given encoding and does no conversion. The name is settled first
// because both the index and the storage receive it, and the message goes last, when a listener
// can find the record in both.
void CPResourceSet::AddResource(std::int16_t id, const CPDataEncoding& encoding, StringPtr name, const void* data,
                                std::uint32_t size, std::int32_t* position) {
    // MakeUniqueName writes into the buffer it gets, so a null name needs a writable one here.
    Str255 noName = {0};
    if (name == nullptr)
        name = noName;
    size = ResolveSize(size);
    if (WantsUniqueNames())
        MakeUniqueName(name);
    std::int32_t at = 0;
    // True when the index held the id before this call; a failed add must then leave that entry
    // where it is.
    const bool listed = mIndex != nullptr && mIndex->Insert(id, name, 0, &at);
    // Counted after MakeUniqueName, because a new count voids the note by which a merge spares it
    // the search, and before the storage is touched, so that kept merge data is gone even when the
    // storage throws.
    CountChange(mStorage, mType);
    try {
        mStorage->AddResource(mTypeRef, id, encoding, name, data, size, nullptr);
    } catch (...) {
        // The storage refused: the index must not list a record the storage does not hold.
        if (mIndex != nullptr && !listed)
            mIndex->Remove(id);
        throw;
    }
    // Without an index the position given is 0.
    if (position != nullptr)
        *position = at;
    SetChanged(true);
    SendID(cp_rsrc_message::kAdded, id);
}

// The wanted place is not used here: the record lands wherever Add puts it.
void CPResourceSet::AddAt(std::int16_t, std::int16_t id, StringPtr name, const void* data, std::uint32_t size,
                          std::int32_t* position) {
    Add(id, name, data, size, position);
}

bool CPResourceSet::CanRemove() {
    return true;
}

bool CPResourceSet::CanRemoveRecord(std::int16_t) {
    return CanRemove();
}

// kRemoving goes out while the record can still be read. kRemoved carries the former position
// instead of the id, cut to 16 bits, so the caller has to find the position beforehand.
void CPResourceSet::RemoveResource(std::int16_t id, std::int32_t position) {
    SendID(cp_rsrc_message::kRemoving, id);
    // The storage first: when it refuses, the index still lists the record it holds.
    CountChange(mStorage, mType);
    mStorage->RemoveResource(mTypeRef, id);
    if (mIndex != nullptr)
        mIndex->Remove(id);
    SetChanged(true);
    auto former = static_cast<std::int16_t>(position);
    SendMessage(cp_rsrc_message::kRemoved, &former);
}

// The position is looked up before RemoveResource starts. Without an index an unknown id therefore
// throws here, before listeners are told of a removal.
void CPResourceSet::Remove(std::int16_t id) {
    RemoveResource(id, IndexOf(id));
}

// Reading and writing.

std::uint32_t CPResourceSet::GetResourceSize(std::int16_t id) {
    return mStorage->GetResourceSize(mTypeRef, id);
}

// Fills no more than the stored record holds; the caller's bytes after that keep their values.
void CPResourceSet::Get(std::int16_t id, void* data, std::uint32_t size) {
    CPDataEncoding encoding = CPDataEncoding::Native();
    const std::uint32_t read = ReadResource(id, encoding, data, size);
    ConvertRead(id, data, size, read, encoding);
}

// Finds the record and its name in one call to the storage. False means that there is no such
// record, and nothing is converted then.
bool CPResourceSet::GetStoredWithName(std::int16_t id, void* data, std::uint32_t size, StringPtr name) {
    CPDataEncoding encoding = CPDataEncoding::Native();
    std::uint32_t read = 0;
    if (!mStorage->ReadExistingWithName(mTypeRef, id, encoding, data, ReadLimit(size), read, name))
        return false;
    ConvertRead(id, data, size, read, encoding);
    return true;
}

// `read` is how many bytes came from the storage, `size` how many the caller asked for; `data`
// must have `size` readable bytes, as they may be copied whole.
void CPResourceSet::ConvertRead(std::int16_t id, void* data, std::uint32_t size, std::uint32_t read,
                                const CPDataEncoding& encoding) {
    if (size == kRecordSize)
        size = GetDataSize();
    if (!CPDataEncoding::NeedsConversion(encoding))
        return;
    if (size != kVariableSize && size > read) {
        // A record stored by an older, shorter layout: the caller's bytes past it stay.
        std::vector<std::uint8_t> copy(static_cast<const std::uint8_t*>(data),
                                       static_cast<const std::uint8_t*>(data) + size);
        // With a layout of 120 bytes and a stored record of 100, all 120 are converted in the copy
        // and only the first 100 go back. Converted in place, the caller's last 20, which are
        // native already, would be changed too.
        ConvertFromStorage(id, copy.data(), size, encoding);
        std::memcpy(data, copy.data(), read);
    } else {
        // Limited to what was read, so that bytes which did not come from the storage are left
        // alone.
        ConvertFromStorage(id, data, read, encoding);
    }
}

// Gives the bytes as stored, with their encoding in `encoding`; converting them is up to the
// caller. The count returned is the least of the stored size, the maximum and the set's record
// size.
std::uint32_t CPResourceSet::ReadResource(std::int16_t id, CPDataEncoding& encoding, void* data,
                                          std::uint32_t maximum) {
    const std::uint32_t count = std::min(GetResourceSize(id), ReadLimit(maximum));
    mStorage->ReadResource(mTypeRef, id, encoding, data, count);
    return count;
}

// With a record size of 64 a maximum of 200 becomes 64, and one of 40 stays 40. A set of variable
// records takes the maximum as it is.
std::uint32_t CPResourceSet::ReadLimit(std::uint32_t maximum) {
    const std::uint32_t recordSize = GetDataSize();
    return recordSize != kVariableSize ? std::min(maximum, recordSize) : maximum;
}

std::uint32_t CPResourceSet::ReadStoredWithName(std::int16_t id, CPDataEncoding& encoding, void* data,
                                                std::uint32_t maximum, StringPtr name) {
    return mStorage->ReadResourceWithName(mTypeRef, id, encoding, data, ReadLimit(maximum), name);
}

StringPtr CPResourceSet::GetName(std::int16_t id, StringPtr name) {
    return mStorage->GetName(mTypeRef, id, name);
}

std::int16_t CPResourceSet::GetIDByName(ConstStringPtr name) {
    return mStorage->GetIDByName(mTypeRef, name);
}

bool CPResourceSet::GetRecordHelp(std::int16_t, StringPtr) {
    return false;
}

bool CPResourceSet::CanEdit() {
    return true;
}

// The id must exist for an ordinary replacement: unlike Put, this neither looks for the record nor
// adds it to the index.
void CPResourceSet::Set(std::int16_t id, const void* data, std::uint32_t size) {
    size = ResolveSize(size);
    InStorageEncoding(id, data, size, [&](const CPDataEncoding& encoding, const void* bytes) {
        WriteResource(id, encoding, bytes, size);
    });
}

// Takes bytes already encoded, as AddResource does. The index is not told, so new content does not
// move the record in the order until something rebuilds or sorts it.
void CPResourceSet::WriteResource(std::int16_t id, const CPDataEncoding& encoding, const void* data,
                                  std::uint32_t size) {
    CountChange(mStorage, mType);
    mStorage->WriteResource(mTypeRef, id, encoding, data, ResolveSize(size));
    SetChanged(true);
    SendID(cp_rsrc_message::kWritten, id);
}

// Only a name that differs is made unique. A record's own name is always found taken, so without
// the test setting "List" on the record called "List" would turn it into "List 1".
void CPResourceSet::SetName(std::int16_t id, StringPtr name) {
    Str255 current;
    GetName(id, current);
    if (!EqualPStrings(name, current, true))
        MakeUniqueName(name);
    CountChange(mStorage, mType);
    mStorage->SetName(mTypeRef, id, name);
    SetChanged(true);
    SendID(cp_rsrc_message::kRenamed, id);
}

// The base conversions leave the bytes alone. A set whose records hold integers overrides both,
// and each must undo the other.
void CPResourceSet::ConvertToStorage(std::int16_t, void*, std::uint32_t, const CPDataEncoding&) {}

void CPResourceSet::ConvertFromStorage(std::int16_t, void*, std::uint32_t, const CPDataEncoding&) {}

void CPResourceSet::BeginChanges() {
    SendMessage(cp_rsrc_message::kBeginChanges);
}

void CPResourceSet::EndChanges() {
    SendMessage(cp_rsrc_message::kEndChanges);
}

// Copies between sets.

void CPResourceSet::CopyRecordTo(std::int16_t id, CPResourceSet& other) {
    // An absent id copies nothing. Errors while reading here pass on, whereas Put keeps a failure
    // of the other set to itself.
    if (!Exists(id))
        return;
    std::vector<std::uint8_t> record;
    const std::uint32_t size = ReadRecord(id, record);
    Str255 name;
    GetName(id, name);
    other.Put(id, name, record.data(), size);
}

// True only when every record was handed over. A failure ends the copy but does not undo it:
// records already taken stay in the other set, and ones it held before are replaced only where the
// ids meet.
bool CPResourceSet::CopyAllTo(CPResourceSet& other, bool broadcasting) {
    // A count the stream form's 16-bit field cannot carry, a set with a stream form of its own, or
    // sets of one storage (whose records are all read before any is written) take the stream.
    const std::int32_t count = CountResources();
    if (count > INT16_MAX || &other == this || other.GetStorage() == GetStorage() || !HasPlainStreamForm() ||
        !other.HasPlainStreamForm())
        return CopyAllThroughStream(other, broadcasting);
    // Each record handed over as the stream would carry it, without the stream: its whole
    // content never lies in memory at once.
    const bool former = other.SetBroadcasting(broadcasting);
    // Sent after the broadcasting setting is changed, so that a silent copy is silent from its
    // first message on.
    other.BeginChanges();
    bool whole = true;
    try {
        // The other's list made long enough at once, not grown and moved as records come.
        other.mStorage->ExpectResources(other.mTypeRef, other.mStorage->CountResources(other.mTypeRef) + count);
        // Two sets of one class in one encoding may pass records on in their stored form.
        CPDataEncoding encoding;
        GetEncoding(encoding);
        CPDataEncoding otherEncoding;
        other.GetEncoding(otherEncoding);
        // The exact class is compared because a derived set may convert its records differently
        // even when the type and the encoding agree.
        const bool carries = typeid(*this) == typeid(other) && !CPDataEncoding::Differs(encoding, otherEncoding) &&
                             MayKeepStoredBytes();
        std::vector<std::uint8_t> record;
        for (std::int32_t position = 1; position <= count; ++position) {
            const std::int16_t id = GetIDAt(position, true);
            if (id == 0) {
                // The stream's count holds it: the reader ends one record short.
                whole = false;
                continue;
            }
            // A refusal has changed nothing in the other set, so the same record simply goes the
            // converted way below.
            if (carries && CarryStoredRecord(id, other, encoding, record))
                continue;
            const std::uint32_t size = ReadRecord(id, record);
            Str255 name;
            GetName(id, name);
            // The reader's block: the bytes carried, its own defaults after them.
            const std::vector<std::uint8_t> carried = other.RecordBlock(record.data(), size);
            other.TakeRecord(id, name, carried.data(), size);
        }
    } catch (...) {
        whole = false;
    }
    SetChanged(true);
    // The closing message comes before the former setting is restored, so that it is as silent or
    // as audible as the opening one.
    other.EndChanges();
    other.SetBroadcasting(former);
    return whole;
}

// Passes a record on without converting it there and back. It must be new to the other set, of
// exactly the fixed size and in the expected encoding. A set of variable records never qualifies:
// its fixed size is 0, and a size of 0 is refused.
bool CPResourceSet::CarryStoredRecord(std::int16_t id, CPResourceSet& other, const CPDataEncoding& encoding,
                                      std::vector<std::uint8_t>& bytes) {
    // Its bytes and name found at once: the copy takes thousands of records.
    CPDataEncoding read = CPDataEncoding::Native();
    Str255 name;
    const std::uint32_t size = mStorage->ReadWithName(mTypeRef, id, read, bytes, name);
    if (size == 0 || size != GetFixedDataSize() || other.Exists(id) || CPDataEncoding::Differs(read, encoding) ||
        !KeepsStoredBytes(bytes.data(), size, encoding))
        return false;
    // Goes straight to AddResource, since Add would take these encoded bytes for native ones and
    // convert them again.
    other.AddResource(id, encoding, name, bytes.data(), size, nullptr);
    return true;
}

// Refuses by default, so stored bytes are carried over only by a class that overrides this to say
// that a record may keep them.
bool CPResourceSet::KeepsStoredBytes(const void*, std::uint32_t, const CPDataEncoding&) {
    return false;
}

// Writes the whole source into memory before the target changes, which is what makes a copy within
// one storage possible. Both halves use the native encoding, so the stream itself needs no
// conversion. Damage found while reading becomes false here.
bool CPResourceSet::CopyAllThroughStream(CPResourceSet& other, bool broadcasting) {
    CPHandleStream stream(true, true);
    const bool written = WriteAllToStream(stream, CPDataEncoding::Native());
    stream.SetPosition(0, CPStream::kFromStart);
    const bool former = other.SetBroadcasting(broadcasting);
    bool read = false;
    try {
        read = other.ReadAllFromStream(stream, CPDataEncoding::Native());
    } catch (...) {
        read = false;
    }
    other.SetBroadcasting(former);
    return written && read;
}

// Matches records by name, not by id. A name new to the other set is added under a fresh id. For a
// namesake, addDuplicates adds a second record under a numbered name and wins over
// replaceDuplicates, which overwrites the existing one; with neither the record is skipped.
void CPResourceSet::MergeInto(CPResourceSet& other, bool addDuplicates, bool replaceDuplicates) {
    const std::int32_t count = CountResources();
    // An account takes thousands of its group's records as it first opens: room for them at once.
    // One that holds them already is left its room.
    if (&other != this && other.mStorage != nullptr) {
        // The greater of the two counts, not their sum: 3000 records merged into a set that
        // already holds 3000 ask for room for 3000.
        const std::int32_t expected = std::max(other.CountResources(), count);
        other.mStorage->ExpectResources(other.mTypeRef, expected);
        if (other.mIndex != nullptr)
            other.mIndex->Expect(expected);
    }
    // A merge within the source's own records reads them as they change; one a listener starts
    // during another reads its own.
    MergeSource* source = nullptr;
    if (gMergingSource == nullptr && &other != this && (other.mStorage != mStorage || other.mType != mType)) {
        const auto found = std::find_if(gMergeSources.begin(), gMergeSources.end(),
                                        [this](const auto& kept) { return kept->set == this; });
        // The storage, type and count must agree as well as the address before the kept entries
        // are used, since each entry belongs to one position.
        if (found != gMergeSources.end() && (*found)->storage == mStorage && (*found)->type == mType &&
            (*found)->entries.size() == static_cast<std::size_t>(count)) {
            source = found->get();
        } else {
            if (found != gMergeSources.end())
                gMergeSources.erase(found);
            gMergeSources.push_back(std::make_unique<MergeSource>());
            source = gMergeSources.back().get();
            source->set = this;
            source->storage = mStorage;
            source->type = mType;
            source->entries.resize(static_cast<std::size_t>(count));
            // Both reservations are only estimates, and the vectors grow past them if needed. The
            // alignment added per record covers the padding put between blocks; for variable
            // records little more than that is reserved.
            source->names.reserve(static_cast<std::size_t>(count) * 32);
            source->records.reserve(static_cast<std::size_t>(count) *
                                    (GetFixedDataSize() + alignof(std::max_align_t)));
        }
    }
    // Marks the source as in use, so that CountChange sets it aside rather than freeing it, and
    // clears the mark however the merge ends. With a null source it does nothing, so a merge
    // started by a listener does not clear the mark of the outer one.
    struct Merging {
        bool keeps;
        explicit Merging(const MergeSource* source) : keeps(source != nullptr) {
            if (keeps)
                gMergingSource = source;
        }
        ~Merging() {
            if (keeps) {
                gMergingSource = nullptr;
                gForgottenMergeSource.reset();
            }
        }
    } merging(source);
    // A listener of the other set may change this one part way: what was kept is then forgotten.
    const auto kept = [source](std::int32_t position) -> MergeSource::Entry* {
        // Asked again after each call that may run other code, because an entry got earlier may
        // belong to a source forgotten since. Position 1 is entry 0.
        return source != nullptr && source->current ? &source->entries[static_cast<std::size_t>(position - 1)]
                                                    : nullptr;
    };
    std::vector<std::uint8_t> live;
    for (std::int32_t position = 1; position <= count; ++position) {
        const std::int16_t id = GetIDAt(position, true);
        MergeSource::Entry* entry = kept(position);
        // The order has changed, so the entry describes another record. Clearing it makes both
        // parts be read again; the old bytes stay in the vectors until the source is dropped.
        if (entry != nullptr && entry->id != id)
            *entry = MergeSource::Entry{};
        Str255 name;
        if (entry != nullptr && entry->named) {
            CopyPString(name, source->names.data() + entry->name);
        } else {
            GetName(id, name);
            if ((entry = kept(position)) != nullptr) {
                entry->id = id;
                // The offset is taken before the name is appended, so it points at the length byte
                // about to be written.
                entry->name = source->names.size();
                source->names.insert(source->names.end(), name, name + 1 + name[0]);
                entry->named = true;
            }
        }
        const bool named = other.ExistsNamed(name);
        // A namesake the merge leaves as it is needs none of the record's bytes.
        if (named && !addDuplicates && !replaceDuplicates)
            continue;
        entry = kept(position);
        const std::uint8_t* record = nullptr;
        std::uint32_t size = 0;
        // The pointer stays good through the add below: only this loop makes the vector grow, a
        // merge started meanwhile has no source of its own, and a forgotten source is kept until
        // the end.
        if (entry != nullptr && entry->read) {
            size = entry->size;
            record = source->records.data() + entry->record;
        } else {
            size = ReadRecord(id, live);
            record = live.data();
            if ((entry = kept(position)) != nullptr) {
                // Each block starts aligned, so that the record is passed on in place.
                constexpr std::size_t kAlign = alignof(std::max_align_t);
                // Rounds up to the next multiple: with an alignment of 16, 100 bytes become 112.
                source->records.resize((source->records.size() + kAlign - 1) / kAlign * kAlign);
                entry->size = size;
                entry->record = source->records.size();
                source->records.insert(source->records.end(), live.begin(), live.end());
                entry->read = true;
            }
        }
        if (!named) {
            // Notes the name as free for the length of one add. The destructor ends the note even
            // if the add throws, so that no later call relies on it.
            struct Noted {
                Noted(const CPResourceSet& set, ConstStringPtr name) {
                    gFreeName.set = &set;
                    gFreeName.changes = gChanges.load(std::memory_order_relaxed);
                    CopyPString(gFreeName.name, name);
                }
                ~Noted() { gFreeName.set = nullptr; }
            };
            // Fetched before the note is made: a change counted between the note and the add would
            // void it.
            const std::int16_t id = other.GetUniqueID();
            const Noted noted(other, name);
            other.Add(id, name, record, size, nullptr);
        } else if (addDuplicates) {
            // Numbered here whatever the other set says, as Add does it only for a set that wants
            // unique names.
            other.MakeUniqueName(name);
            other.Add(other.GetUniqueID(), name, record, size, nullptr);
        } else if (replaceDuplicates) {
            // The namesake keeps its id, and so its place in the other set's order; only its
            // content is replaced, and its name where the two differ.
            other.Put(other.GetIDByName(name), name, record, size);
        }
    }
}

// The forms that cannot fail.

bool CPResourceSet::SafeGet(std::int16_t id, void* data, std::uint32_t size) {
    // Gives false for id 0, for an absent record and for any failure while reading.
    if (id == 0)
        return false;
    try {
        if (!Exists(id))
            return false;
        Get(id, data, size);
        return true;
    } catch (...) {
        return false;
    }
}

bool CPResourceSet::SafeGetWithName(std::int16_t id, void* data, std::uint32_t size, StringPtr name) {
    if (!SafeGet(id, data, size))
        return false;
    GetName(id, name);
    return true;
}

bool CPResourceSet::GetByName(ConstStringPtr name, std::int16_t* id, void* data, std::uint32_t size) {
    if (name == nullptr)
        return false;
    try {
        if (!ExistsNamed(name))
            return false;
        const std::int16_t found = GetIDByName(name);
        if (found == 0)
            return false;
        // Handed out before the record is read, so it can be set even when the result is false.
        if (id != nullptr)
            *id = found;
        Get(found, data, size);
        return true;
    } catch (...) {
        return false;
    }
}

// With a null handle a new one is made, which then belongs to the caller; an existing one is
// resized. The record is read into a block first, so a failed read leaves the handle as it was.
bool CPResourceSet::GetHandle(std::int16_t id, Handle& handle) {
    try {
        if (id == 0 || !Exists(id))
            return false;
        const std::uint32_t size = GetResourceSize(id);
        std::vector<std::uint8_t> record = RecordBlock(nullptr, size);
        if (!SafeGet(id, record.data(), size))
            return false;
        if (handle == nullptr)
            handle = NewHandleChecked(size);
        else
            SetHandleSizeChecked(handle, size);
        if (size > 0)
            std::memcpy(platform::HandleData(handle), record.data(), size);
        return true;
    } catch (...) {
        return false;
    }
}

// An empty value means that the record could not be read; a record of no bytes gives a data value
// of length 0 instead.
platform::PlistValue CPResourceSet::GetNSData(std::int16_t id) {
    Handle handle = nullptr;
    if (!GetHandle(id, handle))
        return {};
    CPStackHandle owner = CPStackHandle::FromHandle(handle);
    const std::uint8_t* bytes = platform::HandleData(handle);
    return platform::PlistValue::Data(platform::PlistValue::Bytes(bytes, bytes + CPGetHandleSize(handle)));
}

// Turns any failure of StoreRecord into false. The record may then be partly updated, with its new
// content under its old name.
bool CPResourceSet::Put(std::int16_t id, ConstStringPtr name, const void* data, std::uint32_t size) {
    try {
        StoreRecord(id, name, data, size);
        return true;
    } catch (...) {
        return false;
    }
}

// Works on a copy of the name because storing may alter it to make it unique; a null name counts
// as empty. An existing record is renamed only when the name differs, which spares listeners a
// kRenamed message.
void CPResourceSet::StoreRecord(std::int16_t id, ConstStringPtr name, const void* data, std::uint32_t size) {
    Str255 newName;
    CopyPString(newName, name);
    if (Exists(id)) {
        Set(id, data, size);
        Str255 stored;
        GetName(id, stored);
        if (!EqualPStrings(newName, stored, false))
            SetName(id, newName);
    } else {
        Add(id, newName, data, size, nullptr);
    }
}

bool CPResourceSet::PutHandle(std::int16_t id, ConstStringPtr name, Handle handle) {
    const std::uint32_t size = CPGetHandleSize(handle);
    const std::vector<std::uint8_t> record =
        RecordBlock(handle != nullptr ? platform::HandleData(handle) : nullptr, size);
    return Put(id, name, record.data(), size);
}

bool CPResourceSet::PutNSData(std::int16_t id, ConstStringPtr name, const platform::PlistValue& data) {
    // When the value gives no bytes the size is 0, and an empty record is stored in place of what
    // the id held.
    const platform::PlistValue::Bytes* bytes = data.AsData();
    const auto size = static_cast<std::uint32_t>(bytes != nullptr ? bytes->size() : 0);
    const std::vector<std::uint8_t> record = RecordBlock(bytes != nullptr ? bytes->data() : nullptr, size);
    return Put(id, name, record.data(), size);
}

// The array is emptied before the id is looked at, so an absent record leaves it empty. The stored
// bytes go to the array with their encoding and it decodes its own items; ConvertFromStorage is
// not called.
bool CPResourceSet::GetArray(std::int16_t id, CPArray& array) {
    try {
        array.RemoveAll();
        if (id == 0 || !Exists(id))
            return false;
        std::vector<std::uint8_t> bytes(GetResourceSize(id));
        CPDataEncoding encoding = CPDataEncoding::Native();
        const std::uint32_t read =
            ReadResource(id, encoding, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        array.LoadFlattenedDecoded(bytes.data(), read, encoding);
        return true;
    } catch (...) {
        return false;
    }
}

// The bytes are already in the storage's encoding, yet Put passes them through ConvertToStorage
// when that encoding needs conversion. A set that keeps arrays must leave them alone there, as the
// base conversion does.
bool CPResourceSet::PutArray(std::int16_t id, ConstStringPtr name, const CPArray& array) {
    try {
        const std::vector<std::uint8_t> bytes = FlattenForStorage(array);
        return Put(id, name, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    } catch (...) {
        return false;
    }
}

std::vector<std::uint8_t> CPResourceSet::FlattenForStorage(const CPArray& array) {
    CPDataEncoding encoding;
    GetEncoding(encoding);
    std::vector<std::uint8_t> bytes(array.GetFlattenedSize(CPArray::kTwoByteCount));
    array.FlattenEncoded(bytes.data(), static_cast<std::uint32_t>(bytes.size()), encoding);
    return bytes;
}

// Returns the stored size, which may be less than the length of the vector: a record of 100 bytes
// in a set of fixed size 120 gives 120 bytes, the last 20 being defaults. Callers must pass on the
// returned size, not the vector's.
std::uint32_t CPResourceSet::ReadRecord(std::int16_t id, std::vector<std::uint8_t>& record) {
    const std::uint32_t size = GetResourceSize(id);
    record = RecordBlock(nullptr, size);
    Get(id, record.data(), size);
    return size;
}

// Order.

std::int16_t CPResourceSet::GetIDAt(std::int32_t position, bool useIndex) {
    // Positions count from 1. With useIndex false, or without an index, they are those of the
    // storage's own order, so positions from the two must not be mixed.
    if (useIndex && mIndex != nullptr)
        return mIndex->GetIDAt(position);
    return mStorage->GetIDAt(mTypeRef, position);
}

std::vector<std::int16_t> CPResourceSet::GetIDsInOrder() {
    const std::int32_t count = CountResources();
    std::vector<std::int16_t> ids;
    ids.reserve(static_cast<std::size_t>(std::max(count, 0)));
    // The walk ends however the loop does: the index checks itself at each query again.
    struct Walk {
        explicit Walk(CPResourceSetIndex* walked) : index(walked) {
            if (index != nullptr)
                index->BeginWalk();
        }
        ~Walk() {
            if (index != nullptr)
                index->EndWalk();
        }
        // A copy would end the same walk twice, so copying is ruled out.
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;
        CPResourceSetIndex* index;
    } walk(mIndex);
    for (std::int32_t position = 1; position <= count; ++position)
        ids.push_back(GetIDAt(position, true));
    return ids;
}

StringPtr CPResourceSet::GetNameAt(std::int32_t position, StringPtr name) {
    return GetName(GetIDAt(position, true), name);
}

// Without an index an absent id throws the bare code; with one the answer for it is whatever the
// index gives, which is 0 in the base class.
std::int32_t CPResourceSet::IndexOf(std::int16_t id) {
    if (mIndex != nullptr)
        return mIndex->IndexOf(id);
    const std::int32_t position = mStorage->PositionOf(mTypeRef, id);
    if (position == 0)
        ThrowBareCode(kAbsent);
    return position;
}

bool CPResourceSet::CanMoveInIndex() {
    return mIndex != nullptr && mIndex->CanMove();
}

void CPResourceSet::BeginIndexChanges() {
    SendMessage(cp_rsrc_message::kBeginIndexChanges);
}

void CPResourceSet::EndIndexChanges() {
    SendMessage(cp_rsrc_message::kEndIndexChanges);
}

// The message carries both positions in a local array, so a listener that needs them later must
// copy them.
void CPResourceSet::MoveInIndex(std::int16_t from, std::int16_t to) {
    if (mIndex == nullptr || !mIndex->CanMove())
        return;
    mIndex->Move(from, to);
    SetChanged(true);
    std::int16_t positions[2] = {from, to};
    SendMessage(cp_rsrc_message::kMoved, positions);
}

bool CPResourceSet::CanSortIndex() {
    return mIndex != nullptr && mIndex->CanSort();
}

void CPResourceSet::SortIndex() {
    if (mIndex == nullptr || !mIndex->CanSort())
        return;
    mIndex->Sort();
    SetChanged(true);
    SendMessage(cp_rsrc_message::kSorted);
}

// Comparing neighbours is enough, and equal ones count as ordered, so an empty set or a single
// record gives true. Swapping the buffers keeps the previous record without copying it.
bool CPResourceSet::IsInOrder() {
    const std::int32_t count = CountResources();
    std::vector<std::uint8_t> previous;
    std::vector<std::uint8_t> current;
    Str255 previousName;
    Str255 currentName;
    std::uint32_t previousSize = 0;
    for (std::int32_t position = 1; position <= count; ++position) {
        const std::int16_t id = GetIDAt(position, true);
        const std::uint32_t size = ReadRecord(id, current);
        GetName(id, currentName);
        if (position > 1 &&
            CompareNames(previousName, previous.data(), previousSize, currentName, current.data(), size) > 0)
            return false;
        previous.swap(current);
        CopyPString(previousName, currentName);
        previousSize = size;
    }
    return true;
}

// Only the names count here; the records and their sizes are passed so that a derived set can
// order by content.
int CPResourceSet::CompareNames(ConstStringPtr name1, const void*, std::uint32_t, ConstStringPtr name2, const void*,
                                std::uint32_t) {
    return ComparePStrings(name1, name2);
}

bool CPResourceSet::Edit(StringPtr, void*, std::uint32_t) {
    return false;
}

// Index and sub-items.

void CPResourceSet::SetIndex(CPResourceSetIndex* index) {
    mIndex = index;
}

CPResourceSetIndex* CPResourceSet::GetIndex() {
    return mIndex;
}

void CPResourceSet::LoadIndex() {
    if (mIndex != nullptr)
        mIndex->Load();
}

void CPResourceSet::SaveIndex() {
    if (mIndex != nullptr)
        mIndex->Save();
}

void CPResourceSet::SaveClosingIndex() {
    if (mIndex != nullptr)
        mIndex->SaveClosing();
}

void CPResourceSet::SaveIndexTo(CPResourceSet& orderSet) {
    if (mIndex != nullptr)
        mIndex->SaveTo(orderSet);
}

void CPResourceSet::CheckIndex() {
    if (mIndex != nullptr)
        mIndex->Validate();
}

// The index is rebuilt at once because a tree's second level comes from this set. The pointer is
// not owned.
void CPResourceSet::SetSubItemSet(CPResourceSet* set) {
    mSubItemSet = set;
    if (mIndex != nullptr)
        mIndex->Rebuild();
}

bool CPResourceSet::HasSubItemSet() {
    return mSubItemSet != nullptr;
}

CPResourceSet* CPResourceSet::GetSubItemSet() {
    return mSubItemSet;
}

// Without an index a record simply has no sub-items, whereas the calls below throw the bare code.
std::int32_t CPResourceSet::CountSubItems(std::int16_t id) {
    return mIndex != nullptr ? mIndex->CountChildren(id) : 0;
}

std::int16_t CPResourceSet::GetSubItemAt(std::int16_t id, std::int32_t n) {
    return RequireIndex().GetChildID(id, n);
}

bool CPResourceSet::FindSubItem(std::int16_t parent, std::int16_t subItem, std::int32_t* position) {
    return RequireIndex().FindChild(parent, subItem, position);
}

// Parent 0 stands for no record, so it skips the test for existence. False means that the parent
// does not exist or the sub-item is not in the order; nothing has moved then.
bool CPResourceSet::MoveSubItem(std::int16_t subItem, std::int16_t parent) {
    CPResourceSetIndex& index = RequireIndex();
    if (parent != 0 && !Exists(parent))
        return false;
    const std::int32_t parentAt = IndexOfItem(parent, true);
    std::int32_t childAt = 0;
    if (!FindSubItemPosition(subItem, &childAt))
        return false;
    // Say the parent is at 4 with two children at 5 and 6. A child from 9 goes to 7, right after
    // them. One from 2 goes to 6, because taking it out moves the parent's block up by one; so
    // does one already at 5, which ends last in its own block.
    const std::int32_t children = index.CountChildren(parent);
    // The child ends as the parent's last child. One already under this parent stays in its
    // block rather than passing to the next record.
    const std::int32_t to = childAt <= parentAt + children ? parentAt + children : parentAt + children + 1;
    MoveInIndex(static_cast<std::int16_t>(childAt), static_cast<std::int16_t>(to));
    return true;
}

bool CPResourceSet::GetSubItemParent(std::int16_t subItem, std::int16_t* parent) {
    return RequireIndex().FindParent(subItem, parent);
}

bool CPResourceSet::GetSubItemIndex(std::int16_t subItem, std::int32_t* position) {
    return RequireIndex().FindChildPosition(subItem, position);
}

std::int32_t CPResourceSet::CountItems(bool withSubItems) {
    return mIndex != nullptr ? mIndex->CountItems(withSubItems) : CountResources();
}

// Without an index each item is a record, so the flag is false; the flag's pointer may be null.
std::int16_t CPResourceSet::GetItemAt(std::int32_t position, bool withSubItems, bool* isSubItem) {
    if (mIndex != nullptr)
        return mIndex->GetItemAt(position, withSubItems, isSubItem);
    if (isSubItem != nullptr)
        *isSubItem = false;
    return GetIDAt(position, true);
}

std::int32_t CPResourceSet::IndexOfItem(std::int16_t id, bool withSubItems) {
    return mIndex != nullptr ? mIndex->IndexOfItem(id, withSubItems) : IndexOf(id);
}

bool CPResourceSet::FindSubItemPosition(std::int16_t subItem, std::int32_t* position) {
    return RequireIndex().FindChildItem(subItem, position);
}

// Helpers.

std::vector<std::uint8_t> CPResourceSet::RecordBlock(const void* data, std::uint32_t size) {
    // With a fixed size of 64 and 40 bytes of data the block has 64 bytes, the last 24 being
    // defaults. Null data gives a block of defaults alone.
    const std::uint32_t length = std::max(size, GetFixedDataSize());
    // Bytes that fill the whole block leave none of the defaults under them.
    if (data != nullptr && size > 0 && size == length) {
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        return std::vector<std::uint8_t>(bytes, bytes + size);
    }
    std::vector<std::uint8_t> block(length);
    FillRecordBlock(block.data(), length, data, size);
    return block;
}

// The block must hold `length` bytes, and `size` must not exceed that. Defaults are laid first and
// the data over them, so a short record ends in defaults.
void CPResourceSet::FillRecordBlock(std::uint8_t* block, std::uint32_t length, const void* data, std::uint32_t size) {
    if (data != nullptr && size > 0 && size == length) {
        std::memcpy(block, data, size);
        return;
    }
    InitRecordBytes(block, length);
    if (data != nullptr && size > 0)
        std::memcpy(block, data, size);
}

void CPResourceSet::InitRecordBytes(void* data, std::uint32_t size) {
    if (size > 0)
        std::memset(data, 0, size);
}

// Only kRecordSize is translated, to the set's record size or to 0 for variable records. Applying
// it twice changes nothing, which lets Add and Set resolve a size that AddResource and
// WriteResource resolve again.
std::uint32_t CPResourceSet::ResolveSize(std::uint32_t size) const {
    if (size != kRecordSize)
        return size;
    return mDataSize != kVariableSize ? mDataSize : 0;
}

// The parameter is passed as a plain pointer, often to a local of the caller, so it is good only
// while the broadcast runs.
void CPResourceSet::SendMessage(std::int32_t number, void* parameter) {
    // Silent or not, a message tells of a change.
    CountChange(mStorage, mType);
    if (IsBroadcasting())
        BroadcastMessage(cp_rsrc_message::kKind, number, parameter);
}

void CPResourceSet::SendID(std::int32_t number, std::int16_t id) {
    SendMessage(number, &id);
}

// For calls that have no meaning without an index, such as those about parents and children; the
// bare code replaces a null dereference.
CPResourceSetIndex& CPResourceSet::RequireIndex() {
    if (mIndex == nullptr)
        ThrowBareCode(kAbsent);
    return *mIndex;
}
