/*
 * Keeps one shared printer, whose page layout is the program's page format, and a separate record
 * of page range and copies. Layouts travel to and from callers as byte blocks, and the rectangles
 * and orientation are computed from either a block or the shared printer. A print panel writes the
 * user's choices into the shared state and returns a job. The job paints on that printer or on a
 * PDF writer: the document begins, pages open one after another, and Finish ends the painter. The
 * range is only recorded here, so the caller has to draw just the pages asked for.
 */
#include "platform/graphics/PrintPanels.h"

#include "platform/files/WriteSteps.h"
#include "platform/graphics/qt/PrintJobImpl.h"

#include <QDataStream>
#include <QIODevice>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QString>

#include <algorithm>
#include <optional>

namespace platform {

namespace {

// The printer whose page format the panels set; made on first need.
QPrinter& SharedPrinter() {
    // The printer is allocated once and not deleted, so no destructor runs for it while the
    // program shuts down.
    static QPrinter* printer = new QPrinter(QPrinter::HighResolution);
    return *printer;
}

// The print settings: kept apart from the printer, which cannot hold every range a panel gives.
struct PrintSettings {
    int first = 1;
    // A last page of 0 leaves the range open at its end, so the defaults mean every page.
    int last = 0;
    int copies = 1;
};

PrintSettings& Settings() {
    static PrintSettings settings;
    return settings;
}

// Used when no panels are installed: each request answers as if the user had cancelled, so no
// dialog opens and no job is made.
class HeadlessPrintPanels final : public PrintPanels {
public:
    bool RunPageLayout() override { return false; }
    std::unique_ptr<PrintJob> RunPrintPanel() override { return nullptr; }
    std::unique_ptr<PrintJob> DefaultJob() override { return nullptr; }
};

// Returns the pointer by reference, so that SetPrintPanels can assign through it.
PrintPanels*& CurrentPanels() {
    static PrintPanels* panels = nullptr;
    return panels;
}

// Leads each block; LayoutOfBlock refuses a block that starts with another value.
constexpr quint32 kFormatTag = 0x51504631;

// Writes the tag, the page size, the orientation and the four margins, 56 bytes in all.
// LayoutOfBlock reads the same fields in the same order, so the two must change together.
QByteArray LayoutBlock(const QPageLayout& layout) {
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    // The stream version is fixed on both sides so that the encoding does not depend on the Qt
    // release in use.
    stream.setVersion(QDataStream::Qt_6_0);
    const QSizeF size = layout.pageSize().size(QPageSize::Point);
    const QMarginsF margins = layout.margins(QPageLayout::Point);
    stream << kFormatTag << size.width() << size.height() << qint32(layout.orientation()) << margins.left()
           << margins.top() << margins.right() << margins.bottom();
    return bytes;
}

std::optional<QPageLayout> LayoutOfBlock(const std::vector<std::uint8_t>& block) {
    const QByteArray bytes(reinterpret_cast<const char*>(block.data()), static_cast<qsizetype>(block.size()));
    QDataStream stream(bytes);
    stream.setVersion(QDataStream::Qt_6_0);
    quint32 tag = 0;
    double width = 0, height = 0, left = 0, top = 0, right = 0, bottom = 0;
    qint32 orientation = 0;
    stream >> tag >> width >> height >> orientation >> left >> top >> right >> bottom;
    // A block that is too short leaves the stream in an error state and is refused here. The
    // orientation is checked before it is cast to the enum, and the negated comparisons also
    // refuse sizes that are not numbers.
    if (stream.status() != QDataStream::Ok || tag != kFormatTag || !(width > 0) || !(height > 0) ||
        (orientation != QPageLayout::Portrait && orientation != QPageLayout::Landscape))
        return std::nullopt;
    const QPageLayout layout(QPageSize(QSizeF(width, height), QPageSize::Point),
                             static_cast<QPageLayout::Orientation>(orientation), QMarginsF(left, top, right, bottom),
                             QPageLayout::Point);
    if (!layout.isValid())
        return std::nullopt;
    return layout;
}

// An empty block stands for the shared format in the queries. SetPageFormat calls LayoutOfBlock
// directly instead, so there an empty block is refused.
std::optional<QPageLayout> LayoutOf(const std::vector<std::uint8_t>& block) {
    if (block.empty())
        return SharedPrinter().pageLayout();
    return LayoutOfBlock(block);
}

}  // namespace

PrintJob::PrintJob(std::unique_ptr<Impl> impl) : mImpl(std::move(impl)) {}

PrintJob::~PrintJob() {
    Finish();
}

// Calling this again once the document has begun does nothing and answers true. After a failed
// start or after Finish the device is null, so the job cannot be started again.
bool PrintJob::BeginDocument() {
    Impl& impl = *mImpl;
    if (impl.begun)
        return true;
    if (impl.device == nullptr)
        return false;
    if (impl.pdf) {
        // The shared format may have changed since ToPdfFile set it, so it is applied again just
        // before painting begins.
        impl.pdf->setPageLayout(SharedPrinter().pageLayout());
    } else {
        // Only the pages asked for are drawn: the printer prints every page it is given.
        SharedPrinter().setPrintRange(QPrinter::AllPages);
        SharedPrinter().setCopyCount(std::max(1, Settings().copies));
    }
    if (!impl.painter.emplace().begin(impl.device)) {
        impl.painter.reset();
        impl.device = nullptr;
        return false;
    }
    impl.begun = true;
    return true;
}

GraphicsContext* PrintJob::BeginPage() {
    Impl& impl = *mImpl;
    impl.context.reset();
    if (!impl.begun) {
        // A painter that has just begun already stands on the first page, so newPage is called
        // only once a page has been handed out, including when the caller ran BeginDocument
        // itself.
        if (!BeginDocument())
            return nullptr;
    } else if (impl.device == nullptr || (impl.anyPage && !impl.device->newPage())) {
        return nullptr;
    }
    impl.anyPage = true;
    QPainter& painter = *impl.painter;
    painter.resetTransform();
    // Points, bottom-up from the paper's lower left: the painter's origin is the printable area's.
    const QPageLayout layout = impl.device->pageLayout();
    const QMarginsF margins = layout.margins(QPageLayout::Point);
    const double paperHeight = layout.fullRectPoints().height();
    // Device units per point: at 600 dots per inch this is about 8.33.
    const double perPoint = impl.device->logicalDpiY() / 72.0;
    painter.scale(perPoint, perPoint);
    // With paper 842 points high and margins of 36, the origin moves to (-36, 806), the paper's
    // lower left corner seen from the printable area; after the flip, y = 842 lands on -36, the
    // paper's top edge.
    painter.translate(-margins.left(), paperHeight - margins.top());
    painter.scale(1, -1);
    return &impl.context.emplace(painter);
}

// This only drops the context; the paper moves on when the next BeginPage calls newPage.
void PrintJob::EndPage() {
    mImpl->context.reset();
}

bool PrintJob::Finish() {
    Impl& impl = *mImpl;
    impl.context.reset();
    bool ended = true;
    if (impl.painter)
        ended = impl.painter->end();
    // The painter goes before the PDF writer it paints on.
    impl.painter.reset();
    impl.pdf.reset();
    impl.device = nullptr;
    impl.begun = false;
    // A job without pages answers false, and so does a second Finish, because the page flag is
    // cleared below.
    const bool printed = ended && impl.anyPage;
    impl.anyPage = false;
    return printed;
}

std::unique_ptr<PrintJob> PrintJob::ToPdfFile(const std::string& path) {
    auto impl = std::make_unique<Impl>();
    impl->pdf = std::make_unique<QPdfWriter>(QString::fromStdString(path));
    impl->pdf->setPageLayout(SharedPrinter().pageLayout());
    impl->pdf->setCreator(QStringLiteral("Quillora"));
    impl->device = impl->pdf.get();
    return std::make_unique<PrintJob>(std::move(impl));
}

std::unique_ptr<PrintJob> PrintJob::ToPrinter() {
    auto impl = std::make_unique<Impl>();
    // The job only points at the shared printer; for a PDF file it owns the writer, and the device
    // points at that.
    impl->device = &SharedPrinter();
    return std::make_unique<PrintJob>(std::move(impl));
}

std::vector<std::uint8_t> GetPageFormat() {
    const QByteArray bytes = LayoutBlock(SharedPrinter().pageLayout());
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

// A refused block leaves the shared format as it was.
bool SetPageFormat(const std::vector<std::uint8_t>& block) {
    const std::optional<QPageLayout> layout = LayoutOfBlock(block);
    return layout && SharedPrinter().setPageLayout(*layout);
}

bool SetPageLayout(const PageLayoutSpec& spec) {
    // The spec gives the paper as it stands; the page size is the portrait one.
    const double shortSide = std::min(spec.width, spec.height);
    // Landscape paper of 842 by 595 is stored as a 595 by 842 page, and the orientation turns it
    // back to 842 across. Passing the sides unsorted would turn it twice.
    const double longSide = std::max(spec.width, spec.height);
    const QPageLayout layout(QPageSize(QSizeF(shortSide, longSide), QPageSize::Point),
                             spec.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                             QMarginsF(spec.left, spec.top, spec.right, spec.bottom), QPageLayout::Point);
    return layout.isValid() && SharedPrinter().setPageLayout(layout);
}

bool GetAdjustedRects(const std::vector<std::uint8_t>& block, PageBox& paper, PageBox& page) {
    const std::optional<QPageLayout> layout = LayoutOf(block);
    if (!layout)
        return false;
    // In points unrounded: the sides are truncated by the callers.
    const QRectF full = layout->fullRect(QPageLayout::Point);
    const QMarginsF margins = layout->margins(QPageLayout::Point);
    // For paper 595 by 842 with margins of 36, the paper is top -36, left -36, bottom 806, right
    // 559, and the page is 0, 0, 770, 523.
    paper = PageBox{-margins.top(), -margins.left(), full.height() - margins.top(), full.width() - margins.left()};
    page = PageBox{0, 0, full.height() - margins.top() - margins.bottom(),
                   full.width() - margins.left() - margins.right()};
    return true;
}

int GetOrientation(const std::vector<std::uint8_t>& block) {
    const std::optional<QPageLayout> layout = LayoutOf(block);
    if (!layout)
        return 0;
    return layout->orientation() == QPageLayout::Landscape ? 2 : 1;
}

// The values are stored unchecked; RunPrintPanel ignores a range that is not in order or starts
// below 1.
void SetPrintRange(int first, int last) {
    Settings().first = first;
    Settings().last = last;
}

void GetPrintRange(int& first, int& last) {
    first = Settings().first;
    last = Settings().last;
}

void SetCopyCount(int copies) {
    // Any number is kept as given; it is raised to at least 1 when it is passed to the printer.
    Settings().copies = copies;
}

int GetCopyCount() {
    return Settings().copies;
}

bool QtPrintPanels::RunPageLayout() {
    // The dialog works on the shared printer itself, so an accepted layout is the new shared
    // format with no copying back.
    QPageSetupDialog dialog(&SharedPrinter());
    const WaitingForThePerson waiting;
    return dialog.exec() == QDialog::Accepted;
}

std::unique_ptr<PrintJob> QtPrintPanels::RunPrintPanel() {
    QPrinter& printer = SharedPrinter();
    PrintSettings& settings = Settings();
    QPrintDialog dialog(&printer);
    // The range set before the panel is the pages there are: all of them are offered.
    if (settings.last >= 1 && settings.first >= 1 && settings.first <= settings.last) {
        dialog.setMinMax(settings.first, settings.last);
        printer.setFromTo(settings.first, settings.last);
    }
    printer.setPrintRange(QPrinter::AllPages);
    printer.setCopyCount(std::max(1, settings.copies));
    const WaitingForThePerson waiting;
    // Cancelling returns before the stored range and copies are touched.
    if (dialog.exec() != QDialog::Accepted)
        return nullptr;
    // Any choice other than a page range is recorded as 1 to 0, the open range. The choice must be
    // saved now, because BeginDocument sets the printer back to all pages.
    if (printer.printRange() == QPrinter::PageRange) {
        settings.first = printer.fromPage();
        settings.last = printer.toPage();
    } else {
        settings.first = 1;
        settings.last = 0;
    }
    settings.copies = printer.copyCount();
    return PrintJob::ToPrinter();
}

std::unique_ptr<PrintJob> QtPrintPanels::DefaultJob() {
    return PrintJob::ToPrinter();
}

// The pointer is kept without taking ownership, so the panels must stay alive until they are
// replaced.
PrintPanels* SetPrintPanels(PrintPanels* panels) {
    PrintPanels* former = CurrentPanels();
    CurrentPanels() = panels;
    return former;
}

PrintPanels& GetPrintPanels() {
    static HeadlessPrintPanels headless;
    PrintPanels* panels = CurrentPanels();
    return panels != nullptr ? *panels : headless;
}

}  // namespace platform
