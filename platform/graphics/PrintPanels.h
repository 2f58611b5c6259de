#pragma once
// The print and page-setup panels: questions to the user like the others, behind a header free of
// Qt. A confirmed print panel gives the job its pages go to: the printer it set up, or a PDF file.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class GraphicsContext;

class PrintJob {
public:
    // Pages go to a PDF file at the path, on the page format the page-setup panel last chose.
    static std::unique_ptr<PrintJob> ToPdfFile(const std::string& path);
    ~PrintJob();
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

    // The printable area of a page, in points.
    double PageWidth() const;
    double PageHeight() const;
    // The pages the user asked for (from 1); both 0 for all of them.
    int FirstPage() const;
    int LastPage() const;
    // A new page's context, in points, bottom-up from the printable area's lower left corner,
    // valid until EndPage; none when the device cannot be painted on.
    GraphicsContext* BeginPage();
    void EndPage();
    // Ends the job; false when nothing could be printed.
    bool Finish();

    struct Impl;
    explicit PrintJob(std::unique_ptr<Impl> impl);
    Impl& GetImpl() const { return *mImpl; }

private:
    std::unique_ptr<Impl> mImpl;
};

class PrintPanels {
public:
    virtual ~PrintPanels() = default;
    // The page format; false when cancelled.
    virtual bool RunPageLayout() = 0;
    // The job to print on; none when cancelled.
    virtual std::unique_ptr<PrintJob> RunPrintPanel() = 0;
};

// The Qt panels, over one printer kept for the program's life.
class QtPrintPanels final : public PrintPanels {
public:
    bool RunPageLayout() override;
    std::unique_ptr<PrintJob> RunPrintPanel() override;
};

// The page format the panels keep, as an opaque block; a block that is not one is refused.
std::vector<std::uint8_t> GetPageFormat();
bool SetPageFormat(const std::vector<std::uint8_t>& block);

// The process-wide panels; null puts back the default, which has no user to ask and cancels.
// Returns the panels it replaces (null for the default).
PrintPanels* SetPrintPanels(PrintPanels* panels);
// Never null.
PrintPanels& GetPrintPanels();

}  // namespace platform
