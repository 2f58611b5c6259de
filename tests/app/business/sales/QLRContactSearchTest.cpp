// The choice of a contact in an address book kept in memory: what each criterion searches, the
// message of each result, and the dialog's run (OK only with a contact chosen, "Chercher" only
// with text, nothing chosen after a search that finds nothing), with its pictures.

#include "app/business/sales/QLRContactSearch.h"

#include "tests/app/business/sales/SalesTesting.h"
#include "tests/testing/MemoryAddressBook.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testing_addressbook::MemoryAddress;
using testing_addressbook::MemoryAddressBook;
using testing_addressbook::MemoryBookStore;
using testing_pstring::Bytes;
using testing_pstring::P;
using testing_sales::IsEnabled;
using testing_sales::Text;

// Resource number of the dialog both scripted tests wait for. In those scripts item 1 is OK, 2
// cancels, 3 is the criterion menu, 4 the text, 5 "Chercher" and 6 the list of contacts.
constexpr int kChooser = 1509;

// Three entries chosen so that the criteria overlap without matching the same set. The order of
// the Add calls matters: later tests expect entry 2 for Atelier Nord and entry 3 for Paul Martin.
class ContactSearchTest : public testing_sales::SalesTest {
protected:
    ContactSearchTest() {
        store.Add(ab_code::kPerson, {{ab_code::kFirstName, "Claire"}, {ab_code::kLastName, "Durand"}},
                  {{ab_code::kWork, {{ab_code::kAddressZip, "59000"}, {ab_code::kAddressCity, "Lille"}}}});
        // Its zip code shares the prefix "59" with Claire Durand's 59000, so a zip search for "59"
        // must list both, in the order they were added.
        store.Add(ab_code::kCompany, {{ab_code::kCompanyName, "Atelier Nord"}, {ab_code::kSiren, "123456789"}},
                  {{ab_code::kOffice,
                    {{ab_code::kStreet, "12 rue Nationale"}, {ab_code::kAddressZip, "59800"},
                     {ab_code::kAddressCity, "Lille"}, {ab_code::kCountry, "France"}}}});
        // Has a company name but no address: a company search for "Atelier" finds him beside the
        // company itself, while the zip and city searches must leave him out.
        store.Add(ab_code::kPerson, {{ab_code::kFirstName, "Paul"}, {ab_code::kLastName, "Martin"},
                                     {ab_code::kCompanyName, "Atelier Sud"}});
    }

    struct Found {
        std::vector<std::string> names;
        std::string message;
    };
    // Runs the search, then passes the kind it returns, with the count, to the message maker, as
    // the wording depends on both. The book is new at each call but reads the fixture's store,
    // where the log of searches accumulates.
    Found Search(const char* text, int criterion) {
        MemoryAddressBook book(store);
        std::vector<QLRContactInfos> contacts;
        const OSType kind = SearchAddressBookContacts(book, P(text), static_cast<std::int16_t>(criterion), contacts);
        Found found;
        // Company and last name are joined by a slash that stays when one is empty: "/Durand" has
        // no company, "Atelier Nord/" no person.
        for (const QLRContactInfos& contact : contacts)
            found.names.push_back(Bytes(contact.address.societe) + "/" + Bytes(contact.address.nom));
        Str255 message{};
        MakeContactSearchMessage(kind, contacts.size(), message);
        found.message = Bytes(message);
        return found;
    }

    MemoryBookStore store;
};

TEST_F(ContactSearchTest, EachCriterionSearchesItsFieldAndSaysWhatItFound) {
    // The search column is the store's log: kind, field, comparison, text and limit. "dur" with
    // criterion 2 gives "pers lnam begi dur 50" and still finds Durand, so case does not count. An
    // empty text asks for everything with limit 0, and criterion 7 searches nothing. Kind "all"
    // gives an empty message. Literals are split after \x8E where an "e" follows, since the
    // hexadecimal escape would otherwise take in that letter.
    const struct {
        const char* text;
        int criterion;
        std::vector<std::string> names;
        std::string message;
        std::string search;
    } cases[] = {
        {"", 2, {"/Durand", "Atelier Nord/", "Atelier Sud/Martin"}, "", "all  all 0"},
        {"dur", 2, {"/Durand"}, "Une personne trouv\x8E" "e.", "pers lnam begi dur 50"},
        {"Pa", 3, {"Atelier Sud/Martin"}, "Une personne trouv\x8E" "e.", "pers fnam begi Pa 50"},
        {"Atelier", 1, {"Atelier Nord/", "Atelier Sud/Martin"}, "2 personnes ou soci\x8Et\x8Es trouv\x8E" "es.",
         "peco comp begi Atelier 50"},
        {"Zz", 1, {}, "0 personnes ou soci\x8Et\x8Es trouv\x8E" "es.", "peco comp begi Zz 50"},
        {"59", 4, {"/Durand", "Atelier Nord/"}, "", "all  zip  begi 59 50"},
        {"Lille", 5, {"/Durand", "Atelier Nord/"}, "", "all  city begi Lille 50"},
        {"1234", 6, {"Atelier Nord/"}, "Une soci\x8Et\x8E trouv\x8E" "e.", "comp sire begi 1234 50"},
        {"x", 7, {}, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + std::to_string(c.criterion));
        // The store lives through the whole loop, so without this the log would still hold the
        // searches of earlier rows.
        store.searches.clear();
        const Found found = Search(c.text, c.criterion);
        EXPECT_EQ(found.names, c.names);
        EXPECT_EQ(found.message, c.message);
        // An empty expected string means that no search was logged, which differs from one logged
        // search with empty text.
        EXPECT_EQ(store.searches, c.search.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.search});
    }
}

TEST_F(ContactSearchTest, FiftyFoundAreTheFirstOnesAndAnAddressFillsTheContact) {
    // Sixty matches against the limit of 50 shown in the log above; the fixture's own entries do
    // not begin with "Soc" and add nothing to the count.
    for (int n = 0; n < 60; ++n)
        store.Add(ab_code::kCompany, {{ab_code::kCompanyName, "Soci\x8Et\x8E " + std::to_string(n)}});
    const Found found = Search("Soc", 1);
    EXPECT_EQ(found.names.size(), 50u);
    // The message maker receives just a kind and a count, so it cannot tell exactly 50 matches
    // from a list cut at 50: the count alone brings in the "premières" wording.
    EXPECT_EQ(found.message, "50 premi\x8Fres personnes ou soci\x8Et\x8Es trouv\x8E" "es.");
    Str255 message{};
    // Called directly, because a search stops at 50 and could not produce 51.
    MakeContactSearchMessage(ab_code::kPerson, 51, message);
    EXPECT_EQ(Bytes(message), "51 premi\x8Fres personnes trouv\x8E" "es.");

    MemoryAddressBook book(store);
    std::vector<QLRContactInfos> contacts;
    // The final "N" excludes Atelier Sud, leaving the one company that has a street, a country and
    // a SIREN to check.
    SearchAddressBookContacts(book, P("Atelier N"), 1, contacts);
    ASSERT_EQ(contacts.size(), 1u);
    const QLRContactInfos& contact = contacts[0];
    EXPECT_EQ(contact.entry, 2u);
    EXPECT_EQ(Bytes(contact.siren), "123456789");
    EXPECT_EQ(Bytes(contact.address.adresse1), "12 rue Nationale");
    EXPECT_EQ(Bytes(contact.address.cp), "59800");
    EXPECT_EQ(Bytes(contact.address.pays), "France");
}

TEST_F(ContactSearchTest, OKGivesTheContactChosenOnceOneIsListed) {
    MemoryAddressBook book(store);
    // The script is queued before the dialog is opened below and plays while it runs. The
    // criterion menu is left as it opens, and "Atelier" then matches company names.
    prompts.ExpectDialog(kChooser)
        .Look([](platform::DialogPort& panel) {
            EXPECT_FALSE(IsEnabled(panel, 1));
            EXPECT_TRUE(IsEnabled(panel, 5));
            Str255 title{};
            panel.DialogPanel()->GetTitle(title);
            EXPECT_EQ(Text(title), "Veuillez choisir un client dans Carnet");
        })
        .Type(4, "A")
        .Look(testing_sales::Empty({4}))
        .PressKey(4, 8, 0)
        .Look([](platform::DialogPort& panel) { EXPECT_FALSE(IsEnabled(panel, 5)) << "no text, no search"; })
        .Type(4, "Atelier")
        .Click(5)
        .Look([](platform::DialogPort& panel) {
            EXPECT_TRUE(IsEnabled(panel, 5));
            EXPECT_FALSE(IsEnabled(panel, 1)) << "listed, not yet chosen";
            testing_views::ProcessEvents();
            testing_views::GrabToPng(panel.DialogPanel()->GetWidget(), "contact-1509-societe");
        })
        .SelectRow(6, 1)
        .Look([](platform::DialogPort& panel) { EXPECT_TRUE(IsEnabled(panel, 1)); })
        .Click(1);
    std::uint64_t entry = 0;
    ASSERT_TRUE(ChooseAddressBookContact(P("Veuillez choisir un client dans Carnet"), book, entry));
    EXPECT_EQ(entry, 3u);
}

TEST_F(ContactSearchTest, ASearchThatFindsNothingLeavesNoContactChosen) {
    MemoryAddressBook book(store);
    // A contact is found and selected first, so that the second search has a choice to clear. The
    // click on item 1 after it must not close the dialog; if it did, the call would return true
    // instead of reaching the cancel.
    prompts.ExpectDialog(kChooser)
        .Look([](platform::DialogPort& panel) {
            Str255 title{};
            panel.DialogPanel()->GetTitle(title);
            EXPECT_EQ(Text(title), "Choix contact") << "no title given: the dialog's own";
        })
        .ChooseEntry(3, 2)
        .Type(4, "Dur")
        .Click(5)
        .SelectRow(6, 0)
        .Look([](platform::DialogPort& panel) {
            EXPECT_TRUE(IsEnabled(panel, 1));
            testing_views::ProcessEvents();
            testing_views::GrabToPng(panel.DialogPanel()->GetWidget(), "contact-1509-nom");
        })
        .Type(4, "Zz")
        .Click(5)
        .Look([](platform::DialogPort& panel) { EXPECT_FALSE(IsEnabled(panel, 1)); })
        .Click(1)
        .Click(2);
    // A value that none of the three entries has, so any write to it on cancel would show.
    std::uint64_t entry = 7;
    EXPECT_FALSE(ChooseAddressBookContact(P(""), book, entry));
    EXPECT_EQ(entry, 7u) << "cancelled: nothing given";
}

}  // namespace
