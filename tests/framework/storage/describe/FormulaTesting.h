#pragma once
// A French user in Paris on 15 May 2024 at noon, and an account-like provider that chains to the
// framework's ones, for the formula tests.

#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"
#include "framework/foundation/text/NumberText.h"
#include "framework/storage/describe/CPFormula.h"
#include "platform/locale/Calendar.h"
#include "platform/locale/Locale.h"
#include "platform/time/Clock.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/LocaleTesting.h"

#include <gtest/gtest.h>

#include <string>

namespace formula_testing {

using testing_locale::kMay15Noon;
using ParisFixture = testing_locale::ParisTest;

struct Outcome {
    bool done = false;
    double value = -999;  // untouched on failure
    std::int16_t code = -1;
    std::int16_t position = -1;
    std::int16_t length = -1;
};

inline Outcome Evaluate(const std::string& formula, CPFunctionsProvider* functions) {
    Outcome o;
    o.done = EvaluateFormula(testing_pstring::P(formula), functions, o.value, o.code, o.position, o.length);
    return o;
}

// The way dates become day numbers: the CPDate of the day over 86,400, truncated.
inline double DayNumber(std::uint32_t day, std::uint32_t month, std::uint32_t year) {
    return static_cast<double>(MakeCPDate(day, month, year) / 86400);
}

// Stands for an account: its functions of list 368 entries 2-5 ("NombreOp", "SoldeEnBanque"...),
// of which it answers SoldeEnBanque (no argument), and the conversions EUR and € (Mac Roman 0xDB)
// it answers without listing them. Remembers the last name it was asked.
class AccountFunctions : public CPFunctionsProvider {
public:
    explicit AccountFunctions(CPFunctionsProvider* next) : CPFunctionsProvider(next, 368, 2, 5) {}

    bool CallFunction(ConstStringPtr name, const CPFormulaArguments& arguments, double& result,
                      bool& accepted) override {
        lastName = testing_pstring::Bytes(name);
        if (FunctionNameEqualsRes(name, 368, 3)) {
            if (arguments.count == 0) {
                result = 1234.5;
                accepted = true;
            }
            return true;
        }
        const double rate = lastName == "EUR" ? 2 : lastName == "\xDB" ? 3 : 0;
        if (rate != 0) {
            if (arguments.count == 1) {
                result = arguments.values[0] * rate;
                accepted = true;
            }
            return true;
        }
        return CPFunctionsProvider::CallFunction(name, arguments, result, accepted);
    }

    std::string lastName;
};

}  // namespace formula_testing
