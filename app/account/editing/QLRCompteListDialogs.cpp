#include "app/account/editing/QLRCompteListDialogs.h"

#include "app/account/QLRCompteList.h"
#include "app/account/actions/QLRCompteListPointerAction.h"
#include "app/account/editing/QLROperationDialogItems.h"
#include "documents/account/QLRCompte.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/dialogs/CPDialog.h"
#include "framework/dialogs/CPDialogComboItem.h"
#include "framework/dialogs/CPDialogItem.h"
#include "framework/dialogs/CPDialogTextItem.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/NumberText.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::int32_t kPointageDialogID = 1203;
enum : std::int16_t {
    kPointageOk = 1,
    kPointageCancel = 2,
    kPointageDate = 4,
    kPointageReleve = 6,
    kPointageDebit = 7,
    kPointageCredit = 8,
    kPointageAmount = 9,
    kPointageTotal = 10,
    kPointageKeepDate = 11,
    kPointageRemoveOp = 12,
};
constexpr std::int16_t kReleveChars = 5;
// String list 443: " (" and ")".
constexpr std::int16_t kListDialogTexts = 443;
constexpr std::int16_t kOpenParenthesis = 17;
constexpr std::int16_t kCloseParenthesis = 16;

constexpr std::int32_t kGrouperDialogID = 1305;
enum : std::int16_t {
    kGrouperOk = 1,
    kGrouperCancel = 2,
    kGrouperLabel = 4,
    kGrouperDate = 6,
    kGrouperMode = 8,
    kGrouperModeArrow = 9,
};
constexpr std::int16_t kGroupedLabelChars = 99;
// Menu 15: "Non défini" ahead of the modes.
constexpr std::int16_t kModesHeadMenu = 15;

constexpr std::int32_t kRemiseDialogID = 1307;
enum : std::int16_t {
    kRemiseOk = 1,
    kRemiseCancel = 2,
    kRemiseNumber = 4,
    kRemiseTotal = 6,
    kRemiseGroup = 7,
    kRemiseLabel = 9,
    kRemiseDate = 11,
    kRemiseMode = 13,
    kRemiseModeArrow = 14,
    kRemiseCopyNoRemise = 15,
    kRemiseCopyNoPiece = 16,
    kRemiseEdit = 17,
};
constexpr std::int16_t kRemiseNumberChars = 7;

// The amount in the group's decimals and thousands separator.
void FormatGroupAmount(QLRUserPreferences* groupe, double value, StringPtr text) {
    const std::int16_t decimals = groupe != nullptr ? groupe->GetDecimales() : 2;
    const bool grouping = groupe != nullptr && groupe->GetMilliers();
    DoubleToPString(text, decimals, grouping, value);
}

// "<title> (<total>)", cut at 255 characters; the closing parenthesis only while there is room.
void TitleWithTotal(CPDialog& dialog, QLRUserPreferences* groupe, double total) {
    Str255 title;
    dialog.GetTitle(title);
    CPPString text = CPPString::FromPString(title);
    text += CPPString::FromStringList(kListDialogTexts, kOpenParenthesis);
    Str255 amount;
    FormatGroupAmount(groupe, total, amount);
    text += CPPString::FromPString(amount);
    text += CPPString::FromStringList(kListDialogTexts, kCloseParenthesis);
    dialog.SetTitle(text.GetPtr());
}

Point* OperationDialogPoint(QLRUserPreferences* groupe, Point& fallback) {
    return groupe != nullptr ? groupe->GetOperationDialogPosition() : &fallback;
}

class PointageDialogRunner final : public QLRPointageDialogRunner {
public:
    bool RunPointageDialog(QLRCompteList& list, CPDate date, std::int16_t count, double& amount,
                           double total) override {
        return ::RunPointageDialog(list, date, count, amount, total);
    }
};

}  // namespace

bool RunPointageDialog(QLRCompteList& list, CPDate date, std::int16_t count, double& amount, double total) {
    QLRUserPreferences* groupe = list.GetCompte().GetGroupe();
    CPDialog dialog(kPointageDialogID, nullptr, kPointageOk, kPointageCancel);
    if (dialog.GetController() == nullptr)
        return false;
    Point fallback{};
    QLRDialogPointPosition position(&dialog, OperationDialogPoint(groupe, fallback));
    const QLRCompteListPrefs prefs = list.GetListPrefs();
    const std::int16_t decimals = groupe != nullptr ? groupe->GetDecimales() : 2;
    const bool grouping = groupe != nullptr && groupe->GetMilliers();
    CPDialogNumTextItem amountItem(&dialog, kPointageAmount, decimals, grouping, false, std::fabs(total));
    CPDialogNumStaticItem totalItem(&dialog, kPointageTotal, decimals, grouping, std::fabs(total));
    CPDialogDateTextItem dateItem(&dialog, kPointageDate, prefs.pointageKeepDate != 0 ? prefs.pointageDate : date,
                                  false, true);
    CPDialogTextItem releveItem(&dialog, kPointageReleve, prefs.pointageReleve, false, kReleveChars);
    CPDialogCheckBox removeBox(&dialog, kPointageRemoveOp, prefs.pointageRemoveOp != 0);
    CPDialogCheckBox keepBox(&dialog, kPointageKeepDate, prefs.pointageKeepDate != 0);
    dialog.ShowItem(kPointageAmount, count == 1);
    dialog.ShowItem(kPointageTotal, count >= 2);
    TitleWithTotal(dialog, groupe, total);
    dialog.ShowItem(kPointageDebit, total < 0.0);
    dialog.ShowItem(kPointageCredit, total >= 0.0);
    dialog.Show();
    for (;;) {
        const std::int16_t item = dialog.WaitForAction();
        if (item == -1)
            continue;
        if (item == kPointageOk) {
            if (!dialog.ValidateAllItems())
                continue;
            break;
        }
        if (item == kPointageCancel || dialog.HandleAction(item))
            return false;
    }
    Str255 releve;
    releveItem.GetText(releve);
    if (releve[0] > kReleveChars)
        releve[0] = kReleveChars;
    list.SetPointageInfos(removeBox.GetValue(), keepBox.GetValue(), dateItem.GetDate(false), releve);
    const double typed = std::fabs(amountItem.GetValue());
    amount = total > 0.0 ? typed : -typed;
    return true;
}

void InstallPointageDialog() {
    static PointageDialogRunner runner;
    SetPointageDialogRunner(&runner);
}

bool RunGrouperDialog(QLRCompte& compte, std::int16_t, StringPtr libelle, CPDate& date, std::int16_t& mode) {
    QLRUserPreferences* groupe = compte.GetGroupe();
    CPDialog dialog(kGrouperDialogID, nullptr, kGrouperOk, kGrouperCancel);
    if (dialog.GetController() == nullptr)
        return false;
    Point fallback{};
    QLRDialogPointPosition position(&dialog, OperationDialogPoint(groupe, fallback));
    std::uint32_t choosePacked = 0xFFFFFFFFu;
    CPDialogTextItem labelItem(&dialog, kGrouperLabel, libelle, true, kGroupedLabelChars);
    CPDialogDateTextItem dateItem(&dialog, kGrouperDate, date, false, false);
    CPResourceSetComboItem modeItem(&dialog, kGrouperMode, kGrouperModeArrow, kModesHeadMenu, compte.GetModesSet(),
                                    mode, false, false, false, false, &choosePacked);
    dialog.SetTitle(libelle);
    dialog.Show();
    for (;;) {
        const std::int16_t item = dialog.WaitForAction();
        if (item == -1)
            continue;
        if (item == kGrouperOk) {
            if (!dialog.ValidateAllItems())
                continue;
            break;
        }
        if (item == kGrouperCancel || dialog.HandleAction(item))
            return false;
    }
    labelItem.GetText(libelle);
    if (libelle[0] > kGroupedLabelChars)
        libelle[0] = kGroupedLabelChars;
    date = dateItem.GetDate(false);
    mode = modeItem.GetValue();
    return true;
}

bool RunRemiseDialog(QLRCompte& compte, std::int16_t, StringPtr no, std::uint8_t& group, StringPtr libelle,
                     CPDate& date, std::int16_t& mode, std::uint8_t& copyNoRemise, std::uint8_t& copyNoPiece,
                     std::uint8_t& edit, double total) {
    QLRUserPreferences* groupe = compte.GetGroupe();
    CPDialog dialog(kRemiseDialogID, nullptr, kRemiseOk, kRemiseCancel);
    if (dialog.GetController() == nullptr)
        return false;
    Point fallback{};
    QLRDialogPointPosition position(&dialog, OperationDialogPoint(groupe, fallback));
    std::uint32_t choosePacked = 0xFFFFFFFFu;
    const std::int16_t decimals = groupe != nullptr ? groupe->GetDecimales() : 2;
    const bool grouping = groupe != nullptr && groupe->GetMilliers();
    CPDialogTextItem numberItem(&dialog, kRemiseNumber, no, true, kRemiseNumberChars);
    CPDialogNumStaticItem totalItem(&dialog, kRemiseTotal, decimals, grouping, total);
    CPDialogCheckBox groupBox(&dialog, kRemiseGroup, group != 0);
    CPDialogTextItem labelItem(&dialog, kRemiseLabel, libelle, false, 255);
    CPDialogDateTextItem dateItem(&dialog, kRemiseDate, date, false, false);
    CPResourceSetComboItem modeItem(&dialog, kRemiseMode, kRemiseModeArrow, kModesHeadMenu, compte.GetModesSet(), 0,
                                    false, false, false, false, &choosePacked);
    CPDialogCheckBox copyNoRemiseBox(&dialog, kRemiseCopyNoRemise, copyNoRemise != 0);
    CPDialogCheckBox copyNoPieceBox(&dialog, kRemiseCopyNoPiece, copyNoPiece != 0);
    CPDialogCheckBox editBox(&dialog, kRemiseEdit, edit != 0);
    // The gathering rows stay hidden: the boxes and buttons move up into their place.
    const std::int16_t shift = dialog.GetItemVOffset(kRemiseGroup, kRemiseCopyNoRemise);
    dialog.ShowItems(kRemiseGroup, kRemiseModeArrow, false);
    dialog.MoveItemsBy(kRemiseOk, kRemiseCancel, 0, static_cast<std::int16_t>(-shift));
    dialog.MoveItemsBy(kRemiseCopyNoRemise, kRemiseEdit, 0, static_cast<std::int16_t>(-shift));
    dialog.ResizeBy(0, static_cast<std::int16_t>(-shift));
    dialog.SetTitle(libelle);
    dialog.Show();
    for (;;) {
        const bool enabled = groupBox.GetValue() || editBox.GetValue();
        dialog.EnableItem(kRemiseOk, enabled);
        dialog.EnableItem(kRemiseCopyNoPiece, copyNoRemiseBox.GetValue());
        const std::int16_t item = dialog.WaitForAction();
        if (item == -1)
            continue;
        if (item == kRemiseOk) {
            // Return reaches a disabled default button too.
            if (!enabled || !dialog.ValidateAllItems())
                continue;
            break;
        }
        if (item == kRemiseCancel || dialog.HandleAction(item))
            return false;
    }
    numberItem.GetText(no);
    if (no[0] > kRemiseNumberChars)
        no[0] = kRemiseNumberChars;
    labelItem.GetText(libelle);
    date = dateItem.GetDate(false);
    mode = modeItem.GetValue();
    group = 0;
    copyNoRemise = copyNoRemiseBox.GetValue() ? 1 : 0;
    copyNoPiece = copyNoPieceBox.GetValue() ? 1 : 0;
    edit = editBox.GetValue() ? 1 : 0;
    return true;
}
