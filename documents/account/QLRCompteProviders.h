#pragma once
// The formula functions an account offers for one record it makes operations from. Each provider
// answers its own names and hands every other name to the next one (the account, then the
// group); it only points to what it reads.

#include "framework/storage/describe/CPFormulaProviders.h"

struct OperationAuto;

// "Nième" (string list 368 entry 10): how many operations the automatic operation has made.
class QLROpAutoFunctions : public CPFunctionsProvider {
public:
    QLROpAutoFunctions(CPFunctionsProvider* next, const OperationAuto& automatic);

    bool CallFunction(ConstStringPtr name, const CPFormulaArguments& arguments, double& result,
                      bool& accepted) override;

private:
    const OperationAuto& mAutomatic;
};
