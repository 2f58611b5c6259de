#pragma once
// The file system as the framework sees it: paths are UTF-8 texts, failures are classic negative
// error codes (0 for success). Copies, moves and renames never replace an existing item.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <sys/uio.h>
#include <vector>

namespace platform {

namespace file_error {
constexpr std::int16_t kNone = 0;
constexpr std::int16_t kIO = -36;
constexpr std::int16_t kBadName = -37;
constexpr std::int16_t kEndOfFile = -39;
constexpr std::int16_t kBeforeStart = -40;
constexpr std::int16_t kFileNotFound = -43;
constexpr std::int16_t kDuplicateName = -48;
constexpr std::int16_t kBadParameter = -50;
constexpr std::int16_t kBadReference = -51;
constexpr std::int16_t kPermission = -54;
constexpr std::int16_t kWritePermission = -61;
constexpr std::int16_t kFolderNotFound = -120;
}  // namespace file_error

// The code of an errno value.
std::int16_t FileErrorFromErrno(int error);

// Symbolic links are followed, as for any other reader of the path.
bool ItemExists(const std::string& path);
bool IsFolder(const std::string& path);

// Removes a file, or a folder with everything in it (links are removed, never followed).
std::int16_t DeleteItem(const std::string& path);
// Renames or moves; a taken destination gives kDuplicateName. Across volumes the item is copied,
// flushed to the disk, then removed: a failed copy leaves the source alone and nothing at the
// destination; a file that cannot be removed loses its copy, a folder keeps it (its source may be
// partly gone).
std::int16_t MoveItem(const std::string& from, const std::string& to);
// A new empty file; an existing item of that name gives kDuplicateName.
std::int16_t CreateEmptyFile(const std::string& path);

// The names in a folder in the order the file system lists them, "." and ".." left out.
std::int16_t ListFolder(const std::string& path, std::vector<std::string>& names);
// The item itself is a symbolic link (which is not followed).
bool IsSymbolicLink(const std::string& path);
// Hidden items are those whose name starts with "."; false for a missing item.
bool IsHiddenItem(const std::string& path);
// The system has no package folders: no folder has the attribute and it cannot be set.
bool HasPackageAttribute(const std::string& path);
bool SetPackageAttribute(const std::string& path, bool package);

// One new folder; an existing item of that name gives kDuplicateName.
std::int16_t CreateFolder(const std::string& path);
// The folder with every missing folder on the way; kNone when it exists afterwards.
std::int16_t CreateFolders(const std::string& path);
// Copies a file, a folder tree or a link (as a link, never followed) to a new path. A taken
// destination gives kDuplicateName; a failed copy removes what it had made.
std::int16_t CopyItem(const std::string& from, const std::string& to);
// The target becomes the source in one step (the source's name goes), keeping the target's
// permissions; across volumes through a copy beside the target, flushed before the source goes
// (which stays should the disk not confirm the new target).
std::int16_t ReplaceFile(const std::string& target, const std::string& source);
// A new file holding the bytes, appearing whole or not at all; an existing item is never replaced.
std::int16_t WriteNewFile(const std::string& path, const void* data, std::size_t size);
// Removes from a folder tree everything that is neither a plain file nor a folder (links above
// all), without following any link.
std::int16_t RemoveSpecialItems(const std::string& folder);
// The item, and every file and folder of a folder tree, readable and writable by its owner (folders
// also searchable); the other permission bits stay. Links are neither followed nor changed.
std::int16_t GiveOwnerWriteAccess(const std::string& path);

// Seconds since 1970-01-01 UTC; false when the file system does not tell.
bool GetCreationTime(const std::string& path, std::int64_t& seconds);
bool GetModificationTime(const std::string& path, std::int64_t& seconds);

// Open files. The reference is a descriptor; permission 1 read, 2 write, 3 read and write.
// A file open for writing is locked against every other opening for writing (kPermission),
// in this process too.
constexpr std::int8_t kReadPermission = 1;
constexpr std::int8_t kWritePermission = 2;
constexpr std::int8_t kReadWritePermission = 3;

std::int16_t OpenFile(const std::string& path, std::int8_t permission, std::int32_t& file);
// The length becomes the count moved; a read that meets the end is short, not an error.
std::int16_t ReadFile(std::int32_t file, void* buffer, std::uint32_t& length);
std::int16_t WriteFile(std::int32_t file, const void* buffer, std::uint32_t& length);
// Mode 1 from the start, 2 from the end, 3 from the current position. Positions stay within
// 0 .. size (kBeforeStart, kEndOfFile).
std::int16_t SetFilePosition(std::int32_t file, std::int64_t offset, std::int16_t mode);
std::int16_t GetFilePosition(std::int32_t file, std::uint32_t& position);
std::int16_t GetFileSize(std::int32_t file, std::uint32_t& size);
// A position beyond the new size moves back to it.
std::int16_t SetFileSize(std::int32_t file, std::uint32_t size);
std::int16_t FlushFile(std::int32_t file);
// The file's data on the disk (its size with it), without its other attributes.
std::int16_t FlushFileData(std::int32_t file);
// What was written sent on its way to the disk without waiting for it, and flushed soon
// (FlushFileDataSoon): a flush that follows waits for less. Only a hint; a file that cannot take
// it is left as it is.
void StartWritingFileData(std::int32_t file);
// What the file was sent flushed soon on a thread of its own, while the caller works on: a disk
// with a cache of its own flushes all that it was sent since its last flush, whichever file asks,
// so a flush that must be waited for finds less left to do. Only a hint; the file's own flush
// still reports every write error.
void FlushFileDataSoon(std::int32_t file);
// The reference is released whatever the result.
std::int16_t CloseFile(std::int32_t file);

// The one way bytes reach a file: the pieces written one after another from `at`, as many in a
// call as the system takes, used up on the way; a write that takes nothing is an error. Every
// write of the program's files goes through here.
std::int16_t WriteGatheredAt(std::int32_t file, std::vector<iovec>& pieces, std::uint64_t at);
// The same for one piece: all of it, or an error.
std::int16_t WriteBytesAt(std::int32_t file, const void* data, std::size_t size, std::uint64_t at);
// For the tests that kill a writer: the `count`th write from now (1, the next one) puts half of
// its bytes into its file, then the process dies at once (SIGKILL), as a crash or a power cut would
// stop it inside that write; 0 disarms it. The environment variable QLR_DIE_IN_WRITE=N arms it
// for the Nth write of the process. Off unless asked for.
void DieInsideWrite(std::uint64_t count);
// The writes made since the process began: a first run counts an action's writes, a second one
// dies inside any of them.
std::uint64_t CountOfWrites();

// From now on the open file's changes go through steps (platform/files/WriteSteps.h): a
// document's data file. Its writes, new size and flushes are held by the step they are made in
// (a change outside any step is one of its own), its reads see them, and its closing inside a
// step leaves it to the step until it commits.
std::int16_t JoinWriteSteps(std::int32_t file);
// Whether the open file holds changes that a step of this thread has yet to commit.
bool HoldsStepChanges(std::int32_t file);

// A file's pieces written in order on a thread of its own while the caller gathers the next ones:
// each reaches the file at its position, then is set off for the disk (StartWritingFileData).
// The thread starts with the first piece; at most three pieces are in flight. An error it meets
// waits for the caller's next Send or Wait, and the pieces sent after the failed one are dropped
// until then. In a child of a fork, which has no such thread, the caller writes the pieces itself
// and leaves those of its parent alone.
class PieceWriter {
public:
    using Bytes = std::vector<std::uint8_t>;

    PieceWriter();
    // Waits for the pieces in flight; an error they meet has nobody left to hear it.
    ~PieceWriter();
    PieceWriter(const PieceWriter&) = delete;
    PieceWriter& operator=(const PieceWriter&) = delete;

    // Takes `piece` to write into `file` and gives back an empty buffer with room for the next, no
    // bytes copied; waits while three pieces are in flight. When a piece before failed, `piece` is
    // dropped (emptied) and that error returned.
    std::int16_t Send(std::int32_t file, Bytes& piece);
    // Every piece sent is in its file; the error met since the last report, if any.
    std::int16_t Wait();

private:
    struct State;
    std::unique_ptr<State> mState;
};

// The end of a file's closing (its last writes and flushes) run on a thread of its own while the
// caller goes on, after those asked before it; `path` names the file. Opening,
// moving, copying, replacing or deleting that file or a folder above it here, asking for its locks,
// and the program's end wait for it first: nothing sees the file half written, and no closing is
// lost at the end. In a child of a fork, it runs at once.
void FinishClosingBehind(const std::string& path, std::function<void()> finish);
// Waits for the closings left behind of the item at `path` and of the items in it.
void WaitForClosingOf(const std::string& path);
// Waits for every closing left behind: for the end of an action whose files others read next.
void WaitForEveryClosing();

// Whether another process holds the write lock of an opening for writing; the lock of a file this
// process holds is not another's. False for a missing or unreadable item.
bool IsLockedElsewhere(const std::string& path);
// Whether any opening for writing holds the file's write lock, this process's own included.
bool IsOpenForWriting(const std::string& path);
// The folder's entries on the disk: a rename or a new file in it survives a crash. A folder one
// may write to but not read, or a file system that cannot flush folders, has nothing more to give.
std::int16_t FlushFolder(const std::string& path);
// Whether the file cannot be written: our rights or its file system refuse it, or nobody at all
// may write it (as root, too). False for a missing item.
bool IsWriteProtected(const std::string& path);

}  // namespace platform
