#pragma once
// One column of a list header, as kept in memory and as stored: the same 48 bytes. The stored
// form differs only by its title's character set and, in big-endian storages, by the order of
// the bytes of its six 16-bit fields.

#include "framework/foundation/text/CPTypes.h"

#include <cstdint>
#include <cstring>

struct CPDataEncoding;

// The style word's fields.
namespace list_column_style {
// 0 left, 1 right, 2 centred, 3 none.
constexpr std::uint16_t kAlignment = 0x0003;
constexpr std::uint16_t kTruncation = 0x000C;
// Any of these: the column is not sorted by a click on its title.
constexpr std::uint16_t kNotSortable = 0x0030;
// Equal to kPicture: the title names a picture.
constexpr std::uint16_t kTitleKind = 0x00C0;
constexpr std::uint16_t kPicture = 0x0040;
// 0x000 stretching, 0x100 elastic, anything else a fixed width.
constexpr std::uint16_t kFitting = 0x0F00;
constexpr std::uint16_t kStretching = 0x0000;
constexpr std::uint16_t kElastic = 0x0100;
constexpr std::uint16_t kArrowCursor = 0xF000;
}  // namespace list_column_style

#pragma pack(push, 2)

struct CPListHeaderItem {
    // The font pseudo-column: never shown; its title is the list's font name, its width the size.
    static constexpr std::int16_t kFontColumn = -1;
    static constexpr int kTitleLength = 32;

    // Every byte 0.
    CPListHeaderItem() { std::memset(static_cast<void*>(this), 0, sizeof *this); }
    // Width and wanted width both `width`; the title cut to 32 characters.
    CPListHeaderItem(std::int16_t id, bool shown, std::uint16_t columnWidth, std::uint16_t minimum,
                     std::uint16_t maximum, ConstStringPtr columnTitle, std::uint16_t columnStyle);

    // Zeroes the fields, the title's length byte included; the fillers and the title's bytes stay.
    void Clear();
    // The six 16-bit fields.
    void SwapBytes();
    // To and from a storage's form; called only for an encoding other than the native one.
    void Encode(const CPDataEncoding& encoding);
    void Decode(const CPDataEncoding& encoding);
    // The title's length as far as its 32 bytes hold it (a damaged length byte is cut back).
    void ClampTitle();

    std::int16_t columnId;
    std::uint8_t visible;
    std::uint8_t filler1;
    std::uint16_t width;
    std::uint16_t wantedWidth;
    std::uint16_t min;
    std::uint16_t max;
    unsigned char title[33];
    std::uint8_t filler2;
    std::uint16_t style;
};

#pragma pack(pop)

static_assert(sizeof(CPListHeaderItem) == 48, "a list column is stored as 48 bytes");
