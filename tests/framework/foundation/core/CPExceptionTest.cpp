/*
 * Checks the code and text that the CPException builders store, how wide codes are narrowed, and
 * what an absent string list entry gives. Messages are compared as raw single-byte text, before
 * any conversion for display.
 */
#include "framework/foundation/core/CPException.h"

#include "tests/testing/PStringTesting.h"

#include <gtest/gtest.h>

using testing_pstring::Bytes;
using testing_pstring::P;

namespace {

TEST(CPException, BuildersSetCodeAndMessage) {
    // A builder that is given no code stores 1, the value for which ReportCurrentException shows
    // the text without a number.
    const CPException fromList = CPException::FromStringList(258, 3);
    EXPECT_EQ(fromList.GetCode(), 1);
    EXPECT_EQ(Bytes(fromList.GetMessage()), "Une erreur de fichier est intervenue\xCA!");

    const CPException fromCode = CPException::FromCode(-108);
    EXPECT_EQ(fromCode.GetCode(), -108);
    EXPECT_EQ(Bytes(fromCode.GetMessage()), "Une erreur est intervenue\xCA!");

    const CPException both = CPException::FromCodeAndStringList(-39, 258, 4);
    EXPECT_EQ(both.GetCode(), -39);
    EXPECT_EQ(Bytes(both.GetMessage()), "Une erreur de ressource est intervenue\xCA!");

    const CPException message = CPException::FromMessage(P("Compte introuvable"));
    EXPECT_EQ(message.GetCode(), 1);
    EXPECT_EQ(Bytes(message.GetMessage()), "Compte introuvable");

    EXPECT_EQ(CPException::FromCodeAndMessage(0, P("x")).GetCode(), 0);
}

TEST(CPException, CodeIsSigned16Bits) {
    // The builders get the wide value and keep its low 16 bits as a signed code.
    const struct {
        std::int32_t given;
        std::int16_t kept;
    } cases[] = {{65535, -1}, {65536 + 5, 5}, {32768, -32768}, {-108, -108}, {-65536 - 2, -2}};
    // 65541 is 0x10005 and keeps 5; 32768 is 0x8000, whose top bit makes it -32768. A multiple of
    // 65536 would thus become 0, the silent code.
    for (const auto& c : cases) {
        EXPECT_EQ(CPException::FromCode(c.given).GetCode(), c.kept) << c.given;
        EXPECT_EQ(CPException::FromCodeAndStringList(c.given, 258, 3).GetCode(), c.kept) << c.given;
        EXPECT_EQ(CPException::FromCodeAndMessage(c.given, P("x")).GetCode(), c.kept) << c.given;
    }
}

TEST(CPException, AbsentEntryGivesEmptyMessage) {
    // A length of 0, not an exception of another kind, is the result for an entry that does not
    // exist.
    EXPECT_EQ(CPException::FromStringList(258, 99).GetMessage()[0], 0);
}

}  // namespace
