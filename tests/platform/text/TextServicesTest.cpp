#include "platform/text/TextServices.h"

#include "platform/text/StringBridge.h"

#include <QString>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(TextServices, InsensitiveComparisonFoldsAccentsOfEveryLetter) {
    // The Mac Roman accented capitals and small letters against their bare forms.
    const unsigned char accented[] = {12, 0x83, 0x8E, 0x8F, 0x90, 0x91, 0xE9, 0x88, 0x89, 0x8D, 0x82, 0x99, 0x9D};
    const unsigned char bare[] = {12, 'e', 'e', 'e', 'e', 'e', 'E', 'a', 'a', 'c', 'C', 'o', 'u'};
    EXPECT_TRUE(platform::EqualTexts(accented, bare, false, false));
    EXPECT_FALSE(platform::EqualTexts(accented, bare, false, true));
    EXPECT_FALSE(platform::EqualTexts(accented, bare, true, false));
}

TEST(TextServices, CompareIsThreeWay) {
    const unsigned char a[] = {1, 'a'};
    const unsigned char upperB[] = {1, 'B'};
    EXPECT_EQ(platform::CompareTexts(upperB, a), -1);
    EXPECT_EQ(platform::CompareTexts(a, upperB), 1);
    EXPECT_EQ(platform::CompareTexts(a, a), 0);
}

TEST(TextServices, CompareOrdersAsTheDecomposedTexts) {
    // Texts told apart at an ASCII byte, at an accented letter (0x8E is e acute, which decomposes
    // to "e" and its accent), by a prefix, and ending at a NUL: the order is always the one of
    // their decomposed forms.
    using namespace std::string_literals;
    const std::vector<std::string> texts = {"Tiers 12"s, "Tiers 2"s, "Tiers"s, "Tiers 2\0zz"s, "\x8E" "cole"s,
                                            "ecole"s, "ecoles"s, "e"s, "\x8E"s, ""s, "Tiers \x8E"s, "Tiers e"s,
                                            "Tiers ez"s, "f"s};
    const auto pstring = [](const std::string& text) {
        std::vector<unsigned char> bytes{static_cast<unsigned char>(text.size())};
        bytes.insert(bytes.end(), text.begin(), text.end());
        return bytes;
    };
    for (const std::string& first : texts)
        for (const std::string& second : texts) {
            const auto a = pstring(first);
            const auto b = pstring(second);
            const int keys = platform::TextSortKey(a.data()).compare(platform::TextSortKey(b.data()));
            EXPECT_EQ(platform::CompareTexts(a.data(), b.data()), keys < 0 ? -1 : (keys > 0 ? 1 : 0))
                << first << " / " << second;
        }
}

TEST(TextServices, UppercaseMayLengthenTheText) {
    // Small sharp s upper-cases to "SS"; the dotless i stays within Mac Roman.
    unsigned char s[256] = {2, 0xA7, 'a'};
    platform::UppercaseText(s);
    ASSERT_EQ(s[0], 3);
    EXPECT_EQ(s[1], 'S');
    EXPECT_EQ(s[3], 'A');
}

}  // namespace

// Compared exactly, Mac Roman texts are equal when their decomposed forms are: every pair of
// characters, and a letter with a spacing accent against the accented letter.
TEST(TextServices, ExactComparisonAgreesWithTheDecomposedTexts) {
    const auto decomposed = [](const unsigned char* text) {
        return platform::StringWithPString(text).normalized(QString::NormalizationForm_D);
    };
    unsigned char a[3] = {1, 0, 0};
    unsigned char b[3] = {1, 0, 0};
    for (int x = 0x20; x <= 0xFF; ++x) {
        for (int y = 0x20; y <= 0xFF; ++y) {
            a[1] = static_cast<unsigned char>(x);
            b[1] = static_cast<unsigned char>(y);
            ASSERT_EQ(platform::EqualTexts(a, b, true, true), decomposed(a) == decomposed(b)) << x << " " << y;
        }
    }
    const unsigned char letterAndAccent[] = {2, 'A', 0xAC};  // "A¨"
    const unsigned char accented[] = {1, 0x80};              // "Ä"
    EXPECT_FALSE(platform::EqualTexts(letterAndAccent, accented, true, true));
    EXPECT_EQ(decomposed(letterAndAccent) == decomposed(accented), false);
    EXPECT_TRUE(platform::EqualTexts(accented, accented, true, true));
}
