#pragma once
// Documents written as PDF by the document maker on an A4 page of the test's, then drawn as PNG
// pages into the build's screens folder for a person to look at, and read back.

#include "framework/graphics/CPPrinting.h"
#include "model/context/QLRDocumentMakerServices.h"
#include "platform/graphics/PrintPanels.h"
#include "platform/time/Timer.h"
#include "tests/testing/PdfReadBack.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>

#include <filesystem>
#include <string>
#include <vector>

namespace testing_invoice_pdf {

// The page layout is the test's: A4 with half-inch margins, no panel.
class A4Maker : public QLRDocumentMakerServices {
public:
    A4Maker() { SetDocumentMakerServices(this); }
    ~A4Maker() override { SetDocumentMakerServices(nullptr); }
    bool RunPageLayout(CPPrintFormat& settings) override {
        platform::EnsureApplication();
        platform::PageLayoutSpec a4;
        a4.left = a4.top = a4.right = a4.bottom = 36;
        return platform::SetPageLayout(a4) && settings.SetSettingsHandle(platform::GetPageFormat());
    }
};

class NoCopy : public QLRDocumentObject {
public:
    bool CopyModele(const CPFileSpec&, const CPFileSpec&) override { return false; }
};

// Each page into screens/<name>-<page>.png; the pages read back.
inline std::vector<testing_print::PdfPageReadBack> DrawPdf(const std::string& pdf, const std::string& name) {
    const std::string screens = std::string(QLR_SCREENS_DIR);
    std::filesystem::create_directories(screens);
    QProcess drawing;
    drawing.start("pdftoppm", QStringList{"-r", "80", "-png", QString::fromStdString(pdf),
                                          QString::fromStdString(screens + "/" + name)});
    EXPECT_TRUE(drawing.waitForFinished(60000) && drawing.exitCode() == 0) << "pdftoppm " << pdf;
    return testing_print::ReadBackPdf(pdf);
}

}  // namespace testing_invoice_pdf
