#pragma once
// The system's text value: a Pascal string of at most 255 Mac Roman characters with a capacity.

#include "framework/foundation/text/CPTypes.h"

#include <cstdint>
#include <cstring>
#include <string>

struct CPFileSpec;

class CPPString {
public:
    static constexpr int kMaxLength = 255;

    // Empty, capacity 255.
    CPPString();

    static CPPString FromPString(ConstStringPtr source);
    // At most `maximum` characters of the source; capacity `maximum`.
    static CPPString FromPStringTruncated(ConstStringPtr source, int maximum);
    // Characters start .. start+count-1 (1-based), as far as the source goes; capacity `count`.
    static CPPString FromSubstring(ConstStringPtr source, int start, int count);
    // The bytes of a NUL-terminated text, unconverted.
    static CPPString FromCString(const char* text);
    static CPPString FromCStringTruncated(const char* text, int maximum);
    static CPPString FromChar(unsigned char c);
    // The value's bytes from the least to the most significant; capacity 4.
    static CPPString FromFourBytes(std::uint32_t value);
    // The code in reading order ('TEXT' gives T, E, X, T); capacity 4.
    static CPPString FromFourCharCode(OSType code);
    // A built-in string-list entry; empty when the entry does not exist.
    static CPPString FromStringList(std::int16_t list, std::int16_t index);
    // The full path of the item, at most 254 characters (defined with the file locations).
    static CPPString FromFileSpecPath(const CPFileSpec& spec);
    // a then b, cut at 255 characters.
    static CPPString Concat(ConstStringPtr a, ConstStringPtr b);
    // a cut to `maximum`, then as much of b as fits; capacity `maximum`.
    static CPPString ConcatTruncated(ConstStringPtr a, ConstStringPtr b, int maximum);

    // Passes wherever a raw Pascal string is asked for.
    StringPtr GetPtr() { return mText; }
    ConstStringPtr GetPtr() const { return mText; }
    operator StringPtr() { return mText; }
    operator ConstStringPtr() const { return mText; }

    unsigned char Length() const { return mText[0]; }
    // Sets the length byte only.
    void SetLength(unsigned char length) { mText[0] = length; }
    std::int16_t GetCapacity() const { return mCapacity; }
    // Cuts the text when it is longer than the new capacity.
    void SetCapacity(int capacity);
    // The byte at a 1-based position; position 0 is the length byte.
    unsigned char CharAt(int position) const { return mText[position]; }
    void Clear() { mText[0] = 0; }
    void CopyTo(StringPtr destination) const;

    // Copy a Pascal string in, cut to this value's capacity (which stays).
    CPPString& Assign(ConstStringPtr source);
    CPPString& AssignKeepCapacity(ConstStringPtr source);
    // The same, returning the source.
    ConstStringPtr CopyFrom(ConstStringPtr source);

    // Appends in place within 255 characters, whatever the capacity.
    CPPString& Append(ConstStringPtr text);
    CPPString& operator+=(ConstStringPtr text) { return Append(text); }

private:
    unsigned char mText[256];
    std::int16_t mCapacity;
};

// Free operations on raw Pascal strings.

inline unsigned char PStringLength(ConstStringPtr s) { return s[0]; }
// The source cut to `maximum` characters; the two may overlap.
void CopyPString(StringPtr destination, ConstStringPtr source, int maximum);

// exact: case- and diacritic-sensitive; otherwise ignoring both.
bool EqualPStrings(ConstStringPtr a, ConstStringPtr b, bool exact);
bool EqualPStringsWithOptions(ConstStringPtr a, ConstStringPtr b, bool caseSensitive, bool diacriticSensitive);
bool PStringBeginsWith(ConstStringPtr s, ConstStringPtr prefix, bool exact);
bool PStringEndsWith(ConstStringPtr s, ConstStringPtr suffix, bool exact);
// -1, 0 or 1: case-sensitive, no locale, by the decomposed characters.
int ComparePStrings(ConstStringPtr a, ConstStringPtr b);
// What ComparePStrings compares, worked out once: keys in code-unit order sort as their texts.
std::u16string PStringSortKey(ConstStringPtr s);

// The start of a text as a sort sees it in ComparePStrings' order: its characters before a NUL
// (where ComparePStrings ends it), whether they are all plain ASCII, and the first 16 of them as
// two numbers, the first character the most significant, zeros past the end. Two ASCII texts whose
// heads differ compare as their heads; no character is 0, so a shorter text's zeros sort first.
struct CPPStringSortHead {
    explicit CPPStringSortHead(ConstStringPtr text);
    // -1 or 1 when both are ASCII and their heads differ; 0 when the rest of the texts decides.
    int Compare(const CPPStringSortHead& other) const {
        if (!ascii || !other.ascii)
            return 0;
        for (int half = 0; half < 2; ++half)
            if (bits[half] != other.bits[half])
                return bits[half] < other.bits[half] ? -1 : 1;
        return 0;
    }

    static constexpr std::size_t kSize = 16;
    std::uint64_t bits[2] = {0, 0};
    std::size_t length = 0;
    bool ascii = true;
};

// A text that a sort compares many times, in ComparePStrings' order: whether it is plain ASCII up
// to its end or a NUL is found once, and two such texts then compare as their bytes, the first 16
// of them as two numbers.
class CPPStringSortName {
public:
    void Assign(ConstStringPtr text);
    int Compare(const CPPStringSortName& other) const {
        if (!mHead.ascii || !other.mHead.ascii)
            return ComparePStrings(mText.data(), other.mText.data());
        if (const int heads = mHead.Compare(other.mHead); heads != 0)
            return heads;
        // Equal heads with one text within them hold texts of one length.
        constexpr std::size_t kHead = CPPStringSortHead::kSize;
        const std::size_t common = mHead.length < other.mHead.length ? mHead.length : other.mHead.length;
        const int order = common > kHead ? std::memcmp(mText.data() + 1 + kHead, other.mText.data() + 1 + kHead,
                                                       common - kHead)
                                         : 0;
        if (order != 0)
            return order < 0 ? -1 : 1;
        return mHead.length == other.mHead.length ? 0 : (mHead.length < other.mHead.length ? -1 : 1);
    }

private:
    // The Pascal string as given.
    std::basic_string<unsigned char> mText;
    CPPStringSortHead mHead{reinterpret_cast<const unsigned char*>("")};
};

// 1-based position of the pattern in s; 0 when empty, longer than s or absent.
int FindPString(ConstStringPtr s, ConstStringPtr pattern, bool exact);

void UppercasePString(StringPtr s);
void CapitalizePString(StringPtr s);

void NumToPString(std::int32_t n, StringPtr destination);
std::int32_t PStringToNum(ConstStringPtr s);
std::int64_t PStringToLong(ConstStringPtr s);
// Digits 0-9 and A-F (upper case) in order; every other character is skipped.
std::uint64_t HexPStringToNum(ConstStringPtr s);
void ByteToHexPString(unsigned char value, StringPtr destination, int minimumDigits);

void StripTrailingZeros(StringPtr s);
// Leading and trailing blanks (character 32 only).
void TrimPString(StringPtr s);
void TrimBlanks(StringPtr s);
// Turns blanks into CR so that lines hold at most `width` characters.
void WrapPString(StringPtr s, int width);

// The first four characters, the first in the least significant byte; missing ones count as blanks.
std::uint32_t PStringToOSType(ConstStringPtr s);
void MakeUniqueIdPString(StringPtr destination);

// Replaces the first "^n" of s with the replacement, within 255 characters.
void ReplaceParam(StringPtr s, int n, ConstStringPtr replacement);
bool IsCharInList(unsigned char c, const unsigned char* list, int count);
