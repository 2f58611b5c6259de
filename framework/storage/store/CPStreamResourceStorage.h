#pragma once
// All records of all types in one stream: a 12-byte header, the index in the array stream form
// (count, element size 132, entries sorted by type then id) and the data blocks behind it, all in
// the machine's byte order. Every change is written through at once; the blocks of removed and
// moved records are offered to later ones.

#include "framework/foundation/core/CPArray.h"
#include "framework/storage/store/CPResourceStorage.h"

#include <cstddef>
#include <cstdint>

class CPFormattedStream;
class CPStream;

struct CPStreamResHeader {
    std::uint32_t version = 1;
    std::uint32_t reserved = 0;
    // The lowest block position in use.
    std::uint32_t dataOffset = 0;
};
static_assert(sizeof(CPStreamResHeader) == 12);

// One index entry, 132 bytes as stored. Type 0 marks a free block, which keeps its position and
// room for later records.
#pragma pack(push, 2)
struct CPStreamResIndex {
    static constexpr std::uint32_t kMarker = 0xFDB97531u;
    static constexpr unsigned char kMaxName = 99;

    // Both dates now, no block.
    CPStreamResIndex(OSType type, std::int16_t id);
    // Names are cut to 99 characters.
    CPStreamResIndex(OSType type, ConstStringPtr name);
    CPStreamResIndex(OSType type, std::int16_t id, ConstStringPtr name);

    void SetName(ConstStringPtr text);

    std::uint32_t marker;
    CPDate creationDate;
    CPDate modificationDate;
    OSType type;
    std::int16_t id;
    unsigned char name[100];
    std::uint32_t begin;
    std::uint32_t size;
    std::uint32_t blocSize;
    std::uint8_t changed;
    std::uint8_t unused;
};
#pragma pack(pop)
static_assert(sizeof(CPStreamResIndex) == 132);
static_assert(offsetof(CPStreamResIndex, creationDate) == 4);
static_assert(offsetof(CPStreamResIndex, modificationDate) == 8);
static_assert(offsetof(CPStreamResIndex, type) == 12);
static_assert(offsetof(CPStreamResIndex, id) == 16);
static_assert(offsetof(CPStreamResIndex, name) == 18);
static_assert(offsetof(CPStreamResIndex, begin) == 118);
static_assert(offsetof(CPStreamResIndex, size) == 122);
static_assert(offsetof(CPStreamResIndex, blocSize) == 126);
static_assert(offsetof(CPStreamResIndex, changed) == 130);

// The stream's bytes come from outside: a count, an element size or a block that the stream
// cannot hold throws CPException with string list 258 entry 1, before anything is allocated or
// read. A stream that cannot take the bytes written throws with entry 4 before its index is
// touched, and the index in memory is put back as it was. Missing entries throw the bare code 1,
// a duplicate add the bare code 2.
class CPStreamResourceStorage : public CPResourceStorage {
public:
    // The stream is not owned. One of 12 bytes or less becomes a new storage; a header of another
    // version than 0 or 1, or with a reserved word, gives an empty index.
    explicit CPStreamResourceStorage(CPStream& stream);

    // The TypeRef is the type itself.
    TypeRef RegisterType(OSType type) override;
    void UnregisterType(TypeRef type) override;
    void GetEncoding(CPDataEncoding& encoding) override;
    std::int16_t GetUniqueID(TypeRef type) override;
    bool Exists(TypeRef type, std::int16_t id) override;
    // Names compare without regard to case and accents, cut to 99 characters.
    bool ExistsNamed(TypeRef type, ConstStringPtr name) override;
    // The count is not filled.
    void AddResource(TypeRef type, std::int16_t id, const CPDataEncoding& encoding, ConstStringPtr name,
                     const void* data, std::uint32_t size, std::int32_t* count) override;
    void RemoveResource(TypeRef type, std::int16_t id) override;
    std::int32_t CountResources(TypeRef type) override;
    std::uint32_t GetResourceSize(TypeRef type, std::int16_t id) override;
    std::uint32_t ReadResource(TypeRef type, std::int16_t id, CPDataEncoding& encoding, void* buffer,
                               std::uint32_t maximum) override;
    // Id 0 gives an empty name.
    StringPtr GetName(TypeRef type, std::int16_t id, StringPtr name) override;
    std::int16_t GetIDByName(TypeRef type, ConstStringPtr name) override;
    // In ascending ids.
    std::int16_t GetIDAt(TypeRef type, std::int32_t position) override;
    void WriteResource(TypeRef type, std::int16_t id, const CPDataEncoding& encoding, const void* data,
                       std::uint32_t size) override;
    void SetName(TypeRef type, std::int16_t id, ConstStringPtr name) override;

    // A tab-separated listing of the header and the entries.
    void DumpIndex(CPFormattedStream& out);

protected:
    // Position of the first free entry with room for `size` bytes; 0 when none.
    std::uint32_t FindFreeBlock(std::uint32_t size) const;
    // Writes the header and the index at the start, first moving to the end the blocks that
    // the index would cover.
    void WriteIndex();

private:
    using Index = CPArray_T<CPStreamResIndex>;

    void ReadIndex();
    // Runs a change and writes the index; on failure the index in memory is put back.
    template <typename Change>
    void Commit(Change change);
    // Position of the first entry that does not sort before the key.
    std::uint32_t LowerBound(const CPStreamResIndex& key) const;
    // Position of the entry; 0 when there is none.
    std::uint32_t Find(OSType type, std::int16_t id) const;
    // Position of the entry or the bare code 1.
    std::uint32_t FindOrThrow(OSType type, std::int16_t id, CPStreamResIndex& entry) const;
    std::uint32_t FindNamed(OSType type, ConstStringPtr name) const;
    void InsertSorted(const CPStreamResIndex& entry);
    std::uint64_t IndexEnd() const;

    CPStream& mStream;
    CPDataEncoding mEncoding = CPDataEncoding::Native();
    CPStreamResHeader mHeader;
    Index mIndex{5};
};
