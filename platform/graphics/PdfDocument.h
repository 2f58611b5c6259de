#pragma once
// PDF documents read and written through Qt, behind headers free of Qt.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class GraphicsContext;

// An open PDF document.
class PdfDocument {
public:
    // None when the file cannot be read as a PDF document (missing, damaged, not a PDF).
    static std::unique_ptr<PdfDocument> Open(const std::string& path);
    // The same over bytes in memory, which the document copies.
    static std::unique_ptr<PdfDocument> OpenData(const std::vector<std::uint8_t>& bytes);
    ~PdfDocument();
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    int PageCount() const;
    // The page's size in points (page 1..count); false for another page.
    bool PageSize(int page, double& width, double& height) const;

    struct Impl;
    Impl& GetImpl() const { return *mImpl; }

private:
    explicit PdfDocument(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> mImpl;
};

// Writes a PDF file, or PDF bytes in memory, page by page; pages are in points (1/72 inch). Each
// page's context runs bottom-up, origin at the page's lower left corner, as every page context does.
class PdfFileWriter {
public:
    PdfFileWriter(const std::string& path, double pageWidth, double pageHeight);
    // Into memory: the bytes are there once Finish has answered.
    PdfFileWriter(double pageWidth, double pageHeight);
    ~PdfFileWriter();
    PdfFileWriter(const PdfFileWriter&) = delete;
    PdfFileWriter& operator=(const PdfFileWriter&) = delete;

    // The context of a new page, valid until EndPage; none once the file could not be opened.
    GraphicsContext* BeginPage();
    void EndPage();
    // Ends the file; false when it could not be written.
    bool Finish();
    // What a writer into memory wrote; empty for a file.
    const std::vector<std::uint8_t>& GetData() const;

private:
    struct Impl;
    std::unique_ptr<Impl> mImpl;
};

}  // namespace platform
