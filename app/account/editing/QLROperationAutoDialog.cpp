/*
 * Edits an automatic operation in a tabbed dialog, with a calculator that can fill its schedule
 * and amount from a loan or investment. The constructor loads the controls from the record, then
 * Run repeats a cycle of refreshing, waiting and dispatching the chosen item. On OK, Validate must
 * pass before WriteBack copies the controls into the caller's record, so cancelling leaves the
 * name, record and loan as they were. The calculator works on the dialog's own copy of the loan,
 * handed back at the same moment. The combos and picker buttons share one remembered position,
 * which Run stores in the group's preferences however it ends.
 */
#include "app/account/editing/QLROperationAutoDialog.h"

#include "app/account/editing/QLRMonthComboItems.h"
#include "app/account/editing/QLROperationDialogItems.h"
#include "documents/account/QLRCompte.h"
#include "documents/account/QLRCompteProviders.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/dialogs/CPChooseItemDialog.h"
#include "framework/dialogs/CPDialog.h"
#include "framework/dialogs/CPDialogComboItem.h"
#include "framework/dialogs/CPDialogPopUpItem.h"
#include "framework/dialogs/CPDialogTextItem.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"
#include "framework/foundation/text/NumberText.h"
#include "model/context/QLREditorServices.h"
#include "model/records/OperationRecords.h"

#include <array>
#include <memory>

namespace {

constexpr std::int32_t kAutoDialogID = 1204;
enum : std::int16_t {
    kAutoOk = 1,
    kCancel = 2,
    kName = 4,
    kTabs = 5,
    kAutoNext = 7,
    kPeriode = 9,
    kPeriodeUnit = 10,
    kFirstMonth = 12,
    kCreateBefore = 24,
    kBefore = 25,
    kBeforeUnit = 26,
    kConvert = 28,
    kHasDateLimit = 29,
    kDateLimit = 30,
    kHasNbrLimit = 31,
    kNumberLimit = 32,
    kNumber = 34,
    kLibelle = 37,
    kDico = 38,
    kType = 39,
    kTypeArrow = 40,
    kMontant = 42,
    kFunction = 43,
    kMode = 45,
    kModeArrow = 46,
    kVirement = 48,
    kVirementArrow = 49,
    kCategorie = 51,
    kAutoCategorieArrow = 52,
    kMois = 54,
    kMoisArrow = 55,
    kAffectationTitle = 56,
    kTiers = 57,
    kTiersArrow = 58,
    kFictive = 59,
    kCalculator = 61,
    kTVA = 63,
    kTVAArrow = 64,
    kTiersTitle = 65,
    kUnusedFirst = 66,
    kUnusedLast = 70,
    kAdd = 74,
};

// The tabs and the items each validates.
struct TabRange {
    std::int16_t tab;
    std::int16_t first;
    std::int16_t last;
};
// Items 1 to 5 lie in no range, being common to all tabs. Item 61, the calculator, falls between
// two ranges as well, so Refresh has to show and hide it itself.
constexpr TabRange kTabRanges[] = {{1, 6, 35}, {2, 36, 60}, {3, 62, 71}, {4, 72, 73}};

constexpr std::int16_t kUnitsMenu = 19;
constexpr std::int16_t kAutoModesMenu = 15;
constexpr std::int16_t kTargetsMenu = 55;
constexpr std::int16_t kAutoCategoriesMenu = 16;
constexpr std::int16_t kAutoTiersMenu = 58;
constexpr std::int16_t kAutoVATMenu = 13;
// A unit code is its pop-up entry plus 2; months are entry 3.
constexpr std::int16_t kUnitOffset = 2;
// This is a pop-up entry, stored in a record as 3 + 2 = 5. The years value below is compared with
// a loan's unit code, not with an entry.
constexpr std::int16_t kMonthsEntry = 3;
constexpr std::uint8_t kYears = 7;

// The calculation kinds that fill the type and the amount, and whether each is an income.
constexpr std::uint8_t kMonthlyIncome = 2;
// Calculation types 0 to 3 fill the type and amount; of these, only 2 counts as an income.
constexpr std::uint8_t kLastFillingKind = 3;

class OperationAutoDialog : public CPDialog {
public:
    OperationAutoDialog(QLRCompte& compte, ConstStringPtr name, const OperationAuto& record, bool hasLoan,
                        const PlacementEmprunt& loan);

    // True with everything written back.
    bool Run(StringPtr name, OperationAuto& record, bool& hasLoan, PlacementEmprunt& loan);

private:
    void Refresh();
    bool Validate();
    void RunCalculator();
    void WriteBack(StringPtr name, OperationAuto& record);
    std::int16_t SelectedTab() const { return mTabs.GetSelectedTab(); }

    QLRCompte& mCompte;
    // Packed screen point passed by address to the combos and buttons. It is declared before them
    // so that it has its value when they are built; without a group it starts with all bits set.
    std::uint32_t mPosition;
    // What the "Dico" and "f(x)" buttons offer.
    Operation mOperation;
    // Each provider is given a pointer to an earlier one, so the declaration order, which is also
    // the construction order, must be kept: operation variables, then automatic ones, then the
    // dictionary's.
    QLROperationVariables mOperationVariables;
    QLROpAutoVariables mAutoVariables;
    QLRDicoVariables mDicoVariables;
    QLROperationFunctions mOperationFunctions;
    QLROpAutoFunctions mAutoFunctions;

    CPDialogTextItem mName;
    CPDialogTabItem mTabs;
    CPDialogDateTextItem mNext;
    CPDialogMinMaxLongTextItem mPeriode;
    CPDialogPopUpItem mPeriodeUnit;
    // Held by pointer because the boxes are created in a loop, from consecutive item ids.
    std::array<std::unique_ptr<CPDialogCheckBox>, 12> mMonths;
    CPDialogCheckBox mCreateBefore;
    CPDialogMinMaxLongTextItem mBefore;
    CPDialogPopUpItem mBeforeUnit;
    CPDialogCheckBox mConvert;
    CPDialogCheckBox mHasDateLimit;
    CPDialogDateTextItem mDateLimit;
    CPDialogCheckBox mHasNbrLimit;
    CPDialogMinMaxLongTextItem mNumberLimit;
    CPDialogMinMaxLongTextItem mNumber;
    CPDialogTextItem mLibelle;
    // Must stay ahead of mDico, which receives this buffer. Run refills it before each use of the
    // button.
    Str255 mDicoProposal{};
    QLRVariablesButtonItem mDico;
    QLRDepRecComboItem mType;
    CPDialogTextItem mMontant;
    CPFunctionButtonItem mFunction;
    CPResourceSetComboItem mMode;
    CPResourceSetComboItem mVirement;
    CPResourceSetComboItem mCategorie;
    QLROpAutoMonthComboItem mMois;
    CPResourceSetComboItem mTiers;
    CPDialogCheckBox mFictive;
    CPResourceSetComboItem mTVA;

    // A working copy: the caller's loan changes only on OK.
    PlacementEmprunt mLoan;
    bool mHasLoan;
};

// Two conversions here are reversed in WriteBack: unit codes lose 2 to become pop-up entries (code
// 5 selects entry 3), and the convert box shows the opposite of doNotConvert. A change to either
// must be made in both places.
OperationAutoDialog::OperationAutoDialog(QLRCompte& compte, ConstStringPtr name, const OperationAuto& record,
                                         bool hasLoan, const PlacementEmprunt& loan)
    : CPDialog(kAutoDialogID, nullptr, kAutoOk, kCancel),
      mCompte(compte),
      mPosition(compte.GetGroupe() != nullptr ? PackDialogPoint(*compte.GetGroupe()->GetEnumDialogPosition())
                                              : 0xFFFFFFFFu),
      mOperation(),
      mOperationVariables(&compte, compte, mOperation),
      mAutoVariables(&mOperationVariables, record),
      mDicoVariables(&mAutoVariables, compte),
      mOperationFunctions(&compte, mOperation),
      mAutoFunctions(&mOperationFunctions, record),
      mName(this, kName, name, true, 255),
      mTabs(this, kTabs),
      mNext(this, kAutoNext, record.next, false, false),
      mPeriode(this, kPeriode, record.periode, 1, kMaxOperationAutoCount, false),
      mPeriodeUnit(this, kPeriodeUnit, kUnitsMenu, static_cast<std::int16_t>(record.periodeUnit - kUnitOffset)),
      mCreateBefore(this, kCreateBefore, record.createBefore != 0),
      mBefore(this, kBefore, record.before, 1, kMaxOperationAutoCount, false),
      mBeforeUnit(this, kBeforeUnit, kUnitsMenu, static_cast<std::int16_t>(record.beforeUnit - kUnitOffset)),
      mConvert(this, kConvert, record.doNotConvert == 0),
      mHasDateLimit(this, kHasDateLimit, record.hasDateLimit != 0),
      mDateLimit(this, kDateLimit, record.dateLimit, false, false),
      mHasNbrLimit(this, kHasNbrLimit, record.hasNbrLimit != 0),
      mNumberLimit(this, kNumberLimit, record.numberLimit, 0, kMaxOperationAutoCount, false),
      mNumber(this, kNumber, record.number, 0, kMaxOperationAutoCount, false),
      mLibelle(this, kLibelle, record.libelle, false, 255),
      mDico(this, kDico, kLibelle, &mDicoVariables, compte.GetDicoSet(), mDicoProposal, &mPosition),
      mType(this, kType, kTypeArrow, record.debCred),
      mMontant(this, kMontant, record.montant, false, 1, 255),
      mFunction(this, kFunction, kMontant, &mAutoFunctions, &mPosition),
      mMode(this, kMode, kModeArrow, kAutoModesMenu, compte.GetModesSet(), static_cast<std::int16_t>(record.mode),
            false, false, false, false, &mPosition),
      mVirement(this, kVirement, kVirementArrow, kTargetsMenu, compte.GetTargetsSet(),
                static_cast<std::int16_t>(record.virement), false, false, false, false, &mPosition),
      mCategorie(this, kCategorie, kAutoCategorieArrow, kAutoCategoriesMenu, compte.GetCategoriesSet(),
                 static_cast<std::int16_t>(record.categorie), false, false, false, false, &mPosition),
      mMois(this, kMois, kMoisArrow, static_cast<std::int16_t>(record.mois)),
      mTiers(this, kTiers, kTiersArrow, kAutoTiersMenu, compte.GetTiersSet(), static_cast<std::int16_t>(record.tiers),
             false, false, false, false, &mPosition),
      mFictive(this, kFictive, record.fictive != 0),
      mTVA(this, kTVA, kTVAArrow, kAutoVATMenu, compte.GetTauxTVASet(), static_cast<std::int16_t>(record.tva), false,
           false, false, false, &mPosition),
      mLoan(loan),
      mHasLoan(hasLoan) {
    // The providers above were given mOperation while it was still empty; its defaults are filled
    // in here, before the dialog runs.
    mOperation.InitFromDefaults(compte, false);
    // Month 1 is item 12 at index 0, and month 12 is item 23 at index 11.
    for (std::int16_t month = 1; month <= 12; ++month)
        mMonths[static_cast<std::size_t>(month - 1)] = std::make_unique<CPDialogCheckBox>(
            this, static_cast<std::int16_t>(kFirstMonth + month - 1), record.IsMonthEnabled(month));
    for (const TabRange& range : kTabRanges)
        mTabs.SetTabItems(range.tab, range.first, range.last);
    mTabs.SelectTab(1);
    // On "Opération" the third parties' combo reads "Tiers".
    SwapItemRects(kTiersTitle, kAffectationTitle);
    HideItem(kAffectationTitle);
    // The third party and business fields of "Pro" edit nothing.
    ShowItems(kUnusedFirst, kUnusedLast, false);
    HideItem(kAdd);
}

// Called before every wait, because the tab ranges alone give the wrong visibility: item 56 lies
// in tab 2's range but must stay hidden, and item 65 lies in tab 3's range but belongs on tab 2.
void OperationAutoDialog::Refresh() {
    HideItem(kAffectationTitle);
    ShowItem(kTiersTitle, SelectedTab() == 2);
    // While the limit is ticked it may not precede the next date, which is read again each time as
    // the user may have edited it. Unticked, the minimum goes back to 0.
    mDateLimit.SetMinDate(mHasDateLimit.GetValue() ? mNext.GetDate(false) : 0);
    // Disabling the box does not clear it: WriteBack still saves its value.
    mConvert.Enable(mCreateBefore.GetValue());
    ShowItem(kCalculator, SelectedTab() == 2);
    HideItem(kAdd);
}

// Checks the tabs in order and stops at the first failure, bringing that tab forward so the user
// sees the refused field. Tab 4 is not checked.
bool OperationAutoDialog::Validate() {
    for (const TabRange& range : kTabRanges) {
        if (range.tab == 4)
            break;
        if (!ValidateItems(range.first, range.last)) {
            mTabs.SelectTab(range.tab);
            return false;
        }
    }
    return true;
}

// Confirming the calculator turns the operation into a monthly one limited in number: a loan of 20
// years gives a period of 1 month and a limit of 240, unless the maximum count is lower.
// Cancelling leaves the fields alone.
void OperationAutoDialog::RunCalculator() {
    if (!GetEditorServices().EditPlacementEmpruntDialog(mLoan, false))
        return;
    mPeriode.SetValue(1);
    mPeriodeUnit.SetValue(kMonthsEntry);
    mHasNbrLimit.SetValue(true);
    mNumberLimit.SetValue(MonthlyCountOf(mLoan));
    // Types above 3 set the schedule only, and the type and amount already entered remain.
    if (mLoan.type <= kLastFillingKind) {
        mType.SetDepRec(mLoan.type == kMonthlyIncome ? 1 : 0);
        // The amount field holds text, so the result is written with the account's own decimals
        // and thousands setting.
        const QLRNumberFormat format = mCompte.GetNumberFormat();
        Str255 amount;
        DoubleToPString(amount, format.decimales, format.milliers, mLoan.resultat);
        mMontant.SetText(amount);
    }
    // Remembers that there is a loan to hand back; Run passes it on only if the user then confirms
    // the whole dialog.
    mHasLoan = true;
}

// Mirrors the constructor, control by control, and is called only once Validate has passed. A
// field added to one needs its counterpart in the other.
void OperationAutoDialog::WriteBack(StringPtr name, OperationAuto& record) {
    mName.GetText(name);
    record.next = mNext.GetDate(false);
    // Derived from the date just stored, so it has to come after it to stay in step.
    record.nextDay = GetCPDateDay(record.next);
    record.periode = static_cast<std::uint16_t>(mPeriode.GetValue());
    // Entry 3 is saved as code 5, undoing the subtraction made when the control was built.
    record.periodeUnit = static_cast<std::uint8_t>(mPeriodeUnit.GetValue() + kUnitOffset);
    record.createBefore = mCreateBefore.GetValue() ? 1 : 0;
    record.before = static_cast<std::uint16_t>(mBefore.GetValue());
    record.beforeUnit = static_cast<std::uint8_t>(mBeforeUnit.GetValue() + kUnitOffset);
    record.doNotConvert = mConvert.GetValue() ? 0 : 1;
    record.hasDateLimit = mHasDateLimit.GetValue() ? 1 : 0;
    // The date and the counts are saved even when their boxes are unticked, so the values typed
    // are still there the next time; the flags alone record the boxes.
    record.dateLimit = mDateLimit.GetDate(false);
    record.hasNbrLimit = mHasNbrLimit.GetValue() ? 1 : 0;
    record.numberLimit = static_cast<std::uint16_t>(mNumberLimit.GetValue());
    record.number = static_cast<std::uint16_t>(mNumber.GetValue());
    for (std::int16_t month = 1; month <= 12; ++month)
        record.SetMonthEnabled(static_cast<std::uint16_t>(month),
                               mMonths[static_cast<std::size_t>(month - 1)]->GetValue());
    record.debCred = mType.GetDepRec();
    record.fictive = mFictive.GetValue() ? 1 : 0;
    mLibelle.GetText(record.libelle);
    mMontant.GetText(record.montant);
    record.mode = static_cast<std::uint16_t>(mMode.GetValue());
    record.virement = static_cast<std::uint16_t>(mVirement.GetValue());
    record.categorie = static_cast<std::uint16_t>(mCategorie.GetValue());
    record.mois = static_cast<std::uint16_t>(mMois.GetValue());
    record.tva = static_cast<std::uint16_t>(mTVA.GetValue());
    record.tiers = static_cast<std::uint16_t>(mTiers.GetValue());
}

bool OperationAutoDialog::Run(StringPtr name, OperationAuto& record, bool& hasLoan, PlacementEmprunt& loan) {
    // Its destructor saves the shared position on every way out of Run, cancelling included, and
    // does nothing when the account has no group.
    struct PositionWriter {
        OperationAutoDialog& dialog;
        ~PositionWriter() {
            if (QLRUserPreferences* groupe = dialog.mCompte.GetGroupe())
                UnpackDialogPoint(dialog.mPosition, *groupe->GetEnumDialogPosition());
        }
    } positionWriter{*this};
    Show();
    for (;;) {
        Refresh();
        const std::int16_t item = WaitForAction();
        switch (item) {
        case -1:
            break;
        // The tab is switched first, so SelectedTab already gives the new one when the field to
        // select is chosen.
        case kTabs:
            HandleAction(item);
            if (SelectedTab() == 2)
                mLibelle.SelectText();
            else if (SelectedTab() == 1)
                mNext.SelectText();
            break;
        // HandleAction comes first so that the test reads the box's new state; the field is
        // selected only when the box has just been ticked.
        case kCreateBefore:
            HandleAction(item);
            if (mCreateBefore.GetValue())
                mBefore.SelectText();
            break;
        case kHasDateLimit:
            HandleAction(item);
            if (mHasDateLimit.GetValue())
                mDateLimit.SelectText();
            mDateLimit.SetOption(mHasDateLimit.GetValue() ? 1 : 0);
            break;
        case kDico:
            // The button was built on this buffer, so the text selected in the label must be
            // copied there before the button acts.
            mLibelle.GetSelectedText(mDicoProposal);
            HandleAction(item);
            break;
        case kCalculator:
            RunCalculator();
            break;
        // A refused field keeps the dialog open with nothing written. This is the only path that
        // touches the caller's data.
        case kAutoOk:
            if (!Validate())
                break;
            WriteBack(name, record);
            // Without a loan, the caller's flag and loan are left as they are rather than reset.
            if (mHasLoan) {
                hasLoan = true;
                loan = mLoan;
            }
            return true;
        default:
            // OK has its own case, so an item that closes the dialog here is a cancel.
            if (HandleAction(item))
                return false;
            break;
        }
    }
}

}  // namespace

// Years are multiplied by 12 and any other unit is taken as months already: 3 years give 36. The
// product is computed in 64 bits so that a long duration cannot overflow before it is capped.
std::int32_t MonthlyCountOf(const PlacementEmprunt& loan) {
    const std::int64_t months =
        loan.dureeUnit == kYears ? static_cast<std::int64_t>(loan.duree) * 12 : static_cast<std::int64_t>(loan.duree);
    return static_cast<std::int32_t>(months > kMaxOperationAutoCount ? kMaxOperationAutoCount : months);
}

bool EditOperationAutoDialog(QLRCompte& compte, StringPtr name, OperationAuto& record, CPArray_T<std::int16_t>&,
                             bool& hasLoan, PlacementEmprunt& loan) {
    OperationAutoDialog dialog(compte, name, record, hasLoan, loan);
    // If the dialog could not be created, this returns false before anything is shown or written.
    if (dialog.GetController() == nullptr)
        return false;
    return dialog.Run(name, record, hasLoan, loan);
}
