/*
 * Builds the XML query sent to the contact server and reads the elements of its answer. The
 * constant tables pair each address-book code with its word in the documents; NameOf goes from
 * code to word when writing, CodeOf from word to code when reading. A query starts with its root
 * and three fixed attributes, then grows through the Add functions, whose nodes hang on their
 * parent and are deleted with it. On the way back the lookups return nodes the caller owns, and
 * CopyOf detaches an element into a document of its own.
 */
#include "framework/addressbook/CPSOAPAddressBookQuery.h"

#include "framework/foundation/text/CPPString.h"

#include <array>

namespace {

CPPString Name(const char* text) {
    return CPPString::FromCString(text);
}

// A word has a meaning only within its table: "city" is kCity here and kAddressCity among the
// address fields, so the caller has to pass the table that fits the element at hand.
constexpr std::array<soap_ab::Word, 13> kEntryFields = {{
    {ab_code::kLastName, "name"},
    {ab_code::kFirstName, "firstname"},
    {ab_code::kCompanyName, "company"},
    {ab_code::kCompanyId, "company_id"},
    {ab_code::kGender, "kind"},
    {ab_code::kWeb, "web"},
    {ab_code::kVATNumber, "nii"},
    {ab_code::kSiren, "siren"},
    {ab_code::kSiret, "siret"},
    {ab_code::kEstablishment, "etablissement"},
    {ab_code::kTradeRegister, "rcs"},
    {ab_code::kZip, "zipcode"},
    {ab_code::kCity, "city"},
}};

constexpr std::array<soap_ab::Word, 2> kEntryKinds = {{
    {ab_code::kPerson, "person"},
    {ab_code::kCompany, "company"},
}};

constexpr std::array<soap_ab::Word, 8> kPhoneKinds = {{
    {ab_code::kHome, "home"},
    {ab_code::kWork, "work"},
    {ab_code::kOffice, "office"},
    {ab_code::kMobile, "mobile"},
    {ab_code::kOtherPhone, "other"},
    {ab_code::kHomeFax, "homeFax"},
    {ab_code::kWorkFax, "workFax"},
    {ab_code::kOtherFax, "otherFax"},
}};

// "office" reads as kOfficeEmail here but as kOffice in the phone and address tables, which is why
// e-mails have a table of their own.
constexpr std::array<soap_ab::Word, 3> kEmailKinds = {{
    {ab_code::kHome, "home"},
    {ab_code::kWork, "work"},
    {ab_code::kOfficeEmail, "office"},
}};

constexpr std::array<soap_ab::Word, 3> kAddressTypes = {{
    {ab_code::kHome, "home"},
    {ab_code::kWork, "work"},
    {ab_code::kOffice, "office"},
}};

constexpr std::array<soap_ab::Word, 8> kAddressFields = {{
    {ab_code::kStreet, "street1"},
    {ab_code::kStreet2, "street2"},
    {ab_code::kStreet3, "street3"},
    {ab_code::kAddressCity, "city"},
    {ab_code::kState, "state"},
    {ab_code::kAddressZip, "zipcode"},
    {ab_code::kCountry, "country"},
    {ab_code::kAddressType, "type"},
}};

constexpr std::array<soap_ab::Word, 6> kEventFields = {{
    {ab_code::kEventDate, "date"},
    {ab_code::kEventType, "type"},
    {ab_code::kEventNote, "comment"},
    {ab_code::kEventAmount, "amount"},
    {ab_code::kEventPerson, "person"},
    {ab_code::kEventCompany, "company"},
}};

constexpr std::array<soap_ab::Word, 4> kComparisons = {{
    {ab_code::kEqual, "equal"},
    {ab_code::kBeginsWith, "beginswith"},
    {ab_code::kContains, "contains"},
    {ab_code::kEndsWith, "endswith"},
}};

// The pointer a lookup filled is taken over only when the lookup reported success; otherwise it is
// ignored and the result is null.
std::unique_ptr<CPXMLNode> Adopt(bool found, CPXMLNode* node) {
    return std::unique_ptr<CPXMLNode>(found ? node : nullptr);
}

}  // namespace

// The attributes are members, so their last argument is false where nodes made with new pass true:
// the parent must not delete them. They register in the order the members are declared, which
// fixes their order in the document.
CPSOAPAddressBookQuery::CPSOAPAddressBookQuery(CPStream& output, ConstStringPtr command)
    : CPXMLWriterDocument(output, Name("AB_Query")),
      mVersion(this, Name("version"), Name("1.0"), true, false),
      mType(this, Name("type"), command, true, false),
      mEnvironment(this, Name("environment"), Name("mac"), true, false) {}

CPSOAPAddressBookQuery::~CPSOAPAddressBookQuery() = default;

// The node itself is handed to its parent for deletion, while its two values are members and go
// away with it.
CPSOAPAddressBookLogin::CPSOAPAddressBookLogin(CPXMLWriterNode* parent, ConstStringPtr user, ConstStringPtr password)
    : CPXMLWriterNode(parent, Name("identification"), true, true),
      mUser(this, Name("user"), user, true, false),
      mPassword(this, Name("password"), password, true, false) {}

CPSOAPAddressBookLogin::~CPSOAPAddressBookLogin() = default;

namespace soap_ab {

std::span<const Word> EntryFields() {
    return kEntryFields;
}
std::span<const Word> EntryKinds() {
    return kEntryKinds;
}
std::span<const Word> PhoneKinds() {
    return kPhoneKinds;
}
std::span<const Word> EmailKinds() {
    return kEmailKinds;
}
std::span<const Word> AddressTypes() {
    return kAddressTypes;
}
std::span<const Word> AddressFields() {
    return kAddressFields;
}
std::span<const Word> EventFields() {
    return kEventFields;
}
std::span<const Word> Comparisons() {
    return kComparisons;
}

// A linear search where the first matching row wins. The null for an unknown code may go straight
// into the C-string AddText, which writes it as an empty element.
const char* NameOf(std::span<const Word> table, OSType code) {
    for (const Word& word : table)
        if (word.code == code)
            return word.text;
    return nullptr;
}

// With exact false "HOMEFAX" still finds kHomeFax; with exact true only "homeFax" does. The 0 for
// no match means that no table may use 0 as a code.
OSType CodeOf(std::span<const Word> table, ConstStringPtr name, bool exact) {
    for (const Word& word : table)
        if (EqualPStrings(Name(word.text), name, exact))
            return word.code;
    return 0;
}

// The reference lets the caller nest further nodes under it; the parent owns the node, so it must
// not be deleted by hand.
CPXMLWriterNode& AddNode(CPXMLWriterNode& parent, const char* name) {
    return *new CPXMLWriterNode(&parent, Name(name), true, true);
}

void AddText(CPXMLWriterNode& parent, const char* name, ConstStringPtr text) {
    new CPXMLWriterValue(&parent, Name(name), text, true, true);
}

void AddText(CPXMLWriterNode& parent, const char* name, const char* text) {
    AddText(parent, name, Name(text != nullptr ? text : ""));
}

void AddNumber(CPXMLWriterNode& parent, const char* name, std::int32_t number) {
    new CPXMLWriterValue(&parent, Name(name), number, true, true);
}

void AddAttribute(CPXMLWriterTag& tag, const char* name, const char* value) {
    new CPXMLWriterAttribute(&tag, Name(name), Name(value), true, true);
}

// The field's word becomes text, not an element name: a city gives "property" holding "name" with
// "city" and "value" with the text. The name takes the C-string overload of AddText, the value the
// Pascal-string one.
void AddProperty(CPXMLWriterNode& parent, const char* name, ConstStringPtr value) {
    CPXMLWriterNode& property = AddNode(parent, "property");
    AddText(property, "name", name);
    AddText(property, "value", value);
}

void AddItem(CPXMLWriterNode& parent, const char* element, const char* type, ConstStringPtr name,
             ConstStringPtr value) {
    // An unknown kind, passed as a null type, still yields a "type" element, left empty, so the
    // item keeps its three children.
    CPXMLWriterNode& item = AddNode(parent, element);
    AddText(item, "type", type);
    AddText(item, "name", name);
    AddText(item, "value", value);
}

std::unique_ptr<CPXMLNode> ChildNamed(const CPXMLTree& tree, const char* name) {
    CPXMLNode* node = nullptr;
    const bool found = tree.GetFirstChildNamed(Name(name), node);
    return Adopt(found, node);
}

// Only the first child of that name is looked at: when it is not an element the result is null,
// even if an element of the same name follows.
std::unique_ptr<CPXMLNode> ElementNamed(const CPXMLTree& tree, const char* name) {
    std::unique_ptr<CPXMLNode> node = ChildNamed(tree, name);
    return node != nullptr && node->GetKind() == CPXMLTree::kElementKind ? std::move(node) : nullptr;
}

std::int32_t CountElements(const CPXMLTree& tree, const char* name) {
    return tree.CountChildrenNamedOfKind(CPXMLTree::kElementKind, Name(name));
}

std::unique_ptr<CPXMLNode> ElementAt(const CPXMLTree& tree, const char* name, std::int32_t index) {
    CPXMLNode* node = nullptr;
    const bool found = tree.GetChildNamedOfKind(CPXMLTree::kElementKind, Name(name), index, node);
    return Adopt(found, node);
}

std::int32_t NumberOf(const CPXMLNode& node) {
    // Starting from an empty string keeps the number defined even if the node writes no text.
    Str255 text = {0};
    node.GetText(text);
    return PStringToNum(text);
}

bool AttributeOf(const CPXMLNode& node, const char* name, bool exactName, StringPtr value) {
    if (!exactName)
        return node.GetAttribute(Name(name), value);
    // GetAttribute cannot tell names apart that differ only in case, so the exact search walks the
    // attributes itself, from position 1 up to and including the count. Without a match the
    // caller's value is left as it was.
    Str255 attributeName;
    Str255 attributeValue;
    for (std::int32_t position = 1; position <= node.CountAttributes(); ++position) {
        node.GetAttributeAt(position, attributeName, attributeValue);
        if (EqualPStrings(attributeName, Name(name), true)) {
            CPPString::FromPString(attributeValue).CopyTo(value);
            return true;
        }
    }
    return false;
}

std::unique_ptr<CPXMLDocument> CopyOf(const CPXMLNode& element) {
    CPXMLDocument* copy = nullptr;
    if (!element.CopyElement(copy))
        return nullptr;
    return std::unique_ptr<CPXMLDocument>(copy);
}

}  // namespace soap_ab
