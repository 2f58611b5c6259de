/*
 * Keeps a text and its style as two memory blocks owned by one movable object, and edits line ends
 * and substrings in such blocks. Setting a block hands its ownership to the object, which disposes
 * of the former one; moving leaves the source with null handles. The line-end functions leave
 * their input alone and return a new block, while the replacement works in the caller's block and
 * resizes it.
 */
#include "framework/foundation/text/CPText.h"

#include "framework/foundation/core/CPException.h"
#include "framework/foundation/core/CPMemory.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

constexpr std::uint8_t kCarriageReturn = 13;
constexpr std::uint8_t kLineFeed = 10;

// Counts first, then copies into a block of the exact size.
Handle RewriteLineEnds(Handle text, bool crlf) {
    const std::uint8_t* bytes = platform::HandleData(text);
    const std::uint32_t size = CPGetHandleSize(text);
    // Counted in 64 bits because doubling each CR can pass the 32-bit size limit, which is checked
    // before allocating.
    std::uint64_t needed = 0;
    for (std::uint32_t i = 0; i < size; ++i) {
        // Dropping each LF keeps an existing CR LF from becoming CR LF LF; a lone LF vanishes
        // without leaving a break.
        if (bytes[i] == kLineFeed)
            continue;
        // For the four bytes "a", CR, LF, "b" this gives 1 + 2 + 1 = 4 with crlf, and 3 without.
        // The copy loop must apply the same conditions, or it would write past the block.
        needed += (crlf && bytes[i] == kCarriageReturn) ? 2 : 1;
    }
    if (needed > UINT32_MAX)
        throw CPException::FromCode(platform::kMemFullErr);
    Handle result = NewHandleChecked(static_cast<std::uint32_t>(needed));
    std::uint8_t* out = platform::HandleData(result);
    for (std::uint32_t i = 0; i < size; ++i) {
        if (bytes[i] == kLineFeed)
            continue;
        *out++ = bytes[i];
        if (crlf && bytes[i] == kCarriageReturn)
            *out++ = kLineFeed;
    }
    return result;
}

}  // namespace

CPText CPText::FromPString(ConstStringPtr s) {
    CPText text;
    text.mText = NewHandleFromData(s + 1, s[0]);
    text.mStyle = NewEmptyHandle();
    return text;
}

CPText::CPText(CPText&& other) noexcept
    : mText(std::exchange(other.mText, nullptr)), mStyle(std::exchange(other.mStyle, nullptr)) {}

CPText& CPText::operator=(CPText&& other) noexcept {
    // On a self-move, Clear would dispose of the very blocks about to be taken.
    if (this != &other) {
        Clear();
        mText = std::exchange(other.mText, nullptr);
        mStyle = std::exchange(other.mStyle, nullptr);
    }
    return *this;
}

CPText::~CPText() {
    Clear();
}

void CPText::Clear() {
    DisposeHandleAndClear(mText);
    DisposeHandleAndClear(mStyle);
}

void CPText::SetTextHandle(Handle text) {
    // Setting the block already held must not dispose of it, or the member would keep a dead
    // handle.
    if (text == mText)
        return;
    DisposeHandleAndClear(mText);
    mText = text;
}

void CPText::SetStyleHandle(Handle style) {
    if (style == mStyle)
        return;
    DisposeHandleAndClear(mStyle);
    mStyle = style;
}

void CPText::GetPString(StringPtr destination) const {
    // The length byte holds at most 255, so a text of 300 bytes gives its first 255.
    const std::uint32_t length = std::min<std::uint32_t>(CPGetHandleSize(mText), 255);
    if (length > 0)
        std::memcpy(destination + 1, platform::HandleData(mText), length);
    destination[0] = static_cast<unsigned char>(length);
}

Handle CRToCRLFHandle(Handle text) {
    return RewriteLineEnds(text, true);
}

Handle RemoveLFHandle(Handle text) {
    return RewriteLineEnds(text, false);
}

void ReplacePStringInHandle(Handle block, ConstStringPtr search, ConstStringPtr replacement) {
    const std::uint32_t searchLength = search[0];
    const std::uint32_t replacementLength = replacement[0];
    if (block == nullptr || searchLength == 0 || CPGetHandleSize(block) < searchLength)
        return;
    std::uint32_t at = 0;
    // The size is read anew each turn because a replacement may have changed it.
    while (at + searchLength <= CPGetHandleSize(block)) {
        std::uint8_t* bytes = platform::HandleData(block);
        if (std::memcmp(bytes + at, search + 1, searchLength) != 0) {
            ++at;
            continue;
        }
        const std::uint32_t size = CPGetHandleSize(block);
        const std::uint32_t tail = size - at - searchLength;
        if (replacementLength > searchLength) {
            // Grown first, so that the tail has room to move.
            SetHandleSizeChecked(block, size + replacementLength - searchLength);
            // Resizing may move the data, so the earlier pointer can't be used any more.
            bytes = platform::HandleData(block);
        }
        // Source and target can overlap, hence memmove. Replacing "XX" by "YYY" in "aXXb" finds at
        // = 1 and tail = 1, grows the block to 5, moves "b" from offset 3 to 4, and resumes at 4.
        std::memmove(bytes + at + replacementLength, bytes + at + searchLength, tail);
        std::memcpy(bytes + at, replacement + 1, replacementLength);
        // Shrinks only after the tail has moved down; doing it earlier would cut off the tail's
        // end.
        if (replacementLength < searchLength)
            SetHandleSizeChecked(block, size - (searchLength - replacementLength));
        at += replacementLength;
    }
}
