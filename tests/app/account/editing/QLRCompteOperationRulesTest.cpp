// The operation dialog's field rules: the month a date gives, the status going back to planned,
// a chequebook whose numbers are all taken, the titles of securities operations, a payment mode
// chosen again, and a cheque number another operation carries.

#include "tests/app/account/editing/OperationDialogTesting.h"

#include "model/records/SecurityRecords.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

using namespace testing_editing;

// The dialog's item numbers as these rules use them. A field's title is the item just before it,
// which the last test relies on with kNoPiece - 1 and kRuleLabel - 1.
constexpr int kRuleOk = 1;
constexpr int kNoPiece = 7;
constexpr int kRuleLabel = 9;
constexpr int kRuleDate = 12;
constexpr int kRuleAmount = 16;
constexpr int kRuleFictive = 18;
constexpr int kMode = 28;
constexpr int kRuleCheque = 31;
constexpr int kRuleStatus = 35;
constexpr int kRuleMonth = 41;

class RulesTest : public OperationDialogTest {
protected:
    // Changes three of the account's default values and leaves the others, by reading them all,
    // editing and writing them back. The tests call it before they make the dialog and the
    // operation. The month rule is a negative code stored unsigned: -1 gives the month after the
    // date's, as the first test shows.
    void SetDefaults(std::uint16_t monthRule, std::int16_t mode) {
        QLRCompteDefaultValues values;
        compte->GetDefaultValues(values);
        values.mois = monthRule;
        values.mode = static_cast<std::uint16_t>(mode);
        values.status = 1;
        compte->SetDefaultValues(values);
    }
};

TEST_F(RulesTest, TheMonthFollowsTheDateUntilChosenByHand) {
    SetDefaults(static_cast<std::uint16_t>(-1), 0);
    auto dialog = MakeDialog();
    Operation operation = NewOperation();
    std::string fromDecember;
    std::string keptByHand;
    Enter(kRuleDate, "10/12/2024");
    // Typing in the amount takes the keyboard out of the date, and it is on leaving the date that
    // the month is worked out. That is why each date is followed by an amount before the month is
    // read.
    Enter(kRuleAmount, "5");
    Read(kRuleMonth, fromDecember);
    // Entry 6 is June. The November date entered next would give December if the month still
    // followed it.
    prompts.ChooseEntry(kRuleMonth, 6);
    Enter(kRuleDate, "10/11/2024");
    Enter(kRuleAmount, "6");
    Read(kRuleMonth, keptByHand);
    prompts.PressEscape();
    Run(*dialog, operation);
    EXPECT_EQ(fromDecember, "Janvier") << "the month after December";
    EXPECT_EQ(keptByHand, "Juin");
}

TEST_F(RulesTest, BackToPlannedEmptiesTheBooksNumberAndDatesToday) {
    SetDefaults(static_cast<std::uint16_t>(-2), cheque);
    auto dialog = MakeDialog();
    Operation operation = NewOperation();
    std::string numberAtFirst;
    std::string number;
    std::string date;
    Read(kRuleCheque, numberAtFirst);
    // The date is emptied before the status is chosen, so the date found afterwards can only have
    // been put there by that choice.
    prompts.Look([](platform::DialogPort& panel) { SetItemText(panel, kRuleDate, ""); }).ChooseEntry(kRuleStatus, 1);
    Read(kRuleCheque, number);
    Read(kRuleDate, date);
    prompts.PressEscape();
    Run(*dialog, operation);
    // The book first proposes 0001000. Going back to entry 1 must clear it, since a planned
    // operation holds no cheque number yet.
    EXPECT_EQ(numberAtFirst, "0001000");
    EXPECT_EQ(number, "");
    EXPECT_EQ(date, "15/05/24");
}

// An account whose every cheque number is taken, and which counts its book's moves.
class TakenNumbersCompte : public QLR3Compte {
public:
    using QLR3Compte::QLR3Compte;
    // Whatever number is asked about, operation 1 is said to carry it, so a search for a free
    // number cannot succeed. Callers may pass a null position, which is left alone.
    bool FindOperationByCheque(ConstStringPtr, std::uint32_t* position, std::uint32_t) override {
        if (position != nullptr)
            *position = 1;
        return true;
    }
    // Counts the call and reports success without moving any real book.
    bool UseChequeNumber(std::int16_t, ConstStringPtr, bool) override {
        ++moves;
        return true;
    }
    // Open to the test, which sets it back to zero in the middle of a run.
    int moves = 0;
};

TEST_F(RulesTest, ABookWhoseNumbersAreAllTakenMovesOnAtMost501Times) {
    TakenNumbersCompte taken(&app, &group, Spec("Pris.cpt"), false);
    taken.Open(true, false, false);
    Chequier book;
    book.first = 1000;
    book.number = 25;
    book.next = 1;
    Mode mode;
    mode.type = 1;
    // The order matters: the book is added first because the mode needs its ID, and the mode
    // before the defaults, which need the mode's ID.
    mode.chequierID = static_cast<std::uint16_t>(Add(taken.GetChequiersSet(), "Carnet", book));
    const std::int16_t modeID = Add(taken.GetModesSet(), "Ch\x8Fque", mode);
    QLRCompteDefaultValues values;
    taken.GetDefaultValues(values);
    values.mode = static_cast<std::uint16_t>(modeID);
    taken.SetDefaultValues(values);

    // The dialog is built by hand here because it must work on `taken` instead of the fixture's
    // account, so its coming is announced to the script first.
    prompts.ExpectDialog(QLRCompteOperationDialog::kDialogID);
    QLRCompteOperationDialog dialog(&group, &taken, group.GetEnumDialogPosition());
    Operation operation;
    operation.InitFromDefaults(taken, false);
    int moves = -1;
    // The count restarts once the dialog is open, so that moves made while it opened are left out.
    prompts.Look([&](platform::DialogPort&) { taken.moves = 0; })
        .ChooseEntry(kRuleStatus, 1)
        .ChooseEntry(kRuleStatus, 2)
        .Look([&](platform::DialogPort&) { moves = taken.moves; })
        .PressEscape();
    Run(dialog, operation);
    // Status 1 drops the number and status 2 asks for one again. As each candidate is reported
    // taken, the search goes on until its own limit stops it, after 501 moves; without a limit it
    // would not end.
    EXPECT_EQ(moves, 501);
    taken.Close();
}

TEST_F(RulesTest, SecuritiesOperationsAreTitledByQuantity) {
    Titre titre;
    const std::int16_t alpha = Add(compte->GetTitresSet(), "Alpha", titre);
    auto dialog = MakeDialog();
    // The quantity picks the wording: 0 is a dividend, 10 on a null operation is free shares, and
    // 2.5 is a purchase, written "2,5" with a decimal comma.
    const struct {
        double quantity;
        bool fictive;
        std::string title;
    } cases[] = {
        {0.0, false, "Dividendes Alpha"},
        {10.0, true, "10 titres gratuits Alpha"},
        {2.5, false, "Achat de 2,5 Alpha"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        Operation operation = NewOperation();
        operation.isATitre = 1;
        // The security is set in advance, which spares the run its prompts even when the quantity
        // is 0.
        operation.titre = static_cast<std::uint16_t>(alpha);
        operation.quantity = c.quantity;
        operation.fictive = c.fictive ? 1 : 0;
        std::string title;
        prompts.Look([&](platform::DialogPort&) {
            Str255 text;
            dialog->GetTitle(text);
            title = Utf8(text);
        });
        prompts.PressEscape();
        Run(*dialog, operation);
        EXPECT_EQ(title, c.title);
    }
}

TEST_F(RulesTest, TheSameModeAgainLeavesTheChequeNumber) {
    SetDefaults(static_cast<std::uint16_t>(-2), cheque);
    auto dialog = MakeDialog();
    Operation operation = NewOperation();
    std::string number;
    // The number typed differs from the one the book proposes, so a new proposal would be noticed.
    // Entry 2 is the mode already in force; choosing it again must not count as a change.
    prompts.Look([](platform::DialogPort& panel) { SetItemText(panel, kRuleCheque, "0001234"); }).ChooseEntry(kMode, 2);
    Read(kRuleCheque, number);
    prompts.PressEscape();
    Run(*dialog, operation);
    EXPECT_EQ(number, "0001234");
}

TEST_F(RulesTest, AChequeNumberAnotherOperationCarriesWarnsAndAsks) {
    Operation other = testing_account::MakeOperation("Ancien", -5.0);
    P("0001005").CopyTo(other.noCheque);
    // The other operation must be in the account before the run, since that is where the number is
    // looked up.
    Store(other);
    SetDefaults(static_cast<std::uint16_t>(-2), cheque);
    auto dialog = MakeDialog();
    Operation operation = NewOperation();
    // Leaving the number for the amount brings a plain warning. The number is then entered again
    // and OK is clicked, which brings a question instead, so the user can go on with a number
    // already in use.
    Enter(kRuleCheque, "0001005");
    Enter(kRuleAmount, "5");
    prompts.ExpectAlert("Attention, ce numéro de chèque est déjà utilisé !");
    Enter(kRuleCheque, "0001005");
    prompts.Click(kRuleOk)
        .ExpectAlert("Attention, ce numéro de chèque est déjà utilisé, voulez-vous continuer ?", 2)
        .Click(kRuleOk);
    ASSERT_TRUE(Run(*dialog, operation).accepted);
    EXPECT_EQ(Bytes(operation.noCheque), "0001005");
    Chequier book;
    compte->GetChequiersSet()->Get(chequier, &book, sizeof book);
    // The book starts at 1000, so cheque 1005 is its sixth and the next one to use is the seventh.
    EXPECT_EQ(book.next, 7) << "the book moved past the cheque used";
}

TEST_F(RulesTest, ANullOperationAmountIsZeroAsTheGroupWritesIt) {
    auto dialog = MakeDialog();
    Operation operation = NewOperation();
    std::string amount;
    // An amount is typed first so that the zero read afterwards comes from the tick and not from
    // an empty field.
    Enter(kRuleAmount, "12");
    prompts.Click(kRuleFictive);
    Read(kRuleAmount, amount);
    prompts.PressEscape();
    Run(*dialog, operation);
    EXPECT_EQ(amount, "0,00");
}

TEST_F(RulesTest, TheDocumentNumberIsProposedOnLeavingAndUsedOnOk) {
    QLRUserAchatsPrefs before;
    // The counter is read before the run, which moves it on. It gives the number to expect and the
    // base for the last check.
    group.GetAchatsPrefs(before);
    auto dialog = MakeDialog();
    Operation operation = NewOperation();
    std::string proposed;
    // The single letter "a" is enough to name the series; leaving the field turns it into the full
    // number.
    Enter(kNoPiece, "a");
    Enter(kRuleAmount, "5");
    Read(kNoPiece, proposed);
    prompts.Click(kRuleOk);
    ASSERT_TRUE(Run(*dialog, operation).accepted);
    char expected[16];
    // The number is the series letter, two digits each for year and month, then the counter on
    // four digits: with a counter of 7 it would be A24050007. The 16 bytes hold even a ten-digit
    // counter and the closing zero.
    std::snprintf(expected, sizeof expected, "A2405%04u", static_cast<unsigned>(before.next1));
    EXPECT_EQ(proposed, expected) << "the purchase series' next number for May 2024";
    EXPECT_EQ(Bytes(operation.noPiece), expected);
    QLRUserAchatsPrefs after;
    group.GetAchatsPrefs(after);
    EXPECT_EQ(after.next1, before.next1 + 1) << "the number was used";
}

TEST_F(RulesTest, WithoutDocumentNumbersTheLabelTakesTheirPlace) {
    // The option is switched off before the dialog is built, as it changes the layout of its
    // items.
    compte->SetNoPiece(false);
    auto dialog = MakeDialog();
    Operation operation = NewOperation();
    bool numberShown = true;
    platform::ViewRect title{};
    platform::ViewRect label{};
    prompts.Look([&](platform::DialogPort& panel) {
        // The number's title is checked with its field, so that one of them left visible is enough
        // to fail the test.
        numberShown = IsShown(panel, kNoPiece) || IsShown(panel, kNoPiece - 1);
        title = panel.GetDialogItemAtIndex(kRuleLabel - 1)->GetView()->GetFrame();
        label = panel.GetDialogItemAtIndex(kRuleLabel)->GetView()->GetFrame();
    });
    prompts.PressEscape();
    Run(*dialog, operation);
    EXPECT_FALSE(numberShown);
    EXPECT_EQ(title.x, 11) << "where the number's title stood";
    // With its title moved left and its right edge fixed, the label has to grow wider instead of
    // merely sliding across.
    EXPECT_EQ(label.x + label.width, 468) << "the label keeps its right edge";
}

}  // namespace
