/*
 * Runs three modal editors over data the caller owns: a currency, a named colour and a budget
 * formula. Each function builds its dialog and items on the stack, loops on WaitForAction, and
 * copies the fields back once OK has passed ValidateAllItems. A false return means the dialog
 * could not be built or was dismissed, and the caller's name, record, colour or formula is then as
 * it came in. The currency editor also reads record 1 of the current group's currencies, both to
 * word the unit text and to settle the rate it stores.
 */
#include "app/account/editing/QLRGroupRecordDialogs.h"

#include "app/account/editing/QLROperationDialogItems.h"
#include "documents/group/EuroFixedRates.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/dialogs/CPChooseItemDialog.h"
#include "framework/dialogs/CPDialog.h"
#include "framework/dialogs/CPDialogTextItem.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/storage/describe/CPFormulaProviders.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/records/GroupListRecords.h"
#include "platform/system/SystemInfo.h"

#include <cmath>

namespace {

constexpr std::int32_t kDeviseDialogID = 1101;
enum : std::int16_t {
    kDevOk = 1,
    kDevName = 4,
    kDevSymbol = 7,
    kDevMonnaie = 9,
    kDevTaux = 11,
    kDevUnit = 12,
    kDevBase = 13,
    kDevOwnSymbol = 14,
};
constexpr std::int16_t kDevCodeLength = 3;
constexpr std::int16_t kDevSymbolLength = 4;
constexpr std::int16_t kDevMonnaieLength = 31;
constexpr std::int16_t kDevRateDecimals = 5;
constexpr std::int16_t kMainDeviseID = 1;
constexpr double kRateTolerance = 0.0001;
constexpr std::int16_t kSetNamesList = 359;
constexpr std::int16_t kNewDeviseName = 17;
constexpr std::int16_t kDefaultDeviseCode = 16;
constexpr std::int16_t kUnitTextList = 443;
constexpr std::int16_t kUnitTextEntry = 12;

constexpr std::int32_t kUserColorDialogID = 1105;
constexpr std::int16_t kColorOk = 1;
constexpr std::int16_t kColorName = 4;
constexpr std::int16_t kColorWell = 6;

constexpr std::int32_t kBudgetFormulaDialogID = 1104;
enum : std::int16_t {
    kFormulaOk = 1,
    kFormula = 4,
    kFormulaFunction = 5,
    kFormulaRealise = 6,
    kFormulaBudgete = 7,
};
constexpr std::int16_t kBudgetFunctionsList = 368;
constexpr std::int16_t kFirstBudgetFunction = 11;
constexpr std::int16_t kLastBudgetFunction = 12;
constexpr std::int16_t kBudgetNamesList = 350;
constexpr std::int16_t kRealiseName = 64;
constexpr std::int16_t kBudgeteName = 66;
constexpr std::int16_t kEmptyArgumentsList = 443;
constexpr std::int16_t kRealiseArguments = 13;
constexpr std::int16_t kBudgeteArguments = 14;

// The main currency's record 1, when the group has one.
bool MainDevise(StringPtr name, Devise& record) {
    // Without a current group, a currency set or a record 1 this returns before writing to name,
    // so the caller's empty string stays empty.
    QLRUserPreferences* groupe = GetCurrentGroup();
    CPResourceSet* devises = groupe != nullptr ? groupe->GetDevisesSet() : nullptr;
    if (devises == nullptr || !devises->Exists(kMainDeviseID))
        return false;
    devises->GetName(kMainDeviseID, name);
    return devises->SafeGet(kMainDeviseID, &record, sizeof record);
}

}  // namespace

bool EditDeviseDialog(StringPtr name, Devise& record, bool milliers) {
    Str255 mainName{};
    // Read it only when hasMain is true: MainDevise can return before filling it.
    Devise main;
    const bool hasMain = MainDevise(mainName, main);
    const bool isMain = hasMain && EqualPStrings(mainName, name, true);
    // A name still equal to the stock new-currency string is shown as the default code instead;
    // another name is shown as it stands.
    const CPPString shownName = EqualPStrings(name, CPPString::FromStringList(kSetNamesList, kNewDeviseName), true)
                                    ? CPPString::FromStringList(kSetNamesList, kDefaultDeviseCode)
                                    : CPPString::FromPString(name);
    CPDialog dialog(kDeviseDialogID, nullptr, kDevOk, 2);
    if (dialog.GetController() == nullptr)
        return false;
    CPDialogTextItem nameItem(&dialog, kDevName, shownName, true, 1, kDevCodeLength);
    CPDialogTextItem symbol(&dialog, kDevSymbol, record.symbol, false, kDevSymbolLength);
    CPDialogTextItem monnaie(&dialog, kDevMonnaie, record.monnaie, false, kDevMonnaieLength);
    CPDialogNumTextItem taux(&dialog, kDevTaux, kDevRateDecimals, milliers, false, record.taux);
    // The field holds whole numbers while the record holds a double, so a base of 100.5 shows as
    // 100, and 100 is what an accepted dialog then stores.
    CPDialogNotNullLongTextItem base(&dialog, kDevBase, static_cast<std::int32_t>(std::trunc(record.base)), false);
    if (hasMain) {
        CPPString unit = CPPString::FromStringList(kUnitTextList, kUnitTextEntry);
        ReplaceParam(unit, 1, main.symbol);
        dialog.SetStaticText(kDevUnit, unit);
    }
    // Echoes the symbol being typed into a static text. It runs once before Show and again after
    // each event, so the echo follows the typing.
    const auto showOwnSymbol = [&dialog, &symbol] {
        Str255 typed;
        symbol.GetText(typed);
        dialog.SetStaticText(kDevOwnSymbol, typed);
    };
    showOwnSymbol();
    dialog.Show();
    // Last item hit, leaving out -1. Comparing it with the new item tells when the user has gone
    // from the rate or base field to something else.
    std::int16_t previous = 0;
    for (;;) {
        const std::int16_t item = dialog.WaitForAction();
        showOwnSymbol();
        // The main currency is worth 1 of itself: a rate or base typed for it goes back to 1.
        if (isMain && previous == kDevTaux && item != kDevTaux) {
            // The tolerance decides the sound, not the reset: 1.00005 goes back to 1 silently,
            // 1.01 goes back with an alert.
            if (std::fabs(taux.GetValue() - 1.0) > kRateTolerance)
                platform::PlayAlertSound();
            taux.SetValue(1.0);
        }
        if (isMain && previous == kDevBase && item != kDevBase) {
            if (base.GetValue() != 1)
                platform::PlayAlertSound();
            base.SetValue(1);
        }
        if (item != -1)
            previous = item;
        if (item == -1)
            continue;
        if (item == kDevOk) {
            if (!dialog.ValidateAllItems())
                continue;
            break;
        }
        // The caller's name and record are written after the loop, so leaving here changes
        // neither.
        if (dialog.HandleAction(item))
            return false;
    }
    // Taken before GetText overwrites name: the fixed-rate tests below go by the code the currency
    // had when the dialog opened.
    const OSType noted = PStringToOSType(name);
    const OSType euro = PStringToOSType(CPPString::FromCString("EUR"));
    const OSType mainCode = hasMain ? PStringToOSType(mainName) : 0;
    nameItem.GetText(name);
    monnaie.GetText(record.monnaie);
    symbol.GetText(record.symbol);
    double fixed = 0.0;
    // A fixed rate replaces whatever was typed. With a main currency of EUR and a fixed rate of
    // 6.55957, the other currency stores 1 / 6.55957, about 0.15245. The next branch is the
    // reverse case: the euro itself, seen from that main currency, stores 6.55957. The base is 1
    // in both.
    if (hasMain && mainCode == euro && GetEuroFixedRate(noted, fixed)) {
        record.taux = 1.0 / fixed;
        record.base = 1.0;
    } else if (noted == euro && hasMain && GetEuroFixedRate(mainCode, fixed)) {
        record.taux = fixed;
        record.base = 1.0;
    } else if (isMain) {
        // Stored as 1 whatever the two fields hold, which keeps the main currency the unit the
        // other rates refer to.
        record.taux = 1.0;
        record.base = 1.0;
    } else {
        record.taux = taux.GetValue();
        record.base = base.GetValue();
    }
    return true;
}

bool EditUserColorDialog(StringPtr name, RGBColor& color) {
    CPDialog dialog(kUserColorDialogID, nullptr, kColorOk, 2);
    if (dialog.GetController() == nullptr)
        return false;
    CPDialogTextItem nameItem(&dialog, kColorName, name, true, 1, 255);
    CPDialogColorSelectorItem well(&dialog, kColorWell, color);
    dialog.Show();
    for (;;) {
        const std::int16_t item = dialog.WaitForAction();
        if (item == -1)
            continue;
        // The result of HandleAction is ignored here, so a click in the colour well cannot end the
        // dialog.
        if (item == kColorWell) {
            dialog.HandleAction(item);
            continue;
        }
        if (item == kColorOk) {
            if (!dialog.ValidateAllItems())
                continue;
            break;
        }
        if (dialog.HandleAction(item))
            return false;
    }
    nameItem.GetText(name);
    well.GetColor(color);
    return true;
}

bool EditBudgetFormulaDialog(StringPtr formula) {
    CPDialog dialog(kBudgetFormulaDialogID, nullptr, kFormulaOk, 2);
    if (dialog.GetController() == nullptr)
        return false;
    CPStandardFunctions standard;
    // Built on top of the standard functions and bounded by entries 11 to 12 of the budget list;
    // standard must outlive it, hence the order of declaration.
    CPFunctionsProvider budget(&standard, kBudgetFunctionsList, kFirstBudgetFunction, kLastBudgetFunction);
    QLRUserPreferences* groupe = GetCurrentGroup();
    // Works on a packed copy of the group's stored position, with all bits set when there is no
    // group. The function button gets its address and may update it during the loop.
    std::uint32_t position = groupe != nullptr ? PackDialogPoint(*groupe->GetEnumDialogPosition()) : 0xFFFFFFFFu;
    CPDialogTextItem formulaItem(&dialog, kFormula, formula, true, 1, 255);
    CPFunctionButtonItem function(&dialog, kFormulaFunction, kFormula, &budget, &position);
    // Inserts a function name joined to its arguments text into the formula field, so the rest of
    // the formula stays.
    const auto insertCall = [&formulaItem](std::int16_t nameEntry, std::int16_t argumentsEntry) {
        formulaItem.InsertText(CPPString::Concat(CPPString::FromStringList(kBudgetNamesList, nameEntry),
                                                 CPPString::FromStringList(kEmptyArgumentsList, argumentsEntry)));
    };
    dialog.Show();
    bool confirmed = false;
    for (;;) {
        const std::int16_t item = dialog.WaitForAction();
        if (item == -1)
            continue;
        if (item == kFormulaRealise) {
            insertCall(kRealiseName, kRealiseArguments);
        } else if (item == kFormulaBudgete) {
            insertCall(kBudgeteName, kBudgeteArguments);
        } else if (item == kFormulaOk) {
            if (!dialog.ValidateAllItems())
                continue;
            formulaItem.GetText(formula);
            confirmed = true;
            break;
        } else if (dialog.HandleAction(item)) {
            break;
        }
    }
    // Reached after OK and after a dismissal alike: the position is kept even when the formula is
    // not.
    if (groupe != nullptr)
        UnpackDialogPoint(position, *groupe->GetEnumDialogPosition());
    return confirmed;
}
