// The exchange of third parties with the address books, over books kept in memory of each entry
// model: a contact read into a third party, the SIRET split, phones and e-mails picked, entries
// written and linked, updated, events or notes added, and the services that open a link's book.

#include "app/business/sales/QLRAddressBookExchange.h"

#include "model/context/AddressBookServices.h"
#include "model/records/CompanyRecords.h"
#include "tests/app/business/sales/SalesTesting.h"
#include "tests/testing/LocaleTesting.h"
#include "tests/testing/MemoryAddressBook.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/ScriptedPrompts.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using testing_addressbook::MemoryAddress;
using testing_addressbook::MemoryAddressBook;
using testing_addressbook::MemoryBookMaker;
using testing_addressbook::MemoryBookStore;
using testing_addressbook::MemoryEntry;
using testing_pstring::Bytes;
using testing_pstring::P;

// Runs each exchange function against a MemoryBookStore wrapped in a MemoryAddressBook, then looks
// at both ends: the third party and id strings passed by reference, and the entries, links, notes
// and events left in the store. The first fixture calls the free functions on a book built in the
// test; the second goes through QLRSalesServices, which gets its book from the maker installed
// with SetAddressBookMaker. That maker is shared state, so both fixtures clear it on the way out.
// Entries go into the store first, because their references give the ids that the calls need.
constexpr OSType kPorc = ab_code::kPersonOrCompany;
constexpr OSType kPandCo = ab_code::kPersonsAndCompanies;
constexpr OSType kPers = ab_code::kPersonsOnly;
constexpr OSType kComp = ab_code::kCompaniesOnly;

// The address keeps the work kind even when the entry is a company. Both the reading and the
// updating tests use it that way, so they also show that a company's address is found under that
// kind.
MemoryAddress WorkAddress(const char* street, const char* zip, const char* city) {
    return {ab_code::kWork, {{ab_code::kStreet, street}, {ab_code::kAddressZip, zip}, {ab_code::kAddressCity, city}}};
}

// A picker that chooses the entry given, or none.
QLRContactPicker Picks(CPAddressBookRef ref) {
    // The reference is captured by value because the picker outlives this call, as in the services
    // fixture, which keeps one. Zero stands for a cancelled choice; any other number is accepted
    // here, even if no entry of the book has it.
    return [ref](ConstStringPtr, CPAddressBook&, std::uint64_t& entry) {
        entry = static_cast<std::uint64_t>(ref);
        return ref != 0;
    };
}

// Only the company and the last name vary, since these two decide which entries a book gets. The
// rest is fixed, so that each written entry can be checked against the same city, phone and SIREN.
UserTiers Tiers(const char* societe, const char* nom) {
    UserTiers tiers;
    P(societe).CopyTo(tiers.facturation.societe);
    P(nom).CopyTo(tiers.nom);
    P("Claire").CopyTo(tiers.prenom);
    P("01 23 45 67 89").CopyTo(tiers.telephone);
    P("claire@atelier.fr").CopyTo(tiers.email);
    P("12 rue Nationale").CopyTo(tiers.facturation.adresse1);
    P("59000").CopyTo(tiers.facturation.cp);
    P("Lille").CopyTo(tiers.facturation.ville);
    P("123456789").CopyTo(tiers.siren);
    return tiers;
}

// The French locale is set before each test body, as the expected event and note dates are in day,
// month, year order, such as 15/01/24.
class AddressBookExchangeTest : public testing::Test {
protected:
    AddressBookExchangeTest() { testing_locale::UseLocale("fr_FR"); }
    ~AddressBookExchangeTest() override {
        // Cleanup sits in the destructor because a failed ASSERT leaves the test body at once,
        // while the fixture is still destroyed.
        SetAddressBookMaker(nullptr);
        testing_locale::UseLocale("");
    }

    testing_prompts::ScriptedPrompts prompts;
};

TEST_F(AddressBookExchangeTest, AContactIsReadIntoTheThirdPartyWithTheIdsOfItsKind) {
    struct Case {
        const char* what;
        OSType model;
        OSType kind;
        bool company;
        bool personId;
        std::string companyId;
    };
    // The id goes to the string for the entry's own kind. The entry always carries a company id
    // field of 77, but only the person of the remote book hands it over; a person of the system
    // book leaves the company id empty, and a company gives its own id, 1.
    const Case cases[] = {
        {"a person of the system book", kPorc, ab_code::kPerson, false, true, ""},
        {"a company of the system book", kPorc, ab_code::kCompany, true, false, "1"},
        {"a person of the remote book, with its company", kPandCo, ab_code::kPerson, false, true, "77"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new store for each case makes its entry the first one, with id 1, which the expected
        // ids rely on.
        MemoryBookStore store;
        store.model = c.model;
        MemoryEntry& entry = store.Add(c.kind,
                                       {{ab_code::kCompanyName, "Atelier Nord"},
                                        {ab_code::kFirstName, "Claire"},
                                        {ab_code::kLastName, "Durand"},
                                        {ab_code::kGender, "Mme"},
                                        {ab_code::kCompanyId, "77"},
                                        {ab_code::kWeb, "atelier.fr"}},
                                       {WorkAddress("12 rue Nationale", "59000", "Lille")});
        MemoryAddressBook book(store);
        UserTiers tiers;
        P("Ancienne note").CopyTo(tiers.conditions);
        // Starts as the opposite of the expected answer, so a call that never sets the flag fails
        // the check.
        bool company = !c.company;
        Str255 person{};
        Str255 companyID{};
        ASSERT_TRUE(ReadTiersFromAddressBookEntry(book, P("Choix"), company, person, companyID, tiers,
                                                  Picks(entry.ref)));
        EXPECT_EQ(company, c.company);
        EXPECT_EQ(Bytes(person), c.personId ? "1" : "");
        EXPECT_EQ(Bytes(companyID), c.companyId);
        EXPECT_EQ(Bytes(tiers.facturation.societe), "Atelier Nord");
        EXPECT_EQ(Bytes(tiers.nom), "Durand");
        EXPECT_EQ(Bytes(tiers.prenom), "Claire");
        EXPECT_EQ(Bytes(tiers.genre), "Mme") << "read when a contact is chosen";
        EXPECT_EQ(Bytes(tiers.web), "atelier.fr");
        EXPECT_EQ(Bytes(tiers.facturation.adresse1), "12 rue Nationale");
        EXPECT_EQ(Bytes(tiers.facturation.ville), "Lille");
        EXPECT_EQ(Bytes(tiers.facturation.nom), "") << "the company name is there";
        EXPECT_EQ(Bytes(tiers.conditions), "Ancienne note") << "what is not read stays";
    }
}

TEST_F(AddressBookExchangeTest, NothingIsReadWithoutAChoiceOrFromAnEntryOfAnotherKind) {
    MemoryBookStore store;
    MemoryEntry& odd = store.Add(FourCC("grou"), {{ab_code::kLastName, "Groupe"}});
    MemoryAddressBook book(store);
    UserTiers tiers;
    bool company = false;
    Str255 person{};
    Str255 companyID{};
    // There are three ways to read nothing: with 0 the picker itself refuses, with 99 it accepts
    // but no entry has that reference, and the last entry exists but is neither a person nor a
    // company.
    EXPECT_FALSE(ReadTiersFromAddressBookEntry(book, P(""), company, person, companyID, tiers, Picks(0)));
    EXPECT_FALSE(ReadTiersFromAddressBookEntry(book, P(""), company, person, companyID, tiers, Picks(99)));
    EXPECT_FALSE(ReadTiersFromAddressBookEntry(book, P(""), company, person, companyID, tiers, Picks(odd.ref)));
}

TEST_F(AddressBookExchangeTest, ASiretWithoutSirenNorEstablishmentIsSplit) {
    struct Case {
        std::map<OSType, std::string> fields;
        std::string siren;
        std::string etablissement;
    };
    // The fourteen-digit number gives its first nine digits as the SIREN and its last five as the
    // establishment. Five digits alone are too short and fill neither field. If the entry already
    // has one of the two fields, nothing is split: that field is taken and the other stays empty.
    // A SIREN that is too long is cut to nine characters.
    const Case cases[] = {
        {{{ab_code::kSiret, "12345678900012"}}, "123456789", "00012"},
        {{{ab_code::kSiret, "1234567890"}}, "123456", "67890"},
        {{{ab_code::kSiret, "12345"}}, "", ""},
        {{{ab_code::kSiret, "12345678900012"}, {ab_code::kSiren, "987654321"}}, "987654321", ""},
        {{{ab_code::kSiret, "12345678900012"}, {ab_code::kEstablishment, "00099"}}, "", "00099"},
        {{{ab_code::kSiren, "9876543210123"}}, "987654321", ""},
    };
    for (const Case& c : cases) {
        MemoryBookStore store;
        MemoryEntry& entry = store.Add(ab_code::kCompany, c.fields);
        MemoryAddressBook book(store);
        UserTiers tiers;
        const std::string id = MemoryBookStore::Id(entry.ref);
        // The entry is found by the company id alone; the person id is left empty.
        ASSERT_TRUE(ReadContactDetailsFromEntry(book, P(""), P(id), tiers));
        EXPECT_EQ(Bytes(tiers.siren), c.siren);
        EXPECT_EQ(Bytes(tiers.etablissement), c.etablissement);
    }
}

TEST_F(AddressBookExchangeTest, PhonesComeInTwoPassesAndTheWorkEmailFirst) {
    struct Case {
        const char* what;
        std::vector<testing_addressbook::MemoryItem> phones;
        std::vector<testing_addressbook::MemoryItem> emails;
        const char* telephone;
        const char* fax;
        const char* portable;
        const char* email;
    };
    // The order of the list does not decide between work and home. In the first case the home
    // number comes first, yet work-1 is taken, and work-2 does not replace it. The home phone and
    // home fax serve only when no work one exists, as in the second case. E-mails follow the same
    // preference, and among home addresses the first wins. A fax never fills the telephone field,
    // as the last case shows.
    const Case cases[] = {
        {"two work phones give the first",
         {{ab_code::kHome, "", "home"}, {ab_code::kWork, "", "work-1"}, {ab_code::kWork, "", "work-2"}},
         {{ab_code::kHome, "", "a@home.fr"}, {ab_code::kWork, "", "b@work.fr"}},
         "work-1", "", "", "b@work.fr"},
        {"the home phone and fax stand in",
         {{ab_code::kHomeFax, "", "fax-home"}, {ab_code::kHome, "", "home"}, {ab_code::kMobile, "", "mobile"}},
         {{ab_code::kHome, "", "a@home.fr"}, {ab_code::kHome, "", "c@home.fr"}},
         "home", "fax-home", "mobile", "a@home.fr"},
        {"the work fax before the home one",
         {{ab_code::kHomeFax, "", "fax-home"}, {ab_code::kWorkFax, "", "fax-work"}}, {}, "", "fax-work", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryBookStore store;
        MemoryEntry& entry = store.Add(ab_code::kPerson, {{ab_code::kLastName, "Durand"}});
        entry.phones = c.phones;
        entry.emails = c.emails;
        MemoryAddressBook book(store);
        UserTiers tiers;
        // No entry has the company id 404, yet the read succeeds: the person's entry is enough.
        ASSERT_TRUE(ReadContactDetailsFromEntry(book, P(MemoryBookStore::Id(entry.ref)), P("404"), tiers));
        EXPECT_EQ(Bytes(tiers.telephone), c.telephone);
        EXPECT_EQ(Bytes(tiers.fax), c.fax);
        EXPECT_EQ(Bytes(tiers.portable), c.portable);
        EXPECT_EQ(Bytes(tiers.email), c.email);
        EXPECT_EQ(Bytes(tiers.facturation.nom), "Durand") << "no company: the name goes to the address";
    }
    // A phone already known stays; a refresh of a missing entry fails.
    MemoryBookStore store;
    MemoryEntry& entry = store.Add(ab_code::kPerson, {});
    entry.phones = {{ab_code::kWork, "", "new"}};
    MemoryAddressBook book(store);
    UserTiers tiers;
    P("kept").CopyTo(tiers.telephone);
    ASSERT_TRUE(ReadContactDetailsFromEntry(book, P(MemoryBookStore::Id(entry.ref)), P(""), tiers));
    EXPECT_EQ(Bytes(tiers.telephone), "kept");
    // The same unknown id that did no harm beside a valid person fails the read when it is the
    // only one given. Two empty ids leave no entry to look for and fail as well.
    EXPECT_FALSE(ReadContactDetailsFromEntry(book, P("404"), P(""), tiers));
    EXPECT_FALSE(ReadContactDetailsFromEntry(book, P(""), P(""), tiers));
}

TEST_F(AddressBookExchangeTest, AThirdPartyIsWrittenAsTheEntriesItsBookKeeps) {
    struct Case {
        OSType model;
        const char* societe;
        const char* nom;
        bool written;
        std::vector<OSType> kinds;
        bool linked;
    };
    // The model and the two names decide the outcome. A book of persons or companies gets a single
    // entry, the person's as soon as there is a last name. A book of persons and companies gets
    // one entry for each name given and links them when both exist. The books limited to one kind
    // need the name of that kind and otherwise refuse. With neither name, nothing is written.
    const Case cases[] = {
        {kPorc, "", "Durand", true, {ab_code::kPerson}, false},
        {kPandCo, "", "Durand", true, {ab_code::kPerson}, false},
        {kPers, "", "Durand", true, {ab_code::kPerson}, false},
        {kComp, "", "Durand", false, {}, false},
        {kPorc, "Atelier Nord", "", true, {ab_code::kCompany}, false},
        {kPandCo, "Atelier Nord", "", true, {ab_code::kCompany}, false},
        {kPers, "Atelier Nord", "", false, {}, false},
        {kComp, "Atelier Nord", "", true, {ab_code::kCompany}, false},
        {kPorc, "Atelier Nord", "Durand", true, {ab_code::kPerson}, false},
        {kPandCo, "Atelier Nord", "Durand", true, {ab_code::kCompany, ab_code::kPerson}, true},
        {kPers, "Atelier Nord", "Durand", true, {ab_code::kPerson}, false},
        {kComp, "Atelier Nord", "Durand", true, {ab_code::kCompany}, false},
        {kPandCo, "", "", false, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing_addressbook::FourText(c.model) + " " + c.societe + "/" + c.nom);
        MemoryBookStore store;
        store.model = c.model;
        MemoryAddressBook book(store);
        Str255 person{};
        Str255 company{};
        EXPECT_EQ(WriteTiersToAddressBook(Tiers(c.societe, c.nom), book, person, company), c.written);
        std::vector<OSType> kinds;
        for (const MemoryEntry& entry : store.entries)
            kinds.push_back(entry.kind);
        // Comparing whole lists checks the number of entries and their order too: the company is
        // stored before the person.
        EXPECT_EQ(kinds, c.kinds);
        EXPECT_EQ(!store.links.empty(), c.linked);
        for (const MemoryEntry& entry : store.entries) {
            const std::string id = MemoryBookStore::Id(entry.ref);
            // Each id comes back in the string for its entry's kind, which the caller needs to
            // find the entry again for a later update.
            EXPECT_EQ(entry.kind == ab_code::kPerson ? Bytes(person) : Bytes(company), id);
            ASSERT_EQ(entry.addresses.size(), 1u);
            // The same postal address is filed as work for a person and as office for a company.
            EXPECT_EQ(entry.addresses[0].kind, entry.kind == ab_code::kPerson ? ab_code::kWork : ab_code::kOffice);
            EXPECT_EQ(entry.addresses[0].fields.at(ab_code::kAddressCity), "Lille");
            const bool isPerson = entry.kind == ab_code::kPerson;
            // Last name and SIREN never share an entry. For Atelier Nord with Durand in the system
            // book, the single entry is a person, so the SIREN of the third party is not stored
            // there.
            EXPECT_EQ(entry.fields.count(ab_code::kLastName) != 0, isPerson);
            EXPECT_EQ(entry.fields.count(ab_code::kSiren) != 0, !isPerson);
            std::string work;
            for (const auto& phone : entry.phones)
                if (phone.kind == ab_code::kWork)
                    work = phone.value;
            // Unlike the address, the phone has the work kind on both sorts of entry.
            EXPECT_EQ(work, "01 23 45 67 89");
        }
        if (c.linked) {
            // The company was stored first, so entries[1] is the person: the pair holds the
            // person's reference, then the company's.
            EXPECT_EQ(store.links[0], std::make_pair(store.entries[1].ref, store.entries[0].ref))
                << "the company's then the person's";
        }
    }
}

TEST_F(AddressBookExchangeTest, AnEntryThatCannotBeStoredWritesNothing) {
    // One round refuses the entry, the other its address. Both must end alike, with empty ids and
    // no link, so that the caller keeps no id from a failed write.
    for (const bool entryFails : {true, false}) {
        MemoryBookStore store;
        store.model = kPandCo;
        store.failEntrySave = entryFails;
        store.failAddressSave = !entryFails;
        MemoryAddressBook book(store);
        Str255 person{};
        Str255 company{};
        EXPECT_FALSE(WriteTiersToAddressBook(Tiers("Atelier Nord", "Durand"), book, person, company));
        EXPECT_EQ(Bytes(company), "");
        EXPECT_EQ(Bytes(person), "");
        EXPECT_TRUE(store.links.empty());
    }
    // A book that gives no address keeps the entry without one.
    MemoryBookStore store;
    // Having no address to give is not the same as failing to save one: here the write succeeds,
    // while failAddressSave above makes it fail.
    store.givesAddresses = false;
    MemoryAddressBook book(store);
    Str255 person{};
    EXPECT_TRUE(WritePersonEntry(Tiers("", "Durand"), book, person));
    ASSERT_EQ(store.entries.size(), 1u);
    EXPECT_TRUE(store.entries[0].addresses.empty());
}

TEST_F(AddressBookExchangeTest, AnUpdateRewritesTheEntriesOfTheThirdParty) {
    // The system book: the company id of a third party that now has only a name becomes its
    // person id, and that entry is written as a person.
    {
        MemoryBookStore store;
        MemoryEntry& entry = store.Add(ab_code::kCompany, {{ab_code::kCompanyName, "Atelier Nord"}},
                                       {WorkAddress("1 place", "75001", "Paris")});
        MemoryAddressBook book(store);
        Str255 person{};
        Str255 company{};
        P(MemoryBookStore::Id(entry.ref)).CopyTo(company);
        // Both id strings are read and rewritten: the company id goes in, and the same id comes
        // out as the person's. A caller has to keep both strings after the call, or it would go on
        // using the old kind.
        ASSERT_TRUE(UpdateTiersInAddressBook(Tiers("", "Durand"), book, person, company));
        EXPECT_EQ(Bytes(person), MemoryBookStore::Id(entry.ref));
        EXPECT_EQ(Bytes(company), "");
        const MemoryEntry& stored = store.entries.at(0);
        EXPECT_EQ(stored.kind, ab_code::kPerson);
        EXPECT_EQ(stored.fields.at(ab_code::kLastName), "Durand");
        ASSERT_EQ(stored.addresses.size(), 1u) << "the first address is rewritten";
        EXPECT_EQ(stored.addresses[0].fields.at(ab_code::kAddressCity), "Lille");
    }
    // The remote book: the company entry is updated (its person texts emptied), the person
    // entry missing is made, and the two are linked.
    {
        MemoryBookStore store;
        store.model = kPandCo;
        MemoryEntry& entry = store.Add(ab_code::kCompany, {{ab_code::kLastName, "Ancien"}});
        MemoryAddressBook book(store);
        Str255 person{};
        Str255 company{};
        P(MemoryBookStore::Id(entry.ref)).CopyTo(company);
        ASSERT_TRUE(UpdateTiersInAddressBook(Tiers("Atelier Nord", "Durand"), book, person, company));
        ASSERT_EQ(store.entries.size(), 2u);
        // An update blanks the old last name and leaves the field in the entry, whereas a newly
        // written company entry has no such field at all.
        EXPECT_EQ(store.entries[0].fields.at(ab_code::kLastName), "");
        EXPECT_EQ(store.entries[0].fields.at(ab_code::kCompanyName), "Atelier Nord");
        ASSERT_EQ(store.entries[0].addresses.size(), 1u);
        EXPECT_EQ(store.entries[0].addresses[0].kind, ab_code::kOffice) << "an entry without address gets one";
        EXPECT_EQ(store.entries[1].kind, ab_code::kPerson);
        // The person id was empty on entry and now names the entry just made, so the next update
        // can find it.
        EXPECT_EQ(Bytes(person), MemoryBookStore::Id(store.entries[1].ref));
        EXPECT_EQ(store.links.size(), 1u);
    }
    // Without the id of the kind the book keeps, or for an entry gone, nothing is written.
    struct Missing {
        OSType model;
        const char* person;
        const char* company;
    };
    // The store does hold an entry with id 1, so the second and third cases fail because the id is
    // given for the kind their book does not keep, not because the entry is gone. Only the last
    // case names an entry that does not exist.
    for (const Missing& m : {Missing{kPorc, "", ""}, Missing{kComp, "1", ""}, Missing{kPers, "", "1"},
                             Missing{kPandCo, "404", ""}}) {
        MemoryBookStore store;
        store.model = m.model;
        store.Add(ab_code::kPerson, {});
        MemoryAddressBook book(store);
        Str255 person{};
        Str255 company{};
        P(m.person).CopyTo(person);
        P(m.company).CopyTo(company);
        EXPECT_FALSE(UpdateTiersInAddressBook(Tiers("Atelier Nord", "Durand"), book, person, company))
            << testing_addressbook::FourText(m.model);
    }
}

TEST_F(AddressBookExchangeTest, AnEventOrElseANoteOnEachEntry) {
    for (const bool keepsEvents : {true, false}) {
        SCOPED_TRACE(keepsEvents);
        MemoryBookStore store;
        store.keepsEvents = keepsEvents;
        // Each id is taken straight from the result of Add, so no reference to an entry has to
        // stay valid across the next Add.
        const std::string company = MemoryBookStore::Id(store.Add(ab_code::kCompany, {}).ref);
        const std::string person = MemoryBookStore::Id(store.Add(ab_code::kPerson, {}).ref);
        MemoryAddressBook book(store);
        const CPDate date = MakeCPDate(15, 1, 2024);
        ASSERT_TRUE(AddEventToEntries(book, P(person), P(company), date, P("Facture"), P("Facture F-7 de 120,00"),
                                      true, 120.5));
        if (keepsEvents) {
            ASSERT_EQ(store.events.size(), 1u);
            // One event carries both ids, while a book without events gets the note on each entry
            // separately.
            const auto& event = store.events[0];
            EXPECT_EQ(event.at(ab_code::kEventDate), "15/01/24");
            EXPECT_EQ(event.at(ab_code::kEventType), "Facture");
            EXPECT_EQ(event.at(ab_code::kEventNote), "Facture F-7 de 120,00");
            // The amount is written with a point and two decimals, even under the French locale:
            // 120.5 becomes 120.50. The 120,00 in the note is part of the text passed in and is
            // not computed from this amount.
            EXPECT_EQ(event.at(ab_code::kEventAmount), "120.50");
            EXPECT_EQ(event.at(ab_code::kEventCompany), company);
            EXPECT_EQ(event.at(ab_code::kEventPerson), person);
            EXPECT_EQ(store.entries[0].note, "");
        } else {
            EXPECT_TRUE(store.events.empty());
            // A note is the date, a dash and the text given. The type and the amount are not
            // added, so the text has to say by itself what happened.
            for (const MemoryEntry& entry : store.entries)
                EXPECT_EQ(entry.note, "15/01/24 - Facture F-7 de 120,00");
        }
    }
    MemoryBookStore store;
    MemoryAddressBook book(store);
    EXPECT_FALSE(AddEventToEntries(book, P("404"), P(""), 0, P(""), P("x"), false, 0.0)) << "no entry, no note";
}

// The maker is not installed by the fixture, since one test needs it absent; the others install it
// themselves. The destructor body runs before the members are destroyed, so the shared pointer is
// cleared while the maker still exists.
class SalesServicesTest : public testing_sales::SalesTest {
protected:
    ~SalesServicesTest() override { SetAddressBookMaker(nullptr); }

    // In these tests type 1 leads to the maker's system store and type 2 to its remote store.
    QLRExternLink Link(std::uint8_t type) {
        QLRExternLink link;
        link.type = type;
        P("127.0.0.1").CopyTo(link.param1);
        return link;
    }

    MemoryBookMaker maker;
    // The picker always chooses reference 1, the first entry added to a store.
    QLRSalesServices services{Picks(1)};
};

TEST_F(SalesServicesTest, WithoutAMakerEveryExchangeFailsQuietly) {
    SetAddressBookMaker(nullptr);
    UserTiers tiers = Tiers("Atelier Nord", "Durand");
    Str255 person{};
    Str255 company{};
    EXPECT_FALSE(services.WriteTiersEntries(tiers, Link(1), P("Carnet"), person, company));
    EXPECT_FALSE(services.WriteTiersEntriesFull(tiers, Link(1), P("Carnet"), person, company));
    EXPECT_FALSE(services.ReadContactDetailsFromAddressBook(Link(1), P("Carnet"), P("1"), P(""), tiers));
    EXPECT_FALSE(services.AddAddressBookEvent(Link(1), P("Carnet"), P("Durand"), P("1"), P(""), 0, P("t"), P("n"),
                                              false, 0.0));
    // A missing maker shows no alert at all, unlike a book that exists but does not open, which is
    // reported to the user.
    EXPECT_TRUE(prompts.Shown().empty());
}

TEST_F(SalesServicesTest, AnEventTellsWhetherTheHistoryWasUpdated) {
    SetAddressBookMaker(&maker);
    const std::string person = MemoryBookStore::Id(maker.system.Add(ab_code::kPerson, {}).ref);
    const CPDate date = MakeCPDate(15, 1, 2024);
    auto add = [&](const std::string& id) {
        return services.AddAddressBookEvent(Link(1), P("Carnet"), P("Durand"), P(id), P(""), date, P("Facture"),
                                            P("Facture F-7"), true, 120.0);
    };
    // Each alert is scripted before the call that shows it, with its accented letters as UTF-8
    // bytes.
    prompts.ExpectAlert("Historique de Durand dans Carnet mis \xC3\xA0 jour.");
    EXPECT_TRUE(add(person));
    EXPECT_EQ(maker.system.entries[0].note, "15/01/24 - Facture F-7");
    EXPECT_EQ(maker.system.released, 1);

    prompts.ExpectAlert("L'\xC3\xA9v\xC3\xA9nement n'a pu \xC3\xAAtre ajout\xC3\xA9 au tiers dans Carnet.");
    EXPECT_FALSE(add("404")) << "an entry no longer in the book";
    // The count rises on the failed call too: a book that was opened is released whatever the
    // result.
    EXPECT_EQ(maker.system.released, 2);

    // A book that does not open says so itself, by the link's name, and nothing more is shown.
    maker.system.opens = false;
    prompts.ExpectAlert("Impossible d'ouvrir Carnet !");
    EXPECT_FALSE(add(person));
    // Three calls, three alerts: the failed opening does not add the message about the event on
    // top of its own.
    EXPECT_EQ(prompts.Shown().size(), 3u);
}

TEST_F(SalesServicesTest, ADocumentGoesIntoTheClientsHistoryInItsBook) {
    SetAddressBookMaker(&maker);
    SetInvoicingServices(&services);
    maker.system.keepsEvents = true;
    const std::string person = MemoryBookStore::Id(maker.system.Add(ab_code::kPerson, {}).ref);
    const std::int16_t carnet = testing_invoices::AddNamed(group.GetExternLinksSet(), "Carnet", Link(1));
    UserTiers tiers;
    group.GetTiersSet()->Get(client, &tiers, sizeof tiers);
    // The document reaches the book through its client: the client's record names the link, and
    // the link names the book to open. The link id and the person id must both be in the record
    // before it is written back, as Get only filled a local copy.
    tiers.externLinkID = static_cast<std::uint16_t>(carnet);
    ASSERT_TRUE(tiers.SetPersonExternID(*group.GetExternIDSet(), P(person)));
    group.GetTiersSet()->Set(client, &tiers, sizeof tiers);
    Facture devis = NewDocument(FactureHeader::kDevis);
    devis.header.client = static_cast<std::uint16_t>(client);
    // The event is dated from this field of the quote, hence the 15/01/24 expected below.
    devis.header.date_devis = MakeCPDate(15, 1, 2024);
    preference_testing::SetText(devis.header.no_devis, "D-3");
    // Two prompts in this order: the question, answered with 1, which lets the recording go ahead,
    // then the confirmation from the services.
    prompts.ExpectAlert("Voulez-vous mettre \xC3\xA0 jour l'historique de Librairie Martin dans Carnet ?", 1)
        .ExpectAlert("Historique de Librairie Martin dans Carnet mis \xC3\xA0 jour.");
    // The result is kept in a local so that the services pointer is cleared before the checks that
    // follow, one of which can end the test early.
    const bool recorded = group.RecordFactureInClientHistory(devis, true, false, false, 0.0);
    SetInvoicingServices(nullptr);
    EXPECT_TRUE(recorded);
    ASSERT_EQ(maker.system.events.size(), 1u);
    EXPECT_EQ(maker.system.events[0].at(ab_code::kEventPerson), person);
    EXPECT_EQ(maker.system.events[0].at(ab_code::kEventDate), "15/01/24");
}

TEST_F(SalesServicesTest, TheLinksBookIsOpenedUsedAndReleased) {
    SetAddressBookMaker(&maker);
    maker.remote.model = kPandCo;
    Str255 person{};
    Str255 company{};
    // Both names in a book of persons and companies give two entries, from one opening and one
    // release. No alert is scripted for this success, whereas a recorded event is confirmed to the
    // user.
    ASSERT_TRUE(services.WriteTiersEntries(Tiers("Atelier Nord", "Durand"), Link(2), P("Serveur"), person, company));
    EXPECT_EQ(maker.remote.entries.size(), 2u);
    EXPECT_EQ(maker.remote.released, 1);

    // Nothing written: the user is told, and the book is released all the same.
    maker.system.model = kComp;
    prompts.ExpectAlert("Le tiers n'a pu \xC3\xAAtre ajout\xC3\xA9 dans Carnet.");
    EXPECT_FALSE(services.WriteTiersEntries(Tiers("", "Durand"), Link(1), P("Carnet"), person, company));
    EXPECT_EQ(maker.system.released, 1);
    prompts.ExpectAlert("Le tiers n'a pu \xC3\xAAtre modifi\xC3\xA9 dans Carnet.");
    // The system store is still empty, so there is nothing to update either. The alert speaks of
    // modifying, not adding, which tells the two services apart.
    EXPECT_FALSE(services.WriteTiersEntriesFull(Tiers("", "Durand"), Link(1), P("Carnet"), person, company));
    EXPECT_EQ(maker.system.released, 2);

    // The contact picked in the book fills the third party.
    maker.system.Add(ab_code::kCompany, {{ab_code::kCompanyName, "Atelier Nord"}});
    UserTiers read;
    bool isCompany = false;
    ASSERT_TRUE(services.ReadTiersFromAddressBook(group, Link(1), P("Carnet"), P("Choix"), isCompany, person,
                                                  company, read));
    EXPECT_TRUE(isCompany);
    EXPECT_EQ(Bytes(read.facturation.societe), "Atelier Nord");
    EXPECT_EQ(maker.system.released, 3);
}

}  // namespace
