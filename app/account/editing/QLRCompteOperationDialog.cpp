// The operation dialog's life: its items and layout, a run's preparation, its turns (refresh, the
// item hit, the field left, the reaction) and the acceptance that writes the record back. The
// rules that keep the fields consistent are in QLRCompteOperationRules.cpp.

#include "app/account/editing/QLRCompteOperationDialog.h"

#include "app/account/editing/QLROperationFields.h"
#include "documents/account/QLRCompteProviders.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/core/SystemHelpers.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"
#include "framework/foundation/text/NumberText.h"
#include "framework/storage/describe/CPFormula.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "framework/storage/sets/CPResourceSetChoice.h"
#include "framework/views/CPMenuDefinitions.h"
#include "platform/system/SystemInfo.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// An empty Pascal string: a length byte of 0 and no characters.
constexpr unsigned char kEmpty[1] = {0};

constexpr std::int16_t kModesMenu = 15;
constexpr std::int16_t kCategoriesMenu = 16;
constexpr std::int16_t kOperationMonthsMenu = 14;
constexpr std::int16_t kTiersMenu = 58;
constexpr std::int16_t kPredefinedMenu = 20;
constexpr std::int16_t kCategorieArrow = 39;

// String list 443: the cheque number already used, when confirming and when leaving the field.
constexpr std::int16_t kDialogTexts = 443;
constexpr std::int16_t kChequeUsedAsk = 18;
constexpr std::int16_t kChequeUsedWarn = 19;
// String list 353: the questions.
constexpr std::int16_t kQuestions = 353;
constexpr std::int16_t kCreateSplits = 6;
constexpr std::int16_t kUpdateChequier = 92;
constexpr std::int16_t kAdjustPointage = 93;

// Amounts below this in absolute value count as zero, so a residue of floating-point sums such as
// 0.00004 is not taken for a balance, while 0.01 is.
constexpr double kZeroLimit = 0.0001;

// Walks a Pascal string from 1 to the length held in byte 0. "CH-042" gives 3.
int CountDigits(ConstStringPtr text) {
    int digits = 0;
    for (int i = 1; i <= text[0]; ++i)
        digits += text[i] >= '0' && text[i] <= '9' ? 1 : 0;
    return digits;
}

}  // namespace

// ---- The predefined operations' pop-up -------------------------------------------------------------

QLRPredefinedPopUpItem::QLRPredefinedPopUpItem(CPDialog* dialog, std::int16_t index, std::int16_t menuID,
                                               ConstStringPtr title, CPResourceSet* set)
    : CPDialogPopUpItem(dialog, index, menuID, 0), mSet(set) {
    // The title takes entry 1, so the record at position n becomes entry n + 1. TakeChoice undoes
    // this shift and must change with it.
    AppendItem(title);
    if (mSet != nullptr) {
        for (std::int32_t position = 1; position <= mSet->CountResources(); ++position) {
            Str255 name;
            mSet->GetNameAt(position, name);
            AppendItem(name);
        }
    }
    SetValue(1);
}

// Lets the user pick from the menu and returns the record's ID, or 0 when nothing usable was
// picked. The pop-up goes back to its title at once, so it acts as a button and keeps no
// selection.
std::int16_t QLRPredefinedPopUpItem::TakeChoice() {
    HandleMouseDown();
    const std::int16_t entry = GetValue();
    SetValue(1);
    // Entry 1 is the title and records start at 2: entry 3 is position 2. An entry past the last
    // record is refused as well.
    if (mSet == nullptr || entry < 2 || entry - 1 > mSet->CountResources())
        return 0;
    return mSet->GetIDAt(entry - 1, true);
}

// ---- The dialog ----------------------------------------------------------------------------------------

namespace {

// The menu's title, as the pop-up's first entry.
CPPString MenuTitle(std::int16_t menuID) {
    // An unknown menu or one without a title gives an empty first entry.
    const CPMenuDefinition* menu = GetMenuDefinition(menuID);
    return CPPString::FromCString(menu != nullptr && menu->title != nullptr ? menu->title : "");
}

}  // namespace

// Builds the items once, with empty or neutral values; Run loads the operation into them. The
// combos and the VAT item share the address of mChoosePacked, so their choosers open at one common
// place. `compte` is dereferenced here and must not be null. The dictionary button is left to Run
// because it needs providers over the operation's record.
QLRCompteOperationDialog::QLRCompteOperationDialog(QLRUserPreferences* groupe, QLRCompte* compte,
                                                   Point* choosePosition)
    : CPDialog(kDialogID, nullptr, kOk, kCancel),
      mGroupe(groupe),
      mCompte(compte),
      mChoosePosition(choosePosition),
      mNoPiece(this, kNoPiece, kEmpty, false, 12),
      mLibelle(this, kLibelle, *compte),
      mDate(this, kDate),
      mType(this, kType, kTypeArrow, 0),
      mMontant(this, kMontant, kEmpty, false, 255),
      mMontantShown(this, kMontantShown, true),
      mFictive(this, kFictive, false),
      mQuantityButton(this, kQuantity),
      mTVA(this, kTVA, kTVAArrow, compte->GetTauxTVASet(), 0, &mChoosePacked),
      mMontantTva(this, kMontantTva, kEmpty, false, 255),
      mMontantTvaShown(this, kMontantTvaShown, true),
      mSaisieHT(this, kSaisieHT, false),
      mMode(this, kMode, kModeArrow, kModesMenu, compte->GetModesSet(), 0, false, false, false, false,
            &mChoosePacked),
      mCheque(this, kCheque, kEmpty, false, 7),
      mVirement(this, kVirement, false),
      mSeparator(this, kSeparator, true),
      mStatus(this, kStatus, kStatusArrow, 1),
      mCategorie(this, kCategorie, kCategorieArrow, kCategoriesMenu, compte->GetCategoriesSet(), 0, false, false,
                 false, false, &mChoosePacked),
      mMois(this, kMois, kMoisArrow, kOperationMonthsMenu, 1, nullptr),
      mTiers(this, kTiers, kTiersArrow, kTiersMenu, compte->GetTiersSet(), 0, false, false, false, false,
             &mChoosePacked),
      mLowerSeparator(this, kLowerSeparator, true),
      mDatePointe(this, kDatePointe),
      mReleve(this, kReleve, kEmpty, false, 5),
      mPredefinies(this, kPredefinies, kPredefinedMenu, MenuTitle(kPredefinedMenu), compte->GetOpPredsSet()) {
    // The right-hand panel stays outside the window.
    Rect first;
    Rect second;
    GetItemRect(kPanelFirst, first);
    GetItemRect(kPanelSecond, second);
    // The window loses the width of both panel items, less 4: for widths of 200 and 100 the change
    // is -296. The height grows by 2.
    ResizeBy(static_cast<std::int16_t>(-(first.right - first.left) - (second.right - second.left) + 4), 2);
    mDate.SetOption(1);
    // The dialog's own title is passed to UpdateTitle here; the call made after a transfer change
    // passes nullptr.
    Str255 title;
    GetTitle(title);
    UpdateTitle(title);
}

QLRCompteOperationDialog::~QLRCompteOperationDialog() = default;

// ---- Layout changes, once per dialog object ------------------------------------------------------------

void QLRCompteOperationDialog::HideNoPiece() {
    // The flag makes a second call harmless: without it another Run on this object would shift the
    // label again.
    if (mNoPieceHidden != 0)
        return;
    mNoPieceHidden = 1;
    ShowItems(kNoPieceTitle, kNoPiece, false);
    // Distance from the number's title to the label's. The label moves left by it and its field
    // widens by as much, so the field's right edge stays in place.
    const std::int16_t dh = GetItemHOffset(kNoPieceTitle, kLibelleTitle);
    MoveItemBy(kLibelleTitle, static_cast<std::int16_t>(-dh), 0);
    MoveItemBy(kLibelle, static_cast<std::int16_t>(-dh), 0);
    ResizeItemBy(kLibelle, dh, 0);
}

void QLRCompteOperationDialog::HideExtraRows() {
    if (mExtraRowsHidden != 0)
        return;
    mExtraRowsHidden = 1;
    ShowItems(kAffectationTitle, kAffectationArrow, false);
    ShowItems(kAffaireTitle, kAffaireArrow, false);
    // The places of the hidden title, field and arrow are read first, to be given to the third
    // party's three items at the end. Both trios must keep consecutive numbers, since the loops
    // add 0 to 2 to the first one.
    Rect places[3];
    for (std::int16_t i = 0; i < 3; ++i)
        GetItemRect(static_cast<std::int16_t>(kAffectationTitle + i), places[i]);
    // The height from the month row to the third party's row. What follows moves up by it, the
    // buttons too, and the window shrinks by the same amount.
    const std::int16_t dv = GetItemVOffset(kMoisTitle, kTiersTitle);
    MoveItemsBy(kTiersTitle, kPredefinies, 0, static_cast<std::int16_t>(-dv));
    MoveItemsBy(kOk, kNext, 0, static_cast<std::int16_t>(-dv));
    ResizeBy(0, static_cast<std::int16_t>(-dv));
    // The third party stands beside the month.
    for (std::int16_t i = 0; i < 3; ++i)
        SetItemRect(static_cast<std::int16_t>(kTiersTitle + i), places[i]);
}

void QLRCompteOperationDialog::HideVATRow() {
    if (mTVAHidden != 0)
        return;
    mTVAHidden = 1;
    ShowItems(kTVATitle, kSaisieHT, false);
    // Closes the gap of the VAT row: the items from the mode title on and the buttons rise by the
    // distance between the two rows, and the window shortens to match.
    const std::int16_t dv = GetItemVOffset(kTVATitle, kModeTitle);
    MoveItemsBy(kModeTitle, kPredefinies, 0, static_cast<std::int16_t>(-dv));
    MoveItemsBy(kOk, kNext, 0, static_cast<std::int16_t>(-dv));
    ResizeBy(0, static_cast<std::int16_t>(-dv));
}

// ---- Run ------------------------------------------------------------------------------------------------

bool QLRCompteOperationDialog::Run(bool isNew, bool isDuplicate, bool importMode, std::int16_t predefinedID,
                                   std::uint32_t operationID, Operation& operation, std::uint8_t& continueFlag,
                                   std::uint8_t& splitFlag, std::uint16_t& splitPredID, std::uint8_t* multipleTVA,
                                   CPArray_T<QLRTVAMultipleItem>* multipleLines, StringPtr amountText,
                                   std::int16_t* navigation) {
    // Without a controller the dialog was not built, and the answer is the same as for a cancel.
    if (GetController() == nullptr)
        return false;
    // The arguments are kept in members because Refresh, LeaveField, React and Accept work from
    // them on later turns. The pointers refer to the caller's variables and are valid for this run
    // only.
    mIsNew = isNew ? 1 : 0;
    mIsDuplicate = isDuplicate ? 1 : 0;
    mImportMode = importMode ? 1 : 0;
    mPendingPredefined = predefinedID;
    mOperationID = operationID;
    mRecord = &operation;
    mContinue = &continueFlag;
    mSplitFlag = &splitFlag;
    mSplitPredID = &splitPredID;
    // Accept overwrites the caller's flag, so its incoming value is kept apart: it says whether
    // splitting is allowed at all.
    mContinueIn = continueFlag;
    mMultipleTVAFlag = multipleTVA;
    mMultipleLinesOut = multipleLines;
    mAmountTextOut = amountText;
    mNavigation = navigation;

    // The providers over the caller's record, which acceptance fills before the label is expanded.
    mFunctions = std::make_unique<QLROperationFunctions>(mCompte, operation);
    mVariables = std::make_unique<QLROperationVariables>(mCompte, *mCompte, operation);
    mDicoVariables = std::make_unique<QLRDicoVariables>(mVariables.get(), *mCompte);
    // The old button is destroyed before the new one is built, so two items never stand for kDico
    // at the same time.
    mDico.reset();
    mDico = std::make_unique<QLRVariablesButtonItem>(this, kDico, kLibelle, mDicoVariables.get(),
                                                     mCompte->GetDicoSet(), mDicoProposal, &mChoosePacked);
    QLRDialogPointPosition position(this, mGroupe->GetOperationDialogPosition());
    const std::uint32_t choosePacked = PackDialogPoint(*mChoosePosition);
    mChoosePacked = choosePacked;
    // Writes the choosers' common position back when Run ends, whichever return is taken, and only
    // if a chooser has changed it.
    struct ChooseWriter {
        QLRCompteOperationDialog& dialog;
        std::uint32_t start;
        ~ChooseWriter() {
            if (dialog.mChoosePacked != start)
                UnpackDialogPoint(dialog.mChoosePacked, *dialog.mChoosePosition);
        }
    } chooseWriter{*this, choosePacked};

    mHasTVA = mCompte->HasTVA();
    // A number already on the operation keeps its field visible even when the account does not use
    // them, so it can be seen and edited.
    mHasNoPiece = mCompte->HasNoPiece() || operation.noPiece[0] != 0;

    mIsTitre = operation.isATitre;
    mTitre = operation.titre;
    mQuantity = operation.quantity;
    // A stored month that differs from the date's was set on purpose: an operation dated in month
    // 3 but filed under 4 starts with the flag set. A new operation starts without it.
    mMonthByHand = !isNew && operation.mois != GetCPDateMonth(operation.date) ? 1 : 0;
    // Accept compares with this copy to tell whether the statement number was changed here.
    std::memcpy(mStartReleve, operation.releve, sizeof mStartReleve);
    mSaisieHT.SetValue(false);
    mMultipleLines.RemoveAll();
    // The dialog edits its own copy of the VAT lines; the caller's array is written on acceptance.
    if (multipleTVA != nullptr && *multipleTVA != 0 && multipleLines != nullptr)
        mMultipleLines.AssignFrom(*multipleLines);

    operation_fields::ReadListPrefs(*mCompte, mListPrefs);

    if (!mHasNoPiece)
        HideNoPiece();
    HideExtraRows();
    if (mIsTitre != 0 || !mHasTVA)
        HideVATRow();
    // Securities operations have no VAT here: the row is hidden, so values left in the record must
    // be cleared before loading.
    if (mIsTitre != 0) {
        operation.tva = 0;
        operation.montantTva = 0.0;
    }

    if (isNew) {
        const std::uint8_t type = mCompte->GetType();
        // On a type 5 account a new operation starts as reconciled, and its reconciliation date
        // defaults to its own date.
        if (type == 5) {
            operation.status = 2;
            if (operation.datePointe == 0)
                operation.datePointe = operation.date;
        } else if (type == 7) {
            // For type 7 the new operation offsets the first balance that is not zero, tried as
            // reconciled, committed, then expected, and takes the matching status. A reconciled
            // balance of 250 gives an amount of -250 and status 2.
            MontantSet soldes;
            mCompte->GetSoldes(soldes);
            if (std::fabs(soldes.pointe) >= kZeroLimit) {
                operation.status = 2;
                operation.montant = -soldes.pointe;
                if (operation.datePointe == 0)
                    operation.datePointe = operation.date;
            } else if (std::fabs(soldes.engage) >= kZeroLimit) {
                operation.status = 1;
                operation.montant = -soldes.engage;
            } else if (std::fabs(soldes.prevu) >= kZeroLimit) {
                operation.status = 0;
                operation.montant = -soldes.prevu;
            }
        }
    }

    // Loading follows the layout changes and the defaults above, so the fields show the completed
    // record.
    LoadOperation(operation, false, isNew && mHasNoPiece, amountText,
                  multipleTVA != nullptr && *multipleTVA != 0);

    // Quick entry is for new operations with no label yet; an import gets it even when a label is
    // present, but with the second option off.
    const bool completion =
        mListPrefs.saisieRapide != 0 && isNew && (operation.libelle[0] == 0 || importMode);
    mLibelle.SetCompletion(completion, completion && !importMode, operation);
    mLibelle.SetSavedOperation(operation);

    Show();

    // A securities operation must name its security: cancelling the chooser ends the run. A
    // quantity not given becomes 1.
    if (mIsTitre != 0 && mTitre == 0) {
        CPResourceSet* titres = mCompte->GetTitresSet();
        std::int16_t chosen = 0;
        Str255 prompt;
        if (titres == nullptr || !ChooseResourceSetRecord(titres->GetTypeName(prompt), *titres, chosen, false,
                                                          &mChoosePacked))
            return false;
        mTitre = static_cast<std::uint16_t>(chosen);
        if (!AskQuantity())
            SetQuantity(1.0);
        mMontant.SelectText();
    }

    std::int16_t previous = -1;
    for (;;) {
        Refresh();
        // A predefined operation passed by the caller is applied as if it had been picked, before
        // the first wait. Accept clears it, and the next turn waits normally.
        std::int16_t item = mPendingPredefined != 0 ? kApplyPredefined : WaitForAction();
        if (item == -1)
            continue;
        // LeaveField can replace `item`, as it does for an invalid date, so `previous` and React
        // must use the value it leaves.
        const bool stay = !LeaveField(previous, item);
        previous = item;
        if (stay)
            continue;
        bool accepted = false;
        // True ends the run and `accepted` is its result: true after Accept, false after a cancel.
        if (React(item, accepted))
            return accepted;
    }
}

// Runs before each wait and sets visibility and enabling from the current values, so the reactions
// need not do it themselves.
void QLRCompteOperationDialog::Refresh() {
    const bool fictive = mFictive.GetValue();
    const bool reconciled = IsReconciledShown();
    // The amount is locked for a fictive operation, or a reconciled one whose record already had
    // an amount. The test reads the record, not the typed text, so typing does not lock the field.
    // A new operation on a type 5 account starts reconciled and must stay editable.
    const bool locked = fictive || (reconciled && std::fabs(mRecord->montant) >= kZeroLimit &&
                                    !(mIsNew != 0 && mCompte->GetType() == 5));
    ShowItem(kMontantShown, locked);
    ShowItem(kMontant, !locked);

    Str255 amount;
    mMontant.GetText(amount);
    // A zero amount disables OK unless the operation is fictive or on a security, where zero is
    // legitimate.
    const bool okEnabled = !operation_fields::IsZeroAmountText(*mCompte, amount) || fictive || mIsTitre != 0;
    EnableItem(kOk, okEnabled);
    if (fictive) {
        Str255 zero;
        FormatAmount(0.0, zero);
        mMontantShown.SetText(zero);
    } else {
        mMontantShown.SetText(amount);
    }

    ShowItem(kPointeBanque, reconciled);
    ShowItem(kPointeEstimee, !reconciled);
    mFictive.Enable(!reconciled);

    Str255 zero;
    FormatAmount(0.0, zero);
    mMontantTvaShown.SetText(zero);
    if (mHasTVA && mIsTitre == 0 && mTVAHidden == 0) {
        // Only some rates take a typed VAT amount; for the others a fixed item stands in its
        // place.
        const bool editable = operation_fields::IsTypedVATRate(*mCompte, mTVA.GetValue());
        ShowItem(kMontantTva, editable);
        ShowItem(kMontantTvaShown, !editable);
    }

    // The box follows the transfer target, so cancelling the target chooser with none set unticks
    // it on the next turn.
    mVirement.SetValue(mVirementTarget != 0);
    // Splitting needs the caller's permission, an amount OK would take, and a single VAT rate.
    EnableItem(kSplit, mContinueIn != 0 && okEnabled && !mTVA.IsMultiple());
    EnableItem(kPrevious, mNavigation != nullptr);
    EnableItem(kNext, mNavigation != nullptr);
    mDate.SetOption(1);
    mDatePointe.SetOption(reconciled ? 1 : 0);
}

// Applies the checks of the field being left, just before the new item is handled. Returns false
// to stay in the dialog without reacting; it may also redirect `item` to the field at fault.
bool QLRCompteOperationDialog::LeaveField(std::int16_t previous, std::int16_t& item) {
    char trace[64];
    std::snprintf(trace, sizeof trace, "GetDialogItem : %d, previous item %d", item, previous);
    platform::WriteSystemLog(trace);
    // Cancel must not be held up by a check, and hitting the same item again leaves no field.
    if (item == kCancel || item == previous)
        return true;

    if (previous == kNoPiece && mGroupe != nullptr) {
        Str255 typed;
        mNoPiece.GetText(typed);
        Str255 number;
        if (mGroupe->ProposeAchatNumber(typed, GetCurrentCPDate(), number))
            mNoPiece.SetText(number);
    }
    // Entering the cheque field applies the current mode first, with the same call as the reaction
    // to a mode change.
    if (item == kCheque && previous != kCheque) {
        mMode.SetDirty(false);
        SetMode(static_cast<std::uint16_t>(mMode.GetValue()), true);
    }
    bool stay = false;
    // Imported operations skip the check for a number already used.
    if (previous == kCheque && mImportMode == 0) {
        Str255 cheque;
        mCheque.GetText(cheque);
        std::uint32_t other = 0;
        // At least two digits are required, so a lone "7" or a word is not searched for. OK asks
        // for confirmation and a refusal stays; going elsewhere gives a warning.
        if (CountDigits(cheque) >= 2 && mCompte->FindOperationByCheque(cheque, &other, mOperationID)) {
            if (item == kOk)
                stay = !AskOkCancel(CPPString::FromStringList(kDialogTexts, kChequeUsedAsk));
            else
                ShowWarningAlertRes(kDialogTexts, kChequeUsedWarn);
        }
    }
    if (previous == kMontant)
        UpdateVAT(false);
    if (previous == kDate) {
        if (mListPrefs.dateParDefautPassee != 0) {
            Str255 text;
            mDate.GetText(text);
            CPDate date = 0;
            const bool read = TextToCPDate(text, date, false);
            // When past dates are preferred, a text that is empty, unreadable or later than today
            // is read again with the last argument true. The field is replaced only if that second
            // reading succeeds.
            if (text[0] == 0 || !read || CompareCPDates(date, GetCurrentCPDate(), false) > 0) {
                CPDate past = 0;
                if (TextToCPDate(text, past, true))
                    mDate.SetDate(past);
            }
        }
        Str255 message{};
        if (!mDate.Validate(message)) {
            ShowWarningAlert(message);
            mDate.SelectText();
            // Redirecting to the date keeps an OK from being carried out with an invalid date:
            // React then receives kDate.
            item = kDate;
        } else {
            const CPDate date = mDate.GetDate(false);
            // Shows the date in its standard form before the reconciliation date and the month are
            // derived from it.
            mDate.SetDate(date);
            UpdatePointageDate(date);
            UpdateMonth(date);
        }
    }
    if (previous == kLibelle)
        mLibelle.SetAutoComplete(false, false);
    return !stay;
}

// Carries out the item hit. True ends the run; `accepted` is set by the items that go through
// Accept and stays false otherwise, so a refused acceptance keeps the dialog open.
bool QLRCompteOperationDialog::React(std::int16_t item, bool& accepted) {
    accepted = false;
    switch (item) {
    case kOk:
    case kSplit:
    case kPrevious:
    case kNext:
    case kPredefinies:
    case kApplyPredefined:
        accepted = Accept(item);
        return accepted;
    case kCancel:
        *mContinue = 0;
        *mSplitFlag = 0;
        return HandleAction(item);
    case kDico:
        // The selected label text must be stored before HandleAction, because the dictionary
        // button was built with mDicoProposal.
        mLibelle.GetSelectedText(mDicoProposal);
        return HandleAction(item);
    case kType:
    case kTypeArrow:
        if (HandleAction(kType))
            return true;
        // Entries count from 1: the first gives 0, a debit, and the second 1, a credit. For a
        // security the choice sets the quantity's sign instead: 10 becomes -10 under the first
        // entry.
        if (mIsTitre == 0)
            SetDepRec(static_cast<std::uint8_t>(mType.GetValue() - 1));
        else
            SetQuantity(mType.GetValue() == 2 ? std::fabs(mQuantity) : -std::fabs(mQuantity));
        return false;
    case kQuantity:
        AskQuantity();
        return HandleAction(item);
    case kFictive: {
        // The amount is set to zero whether the box is being ticked or cleared, so an earlier
        // amount does not come back.
        Str255 zero;
        FormatAmount(0.0, zero);
        mMontant.SetText(zero);
        return HandleAction(item);
    }
    case kTVA:
    case kTVAArrow: {
        if (HandleAction(kTVA))
            return true;
        if (mMultipleTVAFlag != nullptr && mTVA.IsMultiple()) {
            // If the editor is cancelled while a single rate was in force and mLastTVA has not
            // moved, the VAT is worked out again for the current choice.
            const std::uint16_t last = mLastTVA;
            if (!EditMultipleVAT(mMultipleLines, mFunctions.get()) && last != 0 && mLastTVA == last)
                UpdateVAT(false);
            // Forgets the single rate, so choosing a non-zero one next counts as a change and
            // recalculates.
            mLastTVA = 0;
        } else if (static_cast<std::uint16_t>(mTVA.GetValue()) != mLastTVA) {
            UpdateVAT(false);
            mLastTVA = static_cast<std::uint16_t>(mTVA.GetValue());
        }
        return false;
    }
    case kSaisieHT:
        if (HandleAction(item))
            return true;
        UpdateVAT(true);
        return false;
    case kMode:
    case kModeArrow:
        if (HandleAction(kMode))
            return true;
        SetMode(static_cast<std::uint16_t>(mMode.GetValue()), true);
        return false;
    case kVirement:
        if (HandleAction(item))
            return true;
        if (mVirement.GetValue()) {
            std::int16_t target = 0;
            // Cancelling the chooser leaves the earlier target as it was.
            if (mCompte->ChooseTarget(target, mChoosePosition, true))
                mVirementTarget = static_cast<std::uint16_t>(target);
        } else {
            mVirementTarget = 0;
        }
        UpdateTitle(nullptr);
        return false;
    case kStatus:
    case kStatusArrow:
        if (HandleAction(kStatus))
            return true;
        // The status pop-up counts from 1 and the stored status from 0, hence the shift here and
        // in Accept.
        SetStatus(static_cast<std::uint8_t>(mStatus.GetValue() - 1));
        return false;
    case kMois:
    case kMoisArrow:
        if (HandleAction(kMois))
            return true;
        // Choosing the month already in force does not count as setting it by hand.
        if (static_cast<std::uint16_t>(mMois.GetValue()) != mLastMonth)
            mMonthByHand = 1;
        return false;
    default:
        return HandleAction(item);
    }
}

// Fills the dialog from a predefined operation. False means it was not found or not applied;
// `ends` becomes true when the user also wants its splits, which the caller creates after the run.
bool QLRCompteOperationDialog::ApplyPredefinedID(std::int16_t id, bool& ends) {
    ends = false;
    CPResourceSet* preds = mCompte->GetOpPredsSet();
    OpPredefinie predefined;
    if (preds == nullptr || id == 0 || !preds->SafeGet(id, &predefined, sizeof predefined))
        return false;
    CPArray_T<std::int16_t> splits;
    // The splits count only if the reference is set, can be read and holds at least one entry.
    const bool withSplits = predefined.sousOpsID != 0 &&
                            mCompte->GetPredSplits(static_cast<std::int16_t>(predefined.sousOpsID), splits) &&
                            splits.GetCount() != 0;
    if (!ApplyPredefined(predefined, mContinueIn != 0 && withSplits))
        return false;
    if (mContinueIn != 0 && withSplits && AskYesNoRes(kQuestions, kCreateSplits)) {
        *mSplitPredID = static_cast<std::uint16_t>(id);
        ends = true;
    }
    // The fields are now filled, so completion is stopped and the current record becomes the
    // label's saved operation.
    mLibelle.SetAutoComplete(false, false);
    mLibelle.SetSavedOperation(*mRecord);
    return true;
}

// Sets the caller's flags, applies a predefined choice if there is one, then validates and fills
// the record. The record is written in place, so its content counts only when Run returns true.
bool QLRCompteOperationDialog::Accept(std::int16_t item) {
    *mContinue = item == kSplit || item == kPredefinies || item == kApplyPredefined ? 1 : 0;
    *mSplitFlag = item == kSplit ? 1 : 0;

    if (item == kPredefinies || item == kApplyPredefined) {
        std::int16_t id = 0;
        if (item == kPredefinies) {
            if (!mPredefinies.HasRecords())
                return false;
            id = mPredefinies.TakeChoice();
        } else {
            id = mPendingPredefined;
            // Cleared before it is applied; otherwise Run would pick it again on each turn instead
            // of waiting for the user.
            mPendingPredefined = 0;
        }
        bool ends = false;
        // Applying a predefined operation normally just fills the fields and stays in the dialog.
        // Acceptance goes on only when its splits were asked for.
        if (!ApplyPredefinedID(id, ends) || !ends)
            return false;
    }
    // -1 asks the caller for the previous operation and 1 for the next, once this one is accepted.
    if ((item == kPrevious || item == kNext) && mNavigation != nullptr)
        *mNavigation = item == kPrevious ? -1 : 1;

    Operation& op = *mRecord;
    const std::uint8_t type = mType.GetDepRec();
    if (!ValidateAllItems())
        return false;

    mCheque.GetText(op.noCheque);
    mReleve.GetText(op.releve);
    op.date = mDate.GetDate(false);
    op.datePointe = mDatePointe.GetDate(false);
    op.fictive = mFictive.GetValue() ? 1 : 0;
    op.mode = static_cast<std::uint16_t>(mMode.GetValue());
    op.mois = static_cast<std::uint16_t>(mMois.GetValue());
    op.categorie = static_cast<std::uint16_t>(mCategorie.GetValue());
    op.status = static_cast<std::uint8_t>(mStatus.GetValue() - 1);
    op.virementId = mVirementTarget;
    op.tva = static_cast<std::uint16_t>(mTVA.GetValue());
    op.tiers = static_cast<std::uint16_t>(mTiers.GetValue());
    // The key belongs to a transfer, so it must not outlive the removed target.
    if (op.virementId == 0)
        op.virementKey = 0;
    if (mHasNoPiece) {
        mNoPiece.GetText(op.noPiece);
        if (mGroupe != nullptr)
            mGroupe->ConsumeAchatNumber(op.noPiece, GetCurrentCPDate());
    }

    // Fields hold amounts without sign and the type supplies it: 0, a debit, makes 100 into -100.
    // The VAT and the foreign amount take the same sign.
    const double sign = type == 0 ? -1.0 : 1.0;
    if (mFictive.GetValue()) {
        op.montant = 0.0;
    } else {
        double value = 0.0;
        if (!EvaluateField(mMontant, mFunctions.get(), value))
            return false;
        op.montant = sign * value;
    }
    // For a predefined operation with splits the caller gets the amount as typed, possibly a
    // formula, not only its value.
    if (mAmountTextOut != nullptr && *mSplitPredID != 0)
        mMontant.GetText(mAmountTextOut);
    double tva = 0.0;
    if (!EvaluateField(mMontantTva, mFunctions.get(), tva))
        return false;
    op.montantTva = sign * tva;
    if (mMultipleTVAFlag != nullptr)
        *mMultipleTVAFlag = mTVA.IsMultiple() ? 1 : 0;
    if (mMultipleLinesOut != nullptr)
        mMultipleLinesOut->AssignFrom(mMultipleLines);

    if (mSaisieHT.GetValue()) {
        // The typed amount was net, so the VAT is added: a debit of 100 with 20 of VAT gives -100
        // - 20 = -120 and the field shows 120. The box is then cleared so the VAT is not added
        // again.
        op.montant += op.montantTva;
        SetAmountText(mMontant, std::fabs(op.montant));
        mSaisieHT.SetValue(false);
    }

    double foreign = 0.0;
    OSType code = 0;
    operation_fields::ReadForeignAmount(*mCompte, mMontant, foreign, code);
    op.montantOrigine = sign * foreign;
    op.deviseOrigine = code;
    // A foreign amount in the account's own currency needs no conversion, so it becomes the amount
    // itself.
    if (op.deviseOrigine != 0 && op.deviseOrigine == mCompte->GetDevise())
        op.montant = op.montantOrigine;

    // A number from the book in use is marked as used. Another number leads to a new book only for
    // a new operation with a number, and only if the user agrees.
    if (mChequier != 0 && mCompte->IsChequeOfChequier(static_cast<std::int16_t>(mChequier), op.noCheque)) {
        mCompte->UseChequeNumber(static_cast<std::int16_t>(mChequier), op.noCheque, false);
    } else if (mChequier != 0 && op.noCheque[0] != 0 && mIsNew != 0 &&
               AskYesNoRes(kQuestions, kUpdateChequier)) {
        mCompte->NewChequierFromNumber(static_cast<std::int16_t>(mChequier), op.noCheque);
    }

    // For an operation not yet reconciled whose date falls on or before the last reconciliation,
    // the user may move it to the day after: a last date of 31 March gives 1 April.
    CPDate last = 0;
    if (mListPrefs.controleDatePointage != 0 && op.status != 2 && mCompte->GetLastPointageDate(last) &&
        CompareCPDates(op.GetPointageDate(), last, false) <= 0 && AskYesNoRes(kQuestions, kAdjustPointage))
        op.datePointe = AddDaysToCPDate(last, 1);

    if (mIsTitre != 0) {
        op.isATitre = 1;
        op.titre = mTitre;
        op.quantity = mQuantity;
    }

    // Expanded after the fields are copied, because the variables read the record: done earlier,
    // they would give the values from before the edit.
    Str255 label;
    mLibelle.GetText(label);
    operation_fields::ExpandLabel(label, mVariables.get());
    CopyPString(op.libelle, label, 99);

    // Rounding comes after the last calculation, to the account's decimals: with 2, -33.3333 is
    // stored as -33.33.
    const int decimals = mCompte->GetNumberFormat().decimales;
    op.montant = RoundDouble(decimals, op.montant);
    op.montantOrigine = RoundDouble(decimals, op.montantOrigine);
    op.montantTva = RoundDouble(decimals, op.montantTva);

    // A statement number typed on a reconciled operation becomes the list's default for the next
    // ones, unless it is empty or the one the dialog opened with.
    if (op.status == 2 && op.releve[0] != 0 && !EqualPStrings(op.releve, mStartReleve, true)) {
        CopyPString(mListPrefs.pointageReleve, op.releve, 5);
        operation_fields::WriteListPrefs(*mCompte, mListPrefs);
    }
    return true;
}

// ---- Helpers ------------------------------------------------------------------------------------------

void QLRCompteOperationDialog::FormatAmount(double value, StringPtr text) const {
    operation_fields::FormatAmount(*mCompte, value, text);
}

void QLRCompteOperationDialog::SetAmountText(CPDialogTextItem& field, double value) {
    operation_fields::SetAmount(*mCompte, field, value);
}

// Reads a field as a formula, with `functions` available to it. False means no usable value, and
// Accept then keeps the dialog open.
bool QLRCompteOperationDialog::EvaluateField(CPDialogTextItem& field, CPFunctionsProvider* functions,
                                             double& value) {
    return operation_fields::EvaluateField(field, functions, value, operation_fields::kErrorsList,
                                           operation_fields::kFormulaError);
}

// Puts the cursor in the piece number when asked for; other indexes go to the label.
void QLRCompteOperationDialog::SelectFocus(std::int16_t index) {
    if (index == kNoPiece)
        mNoPiece.SelectText();
    else
        mLibelle.SelectText();
}
