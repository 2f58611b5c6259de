/*
 * Supplies the values behind the function and variable names that can be used with operations,
 * split lines, automatic operations and simulations, and lists the account's dictionary words
 * among the variables. A provider compares the name asked for with its own stretch of a string
 * list and hands a name it does not know to its base class, which was built with the next
 * provider, so providers work as a chain. For variables the shared search is FindOwnVariable,
 * whose result selects the case that writes the value. The last class shows the account's initial
 * balances as amounts and writes them back when one is cleared.
 */
#include "documents/account/QLRCompteProviders.h"

#include "documents/account/QLRCompte.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"
#include "framework/foundation/text/NumberText.h"
#include "framework/foundation/text/StringLists.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/records/OperationRecords.h"
#include "model/records/SecurityRecords.h"

namespace {

constexpr std::int16_t kProviderFunctionsList = 368;
// Positions in string list 368, so they must follow the order of its entries. The first four form
// the range of QLROperationFunctions; kNieme stands outside it and serves automatic operations and
// simulations.
constexpr std::int16_t kMontantOp = 6;
constexpr std::int16_t kTotalSousOp = 7;
constexpr std::int16_t kComplement = 8;
constexpr std::int16_t kNbSousOp = 9;
constexpr std::int16_t kNieme = 10;

constexpr std::int16_t kProviderVariablesList = 369;
// Positions in string list 369, counted up from 4, so an entry inserted in one place must be
// inserted in the other. The providers claim whole stretches: 4 to 16 for an operation, 17 to 19
// for a split line, 20 to 33 for an automatic operation.
enum : std::int16_t {
    kTypeOp = 4,
    kMoisOpName,
    kMoisOpNextName,
    kMoisOpPreviousName,
    kMoisOp,
    kMoisOpNext,
    kMoisOpPrevious,
    kTrimestreOp,
    kAnneeOpShort,
    kAnneeOp,
    kTitre,
    kTypeTitre,
    kQteTitre,
    kLibSousOp,
    kTypeSousOp,
    kMoisSousOp,
    kDateAutoShort,
    kDateAutoMedium,
    kAnneeAutoShort,
    kAnneeAuto,
    kTrimAuto,
    kMoisAuto,
    kMoisAutoPrevious,
    kMoisAutoNext,
    kMoisAutoName,
    kMoisAutoPreviousName,
    kMoisAutoNextName,
    kJourAuto,
    kJourAutoName,
    kNiemeAuto,
};

// "Dépense", "Recette", "Achat", "Vente", "^1er", "^1ème".
constexpr std::int16_t kWordsList = 359;
constexpr std::int16_t kDepense = 30;
constexpr std::int16_t kRecette = 31;
constexpr std::int16_t kAchat = 32;
constexpr std::int16_t kVente = 33;
constexpr std::int16_t kFirst = 34;
constexpr std::int16_t kNth = 35;

// The name's part before its first "|".
void NameOf(ConstStringPtr text, StringPtr name) {
    // In a Pascal string the first byte is the length and the text starts at 1. "Mois|x" gives
    // "Mois"; a text without a bar is copied whole.
    int length = 0;
    while (length < text[0] && text[1 + length] != '|')
        ++length;
    CopyPString(name, text, length);
}

std::uint16_t NextMonth(std::uint16_t month) {
    // December wraps to January, and so does a number above 12, so the result is a valid month.
    return month >= 12 ? 1 : static_cast<std::uint16_t>(month + 1);
}

std::uint16_t PreviousMonth(std::uint16_t month) {
    // January wraps to December; a month of 0 gives 12 as well.
    return month <= 1 ? 12 : static_cast<std::uint16_t>(month - 1);
}

void Word(std::int16_t index, StringPtr value) {
    GetListString(kWordsList, static_cast<std::uint32_t>(index), value);
}

void Ordinal(std::int32_t n, bool first, StringPtr value) {
    Str255 number;
    NumToPString(n, number);
    // The word is a pattern whose ^1 is replaced by the number: 3 with "^1ème" gives "3ème". The
    // caller decides which form is used, as n is not looked at for that.
    Word(first ? kFirst : kNth, value);
    ReplaceParam(value, 1, number);
}

bool Number(std::int32_t n, StringPtr value) {
    // Returns true, like MonthName, so a GetVariable case can write its value and report success
    // in one statement.
    NumToPString(n, value);
    return true;
}

bool MonthName(std::uint16_t month, StringPtr value) {
    GetMonthName(month, value);
    return true;
}

}  // namespace

std::int16_t FindOwnVariable(ConstStringPtr name, std::int16_t first, std::int16_t last) {
    Str255 wanted;
    NameOf(name, wanted);
    // Two passes over the range. An entry whose part before the bar equals the name wins, even
    // over an earlier entry that only VariableNameEqualsRes would accept; that comparison is tried
    // once no entry is equal.
    for (std::int16_t index = first; index <= last; ++index) {
        Str255 entry;
        Str255 entryName;
        GetListString(kProviderVariablesList, static_cast<std::uint32_t>(index), entry);
        NameOf(entry, entryName);
        if (EqualPStrings(wanted, entryName, true))
            return index;
    }
    for (std::int16_t index = first; index <= last; ++index)
        if (CPVariablesProvider::VariableNameEqualsRes(name, kProviderVariablesList, index))
            return index;
    // Zero cannot be mistaken for a position, because the ranges start at 4; in the callers it
    // leads to the default case.
    return 0;
}

// ---- Functions ----------------------------------------------------------------------------------

QLROperationFunctions::QLROperationFunctions(CPFunctionsProvider* next, const Operation& operation)
    : CPFunctionsProvider(next, kProviderFunctionsList, kMontantOp, kNbSousOp), mOperation(operation) {}

bool QLROperationFunctions::CallFunction(ConstStringPtr name, const CPFormulaArguments& arguments, double& result,
                                         bool& accepted) {
    // The complement is the part of the amount not covered by split lines: an amount of 100 with
    // split lines of 70 gives 30.
    if (FunctionNameEqualsRes(name, kProviderFunctionsList, kMontantOp))
        result = mOperation.montant;
    else if (FunctionNameEqualsRes(name, kProviderFunctionsList, kTotalSousOp))
        result = mOperation.montantSousOp;
    else if (FunctionNameEqualsRes(name, kProviderFunctionsList, kComplement))
        result = mOperation.montant - mOperation.montantSousOp;
    else if (FunctionNameEqualsRes(name, kProviderFunctionsList, kNbSousOp))
        result = mOperation.sousOpsNbr;
    else
        return CPFunctionsProvider::CallFunction(name, arguments, result, accepted);
    // Set for the functions answered here; for any other name the base class was left to decide.
    accepted = true;
    return true;
}

QLRSsOperationFunctions::QLRSsOperationFunctions(CPFunctionsProvider* next, const Operation& operation,
                                                 const SousOperation&, double amount)
    : CPFunctionsProvider(next, 0), mOperation(operation), mAmount(amount) {}

bool QLRSsOperationFunctions::CallFunction(ConstStringPtr name, const CPFormulaArguments& arguments, double& result,
                                           bool& accepted) {
    if (!FunctionNameEqualsRes(name, kProviderFunctionsList, kComplement))
        return CPFunctionsProvider::CallFunction(name, arguments, result, accepted);
    // Adds the line's own amount back, giving what the line could take up: with an amount of 100,
    // split lines of 70 and 20 of those being this line, the result is 50.
    result = mOperation.montant - mOperation.montantSousOp + mAmount;
    accepted = true;
    return true;
}

QLROpAutoFunctions::QLROpAutoFunctions(CPFunctionsProvider* next, const OperationAuto& automatic)
    : CPFunctionsProvider(next, kProviderFunctionsList, kNieme, kNieme), mAutomatic(automatic) {}

bool QLROpAutoFunctions::CallFunction(ConstStringPtr name, const CPFormulaArguments& arguments, double& result,
                                      bool& accepted) {
    if (!FunctionNameEqualsRes(name, kProviderFunctionsList, kNieme))
        return CPFunctionsProvider::CallFunction(name, arguments, result, accepted);
    result = mAutomatic.number;
    accepted = true;
    return true;
}

QLRSimulationFunctions::QLRSimulationFunctions(CPFunctionsProvider* next, const Simulation& simulation)
    : CPFunctionsProvider(next, kProviderFunctionsList, kNieme, kNieme), mSimulation(simulation) {}

bool QLRSimulationFunctions::CallFunction(ConstStringPtr name, const CPFormulaArguments& arguments, double& result,
                                          bool& accepted) {
    // The same name as for an automatic operation, answered here from the simulation's number.
    if (!FunctionNameEqualsRes(name, kProviderFunctionsList, kNieme))
        return CPFunctionsProvider::CallFunction(name, arguments, result, accepted);
    result = mSimulation.number;
    accepted = true;
    return true;
}

// ---- Variables ----------------------------------------------------------------------------------

QLROperationVariables::QLROperationVariables(CPVariablesProvider* next, QLRCompte& compte, const Operation& operation)
    : CPVariablesProvider(next, kProviderVariablesList, kTypeOp, kQteTitre), mCompte(compte), mOperation(operation) {}

bool QLROperationVariables::GetVariable(ConstStringPtr name, bool mayAsk, StringPtr value) {
    // The month and quarter variables follow the operation's mois field, while the year variables
    // are taken from its date.
    const std::uint16_t mois = mOperation.mois;
    const std::int16_t index = FindOwnVariable(name, kTypeOp, kQteTitre);
    switch (index) {
    case kTypeOp:
        // An amount of exactly zero counts as income.
        Word(mOperation.montant < 0 ? kDepense : kRecette, value);
        return true;
    case kMoisOpName:
        return MonthName(mois, value);
    case kMoisOpNextName:
        return MonthName(NextMonth(mois), value);
    case kMoisOpPreviousName:
        return MonthName(PreviousMonth(mois), value);
    case kMoisOp:
        return Number(mois, value);
    case kMoisOpNext:
        return Number(NextMonth(mois), value);
    case kMoisOpPrevious:
        return Number(PreviousMonth(mois), value);
    case kTrimestreOp:
        // Whole division puts months 1 to 3 in quarter 1, 4 to 6 in 2, and 12 in 4, since 11 / 3 +
        // 1 is 4. A month of 0 gives 1, as -1 / 3 is cut to 0.
        return Number((mois - 1) / 3 + 1, value);
    case kAnneeOpShort:
        // Written as a number, so 2005 gives 5 with no leading zero; kAnneeAutoShort cuts the
        // year's text instead and gives 05.
        return Number(GetCPDateYear(mOperation.date) % 100, value);
    case kAnneeOp:
        return Number(GetCPDateYear(mOperation.date), value);
    case kTitre:
    case kTypeTitre:
    case kQteTitre: {
        CPResourceSet* titres = mCompte.GetTitresSet();
        // Without an existing security these three names have no value, and the search ends here:
        // the next provider is not asked.
        if (mOperation.isATitre == 0 || titres == nullptr || !titres->Exists(static_cast<std::int16_t>(mOperation.titre)))
            return false;
        if (index == kTitre)
            titres->GetName(static_cast<std::int16_t>(mOperation.titre), value);
        else if (index == kTypeTitre)
            Word(mOperation.montant < 0 ? kVente : kAchat, value);
        else {
            // The quantity is written with the account's own decimals and thousands setting.
            const QLRNumberFormat format = mCompte.GetNumberFormat();
            DoubleToPString(value, format.decimales, format.milliers, mOperation.quantity);
        }
        return true;
    }
    default:
        return CPVariablesProvider::GetVariable(name, mayAsk, value);
    }
}

QLRSsOperationVariables::QLRSsOperationVariables(CPVariablesProvider* next, const Operation& operation,
                                                 const SousOperation& split)
    : CPVariablesProvider(next, kProviderVariablesList, kLibSousOp, kMoisSousOp), mOperation(operation), mSplit(split) {}

bool QLRSsOperationVariables::GetVariable(ConstStringPtr name, bool mayAsk, StringPtr value) {
    switch (FindOwnVariable(name, kLibSousOp, kMoisSousOp)) {
    case kLibSousOp:
        // The label given is the parent operation's, not the split line's.
        CopyPString(value, mOperation.libelle, 255);
        return true;
    case kTypeSousOp:
        Word(mSplit.montant < 0 ? kDepense : kRecette, value);
        return true;
    case kMoisSousOp:
        return MonthName(mSplit.mois, value);
    default:
        return CPVariablesProvider::GetVariable(name, mayAsk, value);
    }
}

QLROpAutoVariables::QLROpAutoVariables(CPVariablesProvider* next, const OperationAuto& automatic)
    : CPVariablesProvider(next, kProviderVariablesList, kDateAutoShort, kNiemeAuto), mAutomatic(automatic) {}

bool QLROpAutoVariables::GetVariable(ConstStringPtr name, bool mayAsk, StringPtr value) {
    // The date and month variables of this provider are worked out from the next date, so they
    // describe the occurrence about to be made and change once that date is advanced.
    const CPDate next = mAutomatic.next;
    const std::uint16_t month = GetCPDateMonth(next);
    switch (FindOwnVariable(name, kDateAutoShort, kNiemeAuto)) {
    case kDateAutoShort:
        DateToShortPString(next, value);
        return true;
    case kDateAutoMedium:
        DateToMediumPString(next, value);
        return true;
    case kAnneeAutoShort: {
        // The year's digits without the first two: "00" for 2000.
        Str255 year;
        NumToPString(GetCPDateYear(next), year);
        // A year of one or two digits has nothing after its first two, so the value is empty. For
        // 1999, two characters from the third on give "99".
        if (year[0] < 3)
            value[0] = 0;
        else
            CopyPString(value, CPPString::FromSubstring(year, 3, year[0] - 2), 255);
        return true;
    }
    case kAnneeAuto:
        return Number(GetCPDateYear(next), value);
    case kTrimAuto: {
        // Months 1 to 3 give 1, month 4 gives 2 and month 12 gives 4, as 14 / 3 is cut to 4. The
        // test beside it picks the "1er" form for the first quarter.
        const std::int32_t quarter = (month + 2) / 3;
        Ordinal(quarter, month >= 1 && month <= 3, value);
        return true;
    }
    case kMoisAuto:
        return Number(month, value);
    case kMoisAutoPrevious:
        return Number(PreviousMonth(month), value);
    case kMoisAutoNext:
        return Number(NextMonth(month), value);
    case kMoisAutoName:
        return MonthName(month, value);
    case kMoisAutoPreviousName:
        return MonthName(PreviousMonth(month), value);
    case kMoisAutoNextName:
        return MonthName(NextMonth(month), value);
    case kJourAuto:
        return Number(GetCPDateDay(next), value);
    case kJourAutoName: {
        GetWeekdayName(GetCPDateWeekday(next), value);
        // Names begin with a capital.
        CapitalizePString(value);
        return true;
    }
    case kNiemeAuto:
        // The stored number starts from 0 for the first occurrence: 0 gives "1er" and 2 gives
        // "3ème".
        Ordinal(mAutomatic.number + 1, mAutomatic.number == 0, value);
        return true;
    default:
        return CPVariablesProvider::GetVariable(name, mayAsk, value);
    }
}

QLRDicoVariables::QLRDicoVariables(CPVariablesProvider* next, QLRCompte& compte)
    : CPVariablesProvider(next, 0), mCompte(compte) {}

std::int16_t QLRDicoVariables::CountWords() {
    CPResourceSet* dico = mCompte.GetDicoSet();
    return dico != nullptr ? static_cast<std::int16_t>(dico->CountResources()) : 0;
}

std::int16_t QLRDicoVariables::CountVariables() {
    CPVariablesProvider* next = GetNextVariablesProvider();
    // The words come first and the next provider's variables follow, the same order
    // GetVariableName counts in.
    return static_cast<std::int16_t>(CountWords() + (next != nullptr ? next->CountVariables() : 0));
}

void QLRDicoVariables::GetVariableName(std::int16_t n, CPVariableInfo& info) {
    // Cleared first, so a position outside both ranges leaves an empty description.
    info = CPVariableInfo{};
    const std::int16_t words = CountWords();
    if (n >= 1 && n <= words) {
        Str255 word;
        // The set needs no null test here, because CountWords gives 0 without one and then no
        // position is in range.
        mCompte.GetDicoSet()->GetNameAt(n, word);
        // The name is cut at 31 characters.
        CopyPString(info.name, word, 31);
        return;
    }
    // The next provider counts from 1 again: with 10 words, variable 13 is its variable 3.
    if (CPVariablesProvider* next = GetNextVariablesProvider(); next != nullptr && n > words)
        next->GetVariableName(static_cast<std::int16_t>(n - words), info);
}

// ---- The initial balances -----------------------------------------------------------------------

namespace {

MontantSet ReportOf(QLRCompte& compte) {
    // GetReport fills a variable passed to it, whereas the constructor below needs a value for its
    // base class; this turns the one into the other.
    MontantSet report;
    compte.GetReport(report);
    return report;
}

}  // namespace

QLRCompteReportsModelObject::QLRCompteReportsModelObject(CPModelObject* parent, QLRCompte& compte)
    : QLRMontantPrevEngPointe(parent, ReportOf(compte)), mCompte(compte) {}

bool QLRCompteReportsModelObject::ClearProperty(OSType code) {
    // Clears one amount in this object, then stores all three: clearing engage in 100, 80, 60
    // writes 100, 0, 60. The other two are those the object holds, first read when it was made, so
    // a change made to the account since then would be overwritten. An unknown code returns before
    // anything is stored.
    if (code == kPrevu)
        prevu = 0.0;
    else if (code == kEngage)
        engage = 0.0;
    else if (code == kPointe)
        pointe = 0.0;
    else
        return false;
    mCompte.SetReport(*this);
    return true;
}
