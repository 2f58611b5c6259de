// The investment and loan calculator: its answers to the six questions and a loan's payment,
// interest and cost, results that live only after "Calculer", the amortisation panel and its
// copy, and what OK and "Annuler" leave in the record. The amortisation rows on their own.

#include "tests/app/account/editing/EditingTesting.h"

#include "app/account/editing/QLRPlacementEmpruntDialog.h"
#include "app/account/editing/QLRRecordEditors.h"
#include "framework/lists/CPClipboard.h"
#include "model/records/OperationRecords.h"
#include "platform/dialogs/QtPromptService.h"
#include "platform/memory/Handles.h"
#include "platform/time/Timer.h"
#include "tests/testing/ViewTesting.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <sstream>

namespace {

using namespace testing_editing;

// Most tests fill a PlacementEmprunt, queue a script on prompts and call Edit(), which runs the
// calculator on that record and writes to it only on OK. Results appear once "Calculer" is
// clicked, so the scripts click it before reading them. The Escape test replaces the scripted
// prompts with real Qt windows, and the last test calls the amortisation functions with no dialog
// at all.
constexpr int kCalculatorDialog = 1000;
constexpr int kCalcOk = 1;
constexpr int kCalcCancel = 2;
constexpr int kCalcKind = 3;
constexpr int kCalcSecondQuestion = 7;
constexpr int kCalcSecondQuestionText = 9;
constexpr int kCalcAmountLabel = 10;
constexpr int kCalcAmount = 11;
constexpr int kCalcPlacementResult = 20;
constexpr int kCalcLoanAmount = 23;
constexpr int kCalcLoanRate = 25;
constexpr int kCalcLoanDuration = 29;
constexpr int kCalcInsurancePerMonth = 37;
constexpr int kCalcPayment = 38;
constexpr int kCalcInterest = 39;
constexpr int kCalcCost = 40;
constexpr int kCalcCompute = 41;
constexpr int kCalcTableButton = 42;
constexpr int kCalcCopy = 43;
constexpr int kCalcTableTitle = 45;
constexpr int kCalcTable = 47;

// The type is 0 for a lump sum, 1 for monthly deposits, 2 for monthly withdrawals and 3 for a
// loan. For the first three, montantType tells what the amount stands for: 0 a starting capital, 1
// the capital to reach, 2 a monthly sum. Type and montantType together therefore choose the
// question to answer.
PlacementEmprunt CalculationRecord(std::uint8_t type, double montant, double taux, std::uint8_t tauxUnit,
                             std::uint32_t duree, std::uint8_t dureeUnit, std::uint8_t montantType = 0) {
    PlacementEmprunt record;
    record.type = type;
    record.montant = montant;
    record.taux = taux;
    record.tauxUnit = tauxUnit;
    record.duree = duree;
    record.dureeUnit = dureeUnit;
    record.montantType = montantType;
    return record;
}

// The same two unit codes serve for the rate and for the duration, and the two may differ in one
// record.
constexpr std::uint8_t kCalcYear = 7;
constexpr std::uint8_t kCalcMonth = 5;

class PlacementEmpruntTest : public EditingTest {
protected:
    bool Edit(bool withCancel = true) { return editors.EditPlacementEmpruntDialog(record, withCancel); }

    // The texts of the items after "Calculer", then OK.
    std::vector<std::string> ComputeAndLook(std::initializer_list<int> items) {
        std::vector<std::string> texts;
        // The list is captured by value, but its elements belong to the caller's argument. They
        // are still alive here because Edit() plays the script before this function returns.
        prompts.ExpectDialog(kCalculatorDialog).Click(kCalcCompute).Look([&texts, items](platform::DialogPort& panel) {
            for (const int item : items)
                texts.push_back(ItemText(panel, item));
        });
        // OK stores the result in the record, which the tests check next. A second call starts
        // from that changed record.
        prompts.Click(kCalcOk);
        EXPECT_TRUE(Edit());
        return texts;
    }

    QLRRecordEditors editors;
    PlacementEmprunt record;
};

TEST_F(PlacementEmpruntTest, ANewRecordOpensOnTheLoanPanelWithItsValuesAndNothingComputed) {
    std::vector<std::string> seen;
    // Both flags start as true, so the checks below fail unless the callback has really read the
    // panel.
    bool placementShown = true;
    bool copyShown = true;
    prompts.ExpectDialog(kCalculatorDialog).Look([&](platform::DialogPort& panel) {
        for (const int item : {kCalcKind, kCalcLoanAmount, kCalcLoanRate, kCalcLoanDuration, kCalcPayment})
            seen.push_back(ItemText(panel, item));
        placementShown = IsShown(panel, kCalcAmount);
        copyShown = IsShown(panel, kCalcCopy);
    });
    prompts.Click(kCalcOk);
    ASSERT_TRUE(Edit());
    EXPECT_EQ(seen, (std::vector<std::string>{"Emprunt", "100000,00", "5,00", "12", ""}));
    EXPECT_FALSE(placementShown);
    EXPECT_FALSE(copyShown);
    EXPECT_EQ(record.type, 3);
    EXPECT_DOUBLE_EQ(record.resultat, 0.0) << "no calculation asked for";
}

struct CalculationCase {
    const char* name;
    PlacementEmprunt input;
    int item;
    std::string text;
    double resultat;
};

TEST_F(PlacementEmpruntTest, EachQuestionAndTheLoanGiveTheirResultAndStoreIt) {
    // A loan divides a yearly rate by 12: 12 % gives 1 % a month and a payment of 8884.88. An
    // investment takes the monthly rate that compounds to 12 %, so 10000 gives exactly 11200 after
    // a year. Deposits count from the start of each month, 100 x 12.6825 x 1.01 = 1280.93, and
    // withdrawals from its end. The rate of 0 % has its own cases because the usual formula would
    // divide by zero.
    const CalculationCase cases[] = {
        {"loan at 12 % a year, r = 0.01 a month", CalculationRecord(3, 100000.0, 12.0, kCalcYear, 1, kCalcYear), kCalcPayment,
         "Mensualit\xC3\xA9 : 8884,88", 8884.88},
        {"lump sum at 12 % a year takes the equivalent monthly rate", CalculationRecord(0, 10000.0, 12.0, kCalcYear, 1, kCalcYear),
         kCalcPlacementResult, "R\xC3\xA9sultat : 11200,00", 11200.0},
        {"lump sum needed for a capital", CalculationRecord(0, 11200.0, 12.0, kCalcYear, 1, kCalcYear, 1), kCalcPlacementResult,
         "R\xC3\xA9sultat : 10000,00", 10000.0},
        {"monthly deposits at 1 % a month", CalculationRecord(1, 100.0, 1.0, kCalcMonth, 12, kCalcMonth, 2), kCalcPlacementResult,
         "R\xC3\xA9sultat : 1280,93", 1280.93},
        {"monthly deposit needed for a capital", CalculationRecord(1, 10000.0, 1.0, kCalcMonth, 12, kCalcMonth, 1),
         kCalcPlacementResult, "R\xC3\xA9sultat : 780,68", 780.68},
        {"capital for monthly withdrawals", CalculationRecord(2, 100.0, 1.0, kCalcMonth, 12, kCalcMonth, 2), kCalcPlacementResult,
         "R\xC3\xA9sultat : 1125,51", 1125.51},
        {"a rate of 0 % repays the amount in equal parts", CalculationRecord(3, 12000.0, 0.0, kCalcYear, 12, kCalcMonth),
         kCalcPayment, "Mensualit\xC3\xA9 : 1000,00", 1000.0},
        {"a lump sum at 0 % stays as it is", CalculationRecord(0, 5000.0, 0.0, kCalcYear, 2, kCalcYear), kCalcPlacementResult,
         "R\xC3\xA9sultat : 5000,00", 5000.0},
        {"monthly deposits at 0 % add up", CalculationRecord(1, 100.0, 0.0, kCalcMonth, 12, kCalcMonth, 2), kCalcPlacementResult,
         "R\xC3\xA9sultat : 1200,00", 1200.0},
    };
    for (const CalculationCase& test : cases) {
        record = test.input;
        const auto texts = ComputeAndLook({test.item});
        ASSERT_EQ(texts.size(), 1u) << test.name;
        EXPECT_EQ(texts[0], test.text) << test.name;
        // Half a cent of tolerance: the panel shows two decimals, and the stored number has to
        // round to the same amount.
        EXPECT_NEAR(record.resultat, test.resultat, 0.005) << test.name;
        // The question itself, type and montantType, has to come back from the panel's controls as
        // it went in.
        EXPECT_EQ(record.type, test.input.type) << test.name;
        EXPECT_EQ(record.montantType, test.input.montantType) << test.name;
    }
}

TEST_F(PlacementEmpruntTest, TheLoanShowsItsInterestAndCostWithFeesAndInsurance) {
    // The interest is worked out from the unrounded payment: twelve times the rounded 8884.88 less
    // 100000 would give 6618.56, a cent more than shown. The share of 6.6 % is displayed as a
    // whole number, 7.
    record = CalculationRecord(3, 100000.0, 12.0, kCalcYear, 1, kCalcYear);
    EXPECT_EQ(ComputeAndLook({kCalcInterest, kCalcCost}),
              (std::vector<std::string>{"Int\xC3\xA9r\xC3\xAAts : 6618,55 soit 7% du montant emprunt\xC3\xA9",
                                        "Co\xC3\xBBt global : 106618,55"}));

    // With assuranceType 1 the insurance is a sum per month. Twelve times 20 raises the cost from
    // 106618.55 to 106858.55, and the fees of 500 are then added once, giving 107358.55. The fees
    // have no part in the monthly payment.
    record.frais = 500.0;
    record.assurance = 20.0;
    record.assuranceType = 1;
    EXPECT_EQ(ComputeAndLook({kCalcPayment, kCalcCost}),
              (std::vector<std::string>{"Mensualit\xC3\xA9 : 8884,88 + 20,00 d'assurance = 8904,88",
                                        "Co\xC3\xBB" "t global : 106858,55 + 500,00 de frais = 107358,55"}));
    EXPECT_NEAR(record.resultat, 8904.88, 0.005) << "insurance per month included";
    EXPECT_EQ(record.assuranceType, 1);

    // A rate of insurance raises the rate before the division by 12: 12 % + 12 % a year.
    record.assurance = 12.0;
    // Type 0 makes the same field a yearly rate. 24 % a year is 2 % a month, hence 9455.96, and
    // the text no longer shows a separate insurance part because the rate already contains it.
    record.assuranceType = 0;
    record.frais = 0.0;
    EXPECT_EQ(ComputeAndLook({kCalcPayment}), (std::vector<std::string>{"Mensualit\xC3\xA9 : 9455,96"}));
}

TEST_F(PlacementEmpruntTest, AnAmountOfZeroEmptiesALiveResultWhichThenNeedsCalculerAgain) {
    record = CalculationRecord(3, 100000.0, 12.0, kCalcYear, 1, kCalcYear);
    std::vector<std::string> seen;
    // The four looks come after "Calculer", after typing 0, after typing 100000 again and after a
    // second "Calculer". The third is the important one: a valid amount alone does not bring the
    // result back.
    const auto look = [&seen](platform::DialogPort& panel) { seen.push_back(ItemText(panel, kCalcPayment)); };
    prompts.ExpectDialog(kCalculatorDialog)
        .Click(kCalcCompute)
        .Look(look)
        .Look([](platform::DialogPort& panel) { SetItemText(panel, kCalcLoanAmount, ""); })
        .Type(kCalcLoanAmount, "0")
        .Look(look)
        .Look([](platform::DialogPort& panel) { SetItemText(panel, kCalcLoanAmount, ""); })
        .Type(kCalcLoanAmount, "100000")
        .Look(look)
        .Click(kCalcCompute)
        .Look(look)
        .Click(kCalcOk);
    ASSERT_TRUE(Edit());
    EXPECT_EQ(seen, (std::vector<std::string>{"Mensualit\xC3\xA9 : 8884,88", "", "",
                                              "Mensualit\xC3\xA9 : 8884,88"}));
}

TEST_F(PlacementEmpruntTest, ALiveResultFollowsTheInputsAtOnce) {
    // The payment is in proportion to the amount, so half the loan must give half of 8884.88, and
    // it does so without a second click on "Calculer".
    record = CalculationRecord(3, 100000.0, 12.0, kCalcYear, 1, kCalcYear);
    std::string payment;
    prompts.ExpectDialog(kCalculatorDialog)
        .Click(kCalcCompute)
        .Look([](platform::DialogPort& panel) { SetItemText(panel, kCalcLoanAmount, ""); })
        .Type(kCalcLoanAmount, "50000")
        .Look([&payment](platform::DialogPort& panel) { payment = ItemText(panel, kCalcPayment); })
        .Click(kCalcOk);
    ASSERT_TRUE(Edit());
    EXPECT_EQ(payment, "Mensualit\xC3\xA9 : 4442,44");
    EXPECT_DOUBLE_EQ(record.montant, 50000.0);
}

TEST_F(PlacementEmpruntTest, TheQuestionsFollowTheKindAndTheSecondNamesTheAmountCapital) {
    // Lump sum, first question. The script selects the second question and then changes the kind,
    // to see which texts follow each step.
    record = CalculationRecord(0, 10000.0, 12.0, kCalcYear, 1, kCalcYear);
    std::vector<std::string> seen;
    prompts.ExpectDialog(kCalculatorDialog)
        .Look([&seen](platform::DialogPort& panel) {
            seen.push_back(ItemText(panel, kCalcSecondQuestionText));
            seen.push_back(ItemText(panel, kCalcAmountLabel));
        })
        .Click(kCalcSecondQuestion)
        .Look([&seen](platform::DialogPort& panel) { seen.push_back(ItemText(panel, kCalcAmountLabel)); })
        .ChooseEntry(kCalcKind, 3)
        .Look([&seen](platform::DialogPort& panel) { seen.push_back(ItemText(panel, kCalcSecondQuestionText)); })
        .Click(kCalcOk);
    ASSERT_TRUE(Edit());
    EXPECT_EQ(seen[0], "Quel montant initial devez-vous placer \xC3\xA0 un taux fixe et sur une dur\xC3\xA9"
                       "e donn\xC3\xA9" "e pour obtenir, \xC3\xA0 terme, un certain capital ?");
    EXPECT_EQ(seen[1], "Montant");
    EXPECT_EQ(seen[2], "Capital");
    EXPECT_EQ(seen[3], "Si vous placez un capital \xC3\xA0 taux fixe, combien pouvez-vous retirer par mois pendant "
                       "une dur\xC3\xA9" "e finie ?");
    // The type is the chosen entry minus one: entry 3, the withdrawals, is type 2.
    EXPECT_EQ(record.type, 2);
    // The second question stays selected when the kind changes, but its meaning does not: for a
    // lump sum it would store 1, the capital to reach.
    EXPECT_EQ(record.montantType, 0) << "withdrawals, second question: the amount is a starting capital";
    EXPECT_DOUBLE_EQ(record.resultat, 0.0) << "OK without Calculer";
}

TEST_F(PlacementEmpruntTest, OkWithoutCalculerStoresTheInsurancePerMonthAndAnnulerLeavesTheRecord) {
    record = CalculationRecord(3, 100000.0, 12.0, kCalcYear, 1, kCalcYear);
    // With no calculation the payment counts as 0, so the stored result is the monthly insurance
    // alone.
    record.assurance = 20.0;
    record.assuranceType = 1;
    prompts.ExpectDialog(kCalculatorDialog).Click(kCalcOk);
    ASSERT_TRUE(Edit());
    EXPECT_DOUBLE_EQ(record.resultat, 20.0);

    // Taken after the first OK, so it includes the result of 20 that the cancelled run must
    // preserve. That run changes the amount and computes before it is left, which gives it
    // something that could wrongly be written.
    const PlacementEmprunt before = record;
    prompts.ExpectDialog(kCalculatorDialog)
        .Look([](platform::DialogPort& panel) { SetItemText(panel, kCalcLoanAmount, "5000"); })
        .Click(kCalcCompute)
        .Click(kCalcCancel);
    EXPECT_FALSE(Edit());
    EXPECT_EQ(std::memcmp(&before, &record, sizeof record), 0);
}

// On the real panel, as a person leaves it: an amount typed, the keyboard on the kind's pop-up or
// in a field, and Escape. The calculator is left without writing, "Annuler" shown or not (the
// container's commands show none).
TEST_F(PlacementEmpruntTest, EscapeLeavesTheCalculatorWithoutWritingWhateverHasTheKeyboard) {
    // Qt needs its application object before any window can be made, and it has to exist before
    // the prompt service is exchanged.
    platform::EnsureApplication();
    platform::QtPromptService desktop;
    // The previous service is kept so that it can be put back after the loops; the desktop one is
    // a local object and must not stay registered after this test.
    platform::PromptService* scripted = platform::SetPromptService(&desktop);
    for (const bool withCancel : {false, true}) {
        for (const int item : {kCalcKind, kCalcLoanRate}) {
            SCOPED_TRACE(testing::Message() << (withCancel ? "with" : "without") << " Annuler, item " << item);
            const PlacementEmprunt before = record;
            // Starts as the opposite of the expected value, so a callback that never reads the
            // button makes the check fail.
            bool cancelShown = !withCancel;
            bool onItem = false;
            bool leftOpen = false;
            // The driver must exist before Edit() is called, because Edit() does not return until
            // the window closes. The callback acts on that window from inside the modal loop.
            testing_views::ModalDriver driver([&](QWidget* modal) {
                // The widgets are found by an object name that ends in the item number, here
                // qlrDialogItem23.
                auto* amount = modal->findChild<QLineEdit*>(QStringLiteral("qlrDialogItem%1").arg(kCalcLoanAmount));
                auto* target = modal->findChild<QWidget*>(QStringLiteral("qlrDialogItem%1").arg(item));
                auto* cancel = modal->findChild<QWidget*>(QStringLiteral("qlrDialogItem%1").arg(kCalcCancel));
                // A failed assertion returns from this callback only, not from the test, so it
                // guards the pointers used in the lines below.
                ASSERT_TRUE(amount != nullptr && target != nullptr && cancel != nullptr);
                cancelShown = cancel->isVisible();
                // A typed amount makes the record differ from the panel, so anything written on
                // Escape would show in the byte comparison.
                TypeAmount(amount, "5000");
                target->setFocus(Qt::TabFocusReason);
                onItem = QApplication::focusWidget() == target;
                // The key goes to whichever widget has the keyboard, as a real key press would,
                // and onItem records that this was the intended one.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                // Left open by an Escape not taken: "Annuler", else OK, ends it before the
                // driver's own check finds it open.
                QTimer::singleShot(1000, modal, [&leftOpen, modal] {
                    if (!modal->isVisible())
                        return;
                    leftOpen = true;
                    // "Annuler" is tried first and OK is the fallback, because the window is also
                    // opened without a cancel button.
                    if (!ClickButton(modal, "Annuler"))
                        ClickButton(modal, "OK");
                });
            }, testing_views::ActOnce::kActive);
            EXPECT_FALSE(Edit(withCancel));
            EXPECT_FALSE(leftOpen) << "Escape left the calculator open";
            // Without this the other checks could not be relied on, as they assume that the
            // callback found the window and pressed the key.
            EXPECT_TRUE(driver.Acted());
            EXPECT_TRUE(onItem) << "the keyboard reached the item";
            EXPECT_EQ(cancelShown, withCancel);
            EXPECT_EQ(std::memcmp(&before, &record, sizeof record), 0);
        }
    }
    platform::SetPromptService(scripted);
}

TEST_F(PlacementEmpruntTest, TheAmortisationPanelComesAfterCalculerAndCopiesTheSchedule) {
    // Twelve months at 1 % a month keep the schedule short enough to check its first and last rows
    // by hand.
    record = CalculationRecord(3, 12000.0, 12.0, kCalcYear, 12, kCalcMonth);
    struct Seen {
        bool tableShown;
        bool computeShown;
        bool copyShown;
        std::string button;
        int rows;
    };
    std::vector<Seen> seen;
    std::string title;
    // The first look follows a click on the table button before "Calculer", the second the same
    // click after it, and the third a click that goes back to the data.
    const auto look = [&seen](platform::DialogPort& panel) {
        seen.push_back({IsShown(panel, kCalcTable), IsShown(panel, kCalcCompute), IsShown(panel, kCalcCopy),
                        ItemText(panel, kCalcTableButton), panel.GetDialogItemAtIndex(kCalcTable)->Count()});
    };
    prompts.ExpectDialog(kCalculatorDialog)
        .Click(kCalcTableButton)
        .Look(look)
        .Click(kCalcCompute)
        .Click(kCalcTableButton)
        .Look(look)
        .Look([&title](platform::DialogPort& panel) { title = ItemText(panel, kCalcTableTitle); })
        .Click(kCalcCopy)
        .Click(kCalcTableButton)
        .Look(look)
        .Click(kCalcOk);
    ASSERT_TRUE(Edit());
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_FALSE(seen[0].tableShown) << "nothing before Calculer";
    EXPECT_TRUE(seen[1].tableShown);
    // The table takes the place of the input panel, so "Calculer" disappears with it while the
    // copy button appears.
    EXPECT_FALSE(seen[1].computeShown);
    EXPECT_TRUE(seen[1].copyShown);
    // The button names where the next click leads: the data while the table is shown, the
    // amortisation otherwise.
    EXPECT_EQ(seen[1].button, "Donn\xC3\xA9" "es");
    EXPECT_EQ(seen[1].rows, 12);
    EXPECT_FALSE(seen[2].tableShown);
    EXPECT_EQ(seen[2].button, "Amortissement");
    // The title gives the rate actually applied, 12 % a year divided by 12, and not the one that
    // was entered.
    EXPECT_EQ(title, "Emprunt de 12000,00 au taux de 1,00% par mois sur 12 mois");

    // The paste hands over a handle that the test has to dispose of. The bytes are first copied
    // into a string, using the handle's size because the data need not end with a zero.
    Handle pasted = nullptr;
    ASSERT_TRUE(PasteTextFromClipboard(FourCC("TEXT"), pasted));
    const std::string copied(reinterpret_cast<const char*>(platform::HandleData(pasted)),
                             platform::GetHandleSize(pasted));
    platform::DisposeHandle(pasted);
    std::istringstream lines(copied);
    std::vector<std::string> rows;
    for (std::string line; std::getline(lines, line);)
        rows.push_back(line);
    // One line of headings and twelve of months.
    ASSERT_EQ(rows.size(), 13u);
    // Checked on the raw text, because reading it line by line hides whether the last line was
    // ended.
    EXPECT_EQ(copied.back(), '\n') << "every line ends with a line feed";
    // The clipboard holds Mac Roman text, where 8E is é and 90 is ê.
    EXPECT_EQ(rows[0], "Mois\tAn\tInt\x8Er\x90t\tPrincipal\tI. restant\tP. restant");
    // The first interest is 1 % of 12000, or 120. The rest of the payment, 1066.185 - 120, repays
    // 946.19 and leaves 11053.81 to pay, while 794.23 - 120 leaves 674.23 of interest to come.
    EXPECT_EQ(rows[1], "1\t1\t120,00\t946,19\t674,23\t11053,81");
    EXPECT_EQ(rows[12], "12\t1\t10,56\t1055,63\t0,00\t0,00");
}

TEST(AmortissementRowTest, EachRowIsWorkedOutFromMonthOneAndMatchesTheSchedule) {
    // A case may list fewer than six texts, and only those given are compared. The one for month
    // 13 stops after the year, which must have moved on to 2.
    struct RowCase {
        double amount;
        std::int32_t months;
        std::int32_t month;
        std::vector<std::string> texts;
    };
    // 12000 at 1 % a month over 12 months: M = 1066.185, T = 794.226.
    const RowCase cases[] = {
        {12000.0, 12, 1, {"1", "1", "120,00", "946,19", "674,23", "11053,81"}},
        {12000.0, 12, 12, {"12", "1", "10,56", "1055,63", "0,00", "0,00"}},
        {12000.0, 24, 13, {"13", "2"}},
    };
    for (const RowCase& test : cases) {
        const double rate = 0.01;
        // The usual formula for a constant payment, worked out here so that the functions under
        // test get the same inputs as in the calculator. For the first case 1.01 to the power 12
        // is 1.126825.
        const double growth = std::pow(1.0 + rate, test.months);
        const double payment = test.amount * rate * growth / (growth - 1.0);
        // The total interest is what all the payments bring beyond the amount: 12 x 1066.185 -
        // 12000 = 794.226.
        const double interest = payment * test.months - test.amount;
        const QLRAmortissementRow row = ComputeAmortissementRow(test.amount, rate, payment, interest, test.month);
        Str255 texts[6];
        GetAmortissementRowTexts(row, test.month, QLRNumberFormat{}, texts);
        for (std::size_t i = 0; i < test.texts.size(); ++i)
            EXPECT_EQ(Bytes(texts[i]), test.texts[i]) << "month " << test.month << " column " << i;
        const auto schedule = ComputeAmortissementSchedule(test.amount, rate, payment, interest, test.months);
        ASSERT_EQ(schedule.size(), static_cast<std::size_t>(test.months));
        // Months count from 1 and the vector from 0. The single row and the whole schedule are
        // computed by separate calls and must agree on the principal left.
        EXPECT_DOUBLE_EQ(schedule[static_cast<std::size_t>(test.month - 1)].remainingPrincipal,
                         row.remainingPrincipal);
    }
}

}  // namespace
