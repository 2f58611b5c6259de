#pragma once
// A files pack: one file holding a tree of folders and files, opened read-only. Item data is
// loaded on demand and cached within a byte budget, the least recently used idle item going
// first when room is needed.
//
// The file: version 1 (4 bytes), the item table's offset (4 bytes), the items' data anywhere, then
// the table: item count, record size 296, the records in tree order (each folder followed by its
// descendants, every item carrying its level, 1 at the top). Integers are in the byte order of
// the machine that wrote the pack; a version word whose low 16 bits are 0 tells the other order.

#include "framework/foundation/core/CPArray.h"
#include "framework/foundation/io/CPDataEncoding.h"
#include "framework/foundation/io/CPFileStream.h"

#include <cstddef>
#include <cstdint>

// One item of the table, also its layout in memory.
struct CPFilesPackItem {
    static constexpr std::uint8_t kFolder = 1;

    // In the pack's character set in the file.
    Str255 name = {0};
    // 1 a folder, any other value a file.
    std::uint8_t kind = 0;
    // Depth in the tree, 1 at the top.
    std::int16_t level = 0;
    // The file's type code as it lay in the writer's memory: never byte-swapped.
    OSType type = 0;
    // The data's place from the start of the pack.
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
    // The loaded data; meaningless in the file.
    Handle handle = nullptr;
    // The date in the file; in memory, the tick of the item's last use.
    CPDate lastUse = 0;
    // Uses not yet released.
    std::int64_t lockCount = 0;

    bool IsFolder() const { return kind == kFolder; }
    void Encode(const CPDataEncoding& encoding);
    void Decode(const CPDataEncoding& encoding);
};

static_assert(sizeof(CPFilesPackItem) == 296, "the stored record size");
static_assert(offsetof(CPFilesPackItem, name) == 0);
static_assert(offsetof(CPFilesPackItem, kind) == 256);
static_assert(offsetof(CPFilesPackItem, level) == 258);
static_assert(offsetof(CPFilesPackItem, type) == 260);
static_assert(offsetof(CPFilesPackItem, offset) == 264);
static_assert(offsetof(CPFilesPackItem, length) == 268);
static_assert(offsetof(CPFilesPackItem, handle) == 272);
static_assert(offsetof(CPFilesPackItem, lastUse) == 280);
static_assert(offsetof(CPFilesPackItem, lockCount) == 288);

// An idle loaded item, a candidate for eviction.
struct CPFilesPackFree {
    std::int64_t index = 0;
    std::uint64_t lastUse = 0;
};

// Indexes are 1-based in tree order; 0 is the top, the folder of the items of level 1.
class CPFilesPack {
public:
    static constexpr std::int32_t kVersion = 1;
    static constexpr std::uint32_t kRecordSize = sizeof(CPFilesPackItem);
    // An item of this type is read without raising a memory error.
    static constexpr OSType kPlainReadType = 3;

    // Opens the pack; the budget is in kilobytes. A version other than 1, or a file too short to
    // hold one, gives a pack without items. A damaged pack (a table or an item's data beyond the file's end, a record size other
    // than 296, more items than 16-bit indexes reach) throws CPException with string list 258
    // entry 1; file errors throw the file stream's exception.
    CPFilesPack(const CPFileSpec& pack, std::uint32_t budgetKilobytes);
    static CPFilesPack FromFolderAndName(const CPFileSpec& folder, ConstStringPtr name,
                                         std::uint32_t budgetKilobytes);
    CPFilesPack(const CPFilesPack&) = delete;
    CPFilesPack& operator=(const CPFilesPack&) = delete;
    // Disposes every item's loaded data, then closes the file.
    virtual ~CPFilesPack();

    // A direct child of the parent folder (0 the top) by name, ignoring case and diacritics. In a
    // pack of Windows texts a file's name is followed by the four characters of its type code.
    // Lookups leave their outputs unset when they fail.
    bool FindItem(std::int16_t parent, ConstStringPtr name, std::int16_t& index, bool& isFolder) const;
    // The n-th (1-based) direct child of the parent folder.
    bool GetNthChild(std::int16_t parent, std::int16_t n, std::int16_t& index, bool& isFolder) const;
    bool GetNthChildName(std::int16_t parent, std::int16_t n, StringPtr name, bool& isFolder) const;
    // 0 for an item at the top.
    bool GetParentIndex(std::int16_t index, std::int16_t& parent) const;
    // A bad index throws CPException code 7, as arrays do.
    OSType GetItemType(std::int16_t index) const;
    // The item's data, loaded when needed; the pack keeps it. Each call counts one use, until
    // ReleaseItemData. Null for a folder, a bad index or data that could not be loaded.
    Handle ReadItemData(std::int16_t index);
    Handle ReadNamedItemData(std::int16_t parent, ConstStringPtr name, std::int16_t& index);
    // Ends one use of the data, when it is the item's loaded data; the data stays loaded.
    void ReleaseItemData(std::int16_t index, Handle data);
    // The file lying beside the pack under the item's path (the folder holding the pack for 0);
    // false unless each step of that path names an existing file.
    bool GetItemFileSpec(std::int16_t index, CPFileSpec& spec) const;

protected:
    // Frees idle loaded items, least recently used first, until `needed` bytes are freed; items
    // in use stay. Whether that many were freed.
    bool PurgeItemData(std::uint32_t needed);

    CPFileStream mFile;
    CPDataEncoding mEncoding;
    CPEncodableArray_T<CPFilesPackItem> mItems;
    std::int16_t mCount = 0;
    std::uint32_t mBudget = 0;
    std::uint32_t mLoaded = 0;

private:
    void Open();
    void SeekTo(std::uint32_t offset);
    CPFilesPackItem Item(std::int16_t index) const;
    // The level of the parent's children less one; false for a bad parent or one that is a file.
    bool ParentLevel(std::int16_t parent, std::int16_t& level) const;
    // Direct children of the parent in order, until `take` says stop; that child's index or 0.
    template <typename Take>
    std::int16_t FindChild(std::int16_t parent, Take take) const;
    bool NameMatches(const CPFilesPackItem& item, ConstStringPtr name) const;
};

// Asks for a file of the folder to pack, then for the pack file's name and place (replacing it
// when it exists), and writes a pack whose table holds no items.
void CreateFilesPack(OSType creator, OSType type, ConstStringPtr proposedName);
