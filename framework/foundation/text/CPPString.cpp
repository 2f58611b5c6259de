/*
 * Builds, edits, compares and converts Pascal strings, in which byte 0 holds the length and the
 * characters start at 1, so positions are 1-based throughout. The CPPString factories settle the
 * capacity first and then copy, since the copy is cut to it; concatenation goes through
 * AppendBytes, which knows only the 255 limit. The free functions work on raw buffers and are
 * given no buffer size, so the caller must supply the room; 256 bytes hold any result. Equality,
 * ordering, searching and case changes are left to the platform text services, while number, hex
 * and trimming work is done here byte by byte.
 */
#include "framework/foundation/text/CPPString.h"

#include "framework/foundation/text/StringLists.h"
#include "platform/text/TextServices.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

constexpr unsigned char kBlank = ' ';
constexpr unsigned char kReturn = 13;

// A capacity or maximum beyond what a Pascal string holds counts as 255.
int ClampCapacity(int value) {
    // Negative values become 0, so the copy sizes worked out from a capacity never go below zero.
    return std::clamp(value, 0, CPPString::kMaxLength);
}

// Writes `count` characters at the end of `s`, as far as 255 allows.
void AppendBytes(StringPtr s, const unsigned char* bytes, int count) {
    const int room = CPPString::kMaxLength - s[0];
    const int n = std::clamp(count, 0, room);
    // The write position comes from the old length, so the length byte is raised only after the
    // copy.
    std::memmove(s + 1 + s[0], bytes, static_cast<std::size_t>(n));
    s[0] = static_cast<unsigned char>(s[0] + n);
}

}  // namespace

// The initializer zeroes the whole buffer, not just the length byte.
CPPString::CPPString() : mText{0}, mCapacity(kMaxLength) {}

CPPString CPPString::FromPString(ConstStringPtr source) {
    CPPString result;
    result.Assign(source);
    return result;
}

CPPString CPPString::FromPStringTruncated(ConstStringPtr source, int maximum) {
    CPPString result;
    // Must come before Assign, which cuts the source to the capacity in force.
    result.mCapacity = static_cast<std::int16_t>(ClampCapacity(maximum));
    result.Assign(source);
    return result;
}

CPPString CPPString::FromSubstring(ConstStringPtr source, int start, int count) {
    CPPString result;
    const int capacity = ClampCapacity(count);
    result.mCapacity = static_cast<std::int16_t>(capacity);
    const int length = source[0];
    if (start < 1 || start > length)
        return result;
    // With "hello", start 3 and count 10, 5 - 3 + 1 = 3 characters remain, so the result is "llo"
    // while its capacity is 10.
    const int n = std::min(capacity, length - start + 1);
    std::memcpy(result.mText + 1, source + start, static_cast<std::size_t>(n));
    result.mText[0] = static_cast<unsigned char>(n);
    return result;
}

CPPString CPPString::FromCString(const char* text) {
    return FromCStringTruncated(text, kMaxLength);
}

CPPString CPPString::FromCStringTruncated(const char* text, int maximum) {
    CPPString result;
    const int capacity = ClampCapacity(maximum);
    result.mCapacity = static_cast<std::int16_t>(capacity);
    int n = 0;
    // The bound is tested before the byte is read, so a text without a NUL is fine if it has at
    // least `maximum` bytes.
    while (n < capacity && text[n] != '\0')
        ++n;
    std::memcpy(result.mText + 1, text, static_cast<std::size_t>(n));
    result.mText[0] = static_cast<unsigned char>(n);
    return result;
}

CPPString CPPString::FromChar(unsigned char c) {
    CPPString result;
    result.mText[0] = 1;
    result.mText[1] = c;
    return result;
}

// 0x41424344 gives "DCBA". PStringToOSType uses the same byte order, so the two undo each other
// for four-character texts; FromFourCharCode uses the reverse order.
CPPString CPPString::FromFourBytes(std::uint32_t value) {
    CPPString result;
    result.mCapacity = 4;
    result.mText[0] = 4;
    for (int i = 0; i < 4; ++i)
        result.mText[1 + i] = static_cast<unsigned char>(value >> (8 * i));
    return result;
}

CPPString CPPString::FromFourCharCode(OSType code) {
    CPPString result;
    result.mCapacity = 4;
    result.mText[0] = 4;
    for (int i = 0; i < 4; ++i)
        result.mText[1 + i] = static_cast<unsigned char>(code >> (8 * (3 - i)));
    return result;
}

CPPString CPPString::FromStringList(std::int16_t list, std::int16_t index) {
    CPPString result;
    // Going through 16 unsigned bits keeps a negative index from being sign-extended: -1 is passed
    // as 65535, not as 4294967295.
    GetListString(list, static_cast<std::uint32_t>(static_cast<std::uint16_t>(index)), result.mText);
    return result;
}

CPPString CPPString::Concat(ConstStringPtr a, ConstStringPtr b) {
    CPPString result = FromPString(a);
    result.Append(b);
    return result;
}

CPPString CPPString::ConcatTruncated(ConstStringPtr a, ConstStringPtr b, int maximum) {
    CPPString result = FromPStringTruncated(a, maximum);
    // AppendBytes does not know the capacity, so the room is worked out here: "abc" and "defg"
    // with maximum 5 leave room for 2, giving "abcde".
    const int room = result.mCapacity - result.mText[0];
    AppendBytes(result.mText, b + 1, std::min<int>(b[0], room));
    return result;
}

void CPPString::SetCapacity(int capacity) {
    mCapacity = static_cast<std::int16_t>(ClampCapacity(capacity));
    // Only the length byte changes; raising the capacity again does not bring the cut characters
    // back.
    if (mText[0] > mCapacity)
        mText[0] = static_cast<unsigned char>(mCapacity);
}

void CPPString::CopyTo(StringPtr destination) const {
    // Copies the length byte too, so the destination needs one byte more than the text's length.
    std::memmove(destination, mText, static_cast<std::size_t>(mText[0]) + 1);
}

CPPString& CPPString::Assign(ConstStringPtr source) {
    const int n = std::min<int>(source[0], mCapacity);
    // The length is read beforehand and memmove allows overlap, so assigning a value to itself is
    // harmless.
    std::memmove(mText + 1, source + 1, static_cast<std::size_t>(n));
    mText[0] = static_cast<unsigned char>(n);
    return *this;
}

CPPString& CPPString::AssignKeepCapacity(ConstStringPtr source) {
    return Assign(source);
}

ConstStringPtr CPPString::CopyFrom(ConstStringPtr source) {
    Assign(source);
    return source;
}

CPPString& CPPString::Append(ConstStringPtr text) {
    // The text may be this very value: copy it first.
    unsigned char copy[256];
    std::memcpy(copy, text, static_cast<std::size_t>(text[0]) + 1);
    AppendBytes(mText, copy + 1, copy[0]);
    return *this;
}

void CopyPString(StringPtr destination, ConstStringPtr source, int maximum) {
    const int length = std::min<int>(source[0], maximum);
    destination[0] = static_cast<unsigned char>(length);
    std::memmove(destination + 1, source + 1, static_cast<std::size_t>(length));
}

bool EqualPStrings(ConstStringPtr a, ConstStringPtr b, bool exact) {
    return platform::EqualTexts(a, b, exact, exact);
}

bool EqualPStringsWithOptions(ConstStringPtr a, ConstStringPtr b, bool caseSensitive, bool diacriticSensitive) {
    return platform::EqualTexts(a, b, caseSensitive, diacriticSensitive);
}

bool PStringBeginsWith(ConstStringPtr s, ConstStringPtr prefix, bool exact) {
    if (prefix[0] > s[0])
        return false;
    const CPPString head = CPPString::FromSubstring(s, 1, prefix[0]);
    return EqualPStrings(head, prefix, exact);
}

bool PStringEndsWith(ConstStringPtr s, ConstStringPtr suffix, bool exact) {
    if (suffix[0] > s[0])
        return false;
    // For "photo.jpg" and ".jpg" the tail starts at 9 - 4 + 1 = 6. An empty suffix starts one past
    // the end, for which FromSubstring gives an empty text.
    const CPPString tail = CPPString::FromSubstring(s, s[0] - suffix[0] + 1, suffix[0]);
    return EqualPStrings(tail, suffix, exact);
}

int ComparePStrings(ConstStringPtr a, ConstStringPtr b) {
    return platform::CompareTexts(a, b);
}

std::u16string PStringSortKey(ConstStringPtr s) {
    return platform::TextSortKey(s);
}

CPPStringSortHead::CPPStringSortHead(ConstStringPtr text) {
    // The search covers only the counted characters, as a Pascal string need not end in a NUL.
    const auto* end = static_cast<const unsigned char*>(std::memchr(text + 1, 0, text[0]));
    length = end != nullptr ? static_cast<std::size_t>(end - (text + 1)) : std::size_t{text[0]};
    ascii = std::all_of(text + 1, text + 1 + length, [](unsigned char c) { return c < 0x80; });
    // Each character fills one byte from the top down, so comparing the numbers compares the
    // characters in order: "AB" gives 0x4142000000000000 in the first number and 0 in the second.
    for (std::size_t i = 0; i < std::min(length, kSize); ++i)
        bits[i / 8] |= std::uint64_t{text[1 + i]} << (56 - 8 * (i % 8));
}

void CPPStringSortName::Assign(ConstStringPtr text) {
    // The length byte is stored along with the characters, because ComparePStrings is handed this
    // buffer as a Pascal string. The head must be rebuilt with every new text, or Compare would
    // mix two texts.
    mText.assign(text, text + 1 + text[0]);
    mHead = CPPStringSortHead(text);
}

int FindPString(ConstStringPtr s, ConstStringPtr pattern, bool exact) {
    return platform::FindText(s, pattern, exact, exact);
}

void UppercasePString(StringPtr s) {
    platform::UppercaseText(s);
}

void CapitalizePString(StringPtr s) {
    platform::CapitalizeText(s);
}

void NumToPString(std::int32_t n, StringPtr destination) {
    char digits[16];
    // Widened to 64 bits because the lowest 32-bit value has no positive counterpart in 32 bits.
    std::int64_t value = n;
    const bool negative = value < 0;
    if (negative)
        value = -value;
    int count = 0;
    // Digits come out lowest first and are written back in reverse below. Running at least once
    // makes 0 give "0"; the longest result, with sign, is 11 characters.
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    int length = 0;
    if (negative)
        destination[++length] = '-';
    while (count > 0)
        destination[++length] = static_cast<unsigned char>(digits[--count]);
    destination[0] = static_cast<unsigned char>(length);
}

// Reads leading blanks, one optional sign and then digits up to the first other character: "
// -12x3" gives -12. A text with no digits there gives 0.
std::int32_t PStringToNum(ConstStringPtr s) {
    const int length = s[0];
    int i = 1;
    while (i <= length && s[i] == kBlank)
        ++i;
    bool negative = false;
    if (i <= length && (s[i] == '-' || s[i] == '+')) {
        negative = s[i] == '-';
        ++i;
    }
    // Like the platform's reading of an integer: out-of-range values stop at the bounds.
    std::int64_t value = 0;
    // The negative limit is one larger, 2147483648, so that the lowest 32-bit value can be
    // reached.
    const std::int64_t limit = negative ? -static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::min())
                                        : std::numeric_limits<std::int32_t>::max();
    for (; i <= length && s[i] >= '0' && s[i] <= '9'; ++i)
        value = std::min(limit, value * 10 + (s[i] - '0'));
    return static_cast<std::int32_t>(negative ? -value : value);
}

std::int64_t PStringToLong(ConstStringPtr s) {
    // The result is wider but the range is not: values still stop at the 32-bit bounds.
    return PStringToNum(s);
}

std::uint64_t HexPStringToNum(ConstStringPtr s) {
    std::uint64_t value = 0;
    // "1F" gives 1 * 16 + 15 = 31. Beyond 16 digits the earliest ones are shifted out, leaving the
    // value of the last 16.
    for (int i = 1; i <= s[0]; ++i) {
        const unsigned char c = s[i];
        if (c >= '0' && c <= '9')
            value = value * 16 + (c - '0');
        else if (c >= 'A' && c <= 'F')
            value = value * 16 + (c - 'A' + 10);
    }
    return value;
}

void ByteToHexPString(unsigned char value, StringPtr destination, int minimumDigits) {
    static const char kHex[] = "0123456789ABCDEF";
    unsigned char digits[2];
    int count = 0;
    if (value >= 16)
        digits[count++] = static_cast<unsigned char>(kHex[value >> 4]);
    digits[count++] = static_cast<unsigned char>(kHex[value & 0x0F]);
    // A minimum below the digits already needed adds nothing; value 10 with a minimum of 4 gets 3
    // zeros and gives "000A".
    const int padding = std::clamp(minimumDigits, count, CPPString::kMaxLength) - count;
    std::memset(destination + 1, '0', static_cast<std::size_t>(padding));
    std::memcpy(destination + 1 + padding, digits, static_cast<std::size_t>(count));
    destination[0] = static_cast<unsigned char>(padding + count);
}

void StripTrailingZeros(StringPtr s) {
    int length = s[0];
    while (length > 0 && s[length] == '0')
        --length;
    // A separator left bare goes as well: "3.00" becomes "3", while "2.500" stops at "2.5".
    if (length > 0 && (s[length] == ',' || s[length] == '.'))
        --length;
    s[0] = static_cast<unsigned char>(length);
}

void TrimPString(StringPtr s) {
    int first = 1;
    int last = s[0];
    // For a text of blanks only, this loop ends with last at 0, so the second loop does not run
    // and the length comes out as 0.
    while (last >= first && s[last] == kBlank)
        --last;
    while (first <= last && s[first] == kBlank)
        ++first;
    const int length = last - first + 1;
    std::memmove(s + 1, s + first, static_cast<std::size_t>(length));
    s[0] = static_cast<unsigned char>(length);
}

void TrimBlanks(StringPtr s) {
    TrimPString(s);
}

void WrapPString(StringPtr s, int width) {
    if (width < 1)
        return;
    int position = width;
    while (position <= s[0]) {
        int blank = position;
        while (blank >= 1 && s[blank] != kBlank)
            --blank;
        // No blank remains at or before this position, so there is nowhere to break and the rest
        // is left as it is.
        if (blank < 1)
            return;
        s[blank] = kReturn;
        position = blank + width;
    }
}

std::uint32_t PStringToOSType(ConstStringPtr s) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        // The length is checked first, so bytes beyond a short text are not read: "AB" is taken as
        // "AB" and two blanks.
        const unsigned char c = i < s[0] ? s[1 + i] : kBlank;
        value |= static_cast<std::uint32_t>(c) << (8 * i);
    }
    return value;
}

void MakeUniqueIdPString(StringPtr destination) {
    platform::MakeUuidText(destination);
    int length = 0;
    // Filters in place, keeping hex digits and hyphens; the write position never passes the read
    // position, so no unread character is overwritten.
    for (int i = 1; i <= destination[0]; ++i) {
        const unsigned char c = destination[i];
        const bool keep = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f') || c == '-';
        if (keep)
            destination[++length] = c;
    }
    destination[0] = static_cast<unsigned char>(length);
}

void ReplaceParam(StringPtr s, int n, ConstStringPtr replacement) {
    const int length = s[0];
    if (length < 2)
        return;
    // One character stands for the number, so n has to be 0 to 9 to match a digit.
    const unsigned char digit = static_cast<unsigned char>('0' + n);
    int at = 0;
    for (int i = 1; i <= length - 1; ++i) {
        if (s[i] == '^' && s[i + 1] == digit) {
            at = i;
            break;
        }
    }
    if (at == 0)
        return;
    // The replacement may lie inside s: take a copy before moving anything.
    unsigned char copy[256];
    std::memcpy(copy, replacement, static_cast<std::size_t>(replacement[0]) + 1);
    const int restLength = length - (at + 1);
    // When space runs short the replacement is cut, not the text after the marker: a 255-character
    // s takes only 2 characters.
    const int inserted = std::min<int>(copy[0], CPPString::kMaxLength - (length - 2));
    // The tail moves before the replacement is written, which could otherwise overwrite it. In "Hi
    // ^1!" with "Bob", at is 4, the "!" moves from 6 to 7, and the length becomes 6 - 2 + 3 = 7.
    std::memmove(s + at + inserted, s + at + 2, static_cast<std::size_t>(restLength));
    std::memcpy(s + at, copy + 1, static_cast<std::size_t>(inserted));
    s[0] = static_cast<unsigned char>(length - 2 + inserted);
}

// The list is plain bytes without a length byte, so the first entry is at 0; a count of 0 gives
// false.
bool IsCharInList(unsigned char c, const unsigned char* list, int count) {
    for (int i = 0; i < count; ++i)
        if (list[i] == c)
            return true;
    return false;
}
