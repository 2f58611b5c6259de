/*
 * Checks three sets of Base64 routines that differ in how they break lines and in what they do
 * with characters outside the alphabet. The Base64Own decoder skips such characters, the
 * Base64Codec one skips them or rejects the whole text depending on a flag, and the Base64Stored
 * one stops at the first. The stored pair also writes into buffers that the caller sizes
 * beforehand with the matching length function. A separate test covers comparing the start and end
 * of a byte vector.
 */
#include "framework/foundation/io/Base64.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

ByteVector B(const std::string& s) {
    return ByteVector(s.begin(), s.end());
}

std::string S(const ByteVector& v) {
    return std::string(v.begin(), v.end());
}

TEST(Base64Own, EncodesGroupsWithPadding) {
    struct Case {
        std::string in, out;
    } cases[] = {{"Hi!", "SGkh"}, {"Hi", "SGk="}, {"H", "SA=="}, {"", ""}, {"Hi!Hi", "SGkhSGk="}};
    for (const Case& c : cases)
        EXPECT_EQ(Base64Encoding(B(c.in)), c.out) << c.in;
}

TEST(Base64Own, LineLengthRoundsUpToWholeGroupsAndBreaksAfterTheLast) {
    EXPECT_EQ(Base64EncodingWithLineLength(B("Hi!Hi!"), 4), "SGkh\nSGkh\n");
    EXPECT_EQ(Base64EncodingWithLineLength(B("Hi!Hi!H"), 4), "SGkh\nSGkh\nSA==\n");
    // A length of 6 is rounded up to 8 characters, two groups. The last line holds only 4 of them
    // and gets no LF, whereas with a length of 4 the same last group fills its line and gets one.
    EXPECT_EQ(Base64EncodingWithLineLength(B("Hi!Hi!H"), 6), "SGkhSGkh\nSA==");
    // 76 is a multiple of 4: 57 bytes fill one line exactly, which then ends with LF.
    const std::string line = Base64EncodingWithLineLength(ByteVector(57, 0x41), 76);
    EXPECT_EQ(line.size(), 77u);
    EXPECT_EQ(line.back(), '\n');
    const std::string two = Base64EncodingWithLineLength(ByteVector(60, 0x41), 76);
    EXPECT_EQ(two.find('\n'), 76u);
    // 60 bytes make 80 characters: a full line of 76, its LF, and a short line of 4 without one.
    EXPECT_EQ(two.size(), 76u + 1 + 4);
}

TEST(Base64Own, DecoderSkipsStrangersAndStopsAtPadding) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"SGkh", "Hi!"},   {"SG\nkh", "Hi!"}, {"SGk=", "Hi"},     {"SA==", "H"},
        {"SGk", ""},       {"SGkhSG", "Hi!"},  // an incomplete group without "=" is dropped
        {"SGkh=SGkh", "Hi!"},                  // "=" ends the text
        {" S G k h ", "Hi!"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(S(DataWithBase64EncodedString(c.in.c_str())), c.out) << c.in;
    EXPECT_TRUE(DataWithBase64EncodedString(nullptr).empty());
    // One sextet before "=" still writes one byte.
    EXPECT_EQ(DataWithBase64EncodedString("SGkhS=").size(), 4u);
}

TEST(Base64Codec, SixtyFourCharacterLinesSeparatedByCrLf) {
    ByteVector data(100);
    // Multiplying by 7 and keeping the low byte spreads the data over the whole byte range, high
    // bits included: index 37 gives 259, stored as 3.
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<std::uint8_t>(i * 7);
    const std::string text = EncodeBase64ToString(data);
    // 100 bytes make 34 groups, or 136 characters, in lines of 64, 64 and 8. Two CRLF pairs add 4
    // and stand at 64 and at 64 + 2 + 64 = 130, so the last line starts at 132.
    ASSERT_EQ(text.size(), 136u + 4);
    EXPECT_EQ(text.substr(64, 2), "\r\n");
    EXPECT_EQ(text.substr(130, 2), "\r\n");
    EXPECT_EQ(text.size() - 132, 8u);
    EXPECT_EQ(DecodeBase64ToData(text), data);
    EXPECT_EQ(EncodeBase64ToStringWithNewlines(data, false).size(), 136u);
}

TEST(Base64Codec, WithoutTheFlagStrangersGiveNothing) {
    EXPECT_EQ(S(DecodeBase64ToDataWithNewlines("SGkh\r\nSGk=", true)), "Hi!Hi");
    // With the flag off, one foreign character voids the whole text; the groups decoded before it
    // are not returned. The same goes for a misplaced "=" and for an unfinished group.
    EXPECT_TRUE(DecodeBase64ToDataWithNewlines("SGkh\r\nSGk=", false).empty());
    EXPECT_EQ(S(DecodeBase64ToDataWithNewlines("SGkhSGk=", false)), "Hi!Hi");
    EXPECT_TRUE(DecodeBase64ToDataWithNewlines("SG=h", false).empty());
    EXPECT_TRUE(DecodeBase64ToDataWithNewlines("SGk", false).empty());
    EXPECT_TRUE(DecodeBase64ToDataWithNewlines("S===", false).empty());
}

TEST(Base64Bytes, PrefixAndSuffixTests) {
    const ByteVector data = B("%PDF-1.4 ... %%EOF");
    EXPECT_TRUE(HasPrefixBytes(data, "%PDF", 4));
    EXPECT_FALSE(HasPrefixBytes(data, "%PDX", 4));
    EXPECT_TRUE(HasSuffixBytes(data, "%%EOF", 5));
    EXPECT_FALSE(HasSuffixBytes(data, "%PDF", 4));
    // An empty or null pattern never matches here, and a pattern longer than the data answers
    // false.
    EXPECT_FALSE(HasPrefixBytes(data, "%PDF", 0));
    EXPECT_FALSE(HasPrefixBytes(data, nullptr, 4));
    EXPECT_FALSE(HasPrefixBytes(B("ab"), "abc", 3));
    EXPECT_FALSE(HasSuffixBytes(B("ab"), "abc", 3));
}

}  // namespace

namespace {

TEST(Base64Stored, EncodeFillsTheLastGroupAndTerminates) {
    struct Case {
        std::string in, out;
    } cases[] = {{"Hi!", "SGkh"}, {"Hi", "SGk="}, {"H", "SA=="}, {"", ""}};
    for (const Case& c : cases) {
        const std::size_t room = Base64EncodedLength(c.in.size());
        // The length includes the closing zero byte, so even empty input needs room for 1.
        EXPECT_EQ(room, c.out.size() + 1);
        // Filling with '#' makes a missing terminator visible: c_str() would then run on into the
        // filler and differ from the expected text.
        std::string out(room, '#');
        const std::size_t written =
            Base64Encode(reinterpret_cast<const std::uint8_t*>(c.in.data()), c.in.size(), out.data());
        EXPECT_EQ(written, c.out.size() + 1) << c.in;
        EXPECT_EQ(out.c_str(), c.out) << c.in;
    }
}

TEST(Base64Stored, DecodeStopsAtTheFirstStranger) {
    struct Case {
        const char* in;
        std::string out;
        // The room is three bytes for each group begun before the decoder stops, plus one for the
        // closing zero. It is an upper bound: "SA==" holds one byte but asks for 4, and the 7
        // characters of "SGkhSGk" ask for 2 * 3 + 1 = 7.
        std::size_t room;
    } cases[] = {
        {"SGkh", "Hi!", 4},       {"SGk=", "Hi", 4},    {"SA==", "H", 4},
        {"SGkh\nSGkh", "Hi!", 4},  // a line end ends it
        {"SGkhSGk", "Hi!Hi", 7},  // an unfinished group gives what it holds
        {"", "", 1},              {"*SGkh", "", 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Base64DecodedLength(c.in), c.room) << c.in;
        // The filler is not zero, so the zero found after the last decoded byte must have been
        // written by the decoder.
        std::vector<std::uint8_t> out(Base64DecodedLength(c.in), 0xEE);
        const std::size_t n = Base64Decode(c.in, out.data());
        EXPECT_EQ(std::string(out.begin(), out.begin() + static_cast<long>(n)), c.out) << c.in;
        EXPECT_EQ(out[n], 0) << c.in;
    }
}

}  // namespace
