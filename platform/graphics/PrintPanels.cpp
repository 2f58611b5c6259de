#include "platform/graphics/PrintPanels.h"

#include "platform/graphics/qt/PrintJobImpl.h"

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

PrintJob::~PrintJob() = default;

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
