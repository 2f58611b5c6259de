// The synchronizer over a group whose accounts "Pro" and "Perso" are open: the event lines of the
// group's and the accounts' changes, the journal a subclass names, the guard, and the transfer
// links between the two accounts.

#include "app/services/journal/QLRUserSynchronizer.h"
#include "framework/foundation/text/DateText.h"
#include "model/records/GroupListRecords.h"
#include "model/records/OperationRecords.h"
#include "tests/documents/group/GroupComptesTesting.h"
#include "tests/testing/FileSpecTesting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testing_group_comptes::AddNamed;
using testing_pstring::Bytes;
using testing_pstring::P;

// A null text becomes "-", which keeps it apart from an empty one in the recorded events.
std::string Text(ConstStringPtr text) {
    return text != nullptr ? Bytes(text) : "-";
}

// Every event as "place|kind|identification", and the journal in the test's folder.
class RecordingSynchronizer : public QLRUserSynchronizer {
public:
    RecordingSynchronizer(QLRUserPreferences& group, std::string journal)
        : QLRUserSynchronizer(group), mJournal(std::move(journal)) {}
    // This replaces the base's handling, so WriteEvent has to be called here for the journal to
    // get its line. The event is recorded whether or not the line can be written.
    void OnEvent(ConstStringPtr format, ConstStringPtr place, ConstStringPtr kind,
                 ConstStringPtr identification) override {
        events.push_back(Text(place) + "|" + Text(kind) + "|" + Text(identification));
        WriteEvent(format, place, kind, identification);
    }
    // Returning true tells the synchronizer that there is a journal and that file names it.
    bool GetJournalFileSpec(CPFileSpec& file) override {
        file = testing_files::Spec(mJournal);
        return true;
    }
    std::vector<std::string> events;

private:
    std::string mJournal;
};

// Opens a group with two accounts joined to it. The tests build their synchronizer themselves,
// after this setup, so opening and joining leave no event in their lists or journals.
class SynchronizerTest : public testing_group_comptes::GroupComptesTest<> {
protected:
    // The group must be open and its pointer set before the first Join, which works through both.
    SynchronizerTest() {
        EXPECT_TRUE(app.OpenGroup(Spec("Societe.soc"), true));
        group = app.GetUserPreferences()->GetGroupDocument();
        pro = Join("Pro.cpt");
        perso = Join("Perso.cpt");
    }

    // Makes the account's file, releases the container that made it, adds the file to the group
    // and opens it from there. The pointer returned is the group's open account, not the one made
    // first.
    QLRCompte* Join(const std::string& name) {
        QLRContainerCompte* made = nullptr;
        EXPECT_TRUE(app.NewCompte(Spec(name), made, 0));
        delete made;
        EXPECT_NE(group->AddCompte(Spec(name), 0), 0);
        // Positions count from 1 and the account just added is the last, so the count is its
        // position.
        return group->OpenCompte(group->CountComptes(), false);
    }
    // The id names an account in the link calls. It isn't the account's position, which OpenCompte
    // takes and GetCompteIndexOf gives.
    std::int16_t IdOf(QLRCompte* compte) {
        std::int16_t id = 0;
        EXPECT_TRUE(group->GetCompteIdOf(compte, id));
        return id;
    }
    // Returns the position at which AddOperation put the operation, received through its second
    // argument.
    std::uint32_t Add(QLRCompte& compte, const char* libelle) {
        Operation operation = testing_account::MakeOperation(libelle, -50.0);
        std::uint32_t position = 0;
        compte.AddOperation(operation, position, false);
        return position;
    }
    // Gives a copy: changing it has no effect on the account until it is passed to
    // ChangeOperation. The tests read again after each step for the same reason.
    Operation Read(QLRCompte& compte, std::uint32_t position) {
        Operation operation;
        compte.GetOperation(position, operation);
        return operation;
    }
    std::string Journal() const { return testing_files::ReadFileText(temp / "Journal.txt"); }
    // The beginning of a journal line: date, tab, time, tab. It is computed when the check runs,
    // later than the event, so it matches only while the tests' clock stands still.
    static std::string Stamp() {
        Str255 date;
        Str255 time;
        DateToShortPString(GetCurrentCPDate(), date);
        DateToTimePString(GetCurrentCPDate(), time);
        return Bytes(date) + "\t" + Bytes(time) + "\t";
    }

    QLRUserPreferences* group = nullptr;
    QLRCompte* pro = nullptr;
    QLRCompte* perso = nullptr;
};

TEST_F(SynchronizerTest, TheJournalGetsOneStampedLinePerEventAndIsOnlyAppendedTo) {
    RecordingSynchronizer synchronizer(*group, temp / "Journal.txt");
    Add(*pro, "Loyer");
    // Pins the clock: if it moved, this line would fail first and explain the mismatches below.
    EXPECT_EQ(Stamp(), "15/05/2024\t12:00:00\t");
    const std::string first = Stamp() + "Event\tCompte Pro\tAddOperation\tLoyer\r";
    EXPECT_EQ(Journal(), first);

    pro->SetType(2);
    // The earlier line must come back unchanged in front of the new one. The format's third place,
    // ^3, stays in the text because this event has no identification to put there.
    EXPECT_EQ(Journal(), first + Stamp() + "Event\tCompte Pro\tCompteTypeChanged\t^3\r")
        << "an account event has no identification";
}

TEST_F(SynchronizerTest, EachListTellsItsPlaceKindAndRecordName) {
    RecordingSynchronizer synchronizer(*group, temp / "Journal.txt");
    AddNamed<Devise>(group->GetDevisesSet(), "USD");
    const std::int16_t category = AddNamed<Categorie>(pro->GetCategoriesSet(), "Loyer");
    // The group took over the category when it was added, but a later rename in the account gives
    // an event for the account alone.
    pro->GetCategoriesSet()->SetName(category, P("Loyers"));
    AddNamed<OpPredefinie>(pro->GetOpPredsSet(), "Abonnement");
    const std::uint32_t position = Add(*perso, "Courses");
    // An operation is changed by reading it, editing the copy and writing it back at the same
    // position.
    Operation operation = Read(*perso, position);
    P("Courses du mois").CopyTo(operation.libelle);
    perso->ChangeOperation(position, operation);
    // The whole list is compared in order, so an extra event fails the test just as a missing one
    // does.
    EXPECT_EQ(synchronizer.events, (std::vector<std::string>{
                                       "Groupe|AddDevise|USD",
                                       "Compte Pro|AddCategorie|Loyer",
                                       "Groupe|AddCategorie|Loyer",  // the group takes the account's
                                       "Compte Pro|RenameCategorie|Loyers",
                                       "Compte Perso|AddOperation|Courses",
                                       "Compte Perso|ModifyOperation|Courses du mois",
                                   }))
        << "no event for a predefined operation";
}

TEST_F(SynchronizerTest, GuardsSilenceTheEventsAndRestoreInReverseOrder) {
    RecordingSynchronizer synchronizer(*group, temp / "Journal.txt");
    {
        // The guard needs a name: an unnamed one would be destroyed at the end of its own
        // statement and silence nothing.
        QLRStackSynchronizeState off(synchronizer, false);
        Add(*pro, "Pendant");
        {
            // A guard can also switch the events on inside a silent stretch. Its end brings back
            // the state it found, which is off, and not the synchronizer's initial state.
            QLRStackSynchronizeState on(synchronizer, true);
            EXPECT_TRUE(synchronizer.IsActive());
            Add(*pro, "Dedans");
        }
        EXPECT_FALSE(synchronizer.IsActive());
        Add(*pro, "Encore");
    }
    EXPECT_TRUE(synchronizer.IsActive());
    Add(*pro, "Apres");
    // "Pendant" and "Encore" are missing for good: events that occur while silent are dropped, not
    // held until the guard ends.
    EXPECT_EQ(synchronizer.events,
              (std::vector<std::string>{"Compte Pro|AddOperation|Dedans", "Compte Pro|AddOperation|Apres"}));
}

TEST_F(SynchronizerTest, LinkingThenUnlinkingLeavesBothOperationsAsBefore) {
    QLRUserSynchronizer synchronizer(*group);
    const std::uint32_t mine = Add(*pro, "Virement");
    const std::uint32_t theirs = Add(*perso, "Virement");
    // The operation is read before linking, and the counterpart is kept as it was, so that the end
    // of the test can compare with the real earlier value.
    Operation operation = Read(*pro, mine);
    const Operation counterpartBefore = Read(*perso, theirs);

    // The other side is named by its account's id and by the operation's dataID, while this side
    // is named by its position.
    ASSERT_TRUE(synchronizer.LinkOperations(*pro, mine, operation, IdOf(perso), counterpartBefore.header.dataID));
    Operation linked = Read(*pro, mine);
    Operation counterpart = Read(*perso, theirs);
    // The two sides are tied by a key: this operation gets a non-zero virementKey, and the
    // counterpart holds the same value in virementTargetKey.
    EXPECT_NE(linked.virementId, 0);
    EXPECT_NE(linked.virementKey, 0u);
    EXPECT_EQ(counterpart.virementTargetKey, linked.virementKey);
    Str255 destination;
    // virementId is the id of an entry in this account's own targets set, and that entry bears the
    // other account's file name.
    pro->GetTargetsSet()->GetName(static_cast<std::int16_t>(linked.virementId), destination);
    EXPECT_EQ(Bytes(destination), "Perso.cpt");

    // Asking again for the link that already exists must succeed and keep the key. A different key
    // would mean that a second link had been made.
    ASSERT_TRUE(synchronizer.EnsureLinked(*pro, mine, operation, IdOf(perso), counterpartBefore.header.dataID));
    EXPECT_EQ(Read(*pro, mine).virementKey, linked.virementKey) << "already linked: nothing done";

    // Unlinking works on both sides while both accounts are open: id and key go back to zero here,
    // and the counterpart gets back its earlier target key.
    ASSERT_TRUE(synchronizer.UnlinkOperation(*pro, mine, operation));
    EXPECT_EQ(Read(*pro, mine).virementId, 0);
    EXPECT_EQ(Read(*pro, mine).virementKey, 0u);
    EXPECT_EQ(Read(*perso, theirs).virementTargetKey, counterpartBefore.virementTargetKey);
}

TEST_F(SynchronizerTest, UnlinkingWithTheCounterpartClosedClearsOnlyThisOperation) {
    QLRUserSynchronizer synchronizer(*group);
    const std::uint32_t mine = Add(*pro, "Virement");
    const std::uint32_t theirs = Add(*perso, "Virement");
    Operation operation = Read(*pro, mine);
    ASSERT_TRUE(synchronizer.LinkOperations(*pro, mine, operation, IdOf(perso), Read(*perso, theirs).header.dataID));
    // LinkOperations also updates the operation passed to it, so the new key can be read without
    // going back to the account.
    const std::uint32_t key = operation.virementKey;
    std::int32_t position = 0;
    // The position has to be found while perso still points to an open account; it is what lets
    // the account be opened again after Close.
    ASSERT_TRUE(group->GetCompteIndexOf(perso, position));
    Close(perso);

    // Succeeds although the other account can't be reached: a closed counterpart doesn't keep this
    // side from being cleared.
    ASSERT_TRUE(synchronizer.UnlinkOperation(*pro, mine, operation));
    EXPECT_EQ(Read(*pro, mine).virementKey, 0u);
    // The old pointer went with the closed account, so the fixture's member is set anew before
    // Read uses it.
    perso = group->OpenCompte(position, false);
    ASSERT_NE(perso, nullptr);
    EXPECT_EQ(Read(*perso, theirs).virementTargetKey, key) << "the closed account is untouched";
}

}  // namespace
