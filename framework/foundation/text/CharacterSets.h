#pragma once
// Conversions between our Mac Roman text and Windows-1252, DOS (code page 437), UTF-8 and UTF-16.
// The whole-string ones work in place and never let the string exceed 255 characters.

#include "framework/foundation/text/CPTypes.h"

#include <string_view>

// One character.

unsigned char MacToWindowsChar(unsigned char c);
unsigned char WindowsToMacChar(unsigned char c);
// Only the accented letters of the DOS table change; every other byte passes as it is.
unsigned char MacToDOSChar(unsigned char c);
unsigned char DOSToMacChar(unsigned char c);

// Up to four bytes; those not needed are 0. Every character has its UTF-8 form.
void MacRomanCharToUTF8(unsigned char c, unsigned char (&bytes)[4]);
// Reads one sequence of up to four bytes (pass 0 beyond the end of the text); `length` is how
// many were used (1 to 4). A character Mac Roman holds gives its code, any other "?"; a byte that
// begins no well-formed sequence is read alone as Windows-1252.
unsigned char UTF8ToMacRomanChar(unsigned char first, unsigned char second, unsigned char third,
                                 int& length, unsigned char fourth = 0);
void WindowsCharToUTF8(unsigned char c, unsigned char (&bytes)[4]);
unsigned char UTF8ToWindowsChar(unsigned char first, unsigned char second, unsigned char third,
                                int& length);

// One UTF-16 code unit as its low and high bytes.
void MacRomanCharToUTF16(unsigned char c, unsigned char& low, unsigned char& high);
unsigned char UTF16ToMacRomanChar(unsigned char low, unsigned char high);
void WindowsCharToUTF16(unsigned char c, unsigned char& low, unsigned char& high);
unsigned char UTF16ToWindowsChar(unsigned char low, unsigned char high);

// Whole Pascal strings, in place.

// CR becomes CR LF as long as the string has room; the rest goes character by character.
void MacToWindowsPString(StringPtr s);
void MacToDOSPString(StringPtr s);
// "..." becomes the ellipsis, CR LF becomes CR, a lone LF becomes CR.
void WindowsToMacPString(StringPtr s);
void DOSToMacPString(StringPtr s);

void MacRomanToUTF8PString(StringPtr s);
void UTF8ToMacRomanPString(StringPtr s);
// A whole UTF-8 text to a Mac Roman Pascal string: false when it holds more than 255 characters,
// the first 255 written.
bool UTF8TextToMacRomanPString(std::string_view utf8, StringPtr dest);
void WindowsToUTF8PString(StringPtr s);
// Line ends become CR LF too.
void UTF8ToWindowsPString(StringPtr s);

// Two bytes a character, low byte first; line ends become CR LF.
void MacToUTF16PString(StringPtr s);
void WindowsToUTF16PString(StringPtr s);
// A lone last byte is dropped; line ends become CR.
void UTF16ToMacPString(StringPtr s);
void UTF16ToWindowsPString(StringPtr s);

// The text holds a well-formed UTF-8 sequence of two bytes or more.
bool LooksLikeUTF8(ConstStringPtr s);

// LFs are dropped and each CR is written CR LF (cut at 255).
void CRToCRLFPString(StringPtr s);
void RemoveLFPString(StringPtr s);
