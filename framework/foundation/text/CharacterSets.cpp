#include "framework/foundation/text/CharacterSets.h"

#include "framework/foundation/text/CPPString.h"
#include "platform/text/MacRoman.h"

#include <cstring>

namespace {

constexpr unsigned char kCR = 13;
constexpr unsigned char kLF = 10;
constexpr unsigned char kDot = '.';
constexpr unsigned char kEllipsis = 0xC9;
constexpr unsigned char kBullet = 0xA5;
constexpr char16_t kMiddleDot = 0x00B7;

// Upper half of Mac Roman to Windows-1252. Characters Windows lacks take a code Windows
// leaves free or uses for a character we lack, so that most of them come back; the bullet,
// square root, no-break space and curly double quotes fall back to plain ASCII instead.
// With those, every character has a code: no fallback byte is needed. Not-equal (0xAD)
// shares 0x80 with the euro and comes back as the euro.
constexpr unsigned char kMacToWindows[128] = {
    0xC4, 0xC5, 0xC7, 0xC9, 0xD1, 0xD6, 0xDC, 0xE1,  // 0x80
    0xE0, 0xE2, 0xE4, 0xE3, 0xE5, 0xE7, 0xE9, 0xE8,  // 0x88
    0xEA, 0xEB, 0xED, 0xEC, 0xEE, 0xEF, 0xF1, 0xF3,  // 0x90
    0xF2, 0xF4, 0xF6, 0xF5, 0xFA, 0xF9, 0xFB, 0xFC,  // 0x98
    0x86, 0xB0, 0xA2, 0xA3, 0xA7, 0x2A, 0xB6, 0xDF,  // 0xA0
    0xAE, 0xA9, 0x99, 0xB4, 0xA8, 0x80, 0xC6, 0xD8,  // 0xA8
    0x81, 0xB1, 0x8D, 0x8E, 0xA5, 0xB5, 0x8F, 0x90,  // 0xB0
    0xDE, 0xFE, 0x9D, 0xAA, 0xBA, 0xA6, 0xE6, 0xF8,  // 0xB8
    0xBF, 0xA1, 0xAC, 0x50, 0x83, 0xB3, 0xB9, 0xAB,  // 0xC0
    0xBB, 0x85, 0x20, 0xC0, 0xC3, 0xD5, 0x8C, 0x9C,  // 0xC8
    0x96, 0x97, 0x22, 0x22, 0x91, 0x92, 0xF7, 0xBE,  // 0xD0
    0xFF, 0x9F, 0xBD, 0x80, 0x8B, 0x9B, 0x8A, 0x9A,  // 0xD8
    0x87, 0xB7, 0x82, 0x84, 0x89, 0xC2, 0xCA, 0xC1,  // 0xE0
    0xCB, 0xC8, 0xCD, 0xCE, 0xCF, 0xCC, 0xD3, 0xD4,  // 0xE8
    0xAD, 0xD2, 0xDA, 0xDB, 0xD9, 0xD0, 0x88, 0x98,  // 0xF0
    0xAF, 0xBC, 0xDD, 0xD7, 0xB8, 0x9E, 0xF0, 0xFD,  // 0xF8
};

// Upper half of Windows-1252 to Mac Roman: the way back of the table above. Windows
// characters we lack (Š, ², ¼, Ð, × and so on) take the codes it gives away, and the
// currency sign takes the euro, so again every code has a character.
constexpr unsigned char kWindowsToMac[128] = {
    0xDB, 0xB0, 0xE2, 0xC4, 0xE3, 0xC9, 0xA0, 0xE0,  // 0x80
    0xF6, 0xE4, 0xDE, 0xDC, 0xCE, 0xB2, 0xB3, 0xB6,  // 0x88
    0xB7, 0xD4, 0xD5, 0xD2, 0xD3, 0xA5, 0xD0, 0xD1,  // 0x90
    0xF7, 0xAA, 0xDF, 0xDD, 0xCF, 0xBA, 0xFD, 0xD9,  // 0x98
    0xCA, 0xC1, 0xA2, 0xA3, 0xDB, 0xB4, 0xBD, 0xA4,  // 0xA0
    0xAC, 0xA9, 0xBB, 0xC7, 0xC2, 0xF0, 0xA8, 0xF8,  // 0xA8
    0xA1, 0xB1, 0xC3, 0xC5, 0xAB, 0xB5, 0xA6, 0xE1,  // 0xB0
    0xFC, 0xC6, 0xBC, 0xC8, 0xF9, 0xDA, 0xD7, 0xC0,  // 0xB8
    0xCB, 0xE7, 0xE5, 0xCC, 0x80, 0x81, 0xAE, 0x82,  // 0xC0
    0xE9, 0x83, 0xE6, 0xE8, 0xED, 0xEA, 0xEB, 0xEC,  // 0xC8
    0xF5, 0x84, 0xF1, 0xEE, 0xEF, 0xCD, 0x85, 0xFB,  // 0xD0
    0xAF, 0xF4, 0xF2, 0xF3, 0x86, 0xFA, 0xB8, 0xA7,  // 0xD8
    0x88, 0x87, 0x89, 0x8B, 0x8A, 0x8C, 0xBE, 0x8D,  // 0xE0
    0x8F, 0x8E, 0x90, 0x91, 0x93, 0x92, 0x94, 0x95,  // 0xE8
    0xFE, 0x96, 0x98, 0x97, 0x99, 0x9B, 0x9A, 0xD6,  // 0xF0
    0xBF, 0x9D, 0x9C, 0x9E, 0x9F, 0xFF, 0xB9, 0xD8,  // 0xF8
};

unsigned char ThroughHighHalf(const unsigned char (&table)[128], unsigned char c) {
    return c < 0x80 ? c : table[c - 0x80];
}

struct DOSLetter {
    unsigned char mac, dos;
};

// Only these letters convert; every other byte passes unchanged both ways.
// Ü and ë use 0x81 and 0xEB, not the code page's 0x9A and 0x89.
constexpr DOSLetter kDOSLetters[] = {
    {0x80, 0x8E}, {0x81, 0x8F}, {0x82, 0x80}, {0x83, 0x90}, {0x84, 0xA5}, {0x85, 0x99},
    {0x86, 0x81}, {0x87, 0xA0}, {0x88, 0x85}, {0x89, 0x83}, {0x8A, 0x84}, {0x8C, 0x86},
    {0x8D, 0x87}, {0x8E, 0x82}, {0x8F, 0x8A}, {0x90, 0x88}, {0x91, 0xEB}, {0x92, 0xA1},
    {0x96, 0xA4}, {0x97, 0xA2}, {0x99, 0x93}, {0x9A, 0x94}, {0x9D, 0x97}, {0x9E, 0x96},
};

// The Mac Roman characters written as their Unicode character in UTF-16. Deliberately partial:
// the others go out as their own byte.
constexpr unsigned char kUnicodeChars[] = {
    0x80, 0x82, 0x83, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8A, 0x8B, 0x8C, 0x8D, 0x8E, 0x8F,
    0x90, 0x91, 0x92, 0x93, 0x94, 0x95, 0x97, 0x98, 0x99, 0x9A, 0x9B, 0x9C, 0x9D, 0x9E,
    0x9F, 0xA1, 0xA3, 0xA4, 0xA5, 0xA8, 0xA9, 0xAC, 0xB1, 0xB4, 0xBE, 0xC0, 0xC7, 0xC8,
    0xCB, 0xCC, 0xCD, 0xDB, 0xE5, 0xE6, 0xE7, 0xE8, 0xE9, 0xEA, 0xEB, 0xEC, 0xED, 0xEE,
    0xEF, 0xF1, 0xF2, 0xF3, 0xF4,
};

bool HasUnicodeForm(unsigned char c) {
    return IsCharInList(c, kUnicodeChars, static_cast<int>(sizeof kUnicodeChars));
}

// The bullet goes out as the middle dot, which every UTF-16 reader shows.
char16_t UTF16Unit(unsigned char c) {
    if (c == kBullet)
        return kMiddleDot;
    return HasUnicodeForm(c) ? platform::MacRomanToUnicode(c) : c;
}

// A converted text being built; what goes beyond 255 characters is dropped.
class Output {
public:
    int Room() const { return CPPString::kMaxLength - mText[0]; }
    void Put(unsigned char c) {
        if (Room() > 0)
            mText[++mText[0]] = c;
    }
    void CopyTo(StringPtr s) const { std::memcpy(s, mText, mText[0] + 1u); }

private:
    Str255 mText = {0};
};

using CharConverter = unsigned char (*)(unsigned char);
using UTF8Encoder = void (*)(unsigned char, unsigned char (&)[4]);

// Outgoing line ends: an LF after each bare CR while the string has room, nothing cut.
void ToCRLFText(StringPtr s, CharConverter convert) {
    const int length = s[0];
    int room = CPPString::kMaxLength - length;
    Output out;
    for (int i = 1; i <= length; ++i) {
        out.Put(convert(s[i]));
        const bool bareCR = s[i] == kCR && (i == length || s[i + 1] != kLF);
        if (bareCR && room > 0) {
            out.Put(kLF);
            --room;
        }
    }
    out.CopyTo(s);
}

// Incoming line ends. The check for CR LF looks at the text as it came: a converted LF
// must not swallow the LF after it, or blank lines would vanish.
void FromCRLFText(StringPtr s, CharConverter convert) {
    const int length = s[0];
    int kept = 0;
    unsigned char previous = 0;
    for (int i = 1; i <= length; ++i) {
        const unsigned char c = s[i];
        if (c == kDot && i + 2 <= length && s[i + 1] == kDot && s[i + 2] == kDot) {
            s[++kept] = kEllipsis;
            i += 2;
        } else if (c == kLF) {
            if (previous != kCR)
                s[++kept] = kCR;
        } else {
            s[++kept] = convert(c);
        }
        previous = c;
    }
    s[0] = static_cast<unsigned char>(kept);
}

constexpr unsigned char kUnknownChar = '?';

bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 sequence these bytes begin (2 to 4, with its code point), or
// 0 when they begin none: a stray or overlong byte, a surrogate, a sequence cut short.
int UTF8SequenceLength(unsigned char first, unsigned char second, unsigned char third, unsigned char fourth,
                       char32_t& u) {
    if (first >= 0xC2 && first <= 0xDF && IsContinuation(second)) {
        u = ((first & 0x1Fu) << 6) | (second & 0x3Fu);
        return 2;
    }
    // The second byte's range rules out overlong forms, surrogates and code points past U+10FFFF.
    const unsigned char low = first == 0xE0 ? 0xA0 : first == 0xF0 ? 0x90 : 0x80;
    const unsigned char high = first == 0xED ? 0x9F : first == 0xF4 ? 0x8F : 0xBF;
    if (second < low || second > high || !IsContinuation(third))
        return 0;
    if (first >= 0xE0 && first <= 0xEF) {
        u = ((first & 0x0Fu) << 12) | ((second & 0x3Fu) << 6) | (third & 0x3Fu);
        return 3;
    }
    if (first >= 0xF0 && first <= 0xF4 && IsContinuation(fourth)) {
        u = ((first & 0x07u) << 18) | ((second & 0x3Fu) << 12) | ((third & 0x3Fu) << 6) | (fourth & 0x3Fu);
        return 4;
    }
    return 0;
}

void ToUTF8Text(StringPtr s, UTF8Encoder encode) {
    Output out;
    for (int i = 1; i <= s[0]; ++i) {
        unsigned char bytes[4];
        encode(s[i], bytes);
        for (const unsigned char b : bytes)
            if (b != 0)
                out.Put(b);
    }
    out.CopyTo(s);
}

}  // namespace

unsigned char MacToWindowsChar(unsigned char c) {
    return ThroughHighHalf(kMacToWindows, c);
}

unsigned char WindowsToMacChar(unsigned char c) {
    return ThroughHighHalf(kWindowsToMac, c);
}

unsigned char MacToDOSChar(unsigned char c) {
    // Every letter that converts lies in the upper half.
    if (c < 0x80)
        return c;
    for (const DOSLetter& letter : kDOSLetters)
        if (letter.mac == c)
            return letter.dos;
    return c;
}

unsigned char DOSToMacChar(unsigned char c) {
    if (c < 0x80)
        return c;
    for (const DOSLetter& letter : kDOSLetters)
        if (letter.dos == c)
            return letter.mac;
    return c;
}

void MacRomanCharToUTF8(unsigned char c, unsigned char (&bytes)[4]) {
    bytes[0] = c;
    bytes[1] = bytes[2] = bytes[3] = 0;
    if (c < 0x80)
        return;
    // Every upper-half character lies above U+007F and below U+FFFF: two or three bytes.
    const char16_t u = platform::MacRomanToUnicode(c);
    if (u < 0x800) {
        bytes[0] = static_cast<unsigned char>(0xC0 | (u >> 6));
        bytes[1] = static_cast<unsigned char>(0x80 | (u & 0x3F));
    } else {
        bytes[0] = static_cast<unsigned char>(0xE0 | (u >> 12));
        bytes[1] = static_cast<unsigned char>(0x80 | ((u >> 6) & 0x3F));
        bytes[2] = static_cast<unsigned char>(0x80 | (u & 0x3F));
    }
}

unsigned char UTF8ToMacRomanChar(unsigned char first, unsigned char second, unsigned char third,
                                 int& length, unsigned char fourth) {
    char32_t u = 0;
    length = UTF8SequenceLength(first, second, third, fourth, u);
    if (length == 0) {
        // Not UTF-8 at all: most likely Windows text, read as such.
        length = 1;
        return WindowsToMacChar(first);
    }
    unsigned char c = kUnknownChar;
    if (u <= 0xFFFF)
        platform::UnicodeToMacRoman(static_cast<char16_t>(u), c);
    return c;
}

void WindowsCharToUTF8(unsigned char c, unsigned char (&bytes)[4]) {
    MacRomanCharToUTF8(WindowsToMacChar(c), bytes);
}

unsigned char UTF8ToWindowsChar(unsigned char first, unsigned char second, unsigned char third,
                                int& length) {
    return MacToWindowsChar(UTF8ToMacRomanChar(first, second, third, length));
}

void MacRomanCharToUTF16(unsigned char c, unsigned char& low, unsigned char& high) {
    const char16_t u = UTF16Unit(c);
    low = static_cast<unsigned char>(u & 0xFF);
    high = static_cast<unsigned char>(u >> 8);
}

unsigned char UTF16ToMacRomanChar(unsigned char low, unsigned char high) {
    const char16_t u = static_cast<char16_t>(low | (high << 8));
    for (const unsigned char c : kUnicodeChars)
        if (UTF16Unit(c) == u)
            return c;
    return low;
}

void WindowsCharToUTF16(unsigned char c, unsigned char& low, unsigned char& high) {
    MacRomanCharToUTF16(WindowsToMacChar(c), low, high);
}

unsigned char UTF16ToWindowsChar(unsigned char low, unsigned char high) {
    return MacToWindowsChar(UTF16ToMacRomanChar(low, high));
}

void MacToWindowsPString(StringPtr s) {
    ToCRLFText(s, MacToWindowsChar);
}

void MacToDOSPString(StringPtr s) {
    ToCRLFText(s, MacToDOSChar);
}

void WindowsToMacPString(StringPtr s) {
    FromCRLFText(s, WindowsToMacChar);
}

void DOSToMacPString(StringPtr s) {
    FromCRLFText(s, DOSToMacChar);
}

void MacRomanToUTF8PString(StringPtr s) {
    ToUTF8Text(s, MacRomanCharToUTF8);
}

void UTF8ToMacRomanPString(StringPtr s) {
    const int length = s[0];
    int kept = 0;
    for (int i = 1; i <= length;) {
        const auto at = [&](int k) { return k <= length ? s[k] : static_cast<unsigned char>(0); };
        int used = 1;
        s[++kept] = UTF8ToMacRomanChar(s[i], at(i + 1), at(i + 2), used, at(i + 3));
        i += used;
    }
    s[0] = static_cast<unsigned char>(kept);
}

bool UTF8TextToMacRomanPString(std::string_view utf8, StringPtr dest) {
    const auto byteAt = [&](std::size_t k) { return k < utf8.size() ? static_cast<unsigned char>(utf8[k]) : 0; };
    int kept = 0;
    std::size_t i = 0;
    while (i < utf8.size() && kept < 255) {
        int used = 1;
        dest[++kept] = UTF8ToMacRomanChar(byteAt(i), byteAt(i + 1), byteAt(i + 2), used, byteAt(i + 3));
        i += static_cast<std::size_t>(used);
    }
    dest[0] = static_cast<unsigned char>(kept);
    return i >= utf8.size();
}

void WindowsToUTF8PString(StringPtr s) {
    ToUTF8Text(s, WindowsCharToUTF8);
}

void UTF8ToWindowsPString(StringPtr s) {
    UTF8ToMacRomanPString(s);
    MacToWindowsPString(s);
}

void MacToUTF16PString(StringPtr s) {
    MacToWindowsPString(s);
    WindowsToUTF16PString(s);
}

void WindowsToUTF16PString(StringPtr s) {
    Output out;
    // Whole code units only: half of one would be garbage to the reader.
    for (int i = 1; i <= s[0] && out.Room() >= 2; ++i) {
        unsigned char low, high;
        WindowsCharToUTF16(s[i], low, high);
        out.Put(low);
        out.Put(high);
    }
    out.CopyTo(s);
}

void UTF16ToMacPString(StringPtr s) {
    UTF16ToWindowsPString(s);
    WindowsToMacPString(s);
}

void UTF16ToWindowsPString(StringPtr s) {
    const int length = s[0];
    int kept = 0;
    for (int i = 1; i + 1 <= length; i += 2)
        s[++kept] = UTF16ToWindowsChar(s[i], s[i + 1]);
    s[0] = static_cast<unsigned char>(kept);
}

bool LooksLikeUTF8(ConstStringPtr s) {
    const auto at = [&](int k) { return k <= s[0] ? s[k] : static_cast<unsigned char>(0); };
    char32_t u = 0;
    for (int i = 1; i <= s[0]; ++i)
        if (UTF8SequenceLength(s[i], at(i + 1), at(i + 2), at(i + 3), u) != 0)
            return true;
    return false;
}

void CRToCRLFPString(StringPtr s) {
    RemoveLFPString(s);
    Output out;
    for (int i = 1; i <= s[0]; ++i) {
        out.Put(s[i]);
        if (s[i] == kCR)
            out.Put(kLF);
    }
    out.CopyTo(s);
}

void RemoveLFPString(StringPtr s) {
    int kept = 0;
    for (int i = 1; i <= s[0]; ++i)
        if (s[i] != kLF)
            s[++kept] = s[i];
    s[0] = static_cast<unsigned char>(kept);
}
