/*
 * Checks how fields between guillemets are filled in plain bytes, two-byte text, XML and document
 * packages, first on blocks in memory and then on whole files. Most tests put their values in a
 * global map, which the FromMap callback looks up for each field name. Binary fields keep their
 * length, so short values are padded and long ones cut; XML and package fields take the length of
 * the value and are escaped instead. The last test replaces the callback with a provider object
 * and follows what happens to the current provider when it is deleted.
 */
#include "framework/foundation/io/CPFileSpec.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/graphics/docmaker/CPDocTemplate.h"
#include "framework/graphics/docmaker/CPDocVariablesProvider.h"
#include "tests/testing/FileSpecTesting.h"
#include "tests/testing/ScriptedPrompts.h"
#include "tests/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes B(const std::string& text) { return Bytes(text.begin(), text.end()); }
std::string S(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Mac Roman values by name.
std::map<std::string, std::string> gValues;

// Names arrive as Pascal strings: the length in byte 0, the characters from byte 1. An unknown
// name returns false and leaves the value untouched, and the filler then decides what the field
// becomes.
bool FromMap(ConstStringPtr name, StringPtr value, void*, int) {
    const auto found = gValues.find(std::string(reinterpret_cast<const char*>(name + 1), name[0]));
    if (found == gValues.end())
        return false;
    CopyPString(value, CPPString::FromCString(found->second.c_str()), 255);
    return true;
}

// UTF-16 little-endian of plain ASCII, with the Mac Roman guillemets kept as bytes.
Bytes Wide(const std::string& text) {
    Bytes out;
    for (const char c : text) {
        out.push_back(static_cast<std::uint8_t>(c));
        out.push_back(0);
    }
    return out;
}

TEST(DocTemplateTest, BinaryFieldsKeepTheirWidth) {
    struct Case {
        const char* label;
        std::map<std::string, std::string> values;
        std::string text;
        bool windows;
        std::string expected;
    };
    const std::string o = "\xAB", c = "\xBB";
    // The width of a field counts its two delimiters: «NOM» is 5 bytes, so "Li" gets three spaces
    // and "Abcdefghi" is cut to "Abcde". A leading # aligns right, so «#NOM» gives four spaces and
    // "Li". Between two names # becomes one space, and the 12 bytes are filled after "Jo Li". A
    // field with a hyphen or no name is not a field and stays as written. Values are Mac Roman:
    // 0x8E becomes 0xE9 in Windows text and is kept in Mac text.
    const std::vector<Case> cases = {
        {"padded", {{"NOM", "Li"}}, "x" + o + "NOM" + c + "y", true, "xLi   y"},
        {"right-aligned", {{"NOM", "Li"}}, o + "#NOM" + c, true, "    Li"},
        {"cut to the width", {{"NOM", "Abcdefghi"}}, o + "NOM" + c, true, "Abcde"},
        {"two names", {{"PRENOM", "Jo"}, {"NOM", "Li"}}, o + "PRENOM#NOM" + c, true, "Jo Li       "},
        {"a hyphen is no name", {{"a", "1"}}, o + "a-b" + c, true, o + "a-b" + c},
        {"unknown is spaces", {}, o + "X" + c, true, "   "},
        {"empty name untouched", {}, o + c, true, o + c},
        {"Windows text", {{"V", "\x8E"}}, o + "V" + c, true, "\xE9  "},
        {"Mac text", {{"V", "\x8E"}}, "\xC7V\xC8", false, "\x8E  "},
    };
    for (const Case& k : cases) {
        gValues = k.values;
        Bytes block = B(k.text);
        const bool mac = !k.windows;
        // The delimiters are passed as byte codes and are separate from the text's encoding: the
        // Windows flag only decides how the value is converted.
        ReplaceDelimitedVariables(block, k.windows, FromMap, nullptr, mac ? 0xC7 : 0xAB, mac ? 0xC8 : 0xBB);
        EXPECT_EQ(S(block), k.expected) << k.label;
    }
}

// Width is counted in characters, not bytes: the five characters of the field take ten bytes
// before and after, and the padding spaces need their zero bytes too.
TEST(DocTemplateTest, TwoByteTextKeepsItsZeroBytes) {
    gValues = {{"NOM", "L\x8E"}};
    Bytes block = Wide("\xAB" "NOM\xBB");
    ReplaceDelimitedVariables(block, true, FromMap, nullptr, 0xAB, 0xBB);
    EXPECT_EQ(block, Wide("L\xE9   "));
}

TEST(DocTemplateTest, QuestionFieldsAskTheUser) {
    testing_prompts::ScriptedPrompts prompts;
    // The expected prompt has to be queued before the fill. It lacks the leading 0xC0, which marks
    // the question and is not shown to the user.
    prompts.ExpectText(std::string("Ville ?"), std::string("Paris"));
    gValues = {};
    Bytes block = B("\xAB\xC0Ville ?\xBB");
    ReplaceDelimitedVariables(block, false, FromMap, nullptr, 0xAB, 0xBB);
    // The field is 10 bytes with its mark and delimiters, so the five letters of the answer are
    // followed by five spaces.
    EXPECT_EQ(S(block), "Paris     ");
}

TEST(DocTemplateTest, XmlFieldsBecomeUtf8AndAreEscaped) {
    // 0xDB is the euro sign in Mac Roman and becomes three bytes in UTF-8. The last 0xC2 in the
    // text is not followed by 0xAB, so it opens no field and must pass through.
    gValues = {{"MONTANT", "12 \xDB"}, {"NOTE", "a<b & \"c\""}};
    const Bytes filled = FillXmlFields(
        B("<w:t>\xC2\xABMONTANT\xC2\xBB / \xC2\xABNOTE\xC2\xBB \xC2\xA0</w:t>"), FromMap, nullptr);
    EXPECT_EQ(S(filled), "<w:t>12 \xE2\x82\xAC / a&#x3C;b &#x26; &#x22;c&#x22; \xC2\xA0</w:t>");
    // Left open at the end: written back as it was.
    EXPECT_EQ(S(FillXmlFields(B("<a>\xC2\xABNOM</a>"), FromMap, nullptr)), "<a>\xC2\xABNOM</a>");
}

TEST(DocTemplateTest, PackageFieldsUseCharacterReferences) {
    gValues = {{"Ville", "Besan\x8D" "on"}, {"A", "x"}};
    // Both ways of writing the delimiters are accepted, the Mac bytes and the character
    // references. The literal is split before A because A is a hex digit and would be read as part
    // of the escape. An existing &amp; must not be escaped again.
    const Bytes filled =
        FillPackageFields(B("<p a=\"\xC7" "A\xC8\">&#xAB;Ville&#xBB; &amp;</p>"), FromMap, nullptr);
    EXPECT_EQ(S(filled), "<p a=\"x\">Besan&#x00E7;on &amp;</p>");
}

class DocTemplateFileTest : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = (folder.Path() / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // A file that cannot be opened reads as an empty string, so missing output shows up as a
    // failed comparison.
    std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    testing_files::TempFolder folder;
};

TEST_F(DocTemplateFileTest, WordGetsItsExtensionAndOtherXmlIsNotCopied) {
    gValues = {{"NOM", "Li"}};
    CPFileSpec word = testing_files::Spec(Write("lettre.doc", "a\xABNOM\xBB"));
    // The destination has no extension and takes .doc from the template.
    CPFileSpec destination = testing_files::Spec((folder.Path() / "sortie").string());
    ASSERT_TRUE(FillDocumentTemplate(word, destination, FromMap, nullptr));
    EXPECT_EQ(Read((folder.Path() / "sortie.doc").string()), "aLi   ");

    CPFileSpec other = testing_files::Spec(Write("autre.xml", "<?xml version=\"1.0\"?><a>\xC2\xABNOM\xC2\xBB</a>"));
    CPFileSpec copy = testing_files::Spec((folder.Path() / "copie.xml").string());
    // An XML file that names no known application returns true although nothing is written, so the
    // result alone does not prove that a file exists.
    EXPECT_TRUE(FillDocumentTemplate(other, copy, FromMap, nullptr));
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "copie.xml"));

    // The mso-application instruction is what makes this XML file a template to fill.
    CPFileSpec excel = testing_files::Spec(
        Write("feuille.xml", "<?xml version=\"1.0\"?><?mso-application progid=\"Excel.Sheet\"?><a>\xC2\xABNOM\xC2\xBB</a>"));
    CPFileSpec sheet = testing_files::Spec((folder.Path() / "feuille2.xml").string());
    EXPECT_TRUE(FillDocumentTemplate(excel, sheet, FromMap, nullptr));
    EXPECT_EQ(Read((folder.Path() / "feuille2.xml").string()),
              "<?xml version=\"1.0\"?><?mso-application progid=\"Excel.Sheet\"?><a>Li</a>");
}

TEST_F(DocTemplateFileTest, PackageCopiedAndItsPackedIndexUnpacked) {
    gValues = {{"NOM", "Li"}};
    const std::filesystem::path package = folder.Path() / "modele.pages";
    std::filesystem::create_directory(package);
    Write("modele.pages/index.xml", "<t>&#xAB;NOM&#xBB;</t>");
    // gzip replaces index.xml by index.xml.gz, so the template holds only the packed index. The
    // copy must end up with the plain file and without the packed one.
    ASSERT_EQ(std::system(("/bin/gzip " + (package / "index.xml").string()).c_str()), 0);
    CPFileSpec destination = testing_files::Spec((folder.Path() / "lettre").string());
    ASSERT_TRUE(FillDocumentTemplate(testing_files::Spec(package.string()), destination, FromMap, nullptr));
    EXPECT_EQ(Read((folder.Path() / "lettre.pages" / "index.xml").string()), "<t>Li</t>");
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "lettre.pages" / "index.xml.gz"));

    std::filesystem::create_directory(folder.Path() / "dossier");
    CPFileSpec notPages = testing_files::Spec((folder.Path() / "dossier").string());
    // A folder is taken as a package by its .pages extension; another folder is refused with
    // false.
    EXPECT_FALSE(FillDocumentTemplate(notPages, destination, FromMap, nullptr));
}

// Answers "Li" to every name and keeps the names and modes in the order asked.
class ModeProvider : public CPDocVariablesProvider {
public:
    bool GetVariable(ConstStringPtr name, StringPtr value, int mode) override {
        asked.emplace_back(std::string(reinterpret_cast<const char*>(name + 1), name[0]), mode);
        CopyPString(value, CPPString::FromCString("Li"), 255);
        return true;
    }
    std::vector<std::pair<std::string, int>> asked;
};

TEST_F(DocTemplateFileTest, ProviderFillsItsTemplateAndIsCurrentUntilItGoes) {
    ModeProvider provider;
    CPFileSpec destination = testing_files::Spec((folder.Path() / "sortie.txt").string());
    ASSERT_TRUE(provider.FillTemplate(testing_files::Spec(Write("lettre.txt", "a\xC7NOM\xC8")), destination));
    EXPECT_EQ(Read((folder.Path() / "sortie.txt").string()), "aLi   ");
    EXPECT_EQ(provider.asked, (std::vector<std::pair<std::string, int>>{{"NOM", 0}}));

    // Made on the heap because it must be deleted in the middle of the test; SetCurrent does not
    // take it over. Its list of names has to be checked before the delete.
    auto* current = new ModeProvider;
    CPDocVariablesProvider::SetCurrent(current);
    CPDocVariableObject object(nullptr, FourCC("DVAR"), CPPString::FromCString("VILLE"));
    EXPECT_TRUE(object.HasProperty(FourCC("pnam")));
    EXPECT_EQ(current->asked, (std::vector<std::pair<std::string, int>>{{"VILLE", 0}}));
    delete current;
    // Deleting the current provider clears the pointer and does not fall back to the other
    // provider still alive. The object then reports its name property with no provider to ask.
    EXPECT_EQ(CPDocVariablesProvider::GetCurrent(), nullptr);
    EXPECT_TRUE(object.HasProperty(FourCC("pnam")));
}

}  // namespace
