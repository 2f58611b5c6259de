#pragma once
// The system's address book: on Linux the user's vCard folder (platform::ContactBook). Persons and
// companies are kept in one list (model 'porc'); there are no events and no links. An entry keeps
// its field changes and its working copies of phones, e-mails and addresses until Save; its kind
// changes at once, as a removal does, and both reach the files at the next Save of the book.

#include "framework/addressbook/CPAddressBook.h"
#include "platform/addressbook/ContactBook.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

class MacAppleAddressBookEntry;

class MacAppleAddressBook : public CPAddressBook {
public:
    MacAppleAddressBook() = default;
    ~MacAppleAddressBook() override;

    OSType GetKind() override;
    OSType GetEntryModel() override;
    // Always: the folder is made when missing.
    bool IsAvailable() override;
    // Takes the user's vCard folder; the account is not used.
    bool Open(ConstStringPtr user, ConstStringPtr password) override;
    void Close() override;
    // Persons and companies alike: the filter is not used.
    std::int64_t CountEntries(OSType filter) override;
    bool GetEntryAt(OSType filter, std::int64_t index, CPAddressBookRef& ref,
                    std::unique_ptr<CPAddressBookEntry>* entry) override;
    // The contact of that UID; a null reference (and true) when the book has none.
    bool FindEntryRef(ConstStringPtr id, CPAddressBookRef& ref) override;
    bool GetEntry(CPAddressBookRef ref, std::unique_ptr<CPAddressBookEntry>& entry) override;
    // A new person outside the book until its Save; its kind is set with SetKind.
    bool NewEntry(OSType kind, std::unique_ptr<CPAddressBookEntry>& entry) override;
    bool RemoveEntry(CPAddressBookRef ref) override;
    bool SelectEntries(OSType filter, std::unique_ptr<CPAddressBookSelection>& selection, std::int64_t limit) override;
    // Last name, first name, company, the addresses' zip code or city, equal to or beginning with
    // the value, ignoring case; any other field or comparison gives false without reading.
    bool SearchEntries(OSType filter, OSType field, OSType comparison, ConstStringPtr value,
                       std::unique_ptr<CPAddressBookSelection>& selection, std::int64_t limit) override;

    // Writes the files of the changed contacts.
    bool Save();
    // The user's own card: a vCard folder marks none (a null reference).
    bool GetMe(CPAddressBookRef& ref);

    platform::ContactBook* GetContactBook() const { return mBook.get(); }

private:
    std::unique_ptr<platform::ContactBook> mBook;
};

class MacAppleAddressBookSelection : public CPAddressBookSelection {
public:
    MacAppleAddressBookSelection(MacAppleAddressBook& book, std::vector<platform::ContactRecord*> records);
    ~MacAppleAddressBookSelection() override;

    std::int64_t Count() override;
    bool GetAt(std::int64_t index, CPAddressBookRef& ref, std::unique_ptr<CPAddressBookEntry>* entry) override;

private:
    MacAppleAddressBook& mAppleBook;
    std::vector<platform::ContactRecord*> mRecords;
};

// One item of an entry's working copy: its identifier stays while the entry lives.
struct MacAppleAddressBookItem {
    platform::ContactItem item;
    int identifier = 0;
};

class MacAppleAddressBookEntry : public CPAddressBookEntry {
public:
    // Over a contact of the book.
    MacAppleAddressBookEntry(MacAppleAddressBook& book, platform::ContactRecord& record);
    // Over a new contact, which the book gets at Save.
    MacAppleAddressBookEntry(MacAppleAddressBook& book, std::unique_ptr<platform::ContactRecord> record);
    ~MacAppleAddressBookEntry() override;

    // The contact's UID.
    StringPtr GetId(StringPtr id) override;
    CPAddressBookRef GetRef() override;
    OSType GetKind() override;
    // Written into the contact at once.
    void SetKind(OSType kind) override;
    // Last name, first name, company and web address, the pending value first.
    bool GetField(OSType field, StringPtr text) override;
    // Those and the SIREN number, which is written and never read back.
    bool SetField(OSType field, ConstStringPtr text) override;
    bool Save() override;
    std::int64_t CountAddresses() override;
    bool GetAddressAt(std::int64_t index, std::unique_ptr<CPAddressBookAddress>& address) override;
    // A company's work address is its office ('offi').
    bool GetAddressByKind(OSType kind, std::unique_ptr<CPAddressBookAddress>& address) override;
    bool GetAddressByName(ConstStringPtr name, std::unique_ptr<CPAddressBookAddress>& address) override;
    bool NewAddress(OSType kind, std::unique_ptr<CPAddressBookAddress>& address) override;
    bool RemoveAddressAt(std::int64_t index) override;
    std::int64_t CountPhones() override;
    bool GetPhoneAt(std::int64_t index, OSType& kind, StringPtr name, StringPtr number) override;
    bool SetPhoneAt(std::int64_t index, OSType kind, ConstStringPtr name, ConstStringPtr number) override;
    // An empty number adds nothing and answers true.
    bool AddPhone(OSType kind, ConstStringPtr name, ConstStringPtr number) override;
    bool RemovePhoneAt(std::int64_t index) override;
    // The vCard types of the kind (the name is not written).
    StringPtr GetPhoneKindName(OSType kind, StringPtr name) override;
    std::int64_t CountEmails() override;
    bool GetEmailAt(std::int64_t index, OSType& kind, StringPtr name, StringPtr address) override;
    bool SetEmailAt(std::int64_t index, OSType kind, ConstStringPtr name, ConstStringPtr address) override;
    bool AddEmail(OSType kind, ConstStringPtr name, ConstStringPtr address) override;
    bool RemoveEmailAt(std::int64_t index) override;
    StringPtr GetEmailKindName(OSType kind, StringPtr name) override;
    bool ClearNote() override;
    bool SetNote(ConstStringPtr text) override;
    // A note of one character is replaced.
    bool AddToNote(ConstStringPtr text, bool first) override;

private:
    friend class MacAppleAddressBookAddress;
    using Items = std::vector<MacAppleAddressBookItem>;

    Items& Working(platform::ContactList list) { return mWorking[static_cast<std::size_t>(list)]; }
    int Append(platform::ContactList list, platform::ContactItem item);
    // Writes a working copy into the contact.
    void Store(platform::ContactList list);
    bool GetItemAt(platform::ContactList list, std::int64_t index, OSType& kind, StringPtr name, StringPtr text);
    bool SetItemAt(platform::ContactList list, std::int64_t index, OSType kind, ConstStringPtr text);
    bool AddItem(platform::ContactList list, OSType kind, ConstStringPtr text);
    bool RemoveItemAt(platform::ContactList list, std::int64_t index);
    bool HandOut(const MacAppleAddressBookItem& item, std::unique_ptr<CPAddressBookAddress>& address);
    std::string CurrentText(platform::ContactText which) const;

    MacAppleAddressBook& mAppleBook;
    platform::ContactRecord* mRecord;
    // Held until Save has added it to the book.
    std::unique_ptr<platform::ContactRecord> mNewRecord;
    std::map<platform::ContactText, std::string> mPending;
    std::array<Items, 3> mWorking;
    int mNextIdentifier = 0;
};

class MacAppleAddressBookAddress : public CPAddressBookAddress {
public:
    // `identifier` -1: a new address, which the entry gets at Save.
    MacAppleAddressBookAddress(MacAppleAddressBook& book, MacAppleAddressBookEntry& entry, int identifier,
                               std::string label, platform::ContactAddress value);
    ~MacAppleAddressBookAddress() override;

    // The street's first, second or third line, the city, state, zip code or country.
    bool GetField(OSType field, StringPtr text) override;
    bool SetField(OSType field, ConstStringPtr text) override;
    // Into the entry's working copy, then the contact's file.
    bool Save() override;

private:
    MacAppleAddressBook& mAppleBook;
    MacAppleAddressBookEntry& mAppleEntry;
    int mIdentifier;
    std::string mLabel;
    platform::ContactAddress mValue;
};
