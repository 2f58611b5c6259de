// The invoice list printed: its pages drawn through the list's own columns (the rows of each
// page, at the page's row height, under the column header), and the documents' own files
// printed from the list, with one warning for all those that could not be.

#include "app/business/sales/QLRUserFacturesHeader.h"
#include "app/business/sales/QLRUserFacturesView.h"
#include "framework/foundation/io/CPFileSpec.h"
#include "framework/graphics/CPPrinting.h"
#include "framework/graphics/CPQuartzGraphicEnv.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/PdfDocument.h"
#include "platform/graphics/PrintPanels.h"
#include "tests/app/business/sales/SalesListTesting.h"
#include "tests/testing/PdfReadBack.h"
#include "tests/testing/RecordingContext.h"
#include "tests/testing/ScriptedPrintPanels.h"
#include "tests/testing/ViewTesting.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QRegularExpression>
#include <QString>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

namespace {

namespace fcol = qlr_factures_column;

// An A4 page in points.
constexpr Rect kPage{0, 0, 842, 595};

// As the PDF read-back gives a page's text: without white space.
std::string Squeezed(const std::string& text) {
    QString squeezed = QString::fromStdString(text);
    squeezed.remove(QRegularExpression("\\s"));
    return squeezed.toStdString();
}

// The dark pixels of the top and the bottom halves of a picture (the ground may be clear).
std::pair<int, int> DarkPixels(const std::string& png) {
    const QImage image(QString::fromStdString(png));
    std::pair<int, int> dark{0, 0};
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (const QRgb pixel = image.pixel(x, y); qAlpha(pixel) > 128 && qGray(pixel) < 128)
                ++(y < image.height() / 2 ? dark.first : dark.second);
    return dark;
}

class FacturesPrintingTest : public testing_sales_list::SalesListWindowTest {
protected:
    // As on a small screen, whatever the test's.
    FacturesPrintingTest() { QLRUserFacturesHeader::SetScreenWidthForTesting(1024); }

    // The visible columns' ids and widths, in order.
    std::vector<std::pair<std::int16_t, std::uint16_t>> Columns() {
        QLRUserFacturesHeader& header = Commands(*module).GetHeader();
        std::vector<std::pair<std::int16_t, std::uint16_t>> columns;
        for (std::int16_t index = 1; index <= header.CountColumns(); ++index) {
            std::int16_t id = 0;
            bool visible = false;
            std::uint16_t width = 0;
            std::uint16_t style = 0;
            if (header.GetColumnWidthInfo(index, id, visible, width, style) && visible)
                columns.emplace_back(id, width);
        }
        return columns;
    }

    // As drawn, in UTF-8.
    std::string Cell(std::int32_t row, std::int16_t column) {
        Str255 text;
        panes.list->GetCellText(row, column, text);
        return platform::PStringToUtf8(text);
    }

    // A PDF file of that many A4 pages, each black in its upper half only.
    static void WritePdf(const std::filesystem::path& path, int pages) {
        platform::PdfFileWriter writer(path.string(), 595, 842);
        for (int n = 0; n < pages; ++n) {
            platform::GraphicsContext* page = writer.BeginPage();
            ASSERT_NE(page, nullptr);
            page->SetFillColor(0, 0, 0, 1);
            page->FillRect(100, 500, 400, 250);
            writer.EndPage();
        }
        ASSERT_TRUE(writer.Finish());
    }

    std::filesystem::path Folder(bool (QLRUserPreferences::*get)(CPFileSpec&)) {
        CPFileSpec folder;
        EXPECT_TRUE((group.*get)(folder));
        return FileSpecToPath(folder);
    }
};

TEST_F(FacturesPrintingTest, ThePrintedListShowsTheColumnsOfTheScreen) {
    AddDozen();
    OpenWindow();
    const auto shown = Columns();
    testing_print::ScriptedPrintPanels panels;
    const std::string pdf = temp / "liste.pdf";
    panels.ExpectPrint(pdf);
    module->GetPrintHandler().Print(true);

    const std::vector<testing_print::PdfPageReadBack> pages = testing_print::ReadBackPdf(pdf);
    ASSERT_EQ(pages.size(), 1u);
    const std::string& text = pages[0].text;
    // The titles of the columns on screen, the amounts of VAT of each row and the kinds: what only
    // the list's own columns show.
    for (const char* title : {"Date", "Etat", "Total HT", "Total TVA", "Total TTC"})
        EXPECT_NE(text.find(Squeezed(title)), std::string::npos) << title << " in " << text;
    for (std::int32_t row = 1; row <= static_cast<std::int32_t>(module->CountRows()); ++row)
        for (const std::int16_t column : {fcol::kNumero, fcol::kEtat, fcol::kTotalTVA, fcol::kTotalTTC})
            EXPECT_NE(text.find(Squeezed(Cell(row, column))), std::string::npos) << "row " << row << " column " << column;
    EXPECT_EQ(Columns(), shown) << "the screen keeps its columns";
    EXPECT_FALSE(testing_views::RenderPdfToPngs(pdf, "invoice-list-printed").empty());
}

// On a wide screen the list shows every column it has, more than a page's width holds at their
// screen widths: the page gives each column what its texts need, the label the rest, so that the
// dates and the labels read whole as on the screen; a page too narrow even for that prints
// smaller rather than cut.
TEST_F(FacturesPrintingTest, ThePrintedListReadsItsDatesAndLabelsWholeAsTheScreenDoes) {
    QLRUserFacturesHeader::SetScreenWidthForTesting(1280);
    AddDozen();
    OpenWindow();
    const auto shown = Columns();
    ASSERT_TRUE(std::any_of(shown.begin(), shown.end(), [](const auto& column) { return column.first == fcol::kReference; }))
        << "every column of a wide screen";
    const std::vector<std::uint8_t> format = platform::GetPageFormat();
    const struct {
        const char* what;
        double pageWidth;
    } cases[] = {{"an A4 page", 595}, {"a narrower page", 480}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing_print::ScriptedPrintPanels panels;
        const std::string pdf = temp / (std::string("colonnes-") + std::to_string(static_cast<int>(c.pageWidth)) + ".pdf");
        panels.ExpectPrint(pdf);
        platform::PageLayoutSpec layout;
        layout.width = c.pageWidth;
        layout.height = 842;
        layout.left = layout.right = layout.top = layout.bottom = 10;
        ASSERT_TRUE(platform::SetPageLayout(layout));
        module->GetPrintHandler().Print(true);

        const std::vector<testing_print::PdfPageReadBack> pages = testing_print::ReadBackPdf(pdf);
        ASSERT_EQ(pages.size(), 1u);
        const std::string& text = pages[0].text;
        EXPECT_EQ(text.find("\xE2\x80\xA6"), std::string::npos) << "nothing shortened: " << text;
        for (std::int32_t row = 1; row <= static_cast<std::int32_t>(module->CountRows()); ++row)
            for (const std::int16_t column : {fcol::kDate, fcol::kLibelle, fcol::kClient, fcol::kTotalTTC})
                EXPECT_NE(text.find(Squeezed(Cell(row, column))), std::string::npos)
                    << "row " << row << " column " << column << ": " << Cell(row, column) << " in " << text;
        EXPECT_EQ(Columns(), shown) << "the screen keeps its columns";
    }
    EXPECT_TRUE(platform::SetPageFormat(format));
    EXPECT_FALSE(testing_views::RenderPdfToPngs(temp / "colonnes-595.pdf", "invoice-list-printed-wide").empty());
}

TEST_F(FacturesPrintingTest, APageDrawsItsOwnRowsTwoPointsLowerAtItsRowHeight) {
    AddDozen();
    OpenWindow();
    const std::int16_t screenHeight = panes.list->GetLineHeight();
    testing_views::RecordingContext context;
    CPQuartzGraphicEnv env(&context, kPage, true);
    const Rect body{100, 0, 700, 595};
    panes.list->DrawRows(env, body, 3, 5, 20);

    // The numbers of rows 3 to 5 only, one row height apart, each on the baseline of a row of
    // the page moved 2 points down.
    std::map<std::string, double> baselines;
    for (const auto& call : context.Named("ShowText"))
        baselines[call.text] = call.numbers[1];
    std::vector<double> rows;
    for (std::int32_t row = 1; row <= 12; ++row) {
        const std::string number = Cell(row, fcol::kNumero);
        const bool onPage = row >= 3 && row <= 5;
        ASSERT_EQ(baselines.count(number), onPage ? 1u : 0u) << number;
        if (onPage)
            rows.push_back(baselines[number]);
    }
    EXPECT_DOUBLE_EQ(rows[1] - rows[0], 20);
    EXPECT_DOUBLE_EQ(rows[2] - rows[1], 20);

    // The list's own row drawing, on the first row's place of the page, as printing gives it.
    context.Clear();
    FacturesPageInfos page;
    page.firstRow = 3;
    page.lastRow = 5;
    page.rowHeight = 20;
    panes.list->SetPrintPage(page);
    panes.list->BeginPrint(nullptr, &env);
    panes.list->CPListWithHeaderView::DrawRow(&env, 3, Rect{100, 0, 120, 595}, false);
    panes.list->EndPrint();
    panes.list->SetPrintPage(FacturesPageInfos{});
    double unmoved = 0;
    for (const auto& call : context.Named("ShowText"))
        if (call.text == Cell(3, fcol::kNumero))
            unmoved = call.numbers[1];
    EXPECT_DOUBLE_EQ(rows[0] - unmoved, 2) << "2 points lower than the list draws a row";
    EXPECT_EQ(panes.list->GetLineHeight(), screenHeight) << "the screen's row height once printed";
}

TEST_F(FacturesPrintingTest, PrintingDocumentsPrintsTheirPdfFilesAndWarnsOnceForThoseThatCannot) {
    AddDozen();
    const std::filesystem::path factures = Folder(&QLRUserPreferences::GetFacturesFolder);
    const std::filesystem::path devis = Folder(&QLRUserPreferences::GetDevisFolder);
    WritePdf(factures / "F-01.pdf", 1);
    WritePdf(factures / "F-02.pdf", 2);
    std::ofstream(factures / "F-03.doc") << "not a PDF";
    WritePdf(devis / "D-01.pdf", 1);
    const std::string warning = "Au moins un document n'a pu etre ouvert ou imprim\xC3\xA9 !";

    const struct {
        const char* name;
        std::int32_t command;
        std::vector<std::size_t> documents;
        std::vector<int> printedPages;
        bool warned;
    } cases[] = {
        {"invoices with their files", 6112, {7, 8}, {1, 2}, false},
        // F-03 is no PDF file, F-04 has none: one warning for both, after the others printed.
        {"some that cannot print", 6112, {9, 7, 10}, {1}, true},
        {"each its own kind", 6109, {0, 8}, {1, 2}, false},
        {"the quote of an invoice that has none", 6110, {7}, {}, false},
    };
    auto list = OpenList();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint32_t> rows;
        for (const std::size_t document : c.documents) {
            std::uint32_t row = 0;
            ASSERT_TRUE(list->FindDocumentRow(positions[document], row));
            rows.push_back(row);
        }
        view.selected = rows;
        testing_print::ScriptedPrintPanels panels;
        std::vector<std::string> outputs;
        for (std::size_t n = 0; n < c.printedPages.size(); ++n) {
            outputs.push_back(temp / ("imprime-" + std::to_string(n) + ".pdf"));
            panels.ExpectPrint(outputs.back());
        }
        if (c.warned)
            prompts.ExpectAlert(warning, 1);
        const std::size_t before = prompts.Shown().size();
        ASSERT_TRUE(list->ProcessCommand(c.command));
        EXPECT_EQ(prompts.Shown().size() - before, c.warned ? 1u : 0u);
        // The jobs go in the list's order: their page counts are compared as a set.
        std::multiset<int> printed;
        for (std::size_t n = 0; n < outputs.size(); ++n) {
            const std::vector<std::string> pictures =
                testing_views::RenderPdfToPngs(outputs[n], "invoice-file-printed-" + std::to_string(n + 1));
            printed.insert(static_cast<int>(pictures.size()));
            for (const std::string& picture : pictures) {
                const auto [top, bottom] = DarkPixels(picture);
                EXPECT_GT(top, 100000) << picture << ": the file's page is on the printed one";
                EXPECT_EQ(bottom, 0) << picture << ": upright";
            }
        }
        EXPECT_EQ(printed, std::multiset<int>(c.printedPages.begin(), c.printedPages.end()));
    }
}

TEST_F(FacturesPrintingTest, ACancelledPrintPanelStopsThePrintingWithoutAWarning) {
    AddDozen();
    const std::filesystem::path factures = Folder(&QLRUserPreferences::GetFacturesFolder);
    WritePdf(factures / "F-01.pdf", 1);
    WritePdf(factures / "F-02.pdf", 2);
    auto list = OpenList();
    view.selected.clear();
    for (const std::size_t document : {7, 8}) {
        std::uint32_t row = 0;
        ASSERT_TRUE(list->FindDocumentRow(positions[document], row));
        view.selected.push_back(row);
    }
    testing_print::ScriptedPrintPanels panels;
    panels.ExpectPrint(std::nullopt);
    const std::size_t before = prompts.Shown().size();
    ASSERT_TRUE(list->ProcessCommand(6112));
    EXPECT_EQ(prompts.Shown().size(), before) << "no warning, and no panel for the second file";
}

TEST_F(FacturesPrintingTest, AFileThatIsNoPdfDocumentIsNotPrinted) {
    testing_print::ScriptedPrintPanels panels;
    std::ofstream(temp / "lettre.pdf") << "%PDF-1.4 broken";
    EXPECT_FALSE(PrintPdfFile(Spec("lettre.pdf"))) << "no print job is asked for";
    EXPECT_FALSE(PrintPdfFile(Spec("absent.pdf")));
}

}  // namespace
