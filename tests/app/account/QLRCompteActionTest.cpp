// The account's undoable actions: their steps, undo and redo through a module's action handler,
// the refusal of locked changes, and the division of an operation into a deposit and its balance.

#include "app/account/QLRCompteAction.h"
#include "app/account/QLRCompteList.h"
#include "model/context/QLRInvoicingServices.h"
#include "tests/app/account/ModuleTesting.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace testing_account;
using testing_modules::ModuleTest;
using testing_modules::MenuTitles;
using testing_modules::Rows;
using testing_modules::UndoTitle;

// An action whose Do runs the steps a test gives it.
class ScriptedAction : public QLRCompteAction {
public:
    // The steps often capture the test's locals by reference, so those locals must still exist
    // whenever Do runs.
    ScriptedAction(QLRCompte& compte, std::function<void(QLRCompteAction&)> steps)
        : QLRCompteAction(410, 2, 410, 1, compte), mSteps(std::move(steps)) {}
    // Holds the steps of the first run alone: undo and redo work from what the steps recorded,
    // without calling this again.
    bool Do() override {
        mSteps(*this);
        return true;
    }

private:
    std::function<void(QLRCompteAction&)> mSteps;
};

// The live operations of the account in file order: "label amount".
std::vector<std::string> Operations(QLRCompte& compte) {
    std::vector<std::string> all;
    Operation operation;
    std::uint32_t position = 0;
    // Both calls fill the operation and its position and return false when there is none left, so
    // an empty account gives an empty list.
    for (bool found = compte.FirstOperation(operation, position); found;
         found = compte.NextOperation(operation, position)) {
        char amount[32];
        // Two decimals make the text exact to compare: -500.0 becomes "-500.00".
        std::snprintf(amount, sizeof amount, "%.2f", operation.montant);
        all.push_back(testing_pstring::Bytes(operation.libelle) + " " + amount);
    }
    return all;
}

using CompteActionTest = ModuleTest;

TEST_F(CompteActionTest, AnAddUndoneAndRedoneThroughTheModulesHandler) {
    // Registers itself as the menu on construction, so it must exist before the first validation
    // that sets a title.
    MenuTitles menu;
    auto compte = New("Courant.cpt");
    auto* list = new QLRCompteList(*compte);
    list->Attach(nullptr);
    list->Rebuild();
    std::vector<std::pair<std::int32_t, std::uint32_t>> heard;
    CompteRecorder recorder(*compte);
    recorder.onMessage = [&](const CompteMessage& message) {
        // The range test comes before the cast, so the parameter is read as an operation message
        // for the numbers from added to deleted and for no others.
        if (message.number >= qlr_compte_message::kOperationAdded &&
            message.number <= qlr_compte_message::kOperationDeleted)
            heard.emplace_back(message.number,
                               static_cast<const QLROperationMessage*>(message.parameter)->operation->header.dataID);
    };

    std::uint32_t position = 0;
    // PostAction runs Do at once: the title and the rows are checked right after it, with no
    // further call.
    ASSERT_TRUE(list->PostAction(new ScriptedAction(*compte, [&](QLRCompteAction& action) {
        Operation loyer = MakeOperation("Loyer", -500.0);
        action.AddOperation(loyer, position);
    })));
    EXPECT_EQ(UndoTitle(*list, menu), "Annuler Ajouter");
    EXPECT_EQ(Rows(*list), "#|Loyer");
    // One command serves both ways. It undoes when the last step was done and redoes when it was
    // undone, as the title shows.
    EXPECT_TRUE(list->ProcessCommand(undo_command::kCommand));
    EXPECT_EQ(UndoTitle(*list, menu), "Refaire Ajouter");
    // The group row goes along with its last operation, leaving no row at all.
    EXPECT_EQ(Rows(*list), "");
    EXPECT_TRUE(list->ProcessCommand(undo_command::kCommand));
    EXPECT_EQ(UndoTitle(*list, menu), "Annuler Ajouter");
    EXPECT_EQ(Rows(*list), "#|Loyer");
    EXPECT_EQ(list->GetOperationCount(), 1);

    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[0].first, qlr_compte_message::kOperationAdded);
    EXPECT_EQ(heard[1].first, qlr_compte_message::kOperationDeleted);
    EXPECT_EQ(heard[2].first, qlr_compte_message::kOperationAdded);
    EXPECT_EQ(heard[1].second, heard[0].second);
    // The data id survives undo and redo, which lets later references to the operation hold even
    // though its position changes.
    EXPECT_EQ(heard[2].second, heard[0].second) << "the same data id again";
    // The position still has the value from the first run. Had redo run the steps again, the
    // lambda would have overwritten it and the two would be equal.
    EXPECT_NE(recorder.messages.back().positions.at(0), position) << "at a new position";
}

TEST_F(CompteActionTest, LaterStepsFollowAnOperationAddedAgain) {
    auto compte = New("Courant.cpt");
    QLRCompteAction action(410, 2, 410, 1, *compte);
    Operation loyer = MakeOperation("Loyer", -500.0);
    std::uint32_t position = 0;
    action.AddOperation(loyer, position);
    CPArray_T<SousOperation> typed;
    typed.AddItem(MakeSplit("Eau", -100.0));
    typed.AddItem(MakeSplit("Gaz", -150.0));
    action.AddEnteredSplits(position, typed);
    Operation changed;
    // Read back after the splits were added: the earlier local copy does not show what the account
    // has stored since, and writing it would undo that.
    compte->GetOperation(position, changed);
    preference_testing::SetText(changed.libelle, "Charges");
    action.ChangeOperation(position, changed, true);
    SousOperation split;
    std::uint32_t splitPosition = 0;
    // Finds the first split, "Eau", and its position, which the change below needs along with the
    // operation's.
    ASSERT_TRUE(compte->FirstSousOperationOf(changed.header.dataID, split, splitPosition));
    preference_testing::SetText(split.libelle, "Eau froide");
    split.montant = -90.0;
    action.ChangeSousOperation(position, split, splitPosition);
    // One step for the operation, one for each of the two splits, one for the new label and one
    // for the changed split: 5.
    EXPECT_EQ(action.CountSteps(), 5u);

    // Walks the account afresh at each call. An operation's split labels come first, then the
    // operation with its stored split count, so a count that disagrees with the lines would show.
    auto splits = [&] {
        std::vector<std::string> all;
        Operation operation;
        std::uint32_t at = 0;
        for (bool found = compte->FirstOperation(operation, at); found; found = compte->NextOperation(operation, at)) {
            SousOperation line;
            std::uint32_t linePosition = 0;
            for (bool more = compte->FirstSousOperation(operation, line, linePosition); more;
                 more = compte->NextSousOperation(operation, line, linePosition))
                all.push_back(testing_pstring::Bytes(line.libelle));
            all.push_back("of " + testing_pstring::Bytes(operation.libelle) + " " +
                          std::to_string(operation.sousOpsNbr));
        }
        return all;
    };
    const std::vector<std::string> done = {"Eau froide", "Gaz", "of Charges 2"};
    EXPECT_EQ(splits(), done);
    // Two rounds, because redo adds the operation at a new position. The second undo works only if
    // the later steps were moved to that position during the first redo.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(action.Undo());
        EXPECT_TRUE(Operations(*compte).empty()) << round;
        ASSERT_TRUE(action.Redo());
        EXPECT_EQ(splits(), done) << round;
    }
}

TEST_F(CompteActionTest, ALockedChangeThrowsAndRecordsNothing) {
    auto compte = New("Courant.cpt");
    // Dated 20 days back while the lock is set 10 days back, so the operation falls in the locked
    // period. It is added before the lock is set.
    const std::uint32_t position = Add(*compte, "Loyer", -500.0, 1, kNow - 20 * kDay);
    compte->SetDateVerrouillage(kNow - 10 * kDay);
    QLRCompteAction action(410, 2, 410, 1, *compte);
    Operation former;
    compte->GetOperation(position, former);
    Operation changed = former;
    changed.montant = -450.0;

    // The exception's text carries accents as Mac Roman bytes (\x8E), whereas the alert below is
    // expected in UTF-8 (\xC3\xA9).
    EXPECT_EQ(Failure([&] { action.ChangeOperation(position, changed, false); }),
              "1 Impossible de modifier l'op\x8Eration Loyer car verrouill\x8E" "e.");
    // The refusal comes before anything is recorded, so undoing finds no step, still returns true
    // and leaves the amount alone.
    EXPECT_EQ(action.CountSteps(), 0u);
    EXPECT_TRUE(action.Undo());
    EXPECT_EQ(Operations(*compte), std::vector<std::string>{"Loyer -500.00"});

    // With false as last argument the refusal is silent, so no alert is expected until the call
    // with true.
    EXPECT_FALSE(action.CanChangeOperation(former, changed, false));
    prompts.ExpectAlert("Impossible de modifier l'op\xC3\xA9ration Loyer car verrouill\xC3\xA9" "e.");
    EXPECT_FALSE(action.CanChangeOperation(former, changed, true));
    // Starts again from the stored operation so that the label is the sole difference; the amount
    // of -450 would be refused again.
    changed = former;
    preference_testing::SetText(changed.libelle, "Loyer d'avril");
    EXPECT_TRUE(action.CanChangeOperation(former, changed, true)) << "only the label";
}

// Records the invoices whose balance it was asked to work out again.
class RecordingInvoicing : public QLRInvoicingServices {
public:
    // Installs itself as the invoicing services and removes itself on destruction, so each case
    // below starts with an empty record.
    RecordingInvoicing() { SetInvoicingServices(this); }
    ~RecordingInvoicing() override { SetInvoicingServices(nullptr); }
    bool UpdateFactureSolde(std::uint32_t facture) override {
        updated.push_back(facture);
        return true;
    }
    std::vector<std::uint32_t> updated;
};

// Only an invoice's operation leaving the planned status asks for the invoice's balance, and only
// a "Oui" has it worked out again.
TEST_F(CompteActionTest, AnInvoicesOperationLeavingThePlannedStatusAsksForTheInvoicesBalance) {
    struct Case {
        std::uint32_t facture;
        std::uint8_t from;
        std::uint8_t to;
        // 1 accepts the update and 2 declines it. For 0 no alert is prepared.
        int answer;  // 0: no question
        bool updated;
    };
    // In order: leaving status 0 and accepting, leaving it and declining, a change from 1 to 2
    // that never was planned, a status that stays 0, and an operation without an invoice. The last
    // three must ask nothing.
    const Case cases[] = {
        {17, 0, 1, 1, true}, {17, 0, 2, 2, false}, {17, 1, 2, 0, false}, {17, 0, 0, 0, false}, {0, 0, 1, 0, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.facture << " " << int{c.from} << "->" << int{c.to});
        RecordingInvoicing invoicing;
        auto compte = New("Factures" + std::to_string(++n) + ".cpt");
        const std::uint32_t position = Add(*compte, "Facture", 120.0, c.from, kNow - kDay);
        Operation changed;
        compte->GetOperation(position, changed);
        changed.facture = c.facture;
        // The invoice number is stored directly through the account, not through an action, so
        // that the action under test meets a single change: the status.
        compte->ChangeOperation(position, changed);
        changed.status = c.to;
        if (c.answer != 0)
            prompts.ExpectAlert("Mettre \xC3\xA0 jour le solde de la facture 17 ?", c.answer);
        QLRCompteAction action(410, 2, 410, 1, *compte);
        action.ChangeOperation(position, changed, true);
        EXPECT_EQ(invoicing.updated, c.updated ? std::vector<std::uint32_t>{17} : std::vector<std::uint32_t>{});
        Operation stored;
        compte->GetOperation(position, stored);
        EXPECT_EQ(stored.status, c.to) << "the change is made whatever the answer";
    }
}

TEST_F(CompteActionTest, AnOperationIsDividedIntoADepositAndItsBalance) {
    auto compte = New("Courant.cpt");
    const std::uint32_t position = Add(*compte, "Facture 12", -100.0, 1, kNow, -20.0);
    QLRCompteAction action(410, 2, 410, 1, *compte);
    ASSERT_TRUE(action.SplitAcompte(position, -40.0));

    Operation deposit;
    // The deposit stands at the original position: the operation is changed in place and the
    // balance is added as a second one.
    compte->GetOperation(position, deposit);
    EXPECT_EQ(testing_pstring::Bytes(deposit.libelle), "Facture 12 (acompte)");
    EXPECT_DOUBLE_EQ(deposit.montant, -40.0);
    // The tax is shared in proportion to the amount: -20 x 40 / 100 = -8. The balance takes the
    // rest, -20 + 8 = -12.
    EXPECT_DOUBLE_EQ(deposit.montantTva, -8.0);
    EXPECT_EQ(Operations(*compte), (std::vector<std::string>{"Facture 12 (acompte) -40.00", "Facture 12 (solde) -60.00"}));
    Operation balance;
    std::uint32_t balancePosition = 0;
    // The first call lands on the deposit and the second moves on to the balance, which comes
    // after it in file order.
    ASSERT_TRUE(compte->FirstOperation(balance, balancePosition));
    ASSERT_TRUE(compte->NextOperation(balance, balancePosition));
    EXPECT_DOUBLE_EQ(balance.montantTva, -12.0);
    EXPECT_NE(balance.header.dataID, deposit.header.dataID);

    ASSERT_TRUE(action.Undo());
    EXPECT_EQ(Operations(*compte), std::vector<std::string>{"Facture 12 -100.00"});
    Operation whole;
    // The original position still serves after undo, since the deposit was the original record and
    // is restored where it stood.
    compte->GetOperation(position, whole);
    EXPECT_DOUBLE_EQ(whole.montantTva, -20.0);
    ASSERT_TRUE(action.Redo());
    EXPECT_EQ(Operations(*compte), (std::vector<std::string>{"Facture 12 (acompte) -40.00", "Facture 12 (solde) -60.00"}));
}

TEST_F(CompteActionTest, OnlyASmallerDepositOfTheSameSignDividesAnOperation) {
    struct Case {
        double montant;
        double acompte;
        bool splitLines;
        bool divided;
    } const cases[] = {
        {-100.0, -40.0, false, true},   {100.0, 99.99, false, true},    {-100.0, 40.0, false, false},
        {100.0, -40.0, false, false},   {-100.0, -100.0, false, false}, {-100.0, -99.99995, false, false},
        {-100.0, -120.0, false, false}, {-100.0, 0.0, false, false},    {0.0, 0.0, false, false},
        {-100.0, -40.0, true, false},
    };
    int made = 0;
    for (const Case& c : cases) {
        auto compte = New("Compte" + std::to_string(++made) + ".cpt");
        const std::uint32_t position = Add(*compte, "Achat", c.montant);
        // An operation that already has split lines is refused even with the -40 of -100 that is
        // accepted without them.
        if (c.splitLines) {
            SousOperation split = MakeSplit("Part", c.montant);
            std::uint32_t splitPosition = 0;
            compte->AddSousOperation(position, split, splitPosition);
        }
        QLRCompteAction action(410, 2, 410, 1, *compte);
        EXPECT_EQ(action.SplitAcompte(position, c.acompte), c.divided) << c.montant << " by " << c.acompte;
        EXPECT_EQ(Operations(*compte).size(), c.divided ? 2u : 1u) << c.montant << " by " << c.acompte;
        // A division records two steps, the change into the deposit and the added balance. A
        // refusal records none.
        EXPECT_EQ(action.CountSteps(), c.divided ? 2u : 0u);
    }
}

TEST_F(CompteActionTest, TheMarkedLabelsKeepTo99Characters) {
    auto compte = New("Courant.cpt");
    // 95 characters leave room for 4 of the mark within 99: " (acompte)" is cut to " (ac" and "
    // (solde)" to " (so".
    const std::string label(95, 'x');
    const std::uint32_t position = Add(*compte, label, -100.0);
    QLRCompteAction action(410, 2, 410, 1, *compte);
    ASSERT_TRUE(action.SplitAcompte(position, -40.0));
    EXPECT_EQ(Operations(*compte),
              (std::vector<std::string>{label + " (ac -40.00", label + " (so -60.00"}));
}

TEST_F(CompteActionTest, RemittanceSettingsChangeAsAStep) {
    auto compte = New("Courant.cpt");
    RemiseInfos former;
    // The settings before the change are kept for comparison, so the check after undo does not
    // depend on what a new account holds.
    compte->GetRemiseInfos(former);
    RemiseInfos infos = former;
    preference_testing::SetText(infos.no, "R-17");
    infos.edit = 1;
    QLRCompteAction action(410, 2, 410, 1, *compte);
    action.SetRemiseInfos(infos);
    // Reads the settings from the account at each call, so the checks see what is stored and not
    // the local copies.
    auto current = [&] {
        RemiseInfos stored;
        compte->GetRemiseInfos(stored);
        return testing_pstring::Bytes(stored.no) + "/" + std::to_string(stored.edit);
    };
    EXPECT_EQ(current(), "R-17/1");
    action.Undo();
    EXPECT_EQ(current(), testing_pstring::Bytes(former.no) + "/" + std::to_string(former.edit));
    action.Redo();
    EXPECT_EQ(current(), "R-17/1");
}

TEST_F(CompteActionTest, ItemsStartEmptyOrFromTheAccountsDefaults) {
    auto compte = New("Courant.cpt");
    QLRCompteDefaultValues values;
    compte->GetDefaultValues(values);
    // Values that differ from those of an empty item, so that the second item shows where its
    // fields came from.
    values.categorie = 7;
    values.status = 2;
    compte->SetDefaultValues(values);

    const QLRCompteActionItem empty;
    EXPECT_EQ(empty.kind, 0);
    EXPECT_EQ(empty.operationID, 0u);
    EXPECT_EQ(empty.sousOperationID, 0u);
    EXPECT_EQ(empty.value, 0u);
    // Compared with a default-constructed operation, not a fixed number, so the test holds if that
    // default changes.
    EXPECT_EQ(empty.operation.categorie, Operation().categorie);

    // Built from the account, the item takes the defaults for both its operation and its split,
    // while its kind stays 0 as in an empty one.
    const QLRCompteActionItem item(*compte);
    EXPECT_EQ(item.kind, 0);
    EXPECT_EQ(item.operation.categorie, 7);
    EXPECT_EQ(item.operation.status, 2);
    EXPECT_EQ(item.sousOperation.categorie, 7);
}

}  // namespace
