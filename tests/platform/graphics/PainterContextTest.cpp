#include "platform/graphics/PdfDocument.h"
#include "platform/graphics/qt/PainterContext.h"
#include "platform/time/Timer.h"

#include "tests/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <fstream>

namespace {

class PainterContextTest : public ::testing::Test {
protected:
    void SetUp() override { platform::EnsureApplication(); }
    testing_files::TempFolder folder;
};

TEST_F(PainterContextTest, ImagesAreFoundByTheBaseOfTheirName) {
    struct Case {
        const char* name;
        bool found;
    } const cases[] = {
        {"table_column_header_bkg.tiff", true},
        {"table_column_header_bkg.png", true},
        {"list_disclosure_open", true},
        {"nowhere.png", false},
        {"", false},
        {"../images/list_disclosure_open.png", false},
    };
    QImage canvas(40, 40, QImage::Format_ARGB32);
    QPainter painter(&canvas);
    platform::PainterContext context(painter);
    for (const Case& c : cases) {
        EXPECT_EQ(!platform::LoadNamedImage(c.name).isNull(), c.found) << c.name;
        EXPECT_EQ(context.DrawImage(c.name, 0, 0, 20, 20), c.found) << c.name;
    }
}

TEST_F(PainterContextTest, PdfFileWrittenPageByPageReadsBack) {
    const std::string path = folder / "pages.pdf";
    {
        platform::PdfFileWriter writer(path, 595, 842);
        for (int page = 0; page < 2; ++page) {
            platform::GraphicsContext* context = writer.BeginPage();
            ASSERT_NE(context, nullptr);
            context->SetFillColor(0.2, 0.4, 0.8, 1);
            context->FillRect(72, 72, 200, 100);
            context->ShowTextAtPoint("Relevé", platform::TextStyle{}, 72, 700);
            EXPECT_GT(context->GetTextPosition().x, 72);
            writer.EndPage();
        }
        EXPECT_TRUE(writer.Finish());
    }
    const std::unique_ptr<platform::PdfDocument> document = platform::PdfDocument::Open(path);
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->PageCount(), 2);
}

TEST_F(PainterContextTest, UnreadablePdfOpensAsNothing) {
    const std::string damaged = folder / "damaged.pdf";
    std::ofstream(damaged, std::ios::binary) << "%PDF-1.4\n1 0 obj << /Type /Catalog >>\ntrailer";
    EXPECT_EQ(platform::PdfDocument::Open(damaged), nullptr);
    EXPECT_EQ(platform::PdfDocument::Open(folder / "missing.pdf"), nullptr);
    EXPECT_EQ(platform::PdfDocument::Open(""), nullptr);
    platform::PdfFileWriter nowhere(folder / "no/such/folder/x.pdf", 100, 100);
    EXPECT_EQ(nowhere.BeginPage(), nullptr);
    EXPECT_FALSE(nowhere.Finish());
}

}  // namespace
