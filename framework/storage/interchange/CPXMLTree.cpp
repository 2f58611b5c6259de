/*
 * Reads an XML document into a tree of nodes and answers questions about it by position, name or
 * kind. Parsing converts the whole tree to Mac Roman at once, so the later look-ups only compare
 * and copy bytes. The public methods choose a matching rule, let FindChild or CountChildren apply
 * it to the direct children, and pass the node found to helpers that extract text, a number or a
 * handle. The tree stays constant after it is built, and node objects share its ownership instead
 * of copying it.
 */
#include "framework/storage/interchange/CPXMLTree.h"

#include "framework/foundation/core/CPMemory.h"
#include "framework/foundation/io/Base64.h"
#include "framework/foundation/text/CPPString.h"
#include "platform/system/Trace.h"
#include "platform/xml/XmlText.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

using platform::XmlNode;
using platform::XmlNodeKind;

namespace {

// Texts from the platform keep one character less than a Pascal string can hold.
constexpr std::size_t kMaxTextLength = 254;

void ToPString(const std::string& macRoman, StringPtr destination) {
    // The cut applies to names as well as texts: 300 characters give a length byte of 254 and the
    // first 254 characters. Nothing terminates the string.
    const std::size_t length = std::min(macRoman.size(), kMaxTextLength);
    std::memcpy(destination + 1, macRoman.data(), length);
    destination[0] = static_cast<unsigned char>(length);
}

// The tree is kept in Mac Roman once read, so that each text is converted (and reported) once.
std::size_t ConvertToMacRoman(std::string& text) {
    std::string converted;
    const std::size_t replaced = platform::XmlTextToMacRoman(text, converted);
    text.swap(converted);
    return replaced;
}

// Converts names, texts and attributes in place, down through all descendants, and returns the
// total of replaced characters. Run it only once per tree: a second pass would take Mac Roman
// bytes for the parser's encoding.
std::size_t ConvertTreeToMacRoman(XmlNode& node) {
    std::size_t replaced = ConvertToMacRoman(node.name) + ConvertToMacRoman(node.text);
    for (platform::XmlAttribute& attribute : node.attributes)
        replaced += ConvertToMacRoman(attribute.name) + ConvertToMacRoman(attribute.value);
    for (const auto& child : node.children)
        replaced += ConvertTreeToMacRoman(*child);
    return replaced;
}

// Null stands for both a missing handle and a parse failure, which is how CPXMLDocument becomes
// invalid. A character without a Mac Roman form does not fail the parse; it is only counted and
// traced.
std::shared_ptr<const XmlNode> ParseDocument(Handle bytes) {
    if (bytes == nullptr)
        return nullptr;
    auto document = std::make_shared<XmlNode>();
    const char* data = reinterpret_cast<const char*>(platform::HandleData(bytes));
    if (!platform::ParseXml(data, platform::GetHandleSize(bytes), *document))
        return nullptr;
    const std::size_t replaced = ConvertTreeToMacRoman(*document);
    if (replaced > 0)
        platform::WriteTraceFormat("XML : %zu caractère(s) sans forme Mac Roman lu(s) comme « ? »", replaced);
    return document;
}

// The texts are copied as they are, already in Mac Roman, so a copy must not go through the
// conversion again.
std::unique_ptr<XmlNode> DeepCopy(const XmlNode& node) {
    auto copy = std::make_unique<XmlNode>();
    copy->kind = node.kind;
    copy->name = node.name;
    copy->text = node.text;
    copy->attributes = node.attributes;
    for (const auto& child : node.children)
        copy->children.push_back(DeepCopy(*child));
    return copy;
}

// The element becomes the only child of a new document node, so callers reach it as child 1, just
// as they step down from a parsed document to its root.
std::shared_ptr<const XmlNode> DocumentAround(const XmlNode& element) {
    auto document = std::make_shared<XmlNode>();
    document->kind = XmlNodeKind::Document;
    document->children.push_back(DeepCopy(element));
    return document;
}

OSType KindOf(const XmlNode& node) {
    switch (node.kind) {
    case XmlNodeKind::Document:
        return CPXMLTree::kDocumentKind;
    case XmlNodeKind::Element:
        return CPXMLTree::kElementKind;
    default:
        return 0;
    }
}

// The string value: a container's is the text of all its descendants.
void AppendStringValue(const XmlNode& node, std::string& value) {
    // A node that is no container gives its own text, even of a kind that the loop below leaves
    // out of its parent's text.
    if (node.kind != XmlNodeKind::Document && node.kind != XmlNodeKind::Element) {
        value += node.text;
        return;
    }
    // Children are taken in document order, so <a>x<b>y</b>z</a> gives "xyz". Kinds other than
    // text and element add nothing.
    for (const auto& child : node.children)
        if (child->kind == XmlNodeKind::Text || child->kind == XmlNodeKind::Element)
            AppendStringValue(*child, value);
}

std::string StringValue(const XmlNode& node) {
    std::string value;
    AppendStringValue(node, value);
    return value;
}

// The stored name is cut to 254 characters before the comparison, so a longer name is matched by
// its beginning only.
bool NameMatches(const std::string& macRoman, ConstStringPtr name) {
    Str255 candidate;
    ToPString(macRoman, candidate);
    return EqualPStrings(candidate, name, false);
}

void TextOf(const XmlNode& node, StringPtr text) {
    ToPString(StringValue(node), text);
}

// The number is parsed from the Pascal form of the text, so only the first 254 characters count.
void LongOf(const XmlNode& node, std::int64_t& value) {
    Str255 text;
    TextOf(node, text);
    value = PStringToNum(text);
}

// Works on the full string value, not on a Pascal string, so this is the way to get a text longer
// than 254 characters.
Handle TextHandleOf(const XmlNode& node, bool base64) {
    const std::string value = StringValue(node);
    if (!base64)
        return NewHandleFromData(value.data(), static_cast<std::uint32_t>(value.size()));
    const ByteVector bytes = DecodeBase64ToDataWithNewlines(value, true);
    return NewHandleFromData(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
}

}  // namespace

CPXMLTree::CPXMLTree(std::shared_ptr<const XmlNode> node) : mNode(std::move(node)) {}

CPXMLTree::~CPXMLTree() = default;

// Scans from the first child on each call, so a loop over all positions costs quadratic time.
template <typename Match>
const XmlNode* CPXMLTree::FindChild(std::int32_t n, Match matches) const {
    if (mNode == nullptr || n < 1)
        return nullptr;
    for (const auto& child : mNode->children)
        if (matches(*child) && --n == 0)
            return child.get();
    return nullptr;
}

template <typename Match>
std::int32_t CPXMLTree::CountChildren(Match matches) const {
    if (mNode == nullptr)
        return 0;
    return static_cast<std::int32_t>(std::count_if(mNode->children.begin(), mNode->children.end(),
                                                   [&](const auto& child) { return matches(*child); }));
}

bool CPXMLTree::HandOut(const XmlNode* child, CPXMLNode*& node) const {
    if (child == nullptr)
        return false;
    // This shared_ptr points to the child but counts references on the document's own block. The
    // whole document thus lives until the last node is deleted, and the child is never freed
    // separately.
    node = new CPXMLNode(std::shared_ptr<const XmlNode>(mNode, child));
    return true;
}

namespace {

bool AnyNode(const XmlNode&) {
    return true;
}

// The predicate keeps the caller's pointer, not a copy of the name, so it must be used before that
// string goes away. The callers here consume it within the same call.
auto Named(ConstStringPtr name) {
    return [name](const XmlNode& child) { return NameMatches(child.name, name); };
}

// Kind 0 accepts each child that is neither a document nor an element, so texts can be counted or
// fetched this way, together with the other kinds.
auto OfKind(OSType kind) {
    return [kind](const XmlNode& child) { return KindOf(child) == kind; };
}

auto NamedOfKind(OSType kind, ConstStringPtr name) {
    return [kind, name](const XmlNode& child) { return KindOf(child) == kind && NameMatches(child.name, name); };
}

}  // namespace

// Text and other nodes count too, not just elements, and the positions taken by the methods below
// follow the same numbering.
std::int32_t CPXMLTree::GetChildCount() const {
    return CountChildren(AnyNode);
}

bool CPXMLTree::GetChildAt(std::int32_t position, CPXMLNode*& node) const {
    return HandOut(FindChild(position, AnyNode), node);
}

bool CPXMLTree::GetChildText(std::int32_t position, StringPtr name, StringPtr text) const {
    const XmlNode* child = FindChild(position, AnyNode);
    if (child == nullptr)
        return false;
    ToPString(child->name, name);
    TextOf(*child, text);
    return true;
}

bool CPXMLTree::GetChildLong(std::int32_t position, StringPtr name, std::int64_t& value) const {
    const XmlNode* child = FindChild(position, AnyNode);
    if (child == nullptr)
        return false;
    ToPString(child->name, name);
    LongOf(*child, value);
    return true;
}

Handle CPXMLTree::GetChildHandle(std::int32_t position, StringPtr name, bool base64) const {
    const XmlNode* child = FindChild(position, AnyNode);
    if (child == nullptr)
        return nullptr;
    ToPString(child->name, name);
    return TextHandleOf(*child, base64);
}

std::int32_t CPXMLTree::CountChildrenNamed(ConstStringPtr name) const {
    return CountChildren(Named(name));
}

bool CPXMLTree::GetChildNamed(ConstStringPtr name, std::int32_t n, CPXMLNode*& node) const {
    return HandOut(FindChild(n, Named(name)), node);
}

bool CPXMLTree::GetFirstChildNamed(ConstStringPtr name, CPXMLNode*& node) const {
    return GetChildNamed(name, 1, node);
}

// The result tells whether the child exists; the kind alone cannot, since 0 is also a valid answer
// for a child found.
bool CPXMLTree::FindChildNamed(ConstStringPtr name, OSType& kind) const {
    const XmlNode* child = FindChild(1, Named(name));
    if (child == nullptr)
        return false;
    kind = KindOf(*child);
    return true;
}

// Looks at the first match only; for repeated names, use CountChildrenNamed and GetChildNamed.
bool CPXMLTree::GetChildTextNamed(ConstStringPtr name, StringPtr text) const {
    const XmlNode* child = FindChild(1, Named(name));
    if (child == nullptr)
        return false;
    TextOf(*child, text);
    return true;
}

bool CPXMLTree::GetChildLongNamed(ConstStringPtr name, std::int64_t& value) const {
    const XmlNode* child = FindChild(1, Named(name));
    if (child == nullptr)
        return false;
    LongOf(*child, value);
    return true;
}

// Null means that there is no such child, and it is the only sign the caller gets, as no flag is
// returned.
Handle CPXMLTree::GetChildHandleNamed(ConstStringPtr name, bool base64) const {
    const XmlNode* child = FindChild(1, Named(name));
    return child == nullptr ? nullptr : TextHandleOf(*child, base64);
}

std::int32_t CPXMLTree::CountChildrenOfKind(OSType kind) const {
    return CountChildren(OfKind(kind));
}

bool CPXMLTree::GetChildOfKind(OSType kind, std::int32_t n, CPXMLNode*& node) const {
    return HandOut(FindChild(n, OfKind(kind)), node);
}

std::int32_t CPXMLTree::CountChildrenNamedOfKind(OSType kind, ConstStringPtr name) const {
    return CountChildren(NamedOfKind(kind, name));
}

bool CPXMLTree::GetChildNamedOfKind(OSType kind, ConstStringPtr name, std::int32_t n, CPXMLNode*& node) const {
    return HandOut(FindChild(n, NamedOfKind(kind, name)), node);
}

bool CPXMLTree::CopyElement(CPXMLDocument*& document) const {
    if (mNode == nullptr || mNode->kind != XmlNodeKind::Element)
        return false;
    // The copy shares nothing with this tree, so either can be deleted first. The caller owns the
    // new document.
    document = new CPXMLDocument(*mNode);
    return true;
}

CPXMLDocument::CPXMLDocument(Handle bytes) : CPXMLTree(ParseDocument(bytes)) {}

CPXMLDocument::CPXMLDocument(const XmlNode& element) : CPXMLTree(DocumentAround(element)) {}

bool CPXMLDocument::IsValid() const {
    return mNode != nullptr;
}

CPXMLNode::CPXMLNode(std::shared_ptr<const XmlNode> node) : CPXMLTree(std::move(node)) {}

// The answer 0 covers both an object without a node and a node of another kind.
OSType CPXMLNode::GetKind() const {
    return mNode == nullptr ? 0 : KindOf(*mNode);
}

bool CPXMLNode::GetName(StringPtr name) const {
    if (mNode == nullptr)
        return false;
    ToPString(mNode->name, name);
    return true;
}

bool CPXMLNode::GetText(StringPtr text) const {
    if (mNode == nullptr)
        return false;
    TextOf(*mNode, text);
    return true;
}

bool CPXMLNode::GetLong(std::int64_t& value) const {
    if (mNode == nullptr)
        return false;
    LongOf(*mNode, value);
    return true;
}

Handle CPXMLNode::GetTextHandle(bool base64) const {
    return mNode == nullptr ? nullptr : TextHandleOf(*mNode, base64);
}

std::int32_t CPXMLNode::CountAttributes() const {
    return mNode == nullptr ? 0 : static_cast<std::int32_t>(mNode->attributes.size());
}

bool CPXMLNode::GetAttributeAt(std::int32_t position, StringPtr name, StringPtr value) const {
    // CountAttributes gives 0 without a node, so this range check also keeps mNode from being
    // dereferenced when null.
    if (position < 1 || position > CountAttributes())
        return false;
    const platform::XmlAttribute& attribute = mNode->attributes[static_cast<std::size_t>(position - 1)];
    ToPString(attribute.name, name);
    ToPString(attribute.value, value);
    return true;
}

// The first match in attribute order wins: since case is ignored, "ID" and "id" on one element
// both answer to "id".
bool CPXMLNode::GetAttribute(ConstStringPtr name, StringPtr value) const {
    Str255 candidate;
    Str255 found;
    for (std::int32_t position = 1; position <= CountAttributes(); ++position) {
        GetAttributeAt(position, candidate, found);
        if (EqualPStrings(candidate, name, false)) {
            // Copying only after a match leaves the caller's buffer untouched on failure. The
            // length byte goes along with the text, so a 5-character value moves 6 bytes.
            std::memcpy(value, found, std::size_t{found[0]} + 1);
            return true;
        }
    }
    return false;
}
