#pragma once
// The platform's string operations on Pascal strings (Mac Roman), behind a header free of Qt.

#include <cstdint>

namespace platform {

// Whether two Pascal strings hold the same text, optionally ignoring case and/or diacritics.
bool EqualTexts(const unsigned char* a, const unsigned char* b, bool caseSensitive, bool diacriticSensitive);

// The default ordering: case-sensitive, no locale, on the canonical decompositions unit by unit.
// Returns -1, 0 or 1.
int CompareTexts(const unsigned char* a, const unsigned char* b);

// In-place case changes of a Pascal string through the platform (the result is bridged back).
void UppercaseText(unsigned char* pstring);
void CapitalizeText(unsigned char* pstring);

// The text of a new UUID ("8-4-4-4-12" upper-case hexadecimal digits) as a Pascal string.
void MakeUuidText(unsigned char* dest);

}  // namespace platform
