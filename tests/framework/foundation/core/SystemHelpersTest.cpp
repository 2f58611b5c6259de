/*
 * Checks small system helpers: three-way comparisons, decimal rounding, locale separators, version
 * text, the alert sound, country data and the system log. Most tests build a table of cases and
 * loop over it, streaming the input into the failure message so that the failing row can be told.
 * Rounding is tested twice, against hand-picked values and against RoundByDigits, a slow second
 * implementation that works on the decimal text. The locale override and the alert sound sink
 * outlive the test that sets them, so those tests replace their settings before they end.
 */
#include "framework/foundation/core/SystemHelpers.h"

#include "framework/foundation/io/CPFileSpec.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/NumberText.h"
#include "platform/locale/Locale.h"
#include "platform/system/SystemInfo.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/SystemLogCapture.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <limits>
#include <random>
#include <string>
#include <vector>

using testing_pstring::Bytes;
using testing_pstring::P;

namespace {

TEST(SystemHelpersCompare, ComparisonsAreThreeWayOnTheirOwnTypes) {
    EXPECT_EQ(CompareSigned(-1, 1), -1);
    EXPECT_EQ(CompareUnsigned(static_cast<std::uint32_t>(-1), 1), 1);  // the same bits, unsigned
    EXPECT_EQ(CompareSignedValues(5, 5), 0);
    // Read as signed, 0xFFFFFFFF would be -1 and the answer would turn into 1.
    EXPECT_EQ(CompareUnsignedValues(1, 0xFFFFFFFFu), -1);
    EXPECT_EQ(CompareSignedLongs(-1, 1), -1);
    // The low 32 bits of this maximum are all ones, so a comparison that subtracted and narrowed
    // to 32 bits would see -1 instead of a positive difference.
    EXPECT_EQ(CompareSignedLongs(std::numeric_limits<std::int64_t>::max(), 0), 1);
    EXPECT_EQ(CompareUnsignedLongs(static_cast<std::uint64_t>(-1), 1), 1);
    EXPECT_EQ(CompareUnsignedLongs(1ull << 40, 1ull << 40), 0);
    // 1 << 40 has 32 zero bits at its low end: cut to 32 bits, this would compare 1 with 0 and
    // answer 1.
    EXPECT_EQ(CompareUnsignedLongs(1, 1ull << 40), -1);
}

// The results are compared with EXPECT_EQ, not with a tolerance, so RoundDouble must return the
// very double that the decimal literal stands for. A result one unit off in the last binary place
// fails.
TEST(SystemHelpersRound, RoundDoubleRoundsHalvesAwayFromZeroAsUsersExpect) {
    struct Case {
        int decimals;
        double value, expected;
    } cases[] = {
        {2, 1.005, 1.01},  // stored as 1.00499999...: a 4 then two 9s rounds up
        {2, -2.675, -2.68},
        {2, 0.125, 0.13},
        {2, -0.125, -0.13},
        {0, 2.5, 3.0},
        {0, -2.5, -3.0},
        {0, 0.5, 1.0},
        {0, 0.4, 0.0},
        {1, 0.05, 0.1},
        {2, 0.005, 0.01},
        {3, 0.0005, 0.001},
        {4, 0.00015, 0.0002},
        {2, 1.00499, 1.01},  // dropped digits 4, 9, 9
        {2, 1.0049, 1.00},   // 4, 8, 9
        {2, 1.0041, 1.00},
        {2, 1.0051, 1.01},
        {2, 1.994, 1.99},
        {2, 9.995, 10.0},  // the carry runs through every kept digit
        {2, 123456.785, 123456.79},
        {4, 1.23455, 1.2346},
        {2, 19.99, 19.99},
        {-1, 2.5, 3.0},  // a negative count counts as 0
    };
    for (const Case& c : cases)
        EXPECT_EQ(RoundDouble(c.decimals, c.value), c.expected) << c.value << " to " << c.decimals << " decimals";
}

// The rounding rule read straight off the value's decimal digits: up from a dropped 5, or from a
// dropped 4 followed by two 9s. Slow, and plainly the rule.
double RoundByDigits(int decimals, double value) {
    char text[512];
    // The exact stored value is written out with 30 digits beyond the kept ones, so the three
    // digits tested below are always there and the rounding done by to_chars itself falls far
    // behind them. The sign is left out here and put back in the return statement.
    const auto end = std::to_chars(text, text + sizeof text, std::fabs(value), std::chars_format::fixed, decimals + 30).ptr;
    const std::string digits(text, end);
    const std::size_t point = digits.find('.');
    // Joining both sides without the point gives the value as a whole number scaled by
    // 10^decimals: 9.995 to 2 decimals keeps "999".
    std::string kept = digits.substr(0, point) + digits.substr(point + 1, static_cast<std::size_t>(decimals));
    // These are the first three dropped digits. With 2 decimals and a one-digit integer part the
    // point is at index 1, so a is at index 4, b at 5 and c at 6.
    const char a = digits[point + 1 + decimals], b = digits[point + 2 + decimals], c = digits[point + 3 + decimals];
    if (a >= '5' || (a == '4' && b == '9' && c == '9')) {
        // Adds one to the kept number by hand, from the right: each trailing 9 becomes 0 and the
        // carry moves on to the digit before it.
        int i = static_cast<int>(kept.size()) - 1;
        for (; i >= 0 && kept[i] == '9'; --i)
            kept[i] = '0';
        // The index falls below 0 only when every kept digit was a 9, and the number then grows by
        // one digit: "999" becomes "000" and then "1000".
        if (i < 0)
            kept.insert(kept.begin(), '1');
        else
            ++kept[i];
    }
    // Putting the point back through an exponent leaves a single conversion from text to double,
    // with no division that could add an error of its own: "1000e-2" reads as 10.
    const std::string scientific = kept + "e-" + std::to_string(decimals);
    double rounded = 0;
    std::from_chars(scientific.data(), scientific.data() + scientific.size(), rounded);
    // A zero result is returned as plain 0, so a negative value that rounds to nothing doesn't
    // come back as -0.0.
    return rounded == 0 ? 0 : (value < 0 ? -rounded : rounded);
}

TEST(SystemHelpersRound, RoundDoubleFollowsTheDigitsOverManyAmounts) {
    // The fixed seed makes a failing amount turn up again on the next run.
    std::mt19937_64 random(1904);
    std::uniform_real_distribution<double> unit(0, 1);
    for (int i = 0; i < 200000; ++i) {
        // Gives 0 to 4 decimals. Above 4, RoundDouble truncates instead, and RoundByDigits doesn't
        // model that.
        const int decimals = static_cast<int>(random() % 5);
        const double scale = std::pow(10.0, decimals);
        const auto whole = static_cast<double>(random() % 100000000);
        double value = 0;
        switch (i % 5) {
        case 0: value = whole / 100; break;                            // amounts in cents
        case 1: value = whole / 100 / 6; break;                        // their VAT
        // With 2 decimals, a whole of 123 gives 1.235. The nearest double may lie just below such
        // a half, and its dropped digits then start with 4, 9, 9 instead of 5.
        case 2: value = (whole + 0.5) / scale; break;                  // halves
        // Moves the half by at most 5e-10 to either side. Even at 4 decimals a half lowered that
        // much still drops 4, 9, 9, so it has to round up like the half itself.
        case 3: value = (whole + 0.5) / scale + (unit(random) - 0.5) * 1e-9; break;  // about a half
        default: value = unit(random) * std::pow(10.0, static_cast<double>(random() % 12)); break;
        }
        // Has to run before the sign is applied: after it, every negative value would be below
        // 0.01 and be skipped.
        if (value < 0.01)
            continue;  // the tiny values have their own rule
        if (random() % 2 != 0)
            value = -value;
        // Seventeen significant digits are enough to recover the exact double from the message.
        // ASSERT ends the test at the first mismatch, so one broken rule doesn't print thousands
        // of lines.
        ASSERT_EQ(RoundDouble(decimals, value), RoundByDigits(decimals, value))
            << std::setprecision(17) << value << " to " << decimals << " decimals";
    }
}

TEST(SystemHelpersRound, RoundDoubleTruncatesAbove4Decimals) {
    // The first dropped digit is an 8, so rounding would have given 1.234568.
    EXPECT_EQ(RoundDouble(6, 1.23456789), 1.234567);
    EXPECT_EQ(RoundDouble(6, -1.23456789), -1.234567);
    EXPECT_EQ(RoundDouble(5, 0.999999), 0.99999);
}

// These zeros don't all follow from dropping digits: 0.00005 has only 5 decimals, so truncating it
// to 6 would leave it as it is, yet the answer is 0.
TEST(SystemHelpersRound, RoundDoubleGivesZeroForTinyValues) {
    struct Case {
        int decimals;
        double value;
    } cases[] = {
        {0, 0.09}, {0, -0.09}, {1, 0.009}, {2, 0.004}, {2, 0.0009}, {3, 0.00009}, {6, 0.00005}, {2, 0.001},
    };
    for (const Case& c : cases) {
        const double rounded = RoundDouble(c.decimals, c.value);
        EXPECT_EQ(rounded, 0.0) << c.value << " to " << c.decimals << " decimals";
        // -0.0 compares equal to 0.0, so the check above can't see a negative zero. The case of
        // -0.09 needs this one.
        EXPECT_FALSE(std::signbit(rounded)) << c.value;
    }
}

TEST(SystemHelpersRound, RoundDoubleGivesZeroBeyond36Digits) {
    // 1e34 is stored just below it: 34 integer digits and 2 decimals still fit in 36 digits.
    EXPECT_EQ(RoundDouble(2, 1e34), 1e34);
    // At least 35 integer digits and 2 decimals make 37, over the limit, and the answer is 0
    // rather than the unrounded value. With 0 decimals the same number fits and passes through.
    EXPECT_EQ(RoundDouble(2, 1e35), 0.0);
    EXPECT_EQ(RoundDouble(0, 1e35), 1e35);
    EXPECT_EQ(RoundDouble(4, 1e33), 0.0);
    // Infinity is not treated as a number with too many digits: it comes back unchanged.
    EXPECT_EQ(RoundDouble(2, std::numeric_limits<double>::infinity()), std::numeric_limits<double>::infinity());
}

TEST(SystemHelpersLocale, SeparatorsComeFromTheLocale) {
    // Every change of the override in this test is followed by ResetNumberTextCache before a
    // separator is read. Keep the two calls together and in this order.
    platform::SetLocaleOverride("fr_FR");
    ResetNumberTextCache();
    EXPECT_EQ(GetDecimalSeparatorChar(), ',');
    EXPECT_TRUE(HasGroupingSeparator());
    // The expected character is the plain 0x20 space, not a no-break space.
    EXPECT_EQ(GetGroupingSeparatorChar(), ' ');

    platform::SetLocaleOverride("en_US");
    ResetNumberTextCache();
    EXPECT_EQ(GetDecimalSeparatorChar(), '.');
    EXPECT_EQ(GetGroupingSeparatorChar(), ',');

    // The override isn't tied to the test's scope, so en_US is replaced here before other tests
    // read a separator.
    platform::SetLocaleOverride("");
    ResetNumberTextCache();
}

TEST(SystemHelpersText, ClearPStringEmptiesTheText) {
    CPPString s = P("abc");
    ClearPString(s);
    EXPECT_EQ(s.Length(), 0);
}

TEST(SystemHelpersSystem, SystemVersionIsFourteenAndComparesWithOlderReleases) {
    EXPECT_EQ(MakeSystemVersion(14, 5, 0), 1312000);
    // The decimal digits of the major number are taken as hex digits, followed by one byte each
    // for minor and patch: 14, 5, 0 gives 0x14, 0x05, 0x00. That is 1310720 + 1280 = 1312000, the
    // value expected above.
    EXPECT_EQ(MakeSystemVersion(14, 5, 0), 0x140500);
    EXPECT_EQ(GetSystemVersion(), MakeSystemVersion(14, 0, 0));
    EXPECT_EQ(GetSystemVersion(), 0x140000);
    EXPECT_GT(GetSystemVersion(), MakeSystemVersion(10, 7, 0));
    EXPECT_GT(MakeSystemVersion(10, 7, 0), MakeSystemVersion(10, 5, 9));

    Str255 text;
    EXPECT_EQ(Bytes(GetSystemVersionText(text)), "14.0.0");
    EXPECT_EQ(Bytes(GetSystemName(text)), "Mac OS X");
}

TEST(SystemHelpersApplication, ApplicationVersionAndIdentifier) {
    Str255 version, major, minor, patch;
    EXPECT_EQ(Bytes(GetApplicationVersion(version)), "1.0.0");
    GetApplicationVersion(version, major, minor, patch);
    EXPECT_EQ(Bytes(major), "1");
    EXPECT_EQ(Bytes(minor), "0");
    EXPECT_EQ(Bytes(patch), "0");

    Str255 identifier;
    ASSERT_TRUE(GetBundleIdentifier(identifier));
    EXPECT_EQ(Bytes(identifier), "org.quillora.Quillora");
}

// A period or a letter can end the minor part, but only a second period starts a patch: "12.3b2"
// gives a minor of "3" and an empty patch. Everything after that period belongs to the patch,
// further periods included, hence "4.5".
TEST(SystemHelpersApplication, VersionTextSplitsIntoThreeParts) {
    struct Case {
        std::string text, major, minor, patch;
    } cases[] = {
        {"12.3.4", "12", "3", "4"},
        {"12.3b2", "12", "3", ""},
        {"2.10a1", "2", "10", ""},
        {"12.3", "12", "", ""},  // nothing ends the minor part
        {"12.3.4.5", "12", "3", "4.5"},
        {"12", "12", "", ""},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        Str255 major, minor, patch;
        SplitApplicationVersion(P(c.text), major, minor, patch);
        EXPECT_EQ(Bytes(major), c.major) << c.text;
        EXPECT_EQ(Bytes(minor), c.minor) << c.text;
        EXPECT_EQ(Bytes(patch), c.patch) << c.text;
    }
    Str255 major;
    // The minor and patch outputs may be null when the caller wants only the major part.
    SplitApplicationVersion(P("7.1"), major, nullptr, nullptr);
    EXPECT_EQ(Bytes(major), "7");
}

TEST(SystemHelpersApplication, WithoutAnApplicationObjectNothingIsInFront) {
    EXPECT_FALSE(IsFrontProcess());
    EXPECT_EQ(ActivateApplication(), 0);
    Beep();  // no sound and no crash without an application
}

TEST(SystemHelpersApplication, TheAlertSoundGoesWhereTheTestSendsIt) {
    int sounds = 0;
    // The sink holds a reference to the local counter, so it must be taken out before the test
    // returns. The third Beep comes after that, which is why two sounds are expected and not
    // three.
    platform::SetAlertSoundSink([&] { ++sounds; });
    Beep();
    Beep();
    platform::SetAlertSoundSink(nullptr);
    Beep();
    EXPECT_EQ(sounds, 2);
}

TEST(SystemHelpersApplication, WithoutAnApplicationNoSoundFilePlays) {
    const std::filesystem::path file = std::filesystem::path(::testing::TempDir()) / "qlr-sound-test.aiff";
    // The stream is a temporary: it is closed, and the bytes are in the file, by the end of this
    // statement.
    std::ofstream(file) << "FORM";
    CPFileSpec readable;
    ASSERT_TRUE(PathToFileSpec(file.string(), readable));
    // The file exists and its path resolves, so a missing file is not the reason for the false
    // answer.
    EXPECT_FALSE(PlaySoundFile(readable));
    std::filesystem::remove(file);

    CPFileSpec missing;
    // PathToFileSpec accepts a file that doesn't exist in a folder that does, so only the play
    // call can report the absence.
    ASSERT_TRUE(PathToFileSpec((std::filesystem::path(::testing::TempDir()) / "qlr-absent.aiff").string(), missing));
    EXPECT_FALSE(PlaySoundFile(missing));
}

TEST(SystemHelpersStubs, SettingQueriesAnswerFalseAndWriteNothing) {
    // An arbitrary starting value, which shows that the query leaves its output alone when it
    // answers false.
    std::int32_t setting = 1234;
    EXPECT_FALSE(QuerySystemSetting(setting));
    EXPECT_EQ(setting, 1234);
    EXPECT_FALSE(QueryContainerSetting());
}

TEST(SystemHelpersCountries, CountriesGiveTheirNameAndCurrency) {
    struct Case {
        int country;
        std::string name, code, currency, symbol;
    } cases[] = {
        {1, "France", "EUR", "Euro", "\xDB"},  // the euro sign in Mac Roman
        {2, "Suisse", "CHF", "Franc suisse", "FS"},
        {3, "Belgique", "EUR", "Euro", "\xDB"},
        {4, "Canada", "CAD", "Dollar canadien", "$"},
        {5, "Etats-Unis", "USD", "Dollar US", "$"},
    };
    for (const Case& c : cases) {
        Str255 name, currency, symbol;
        OSType code = 0;
        // The four getters are asserted rather than expected, because the comparisons below would
        // otherwise read buffers that were never filled.
        ASSERT_TRUE(GetCountryName(c.country, name));
        ASSERT_TRUE(GetCountryCurrencyCode(c.country, code));
        ASSERT_TRUE(GetCountryCurrencyName(c.country, currency));
        ASSERT_TRUE(GetCountryCurrencySymbol(c.country, symbol));
        EXPECT_EQ(Bytes(name), c.name) << c.country;
        // The currency code comes back as a four-byte OSType, so the three-letter text goes
        // through PStringToOSType before the comparison.
        EXPECT_EQ(code, PStringToOSType(P(c.code))) << c.country;
        EXPECT_EQ(Bytes(currency), c.currency) << c.country;
        EXPECT_EQ(Bytes(symbol), c.symbol) << c.country;
    }
}

TEST(SystemHelpersCountries, UnknownCountriesLeaveTheOutputUntouched) {
    // Known countries run from 1 to 5: 0 and 6 are the nearest numbers outside, and -1 covers a
    // negative index.
    for (int country : {0, 6, -1}) {
        // One text is passed to all three text getters, so a write by any of them shows in the
        // final comparison. The code 42 does the same for the currency code.
        CPPString text = P("inchang\x8E");
        OSType code = 42;
        EXPECT_FALSE(GetCountryName(country, text)) << country;
        EXPECT_FALSE(GetCountryCurrencyCode(country, code)) << country;
        EXPECT_FALSE(GetCountryCurrencyName(country, text)) << country;
        EXPECT_FALSE(GetCountryCurrencySymbol(country, text)) << country;
        EXPECT_EQ(Bytes(text), "inchang\x8E");
        EXPECT_EQ(code, 42u);
    }
}

TEST(SystemHelpersLog, ALoggedTextIsOneEntryOfTheSystemLogInUTF8) {
    // The capture has to exist before the first text is logged.
    testing_log::SystemLogCapture log;
    LogPString(testing_pstring::P("Relev\x8E import\x8E : 3 lignes"));
    LogPString(testing_pstring::P(""));
    // The Mac Roman byte 8E arrives as the UTF-8 pair C3 A9, and an empty text still makes an
    // entry of its own instead of being dropped.
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Relev\xC3\xA9 import\xC3\xA9 : 3 lignes", ""}));
}

}  // namespace
