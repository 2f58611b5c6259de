// The payment-mode editor: the type's groups and presets, the deferred rules with the last working
// day of the month, the chequebook box following its combo, the card's expiry completed to the
// month's end, and a damaged type read as "Autres".

#include "tests/app/account/editing/EditingTesting.h"

#include "app/account/editing/QLRModeDialog.h"
#include "app/account/editing/QLRRecordEditors.h"
#include "model/records/GroupListRecords.h"

#include <gtest/gtest.h>

namespace {

using namespace testing_editing;

// Checks the payment-mode editor: which groups a type allows, which rules and boxes it presets,
// and what is written into the mode on OK. Most tests prepare the fixture's record, queue the
// actions on the dialog and call Edit, then compare both the screen as it was and the record as it
// is. The fixture's record carries over from one Edit to the next, so loops reset it while some
// tests rely on the earlier result. Type entries in the combo count from 1 and stored types from
// 0.
constexpr int kModeDialog = 1211;
constexpr int kModeTabs = 5;
constexpr int kModeType = 6;
constexpr int kDebitBox = 7;
constexpr int kDebitRule = 8;
constexpr int kDebitOn = 10;
constexpr int kDebitDay = 11;
constexpr int kDebitStopTitle = 12;
constexpr int kDebitStop = 13;
constexpr int kCreditBox = 14;
constexpr int kCreditRule = 15;
constexpr int kCreditStop = 20;
constexpr int kChequierBox = 21;
constexpr int kChequier = 22;
constexpr int kVirementBox = 24;
constexpr int kExpiry = 33;
constexpr int kOwnStatement = 34;
constexpr int kModeOk = 1;
// No day of a month reaches this value, so the month-day field can hold it as a mark for the last
// working day.
constexpr std::uint16_t kLastWorkingDay = 0xFFFF;

// Builds an enabled deferred rule: the day it falls due and the stop day that goes with it.
// Passing kLastWorkingDay as monthDay selects the last-working-day form.
ModeTypeInfo Deferred(std::uint16_t monthDay, std::uint16_t stopDay) {
    ModeTypeInfo info;
    info.Enabled = 1;
    info.ModeType = ModeTypeInfo::kDiffered;
    info.Types.Differed.MonthDay = monthDay;
    info.Types.Differed.StopDay = stopDay;
    return info;
}

// Gives the horizontal position of an item, used to check that one label has moved into the place
// of another.
double Left(platform::DialogPort& panel, int index) {
    return panel.GetDialogItemAtIndex(static_cast<std::int16_t>(index))->GetView()->GetFrame().x;
}

class ModeDialogTest : public EditingTest {
protected:
    bool Edit() { return editors.EditModeDialog(compte.get(), name, record, QLRNumberFormat{}, &position); }

    QLRRecordEditors editors;
    CPPString name = P("Visa");
    Mode record;
    Point position{};
};

// The table is tested without a dialog. Types 6 and 255 lie outside the known ones and must give
// the same four groups as type 0, so a damaged record still opens with its settings reachable.
TEST(ModeGroupsTest, EachTypeAllowsItsGroupsAndADamagedTypeIsOther) {
    const struct {
        std::uint8_t type;
        QLRModeGroups groups;
    } cases[] = {
        {0, {true, true, true, true}},     {1, {true, false, true, false}}, {2, {true, true, false, false}},
        {3, {true, false, false, false}},  {4, {true, true, false, true}},  {5, {false, true, false, false}},
        {6, {true, true, true, true}},     {255, {true, true, true, true}},
    };
    for (const auto& c : cases) {
        const QLRModeGroups groups = ModeGroupsOf(c.type);
        EXPECT_EQ(groups.debit, c.groups.debit) << int(c.type);
        EXPECT_EQ(groups.credit, c.groups.credit) << int(c.type);
        EXPECT_EQ(groups.chequier, c.groups.chequier) << int(c.type);
        EXPECT_EQ(groups.virement, c.groups.virement) << int(c.type);
    }
}

TEST_F(ModeDialogTest, ChoosingCreditCardPresetsBothSidesDeferredAndClearsTheOtherGroups) {
    // A chequebook is set beforehand because a credit card allows none: the zero expected after OK
    // then shows that it was removed.
    record.chequierID = static_cast<std::uint16_t>(chequier);
    std::vector<bool> seen;
    prompts.ExpectDialog(kModeDialog)
        .Look([&seen](platform::DialogPort& panel) {
            seen.push_back(IsEnabled(panel, kChequierBox));
            seen.push_back(IsShown(panel, kDebitDay));
        })
        .ChooseEntry(kModeType, 3)
        .Look([&seen](platform::DialogPort& panel) {
            seen.push_back(IsEnabled(panel, kDebitBox));
            seen.push_back(IsEnabled(panel, kCreditBox));
            seen.push_back(IsEnabled(panel, kChequierBox));
            // The two items share one entry, so a false here means that both are disabled.
            seen.push_back(IsEnabled(panel, kVirementBox) || IsEnabled(panel, kChequier));
            seen.push_back(IsShown(panel, kDebitOn));
            seen.push_back(IsShown(panel, kDebitStop));
        })
        .Click(kModeOk);
    ASSERT_TRUE(Edit());
    // The first two values are from before the choice, the other six from after it: both sides
    // stay enabled, the chequebook and transfer items are disabled, and the deferred day and stop
    // day appear.
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true, true, false, false, true, true}));
    // Third entry, stored type 2.
    EXPECT_EQ(record.type, 2);
    // Both sides must get the same preset, due on the 31st with a stop day of 25.
    for (const ModeTypeInfo* side : {&record.debitModeType, &record.creditModeType}) {
        EXPECT_EQ(side->Enabled, 1);
        EXPECT_EQ(side->ModeType, ModeTypeInfo::kDiffered);
        EXPECT_EQ(side->Types.Differed.MonthDay, 31);
        EXPECT_EQ(side->Types.Differed.StopDay, 25);
    }
    EXPECT_EQ(record.chequierID, 0);
    EXPECT_EQ(record.askForChequier, 0);
    EXPECT_EQ(record.releveSepare, 0);
}

TEST_F(ModeDialogTest, EachChosenTypePresetsItsRulesAndItsBoxes) {
    const struct {
        int entry;
        std::uint8_t debitRule;
        std::uint8_t creditRule;
        std::uint16_t debitDay;
        std::uint16_t creditDay;
        bool debit;
        bool credit;
        bool chequierBox;
        bool virementBox;
        bool ownStatement;
    } cases[] = {
        {2, ModeTypeInfo::kDelta, 0, 5, 0, true, false, true, false, false},
        {4, ModeTypeInfo::kDiffered, 0, 31, 0, true, false, false, false, true},
        {5, ModeTypeInfo::kDelta, ModeTypeInfo::kDelta, 5, 5, true, true, false, true, false},
        {6, 0, ModeTypeInfo::kDelta, 0, 5, false, true, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        // A fresh record for each case keeps one type's presets from passing for those of the
        // next.
        record = Mode();
        // Set in advance so that the cases expecting no separate statement prove it is cleared,
        // not merely left at zero.
        record.releveSepare = 1;
        std::vector<bool> boxes;
        prompts.ExpectDialog(kModeDialog)
            .ChooseEntry(kModeType, c.entry)
            .Look([&boxes](platform::DialogPort& panel) {
                for (const int box : {kChequierBox, kVirementBox})
                    boxes.push_back(panel.GetDialogItemAtIndex(static_cast<std::int16_t>(box))->GetValue() != 0);
            })
            .Click(kModeOk);
        ASSERT_TRUE(Edit());
        EXPECT_EQ(boxes, (std::vector<bool>{c.chequierBox, c.virementBox}));
        // Entry 2 is stored as type 1, and so on.
        EXPECT_EQ(record.type, c.entry - 1);
        EXPECT_EQ(record.debitModeType.Enabled, c.debit ? 1 : 0);
        EXPECT_EQ(record.creditModeType.Enabled, c.credit ? 1 : 0);
        EXPECT_EQ(record.debitModeType.ModeType, c.debitRule);
        EXPECT_EQ(record.creditModeType.ModeType, c.creditRule);
        // The day is read through Delta even for the deferred case, whose 31 is expected here too:
        // the first day of either rule is found in the same place. Keep this in mind when changing
        // the layout of Types.
        EXPECT_EQ(record.debitModeType.Types.Delta.DeltaDay, c.debitDay);
        EXPECT_EQ(record.creditModeType.Types.Delta.DeltaDay, c.creditDay);
        EXPECT_EQ(record.releveSepare, c.ownStatement ? 1 : 0);
    }
}

TEST_F(ModeDialogTest, AChequebookChosenAtEntryKeepsItsBoxOnWithNoBook) {
    // The flag without a chequebook number means that the book is chosen at entry. The box must
    // stay on for it, or OK would clear the flag.
    record.askForChequier = 1;
    std::string shown;
    prompts.ExpectDialog(kModeDialog)
        .Look([&shown](platform::DialogPort& panel) { shown = ItemText(panel, kChequier); })
        .Click(kModeOk);
    ASSERT_TRUE(Edit());
    EXPECT_EQ(shown, "choisi lors de la saisie");
    EXPECT_EQ(record.askForChequier, 1);
    EXPECT_EQ(record.chequierID, 0);
}

TEST_F(ModeDialogTest, TheLastWorkingDayShowsOnlyItsStopDayInThePlaceOfTheDay) {
    // The two sides start with different forms of the deferred rule, so their layouts can be
    // compared in one look: the debit has no day to show, the credit still shows day 31.
    record.type = 2;
    record.debitModeType = Deferred(kLastWorkingDay, 20);
    record.creditModeType = Deferred(31, 25);
    std::string rule;
    std::string stop;
    std::vector<bool> shown;
    // The two positions start out different, so the equality checked later cannot hold unless the
    // callback ran.
    double dayLabel = 0;
    double stopLabel = -1;
    double creditStop = 0;
    prompts.ExpectDialog(kModeDialog)
        .Look([&](platform::DialogPort& panel) {
            rule = ItemText(panel, kDebitRule);
            stop = ItemText(panel, kDebitStop);
            // The day's label and field are hidden, and the stop day's label and field shown.
            shown = {IsShown(panel, kDebitOn), IsShown(panel, kDebitDay), IsShown(panel, kDebitStopTitle),
                     IsShown(panel, kDebitStop)};
            dayLabel = Left(panel, kDebitOn);
            stopLabel = Left(panel, kDebitStopTitle);
            creditStop = Left(panel, kCreditStop);
        })
        .ChooseEntry(kCreditRule, 4)
        .Look([](platform::DialogPort& panel) { SetItemText(panel, kCreditStop, "18"); })
        .Click(kModeOk);
    ASSERT_TRUE(Edit());
    EXPECT_EQ(rule, "Diff\xC3\xA9r\xC3\xA9 le dernier jour ouvr\xC3\xA9 du mois");
    EXPECT_EQ(stop, "20");
    EXPECT_EQ(shown, (std::vector<bool>{false, false, true, true}));
    // With the day hidden, the stop label moves to where the day label stands and leaves no gap.
    EXPECT_EQ(stopLabel, dayLabel);
    EXPECT_GT(creditStop, stopLabel) << "the deferred credit keeps its stop day in its place";
    EXPECT_EQ(record.debitModeType.ModeType, ModeTypeInfo::kDiffered);
    EXPECT_EQ(record.debitModeType.Types.Differed.MonthDay, kLastWorkingDay);
    EXPECT_EQ(record.debitModeType.Types.Differed.StopDay, 20);
    EXPECT_EQ(record.creditModeType.Types.Differed.MonthDay, kLastWorkingDay);
    EXPECT_EQ(record.creditModeType.Types.Differed.StopDay, 18) << "the credit's own stop day";
}

TEST_F(ModeDialogTest, APickedChequebookTicksItsBoxAndAnUntickedBoxStoresNone) {
    bool ticked = false;
    // The third entry is the test's chequebook. Choosing it must tick the box by itself, with no
    // click on it.
    prompts.ExpectDialog(kModeDialog)
        .ChooseEntry(kChequier, 3)
        .Look([&ticked](platform::DialogPort& panel) {
            ticked = panel.GetDialogItemAtIndex(kChequierBox)->GetValue() != 0;
        })
        .Click(kModeOk);
    ASSERT_TRUE(Edit());
    EXPECT_TRUE(ticked);
    EXPECT_EQ(record.chequierID, static_cast<std::uint16_t>(chequier));
    EXPECT_EQ(record.askForChequier, 0);

    // This run opens on the record the first one stored, with the box ticked, so a single click
    // unticks it.
    prompts.ExpectDialog(kModeDialog).Click(kChequierBox).Click(kModeOk);
    ASSERT_TRUE(Edit());
    EXPECT_EQ(record.chequierID, 0);
    EXPECT_EQ(record.askForChequier, 0);
}

TEST_F(ModeDialogTest, AMonthAndYearOfExpiryBecomeTheMonthsLastDay) {
    // February 2027 has 28 days, so 02/27 becomes 28/02/27. In 13/27 there is no such month: the
    // text stays as typed, OK is still accepted and the stored date is 0. A full date is kept as
    // it is.
    const struct {
        const char* typed;
        std::string shown;
        CPDate stored;
    } cases[] = {
        {"02/27", "28/02/27", Day(28, 2, 2027)},
        {"13/27", "13/27", 0},
        {"15/06/26", "15/06/26", Day(15, 6, 2026)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        record = Mode();
        std::string shown;
        prompts.ExpectDialog(kModeDialog)
            .ChooseTab(kModeTabs, 2)
            .Type(kExpiry, c.typed)
            .Click(kOwnStatement)
            .Look([&shown](platform::DialogPort& panel) { shown = ItemText(panel, kExpiry); })
            .Click(kModeOk);
        ASSERT_TRUE(Edit());
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(record.expirationCarte, c.stored);
    }
}

TEST_F(ModeDialogTest, ADepositShowsTheDebitDisabledAndADamagedTypeOpensOnOther) {
    record.type = 5;
    std::vector<bool> seen;
    // One callback serves both runs and adds four values each time, so seen has to be cleared in
    // between.
    const auto look = [&seen](platform::DialogPort& panel) {
        seen.push_back(IsEnabled(panel, kDebitBox));
        seen.push_back(IsShown(panel, kDebitRule));
        seen.push_back(IsShown(panel, kDebitDay) || IsShown(panel, kDebitStop));
        seen.push_back(IsEnabled(panel, kCreditRule));
    };
    prompts.ExpectDialog(kModeDialog).Look(look).PressEscape();
    EXPECT_FALSE(Edit());
    // A deposit cannot have a debit: its box is disabled, but the rule stays visible, without a
    // day or stop day. The credit rule remains open to changes.
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false, true}));
    EXPECT_EQ(record.type, 5) << "nothing written on a cancel";

    // No type has this number. The editor opens it as "Autres" with the debit allowed, and OK
    // replaces the 9 with type 0.
    record.type = 9;
    seen.clear();
    std::string type;
    prompts.ExpectDialog(kModeDialog)
        .Look(look)
        .Look([&type](platform::DialogPort& panel) { type = ItemText(panel, kModeType); })
        .Click(kModeOk);
    ASSERT_TRUE(Edit());
    EXPECT_EQ(seen, (std::vector<bool>{true, true, false, true}));
    EXPECT_EQ(type, "Autres");
    EXPECT_EQ(record.type, 0);
}

TEST_F(ModeDialogTest, ABlankNameIsRefused) {
    // Item 4 is the name field. After the alert the dialog is still open, so Escape ends it and
    // the old name must survive.
    prompts.ExpectDialog(kModeDialog)
        .Look([](platform::DialogPort& panel) { SetItemText(panel, 4, ""); })
        .Click(kModeOk)
        .ExpectAlert("Cette zone de texte est obligatoire.")
        .PressEscape();
    EXPECT_FALSE(Edit());
    EXPECT_EQ(Bytes(name), "Visa");
}

}  // namespace
