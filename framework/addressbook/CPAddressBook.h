#pragma once
// The address book as the application sees it, whatever store holds the contacts: the book, a
// selection of its entries, an entry (a person or a company) with its fields, postal addresses,
// phones, e-mails and note, one postal address, and a dated event. A binding answers what its
// store supports; every other operation answers false, 0 or an empty text, which callers take as
// "not supported" or "failed". An out parameter means something only when the answer is true.
//
// The caller owns what comes out through a unique_ptr; the book must outlive it. An entry is
// named by its id text (kept in the caller's records) and, while the book is open, by a
// reference that only its binding reads.

#include "framework/addressbook/CPAddressBookCodes.h"

#include <cstdint>
#include <memory>

using CPAddressBookRef = std::intptr_t;

class CPAddressBookAddress;
class CPAddressBookEntry;
class CPAddressBookEvent;
class CPAddressBookSelection;

class CPAddressBook {
public:
    CPAddressBook() = default;
    CPAddressBook(const CPAddressBook&) = delete;
    CPAddressBook& operator=(const CPAddressBook&) = delete;
    virtual ~CPAddressBook();

    virtual OSType GetKind() = 0;
    virtual OSType GetEntryModel() = 0;
    // Whether the address book can be reached now.
    virtual bool IsAvailable() = 0;
    // True when the address book was opened for this user; a book without accounts ignores both.
    virtual bool Open(ConstStringPtr user, ConstStringPtr password);
    virtual void Close();

    virtual std::int64_t CountEntries(OSType filter);
    // `index` from 1 over the entries of the filter; a new entry object when `entry` is given.
    virtual bool GetEntryAt(OSType filter, std::int64_t index, CPAddressBookRef& ref,
                            std::unique_ptr<CPAddressBookEntry>* entry);
    // The id read as a decimal number (0 when it holds none).
    virtual bool FindEntryRef(ConstStringPtr id, CPAddressBookRef& ref);
    virtual bool GetEntry(CPAddressBookRef ref, std::unique_ptr<CPAddressBookEntry>& entry);
    // An entry that the store gets only at its Save.
    virtual bool NewEntry(OSType kind, std::unique_ptr<CPAddressBookEntry>& entry);
    virtual bool RemoveEntry(CPAddressBookRef ref);
    // A limit of 0 is none.
    virtual bool SelectEntries(OSType filter, std::unique_ptr<CPAddressBookSelection>& selection, std::int64_t limit);
    // The entries whose field compares true with the value; false for a field or comparison the
    // binding does not support.
    virtual bool SearchEntries(OSType filter, OSType field, OSType comparison, ConstStringPtr value,
                               std::unique_ptr<CPAddressBookSelection>& selection, std::int64_t limit);
    // An event that the store gets at its Save.
    virtual bool NewEvent(std::unique_ptr<CPAddressBookEvent>& event);
    virtual bool LinkEntries(CPAddressBookRef person, CPAddressBookRef company);
    virtual bool TestLink(CPAddressBookRef first, CPAddressBookRef second);
    virtual bool GetLinkedEntries(CPAddressBookRef ref, std::unique_ptr<CPAddressBookSelection>& selection);
    // No binding shows a picker of its own: the caller lists the entries in its own dialog.
    virtual bool PickEntry(OSType filter, CPAddressBookRef& ref);
};

class CPAddressBookSelection {
public:
    explicit CPAddressBookSelection(CPAddressBook& book) : mBook(book) {}
    CPAddressBookSelection(const CPAddressBookSelection&) = delete;
    CPAddressBookSelection& operator=(const CPAddressBookSelection&) = delete;
    virtual ~CPAddressBookSelection();

    CPAddressBook& GetBook() const { return mBook; }

    virtual std::int64_t Count();
    // False for an index below 1 or above the count.
    virtual bool GetAt(std::int64_t index, CPAddressBookRef& ref, std::unique_ptr<CPAddressBookEntry>* entry);

private:
    CPAddressBook& mBook;
};

class CPAddressBookEntry {
public:
    explicit CPAddressBookEntry(CPAddressBook& book) : mBook(book) {}
    CPAddressBookEntry(const CPAddressBookEntry&) = delete;
    CPAddressBookEntry& operator=(const CPAddressBookEntry&) = delete;
    virtual ~CPAddressBookEntry();

    CPAddressBook& GetBook() const { return mBook; }

    // GetRef written in decimal; returns `id`.
    virtual StringPtr GetId(StringPtr id);
    virtual CPAddressBookRef GetRef();
    // ab_code::kPerson or ab_code::kCompany.
    virtual OSType GetKind();
    virtual void SetKind(OSType kind);
    // False when the field is empty or not supported.
    virtual bool GetField(OSType field, StringPtr text);
    // Takes effect at Save.
    virtual bool SetField(OSType field, ConstStringPtr text);
    // Writes fields, phones and e-mails to the store, and stores a new entry.
    virtual bool Save();

    virtual std::int64_t CountAddresses();
    virtual bool GetAddressAt(std::int64_t index, std::unique_ptr<CPAddressBookAddress>& address);
    // The first address of that kind.
    virtual bool GetAddressByKind(OSType kind, std::unique_ptr<CPAddressBookAddress>& address);
    // The first address whose label is the name.
    virtual bool GetAddressByName(ConstStringPtr name, std::unique_ptr<CPAddressBookAddress>& address);
    // An empty address that the entry gets at the address's Save.
    virtual bool NewAddress(OSType kind, std::unique_ptr<CPAddressBookAddress>& address);
    virtual bool RemoveAddressAt(std::int64_t index);

    virtual std::int64_t CountPhones();
    virtual bool GetPhoneAt(std::int64_t index, OSType& kind, StringPtr name, StringPtr number);
    virtual bool SetPhoneAt(std::int64_t index, OSType kind, ConstStringPtr name, ConstStringPtr number);
    // The phone of that kind and name (ignoring case and diacritics) changed, or a new one.
    virtual bool SetPhone(OSType kind, ConstStringPtr name, ConstStringPtr number);
    // The first phone of that kind changed, or a new one named after its kind.
    virtual bool SetPhoneByKind(OSType kind, ConstStringPtr number);
    virtual bool AddPhone(OSType kind, ConstStringPtr name, ConstStringPtr number);
    virtual bool RemovePhoneAt(std::int64_t index);
    // The name a new phone of that kind gets; empty for a kind without one. Returns `name`.
    virtual StringPtr GetPhoneKindName(OSType kind, StringPtr name);

    virtual std::int64_t CountEmails();
    virtual bool GetEmailAt(std::int64_t index, OSType& kind, StringPtr name, StringPtr address);
    virtual bool SetEmailAt(std::int64_t index, OSType kind, ConstStringPtr name, ConstStringPtr address);
    virtual bool SetEmail(OSType kind, ConstStringPtr name, ConstStringPtr address);
    virtual bool SetEmailByKind(OSType kind, ConstStringPtr address);
    virtual bool AddEmail(OSType kind, ConstStringPtr name, ConstStringPtr address);
    virtual bool RemoveEmailAt(std::int64_t index);
    virtual StringPtr GetEmailKindName(OSType kind, StringPtr name);

    virtual bool ClearNote();
    virtual bool SetNote(ConstStringPtr text);
    // The text before the note (`first`) or after it.
    virtual bool AddToNote(ConstStringPtr text, bool first);

private:
    CPAddressBook& mBook;
};

class CPAddressBookAddress {
public:
    CPAddressBookAddress(CPAddressBook& book, CPAddressBookEntry& entry) : mBook(book), mEntry(entry) {}
    CPAddressBookAddress(const CPAddressBookAddress&) = delete;
    CPAddressBookAddress& operator=(const CPAddressBookAddress&) = delete;
    virtual ~CPAddressBookAddress();

    CPAddressBook& GetBook() const { return mBook; }
    CPAddressBookEntry& GetEntry() const { return mEntry; }

    virtual bool GetField(OSType field, StringPtr text);
    virtual bool SetField(OSType field, ConstStringPtr text);
    // Stores the address into its entry.
    virtual bool Save();

private:
    CPAddressBook& mBook;
    CPAddressBookEntry& mEntry;
};

class CPAddressBookEvent {
public:
    explicit CPAddressBookEvent(CPAddressBook& book) : mBook(book) {}
    CPAddressBookEvent(const CPAddressBookEvent&) = delete;
    CPAddressBookEvent& operator=(const CPAddressBookEvent&) = delete;
    virtual ~CPAddressBookEvent();

    CPAddressBook& GetBook() const { return mBook; }

    // GetRef written in decimal; returns `id`.
    virtual StringPtr GetId(StringPtr id);
    // The event's number.
    virtual CPAddressBookRef GetRef();
    virtual bool GetField(OSType field, StringPtr text);
    virtual bool SetField(OSType field, ConstStringPtr text);
    virtual bool Save();

private:
    CPAddressBook& mBook;
};
