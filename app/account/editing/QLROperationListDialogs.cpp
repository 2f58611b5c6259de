/*
 * Asks two questions in dialogs and hands the answers back through the caller's references. Both
 * functions build the dialog and its items from the current values, show it, then loop: settle
 * which items are enabled, wait for an action and act on it. The references are assigned only in
 * the OK branch, so a false return, whether from a refusal or from a dialog without a controller,
 * leaves the caller's values as they were.
 */
#include "app/account/editing/QLROperationListDialogs.h"

#include "framework/dialogs/CPDialog.h"
#include "framework/dialogs/CPDialogPopUpItem.h"
#include "framework/dialogs/CPDialogTextItem.h"
#include "framework/dialogs/QLRCocoaDialogs.h"

namespace {

// The instalment dialog has no row in the catalogue: its definition is its own.
constexpr std::int32_t kEchelonnementDialogID = 1301;
// These numbers must match the first column of kEchelonnementItems, since the dialog's items are
// bound by them.
enum : std::int16_t {
    kEchelonnementOk = 1,
    kEchelonnementCancel = 2,
    kEchelonnementDate = 4,
    kEchelonnementPeriode = 6,
    kEchelonnementUnit = 7,
    kEchelonnementNombre = 9,
};
constexpr DialogItemDefinition kEchelonnementItems[] = {
    {3, kItemTypeStaticText, 10, 14, 140, 16, "Prochaine échéance le"},
    {4, kItemTypeEditText, 154, 10, 80, 16},
    {5, kItemTypeStaticText, 10, 40, 140, 16, "Tous les"},
    {6, kItemTypeEditText, 154, 36, 50, 16},
    {7, kItemTypePopUpItem, 210, 34, 126, 20},
    {8, kItemTypeStaticText, 10, 66, 140, 16, "Nombre d'échéances"},
    {9, kItemTypeEditText, 154, 62, 50, 16},
    {2, kItemTypeButton, 166, 94, 80, 20, "Annuler"},
    {1, kItemTypeDefaultButton, 256, 94, 80, 20, "OK"},
};
constexpr DialogDefinition kEchelonnementDefinition{
    "Paiement échelonné", 9, 80, 80, 390, 150, 1.1f, 1.2f, false, kEchelonnementItems};

constexpr std::int16_t kTimeUnitsMenu = 19;
// A unit code is its pop-up entry plus 2.
constexpr std::int16_t kTimeUnitOffset = 2;
// Fits the signed 16-bit periode and nombre, so the narrowing casts on OK lose nothing.
constexpr std::int64_t kMaxEchelonnementCount = 32000;

constexpr std::int32_t kVirementOptionsDialogID = 1213;
enum : std::int16_t {
    kVirementOk = 1,
    kVirementKeepAmount = 3,
    kVirementKeepLink = 4,
};

}  // namespace

bool EditEchelonnementDialog(CPDate& date, std::int16_t& periode, std::uint8_t& periodeUnit, std::int16_t& nombre) {
    // Registered before the dialog is built, because the constructor receives only the number and
    // not the definition itself.
    SetExtraDialogDefinition(kEchelonnementDialogID, &kEchelonnementDefinition);
    CPDialog dialog(kEchelonnementDialogID, nullptr, kEchelonnementOk, kEchelonnementCancel);
    if (dialog.GetController() == nullptr)
        return false;
    CPDialogDateTextItem dateItem(&dialog, kEchelonnementDate, date, false, true);
    CPDialogMinMaxLongTextItem periodeItem(&dialog, kEchelonnementPeriode, periode, 1, kMaxEchelonnementCount, false);
    // Unit codes 3 to 7 select entries 1 to 5: months, code 5, gives entry 3, and OK adds the 2
    // back.
    CPDialogPopUpItem unitItem(&dialog, kEchelonnementUnit, kTimeUnitsMenu,
                               static_cast<std::int16_t>(periodeUnit - kTimeUnitOffset));
    CPDialogMinMaxLongTextItem nombreItem(&dialog, kEchelonnementNombre, nombre, 0, kMaxEchelonnementCount, false);
    dialog.Show();
    for (;;) {
        // Worked out again on each pass, so OK follows the fields. The count item accepts 0 and 1,
        // but OK needs at least two instalments.
        const bool complete =
            dateItem.GetDate(false) != 0 && periodeItem.GetValue() >= 1 && nombreItem.GetValue() > 1;
        dialog.EnableItem(kEchelonnementOk, complete);
        const std::int16_t item = dialog.WaitForAction();
        if (item == -1)
            continue;
        if (item == kEchelonnementOk) {
            // Return reaches a disabled default button too.
            if (!complete || !dialog.ValidateAllItems())
                continue;
            date = dateItem.GetDate(false);
            periode = static_cast<std::int16_t>(periodeItem.GetValue());
            periodeUnit = static_cast<std::uint8_t>(unitItem.GetValue() + kTimeUnitOffset);
            nombre = static_cast<std::int16_t>(nombreItem.GetValue());
            return true;
        }
        if (item == kEchelonnementCancel || dialog.HandleAction(item))
            return false;
    }
}

bool VirementOptionsDialog(bool& keepAmount, bool& keepLink) {
    CPDialog dialog(kVirementOptionsDialogID, nullptr, kVirementOk, 2);
    if (dialog.GetController() == nullptr)
        return false;
    CPDialogCheckBox amountBox(&dialog, kVirementKeepAmount, keepAmount);
    CPDialogCheckBox linkBox(&dialog, kVirementKeepLink, keepLink);
    dialog.Show();
    for (;;) {
        // Applied before each wait, so it also settles a caller that passes both flags as true:
        // keep-amount wins and OK cannot return both.
        if (amountBox.GetValue())
            linkBox.SetValue(false);
        linkBox.Enable(!amountBox.GetValue());
        const std::int16_t item = dialog.WaitForAction();
        if (item == -1)
            continue;
        if (item == kVirementOk) {
            if (!dialog.ValidateAllItems())
                continue;
            keepAmount = amountBox.GetValue();
            keepLink = linkBox.GetValue();
            return true;
        }
        // The cancel item, 2, has no branch of its own: it comes here, and a true result leaves
        // both flags untouched.
        if (dialog.HandleAction(item))
            return false;
    }
}
