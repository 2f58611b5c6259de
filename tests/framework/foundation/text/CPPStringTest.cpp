/*
 * Checks the Pascal string class and the free functions around it: building, comparing, changing
 * case, reading and writing numbers, and editing in place. Texts go in through P and come back
 * through Bytes, so both sides of an expectation are plain std::string values that can hold Mac
 * Roman bytes. Most tests walk a table of cases and print the row that failed. The tests share one
 * constant and no state, so they can run in any order. The limit behind many of them is the length
 * byte at index 0, which allows 255 characters at most.
 */
#include "framework/foundation/text/CPPString.h"

#include "tests/testing/PStringTesting.h"

#include <gtest/gtest.h>

#include <string>

using testing_pstring::Bytes;
using testing_pstring::P;

namespace {

// A separate string also ends the hex escape: written in one literal, the "c" of "cole" would be
// read as a further hex digit.
const std::string kEAcute = "\x8E";  // é in Mac Roman

// Positions count from 1. Start 4 with count 5 asks for positions 4 to 8 of "abcde", of which only
// 4 and 5 exist, so the text is "de".
TEST(CPPStringBuild, SubstringCutsAtTheEndAndTakesCountAsCapacity) {
    struct Case {
        int start, count;
        std::string expected;
        int capacity;
    } cases[] = {
        {1, 3, "abc", 3},
        {4, 5, "de", 5},  // runs past the end
        {5, 1, "e", 1},
        {6, 2, "", 2},  // just beyond the end
        {7, 2, "", 2},
        {2, 300, "bcde", 255},  // a count above 255 counts as 255
    };
    const CPPString source = P("abcde");
    for (const Case& c : cases) {
        const CPPString s = CPPString::FromSubstring(source, c.start, c.count);
        EXPECT_EQ(Bytes(s), c.expected) << "start " << c.start << " count " << c.count;
        // The capacity follows the count asked for, not the text found: start 2 with count 300
        // yields four characters but a capacity of 255.
        EXPECT_EQ(s.GetCapacity(), c.capacity) << "start " << c.start << " count " << c.count;
    }
}

TEST(CPPStringBuild, CapacityBindsAssignmentOnly) {
    CPPString s = CPPString::FromPStringTruncated(P("abcdefghij"), 4);
    EXPECT_EQ(Bytes(s), "abcd");
    EXPECT_EQ(s.GetCapacity(), 4);

    // Assigning cuts the new text to the capacity of the target, which stays at 4 and is not taken
    // over from the source.
    s.Assign(P("0123456789"));
    EXPECT_EQ(Bytes(s), "0123");
    EXPECT_EQ(s.GetCapacity(), 4);

    // Appending works to 255 whatever the capacity.
    s.Append(P("xyz"));
    EXPECT_EQ(Bytes(s), "0123xyz");

    // Lowering the capacity cuts the text already held, here from seven characters to two.
    s.SetCapacity(2);
    EXPECT_EQ(Bytes(s), "01");
    EXPECT_EQ(s.GetCapacity(), 2);

    // CopyFrom returns the pointer of its source, not of the string it fills, so the two addresses
    // must be the same.
    const CPPString source = P("kl");
    EXPECT_EQ(s.CopyFrom(source), source.GetPtr());
}

TEST(CPPStringBuild, MaximaAbove255CountAs255) {
    const std::string longText(300, 'x');
    EXPECT_EQ(CPPString::FromCString(longText.c_str()).Length(), 255);
    EXPECT_EQ(CPPString::FromCStringTruncated(longText.c_str(), 1000).Length(), 255);
    EXPECT_EQ(CPPString::FromCStringTruncated(longText.c_str(), 1000).GetCapacity(), 255);
    CPPString s;
    // The capacity is clamped, not reduced to its low byte, which would make 400 into 144.
    s.SetCapacity(400);
    EXPECT_EQ(s.GetCapacity(), 255);
    EXPECT_EQ(CPPString::FromCStringTruncated("abcdef", 3).GetCapacity(), 3);
    EXPECT_EQ(Bytes(CPPString::FromCStringTruncated("abcdef", 3)), "abc");
}

TEST(CPPStringBuild, ConcatenationCutsAt255OrTheMaximum) {
    const std::string a(200, 'a');
    const std::string b(100, 'b');
    // 200 + 100 is 45 too many, so only 55 of the second text fit.
    EXPECT_EQ(Bytes(CPPString::Concat(P(a), P(b))), a + std::string(55, 'b'));

    // A maximum of 8 leaves two places after "abcdef". A maximum of 4, further down, already cuts
    // the first text, and nothing of the second gets in.
    const CPPString t = CPPString::ConcatTruncated(P("abcdef"), P("XYZ"), 8);
    EXPECT_EQ(Bytes(t), "abcdefXY");
    EXPECT_EQ(t.GetCapacity(), 8);
    EXPECT_EQ(Bytes(CPPString::ConcatTruncated(P("abcdef"), P("XYZ"), 4)), "abcd");
}

// Source and target are the same object here, so the length to copy must be fixed before the
// target's length byte grows.
TEST(CPPStringBuild, AppendingToItselfDoublesTheText) {
    CPPString s = P("ab");
    s.Append(s);
    EXPECT_EQ(Bytes(s), "abab");
    // 250 characters leave room for five more; the rest of the nine is dropped without an error.
    CPPString full = P(std::string(250, 'z'));
    full += P("123456789");
    EXPECT_EQ(full.Length(), 255);
    EXPECT_EQ(Bytes(full).substr(250), "12345");
}

// FromFourBytes takes the lowest byte first: 0x5245504F holds 4F, 50, 45, 52 from the low end,
// which reads "OPER". FromFourCharCode gives the letters back in the order FourCC received them.
TEST(CPPStringBuild, FourByteCodesReadInOppositeOrders) {
    EXPECT_EQ(Bytes(CPPString::FromFourBytes(0x5245504F)), "OPER");
    EXPECT_EQ(CPPString::FromFourBytes(0x5245504F).GetCapacity(), 4);
    EXPECT_EQ(Bytes(CPPString::FromFourCharCode(FourCC("TEXT"))), "TEXT");

    // The first character goes into the lowest byte and missing ones become spaces (0x20), so "AB"
    // is 0x20204241. FromFourBytes undoes this but keeps the padding. Of a longer text only the
    // first four characters count.
    const std::uint32_t ab = PStringToOSType(P("AB"));
    EXPECT_EQ(ab, 0x20204241u);
    EXPECT_EQ(Bytes(CPPString::FromFourBytes(ab)), "AB  ");
    EXPECT_EQ(PStringToOSType(P("")), 0x20202020u);
    EXPECT_EQ(PStringToOSType(P("OPERATION")), 0x5245504Fu);
}

TEST(CPPStringBuild, FromStringListFillsFromTheTables) {
    const CPPString ok = CPPString::FromStringList(257, 3);
    EXPECT_EQ(Bytes(ok), "OK");
    EXPECT_EQ(ok.GetCapacity(), 255);
    // An index without a text, past the end or negative, gives an empty string.
    EXPECT_EQ(CPPString::FromStringList(257, 6).Length(), 0);
    EXPECT_EQ(CPPString::FromStringList(257, -1).Length(), 0);
}

TEST(CPPStringBuild, CharAtReadsTheLengthByteAtZero) {
    const CPPString s = P("xyz");
    EXPECT_EQ(s.CharAt(0), 3);
    EXPECT_EQ(s.CharAt(2), 'y');
    Str255 raw;
    s.CopyTo(raw);
    EXPECT_EQ(Bytes(raw), "xyz");
}

// An exact comparison tells case and accents apart; an inexact one ignores both at once.
TEST(PStringCompare, EqualityWithAndWithoutExactness) {
    struct Case {
        std::string a, b;
        bool exact, insensitive;
    } cases[] = {
        {"Cafe", "Cafe", true, true},
        {"Caf" + kEAcute, "cafe", false, true},
        {"CAF" + kEAcute, "caf" + kEAcute, false, true},
        {"abc", "abd", false, false},
        {"abc", "ab", false, false},
        {"", "", true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EqualPStrings(P(c.a), P(c.b), true), c.exact) << c.a << " / " << c.b;
        EXPECT_EQ(EqualPStrings(P(c.a), P(c.b), false), c.insensitive) << c.a << " / " << c.b;
    }
    // The two insensitivities apart.
    EXPECT_TRUE(EqualPStringsWithOptions(P("CAFE"), P("cafe"), false, true));
    // The third argument ignores accents and the fourth ignores case, and neither implies the
    // other.
    EXPECT_FALSE(EqualPStringsWithOptions(P("CAFE"), P("cafe"), true, false));
    EXPECT_TRUE(EqualPStringsWithOptions(P("caf" + kEAcute), P("cafe"), true, false));
    EXPECT_FALSE(EqualPStringsWithOptions(P("caf" + kEAcute), P("cafe"), false, true));
}

TEST(PStringCompare, PlatformTextEndsAtFirstNul) {
    // The length is passed explicitly because a std::string built from the bare literal would
    // itself stop at the NUL. All five bytes reach the comparison, which ignores those from the
    // NUL on.
    EXPECT_TRUE(EqualPStrings(P(std::string("ab\0cd", 5)), P("ab"), true));
}

TEST(PStringCompare, OrderIsByDecomposedCharacters) {
    // b, B, a, é sorts as B, a, b, é; é goes after e and before f.
    EXPECT_LT(ComparePStrings(P("B"), P("a")), 0);
    EXPECT_LT(ComparePStrings(P("a"), P("b")), 0);
    EXPECT_LT(ComparePStrings(P("b"), P(kEAcute)), 0);
    EXPECT_LT(ComparePStrings(P("e"), P(kEAcute)), 0);
    EXPECT_LT(ComparePStrings(P(kEAcute), P("f")), 0);
    // Decomposed, é is an "e" followed by a combining accent. The two "e" tie, then "z" meets the
    // accent, whose code is above all ASCII letters, so "ezz" comes first.
    EXPECT_LT(ComparePStrings(P("ezz"), P(kEAcute + "cole")), 0);
    // Case is not folded: "Z" (0x5A) precedes "a" (0x61).
    EXPECT_LT(ComparePStrings(P("Z\x8F" "bre"), P("avion")), 0);
    EXPECT_LT(ComparePStrings(P("ab"), P("abc")), 0);
    EXPECT_EQ(ComparePStrings(P("abc"), P("abc")), 0);
    // The result is exactly 1 or -1, not just a value of the right sign.
    EXPECT_EQ(ComparePStrings(P("abd"), P("abc")), 1);
    EXPECT_EQ(ComparePStrings(P("abc"), P("abd")), -1);
}

// A sort's held texts order exactly as the texts themselves, every pair of the table both ways:
// ASCII or not, ending at a NUL, prefixes, control characters, names about 8 and 16 characters
// long and longer.
TEST(PStringCompare, HeldSortNamesOrderAsTheirTexts) {
    using namespace std::string_literals;
    // The "Client" names with 8, 9 and 10 digits are 15, 16 and 17 characters long, and the last
    // two differ only at the 17th. The s suffix keeps the characters after an embedded NUL.
    const std::string texts[] = {"",
                                 "a",
                                 "ab",
                                 "abc",
                                 "abd",
                                 "B",
                                 "b",
                                 "e",
                                 "ezz",
                                 "f",
                                 kEAcute,
                                 "\x80ke",
                                 kEAcute + "cole",
                                 "Z\x8F" "bre",
                                 "avion",
                                 "Client 9",
                                 "Client 10",
                                 "Client 100",
                                 "abcdefgh",
                                 "abcdefgi",
                                 "abcdefghi",
                                 "Client 123456789",
                                 "Client 12345678",
                                 "Client 1234567890",
                                 "Client 1234567891",
                                 "ab\0c"s,
                                 "ab\0d"s,
                                 "ab\0"s + kEAcute,
                                 "\0z"s,
                                 "a\x7F",
                                 "a\x01",
                                 "Soci\x8Et\x8E g\x8En\x8Erale des transports",
                                 "Societe generale des transports",
                                 "Societe generale des transports routiers"};
    // The expected value comes from ComparePStrings, so this proves agreement only; the order
    // itself is pinned by the test before. Each text also meets itself.
    for (const std::string& a : texts) {
        CPPStringSortName held;
        held.Assign(P(a));
        for (const std::string& b : texts) {
            CPPStringSortName other;
            other.Assign(P(b));
            EXPECT_EQ(held.Compare(other), ComparePStrings(P(a), P(b))) << "'" << a << "' against '" << b << "'";
        }
    }
}

TEST(PStringCompare, PrefixesAndSuffixes) {
    EXPECT_TRUE(PStringBeginsWith(P("Caf" + kEAcute + " noir"), P("cafe"), false));
    EXPECT_FALSE(PStringBeginsWith(P("Caf" + kEAcute + " noir"), P("cafe"), true));
    EXPECT_FALSE(PStringBeginsWith(P("ab"), P("abc"), false));
    EXPECT_TRUE(PStringEndsWith(P("Relev" + kEAcute), P("LEVE"), false));
    EXPECT_FALSE(PStringEndsWith(P("Relev" + kEAcute), P("leve"), true));
    // A suffix longer than the text fails, even though "xab" ends with the whole of "ab".
    EXPECT_FALSE(PStringEndsWith(P("ab"), P("xab"), false));
}

// Positions count from 1 and 0 means not found. An empty pattern also gives 0, unlike
// std::string::find, which would report a match at the start.
TEST(PStringCompare, FindPatternExactOrNot) {
    struct Case {
        std::string s, pattern;
        bool exact;
        int position;
    } cases[] = {
        {"Cafe", kEAcute, false, 4},
        {"Cafe", kEAcute, true, 0},
        {"abcabc", "CA", false, 3},
        {"abcabc", "CA", true, 0},
        {"abc", "", false, 0},
        {"ab", "abc", false, 0},
        {"abc", "abc", true, 1},
        {"xyz", "z", true, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindPString(P(c.s), P(c.pattern), c.exact), c.position) << c.s << " / " << c.pattern;
}

TEST(PStringCase, UppercaseAndCapitalizeKeepMacRoman) {
    CPPString s = P("caf" + kEAcute + " d'\x8F" "te");
    UppercasePString(s);
    EXPECT_EQ(Bytes(s), "CAF\x83 D'\xE9TE");

    // Blanks and tabs start a new word but a hyphen does not, hence "Jean-pierre". Letters after
    // the first are lowered.
    CPPString words = P("jEAN-pIERRE  de la\tfONTAINE");
    CapitalizePString(words);
    EXPECT_EQ(Bytes(words), "Jean-pierre  De La\tFontaine");
}

// Uppercasing can lengthen a text: ß becomes "SS" and the fi ligature "FI". Capitalizing leaves
// both alone, and a first character that cannot change does not pass its capital on to the next
// letter.
TEST(PStringCase, CharacterWithoutMacRomanCaseFormStaysAsItIs) {
    // µ, π and Ω change case outside Mac Roman (Greek letters): they stay, the rest still changes.
    struct Case {
        std::string text, upper, capitalized;
    } cases[] = {
        {"\xB5m", "\xB5M", "\xB5m"},
        {"\xB9r\xB2", "\xB9R\xB2", "\xB9r\xB2"},
        {"x\xBD ohm", "X\xBD OHM", "X\xBD Ohm"},
        {"\xBD\xB5", "\xBD\xB5", "\xBD\xB5"},
        {"\xD8t\xDEn", "\xD9TFIN", "\xD9t\xDEn"},  // ÿ has Ÿ; the ligature fi upper-cases to two letters
        {"\xA7" "a", "SSA", "\xA7" "a"},
    };
    for (const Case& c : cases) {
        CPPString upper = P(c.text);
        UppercasePString(upper);
        EXPECT_EQ(Bytes(upper), c.upper) << c.text;
        CPPString capitalized = P(c.text);
        CapitalizePString(capitalized);
        EXPECT_EQ(Bytes(capitalized), c.capitalized) << c.text;
    }
}

TEST(PStringNumbers, DecimalTextBothWays) {
    // Reading stops at the first character that is no digit, gives 0 when there were no digits,
    // and pins values out of range to the nearest 32-bit limit.
    struct Case {
        std::string text;
        std::int32_t value;
    } reads[] = {
        {"42", 42},     {"  -17abc", -17},  {"+8", 8},          {"abc", 0},
        {"", 0},        {"-", 0},           {"\t5", 0},  // only blanks are skipped
        {"2147483647", 2147483647},         {"99999999999", 2147483647},
        {"-2147483648", -2147483647 - 1},   {"-99999999999", -2147483647 - 1},
    };
    for (const Case& c : reads) {
        EXPECT_EQ(PStringToNum(P(c.text)), c.value) << c.text;
        EXPECT_EQ(PStringToLong(P(c.text)), c.value) << c.text;
    }

    // The lowest value has no positive counterpart in 32 bits, so it cannot be written by negating
    // it first.
    struct Write {
        std::int32_t value;
        std::string text;
    } writes[] = {{0, "0"}, {-5, "-5"}, {123456, "123456"}, {-2147483647 - 1, "-2147483648"}};
    for (const Write& w : writes) {
        Str255 out;
        NumToPString(w.value, out);
        EXPECT_EQ(Bytes(out), w.text);
    }
}

// Characters that are not upper-case hex digits are skipped, so "1A-2B" reads on across the
// hyphen. Ten digits need 40 bits, more than a 32-bit result could hold.
TEST(PStringNumbers, HexadecimalText) {
    EXPECT_EQ(HexPStringToNum(P("FF")), 255u);
    EXPECT_EQ(HexPStringToNum(P("1A-2B")), 0x1A2Bu);
    EXPECT_EQ(HexPStringToNum(P("ff")), 0u);  // upper case only
    EXPECT_EQ(HexPStringToNum(P("FFFFFFFFFF")), 0xFFFFFFFFFFull);

    // The minimum only pads with zeros and never cuts: 5 with minimum 4 gives "0005", and 10 with
    // minimum 0 still gives "A".
    struct Case {
        unsigned char value;
        int minimum;
        std::string text;
    } cases[] = {{16, 2, "10"}, {10, 2, "0A"}, {255, 2, "FF"}, {10, 1, "A"}, {10, 0, "A"}, {5, 4, "0005"}};
    for (const Case& c : cases) {
        Str255 out;
        ByteToHexPString(c.value, out, c.minimum);
        EXPECT_EQ(Bytes(out), c.text) << int(c.value);
    }
}

TEST(PStringEdit, StripTrailingZerosAndTrim) {
    struct Case {
        // A separator left at the end goes too: "12,00" becomes "12," and then "12". No separator
        // is required, so "100" shrinks to "1"; whole numbers must not be passed in.
        std::string in, out;
    } zeros[] = {{"12,500", "12,5"}, {"12,00", "12"}, {"000", ""}, {"12.0", "12"}, {"100", "1"}, {"1,05", "1,05"}};
    for (const Case& c : zeros) {
        CPPString s = P(c.in);
        StripTrailingZeros(s);
        EXPECT_EQ(Bytes(s), c.out) << c.in;
    }
    // Only plain spaces at the ends go; a tab or a Mac Roman no-break space (0xCA) stays. Both
    // trimming functions must agree on each row.
    Case trims[] = {{"   ", ""}, {"\tx ", "\tx"}, {"  a b  ", "a b"}, {"\xCA" "a", "\xCA" "a"}, {"", ""}};
    for (const Case& c : trims) {
        CPPString s = P(c.in);
        TrimPString(s);
        EXPECT_EQ(Bytes(s), c.out) << c.in;
        CPPString t = P(c.in);
        TrimBlanks(t);
        EXPECT_EQ(Bytes(t), c.out) << c.in;
    }
}

TEST(PStringEdit, WrapTurnsBlanksIntoReturns) {
    // A return takes the place of a blank, so the length never changes. With width 5, "aaa b"
    // breaks at its blank, then "bbb c" at the next one.
    struct Case {
        std::string in;
        int width;
        std::string out;
    } cases[] = {
        {"aaa bbb ccc", 5, "aaa\rbbb\rccc"},
        {"aaaa bbbbbbbbbb cc", 5, "aaaa\rbbbbbbbbbb cc"},  // no blank back to the last break: stop
        {"abc def", 0, "abc def"},
        {"abc def", 20, "abc def"},
        {"abcdefgh", 3, "abcdefgh"},
    };
    for (const Case& c : cases) {
        CPPString s = P(c.in);
        WrapPString(s, c.width);
        EXPECT_EQ(Bytes(s), c.out) << c.in << " / " << c.width;
    }
}

TEST(PStringEdit, ReplaceParamFillsOnePlaceholderAtATime) {
    CPPString s = P("^1 (^2)");
    ReplaceParam(s, 1, P("ab"));
    EXPECT_EQ(Bytes(s), "ab (^2)");
    ReplaceParam(s, 2, P("cd"));
    EXPECT_EQ(Bytes(s), "ab (cd)");

    // Only the first match is filled, so a repeated placeholder needs a call for each occurrence.
    CPPString twice = P("^1-^1");
    ReplaceParam(twice, 1, P("x"));
    EXPECT_EQ(Bytes(twice), "x-^1");

    // A caret without a digit after it is ordinary text and stays.
    CPPString last = P("abc^");
    ReplaceParam(last, 1, P("x"));
    EXPECT_EQ(Bytes(last), "abc^");
    CPPString tooShort = P("^");
    ReplaceParam(tooShort, 1, P("x"));
    EXPECT_EQ(Bytes(tooShort), "^");
    CPPString other = P("^2 only");
    ReplaceParam(other, 1, P("x"));
    EXPECT_EQ(Bytes(other), "^2 only");
}

TEST(PStringEdit, ReplaceParamStaysWithin255) {
    // A 254-character text holding "^1" leaves room for 3 characters of the replacement.
    CPPString s = P(std::string(100, 'a') + "^1" + std::string(152, 'b'));
    ASSERT_EQ(s.Length(), 254);
    ReplaceParam(s, 1, P("0123456789"));
    EXPECT_EQ(s.Length(), 255);
    // The replacement is cut, not the tail: all 152 characters after the placeholder survive.
    EXPECT_EQ(Bytes(s), std::string(100, 'a') + "012" + std::string(152, 'b'));
}

// The replacement is the string being edited, so its text must be taken before the edit. The "^1"
// it brings in is not filled again.
TEST(PStringEdit, ReplaceParamWithPartOfItself) {
    CPPString s = P("^1xyz");
    ReplaceParam(s, 1, s);
    EXPECT_EQ(Bytes(s), "^1xyzxyz");
}

TEST(PStringMisc, UniqueIdsKeepDigitsAndHyphens) {
    Str255 a, b;
    MakeUniqueIdPString(a);
    MakeUniqueIdPString(b);
    // The checks below index up to 23, so a wrong length must end the test here.
    ASSERT_EQ(a[0], 36);
    EXPECT_NE(Bytes(a), Bytes(b));
    const std::string text = Bytes(a);
    // The cast is needed because std::isxdigit is undefined for negative char values.
    for (char c : text)
        EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(c)) || c == '-') << text;
    EXPECT_EQ(text[8], '-');
    EXPECT_EQ(text[23], '-');
}

// The count bounds the search: ";" is third in the list and is missed with a count of 2. Zero or a
// negative count finds nothing.
TEST(PStringMisc, CharInList) {
    const unsigned char list[] = {',', '.', ';'};
    EXPECT_TRUE(IsCharInList('.', list, 3));
    EXPECT_FALSE(IsCharInList(';', list, 2));
    EXPECT_FALSE(IsCharInList(',', list, 0));
    EXPECT_FALSE(IsCharInList(',', list, -1));
}

}  // namespace
