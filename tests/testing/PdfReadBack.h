#pragma once
// A PDF file read back as a reader sees it: each page's size in points and its text, with the
// text's bounding rectangle in points from the page's top left.

#include <string>
#include <vector>

namespace testing_print {

struct PdfPageReadBack {
    double width = 0;
    double height = 0;
    // Without the white space the extraction puts between glyphs.
    std::string text;
    double textLeft = 0;
    double textTop = 0;
    double textRight = 0;
    double textBottom = 0;
};

// Empty when the file is no PDF.
std::vector<PdfPageReadBack> ReadBackPdf(const std::string& path);
// The pages' texts in order.
std::vector<std::string> PdfPageTexts(const std::string& path);

}  // namespace testing_print
