/*
 * Runs four modal dialogs over an account's operations: reconciling, grouping, remitting cheques
 * and settling. They share one shape: build the items from the arguments, loop on WaitForAction,
 * and copy the fields back after an accepted OK, so a cancel leaves the arguments as they came.
 * Amounts that can be typed are shown without sign, and the sign of `total` is put back at the
 * end. The settlement dialog also keeps the reconciliation date, cheque number and payment file in
 * step with the mode and date. InstallPointageDialog puts the reconciliation dialog behind a
 * runner interface through a small adapter.
 */
#include "app/account/editing/QLRCompteListDialogs.h"

#include "app/account/QLRCompteList.h"
#include "app/account/actions/QLRCompteListPointerAction.h"
#include "app/account/editing/QLROperationDialogItems.h"
#include "app/account/editing/QLROperationFields.h"
#include "documents/account/QLRCompte.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/dialogs/CPDialog.h"
#include "framework/dialogs/CPDialogComboItem.h"
#include "framework/dialogs/CPDialogItem.h"
#include "framework/dialogs/CPDialogTextItem.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"
#include "framework/foundation/text/NumberText.h"
#include "framework/dialogs/CPChooseItemDialog.h"
#include "framework/dialogs/CPDialogListItem.h"
#include "framework/foundation/core/CPPrompts.h"
#include "model/context/QLRPaymentFileServices.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::int32_t kPointageDialogID = 1203;
// These numbers address the items of dialog 1203 and must follow its layout. Items 9 and 10 show
// the same value, one editable and one fixed; the operation count decides which is visible.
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
// Serves both as the field's typing limit and as the length the returned string is cut to.
constexpr std::int16_t kReleveChars = 5;
// String list 443: " (" and ")".
constexpr std::int16_t kListDialogTexts = 443;
// The opening text has the higher index: 17 opens, 16 closes.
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
// The operation dialog cuts the label it stores at the same 99 characters.
constexpr std::int16_t kGroupedLabelChars = 99;
// Menu 15: "Non défini" ahead of the modes.
constexpr std::int16_t kModesHeadMenu = 15;

constexpr std::int32_t kRemiseDialogID = 1307;
// ShowItems and MoveItemsBy take number ranges: 7 to 14 are hidden and 15 to 17 move up together,
// so a new item must not be numbered inside a run it does not belong to.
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

// "<title> (<total>)", cut at 255 characters; the closing parenthesis only while there is room.
void TitleWithTotal(CPDialog& dialog, QLRCompte& compte, double total) {
    Str255 title;
    // The current title is the base of the new one, so a second call on the same dialog would
    // append a second total.
    dialog.GetTitle(title);
    CPPString text = CPPString::FromPString(title);
    text += CPPString::FromStringList(kListDialogTexts, kOpenParenthesis);
    Str255 amount;
    operation_fields::FormatAmount(compte, total, amount);
    text += CPPString::FromPString(amount);
    text += CPPString::FromStringList(kListDialogTexts, kCloseParenthesis);
    dialog.SetTitle(text.GetPtr());
}

// Gives the point a dialog position is read from and saved to: the group's own, or `fallback` when
// the account has no group. The result may point at `fallback`, so that variable must outlive the
// QLRDialogPointPosition built on it; the callers declare it first for that reason.
Point* OperationDialogPoint(QLRUserPreferences* groupe, Point& fallback) {
    return groupe != nullptr ? groupe->GetOperationDialogPosition() : &fallback;
}

constexpr std::int32_t kReglementDialogID = 1300;
// Items 11 and 12 are a radio pair: both buttons receive these two numbers as the bounds of their
// group, so the pair must stay adjacent.
enum : std::int16_t {
    kRgOk = 1,
    kRgCancel = 2,
    kRgDate = 4,
    kRgKeepDate = 5,
    kRgMode = 7,
    kRgModeArrow = 8,
    kRgNumber = 10,
    kRgSolde = 11,
    kRgAcompte = 12,
    kRgAmount = 13,
    kRgTotal = 14,
    kRgDatePointe = 16,
    kRgGenerate = 17,
    kRgNotices = 18,
};
constexpr std::int16_t kChequeChars = 7;
constexpr std::int16_t kChequeUsedAsk = 18;
constexpr std::int16_t kChequeUsedWarn = 19;

// The payment file kinds, in the chooser's rows.
const char* const kFileKindRows[] = {"Virements", "Pr\x8El\x8Fvements", "LCR"};
// The row order fixes the value handed back, which is row + 1: FRST gives 1, RCUR 2, FNAL 3 and
// OOFF 4. The literal is split after \x8E because the c that follows would be read as one more
// hexadecimal digit.
const char* const kSequenceRows[] = {"Premier (FRST)", "R\x8E" "current (RCUR)", "Dernier (FNAL)",
                                     "Ponctuel (OOFF)"};
constexpr std::int16_t kRecurrentRow = 1;
// The save prompt and the proposed file name for one kind of payment file.
struct PaymentFileText {
    const char* message;
    const char* proposed;
};
// Indexed by the chosen row, so the order must match kFileKindRows. The ^1 in a name is replaced
// by today's date.
const PaymentFileText kFileTexts[] = {
    {"Fichier de t\x8El\x8Etransmission de virements", "Virements ^1.xml"},
    {"Fichier de t\x8El\x8Etransmission de pr\x8El\x8Fvements", "Pr\x8El\x8Fvements ^1.xml"},
    {"Fichier de t\x8El\x8Etransmission de LCR", "LCR ^1.TXT"},
};
const char kFileKindTitle[] = "Type de t\x8El\x8Etransmission";
const char kSequenceTitle[] = "Type de pr\x8El\x8Fvement";
const char kReferenceNeeded[] =
    "Vous devez indiquer votre r\x8E" "f\x8Erence de t\x8El\x8Etransmission dans la rubrique No.";
const char kUpdateChequier[] = "Souhaitez-vous mettre \x88 jour le ch\x8Equier ?";
const char kAdjustDatePointe[] =
    "La date de pointage estim\x8E" "e est ant\x8Erieure \x88 la date du dernier relev\x8E, l'ajuster ?";

// The literals hold Mac Roman bytes, such as \x8E for é, and become Pascal strings here. The
// result is a temporary: a pointer taken from it with GetPtr() can be passed to a call but must
// not be kept past that statement.
CPPString MacText(const char* text) {
    return CPPString::FromCString(text);
}

// A one-list choice titled `title`, starting on `row`: the row chosen, -1 on cancel.
std::int16_t ChooseRow(const char* title, const char* const* rows, std::size_t count, std::int16_t row,
                       Point* position) {
    CPChooseItemListDialog chooser(MacText(title).GetPtr());
    // A chooser that could not be built gives the same -1 as a cancel, so callers test one value.
    if (chooser.GetController() == nullptr)
        return -1;
    for (std::size_t n = 0; n < count; ++n)
        chooser.GetListItem()->AddRowText(MacText(rows[n]).GetPtr(), false);
    // 0xFFFFFFFF is passed when there is no stored position to open at.
    std::uint32_t packed = position != nullptr ? PackDialogPoint(*position) : 0xFFFFFFFFu;
    std::int16_t chosen = row;
    const bool done = chooser.RunDefault(chosen, &packed);
    // Written back after a cancel too, so the next chooser opens where this one was left.
    if (position != nullptr)
        UnpackDialogPoint(packed, *position);
    return done ? chosen : -1;
}

// Adapts the free function to the interface the operation list calls, so the list can open the
// dialog without depending on it directly.
class PointageDialogRunner final : public QLRPointageDialogRunner {
public:
    bool RunPointageDialog(QLRCompteList& list, CPDate date, std::int16_t count, double& amount,
                           double total) override {
        // The leading :: is required: without it the name would resolve to this method, which
        // would call itself without end.
        return ::RunPointageDialog(list, date, count, amount, total);
    }
};

}  // namespace

// Shows the absolute value of `total` and restores its sign on the way out. Returns false on
// cancel or when the dialog cannot be built; `amount` and the list's settings are then untouched.
bool RunPointageDialog(QLRCompteList& list, CPDate date, std::int16_t count, double& amount, double total) {
    QLRUserPreferences* groupe = list.GetCompte().GetGroupe();
    CPDialog dialog(kPointageDialogID, nullptr, kPointageOk, kPointageCancel);
    if (dialog.GetController() == nullptr)
        return false;
    Point fallback{};
    QLRDialogPointPosition position(&dialog, OperationDialogPoint(groupe, fallback));
    const QLRCompteListPrefs prefs = list.GetListPrefs();
    const QLRNumberFormat format = list.GetCompte().GetNumberFormat();
    const std::int16_t decimals = format.decimales;
    const bool grouping = format.milliers;
    // Both amount items are built whatever the count. With two or more operations the editable one
    // is hidden but still holds the absolute total, so reading it at the end gives that total
    // back.
    CPDialogNumTextItem amountItem(&dialog, kPointageAmount, decimals, grouping, false, std::fabs(total));
    CPDialogNumStaticItem totalItem(&dialog, kPointageTotal, decimals, grouping, std::fabs(total));
    // A date kept in the list's settings takes precedence over the `date` argument.
    CPDialogDateTextItem dateItem(&dialog, kPointageDate, prefs.pointageKeepDate != 0 ? prefs.pointageDate : date,
                                  false, true);
    CPDialogTextItem releveItem(&dialog, kPointageReleve, prefs.pointageReleve, false, kReleveChars);
    CPDialogCheckBox removeBox(&dialog, kPointageRemoveOp, prefs.pointageRemoveOp != 0);
    CPDialogCheckBox keepBox(&dialog, kPointageKeepDate, prefs.pointageKeepDate != 0);
    dialog.ShowItem(kPointageAmount, count == 1);
    dialog.ShowItem(kPointageTotal, count >= 2);
    TitleWithTotal(dialog, list.GetCompte(), total);
    dialog.ShowItem(kPointageDebit, total < 0.0);
    dialog.ShowItem(kPointageCredit, total >= 0.0);
    dialog.Show();
    // -1 means nothing to act on. An OK refused by validation stays in the loop; any other item
    // goes to HandleAction, whose true result ends the dialog as a cancel.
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
    // Byte 0 of a Pascal string is its length, so lowering it cuts the text.
    if (releve[0] > kReleveChars)
        releve[0] = kReleveChars;
    list.SetPointageInfos(removeBox.GetValue(), keepBox.GetValue(), dateItem.GetDate(false), releve);
    // The typed sign is dropped and that of `total` applied: with a total of -80 and 75.50 typed,
    // `amount` becomes -75.50.
    const double typed = std::fabs(amountItem.GetValue());
    amount = total > 0.0 ? typed : -typed;
    return true;
}

void InstallPointageDialog() {
    // Static because the runner is registered by address and must still exist when the command is
    // used later.
    static PointageDialogRunner runner;
    SetPointageDialogRunner(&runner);
}

// `libelle` is both input and output: it fills the label field, titles the window, and receives
// the edited label on OK.
bool RunGrouperDialog(QLRCompte& compte, std::int16_t, StringPtr libelle, CPDate& date, std::int16_t& mode) {
    QLRUserPreferences* groupe = compte.GetGroupe();
    CPDialog dialog(kGrouperDialogID, nullptr, kGrouperOk, kGrouperCancel);
    if (dialog.GetController() == nullptr)
        return false;
    Point fallback{};
    QLRDialogPointPosition position(&dialog, OperationDialogPoint(groupe, fallback));
    // Starts without a position for the mode chooser. The variable lives as long as the dialog, so
    // the chooser's place is not kept from one run to the next.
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
    // Reached through an accepted OK only, which is what keeps the three reference arguments
    // unchanged on cancel.
    labelItem.GetText(libelle);
    if (libelle[0] > kGroupedLabelChars)
        libelle[0] = kGroupedLabelChars;
    date = dateItem.GetDate(false);
    mode = modeItem.GetValue();
    return true;
}

// Several arguments work in both directions: they set the initial fields and boxes, then receive
// the final values on OK. A cancel returns before the first of them is written.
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
    const QLRNumberFormat format = compte.GetNumberFormat();
    const std::int16_t decimals = format.decimales;
    const bool grouping = format.milliers;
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
    // `shift` is the height from the first hidden row to the first row kept below. If that is 90,
    // items 1 and 2 and items 15 to 17 move up 90 and the window loses 90, leaving no gap. The
    // offset has to be measured before the items move.
    dialog.ShowItems(kRemiseGroup, kRemiseModeArrow, false);
    dialog.MoveItemsBy(kRemiseOk, kRemiseCancel, 0, static_cast<std::int16_t>(-shift));
    dialog.MoveItemsBy(kRemiseCopyNoRemise, kRemiseEdit, 0, static_cast<std::int16_t>(-shift));
    dialog.ResizeBy(0, static_cast<std::int16_t>(-shift));
    dialog.SetTitle(libelle);
    dialog.Show();
    for (;;) {
        // Worked out again on each turn, since a box may have just changed. The hidden group box
        // keeps the value it was given, so a non-zero `group` on entry enables OK even with the
        // edit box clear.
        const bool enabled = groupBox.GetValue() || editBox.GetValue();
        dialog.EnableItem(kRemiseOk, enabled);
        // Copying the piece number is offered only while copying the remittance number is ticked.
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
    // The field accepts 255 characters and no cut follows, so `libelle` must point at a buffer the
    // size of a Str255.
    labelItem.GetText(libelle);
    date = dateItem.GetDate(false);
    mode = modeItem.GetValue();
    group = 0;
    copyNoRemise = copyNoRemiseBox.GetValue() ? 1 : 0;
    copyNoPiece = copyNoPieceBox.GetValue() ? 1 : 0;
    edit = editBox.GetValue() ? 1 : 0;
    return true;
}

std::int16_t ProposedPaymentFileRow(ConstStringPtr modeName) {
    const char* const words[] = {"Virement", "Pr\x8El\x8Fvement", "LCR"};
    // The words are tried in row order and the first one found wins, so a name holding both
    // "Virement" and "LCR" gives row 0. Row 0 is also the answer when none is found.
    for (std::int16_t row = 0; row < 3; ++row)
        if (FindPString(modeName, MacText(words[row]).GetPtr(), false) != 0)
            return row;
    return 0;
}

// Each turn first brings the dependent fields up to date with the mode and date, then waits for an
// item, checks the field being left, and handles the item hit. Results are gathered in locals and
// handed over after OK, when the cheque book and the list's date are updated as well.
bool RunReglementDialog(QLRCompteList& list, std::int16_t count, CPDate& date, std::int16_t& mode,
                        std::int16_t& chequierID, StringPtr noCheque, double& amount, std::uint8_t& acompte,
                        double total, CPDate& datePointe, const CPArray_T<ListDataItem>& rows, std::uint8_t& generate,
                        std::uint8_t& fileKind, std::uint8_t& sequence, CPFileSpec& file, std::uint8_t& sendNotices) {
    QLRCompte& compte = list.GetCompte();
    QLRUserPreferences* groupe = compte.GetGroupe();
    CPDialog dialog(kReglementDialogID, nullptr, kRgOk, kRgCancel);
    if (dialog.GetController() == nullptr)
        return false;
    Point fallback{};
    QLRDialogPointPosition position(&dialog, OperationDialogPoint(groupe, fallback));
    // The kind, sequence and mode choosers are secondary windows with their own saved position;
    // without a group the choosers fall back on the same local point as the dialog.
    Point* choosePosition = groupe != nullptr ? groupe->GetEnumDialogPosition() : &fallback;
    std::uint32_t choosePacked = 0xFFFFFFFFu;
    const QLRCompteListPrefs prefs = list.GetListPrefs();
    const QLRNumberFormat format = compte.GetNumberFormat();
    CPDialogDateTextItem dateItem(&dialog, kRgDate, prefs.pointageKeepDate != 0 ? prefs.pointageDate : GetCurrentCPDate(),
                                  false, true);
    CPDialogCheckBox keepBox(&dialog, kRgKeepDate, prefs.pointageKeepDate != 0);
    CPResourceSetComboItem modeItem(&dialog, kRgMode, kRgModeArrow, kModesHeadMenu, compte.GetModesSet(), mode, false,
                                    false, false, false, &choosePacked);
    // One field with two uses: the cheque number, or the reference that a payment file requires.
    CPDialogTextItem numberItem(&dialog, kRgNumber, nullptr, false, kChequeChars);
    CPDialogRadioButton soldeButton(&dialog, kRgSolde, kRgSolde, kRgAcompte, true);
    CPDialogRadioButton acompteButton(&dialog, kRgAcompte, kRgSolde, kRgAcompte, false);
    CPDialogNumTextItem amountItem(&dialog, kRgAmount, format.decimales, format.milliers, false, std::fabs(total));
    CPDialogNumStaticItem totalItem(&dialog, kRgTotal, format.decimales, format.milliers, std::fabs(total));
    CPDialogDateTextItem pointeItem(&dialog, kRgDatePointe, 0, false, false);
    CPDialogCheckBox generateBox(&dialog, kRgGenerate, false);
    CPDialogCheckBox noticesBox(&dialog, kRgNotices, false);
    dialog.ShowItem(kRgAmount, count == 1);
    dialog.ShowItem(kRgTotal, count >= 2);
    // A deposit is possible for a single operation only, the case where the amount can be edited.
    dialog.EnableItem(kRgAcompte, count == 1);
    TitleWithTotal(dialog, compte, total);
    dialog.Show();

    // Starting at -1 makes the first turn fill the date and number fields, even when the proposed
    // mode is 0.
    std::int32_t shownMode = -1;
    std::int64_t shownDate = -1;
    std::int16_t book = 0;
    bool fileChosen = false;
    std::uint8_t kind = 0;
    // Row 1 plus 1, so the sequence handed back is 2 (RCUR) unless another is chosen for a direct
    // debit.
    std::uint8_t chosenSequence = kRecurrentRow + 1;
    CPFileSpec chosenFile;
    std::int16_t previous = 0;
    for (;;) {
        const std::int16_t modeID = modeItem.GetValue();
        const CPDate settled = dateItem.GetDate(false);
        if (modeID != shownMode || static_cast<std::int64_t>(settled) != shownDate) {
            shownMode = modeID;
            shownDate = settled;
            if (modeID != 0) {
                // Starts as the settlement date, which therefore stands if GetModeDate leaves it
                // alone. The third argument gives the direction: 1 for a total of zero or more, 0
                // for a negative one.
                CPDate estimated = settled;
                compte.GetModeDate(settled, modeID, total >= 0.0 ? 1 : 0, estimated);
                pointeItem.SetDate(estimated);
            }
            Str255 number{};
            book = 0;
            // A change of mode or date replaces whatever the number field holds: with the next
            // unused cheque of the mode's book, or with nothing when there is no book. `book`
            // stays 0 in that second case, which later skips the cheque book update.
            if (modeID != 0 && compte.GetNextChequeForMode(modeID, book, number))
                operation_fields::SkipUsedChequeNumbers(compte, book, number, 0, true);
            else
                book = 0;
            numberItem.SetText(number);
        }
        const std::int16_t item = dialog.WaitForAction();
        if (item == -1)
            continue;
        bool stay = false;
        // The check runs on leaving the number field, unless for Cancel. For a number already in
        // use, OK asks and a refusal keeps the dialog open; moving to another item only warns.
        if (previous == kRgNumber && item != kRgNumber && item != kRgCancel) {
            Str255 typed;
            numberItem.GetText(typed);
            std::uint32_t other = 0;
            if (typed[0] != 0 && compte.FindOperationByCheque(typed, &other, 0)) {
                if (item == kRgOk)
                    stay = !AskOkCancel(CPPString::FromStringList(kListDialogTexts, kChequeUsedAsk));
                else
                    ShowWarningAlertRes(kListDialogTexts, kChequeUsedWarn);
            }
        }
        // Reading the date and setting it again shows the typed text in its standard form.
        if (previous == kRgDate && item != kRgDate)
            dateItem.SetDate(dateItem.GetDate(false));
        previous = item;
        if (stay)
            continue;
        if (item == kRgKeepDate) {
            dialog.HandleAction(item);
            // Letting go of the kept date brings today's back; ticking the box leaves the date as
            // it is.
            if (!keepBox.GetValue())
                dateItem.SetDate(GetCurrentCPDate());
            continue;
        }
        if (item == kRgGenerate) {
            dialog.HandleAction(item);
            if (!generateBox.GetValue())
                continue;
            Str255 reference;
            numberItem.GetText(reference);
            // The reference is needed before a file can be chosen. The box then returns to
            // `fileChosen`, so it stays ticked if an earlier choice still holds.
            if (reference[0] == 0) {
                ShowWarningAlert(MacText(kReferenceNeeded).GetPtr());
                numberItem.SelectText();
                generateBox.SetValue(fileChosen);
                continue;
            }
            std::int16_t proposed = 0;
            // `kind` is row + 1, so an earlier choice of 2 proposes row 1 again. Without one the
            // mode's name decides, and without a mode the first row.
            if (kind != 0) {
                proposed = static_cast<std::int16_t>(kind - 1);
            } else if (modeID != 0) {
                Str255 modeName;
                compte.GetModesSet()->GetName(modeID, modeName);
                proposed = ProposedPaymentFileRow(modeName);
            }
            const std::int16_t row = ChooseRow(kFileKindTitle, kFileKindRows, 3, proposed, choosePosition);
            if (row < 0) {
                generateBox.SetValue(fileChosen);
                continue;
            }
            const auto newKind = static_cast<std::uint8_t>(row + 1);
            bool ok = GetPaymentFileServices().CheckTeletransmission(list, rows, newKind, true);
            std::int16_t sequenceRow = kRecurrentRow;
            // The sequence applies to direct debits alone, kind 2; cancelling it counts as a
            // failure of the whole choice.
            if (ok && newKind == 2) {
                sequenceRow = ChooseRow(kSequenceTitle, kSequenceRows, 4, kRecurrentRow, choosePosition);
                ok = sequenceRow >= 0;
            }
            CPFileSpec place;
            if (ok) {
                Str255 today;
                DateToShortPString(GetCurrentCPDate(), today);
                // ReplaceParam edits in place, so the name is copied to a buffer first. Row 2
                // starts from "LCR ^1.TXT" and gets today's short date in place of ^1.
                CPPString name = MacText(kFileTexts[row].proposed);
                Str255 proposedName;
                CopyPString(proposedName, name.GetPtr(), 255);
                ReplaceParam(proposedName, 1, today);
                ok = ChooseSaveFile(MacText(kFileTexts[row].message).GetPtr(), proposedName, nullptr, place);
            }
            // Once a kind has been picked, a failed check or a cancel drops the earlier file as
            // well, unlike a cancel of the kind chooser above, which keeps it.
            if (!ok) {
                generateBox.SetValue(false);
                kind = 0;
                fileChosen = false;
                continue;
            }
            kind = newKind;
            if (newKind == 2)
                chosenSequence = static_cast<std::uint8_t>(sequenceRow + 1);
            chosenFile = place;
            fileChosen = true;
            continue;
        }
        if (item == kRgNotices) {
            dialog.HandleAction(item);
            // The box has already changed state here; it is cleared again when the notices cannot
            // be sent for these rows.
            if (noticesBox.GetValue() && !GetPaymentFileServices().CheckPaymentNotices(list, rows, true))
                noticesBox.SetValue(false);
            continue;
        }
        if (item == kRgOk) {
            if (!dialog.ValidateAllItems())
                continue;
            break;
        }
        if (item == kRgCancel || dialog.HandleAction(item))
            return false;
    }

    date = dateItem.GetDate(false);
    mode = modeItem.GetValue();
    acompte = acompteButton.GetValue() ? 1 : 0;
    datePointe = pointeItem.GetDate(false);
    // Both are needed: unticking the box later does not reset `fileChosen`.
    generate = generateBox.GetValue() && fileChosen ? 1 : 0;
    fileKind = kind;
    sequence = chosenSequence;
    file = chosenFile;
    sendNotices = noticesBox.GetValue() ? 1 : 0;
    numberItem.GetText(noCheque);
    if (noCheque[0] > kChequeChars)
        noCheque[0] = kChequeChars;
    chequierID = book;
    if (book != 0) {
        // A number from the book in use marks that cheque as used. Otherwise the user is asked
        // whether a new book should start from it.
        if (compte.IsChequeOfChequier(book, noCheque))
            compte.UseChequeNumber(book, noCheque, false);
        else if (AskYesNo(MacText(kUpdateChequier).GetPtr()))
            compte.NewChequierFromNumber(book, noCheque);
    }
    CPDate last = 0;
    // The new date must fall after the last reconciliation: with 31 March as the last date and 28
    // March estimated, a yes gives 1 April.
    if (compte.GetLastPointageDate(last) && datePointe <= last && AskYesNo(MacText(kAdjustDatePointe).GetPtr()))
        datePointe = AddDaysToCPDate(last, 1);
    const double typed = std::fabs(amountItem.GetValue());
    // As in the reconciliation dialog, the sign comes from `total`, whatever sign was typed.
    amount = total > 0.0 ? typed : -typed;
    // Stored after OK only, so a cancelled settlement does not change the date proposed next time.
    list.SetPointageDate(keepBox.GetValue(), date);
    return true;
}
