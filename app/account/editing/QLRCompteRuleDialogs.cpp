/*
 * Runs two modal record editors that share one pattern: fields are copied into dialog items, a
 * loop handles one action at a time, and the items go back into the caller's name and record once
 * OK passes validation. The bank-label editor does this in a single function, splitting the name
 * before the loop and joining it afterwards. The simulation editor is a class, because its
 * calculator can rewrite several schedule items and the calculation behind them must be held until
 * OK. Both return true when the caller's buffers were written and false when the dialog was
 * dismissed or has no controller.
 */
#include "app/account/editing/QLRCompteRuleDialogs.h"

#include "app/account/editing/QLRMonthComboItems.h"
#include "app/account/editing/QLROperationAutoDialog.h"
#include "app/account/editing/QLROperationDialogItems.h"
#include "documents/account/QLRCompte.h"
#include "documents/account/QLRCompteProviders.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/dialogs/CPChooseItemDialog.h"
#include "framework/dialogs/CPDialog.h"
#include "framework/dialogs/CPDialogComboItem.h"
#include "framework/dialogs/CPDialogGroupItem.h"
#include "framework/dialogs/CPDialogPopUpItem.h"
#include "framework/dialogs/CPDialogTextItem.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/NumberText.h"
#include "framework/storage/sets/CPResourceSet.h"
#include "model/context/QLREditorServices.h"
#include "model/records/OperationRecords.h"

#include <array>
#include <cstring>
#include <memory>

namespace {

// ---- The bank-label rule -------------------------------------------------------------------------

constexpr std::int32_t kTelLibDialogID = 1212;
// Item numbers inside dialog 1212, so they must agree with its layout. Items 23 to 27 are hidden
// as one run, so nothing that has to stay visible can be numbered in that range.
enum : std::int16_t {
    kTelLibOk = 1,
    kTelLibStart = 4,
    kTelLibWord = 6,
    kTelLibLine = 7,
    kTelLibLibelle = 9,
    kTelLibMode = 11,
    kTelLibModeArrow = 12,
    kTelLibMois = 14,
    kTelLibMoisArrow = 15,
    kTelLibCategorie = 17,
    kTelLibCategorieArrow = 18,
    kTelLibAffectationTitle = 19,
    kTelLibTiers = 20,
    kTelLibTiersArrow = 21,
    kTelLibTiersTitle = 22,
    kTelLibUnusedFirst = 23,
    kTelLibUnusedLast = 27,
    kTelLibTVA = 29,
    kTelLibTVAArrow = 30,
};
constexpr std::int16_t kTelLibModesMenu = 15;
constexpr std::int16_t kTelLibCategoriesMenu = 16;
constexpr std::int16_t kTelLibTiersMenu = 58;
constexpr std::int16_t kTelLibVATMenu = 13;

// ---- The simulation --------------------------------------------------------------------------------

constexpr std::int32_t kSimulationDialogID = 1205;
// The month boxes take twelve consecutive numbers from kSimFirstMonth: month 1 is item 11 and
// month 12 is item 22, just below kSimHasDateLimit at 23.
enum : std::int16_t {
    kSimOk = 1,
    kSimName = 4,
    kSimNext = 6,
    kSimPeriode = 8,
    kSimPeriodeUnit = 9,
    kSimFirstMonth = 11,
    kSimHasDateLimit = 23,
    kSimDateLimit = 24,
    kSimHasNbrLimit = 25,
    kSimNumberLimit = 26,
    kSimType = 27,
    kSimTypeArrow = 28,
    kSimMontant = 30,
    kSimFunction = 31,
    kSimCalculator = 32,
};
constexpr std::int16_t kSimUnitsMenu = 19;
// Distance between the record's unit and the pop-up's value: a stored 3 is shown as value 1, and
// WriteBack adds the 2 again. Both directions must use the same offset.
constexpr std::int16_t kSimUnitOffset = 2;
// Upper bound of the period and of the number limit. It fits 16 bits, so the casts in WriteBack
// lose nothing for a validated value.
constexpr std::int32_t kSimMaxCount = 32000;

// Holds the dialog's items together with the calculation being prepared. The constructor loads
// from the record, Run drives the loop, and WriteBack is the one path back to the record.
class SimulationDialog : public CPDialog {
public:
    SimulationDialog(QLRCompte& compte, ConstStringPtr name, const Simulation& record);
    bool Run(StringPtr name, Simulation& record);

private:
    void RunCalculator();
    void WriteBack(StringPtr name, Simulation& record);
    void StoreCalculation(ConstStringPtr name, Simulation& record);

    QLRCompte& mCompte;
    std::uint32_t mPosition = 0xFFFFFFFFu;
    // Declared before mFunction, which receives its address, so it is built first and destroyed
    // after it.
    QLRSimulationFunctions mFunctions;
    // Working copy of the linked calculation. RunCalculator edits this copy, and the account's set
    // is not changed until StoreCalculation.
    PlacementEmprunt mLoan;
    // Set once a calculation has been confirmed. Without it each OK would store mLoan, even for a
    // simulation that never used the calculator.
    bool mLoanConfirmed = false;

    CPDialogTextItem mName;
    CPDialogDateTextItem mNext;
    CPDialogMinMaxLongTextItem mPeriode;
    CPDialogPopUpItem mPeriodeUnit;
    std::array<std::unique_ptr<CPDialogCheckBox>, 12> mMonths;
    CPDialogCheckBox mHasDateLimit;
    CPDialogDateTextItem mDateLimit;
    CPDialogCheckBox mHasNbrLimit;
    CPDialogMinMaxLongTextItem mNumberLimit;
    QLRDepRecComboItem mType;
    CPDialogTextItem mMontant;
    CPFunctionButtonItem mFunction;
};

SimulationDialog::SimulationDialog(QLRCompte& compte, ConstStringPtr name, const Simulation& record)
    : CPDialog(kSimulationDialogID, nullptr, kSimOk, 2),
      mCompte(compte),
      mFunctions(&compte, record),
      mName(this, kSimName, name, true, 1, 255),
      mNext(this, kSimNext, record.next, false, false),
      mPeriode(this, kSimPeriode, record.periode, 1, kSimMaxCount, false),
      mPeriodeUnit(this, kSimPeriodeUnit, kSimUnitsMenu, static_cast<std::int16_t>(record.periodeUnit - kSimUnitOffset)),
      mHasDateLimit(this, kSimHasDateLimit, record.hasDateLimit != 0),
      mDateLimit(this, kSimDateLimit, record.dateLimit, false, false),
      mHasNbrLimit(this, kSimHasNbrLimit, record.hasNbrLimit != 0),
      mNumberLimit(this, kSimNumberLimit, record.numberLimit, 0, kSimMaxCount, false),
      mType(this, kSimType, kSimTypeArrow, record.debCred),
      mMontant(this, kSimMontant, record.montant, false, 1, 255),
      mFunction(this, kSimFunction, kSimMontant, &mFunctions, &mPosition) {
    // Months count from 1 and the array from 0: March is month 3, index 2 and item 13.
    for (std::int16_t month = 1; month <= 12; ++month)
        mMonths[static_cast<std::size_t>(month - 1)] = std::make_unique<CPDialogCheckBox>(
            this, static_cast<std::int16_t>(kSimFirstMonth + month - 1),
            record.IsMonthEnabled(static_cast<std::uint16_t>(month)));
    CPResourceSet* loans = compte.GetPlacementEmpruntSet();
    // Id 0 means that no calculation is linked. When the id no longer exists in the set, mLoan
    // keeps its default content and the calculator starts from that.
    if (record.placementEmpruntID != 0 && loans != nullptr &&
        loans->Exists(static_cast<std::int16_t>(record.placementEmpruntID)))
        loans->Get(static_cast<std::int16_t>(record.placementEmpruntID), &mLoan, sizeof mLoan);
    // Gives a record loaded with a date limit the same option that Run sets when the box is
    // ticked.
    if (mHasDateLimit.GetValue())
        mDateLimit.SetOption(1);
}

// Edits mLoan, then derives the schedule items from it, leaving the record alone. If the
// calculator is not confirmed, the items stay as they are, and so does mLoanConfirmed, so an
// earlier confirmation still counts.
void SimulationDialog::RunCalculator() {
    if (!GetEditorServices().EditPlacementEmpruntDialog(mLoan, true))
        return;
    FillScheduleFromCalculation(mLoan, mCompte.GetNumberFormat(),
                                {mPeriode, mPeriodeUnit, mHasNbrLimit, mNumberLimit, mType, mMontant});
    mLoanConfirmed = true;
}

// Expects items that have already passed ValidateAllItems, as it has no way to report a failure.
// The name is read first because StoreCalculation uses it for the loan record.
void SimulationDialog::WriteBack(StringPtr name, Simulation& record) {
    mName.GetText(name);
    record.next = mNext.GetDate(false);
    // Derived from the date just stored, so the two fields must be written together.
    record.nextDay = GetCPDateDay(record.next);
    record.periode = static_cast<std::uint16_t>(mPeriode.GetValue());
    record.periodeUnit = static_cast<std::uint8_t>(mPeriodeUnit.GetValue() + kSimUnitOffset);
    record.hasDateLimit = mHasDateLimit.GetValue() ? 1 : 0;
    record.dateLimit = mDateLimit.GetDate(false);
    record.hasNbrLimit = mHasNbrLimit.GetValue() ? 1 : 0;
    record.numberLimit = static_cast<std::uint16_t>(mNumberLimit.GetValue());
    for (std::int16_t month = 1; month <= 12; ++month)
        record.SetMonthEnabled(static_cast<std::uint16_t>(month),
                               mMonths[static_cast<std::size_t>(month - 1)]->GetValue());
    record.debCred = mType.GetDepRec();
    // The amount is kept as the text typed, not as an evaluated number.
    mMontant.GetText(record.montant);
    if (mLoanConfirmed)
        StoreCalculation(name, record);
}

// An id whose record has gone is treated like 0: a new record is added and the id replaced. If the
// account has no set, nothing is stored and the simulation keeps its id.
void SimulationDialog::StoreCalculation(ConstStringPtr name, Simulation& record) {
    CPResourceSet* loans = mCompte.GetPlacementEmpruntSet();
    if (loans == nullptr)
        return;
    Str255 loanName;
    CPPString::FromPString(name).CopyTo(loanName);
    auto id = static_cast<std::int16_t>(record.placementEmpruntID);
    if (id != 0 && loans->Exists(id)) {
        loans->Set(id, &mLoan, sizeof mLoan);
        loans->SetName(id, loanName);
        return;
    }
    id = loans->GetUniqueID();
    loans->Add(id, loanName, &mLoan, sizeof mLoan);
    // Links the simulation to its new calculation, so that a later edit updates this record
    // instead of adding another.
    record.placementEmpruntID = static_cast<std::uint16_t>(id);
}

bool SimulationDialog::Run(StringPtr name, Simulation& record) {
    Show();
    for (;;) {
        // Recomputed on each pass because the last action may have changed the next date or the
        // box. The limit then cannot start before the next date, and 0 is passed while the limit
        // is off.
        mDateLimit.SetMinDate(mHasDateLimit.GetValue() ? mNext.GetDate(false) : 0);
        const std::int16_t item = WaitForAction();
        switch (item) {
        case -1:
            break;
        case kSimHasDateLimit:
            // Handled before the value is read, so that the lines below see the state after the
            // click.
            HandleAction(item);
            if (mHasDateLimit.GetValue())
                mDateLimit.SelectText();
            mDateLimit.SetOption(mHasDateLimit.GetValue() ? 1 : 0);
            break;
        case kSimCalculator:
            RunCalculator();
            break;
        case kSimOk:
            // A failed validation only leaves the switch: the dialog stays open and nothing has
            // been written.
            if (!ValidateAllItems())
                break;
            WriteBack(name, record);
            return true;
        default:
            // A true result ends the dialog, so the function returns without calling WriteBack.
            if (HandleAction(item))
                return false;
            break;
        }
    }
}

}  // namespace

// Works on length-prefixed strings, where byte 0 is the length. "CB\SHOP" gives "CB" and "SHOP",
// while "A\B\C" gives "A" and "B\C". Without a backslash the whole name goes to start and word is
// empty. Each output needs room for 255 characters plus the length byte, and start must not
// overlap name, which is still read for word.
void SplitLibelleTelematiqueName(ConstStringPtr name, StringPtr start, StringPtr word) {
    const unsigned char* end = name + 1 + name[0];
    const auto* slash = static_cast<const unsigned char*>(std::memchr(name + 1, '\\', name[0]));
    const unsigned char* startEnd = slash != nullptr ? slash : end;
    start[0] = static_cast<unsigned char>(startEnd - (name + 1));
    std::memcpy(start + 1, name + 1, start[0]);
    word[0] = 0;
    if (slash != nullptr) {
        word[0] = static_cast<unsigned char>(end - (slash + 1));
        std::memcpy(word + 1, slash + 1, word[0]);
    }
}

// The backslash is added even when word is empty: "CB" with no word becomes "CB\", which splits
// back into the same two parts.
void JoinLibelleTelematiqueName(ConstStringPtr start, ConstStringPtr word, StringPtr name) {
    static constexpr unsigned char kBackslash[] = {1, '\\'};
    CPPString joined = CPPString::Concat(start, kBackslash);
    joined = CPPString::Concat(joined.GetPtr(), word);
    joined.CopyTo(name);
}

// The name buffer must hold a full 255 characters plus the length byte, since the joined name can
// be longer than the one passed in.
bool EditLibelleTelematiqueDialog(QLRCompte& compte, StringPtr name, LibelleTelematique& record) {
    Str255 start;
    Str255 word;
    SplitLibelleTelematiqueName(name, start, word);
    CPDialog dialog(kTelLibDialogID, nullptr, kTelLibOk, 2);
    if (dialog.GetController() == nullptr)
        return false;
    QLRUserPreferences* groupe = compte.GetGroupe();
    // One packed position is shared by the four set combos through its address. All bits set
    // stands for no position when the account has no group.
    std::uint32_t position = groupe != nullptr ? PackDialogPoint(*groupe->GetEnumDialogPosition()) : 0xFFFFFFFFu;
    CPDialogTextItem startItem(&dialog, kTelLibStart, start, true, 1, 255);
    CPDialogTextItem wordItem(&dialog, kTelLibWord, word, false, 255);
    CPDialogLineItem line(&dialog, kTelLibLine, true);
    CPDialogTextItem libelle(&dialog, kTelLibLibelle, record.libelle, false, 255);
    CPResourceSetComboItem mode(&dialog, kTelLibMode, kTelLibModeArrow, kTelLibModesMenu, compte.GetModesSet(),
                                static_cast<std::int16_t>(record.mode), false, false, false, false, &position);
    QLRCompteTelLibMonthItem mois(&dialog, kTelLibMois, kTelLibMoisArrow, static_cast<std::int16_t>(record.mois));
    CPResourceSetComboItem categorie(&dialog, kTelLibCategorie, kTelLibCategorieArrow, kTelLibCategoriesMenu,
                                     compte.GetCategoriesSet(), static_cast<std::int16_t>(record.categorie), false,
                                     false, false, false, &position);
    CPResourceSetComboItem tiers(&dialog, kTelLibTiers, kTelLibTiersArrow, kTelLibTiersMenu, compte.GetTiersSet(),
                                 static_cast<std::int16_t>(record.tiers), false, false, false, false, &position);
    CPResourceSetComboItem tva(&dialog, kTelLibTVA, kTelLibTVAArrow, kTelLibVATMenu, compte.GetTauxTVASet(),
                               static_cast<std::int16_t>(record.tva), false, false, false, false, &position);
    // Puts the tiers title where the affectation title was; the latter is then hidden at the place
    // it was given in exchange.
    dialog.SwapItemRects(kTelLibTiersTitle, kTelLibAffectationTitle);
    dialog.HideItem(kTelLibAffectationTitle);
    dialog.ShowItems(kTelLibUnusedFirst, kTelLibUnusedLast, false);
    // Saves the shared position from its destructor, so that OK and cancel both keep it. It refers
    // to position and must therefore be declared after it.
    struct PositionWriter {
        QLRUserPreferences* groupe;
        std::uint32_t& position;
        ~PositionWriter() {
            if (groupe != nullptr)
                UnpackDialogPoint(position, *groupe->GetEnumDialogPosition());
        }
    } positionWriter{groupe, position};
    dialog.Show();
    for (;;) {
        const std::int16_t item = dialog.WaitForAction();
        if (item == -1)
            continue;
        if (item == kTelLibOk) {
            if (!dialog.ValidateAllItems())
                continue;
            break;
        }
        if (dialog.HandleAction(item))
            return false;
    }
    // Reached only through a validated OK. The buffers that held the split name are reused for the
    // edited parts.
    startItem.GetText(start);
    wordItem.GetText(word);
    JoinLibelleTelematiqueName(start, word, name);
    libelle.GetText(record.libelle);
    record.mode = static_cast<std::uint16_t>(mode.GetValue());
    record.categorie = static_cast<std::uint16_t>(categorie.GetValue());
    record.tiers = static_cast<std::uint16_t>(tiers.GetValue());
    record.tva = static_cast<std::uint16_t>(tva.GetValue());
    record.mois = static_cast<std::uint16_t>(mois.GetValue());
    return true;
}

// The dialog lives only for this call, so a calculation confirmed in it is dropped with it when
// the user cancels.
bool EditSimulationDialog(QLRCompte& compte, StringPtr name, Simulation& record) {
    SimulationDialog dialog(compte, name, record);
    if (dialog.GetController() == nullptr)
        return false;
    return dialog.Run(name, record);
}
