#pragma once
// The print and page-setup panels of a test: each expected panel is answered in order. The print
// panel prints into a PDF file at a path, or cancels; it may choose a range and copies, as the
// user does. The page-setup panel confirms, with a layout of the test's when given, or cancels.
// A panel not expected fails the test and is cancelled, and one expected but never shown fails it
// when the script goes.

#include "platform/graphics/PrintPanels.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace testing_print {

// A range of pages as a panel holds it; a last page of 0 leaves it open at its end.
struct PageRange {
    int first = 1;
    int last = 0;
};

class ScriptedPrintPanels final : public platform::PrintPanels {
public:
    ScriptedPrintPanels();
    ~ScriptedPrintPanels() override;
    ScriptedPrintPanels(const ScriptedPrintPanels&) = delete;
    ScriptedPrintPanels& operator=(const ScriptedPrintPanels&) = delete;

    // Prints into a PDF file at the path, none cancels; without a range or copies the panel
    // leaves those it was shown with.
    ScriptedPrintPanels& ExpectPrint(std::optional<std::string> pdfPath, std::optional<PageRange> range = std::nullopt,
                                     std::optional<int> copies = std::nullopt);
    ScriptedPrintPanels& ExpectPageSetup(bool accept,
                                         std::optional<platform::PageLayoutSpec> layout = std::nullopt);
    // A print without the panel prints into a PDF file at the path.
    ScriptedPrintPanels& ExpectPrintWithoutPanel(std::string pdfPath);

    bool RunPageLayout() override;
    std::unique_ptr<platform::PrintJob> RunPrintPanel() override;
    std::unique_ptr<platform::PrintJob> DefaultJob() override;

    // The ranges the print panels were shown with, in order.
    const std::vector<PageRange>& ShownRanges() const { return mShownRanges; }

private:
    enum class Kind { Print, PageSetup, WithoutPanel };
    struct Expected {
        Kind kind;
        std::optional<std::string> path;
        std::optional<PageRange> range{};
        std::optional<int> copies{};
        bool accept = false;
        std::optional<platform::PageLayoutSpec> layout{};
    };
    // The script's next entry when it is of that kind; none (the test has then failed) otherwise.
    std::optional<Expected> Next(Kind kind, const char* unexpected);

    platform::PrintPanels* mPrevious;
    std::deque<Expected> mScript;
    std::vector<PageRange> mShownRanges;
};

}  // namespace testing_print
