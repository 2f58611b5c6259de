// The system's address book over the user's vCard folder, in a data home of the test's own: the
// file a saved entry makes, what reading it gives back, the phones, addresses, note and search.

#include "framework/addressbook/MacAppleAddressBook.h"

#include "tests/testing/PStringTesting.h"
#include "tests/platform/addressbook/ContactTesting.h"
#include "tests/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using testing_files::ReadFileText;
using testing_vcard::Card;
using testing_files::WriteFileText;
using testing_pstring::Bytes;
using testing_pstring::P;

// Gives each test a contacts folder of its own by pointing XDG_DATA_HOME into a temporary folder,
// and makes new contact ids predictable. Both settings belong to the whole process, so the
// destructor has to undo them. Its body runs before the members are destroyed, so the environment
// is restored while the temporary folder still exists.
class SystemAddressBookTest : public ::testing::Test {
protected:
    SystemAddressBookTest() {
        const char* old = std::getenv("XDG_DATA_HOME");
        // The value is copied at once because the setenv below may invalidate the pointer getenv
        // gave. A null pointer can't be assigned to a string, so whether the variable existed is
        // kept in a flag of its own; that also tells an unset variable from an empty one.
        if (old != nullptr)
            mOldDataHome = old;
        mHadDataHome = old != nullptr;
        ::setenv("XDG_DATA_HOME", (temp / "data").c_str(), 1);
        // The folder is made here so that WriteContact can put files in it before a book is
        // opened.
        std::filesystem::create_directories(Contacts());
        // The counter goes up before use, so the first contact a test creates is fiche-1 and its
        // file name can be written into the expectations. The lambda holds this, so it must not
        // outlive the fixture.
        platform::SetContactUidMaker([this] { return "fiche-" + std::to_string(++mMade); });
    }
    ~SystemAddressBookTest() override {
        // Drops the lambda that points at this fixture; a later call to it would reach a destroyed
        // object.
        platform::SetContactUidMaker(nullptr);
        // A variable that did not exist is removed again, not set to an empty text, which later
        // code could tell apart.
        mHadDataHome ? ::setenv("XDG_DATA_HOME", mOldDataHome.c_str(), 1) : ::unsetenv("XDG_DATA_HOME");
    }

    std::string Contacts() const { return temp / "data/contacts"; }
    std::string File(const std::string& name) const { return Contacts() + "/" + name; }
    // The uid serves as both the UID property and the file name, so a test can find the file again
    // from the id alone. The lines given go between the fixed head and END:VCARD, in their order.
    void WriteContact(const std::string& uid, const std::vector<std::string>& lines) {
        std::vector<std::string> card = {"BEGIN:VCARD", "VERSION:3.0", "UID:" + uid};
        card.insert(card.end(), lines.begin(), lines.end());
        card.push_back("END:VCARD");
        WriteFileText(File(uid + ".vcf"), Card(card));
    }

    // A book opened afresh, as the program opens it.
    std::unique_ptr<MacAppleAddressBook> OpenBook() {
        // The tests write their files before calling this. Calling it again after a save gives a
        // book with no memory of the earlier one, so what it answers must come from the files.
        auto book = std::make_unique<MacAppleAddressBook>();
        EXPECT_TRUE(book->IsAvailable());
        EXPECT_TRUE(book->Open(P(""), P("")));
        return book;
    }

    // Goes from uid to reference to entry. Unlike the base, which reads the id as a number, this
    // book looks the uid up among its contacts. An unknown uid still answers true but with
    // reference 0, which GetEntry refuses, so the failure is recorded there with the uid.
    std::unique_ptr<CPAddressBookEntry> Entry(MacAppleAddressBook& book, const std::string& uid) {
        CPAddressBookRef ref = 0;
        std::unique_ptr<CPAddressBookEntry> entry;
        EXPECT_TRUE(book.FindEntryRef(P(uid), ref));
        EXPECT_TRUE(book.GetEntry(ref, entry)) << uid;
        return entry;
    }

    testing_files::TempFolder temp;

private:
    // Meaningful only when mHadDataHome is true.
    std::string mOldDataHome;
    bool mHadDataHome = false;
    // GoogleTest builds a new fixture for each test, so the numbering starts again at fiche-1
    // every time.
    int mMade = 0;
};

// Turns a refused read into "(none)", which keeps it apart from a read that succeeds with an empty
// text. The street test depends on that difference.
std::string Field(CPAddressBookEntry& entry, OSType field) {
    Str255 text = {0};
    return entry.GetField(field, text) ? Bytes(text) : "(none)";
}

std::string Field(CPAddressBookAddress& address, OSType field) {
    Str255 text = {0};
    return address.GetField(field, text) ? Bytes(text) : "(none)";
}

// Follows one company from creation to file and back: fields, phone and e-mail are set and saved,
// an address is added to the saved entry, the file is compared as a whole, and a second book then
// reads it.
TEST_F(SystemAddressBookTest, ANewCompanySavedIsOneContactFile) {
    std::unique_ptr<MacAppleAddressBook> book = OpenBook();
    EXPECT_EQ(book->GetKind(), ab_code::kSystemBook);
    EXPECT_EQ(book->GetEntryModel(), ab_code::kPersonOrCompany);
    std::unique_ptr<CPAddressBookEntry> entry;
    ASSERT_TRUE(book->NewEntry(ab_code::kCompany, entry));
    entry->SetKind(ab_code::kCompany);
    EXPECT_TRUE(entry->SetField(ab_code::kCompanyName, P("Soci\x8Et\x8E Dupont")));
    EXPECT_TRUE(entry->SetField(ab_code::kSiren, P("123456789")));
    EXPECT_TRUE(entry->SetPhoneByKind(ab_code::kWork, P("01 23 45 67 89")));
    EXPECT_TRUE(entry->SetEmailByKind(ab_code::kWork, P("contact@dupont.fr")));
    EXPECT_EQ(Field(*entry, ab_code::kCompanyName), "Soci\x8Et\x8E Dupont") << "the pending value";
    ASSERT_TRUE(entry->Save());
    std::unique_ptr<CPAddressBookAddress> address;
    // The entry has no address yet, so the lookup by kind is refused and one has to be created
    // with NewAddress.
    EXPECT_FALSE(entry->GetAddressByKind(ab_code::kOffice, address));
    ASSERT_TRUE(entry->NewAddress(ab_code::kOffice, address));
    address->SetField(ab_code::kStreet, P("12 rue de la Paix"));
    address->SetField(ab_code::kAddressZip, P("75002"));
    address->SetField(ab_code::kAddressCity, P("Paris"));
    address->SetField(ab_code::kCountry, P("France"));
    // The ADR line reaches the file through this save alone: the entry is not saved again before
    // the file is read.
    ASSERT_TRUE(address->Save());

    EXPECT_EQ(std::vector<std::string>({"fiche-1.vcf"}),
              std::vector<std::string>({std::filesystem::directory_iterator(Contacts())->path().filename().string()}));
    // The accented byte 8E of the Mac text becomes the UTF-8 pair C3 A9. The company name fills
    // both FN and ORG, while N keeps its separators with nothing between them. In ADR the position
    // gives the meaning: two empty components, then street, city, an empty region, zip and
    // country, so the zip set before the city above still lands after it.
    EXPECT_EQ(ReadFileText(File("fiche-1.vcf")), Card({
                                                     "BEGIN:VCARD",
                                                     "VERSION:3.0",
                                                     "UID:fiche-1",
                                                     "FN:Soci\xC3\xA9t\xC3\xA9 Dupont",
                                                     "N:;;;;",
                                                     "ORG:Soci\xC3\xA9t\xC3\xA9 Dupont",
                                                     "X-ABShowAs:COMPANY",
                                                     "X-SIREN:123456789",
                                                     "TEL;TYPE=WORK,VOICE:01 23 45 67 89",
                                                     "EMAIL;TYPE=WORK:contact@dupont.fr",
                                                     "ADR;TYPE=WORK:;;12 rue de la Paix;Paris;;75002;France",
                                                     "END:VCARD",
                                                 }));

    // Read back from the file.
    book = OpenBook();
    std::unique_ptr<CPAddressBookEntry> read = Entry(*book, "fiche-1");
    ASSERT_NE(read, nullptr);
    Str255 id;
    EXPECT_EQ(Bytes(read->GetId(id)), "fiche-1");
    EXPECT_EQ(read->GetKind(), ab_code::kCompany);
    EXPECT_EQ(Field(*read, ab_code::kCompanyName), "Soci\x8Et\x8E Dupont");
    // The name parts in N are all empty, and an empty part is a refused read, not an empty text.
    EXPECT_EQ(Field(*read, ab_code::kLastName), "(none)");
    EXPECT_EQ(Field(*read, ab_code::kSiren), "(none)") << "written, never read back";
    OSType kind = 0;
    Str255 name, number;
    // The file holds no names for phones and e-mails; they are worked out from the TYPE list.
    // WORK,VOICE gives the work kind and "Tel travail", and the e-mail's WORK gives the work kind
    // but plain "Email".
    ASSERT_TRUE(read->GetPhoneAt(1, kind, name, number));
    EXPECT_EQ(kind, ab_code::kWork);
    EXPECT_EQ(Bytes(name), "Tel travail");
    EXPECT_EQ(Bytes(number), "01 23 45 67 89");
    ASSERT_TRUE(read->GetEmailAt(1, kind, name, number));
    EXPECT_EQ(kind, ab_code::kWork);
    EXPECT_EQ(Bytes(name), "Email");
    EXPECT_EQ(Bytes(number), "contact@dupont.fr");
    EXPECT_FALSE(read->GetAddressByKind(ab_code::kWork, address)) << "a company's work address is its office";
    ASSERT_TRUE(read->GetAddressByKind(ab_code::kOffice, address));
    EXPECT_EQ(Field(*address, ab_code::kStreet), "12 rue de la Paix");
    EXPECT_EQ(Field(*address, ab_code::kAddressCity), "Paris");
    // The region component between the city and the zip is empty in the file, so the field reads
    // as absent.
    EXPECT_EQ(Field(*address, ab_code::kState), "(none)");
    EXPECT_EQ(Field(*address, ab_code::kAddressType), "(none)");
}

// Each phone's number is its own position in the file, so the loop can check the order and the
// kind together.
TEST_F(SystemAddressBookTest, PhoneAndEmailKindsOfTheMapping) {
    WriteContact("p", {"N:P;;;;", "TEL;TYPE=HOME,VOICE:1", "TEL;TYPE=CELL:2", "TEL;TYPE=FAX,WORK:3",
                       "TEL;TYPE=HOME,FAX:4", "TEL;TYPE=PAGER:5", "TEL:6", "EMAIL;TYPE=HOME:h@e.fr",
                       "EMAIL;TYPE=INTERNET:i@e.fr"});
    std::unique_ptr<MacAppleAddressBook> book = OpenBook();
    std::unique_ptr<CPAddressBookEntry> entry = Entry(*book, "p");
    ASSERT_NE(entry, nullptr);
    // The fax kinds are recognised whether FAX comes first, as in FAX,WORK, or last, as in
    // HOME,FAX. A type outside the mapping gives kind 0 and its own lower-case text as name, here
    // "pager", and a TEL with no TYPE reads as "voice".
    const struct {
        OSType kind;
        std::string name;
    } phones[] = {{ab_code::kHome, "Tel"},  {ab_code::kMobile, "Portable"}, {ab_code::kWorkFax, "Fax travail"},
                  {ab_code::kHomeFax, "Fax"}, {0, "pager"},                  {0, "voice"}};
    ASSERT_EQ(entry->CountPhones(), 6);
    for (std::int64_t index = 1; index <= 6; ++index) {
        // Starts at a value no row expects. The last two phones should give kind 0, and with 0 as
        // the start a call that never wrote the kind would pass unseen.
        OSType kind = 1;
        Str255 name, number;
        ASSERT_TRUE(entry->GetPhoneAt(index, kind, name, number));
        EXPECT_EQ(kind, phones[index - 1].kind) << index;
        EXPECT_EQ(Bytes(name), phones[index - 1].name) << index;
        EXPECT_EQ(Bytes(number), std::to_string(index));
    }
    OSType kind = 1;
    Str255 name, address;
    ASSERT_TRUE(entry->GetEmailAt(1, kind, name, address));
    EXPECT_EQ(kind, ab_code::kHome);
    EXPECT_EQ(Bytes(name), "Email");
    ASSERT_TRUE(entry->GetEmailAt(2, kind, name, address));
    EXPECT_EQ(kind, 0u);
    EXPECT_EQ(Bytes(name), "internet");
    // Two e-mails were written, so 3 is one past the end. The phone index 0 on the next line is
    // refused too, since positions count from 1.
    EXPECT_FALSE(entry->GetEmailAt(3, kind, name, address));
    EXPECT_FALSE(entry->GetPhoneAt(0, kind, name, address));
}

// Only kinds that have a vCard type can be stored. The refused calls must also leave the list as
// it was, because the later steps count on the one accepted phone being at index 1.
TEST_F(SystemAddressBookTest, PhonesAndEmailsOutsideTheMappingAreRefused) {
    std::unique_ptr<MacAppleAddressBook> book = OpenBook();
    std::unique_ptr<CPAddressBookEntry> entry;
    ASSERT_TRUE(book->NewEntry(ab_code::kPerson, entry));
    EXPECT_TRUE(entry->AddPhone(ab_code::kWork, P("Tel travail"), P("")));
    EXPECT_EQ(entry->CountPhones(), 0) << "an empty number adds nothing";
    EXPECT_FALSE(entry->AddPhone(ab_code::kOffice, P("Bureau"), P("01")));
    EXPECT_FALSE(entry->AddPhone(ab_code::kOtherFax, P("Fax"), P("01")));
    EXPECT_FALSE(entry->AddEmail(ab_code::kOfficeEmail, P("Bureau"), P("a@e.fr")));
    EXPECT_TRUE(entry->AddPhone(ab_code::kHome, P("ignor\x8E"), P("01")));
    // The two refusals have different causes: here the index is good but the kind has no mapping,
    // and on the next line the kind is good but there is no second phone.
    EXPECT_FALSE(entry->SetPhoneAt(1, ab_code::kOtherPhone, P("x"), P("02")));
    EXPECT_FALSE(entry->SetPhoneAt(2, ab_code::kHome, P("x"), P("02")));
    EXPECT_TRUE(entry->SetPhoneAt(1, ab_code::kMobile, P("x"), P("06")));
    OSType kind = 0;
    Str255 name, number;
    ASSERT_TRUE(entry->GetPhoneAt(1, kind, name, number));
    EXPECT_EQ(kind, ab_code::kMobile);
    EXPECT_EQ(Bytes(name), "Portable") << "the name given is not kept";
    EXPECT_EQ(Bytes(number), "06");
    // The first removal empties the list, so the same index is refused the second time.
    EXPECT_TRUE(entry->RemovePhoneAt(1));
    EXPECT_FALSE(entry->RemovePhoneAt(1));
    // This binding's kind name is the type list itself, "work,voice", and not the label "Tel
    // travail" that GetPhoneAt gives for such a phone. A kind outside the mapping has an empty
    // name.
    EXPECT_EQ(Bytes(entry->GetPhoneKindName(ab_code::kWork, name)), "work,voice");
    EXPECT_EQ(Bytes(entry->GetPhoneKindName(ab_code::kOffice, name)), "");
    EXPECT_EQ(Bytes(entry->GetEmailKindName(ab_code::kHome, name)), "home");
}

// The three street fields are lines of one ADR component, separated by the vCard escape of a
// backslash and an n. Setting one line has to rebuild the component without losing the others.
TEST_F(SystemAddressBookTest, TheStreetHoldsThreeLines) {
    const struct {
        std::string street;
        OSType field;
        std::string text;
        std::string lines[3];
        std::string written;  // the ADR's street component
    } cases[] = {
        {"A\\nB", ab_code::kStreet3, "C", {"A", "B", ""}, "A\\nB\\nC"},
        {"A\\nB", ab_code::kStreet, "Z", {"A", "B", ""}, "Z\\nB"},
        {"A", ab_code::kStreet3, "C", {"A", "", ""}, "A\\n\\nC"},
        {"A\\nB\\nC\\nD", ab_code::kStreet2, "X", {"A", "B", "C"}, "A\\nX\\nC\\nD"},
        {"A\\nB\\nC", ab_code::kStreet3, "", {"A", "B", "C"}, "A\\nB"},
        {"", ab_code::kStreet2, "seul", {"(none)", "(none)", "(none)"}, "seul"},
    };
    int n = 0;
    for (const auto& c : cases) {
        // The files of earlier cases stay in the folder, so each case needs a uid of its own.
        const std::string uid = "rue" + std::to_string(++n);
        WriteContact(uid, {"N:R;;;;", "ADR;TYPE=HOME:;;" + c.street + ";Paris;;;"});
        std::unique_ptr<MacAppleAddressBook> book = OpenBook();
        std::unique_ptr<CPAddressBookEntry> entry = Entry(*book, uid);
        std::unique_ptr<CPAddressBookAddress> address;
        ASSERT_TRUE(entry->GetAddressByKind(ab_code::kHome, address));
        EXPECT_EQ(Field(*address, ab_code::kStreet), c.lines[0]) << c.street;
        EXPECT_EQ(Field(*address, ab_code::kStreet2), c.lines[1]) << c.street;
        EXPECT_EQ(Field(*address, ab_code::kStreet3), c.lines[2]) << c.street;
        EXPECT_TRUE(address->SetField(c.field, P(c.text)));
        ASSERT_TRUE(address->Save());
        // The searched text runs from the type to the line end, so a leftover separator or a
        // change to the city beside the street would fail the case.
        EXPECT_NE(ReadFileText(File(uid + ".vcf")).find("ADR;TYPE=HOME:;;" + c.written + ";Paris;;;\r\n"),
                  std::string::npos)
            << c.street << " -> " << ReadFileText(File(uid + ".vcf"));
    }
}

// A note of a single character counts as no note and is replaced; a longer one is kept and the new
// text goes on a line before or after it.
TEST_F(SystemAddressBookTest, AddToNoteReplacesANoteOfOneCharacter) {
    // The length is counted in characters, not in the file's bytes: C3 A9 is two bytes but one
    // accented letter, so it is replaced just as "x" is. "ab" has two characters and stays, with
    // the flag deciding whether the new line comes first or last.
    const struct {
        std::string note;
        std::string text;
        bool first;
        std::string written;
    } cases[] = {
        {"x", "nouveau", true, "nouveau"},
        {"\xC3\xA9", "nouveau", false, "nouveau"},
        {"ab", "ligne", false, "ab\\nligne"},
        {"ab", "ligne", true, "ligne\\nab"},
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string uid = "note" + std::to_string(++n);
        WriteContact(uid, {"N:N;;;;", "NOTE:" + c.note});
        std::unique_ptr<MacAppleAddressBook> book = OpenBook();
        std::unique_ptr<CPAddressBookEntry> entry = Entry(*book, uid);
        EXPECT_TRUE(entry->AddToNote(P(c.text), c.first));
        ASSERT_TRUE(entry->Save());
        EXPECT_NE(ReadFileText(File(uid + ".vcf")).find("NOTE:" + c.written + "\r\n"), std::string::npos) << c.note;
    }
    // Works on the third case's file, whose note the loop left as two lines, ab and ligne.
    // Clearing and adding happen before a single save, and only the added text must come out.
    std::unique_ptr<MacAppleAddressBook> book = OpenBook();
    std::unique_ptr<CPAddressBookEntry> entry = Entry(*book, "note3");
    EXPECT_TRUE(entry->ClearNote());
    EXPECT_TRUE(entry->AddToNote(P("seule"), false)) << "the cleared note counts, not the file's";
    ASSERT_TRUE(entry->Save());
    EXPECT_NE(ReadFileText(File("note3.vcf")).find("NOTE:seule\r\n"), std::string::npos);
}

// The four contacts are made to overlap: two last names begin with the same letters in different
// case, two share a first name, and the last has a company but no last name.
TEST_F(SystemAddressBookTest, SearchByNameOrAddressIgnoringCase) {
    WriteContact("a", {"N:Dupont;Jean;;;", "ADR;TYPE=WORK:;;;Lyon;;69001;"});
    WriteContact("b", {"N:DUPUIS;Marie;;;"});
    WriteContact("c", {"N:Martin;Jean;;;", "ADR;TYPE=HOME:;;;Paris;;75001;"});
    WriteContact("d", {"N:;;;;", "ORG:Dupond et fils"});
    std::unique_ptr<MacAppleAddressBook> book = OpenBook();
    // Gives the uids of the contacts found, joined in selection order, so "ab" means a and then b.
    // A refused search gives "false", which keeps it apart from a search that finds nothing and
    // gives an empty text.
    auto found = [&](OSType field, OSType comparison, const std::string& value) {
        std::unique_ptr<CPAddressBookSelection> selection;
        if (!book->SearchEntries(ab_code::kAll, field, comparison, P(value), selection, 0))
            return std::string("false");
        std::string ids;
        for (std::int64_t index = 1; index <= selection->Count(); ++index) {
            std::unique_ptr<CPAddressBookEntry> entry;
            CPAddressBookRef ref = 0;
            EXPECT_TRUE(selection->GetAt(index, ref, &entry));
            Str255 id;
            ids += Bytes(entry->GetId(id));
        }
        return ids;
    };
    // "dup" finds Dupont and DUPUIS whatever the case. Contact d stays out because its Dupond is a
    // company name, not a last name; it turns up in the company search below.
    EXPECT_EQ(found(ab_code::kLastName, ab_code::kBeginsWith, "dup"), "ab");
    EXPECT_EQ(found(ab_code::kLastName, ab_code::kEqual, "dupont"), "a");
    EXPECT_EQ(found(ab_code::kFirstName, ab_code::kEqual, "JEAN"), "ac");
    EXPECT_EQ(found(ab_code::kCompanyName, ab_code::kBeginsWith, "dupond"), "d");
    // Zip and city are looked for in the contact's addresses: "75" begins 75001 but not 69001, and
    // b, which has no address, is simply not found.
    EXPECT_EQ(found(ab_code::kZip, ab_code::kBeginsWith, "75"), "c");
    EXPECT_EQ(found(ab_code::kCity, ab_code::kEqual, "lyon"), "a");
    // Dupont both contains "pon" and ends with "pont", so "false" shows that these comparisons are
    // refused, not that nothing matched. The last check shows the same refusal for a field that
    // can't be searched, even with a supported comparison.
    EXPECT_EQ(found(ab_code::kLastName, ab_code::kContains, "pon"), "false");
    EXPECT_EQ(found(ab_code::kLastName, ab_code::kEndsWith, "pont"), "false");
    EXPECT_EQ(found(ab_code::kSiren, ab_code::kEqual, "1"), "false");
}

TEST_F(SystemAddressBookTest, EntriesListedAndFound) {
    WriteContact("a", {"N:A;;;;"});
    WriteContact("b", {"N:B;;;;"});
    // Never opened, although the folder already holds two contacts: it counts none and refuses
    // both to create an entry and to select.
    MacAppleAddressBook closed;
    CPAddressBookRef ref = 5;
    std::unique_ptr<CPAddressBookEntry> entry;
    std::unique_ptr<CPAddressBookSelection> selection;
    EXPECT_EQ(closed.CountEntries(ab_code::kAll), 0) << "before Open";
    EXPECT_FALSE(closed.NewEntry(ab_code::kPerson, entry));
    EXPECT_FALSE(closed.SelectEntries(ab_code::kAll, selection, 0));

    std::unique_ptr<MacAppleAddressBook> book = OpenBook();
    EXPECT_EQ(book->CountEntries(ab_code::kCompany), 2) << "the filter is not used";
    // The book lists a before b, so position 2 is b, and the reference given back must be the one
    // the entry itself carries.
    ASSERT_TRUE(book->GetEntryAt(ab_code::kAll, 2, ref, &entry));
    Str255 id;
    EXPECT_EQ(Bytes(entry->GetId(id)), "b");
    EXPECT_EQ(entry->GetRef(), ref);
    // Both ends of the range 1 to 2 are tried. The null pointer stands for a caller that does not
    // want the entry.
    EXPECT_FALSE(book->GetEntryAt(ab_code::kAll, 3, ref, nullptr));
    EXPECT_FALSE(book->GetEntryAt(ab_code::kAll, 0, ref, nullptr));
    ASSERT_TRUE(book->SelectEntries(ab_code::kAll, selection, 0));
    EXPECT_EQ(selection->Count(), 2);
    CPAddressBookRef first = 0;
    EXPECT_TRUE(selection->GetAt(1, first, nullptr));
    EXPECT_FALSE(selection->GetAt(3, first, nullptr));
    // A failed lookup is told by reference 0, not by the return value, so a caller has to test the
    // reference. GetMe below answers in the same way.
    EXPECT_TRUE(book->FindEntryRef(P("inconnu"), ref));
    EXPECT_EQ(ref, 0);
    EXPECT_FALSE(book->GetEntry(ref, entry)) << "an id no longer in the book names no contact";
    EXPECT_TRUE(book->GetMe(ref));
    EXPECT_EQ(ref, 0);
    std::unique_ptr<CPAddressBookEvent> event;
    EXPECT_FALSE(book->NewEvent(event));
    EXPECT_FALSE(book->LinkEntries(first, first));
}

// Changes are made to the book in memory first, and the files follow only when it is saved.
TEST_F(SystemAddressBookTest, KindAndRemovalReachTheFilesAtTheNextSave) {
    WriteContact("a", {"N:A;;;;"});
    WriteContact("b", {"N:B;;;;"});
    std::unique_ptr<MacAppleAddressBook> book = OpenBook();
    std::unique_ptr<CPAddressBookEntry> entry = Entry(*book, "a");
    EXPECT_EQ(entry->GetKind(), ab_code::kPerson) << "no flags";
    entry->SetKind(ab_code::kCompany);
    EXPECT_EQ(entry->GetKind(), ab_code::kCompany) << "at once";
    CPAddressBookRef ref = 0;
    ASSERT_TRUE(book->FindEntryRef(P("b"), ref));
    // The contact leaves the book at once, which is why the second removal is refused, yet its
    // file must still be there until the save.
    EXPECT_TRUE(book->RemoveEntry(ref));
    EXPECT_FALSE(book->RemoveEntry(ref));
    EXPECT_TRUE(std::filesystem::exists(File("b.vcf")));
    // One save of the book carries out both pending changes: it deletes b's file and writes a's
    // new kind, though the entry's own Save was never called.
    ASSERT_TRUE(book->Save());
    EXPECT_FALSE(std::filesystem::exists(File("b.vcf")));
    EXPECT_NE(ReadFileText(File("a.vcf")).find("X-ABShowAs:COMPANY\r\n"), std::string::npos);
    // A fresh book confirms that the removal and the kind were really stored, since it can only
    // know them from the files.
    book = OpenBook();
    EXPECT_EQ(book->CountEntries(ab_code::kAll), 1);
    EXPECT_EQ(Entry(*book, "a")->GetKind(), ab_code::kCompany);
}

// An edit must touch only the lines it concerns. Properties the program has no field for, their
// parameters, their order and the group prefixes have to come back out as they were read.
TEST_F(SystemAddressBookTest, AContactOfAnotherToolKeepsWhatWeDoNotKnow) {
    WriteFileText(File("autre.vcf"), Card({
                                         "BEGIN:VCARD",
                                         "VERSION:3.0",
                                         "PRODID:-//Autre outil//FR",
                                         "UID:autre",
                                         "FN:Jean Dupont",
                                         "N:Dupont;Jean;;;",
                                         "BDAY:1970-01-02",
                                         "item1.URL:https://ancien.exemple.fr",
                                         "item1.X-ABLabel:Site",
                                         "TEL;TYPE=WORK,VOICE:01",
                                         "X-FOO;BAR=1:baz",
                                         "END:VCARD",
                                     }));
    std::unique_ptr<MacAppleAddressBook> book = OpenBook();
    std::unique_ptr<CPAddressBookEntry> entry = Entry(*book, "autre");
    // The web address is found in spite of the item1 prefix on its property.
    EXPECT_EQ(Field(*entry, ab_code::kWeb), "https://ancien.exemple.fr");
    EXPECT_TRUE(entry->SetField(ab_code::kWeb, P("https://nouveau.exemple.fr")));
    EXPECT_EQ(Field(*entry, ab_code::kWeb), "https://nouveau.exemple.fr");
    EXPECT_TRUE(entry->SetPhoneByKind(ab_code::kMobile, P("06")));
    ASSERT_TRUE(entry->Save());
    // Comparing the whole text also fixes the order. The new address replaces the old one in place
    // and keeps its item1 prefix, so the X-ABLabel line still belongs to it. The mobile phone goes
    // right after the existing TEL, ahead of X-FOO, and not at the end of the card.
    EXPECT_EQ(ReadFileText(File("autre.vcf")), Card({
                                                   "BEGIN:VCARD",
                                                   "VERSION:3.0",
                                                   "PRODID:-//Autre outil//FR",
                                                   "UID:autre",
                                                   "FN:Jean Dupont",
                                                   "N:Dupont;Jean;;;",
                                                   "BDAY:1970-01-02",
                                                   "item1.URL:https://nouveau.exemple.fr",
                                                   "item1.X-ABLabel:Site",
                                                   "TEL;TYPE=WORK,VOICE:01",
                                                   "TEL;TYPE=CELL:06",
                                                   "X-FOO;BAR=1:baz",
                                                   "END:VCARD",
                                               }));
}

}  // namespace
