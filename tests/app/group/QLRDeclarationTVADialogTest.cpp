// The VAT return dialog: the rates the amounts imply, the VAT to pay or the credit carried forward
// as the user types, amounts stored in whole units, the period's range by the group's frequency,
// the overseas block taken out without losing its amounts, the name, and the position kept on
// both exits.

#include "tests/app/group/RecordDialogTesting.h"

#include "model/records/GroupPreferenceRecords.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace testing_record_dialogs;

// Drives the dialog from scripts: a test queues its steps on prompts first, and Edit() then plays
// them against the open panel and returns whether it was accepted. What can only be seen while the
// panel is open is copied into locals by Look steps and compared after Edit() returns, so those
// locals must outlive the call. Where the recalculation while typing is under test, the field is
// emptied with SetItemText and the figure entered through Type. The group preferences decide the
// period's range and the overseas block, so they have to be set before Edit() runs.
constexpr int kDeclarationDialog = 1501;
constexpr int kPeriodLabel = 4;
constexpr int kPeriode = 5;
constexpr int kVentes = 10;
constexpr int kBaseN = 23;
constexpr int kRateN = 24;
constexpr int kTvaN = 25;
constexpr int kRateR = 28;
constexpr int kTvaR = 29;
constexpr int kDomBlock = 30;
constexpr int kTvaNDom = 34;
constexpr int kTvaDed = 41;
constexpr int kSeparator = 39;
constexpr int kCredit = 46;
constexpr int kRefund = 48;
constexpr int kResult = 49;

// Starts each test at period 3 of 2024 with monthly returns and the overseas rates on. Tests that
// need another frequency or no overseas block call SetPrefs again before Edit().
class DeclarationTVADialogTest : public RecordDialogTest {
protected:
    DeclarationTVADialogTest() {
        record.annee = 2024;
        record.periode = 3;
        SetPrefs(kMonthly, true);
    }

    // Values of the preferences' frequence byte. The period test ties them to the labels "Mois",
    // "Trimestre" and "Année".
    enum : std::uint8_t { kMonthly = 0, kQuarterly = 1, kYearly = 2 };

    // Reads the current preferences before writing them back, so the settings other than frequence
    // and dom survive.
    void SetPrefs(std::uint8_t frequence, bool dom) {
        QLRUserCalculTVAPrefs prefs;
        group.GetCalculTVAPrefs(prefs);
        prefs.frequence = frequence;
        prefs.dom = dom ? 1 : 0;
        group.SetCalculTVAPrefs(prefs);
    }

    // Works on the fixture's own name and record, so a second call in one test starts from what an
    // accepted first call stored.
    bool Edit() { return editors.EditDeclarationTVADialog(&group, name, record); }

    CPPString name = P("Ancien nom");
    DeclarationTVA record;
};

// The rate is tax over base: 200 / 1000 shows as 20,00 %. The reduced pair has no amounts set and
// shows its plain label, and the normal pair falls back to its own plain label once the base
// becomes 0.
TEST_F(DeclarationTVADialogTest, EachPairShowsTheRateItsAmountsImply) {
    record.baseN = 1000.0;
    record.tvaN = 200.0;
    std::string normal;
    std::string reduced;
    std::string typed;
    prompts.ExpectDialog(kDeclarationDialog)
        .Look([&](platform::DialogPort& panel) {
            normal = ItemText(panel, kRateN);
            reduced = ItemText(panel, kRateR);
        })
        .Look([](platform::DialogPort& panel) { SetItemText(panel, kBaseN, ""); })
        .Type(kBaseN, "0")
        .Look([&](platform::DialogPort& panel) { typed = ItemText(panel, kRateN); })
        .PressEscape();
    EXPECT_FALSE(Edit());
    EXPECT_EQ(normal, "Taxe 20,00 %");
    // The literal is split because a hex escape takes in all the hex digits after it, and the "d"
    // of "duit" is one.
    EXPECT_EQ(reduced, "Taxe taux r\xC3\xA9" "duit");
    EXPECT_EQ(typed, "Taxe taux normal") << "a base of 0 never divides";
}

// The tax due is 200 + 55 - 300 = -45 in both cases. The refund only lowers what is carried
// forward, so claiming 20 leaves 25 while tvaDue stays at -45.
TEST_F(DeclarationTVADialogTest, ACreditIsCarriedForwardLessTheRefundClaimed) {
    const struct {
        const char* refund;
        const char* shown;
        double credit;
    } cases[] = {
        {"0", "Cr\xC3\xA9" "dit de TVA : 45", 45.0},
        {"20", "Cr\xC3\xA9" "dit de TVA : 25", 25.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refund);
        // An accepted Edit() writes its results into the record, so it is rebuilt for the second
        // case to start from the same amounts.
        record = DeclarationTVA();
        record.annee = 2024;
        record.periode = 3;
        record.tvaN = 200.0;
        record.tvaR = 55.0;
        std::string shown;
        prompts.ExpectDialog(kDeclarationDialog)
            .Look([&](platform::DialogPort& panel) {
                SetItemText(panel, kTvaDed, "300");
                // Emptied first so that the typed refund is the field's whole content.
                SetItemText(panel, kRefund, "");
            })
            .Type(kRefund, c.refund)
            .Look([&](platform::DialogPort& panel) { shown = ItemText(panel, kResult); })
            .Click(kRecordOk);
        ASSERT_TRUE(Edit());
        EXPECT_EQ(shown, c.shown);
        EXPECT_DOUBLE_EQ(record.tvaDue, -45.0);
        EXPECT_DOUBLE_EQ(record.tvaCreditAReporter, c.credit);
        EXPECT_DOUBLE_EQ(record.tvaAReverser, 0.0);
    }
}

TEST_F(DeclarationTVADialogTest, VATToPayIsShownAndNothingWhenEven) {
    record.tvaN = 200.0;
    std::string toPay;
    // Starts as a text the dialog does not show, so the empty result expected below proves that
    // the second Look ran.
    std::string even = "?";
    prompts.ExpectDialog(kDeclarationDialog)
        .Look([&](platform::DialogPort& panel) {
            // With no deductible VAT the 200 collected is all to pay. Typing 200 as deductible
            // brings the balance to 0, and the result line then goes blank.
            toPay = ItemText(panel, kResult);
            SetItemText(panel, kTvaDed, "");
        })
        .Type(kTvaDed, "200")
        .Look([&](platform::DialogPort& panel) { even = ItemText(panel, kResult); })
        .PressEscape();
    EXPECT_FALSE(Edit());
    EXPECT_EQ(toPay, "TVA \xC3\xA0 reverser : 200");
    EXPECT_EQ(even, "");
}

// Halves round away from zero: 150,5 becomes 151 and -150,5 becomes -151, where rounding upwards
// would give -150. The sales total and item 20 keep their two decimals.
TEST_F(DeclarationTVADialogTest, AmountsAreStoredInWholeUnitsAndTheOperationTotalsKeepTheirCents) {
    // The two CEE amounts are preset to show that OK sets them to 0, while tvaReversee and
    // doNotReportEcart must come through unchanged.
    record.tvaAcquisitionCEE = 12.0;
    record.tvaAchatPrestationCEE = 13.0;
    record.tvaReversee = 14.0;
    record.doNotReportEcart = 1;
    prompts.ExpectDialog(kDeclarationDialog)
        .Look([](platform::DialogPort& panel) {
            SetItemText(panel, kTvaN, "150,5");
            SetItemText(panel, kTvaR, "-150,5");
            SetItemText(panel, kVentes, "1234,56");
            SetItemText(panel, 20, "0,07");
            SetItemText(panel, kPeriode, "11");
        })
        .Click(kRecordOk);
    ASSERT_TRUE(Edit());
    EXPECT_DOUBLE_EQ(record.tvaN, 151.0);
    EXPECT_DOUBLE_EQ(record.tvaR, -151.0);
    EXPECT_DOUBLE_EQ(record.ventes, 1234.56);
    EXPECT_DOUBLE_EQ(record.autreOpNonImposable, 0.07);
    EXPECT_DOUBLE_EQ(record.tvaAcquisitionCEE, 0.0);
    EXPECT_DOUBLE_EQ(record.tvaAchatPrestationCEE, 0.0);
    EXPECT_DOUBLE_EQ(record.tvaReversee, 14.0) << "kept";
    EXPECT_EQ(record.doNotReportEcart, 1);
    // The name is rebuilt from the year and the accepted period, replacing "Ancien nom".
    EXPECT_EQ(Bytes(name), "2024 - 11");
}

TEST_F(DeclarationTVADialogTest, ThePeriodFollowsTheGroupsFrequency) {
    const struct {
        std::uint8_t frequence;
        const char* label;
        bool black;
        const char* period;
        bool accepted;
    } cases[] = {
        {kMonthly, "Mois", true, "12", true},
        {kQuarterly, "Trimestre", true, "5", false},
        {kQuarterly, "Trimestre", true, "4", true},
        {kYearly, "Ann\xC3\xA9" "e", false, "1", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        SetPrefs(c.frequence, true);
        std::string label;
        // Starts as the opposite of the expected value, so the check cannot pass unless Look has
        // read the panel.
        bool black = !c.black;
        auto& script = prompts.ExpectDialog(kDeclarationDialog)
                           .Look([&](platform::DialogPort& panel) {
                               label = ItemText(panel, kPeriodLabel);
                               black = IsBlack(panel, kPeriodLabel);
                               SetItemText(panel, kPeriode, c.period);
                           })
                           .Click(kRecordOk);
        // A refused period leaves the dialog open behind its alert, so the script needs Escape to
        // end it, and Edit() then returns false. Quarter 5 goes this way, quarter 4 does not.
        if (!c.accepted)
            script.ExpectAlert(std::nullopt).PressEscape();
        EXPECT_EQ(Edit(), c.accepted);
        EXPECT_EQ(label, c.label);
        EXPECT_EQ(black, c.black);
    }
}

TEST_F(DeclarationTVADialogTest, WithoutOverseasRatesTheWindowIsShorterAndTheirAmountsStillCount) {
    // The only amount set sits in the overseas block, so the result of 100 in the second run can
    // come only from a field that is hidden by then.
    record.tvaN_dom = 100.0;
    double withHeight = 0;
    double withResult = 0;
    prompts.ExpectDialog(kDeclarationDialog)
        .Look([&](platform::DialogPort& panel) {
            withHeight = PanelHeight(panel);
            withResult = Top(panel, kResult);
        })
        .PressEscape();
    // The first run only measures the full layout, and cancelling it leaves the record as it was
    // for the second.
    EXPECT_FALSE(Edit());

    SetPrefs(kMonthly, false);
    double withoutHeight = 0;
    double withoutResult = 0;
    double block = 0;
    bool shown = true;
    std::string result;
    prompts.ExpectDialog(kDeclarationDialog)
        .Look([&](platform::DialogPort& panel) {
            withoutHeight = PanelHeight(panel);
            withoutResult = Top(panel, kResult);
            block = Top(panel, kSeparator) - Top(panel, kDomBlock);
            shown = IsShown(panel, kDomBlock) || IsShown(panel, kTvaNDom);
            result = ItemText(panel, kResult);
        })
        .Click(kRecordOk);
    ASSERT_TRUE(Edit());
    EXPECT_FALSE(shown);
    // Removing the block takes 64 * 1.2 = 76.8 off the height, and the result line moves up by the
    // same amount. The tolerance of 2 allows for rounding of the positions.
    EXPECT_NEAR(withHeight - withoutHeight, 64 * 1.2, 2.0);
    EXPECT_NEAR(withResult - withoutResult, 64 * 1.2, 2.0);
    EXPECT_EQ(block, 0.0) << "the separator after the block took its place";
    EXPECT_EQ(result, "TVA \xC3\xA0 reverser : 100");
    EXPECT_DOUBLE_EQ(record.tvaDue, 100.0);
}

TEST_F(DeclarationTVADialogTest, CancelKeepsRecordAndNameButStoresThePosition) {
    *group.GetOperationDialogPosition() = Point{70, 90};
    record.tvaN = 33.0;
    const DeclarationTVA before = record;
    prompts.ExpectDialog(kDeclarationDialog)
        .Look([](platform::DialogPort& panel) {
            SetItemText(panel, kTvaN, "99");
            // The present width and height are passed back so that only the corner moves.
            panel.DialogPanel()->SetFrame(platform::ViewRect{140, 120, panel.DialogPanel()->GetFrame().width,
                                                             panel.DialogPanel()->GetFrame().height});
        })
        .PressEscape();
    EXPECT_FALSE(Edit());
    // Comparing the whole record also catches a change in a field that no check names.
    EXPECT_EQ(std::memcmp(&record, &before, sizeof record), 0);
    EXPECT_EQ(Bytes(name), "Ancien nom");
    const Point stored = *group.GetOperationDialogPosition();
    EXPECT_EQ(stored.h, 140);
    EXPECT_EQ(stored.v, 120);
}

}  // namespace
