#pragma once
// A report shown in a print preview of its own window, until the group displays show the reports
// in the main window: the preview owns the report, which goes when the window closes. The VAT
// statement's "Justification..." reaches the VAT report through the maker installed here.

#include "app/business/vat/QLRUserTVA.h"
#include "app/shell/QLRPrintPreview.h"

#include <memory>

class QLRReportPreview : public QLRPrintPreview {
public:
    QLRReportPreview(CPCommandHandler* next, std::unique_ptr<CPPrintable> report, const CPPrintFormat& format,
                     ConstStringPtr title);
    ~QLRReportPreview() override;

    CPPrintable* GetReport() const { return mReport.get(); }

private:
    std::unique_ptr<CPPrintable> mReport;
};

// In its own window, its pages built; the preview goes by itself with its window.
QLRReportPreview* ShowReportPreview(CPCommandHandler* next, std::unique_ptr<CPPrintable> report, ConstStringPtr title);

// The VAT justification of the statement's period, previewed.
class QLRTVAReportPreviewMaker : public QLRTVAReportMaker {
public:
    void MakeTVAReport(QLRUserPreferences& group, const QLRTVAReportInfos& infos) override;
};
void InstallTVAReportMaker();
