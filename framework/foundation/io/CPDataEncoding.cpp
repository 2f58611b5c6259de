/*
 * Converts texts, single characters and dates between the forms named by small numeric codes. The
 * three free functions hold the conversions for a pair of codes, and the static members of
 * CPDataEncoding call them or the character set helpers with one or both codes filled in. Encoding
 * starts from the form used in memory, Mac Roman and seconds since 1904, and decoding returns to
 * it. Texts change in place; characters and dates are returned.
 */
#include "framework/foundation/io/CPDataEncoding.h"

#include "framework/foundation/text/CharacterSets.h"

namespace {
constexpr std::uint8_t kMacRoman = 1;
constexpr std::uint8_t kWindows = 2;
constexpr std::uint8_t kUTF8 = 3;
constexpr std::uint8_t kUTF16 = 4;
constexpr std::uint8_t kSince1904 = 1;
constexpr std::uint8_t kSince1970 = 2;
}  // namespace

void ConvertCharset(StringPtr s, std::uint8_t from, std::uint8_t to) {
    if (from == kMacRoman) {
        if (to == kWindows)
            MacToWindowsPString(s);
        else if (to == kUTF8)
            MacRomanToUTF8PString(s);
        else if (to == kUTF16)
            MacToUTF16PString(s);
    } else if (from == kWindows) {
        if (to == kMacRoman)
            WindowsToMacPString(s);
        else if (to == kUTF8)
            WindowsToUTF8PString(s);
        else if (to == kUTF16)
            WindowsToUTF16PString(s);
    }
}

// Only the Mac Roman and Windows pair is converted, as one byte cannot hold every character of the
// other two sets.
unsigned char ConvertCharsetChar(unsigned char c, std::uint8_t from, std::uint8_t to) {
    if (from == kMacRoman && to == kWindows)
        return MacToWindowsChar(c);
    if (from == kWindows && to == kMacRoman)
        return WindowsToMacChar(c);
    return c;
}

// Zero is tested first because it means no date; shifting it would turn it into a real one. From
// 1904 to 1970, 2082844860 becomes 60, and the other way 60 becomes 2082844860 again.
CPDate ConvertDateEpoch(CPDate d, std::uint8_t from, std::uint8_t to) {
    if (d == 0)
        return d;
    if (from == kSince1904 && to == kSince1970)
        return d - CPDataEncoding::kSeconds1904To1970;
    if (from == kSince1970 && to == kSince1904)
        return d + CPDataEncoding::kSeconds1904To1970;
    return d;
}

void CPDataEncoding::ConvertString(StringPtr s, const CPDataEncoding& from, const CPDataEncoding& to) {
    ConvertCharset(s, from.charset, to.charset);
}

void CPDataEncoding::EncodeStringTo(StringPtr s, std::uint8_t charset) {
    ConvertCharset(s, kMacRoman, charset);
}

void CPDataEncoding::DecodeStringFrom(StringPtr s, std::uint8_t charset) {
    // Texts stored in UTF-8 or UTF-16 come back as they were read.
    if (charset == kWindows)
        WindowsToMacPString(s);
}

unsigned char CPDataEncoding::ConvertChar(unsigned char c, const CPDataEncoding& from, const CPDataEncoding& to) {
    return ConvertCharsetChar(c, from.charset, to.charset);
}

unsigned char CPDataEncoding::EncodeCharTo(unsigned char c, std::uint8_t charset) {
    return charset == kWindows ? MacToWindowsChar(c) : c;
}

unsigned char CPDataEncoding::DecodeCharFrom(unsigned char c, std::uint8_t charset) {
    return charset == kWindows ? WindowsToMacChar(c) : c;
}

// Only origin 2 shifts the date; any other value, known or not, returns it as it came.
CPDate CPDataEncoding::EncodeDateTo(CPDate d, std::uint8_t dateOrigin) {
    return dateOrigin == kSince1970 ? ConvertDateEpoch(d, kSince1904, kSince1970) : d;
}

CPDate CPDataEncoding::DecodeDateFrom(CPDate d, std::uint8_t dateOrigin) {
    return dateOrigin == kSince1970 ? ConvertDateEpoch(d, kSince1970, kSince1904) : d;
}

CPDate CPDataEncoding::ConvertDate(CPDate d, const CPDataEncoding& from, const CPDataEncoding& to) {
    return ConvertDateEpoch(d, from.dateOrigin, to.dateOrigin);
}
