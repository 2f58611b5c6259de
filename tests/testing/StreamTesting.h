#pragma once
// Helpers for tests that read and write memory blocks and streams.

#include "framework/foundation/io/CPMemoryStream.h"
#include "platform/memory/Handles.h"

#include <string>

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

}  // namespace testing_stream
