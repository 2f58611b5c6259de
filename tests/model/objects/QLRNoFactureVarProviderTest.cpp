// The variables of document-number formats.

#include "framework/foundation/text/DateText.h"
#include "model/objects/QLRNoFactureVarProvider.h"
#include "tests/testing/PStringTesting.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testing_pstring::Bytes;
using testing_pstring::P;

// Formats are Mac Roman bytes: \xC7 and \xC8 are the guillemets around a variable's name, and text
// outside them is copied as it stands.
std::string Expanded(const std::string& format, std::uint32_t counter, CPDate date) {
    Str255 number;
    ExpandNumberFormat(P(format), counter, date, number);
    return Bytes(number);
}

TEST(NoFactureVarProviderTest, EachVariableGivesItsPartOfTheCounterOrTheDate) {
    const CPDate date = MakeCPDate(5, 3, 2024);
    // A run of N pads with zeros or keeps the low digits, so 42 through NNNNN gives 00042 and
    // 123456 through NNN gives 456, while a single N writes the whole counter. Lower-case names
    // match too, and an unknown name stays with its guillemets. "\xC7" is closed before "AA"
    // because a hex escape would take in the A's.
    const struct {
        const char* format;
        std::uint32_t counter;
        const char* expected;
    } cases[] = {
        {"A\xC7" "AA\xC8\xC7MM\xC8\xC7NNNN\xC8", 7, "A24030007"},
        {"\xC7N\xC8", 123456, "123456"},
        {"\xC7NNN\xC8", 123456, "456"},
        {"\xC7NNNN\xC8", 123456, "3456"},
        {"\xC7NNNNN\xC8", 42, "00042"},
        {"\xC7NNN\xC8", 0, "000"},
        {"\xC7NNN\xC8", 7, "007"},
        {"\xC7" "AAAA\xC8-\xC7JJ\xC8", 1, "2024-05"},
        {"\xC7nnnn\xC8/\xC7mm\xC8", 12, "0012/03"},
        {"F\xC7XX\xC8\xC7N\xC8", 9, "F\xC7XX\xC8" "9"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Expanded(c.format, c.counter, date), c.expected) << c.format;
}

TEST(NoFactureVarProviderTest, TheDayIsAnsweredButNotListed) {
    // Indices start at 1, and JJ is answered by name although the list ends with MM at 7.
    QLRNoFactureVarProvider provider(1, MakeCPDate(5, 3, 2024));
    ASSERT_EQ(provider.CountVariables(), 7);
    CPVariableInfo info;
    provider.GetVariableName(1, info);
    EXPECT_EQ(Bytes(info.name), "N");
    provider.GetVariableName(7, info);
    EXPECT_EQ(Bytes(info.name), "MM");
    Str255 value;
    EXPECT_TRUE(provider.GetVariable(P("JJ"), false, value));
    EXPECT_FALSE(provider.GetVariable(P("Date"), false, value)) << "no provider after it";
}

}  // namespace
