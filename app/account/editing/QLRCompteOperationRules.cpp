// The operation dialog's field rules: the dialog filled from a record, its title, and what a new
// date, type, payment mode, status, VAT rate or amount, security quantity, multiple VAT rates or
// predefined operation does to the other fields. The "last" values decide what a choice made
// again leaves alone.

#include "app/account/editing/QLRCompteOperationDialog.h"

#include "app/account/editing/QLROperationFields.h"
#include "documents/account/QLRCompteFileNames.h"
#include "documents/account/QLRCompteProviders.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/core/SystemHelpers.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"
#include "framework/foundation/text/NumberText.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/context/QLREditorServices.h"
#include "model/records/SecurityRecords.h"

#include <cmath>

namespace {

constexpr unsigned char kRulesEmpty[1] = {0};

// String list 443: the titles.
constexpr std::int16_t kRulesDialogTexts = 443;
constexpr std::int16_t kNewTitle = 1;
constexpr std::int16_t kDuplicateTitle = 2;
constexpr std::int16_t kEditTitle = 3;
constexpr std::int16_t kVirementSuffix = 4;
// String list 375: entries and titles of securities operations.
constexpr std::int16_t kTexts = 375;
constexpr std::int16_t kAchat = 6;
constexpr std::int16_t kVente = 7;
constexpr std::int16_t kDepense = 8;
constexpr std::int16_t kRecette = 9;
constexpr std::int16_t kAchatTitres = 10;
constexpr std::int16_t kVenteTitres = 11;
constexpr std::int16_t kAchatDe = 12;
constexpr std::int16_t kVenteDe = 13;
constexpr std::int16_t kOpNulle = 37;
constexpr std::int16_t kGratuit = 38;
constexpr std::int16_t kTitresGratuits = 78;
constexpr std::int16_t kDividendes = 79;
// String list 353: the prompts.
constexpr std::int16_t kRulesQuestions = 353;
constexpr std::int16_t kAskAmount = 4;
constexpr std::int16_t kAskQuantity = 7;
// String list 351: "Quantité incorrecte !".
constexpr std::int16_t kErrors = 351;
constexpr std::int16_t kBadQuantity = 9;

// Records keep a month rule in an unsigned 16-bit field, so these values match only after a cast
// to signed: 65535 read that way is -1.
constexpr std::int16_t kNextMonth = -1;
constexpr std::int16_t kSameMonth = -2;
constexpr std::int16_t kPreviousMonth = -3;
constexpr double kRulesZeroLimit = 0.0001;
// An account whose new operations start reconciled.
constexpr std::uint8_t kCaisse = 5;

// The month a rule gives from a month, 0 for a rule that is no relative one.
std::int16_t RelativeMonth(std::int16_t rule, std::int16_t month) {
    // The year wraps at both ends: December with kNextMonth gives 1, January with kPreviousMonth
    // gives 12. An absolute month such as 7 falls to the default and gives 0, which callers must
    // not take for a month.
    switch (rule) {
    case kNextMonth:
        return static_cast<std::int16_t>(month == 12 ? 1 : month + 1);
    case kSameMonth:
        return month;
    case kPreviousMonth:
        return static_cast<std::int16_t>(month == 1 ? 12 : month - 1);
    default:
        return 0;
    }
}

// A quantity with the securities' decimals, without trailing zeros.
void QuantityText(QLRUserPreferences* groupe, double quantity, StringPtr text) {
    // Two decimals are used when there is no group to ask.
    const std::int16_t decimals = groupe != nullptr ? groupe->GetTitresQtyDecimals() : 2;
    DoubleToPString(text, decimals, false, quantity);
    // Only zeros after the separator go: "10" stays.
    if (decimals > 0)
        StripTrailingZeros(text);
}

}  // namespace

// Accepts both kinds of rule, relative first, then a fixed month. With month 12, rule 65535 gives
// 1 and rule 7 gives 7; rules 0 and 13 give 0, which tells the caller to leave the month field
// alone.
std::int16_t QLRCompteOperationDialog::MonthOfRule(std::uint16_t rule, std::uint16_t month) const {
    const auto signedRule = static_cast<std::int16_t>(rule);
    if (const std::int16_t relative = RelativeMonth(signedRule, static_cast<std::int16_t>(month)); relative != 0)
        return relative;
    return signedRule >= 1 && signedRule <= 12 ? signedRule : std::int16_t{0};
}

// Fills the items from a record and resets the "last" values to it, so that later choices are
// compared with what was loaded. A completion leaves the piece number, date and month alone; in
// import mode it also leaves the type, amount, free or void box, cheque number, status,
// reconciliation date and statement, which belong to the downloaded operation.
void QLRCompteOperationDialog::LoadOperation(const Operation& operation, bool fromCompletion, bool focusNoPiece,
                                             ConstStringPtr amountText, bool multipleTVA) {
    const bool keepAmounts = fromCompletion && mImportMode != 0;
    QLRCompteDefaultValues defaults;
    mCompte->GetDefaultValues(defaults);
    // Kept without sign, since the type item carries the sign.
    mLastMontant = std::fabs(operation.montant);
    mLastTVA = operation.tva;
    mLastMode = 0;
    mLastType = 0;
    mLastStatus = operation.status;
    mLastMonth = operation.mois;
    // No cheque book is known yet; UpdateChequeNumber looks it up from the payment mode when this
    // is 0.
    mChequier = 0;
    mVirementTarget = operation.virementId;

    // mTitre must be set before SetQuantity, which reads the security's prices and builds the
    // title from it. The amount SetQuantity works out is replaced below by the stored one, unless
    // the amounts are kept.
    if (mIsTitre != 0) {
        mTitre = operation.titre;
        SetQuantity(operation.quantity);
        mType.SetItemText(1, CPPString::FromStringList(kTexts, kVente));
        mType.SetItemText(2, CPPString::FromStringList(kTexts, kAchat));
        mFictive.SetControlTitle(CPPString::FromStringList(kTexts, kGratuit));
        ShowItem(kQuantity, true);
        ShowItem(kDico, false);
    } else {
        mType.SetItemText(1, CPPString::FromStringList(kTexts, kDepense));
        mType.SetItemText(2, CPPString::FromStringList(kTexts, kRecette));
        mFictive.SetControlTitle(CPPString::FromStringList(kTexts, kOpNulle));
        ShowItem(kQuantity, false);
        ShowItem(kDico, true);
    }

    if (!keepAmounts) {
        // The sign of the amount gives the type: 120 shows as 1, -120 as 0. A zero amount has no
        // sign, so a security operation takes 1 and an ordinary one the account's default; a
        // default above 1 leaves the type item as it is.
        std::uint8_t type;
        if (operation.montant == 0.0)
            type = mIsTitre != 0 ? 1 : defaults.debCred;
        else
            type = operation.montant > 0.0 ? 1 : 0;
        if (type <= 1)
            mType.SetDepRec(type);
        operation_fields::SetLoadedAmount(*mCompte, mMontant, operation.deviseOrigine, operation.montantOrigine,
                                          operation.montant);
        mFictive.SetValue(operation.fictive != 0);
    }

    if (multipleTVA)
        mTVA.SetMultiple();
    else
        mTVA.SetValue(static_cast<std::int16_t>(operation.tva));
    SetAmountText(mMontantTva, std::fabs(operation.montantTva));

    if (!keepAmounts) {
        mCheque.SetText(operation.noCheque);
        // Item values count from 1 while the stored status counts from 0, so status 2, reconciled,
        // is item 3.
        mStatus.SetValue(static_cast<std::int16_t>(operation.status + 1));
        mDatePointe.SetDate(operation.datePointe);
        mReleve.SetText(operation.releve);
    }
    mCategorie.SetValue(static_cast<std::int16_t>(operation.categorie));
    mTiers.SetValue(static_cast<std::int16_t>(operation.tiers));
    if (!fromCompletion) {
        mNoPiece.SetText(operation.noPiece);
        mDate.SetDate(operation.date);
        mMois.SetValue(static_cast<std::int16_t>(operation.mois));
    }

    // Only a new operation that is not a completion has the mode's rules applied. Otherwise the
    // mode is shown and remembered, and the record keeps its own cheque number, dates and transfer
    // destination.
    SetMode(operation.mode, mIsNew != 0 && !fromCompletion);

    Str255 shown;
    mLibelle.GetText(shown);
    if (!EqualPStrings(shown, operation.libelle, true))
        mLibelle.SetText(operation.libelle);

    const std::int16_t focus = focusNoPiece ? kNoPiece : kLibelle;
    // A number stored in the record is never replaced by a proposed one.
    if (operation.noCheque[0] != 0) {
        UpdateTitle(nullptr);
        if (!fromCompletion)
            SelectFocus(focus);
    } else if (fromCompletion) {
        // Lets the next SetMode run its rules even when the mode, status and type are the same as
        // before.
        mModeForced = 1;
        UpdateTitle(nullptr);
    } else {
        UpdateChequeNumber();
        UpdateTitle(nullptr);
        SelectFocus(focus);
    }
    // Comes last so that the caller's text wins over the loaded amount.
    if (amountText != nullptr && amountText[0] != 0)
        mMontant.SetText(amountText);
}

// A given text is taken as it stands. Otherwise a security operation is described by its quantity
// and security, and an ordinary one by whether it is new, duplicated or edited. A transfer
// destination that still exists is appended in each case.
void QLRCompteOperationDialog::UpdateTitle(ConstStringPtr text) {
    CPPString title;
    if (text != nullptr) {
        title.Assign(text);
    } else if (mIsTitre == 0 || mTitre == 0) {
        title = CPPString::FromStringList(kRulesDialogTexts, mIsDuplicate != 0 ? kDuplicateTitle
                                                        : mIsNew != 0     ? kNewTitle
                                                                          : kEditTitle);
    } else {
        Str255 name{};
        if (CPResourceSet* titres = mCompte->GetTitresSet(); titres != nullptr && titres->Exists(mTitre))
            titres->GetName(mTitre, name);
        // The order of the tests matters: a zero quantity means dividends even if the free box is
        // ticked, and the box in turn wins over buying or selling.
        std::int16_t entry;
        if (std::fabs(mQuantity) < kRulesZeroLimit)
            entry = kDividendes;
        else if (mFictive.GetValue())
            entry = kTitresGratuits;
        else
            entry = mType.GetValue() == 2 ? kAchatDe : kVenteDe;
        title = CPPString::FromStringList(kTexts, entry);
        Str255 quantity;
        QuantityText(mGroupe, mQuantity, quantity);
        ReplaceParam(title, 1, quantity);
        ReplaceParam(title, 2, name);
        // An empty label takes the description here, before the transfer suffix is added, so the
        // suffix never reaches the label. A label already present is kept.
        Str255 label;
        mLibelle.GetText(label);
        if (label[0] == 0)
            mLibelle.SetText(title);
    }
    CPResourceSet* targets = mCompte->GetTargetsSet();
    if (mVirementTarget != 0 && targets != nullptr && targets->Exists(static_cast<std::int16_t>(mVirementTarget))) {
        Str255 name;
        targets->GetName(static_cast<std::int16_t>(mVirementTarget), name);
        CPPString suffix = CPPString::FromStringList(kRulesDialogTexts, kVirementSuffix);
        // A destination is named by its account's file: the title reads the account's name.
        ReplaceParam(suffix, 1, WithoutCptExtension(name).GetPtr());
        title.Append(suffix);
    }
    title.CopyTo(mTitle);
    SetTitle(mTitle);
}

// Derives the reconciliation date from the operation's date, the payment mode and the type, so
// those items must be up to date before the call. Once the operation is reconciled the date is
// frozen, except in a kCaisse account, where it follows the operation's date. In import mode the
// downloaded date stays.
void QLRCompteOperationDialog::UpdatePointageDate(CPDate date) {
    if (IsReconciledShown()) {
        if (mCompte->GetType() == kCaisse)
            mDatePointe.SetDate(date);
        return;
    }
    if (mImportMode != 0)
        return;
    CPDate modeDate = date;
    mCompte->GetModeDate(date, static_cast<std::int16_t>(mMode.GetValue()), ShownType() == 1 ? 1 : 0, modeDate);
    mDatePointe.SetDate(modeDate);
}

// Proposes the next cheque number, but not for status 0 (item 1) or type 1. It reads the status,
// type and mode from their items, so callers set these first.
void QLRCompteOperationDialog::UpdateChequeNumber() {
    if (mStatus.GetValue() == 1 || ShownType() == 1)
        return;
    Str255 number;
    // The book found for the mode is remembered, and later calls continue in it until mChequier is
    // set back to 0.
    if (mChequier == 0) {
        std::int16_t book = 0;
        if (!mCompte->GetNextChequeForMode(static_cast<std::int16_t>(mMode.GetValue()), book, number))
            return;
        mChequier = static_cast<std::uint16_t>(book);
    } else if (!mCompte->GetNextChequeNumber(static_cast<std::int16_t>(mChequier), number)) {
        return;
    }
    operation_fields::SkipUsedChequeNumbers(*mCompte, static_cast<std::int16_t>(mChequier), number, mOperationID,
                                            false);
    Str255 shown;
    mCheque.GetText(shown);
    // A number that came with the downloaded operation wins over the proposal.
    if (mImportMode != 0 && shown[0] != 0)
        return;
    mCheque.SetText(number);
}

// Recomputes the VAT amount only when the rate or the amount differs from the last one seen, so
// that a VAT amount typed by hand survives a repeated choice; `forced` skips that test. A faulty
// amount formula changes nothing.
void QLRCompteOperationDialog::UpdateVAT(bool forced) {
    double amount = 0.0;
    if (!EvaluateField(mMontant, mCompte, amount))
        return;
    const auto rate = static_cast<std::uint16_t>(mTVA.GetValue());
    if (!forced && rate == mLastTVA && amount == mLastMontant)
        return;
    mLastTVA = rate;
    mLastMontant = amount;
    // Rate 0 leaves the VAT amount as shown.
    if (rate != 0)
        SetAmountText(mMontantTva,
                      std::fabs(mCompte->ComputeTVA(static_cast<std::int16_t>(rate), mSaisieHT.GetValue(), amount)));
}

// Follows the operation's date only while the user has not picked a month. The account's default
// must be a relative rule: with -3, a date in January gives 12, while a fixed default gives 0 and
// the field stays.
void QLRCompteOperationDialog::UpdateMonth(CPDate date) {
    if (mMonthByHand != 0)
        return;
    QLRCompteDefaultValues defaults;
    mCompte->GetDefaultValues(defaults);
    const std::int16_t month =
        RelativeMonth(static_cast<std::int16_t>(defaults.mois), static_cast<std::int16_t>(GetCPDateMonth(date)));
    if (month < 1 || month > 12)
        return;
    mMois.SetValue(month);
    mLastMonth = static_cast<std::uint16_t>(month);
}

void QLRCompteOperationDialog::SetDepRec(std::uint8_t type) {
    if (type == mLastType)
        return;
    // The item must change before the two updates below, since both read the type from it. An
    // existing cheque number is left alone.
    mType.SetDepRec(type);
    Str255 cheque;
    mCheque.GetText(cheque);
    if (cheque[0] == 0)
        UpdateChequeNumber();
    UpdatePointageDate(mDate.GetDate(false));
    mLastType = type;
}

// With `applying` false the mode is only shown and remembered. With it true, the reconciliation
// date, cheque number and transfer destination follow the mode, unless mode, status and type are
// all unchanged and no run was forced.
void QLRCompteOperationDialog::SetMode(std::uint16_t mode, bool applying) {
    mMode.SetValue(static_cast<std::int16_t>(mode));
    const auto status = static_cast<std::uint8_t>(mStatus.GetValue() - 1);
    const std::uint8_t type = ShownType();
    if (mode == mLastMode && status == mLastStatus && type == mLastType && mModeForced == 0)
        return;
    if (applying) {
        UpdatePointageDate(mDate.GetDate(false));
        if (status != 0) {
            std::int16_t book = 0;
            Str255 number;
            // The number read here only tells whether the mode has a cheque book.
            // UpdateChequeNumber then fetches it again from that book and passes over used ones.
            if (type == 0 && mCompte->GetNextChequeForMode(static_cast<std::int16_t>(mode), book, number)) {
                mChequier = static_cast<std::uint16_t>(book);
                UpdateChequeNumber();
            } else {
                mChequier = 0;
                if (mImportMode == 0)
                    mCheque.SetText(kRulesEmpty);
            }
        }
        std::int16_t target = 0;
        // A mode without a destination leaves the earlier one in place.
        if (mCompte->GetTargetForMode(static_cast<std::int16_t>(mode), target, mChoosePosition, true)) {
            mVirementTarget = static_cast<std::uint16_t>(target);
            UpdateTitle(nullptr);
        }
    }
    mLastMode = mode;
    mModeForced = 0;
}

// Moves the status and fills what the new one needs: status 0 and the ordinary ones want an
// operation date, status 2 a statement and a reconciliation date. Filled fields are not
// overwritten.
void QLRCompteOperationDialog::SetStatus(std::uint8_t status) {
    if (status == mLastStatus)
        return;
    const std::uint8_t former = mLastStatus;
    mStatus.SetValue(static_cast<std::int16_t>(status + 1));
    Str255 cheque;
    mCheque.GetText(cheque);
    if (status == 0) {
        Str255 next;
        // Clears the cheque number only if it is still the book's next one, that is, a mere
        // proposal. Any other number stays.
        if (mChequier != 0 && mCompte->GetNextChequeNumber(static_cast<std::int16_t>(mChequier), next) &&
            EqualPStrings(cheque, next, true))
            mCheque.SetText(kRulesEmpty);
        Str255 date;
        mDate.GetText(date);
        if (date[0] == 0) {
            mDate.SetDate(GetCurrentCPDate());
            mDate.SelectText();
        }
        mLastStatus = status;
        return;
    }
    // Status 0 takes no cheque number, so leaving it is the moment to propose one. The status item
    // is already set, as UpdateChequeNumber requires.
    if (former == 0 && cheque[0] == 0)
        UpdateChequeNumber();
    if (status == 2) {
        Str255 releve;
        mReleve.GetText(releve);
        if (releve[0] == 0)
            mReleve.SetText(mListPrefs.pointageReleve);
        Str255 pointe;
        mDatePointe.GetText(pointe);
        Str255 date;
        mDate.GetText(date);
        CPDate read = 0;
        // The operation's date serves as reconciliation date only if its text can be read as a
        // date.
        if (pointe[0] == 0 && TextToCPDate(date, read, false) && read != 0) {
            mDatePointe.SetDate(read);
            mDatePointe.SelectText();
        }
    } else {
        Str255 date;
        mDate.GetText(date);
        if (date[0] == 0) {
            mDate.SetDate(GetCurrentCPDate());
            mDate.SelectText();
        }
    }
    mLastStatus = status;
}

// Splits a signed quantity into its size and the type: above zero is a purchase, otherwise a sale.
// Both must be set before UpdateTitle, which reads them.
void QLRCompteOperationDialog::SetQuantity(double quantity) {
    mQuantity = std::fabs(quantity);
    SetDepRec(quantity > 0.0 ? 1 : 0);
    CPResourceSet* titres = mCompte->GetTitresSet();
    Titre titre;
    if (mTitre != 0 && titres != nullptr && titres->Exists(static_cast<std::int16_t>(mTitre)) &&
        titres->SafeGet(static_cast<std::int16_t>(mTitre), &titre, sizeof titre)) {
        // A reconciled amount must not move. Otherwise it is the quantity times the buying or
        // selling price: 10 at a coursAchat of 25.5 gives 255, and -10 takes coursVente instead.
        if (!IsReconciledShown()) {
            const double price = quantity > 0.0 ? titre.coursAchat : titre.coursVente;
            Str255 text;
            DoubleToPString(text, -1, false, std::fabs(mQuantity * price));
            mMontant.SetText(text);
            mMontant.SelectText();
        }
        UpdateTitle(nullptr);
    } else {
        // Without a readable security there is no name to show, so a general purchase or sale
        // title is passed in.
        UpdateTitle(CPPString::FromStringList(kTexts, quantity > 0.0 ? kAchatTitres : kVenteTitres));
    }
}

// Asks again until the text is a number or the prompt is given up; an empty text is refused like a
// wrong one. Giving up leaves the quantity untouched.
bool QLRCompteOperationDialog::AskQuantity() {
    Str255 text;
    QuantityText(mGroupe, mQuantity, text);
    for (;;) {
        if (!AskTextRes(kRulesQuestions, kAskQuantity, text))
            return false;
        double quantity = 0.0;
        if (text[0] != 0 && PStringToDouble(text, quantity)) {
            SetQuantity(quantity);
            return true;
        }
        ShowWarningAlertRes(kErrors, kBadQuantity);
    }
}

// Both formulas must evaluate before the editor opens. The VAT field changes only if the editor is
// accepted, and then shows the total of the lines.
bool QLRCompteOperationDialog::EditMultipleVAT(CPArray_T<QLRTVAMultipleItem>& lines, CPFunctionsProvider* functions) {
    double amount = 0.0;
    if (!EvaluateField(mMontant, mCompte, amount))
        return false;
    double tva = 0.0;
    if (!EvaluateField(mMontantTva, functions, tva))
        return false;
    // With the last rate at 0, choosing a single rate afterwards counts as a change and UpdateVAT
    // recomputes. This holds even if the editor is cancelled.
    mLastTVA = 0;
    mLastMontant = amount;
    double total = 0.0;
    double shownAmount = std::fabs(amount);
    if (!GetEditorServices().EditMultipleTVADialog(mGroupe, mCompte->GetTauxTVASet(), lines, total, shownAmount,
                                                   std::fabs(tva), std::fabs(amount)))
        return false;
    SetAmountText(mMontantTva, std::fabs(total));
    return true;
}

// Fills the dialog from a predefined operation, setting most items directly and then running the
// dependent rules once. In import mode the downloaded type, amount and status are kept.
bool QLRCompteOperationDialog::ApplyPredefined(const OpPredefinie& predefined, bool askAmount) {
    CPDate date = predefined.date;
    if (predefined.askForDate != 0)
        date = mImportMode != 0 ? mDate.GetDate(false) : GetCurrentCPDate();

    Str255 amount{};
    if (mImportMode != 0 || predefined.askForMontant == 0) {
        // The amount is settled before any item changes, so that refusing the prompt returns false
        // with the dialog untouched.
        CopyPString(amount, predefined.montant, 255);
    } else if (askAmount && (!AskTextRes(kRulesQuestions, kAskAmount, amount) || amount[0] == 0)) {
        Beep();
        return false;
    }

    const std::int16_t month = MonthOfRule(predefined.mois, GetCPDateMonth(date));

    if (mImportMode == 0) {
        // The type shown before is kept as the last one, so a later SetDepRec with a different new
        // type still runs its rules.
        const std::uint8_t shown = mType.GetDepRec();
        if (predefined.debCred <= 1)
            mType.SetDepRec(predefined.debCred);
        mMontant.SetText(amount);
        if (!IsReconciledShown())
            mStatus.SetValue(static_cast<std::int16_t>(predefined.status + 1));
        mLastType = shown;
    }

    mDate.SetDate(date);
    mFictive.SetValue(predefined.fictive != 0);
    mMode.SetValue(static_cast<std::int16_t>(predefined.mode));
    if (month != 0)
        mMois.SetValue(month);
    mCategorie.SetValue(static_cast<std::int16_t>(predefined.categorie));
    mTVA.SetValue(static_cast<std::int16_t>(predefined.tva));
    mTiers.SetValue(static_cast<std::int16_t>(predefined.tiers));
    // These items were set without SetMode or SetStatus, so their values are recorded here by
    // hand. Clearing the book makes UpdateChequeNumber look up the one of the new mode.
    mLastMode = predefined.mode;
    mLastStatus = predefined.status;
    mLastTVA = predefined.tva;
    mChequier = 0;
    mVirementTarget = 0;

    // Emptied first because UpdateChequeNumber keeps a shown number in import mode, and so that no
    // old number remains when the mode has no book.
    mCheque.SetText(kRulesEmpty);
    UpdateChequeNumber();
    // The test is needed although UpdatePointageDate checks import mode itself: for a reconciled
    // operation in a kCaisse account it sets the date before reaching that check.
    if (mImportMode == 0)
        UpdatePointageDate(date);
    UpdateVAT(false);

    Str255 label;
    CopyPString(label, predefined.libelle, 255);
    QLRDicoVariables dico(mCompte, *mCompte);
    operation_fields::ExpandLabel(label, &dico);
    // Set before UpdateTitle, which would fill an empty label with a security's title.
    mLibelle.SetText(label);

    // A destination named by the predefined operation wins; only without one is the payment mode
    // asked.
    std::int16_t target = static_cast<std::int16_t>(predefined.virement);
    if (target == 0 && !mCompte->GetTargetForMode(static_cast<std::int16_t>(predefined.mode), target,
                                                   mChoosePosition, true))
        target = 0;
    mVirementTarget = static_cast<std::uint16_t>(target);
    UpdateTitle(nullptr);

    // The cursor goes to what the user still has to supply: the date first, then the amount,
    // otherwise the label.
    if (predefined.askForDate != 0)
        mDate.SelectText();
    else if (predefined.askForMontant != 0 && mImportMode == 0)
        mMontant.SelectText();
    else
        mLibelle.SelectText();
    return true;
}
