#pragma once
// The operation dialog (1201): one operation of an account entered, duplicated, edited or
// completed from downloaded bank data. It fills its items from the caller's record, keeps them
// consistent with one another as the user acts (the field rules), checks and writes them back on
// acceptance; the caller stores the operation. One dialog object serves a whole action and keeps
// its layout changes and its "last" values from one run to the next.

#include "app/account/editing/QLROpLibelleTextItem.h"
#include "app/account/editing/QLROperationDialogItems.h"
#include "documents/account/QLRCompte.h"
#include "framework/dialogs/CPDialog.h"
#include "framework/dialogs/CPDialogComboItem.h"
#include "framework/dialogs/CPDialogGroupItem.h"
#include "framework/dialogs/CPDialogPopUpItem.h"
#include "framework/dialogs/CPDialogTextItem.h"
#include "model/records/OperationRecords.h"
#include "model/records/ViewPreferenceRecords.h"

#include <cstdint>
#include <memory>

class QLRUserPreferences;
class QLROperationFunctions;
class QLROperationVariables;
class QLRDicoVariables;
struct OpPredefinie;

// The account's predefined operations in a pop-up titled by its first entry, which it shows again
// once a choice was read.
class QLRPredefinedPopUpItem : public CPDialogPopUpItem {
public:
    QLRPredefinedPopUpItem(CPDialog* dialog, std::int16_t index, std::int16_t menuID, ConstStringPtr title,
                           CPResourceSet* set);

    bool HasRecords() const { return CountItems() > 1; }
    // The record of the entry chosen, 0 for the title; the title is shown again.
    std::int16_t TakeChoice();

private:
    CPResourceSet* mSet;
};

class QLRCompteOperationDialog : public CPDialog {
public:
    static constexpr std::int32_t kDialogID = 1201;
    // Ends a turn by itself while a predefined operation given to Run waits.
    static constexpr std::int16_t kApplyPredefined = 100;

    // `choosePosition`: where the choosers opened from the dialog go, kept by the group.
    QLRCompteOperationDialog(QLRUserPreferences* groupe, QLRCompte* compte, Point* choosePosition);
    ~QLRCompteOperationDialog() override;

    // True when the user accepted the operation, written into `operation`. `continueFlag` in: the
    // caller can add split lines; out: it is to (split lines asked for, or a predefined operation's
    // to make, `splitPredID` naming it). The optional ones may be null: the multiple-VAT flag and
    // lines, the amount text (in: shown after loading; out: the amount typed when a predefined
    // operation's split lines are to be made) and the navigation (-1 after "<", +1 after ">",
    // which are enabled only when it is given).
    bool Run(bool isNew, bool isDuplicate, bool importMode, std::int16_t predefinedID, std::uint32_t operationID,
             Operation& operation, std::uint8_t& continueFlag, std::uint8_t& splitFlag, std::uint16_t& splitPredID,
             std::uint8_t* multipleTVA = nullptr, CPArray_T<QLRTVAMultipleItem>* multipleLines = nullptr,
             StringPtr amountText = nullptr, std::int16_t* navigation = nullptr);

    // ---- The field rules ----
    void LoadOperation(const Operation& operation, bool fromCompletion, bool focusNoPiece, ConstStringPtr amountText,
                       bool multipleTVA);
    // None: the title of the dialog's state.
    void UpdateTitle(ConstStringPtr text);
    void UpdatePointageDate(CPDate date);
    void UpdateChequeNumber();
    void UpdateVAT(bool forced);
    void UpdateMonth(CPDate date);
    void SetDepRec(std::uint8_t type);
    void SetMode(std::uint16_t mode, bool applying);
    void SetStatus(std::uint8_t status);
    void SetQuantity(double quantity);
    bool AskQuantity();
    bool EditMultipleVAT(CPArray_T<QLRTVAMultipleItem>& lines, CPFunctionsProvider* functions);
    bool ApplyPredefined(const OpPredefinie& predefined, bool askAmount);

    // For the tests and the completion: the items by what they hold.
    QLROpLibelleTextItem& LabelItem() { return mLibelle; }
    bool IsVATRowHidden() const { return mTVAHidden != 0; }

private:
    enum : std::int16_t {
        kOk = 1,
        kCancel = 2,
        kSplit = 3,
        kPrevious = 4,
        kNext = 5,
        kNoPieceTitle = 6,
        kNoPiece = 7,
        kLibelleTitle = 8,
        kLibelle = 9,
        kDico = 10,
        kDate = 12,
        kType = 13,
        kTypeArrow = 14,
        kMontant = 16,
        kMontantShown = 17,
        kFictive = 18,
        kQuantity = 19,
        kTVATitle = 20,
        kTVA = 21,
        kTVAArrow = 22,
        kMontantTva = 24,
        kMontantTvaShown = 25,
        kSaisieHT = 26,
        kModeTitle = 27,
        kMode = 28,
        kModeArrow = 29,
        kCheque = 31,
        kVirement = 32,
        kSeparator = 33,
        kStatus = 35,
        kStatusArrow = 36,
        kCategorie = 38,
        kMoisTitle = 40,
        kMois = 41,
        kMoisArrow = 42,
        kAffectationTitle = 43,
        kAffectationArrow = 45,
        kTiersTitle = 46,
        kTiers = 47,
        kTiersArrow = 48,
        kAffaireTitle = 49,
        kAffaireArrow = 51,
        kLowerSeparator = 52,
        kPointeBanque = 53,
        kPointeEstimee = 54,
        kDatePointe = 55,
        kReleve = 57,
        kPredefinies = 58,
        kPanelFirst = 59,
        kPanelSecond = 60,
    };

    // The turn's parts.
    void Refresh();
    // False keeps the dialog open: the item then becomes `item`.
    bool LeaveField(std::int16_t previous, std::int16_t& item);
    // True ends the run with `accepted`.
    bool React(std::int16_t item, bool& accepted);
    bool Accept(std::int16_t item);
    // Whether the predefined operation was applied and the run is to end accepted.
    bool ApplyPredefinedID(std::int16_t id, bool& ends);

    // Layout changes made once per dialog object.
    void HideNoPiece();
    void HideExtraRows();
    void HideVATRow();

    // Helpers over the items and the records.
    bool HasVAT() const { return mHasTVA; }
    bool IsReconciledShown() const { return mStatus.GetValue() == 3; }
    std::uint8_t ShownType() const { return mType.GetDepRec(); }
    void FormatAmount(double value, StringPtr text) const;
    void SetAmountText(CPDialogTextItem& field, double value);
    // The field's text as a formula; on a fault the faulty part is selected and told.
    bool EvaluateField(CPDialogTextItem& field, CPFunctionsProvider* functions, double& value);
    std::int16_t MonthOfRule(std::uint16_t rule, std::uint16_t month) const;
    void SelectFocus(std::int16_t index);

    QLRUserPreferences* mGroupe;
    QLRCompte* mCompte;
    Point* mChoosePosition;
    // The packed form the items' choosers read, taken from the point at each run.
    std::uint32_t mChoosePacked = 0xFFFFFFFFu;

    CPDialogTextItem mNoPiece;
    QLROpLibelleTextItem mLibelle;
    CPDialogDateTextItem mDate;
    QLRDepRecComboItem mType;
    CPDialogTextItem mMontant;
    CPDialogStaticTextItem mMontantShown;
    CPDialogCheckBox mFictive;
    CPDialogButton mQuantityButton;
    QLROpTVASetComboItem mTVA;
    CPDialogTextItem mMontantTva;
    CPDialogStaticTextItem mMontantTvaShown;
    CPDialogCheckBox mSaisieHT;
    CPResourceSetComboItem mMode;
    CPDialogTextItem mCheque;
    CPDialogCheckBox mVirement;
    CPDialogLineItem mSeparator;
    QLROpStatusComboItem mStatus;
    CPResourceSetComboItem mCategorie;
    CPMonthsComboItem mMois;
    CPResourceSetComboItem mTiers;
    CPDialogLineItem mLowerSeparator;
    CPDialogDateTextItem mDatePointe;
    CPDialogTextItem mReleve;
    QLRPredefinedPopUpItem mPredefinies;

    // Per run: the record the providers read, the providers and the "Dico" button over them.
    Operation mWorking;
    std::unique_ptr<QLROperationFunctions> mFunctions;
    std::unique_ptr<QLROperationVariables> mVariables;
    std::unique_ptr<QLRDicoVariables> mDicoVariables;
    std::unique_ptr<QLRVariablesButtonItem> mDico;
    Str255 mDicoProposal{};

    // The state.
    std::uint8_t mIsNew = 0;
    std::uint8_t mIsDuplicate = 0;
    std::uint8_t mImportMode = 0;
    std::uint8_t mNoPieceHidden = 0;
    std::uint8_t mTVAHidden = 0;
    std::uint8_t mExtraRowsHidden = 0;
    Str255 mTitle{};
    double mLastMontant = 0.0;
    std::uint16_t mLastMode = 0;
    std::uint8_t mLastType = 2;
    std::uint8_t mLastStatus = 0xFF;
    std::uint16_t mLastTVA = 0;
    std::uint16_t mLastMonth = 0;
    std::uint8_t mModeForced = 0;
    std::uint16_t mChequier = 0;
    std::uint16_t mVirementTarget = 0;
    std::uint8_t mIsTitre = 0;
    std::uint16_t mTitre = 0;
    double mQuantity = 0.0;
    std::uint8_t mMonthByHand = 0;

    // What the run was given.
    bool mHasTVA = false;
    bool mHasNoPiece = false;
    std::uint8_t mContinueIn = 0;
    std::int16_t* mNavigation = nullptr;
    std::uint8_t* mMultipleTVAFlag = nullptr;
    CPArray_T<QLRTVAMultipleItem>* mMultipleLinesOut = nullptr;
    CPArray_T<QLRTVAMultipleItem> mMultipleLines;
    StringPtr mAmountTextOut = nullptr;
    std::uint32_t mOperationID = 0;
    Operation* mRecord = nullptr;
    std::uint8_t* mContinue = nullptr;
    std::uint8_t* mSplitFlag = nullptr;
    std::uint16_t* mSplitPredID = nullptr;
    std::int16_t mPendingPredefined = 0;
    unsigned char mStartReleve[6] = {};
    QLRCompteListPrefs mListPrefs{};
};
