#include "platform/text/MacRoman.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <cstdint>
#include <map>
#include <optional>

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

// glibc's MACINTOSH converter, one byte at a time: an independent reading of the same table.
class GlibcMacintosh {
public:
    GlibcMacintosh() : mHandle(iconv_open("UCS-4BE", "MACINTOSH")) {}
    ~GlibcMacintosh() {
        if (IsOpen())
            iconv_close(mHandle);
    }
    GlibcMacintosh(const GlibcMacintosh&) = delete;
    GlibcMacintosh& operator=(const GlibcMacintosh&) = delete;

    bool IsOpen() const { return mHandle != reinterpret_cast<iconv_t>(-1); }

    std::optional<char32_t> Decode(unsigned char c) {
        char in = static_cast<char>(c);
        unsigned char out[8] = {};
        char* inAt = &in;
        char* outAt = reinterpret_cast<char*>(out);
        std::size_t inLeft = 1, outLeft = sizeof out;
        iconv(mHandle, nullptr, nullptr, nullptr, nullptr);
        if (iconv(mHandle, &inAt, &inLeft, &outAt, &outLeft) == static_cast<std::size_t>(-1) || inLeft != 0 ||
            sizeof out - outLeft != 4)
            return std::nullopt;
        return static_cast<char32_t>(std::uint32_t{out[0]} << 24 | std::uint32_t{out[1]} << 16 |
                                     std::uint32_t{out[2]} << 8 | out[3]);
    }

private:
    iconv_t mHandle;
};

TEST(MacRoman, EveryCodeAgreesWithGlibc) {
    GlibcMacintosh glibc;
    ASSERT_TRUE(glibc.IsOpen()) << "glibc has no MACINTOSH converter";
    // Where we part from glibc, on purpose. 0xDB: the euro (older glibc releases give the currency
    // sign U+00A4 of the table before the euro). 0xC6: INCREMENT, which glibc gives as the Greek
    // capital delta U+0394. 0xF0: the logo character, at the private-use code U+F8FF that the
    // published table and the texts of other systems use; glibc puts it at U+E01E.
    const std::map<unsigned char, char16_t> ours = {{0xDB, u'\u20AC'}, {0xC6, u'\u2206'}, {0xF0, u'\uF8FF'}};
    for (int code = 0; code < 256; ++code) {
        const auto c = static_cast<unsigned char>(code);
        const auto stated = ours.find(c);
        if (stated != ours.end()) {
            EXPECT_EQ(platform::MacRomanToUnicode(c), stated->second) << std::hex << code;
            continue;
        }
        const std::optional<char32_t> expected = glibc.Decode(c);
        ASSERT_TRUE(expected.has_value()) << std::hex << code;
        EXPECT_EQ(static_cast<char32_t>(platform::MacRomanToUnicode(c)), *expected)
            << std::hex << "code 0x" << code << ": ours U+" << int(platform::MacRomanToUnicode(c)) << ", glibc U+"
            << std::uint32_t{*expected};
    }
}

TEST(MacRoman, CharactersOutsideHaveNoByte) {
    unsigned char out = 0x55;
    for (char16_t u : {u'\u00A4', u'\u0100', u'\u4E2D', u'\uFFFD', u'\u2126'})
        EXPECT_FALSE(platform::UnicodeToMacRoman(u, out)) << int(u);
}

}  // namespace
