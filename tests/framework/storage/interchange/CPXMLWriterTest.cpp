/*
 * Checks an XML writer by comparing the stream's exact text or by reading it back through the tree
 * classes. Nodes, values and attributes are built on a parent. Begin opens an element, Write or
 * WriteChildren puts content into it, and End closes it; the stream stays empty until the
 * document's End. Being listed under a parent and being written are separate things: the list
 * serves WriteChildren and ownership, while the output follows the order of the write calls. The
 * last tests cover those lists and who deletes what.
 */
#include "framework/storage/interchange/CPXMLWriter.h"

#include "framework/foundation/core/CPMemory.h"
#include "framework/foundation/io/CPMemoryStream.h"
#include "framework/foundation/text/NumberText.h"
#include "framework/storage/interchange/CPXMLTree.h"
#include "platform/locale/Locale.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/StreamTesting.h"
#include "tests/testing/LocaleTesting.h"
#include "tests/testing/TraceCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>

using testing_pstring::Bytes;
using testing_pstring::P;
using testing_stream::Content;

namespace {

const char* const kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// The base class is a locale fixture, and the amounts below are expected with a decimal comma, as
// in 1234,50.
class CPXMLWriterTest : public testing_locale::ParisTest {
protected:
    static void UseLocale(const std::string& name) { testing_locale::UseLocale(name); }

    std::string Output() { return Content(mStream); }

    // The output read back, and its root element.
    std::unique_ptr<CPXMLNode> ReadBack() {
        // The document is kept in a member so that a test can go on using it beside the returned
        // root. A second call replaces it.
        mRead = std::make_unique<CPXMLDocument>(mStream.GetHandle());
        CPXMLNode* root = nullptr;
        EXPECT_TRUE(mRead->GetChildOfKind(CPXMLTree::kElementKind, 1, root)) << Output();
        return std::unique_ptr<CPXMLNode>(root);
    }

    CPHandleStream mStream{true, true};
    std::unique_ptr<CPXMLDocument> mRead;
};

std::string ChildText(const CPXMLNode& parent, const CPPString& name) {
    Str255 text;
    EXPECT_TRUE(parent.GetChildTextNamed(name, text)) << Bytes(name);
    return Bytes(text);
}

// Counts its own destruction.
class CountedValue : public CPXMLWriterValue {
public:
    // The counter is held by reference and must outlive the value, so a test declares it before
    // any object that may count into it. The name and text are fixed because no test looks at
    // them.
    CountedValue(CPXMLWriterNode* parent, bool add, bool owned, int& deaths)
        : CPXMLWriterValue(parent, P("v"), P("x"), add, owned), mDeaths(deaths) {}
    ~CountedValue() override { ++mDeaths; }

private:
    int& mDeaths;
};


TEST_F(CPXMLWriterTest, WritesAPaymentFileInTheOrderOfWriting) {
    {
        CPXMLWriterDocument document(mStream, P("Document"));
        // The last two flags say whether to list the object under its parent and whether the
        // parent owns it. Objects on the stack pass false for ownership, as a parent that owned
        // them would delete memory that did not come from new.
        CPXMLWriterAttribute xmlns(&document, P("xmlns"), P("urn:iso:std:iso:20022:tech:xsd:pain.001.001.03"), true,
                                   false);
        // The attribute is created before this call so that it is there when the start tag is
        // made.
        document.Begin();
        CPXMLWriterNode header(&document, P("GrpHdr"), true, false);
        header.Begin();
        CPXMLWriterValue id(&header, P("MsgId"), P("Loyer & charges <mars>"), true, false);
        CPXMLWriterValue count(&header, P("NbOfTxs"), 3, true, false);
        // The number before the flags is the count of decimals: 2 turns 1234.5 into 1234,50. The
        // next line passes -1, which writes as many as the value needs, here 1234,5.
        CPXMLWriterValue sum(&header, P("CtrlSum"), 2, true, false, 1234.5);
        CPXMLWriterValue amount(&header, P("InstdAmt"), -1, true, false, 1234.5);
        CPXMLWriterAttribute currency(&amount, P("Ccy"), P("EUR"), true, false);
        CPXMLWriterValue empty(&header, P("Ustrd"), P(""), true, false);
        // Writes the five listed children in the order they were added. The header must have begun
        // first, and End has to follow to close it.
        header.WriteChildren();
        header.End();
        CPXMLWriterNode payment(&document, P("PmtInf"), true, false);
        // Write does the whole element in one call. Header and payment are also listed under the
        // document, but document.WriteChildren is not called, so neither goes out twice.
        payment.Write();
        document.End();
        EXPECT_EQ(Output(), std::string(kDeclaration) +
                                "<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:pain.001.001.03\">\n"
                                "    <GrpHdr>\n"
                                "        <MsgId>Loyer &amp; charges &lt;mars&gt;</MsgId>\n"
                                "        <NbOfTxs>3</NbOfTxs>\n"
                                "        <CtrlSum>1234,50</CtrlSum>\n"
                                "        <InstdAmt Ccy=\"EUR\">1234,5</InstdAmt>\n"
                                "        <Ustrd/>\n"
                                "    </GrpHdr>\n"
                                "    <PmtInf/>\n"
                                "</Document>\n");
    }
    const auto root = ReadBack();
    const auto header = [&] {
        CPXMLNode* node = nullptr;
        EXPECT_TRUE(root->GetFirstChildNamed(P("grphdr"), node));
        return std::unique_ptr<CPXMLNode>(node);
    }();
    EXPECT_EQ(ChildText(*header, P("MsgId")), "Loyer & charges <mars>");
}

TEST_F(CPXMLWriterTest, ElementsGoOutInTheOrderWrittenNotTheOrderListed) {
    CPXMLWriterDocument document(mStream, P("r"));
    document.Begin();
    CPXMLWriterValue first(&document, P("first"), P("1"), true, false);
    CPXMLWriterValue second(&document, P("second"), P("2"), true, false);
    // Listed but not begun, so it is absent from the output, and so is the value below it. Writing
    // that value is silently dropped and disturbs nothing else.
    CPXMLWriterNode notBegun(&document, P("later"), true, false);
    CPXMLWriterValue lost(&notBegun, P("lost"), P("3"), true, false);
    second.Write();
    first.Write();
    lost.Write();  // its parent is not written yet: nowhere to go
    document.End();
    EXPECT_EQ(Output(), std::string(kDeclaration) + "<r>\n    <second>2</second>\n    <first>1</first>\n</r>\n");
}

TEST_F(CPXMLWriterTest, WithoutRootNameTheFirstElementWrittenIsTheRoot) {
    CPXMLWriterDocument document(mStream, P(""));
    // Without a root name the document has no element of its own to carry this attribute, so it
    // does not show up in the output.
    CPXMLWriterAttribute ignored(&document, P("a"), P("1"), true, false);
    document.Begin();
    CPXMLWriterNode envelope(&document, P("soap:Envelope"), true, false);
    CPXMLWriterAttribute ns(&envelope, P("xmlns:soap"), P("http://schemas.xmlsoap.org/soap/envelope/"), true, false);
    // The envelope becomes the root, and the element written after it still lands inside. Its end
    // tag therefore cannot be settled before the document's End.
    envelope.Write();
    CPXMLWriterValue after(&document, P("after"), P("x"), true, false);
    after.Write();  // a document has one root: it goes inside
    document.End();
    EXPECT_EQ(Output(), std::string(kDeclaration) +
                            "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">\n"
                            "    <after>x</after>\n"
                            "</soap:Envelope>\n");
}

TEST_F(CPXMLWriterTest, TextsComeBackByteForByte) {
    std::string everyCharacter;
    for (int byte = 0x20; byte < 0x100; ++byte)
        everyCharacter += static_cast<char>(byte);
    // An XML reader turns a bare carriage return into a line feed, and a tab in an attribute into
    // a blank, so such characters survive only as character references. The 224 characters from
    // 0x20 to 0xFF are split into 200 and 24.
    const std::string texts[] = {
        "&<>\"' ]]>",
        "ligne 1\rligne 2\r\rfin\r",  // Mac line ends
        "\ttab and blanks  ",
        everyCharacter.substr(0, 200),
        everyCharacter.substr(200),
    };
    {
        CPXMLWriterDocument document(mStream, P("r"));
        document.Begin();
        for (const std::string& text : texts) {
            // Value and attribute die at the end of each pass, long before the document's End, so
            // Write must have taken its own copy of their content. Dying also removes them from
            // the document's list.
            CPXMLWriterValue value(&document, P("v"), P(text), true, false);
            CPXMLWriterAttribute attribute(&value, P("a"), P(text), true, false);
            value.Write();
        }
        document.End();
    }
    const auto root = ReadBack();
    ASSERT_EQ(root->GetChildCount(), static_cast<std::int32_t>(std::size(texts)));
    for (std::int32_t n = 1; n <= root->GetChildCount(); ++n) {
        CPXMLNode* value = nullptr;
        ASSERT_TRUE(root->GetChildNamed(P("v"), n, value));
        std::unique_ptr<CPXMLNode> owned(value);
        Str255 text;
        ASSERT_TRUE(owned->GetText(text));
        EXPECT_EQ(Bytes(text), texts[n - 1]);
        ASSERT_TRUE(owned->GetAttribute(P("a"), text));
        EXPECT_EQ(Bytes(text), texts[n - 1]);
    }
}

TEST_F(CPXMLWriterTest, NamesThatAreNotXmlNamesComeBackAsTheyWere) {
    // A question mark, a trailing blank, a leading digit, accents, and a blank with a colon.
    // _x0041_ already looks like an escape: unless its underscore is escaped too, it would come
    // back as A, the character 0x41.
    const std::string names[] = {"tit?", "SEL ", "1er", "\x8El\x8Fve", "_x0041_", "a b:c"};
    {
        CPXMLWriterDocument document(mStream, P("SEL "));
        document.Begin();
        for (const std::string& name : names) {
            CPXMLWriterValue value(&document, P(name), P(name), true, false);
            value.Write();
        }
        document.End();
    }
    const auto root = ReadBack();
    Str255 text;
    ASSERT_TRUE(root->GetName(text));
    EXPECT_EQ(Bytes(text), "SEL ");
    ASSERT_EQ(root->GetChildCount(), static_cast<std::int32_t>(std::size(names)));
    for (std::int32_t p = 1; p <= root->GetChildCount(); ++p) {
        Str255 name;
        ASSERT_TRUE(root->GetChildText(p, name, text));
        EXPECT_EQ(Bytes(name), names[p - 1]);
        EXPECT_EQ(Bytes(text), names[p - 1]);
    }
}

TEST_F(CPXMLWriterTest, BlocksAreWrittenInBase64OrAsMacRomanText) {
    std::string bytes;
    // The cast keeps the low 8 bits. As 7 is odd, the first 256 products give every byte value
    // once, NUL included, so the block could not pass as plain text.
    for (int i = 0; i < 300; ++i)
        bytes += static_cast<char>(i * 7);
    CPStackHandle block = CPStackHandle::FromBlock(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    CPStackHandle text = CPStackHandle::FromBlock("Zo\x8E\r!", 5);
    {
        CPXMLWriterDocument document(mStream, P("r"));
        document.Begin();
        // The flag after the handle chooses Base64; the next two are listing and ownership as
        // elsewhere. The second block passes false and goes out as converted text.
        CPXMLWriterValue data(&document, P("data"), block.GetHandle(), true, true, false);
        CPXMLWriterValue plain(&document, P("plain"), text.GetHandle(), false, true, false);
        // The values keep copies of their own.
        platform::HandleData(block.GetHandle())[0] ^= 0xFF;
        platform::HandleData(text.GetHandle())[0] = 'X';
        document.WriteChildren();
        document.End();
    }
    const std::string output = Output();
    // The Mac Roman \x8E becomes the two UTF-8 bytes of é, and the carriage return becomes a
    // reference so that it survives the reading back.
    EXPECT_NE(output.find("<plain>Zo\xC3\xA9&#13;!</plain>"), std::string::npos) << output;
    const std::size_t data = output.find("<data>");
    ASSERT_NE(data, std::string::npos);
    // Three of these line ends close the data, plain and r lines. The other three or more must lie
    // within the 400 Base64 characters that 300 bytes make.
    EXPECT_GE(std::count(output.begin() + static_cast<std::ptrdiff_t>(data), output.end(), '\n'), 6)
        << "the Base64 text is cut into lines";

    const auto root = ReadBack();
    CPStackHandle back = CPStackHandle::FromHandle(root->GetChildHandleNamed(P("data"), true));
    EXPECT_EQ(Content(back.GetHandle()), bytes);
    CPStackHandle plainBack = CPStackHandle::FromHandle(root->GetChildHandleNamed(P("plain"), false));
    EXPECT_EQ(Content(plainBack.GetHandle()), "Zo\x8E\r!");
}

TEST_F(CPXMLWriterTest, ControlCharactersBecomeQuestionMarksWithOneTraceAndNulEndsAText) {
    testing_trace::TraceCapture traces;
    {
        CPXMLWriterDocument document(mStream, P("r"));
        document.Begin();
        // The literal is split because b is a hex digit and would otherwise be taken into the \x01
        // escape. The explicit length on the next line keeps the NUL and the cd after it, which a
        // plain C string would lose before the writer saw them.
        CPXMLWriterValue control(&document, P("c"), P(std::string("a\x01" "b\x1F", 4)), true, false);
        CPXMLWriterValue nul(&document, P("n"), P(std::string("ab\0cd", 5)), true, false);
        document.WriteChildren();
        document.End();
    }
    const std::string trace = traces.Text();
    // Two characters were replaced, 0x01 and 0x1F, and they share one line that holds a 2. The
    // text ended by its NUL adds no trace.
    EXPECT_EQ(std::count(trace.begin(), trace.end(), '\n'), 1) << trace;
    EXPECT_NE(trace.find('2'), std::string::npos) << trace;
    const auto root = ReadBack();
    EXPECT_EQ(ChildText(*root, P("c")), "a?b?");
    EXPECT_EQ(ChildText(*root, P("n")), "ab");
}

TEST_F(CPXMLWriterTest, AnElementRepeatsNoAttributeName) {
    CPXMLWriterDocument document(mStream, P("r"));
    CPXMLWriterAttribute first(&document, P("id"), P("1"), true, false);
    // XML forbids the same attribute twice on an element. The first one listed wins, and the
    // second is dropped without stopping the write.
    CPXMLWriterAttribute second(&document, P("id"), P("2"), true, false);
    document.Begin();
    document.End();
    EXPECT_EQ(Output(), std::string(kDeclaration) + "<r id=\"1\"/>\n");
}

TEST_F(CPXMLWriterTest, OnlyEndWritesAndOnlyOnce) {
    {
        CPXMLWriterDocument document(mStream, P("r"));
        // An End without a Begin does nothing. The document then begins but is destroyed without
        // an End, and the stream must still be empty, which also lets the next document use the
        // same stream.
        document.End();  // not begun
        document.Begin();
    }
    EXPECT_EQ(Output(), "");

    CPXMLWriterDocument document(mStream, P("r"));
    document.Begin();
    document.End();
    const std::string once = Output();
    CPXMLWriterValue late(&document, P("late"), P("x"), true, false);
    late.Write();  // the document has gone: nowhere to go
    document.End();
    EXPECT_EQ(Output(), once);
    EXPECT_EQ(once, std::string(kDeclaration) + "<r/>\n");

    CPHandleStream other(true, true);
    CPXMLWriterDocument rootless(other, P(""));
    rootless.Begin();
    // No element was written, so not even the XML declaration may reach the stream.
    rootless.End();
    EXPECT_EQ(Content(other), "") << "no element, no document";
}

TEST_F(CPXMLWriterTest, ListsFollowTheElementsLives) {
    CPXMLWriterDocument document(mStream, P("r"));
    auto node = std::make_unique<CPXMLWriterNode>(&document, P("n"), true, false);
    // With the first flag false the value knows its parent but is missing from the parent's list,
    // so the count below stays 0 until AddChild lists it.
    auto unlisted = std::make_unique<CPXMLWriterValue>(node.get(), P("u"), P("x"), false, false);
    auto attribute = std::make_unique<CPXMLWriterAttribute>(node.get(), P("a"), P("1"), true, false);
    EXPECT_EQ(document.CountChildren(), 1u);
    EXPECT_EQ(node->CountChildren(), 0u);
    EXPECT_EQ(node->GetParentNode(), &document);
    EXPECT_EQ(unlisted->GetParent(), node.get());
    node->AddChild(unlisted.get());
    // A null child is ignored: position 1 still holds the value, and the count falls to 0 once
    // that value is deleted.
    node->AddChild(nullptr);
    CPXMLWriterElement* child = nullptr;
    EXPECT_EQ(node->GetChildAt(1, child), unlisted.get());
    EXPECT_EQ(child, unlisted.get());
    CPXMLWriterAttribute* listed = nullptr;
    EXPECT_EQ(node->GetAttributeAt(1, listed), attribute.get());
    EXPECT_EQ(listed, attribute.get());

    // Deleting a child or attribute takes it off its parent's list, so the parent is not left with
    // a dangling pointer.
    unlisted.reset();
    attribute.reset();
    EXPECT_EQ(node->CountChildren(), 0u);
    EXPECT_EQ(node->CountAttributes(), 0u);
    node.reset();
    EXPECT_EQ(document.CountChildren(), 0u);
}

TEST_F(CPXMLWriterTest, AParentDeletesWhatItOwnsAndLetsGoOfTheRest) {
    int deaths = 0;
    auto node = std::make_unique<CPXMLWriterNode>(nullptr, P("n"), false, false);
    // No pointer is kept, because the node owns this value and deletes it. The next value is on
    // the stack and only listed, so it has to survive the node.
    new CountedValue(node.get(), true, true, deaths);
    CountedValue kept(node.get(), true, false, deaths);
    // Owned by kept, which deletes it when the test ends. The attribute on the stack is declared
    // after kept, so it is destroyed first and has left the list by then.
    auto* ownedAttribute = new CPXMLWriterAttribute(&kept, P("a"), P("1"), true, true);
    (void)ownedAttribute;
    CPXMLWriterAttribute keptAttribute(&kept, P("b"), P("2"), true, false);

    node.reset();
    // Only the owned value has died. The other one loses its parent pointer instead.
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(kept.GetParent(), nullptr);  // nothing points at the deleted node

    // Release deletes an object only if it was created as owned. Here it changes nothing and both
    // attributes stay listed; the owned value below is deleted by it, taking the count from 1 to
    // 2, and must not be used afterwards.
    kept.Release();  // not owned: stays
    EXPECT_EQ(kept.CountAttributes(), 2u);
    auto* owned = new CountedValue(nullptr, false, true, deaths);
    owned->Release();
    EXPECT_EQ(deaths, 2);
}

}  // namespace
