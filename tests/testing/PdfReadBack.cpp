/*
 * Opens the file through the platform's document class, then asks the Qt PDF module beneath it for
 * each page's size, text and text bounds. The text-only listing runs the same pass, so its entries
 * match the full results page for page.
 */
#include "tests/testing/PdfReadBack.h"

#include "platform/graphics/PdfDocument.h"
#include "platform/graphics/qt/PdfDocumentImpl.h"

#include <QRegularExpression>

namespace testing_print {

std::vector<PdfPageReadBack> ReadBackPdf(const std::string& path) {
    std::vector<PdfPageReadBack> pages;
    const std::unique_ptr<platform::PdfDocument> document = platform::PdfDocument::Open(path);
    // A file that does not open gives no pages and no test failure here, so a test should check
    // the count before it indexes a page.
    if (!document)
        return pages;
    QPdfDocument& pdf = document->GetImpl().document;
    for (int page = 0; page < pdf.pageCount(); ++page) {
        PdfPageReadBack back;
        const QSizeF size = pdf.pagePointSize(page);
        back.width = size.width();
        back.height = size.height();
        const QPdfSelection all = pdf.getAllText(page);
        QString text = all.text();
        // White space between words goes too: "Page 1" reads back as "Page1".
        text.remove(QRegularExpression("\\s"));
        back.text = text.toStdString();
        const QRectF bounds = all.boundingRectangle();
        back.textLeft = bounds.left();
        back.textTop = bounds.top();
        back.textRight = bounds.right();
        back.textBottom = bounds.bottom();
        pages.push_back(back);
    }
    return pages;
}

std::vector<std::string> PdfPageTexts(const std::string& path) {
    std::vector<std::string> texts;
    for (const PdfPageReadBack& page : ReadBackPdf(path))
        texts.push_back(page.text);
    return texts;
}

}  // namespace testing_print
