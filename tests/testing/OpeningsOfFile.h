#pragma once
// The descriptors of this process that stand for a file: its writer's, and any that a flush made
// on another thread has not closed yet.

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace testing_files {

inline int OpeningsOfFile(const std::string& path) {
    std::error_code error;
    const std::filesystem::path file = std::filesystem::canonical(path, error);
    int count = 0;
    for (const auto& item : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        std::error_code gone;
        if (std::filesystem::read_symlink(item.path(), gone) == file)
            ++count;
    }
    return count;
}

// Waits until the process holds the file `count` times at most; false when it still holds it
// more after ten seconds.
inline bool WaitForOpeningsOfFile(const std::string& path, int count) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (OpeningsOfFile(path) > count) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace testing_files
