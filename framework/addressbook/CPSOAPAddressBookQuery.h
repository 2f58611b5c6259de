#pragma once
// What the remote address book and its server say to each other: the query document "AB_Query"
// (UTF-8, with its declaration), the vocabulary that turns the address-book codes into the
// documents' names and back, and the lookups of the answer document "AB_Answer".

#include "framework/addressbook/CPAddressBookCodes.h"
#include "framework/storage/interchange/CPXMLTree.h"
#include "framework/storage/interchange/CPXMLWriter.h"

#include <cstdint>
#include <memory>
#include <span>

class CPStream;

// The query's root "AB_Query": its attributes "version", "type" (the command) and
// "environment" in that order; a "result" attribute added after them comes last.
class CPSOAPAddressBookQuery : public CPXMLWriterDocument {
public:
    CPSOAPAddressBookQuery(CPStream& output, ConstStringPtr command);
    ~CPSOAPAddressBookQuery() override;

private:
    CPXMLWriterAttribute mVersion;
    CPXMLWriterAttribute mType;
    CPXMLWriterAttribute mEnvironment;
};

// "identification" with "user" and "password", added to its parent, which deletes it.
class CPSOAPAddressBookLogin : public CPXMLWriterNode {
public:
    CPSOAPAddressBookLogin(CPXMLWriterNode* parent, ConstStringPtr user, ConstStringPtr password);
    ~CPSOAPAddressBookLogin() override;

private:
    CPXMLWriterValue mUser;
    CPXMLWriterValue mPassword;
};

namespace soap_ab {

// One code and its name in the documents.
struct Word {
    OSType code;
    const char* text;
};

std::span<const Word> EntryFields();
std::span<const Word> EntryKinds();
std::span<const Word> PhoneKinds();
std::span<const Word> EmailKinds();
std::span<const Word> AddressTypes();
std::span<const Word> AddressFields();
std::span<const Word> EventFields();
std::span<const Word> Comparisons();

// The name of a code; null for a code outside the table.
const char* NameOf(std::span<const Word> table, OSType code);
// The code of a name, compared exactly or ignoring case and diacritics; 0 for a name outside.
OSType CodeOf(std::span<const Word> table, ConstStringPtr name, bool exact);

// Writing a query: each element made here is deleted by its parent.
CPXMLWriterNode& AddNode(CPXMLWriterNode& parent, const char* name);
void AddText(CPXMLWriterNode& parent, const char* name, ConstStringPtr text);
void AddText(CPXMLWriterNode& parent, const char* name, const char* text);
void AddNumber(CPXMLWriterNode& parent, const char* name, std::int32_t number);
void AddAttribute(CPXMLWriterTag& tag, const char* name, const char* value);
// A field of an entry, an address or an event: "property" with "name" and "value".
void AddProperty(CPXMLWriterNode& parent, const char* name, ConstStringPtr value);
// A phone or an e-mail: "type", "name" and "value" under the element of that name.
void AddItem(CPXMLWriterNode& parent, const char* element, const char* type, ConstStringPtr name,
             ConstStringPtr value);

// Reading an answer: the first child of that name (ignoring case and diacritics), an element
// for ElementNamed; null when there is none.
std::unique_ptr<CPXMLNode> ChildNamed(const CPXMLTree& tree, const char* name);
std::unique_ptr<CPXMLNode> ElementNamed(const CPXMLTree& tree, const char* name);
// The element children of that name.
std::int32_t CountElements(const CPXMLTree& tree, const char* name);
std::unique_ptr<CPXMLNode> ElementAt(const CPXMLTree& tree, const char* name, std::int32_t index);
// A node's text read as a number; 0 for none.
std::int32_t NumberOf(const CPXMLNode& node);
// The attribute's value, its name compared ignoring case and diacritics, or exactly.
bool AttributeOf(const CPXMLNode& node, const char* name, bool exactName, StringPtr value);
// A new document whose root is a copy of the element; null when the node is none.
std::unique_ptr<CPXMLDocument> CopyOf(const CPXMLNode& element);

}  // namespace soap_ab
