#pragma once
// Takes the system log's lines while it lives, for the test to read (platform::SetSystemLogSink).

#include "platform/system/SystemInfo.h"

#include <string>
#include <vector>

namespace testing_log {

class SystemLogCapture {
public:
    SystemLogCapture() {
        platform::SetSystemLogSink([this](const std::string& line) { mLines.push_back(line); });
    }
    ~SystemLogCapture() { platform::SetSystemLogSink(nullptr); }
    SystemLogCapture(const SystemLogCapture&) = delete;
    SystemLogCapture& operator=(const SystemLogCapture&) = delete;

    const std::vector<std::string>& Lines() const { return mLines; }
    // How many lines begin with the text.
    int CountStarting(const std::string& head) const {
        int count = 0;
        for (const std::string& line : mLines)
            count += line.rfind(head, 0) == 0 ? 1 : 0;
        return count;
    }

private:
    std::vector<std::string> mLines;
};

}  // namespace testing_log
