#pragma once
// Makes a file or folder unchangeable while it lives, so that a step on it fails: nothing can
// rename, replace or remove it, nor add to it when it is a folder. A read-only folder is enough
// for an ordinary user; root needs the file system's immutable attribute. Held() is false where
// neither works, and the test then skips.

#include <filesystem>
#include <string>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testing_files {

class ScopedUnchangeable {
public:
    explicit ScopedUnchangeable(const std::filesystem::path& path)
        : mPath(path.string()), mIsFolder(std::filesystem::is_directory(path)) {
        if (mIsFolder && ::chmod(mPath.c_str(), 0555) == 0 && !CanAddTo()) {
            mHeld = true;
            return;
        }
        mImmutable = SetImmutable(true);
        mHeld = mImmutable && (!mIsFolder || !CanAddTo());
    }
    ~ScopedUnchangeable() {
        if (mImmutable)
            SetImmutable(false);
        if (mIsFolder)
            ::chmod(mPath.c_str(), 0755);
    }
    ScopedUnchangeable(const ScopedUnchangeable&) = delete;
    ScopedUnchangeable& operator=(const ScopedUnchangeable&) = delete;

    bool Held() const { return mHeld; }

private:
    bool SetImmutable(bool on) const {
        const int item = ::open(mPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (item < 0)
            return false;
        int flags = 0;
        bool done = ::ioctl(item, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
            done = ::ioctl(item, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(item);
        return done;
    }

    bool CanAddTo() const {
        const std::string probe = mPath + "/.probe";
        const int file = ::open(probe.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
        if (file < 0)
            return false;
        ::close(file);
        ::unlink(probe.c_str());
        return true;
    }

    std::string mPath;
    bool mIsFolder;
    bool mImmutable = false;
    bool mHeld = false;
};

}  // namespace testing_files
