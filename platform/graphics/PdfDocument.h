#pragma once
// PDF documents read and written through Qt, behind headers free of Qt.

#include <memory>
#include <string>

namespace platform {

class GraphicsContext;

// An open PDF document.
class PdfDocument {
public:
    // None when the file cannot be read as a PDF document (missing, damaged, not a PDF).
    static std::unique_ptr<PdfDocument> Open(const std::string& path);
    ~PdfDocument();
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    int PageCount() const;

    struct Impl;
    Impl& GetImpl() const { return *mImpl; }

private:
    explicit PdfDocument(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> mImpl;
};

// Writes a PDF file page by page; pages are in points (1/72 inch). Each page's context runs
// bottom-up, origin at the page's lower left corner, as every page context does.
class PdfFileWriter {
public:
    PdfFileWriter(const std::string& path, double pageWidth, double pageHeight);
    ~PdfFileWriter();
    PdfFileWriter(const PdfFileWriter&) = delete;
    PdfFileWriter& operator=(const PdfFileWriter&) = delete;

    // The context of a new page, valid until EndPage; none once the file could not be opened.
    GraphicsContext* BeginPage();
    void EndPage();
    // Ends the file; false when it could not be written.
    bool Finish();

private:
    struct Impl;
    std::unique_ptr<Impl> mImpl;
};

}  // namespace platform
