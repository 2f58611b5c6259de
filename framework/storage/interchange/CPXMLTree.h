#pragma once
// A read-only view of a parsed XML document: children by position, name and kind, texts and
// attributes as Pascal strings. Every node handed out is a new object that the caller deletes;
// it keeps the document alive on its own.

#include "framework/foundation/text/CPTypes.h"
#include "platform/memory/Handles.h"

#include <cstdint>
#include <memory>

namespace platform {
struct XmlNode;
}

class CPXMLDocument;
class CPXMLNode;

class CPXMLTree {
public:
    static constexpr OSType kDocumentKind = FourCC("DOCU");
    static constexpr OSType kElementKind = FourCC("ELEM");

    CPXMLTree(const CPXMLTree&) = delete;
    CPXMLTree& operator=(const CPXMLTree&) = delete;
    virtual ~CPXMLTree();

    // Every operation answers false, 0 or null when the object views no node; out parameters
    // keep their contents whenever the answer is false. Positions are 1-based.
    virtual std::int32_t GetChildCount() const;
    virtual bool GetChildAt(std::int32_t position, CPXMLNode*& node) const;
    // The child's name, and its text as GetText gives it.
    virtual bool GetChildText(std::int32_t position, StringPtr name, StringPtr text) const;
    virtual bool GetChildLong(std::int32_t position, StringPtr name, std::int64_t& value) const;
    virtual Handle GetChildHandle(std::int32_t position, StringPtr name, bool base64) const;

    // Names match ignoring case and accents.
    virtual std::int32_t CountChildrenNamed(ConstStringPtr name) const;
    // The n-th child of that name (n from 1).
    virtual bool GetChildNamed(ConstStringPtr name, std::int32_t n, CPXMLNode*& node) const;
    virtual bool GetFirstChildNamed(ConstStringPtr name, CPXMLNode*& node) const;
    virtual bool FindChildNamed(ConstStringPtr name, OSType& kind) const;
    virtual bool GetChildTextNamed(ConstStringPtr name, StringPtr text) const;
    virtual bool GetChildLongNamed(ConstStringPtr name, std::int64_t& value) const;
    virtual Handle GetChildHandleNamed(ConstStringPtr name, bool base64) const;

    // Kinds: kDocumentKind, kElementKind, 0 for any other node.
    virtual std::int32_t CountChildrenOfKind(OSType kind) const;
    virtual bool GetChildOfKind(OSType kind, std::int32_t n, CPXMLNode*& node) const;
    virtual std::int32_t CountChildrenNamedOfKind(OSType kind, ConstStringPtr name) const;
    virtual bool GetChildNamedOfKind(OSType kind, ConstStringPtr name, std::int32_t n, CPXMLNode*& node) const;

    // An element only: a new document whose root is a deep copy of it.
    virtual bool CopyElement(CPXMLDocument*& document) const;

protected:
    explicit CPXMLTree(std::shared_ptr<const platform::XmlNode> node);

    // Shares the document's ownership; null when there is no node.
    std::shared_ptr<const platform::XmlNode> mNode;

private:
    // The n-th child accepted by `matches`, or null.
    template <typename Match>
    const platform::XmlNode* FindChild(std::int32_t n, Match matches) const;
    template <typename Match>
    std::int32_t CountChildren(Match matches) const;
    // A new node viewing the child; false for no child.
    bool HandOut(const platform::XmlNode* child, CPXMLNode*& node) const;
};

class CPXMLDocument : public CPXMLTree {
public:
    // Parses the block's bytes; a document that is not well-formed gives an empty object.
    explicit CPXMLDocument(Handle bytes);
    // A document whose root is a deep copy of an element of a tree already read.
    explicit CPXMLDocument(const platform::XmlNode& element);

    virtual bool IsValid() const;
};

class CPXMLNode : public CPXMLTree {
public:
    // A view of one node; `node` shares the ownership of its document.
    explicit CPXMLNode(std::shared_ptr<const platform::XmlNode> node);

    virtual OSType GetKind() const;
    // Empty when the node has no name.
    virtual bool GetName(StringPtr name) const;
    // The text of all the node's descendants, cut at 254 characters.
    virtual bool GetText(StringPtr text) const;
    // The text read as a 32-bit number (no text reads as 0).
    virtual bool GetLong(std::int64_t& value) const;
    // The whole text's Mac Roman bytes, or the bytes it decodes to as Base64; the caller owns it.
    virtual Handle GetTextHandle(bool base64) const;

    virtual std::int32_t CountAttributes() const;
    virtual bool GetAttributeAt(std::int32_t position, StringPtr name, StringPtr value) const;
    virtual bool GetAttribute(ConstStringPtr name, StringPtr value) const;
};
