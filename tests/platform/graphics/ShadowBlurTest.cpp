/*
 * Checks the shadow blur against a slow reference that follows the definition step by step.
 * QPainter draws a few small pictures; the platform routine blurs one copy of each and the
 * reference another, and the two must be equal in each pixel, with no tolerance for rounding. The
 * pictures differ in where the ink lies and whether it has colour, and each is tried at several
 * radii.
 */
#include "platform/graphics/qt/ShadowBlur.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>
#include <functional>
#include <string>

namespace {

// The blur as it reads: three passes of each pixel set to the mean, rounded down, of the pixels
// around it in its row, then in its column, clear beyond the edges; over the whole picture.
QImage PlainBlur(QImage image, int radius) {
    const int width = image.width();
    const int height = image.height();
    // The sum is divided by the full window even where part of it lies outside the picture, so
    // missing pixels count as clear and the edges fade. At radius 1 the window is 3: a lone pixel
    // of alpha 200 gives 200 / 3 = 66 in itself and its two row neighbours after the first pass.
    const int window = 2 * radius + 1;
    auto pass = [&](bool rows) {
        // A deep copy, so that each mean is taken from the pixels as they stood before this pass;
        // read from the image being written, pixels already averaged would enter the sums of those
        // after them.
        const QImage source = image.copy();
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                int sum[4] = {0, 0, 0, 0};
                for (int d = -radius; d <= radius; ++d) {
                    const int sx = rows ? x + d : x;
                    const int sy = rows ? y : y + d;
                    if (sx < 0 || sx >= width || sy < 0 || sy >= height)
                        continue;
                    const QRgb pixel = reinterpret_cast<const QRgb*>(source.constScanLine(sy))[sx];
                    sum[0] += qRed(pixel);
                    sum[1] += qGreen(pixel);
                    sum[2] += qBlue(pixel);
                    sum[3] += qAlpha(pixel);
                }
                reinterpret_cast<QRgb*>(image.scanLine(y))[x] =
                    qRgba(sum[0] / window, sum[1] / window, sum[2] / window, sum[3] / window);
            }
        }
    };
    // Each pass rounds down, so the order of rows and columns is part of the result: three row
    // passes followed by three column passes could round differently and fail the exact
    // comparison.
    for (int i = 0; i < 3; ++i) {
        pass(true);
        pass(false);
    }
    return image;
}

QImage Picture(const QColor& ink, const std::function<void(QPainter&)>& draw) {
    // Premultiplied, so the four channels can be averaged each on its own: a clear pixel holds 0
    // in all of them and adds no colour.
    QImage image(200, 120, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(ink, 2));
    painter.setBrush(ink);
    draw(painter);
    return image;
}

TEST(BlurShadowPicture, BlursAsEveryPixelsMeanWhereverTheShapeLies) {
    const QColor black(0, 0, 0, 200);
    const QColor blue(30, 60, 200, 180);
    auto wave = [](QPainter& painter) {
        QPolygonF line;
        for (int x = 0; x < 200; x += 2)
            line << QPointF(x, 60 + 40 * std::sin(x / 9.0));
        painter.drawPolyline(line);
    };
    // Shapes cut by the border, where the window runs out of the picture: the circle around (0, 0)
    // has just one quarter inside.
    auto atTheEdges = [](QPainter& painter) {
        painter.drawEllipse(QPointF(0, 0), 3, 3);
        painter.drawEllipse(QPointF(199, 119), 4, 2);
        painter.drawLine(QPointF(100, 0), QPointF(120, 0));
        painter.drawLine(QPointF(199, 20), QPointF(199, 60));
        painter.drawEllipse(QPointF(40, 115), 2, 2);
    };
    // Bands two rows high, one every three rows, from edge to edge. Colour and alpha change with y
    // but stay within 0 to 255: the last band, at y = 117, is (234, 21, 90, 157).
    auto everywhere = [](QPainter& painter) {
        for (int y = 0; y < 120; y += 3)
            painter.fillRect(0, y, 200, 2, QColor(2 * y, 255 - 2 * y, 90, 40 + y));
    };
    // The flag alphaOnly is set where the colour channels are 0 throughout, as with black ink once
    // premultiplied, so that alpha is the one channel to blur.
    const struct {
        std::string name;
        QImage picture;
        bool alphaOnly;
    } cases[] = {
        {"a black wave", Picture(black, wave), true},
        {"a blue wave", Picture(blue, wave), false},
        {"dots and lines at the edges", Picture(black, atTheEdges), true},
        {"not clear anywhere", Picture(blue, everywhere), false},
        {"clear", Picture(black, [](QPainter&) {}), true},
    };
    for (const auto& c : cases) {
        // Three passes carry ink up to 3 * radius pixels away: 3 at radius 1, 90 at radius 30,
        // whose window of 61 pixels is over half the picture's height.
        for (const int radius : {1, 4, 12, 30}) {
            SCOPED_TRACE(c.name + ", radius " + std::to_string(radius));
            QImage blurred = c.picture;
            platform::BlurShadowPicture(blurred, radius, c.alphaOnly);
            EXPECT_EQ(blurred, PlainBlur(c.picture, radius));
        }
    }
}

}  // namespace
