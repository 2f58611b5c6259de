/*
 * Shows a report in a print preview and ties the report's life to that preview. ShowReportPreview
 * takes the report over, gives it to a new preview and opens it; the VAT maker builds its report
 * and title, then goes through the same function. InstallTVAReportMaker has to run before anything
 * can reach that maker.
 */
#include "app/business/reports/QLRReportPreview.h"

#include "app/business/reports/QLRReportFrame.h"
#include "app/business/reports/QLRTVAReport.h"
#include "documents/group/QLRUserPreferences.h"

namespace {

constexpr std::int16_t kTvaPreviewTexts = 655;
constexpr std::int16_t kTvaPreviewTitle = 1;

}  // namespace

// The base is initialised before mReport, so report.get() still returns the pointer there; the
// move comes afterwards.
QLRReportPreview::QLRReportPreview(CPCommandHandler* next, std::unique_ptr<CPPrintable> report,
                                   const CPPrintFormat& format, ConstStringPtr title)
    : QLRPrintPreview(next, report.get(), format, title), mReport(std::move(report)) {}

QLRReportPreview::~QLRReportPreview() = default;

QLRReportPreview* ShowReportPreview(CPCommandHandler* next, std::unique_ptr<CPPrintable> report,
                                    ConstStringPtr title) {
    const CPPrintFormat format;
    auto* preview = new QLRReportPreview(next, std::move(report), format, title);
    preview->Open(nullptr, nullptr, true);
    return preview;
}

void QLRTVAReportPreviewMaker::MakeTVAReport(QLRUserPreferences& group, const QLRTVAReportInfos& infos) {
    CPPString title = CPPString::FromStringList(kTvaPreviewTexts, kTvaPreviewTitle);
    ReplaceParam(title, 1, ReportCompanyName(&group));
    ShowReportPreview(&group, std::unique_ptr<CPPrintable>(NewTVAReport(&group, infos, nullptr)), title);
}

void InstallTVAReportMaker() {
    // Static, because SetTVAReportMaker is given its address and the maker has to outlive this
    // call.
    static QLRTVAReportPreviewMaker maker;
    SetTVAReportMaker(&maker);
}
