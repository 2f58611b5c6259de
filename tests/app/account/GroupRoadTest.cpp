// The whole road on real files: the container opens a company group, the group opens one of its
// accounts, an action adds an operation, the list, the totals and the group follow, and closing
// writes everything back.

#include "app/account/QLRCompteAction.h"
#include "app/account/QLRCompteList.h"
#include "documents/group/QLR3UserPreferences.h"
#include "documents/group/QLRUserSets.h"
#include "platform/settings/PreferenceStore.h"
#include "tests/app/account/ModuleTesting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testing_modules::Rows;

// 'CONT', 'USER' and 'CPTE' 6 messages in the order they come, as "CONT 6".
class Recorder : public CPListener {
public:
    // CONT and USER messages are logged with their number, whatever it is, while from an account
    // only the added-operation message is kept. Other account messages in the same step therefore
    // cannot upset the exact comparisons of the log.
    void ListenToMessage(CPBroadcaster&, OSType kind, std::int32_t number, void*) override {
        if (kind == qlr_cont_message::kKind)
            log.push_back("CONT " + std::to_string(number));
        else if (kind == qlr_user_message::kKind)
            log.push_back("USER " + std::to_string(number));
        else if (kind == qlr_compte_message::kKind && number == qlr_compte_message::kOperationAdded)
            log.push_back("CPTE 6");
    }
    // Grows until a test clears it, so a test clears it just before the step whose messages it
    // compares.
    std::vector<std::string> log;
};

void AddCategorie(CPResourceSet& set, const std::string& label) {
    Categorie categorie(Categorie::kExpense);
    CPPString name = testing_pstring::P(label);
    set.Add(set.GetUniqueID(), name.GetPtr(), &categorie, sizeof categorie);
}

class GroupRoadTest : public ::testing::Test {
protected:
    // The preferences file is redirected into the temporary folder before Init, so that
    // preferences used from there on are the test's own.
    GroupRoadTest() {
        platform::SetPreferencesFileOverride(temp / "prefs.ini");
        app.Init();
        // Before the group, so that each 'CONT' message is logged before what the group does with it.
        app.AddListener(&recorder);
    }
    // The group is closed in the body, while the recorder, the prompts and the folder still exist.
    // Members are destroyed only afterwards, in reverse order of declaration.
    ~GroupRoadTest() override {
        app.CloseGroup();
        platform::SetPreferencesFileOverride("");
    }

    CPFileSpec Spec(const std::string& name) const { return testing_files::Spec(temp / name); }
    // Null when the application has no user preferences. The pointer belongs to the group open at
    // the time, so it must be asked for again after a group is closed and reopened.
    QLRUserPreferences* Group() {
        return app.GetUserPreferences() != nullptr ? app.GetUserPreferences()->GetGroupDocument() : nullptr;
    }

    testing_group::ParisPin pin;
    // Declared before the application, hence destroyed after it: the folder outlives whatever
    // still uses its files.
    testing_files::TempFolder temp;
    testing_prompts::ScriptedPrompts prompts;
    testing_group::TestApplication app;
    Recorder recorder;
};

TEST_F(GroupRoadTest, AnOperationAddedInAnAccountOfTheGroupIsWrittenBackEverywhere) {
    ASSERT_TRUE(app.OpenGroup(Spec("Societe.soc"), true));
    QLRUserPreferences* group = Group();
    ASSERT_NE(group, nullptr);
    AddCategorie(*group->GetCategoriesSet(), "Loyer");

    // An account file made by the container, with a category of its own, then closed.
    QLRContainerCompte* made = nullptr;
    ASSERT_TRUE(app.NewCompte(Spec("Courant.cpt"), made, 0));
    AddCategorie(*made->GetCompteDocument()->GetCategoriesSet(), "Salaire");
    // Deleting the container is what closes the account, whose path is then handed to the group.
    delete made;

    group->AddListener(&recorder);
    recorder.log.clear();
    // The result is the entry's id, 0 meaning failure. It is not the 1-based position that
    // OpenCompte and GetUserCompteAt take.
    const std::int16_t id = group->AddCompte(Spec("Courant.cpt"), 0);
    ASSERT_NE(id, 0);
    EXPECT_EQ(recorder.log, std::vector<std::string>{"USER 5"});

    recorder.log.clear();
    QLRCompte* compte = group->OpenCompte(1, false);
    ASSERT_NE(compte, nullptr);
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"CONT 6", "USER 7"}));
    EXPECT_TRUE(compte->GetCategoriesSet()->ExistsNamed(testing_pstring::P("Loyer"))) << "the group's list reaches the account";
    EXPECT_TRUE(group->GetCategoriesSet()->ExistsNamed(testing_pstring::P("Salaire"))) << "the account's list reaches the group";

    // The list is built before the operation exists and is not rebuilt after the add. "Loyer" can
    // therefore appear in its rows only if the list follows the account's changes.
    auto* list = new QLR3CompteList(*compte);
    list->Attach(nullptr);
    list->Rebuild();
    compte->AddListener(&recorder);
    recorder.log.clear();
    QLRCompteAction action(410, 2, 410, 1, *compte);
    Operation operation = testing_account::MakeOperation("Loyer", -500.0, 1);
    std::uint32_t position = 0;
    action.AddOperation(operation, position);
    EXPECT_EQ(recorder.log, std::vector<std::string>{"CPTE 6"});
    // Kept as text because it is compared again at the end with the rows of the account reopened
    // from disk.
    const std::string rows = Rows(*list);
    EXPECT_NE(rows.find("Loyer"), std::string::npos) << rows;
    MontantSet total;
    compte->GetTotal(total);
    // The three parts are summed, so the check holds whichever of them the operation's status puts
    // the amount in.
    EXPECT_DOUBLE_EQ(total.prevu + total.engage + total.pointe, -500.0);

    recorder.log.clear();
    app.CloseGroup();
    // Closing is framed by the application: its first two messages come before the group's two,
    // and its last one follows them.
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"CONT 2", "CONT 7", "USER 8", "USER 1", "CONT 3"}));

    ASSERT_TRUE(app.OpenGroup(Spec("Societe.soc"), false));
    // The earlier group and account pointers date from before CloseGroup, so both are fetched
    // anew.
    group = Group();
    ASSERT_EQ(group->CountComptes(), 1);
    UserCompte entry;
    ASSERT_TRUE(group->GetUserCompteAt(1, entry));
    // Read before the account is opened again, so the -500 comes from what the group itself stored
    // for the entry.
    EXPECT_DOUBLE_EQ(entry.sums.prevu + entry.sums.engage + entry.sums.pointe, -500.0);
    compte = group->OpenCompte(1, false);
    ASSERT_NE(compte, nullptr);
    EXPECT_EQ(compte->CountOperations(), 1);
    auto* reopened = new QLR3CompteList(*compte);
    reopened->Attach(nullptr);
    reopened->Rebuild();
    EXPECT_EQ(Rows(*reopened), rows);
}

TEST_F(GroupRoadTest, TheEntryFollowsTheAccountsOwnerAndCurrency) {
    ASSERT_TRUE(app.OpenGroup(Spec("Societe.soc"), true));
    QLRUserPreferences* group = Group();
    QLRContainerCompte* made = nullptr;
    ASSERT_TRUE(app.NewCompte(Spec("Courant.cpt"), made, 0));
    delete made;
    ASSERT_NE(group->AddCompte(Spec("Courant.cpt"), 0), 0);
    QLRCompte* compte = group->OpenCompte(1, false);
    ASSERT_NE(compte, nullptr);

    QLRUserAddress address;
    compte->GetAddress(address);
    testing_pstring::P("Jean-Christophe").CopyTo(address.firstName);
    testing_pstring::P("de La Rochefoucauld").CopyTo(address.lastName);
    compte->SetAddress(address);
    UserCompte entry;
    ASSERT_TRUE(group->GetUserCompteAt(1, entry));
    // The full name has 35 characters (15, a space, then 19) and the entry keeps the first 32, so
    // "uld" is lost.
    EXPECT_EQ(testing_pstring::Bytes(entry.ownerName), "Jean-Christophe de La Rochefouca");

    // Counted before the currency changes, so that the comparison below shows CHF was added
    // exactly once.
    const std::int16_t before = group->GetDevisesSet()->CountResources();
    compte->SetDevise(TextCode("CHF"));
    const std::int16_t id = group->GetDeviseId(TextCode("CHF"));
    ASSERT_NE(id, 0) << "an unknown currency joins the group";
    EXPECT_EQ(group->GetDevisesSet()->CountResources(), before + 1);
    Devise devise;
    group->GetDevisesSet()->Get(id, &devise, sizeof devise);
    EXPECT_DOUBLE_EQ(devise.taux, 1.0);
    ASSERT_TRUE(group->GetUserCompteAt(1, entry));
    // The entry refers to the currency by its id in the group's set, not by its code; the cast
    // matches the unsigned field.
    EXPECT_EQ(entry.devise, static_cast<std::uint16_t>(id));
}

TEST_F(GroupRoadTest, TheEntryOfAnOpenAccountTakesItsAlertsAndWhatItsCardsOwe) {
    ASSERT_TRUE(app.OpenGroup(Spec("Societe.soc"), true));
    QLRUserPreferences* group = Group();
    QLRContainerCompte* made = nullptr;
    ASSERT_TRUE(app.NewCompte(Spec("Courant.cpt"), made, 0));
    delete made;
    const std::int16_t id = group->AddCompte(Spec("Courant.cpt"), 0);
    ASSERT_NE(id, 0);
    QLRCompte* compte = group->OpenCompte(1, false);
    ASSERT_NE(compte, nullptr);

    Mode card;
    card.type = 2;
    card.debitModeType.Enabled = 1;
    card.debitModeType.ModeType = ModeTypeInfo::kDiffered;
    card.debitModeType.Types.Differed.MonthDay = 5;
    card.debitModeType.Types.Differed.StopDay = 25;
    // The literal is cut before the last "e" because "e" is a hexadecimal digit and would
    // otherwise be read as part of the \x8E escape.
    CPPString cardName = testing_pstring::P("Carte diff\x8Er\x8E" "e");
    compte->GetModesSet()->Add(90, cardName, &card, sizeof card);
    for (double montant : {-50.0, -30.0}) {
        Operation operation = testing_account::MakeOperation("Achat", montant, 1);
        // 90 is the id under which the card was added to the modes; this is what ties both
        // purchases to the card.
        operation.mode = 90;
        std::uint32_t position = 0;
        compte->AddOperation(operation, position, false);
    }
    // Status 0 and no card mode set here, so this operation counts for the alerts but not for what
    // the card owes.
    Operation planned = testing_account::MakeOperation("Imp\x99ts", -25.0, 0);
    std::uint32_t position = 0;
    compte->AddOperation(planned, position, false);

    UserCompte entry;
    ASSERT_TRUE(group->GetUserCompteAt(1, entry));
    entry.echeancier = 1;
    // The entry is a local copy: the flag must be put back into the group before UpdateCompteEntry
    // can see it.
    ASSERT_TRUE(group->PutUserCompteAt(1, entry));
    group->UpdateCompteEntry(compte, 1);
    ASSERT_TRUE(group->GetUserCompteAt(1, entry));
    // The two card purchases, -50 and -30, with the sign turned: 80 owed. The planned -25 is left
    // out.
    EXPECT_DOUBLE_EQ(entry.encours, 80.0);
    auto* schedules = dynamic_cast<QLRUserComptesEventsSet*>(group->GetComptesEventsSet());
    ASSERT_NE(schedules, nullptr);
    QLRUserComptesEventsSet::Items items;
    // Schedules are looked up by the entry's id, unlike the entry itself, which is read by
    // position.
    ASSERT_TRUE(schedules->GetArray(id, items));
    std::vector<double> amounts;
    // Items are numbered from 1, so the last index equals the count and an empty array gives no
    // turn.
    for (std::uint32_t i = 1; i <= items.GetCount(); ++i) {
        QLRUserEcheancierItem item;
        items.GetItem(i, item);
        if (item.type == 1)
            amounts.push_back(item.montant);
    }
    EXPECT_EQ(amounts, (std::vector<double>{-50.0, -30.0, -25.0})) << "beyond the thresholds of 20";
}

TEST_F(GroupRoadTest, ANewAccountThatFailsLeavesTheOutAccountAsItWas) {
    // No group is open: the container refuses.
    prompts.ExpectAlert(std::nullopt);
    // A recognisable non-null address that is compared but never used as a container. A null start
    // value could not tell an untouched pointer from one that was reset.
    QLRContainerCompte* held = reinterpret_cast<QLRContainerCompte*>(&recorder);
    QLRContainerServices& services = app;
    EXPECT_FALSE(services.NewCompte(Spec("Courant.cpt"), held, 0));
    EXPECT_EQ(held, reinterpret_cast<QLRContainerCompte*>(&recorder));
}

}  // namespace
