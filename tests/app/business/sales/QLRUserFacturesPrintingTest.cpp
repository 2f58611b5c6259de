// The documents' own files printed from the invoice list, with one warning for all those that
// could not be.

#include "framework/foundation/io/CPFileSpec.h"
#include "framework/graphics/CPPrinting.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/PdfDocument.h"
#include "tests/app/business/sales/SalesListTesting.h"
#include "tests/testing/ScriptedPrintPanels.h"
#include "tests/testing/ViewTesting.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <filesystem>
#include <fstream>
#include <set>

namespace {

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

class FacturesPrintingTest : public testing_sales_list::SalesListTest {
protected:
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
            panels.ExpectPrintWithoutPanel(outputs.back());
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

TEST_F(FacturesPrintingTest, AFileThatIsNoPdfDocumentIsNotPrinted) {
    testing_print::ScriptedPrintPanels panels;
    std::ofstream(temp / "lettre.pdf") << "%PDF-1.4 broken";
    EXPECT_FALSE(PrintPdfFile(Spec("lettre.pdf"))) << "no print job is asked for";
    EXPECT_FALSE(PrintPdfFile(Spec("absent.pdf")));
}

}  // namespace
