// The list's actions over the operation dialogs: new operations one after the other with undo and
// redo, split lines typed after "Sous-opération", the edit of a generated operation with its two
// questions, the way ">" takes, duplicates, and the commands the selection enables.

#include "tests/app/account/actions/ListActionsTesting.h"

#include "app/account/actions/QLRCompteEditActions.h"
#include "documents/account/QLRCompteMessages.h"
#include "model/records/OperationRecords.h"
#include "model/records/SecurityRecords.h"

#include <gtest/gtest.h>

namespace {

using namespace testing_list_actions;
using testing_pstring::P;

// The prompts are scripted before the command is sent: each Enter, Click or Look queues a step,
// and ProcessCommand then plays the queue while its dialogs run. A step written after the command
// would come too late for it, and its order in the queue is its order on screen.
class EditActionsTest : public ListActionTest {};

// The whole entry happens in a single run of the command, so both operations belong to one action.
// The same undo command is then sent twice: the first undoes, the second redoes.
TEST_F(EditActionsTest, TwoNewOperationsAreOneActionUndoneAndRedoneWithTheirIds) {
    std::vector<std::uint32_t> added;
    testing_account::CompteRecorder recorder(*compte);
    // The data ids are copied while the message is delivered, since the undo later removes the
    // operations they belong to. The cast to QLROperationMessage depends on the number being
    // checked first.
    recorder.onMessage = [&](const testing_account::CompteMessage& message) {
        if (message.number == qlr_compte_message::kOperationAdded)
            added.push_back(static_cast<const QLROperationMessage*>(message.parameter)->operation->header.dataID);
    };
    // Each operation entered shows selected behind the dialog, which stays for the next.
    std::vector<std::size_t> selectedWhileOpen;
    // Look runs this while the dialog is still open, so it sees the selection as it stands between
    // two entries and not the one left at the end.
    const auto lookAtTheSelection = [&](platform::DialogPort&) {
        selectedWhileOpen.push_back(list->GetSelectedOperations().size());
    };
    // One expected dialog serves both entries: OK stores an operation and leaves the dialog up,
    // and Escape ends the series without a third. The amounts are typed without a sign and stored
    // as debits, 500 becoming -500.00.
    prompts.ExpectDialog(kOperationDialog);
    Enter(kOpLabel, "Loyer");
    Enter(kOpAmount, "500");
    prompts.Click(kOk).Look(lookAtTheSelection);
    Enter(kOpLabel, "Salaire");
    Enter(kOpAmount, "2000");
    prompts.Click(kOk).Look(lookAtTheSelection);
    prompts.PressEscape();
    EXPECT_TRUE(list->ProcessCommand(QLRCompteList::kNewOperationsCommand));

    ASSERT_EQ(added.size(), 2u) << "'CPTE' 6 twice";
    EXPECT_EQ(Operations(*compte), (std::vector<std::string>{"Loyer -500.00", "Salaire -2000.00"}));
    EXPECT_EQ(selectedWhileOpen, (std::vector<std::size_t>{1, 2}));
    EXPECT_EQ(list->GetSelectedOperations().size(), 2u);
    // Menu titles come in Mac Roman, where \x8E is the accented e in one byte; the alerts are
    // compared in UTF-8, where the same letter is \xC3\xA9.
    EXPECT_EQ(Undo(), "Annuler Nouvelles op\x8Erations");

    EXPECT_TRUE(list->ProcessCommand(undo_command::kCommand));
    EXPECT_EQ(list->CountRows(), 0u);
    EXPECT_TRUE(Operations(*compte).empty());
    EXPECT_EQ(Undo(), "Refaire Nouvelles op\x8Erations");

    EXPECT_TRUE(list->ProcessCommand(undo_command::kCommand));
    // The redo sends two more added messages, 2 + 2 = 4, and the undo between them sends none.
    // Entries 2 and 3 are thus the redone operations, compared with entries 0 and 1.
    ASSERT_EQ(added.size(), 4u);
    EXPECT_EQ(added[2], added[0]) << "the same data ids again";
    EXPECT_EQ(added[3], added[1]);
    EXPECT_EQ(Operations(*compte), (std::vector<std::string>{"Loyer -500.00", "Salaire -2000.00"}));
}

// The split button leads from the operation dialog to a series of split-line dialogs and back. The
// steps typed in all of them form one script, and the operation with its lines forms one action to
// undo.
TEST_F(EditActionsTest, SplitLinesTypedAfterSousOperationThenTheDialogOnceMore) {
    prompts.ExpectDialog(kOperationDialog);
    Enter(kOpLabel, "Courses");
    Enter(kOpAmount, "100");
    prompts.Click(kSplit).ExpectDialog(kSplitDialog);
    Enter(kSplitAmount, "30");
    prompts.Click(kSplitOk);
    std::string proposed;
    // The proposal is read before 70 is typed over it. With 100 on the operation and 30 on the
    // first line, the next line is offered 100 - 30 = 70, shown with a decimal comma.
    prompts.Look([&](platform::DialogPort& panel) { proposed = testing_editing::ItemText(panel, kSplitAmount); });
    Enter(kSplitAmount, "70");
    prompts.Click(kSplitOk).PressEscape();
    // The operation dialog once more, then a new operation, cancelled.
    prompts.Click(kOk).PressEscape();
    list->ProcessCommand(QLRCompteList::kNewOperationsCommand);

    EXPECT_EQ(proposed, "70,00") << "what the first line left";
    EXPECT_EQ(Operations(*compte), std::vector<std::string>{"Courses -100.00 [2]"});
    EXPECT_EQ(Undo(), "Annuler Nouvelles op\x8Erations");
    // Undo takes the operation away, and the redo has to bring both split lines with it: a count
    // other than [2] would mean that they were lost on the way.
    list->ProcessCommand(undo_command::kCommand);
    EXPECT_TRUE(Operations(*compte).empty());
    list->ProcessCommand(undo_command::kCommand);
    EXPECT_EQ(Operations(*compte), std::vector<std::string>{"Courses -100.00 [2]"});
}

TEST_F(EditActionsTest, APredefinedOperationBringsItsSplitLines) {
    OpPredefinie predefined;
    P("Assurance").CopyTo(predefined.libelle);
    const std::int16_t predID = Add(compte->GetOpPredsSet(), "Assurance", predefined);
    // The stored record is read back before its sousOpsID is used, because the local copy was
    // filled in before Add. PutPredSplits then ties the list of lines to that id.
    compte->GetOpPredsSet()->Get(predID, &predefined, sizeof predefined);
    SousOpPredefinie line;
    P("Part").CopyTo(line.libelle);
    CPArray_T<std::int16_t> lines;
    lines.AddItem(Add(compte->GetSsOpPredsSet(), "Part", line));
    compte->PutPredSplits(static_cast<std::int16_t>(predefined.sousOpsID), P("Assurance"), lines);

    // Choosing the entry asks in turn for the amount, whether to create the split lines, and the
    // amount of the one line, "Part". No OK is clicked, yet the operation is in the account once
    // Escape has closed the dialog. The literals are cut after \xA9 because a following e would be
    // read as one more hexadecimal digit of the escape.
    prompts.ExpectDialog(kOperationDialog)
        .ChooseEntry(58, 2)
        .ExpectText("Veuillez entrer le montant :", "80")
        .ExpectAlert("Souhaitez-vous cr\xC3\xA9" "er les sous-op\xC3\xA9rations associ\xC3\xA9" "es ?", 1)
        .ExpectText("Montant de : Part ?", "80")
        .PressEscape();
    list->ProcessCommand(QLRCompteList::kNewOperationsCommand);
    EXPECT_EQ(Operations(*compte), std::vector<std::string>{"Assurance -80.00 [1]"});
}

TEST_F(EditActionsTest, SplitLinesOfTheSelectedOperationAndTheEditOfOne) {
    const std::uint32_t position = Put("Courses", -100.0);
    list->SelectPositions({position});
    // The split-line dialog opens straight away for the selected operation. After the first line
    // it comes back for another, which Escape declines, leaving one line.
    prompts.ExpectDialog(kSplitDialog);
    Enter(kSplitAmount, "30");
    prompts.Click(kSplitOk).PressEscape();
    list->ProcessCommand(QLRCompteList::kNewSousOperationsCommand);
    EXPECT_EQ(Operations(*compte), std::vector<std::string>{"Courses -100.00 [1]"});
    EXPECT_EQ(Undo(), "Annuler Nouvelles sous-op\x8Erations");

    SousOperation split;
    std::uint32_t splitPosition = 0;
    // The operation is read again with Get, since adding the line changed its record. The 30 typed
    // is stored as -30, with the sign of the debit it belongs to.
    ASSERT_TRUE(compte->FirstSousOperation(Get(position), split, splitPosition));
    EXPECT_DOUBLE_EQ(split.montant, -30.0);
    prompts.ExpectDialog(kSplitDialog);
    Enter(kSplitAmount, "25");
    prompts.Click(kSplitOk);
    // The action takes the positions of both the operation and its line. The list receives it
    // through PostAction, and the test does not delete it.
    ASSERT_TRUE(list->PostAction(new QLRCompteEditSsOperationAction(*compte, position, splitPosition)));
    compte->GetSousOperation(splitPosition, split);
    EXPECT_DOUBLE_EQ(split.montant, -25.0);
    EXPECT_EQ(Undo(), "Annuler \x8E" "diter la sous-op\x8Eration");
    // Only the edit is undone: the line stays at the same position and goes from -25 back to -30,
    // while its creation belongs to the earlier action.
    list->ProcessCommand(undo_command::kCommand);
    compte->GetSousOperation(splitPosition, split);
    EXPECT_DOUBLE_EQ(split.montant, -30.0);
}

TEST_F(EditActionsTest, NewSecurityOperationsAskTheirSecurity) {
    // The command for security operations is disabled until the account holds securities, so this
    // comes before anything else.
    compte->SetTitres(true, false);
    Titre titre;
    titre.coursAchat = 12.5;
    const std::int16_t alpha = Add(compte->GetTitresSet(), "Alpha", titre);
    // A security is asked for before each entry. The first time Alpha is chosen with a quantity of
    // 4, giving 4 x 12.5 = 50; the second time no choice is made, which ends the series. The
    // nullopt in first place leaves the question's text unchecked.
    prompts.ExpectDialog(kOperationDialog)
        .ExpectRecordChoice(std::nullopt, alpha)
        .ExpectText("Quantit\xC3\xA9 (achat>0, vente<0, dividendes=0) ?", "4")
        .Click(kOk)
        .ExpectRecordChoice(std::nullopt, std::nullopt);
    list->ProcessCommand(QLRCompteList::kNewTitresCommand);
    Operation operation;
    std::uint32_t position = 0;
    ASSERT_TRUE(compte->FirstOperation(operation, position));
    EXPECT_EQ(operation.isATitre, 1);
    EXPECT_EQ(operation.titre, alpha);
    EXPECT_DOUBLE_EQ(operation.montant, 50.0) << "four at the buying price, as the dialog gives it";
    EXPECT_EQ(Undo(), "Annuler Nouvelles op\x8Erations");
}

TEST_F(EditActionsTest, ADateBeforeTheLockDateIsToldAndTheSameEntryComesBack) {
    // The account is locked up to 1 June and the clock stands at 15 June, so the dialog's own date
    // would pass. The script has to type 20 May to meet the refusal.
    compte->SetDateVerrouillage(Day(1, 6));
    prompts.ExpectDialog(kOperationDialog);
    Enter(kOpLabel, "Ancienne");
    prompts.Look([](platform::DialogPort& panel) { testing_editing::SetItemText(panel, 12, "20/05/24"); })
        .PressKey(12, testing_editing::kLeftArrow, 0);
    Enter(kOpAmount, "10");
    prompts.Click(kOk).ExpectAlert(
        "Impossible d'ajouter l'op\xC3\xA9ration Ancienne \xC3\xA0 une date ant\xC3\xA9rieure \xC3\xA0 la date de "
        "verrouillage.");
    std::string label;
    // Read is queued after the alert and before Escape, so it sees the dialog as it returns from
    // the refusal, with the label still in place for correction.
    Read(kOpLabel, label);
    prompts.PressEscape();
    list->ProcessCommand(QLRCompteList::kNewOperationsCommand);
    EXPECT_EQ(label, "Ancienne");
    EXPECT_TRUE(Operations(*compte).empty());
    EXPECT_EQ(Undo(), "(off) Annuler") << "nothing added, nothing kept";
}

// An automatic operation and four operations it generated, the last reconciled.
class GeneratedEditTest : public EditActionsTest {
protected:
    GeneratedEditTest() {
        OperationAuto automatic;
        // The automatic operation keeps its amount as text without a sign, with debCred beside it:
        // "500" and 0 go with generated operations of -500.
        automatic.debCred = 0;
        P("500").CopyTo(automatic.montant);
        autoID = Add(compte->GetOpAutosSet(), "Loyer auto", automatic);
        for (int month = 2; month <= 5; ++month) {
            // Only February's operation, generated[0], gets status 2, reconciled; March, April and
            // May get status 1. The months run in file order, so index i stands for month i + 2.
            Operation operation =
                testing_account::MakeOperation("Loyer", -500.0, month == 2 ? 2 : 1, Day(5, static_cast<std::uint32_t>(month)));
            // This link is what marks an operation as generated by the automatic one; the label
            // and the amount play no part in it.
            operation.automatique = static_cast<std::uint16_t>(autoID);
            generated.push_back(Store(operation));
        }
        // Same amount, but no link to the automatic operation: it has to stay at -500 whatever is
        // answered for the others.
        Store(testing_account::MakeOperation("Autre", -500.0, 1, Day(6, 5)));
    }
    std::int16_t autoID = 0;
    std::vector<std::uint32_t> generated;
};

TEST_F(GeneratedEditTest, ANewAmountGoesToTheAutomaticOperationAndItsUnreconciledOperations) {
    // May's operation is the one edited. Yes to the second question also reaches March and April,
    // which are earlier than it, so three of the four become -550.
    list->SelectPositions({generated[3]});
    prompts.ExpectDialog(kOperationDialog);
    Enter(kOpAmount, "550");
    prompts.Click(kOk)
        .ExpectAlert("Modifier le montant de l'op\xC3\xA9ration automatique Loyer auto ?", 1)
        .ExpectAlert("Modifier le montant des op\xC3\xA9rations g\xC3\xA9n\xC3\xA9r\xC3\xA9" "es par Loyer auto et non "
                     "point\xC3\xA9" "es ?",
                     1);
    list->ProcessCommand(QLRCompteList::kEditCommand);

    EXPECT_EQ(Operations(*compte), (std::vector<std::string>{"Loyer -500.00", "Loyer -550.00", "Loyer -550.00",
                                                             "Loyer -550.00", "Autre -500.00"}))
        << "the reconciled one and the other operation untouched";
    // The automatic operation is read back from its set: the new amount is stored as formatted
    // text, "550,00", and the debit stays in debCred.
    OperationAuto automatic;
    compte->GetOpAutosSet()->Get(autoID, &automatic, sizeof automatic);
    EXPECT_EQ(testing_pstring::Bytes(automatic.montant), "550,00");
    EXPECT_EQ(automatic.debCred, 0);
    EXPECT_EQ(Undo(), "Annuler \x8E" "diter l'op\x8Eration");

    // One undo restores all three operations, the edited one and the two changed through the
    // question.
    list->ProcessCommand(undo_command::kCommand);
    EXPECT_EQ(Operations(*compte), (std::vector<std::string>{"Loyer -500.00", "Loyer -500.00", "Loyer -500.00",
                                                             "Loyer -500.00", "Autre -500.00"}));
}

TEST_F(GeneratedEditTest, NonToBothQuestionsChangesTheOneOperationOnly) {
    list->SelectPositions({generated[1]});
    prompts.ExpectDialog(kOperationDialog);
    Enter(kOpAmount, "450");
    // Refusing the first question does not skip the second: the automatic operation and its other
    // operations are asked about separately, and both need an answer.
    prompts.Click(kOk).ExpectAlert(std::nullopt, 2).ExpectAlert(std::nullopt, 2);
    list->ProcessCommand(QLRCompteList::kEditCommand);
    EXPECT_EQ(Operations(*compte), (std::vector<std::string>{"Loyer -500.00", "Loyer -450.00", "Loyer -500.00",
                                                             "Loyer -500.00", "Autre -500.00"}));
}

TEST_F(EditActionsTest, NextOnTheLastRowStaysOnItAndTheChangesAreOneAction) {
    const std::uint32_t first = Put("Premier", -10.0, 1, Day(1, 6));
    const std::uint32_t last = Put("Dernier", -20.0, 1, Day(2, 6));
    // Next follows the rows of the list, so the order is checked before the script relies on it.
    ASSERT_EQ(testing_modules::Rows(*list), "#|Premier|Dernier");
    list->SelectPositions({first});
    std::vector<std::string> labels;
    // Each call queues one reading of the label, which happens when the dialog reaches that step.
    // Three calls therefore give the label on opening and after each Next.
    auto look = [&] { prompts.Look([&](platform::DialogPort& panel) { labels.push_back(testing_editing::ItemText(panel, kOpLabel)); }); };
    prompts.ExpectDialog(kOperationDialog);
    look();
    Enter(kOpAmount, "11");
    prompts.Click(kNext);
    look();
    Enter(kOpAmount, "21");
    prompts.Click(kNext);
    look();
    // Next has already stored the change made on each row, so Escape closes the dialog without
    // taking them back.
    prompts.PressEscape();
    list->ProcessCommand(QLRCompteList::kEditCommand);

    EXPECT_EQ(labels, (std::vector<std::string>{"Premier", "Dernier", "Dernier"}));
    EXPECT_DOUBLE_EQ(Get(first).montant, -11.0);
    EXPECT_DOUBLE_EQ(Get(last).montant, -21.0);
    // A single undo restores both amounts, which shows that moving with Next does not start a new
    // action.
    list->ProcessCommand(undo_command::kCommand);
    EXPECT_DOUBLE_EQ(Get(first).montant, -10.0);
    EXPECT_DOUBLE_EQ(Get(last).montant, -20.0);
}

TEST_F(EditActionsTest, ADuplicateComesWithCopiesOfItsSplitLines) {
    const std::uint32_t original = Put("Facture", -100.0);
    for (double montant : {-40.0, -60.0}) {
        SousOperation split = testing_account::MakeSplit("Part", montant);
        std::uint32_t at = 0;
        // The lines go straight into the account, outside any action of the list, so the undo
        // below has only the duplication to take back.
        compte->AddSousOperation(original, split, at);
    }
    list->SelectPositions({original});
    prompts.ExpectDialog(kOperationDialog).Click(kOk);
    list->ProcessCommand(QLRCompteList::kDuplicateCommand);
    EXPECT_EQ(Operations(*compte), (std::vector<std::string>{"Facture -100.00 [2]", "Facture -100.00 [2]"}));
    EXPECT_EQ(Undo(), "Annuler Dupliquer");
    ASSERT_EQ(list->GetSelectedOperations().size(), 1u);
    EXPECT_NE(list->GetSelectedOperations().front(), original) << "the copy is selected";
    // Undo removes the copy with its two lines; the original keeps its own, which shows that the
    // lines were copied and not shared.
    list->ProcessCommand(undo_command::kCommand);
    EXPECT_EQ(Operations(*compte), std::vector<std::string>{"Facture -100.00 [2]"});
}

TEST_F(EditActionsTest, TheSelectionEnablesTheCommands) {
    const std::uint32_t one = Put("Un", -10.0);
    const std::uint32_t two = Put("Deux", -20.0);
    // The cases differ by the number of selected operations: editing and new split lines need
    // exactly one, duplicating takes several, and new operations or a paste need none. Showing a
    // transfer stays off for "Un", which is an ordinary operation.
    struct Case {
        std::vector<std::uint32_t> selected;
        std::int32_t command;
        bool enabled;
    } const cases[] = {
        {{}, QLRCompteList::kEditCommand, false},           {{one}, QLRCompteList::kEditCommand, true},
        {{one, two}, QLRCompteList::kEditCommand, false},   {{}, QLRCompteList::kDuplicateCommand, false},
        {{one, two}, QLRCompteList::kDuplicateCommand, true}, {{one, two}, QLRCompteList::kClearCommand, true},
        {{one, two}, QLRCompteList::kCopyCommand, true},    {{}, QLRCompteList::kPointerCommand, false},
        {{one}, QLRCompteList::kNewSousOperationsCommand, true},
        {{one, two}, QLRCompteList::kNewSousOperationsCommand, false},
        {{}, QLRCompteList::kNewOperationsCommand, true},   {{}, QLRCompteList::kPasteCommand, true},
        {{}, QLRCompteList::kNewTitresCommand, false},      {{one}, QLRCompteList::kShowVirementCommand, false},
    };
    for (const Case& c : cases) {
        list->SelectPositions(c.selected);
        // It starts at the opposite of the expected value, so a ValidateCommand that left it unset
        // would fail. The return value is true for a disabled command too: the answer is in
        // enabled.
        bool enabled = !c.enabled;
        bool marked = false;
        EXPECT_TRUE(list->ValidateCommand(c.command, enabled, marked)) << c.command;
        EXPECT_EQ(enabled, c.enabled) << c.command << " with " << c.selected.size();
    }
    compte->SetTitres(true, false);
    bool enabled = false;
    bool marked = false;
    list->ValidateCommand(QLRCompteList::kNewTitresCommand, enabled, marked);
    EXPECT_TRUE(enabled) << "an account holding securities";
}

}  // namespace
