#pragma once
// The bridge between the system's Pascal strings (Mac Roman) and the platform's string, QString.

#include <QString>

#include <cstddef>
#include <string>

namespace platform {

// A Pascal string read as Mac Roman; the text ends at its first NUL byte; null gives an empty string.
QString StringWithPString(const unsigned char* pstring);

// Writes the Mac Roman form of the text into a 256-byte Pascal string buffer and returns it:
// at most 254 characters, and empty when a character has no Mac Roman form. Never fails.
unsigned char* StringToPString(const QString& text, unsigned char* dest);

// Mac Roman bytes to text, all of them (NULs included).
QString StringFromMacRoman(const char* bytes, std::size_t count);

// The whole text in Mac Roman (after composing accents); false when a character has no Mac Roman form.
bool StringToMacRoman(const QString& text, std::string& out);

}  // namespace platform
