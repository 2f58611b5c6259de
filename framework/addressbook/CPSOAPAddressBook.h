#pragma once
// The remote address book: a contact server reached over SOAP, one exchange per operation that
// needs it. The objects it hands out keep a copy of the element the server answered and read
// their fields from it; what the caller changes stays with them, as pending changes, until their
// Save. The service address is used over https: user name and password travel in every query.

#include "framework/addressbook/CPAddressBook.h"
#include "framework/foundation/core/CPArray.h"
#include "framework/internet/soap/CPSOAP.h"

#include <functional>
#include <memory>

class CPXMLDocument;
class CPXMLNode;
class CPXMLWriterNode;
class CPSOAPAddressBookAddress;
class CPSOAPAddressBookEntry;
class CPSOAPAddressBookEvent;

// The namespace of the method the server publishes.
inline constexpr char kSOAPAddressBookNamespace[] = "urn:quillora:soap_AB";

// A field changed and not saved yet.
struct CPSOAPAddressBookChange {
    OSType code = 0;
    Str255 value = {0};
};

struct CPSOAPAddressBookPhone {
    OSType kind = 0;
    Str255 name = {0};
    Str255 number = {0};
};

struct CPSOAPAddressBookEmail {
    OSType kind = 0;
    Str255 name = {0};
    Str255 address = {0};
};

// The pending changes of an object, one per code, in the order of their first change.
class CPSOAPAddressBookChanges : public CPArray_T<CPSOAPAddressBookChange> {
public:
    CPSOAPAddressBookChanges() : CPArray_T<CPSOAPAddressBookChange>(5) {}
    bool Find(OSType code, StringPtr value) const;
    // A second change of a code replaces the first one's value in its place.
    void Record(OSType code, ConstStringPtr value);
};

class CPSOAPAddressBook : public CPAddressBook, public CPSOAPServer {
public:
    // Contacts nothing; an "http://" service address is used as "https://".
    CPSOAPAddressBook(ConstStringPtr serviceAddress, ConstStringPtr descriptionAddress, ConstStringPtr serviceName,
                      ConstStringPtr user, ConstStringPtr password);
    ~CPSOAPAddressBook() override;

    OSType GetKind() override;
    OSType GetEntryModel() override;
    // Asks the server for the test value it was sent.
    bool IsAvailable() override;
    // Keeps the account given (a null text keeps the one held); contacts nothing.
    bool Open(ConstStringPtr user, ConstStringPtr password) override;
    void Close() override;
    std::int64_t CountEntries(OSType filter) override;
    bool GetEntryAt(OSType filter, std::int64_t index, CPAddressBookRef& ref,
                    std::unique_ptr<CPAddressBookEntry>* entry) override;
    bool GetEntry(CPAddressBookRef ref, std::unique_ptr<CPAddressBookEntry>& entry) override;
    bool NewEntry(OSType kind, std::unique_ptr<CPAddressBookEntry>& entry) override;
    bool RemoveEntry(CPAddressBookRef ref) override;
    bool SelectEntries(OSType filter, std::unique_ptr<CPAddressBookSelection>& selection, std::int64_t limit) override;
    // A server that sends back what cannot be read is reported to the user.
    bool SearchEntries(OSType filter, OSType field, OSType comparison, ConstStringPtr value,
                       std::unique_ptr<CPAddressBookSelection>& selection, std::int64_t limit) override;
    bool NewEvent(std::unique_ptr<CPAddressBookEvent>& event) override;
    bool LinkEntries(CPAddressBookRef person, CPAddressBookRef company) override;
    bool TestLink(CPAddressBookRef first, CPAddressBookRef second) override;
    bool GetLinkedEntries(CPAddressBookRef ref, std::unique_ptr<CPAddressBookSelection>& selection) override;

    // The saves of the objects: a new entry, a stored one, an address of an entry, an event.
    bool AddEntry(CPSOAPAddressBookEntry& entry);
    bool SetEntry(CPAddressBookRef ref, CPSOAPAddressBookEntry& entry);
    bool SetAddress(CPAddressBookRef ref, CPSOAPAddressBookEntry& entry, CPSOAPAddressBookAddress& address,
                    const char* action);
    bool AddEvent(CPSOAPAddressBookEvent& event);

private:
    using Build = std::function<void(CPXMLWriterNode& query)>;
    using Read = std::function<bool(const CPXMLNode& answer)>;
    // One exchange: the query of that command (and result, when given) with the command element
    // that `build` adds, then `read` over the answer's "AB_Answer". A fault is shown to the user.
    bool Exchange(const char* command, const char* result, const Build& build, const Read& read,
                  bool warnUnreadable = false);
    // A search whose answer's "entries" become a selection.
    bool SelectionExchange(const char* command, const Build& build, std::unique_ptr<CPAddressBookSelection>& selection,
                           bool warnUnreadable);

    Str255 mMethodName = {0};
    Str255 mMethodNamespace = {0};
    Str255 mUser = {0};
    Str255 mPassword = {0};
};

class CPSOAPAddressBookSelection : public CPAddressBookSelection {
public:
    // Over a copy of an answer's "entries".
    CPSOAPAddressBookSelection(CPSOAPAddressBook& book, std::unique_ptr<CPXMLDocument> document);
    ~CPSOAPAddressBookSelection() override;

    std::int64_t Count() override;
    // The reference is written as soon as the entry's "id" is read.
    bool GetAt(std::int64_t index, CPAddressBookRef& ref, std::unique_ptr<CPAddressBookEntry>* entry) override;

private:
    std::unique_ptr<CPXMLNode> Entries() const;

    CPSOAPAddressBook& mSOAPBook;
    std::unique_ptr<CPXMLDocument> mDocument;
};

class CPSOAPAddressBookEntry : public CPAddressBookEntry {
public:
    // A new entry of that kind, which the server gets at its first Save.
    CPSOAPAddressBookEntry(CPSOAPAddressBook& book, OSType kind);
    // Over a copy of an answer's "entry": its kind, phones and e-mails read at once.
    CPSOAPAddressBookEntry(CPSOAPAddressBook& book, std::unique_ptr<CPXMLDocument> document);
    ~CPSOAPAddressBookEntry() override;

    CPAddressBookRef GetRef() override;
    OSType GetKind() override;
    bool GetField(OSType field, StringPtr text) override;
    bool SetField(OSType field, ConstStringPtr text) override;
    bool Save() override;
    std::int64_t CountAddresses() override;
    bool GetAddressAt(std::int64_t index, std::unique_ptr<CPAddressBookAddress>& address) override;
    bool GetAddressByKind(OSType kind, std::unique_ptr<CPAddressBookAddress>& address) override;
    bool GetAddressByName(ConstStringPtr name, std::unique_ptr<CPAddressBookAddress>& address) override;
    bool NewAddress(OSType kind, std::unique_ptr<CPAddressBookAddress>& address) override;
    // The remote book removes no address.
    bool RemoveAddressAt(std::int64_t index) override;
    std::int64_t CountPhones() override;
    bool GetPhoneAt(std::int64_t index, OSType& kind, StringPtr name, StringPtr number) override;
    bool SetPhoneAt(std::int64_t index, OSType kind, ConstStringPtr name, ConstStringPtr number) override;
    bool AddPhone(OSType kind, ConstStringPtr name, ConstStringPtr number) override;
    bool RemovePhoneAt(std::int64_t index) override;
    std::int64_t CountEmails() override;
    bool GetEmailAt(std::int64_t index, OSType& kind, StringPtr name, StringPtr address) override;
    bool SetEmailAt(std::int64_t index, OSType kind, ConstStringPtr name, ConstStringPtr address) override;
    bool AddEmail(OSType kind, ConstStringPtr name, ConstStringPtr address) override;
    bool RemoveEmailAt(std::int64_t index) override;

private:
    friend class CPSOAPAddressBook;

    // The document's "entry", or null.
    std::unique_ptr<CPXMLNode> Element() const;
    // An address handed out over a copy of one of the entry's "address" elements.
    bool HandOut(const CPXMLNode& element, std::unique_ptr<CPAddressBookAddress>& address);
    // The first "address" whose attribute of that exact name holds the text, ignoring case and
    // diacritics.
    bool FindAddress(const char* attribute, ConstStringPtr text, std::unique_ptr<CPAddressBookAddress>& address);
    void ReadItems();

    CPSOAPAddressBook& mSOAPBook;
    std::unique_ptr<CPXMLDocument> mDocument;
    OSType mKind = 0;
    CPSOAPAddressBookChanges mChanges;
    CPArray_T<CPSOAPAddressBookPhone> mPhones{5};
    CPArray_T<CPSOAPAddressBookEmail> mEmails{5};
};

class CPSOAPAddressBookAddress : public CPAddressBookAddress {
public:
    // A new address of that type, which the entry gets at its first Save.
    CPSOAPAddressBookAddress(CPSOAPAddressBook& book, CPSOAPAddressBookEntry& entry, OSType type);
    // Over a copy of one of the entry's "address" elements.
    CPSOAPAddressBookAddress(CPSOAPAddressBook& book, CPSOAPAddressBookEntry& entry,
                             std::unique_ptr<CPXMLDocument> document);
    ~CPSOAPAddressBookAddress() override;

    // What the server gave; pending changes are not read.
    bool GetField(OSType field, StringPtr text) override;
    bool SetField(OSType field, ConstStringPtr text) override;
    bool Save() override;

private:
    friend class CPSOAPAddressBook;

    std::unique_ptr<CPXMLNode> Element() const;
    // The type the document gives (when it gives a known one), else the one held.
    OSType GetType();
    // The document's "name", empty without one.
    void GetLabel(StringPtr label) const;

    CPSOAPAddressBook& mSOAPBook;
    CPSOAPAddressBookEntry& mSOAPEntry;
    std::unique_ptr<CPXMLDocument> mDocument;
    OSType mType = 0;
    CPSOAPAddressBookChanges mChanges;
};

class CPSOAPAddressBookEvent : public CPAddressBookEvent {
public:
    explicit CPSOAPAddressBookEvent(CPSOAPAddressBook& book);
    ~CPSOAPAddressBookEvent() override;

    CPAddressBookRef GetRef() override;
    bool GetField(OSType field, StringPtr text) override;
    bool SetField(OSType field, ConstStringPtr text) override;
    // Adds the event again each time, with the changes made since the last Save.
    bool Save() override;

private:
    friend class CPSOAPAddressBook;

    std::unique_ptr<CPXMLNode> Element() const;

    CPSOAPAddressBook& mSOAPBook;
    std::unique_ptr<CPXMLDocument> mDocument;
    CPSOAPAddressBookChanges mChanges;
};
