/*
 * Checks the fixed euro rates from both sides: a known currency code yields its rate, and any
 * other tested code returns false and leaves the caller's variable as it was. Codes go through the
 * Pascal string conversion before the lookup.
 */
#include "documents/group/EuroFixedRates.h"

#include "framework/foundation/text/CPPString.h"
#include "tests/testing/PStringTesting.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testing_pstring::P;

TEST(EuroFixedRatesTest, TheTwelveFormerCurrenciesHaveTheirIrrevocableRates) {
    struct Case {
        std::string code;
        double rate;
    };
    const Case cases[] = {
        {"ATS", 13.7603},  {"BEF", 40.3399},  {"DEM", 1.95583}, {"ESP", 166.386},
        {"FIM", 5.94573},  {"FRF", 6.55957},  {"GRD", 340.75},  {"IEP", 0.787564},
        {"ITL", 1936.27},  {"LUF", 40.3399},  {"NLG", 2.20371}, {"PTE", 200.482},
    };
    for (const Case& c : cases) {
        double rate = 0;
        ASSERT_TRUE(GetEuroFixedRate(PStringToOSType(P(c.code)), rate)) << c.code;
        // Compared exactly, not within a tolerance: the lookup must give the same double as the
        // literal here.
        EXPECT_EQ(rate, c.rate) << c.code;
    }
}

TEST(EuroFixedRatesTest, AnyOtherCodeHasNoneAndLeavesTheRate) {
    for (const std::string code : {"EUR", "USD", "frf", "FRF?", "", "XEU"}) {
        // A value that is no rate, so a write on the failing path would show.
        double rate = -1;
        EXPECT_FALSE(GetEuroFixedRate(PStringToOSType(P(code)), rate)) << code;
        EXPECT_EQ(rate, -1) << code;
    }
    double rate = -1;
    EXPECT_FALSE(GetEuroFixedRate(0, rate));
    // The big-endian spelling of the same letters is another code.
    EXPECT_FALSE(GetEuroFixedRate(FourCC("FRF "), rate));
}

}  // namespace
