/*
 * Checks selections: blocks of bytes holding a header and a row of criteria, each with one
 * parameter that is a value, a list, a range or a nested selection. The tests build blocks with
 * Built and compare the bytes, evaluate them against a record that logs the comparisons asked of
 * it, then cover the comparison functions, the parameter readers, and finding, removing,
 * validating and converting. Readers share an offset that each call moves on: the header is read
 * first, then a criterion, then its data. Many checks run in several encodings, because integers,
 * dates and text are stored differently in each.
 */
#include "framework/storage/describe/CPSelection.h"

#include "framework/foundation/text/DateText.h"
#include "tests/framework/storage/describe/SelectionTesting.h"
#include "tests/testing/LocaleTesting.h"
#include "tests/testing/PStringTesting.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace testing_selection;
using testing_pstring::Bytes;
using testing_pstring::P;
using namespace cp_selection_op;
using namespace cp_selection_comparator;

// Native integers are expected low byte first in the byte lists below, so kNative and kBig differ
// in each 16-bit and 32-bit number.
constexpr CPDataEncoding kNative = CPDataEncoding::Native();
constexpr CPDataEncoding kBig = CPDataEncoding::BigEndian();
constexpr CPDataEncoding kWindows = CPDataEncoding::Windows();

// ---- Stored bytes ------------------------------------------------------------------------------

TEST(SelectionBytes, CriteriaListsAndRangesAreLaidOutInTheEncodingsOrder) {
    // A criterion takes 12 bytes before its data: version, join, group on two bytes, negation,
    // comparator, then the parameter's version, type and four-byte size. The first data therefore
    // starts at 4 + 12 = 16, an offset that returns in many tests below.
    Built big(kBig);
    big.Value(kAnd, 1005, 2, kEqual, 1).List(kOr, 1101, 1, {3, 4}).Range(kAnd, 1000, -1, 7);
    const ByteVector expected = {
        0, 0, 0, 3,                                      // header: version, reserved, count 3
        0, 0, 0x03, 0xED, 1, 1, 0, 6, 0, 0, 0, 2, 0, 2,  // status different from 2
        0, 1, 0x04, 0x4D, 0, 1, 0, 1, 0, 0, 0, 20,       // month: a list of 20 bytes
        0, 1, 0, 2,                                      // or-list of two items
        0, 6, 0, 0, 0, 2, 0, 3,                          // 3
        0, 6, 0, 0, 0, 2, 0, 4,                          // 4
        0, 0, 0x03, 0xE8, 0, 0, 0, 2, 0, 0, 0, 18,       // date: a range of 18 bytes
        0, 1,                                            // limits included
        0, 6, 0, 0, 0, 2, 0xFF, 0xFF,                    // -1
        0, 6, 0, 0, 0, 2, 0, 7,                          // 7
    };
    EXPECT_EQ(big.Bytes(), expected);

    Built native(kNative);
    native.Value(kAnd, 1005, 2, kEqual, 1);
    // Only the numbers of several bytes change order: 1005, or 0x03ED, is stored as ED 03 and the
    // size 2 as 2 0 0 0, while the single bytes stay in place.
    EXPECT_EQ(native.Bytes(), (ByteVector{0, 0, 1, 0, 0, 0, 0xED, 0x03, 1, 1, 0, 6, 2, 0, 0, 0, 2, 0}));
}

TEST(SelectionBytes, ANewSelectionIsFourZeroBytes) {
    CPStackHandle selection = CPStackHandle::FromHandle(NewSelection(kBig));
    EXPECT_EQ(BytesOf(selection.GetHandle()), (ByteVector{0, 0, 0, 0}));
    CPSelection header;
    // The odd start value shows that reading the header sets the offset to 4, just after it,
    // whatever it was before.
    std::uint32_t offset = 99;
    ASSERT_TRUE(ReadSelectionHeader(selection.GetHandle(), kBig, header, offset));
    EXPECT_EQ(header.count, 0);
    EXPECT_EQ(offset, 4u);
    // A null handle is refused and not read as an empty selection.
    EXPECT_FALSE(ReadSelectionHeader(nullptr, kBig, header, offset));
}

// ---- Evaluation --------------------------------------------------------------------------------

TEST(SelectionEvaluation, CriteriaJoinFromLeftToRightWithoutPrecedence) {
    // a, b (or), c (and) is (a or b) and c.
    for (int bits = 0; bits < 8; ++bits) {
        // The eight values of bits run through the whole truth table. With a true and b and c
        // false (bits = 1), left to right gives (1 or 0) and 0, false, where the usual precedence
        // would give a or (b and c), true.
        const bool a = bits & 1, b = bits & 2, c = bits & 4;
        for (const CPDataEncoding& encoding : {kNative, kBig}) {
            Built built(encoding);
            built.Value(kAnd, 1, 1).Value(kOr, 2, 1).Value(kAnd, 3, 1);
            Record record{{{1, a}, {2, b}, {3, c}}};
            EXPECT_EQ(Evaluate(record, built), (a || b) && c) << a << b << c;
        }
    }
}

TEST(SelectionEvaluation, AFirstAndNotHoldsWhateverItsTestAndALaterOneRemovesMatches) {
    for (int value : {0, 1}) {
        Built first;
        first.Value(kAndNot, 1, 1);
        Record record{{{1, value}}};
        // There is no earlier result for the first criterion to remove matches from, so the
        // selection holds for both values, although the test is still made.
        EXPECT_TRUE(Evaluate(record, first));
        EXPECT_EQ(record.calls.size(), 1u) << "the first criterion is always tested";

        Built later;
        later.Value(kAnd, 2, 1).Value(kAndNot, 1, 1);
        Record both{{{1, value}, {2, 1}}};
        // Group 2 always matches here, so the outcome is decided by group 1: a value of 1 meets
        // the second criterion and takes the record out.
        EXPECT_EQ(Evaluate(both, later), value == 0);
    }
}

TEST(SelectionEvaluation, NoCriterionOrAnEmptyListMatchesEverything) {
    Built none;
    Record record;
    EXPECT_TRUE(Evaluate(record, none));

    struct Case {
        bool before;
        std::uint8_t listJoin;
        bool expected;
    } const cases[] = {{true, kAnd, true}, {false, kAnd, false}, {true, kOr, true}, {false, kAndNot, false}};
    for (const Case& c : cases) {
        Built built;
        // The first criterion gives the result before the list, c.before; in these four cases the
        // empty list must leave it as it is.
        built.Value(kAnd, 1, 1).List(c.listJoin, 2, 1, {});
        Record values{{{1, c.before}, {2, 0}}};
        EXPECT_EQ(Evaluate(values, built), c.expected);
    }
    Built alone;
    // With no earlier criterion the empty list matches as well, here in its every-item form.
    alone.List(kAnd, 2, 0, {});
    Record values{{{2, 0}}};
    EXPECT_TRUE(Evaluate(values, alone));
}

TEST(SelectionEvaluation, ARangeHoldsAtBothBoundsAndItsNegationEverywhereElse) {
    struct Case {
        int value;
        bool included;
        bool excluded;
    } const cases[] = {{9, false, false}, {10, true, false}, {15, true, true}, {20, true, false}, {21, false, false}};
    for (const Case& c : cases) {
        // Negation turns the answer of the whole range around. For 10 with limits included the
        // range holds and its negation does not; for 9 it is the reverse.
        for (std::uint8_t negative : {0, 1}) {
            Built with;
            with.Range(kAnd, 1, 10, 20, 1, negative);
            Record record{{{1, c.value}}};
            EXPECT_EQ(Evaluate(record, with), c.included != (negative == 1)) << c.value;
            // Without the limits both bounds drop out, so 10 and 20 fail while 15 still holds.
            Built without;
            without.Range(kAnd, 1, 10, 20, 0, negative);
            EXPECT_EQ(Evaluate(record, without), c.excluded != (negative == 1)) << c.value;
        }
    }
    // The bounds: greater or equal, then not greater; without the limits greater, then not
    // greater or equal.
    Built with;
    with.Range(kAnd, 1, 10, 20);
    Record record{{{1, 15}}};
    Evaluate(record, with);
    // A logged call reads group:comparator:negation:parameter. The upper bound is asked as a
    // negated "greater": for 15 and 20, "15 is greater than 20" is false, and its negation makes
    // the bound hold.
    EXPECT_EQ(record.calls, (std::vector<std::string>{"1:3:0:10", "1:2:1:20"}));
    Built without;
    without.Range(kAnd, 1, 10, 20, 0);
    // The record is used again, so the calls of the first range must be cleared before the second
    // is evaluated.
    record.calls.clear();
    Evaluate(record, without);
    EXPECT_EQ(record.calls, (std::vector<std::string>{"1:2:0:10", "1:3:1:20"}));
}

TEST(SelectionEvaluation, WhatIsNotTestedIsSkippedAndTheNextCriterionReadFromItsPlace) {
    struct Case {
        const char* name;
        // The lambdas capture nothing, so they convert to a plain function pointer, and each case
        // can be built afresh in both encodings.
        void (*build)(Built&);
        // The exact comparisons expected, in order. Each case ends with a criterion on group 2: if
        // the skipped bytes were not stepped over, its group or its parameter would be read from
        // the wrong place.
        std::vector<std::string> calls;
        bool result;
    } const cases[] = {
        {"a failing low bound skips the high one",
         [](Built& b) { b.Range(kAnd, 1, 50, 60).Value(kOr, 2, 7); },
         {"1:3:0:50", "2:1:0:7"}, true},
        {"an every-item list stops at the first failure",
         [](Built& b) { b.List(kAnd, 1, 0, {5, 6, 5}).Value(kOr, 2, 7); },
         {"1:1:0:5", "1:1:0:6", "2:1:0:7"}, true},
        {"an any-item list stops at the first match",
         [](Built& b) { b.List(kAnd, 1, 1, {4, 5, 6}).Value(kAnd, 2, 7); },
         {"1:1:0:4", "1:1:0:5", "2:1:0:7"}, true},
        {"an and after a false result is not handed over",
         [](Built& b) { b.Value(kAnd, 2, 8).List(kAnd, 1, 1, {5}).Value(kOr, 2, 7); },
         {"2:1:0:8", "2:1:0:7"}, true},
        {"an or after a true result is not handed over",
         [](Built& b) { b.Value(kAnd, 2, 7).Range(kOr, 1, 0, 9).Value(kAnd, 2, 8); },
         {"2:1:0:7", "2:1:0:8"}, false},
    };
    for (const Case& c : cases) {
        for (const CPDataEncoding& encoding : {kNative, kBig}) {
            Built built(encoding);
            c.build(built);
            // Group 1 is 5 and group 2 is 7. In the first case 5 is not at least 50, so 60 is
            // never compared, and the "or" on 7 makes the result true.
            Record record{{{1, 5}, {2, 7}}};
            EXPECT_EQ(Evaluate(record, built), c.result) << c.name;
            EXPECT_EQ(record.calls, c.calls) << c.name;
        }
    }
}

TEST(SelectionEvaluation, AListHandsTheCriterionsNegationToEachItem) {
    Built built;
    built.List(kAnd, 1, 0, {4, 6}, kEqual, 1);
    Record record{{{1, 5}}};
    EXPECT_TRUE(Evaluate(record, built));
    // The log matters more than the result. Negating each item gives "not 4 and not 6", true for
    // 5, but negating the list as a whole would be true as well; only the flag 1 in both calls
    // tells the two apart.
    EXPECT_EQ(record.calls, (std::vector<std::string>{"1:1:1:4", "1:1:1:6"}));
}

// ---- Comparisons -------------------------------------------------------------------------------

TEST(SelectionComparisons, NumbersAndDatesByComparator) {
    struct Case {
        std::uint8_t comparator;
        // Expected answers when the value is less than, equal to and greater than the parameter.
        // For numbers and dates, 5 acts like 3 (at least) and 6 as at most, while 0, 4 and 7 never
        // hold.
        bool below, same, above;
    } const cases[] = {
        {0, false, false, false}, {1, false, true, false}, {2, false, false, true}, {3, false, true, true},
        {4, false, false, false}, {5, false, true, true},  {6, true, true, false},  {7, false, false, false},
    };
    const CPDate day = MakeCPDate(15, 5, 2024);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.comparator);
        EXPECT_EQ(CompareSelectionLongs(4, 5, c.comparator), c.below);
        EXPECT_EQ(CompareSelectionLongs(5, 5, c.comparator), c.same);
        EXPECT_EQ(CompareSelectionLongs(6, 5, c.comparator), c.above);
        // The time of day does not count.
        EXPECT_EQ(CompareSelectionDates(day - 86400 + 3600, day, c.comparator), c.below);
        // Ten hours apart but on the same day. This needs the time that MakeCPDate gives to lie at
        // least five hours from midnight on either side.
        EXPECT_EQ(CompareSelectionDates(day + 3600 * 5, day - 3600 * 5, c.comparator), c.same);
        EXPECT_EQ(CompareSelectionDates(day + 86400, day, c.comparator), c.above);
        // The comparator comes first here and last in the two functions above; the final argument
        // is the number of decimals.
        EXPECT_EQ(CompareSelectionAmounts(c.comparator, 4.5, 5, 2), c.below);
        EXPECT_EQ(CompareSelectionAmounts(c.comparator, 5, 5, 2), c.same);
        EXPECT_EQ(CompareSelectionAmounts(c.comparator, 5.5, 5, 2), c.above);
    }
}

TEST(SelectionComparisons, AmountsRoundTheParameterToTheGroupsDecimals) {
    // With no decimals the parameter 10.40 becomes 10 and equals the value; with two it stays
    // 10.40 and does not.
    EXPECT_TRUE(CompareSelectionAmounts(kEqual, 10, 10.40, 0));
    EXPECT_FALSE(CompareSelectionAmounts(kEqual, 10, 10.40, 2));
    // Equality allows a small gap: 10.00004 counts as 10, and so is not greater than it either.
    EXPECT_TRUE(CompareSelectionAmounts(kEqual, 10.00004, 10, 2));
    EXPECT_FALSE(CompareSelectionAmounts(kGreater, 10.00004, 10, 2));
    // For amounts this comparator means "at most", so the same small gap must not make it fail.
    EXPECT_TRUE(CompareSelectionAmounts(kEndsWith, 10.00004, 10, 2));
    // The value itself is not rounded.
    EXPECT_FALSE(CompareSelectionAmounts(kEqual, 10.004, 10, 2));
}

TEST(SelectionComparisons, Texts) {
    // Equality, containing, beginning and ending ignore case and accents, while the ordering
    // comparators go by character codes, so "a" (0x61) is greater than "B" (0x42). An empty
    // parameter is found at the beginning of a text but never contained in it. Comparators 0 and 7
    // do not hold even for equal texts.
    struct Case {
        std::string text;
        std::uint8_t comparator;
        std::string parameter;
        bool expected;
    } const cases[] = {
        {"\x83T\x83", kEqual, "ete", true},           // ÉTÉ and ete
        {"Loyer", kEqual, "Loyers", false},
        {"Loyer mai", kContains, "  yer ", true},     // blanks around the word go
        {"Loyer mai", kContains, "   ", false},       // a word of blanks is never found
        {"Loyer mai", kContains, "", false},
        {"Loyer mai", kContains, "MAI", true},
        {"Caf\x8E", kContains, "CAFE", true},
        {"Loyer", kBeginsWith, "", true},
        {"Loyer", kBeginsWith, "lOY", true},
        {"Loy", kBeginsWith, "Loyer", false},
        {"Loyer", kEndsWith, "YER", true},
        {"Loyer", kEndsWith, "Loy", false},
        {"b", kGreater, "a", true},
        {"a", kGreater, "B", true},                   // plain ordering: capitals first
        {"a", kGreaterOrEqual, "a", true},
        {"a", kGreaterOrEqual, "A", true},
        {"a", 0, "a", false},
        {"a", 7, "a", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompareSelectionTexts(P(c.text), P(c.parameter), c.comparator), c.expected)
            << c.text << " " << int(c.comparator) << " " << c.parameter;
}

// ---- Readers -------------------------------------------------------------------------------------

// A criterion of one parameter of the given type and bytes, and the offset of its data.
struct OneParam {
    OneParam(const CPDataEncoding& encoding, std::uint8_t type, const ByteVector& data) : built(encoding) {
        built.Add(0, 1, 0, 1, CPStackHandle::FromHandle(NewSelectionParam(
                                  type, data.data(), static_cast<std::uint32_t>(data.size()), encoding)));
        CPSelection header;
        // The header has to be read first: it moves the offset from 0 to 4, where the criterion
        // starts, and reading the criterion moves it to 16, where the data starts.
        ReadSelectionHeader(built.Get(), encoding, header, offset);
        ReadSelectionCriterion(built.Get(), encoding, criterion, offset);
    }
    Built built;
    CPSelectionCriteria criterion;
    std::uint32_t offset = 0;
};

TEST(SelectionReaders, AmountsInHundredthsOfEitherForm) {
    // Type 8 is a 64-bit integer and type 11 a double, both counting hundredths. -123.45 is
    // -12345, whose low word is 0xFFFFCFC7; the double 0x40C3880000000000 is 10000, giving 100.0.
    // Cut to 0x40C3 and filled with zeros it is 9728, giving 97.28. A type that is no amount, such
    // as 6, reads as 0.
    struct Case {
        CPDataEncoding encoding;
        std::uint8_t type;
        ByteVector data;
        double expected;
    } const cases[] = {
        // -123.45: high word first, each word in the encoding's order.
        {kBig, 8, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xCF, 0xC7}, -123.45},
        {kNative, 8, {0xFF, 0xFF, 0xFF, 0xFF, 0xC7, 0xCF, 0xFF, 0xFF}, -123.45},
        {kBig, 11, {0x40, 0xC3, 0x88, 0, 0, 0, 0, 0}, 100.0},
        {kNative, 11, {0, 0, 0, 0, 0, 0x88, 0xC3, 0x40}, 100.0},
        // A count of hundredths with noise is rounded first.
        {kBig, 11, {0x40, 0x45, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01}, 0.42},
        {kBig, 6, {0, 1}, 0.0},
        {kBig, 11, {0x40, 0xC3}, 97.28},  // a short parameter reads zeros after its bytes
    };
    for (const Case& c : cases) {
        OneParam one(c.encoding, c.type, c.data);
        EXPECT_DOUBLE_EQ(ReadSelectionAmount(one.built.Get(), c.encoding, one.criterion.param, one.offset), c.expected);
        // The offset moves by the stored size even when the type does not fit or the data is
        // short, so that the next criterion is found.
        EXPECT_EQ(one.offset, 16u + c.data.size());
    }
}

TEST(SelectionReaders, ATextNeverReadsPastItsParameter) {
    // A length byte of 200 in a parameter of 5 bytes gives 4 characters; the bytes after it are
    // the next criterion's.
    OneParam one(kNative, 9, {200, 'a', 'b', 'c', 'd'});
    // Puts real bytes after the parameter, two letters "e" at the end, so that a reader trusting
    // the length of 200 would return them as text. The added criterion comes after the one already
    // read, whose offset stays right.
    one.built.Value(0, 2, 0x6565);
    Str255 text;
    ASSERT_TRUE(ReadSelectionString(one.built.Get(), kNative, one.criterion.param, text, sizeof text, one.offset));
    EXPECT_EQ(Bytes(text), "abcd");
    // 16 + 5: the offset follows the size of the parameter, not the length byte.
    EXPECT_EQ(one.offset, 21u);

    OneParam windows(kWindows, 9, {3, 0xE9, 't', 0xE9, 0, 0});
    // A capacity of 3 leaves room for the length byte and two characters, so the last letter of
    // the text is dropped.
    ASSERT_TRUE(ReadSelectionString(windows.built.Get(), kWindows, windows.criterion.param, text, 3, windows.offset));
    EXPECT_EQ(Bytes(text), "\x8Et");  // cut to the capacity, in Mac Roman

    OneParam number(kNative, 6, {1, 0});
    CPPString untouched = P("x");
    // A number is not turned into text. The call returns false and leaves the buffer alone, yet
    // still steps over the two bytes of data, from 16 to 18.
    EXPECT_FALSE(ReadSelectionString(number.built.Get(), kNative, number.criterion.param, untouched.GetPtr(), 256,
                                     number.offset));
    EXPECT_EQ(Bytes(untouched), "x");
    EXPECT_EQ(number.offset, 18u);
}

using SelectionDates = testing_locale::ParisTest;

TEST_F(SelectionDates, DatesAreStoredOnesOrTextsComputedWhenRead) {
    const CPDate may3 = MakeCPDate(3, 5, 2024);
    for (const CPDataEncoding& encoding : {kNative, kBig, kWindows}) {
        // EncodeDate gives the date's value for the encoding but not its byte order, so the
        // integer still has to be swapped where the encoding asks for it before its bytes are
        // copied.
        std::uint32_t stored = CPDataEncoding::EncodeDate(may3, encoding);
        if (CPDataEncoding::SwapsIntegers(encoding))
            stored = SwapInt32(stored);
        ByteVector data(4);
        std::memcpy(data.data(), &stored, 4);
        OneParam date(encoding, 7, data);
        EXPECT_EQ(ReadSelectionDate(date.built.Get(), encoding, date.criterion.param, date.offset), may3);
    }
    // A text parameter holds a length byte and its characters, here a formula. It is worked out
    // against the clock at the time of reading, which the fixture sets in May 2024.
    OneParam formula(kNative, 9, {6, 'D', 'e', 'b', 'M', '(', ')'});
    const CPDate read = ReadSelectionDate(formula.built.Get(), kNative, formula.criterion.param, formula.offset);
    EXPECT_TRUE(EqualCPDates(read, MakeCPDate(1, 5, 2024), false));
    OneParam other(kNative, 6, {1, 0});
    // A parameter that is neither a date nor a text gives 0.
    EXPECT_EQ(ReadSelectionDate(other.built.Get(), kNative, other.criterion.param, other.offset), 0u);
}

// A record's date against a date or a date text.
bool DateProbe(void* context, void*, Handle selection, const CPDataEncoding& encoding, std::int16_t,
               std::uint8_t negative, std::uint8_t comparator, const CPSelectionParam& param, std::uint32_t& offset) {
    // The context is the date under test. The date reader gets the evaluator's own offset by
    // reference, so what it reads is accounted for in the evaluator's walk.
    const bool result =
        CompareSelectionDates(*static_cast<CPDate*>(context), ReadSelectionDate(selection, encoding, param, offset),
                              comparator);
    // The probe has to apply the negation itself: the evaluator asks for the upper bound of a
    // range as "greater", negated, and relies on the answer being turned around here.
    return negative == 1 ? !result : result;
}

TEST_F(SelectionDates, ARowOfDateFormulasFollowsTheClock) {
    Built built;
    // Bounds are appended in order, the low one first, and the first argument, 1, includes both
    // limits.
    CPStackHandle range = CPStackHandle::FromHandle(NewSelectionRange(1, kNative));
    for (const char* formula : {"DebM()", "FinM()"}) {
        CPPString text = P(formula);
        // The size is Length() + 1 because the length byte is stored with the characters.
        AddSelectionRangeValue(range.GetHandle(), kNative,
                               CPStackHandle::FromHandle(NewSelectionParam(9, text.GetPtr(), text.Length() + 1u,
                                                                           kNative))
                                   .GetHandle());
    }
    // The range's handle is moved into the selection, so range is not to be used after this line.
    built.Add(0, 1000, 0, 0, std::move(range));
    // Starts again from the header on each call, because evaluating moves the offset along the
    // criteria.
    const auto holds = [&](CPDate date) {
        CPSelection header;
        std::uint32_t offset = 0;
        ReadSelectionHeader(built.Get(), kNative, header, offset);
        return EvaluateSelectionCriteria(&date, nullptr, built.Get(), kNative, header, offset, DateProbe);
    };
    EXPECT_TRUE(holds(MakeCPDate(1, 5, 2024)));
    EXPECT_TRUE(holds(MakeCPDate(31, 5, 2024)));
    EXPECT_FALSE(holds(MakeCPDate(3, 6, 2024)));
    // 26 days after 15 May is 10 June. The bytes of the selection have not changed, but its
    // formulas now cover June, so 31 May drops out and 3 June comes in.
    platform::SetClockOverride(testing_locale::kMay15Noon + 26 * 86400);
    EXPECT_FALSE(holds(MakeCPDate(31, 5, 2024)));
    EXPECT_TRUE(holds(MakeCPDate(3, 6, 2024)));
}

TEST(SelectionReaders, ANestedSelectionComesOutAsABlockOfItsOwn) {
    Built inner;
    inner.Value(kAnd, 1, 3);
    Built outer;
    // The whole inner block, header included, becomes the data of one parameter.
    outer.Add(kOr, 1900, 0, 0,
              CPStackHandle::FromHandle(NewSelectionParamFromHandle(cp_selection_param::kSelection, inner.Get(),
                                                                    kNative)));
    CPSelectionCriteria criterion;
    std::uint32_t offset = 0;
    ASSERT_TRUE(FindSelectionCriterion(outer.Get(), kNative, 1900, criterion, offset));
    // The search gives the offset of the criterion's data, not of its first byte: 4 for the header
    // and 12 for the criterion.
    EXPECT_EQ(offset, 16u);
    CPStackHandle nested =
        CPStackHandle::FromHandle(ReadSelectionParamHandle(outer.Get(), kNative, criterion.param, offset));
    EXPECT_EQ(BytesOf(nested.GetHandle()), inner.Bytes());
    // Reading the block leaves the offset at its end, which is also the end of the outer
    // selection.
    EXPECT_EQ(offset, outer.Bytes().size());
}

// Bytes of a selection whose criterion 1 holds `nested` as a type-3 parameter.
ByteVector Nesting(const ByteVector& nested) {
    // Written byte by byte, in big-endian order, so that damaged blocks can be nested as well. The
    // header counts one criterion; 0x076C is group 1900 and the final 3 the type of a nested
    // selection.
    ByteVector bytes = {0, 0, 0, 1, 0, 1, 0x07, 0x6C, 0, 0, 0, 3};
    const auto size = static_cast<std::uint32_t>(nested.size());
    // Appends the size high byte first: 80 gives 0, 0, 0, 80.
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<std::uint8_t>(size >> shift));
    bytes.insert(bytes.end(), nested.begin(), nested.end());
    return bytes;
}

// Tested where it lies, a nested selection is checked as it is at each reading: changed in place,
// or read in another integer order, it is no longer valid.
TEST(SelectionReaders, ANestedSelectionIsReadWhereItLiesAndCheckedAsItIsNow) {
    Built inner(kBig);
    inner.Value(kAnd, 1, 3).List(kAnd, 2, 1, {4, 5});
    const ByteVector bytes = Nesting(inner.Bytes());
    CPStackHandle outer = HandleOf(bytes);
    CPSelectionCriteria criterion;
    std::uint32_t start = 0;
    ASSERT_TRUE(FindSelectionCriterion(outer.GetHandle(), kBig, 1900, criterion, start));
    // Works on a copy of the start offset because each reading moves it. Valid or not, the reading
    // must end after the nested block; when valid, nested points just past the inner header.
    const auto count = [&](const CPDataEncoding& encoding) {
        std::uint32_t offset = start;
        CPSelection header;
        std::uint32_t nested = 0;
        const bool valid = ReadNestedSelection(outer.GetHandle(), encoding, criterion.param, offset, header, nested);
        EXPECT_EQ(offset, bytes.size());
        EXPECT_TRUE(!valid || nested == start + 4);
        return valid ? header.count : -1;
    };
    EXPECT_EQ(count(kBig), 2);
    // The parameter was read in big-endian order, so its size is still right; only the inner block
    // is read the other way. Its count bytes 0, 2 then mean 512 criteria, far more than it holds.
    EXPECT_EQ(count(kNative), -1);
    // start is the inner header, so four bytes further lies the version byte of its first
    // criterion. Changing it and putting it back shows that no earlier verdict is kept.
    std::uint8_t& version = platform::HandleData(outer.GetHandle())[start + 4];
    version = 1;
    EXPECT_EQ(count(kBig), -1);
    version = 0;
    EXPECT_EQ(count(kBig), 2);
}

// ---- Finding, removing, checking -----------------------------------------------------------------

TEST(SelectionEditing, RemovingACriterionLeavesTheSelectionBuiltWithoutIt) {
    for (const CPDataEncoding& encoding : {kNative, kBig}) {
        Built built(encoding);
        // The criterion to remove stands between two others, so the bytes after it have to close
        // up and the count in the header has to drop from 3 to 2 for the blocks to be equal.
        built.Value(kAnd, 1, 1).List(kAnd, 1900, 1, {4, 5}).Range(kOr, 3, 1, 2);
        Built without(encoding);
        without.Value(kAnd, 1, 1).Range(kOr, 3, 1, 2);
        CPSelectionCriteria criterion;
        std::uint32_t offset = 0;
        ASSERT_TRUE(FindSelectionCriterion(built.Get(), encoding, 1900, criterion, offset));
        // The removal below uses the criterion and the data offset that the search has just filled
        // in, so both must come from this same block.
        EXPECT_EQ(criterion.param.pType, cp_selection_param::kList);
        RemoveSelectionCriterion(built.Get(), encoding, criterion, offset);
        EXPECT_EQ(built.Bytes(), without.Bytes());
        EXPECT_FALSE(FindSelectionCriterion(built.Get(), encoding, 1900, criterion, offset));
    }
}

TEST(SelectionEditing, ValidationWalksEveryHeaderAndNestedSelection) {
    Built good(kBig);
    // Offsets used in the cases: first criterion at 4, its parameter at 10; list criterion at 18,
    // list header at 30 with its count at 32 and 33, items at 34 and 42; range criterion at 50,
    // range header at 62. The block ends at 80.
    good.Value(kAnd, 1, 1).List(kAnd, 2, 1, {4, 5}).Range(kOr, 3, 1, 2);
    const ByteVector valid = good.Bytes();
    const auto changed = [&](std::size_t at, std::uint8_t value) {
        ByteVector bytes = valid;
        bytes[at] = value;
        return bytes;
    };
    ByteVector cut = valid;
    cut.pop_back();
    ByteVector nested = Nesting(valid);
    // The plain block is level 1, so wrapping starts at level 2 and stops at the deepest level
    // allowed; tooDeep adds just one more.
    ByteVector deep = valid;
    for (int level = 2; level <= kMaxSelectionNesting; ++level)
        deep = Nesting(deep);
    const ByteVector tooDeep = Nesting(deep);
    // Most cases change a single byte of the valid block. Byte 47 is the low byte of the second
    // list item's size: 10 in place of 2 makes the item end 8 bytes after its list, although the
    // block itself goes on.
    struct Case {
        const char* name;
        ByteVector bytes;
        bool valid;
    } const cases[] = {
        {"built", valid, true},
        {"no criterion", {0, 0, 0, 0}, true},
        {"a header cut short", {0, 0, 0}, false},
        {"a header of version 1", changed(0, 1), false},
        {"a criterion of version 1", changed(4, 1), false},
        {"a parameter of version 1", changed(10, 1), false},
        {"a count of one criterion too many", changed(3, 4), false},
        {"the last bound cut short", cut, false},
        {"a list item of version 1", changed(34, 1), false},
        {"a list of one item too many", changed(33, 3), false},
        {"a list header of version 1", changed(30, 1), false},
        {"a range of version 1", changed(62, 1), false},
        {"a list item running out of its list", changed(47, 10), false},
        {"a nested selection", nested, true},
        {"a damaged nested selection", Nesting(changed(4, 1)), false},
        {"32 levels", deep, true},
        {"33 levels", tooDeep, false},
    };
    for (const Case& c : cases) {
        CPStackHandle handle = HandleOf(c.bytes);
        EXPECT_EQ(ValidateSelection(handle.GetHandle(), kBig), c.valid) << c.name;
    }
    EXPECT_FALSE(ValidateSelection(nullptr, kBig));
}

TEST(SelectionEditing, AnEncodingChangeGivesTheBytesBuiltInTheOther) {
    // Every kind of parameter, built once in each encoding.
    const auto build = [](const CPDataEncoding& encoding) {
        Built built(encoding);
        const CPDate may3 = MakeCPDate(3, 5, 2024);
        std::uint32_t date = CPDataEncoding::EncodeDate(may3, encoding);
        std::uint16_t id = 300;
        // -12345 hundredths as two words, the high one first in every encoding. Only the bytes
        // inside each word are swapped, unlike the double below, which is swapped over all its
        // eight bytes.
        std::uint32_t words[2] = {0xFFFFFFFFu, 0xFFFFCFC7u};
        std::uint64_t amount = std::bit_cast<std::uint64_t>(12345.0);
        if (CPDataEncoding::SwapsIntegers(encoding)) {
            date = SwapInt32(date);
            id = SwapInt16(id);
            words[0] = SwapInt32(words[0]);
            words[1] = SwapInt32(words[1]);
            amount = SwapInt64(amount);
        }
        Str255 text;
        CopyPString(text, P("\x8Et\x8E"), 255);
        // Text changes by character set and not by byte order, so it is encoded apart from the
        // numbers.
        CPDataEncoding::EncodeString(text, encoding);
        const std::uint8_t flag = 1;
        const auto param = [&](std::uint8_t type, const void* data, std::uint32_t size) {
            return CPStackHandle::FromHandle(NewSelectionParam(type, data, size, encoding));
        };
        built.Add(0, 1000, 0, 1, param(7, &date, 4))
            .Add(0, 1003, 0, 1, param(10, &id, 2))
            .Add(0, 1002, 0, 1, param(8, words, 8))
            .Add(0, 1002, 0, 1, param(11, &amount, 8))
            .Add(0, 1001, 0, 4, param(9, text, text[0] + 1u))
            .Add(0, 1005, 0, 1, param(5, &flag, 1))
            .Range(0, 1101, 2, 5)
            .List(0, 1101, 1, {6, 7});
        // The parameter takes the selection as it stands, with its eight criteria, before the
        // ninth is added. The conversion therefore has to go into a nested block holding the same
        // kinds of parameter.
        built.Add(1, 1900, 0, 0, CPStackHandle::FromHandle(NewSelectionParamFromHandle(3, built.Get(), encoding)));
        return built.Bytes();
    };
    const CPDataEncoding encodings[] = {kNative, kBig, kWindows};
    // Covers all nine pairs, including an encoding converted to itself, which must leave the bytes
    // equal.
    for (const CPDataEncoding& from : encodings) {
        for (const CPDataEncoding& to : encodings) {
            CPStackHandle handle = HandleOf(build(from));
            ASSERT_TRUE(ConvertSelectionEncoding(handle.GetHandle(), from, to));
            EXPECT_EQ(BytesOf(handle.GetHandle()), build(to));
        }
    }
    ByteVector damaged = build(kBig);
    // Byte 4 is the version of the first criterion. The conversion must refuse the block and leave
    // all of its bytes as they were, not half converted.
    damaged[4] = 1;
    CPStackHandle handle = HandleOf(damaged);
    EXPECT_FALSE(ConvertSelectionEncoding(handle.GetHandle(), kBig, kNative));
    EXPECT_EQ(BytesOf(handle.GetHandle()), damaged);
}

}  // namespace
