#include "framework/foundation/core/CPException.h"

#include "tests/testing/PStringTesting.h"

#include <gtest/gtest.h>

using testing_pstring::Bytes;
using testing_pstring::P;

namespace {

TEST(CPException, BuildersSetCodeAndMessage) {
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
    EXPECT_EQ(CPException::FromCode(static_cast<std::int16_t>(65535)).GetCode(), -1);
}

TEST(CPException, AbsentEntryGivesEmptyMessage) {
    EXPECT_EQ(CPException::FromStringList(258, 99).GetMessage()[0], 0);
}

}  // namespace
