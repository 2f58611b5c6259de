#include "framework/foundation/io/CPFileSpec.h"
#include "framework/foundation/io/CPMemoryStream.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/graphics/CPQuartzGraphicEnv.h"
#include "framework/graphics/docmaker/CPDocMaker.h"
#include "framework/graphics/docmaker/CPDocMakerItems.h"
#include "framework/graphics/docmaker/CPDocVariablesProvider.h"
#include "framework/internet/script/CPScriptSource.h"
#include "framework/internet/script/CPSimpleScriptReader.h"
#include "platform/graphics/PdfDocument.h"
#include "platform/time/Timer.h"
#include "tests/testing/FileSpecTesting.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/PdfReadBack.h"
#include "tests/testing/RecordingContext.h"
#include "tests/testing/TempFolder.h"
#include "tests/testing/ViewTesting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

using testing_pstring::P;
using testing_views::RecordedCall;
using testing_views::RecordingContext;

constexpr Rect kPage{0, 0, 700, 540};

// Numbered values, as an invoice offers its lines.
class MapProvider : public CPDocVariablesProvider {
public:
    explicit MapProvider(std::map<std::string, std::string> values) : mValues(std::move(values)) {}
    bool GetVariable(ConstStringPtr name, StringPtr value, int) override {
        const std::string key(reinterpret_cast<const char*>(name + 1), name[0]);
        asked.push_back(key);
        const auto found = mValues.find(key);
        if (found == mValues.end())
            return false;
        CopyPString(value, CPPString::FromCString(found->second.c_str()), 255);
        return true;
    }
    std::vector<std::string> asked;

private:
    std::map<std::string, std::string> mValues;
};

class DocMakerTest : public ::testing::Test {
protected:
    void SetUp() override { platform::EnsureApplication(); }

    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = (folder.Path() / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    CPFolderRef Base() { return CPFolderRef::FromFileSpec(testing_files::Spec(folder.Path().string())); }

    // The template drawn onto one page of a recording context, y growing downward.
    std::vector<RecordedCall> Draw(const std::string& text, CPDocVariablesProvider* provider = nullptr) {
        CPScriptSource source(testing_files::Spec(Write("template", text)));
        CPPrintFormat format;
        CPDocMaker maker(nullptr, Base(), &source, format, provider);
        CPQuartzGraphicEnv env(&context, kPage, true);
        maker.DrawPage(nullptr, nullptr, &env, kPage);
        return context.Named("ShowText");
    }

    testing_files::TempFolder folder;
    RecordingContext context;
};

TEST(DocColorTest, NamesAndNumbersAndWhatIsNotAColour) {
    struct Case {
        const char* text;
        bool recognised;
        RGBColor color;
    };
    const Case cases[] = {
        {"128,0,0", true, {32640, 0, 0}},
        {"255,10, 20", true, {65025, 2550, 5100}},
        {"128,0", false, {0, 0, 0}},
        {"red", true, {56683, 2242, 1698}},
        {"LightGray", true, {52428, 52428, 52428}},
        {"pink", false, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        RGBColor color{1, 1, 1};
        EXPECT_EQ(ParseDocColor(CPPString::FromCString(c.text), color), c.recognised) << c.text;
        EXPECT_EQ(color.red, c.color.red) << c.text;
        EXPECT_EQ(color.green, c.color.green) << c.text;
        EXPECT_EQ(color.blue, c.color.blue) << c.text;
    }
}

TEST_F(DocMakerTest, TextIsPlacedByItsBoxAndJustification) {
    const std::vector<RecordedCall> shown = Draw(
        "TEXT\tVPOS=100\tHPOS=50\tTEXT=Total\r"
        "TEXT\tVPOS=200\tRIGHT_R=20\tHJUSTIF=right\tTEXT=ab\r"
        "text\tVPOS=300\tTEXT=runner\r");
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, "Total");
    EXPECT_EQ(shown[0].numbers[0], 50);
    EXPECT_EQ(shown[0].numbers[1], 100);
    // Ends at 540 - 20; two characters of size 12 are 12 wide here.
    EXPECT_EQ(shown[1].text, "ab");
    EXPECT_EQ(shown[1].numbers[0], 520 - 12);
}

TEST_F(DocMakerTest, FaceBitsOnlyFromUpperCaseLettersAndColourFallsBackToBlack) {
    const std::vector<RecordedCall> shown = Draw(
        "TEXT\tVPOS=100\tFACE=bi\tTEXT=a\r"
        "TEXT\tVPOS=100\tFACE=BU\tCOLOR=\"128,0\"\tTEXT=b\r"
        "TEXT\tVPOS=100\tCOLOR=\"128,0,0\"\tTEXT=c\r");
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].face, 0);
    EXPECT_EQ(shown[1].face, 1 | 4);
    EXPECT_EQ(shown[1].color, (std::vector<double>{0, 0, 0}));
    EXPECT_NEAR(shown[2].color[0], 32640 / 65535.0, 0.01);
}

TEST_F(DocMakerTest, DocItemFillsTheFrameAcrossWithInf) {
    const std::string pdf = (folder.Path() / "logo.pdf").string();
    {
        platform::PdfFileWriter writer(pdf, 100, 50);
        writer.BeginPage();
        writer.EndPage();
        ASSERT_TRUE(writer.Finish());
    }
    Draw("DOC\tFILE=logo.pdf\tWIDTH=100\tHNBR=INF\tHALIGN=LEFT\r");
    const std::vector<RecordedCall> pages = context.Named("DrawPdfPage");
    // 1 + 540 div 100 copies across, one down at the box's own height.
    ASSERT_EQ(pages.size(), 6u);
    EXPECT_EQ(pages.back().numbers[1], 500);
    context = RecordingContext();
    Draw("DOC\tFILE=missing.pdf\tWIDTH=100\r");
    EXPECT_TRUE(context.Named("DrawPdfPage").empty());
}

TEST_F(DocMakerTest, TableColumnsShareTheWidthByJustification) {
    CPPrintFormat format;
    CPDocMaker maker(nullptr, Base(), nullptr, format, nullptr);
    CPHandleStream none(true, true);
    CPSimpleScriptReader reader(&maker, &none);
    struct Case {
        const char* justif;
        std::vector<std::int64_t> widths;
        std::int64_t x0, x1;
    };
    const Case cases[] = {{"FULL", {100, 350, 50}, 0, 500}, {"LEFT", {100, 0, 50}, 0, 149}};
    CPDocMakerColumn column;
    column.width = 100;
    maker.DefineColumn(1, P("A"), column);
    column.width = -1;
    maker.DefineColumn(1, P("B"), column);
    column.width = 50;
    maker.DefineColumn(1, P("C"), column);
    for (const Case& c : cases) {
        CPDocMakerTableItem table(&maker, &reader, Rect{0, 0, 700, 500});
        table.SetParameter(P("RIGHT"), P("500"), P("500"));
        table.SetParameter(P("HJUSTIF"), P(c.justif), P(c.justif));
        for (const char* name : {"a", "b", "c"})
            table.SetParameter(P("COLUMN"), P(name), P(name));
        std::vector<std::int64_t> widths;
        std::int64_t x0 = 0, x1 = 0;
        table.Layout(widths, x0, x1);
        EXPECT_EQ(widths, c.widths) << c.justif;
        EXPECT_EQ(x0, c.x0) << c.justif;
        EXPECT_EQ(x1, c.x1) << c.justif;
    }
}

TEST_F(DocMakerTest, TableRowsAskTheProviderWithTheRowNumberAndContinue) {
    MapProvider provider({{"QTE3", "trois"}, {"QTE21", "vingt-et-un"}});
    const std::vector<RecordedCall> shown = Draw(
        "SET\tNAME=QTE,VALUE=script\r"
        "COLUMN\tNAME=Prix\tWIDTH=100\tCONTENT=x\r"
        "COLUMN\tNAME=Prix\tWIDTH=200\tTITLE=Qte\tCONTENT=<QTE>\r"
        "TABLE\tCOLUMN=prix\tLINES=20\tFIRSTLINE=1\tTOP=0\tHHEIGHT=20\tLHEIGHT=20\r"
        "TABLE\tCOLUMN=prix\tLINES=1\tFIRSTLINE=CONTINUE\tTOP=0\r"
        "TEXT\tVPOS=10\tTEXT=<QTE>\r",
        &provider);
    ASSERT_EQ(shown.size(), 1u + 20u + 1u + 1u + 1u);
    EXPECT_EQ(shown[1].text, "script");
    EXPECT_EQ(shown[3].text, "trois");
    EXPECT_EQ(shown[22].text, "vingt-et-un");
    EXPECT_EQ(shown.back().text, "script");
    EXPECT_EQ(CPDocMaker::GetContinueLine(), 22);
    // Outside a table the name is asked without a row, never as QTE0.
    for (const std::string& asked : provider.asked)
        EXPECT_NE(asked, "QTE0");
}

TEST_F(DocMakerTest, HugeTableStopsDrawingBelowTheFrame) {
    const std::vector<RecordedCall> shown = Draw(
        "COLUMN\tNAME=A\tCONTENT=x\r"
        "TABLE\tCOLUMN=A\tLINES=2000000000\tFIRSTLINE=5\r");
    EXPECT_LT(shown.size(), 40u);
    EXPECT_EQ(CPDocMaker::GetContinueLine(), 5 + 2000000000LL);
}

TEST_F(DocMakerTest, PdfGetsItsNameAndAPagePerNewPage) {
    CPScriptSource source(testing_files::Spec(
        Write("template", "TEXT\tVPOS=100\tHPOS=10\tTEXT=<NOPAGE>\rNEWPAGE\rTEXT\tVPOS=100\tHPOS=10\tTEXT=<NOPAGE>\r"
                          "NEWPAGE\rTEXT\tVPOS=100\tHPOS=10\tTEXT=<NOPAGE>\r")));
    CPPrintFormat format;
    CPDocMaker maker(nullptr, Base(), &source, format, nullptr);
    CPFileSpec file = testing_files::Spec((folder.Path() / "Facture 12").string());
    ASSERT_TRUE(maker.WritePdf(file));
    const std::string path = FileSpecToPath(file);
    EXPECT_EQ(std::filesystem::path(path).filename(), "Facture 12.pdf");
    EXPECT_EQ(testing_print::PdfPageTexts(path), (std::vector<std::string>{"1", "2", "3"}));

    // Printed, the same template is one page.
    RecordingContext printed;
    CPQuartzGraphicEnv env(&printed, kPage, true);
    maker.DrawPage(nullptr, nullptr, &env, kPage);
    EXPECT_EQ(printed.Named("ShowText").size(), 3u);
}

TEST_F(DocMakerTest, PdfOfAFailingTemplateIsDeletedAndNoFolderIsFalse) {
    CPScriptSource source(testing_files::Spec(Write("template", "TEXT\tVPOS=10\tTEXT=a\rINCLUDE\tFILE=missing\r")));
    CPPrintFormat format;
    CPDocMaker maker(nullptr, Base(), &source, format, nullptr);
    CPFileSpec file = testing_files::Spec((folder.Path() / "broken").string());
    EXPECT_ANY_THROW(maker.WritePdf(file));
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "broken.pdf"));

    CPFileSpec nowhere = testing_files::Spec((folder.Path() / "no folder" / "x").string());
    EXPECT_FALSE(maker.WritePdf(nowhere));
}

// Our sample invoice: a header, two styles, a logo, 30 lines over two pages.
const char* const kSampleInvoice =
    "REM\tFacture d'exemple\r"
    "STYLE\tNAME=titre\tFONT=Helvetica\tSIZE=20\tFACE=B\tCOLOR=\"0,0,128\"\r"
    "STYLE\tNAME=corps\tFONT=Helvetica\tSIZE=10\r"
    "COLUMN\tNAME=designation\tTITLE=D\x8Esignation\tTITLE_HJUSTIF=LEFT\tCONTENT=<DESIG>\tCONTENT_HJUSTIF=LEFT\t"
    "CONTENT_STYLE=corps\tTITLE_STYLE=corps\r"
    "COLUMN\tNAME=montant\tWIDTH=120\tTITLE=Montant\tCONTENT=<MONTANT> \xDB\tCONTENT_STYLE=corps\tTITLE_STYLE=corps\r"
    "DOC\tFILE=logo.pdf\tWIDTH=80\tHEIGHT=40\tHALIGN=RIGHT\r"
    "TEXT\tSTYLE=titre\tTOP=0\tBOTTOM=30\tLEFT=0\tRIGHT=300\tTEXT=Facture <NUMERO>\r"
    "TEXT\tSTYLE=corps\tVPOS=60\tHPOS=0\tTEXT=Client : <CLIENT>\r"
    "TABLE\tCOLUMN=designation\tCOLUMN=montant\tTOP=90\tLINES=20\tFIRSTLINE=1\tHBKGCOLOR=LIGHTGRAY\tLSEP=OUI\r"
    "TEXT\tSTYLE=corps\tBOTTOM_B=6\tTOP_B=20\tRIGHT_R=0\tHJUSTIF=RIGHT\tTEXT=Page <NOPAGE>\r"
    "NEWPAGE\r"
    "TABLE\tCOLUMN=designation\tCOLUMN=montant\tTOP=0\tLINES=10\tFIRSTLINE=CONTINUE\tHBKGCOLOR=LIGHTGRAY\tLSEP=OUI\r"
    "TEXT\tSTYLE=titre\tVPOS=300\tRIGHT_R=0\tHJUSTIF=RIGHT\tTEXT=Total : <TOTAL> \xDB\r"
    "TEXT\tSTYLE=corps\tBOTTOM_B=6\tTOP_B=20\tRIGHT_R=0\tHJUSTIF=RIGHT\tTEXT=Page <NOPAGE>\r";

TEST_F(DocMakerTest, SampleInvoiceWrittenReadBackAndRendered) {
    {
        platform::PdfFileWriter logo((folder.Path() / "logo.pdf").string(), 80, 40);
        platform::GraphicsContext* context = logo.BeginPage();
        context->SetFillColor(0.1, 0.3, 0.6, 1);
        context->FillRect(0, 0, 80, 40);
        logo.EndPage();
        ASSERT_TRUE(logo.Finish());
    }
    std::map<std::string, std::string> values{{"NUMERO", "12"}, {"CLIENT", "Soci\x8Et\x8E Martin"}, {"TOTAL", "465,00"}};
    for (int i = 1; i <= 30; ++i) {
        values["DESIG" + std::to_string(i)] = "Article " + std::to_string(i);
        values["MONTANT" + std::to_string(i)] = std::to_string(i) + ",00";
    }
    MapProvider provider(values);
    CPScriptSource source(testing_files::Spec(Write("facture", kSampleInvoice)));
    CPPrintFormat format;
    CPDocMaker maker(nullptr, Base(), &source, format, &provider);
    CPFileSpec file = testing_files::Spec((folder.Path() / "Facture 12").string());
    ASSERT_TRUE(maker.WritePdf(file));
    const std::string path = FileSpecToPath(file);
    const std::vector<std::string> pages = testing_print::PdfPageTexts(path);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_NE(pages[0].find("Facture12"), std::string::npos);
    EXPECT_NE(pages[0].find("Article20"), std::string::npos);
    EXPECT_NE(pages[0].find("20,00"), std::string::npos);
    EXPECT_EQ(pages[0].find("Article21"), std::string::npos);
    EXPECT_NE(pages[1].find("Article30"), std::string::npos);
    EXPECT_NE(pages[1].find("30,00"), std::string::npos);
    EXPECT_NE(pages[1].find("Page2"), std::string::npos);
    EXPECT_EQ(testing_views::RenderPdfToPngs(path, "doc-maker-sample-invoice").size(), 2u);
}

}  // namespace
