#pragma once
// A folder of the test's own in shared memory, when that is another file system than the
// temporary folder's; removed afterwards.

#include "tests/testing/TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include <sys/stat.h>

namespace testing_files {

class FolderOnAnotherVolume {
public:
    explicit FolderOnAnotherVolume(const TempFolder& beside) {
        struct stat here {};
        struct stat there {};
        std::string pattern = "/dev/shm/qlr-test-XXXXXX";
        if (::stat(beside.Path().c_str(), &here) == 0 && ::stat("/dev/shm", &there) == 0 &&
            here.st_dev != there.st_dev && ::mkdtemp(pattern.data()) != nullptr)
            mPath = pattern;
    }
    ~FolderOnAnotherVolume() {
        std::error_code ignored;
        if (!mPath.empty())
            std::filesystem::remove_all(mPath, ignored);
    }
    FolderOnAnotherVolume(const FolderOnAnotherVolume&) = delete;
    FolderOnAnotherVolume& operator=(const FolderOnAnotherVolume&) = delete;

    bool Exists() const { return !mPath.empty(); }
    const std::string& Path() const { return mPath; }
    std::string operator/(const std::string& name) const { return mPath + "/" + name; }

private:
    std::string mPath;
};

}  // namespace testing_files
