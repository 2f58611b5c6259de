#include "framework/foundation/text/CharacterSets.h"

#include "platform/text/MacRoman.h"
#include "tests/testing/PStringTesting.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <string>
#include <vector>

using testing_pstring::Bytes;
using testing_pstring::Conversion;
using testing_pstring::Convert;
using testing_pstring::ExpectConversions;
using testing_pstring::P;
using namespace std::string_literals;

namespace {

// Windows-1252 code points of 0x80-0x9F (0 where undefined); from 0xA0 it is Latin-1.
constexpr char16_t kWindowsC1[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

char16_t WindowsToUnicode(unsigned char c) {
    return c >= 0x80 && c < 0xA0 ? kWindowsC1[c - 0x80] : c;
}

// Mac Roman codes whose character Windows-1252 lacks or gets in a form of its own.
const std::map<unsigned char, unsigned char> kMacToWindowsExceptions = {
    {0xA5, 0x2A}, {0xAD, 0x80}, {0xB0, 0x81}, {0xB2, 0x8D}, {0xB3, 0x8E}, {0xB6, 0x8F},
    {0xB7, 0x90}, {0xB8, 0xDE}, {0xB9, 0xFE}, {0xBA, 0x9D}, {0xBD, 0xA6}, {0xC3, 0x50},
    {0xC5, 0xB3}, {0xC6, 0xB9}, {0xCA, 0x20}, {0xD2, 0x22}, {0xD3, 0x22}, {0xD7, 0xBE},
    {0xDA, 0xBD}, {0xDE, 0x8A}, {0xDF, 0x9A}, {0xF0, 0xAD}, {0xF5, 0xD0}, {0xF9, 0xBC},
    {0xFA, 0xDD}, {0xFB, 0xD7}, {0xFD, 0x9E}, {0xFE, 0xF0}, {0xFF, 0xFD},
};

const std::map<unsigned char, unsigned char> kWindowsToMacExceptions = {
    {0x81, 0xB0}, {0x8A, 0xDE}, {0x8D, 0xB2}, {0x8E, 0xB3}, {0x8F, 0xB6}, {0x90, 0xB7},
    {0x9A, 0xDF}, {0x9D, 0xBA}, {0x9E, 0xFD}, {0xA4, 0xDB}, {0xA6, 0xBD}, {0xAD, 0xF0},
    {0xB2, 0xC3}, {0xB3, 0xC5}, {0xB9, 0xC6}, {0xBC, 0xF9}, {0xBD, 0xDA}, {0xBE, 0xD7},
    {0xD0, 0xF5}, {0xD7, 0xFB}, {0xDD, 0xFA}, {0xDE, 0xB8}, {0xF0, 0xFE}, {0xFD, 0xFF},
    {0xFE, 0xB9},
};

// The upper half of Mac Roman as Unicode, written out here so that the converters are checked
// against the character set itself rather than against their own table.
constexpr char32_t kMacRomanHighHalf[128] = {
    U'Ä', U'Å', U'Ç', U'É', U'Ñ', U'Ö', U'Ü', U'á', U'à', U'â', U'ä', U'ã', U'å', U'ç', U'é', U'è',
    U'ê', U'ë', U'í', U'ì', U'î', U'ï', U'ñ', U'ó', U'ò', U'ô', U'ö', U'õ', U'ú', U'ù', U'û', U'ü',
    U'†', U'°', U'¢', U'£', U'§', U'•', U'¶', U'ß', U'®', U'©', U'™', U'´', U'¨', U'≠', U'Æ', U'Ø',
    U'∞', U'±', U'≤', U'≥', U'¥', U'µ', U'∂', U'∑', U'∏', U'π', U'∫', U'ª', U'º', U'Ω', U'æ', U'ø',
    U'¿', U'¡', U'¬', U'√', U'ƒ', U'≈', U'∆', U'«', U'»', U'…', U'\u00A0', U'À', U'Ã', U'Õ', U'Œ', U'œ',
    U'–', U'—', U'“', U'”', U'‘', U'’', U'÷', U'◊', U'ÿ', U'Ÿ', U'⁄', U'€', U'‹', U'›', U'ﬁ', U'ﬂ',
    U'‡', U'·', U'‚', U'„', U'‰', U'Â', U'Ê', U'Á', U'Ë', U'È', U'Í', U'Î', U'Ï', U'Ì', U'Ó', U'Ô',
    U'\uF8FF', U'Ò', U'Ú', U'Û', U'Ù', U'ı', U'ˆ', U'˜', U'¯', U'˘', U'˙', U'˚', U'¸', U'˝', U'˛', U'ˇ',
};

// The UTF-8 bytes of a code point.
std::string EncodeUTF8(char32_t u) {
    std::string out;
    if (u < 0x80) {
        out += static_cast<char>(u);
    } else if (u < 0x800) {
        out += static_cast<char>(0xC0 | (u >> 6));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
        out += static_cast<char>(0xE0 | (u >> 12));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (u >> 18));
        out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    }
    return out;
}

// The Mac Roman characters that have a UTF-16 form of their own.
const std::vector<unsigned char> kUnicodeChars = {
    0x80, 0x82, 0x83, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8A, 0x8B, 0x8C, 0x8D, 0x8E, 0x8F,
    0x90, 0x91, 0x92, 0x93, 0x94, 0x95, 0x97, 0x98, 0x99, 0x9A, 0x9B, 0x9C, 0x9D, 0x9E,
    0x9F, 0xA1, 0xA3, 0xA4, 0xA5, 0xA8, 0xA9, 0xAC, 0xB1, 0xB4, 0xBE, 0xC0, 0xC7, 0xC8,
    0xCB, 0xCC, 0xCD, 0xDB, 0xE5, 0xE6, 0xE7, 0xE8, 0xE9, 0xEA, 0xEB, 0xEC, 0xED, 0xEE,
    0xEF, 0xF1, 0xF2, 0xF3, 0xF4,
};

std::string UTF8Of(unsigned char c) {
    unsigned char bytes[4];
    MacRomanCharToUTF8(c, bytes);
    std::string out;
    for (const unsigned char b : bytes)
        if (b != 0)
            out += static_cast<char>(b);
    return out;
}

char16_t UTF16Of(unsigned char c) {
    unsigned char low = 0, high = 0;
    MacRomanCharToUTF16(c, low, high);
    return static_cast<char16_t>(low | (high << 8));
}

using CharConverter = unsigned char (*)(unsigned char);
using Chart = char16_t (*)(unsigned char);

// Every code converts to the same character in the other chart, or to its listed exception.
void ExpectSameCharacterOrException(CharConverter convert, Chart from, Chart to,
                                    const std::map<unsigned char, unsigned char>& exceptions) {
    for (int c = 0; c < 256; ++c) {
        const auto code = static_cast<unsigned char>(c);
        const auto exception = exceptions.find(code);
        if (exception != exceptions.end())
            EXPECT_EQ(convert(code), exception->second) << std::hex << c;
        else
            EXPECT_EQ(to(convert(code)), from(code)) << std::hex << c;
    }
}

TEST(WindowsCharacters, SameCharacterUnlessListedOtherwise) {
    ExpectSameCharacterOrException(MacToWindowsChar, platform::MacRomanToUnicode, WindowsToUnicode,
                                   kMacToWindowsExceptions);
    ExpectSameCharacterOrException(WindowsToMacChar, WindowsToUnicode, platform::MacRomanToUnicode,
                                   kWindowsToMacExceptions);
    // The currency sign and the euro both come in as our euro; the no-break space as ours.
    EXPECT_EQ(WindowsToMacChar(0x80), 0xDB);
    EXPECT_EQ(WindowsToMacChar(0xA0), 0xCA);
}

// Whatever maps one-to-one must come back unchanged.
TEST(WindowsCharacters, OneToOneMacCodesSurviveTheRoundTrip) {
    std::map<unsigned char, int> hits;
    for (int c = 0; c < 256; ++c)
        ++hits[MacToWindowsChar(static_cast<unsigned char>(c))];
    int oneToOne = 0;
    for (int c = 0; c < 256; ++c) {
        const auto mac = static_cast<unsigned char>(c);
        if (hits[MacToWindowsChar(mac)] != 1)
            continue;
        ++oneToOne;
        EXPECT_EQ(WindowsToMacChar(MacToWindowsChar(mac)), mac) << std::hex << c;
    }
    // Shared: "*" and the bullet, "P" and the square root, the space and the no-break
    // space, '"' and both curly quotes, the euro and not-equal.
    EXPECT_EQ(oneToOne, 256 - 11);
}

TEST(WindowsCharacters, WindowsCodesComeBackUnlessTheirMacCharacterFallsBackToASCII) {
    std::vector<int> lost;
    for (int c = 0; c < 256; ++c)
        if (MacToWindowsChar(WindowsToMacChar(static_cast<unsigned char>(c))) != c)
            lost.push_back(c);
    // Curly quotes, bullet, no-break space and "²" (which takes the square root's code);
    // the currency sign returns as the euro.
    EXPECT_EQ(lost, (std::vector<int>{0x93, 0x94, 0x95, 0xA0, 0xA4, 0xB2}));
}

TEST(DOSCharacters, OnlyTheTableLettersChangeBothWays) {
    const std::map<unsigned char, unsigned char> letters = {
        {0x80, 0x8E}, {0x81, 0x8F}, {0x82, 0x80}, {0x83, 0x90}, {0x84, 0xA5}, {0x85, 0x99},
        {0x86, 0x81}, {0x87, 0xA0}, {0x88, 0x85}, {0x89, 0x83}, {0x8A, 0x84}, {0x8C, 0x86},
        {0x8D, 0x87}, {0x8E, 0x82}, {0x8F, 0x8A}, {0x90, 0x88}, {0x91, 0xEB}, {0x92, 0xA1},
        {0x96, 0xA4}, {0x97, 0xA2}, {0x99, 0x93}, {0x9A, 0x94}, {0x9D, 0x97}, {0x9E, 0x96},
    };
    std::map<unsigned char, unsigned char> back;
    for (const auto& [mac, dos] : letters)
        back[dos] = mac;
    for (int c = 0; c < 256; ++c) {
        const auto code = static_cast<unsigned char>(c);
        EXPECT_EQ(MacToDOSChar(code), letters.contains(code) ? letters.at(code) : code) << std::hex << c;
        EXPECT_EQ(DOSToMacChar(code), back.contains(code) ? back.at(code) : code) << std::hex << c;
    }
    // The code page's own ë stays as it is.
    EXPECT_EQ(DOSToMacChar(0x89), 0x89);
}

TEST(DOSCharacters, StringsConvertLineEndsAndDots) {
    EXPECT_EQ(Convert(MacToDOSPString, "\x8E" "t\x8E\r"), "\x82t\x82\r\n");
    EXPECT_EQ(Convert(DOSToMacPString, "\x82t\x82\r\n..."), "\x8E" "t\x8E\r\xC9");
}

// Both ways over the whole set: each character goes out as its own UTF-8 form and that form comes
// back as the character, read whole.
TEST(UTF8Characters, EveryMacRomanCharacterBothWays) {
    for (int c = 0; c < 256; ++c) {
        const auto mac = static_cast<unsigned char>(c);
        const std::string utf8 = EncodeUTF8(c < 0x80 ? char32_t(c) : kMacRomanHighHalf[c - 0x80]);
        if (c != 0) {
            EXPECT_EQ(UTF8Of(mac), utf8) << std::hex << c;
        }
        const auto at = [&](std::size_t i) { return static_cast<unsigned char>(i < utf8.size() ? utf8[i] : 0); };
        int length = 0;
        EXPECT_EQ(UTF8ToMacRomanChar(at(0), at(1), at(2), length, at(3)), mac) << std::hex << c;
        EXPECT_EQ(length, static_cast<int>(utf8.size())) << std::hex << c;
    }
}

TEST(UTF8Characters, OtherSequencesAreOneUnknownCharacterAndStrayBytesWindows) {
    struct Case {
        unsigned char first, second, third, fourth;
        unsigned char mac;
        int length;
    } cases[] = {
        {0xC3, 0xA9, 0x00, 0x00, 0x8E, 2},
        {0xE9, 0x00, 0x00, 0x00, 0x8E, 1},  // é in Windows-1252
        {0xE2, 0x82, 0xAC, 0x00, 0xDB, 3},
        {0xE2, 0x82, 0x00, 0x00, 0x89, 1},  // cut short: â
        {0xC5, 0x90, 0x00, 0x00, '?', 2},   // Ő: UTF-8 that Mac Roman lacks, read whole
        {0xF0, 0x9F, 0x98, 0x80, '?', 4},   // a character beyond the 16-bit range
        {0xF0, 0x9F, 0x98, 0x00, 0xFE, 1},  // the same cut short: ð
        {0xC0, 0x80, 0x00, 0x00, 0xCB, 1},  // an overlong form is no UTF-8: À
        {0xED, 0xA0, 0x80, 0x00, 0x92, 1},  // nor a surrogate: í
        {0x80, 0x00, 0x00, 0x00, 0xDB, 1},  // the Windows euro
        {'A', 'B', 'C', 'D', 'A', 1},
    };
    for (const Case& c : cases) {
        int length = 0;
        EXPECT_EQ(UTF8ToMacRomanChar(c.first, c.second, c.third, length, c.fourth), c.mac)
            << std::hex << int(c.first) << " " << int(c.second);
        EXPECT_EQ(length, c.length) << std::hex << int(c.first) << " " << int(c.second);
    }
}

// Labels of an ordinary French export, once read byte by byte as Windows text.
TEST(UTF8Strings, FrenchLabelsKeepEveryCharacterMacRomanHas) {
    ExpectConversions(UTF8ToMacRomanPString, {
        {"\xC5\x92uvres sociales \xE2\x80\x93 No\xC3\xABl", "\xCEuvres sociales \xD0 No\x91l"},
        {"Caf\xC3\xA9 de l\xE2\x80\x99\xC3\x89toile", "Caf\x8E de l\xD5\x83toile"},
        {"B\xC5\x93uf", "B\xCFuf"},
        {"s\xC3\xA9jour\xE2\x80\xA6", "s\x8Ejour\xC9"},
        {"\xC3\x86r\xC3\xB8 \xE2\x80\x94 \xC5\x93", "\xAEr\xBF \xD1 \xCF"},
        {"Gda\xC5\x84sk \xF0\x9F\x98\x80", "Gda?sk ?"},
    });
}

TEST(UTF8Characters, WindowsGoesThroughMacRoman) {
    unsigned char bytes[4];
    WindowsCharToUTF8(0x80, bytes);
    EXPECT_EQ(std::string(bytes, bytes + 4), "\xE2\x82\xAC\0"s);
    int length = 0;
    EXPECT_EQ(UTF8ToWindowsChar(0xC3, 0xA9, 0x00, length), 0xE9);
    EXPECT_EQ(length, 2);
}

TEST(UTF16Characters, CodeUnitsBothWays) {
    struct Case {
        unsigned char mac;
        char16_t unit;
    } cases[] = {
        {0xF2, 0x00DA},  // Ú
        {0xF4, 0x00D9},  // Ù
        {0x8E, 0x00E9},  // é
        {0xA5, 0x00B7},  // the bullet as the middle dot
        {0xDB, 0x20AC},  // euro
        {0xD0, 0x00D0},  // not in the table: its own byte
        {0x81, 0x0081},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UTF16Of(c.mac), c.unit) << std::hex << int(c.mac);
        EXPECT_EQ(UTF16ToMacRomanChar(c.unit & 0xFF, c.unit >> 8), c.mac) << std::hex << int(c.mac);
    }
    for (const unsigned char mac : kUnicodeChars)
        EXPECT_EQ(UTF16ToMacRomanChar(UTF16Of(mac) & 0xFF, UTF16Of(mac) >> 8), mac) << std::hex << int(mac);
    // An unknown code unit gives its low byte.
    EXPECT_EQ(UTF16ToMacRomanChar(0x22, 0x20), 0x22);

    unsigned char low = 0, high = 0;
    WindowsCharToUTF16(0xE9, low, high);
    EXPECT_EQ(low, 0xE9);
    EXPECT_EQ(high, 0x00);
    EXPECT_EQ(UTF16ToWindowsChar(0xAC, 0x20), 0x80);
}

TEST(LineEnds, MacToWindowsAddsLFAfterEachBareCR) {
    ExpectConversions(MacToWindowsPString, {
        {"a\rb", "a\r\nb"},
        {"a\r", "a\r\n"},
        {"a\r\nb", "a\r\nb"},
        {"\r\r", "\r\n\r\n"},
        {"caf\x8E \xD2x\xD3\xCA", "caf\xE9 \"x\" "},
    });

    // Only as long as the string is shorter than 255: nothing is cut.
    const std::string x250(250, 'x');
    EXPECT_EQ(Convert(MacToWindowsPString, x250 + "\rA\rB"), x250 + "\r\nA\rB");
    EXPECT_EQ(Convert(MacToWindowsPString, "x" + x250 + "\rA\rB"), "x" + x250 + "\rA\rB");
}

TEST(LineEnds, WindowsToMacTakesCRAndTheEllipsis) {
    ExpectConversions(WindowsToMacPString, {
        {"x...y", "x\xC9y"},
        {"....", "\xC9."},
        {"..", ".."},
        {"a\r\nb", "a\rb"},
        {"a\nb", "a\rb"},
        {"a\n\nb", "a\r\rb"},  // a blank line stays
        {"\r\r\n", "\r\r"},
        {"\xA0\x93\xE9", "\xCA\xD2\x8E"},
    });
}

TEST(LineEnds, CRToCRLFAndRemoveLF) {
    EXPECT_EQ(Convert(RemoveLFPString, "a\n\nb\r\n"), "ab\r");
    EXPECT_EQ(Convert(CRToCRLFPString, "a\nb\r\nc\r"), "ab\r\nc\r\n");
    // The result is cut at 255 rather than the LF left out.
    const std::string x254(254, 'x');
    EXPECT_EQ(Convert(CRToCRLFPString, "\r" + x254), "\r\n" + x254.substr(1));
}

TEST(UTF8Strings, MacRomanBothWays) {
    EXPECT_EQ(Convert(MacRomanToUTF8PString, "\x8E"), "\xC3\xA9");
    EXPECT_EQ(Convert(MacRomanToUTF8PString, "\xD0"), "\xE2\x80\x93");
    EXPECT_EQ(Convert(MacRomanToUTF8PString, "a\0b"s), "ab");  // zero bytes are never written

    ExpectConversions(UTF8ToMacRomanPString, {
        {"\xC3\xA9", "\x8E"},
        {"\xE9", "\x8E"},
        {"\xE2\x82\xAC", "\xDB"},
        {"caf\xC3\xA9 \xE2\x82\xAC", "caf\x8E \xDB"},
        {"a\xE2\x82", "a\x89\xE2"},  // a sequence cut by the end is read byte by byte
    });

    const std::string french = "\x83t\x8E \x88 l'h\x99pital, 12 \xDB \xA5 \xC7oui\xC8 \xD0 l\xD5" "\xCE" "uvre\xC9";
    EXPECT_EQ(Convert(UTF8ToMacRomanPString, Convert(MacRomanToUTF8PString, french)), french);
}

TEST(UTF8Strings, CutAt255EvenInsideASequence) {
    const std::string utf8 = Convert(MacRomanToUTF8PString, std::string(200, '\x8E'));
    ASSERT_EQ(utf8.size(), 255u);
    EXPECT_EQ(utf8.substr(250), "\xC3\xA9\xC3\xA9\xC3");
}

TEST(UTF8Strings, WindowsBothWays) {
    EXPECT_EQ(Convert(WindowsToUTF8PString, "\xE9\x80"), "\xC3\xA9\xE2\x82\xAC");
    EXPECT_EQ(Convert(UTF8ToWindowsPString, "\xC3\xA9\r"), "\xE9\r\n");
}

TEST(UTF16Strings, TwoBytesACharacterLowFirst) {
    EXPECT_EQ(Convert(WindowsToUTF16PString, "a\xE9\x80"), "a\0\xE9\0\xAC\x20"s);
    const std::string unicode = Convert(MacToUTF16PString, "\x8E\r");
    EXPECT_EQ(unicode, "\xE9\0\r\0\n\0"s);
    EXPECT_EQ(Convert(UTF16ToMacPString, unicode), "\x8E\r");
    EXPECT_EQ(Convert(UTF16ToWindowsPString, "\xAC\x20" "a\0b"s), "\x80" "a");  // lone last byte dropped

    // Whole code units only.
    EXPECT_EQ(Convert(WindowsToUTF16PString, std::string(200, 'z')).size(), 254u);
}

TEST(UTF8Guess, AWellFormedSequenceOfTwoBytesOrMore) {
    struct Case {
        std::string text;
        bool utf8;
    } cases[] = {
        {"caf\xC3\xA9", true}, {"\xC2\xB0", true},  {"\xE2\x82\xAC", true}, {"B\xC5\x93uf", true},
        {"\xF0\x9F\x98\x80", true}, {"\xE0", false}, {"\xE2\x82", false},     {"\xE0 la", false},
        {"caf\xE9", false},    {"plain", false},    {"", false},             {"\xC4\xE1", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LooksLikeUTF8(P(c.text)), c.utf8) << c.text;
}

TEST(UTF8Characters, AWholeTextTellsWhenItWasCut) {
    const std::string accented = "soci\xC3\xA9t\xC3\xA9";
    const struct {
        std::string utf8;
        bool whole;
        std::string macRoman;
    } cases[] = {
        {"", true, ""},
        {accented, true, "soci\x8Et\x8E"},
        {std::string(254, 'a') + "\xC3\xA9", true, std::string(254, 'a') + "\x8E"},
        {std::string(255, 'a') + "\xC3\xA9", false, std::string(255, 'a')},
    };
    for (const auto& c : cases) {
        Str255 text;
        EXPECT_EQ(UTF8TextToMacRomanPString(c.utf8, text), c.whole) << c.utf8.size();
        EXPECT_EQ(Bytes(text), c.macRoman) << c.utf8.size();
    }
}

}  // namespace
