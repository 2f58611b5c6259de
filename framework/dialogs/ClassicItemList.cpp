/*
 * Steps through a packed dialog item record, decoding one item per call and checking each length
 * against the record's size before reading. ClassicItemWalk keeps the byte offset and the item
 * number; Next fills a ClassicDialogItem and moves both on. The items hold views into the record,
 * not copies, so the record's bytes must outlive them. The step mode chosen at construction
 * affects where the following item starts, not how the current one's fields are decoded.
 */
#include "framework/dialogs/ClassicItemList.h"

namespace {

// 4 + 8 + 1 + 1 bytes, which puts the type byte at offset 12, the length byte at 13 and the data
// at 14.
constexpr std::size_t kItemHead = 14;  // placeholder, rectangle, type and length bytes
// The head plus two bytes of data, just enough for a 16-bit resource number.
constexpr std::size_t kFixedItem = 16;

// Needs the rectangle and the type byte already read. An all-zero rectangle counts whatever the
// kind, so even a static text takes the fixed size then.
bool TakesFixedSize(const ClassicDialogItem& item) {
    const int kind = item.Kind();
    return kind == classic_kind::kIcon || kind == classic_kind::kPicture ||
           kind == classic_kind::kResourceControl || item.IsAllZero();
}

}  // namespace

// Does not check bounds: the caller must make sure that at + 1 lies inside the span. The cast
// restores the sign, so the bytes FF FE give -2.
std::int16_t ReadClassicBig16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::int16_t>(bytes[at] << 8 | bytes[at + 1]);
}

int ClassicDialogItem::ResourceNumber() const {
    return data.size() >= 2 ? ReadClassicBig16(data, 0) : -1;
}

ClassicItemWalk::ClassicItemWalk(std::span<const std::uint8_t> ditl, Step step) : mBytes(ditl), mStep(step) {
    // A record too short for the count keeps -1, and the first call of Next then answers kEnd.
    if (ditl.size() >= 2)
        mCountField = ReadClassicBig16(ditl, 0);
}

ClassicItemWalk::Result ClassicItemWalk::Next(ClassicDialogItem& item) {
    // The count field is the number of items minus one, hence ">" and not ">=": a stored 2 gives
    // positions 0, 1 and 2, and the call at position 3 ends. `item` is not touched at the end.
    if (mPosition > mCountField)
        return Result::kEnd;
    item = ClassicDialogItem{};
    // The position moves on even when the item then fails, but the offset does not. A caller that
    // goes on after kPastTheEnd gets it again for each remaining position and still reaches kEnd.
    item.position = mPosition++;
    if (mAt + kItemHead > mBytes.size()) {
        // With 13 bytes left, the type byte is still inside the record though the length byte is
        // not, so it is handed over for the caller to report.
        if (mAt + 13 <= mBytes.size())
            item.typeByte = mBytes[mAt + 12];
        return Result::kPastTheEnd;
    }
    item.rect = Rect{ReadClassicBig16(mBytes, mAt + 4), ReadClassicBig16(mBytes, mAt + 6),
                     ReadClassicBig16(mBytes, mAt + 8), ReadClassicBig16(mBytes, mAt + 10)};
    item.typeByte = mBytes[mAt + 12];
    const std::size_t length = mBytes[mAt + 13];
    const std::size_t data = mAt + kItemHead;
    // An odd length takes one padding byte: 5 bytes of data put the next item 14 + 5 + 1 = 20
    // bytes further on.
    std::size_t next = data + length + (length & 1);
    // Replaces the step only. A picture whose length byte says 0 still moves the walk by 16, while
    // its data stays empty.
    if (mStep == Step::kFixedForResourceItems && TakesFixedSize(item))
        next = mAt + kFixedItem;
    // The data must fit in both modes, but a missing padding byte after the last data is tolerated
    // when stepping by length. With the fixed size, the full 16 bytes must be there. On failure
    // the rectangle and type byte stay filled, while data and title stay empty.
    if (data + length > mBytes.size() || (next > mBytes.size() && mStep == Step::kFixedForResourceItems &&
                                          TakesFixedSize(item))) {
        return Result::kPastTheEnd;
    }
    item.data = mBytes.subspan(data, length);
    // Points at the length byte itself, which directly precedes the data, so the record can be
    // read as a Pascal string without copying.
    item.title = mBytes.data() + mAt + 13;
    mAt = next;
    return Result::kItem;
}
