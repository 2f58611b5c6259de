#pragma once
// XML text to a plain node tree and back, behind a header free of Qt. Texts and names in the
// tree are UTF-8 when they come from ParseXml or go to SerializeXml.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class XmlNodeKind { Document, Element, Text, Comment, ProcessingInstruction };

struct XmlAttribute {
    std::string name;
    std::string value;
};

struct XmlNode {
    XmlNodeKind kind = XmlNodeKind::Element;
    // An element's name, or an instruction's target.
    std::string name;
    // A text's characters, a comment's, or an instruction's data.
    std::string text;
    std::vector<XmlAttribute> attributes;
    // Owned one by one so that a node keeps its address while its parent grows.
    std::vector<std::unique_ptr<XmlNode>> children;
};

// Deeper documents are refused: the tree is walked recursively.
constexpr int kMaxXmlDepth = 256;

// Longer names are refused: escaped, a name can grow sevenfold, and the reader takes no name
// beyond 4096 characters, so a longer one would be written in a form that cannot be read back.
constexpr int kMaxXmlNameLength = 512;

// Parses a whole document into `document` (a Document node). Whitespace-only texts beside
// elements are dropped (indentation); namespace declarations are not kept as attributes; names
// come back unescaped (see EscapeXmlName). No entity is fetched from outside. False, with a
// message in `error` when given, for a document that is not well-formed or is nested deeper
// than kMaxXmlDepth elements or holds a name (unescaped) longer than kMaxXmlNameLength.
bool ParseXml(const char* bytes, std::size_t size, XmlNode& document, std::string* error = nullptr);

// The document as UTF-8: declaration of version 1.0 and encoding UTF-8, elements indented by
// depth, names escaped, CR kept as a character reference. Characters XML cannot hold (C0
// controls but tab, LF and CR) become "?", counted in `replaced`. Only the first element of the
// document, its attributes (the first of each name), elements and texts are written. Empty when
// the document holds no element.
std::string SerializeXml(const XmlNode& document, std::size_t* replaced = nullptr);
// The same text handed to `write` in pieces as it is made, so that a large document is never held
// whole. An exception from `write` ends the writing and comes out of the call.
void SerializeXml(const XmlNode& document, const std::function<void(std::string_view)>& write,
                  std::size_t* replaced = nullptr);

// A valid XML name for any name: each character a name may not hold at its place is written
// _xHHHH_ (its UTF-16 code, upper-case hexadecimal), as is a "_" followed by "x" and four
// hexadecimal digits; the empty name is _x0000_. Unescaping gives the name back.
std::string EscapeXmlName(std::string_view name);
std::string UnescapeXmlName(std::string_view name);

// Mac Roman bytes (all of them) as UTF-8.
std::string MacRomanToXmlText(std::string_view macRoman);
// UTF-8 text in Mac Roman, accents composed first; a character Mac Roman cannot hold becomes "?".
// Returns how many did.
std::size_t XmlTextToMacRoman(std::string_view utf8, std::string& macRoman);

}  // namespace platform
