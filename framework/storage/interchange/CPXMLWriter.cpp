/*
 * Builds an XML tree in memory and serializes it to a stream in one go when the document ends.
 * Each tag makes its own platform element when written and hands it up to its parent through
 * AppendNativeChild; the pointer it gets back is kept weakly and is where later children and
 * attributes go. The document holds the one owning pointer to the tree, so content written under a
 * parent that has not begun, or after End, is dropped without an error. Writer objects live apart
 * from what they wrote: destroying one leaves its platform element in the tree. The attribute and
 * child lists count from 1.
 */
#include "framework/storage/interchange/CPXMLWriter.h"

#include "framework/foundation/core/CPMemory.h"
#include "framework/foundation/io/Base64.h"
#include "framework/foundation/io/CPStream.h"
#include "framework/foundation/text/NumberText.h"

#include "platform/system/Trace.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

using platform::XmlNode;
using platform::XmlNodeKind;

namespace {

// A Pascal string's text ends at its first NUL on its way into the document.
std::string ToXmlText(ConstStringPtr s) {
    const char* chars = reinterpret_cast<const char*>(s + 1);
    // The search is bounded by the length byte s[0], since a Pascal string need not have a
    // terminator. With length 5 and the characters a, b, NUL, c, d, the text is "ab".
    const void* nul = std::memchr(chars, 0, s[0]);
    const std::size_t length = nul == nullptr ? s[0] : static_cast<std::size_t>(static_cast<const char*>(nul) - chars);
    return platform::MacRomanToXmlText(std::string_view(chars, length));
}

std::unique_ptr<XmlNode> MakeElement(ConstStringPtr name) {
    auto element = std::make_unique<XmlNode>();
    element->kind = XmlNodeKind::Element;
    element->name = ToXmlText(name);
    return element;
}

// Moves in pieces that a stream write can take.
void WriteAll(CPStream& output, std::string_view bytes) {
    // WriteData takes a 32-bit length, which the cast below would cut short for a larger size.
    // With pieces of 1 GiB, a text of 2.5 GiB goes out as 1, 1 and 0.5 GiB; an empty text writes
    // nothing.
    constexpr std::size_t kPiece = std::size_t{1} << 30;
    for (std::size_t offset = 0; offset < bytes.size(); offset += kPiece) {
        const std::size_t length = std::min(kPiece, bytes.size() - offset);
        output.WriteData(bytes.data() + offset, static_cast<std::uint32_t>(length));
    }
}

}  // namespace

// Element

CPXMLWriterElement::CPXMLWriterElement(CPXMLWriterElement* parent, bool owned) : mParent(parent), mOwned(owned) {}

CPXMLWriterElement::~CPXMLWriterElement() = default;

CPXMLWriterElement* CPXMLWriterElement::GetParent() const {
    return mParent;
}

void CPXMLWriterElement::Release() {
    // An owned element is gone after this call, so the caller must not touch it again. One that is
    // not owned stays with whoever made it.
    if (mOwned)
        delete this;
}

// Tag

CPXMLWriterTag::CPXMLWriterTag(CPXMLWriterNode* parent, ConstStringPtr name, bool add, bool owned)
    : CPXMLWriterElement(parent, owned) {
    // The derived object is still under construction here, so AddChild may store the pointer but
    // must not call the child's virtual methods.
    mName.Assign(name);
    // Should the rest of a constructor throw, this destructor takes the element out again.
    if (add && parent != nullptr)
        parent->AddChild(this);
}

CPXMLWriterTag::~CPXMLWriterTag() {
    if (CPXMLWriterNode* parent = GetParentNode())
        parent->RemoveChild(this);
    // Each attribute leaves the list and forgets its parent before it is released. Otherwise its
    // destructor would call RemoveAttribute on a tag that is itself being destroyed. An attribute
    // that is not owned lives on without a parent, and its Write then does nothing.
    while (mAttributes.GetCount() > 0) {
        CPXMLWriterAttribute* attribute = mAttributes.GetObjectAt(1);
        mAttributes.RemoveItemAt(1);
        attribute->ForgetParent();
        attribute->Release();
    }
}

CPXMLWriterNode* CPXMLWriterTag::GetParentNode() const {
    // The cast holds because the constructor accepts nothing but a CPXMLWriterNode as parent; the
    // base class stores it under the wider type.
    return static_cast<CPXMLWriterNode*>(GetParent());
}

void CPXMLWriterTag::AddAttribute(CPXMLWriterAttribute* attribute) {
    mAttributes.AddObject(attribute);
}

void CPXMLWriterTag::RemoveAttribute(CPXMLWriterAttribute* attribute) {
    mAttributes.RemoveObject(attribute);
}

std::uint32_t CPXMLWriterTag::CountAttributes() const {
    return mAttributes.GetCount();
}

CPXMLWriterAttribute* CPXMLWriterTag::GetAttributeAt(std::uint32_t position, CPXMLWriterAttribute*& attribute) const {
    attribute = mAttributes.GetObjectAt(position);
    return attribute;
}

void CPXMLWriterTag::WriteElement(const std::string& text) {
    std::unique_ptr<XmlNode> element = MakeElement(mName);
    // Empty text adds no text node, so a value without text gets the same childless element that a
    // node gets from Begin.
    if (!text.empty()) {
        auto textNode = std::make_unique<XmlNode>();
        textNode->kind = XmlNodeKind::Text;
        textNode->text = text;
        element->children.push_back(std::move(textNode));
    }
    CPXMLWriterNode* parent = GetParentNode();
    // The element must be in the tree before the attributes are written, because they reach it
    // through mNativeElement. When there is no parent, or the parent is not written, the pointer
    // becomes null and the attributes are dropped along with the element. Writing a tag again
    // makes a second element and points here to that one.
    mNativeElement = parent == nullptr ? nullptr : parent->AppendNativeChild(std::move(element));
    WriteAttributes();
}

void CPXMLWriterTag::WriteAttributes() {
    for (std::uint32_t position = 1; position <= mAttributes.GetCount(); ++position)
        mAttributes.GetObjectAt(position)->Write();
}

void CPXMLWriterTag::AddNativeAttribute(const std::string& name, const std::string& value) {
    if (const std::shared_ptr<XmlNode> element = mNativeElement.lock())
        element->attributes.push_back({name, value});
}

// Node

CPXMLWriterNode::CPXMLWriterNode(CPXMLWriterNode* parent, ConstStringPtr name, bool add, bool owned)
    : CPXMLWriterTag(parent, name, add, owned) {}

CPXMLWriterNode::~CPXMLWriterNode() {
    // This runs before the base destructor, so the children are let go while the node is still
    // listed in its own parent. They forget their parent first, for the same reason as the
    // attributes in the tag's destructor.
    while (mChildren.GetCount() > 0) {
        CPXMLWriterElement* child = mChildren.GetObjectAt(1);
        mChildren.RemoveItemAt(1);
        child->ForgetParent();
        child->Release();
    }
}

void CPXMLWriterNode::AddChild(CPXMLWriterElement* child) {
    mChildren.AddObject(child);
}

void CPXMLWriterNode::RemoveChild(CPXMLWriterElement* child) {
    mChildren.RemoveObject(child);
}

std::uint32_t CPXMLWriterNode::CountChildren() const {
    return mChildren.GetCount();
}

CPXMLWriterElement* CPXMLWriterNode::GetChildAt(std::uint32_t position, CPXMLWriterElement*& child) const {
    child = mChildren.GetObjectAt(position);
    return child;
}

void CPXMLWriterNode::Begin() {
    WriteElement(std::string());
}

void CPXMLWriterNode::WriteChildren() {
    // A child node writes its own children in turn, so the output follows list order, depth first.
    // A caller that writes children one by one as it makes them must not also call this for the
    // same list, since each Write appends another element.
    for (std::uint32_t position = 1; position <= mChildren.GetCount(); ++position)
        mChildren.GetObjectAt(position)->Write();
}

// The element joined the tree at Begin, so a plain node has nothing to close; the document
// overrides this to produce its output.
void CPXMLWriterNode::End() {}

std::shared_ptr<XmlNode> CPXMLWriterNode::AppendNativeChild(std::unique_ptr<XmlNode> child) {
    const std::shared_ptr<XmlNode> element = mNativeElement.lock();
    if (element == nullptr)
        return nullptr;
    // The raw pointer is taken before the move empties `child`. The returned pointer aims at the
    // child but shares ownership with the whole document, so every mNativeElement expires together
    // when the document is let go.
    XmlNode* appended = child.get();
    element->children.push_back(std::move(child));
    return std::shared_ptr<XmlNode>(element, appended);
}

void CPXMLWriterNode::Write() {
    Begin();
    WriteChildren();
    End();
}

// Document

CPXMLWriterDocument::CPXMLWriterDocument(CPStream& output, ConstStringPtr rootName)
    : CPXMLWriterNode(nullptr, rootName, false, false), mOutput(output) {}

CPXMLWriterDocument::~CPXMLWriterDocument() = default;

void CPXMLWriterDocument::Begin() {
    mPlatformDocument = std::make_shared<XmlNode>();
    mPlatformDocument->kind = XmlNodeKind::Document;
    // An empty mNativeElement is how AppendNativeChild knows that the document has no root yet.
    mNativeElement.reset();
    std::unique_ptr<XmlNode> root = MakeElement(mName);
    // The test comes after conversion, so a name that starts with NUL counts as empty too. The
    // document's own attributes are not written in that case, not even when a later element
    // becomes the root.
    if (root->name.empty())
        return;
    mNativeElement = std::shared_ptr<XmlNode>(mPlatformDocument, root.get());
    mPlatformDocument->children.push_back(std::move(root));
    WriteAttributes();
}

std::shared_ptr<XmlNode> CPXMLWriterDocument::AppendNativeChild(std::unique_ptr<XmlNode> child) {
    // There is no tree before Begin or after End; the child is destroyed with the parameter.
    if (mPlatformDocument == nullptr)
        return nullptr;
    if (!mNativeElement.expired())
        return CPXMLWriterNode::AppendNativeChild(std::move(child));
    // The first element becomes the root, and takes the later ones: a document has one root.
    const std::shared_ptr<XmlNode> root(mPlatformDocument, child.get());
    mPlatformDocument->children.push_back(std::move(child));
    mNativeElement = root;
    return root;
}

void CPXMLWriterDocument::End() {
    if (mPlatformDocument == nullptr)
        return;
    std::size_t replaced = 0;
    // Taking the tree out of the member frees it when End returns, even if the stream throws, and
    // makes a second End without a new Begin do nothing.
    const std::shared_ptr<platform::XmlNode> document = std::move(mPlatformDocument);
    platform::SerializeXml(
        *document, [this](std::string_view piece) { WriteAll(mOutput, piece); }, &replaced);
    // Replaced characters are reported in the trace alone; the document is written all the same.
    if (replaced > 0)
        platform::WriteTraceFormat("XML : %zu caractère(s) de contrôle impossible(s) en XML écrit(s) « ? »",
                                   replaced);
}

// Value

CPXMLWriterValue::CPXMLWriterValue(CPXMLWriterNode* parent, ConstStringPtr name, ConstStringPtr text, bool add,
                                   bool owned)
    : CPXMLWriterTag(parent, name, add, owned) {
    mValueText.Assign(text);
}

CPXMLWriterValue::CPXMLWriterValue(CPXMLWriterNode* parent, ConstStringPtr name, Handle block, bool base64,
                                   bool add, bool owned)
    : CPXMLWriterTag(parent, name, add, owned), mBase64(base64) {
    // The copy belongs to this object and is disposed of in its destructor. A null block leaves
    // mBlock null, and Write then falls back on the empty mValueText and makes an element without
    // text.
    if (block != nullptr)
        mBlock = DuplicateHandle(block);
}

CPXMLWriterValue::CPXMLWriterValue(CPXMLWriterNode* parent, ConstStringPtr name, std::int32_t value, bool add,
                                   bool owned)
    : CPXMLWriterTag(parent, name, add, owned) {
    NumToPString(value, mValueText);
}

CPXMLWriterValue::CPXMLWriterValue(CPXMLWriterNode* parent, ConstStringPtr name, std::int16_t decimals, bool add,
                                   bool owned, double value)
    : CPXMLWriterTag(parent, name, add, owned) {
    DoubleToPString(mValueText, decimals, false, value);
}

CPXMLWriterValue::~CPXMLWriterValue() {
    DisposeHandleAndClear(mBlock);
}

void CPXMLWriterValue::Write() {
    if (mBlock == nullptr) {
        WriteElement(ToXmlText(mValueText));
        return;
    }
    // A block is passed on whole, bounded by its handle size. Unlike a Pascal string, it is not
    // cut at the first NUL.
    const std::uint8_t* bytes = platform::HandleData(mBlock);
    const std::size_t size = platform::GetHandleSize(mBlock);
    if (mBase64)
        WriteElement(EncodeBase64ToStringWithNewlines(ByteVector(bytes, bytes + size), true));
    else
        WriteElement(platform::MacRomanToXmlText(std::string_view(reinterpret_cast<const char*>(bytes), size)));
}

// Attribute

CPXMLWriterAttribute::CPXMLWriterAttribute(CPXMLWriterTag* parent, ConstStringPtr name, ConstStringPtr value,
                                           bool add, bool owned)
    : CPXMLWriterElement(parent, owned) {
    // The attribute is listed last because no destructor runs for an object whose constructor
    // throws: listed earlier, a failed Assign would leave the parent with a dangling pointer.
    mName.Assign(name);
    mValue.Assign(value);
    if (add && parent != nullptr)
        parent->AddAttribute(this);
}

CPXMLWriterAttribute::~CPXMLWriterAttribute() {
    if (CPXMLWriterTag* parent = GetParentTag())
        parent->RemoveAttribute(this);
}

CPXMLWriterTag* CPXMLWriterAttribute::GetParentTag() const {
    return static_cast<CPXMLWriterTag*>(GetParent());
}

void CPXMLWriterAttribute::Write() {
    if (CPXMLWriterTag* parent = GetParentTag())
        parent->AddNativeAttribute(ToXmlText(mName), ToXmlText(mValue));
}
