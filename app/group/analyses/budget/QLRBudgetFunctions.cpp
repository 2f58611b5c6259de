/*
 * Answers two function names from a pair of amounts the caller owns and leaves other names to the
 * base provider.
 */
#include "app/group/analyses/budget/QLRBudgetFunctions.h"

#include <utility>

QLRBudgetFunctions::QLRBudgetFunctions(CPFunctionsProvider* next, const double* amounts)
    : CPFunctionsProvider(next, kStringList, kRealise, kBudgete), mAmounts(amounts) {}

bool QLRBudgetFunctions::CallFunction(ConstStringPtr name, const CPFormulaArguments& arguments, double& result,
                                      bool& accepted) {
    // Without amounts both names go on to the base class too, as when ProcessCommand only offers
    // the functions for choice.
    if (mAmounts != nullptr) {
        for (const auto& [item, amount] : {std::pair{kRealise, kRealiseAmount}, std::pair{kBudgete, kBudgeteAmount}}) {
            if (FunctionNameEqualsRes(name, kStringList, item)) {
                result = mAmounts[amount];
                accepted = true;
                return true;
            }
        }
    }
    return CPFunctionsProvider::CallFunction(name, arguments, result, accepted);
}
