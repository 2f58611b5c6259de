#pragma once
// The print services behind a header free of Qt: the application's one print information (a page
// format and print settings, kept on one shared printer), the page-setup and print panels, and
// the job a confirmed panel gives, whose pages go to the printer it set up or to a PDF file.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class GraphicsContext;

// A rectangle of a page format, in points: top, left, bottom, right.
struct PageBox {
    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;
};

// A page layout in points: the paper as it stands (landscape: the long side across), and the
// margins around its printable area.
struct PageLayoutSpec {
    double width = 595.28;
    double height = 841.89;
    bool landscape = false;
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

class PrintJob {
public:
    // Pages go to a PDF file at the path.
    static std::unique_ptr<PrintJob> ToPdfFile(const std::string& path);
    // Pages go to the shared printer as its settings stand.
    static std::unique_ptr<PrintJob> ToPrinter();
    ~PrintJob();
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

    // Starts the document on the shared page format as it stands now; false when the device
    // cannot be painted on. The first BeginPage starts it when nobody did.
    bool BeginDocument();
    // A new page's context, in points, bottom-up from the paper's lower left corner, valid until
    // EndPage; none when the device cannot be painted on.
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
    // The page format of the shared print information; false when cancelled.
    virtual bool RunPageLayout() = 0;
    // The print panel on the shared print settings, which hold the chosen range and copies when
    // it is confirmed; the job to print on, none when cancelled.
    virtual std::unique_ptr<PrintJob> RunPrintPanel() = 0;
    // The job of a print without the panel, on the settings as they stand.
    virtual std::unique_ptr<PrintJob> DefaultJob() = 0;
};

// The Qt panels, over one printer kept for the program's life.
class QtPrintPanels final : public PrintPanels {
public:
    bool RunPageLayout() override;
    std::unique_ptr<PrintJob> RunPrintPanel() override;
    std::unique_ptr<PrintJob> DefaultJob() override;
};

// The shared page format as an opaque block; a block that is not one is refused.
std::vector<std::uint8_t> GetPageFormat();
bool SetPageFormat(const std::vector<std::uint8_t>& block);
// The shared page format from a layout; false when it is no page layout.
bool SetPageLayout(const PageLayoutSpec& layout);
// The adjusted paper and page rectangles of a page format block (empty: the shared format), the
// way the classic print services give them: origin at the printable area's top left, so that the
// paper's top and left are minus the margins. False when the block is no page format.
bool GetAdjustedRects(const std::vector<std::uint8_t>& block, PageBox& paper, PageBox& page);
// 1 portrait, 2 landscape; 0 when the block is no page format.
int GetOrientation(const std::vector<std::uint8_t>& block);

// The shared print settings: the pages asked for (from 1; a last page of 0 leaves the range open
// at its end) and the copies.
void SetPrintRange(int first, int last);
void GetPrintRange(int& first, int& last);
void SetCopyCount(int copies);
int GetCopyCount();

// The process-wide panels; null puts back the default, which has no user to ask and cancels.
// Returns the panels it replaces (null for the default).
PrintPanels* SetPrintPanels(PrintPanels* panels);
// Never null.
PrintPanels& GetPrintPanels();

}  // namespace platform
