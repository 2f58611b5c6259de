#include "model/records/BankIdentity.h"

#include "tests/testing/PStringTesting.h"

#include <gtest/gtest.h>

// Apart from the names of the tests compiled with it in one batch.
namespace bank_identity_test {

using testing_pstring::P;

namespace {

struct RibCase {
    std::string bank, branch, account, key;
    bool accepted;
    std::int16_t index;
};

TEST(BankIdentityTest, CheckRibKeysAndMessages) {
    const RibCase cases[] = {
        {"30002", "00550", "0000157845Z", "02", true, 0},
        {"300 02", "005 50", "00001 57845 z", " 02", true, 0},
        {"30002", "00550", "01578400046", "7", true, 0},
        {"30002", "550", "1578400046", "7", true, 0},
        {"30002", "00550", "0000157845Z", "002", false, 6},
        {"30002", "005-0", "0000157845Z", "02", false, 4},
        {"30002", "00550", "0000157845Z", "0A", false, 4},
        {"30002", "00550", "0000157845Z", "03", false, 7},
        {"30002", "00550", "0000157845Y", "02", false, 7},
    };
    for (const RibCase& c : cases) {
        std::int16_t list = 0;
        std::int16_t index = -1;
        const bool accepted = CheckRib(P(c.bank), P(c.branch), P(c.account), P(c.key), list, index);
        EXPECT_EQ(accepted, c.accepted) << c.branch << " " << c.account << " " << c.key;
        EXPECT_EQ(list, 275);
        if (!c.accepted) {
            EXPECT_EQ(index, c.index) << c.branch << " " << c.account << " " << c.key;
        }
    }
}

TEST(BankIdentityTest, CheckRibTextSplitsTwentyThreeCharacters) {
    std::int16_t list = 0;
    std::int16_t index = 0;
    EXPECT_TRUE(CheckRibText(P("30002 00550 0000157845Z 02"), list, index));
    EXPECT_FALSE(CheckRibText(P("30002 00550 0000157845Z 2"), list, index));
    EXPECT_EQ(index, 5);
    EXPECT_EQ(list, 275);
    EXPECT_FALSE(CheckRibText(P(""), list, index));
    EXPECT_EQ(index, 5);
    EXPECT_FALSE(CheckRibText(P("30002005500000157845Z03"), list, index));
    EXPECT_EQ(index, 7);
}

TEST(BankIdentityTest, CheckCreditCardLuhnAndMessages) {
    struct Case {
        std::string number;
        bool accepted;
        std::int16_t index;
    };
    const Case cases[] = {
        {"4111 1111 1111 1111", true, 0}, {"378282246310005", true, 0},   {"4111 1111 1111 111A", false, 1},
        {"A111111111111111", false, 1},   {"41111111111111", false, 2},   {"4111 1111 1111 1112", false, 3},
        {"4", false, 2},                  {"", false, 2},
    };
    for (const Case& c : cases) {
        std::int16_t list = 0;
        std::int16_t index = -1;
        EXPECT_EQ(CheckCreditCard(P(c.number), list, index), c.accepted) << c.number;
        EXPECT_EQ(list, 275);
        if (!c.accepted) {
            EXPECT_EQ(index, c.index) << c.number;
        }
    }
}

TEST(BankIdentityTest, SameAccountNumberIgnoresBlanksLeadingZerosCaseAndAccents) {
    struct Case {
        std::string a, b;
        bool same;
    };
    const Case cases[] = {
        {"00012345", " 12345", true}, {"", "000", true},        {"12345 ", "0012345", true},
        {"ab\x8E" "1", "AB\x83" "1", true}, {"12345", "123450", false}, {"1 2345", "12345", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SameAccountNumber(P(c.a), P(c.b)), c.same) << c.a << " / " << c.b;
}

}  // namespace
}  // namespace bank_identity_test
