#pragma once
// The names a formula may call come from a chain of providers: each answers its own functions and
// hands every other name to the next one. Accounts, budgets and the group put their providers in
// front of the framework's two self-contained ones below.

#include "framework/foundation/text/CPTypes.h"

#include <cstdint>

// What a function receives: the arguments in the order written.
constexpr std::int16_t kMaxFormulaArguments = 8;
struct CPFormulaArguments {
    std::int16_t count = 0;
    double values[kMaxFormulaArguments] = {};
};

// One function as the user picks it from a list: three Pascal strings of up to 31 characters.
struct CPFunctionInfo {
    unsigned char name[32] = {};
    unsigned char parameters[32] = {};
    unsigned char description[32] = {};
};

// The string list of the framework's functions: entries 1-9 standard, 10-17 dates.
constexpr std::int16_t kFormulaFunctionsStringList = 264;

class CPFunctionsProvider {
public:
    // `functionCount` own functions whose information a subclass supplies.
    CPFunctionsProvider(CPFunctionsProvider* next, std::int16_t functionCount);
    // Own functions described by entries first..last of a string list ("NAME|parameters|description").
    CPFunctionsProvider(CPFunctionsProvider* next, std::int16_t stringList, std::int16_t firstIndex,
                        std::int16_t lastIndex);
    CPFunctionsProvider(const CPFunctionsProvider&) = delete;
    CPFunctionsProvider& operator=(const CPFunctionsProvider&) = delete;
    virtual ~CPFunctionsProvider();

    // Own functions plus those of the rest of the chain.
    virtual std::int16_t GetFunctionCount();
    // Function n (1-based over the whole chain); cleared when no provider has it.
    virtual void GetFunctionName(std::int16_t n, CPFunctionInfo& info);
    // True when this provider or a later one knows the name; `accepted` then tells whether the
    // function took the arguments (a refused call leaves `result` unwritten). Callers clear
    // `accepted` first. The base only asks the next provider.
    virtual bool CallFunction(ConstStringPtr name, const CPFormulaArguments& arguments, double& result,
                              bool& accepted);

    static bool FunctionNameEqualsRes(ConstStringPtr name, std::int16_t stringList, std::int16_t index);
    // Against "NAME|...": the name before the first '|', ignoring case and accents; against an
    // entry without '|': the whole entry, exactly.
    static bool FunctionNameMatches(ConstStringPtr entry, ConstStringPtr name);
    // Splits "NAME|parameters|description"; parameters and description share the 31 characters
    // that follow the first '|'.
    static void SplitFunctionEntry(ConstStringPtr entry, CPFunctionInfo& info);

protected:
    CPFunctionsProvider* GetNextProvider() const { return mNext; }
    std::int16_t GetOwnFunctionCount() const { return mFunctionCount; }
    // For providers whose functions vary (one per currency of a set, for instance).
    void SetOwnFunctionCount(std::int16_t count) { mFunctionCount = count; }

private:
    CPFunctionsProvider* mNext;  // not owned
    std::int16_t mFunctionCount;
    std::int16_t mStringList;  // 0: none
    std::int16_t mFirstIndex;
    std::int16_t mLastIndex;
};

// ABS, MIN, MAX, ENT, ANNEE, MOIS, JOUR, TVA and HT.
class CPStandardFunctions : public CPFunctionsProvider {
public:
    CPStandardFunctions();
    bool CallFunction(ConstStringPtr name, const CPFormulaArguments& arguments, double& result,
                      bool& accepted) override;
};

// Jour, Mois, An, Date, DebM, FinM, DebA and FinA. Dates are day numbers: whole days since
// 1 January 1904.
class CPStdDateFxDateFunctions : public CPFunctionsProvider {
public:
    CPStdDateFxDateFunctions();
    bool CallFunction(ConstStringPtr name, const CPFormulaArguments& arguments, double& result,
                      bool& accepted) override;
};

// Day numbers and dates. A day number stands for a calendar day whatever the time zone: its date
// is noon of that day, local time; beyond the dates a CPDate holds it is clamped, and a day
// number below 1 is no date (0).
double CPDateToDayNumber(CPDate date);
CPDate DayNumberToCPDate(double dayNumber);
