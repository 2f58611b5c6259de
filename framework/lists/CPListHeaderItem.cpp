/*
 * Fills, clears and converts one column description between its form in memory and its stored
 * form. Encode and Decode work in place and undo each other's steps in reverse order, so an
 * encoded item must be decoded before its fields are used again.
 */
#include "framework/lists/CPListHeaderItem.h"

#include "framework/foundation/io/CPDataEncoding.h"
#include "framework/foundation/text/CPPString.h"

namespace {

// Converted in a full-size buffer: a character set may need more bytes than the field holds.
void ConvertTitle(unsigned char* title, void (*convert)(StringPtr, const CPDataEncoding&),
                  const CPDataEncoding& encoding) {
    // Room for the length byte and the 255 characters a Pascal string can have at most.
    unsigned char text[256];
    CopyPString(text, title, CPListHeaderItem::kTitleLength);
    convert(text, encoding);
    CopyPString(title, text, CPListHeaderItem::kTitleLength);
}

}  // namespace

CPListHeaderItem::CPListHeaderItem(std::int16_t id, bool shown, std::uint16_t columnWidth, std::uint16_t minimum,
                                   std::uint16_t maximum, ConstStringPtr columnTitle, std::uint16_t columnStyle)
    : CPListHeaderItem() {
    columnId = id;
    visible = shown ? 1 : 0;
    width = columnWidth;
    // A new column wants the width it starts with, which gives the fitting its first target.
    wantedWidth = columnWidth;
    min = minimum;
    max = maximum;
    if (columnTitle != nullptr)
        CopyPString(title, columnTitle, kTitleLength);
    style = columnStyle;
}

void CPListHeaderItem::Clear() {
    columnId = 0;
    visible = 0;
    width = 0;
    wantedWidth = 0;
    min = 0;
    max = 0;
    // Only the length is reset; old characters stay behind it.
    title[0] = 0;
    style = 0;
}

// Swapping twice restores the values, so both directions share this. The visible flag and the
// title are left alone.
void CPListHeaderItem::SwapBytes() {
    columnId = static_cast<std::int16_t>(SwapInt16(static_cast<std::uint16_t>(columnId)));
    width = SwapInt16(width);
    wantedWidth = SwapInt16(wantedWidth);
    min = SwapInt16(min);
    max = SwapInt16(max);
    style = SwapInt16(style);
}

void CPListHeaderItem::ClampTitle() {
    if (title[0] > kTitleLength)
        title[0] = kTitleLength;
}

void CPListHeaderItem::Encode(const CPDataEncoding& encoding) {
    ConvertTitle(title, &CPDataEncoding::EncodeString, encoding);
    if (CPDataEncoding::SwapsIntegers(encoding))
        SwapBytes();
}

void CPListHeaderItem::Decode(const CPDataEncoding& encoding) {
    if (CPDataEncoding::SwapsIntegers(encoding))
        SwapBytes();
    ConvertTitle(title, &CPDataEncoding::DecodeString, encoding);
}
