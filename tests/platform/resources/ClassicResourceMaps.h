#pragma once
// Classic resource files laid out by hand, for the shapes our engine never writes itself: maps
// whose lists and names sit where the caller puts them, damaged ones included.

#include <cstdint>
#include <vector>

namespace testing_resources {

using Bytes = std::vector<std::uint8_t>;

// Big-endian, `width` bytes.
inline void Put(Bytes& b, std::uint32_t value, int width) {
    for (int shift = 8 * (width - 1); shift >= 0; shift -= 8)
        b.push_back(static_cast<std::uint8_t>(value >> shift));
}

// A type list entry: the type, its count (stored less one), its list's offset from the type list.
inline void PutType(Bytes& b, std::uint32_t type, std::uint32_t count, std::uint16_t listAt) {
    Put(b, type, 4);
    Put(b, count - 1, 2);
    Put(b, listAt, 2);
}

// A 12-byte reference: id, name offset (0xFFFF for none), attributes, 24-bit data offset, handle.
inline void PutReference(Bytes& b, std::int16_t id, std::uint16_t nameOffset, std::uint32_t dataOffset) {
    Put(b, static_cast<std::uint16_t>(id), 2);
    Put(b, nameOffset, 2);
    b.push_back(0);
    Put(b, dataOffset, 3);
    Put(b, 0, 4);
}

// A Pascal string, as the name list holds it.
inline void PutName(Bytes& b, const char* text) {
    const auto start = b.size();
    b.push_back(0);
    for (; *text != 0; ++text)
        b.push_back(static_cast<std::uint8_t>(*text));
    b[start] = static_cast<std::uint8_t>(b.size() - start - 1);
}

// The whole file: the 256-byte header, the data area as given, then the map, whose type list is
// at 28 and holds `typeListOnward` (the type count less one, the entries, and whatever follows).
inline Bytes ClassicFile(const Bytes& data, std::uint16_t nameListAt, const Bytes& typeListOnward) {
    constexpr std::uint32_t kTypeListAt = 28;
    const auto mapAt = static_cast<std::uint32_t>(256 + data.size());
    Bytes header;
    Put(header, 256, 4);
    Put(header, mapAt, 4);
    Put(header, static_cast<std::uint32_t>(data.size()), 4);
    Put(header, static_cast<std::uint32_t>(kTypeListAt + typeListOnward.size()), 4);
    Bytes file = header;
    file.resize(256, 0);
    file.insert(file.end(), data.begin(), data.end());
    file.insert(file.end(), header.begin(), header.end());
    Put(file, 0, 4);  // handle and file reference: reserved
    Put(file, 0, 2);
    Put(file, 0, 2);  // attributes
    Put(file, kTypeListAt, 2);
    Put(file, nameListAt, 2);
    file.insert(file.end(), typeListOnward.begin(), typeListOnward.end());
    return file;
}

// `count` empty data blocks, one after the other: block i at offset 4 * i.
inline Bytes EmptyBlocks(std::uint32_t count) {
    return Bytes(4 * std::size_t{count}, 0);
}

// Two types, 'TVA ' and 'CATE', whose one-reference lists are the same bytes.
inline Bytes SharedListFile() {
    Bytes map;
    Put(map, 1, 2);
    PutType(map, 0x54564120, 1, 18);
    PutType(map, 0x43415445, 1, 18);
    PutReference(map, 128, 0xFFFF, 0);
    return ClassicFile(EmptyBlocks(1), static_cast<std::uint16_t>(28 + map.size()), map);
}

// 'TVA ' lists two references, and 'CATE' takes the second of them as its own list.
inline Bytes OverlappingListsFile() {
    Bytes map;
    Put(map, 1, 2);
    PutType(map, 0x54564120, 2, 18);
    PutType(map, 0x43415445, 1, 30);
    PutReference(map, 128, 0xFFFF, 0);
    PutReference(map, 129, 0xFFFF, 4);
    return ClassicFile(EmptyBlocks(2), static_cast<std::uint16_t>(28 + map.size()), map);
}

// Two references of 'TVA ': the first named "\x01bc", the second's name at `secondNameAt` of the
// name list. At 0 it shares the first name, at 1 it is the "b" inside it, at 4 it is its own
// "5,5 %".
inline Bytes TwoNamesFile(std::uint16_t secondNameAt) {
    Bytes map;
    Put(map, 0, 2);
    PutType(map, 0x54564120, 2, 10);
    PutReference(map, 128, 0, 0);
    PutReference(map, 129, secondNameAt, 4);
    const auto nameListAt = static_cast<std::uint16_t>(28 + map.size());
    PutName(map, "\x01" "bc");
    PutName(map, "5,5 %");
    return ClassicFile(EmptyBlocks(2), nameListAt, map);
}

// `types` types, every one of them pointing at the same list of `references` references (all
// unnamed, all on one empty block): a small file standing for types × references of them.
inline Bytes OneListForEveryTypeFile(std::uint32_t types, std::uint32_t references) {
    Bytes map;
    Put(map, types - 1, 2);
    const auto listAt = static_cast<std::uint16_t>(2 + 8 * types);
    for (std::uint32_t t = 0; t < types; ++t)
        PutType(map, 0x52000000 + t, references, listAt);
    for (std::uint32_t r = 0; r < references; ++r)
        PutReference(map, static_cast<std::int16_t>(r), 0xFFFF, 0);
    return ClassicFile(EmptyBlocks(1), 0xFFFF, map);
}

// A sound file that our layout cannot write back: 'TVA ' 128 named "a" holding {1, 2, 3}, then
// `padding` unnamed 'CATE' references. Its names come before the reference lists, as the format
// allows; written with the names after them, as our engine writes every map, the name list's
// offset would pass 16 bits.
inline constexpr std::uint32_t kOversizePadding = 5462;
inline Bytes OversizeMapFile(std::uint32_t padding = kOversizePadding) {
    Bytes data = {0, 0, 0, 3, 1, 2, 3};
    Bytes map;
    Put(map, 1, 2);
    PutType(map, 0x54564120, 1, 2 + 16 + 2);
    PutType(map, 0x43415445, padding, 2 + 16 + 2 + 12);
    PutName(map, "a");
    PutReference(map, 128, 0, 0);
    for (std::uint32_t r = 0; r < padding; ++r) {
        PutReference(map, static_cast<std::int16_t>(128 + r), 0xFFFF, static_cast<std::uint32_t>(data.size()));
        Put(data, 0, 4);
    }
    return ClassicFile(data, 28 + 18, map);
}

}  // namespace testing_resources
