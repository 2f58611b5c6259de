/*
 * Serves the address-book interface from the user's contact book on the Mac. The book hands out
 * entries and selections over the platform's records; references are the addresses of those
 * records. An entry keeps changed texts in a pending map and its phones, e-mails and addresses in
 * working lists, and its Save writes the texts, phones and e-mails to the record before saving the
 * book. An address object edits its own copy and puts it back into the entry's list at its own
 * Save. The book must be opened first, since without it lookups fail and counts are 0.
 */
#include "framework/addressbook/MacAppleAddressBook.h"

#include "framework/foundation/text/CPPString.h"
#include "platform/text/TextServices.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <span>
#include <string_view>

using platform::ContactItem;
using platform::ContactList;
using platform::ContactText;

namespace {

// How the interface's kinds meet the vCard types. A label is of the first kind whose types it
// all holds (a work fax before a work phone); a new item of the kind is written with `label`.
struct LabelKind {
    OSType kind;
    // Comma-separated types that must all be present; the label may hold more, so "work" also
    // accepts "work,voice".
    const char* types;
    const char* label;
    const char* displayName;  // Mac Roman
};

// The order decides between overlapping rows: "work,fax" also satisfies "work", so the fax rows
// have to stay above the plain ones. A label with both "cell" and "work" counts as a mobile for
// the same reason.
constexpr LabelKind kPhoneLabels[] = {
    {ab_code::kWorkFax, "work,fax", "work,fax", "Fax travail"},
    {ab_code::kHomeFax, "home,fax", "home,fax", "Fax"},
    {ab_code::kMobile, "cell", "cell", "Portable"},
    {ab_code::kWork, "work", "work,voice", "Tel travail"},
    {ab_code::kHome, "home", "home,voice", "Tel"},
};
constexpr LabelKind kEmailLabels[] = {
    {ab_code::kWork, "work", "work", "Email"},
    {ab_code::kHome, "home", "home", "Email"},
};
// There is no row for an office: NewAddress and GetAddressByKind translate between kOffice and the
// work label. The display names stay empty because GetItemAt, which reads them, is used for phones
// and e-mails only.
constexpr LabelKind kAddressLabels[] = {
    {ab_code::kWork, "work", "work", ""},
    {ab_code::kHome, "home", "home", ""},
};

std::span<const LabelKind> LabelsOf(ContactList list) {
    switch (list) {
    case ContactList::kPhones:
        return kPhoneLabels;
    case ContactList::kEmails:
        return kEmailLabels;
    case ContactList::kAddresses:
        break;
    }
    return kAddressLabels;
}

// "home,voice" gives the set {home, voice}: the comma at 4 ends the first type, five characters
// are dropped, and the last type takes what is left. An empty label gives an empty set.
std::set<std::string> TypesOf(std::string_view label) {
    std::set<std::string> types;
    while (!label.empty()) {
        const std::size_t comma = label.find(',');
        types.emplace(label.substr(0, comma));
        label.remove_prefix(comma == std::string_view::npos ? label.size() : comma + 1);
    }
    return types;
}

// For "work,voice,pref" the fax rows fail for want of "fax", the mobile row for want of "cell",
// and the "work" row matches, giving kWork. Types are compared with their case. A label that fits
// no row gives null, which callers must expect.
const LabelKind* KindOfLabel(ContactList list, const std::string& label) {
    const std::set<std::string> types = TypesOf(label);
    for (const LabelKind& entry : LabelsOf(list)) {
        const std::set<std::string> needed = TypesOf(entry.types);
        // std::includes needs both ranges sorted, which the sets guarantee.
        if (std::includes(types.begin(), types.end(), needed.begin(), needed.end()))
            return &entry;
    }
    return nullptr;
}

// The way back, for writing: null means that the list has no row for that kind, and the callers
// that add or change items then fail without touching anything.
const LabelKind* LabelOfKind(ContactList list, OSType kind) {
    for (const LabelKind& entry : LabelsOf(list))
        if (entry.kind == kind)
            return &entry;
    return nullptr;
}

// A null text counts as empty, so setting a field to null clears it.
std::string Utf8(ConstStringPtr text) {
    return text != nullptr ? platform::PStringToUtf8(text) : std::string();
}

void ToPString(const std::string& utf8, StringPtr text) {
    platform::Utf8ToPString(utf8.data(), utf8.size(), text);
}

// The reference is the record's address, 0 for none. It stays meaningful only as long as the book
// holds the record, so GetEntry checks that before using one.
CPAddressBookRef RefOf(const platform::ContactRecord* record) {
    return reinterpret_cast<CPAddressBookRef>(record);
}

// The fields an entry reads and writes; the SIREN number is written only.
bool TextOfField(OSType field, ContactText& which, bool writing) {
    switch (field) {
    case ab_code::kLastName:
        which = ContactText::kLastName;
        return true;
    case ab_code::kFirstName:
        which = ContactText::kFirstName;
        return true;
    case ab_code::kCompanyName:
        which = ContactText::kOrganization;
        return true;
    case ab_code::kWeb:
        which = ContactText::kHomePage;
        return true;
    case ab_code::kSiren:
        which = ContactText::kSiren;
        // Reading is refused even while a new number is pending, because GetField asks with
        // writing false.
        return writing;
    default:
        return false;
    }
}

// The number of characters of a UTF-8 text.
std::size_t CharacterCount(const std::string& utf8) {
    // Counts the bytes that do not continue a character, those not of the form 10xxxxxx. "é" is C3
    // A9: C3 counts, A9 does not, giving 1.
    return static_cast<std::size_t>(
        std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// A street's lines: the first, the second, and the rest (which may hold further line feeds).
struct StreetLines {
    CPPString lines[3];
};

// The length byte of a Pascal string ends at 255, hence the clamp; pieces of a street are already
// within it, as the street itself is a Pascal string.
CPPString Piece(std::string_view text) {
    Str255 piece;
    piece[0] = static_cast<unsigned char>(std::min<std::size_t>(text.size(), 255));
    std::memcpy(piece + 1, text.data(), piece[0]);
    return CPPString::FromPString(piece);
}

// Split at the first two line feeds.
StreetLines SplitStreet(ConstStringPtr street) {
    StreetLines split;
    // For "12 Main\nBldg A\nFloor 2\nDoor 5" the line feeds found are at 7 and 14, so the lines
    // are "12 Main", then 14 - 7 - 1 = 6 characters "Bldg A", then "Floor 2\nDoor 5" as the rest.
    const std::string_view text(reinterpret_cast<const char*>(street + 1), street[0]);
    const std::size_t first = text.find('\n');
    const std::size_t second = first == std::string_view::npos ? first : text.find('\n', first + 1);
    split.lines[0] = Piece(text.substr(0, first));
    // With only one line feed the count passed is npos, and the second line takes everything after
    // it.
    if (first != std::string_view::npos)
        split.lines[1] = Piece(text.substr(first + 1, second == std::string_view::npos ? second : second - first - 1));
    if (second != std::string_view::npos)
        split.lines[2] = Piece(text.substr(second + 1));
    return split;
}

// An empty second line keeps its line feed when a third follows: "A", "" and "C" give "A\n\nC",
// which splits back into the same lines. Empty lines at the end leave no line feed behind. The
// result is cut at 255 bytes.
CPPString JoinStreet(const StreetLines& split) {
    const CPPString newline = CPPString::FromCString("\n");
    CPPString street = split.lines[0];
    if (split.lines[1].Length() > 0 || split.lines[2].Length() > 0)
        street = CPPString::ConcatTruncated(CPPString::ConcatTruncated(street, newline, 255), split.lines[1], 255);
    if (split.lines[2].Length() > 0)
        street = CPPString::ConcatTruncated(CPPString::ConcatTruncated(street, newline, 255), split.lines[2], 255);
    return street;
}

// The index into StreetLines::lines; callers test for a negative value to recognise parts that are
// not split.
int StreetLine(OSType field) {
    switch (field) {
    case ab_code::kStreet:
        return 0;
    case ab_code::kStreet2:
        return 1;
    case ab_code::kStreet3:
        return 2;
    default:
        return -1;
    }
}

// The three street fields share one stored part, which GetField and SetField then split by line.
// Null marks a field that an address does not keep here.
const char* AddressPart(OSType field) {
    switch (field) {
    case ab_code::kStreet:
    case ab_code::kStreet2:
    case ab_code::kStreet3:
        return platform::kContactStreet;
    case ab_code::kAddressCity:
        return platform::kContactCity;
    case ab_code::kState:
        return platform::kContactState;
    case ab_code::kAddressZip:
        return platform::kContactZip;
    case ab_code::kCountry:
        return platform::kContactCountry;
    default:
        return nullptr;
    }
}

}  // namespace

// ---- MacAppleAddressBook ------------------------------------------------------------------------

MacAppleAddressBook::~MacAppleAddressBook() = default;

OSType MacAppleAddressBook::GetKind() {
    return ab_code::kSystemBook;
}

OSType MacAppleAddressBook::GetEntryModel() {
    return ab_code::kPersonOrCompany;
}

bool MacAppleAddressBook::IsAvailable() {
    return true;
}

// The user's own book needs no account, so both arguments are ignored. When opening fails the book
// stays null and the other calls refuse their work.
bool MacAppleAddressBook::Open(ConstStringPtr, ConstStringPtr) {
    mBook = platform::ContactBook::OpenUserBook();
    return mBook != nullptr;
}

void MacAppleAddressBook::Close() {
    mBook.reset();
}

std::int64_t MacAppleAddressBook::CountEntries(OSType) {
    return mBook != nullptr ? static_cast<std::int64_t>(mBook->GetRecords().size()) : 0;
}

bool MacAppleAddressBook::GetEntryAt(OSType, std::int64_t index, CPAddressBookRef& ref,
                                     std::unique_ptr<CPAddressBookEntry>* entry) {
    // Indexes start at 1: with three records, 3 reads element 2, while 0 and 4 fail. A closed book
    // counts 0 entries, so this test also keeps the null book from being used.
    if (index < 1 || index > CountEntries(0))
        return false;
    platform::ContactRecord* record = mBook->GetRecords()[static_cast<std::size_t>(index - 1)];
    ref = RefOf(record);
    if (entry != nullptr)
        *entry = std::make_unique<MacAppleAddressBookEntry>(*this, *record);
    return true;
}

bool MacAppleAddressBook::FindEntryRef(ConstStringPtr id, CPAddressBookRef& ref) {
    if (mBook == nullptr || id == nullptr)
        return false;
    // True means that the search was made, not that it matched; the caller finds out by passing
    // the reference on to GetEntry, which refuses 0.
    ref = RefOf(mBook->FindUid(Utf8(id)));
    return true;
}

bool MacAppleAddressBook::GetEntry(CPAddressBookRef ref, std::unique_ptr<CPAddressBookEntry>& entry) {
    // A reference is read only when the book holds that contact: an id no longer there gives 0.
    auto* record = reinterpret_cast<platform::ContactRecord*>(ref);
    if (mBook == nullptr || record == nullptr || !mBook->Contains(record))
        return false;
    entry = std::make_unique<MacAppleAddressBookEntry>(*this, *record);
    return true;
}

bool MacAppleAddressBook::NewEntry(OSType, std::unique_ptr<CPAddressBookEntry>& entry) {
    if (mBook == nullptr)
        return false;
    // The entry owns the new record until its first Save adds it to the book; an entry dropped
    // before that takes the record with it. The kind asked for is not used, so a company needs
    // SetKind.
    entry = std::make_unique<MacAppleAddressBookEntry>(*this, mBook->NewRecord());
    return true;
}

bool MacAppleAddressBook::RemoveEntry(CPAddressBookRef ref) {
    return mBook != nullptr && mBook->Remove(reinterpret_cast<platform::ContactRecord*>(ref));
}

bool MacAppleAddressBook::SelectEntries(OSType, std::unique_ptr<CPAddressBookSelection>& selection, std::int64_t) {
    if (mBook == nullptr)
        return false;
    // The selection has its own list of record pointers, so records that join the book later do
    // not show up in it. Filter and limit are ignored.
    selection = std::make_unique<MacAppleAddressBookSelection>(*this, mBook->GetRecords());
    return true;
}

bool MacAppleAddressBook::SearchEntries(OSType, OSType field, OSType comparison, ConstStringPtr value,
                                        std::unique_ptr<CPAddressBookSelection>& selection, std::int64_t) {
    platform::ContactSearchField searched;
    // Only these five fields can be searched; zip and city use the entry's codes, not those of an
    // address. A refused search leaves the caller's selection as it was.
    switch (field) {
    case ab_code::kLastName:
        searched = platform::ContactSearchField::kLastName;
        break;
    case ab_code::kFirstName:
        searched = platform::ContactSearchField::kFirstName;
        break;
    case ab_code::kCompanyName:
        searched = platform::ContactSearchField::kOrganization;
        break;
    case ab_code::kZip:
        searched = platform::ContactSearchField::kZip;
        break;
    case ab_code::kCity:
        searched = platform::ContactSearchField::kCity;
        break;
    default:
        return false;
    }
    // Searches for "contains" and "ends with" are refused, not approximated.
    if (comparison != ab_code::kEqual && comparison != ab_code::kBeginsWith)
        return false;
    if (mBook == nullptr)
        return false;
    const auto compared =
        comparison == ab_code::kEqual ? platform::ContactComparison::kEqual : platform::ContactComparison::kBeginsWith;
    selection = std::make_unique<MacAppleAddressBookSelection>(*this, mBook->Search(searched, compared, Utf8(value)));
    return true;
}

bool MacAppleAddressBook::Save() {
    return mBook != nullptr && mBook->Save();
}

bool MacAppleAddressBook::GetMe(CPAddressBookRef& ref) {
    ref = 0;
    return true;
}

// ---- MacAppleAddressBookSelection ---------------------------------------------------------------

MacAppleAddressBookSelection::MacAppleAddressBookSelection(MacAppleAddressBook& book,
                                                           std::vector<platform::ContactRecord*> records)
    : CPAddressBookSelection(book), mAppleBook(book), mRecords(std::move(records)) {}

MacAppleAddressBookSelection::~MacAppleAddressBookSelection() = default;

std::int64_t MacAppleAddressBookSelection::Count() {
    return static_cast<std::int64_t>(mRecords.size());
}

// A fresh entry is made at each call, so two entries got for the same index do not see each
// other's unsaved changes.
bool MacAppleAddressBookSelection::GetAt(std::int64_t index, CPAddressBookRef& ref,
                                         std::unique_ptr<CPAddressBookEntry>* entry) {
    if (index < 1 || index > Count())
        return false;
    platform::ContactRecord* record = mRecords[static_cast<std::size_t>(index - 1)];
    ref = RefOf(record);
    if (entry != nullptr)
        *entry = std::make_unique<MacAppleAddressBookEntry>(mAppleBook, *record);
    return true;
}

// ---- MacAppleAddressBookEntry -------------------------------------------------------------------

MacAppleAddressBookEntry::MacAppleAddressBookEntry(MacAppleAddressBook& book, platform::ContactRecord& record)
    : CPAddressBookEntry(book), mAppleBook(book), mRecord(&record) {
    // The working lists are copies: edits go to them and reach the record only through Store. All
    // three lists draw on the same counter, so an identifier is unique within the entry.
    for (ContactList list : {ContactList::kPhones, ContactList::kEmails, ContactList::kAddresses})
        for (const ContactItem& item : record.GetItems(list))
            Append(list, item);
}

// mRecord has to be initialised before mNewRecord, while the parameter still holds the record;
// after the move get() would give null. The pointer remains in use once Save has passed ownership
// to the book.
MacAppleAddressBookEntry::MacAppleAddressBookEntry(MacAppleAddressBook& book,
                                                   std::unique_ptr<platform::ContactRecord> record)
    : CPAddressBookEntry(book), mAppleBook(book), mRecord(record.get()), mNewRecord(std::move(record)) {}

MacAppleAddressBookEntry::~MacAppleAddressBookEntry() = default;

// The item keeps the number that is returned, and the counter then moves on: at 4, the item gets 4
// and the next one 5. Numbers are not reused after a removal, so an address object cannot hit a
// different item. They must not be negative, since that marks an unsaved address.
int MacAppleAddressBookEntry::Append(ContactList list, ContactItem item) {
    Working(list).push_back({std::move(item), mNextIdentifier});
    return mNextIdentifier++;
}

// Replaces the record's whole list, so items removed from the working list disappear from the
// record too. The identifiers stay behind, as they mean something only to this entry.
void MacAppleAddressBookEntry::Store(ContactList list) {
    std::vector<ContactItem> items;
    for (const MacAppleAddressBookItem& working : Working(list))
        items.push_back(working.item);
    mRecord->SetItems(list, std::move(items));
}

StringPtr MacAppleAddressBookEntry::GetId(StringPtr id) {
    ToPString(mRecord->GetUid(), id);
    return id;
}

CPAddressBookRef MacAppleAddressBookEntry::GetRef() {
    return RefOf(mRecord);
}

OSType MacAppleAddressBookEntry::GetKind() {
    return mRecord->IsCompany() ? ab_code::kCompany : ab_code::kPerson;
}

// Unlike the text fields this changes the record at once, and GetKind sees it before any Save.
// Every kind but kCompany makes a person.
void MacAppleAddressBookEntry::SetKind(OSType kind) {
    mRecord->SetCompany(kind == ab_code::kCompany);
}

// Unsaved text wins over the record's, so several additions to the note before a Save build on
// each other. A text the record lacks comes back empty.
std::string MacAppleAddressBookEntry::CurrentText(ContactText which) const {
    const auto pending = mPending.find(which);
    if (pending != mPending.end())
        return pending->second;
    std::string text;
    mRecord->GetText(which, text);
    return text;
}

bool MacAppleAddressBookEntry::GetField(OSType field, StringPtr text) {
    ContactText which;
    if (!TextOfField(field, which, false))
        return false;
    std::string value;
    const auto pending = mPending.find(which);
    // A field cleared but not yet saved succeeds with empty text, whereas one that is neither
    // pending nor in the record fails.
    if (pending != mPending.end())
        value = pending->second;
    else if (!mRecord->GetText(which, value))
        return false;
    ToPString(value, text);
    return true;
}

bool MacAppleAddressBookEntry::SetField(OSType field, ConstStringPtr text) {
    ContactText which;
    if (!TextOfField(field, which, true))
        return false;
    // One value is kept per field, so a later change replaces the earlier one; the record is
    // untouched until Save.
    mPending[which] = Utf8(text);
    return true;
}

bool MacAppleAddressBookEntry::Save() {
    // The record is filled before a new one is added, so what joins the book is already complete.
    for (const auto& [which, text] : mPending)
        mRecord->SetText(which, text);
    mPending.clear();
    Store(ContactList::kPhones);
    Store(ContactList::kEmails);
    // Only the first successful pass finds a record to add; the move leaves mNewRecord null, and
    // later Saves do not add it twice. If the book is closed Save fails, but the entry keeps the
    // record with the changes already in it.
    if (mNewRecord != nullptr) {
        platform::ContactBook* book = mAppleBook.GetContactBook();
        if (book == nullptr)
            return false;
        book->Add(std::move(mNewRecord));
    }
    return mAppleBook.Save();
}

std::int64_t MacAppleAddressBookEntry::CountAddresses() {
    return static_cast<std::int64_t>(Working(ContactList::kAddresses).size());
}

bool MacAppleAddressBookEntry::HandOut(const MacAppleAddressBookItem& item,
                                       std::unique_ptr<CPAddressBookAddress>& address) {
    // The address object gets copies of the label and parts, and the identifier to find the item
    // again. It also refers back to this entry and therefore must not outlive it.
    address = std::make_unique<MacAppleAddressBookAddress>(mAppleBook, *this, item.identifier, item.item.label,
                                                           item.item.address);
    return true;
}

bool MacAppleAddressBookEntry::GetAddressAt(std::int64_t index, std::unique_ptr<CPAddressBookAddress>& address) {
    if (index < 1 || index > CountAddresses())
        return false;
    return HandOut(Working(ContactList::kAddresses)[static_cast<std::size_t>(index - 1)], address);
}

bool MacAppleAddressBookEntry::GetAddressByKind(OSType kind, std::unique_ptr<CPAddressBookAddress>& address) {
    for (const MacAppleAddressBookItem& item : Working(ContactList::kAddresses)) {
        const LabelKind* label = KindOfLabel(ContactList::kAddresses, item.item.label);
        if (label == nullptr)
            continue;
        // The work address of a company is presented as its office. For a company, kOffice finds
        // the label "work" and kWork finds nothing; for a person it is the other way round. The
        // first match is handed out.
        OSType itemKind = label->kind;
        if (itemKind == ab_code::kWork && GetKind() == ab_code::kCompany)
            itemKind = ab_code::kOffice;
        if (itemKind == kind)
            return HandOut(item, address);
    }
    return false;
}

bool MacAppleAddressBookEntry::GetAddressByName(ConstStringPtr name, std::unique_ptr<CPAddressBookAddress>& address) {
    for (const MacAppleAddressBookItem& item : Working(ContactList::kAddresses)) {
        Str255 label;
        ToPString(item.item.label, label);
        // The whole label is compared, not its single types: "Work" finds "work" but not
        // "work,pref". A null name finds nothing.
        if (name != nullptr && EqualPStrings(label, name, false))
            return HandOut(item, address);
    }
    return false;
}

bool MacAppleAddressBookEntry::NewAddress(OSType kind, std::unique_ptr<CPAddressBookAddress>& address) {
    // An office is written with the work label, whether the entry is a person or a company.
    const LabelKind* label = LabelOfKind(ContactList::kAddresses, kind == ab_code::kOffice ? ab_code::kWork : kind);
    if (label == nullptr)
        return false;
    // The identifier -1 says that the entry has no such item yet; CountAddresses does not include
    // it until the address's own Save.
    address = std::make_unique<MacAppleAddressBookAddress>(mAppleBook, *this, -1, label->label,
                                                           platform::ContactAddress());
    return true;
}

bool MacAppleAddressBookEntry::RemoveItemAt(ContactList list, std::int64_t index) {
    Items& items = Working(list);
    if (index < 1 || index > static_cast<std::int64_t>(items.size()))
        return false;
    // Later items move down by one index but keep their identifiers, so address objects already
    // handed out still find theirs.
    items.erase(items.begin() + (index - 1));
    return true;
}

bool MacAppleAddressBookEntry::GetItemAt(ContactList list, std::int64_t index, OSType& kind, StringPtr name,
                                         StringPtr text) {
    const Items& items = Working(list);
    if (index < 1 || index > static_cast<std::int64_t>(items.size()))
        return false;
    const ContactItem& item = items[static_cast<std::size_t>(index - 1)].item;
    // Such an item is still counted, so a caller going through the indexes should skip a failure
    // rather than stop at it.
    if (item.value.empty() || item.label.empty())
        return false;
    const LabelKind* label = KindOfLabel(list, item.label);
    // A label that fits no row still gives the item, with kind 0 and the label itself as its name.
    kind = label != nullptr ? label->kind : 0;
    if (label != nullptr)
        CPPString::FromCString(label->displayName).CopyTo(name);
    else
        ToPString(item.label, name);
    ToPString(item.value, text);
    return true;
}

bool MacAppleAddressBookEntry::SetItemAt(ContactList list, std::int64_t index, OSType kind, ConstStringPtr text) {
    const LabelKind* label = LabelOfKind(list, kind);
    Items& items = Working(list);
    if (label == nullptr || index < 1 || index > static_cast<std::int64_t>(items.size()))
        return false;
    ContactItem& item = items[static_cast<std::size_t>(index - 1)].item;
    // The label is replaced as a whole: a work phone labelled "work,voice,pref" comes out as
    // "work,voice". The identifier and position stay.
    item.label = label->label;
    item.value = Utf8(text);
    return true;
}

bool MacAppleAddressBookEntry::AddItem(ContactList list, OSType kind, ConstStringPtr text) {
    // An empty text succeeds without adding anything, as GetItemAt would not return such an item;
    // this comes before the kind is checked, so an unknown kind passes too.
    if (text == nullptr || text[0] == 0)
        return true;
    const LabelKind* label = LabelOfKind(list, kind);
    if (label == nullptr)
        return false;
    ContactItem item;
    item.label = label->label;
    item.value = Utf8(text);
    Append(list, std::move(item));
    return true;
}

bool MacAppleAddressBookEntry::RemoveAddressAt(std::int64_t index) {
    return RemoveItemAt(ContactList::kAddresses, index);
}

std::int64_t MacAppleAddressBookEntry::CountPhones() {
    return static_cast<std::int64_t>(Working(ContactList::kPhones).size());
}

bool MacAppleAddressBookEntry::GetPhoneAt(std::int64_t index, OSType& kind, StringPtr name, StringPtr number) {
    return GetItemAt(ContactList::kPhones, index, kind, name, number);
}

// The name is ignored here and in the other phone and e-mail setters, since GetItemAt derives it
// from the label.
bool MacAppleAddressBookEntry::SetPhoneAt(std::int64_t index, OSType kind, ConstStringPtr, ConstStringPtr number) {
    return SetItemAt(ContactList::kPhones, index, kind, number);
}

bool MacAppleAddressBookEntry::AddPhone(OSType kind, ConstStringPtr, ConstStringPtr number) {
    return AddItem(ContactList::kPhones, kind, number);
}

bool MacAppleAddressBookEntry::RemovePhoneAt(std::int64_t index) {
    return RemoveItemAt(ContactList::kPhones, index);
}

StringPtr MacAppleAddressBookEntry::GetPhoneKindName(OSType kind, StringPtr name) {
    const LabelKind* label = LabelOfKind(ContactList::kPhones, kind);
    // Gives the label that a new item would be written with, such as "work,voice" for kWork, not
    // the display name of GetPhoneAt. An unknown kind gives an empty text.
    ToPString(label != nullptr ? label->label : "", name);
    return name;
}

std::int64_t MacAppleAddressBookEntry::CountEmails() {
    return static_cast<std::int64_t>(Working(ContactList::kEmails).size());
}

bool MacAppleAddressBookEntry::GetEmailAt(std::int64_t index, OSType& kind, StringPtr name, StringPtr address) {
    return GetItemAt(ContactList::kEmails, index, kind, name, address);
}

bool MacAppleAddressBookEntry::SetEmailAt(std::int64_t index, OSType kind, ConstStringPtr, ConstStringPtr address) {
    return SetItemAt(ContactList::kEmails, index, kind, address);
}

bool MacAppleAddressBookEntry::AddEmail(OSType kind, ConstStringPtr, ConstStringPtr address) {
    return AddItem(ContactList::kEmails, kind, address);
}

bool MacAppleAddressBookEntry::RemoveEmailAt(std::int64_t index) {
    return RemoveItemAt(ContactList::kEmails, index);
}

StringPtr MacAppleAddressBookEntry::GetEmailKindName(OSType kind, StringPtr name) {
    const LabelKind* label = LabelOfKind(ContactList::kEmails, kind);
    ToPString(label != nullptr ? label->label : "", name);
    return name;
}

bool MacAppleAddressBookEntry::ClearNote() {
    // An empty text is recorded instead of dropping the pending one, which would let the record's
    // old note show again.
    mPending[ContactText::kNote] = std::string();
    return true;
}

bool MacAppleAddressBookEntry::SetNote(ConstStringPtr text) {
    mPending[ContactText::kNote] = Utf8(text);
    return true;
}

bool MacAppleAddressBookEntry::AddToNote(ConstStringPtr text, bool first) {
    const std::string current = CurrentText(ContactText::kNote);
    const std::string added = Utf8(text);
    // "Call" added to "Paid" gives "Paid\nCall", or "Call\nPaid" with first set. A note of fewer
    // than two characters is replaced, and counting characters rather than bytes makes a lone
    // accented letter fall under that too.
    if (CharacterCount(current) >= 2)
        mPending[ContactText::kNote] = first ? added + "\n" + current : current + "\n" + added;
    else
        mPending[ContactText::kNote] = added;
    return true;
}

// ---- MacAppleAddressBookAddress -----------------------------------------------------------------

MacAppleAddressBookAddress::MacAppleAddressBookAddress(MacAppleAddressBook& book, MacAppleAddressBookEntry& entry,
                                                       int identifier, std::string label,
                                                       platform::ContactAddress value)
    : CPAddressBookAddress(book, entry),
      mAppleBook(book),
      mAppleEntry(entry),
      mIdentifier(identifier),
      mLabel(std::move(label)),
      mValue(std::move(value)) {}

MacAppleAddressBookAddress::~MacAppleAddressBookAddress() = default;

bool MacAppleAddressBookAddress::GetField(OSType field, StringPtr text) {
    const char* part = AddressPart(field);
    // An unknown field and a part the address does not hold both end up at end() and fail alike.
    const auto found = part != nullptr ? mValue.find(part) : mValue.end();
    if (found == mValue.end())
        return false;
    Str255 value;
    ToPString(found->second, value);
    const int line = StreetLine(field);
    if (line < 0) {
        CPPString::FromPString(value).CopyTo(text);
        return true;
    }
    // The third line alone, without the lines after it.
    const CPPString wanted = SplitStreet(value).lines[line];
    // Splitting again turns a rest such as "Floor 2\nDoor 5" into "Floor 2". The first two lines
    // contain no line feed, so for them this changes nothing. A line the street lacks gives empty
    // text and success.
    SplitStreet(wanted).lines[0].CopyTo(text);
    return true;
}

bool MacAppleAddressBookAddress::SetField(OSType field, ConstStringPtr text) {
    const char* part = AddressPart(field);
    if (part == nullptr)
        return false;
    const CPPString given = CPPString::FromPString(text != nullptr ? text : CPPString().GetPtr());
    const int line = StreetLine(field);
    const auto street = mValue.find(part);
    if (line < 0 || street == mValue.end()) {
        mValue[part] = Utf8(given);
        return true;
    }
    Str255 value;
    ToPString(street->second, value);
    // Only the chosen line changes: with "12 Main\nBldg A", setting kStreet3 to "Floor 2" gives
    // "12 Main\nBldg A\nFloor 2". Setting the third line replaces everything after the second line
    // feed, further lines included.
    StreetLines split = SplitStreet(value);
    split.lines[line] = given;
    street->second = Utf8(JoinStreet(split));
    return true;
}

bool MacAppleAddressBookAddress::Save() {
    MacAppleAddressBookEntry::Items& addresses = mAppleEntry.Working(ContactList::kAddresses);
    if (mIdentifier >= 0) {
        // Found by identifier because positions shift when items are removed. If the entry has
        // dropped this address since, Save fails and does not bring it back.
        const auto found =
            std::find_if(addresses.begin(), addresses.end(),
                         [&](const MacAppleAddressBookItem& item) { return item.identifier == mIdentifier; });
        if (found == addresses.end())
            return false;
        found->item.label = mLabel;
        found->item.address = mValue;
    } else {
        ContactItem item;
        item.label = mLabel;
        item.address = mValue;
        // Keeping the new identifier makes the next Save update this item instead of appending a
        // second one.
        mIdentifier = mAppleEntry.Append(ContactList::kAddresses, std::move(item));
    }
    // Writes all the entry's addresses, not just this one, so earlier removals go along. For an
    // entry that has not been saved yet this only fills its record, which joins the book at the
    // entry's own Save.
    mAppleEntry.Store(ContactList::kAddresses);
    return mAppleBook.Save();
}
