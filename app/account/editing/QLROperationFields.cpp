/*
 * Moves values between the account and the text fields of the operation dialogs. Amounts go out
 * through the account's number format and come back either as formulas or as foreign amounts, with
 * success told by the returned bool. The other functions judge a VAT rate, pick where list
 * preferences are kept, expand labels and advance a cheque number past those already in use.
 * Nothing is kept between calls: all state belongs to the account, its group or the field passed
 * in.
 */
#include "app/account/editing/QLROperationFields.h"

#include "app/account/QLRCompteList.h"
#include "documents/account/QLRCompte.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/dialogs/CPDialogTextItem.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/NumberText.h"
#include "framework/storage/describe/CPFormula.h"
#include "framework/storage/describe/CPVariablesProvider.h"
#include "framework/storage/sets/CPResourceSet.h"

#include <cmath>

namespace operation_fields {

namespace {

constexpr unsigned char kOpeningGuillemet = 0xC7;
constexpr unsigned char kClosingGuillemet = 0xC8;
constexpr int kLabelLength = 99;

}  // namespace

void FormatAmount(QLRCompte& compte, double value, StringPtr text) {
    const QLRNumberFormat format = compte.GetNumberFormat();
    DoubleToPString(text, format.decimales, format.milliers, value);
}

void SetAmount(QLRCompte& compte, CPDialogTextItem& field, double value) {
    Str255 text;
    FormatAmount(compte, value, text);
    field.SetText(text);
}

// The length byte is tested before the first character is read. The comparison with a formatted
// 0.0 catches the longer forms that the group's decimals give to zero.
bool IsZeroAmountText(QLRCompte& compte, ConstStringPtr text) {
    if (text[0] == 0 || (text[0] == 1 && text[1] == '0'))
        return true;
    Str255 zero;
    FormatAmount(compte, 0.0, zero);
    return EqualPStrings(text, zero, true);
}

void SetLoadedAmount(QLRCompte& compte, CPDialogTextItem& field, OSType deviseOrigine, double montantOrigine,
                     double montant) {
    QLRUserPreferences* groupe = compte.GetGroupe();
    const QLRNumberFormat format = compte.GetNumberFormat();
    Str255 text;
    // The tests run in order: a currency must be recorded, a group must exist, and the group must
    // manage to format the amount. If one fails, the account's own amount is shown. Either way the
    // sign is dropped, so -12.5 is shown as 12.5.
    if (deviseOrigine != 0 && groupe != nullptr &&
        groupe->FormatForeignAmount(deviseOrigine, text, format.decimales, format.milliers,
                                    std::fabs(montantOrigine)))
        field.SetText(text);
    else
        SetAmount(compte, field, std::fabs(montant));
}

bool EvaluateField(CPDialogTextItem& field, CPFunctionsProvider* functions, double& value, std::int16_t list,
                   std::int16_t index) {
    Str255 text;
    field.GetText(text);
    std::int16_t code = 0;
    std::int16_t start = 0;
    std::int16_t length = 0;
    if (EvaluateFormula(text, functions, value, code, start, length))
        return true;
    // The formula's positions count from 1 and the selection's from 0: a fault at 4 with length 3
    // selects from 3 to 6.
    field.SetSelection(start - 1, start - 1 + length);
    ShowErrorAlertRes(code, list, index);
    return false;
}

bool ReadForeignAmount(QLRCompte& compte, CPDialogTextItem& field, double& amount, OSType& code) {
    amount = 0.0;
    code = 0;
    QLRUserPreferences* groupe = compte.GetGroupe();
    Str255 text;
    field.GetText(text);
    if (groupe != nullptr && groupe->ParseForeignAmount(text, amount, code))
        return true;
    // Cleared again because the failed parse was given both variables and may have changed them.
    amount = 0.0;
    code = 0;
    return false;
}

bool IsTypedVATRate(QLRCompte& compte, std::int16_t id) {
    CPResourceSet* rates = compte.GetTauxTVASet();
    TauxTVA rate;
    // An id that is missing from the set or cannot be read counts as no rate chosen. Only a rate
    // actually read, with no applicable taux, gives false.
    if (id == 0 || rates == nullptr || !rates->Exists(id) || !rates->SafeGet(id, &rate, sizeof rate))
        return true;
    return rate.HasApplicableTaux();
}

void ReadListPrefs(QLRCompte& compte, QLRCompteListPrefs& prefs) {
    if (auto* list = dynamic_cast<QLRCompteList*>(compte.GetCompteList()))
        prefs = list->GetListPrefs();
    else
        compte.GetListPrefs(prefs);
}

// Must choose between list and account by the same test as ReadListPrefs, or what is written would
// not be what is read back.
void WriteListPrefs(QLRCompte& compte, const QLRCompteListPrefs& prefs) {
    if (auto* list = dynamic_cast<QLRCompteList*>(compte.GetCompteList()))
        list->SetListPrefs(prefs);
    else
        compte.SetListPrefs(prefs);
}

void ExpandLabel(StringPtr label, CPVariablesProvider* variables) {
    // Replacement comes before the cut because values and names differ in length: a label of 120
    // characters that shrinks to 90 once expanded is kept whole.
    ReplaceVariablesInPString(label, true, variables, kOpeningGuillemet, kClosingGuillemet);
    if (label[0] > kLabelLength)
        label[0] = kLabelLength;
}

void SkipUsedChequeNumbers(QLRCompte& compte, std::int16_t book, StringPtr number, std::uint32_t excluded,
                           bool stopWhenStuck) {
    constexpr int kMaxChequeSkips = 501;
    std::uint32_t other = 0;
    // Each turn marks the taken number as used, then asks the book for the next. If 101 and 102
    // are taken and the book counts up by one, the loop ends with 103. The bound also ends the
    // loop when the book keeps giving the same number and stopWhenStuck is false.
    for (int skip = 0; skip < kMaxChequeSkips && compte.FindOperationByCheque(number, &other, excluded); ++skip) {
        compte.UseChequeNumber(book, number, false);
        Str255 next;
        // A failed read leaves the number as it was and counts as not having moved.
        const bool read = compte.GetNextChequeNumber(book, next);
        const bool moved = read && !EqualPStrings(next, number, true);
        if (read)
            CopyPString(number, next, 255);
        if (!moved && stopWhenStuck)
            break;
    }
}

}  // namespace operation_fields
