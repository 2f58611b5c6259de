/*
 * Checks how numbers become Pascal strings and are read back under the separators of the current
 * locale, then the cents arithmetic and the split of a double into two 32-bit halves. The
 * separators are cached, so a locale change shows up after the cache is reset. Tests on the
 * fixture start with French separators and switch through UseLocale where they need others. The
 * cents and wide tests use no fixture.
 */
#include "framework/foundation/text/NumberText.h"

#include "platform/locale/Locale.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/LocaleTesting.h"

#include <gtest/gtest.h>

#include <charconv>
#include <limits>
#include <string>
#include <vector>

using testing_pstring::Bytes;
using testing_pstring::P;

namespace {

class NumberTextTest : public testing_locale::ParisTest {
protected:
    // Must also refresh the cached separators, since tests read new ones right after this call.
    // platform::SetLocaleOverride alone does not do that, as SeparatorsAreReadOnceUntilReset
    // shows.
    static void UseLocale(const std::string& name) { testing_locale::UseLocale(name); }

    // Also checks that DoubleToPString returns the buffer it was given, which lets callers use the
    // call directly as a string argument.
    static std::string Format(double value, int decimals, bool grouping) {
        Str255 text;
        EXPECT_EQ(DoubleToPString(text, static_cast<std::int16_t>(decimals), grouping, value), text);
        return Bytes(text);
    }
};

TEST_F(NumberTextTest, SeparatorsFollowTheLocale) {
    struct Case {
        const char* locale;
        // Here only the comma survives as a visible grouping mark; the other locales give a blank.
        // A decimal separator that cannot be written in Mac Roman is reported as 0 instead.
        unsigned char decimal, grouping;
    } cases[] = {
        {"fr_FR", ',', ' '},  // Qt's narrow no-break space counts as a blank
        {"en_US", '.', ','},
        {"de_DE", ',', ' '},  // "." is not kept for grouping
        {"de_CH", '.', ' '},  // U+2019
        {"ar_EG", 0, ' '},    // U+066B has no Mac Roman form
    };
    for (const Case& c : cases) {
        UseLocale(c.locale);
        EXPECT_EQ(GetDecimalSeparator(), c.decimal) << c.locale;
        EXPECT_EQ(GetGroupingSeparator(), c.grouping) << c.locale;
    }
}

TEST_F(NumberTextTest, SeparatorsAreReadOnceUntilReset) {
    EXPECT_EQ(GetDecimalSeparator(), ',');
    EXPECT_EQ(GetGroupingSeparator(), ' ');
    // The reads above have filled the cache, so the override has no effect on the getters until
    // ResetNumberTextCache.
    platform::SetLocaleOverride("en_US");
    EXPECT_EQ(GetDecimalSeparator(), ',');
    EXPECT_EQ(GetGroupingSeparator(), ' ');
    ResetNumberTextCache();
    EXPECT_EQ(GetDecimalSeparator(), '.');
    EXPECT_EQ(GetGroupingSeparator(), ',');
}

TEST_F(NumberTextTest, DoubleToPStringWritesFrenchNumbers) {
    struct Case {
        double value;
        // A count of -1 writes the decimals the value needs, ten at most, without trailing zeros:
        // 1/3 gives ten 3s, 0.1 + 0.2 gives "0,3", and 3.0 gives "3" with no separator.
        int decimals;
        bool grouping;
        std::string expected;
    } cases[] = {
        {1234567.891, 2, true, "1 234 567,89"},
        {1234567.891, 0, true, "1 234 568"},
        {1234567.891, 2, false, "1234567,89"},
        {-123.45, 2, true, "-123,45"},  // no separator after the sign
        {-1234.0, 2, true, "-1 234,00"},
        {-123456.0, 2, true, "-123 456,00"},
        {123456.0, 2, true, "123 456,00"},
        {999.0, 2, true, "999,00"},
        {1234567890.0, 0, true, "1 234 567 890"},
        {1234.0, 0, true, "1 234"},
        {5e-8, 2, false, "0,00"},
        {-5e-8, 2, false, "0,00"},  // no "-0,00" for values within 1e-7 of zero
        {2.5, -1, false, "2,5"},
        {3.0, -1, false, "3"},
        {0.0, -1, false, "0"},
        {0.1 + 0.2, -1, false, "0,3"},
        {1.0 / 3.0, -1, false, "0,3333333333"},
        {-1234567.5, -1, true, "-1 234 567,5"},
        {1234.5678, 3, false, "1234,568"},
        // Exact binary ties go to the even digit.
        {0.125, 2, false, "0,12"},
        {0.375, 2, false, "0,38"},
        {2.5, 0, false, "2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Format(c.value, c.decimals, c.grouping), c.expected)
            << c.value << " with " << c.decimals << " decimals";
}

// Amounts far from a rounding edge are written without their full expansion: every one of
// these, near edges, ties, signs and the limit of that way included, reads as the expansion does.
TEST_F(NumberTextTest, DoubleToPStringAgreesWithTheExactExpansion) {
    // The reference result: std::to_chars rounds the exact binary value correctly, and the point
    // is then replaced by the French comma.
    const auto expanded = [](double value, int decimals) {
        // Mirrors the rule that values within 1e-7 of zero are written as zero without a sign.
        // Values outside that window keep their minus: -0.001 with 2 decimals must read "-0,00".
        if (value > -1e-7 && value < 1e-7)
            value = 0;
        // Holds the longest finite double: 309 digits before the point, plus a sign, the point and
        // 5 decimals.
        char buffer[400];
        std::string text(buffer, std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals).ptr);
        if (const std::size_t point = text.find('.'); point != std::string::npos)
            text[point] = ',';
        return text;
    };
    std::vector<double> values = {-0.001, -0.004999, 0.005, -0.005, 0.015, 1.005, 2.675, 1e9 - 0.005, 1e9 + 0.005,
                                  8e10 + 0.125, 7.99e12, 8.1e12, 1e15 + 0.3, -1e-6, 0.49, 0.51, 123.4449999,
                                  std::numeric_limits<double>::denorm_min()};
    // Three families: thousandths, which land on or beside the rounding edges, values shifted
    // slightly off a regular grid, and eighths around a million, which are exact in binary and so
    // give true ties at 2 decimals.
    for (int k = -30000; k <= 30000; ++k) {
        values.push_back(k / 1000.0);
        values.push_back(k * 1.0005 + 0.0049);
        values.push_back(k / 8.0 + 1e6);
    }
    // More than a million comparisons run here, so ASSERT stops at the first mismatch instead of
    // flooding the output.
    for (double value : values)
        for (int decimals = 0; decimals <= 5; ++decimals)
            ASSERT_EQ(Format(value, decimals, false), expanded(value, decimals)) << value << " with " << decimals;
}

TEST_F(NumberTextTest, DoubleToPStringUsesEnglishSeparatorsInAnEnglishLocale) {
    UseLocale("en_US");
    EXPECT_EQ(Format(1234567.891, 2, true), "1,234,567.89");
    EXPECT_EQ(Format(-1.5, -1, true), "-1.5");
    EXPECT_EQ(Format(1000.0, -1, true), "1,000");
}

TEST_F(NumberTextTest, DoubleToPStringCutsHugeValuesAt255Characters) {
    // 1e300 has 301 digits, so the first group is a lone "1". With 100 separators and ",00" the
    // full text would take 404 characters; the front is kept and the tail is cut.
    const std::string text = Format(1e300, 2, true);
    ASSERT_EQ(text.size(), 255u);
    EXPECT_EQ(text.substr(0, 4), "1 00");
}

TEST_F(NumberTextTest, PStringToDoubleReadsWhatUsersType) {
    struct Case {
        std::string text;
        double expected;
    } cases[] = {
        {"", 0.0},
        {" 1 234,56 ", 1234.56},
        {"+12", 12.0},
        {"12.5", 12.5},  // "." always works
        {",5", 0.5},
        {".5", 0.5},
        {"-,5", -0.5},
        {"-1 234", -1234.0},
        {"12a", 12.0},      // the last character is not checked
        {"12,5.3", 12.5},   // a second point ends the number
        {"12.5,3", 12.5},   // only the first "," becomes the point
        {".", 0.0},
        // Plain decimals up to 15 digits and past them read alike, to the nearest double.
        {"0,1", 0.1},
        {"-0,07", -0.07},
        {"00012,50", 12.5},
        {"123456789012,345", 123456789012.345},
        {"1234567890123,4567", 1234567890123.4567},
        {"9007199254740993", 9007199254740993.0},
    };
    for (const Case& c : cases) {
        // The odd starting value proves that a successful read writes its result, even for the
        // empty text, which counts as 0.
        double value = -99.0;
        EXPECT_TRUE(PStringToDouble(P(c.text), value)) << '"' << c.text << '"';
        // Exact comparison on purpose: the reader must give the same double as the compiler does
        // for the literal. 9007199254740993 is 2^53 + 1, which no double holds, so both sides
        // become 9007199254740992.
        EXPECT_EQ(value, c.expected) << '"' << c.text << '"';
    }
}

TEST_F(NumberTextTest, PStringToDoubleRefusesTextsWithoutANumberAndKeepsTheValue) {
    // Blanks alone are refused although the empty text reads as 0. "12,5,3" fails because its
    // second comma stays a comma, while "12,5.3" above merely ends at the second point.
    for (const std::string text : {"-", " - ", "1x2", "a", "12,5,3", "abc", "+", "  ", " + "}) {
        double value = 7.0;
        EXPECT_FALSE(PStringToDouble(P(text), value)) << '"' << text << '"';
        EXPECT_EQ(value, 7.0) << '"' << text << '"';
    }
}

TEST_F(NumberTextTest, PStringToDoubleDropsACommaAsGroupingInAnEnglishLocale) {
    UseLocale("en_US");
    double value = 0;
    ASSERT_TRUE(PStringToDouble(P("1,234.56"), value));
    EXPECT_EQ(value, 1234.56);
    // The comma is removed, not taken as a decimal mark, so the same text that means 12.5 in
    // French means 125 here.
    ASSERT_TRUE(PStringToDouble(P("12,5"), value));
    EXPECT_EQ(value, 125.0);
}

TEST_F(NumberTextTest, WrittenNumbersReadBack) {
    // The values have two decimals at most; more would be rounded away on writing and the exact
    // comparison would fail.
    for (double value : {0.0, 1234567.89, -0.5, 42.0, -98765.43}) {
        Str255 text;
        DoubleToPString(text, 2, true, value);
        double read = -1;
        ASSERT_TRUE(PStringToDouble(text, read)) << Bytes(text);
        EXPECT_EQ(read, value) << Bytes(text);
    }
}

TEST(NumberTextCents, CentsAreComputedInDecimal) {
    struct Case {
        double amount, cents;
    } cases[] = {
        {19.99, 1999.0}, {0.1 + 0.2, 30.0}, {-19.99, -1999.0}, {1.005, 100.0}, {0.0, 0.0}, {123456.78, 12345678.0},
    };
    // Amounts are rounded to two decimals before they count as cents. The double nearest 1.005
    // lies slightly below it, so it gives 100 and not 101, and 0.1 + 0.2 gives a clean 30.
    for (const Case& c : cases)
        EXPECT_EQ(AmountToCents(c.amount), c.cents) << c.amount;

    EXPECT_EQ(CentsToAmount(1999.0), 19.99);
    // A fraction of a cent is rounded away first: 1999.4 counts as 1999.
    EXPECT_EQ(CentsToAmount(1999.4), 19.99);
    EXPECT_EQ(CentsToAmount(-5.0), -0.05);
    // The trip through cents removes the binary noise: 0.1 + 0.2 is not equal to 0.3, but the
    // result is.
    EXPECT_EQ(CentsToAmount(AmountToCents(0.1 + 0.2)), 0.3);
}

TEST(NumberTextWide, WideIntegersSplitIntoTwoHalves) {
    struct Case {
        double value;
        std::int32_t hi;
        std::uint32_t lo;
    } cases[] = {
        {-1.0, -1, 4294967295u},
        {4294967296.0, 1, 0},
        {0.0, 0, 0},
        {-4294967296.0, -1, 0},
        {3.0 * 4294967296.0 + 7.0, 3, 7},
        {9007199254740992.0, 2097152, 0},  // 2^53
        {-9007199254740992.0, -2097152, 0},
    };
    // The value is hi * 2^32 + lo with lo unsigned, so negative numbers borrow from hi: -1 is -1 *
    // 4294967296 + 4294967295. The way back is exact because these whole numbers do not exceed
    // 2^53 in size.
    for (const Case& c : cases) {
        const CPWide wide = DoubleToWide(c.value);
        EXPECT_EQ(wide.hi, c.hi) << c.value;
        EXPECT_EQ(wide.lo, c.lo) << c.value;
        EXPECT_EQ(WideToDouble(wide), c.value) << c.value;
    }
}

TEST(NumberTextWide, DoubleToWideTruncatesTowardZero) {
    // Truncation gives -1; rounding down would give -2 and a low half of 4294967294.
    const CPWide down = DoubleToWide(-1.9);
    EXPECT_EQ(down.hi, -1);
    EXPECT_EQ(down.lo, 4294967295u);
    const CPWide up = DoubleToWide(4294967296.0 + 2.9);
    EXPECT_EQ(up.hi, 1);
    EXPECT_EQ(up.lo, 2u);
}

TEST(NumberTextWide, ValuesOutsideTheRangeSaturate) {
    // C++ leaves the conversion of an out-of-range double to an integer undefined, so the limits
    // are part of the contract: the largest or smallest 64-bit value, and 0 for NaN.
    const CPWide high = DoubleToWide(1e30);
    EXPECT_EQ(high.hi, std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(high.lo, 0xFFFFFFFFu);
    const CPWide low = DoubleToWide(-std::numeric_limits<double>::infinity());
    EXPECT_EQ(low.hi, std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(low.lo, 0u);
    const CPWide none = DoubleToWide(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(none.hi, 0);
    EXPECT_EQ(none.lo, 0u);
}

}  // namespace
