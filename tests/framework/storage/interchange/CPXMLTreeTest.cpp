/*
 * Checks that XML text held in a handle reads back as a tree whose names and texts are Mac Roman
 * Pascal strings and whose positions count from 1. The fixture reads one sample order list and
 * takes its root, which the tests then query by position, name or kind. Other tests read short
 * texts of their own to reach limits and unreadable input. Nodes and copies come back as raw
 * pointers in out parameters, and the tests wrap them in unique_ptr because the caller has to
 * delete them. A failed lookup must return false and leave its out parameters as they were.
 */
#include "framework/storage/interchange/CPXMLTree.h"

#include "framework/foundation/core/CPMemory.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/StreamTesting.h"
#include "tests/testing/TraceCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using testing_pstring::Bytes;
using testing_pstring::P;
using testing_stream::Content;

namespace {

constexpr OSType kElem = CPXMLTree::kElementKind;

// The order list of an online shop, as it comes: UTF-8, indented, a comment among the elements.
const char* const kOrder =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<commande numero=\"42\" Devise=\"EUR\">\n"
    "  <!-- exported -->\n"
    "  <ORDER>first</ORDER>\n"
    "  <order>second <b>bold</b> end</order>\n"
    "  <\xC3\xA9l\xC3\xA8ve>Zo\xC3\xA9</\xC3\xA9l\xC3\xA8ve>\n"
    "  <Montant>  -1234</Montant>\n"
    "  <vide/>\n"
    "  <blob>AAEC\r\n/w==</blob>\n"
    "  <tit_x003F_>t</tit_x003F_>\n"
    "</commande>\n";

// The local handle object ends when this returns, so the document must have taken in all it needs
// during construction. The size is passed explicitly, so an empty string gives a block of 0 bytes.
std::unique_ptr<CPXMLDocument> Read(const std::string& text) {
    CPStackHandle bytes = CPStackHandle::FromBlock(text.data(), static_cast<std::uint32_t>(text.size()));
    return std::make_unique<CPXMLDocument>(bytes.GetHandle());
}

// Counts among elements, so a declaration or comment ahead of the root would not shift position 1.
// EXPECT is used because ASSERT needs a function returning void; on failure the result is null and
// the caller must not dereference it.
std::unique_ptr<CPXMLNode> Root(const CPXMLDocument& document) {
    CPXMLNode* root = nullptr;
    EXPECT_TRUE(document.GetChildOfKind(kElem, 1, root));
    return std::unique_ptr<CPXMLNode>(root);
}

std::string TextOf(const CPXMLNode& node) {
    Str255 text;
    EXPECT_TRUE(node.GetText(text));
    return Bytes(text);
}

std::string NameOf(const CPXMLNode& node) {
    Str255 name;
    EXPECT_TRUE(node.GetName(name));
    return Bytes(name);
}

// The returned string is built before owner is destroyed, so the content is copied while the
// handle still exists. The handle belongs to this function from here on; callers must not use it
// again.
std::string HandleContent(Handle handle) {
    CPStackHandle owner = CPStackHandle::FromHandle(handle);
    return Content(handle);
}

class CPXMLTreeTest : public ::testing::Test {
protected:
    // Declaration order matters: mRoot is initialised from *mDocument, so the document has to come
    // first. GoogleTest builds a new fixture for each test, which lets a test reset either member
    // freely.
    std::unique_ptr<CPXMLDocument> mDocument = Read(kOrder);
    std::unique_ptr<CPXMLNode> mRoot = Root(*mDocument);

    std::unique_ptr<CPXMLNode> Child(std::int32_t position) const {
        CPXMLNode* node = nullptr;
        EXPECT_TRUE(mRoot->GetChildAt(position, node));
        return std::unique_ptr<CPXMLNode>(node);
    }
};


TEST_F(CPXMLTreeTest, ChildrenComeInDocumentOrderWithTheirKindsAndNames) {
    ASSERT_TRUE(mDocument->IsValid());
    EXPECT_EQ(mDocument->GetChildCount(), 1);
    EXPECT_EQ(mRoot->GetKind(), kElem);
    EXPECT_EQ(NameOf(*mRoot), "commande");
    ASSERT_EQ(mRoot->GetChildCount(), 8);  // indentation is not a child
    // Row p - 1 describes the child at position p. The comment comes first, with kind 0 and an
    // empty name. In Mac Roman \x8E is é and \x8F is è, and the escape _x003F_ in a name reads as
    // the character 0x3F, a question mark.
    const struct {
        OSType kind;
        std::string name;
    } expected[] = {{0, ""},         {kElem, "ORDER"},   {kElem, "order"}, {kElem, "\x8El\x8Fve"},
                    {kElem, "Montant"}, {kElem, "vide"}, {kElem, "blob"},  {kElem, "tit?"}};
    for (std::int32_t p = 1; p <= 8; ++p) {
        const auto child = Child(p);
        EXPECT_EQ(child->GetKind(), expected[p - 1].kind) << p;
        EXPECT_EQ(NameOf(*child), expected[p - 1].name) << p;
    }
    EXPECT_EQ(TextOf(*Child(1)), " exported ");
}

TEST_F(CPXMLTreeTest, NamesMatchIgnoringCaseAndAccents) {
    // ORDER and order differ only in case, so both count, and the second in document order is the
    // lowercase one. Its text joins the pieces around and inside <b>.
    EXPECT_EQ(mRoot->CountChildrenNamed(P("order")), 2);
    CPXMLNode* node = nullptr;
    ASSERT_TRUE(mRoot->GetChildNamed(P("ORDER"), 2, node));
    EXPECT_EQ(TextOf(*std::unique_ptr<CPXMLNode>(node)), "second bold end");
    ASSERT_TRUE(mRoot->GetFirstChildNamed(P("eleve"), node));
    EXPECT_EQ(TextOf(*std::unique_ptr<CPXMLNode>(node)), "Zo\x8E");

    // An address that is compared but not dereferenced. It differs from null, so a failed call
    // that cleared the pointer would be noticed. With two matches, 3 is the first position past
    // the end.
    CPXMLNode* const untouched = reinterpret_cast<CPXMLNode*>(0x1);
    for (std::int32_t n : {0, 3, -1}) {
        node = untouched;
        EXPECT_FALSE(mRoot->GetChildNamed(P("order"), n, node)) << n;
        EXPECT_EQ(node, untouched);
    }
    OSType kind = 0;
    EXPECT_TRUE(mRoot->FindChildNamed(P("VIDE"), kind));
    EXPECT_EQ(kind, kElem);
    kind = 99;
    EXPECT_FALSE(mRoot->FindChildNamed(P("absent"), kind));
    EXPECT_EQ(kind, 99u);
}

TEST_F(CPXMLTreeTest, ChildrenAreCountedAndFoundByKind) {
    // The 8 children split into 7 elements and 1 comment. The comment has kind 0 but no name, so
    // asking for kind 0 together with a name finds nothing.
    EXPECT_EQ(mRoot->CountChildrenOfKind(kElem), 7);
    EXPECT_EQ(mRoot->CountChildrenOfKind(0), 1);
    EXPECT_EQ(mRoot->CountChildrenOfKind(CPXMLTree::kDocumentKind), 0);
    EXPECT_EQ(mRoot->CountChildrenNamedOfKind(kElem, P("Order")), 2);
    EXPECT_EQ(mRoot->CountChildrenNamedOfKind(0, P("Order")), 0);

    CPXMLNode* node = nullptr;
    // The position counts matching children, not all of them: the third element is the fourth
    // child, because the comment is skipped.
    ASSERT_TRUE(mRoot->GetChildOfKind(kElem, 3, node));
    EXPECT_EQ(NameOf(*std::unique_ptr<CPXMLNode>(node)), "\x8El\x8Fve");
    ASSERT_TRUE(mRoot->GetChildNamedOfKind(kElem, P("order"), 2, node));
    EXPECT_EQ(NameOf(*std::unique_ptr<CPXMLNode>(node)), "order");

    // Asking for a third element of a node that holds two leaves the out parameter alone.
    const auto pair = Root(*Read("<a><b/>text<c/></a>"));
    // The node outlives the temporary document it was read from, which works because a node keeps
    // its document alive. The text between <b/> and <c/> is the third child, so the child count
    // alone would wrongly allow a third element.
    ASSERT_EQ(pair->GetChildCount(), 3);
    CPXMLNode* const untouched = reinterpret_cast<CPXMLNode*>(0x1);
    node = untouched;
    EXPECT_FALSE(pair->GetChildOfKind(kElem, 3, node));
    EXPECT_FALSE(mRoot->GetChildNamedOfKind(0, P("order"), 1, node));
    EXPECT_EQ(node, untouched);
}

TEST_F(CPXMLTreeTest, TextsNumbersAndBlocksOfChildren) {
    Str255 name;
    Str255 text;
    ASSERT_TRUE(mRoot->GetChildText(2, name, text));
    EXPECT_EQ(Bytes(name), "ORDER");
    EXPECT_EQ(Bytes(text), "first");
    // The text keeps its leading blanks, whereas the number read from the same element below skips
    // them and gives -1234.
    ASSERT_TRUE(mRoot->GetChildTextNamed(P("MONTANT"), text));
    EXPECT_EQ(Bytes(text), "  -1234");

    std::int64_t value = 0;
    ASSERT_TRUE(mRoot->GetChildLong(5, name, value));
    EXPECT_EQ(Bytes(name), "Montant");
    EXPECT_EQ(value, -1234);
    // Starts at 7 so that the 0 must have been stored by the call and not left over.
    value = 7;
    ASSERT_TRUE(mRoot->GetChildLongNamed(P("vide"), value));
    EXPECT_EQ(value, 0);  // no text reads as 0

    // With true the text is decoded from Base64, passing over the line break: AAEC gives 00 01 02
    // and /w== gives FF. The explicit length 4 is needed because the expected bytes begin with a
    // NUL.
    EXPECT_EQ(HandleContent(mRoot->GetChildHandleNamed(P("blob"), true)), std::string("\x00\x01\x02\xFF", 4));
    // The two accents are swapped compared with the sample, and the name still matches. With false
    // the text comes back undecoded, in Mac Roman.
    EXPECT_EQ(HandleContent(mRoot->GetChildHandleNamed(P("\x8Fl\x8Eve"), false)), "Zo\x8E");
    EXPECT_EQ(HandleContent(mRoot->GetChildHandle(6, name, true)), "");
    EXPECT_EQ(Bytes(name), "vide");

    // Outside the children, or no such name: false and the out parameters as they were.
    const CPPString before = P("before");
    // The positions just outside the valid range 1 to 8. The out parameters are set again on each
    // pass, so one pass cannot hide a change made by the other.
    for (std::int32_t p : {0, 9}) {
        before.CopyTo(name);
        before.CopyTo(text);
        value = 5;
        EXPECT_FALSE(mRoot->GetChildText(p, name, text));
        EXPECT_FALSE(mRoot->GetChildLong(p, name, value));
        EXPECT_EQ(mRoot->GetChildHandle(p, name, false), nullptr);
        EXPECT_EQ(Bytes(name), "before");
        EXPECT_EQ(Bytes(text), "before");
        EXPECT_EQ(value, 5);
    }
    EXPECT_FALSE(mRoot->GetChildTextNamed(P("absent"), text));
    EXPECT_FALSE(mRoot->GetChildLongNamed(P("absent"), value));
    EXPECT_EQ(mRoot->GetChildHandleNamed(P("absent"), false), nullptr);
    EXPECT_EQ(Bytes(text), "before");
}

TEST(CPXMLNodeTest, TextIsThatOfAllDescendantsCutAt254) {
    const std::string longText(300, 'x');
    const auto document = Read("<a>" + longText + "<b>y</b></a>");
    const auto root = Root(*document);
    // A Str255 has room for 255 characters, but texts stop at 254. The 300 x's already fill that,
    // so the y from <b> is missing here and appears only through the handle, which has no such
    // limit.
    EXPECT_EQ(TextOf(*root), std::string(254, 'x'));
    EXPECT_EQ(HandleContent(root->GetTextHandle(false)), longText + "y");
    Str255 text;
    EXPECT_TRUE(document->GetChildTextNamed(P("a"), text));
    EXPECT_EQ(text[0], 254);
}

TEST(CPXMLNodeTest, LongIsWhatThePascalReadingGives) {
    // Signs, blanks, trailing letters, an empty text and values beyond 32 bits. The expected
    // number is not spelled out but taken from PStringToNum, so both readings must change
    // together. GetLong answers true even where the text holds no number.
    for (const char* text : {"12", " -7", "+8", "3abc", "", "99999999999", "-99999999999", "1 234"}) {
        const auto root = Root(*Read(std::string("<v>") + text + "</v>"));
        std::int64_t value = 1;
        ASSERT_TRUE(root->GetLong(value)) << text;
        EXPECT_EQ(value, PStringToNum(P(text))) << text;
    }
}

TEST_F(CPXMLTreeTest, AttributesByPositionAndByName) {
    ASSERT_EQ(mRoot->CountAttributes(), 2);
    Str255 name;
    Str255 value;
    ASSERT_TRUE(mRoot->GetAttributeAt(2, name, value));
    EXPECT_EQ(Bytes(name), "Devise");
    EXPECT_EQ(Bytes(value), "EUR");
    ASSERT_TRUE(mRoot->GetAttribute(P("NUMERO"), value));
    EXPECT_EQ(Bytes(value), "42");

    // Set once and checked after three failed calls: an unknown name, and positions 3 and 0 on
    // either side of the valid 1 to 2.
    P("kept").CopyTo(value);
    EXPECT_FALSE(mRoot->GetAttribute(P("absent"), value));
    EXPECT_FALSE(mRoot->GetAttributeAt(3, name, value));
    EXPECT_FALSE(mRoot->GetAttributeAt(0, name, value));
    EXPECT_EQ(Bytes(value), "kept");
    EXPECT_EQ(Child(2)->CountAttributes(), 0);
}

TEST_F(CPXMLTreeTest, ANodeKeepsItsDocumentAlive) {
    auto order = Child(3);
    // Root and document objects go first, then the order node itself once <b> has been taken from
    // it. Each remaining node must hold the tree by itself, whatever the order of deletion.
    mRoot.reset();
    mDocument.reset();
    EXPECT_EQ(TextOf(*order), "second bold end");
    CPXMLNode* bold = nullptr;
    ASSERT_TRUE(order->GetFirstChildNamed(P("b"), bold));
    order.reset();
    EXPECT_EQ(TextOf(*std::unique_ptr<CPXMLNode>(bold)), "bold");
}

TEST_F(CPXMLTreeTest, CopyElementGivesADocumentRootedAtACopy) {
    CPXMLDocument* copy = nullptr;
    ASSERT_TRUE(mRoot->CopyElement(copy));
    std::unique_ptr<CPXMLDocument> owned(copy);
    // The originals are deleted before the copy is looked at, so a copy that still leaned on them
    // would fail here.
    mRoot.reset();
    mDocument.reset();
    ASSERT_TRUE(owned->IsValid());
    const auto root = Root(*owned);
    EXPECT_EQ(NameOf(*root), "commande");
    EXPECT_EQ(root->GetChildCount(), 8);
    Str255 value;
    ASSERT_TRUE(root->GetAttribute(P("devise"), value));
    EXPECT_EQ(Bytes(value), "EUR");

    // Only an element can be copied.
    CPXMLDocument* none = nullptr;
    // The document itself is not an element, and neither is the comment below. The pointer must
    // stay null in both cases.
    EXPECT_FALSE(owned->CopyElement(none));
    CPXMLNode* comment = nullptr;
    ASSERT_TRUE(root->GetChildAt(1, comment));
    EXPECT_FALSE(std::unique_ptr<CPXMLNode>(comment)->CopyElement(none));
    EXPECT_EQ(none, nullptr);
}

TEST(CPXMLDocumentTest, ADocumentThatCannotBeReadAnswersNothing) {
    std::string deep;
    for (int i = 0; i < 257; ++i)
        deep = "<a>" + deep + "</a>";
    // The first 150 bytes end inside the second order element, leaving open tags behind.
    const std::string cut = std::string(kOrder).substr(0, 150);
    std::vector<std::unique_ptr<CPXMLDocument>> documents;
    // No text, an unclosed element, a cut document, 257 levels of nesting and a mismatched end
    // tag; a null handle is added below. Each must behave as a document with no children.
    for (const std::string& text : {std::string(), std::string("<a>"), cut, deep, std::string("<a></b>")})
        documents.push_back(Read(text));
    documents.push_back(std::make_unique<CPXMLDocument>(nullptr));
    for (const auto& document : documents) {
        EXPECT_FALSE(document->IsValid());
        EXPECT_EQ(document->GetChildCount(), 0);
        CPXMLNode* node = nullptr;
        EXPECT_FALSE(document->GetChildAt(1, node));
        EXPECT_FALSE(document->GetChildOfKind(kElem, 1, node));
        EXPECT_EQ(document->CountChildrenNamed(P("a")), 0);
        EXPECT_EQ(document->GetChildHandleNamed(P("a"), false), nullptr);
        CPXMLDocument* copy = nullptr;
        EXPECT_FALSE(document->CopyElement(copy));
    }
    // Dropping the 3 bytes of the first <a> and the 4 of the last </a> peels one level off the
    // 257, which is exactly the deepest nesting accepted.
    EXPECT_TRUE(Read(deep.substr(3, deep.size() - 7))->IsValid());  // 256 levels are read
}

TEST(CPXMLDocumentTest, ACharacterWithoutMacRomanFormReadsAsQuestionMarkWithOneTrace) {
    testing_trace::TraceCapture traces;
    const auto document = Read("<a t=\"\xE4\xB8\xAD\">x\xE4\xB8\xAD" "y \xE2\x82\xAC</a>");  // 中, €
    // Taken before any text is asked for, so the trace must come from reading the document. The
    // Chinese character occurs twice, in the attribute and in the text, hence one line holding a
    // 2. The euro sign has a Mac Roman form, \xDB, and is not replaced.
    const std::string trace = traces.Text();
    const auto root = Root(*document);
    EXPECT_EQ(TextOf(*root), "x?y \xDB");
    Str255 value;
    ASSERT_TRUE(root->GetAttribute(P("t"), value));
    EXPECT_EQ(Bytes(value), "?");
    EXPECT_EQ(std::count(trace.begin(), trace.end(), '\n'), 1) << trace;
    EXPECT_NE(trace.find('2'), std::string::npos) << trace;
}

}  // namespace
