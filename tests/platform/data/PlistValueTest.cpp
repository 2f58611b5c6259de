/*
 * Pins down the rules of the property-list value type: number conversion, access by kind,
 * equality, dictionary order and copying. Conversions report through their return value whether
 * the result is exact, inexact or not a number at all, and write the result to an out parameter.
 * Tests preset that parameter to 77 so that a missing or unwanted write is visible.
 */
#include "platform/data/PlistValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

using platform::NumberConversion;
using platform::PlistValue;

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

// Fractions are cut towards zero, so -2.5 gives -2 and not -3. The real -2^63 is exactly the
// smallest integer, but 2^63 is one more than the largest, so it saturates and counts as inexact.
// NaN gives 0, also inexact.
TEST(PlistValue, IntegersComeFromBooleansIntegersAndRealsTruncatedAndSaturated) {
    const struct {
        const char* name;
        PlistValue value;
        NumberConversion conversion;
        std::int64_t result;
    } cases[] = {
        {"true", PlistValue::Boolean(true), NumberConversion::Exact, 1},
        {"false", PlistValue::Boolean(false), NumberConversion::Exact, 0},
        {"integer", PlistValue::Integer(kMin), NumberConversion::Exact, kMin},
        {"whole real", PlistValue::Real(-3.0), NumberConversion::Exact, -3},
        {"2.5", PlistValue::Real(2.5), NumberConversion::Inexact, 2},
        {"-2.5", PlistValue::Real(-2.5), NumberConversion::Inexact, -2},
        {"-2^63", PlistValue::Real(-9223372036854775808.0), NumberConversion::Exact, kMin},
        {"2^63", PlistValue::Real(9223372036854775808.0), NumberConversion::Inexact, kMax},
        {"-1e30", PlistValue::Real(-1e30), NumberConversion::Inexact, kMin},
        {"infinity", PlistValue::Real(HUGE_VAL), NumberConversion::Inexact, kMax},
        {"NaN", PlistValue::Real(std::nan("")), NumberConversion::Inexact, 0},
    };
    for (const auto& c : cases) {
        std::int64_t out = 77;
        EXPECT_EQ(c.value.ToInteger(out), c.conversion) << c.name;
        EXPECT_EQ(out, c.result) << c.name;
    }
}

// A double has 53 significant bits, so 2^53 + 1 falls back to 2^53. The largest integer, 2^63 - 1,
// rounds up to 2^63, which no longer fits in 64 signed bits; an exactness check that casts the
// double back must allow for that. The smallest is a power of two and stays exact.
TEST(PlistValue, RealsComeFromNumbersAndTellWhenAnIntegerLosesDigits) {
    const struct {
        const char* name;
        PlistValue value;
        NumberConversion conversion;
        double result;
    } cases[] = {
        {"true", PlistValue::Boolean(true), NumberConversion::Exact, 1.0},
        {"2^53", PlistValue::Integer(9007199254740992), NumberConversion::Exact, 9007199254740992.0},
        {"2^53 + 1", PlistValue::Integer(9007199254740993), NumberConversion::Inexact, 9007199254740992.0},
        {"largest integer", PlistValue::Integer(kMax), NumberConversion::Inexact, 9223372036854775808.0},
        {"smallest integer", PlistValue::Integer(kMin), NumberConversion::Exact, -9223372036854775808.0},
        {"real", PlistValue::Real(1.1), NumberConversion::Exact, 1.1},
    };
    for (const auto& c : cases) {
        double out = 77;
        EXPECT_EQ(c.value.ToReal(out), c.conversion) << c.name;
        EXPECT_EQ(out, c.result) << c.name;
    }
}

TEST(PlistValue, WhatIsNoNumberLeavesTheOutValueAlone) {
    // Text is not parsed even when it consists of digits, and a date is no number although it
    // holds an integer.
    for (const PlistValue& value : {PlistValue(), PlistValue::Text("587"), PlistValue::Date(587),
                                    PlistValue::Data({5}), PlistValue::MakeArray({PlistValue::Integer(5)})}) {
        std::int64_t integer = 77;
        double real = 77;
        EXPECT_EQ(value.ToInteger(integer), NumberConversion::NotANumber);
        EXPECT_EQ(value.ToReal(real), NumberConversion::NotANumber);
        EXPECT_EQ(integer, 77);
        EXPECT_EQ(real, 77);
    }
}

TEST(PlistValue, EachKindAnswersOnlyToItsOwnAccessor) {
    const PlistValue date = PlistValue::Date(42);
    EXPECT_EQ(date.GetKind(), PlistValue::Kind::Date);
    // Accessors return a pointer, null for any kind but their own, so the assertion must come
    // before the dereference.
    ASSERT_NE(date.AsDate(), nullptr);
    EXPECT_EQ(*date.AsDate(), 42);
    EXPECT_EQ(date.AsInteger(), nullptr);
    EXPECT_EQ(PlistValue::Integer(42).AsDate(), nullptr);
    EXPECT_EQ(PlistValue::Text("x").AsData(), nullptr);
    EXPECT_TRUE(PlistValue().IsNull());
    // An empty text is still a text, distinct from null.
    EXPECT_FALSE(PlistValue::Text("").IsNull());
}

TEST(PlistValue, EqualityComparesKindAndContent) {
    // Equality does no conversion: the same 5 as integer, real or date gives three different
    // values.
    EXPECT_NE(PlistValue::Integer(5), PlistValue::Real(5.0));
    EXPECT_NE(PlistValue::Integer(5), PlistValue::Date(5));
    EXPECT_NE(PlistValue::Integer(1), PlistValue::Boolean(true));
    EXPECT_NE(PlistValue::Text(""), PlistValue());
    EXPECT_NE(PlistValue::MakeArray(), PlistValue::MakeDictionary());
    EXPECT_EQ(PlistValue::Data({1, 2}), PlistValue::Data({1, 2}));

    PlistValue a = PlistValue::MakeDictionary();
    a.Set("x", PlistValue::Integer(1));
    a.Set("y", PlistValue::Integer(2));
    PlistValue b = PlistValue::MakeDictionary();
    b.Set("y", PlistValue::Integer(2));
    b.Set("x", PlistValue::Integer(1));
    EXPECT_NE(a, b) << "the order of the entries is part of the value";
}

TEST(PlistValue, DictionariesKeepTheOrderOfFirstSettingAndReplaceInPlace) {
    PlistValue dictionary = PlistValue::MakeDictionary();
    EXPECT_TRUE(dictionary.Set("zeta", PlistValue::Integer(1)));
    EXPECT_TRUE(dictionary.Set("alpha", PlistValue::Integer(2)));
    EXPECT_TRUE(dictionary.Set("mu", PlistValue::Integer(3)));
    // Replacing an entry may change its kind, here from integer to text, but it keeps its first
    // place in the order.
    EXPECT_TRUE(dictionary.Set("zeta", PlistValue::Text("again")));

    std::vector<std::string> keys;
    for (const auto& entry : *dictionary.AsDictionary())
        keys.push_back(entry.first);
    EXPECT_EQ(keys, (std::vector<std::string>{"zeta", "alpha", "mu"}));
    ASSERT_NE(dictionary.Find("zeta"), nullptr);
    EXPECT_EQ(*dictionary.Find("zeta"), PlistValue::Text("again"));

    EXPECT_TRUE(dictionary.Remove("alpha"));
    // The second removal finds nothing and says so by returning false.
    EXPECT_FALSE(dictionary.Remove("alpha"));
    EXPECT_EQ(dictionary.Find("alpha"), nullptr);
    EXPECT_EQ(dictionary.AsDictionary()->size(), 2u);
}

TEST(PlistValue, DictionaryOperationsRefuseOtherKinds) {
    PlistValue array = PlistValue::MakeArray();
    // On an array the dictionary operations fail through their results and leave the value
    // untouched; they do not turn it into a dictionary.
    EXPECT_FALSE(array.Set("x", PlistValue::Integer(1)));
    EXPECT_FALSE(array.Remove("x"));
    EXPECT_EQ(array.Find("x"), nullptr);
    EXPECT_EQ(array, PlistValue::MakeArray());
}

TEST(PlistValue, CopiesAreDeep) {
    PlistValue inner = PlistValue::MakeArray({PlistValue::Integer(1)});
    PlistValue original = PlistValue::MakeDictionary();
    original.Set("list", inner);
    PlistValue copy = original;

    // The list is taken out as a copy, changed and stored again with Set, so the push_back alone
    // alters neither dictionary. Afterwards the original still has one item and the copy two.
    PlistValue list = *copy.Find("list");
    list.AsArray()->push_back(PlistValue::Integer(2));
    copy.Set("list", list);

    EXPECT_EQ(*original.Find("list"), inner);
    EXPECT_EQ(copy.Find("list")->AsArray()->size(), 2u);
}

}  // namespace
