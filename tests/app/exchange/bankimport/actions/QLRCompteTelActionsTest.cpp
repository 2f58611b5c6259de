// The downloaded-operations actions: matching in its five modes with their questions and
// bookings, adding operations from lines (directly, through the dialog, in the card modes),
// taking lines out, and undo and redo of what they did to the lines, the selections and the card
// pointed amount.

#include "app/exchange/bankimport/actions/QLRCompteTelActions.h"

#include "tests/app/exchange/bankimport/BankImportTesting.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

using namespace testing_bankimport;
using testing_modules::MenuTitles;
using testing_modules::UndoTitle;

// Runs the actions on an account built for each test and compares the account and the displayed
// lines before and after. Start writes the store beside the account, builds the module over both
// and opens it; a test then selects lines and rows, queues the answers to the expected alerts and
// dialogs in prompts, and calls Do. Ops and Displayed turn the outcome into short text. Answers
// must be queued before the action runs, and selections made before it too, since the action works
// on what is selected.
constexpr std::int16_t kTelRowOrder = 255;
constexpr int kTelOperationDialog = 1201;
constexpr int kTelOk = 1;

class TelActionsTest : public BankImportTest {
protected:
    // The factory is registered outside the fixture while being a member of it, so the destructor
    // must unregister it before the member is destroyed, or the pointer would dangle.
    TelActionsTest() { SetInternetActionFactory(&factory); }
    ~TelActionsTest() override { SetInternetActionFactory(nullptr); }

    // The module over the store and the account's operations, the rows in the account's order.
    void Start(const std::string& store, const std::string& account = "Courant.cpt") {
        // The store is found by name, the account's file name followed by " (Tel)", so it has to
        // be written under that name before the module opens.
        testing_files::WriteFileText(Path(account + " (Tel)"), store);
        module = std::make_unique<TestTel>(*compte);
        // Row indexes in the tests count on this order: row 0 is the first operation added,
        // whatever its date or amount.
        module->SetOperationsSort(kTelRowOrder, 1, kTelRowOrder, 1);
        OpenModule();
    }

    // The live operations in file order: "label amount status releve", and " pointed dd/mm" when set.
    std::vector<std::string> Ops() {
        // The statement reference is appended as it stands and the cheque number after a #, each
        // only when not empty, so a matched operation can read "M -51.00 s2 @ #123". Amounts are
        // rounded to two decimals, which hides smaller differences: -50.00004 reads -50.00.
        std::vector<std::string> all;
        Operation operation;
        std::uint32_t position = 0;
        for (bool found = compte->FirstOperation(operation, position); found;
             found = compte->NextOperation(operation, position)) {
            char text[64];
            std::snprintf(text, sizeof text, " %.2f s%d", operation.montant, operation.status);
            std::string line = Bytes(operation.libelle) + text;
            if (operation.releve[0] != 0)
                line += " " + Bytes(operation.releve);
            if (operation.noCheque[0] != 0)
                line += " #" + Bytes(operation.noCheque);
            all.push_back(line);
        }
        return all;
    }

    // The first live operation of that label.
    Operation OpNamed(const std::string& label) {
        // Returns a copy, so changing it leaves the account untouched until it is written back
        // with ChangeOperation. When the label isn't found, the test is marked failed but goes on
        // with an empty operation, because the fatal gtest macros can't be used in a function that
        // returns a value.
        Operation operation;
        std::uint32_t position = 0;
        for (bool found = compte->FirstOperation(operation, position); found;
             found = compte->NextOperation(operation, position)) {
            if (Bytes(operation.libelle) == label)
                return operation;
        }
        ADD_FAILURE() << "no operation " << label;
        return Operation();
    }

    QLRCompteTelActionFactory factory;
    MenuTitles menu;
};

TEST_F(TelActionsTest, MatchingByModeWithItsQuestionsAndBookings) {
    // The accents are UTF-8 bytes. A literal is split after an escape when the next letter is a
    // hexadecimal digit, as the c of "criture", because the escape would otherwise swallow that
    // letter.
    const std::string kNotEqualOne =
        "La somme des montants des op\xC3\xA9rations n'est pas \xC3\xA9gale au montant de l'\xC3\xA9" "criture bancaire !";
    const std::string kLinesDiffer =
        "La somme des montants des \xC3\xA9" "critures bancaires est diff\xC3\xA9rente du montant de l'op\xC3\xA9ration. "
        "Modifier celui de l'op\xC3\xA9ration\xC2\xA0?";
    const std::string kLineDiffers =
        "Le montant de l'\xC3\xA9" "criture bancaire est diff\xC3\xA9rent du montant de l'op\xC3\xA9ration. Modifier "
        "celui de l'op\xC3\xA9ration\xC2\xA0?";
    const std::string kNumbers = "Les n\xC2\xB0 de pi\xC3\xA8" "ces sont diff\xC3\xA9rents. Modifier celui de l'op\xC3\xA9ration\xC2\xA0?";
    // Here the accent is the single Mac Roman byte 8E, not UTF-8, since this text is compared with
    // the raw bytes of an operation's label and not with an alert.
    const std::string kError = "Erreur de r\x8Eglement sur M";
    struct Alert {
        std::string message;
        int button;
    };
    // Lines count from 1 and rows from 0. The alerts stand in the order they must appear; for the
    // questions, button 1 accepts and 2 cancels. An empty list means the action has to finish or
    // refuse without asking.
    struct Case {
        const char* name;
        std::int16_t mode;
        std::string store;
        std::vector<std::uint32_t> lines;
        std::vector<OpSpec> operations;
        std::vector<std::uint32_t> rows;
        std::vector<Alert> alerts;
        bool done;
        std::vector<std::string> after;
        std::string displayed;
    };
    const std::string two = "OPER\t10/06/24\tL1\t-30,00\t\t\rOPER\t11/06/24\tL2\t-25,00\t\t\r";
    // Mode 1 gives the operation the lines' total once the question is accepted: -30 and -25 turn
    // -50 into -55. Mode 3 divides it: -40 out of -100 is matched and -60 stays open. Mode 4
    // leaves -100 as it is and books the gap of -5 as reconciled, with a planned +5 against it, so
    // the two corrections cancel out. Mode 0 only dates. A refused case must leave the operations
    // and the displayed lines as they were.
    const Case cases[] = {
        {"equal within 0.0001, no question", 1, "OPER\t10/06/24\tL1\t-50,00\t\t\r", {1}, {{"M", -50.00004}}, {0}, {},
         true, {"M -50.00 s2 @"}, ""},
        {"two lines against one operation: one question, the lines' total", 1, two, {1, 2}, {{"M", -50.0}}, {0},
         {{kLinesDiffer, 1}}, true, {"M -55.00 s2 @"}, ""},
        {"two lines, the question cancelled", 1, two, {1, 2}, {{"M", -50.0}}, {0}, {{kLinesDiffer, 2}}, false,
         {"M -50.00 s1"}, "L1|L2"},
        {"two operations against one line of another total", 1, "OPER\t10/06/24\tL1\t-50,00\t\t\r", {1},
         {{"A", -20.0}, {"B", -20.0}}, {0, 1}, {{kNotEqualOne, 1}}, false, {"A -20.00 s1", "B -20.00 s1"}, "L1"},
        {"one line of another amount and number: both changed", 1, "OPER\t10/06/24\tL1\t-51,00\t123\t\r", {1},
         {{"M", -50.0, 1, 0, 0, "999"}}, {0}, {{kLineDiffers, 1}, {kNumbers, 1}}, true, {"M -51.00 s2 @ #123"}, ""},
        {"the amount question cancelled", 1, "OPER\t10/06/24\tL1\t-51,00\t\t\r", {1}, {{"M", -50.0}}, {0},
         {{kLineDiffers, 2}}, false, {"M -50.00 s1"}, "L1"},
        {"with an error: a reconciled and a planned correction", 4, "OPER\t10/06/24\tL1\t-105,00\t\t\r", {1},
         {{"M", -100.0}}, {0}, {}, true, {"M -100.00 s2 @", kError + " -5.00 s2", kError + " 5.00 s0"}, ""},
        {"with an error of the other sign beeps", 4, "OPER\t10/06/24\tL1\t105,00\t\t\r", {1}, {{"M", -100.0}}, {0},
         {}, false, {"M -100.00 s1"}, "L1"},
        {"with a deposit: the operation divided", 3, "OPER\t10/06/24\tL1\t-40,00\t\t\r", {1}, {{"M", -100.0}}, {0},
         {}, true, {"M (acompte) -40.00 s2 @", "M (solde) -60.00 s1"}, ""},
        {"with a deposit larger than the operation beeps", 3, "OPER\t10/06/24\tL1\t-120,00\t\t\r", {1},
         {{"M", -100.0}}, {0}, {}, false, {"M -100.00 s1"}, "L1"},
        {"with a deposit of the other sign beeps", 3, "OPER\t10/06/24\tL1\t40,00\t\t\r", {1}, {{"M", -100.0}}, {0},
         {}, false, {"M -100.00 s1"}, "L1"},
        {"with fees of opposite signs beeps", 2, "OPER\t10/06/24\tL1\t10,00\t\t\r", {1}, {{"M", -100.0}}, {0}, {},
         false, {"M -100.00 s1"}, "L1"},
        {"dating keeps the status and the line", 0, "OPER\t10/06/24\tL1\t-50,00\t\t\r", {1}, {{"M", -50.0}}, {0}, {},
         true, {"M -50.00 s1 @"}, "L1"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own account name, and with it its own store file, so nothing carries
        // over from the case before.
        const std::string name = "Valid" + std::to_string(++n) + ".cpt";
        auto account = New(name);
        compte.swap(account);
        for (const OpSpec& op : c.operations)
            AddOp(op);
        Start(c.store, name);
        // This call takes a single line, so it sets the rows here and SelectLines then sets the
        // case's list of lines.
        module->SelectLineAndRows(0, c.rows);
        module->SelectLines(c.lines);
        for (const Alert& alert : c.alerts)
            prompts.ExpectAlert(alert.message, alert.button);
        QLRInternetValidateAction action(*module, c.mode);
        EXPECT_EQ(action.Do(), c.done);
        EXPECT_EQ(Ops(), c.after);
        EXPECT_EQ(Displayed(), c.displayed);
        // The module was built on the current account, so it goes before the next round swaps that
        // account out.
        module.reset();
    }
}

TEST_F(TelActionsTest, MatchingDatesOnTheLineAndRecomputesTheVat) {
    const std::uint32_t at = AddOp({"M", -100.0});
    Operation taxed = OpNamed("M");
    CPResourceSet* rates = compte->GetTauxTVASet();
    ASSERT_NE(rates, nullptr);
    TauxTVA rate;
    rate.taux = 20.0;
    // The operation refers to its rate by resource ID, so the rate must be in the account's set
    // before the ID is stored in tva.
    const std::int16_t rateID = rates->GetUniqueID();
    CPPString name = P("TVA 20 %");
    rates->Add(rateID, name, &rate, sizeof rate);
    ASSERT_DOUBLE_EQ(rate.GetApplicableTaux(), 20.0);
    taxed.tva = static_cast<std::uint16_t>(rateID);
    // taxed is only a copy; this writes it back at the position AddOp returned.
    compte->ChangeOperation(at, taxed);
    Start("OPER\t10/06/24\tL1\t-70,00\t\t\rOPER\t11/06/24\tL2\t-50,00\t\t\r");
    module->SelectLineAndRows(0, {0});
    module->SelectLines({1, 2});
    // The lines total -70 - 50 = -120 against -100, which brings up the question about the amount.
    // Its wording is left open here, as the matching test already checks it.
    prompts.ExpectAlert(std::nullopt, 1);
    QLRInternetPointerAction action(*module);
    ASSERT_TRUE(action.Do());
    const Operation matched = OpNamed("M");
    EXPECT_DOUBLE_EQ(matched.montant, -120.0);
    EXPECT_NEAR(matched.montantTva, -20.0, 1e-9) << "-120 less its 100 in 120";
    // Of the two matched lines, dated 10 and 11 June, the first gives the date.
    EXPECT_EQ(matched.datePointe, Day(10, 6));
}

TEST_F(TelActionsTest, DatingWithDeleteAfterDaterSettlesTheLines) {
    ChangePrefs([](QLRCompteInternetPrefs& prefs) { prefs.deleteAfterDater = 1; });
    AddOp({"M", -50.0});
    Start("OPER\t10/06/24\tL1\t-50,00\t\t\rOPER\t11/06/24\tL2\t-8,00\t\t\r");
    module->SelectLineAndRows(1, {0});
    QLRInternetDaterAction action(*module);
    ASSERT_TRUE(action.Do());
    EXPECT_EQ(Displayed(), "L2");
    EXPECT_EQ(OpNamed("M").datePointe, Day(10, 6));
    EXPECT_EQ(OpNamed("M").status, 1);
}

TEST_F(TelActionsTest, AddDirectlyAddsEveryLineAndUndoRedoRestoreLinesAndSelections) {
    // With 1 the added operations come out matched, at status 2 with a statement reference; with
    // 0, as in the dialog test below, they stay at status 1.
    ChangePrefs([](QLRCompteInternetPrefs& prefs) { prefs.defaultActionPointer = 1; });
    AddOp({"Autre", -1.0});
    Start("OPER\t09/06/24\tA\t-10,00\t\t\rOPER\t10/06/24\tB\t-20,00\t\t\rOPER\t11/06/24\tC\t-30,00\t\t\r");
    module->SelectLineAndRows(0, {0});
    // Two lines that aren't neighbours, so undo has to put them back around B and not merely at
    // one end.
    module->SelectLines({1, 3});
    EXPECT_TRUE(module->ProcessCommand(qlr_internet_command::kAddDirectly));
    EXPECT_EQ(Ops(), (std::vector<std::string>{"Autre -1.00 s1", "A -10.00 s2 @", "C -30.00 s2 @"}));
    EXPECT_EQ(Displayed(), "B");
    EXPECT_EQ(UndoTitle(*module, menu), "Annuler Ajouter");

    // Both selections are emptied first, so the ones found after the undo can only have been
    // restored by it.
    module->SelectLineAndRows(0, {});
    EXPECT_TRUE(module->ProcessCommand(undo_command::kCommand));
    EXPECT_EQ(Ops(), (std::vector<std::string>{"Autre -1.00 s1"}));
    EXPECT_EQ(Displayed(), "A|B|C") << "back at their sorted places";
    EXPECT_EQ(module->GetSelectedLines(), (std::vector<std::uint32_t>{1, 3}));
    EXPECT_EQ(module->GetSelectedRows(), (std::vector<std::uint32_t>{0}));
    EXPECT_EQ(UndoTitle(*module, menu), "Refaire Ajouter");

    // The same command undoes and redoes in turn; the title read just above shows which comes
    // next.
    EXPECT_TRUE(module->ProcessCommand(undo_command::kCommand));
    EXPECT_EQ(Ops(), (std::vector<std::string>{"Autre -1.00 s1", "A -10.00 s2 @", "C -30.00 s2 @"}));
    EXPECT_EQ(Displayed(), "B");
}

TEST_F(TelActionsTest, AddThroughTheDialogStopsAtCancelAndKeepsOnlyReconciledLinesSettled) {
    Start("OPER\t09/06/24\tA\t-10,00\t\t\rOPER\t10/06/24\tB\t-20,00\t\t\r");
    ChangePrefs([](QLRCompteInternetPrefs& prefs) { prefs.defaultActionPointer = 0; });
    module->SelectLines({1, 2});
    // The click commits A and Escape then stops the run at B. Do still returns true because one
    // operation was added.
    prompts.ExpectDialog(kTelOperationDialog).Click(kTelOk).PressEscape();
    QLRInternetAddDataAction action(*module, false);
    EXPECT_TRUE(action.Do());
    EXPECT_EQ(Ops(), (std::vector<std::string>{"A -10.00 s1"}));
    EXPECT_EQ(Displayed(), "A|B") << "a committed operation leaves its line";
    // A was added without being reconciled, so no line changed and the action holds no line steps
    // to undo.
    EXPECT_TRUE(action.GetLineSteps().empty());

    module->SelectLines({2});
    prompts.ExpectDialog(kTelOperationDialog).PressEscape();
    QLRInternetAddDataAction cancelled(*module, false);
    // Cancelled before anything was added, the action reports false and the account keeps its
    // single operation.
    EXPECT_FALSE(cancelled.Do());
    EXPECT_EQ(Ops().size(), 1u);
}

TEST_F(TelActionsTest, AddWithSplitLinesThenTheDialogOnceMore) {
    constexpr int kSplitButton = 3;
    constexpr int kSplitDialog = 1202;
    constexpr int kSplitOk = 1;
    Start("OPER\t09/06/24\tCourses\t-100,00\t\t\r");
    module->SelectLines({1});
    prompts.ExpectDialog(kTelOperationDialog).Click(kSplitButton);
    // OK enters one split line and Escape leaves the split dialog, hence the count of 1 checked
    // below.
    prompts.ExpectDialog(kSplitDialog).Click(kSplitOk).PressEscape();
    // This click goes to the operation dialog, which is still waiting underneath and has to be
    // confirmed before anything is added.
    prompts.Click(kTelOk);
    QLRInternetAddDataAction action(*module, false);
    ASSERT_TRUE(action.Do());
    EXPECT_EQ(OpNamed("Courses").sousOpsNbr, 1);
    EXPECT_DOUBLE_EQ(OpNamed("Courses").montantSousOp, -100.0) << "the split line took what was left";
    EXPECT_EQ(Displayed(), "");
    // One undo removes the operation together with its split line and brings the downloaded line
    // back.
    ASSERT_TRUE(action.Undo());
    EXPECT_TRUE(Ops().empty());
    EXPECT_EQ(Displayed(), "Courses");
}

// The fees booked against a line may be split: the lines typed go with the booking, and one undo
// takes the booking, its split lines and the matching back.
TEST_F(TelActionsTest, FeesBookedWithSplitLinesGoAndComeBackAsOne) {
    constexpr int kSplitButton = 3;
    constexpr int kSplitDialog = 1202;
    constexpr int kSplitOk = 1;
    constexpr std::int16_t kFees = 2;
    AddOp({"M", -100.0});
    Start("OPER\t10/06/24\tL1\t-105,00\t\t\r");
    module->SelectLineAndRows(0, {0});
    module->SelectLines({1});
    // Taken before the action, so that the undo can be compared with the whole list and not just
    // with its length.
    const std::vector<std::string> before = Ops();
    prompts.ExpectDialog(kTelOperationDialog).Click(kSplitButton);
    prompts.ExpectDialog(kSplitDialog).Click(kSplitOk).PressEscape();
    // The line is -105 and the operation -100, so the fees to book are -5, and the queued dialogs
    // belong to that booking.
    QLRInternetValidateAction action(*module, kFees);
    ASSERT_TRUE(action.Do());
    EXPECT_EQ(Ops().size(), 2u) << "the operation and its fees";
    Operation fees;
    std::uint32_t position = 0;
    // The body is empty on purpose: the loop stops with the -5 operation in fees. The exact
    // comparison works because the amounts are whole numbers. If none matches, the assertion after
    // the loop fails on whatever was read last.
    for (bool found = compte->FirstOperation(fees, position); found && fees.montant != -5.0;
         found = compte->NextOperation(fees, position)) {
    }
    ASSERT_DOUBLE_EQ(fees.montant, -5.0);
    EXPECT_EQ(fees.sousOpsNbr, 1);
    EXPECT_DOUBLE_EQ(fees.montantSousOp, -5.0) << "the split line took the whole fees";
    EXPECT_EQ(Displayed(), "");
    ASSERT_TRUE(action.Undo());
    EXPECT_EQ(Ops(), before);
    EXPECT_EQ(Displayed(), "L1");
}

TEST_F(TelActionsTest, AddInCardConsultationMarksLinesOfACardWithItsOwnStatement) {
    const std::int16_t card = AddMode("Visa", 2, "4970", true);
    // Card consultation shows the lines of the card named in this preference, so it is set before
    // the module opens.
    ChangePrefs([&](QLRCompteInternetPrefs& prefs) { prefs.encoursMode = static_cast<std::uint16_t>(card); });
    Start("ECCB\t11/06/24\tcarte A\t-2,00\t\t\rECCB\t12/06/24\tcarte B\t-3,00\t\t\r");
    module->ToggleCardConsultation();
    ASSERT_TRUE(module->IsCardConsultation());
    ASSERT_EQ(Displayed(), "carte A|carte B");
    module->SelectLines({1});
    QLRInternetAddDataAction action(*module, true);
    ASSERT_TRUE(action.Do());
    // In this mode the operation stays at status 1 and gets the card as its mode. The line isn't
    // settled either: it remains displayed and is only marked as added.
    EXPECT_EQ(Ops(), (std::vector<std::string>{"carte A -2.00 s1"}));
    EXPECT_EQ(OpNamed("carte A").mode, static_cast<std::uint16_t>(card));
    QLRInternetDataItem line;
    module->GetDisplayedLine(1, line);
    EXPECT_NE(line.markedAdded, 0u);

    // The line is still selected and already marked, so adding it again raises this warning first.
    prompts.ExpectAlert("Attention, l'\xC3\xA9" "criture \"carte A\" a d\xC3\xA9j\xC3\xA0 \xC3\xA9t\xC3\xA9 ajout\xC3\xA9" "e !");
    QLRInternetAddDataAction again(*module, true);
    ASSERT_TRUE(again.Do());
    EXPECT_EQ(Ops().size(), 2u) << "the warning does not stop the adding";

    // Undoes the first add while the second still stands; the mark on the line is cleared all the
    // same.
    ASSERT_TRUE(action.Undo());
    module->GetDisplayedLine(1, line);
    EXPECT_EQ(line.markedAdded, 0u);
}

// Pointing a card compares against what was pointed: an undone add or match gives its amount back.
TEST_F(TelActionsTest, CardPointingGivesThePointedAmountBackOnUndo) {
    const std::int16_t card = AddMode("Visa", 2, "4970", true);
    ChangePrefs([&](QLRCompteInternetPrefs& prefs) { prefs.encoursMode = static_cast<std::uint16_t>(card); });
    // Matches the line carte B in amount, date and card, so it can be pointed later without any
    // question.
    AddOp({"carte B", -3.0, 1, Day(12, 6), static_cast<std::uint16_t>(card)});
    Start("OPER\t05/06/24\tDEBIT CARTE\t-5,00\t\t\rECCB\t11/06/24\tcarte A\t-2,00\t\t\r"
          "ECCB\t12/06/24\tcarte B\t-3,00\t\t\r");
    // The card debit line has to be selected before pointing is switched on: its date, 5 June,
    // becomes the pointing date of the card operations. Its -5 is the sum of the two card lines,
    // -2 and -3.
    module->SelectLineAndRows(1, {});
    module->ToggleCardPointing();
    ASSERT_TRUE(module->IsCardPointing());
    const double start = module->GetPointed();

    module->SelectLines({1});
    QLRInternetAddDataAction add(*module, true);
    ASSERT_TRUE(add.Do());
    // The pointed amount grows by the opposite of the line's amount: a line of -2 adds 2.
    EXPECT_DOUBLE_EQ(module->GetPointed(), start + 2.0);
    EXPECT_EQ(OpNamed("carte A").datePointe, Day(5, 6)) << "the debit line's date";
    EXPECT_EQ(OpNamed("carte A").status, 2);

    module->SelectLineAndRows(1, {0});
    QLRInternetPointerAction match(*module);
    ASSERT_TRUE(match.Do());
    EXPECT_DOUBLE_EQ(module->GetPointed(), start + 5.0);

    // Undone in reverse order, match before add, so each step gives back only its own amount: 3
    // first, then 2.
    ASSERT_TRUE(match.Undo());
    EXPECT_DOUBLE_EQ(module->GetPointed(), start + 2.0);
    ASSERT_TRUE(add.Undo());
    EXPECT_DOUBLE_EQ(module->GetPointed(), start);
    EXPECT_EQ(Displayed(), "carte A|carte B");
    // Redo must count the 2 again and settle the line again; restoring the operation alone would
    // leave the pointed amount wrong.
    ASSERT_TRUE(add.Redo());
    EXPECT_DOUBLE_EQ(module->GetPointed(), start + 2.0);
    EXPECT_EQ(Displayed(), "carte B");
}

TEST_F(TelActionsTest, DeleteSettlesTheLinesUndoBringsThemBack) {
    Start("OPER\t09/06/24\tA\t-10,00\t\t\rOPER\t10/06/24\tB\t-20,00\t\t\r");
    module->SelectLines({2});
    EXPECT_TRUE(module->ProcessCommand(qlr_internet_command::kDelete));
    EXPECT_EQ(Displayed(), "A");
    EXPECT_EQ(UndoTitle(*module, menu), "Annuler Effacer");
    EXPECT_TRUE(module->ProcessCommand(undo_command::kCommand));
    EXPECT_EQ(Displayed(), "A|B");
    EXPECT_EQ(module->GetSelectedLines(), (std::vector<std::uint32_t>{2}));
    // Sent a second time, the command redoes the deletion, so B goes again.
    EXPECT_TRUE(module->ProcessCommand(undo_command::kCommand));
    EXPECT_EQ(Displayed(), "A");

    module->SelectLines({});
    QLRInternetDeleteDataAction none(*module);
    // With no line selected there is nothing to settle, and Do answers false.
    EXPECT_FALSE(none.Do());
}

TEST_F(TelActionsTest, TheFactoryMakesEachKindAndNotesKeepNothing) {
    using Kind = QLRInternetActionFactory::Kind;
    Start("OPER\t09/06/24\tA\t-10,00\t\t\r");
    struct Case {
        Kind kind;
        std::int16_t parameter;
        std::string undo;
    };
    // Parameters 1 to 4 are the modes of the matching test: 2 books fees, 3 a deposit and 4 an
    // error. They all share one undo title.
    const Case cases[] = {
        {Kind::kDelete, 0, "Annuler Effacer"},       {Kind::kAdd, 0, "Annuler Ajouter"},
        {Kind::kDater, 0, "Annuler Dater"},          {Kind::kPointer, 1, "Annuler Pointer"},
        {Kind::kPointerWithFrais, 2, "Annuler Pointer"}, {Kind::kPointerWithAcompte, 3, "Annuler Pointer"},
        {Kind::kPointerWithErreur, 4, "Annuler Pointer"},
    };
    for (const Case& c : cases) {
        // The factory hands over a raw pointer, and the unique_ptr takes ownership of it. The
        // title can be read without running the action.
        std::unique_ptr<CPAction> action(factory.MakeAction(c.kind, *module, c.parameter));
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(Bytes(CPPString::FromStringList(action->GetUndoList(), action->GetUndoIndex()).GetPtr()), c.undo);
    }
    // These kinds still get an action object, but its Do returns false, so there is nothing to
    // undo.
    for (Kind kind : {Kind::kShowNote, Kind::kShowEnclosure, Kind::kOpenEnclosure}) {
        std::unique_ptr<CPAction> action(factory.MakeAction(kind, *module, 0));
        ASSERT_NE(action, nullptr);
        EXPECT_FALSE(action->Do());
    }
}

}  // namespace
