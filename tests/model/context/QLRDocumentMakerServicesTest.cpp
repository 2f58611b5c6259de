/*
 * Makes documents from templates written into a temporary folder, then reads the produced files
 * back and compares their text. One test goes from tabbed drawing lines through an include to a
 * PDF, the other from a letter with marked names through a callback to a filled copy. Each builds
 * its own service object and shares only the folder helper.
 */
#include "framework/foundation/io/CPFileSpec.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/graphics/CPPrinting.h"
#include "model/context/QLRDocumentMakerServices.h"
#include "platform/time/Timer.h"
#include "tests/testing/FileSpecTesting.h"
#include "tests/testing/PdfReadBack.h"
#include "tests/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Answers false and touches neither file, so the PDF in the first test owes nothing to it.
class NoCopy : public QLRDocumentObject {
public:
    bool CopyModele(const CPFileSpec&, const CPFileSpec&) override { return false; }
};

class DocumentMakerServicesTest : public ::testing::Test {
protected:
    void SetUp() override { platform::EnsureApplication(); }
    // The temporary stream closes at the end of its statement, so the file is complete before a
    // service opens it. Binary mode keeps each \r as written.
    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = (folder.Path() / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    testing_files::TempFolder folder;
};

TEST_F(DocumentMakerServicesTest, TextTemplateBecomesThePdfTheCallerNamed) {
    Write("entete", "TEXT\tVPOS=100\tHPOS=10\tTEXT=Facture\r");
    const CPFileSpec modele = testing_files::Spec(Write("modele.txt", "INCLUDE\tFILE=entete\rTEXT\tVPOS=200\tHPOS=10\tTEXT=<NOPAGE>\r"));
    const CPFileSpec includes = testing_files::Spec(folder.Path().string());
    const std::string pdf = (folder.Path() / "F12.pdf").string();
    CPPrintFormat settings;
    NoCopy document;
    QLRDocumentMakerServices services;
    ASSERT_TRUE(services.MakeTextDocument(modele, includes, nullptr, &settings, document, testing_files::Spec(pdf)));
    // "Facture" comes from the included file and "1" from <NOPAGE> on the first page, joined
    // without a separator.
    EXPECT_EQ(testing_print::PdfPageTexts(pdf), (std::vector<std::string>{"Facture1"}));
    // The name already ends in .pdf, and no second extension may be added.
    EXPECT_FALSE(std::filesystem::exists(pdf + ".pdf"));
}

TEST_F(DocumentMakerServicesTest, TemplateFilledThroughTheGetter) {
    const CPFileSpec modele = testing_files::Spec(Write("lettre.doc", "Bonjour \xABNOM\xBB."));
    const std::string target = (folder.Path() / "sortie.doc").string();
    QLRDocumentMakerServices services;
    const bool made = services.FillDocumentTemplate(modele, testing_files::Spec(target), [](ConstStringPtr name, StringPtr text) {
        if (!EqualPStrings(name, CPPString::FromCString("NOM"), true))
            return false;
        CopyPString(text, CPPString::FromCString("Li"), 255);
        return true;
    });
    ASSERT_TRUE(made);
    std::ifstream in(target, std::ios::binary);
    // The marked name takes five bytes, two marks and three letters. "Li" is padded with three
    // spaces to the same five, so the full stop keeps its place.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), "Bonjour Li   .");
}

}  // namespace
