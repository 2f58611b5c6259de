// What the account computes for the operations it makes from its templates: the VAT part of an
// amount, the operations and split lines automatic and predefined operations make, the formula
// functions and variables of the account, and the field texts of an operation written as one
// record.

#include "documents/account/QLRCompte.h"

#include "documents/account/QLRCompteProviders.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/core/CPException.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/core/SystemHelpers.h"
#include "framework/foundation/io/CPFormattedStream.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"
#include "framework/foundation/text/StringLists.h"
#include "framework/storage/describe/CPFormula.h"
#include "framework/storage/describe/CPImExStructure.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/descriptors/OperationDescriptors.h"
#include "model/records/CompanyRecords.h"

#include <cmath>
#include <cstring>

namespace {

// "Impossible d'évaluer la formule : ^1 !"
constexpr std::int16_t kErrorList = 258;
constexpr std::int16_t kFormulaFailed = 10;
// "Montant de : ^1 ?"
constexpr std::int16_t kQuestionList = 353;
constexpr std::int16_t kAskMontant = 8;

// Positions of the account's function names in their string list. CallFunction compares a name
// with the list entry rather than with a literal, so the list's order and these numbers must
// change together.
constexpr std::int16_t kFunctionsList = 368;
constexpr std::int16_t kNombreOp = 2;
constexpr std::int16_t kSoldeEnBanque = 3;
constexpr std::int16_t kSoldeReel = 4;
constexpr std::int16_t kSoldeFinal = 5;
// Positions in the list of variable names that GetVariable matches, bound to that list's order in
// the same way.
constexpr std::int16_t kVariablesList = 369;
constexpr std::int16_t kBanque = 1;
constexpr std::int16_t kCompte = 2;
constexpr std::int16_t kNoCompte = 3;

// Labels are cut to what an operation or a split line holds.
constexpr int kLabelLength = 99;
// Variables in labels stand between « and » (Mac Roman).
constexpr unsigned char kOpenMark = 0xC7;
constexpr unsigned char kCloseMark = 0xC8;

void ShowFormulaFailed(ConstStringPtr formula) {
    CPPString message = CPPString::FromStringList(kErrorList, kFormulaFailed);
    ReplaceParam(message, 1, formula);
    ShowWarningAlert(message);
}

// Drops the error code and the place of the error: callers learn only success or failure, which is
// why their alert quotes the whole formula.
bool Evaluate(ConstStringPtr formula, CPFunctionsProvider* functions, double& value) {
    std::int16_t error = 0;
    std::int16_t position = 0;
    std::int16_t length = 0;
    return EvaluateFormula(formula, functions, value, error, position, length);
}

// The label with its variables replaced, cut to a label's length.
void ExpandLabel(ConstStringPtr label, bool mayAsk, CPVariablesProvider* variables, unsigned char* into) {
    // Variables are replaced in a full-length copy and the cut to 99 characters comes last, so the
    // limit applies to the expanded text: a template longer than 99 still fits if its variables
    // shrink it. The destination is written only once the replacement is done.
    Str255 text;
    CopyPString(text, label, 255);
    ReplaceVariablesInPString(text, mayAsk, variables, kOpenMark, kCloseMark);
    CopyPString(into, text, kLabelLength);
}

// One record: each column's field text, or the column's name when no field bears it. Whether the
// split-line count was written.
bool ExportFields(CPDataStructure& descriptor, const void* record, CPImExStructure& fields,
                  CPFormattedStream& writer) {
    return WriteRecordFields(descriptor, record, fields, writer, true, qlr_op_field::kSousOpsNbr);
}

}  // namespace

// The VAT part of an amount, with the amount's sign. With withoutVat the amount excludes VAT: 100
// at 20 % gives 20. Otherwise VAT is already inside it: 120 at 20 % also gives 20. No rate, or a
// rate that cannot be read, gives 0, which callers cannot tell from a zero rate.
double QLRCompte::ComputeTVA(std::int16_t tvaID, bool withoutVat, double amount) {
    CPResourceSet* rates = GetTauxTVASet();
    TauxTVA rate;
    if (tvaID == 0 || rates == nullptr || !rates->Exists(tvaID) || !rates->SafeGet(tvaID, &rate, sizeof rate))
        return 0.0;
    const double taux = rate.GetApplicableTaux();
    const int decimales = GetNumberFormat().decimales;
    if (withoutVat)
        return RoundDouble(decimales, taux * amount / 100.0);
    // A rate of -100 % leaves no amount without VAT to take from.
    if (taux + 100.0 == 0.0)
        return 0.0;
    // The amount without VAT is rounded and the VAT is what remains, so the two parts add up to
    // the amount. With two decimals, 100 at 20 % gives 83.33 without VAT and 16.67 of VAT.
    return amount - RoundDouble(decimales, amount * 100.0 / (taux + 100.0));
}

// Lists the VAT of an operation split line by split line. It applies only when the operation has a
// VAT amount but no rate of its own, and at least one split line names a rate; otherwise it
// returns false and leaves items as they were.
bool QLRCompte::GetTVAMultipleItems(std::uint32_t position, CPArray_T<QLRTVAMultipleItem>& items) {
    Operation operation;
    GetOperation(position, operation);
    // The tolerance treats a floating-point residue as no VAT. The count is read as signed, so a
    // stored 0xFFFF becomes -1 and is refused like zero.
    if (operation.tva != 0 || std::fabs(operation.montantTva) < 0.0001 || static_cast<std::int16_t>(operation.sousOpsNbr) < 1)
        return false;
    // Built aside, because whether any line has a rate is known only after the last one.
    CPArray_T<QLRTVAMultipleItem> built(5);
    bool anyRate = false;
    SousOperation split;
    std::uint32_t at = 0;
    for (bool more = FirstSousOperation(operation, split, at); more; more = NextSousOperation(operation, split, at)) {
        QLRTVAMultipleItem item;
        item.tva = split.tva;
        // Both amounts lose their sign: a line of -120 with VAT of -20 gives 100 and 20. Lines
        // without a rate are listed too, once another line has one.
        item.montantHT = std::fabs(split.montant - split.montantTva);
        item.montantTVA = std::fabs(split.montantTva);
        built.AddItem(item);
        anyRate = anyRate || split.tva != 0;
    }
    if (!anyRate)
        return false;
    items.AssignFrom(built);
    return true;
}

void QLRCompte::GetOperationColor(std::int16_t rule, std::uint8_t status, std::int16_t categorieID,
                                  std::int16_t modeID, std::int16_t fallbackRule, RGBColor& color, double amount) {
    // The fallback replaces the rule only when the operation has no category or mode at all. A
    // category or mode that is named but cannot be read keeps its rule and finds no color.
    if ((rule == 3 && categorieID == 0) || (rule == 4 && modeID == 0))
        rule = fallbackRule;
    // -1 means no color found; the caller's color then stays unchanged, so it must hold a usable
    // value beforehand.
    std::int32_t colorID = -1;
    switch (rule) {
    case 0:
        colorID = 0;
        break;
    case 1:
        // A zero amount takes the same color as a positive one.
        colorID = amount < 0 ? 1 : 2;
        break;
    case 2:
        // Statuses 0, 1 and 2 take colors 3, 4 and 5; a higher status has none.
        if (status <= 2)
            colorID = 3 + status;
        break;
    case 3: {
        CPResourceSet* categories = GetCategoriesSet();
        Categorie categorie;
        if (categories != nullptr && categories->SafeGet(categorieID, &categorie, sizeof categorie))
            colorID = categorie.colorID;
        break;
    }
    case 4: {
        CPResourceSet* modes = GetModesSet();
        Mode mode;
        if (modes != nullptr && modes->SafeGet(modeID, &mode, sizeof mode))
            colorID = mode.colorID;
        break;
    }
    default:
        break;
    }
    // The id may come from a stored record, so it is held to 0 to 31 before the group is asked.
    if (colorID >= 0 && colorID <= 31 && mGroupe != nullptr)
        mGroupe->GetColor(static_cast<std::int16_t>(colorID), color, nullptr);
}

// Fills the operation in place, in an order that matters: the date before the month, the mode
// before the transfer and value date, the amount before the VAT and label. A formula that fails
// returns false with the first fields already filled and the amount at 0, so the caller must not
// keep that operation. A nonzero context lets the label's variables ask the user.
bool QLRCompte::MakeOperationFromAuto(const OperationAuto& automatic, std::int16_t id, Operation& operation,
                                      std::uint8_t status, std::int32_t context) {
    operation.automatique = static_cast<std::uint16_t>(id);
    operation.date = automatic.next;
    operation.status = status;
    operation.mode = automatic.mode;
    operation.categorie = automatic.categorie;
    operation.affectation = automatic.affectation;
    operation.tiers = automatic.tiers;
    operation.affaire = automatic.affaire;
    operation.fictive = automatic.fictive;
    operation.mois = ApplyMonthRule(automatic.mois, GetCPDateMonth(operation.date));
    operation.virementKey = 0;

    // A mirror automatic operation carries the transfer itself.
    if (automatic.virement != 0) {
        operation.virementId = automatic.virementDestID != 0 ? 0 : automatic.virement;
    } else {
        // When the mode yields no target, virementId keeps the value the caller's operation came
        // with.
        std::int16_t target = 0;
        Point* position = mGroupe != nullptr ? mGroupe->GetEnumDialogPosition() : nullptr;
        if (GetTargetForMode(static_cast<std::int16_t>(operation.mode), target, position, context != 0))
            operation.virementId = static_cast<std::uint16_t>(target);
    }

    // The formula is not evaluated here, so a bad one cannot make a fictive operation fail.
    if (automatic.fictive != 0) {
        operation.montant = 0.0;
    } else {
        QLROpAutoFunctions functions(this, automatic);
        double value = 0.0;
        if (!Evaluate(automatic.montant, &functions, value)) {
            ShowFormulaFailed(automatic.montant);
            operation.montant = 0.0;
            return false;
        }
        // debCred 0 negates the value rather than forcing it negative: a formula giving 50 makes
        // -50, and one giving -50 makes 50.
        operation.montant = automatic.debCred == 0 ? -value : value;
    }

    operation.tva = automatic.tva;
    operation.montantTva = ComputeTVA(static_cast<std::int16_t>(operation.tva), false, operation.montant);

    // The account's variables are handed to the operation's, and those to the template's. They are
    // built after the amount and VAT are set, so a label can draw on the finished figures.
    QLROperationVariables operationVariables(this, *this, operation);
    QLROpAutoVariables variables(&operationVariables, automatic);
    ExpandLabel(automatic.libelle, context != 0, &variables, operation.libelle);

    // The direction passed is 1 for a positive amount and 0 otherwise, zero included; the
    // resulting date goes to datePointe.
    GetModeDate(operation.date, static_cast<std::int16_t>(operation.mode), operation.montant > 0 ? 1 : 0,
                operation.datePointe);
    std::memset(operation.releve, 0, sizeof operation.releve);
    return true;
}

// Makes a split line from a predefined one. The split is both input and output: its amount on
// entry is offered to the formula's functions, and it is overwritten only on success, so a missing
// record, a cancel or a failed formula leaves it intact.
bool QLRCompte::MakeSousOperationFromPred(std::int16_t predID, const Operation& operation, SousOperation& split) {
    SousOperation made;
    made.InitFromOperation(operation);
    CPResourceSet* preds = GetSsOpPredsSet();
    SousOpPredefinie pred;
    if (preds == nullptr || !preds->Exists(predID) || !preds->SafeGet(predID, &pred, sizeof pred))
        return false;

    // Each op flag, when set, takes the operation's own value in place of the one stored in the
    // predefined line.
    made.categorie = pred.opCategorie != 0 ? operation.categorie : pred.categorie;
    made.affectation = pred.opAffectation != 0 ? operation.affectation : pred.affectation;
    made.tiers = pred.opTiers != 0 ? operation.tiers : pred.tiers;
    made.affaire = pred.opAffaire != 0 ? operation.affaire : pred.affaire;
    // The rule starts from the operation's month field, not from its date, so a month shifted on
    // the operation carries over to its lines.
    made.mois = ApplyMonthRule(pred.mois, operation.mois);

    Str255 formula;
    if (pred.askForMontant != 0) {
        CPPString question = CPPString::FromStringList(kQuestionList, kAskMontant);
        ReplaceParam(question, 1, pred.libelle);
        formula[0] = 0;
        // An empty answer asks again; only a cancel gets out without a formula. The answer is
        // evaluated as a formula, so it may be more than a plain number.
        do {
            if (!AskText(question, formula))
                return false;
        } while (formula[0] == 0);
    } else {
        CopyPString(formula, pred.montant, 255);
    }

    QLROperationFunctions operationFunctions(this, operation);
    QLRSsOperationFunctions functions(&operationFunctions, operation, made, split.montant);
    double value = 0.0;
    if (!Evaluate(formula, &functions, value)) {
        ShowFormulaFailed(formula);
        return false;
    }
    // With kAsOperation the value follows the operation's sign: 50 becomes -50 under an operation
    // of -200, and a negative value flips to positive. Otherwise the formula's own sign is
    // ignored: debCred 0 gives a negative amount, other values a positive one.
    if (pred.debCred == SousOpPredefinie::kAsOperation)
        made.montant = operation.montant < 0 ? -value : value;
    else
        made.montant = pred.debCred == 0 ? -std::fabs(value) : std::fabs(value);

    made.tva = pred.opTva != 0 ? operation.tva : pred.tva;
    made.montantTva = ComputeTVA(static_cast<std::int16_t>(made.tva), false, made.montant);

    QLROperationVariables operationVariables(this, *this, operation);
    QLRSsOperationVariables variables(&operationVariables, operation, made);
    // Unlike an automatic operation's label, this one may always ask the user for a variable's
    // value.
    ExpandLabel(pred.libelle, true, &variables, made.libelle);

    split = made;
    return true;
}

namespace {

// Adds each split line it is handed: the account's own adding, or a caller's receiver.
template <typename AddSplit>
bool AddFromPreds(QLRCompte& compte, std::uint32_t position, const CPArray_T<std::int16_t>& predIDs, AddSplit add) {
    // The result tells whether at least one line was added. A predefined line that fails or is
    // cancelled is skipped and the next ones are still tried.
    if (predIDs.GetCount() == 0)
        return false;
    bool added = false;
    // The array counts its items from 1.
    for (std::uint32_t i = 1; i <= predIDs.GetCount(); ++i) {
        std::int16_t predID = 0;
        predIDs.GetItem(i, predID);
        // The starting split comes from a default operation, so the amount the formula's functions
        // receive is the default one, not that of the operation being split.
        Operation defaults;
        defaults.InitFromDefaults(compte, false);
        SousOperation split;
        split.InitFromOperation(defaults);
        Operation operation;
        // Read again on each pass, so every line is computed from the operation as the previous
        // additions left it.
        compte.GetOperation(position, operation);
        if (compte.MakeSousOperationFromPred(predID, operation, split)) {
            add(split);
            added = true;
        }
    }
    return added;
}

}  // namespace

bool QLRCompte::AddSousOperationsFromPreds(std::uint32_t position, const CPArray_T<std::int16_t>& predIDs) {
    return AddFromPreds(*this, position, predIDs, [&](SousOperation& split) {
        std::uint32_t splitPosition = 0;
        AddSousOperation(position, split, splitPosition);
    });
}

// Computes the same lines as AddSousOperationsFromPreds but hands them to the receiver, with
// argument passed through untouched; the account itself adds nothing here.
bool QLRCompte::AddSousOperationsFromPredsTo(SousOperationReceiver& receiver, std::uint32_t position,
                                             const CPArray_T<std::int16_t>& predIDs, std::int32_t argument) {
    return AddFromPreds(*this, position, predIDs, [&](SousOperation& split) {
        std::uint32_t splitPosition = 0;
        receiver.AddSousOperation(position, split, splitPosition, argument);
    });
}

namespace {

// The list is emptied first, so false always comes with an empty list, whether the id is 0, the
// record is absent or it cannot be read.
bool GetSplits(CPResourceSet* lists, std::int16_t id, CPArray_T<std::int16_t>& splits) {
    QLRSplitIDList ids;
    splits.RemoveAll();
    if (lists == nullptr || id == 0 || !lists->Exists(id) || !lists->GetArray(id, ids))
        return false;
    splits.AssignFrom(ids);
    return true;
}

// Without a set this does nothing, but a write that fails throws, so callers need no result to
// check.
void PutSplits(CPResourceSet* lists, std::int16_t id, ConstStringPtr name, const CPArray_T<std::int16_t>& splits) {
    if (lists == nullptr)
        return;
    QLRSplitIDList ids;
    ids.AssignFrom(splits);
    Str255 copy;
    CopyPString(copy, name, 255);
    if (!lists->PutArray(id, copy, ids))
        throw CPException::FromStringList(cp_error_text::kList, cp_error_text::kGeneral);
}

}  // namespace

// The id is that of the automatic operation itself, since its list is stored under the same id.
bool QLRCompte::GetAutoSplits(std::int16_t id, CPArray_T<std::int16_t>& splits) {
    return GetSplits(GetAutosSsOpsSet(), id, splits);
}

void QLRCompte::PutAutoSplits(std::int16_t id, ConstStringPtr name, const CPArray_T<std::int16_t>& splits) {
    PutSplits(GetAutosSsOpsSet(), id, name, splits);
}

bool QLRCompte::GetPredSplits(std::int16_t id, CPArray_T<std::int16_t>& splits) {
    return GetSplits(GetPredSsOpsSet(), id, splits);
}

void QLRCompte::PutPredSplits(std::int16_t id, ConstStringPtr name, const CPArray_T<std::int16_t>& splits) {
    PutSplits(GetPredSsOpsSet(), id, name, splits);
}

// ---- The account's functions and variables -------------------------------------------------------

bool QLRCompte::CallFunction(ConstStringPtr name, const CPFormulaArguments& arguments, double& result,
                             bool& accepted) {
    // The return value tells whether the name is known, and accepted whether its arguments suit.
    // The account's own names are tried first, then the group's currencies, then the framework's
    // functions.
    MontantSet soldes;
    if (FunctionNameEqualsRes(name, kFunctionsList, kSoldeFinal)) {
        GetSoldesCumules(soldes);
        result = soldes.prevu;
    } else if (FunctionNameEqualsRes(name, kFunctionsList, kSoldeReel)) {
        GetSoldesCumules(soldes);
        result = soldes.engage;
    } else if (FunctionNameEqualsRes(name, kFunctionsList, kSoldeEnBanque)) {
        GetSoldesCumules(soldes);
        result = soldes.pointe;
    } else if (FunctionNameEqualsRes(name, kFunctionsList, kNombreOp)) {
        result = CountOperations();
    } else {
        // A currency of the group, by its code, or by its symbol with one argument.
        CPResourceSet* devises = mGroupe != nullptr ? mGroupe->GetDevisesSet() : nullptr;
        // Without a group or its currencies the count is 0, and the name goes straight on to the
        // framework.
        const std::int32_t count = devises != nullptr ? devises->CountResources() : 0;
        for (std::int32_t index = 1; index <= count; ++index) {
            const std::int16_t deviseID = devises->GetIDAt(index, true);
            Str255 code;
            devises->GetName(deviseID, code);
            const bool byCode = EqualPStrings(code, name, true);
            bool bySymbol = false;
            // The symbol counts only with exactly one argument; with another number, a name that
            // is only a symbol passes on to the framework.
            if (!byCode && arguments.count == 1) {
                Str255 symbol;
                mGroupe->GetDeviseSymbolById(deviseID, symbol);
                bySymbol = EqualPStrings(symbol, name, true);
            }
            if (!byCode && !bySymbol)
                continue;
            // The code is recognized but its arguments are wrong: returning true stops the search,
            // and accepted reports the refusal.
            if (arguments.count != 1) {
                accepted = false;
                return true;
            }
            // The argument goes through two conversions by way of the group's main currency, one
            // using the account's currency and the other the currency named in the formula.
            const double inCompte = mGroupe->ConvertFromMainDevise(GetDevise(), arguments.values[0]);
            result = mGroupe->ConvertToMainDevise(QLRUserPreferences::DeviseCodeFromText(code), inCompte);
            accepted = true;
            return true;
        }
        // Reached only when no currency matched, so a currency code of the group takes precedence
        // over a framework function of the same name.
        return CPFunctionsProvider::CallFunction(name, arguments, result, accepted);
    }
    accepted = true;
    return true;
}

bool QLRCompte::GetVariable(ConstStringPtr name, bool mayAsk, StringPtr value) {
    // The account's three variables are answered without asking the user; mayAsk matters only for
    // the names passed on to the framework.
    if (VariableNameEqualsRes(name, kVariablesList, kBanque))
        CopyPString(value, mBanqueInfos.banque, 255);
    else if (VariableNameEqualsRes(name, kVariablesList, kCompte))
        static_cast<QLRCompteServices&>(*this).GetName(value);
    else if (VariableNameEqualsRes(name, kVariablesList, kNoCompte))
        CopyPString(value, mBanqueInfos.numeroCompte, 255);
    else
        return CPVariablesProvider::GetVariable(name, mayAsk, value);
    return true;
}

// True when the split-line count was among the fields written.
bool QLRCompte::ExportOperationFields(const Operation& operation, CPImExStructure& fields,
                                      CPFormattedStream& writer) {
    QLROpDataStructure descriptor(this);
    return ExportFields(descriptor, &operation, fields, writer);
}

void QLRCompte::ExportSousOperationFields(const SousOperation& split, CPImExStructure& fields,
                                          CPFormattedStream& writer) {
    QLRSousOpDataStructure descriptor(this);
    ExportFields(descriptor, &split, fields, writer);
}

// Writes the same operation record through another descriptor, so the columns are matched against
// that descriptor's fields; whether the split-line count was written is not reported.
void QLRCompte::ExportOpCompFields(const Operation& operation, CPImExStructure& fields, CPFormattedStream& writer) {
    QLROpCompDataStructure descriptor(this);
    ExportFields(descriptor, &operation, fields, writer);
}
