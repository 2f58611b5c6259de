/*
 * Checks the conversions between Mac Roman text and HTML entities in both directions, plus the
 * path from Windows text to entities. Inputs and results are compared as raw bytes, so accented
 * characters appear as hex escapes. The first test ties each entity name to one byte and back. The
 * later ones pin down what gets lost: characters without an entity, unknown names and text past
 * 255 characters.
 */
#include "framework/foundation/text/HTMLEntities.h"

#include "platform/text/MacRoman.h"
#include "tests/testing/PStringTesting.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

using testing_pstring::Bytes;
using testing_pstring::Conversion;
using testing_pstring::Convert;
using testing_pstring::ExpectConversions;
using testing_pstring::P;

namespace {

// Every name against the Unicode character it stands for, read through our Mac Roman chart.
TEST(HTMLEntities, EachNameStandsForItsCharacterBothWays) {
    // Two rows differ from the HTML standard: "&brvbar;" stands for the plain "|" and "&nbsp;" for
    // the ordinary space, so encoding a space gives "&nbsp;".
    struct Row {
        const char* name;
        char16_t unicode;
    } rows[] = {
        {"&AElig;", 0xC6},   {"&Aacute;", 0xC1}, {"&Acirc;", 0xC2},  {"&Agrave;", 0xC0},
        {"&Aring;", 0xC5},   {"&Atilde;", 0xC3}, {"&Auml;", 0xC4},   {"&Ccedil;", 0xC7},
        {"&Eacute;", 0xC9},  {"&Ecirc;", 0xCA},  {"&Egrave;", 0xC8}, {"&Euml;", 0xCB},
        {"&Iacute;", 0xCD},  {"&Icirc;", 0xCE},  {"&Igrave;", 0xCC}, {"&Iuml;", 0xCF},
        {"&Ntilde;", 0xD1},  {"&Oacute;", 0xD3}, {"&Ocirc;", 0xD4},  {"&Ograve;", 0xD2},
        {"&Oslash;", 0xD8},  {"&Otilde;", 0xD5}, {"&Ouml;", 0xD6},   {"&Uacute;", 0xDA},
        {"&Ucirc;", 0xDB},   {"&Ugrave;", 0xD9}, {"&Uuml;", 0xDC},   {"&aacute;", 0xE1},
        {"&acirc;", 0xE2},   {"&aelig;", 0xE6},  {"&agrave;", 0xE0}, {"&apos;", 0x27},
        {"&aring;", 0xE5},   {"&atilde;", 0xE3}, {"&auml;", 0xE4},   {"&brvbar;", '|'},
        {"&ccedil;", 0xE7},  {"&cent;", 0xA2},   {"&comma;", 0x2C},  {"&copy;", 0xA9},
        {"&deg;", 0xB0},     {"&dollar;", 0x24}, {"&eacute;", 0xE9}, {"&ecirc;", 0xEA},
        {"&egrave;", 0xE8},  {"&euml;", 0xEB},   {"&gt;", 0x3E},     {"&iacute;", 0xED},
        {"&icirc;", 0xEE},   {"&igrave;", 0xEC}, {"&iquest;", 0xBF}, {"&iuml;", 0xEF},
        {"&laquo;", 0xAB},   {"&lt;", 0x3C},     {"&mdash;", 0x2014}, {"&micro;", 0xB5},
        {"&middot;", 0xB7},  {"&nbsp;", ' '},    {"&ndash;", 0x2013}, {"&not;", 0xAC},
        {"&ntilde;", 0xF1},  {"&oacute;", 0xF3}, {"&ocirc;", 0xF4},  {"&ograve;", 0xF2},
        {"&oslash;", 0xF8},  {"&otilde;", 0xF5}, {"&ouml;", 0xF6},   {"&para;", 0xB6},
        {"&percnt;", 0x25},  {"&plusmn;", 0xB1}, {"&pound;", 0xA3},  {"&quot;", 0x22},
        {"&raquo;", 0xBB},   {"&reg;", 0xAE},    {"&sect;", 0xA7},   {"&szlig;", 0xDF},
        {"&tilde;", 0x2DC},  {"&trade;", 0x2122}, {"&uacute;", 0xFA}, {"&ucirc;", 0xFB},
        {"&ugrave;", 0xF9},  {"&uuml;", 0xFC},   {"&yen;", 0xA5},    {"&yuml;", 0xFF},
        {"&amp;", 0x26},
    };
    for (const Row& row : rows) {
        const std::string decoded = Convert(DecodeHTMLEntities, row.name);
        ASSERT_EQ(decoded.size(), 1u) << row.name;
        // The cast matters where char is signed: a byte such as 0x83 would otherwise reach the
        // chart as a negative number.
        EXPECT_EQ(platform::MacRomanToUnicode(static_cast<unsigned char>(decoded[0])), row.unicode) << row.name;
        EXPECT_EQ(Convert(EncodeHTMLEntities, decoded), row.name);
    }
}

TEST(HTMLEntities, EncodeKeepsLettersAndDigitsAndLeavesOutTheRest) {
    // Encoding loses text: "." and "/" vanish although they are plain ASCII, because they are
    // neither letters nor digits and have no entity.
    ExpectConversions(EncodeHTMLEntities, {
        {"\x83t\x8E 2024", "&Eacute;t&eacute;&nbsp;2024"},
        {"a.b/c", "abc"},
        {"R&D <b>", "R&amp;D&nbsp;&lt;b&gt;"},
        {"\xD2x\xD3\xDB\xCA", "x"},  // curly quotes, euro, no-break space: no entity
        {"a\rb", "ab"},
    });

    // Cut at 255, inside an entity if need be.
    std::string spaces;
    // 42 entities of 6 characters make 252, which leaves room for 3 more: "&nb".
    for (int i = 0; i < 42; ++i)
        spaces += "&nbsp;";
    EXPECT_EQ(Convert(EncodeHTMLEntities, std::string(50, ' ')), spaces + "&nb");
}

TEST(HTMLEntities, DecodeDropsWhatItDoesNotKnow) {
    // A name runs from "&" to the next ";" or to the end, and an unknown one disappears whole,
    // both marks included. The literal "\x86" "ber" is split because "b" and "e" would be read as
    // further hex digits.
    ExpectConversions(DecodeHTMLEntities, {
        {"&Uuml;ber", "\x86" "ber"},
        {"a &foo; b", "a  b"},
        {"&EACUTE;", ""},  // names are case-sensitive
        {"&amp;lt;", "&lt;"},  // decoded once only
        {"&nbsp;&brvbar;", " |"},
        {"x&;y", "xy"},
        {"&&amp;", ""},  // the first "&" gathers up to the ";"
        {"AT&T rocks", "AT"},  // no ";": to the end of the text
        {"caf&eacute", "caf"},
        {"plain", "plain"},
    });
}

TEST(HTMLEntities, WindowsTextGoesThroughMacRomanFirst) {
    // Byte 0xE9 is e acute in Windows text but E grave in Mac Roman, so encoding without the first
    // step would give "&Egrave;". The line break goes too, as it has no entity.
    EXPECT_EQ(Convert(WindowsToHTMLEntities, "\xE9t\xE9\r\n\xA9"), "&eacute;t&eacute;&copy;");
    // Windows' no-break space becomes ours, which has no entity.
    EXPECT_EQ(Convert(WindowsToHTMLEntities, "a\xA0" "b"), "ab");
}

}  // namespace
