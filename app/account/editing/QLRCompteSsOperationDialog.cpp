/*
 * Runs the modal editor for one split line of an operation. Run prepares the formula and variable
 * providers, loads the line, then loops on actions until Accept succeeds or the dialog is
 * dismissed. Amounts are shown as a magnitude with a separate type: LoadSplitLine takes the sign
 * off and Accept puts it back. UpdateVAT keeps the VAT item in step with amount and rate, using
 * mLastMontant and mLastTVA to tell whether either has changed. Predefined lines, whether passed
 * in by the caller, picked from a list or taken from the pop-up, all go through ApplyPredefinedID.
 */
#include "app/account/editing/QLRCompteSsOperationDialog.h"

#include "app/account/editing/QLROperationFields.h"
#include "documents/account/QLRCompte.h"
#include "documents/account/QLRCompteProviders.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/core/SystemHelpers.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "framework/storage/sets/CPResourceSetChoice.h"
#include "model/records/ViewPreferenceRecords.h"

#include <cmath>

namespace {

constexpr unsigned char kSplitEmpty[1] = {0};
constexpr std::int16_t kVATMenu = 13;
constexpr std::int16_t kSplitMonthsMenu = 14;
constexpr std::int16_t kSplitCategoriesMenu = 16;
constexpr std::int16_t kSplitPredefinedMenu = 27;
constexpr std::int16_t kSplitTiersMenu = 58;

// String list 443: the titles.
constexpr std::int16_t kSplitDialogTexts = 443;
constexpr std::int16_t kSplitNewTitle = 5;
constexpr std::int16_t kSplitDuplicateTitle = 6;
constexpr std::int16_t kSplitEditTitle = 7;
// String list 353 entry 4: "Veuillez entrer le montant :".
constexpr std::int16_t kSplitQuestions = 353;
constexpr std::int16_t kSplitAskAmount = 4;

// Month values relative to the parent operation, resolved by ApplyPredefined. The stored month is
// cast to a signed 16-bit value before the comparison, so a field holding 0xFFFF reads as -1.
constexpr std::int16_t kSplitNextMonth = -1;
constexpr std::int16_t kSplitSameMonth = -2;
constexpr std::int16_t kSplitPreviousMonth = -3;

// The predefined lines' pop-up reads as their set is named ("Sous-opérations prédéfinies"): its
// menu's name is a resource's, not a text.
CPPString SetTitleOf(CPResourceSet* set) {
    // Zeroed so that an account without the set yields an empty title.
    Str255 title{};
    if (set != nullptr)
        set->GetTypeName(title);
    return CPPString::FromPString(title);
}

}  // namespace

// The account is dereferenced here, so it must not be null. Items start empty because Run loads
// the line later, and the set combos share mChoosePacked by address, which Run fills before the
// loop.
QLRCompteSsOperationDialog::QLRCompteSsOperationDialog(QLRUserPreferences* groupe, QLRCompte* compte,
                                                       Point* choosePosition)
    : CPDialog(kDialogID, nullptr, kOk, kCancel),
      mGroupe(groupe),
      mCompte(compte),
      mChoosePosition(choosePosition),
      mLibelle(this, kLibelle, *compte),
      mType(this, kType, kTypeArrow, 0),
      mMontant(this, kMontant, kSplitEmpty, false, 255),
      mTVA(this, kTVA, kTVAArrow, kVATMenu, compte->GetTauxTVASet(), 0, false, false, false, false, &mChoosePacked),
      mMontantTva(this, kMontantTva, kSplitEmpty, false, 255),
      mMontantTvaShown(this, kMontantTvaShown, true),
      mSaisieHT(this, kSaisieHT, false),
      mSeparator(this, kSeparator, true),
      mCategorie(this, kCategorie, kCategorieArrow, kSplitCategoriesMenu, compte->GetCategoriesSet(), 0, false, false,
                 false, false, &mChoosePacked),
      mMois(this, kMois, kMoisArrow, kSplitMonthsMenu, 1, nullptr),
      mTiers(this, kTiers, kTiersArrow, kSplitTiersMenu, compte->GetTiersSet(), 0, false, false, false, false,
             &mChoosePacked),
      mPredefinies(this, kPredefinedPopUp, kSplitPredefinedMenu, SetTitleOf(compte->GetSsOpPredsSet()),
                   compte->GetSsOpPredsSet()) {}

QLRCompteSsOperationDialog::~QLRCompteSsOperationDialog() = default;

// Closes the gap left by the VAT items: what lies below moves up by the distance between the type
// and VAT rows, and the window shrinks by as much. With rows 24 apart, everything moves by -24.
// The flag makes a second call do nothing, since shifting twice would run the rows into each
// other.
void QLRCompteSsOperationDialog::HideVATRow() {
    if (mTVAHidden != 0)
        return;
    mTVAHidden = 1;
    ShowItems(kTVATitle, kSaisieHT, false);
    const std::int16_t dv = GetItemVOffset(kType, kTVA);
    MoveItemsBy(kTVATitle, kPredefinedPopUp, 0, static_cast<std::int16_t>(-dv));
    MoveItemsBy(kOk, kPredefined, 0, static_cast<std::int16_t>(-dv));
    ResizeBy(0, static_cast<std::int16_t>(-dv));
}

// Returns true once Accept has filled split, and false when the dialog is dismissed or has no
// controller. A non-zero predefinedID is applied before the first wait for the user.
bool QLRCompteSsOperationDialog::Run(bool isNew, bool isDuplicate, const Operation& parent,
                                     std::int16_t predefinedID, SousOperation& split) {
    if (GetController() == nullptr)
        return false;
    // An existing line is already counted in the parent's montantSousOp, while a new one adds
    // nothing yet.
    const double own = isNew ? 0.0 : split.montant;
    // Each provider is given a raw pointer to the one before it, so this order of creation matters
    // and the earlier ones must stay alive while the later ones are used.
    mOperationFunctions = std::make_unique<QLROperationFunctions>(mCompte, parent);
    mFunctions = std::make_unique<QLRSsOperationFunctions>(mOperationFunctions.get(), parent, split, own);
    mOperationVariables = std::make_unique<QLROperationVariables>(mCompte, *mCompte, parent);
    mVariables = std::make_unique<QLRSsOperationVariables>(mOperationVariables.get(), parent, split);
    mDicoVariables = std::make_unique<QLRDicoVariables>(mVariables.get(), *mCompte);
    // Destroys the button of a previous run first; otherwise the new one would be built while the
    // old one still held the same item.
    mDico.reset();
    mDico = std::make_unique<QLRVariablesButtonItem>(this, kDico, kLibelle, mDicoVariables.get(),
                                                     mCompte->GetDicoSet(), mDicoProposal, &mChoosePacked);
    QLRDialogPointPosition position(this, mGroupe->GetSousOperationDialogPosition());
    mChoosePacked = PackDialogPoint(*mChoosePosition);
    // Unpacks the chooser position back to the caller's point on every return after this one.
    struct ChooseWriter {
        QLRCompteSsOperationDialog& dialog;
        ~ChooseWriter() { UnpackDialogPoint(dialog.mChoosePacked, *dialog.mChoosePosition); }
    } chooseWriter{*this};

    // What this line would have to be for the splits to add up to the parent. With a parent of
    // -100, splits totalling -70 and this line at -30, the others make -40 and the result is -100
    // + 70 - 30 = -60.
    mComplement = parent.montant - parent.montantSousOp + own;
    mHasTVA = mCompte->HasTVA();
    mIsTitre = parent.isATitre != 0;
    QLRCompteListPrefs prefs;
    operation_fields::ReadListPrefs(*mCompte, prefs);
    mPendingPredefined = predefinedID;

    SetTitle(CPPString::FromStringList(kSplitDialogTexts, isDuplicate ? kSplitDuplicateTitle : isNew ? kSplitNewTitle : kSplitEditTitle));
    mSaisieHT.SetValue(false);
    ShowItems(kAffectationTitle, kAffectationArrow, false);
    ShowItems(kAffaireTitle, kAffaireArrow, false);
    if (mIsTitre || !mHasTVA)
        HideVATRow();
    if (mIsTitre) {
        // Cleared before LoadSplitLine so that the hidden VAT items load as zero, which Accept
        // then reads back.
        split.tva = 0;
        split.montantTva = 0.0;
    }

    LoadSplitLine(parent, split, false);
    Show();
    // Completion is offered only for a new line with an empty label, and only if the list
    // preference allows it.
    mLibelle.SetCompletion(prefs.saisieRapide != 0 && isNew && split.libelle[0] == 0, false, parent, split);
    mLibelle.SetSavedRecords(parent, split);
    mProposedType = mComplement < 0.0 ? 0 : 1;

    // No item has been used yet, so the first action triggers no leaving step.
    std::int16_t previous = -1;
    for (;;) {
        Str255 zero;
        operation_fields::FormatAmount(*mCompte, 0.0, zero);
        mMontantTvaShown.SetText(zero);
        if (mHasTVA && !mIsTitre && mTVAHidden == 0) {
            // Exactly one of the two VAT amounts is visible: the editable one for a typed rate,
            // the fixed one for the others. Checked on each pass because the last action may have
            // changed the rate.
            const bool typed = operation_fields::IsTypedVATRate(*mCompte, mTVA.GetValue());
            ShowItem(kMontantTva, typed);
            ShowItem(kMontantTvaShown, !typed);
        }

        // A pending predefined line is handled as if its button had been pressed, without waiting.
        // Its case clears the pending id, otherwise the loop would never wait again.
        const std::int16_t item = mPendingPredefined != 0 ? static_cast<std::int16_t>(kPredefined) : WaitForAction();
        if (item == -1)
            continue;
        if (item != previous) {
            // Moving from the amount to another item refreshes the VAT before that item is
            // handled, so OK reads a current figure. Cancel skips this, as the values are about to
            // be dropped.
            if (previous == kMontant && item != kCancel)
                UpdateVAT(false);
            if (previous == kLibelle)
                mLibelle.SetAutoComplete(false, false);
        }
        previous = item;

        switch (item) {
        case kOk:
            if (Accept(split))
                return true;
            break;
        case kPredefined: {
            std::int16_t id = mPendingPredefined;
            if (id == 0) {
                CPResourceSet* preds = mCompte->GetSsOpPredsSet();
                Str255 title;
                if (preds == nullptr ||
                    !ChooseResourceSetRecord(preds->GetTypeName(title), *preds, id, false, &mChoosePacked))
                    id = 0;
            }
            // When the chooser gives nothing the id is 0: no field changes, but the label's
            // completion state is still reset.
            ApplyPredefinedID(id, parent, split);
            mPendingPredefined = 0;
            break;
        }
        case kDico:
            // Must come before HandleAction, because the dictionary button was built on this
            // buffer.
            mLibelle.GetSelectedText(mDicoProposal);
            if (HandleAction(item))
                return false;
            break;
        case kComplement:
            // The amount takes the magnitude and the type carries the sign: a complement of -60
            // shows 60 with type 0.
            operation_fields::SetAmount(*mCompte, mMontant, std::fabs(mComplement));
            mType.SetDepRec(mProposedType);
            break;
        case kTVA:
        case kTVAArrow:
            // The arrow is handled as its combo, so both lead to the same rate check.
            if (HandleAction(kTVA))
                return false;
            if (static_cast<std::uint16_t>(mTVA.GetValue()) != mLastTVA) {
                UpdateVAT(false);
                // UpdateVAT returns before recording the rate when the amount cannot be evaluated,
                // so it is recorded here as well.
                mLastTVA = static_cast<std::uint16_t>(mTVA.GetValue());
            }
            break;
        case kSaisieHT:
            if (HandleAction(item))
                return false;
            // Forced, because the box changes the result while amount and rate stay the same.
            UpdateVAT(true);
            break;
        case kPredefinedPopUp:
            if (mPredefinies.HasRecords())
                ApplyPredefinedID(mPredefinies.TakeChoice(), parent, split);
            break;
        default:
            if (HandleAction(item))
                return false;
            break;
        }
    }
}

// An id of 0, an account without the set or a record that cannot be read leaves the items alone.
// Completion is switched off and the saved records are set again in every case.
void QLRCompteSsOperationDialog::ApplyPredefinedID(std::int16_t id, const Operation& parent,
                                                   const SousOperation& split) {
    CPResourceSet* preds = mCompte->GetSsOpPredsSet();
    SousOpPredefinie predefined;
    if (id != 0 && preds != nullptr && preds->SafeGet(id, &predefined, sizeof predefined))
        ApplyPredefined(parent, predefined);
    mLibelle.SetAutoComplete(false, false);
    mLibelle.SetSavedRecords(parent, split);
}

// Both formulas are evaluated before the first write to split, so a false result leaves the line
// untouched and the dialog open.
bool QLRCompteSsOperationDialog::Accept(SousOperation& split) {
    using operation_fields::EvaluateField;
    using operation_fields::kFormulaErrorOnAccept;
    if (!ValidateAllItems())
        return false;
    const std::uint8_t type = mType.GetDepRec();
    double amount = 0.0;
    if (!EvaluateField(mMontant, mFunctions.get(), amount, operation_fields::kDialogTexts, kFormulaErrorOnAccept))
        return false;
    const auto rate = static_cast<std::uint16_t>(mTVA.GetValue());
    double tva = 0.0;
    if (!EvaluateField(mMontantTva, mFunctions.get(), tva, operation_fields::kDialogTexts, kFormulaErrorOnAccept))
        return false;
    // The amount was entered without VAT, so the VAT is added: 100 with 20 of VAT becomes 120. The
    // item is rewritten and the box cleared so that a later reading does not add it twice. This
    // precedes ReadForeignAmount, which reads the same item.
    if (mSaisieHT.GetValue()) {
        amount += tva;
        operation_fields::SetAmount(*mCompte, mMontant, amount);
        mSaisieHT.SetValue(false);
    }
    double foreign = 0.0;
    OSType code = 0;
    operation_fields::ReadForeignAmount(*mCompte, mMontant, foreign, code);
    // When the currency read is the account's own, the figure read with it is used as the amount.
    if (code != 0 && code == mCompte->GetDevise())
        amount = foreign;

    // Type 1 is positive and anything else negative: 45.50 with type 0 is stored as -45.50.
    // Amount, original amount and VAT share the sign.
    const double sign = type == 1 ? 1.0 : -1.0;
    split.montant = sign * amount;
    split.montantOrigine = sign * foreign;
    split.montantTva = sign * tva;
    split.deviseOrigine = code;
    split.categorie = static_cast<std::uint16_t>(mCategorie.GetValue());
    split.mois = static_cast<std::uint16_t>(mMois.GetValue());
    split.tva = rate;
    split.tiers = static_cast<std::uint16_t>(mTiers.GetValue());

    Str255 label;
    mLibelle.GetText(label);
    // Expanded before the cut to 99 characters, since expansion can change the length.
    operation_fields::ExpandLabel(label, mVariables.get());
    CopyPString(split.libelle, label, 99);

    // Rounds to the account's decimals last, so the stored values carry no more digits than it
    // uses: with two decimals, 12.346 becomes 12.35.
    const int decimals = mCompte->GetNumberFormat().decimales;
    split.montant = RoundDouble(decimals, split.montant);
    split.montantOrigine = RoundDouble(decimals, split.montantOrigine);
    split.montantTva = RoundDouble(decimals, split.montantTva);
    return true;
}

// With fromCompletion set, the month already in the dialog is kept and the label is not selected.
void QLRCompteSsOperationDialog::LoadSplitLine(const Operation& parent, const SousOperation& split,
                                               bool fromCompletion) {
    // Starting values for UpdateVAT: until amount or rate differs from them, the stored VAT is not
    // recomputed.
    mLastMontant = std::fabs(split.montant);
    mLastTVA = split.tva;
    std::uint8_t type;
    // A zero amount has no sign, so the type follows the parent. A parent that is itself 0 gives
    // type 1 when isATitre is set and type 0 otherwise.
    if (split.montant == 0.0)
        type = (parent.isATitre != 0 ? parent.montant >= 0.0 : parent.montant > 0.0) ? 1 : 0;
    else
        type = split.montant > 0.0 ? 1 : 0;
    operation_fields::SetLoadedAmount(*mCompte, mMontant, split.deviseOrigine, split.montantOrigine, split.montant);
    mLibelle.SetText(split.libelle);
    mType.SetDepRec(type);
    mCategorie.SetValue(static_cast<std::int16_t>(split.categorie));
    if (!fromCompletion)
        mMois.SetValue(static_cast<std::int16_t>(split.mois));
    mTVA.SetValue(static_cast<std::int16_t>(split.tva));
    operation_fields::SetAmount(*mCompte, mMontantTva, std::fabs(split.montantTva));
    mTiers.SetValue(static_cast<std::int16_t>(split.tiers));
    if (!fromCompletion)
        mLibelle.SelectText();
}

// Returns false before any item has changed if the amount is asked for and the prompt is cancelled
// or left empty.
bool QLRCompteSsOperationDialog::ApplyPredefined(const Operation& parent, const SousOpPredefinie& predefined) {
    Str255 amount{};
    if (predefined.askForMontant == 0) {
        CopyPString(amount, predefined.montant, 255);
    } else if (!AskTextRes(kSplitQuestions, kSplitAskAmount, amount) || amount[0] == 0) {
        Beep();
        return false;
    }
    // A debCred of 0 or 1 is used directly; a larger value means the type follows the sign of the
    // parent.
    const std::uint8_t type =
        predefined.debCred <= 1 ? predefined.debCred : static_cast<std::uint8_t>(parent.montant > 0.0 ? 1 : 0);
    // The item's value is the type plus one, so type 0 selects 1 and type 1 selects 2.
    mType.SetValue(static_cast<std::int16_t>(type + 1));

    // Relative months wrap around the year: next month after 12 gives 13 and becomes 1, previous
    // month before 1 gives 0 and becomes 12. Other values are used as stored.
    std::int16_t month = static_cast<std::int16_t>(predefined.mois);
    const auto parentMonth = static_cast<std::int16_t>(parent.mois);
    if (month == kSplitNextMonth)
        month = static_cast<std::int16_t>(parentMonth + 1 == 13 ? 1 : parentMonth + 1);
    else if (month == kSplitSameMonth)
        month = parentMonth;
    else if (month == kSplitPreviousMonth)
        month = static_cast<std::int16_t>(parentMonth - 1 == 0 ? 12 : parentMonth - 1);

    mMontant.SetText(amount);
    mMois.SetValue(month);
    // A non-zero opCategorie takes the parent's category in place of the predefined one.
    mCategorie.SetValue(static_cast<std::int16_t>(predefined.opCategorie != 0 ? parent.categorie
                                                                              : predefined.categorie));
    mTVA.SetValue(static_cast<std::int16_t>(predefined.tva));
    mTiers.SetValue(static_cast<std::int16_t>(parent.tiers));
    mLastTVA = predefined.tva;
    UpdateVAT(false);

    Str255 label;
    CopyPString(label, predefined.libelle, 255);
    // Expanded here with the account only; Accept expands the label again with the split's own
    // variables.
    operation_fields::ExpandLabel(label, mCompte);
    mLibelle.SetText(label);
    mLibelle.SelectText();
    return true;
}

// Leaves the VAT item and the remembered values alone if the amount cannot be evaluated. A forced
// call skips the comparison, for changes that show in neither amount nor rate.
void QLRCompteSsOperationDialog::UpdateVAT(bool forced) {
    double amount = 0.0;
    if (!operation_fields::EvaluateField(mMontant, mFunctions.get(), amount, operation_fields::kErrorsList,
                                         operation_fields::kFormulaError))
        return;
    const auto rate = static_cast<std::uint16_t>(mTVA.GetValue());
    // Returning here also preserves a VAT amount typed by hand as long as amount and rate stay the
    // same.
    if (!forced && rate == mLastTVA && amount == mLastMontant)
        return;
    mLastTVA = rate;
    mLastMontant = amount;
    // Rate 0 means no VAT and needs no computation. The sign is dropped because Accept applies it
    // from the type.
    const double tva =
        rate != 0 ? std::fabs(mCompte->ComputeTVA(static_cast<std::int16_t>(rate), mSaisieHT.GetValue(), amount))
                  : 0.0;
    operation_fields::SetAmount(*mCompte, mMontantTva, tva);
}
