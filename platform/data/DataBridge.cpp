/*
 * Copies bytes between vectors and memory blocks or raw pointers, and reads a zip member by
 * running an external tool. ReadZipMember does the run and judges its exit code;
 * ExtractFileDateFromZip adds the checks on names and the error text for the user.
 */
#include "platform/data/DataBridge.h"

#include "platform/system/ToolProcess.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

constexpr char kUnzipTool[] = "/usr/bin/unzip";
// unzip's exit codes from 2 on are errors; 1 only warns (a file skipped, a name cleaned).
constexpr int kFirstUnzipError = 2;

// A backslash makes each special character plain and keeps a leading "-" from reading as an option.
std::string LiteralEntryPattern(const std::string& name) {
    // The name "-a*.txt" becomes "\-a\*.txt"; a "-" further on needs no escape.
    std::string pattern;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (c == '*' || c == '?' || c == '[' || c == ']' || c == '\\' || (i == 0 && c == '-'))
            pattern.push_back('\\');
        pattern.push_back(c);
    }
    return pattern;
}

}  // namespace

Bytes DataWithHandle(Handle handle) {
    if (handle == nullptr)
        return {};
    // Restoring the saved state, rather than simply unlocking, leaves a block locked if the caller
    // had already locked it.
    const std::uint8_t state = HGetState(handle);
    HLock(handle);
    Bytes data(HandleData(handle), HandleData(handle) + GetHandleSize(handle));
    HSetState(handle, state);
    return data;
}

Handle DataToHandle(const Bytes& data) {
    std::int16_t error = kNoErr;
    Handle handle = NewHandleClear(static_cast<std::uint32_t>(data.size()), error);
    if (handle != nullptr && !data.empty())
        std::memcpy(HandleData(handle), data.data(), data.size());
    return handle;
}

Bytes DataWithPtr(const void* bytes, std::uint32_t size) {
    const auto* first = static_cast<const std::uint8_t*>(bytes);
    return Bytes(first, first + size);
}

std::uint32_t DataToPtr(const Bytes& data, void* buffer, std::uint32_t maximum) {
    const std::uint32_t count = std::min<std::uint32_t>(static_cast<std::uint32_t>(data.size()), maximum);
    // With nothing to copy, the buffer is not touched. Ten bytes with a maximum of 4 copy the
    // first 4 and return 4.
    if (count > 0)
        std::memcpy(buffer, data.data(), count);
    return count;
}

ZipMemberRead ReadZipMember(const std::string& archivePath, const std::string& member) {
    ToolResult run = RunTool(kUnzipTool, {"-p", archivePath, LiteralEntryPattern(member)}, {});
    ZipMemberRead result;
    // A run that ended with exit code 1 still counts as read, and its output is kept.
    result.read = run.ended && run.exitCode < kFirstUnzipError;
    if (result.read)
        result.bytes = std::move(run.output);
    return result;
}

std::optional<Bytes> ExtractFileDateFromZip(const std::string& archivePath, const std::string& member,
                                            std::string& error) {
    error.clear();
    if (archivePath.empty() || member.empty()) {
        error = "Archive ou membre sans nom";
        return std::nullopt;
    }
    ZipMemberRead run = ReadZipMember(archivePath, member);
    if (!run.read) {
        error = "Impossible de lire « " + member + " » dans l'archive « " + archivePath + " »";
        return std::nullopt;
    }
    // An empty member gives no value but leaves `error` empty, which tells it apart from a failed
    // read.
    if (run.bytes.empty())
        return std::nullopt;
    return std::move(run.bytes);
}

}  // namespace platform
