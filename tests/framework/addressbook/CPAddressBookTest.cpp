// The address-book interface: what its base answers, and the algorithms that set a phone or an
// e-mail by kind or by name over a binding's own lists.

#include "framework/addressbook/CPAddressBook.h"

#include "tests/testing/PStringTesting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testing_pstring::Bytes;
using testing_pstring::P;

// A binding with nothing but the three operations every binding gives.
class BareBook : public CPAddressBook {
public:
    OSType GetKind() override { return FourCC("TEST"); }
    OSType GetEntryModel() override { return ab_code::kPersonsOnly; }
    bool IsAvailable() override { return true; }
};

// An entry whose phones and e-mails are plain lists, as a binding keeps them.
class ListEntry : public CPAddressBookEntry {
public:
    // The defaulted equality lets a test compare a whole list in one EXPECT_EQ, so the order, the
    // kind, the name and the value all count.
    struct Item {
        OSType kind;
        std::string name, value;
        bool operator==(const Item&) const = default;
    };

    explicit ListEntry(CPAddressBook& book) : CPAddressBookEntry(book) {}

    std::int64_t CountPhones() override { return static_cast<std::int64_t>(phones.size()); }
    bool GetPhoneAt(std::int64_t index, OSType& kind, StringPtr name, StringPtr number) override {
        return Get(phones, index, kind, name, number);
    }
    // Replaces an item that exists and refuses an index past the end. A new phone can only come in
    // through AddPhone, which is why the by-kind and by-name algorithms need both operations.
    bool SetPhoneAt(std::int64_t index, OSType kind, ConstStringPtr name, ConstStringPtr number) override {
        return Set(phones, index, kind, name, number);
    }
    // Appends without looking for a duplicate, so an added phone is last in the list, which the
    // expected lists below rely on.
    bool AddPhone(OSType kind, ConstStringPtr name, ConstStringPtr number) override {
        phones.push_back({kind, Bytes(name), Bytes(number)});
        return true;
    }
    std::int64_t CountEmails() override { return static_cast<std::int64_t>(emails.size()); }
    bool GetEmailAt(std::int64_t index, OSType& kind, StringPtr name, StringPtr address) override {
        return Get(emails, index, kind, name, address);
    }
    bool SetEmailAt(std::int64_t index, OSType kind, ConstStringPtr name, ConstStringPtr address) override {
        return Set(emails, index, kind, name, address);
    }
    bool AddEmail(OSType kind, ConstStringPtr name, ConstStringPtr address) override {
        emails.push_back({kind, Bytes(name), Bytes(address)});
        return true;
    }

    // Public so that a test can lay down the starting list and compare the result directly,
    // without going through the methods under test.
    std::vector<Item> phones, emails;

private:
    // Indexes count from 1: with three items, index 3 reads items[2], while 0 and 4 are refused
    // before any output is written. The range check has to come before the cast, because index 0
    // would become -1 and then a huge unsigned position.
    static bool Get(const std::vector<Item>& items, std::int64_t index, OSType& kind, StringPtr name, StringPtr value) {
        if (index < 1 || index > static_cast<std::int64_t>(items.size()))
            return false;
        const Item& item = items[static_cast<std::size_t>(index - 1)];
        kind = item.kind;
        P(item.name).CopyTo(name);
        P(item.value).CopyTo(value);
        return true;
    }
    // Overwrites the kind, the name and the value together. A caller that wants to change only the
    // number has to read the old name and pass it back.
    static bool Set(std::vector<Item>& items, std::int64_t index, OSType kind, ConstStringPtr name,
                    ConstStringPtr value) {
        if (index < 1 || index > static_cast<std::int64_t>(items.size()))
            return false;
        items[static_cast<std::size_t>(index - 1)] = {kind, Bytes(name), Bytes(value)};
        return true;
    }
};

using Item = ListEntry::Item;

// Work is present twice, so the first call stops at the second item, gives it 09, keeps its name
// Bureau and leaves Accueil at 03. Mobile is absent, so the second call adds an item at the end,
// and its name Portable is what the base's GetPhoneKindName gives for that kind.
TEST(AddressBookEntry, SetPhoneByKindChangesTheFirstOfTheKindOrAddsOneNamedAfterIt) {
    BareBook book;
    ListEntry entry(book);
    entry.phones = {{ab_code::kHome, "Maison", "01"}, {ab_code::kWork, "Bureau", "02"}, {ab_code::kWork, "Accueil", "03"}};
    EXPECT_TRUE(entry.SetPhoneByKind(ab_code::kWork, P("09")));
    EXPECT_TRUE(entry.SetPhoneByKind(ab_code::kMobile, P("06")));
    EXPECT_EQ(entry.phones, (std::vector<Item>{{ab_code::kHome, "Maison", "01"},
                                               {ab_code::kWork, "Bureau", "09"},
                                               {ab_code::kWork, "Accueil", "03"},
                                               {ab_code::kMobile, "Portable", "06"}}));
}

// A match needs both the kind and the name. The first call finds the work phone in spite of the
// case, and the spelling it was given replaces the stored one along with the number. The second
// call asks for a home phone, so the work phone is passed over and the list grows to two.
TEST(AddressBookEntry, SetPhoneFindsTheNameIgnoringCaseAndAccents) {
    BareBook book;
    ListEntry entry(book);
    entry.phones = {{ab_code::kWork, "T\x8El bureau", "01"}};
    EXPECT_TRUE(entry.SetPhone(ab_code::kWork, P("t\x8El BUREAU"), P("02")));
    EXPECT_TRUE(entry.SetPhone(ab_code::kHome, P("tel bureau"), P("03"))) << "another kind: a new phone";
    EXPECT_EQ(entry.phones,
              (std::vector<Item>{{ab_code::kWork, "t\x8El BUREAU", "02"}, {ab_code::kHome, "tel bureau", "03"}}));
}

// The first call finds no home e-mail and adds one under the base's kind name, Email personnel.
// The second finds that one and changes its address, keeping the name. The third has another kind
// and is added, so three calls leave two items.
TEST(AddressBookEntry, EmailsAreSetAsPhonesAre) {
    BareBook book;
    ListEntry entry(book);
    EXPECT_TRUE(entry.SetEmailByKind(ab_code::kHome, P("a@exemple.fr")));
    EXPECT_TRUE(entry.SetEmailByKind(ab_code::kHome, P("b@exemple.fr")));
    EXPECT_TRUE(entry.SetEmail(ab_code::kWork, P("Pro"), P("c@exemple.fr")));
    EXPECT_EQ(entry.emails, (std::vector<Item>{{ab_code::kHome, "Email personnel", "b@exemple.fr"},
                                               {ab_code::kWork, "Pro", "c@exemple.fr"}}));
}

TEST(AddressBookEntry, KindNamesOfTheBase) {
    BareBook book;
    // The base class itself is built here, not ListEntry, so the names checked are the base's own.
    CPAddressBookEntry entry(book);
    const struct {
        OSType kind;
        std::string phone, email;
    } cases[] = {
        {ab_code::kWork, "T\x8El travail", "Email travail"},
        {ab_code::kHome, "T\x8El personel", "Email personnel"},
        {ab_code::kMobile, "Portable", ""},
        {ab_code::kWorkFax, "Fax travail", ""},
        {ab_code::kHomeFax, "Fax personel", ""},
        {ab_code::kOffice, "", ""},
        {ab_code::kOtherPhone, "", ""},
        {ab_code::kOfficeEmail, "", ""},
    };
    for (const auto& c : cases) {
        // The buffer starts with a word that no case expects. A kind without a name must therefore
        // empty it: leaving it untouched would give "avant" and fail.
        CPPString name = P("avant");
        EXPECT_EQ(Bytes(entry.GetPhoneKindName(c.kind, name)), c.phone);
        name = P("avant");
        EXPECT_EQ(Bytes(entry.GetEmailKindName(c.kind, name)), c.email);
    }
}

TEST(AddressBook, FindEntryRefReadsTheIdAsANumber) {
    BareBook book;
    // Leading blanks are skipped and reading stops at the first character that is not a digit, so
    // " 42x" gives 42. Text with no digits gives 0, and the call still answers true.
    const struct {
        std::string id;
        CPAddressBookRef ref;
    } cases[] = {{"123", 123}, {"abc", 0}, {"", 0}, {" 42x", 42}};
    for (const auto& c : cases) {
        // No case expects -1, so a call that answered true without writing the reference would be
        // caught.
        CPAddressBookRef ref = -1;
        EXPECT_TRUE(book.FindEntryRef(P(c.id), ref));
        EXPECT_EQ(ref, c.ref) << c.id;
    }
}

TEST(AddressBook, ABindingOfThreeOperationsAnswersEveryOtherWithFalseOrZero) {
    BareBook book;
    std::unique_ptr<CPAddressBookEntry> entry;
    std::unique_ptr<CPAddressBookSelection> selection;
    std::unique_ptr<CPAddressBookEvent> event;
    // A marker value: GetEntryAt and PickEntry both receive it, and the check for 7 further down
    // proves that a refused call leaves the caller's reference alone.
    CPAddressBookRef ref = 7;
    EXPECT_FALSE(book.Open(P("u"), P("p")));
    book.Close();
    EXPECT_EQ(book.CountEntries(ab_code::kAll), 0);
    EXPECT_FALSE(book.GetEntryAt(ab_code::kAll, 1, ref, &entry));
    EXPECT_FALSE(book.GetEntry(1, entry));
    EXPECT_FALSE(book.NewEntry(ab_code::kPerson, entry));
    EXPECT_FALSE(book.RemoveEntry(1));
    EXPECT_FALSE(book.SelectEntries(ab_code::kAll, selection, 0));
    EXPECT_FALSE(book.SearchEntries(ab_code::kAll, ab_code::kLastName, ab_code::kEqual, P("x"), selection, 0));
    EXPECT_FALSE(book.NewEvent(event));
    EXPECT_FALSE(book.LinkEntries(1, 2));
    EXPECT_FALSE(book.TestLink(1, 2));
    EXPECT_FALSE(book.GetLinkedEntries(1, selection));
    EXPECT_FALSE(book.PickEntry(ab_code::kAll, ref));
    EXPECT_EQ(ref, 7);
    EXPECT_EQ(entry, nullptr);
    EXPECT_EQ(selection, nullptr);
    EXPECT_EQ(event, nullptr);

    CPAddressBookEntry base(book);
    Str255 text = {0};
    OSType kind = 0;
    std::unique_ptr<CPAddressBookAddress> address;
    // An entry with no identity still answers with the text "0", not an empty string. The base
    // event does the same below.
    EXPECT_EQ(Bytes(base.GetId(text)), "0");
    EXPECT_EQ(base.GetKind(), 0u);
    EXPECT_FALSE(base.GetField(ab_code::kLastName, text));
    EXPECT_FALSE(base.SetField(ab_code::kLastName, P("x")));
    EXPECT_FALSE(base.Save());
    EXPECT_EQ(base.CountAddresses(), 0);
    EXPECT_FALSE(base.GetAddressAt(1, address));
    EXPECT_FALSE(base.GetAddressByKind(ab_code::kWork, address));
    EXPECT_FALSE(base.GetAddressByName(P("x"), address));
    EXPECT_FALSE(base.NewAddress(ab_code::kWork, address));
    EXPECT_FALSE(base.RemoveAddressAt(1));
    // One buffer serves for both name and number, since only the refusal is checked.
    EXPECT_FALSE(base.GetPhoneAt(1, kind, text, text));
    EXPECT_FALSE(base.SetPhoneByKind(ab_code::kWork, P("01"))) << "the add it comes to fails";
    EXPECT_FALSE(base.RemovePhoneAt(1));
    EXPECT_FALSE(base.SetEmail(ab_code::kWork, P("n"), P("a@b")));
    EXPECT_FALSE(base.RemoveEmailAt(1));
    EXPECT_FALSE(base.ClearNote());
    EXPECT_FALSE(base.SetNote(P("n")));
    EXPECT_FALSE(base.AddToNote(P("n"), true));

    CPAddressBookSelection baseSelection(book);
    EXPECT_EQ(baseSelection.Count(), 0);
    // The entry pointer may be null when the caller wants only the reference.
    EXPECT_FALSE(baseSelection.GetAt(1, ref, nullptr));
    CPAddressBookAddress baseAddress(book, base);
    EXPECT_FALSE(baseAddress.GetField(ab_code::kCity, text));
    EXPECT_FALSE(baseAddress.SetField(ab_code::kCity, P("x")));
    EXPECT_FALSE(baseAddress.Save());
    CPAddressBookEvent baseEvent(book);
    EXPECT_EQ(Bytes(baseEvent.GetId(text)), "0");
    EXPECT_FALSE(baseEvent.GetField(ab_code::kEventDate, text));
    EXPECT_FALSE(baseEvent.SetField(ab_code::kEventDate, P("x")));
    EXPECT_FALSE(baseEvent.Save());
}

}  // namespace
