#pragma once
// Takes the program's traces while it lives, for the test to read (platform::SetTraceSink).

#include "platform/system/Trace.h"

#include <string>
#include <vector>

namespace testing_trace {

class TraceCapture {
public:
    TraceCapture() {
        platform::SetTraceSink([this](const std::string& line) { mLines.push_back(line); });
    }
    ~TraceCapture() { platform::SetTraceSink(nullptr); }
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;

    const std::vector<std::string>& Lines() const { return mLines; }
    // Every line with its end, as a terminal would show them.
    std::string Text() const {
        std::string text;
        for (const std::string& line : mLines)
            text += line + "\n";
        return text;
    }

private:
    std::vector<std::string> mLines;
};

}  // namespace testing_trace
