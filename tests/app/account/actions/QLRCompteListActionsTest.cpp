// The list's actions without the operation dialog: deleting with undo, reconciling around the
// reconciliation dialog, copying and pasting between accounts, the adjusted dates, the pending
// events, and the transfers' mirrors.

#include "tests/app/account/actions/ListActionsTesting.h"

#include "app/account/actions/QLRCompteDeleteActions.h"
#include "app/account/actions/QLRCompteListPointerAction.h"
#include "documents/account/QLR3Compte.h"
#include "framework/foundation/text/DateText.h"
#include "framework/lists/CPClipboard.h"
#include "model/context/QLREditorServices.h"
#include "documents/account/QLROpenEvent.h"
#include "platform/input/KeyModifiers.h"
#include "tests/documents/account/TransferTesting.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

using namespace testing_list_actions;

// Compared in UTF-8, like the other alerts; the labels and menu titles of these tests use Mac
// Roman, with \x8E for the same accented e. The wording is the same for one operation as for
// several.
const char kConfirmDelete[] = "Confirmez-vous la suppression d'une ou plusieurs op\xC3\xA9rations ?";

// The alerts and their answers are queued first, then a command is sent to the list, which uses
// them up in order. An answer is the button's number from 1: in the confirmation 1 deletes and 2
// cancels.
class ListActionsTest : public ListActionTest {};

// ---- Delete ---------------------------------------------------------------------------------------

TEST_F(ListActionsTest, DeletingTheSelectionByCases) {
    // A reconciled operation stops the whole deletion before any confirmation, so even its
    // unreconciled neighbours stay. A locked one is met only after the confirmation: it is told
    // and kept while the others go. The alerts are listed in the order they appear.
    struct Case {
        const char* what;
        std::vector<std::uint8_t> statuses;  // one operation each, the first locked when `locked`
        bool locked;
        std::vector<std::string> alerts;
        std::vector<std::string> left;
    } const cases[] = {
        {"planned and committed", {0, 1}, false, {kConfirmDelete}, {"Autre -9.00"}},
        {"one reconciled among them",
         {0, 2, 1},
         false,
         {"Vous ne pouvez pas supprimer des op\xC3\xA9rations point\xC3\xA9" "es !"},
         {"Op1 -1.00", "Op2 -2.00 [1]", "Op3 -3.00", "Autre -9.00"}},
        {"one locked",
         {1, 1},
         true,
         {kConfirmDelete, "Impossible de supprimer l'op\xC3\xA9ration Op1 car verrouill\xC3\xA9" "e."},
         {"Op1 -1.00", "Autre -9.00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has its own account and list, so the undo title read at the end cannot come
        // from the case before.
        auto other = New(std::string(c.what) + ".cpt");
        auto* deleting = new QLRCompteList(*other);
        deleting->Attach(nullptr);
        deleting->Rebuild();
        std::vector<std::uint32_t> selected;
        int n = 0;
        for (std::uint8_t status : c.statuses) {
            ++n;
            // The number gives both label and amount, so "Op2 -2.00" is the second status of the
            // case. In the locked case the first operation is dated 1 March instead of 1 June.
            Operation operation = testing_account::MakeOperation("Op" + std::to_string(n), -n, status,
                                                                 c.locked && n == 1 ? Day(1, 3) : Day(1, 6));
            std::uint32_t position = 0;
            other->AddOperation(operation, position, false);
            selected.push_back(position);
            // The second operation of each case carries a split line, so the deletion and its undo
            // are also tried on an operation that has one.
            if (n == 2) {
                SousOperation split = testing_account::MakeSplit("Part", -2.0);
                std::uint32_t at = 0;
                other->AddSousOperation(position, split, at);
            }
        }
        Operation kept = testing_account::MakeOperation("Autre", -9.0, 1, Day(1, 6));
        std::uint32_t keptPosition = 0;
        other->AddOperation(kept, keptPosition, false);
        // The lock at 31 March falls between Op1's 1 March and the 1 June of the others, so Op1
        // alone is locked.
        if (c.locked)
            other->SetDateVerrouillage(Day(31, 3));
        const std::vector<std::string> before = Operations(*other);
        for (const std::string& alert : c.alerts)
            prompts.ExpectAlert(alert, 1);
        deleting->SelectPositions(selected);
        deleting->ProcessCommand(QLRCompteList::kClearCommand);
        EXPECT_EQ(Operations(*other), c.left);
        // The + 1 stands for "Autre", which is not in the selection. In the reconciled case 4
        // operations are left for 3 statuses, so nothing was deleted and undo is off; in the
        // locked case 2 are left for 2 statuses, so something was.
        EXPECT_EQ(testing_modules::UndoTitle(*deleting, menu),
                  c.left.size() == c.statuses.size() + 1 ? "(off) Annuler" : "Annuler Effacer");

        deleting->ProcessCommand(undo_command::kCommand);
        std::vector<std::string> back = Operations(*other);
        // Restored operations may come back at another place in the file, so both lists are sorted
        // and compared by content. In the case that deleted nothing, the undo command has nothing
        // to do and the lists are equal as well.
        std::sort(back.begin(), back.end());
        std::vector<std::string> all = before;
        std::sort(all.begin(), all.end());
        EXPECT_EQ(back, all) << "every deleted operation back with its split lines";
        other->Close();
    }
}

// The confirmation's button says what it does; "Annuler" keeps the operation.
TEST_F(ListActionsTest, TheConfirmationReadsEffacerAndAnnulerKeepsTheOperation) {
    const std::uint32_t position = Put("Facture", -100.0);
    list->SelectPositions({position});
    // 2 is the second button, "Annuler". The list of buttons read below shows the order that these
    // numbers follow.
    prompts.ExpectAlert(kConfirmDelete, 2);
    list->ProcessCommand(QLRCompteList::kClearCommand);
    EXPECT_EQ(Operations(*compte), std::vector<std::string>{"Facture -100.00"});
    ASSERT_EQ(prompts.Shown().size(), 1u);
    EXPECT_EQ(prompts.Shown()[0].buttons, (std::vector<std::string>{"Effacer", "Annuler"}));
}

TEST_F(ListActionsTest, UndoAddsADeletedOperationBackWithItsIdAndItsSplitLinesInOrder) {
    const std::uint32_t position = Put("Facture", -100.0);
    for (const auto& [label, montant] : {std::pair{"Eau", -40.0}, std::pair{"Gaz", -60.0}}) {
        SousOperation split = testing_account::MakeSplit(label, montant);
        std::uint32_t at = 0;
        compte->AddSousOperation(position, split, at);
    }
    // The record is copied while it still exists: its data id and its lines are what the restored
    // operation is measured against.
    const Operation former = Get(position);
    // Each line is read as label and data id, in the order of the operation's chain. Comparing two
    // such lists checks the order and the ids at the same time.
    auto splitLines = [&](const Operation& operation) {
        std::vector<std::string> lines;
        SousOperation split;
        std::uint32_t at = 0;
        for (bool more = compte->FirstSousOperation(operation, split, at); more;
             more = compte->NextSousOperation(operation, split, at))
            lines.push_back(testing_pstring::Bytes(split.libelle) + " " + std::to_string(split.header.dataID));
        return lines;
    };
    const std::vector<std::string> formerLines = splitLines(former);
    list->SelectPositions({position});
    prompts.ExpectAlert(kConfirmDelete, 1);
    list->ProcessCommand(QLRCompteList::kClearCommand);
    EXPECT_TRUE(Operations(*compte).empty());

    // Each round undoes and then redoes the deletion; the second round shows that a redo leaves
    // the action able to undo again. One confirmation was queued, for the first deletion, so the
    // redo does not ask.
    for (int round = 0; round < 2; ++round) {
        list->ProcessCommand(undo_command::kCommand);
        Operation back;
        std::uint32_t at = 0;
        // The restored operation is looked up from the start of the account, without relying on
        // its former position.
        ASSERT_TRUE(compte->FirstOperation(back, at));
        EXPECT_EQ(back.header.dataID, former.header.dataID);
        // The total of the split lines has to be right again too: -40 - 60 = -100.
        EXPECT_DOUBLE_EQ(back.montantSousOp, -100.0);
        EXPECT_EQ(splitLines(back), formerLines);
        EXPECT_EQ(testing_modules::Rows(*list), "#|Facture");
        list->ProcessCommand(undo_command::kCommand);
        EXPECT_TRUE(Operations(*compte).empty()) << round;
    }
}

TEST_F(ListActionsTest, SelectedSplitLinesGoAlone) {
    const std::uint32_t position = Put("Facture", -100.0);
    std::uint32_t first = 0;
    for (const auto& [label, montant] : {std::pair{"Eau", -40.0}, std::pair{"Gaz", -60.0}}) {
        SousOperation split = testing_account::MakeSplit(label, montant);
        std::uint32_t at = 0;
        compte->AddSousOperation(position, split, at);
        // Zero serves as "not yet set", so this keeps the position of the first line, "Eau", and
        // ignores the second.
        first = first == 0 ? at : first;
    }
    // The list of whole operations is empty, and the line is named by its operation's position and
    // its own. The operation therefore keeps its -100.00 and goes from two lines to one.
    QLRCompteDeleteItemsAction* action = new QLRCompteDeleteItemsAction(*compte, {}, {{position, first}});
    prompts.ExpectAlert(kConfirmDelete, 1);
    ASSERT_TRUE(list->PostAction(action));
    EXPECT_EQ(Operations(*compte), std::vector<std::string>{"Facture -100.00 [1]"});
    list->ProcessCommand(undo_command::kCommand);
    EXPECT_EQ(Operations(*compte), std::vector<std::string>{"Facture -100.00 [2]"});
}

TEST_F(ListActionsTest, ADetailsLinesOfTheAccountAreDeleted) {
    const std::uint32_t one = Put("Un", -1.0);
    const std::uint32_t two = Put("Deux", -2.0);
    auto other = New("Autre.cpt");
    // Two lines name "Un", which has to be deleted once. The third holds the position of "Deux"
    // but belongs to another account, so "Deux" survives only if the account is compared as well
    // as the position. The last names no operation and has to be passed over.
    const std::vector<QLRDeletedDetailLine> lines = {
        {3, compte.get(), one, 0}, {4, compte.get(), one, 0}, {3, other.get(), two, 0}, {0, compte.get(), 0, 0}};
    prompts.ExpectAlert(kConfirmDelete, 1);
    ASSERT_TRUE(list->PostAction(new QLRCompteDeleteDetailItemsAction(*compte, lines)));
    EXPECT_EQ(Operations(*compte), std::vector<std::string>{"Deux -2.00"});
    EXPECT_EQ(Undo(), "Annuler Effacer");
    other->Close();
}

TEST_F(ListActionsTest, AnActionThatChangedNothingLeavesTheFormerOneToUndo) {
    const std::uint32_t one = Put("Un", -1.0);
    // Dated 1 March, it falls under the lock set later, while "Un" takes the default date of 10
    // June and stays clear of it.
    const std::uint32_t old = Put("Vieux", -2.0, 1, Day(1, 3));
    list->SelectPositions({one});
    prompts.ExpectAlert(kConfirmDelete, 1);
    list->ProcessCommand(QLRCompteList::kClearCommand);
    // The lock comes between the two deletions: the first goes through and can be undone, the
    // second is confirmed and then refused for its one operation.
    compte->SetDateVerrouillage(Day(31, 3));
    list->SelectPositions({old});
    prompts.ExpectAlert(kConfirmDelete, 1)
        .ExpectAlert("Impossible de supprimer l'op\xC3\xA9ration Vieux car verrouill\xC3\xA9" "e.");
    list->ProcessCommand(QLRCompteList::kClearCommand);
    EXPECT_EQ(Undo(), "Annuler Effacer") << "the first delete, still to undo";
    list->ProcessCommand(undo_command::kCommand);
    // "Un" was first in the account and comes back after "Vieux": the undo adds the operation
    // again at the end.
    EXPECT_EQ(Operations(*compte), (std::vector<std::string>{"Vieux -2.00", "Un -1.00"}));
}

// ---- Reconcile ------------------------------------------------------------------------------------

// The reconciliation dialog as a test answers it: the settings stored as OK stores them.
class PointageDialogDouble final : public QLRPointageDialogRunner {
public:
    // The double registers itself for as long as it lives, so it has to be declared before the
    // command that opens the dialog. Its destructor removes it, leaving no pointer to a dead
    // object for the next test.
    PointageDialogDouble() { SetPointageDialogRunner(this); }
    ~PointageDialogDouble() override { SetPointageDialogRunner(nullptr); }
    // It records what the list proposes before answering. An empty answer stands for a cancelled
    // dialog; otherwise the typed amount goes back through the reference, and the other settings
    // are stored in the list, where the action finds them.
    bool RunPointageDialog(QLRCompteList& list, CPDate date, std::int16_t count, double& amount,
                           double total) override {
        ++runs;
        proposed = date;
        given = {count, total};
        if (!answer)
            return false;
        amount = *answer;
        list.SetPointageInfos(removeOp, false, pointageDate, testing_pstring::P("R12"));
        return true;
    }
    int runs = 0;
    CPDate proposed = 0;
    std::pair<std::int16_t, double> given{};
    // By default the dialog is accepted with an amount of 0, which matters when a single operation
    // is selected: with several, their amounts are kept.
    std::optional<double> answer = 0.0;
    bool removeOp = false;
    // Zero means that no date is given, and each operation is then reconciled at its own date.
    CPDate pointageDate = 0;
};

TEST_F(ListActionsTest, ASelectionAllReconciledOpensNoDialog) {
    PointageDialogDouble dialog;
    list->SelectPositions({Put("Pointée", -5.0, 2)});
    list->ProcessCommand(QLRCompteList::kPointerCommand);
    // With nothing left to reconcile the command ends before the dialog, and no action is kept to
    // undo.
    EXPECT_EQ(dialog.runs, 0);
    EXPECT_EQ(Undo(), "(off) Annuler");
}

TEST_F(ListActionsTest, OneOperationTakesTheAmountTheBankBookedWithItsVAT) {
    PointageDialogDouble dialog;
    Operation operation = testing_account::MakeOperation("Achat", -42.10, 1, Day(3, 6));
    operation.tva = static_cast<std::uint16_t>(tva20);
    operation.montantTva = -7.02;
    operation.datePointe = Day(5, 6);
    const std::uint32_t position = Store(operation);
    // The bank's -40 replaces the amount, and the VAT it contains follows: 40 / 6 = 6.67 at 20 %.
    // The other two differ from -42.10 by 0.00005, less than a cent, so the amount and its VAT
    // stay as they were.
    const struct {
        double typed;
        double montant;
        double montantTva;
    } cases[] = {{-40.0, -40.0, -6.67}, {-42.10005, -42.10, -7.02}, {-42.09995, -42.10, -7.02}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        dialog.answer = c.typed;
        dialog.pointageDate = Day(14, 6);
        list->SelectPositions({position});
        list->ProcessCommand(QLRCompteList::kPointerCommand);
        // The operation already has a reconciliation date, 5 June, which is proposed before its
        // own date of 3 June. From the second case on, this also checks that the undo put that
        // date back, since the run before had set 14 June.
        EXPECT_EQ(dialog.proposed, Day(5, 6)) << "its reconciliation date";
        EXPECT_EQ(dialog.given, (std::pair<std::int16_t, double>{1, -42.10}));
        const Operation pointed = Get(position);
        EXPECT_DOUBLE_EQ(pointed.montant, c.montant);
        EXPECT_NEAR(pointed.montantTva, c.montantTva, 1e-9);
        EXPECT_EQ(pointed.status, 2);
        EXPECT_EQ(pointed.datePointe, Day(14, 6));
        EXPECT_EQ(testing_pstring::Bytes(pointed.releve), "R12");
        EXPECT_EQ(Undo(), "Annuler Pointer");
        // The undo brings the operation back to its first state, so that each case starts from
        // -42.10 and status 1.
        list->ProcessCommand(undo_command::kCommand);
        EXPECT_DOUBLE_EQ(Get(position).montant, -42.10);
        EXPECT_EQ(Get(position).status, 1);
    }
}

TEST_F(ListActionsTest, ReconciledRowsLeaveTheListAndStayInTheAccount) {
    PointageDialogDouble dialog;
    dialog.removeOp = true;
    const std::uint32_t one = Put("Un", -10.0, 1, Day(2, 6));
    const std::uint32_t two = Put("Deux", -20.0, 0, Day(3, 6));
    const std::uint32_t done = Put("Fait", -30.0, 2, Day(1, 6));
    // The operation already reconciled is selected first on purpose. It is left out of what the
    // dialog receives: 2 operations, -10 - 20 = -30, and the date of "Un", 2 June, not its own 1
    // June.
    list->SelectPositions({done, one, two});
    list->ProcessCommand(QLRCompteList::kPointerCommand);
    EXPECT_EQ(dialog.given, (std::pair<std::int16_t, double>{2, -30.0}));
    EXPECT_EQ(dialog.proposed, Day(2, 6)) << "the first unreconciled operation's date";
    // The two rows just reconciled leave the list because removeOp is set. "Fait" was reconciled
    // before, was not touched by the action, and keeps its row.
    EXPECT_EQ(testing_modules::Rows(*list), "#|Fait");
    EXPECT_EQ(Operations(*compte).size(), 3u);
    EXPECT_EQ(Get(one).datePointe, Get(one).date) << "no date given: its own";
    EXPECT_DOUBLE_EQ(Get(two).montant, -20.0) << "two operations keep their amounts";
}

// ---- Copy and paste -------------------------------------------------------------------------------

TEST_F(ListActionsTest, ThreeOperationsCopiedArePastedIntoAnotherAccount) {
    std::vector<std::uint32_t> copied;
    for (const auto& [label, montant] : {std::pair{"Loyer", -500.0}, std::pair{"Eau", -32.5}, std::pair{"Prime", 150.0}}) {
        Operation operation = testing_account::MakeOperation(label, montant, 1, Day(2, 6));
        // The category gives the paste something to carry over besides the text and the amount:
        // the other account has to find or make its own.
        operation.categorie = static_cast<std::uint16_t>(categorie);
        copied.push_back(Store(operation));
    }
    list->SelectPositions(copied);
    list->ProcessCommand(QLRCompteList::kCopyCommand);

    auto other = New("Autre.cpt");
    auto* pasting = new QLRCompteList(*other);
    pasting->Attach(nullptr);
    pasting->Rebuild();
    prompts.ExpectAlert("Ajouter les op\xC3\xA9rations \xC3\xA0 partir du presse-papiers ?", 1);
    pasting->ProcessCommand(QLRCompteList::kPasteCommand);
    // The comparison includes the order, so the pasted operations have to follow that of the
    // selection.
    EXPECT_EQ(Operations(*other), Operations(*compte));
    EXPECT_EQ(pasting->GetSelectedOperations().size(), 3u);
    Operation operation;
    std::uint32_t position = 0;
    for (bool found = other->FirstOperation(operation, position); found;
         found = other->NextOperation(operation, position)) {
        Str255 name;
        // The name is read from the set of the account that received the paste, so the check does
        // not depend on both accounts using the same id for the category.
        other->GetCategoriesSet()->GetName(static_cast<std::int16_t>(operation.categorie), name);
        EXPECT_EQ(testing_pstring::Bytes(name), "Logement");
        EXPECT_EQ(operation.date, Day(2, 6));
    }
    EXPECT_EQ(testing_modules::UndoTitle(*pasting, menu), "Annuler Coller");
    // The three pasted operations are one action, and a single undo empties the account.
    pasting->ProcessCommand(undo_command::kCommand);
    EXPECT_TRUE(Operations(*other).empty());
    other->Close();
}

TEST_F(ListActionsTest, APastedLineThatCannotBeReadOrIsLockedIsToldAndLeft) {
    compte->SetDateVerrouillage(Day(31, 3));
    const std::string text = "Date\tLibell\x8E\tMontant\r"
                             "02/06/24\tBon\t-12,5\r"
                             "03/06/24\tMauvais\tdouze\r"
                             "03/03/24\tAncien\t-4\r";
    CopyTextToClipboard(FourCC("TEXT"), text.data(), static_cast<std::uint32_t>(text.size()));
    // The alerts follow the lines: the unreadable amount first, then the date of 3 March, before
    // the lock at 31 March. Neither stops the paste, and "Bon" is stored. The \xC2\xA0 in the text
    // are non-breaking spaces, which an ordinary space would not match.
    prompts.ExpectAlert("Ajouter les op\xC3\xA9rations \xC3\xA0 partir du presse-papiers ?", 1)
        .ExpectAlert("Ligne 3 non coll\xC3\xA9" "e\xC2\xA0: le champ \xC2\xAB\xC2\xA0Montant\xC2\xA0\xC2\xBB est incorrect.")
        .ExpectAlert("Impossible d'ajouter l'op\xC3\xA9ration Ancien \xC3\xA0 une date ant\xC3\xA9rieure \xC3\xA0 la date "
                     "de verrouillage.");
    list->ProcessCommand(QLRCompteList::kPasteCommand);
    EXPECT_EQ(Operations(*compte), std::vector<std::string>{"Bon -12.50"});
}

TEST_F(ListActionsTest, WithTheOptionKeyTheFormatsAreChosen) {
    std::uint16_t modifiers = platform::key_modifier::kOption;
    // The source reads the local variable by reference, so setting it to 0 further down releases
    // the key without installing another source.
    platform::SetKeyModifierSource([&] { return modifiers; });
    list->SelectPositions({Put("Loyer", -500.0), Put("Eau", -32.5)});
    std::string title;
    std::string button;
    // It reads the panel's title and that of its item 1 while the dialog is open. The same
    // function serves copying and pasting, whose dialogs differ in both texts.
    auto look = [&](platform::DialogPort& panel) {
        Str255 text;
        panel.DialogPanel()->GetTitle(text);
        title = testing_pstring::Bytes(text);
        panel.GetDialogItemAtIndex(1)->GetTitle(text);
        button = testing_pstring::Bytes(text);
    };
    // Every field, no line of names: the records as they are stored.
    prompts.ExpectDialog(960).Look(look).Click(1);
    list->ProcessCommand(QLRCompteList::kCopyCommand);
    EXPECT_EQ(title, "Format de copie");
    EXPECT_EQ(button, "Copier");

    // For a paste the confirmation comes first and the format dialog second, so Escape can still
    // give up after a yes.
    prompts.ExpectAlert(std::nullopt, 1).ExpectDialog(961).Look(look).PressEscape();
    list->ProcessCommand(QLRCompteList::kPasteCommand);
    EXPECT_EQ(title, "Format de collage");
    EXPECT_EQ(button, "Coller");
    EXPECT_EQ(Operations(*compte).size(), 2u) << "cancelled: nothing pasted";

    // Without the key the text's fields go in order.
    modifiers = 0;
    // After the confirmation no format dialog is expected. The clipboard still holds the two
    // operations copied above, since the cancelled paste did not use them up: 2 + 2 = 4.
    prompts.ExpectAlert(std::nullopt, 1);
    list->ProcessCommand(QLRCompteList::kPasteCommand);
    EXPECT_EQ(Operations(*compte),
              (std::vector<std::string>{"Loyer -500.00", "Eau -32.50", "Loyer -500.00", "Eau -32.50"}));
    // The source holds a reference to a local variable, so it is removed before that variable goes
    // out of scope.
    platform::SetKeyModifierSource(nullptr);
}

// ---- Adjusted dates -------------------------------------------------------------------------------

TEST_F(ListActionsTest, AdjustingTheReconciliationDatesRestoresTheOrder) {
    // The last reconciliation is on 10 June and today is the 15th. The committed operation of 5
    // June goes to the 11th, the planned one of 12 June to the 16th, and that of 20 June, already
    // later than tomorrow, gets no date. The literal is cut after \x8E because the following e is
    // itself a hexadecimal digit.
    Operation pointed = testing_account::MakeOperation("Point\x8E" "e", -10.0, 2, Day(1, 6));
    pointed.datePointe = Day(10, 6);
    Store(pointed);
    const std::uint32_t late = Put("Engag\x8E" "e", -20.0, 1, Day(5, 6));
    const std::uint32_t planned = Put("Pr\x8Evue", -30.0, 0, Day(12, 6));
    const std::uint32_t later = Put("Plus tard", -40.0, 0, Day(20, 6));
    // The order has to be wrong beforehand, or the check after the command would pass without any
    // adjustment.
    ASSERT_FALSE(compte->CheckPointageOrder());
    prompts.ExpectAlert(std::nullopt, 1);
    list->ProcessCommand(QLRCompteList::kAdjustDatesPointageCommand);
    EXPECT_TRUE(compte->CheckPointageOrder());
    EXPECT_EQ(Get(late).datePointe, Day(11, 6)) << "the day after the last reconciliation";
    EXPECT_EQ(Get(planned).datePointe, Day(16, 6)) << "tomorrow";
    EXPECT_EQ(Get(later).datePointe, 0u);
    EXPECT_EQ(Undo(), "Annuler Ajuster les dates de pointage");
    list->ProcessCommand(undo_command::kCommand);
    EXPECT_FALSE(compte->CheckPointageOrder());
}

TEST_F(ListActionsTest, PlannedOperationsLeftInThePastAreDatedToday) {
    // The first two have the same past date and differ by status: 0, planned, is moved to today,
    // and 1, committed, stays. The third is planned but still to come, so its date stays too.
    const std::uint32_t past = Put("Pass\x8E" "e", -10.0, 0, Day(1, 6));
    const std::uint32_t committed = Put("Engag\x8E" "e", -20.0, 1, Day(1, 6));
    const std::uint32_t coming = Put("\x80 venir", -30.0, 0, Day(20, 6));
    prompts.ExpectAlert("Reporter les dates des op\xC3\xA9rations pr\xC3\xA9vues apr\xC3\xA8s ce jour ?", 1);
    list->ProcessCommand(QLRCompteList::kAdjustOpPrevuesCommand);
    EXPECT_TRUE(EqualCPDates(Get(past).date, Day(15, 6), false));
    EXPECT_EQ(Get(committed).date, Day(1, 6));
    EXPECT_EQ(Get(coming).date, Day(20, 6));
    EXPECT_EQ(Undo(), "Annuler Ajuster les dates pr\x8Evues");
    // The second answer is no. The title would read the same after another adjustment, but nothing
    // is left to move: the point is that the refused command does not clear the former action.
    prompts.ExpectAlert(std::nullopt, 2);
    list->ProcessCommand(QLRCompteList::kAdjustOpPrevuesCommand);
    EXPECT_EQ(Undo(), "Annuler Ajuster les dates pr\x8Evues") << "Non changes nothing and keeps the former";
}

// ---- Pending events -------------------------------------------------------------------------------

TEST_F(ListActionsTest, ProcessingEventsByHandAsksTheDay) {
    // No answer is given, which cancels the question; its proposed text is kept by the prompts and
    // read afterwards.
    prompts.ExpectText("Traiter les \xC3\xA9v\xC3\xA9nements jusqu'\xC3\xA0 quelle date ?", std::nullopt);
    list->ProcessCommand(QLRCompteList::kProcessEventsCommand);
    ASSERT_FALSE(prompts.Shown().empty());
    EXPECT_EQ(prompts.Shown().back().text, "15/06/24") << "today proposed";
    // A text that is not a date is told, and the command ends there without asking again.
    prompts.ExpectText(std::nullopt, "45/45/45").ExpectAlert("La date est incorrecte.");
    list->ProcessCommand(QLRCompteList::kProcessEventsCommand);
}

// The review of pending events, as a test sees it: the count of events each time.
class EventsReview final : public QLREditorServices {
public:
    // Like the dialog's double, it puts itself in place for its lifetime and clears the services
    // when it goes.
    EventsReview() { SetEditorServices(this); }
    ~EventsReview() override { SetEditorServices(nullptr); }
    // It notes the number of events and returns false, so none is carried out. The same event
    // therefore stays pending and can be shown again later in the test.
    bool ReviewOpenEventsDialog(QLRCompte*, CPArray_T<QLROpenEvent>& events) override {
        shown.push_back(events.GetCount());
        return false;
    }
    std::vector<std::uint32_t> shown;
};

TEST_F(ListActionsTest, PendingEventsUpToTheEndOfTheDayGivenOrOfToday) {
    EventsReview review;
    OperationAuto automatic;
    // The first occurrence falls three days after today, 15 June, and the next a month later, so
    // at most one event is due in the days tried here.
    automatic.next = Day(18, 6);
    automatic.periode = 1;
    automatic.periodeUnit = period_unit::kMonths;
    testing_pstring::P("100").CopyTo(automatic.montant);
    Add(compte->GetOpAutosSet(), "Abonnement", automatic);
    compte->SetGenererAuto(true);
    list->ProcessEvents(true);
    EXPECT_TRUE(review.shown.empty()) << "nothing due today";
    // The 17th stops short of the event and opens no review; the 18th includes it. The two runs
    // together leave a single review of one event.
    for (const char* day : {"17/06/24", "18/06/24"}) {
        prompts.ExpectText(std::nullopt, day);
        list->ProcessCommand(QLRCompteList::kProcessEventsCommand);
    }
    EXPECT_EQ(review.shown, std::vector<std::uint32_t>{1}) << "the 18th, to its end";

    // 15 May and 36 days make 20 June, past the event of the 18th: it is now due without any day
    // being typed.
    platform::SetClockOverride(testing_locale::kMay15Noon + 36 * 86400);
    // With the event due, the setting alone decides: switched off, the count stays at 1; switched
    // on again, the review opens a second time.
    compte->SetGenererAuto(false);
    list->ProcessEvents(true);
    EXPECT_EQ(review.shown.size(), 1u) << "an account that does not generate its operations";
    compte->SetGenererAuto(true);
    list->ProcessEvents(true);
    EXPECT_EQ(review.shown.size(), 2u);
}

// ---- Transfers ------------------------------------------------------------------------------------

class ListTransfersTest : public testing_transfers::TransfersTest {
protected:
    // The base class goes first, because the list is built on its euros account.
    void SetUp() override {
        TransfersTest::SetUp();
        list = new QLRCompteList(*euros);
        list->Attach(nullptr);
        list->Rebuild();
    }
    QLRCompteList* list = nullptr;
};

TEST_F(ListTransfersTest, ADeletedTransferAsksAboutItsMirror) {
    QLR3Compte& destination = OpenDollars();
    Operation transfer = AddTransfer("Virement", -80.0);
    // The mirror is made before the transfer is stored again, and the destination then holds
    // exactly one operation. The zero expected at the end can thus come only from the deletion.
    ASSERT_TRUE(euros->SyncVirementMirror(0, transfer, true, false, false, true));
    Store(transfer);
    ASSERT_EQ(destination.CountOperations(), 1u);
    list->SelectPositions({positions.at(transfer.header.dataID)});
    // Two questions in turn: the confirmation of the deletion, then the one about the mirror in
    // the other account. The yes to the second is what empties the destination as well.
    prompts.ExpectAlert(kConfirmDelete, 1).ExpectAlert(std::nullopt, 1);
    list->ProcessCommand(QLRCompteList::kClearCommand);
    EXPECT_EQ(euros->CountOperations(), 0u);
    EXPECT_EQ(destination.CountOperations(), 0u);
}

TEST_F(ListTransfersTest, ADuplicatedTransferGetsAMirrorOfItsOwn) {
    QLR3Compte& destination = OpenDollars();
    Operation transfer = AddTransfer("Virement", -80.0);
    ASSERT_TRUE(euros->SyncVirementMirror(0, transfer, true, false, false, true));
    Store(transfer);
    list->SelectPositions({positions.at(transfer.header.dataID)});
    // OK accepts the copy as it is, and the alert that follows is answered yes, which gives the
    // copy its mirror in the destination.
    prompts.ExpectDialog(1201).Click(1).ExpectAlert(std::nullopt, 1);
    list->ProcessCommand(QLRCompteList::kDuplicateCommand);
    ASSERT_EQ(euros->CountOperations(), 2u);
    EXPECT_EQ(destination.CountOperations(), 2u);
    Operation copy;
    std::uint32_t at = 0;
    // The position carries the reading forward: the first operation is the original, the second
    // its copy.
    ASSERT_TRUE(euros->FirstOperation(copy, at));
    ASSERT_TRUE(euros->NextOperation(copy, at));
    // The key ties a transfer to its mirror. If the copy kept the original's, the two pairs could
    // not be told apart, so the mirror is then looked up with the copy's own key.
    EXPECT_NE(copy.virementKey, transfer.virementKey);
    Mirror(destination, copy.virementKey);
}

TEST_F(ListTransfersTest, ShowingTheTransferSelectsItsMirror) {
    QLR3Compte& destination = OpenDollars();
    // The destination needs a list of its own, attached like the first, since the command shows
    // the mirror by selecting it there.
    auto* shown = new QLRCompteList(destination);
    shown->Attach(nullptr);
    shown->Rebuild();
    Operation transfer = AddTransfer("Virement", -80.0);
    ASSERT_TRUE(euros->SyncVirementMirror(0, transfer, true, false, false, true));
    Store(transfer);
    list->SelectPositions({positions.at(transfer.header.dataID)});
    // It starts at false, so the command has to enable itself for a selected transfer; for an
    // ordinary operation it stays off.
    bool enabled = false;
    bool marked = false;
    list->ValidateCommand(QLRCompteList::kShowVirementCommand, enabled, marked);
    EXPECT_TRUE(enabled);
    list->ProcessCommand(QLRCompteList::kShowVirementCommand);
    // The mirror's position is found through the transfer's key, independently of the command, and
    // then compared with what the destination's list has selected.
    std::uint32_t mirror = 0;
    Mirror(destination, transfer.virementKey, &mirror);
    EXPECT_EQ(shown->GetSelectedOperations(), std::vector<std::uint32_t>{mirror});
}

}  // namespace
