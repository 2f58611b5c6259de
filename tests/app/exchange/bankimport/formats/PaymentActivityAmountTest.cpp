// The payment-service export's amounts: grouping dropped, and a point before one or two final
// digits taken as the decimal mark when there is no comma (so "12.50" is not read as 1250).

#include "app/exchange/bankimport/formats/PaymentActivityStatement.h"

#include "framework/foundation/core/CPException.h"
#include "tests/testing/LocaleTesting.h"
#include "tests/testing/PStringTesting.h"

#include <gtest/gtest.h>

namespace {

using testing_pstring::P;

class PaymentActivityAmountTest : public testing_locale::ParisTest {};

TEST_F(PaymentActivityAmountTest, GroupingIsDroppedAndAFinalPointIsDecimal) {
    struct Case {
        const char* text;
        double value;
    };
    const Case cases[] = {
        {"12.50", 12.5},      {"12.5", 12.5},        {"-0,59", -0.59},     {"1.234", 1234.0},
        {"1.234,56", 1234.56}, {"1 009,41", 1009.41}, {"1,234.56", 1.23456}, {"EUR 3.99", 3.99},
        {"", 0.0},            {"1.234.567", 1234567.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ReadPaymentActivityAmount(P(c.text)), c.value, 1e-9) << c.text;
}

TEST_F(PaymentActivityAmountTest, AnUnreadableAmountStopsTheImport) {
    EXPECT_THROW(ReadPaymentActivityAmount(P("- EUR")), CPException);
}

}  // namespace
