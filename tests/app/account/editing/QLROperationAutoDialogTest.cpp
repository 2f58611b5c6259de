// The automatic operation's editor: what it shows and writes back, its checks by tab, the limit
// date once asked for, and a loan calculation filling the rules and the amount, kept only by OK.

#include "tests/app/account/editing/EditingTesting.h"

#include "app/account/editing/QLROperationAutoDialog.h"
#include "app/account/editing/QLRRecordEditors.h"
#include "model/context/QLREditorServices.h"

#include <gtest/gtest.h>

namespace {

using namespace testing_editing;

// The editor runs modally inside Edit(), so each test first queues a script on prompts: the dialog
// to expect, then clicks, choices and Look callbacks that read or change the panel while it is
// open. Only then does it call the editor, which plays the script and returns whether it was
// confirmed. The fixture's name, record, hasLoan and loan go in and come back through that call,
// and the checks follow it. The loan tests go through a Calculator instead, which answers the
// nested calculation without showing its dialog.
constexpr int kAutoDialog = 1204;
constexpr int kAutoOk = 1;
constexpr int kName = 4;
constexpr int kTabs = 5;
constexpr int kAutoNext = 7;
constexpr int kPeriode = 9;
constexpr int kPeriodeUnit = 10;
constexpr int kCreateBefore = 24;
constexpr int kConvert = 28;
constexpr int kHasDateLimit = 29;
constexpr int kDateLimit = 30;
constexpr int kHasNbrLimit = 31;
constexpr int kNumberLimit = 32;
constexpr int kAutoType = 39;
constexpr int kMontant = 42;
constexpr int kMois = 54;
constexpr int kCalculator = 61;
constexpr int kTiersTitle = 65;

// A calculator that confirms the calculation it is given.
class Calculator : public QLRRecordEditors {
public:
    // While this object lives it is the registered editor service, which is how the calculator
    // button reaches the override below. The destructor clears the registration so that no pointer
    // to a local object stays behind after the test.
    explicit Calculator(PlacementEmprunt result) : mResult(result) { SetEditorServices(this); }
    ~Calculator() override { SetEditorServices(nullptr); }

    bool EditPlacementEmpruntDialog(PlacementEmprunt& record, bool withCancel) override {
        // The flag is kept for each call, so a test can check both how often the calculation was
        // opened and whether it was offered a cancel button.
        cancelShown.push_back(withCancel);
        record = mResult;
        return true;
    }

    std::vector<bool> cancelShown;

private:
    PlacementEmprunt mResult;
};

class OperationAutoTest : public EditingTest {
protected:
    // The amount matters to every test that ends with OK: a blank one is refused with an alert and
    // the editor stays open.
    OperationAutoTest() {
        P("Loyer").CopyTo(record.libelle);
        P("800").CopyTo(record.montant);
        record.next = Day(1, 6);
        record.categorie = static_cast<std::uint16_t>(categorie);
    }

    // Runs the editor with a single split-line id in the list and expects one afterwards, whether
    // the script confirms or cancels. Prompts must be queued before this call.
    bool Edit() {
        CPArray_T<std::int16_t> splits;
        splits.AddItem(9);
        const bool confirmed = editors.EditOperationAutoDialog(compte.get(), name, record, splits, hasLoan, loan);
        EXPECT_EQ(splits.GetCount(), 1u) << "the split-line ids go back unchanged";
        return confirmed;
    }

    QLRRecordEditors editors;
    CPPString name = P("Loyer mensuel");
    OperationAuto record;
    bool hasLoan = false;
    PlacementEmprunt loan;
};

// The selected index counts from 0; adding 1 gives the tab's number as the tests state it, 1 for
// the first tab.
int TabOf(platform::DialogPort& panel) {
    return panel.GetDialogItemAtIndex(kTabs)->SelectedTabItemIndex() + 1;
}

TEST_F(OperationAutoTest, OkWritesEveryFieldBackAndAMonthZeroAsTheCurrentMonth) {
    // Zero names no month of its own: the combo shows it as the current month, and OK then writes
    // that entry's code, -2, in its place.
    record.mois = 0;
    record.doNotConvert = 1;
    std::string month;
    prompts.ExpectDialog(kAutoDialog)
        .Look([&](platform::DialogPort& panel) { month = ItemText(panel, kMois); })
        .Look([](platform::DialogPort& panel) {
            SetItemText(panel, kName, "Loyer de juin");
            SetItemText(panel, kAutoNext, "15/06/2024");
            SetItemText(panel, kPeriode, "3");
        })
        .ChooseEntry(kPeriodeUnit, 4)
        .Click(12 + 1)
        .ChooseEntry(kAutoType, 2)
        .Click(kAutoOk);
    ASSERT_TRUE(Edit());
    EXPECT_EQ(month, "Mois courant");
    EXPECT_EQ(Bytes(name), "Loyer de juin");
    EXPECT_EQ(record.next, Day(15, 6));
    // nextDay is not typed anywhere: it follows from the date, 15 for 15/06/2024.
    EXPECT_EQ(record.nextDay, 15);
    EXPECT_EQ(record.periode, 3);
    // The unit is the chosen entry plus two, so entry 4 gives 6.
    EXPECT_EQ(record.periodeUnit, 6) << "quarters";
    // The click on item 13, written 12 + 1, clears month 2. Month 3 is checked as well, to show
    // that its neighbour was not touched.
    EXPECT_FALSE(record.IsMonthEnabled(2)) << "February unticked";
    EXPECT_TRUE(record.IsMonthEnabled(3));
    // The second entry of the type combo is the income, stored as 1.
    EXPECT_EQ(record.debCred, 1);
    // The cast makes the comparison signed, since the code for the current month is negative.
    EXPECT_EQ(static_cast<std::int16_t>(record.mois), -2);
    EXPECT_EQ(record.doNotConvert, 1) << "the disabled box is written as it stands";
    EXPECT_EQ(record.categorie, categorie);
    EXPECT_EQ(Bytes(record.montant), "800");
    EXPECT_FALSE(hasLoan);
}

TEST_F(OperationAutoTest, AnEmptyNextDateIsTakenAsNone) {
    prompts.ExpectDialog(kAutoDialog)
        .Look([](platform::DialogPort& panel) { SetItemText(panel, kAutoNext, ""); })
        .Click(kAutoOk);
    ASSERT_TRUE(Edit());
    // No date is stored as 0 and raises no alert, unlike an empty limit date, which is refused
    // once its box is ticked.
    EXPECT_EQ(record.next, 0u);
}

TEST_F(OperationAutoTest, TheConvertBoxFollowsThePlannedOperationBox) {
    // The planned-operation box starts ticked, so the convert box is enabled at the first look.
    // The click then unticks it, and the second look finds the convert box disabled.
    record.createBefore = 1;
    std::vector<bool> enabled;
    bool ticked = false;
    prompts.ExpectDialog(kAutoDialog)
        .Look([&](platform::DialogPort& panel) { enabled.push_back(IsEnabled(panel, kConvert)); })
        .Click(kCreateBefore)
        .Look([&](platform::DialogPort& panel) {
            enabled.push_back(IsEnabled(panel, kConvert));
            ticked = panel.GetDialogItemAtIndex(kConvert)->GetValue() != 0;
        })
        .Click(kAutoOk);
    ASSERT_TRUE(Edit());
    EXPECT_EQ(enabled, (std::vector<bool>{true, false}));
    EXPECT_TRUE(ticked) << "disabling leaves the state";
    EXPECT_EQ(record.createBefore, 0);
    // The field is the opposite of the box: a ticked convert box is written as 0, even when it is
    // disabled.
    EXPECT_EQ(record.doNotConvert, 0);
}

TEST_F(OperationAutoTest, ALimitDateBeforeTheNextOneIsRefusedOnTheFirstTab) {
    // A case without a message must be accepted. The alert quotes the next date with a two-digit
    // year, 01/06/24, although the limit is typed with four digits.
    const struct {
        const char* name;
        bool tick;
        std::string limit;
        std::optional<std::string> message;
    } cases[] = {
        {"before the next date", true, "01/05/2024", "La date doit être supérieure ou égale au 01/06/24"},
        {"empty once asked for", true, "", "La date doit être saisie."},
        {"not asked for", false, "01/05/2024", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh record drops what the previous case or the fixture put in. The next date is
        // needed for the comparison, and the amount so that the only possible refusal is the one
        // about the limit date.
        record = OperationAuto();
        record.next = Day(1, 6);
        P("1").CopyTo(record.montant);
        int tab = 0;
        prompts.ExpectDialog(kAutoDialog);
        if (c.tick)
            prompts.Click(kHasDateLimit);
        // The limit is typed in each case, ticked or not, so the last case shows that a date
        // nobody asked for is not compared. Moving to the third tab before OK makes the jump back
        // to the first one visible.
        prompts.Look([&c](platform::DialogPort& panel) { SetItemText(panel, kDateLimit, c.limit); })
            .ChooseTab(kTabs, 3)
            .Click(kAutoOk);
        if (c.message) {
            // The refusal leaves the editor open, so the tab can be read after the alert. Escape
            // then ends the editor, which is why Edit() returns false.
            prompts.ExpectAlert(*c.message)
                .Look([&tab](platform::DialogPort& panel) { tab = TabOf(panel); })
                .PressEscape();
            EXPECT_FALSE(Edit());
            EXPECT_EQ(tab, 1);
        } else {
            EXPECT_TRUE(Edit());
        }
    }
}

TEST_F(OperationAutoTest, AnEmptyAmountIsRefusedOnTheSecondTab) {
    int tab = 0;
    bool tiersShown = false;
    prompts.ExpectDialog(kAutoDialog)
        .Look([](platform::DialogPort& panel) { SetItemText(panel, kMontant, "  "); })
        .ChooseTab(kTabs, 3)
        .Click(kAutoOk)
        .ExpectAlert("Cette zone de texte est obligatoire.")
        .Look([&](platform::DialogPort& panel) {
            tab = TabOf(panel);
            // Reading an item of the second tab shows that the panel switched its contents too,
            // and not just the selected tab number.
            tiersShown = IsShown(panel, kTiersTitle);
        })
        .PressEscape();
    EXPECT_FALSE(Edit());
    EXPECT_EQ(tab, 2);
    EXPECT_TRUE(tiersShown) << "the third parties' label on its tab";
}

TEST_F(OperationAutoTest, ALoanCalculationFillsTheRulesAndTheAmountUntilCancelled) {
    // Ten years (unit 7) become 120 monthly instalments. Type 3 is a loan, so the operation is an
    // expense, and the result 1060.66 becomes the amount.
    PlacementEmprunt tenYears;
    tenYears.type = 3;
    tenYears.duree = 10;
    tenYears.dureeUnit = 7;
    tenYears.resultat = 1060.66;
    Calculator calculator(tenYears);
    struct Shown {
        std::string periode, unit, limit, type, amount;
        bool limited = false;
    } shown;
    prompts.ExpectDialog(kAutoDialog)
        .ChooseTab(kTabs, 2)
        .Click(kCalculator)
        .Look([&](platform::DialogPort& panel) {
            // The values are read while the editor is still open, because the Escape that follows
            // discards them.
            shown = {ItemText(panel, kPeriode), ItemText(panel, kPeriodeUnit), ItemText(panel, kNumberLimit),
                     ItemText(panel, kAutoType), ItemText(panel, kMontant),
                     panel.GetDialogItemAtIndex(kHasNbrLimit)->GetValue() != 0};
        })
        .PressEscape();
    const OperationAuto before = record;
    CPArray_T<std::int16_t> splits;
    // Calculator does not override this method, so the real editor runs and only the nested
    // calculation is replaced.
    EXPECT_FALSE(calculator.EditOperationAutoDialog(compte.get(), name, record, splits, hasLoan, loan));
    EXPECT_EQ(shown.periode, "1");
    EXPECT_EQ(shown.unit, "Mois");
    EXPECT_TRUE(shown.limited);
    EXPECT_EQ(shown.limit, "120");
    EXPECT_EQ(shown.type, "Dépense");
    EXPECT_EQ(shown.amount, "1060,66");
    EXPECT_EQ(calculator.cancelShown, (std::vector<bool>{false}));
    EXPECT_FALSE(hasLoan) << "cancelled: no calculation kept";
    EXPECT_EQ(std::memcmp(&before, &record, sizeof record), 0) << "nor any field";
}

TEST_F(OperationAutoTest, AConfirmedCalculationGoesBackWithTheRecord) {
    PlacementEmprunt income;
    income.type = 2;
    // Twenty-four months (unit 5) are taken as they are, so the count is 24, and the result 50.0
    // is written with two decimals as 50,00.
    income.duree = 24;
    income.dureeUnit = 5;
    income.resultat = 50.0;
    Calculator calculator(income);
    prompts.ExpectDialog(kAutoDialog).ChooseTab(kTabs, 2).Click(kCalculator).Click(kAutoOk);
    CPArray_T<std::int16_t> splits;
    ASSERT_TRUE(calculator.EditOperationAutoDialog(compte.get(), name, record, splits, hasLoan, loan));
    EXPECT_TRUE(hasLoan);
    EXPECT_EQ(loan.type, 2);
    EXPECT_EQ(record.debCred, 1) << "an income for a monthly-income investment";
    EXPECT_EQ(record.numberLimit, 24);
    EXPECT_EQ(record.hasNbrLimit, 1);
    EXPECT_EQ(Bytes(record.montant), "50,00");
}

TEST(OperationAutoCountTest, TheDurationBecomesACountWithinTheFieldsMaximum) {
    // Years are multiplied by 12 and the count stops at 32000: 3000 years would make 36000, and
    // 40000 months is already over. In the last case the product no longer fits 32 bits, and the
    // maximum must still come out.
    const struct {
        std::uint32_t duree;
        std::uint8_t unit;
        std::int32_t count;
    } cases[] = {{10, 7, 120}, {36, 5, 36}, {3000, 7, 32000}, {40000, 5, 32000}, {0xFFFFFFFF, 7, 32000}};
    for (const auto& c : cases) {
        PlacementEmprunt loan;
        loan.duree = c.duree;
        loan.dureeUnit = c.unit;
        EXPECT_EQ(MonthlyCountOf(loan), c.count) << c.duree;
    }
}

}  // namespace
