/*
 * Checks that a stroke drawn by StrokeOnPicture gives the same pixels as QPainter stroking the
 * whole path at once. Each case draws its path twice, each time on a fresh copy of the same
 * background and with the same pen, transform and antialiasing, then compares the two images
 * exactly. The paths are long or dense, and vary the joins, caps, scale, direction of y and
 * position against the picture's edges.
 */
#include "platform/graphics/qt/TiledStroke.h"
#include "platform/time/Timer.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QTransform>

#include <cmath>
#include <functional>
#include <string>

namespace {

// A picture with something on it already, for the stroke to be laid over.
QImage Background(int width, int height) {
    // The picture has opaque, half-transparent and clear parts, since the soft edge of a stroke
    // blends differently on each. A pixel of that edge painted twice would come out stronger than
    // in the whole stroke, and the comparison would show it.
    QImage picture(width, height, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.fillRect(0, 0, width / 3, height, QColor(250, 240, 200));
    painter.fillRect(width / 2, height / 4, width / 3, height / 2, QColor(20, 120, 40, 128));
    return picture;
}

// Both ways of stroking share this set-up, so inSquares is the one difference between two pictures
// of the same case.
QImage Stroked(const QPainterPath& path, const QPen& pen, const QTransform& transform, bool inSquares) {
    QImage picture = Background(640, 360);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setTransform(transform);
    if (inSquares)
        platform::StrokeOnPicture(painter, path, pen);
    else
        painter.strokePath(path, pen);
    return picture;
}

// Joins at(0), at(1) and so on up to at(count - 1) by straight lines: 600 points make 599
// segments. The first point is taken in any case, so count must be at least 1.
QPainterPath Through(int count, const std::function<QPointF(int)>& at) {
    QPainterPath path;
    path.moveTo(at(0));
    for (int i = 1; i < count; ++i)
        path.lineTo(at(i));
    return path;
}

QPen Pen(double width, Qt::PenCapStyle cap, Qt::PenJoinStyle join) {
    return QPen(QColor(47, 86, 219), width, Qt::SolidLine, cap, join);
}

TEST(StrokeOnPicture, ALongLineLooksAsTheWholeStrokeToThePixel) {
    // In Qt the left factor of a transform product applies first: y is negated, then moved down by
    // 360, so 0 lands at 360, the bottom, and 300 at 60.
    platform::EnsureApplication();
    // y up from the bottom, as the charts draw.
    const QTransform chart = QTransform::fromScale(1, -1) * QTransform::fromTranslate(0, 360);
    // The second line is added as a subpath of its own, running from right to left over the first.
    // Both belong to one stroke, so where they cross the ink must be laid once.
    QPainterPath crossing = Through(1500, [](int i) { return QPointF(10 + i * 0.4, 180 + 150 * std::sin(i / 20.0)); });
    crossing.addPath(Through(1500, [](int i) { return QPointF(610 - i * 0.4, 180 + 120 * std::cos(i / 12.0)); }));
    // The paths cover what could show a seam. The jagged line turns back at each step of one
    // pixel, too sharply for the pen's default miter limit. The line beyond the edges runs from x
    // = -200 to about 849, over a picture 640 wide. The scaled pen of 1.5 draws 3 pixels wide.
    const struct {
        std::string name;
        QPainterPath path;
        QPen pen;
        QTransform transform;
    } cases[] = {
        {"a chart's dense wave",
         Through(3000,
                 [](int i) { return QPointF(20 + i * 0.2, 180 + 120 * std::sin(i / 150.0) + 40 * std::cos(i / 5.0)); }),
         Pen(2, Qt::FlatCap, Qt::MiterJoin), chart},
        {"a jagged line, its miter tips cut",
         Through(600, [](int i) { return QPointF(10 + i, i % 2 == 0 ? 100.0 + i % 7 : 220.0 - i % 11); }),
         Pen(3, Qt::FlatCap, Qt::MiterJoin), QTransform()},
        {"two lines crossing each other many times", crossing, Pen(2.5, Qt::FlatCap, Qt::MiterJoin), chart},
        {"beyond the picture's edges",
         Through(1500, [](int i) { return QPointF(-200 + i * 0.7, 180 + 260 * std::sin(i / 35.0)); }),
         Pen(2, Qt::SquareCap, Qt::BevelJoin), QTransform()},
        {"scaled, square ends, bevel joins",
         Through(1500, [](int i) { return QPointF(4 + i * 0.2, 90 + 60 * std::sin(i / 11.0)); }),
         Pen(1.5, Qt::SquareCap, Qt::BevelJoin), QTransform::fromScale(2, 2)},
        {"round joins and ends",
         Through(2000, [](int i) { return QPointF(10 + i * 0.3, 180 + 100 * std::sin(i / 13.0)); }),
         Pen(2, Qt::RoundCap, Qt::RoundJoin), QTransform()},
        {"a closed outline, stroked whole",
         [] {
             // A star of sharp points, starting at one.
             QPainterPath path = Through(600, [](int i) {
                 // Even points lie at 160 from the centre and odd ones at 120. The 600 steps of
                 // 0.01047 make 6.282, just under a full turn, so the outline doesn't overlap
                 // itself before it is closed.
                 const double radius = i % 2 == 0 ? 160 : 120;
                 return QPointF(320 + radius * std::cos(i * 0.01047), 180 + radius * std::sin(i * 0.01047));
             });
             // Closing adds the last side and a join at the first point, itself a sharp one, where
             // an open line would have two ends instead.
             path.closeSubpath();
             return path;
         }(),
         Pen(2, Qt::FlatCap, Qt::MiterJoin), QTransform()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // QPainter's own stroke is the reference. It must differ from the bare background, or two
        // pictures with nothing drawn on them would pass as equal.
        const QImage whole = Stroked(c.path, c.pen, c.transform, false);
        ASSERT_NE(whole, Background(640, 360)) << "the line shows";
        EXPECT_EQ(Stroked(c.path, c.pen, c.transform, true), whole);
    }
}

}  // namespace
