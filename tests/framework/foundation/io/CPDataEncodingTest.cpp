/*
 * Checks how integers, dates and text are converted between the native form and the forms of other
 * platforms. A descriptor holds three numbers, all 1 for native data, and a different value in any
 * one of them calls for conversion. Dates move between two origins, and 0 is kept apart to mean no
 * date. Text conversion also changes line ends, and some directions leave the bytes as they are.
 */
#include "framework/foundation/io/CPDataEncoding.h"

#include "tests/testing/PStringTesting.h"

#include <gtest/gtest.h>

using testing_pstring::Bytes;
using testing_pstring::P;

namespace {

TEST(CPDataEncoding, NamedDescriptorsAndTests) {
    EXPECT_FALSE(CPDataEncoding::NeedsConversion(CPDataEncoding::Native()));
    // Each descriptor departs from the native one in a single number, so a test that ignored one
    // of the three would be caught.
    for (CPDataEncoding e : {CPDataEncoding{2, 1, 1}, CPDataEncoding{1, 2, 1}, CPDataEncoding{1, 1, 2}})
        EXPECT_TRUE(CPDataEncoding::NeedsConversion(e));
    EXPECT_TRUE(CPDataEncoding::Differs(CPDataEncoding::Native(), CPDataEncoding::BigEndian()));
    EXPECT_FALSE(CPDataEncoding::Differs(CPDataEncoding::Windows(), CPDataEncoding{1, 2, 2}));
    EXPECT_TRUE(CPDataEncoding::SwapsIntegers(CPDataEncoding{3, 1, 1}));
    EXPECT_TRUE(CPDataEncoding::SwapsIntegers(CPDataEncoding::BigEndian()));
    EXPECT_FALSE(CPDataEncoding::SwapsIntegers(CPDataEncoding::Windows()));
    const CPDataEncoding fresh;
    EXPECT_FALSE(CPDataEncoding::NeedsConversion(fresh));
}

TEST(CPDataEncoding, DatesShiftBetweenOriginsAndZeroStays) {
    // Native dates count seconds from 1904 and Windows ones from 1970. The 24107 days between them
    // are the 2082844800 seconds used below.
    const CPDataEncoding win = CPDataEncoding::Windows();
    EXPECT_EQ(CPDataEncoding::EncodeDate(0, win), 0u);
    EXPECT_EQ(CPDataEncoding::DecodeDate(0, win), 0u);
    // 1 January 1970 encodes to 0, which then means no date.
    EXPECT_EQ(CPDataEncoding::EncodeDate(2082844800u, win), 0u);
    // This one date doesn't survive the round trip: it encodes to 0, and 0 decodes to 0 rather
    // than back to 1970.
    EXPECT_EQ(CPDataEncoding::DecodeDate(CPDataEncoding::EncodeDate(2082844800u, win), win), 0u);
    EXPECT_EQ(CPDataEncoding::EncodeDate(2082844801u, win), 1u);
    EXPECT_EQ(CPDataEncoding::DecodeDate(1u, win), 2082844801u);
    EXPECT_EQ(CPDataEncoding::EncodeDate(1234u, CPDataEncoding::BigEndian()), 1234u);
    // Modulo 2^32: a date before 1970 wraps.
    EXPECT_EQ(CPDataEncoding::EncodeDate(100u, win), 100u - 2082844800u);
    // With the same origin on both sides nothing is shifted.
    EXPECT_EQ(ConvertDateEpoch(5u, 2, 2), 5u);
    EXPECT_EQ(CPDataEncoding::ConvertDate(1u, win, CPDataEncoding::Native()), 2082844801u);
}

TEST(CPDataEncoding, CharsetsConvertOnlyOutOfMacRomanAndWindows) {
    CPPString s = P("caf\x8E\r");
    CPDataEncoding::EncodeString(s, CPDataEncoding::Windows());
    // The lone CR of the native text becomes CR LF on the way out, and decoding folds it back to
    // CR, so the text's length changes both ways.
    EXPECT_EQ(Bytes(s), "caf\xE9\r\n");
    CPDataEncoding::DecodeString(s, CPDataEncoding::Windows());
    EXPECT_EQ(Bytes(s), "caf\x8E\r");

    CPPString utf8 = P("\xC3\xA9");
    ConvertCharset(utf8, 3, 1);
    // Going from charset 3 to 1 leaves the UTF-8 bytes alone, although the opposite direction,
    // tested below, does convert.
    EXPECT_EQ(Bytes(utf8), "\xC3\xA9");
    CPDataEncoding::DecodeStringFrom(utf8, 3);
    EXPECT_EQ(Bytes(utf8), "\xC3\xA9");

    CPPString toUtf8 = P("\x8E");
    CPDataEncoding::EncodeStringTo(toUtf8, 3);
    EXPECT_EQ(Bytes(toUtf8), "\xC3\xA9");
    CPPString toUtf16 = P("a\r");
    CPDataEncoding::EncodeStringTo(toUtf16, 4);
    // Each character takes two bytes, low byte first, and the CR again gains an LF. The explicit
    // length of 6 is needed because the text holds zero bytes.
    EXPECT_EQ(Bytes(toUtf16), std::string("a\0\r\0\n\0", 6));
    CPPString windowsToUtf16 = P("\xE9");
    ConvertCharset(windowsToUtf16, 2, 4);
    EXPECT_EQ(Bytes(windowsToUtf16), std::string("\xE9\0", 2));

    CPPString same = P("\x8E");
    ConvertCharset(same, 1, 1);
    EXPECT_EQ(Bytes(same), "\x8E");
}

TEST(CPDataEncoding, SingleCharacters) {
    EXPECT_EQ(CPDataEncoding::EncodeChar(0x8E, CPDataEncoding::Windows()), 0xE9);
    EXPECT_EQ(CPDataEncoding::DecodeChar(0xE9, CPDataEncoding::Windows()), 0x8E);
    // The UTF-8 form of this character takes two bytes and can't fit in one, so the input comes
    // back unchanged.
    EXPECT_EQ(CPDataEncoding::EncodeCharTo(0x8E, 3), 0x8E);
    EXPECT_EQ(ConvertCharsetChar(0x8E, 1, 2), 0xE9);
    EXPECT_EQ(ConvertCharsetChar(0xE9, 2, 1), 0x8E);
    EXPECT_EQ(ConvertCharsetChar(0xE9, 3, 1), 0xE9);
}

TEST(CPDataEncoding, Swaps) {
    EXPECT_EQ(SwapInt16(0x0102), 0x0201);
    EXPECT_EQ(SwapInt32(0x01020304u), 0x04030201u);
    EXPECT_EQ(SwapInt64(0x0102030405060708ull), 0x0807060504030201ull);
}

}  // namespace
