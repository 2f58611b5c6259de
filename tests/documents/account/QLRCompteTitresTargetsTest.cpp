// The securities set and the destinations set of an account: the initial values of the
// securities in the reconciled initial balance, the refusal of items still used, the destination's
// file reference going with it, and the choice of a destination's file.

#include "tests/documents/account/AccountTesting.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace testing_account;

// Checks what the account does when its sets of securities and destinations change. The tests work
// on the sets obtained from one new account and then look at the account itself: its initial
// balances, its messages, its file references. Records are taken out in two ways: Remove acts on
// the set directly, while RemoveRecordFromPane goes the way of the user's list, where an item
// still used is refused with an alert. Answers to alerts and file dialogs are queued in prompts,
// in the order in which they will be asked.
class TitresTargetsTest : public AccountTest {
protected:
    void SetUp() override { compte = New("Titres.cpt"); }

    // Reads the balance afresh from the account at each call, so it shows the effect of the latest
    // change to the set.
    double Reconciled() {
        MontantSet report;
        compte->GetReport(report);
        return report.pointe;
    }

    std::string NameOf(CPResourceSet* set, std::int16_t id) {
        Str255 name;
        return testing_pstring::Bytes(set->GetName(id, name));
    }

    std::unique_ptr<QLR3Compte> compte;
};

TEST_F(TitresTargetsTest, TheInitialValuesOfTheSecuritiesMoveTheReconciledInitialBalance) {
    MontantSet report;
    // In the order planned, committed, reconciled: the last checks of this test find 10 and 20
    // unchanged, and 500 is what the securities move.
    report.Set(10.0, 20.0, 500.0);
    compte->SetReport(report);
    CPResourceSet* titres = compte->GetTitresSet();
    Titre titre;
    titre.initialSolde = 1000.0;
    CPPString name = testing_pstring::P("Action");
    titres->Add(4, name, &titre, sizeof titre);
    EXPECT_DOUBLE_EQ(Reconciled(), 1500.0);
    titre.initialSolde = 400.0;
    titres->Set(4, &titre, sizeof titre);
    // Only the difference counts: 1500 - 1000 + 400 = 900.
    EXPECT_DOUBLE_EQ(Reconciled(), 900.0);

    // Neither a copy nor a new name moves it.
    std::int16_t copyID = 0;
    CPPString copyName = testing_pstring::P("Action copie");
    ASSERT_TRUE(titres->Duplicate(4, copyName, false, &copyID, nullptr));
    CPPString renamed = testing_pstring::P("Action B");
    titres->SetName(4, renamed);
    EXPECT_DOUBLE_EQ(Reconciled(), 900.0);
    titres->Remove(copyID);
    // The copy holds 400 like its model: 900 - 400 = 500. Removing the model then takes another
    // 400 and leaves 100.
    EXPECT_DOUBLE_EQ(Reconciled(), 500.0) << "the copy's value goes with it";
    titres->Remove(4);
    EXPECT_DOUBLE_EQ(Reconciled(), 100.0);
    compte->GetReport(report);
    EXPECT_DOUBLE_EQ(report.prevu, 10.0);
    EXPECT_DOUBLE_EQ(report.engage, 20.0);
}

TEST_F(TitresTargetsTest, ASecurityWithoutInitialValueWritesNoBalance) {
    // Listens before the first change, so that adding, setting and removing are all heard.
    CompteRecorder heard(*compte);
    CPResourceSet* titres = compte->GetTitresSet();
    Titre titre;
    CPPString name = testing_pstring::P("Obligation");
    titres->Add(2, name, &titre, sizeof titre);
    titre.codeISIN[0] = 0;
    titres->Set(2, &titre, sizeof titre);
    titres->Remove(2);
    // Other messages may be sent; only the one for changed initial balances is ruled out.
    for (std::int32_t number : heard.Numbers())
        EXPECT_NE(number, qlr_compte_message::kReportsChanged);
}

TEST_F(TitresTargetsTest, ItemsStillUsedAreRefusedWithTheirName) {
    CPPString name = testing_pstring::P("Action");
    Titre titre;
    compte->GetTitresSet()->Add(4, name, &titre, sizeof titre);
    Operation operation = MakeOperation("Achat", -100.0);
    // The flag makes the number in titre count as a security's id.
    operation.isATitre = 1;
    operation.titre = 4;
    std::uint32_t position = 0;
    compte->AddOperation(operation, position, false);

    CompteTarget target;
    std::int16_t targetID = 0;
    New("Livret.cpt");
    // Fills in targetID and target, which the rest of the test uses to find the destination and
    // its file reference.
    ASSERT_TRUE(compte->AddTarget(Spec("Livret.cpt"), testing_pstring::P("Livret.cpt"), targetID, target));
    OpPredefinie predefined;
    // A predefined operation uses a destination by holding its id here.
    predefined.virement = static_cast<std::uint16_t>(targetID);
    CPPString predefinedName = testing_pstring::P("Epargne");
    compte->GetOpPredsSet()->Add(1, predefinedName, &predefined, sizeof predefined);

    // Queued in the order of the two removals below. The bytes \xC2\xA0 are a no-break space
    // before the exclamation mark.
    prompts.ExpectAlert("Impossible de supprimer Action\xC2\xA0!")
        .ExpectAlert("Impossible de supprimer Livret.cpt\xC2\xA0!");
    EXPECT_FALSE(RemoveRecordFromPane(*compte->GetTitresSet(), 4));
    EXPECT_FALSE(RemoveRecordFromPane(*compte->GetTargetsSet(), targetID));

    // Once nothing names them, they go; the destination with its file reference.
    compte->GetOpPredsSet()->Remove(1);
    // Clearing the flag is enough to free the security, although titre still holds 4. The change
    // is then stored at the position that AddOperation gave.
    operation.isATitre = 0;
    compte->ChangeOperation(position, operation);
    EXPECT_TRUE(RemoveRecordFromPane(*compte->GetTitresSet(), 4));
    EXPECT_TRUE(compte->FileReferenceExists(static_cast<std::int16_t>(target.aliasID)));
    EXPECT_TRUE(RemoveRecordFromPane(*compte->GetTargetsSet(), targetID));
    EXPECT_FALSE(compte->FileReferenceExists(static_cast<std::int16_t>(target.aliasID)));
}

TEST_F(TitresTargetsTest, ADestinationIsAnotherAccountFileNamedWithItsExtension) {
    New("Livret.cpt");
    New("Epargne.cpt");
    CPResourceSet* targets = compte->GetTargetsSet();
    Str255 name;
    targets->GetDefaultName(name);
    // No path stands for a cancelled dialog; New then fails and adds no record.
    prompts.ExpectOpenFile(std::nullopt);
    std::int16_t id = 0;
    EXPECT_FALSE(targets->New(&id, name, nullptr)) << "cancelled";
    EXPECT_EQ(targets->CountResources(), 0);

    // All three are used up by the single call to New below: the account's own file is refused
    // with an alert, and the dialog comes back for another choice.
    prompts.ExpectOpenFile(Path("Titres.cpt"))
        .ExpectAlert("Vous ne pouvez \xC3\xA9tablir de virement d'un compte sur lui-m\xC3\xAAme !")
        .ExpectOpenFile(Path("Livret.cpt"));
    targets->GetDefaultName(name);
    ASSERT_TRUE(targets->New(&id, name, nullptr));
    EXPECT_EQ(NameOf(targets, id), "Livret.cpt");
    // The last prompt shown is the second file dialog.
    EXPECT_EQ(prompts.Shown().back().startFolder, temp.Path().string()) << "beside the account";
    CompteTarget target;
    targets->Get(id, &target, sizeof target);
    CPFileSpec file;
    ASSERT_TRUE(compte->ResolveTarget(target, testing_pstring::P("Livret.cpt"), file, false));
    EXPECT_TRUE(EqualFileSpecs(file, Spec("Livret.cpt")));

    // Choosing again moves the same reference to the new file.
    prompts.ExpectOpenFile(Path("Epargne.cpt"));
    ASSERT_TRUE(targets->EditRecord(id, name, nullptr));
    EXPECT_EQ(NameOf(targets, id), "Epargne.cpt");
    CompteTarget moved;
    targets->Get(id, &moved, sizeof moved);
    // The record keeps its reference number, so the same reference now has to lead to Epargne.cpt.
    EXPECT_EQ(moved.aliasID, target.aliasID);
    ASSERT_TRUE(compte->ResolveTarget(moved, testing_pstring::P("Epargne.cpt"), file, false));
    EXPECT_TRUE(EqualFileSpecs(file, Spec("Epargne.cpt")));
}

}  // namespace
