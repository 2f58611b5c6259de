// The content lines of calendar files: escaping and folding on the way out, unfolding and
// unescaping on the way in, where a reading stops, how keys compare, and the items' unique ids.

#include "framework/calendar/ICalPropertyStream.h"

#include "platform/time/Clock.h"
#include "tests/testing/LocaleTesting.h"
#include "tests/testing/PStringTesting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testing_pstring::P;

std::string Repeat(char c, std::size_t n) {
    return std::string(n, c);
}

TEST(ICalContentLineTest, ValuesAreConvertedEscapedAndFolded) {
    struct Case {
        const char* what;
        std::string key;
        std::string value;  // Mac Roman
        std::string line;
    };
    // The width is 75 bytes without the line end: "SUMMARY:" takes 8 and leaves 67. Continuations
    // hold a space and up to 75 more, so 200 is split as 67 + 75 + 58. In the last case each fold
    // adds three bytes (CR, LF, space) before the next cut to 250, so the kept characters go 250,
    // 247, 244, which is 67 + 75 + 75 + 27.
    const std::vector<Case> cases = {
        {"short", "UID", "1-2-3", "UID:1-2-3\r\n"},
        {"empty", "SUMMARY", "", "SUMMARY:\r\n"},
        {"CR, comma and LF", "DESCRIPTION", "a\rb,c\nd", "DESCRIPTION:a\\nb\\,cd\r\n"},
        {"Mac Roman to UTF-8", "SUMMARY", "caf\x8E", "SUMMARY:caf\xC3\xA9\r\n"},
        {"parameters kept", "DTSTART;VALUE=DATE", "20240314", "DTSTART;VALUE=DATE:20240314\r\n"},
        {"exactly one line", "SUMMARY", Repeat('a', 67), "SUMMARY:" + Repeat('a', 67) + "\r\n"},
        {"80 characters", "SUMMARY", Repeat('a', 80), "SUMMARY:" + Repeat('a', 67) + "\r\n " + Repeat('a', 13) + "\r\n"},
        {"each continuation 75 bytes", "SUMMARY", Repeat('a', 200),
         "SUMMARY:" + Repeat('a', 67) + "\r\n " + Repeat('a', 75) + "\r\n " + Repeat('a', 58) + "\r\n"},
        // Cut to 250 before each fold: 255 bytes keep 244.
        {"255 bytes", "SUMMARY", Repeat('a', 255),
         "SUMMARY:" + Repeat('a', 67) + "\r\n " + Repeat('a', 75) + "\r\n " + Repeat('a', 75) + "\r\n " +
             Repeat('a', 27) + "\r\n"},
    };
    for (const Case& c : cases) {
        const std::string line = MakeICalContentLine(c.key, P(c.value));
        EXPECT_EQ(line, c.line) << c.what;
    }
}

TEST(ICalContentLineTest, DatesAreEightDigitsOfTheLocalDay) {
    // The day depends on the time zone, so both settings are fixed first and undone at the end.
    testing_locale::UseLocale("fr_FR");
    platform::SetTimeZoneOverride("Europe/Paris");
    EXPECT_EQ(MakeICalDateText(MakeCPDate(14, 3, 2024)), "20240314");
    // MakeCPDate gives noon of the day, so twelve hours less is its first second. One second
    // earlier must already give the day before.
    EXPECT_EQ(MakeICalDateText(MakeCPDate(5, 1, 2025) - 12 * 3600), "20250105") << "midnight, Paris time";
    EXPECT_EQ(MakeICalDateText(MakeCPDate(5, 1, 2025) - 12 * 3600 - 1), "20250104");
    platform::SetTimeZoneOverride("");
    testing_locale::UseLocale("");
}

// The text is what a file holds; key and value are those of its first property only.
struct ReadCase {
    const char* what;
    std::string text;
    std::string key;
    std::string value;
};

TEST(ICalPropertyStreamTest, LinesAreUnfoldedAndUnescaped) {
    // Reading does not mirror writing exactly. An escaped n comes back as CR LF, though a lone CR
    // produced it, and UTF-8 stays UTF-8. Other escaped characters are dropped with their
    // backslash, except the comma. An unfolded value stops at 255 bytes, here 200 + 55.
    const std::vector<ReadCase> cases = {
        {"plain", "UID:1-2-3\r\n", "UID", "1-2-3"},
        {"LF alone ends a line", "UID:1\nX:2\n", "UID", "1"},
        {"no line end at the end", "UID:1", "UID", "1"},
        {"parameters in the key", "DTSTART;VALUE=DATE:20240314\r\n", "DTSTART;VALUE=DATE", "20240314"},
        {"colons in the value", "URL:http://a:8/\r\n", "URL", "http://a:8/"},
        {"continuation", "SUMMARY:" + Repeat('a', 67) + "\r\n " + Repeat('a', 13) + "\r\nUID:1\r\n", "SUMMARY",
         Repeat('a', 80)},
        {"backslash-n and comma", "DESCRIPTION:a\\nb\\,c\r\n", "DESCRIPTION", "a\r\nb,c"},
        {"other escapes dropped", "X:x\\;y\\\\z\r\n", "X", "xyz"},
        {"lone backslash at the end", "X:abc\\\r\n", "X", "abc\\"},
        {"255 bytes in all", "X:" + Repeat('a', 200) + "\r\n " + Repeat('b', 100) + "\r\n", "X",
         Repeat('a', 200) + Repeat('b', 55)},
        {"not converted back", "SUMMARY:caf\xC3\xA9\r\n", "SUMMARY", "caf\xC3\xA9"},
    };
    for (const ReadCase& c : cases) {
        ICalPropertyStream stream(c.text);
        std::string key, value;
        // Starts at a value no case expects, so the 0 below must have been written by the call.
        std::size_t start = 99;
        ASSERT_TRUE(stream.ReadProperty(key, value, start)) << c.what;
        EXPECT_EQ(start, 0u) << c.what;
        EXPECT_EQ(key, c.key) << c.what;
        EXPECT_EQ(value, c.value) << c.what;
    }
}

TEST(ICalPropertyStreamTest, AnEmptyLineALineWithoutColonOrTheEndStopTheReading) {
    for (const std::string& stop : {std::string("\r\n"), std::string("sans deux-points\r\n"), std::string()}) {
        // The offsets follow from the lengths: "A:1" with its line end is 5 bytes and its
        // continuation 4, so C begins at 9 and the stopping line at 14. D is a valid property that
        // must not be reached.
        const std::string text = "A:1\r\n B\r\nC:2\r\n" + stop + "D:3\r\n";
        // For the third stop, the view is cut after 14 bytes, so the text simply ends behind C.
        ICalPropertyStream stream(stop.empty() ? std::string_view(text).substr(0, 14) : std::string_view(text));
        std::string key, value;
        std::size_t start = 0;
        ASSERT_TRUE(stream.ReadProperty(key, value, start));
        EXPECT_EQ(value, "1B");
        ASSERT_TRUE(stream.ReadProperty(key, value, start));
        EXPECT_EQ(start, 9u) << "the offset of the property's first line";
        EXPECT_EQ(key, "C");
        EXPECT_FALSE(stream.ReadProperty(key, value, start)) << stop;
        EXPECT_EQ(stream.GetPosition(), 14u) << "the position stays at the line that stopped it";
        EXPECT_FALSE(stream.ReadProperty(key, value, start)) << "and stays stopped";
    }
}

TEST(ICalPropertyStreamTest, ALineOverLongIsReadAsSeveralLines) {
    // 255 bytes make a line; the rest, without a colon, stops the reading.
    const std::string text = "K:" + Repeat('a', 300) + "\r\n";
    ICalPropertyStream stream(text);
    std::string key, value;
    std::size_t start = 0;
    ASSERT_TRUE(stream.ReadProperty(key, value, start));
    // The key and colon use 2 of the 255 bytes, which leaves 253 for the value. The other 47
    // characters are then read as a line of their own.
    EXPECT_EQ(value, Repeat('a', 253));
    EXPECT_FALSE(stream.ReadProperty(key, value, start));

    // A line of exactly 255 bytes ends at its own line end.
    const std::string full = "K:" + Repeat('a', 253) + "\r\nL:1\r\n";
    ICalPropertyStream second(full);
    ASSERT_TRUE(second.ReadProperty(key, value, start));
    ASSERT_TRUE(second.ReadProperty(key, value, start));
    EXPECT_EQ(key, "L");
}

TEST(ICalPropertyStreamTest, KeysCompareIgnoringCaseAndDiacriticsWithTheirParameters) {
    struct Case {
        const char* a;
        const char* b;
        bool equal;
    };
    // Parameters belong to the key, so a key with VALUE=DATE differs from the bare name. The whole
    // key has to match; a common beginning is not enough.
    const Case cases[] = {
        {"BEGIN", "begin", true},
        {"X-QLRID", "x-qlrid", true},
        {"DTSTART;VALUE=DATE", "DTSTART", false},
        {"DTSTART;VALUE=DATE", "dtstart;value=date", true},
        {"X-R\xC3\xA9SUM\xC3\xA9", "X-R\xC3\xA9SUM\xC3\xA9", true},
        {"SUMMARY", "SUMMARYX", false},
        {"", "", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EqualICalKeys(c.a, c.b), c.equal) << c.a << " / " << c.b;
}

TEST(ICalUidTest, IdsJoinTheDateTheTicksAndTheCounterEachCutTo28Bits) {
    // In seconds since 1904, the Mac epoch, this is 3793251600. Taking away 14 times 2^28 leaves
    // 35155216, the first part of the ids.
    platform::SetClockOverride(1710406800);  // 14 March 2024, 09:00 UTC
    platform::SetTickOverride(0x30000258);   // 600 above 28 bits
    // A counter of 0 means not started: the next id takes the ticks, 600 after the cut, and adds
    // one, giving 601.
    SetICalUidCounter(0);
    EXPECT_EQ(MakeICalUid(), "35155216-600-601") << "the counter starts from the tick count";
    EXPECT_EQ(MakeICalUid(), "35155216-600-602");
    // Adding one to the highest 32-bit value gives 0. That id is still made with 0, but the
    // counter now reads as not started, so the following one begins again at 601.
    SetICalUidCounter(0xFFFFFFFF);
    EXPECT_EQ(MakeICalUid(), "35155216-600-0") << "the counter wraps to 0";
    EXPECT_EQ(MakeICalUid(), "35155216-600-601") << "then starts again from the ticks";
    platform::ResetTickOverride();
    platform::ResetClockOverride();
    // The counter outlives the test, so it is put back to its unstarted state along with the
    // clocks.
    SetICalUidCounter(0);
}

}  // namespace
