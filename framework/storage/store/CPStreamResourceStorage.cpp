/*
 * Keeps typed, numbered records in one stream, laid out as a header, a sorted index and then the
 * data blocks. Lookups run on the index in memory and touch the stream only for a record's bytes.
 * Each change goes through Commit, which writes the data first, then lets WriteIndex move blocks
 * out of the way of a grown index and rewrite header and index, and puts the index in memory back
 * if anything throws. Entries of type 0 describe free blocks; they sort to the front, where
 * FindFreeBlock looks for room to reuse.
 */
#include "framework/storage/store/CPStreamResourceStorage.h"

#include "framework/foundation/core/CPException.h"
#include "framework/foundation/io/CPFormattedStream.h"
#include "framework/foundation/io/CPStream.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

// The header and the index entries go to the stream as these structs lie in memory, so changing a
// field of either changes the stored format.
constexpr std::uint32_t kHeaderSize = sizeof(CPStreamResHeader);
// The index's own count and element size.
constexpr std::uint32_t kIndexHeaderSize = 8;
// ReadIndex refuses an index whose stored element size differs from this.
constexpr std::uint32_t kEntrySize = sizeof(CPStreamResIndex);
// Stream positions travel as signed 32-bit offsets.
constexpr std::uint64_t kMaxPosition = std::numeric_limits<std::int32_t>::max();

const unsigned char kEmptyName[1] = {0};

[[noreturn]] void ThrowDamaged() {
    throw CPException::FromStringList(cp_error_text::kList, cp_error_text::kGeneral);
}

[[noreturn]] void ThrowNotWritten() {
    throw CPException::FromStringList(cp_error_text::kList, cp_error_text::kResource);
}

// Reads exactly `length` bytes that the stream holds.
void ReadAt(CPStream& stream, std::uint64_t position, void* buffer, std::uint32_t length) {
    // The sum is taken in 64 bits and cannot wrap, and both bounds are checked before the position
    // is narrowed to a signed 32-bit offset.
    if (position + length > stream.GetSize() || position > kMaxPosition)
        ThrowDamaged();
    stream.SetPosition(static_cast<std::int32_t>(position), CPStream::kFromStart);
    std::uint32_t read = length;
    stream.Read(buffer, read);
    if (read != length)
        ThrowDamaged();
}

// Writes exactly `length` bytes (zeros for no data), or throws: a stream that cannot take them
// must not pass for one that did.
void WriteAt(CPStream& stream, std::uint64_t position, const void* data, std::uint32_t length) {
    if (position > kMaxPosition)
        ThrowNotWritten();
    stream.SetPosition(static_cast<std::int32_t>(position), CPStream::kFromStart);
    // A seek that ended elsewhere is caught here, before any byte lands in the wrong place.
    if (stream.GetPosition() != position)
        ThrowNotWritten();
    std::uint32_t written = length;
    if (data != nullptr) {
        stream.Write(data, written);
    } else {
        const std::vector<std::uint8_t> zeros(length);
        stream.Write(zeros.data(), written);
    }
    if (written != length)
        ThrowNotWritten();
}

// Orders by type, then by signed id, so a type's records lie side by side and those with negative
// ids come first. The name, dates and block play no part, so they can change without moving the
// entry.
int CompareEntries(const CPStreamResIndex& key, const CPStreamResIndex& element, std::uint32_t, void*) {
    if (key.type != element.type)
        return key.type < element.type ? -1 : 1;
    if (key.id != element.id)
        return key.id < element.id ? -1 : 1;
    return 0;
}

// Steps through the ids as unsigned numbers to wrap without signed overflow: 32767 is followed by
// -32768, and -1 by 1, since 0 is skipped.
std::int16_t NextID(std::int16_t id) {
    const auto next = static_cast<std::int16_t>(static_cast<std::uint16_t>(id) + 1);
    return next == 0 ? 1 : next;
}

// Sixtieths of a second of a monotonic clock, modulo 65535; never 0.
std::int16_t TickSeed() {
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 60>>;
    const auto ticks = std::chrono::duration_cast<Ticks>(std::chrono::steady_clock::now().time_since_epoch());
    const auto seed = static_cast<std::uint64_t>(ticks.count()) % 65535u;
    // Seeds above 32767 turn into negative ids: 40000 becomes -25536.
    return seed == 0 ? 1 : static_cast<std::int16_t>(static_cast<std::uint16_t>(seed));
}

// An entry as read from outside: its name, record and block must lie where it may.
bool IsPlausible(const CPStreamResIndex& entry, std::uint64_t indexEnd, std::uint64_t streamSize) {
    // The end of the block is computed in 64 bits, so a huge begin cannot wrap round to a small
    // one. A block without bytes may begin inside the index, as there is nothing there to
    // overwrite, but not behind the stream's end.
    return entry.name[0] <= CPStreamResIndex::kMaxName && entry.size <= entry.blocSize &&
           std::uint64_t{entry.begin} + entry.blocSize <= streamSize &&
           (entry.blocSize == 0 || entry.begin >= indexEnd);
}

void WriteTextField(CPFormattedStream& out, const std::string& text, bool endOfRecord) {
    out.WriteField(CPPString::FromCString(text.c_str()), endOfRecord);
}

void WriteNumberField(CPFormattedStream& out, std::int64_t value, bool endOfRecord) {
    WriteTextField(out, std::to_string(value), endOfRecord);
}

}  // namespace

CPStreamResIndex::CPStreamResIndex(OSType type, std::int16_t id) : CPStreamResIndex(type, id, kEmptyName) {}

CPStreamResIndex::CPStreamResIndex(OSType type, ConstStringPtr name) : CPStreamResIndex(type, 0, name) {}

// Besides new records this makes search keys, for which only type and id count, and blank entries
// for GetItem to fill. A new entry has no block until begin and blocSize are set.
CPStreamResIndex::CPStreamResIndex(OSType type, std::int16_t id, ConstStringPtr name)
    : marker(kMarker),
      type(type),
      id(id),
      name{},
      begin(0),
      size(0),
      blocSize(0),
      changed(0),
      unused(0) {
    const CPDate now = GetCurrentCPDate();
    creationDate = now;
    modificationDate = now;
    SetName(name);
}

void CPStreamResIndex::SetName(ConstStringPtr text) {
    // A longer name is cut to kMaxName without an error, and a null one gives the empty name.
    const unsigned char length = text != nullptr ? std::min(text[0], kMaxName) : 0;
    name[0] = length;
    if (length > 0)
        std::memcpy(name + 1, text + 1, length);
}

CPStreamResourceStorage::CPStreamResourceStorage(CPStream& stream) : mStream(stream) {
    mStream.SetPosition(0, CPStream::kFromStart);
    // A stream no longer than the header has no index yet, so an empty one is written at once and
    // the stream is well formed from the start. The data offset is set before, because WriteIndex
    // stores the header too.
    if (mStream.GetSize() <= kHeaderSize) {
        mHeader.dataOffset = kHeaderSize + kIndexHeaderSize;
        WriteIndex();
        mHeader.dataOffset = mStream.GetSize();
        return;
    }
    ReadAt(mStream, 0, &mHeader, kHeaderSize);
    if (mHeader.version <= 1 && mHeader.reserved == 0)
        ReadIndex();
}

// Checks the index before and after loading it. The count and element size are read by themselves
// first, so that a damaged count is refused before the array is loaded by it; then each entry must
// pass IsPlausible, so later reads can rely on its block.
void CPStreamResourceStorage::ReadIndex() {
    const std::uint64_t streamSize = mStream.GetSize();
    std::uint32_t counts[2] = {0, 0};
    ReadAt(mStream, kHeaderSize, counts, sizeof counts);
    const std::uint32_t count = counts[0];
    if (counts[1] != kEntrySize ||
        std::uint64_t{kHeaderSize} + kIndexHeaderSize + std::uint64_t{count} * kEntrySize > streamSize)
        ThrowDamaged();
    // Back to the start of the index, as the check above has moved the stream past the two numbers
    // that the array reads again.
    mStream.SetPosition(static_cast<std::int32_t>(kHeaderSize), CPStream::kFromStart);
    mIndex.ReadFromStream(mStream, mEncoding);
    CPStreamResIndex entry(0, std::int16_t{0});
    // Index positions start at 1 throughout, which lets the search functions return 0 for not
    // found.
    for (std::uint32_t i = 1; i <= mIndex.GetCount(); ++i) {
        mIndex.GetItem(i, entry);
        if (!IsPlausible(entry, IndexEnd(), streamSize))
            ThrowDamaged();
    }
}

TypeRef CPStreamResourceStorage::RegisterType(OSType type) {
    // The type code serves as its own reference, so the other methods get it back with a plain
    // cast.
    return type;
}

void CPStreamResourceStorage::UnregisterType(TypeRef) {}

void CPStreamResourceStorage::GetEncoding(CPDataEncoding& encoding) {
    encoding = CPDataEncoding::Native();
}

// Starts at a clock-based id and tries its successors until one is unused. The 65535 tries equal
// the number of nonzero 16-bit ids, and NextID visits each of them once before it repeats, so
// running out means the type is full.
std::int16_t CPStreamResourceStorage::GetUniqueID(TypeRef type) {
    std::int16_t id = TickSeed();
    for (int tries = 0; tries < 0xFFFF; ++tries, id = NextID(id))
        if (!Exists(type, id))
            return id;
    // Every id is taken.
    ThrowNotWritten();
}

bool CPStreamResourceStorage::Exists(TypeRef type, std::int16_t id) {
    return Find(static_cast<OSType>(type), id) != 0;
}

bool CPStreamResourceStorage::ExistsNamed(TypeRef type, ConstStringPtr name) {
    return FindNamed(static_cast<OSType>(type), name) != 0;
}

void CPStreamResourceStorage::AddResource(TypeRef typeRef, std::int16_t id, const CPDataEncoding&,
                                          ConstStringPtr name, const void* data, std::uint32_t size,
                                          std::int32_t*) {
    const auto type = static_cast<OSType>(typeRef);
    CPStreamResIndex entry(type, id, name);
    // Refused before Commit starts, so a duplicate changes neither the index nor the stream.
    if (Find(type, id) != 0)
        ThrowBareCode(2);
    Commit([&] {
        // A free block is taken whole: 60 bytes put in a block of 100 give size 60 and blocSize
        // 100, and the record can later grow to 100 in place. The free entry goes as the new one
        // comes, so the index keeps its length.
        if (const std::uint32_t free = FindFreeBlock(size)) {
            CPStreamResIndex block(0, std::int16_t{0});
            mIndex.GetItem(free, block);
            WriteAt(mStream, block.begin, data, size);
            mIndex.RemoveItemAt(free);
            entry.begin = block.begin;
            entry.blocSize = block.blocSize;
        } else {
            // Without a fitting free block the data goes to the stream's end and the index grows
            // by one entry, for which WriteIndex may have to move blocks.
            entry.begin = mStream.GetSize();
            WriteAt(mStream, entry.begin, data, size);
            entry.blocSize = size;
        }
        entry.size = size;
        entry.modificationDate = GetCurrentCPDate();
        entry.changed = 1;
        InsertSorted(entry);
    });
}

void CPStreamResourceStorage::RemoveResource(TypeRef type, std::int16_t id) {
    CPStreamResIndex entry(0, std::int16_t{0});
    const std::uint32_t position = FindOrThrow(static_cast<OSType>(type), id, entry);
    // The entry stays in the index as a free block with its begin and blocSize. Its sort key
    // changes to type 0, id 0, so it has to be taken out and inserted again; overwriting it in
    // place would break the order the binary search needs.
    Commit([&] {
        mIndex.RemoveItemAt(position);
        entry.type = 0;
        entry.id = 0;
        entry.size = 0;
        entry.modificationDate = GetCurrentCPDate();
        entry.changed = 1;
        InsertSorted(entry);
    });
}

std::int32_t CPStreamResourceStorage::CountResources(TypeRef typeRef) {
    const auto type = static_cast<OSType>(typeRef);
    // The lowest possible id makes the search land on the type's first record; the walk then ends
    // at the first entry of another type.
    CPStreamResIndex entry(type, std::numeric_limits<std::int16_t>::min());
    std::int32_t count = 0;
    for (std::uint32_t i = LowerBound(entry); i <= mIndex.GetCount(); ++i) {
        mIndex.GetItem(i, entry);
        if (entry.type != type)
            break;
        ++count;
    }
    return count;
}

std::uint32_t CPStreamResourceStorage::GetResourceSize(TypeRef type, std::int16_t id) {
    CPStreamResIndex entry(0, std::int16_t{0});
    FindOrThrow(static_cast<OSType>(type), id, entry);
    return entry.size;
}

std::uint32_t CPStreamResourceStorage::ReadResource(TypeRef type, std::int16_t id, CPDataEncoding& encoding,
                                                    void* buffer, std::uint32_t maximum) {
    encoding = CPDataEncoding::Native();
    CPStreamResIndex entry(0, std::int16_t{0});
    FindOrThrow(static_cast<OSType>(type), id, entry);
    const std::uint32_t stored = entry.size;
    // A null buffer reads nothing and returns 0, whatever the maximum.
    const std::uint32_t count = buffer != nullptr ? std::min(stored, maximum) : 0;
    ReadAt(mStream, entry.begin, buffer, count);
    return count;
}

StringPtr CPStreamResourceStorage::GetName(TypeRef type, std::int16_t id, StringPtr name) {
    name[0] = 0;
    // Id 0 gives the empty name without a lookup, while another id that is missing throws.
    if (id == 0)
        return name;
    CPStreamResIndex entry(0, std::int16_t{0});
    FindOrThrow(static_cast<OSType>(type), id, entry);
    // The length byte is copied along with the text, so the buffer needs room for kMaxName + 1
    // bytes.
    std::memcpy(name, entry.name, std::size_t{entry.name[0]} + 1);
    return name;
}

std::int16_t CPStreamResourceStorage::GetIDByName(TypeRef type, ConstStringPtr name) {
    const std::uint32_t position = FindNamed(static_cast<OSType>(type), name);
    if (position == 0)
        ThrowBareCode(1);
    CPStreamResIndex entry(0, std::int16_t{0});
    mIndex.GetItem(position, entry);
    return entry.id;
}

std::int16_t CPStreamResourceStorage::GetIDAt(TypeRef typeRef, std::int32_t position) {
    const auto type = static_cast<OSType>(typeRef);
    CPStreamResIndex entry(type, std::numeric_limits<std::int16_t>::min());
    // Turns a position within the type into one in the whole index: with the type's first record
    // at 5, position 3 gives 7. A position below 1 makes this unsigned value meaningless, so the
    // next test looks at `position` itself as well.
    const std::uint64_t at = std::uint64_t{LowerBound(entry)} + static_cast<std::uint64_t>(position) - 1;
    if (position < 1 || at > mIndex.GetCount())
        ThrowBareCode(1);
    mIndex.GetItem(static_cast<std::uint32_t>(at), entry);
    // Past the type's last record the index goes on with the next type, which counts as not found.
    if (entry.type != type)
        ThrowBareCode(1);
    return entry.id;
}

// Tries three places in turn: the record's own block, a free block, and the stream's end. Only the
// last adds an index entry. In each case the data is written before the index entries are changed.
void CPStreamResourceStorage::WriteResource(TypeRef type, std::int16_t id, const CPDataEncoding&, const void* data,
                                            std::uint32_t size) {
    CPStreamResIndex entry(0, std::int16_t{0});
    const std::uint32_t position = FindOrThrow(static_cast<OSType>(type), id, entry);
    Commit([&] {
        const CPDate now = GetCurrentCPDate();
        entry.modificationDate = now;
        entry.changed = 1;
        // A shorter record keeps its whole block, so the spare room is there when it grows again.
        if (entry.blocSize >= size) {
            WriteAt(mStream, entry.begin, data, size);
            entry.size = size;
            mIndex.SetItem(position, entry);
            return;
        }
        // The record leaves its block, which becomes free room.
        if (const std::uint32_t free = FindFreeBlock(size)) {
            // The record and the free entry trade blocks. Writing 80 bytes to a record in a
            // 50-byte block at 1000, with a free 100-byte block at 2000, leaves the record at 2000
            // with blocSize 100 and the free entry at 1000 with blocSize 50. Neither sort key
            // changes, so both entries are set in place.
            CPStreamResIndex block(0, std::int16_t{0});
            mIndex.GetItem(free, block);
            WriteAt(mStream, block.begin, data, size);
            // Packed fields: no references, so no std::swap.
            const std::uint32_t formerBegin = entry.begin;
            const std::uint32_t formerBlocSize = entry.blocSize;
            entry.begin = block.begin;
            entry.blocSize = block.blocSize;
            block.begin = formerBegin;
            block.blocSize = formerBlocSize;
            // Must come before entry.size takes the new size: the free entry records how much the
            // old block held, which never exceeds that block's blocSize.
            block.size = entry.size;
            block.modificationDate = now;
            block.changed = 1;
            entry.size = size;
            mIndex.SetItem(free, block);
            mIndex.SetItem(position, entry);
            return;
        }
        // The blank entry has type 0 and id 0, so it goes in as a free block covering the room the
        // record leaves.
        CPStreamResIndex former(0, std::int16_t{0});
        former.begin = entry.begin;
        former.size = entry.size;
        former.blocSize = entry.blocSize;
        former.changed = 1;
        entry.begin = mStream.GetSize();
        WriteAt(mStream, entry.begin, data, size);
        entry.size = size;
        entry.blocSize = size;
        // Set before the insertion: the free entry sorts to the front and shifts this record,
        // after which `position` would point at another entry.
        mIndex.SetItem(position, entry);
        InsertSorted(former);
    });
}

void CPStreamResourceStorage::SetName(TypeRef type, std::int16_t id, ConstStringPtr name) {
    CPStreamResIndex entry(0, std::int16_t{0});
    const std::uint32_t position = FindOrThrow(static_cast<OSType>(type), id, entry);
    Commit([&] {
        entry.SetName(name);
        entry.modificationDate = GetCurrentCPDate();
        // The name is not part of the sort key, so the entry can stay at its position.
        mIndex.SetItem(position, entry);
    });
}

// Writes three lines of a label and a value, then a row of titles and one row for each index
// entry, free blocks included. It reads the stream but changes nothing in the index.
void CPStreamResourceStorage::DumpIndex(CPFormattedStream& out) {
    WriteTextField(out, "Version :", false);
    WriteNumberField(out, mHeader.version, true);
    WriteTextField(out, "Data Offset :", false);
    WriteNumberField(out, mHeader.dataOffset, true);
    WriteTextField(out, "Index Size :", false);
    WriteNumberField(out, mIndex.GetCount(), true);
    const char* const titles[] = {"No",       "Marker", "Type",    "ID",   "Begin", "Size",
                                  "BlocSize", "End",    "Changed", "Val1", "Name"};
    // Compares pointers, not text, to find the last title, which ends the row.
    for (const char* title : titles)
        WriteTextField(out, title, title == titles[std::size(titles) - 1]);
    CPStreamResIndex entry(0, std::int16_t{0});
    for (std::uint32_t i = 1; i <= mIndex.GetCount(); ++i) {
        mIndex.GetItem(i, entry);
        // The first two bytes of the block, when the stream holds them.
        std::int16_t first = 0;
        // A block too close to the stream's end for two bytes shows 0 in the Val1 column.
        if (std::uint64_t{entry.begin} + sizeof first <= mStream.GetSize())
            ReadAt(mStream, entry.begin, &first, sizeof first);
        WriteNumberField(out, i, false);
        WriteTextField(out, "?", false);
        if (entry.type == 0)
            WriteTextField(out, "Empty", false);
        else
            out.WriteField(CPPString::FromFourCharCode(entry.type), false);
        WriteNumberField(out, entry.id, false);
        WriteNumberField(out, entry.begin, false);
        WriteNumberField(out, entry.size, false);
        WriteNumberField(out, entry.blocSize, false);
        // The End column is the position just behind the block, added in 64 bits so that it cannot
        // wrap.
        WriteNumberField(out, std::int64_t{entry.begin} + entry.blocSize, false);
        WriteTextField(out, entry.changed != 0 ? "Y" : "N", false);
        WriteNumberField(out, first, false);
        out.WriteField(entry.name, true);
    }
}

// Takes the first free block that is large enough, not the tightest one. Free entries have type 0
// and lead the index, so the first entry of another type ends the search. Returns an index
// position, or 0 for none.
std::uint32_t CPStreamResourceStorage::FindFreeBlock(std::uint32_t size) const {
    CPStreamResIndex entry(0, std::int16_t{0});
    for (std::uint32_t i = 1; i <= mIndex.GetCount(); ++i) {
        mIndex.GetItem(i, entry);
        if (entry.type != 0)
            break;
        if (entry.blocSize >= size)
            return i;
    }
    return 0;
}

// Writes header and index at the stream's start after clearing the room they need. The data offset
// follows the lowest block, so it has to be settled before the header is written.
void CPStreamResourceStorage::WriteIndex() {
    const std::uint64_t indexEnd = IndexEnd();
    const std::uint32_t count = mIndex.GetCount();
    CPStreamResIndex entry(0, std::int16_t{0});
    bool anyBlock = false;
    for (std::uint32_t i = 1; i <= count && !anyBlock; ++i) {
        mIndex.GetItem(i, entry);
        anyBlock = entry.blocSize > 0;
    }
    // When no entry has a block, there is nothing to move: all of them are set to begin right
    // behind the index, which keeps their positions within the stream when it is read again.
    if (count > 0 && !anyBlock) {
        for (std::uint32_t i = 1; i <= count; ++i) {
            mIndex.GetItem(i, entry);
            entry.begin = static_cast<std::uint32_t>(indexEnd);
            mIndex.SetItem(i, entry);
        }
        mHeader.dataOffset = static_cast<std::uint32_t>(indexEnd);
    }
    // Each pass finds the block that begins lowest and moves it if the index reaches into it. With
    // an index end of 1000, a block at 950 goes to the stream's end; if the next lowest begins at
    // 1014, the loop stops with 1014 as data offset. It ends because a moved block begins at or
    // behind the index end.
    while (anyBlock) {
        std::uint32_t lowest = 1;
        CPStreamResIndex candidate(0, std::int16_t{0});
        mIndex.GetItem(1, entry);
        for (std::uint32_t i = 2; i <= count; ++i) {
            mIndex.GetItem(i, candidate);
            if (candidate.begin < entry.begin) {
                entry = candidate;
                lowest = i;
            }
        }
        mHeader.dataOffset = entry.begin;
        if (indexEnd <= entry.begin)
            break;
        // The grown index would cover this block. Behind the index when the stream still ends
        // before it: at the stream's end the index would cover the block again.
        const std::uint64_t destination = std::max<std::uint64_t>(mStream.GetSize(), indexEnd);
        if (destination > kMaxPosition)
            ThrowNotWritten();
        // Only the bytes in use are copied, and the block shrinks to them below: 40 bytes in a
        // block of 64 arrive as a block of 40.
        if (entry.size > 0) {
            std::vector<std::uint8_t> bytes(entry.size);
            ReadAt(mStream, entry.begin, bytes.data(), entry.size);
            WriteAt(mStream, destination, bytes.data(), entry.size);
        }
        entry.begin = static_cast<std::uint32_t>(destination);
        entry.blocSize = entry.size;
        entry.changed = 1;
        mIndex.SetItem(lowest, entry);
    }
    // Make room first: a stream that cannot grow must fail before the old index is touched.
    if (indexEnd > kMaxPosition)
        ThrowNotWritten();
    if (mStream.GetSize() < indexEnd) {
        mStream.SetSize(static_cast<std::uint32_t>(indexEnd));
        if (mStream.GetSize() < indexEnd)
            ThrowNotWritten();
    }
    // The header goes first, as it leaves the stream positioned where the index begins.
    WriteAt(mStream, 0, &mHeader, kHeaderSize);
    mIndex.WriteToStream(mStream, mEncoding);
    // Ending anywhere but at the computed end means that the index was not written whole.
    if (mStream.GetPosition() != indexEnd)
        ThrowNotWritten();
}

// Runs a change of the index and writes the result. On any exception the index and header in
// memory return to their copies and the exception goes on to the caller. Bytes already written to
// the stream are not taken back.
template <typename Change>
void CPStreamResourceStorage::Commit(Change change) {
    const Index savedIndex(mIndex);
    const CPStreamResHeader savedHeader = mHeader;
    try {
        change();
        WriteIndex();
    } catch (...) {
        mIndex.AssignFrom(savedIndex);
        mHeader = savedHeader;
        throw;
    }
}

// Returns the position of the first entry not below the key. When there is none the result is one
// past the last position, so a loop up to GetCount does not run.
std::uint32_t CPStreamResourceStorage::LowerBound(const CPStreamResIndex& key) const {
    std::uint32_t index = 0;
    bool found = false;
    if (!mIndex.BinarySearch(key, nullptr, &CompareEntries, index, found))
        return mIndex.GetCount() + 1;
    return index;
}

std::uint32_t CPStreamResourceStorage::Find(OSType type, std::int16_t id) const {
    const CPStreamResIndex key(type, id);
    std::uint32_t index = 0;
    bool found = false;
    // The search may also give a position for a key that is not there, so `found` has to be true
    // as well.
    return mIndex.BinarySearch(key, nullptr, &CompareEntries, index, found) && found ? index : 0;
}

// `entry` receives a copy: changes to it reach the index only through SetItem or a new insertion.
std::uint32_t CPStreamResourceStorage::FindOrThrow(OSType type, std::int16_t id, CPStreamResIndex& entry) const {
    const std::uint32_t position = Find(type, id);
    if (position == 0)
        ThrowBareCode(1);
    mIndex.GetItem(position, entry);
    return position;
}

std::uint32_t CPStreamResourceStorage::FindNamed(OSType type, ConstStringPtr name) const {
    // Building a key entry cuts the name to kMaxName just as storing does, so an overlong name
    // still finds the record that was stored under it.
    const CPStreamResIndex key(type, name);
    CPStreamResIndex entry(type, std::numeric_limits<std::int16_t>::min());
    // Names have no order in the index, so the type's records are walked by rising id, and of
    // several with the same name the lowest id wins.
    for (std::uint32_t i = LowerBound(entry); i <= mIndex.GetCount(); ++i) {
        mIndex.GetItem(i, entry);
        if (entry.type != type)
            break;
        if (EqualPStrings(entry.name, key.name, false))
            return i;
    }
    return 0;
}

void CPStreamResourceStorage::InsertSorted(const CPStreamResIndex& entry) {
    mIndex.InsertSorted(entry, nullptr, &CompareEntries);
}

// Computed in 64 bits from the current count, so a very long index exceeds kMaxPosition and is
// refused instead of wrapping to a small position.
std::uint64_t CPStreamResourceStorage::IndexEnd() const {
    return std::uint64_t{kHeaderSize} + kIndexHeaderSize + std::uint64_t{mIndex.GetCount()} * kEntrySize;
}
