#pragma once
// Our engine for classic resource files: typed (four-character code), numbered (16-bit id),
// optionally named blocks in the published resource-fork layout, big-endian. It reads and writes
// that layout itself, byte for byte.
//
// Writing: a record whose bytes did not change is not written, and one rewritten at its former
// size is rewritten where it stands, through its step's journal (platform/files/WriteSteps.h);
// nothing else is written then, the map least of all. A block of another size or a new one goes
// into space that the map on disk no longer names (or past the end), and so does a new map, which
// is flushed before the 16-byte header switches to it: alone, that switch needs no journal. A crash
// at any moment leaves a file whose header names a complete map and records old or new, never
// half. The file is cut after its map, and rewritten whole when its dead space grows large.

#include "platform/files/WriteSteps.h"
#include "platform/memory/Handles.h"
#include "platform/memory/LargeArrays.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform {

// Error codes of the resource services.
namespace res_error {
constexpr std::int16_t kNone = 0;
constexpr std::int16_t kDiskFull = -34;
constexpr std::int16_t kIO = -36;
constexpr std::int16_t kEndOfFile = -39;
constexpr std::int16_t kTooManyFiles = -42;
constexpr std::int16_t kFileNotFound = -43;
constexpr std::int16_t kDuplicateFile = -48;
constexpr std::int16_t kPermission = -54;
constexpr std::int16_t kWritePermission = -61;
constexpr std::int16_t kMemFull = -108;
constexpr std::int16_t kFolderNotFound = -120;
constexpr std::int16_t kResNotFound = -192;
constexpr std::int16_t kResFileNotFound = -193;
constexpr std::int16_t kAddFailed = -194;
constexpr std::int16_t kRemoveFailed = -196;
constexpr std::int16_t kMapRead = -199;
// The file is open for writing by another process.
constexpr std::int16_t kFileBusy = -49;
}  // namespace res_error

// Limits of the layout.
constexpr std::uint32_t kHeaderSize = 256;
constexpr std::uint32_t kMaxDataAreaSize = 1u << 24;  // 24-bit data offsets
constexpr std::uint32_t kEmptyMapSize = 30;

// The bytes of records waiting for their file's next update. A copy or an import adds them by the
// thousand and the update lets them go together: they are taken in turn from large blocks on
// large pages, whose first touches fault once per 2 MB instead of once per 4 KB of scattered heap.
void* TakePendingBytes(std::size_t size);
void GivePendingBytes(void* data, std::size_t size);
// The bytes of the blocks taken from the system and not given back.
std::size_t PendingBlockBytesHeld();

// While it lives, the pieces taken on this thread come from the block kept at `current`, one
// owner's own, instead of the block shared by pieces taken outside any owner.
struct PendingBlock;
class PendingBlocksOf {
public:
    explicit PendingBlocksOf(PendingBlock*& current);
    ~PendingBlocksOf();
    PendingBlocksOf(const PendingBlocksOf&) = delete;
    PendingBlocksOf& operator=(const PendingBlocksOf&) = delete;

private:
    PendingBlock** mFormer;
};
// The owner of `current` is going: its block is let go with its last piece.
void LeavePendingBlock(PendingBlock*& current);

// Room made for bytes is left as it is rather than cleared: each piece is copied over as soon as
// it is made, and clearing first would touch every fresh page twice.
template <typename T>
struct PendingAllocator : BytesAllocator<T, &TakePendingBytes, &GivePendingBytes> {
    template <typename U>
    struct rebind {
        using other = PendingAllocator<U>;
    };
    PendingAllocator() = default;
    template <typename U>
    PendingAllocator(const PendingAllocator<U>&) {}
    template <typename U>
    void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) {
        ::new (static_cast<void*>(p)) U;
    }
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};
using PendingBytes = std::vector<std::uint8_t, PendingAllocator<std::uint8_t>>;

// The bytes of a new, empty resource file (286 of them).
std::vector<std::uint8_t> EmptyResourceFileBytes();

// One resource as the map lists it.
struct ResourceInfo {
    std::uint32_t type = 0;
    std::int16_t id = 0;
    bool hasName = false;
    std::string name;  // Mac Roman bytes, at most 255
    std::uint8_t attributes = 0;
};

class ResourceFile final : public StepFile {
public:
    // Opens an existing file. Permission 1 reads only; 2 and 3 may write and lock the file
    // against writers of other processes. A damaged file gives kMapRead and no object.
    static std::unique_ptr<ResourceFile> Open(const std::string& path, std::int8_t permission, std::int16_t& error);
    // Writes a new file holding an empty map; an existing item of that name gives kDuplicateFile.
    // Without `flush`, neither the file nor its folder is put on the disk: for a file flushed
    // whole later, such as a copy made under a name of its own.
    static std::int16_t Create(const std::string& path, bool flush = true);

    ~ResourceFile() override;

    const std::string& GetPath() const { return mPath; }
    bool IsWritable() const { return mWritable; }

    // Look-ups, in map order. Indexes are 1-based; they return -1 when absent.
    int CountTypes() const;
    std::uint32_t GetIndType(int index) const;
    int CountResources(std::uint32_t type) const;
    int FindResource(std::uint32_t type, std::int16_t id) const;
    int FindNamedResource(std::uint32_t type, std::string_view name) const;
    const ResourceInfo& GetInfo(std::uint32_t type, int index) const;
    std::uint32_t GetDataSize(std::uint32_t type, int index) const;
    // Whether the resource's bytes are in memory, waiting for the next update or kept from the
    // last one (so that reading them cannot fail and reads no file).
    bool HoldsData(std::uint32_t type, int index) const;
    // Those bytes and their count; false when HoldsData is.
    bool HeldData(std::uint32_t type, int index, const std::uint8_t*& bytes, std::uint32_t& size) const;
    // The resource's bytes; kMapRead when the file's bytes do not hold them.
    std::int16_t ReadData(std::uint32_t type, int index, std::vector<std::uint8_t>& data) const;

    // The lowest free id from 128 (never 0).
    std::int16_t UniqueID(std::uint32_t type) const;

    // Changes, in memory until Update. An add or a rename that would break the layout's limits
    // gives kAddFailed and changes nothing.
    std::int16_t Add(std::uint32_t type, std::int16_t id, const std::string* name, std::vector<std::uint8_t> data);
    // As Add, at `index` of its type (1 to the count + 1; those from there move down) and with the
    // info's attributes: how a removal is undone.
    std::int16_t Insert(ResourceInfo info, int index, std::span<const std::uint8_t> data);
    std::int16_t Remove(std::uint32_t type, int index);
    std::int16_t SetData(std::uint32_t type, int index, std::vector<std::uint8_t> data);
    std::int16_t SetInfo(std::uint32_t type, int index, std::int16_t id, const std::string* name);
    bool HasPendingChanges() const { return mDirty; }
    // Room for `count` resources of the type, so that adding them one by one moves none of those
    // already listed; it changes nothing that the file holds or lists.
    void Reserve(std::uint32_t type, std::size_t count);

    // Writes every change through to the disk and flushes it: inside a step (WriteStep) the file
    // joins the step, which writes the changes when it commits, and the answer is 0. Else the
    // answer says whether the changes reached the disk; a rewrite that reclaims dead space after
    // them may fail without a report. A map that the layout cannot hold gives kAddFailed and the
    // file stays as it was.
    std::int16_t Update();
    // Writes the new blocks where an update made now would place them, in space that the map on
    // disk does not name, and starts their way to the disk: a big update found later finds them
    // written and waits for less. Nothing the file lists changes, and a block changed or placed
    // elsewhere by then is written again.
    void WriteAhead();

    // Bytes of the file that no longer hold anything.
    std::uint64_t DeadBytes() const;

    // The file's part in a step's commit.
    const std::string& StepPath() const override { return mCanonical; }
    int StepDescriptor() const override { return mFd; }
    std::uint64_t CommittedSize() const override { return mCommittedSize; }
    std::int16_t PrepareStep(StepChanges& changes) override;
    void StepCommitted() override;
    void StepAbandoned() override;

private:
    // A whole new file beside this one holding every live record, written and flushed, its
    // descriptor open and locked; what its map lists.
    struct Compacted {
        std::string path;
        int fd = -1;
        std::vector<std::uint32_t> offsets;
        std::uint32_t mapOffset = 0;
        std::uint32_t dataLength = 0;
        std::uint32_t mapLength = 0;
    };
    // What a prepared commit makes true once its writes are made.
    struct Prepared {
        std::vector<std::uint32_t> offsets;
        bool switched = false;
        std::uint32_t mapOffset = 0;
        std::uint32_t dataLength = 0;
        std::uint32_t mapLength = 0;
        std::uint64_t end = 0;
        Compacted compacted;
    };
    struct Entry {
        ResourceInfo info;
        std::uint32_t dataOffset = 0;  // from the start of the data area
        std::uint32_t dataLength = 0;
        bool pending = false;  // new bytes not yet in the file
        bool onDisk = false;   // the map on disk names the block at dataOffset for this resource
        PendingBytes data;
        // Not pending: `data` still holds what the last update wrote, which is what the disk
        // holds (see Settle).
        bool kept = false;
        // Where WriteAhead wrote `data` in the file, or kNotAhead.
        std::uint64_t aheadAt = kNotAhead;
    };
    static constexpr std::uint64_t kNotAhead = ~std::uint64_t{0};
    // Bytes of the file from start to end.
    struct Extent {
        std::uint64_t start = 0;
        std::uint64_t end = 0;
    };
    // Entries' positions found by a key's hash, in one flat table of slots: an account taking
    // thousands of records as it opens would otherwise allocate a node, and copy the name, per
    // record and key. The keys stay in the entries; a slot holds a position and its key's hash.
    class PositionTable {
    public:
        std::size_t Size() const { return mSize; }
        void Clear();
        void Reserve(std::size_t count);
        // The position of the first entry with `hash` that `matches` accepts, or kAbsent.
        template <typename Matches>
        std::size_t Find(std::uint32_t hash, Matches matches) const;
        // Lists `position` unless an entry that `matches` accepts is listed already.
        template <typename Matches>
        void Add(std::uint32_t hash, std::size_t position, Matches matches);
        // Takes `position`, listed under `hash`, off the table.
        void Remove(std::uint32_t hash, std::size_t position);
        static constexpr std::size_t kAbsent = ~std::size_t{0};

    private:
        struct Slot {
            std::uint32_t position = 0;  // plus one; 0 for a free slot
            std::uint32_t hash = 0;
        };
        std::size_t Home(std::uint32_t hash) const { return hash & (mSlots.size() - 1); }
        void Rehash(std::size_t room);
        std::vector<Slot> mSlots;
        std::size_t mSize = 0;
    };
    struct Type {
        std::uint32_t type = 0;
        std::vector<Entry> entries;
        // Position of each id, made on the first look-up after a change other than an append: a
        // walk of the entries per added resource grows with the square of a big set.
        mutable PositionTable positions{};
        // The same for names, made and dropped with the positions.
        mutable PositionTable names{};
        mutable bool positionsValid = false;
        // The entries with a name: the names index has as many only while no name is repeated.
        mutable std::size_t namedCount = 0;
        // Every id from 128 up to this one is taken, while the positions stand: ids are only
        // added meanwhile, so the search for a free one starts here, not at 128 each time.
        mutable std::int32_t takenBelow = 128;
    };
    // What the map's layout and the data area's limit depend on, summed once and kept up to date
    // by an addition or a new size: a walk of every resource per added one grows with the square.
    struct Totals {
        std::uint64_t liveBytes = 0;
        std::size_t types = 0;
        std::size_t references = 0;
        std::size_t nameBytes = 0;
    };
    const Totals& CurrentTotals() const;
    static void IndexPositions(const Type& t);
    // Lists the entry at `at` in the type's look-ups, unless one of its id or name is listed.
    static void ListPosition(const Type& t, std::size_t at);

    ResourceFile(std::string path, int fd, bool writable);
    std::int16_t Load();
    Type* FindType(std::uint32_t type);
    const Type* FindType(std::uint32_t type) const;
    const Entry* EntryAt(std::uint32_t type, int index) const;
    Entry* EntryAt(std::uint32_t type, int index);
    // kAddFailed when the map, as BuildMap would lay it out, has an offset that its field cannot hold.
    std::int16_t CheckMapLayout() const;
    std::uint64_t LiveDataBytes() const;
    // The map with the blocks at `offsets` (one per resource, in map order), or the layout's refusal.
    std::int16_t BuildMap(std::uint32_t dataOffset, std::uint32_t mapOffset, std::uint32_t dataLength,
                          const std::vector<std::uint32_t>& offsets, std::vector<std::uint8_t>& map) const;
    using Moved = std::vector<std::pair<std::size_t, Entry*>>;
    // Each block's offset from the data area's start (one per resource, in map order): where it
    // stands, or, for a block that must move (listed in `moved`), the lowest free space that holds
    // it. `taken` gets what the header, the map on disk and its blocks hold, sorted; `inPlace`,
    // when asked for, the pending blocks rewritten where they stand.
    void PlaceBlocks(std::vector<std::uint64_t>& places, Moved& moved, std::vector<Extent>& taken,
                     std::vector<const Entry*>* inPlace);
    // The moved blocks, each with its length, in gathered writes, but for those WriteAhead wrote
    // at their place; the written ranges start their way to the disk.
    std::int16_t WriteMoved(const Moved& moved, const std::vector<std::uint64_t>& places) const;
    // The pending blocks' bytes that the disk already holds where they stand: nothing to write.
    bool SameAsOnDisk(const Entry& e) const;
    // The blocks are on disk at `offsets`: nothing is pending any more.
    void Settle(const std::vector<std::uint32_t>& offsets);
    // What the map on disk names, sorted: the blocks of its resources.
    void NoteDiskBlocks();
    // Whether the blocks the map on disk names overlap neither each other, nor the map, nor the
    // file's header.
    bool DiskBlocksApart() const;
    // Rewrites the file whole under a new name, then puts it in place (alone, outside any step).
    std::int16_t Compact();
    std::int16_t WriteCompacted(Compacted& compacted);
    // The rewritten file is in place: it is this file now.
    void AdoptCompacted(Compacted& compacted);
    void DropCompacted(Compacted& compacted);

    std::string mPath;
    // The path with its links resolved.
    std::string mCanonical;
    int mFd;
    // The type last found: reads come in runs of one type, and the types are walked otherwise.
    mutable std::size_t mLastType = 0;
    bool mWritable;
    bool mDirty = false;
    // Something other than a record's bytes at their former size changed: the map must be written.
    bool mMapChanged = false;
    std::uint8_t mReserved[kHeaderSize - 16] = {};  // the header's system and application bytes
    std::uint16_t mMapAttributes = 0;
    std::uint32_t mDataOffset = kHeaderSize;
    std::uint32_t mMapOffset = kHeaderSize;
    std::uint32_t mDataLength = 0;
    std::uint32_t mMapLength = kEmptyMapSize;
    std::uint64_t mFileSize = 0;
    std::vector<Type> mTypes;
    // Room asked for types that have no resource yet, given when the first one is added.
    std::unordered_map<std::uint32_t, std::size_t> mRoomAsked;
    std::vector<Extent> mDiskBlocks;
    mutable std::optional<Totals> mTotals;
    // The block its records' pending bytes are taken from.
    PendingBlock* mPendingBlock = nullptr;
    // The file's size when its step's commit began.
    std::uint64_t mCommittedSize = 0;
    Prepared mPrepared;
};

}  // namespace platform
