#pragma once
// The Mac Roman character set, ours: Qt has no codec for it.

#include <cstdint>

namespace platform {

// Unicode code point (BMP) of a Mac Roman byte; 0xDB is the euro sign.
char16_t MacRomanToUnicode(unsigned char c);

// Mac Roman byte of a UTF-16 unit; false when Mac Roman has no such character.
bool UnicodeToMacRoman(char16_t u, unsigned char& out);

}  // namespace platform
