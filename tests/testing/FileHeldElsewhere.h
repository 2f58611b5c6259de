#pragma once
// A file held open for writing by another process, as another application would hold a document:
// a child process opens it and takes the same write lock as our own openings, and keeps it until
// this object goes. Held() is false when the child could not lock it.

#include <string>

#include <fcntl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_files {

class FileHeldElsewhere {
public:
    explicit FileHeldElsewhere(const std::string& path) {
        int ready[2];
        int release[2];
        if (::pipe2(ready, O_CLOEXEC) != 0)
            return;
        if (::pipe2(release, O_CLOEXEC) != 0) {
            ::close(ready[0]);
            ::close(ready[1]);
            return;
        }
        mChild = ::fork();
        if (mChild == 0) {
            // Only calls that are safe in the child of a process with threads.
            ::close(ready[0]);
            ::close(release[1]);
            char held = 0;
            const int file = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
            struct flock lock {};
            lock.l_type = F_WRLCK;
            lock.l_whence = SEEK_SET;
            if (file >= 0 && ::fcntl(file, F_OFD_SETLK, &lock) == 0)
                held = 1;
            if (::write(ready[1], &held, 1) != 1)
                ::_exit(1);
            char ignored;
            while (::read(release[0], &ignored, 1) > 0) {
            }
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release[0]);
        mRelease = release[1];
        char held = 0;
        mHeld = mChild > 0 && ::read(ready[0], &held, 1) == 1 && held == 1;
        ::close(ready[0]);
    }
    ~FileHeldElsewhere() { Release(); }
    FileHeldElsewhere(const FileHeldElsewhere&) = delete;
    FileHeldElsewhere& operator=(const FileHeldElsewhere&) = delete;

    bool Held() const { return mHeld; }

    // The other process lets the file go and ends.
    void Release() {
        if (mRelease >= 0)
            ::close(mRelease);
        mRelease = -1;
        if (mChild > 0) {
            int status = 0;
            ::waitpid(mChild, &status, 0);
        }
        mChild = -1;
        mHeld = false;
    }

private:
    pid_t mChild = -1;
    int mRelease = -1;
    bool mHeld = false;
};

}  // namespace testing_files
