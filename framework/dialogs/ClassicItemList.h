#pragma once
// A walk over the items of a classic 'DITL' record in its published layout: a 16-bit count of
// items minus one, then per item a 4-byte placeholder, the rectangle (top, left, bottom, right),
// the type byte (bit 7 disabled, bits 0-6 the kind), a length byte and the data, padded to an
// even length. The walk never reads past the record.

#include "framework/foundation/core/CPDrawingTypes.h"

#include <cstddef>
#include <cstdint>
#include <span>

struct ClassicDialogItem {
    int position = 0;  // from 0
    Rect rect{};
    std::uint8_t typeByte = 0;
    std::span<const std::uint8_t> data;
    // The length byte and the data read together as a Pascal string.
    const unsigned char* title = nullptr;

    int Kind() const { return typeByte & 0x7F; }
    int Disabled() const { return typeByte >> 7; }
    bool IsAllZero() const { return rect.top == 0 && rect.left == 0 && rect.bottom == 0 && rect.right == 0; }
    // The 16-bit resource number of a control, icon or picture; -1 without two bytes of data.
    int ResourceNumber() const;
};

namespace classic_kind {
constexpr int kUserItem = 0;
constexpr int kButton = 4;
constexpr int kCheckBox = 5;
constexpr int kRadioButton = 6;
constexpr int kResourceControl = 7;
constexpr int kStaticText = 8;
constexpr int kEditText = 16;
constexpr int kIcon = 32;
constexpr int kPicture = 64;
}  // namespace classic_kind

class ClassicItemWalk {
public:
    enum class Step {
        kByLength,
        // Icons, pictures, controls and all-zero items always take 16 bytes, whatever their
        // length byte says; the others their data, padded.
        kFixedForResourceItems,
    };
    enum class Result { kItem, kEnd, kPastTheEnd };

    ClassicItemWalk(std::span<const std::uint8_t> ditl, Step step);

    // The count field as stored: items minus one, -1 when the record cannot hold it.
    int CountField() const { return mCountField; }
    // The next item; kPastTheEnd when the item would run past the record (what could be read
    // of it is in `item`), kEnd after the last one.
    Result Next(ClassicDialogItem& item);

private:
    std::span<const std::uint8_t> mBytes;
    Step mStep;
    int mCountField = -1;
    int mPosition = 0;
    std::size_t mAt = 2;
};

std::int16_t ReadClassicBig16(std::span<const std::uint8_t> bytes, std::size_t at);
