#include "platform/graphics/Fonts.h"
#include "platform/graphics/PdfDocument.h"
#include "platform/graphics/qt/PainterContext.h"
#include "platform/graphics/qt/QtFonts.h"
#include "platform/time/Timer.h"

#include "tests/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPdfDocument>

#include <fstream>
#include <vector>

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

TEST_F(PainterContextTest, EachTextAdvancesByItsOwnWidthInItsOwnFont) {
    QImage canvas(400, 40, QImage::Format_ARGB32);
    QPainter painter(&canvas);
    platform::PainterContext context(painter);
    const auto style = [](double size, std::uint16_t face, const char* family) {
        platform::TextStyle text;
        text.font.size = size;
        text.face = face;
        text.family = family;
        return text;
    };
    // Each measured, then drawn, then measured again after another: the advance always that of
    // the text and font at hand, never the one before.
    const struct {
        const char* text;
        platform::TextStyle style;
    } cases[] = {
        {"iiii", style(12, 0, "")},  {"iiii", style(12, 0, "")}, {"WWWW", style(12, 0, "")},
        {"WWWW", style(24, 0, "")},  {"WWWW", style(24, 1, "")}, {"WWWW", style(24, 1, "Times")},
        {"iiii", style(24, 1, "Times")}, {"", style(24, 1, "Times")},
    };
    for (const bool drawn : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.text) + (drawn ? " drawn" : " measured"));
            const double expected = context.MeasureText(c.text, c.style).width;
            context.SetTextDrawingMode(drawn ? platform::TextDrawingMode::Fill : platform::TextDrawingMode::Invisible);
            context.ShowTextAtPoint(c.text, c.style, 10, 20);
            EXPECT_DOUBLE_EQ(context.GetTextPosition().x, 10 + expected);
        }
    }
    EXPECT_LT(context.MeasureText("iiii", style(12, 0, "")).width, context.MeasureText("WWWW", style(12, 0, "")).width);
    EXPECT_LT(context.MeasureText("WWWW", style(12, 0, "")).width, context.MeasureText("WWWW", style(24, 0, "")).width);
}

TEST_F(PainterContextTest, AnAdvanceKeptForATextFollowsTheApplicationFontChanging) {
    QImage canvas(400, 40, QImage::Format_ARGB32);
    QPainter painter(&canvas);
    platform::PainterContext context(painter);
    context.SetTextDrawingMode(platform::TextDrawingMode::Invisible);
    const platform::TextStyle style;  // the application's font
    const auto advance = [&] {
        context.ShowTextAtPoint("WWWW", style, 0, 20);
        return context.GetTextPosition().x;
    };
    // A text measured is kept too: measured again, it still reads as the font measures it.
    const auto measured = [&] { return context.MeasureText("WWWW", style); };
    const auto fontMeasure = [&] {
        const QFontMetricsF metrics(platform::FontOfTextStyle(style));
        return platform::ContextSize{metrics.horizontalAdvance(QStringLiteral("WWWW")), metrics.height()};
    };
    const double before = advance();
    const platform::ContextSize measuredBefore = measured();
    const QFont original = QApplication::font();
    QFont spaced = original;
    spaced.setLetterSpacing(QFont::AbsoluteSpacing, 5);
    QApplication::setFont(spaced);
    platform::UseApplicationFont();
    const double after = advance();
    const double expected = context.MeasureText("WWWW", style).width;
    const platform::ContextSize measuredAfter = measured();
    const platform::ContextSize fontAfter = fontMeasure();
    QApplication::setFont(original);
    platform::UseApplicationFont();
    EXPECT_GT(after, before + 15);
    EXPECT_DOUBLE_EQ(after, expected);
    EXPECT_DOUBLE_EQ(advance(), before);
    EXPECT_DOUBLE_EQ(measuredAfter.width, fontAfter.width);
    EXPECT_DOUBLE_EQ(measuredAfter.height, fontAfter.height);
    EXPECT_GT(measuredAfter.width, measuredBefore.width + 15);
    EXPECT_DOUBLE_EQ(measured().width, measuredBefore.width);
    EXPECT_DOUBLE_EQ(measured().height, measuredBefore.height);
    EXPECT_DOUBLE_EQ(measuredBefore.width, fontMeasure().width);
    EXPECT_DOUBLE_EQ(measuredBefore.height, fontMeasure().height);
}

TEST_F(PainterContextTest, AShadowWithABlurIsSoftAndOneWithoutIsSharp) {
    // An opaque grey shadow 10 pixels right of a square; how clear it is just beside the square's
    // shadow and how dark at its middle.
    struct Case {
        double blur;
        bool softEdge;
    } const cases[] = {{0, false}, {3, true}, {8, true}};
    for (const Case& c : cases) {
        QImage canvas(80, 60, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::transparent);
        {
            QPainter painter(&canvas);
            platform::PainterContext context(painter);
            context.SetShouldAntialias(false);
            context.SetShadowWithColor(10, 0, c.blur, 0.5, 0.5, 0.5, 1);
            context.SetFillColor(0, 0, 0, 0);
            context.FillRect(10, 10, 20, 20);
        }
        // The shadow covers x 20 to 40; outside it, two pixels right of its edge.
        EXPECT_EQ(qAlpha(canvas.pixel(42, 20)) > 0, c.softEdge) << "blur " << c.blur;
        EXPECT_EQ(qAlpha(canvas.pixel(38, 20)) < 255, c.softEdge) << "blur " << c.blur;
        EXPECT_GT(qAlpha(canvas.pixel(30, 20)), 128) << "blur " << c.blur;
    }
}

// A black shadow's picture is blurred in its alpha alone: it must spread exactly as a coloured
// one of the same opacity does, and stay black.
TEST_F(PainterContextTest, ABlackShadowSpreadsAsAColouredOne) {
    auto shadowOf = [](double grey) {
        QImage canvas(90, 70, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        platform::PainterContext context(painter);
        context.SetShadowWithColor(6, -4, 9, grey, grey, grey, 0.8);
        context.SetFillColor(0, 0, 0, 0);
        context.FillRect(20, 15, 30, 25);
        context.FillRect(58, 30, 3, 2);
        return canvas;
    };
    const QImage black = shadowOf(0);
    const QImage grey = shadowOf(0.5);
    int spread = 0;
    for (int y = 0; y < black.height(); ++y)
        for (int x = 0; x < black.width(); ++x) {
            const QRgb pixel = black.pixel(x, y);
            ASSERT_EQ(qAlpha(pixel), qAlpha(grey.pixel(x, y))) << x << "," << y;
            ASSERT_EQ(pixel & 0xFFFFFF, 0u) << x << "," << y;
            spread += qAlpha(pixel) > 0 && qAlpha(pixel) < 200 ? 1 : 0;
        }
    EXPECT_GT(spread, 500) << "a soft edge all round";
}

// The pixels within `reach` (across or up and down) of one drawn in the picture.
std::vector<bool> Around(const QImage& image, int reach) {
    const int w = image.width();
    const int h = image.height();
    std::vector<bool> rows(static_cast<std::size_t>(w * h), false);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                for (int u = std::max(0, x - reach); u <= std::min(w - 1, x + reach); ++u)
                    rows[static_cast<std::size_t>(y * w + u)] = true;
    std::vector<bool> around(rows.size(), false);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (rows[static_cast<std::size_t>(y * w + x)])
                for (int v = std::max(0, y - reach); v <= std::min(h - 1, y + reach); ++v)
                    around[static_cast<std::size_t>(v * w + x)] = true;
    return around;
}

// Texts sharing one shadow look as each with its own wherever no two of their shadows meet;
// where they meet they may differ, and only there. A bold one is stroked.
TEST_F(PainterContextTest, TextsSharingAShadowLookAsEachWithItsOwnWhereShadowsDoNotMeet) {
    struct Label {
        double x;
        double y;
        bool bold;
    };
    auto drawn = [](const std::vector<Label>& labels, bool shared) {
        QImage canvas(260, 160, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        platform::PainterContext context(painter);
        // The page's y runs up, as a chart's does, and its labels are turned.
        context.TranslateCTM(0, 160);
        context.ScaleCTM(1, -1);
        context.SetShadowWithColor(4, -4, 25, 0, 0, 0, 0.8);
        if (shared)
            context.BeginSharedTextShadow();
        for (const Label& label : labels) {
            context.SaveState();
            context.SetTextDrawingMode(label.bold ? platform::TextDrawingMode::Stroke
                                                  : platform::TextDrawingMode::Fill);
            context.TranslateCTM(label.x, label.y);
            context.RotateCTM(65 / 180.0 * 3.141592653589793);
            platform::TextStyle style;
            style.font.size = 12;
            context.ShowTextAtPoint("12 345", style, 0, 0);
            context.RestoreState();
        }
        if (shared)
            context.EndSharedTextShadow();
        return canvas;
    };
    const struct {
        const char* name;
        std::vector<Label> labels;
        bool meet;
    } cases[] = {
        {"far apart", {{40, 40, false}, {190, 50, true}}, false},
        {"side by side", {{60, 40, false}, {80, 50, true}, {100, 40, false}}, true},
    };
    for (const auto& c : cases) {
        const QImage own = drawn(c.labels, false);
        const QImage shared = drawn(c.labels, true);
        // Where each label's shadow may reach: a blur of 25 spreads three passes of 12 pixels
        // round what it drew, whose faint edge the rounding leaves clear.
        std::vector<std::vector<bool>> reaches;
        for (const Label& label : c.labels)
            reaches.push_back(Around(drawn({label}, false), 36));
        int differing = 0;
        for (int y = 0; y < own.height(); ++y)
            for (int x = 0; x < own.width(); ++x) {
                if (own.pixel(x, y) == shared.pixel(x, y))
                    continue;
                ++differing;
                int reached = 0;
                for (const std::vector<bool>& reach : reaches)
                    reached += reach[static_cast<std::size_t>(y * own.width() + x)] ? 1 : 0;
                ASSERT_GE(reached, 2) << c.name << " at " << x << "," << y;
            }
        EXPECT_EQ(differing > 0, c.meet) << c.name;
        // The texts themselves are there: the picture is not just the shadows'.
        EXPECT_NE(shared, drawn({}, false)) << c.name;
    }
}

// An opaque shape with a blurred shadow is drawn once and its shadow made from it; under a clip
// it is drawn twice, once in the shadow's colour. Both give the same pixels.
TEST_F(PainterContextTest, AShapeDrawnOnceForItsShadowLooksAsOneDrawnTwice) {
    struct Case {
        const char* what;
        bool fill;
        double blur;
    } const cases[] = {{"a zigzag line", false, 25}, {"a filled zigzag", true, 6}};
    for (const Case& c : cases) {
        auto drawn = [&](bool clipped, bool shadow) {
            QImage canvas(160, 120, QImage::Format_ARGB32_Premultiplied);
            canvas.fill(QColor(250, 240, 200));
            QPainter painter(&canvas);
            platform::PainterContext context(painter);
            // The page's y runs up, as a chart's does.
            context.TranslateCTM(0, 120);
            context.ScaleCTM(1, -1);
            if (clipped) {
                context.BeginPath();
                context.AddLineToPoint(-10, -10);
                context.AddLineToPoint(200, -10);
                context.AddLineToPoint(200, 200);
                context.AddLineToPoint(-10, 200);
                context.ClosePath();
                context.ClipToPath();
            }
            if (shadow)
                context.SetShadowWithColor(9, 9, c.blur, 0, 0, 0, 0.8);
            context.SetStrokeColor(0.2, 0.3, 0.8, 1);
            context.SetFillColor(0.8, 0.3, 0.2, 1);
            context.SetLineWidth(2);
            context.BeginPath();
            context.MoveToPoint(10.3, 60);
            for (int i = 1; i < 60; ++i)
                context.AddLineToPoint(10.3 + i * 1.7, 60 + ((i * 37) % 23 - 11) * 3.1);
            if (c.fill) {
                context.ClosePath();
                context.FillPath();
            } else {
                context.StrokePath();
            }
            return canvas;
        };
        const QImage once = drawn(false, true);
        auto differing = [&](const QImage& other) {
            int count = 0;
            for (int y = 0; y < once.height(); ++y)
                for (int x = 0; x < once.width(); ++x)
                    count += once.pixel(x, y) != other.pixel(x, y) ? 1 : 0;
            return count;
        };
        EXPECT_EQ(differing(drawn(true, true)), 0) << c.what;
        EXPECT_GT(differing(drawn(false, false)), 500) << c.what << ": the shadow shows";
    }
}

// A printed page (a PDF's, a printer's) has many device units per point: its shadow is blurred
// there too, not drawn as a sharp copy of the shape (a curve's shadow looked like a second curve).
TEST_F(PainterContextTest, AShadowOnAPdfPageIsSoftAsOnScreen) {
    const std::string path = folder / "ombre.pdf";
    for (const double blur : {0.0, 8.0}) {
        {
            platform::PdfFileWriter writer(path, 200, 200);
            platform::GraphicsContext* context = writer.BeginPage();
            ASSERT_NE(context, nullptr);
            context->SetShadowWithColor(10, 0, blur, 0, 0, 0, 1);
            context->SetFillColor(1, 1, 1, 1);
            context->FillRect(50, 50, 60, 60);  // white on white: only its shadow shows
            writer.EndPage();
            ASSERT_TRUE(writer.Finish());
        }
        QPdfDocument document;
        ASSERT_EQ(document.load(QString::fromStdString(path)), QPdfDocument::Error::None);
        const QImage page = document.render(0, QSize(200, 200)).convertToFormat(QImage::Format_ARGB32);
        // The page renders on a clear ground: the shadow's cover is its alpha. It shows from x 110
        // to 120; the page runs top-down, the square's middle at y 120.
        const auto cover = [&](int x) { return qAlpha(page.pixel(x, 120)); };
        SCOPED_TRACE(blur);
        EXPECT_GT(cover(114), 128) << "the shadow is there";
        EXPECT_EQ(cover(123) > 0, blur > 0) << "a soft edge spreads beyond the shape";
        EXPECT_EQ(cover(118) < 250, blur > 0) << "and fades inside it";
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
