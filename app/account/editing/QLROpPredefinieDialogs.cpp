/*
 * Runs the two modal editors for predefined operations and predefined split lines. Each dialog
 * builds its items from the record in its constructor, then Run loops: Refresh sets what is
 * visible, WaitForAction returns an item, and that item is handled. The name, the record and the
 * list of split lines are written only by WriteBack, once OK has passed validation, so leaving in
 * another way changes none of them. In both dialogs the items that open a chooser share the
 * address of one packed position, which goes back to the group when the dialog is destroyed.
 */
#include "app/account/editing/QLROpPredefinieDialogs.h"

#include "app/account/editing/QLRMonthComboItems.h"
#include "app/account/editing/QLROperationDialogItems.h"
#include "documents/account/QLRCompte.h"
#include "documents/account/QLRCompteProviders.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/dialogs/CPChooseItemDialog.h"
#include "framework/dialogs/CPDialog.h"
#include "framework/dialogs/CPDialogComboItem.h"
#include "framework/dialogs/CPDialogGroupItem.h"
#include "framework/dialogs/CPDialogListItem.h"
#include "framework/dialogs/CPDialogTextItem.h"
#include "framework/foundation/text/NumberText.h"
#include "model/context/QLREditorServices.h"
#include "model/records/OperationRecords.h"

#include <array>

namespace {

// The position the choosers of both dialogs open at, kept in the group between two openings.
class ChooserPosition {
public:
    // Without a group the packed point starts at 0xFFFFFFFF, and the destructor stores nothing.
    explicit ChooserPosition(QLRCompte& compte)
        : mGroupe(compte.GetGroupe()),
          mPacked(mGroupe != nullptr ? PackDialogPoint(*mGroupe->GetEnumDialogPosition()) : 0xFFFFFFFFu) {}
    // Runs after a cancel as well as after OK, so the position is kept even when the edits are
    // dropped.
    ~ChooserPosition() {
        if (mGroupe != nullptr)
            UnpackDialogPoint(mPacked, *mGroupe->GetEnumDialogPosition());
    }
    // A copy would write its own point to the group a second time, while the address given out by
    // Get would still be that of the first object.
    ChooserPosition(const ChooserPosition&) = delete;
    ChooserPosition& operator=(const ChooserPosition&) = delete;
    // The address stays valid for the items because both dialogs declare mPosition ahead of them,
    // so it is destroyed after them.
    std::uint32_t* Get() { return &mPacked; }

private:
    QLRUserPreferences* mGroupe;
    std::uint32_t mPacked;
};

// ---- The predefined operation -------------------------------------------------------------------

constexpr std::int32_t kOpPredDialogID = 1206;
// Item numbers in dialog 1206. The tab ranges and the hidden run from 43 to 47 depend on them, so
// renumbering an item means checking those too.
enum : std::int16_t {
    kOpPredOk = 1,
    kOpPredName = 4,
    kOpPredTabs = 5,
    kOpPredLibelle = 7,
    kOpPredDico = 8,
    kOpPredHasDate = 9,
    kOpPredDate = 10,
    kOpPredDateFrame = 11,
    kOpPredType = 12,
    kOpPredTypeArrow = 13,
    kOpPredStatus = 15,
    kOpPredStatusArrow = 16,
    kOpPredHasMontant = 17,
    kOpPredMontant = 18,
    kOpPredZero = 19,
    kOpPredMontantFrame = 20,
    kOpPredFunction = 21,
    kOpPredMode = 23,
    kOpPredModeArrow = 24,
    kOpPredVirement = 26,
    kOpPredVirementArrow = 27,
    kOpPredCategorie = 29,
    kOpPredCategorieArrow = 30,
    kOpPredMois = 32,
    kOpPredMoisArrow = 33,
    kOpPredAffectationTitle = 34,
    kOpPredTiers = 35,
    kOpPredTiersArrow = 36,
    kOpPredFictive = 37,
    kOpPredTVA = 40,
    kOpPredTVAArrow = 41,
    kOpPredTiersTitle = 42,
    kOpPredUnusedFirst = 43,
    kOpPredUnusedLast = 47,
    kOpPredSplits = 49,
    kOpPredAdd = 51,
};

// Tab number, first item, last item. Items 1 to 5, among them OK, the name and the tabs, are in no
// range and so belong to no single tab.
constexpr QLRTabItems kOpPredTabRanges[] = {{1, 6, 38}, {2, 39, 48}, {3, 49, 50}};

constexpr std::int16_t kPredModesMenu = 15;
constexpr std::int16_t kPredTargetsMenu = 55;
constexpr std::int16_t kPredCategoriesMenu = 16;
constexpr std::int16_t kPredTiersMenu = 58;
constexpr std::int16_t kPredVATMenu = 13;
constexpr std::int16_t kPredAffectationsMenu = 70;
constexpr std::int16_t kPredAffairesMenu = 59;

class OpPredefinieDialog : public CPDialog {
public:
    OpPredefinieDialog(QLRCompte& compte, ConstStringPtr name, const OpPredefinie& record,
                       const CPArray_T<std::int16_t>& splits);
    bool Run(StringPtr name, OpPredefinie& record, CPArray_T<std::int16_t>& splits);

private:
    void Refresh();
    bool Validate();
    void WriteBack(StringPtr name, OpPredefinie& record, CPArray_T<std::int16_t>& splits);

    QLRCompte& mCompte;
    ChooserPosition mPosition;
    // Has to stay ahead of the variables and functions, whose constructors take it; members are
    // built in the order they are declared.
    Operation mOperation;
    QLROperationVariables mOperationVariables;
    QLRDicoVariables mDicoVariables;
    QLROperationFunctions mOperationFunctions;

    CPDialogTextItem mName;
    CPDialogTabItem mTabs;
    CPDialogTextItem mLibelle;
    // Shared with mDico, which gets this buffer in its constructor; Run puts the label's selected
    // text in it before the button is handled.
    Str255 mDicoProposal{};
    QLRVariablesButtonItem mDico;
    CPDialogCheckBox mHasDate;
    CPDialogDateTextItem mDate;
    CPDialogRectItem mDateFrame;
    QLRDepRecComboItem mType;
    QLROpStatusComboItem mStatus;
    CPDialogCheckBox mHasMontant;
    CPDialogTextItem mMontant;
    CPDialogRectItem mMontantFrame;
    CPFunctionButtonItem mFunction;
    CPResourceSetComboItem mMode;
    CPResourceSetComboItem mVirement;
    CPResourceSetComboItem mCategorie;
    QLROpPredMonthComboItem mMois;
    CPResourceSetComboItem mTiers;
    CPDialogCheckBox mFictive;
    CPResourceSetComboItem mTVA;
    CPResourceSetListItem mSplits;
};

// The two askFor fields are the reverse of their boxes: askForDate 0 checks the date box, and a
// nonzero value leaves it unchecked with the frame in the field's place.
OpPredefinieDialog::OpPredefinieDialog(QLRCompte& compte, ConstStringPtr name, const OpPredefinie& record,
                                       const CPArray_T<std::int16_t>& splits)
    : CPDialog(kOpPredDialogID, nullptr, kOpPredOk, 2),
      mCompte(compte),
      mPosition(compte),
      mOperation(),
      mOperationVariables(&compte, compte, mOperation),
      mDicoVariables(&mOperationVariables, compte),
      mOperationFunctions(&compte, mOperation),
      mName(this, kOpPredName, name, true, 255),
      mTabs(this, kOpPredTabs),
      mLibelle(this, kOpPredLibelle, record.libelle, false, 255),
      mDico(this, kOpPredDico, kOpPredLibelle, &mDicoVariables, compte.GetDicoSet(), mDicoProposal, mPosition.Get()),
      mHasDate(this, kOpPredHasDate, record.askForDate == 0),
      mDate(this, kOpPredDate, record.date, false, false),
      mDateFrame(this, kOpPredDateFrame, true),
      mType(this, kOpPredType, kOpPredTypeArrow, record.debCred),
      mStatus(this, kOpPredStatus, kOpPredStatusArrow, record.status),
      mHasMontant(this, kOpPredHasMontant, record.askForMontant == 0),
      mMontant(this, kOpPredMontant, record.montant, false, 0, 255),
      mMontantFrame(this, kOpPredMontantFrame, true),
      mFunction(this, kOpPredFunction, kOpPredMontant, &mOperationFunctions, mPosition.Get()),
      mMode(this, kOpPredMode, kOpPredModeArrow, kPredModesMenu, compte.GetModesSet(),
            static_cast<std::int16_t>(record.mode), false, false, false, false, mPosition.Get()),
      mVirement(this, kOpPredVirement, kOpPredVirementArrow, kPredTargetsMenu, compte.GetTargetsSet(),
                static_cast<std::int16_t>(record.virement), false, false, false, false, mPosition.Get()),
      mCategorie(this, kOpPredCategorie, kOpPredCategorieArrow, kPredCategoriesMenu, compte.GetCategoriesSet(),
                 static_cast<std::int16_t>(record.categorie), false, false, false, false, mPosition.Get()),
      mMois(this, kOpPredMois, kOpPredMoisArrow, static_cast<std::int16_t>(record.mois)),
      mTiers(this, kOpPredTiers, kOpPredTiersArrow, kPredTiersMenu, compte.GetTiersSet(),
             static_cast<std::int16_t>(record.tiers), false, false, false, false, mPosition.Get()),
      mFictive(this, kOpPredFictive, record.fictive != 0),
      mTVA(this, kOpPredTVA, kOpPredTVAArrow, kPredVATMenu, compte.GetTauxTVASet(), static_cast<std::int16_t>(record.tva),
           false, false, false, false, mPosition.Get()),
      mSplits(this, compte.GetSsOpPredsSet(), false, nullptr, kOpPredSplits) {
    // The record edited here is only a model, so the variables and functions are given this
    // operation, filled from the account's defaults.
    mOperation.InitFromDefaults(compte, false);
    SetTabsItems(mTabs, kOpPredTabRanges);
    mTabs.SelectTab(1);
    // Each frame takes the rectangle of its field, so that Refresh can show one or the other in
    // the same place.
    mDateFrame.MatchRect(&mDate);
    mMontantFrame.MatchRect(&mMontant);
    // The marks are the selection itself: those set here from splits are what GetSelectedRecords
    // returns in WriteBack.
    mSplits.SetMarks(true);
    mSplits.SelectRecords(splits);
    // Item 42 is in the second tab's range but is used on the first, so it trades places with item
    // 34, which is then hidden.
    SwapItemRects(kOpPredTiersTitle, kOpPredAffectationTitle);
    HideItem(kOpPredAffectationTitle);
    // The third party and business fields of "Pro" edit nothing.
    ShowItems(kOpPredUnusedFirst, kOpPredUnusedLast, false);
    HideItem(kOpPredAdd);
}

void OpPredefinieDialog::Refresh() {
    const bool first = mTabs.GetSelectedTab() == 1;
    const bool hasDate = mHasDate.GetValue();
    const bool hasMontant = mHasMontant.GetValue();
    const bool zero = mFictive.GetValue();
    // Shown by hand because its number puts it in the range of tab 2 while it now sits on tab 1.
    ShowItem(kOpPredTiersTitle, first);
    ShowItem(kOpPredDate, first && hasDate);
    ShowItem(kOpPredDateFrame, first && !hasDate);
    // At most one of the three amount items is visible: the frame when the box is unchecked, else
    // item 19 when mFictive is checked, else the text field.
    ShowItem(kOpPredMontant, first && hasMontant && !zero);
    ShowItem(kOpPredZero, first && hasMontant && zero);
    ShowItem(kOpPredMontantFrame, first && !hasMontant);
    // The options follow the boxes and not the selected tab, so they are the same when OK is
    // chosen from another tab.
    mDate.SetOption(hasDate ? 1 : 0);
    mMontant.SetOption(hasMontant && !zero ? 1 : 0);
    mFictive.Enable(hasMontant);
    mFunction.Enable(hasMontant);
    // Item 34 lies in the first tab's range, so it is hidden again on each pass in case the tab
    // change showed it.
    HideItem(kOpPredAffectationTitle);
    HideItem(kOpPredAdd);
}

bool OpPredefinieDialog::Validate() {
    return ValidateTabsItems(*this, mTabs, kOpPredTabRanges, 2);
}

void OpPredefinieDialog::WriteBack(StringPtr name, OpPredefinie& record, CPArray_T<std::int16_t>& splits) {
    mName.GetText(name);
    mLibelle.GetText(record.libelle);
    record.debCred = mType.GetDepRec();
    // Reverse of the test in the constructor: a checked box is stored as 0. The text is saved
    // either way, so an amount is not lost when its box is unchecked.
    record.askForMontant = mHasMontant.GetValue() ? 0 : 1;
    mMontant.GetText(record.montant);
    record.fictive = mFictive.GetValue() ? 1 : 0;
    record.askForDate = mHasDate.GetValue() ? 0 : 1;
    record.date = mDate.GetDate(false);
    // Stored one below the combo's value: 1 becomes 0 and 3 becomes 2.
    record.status = static_cast<std::uint8_t>(mStatus.GetValue() - 1);
    record.mode = static_cast<std::uint16_t>(mMode.GetValue());
    record.virement = static_cast<std::uint16_t>(mVirement.GetValue());
    record.categorie = static_cast<std::uint16_t>(mCategorie.GetValue());
    // Relative months are negative and go through the unsigned cast: -2 is stored as 65534, and
    // the constructor's cast to a signed 16-bit value gives -2 again.
    record.mois = static_cast<std::uint16_t>(mMois.GetValue());
    record.tva = static_cast<std::uint16_t>(mTVA.GetValue());
    record.tiers = static_cast<std::uint16_t>(mTiers.GetValue());
    // Replaces the text read from the amount field above, so it has to come after that read. The
    // zero is written with the account's decimals and separators, whether or not the amount box is
    // checked.
    if (record.fictive != 0) {
        const QLRNumberFormat format = mCompte.GetNumberFormat();
        DoubleToPString(record.montant, format.decimales, format.milliers, 0.0);
    }
    // Emptied first, so that lines unmarked since the opening do not stay in the list.
    splits.RemoveAll();
    mSplits.GetSelectedRecords(splits);
}

bool OpPredefinieDialog::Run(StringPtr name, OpPredefinie& record, CPArray_T<std::int16_t>& splits) {
    Show();
    for (;;) {
        // Done before each wait, since the item handled in the last pass may have changed a box or
        // the tab.
        Refresh();
        const std::int16_t item = WaitForAction();
        switch (item) {
        case -1:
            break;
        case kOpPredTabs:
            // The tab has to change first, so that GetSelectedTab gives the new one. The label is
            // on tab 1, hence the test before it is selected.
            HandleAction(item);
            if (mTabs.GetSelectedTab() == 1)
                mLibelle.SelectText();
            break;
        case kOpPredDico:
            // Must come before HandleAction, because the button works with the text held in this
            // buffer.
            mLibelle.GetSelectedText(mDicoProposal);
            HandleAction(item);
            break;
        case kOpPredOk:
            // When validation fails, the break leaves the switch and not the loop: the dialog
            // stays open and the record is still untouched.
            if (!Validate())
                break;
            WriteBack(name, record, splits);
            return true;
        default:
            // A true result from HandleAction closes the dialog, and WriteBack is not called.
            if (HandleAction(item))
                return false;
            break;
        }
    }
}

// ---- The predefined split line ------------------------------------------------------------------

constexpr std::int32_t kSsOpPredDialogID = 1207;
// Item numbers in dialog 1207. The boxes, texts and combos from item 20 on are listed in
// kOwnValueRows instead.
enum : std::int16_t {
    kSsOpPredOk = 1,
    kSsOpPredName = 4,
    kSsOpPredTabs = 5,
    kSsOpPredLibelle = 7,
    kSsOpPredDico = 8,
    kSsOpPredHasType = 9,
    kSsOpPredType = 10,
    kSsOpPredTypeArrow = 11,
    kSsOpPredTypeFrame = 12,
    kSsOpPredMois = 14,
    kSsOpPredMoisArrow = 15,
    kSsOpPredHasMontant = 16,
    kSsOpPredMontant = 17,
    kSsOpPredMontantFrame = 18,
    kSsOpPredFunction = 19,
};

// A value of its own (box checked, combo box shown) or the operation's (the static text shown).
struct OwnValueRow {
    std::int16_t box;
    std::int16_t text;
    // The arrow has no field because it is the next item: combo 22 has its arrow at 23, and the
    // next row starts at 24.
    std::int16_t combo;
    std::int16_t tab;
};
constexpr OwnValueRow kOwnValueRows[] = {
    {20, 21, 22, 1}, {24, 25, 26, 1}, {29, 30, 31, 2}, {33, 34, 35, 2}, {37, 38, 39, 2},
};
// Indexes into kOwnValueRows, mOwnBoxes, mOwnCombos and the constructor's rows, which all have to
// keep this order. The rows from kTVARow on are those of the second tab, and both FirstOwnOnPro
// and Run count on that.
constexpr std::size_t kCategorieRow = 0;
constexpr std::size_t kAffectationRow = 1;
constexpr std::size_t kTVARow = 2;
constexpr std::size_t kTiersRow = 3;
constexpr std::size_t kAffaireRow = 4;

class SousOpPredefinieDialog : public CPDialog {
public:
    SousOpPredefinieDialog(QLRCompte& compte, ConstStringPtr name, const SousOpPredefinie& record);
    bool Run(StringPtr name, SousOpPredefinie& record);

private:
    void Refresh();
    void WriteBack(StringPtr name, SousOpPredefinie& record);
    bool Own(std::size_t row) const { return mOwnBoxes[row]->GetValue(); }
    // Gives the combo's value whether or not the box is checked; Own tells if it counts.
    std::int16_t OwnValue(std::size_t row) const { return mOwnCombos[row]->GetValue(); }
    // The first row of "Pro" whose value is the line's own, or none.
    const OwnValueRow* FirstOwnOnPro() const {
        for (std::size_t i = kTVARow; i < mOwnBoxes.size(); ++i)
            if (Own(i))
                return &kOwnValueRows[i];
        return nullptr;
    }

    ChooserPosition mPosition;
    Operation mOperation;
    SousOperation mSplit;
    // Each of these is built on the one before it, from the operation to the split line to the
    // dictionary, so their order of declaration matters. The two function objects below are
    // chained in the same way.
    QLROperationVariables mOperationVariables;
    QLRSsOperationVariables mSplitVariables;
    QLRDicoVariables mDicoVariables;
    QLROperationFunctions mOperationFunctions;
    QLRSsOperationFunctions mSplitFunctions;

    CPDialogTextItem mName;
    CPDialogTabItem mTabs;
    CPDialogTextItem mLibelle;
    Str255 mDicoProposal{};
    QLRVariablesButtonItem mDico;
    CPDialogCheckBox mHasType;
    QLRDepRecComboItem mType;
    CPDialogRectItem mTypeFrame;
    QLRSsOpPredMonthComboItem mMois;
    CPDialogCheckBox mHasMontant;
    CPDialogTextItem mMontant;
    CPDialogRectItem mMontantFrame;
    CPFunctionButtonItem mFunction;
    // Pointers, because the constructor's body creates them in a loop. They are null until then,
    // so Own and OwnValue cannot be used before that loop has run.
    std::array<std::unique_ptr<CPDialogCheckBox>, 5> mOwnBoxes;
    std::array<std::unique_ptr<CPResourceSetComboItem>, 5> mOwnCombos;
};

// A type of kAsOperation is no entry of the combo, so it unchecks the box and the combo starts at
// 0 instead.
SousOpPredefinieDialog::SousOpPredefinieDialog(QLRCompte& compte, ConstStringPtr name,
                                               const SousOpPredefinie& record)
    : CPDialog(kSsOpPredDialogID, nullptr, kSsOpPredOk, 2),
      mPosition(compte),
      mOperation(),
      mSplit(),
      mOperationVariables(&compte, compte, mOperation),
      mSplitVariables(&mOperationVariables, mOperation, mSplit),
      mDicoVariables(&mSplitVariables, compte),
      mOperationFunctions(&compte, mOperation),
      mSplitFunctions(&mOperationFunctions, mOperation, mSplit, 0.0),
      mName(this, kSsOpPredName, name, true, 1, 255),
      mTabs(this, kSsOpPredTabs),
      mLibelle(this, kSsOpPredLibelle, record.libelle, false, 255),
      mDico(this, kSsOpPredDico, kSsOpPredLibelle, &mDicoVariables, compte.GetDicoSet(), mDicoProposal,
            mPosition.Get()),
      mHasType(this, kSsOpPredHasType, record.debCred != SousOpPredefinie::kAsOperation),
      mType(this, kSsOpPredType, kSsOpPredTypeArrow,
            record.debCred == SousOpPredefinie::kAsOperation ? 0 : record.debCred),
      mTypeFrame(this, kSsOpPredTypeFrame, true),
      mMois(this, kSsOpPredMois, kSsOpPredMoisArrow, static_cast<std::int16_t>(record.mois)),
      mHasMontant(this, kSsOpPredHasMontant, record.askForMontant == 0),
      mMontant(this, kSsOpPredMontant, record.montant, false, 255),
      mMontantFrame(this, kSsOpPredMontantFrame, true),
      mFunction(this, kSsOpPredFunction, kSsOpPredMontant, &mSplitFunctions, mPosition.Get()) {
    mOperation.InitFromDefaults(compte, false);
    // Copies from mOperation, which therefore has to have its defaults already.
    mSplit.InitFromOperation(mOperation);
    mTabs.SetTabItems(1, 6, 28);
    mTabs.SetTabItems(2, 29, 41);
    mTabs.SelectTab(1);
    // One line per row of kOwnValueRows, in the same order. The op flags are the reverse of the
    // boxes: opTva 0 means the line has its own rate, and the box is checked.
    const struct {
        bool own;
        std::int16_t menu;
        CPResourceSet* set;
        std::uint16_t id;
    } rows[] = {
        {record.opCategorie == 0, kPredCategoriesMenu, compte.GetCategoriesSet(), record.categorie},
        {record.opAffectation == 0, kPredAffectationsMenu, compte.GetAffectationsSet(), record.affectation},
        {record.opTva == 0, kPredVATMenu, compte.GetTauxTVASet(), record.tva},
        {record.opTiers == 0, kPredTiersMenu, compte.GetTiersSet(), record.tiers},
        {record.opAffaire == 0, kPredAffairesMenu, compte.GetAffairesSet(), record.affaire},
    };
    for (std::size_t i = 0; i < mOwnBoxes.size(); ++i) {
        const OwnValueRow& row = kOwnValueRows[i];
        mOwnBoxes[i] = std::make_unique<CPDialogCheckBox>(this, row.box, rows[i].own);
        // Built with the stored value even when the box is unchecked, so checking it later brings
        // that value back.
        mOwnCombos[i] = std::make_unique<CPResourceSetComboItem>(
            this, row.combo, static_cast<std::int16_t>(row.combo + 1), rows[i].menu, rows[i].set,
            static_cast<std::int16_t>(rows[i].id), false, false, false, false, mPosition.Get());
    }
}

void SousOpPredefinieDialog::Refresh() {
    const std::int16_t tab = mTabs.GetSelectedTab();
    const bool first = tab == 1;
    ShowItem(kSsOpPredType, first && mHasType.GetValue());
    ShowItem(kSsOpPredTypeFrame, first && !mHasType.GetValue());
    ShowItem(kSsOpPredMontant, first && mHasMontant.GetValue());
    ShowItem(kSsOpPredMontantFrame, first && !mHasMontant.GetValue());
    mFunction.Enable(mHasMontant.GetValue());
    // Each row shows its combo or its text, never both, and only on its own tab. With tab 2
    // selected and box 29 checked, item 31 is shown and item 30 hidden.
    for (std::size_t i = 0; i < mOwnBoxes.size(); ++i) {
        const OwnValueRow& row = kOwnValueRows[i];
        ShowItem(row.combo, tab == row.tab && Own(i));
        ShowItem(row.text, tab == row.tab && !Own(i));
    }
}

void SousOpPredefinieDialog::WriteBack(StringPtr name, SousOpPredefinie& record) {
    mName.GetText(name);
    mLibelle.GetText(record.libelle);
    mMontant.GetText(record.montant);
    // Unlike the rows below, the type is not kept when its box is unchecked: kAsOperation goes
    // into the same field.
    record.debCred = mHasType.GetValue() ? mType.GetDepRec() : SousOpPredefinie::kAsOperation;
    record.askForMontant = mHasMontant.GetValue() ? 0 : 1;
    // Flag and value are stored apart. With the box unchecked the flag is 1 and the combo's value
    // is still saved, so it is there at the next opening; the other four rows work the same way.
    record.opCategorie = Own(kCategorieRow) ? 0 : 1;
    record.categorie = static_cast<std::uint16_t>(OwnValue(kCategorieRow));
    record.opAffectation = Own(kAffectationRow) ? 0 : 1;
    record.affectation = static_cast<std::uint16_t>(OwnValue(kAffectationRow));
    record.mois = static_cast<std::uint16_t>(mMois.GetValue());
    record.opTva = Own(kTVARow) ? 0 : 1;
    record.tva = static_cast<std::uint16_t>(OwnValue(kTVARow));
    record.opTiers = Own(kTiersRow) ? 0 : 1;
    record.tiers = static_cast<std::uint16_t>(OwnValue(kTiersRow));
    record.opAffaire = Own(kAffaireRow) ? 0 : 1;
    record.affaire = static_cast<std::uint16_t>(OwnValue(kAffaireRow));
}

bool SousOpPredefinieDialog::Run(StringPtr name, SousOpPredefinie& record) {
    Show();
    for (;;) {
        Refresh();
        std::int16_t item = WaitForAction();
        switch (item) {
        case -1:
            break;
        case kSsOpPredTabs:
            HandleAction(item);
            // The focus goes to something visible: the label on the first tab, the first combo in
            // use on the second, or the name, which is on no tab, when no box there is checked.
            if (mTabs.GetSelectedTab() == 1) {
                mLibelle.SelectText();
            } else if (const OwnValueRow* row = FirstOwnOnPro()) {
                SetFocusItem(row->combo);
            } else {
                mName.SelectText();
            }
            break;
        case kSsOpPredDico:
            mLibelle.GetSelectedText(mDicoProposal);
            HandleAction(item);
            break;
        case kSsOpPredOk:
            if (!ValidateAllItems())
                break;
            WriteBack(name, record);
            return true;
        default:
            // Clicking text 34 matches row 3: its box 33 changes and, if it is now checked, the
            // focus goes to combo 35. Clicking text 21 changes box 20 and leaves the focus alone,
            // as row 0 is on the first tab.
            for (std::size_t i = 0; i < mOwnBoxes.size(); ++i) {
                // A click on "≠ de celle de l'opération" is one on the box in front of it.
                if (item == kOwnValueRows[i].text)
                    mOwnBoxes[i]->ChangeValue(!Own(i));
                else if (item == kOwnValueRows[i].box)
                    HandleAction(item);
                else
                    continue;
                // Tested after the change, so the focus moves only when the box has just been
                // checked.
                if (Own(i) && i >= kTVARow)
                    SetFocusItem(kOwnValueRows[i].combo);
                // Marks the click as handled. No row holds -1, so the remaining rows do not match
                // and the HandleAction call below is skipped.
                item = -1;
            }
            if (item != -1 && HandleAction(item))
                return false;
            break;
        }
    }
}

}  // namespace

bool EditOpPredefinieDialog(QLRCompte& compte, StringPtr name, OpPredefinie& record,
                            CPArray_T<std::int16_t>& splits) {
    // The list of split lines is built on this set, so the dialog is not opened without it.
    if (compte.GetSsOpPredsSet() == nullptr)
        return false;
    OpPredefinieDialog dialog(compte, name, record, splits);
    // A dialog without a controller cannot be run; the caller gets the same false as for a cancel.
    if (dialog.GetController() == nullptr)
        return false;
    return dialog.Run(name, record, splits);
}

bool EditSousOpPredefinieDialog(QLRCompte& compte, StringPtr name, SousOpPredefinie& record) {
    SousOpPredefinieDialog dialog(compte, name, record);
    if (dialog.GetController() == nullptr)
        return false;
    // On entry name and record hold the starting values; they hold the result only when this is
    // true.
    return dialog.Run(name, record);
}
