#pragma once
// Files pack bytes built field by field from the stored layout, in either byte order.

#include "framework/foundation/text/CPTypes.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace files_pack_fixture {

struct Item {
    std::string name;  // Mac Roman bytes
    bool folder = false;
    std::int16_t level = 1;
    OSType type = 0;  // the writer's value, stored as its memory held it
    std::string data{};
    // Overrides of the computed place of the data, for damaged packs.
    std::optional<std::uint32_t> offset{};
    std::optional<std::uint32_t> length{};
    std::int64_t lockCount = 0;
};

struct Layout {
    bool bigEndian = false;
    std::uint32_t version = 1;
    std::uint32_t recordSize = 296;
    std::optional<std::uint32_t> count{};
    std::optional<std::uint32_t> tableOffset{};
};

class Writer {
public:
    explicit Writer(bool bigEndian) : mBigEndian(bigEndian) {}

    void Bytes(const std::string& bytes) { mOut += bytes; }
    void Zeros(std::size_t n) { mOut.append(n, '\0'); }
    void Byte(std::uint8_t value) { mOut.push_back(static_cast<char>(value)); }
    void Integer(std::uint64_t value, int size) {
        for (int i = 0; i < size; ++i)
            Byte(static_cast<std::uint8_t>(value >> (8 * (mBigEndian ? size - 1 - i : i))));
    }
    void U16(std::uint16_t value) { Integer(value, 2); }
    void U32(std::uint32_t value) { Integer(value, 4); }
    std::size_t Size() const { return mOut.size(); }
    const std::string& Out() const { return mOut; }

private:
    bool mBigEndian;
    std::string mOut;
};

// Version, table offset, the items' data one after the other, then the table.
inline std::string BuildPack(const std::vector<Item>& items, const Layout& layout = {}) {
    Writer out(layout.bigEndian);
    out.U32(layout.version);
    out.U32(0);  // the table's offset, set below
    std::vector<std::uint32_t> offsets;
    for (const Item& item : items) {
        offsets.push_back(static_cast<std::uint32_t>(out.Size()));
        out.Bytes(item.data);
    }
    const auto table = static_cast<std::uint32_t>(out.Size());
    out.U32(layout.count.value_or(static_cast<std::uint32_t>(items.size())));
    out.U32(layout.recordSize);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        out.Byte(static_cast<std::uint8_t>(item.name.size()));  // name: a Pascal string in 256 bytes
        out.Bytes(item.name);
        out.Zeros(255 - item.name.size());
        out.Byte(item.folder ? 1 : 0);                      // 256 kind
        out.Byte(0);                                         // 257 padding
        out.U16(static_cast<std::uint16_t>(item.level));     // 258 level
        out.Integer(item.type, 4);                           // 260 type, in the writer's memory order
        out.U32(item.offset.value_or(offsets[i]));           // 264 offset
        out.U32(item.length.value_or(static_cast<std::uint32_t>(item.data.size())));  // 268 length
        out.Bytes(std::string(8, '\xAB'));                   // 272 handle: leftovers of the writer
        out.U32(0);                                          // 280 date
        out.Zeros(4);                                        // 284 padding
        if (layout.bigEndian) {                              // 288 use count
            out.U32(static_cast<std::uint32_t>(item.lockCount));
            out.Zeros(4);
        } else {
            out.Integer(static_cast<std::uint64_t>(item.lockCount), 8);
        }
    }
    std::string bytes = out.Out();
    Writer offset(layout.bigEndian);
    offset.U32(layout.tableOffset.value_or(table));
    bytes.replace(4, 4, offset.Out());
    return bytes;
}

// The tree of the examples: A (folder), A/x, B.
inline std::vector<Item> TreeItems() {
    return {
        {.name = "A", .folder = true, .level = 1},
        {.name = "x", .level = 2, .type = FourCC("TEXT"), .data = "x's bytes"},
        {.name = "B", .level = 1, .type = FourCC("PICT"), .data = "B"},
    };
}

}  // namespace files_pack_fixture
