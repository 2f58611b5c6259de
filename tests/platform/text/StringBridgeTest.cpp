/*
 * Pins down the conversions between QString and the older text forms: length-prefixed Pascal
 * strings, C and UTF-8 buffers, four-character codes, file paths and memory blocks. Most cases
 * convert one way and compare bytes; a few go there and back. They also fix what happens at the
 * limits: texts too long, characters Mac Roman lacks, embedded NULs and null input.
 */
#include "platform/text/StringBridge.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Byte 0 holds the length and the text follows it, so the copy starts at p + 1 and keeps NULs.
std::string Bytes(const unsigned char* p) {
    return std::string(reinterpret_cast<const char*>(p + 1), p[0]);
}

// The limit is 254 characters, one fewer than a length byte could count, so 255 and 300 both give
// 254.
TEST(StringBridge, PlatformTextsArriveCutAt254) {
    unsigned char buffer[256];
    struct Case {
        int length;
        int expected;
    } cases[] = {{0, 0}, {253, 253}, {254, 254}, {255, 254}, {300, 254}};
    for (const Case& c : cases) {
        const QString text(c.length, QChar(u'\u00E9'));
        platform::StringToPString(text, buffer);
        EXPECT_EQ(buffer[0], c.expected) << c.length;
        EXPECT_EQ(Bytes(buffer), std::string(c.expected, '\x8E')) << c.length;
    }
}

TEST(StringBridge, CharacterOutsideMacRomanGivesEmpty) {
    unsigned char buffer[256];
    // The non-zero length set beforehand shows that the call itself writes the 0.
    buffer[0] = 9;
    platform::StringToPString(QStringLiteral("prix \u4E2D"), buffer);
    EXPECT_EQ(buffer[0], 0);
    // The character without a Mac Roman form sits at index 300, past the cut at 254, yet the
    // result is still empty: the whole text is judged, not just the part that would fit.
    platform::StringToPString(QString(300, QChar(u'x')) + QChar(u'\u0100'), buffer);
    EXPECT_EQ(buffer[0], 0);
}

TEST(StringBridge, DecomposedAccentsAreComposed) {
    unsigned char buffer[256];
    // The letter e followed by the combining accent U+0301 becomes the single byte 0x8E, so four
    // characters give three bytes.
    platform::StringToPString(QStringLiteral("e\u0301t\u00E9"), buffer);
    EXPECT_EQ(Bytes(buffer), "\x8Et\x8E");
}

TEST(StringBridge, PascalStringsReadAsMacRomanUpToNul) {
    const unsigned char euro[] = {4, 'a', 0xDB, 0xCA, '!'};
    EXPECT_EQ(platform::StringWithPString(euro), QStringLiteral("a\u20AC\u00A0!"));
    // The length byte says 4, but reading ends at the NUL, leaving "ab".
    const unsigned char withNul[] = {4, 'a', 'b', 0, 'c'};
    EXPECT_EQ(platform::StringWithPString(withNul), QStringLiteral("ab"));
    EXPECT_TRUE(platform::StringWithPString(nullptr).isEmpty());
}

TEST(StringBridge, RoundTripOfEveryNonNulByte) {
    unsigned char all[256];
    // 254 is the longest text StringToPString writes, so the bytes 2 to 255 fill it exactly and
    // come back uncut.
    all[0] = 254;
    for (int i = 1; i <= 254; ++i)
        all[i] = static_cast<unsigned char>(i + 1);
    unsigned char back[256];
    platform::StringToPString(platform::StringWithPString(all), back);
    EXPECT_EQ(Bytes(back), Bytes(all));
}

}  // namespace

namespace {

TEST(StringBridge, FourCharCodesReadByteForByte) {
    EXPECT_EQ(platform::StringWithFourCharCode(0x534F4333), QStringLiteral("SOC3"));
    // The code is read from its high byte down, each byte becoming the character of the same
    // number: 0xA5 gives U+00A5 here, whereas Mac Roman would give the bullet U+2022.
    EXPECT_EQ(platform::StringWithFourCharCode(0x41A54243), QStringLiteral("A\u00A5BC"));
}

TEST(StringBridge, PathWithoutMacRomanFormGivesAnEmptyFileSpecPath) {
    // Starts with a valid text so that a path left untouched by a failed conversion would be
    // noticed.
    unsigned char path[256] = {3, 'a', 'b', 'c'};
    platform::StringToFileSpecPath(QStringLiteral("/home/relev\u00E9s/\u4E2D.csv"), path);
    EXPECT_EQ(path[0], 0);
    platform::UrlToFileSpecPath(QUrl::fromLocalFile(QStringLiteral("/tmp/\u4E2D")), path);
    EXPECT_EQ(path[0], 0);
    // The trailing slash of a folder's URL is dropped from the path.
    platform::UrlToFileSpecPath(QUrl::fromLocalFile(QStringLiteral("/tmp/relev\u00E9s/")), path);
    EXPECT_EQ(Bytes(path), "/tmp/relev\x8Es");
}

TEST(StringBridge, TextStopsAtUnicodeNul) {
    unsigned char buffer[256];
    // The explicit length 5 puts the NUL inside the QString; without it, fromUtf16 would stop
    // there by itself and the case would prove nothing.
    platform::StringToPString(QString::fromUtf16(u"ab\u0000cd", 5), buffer);
    EXPECT_EQ(Bytes(buffer), "ab");
}

TEST(StringBridge, CAndUtf8BuffersHoldAtMost254Bytes) {
    char buffer[256];
    platform::StringToCString(QString(300, QChar(u'\u00E9')), buffer);
    EXPECT_EQ(std::string(buffer), std::string(254, '\x8E'));
    // 253 ASCII bytes, then a two-byte character that would straddle the 254th byte: left out whole.
    platform::StringToUTF8String(QString(253, QChar(u'a')) + QChar(u'\u00E9'), buffer);
    EXPECT_EQ(std::string(buffer), std::string(253, 'a'));
    platform::StringToUTF8String(QStringLiteral("caf\u00E9"), buffer);
    EXPECT_EQ(std::string(buffer), "caf\xC3\xA9");
}

TEST(StringBridge, BytesInAnEncodingOrNothing) {
    // The same last byte, 0xE9, is é in Latin-1 and È in Mac Roman. In UTF-8 it opens a three-byte
    // sequence that never comes, so the answer is no value, not a partial text.
    const char latin[] = {'c', 'a', 'f', '\xE9'};
    EXPECT_EQ(platform::StringWithPtr(latin, 4, platform::TextEncoding::ISOLatin1), QStringLiteral("caf\u00E9"));
    EXPECT_EQ(platform::StringWithPtr(latin, 4, platform::TextEncoding::MacRoman), QStringLiteral("caf\u00C8"));
    EXPECT_FALSE(platform::StringWithPtr(latin, 4, platform::TextEncoding::UTF8).has_value());
    const char windows[] = {'\x80', '1'};
    EXPECT_EQ(platform::StringWithPtr(windows, 2, platform::TextEncoding::WindowsLatin1), QStringLiteral("\u20AC1"));
    const unsigned char withNul[] = {4, 'a', 0, 'b', 'c'};
    EXPECT_EQ(platform::StringWithPString(withNul, platform::TextEncoding::UTF8), QStringLiteral("a"));
}

TEST(StringBridge, TextToBlockAndBack) {
    // A block takes "?" for a character outside Mac Roman, where a Pascal string would come out
    // empty. The block carries no length byte, so its size is the text's: 8 bytes here.
    Handle block = platform::StringToHandle(QStringLiteral("R\u00E9sum\u00E9 \u4E2D"));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(platform::HandleData(block)), platform::GetHandleSize(block)),
              "R\x8Esum\x8E ?");
    EXPECT_EQ(platform::StringWithHandle(block, platform::TextEncoding::MacRoman), QStringLiteral("R\u00E9sum\u00E9 ?"));
    // Reading the block leaves it allocated, so the caller disposes of it once done.
    platform::DisposeHandle(block);
    // A null QString makes no block at all, and a null block reads back as an empty text.
    EXPECT_EQ(platform::StringToHandle(QString()), nullptr);
    EXPECT_EQ(platform::StringWithHandle(nullptr, platform::TextEncoding::UTF8), QString());
}

}  // namespace
