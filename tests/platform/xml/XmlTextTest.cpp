/*
 * Checks the reading and writing of XML trees, the escaping of names and the conversion to and
 * from Mac Roman. Most tests work as round trips: a tree is built or a text given, written out,
 * parsed again and compared, so that reader and writer are held to the same rules. The others feed
 * broken, cut, very deep or entity-laden documents and expect a refusal that leaves an empty
 * document. Small helpers build the trees and hand the parser a pointer with a length.
 */
#include "platform/xml/XmlText.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string_view>
#include <vector>
#include <string>

using platform::EscapeXmlName;
using platform::ParseXml;
using platform::SerializeXml;
using platform::UnescapeXmlName;
using platform::XmlNode;
using platform::XmlNodeKind;

namespace {

bool Parse(const std::string& text, XmlNode& document, std::string* error = nullptr) {
    // The length goes along with the pointer, so a zero byte inside the text reaches the parser
    // and does not cut the text short.
    return ParseXml(text.data(), text.size(), document, error);
}

// The new node is held by its own pointer, so the reference returned stays valid when later
// siblings make the parent's list grow. That lets calls be nested to build a branch in one line.
XmlNode& AddNode(XmlNode& parent, XmlNodeKind kind, const std::string& name, const std::string& text = {}) {
    auto node = std::make_unique<XmlNode>();
    node->kind = kind;
    node->name = name;
    node->text = text;
    parent.children.push_back(std::move(node));
    return *parent.children.back();
}

XmlNode Document() {
    XmlNode document;
    document.kind = XmlNodeKind::Document;
    return document;
}

// A document whose root holds one element named `name` with the text, serialised and read back.
XmlNode RoundTrip(const std::string& name, const std::string& text, std::size_t* replaced = nullptr) {
    XmlNode document = Document();
    XmlNode& element = AddNode(AddNode(document, XmlNodeKind::Element, "root"), XmlNodeKind::Element, name);
    // An empty text gets no node at all, so the element is written without content.
    if (!text.empty())
        AddNode(element, XmlNodeKind::Text, "", text);
    const std::string bytes = SerializeXml(document, replaced);
    XmlNode back;
    std::string error;
    // A failed parse is noted but does not stop the helper; callers then look for the element and
    // find none.
    EXPECT_TRUE(Parse(bytes, back, &error)) << error << "\n" << bytes;
    return back;
}

// Takes the first child of the document to be its root element, which holds for the trees built
// here, as they have no comment before it. Gives null when the document or its root is empty.
const XmlNode* FirstElementOfRoot(const XmlNode& document) {
    if (document.children.empty() || document.children[0]->children.empty())
        return nullptr;
    return document.children[0]->children[0].get();
}

// A depth of 2 gives "<a><a></a></a>", so the depth is the number of elements inside one another.
std::string Nested(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "<a>";
    for (int i = 0; i < depth; ++i)
        text += "</a>";
    return text;
}

}  // namespace

TEST(XmlNameTest, EscapesWhatANameMayNotHoldAndReadsItBack) {
    struct Case {
        std::string name, escaped;
    };
    // An escape holds a UTF-16 code in four hex digits. U+1F600 lies 0xF600 beyond the BMP's end,
    // which splits into D800 + 3D and DC00 + 200, hence two escapes. A digit or hyphen is escaped
    // only at the start of a name or after its colon. One colon between two parts stays; at an
    // edge, or when there are several, colons are escaped. An underscore is escaped only where it
    // would otherwise read as the start of an escape, so "_x12_" stays.
    const Case cases[] = {
        {"order", "order"},
        {"a-b.c_d9", "a-b.c_d9"},
        {"\xC3\xA9l\xC3\xA8ve", "\xC3\xA9l\xC3\xA8ve"},  // élève
        {"tit?", "tit_x003F_"},
        {"SEL ", "SEL_x0020_"},
        {"1abc", "_x0031_abc"},
        {"-a", "_x002D_a"},
        {"", "_x0000_"},
        {"\xE2\x88\x91", "_x2211_"},           // ∑: not a name letter for every reader
        {"\xF0\x9F\x98\x80", "_xD83D__xDE00_"},  // beyond the BMP: two UTF-16 codes
        {"soap:Envelope", "soap:Envelope"},
        {"a:1", "a:_x0031_"},
        {":a", "_x003A_a"},
        {"a:", "a_x003A_"},
        {"a:b:c", "a_x003A_b_x003A_c"},
        {"_x0041_", "_x005F_x0041_"},
        {"a__x00e9_", "a__x005F_x00e9_"},
        {"_xABCD?", "_x005F_xABCD_x003F_"},  // the "_" that the next escape would complete
        {"_x12_", "_x12_"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EscapeXmlName(c.name), c.escaped) << c.name;
        EXPECT_EQ(UnescapeXmlName(c.escaped), c.name) << c.escaped;
        // The parser has to undo the escapes by itself, so the tree holds the plain name.
        XmlNode document;
        ASSERT_TRUE(Parse("<" + c.escaped + "/>", document)) << c.escaped;
        EXPECT_EQ(document.children[0]->name, c.name);
    }
}

TEST(XmlNameTest, EscapesFromOtherWritersAreRead) {
    // Small hex digits are taken too, and two escapes may follow each other directly. A form
    // without its four digits or its closing underscore is left as plain text.
    EXPECT_EQ(UnescapeXmlName("_x0041__x00e9_"), "A\xC3\xA9");
    EXPECT_EQ(UnescapeXmlName("a_x004"), "a_x004");
    EXPECT_EQ(UnescapeXmlName("a_x0041"), "a_x0041");
}

TEST(XmlNameTest, EveryMacRomanCharacterRoundTripsInANameAndAsAText) {
    for (int byte = 1; byte < 256; ++byte) {
        const std::string character = platform::MacRomanToXmlText(std::string(1, static_cast<char>(byte)));
        // Below 0x20 XML 1.0 allows only tab, line feed and carriage return in a text. The other
        // control characters are tried in names alone, where an escape can carry them.
        const bool xmlText = byte >= 0x20 || byte == '\t' || byte == '\n' || byte == '\r';
        // The place matters: some characters may follow a letter but not begin a name, so each is
        // tried alone, at the end and at the start.
        for (const std::string& name : {character, "a" + character, character + "1"}) {
            std::size_t replaced = 0;
            // The leading "x" keeps a space or line end from being the whole text of the element.
            const XmlNode back = RoundTrip(name, xmlText ? "x" + character : "x", &replaced);
            const XmlNode* element = FirstElementOfRoot(back);
            ASSERT_NE(element, nullptr) << byte;
            EXPECT_EQ(element->name, name) << byte;
            ASSERT_EQ(element->children.size(), 1u) << byte;
            EXPECT_EQ(element->children[0]->text, xmlText ? "x" + character : "x") << byte;
            // An escaped character in a name is not lost, so it does not count as replaced.
            EXPECT_EQ(replaced, 0u);
        }
    }
}

TEST(XmlSerializeTest, WritesTheDeclarationAndIndentsByDepth) {
    XmlNode document = Document();
    XmlNode& root = AddNode(document, XmlNodeKind::Element, "Document");
    // The namespace declaration is written like any other attribute; parsing would not give it
    // back as one.
    root.attributes.push_back({"xmlns", "urn:iso:std:iso:20022:tech:xsd:pain.001.001.03"});
    XmlNode& group = AddNode(root, XmlNodeKind::Element, "GrpHdr");
    // An element that holds only text stays on one line, since indentation inside it would become
    // part of the text.
    AddNode(AddNode(group, XmlNodeKind::Element, "MsgId"), XmlNodeKind::Text, "", "A&B <1>");
    AddNode(group, XmlNodeKind::Element, "Empty");
    EXPECT_EQ(SerializeXml(document),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:pain.001.001.03\">\n"
              "    <GrpHdr>\n"
              "        <MsgId>A&amp;B &lt;1&gt;</MsgId>\n"
              "        <Empty/>\n"
              "    </GrpHdr>\n"
              "</Document>\n");
}

TEST(XmlSerializeTest, TextsAndAttributeValuesComeBackAsWritten) {
    // An XML reader turns a bare carriage return or a CR LF pair into a line feed, and in
    // attribute values turns tabs and line ends into spaces. These texts come back unchanged only
    // if the writer protects such characters, so each is tried both as a text and as a value.
    const std::string texts[] = {
        "a\rb\r\nc\nd\te",  // Mac line ends must not turn into LF
        "&<>\"' ]]> &amp;",
        "  leading and trailing  ",
        "\r",
    };
    for (const std::string& text : texts) {
        XmlNode document = Document();
        XmlNode& root = AddNode(document, XmlNodeKind::Element, "r");
        root.attributes.push_back({"v", text});
        AddNode(root, XmlNodeKind::Text, "", text);
        XmlNode back;
        ASSERT_TRUE(Parse(SerializeXml(document), back));
        const XmlNode& readRoot = *back.children[0];
        // A single child shows that the entities in the text did not split it into several nodes.
        ASSERT_EQ(readRoot.children.size(), 1u);
        EXPECT_EQ(readRoot.children[0]->text, text);
        ASSERT_EQ(readRoot.attributes.size(), 1u);
        EXPECT_EQ(readRoot.attributes[0].value, text);
    }
}

TEST(XmlSerializeTest, CharactersXmlCannotHoldBecomeQuestionMarksAndAreCounted) {
    XmlNode document = Document();
    XmlNode& root = AddNode(document, XmlNodeKind::Element, "r");
    // The lengths are given because a zero byte would end the literal early. One bad character
    // here and two in the text below make the count of 3, so values and texts share one count.
    root.attributes.push_back({"v", std::string("a\x01", 2)});
    AddNode(root, XmlNodeKind::Text, "", std::string("x\0y\x0Bz", 5));
    std::size_t replaced = 0;
    XmlNode back;
    ASSERT_TRUE(Parse(SerializeXml(document, &replaced), back));
    EXPECT_EQ(replaced, 3u);
    EXPECT_EQ(back.children[0]->children[0]->text, "x?y?z");
    EXPECT_EQ(back.children[0]->attributes[0].value, "a?");
}

// Without a root element not even the declaration is written, so the result is an empty string and
// not a document that no reader would take.
TEST(XmlSerializeTest, ADocumentWithoutElementGivesNothing) {
    XmlNode document = Document();
    AddNode(document, XmlNodeKind::Text, "", "stray");
    EXPECT_EQ(SerializeXml(document), "");
}

TEST(XmlSerializeTest, ALargeDocumentComesInPiecesThatMakeTheWholeText) {
    XmlNode document = Document();
    XmlNode& root = AddNode(document, XmlNodeKind::Element, "root");
    for (int n = 0; n < 5000; ++n)
        AddNode(AddNode(root, XmlNodeKind::Element, "item"), XmlNodeKind::Text, "", "ligne " + std::to_string(n));
    std::vector<std::string> pieces;
    // Starts at 1, so the 0 expected below proves that the call sets the count.
    std::size_t replaced = 1;
    // Each piece is copied into a string, as a view does not own its characters.
    SerializeXml(document, [&pieces](std::string_view piece) { pieces.emplace_back(piece); }, &replaced);
    EXPECT_GT(pieces.size(), 1u) << "never held whole";
    std::string joined;
    for (const std::string& piece : pieces)
        joined += piece;
    EXPECT_EQ(joined, SerializeXml(document));
    EXPECT_EQ(replaced, 0u);

    // A piece that cannot be taken ends the writing; the failure comes out of the call.
    int calls = 0;
    EXPECT_THROW(SerializeXml(document,
                              [&calls](std::string_view) {
                                  ++calls;
                                  throw std::runtime_error("disque plein");
                              }),
                 std::runtime_error);
    // After the first failure the writer must not hand over anything more, not even what it still
    // holds.
    EXPECT_EQ(calls, 1);
}

TEST(XmlParseTest, KeepsElementsTextsCommentsAndInstructionsInDocumentOrder) {
    XmlNode document;
    ASSERT_TRUE(Parse("<?xml version=\"1.0\"?>\n<!-- head -->\n<list xmlns=\"urn:x\" xmlns:p=\"urn:p\" id=\"7\" "
                      "p:kind=\"b\">\n  <item>one &amp; <![CDATA[<two>]]></item>\n  <?sort up?>\n"
                      "  <p:item> </p:item>\n  mixed <b>bold</b>\n</list>",
                      document));
    // The XML declaration leaves no node; the comment and the root element do.
    ASSERT_EQ(document.children.size(), 2u);
    EXPECT_EQ(document.children[0]->kind, XmlNodeKind::Comment);
    EXPECT_EQ(document.children[0]->text, " head ");
    const XmlNode& list = *document.children[1];
    EXPECT_EQ(list.name, "list");
    ASSERT_EQ(list.attributes.size(), 2u);  // namespace declarations are not attributes
    EXPECT_EQ(list.attributes[0].name, "id");
    EXPECT_EQ(list.attributes[1].name, "p:kind");
    // The five are item, sort, p:item, the mixed text and b. Blanks that merely separate elements
    // are dropped, while those beside real words stay, as the text of the fourth child shows.
    ASSERT_EQ(list.children.size(), 5u);
    // The text, the resolved entity and the CDATA section join into one text node.
    EXPECT_EQ(list.children[0]->children[0]->text, "one & <two>");
    EXPECT_EQ(list.children[1]->kind, XmlNodeKind::ProcessingInstruction);
    EXPECT_EQ(list.children[1]->name, "sort");
    EXPECT_EQ(list.children[1]->text, "up");
    EXPECT_EQ(list.children[2]->name, "p:item");
    ASSERT_EQ(list.children[2]->children.size(), 1u);  // a blank that is all the content stays
    EXPECT_EQ(list.children[2]->children[0]->text, " ");
    EXPECT_EQ(list.children[3]->kind, XmlNodeKind::Text);
    EXPECT_EQ(list.children[3]->text, "\n  mixed ");
    EXPECT_EQ(list.children[4]->name, "b");
}

TEST(XmlParseTest, RefusesDocumentsThatAreNotWellFormed) {
    // The last text is given its length of 8, three characters on each side of the count being no
    // guide: "<a>" is 3, the zero byte 1 and "</a>" 4.
    const std::string documents[] = {
        "", "   ", "<a>", "<a", "<a><b></a>", "<a/><b/>", "text", "<a>&undeclared;</a>",
        "<a x=\"1\" x=\"2\"/>", "<1a/>", "<a>\xFF\xFE</a>", std::string("<a>\0</a>", 8),
    };
    for (const std::string& text : documents) {
        XmlNode document;
        std::string error;
        EXPECT_FALSE(Parse(text, document, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
        // A refusal leaves an empty document node, so nothing of a half-read tree remains for the
        // caller.
        EXPECT_EQ(document.kind, XmlNodeKind::Document);
        EXPECT_TRUE(document.children.empty()) << text;
    }
}

TEST(XmlParseTest, EveryCutOfADocumentIsRefusedWithoutHarm) {
    const std::string whole =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Document a=\"1\">\n  <x>t&amp;u</x>\n  <!-- c -->\n"
        "  <y><![CDATA[z]]></y>\n</Document>\n";
    XmlNode document;
    // The whole text has to parse first; otherwise the refusals below would prove nothing about
    // the cuts. The same document is then reused for each attempt.
    ASSERT_TRUE(Parse(whole, document));
    const std::size_t end = whole.rfind("</Document>");
    // The closing tag has 11 characters, so the longest cut lacks only its final ">". Longer ones
    // are left out, because the document is complete without its last line end.
    for (std::size_t length = 0; length < end + 11; ++length)
        EXPECT_FALSE(Parse(whole.substr(0, length), document)) << length;
}

TEST(XmlParseTest, BoundsTheNestingDepth) {
    XmlNode document;
    // The bound itself is still accepted; one level more is refused, with the limit named in the
    // message.
    EXPECT_TRUE(Parse(Nested(platform::kMaxXmlDepth), document));
    std::string error;
    EXPECT_FALSE(Parse(Nested(platform::kMaxXmlDepth + 1), document, &error));
    EXPECT_NE(error.find("256"), std::string::npos) << error;
    // Far deeper than any stack would take if the tree were built without a bound.
    EXPECT_FALSE(Parse(Nested(1000000), document));
}

// A name at the bound escapes to a form the reader still takes; one beyond it is refused, as
// its written form could not be read back.
TEST(XmlParseTest, BoundsTheNameLengthSoEveryReadDocumentReadsBackWritten) {
    // Each brace is escaped as "_x007B_", seven characters for one. With the bound of 512 that the
    // message names, the written form is 3584 characters long and must still be read, so the limit
    // applies to the plain name.
    const std::string atBound(platform::kMaxXmlNameLength, '{');
    const std::string beyond(platform::kMaxXmlNameLength + 1, '{');
    struct Case {
        std::string text;
        bool read;
    };
    const Case cases[] = {
        {"<" + platform::EscapeXmlName(atBound) + "/>", true},
        {"<a " + platform::EscapeXmlName(atBound) + "=\"1\"/>", true},
        {"<" + platform::EscapeXmlName(beyond) + "/>", false},
        {"<a " + platform::EscapeXmlName(beyond) + "=\"1\"/>", false},
        {"<a b=\"1\" " + std::string(platform::kMaxXmlNameLength + 1, 'c') + "=\"2\"/>", false},
    };
    for (const Case& c : cases) {
        XmlNode document;
        std::string error;
        ASSERT_EQ(Parse(c.text, document, &error), c.read) << c.text.substr(0, 40) << error;
        if (!c.read) {
            EXPECT_NE(error.find("512"), std::string::npos) << error;
            // A name that is too long on the element or on a later attribute leaves no partial
            // tree either.
            EXPECT_TRUE(document.children.empty());
            continue;
        }
        const std::string written = platform::SerializeXml(document);
        XmlNode again;
        EXPECT_TRUE(Parse(written, again, &error)) << error;
    }
}

TEST(XmlParseTest, NeverFetchesOrExplodesEntities) {
    XmlNode document;
    const std::string outside = "<!DOCTYPE a [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><a>&e;</a>";
    // The reader may refuse the document or accept it, but if it accepts, the element has to be
    // empty: no content of the outside file may appear in it.
    if (Parse(outside, document)) {
        EXPECT_TRUE(document.children[0]->children.empty());
    }

    // Each entity holds ten of the one before, so l9 stands for a thousand million times "lol",
    // about 3 GB if it were expanded. The time limit shows that the refusal comes before such
    // work.
    std::string laughs = "<!DOCTYPE a [<!ENTITY l0 \"lol\">";
    for (int i = 1; i < 10; ++i)
        laughs += "<!ENTITY l" + std::to_string(i) + " \"" + [&] {
            std::string ten;
            for (int k = 0; k < 10; ++k)
                ten += "&l" + std::to_string(i - 1) + ";";
            return ten;
        }() + "\">";
    laughs += "]><a>&l9;</a>";
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(Parse(laughs, document));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST(XmlMacRomanTest, CharactersWithoutMacRomanFormBecomeOneQuestionMarkEach) {
    struct Case {
        std::string utf8, macRoman;
        std::size_t replaced;
    };
    // A whole character gives one question mark, however many bytes it has: three for 中, four for
    // the one beyond the BMP. A letter followed by its combining accent is joined first and finds
    // its single byte, so nothing is replaced there.
    const Case cases[] = {
        {"caf\xC3\xA9 \xE2\x82\xAC", "caf\x8E \xDB", 0},  // café €
        {"e\xCC\x81", "\x8E", 0},                         // decomposed é
        {"a\xE4\xB8\xAD" "b", "a?b", 1},                  // 中
        {"\xF0\x9F\x98\x80!", "?!", 1},                   // beyond the BMP
        {"", "", 0},
    };
    for (const Case& c : cases) {
        std::string macRoman;
        EXPECT_EQ(platform::XmlTextToMacRoman(c.utf8, macRoman), c.replaced) << c.utf8;
        EXPECT_EQ(macRoman, c.macRoman) << c.utf8;
    }
    // All 256 byte values, zero included, have to survive the way to UTF-8 and back without a
    // replacement.
    for (int byte = 0; byte < 256; ++byte) {
        const std::string one(1, static_cast<char>(byte));
        std::string back;
        EXPECT_EQ(platform::XmlTextToMacRoman(platform::MacRomanToXmlText(one), back), 0u);
        EXPECT_EQ(back, one) << byte;
    }
}
