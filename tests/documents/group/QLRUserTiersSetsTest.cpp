// The group's third parties and their kind sets: the order of kinds, the names read from the
// billing address, the external-id records that follow a third party, and what each kind set
// tells its listeners.

#include "tests/documents/group/GroupFileTesting.h"

#include "documents/group/QLRUserSets.h"
#include "framework/foundation/io/CPMemoryStream.h"
#include "framework/storage/store/CPStreamResourceStorage.h"
#include "framework/storage/store/CocoaResourceStorage.h"
#include "model/context/QLREditorServices.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace testing_group_file;
using testing_pstring::Bytes;
using testing_pstring::P;

// Accepts every third party's dialog as it stands.
class AcceptingEditors : public QLREditorServices {
public:
    // The registration lasts as long as the object. The destructor sets null instead of restoring
    // what stood before, so two such objects alive at once would leave no services when the first
    // of them goes.
    AcceptingEditors() { SetEditorServices(this); }
    ~AcceptingEditors() override { SetEditorServices(nullptr); }
    bool EditTiersDialog(QLRUserPreferences*, StringPtr, UserTiers&, bool, StringPtr, StringPtr, bool,
                         const QLRNumberFormat&, Point*) override {
        // Agreeing without touching the record or the identifier texts keeps whatever the set
        // proposed, so a test sees the set's own defaults.
        return true;
    }
};

// Sees the entries' identifier texts the set hands over and links the person to another entry.
class RelinkingEditors : public QLREditorServices {
public:
    RelinkingEditors() { SetEditorServices(this); }
    ~RelinkingEditors() override { SetEditorServices(nullptr); }
    bool EditTiersDialog(QLRUserPreferences*, StringPtr, UserTiers&, bool withExternIDs, StringPtr personID,
                         StringPtr companyID, bool, const QLRNumberFormat&, Point*) override {
        // The two texts are copied into strings before anything is written, because the same
        // buffers carry the answer back. Done after the lines below, this would record "person-7"
        // and an empty text.
        seen = {Bytes(personID), Bytes(companyID), withExternIDs ? "ids" : "no ids"};
        P("person-7").CopyTo(personID);
        // A length byte of zero makes the Pascal string empty, which the editing test reads as the
        // company link being given up.
        companyID[0] = 0;
        return true;
    }
    std::vector<std::string> seen;
};

// The 'RSRC' messages of one set, number and first 16 bits of the parameter.
class RsrcRecorder : public CPListener {
public:
    // Listening starts with construction, so a recorder made after the setup holds nothing of the
    // records added before it.
    explicit RsrcRecorder(CPBroadcaster& set) { set.AddListener(this); }
    void ListenToMessage(CPBroadcaster&, OSType kind, std::int32_t number, void* parameter) override {
        // Other kinds of message are passed over. The parameter is read as a 16-bit integer, and a
        // null one is stored as 0, so a recorded 0 can mean either no parameter or a zero value.
        if (kind == cp_rsrc_message::kKind)
            messages.push_back({number, parameter != nullptr ? *static_cast<const std::int16_t*>(parameter)
                                                               : std::int16_t{0}});
    }
    std::vector<std::pair<std::int32_t, std::int16_t>> messages;
};

// Each test gets the group opened from "Pro.soc" and works on its third parties through the
// general set interface. Records are added with Add, which returns the id that the later reads,
// changes and removals need.
class GroupTiersTest : public GroupFileTest {
protected:
    GroupTiersTest() : group(Open("Pro.soc", true)), tiers(group->GetTiersSet()) {}

    // The kind argument wins over the type in the record passed in. The record is taken by value,
    // so the caller's own copy keeps its former type.
    std::int16_t Add(const std::string& name, std::uint8_t kind, UserTiers record = UserTiers()) {
        record.type = kind;
        // The id is asked for before the record is added and returned to the caller, who needs it
        // because SortIndex changes positions.
        const std::int16_t id = tiers->GetUniqueID();
        CPPString text = P(name);
        tiers->Add(id, text.GetPtr(), &record, sizeof record);
        return id;
    }

    // Walks positions, which count from 1 to CountResources inclusive, so the result shows the
    // order of the index and not that of the ids.
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (std::int32_t n = 1; n <= tiers->CountResources(); ++n) {
            Str255 name;
            names.push_back(Bytes(tiers->GetNameAt(n, name)));
        }
        return names;
    }

    // Declared before `tiers` because members are initialised in declaration order, and the
    // constructor gets `tiers` by calling GetTiersSet on the group.
    std::unique_ptr<QLR3UserPreferences> group;
    CPResourceSet* tiers;
};

TEST_F(GroupTiersTest, ThirdPartiesSortByKindThenName) {
    Add("Zo\x8E", 0);
    Add("Autre", 4);
    Add("Bernard", 1);
    Add("Alice", 1);
    Add("Durand", 2);
    Add("Martin", 3);
    Add("Associ\x8E", 5);
    // The records went in with kinds 0, 4, 1, 1, 2, 3, 5. The sort has to bring them to 3, 1, 1,
    // 2, 5, 4, 0, which is not numeric order, and the names decide only between Alice and Bernard,
    // who share kind 1.
    tiers->SortIndex();
    EXPECT_EQ(Names(),
              (std::vector<std::string>{"Martin", "Alice", "Bernard", "Durand", "Associ\x8E", "Autre", "Zo\x8E"}));
}

// Each sort reads its keys anew: a name or a kind changed after a first sort counts at the next.
TEST_F(GroupTiersTest, ASortSeesTheNamesAndKindsAsTheyAreNow) {
    const std::int16_t alice = Add("Alice", 1);
    Add("Bernard", 1);
    const std::int16_t durand = Add("Durand", 2);
    tiers->SortIndex();
    EXPECT_EQ(Names(), (std::vector<std::string>{"Alice", "Bernard", "Durand"}));
    CPPString renamed = P("Camille");
    // The new name sorts after Bernard, so within kind 1 the renamed record has to change places
    // with him.
    tiers->SetName(alice, renamed.GetPtr());
    UserTiers record;
    tiers->Get(durand, &record, sizeof record);
    // Kind 3 comes before kind 1, so Durand goes from last to first although his name is
    // unchanged. With the renaming above, one sort has to take in both sorts of change.
    record.type = 3;
    tiers->Set(durand, &record, sizeof record);
    tiers->SortIndex();
    EXPECT_EQ(Names(), (std::vector<std::string>{"Durand", "Bernard", "Camille"}));
}

TEST_F(GroupTiersTest, ARecordNamedOnlyInItsBillingAddressReadsWithItsOwnNames) {
    // Only the billing part is filled. The record's own `nom` and `prenom` stay empty in what is
    // stored, so the names read back below must come from the billing address.
    UserTiers billingOnly;
    preference_testing::SetText(billingOnly.facturation.nom, "Dupont");
    preference_testing::SetText(billingOnly.facturation.prenom, "Jean");
    const std::int16_t dupont = Add("Dupont", 1, billingOnly);
    UserTiers read;
    tiers->Get(dupont, &read, sizeof read);
    EXPECT_EQ(Bytes(read.nom), "Dupont");
    EXPECT_EQ(Bytes(read.prenom), "Jean");
    EXPECT_EQ(Bytes(read.facturation.nom), "Dupont") << "no billing company: the billing names come back";
    EXPECT_EQ(Bytes(read.facturation.prenom), "Jean");

    UserTiers company;
    preference_testing::SetText(company.facturation.societe, "Atelier");
    preference_testing::SetText(company.facturation.nom, "Durand");
    // This one field is enough for the names to be left alone: the record has a billing name as
    // Dupont's does, yet its own `nom` must read empty.
    preference_testing::SetText(company.telephone, "01 02 03 04 05");
    const std::int16_t atelier = Add("Atelier", 2, company);
    // `read` still holds Dupont's names here, so the empty `nom` expected next also shows that Get
    // overwrote the earlier content.
    tiers->Get(atelier, &read, sizeof read);
    EXPECT_EQ(Bytes(read.nom), "") << "a contact field filled: read as stored";
    EXPECT_EQ(Bytes(read.facturation.nom), "Durand");
}

// A class of its own, whose Get marks what it reads.
class MarkingTiersSet : public QLRUserTiersSet {
public:
    using QLRUserTiersSet::QLRUserTiersSet;
    using QLRUserTiersSet::Get;
    // Overrides the typed Get and lets the base class read first. A reader that went round this
    // override would return the right record without the mark.
    void Get(std::int16_t id, UserTiers& record) override {
        QLRUserTiersSet::Get(id, record);
        // Set after the base read, which would otherwise overwrite it. No record in the test is
        // stored with this value, so a 7 proves that this Get ran.
        record.honoraires = 7;
    }
};

// A third party read with its name gives what SafeGet and GetName give, on every storage a group
// keeps its third parties on: the billing names taken as its own, the caller's bytes past a record
// of an older, shorter layout, nothing changed for one that is missing; a class of its own reads
// through its own Get.
TEST_F(GroupTiersTest, AThirdPartyReadWithItsNameIsWhatGetAndGetNameGiveOnEveryStorage) {
    // Each of the sets built here has a storage of its own, so the records added in one case are
    // not found in the next. The stream is declared before the storage built on it and so outlives
    // it.
    CocoaResourceStorage memory(false);
    CPHandleStream stream(true, true);
    CPStreamResourceStorage streamed(stream);
    CocoaResourceStorage marked(false);
    struct Case {
        std::string what;
        CPResourceStorage* storage;  // null: the group file's own set
        bool marks;
    };
    const std::vector<Case> cases = {{"group file", nullptr, false},
                                     {"in memory", &memory, false},
                                     {"stream", &streamed, false},
                                     {"class of its own", &marked, true}};
    for (const Case& c : cases) {
        // `order` comes before `own` because the third parties' set is built with a pointer to it.
        // Destruction runs in reverse, so the set goes before the set it refers to.
        std::unique_ptr<CPResourceSet> order;
        std::unique_ptr<QLRUserTiersSet> own;
        CPResourceSet* set = tiers;
        if (c.storage != nullptr) {
            order = std::make_unique<CPResourceSet>(c.storage, FourCC("HIER"), CPResourceSet::kVariableSize);
            // Both kinds of set are held as QLRUserTiersSet, so the marking class is reached
            // through virtual calls alone, as it would be by code that doesn't know of it.
            own = c.marks ? std::make_unique<MarkingTiersSet>(nullptr, c.storage, order.get(), nullptr)
                          : std::make_unique<QLRUserTiersSet>(nullptr, c.storage, order.get(), nullptr);
            set = own.get();
        }
        UserTiers billingOnly;
        billingOnly.type = 1;
        billingOnly.remise = 250;
        preference_testing::SetText(billingOnly.noCompte, "411DUP");
        preference_testing::SetText(billingOnly.facturation.nom, "Dupont");
        preference_testing::SetText(billingOnly.facturation.prenom, "Jean");
        const std::int16_t dupont = set->GetUniqueID();
        CPPString dupontName = P("Dupont");
        set->Add(dupont, dupontName.GetPtr(), &billingOnly, sizeof billingOnly);
        // Kind and account number only, in the storage's encoding (bytes either way).
        UserTiers shortRecord;
        shortRecord.type = 2;
        preference_testing::SetText(shortRecord.noCompte, "401COURT");
        // The stored record stops just before `objectif`: `type` and `noCompte` lie within it,
        // while `nom` lies beyond and keeps whatever the reader's buffer held.
        constexpr std::uint32_t kShortSize = offsetof(UserTiers, objectif);
        CPDataEncoding encoding;
        set->GetEncoding(encoding);
        const std::int16_t court = set->GetUniqueID();
        CPPString courtName = P("Court");
        // The size is passed explicitly because sizeof would store the whole current layout, and
        // nothing would be left for the caller's bytes to show through.
        set->AddResource(court, encoding, courtName.GetPtr(), &shortRecord, kShortSize);

        UserTiers before;
        // A recognisable name in the buffer tells a field left alone ("Avant") from one read as
        // empty.
        preference_testing::SetText(before.nom, "Avant");
        // Two ids that were just added and two that must not be found: an unused number and zero.
        for (const std::int16_t id : {dupont, court, std::int16_t{999}, std::int16_t{0}}) {
            const std::string at = c.what + " " + std::to_string(id);
            // Both buffers start as copies of the same record. Otherwise the bytes that a short or
            // missing record leaves untouched would differ and the whole comparison would fail for
            // no reason in the set.
            UserTiers expected = before;
            Str255 expectedName;
            P("avant").CopyTo(expectedName);
            const bool found = set->SafeGet(id, &expected, sizeof expected);
            // The name is fetched only for a record that was found, so for a missing one the
            // expected name stays "avant", as SafeGetWithName must leave it.
            if (found)
                set->GetName(id, expectedName);
            UserTiers read = before;
            Str255 name;
            P("avant").CopyTo(name);
            ASSERT_EQ(set->SafeGetWithName(id, &read, sizeof read, name), found) << at;
            // The whole record is compared, which covers the fields that the checks further down
            // don't name.
            EXPECT_EQ(std::memcmp(&read, &expected, sizeof read), 0) << at;
            EXPECT_EQ(Bytes(name), Bytes(expectedName)) << at;
            if (id == dupont) {
                EXPECT_EQ(Bytes(name), "Dupont") << at;
                EXPECT_EQ(Bytes(read.noCompte), "411DUP") << at;
                EXPECT_EQ(read.remise, 250) << at;
                EXPECT_EQ(Bytes(read.nom), "Dupont") << at << ": the billing names are its own";
                EXPECT_EQ(Bytes(read.prenom), "Jean") << at;
            } else if (id == court) {
                EXPECT_EQ(Bytes(name), "Court") << at;
                EXPECT_EQ(read.type, 2) << at;
                EXPECT_EQ(Bytes(read.noCompte), "401COURT") << at;
                EXPECT_EQ(Bytes(read.nom), "Avant") << at << ": the caller's bytes past the stored ones";
            } else {
                EXPECT_FALSE(found) << at;
                EXPECT_EQ(std::memcmp(&read, &before, sizeof read), 0) << at << ": a missing record changes nothing";
                EXPECT_EQ(Bytes(name), "avant") << at;
            }
            if (found) {
                // The mark must show for the short record too, since it is set after the base
                // read, whatever the stored size.
                EXPECT_EQ(read.honoraires, c.marks ? 7 : 0) << at;
            }
        }
    }
}

TEST_F(GroupTiersTest, ACopyHasItsOwnExternalIdRecordsWhichFollowItsName) {
    CPResourceSet* externIDs = group->GetExternIDSet();
    UserTiers record;
    const std::int16_t dupont = Add("Dupont", 1, record);
    tiers->Get(dupont, &record, sizeof record);
    ASSERT_TRUE(record.SetPersonExternID(*externIDs, P("person-42")));
    // SetPersonExternID changed only this local copy of the record. Until it is stored again the
    // set knows no link, and Duplicate would have no external id to copy.
    tiers->Set(dupont, &record, sizeof record);

    Str255 copyName;
    CopyPString(copyName, P("Dupont"), 255);
    std::int16_t copy = 0;
    ASSERT_TRUE(tiers->Duplicate(dupont, copyName, false, &copy, nullptr));
    UserTiers copied;
    tiers->Get(copy, &copied, sizeof copied);
    // The numbers must differ while the text read below is the same. With a shared number,
    // removing one third party would take the identifier away from the other.
    EXPECT_NE(copied.personExternID, record.personExternID);
    Str255 text;
    ASSERT_TRUE(copied.GetPersonExternID(*externIDs, text));
    EXPECT_EQ(Bytes(text), "person-42");

    tiers->Remove(copy);
    // `record` is the local copy that still carries the first one's number, so this looks up
    // exactly the external-id record that had to survive the removal.
    EXPECT_TRUE(record.GetPersonExternID(*externIDs, text)) << "the first's record stays";

    CPPString renamed = P("Dupont et fils");
    tiers->SetName(dupont, renamed.GetPtr());
    // The external-id record is found by its number, which the renaming leaves alone, and its name
    // is then read. The cast narrows the field to the 16-bit id the set takes.
    EXPECT_EQ(Bytes(externIDs->GetName(static_cast<std::int16_t>(record.personExternID), text)), "Dupont et fils");
}

TEST_F(GroupTiersTest, EditingHandsTheEntriesTextsToTheDialogAndKeepsWhatItGivesBack) {
    CPResourceSet* externIDs = group->GetExternIDSet();
    UserTiers record;
    const std::int16_t dupont = Add("Dupont", 1, record);
    tiers->Get(dupont, &record, sizeof record);
    ASSERT_TRUE(record.SetPersonExternID(*externIDs, P("person-42")));
    ASSERT_TRUE(record.SetCompanyExternID(*externIDs, P("company-9")));
    // Both links have to be stored before EditRecord, which gets only an id and a name and so
    // reads the third party from the set.
    tiers->Set(dupont, &record, sizeof record);

    // Created once the record is ready and needed by EditRecord, which reaches the dialog through
    // the registered services.
    RelinkingEditors editors;
    Str255 name;
    CopyPString(name, P("Dupont"), 255);
    ASSERT_TRUE(tiers->EditRecord(dupont, name, nullptr));
    // The dialog is given the texts themselves and not the numbers kept in the record, in the
    // order person, company.
    EXPECT_EQ(editors.seen, (std::vector<std::string>{"person-42", "company-9", "ids"}));
    UserTiers edited;
    tiers->Get(dupont, &edited, sizeof edited);
    Str255 text{};
    ASSERT_TRUE(edited.GetPersonExternID(*externIDs, text));
    EXPECT_EQ(Bytes(text), "person-7");
    // Zero in the field means that no external-id record is linked.
    EXPECT_EQ(edited.companyExternID, 0) << "an emptied text drops its record";
}

TEST_F(GroupTiersTest, AThirdPartyAnInvoiceNamesStays) {
    const std::int16_t client = Add("Client", 1);
    Facture facture = MakeFacture("F1", 1);
    // The invoice refers to its client by id in an unsigned field, hence the cast. This link is
    // the reason the removal must be refused.
    facture.header.client = static_cast<std::uint16_t>(client);
    std::uint32_t at = 0;
    group->AddFacture(facture, at, false);
    EXPECT_FALSE(tiers->CanRemoveRecord(client));
    // The counter-check: a third party of the same kind that no invoice names can be removed, so
    // the refusal above doesn't come from the kind.
    EXPECT_TRUE(tiers->CanRemoveRecord(Add("Libre", 1)));
}

TEST_F(GroupTiersTest, AClientTurnedSupplierLeavesOneKindSetAndEntersTheOther) {
    const std::int16_t dupont = Add("Dupont", 1);
    // Both kind sets are built over the same underlying set and hold no records of their own. The
    // single record of type 1 therefore counts as 1 in the clients and 0 in the suppliers.
    QLRUserClientsSet clients(tiers);
    QLRUserFournisseursSet fournisseurs(tiers);
    ASSERT_EQ(clients.CountResources(), 1);
    ASSERT_EQ(fournisseurs.CountResources(), 0);
    RsrcRecorder clientMessages(clients);
    RsrcRecorder supplierMessages(fournisseurs);

    UserTiers record;
    tiers->Get(dupont, &record, sizeof record);
    record.type = 2;
    // The change is made through the underlying set, so the two kind sets have to learn of it from
    // there and tell their own listeners.
    tiers->Set(dupont, &record, sizeof record);
    ASSERT_FALSE(clientMessages.messages.empty());
    // Only the last message is compared, so others may come before it. The clients end with number
    // 8 and parameter 1, the suppliers with number 4 and the id of the record that joined them.
    EXPECT_EQ(clientMessages.messages.back(), (std::pair<std::int32_t, std::int16_t>{8, 1}));
    ASSERT_FALSE(supplierMessages.messages.empty());
    EXPECT_EQ(supplierMessages.messages.back(), (std::pair<std::int32_t, std::int16_t>{4, dupont}));
    EXPECT_EQ(clients.CountResources(), 0);
    EXPECT_EQ(fournisseurs.CountResources(), 1);

    Str255 text;
    EXPECT_EQ(Bytes(clients.GetTypeName(text)), "Clients");
    EXPECT_EQ(Bytes(fournisseurs.GetDefaultName(text)), "Nouveau fournisseur");
    EXPECT_EQ(Bytes(fournisseurs.GetTypeName(text)), "Fournisseurs");
    QLRUserEmployesSet employes(tiers);
    // The employees' set gives the general name, unlike the two sets above, which have names of
    // their own.
    EXPECT_EQ(Bytes(employes.GetTypeName(text)), "Tiers");
}

TEST_F(GroupTiersTest, AThirdPartyMadeThroughTheSuppliersIsAClientAndReportsNoPosition) {
    // Needed although it is not used by name: New asks for the dialog, and this object answers it
    // for as long as it is in scope.
    AcceptingEditors editors;
    QLRUserFournisseursSet fournisseurs(tiers);
    Str255 name;
    CopyPString(name, P("Nouveau fournisseur"), 255);
    std::int16_t id = 0;
    // Starts at a value New is not expected to return, so the 0 checked below was written by New
    // and is not left over from here.
    std::int32_t position = -1;
    ASSERT_TRUE(fournisseurs.New(&id, name, &position));
    EXPECT_EQ(position, 0);
    EXPECT_TRUE(tiers->Exists(id));
    UserTiers record;
    tiers->Get(id, &record, sizeof record);
    // Type 1 is the one the clients' set counts in the test above, so the new record doesn't
    // belong to the suppliers through which it was made.
    EXPECT_EQ(record.type, 1);
}

}  // namespace
