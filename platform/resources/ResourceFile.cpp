#include "platform/resources/ResourceFile.h"

#include "platform/files/FileSystem.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <new>
#include <sys/file.h>
#include <climits>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>
#include <map>
#include <unordered_map>
#include <utility>

namespace platform {

namespace {

// Map layout: a copy of the header, a handle and a file reference (reserved), the attributes,
// the offsets of the type list and of the name list; then the type list.
constexpr std::uint32_t kMapAttributesAt = 22;
constexpr std::uint32_t kTypeListOffsetAt = 24;
constexpr std::uint32_t kNameListOffsetAt = 26;
constexpr std::uint32_t kTypeListStart = 28;
constexpr std::uint32_t kTypeEntrySize = 8;
constexpr std::uint32_t kReferenceSize = 12;
constexpr std::uint16_t kNoName = 0xFFFF;
constexpr std::uint32_t kMaxMapOffset = 0xFFFF;
// A map is at most 64 KiB of lists and a name list whose last name starts within 64 KiB; the
// header's 32-bit offset and length must reach all of it.
constexpr std::uint64_t kMaxMapLength = 2 * 0x10000 + 0x100;
constexpr std::uint64_t kMaxMapOffsetInFile = 0xFFFFFFFFull - kMaxMapLength;
// Rewrite the file when this much of it, and more than its live part, holds nothing.
constexpr std::uint64_t kCompactThreshold = 1u << 20;
// Blocks written in an update past this many bytes are flushed as they go.
constexpr std::uint64_t kSoonFlushBytes = 1u << 20;

std::uint16_t Get16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}
std::uint32_t Get24(const std::uint8_t* p) {
    return (static_cast<std::uint32_t>(p[0]) << 16) | (static_cast<std::uint32_t>(p[1]) << 8) | p[2];
}
std::uint32_t Get32(const std::uint8_t* p) {
    return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
           (static_cast<std::uint32_t>(p[2]) << 8) | p[3];
}
void Store16(std::uint8_t* p, std::uint16_t x) {
    p[0] = static_cast<std::uint8_t>(x >> 8);
    p[1] = static_cast<std::uint8_t>(x);
}
void Store24(std::uint8_t* p, std::uint32_t x) {
    p[0] = static_cast<std::uint8_t>(x >> 16);
    p[1] = static_cast<std::uint8_t>(x >> 8);
    p[2] = static_cast<std::uint8_t>(x);
}
void Store32(std::uint8_t* p, std::uint32_t x) {
    p[0] = static_cast<std::uint8_t>(x >> 24);
    p[1] = static_cast<std::uint8_t>(x >> 16);
    p[2] = static_cast<std::uint8_t>(x >> 8);
    p[3] = static_cast<std::uint8_t>(x);
}

void Put16(std::vector<std::uint8_t>& v, std::uint16_t x) {
    v.resize(v.size() + 2);
    Store16(v.data() + v.size() - 2, x);
}
void Put32(std::vector<std::uint8_t>& v, std::uint32_t x) {
    v.resize(v.size() + 4);
    Store32(v.data() + v.size() - 4, x);
}

std::vector<std::uint8_t> HeaderBytes(std::uint32_t dataOffset, std::uint32_t mapOffset, std::uint32_t dataLength,
                                      std::uint32_t mapLength) {
    std::vector<std::uint8_t> h;
    h.reserve(16);
    Put32(h, dataOffset);
    Put32(h, mapOffset);
    Put32(h, dataLength);
    Put32(h, mapLength);
    return h;
}

std::int16_t ErrnoCode(int error) {
    if (error == ENOSPC || error == EDQUOT)
        return res_error::kDiskFull;
    return FileErrorFromErrno(error);
}

// Whole writes go through the file system's one write path; whole reads at a position, where a
// short transfer is an error.
std::int16_t WriteAt(int fd, const void* data, std::size_t size, std::uint64_t at) {
    return WriteBytesAt(fd, data, size, at);
}

std::int16_t ReadAt(int fd, void* data, std::size_t size, std::uint64_t at) {
    auto* p = static_cast<std::uint8_t*>(data);
    while (size > 0) {
        const ssize_t n = ::pread(fd, p, size, static_cast<off_t>(at));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return ErrnoCode(errno);
        }
        if (n == 0)
            return res_error::kEndOfFile;
        p += n;
        size -= static_cast<std::size_t>(n);
        at += static_cast<std::uint64_t>(n);
    }
    return res_error::kNone;
}

// Byte ranges of the map, each of which one thing alone may own.
struct Span {
    std::uint64_t start;
    std::uint64_t end;
};

bool Overlap(std::vector<Span>& spans) {
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.start < b.start; });
    for (std::size_t i = 1; i < spans.size(); ++i)
        if (spans[i].start < spans[i - 1].end)
            return true;
    return false;
}

// So that a rename survives a crash too.
void FlushFolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// The blocks that pending bytes are taken from. Each piece is preceded by its block's address.
// Each file takes its records' pieces from a current block of its own, so that the few records
// waiting long in one file (a group's, while each of its accounts is opened and closed in turn)
// share no block with another file's thousands that go when it closes. A block is filled again
// from its start once its last piece is let go while it is still its file's current one; else it
// is kept as a spare, taken before a new block, up to a few: a file whose update kept its
// records' bytes lets its blocks go when it closes, and the next file's records would fault fresh
// pages in.
constexpr std::size_t kPendingBlockBytes = std::size_t{8} << 20;
constexpr std::size_t kPendingAlignment = std::size_t{2} << 20;
constexpr std::size_t kPendingPrefix = 16;
constexpr std::size_t kPendingBlockHeader = 32;
constexpr std::size_t kMostSpareBlocks = 4;

// The bytes copied in one move: an assignment from iterators copies them one by one through the
// allocator, and a copy hands over thousands of records.
void AssignBytes(PendingBytes& to, std::span<const std::uint8_t> from) {
    to.resize(from.size());
    if (!from.empty())
        std::memcpy(to.data(), from.data(), from.size());
}

}  // namespace

struct PendingBlock {
    std::size_t used;
    std::size_t live;
    // Where the file that fills it keeps its current block; null once that file is gone.
    PendingBlock** owner;
};

namespace {

static_assert(sizeof(PendingBlock) <= kPendingBlockHeader && kPendingBlockHeader % 16 == 0);

std::mutex gPendingMutex;
PendingBlock* gPendingBlock = nullptr;  // for pieces taken outside a file
// In storage that no destructor clears: pieces may still be let go while the program's statics are
// destroyed, and the spare blocks stay within reach to its end.
PendingBlock* gSpareBlocks[kMostSpareBlocks] = {};
std::size_t gSpareCount = 0;
// The current block of the file whose records are being taken on this thread.
thread_local PendingBlock** tCurrentBlock = &gPendingBlock;

// The least an update writes for its records' bytes to be kept (see Settle).
constexpr std::size_t kKeptUpdateBytes = std::size_t{1} << 20;

// Blocks serve the records a file takes by the thousand. A larger piece comes from the heap: one
// that waits long in a file whose update is held (an account's entry in its group while every
// account is written out) would keep a whole block, and all its pages, from being taken again.
constexpr std::size_t kLargestBlockPiece = std::size_t{16} << 10;

bool TakenFromBlocks(std::size_t size) {
    return size > 0 && size <= kLargestBlockPiece;
}

std::size_t gPendingBlocksHeld = 0;

void FreeBlock(PendingBlock* block) {
    std::free(block);
    --gPendingBlocksHeld;
}

// A block none of whose pieces lives any more and that no file fills.
void SpareBlock(PendingBlock* block) {
    if (gSpareCount < kMostSpareBlocks)
        gSpareBlocks[gSpareCount++] = block;
    else
        FreeBlock(block);
}

}  // namespace

void* TakePendingBytes(std::size_t size) {
    if (!TakenFromBlocks(size))
        return ::operator new(size);
    const std::size_t need = kPendingPrefix + ((size + 15) & ~std::size_t{15});
    const std::lock_guard<std::mutex> lock(gPendingMutex);
    PendingBlock*& current = *tCurrentBlock;
    if (current == nullptr || current->used + need > kPendingBlockBytes) {
        void* block = nullptr;
        if (gSpareCount > 0) {
            block = gSpareBlocks[--gSpareCount];
        } else {
            block = std::aligned_alloc(kPendingAlignment, kPendingBlockBytes);
            if (block == nullptr)
                throw std::bad_alloc();
            ++gPendingBlocksHeld;
            AskLargePages(block, kPendingBlockBytes);
        }
        if (current != nullptr) {
            if (current->live == 0)
                SpareBlock(current);
            else
                current->owner = nullptr;
        }
        current = new (block) PendingBlock{kPendingBlockHeader, 0, tCurrentBlock};
    }
    auto* at = reinterpret_cast<std::uint8_t*>(current) + current->used;
    std::memcpy(at, &current, sizeof current);
    current->used += need;
    ++current->live;
    return at + kPendingPrefix;
}

void GivePendingBytes(void* data, std::size_t size) {
    if (!TakenFromBlocks(size)) {
        ::operator delete(data);
        return;
    }
    PendingBlock* block = nullptr;
    std::memcpy(&block, static_cast<std::uint8_t*>(data) - kPendingPrefix, sizeof block);
    const std::lock_guard<std::mutex> lock(gPendingMutex);
    if (--block->live > 0)
        return;
    if (block->owner != nullptr && *block->owner == block)
        block->used = kPendingBlockHeader;
    else
        SpareBlock(block);
}

PendingBlocksOf::PendingBlocksOf(PendingBlock*& current) : mFormer(tCurrentBlock) {
    tCurrentBlock = &current;
}

PendingBlocksOf::~PendingBlocksOf() {
    tCurrentBlock = mFormer;
}

void LeavePendingBlock(PendingBlock*& current) {
    const std::lock_guard<std::mutex> lock(gPendingMutex);
    if (current == nullptr)
        return;
    if (current->live == 0)
        SpareBlock(current);
    else
        current->owner = nullptr;
    current = nullptr;
}

std::size_t PendingBlockBytesHeld() {
    const std::lock_guard<std::mutex> lock(gPendingMutex);
    return gPendingBlocksHeld * kPendingBlockBytes;
}

std::vector<std::uint8_t> EmptyResourceFileBytes() {
    std::vector<std::uint8_t> bytes = HeaderBytes(kHeaderSize, kHeaderSize, 0, kEmptyMapSize);
    bytes.resize(kHeaderSize, 0);
    const std::vector<std::uint8_t> copy(bytes.begin(), bytes.begin() + 16);
    bytes.insert(bytes.end(), copy.begin(), copy.end());
    bytes.resize(kHeaderSize + kMapAttributesAt, 0);  // handle and file reference: reserved
    Put16(bytes, 0);                                   // attributes
    Put16(bytes, kTypeListStart);
    Put16(bytes, kTypeListStart + 2);
    Put16(bytes, 0xFFFF);  // no type: the count less one
    return bytes;
}

ResourceFile::ResourceFile(std::string path, int fd, bool writable)
    : mPath(std::move(path)), mFd(fd), mWritable(writable) {}

ResourceFile::~ResourceFile() {
    // Its records' pieces go after this, and with the last one the block is spared.
    LeavePendingBlock(mPendingBlock);
    if (mFd >= 0)
        ::close(mFd);  // the lock goes with the descriptor
}

std::int16_t ResourceFile::Create(const std::string& path, bool flush) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return errno == EEXIST ? res_error::kDuplicateFile : ErrnoCode(errno);
    const std::vector<std::uint8_t> bytes = EmptyResourceFileBytes();
    std::int16_t error = WriteAt(fd, bytes.data(), bytes.size(), 0);
    if (error == res_error::kNone && flush && ::fsync(fd) != 0)
        error = ErrnoCode(errno);
    ::close(fd);
    if (error != res_error::kNone)
        ::unlink(path.c_str());
    else if (flush)
        FlushFolderOf(path);
    return error;
}

std::unique_ptr<ResourceFile> ResourceFile::Open(const std::string& path, std::int8_t permission,
                                                 std::int16_t& error) {
    const bool writable = permission != kReadPermission;
    const int fd = ::open(path.c_str(), (writable ? O_RDWR : O_RDONLY) | O_CLOEXEC);
    if (fd < 0) {
        error = errno == ENOENT ? res_error::kResFileNotFound : ErrnoCode(errno);
        return nullptr;
    }
    // Another process writing this document would lose our changes or we theirs.
    if (writable && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        error = errno == EWOULDBLOCK ? res_error::kFileBusy : ErrnoCode(errno);
        ::close(fd);
        return nullptr;
    }
    std::unique_ptr<ResourceFile> file(new ResourceFile(path, fd, writable));
    char resolved[PATH_MAX];
    file->mCanonical = ::realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : path;
    error = file->Load();
    if (error != res_error::kNone)
        return nullptr;
    return file;
}

std::int16_t ResourceFile::Load() {
    mTotals.reset();
    struct stat st {};
    if (::fstat(mFd, &st) != 0)
        return ErrnoCode(errno);
    if (!S_ISREG(st.st_mode))
        return res_error::kMapRead;
    mFileSize = static_cast<std::uint64_t>(st.st_size);
    mCommittedSize = mFileSize;
    if (mFileSize < 16)
        return res_error::kMapRead;

    std::uint8_t header[16];
    if (ReadAt(mFd, header, sizeof header, 0) != res_error::kNone)
        return res_error::kMapRead;
    mDataOffset = Get32(header);
    mMapOffset = Get32(header + 4);
    mDataLength = Get32(header + 8);
    mMapLength = Get32(header + 12);
    if (mMapLength < kEmptyMapSize || std::uint64_t{mMapOffset} + mMapLength > mFileSize ||
        std::uint64_t{mDataOffset} + mDataLength > mFileSize)
        return res_error::kMapRead;
    const std::size_t reserved = static_cast<std::size_t>(std::min<std::uint64_t>(mFileSize, kHeaderSize) - 16);
    if (reserved > 0 && ReadAt(mFd, mReserved, reserved, 16) != res_error::kNone)
        return res_error::kMapRead;

    std::vector<std::uint8_t> map(mMapLength);
    if (ReadAt(mFd, map.data(), map.size(), mMapOffset) != res_error::kNone)
        return res_error::kMapRead;
    const std::uint8_t* m = map.data();
    mMapAttributes = Get16(m + kMapAttributesAt);
    const std::uint32_t typeList = Get16(m + kTypeListOffsetAt);
    const std::uint32_t nameList = Get16(m + kNameListOffsetAt);
    if (typeList + 2 > mMapLength)
        return res_error::kMapRead;
    const std::uint32_t typeCount = (Get16(m + typeList) + 1u) & 0xFFFFu;
    if (std::uint64_t{typeList} + 2 + std::uint64_t{typeCount} * kTypeEntrySize > mMapLength)
        return res_error::kMapRead;

    // The lists first, without looking at a single reference: each type owns its reference
    // list, and so do the names. Lists that overlap or that types share would make a small map
    // stand for any number of references; refused, the references are at most one per 12 bytes.
    struct TypeEntry {
        std::uint32_t type;
        std::uint32_t count;
        std::uint64_t refs;
    };
    std::vector<TypeEntry> lists;
    std::vector<Span> spans;
    lists.reserve(typeCount);
    spans.reserve(typeCount);
    for (std::uint32_t t = 0; t < typeCount; ++t) {
        const std::uint8_t* te = m + typeList + 2 + t * kTypeEntrySize;
        const TypeEntry entry{Get32(te), Get16(te + 4) + 1u, std::uint64_t{typeList} + Get16(te + 6)};
        const std::uint64_t end = entry.refs + std::uint64_t{entry.count} * kReferenceSize;
        if (end > mMapLength)
            return res_error::kMapRead;
        lists.push_back(entry);
        spans.push_back(Span{entry.refs, end});
    }
    if (Overlap(spans))
        return res_error::kMapRead;

    spans.clear();
    for (const TypeEntry& te : lists) {
        for (std::uint32_t r = 0; r < te.count; ++r) {
            const std::uint16_t nameOffset = Get16(m + te.refs + r * kReferenceSize + 2);
            if (nameOffset == kNoName)
                continue;
            const std::uint64_t at = std::uint64_t{nameList} + nameOffset;
            if (at >= mMapLength || at + 1 + m[at] > mMapLength)
                return res_error::kMapRead;
            spans.push_back(Span{at, at + 1 + m[at]});
        }
    }
    if (Overlap(spans))
        return res_error::kMapRead;
    spans = {};

    std::unordered_map<std::uint32_t, std::size_t> typeAt;  // a type listed twice is one type
    for (const TypeEntry& te : lists) {
        auto [found, isNew] = typeAt.emplace(te.type, mTypes.size());
        if (isNew)
            mTypes.push_back(Type{te.type, {}});
        Type& target = mTypes[found->second];
        target.positionsValid = false;
        for (std::uint32_t r = 0; r < te.count; ++r) {
            const std::uint8_t* re = m + te.refs + r * kReferenceSize;
            Entry entry;
            entry.info.type = te.type;
            entry.info.id = static_cast<std::int16_t>(Get16(re));
            const std::uint16_t nameOffset = Get16(re + 2);
            entry.info.attributes = re[4];
            entry.dataOffset = Get24(re + 5);
            if (nameOffset != kNoName) {
                const std::uint64_t at = std::uint64_t{nameList} + nameOffset;
                entry.info.hasName = true;
                entry.info.name.assign(reinterpret_cast<const char*>(m + at + 1), m[at]);
            }
            if (std::uint64_t{entry.dataOffset} + 4 > mDataLength)
                return res_error::kMapRead;
            std::uint8_t length[4];
            if (ReadAt(mFd, length, 4, std::uint64_t{mDataOffset} + entry.dataOffset) != res_error::kNone)
                return res_error::kMapRead;
            entry.dataLength = Get32(length);
            if (std::uint64_t{entry.dataOffset} + 4 + entry.dataLength > mDataLength)
                return res_error::kMapRead;
            entry.onDisk = true;
            target.entries.push_back(std::move(entry));
        }
    }
    NoteDiskBlocks();
    // Each block stands apart from the others, from the map and from the header: blocks that meet
    // are an offset or a length gone wrong, and a record written would change another.
    if (!DiskBlocksApart())
        return res_error::kMapRead;
    return res_error::kNone;
}

bool ResourceFile::DiskBlocksApart() const {
    const Extent map{mMapOffset, std::uint64_t{mMapOffset} + mMapLength};
    std::uint64_t end = 16;  // past the file's header
    if (map.start < end)
        return false;
    for (const Extent& block : mDiskBlocks) {
        if (block.start < end || (block.start < map.end && map.start < block.end))
            return false;
        end = block.end;
    }
    return true;
}

void ResourceFile::NoteDiskBlocks() {
    mDiskBlocks.clear();
    for (const Type& t : mTypes)
        for (const Entry& e : t.entries)
            if (e.onDisk) {
                const std::uint64_t start = std::uint64_t{mDataOffset} + e.dataOffset;
                mDiskBlocks.push_back(Extent{start, start + 4 + e.dataLength});
            }
    std::sort(mDiskBlocks.begin(), mDiskBlocks.end(),
              [](const Extent& a, const Extent& b) { return a.start < b.start || (a.start == b.start && a.end < b.end); });
}

ResourceFile::Type* ResourceFile::FindType(std::uint32_t type) {
    return const_cast<Type*>(static_cast<const ResourceFile*>(this)->FindType(type));
}

const ResourceFile::Type* ResourceFile::FindType(std::uint32_t type) const {
    if (mLastType < mTypes.size() && mTypes[mLastType].type == type)
        return &mTypes[mLastType];
    for (std::size_t n = 0; n < mTypes.size(); ++n)
        if (mTypes[n].type == type) {
            mLastType = n;
            return &mTypes[n];
        }
    return nullptr;
}

const ResourceFile::Entry* ResourceFile::EntryAt(std::uint32_t type, int index) const {
    const Type* t = FindType(type);
    if (t == nullptr || index < 1 || index > static_cast<int>(t->entries.size()))
        return nullptr;
    return &t->entries[static_cast<std::size_t>(index - 1)];
}

ResourceFile::Entry* ResourceFile::EntryAt(std::uint32_t type, int index) {
    return const_cast<Entry*>(static_cast<const ResourceFile*>(this)->EntryAt(type, index));
}

int ResourceFile::CountTypes() const {
    int n = 0;
    for (const Type& t : mTypes)
        if (!t.entries.empty())
            ++n;
    return n;
}

std::uint32_t ResourceFile::GetIndType(int index) const {
    int n = 0;
    for (const Type& t : mTypes)
        if (!t.entries.empty() && ++n == index)
            return t.type;
    return 0;
}

int ResourceFile::CountResources(std::uint32_t type) const {
    const Type* t = FindType(type);
    return t == nullptr ? 0 : static_cast<int>(t->entries.size());
}

void ResourceFile::PositionTable::Clear() {
    std::fill(mSlots.begin(), mSlots.end(), Slot{});
    mSize = 0;
}

void ResourceFile::PositionTable::Reserve(std::size_t count) {
    // At most half the slots taken, so that a probe ends in a step or two.
    std::size_t room = 16;
    while (room < 2 * count)
        room *= 2;
    if (room > mSlots.size())
        Rehash(room);
}

void ResourceFile::PositionTable::Rehash(std::size_t room) {
    std::vector<Slot> former(room);
    former.swap(mSlots);
    const std::size_t mask = mSlots.size() - 1;
    for (const Slot& slot : former)
        if (slot.position != 0) {
            std::size_t at = Home(slot.hash);
            while (mSlots[at].position != 0)
                at = (at + 1) & mask;
            mSlots[at] = slot;
        }
}

template <typename Matches>
std::size_t ResourceFile::PositionTable::Find(std::uint32_t hash, Matches matches) const {
    if (mSlots.empty())
        return kAbsent;
    const std::size_t mask = mSlots.size() - 1;
    for (std::size_t at = Home(hash); mSlots[at].position != 0; at = (at + 1) & mask)
        if (mSlots[at].hash == hash && matches(std::size_t{mSlots[at].position} - 1))
            return mSlots[at].position - 1;
    return kAbsent;
}

template <typename Matches>
void ResourceFile::PositionTable::Add(std::uint32_t hash, std::size_t position, Matches matches) {
    if (2 * (mSize + 1) > mSlots.size())
        Reserve(mSize + 1);
    const std::size_t mask = mSlots.size() - 1;
    std::size_t at = Home(hash);
    for (; mSlots[at].position != 0; at = (at + 1) & mask)
        if (mSlots[at].hash == hash && matches(std::size_t{mSlots[at].position} - 1))
            return;
    mSlots[at] = Slot{static_cast<std::uint32_t>(position + 1), hash};
    ++mSize;
}

void ResourceFile::PositionTable::Remove(std::uint32_t hash, std::size_t position) {
    if (mSlots.empty())
        return;
    const std::size_t mask = mSlots.size() - 1;
    std::size_t hole = Home(hash);
    for (; mSlots[hole].position != position + 1; hole = (hole + 1) & mask)
        if (mSlots[hole].position == 0)
            return;
    // The slots after the hole whose probe passes it move back into it, so that no probe stops
    // short of its entry.
    for (std::size_t at = (hole + 1) & mask; mSlots[at].position != 0; at = (at + 1) & mask) {
        const std::size_t home = Home(mSlots[at].hash);
        const bool stays = hole <= at ? (hole < home && home <= at) : (hole < home || home <= at);
        if (!stays) {
            mSlots[hole] = mSlots[at];
            hole = at;
        }
    }
    mSlots[hole] = Slot{};
    --mSize;
}

namespace {

std::uint32_t IdHash(std::int16_t id) {
    // Odd, so that distinct ids below the table's size never share a home.
    return static_cast<std::uint32_t>(static_cast<std::uint16_t>(id)) * 0x9E3779B1u;
}

std::uint32_t NameHash(std::string_view name) {
    return static_cast<std::uint32_t>(std::hash<std::string_view>{}(name));
}

}  // namespace

int ResourceFile::FindResource(std::uint32_t type, std::int16_t id) const {
    const Type* t = FindType(type);
    if (t == nullptr)
        return -1;
    IndexPositions(*t);
    const std::size_t found =
        t->positions.Find(IdHash(id), [t, id](std::size_t at) { return t->entries[at].info.id == id; });
    return found == PositionTable::kAbsent ? -1 : static_cast<int>(found) + 1;
}

void ResourceFile::IndexPositions(const Type& t) {
    if (t.positionsValid)
        return;
    t.positions.Clear();
    t.names.Clear();
    t.takenBelow = 128;
    t.namedCount = static_cast<std::size_t>(std::count_if(
        t.entries.begin(), t.entries.end(), [](const Entry& e) { return e.info.hasName; }));
    // As much room as the entries have: those an opening account was told to expect are then
    // added without the tables growing.
    t.positions.Reserve(t.entries.capacity());
    if (t.namedCount > 0)
        t.names.Reserve(t.entries.capacity());
    // A damaged file may list an id or a name twice: the first one is the one found.
    for (std::size_t i = 0; i < t.entries.size(); ++i)
        ListPosition(t, i);
    t.positionsValid = true;
}

void ResourceFile::ListPosition(const Type& t, std::size_t at) {
    const ResourceInfo& info = t.entries[at].info;
    t.positions.Add(IdHash(info.id), at, [&t, &info](std::size_t other) { return t.entries[other].info.id == info.id; });
    if (info.hasName)
        t.names.Add(NameHash(info.name), at,
                    [&t, &info](std::size_t other) { return t.entries[other].info.name == info.name; });
}

int ResourceFile::FindNamedResource(std::uint32_t type, std::string_view name) const {
    const Type* t = FindType(type);
    if (t == nullptr)
        return -1;
    IndexPositions(*t);
    const std::size_t found = t->names.Find(NameHash(name), [t, name](std::size_t at) {
        const ResourceInfo& info = t->entries[at].info;
        return info.hasName && info.name == name;
    });
    return found == PositionTable::kAbsent ? -1 : static_cast<int>(found) + 1;
}

bool ResourceFile::HoldsData(std::uint32_t type, int index) const {
    const std::uint8_t* bytes = nullptr;
    std::uint32_t size = 0;
    return HeldData(type, index, bytes, size);
}

bool ResourceFile::HeldData(std::uint32_t type, int index, const std::uint8_t*& bytes, std::uint32_t& size) const {
    const Entry* e = EntryAt(type, index);
    if (e == nullptr || (!e->pending && !e->kept))
        return false;
    bytes = e->data.data();
    size = static_cast<std::uint32_t>(e->data.size());
    return true;
}

const ResourceInfo& ResourceFile::GetInfo(std::uint32_t type, int index) const {
    return EntryAt(type, index)->info;
}

std::uint32_t ResourceFile::GetDataSize(std::uint32_t type, int index) const {
    const Entry* e = EntryAt(type, index);
    if (e == nullptr)
        return 0;
    return e->pending ? static_cast<std::uint32_t>(e->data.size()) : e->dataLength;
}

std::int16_t ResourceFile::ReadData(std::uint32_t type, int index, std::vector<std::uint8_t>& data) const {
    const Entry* e = EntryAt(type, index);
    if (e == nullptr)
        return res_error::kResNotFound;
    if (e->pending || e->kept) {
        data.assign(e->data.begin(), e->data.end());
        return res_error::kNone;
    }
    data.assign(e->dataLength, 0);
    if (e->dataLength == 0)
        return res_error::kNone;
    const std::int16_t error = ReadAt(mFd, data.data(), data.size(), std::uint64_t{mDataOffset} + e->dataOffset + 4);
    if (error != res_error::kNone) {
        data.clear();
        return res_error::kMapRead;
    }
    return res_error::kNone;
}

std::int16_t ResourceFile::UniqueID(std::uint32_t type) const {
    const Type* t = FindType(type);
    if (t != nullptr)
        IndexPositions(*t);
    const auto free = [&](std::int32_t id) {
        const auto wanted = static_cast<std::int16_t>(id);
        return t == nullptr || t->positions.Find(IdHash(wanted), [t, wanted](std::size_t at) {
                                   return t->entries[at].info.id == wanted;
                               }) == PositionTable::kAbsent;
    };
    for (std::int32_t id = t != nullptr ? t->takenBelow : 128; id <= 32767; ++id)
        if (free(id)) {
            if (t != nullptr)
                t->takenBelow = id;
            return static_cast<std::int16_t>(id);
        }
    if (t != nullptr)
        t->takenBelow = 32768;
    for (std::int32_t id = 1; id < 128; ++id)
        if (free(id))
            return static_cast<std::int16_t>(id);
    for (std::int32_t id = -1; id >= -32768; --id)
        if (free(id))
            return static_cast<std::int16_t>(id);
    return 0;  // every id is taken: no map can hold that many
}

const ResourceFile::Totals& ResourceFile::CurrentTotals() const {
    if (!mTotals) {
        Totals totals;
        for (const Type& t : mTypes) {
            if (!t.entries.empty())
                ++totals.types;
            totals.references += t.entries.size();
            for (const Entry& e : t.entries) {
                totals.liveBytes += 4 + (e.pending ? e.data.size() : e.dataLength);
                if (e.info.hasName)
                    totals.nameBytes += 1 + e.info.name.size();
            }
        }
        mTotals = totals;
    }
    return *mTotals;
}

std::uint64_t ResourceFile::LiveDataBytes() const {
    return CurrentTotals().liveBytes;
}

std::int16_t ResourceFile::CheckMapLayout() const {
    // As BuildMap lays the map out: the type list, the reference lists, then the names in map
    // order. Every offset into it is 16 bits, and a name offset of 0xFFFF means "no name".
    const Totals& totals = CurrentTotals();
    // Names that all start below the limit need no walk.
    if (totals.nameBytes >= kNoName) {
        std::size_t nameAt = 0;
        for (const Type& t : mTypes)
            for (const Entry& e : t.entries) {
                if (!e.info.hasName)
                    continue;
                if (nameAt >= kNoName)
                    return res_error::kAddFailed;
                nameAt += 1 + e.info.name.size();
            }
    }
    // The reference lists, and so their offsets and counts, all lie before the name list.
    const std::size_t nameListAt =
        kTypeListStart + 2 + totals.types * kTypeEntrySize + totals.references * kReferenceSize;
    return nameListAt <= kMaxMapOffset ? res_error::kNone : res_error::kAddFailed;
}

std::int16_t ResourceFile::Add(std::uint32_t type, std::int16_t id, const std::string* name,
                               std::vector<std::uint8_t> data) {
    ResourceInfo info;
    info.type = type;
    info.id = id;
    info.hasName = name != nullptr;
    if (name != nullptr)
        info.name = *name;
    // At the end: the map order stays stable.
    return Insert(std::move(info), CountResources(type) + 1, data);
}

std::int16_t ResourceFile::Insert(ResourceInfo info, int index, std::span<const std::uint8_t> data) {
    if (!mWritable)
        return res_error::kWritePermission;
    if (FindResource(info.type, info.id) > 0 || (info.hasName && info.name.size() > 255) || index < 1 ||
        index > CountResources(info.type) + 1 || LiveDataBytes() + 4 + data.size() > kMaxDataAreaSize)
        return res_error::kAddFailed;
    // A map that fits our layout stays so. One read from a file that never fitted it still takes
    // the change, so that a removal can be taken back: the update is what refuses it.
    const bool fitted = CheckMapLayout() == res_error::kNone;
    Type* t = FindType(info.type);
    const bool newType = t == nullptr;
    if (newType) {
        mTypes.push_back(Type{info.type, {}});
        t = &mTypes.back();
        if (const auto room = mRoomAsked.find(info.type); room != mRoomAsked.end()) {
            t->entries.reserve(room->second);
            mRoomAsked.erase(room);
        }
    }
    Entry entry;
    entry.info = std::move(info);
    if (!entry.info.hasName)
        entry.info.name.clear();
    entry.pending = true;
    {
        const PendingBlocksOf own(mPendingBlock);
        AssignBytes(entry.data, data);
    }
    if (mTotals) {
        mTotals->liveBytes += 4 + entry.data.size();
        mTotals->types += t->entries.empty() ? 1 : 0;
        mTotals->references += 1;
        mTotals->nameBytes += entry.info.hasName ? 1 + entry.info.name.size() : 0;
    }
    t->entries.insert(t->entries.begin() + (index - 1), std::move(entry));
    const ResourceInfo& added = t->entries[static_cast<std::size_t>(index - 1)].info;
    if (t->positionsValid && index == static_cast<int>(t->entries.size())) {
        ListPosition(*t, t->entries.size() - 1);
        if (added.hasName)
            ++t->namedCount;
    } else
        t->positionsValid = false;
    if (fitted && CheckMapLayout() != res_error::kNone) {
        t->entries.erase(t->entries.begin() + (index - 1));
        t->positionsValid = false;
        if (newType)
            mTypes.pop_back();
        mTotals.reset();
        return res_error::kAddFailed;
    }
    mDirty = true;
    mMapChanged = true;
    return res_error::kNone;
}

void ResourceFile::Reserve(std::uint32_t type, std::size_t count) {
    if (Type* t = FindType(type)) {
        t->entries.reserve(count);
        t->positions.Reserve(count);
    } else
        mRoomAsked[type] = count;
}

std::int16_t ResourceFile::Remove(std::uint32_t type, int index) {
    if (!mWritable)
        return res_error::kWritePermission;
    Type* t = FindType(type);
    if (t == nullptr || index < 1 || index > static_cast<int>(t->entries.size()))
        return res_error::kRemoveFailed;
    t->entries.erase(t->entries.begin() + (index - 1));
    t->positionsValid = false;
    mTotals.reset();
    mDirty = true;
    mMapChanged = true;
    return res_error::kNone;
}

std::int16_t ResourceFile::SetData(std::uint32_t type, int index, std::vector<std::uint8_t> data) {
    if (!mWritable)
        return res_error::kWritePermission;
    Entry* e = EntryAt(type, index);
    if (e == nullptr)
        return res_error::kResNotFound;
    if (e->pending && std::equal(e->data.begin(), e->data.end(), data.begin(), data.end()))
        return res_error::kNone;
    const std::uint64_t current = 4 + (e->pending ? e->data.size() : e->dataLength);
    if (LiveDataBytes() - current + 4 + data.size() > kMaxDataAreaSize)
        return res_error::kAddFailed;
    if (mTotals)
        mTotals->liveBytes = mTotals->liveBytes - current + 4 + data.size();
    {
        const PendingBlocksOf own(mPendingBlock);
        AssignBytes(e->data, data);
    }
    e->pending = true;
    e->kept = false;
    e->aheadAt = kNotAhead;
    mDirty = true;
    return res_error::kNone;
}

std::int16_t ResourceFile::SetInfo(std::uint32_t type, int index, std::int16_t id, const std::string* name) {
    if (!mWritable)
        return res_error::kWritePermission;
    Entry* e = EntryAt(type, index);
    if (e == nullptr)
        return res_error::kResNotFound;
    const int other = FindResource(type, id);
    if ((other > 0 && other != index) || (name != nullptr && name->size() > 255))
        return res_error::kAddFailed;
    if (e->info.id == id && e->info.hasName == (name != nullptr) && (name == nullptr || e->info.name == *name))
        return res_error::kNone;
    const bool fitted = CheckMapLayout() == res_error::kNone;  // as for Insert
    const ResourceInfo former = e->info;
    // Where no id and no name is repeated, the look-ups follow the change rather than being made
    // again at the next one: renaming each of thousands of records would make them every time.
    Type* t = FindType(type);
    const bool followed = t->positionsValid && t->positions.Size() == t->entries.size() &&
                          t->names.Size() == t->namedCount &&
                          (name == nullptr || (former.hasName && former.name == *name) ||
                           FindNamedResource(type, *name) < 0);
    t->positionsValid = false;
    mTotals.reset();
    e->info.id = id;
    e->info.hasName = name != nullptr;
    e->info.name = name ? *name : std::string();
    if (fitted && CheckMapLayout() != res_error::kNone) {
        e->info = former;
        mTotals.reset();
        return res_error::kAddFailed;
    }
    if (followed) {
        const auto at = static_cast<std::size_t>(index - 1);
        t->positions.Remove(IdHash(former.id), at);
        if (former.id != id && former.id >= 128 && former.id < t->takenBelow)
            t->takenBelow = former.id;
        if (former.hasName) {
            t->names.Remove(NameHash(former.name), at);
            --t->namedCount;
        }
        ListPosition(*t, at);
        if (e->info.hasName)
            ++t->namedCount;
        t->positionsValid = true;
    }
    mDirty = true;
    mMapChanged = true;
    return res_error::kNone;
}

std::int16_t ResourceFile::BuildMap(std::uint32_t dataOffset, std::uint32_t mapOffset, std::uint32_t dataLength,
                                    const std::vector<std::uint32_t>& offsets, std::vector<std::uint8_t>& map) const {
    // A map whose offsets would not fit is never written: it would read back wrong, or not at all.
    if (const std::int16_t error = CheckMapLayout(); error != res_error::kNone)
        return error;
    // Laid out in place at its final size: thousands of references gathered in lists of their
    // own, then copied in, are the map touched three times over.
    std::size_t typeCount = 0;
    std::size_t entryCount = 0;
    std::size_t nameBytes = 0;
    for (const Type& t : mTypes) {
        if (t.entries.empty())
            continue;
        ++typeCount;
        entryCount += t.entries.size();
        for (const Entry& e : t.entries)
            if (e.info.hasName)
                nameBytes += 1 + e.info.name.size();
    }
    const std::size_t typeListAt = kTypeListStart;
    std::size_t refsAt = typeListAt + 2 + typeCount * kTypeEntrySize;
    const std::size_t nameListAt = refsAt + entryCount * kReferenceSize;
    map.assign(nameListAt + nameBytes, 0);
    std::uint8_t* const m = map.data();
    Store32(m, dataOffset);
    Store32(m + 4, mapOffset);
    Store32(m + 8, dataLength);
    Store32(m + 12, static_cast<std::uint32_t>(map.size()));
    Store16(m + kMapAttributesAt, mMapAttributes);
    Store16(m + kTypeListOffsetAt, static_cast<std::uint16_t>(kTypeListStart));
    Store16(m + kNameListOffsetAt, static_cast<std::uint16_t>(nameListAt));
    Store16(m + typeListAt, static_cast<std::uint16_t>(typeCount - 1));  // 0xFFFF when empty
    std::size_t typeAt = typeListAt + 2;
    std::size_t nameAt = nameListAt;
    std::size_t k = 0;
    for (const Type& t : mTypes) {
        if (t.entries.empty())
            continue;
        Store32(m + typeAt, t.type);
        Store16(m + typeAt + 4, static_cast<std::uint16_t>(t.entries.size() - 1));
        Store16(m + typeAt + 6, static_cast<std::uint16_t>(refsAt - typeListAt));
        typeAt += kTypeEntrySize;
        for (const Entry& e : t.entries) {
            std::uint8_t* const ref = m + refsAt;
            Store16(ref, static_cast<std::uint16_t>(e.info.id));
            if (e.info.hasName) {
                Store16(ref + 2, static_cast<std::uint16_t>(nameAt - nameListAt));
                m[nameAt] = static_cast<std::uint8_t>(e.info.name.size());
                std::memcpy(m + nameAt + 1, e.info.name.data(), e.info.name.size());
                nameAt += 1 + e.info.name.size();
            } else {
                Store16(ref + 2, kNoName);
            }
            ref[4] = e.info.attributes;
            Store24(ref + 5, offsets[k++]);
            refsAt += kReferenceSize;
        }
    }
    return res_error::kNone;
}

std::uint64_t ResourceFile::DeadBytes() const {
    const std::uint64_t live = kHeaderSize + LiveDataBytes() + mMapLength;
    return mFileSize > live ? mFileSize - live : 0;
}

std::int16_t ResourceFile::Update() {
    if (!mDirty)
        return res_error::kNone;
    if (!mWritable)
        return res_error::kWritePermission;
    // A change outside any step is a step of its own.
    return JoinWriteStep(*this) ? res_error::kNone : CommitAlone(*this);
}

bool ResourceFile::SameAsOnDisk(const Entry& e) const {
    std::vector<std::uint8_t> bytes(e.dataLength);
    return bytes.empty() ||
           (ReadAt(mFd, bytes.data(), bytes.size(), std::uint64_t{mDataOffset} + e.dataOffset + 4) == res_error::kNone &&
            std::equal(bytes.begin(), bytes.end(), e.data.begin(), e.data.end()));
}

void ResourceFile::PlaceBlocks(std::vector<std::uint64_t>& places, Moved& moved, std::vector<Extent>& taken,
                               std::vector<const Entry*>* inPlace) {
    // A block that the map on disk names for another resource too is never written over.
    std::vector<std::uint64_t> shared;
    std::uint64_t reach = 0;
    for (std::size_t i = 0; i < mDiskBlocks.size(); ++i) {
        const Extent& b = mDiskBlocks[i];
        if ((i > 0 && b.start < reach) || (i + 1 < mDiskBlocks.size() && mDiskBlocks[i + 1].start < b.end))
            shared.push_back(b.start);
        reach = std::max(reach, b.end);
    }

    // Each block's offset from the data area's start: where it stands, or, for a new block or
    // one whose size changed, a place found below.
    std::size_t count = 0;
    for (const Type& t : mTypes)
        count += t.entries.size();
    places.reserve(count);
    for (Type& t : mTypes) {
        for (Entry& e : t.entries) {
            const std::uint64_t at = std::uint64_t{mDataOffset} + e.dataOffset;
            if (e.pending && (!e.onDisk || e.data.size() != e.dataLength ||
                              std::binary_search(shared.begin(), shared.end(), at))) {
                moved.emplace_back(places.size(), &e);
                places.push_back(0);
                continue;
            }
            if (inPlace != nullptr && e.pending && !SameAsOnDisk(e))
                inPlace->push_back(&e);
            places.push_back(e.dataOffset);
        }
    }

    // The free space: what neither the header, nor the map on disk, nor a block it names holds,
    // from the data area's start on: gaps between what is taken, and the open end from `tail` on.
    taken = mDiskBlocks;
    taken.push_back(Extent{0, kHeaderSize});
    taken.push_back(Extent{mMapOffset, std::uint64_t{mMapOffset} + mMapLength});
    std::sort(taken.begin(), taken.end(), [](const Extent& a, const Extent& b) { return a.start < b.start; });
    std::map<std::uint64_t, std::uint64_t> gaps;  // start to end
    std::uint64_t tail = mDataOffset;
    for (const Extent& x : taken) {
        if (x.start > tail)
            gaps.emplace(tail, x.start);
        tail = std::max(tail, x.end);
    }
    // Each block in the lowest gap that holds it, so that the file keeps to its start and its end
    // can go. A size that found no gap finds none later either: it and larger ones go to the end,
    // which a new file's thousands of blocks reach without a look at the gaps.
    constexpr std::uint64_t kNoSize = ~std::uint64_t{0};
    std::uint64_t refused = kNoSize;
    for (const auto& [index, e] : moved) {
        const std::uint64_t size = 4 + e->data.size();
        auto gap = gaps.end();
        if (size < refused) {
            gap = gaps.begin();
            while (gap != gaps.end() && gap->second - gap->first < size)
                ++gap;
            if (gap == gaps.end())
                refused = size;
        }
        if (gap == gaps.end()) {
            places[index] = tail - mDataOffset;
            tail += size;
            continue;
        }
        const auto [at, end] = *gap;
        auto rest = gaps.extract(gap);
        if (end - at > size) {
            rest.key() = at + size;
            gaps.insert(std::move(rest));
        }
        places[index] = at - mDataOffset;
    }
}

std::int16_t ResourceFile::WriteMoved(const Moved& moved, const std::vector<std::uint64_t>& places) const {
    // Blocks that follow one another in the file go out in gathered writes, each length and record
    // from where it lies: thousands of new records are thousands of small writes otherwise, and a
    // buffer that gathers them is the records' bytes copied once more. A run goes out as soon as
    // it holds what one call takes, so that its lists stay small and serve again; the disk starts
    // on it while the next is gathered.
    std::vector<std::array<std::uint8_t, 4>> lengths;
    std::vector<iovec> pieces;
    lengths.reserve(IOV_MAX);
    pieces.reserve(IOV_MAX);
    std::uint64_t runAt = 0;
    std::uint64_t runEnd = 0;
    // Megabytes of blocks are flushed as they go, while the next ones are written: the flush that
    // the update waits for then finds the last of them only.
    std::uint64_t sentSinceFlush = 0;
    const auto writeRun = [&] {
        if (pieces.empty())
            return res_error::kNone;
        const std::int16_t written = WriteGatheredAt(mFd, pieces, runAt);
        if (written == res_error::kNone) {
            ::sync_file_range(mFd, static_cast<off_t>(runAt), static_cast<off_t>(runEnd - runAt),
                              SYNC_FILE_RANGE_WRITE);
            if ((sentSinceFlush += runEnd - runAt) >= kSoonFlushBytes) {
                FlushFileDataSoon(mFd);
                sentSinceFlush = 0;
            }
        }
        pieces.clear();
        lengths.clear();
        return written;
    };
    std::int16_t error = res_error::kNone;
    for (const auto& [index, e] : moved) {
        const std::uint64_t at = mDataOffset + places[index];
        if (e->aheadAt == at)
            continue;
        const bool runEnds = runEnd != at || pieces.size() + 2 > IOV_MAX;
        if (!pieces.empty() && runEnds && (error = writeRun()) != res_error::kNone)
            return error;
        if (pieces.empty())
            runAt = runEnd = at;
        const auto size = static_cast<std::uint32_t>(e->data.size());
        lengths.push_back({static_cast<std::uint8_t>(size >> 24), static_cast<std::uint8_t>(size >> 16),
                           static_cast<std::uint8_t>(size >> 8), static_cast<std::uint8_t>(size)});
        pieces.push_back(iovec{lengths.back().data(), 4});
        if (size > 0)
            pieces.push_back(iovec{const_cast<std::uint8_t*>(e->data.data()), size});
        runEnd += 4 + std::uint64_t{size};
    }
    return writeRun();
}

void ResourceFile::WriteAhead() {
    if (!mWritable || !mDirty)
        return;
    std::vector<std::uint64_t> places;
    Moved moved;
    std::vector<Extent> taken;
    PlaceBlocks(places, moved, taken, nullptr);
    // Blocks the data area could not hold go to a rewrite of the whole file, not here.
    std::uint64_t end = 0;
    for (const auto& [index, e] : moved)
        end = std::max(end, places[index] + 4 + e->data.size());
    if (moved.empty() || end > kMaxDataAreaSize)
        return;
    // A block goes over none that stays where it was written, but may go over one that moves.
    for (const auto& [index, e] : moved)
        if (e->aheadAt != mDataOffset + places[index])
            e->aheadAt = kNotAhead;
    if (WriteMoved(moved, places) != res_error::kNone)
        return;
    // The update comes later: what the disk was sent is flushed meanwhile.
    FlushFileDataSoon(mFd);
    for (const auto& [index, e] : moved)
        e->aheadAt = mDataOffset + places[index];
    // What lies past the map the update writes is cut then.
    mFileSize = std::max(mFileSize, mDataOffset + end);
}

std::int16_t ResourceFile::PrepareStep(StepChanges& changes) {
    mPrepared = Prepared{};
    mCommittedSize = mFileSize;
    changes.size = mFileSize;
    if (!mDirty)
        return res_error::kNone;
    std::vector<std::uint64_t> places;
    Moved moved;
    std::vector<Extent> taken;
    std::vector<const Entry*> inPlace;
    PlaceBlocks(places, moved, taken, &inPlace);
    mPrepared.offsets.assign(places.begin(), places.end());
    // Rewritten where they stand, through the journal: a crash leaves each old or new.
    for (const Entry* e : inPlace)
        changes.writes.push_back(
            StepWrite{std::uint64_t{mDataOffset} + e->dataOffset + 4, std::vector<std::uint8_t>(e->data.begin(), e->data.end())});
    // Nothing moved, and the map lists what the one on disk lists (a record added, then removed):
    // the map is not written either.
    bool mapAsOnDisk = !mMapChanged;
    if (!mapAsOnDisk && moved.empty()) {
        std::vector<std::uint8_t> map;
        std::vector<std::uint8_t> disk(mMapLength);
        mapAsOnDisk = BuildMap(mDataOffset, mMapOffset, mDataLength, mPrepared.offsets, map) == res_error::kNone &&
                      map.size() == disk.size() && ReadAt(mFd, disk.data(), disk.size(), mMapOffset) == res_error::kNone &&
                      map == disk;
    }
    if (mapAsOnDisk && moved.empty())
        return res_error::kNone;

    // The data area ends with its last block; the map goes into the first space past it that
    // the map on disk and its blocks leave free.
    std::uint64_t dataEnd = mDataOffset;
    std::size_t k = 0;
    for (const Type& t : mTypes)
        for (const Entry& e : t.entries)
            dataEnd = std::max(dataEnd, mDataOffset + places[k++] + 4 + (e.pending ? e.data.size() : e.dataLength));
    const auto rewriteWhole = [&] {
        changes.writes.clear();
        std::int16_t error = WriteCompacted(mPrepared.compacted);
        if (error == res_error::kNone) {
            changes.replacement = mPrepared.compacted.path;
            changes.safeAlone = true;
        }
        return error;
    };
    if (dataEnd - mDataOffset > kMaxDataAreaSize)
        return rewriteWhole();
    const auto dataLength = static_cast<std::uint32_t>(dataEnd - mDataOffset);
    std::vector<std::uint8_t> map;
    // The map is built before anything is written: one that does not fit leaves the file alone.
    if (const std::int16_t error = BuildMap(mDataOffset, 0, dataLength, mPrepared.offsets, map);
        error != res_error::kNone)
        return error;
    std::uint64_t mapAt = dataEnd;
    for (const Extent& x : taken) {
        if (x.end <= mapAt)
            continue;
        if (x.start >= mapAt + map.size())
            break;
        mapAt = x.end;
    }
    if (mapAt > kMaxMapOffsetInFile)
        return rewriteWhole();
    const auto mapOffset = static_cast<std::uint32_t>(mapAt);
    const auto mapLength = static_cast<std::uint32_t>(map.size());
    const std::vector<std::uint8_t> header = HeaderBytes(mDataOffset, mapOffset, dataLength, mapLength);
    std::copy(header.begin(), header.end(), map.begin());

    // The blocks and the map where the map on disk names nothing, set off for the disk: the commit
    // flushes them before the switch.
    std::int16_t error = WriteMoved(moved, places);
    if (error == res_error::kNone)
        error = WriteAt(mFd, map.data(), map.size(), mapAt);
    if (error != res_error::kNone)
        return error;
    ::sync_file_range(mFd, static_cast<off_t>(mapAt), static_cast<off_t>(map.size()), SYNC_FILE_RANGE_WRITE);
    changes.unflushed = true;
    mFileSize = std::max(mFileSize, mapAt + mapLength);
    // The switch: one 16-byte write at the start of the file; what lies past the new map is dead.
    changes.writes.push_back(StepWrite{0, header});
    changes.safeAlone = inPlace.empty();
    changes.size = mapAt + mapLength;
    mPrepared.switched = true;
    mPrepared.mapOffset = mapOffset;
    mPrepared.dataLength = dataLength;
    mPrepared.mapLength = mapLength;
    mPrepared.end = mapAt + mapLength;
    return res_error::kNone;
}

void ResourceFile::StepCommitted() {
    if (mPrepared.compacted.fd >= 0) {
        AdoptCompacted(mPrepared.compacted);
    } else if (mDirty) {
        if (mPrepared.switched) {
            mFileSize = mPrepared.end;
            mMapOffset = mPrepared.mapOffset;
            mDataLength = mPrepared.dataLength;
            mMapLength = mPrepared.mapLength;
        }
        Settle(mPrepared.offsets);
        if (mPrepared.switched)
            NoteDiskBlocks();
    }
    mPrepared = Prepared{};
    mCommittedSize = mFileSize;
    // The change is on disk: reclaiming the dead space is best effort, since a failed rewrite
    // leaves this file whole and the next update tries again.
    if (DeadBytes() > std::max<std::uint64_t>(kCompactThreshold, LiveDataBytes()))
        Compact();
}

void ResourceFile::StepAbandoned() {
    // The blocks written ahead may lie where the abandoned commit wrote: the next one writes them all.
    for (Type& t : mTypes)
        for (Entry& e : t.entries)
            e.aheadAt = kNotAhead;
    DropCompacted(mPrepared.compacted);
    mPrepared = Prepared{};
}

void ResourceFile::Settle(const std::vector<std::uint32_t>& offsets) {
    std::size_t written = 0;
    for (const Type& t : mTypes)
        for (const Entry& e : t.entries)
            written += e.pending ? e.data.size() : 0;
    // Records written by the thousand are read back at once (sorted, exported): their bytes stay
    // where they lie, in pending blocks of their own, and are read from there, not with a file
    // read each. A few records let theirs go: they would hold a block that other files' records
    // share for as long as their file stays open.
    const bool keep = written >= kKeptUpdateBytes;
    std::size_t k = 0;
    for (Type& t : mTypes)
        for (Entry& e : t.entries) {
            e.dataOffset = offsets[k++];
            e.onDisk = true;
            e.aheadAt = kNotAhead;
            if (!e.pending)
                continue;
            e.dataLength = static_cast<std::uint32_t>(e.data.size());
            e.pending = false;
            e.kept = keep;
            if (!keep) {
                e.data.clear();
                e.data.shrink_to_fit();
            }
        }
    mDirty = false;
    mMapChanged = false;
}

std::int16_t ResourceFile::Compact() {
    // A journal that a failed commit left would be made again over the old layout.
    if (UnfinishedStepJournals())
        return res_error::kNone;
    Compacted compacted;
    std::int16_t error = WriteCompacted(compacted);
    if (error == res_error::kNone)
        SettleRemovedJournals();
    if (error == res_error::kNone && ::rename(compacted.path.c_str(), mCanonical.c_str()) != 0)
        error = ErrnoCode(errno);
    if (error != res_error::kNone) {
        DropCompacted(compacted);
        return error;
    }
    FlushFolderOf(mCanonical);
    AdoptCompacted(compacted);
    return res_error::kNone;
}

std::int16_t ResourceFile::WriteCompacted(Compacted& compacted) {
    // Every block's place in the new file, and the map, before anything is written.
    std::vector<std::uint32_t> offsets;
    std::uint64_t at = kHeaderSize;
    for (const Type& t : mTypes) {
        for (const Entry& e : t.entries) {
            const std::uint64_t block = 4 + (e.pending ? e.data.size() : e.dataLength);
            if (at - kHeaderSize + block > kMaxDataAreaSize)
                return res_error::kAddFailed;
            offsets.push_back(static_cast<std::uint32_t>(at - kHeaderSize));
            at += block;
        }
    }
    const auto dataLength = static_cast<std::uint32_t>(at - kHeaderSize);
    const auto mapOffset = static_cast<std::uint32_t>(at);
    std::vector<std::uint8_t> map;
    if (const std::int16_t error = BuildMap(kHeaderSize, mapOffset, dataLength, offsets, map);
        error != res_error::kNone)
        return error;

    // Everything live into a new file beside this one, which then takes its place in one rename.
    const std::string temporary = mCanonical + ".compact~";
    ::unlink(temporary.c_str());
    const int fd = ::open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return ErrnoCode(errno);
    const auto fail = [&](std::int16_t error) {
        ::close(fd);
        ::unlink(temporary.c_str());
        return error;
    };
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        return fail(ErrnoCode(errno));
    struct stat st {};
    if (::fstat(mFd, &st) == 0)
        ::fchmod(fd, st.st_mode & 07777);

    std::vector<std::uint8_t> head =
        HeaderBytes(kHeaderSize, mapOffset, dataLength, static_cast<std::uint32_t>(map.size()));
    head.insert(head.end(), mReserved, mReserved + sizeof mReserved);
    std::int16_t error = WriteAt(fd, head.data(), head.size(), 0);
    if (error != res_error::kNone)
        return fail(error);
    std::size_t k = 0;
    for (const Type& t : mTypes) {
        for (const Entry& e : t.entries) {
            const std::uint32_t offset = offsets[k++];
            std::vector<std::uint8_t> data;
            if (e.pending)
                data.assign(e.data.begin(), e.data.end());
            else if (ReadData(t.type, static_cast<int>(&e - t.entries.data()) + 1, data) != res_error::kNone)
                return fail(res_error::kMapRead);
            std::vector<std::uint8_t> block;
            Put32(block, static_cast<std::uint32_t>(data.size()));
            block.insert(block.end(), data.begin(), data.end());
            if ((error = WriteAt(fd, block.data(), block.size(), kHeaderSize + std::uint64_t{offset})) !=
                res_error::kNone)
                return fail(error);
        }
    }
    error = WriteAt(fd, map.data(), map.size(), at);
    if (error == res_error::kNone && ::fsync(fd) != 0)
        error = ErrnoCode(errno);
    if (error != res_error::kNone)
        return fail(error);
    compacted.path = temporary;
    compacted.fd = fd;
    compacted.offsets = std::move(offsets);
    compacted.mapOffset = mapOffset;
    compacted.dataLength = dataLength;
    compacted.mapLength = static_cast<std::uint32_t>(map.size());
    return res_error::kNone;
}

void ResourceFile::AdoptCompacted(Compacted& compacted) {
    ::close(mFd);
    mFd = std::exchange(compacted.fd, -1);
    Settle(compacted.offsets);
    mDataOffset = kHeaderSize;
    mMapOffset = compacted.mapOffset;
    mDataLength = compacted.dataLength;
    mMapLength = compacted.mapLength;
    mFileSize = std::uint64_t{compacted.mapOffset} + compacted.mapLength;
    mCommittedSize = mFileSize;
    NoteDiskBlocks();
    compacted = Compacted{};
}

void ResourceFile::DropCompacted(Compacted& compacted) {
    if (compacted.fd < 0)
        return;
    ::close(compacted.fd);
    ::unlink(compacted.path.c_str());
    compacted = Compacted{};
}

}  // namespace platform
