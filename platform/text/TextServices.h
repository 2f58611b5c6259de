#pragma once
// The platform's string operations on Pascal strings (Mac Roman), behind a header free of Qt.

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// Whether two Pascal strings hold the same text, optionally ignoring case and/or diacritics.
bool EqualTexts(const unsigned char* a, const unsigned char* b, bool caseSensitive, bool diacriticSensitive);
// The form EqualTexts compares under those options, worked out on the whole decoded text (up to
// its first NUL): two texts are equal when their folded texts are.
std::u16string FoldedText(const unsigned char* pstring, bool caseSensitive, bool diacriticSensitive);
// The position (from 1) of the first run of as many bytes as the pattern holds that EqualTexts
// finds equal to it under those options; 0 when there is none or the pattern is empty.
int FindText(const unsigned char* text, const unsigned char* pattern, bool caseSensitive, bool diacriticSensitive);

// The default ordering: case-sensitive, no locale, on the canonical decompositions unit by unit.
// Returns -1, 0 or 1.
int CompareTexts(const unsigned char* a, const unsigned char* b);
// The units CompareTexts compares: two keys in code-unit order are ordered as their texts are.
std::u16string TextSortKey(const unsigned char* pstring);

// In-place case changes of a Pascal string through the platform (the result is bridged back);
// a character whose changed form Mac Roman cannot hold stays as it is.
void UppercaseText(unsigned char* pstring);
void CapitalizeText(unsigned char* pstring);

// A UTF-8 text as a Pascal string, by the bridge's rules: at most 254 characters, empty when a
// character has no Mac Roman form.
void Utf8ToPString(const char* utf8, std::size_t size, unsigned char* dest);
// A Pascal string as UTF-8 text (up to its first NUL).
std::string PStringToUtf8(const unsigned char* pstring);

// The text of a new UUID ("8-4-4-4-12" upper-case hexadecimal digits) as a Pascal string.
void MakeUuidText(unsigned char* dest);

}  // namespace platform
