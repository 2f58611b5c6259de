/*
 * Talks to a remote address book over SOAP: a command is built as an XML query, sent as the
 * "query" parameter of one method, and the XML in the "answer" parameter is read back. Exchange is
 * the path the commands take; its callers supply one callback that fills the query and one that
 * reads the answer. Results are copied out of the answer into documents held by selections,
 * entries, addresses and events, because the answer ends with the exchange. Setters on fields
 * collect changes locally until Save sends them, and a successful save installs the server's copy
 * and empties the list of changes. Whether an entry or address has a document decides if Save adds
 * or updates it.
 */
#include "framework/addressbook/CPSOAPAddressBook.h"

#include "framework/addressbook/CPSOAPAddressBookQuery.h"
#include "framework/foundation/core/CPMemory.h"
#include "framework/foundation/core/CPPrompts.h"
#include "framework/foundation/core/SystemHelpers.h"
#include "framework/foundation/io/CPMemoryStream.h"
#include "framework/foundation/text/CPPString.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <string>
#include <string_view>

namespace {

using soap_ab::AddNode;
using soap_ab::AddNumber;
using soap_ab::AddText;
using soap_ab::ElementNamed;

constexpr char kMethodName[] = "soap_AB";
// The escape \x8E is the e with an acute accent in Mac Roman. It ends where it should because the
// next letter, "p", is not a hexadecimal digit; a letter from a to f there would be read as part
// of the escape.
constexpr char kUnreadableAnswer[] = "Impossible de comprendre la r\x8Eponse en provenance du serveur !";

// The fields an entry reads back from its element: the zip code and city are only written.
constexpr std::array kReadableEntryFields = {ab_code::kWeb,          ab_code::kVATNumber, ab_code::kTradeRegister,
                                             ab_code::kEstablishment, ab_code::kCompanyId, ab_code::kCompanyName,
                                             ab_code::kGender,       ab_code::kSiret,     ab_code::kSiren,
                                             ab_code::kFirstName,    ab_code::kLastName};
// The type is only written.
constexpr std::array kReadableEventFields = {ab_code::kEventAmount, ab_code::kEventDate, ab_code::kEventNote,
                                             ab_code::kEventCompany, ab_code::kEventPerson};

// User name and password travel in every query: never in the clear.
CPPString SecureAddress(ConstStringPtr address) {
    constexpr std::string_view kPlain = "http://";
    // A Pascal string keeps its length in byte 0 and its text from byte 1, so the view needs no
    // terminator.
    const std::string_view text(reinterpret_cast<const char*>(address + 1), address[0]);
    // The length is tested first because std::equal reads seven characters from the address,
    // whatever its real length.
    const bool plain = text.size() >= kPlain.size() &&
                       std::equal(kPlain.begin(), kPlain.end(), text.begin(),
                                  [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
    // An address with another scheme, or none, passes through unchanged.
    if (!plain)
        return CPPString::FromPString(address);
    return CPPString::ConcatTruncated(CPPString::FromCString("https://"),
                                      CPPString::FromSubstring(address, static_cast<int>(kPlain.size()) + 1, 255), 255);
}

// Copies the length byte and the used characters, not the whole buffer. The destination needs room
// for source[0] + 1 bytes, at most 256, which a Str255 has; what lay behind the text in the
// destination stays there.
void CopyText(ConstStringPtr source, StringPtr destination) {
    std::memcpy(destination, source, std::size_t{source[0]} + 1);
}

// The number a reference travels as.
std::int32_t Number(CPAddressBookRef ref) {
    // Ids are sent as 32-bit numbers, so a reference has to fit in that range to reach the server
    // unchanged.
    return static_cast<std::int32_t>(ref);
}

// The kind filter of a search as "query" elements, person first.
void AddQueries(CPXMLWriterNode& search, OSType filter, std::int64_t limit,
                const std::function<void(CPXMLWriterNode& query)>& fill = nullptr) {
    // Two filter codes mean both kinds. With either of them the loop writes two elements; with
    // kPerson or kCompany it writes one.
    const bool all = filter == ab_code::kAll || filter == ab_code::kPersonOrCompanyFilter;
    for (const auto& [kind, name] : {std::pair{ab_code::kPerson, "person"}, std::pair{ab_code::kCompany, "company"}}) {
        if (!all && filter != kind)
            continue;
        // The limit goes on each element separately. A filter for both kinds with a limit of 20
        // gives a person query with limit="20" and a company query with limit="20", not one limit
        // shared between them. A limit of 0 means that the attribute is left out.
        CPXMLWriterNode& query = AddNode(search, "query");
        soap_ab::AddAttribute(query, "kind", name);
        if (limit != 0)
            soap_ab::AddAttribute(query, "limit", std::to_string(limit).c_str());
        // Runs once per element written, so a search condition is repeated for the person and for
        // the company query.
        if (fill)
            fill(query);
    }
}

// The element's "id" read as a number; false without one.
bool ReadId(const CPXMLNode& element, CPAddressBookRef& ref) {
    Str255 id;
    // Without an "id" the caller's reference keeps its old value, so callers test the result or
    // set a default beforehand.
    if (!soap_ab::AttributeOf(element, "id", false, id))
        return false;
    ref = PStringToNum(id);
    return true;
}

// The text of the child that a field names, as the server gave it.
bool ReadFieldOf(const CPXMLNode* element, std::span<const soap_ab::Word> table, std::span<const OSType> readable,
                 OSType field, StringPtr text) {
    // A null element stands for an object that has no server copy yet. A field outside the
    // readable list is refused before its name is looked up, even if the table can name it for
    // writing.
    if (element == nullptr || std::find(readable.begin(), readable.end(), field) == readable.end())
        return false;
    std::unique_ptr<CPXMLNode> child = soap_ab::ChildNamed(*element, soap_ab::NameOf(table, field));
    Str255 value = {0};
    // An empty child counts as a missing one. The text goes through a local buffer, so the
    // caller's buffer is left alone whenever the result is false.
    if (child == nullptr || !child->GetText(value) || value[0] == 0)
        return false;
    CopyText(value, text);
    return true;
}

// A pending change first, else the element's child.
bool ReadField(const CPSOAPAddressBookChanges& changes, const CPXMLNode* element,
               std::span<const soap_ab::Word> table, std::span<const OSType> readable, OSType field, StringPtr text) {
    // The pending change is looked up without regard to the readable list, so a field that is
    // otherwise just written, such as the zip code, can be read back between SetField and a
    // successful Save. A pending empty text also wins and gives true, whereas an empty text from
    // the server gives false.
    return changes.Find(field, text) || ReadFieldOf(element, table, readable, field, text);
}

// Accepts a change only if the table has a name for the field. AddChanges relies on this when it
// looks the name up again without testing for null, so an object has to be recorded and sent with
// the same table.
bool RecordField(CPSOAPAddressBookChanges& changes, std::span<const soap_ab::Word> table, OSType field,
                 ConstStringPtr text) {
    if (soap_ab::NameOf(table, field) == nullptr)
        return false;
    // A null text is recorded as an empty one. That is still a change, and it hides the server's
    // value wherever ReadField is used.
    changes.Record(field, text != nullptr ? text : CPPString().GetPtr());
    return true;
}

// Writes the pending changes as properties in the order in which their fields were first recorded.
// Fields that were not touched do not appear in the query.
void AddChanges(CPXMLWriterNode& parent, const CPSOAPAddressBookChanges& changes,
                std::span<const soap_ab::Word> table) {
    for (std::uint32_t index = 1; index <= changes.GetCount(); ++index) {
        CPSOAPAddressBookChange change;
        changes.GetItem(index, change);
        soap_ab::AddProperty(parent, soap_ab::NameOf(table, change.code), change.value);
    }
}

// A save's answer: its "entry" becomes the object's content and the changes are sent.
bool TakeEntry(const CPXMLNode& answer, std::unique_ptr<CPXMLDocument>& document, CPSOAPAddressBookChanges* changes) {
    // The nodes belong to the answer being read, which is gone once Exchange returns, so the
    // object gets a document of its own instead of a node.
    std::unique_ptr<CPXMLNode> element = ElementNamed(answer, "entry");
    std::unique_ptr<CPXMLDocument> copy = element != nullptr ? soap_ab::CopyOf(*element) : nullptr;
    if (copy == nullptr)
        return false;
    // The document is replaced and the changes dropped only after the copy has succeeded. After a
    // failed save the object still has its old content and its pending changes, and Save can be
    // called again.
    document = std::move(copy);
    // Callers pass null when there is nothing to clear: GetEntry has just made the copy, and
    // SetAddress has not sent the entry's own changes.
    if (changes != nullptr)
        changes->RemoveAll();
    return true;
}

// Gives null both for an object without a document and for a document without an "entry", so
// callers have one case to test.
std::unique_ptr<CPXMLNode> EntryOf(const CPXMLDocument* document) {
    return document != nullptr ? ElementNamed(*document, "entry") : nullptr;
}

// The "id" of a copied "entry"; 0 without one.
CPAddressBookRef EntryRefOf(const CPXMLDocument* document) {
    const std::unique_ptr<CPXMLNode> entry = EntryOf(document);
    // ReadId leaves its argument alone when there is no id, so this 0 is what a missing one
    // returns.
    CPAddressBookRef ref = 0;
    if (entry != nullptr)
        ReadId(*entry, ref);
    return ref;
}

// The phones' and the e-mails' lists: a kind, a name and a text each.
template <typename Item>
bool GetItemAt(const CPArray_T<Item>& items, Str255 Item::*text, std::int64_t index, OSType& kind, StringPtr name,
               StringPtr value) {
    // Positions count from 1, as in the arrays themselves: with three items, 1 to 3 are valid,
    // while 0 and 4 give false and leave the outputs as they were. The test comes before the cast,
    // which would turn a negative index into a large one.
    if (index < 1 || index > items.GetCount())
        return false;
    Item item;
    items.GetItem(static_cast<std::uint32_t>(index), item);
    kind = item.kind;
    CopyText(item.name, name);
    // The pointer to member picks the field that differs between the two item types, the phone's
    // number or the e-mail's address, so that one template serves both lists.
    CopyText(item.*text, value);
    return true;
}

// Builds an item from the caller's texts, with null taken as an empty text for the name and for
// the value alike. SetItemAt and the Add methods go through here and so treat null the same way.
template <typename Item>
Item MakeItem(Str255 Item::*text, OSType kind, ConstStringPtr name, ConstStringPtr value) {
    Item item;
    item.kind = kind;
    CPPString::FromPString(name != nullptr ? name : CPPString().GetPtr()).CopyTo(item.name);
    CPPString::FromPString(value != nullptr ? value : CPPString().GetPtr()).CopyTo(item.*text);
    return item;
}

// Replaces the whole item: kind, name and text are all overwritten, so a caller who wants to
// change one of them reads the others first and passes them back.
template <typename Item>
bool SetItemAt(CPArray_T<Item>& items, Str255 Item::*text, std::int64_t index, OSType kind, ConstStringPtr name,
               ConstStringPtr value) {
    if (index < 1 || index > items.GetCount())
        return false;
    items.SetItem(static_cast<std::uint32_t>(index), MakeItem(text, kind, name, value));
    return true;
}

// The later items move up by one, so a loop that removes several should run from the last position
// to the first.
template <typename Item>
bool RemoveItemAt(CPArray_T<Item>& items, std::int64_t index) {
    if (index < 1 || index > items.GetCount())
        return false;
    items.RemoveItemAt(static_cast<std::uint32_t>(index));
    return true;
}

// The items of an answer's entry: those without their text element are left out, a kind outside
// the table reads as 0.
template <typename Item>
void ReadItems(const CPXMLNode* entry, const char* element, const char* textElement,
               std::span<const soap_ab::Word> kinds, Str255 Item::*text, CPArray_T<Item>& items) {
    // The list is emptied even when there is no entry, so nothing from an earlier reading
    // survives.
    items.RemoveAll();
    if (entry == nullptr)
        return;
    const std::int32_t count = soap_ab::CountElements(*entry, element);
    for (std::int32_t index = 1; index <= count; ++index) {
        std::unique_ptr<CPXMLNode> node = soap_ab::ElementAt(*entry, element, index);
        Item item;
        Str255 value;
        // A missing attribute leaves the item's own initial value in place.
        if (soap_ab::AttributeOf(*node, "kind", false, value))
            item.kind = soap_ab::CodeOf(kinds, value, false);
        if (soap_ab::AttributeOf(*node, "name", false, value))
            CopyText(value, item.name);
        std::unique_ptr<CPXMLNode> textNode = ElementNamed(*node, textElement);
        // Leaving items out means that list positions can differ from element positions. With
        // three phones of which the second has no "number", the third phone is item 2 of the list.
        // An item whose text element exists but is empty is kept.
        if (textNode == nullptr)
            continue;
        textNode->GetText(item.*text);
        items.AddItem(item);
    }
}

// Writes the list as one element per item. An item with an empty text is skipped unless withEmpty
// is set: AddEntry leaves such items out, SetEntry sends them. A kind that the table cannot name
// is written as an empty string.
template <typename Item>
void AddItems(CPXMLWriterNode& parent, const CPArray_T<Item>& items, const char* element,
              std::span<const soap_ab::Word> kinds, Str255 Item::*text, bool withEmpty) {
    for (std::uint32_t index = 1; index <= items.GetCount(); ++index) {
        Item item;
        items.GetItem(index, item);
        if ((item.*text)[0] == 0 && !withEmpty)
            continue;
        const char* kind = soap_ab::NameOf(kinds, item.kind);
        soap_ab::AddItem(parent, element, kind != nullptr ? kind : "", item.name, item.*text);
    }
}

}  // namespace

// ---- CPSOAPAddressBookChanges -------------------------------------------------------------------

bool CPSOAPAddressBookChanges::Find(OSType code, StringPtr value) const {
    // The first match is enough, because Record keeps at most one change per code. The value is
    // left untouched when there is none.
    for (std::uint32_t index = 1; index <= GetCount(); ++index) {
        CPSOAPAddressBookChange change;
        GetItem(index, change);
        if (change.code == code) {
            CopyText(change.value, value);
            return true;
        }
    }
    return false;
}

// Keeps one change per field: a second value for the same code takes the place of the first.
// Setting the first name, then the last name, then the first name again leaves two changes, with
// the first name still in front.
void CPSOAPAddressBookChanges::Record(OSType code, ConstStringPtr value) {
    CPSOAPAddressBookChange change;
    change.code = code;
    CopyText(value, change.value);
    for (std::uint32_t index = 1; index <= GetCount(); ++index) {
        CPSOAPAddressBookChange old;
        GetItem(index, old);
        if (old.code == code) {
            SetItem(index, change);
            return;
        }
    }
    AddItem(change);
}

// ---- CPSOAPAddressBook --------------------------------------------------------------------------

CPSOAPAddressBook::CPSOAPAddressBook(ConstStringPtr serviceAddress, ConstStringPtr descriptionAddress,
                                     ConstStringPtr serviceName, ConstStringPtr user, ConstStringPtr password)
    : CPSOAPServer(SecureAddress(serviceAddress), SecureAddress(descriptionAddress), serviceName) {
    CPPString::FromCString(kMethodName).CopyTo(mMethodName);
    CPPString::FromCString(kSOAPAddressBookNamespace).CopyTo(mMethodNamespace);
    // A null user or password leaves the member as it was initialised; Open can supply either of
    // them later.
    if (user != nullptr)
        CopyText(user, mUser);
    if (password != nullptr)
        CopyText(password, mPassword);
}

CPSOAPAddressBook::~CPSOAPAddressBook() {
    std::memset(mPassword, 0, sizeof mPassword);
}

OSType CPSOAPAddressBook::GetKind() {
    return ab_code::kSOAPBook;
}

OSType CPSOAPAddressBook::GetEntryModel() {
    return ab_code::kPersonsAndCompanies;
}

// Sends one command and hands the root of the answer to the reader. True means that the call went
// through, the answer was no fault, it had an "AB_Answer" root and the reader accepted it. Both
// callbacks run before this returns, which is why callers can let them capture locals by
// reference.
bool CPSOAPAddressBook::Exchange(const char* command, const char* result, const Build& build, const Read& read,
                                 bool warnUnreadable) {
    CPSOAPMethod method(mMethodName, CPPString::FromPString(mMethodNamespace));
    CPSOAPAnswer answer;
    CPHandleStream stream(true, true);
    {
        // The inner block ends the life of the query and its nodes once the XML is written, before
        // the stream's handle goes to the method.
        CPSOAPAddressBookQuery query(stream, CPPString::FromCString(command));
        if (result != nullptr)
            soap_ab::AddAttribute(query, "result", result);
        // A ping carries no login, so IsAvailable can be asked before a user and password are
        // known. Every other command gets the current ones, so a change made by Open takes effect
        // from the next exchange.
        if (std::string_view(command) != "ping")
            new CPSOAPAddressBookLogin(&query, mUser, mPassword);
        // The caller's part has to be added before Write, which turns the finished tree into text.
        build(query);
        query.Write();
    }
    method.AddParameter(CPPString::FromCString("query"), stream.GetHandle());
    // A failed call ends here without an alert from this method.
    if (!Call(method, answer))
        return false;
    std::int32_t faultCode = 0;
    // The server understood the call but refused it. Its text is shown to the user if it has one,
    // and the exchange fails in either case, so callers need no alert of their own for a fault.
    if (answer.IsFault(&faultCode)) {
        Str255 text;
        if (answer.GetFaultString(text))
            ShowErrorAlert(faultCode, text);
        return false;
    }
    Handle bytes = nullptr;
    if (!answer.GetParameter(CPPString::FromCString("answer"), bytes))
        return false;
    // Declared before the document and therefore destroyed after it, so the bytes stay available
    // for as long as the document is in use.
    const CPStackHandle owned = CPStackHandle::FromHandle(bytes);
    const CPXMLDocument document(owned.GetHandle());
    // With warnUnreadable set, an answer that is not valid XML is reported and refused here.
    // Without it there is no alert, and the search for the root element below decides the outcome.
    if (!document.IsValid() && warnUnreadable) {
        ShowWarningAlert(CPPString::FromCString(kUnreadableAnswer));
        return false;
    }
    std::unique_ptr<CPXMLNode> root = ElementNamed(document, "AB_Answer");
    return root != nullptr && read(*root);
}

// Runs a command whose answer is a list of entries. The caller's selection is replaced only when a
// complete copy of "entries" exists, so a failure leaves the previous selection in place.
bool CPSOAPAddressBook::SelectionExchange(const char* command, const Build& build,
                                          std::unique_ptr<CPAddressBookSelection>& selection, bool warnUnreadable) {
    return Exchange(
        command, "entries", build,
        [&](const CPXMLNode& answer) {
            std::unique_ptr<CPXMLNode> entries = ElementNamed(answer, "entries");
            std::unique_ptr<CPXMLDocument> copy = entries != nullptr ? soap_ab::CopyOf(*entries) : nullptr;
            if (copy == nullptr)
                return false;
            selection = std::make_unique<CPSOAPAddressBookSelection>(*this, std::move(copy));
            return true;
        },
        warnUnreadable);
}

bool CPSOAPAddressBook::IsAvailable() {
    // The tick count serves as a value that differs from one ping to the next. The server has to
    // send the same number back, so an answer that merely has the right form is not enough.
    const auto test = static_cast<std::int32_t>(TickCount());
    return Exchange(
        "ping", nullptr, [&](CPXMLWriterNode& query) { AddNumber(AddNode(query, "ping"), "test", test); },
        [&](const CPXMLNode& answer) {
            std::unique_ptr<CPXMLNode> ping = ElementNamed(answer, "ping");
            return ping != nullptr && soap_ab::NumberOf(*ping) == test;
        });
}

// Stores the credentials and contacts nobody, so true does not mean that the server accepts them;
// a refusal shows up in a later exchange. A null argument keeps the value already held.
bool CPSOAPAddressBook::Open(ConstStringPtr user, ConstStringPtr password) {
    if (user != nullptr)
        CopyText(user, mUser);
    if (password != nullptr)
        CopyText(password, mPassword);
    return true;
}

void CPSOAPAddressBook::Close() {}

// The count starts at 0 and stays there if the exchange fails, so 0 can mean either an empty book
// or no usable answer.
std::int64_t CPSOAPAddressBook::CountEntries(OSType filter) {
    std::int64_t count = 0;
    Exchange(
        "search", "count", [&](CPXMLWriterNode& query) { AddQueries(AddNode(query, "search"), filter, 0); },
        [&](const CPXMLNode& answer) {
            std::unique_ptr<CPXMLNode> counts = ElementNamed(answer, "count");
            if (counts == nullptr)
                return false;
            // A part that the answer leaves out counts as 0. For 12 persons and 3 companies,
            // kPerson gives 12, kCompany gives 3 and a filter for both gives 15.
            auto part = [&](const char* name) {
                std::unique_ptr<CPXMLNode> node = ElementNamed(*counts, name);
                return node != nullptr ? soap_ab::NumberOf(*node) : 0;
            };
            if (filter == ab_code::kPerson)
                count = part("person");
            else if (filter == ab_code::kCompany)
                count = part("company");
            else
                count = std::int64_t{part("person")} + part("company");
            return true;
        });
    return count;
}

bool CPSOAPAddressBook::GetEntryAt(OSType filter, std::int64_t index, CPAddressBookRef& ref,
                                   std::unique_ptr<CPAddressBookEntry>* entry) {
    // A filter that is neither of the two single kinds is sent as "all".
    const char* kind = filter == ab_code::kPerson ? "person" : filter == ab_code::kCompany ? "company" : "all";
    return Exchange(
        "get", "entry",
        [&](CPXMLWriterNode& query) {
            CPXMLWriterNode& get = AddNode(query, "get");
            AddText(get, "kind", kind);
            // The position is sent without a range check here, and as a 32-bit number; whether it
            // exists is for the server to answer.
            AddNumber(get, "index", static_cast<std::int32_t>(index));
        },
        [&](const CPXMLNode& answer) {
            std::unique_ptr<CPXMLNode> element = ElementNamed(answer, "entry");
            // The reference is set before the entry is copied, so it can already have changed when
            // a failed copy makes the result false.
            if (element == nullptr || !ReadId(*element, ref))
                return false;
            // A caller who wants just the reference passes null and spares the copy.
            if (entry == nullptr)
                return true;
            std::unique_ptr<CPXMLDocument> copy = soap_ab::CopyOf(*element);
            if (copy == nullptr)
                return false;
            *entry = std::make_unique<CPSOAPAddressBookEntry>(*this, std::move(copy));
            return true;
        });
}

bool CPSOAPAddressBook::GetEntry(CPAddressBookRef ref, std::unique_ptr<CPAddressBookEntry>& entry) {
    return Exchange(
        "get", "entry", [&](CPXMLWriterNode& query) { AddNumber(AddNode(query, "get"), "id", Number(ref)); },
        [&](const CPXMLNode& answer) {
            std::unique_ptr<CPXMLDocument> copy;
            // No changes to clear: the entry object is made afterwards, from the copy.
            if (!TakeEntry(answer, copy, nullptr))
                return false;
            entry = std::make_unique<CPSOAPAddressBookEntry>(*this, std::move(copy));
            return true;
        });
}

// Makes the entry locally without asking the server. It has no document, so its reference is 0
// until its first successful Save.
bool CPSOAPAddressBook::NewEntry(OSType kind, std::unique_ptr<CPAddressBookEntry>& entry) {
    entry = std::make_unique<CPSOAPAddressBookEntry>(*this, kind);
    return true;
}

// The reader accepts whatever the answer holds, so success means an answer with the expected root
// and no fault.
bool CPSOAPAddressBook::RemoveEntry(CPAddressBookRef ref) {
    return Exchange(
        "remove", nullptr, [&](CPXMLWriterNode& query) { AddNumber(AddNode(query, "remove"), "id", Number(ref)); },
        [](const CPXMLNode&) { return true; });
}

// A search without conditions. It asks for no warning on an unreadable answer, unlike
// SearchEntries.
bool CPSOAPAddressBook::SelectEntries(OSType filter, std::unique_ptr<CPAddressBookSelection>& selection,
                                      std::int64_t limit) {
    return SelectionExchange(
        "search", [&](CPXMLWriterNode& query) { AddQueries(AddNode(query, "search"), filter, limit); }, selection,
        false);
}

bool CPSOAPAddressBook::SearchEntries(OSType filter, OSType field, OSType comparison, ConstStringPtr value,
                                      std::unique_ptr<CPAddressBookSelection>& selection, std::int64_t limit) {
    const char* property = soap_ab::NameOf(soap_ab::EntryFields(), field);
    // An unknown comparison leaves its element out of the condition, whereas an unknown field is
    // still sent, as an empty property.
    const char* compared = soap_ab::NameOf(soap_ab::Comparisons(), comparison);
    // Kept in a variable because AddQueries calls it for each kind it writes, so both queries of a
    // combined filter carry the same condition.
    auto condition = [&](CPXMLWriterNode& query) {
        CPXMLWriterNode& node = AddNode(query, "condition");
        AddText(node, "property", property != nullptr ? property : "");
        AddText(node, "value", value != nullptr ? value : CPPString().GetPtr());
        if (compared != nullptr)
            AddText(node, "comparison", compared);
    };
    return SelectionExchange(
        "search", [&](CPXMLWriterNode& query) { AddQueries(AddNode(query, "search"), filter, limit, condition); },
        selection, true);
}

bool CPSOAPAddressBook::NewEvent(std::unique_ptr<CPAddressBookEvent>& event) {
    event = std::make_unique<CPSOAPAddressBookEvent>(*this);
    return true;
}

// The order matters to the caller: the person goes out as "id1" and the company as "id2".
bool CPSOAPAddressBook::LinkEntries(CPAddressBookRef person, CPAddressBookRef company) {
    return Exchange(
        "link", nullptr,
        [&](CPXMLWriterNode& query) {
            CPXMLWriterNode& link = AddNode(query, "link");
            soap_ab::AddAttribute(link, "action", "set");
            AddNumber(link, "id1", Number(person));
            AddNumber(link, "id2", Number(company));
        },
        [](const CPXMLNode&) { return true; });
}

bool CPSOAPAddressBook::TestLink(CPAddressBookRef first, CPAddressBookRef second) {
    return Exchange(
        "link", nullptr,
        [&](CPXMLWriterNode& query) {
            CPXMLWriterNode& link = AddNode(query, "link");
            soap_ab::AddAttribute(link, "action", "test");
            AddNumber(link, "id1", Number(first));
            AddNumber(link, "id2", Number(second));
        },
        [](const CPXMLNode& answer) {
            std::unique_ptr<CPXMLNode> link = soap_ab::ChildNamed(answer, "link");
            Str255 text = {0};
            // False covers a missing link, an answer other than "yes" and a failed exchange alike,
            // so it is no proof that the two entries are unlinked.
            return link != nullptr && link->GetText(text) && EqualPStrings(text, CPPString::FromCString("yes"), true);
        });
}

bool CPSOAPAddressBook::GetLinkedEntries(CPAddressBookRef ref, std::unique_ptr<CPAddressBookSelection>& selection) {
    return SelectionExchange(
        "link",
        [&](CPXMLWriterNode& query) {
            CPXMLWriterNode& link = AddNode(query, "link");
            soap_ab::AddAttribute(link, "action", "get");
            AddNumber(link, "id", Number(ref));
        },
        selection, false);
}

// Sends a new entry with its kind, its recorded fields and its phones and e-mails. On success the
// entry owns the server's copy, from which GetRef gets the new id and by which the next Save knows
// to call SetEntry.
bool CPSOAPAddressBook::AddEntry(CPSOAPAddressBookEntry& entry) {
    return Exchange(
        "add", "entry",
        [&](CPXMLWriterNode& query) {
            CPXMLWriterNode& add = AddNode(query, "add");
            AddText(add, "kind", soap_ab::NameOf(soap_ab::EntryKinds(), entry.mKind));
            AddChanges(add, entry.mChanges, soap_ab::EntryFields());
            AddItems(add, entry.mPhones, "phone", soap_ab::PhoneKinds(), &CPSOAPAddressBookPhone::number, false);
            AddItems(add, entry.mEmails, "email", soap_ab::EmailKinds(), &CPSOAPAddressBookEmail::address, false);
        },
        [&](const CPXMLNode& answer) { return TakeEntry(answer, entry.mDocument, &entry.mChanges); });
}

// Sends just the changed fields but the complete lists of phones and e-mails, including items with
// an empty text. A removed phone is simply no longer in the list that goes out. The lists in the
// entry are not read again from the answer.
bool CPSOAPAddressBook::SetEntry(CPAddressBookRef ref, CPSOAPAddressBookEntry& entry) {
    return Exchange(
        "set", nullptr,
        [&](CPXMLWriterNode& query) {
            CPXMLWriterNode& set = AddNode(query, "set");
            AddNumber(set, "id", Number(ref));
            AddChanges(set, entry.mChanges, soap_ab::EntryFields());
            AddItems(set, entry.mPhones, "phone", soap_ab::PhoneKinds(), &CPSOAPAddressBookPhone::number, true);
            AddItems(set, entry.mEmails, "email", soap_ab::EmailKinds(), &CPSOAPAddressBookEmail::address, true);
        },
        [&](const CPXMLNode& answer) { return TakeEntry(answer, entry.mDocument, &entry.mChanges); });
}

// Saves one address through its entry, with "add" or "set" as the action. The answer holds the
// whole entry, so the saved address has to be found again in it, by name and type. The entry needs
// an id by then: without a document GetRef gives 0, and that is what would be sent.
bool CPSOAPAddressBook::SetAddress(CPAddressBookRef ref, CPSOAPAddressBookEntry& entry,
                                   CPSOAPAddressBookAddress& address, const char* action) {
    Str255 label;
    // Empty for a new address, since the label comes from the address's own document. The same
    // label is sent in the query and then compared with the answer.
    address.GetLabel(label);
    const char* type = soap_ab::NameOf(soap_ab::AddressTypes(), address.GetType());
    const CPPString typeText = CPPString::FromCString(type != nullptr ? type : "");
    return Exchange(
        "set", nullptr,
        [&](CPXMLWriterNode& query) {
            CPXMLWriterNode& set = AddNode(query, "set");
            AddNumber(set, "id", Number(ref));
            CPXMLWriterNode& element = AddNode(set, "address");
            soap_ab::AddAttribute(element, "action", action);
            new CPXMLWriterAttribute(&element, CPPString::FromCString("name"), label, true, true);
            soap_ab::AddAttribute(element, "type", type != nullptr ? type : "");
            AddChanges(element, address.mChanges, soap_ab::AddressFields());
        },
        [&](const CPXMLNode& answer) {
            // Null keeps the entry's own pending changes: this query carried the address's changes
            // only, so the entry's still wait for its own Save. The entry's document is already
            // the new one even if the address is not found below.
            if (!TakeEntry(answer, entry.mDocument, nullptr))
                return false;
            // Looked for in the entry's new copy: what the address copies outlives the answer.
            std::unique_ptr<CPXMLNode> stored = entry.Element();
            const std::int32_t count = stored != nullptr ? soap_ab::CountElements(*stored, "address") : 0;
            for (std::int32_t index = 1; index <= count; ++index) {
                std::unique_ptr<CPXMLNode> candidate = soap_ab::ElementAt(*stored, "address", index);
                // Both texts start empty because the results of AttributeOf are not tested below.
                Str255 name = {0};
                Str255 candidateType = {0};
                soap_ab::AttributeOf(*candidate, "name", false, name);
                soap_ab::AttributeOf(*candidate, "type", false, candidateType);
                // Name and type must both match, and the first element that does is taken.
                if (!EqualPStrings(name, label, true) || !EqualPStrings(candidateType, typeText, true))
                    continue;
                std::unique_ptr<CPXMLDocument> addressCopy = soap_ab::CopyOf(*candidate);
                if (addressCopy == nullptr)
                    return false;
                // From here on the address has a document, so its next Save uses "set" instead of
                // "add". The changes are dropped last, once the copy that replaces them is in
                // place.
                address.mDocument = std::move(addressCopy);
                address.mChanges.RemoveAll();
                return true;
            }
            return false;
        });
}

// Events are sent with the "add" command under the kind "event", and the answer is taken like an
// entry's. On success the pending changes are gone and GetField reads from the server's copy.
bool CPSOAPAddressBook::AddEvent(CPSOAPAddressBookEvent& event) {
    return Exchange(
        "add", nullptr,
        [&](CPXMLWriterNode& query) {
            CPXMLWriterNode& add = AddNode(query, "add");
            AddText(add, "kind", "event");
            AddChanges(add, event.mChanges, soap_ab::EventFields());
        },
        [&](const CPXMLNode& answer) { return TakeEntry(answer, event.mDocument, &event.mChanges); });
}

// ---- CPSOAPAddressBookSelection -----------------------------------------------------------------

CPSOAPAddressBookSelection::CPSOAPAddressBookSelection(CPSOAPAddressBook& book,
                                                       std::unique_ptr<CPXMLDocument> document)
    : CPAddressBookSelection(book), mSOAPBook(book), mDocument(std::move(document)) {}

CPSOAPAddressBookSelection::~CPSOAPAddressBookSelection() = default;

// Looks the node up afresh in the selection's own document, so counting and reading entries need
// no further exchange with the server.
std::unique_ptr<CPXMLNode> CPSOAPAddressBookSelection::Entries() const {
    return mDocument != nullptr ? ElementNamed(*mDocument, "entries") : nullptr;
}

std::int64_t CPSOAPAddressBookSelection::Count() {
    std::unique_ptr<CPXMLNode> entries = Entries();
    return entries != nullptr ? soap_ab::CountElements(*entries, "entry") : 0;
}

bool CPSOAPAddressBookSelection::GetAt(std::int64_t index, CPAddressBookRef& ref,
                                       std::unique_ptr<CPAddressBookEntry>* entry) {
    std::unique_ptr<CPXMLNode> entries = Entries();
    // The upper bound comes from counting the "entry" elements again, so an empty or missing list
    // refuses every index.
    if (entries == nullptr || index < 1 || index > Count())
        return false;
    std::unique_ptr<CPXMLNode> element = soap_ab::ElementAt(*entries, "entry", static_cast<std::int32_t>(index));
    if (element == nullptr || !ReadId(*element, ref))
        return false;
    if (entry == nullptr)
        return true;
    // The entry gets its own copy, so saving or changing it does not alter what the selection
    // holds.
    std::unique_ptr<CPXMLDocument> copy = soap_ab::CopyOf(*element);
    if (copy == nullptr)
        return false;
    *entry = std::make_unique<CPSOAPAddressBookEntry>(mSOAPBook, std::move(copy));
    return true;
}

// ---- CPSOAPAddressBookEntry ---------------------------------------------------------------------

CPSOAPAddressBookEntry::CPSOAPAddressBookEntry(CPSOAPAddressBook& book, OSType kind)
    : CPAddressBookEntry(book), mSOAPBook(book), mKind(kind) {}

// Wraps an entry received from the server. The document has to be in place first, because both
// calls in the body read from it.
CPSOAPAddressBookEntry::CPSOAPAddressBookEntry(CPSOAPAddressBook& book, std::unique_ptr<CPXMLDocument> document)
    : CPAddressBookEntry(book), mSOAPBook(book), mDocument(std::move(document)) {
    // Called for its side effect: it stores the kind in mKind, and the result is not needed here.
    GetKind();
    ReadItems();
}

CPSOAPAddressBookEntry::~CPSOAPAddressBookEntry() = default;

std::unique_ptr<CPXMLNode> CPSOAPAddressBookEntry::Element() const {
    return EntryOf(mDocument.get());
}

// Fills the lists once, when the entry is built from a document. Phones and e-mails are then
// edited in memory, whereas addresses are looked up in the document at each request.
void CPSOAPAddressBookEntry::ReadItems() {
    const std::unique_ptr<CPXMLNode> entry = Element();
    ::ReadItems(entry.get(), "phone", "number", soap_ab::PhoneKinds(), &CPSOAPAddressBookPhone::number, mPhones);
    ::ReadItems(entry.get(), "email", "address", soap_ab::EmailKinds(), &CPSOAPAddressBookEmail::address, mEmails);
}

CPAddressBookRef CPSOAPAddressBookEntry::GetRef() {
    return EntryRefOf(mDocument.get());
}

// The document's "kind" attribute takes precedence and refreshes mKind. For a new entry the kind
// given at construction is returned.
OSType CPSOAPAddressBookEntry::GetKind() {
    const std::unique_ptr<CPXMLNode> entry = Element();
    Str255 kind;
    if (entry != nullptr && soap_ab::AttributeOf(*entry, "kind", false, kind))
        mKind = soap_ab::CodeOf(soap_ab::EntryKinds(), kind, true);
    return mKind;
}

bool CPSOAPAddressBookEntry::GetField(OSType field, StringPtr text) {
    // The temporary node lives until the end of the whole expression, so the raw pointer stays
    // valid throughout ReadField. Splitting this line would require keeping the node in a
    // variable.
    return ReadField(mChanges, Element().get(), soap_ab::EntryFields(), kReadableEntryFields, field, text);
}

bool CPSOAPAddressBookEntry::SetField(OSType field, ConstStringPtr text) {
    return RecordField(mChanges, soap_ab::EntryFields(), field, text);
}

bool CPSOAPAddressBookEntry::Save() {
    // No document means that the server does not know the entry yet, so it is added. After a
    // success TakeEntry has installed one, and the same call then updates it.
    return mDocument == nullptr ? mSOAPBook.AddEntry(*this) : mSOAPBook.SetEntry(GetRef(), *this);
}

std::int64_t CPSOAPAddressBookEntry::CountAddresses() {
    const std::unique_ptr<CPXMLNode> entry = Element();
    return entry != nullptr ? soap_ab::CountElements(*entry, "address") : 0;
}

// Gives the address a document of its own, so that it does not depend on the node it was found as.
// The caller's pointer is replaced only if the copy succeeds.
bool CPSOAPAddressBookEntry::HandOut(const CPXMLNode& element, std::unique_ptr<CPAddressBookAddress>& address) {
    std::unique_ptr<CPXMLDocument> copy = soap_ab::CopyOf(element);
    if (copy == nullptr)
        return false;
    address = std::make_unique<CPSOAPAddressBookAddress>(mSOAPBook, *this, std::move(copy));
    return true;
}

bool CPSOAPAddressBookEntry::GetAddressAt(std::int64_t index, std::unique_ptr<CPAddressBookAddress>& address) {
    const std::unique_ptr<CPXMLNode> entry = Element();
    if (entry == nullptr || index < 1 || index > CountAddresses())
        return false;
    std::unique_ptr<CPXMLNode> element = soap_ab::ElementAt(*entry, "address", static_cast<std::int32_t>(index));
    return element != nullptr && HandOut(*element, address);
}

bool CPSOAPAddressBookEntry::FindAddress(const char* attribute, ConstStringPtr text,
                                         std::unique_ptr<CPAddressBookAddress>& address) {
    const std::unique_ptr<CPXMLNode> entry = Element();
    const std::int32_t count = entry != nullptr ? soap_ab::CountElements(*entry, "address") : 0;
    for (std::int32_t index = 1; index <= count; ++index) {
        std::unique_ptr<CPXMLNode> element = soap_ab::ElementAt(*entry, "address", index);
        Str255 value;
        // Elements without the attribute are passed over, and of several matches the first in
        // document order is handed out.
        if (soap_ab::AttributeOf(*element, attribute, true, value) && EqualPStrings(value, text, false))
            return HandOut(*element, address);
    }
    return false;
}

bool CPSOAPAddressBookEntry::GetAddressByKind(OSType kind, std::unique_ptr<CPAddressBookAddress>& address) {
    const char* type = soap_ab::NameOf(soap_ab::AddressTypes(), kind);
    // A kind that the table cannot name gives false without a search.
    return type != nullptr && FindAddress("type", CPPString::FromCString(type), address);
}

bool CPSOAPAddressBookEntry::GetAddressByName(ConstStringPtr name, std::unique_ptr<CPAddressBookAddress>& address) {
    return name != nullptr && FindAddress("name", name, address);
}

// Nothing is sent, and CountAddresses does not include the new address: it counts the elements of
// the entry's document, which gets this one when the address is saved.
bool CPSOAPAddressBookEntry::NewAddress(OSType kind, std::unique_ptr<CPAddressBookAddress>& address) {
    address = std::make_unique<CPSOAPAddressBookAddress>(mSOAPBook, *this, kind);
    return true;
}

bool CPSOAPAddressBookEntry::RemoveAddressAt(std::int64_t) {
    return false;
}

std::int64_t CPSOAPAddressBookEntry::CountPhones() {
    return mPhones.GetCount();
}

bool CPSOAPAddressBookEntry::GetPhoneAt(std::int64_t index, OSType& kind, StringPtr name, StringPtr number) {
    return GetItemAt(mPhones, &CPSOAPAddressBookPhone::number, index, kind, name, number);
}

bool CPSOAPAddressBookEntry::SetPhoneAt(std::int64_t index, OSType kind, ConstStringPtr name, ConstStringPtr number) {
    return SetItemAt(mPhones, &CPSOAPAddressBookPhone::number, index, kind, name, number);
}

// Changes the list in memory; the phone reaches the server with the entry's next Save. The e-mail
// methods work the same way.
bool CPSOAPAddressBookEntry::AddPhone(OSType kind, ConstStringPtr name, ConstStringPtr number) {
    mPhones.AddItem(MakeItem(&CPSOAPAddressBookPhone::number, kind, name, number));
    return true;
}

bool CPSOAPAddressBookEntry::RemovePhoneAt(std::int64_t index) {
    return RemoveItemAt(mPhones, index);
}

std::int64_t CPSOAPAddressBookEntry::CountEmails() {
    return mEmails.GetCount();
}

bool CPSOAPAddressBookEntry::GetEmailAt(std::int64_t index, OSType& kind, StringPtr name, StringPtr address) {
    return GetItemAt(mEmails, &CPSOAPAddressBookEmail::address, index, kind, name, address);
}

bool CPSOAPAddressBookEntry::SetEmailAt(std::int64_t index, OSType kind, ConstStringPtr name,
                                        ConstStringPtr address) {
    return SetItemAt(mEmails, &CPSOAPAddressBookEmail::address, index, kind, name, address);
}

bool CPSOAPAddressBookEntry::AddEmail(OSType kind, ConstStringPtr name, ConstStringPtr address) {
    mEmails.AddItem(MakeItem(&CPSOAPAddressBookEmail::address, kind, name, address));
    return true;
}

bool CPSOAPAddressBookEntry::RemoveEmailAt(std::int64_t index) {
    return RemoveItemAt(mEmails, index);
}

// ---- CPSOAPAddressBookAddress -------------------------------------------------------------------

CPSOAPAddressBookAddress::CPSOAPAddressBookAddress(CPSOAPAddressBook& book, CPSOAPAddressBookEntry& entry,
                                                   OSType type)
    : CPAddressBookAddress(book, entry), mSOAPBook(book), mSOAPEntry(entry), mType(type) {}

CPSOAPAddressBookAddress::CPSOAPAddressBookAddress(CPSOAPAddressBook& book, CPSOAPAddressBookEntry& entry,
                                                   std::unique_ptr<CPXMLDocument> document)
    : CPAddressBookAddress(book, entry), mSOAPBook(book), mSOAPEntry(entry), mDocument(std::move(document)) {
    GetType();
}

CPSOAPAddressBookAddress::~CPSOAPAddressBookAddress() = default;

std::unique_ptr<CPXMLNode> CPSOAPAddressBookAddress::Element() const {
    return mDocument != nullptr ? ElementNamed(*mDocument, "address") : nullptr;
}

OSType CPSOAPAddressBookAddress::GetType() {
    const std::unique_ptr<CPXMLNode> element = Element();
    Str255 type;
    // A type name that has no code does not overwrite mType, so the last known type remains. A new
    // address has no element and keeps the type it was made with.
    if (element != nullptr && soap_ab::AttributeOf(*element, "type", false, type))
        if (const OSType code = soap_ab::CodeOf(soap_ab::AddressTypes(), type, true); code != 0)
            mType = code;
    return mType;
}

void CPSOAPAddressBookAddress::GetLabel(StringPtr label) const {
    // Emptied first, so the label is a valid empty string when there is no document. SetAddress
    // relies on this, as it passes an uninitialised buffer.
    label[0] = 0;
    const std::unique_ptr<CPXMLNode> element = Element();
    if (element != nullptr)
        soap_ab::AttributeOf(*element, "name", false, label);
}

bool CPSOAPAddressBookAddress::GetField(OSType field, StringPtr text) {
    if (field == ab_code::kAddressType)
        return false;
    const std::unique_ptr<CPXMLNode> element = Element();
    static constexpr std::array kReadable = {ab_code::kStreet,      ab_code::kStreet2, ab_code::kStreet3,
                                             ab_code::kAddressCity, ab_code::kState,   ab_code::kAddressZip,
                                             ab_code::kCountry};
    return ReadFieldOf(element.get(), soap_ab::AddressFields(), kReadable, field, text);
}

bool CPSOAPAddressBookAddress::SetField(OSType field, ConstStringPtr text) {
    return RecordField(mChanges, soap_ab::AddressFields(), field, text);
}

bool CPSOAPAddressBookAddress::Save() {
    // The document decides the action, as it does for an entry. The reference is fetched from the
    // entry at the time of the save, so an address made before its entry was first saved still
    // gets the id assigned since.
    return mSOAPBook.SetAddress(mSOAPEntry.GetRef(), mSOAPEntry, *this, mDocument != nullptr ? "set" : "add");
}

// ---- CPSOAPAddressBookEvent ---------------------------------------------------------------------

CPSOAPAddressBookEvent::CPSOAPAddressBookEvent(CPSOAPAddressBook& book)
    : CPAddressBookEvent(book), mSOAPBook(book) {}

CPSOAPAddressBookEvent::~CPSOAPAddressBookEvent() = default;

std::unique_ptr<CPXMLNode> CPSOAPAddressBookEvent::Element() const {
    return EntryOf(mDocument.get());
}

CPAddressBookRef CPSOAPAddressBookEvent::GetRef() {
    return EntryRefOf(mDocument.get());
}

bool CPSOAPAddressBookEvent::GetField(OSType field, StringPtr text) {
    // Works as for an entry, with the event's own table: pending changes come first, then the
    // children of the copied "entry" element.
    return ReadField(mChanges, Element().get(), soap_ab::EventFields(), kReadableEventFields, field, text);
}

bool CPSOAPAddressBookEvent::SetField(OSType field, ConstStringPtr text) {
    return RecordField(mChanges, soap_ab::EventFields(), field, text);
}

bool CPSOAPAddressBookEvent::Save() {
    return mSOAPBook.AddEvent(*this);
}
