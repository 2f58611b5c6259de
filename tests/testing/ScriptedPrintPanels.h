#pragma once
// The print and page-setup panels of a test: each expected panel is answered in order, the print
// panel with the path of a PDF file to print into or a cancel; a panel not expected fails the test
// and is cancelled, and one expected but never shown fails it when the script goes.

#include "platform/graphics/PrintPanels.h"

#include <deque>
#include <optional>
#include <string>

namespace testing_print {

class ScriptedPrintPanels final : public platform::PrintPanels {
public:
    ScriptedPrintPanels();
    ~ScriptedPrintPanels() override;
    ScriptedPrintPanels(const ScriptedPrintPanels&) = delete;
    ScriptedPrintPanels& operator=(const ScriptedPrintPanels&) = delete;

    // Prints into a PDF file at the path; none cancels.
    ScriptedPrintPanels& ExpectPrint(std::optional<std::string> pdfPath);
    ScriptedPrintPanels& ExpectPageSetup(bool accept);

    bool RunPageLayout() override;
    std::unique_ptr<platform::PrintJob> RunPrintPanel() override;

private:
    struct Expected {
        bool print;
        std::optional<std::string> path;
        bool accept;
    };

    platform::PrintPanels* mPrevious;
    std::deque<Expected> mScript;
};

}  // namespace testing_print
