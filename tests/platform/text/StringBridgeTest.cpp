#include "platform/text/StringBridge.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Bytes(const unsigned char* p) {
    return std::string(reinterpret_cast<const char*>(p + 1), p[0]);
}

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
    buffer[0] = 9;
    platform::StringToPString(QStringLiteral("prix \u4E2D"), buffer);
    EXPECT_EQ(buffer[0], 0);
    platform::StringToPString(QString(300, QChar(u'x')) + QChar(u'\u0100'), buffer);
    EXPECT_EQ(buffer[0], 0);
}

TEST(StringBridge, DecomposedAccentsAreComposed) {
    unsigned char buffer[256];
    platform::StringToPString(QStringLiteral("e\u0301t\u00E9"), buffer);
    EXPECT_EQ(Bytes(buffer), "\x8Et\x8E");
}

TEST(StringBridge, PascalStringsReadAsMacRomanUpToNul) {
    const unsigned char euro[] = {4, 'a', 0xDB, 0xCA, '!'};
    EXPECT_EQ(platform::StringWithPString(euro), QStringLiteral("a\u20AC\u00A0!"));
    const unsigned char withNul[] = {4, 'a', 'b', 0, 'c'};
    EXPECT_EQ(platform::StringWithPString(withNul), QStringLiteral("ab"));
    EXPECT_TRUE(platform::StringWithPString(nullptr).isEmpty());
}

TEST(StringBridge, RoundTripOfEveryNonNulByte) {
    unsigned char all[256];
    all[0] = 254;
    for (int i = 1; i <= 254; ++i)
        all[i] = static_cast<unsigned char>(i + 1);
    unsigned char back[256];
    platform::StringToPString(platform::StringWithPString(all), back);
    EXPECT_EQ(Bytes(back), Bytes(all));
}

}  // namespace
