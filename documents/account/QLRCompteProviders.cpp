#include "documents/account/QLRCompteProviders.h"

#include "model/records/OperationRecords.h"

namespace {

constexpr std::int16_t kFunctionsList = 368;
constexpr std::int16_t kNieme = 10;

}  // namespace

QLROpAutoFunctions::QLROpAutoFunctions(CPFunctionsProvider* next, const OperationAuto& automatic)
    : CPFunctionsProvider(next, kFunctionsList, kNieme, kNieme), mAutomatic(automatic) {}

bool QLROpAutoFunctions::CallFunction(ConstStringPtr name, const CPFormulaArguments& arguments, double& result,
                                      bool& accepted) {
    if (!FunctionNameEqualsRes(name, kFunctionsList, kNieme))
        return CPFunctionsProvider::CallFunction(name, arguments, result, accepted);
    result = mAutomatic.number;
    accepted = true;
    return true;
}
