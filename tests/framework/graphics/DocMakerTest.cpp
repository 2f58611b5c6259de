/*
 * Runs small templates, tab-separated lines ended by \r, through CPDocMaker and checks the calls
 * that reach a recording context or the text of the PDF that is written. The fixture's Draw saves
 * a template in a temporary folder, interprets it on one page and returns the text calls; picture
 * and PDF-page tests read their calls from the same context afterwards. That context keeps growing
 * until a test replaces it, so a second Draw needs a fresh one to be counted alone. A table and a
 * picture item are also driven directly, to read column widths and a placed rectangle that the
 * drawing does not show.
 */
#include "framework/foundation/io/CPFileSpec.h"
#include "framework/foundation/io/CPFilesPack.h"
#include "framework/foundation/io/CPMemoryStream.h"
#include "framework/foundation/text/CPPString.h"
#include "framework/graphics/CPQuartzGraphicEnv.h"
#include "framework/graphics/docmaker/CPDocMaker.h"
#include "framework/graphics/docmaker/CPDocMakerItems.h"
#include "framework/graphics/docmaker/CPDocVariablesProvider.h"
#include "framework/storage/store/CPFolderRefReader.h"
#include "framework/internet/script/CPSimpleScriptReader.h"
#include "platform/graphics/PdfDocument.h"
#include "platform/time/Timer.h"
#include "tests/framework/foundation/io/FilesPackFixture.h"
#include "tests/framework/graphics/SampleInvoice.h"
#include "tests/testing/FileSpecTesting.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/PdfReadBack.h"
#include "tests/testing/RecordingContext.h"
#include "tests/testing/TempFolder.h"
#include "tests/testing/ViewTesting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

using testing_pstring::P;
using testing_views::RecordedCall;
using testing_views::RecordingContext;

// Rect runs top, left, bottom, right: the page is 700 high and 540 wide, and right-hand positions
// are counted back from 540.
constexpr Rect kPage{0, 0, 700, 540};

using MapProvider = sample_invoice::Values;

class DocMakerTest : public ::testing::Test {
protected:
    void SetUp() override { platform::EnsureApplication(); }

    // Binary mode keeps the \r line ends as given. The temporary stream closes at the end of its
    // statement, so the file is complete before its path is returned. A name used again is
    // overwritten, which is how each Draw replaces the previous "template".
    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = (folder.Path() / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    CPFolderRef Base() { return CPFolderRef::FromFileSpec(testing_files::Spec(folder.Path().string())); }

    // The template drawn onto one page of a recording context, y growing downward.
    std::vector<RecordedCall> Draw(const std::string& text, CPDocVariablesProvider* provider = nullptr,
                                   const CPFolderRef* base = nullptr) {
        CPFolderRefReader source = CPFolderRefReader::FromFileSpec(testing_files::Spec(Write("template", text)));
        CPPrintFormat format;
        // With no base given, FOLDER and FILE names are looked up from the temporary folder where
        // the template itself lies; the picture test passes a folder inside a files pack instead.
        CPDocMaker maker(nullptr, base != nullptr ? *base : Base(), &source, format, provider);
        CPQuartzGraphicEnv env(&context, kPage, true);
        maker.DrawPage(nullptr, nullptr, &env, kPage);
        // These are the text calls since the context was last replaced, not just those of this
        // run. In each, the first two numbers are x and the baseline's y.
        return context.Named("ShowText");
    }

    testing_files::TempFolder folder;
    RecordingContext context;
};

// A component is multiplied by 255, not 257: 128 gives 32640 and 255 gives 65025, so full
// intensity from numbers stays below 65535. Names ignore no table of their own here: "pink" is
// refused, and so is a list of two numbers.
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
        // Starts at a value no case expects, so a refused text has to write black itself rather
        // than leave the colour as it was.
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
    // Three lines but two calls: the item keyword is case-sensitive, so the lower-case "text" line
    // draws nothing and raises no error.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, "Total");
    EXPECT_EQ(shown[0].numbers[0], 50);
    EXPECT_EQ(shown[0].numbers[1], 100);
    // Ends at 540 - 20; two characters of size 12 are 12 wide here.
    EXPECT_EQ(shown[1].text, "ab");
    EXPECT_EQ(shown[1].numbers[0], 520 - 12);
}

// FACE adds one bit per capital letter: "BU" gives 1 for B and 4 for U, while "bi" gives 0. The
// quotes hold the commas of COLOR inside one value, since a bare comma can separate parameters, as
// in the SET line further down.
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
        // The writer lives in its own block so that the PDF is finished and let go before the
        // template opens it.
        platform::PdfFileWriter writer(pdf, 100, 50);
        writer.BeginPage();
        writer.EndPage();
        ASSERT_TRUE(writer.Finish());
    }
    // HNBR=INF covers the frame rather than fitting inside it: the six copies start at 0, 100 and
    // so on to 500, and the last runs past the edge at 540.
    Draw("DOC\tFILE=logo.pdf\tWIDTH=100\tHNBR=INF\tHALIGN=LEFT\r");
    const std::vector<RecordedCall> pages = context.Named("DrawPdfPage");
    // 1 + 540 div 100 copies across, one down at the box's own height.
    ASSERT_EQ(pages.size(), 6u);
    EXPECT_EQ(pages.back().numbers[1], 500);
    // Without a new recording, the six pages above would still be counted and the missing file
    // could not be told from a drawn one.
    context = RecordingContext();
    Draw("DOC\tFILE=missing.pdf\tWIDTH=100\r");
    EXPECT_TRUE(context.Named("DrawPdfPage").empty());
}

TEST_F(DocMakerTest, PicturesOfAFilesPackOrAFolderAreDrawnOncePerCell) {
    const std::string png = (folder.Path() / "tampon.png").string();
    ASSERT_TRUE(sample_invoice::MakeStamp().SavePng(png));
    std::ifstream in(png, std::ios::binary);
    const std::string stamp((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A picture of the old format: its size, then its frame {0, 0, 10, 40}, then its opcodes.
    const std::string old("\0\x20\0\0\0\0\0\x0A\0\x28\x00\x11\x02\xFF", 14);
    // The level sets the nesting: both files at level 2 belong to the folder at level 1 before
    // them, so the order of the entries matters.
    const std::string packBytes = files_pack_fixture::BuildPack({
        {.name = "Images", .folder = true, .level = 1},
        {.name = "tampon.png", .level = 2, .type = FourCC("PNGf"), .data = stamp},
        {.name = "ancien", .level = 2, .type = FourCC("PICT"), .data = old},
    });
    const std::filesystem::path packPath = folder.Path() / "modeles.pack";
    std::ofstream(packPath, std::ios::binary) << packBytes;
    CPFilesPack pack(testing_files::Spec(packPath.string()), 256);
    const CPFolderRef inPack = CPFolderRef::FromPackFolder(&pack, 0);
    std::filesystem::create_directories(folder.Path() / "Images");
    // Puts the same picture under the same relative path on disk, so one template line can be
    // resolved against either base.
    std::filesystem::copy_file(png, folder.Path() / "Images" / "tampon.png");
    const CPFolderRef onDisk = Base();

    struct Case {
        const char* line;
        const CPFolderRef* base;
        std::vector<std::vector<double>> cells;  // x, y, width, height of each copy drawn
    };
    // Without WIDTH and HEIGHT a cell takes the picture's own 60 by 24, so three across start at
    // 0, 60 and 120. With WIDTH=30 and HALIGN=RIGHT the column starts at 540 - 30 = 510, and the
    // second copy lies 12 lower. TAMPON.PNG finds tampon.png in the pack, so case is ignored
    // there. An old-format picture, an absent file and a line with no FILE draw nothing and do not
    // throw.
    const Case cases[] = {
        {"PICT\tFOLDER=Images\tFILE=tampon.png\tHNBR=3\r", &inPack, {{0, 0, 60, 24}, {60, 0, 60, 24}, {120, 0, 60, 24}}},
        {"PICT\tFOLDER=Images\tFILE=TAMPON.PNG\tWIDTH=30\tHEIGHT=12\tHALIGN=RIGHT\tVNBR=2\r", &inPack,
         {{510, 0, 30, 12}, {510, 12, 30, 12}}},
        {"PICT\tFOLDER=Images\tFILE=tampon.png\tVPOS=100\r", &onDisk, {{0, 100, 60, 24}}},
        {"PICT\tFOLDER=Images\tFILE=ancien\r", &inPack, {}},
        {"PICT\tFOLDER=Images\tFILE=absent.png\r", &inPack, {}},
        {"PICT\tFOLDER=Images\r", &onDisk, {}},
    };
    for (const Case& c : cases) {
        context = RecordingContext();
        Draw(c.line, nullptr, c.base);
        const std::vector<RecordedCall> drawn = context.Named("DrawBitmap");
        ASSERT_EQ(drawn.size(), c.cells.size()) << c.line;
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            // Numbers 4 to 7 are the destination as x, y, width and height. The recorded text
            // gives the size of the source, which stays 60x24 even when the cell is 30 by 12.
            EXPECT_EQ(std::vector<double>(drawn[i].numbers.begin() + 4, drawn[i].numbers.begin() + 8), c.cells[i])
                << c.line;
            EXPECT_EQ(drawn[i].text, "60x24") << "the whole picture, " << c.line;
        }
    }

    // The old picture is placed by its frame though not drawn.
    CPPrintFormat format;
    // No template is run here: the item is fed its parameters by hand so that its placed rectangle
    // can be read after Draw.
    CPDocMaker maker(nullptr, inPack, nullptr, format, nullptr);
    CPHandleStream none(true, true);
    CPSimpleScriptReader reader(&maker, &none);
    CPDocMakerPictureItem item(&maker, &reader, kPage);
    item.SetParameter(P("FOLDER"), P("Images"), P("Images"));
    item.SetParameter(P("FILE"), P("ancien"), P("ancien"));
    item.SetParameter(P("HNBR"), P("2"), P("2"));
    item.Draw(nullptr, kPage);
    // The rectangle spans all the copies: a frame 40 wide and 10 high, taken twice across, ends at
    // 80 and 10.
    const Rect placed = item.GetPlacedRect();
    EXPECT_EQ((std::vector<int>{placed.top, placed.left, placed.bottom, placed.right}),
              (std::vector<int>{0, 0, 10, 80}));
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
    // A width of -1 marks the column that takes what is left. Under FULL that is 500 - 100 - 50 =
    // 350 and x1 is the right limit itself. Under LEFT it gets 0, and x1 is the last pixel
    // covered, 100 + 50 - 1 = 149.
    const Case cases[] = {{"FULL", {100, 350, 50}, 0, 500}, {"LEFT", {100, 0, 50}, 0, 149}};
    // One struct serves all three definitions, so DefineColumn has to keep its own copy; otherwise
    // the later widths would change the earlier columns.
    CPDocMakerColumn column;
    column.width = 100;
    maker.DefineColumn(1, P("A"), column);
    column.width = -1;
    maker.DefineColumn(1, P("B"), column);
    column.width = 50;
    maker.DefineColumn(1, P("C"), column);
    for (const Case& c : cases) {
        // Each COLUMN parameter adds a column, so every case needs a new table. The lower-case
        // names find the columns defined in capitals.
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

// A <QTE> in row n is asked for as QTEn first, and the SET value answers when the provider has
// none. The second COLUMN named Prix replaces the first, so each row is one call. The rows fill 20
// + 20 * 20 = 420 of the 700 high page, so none is dropped at the bottom.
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
    // Title, twenty rows, the second table's title, its single row, then the TEXT item. Row n of
    // the first table is therefore shown[n], and row 21 comes at 22, after the second title.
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

// Rows below the frame must end the loop, or two billion of them would be walked through. The
// continue line still moves on by the full LINES, not by the rows drawn.
TEST_F(DocMakerTest, HugeTableStopsDrawingBelowTheFrame) {
    const std::vector<RecordedCall> shown = Draw(
        "COLUMN\tNAME=A\tCONTENT=x\r"
        "TABLE\tCOLUMN=A\tLINES=2000000000\tFIRSTLINE=5\r");
    EXPECT_LT(shown.size(), 40u);
    EXPECT_EQ(CPDocMaker::GetContinueLine(), 5 + 2000000000LL);
}

TEST_F(DocMakerTest, PdfGetsItsNameAndAPagePerNewPage) {
    CPFolderRefReader source = CPFolderRefReader::FromFileSpec(testing_files::Spec(
        Write("template", "TEXT\tVPOS=100\tHPOS=10\tTEXT=<NOPAGE>\rNEWPAGE\rTEXT\tVPOS=100\tHPOS=10\tTEXT=<NOPAGE>\r"
                          "NEWPAGE\rTEXT\tVPOS=100\tHPOS=10\tTEXT=<NOPAGE>\r")));
    CPPrintFormat format;
    CPDocMaker maker(nullptr, Base(), &source, format, nullptr);
    CPFileSpec file = testing_files::Spec((folder.Path() / "Facture 12").string());
    ASSERT_TRUE(maker.WritePdf(file));
    // WritePdf changes the file spec it is given: the path is read after the call because ".pdf"
    // has been added to the name.
    const std::string path = FileSpecToPath(file);
    EXPECT_EQ(std::filesystem::path(path).filename(), "Facture 12.pdf");
    EXPECT_EQ(testing_print::PdfPageTexts(path), (std::vector<std::string>{"1", "2", "3"}));

    // Printed, the same template is one page.
    RecordingContext printed;
    CPQuartzGraphicEnv env(&printed, kPage, true);
    // The same maker and source run a second time, so the template is read from its start again.
    // NEWPAGE opens no page here, and all three texts land in one recording.
    maker.DrawPage(nullptr, nullptr, &env, kPage);
    EXPECT_EQ(printed.Named("ShowText").size(), 3u);
}

TEST_F(DocMakerTest, PdfOfAFailingTemplateIsDeletedAndNoFolderIsFalse) {
    CPFolderRefReader source = CPFolderRefReader::FromFileSpec(testing_files::Spec(Write("template", "TEXT\tVPOS=10\tTEXT=a\rINCLUDE\tFILE=missing\r")));
    CPPrintFormat format;
    CPDocMaker maker(nullptr, Base(), &source, format, nullptr);
    CPFileSpec file = testing_files::Spec((folder.Path() / "broken").string());
    // The first line has already been drawn when the missing INCLUDE throws, so a partly written
    // file exists by then and has to be removed before the exception leaves.
    EXPECT_ANY_THROW(maker.WritePdf(file));
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "broken.pdf"));

    CPFileSpec nowhere = testing_files::Spec((folder.Path() / "no folder" / "x").string());
    // The template would still throw if it ran, so a plain false means that the file could not be
    // created and the run never started.
    EXPECT_FALSE(maker.WritePdf(nowhere));
}

TEST_F(DocMakerTest, SampleInvoiceWrittenReadBackAndRendered) {
    const std::string path = sample_invoice::WritePdf(folder.Path());
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(std::filesystem::path(path).filename(), "Facture 12.pdf");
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
