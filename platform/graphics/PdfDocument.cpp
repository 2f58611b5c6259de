/*
 * Opens PDF documents for page counts and sizes, and writes new ones page by page through a
 * QPainter on a QPdfWriter. Opening yields a document only if it loaded and has at least one page.
 * On the writing side, the presence of the writer object marks a usable output: it is missing
 * after a failed open, a failed start of painting, or Finish, and BeginPage and Finish then report
 * failure. Finish ends the painter first, then drops the writer, and only then collects the bytes
 * or closes the file.
 */
#include "platform/graphics/PdfDocument.h"

#include "platform/graphics/qt/PainterContext.h"
#include "platform/graphics/qt/PdfDocumentImpl.h"

#include <QBuffer>
#include <QFile>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QString>

#include <optional>

namespace platform {

PdfDocument::PdfDocument(std::unique_ptr<Impl> impl) : mImpl(std::move(impl)) {}

PdfDocument::~PdfDocument() = default;

std::unique_ptr<PdfDocument> PdfDocument::Open(const std::string& path) {
    auto impl = std::make_unique<Impl>();
    if (path.empty() || impl->document.load(QString::fromStdString(path)) != QPdfDocument::Error::None ||
        impl->document.pageCount() < 1)
        return nullptr;
    return std::unique_ptr<PdfDocument>(new PdfDocument(std::move(impl)));
}

std::unique_ptr<PdfDocument> PdfDocument::OpenData(const std::vector<std::uint8_t>& bytes) {
    auto impl = std::make_unique<Impl>();
    // The bytes are copied into the struct because the buffer refers to them by pointer, and both
    // have to stay in place while the document reads from them.
    impl->bytes = QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    impl->buffer.setBuffer(&impl->bytes);
    if (bytes.empty() || !impl->buffer.open(QIODevice::ReadOnly))
        return nullptr;
    impl->document.load(&impl->buffer);
    // Loading from a device returns no error code, so success is read from the status instead.
    if (impl->document.status() != QPdfDocument::Status::Ready || impl->document.pageCount() < 1)
        return nullptr;
    return std::unique_ptr<PdfDocument>(new PdfDocument(std::move(impl)));
}

int PdfDocument::PageCount() const {
    return mImpl->document.pageCount();
}

bool PdfDocument::PageSize(int page, double& width, double& height) const {
    // Pages count from 1 here and from 0 in Qt, so page 1 is asked for as 0. On false, width and
    // height keep the caller's values.
    if (page < 1 || page > mImpl->document.pageCount())
        return false;
    const QSizeF size = mImpl->document.pagePointSize(page - 1);
    if (!(size.width() > 0) || !(size.height() > 0))
        return false;
    width = size.width();
    height = size.height();
    return true;
}

// Members are destroyed in reverse order, so the context goes before its painter, the painter
// before the writer, and the writer before the device it writes to.
struct PdfFileWriter::Impl {
    QFile file;
    QBuffer memory;
    QIODevice* device = nullptr;
    std::vector<std::uint8_t> data;
    std::optional<QPdfWriter> writer;
    std::optional<QPainter> painter;
    std::optional<PainterContext> context;
    double height = 0;
    bool pageOpen = false;
    bool anyPage = false;
};

namespace {

void SetUpWriter(QPdfWriter& writer, double pageWidth, double pageHeight) {
    // One unit is one point.
    writer.setResolution(72);
    // Portrait applies no swap of the sides, so a page given as 842 by 595 stays wider than it is
    // high.
    writer.setPageLayout(QPageLayout(QPageSize(QSizeF(pageWidth, pageHeight), QPageSize::Point),
                                     QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    writer.setCreator(QStringLiteral("Quillora"));
}

}  // namespace

PdfFileWriter::PdfFileWriter(const std::string& path, double pageWidth, double pageHeight)
    : mImpl(std::make_unique<Impl>()) {
    mImpl->height = pageHeight;
    mImpl->file.setFileName(QString::fromStdString(path));
    // Truncate empties an existing file at once, before any page is drawn. If opening fails, no
    // writer is made.
    if (!mImpl->file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    mImpl->device = &mImpl->file;
    SetUpWriter(mImpl->writer.emplace(&mImpl->file), pageWidth, pageHeight);
}

PdfFileWriter::PdfFileWriter(double pageWidth, double pageHeight) : mImpl(std::make_unique<Impl>()) {
    mImpl->height = pageHeight;
    if (!mImpl->memory.open(QIODevice::WriteOnly))
        return;
    mImpl->device = &mImpl->memory;
    SetUpWriter(mImpl->writer.emplace(&mImpl->memory), pageWidth, pageHeight);
}

PdfFileWriter::~PdfFileWriter() {
    Finish();
}

GraphicsContext* PdfFileWriter::BeginPage() {
    if (!mImpl->writer)
        return nullptr;
    if (mImpl->pageOpen)
        EndPage();
    if (!mImpl->painter) {
        // Beginning the painter already opens the first page, so newPage is called only for later
        // ones: three pages take one begin and two newPage calls.
        if (!mImpl->painter.emplace().begin(&*mImpl->writer)) {
            mImpl->painter.reset();
            mImpl->writer.reset();
            return nullptr;
        }
    } else {
        mImpl->writer->newPage();
    }
    mImpl->pageOpen = true;
    mImpl->anyPage = true;
    QPainter& painter = *mImpl->painter;
    // The painter is shared by all pages; without the reset, each page's flip would be applied on
    // top of the last one.
    painter.resetTransform();
    // Pages run bottom-up.
    painter.translate(0, mImpl->height);
    painter.scale(1, -1);
    return &mImpl->context.emplace(painter);
}

void PdfFileWriter::EndPage() {
    mImpl->context.reset();
    mImpl->pageOpen = false;
}

bool PdfFileWriter::Finish() {
    // A second call, such as the destructor's after an explicit Finish, stops here and answers
    // false without touching the collected data.
    if (!mImpl->writer)
        return false;
    EndPage();
    bool written = true;
    // Ending the painter completes the PDF, so it has to come before the memory is copied or the
    // file closed.
    if (mImpl->painter)
        written = mImpl->painter->end();
    mImpl->painter.reset();
    mImpl->writer.reset();
    if (mImpl->device == &mImpl->memory) {
        const QByteArray& bytes = mImpl->memory.data();
        mImpl->data.assign(bytes.begin(), bytes.end());
        mImpl->memory.close();
        return written && mImpl->anyPage;
    }
    // Closing flushes what is still buffered, so the error is read after it.
    mImpl->file.close();
    return written && mImpl->anyPage && mImpl->file.error() == QFileDevice::NoError;
}

const std::vector<std::uint8_t>& PdfFileWriter::GetData() const {
    return mImpl->data;
}

}  // namespace platform
