#pragma once
// The two functions a budget formula may call about the cell it fills: "Réalisé" (the amount
// realised that month on that budget line) and "Budgété" (the amount budgeted before the formula),
// in front of any other provider, so that every other function stays available.

#include "framework/storage/describe/CPFormulaProviders.h"

#include <cstddef>
#include <cstdint>

class QLRBudgetFunctions : public CPFunctionsProvider {
public:
    // "Réalisé||Montant réalisé" and "Budgété||Montant budgété".
    static constexpr std::int16_t kStringList = 368;
    static constexpr std::int16_t kRealise = 11;
    static constexpr std::int16_t kBudgete = 12;
    // The two amounts of the cell.
    enum : std::size_t { kRealiseAmount = 0, kBudgeteAmount = 1 };

    // `amounts` (realised, budgeted) is the caller's; null makes a provider that only lists the
    // names and passes every call on.
    QLRBudgetFunctions(CPFunctionsProvider* next, const double* amounts);

    bool CallFunction(ConstStringPtr name, const CPFormulaArguments& arguments, double& result,
                      bool& accepted) override;

private:
    const double* mAmounts;
};
