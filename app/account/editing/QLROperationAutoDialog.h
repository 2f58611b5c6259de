#pragma once
// The automatic operation's editor (dialog 1204): the rules that generate its occurrences on the
// "Génération" tab, the operation each occurrence makes on "Opération", its VAT rate on "Pro",
// and a loan or investment calculation that fills the rules and the amount. Nothing is written
// until OK.

#include "framework/foundation/core/CPArray.h"
#include "framework/foundation/text/CPTypes.h"

#include <cstdint>

class CPDialogCheckBox;
class CPDialogMinMaxLongTextItem;
class CPDialogPopUpItem;
class CPDialogTextItem;
class QLRCompte;
class QLRDepRecComboItem;
struct QLRNumberFormat;
struct OperationAuto;
struct PlacementEmprunt;

// True when the user confirmed: the name, the record and, when a calculation is linked (given so
// or confirmed in the dialog), the calculation written back with `hasLoan` set. The split-line
// ids are neither shown nor changed.
bool EditOperationAutoDialog(QLRCompte& compte, StringPtr name, OperationAuto& record,
                             CPArray_T<std::int16_t>& splits, bool& hasLoan, PlacementEmprunt& loan);

// The items of a schedule that a confirmed calculation fills: one month between occurrences, as
// many occurrences as the calculation's months, the direction and the amount of its result.
struct QLRScheduleItems {
    CPDialogMinMaxLongTextItem& periode;
    CPDialogPopUpItem& periodeUnit;
    CPDialogCheckBox& hasNbrLimit;
    CPDialogMinMaxLongTextItem& numberLimit;
    QLRDepRecComboItem& type;
    CPDialogTextItem& montant;
};
void FillScheduleFromCalculation(const PlacementEmprunt& loan, const QLRNumberFormat& format,
                                 const QLRScheduleItems& items);

// The largest count of occurrences the dialog takes.
constexpr std::int32_t kMaxOperationAutoCount = 32000;
// A calculation's duration as a count of monthly occurrences, within that largest count.
std::int32_t MonthlyCountOf(const PlacementEmprunt& loan);
