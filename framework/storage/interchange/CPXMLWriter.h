#pragma once
// Writing XML: elements, text-valued elements and attributes that each write themselves into the
// document being built, in the order they are written; the document sends the text to a stream
// when it ends.
//
// Calling order: make the CPXMLWriterDocument over the stream, its attributes, Begin it; then for
// each element in output order make it under its parent with `add` set, and Begin/WriteChildren/
// End a node or Write a value; End the document; destroy the elements innermost first.

#include "framework/foundation/core/CPArray.h"
#include "framework/foundation/text/CPPString.h"
#include "platform/memory/Handles.h"
#include "platform/xml/XmlText.h"

#include <cstdint>
#include <memory>
#include <string>

class CPStream;
class CPXMLWriterAttribute;
class CPXMLWriterNode;
class CPXMLWriterTag;

class CPXMLWriterElement {
public:
    CPXMLWriterElement(const CPXMLWriterElement&) = delete;
    CPXMLWriterElement& operator=(const CPXMLWriterElement&) = delete;
    virtual ~CPXMLWriterElement();

    virtual CPXMLWriterElement* GetParent() const;
    // Deletes the element when its parent owns it; otherwise nothing.
    virtual void Release();
    virtual void Write() = 0;

protected:
    CPXMLWriterElement(CPXMLWriterElement* parent, bool owned);

private:
    friend class CPXMLWriterTag;
    friend class CPXMLWriterNode;
    // A parent letting its elements go leaves none of them pointing back at it.
    void ForgetParent() { mParent = nullptr; }

    CPXMLWriterElement* mParent;
    bool mOwned;
};

class CPXMLWriterTag : public CPXMLWriterElement {
public:
    ~CPXMLWriterTag() override;

    virtual CPXMLWriterNode* GetParentNode() const;
    // A null attribute is ignored.
    virtual void AddAttribute(CPXMLWriterAttribute* attribute);
    virtual void RemoveAttribute(CPXMLWriterAttribute* attribute);
    virtual std::uint32_t CountAttributes() const;
    // A position outside the list throws CPException code 7, as every framework array does.
    virtual CPXMLWriterAttribute* GetAttributeAt(std::uint32_t position, CPXMLWriterAttribute*& attribute) const;

protected:
    // With `add`, the parent node lists the new element among its children.
    CPXMLWriterTag(CPXMLWriterNode* parent, ConstStringPtr name, bool add, bool owned);

    // Makes the element (with the text, when there is one), hands it to the parent node, then
    // writes the attributes.
    void WriteElement(const std::string& text);
    void WriteAttributes();

    // Null before the element is written, and once its document has ended.
    std::weak_ptr<platform::XmlNode> mNativeElement;
    CPPString mName;

private:
    friend class CPXMLWriterAttribute;
    // Of two attributes of one name, the first is written: an element may not repeat one.
    void AddNativeAttribute(const std::string& name, const std::string& value);

    CPObjectArray_T<CPXMLWriterAttribute> mAttributes{5};
};

class CPXMLWriterNode : public CPXMLWriterTag {
public:
    CPXMLWriterNode(CPXMLWriterNode* parent, ConstStringPtr name, bool add, bool owned);
    ~CPXMLWriterNode() override;

    // A null child is ignored.
    virtual void AddChild(CPXMLWriterElement* child);
    virtual void RemoveChild(CPXMLWriterElement* child);
    virtual std::uint32_t CountChildren() const;
    virtual CPXMLWriterElement* GetChildAt(std::uint32_t position, CPXMLWriterElement*& child) const;

    virtual void Begin();
    virtual void WriteChildren();
    virtual void End();
    // Appends a written element as the last child of this one's; null when this node is not
    // written (the child then goes nowhere).
    virtual std::shared_ptr<platform::XmlNode> AppendNativeChild(std::unique_ptr<platform::XmlNode> child);
    void Write() override;

private:
    CPObjectArray_T<CPXMLWriterElement> mChildren{5};
};

class CPXMLWriterDocument : public CPXMLWriterNode {
public:
    // An empty root name leaves the document without root: the first element written becomes it.
    CPXMLWriterDocument(CPStream& output, ConstStringPtr rootName);
    // Writes nothing: only End produces output.
    ~CPXMLWriterDocument() override;

    void Begin() override;
    // Sends the whole text to the stream and lets the document go.
    void End() override;
    std::shared_ptr<platform::XmlNode> AppendNativeChild(std::unique_ptr<platform::XmlNode> child) override;

private:
    CPStream& mOutput;
    std::shared_ptr<platform::XmlNode> mPlatformDocument;
};

class CPXMLWriterValue : public CPXMLWriterTag {
public:
    CPXMLWriterValue(CPXMLWriterNode* parent, ConstStringPtr name, ConstStringPtr text, bool add, bool owned);
    // The block is copied; with `base64` its bytes are written in Base64, otherwise read as Mac Roman.
    CPXMLWriterValue(CPXMLWriterNode* parent, ConstStringPtr name, Handle block, bool base64, bool add, bool owned);
    CPXMLWriterValue(CPXMLWriterNode* parent, ConstStringPtr name, std::int32_t value, bool add, bool owned);
    // With the locale's decimal separator and no grouping; negative decimals drop trailing zeros.
    CPXMLWriterValue(CPXMLWriterNode* parent, ConstStringPtr name, std::int16_t decimals, bool add, bool owned,
                     double value);
    ~CPXMLWriterValue() override;

    void Write() override;

private:
    CPPString mValueText;
    Handle mBlock = nullptr;
    bool mBase64 = false;
};

class CPXMLWriterAttribute : public CPXMLWriterElement {
public:
    CPXMLWriterAttribute(CPXMLWriterTag* parent, ConstStringPtr name, ConstStringPtr value, bool add, bool owned);
    ~CPXMLWriterAttribute() override;

    // Added to the parent's element; nothing when the parent is not written yet.
    void Write() override;

private:
    CPXMLWriterTag* GetParentTag() const;

    CPPString mName;
    CPPString mValue;
};
