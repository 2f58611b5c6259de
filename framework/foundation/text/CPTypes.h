#pragma once
// The plain types every layer above speaks: raw Pascal strings and four-character codes.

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
