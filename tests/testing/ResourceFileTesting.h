#pragma once
// What a resource file's bytes tell of the updates written into it.

#include "tests/testing/TempFolder.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace testing_resource_file {

inline std::uint32_t Get32(const std::string& bytes, std::size_t at) {
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) << 24) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 8) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3]));
}

// How many maps the file holds, the current one and those that updates left behind: each map
// begins with a copy of the header naming its own offset. Until the file is compacted, one more
// means one more update written.
inline std::size_t CountMaps(const std::string& path) {
    const std::string bytes = testing_files::ReadFileText(path);
    std::size_t maps = 0;
    for (std::size_t at = 256; at + 16 <= bytes.size(); ++at) {
        const std::uint32_t mapLength = Get32(bytes, at + 12);
        if (Get32(bytes, at + 4) == at && Get32(bytes, at) == 256 && mapLength >= 30 &&
            at + mapLength <= bytes.size())
            ++maps;
    }
    return maps;
}

}  // namespace testing_resource_file
