/*
 * Checks that ScrambleString and UnscrambleString undo each other in mode 1, copy their input in
 * mode 0 and give an empty string for the other modes tried. Fixed byte strings pin the scrambled
 * form, so a change that still round-trips but alters the stored bytes fails here. Texts are
 * Pascal strings, with the length in byte 0 and the characters from byte 1, and are compared
 * through Bytes. The longest length, 255, and output into the input buffer are covered too.
 */
#include "framework/foundation/io/Scrambler.h"

#include "tests/testing/PStringTesting.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

using testing_pstring::Bytes;
using testing_pstring::P;

namespace {

TEST(Scrambler, ModesCopyScrambleOrEmpty) {
    const CPPString plain = P("secret");
    Str255 out;
    ScrambleString(plain, 0, out);
    EXPECT_EQ(Bytes(out), "secret");
    UnscrambleString(plain, 0, out);
    EXPECT_EQ(Bytes(out), "secret");

    // Only the length byte is checked: with a length of 0, whatever follows in the buffer is not
    // part of the string.
    ScrambleString(plain, 2, out);
    EXPECT_EQ(out[0], 0);
    UnscrambleString(plain, -1, out);
    EXPECT_EQ(out[0], 0);

    ScrambleString(plain, 1, out);
    EXPECT_EQ(out[0], 6);
    EXPECT_NE(Bytes(out), "secret");
    ScrambleString(P(""), 1, out);
    EXPECT_EQ(out[0], 0);
}

// Stored passwords in every existing file were scrambled with these bytes: addend 0x4B, mask 0xC1
// (0x3E at even positions), each character after the first added to the plain one before it.
TEST(Scrambler, KnownScrambledBytes) {
    // Going back from "ab": 0x6D ^ 0xC1 = 0xAC, less 0x4B gives 0x61; 0xFD ^ 0x3E = 0xC3, less the
    // 0x61 just recovered gives 0x62. Unscrambling thus has to run from front to back.
    const struct {
        std::string plain, scrambled;
    } cases[] = {
        {"a", "\x6D"},                   // 0x61 + 0x4B = 0xAC, ^ 0xC1
        {"ab", "\x6D\xFD"},              // 0x61 + 0x62 = 0xC3, ^ 0x3E
        {"abc", "\x6D\xFD\x04"},         // 0x62 + 0x63 = 0xC5, ^ 0xC1
        {"secret", "\x7F\xE6\x09\xEB\x16\xE7"},
        {"\xFF\xFF", "\x8B\xC0"},        // the sums wrap at 256
        {"mot de passe \x8E", "\x79\xE2\x22\xAA\x45\xF7\x44\xAE\x10\xEA\x27\xE6\x44\x90"},
        {"", ""},
    };
    for (const auto& c : cases) {
        Str255 out;
        ScrambleString(P(c.plain), 1, out);
        EXPECT_EQ(Bytes(out), c.scrambled) << c.plain;
        UnscrambleString(P(c.scrambled), 1, out);
        EXPECT_EQ(Bytes(out), c.plain) << c.plain;
        // Mode 0 keeps either form as it is; other modes give nothing.
        ScrambleString(P(c.plain), 0, out);
        EXPECT_EQ(Bytes(out), c.plain);
        UnscrambleString(P(c.scrambled), 0, out);
        EXPECT_EQ(Bytes(out), c.scrambled);
        // 256 would turn into 0 and copy the text if the mode were narrowed to one byte.
        for (const int mode : {-1, 2, 256}) {
            ScrambleString(P(c.plain), mode, out);
            EXPECT_EQ(out[0], 0) << mode;
            UnscrambleString(P(c.scrambled), mode, out);
            EXPECT_EQ(out[0], 0) << mode;
        }
    }
}

TEST(Scrambler, KnownScrambledBytesOfTheLongestText) {
    // Plain byte i (0-based) is bits 16 to 23 of 1103515245 i + 12345 (32-bit): 00 C6 8C 53 ...
    CPPString plain;
    // Unsigned arithmetic wraps at 32 bits, and the cast keeps the low byte after the shift. For i
    // = 1 the sum is 0x41C67EA6, which gives 0xC6.
    for (std::uint32_t i = 0; i < 255; ++i)
        plain.GetPtr()[1 + i] = static_cast<unsigned char>((i * 1103515245u + 12345u) >> 16);
    plain.SetLength(255);
    const std::string scrambled =
        "\x8A\xF8\x93\xE1\xAD\xC6\x44\x2C\x5F\x14\x76\x7A\x11\x63\x2B\x48"
        "\xC2\xAE\xDD\x97\xF7\xFC\x8F\xE5\xA9\xCA\x40\x30\x5B\x19\x75\x7E"
        "\x0D\x67\x27\x4C\x3E\xB2\xD9\x9B\xF3\x80\x8A\xE6\xA5\xCE\xBC\x34"
        "\x57\x1D\x71\x02\x08\x68\x23\x51\x3D\xB6\xD5\x9F\xEF\x84\x86\xEA"
        "\xA1\xD3\xBB\x38\x52\x1E\x6D\x06\x04\x6C\x1F\x55\x39\xBA\xD0\xA0"
        "\xEB\x89\x85\xEE\x9D\xD7\xB7\x3C\x4E\x22\x69\x0B\x03\x70\x1B\x59"
        "\x35\xBE\xCC\xA4\xE7\x8D\x81\xF2\x98\xD8\xB3\xC0\x4A\x26\x65\x0F"
        "\x7F\x74\x16\x5A\x31\x43\xCB\xA8\xE3\x91\xFD\xF6\x94\xDC\xAF\xC5"
        "\x49\x2A\x60\x10\x7B\x78\x12\x5E\x2D\x47\xC7\xAC\xDE\x92\xF9\xFA"
        "\x90\xE0\xAB\xC9\x45\x2E\x5C\x14\x77\x7D\x11\x62\x29\x4B\xC3\xB0"
        "\xDA\x96\xF5\xFF\x8F\xE4\xA6\xCA\x41\x32\x58\x18\x73\x01\x0D\x66"
        "\x24\x4C\x3F\xB5\xD9\x9A\xF1\x83\x8B\xE8\xA2\xCE\xBD\x37\x57\x1C"
        "\x6E\x02\x09\x6A\x20\x50\x3B\xB9\xD5\x9E\xEC\x84\x87\xEC\x9E\xD2"
        "\xB9\x3B\x53\x20\x6A\x06\x05\x6F\x1F\x54\x37\xBD\xD1\xA2\xE8\x88"
        "\x83\xF1\x9D\xD6\xB4\x3C\x4F\x24\x66\x0A\x01\x73\x1B\x58\x32\xBE"
        "\xCD\xA7\xE7\x8C\xFF\xF5\x99\xDA\xB0\xC0\x4B\x29\x65\x0E\x7C";
    // A slip in the long literal stops the test here, before it can pass for a scrambling error.
    ASSERT_EQ(scrambled.size(), 255u);
    Str255 out;
    ScrambleString(plain, 1, out);
    EXPECT_EQ(Bytes(out), scrambled);
    UnscrambleString(P(scrambled), 1, out);
    EXPECT_EQ(Bytes(out), Bytes(plain));
}

TEST(Scrambler, NeighboursChainTheBytes) {
    // Equal plain characters do not give equal scrambled ones.
    Str255 out;
    // The results are 6D FC 03 FC. Bytes 1 and 3 share the mask 0xC1 and differ only because the
    // first adds 0x4B and the third adds its neighbour 0x61. Bytes 2 and 4 agree, so they are not
    // compared.
    ScrambleString(P("aaaa"), 1, out);
    EXPECT_NE(out[2], out[3]);
    EXPECT_NE(out[1], out[3]);
}

TEST(Scrambler, EveryByteRoundTrips) {
    CPPString all;
    // The values run from 255 down to 1. Zero does not fit in the 255 characters; it begins the
    // longest text above.
    for (int i = 0; i < 255; ++i)
        all.GetPtr()[1 + i] = static_cast<unsigned char>(255 - i);
    all.SetLength(255);
    Str255 scrambled, back;
    ScrambleString(all, 1, scrambled);
    ASSERT_EQ(scrambled[0], 255);
    UnscrambleString(scrambled, 1, back);
    EXPECT_EQ(Bytes(back), Bytes(all));

    // In place works too.
    CPPString same = P("motdepasse");
    // In place, the byte before the current one may already be scrambled when its plain value is
    // needed. It has to be kept aside, or the string walked from its end.
    ScrambleString(same, 1, same);
    UnscrambleString(same, 1, same);
    EXPECT_EQ(Bytes(same), "motdepasse");
}

}  // namespace
