// The split-line dialog: the complement of a new and of an edited line, VAT typed without tax,
// a securities parent, a predefined line's month, the window kept over runs, and its two formula
// messages.

#include "tests/app/account/editing/EditingTesting.h"

#include "app/account/editing/QLRCompteSsOperationDialog.h"
#include "platform/views/TextFit.h"
#include "tests/testing/ViewTesting.h"


#include <gtest/gtest.h>

namespace {

using namespace testing_editing;

// Plays the split-line dialog against a parent operation and checks the amounts, VAT, month and
// label it writes into the line. The fixture holds a parent of -100 whose lines already take -60,
// so a new line has -40 left. MakeDialog queues the expected window and builds it, after which the
// test queues its actions and calls Run, which plays them. The dialog object outlives a run, so
// one test can run it several times without expecting a new window. Enter and Read add typing and
// reading steps to that same queue, in the order they are called.
constexpr int kDialog = 1202;
constexpr int kSplitOk = 1;
constexpr int kSplitType = 8;
constexpr int kSplitAmount = 11;
constexpr int kComplement = 12;
constexpr int kSplitTVATitle = 13;
constexpr int kSplitTVA = 14;
constexpr int kSplitTVAAmount = 17;
constexpr int kSplitSaisieHT = 19;
constexpr int kSplitLabel = 5;
constexpr int kSplitDialogMonth = 25;
constexpr int kSplitPredefinedPopUp = 36;
constexpr unsigned char kLeftArrow = 28;

class SplitDialogTest : public EditingTest {
protected:
    // Day(10, 1) and mois 1 both put the parent in January, which the predefined-line test relies
    // on to step back into December. The count of two lines and their sum of -60 are set by hand,
    // as no split lines are created.
    SplitDialogTest() {
        parent = testing_account::MakeOperation("Courses", -100.0, 1, Day(10, 1));
        parent.mois = 1;
        parent.sousOpsNbr = 2;
        parent.montantSousOp = -60.0;
    }

    std::unique_ptr<QLRCompteSsOperationDialog> MakeDialog() {
        // The expectation is queued before the constructor is called, so it is in place if the
        // window is created there. Call MakeDialog before queueing actions, or they would come
        // ahead of their dialog.
        prompts.ExpectDialog(kDialog);
        return std::make_unique<QLRCompteSsOperationDialog>(&group, compte.get(), group.GetEnumDialogPosition());
    }

    // The line the add action prepares: what the parent's lines leave.
    SousOperation NewLine() {
        SousOperation split;
        split.InitFromOperation(parent);
        // -100 less -60 leaves -40. The dialog shows it as 40,00 with the type "Dépense", the sign
        // being carried by the type.
        split.montant = parent.montant - parent.montantSousOp;
        split.montantTva = parent.montantTva - parent.montantTvaSousOp;
        return split;
    }

    void Enter(int item, const std::string& text) {
        // SetItemText alone sends no key, so a left arrow follows: it gives the dialog a key press
        // in that item without altering the text. The item and text are captured by value because
        // the callback runs after Enter has returned.
        prompts.Look([item, text](platform::DialogPort& panel) { SetItemText(panel, item, text); })
            .PressKey(item, kLeftArrow, 0);
    }
    void Read(int item, std::string& into) {
        // The string is captured by reference and filled during Run, so it must still be alive
        // then, and holds nothing useful before.
        prompts.Look([item, &into](platform::DialogPort& panel) { into = ItemText(panel, item); });
    }

    Operation parent;
};

TEST_F(SplitDialogTest, ANewLineOpensOnTheComplementAndComplGivesItForAnEditedLine) {
    auto dialog = MakeDialog();
    SousOperation split = NewLine();
    std::string amount;
    std::string type;
    Read(kSplitAmount, amount);
    Read(kSplitType, type);
    prompts.PressEscape();
    EXPECT_FALSE(dialog->Run(true, false, parent, 0, split));
    EXPECT_EQ(amount, "40,00");
    EXPECT_EQ(type, "Dépense");

    // The parent's -60 already counts this line's -30, so its complement adds that back: -100 + 60
    // - 30 = -70. Typing 1 first makes sure that the 70,00 read afterwards comes from the button.
    SousOperation edited = testing_account::MakeSplit("Pain", -30.0);
    Enter(kSplitAmount, "1");
    prompts.Click(kComplement);
    Read(kSplitAmount, amount);
    Read(kSplitType, type);
    prompts.Click(kSplitOk);
    // This is a second run of the same dialog object, with the first argument now false for an
    // existing line.
    ASSERT_TRUE(dialog->Run(false, false, parent, 0, edited));
    EXPECT_EQ(amount, "70,00");
    EXPECT_EQ(type, "Dépense");
    EXPECT_DOUBLE_EQ(edited.montant, -70.0);
}

TEST_F(SplitDialogTest, AnAmountTypedWithoutTaxGetsItsVAT) {
    auto dialog = MakeDialog();
    SousOperation split = NewLine();
    std::string tva;
    // The rate is chosen and the amount typed before the box is clicked, so the click has both to
    // work with: 100 without tax at 20 % gives a VAT of 20 and a total of 120. Both are stored
    // negative because the line is an expense.
    prompts.ChooseEntry(kSplitTVA, 2);
    Enter(kSplitAmount, "100");
    prompts.Click(kSplitSaisieHT);
    Read(kSplitTVAAmount, tva);
    prompts.Click(kSplitOk);
    ASSERT_TRUE(dialog->Run(true, false, parent, 0, split));
    EXPECT_EQ(tva, "20,00");
    EXPECT_DOUBLE_EQ(split.montant, -120.0);
    EXPECT_DOUBLE_EQ(split.montantTva, -20.0);
    EXPECT_EQ(split.tva, tva20);
}

TEST_F(SplitDialogTest, ASecuritiesParentHidesTheVATRow) {
    // The flag is set on the parent before Run, which receives the parent and hides the VAT row
    // from it.
    parent.isATitre = 1;
    auto dialog = MakeDialog();
    SousOperation split = NewLine();
    // The line comes in with a rate and a VAT amount that the user can no longer see. OK must
    // clear both, or a hidden tax would stay in the line.
    split.tva = static_cast<std::uint16_t>(tva20);
    split.montantTva = -3.0;
    // Starting from true makes the test fail if the callback never runs.
    bool vatShown = true;
    prompts.Look([&](platform::DialogPort& panel) { vatShown = IsShown(panel, kSplitTVATitle); }).Click(kSplitOk);
    ASSERT_TRUE(dialog->Run(true, false, parent, 0, split));
    EXPECT_FALSE(vatShown);
    EXPECT_EQ(split.tva, 0);
    EXPECT_EQ(split.montantTva, 0.0);
}

TEST_F(SplitDialogTest, APredefinedLineTakesItsMonthFromTheParents) {
    SousOpPredefinie before;
    // A negative month is relative and is kept in an unsigned field, hence the cast. With the
    // parent in month 1 this one resolves to 12, stored in the line as a plain month number.
    before.mois = static_cast<std::uint16_t>(-3);
    // Zero keeps the dialog from asking for the amount, so no text prompt has to be queued. A
    // default record does ask, as the test of a missing amount shows.
    before.askForMontant = 0;
    P("12").CopyTo(before.montant);
    P("Avance").CopyTo(before.libelle);
    const std::int16_t id = Add(compte->GetSsOpPredsSet(), "Avance", before);
    auto dialog = MakeDialog();
    SousOperation split = NewLine();
    std::string month;
    Read(kSplitDialogMonth, month);
    prompts.Click(kSplitOk);
    ASSERT_TRUE(dialog->Run(true, false, parent, id, split));
    EXPECT_EQ(month, "Décembre") << "the month before January";
    EXPECT_EQ(split.mois, 12);
    EXPECT_EQ(Bytes(split.libelle), "Avance");
    EXPECT_DOUBLE_EQ(split.montant, -12.0) << "as the parent, an expense";
}

TEST_F(SplitDialogTest, ALongRateAndThePredefinedPopUpReadWhole) {
    TauxTVA intermediaire;
    intermediaire.taux = 10.0;
    // The literal is broken after \x8E because the d that follows is a hexadecimal digit and would
    // be read as part of the escape. \x8E and \xCA are the Mac Roman é and no-break space, which
    // the dialog gives back in UTF-8.
    const std::int16_t tva10 = Add(compte->GetTauxTVASet(), "Taux interm\x8E" "diaire 10\xCA%", intermediaire);
    auto dialog = MakeDialog();
    SousOperation split = NewLine();
    split.tva = static_cast<std::uint16_t>(tva10);
    std::string rate;
    std::string predefined;
    // The placeholder makes the later comparison with an empty list fail if the callback was never
    // reached.
    std::vector<std::string> cut{"(not read)"};
    TextRoom rateRoom;
    prompts
        .Look([&](platform::DialogPort& panel) {
            // Pending events are handled first so that the layout has settled before texts are
            // measured.
            testing_views::ProcessEvents();
            rate = ItemText(panel, kSplitTVA);
            // A typed field scrolls rather than cuts: its room is measured here.
            rateRoom = FieldRoom(panel, kSplitTVA);
            predefined = ItemText(panel, kSplitPredefinedPopUp);
            cut = platform::CutTexts(panel.DialogPanel()->GetWidget());
        })
        .PressEscape();
    dialog->Run(true, false, parent, 0, split);
    EXPECT_EQ(rate, "Taux interm\xC3\xA9" "diaire 10\xC2\xA0%");
    EXPECT_EQ(predefined, "Sous-op\xC3\xA9rations pr\xC3\xA9" "d\xC3\xA9" "finies") << "the set's name, not its menu's";
    EXPECT_EQ(cut, std::vector<std::string>{});
    // A field with no room at all would make the next comparison meaningless, so this stops the
    // test first.
    ASSERT_GT(rateRoom.room, 0.0) << "no line to type the rate in";
    EXPECT_LE(rateRoom.needs, rateRoom.room) << "the rate's name whole in its field";
}

TEST_F(SplitDialogTest, AnAmountAskedForAndNotGivenBeeps) {
    // The record keeps its defaults, which ask for the amount when the line opens.
    SousOpPredefinie asked;
    const std::int16_t id = Add(compte->GetSsOpPredsSet(), "Part", asked);
    auto dialog = MakeDialog();
    SousOperation split = NewLine();
    std::string amount;
    // Giving no text stands for a prompt that is dismissed. It is queued ahead of the reading
    // because the question comes before the fields are looked at. The expected result is one beep,
    // and the complement of 40,00 still in the amount.
    prompts.ExpectText("Veuillez entrer le montant :", std::nullopt);
    Read(kSplitAmount, amount);
    prompts.PressEscape();
    dialog->Run(true, false, parent, id, split);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(amount, "40,00") << "the fields stay as they were";
}

TEST_F(SplitDialogTest, ThreeRunsKeepOneHeight) {
    QLRUserAuteurActivitePrefs activite;
    group.GetAuteurActivitePrefs(activite);
    // Without a VAT regime the row is hidden. The preference is stored before the dialog is built
    // so that the first run already sees it.
    activite.regimeTva = 0;
    group.SetAuteurActivitePrefs(activite, false);
    auto dialog = MakeDialog();
    std::int16_t width = 0;
    std::int16_t built = 0;
    // This is the height as built, before a run has removed the VAT row.
    dialog->GetSize(width, built);
    std::vector<std::int16_t> heights;
    for (int run = 0; run < 3; ++run) {
        // Each pass reopens the same window. If the row's height were taken off again at each
        // opening, the second and third heights would shrink below the first.
        SousOperation split = NewLine();
        prompts.PressEscape();
        dialog->Run(true, false, parent, 0, split);
        std::int16_t height = 0;
        dialog->GetSize(width, height);
        heights.push_back(height);
    }
    EXPECT_LT(heights[0], built) << "the VAT row hidden once";
    EXPECT_EQ(heights[1], heights[0]);
    EXPECT_EQ(heights[2], heights[0]);
}

TEST_F(SplitDialogTest, FormulaFaultsAreToldOneWayOnLeavingAndAnotherOnOk) {
    auto dialog = MakeDialog();
    SousOperation split = NewLine();
    // The text cannot be evaluated as a formula. Choosing a type then leaves the amount field and
    // brings the first alert, OK brings the second, and Escape closes the dialog that is still
    // open.
    Enter(kSplitAmount, "2#3");
    prompts.ChooseEntry(kSplitType, 1)
        .ExpectAlert(std::nullopt)
        .Click(kSplitOk)
        .ExpectAlert(std::nullopt)
        .PressEscape();
    EXPECT_FALSE(dialog->Run(true, false, parent, 0, split));
    std::vector<std::string> alerts;
    // The alerts were queued without a set text, so what they said is picked out of the prompts
    // shown, in order.
    for (const auto& shown : prompts.Shown())
        if (shown.kind == testing_prompts::PromptKind::Alert)
            alerts.push_back(shown.message);
    // The count is asserted because the two lines below index the list.
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_NE(alerts[0].find(", Erreur de formule"), std::string::npos) << alerts[0];
    EXPECT_NE(alerts[1].find(", Erreur dans formule"), std::string::npos) << alerts[1];
}

TEST_F(SplitDialogTest, TheLabelsVariablesAreTheSplitLines) {
    auto dialog = MakeDialog();
    SousOperation split = NewLine();
    // On OK the variables are replaced by the line's own values: the label it took from its
    // parent, "Courses", and the type of its negative amount, "Dépense".
    Enter(kSplitLabel, "«LibSousOp» «TypeSousOp»");
    prompts.Click(kSplitOk);
    ASSERT_TRUE(dialog->Run(true, false, parent, 0, split));
    EXPECT_EQ(Utf8(split.libelle), "Courses Dépense");
}

}  // namespace
