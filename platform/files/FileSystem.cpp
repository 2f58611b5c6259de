#include "platform/files/FileSystem.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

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
    if (path.empty() || !LinkExists(path))
        return MissingItemError(path);
    std::error_code error;
    std::filesystem::remove_all(path, error);
    return FileErrorFromErrno(error.value());
}

std::int16_t MoveItem(const std::string& from, const std::string& to) {
    if (from.empty() || !LinkExists(from))
        return MissingItemError(from);
    if (to.empty() || !IsFolder(ParentOf(to)))
        return file_error::kFolderNotFound;
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return file_error::kNone;
    if (errno != EINVAL)
        return LastError();
    // A file system without the no-replace flag: look first, then rename.
    if (LinkExists(to))
        return file_error::kDuplicateName;
    return ::rename(from.c_str(), to.c_str()) == 0 ? file_error::kNone : LastError();
}

std::int16_t CreateEmptyFile(const std::string& path) {
    const int file = ::open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
    if (file < 0)
        return errno == ENOENT ? file_error::kFolderNotFound : LastError();
    return ::close(file) == 0 ? file_error::kNone : LastError();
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
    file = descriptor;
    return file_error::kNone;
}

std::int16_t ReadFile(std::int32_t file, void* buffer, std::uint32_t& length) {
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
    length = done;
    return file_error::kNone;
}

std::int16_t SetFilePosition(std::int32_t file, std::int64_t offset, std::int16_t mode) {
    struct stat info {};
    if (::fstat(file, &info) != 0)
        return LastError();
    std::int64_t base = 0;
    switch (mode) {
    case 1:
        break;
    case 2:
        base = info.st_size;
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
    if (target > info.st_size)
        return file_error::kEndOfFile;
    return ::lseek(file, target, SEEK_SET) < 0 ? LastError() : file_error::kNone;
}

std::int16_t GetFilePosition(std::int32_t file, std::uint32_t& position) {
    const off_t at = ::lseek(file, 0, SEEK_CUR);
    if (at < 0)
        return LastError();
    position = static_cast<std::uint32_t>(at);
    return file_error::kNone;
}

std::int16_t GetFileSize(std::int32_t file, std::uint32_t& size) {
    struct stat info {};
    if (::fstat(file, &info) != 0)
        return LastError();
    size = static_cast<std::uint32_t>(info.st_size);
    return file_error::kNone;
}

std::int16_t SetFileSize(std::int32_t file, std::uint32_t size) {
    if (::ftruncate(file, static_cast<off_t>(size)) != 0)
        return LastError();
    const off_t at = ::lseek(file, 0, SEEK_CUR);
    if (at < 0)
        return LastError();
    if (at > static_cast<off_t>(size) && ::lseek(file, static_cast<off_t>(size), SEEK_SET) < 0)
        return LastError();
    return file_error::kNone;
}

std::int16_t FlushFile(std::int32_t file) {
    return ::fsync(file) == 0 ? file_error::kNone : LastError();
}

std::int16_t CloseFile(std::int32_t file) {
    // The descriptor is gone after close() whatever it answers; never retry it.
    return ::close(file) == 0 ? file_error::kNone : LastError();
}

}  // namespace platform
