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
#include <QPaintEvent>
#include <QPdfDocument>
#include <QWidget>

#include <fstream>
#include <functional>
#include <random>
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

// A stroke, drawn through the context or straight by the painter with the same pen.
struct TestStroke {
    std::vector<QPointF> points;
    bool closed = false;
    double width = 1;
    double red = 0, green = 0, blue = 0, alpha = 1;
    bool antialias = true;
    QPointF offset;
};

void StrokeThroughContext(QPainter& painter, const TestStroke& stroke) {
    platform::PainterContext context(painter);
    context.TranslateCTM(stroke.offset.x(), stroke.offset.y());
    context.SetStrokeColor(stroke.red, stroke.green, stroke.blue, stroke.alpha);
    context.SetLineWidth(stroke.width);
    context.SetShouldAntialias(stroke.antialias);
    context.BeginPath();
    context.MoveToPoint(stroke.points.front().x(), stroke.points.front().y());
    for (std::size_t i = 1; i < stroke.points.size(); ++i)
        context.AddLineToPoint(stroke.points[i].x(), stroke.points[i].y());
    if (stroke.closed)
        context.ClosePath();
    context.StrokePath();
}

void StrokeStraight(QPainter& painter, const TestStroke& stroke) {
    painter.save();
    painter.translate(stroke.offset);
    painter.setRenderHint(QPainter::Antialiasing, stroke.antialias);
    QPainterPath path;
    path.moveTo(stroke.points.front());
    for (std::size_t i = 1; i < stroke.points.size(); ++i)
        path.lineTo(stroke.points[i]);
    if (stroke.closed)
        path.closeSubpath();
    const QColor color = QColor::fromRgbF(static_cast<float>(stroke.red), static_cast<float>(stroke.green),
                                          static_cast<float>(stroke.blue), static_cast<float>(stroke.alpha));
    painter.strokePath(path, QPen(color, stroke.width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.restore();
}

// Grid lines (whole coordinates, across and along, up to the picture's edges and past them), a
// frame, slanted lines and a zigzag at fractions of a pixel; widths and colours of all kinds.
std::vector<TestStroke> TestStrokes(int count) {
    std::mt19937 random(146);
    auto from = [&](int low, int high) { return low + static_cast<int>(random() % static_cast<unsigned>(high - low + 1)); };
    std::vector<TestStroke> strokes;
    for (int n = 0; n < count; ++n) {
        TestStroke stroke;
        const int kind = n % 4;
        const double half = n % 5 == 0 ? 0.5 : 0;
        if (kind == 0) {
            const double across = from(-3, 63) + half;
            const QPointF a(from(-10, 70) + half, across), b(from(-10, 70), across);
            stroke.points = n % 8 == 0 ? std::vector<QPointF>{QPointF(a.y(), a.x()), QPointF(b.y(), b.x())}
                                       : std::vector<QPointF>{a, b};
            stroke.closed = true;
        } else if (kind == 1) {
            const double left = from(-5, 40), top = from(-5, 40);
            stroke.points = {{left, top}, {left + from(1, 30), top}, {left + from(1, 30), top + from(1, 30)}, {left, top + from(1, 30)}};
            stroke.closed = true;
        } else {
            for (int i = 0, points = kind == 2 ? 2 : from(3, 12); i < points; ++i)
                stroke.points.emplace_back(from(-10, 70) + from(0, 9) / 10.0, from(-10, 70) + from(0, 9) / 10.0);
            stroke.closed = n % 3 == 0;
        }
        const double widths[] = {1, 1, 1, 0.5, 0, 1.5, 2};
        stroke.width = widths[from(0, 6)];
        stroke.red = from(0, 255) / 255.0;
        stroke.green = from(0, 255) / 255.0;
        stroke.blue = from(0, 255) / 255.0;
        stroke.alpha = n % 6 == 0 ? from(10, 250) / 255.0 : 1;
        stroke.antialias = n % 7 != 0;
        stroke.offset = QPointF(from(-6, 6) + (n % 9 == 0 ? 0.5 : 0), from(-6, 6));
        strokes.push_back(stroke);
    }
    return strokes;
}

QImage TestBackground(QImage::Format format) {
    QImage background(64, 60, format);
    for (int y = 0; y < background.height(); ++y)
        for (int x = 0; x < background.width(); ++x)
            background.setPixel(x, y, qRgb((x * 37 + y * 11) % 256, (x * 5 + y * 53) % 256, (x * y * 7) % 256));
    return background;
}

// The context draws a thin stroke through a clip of its own, put off afterwards: what shows is what
// the painter draws with no clip, whatever the stroke, and the painter's clip is as it was.
TEST_F(PainterContextTest, AStrokeLooksAsThePainterDrawsItAndLeavesTheClipAsItWas) {
    const std::vector<TestStroke> strokes = TestStrokes(400);
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
        for (std::size_t n = 0; n < strokes.size(); ++n) {
            for (const bool clippedBefore : {false, true}) {
                if (clippedBefore && n % 4 != 0)
                    continue;
                QImage straight = TestBackground(format);
                QImage through = straight;
                const QRect clip(5, 9, 40, 30);
                {
                    QPainter painter(&straight);
                    if (clippedBefore)
                        painter.setClipRect(clip);
                    StrokeStraight(painter, strokes[n]);
                }
                QPainter painter(&through);
                if (clippedBefore)
                    painter.setClipRect(clip);
                StrokeThroughContext(painter, strokes[n]);
                EXPECT_EQ(painter.hasClipping(), clippedBefore) << "stroke " << n;
                painter.resetTransform();
                if (clippedBefore) {
                    EXPECT_EQ(painter.clipRegion(), QRegion(clip)) << "stroke " << n;
                }
                painter.end();
                ASSERT_TRUE(straight == through) << "stroke " << n << " on format " << format
                                                 << (clippedBefore ? ", clipped before" : "");
            }
        }
    }
}

// On a widget drawn at a place in a picture (its painter moved there) and through a region of one
// rectangle or of two, as the screen draws what changed.
TEST_F(PainterContextTest, AStrokeOnAWidgetLooksAsThePainterDrawsIt) {
    class StrokingWidget : public QWidget {
    public:
        std::function<void(QPainter&)> paint;

    protected:
        void paintEvent(QPaintEvent*) override {
            QPainter painter(this);
            paint(painter);
        }
    };
    StrokingWidget widget;
    widget.resize(50, 44);
    const std::vector<TestStroke> strokes = TestStrokes(120);
    const QRegion regions[] = {QRegion(0, 0, 50, 44), QRegion(3, 2, 30, 25),
                               QRegion(3, 2, 30, 10).united(QRegion(20, 20, 25, 20))};
    for (const QRegion& region : regions) {
        for (std::size_t n = 0; n < strokes.size(); ++n) {
            auto rendered = [&](bool throughContext) {
                QImage picture = TestBackground(QImage::Format_ARGB32_Premultiplied);
                widget.paint = [&](QPainter& painter) {
                    if (throughContext)
                        StrokeThroughContext(painter, strokes[n]);
                    else
                        StrokeStraight(painter, strokes[n]);
                };
                widget.render(&picture, QPoint(9, 11), region, QWidget::RenderFlags());
                return picture;
            };
            ASSERT_TRUE(rendered(false) == rendered(true)) << "stroke " << n << " through " << region.rectCount()
                                                           << " rectangle(s)";
        }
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
