#pragma once
// Byte data to and from the system's memory blocks, and one member read out of a zip archive.

#include "platform/memory/Handles.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

using Bytes = std::vector<std::uint8_t>;

// A copy of the block's whole size, read under its lock; nothing for a null block.
Bytes DataWithHandle(Handle handle);
// A new block holding a copy; null when memory is short. The caller owns it.
Handle DataToHandle(const Bytes& data);
Bytes DataWithPtr(const void* bytes, std::uint32_t size);
// Copies the smaller of the data's length and the maximum; returns that count.
std::uint32_t DataToPtr(const Bytes& data, void* buffer, std::uint32_t maximum);

// One run of Debian's unzip giving a member's bytes on its output ("unzip -p"), the name read
// literally, never as a wildcard pattern or an option. `read` is false when the tool did not
// end by itself or reported an error; an empty member reads as no bytes.
struct ZipMemberRead {
    bool read = false;
    Bytes bytes;
};
ZipMemberRead ReadZipMember(const std::string& archivePath, const std::string& member);

// The bytes of one member of a zip archive, as Debian's unzip gives them ("unzip -p"; the name
// read literally, never as a pattern). None, with the reason in `error`, when the archive or
// the member cannot be read or the member gives no bytes. Paths and names are UTF-8.
std::optional<Bytes> ExtractFileDateFromZip(const std::string& archivePath, const std::string& member,
                                            std::string& error);

}  // namespace platform
