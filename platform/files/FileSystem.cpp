#include "platform/files/FileSystem.h"

#include "platform/files/SteppedFiles.h"
#include "platform/files/WriteSteps.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <condition_variable>
#include <csignal>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {

std::string ParentOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool LinkExists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// A missing item is told apart from a missing folder on the way to it.
std::int16_t MissingItemError(const std::string& path) {
    return IsFolder(ParentOf(path)) ? file_error::kFileNotFound : file_error::kFolderNotFound;
}

std::int16_t LastError() {
    return FileErrorFromErrno(errno);
}

std::string NameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Child(const std::string& folder, const std::string& name) {
    return (folder == "/" ? std::string() : folder) + "/" + name;
}

void RemoveQuietly(const std::string& path) {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

// Before a copy, a move, a removal or a look at the locks: the closings left behind and the
// changes a step holds for the item, or for what it holds, are on the disk first.
void WaitForFilesOf(const std::string& path) {
    WaitForClosingOf(path);
    SettleWriteStepUnder(path);
}

// The files this process holds open for writing, by descriptor: the write lock on each is ours,
// not another application's.
struct FileIdentity {
    dev_t device;
    ino_t inode;
};

std::map<int, FileIdentity>& OwnLocks() {
    static std::map<int, FileIdentity> locks;
    return locks;
}

std::mutex& OwnLocksMutex() {
    static std::mutex mutex;
    return mutex;
}

bool HoldsOwnLock(const struct stat& info) {
    const std::lock_guard<std::mutex> guard(OwnLocksMutex());
    return std::any_of(OwnLocks().begin(), OwnLocks().end(), [&](const auto& held) {
        return held.second.device == info.st_dev && held.second.inode == info.st_ino;
    });
}

// Closes its descriptor when the scope ends, unless Close already did and said how it went.
class Descriptor {
public:
    explicit Descriptor(int descriptor) : mDescriptor(descriptor) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (mDescriptor >= 0)
            ::close(mDescriptor);
    }
    int Get() const { return mDescriptor; }
    std::int16_t Close() {
        return ::close(std::exchange(mDescriptor, -1)) == 0 ? file_error::kNone : LastError();
    }

private:
    int mDescriptor;
};

std::int16_t WriteAll(int file, const char* data, std::size_t size) {
    while (size > 0) {
        std::uint32_t length = static_cast<std::uint32_t>(std::min<std::size_t>(size, 1u << 30));
        if (const std::int16_t error = WriteFile(file, data, length); error != file_error::kNone)
            return error;
        data += length;
        size -= length;
    }
    return file_error::kNone;
}

std::int16_t CopyBytes(int from, int to) {
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t count = ::read(from, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return LastError();
        if (count == 0)
            return file_error::kNone;
        if (const std::int16_t error = WriteAll(to, buffer, static_cast<std::size_t>(count));
            error != file_error::kNone)
            return error;
    }
}

// New files get the permissions the user's mask allows, as a plain creation would give them.
mode_t NewFileMode() {
    static const mode_t mode = [] {
        const mode_t mask = ::umask(022);
        ::umask(mask);
        return 0666 & ~mask;
    }();
    return mode;
}

// A new empty file with a hidden name of its own in the folder of `beside`.
int CreateTemporaryBeside(const std::string& beside, std::string& temporary) {
    temporary = Child(ParentOf(beside), ".qlr-save-XXXXXX");
    return ::mkostemp(temporary.data(), O_CLOEXEC);
}

// Makes a folder's entries last. A folder one may write to but not read, or a file system that
// cannot flush folders, has nothing more to give.
std::int16_t FlushFolderEntries(const std::string& path) {
    Descriptor folder(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.Get() < 0)
        return errno == EACCES ? file_error::kNone : LastError();
    const std::int16_t error = FlushFile(folder.Get());
    return error == file_error::kBadParameter ? file_error::kNone : error;
}

// A durable copy is on the disk when it returns, files and folder entries alike.
std::int16_t CopyAny(const std::string& from, const std::string& to, bool durable);

std::int16_t CopyPlainFile(const std::string& from, const std::string& to, const struct stat& info,
                           bool durable) {
    Descriptor source(::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (source.Get() < 0)
        return LastError();
    Descriptor copy(::open(to.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600));
    if (copy.Get() < 0)
        return LastError();
    std::int16_t error = CopyBytes(source.Get(), copy.Get());
    const struct timespec times[2] = {info.st_atim, info.st_mtim};
    if (error == file_error::kNone && ::fchmod(copy.Get(), info.st_mode & 07777) != 0)
        error = LastError();
    if (error == file_error::kNone && ::futimens(copy.Get(), times) != 0)
        error = LastError();
    if (error == file_error::kNone && durable)
        error = FlushFile(copy.Get());
    if (error == file_error::kNone)
        error = copy.Close();
    if (error != file_error::kNone)
        ::unlink(to.c_str());
    return error;
}

std::int16_t CopyTree(const std::string& from, const std::string& to, const struct stat& info, bool durable) {
    // Made writable first, so that a read-only folder can still be filled.
    if (::mkdir(to.c_str(), 0700) != 0)
        return LastError();
    std::vector<std::string> names;
    std::int16_t error = ListFolder(from, names);
    for (const std::string& name : names) {
        if (error != file_error::kNone)
            break;
        error = CopyAny(Child(from, name), Child(to, name), durable);
    }
    // Still writable and readable here, whatever mode the folder gets next.
    if (error == file_error::kNone && durable)
        error = FlushFolderEntries(to);
    if (error == file_error::kNone && ::chmod(to.c_str(), info.st_mode & 07777) != 0)
        error = LastError();
    if (error != file_error::kNone)
        RemoveQuietly(to);
    return error;
}

std::int16_t CopyLink(const std::string& from, const std::string& to) {
    std::error_code error;
    const std::filesystem::path target = std::filesystem::read_symlink(from, error);
    if (error)
        return FileErrorFromErrno(error.value());
    return ::symlink(target.c_str(), to.c_str()) == 0 ? file_error::kNone : LastError();
}

std::int16_t CopyAny(const std::string& from, const std::string& to, bool durable) {
    struct stat info {};
    if (::lstat(from.c_str(), &info) != 0)
        return LastError();
    if (S_ISREG(info.st_mode))
        return CopyPlainFile(from, to, info, durable);
    if (S_ISDIR(info.st_mode))
        return CopyTree(from, to, info, durable);
    if (S_ISLNK(info.st_mode))
        return CopyLink(from, to);
    // Pipes, sockets and devices have no contents to copy.
    return file_error::kBadParameter;
}

}  // namespace

std::int16_t FileErrorFromErrno(int error) {
    switch (error) {
    case 0:
        return file_error::kNone;
    case ENOENT:
    case EISDIR:
        return file_error::kFileNotFound;
    case ENOTDIR:
        return file_error::kFolderNotFound;
    case EEXIST:
    case ENOTEMPTY:
        return file_error::kDuplicateName;
    case EACCES:
    case EPERM:
    case EAGAIN:
        return file_error::kPermission;
    case EROFS:
    case ETXTBSY:
        return file_error::kWritePermission;
    case ENAMETOOLONG:
    case EILSEQ:
        return file_error::kBadName;
    case EBADF:
        return file_error::kBadReference;
    case EINVAL:
        return file_error::kBadParameter;
    default:
        return file_error::kIO;
    }
}

bool ItemExists(const std::string& path) {
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0;
}

bool IsFolder(const std::string& path) {
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::int16_t DeleteItem(const std::string& path) {
    WaitForFilesOf(path);
    if (path.empty() || !LinkExists(path))
        return MissingItemError(path);
    std::error_code error;
    std::filesystem::remove_all(path, error);
    return FileErrorFromErrno(error.value());
}

namespace {

// Another volume: a copy that never replaces, then the source goes. A failed copy has removed
// what it made, so the source stays alone. The copy and its name are on the disk before the
// source goes, so that a crash cannot lose both.
std::int16_t MoveAcrossVolumes(const std::string& from, const std::string& to) {
    struct stat info {};
    if (::lstat(from.c_str(), &info) != 0)
        return LastError();
    if (const std::int16_t error = CopyAny(from, to, true); error != file_error::kNone)
        return error;
    if (const std::int16_t error = FlushFolderEntries(ParentOf(to)); error != file_error::kNone) {
        RemoveQuietly(to);
        return error;
    }
    const std::int16_t error = DeleteItem(from);
    // A file that could not be removed is still whole: its copy goes. A folder may have lost part
    // of its contents: the whole copy stays.
    if (error != file_error::kNone && !S_ISDIR(info.st_mode))
        RemoveQuietly(to);
    return error;
}

}  // namespace

std::int16_t MoveItem(const std::string& from, const std::string& to) {
    WaitForFilesOf(from);
    WaitForFilesOf(to);
    if (from.empty() || !LinkExists(from))
        return MissingItemError(from);
    if (to.empty() || !IsFolder(ParentOf(to)))
        return file_error::kFolderNotFound;
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return file_error::kNone;
    if (errno == EINVAL) {
        // A file system without the no-replace flag: look first, then rename.
        if (LinkExists(to))
            return file_error::kDuplicateName;
        if (::rename(from.c_str(), to.c_str()) == 0)
            return file_error::kNone;
    }
    return errno == EXDEV ? MoveAcrossVolumes(from, to) : LastError();
}

std::int16_t CreateEmptyFile(const std::string& path) {
    const int file = ::open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
    if (file < 0)
        return errno == ENOENT ? file_error::kFolderNotFound : LastError();
    return ::close(file) == 0 ? file_error::kNone : LastError();
}

std::int16_t ListFolder(const std::string& path, std::vector<std::string>& names) {
    DIR* folder = path.empty() ? nullptr : ::opendir(path.c_str());
    if (folder == nullptr)
        return path.empty() || errno == ENOENT ? MissingItemError(path) : LastError();
    names.clear();
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(folder);
        if (entry == nullptr)
            break;
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    const std::int16_t error = LastError();
    ::closedir(folder);
    return error;
}

bool IsSymbolicLink(const std::string& path) {
    struct stat info {};
    return !path.empty() && ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

bool IsHiddenItem(const std::string& path) {
    return !path.empty() && LinkExists(path) && NameOf(path).starts_with('.');
}

bool HasPackageAttribute(const std::string&) {
    return false;
}

bool SetPackageAttribute(const std::string&, bool) {
    return false;
}

std::int16_t CreateFolder(const std::string& path) {
    if (path.empty())
        return file_error::kBadName;
    if (::mkdir(path.c_str(), 0777) == 0)
        return file_error::kNone;
    return errno == ENOENT ? file_error::kFolderNotFound : LastError();
}

std::int16_t CreateFolders(const std::string& path) {
    if (path.empty())
        return file_error::kBadName;
    std::error_code error;
    std::filesystem::create_directories(path, error);
    if (IsFolder(path))
        return file_error::kNone;
    return error ? FileErrorFromErrno(error.value()) : file_error::kDuplicateName;
}

std::int16_t CopyItem(const std::string& from, const std::string& to) {
    WaitForFilesOf(from);
    WaitForFilesOf(to);
    if (from.empty() || !LinkExists(from))
        return MissingItemError(from);
    if (to.empty() || !IsFolder(ParentOf(to)))
        return file_error::kFolderNotFound;
    // A folder copied into itself would never end.
    if (to == from || to.starts_with(from + "/"))
        return file_error::kBadParameter;
    return CopyAny(from, to, false);
}

std::int16_t ReplaceFile(const std::string& target, const std::string& source) {
    WaitForFilesOf(target);
    WaitForFilesOf(source);
    struct stat info {};
    if (target.empty() || ::stat(target.c_str(), &info) != 0)
        return MissingItemError(target);
    if (source.empty() || !LinkExists(source))
        return MissingItemError(source);
    if (::chmod(source.c_str(), info.st_mode & 07777) != 0)
        return LastError();
    if (::rename(source.c_str(), target.c_str()) == 0)
        return file_error::kNone;
    if (errno != EXDEV)
        return LastError();
    // Another volume: copy beside the target, so that the target still changes in one step.
    std::string temporary;
    Descriptor copy(CreateTemporaryBeside(target, temporary));
    if (copy.Get() < 0)
        return LastError();
    Descriptor from(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
    std::int16_t error = from.Get() < 0 ? LastError() : CopyBytes(from.Get(), copy.Get());
    if (error == file_error::kNone && ::fchmod(copy.Get(), info.st_mode & 07777) != 0)
        error = LastError();
    if (error == file_error::kNone)
        error = FlushFile(copy.Get());
    if (error == file_error::kNone)
        error = copy.Close();
    if (error == file_error::kNone && ::rename(temporary.c_str(), target.c_str()) != 0)
        error = LastError();
    if (error != file_error::kNone) {
        ::unlink(temporary.c_str());
        return error;
    }
    // The source goes only once the new target is on the disk.
    if (FlushFolderEntries(ParentOf(target)) == file_error::kNone)
        ::unlink(source.c_str());
    return file_error::kNone;
}

std::int16_t WriteNewFile(const std::string& path, const void* data, std::size_t size) {
    if (path.empty() || !IsFolder(ParentOf(path)))
        return file_error::kFolderNotFound;
    if (LinkExists(path))
        return file_error::kDuplicateName;
    std::string temporary;
    Descriptor file(CreateTemporaryBeside(path, temporary));
    if (file.Get() < 0)
        return LastError();
    std::int16_t error = WriteAll(file.Get(), static_cast<const char*>(data), size);
    if (error == file_error::kNone && ::fchmod(file.Get(), NewFileMode()) != 0)
        error = LastError();
    if (error == file_error::kNone)
        error = FlushFile(file.Get());
    if (error == file_error::kNone)
        error = file.Close();
    if (error == file_error::kNone)
        error = MoveItem(temporary, path);
    if (error != file_error::kNone)
        ::unlink(temporary.c_str());
    return error;
}

std::int16_t RemoveSpecialItems(const std::string& folder) {
    std::vector<std::string> names;
    if (const std::int16_t error = ListFolder(folder, names); error != file_error::kNone)
        return error;
    for (const std::string& name : names) {
        const std::string path = Child(folder, name);
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0)
            return LastError();
        if (S_ISDIR(info.st_mode)) {
            if (const std::int16_t error = RemoveSpecialItems(path); error != file_error::kNone)
                return error;
        } else if (!S_ISREG(info.st_mode) && ::unlink(path.c_str()) != 0) {
            return LastError();
        }
    }
    return file_error::kNone;
}

std::int16_t GiveOwnerWriteAccess(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0)
        return LastError();
    if (S_ISLNK(info.st_mode))
        return file_error::kNone;
    const bool folder = S_ISDIR(info.st_mode);
    const mode_t wanted = S_IRUSR | S_IWUSR | (folder ? S_IXUSR : 0);
    // A folder first, so that its entries can be read and changed.
    if ((info.st_mode & wanted) != wanted && ::chmod(path.c_str(), (info.st_mode & 07777) | wanted) != 0)
        return LastError();
    if (!folder)
        return file_error::kNone;
    std::vector<std::string> names;
    if (const std::int16_t error = ListFolder(path, names); error != file_error::kNone)
        return error;
    for (const std::string& name : names)
        if (const std::int16_t error = GiveOwnerWriteAccess(Child(path, name)); error != file_error::kNone)
            return error;
    return file_error::kNone;
}

bool GetCreationTime(const std::string& path, std::int64_t& seconds) {
    struct statx info {};
    if (path.empty() || ::statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME, &info) != 0 ||
        (info.stx_mask & STATX_BTIME) == 0)
        return false;
    seconds = info.stx_btime.tv_sec;
    return true;
}

bool GetModificationTime(const std::string& path, std::int64_t& seconds) {
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0)
        return false;
    seconds = info.st_mtim.tv_sec;
    return true;
}

std::int16_t OpenFile(const std::string& path, std::int8_t permission, std::int32_t& file) {
    WaitForClosingOf(path);
    // A file closed inside the step that still holds its changes opens again as it was left.
    if (InWriteStep()) {
        char resolved[PATH_MAX];
        if (::realpath(path.c_str(), resolved) != nullptr) {
            if (const int kept = stepped_files::TakeBack(resolved); kept >= 0) {
                file = kept;
                return file_error::kNone;
            }
        }
    }
    int flags = O_CLOEXEC;
    switch (permission) {
    case kReadPermission:
        flags |= O_RDONLY;
        break;
    case kWritePermission:
        flags |= O_WRONLY;
        break;
    case kReadWritePermission:
        flags |= O_RDWR;
        break;
    default:
        return file_error::kBadParameter;
    }
    const int descriptor = ::open(path.c_str(), flags);
    if (descriptor < 0)
        return errno == ENOENT ? MissingItemError(path) : LastError();

    struct stat info {};
    std::int16_t error = file_error::kNone;
    if (::fstat(descriptor, &info) != 0)
        error = LastError();
    else if (S_ISDIR(info.st_mode))
        error = file_error::kFileNotFound;
    else if (permission != kReadPermission) {
        // One writer at a time, as the documents expect.
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        if (::fcntl(descriptor, F_OFD_SETLK, &lock) != 0)
            error = LastError();  // EAGAIN or EACCES: held by another writer
    }
    if (error != file_error::kNone) {
        ::close(descriptor);
        return error;
    }
    if (permission != kReadPermission) {
        const std::lock_guard<std::mutex> guard(OwnLocksMutex());
        OwnLocks()[descriptor] = {info.st_dev, info.st_ino};
    }
    file = descriptor;
    return file_error::kNone;
}

bool IsLockedElsewhere(const std::string& path) {
    WaitForFilesOf(path);
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0)
        return false;
    struct stat info {};
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    const bool locked = ::fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode) &&
                        ::fcntl(descriptor, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    ::close(descriptor);
    // Only one writer's lock can be there: when it is ours, nobody else holds one.
    return locked && !HoldsOwnLock(info);
}

bool IsOpenForWriting(const std::string& path) {
    WaitForFilesOf(path);
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0)
        return false;
    struct stat info {};
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    const bool regular = ::fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode);
    const bool locked = regular && ::fcntl(descriptor, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    ::close(descriptor);
    return locked || (regular && HoldsOwnLock(info));
}

std::int16_t FlushFolder(const std::string& path) {
    return FlushFolderEntries(path);
}

bool IsWriteProtected(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return false;
    // A file nobody may write is protected for everyone, root included.
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return true;
    // Our rights, a read-only file system, the immutable attribute.
    return ::access(path.c_str(), W_OK) != 0 && errno != ENOENT;
}

namespace {

// A change to a file that joined steps, made in this thread's step or in one of its own.
template <typename Change>
std::int16_t ChangeInStep(SteppedFile& file, Change change) {
    if (JoinWriteStep(file))
        return change();
    WriteStep own;
    JoinWriteStep(file);
    const std::int16_t error = change();
    const std::int16_t ended = own.End();
    return error != file_error::kNone ? error : ended;
}

std::int16_t PositionOf(std::int32_t file, std::uint64_t& position) {
    const off_t at = ::lseek(file, 0, SEEK_CUR);
    if (at < 0)
        return LastError();
    position = static_cast<std::uint64_t>(at);
    return file_error::kNone;
}

std::int16_t MoveTo(std::int32_t file, std::uint64_t position) {
    return ::lseek(file, static_cast<off_t>(position), SEEK_SET) < 0 ? LastError() : file_error::kNone;
}

std::atomic<std::uint64_t> gWritesMade{0};

std::uint64_t DeathFromEnvironment() {
    const char* value = std::getenv("QLR_DIE_IN_WRITE");
    return value != nullptr ? std::strtoull(value, nullptr, 10) : 0;
}

// The number of the write to die inside; 0: none.
std::atomic<std::uint64_t> gDeathAt{DeathFromEnvironment()};

// Where a write in sequence (at the descriptor's position) starts.
constexpr std::uint64_t kInSequence = ~std::uint64_t{0};

// Half of the pieces' bytes reach the file, then the process is gone.
[[noreturn]] void DieInside(std::int32_t file, const std::vector<iovec>& pieces, std::uint64_t at) {
    std::size_t total = 0;
    for (const iovec& piece : pieces)
        total += piece.iov_len;
    std::size_t left = total / 2;
    std::vector<iovec> half;
    for (const iovec& piece : pieces) {
        if (left == 0)
            break;
        const std::size_t taken = std::min(left, piece.iov_len);
        half.push_back(iovec{piece.iov_base, taken});
        left -= taken;
    }
    const int count = static_cast<int>(std::min<std::size_t>(half.size(), IOV_MAX));
    if (!half.empty() && at == kInSequence)
        static_cast<void>(::writev(file, half.data(), count));
    else if (!half.empty())
        static_cast<void>(::pwritev(file, half.data(), count, static_cast<off_t>(at)));
    ::kill(::getpid(), SIGKILL);
    for (;;)
        ::pause();
}

// The writes' count, and the death inside the one asked for.
void CountWrite(std::int32_t file, const std::vector<iovec>& pieces, std::uint64_t at) {
    const std::uint64_t number = gWritesMade.fetch_add(1, std::memory_order_relaxed) + 1;
    if (const std::uint64_t death = gDeathAt.load(std::memory_order_relaxed); death != 0 && number == death)
        DieInside(file, pieces, at);
}

// The bytes at the descriptor's position, which moves past them (or in order, on a pipe).
std::int16_t WriteInSequence(std::int32_t file, const void* buffer, std::uint32_t& length) {
    CountWrite(file, {iovec{const_cast<void*>(buffer), length}}, kInSequence);
    std::uint32_t done = 0;
    while (done < length) {
        const ssize_t count = ::write(file, static_cast<const char*>(buffer) + done, length - done);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0) {
            length = done;
            return count < 0 ? LastError() : file_error::kIO;
        }
        done += static_cast<std::uint32_t>(count);
    }
    return file_error::kNone;
}

}  // namespace

std::int16_t WriteGatheredAt(std::int32_t file, std::vector<iovec>& pieces, std::uint64_t at) {
    CountWrite(file, pieces, at);
    std::size_t first = 0;
    while (first < pieces.size()) {
        const auto count = static_cast<int>(std::min<std::size_t>(pieces.size() - first, IOV_MAX));
        const ssize_t n = ::pwritev(file, pieces.data() + first, count, static_cast<off_t>(at));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return LastError();
        }
        if (n == 0)
            return file_error::kIO;
        at += static_cast<std::uint64_t>(n);
        for (auto left = static_cast<std::size_t>(n); left > 0;) {
            iovec& piece = pieces[first];
            if (left >= piece.iov_len) {
                left -= piece.iov_len;
                ++first;
            } else {
                piece.iov_base = static_cast<std::uint8_t*>(piece.iov_base) + left;
                piece.iov_len -= left;
                left = 0;
            }
        }
    }
    return file_error::kNone;
}

std::int16_t WriteBytesAt(std::int32_t file, const void* data, std::size_t size, std::uint64_t at) {
    std::vector<iovec> piece;
    if (size > 0)
        piece.push_back(iovec{const_cast<void*>(data), size});
    return WriteGatheredAt(file, piece, at);
}

void DieInsideWrite(std::uint64_t count) {
    gDeathAt.store(count == 0 ? 0 : gWritesMade.load(std::memory_order_relaxed) + count, std::memory_order_relaxed);
}

std::uint64_t CountOfWrites() {
    return gWritesMade.load(std::memory_order_relaxed);
}

std::int16_t JoinWriteSteps(std::int32_t file) {
    return stepped_files::Join(file);
}

bool HoldsStepChanges(std::int32_t file) {
    const SteppedFile* stepped = stepped_files::Find(file);
    return stepped != nullptr && stepped->Pending() && IsInWriteStep(*stepped);
}

std::int16_t ReadFile(std::int32_t file, void* buffer, std::uint32_t& length) {
    if (const SteppedFile* stepped = stepped_files::Find(file)) {
        std::uint64_t at = 0;
        std::size_t read = 0;
        std::int16_t error = PositionOf(file, at);
        if (error == file_error::kNone)
            error = stepped->ReadAt(at, buffer, length, read);
        length = static_cast<std::uint32_t>(read);
        return error != file_error::kNone ? error : MoveTo(file, at + read);
    }
    std::uint32_t done = 0;
    while (done < length) {
        const ssize_t count = ::read(file, static_cast<char*>(buffer) + done, length - done);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0) {
            length = done;
            return LastError();
        }
        if (count == 0)
            break;
        done += static_cast<std::uint32_t>(count);
    }
    length = done;
    return file_error::kNone;
}

std::int16_t WriteFile(std::int32_t file, const void* buffer, std::uint32_t& length) {
    SteppedFile* stepped = stepped_files::Find(file);
    if (stepped == nullptr)
        return WriteInSequence(file, buffer, length);
    std::uint64_t at = 0;
    std::int16_t error = PositionOf(file, at);
    if (error == file_error::kNone)
        error = ChangeInStep(*stepped, [&] { return stepped->WriteAt(at, buffer, length); });
    if (error != file_error::kNone) {
        length = 0;
        return error;
    }
    return MoveTo(file, at + length);
}

std::int16_t SetFilePosition(std::int32_t file, std::int64_t offset, std::int16_t mode) {
    struct stat info {};
    if (::fstat(file, &info) != 0)
        return LastError();
    std::int64_t size = info.st_size;
    if (const SteppedFile* stepped = stepped_files::Find(file))
        size = static_cast<std::int64_t>(stepped->Size());
    std::int64_t base = 0;
    switch (mode) {
    case 1:
        break;
    case 2:
        base = size;
        break;
    case 3:
        base = ::lseek(file, 0, SEEK_CUR);
        if (base < 0)
            return LastError();
        break;
    default:
        return file_error::kBadParameter;
    }
    const std::int64_t target = base + offset;
    if (target < 0)
        return file_error::kBeforeStart;
    if (target > size)
        return file_error::kEndOfFile;
    return ::lseek(file, target, SEEK_SET) < 0 ? LastError() : file_error::kNone;
}

std::int16_t GetFilePosition(std::int32_t file, std::uint32_t& position) {
    std::uint64_t at = 0;
    const std::int16_t error = PositionOf(file, at);
    if (error == file_error::kNone)
        position = static_cast<std::uint32_t>(at);
    return error;
}

std::int16_t GetFileSize(std::int32_t file, std::uint32_t& size) {
    if (const SteppedFile* stepped = stepped_files::Find(file)) {
        size = static_cast<std::uint32_t>(stepped->Size());
        return file_error::kNone;
    }
    struct stat info {};
    if (::fstat(file, &info) != 0)
        return LastError();
    size = static_cast<std::uint32_t>(info.st_size);
    return file_error::kNone;
}

std::int16_t SetFileSize(std::int32_t file, std::uint32_t size) {
    if (SteppedFile* stepped = stepped_files::Find(file)) {
        if (const std::int16_t error = ChangeInStep(*stepped, [&] { return stepped->SetSize(size); });
            error != file_error::kNone)
            return error;
    } else if (::ftruncate(file, static_cast<off_t>(size)) != 0) {
        return LastError();
    }
    const off_t at = ::lseek(file, 0, SEEK_CUR);
    if (at < 0)
        return LastError();
    if (at > static_cast<off_t>(size) && ::lseek(file, static_cast<off_t>(size), SEEK_SET) < 0)
        return LastError();
    return file_error::kNone;
}

namespace {

// A file that joined steps is on the disk when its step commits: a flush inside a step is the
// step's, and outside one it finds nothing to do but what a failed commit left.
bool FlushedByStep(std::int32_t file, std::int16_t& error) {
    SteppedFile* stepped = stepped_files::Find(file);
    if (stepped == nullptr)
        return false;
    error = stepped->Pending() && !InWriteStep() ? CommitAlone(*stepped) : file_error::kNone;
    return true;
}

}  // namespace

std::int16_t FlushFile(std::int32_t file) {
    if (std::int16_t error = file_error::kNone; FlushedByStep(file, error))
        return error;
    return ::fsync(file) == 0 ? file_error::kNone : LastError();
}

std::int16_t FlushFileData(std::int32_t file) {
    if (std::int16_t error = file_error::kNone; FlushedByStep(file, error))
        return error;
    return ::fdatasync(file) == 0 ? file_error::kNone : LastError();
}

namespace {

// The flushes asked for by FlushFileDataSoon, made one after another on a thread of their own.
class SoonFlushes {
public:
    static void Ask(int file) {
        // A child of a fork has no such thread: its files wait for their own flushes.
        static const pid_t owner = ::getpid();
        if (::getpid() != owner)
            return;
        // Never let go: files may be written until the very end of the program.
        static SoonFlushes* const flushes = new SoonFlushes;
        flushes->Add(file);
    }

private:
    struct Request {
        dev_t device;
        ino_t inode;
        int opening;
    };

    void Add(int file) {
        struct stat info {};
        if (::fstat(file, &info) != 0 || !S_ISREG(info.st_mode))
            return;
        const std::lock_guard<std::mutex> guard(mMutex);
        // A flush not yet started covers all that its file was sent before it starts.
        for (const Request& waiting : mWaiting)
            if (waiting.device == info.st_dev && waiting.inode == info.st_ino)
                return;
        if (mWaiting.size() >= kMostWaiting)
            return;
        // An opening of its own: an error that the flush meets stays reported to the file's own
        // descriptor, for the flush its writer waits for.
        const int opening = ::open(("/proc/self/fd/" + std::to_string(file)).c_str(), O_RDONLY | O_CLOEXEC);
        if (opening < 0)
            return;
        mWaiting.push_back(Request{info.st_dev, info.st_ino, opening});
        if (!mThread.joinable())
            mThread = std::thread([this] { Run(); });
        mWake.notify_one();
    }

    [[noreturn]] void Run() {
        for (;;) {
            std::unique_lock<std::mutex> lock(mMutex);
            mWake.wait(lock, [this] { return !mWaiting.empty(); });
            const Request request = mWaiting.front();
            mWaiting.pop_front();
            lock.unlock();
            ::fdatasync(request.opening);
            ::close(request.opening);
        }
    }

    static constexpr std::size_t kMostWaiting = 16;
    std::mutex mMutex;
    std::condition_variable mWake;
    std::deque<Request> mWaiting;
    std::thread mThread;
};

}  // namespace

void StartWritingFileData(std::int32_t file) {
    ::sync_file_range(file, 0, 0, SYNC_FILE_RANGE_WRITE);
    FlushFileDataSoon(file);
}

void FlushFileDataSoon(std::int32_t file) {
    SoonFlushes::Ask(file);
}

namespace {

std::int16_t WritePiece(std::int32_t file, const PieceWriter::Bytes& piece) {
    std::uint32_t length = static_cast<std::uint32_t>(piece.size());
    const std::int16_t error = WriteFile(file, piece.data(), length);
    if (error == file_error::kNone)
        StartWritingFileData(file);
    return error;
}

}  // namespace

struct PieceWriter::State {
    struct Piece {
        std::int32_t file;
        Bytes bytes;
    };

    void Run() {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return !waiting.empty() || ending; });
            if (waiting.empty())
                return;
            Piece piece = std::move(waiting.front());
            waiting.pop_front();
            writing = true;
            // After a failed piece, the next ones would land where it should have: dropped until
            // the caller hears of it.
            const bool write = error == file_error::kNone;
            lock.unlock();
            const std::int16_t met = write ? WritePiece(piece.file, piece.bytes) : file_error::kNone;
            piece.bytes.clear();
            lock.lock();
            if (error == file_error::kNone)
                error = met;
            spares.push_back(std::move(piece.bytes));
            writing = false;
            written.notify_all();
        }
    }

    std::size_t InFlight() const { return waiting.size() + (writing ? 1 : 0); }

    // Enough to ride out a disk that stalls the thread for a while, little beside the file.
    static constexpr std::size_t kMostInFlight = 3;
    const pid_t owner = ::getpid();
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable written;
    std::deque<Piece> waiting;
    std::vector<Bytes> spares;
    bool writing = false;
    bool ending = false;
    std::int16_t error = file_error::kNone;
    // Not a member by value: a child of a fork must neither join nor destroy its parent's thread.
    std::thread* thread = nullptr;
};

PieceWriter::PieceWriter() : mState(std::make_unique<State>()) {}

PieceWriter::~PieceWriter() {
    State& state = *mState;
    if (::getpid() != state.owner) {
        // Its lock may have been held by the parent's thread at the fork: never touched here.
        static_cast<void>(mState.release());
        return;
    }
    if (state.thread == nullptr)
        return;
    {
        const std::lock_guard<std::mutex> guard(state.mutex);
        state.ending = true;
    }
    state.wake.notify_one();
    state.thread->join();
    delete state.thread;
}

std::int16_t PieceWriter::Send(std::int32_t file, Bytes& piece) {
    State& state = *mState;
    if (::getpid() != state.owner) {
        const std::int16_t error = WritePiece(file, piece);
        piece.clear();
        return error;
    }
    std::unique_lock<std::mutex> lock(state.mutex);
    // An error is told once every piece after it has been dropped, so that none of them is written
    // once it is told.
    state.written.wait(lock, [&state] {
        return state.error != file_error::kNone ? state.InFlight() == 0 : state.InFlight() < State::kMostInFlight;
    });
    if (state.error != file_error::kNone) {
        piece.clear();
        return std::exchange(state.error, file_error::kNone);
    }
    if (state.thread == nullptr) {
        try {
            state.thread = new std::thread([&state] { state.Run(); });
        } catch (const std::system_error&) {
            // No thread to be had: the caller writes its pieces itself.
            lock.unlock();
            const std::int16_t error = WritePiece(file, piece);
            piece.clear();
            return error;
        }
    }
    const std::size_t room = piece.capacity();
    state.waiting.push_back(State::Piece{file, std::move(piece)});
    piece.clear();
    if (!state.spares.empty()) {
        piece.swap(state.spares.back());
        state.spares.pop_back();
    }
    lock.unlock();
    state.wake.notify_one();
    piece.reserve(room);
    return file_error::kNone;
}

std::int16_t PieceWriter::Wait() {
    State& state = *mState;
    if (::getpid() != state.owner)
        return file_error::kNone;
    std::unique_lock<std::mutex> lock(state.mutex);
    state.written.wait(lock, [&state] { return state.InFlight() == 0; });
    return std::exchange(state.error, file_error::kNone);
}

namespace {

// The closings left behind (FinishClosingBehind), finished one after another on a thread of
// their own.
class ClosingsBehind {
public:
    static ClosingsBehind& Get() {
        // Ended with the program, after the last closing asked.
        static ClosingsBehind closings;
        return closings;
    }

    ~ClosingsBehind() {
        std::unique_lock<std::mutex> lock(mMutex);
        mStopping = true;
        mChanged.notify_all();
        lock.unlock();
        if (mThread.joinable())
            mThread.join();
    }

    void Add(const std::string& path, std::function<void()> finish) {
        std::unique_lock<std::mutex> lock(mMutex);
        if (mThread.joinable() && mThreadProcess != ::getpid()) {
            lock.unlock();
            finish();
            return;
        }
        // Each waiting closing holds its file's records in memory: a few are enough to keep the
        // thread busy.
        mChanged.wait(lock, [this] { return mWaiting.size() < kMostWaiting; });
        mWaiting.push_back(Closing{CanonicalOf(path), std::move(finish)});
        ++mCount;
        if (!mThread.joinable()) {
            mThreadProcess = ::getpid();
            mThread = std::thread([this] { Run(); });
        }
        mChanged.notify_all();
    }

    void WaitForEvery() {
        if (mCount.load() == 0)
            return;
        std::unique_lock<std::mutex> lock(mMutex);
        if (mThreadProcess == ::getpid())
            mChanged.wait(lock, [this] { return mWaiting.empty(); });
    }

    void WaitFor(const std::string& path) {
        if (mCount.load() == 0)
            return;
        const std::string canonical = CanonicalOf(path);
        std::unique_lock<std::mutex> lock(mMutex);
        if (mThreadProcess != ::getpid())
            return;
        mChanged.wait(lock, [&] {
            return std::none_of(mWaiting.begin(), mWaiting.end(), [&](const Closing& c) {
                return c.path == canonical || c.path.starts_with(canonical + "/");
            });
        });
    }

private:
    struct Closing {
        std::string path;
        std::function<void()> finish;
    };

    // The path as the closings name their files, for an item that does not exist yet too.
    static std::string CanonicalOf(const std::string& path) {
        char resolved[PATH_MAX];
        if (::realpath(path.c_str(), resolved) != nullptr)
            return resolved;
        const std::size_t slash = path.find_last_of('/');
        if (slash == std::string::npos || ::realpath(ParentOf(path).c_str(), resolved) == nullptr)
            return path;
        std::string canonical = resolved;
        if (canonical.back() != '/')
            canonical.push_back('/');
        canonical.append(path, slash + 1, std::string::npos);
        return canonical;
    }

    void Run() {
        std::unique_lock<std::mutex> lock(mMutex);
        for (;;) {
            mChanged.wait(lock, [this] { return !mWaiting.empty() || mStopping; });
            if (mWaiting.empty())
                return;
            // The closing stays listed, and so waited for, until its file is let go too.
            std::function<void()> finish = std::move(mWaiting.front().finish);
            lock.unlock();
            try {
                finish();
            } catch (...) {
                // Nobody is left to hear it: the file stays as its last finished closing left it.
            }
            finish = nullptr;
            lock.lock();
            mWaiting.pop_front();
            --mCount;
            mChanged.notify_all();
        }
    }

    static constexpr std::size_t kMostWaiting = 4;
    std::mutex mMutex;
    std::condition_variable mChanged;
    std::deque<Closing> mWaiting;
    std::atomic<std::size_t> mCount{0};
    bool mStopping = false;
    std::thread mThread;
    pid_t mThreadProcess = 0;
};

}  // namespace

void FinishClosingBehind(const std::string& path, std::function<void()> finish) {
    ClosingsBehind::Get().Add(path, std::move(finish));
}

void WaitForClosingOf(const std::string& path) {
    ClosingsBehind::Get().WaitFor(path);
}

void WaitForEveryClosing() {
    ClosingsBehind::Get().WaitForEvery();
}

std::int16_t CloseFile(std::int32_t file) {
    std::int16_t stepError = file_error::kNone;
    if (stepped_files::Close(file, stepError))
        return stepError;
    {
        const std::lock_guard<std::mutex> guard(OwnLocksMutex());
        OwnLocks().erase(file);
    }
    // The descriptor is gone after close() whatever it answers; never retry it.
    const std::int16_t error = ::close(file) == 0 ? file_error::kNone : LastError();
    return stepError != file_error::kNone ? stepError : error;
}

}  // namespace platform
