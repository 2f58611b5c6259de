// The budget's two functions in a formula: their names without case or accents, the cell's two
// amounts, the rest of the chain behind them, and a provider that only lists the names.

#include "app/group/analyses/budget/QLRBudgetFunctions.h"

#include "framework/storage/describe/CPFormula.h"
#include "tests/testing/PStringTesting.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// The formula's value, or nothing with the error code kept.
std::optional<double> BudgetEvaluate(const std::string& formula, CPFunctionsProvider* functions,
                               std::int16_t* error = nullptr) {
    double value = 0.0;
    std::int16_t code = 0;
    std::int16_t position = 0;
    std::int16_t length = 0;
    // Failure is told by the return value and the reason by `code`. The value is handed on only
    // after success, so a failed formula cannot pass for a result of 0.
    const bool done = EvaluateFormula(testing_pstring::P(formula).GetPtr(), functions, value, code, position, length);
    if (error != nullptr)
        *error = code;
    return done ? std::optional<double>(value) : std::nullopt;
}

TEST(BudgetFunctionsTest, TheCellsAmountsAnswerTheirNamesWhateverCaseAndAccents) {
    CPStandardFunctions standard;
    // The realised amount comes first and the budgeted one second.
    const double amounts[2] = {-500.0, 300.0};
    QLRBudgetFunctions functions(&standard, amounts);
    // "R\x8E" is cut off from "alis" because a hexadecimal escape takes in every hex digit that
    // follows, and "a" is one; the "t" after \x8E in "Budg" is not, so no cut is needed. An empty
    // formula succeeds with 0.
    const struct {
        const char* formula;
        double value;
    } cases[] = {
        {"R\x8E" "alis\x8E()*1.1", -550.0},
        {"REALISE()", -500.0},
        {"budgete()", 300.0},
        {"Budg\x8Et\x8E()+ABS(-1)", 301.0},
        {"", 0.0},
    };
    for (const auto& c : cases) {
        const std::optional<double> value = BudgetEvaluate(c.formula, &functions);
        ASSERT_TRUE(value.has_value()) << c.formula;
        // 1.1 has no exact binary form, hence the tolerance around -550.
        EXPECT_NEAR(*value, c.value, 1e-9) << c.formula;
    }
}

TEST(BudgetFunctionsTest, WithoutTheCellsAmountsOrTheBudgetProviderTheNamesAreUnknown) {
    CPStandardFunctions standard;
    // Without amounts the provider still lists its two names but does not evaluate them.
    QLRBudgetFunctions listing(&standard, nullptr);
    // The casts give both pointers one type, which a braced list in a range-based for requires.
    for (CPFunctionsProvider* chain : {static_cast<CPFunctionsProvider*>(&listing),
                                       static_cast<CPFunctionsProvider*>(&standard)}) {
        std::int16_t error = 0;
        EXPECT_FALSE(BudgetEvaluate("R\x8E" "alis\x8E()", chain, &error).has_value());
        EXPECT_EQ(error, kFormulaUnknownFunction);
        EXPECT_EQ(BudgetEvaluate("ABS(-2)", chain), 2.0) << "the rest of the chain answers";
    }
    // The listing names its two first, then the chain's.
    EXPECT_EQ(listing.GetFunctionCount(), standard.GetFunctionCount() + 2);
    CPFunctionInfo info;
    listing.GetFunctionName(1, info);
    EXPECT_EQ(testing_pstring::Bytes(info.name), "R\x8E" "alis\x8E");
    EXPECT_EQ(testing_pstring::Bytes(info.description), "Montant r\x8E" "alis\x8E");
    listing.GetFunctionName(2, info);
    EXPECT_EQ(testing_pstring::Bytes(info.name), "Budg\x8Et\x8E");
    // Positions count from 1, so the third name is the first one of the provider behind.
    listing.GetFunctionName(3, info);
    CPFunctionInfo first;
    standard.GetFunctionName(1, first);
    EXPECT_EQ(testing_pstring::Bytes(info.name), testing_pstring::Bytes(first.name));
}

}  // namespace
