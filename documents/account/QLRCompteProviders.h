#pragma once
// The formula functions and label variables an account offers for one record it makes operations
// from. Each provider answers its own names and hands every other name to the next one (the
// account, then the group); it only points to what it reads.

#include "framework/storage/describe/CPFormulaProviders.h"
#include "framework/storage/describe/CPModelObject.h"
#include "framework/storage/describe/CPVariablesProvider.h"
#include "model/objects/AmountModelObjects.h"

#include <cstdint>

class QLRCompte;
struct Operation;
struct OperationAuto;
struct Simulation;
struct SousOperation;

// The entry of `first`..`last` of string list 369 that names the variable: first matched exactly,
// then ignoring case, so names differing only in case ("MoisOp", "moisOp") each reach their
// own entry. 0 when none.
std::int16_t FindOwnVariable(ConstStringPtr name, std::int16_t first, std::int16_t last);

// "MontantOp", "TotalSousOp", "Complément", "NbSousOp" (list 368 entries 6 to 9).
class QLROperationFunctions : public CPFunctionsProvider {
public:
    QLROperationFunctions(CPFunctionsProvider* next, const Operation& operation);

    bool CallFunction(ConstStringPtr name, const CPFormulaArguments& arguments, double& result,
                      bool& accepted) override;

private:
    const Operation& mOperation;
};

// "Complément" of a split line being made: what the operation's split lines leave, the line's own
// amount added back.
class QLRSsOperationFunctions : public CPFunctionsProvider {
public:
    QLRSsOperationFunctions(CPFunctionsProvider* next, const Operation& operation, const SousOperation& split,
                            double amount);

    bool CallFunction(ConstStringPtr name, const CPFormulaArguments& arguments, double& result,
                      bool& accepted) override;

private:
    const Operation& mOperation;
    double mAmount;
};

// "Nième" (string list 368 entry 10): how many operations the automatic operation has made.
class QLROpAutoFunctions : public CPFunctionsProvider {
public:
    QLROpAutoFunctions(CPFunctionsProvider* next, const OperationAuto& automatic);

    bool CallFunction(ConstStringPtr name, const CPFormulaArguments& arguments, double& result,
                      bool& accepted) override;

private:
    const OperationAuto& mAutomatic;
};

// "Nième" of a cash-flow simulation entry.
class QLRSimulationFunctions : public CPFunctionsProvider {
public:
    QLRSimulationFunctions(CPFunctionsProvider* next, const Simulation& simulation);

    bool CallFunction(ConstStringPtr name, const CPFormulaArguments& arguments, double& result,
                      bool& accepted) override;

private:
    const Simulation& mSimulation;
};

// List 369 entries 4 to 16: the operation's direction, month, year and security.
class QLROperationVariables : public CPVariablesProvider {
public:
    QLROperationVariables(CPVariablesProvider* next, QLRCompte& compte, const Operation& operation);

    bool GetVariable(ConstStringPtr name, bool mayAsk, StringPtr value) override;

private:
    QLRCompte& mCompte;
    const Operation& mOperation;
};

// List 369 entries 17 to 19: the operation's label, the line's direction and month.
class QLRSsOperationVariables : public CPVariablesProvider {
public:
    QLRSsOperationVariables(CPVariablesProvider* next, const Operation& operation, const SousOperation& split);

    bool GetVariable(ConstStringPtr name, bool mayAsk, StringPtr value) override;

private:
    const Operation& mOperation;
    const SousOperation& mSplit;
};

// List 369 entries 20 to 33: the next date of the automatic operation and its occurrence count.
class QLROpAutoVariables : public CPVariablesProvider {
public:
    QLROpAutoVariables(CPVariablesProvider* next, const OperationAuto& automatic);

    bool GetVariable(ConstStringPtr name, bool mayAsk, StringPtr value) override;

private:
    const OperationAuto& mAutomatic;
};

// The account's dictionary words offered for insertion, before the next providers' variables.
class QLRDicoVariables : public CPVariablesProvider {
public:
    QLRDicoVariables(CPVariablesProvider* next, QLRCompte& compte);

    std::int16_t CountVariables() override;
    void GetVariableName(std::int16_t n, CPVariableInfo& info) override;

private:
    std::int16_t CountWords();

    QLRCompte& mCompte;
};

// The account's initial balances for scripts: clearing one amount writes the three back.
class QLRCompteReportsModelObject : public QLRMontantPrevEngPointe {
public:
    QLRCompteReportsModelObject(CPModelObject* parent, QLRCompte& compte);

    bool ClearProperty(OSType code) override;

private:
    QLRCompte& mCompte;
};
