#pragma once
// A folder of the benchmark's own in the temporary folder, removed at its end, and the file
// locations of its items.

#include "framework/foundation/io/CPFileSpec.h"

#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace bench {

struct Folder {
    explicit Folder(const std::string& prefix = "qlr-bench-") {
        path = std::filesystem::temp_directory_path() / (prefix + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
    }
    ~Folder() { std::filesystem::remove_all(path); }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    std::filesystem::path path;
};

inline CPFileSpec Spec(const std::filesystem::path& path) {
    CPFileSpec spec;
    PathToFileSpec(path.string(), spec);
    return spec;
}

// A file's bytes, or a folder's names, on the disk. A floor of work the program makes crash safe
// flushes what it wrote as the program does: without it, it would time the page cache against
// the disk.
inline void FlushToDisk(const std::filesystem::path& path) {
    const int item = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (item < 0)
        return;
    ::fsync(item);
    ::close(item);
}

}  // namespace bench
