#pragma once
// The plain types every layer above speaks: raw Pascal strings and four-character codes.

#include <cstddef>
#include <cstdint>

// A raw Pascal string: a length byte followed by up to 255 Mac Roman characters.
using StringPtr = unsigned char*;
using ConstStringPtr = const unsigned char*;
using Str255 = unsigned char[256];

// Seconds since 1904-01-01 00:00:00 UTC; 0 means no date.
using CPDate = std::uint32_t;

// A four-character code, most significant byte first ('TEXT').
using OSType = std::uint32_t;

// Builds a four-character code from its text: FourCC("TEXT").
constexpr OSType FourCC(const char (&code)[5]) {
    return (static_cast<OSType>(static_cast<unsigned char>(code[0])) << 24) |
           (static_cast<OSType>(static_cast<unsigned char>(code[1])) << 16) |
           (static_cast<OSType>(static_cast<unsigned char>(code[2])) << 8) |
           static_cast<OSType>(static_cast<unsigned char>(code[3]));
}

// Packs a text of up to four characters as currency codes are kept: the first character in the
// lowest byte, blanks for the missing ones (as PStringToOSType does at run time).
template <std::size_t N>
    requires(N <= 5)
constexpr OSType TextCode(const char (&text)[N]) {
    OSType code = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const unsigned char c = i + 1 < N ? static_cast<unsigned char>(text[i]) : ' ';
        code |= static_cast<OSType>(c) << (8 * i);
    }
    return code;
}
