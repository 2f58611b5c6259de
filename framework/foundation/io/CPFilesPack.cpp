/*
 * Loads a pack's item table into memory, answers tree lookups from it, hands out item data from a
 * cache, and writes new packs with an empty table. Construction checks the file's structure, so
 * later reads rely on the offsets and lengths in the table. The tree is kept flat: children and
 * parents are found by comparing the levels of neighbouring records. Loading, releasing and
 * purging share each record's handle and use count and the running total of loaded bytes. Records
 * are handled as copies, so a change counts only once it is stored back.
 */
#include "framework/foundation/io/CPFilesPack.h"

#include "framework/foundation/core/CPException.h"
#include "framework/foundation/core/CPMemory.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/text/CPPString.h"
#include "platform/files/FileSystem.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// String list 283: the questions of the pack's creation.
constexpr std::int16_t kPackList = 283;
constexpr std::int16_t kChooseFolderFile = 1;
constexpr std::int16_t kChoosePackFile = 2;

constexpr std::uint8_t kWindowsCharset = 2;

[[noreturn]] void ThrowDamagedPack() {
    throw CPException::FromStringList(cp_error_text::kList, cp_error_text::kGeneral);
}

// Only the order of uses matters: milliseconds of a monotonic clock, made strictly increasing so
// that two uses in one millisecond still keep their order.
CPDate NextTick() {
    // Set on the first call, so ticks count from there and none is 0. After an earlier tick of 2,
    // two calls at 5 ms give 5 and 6.
    static const auto start = std::chrono::steady_clock::now();
    static std::uint64_t last = 0;
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    last = std::max<std::uint64_t>(last + 1, static_cast<std::uint64_t>(elapsed.count()));
    return static_cast<CPDate>(last);
}

// A plain name: no folder of its own, no way out of the pack's folder.
bool IsPlainComponent(ConstStringPtr name) {
    const std::string_view text(reinterpret_cast<const char*>(name + 1), name[0]);
    return !text.empty() && text != "." && text != ".." && text.find('/') == std::string_view::npos;
}

// Multiplied in 64 bits and capped: 4194304 KB would be 4294967296 bytes, which becomes 4294967295
// instead of wrapping to 0.
std::uint32_t BudgetBytes(std::uint32_t kilobytes) {
    return static_cast<std::uint32_t>(
        std::min<std::uint64_t>(std::uint64_t{kilobytes} * 1024, std::numeric_limits<std::uint32_t>::max()));
}

}  // namespace

// The name and the date are handed to the encoding before the byte-order test, so they are
// converted even when integers are not swapped.
void CPFilesPackItem::Encode(const CPDataEncoding& encoding) {
    CPDataEncoding::EncodeString(name, encoding);
    lastUse = CPDataEncoding::EncodeDate(lastUse, encoding);
    if (!CPDataEncoding::SwapsIntegers(encoding))
        return;
    level = static_cast<std::int16_t>(SwapInt16(static_cast<std::uint16_t>(level)));
    offset = SwapInt32(offset);
    length = SwapInt32(length);
    // The other order keeps the count in the first four bytes.
    const std::uint32_t count = SwapInt32(static_cast<std::uint32_t>(static_cast<std::int32_t>(lockCount)));
    // The field has eight bytes and only four are filled, so the rest must be zeroed first. On a
    // little-endian machine a count of 1 becomes the bytes 0 0 0 1 0 0 0 0.
    lockCount = 0;
    std::memcpy(&lockCount, &count, sizeof count);
}

void CPFilesPackItem::Decode(const CPDataEncoding& encoding) {
    if (CPDataEncoding::SwapsIntegers(encoding)) {
        level = static_cast<std::int16_t>(SwapInt16(static_cast<std::uint16_t>(level)));
        offset = SwapInt32(offset);
        length = SwapInt32(length);
        std::uint32_t count = 0;
        std::memcpy(&count, &lockCount, sizeof count);
        lockCount = static_cast<std::int32_t>(SwapInt32(count));
    }
    CPDataEncoding::DecodeString(name, encoding);
    lastUse = CPDataEncoding::DecodeDate(lastUse, encoding);
}

CPFilesPack::CPFilesPack(const CPFileSpec& pack, std::uint32_t budgetKilobytes)
    : mFile(CPFileStream::FromFileSpec(pack)),
      mEncoding(CPDataEncoding::Native()),
      mItems(5),
      mBudget(BudgetBytes(budgetKilobytes)) {
    Open();
}

CPFilesPack CPFilesPack::FromFolderAndName(const CPFileSpec& folder, ConstStringPtr name,
                                           std::uint32_t budgetKilobytes) {
    CPFileSpec pack;
    pack.path[0] = 0;
    MakeFileSpecInFolder(folder, name, pack);
    if (pack.path[0] == 0)
        throw CPException::FromCode(cp_error::kUnresolvedFile);
    // The class can be neither copied nor moved, so the object is returned as a fresh temporary,
    // built in the caller's place; a named local would not compile.
    return CPFilesPack(pack, budgetKilobytes);
}

CPFilesPack::~CPFilesPack() {
    for (std::int16_t i = 1; i <= mCount; ++i) {
        CPFilesPackItem item = Item(i);
        if (item.handle != nullptr)
            platform::DisposeHandle(item.handle);
    }
}

void CPFilesPack::Open() {
    mFile.Open(CPFileStream::kRead);
    // Every count and place read below is checked against the file's size before it is used.
    const std::uint64_t size = mFile.GetSize();
    // Too short for a version is not version 1: an empty pack, like any other version.
    if (size < 4)
        return;
    // A version 1 written in the other order reads as 0x01000000: its low 16 bits are 0, and the
    // swap gives 1. A word of 0 takes the same branch, stays 0 and leaves the pack empty.
    std::uint32_t version = mFile.ReadFourBytes();
    if ((version & 0xFFFF) == 0) {
        mEncoding = CPDataEncoding::BigEndian();
        version = SwapInt32(version);
    }
    if (version != kVersion)
        return;
    if (size < 8)
        ThrowDamagedPack();
    const std::uint32_t tableOffset = static_cast<std::uint32_t>(mFile.ReadLong(mEncoding));
    // The 8 bytes are the item count and the record size. In 32 bits an offset close to 4 GB would
    // wrap and pass this test.
    if (std::uint64_t{tableOffset} + 8 > size)
        ThrowDamagedPack();
    SeekTo(tableOffset);
    const auto count = static_cast<std::uint32_t>(mFile.ReadLong(mEncoding));
    const auto recordSize = static_cast<std::uint32_t>(mFile.ReadLong(mEncoding));
    // The test above keeps the subtraction from going below zero. A file of 1000 bytes with its
    // table at 400 has 592 bytes left for records, exactly two of 296.
    if (recordSize != kRecordSize || count > static_cast<std::uint32_t>(std::numeric_limits<std::int16_t>::max()) ||
        std::uint64_t{count} * kRecordSize > size - tableOffset - 8)
        ThrowDamagedPack();
    // The count and record size were read only to be checked; ReadFromStream has to start from the
    // beginning of the table again.
    SeekTo(tableOffset);
    mItems.ReadFromStream(mFile, mEncoding);
    mCount = static_cast<std::int16_t>(mItems.GetCount());
    for (std::int16_t i = 1; i <= mCount; ++i) {
        CPFilesPackItem item = Item(i);
        if (!item.IsFolder() && std::uint64_t{item.offset} + item.length > size)
            ThrowDamagedPack();
        // Neither the handle nor the uses left in the file belong to this session.
        item.handle = nullptr;
        // A count kept from the file would stop PurgeItemData from freeing the item. The last use
        // needs no reset, as ReadItemData sets it before the item can be loaded and idle.
        item.lockCount = 0;
        mItems.SetItem(static_cast<std::uint32_t>(i), item);
    }
}

void CPFilesPack::SeekTo(std::uint32_t offset) {
    // Positions take signed 32-bit steps.
    constexpr std::uint32_t kStep = std::numeric_limits<std::int32_t>::max();
    // An offset of 3000000000 takes a first step of 2147483647 from the start and a second of
    // 852516353 from there.
    mFile.SetPosition(static_cast<std::int32_t>(std::min(offset, kStep)), CPStream::kFromStart);
    if (offset > kStep)
        mFile.SetPosition(static_cast<std::int32_t>(offset - kStep), CPStream::kFromMark);
}

CPFilesPackItem CPFilesPack::Item(std::int16_t index) const {
    CPFilesPackItem item;
    mItems.GetItem(static_cast<std::uint32_t>(index), item);
    return item;
}

bool CPFilesPack::ParentLevel(std::int16_t parent, std::int16_t& level) const {
    if (parent < 0 || parent > mCount)
        return false;
    if (parent == 0) {
        level = 0;
        return true;
    }
    const CPFilesPackItem item = Item(parent);
    if (!item.IsFolder())
        return false;
    level = item.level;
    return true;
}

template <typename Take>
std::int16_t CPFilesPack::FindChild(std::int16_t parent, Take take) const {
    std::int16_t level = 0;
    if (!ParentLevel(parent, level))
        return 0;
    // A record at the parent's level or above ends its subtree, and deeper ones are stepped over.
    // With levels 1 2 3 2 1 and parent 1, records 2 and 4 are offered to `take`, 3 is skipped and
    // 5 stops the walk. The test for i > 0 ends it when the 16-bit index turns negative after
    // 32767.
    for (std::int16_t i = parent + 1; i > 0 && i <= mCount; ++i) {
        const CPFilesPackItem item = Item(i);
        if (item.level < level + 1)
            break;
        if (item.level == level + 1 && take(item))
            return i;
    }
    return 0;
}

bool CPFilesPack::NameMatches(const CPFilesPackItem& item, ConstStringPtr name) const {
    CPPString candidate = CPPString::FromPString(item.name);
    // A file stored as "a" whose type spells ".txt" is found here as "a.txt", not as "a".
    if (mEncoding.charset == kWindowsCharset && !item.IsFolder())
        candidate.Append(CPPString::FromFourCharCode(item.type));
    return EqualPStrings(candidate, name, false);
}

bool CPFilesPack::FindItem(std::int16_t parent, ConstStringPtr name, std::int16_t& index, bool& isFolder) const {
    const std::int16_t found = FindChild(parent, [&](const CPFilesPackItem& item) { return NameMatches(item, name); });
    if (found == 0)
        return false;
    index = found;
    isFolder = Item(found).IsFolder();
    return true;
}

bool CPFilesPack::GetNthChild(std::int16_t parent, std::int16_t n, std::int16_t& index, bool& isFolder) const {
    std::int16_t seen = 0;
    const std::int16_t found = n < 1 ? 0 : FindChild(parent, [&](const CPFilesPackItem&) { return ++seen == n; });
    if (found == 0)
        return false;
    index = found;
    isFolder = Item(found).IsFolder();
    return true;
}

bool CPFilesPack::GetNthChildName(std::int16_t parent, std::int16_t n, StringPtr name, bool& isFolder) const {
    std::int16_t index = 0;
    bool childIsFolder = false;
    if (!GetNthChild(parent, n, index, childIsFolder))
        return false;
    const CPFilesPackItem item = Item(index);
    std::memcpy(name, item.name, static_cast<std::size_t>(item.name[0]) + 1);
    isFolder = childIsFolder;
    return true;
}

bool CPFilesPack::GetParentIndex(std::int16_t index, std::int16_t& parent) const {
    if (index < 1 || index > mCount)
        return false;
    const CPFilesPackItem item = Item(index);
    if (item.level == 1) {
        parent = 0;
        return true;
    }
    // A folder precedes its descendants, so the nearest earlier folder one level up is the parent.
    // With levels 1 2 3 3, the first two being folders, the search from record 4 passes 3 and
    // stops at 2.
    for (std::int16_t i = index - 1; i >= 1; --i) {
        const CPFilesPackItem candidate = Item(i);
        if (candidate.IsFolder() && candidate.level == item.level - 1) {
            parent = i;
            return true;
        }
    }
    return false;
}

OSType CPFilesPack::GetItemType(std::int16_t index) const {
    return Item(index).type;
}

Handle CPFilesPack::ReadItemData(std::int16_t index) {
    if (index < 1 || index > mCount)
        return nullptr;
    CPFilesPackItem item = Item(index);
    if (item.IsFolder())
        return nullptr;
    SeekTo(item.offset);
    if (item.handle == nullptr) {
        // The budget is a target, not a limit: the purge's result is not looked at, so when too
        // little is idle the item is loaded anyway and the total goes over. The purge is asked for
        // the item's whole length, not just the shortfall. It cannot touch this item, whose handle
        // is still null.
        if (std::uint64_t{mLoaded} + item.length > mBudget)
            PurgeItemData(item.length);
        if (item.type == kPlainReadType) {
            std::int16_t error = platform::kNoErr;
            item.handle = platform::NewHandleClear(item.length, error);
            if (item.handle != nullptr) {
                // A short or failed read leaves zeros.
                std::uint32_t length = item.length;
                platform::ReadFile(mFile.GetForkRef(), platform::HandleData(item.handle), length);
            }
        } else {
            // The handle passes to the item only once the read has returned. If the read throws,
            // the table's record is still as it was, and a later call tries again.
            CPStackHandle data = CPStackHandle::FromSize(item.length);
            mFile.ReadData(platform::HandleData(data.GetHandle()), item.length);
            item.handle = data.Release();
        }
        if (item.handle != nullptr)
            mLoaded = static_cast<std::uint32_t>(
                std::min<std::uint64_t>(std::uint64_t{mLoaded} + item.length, std::numeric_limits<std::uint32_t>::max()));
    }
    ++item.lockCount;
    item.lastUse = NextTick();
    // Without this the table would keep a null handle, and the data just loaded would be neither
    // found again nor disposed.
    mItems.SetItem(static_cast<std::uint32_t>(index), item);
    return item.handle;
}

Handle CPFilesPack::ReadNamedItemData(std::int16_t parent, ConstStringPtr name, std::int16_t& index) {
    std::int16_t found = 0;
    bool isFolder = false;
    if (!FindItem(parent, name, found, isFolder))
        return nullptr;
    index = found;
    return ReadItemData(found);
}

void CPFilesPack::ReleaseItemData(std::int16_t index, Handle data) {
    if (index < 1 || index > mCount)
        return;
    CPFilesPackItem item = Item(index);
    if (item.IsFolder() || item.handle != data)
        return;
    // Surplus releases stop at 0; a negative count would differ from 0 and keep the item from
    // being purged.
    item.lockCount = item.lockCount > 0 ? item.lockCount - 1 : 0;
    mItems.SetItem(static_cast<std::uint32_t>(index), item);
}

bool CPFilesPack::PurgeItemData(std::uint32_t needed) {
    std::vector<CPFilesPackFree> idle;
    for (std::int16_t i = 1; i <= mCount; ++i) {
        const CPFilesPackItem item = Item(i);
        if (item.handle != nullptr && item.lockCount == 0)
            idle.push_back({i, item.lastUse});
    }
    if (idle.empty())
        return needed == 0;
    // If 300 bytes are needed and the idle items, oldest first, hold 100, 250 and 400, the first
    // two go, 350 bytes are freed and the third stays.
    std::stable_sort(idle.begin(), idle.end(),
                     [](const CPFilesPackFree& a, const CPFilesPackFree& b) { return a.lastUse < b.lastUse; });
    std::uint64_t freed = 0;
    for (const CPFilesPackFree& candidate : idle) {
        if (freed >= needed)
            break;
        const auto index = static_cast<std::uint32_t>(candidate.index);
        CPFilesPackItem item;
        mItems.GetItem(index, item);
        DisposeHandleAndClear(item.handle);
        // The capped addition in ReadItemData can leave the total below the true sum, so the
        // subtraction is limited to keep it from wrapping.
        mLoaded -= std::min(mLoaded, item.length);
        freed += item.length;
        mItems.SetItem(index, item);
    }
    return freed >= needed;
}

bool CPFilesPack::GetItemFileSpec(std::int16_t index, CPFileSpec& spec) const {
    CPFileSpec pack;
    mFile.GetFileSpec(pack);
    CPFileSpec current;
    if (!GetParentFolderSpec(pack, current))
        return false;
    if (index != 0) {
        // The item and its ancestors, the item first.
        std::vector<std::int16_t> path{index};
        // The next ancestor is added in the loop's step, so the break keeps 0 out of the path.
        // Item 4 inside 2 inside 1 gives 4 2 1, walked backwards below. A bad index fails at the
        // first call.
        for (std::int16_t parent = 0;; path.push_back(parent)) {
            if (!GetParentIndex(path.back(), parent))
                return false;
            if (parent == 0)
                break;
        }
        // From the outermost ancestor down; names come from outside bytes and must stay names.
        for (auto step = path.rbegin(); step != path.rend(); ++step) {
            const CPFilesPackItem item = Item(*step);
            CPFileSpec next;
            if (!IsPlainComponent(item.name) || !MakeFileSpecInFolder(current, item.name, next))
                return false;
            current = next;
        }
    }
    spec = current;
    return true;
}

void CreateFilesPack(OSType creator, OSType type, ConstStringPtr proposedName) {
    CPFileSpec picked;
    if (!ChooseFileToOpen(CPPString::FromStringList(kPackList, kChooseFolderFile), nullptr, nullptr, 0, picked))
        return;
    CPFileSpec packSpec;
    if (!ChooseSaveFile(CPPString::FromStringList(kPackList, kChoosePackFile), proposedName, nullptr, packSpec))
        return;
    CPFileStream pack = CPFileStream::FromFileSpec(packSpec);
    pack.Create(creator, type, true, false);
    pack.Open(CPFileStream::kWrite);
    CPFileSpec folder;
    if (GetParentFolderSpec(picked, folder)) {
        pack.WriteLongRaw(CPFilesPack::kVersion);
        // Holds the place of the table's offset, known only once the header is written. The second
        // pass repeats the version just to bring the mark to this field, then puts in the offset,
        // 8.
        pack.WriteLongRaw(0);
        const std::uint32_t table = pack.GetPosition();
        CPEncodableArray_T<CPFilesPackItem> items(5);
        items.WriteToStream(pack, CPDataEncoding::Native());
        pack.SetPosition(0, CPStream::kFromStart);
        pack.WriteLongRaw(CPFilesPack::kVersion);
        pack.WriteLongRaw(static_cast<std::int32_t>(table));
    }
    pack.Close();
}
