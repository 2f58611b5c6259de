/*
 * Pins how a group looks up its currencies, converts amounts between them, and reads and writes
 * amounts with a symbol. Most tests share one fixture whose currencies cover the different kinds
 * of rate: plain, fixed, with a base, and zero. Conversions go from a currency's rate to a product
 * or quotient and then through RoundConvertedAmount, which is also tested alone against an
 * independent rounding done on decimal digits. Text tests run the other way, from a number and a
 * symbol to an amount and a currency code. Failure cases check what a caller gets back, which
 * differs between calls: 0, an empty text, or untouched output.
 */
#include "documents/group/QLRUserPreferences.h"

#include "tests/documents/group/GroupTesting.h"
#include "tests/testing/PStringTesting.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

namespace {

using testing_group::TestGroup;
using testing_pstring::Bytes;
using testing_pstring::P;

// Expected codes are built with the very function under test, so the comparison with a literal in
// CurrencyCodesTest is what anchors the other tests.
OSType Code(const std::string& text) {
    return QLRUserPreferences::DeviseCodeFromText(P(text));
}

// A group in euros with currencies of every kind of rate, for a French user.
class CurrenciesTest : public ::testing::Test {
protected:
    // Each currency is given as id, code, rate, base, name and symbol. What counts is the rate
    // divided by the base: 1/2 gives 0.5 for DEMI and 4/2 gives 2 for DBL. Ids equal positions
    // here, so 1 to 7 serve for both.
    CurrenciesTest() {
        group.AddDevise(1, "EUR", 1.0, 1.0, "Euro", "\xDB");
        group.AddDevise(2, "USD", 0.9, 1.0, "Dollar US", "$");
        // The fixed rate wins over what the record says.
        group.AddDevise(3, "FRF", 0.5, 1.0, "Franc", "F");
        group.AddDevise(4, "DEMI", 1.0, 2.0, "Demi", "D");
        group.AddDevise(5, "DBL", 4.0, 2.0, "Double", "DB");
        // A base of 0 counts as 1; this one's symbol is another currency's code.
        group.AddDevise(6, "XEU", 1.0, 0.0, "Ecu", "EUR");
        // A rate of 0 can be neither multiplied by nor divided by usefully; conversions must leave
        // such amounts as they are.
        group.AddDevise(7, "NUL", 0.0, 1.0, "Sans taux", "N");
    }

    // Declared before the group, so it is in force while the group is built and released after the
    // group is gone.
    testing_group::ParisPin paris;
    TestGroup group;
};

TEST(CurrencyCodesTest, CodesAreTheFourCharactersBlankPaddedInTextOrder) {
    EXPECT_EQ(Code("US"), Code("US  "));
    // The first character sits in the lowest byte and the blank that pads the fourth place in the
    // highest, so on a little-endian machine the code lies in memory in reading order.
    EXPECT_EQ(Code("USD"), static_cast<OSType>('U' | 'S' << 8 | 'D' << 16 | ' ' << 24));
    // A fifth character is dropped, so longer texts that share their first four give the same
    // code.
    EXPECT_EQ(Code("EUROS"), Code("EURO"));
    Str255 text;
    QLRUserPreferences::GetDeviseCodeText(Code("US"), text);
    // The padding blank is taken off again on the way back; a code of 0 gives an empty text, not
    // four characters.
    EXPECT_EQ(Bytes(text), "US");
    QLRUserPreferences::GetDeviseCodeText(Code("DEMI"), text);
    EXPECT_EQ(Bytes(text), "DEMI");
    QLRUserPreferences::GetDeviseCodeText(0, text);
    EXPECT_EQ(Bytes(text), "");
}

TEST_F(CurrenciesTest, CurrenciesAreFoundByCodeIdPositionAndSymbol) {
    EXPECT_EQ(group.GetMainDevise(), Code("EUR"));
    EXPECT_EQ(group.GetDeviseCode(2), Code("USD"));
    EXPECT_EQ(group.GetDeviseCode(0), 0u);
    EXPECT_EQ(group.GetDeviseCode(99), 0u);
    EXPECT_EQ(group.GetDeviseId(Code("DEMI")), 4);
    EXPECT_EQ(group.GetDeviseId(0), 0);
    EXPECT_EQ(group.GetDeviseId(Code("JPY")), 0);
    EXPECT_EQ(group.GetDeviseIndex(Code("USD")), 2);
    // Code 0 counts as the main currency when asked for a position, but gives id 0 two lines
    // earlier. The two lookups are not interchangeable for an unset code.
    EXPECT_EQ(group.GetDeviseIndex(0), 1);
    EXPECT_EQ(group.GetDeviseIndex(Code("JPY")), 0);
    EXPECT_EQ(group.GetDeviseCodeAt(5), Code("DBL"));
    EXPECT_EQ(group.GetDeviseCodeAt(0), 0u);
    // Seven currencies, so 8 is the first position past the end.
    EXPECT_EQ(group.GetDeviseCodeAt(8), 0u);

    Str255 text;
    group.GetDeviseName(Code("USD"), text);
    EXPECT_EQ(Bytes(text), "Dollar US");
    // The cast picks the function as QLRUserServices declares it. Code 0 has an empty name here,
    // not the main currency's.
    static_cast<QLRUserServices&>(group).GetDeviseName(0, text);
    EXPECT_EQ(Bytes(text), "");
    group.GetDeviseName(Code("JPY"), text);
    EXPECT_EQ(Bytes(text), "");
    // By id, 0 does fall back to the main currency, whereas an unknown id such as 99 gives an
    // empty text.
    group.GetDeviseMonnaie(0, text);
    EXPECT_EQ(Bytes(text), "Euro");
    group.GetDeviseMonnaie(3, text);
    EXPECT_EQ(Bytes(text), "Franc");
    group.GetDeviseMonnaie(99, text);
    EXPECT_EQ(Bytes(text), "");
    group.GetDeviseMonnaieAt(4, text);
    EXPECT_EQ(Bytes(text), "Demi");
    group.GetDeviseMonnaieAt(9, text);
    EXPECT_EQ(Bytes(text), "");
    group.GetDeviseSymbol(Code("USD"), text);
    EXPECT_EQ(Bytes(text), "$");
    // Unlike the name by id above, the symbol for code 0 does not fall back to the main currency.
    group.GetDeviseSymbol(0, text);
    EXPECT_EQ(Bytes(text), "");
    group.GetDeviseSymbolById(5, text);
    EXPECT_EQ(Bytes(text), "DB");
    group.GetDeviseSymbolById(0, text);
    EXPECT_EQ(Bytes(text), "");

    std::int16_t id = 0;
    // The search compares symbols and ignores codes: "EUR" is the symbol of currency 6, so it is
    // found rather than currency 1, whose code it is.
    ASSERT_TRUE(group.FindDeviseBySymbol(P("EUR"), id));
    EXPECT_EQ(id, 6);
    // Case counts: DEMI's symbol is "D", so "d" finds nothing.
    EXPECT_FALSE(group.FindDeviseBySymbol(P("d"), id));
    OSType code = 0;
    ASSERT_TRUE(group.FindDeviseCodeBySymbol(P("D"), code));
    EXPECT_EQ(code, Code("DEMI"));
}

TEST_F(CurrenciesTest, RatesGiveMainCurrencyUnitsPerUnit) {
    EXPECT_EQ(group.GetDeviseRate(0), 1.0);
    EXPECT_EQ(group.GetDeviseRate(Code("EUR")), 1.0);
    // An unknown code gives 1, the same as the main currency, so the rate alone does not tell a
    // caller that the currency is missing.
    EXPECT_EQ(group.GetDeviseRate(Code("JPY")), 1.0);
    // The fixture's record says 0.5 for the franc; the fixed 6.55957 francs to the euro replaces
    // it, inverted because the group is in euros.
    EXPECT_EQ(group.GetDeviseRate(Code("FRF")), 1.0 / 6.55957);
    EXPECT_EQ(group.GetDeviseRate(Code("USD")), 0.9);
    EXPECT_EQ(group.GetDeviseRate(Code("DEMI")), 0.5);
    EXPECT_EQ(group.GetDeviseRate(Code("XEU")), 1.0);
}

TEST_F(CurrenciesTest, AGroupInFrancsConvertsTheEuroAtTheFixedRate) {
    TestGroup francs;
    francs.AddDevise(1, "FRF", 1.0, 1.0, "Franc", "F");
    // The 0.1 is deliberately far from the truth, so a conversion that used it would be plain to
    // see.
    francs.AddDevise(2, "EUR", 0.1, 1.0, "Euro", "\xDB");
    EXPECT_EQ(francs.GetDeviseRate(Code("EUR")), 6.55957);
    EXPECT_EQ(francs.ConvertToMainDevise(Code("EUR"), 1.0), 6.56);
    // 100 / 6.55957 is 15.2449..., which rounds to 15.24.
    EXPECT_EQ(francs.ConvertFromMainDevise(Code("EUR"), 100.0), 15.24);
}

TEST_F(CurrenciesTest, TheFixedEuroRatesConvertBothWays) {
    EXPECT_EQ(group.ConvertFromMainDevise(Code("FRF"), 1.0), 6.56);
    EXPECT_EQ(group.ConvertToMainDevise(Code("FRF"), 6.55957), 1.0);
    EXPECT_EQ(group.ConvertToMainDevise(Code("FRF"), 100.0), 15.24);
    // Not the inverse of the line above: 15.24 x 6.55957 is 99.9678, so rounding to the cent loses
    // three centimes on the way back.
    EXPECT_EQ(group.ConvertFromMainDevise(Code("FRF"), 15.24), 99.97);
}

TEST_F(CurrenciesTest, ConversionRoundsToTheGroupsDecimalsOnTheBinaryValue) {
    struct Case {
        std::int16_t decimales;
        std::string code;
        bool toMain;
        double amount, expected;
    };
    // With DBL and no decimals, 1.25 x 2 = 2.5 becomes 3, and 3 / 2 = 1.5 becomes 2. XEU at rate 1
    // and NUL at rate 0 return 1.005 untouched, where rounding would give 1.00. With six decimals
    // the digits are cut: 0.1234578 x 0.5 = 0.0617289 becomes 0.061728.
    const Case cases[] = {
        {2, "DEMI", true, 1.25, 0.63},
        {2, "DEMI", true, -1.25, -0.63},
        // 2.01 is stored just below itself: the product lies just under 1.005.
        {2, "DEMI", true, 2.01, 1.00},
        {2, "DEMI", true, 0.00009, 0.0},
        {2, "DEMI", false, 0.63, 1.26},
        {2, "XEU", true, 1.005, 1.005},
        {2, "NUL", true, 1.005, 1.005},
        {2, "USD", false, 10.0, 11.11},
        {0, "DBL", true, 1.25, 3.0},
        {0, "DBL", false, 3.0, 2.0},
        {0, "DEMI", true, 0.49, 0.0},
        {6, "DEMI", true, 0.1234578, 0.061728},
        {6, "DEMI", true, -0.1234578, -0.061728},
    };
    for (const Case& c : cases) {
        // Set for each case on the shared group, as the conversions take their number of decimals
        // from it.
        group.SetDecimales(c.decimales);
        const double result = c.toMain ? group.ConvertToMainDevise(Code(c.code), c.amount)
                                       : group.ConvertFromMainDevise(Code(c.code), c.amount);
        // Exact comparison on purpose: the result must be the very double nearest the decimal, not
        // just close to it.
        EXPECT_EQ(result, c.expected) << c.code << " " << c.amount << " with " << c.decimales;
    }
}

TEST(RoundConvertedAmountTest, TheExactExpansionIsCutAndRoundedHalfAwayFromZeroUpToFourDecimals) {
    struct Case {
        double value;
        std::int16_t decimals;
        double expected;
    };
    // Up to four decimals halves go away from zero, as with 0.03125 to 0.0313. Beyond that the
    // rest is cut: 1.23456789 to five places gives 1.23456, not 1.23457. A negative count cuts as
    // well, 129.9 to tens giving 120. The ends of the range are a value too large to have cents
    // and the smallest positive double.
    const Case cases[] = {
        {0.625, 2, 0.63},
        {-0.625, 2, -0.63},
        {1.005, 2, 1.00},   // 1.00499999999999989...
        {0.995, 2, 0.99},   // 0.99499999999999999...
        {0.005, 2, 0.01},   // 0.00500000000000000010...
        {0.9951, 2, 1.00},
        {9.9999, 2, 10.0},
        {0.0049, 2, 0.0},
        {2.5, 0, 3.0},
        {-2.5, 0, -3.0},
        {0.4999, 0, 0.0},
        {0.03125, 4, 0.0313},
        {1.23456789, 5, 1.23456},
        {0.1234578, 6, 0.123457},
        {129.9, -1, 120.0},
        {1e20, 2, 1e20},
        {5e-324, 2, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RoundConvertedAmount(c.value, c.decimals), c.expected) << c.value << " to " << c.decimals;
    // -0.0 equals 0.0 in a comparison, so the sign bit has to be looked at to see that a small
    // negative amount becomes a plain zero.
    EXPECT_FALSE(std::signbit(RoundConvertedAmount(-0.004, 2)));
}

// The rounding read straight off the value's decimal expansion, to 60 digits past the kept place.
double RoundedByItsDigits(double value, int decimals) {
    char buffer[512];
    // Works on the absolute value and puts the sign back at the end. The buffer holds the longest
    // case used: at most 309 digits before the point, the point, and 64 after it.
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed,
                                       decimals + 60);
    const std::string text(buffer, written.ptr);
    const std::size_t point = text.find('.');
    // The digits kept, without the point: 1.005 to two places gives "100", and the next digit, a 4
    // in the stored value, decides against rounding up.
    std::string digits = text.substr(0, point) + text.substr(point + 1, static_cast<std::size_t>(decimals));
    if (text[point + 1 + static_cast<std::size_t>(decimals)] >= '5') {
        std::size_t at = digits.size();
        // Carries through trailing nines: 9.9999 to two places keeps "999", which turns into
        // "000".
        while (at > 0 && digits[at - 1] == '9')
            digits[--at] = '0';
        // The whole number was nines, so the carry needs a new leading digit: "000" becomes
        // "1000", read below as 10.00.
        if (at == 0)
            digits.insert(digits.begin(), '1');
        else
            ++digits[at - 1];
    }
    // Returns before the sign is restored, so a negative amount that rounds to nothing gives
    // positive zero.
    if (digits.find_first_not_of('0') == std::string::npos)
        return 0.0;
    // Puts the decimal places back through an exponent, as in "1000e-2". Parsing that text rounds
    // once to the nearest double, while dividing by a power of ten afterwards could add an error
    // of its own.
    const std::string decimal = digits + "e-" + std::to_string(decimals);
    double result = 0.0;
    std::from_chars(decimal.data(), decimal.data() + decimal.size(), result);
    return std::signbit(value) ? -result : result;
}

TEST(RoundConvertedAmountTest, AgreesWithTheDigitsOnAmountsOfEveryKind) {
    // A fixed seed repeats the same values from run to run, so a failure can be reproduced.
    std::mt19937_64 random(97);
    std::uniform_int_distribution<std::int64_t> cents(-100000000, 100000000);
    std::uniform_real_distribution<double> rate(0.01, 200.0);
    std::uniform_real_distribution<double> exponent(-8.0, 12.0);
    std::uniform_int_distribution<int> hair(-4, 4);
    for (int n = 0; n < 200000; ++n) {
        // Five numbers of decimals against four kinds of value: 5 and 4 share no factor, so all
        // twenty pairs occur, 10,000 times each.
        const int decimals = n % 5;
        const double unit = std::pow(10.0, -decimals);
        double value = 0.0;
        switch (n % 4) {
        case 0:  // cents converted at a rate, as the analyses do
            value = static_cast<double>(cents(random)) / 100.0 * rate(random);
            break;
        case 1:  // halves of the kept place, and values a few units of the last place away
            value = (static_cast<double>(cents(random)) + 0.5) * unit;
            // Walks up to four representable values up or down, counting toward 0. These
            // neighbours of a half are where a rounding with a tolerance goes wrong; a draw of 0
            // keeps the computed half itself.
            for (int step = hair(random); step != 0; step += step > 0 ? -1 : 1)
                value = std::nextafter(value, step > 0 ? 1e300 : -1e300);
            break;
        case 2:  // any magnitude
            // This branch sees n % 8 as 2 or 6, so the signs alternate. Magnitudes run from 1e-8
            // to 1e12.
            value = std::pow(10.0, exponent(random)) * (n % 8 < 4 ? 1.0 : -1.0);
            break;
        default:  // whole amounts in the kept place
            value = static_cast<double>(cents(random)) * unit;
            break;
        }
        const double expected = RoundedByItsDigits(value, decimals);
        const double rounded = RoundConvertedAmount(value, static_cast<std::int16_t>(decimals));
        // Hexadecimal output shows the exact bits, without which two neighbouring doubles could
        // print alike.
        ASSERT_EQ(rounded, expected) << std::hexfloat << value << " to " << decimals;
        ASSERT_EQ(std::signbit(rounded), std::signbit(expected)) << std::hexfloat << value << " to " << decimals;
    }
}

TEST_F(CurrenciesTest, AnAmountWithASymbolReadsAsANumberThenACurrencysSymbol) {
    struct Case {
        std::string text;
        bool read;
        double amount;
        std::string code;
    };
    // The comma and the point both serve as decimal mark, and a space may group thousands. "7 EUR"
    // reads as XEU because the word after the number is matched as a symbol. A number alone, a
    // symbol alone, an unknown symbol and a negative amount are refused.
    const Case cases[] = {
        {"12,50 $", true, 12.5, "USD"},
        {"12.50$", true, 12.5, "USD"},
        {"1 234,50 $", true, 1234.5, "USD"},
        {"  7 EUR  ", true, 7.0, "XEU"},
        {"12,50", false, 0, ""},
        {"$", false, 0, ""},
        {"", false, 0, ""},
        {"   ", false, 0, ""},
        {"12,50 \xB4", false, 0, ""},
        {"-5 $", false, 0, ""},
    };
    for (const Case& c : cases) {
        double amount = -1;
        OSType code = 0;
        ASSERT_EQ(group.ParseDeviseAmount(P(c.text), amount, code), c.read) << c.text;
        // The output values are not checked after a refusal here.
        if (!c.read)
            continue;
        EXPECT_EQ(amount, c.amount) << c.text;
        EXPECT_EQ(code, Code(c.code)) << c.text;
    }
}

TEST_F(CurrenciesTest, AnAmountIsWrittenWithItsSymbolRightAfterIt) {
    Str255 text;
    ASSERT_TRUE(group.FormatDeviseAmount(Code("USD"), text, 2, false, 12.5));
    EXPECT_EQ(Bytes(text), "12,50$");
    ASSERT_TRUE(group.FormatDeviseAmount(Code("EUR"), text, 0, false, -3.0));
    EXPECT_EQ(Bytes(text), "-3\xDB");
    // A known text put in beforehand shows that both refusals, for an unknown code and for 0,
    // leave the buffer as it was.
    P("avant").CopyTo(text);
    EXPECT_FALSE(group.FormatDeviseAmount(Code("JPY"), text, 2, false, 12.5));
    EXPECT_FALSE(group.FormatDeviseAmount(0, text, 2, false, 12.5));
    EXPECT_EQ(Bytes(text), "avant");
}

TEST_F(CurrenciesTest, TheRoundestCounterpartIsTheOneWithMostTrailingZerosThatConvertsBack) {
    double shown = -1;
    // Francs from about 99.94 to 100.00 convert to 15.24 euros; 100.00 has the most trailing zeros
    // among them, so it is chosen.
    ASSERT_TRUE(group.FindRoundDeviseAmount(15.24, Code("FRF"), Code("EUR"), shown));
    EXPECT_EQ(shown, 100.0);

    // 1.12 alone converts back to 1.01, and it has no trailing zero.
    shown = -1;
    // 1.12 x 0.9 = 1.008 gives 1.01, while 1.11 gives 1.00 and 1.13 gives 1.02.
    EXPECT_FALSE(group.FindRoundDeviseAmount(1.01, Code("USD"), Code("EUR"), shown));
    EXPECT_EQ(shown, -1);
    // 15.24 euros make 99.97 francs, not 100.
    EXPECT_FALSE(group.FindRoundDeviseAmount(100.0, Code("EUR"), Code("FRF"), shown));
    EXPECT_EQ(shown, -1);
}

}  // namespace

namespace {

TEST_F(CurrenciesTest, AnAmountTypedWithASymbolReadsAsThatCurrency) {
    // As with the other parser, the symbol decides and not the code, so "50 JPY" is refused.
    const struct {
        std::string text;
        bool read;
        double amount;
        std::string code;
    } cases[] = {
        {"50 $", true, 50.0, "USD"},
        {"  1 234,50 $ ", true, 1234.5, "USD"},
        {"12.5F", true, 12.5, "FRF"},
        {"7 DB", true, 7.0, "DBL"},
        {"3 \xDB", true, 3.0, "EUR"},
        {"50", false, 0.0, ""},
        {"$", false, 0.0, ""},
        {"50 JPY", false, 0.0, ""},
        {"-50 $", false, 0.0, ""},
        {"", false, 0.0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Starting values that no successful case produces, so the failure branch can tell
        // untouched from overwritten.
        double amount = -1.0;
        OSType code = 1;
        EXPECT_EQ(group.ParseForeignAmount(P(c.text), amount, code), c.read);
        if (c.read) {
            EXPECT_DOUBLE_EQ(amount, c.amount);
            EXPECT_EQ(code, Code(c.code));
        } else {
            EXPECT_EQ(amount, -1.0) << "untouched";
            EXPECT_EQ(code, 1u);
        }
    }
}

TEST_F(CurrenciesTest, AForeignAmountIsWrittenWithItsSymbolAndReadsBack) {
    Str255 text;
    ASSERT_TRUE(group.FormatForeignAmount(Code("USD"), text, 2, true, 1234.5));
    const std::string written = Bytes(text);
    // Here a space goes before the symbol, which FormatDeviseAmount leaves out. Only the end is
    // compared, so the way thousands are grouped is left open.
    EXPECT_EQ(written.substr(written.size() - 2), " $");
    double amount = 0.0;
    OSType code = 0;
    // The written text goes straight back into the parser, so whatever separators the formatter
    // used must be ones the parser accepts.
    ASSERT_TRUE(group.ParseForeignAmount(text, amount, code)) << written;
    EXPECT_DOUBLE_EQ(amount, 1234.5);
    EXPECT_EQ(code, Code("USD"));
    EXPECT_FALSE(group.FormatForeignAmount(Code("JPY"), text, 2, false, 1.0)) << "unknown";
    EXPECT_FALSE(group.FormatForeignAmount(0, text, 2, false, 1.0));
}

}  // namespace
