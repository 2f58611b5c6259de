#pragma once
// The split-line dialog (1202): one split line of an operation entered or edited, with its
// complement, a predefined split line to apply and label completion over the account's split
// lines. The caller stores the line; one dialog object serves a series of lines of one operation.

#include "app/account/editing/QLRCompteOperationDialog.h"
#include "app/account/editing/QLROpLibelleTextItem.h"
#include "app/account/editing/QLROperationDialogItems.h"
#include "framework/dialogs/CPDialog.h"
#include "framework/dialogs/CPDialogComboItem.h"
#include "framework/dialogs/CPDialogGroupItem.h"
#include "framework/dialogs/CPDialogTextItem.h"
#include "model/records/OperationRecords.h"

#include <cstdint>
#include <memory>

class QLRCompte;
class QLRUserPreferences;
class QLRDicoVariables;
class QLROperationFunctions;
class QLROperationVariables;
class QLRSsOperationFunctions;
class QLRSsOperationVariables;

class QLRCompteSsOperationDialog : public CPDialog {
public:
    static constexpr std::int32_t kDialogID = 1202;

    QLRCompteSsOperationDialog(QLRUserPreferences* groupe, QLRCompte* compte, Point* choosePosition);
    ~QLRCompteSsOperationDialog() override;

    // True when the user accepted the line, written into `split`. `predefinedID`: a predefined
    // split line applied at once (0: none).
    bool Run(bool isNew, bool isDuplicate, const Operation& parent, std::int16_t predefinedID, SousOperation& split);

    // The dialog from a split line; from a completion the month stays and nothing is selected.
    void LoadSplitLine(const Operation& parent, const SousOperation& split, bool fromCompletion);
    // False, nothing changed, when the amount asked for is not given (a beep).
    bool ApplyPredefined(const Operation& parent, const SousOpPredefinie& predefined);
    void UpdateVAT(bool forced);

    QLRSsOpLibelleTextItem& LabelItem() { return mLibelle; }
    bool IsVATRowHidden() const { return mTVAHidden != 0; }

private:
    enum : std::int16_t {
        kOk = 1,
        kCancel = 2,
        kPredefined = 3,
        kLibelle = 5,
        kDico = 6,
        kType = 8,
        kTypeArrow = 9,
        kMontant = 11,
        kComplement = 12,
        kTVATitle = 13,
        kTVA = 14,
        kTVAArrow = 15,
        kMontantTva = 17,
        kMontantTvaShown = 18,
        kSaisieHT = 19,
        kSeparator = 20,
        kCategorie = 22,
        kCategorieArrow = 23,
        kMois = 25,
        kMoisArrow = 26,
        kAffectationTitle = 27,
        kAffectationArrow = 29,
        kTiers = 31,
        kTiersArrow = 32,
        kAffaireTitle = 33,
        kAffaireArrow = 35,
        kPredefinedPopUp = 36,
    };

    bool Accept(SousOperation& split);
    // Applies the predefined split line of that id; then completion is off and the label item
    // keeps the records again.
    void ApplyPredefinedID(std::int16_t id, const Operation& parent, const SousOperation& split);
    void HideVATRow();

    QLRUserPreferences* mGroupe;
    QLRCompte* mCompte;
    Point* mChoosePosition;
    std::uint32_t mChoosePacked = 0xFFFFFFFFu;

    QLRSsOpLibelleTextItem mLibelle;
    QLRDepRecComboItem mType;
    CPDialogTextItem mMontant;
    CPResourceSetComboItem mTVA;
    CPDialogTextItem mMontantTva;
    CPDialogStaticTextItem mMontantTvaShown;
    CPDialogCheckBox mSaisieHT;
    CPDialogLineItem mSeparator;
    CPResourceSetComboItem mCategorie;
    CPMonthsComboItem mMois;
    CPResourceSetComboItem mTiers;
    QLRPredefinedPopUpItem mPredefinies;

    // Per run.
    std::unique_ptr<QLROperationFunctions> mOperationFunctions;
    std::unique_ptr<QLRSsOperationFunctions> mFunctions;
    std::unique_ptr<QLROperationVariables> mOperationVariables;
    std::unique_ptr<QLRSsOperationVariables> mVariables;
    std::unique_ptr<QLRDicoVariables> mDicoVariables;
    std::unique_ptr<QLRVariablesButtonItem> mDico;
    Str255 mDicoProposal{};

    double mLastMontant = 0.0;
    std::uint16_t mLastTVA = 0;
    std::uint8_t mTVAHidden = 0;
    bool mHasTVA = false;
    bool mIsTitre = false;
    double mComplement = 0.0;
    std::uint8_t mProposedType = 0;
    std::int16_t mPendingPredefined = 0;
};
