#pragma once
// What the operation and split-line dialogs do alike with their fields: amounts in the group's
// format, formulas read from a field (a fault selected and told), foreign amounts, the account's
// VAT rates and list preferences, and labels with their variables.

#include "framework/foundation/text/CPTypes.h"

#include <cstdint>

class CPDialogTextItem;
class CPFunctionsProvider;
class CPVariablesProvider;
class QLRCompte;
struct QLRCompteListPrefs;

namespace operation_fields {

// String list 351 entry 22 "Erreur de formule !" and 443 entry 8 "Erreur dans formule !".
constexpr std::int16_t kErrorsList = 351;
constexpr std::int16_t kFormulaError = 22;
constexpr std::int16_t kDialogTexts = 443;
constexpr std::int16_t kFormulaErrorOnAccept = 8;

// The group's decimals and thousands separator.
void FormatAmount(QLRCompte& compte, double value, StringPtr text);
void SetAmount(QLRCompte& compte, CPDialogTextItem& field, double value);
// Empty, "0", or zero as the group writes it.
bool IsZeroAmountText(QLRCompte& compte, ConstStringPtr text);
// The absolute foreign amount followed by its currency's symbol when the operation carries one
// the group knows, else the absolute amount.
void SetLoadedAmount(QLRCompte& compte, CPDialogTextItem& field, OSType deviseOrigine, double montantOrigine,
                     double montant);
// The field's text computed; on a fault its faulty part is selected and "Erreur : ", the code
// and the message of the list entry are shown.
bool EvaluateField(CPDialogTextItem& field, CPFunctionsProvider* functions, double& value, std::int16_t list,
                   std::int16_t index);
// The amount typed in a currency of the group: false, both zero, otherwise.
bool ReadForeignAmount(QLRCompte& compte, CPDialogTextItem& field, double& amount, OSType& code);
// A rate chosen that bears VAT (or none chosen): its amount can be typed.
bool IsTypedVATRate(QLRCompte& compte, std::int16_t id);
// From the open operation list, else from the account; written back the same way.
void ReadListPrefs(QLRCompte& compte, QLRCompteListPrefs& prefs);
void WriteListPrefs(QLRCompte& compte, const QLRCompteListPrefs& prefs);
// Every name between « and » replaced by its value, then cut to a label's 99 characters.
void ExpandLabel(StringPtr label, CPVariablesProvider* variables);
// The book's numbers that an operation other than the one at `excluded` carries are marked used
// and passed, up to 501 of them; with `stopWhenStuck`, also no further once the book cannot move
// past the number. `number` is the first free one.
void SkipUsedChequeNumbers(QLRCompte& compte, std::int16_t book, StringPtr number, std::uint32_t excluded,
                           bool stopWhenStuck);

}  // namespace operation_fields
