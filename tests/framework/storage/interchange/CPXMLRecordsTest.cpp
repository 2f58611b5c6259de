/*
 * Checks how records and resource sets are written as XML, partly against exact text and partly by
 * parsing the output again. A test writes into the fixture's mStream through a writer document,
 * from Begin to End, and ReadBack then builds a tree from the same bytes and returns the root.
 * Written text is UTF-8 and characters that a tag cannot hold are escaped, while the tree gives
 * back Mac Roman texts and the original names.
 */
#include "framework/storage/interchange/CPXMLRecords.h"

#include "framework/foundation/io/CPMemoryStream.h"
#include "framework/storage/interchange/CPXMLTree.h"
#include "framework/storage/interchange/CPXMLWriter.h"
#include "tests/framework/storage/describe/DataStructureTesting.h"
#include "tests/framework/storage/sets/SetsTesting.h"
#include "tests/testing/LocaleTesting.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/StreamTesting.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace testing_describe;
using testing_pstring::Bytes;
using testing_pstring::P;
using testing_stream::Content;

namespace {

const char* const kRecordsDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// The key of nombre is padded with two blanks to four characters. The blanks belong to the key and
// appear in the tag as _x0020__x0020_.
constexpr CPFieldEntry kRecordsSetFicheFields[] = {
    CP_NAME_FIELD(),
    CP_FIELD(Fiche, piece, "piec", kPString),
    CP_FIELD(Fiche, nombre, "nb  ", kShort),
    CP_FIELD(Fiche, montant, "mont", kNumber),
};

// The tree's lookups hand out nodes through a raw pointer that the caller must delete; wrapping
// them here frees them even when an ASSERT leaves the test early.
std::unique_ptr<CPXMLNode> Owned(CPXMLNode* node) {
    return std::unique_ptr<CPXMLNode>(node);
}

class XMLRecordsTest : public testing_locale::ParisTest {
protected:
    // The output read back, and its root element.
    std::unique_ptr<CPXMLNode> ReadBack() {
        // The document is built from the stream's handle, so the stream need not be rewound after
        // writing. It is kept in the fixture so that it stays alive while a test walks the nodes.
        mRead = std::make_unique<CPXMLDocument>(mStream.GetHandle());
        EXPECT_TRUE(mRead->IsValid()) << Content(mStream);
        CPXMLNode* root = nullptr;
        EXPECT_TRUE(mRead->GetChildOfKind(CPXMLTree::kElementKind, 1, root));
        return Owned(root);
    }

    // A record of every field type under a root "fiche".
    void WriteFiche(bool key) {
        CPXMLWriterDocument document(mStream, P("fiche"));
        document.Begin();
        const Fiche fiche = FilledFiche();
        // With key true the elements are named by the four-character field keys, otherwise by the
        // display names.
        WriteXMLRecord(&document, &fiche, ficheStructure, key);
        EXPECT_EQ(document.CountChildren(), 0u) << "the record's elements are gone once written";
        document.End();
    }

    // Declared before mRead, so the parsed document is destroyed before the stream whose handle it
    // was given.
    CPHandleStream mStream{true, true};
    std::unique_ptr<CPXMLDocument> mRead;
    FicheStructure ficheStructure;
};


TEST_F(XMLRecordsTest, ARecordByKeysHoldsEveryFieldTextInOrder) {
    WriteFiche(true);
    const auto root = ReadBack();
    ASSERT_EQ(root->GetChildCount(), 1);
    CPXMLNode* found = nullptr;
    ASSERT_TRUE(root->GetFirstChildNamed(P("data"), found));
    const auto data = Owned(found);
    // Fields with an empty text have an element as well, so a field's number is also its position
    // among the children.
    ASSERT_EQ(data->GetChildCount(), kFicheFieldCount);
    const Fiche fiche = FilledFiche();
    for (std::int16_t n = 1; n <= kFicheFieldCount; ++n) {
        OSType key, type;
        std::int32_t offset, size;
        ficheStructure.GetFieldInfo(n, key, type, offset, size);
        // Unpacks the key from its highest byte down, which gives the four characters in reading
        // order. The comparison below uses the plain key, so the tree must have undone the escapes
        // in the tag.
        const char keyText[] = {static_cast<char>(key >> 24), static_cast<char>(key >> 16),
                                static_cast<char>(key >> 8), static_cast<char>(key), 0};
        Str255 expected, name, text;
        ficheStructure.GetFieldText(&fiche, n, expected, false);
        // Reading an empty element may return false; that is accepted only where the field's own
        // text is empty.
        ASSERT_TRUE(data->GetChildText(n, name, text) || Bytes(expected).empty()) << n;
        EXPECT_EQ(Bytes(name), keyText) << n;
        EXPECT_EQ(Bytes(text), Bytes(expected)) << n;
    }
    const std::string output = Content(mStream);
    EXPECT_NE(output.find("<piec>F-2024/\xC3\xA9t\xC3\xA9</piec>"), std::string::npos) << output;
    // A question mark is not allowed in an XML name, so it is written as its code 3F in four
    // digits between _x and _.
    EXPECT_NE(output.find("<act_x003F_>Oui</act_x003F_>"), std::string::npos) << output;
    EXPECT_NE(output.find("<mont>-1234,5</mont>"), std::string::npos) << output;
}

TEST_F(XMLRecordsTest, ARecordByDisplayNamesIsFoundIgnoringCaseAndAccents) {
    WriteFiche(false);
    const auto root = ReadBack();
    CPXMLNode* found = nullptr;
    ASSERT_TRUE(root->GetFirstChildNamed(P("DATA"), found));
    const auto data = Owned(found);
    Str255 name, text;
    // The lookup by position returns the name as written, accents and case included; just the
    // lookups by name below are lenient.
    ASSERT_TRUE(data->GetChildText(kEcheance, name, text));
    EXPECT_EQ(Bytes(name), "\x83" "ch\x8E" "ance");
    const struct {
        std::string lookup, text;
    } lookups[] = {
        {"ECHEANCE", "19/05/24"},
        {"piece", "F-2024/\x8E" "t\x8E"},
        {"Cat\x8E" "gorie", ""},
        {"nombre", "-1234"},
    };
    for (const auto& l : lookups) {
        // Cleared before each lookup, because the lookup of an empty text may fail, and the text
        // of the previous round must not be compared then.
        text[0] = 0;
        EXPECT_TRUE(data->GetChildTextNamed(P(l.lookup), text) || l.text.empty()) << l.lookup;
        EXPECT_EQ(Bytes(text), l.text) << l.lookup;
    }
    EXPECT_EQ(data->CountChildrenNamed(P("")), 1) << "the field without a name keeps its place";
}

TEST_F(XMLRecordsTest, ASetInItsLayout) {
    testing_sets::EncodedStorage storage;
    CPResourceSet_T<Fiche> set(&storage, FourCC("SEL "));
    CPResourceStructure_T<Fiche> structure(&set, CPFieldTable{kRecordsSetFicheFields});
    Fiche fiche{};
    SetPString(fiche.piece, "R\x8E" "f & <1>");
    fiche.nombre = 12;
    fiche.montant = 0.5;
    CPPString loyer = P("Loyer");
    set.Add(130, loyer, fiche);
    fiche.nombre = -3;
    CPPString eleve = P("\x83l\x8Fve");
    // Record 128 is added after 130, so the expected output shows that resources are written in
    // the order of the set and not sorted by ID.
    set.Add(128, eleve, fiche);
    {
        // The inner block destroys the writer before the stream's content is examined.
        CPXMLWriterDocument document(mStream, P("export"));
        document.Begin();
        WriteXMLResourceSet(&document, FourCC("SEL "), structure);
        // The empty set shares the storage under another type. It must come out as the single tag
        // <VIDE/>, without any of the records of "SEL ".
        CPResourceSet_T<Fiche> emptySet(&storage, FourCC("VIDE"));
        CPResourceStructure_T<Fiche> emptyStructure(&emptySet, CPFieldTable{kRecordsSetFicheFields});
        WriteXMLResourceSet(&document, FourCC("VIDE"), emptyStructure);
        document.End();
    }
    // The name appears twice in each resource: once beside the ID, and once in the data as the
    // first field of the table. The text "&" and the brackets are written as entities.
    EXPECT_EQ(Content(mStream), std::string(kRecordsDeclaration) +
                                    "<export>\n"
                                    "    <SEL_x0020_>\n"
                                    "        <resource>\n"
                                    "            <id>130</id>\n"
                                    "            <name>Loyer</name>\n"
                                    "            <data>\n"
                                    "                <name>Loyer</name>\n"
                                    "                <piec>R\xC3\xA9" "f &amp; &lt;1&gt;</piec>\n"
                                    "                <nb_x0020__x0020_>12</nb_x0020__x0020_>\n"
                                    "                <mont>0,5</mont>\n"
                                    "            </data>\n"
                                    "        </resource>\n"
                                    "        <resource>\n"
                                    "            <id>128</id>\n"
                                    "            <name>\xC3\x89l\xC3\xA8ve</name>\n"
                                    "            <data>\n"
                                    "                <name>\xC3\x89l\xC3\xA8ve</name>\n"
                                    "                <piec>R\xC3\xA9" "f &amp; &lt;1&gt;</piec>\n"
                                    "                <nb_x0020__x0020_>-3</nb_x0020__x0020_>\n"
                                    "                <mont>0,5</mont>\n"
                                    "            </data>\n"
                                    "        </resource>\n"
                                    "    </SEL_x0020_>\n"
                                    "    <VIDE/>\n"
                                    "</export>\n");

    // Names come back as they were, blanks included, and texts as Mac Roman.
    const auto root = ReadBack();
    CPXMLNode* found = nullptr;
    // The lookup ignores case, but the trailing blank is part of the name and has to be given.
    ASSERT_TRUE(root->GetFirstChildNamed(P("sel "), found));
    const auto type = Owned(found);
    ASSERT_EQ(type->CountChildrenNamed(P("resource")), 2);
    // Positions among children of one name start at 1, so this is the resource added last, 128.
    ASSERT_TRUE(type->GetChildNamed(P("resource"), 2, found));
    const auto second = Owned(found);
    std::int64_t id = 0;
    EXPECT_TRUE(second->GetChildLongNamed(P("id"), id));
    EXPECT_EQ(id, 128);
    Str255 text;
    EXPECT_TRUE(second->GetChildTextNamed(P("name"), text));
    EXPECT_EQ(Bytes(text), "\x83l\x8Fve");
    ASSERT_TRUE(second->GetFirstChildNamed(P("data"), found));
    const auto data = Owned(found);
    EXPECT_TRUE(data->GetChildTextNamed(P("nb  "), text));
    EXPECT_EQ(Bytes(text), "-3");
    EXPECT_TRUE(data->GetChildTextNamed(P("piec"), text));
    EXPECT_EQ(Bytes(text), "R\x8E" "f & <1>");
}

}  // namespace
