/*
 * Installs itself as the platform's print panels and answers from a queue that the Expect calls
 * fill before the code under test runs. Each panel call takes the front entry through Next; an
 * accepted one sets the layout, range or copies through the platform's functions, and a print
 * becomes a job that writes a PDF file.
 */
#include "tests/testing/ScriptedPrintPanels.h"

#include <gtest/gtest.h>

namespace testing_print {

ScriptedPrintPanels::ScriptedPrintPanels() : mPrevious(platform::SetPrintPanels(this)) {}

ScriptedPrintPanels::~ScriptedPrintPanels() {
    // Puts back the panels found at construction, so scripts that overlap must end in reverse
    // order.
    platform::SetPrintPanels(mPrevious);
    if (!mScript.empty())
        ADD_FAILURE() << mScript.size() << " print panel(s) expected and never shown";
}

ScriptedPrintPanels& ScriptedPrintPanels::ExpectPrint(std::optional<std::string> pdfPath,
                                                      std::optional<PageRange> range, std::optional<int> copies) {
    mScript.push_back(Expected{Kind::Print, std::move(pdfPath), range, copies});
    return *this;
}

ScriptedPrintPanels& ScriptedPrintPanels::ExpectPageSetup(bool accept, std::optional<platform::PageLayoutSpec> layout) {
    mScript.push_back(Expected{Kind::PageSetup, std::nullopt, std::nullopt, std::nullopt, accept, layout});
    return *this;
}

ScriptedPrintPanels& ScriptedPrintPanels::ExpectPrintWithoutPanel(std::string pdfPath) {
    mScript.push_back(Expected{Kind::WithoutPanel, std::move(pdfPath)});
    return *this;
}

std::optional<ScriptedPrintPanels::Expected> ScriptedPrintPanels::Next(Kind kind, const char* unexpected) {
    // On a mismatch the entry stays in front, so the panel it was meant for can still match it
    // later.
    if (mScript.empty() || mScript.front().kind != kind) {
        ADD_FAILURE() << unexpected;
        return std::nullopt;
    }
    Expected next = mScript.front();
    mScript.pop_front();
    return next;
}

bool ScriptedPrintPanels::RunPageLayout() {
    const std::optional<Expected> next = Next(Kind::PageSetup, "unexpected page-setup panel");
    // A scripted cancel has used up its entry by now; an unexpected panel has used none.
    if (!next || !next->accept)
        return false;
    if (next->layout) {
        EXPECT_TRUE(platform::SetPageLayout(*next->layout)) << "the test's layout is no page layout";
    }
    return true;
}

std::unique_ptr<platform::PrintJob> ScriptedPrintPanels::RunPrintPanel() {
    // The range is noted before the script is asked, so cancelled and unexpected panels count
    // among the shown ranges too.
    PageRange shown;
    platform::GetPrintRange(shown.first, shown.last);
    mShownRanges.push_back(shown);
    const std::optional<Expected> next = Next(Kind::Print, "unexpected print panel");
    // A cancel leaves before the range and copies are touched.
    if (!next || !next->path)
        return nullptr;
    if (next->range)
        platform::SetPrintRange(next->range->first, next->range->last);
    if (next->copies)
        platform::SetCopyCount(*next->copies);
    return platform::PrintJob::ToPdfFile(*next->path);
}

std::unique_ptr<platform::PrintJob> ScriptedPrintPanels::DefaultJob() {
    const std::optional<Expected> next = Next(Kind::WithoutPanel, "unexpected print without the panel");
    // The path needs no check: entries of this kind are made only with one.
    return next ? platform::PrintJob::ToPdfFile(*next->path) : nullptr;
}

}  // namespace testing_print
