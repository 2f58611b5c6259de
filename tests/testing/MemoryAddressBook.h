/*
 * Hands out working copies of stored records: a book finds an entry by its numeric ref and wraps a
 * copy, whose edits reach the store when its Save runs. Notes and addresses take a shorter path
 * and update the stored entry directly. Selections hold refs, not entries, and load an entry only
 * when asked for it. Books, entries, addresses and events keep plain references to the store, and
 * an address also to the entry it came from, so those must outlive them. Positions count from 1 in
 * the interface and from 0 in the vectors; text crosses it as length-prefixed strings of at most
 * 255 bytes.
 */
#pragma once
// An address book kept in memory, a binding of the address-book interface for the tests and the
// fuzz targets: entries with their fields, phones, e-mails, addresses and note, the links made
// between them and the events saved, in a store that outlives the book objects made over it. The
// store chooses the book's entry model, whether it keeps events, and which saves fail; it counts
// the books released. Header only, so that a fuzz target uses it without the test libraries.

#include "framework/addressbook/CPAddressBook.h"
#include "framework/foundation/text/CPPString.h"
#include "model/context/AddressBookServices.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace testing_addressbook {

// Reads a string whose first byte is its length and whose characters follow, without a terminator:
// the bytes 2, 'h', 'i' give "hi". A null pointer reads as empty text.
inline std::string BookText(ConstStringPtr text) {
    return text == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

// The reverse of BookText. The caller's buffer needs room for the length byte and up to 255
// characters, 256 bytes in all.
inline void ToBookText(const std::string& text, StringPtr out) {
    // The length has to fit in one byte, so longer text is cut: 300 bytes are written as their
    // first 255.
    const std::size_t length = std::min<std::size_t>(text.size(), 255);
    out[0] = static_cast<unsigned char>(length);
    std::copy_n(text.begin(), length, out + 1);
}

struct MemoryItem {
    OSType kind = 0;
    std::string name;
    std::string value;
};

struct MemoryAddress {
    OSType kind = 0;
    std::map<OSType, std::string> fields;
};

// Used both for the records in the store and for the copies that entry objects edit. A ref of 0
// marks an entry not yet saved.
struct MemoryEntry {
    CPAddressBookRef ref = 0;
    OSType kind = ab_code::kPerson;
    std::map<OSType, std::string> fields;
    std::vector<MemoryItem> phones;
    std::vector<MemoryItem> emails;
    std::vector<MemoryAddress> addresses;
    std::string note;
};

struct MemoryBookStore {
    OSType model = ab_code::kPersonOrCompany;
    bool keepsEvents = false;
    bool opens = true;
    bool failEntrySave = false;
    bool failAddressSave = false;
    bool givesAddresses = true;
    // Entries stay in the order they were added, which is also the order of search results.
    std::vector<MemoryEntry> entries;
    std::vector<std::map<OSType, std::string>> events;
    // Person, company.
    std::vector<std::pair<CPAddressBookRef, CPAddressBookRef>> links;
    // Starts at 1 so that 0 stays free to mean "not saved". Add and the first Save of a new entry
    // both take their number here.
    CPAddressBookRef nextRef = 1;
    int released = 0;
    // "filter field comparison value limit", one per search.
    std::vector<std::string> searches;

    // The returned reference points into the vector, so the next Add or the save of a new entry
    // may invalidate it. Keep the ref number rather than the reference.
    MemoryEntry& Add(OSType kind, std::map<OSType, std::string> fields, std::vector<MemoryAddress> addresses = {}) {
        MemoryEntry entry;
        entry.ref = nextRef++;
        entry.kind = kind;
        entry.fields = std::move(fields);
        entry.addresses = std::move(addresses);
        entries.push_back(std::move(entry));
        return entries.back();
    }
    // A linear search; null when no entry has that ref. The pointer is good only until the vector
    // grows.
    MemoryEntry* Find(CPAddressBookRef ref) {
        for (MemoryEntry& entry : entries)
            if (entry.ref == ref)
                return &entry;
        return nullptr;
    }
    static std::string Id(CPAddressBookRef ref) { return std::to_string(ref); }
};

// Writes the code's four bytes as characters, highest byte first: 0x41424344 gives "ABCD".
inline std::string FourText(OSType code) {
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8)
        text += static_cast<char>((code >> shift) & 0xFF);
    return text;
}

// The refs are fixed when the search runs, while the entries are read from the store at GetAt, so
// later saves show in them.
class MemoryBookSelection : public CPAddressBookSelection {
public:
    MemoryBookSelection(CPAddressBook& book, std::vector<CPAddressBookRef> refs)
        : CPAddressBookSelection(book), mRefs(std::move(refs)) {}
    std::int64_t Count() override { return static_cast<std::int64_t>(mRefs.size()); }
    bool GetAt(std::int64_t index, CPAddressBookRef& ref, std::unique_ptr<CPAddressBookEntry>* entry) override {
        if (index < 1 || index > Count())
            return false;
        ref = mRefs[static_cast<std::size_t>(index - 1)];
        // With a null `entry` the caller wants just the ref, and no copy is made. Otherwise the
        // result is that of the lookup, false if the ref is no longer in the store.
        return entry == nullptr || GetBook().GetEntry(ref, *entry);
    }

private:
    std::vector<CPAddressBookRef> mRefs;
};

class MemoryBookEntry;

class MemoryBookAddress : public CPAddressBookAddress {
public:
    // `index` from 0 into the entry's addresses; -1 for a new one.
    MemoryBookAddress(CPAddressBook& book, MemoryBookEntry& entry, MemoryBookStore& store, int index,
                      MemoryAddress value);
    bool GetField(OSType field, StringPtr text) override {
        const auto found = mValue.fields.find(field);
        // Cleared before the lookup result is tested, so a caller that ignores the false still
        // reads empty text. A field stored as empty counts as absent.
        text[0] = 0;
        if (found == mValue.fields.end() || found->second.empty())
            return false;
        ToBookText(found->second, text);
        return true;
    }
    bool SetField(OSType field, ConstStringPtr text) override {
        mValue.fields[field] = BookText(text);
        return true;
    }
    bool Save() override;

private:
    // The entry object that takes the address at Save; it must still be alive then.
    MemoryBookEntry& mMemoryEntry;
    MemoryBookStore& mStore;
    // Position in the entry's addresses, from 0. TakeAddress changes it from -1 to the real
    // position at the first save, so a second Save replaces the address instead of adding another.
    int mIndex;
    MemoryAddress mValue;
};

// A working copy of an entry, written into the store at Save.
class MemoryBookEntry : public CPAddressBookEntry {
public:
    MemoryBookEntry(CPAddressBook& book, MemoryBookStore& store, MemoryEntry copy)
        : CPAddressBookEntry(book), mStore(store), mEntry(std::move(copy)) {}

    StringPtr GetId(StringPtr id) override {
        // An unsaved entry has an empty id; a saved one has its ref in decimal, which FindEntryRef
        // reads back.
        ToBookText(mEntry.ref == 0 ? std::string() : MemoryBookStore::Id(mEntry.ref), id);
        return id;
    }
    CPAddressBookRef GetRef() override { return mEntry.ref; }
    OSType GetKind() override { return mEntry.kind; }
    void SetKind(OSType kind) override { mEntry.kind = kind; }
    bool GetField(OSType field, StringPtr text) override {
        text[0] = 0;
        const auto found = mEntry.fields.find(field);
        if (found == mEntry.fields.end() || found->second.empty())
            return false;
        ToBookText(found->second, text);
        return true;
    }
    bool SetField(OSType field, ConstStringPtr text) override {
        mEntry.fields[field] = BookText(text);
        return true;
    }
    bool Save() override {
        // Tested before anything changes, so a refused save uses up no ref and leaves the store as
        // it was.
        if (mStore.failEntrySave)
            return false;
        if (mEntry.ref == 0) {
            // The ref is set before the push so that the stored copy carries it too. This first
            // save also stores addresses already taken into the working copy.
            mEntry.ref = mStore.nextRef++;
            mStore.entries.push_back(mEntry);
            return true;
        }
        // Fails for an entry no longer in the store rather than adding it again.
        MemoryEntry* stored = mStore.Find(mEntry.ref);
        if (stored == nullptr)
            return false;
        // Addresses are saved on their own.
        std::vector<MemoryAddress> addresses = stored->addresses;
        *stored = mEntry;
        // Puts back the list that the whole-entry assignment has just replaced. Fields, phones,
        // e-mails and note do come from this copy, so the last copy saved wins over changes made
        // in the store meanwhile.
        stored->addresses = std::move(addresses);
        return true;
    }

    std::int64_t CountAddresses() override { return static_cast<std::int64_t>(mEntry.addresses.size()); }
    bool GetAddressAt(std::int64_t index, std::unique_ptr<CPAddressBookAddress>& address) override {
        if (index < 1 || index > CountAddresses())
            return false;
        const auto at = static_cast<int>(index - 1);
        address = std::make_unique<MemoryBookAddress>(GetBook(), *this, mStore, at,
                                                      mEntry.addresses[static_cast<std::size_t>(at)]);
        return true;
    }
    bool NewAddress(OSType kind, std::unique_ptr<CPAddressBookAddress>& address) override {
        if (!mStore.givesAddresses)
            return false;
        MemoryAddress value;
        value.kind = kind;
        // The -1 makes the address's Save append it; until then neither the entry nor the store
        // knows of it.
        address = std::make_unique<MemoryBookAddress>(GetBook(), *this, mStore, -1, value);
        return true;
    }

    std::int64_t CountPhones() override { return static_cast<std::int64_t>(mEntry.phones.size()); }
    bool GetPhoneAt(std::int64_t index, OSType& kind, StringPtr name, StringPtr number) override {
        return GetItem(mEntry.phones, index, kind, name, number);
    }
    bool SetPhoneAt(std::int64_t index, OSType kind, ConstStringPtr name, ConstStringPtr number) override {
        return SetItem(mEntry.phones, index, kind, name, number);
    }
    bool AddPhone(OSType kind, ConstStringPtr name, ConstStringPtr number) override {
        mEntry.phones.push_back({kind, BookText(name), BookText(number)});
        return true;
    }
    std::int64_t CountEmails() override { return static_cast<std::int64_t>(mEntry.emails.size()); }
    bool GetEmailAt(std::int64_t index, OSType& kind, StringPtr name, StringPtr address) override {
        return GetItem(mEntry.emails, index, kind, name, address);
    }
    bool SetEmailAt(std::int64_t index, OSType kind, ConstStringPtr name, ConstStringPtr address) override {
        return SetItem(mEntry.emails, index, kind, name, address);
    }
    bool AddEmail(OSType kind, ConstStringPtr name, ConstStringPtr address) override {
        mEntry.emails.push_back({kind, BookText(name), BookText(address)});
        return true;
    }
    // A note is written at once into a stored entry.
    bool AddToNote(ConstStringPtr text, bool first) override {
        const std::string line = BookText(text);
        std::string& note = mEntry.note;
        // Lines are separated by a carriage return and `first` puts the new one on top: adding "b"
        // to "a" gives "b\ra" with it and "a\rb" without. An empty note takes the line alone, with
        // no separator.
        note = note.empty() ? line : first ? line + "\r" + note : note + "\r" + line;
        if (MemoryEntry* stored = mStore.Find(mEntry.ref))
            stored->note = note;
        return true;
    }

    // The address saved, in the working copy as in the store.
    void TakeAddress(int& index, const MemoryAddress& value) {
        auto& addresses = mEntry.addresses;
        // A new address is appended and its index handed back through the reference: with two
        // addresses already there, -1 becomes 2.
        if (index < 0 || static_cast<std::size_t>(index) >= addresses.size()) {
            addresses.push_back(value);
            index = static_cast<int>(addresses.size() - 1);
        } else {
            addresses[static_cast<std::size_t>(index)] = value;
        }
        if (MemoryEntry* stored = mStore.Find(mEntry.ref))
            stored->addresses = addresses;
    }

private:
    static bool GetItem(const std::vector<MemoryItem>& items, std::int64_t index, OSType& kind, StringPtr name,
                        StringPtr value) {
        if (index < 1 || index > static_cast<std::int64_t>(items.size()))
            return false;
        const MemoryItem& item = items[static_cast<std::size_t>(index - 1)];
        kind = item.kind;
        ToBookText(item.name, name);
        ToBookText(item.value, value);
        return true;
    }
    static bool SetItem(std::vector<MemoryItem>& items, std::int64_t index, OSType kind, ConstStringPtr name,
                        ConstStringPtr value) {
        if (index < 1 || index > static_cast<std::int64_t>(items.size()))
            return false;
        // Replaces kind, name and value together. Like the additions, this stays in the working
        // copy until Save.
        items[static_cast<std::size_t>(index - 1)] = {kind, BookText(name), BookText(value)};
        return true;
    }

    MemoryBookStore& mStore;
    MemoryEntry mEntry;
};

// Defined after MemoryBookEntry because the constructor and Save need that class complete.
inline MemoryBookAddress::MemoryBookAddress(CPAddressBook& book, MemoryBookEntry& entry, MemoryBookStore& store,
                                            int index, MemoryAddress value)
    : CPAddressBookAddress(book, entry), mMemoryEntry(entry), mStore(store), mIndex(index), mValue(std::move(value)) {}

inline bool MemoryBookAddress::Save() {
    if (mStore.failAddressSave)
        return false;
    mMemoryEntry.TakeAddress(mIndex, mValue);
    return true;
}

class MemoryBookEvent : public CPAddressBookEvent {
public:
    MemoryBookEvent(CPAddressBook& book, MemoryBookStore& store) : CPAddressBookEvent(book), mStore(store) {}
    bool SetField(OSType field, ConstStringPtr text) override {
        mFields[field] = BookText(text);
        return true;
    }
    bool Save() override {
        // Appends a copy of the fields, so saving the same event twice records two events.
        mStore.events.push_back(mFields);
        return true;
    }

private:
    MemoryBookStore& mStore;
    std::map<OSType, std::string> mFields;
};

class MemoryAddressBook : public CPAddressBook {
public:
    explicit MemoryAddressBook(MemoryBookStore& store, OSType kind = ab_code::kSystemBook)
        : mStore(store), mKind(kind) {}
    // Writes to the store, which therefore has to be destroyed after its books.
    ~MemoryAddressBook() override { ++mStore.released; }

    OSType GetKind() override { return mKind; }
    OSType GetEntryModel() override { return mStore.model; }
    bool IsAvailable() override { return true; }
    bool Open(ConstStringPtr, ConstStringPtr) override { return mStore.opens; }
    bool FindEntryRef(ConstStringPtr id, CPAddressBookRef& ref) override {
        ref = 0;
        const std::string text = BookText(id);
        // Digits only, and 18 at most: the largest 64-bit signed value has 19, so the conversion
        // below can neither throw nor overflow.
        if (text.empty() || text.size() > 18 || !std::all_of(text.begin(), text.end(), [](char c) {
                return std::isdigit(static_cast<unsigned char>(c)) != 0;
            }))
            return false;
        ref = static_cast<CPAddressBookRef>(std::stoll(text));
        // An id that is well formed but unknown returns false with the parsed number left in
        // `ref`; a malformed one leaves 0.
        return mStore.Find(ref) != nullptr;
    }
    bool GetEntry(CPAddressBookRef ref, std::unique_ptr<CPAddressBookEntry>& entry) override {
        MemoryEntry* stored = mStore.Find(ref);
        if (stored == nullptr)
            return false;
        entry = std::make_unique<MemoryBookEntry>(*this, mStore, *stored);
        return true;
    }
    bool NewEntry(OSType kind, std::unique_ptr<CPAddressBookEntry>& entry) override {
        MemoryEntry fresh;
        fresh.kind = kind;
        entry = std::make_unique<MemoryBookEntry>(*this, mStore, fresh);
        return true;
    }
    bool SelectEntries(OSType filter, std::unique_ptr<CPAddressBookSelection>& selection,
                       std::int64_t limit) override {
        mStore.searches.push_back(FourText(filter) + " all " + std::to_string(limit));
        return Select(filter, limit, [](const MemoryEntry&) { return true; }, selection);
    }
    bool SearchEntries(OSType filter, OSType field, OSType comparison, ConstStringPtr value,
                       std::unique_ptr<CPAddressBookSelection>& selection, std::int64_t limit) override {
        const std::string wanted = Lower(BookText(value));
        // Recorded before the comparison is checked, so a search that is refused appears in the
        // log too, with the value in its original case.
        mStore.searches.push_back(FourText(filter) + " " + FourText(field) + " " + FourText(comparison) + " " +
                                  BookText(value) + " " + std::to_string(limit));
        if (comparison != ab_code::kBeginsWith)
            return false;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test that ignores case: "par" fits "Paris" but not "Le Paris". An empty value fits
        // whatever text the field holds.
        const auto begins = [&wanted](const std::string& text) { return Lower(text).rfind(wanted, 0) == 0; };
        return Select(filter, limit,
                      [&](const MemoryEntry& entry) {
                          // These two fields belong to addresses, not to the entry, and one
                          // matching address is enough.
                          if (field == ab_code::kZip || field == ab_code::kCity) {
                              for (const MemoryAddress& address : entry.addresses)
                                  if (const auto found = address.fields.find(field);
                                      found != address.fields.end() && begins(found->second))
                                      return true;
                              return false;
                          }
                          const auto found = entry.fields.find(field);
                          return found != entry.fields.end() && begins(found->second);
                      },
                      selection);
    }
    bool NewEvent(std::unique_ptr<CPAddressBookEvent>& event) override {
        if (!mStore.keepsEvents)
            return false;
        event = std::make_unique<MemoryBookEvent>(*this, mStore);
        return true;
    }
    bool LinkEntries(CPAddressBookRef person, CPAddressBookRef company) override {
        MemoryEntry* personEntry = mStore.Find(person);
        // Both entries must exist before anything is recorded.
        if (personEntry == nullptr || mStore.Find(company) == nullptr)
            return false;
        mStore.links.emplace_back(person, company);
        // Written to the stored entry only. Copies taken earlier don't show it, and saving one of
        // them puts its own fields back, so fetch the person again after linking.
        personEntry->fields[ab_code::kCompanyId] = MemoryBookStore::Id(company);
        return true;
    }

private:
    template <typename Test>
    bool Select(OSType filter, std::int64_t limit, Test test, std::unique_ptr<CPAddressBookSelection>& selection) {
        std::vector<CPAddressBookRef> refs;
        for (const MemoryEntry& entry : mStore.entries) {
            // A limit of 0 or less means no limit. With a limit of 2, the loop stops once two refs
            // are collected.
            if (limit > 0 && static_cast<std::int64_t>(refs.size()) >= limit)
                break;
            // Kind fits when the filter takes all kinds, when it takes persons and companies and
            // the entry is either, or when it equals the entry's kind.
            const bool kindFits = filter == ab_code::kAll ||
                                  (filter == ab_code::kPersonOrCompanyFilter &&
                                   (entry.kind == ab_code::kPerson || entry.kind == ab_code::kCompany)) ||
                                  entry.kind == filter;
            if (kindFits && test(entry))
                refs.push_back(entry.ref);
        }
        selection = std::make_unique<MemoryBookSelection>(*this, std::move(refs));
        return true;
    }
    static std::string Lower(std::string text) {
        for (char& c : text)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    }

    MemoryBookStore& mStore;
    OSType mKind;
};

// Makes the books over two stores: the system's and the remote one.
class MemoryBookMaker : public CPAddressBookMaker {
public:
    std::unique_ptr<CPAddressBook> MakeSystemAddressBook() override {
        return std::make_unique<MemoryAddressBook>(system, ab_code::kSystemBook);
    }
    std::unique_ptr<CPAddressBook> MakeSOAPAddressBook(ConstStringPtr, ConstStringPtr, ConstStringPtr, ConstStringPtr,
                                                       ConstStringPtr) override {
        // The connection arguments are ignored; each call makes a new book over the same remote
        // store.
        return std::make_unique<MemoryAddressBook>(remote, ab_code::kSOAPBook);
    }

    // Public so that a test can fill them and read them back. The books refer to them, so the
    // maker must outlive the books it made.
    MemoryBookStore system;
    MemoryBookStore remote;
};

}  // namespace testing_addressbook
