#pragma once
// Helpers for tests that read and write memory blocks and streams.

#include "framework/foundation/io/CPMemoryStream.h"
#include "platform/memory/Handles.h"

#include <string>
#include <vector>

namespace testing_stream {

// The bytes of a block.
inline std::string Content(Handle h) {
    return std::string(reinterpret_cast<const char*>(platform::HandleData(h)), platform::GetHandleSize(h));
}

// The bytes written to a handle stream.
inline std::string Content(CPHandleStream& s) {
    return Content(s.GetHandle());
}

// A stream holding these bytes, positioned at the start.
inline CPHandleStream Over(const std::string& bytes) {
    CPHandleStream stream(true, true);
    stream.WriteData(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    stream.SetPosition(0, CPStream::kFromStart);
    return stream;
}

// A text's lines, cut at each CR, without the last empty piece.
inline std::vector<std::string> CrLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (char c : text) {
        if (c == '\r') {
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

}  // namespace testing_stream
