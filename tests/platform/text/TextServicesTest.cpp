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

namespace {

std::vector<unsigned char> PascalText(const std::string& bytes) {
    std::vector<unsigned char> text{static_cast<unsigned char>(bytes.size())};
    text.insert(text.end(), bytes.begin(), bytes.end());
    return text;
}

}  // namespace

// Comparisons walk each byte's folded form: that holds only while two characters side by side
// fold as each does alone, under every option.
TEST(TextServices, TwoCharactersFoldAsEachAlone) {
    for (int mode = 0; mode < 4; ++mode) {
        const bool caseSensitive = (mode & 2) != 0;
        const bool diacriticSensitive = (mode & 1) != 0;
        std::vector<std::u16string> alone(256);
        for (int x = 1; x <= 0xFF; ++x) {
            const unsigned char text[] = {1, static_cast<unsigned char>(x)};
            alone[static_cast<std::size_t>(x)] = platform::FoldedText(text, caseSensitive, diacriticSensitive);
        }
        for (int x = 1; x <= 0xFF; ++x)
            for (int y = 1; y <= 0xFF; ++y) {
                const unsigned char text[] = {2, static_cast<unsigned char>(x), static_cast<unsigned char>(y)};
                ASSERT_EQ(platform::FoldedText(text, caseSensitive, diacriticSensitive),
                          alone[static_cast<std::size_t>(x)] + alone[static_cast<std::size_t>(y)])
                    << x << " " << y << " mode " << mode;
            }
    }
}

// Under every option, two texts are equal when their whole decoded texts fold alike, and a
// search finds the first run of the pattern's length that does: accents, case, ligatures, a
// sign made of a letter and a mark, Greek letters, texts ending at a NUL.
TEST(TextServices, ComparisonsAndSearchesFoldAsTheWholeTexts) {
    using namespace std::string_literals;
    const std::vector<std::string> texts = {
        ""s, "Ecole"s, "\x8E" "cole"s, "\x83" "COLE"s, "ECOLE"s, "c\xCF" "ur"s, "C\xCE" "UR"s, "coeur"s,
        "Stra\xA7" "e"s, "STRASSE"s, "strasse"s, "\xDE" "n"s, "fin"s, "FIN"s, "a\xAD" "b"s, "a=b"s, "\xBD"s,
        "\xB5"s, "\xB9"s, "Tiers\0zz"s, "Tiers"s, "tiers"s, "zz"s, "\0"s, "A\xAC"s, "\x80"s, "A"s, "a"s,
        "\xD8"s, "\xD9"s, "y"s, "\xF5"s, "i"s, "I"s, "\xF0"s, "Client 7 commande 77"s, "CLIENT 7 "s,
        "d\x8E" "j\x88" " vu"s, "DEJA"s};
    for (int mode = 0; mode < 4; ++mode) {
        const bool caseSensitive = (mode & 2) != 0;
        const bool diacriticSensitive = (mode & 1) != 0;
        const auto folded = [&](const std::vector<unsigned char>& text) {
            return platform::FoldedText(text.data(), caseSensitive, diacriticSensitive);
        };
        for (const std::string& first : texts)
            for (const std::string& second : texts) {
                const auto a = PascalText(first);
                const auto b = PascalText(second);
                EXPECT_EQ(platform::EqualTexts(a.data(), b.data(), caseSensitive, diacriticSensitive),
                          folded(a) == folded(b))
                    << first << " / " << second << " mode " << mode;
                int found = 0;
                for (std::size_t at = 0; !second.empty() && at + second.size() <= first.size() && found == 0; ++at)
                    if (folded(PascalText(first.substr(at, second.size()))) == folded(b))
                        found = static_cast<int>(at) + 1;
                EXPECT_EQ(platform::FindText(a.data(), b.data(), caseSensitive, diacriticSensitive), found)
                    << first << " / " << second << " mode " << mode;
            }
    }
}
