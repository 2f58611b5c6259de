#pragma once
// A child program run to its end, its standard output read as it comes and its errors kept in a
// file; it may be killed with SIGKILL a given time after it prints "ready".

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace crash_testing {

struct ChildRun {
    // As waitpid gives it; -1 when the child did not start.
    int status = -1;
    bool ready = false;
    // From "ready" to the child's end.
    double actionSeconds = 0.0;
    std::string output;
};

// The child gets this process's environment with `variables` over it. No child outlives the
// time limit: it is killed then, and its output says so.
ChildRun RunChild(const std::string& program, const std::vector<std::string>& arguments,
                  const std::map<std::string, std::string>& variables, const std::filesystem::path& errors,
                  std::optional<std::chrono::microseconds> killAfterReady = std::nullopt);

bool KilledBySigkill(const ChildRun& run);
bool EndedWell(const ChildRun& run);

}  // namespace crash_testing
