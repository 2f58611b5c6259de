/*
 * Scrambles a length-prefixed string by adding each byte to the one before it and XORing the sum
 * with a mask that alternates by position, and undoes this in the reverse order. The length byte
 * stays as it is.
 */
#include "framework/foundation/io/Scrambler.h"

#include <cstdint>
#include <cstring>

namespace {

// Fixed for every file ever written: changing them makes stored passwords unreadable.
constexpr std::uint8_t kAddend = 0x4B;
constexpr std::uint32_t kMaskSeed = 0x7E3A95C1;
constexpr std::uint8_t kMask = static_cast<std::uint8_t>(kMaskSeed & 0xFF);

// Odd positions take the mask, even ones its complement.
std::uint8_t MaskAt(int position) {
    return position % 2 == 1 ? kMask : static_cast<std::uint8_t>(kMask ^ 0xFF);
}

}  // namespace

void ScrambleString(ConstStringPtr plain, int mode, StringPtr destination) {
    if (mode != 0 && mode != 1) {
        destination[0] = 0;
        return;
    }
    // The destination may be the source: work from a copy.
    unsigned char source[256];
    // The extra byte is the length itself; with a length of at most 255 the copy fits in 256.
    std::memcpy(source, plain, static_cast<std::size_t>(plain[0]) + 1);
    destination[0] = source[0];
    for (int i = 1; i <= source[0]; ++i) {
        if (mode == 0) {
            destination[i] = source[i];
            continue;
        }
        // Sums wrap at 256: plain bytes 200 then 100 give 300, kept as 44, before the mask.
        const std::uint8_t chained = static_cast<std::uint8_t>(i == 1 ? source[1] + kAddend : source[i - 1] + source[i]);
        destination[i] = static_cast<unsigned char>(chained ^ MaskAt(i));
    }
}

void UnscrambleString(ConstStringPtr stored, int mode, StringPtr destination) {
    if (mode != 0 && mode != 1) {
        destination[0] = 0;
        return;
    }
    unsigned char source[256];
    std::memcpy(source, stored, static_cast<std::size_t>(stored[0]) + 1);
    destination[0] = source[0];
    for (int i = 1; i <= source[0]; ++i) {
        if (mode == 0) {
            destination[i] = source[i];
            continue;
        }
        const std::uint8_t chained = static_cast<std::uint8_t>(source[i] ^ MaskAt(i));
        // Subtracts the previous plain byte, already restored, so the loop must run upward: 44 -
        // 200 wraps to 100.
        destination[i] = static_cast<unsigned char>(i == 1 ? chained - kAddend : chained - destination[i - 1]);
    }
}
