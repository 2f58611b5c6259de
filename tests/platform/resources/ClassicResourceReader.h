#pragma once
// An independent reader of the classic resource-file layout, for checking what the engine writes.
// Deliberately plain: it trusts nothing, walks the map once and reports what it finds.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace testing_resources {

struct Resource {
    std::uint32_t type;
    std::int16_t id;
    std::optional<std::string> name;
    std::uint8_t attributes;
    std::vector<std::uint8_t> data;
    std::size_t at;  // where its length word stands in the file
};

inline std::uint32_t Be(const std::vector<std::uint8_t>& b, std::size_t at, int width) {
    std::uint32_t v = 0;
    for (int i = 0; i < width; ++i)
        v = (v << 8) | b.at(at + static_cast<std::size_t>(i));
    return v;
}

// Every resource in map order; throws std::out_of_range on bytes that do not hold a map.
inline std::vector<Resource> ReadResources(const std::vector<std::uint8_t>& b) {
    const std::size_t dataOffset = Be(b, 0, 4);
    const std::size_t mapOffset = Be(b, 4, 4);
    const std::size_t typeList = mapOffset + Be(b, mapOffset + 24, 2);
    const std::size_t nameList = mapOffset + Be(b, mapOffset + 26, 2);
    const std::size_t types = (Be(b, typeList, 2) + 1) & 0xFFFF;
    std::vector<Resource> out;
    for (std::size_t t = 0; t < types; ++t) {
        const std::size_t entry = typeList + 2 + 8 * t;
        const std::uint32_t type = Be(b, entry, 4);
        const std::size_t count = Be(b, entry + 4, 2) + 1;
        const std::size_t refs = typeList + Be(b, entry + 6, 2);
        for (std::size_t r = 0; r < count; ++r) {
            const std::size_t ref = refs + 12 * r;
            Resource res{type, static_cast<std::int16_t>(Be(b, ref, 2)), std::nullopt,
                         static_cast<std::uint8_t>(Be(b, ref + 4, 1)), {}, 0};
            const std::uint32_t nameOffset = Be(b, ref + 2, 2);
            if (nameOffset != 0xFFFF) {
                const std::size_t at = nameList + nameOffset;
                const std::size_t length = b.at(at);
                res.name = std::string(b.begin() + static_cast<long>(at + 1), b.begin() + static_cast<long>(at + 1 + length));
                b.at(at + length);
            }
            const std::size_t data = dataOffset + Be(b, ref + 5, 3);
            res.at = data;
            const std::size_t length = Be(b, data, 4);
            b.at(data + 4 + length - (length ? 1 : 0));
            res.data.assign(b.begin() + static_cast<long>(data + 4), b.begin() + static_cast<long>(data + 4 + length));
            out.push_back(std::move(res));
        }
    }
    return out;
}

}  // namespace testing_resources
