#include "platform/text/MacRoman.h"

#include <gtest/gtest.h>

namespace {

TEST(MacRoman, EveryByteGoesThereAndBack) {
    for (int c = 0; c < 256; ++c) {
        unsigned char back = 0;
        ASSERT_TRUE(platform::UnicodeToMacRoman(platform::MacRomanToUnicode(static_cast<unsigned char>(c)), back)) << c;
        EXPECT_EQ(back, c);
    }
}

TEST(MacRoman, KnownCharacters) {
    struct Case {
        unsigned char mac;
        char16_t unicode;
    } cases[] = {
        {0x41, u'A'},    {0x8E, u'\u00E9'}, {0x83, u'\u00C9'}, {0xCA, u'\u00A0'}, {0xDB, u'\u20AC'},
        {0xC9, u'\u2026'}, {0xD2, u'\u201C'}, {0xA5, u'\u2022'}, {0xC3, u'\u221A'}, {0xF0, u'\uF8FF'},
        {0xBD, u'\u03A9'}, {0xD0, u'\u2013'}, {0xAA, u'\u2122'}, {0x00, u'\0'},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::MacRomanToUnicode(c.mac), c.unicode) << int(c.mac);
        unsigned char back = 0;
        EXPECT_TRUE(platform::UnicodeToMacRoman(c.unicode, back));
        EXPECT_EQ(back, c.mac);
    }
}

TEST(MacRoman, CharactersOutsideHaveNoByte) {
    unsigned char out = 0x55;
    for (char16_t u : {u'\u00A4', u'\u0100', u'\u4E2D', u'\uFFFD', u'\u2126'})
        EXPECT_FALSE(platform::UnicodeToMacRoman(u, out)) << int(u);
}

}  // namespace
