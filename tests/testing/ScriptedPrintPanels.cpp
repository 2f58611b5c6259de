#include "tests/testing/ScriptedPrintPanels.h"

#include <gtest/gtest.h>

namespace testing_print {

ScriptedPrintPanels::ScriptedPrintPanels() : mPrevious(platform::SetPrintPanels(this)) {}

ScriptedPrintPanels::~ScriptedPrintPanels() {
    platform::SetPrintPanels(mPrevious);
    if (!mScript.empty())
        ADD_FAILURE() << mScript.size() << " print panel(s) expected and never shown";
}

ScriptedPrintPanels& ScriptedPrintPanels::ExpectPrint(std::optional<std::string> pdfPath) {
    mScript.push_back(Expected{true, std::move(pdfPath), false});
    return *this;
}

ScriptedPrintPanels& ScriptedPrintPanels::ExpectPageSetup(bool accept) {
    mScript.push_back(Expected{false, std::nullopt, accept});
    return *this;
}

bool ScriptedPrintPanels::RunPageLayout() {
    if (mScript.empty() || mScript.front().print) {
        ADD_FAILURE() << "unexpected page-setup panel";
        return false;
    }
    const bool accept = mScript.front().accept;
    mScript.pop_front();
    return accept;
}

std::unique_ptr<platform::PrintJob> ScriptedPrintPanels::RunPrintPanel() {
    if (mScript.empty() || !mScript.front().print) {
        ADD_FAILURE() << "unexpected print panel";
        return nullptr;
    }
    const std::optional<std::string> path = mScript.front().path;
    mScript.pop_front();
    return path ? platform::PrintJob::ToPdfFile(*path) : nullptr;
}

}  // namespace testing_print
