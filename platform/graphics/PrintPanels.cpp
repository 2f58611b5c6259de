#include "platform/graphics/PrintPanels.h"

#include "platform/graphics/qt/PrintJobImpl.h"

#include <QDataStream>
#include <QIODevice>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QString>

namespace platform {

namespace {

// The printer whose page format the panels set; made on first need.
QPrinter& SharedPrinter() {
    static QPrinter* printer = new QPrinter(QPrinter::HighResolution);
    return *printer;
}

class HeadlessPrintPanels final : public PrintPanels {
public:
    bool RunPageLayout() override { return false; }
    std::unique_ptr<PrintJob> RunPrintPanel() override { return nullptr; }
};

PrintPanels*& CurrentPanels() {
    static PrintPanels* panels = nullptr;
    return panels;
}

}  // namespace

PrintJob::PrintJob(std::unique_ptr<Impl> impl) : mImpl(std::move(impl)) {}

PrintJob::~PrintJob() {
    Finish();
}

namespace {

QRectF PrintableArea(const QPagedPaintDevice* device) {
    return device != nullptr ? device->pageLayout().paintRectPoints().toRectF() : QRectF();
}

}  // namespace

double PrintJob::PageWidth() const {
    return PrintableArea(mImpl->device).width();
}

double PrintJob::PageHeight() const {
    return PrintableArea(mImpl->device).height();
}

int PrintJob::FirstPage() const {
    return mImpl->firstPage;
}

int PrintJob::LastPage() const {
    return mImpl->lastPage;
}

GraphicsContext* PrintJob::BeginPage() {
    Impl& impl = *mImpl;
    if (impl.device == nullptr)
        return nullptr;
    impl.context.reset();
    if (!impl.painter) {
        if (!impl.painter.emplace().begin(impl.device)) {
            impl.painter.reset();
            impl.device = nullptr;
            return nullptr;
        }
    } else if (!impl.device->newPage()) {
        return nullptr;
    }
    impl.anyPage = true;
    QPainter& painter = *impl.painter;
    painter.resetTransform();
    // Points, bottom-up, as every page context runs; the painter's origin is the printable area's.
    const double perPoint = impl.device->logicalDpiY() / 72.0;
    painter.scale(perPoint, perPoint);
    painter.translate(0, PageHeight());
    painter.scale(1, -1);
    return &impl.context.emplace(painter);
}

void PrintJob::EndPage() {
    mImpl->context.reset();
}

bool PrintJob::Finish() {
    Impl& impl = *mImpl;
    impl.context.reset();
    bool ended = true;
    if (impl.painter)
        ended = impl.painter->end();
    impl.painter.reset();
    impl.pdf.reset();
    impl.device = nullptr;
    const bool printed = ended && impl.anyPage;
    impl.anyPage = false;
    return printed;
}

std::vector<std::uint8_t> GetPageFormat() {
    const QPageLayout layout = SharedPrinter().pageLayout();
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_6_0);
    const QSizeF size = layout.pageSize().size(QPageSize::Point);
    const QMarginsF margins = layout.margins(QPageLayout::Point);
    stream << quint32(0x51504631) << size.width() << size.height() << qint32(layout.orientation())
           << margins.left() << margins.top() << margins.right() << margins.bottom();
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

bool SetPageFormat(const std::vector<std::uint8_t>& block) {
    const QByteArray bytes(reinterpret_cast<const char*>(block.data()), static_cast<qsizetype>(block.size()));
    QDataStream stream(bytes);
    stream.setVersion(QDataStream::Qt_6_0);
    quint32 tag = 0;
    double width = 0, height = 0, left = 0, top = 0, right = 0, bottom = 0;
    qint32 orientation = 0;
    stream >> tag >> width >> height >> orientation >> left >> top >> right >> bottom;
    if (stream.status() != QDataStream::Ok || tag != 0x51504631 || !(width > 0) || !(height > 0) ||
        (orientation != QPageLayout::Portrait && orientation != QPageLayout::Landscape))
        return false;
    const QPageLayout layout(QPageSize(QSizeF(width, height), QPageSize::Point),
                             static_cast<QPageLayout::Orientation>(orientation), QMarginsF(left, top, right, bottom),
                             QPageLayout::Point);
    if (!layout.isValid())
        return false;
    return SharedPrinter().setPageLayout(layout);
}

std::unique_ptr<PrintJob> PrintJob::ToPdfFile(const std::string& path) {
    auto impl = std::make_unique<Impl>();
    impl->pdf = std::make_unique<QPdfWriter>(QString::fromStdString(path));
    impl->pdf->setPageLayout(SharedPrinter().pageLayout());
    impl->device = impl->pdf.get();
    return std::make_unique<PrintJob>(std::move(impl));
}

bool QtPrintPanels::RunPageLayout() {
    QPageSetupDialog dialog(&SharedPrinter());
    return dialog.exec() == QDialog::Accepted;
}

std::unique_ptr<PrintJob> QtPrintPanels::RunPrintPanel() {
    QPrintDialog dialog(&SharedPrinter());
    if (dialog.exec() != QDialog::Accepted)
        return nullptr;
    auto impl = std::make_unique<PrintJob::Impl>();
    impl->device = &SharedPrinter();
    if (SharedPrinter().printRange() == QPrinter::PageRange) {
        impl->firstPage = SharedPrinter().fromPage();
        impl->lastPage = SharedPrinter().toPage();
    }
    return std::make_unique<PrintJob>(std::move(impl));
}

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
