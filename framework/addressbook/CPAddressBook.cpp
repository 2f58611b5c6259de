/*
 * Supplies the fallback behaviour of an address book whose store supports nothing: operations
 * answer false, 0 or an empty text, and a binding overrides those it can carry out. A few defaults
 * do real work on top of the virtual calls: ids are the reference written in decimal and read
 * back, and setting a phone or an e-mail searches the existing items before adding one. That
 * search is written once and reaches the phone or e-mail methods through a table of member
 * pointers. A binding that supplies the count, get, set and add operations therefore gets the
 * "change or add" methods without writing them.
 */
#include "framework/addressbook/CPAddressBook.h"

#include "framework/foundation/text/CPPString.h"

#include <array>
#include <string>
#include <utility>

namespace {

// The names new phones and e-mails get, Mac Roman.
constexpr std::array<std::pair<OSType, const char*>, 5> kPhoneKindNames = {{
    {ab_code::kWork, "T\x8El travail"},
    {ab_code::kHome, "T\x8El personel"},
    {ab_code::kMobile, "Portable"},
    {ab_code::kWorkFax, "Fax travail"},
    {ab_code::kHomeFax, "Fax personel"},
}};
// Two kinds only: any other, such as kMobile, gets an empty name from GetEmailKindName although
// the phone table knows it.
constexpr std::array<std::pair<OSType, const char*>, 2> kEmailKindNames = {{
    {ab_code::kWork, "Email travail"},
    {ab_code::kHome, "Email personnel"},
}};

// N lets the two tables, of 5 and 2 rows, share this lookup. `name` needs room for the longest
// text plus its length byte.
template <std::size_t N>
StringPtr KindName(const std::array<std::pair<OSType, const char*>, N>& table, OSType kind, StringPtr name) {
    // A Pascal string starts with its length, so this makes the answer empty when no row matches,
    // as for kOffice.
    name[0] = 0;
    // The codes within a table are distinct, so at most one row is copied even though the loop
    // runs to the end.
    for (const auto& [code, text] : table)
        if (code == kind)
            CPPString::FromCString(text).CopyTo(name);
    return name;
}

// A 64-bit reference takes up to 20 characters with its sign, so `id` needs at least 21 bytes with
// the length byte. Reference 42 gives "42".
StringPtr RefText(CPAddressBookRef ref, StringPtr id) {
    // The temporary std::string lives until the end of the whole statement, so its c_str() is
    // still valid when the text is copied.
    CPPString::FromCString(std::to_string(ref).c_str()).CopyTo(id);
    return id;
}

// The phones' and the e-mails' operations, so that one algorithm sets either.
struct ItemOperations {
    std::int64_t (CPAddressBookEntry::*count)();
    bool (CPAddressBookEntry::*get)(std::int64_t, OSType&, StringPtr, StringPtr);
    bool (CPAddressBookEntry::*set)(std::int64_t, OSType, ConstStringPtr, ConstStringPtr);
    bool (CPAddressBookEntry::*add)(OSType, ConstStringPtr, ConstStringPtr);
    StringPtr (CPAddressBookEntry::*kindName)(OSType, StringPtr);
};

constexpr ItemOperations kPhoneOperations = {&CPAddressBookEntry::CountPhones, &CPAddressBookEntry::GetPhoneAt,
                                             &CPAddressBookEntry::SetPhoneAt, &CPAddressBookEntry::AddPhone,
                                             &CPAddressBookEntry::GetPhoneKindName};
constexpr ItemOperations kEmailOperations = {&CPAddressBookEntry::CountEmails, &CPAddressBookEntry::GetEmailAt,
                                             &CPAddressBookEntry::SetEmailAt, &CPAddressBookEntry::AddEmail,
                                             &CPAddressBookEntry::GetEmailKindName};

// Changes the first item of the kind (and of the name, when one is given, ignoring case and
// diacritics) or adds one, named after its kind when no name is given.
bool SetItem(CPAddressBookEntry& entry, const ItemOperations& operations, OSType kind, ConstStringPtr name,
             ConstStringPtr value) {
    // Counting once is enough, since the loop returns right after its first change.
    const std::int64_t count = (entry.*operations.count)();
    for (std::int64_t index = 1; index <= count; ++index) {
        OSType itemKind = 0;
        Str255 itemName = {0};
        Str255 itemValue = {0};
        // An item that cannot be read is passed over like one of another kind; it doesn't end the
        // search.
        if (!(entry.*operations.get)(index, itemKind, itemName, itemValue) || itemKind != kind)
            continue;
        // Without a name the first item of the kind is taken, and its own name is handed back so
        // that only the value changes.
        if (name == nullptr)
            return (entry.*operations.set)(index, kind, itemName, value);
        // The caller's spelling replaces the stored one: "Bureau" given for an item named "bureau"
        // renames it. A failed set is returned as it is, with no attempt to add instead.
        if (EqualPStrings(itemName, name, false))
            return (entry.*operations.set)(index, kind, name, value);
    }
    // An empty name is still a name: it is added as given, and only a null one is replaced by the
    // kind's.
    if (name != nullptr)
        return (entry.*operations.add)(kind, name, value);
    // Left unset because the kindName operation fills it; an override must do so too, even for a
    // kind it doesn't know.
    Str255 kindName;
    return (entry.*operations.add)(kind, (entry.*operations.kindName)(kind, kindName), value);
}

}  // namespace

// ---- CPAddressBook ------------------------------------------------------------------------------

CPAddressBook::~CPAddressBook() = default;

bool CPAddressBook::Open(ConstStringPtr, ConstStringPtr) {
    return false;
}

void CPAddressBook::Close() {}

// With a count of 0, a caller looping from 1 to the count never asks for an entry.
std::int64_t CPAddressBook::CountEntries(OSType) {
    return 0;
}

// The out parameters are left untouched, so `ref` and `entry` keep whatever they held before the
// call.
bool CPAddressBook::GetEntryAt(OSType, std::int64_t, CPAddressBookRef&, std::unique_ptr<CPAddressBookEntry>*) {
    return false;
}

// The reverse of GetId: "42" gives 42. True says only that the text was converted, not that such
// an entry exists; GetEntry tells that. A binding whose ids aren't decimal references must
// override this together with GetId.
bool CPAddressBook::FindEntryRef(ConstStringPtr id, CPAddressBookRef& ref) {
    ref = PStringToNum(id);
    return true;
}

bool CPAddressBook::GetEntry(CPAddressBookRef, std::unique_ptr<CPAddressBookEntry>&) {
    return false;
}

bool CPAddressBook::NewEntry(OSType, std::unique_ptr<CPAddressBookEntry>&) {
    return false;
}

bool CPAddressBook::RemoveEntry(CPAddressBookRef) {
    return false;
}

bool CPAddressBook::SelectEntries(OSType, std::unique_ptr<CPAddressBookSelection>&, std::int64_t) {
    return false;
}

bool CPAddressBook::SearchEntries(OSType, OSType, OSType, ConstStringPtr, std::unique_ptr<CPAddressBookSelection>&,
                                  std::int64_t) {
    return false;
}

bool CPAddressBook::NewEvent(std::unique_ptr<CPAddressBookEvent>&) {
    return false;
}

bool CPAddressBook::LinkEntries(CPAddressBookRef, CPAddressBookRef) {
    return false;
}

// False can mean "not linked" as well as "not supported"; the caller cannot tell which.
bool CPAddressBook::TestLink(CPAddressBookRef, CPAddressBookRef) {
    return false;
}

bool CPAddressBook::GetLinkedEntries(CPAddressBookRef, std::unique_ptr<CPAddressBookSelection>&) {
    return false;
}

bool CPAddressBook::PickEntry(OSType, CPAddressBookRef&) {
    return false;
}

// ---- CPAddressBookSelection ---------------------------------------------------------------------

CPAddressBookSelection::~CPAddressBookSelection() = default;

std::int64_t CPAddressBookSelection::Count() {
    return 0;
}

bool CPAddressBookSelection::GetAt(std::int64_t, CPAddressBookRef&, std::unique_ptr<CPAddressBookEntry>*) {
    return false;
}

// ---- CPAddressBookEntry -------------------------------------------------------------------------

CPAddressBookEntry::~CPAddressBookEntry() = default;

// GetRef is virtual, so a binding that overrides it alone gets matching id texts.
StringPtr CPAddressBookEntry::GetId(StringPtr id) {
    return RefText(GetRef(), id);
}

CPAddressBookRef CPAddressBookEntry::GetRef() {
    return 0;
}

// 0 is neither kPerson nor kCompany, so a caller testing for one of them must allow for neither.
OSType CPAddressBookEntry::GetKind() {
    return 0;
}

// Nothing is returned, so a caller can learn that the kind was not taken only by reading GetKind
// again.
void CPAddressBookEntry::SetKind(OSType) {}

bool CPAddressBookEntry::GetField(OSType, StringPtr) {
    return false;
}

bool CPAddressBookEntry::SetField(OSType, ConstStringPtr) {
    return false;
}

bool CPAddressBookEntry::Save() {
    return false;
}

std::int64_t CPAddressBookEntry::CountAddresses() {
    return 0;
}

bool CPAddressBookEntry::GetAddressAt(std::int64_t, std::unique_ptr<CPAddressBookAddress>&) {
    return false;
}

// Not built on CountAddresses and GetAddressAt, unlike the phone setters on theirs: a binding must
// override this search and the one by name separately.
bool CPAddressBookEntry::GetAddressByKind(OSType, std::unique_ptr<CPAddressBookAddress>&) {
    return false;
}

bool CPAddressBookEntry::GetAddressByName(ConstStringPtr, std::unique_ptr<CPAddressBookAddress>&) {
    return false;
}

bool CPAddressBookEntry::NewAddress(OSType, std::unique_ptr<CPAddressBookAddress>&) {
    return false;
}

bool CPAddressBookEntry::RemoveAddressAt(std::int64_t) {
    return false;
}

std::int64_t CPAddressBookEntry::CountPhones() {
    return 0;
}

bool CPAddressBookEntry::GetPhoneAt(std::int64_t, OSType&, StringPtr, StringPtr) {
    return false;
}

bool CPAddressBookEntry::SetPhoneAt(std::int64_t, OSType, ConstStringPtr, ConstStringPtr) {
    return false;
}

// With no override beneath it, the count is 0 and AddPhone refuses, so the answer is false like
// the other defaults.
bool CPAddressBookEntry::SetPhone(OSType kind, ConstStringPtr name, ConstStringPtr number) {
    return SetItem(*this, kPhoneOperations, kind, name, number);
}

bool CPAddressBookEntry::SetPhoneByKind(OSType kind, ConstStringPtr number) {
    return SetItem(*this, kPhoneOperations, kind, nullptr, number);
}

bool CPAddressBookEntry::AddPhone(OSType, ConstStringPtr, ConstStringPtr) {
    return false;
}

bool CPAddressBookEntry::RemovePhoneAt(std::int64_t) {
    return false;
}

StringPtr CPAddressBookEntry::GetPhoneKindName(OSType kind, StringPtr name) {
    return KindName(kPhoneKindNames, kind, name);
}

std::int64_t CPAddressBookEntry::CountEmails() {
    return 0;
}

bool CPAddressBookEntry::GetEmailAt(std::int64_t, OSType&, StringPtr, StringPtr) {
    return false;
}

bool CPAddressBookEntry::SetEmailAt(std::int64_t, OSType, ConstStringPtr, ConstStringPtr) {
    return false;
}

bool CPAddressBookEntry::SetEmail(OSType kind, ConstStringPtr name, ConstStringPtr address) {
    return SetItem(*this, kEmailOperations, kind, name, address);
}

bool CPAddressBookEntry::SetEmailByKind(OSType kind, ConstStringPtr address) {
    return SetItem(*this, kEmailOperations, kind, nullptr, address);
}

bool CPAddressBookEntry::AddEmail(OSType, ConstStringPtr, ConstStringPtr) {
    return false;
}

bool CPAddressBookEntry::RemoveEmailAt(std::int64_t) {
    return false;
}

StringPtr CPAddressBookEntry::GetEmailKindName(OSType kind, StringPtr name) {
    return KindName(kEmailKindNames, kind, name);
}

bool CPAddressBookEntry::ClearNote() {
    return false;
}

bool CPAddressBookEntry::SetNote(ConstStringPtr) {
    return false;
}

bool CPAddressBookEntry::AddToNote(ConstStringPtr, bool) {
    return false;
}

// ---- CPAddressBookAddress -----------------------------------------------------------------------

CPAddressBookAddress::~CPAddressBookAddress() = default;

bool CPAddressBookAddress::GetField(OSType, StringPtr) {
    return false;
}

bool CPAddressBookAddress::SetField(OSType, ConstStringPtr) {
    return false;
}

bool CPAddressBookAddress::Save() {
    return false;
}

// ---- CPAddressBookEvent -------------------------------------------------------------------------

CPAddressBookEvent::~CPAddressBookEvent() = default;

// Follows the binding's GetRef as an entry's id does, but the book has no call that turns an
// event's id back into a reference.
StringPtr CPAddressBookEvent::GetId(StringPtr id) {
    return RefText(GetRef(), id);
}

CPAddressBookRef CPAddressBookEvent::GetRef() {
    return 0;
}

bool CPAddressBookEvent::GetField(OSType, StringPtr) {
    return false;
}

bool CPAddressBookEvent::SetField(OSType, ConstStringPtr) {
    return false;
}

bool CPAddressBookEvent::Save() {
    return false;
}
