/*
 * Edits one payment mode of an account in a two-tab dialog and writes it back to the caller's
 * record on OK. ModeDialog owns the items and the event loop; two ModeSide objects do the same
 * work for debit and credit, turning a stored ModeTypeInfo into a rule with its day fields and
 * back. Before each wait, Run brings the dialog in line with the chosen type and rules, then
 * reacts to the item hit. The type decides, through kModeGroups, which sides and which of the
 * chequier and virement groups can be used. Name and record stay untouched unless OK passes
 * validation.
 */
#include "app/account/editing/QLRModeDialog.h"

#include "app/account/editing/QLRColorRow.h"
#include "app/account/editing/QLROperationDialogItems.h"
#include "documents/account/QLRCompte.h"
#include "framework/dialogs/CPDialog.h"
#include "framework/dialogs/CPDialogComboItem.h"
#include "framework/dialogs/CPDialogPopUpItem.h"
#include "framework/dialogs/CPDialogTextItem.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/foundation/text/DateText.h"
#include "model/records/GroupListRecords.h"

#include <array>

namespace {

constexpr std::int32_t kModeDialogID = 1211;
enum : std::int16_t {
    kModeOk = 1,
    kModeName = 4,
    kModeTabs = 5,
    kModeType = 6,
    kModeDebitBox = 7,
    kModeDebitRule = 8,
    kModeDebitDays = 9,
    kModeDebitOn = 10,
    kModeDebitDay = 11,
    kModeDebitStopTitle = 12,
    kModeDebitStop = 13,
    kModeCreditBox = 14,
    kModeCreditRule = 15,
    kModeCreditDays = 16,
    kModeCreditOn = 17,
    kModeCreditDay = 18,
    kModeCreditStopTitle = 19,
    kModeCreditStop = 20,
    kModeChequierBox = 21,
    kModeChequier = 22,
    kModeChequierArrow = 23,
    kModeVirementBox = 24,
    kModeVirement = 25,
    kModeVirementArrow = 26,
    kModeHolder = 29,
    kModeCardNumber = 31,
    kModeExpiry = 33,
    kModeOwnStatement = 34,
    kModeLostCall = 36,
    kModeColorBox = 38,
    kModeColorName = 39,
};
// Tab 1 covers items 6 to 27 and tab 2 items 28 to 37. The name (4) and the colour row (38 and 39)
// belong to neither, so tab validation does not reach the name and Run checks it separately.
constexpr QLRTabItems kModeTabRanges[] = {{1, 6, 27}, {2, 28, 37}};
constexpr std::int16_t kModeTypesMenu = 31;
constexpr std::int16_t kModeRulesMenu = 30;
constexpr std::int16_t kModeTargetsMenu = 54;
constexpr std::int16_t kModeChequiersMenu = 56;

// The rule pop-ups' entries.
enum : std::int16_t { kRuleImmediate = 1, kRuleRelative = 2, kRuleDeferred = 3, kRuleLastWorkingDay = 4 };
constexpr std::uint16_t kLastWorkingDay = 0xFFFF;  // -1 in the month-day word
constexpr std::int32_t kDefaultRuleDay = 31;
constexpr std::int32_t kDefaultStopDay = 25;
constexpr std::int32_t kPresetDelay = 5;

enum : std::uint8_t { kTypeOther, kTypeCheque, kTypeCreditCard, kTypeStoreCard, kTypeTransfer, kTypeDeposit };
// One row per type, indexed by the enum above, so a new type needs its row at the same place.
// ApplyType presets rules just for sides the row allows; keep the two in step.
constexpr std::array<QLRModeGroups, 6> kModeGroups = {{
    {true, true, true, true},
    {true, false, true, false},
    {true, true, false, false},
    {true, false, false, false},
    {true, true, false, true},
    {false, true, false, false},
}};

constexpr std::int16_t kHolderLength = 30;
constexpr std::int16_t kCardNumberLength = 20;
constexpr std::int16_t kLostCallLength = 14;
// Length of a month and year such as "02/27"; longer text is left alone by CompleteExpiry.
constexpr std::size_t kShortExpiry = 5;

// One side of the mode: its box, its rule and the day fields the rule uses.
struct ModeSideItems {
    std::int16_t box;
    std::int16_t rule;
    std::int16_t days;
    std::int16_t on;
    std::int16_t day;
    std::int16_t stopTitle;
    std::int16_t stop;
};
constexpr ModeSideItems kDebitSide = {kModeDebitBox,      kModeDebitRule, kModeDebitDays, kModeDebitOn,
                                      kModeDebitDay,      kModeDebitStopTitle, kModeDebitStop};
constexpr ModeSideItems kCreditSide = {kModeCreditBox,      kModeCreditRule, kModeCreditDays, kModeCreditOn,
                                       kModeCreditDay,      kModeCreditStopTitle, kModeCreditStop};

// Zero stands for no expiry and shows as an empty field, where formatting it would show a date
// nobody entered.
CPPString ExpiryText(CPDate date) {
    Str255 text{};
    if (date != 0)
        DateToPString(date, text);
    return CPPString::FromPString(text);
}

// The way back from ExpiryText: text that does not read as a date gives 0, with no message to the
// user.
CPDate ExpiryDate(const CPDialogTextItem& item) {
    Str255 text;
    item.GetText(text);
    CPDate date = 0;
    return TextToCPDate(text, date, false) ? date : 0;
}

// One side of the mode, debit or credit. It loads its items from a ModeTypeInfo on construction,
// follows the rule through PlaceStopDay and ShowFields on the passes of Run, and fills the record
// through WriteBack. It refers to the dialog by reference and so must not outlive it.
class ModeSide {
public:
    ModeSide(CPDialog& dialog, const ModeSideItems& items, const ModeTypeInfo& info)
        : mDialog(dialog),
          mItems(items),
          mBox(&dialog, items.box, info.Enabled != 0),
          mRule(&dialog, items.rule, kModeRulesMenu, kRuleImmediate),
          mDay(&dialog, items.day, kDefaultRuleDay, false),
          mStop(&dialog, items.stop, kDefaultStopDay, false),
          mStopShift(dialog.GetItemHOffset(items.on, items.stopTitle)) {
        // The rule menu lacks this fourth entry, so it has to be appended before SetValue can
        // select it.
        mRule.AppendItem(CPPString::FromCString("Diff\x8Er\x8E le dernier jour ouvr\x8E du mois"));
        // This rule has no ModeType of its own: it is stored as kDiffered with 0xFFFF for the
        // month day. It must be tested first, or the general case below would show it as an
        // ordinary deferred rule.
        const bool lastWorkingDay = info.Enabled != 0 && info.ModeType == ModeTypeInfo::kDiffered &&
                                    info.Types.Differed.MonthDay == kLastWorkingDay;
        if (lastWorkingDay)
            mRule.SetValue(kRuleLastWorkingDay);
        else if (info.Enabled != 0 && info.ModeType <= ModeTypeInfo::kDiffered)
            mRule.SetValue(static_cast<std::int16_t>(info.ModeType + 1));
        // The days are loaded even for a side that is not enabled, whose rule shows as immediate.
        // Just the part of Types that ModeType names is read; the other fields keep their
        // defaults, 31 for the day and 25 for the stop day.
        if (info.ModeType == ModeTypeInfo::kDelta) {
            mDay.SetValue(static_cast<std::int16_t>(info.Types.Delta.DeltaDay));
        } else if (info.ModeType == ModeTypeInfo::kDiffered) {
            // The marker is not a day: cast to a signed 16-bit value it would show as -1, so the
            // default stays.
            if (info.Types.Differed.MonthDay != kLastWorkingDay)
                mDay.SetValue(static_cast<std::int16_t>(info.Types.Differed.MonthDay));
            mStop.SetValue(static_cast<std::int16_t>(info.Types.Differed.StopDay));
        }
    }

    std::int16_t Rule() const { return mRule.GetValue(); }
    void SetBox(bool on) { mBox.SetValue(on); }
    // A stop of 0 means the rule has no stop day, and the field keeps its value; the relative
    // presets pass 0.
    void Preset(std::int16_t rule, std::int32_t day, std::int32_t stop) {
        mRule.SetValue(rule);
        mDay.SetValue(day);
        if (stop > 0)
            mStop.SetValue(stop);
    }

    // Works on the whole range from box to stop, 7 to 13 for debit and 14 to 20 for credit, so a
    // side's item numbers must stay consecutive.
    void Enable(bool allowed) { mDialog.EnableItems(mItems.box, mItems.stop, allowed); }

    // The last-working-day rule puts the stop-day pair where the day's label stands.
    void PlaceStopDay() {
        // Run calls this on each pass, and the move is relative. mStopMoved makes it happen once
        // per change of rule: with a shift of 80, choosing the rule moves the pair by -80 and
        // leaving it by +80. Without the flag the pair would drift further at each event.
        const bool wanted = Rule() == kRuleLastWorkingDay;
        if (wanted == mStopMoved)
            return;
        mDialog.MoveItemsBy(mItems.stopTitle, mItems.stop, static_cast<std::int16_t>(wanted ? -mStopShift : mStopShift),
                            0);
        mStopMoved = wanted;
    }

    void ShowFields(bool allowed) {
        // A side the type does not allow counts as rule 0, which matches no test below and hides
        // all the fields. Otherwise relative shows the days label and the day, deferred shows the
        // day and the stop day with their labels, last working day shows the stop pair alone, and
        // immediate shows nothing.
        const std::int16_t rule = allowed ? Rule() : 0;
        mDialog.ShowItem(mItems.days, rule == kRuleRelative);
        mDialog.ShowItem(mItems.on, rule == kRuleDeferred);
        mDialog.ShowItem(mItems.day, rule == kRuleRelative || rule == kRuleDeferred);
        mDialog.ShowItems(mItems.stopTitle, mItems.stop, rule == kRuleDeferred || rule == kRuleLastWorkingDay);
    }

    void WriteBack(ModeTypeInfo& info) const {
        info.Enabled = mBox.GetValue() ? 1 : 0;
        const std::int16_t rule = Rule();
        // Handled apart because rule minus one would give 3, whereas the record keeps this rule as
        // kDiffered with the marker the constructor looks for.
        if (rule == kRuleLastWorkingDay) {
            info.ModeType = ModeTypeInfo::kDiffered;
            info.Types.Differed.MonthDay = kLastWorkingDay;
            info.Types.Differed.StopDay = static_cast<std::uint16_t>(mStop.GetValue());
            return;
        }
        // Pop-up entries count from 1 and ModeType from 0: a relative rule of 5 days stores
        // ModeType 1 and DeltaDay 5. The immediate rule stores 0 and leaves Types as it was.
        info.ModeType = static_cast<std::uint8_t>(rule - 1);
        if (rule == kRuleDeferred) {
            info.Types.Differed.MonthDay = static_cast<std::uint16_t>(mDay.GetValue());
            info.Types.Differed.StopDay = static_cast<std::uint16_t>(mStop.GetValue());
        } else if (rule == kRuleRelative) {
            info.Types.Delta.DeltaDay = static_cast<std::uint16_t>(mDay.GetValue());
        }
    }

private:
    CPDialog& mDialog;
    ModeSideItems mItems;
    CPDialogCheckBox mBox;
    CPDialogPopUpItem mRule;
    CPDialogLongTextItem mDay;
    CPDialogLongTextItem mStop;
    // From the day's label to the stop day's, as laid out.
    std::int16_t mStopShift;
    bool mStopMoved = false;
};

class ModeDialog : public CPDialog {
public:
    ModeDialog(QLRCompte& compte, ConstStringPtr name, const Mode& record, Point* colorPosition);
    bool Run(StringPtr name, Mode& record);

private:
    // The pop-up's entries count from 1, the record's types from 0.
    std::uint8_t Type() const { return static_cast<std::uint8_t>(mType.GetValue() - 1); }
    void ApplyType(std::uint8_t type, bool changedByUser);
    void EnableGroup(std::int16_t first, std::int16_t last, bool enable);
    void CompleteExpiry();

    // Shared by the chequier and virement combos, which take its address; declared ahead of them
    // so that it is destroyed after them.
    std::uint32_t mChoosePosition = 0xFFFFFFFFu;
    CPDialogTextItem mName;
    CPDialogTabItem mTabs;
    CPDialogPopUpItem mType;
    ModeSide mDebit;
    ModeSide mCredit;
    CPDialogCheckBox mHasChequier;
    CPResourceSetComboItem mChequier;
    CPDialogCheckBox mHasVirement;
    CPResourceSetComboItem mVirement;
    CPDialogTextItem mHolder;
    CPDialogTextItem mCardNumber;
    // Plain text: an expiry that reads as no date is kept as typed, and stores none.
    CPDialogTextItem mExpiry;
    CPDialogCheckBox mOwnStatement;
    CPDialogTextItem mLostCall;
    QLRColorRow mColor;
};

// A record type beyond the table opens as kTypeOther. The chequier and virement boxes start ticked
// when the record holds an ID or its ask flag, the two forms that Run stores for a ticked box.
ModeDialog::ModeDialog(QLRCompte& compte, ConstStringPtr name, const Mode& record, Point* colorPosition)
    : CPDialog(kModeDialogID, nullptr, kModeOk, 2),
      mName(this, kModeName, name, true, 1, 255),
      mTabs(this, kModeTabs),
      mType(this, kModeType, kModeTypesMenu,
            static_cast<std::int16_t>(record.type < kModeGroups.size() ? record.type + 1 : kTypeOther + 1)),
      mDebit(*this, kDebitSide, record.debitModeType),
      mCredit(*this, kCreditSide, record.creditModeType),
      mHasChequier(this, kModeChequierBox, record.askForChequier != 0 || record.chequierID != 0),
      mChequier(this, kModeChequier, kModeChequierArrow, kModeChequiersMenu, compte.GetChequiersSet(),
                static_cast<std::int16_t>(record.chequierID), false, false, false, false, &mChoosePosition),
      mHasVirement(this, kModeVirementBox, record.askForVirement != 0 || record.virementID != 0),
      mVirement(this, kModeVirement, kModeVirementArrow, kModeTargetsMenu, compte.GetTargetsSet(),
                static_cast<std::int16_t>(record.virementID), false, false, false, false, &mChoosePosition),
      mHolder(this, kModeHolder, record.titulaireCarte, false, 0, kHolderLength),
      mCardNumber(this, kModeCardNumber, record.noCarte, false, 0, kCardNumberLength),
      mExpiry(this, kModeExpiry, ExpiryText(record.expirationCarte), false),
      mOwnStatement(this, kModeOwnStatement, record.releveSepare != 0),
      mLostCall(this, kModeLostCall, record.noAppelCarte, false, 0, kLostCallLength),
      mColor(*this, kModeColorBox, kModeColorName, record.colorID, colorPosition) {
    SetTabsItems(mTabs, kModeTabRanges);
    mTabs.SelectTab(1);
}

// The combo boxes have no enabled state of their own: their platform items take it.
void ModeDialog::EnableGroup(std::int16_t first, std::int16_t last, bool enable) {
    // Both ends are included, and an index without a platform item is skipped.
    for (std::int16_t index = first; index <= last; ++index)
        if (platform::CocoaDialogItem* item = GetPlatformItem(index))
            item->SetEnabled(enable);
}

// Enables the groups the type allows; a type the user just chose also ticks the boxes of the
// groups it allows and presets its rules.
void ModeDialog::ApplyType(std::uint8_t type, bool changedByUser) {
    const QLRModeGroups groups = ModeGroupsOf(type);
    mDebit.Enable(groups.debit);
    mCredit.Enable(groups.credit);
    EnableGroup(kModeChequierBox, kModeChequierArrow, groups.chequier);
    EnableGroup(kModeVirementBox, kModeVirementArrow, groups.virement);
    // On opening, the stored boxes and rules must survive, so just the enabling above applies;
    // presets are for a type picked by hand.
    if (!changedByUser)
        return;
    // kTypeOther allows both groups but implies neither, so choosing it clears the two boxes,
    // while a cheque ticks the chequier box and a transfer the virement box.
    const bool other = type == kTypeOther || type >= kModeGroups.size();
    mHasChequier.SetValue(!other && groups.chequier);
    mHasVirement.SetValue(!other && groups.virement);
    // Cards get a deferred rule with day 31 and stop day 25; cheques, transfers and deposits get a
    // relative rule of 5 days. The own-statement box is ticked for a store card, cleared for those
    // three, and left as it stands for a credit card.
    switch (type) {
    case kTypeCheque:
        mDebit.Preset(kRuleRelative, kPresetDelay, 0);
        mOwnStatement.SetValue(false);
        break;
    case kTypeCreditCard:
        mDebit.Preset(kRuleDeferred, kDefaultRuleDay, kDefaultStopDay);
        mCredit.Preset(kRuleDeferred, kDefaultRuleDay, kDefaultStopDay);
        break;
    case kTypeStoreCard:
        mDebit.Preset(kRuleDeferred, kDefaultRuleDay, kDefaultStopDay);
        mOwnStatement.SetValue(true);
        break;
    case kTypeTransfer:
        mDebit.Preset(kRuleRelative, kPresetDelay, 0);
        mCredit.Preset(kRuleRelative, kPresetDelay, 0);
        mOwnStatement.SetValue(false);
        break;
    case kTypeDeposit:
        mCredit.Preset(kRuleRelative, kPresetDelay, 0);
        mOwnStatement.SetValue(false);
        break;
    default:
        break;
    }
}

// A month and year typed alone ("02/27") become the last day of that month.
void ModeDialog::CompleteExpiry() {
    Str255 typed;
    mExpiry.GetText(typed);
    // "02/27" is 5 characters, becomes "1/02/27" and ends as 28 February 2027. A full date is
    // longer and returns here; short text that still does not read as a date stays as typed.
    if (typed[0] > kShortExpiry)
        return;
    const CPPString completed = CPPString::Concat(CPPString::FromCString("1/"), CPPString::FromPString(typed));
    CPDate first = 0;
    if (TextToCPDate(completed, first, false))
        mExpiry.SetText(ExpiryText(GetLastDayOfMonth(first)));
}

bool ModeDialog::Run(StringPtr name, Mode& record) {
    Show();
    // -1 marks the first pass: no type equals it, so ApplyType runs once on opening, without its
    // presets.
    int previousType = -1;
    std::int16_t previousHit = 0;
    for (;;) {
        const std::uint8_t type = Type();
        const QLRModeGroups groups = ModeGroupsOf(type);
        if (type != previousType)
            ApplyType(type, previousType != -1 && previousHit == kModeType);
        // Past the first pass a type other than "Autres" decides which sides apply.
        if (previousType != -1 && type != kTypeOther) {
            // Set again on each later pass, so for a named type a box ticked or cleared by hand
            // goes back to what the type says. The first pass leaves the record's own boxes on
            // show.
            mDebit.SetBox(groups.debit);
            mCredit.SetBox(groups.credit);
        }
        previousType = type;
        mDebit.PlaceStopDay();
        mCredit.PlaceStopDay();
        // The side fields belong to tab 1; showing them while tab 2 is selected would draw them
        // over its items.
        if (mTabs.GetSelectedTab() == 1) {
            mDebit.ShowFields(groups.debit);
            mCredit.ShowFields(groups.credit);
        }
        mColor.Refresh();
        // Noted before the wait, so that the cases below can tell a real change from a click that
        // chose the same thing again.
        const std::int16_t debitRule = mDebit.Rule();
        const std::int16_t creditRule = mCredit.Rule();
        const bool hadChequier = mChequier.GetValue() != 0;
        const bool hadVirement = mVirement.GetValue() != 0;
        const std::int16_t item = WaitForAction();
        // Comes before the switch so that OK hit straight after typing "02/27" stores the
        // completed date rather than the short text.
        if (previousHit == kModeExpiry && item != kModeExpiry)
            CompleteExpiry();
        if (item == -1)
            continue;
        previousHit = item;
        // The colour row sees the item first; what it takes never reaches the switch.
        if (mColor.Hit(item))
            continue;
        switch (item) {
        case kModeOk:
            // A failed check leaves the switch, not the loop, so the dialog stays open with the
            // fields as typed. Nothing is written to the record before both checks pass.
            if (!ValidateItems(kModeName, kModeName) || !ValidateTabsItems(*this, mTabs, kModeTabRanges, 2))
                break;
            mName.GetText(name);
            record.type = type < kModeGroups.size() ? type : static_cast<std::uint8_t>(kTypeOther);
            mDebit.WriteBack(record.debitModeType);
            mCredit.WriteBack(record.creditModeType);
            // The box rules over the combo. Ticked with chequier 3 stores ID 3 and ask 0; ticked
            // with none chosen stores ID 0 and ask 1; unticked stores 0 and 0 even if the combo
            // still shows one. The virement pair works the same way.
            record.chequierID = mHasChequier.GetValue() ? static_cast<std::uint16_t>(mChequier.GetValue()) : 0;
            record.askForChequier = mHasChequier.GetValue() && mChequier.GetValue() == 0 ? 1 : 0;
            record.virementID = mHasVirement.GetValue() ? static_cast<std::uint16_t>(mVirement.GetValue()) : 0;
            record.askForVirement = mHasVirement.GetValue() && mVirement.GetValue() == 0 ? 1 : 0;
            record.releveSepare = mOwnStatement.GetValue() ? 1 : 0;
            record.expirationCarte = ExpiryDate(mExpiry);
            mHolder.GetText(record.titulaireCarte);
            mCardNumber.GetText(record.noCarte);
            mLostCall.GetText(record.noAppelCarte);
            record.colorID = mColor.GetColorID();
            return true;
        case kModeTabs:
            HandleAction(item);
            // Moves the typing focus to a field that is visible on the new tab: the holder on tab
            // 2, otherwise the name, which shows on both.
            if (mTabs.GetSelectedTab() == 2)
                mHolder.SelectText();
            else
                mName.SelectText();
            break;
        case kModeDebitRule:
        case kModeCreditRule:
            HandleAction(item);
            // Picking a different rule implies the side is wanted, so its box gets ticked. This
            // lasts for kTypeOther; with a named type the next pass sets the box from the type.
            if (item == kModeDebitRule && mDebit.Rule() != debitRule)
                mDebit.SetBox(true);
            if (item == kModeCreditRule && mCredit.Rule() != creditRule)
                mCredit.SetBox(true);
            break;
        case kModeChequier:
        case kModeChequierArrow:
            HandleAction(item);
            // Ticks the box when the choice goes from none to one. Swapping one chequier for
            // another leaves the box as the user set it.
            if (!hadChequier && mChequier.GetValue() != 0)
                mHasChequier.SetValue(true);
            break;
        case kModeVirement:
        case kModeVirementArrow:
            HandleAction(item);
            if (!hadVirement && mVirement.GetValue() != 0)
                mHasVirement.SetValue(true);
            break;
        default:
            // A true result closes the dialog without acceptance; the record has not been written
            // to at this point.
            if (HandleAction(item))
                return false;
            break;
        }
    }
}

}  // namespace

QLRModeGroups ModeGroupsOf(std::uint8_t type) {
    // A type beyond the table gets the kTypeOther row, which allows all four groups, so an
    // unexpected stored value still opens with its fields usable.
    return type < kModeGroups.size() ? kModeGroups[type] : kModeGroups[kTypeOther];
}

bool EditModeDialog(QLRCompte& compte, StringPtr name, Mode& record, Point* colorPosition) {
    ModeDialog dialog(compte, name, record, colorPosition);
    // A dialog that could not be built has no controller; it reports false, the same answer as a
    // dismissal.
    if (dialog.GetController() == nullptr)
        return false;
    return dialog.Run(name, record);
}
