#pragma once
// How stored bytes differ from bytes in memory: integer order, character set, date origin.

#include "framework/foundation/text/CPTypes.h"

#include <cstdint>

struct CPDataEncoding {
    // 1 the machine's order (little-endian); 2 big-endian; any value above 1 swaps.
    std::uint8_t integerOrder = 1;
    // 1 Mac Roman, 2 Windows, 3 UTF-8, 4 UTF-16 (low byte first).
    std::uint8_t charset = 1;
    // 1 seconds since 1904, 2 seconds since 1970.
    std::uint8_t dateOrigin = 1;

    static constexpr std::uint32_t kSeconds1904To1970 = 2082844800u;

    static constexpr CPDataEncoding Native() { return {1, 1, 1}; }
    static constexpr CPDataEncoding BigEndian() { return {2, 1, 1}; }
    static constexpr CPDataEncoding Windows() { return {1, 2, 2}; }

    static bool NeedsConversion(const CPDataEncoding& e) {
        return e.integerOrder != 1 || e.charset != 1 || e.dateOrigin != 1;
    }
    static bool Differs(const CPDataEncoding& a, const CPDataEncoding& b) {
        return a.integerOrder != b.integerOrder || a.charset != b.charset || a.dateOrigin != b.dateOrigin;
    }
    static bool SwapsIntegers(const CPDataEncoding& e) { return SwapsIntegersFor(e.integerOrder); }
    // Mac Roman texts are stored as they are.
    static bool ConvertsTexts(const CPDataEncoding& e) { return e.charset != 1; }
    static bool SwapsIntegersFor(std::uint8_t integerOrder) { return integerOrder > 1; }

    static void ConvertString(StringPtr s, const CPDataEncoding& from, const CPDataEncoding& to);
    static void EncodeString(StringPtr s, const CPDataEncoding& e) { EncodeStringTo(s, e.charset); }
    static void EncodeStringTo(StringPtr s, std::uint8_t charset);
    static void DecodeString(StringPtr s, const CPDataEncoding& e) { DecodeStringFrom(s, e.charset); }
    static void DecodeStringFrom(StringPtr s, std::uint8_t charset);

    static unsigned char ConvertChar(unsigned char c, const CPDataEncoding& from, const CPDataEncoding& to);
    static unsigned char EncodeChar(unsigned char c, const CPDataEncoding& e) { return EncodeCharTo(c, e.charset); }
    static unsigned char EncodeCharTo(unsigned char c, std::uint8_t charset);
    static unsigned char DecodeChar(unsigned char c, const CPDataEncoding& e) { return DecodeCharFrom(c, e.charset); }
    static unsigned char DecodeCharFrom(unsigned char c, std::uint8_t charset);

    static CPDate EncodeDate(CPDate d, const CPDataEncoding& e) { return EncodeDateTo(d, e.dateOrigin); }
    static CPDate EncodeDateTo(CPDate d, std::uint8_t dateOrigin);
    static CPDate DecodeDate(CPDate d, const CPDataEncoding& e) { return DecodeDateFrom(d, e.dateOrigin); }
    static CPDate DecodeDateFrom(CPDate d, std::uint8_t dateOrigin);
    static CPDate ConvertDate(CPDate d, const CPDataEncoding& from, const CPDataEncoding& to);
};

// Character set values: 1 Mac Roman, 2 Windows, 3 UTF-8, 4 UTF-16. Only conversions out of Mac
// Roman and Windows exist; every other pair leaves the text unchanged.
void ConvertCharset(StringPtr s, std::uint8_t from, std::uint8_t to);
unsigned char ConvertCharsetChar(unsigned char c, std::uint8_t from, std::uint8_t to);
// Date origins: 1 since 1904, 2 since 1970; 0 (no date) never changes.
CPDate ConvertDateEpoch(CPDate d, std::uint8_t from, std::uint8_t to);

// Byte reversal of stored integers.
constexpr std::uint16_t SwapInt16(std::uint16_t v) {
    return static_cast<std::uint16_t>((v >> 8) | (v << 8));
}
constexpr std::uint32_t SwapInt32(std::uint32_t v) {
    return (v >> 24) | ((v >> 8) & 0x0000FF00u) | ((v << 8) & 0x00FF0000u) | (v << 24);
}
constexpr std::uint64_t SwapInt64(std::uint64_t v) {
    return (static_cast<std::uint64_t>(SwapInt32(static_cast<std::uint32_t>(v))) << 32) |
           SwapInt32(static_cast<std::uint32_t>(v >> 32));
}
