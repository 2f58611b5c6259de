// The user's vCard folder: contacts read from the files, the files written back with what the
// book does not use kept, and only the changed contacts written.

#include "platform/addressbook/ContactBook.h"

#include "tests/platform/addressbook/ContactTesting.h"
#include "tests/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using platform::ContactBook;
using platform::ContactItem;
using platform::ContactList;
using platform::ContactRecord;
using platform::ContactText;
using testing_files::ReadFileText;
using testing_vcard::Card;
using testing_files::TempFolder;
using testing_files::WriteFileText;

// A contact written by another tool: a grouped e-mail with its label, a preferred phone, and
// properties the book does not use.
const std::string kOtherToolsCard = Card({
    "BEGIN:VCARD",
    "VERSION:3.0",
    "PRODID:-//Autre outil//FR",
    "UID:abc-123",
    "FN:Jean Dupont",
    "N:Dupont;Jean;;M.;",
    "item1.EMAIL;TYPE=INTERNET,PREF:jean@exemple.fr",
    "item1.X-ABLabel:Maison",
    "TEL;TYPE=CELL:06 11 22 33 44",
    "TEL;TYPE=WORK,VOICE,PREF:01 23 45 67 89",
    "CATEGORIES:Clients,Famille",
    "X-FOO;BAR=1:baz",
    "NOTE:ancienne note",
    "END:VCARD",
});

// Gives "(none)" when GetText reports that the record has no such text, so a missing property and
// one that is present but empty compare differently in the tests.
std::string Text(const ContactRecord& record, ContactText which) {
    std::string text;
    return record.GetText(which, text) ? text : "(none)";
}

// Each test gets its own empty folder and opens a ContactBook on it, usually after writing the
// files. What is expected is then checked twice: in the records in memory and in the bytes of the
// files after Save.
class ContactBookTest : public ::testing::Test {
protected:
    // The maker set by a test is shared by the whole process. Without this reset a later test
    // would get its fixed uids.
    ~ContactBookTest() override { platform::SetContactUidMaker(nullptr); }

    std::string Path(const std::string& name) const { return folder / name; }

    TempFolder folder;
};

TEST_F(ContactBookTest, AFileGivesItsContact) {
    WriteFileText(Path("abc-123.vcf"), kOtherToolsCard);
    ContactBook book(folder.Path().string());
    // Fatal on purpose: the next line indexes the records, which would be undefined on an empty
    // list.
    ASSERT_EQ(book.GetRecords().size(), 1u);
    const ContactRecord& record = *book.GetRecords()[0];
    EXPECT_EQ(record.GetUid(), "abc-123");
    EXPECT_FALSE(record.IsCompany());
    EXPECT_EQ(Text(record, ContactText::kLastName), "Dupont");
    EXPECT_EQ(Text(record, ContactText::kFirstName), "Jean");
    EXPECT_EQ(Text(record, ContactText::kOrganization), "(none)");
    EXPECT_EQ(Text(record, ContactText::kNote), "ancienne note");
    // The types come back in lower case, joined by commas in the file's order:
    // TYPE=WORK,VOICE,PREF gives "work,voice,pref". The last member stays empty for phones and
    // e-mails; only addresses fill it.
    EXPECT_EQ(record.GetItems(ContactList::kPhones),
              (std::vector<ContactItem>{{"cell", "06 11 22 33 44", {}}, {"work,voice,pref", "01 23 45 67 89", {}}}));
    EXPECT_EQ(record.GetItems(ContactList::kEmails),
              (std::vector<ContactItem>{{"internet,pref", "jean@exemple.fr", {}}}));
    // Reading alone must not mark a record as changed, since Save relies on that mark to leave
    // files alone.
    EXPECT_FALSE(record.IsChanged());
}

TEST_F(ContactBookTest, WhatAFileLeavesOutReadsAsTheVCardDefaults) {
    // The doubled backslashes put the two characters \n and \, in the file. An ADR value has seven
    // parts split by semicolons, here two empty ones, the street, the city, an empty region, the
    // postal code and the country.
    WriteFileText(Path("a.vcf"), Card({"BEGIN:VCARD", "VERSION:3.0", "UID:a", "N:A;;;;", "ORG:Alpha SA;Ventes",
                                       "KIND:org", "TEL:01", "EMAIL:a@exemple.fr",
                                       "ADR:;;1 rue A\\nB\\, bis;Paris;;75001;France", "END:VCARD"}));
    ContactBook book(folder.Path().string());
    ASSERT_EQ(book.GetRecords().size(), 1u);
    const ContactRecord& record = *book.GetRecords()[0];
    EXPECT_TRUE(record.IsCompany()) << "KIND:org";
    // Only the first part of ORG is the organization: "Alpha SA;Ventes" reads as "Alpha SA".
    EXPECT_EQ(Text(record, ContactText::kOrganization), "Alpha SA");
    EXPECT_EQ(record.GetItems(ContactList::kPhones), (std::vector<ContactItem>{{"voice", "01", {}}}));
    EXPECT_EQ(record.GetItems(ContactList::kEmails), (std::vector<ContactItem>{{"internet", "a@exemple.fr", {}}}));
    // The escapes are undone, giving a real line feed and a plain comma that does not split the
    // street. The three empty parts give no entry at all, so four keys are left.
    const platform::ContactAddress address = {{"street", "1 rue A\nB, bis"},
                                              {"city", "Paris"},
                                              {"zip", "75001"},
                                              {"country", "France"}};
    EXPECT_EQ(record.GetItems(ContactList::kAddresses),
              (std::vector<ContactItem>{{"intl,postal,parcel,work", "", address}}));
}

TEST_F(ContactBookTest, OnlyVCardFilesAreContacts) {
    WriteFileText(Path("b.vcf"), Card({"BEGIN:VCARD", "VERSION:3.0", "UID:b", "N:B;;;;", "END:VCARD"}));
    // Still a contact despite a byte order mark, an empty line before the card and a lower-case
    // "begin:vcard".
    WriteFileText(Path("a.vcf"), "\xEF\xBB\xBF\r\n" + Card({"begin:vcard", "VERSION:3.0", "UID:a", "N:A;;;;", "END:VCARD"}));
    WriteFileText(Path("notes.vcf"), "pas une fiche");
    WriteFileText(Path("empty.vcf"), "");
    // This card and the next are well formed, so only the name of the file can leave them out: one
    // has another extension, the other starts with a dot.
    WriteFileText(Path("c.txt"), Card({"BEGIN:VCARD", "VERSION:3.0", "UID:c", "END:VCARD"}));
    WriteFileText(Path(".hidden.vcf"), Card({"BEGIN:VCARD", "VERSION:3.0", "UID:h", "END:VCARD"}));
    // A folder whose name ends in .vcf must be passed over, not opened as a card.
    std::filesystem::create_directory(folder.Path() / "folder.vcf");
    ContactBook book(folder.Path().string());
    std::vector<std::string> uids;
    for (const ContactRecord* record : book.GetRecords())
        uids.push_back(record->GetUid());
    // b.vcf was written first, so this order cannot come from the order of creation.
    EXPECT_EQ(uids, (std::vector<std::string>{"a", "b"})) << "in the order of the files' names";
}

TEST_F(ContactBookTest, WritingBackKeepsWhatTheBookDoesNotUse) {
    WriteFileText(Path("abc-123.vcf"), kOtherToolsCard);
    ContactBook book(folder.Path().string());
    ContactRecord& record = *book.GetRecords()[0];
    // The line feed must not break the property in the file: it is written as the two characters
    // \n, on a single NOTE line.
    record.SetText(ContactText::kNote, "nouvelle note\navec deux lignes");
    // This is a copy, so the edit below reaches the record only through SetItems, which takes the
    // whole list. The work phone is handed back as it was read, and that is how its line can be
    // recognised and kept.
    std::vector<ContactItem> phones = record.GetItems(ContactList::kPhones);
    phones[0].value = "06 99 88 77 66";
    record.SetItems(ContactList::kPhones, phones);
    ASSERT_TRUE(book.Save());
    // The unchanged work phone and e-mail keep their parameters and group; the changed mobile is
    // written anew; the note takes its place.
    EXPECT_EQ(ReadFileText(Path("abc-123.vcf")), Card({
                                                    "BEGIN:VCARD",
                                                    "VERSION:3.0",
                                                    "PRODID:-//Autre outil//FR",
                                                    "UID:abc-123",
                                                    "FN:Jean Dupont",
                                                    "N:Dupont;Jean;;M.;",
                                                    "item1.EMAIL;TYPE=INTERNET,PREF:jean@exemple.fr",
                                                    "item1.X-ABLabel:Maison",
                                                    "TEL;TYPE=CELL:06 99 88 77 66",
                                                    "TEL;TYPE=WORK,VOICE,PREF:01 23 45 67 89",
                                                    "CATEGORIES:Clients,Famille",
                                                    "X-FOO;BAR=1:baz",
                                                    "NOTE:nouvelle note\\navec deux lignes",
                                                    "END:VCARD",
                                                }));
    // Save clears the mark, so another Save would have nothing to write for this record.
    EXPECT_FALSE(record.IsChanged());
}

TEST_F(ContactBookTest, ANameChangedRewritesTheShownNameAndKeepsTheOtherParts) {
    WriteFileText(Path("abc-123.vcf"), kOtherToolsCard);
    ContactBook book(folder.Path().string());
    ContactRecord& record = *book.GetRecords()[0];
    record.SetText(ContactText::kLastName, "Durand");
    // As a company the contact is shown by its organization, so FN becomes "Durand SARL" rather
    // than a first and last name.
    record.SetCompany(true);
    record.SetText(ContactText::kOrganization, "Durand SARL");
    ASSERT_TRUE(book.Save());
    const std::string text = ReadFileText(Path("abc-123.vcf"));
    // The line ends on both sides pin whole lines and their order. In N only the last name
    // changes: the first name and the "M." part, which the test never set, stay in their places.
    EXPECT_NE(text.find("\r\nFN:Durand SARL\r\nN:Durand;Jean;;M.;\r\n"), std::string::npos) << text;
    // The card had neither property, so both are added at the end, just before END:VCARD.
    EXPECT_NE(text.find("\r\nORG:Durand SARL\r\nX-ABShowAs:COMPANY\r\nEND:VCARD\r\n"), std::string::npos) << text;
}

TEST_F(ContactBookTest, SaveWritesOnlyTheContactsChanged) {
    // Line feeds alone: a file written again would have CR LF.
    const std::string untouched = "BEGIN:VCARD\nVERSION:3.0\nUID:u\nN:U;;;;\nEND:VCARD\n";
    WriteFileText(Path("u.vcf"), untouched);
    WriteFileText(Path("v.vcf"), "BEGIN:VCARD\nVERSION:3.0\nUID:v\nN:V;;;;\nEND:VCARD\n");
    ContactBook book(folder.Path().string());
    // Records follow the names of the files: index 0 is u.vcf and index 1 is v.vcf.
    book.GetRecords()[1]->SetText(ContactText::kFirstName, "Victor");
    book.GetRecords()[0]->SetText(ContactText::kLastName, "U");
    ASSERT_TRUE(book.Save());
    EXPECT_EQ(ReadFileText(Path("u.vcf")), untouched) << "setting the same text changes nothing";
    // Changing the first name fills the second part of N and builds FN as first name then last
    // name, "Victor V". The whole file now has CR LF.
    EXPECT_EQ(ReadFileText(Path("v.vcf")),
              Card({"BEGIN:VCARD", "VERSION:3.0", "UID:v", "N:V;Victor;;;", "FN:Victor V", "END:VCARD"}))
        << "the shown name the file lacked comes last";
}

TEST_F(ContactBookTest, ANewContactIsAFileNamedAfterItsUidAndARemovedOneGoes) {
    // A fixed uid makes the name of the new file predictable.
    platform::SetContactUidMaker([] { return std::string("nouveau-1"); });
    WriteFileText(Path("old.vcf"), Card({"BEGIN:VCARD", "VERSION:3.0", "UID:old", "N:Old;;;;", "END:VCARD"}));
    ContactBook book(folder.Path().string());
    ContactRecord* old = book.GetRecords()[0];
    std::unique_ptr<ContactRecord> made = book.NewRecord();
    made->SetText(ContactText::kLastName, "Martin");
    // Add takes the ownership, so the pointer it returns is the one to use from here on.
    ContactRecord* added = book.Add(std::move(made));
    EXPECT_TRUE(book.Contains(added));
    EXPECT_TRUE(book.Remove(old));
    // After the first Remove the pointer serves only as a key to compare; the test no longer reads
    // the record through it.
    EXPECT_FALSE(book.Remove(old)) << "removed once";
    EXPECT_FALSE(book.Contains(old));
    EXPECT_EQ(book.FindUid("old"), nullptr);
    EXPECT_TRUE(std::filesystem::exists(Path("old.vcf"))) << "until the book is saved";
    ASSERT_TRUE(book.Save());
    EXPECT_FALSE(std::filesystem::exists(Path("old.vcf")));
    // A card made by the book has FN before N, unlike one read without FN, where it is added last.
    EXPECT_EQ(ReadFileText(Path("nouveau-1.vcf")),
              Card({"BEGIN:VCARD", "VERSION:3.0", "UID:nouveau-1", "FN:Martin", "N:Martin;;;;", "END:VCARD"}));
}

TEST_F(ContactBookTest, AUidThatIsNoPlainNameNamesNoFile) {
    // Joined to the folder as it stands, this uid would give a path in the parent folder.
    platform::SetContactUidMaker([] { return std::string("../ailleurs"); });
    ContactBook book(folder.Path().string());
    book.Add(book.NewRecord());
    ASSERT_TRUE(book.Save());
    std::vector<std::string> names;
    for (const auto& item : std::filesystem::directory_iterator(folder.Path()))
        names.push_back(item.path().filename().string());
    // One file proves that the contact was still saved, under some other name that the test leaves
    // open.
    ASSERT_EQ(names.size(), 1u);
    EXPECT_TRUE(names[0].ends_with(".vcf")) << names[0];
    EXPECT_FALSE(std::filesystem::exists(folder.Path().parent_path() / "ailleurs.vcf"));
}

// The uid falls back on the file's name without its extension.
TEST_F(ContactBookTest, ACardWithoutUidIsNamedByItsFile) {
    WriteFileText(Path("sans-uid.vcf"), Card({"BEGIN:VCARD", "VERSION:3.0", "N:S;;;;", "END:VCARD"}));
    ContactBook book(folder.Path().string());
    EXPECT_EQ(book.GetRecords()[0]->GetUid(), "sans-uid");
    EXPECT_NE(book.FindUid("sans-uid"), nullptr);
    // No text was set, yet the file is written: the uid taken from its name is not in the card,
    // and Save adds it as the last property.
    ASSERT_TRUE(book.Save());
    EXPECT_EQ(ReadFileText(Path("sans-uid.vcf")),
              Card({"BEGIN:VCARD", "VERSION:3.0", "N:S;;;;", "UID:sans-uid", "END:VCARD"}));
}

TEST_F(ContactBookTest, TheUserBookIsTheContactsFolderOfTheDataHome) {
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied before setenv, which may invalidate the pointer that getenv returned.
    const std::string saved = old != nullptr ? old : "";
    ::setenv("XDG_DATA_HOME", Path("data").c_str(), 1);
    std::unique_ptr<ContactBook> book = ContactBook::OpenUserBook();
    // Restored before the assertions, because a failing ASSERT leaves the test at once and later
    // tests would keep the changed variable. A variable that was unset is unset again, not left
    // empty.
    old != nullptr ? ::setenv("XDG_DATA_HOME", saved.c_str(), 1) : ::unsetenv("XDG_DATA_HOME");
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->GetFolder(), Path("data") + "/contacts");
    EXPECT_TRUE(std::filesystem::is_directory(Path("data/contacts"))) << "made when missing";
}

TEST_F(ContactBookTest, SearchIgnoresCase) {
    for (const std::string name : {"Dupont", "DUPUIS", "Martin", "Élodie"})
        WriteFileText(Path(name + ".vcf"),
                      Card({"BEGIN:VCARD", "VERSION:3.0", "UID:" + name, "N:" + name + ";;;;", "END:VCARD"}));
    ContactBook book(folder.Path().string());
    auto uids = [&](platform::ContactComparison comparison, const std::string& value) {
        std::vector<std::string> found;
        for (const ContactRecord* record : book.Search(platform::ContactSearchField::kLastName, comparison, value))
            found.push_back(record->GetUid());
        return found;
    };
    // "DUPUIS" comes before "Dupont" because file names sort by bytes, with "U" before "u";
    // ignoring case applies to the match, not to the order.
    EXPECT_EQ(uids(platform::ContactComparison::kBeginsWith, "dup"), (std::vector<std::string>{"DUPUIS", "Dupont"}));
    EXPECT_EQ(uids(platform::ContactComparison::kEqual, "dupont"), (std::vector<std::string>{"Dupont"}));
    // Equality needs the whole name, so the prefix that matched two contacts above finds none
    // here.
    EXPECT_EQ(uids(platform::ContactComparison::kEqual, "dup"), (std::vector<std::string>{}));
    // "É" and "é" are two bytes each in UTF-8, so lowering ASCII letters alone would miss this
    // match.
    EXPECT_EQ(uids(platform::ContactComparison::kBeginsWith, "élo"), (std::vector<std::string>{"Élodie"}));
}

TEST(ContactRecordReading, BytesThatAreNoVCardGiveNoContact) {
    // In turn: nothing, a first line cut short, a property with no BEGIN before it, and a zero
    // byte in front of the card. The length 12 is needed there, since a string built from the
    // literal alone would stop at the zero and be empty.
    for (const std::string& bytes : {std::string(), std::string("BEGIN:VCAR"), std::string("VERSION:3.0\r\n"),
                                    std::string("\0BEGIN:VCARD", 12)})
        EXPECT_EQ(ContactRecord::FromVCard(bytes, "x"), nullptr) << bytes;
    EXPECT_NE(ContactRecord::FromVCard("BEGIN:VCARD\r\nN:\xFF\xFE;;;;\r\n", "x"), nullptr)
        << "a card cut short and not UTF-8 still reads";
}

TEST(ContactRecordReading, GroupedPropertiesNoCardMayHoldAreLeftOut) {
    // item1 has no property name, item2 has a space in its name, and item3 has no colon. item4 is
    // cut after "N" and goes on in the next line, whose leading space marks the fold, so it must
    // be joined into "item4.NOTE:pli" before it is judged. The "x" is the uid for a card that has
    // none.
    std::unique_ptr<ContactRecord> record = ContactRecord::FromVCard(
        Card({"BEGIN:VCARD", "VERSION:3.0", "item1.:vide", "item2.T L:blanc", "item3.TEL", "item4.N", " OTE:pli",
              "item5.TEL;TYPE=CELL:06", "N:A;;;;", "END:VCARD"}),
        "x");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(Text(*record, ContactText::kLastName), "A");
    EXPECT_EQ(Text(*record, ContactText::kNote), "pli") << "a folded line is one property";
    EXPECT_EQ(record->GetItems(ContactList::kPhones), (std::vector<ContactItem>{{"cell", "06", {}}}));
    // The three bad lines are gone, the folded one is written as one line, and the groups of the
    // kept ones remain. UID:x is added last; FN is not, as no name was changed.
    EXPECT_EQ(record->ToVCard(), Card({"BEGIN:VCARD", "VERSION:3.0", "item4.NOTE:pli", "item5.TEL;TYPE=CELL:06",
                                       "N:A;;;;", "UID:x", "END:VCARD"}));
}

}  // namespace
