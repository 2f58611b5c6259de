#include "platform/graphics/LineThinning.h"
#include "platform/graphics/qt/PainterContext.h"
#include "platform/time/Timer.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>
#include <cstddef>
#include <functional>
#include <vector>

namespace {

using platform::ContextPoint;

TEST(LineThinningTest, EachColumnKeepsItsFirstTopBottomAndLastInOrder) {
    struct Case {
        const char* name;
        std::vector<ContextPoint> points;
        std::vector<std::size_t> kept;
    } const cases[] = {
        {"nothing", {}, {}},
        // No more points than columns: every one, even three in one column.
        {"fewer points than columns",
         {{0.1, 5}, {0.2, 3}, {0.3, 4}, {5, 1}, {9, 2}},
         {0, 1, 2, 3, 4}},
        {"a steady run in one column", {{0.0, 8}, {0.1, 7}, {0.2, 6}, {0.3, 5}, {0.4, 4}, {0.5, 3}}, {0, 5}},
        // Where the line turns back, its neighbours there are kept as well: the join is the same.
        {"a valley in one column",
         {{0.0, 8}, {0.1, 7}, {0.2, 6}, {0.3, 5}, {0.4, 4}, {0.5, 3}, {0.6, 2}, {0.7, 1}, {0.8, 2}, {0.85, 3},
          {0.9, 4}},
         {0, 6, 7, 8, 10}},
        // The bottom before the top keeps their order.
        {"bottom first",
         {{0.0, 5}, {0.05, 6}, {0.1, 7}, {0.15, 8}, {0.2, 9}, {0.25, 8}, {0.3, 7}, {0.35, 6}, {0.4, 5}, {0.45, 4},
          {0.5, 3}, {0.55, 2}, {0.6, 1}, {0.65, 2}, {0.7, 3}},
         {0, 3, 4, 5, 11, 12, 13, 14}},
        {"a spike of one point",
         {{0.0, 10}, {0.1, 10}, {0.2, 10}, {0.3, 10}, {0.4, 50}, {0.5, 10}, {0.6, 10}, {0.7, 10}, {0.8, 10},
          {1.0, 10}, {1.1, 10}, {1.2, 10}, {1.3, 10}, {1.4, 10}, {1.5, 10}, {1.6, 10}, {1.7, 10}, {1.8, 10}},
         {0, 3, 4, 5, 8, 9, 17}},
        {"a descending run",
         {{0.0, 10}, {0.25, 8}, {0.5, 6}, {0.75, 4}, {1.0, 2}, {1.25, 1}, {1.5, 0}, {1.75, -1}},
         {0, 3, 4, 7}},
        {"an ascending run",
         {{3.0, -1}, {3.25, 0}, {3.5, 1}, {3.75, 2}, {4.0, 4}, {4.25, 6}, {4.5, 8}, {4.75, 10}},
         {0, 3, 4, 7}},
        {"leftward",
         {{1.9, 0}, {1.7, 1}, {1.5, 2}, {1.3, 3}, {1.1, 4}, {0.9, 5}, {0.7, 6}, {0.5, 7}},
         {0, 4, 5, 7}},
        // A column the line comes back to is a run of its own each time.
        {"back and forth",
         {{0.1, 1}, {0.2, 2}, {0.3, 3}, {1.5, 0}, {0.4, 4}, {0.5, 5}, {0.6, 6}},
         {0, 1, 2, 3, 4, 6}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::PointsShapingColumns(c.points), c.kept) << c.name;
}

// A line through every point against one through the points kept, each drawn by itself.
class DenseLineTest : public ::testing::Test {
protected:
    void SetUp() override { platform::EnsureApplication(); }

    static QImage Drawn(const std::vector<ContextPoint>& points, bool thinned,
                        const std::function<void(platform::GraphicsContext&)>& placed = {}) {
        QImage image(220, 120, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        platform::PainterContext context(painter);
        if (placed)
            placed(context);
        context.SetLineWidth(2);
        context.SetStrokeColor(0.2, 0.3, 0.8, 1);
        context.BeginPath();
        if (thinned) {
            context.AddLinesThrough(points);
        } else {
            context.MoveToPoint(points.front().x, points.front().y);
            for (std::size_t i = 1; i < points.size(); ++i)
                context.AddLineToPoint(points[i].x, points[i].y);
        }
        context.StrokePath();
        return image;
    }

    // The rows each column has drawn.
    static std::vector<std::vector<int>> RowsByColumn(const QImage& image) {
        std::vector<std::vector<int>> rows(static_cast<std::size_t>(image.width()));
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) > 0)
                    rows[static_cast<std::size_t>(x)].push_back(y);
        return rows;
    }

    // The rows drawn in a column of one with none drawn within `reach` in that column of the other.
    static int RowsAwayFromTheOther(const std::vector<std::vector<int>>& one,
                                    const std::vector<std::vector<int>>& other, int reach) {
        int away = 0;
        for (std::size_t x = 0; x < one.size(); ++x)
            for (const int y : one[x]) {
                bool near = false;
                for (const int z : other[x])
                    near = near || std::abs(z - y) <= reach;
                away += near ? 0 : 1;
            }
        return away;
    }
};

TEST_F(DenseLineTest, ADenseLineCoversTheSameColumnsAndRowsWithinAPixel) {
    // 4,000 points over 180 columns: a smooth wave, within a pixel; and one with a jolt at every
    // point, whose line's tips at points left out reach as far as its width.
    const struct {
        const char* name;
        std::function<double(int)> height;
        int reach;
    } shapes[] = {
        {"smooth", [](int i) { return 60 + 30 * std::sin(i / 300.0) + 12 * std::cos(i / 23.0); }, 1},
        {"jolted", [](int i) { return 60 + 30 * std::sin(i / 300.0) + ((i * 7919) % 23 - 11); }, 2},
    };
    for (const auto& shape : shapes) {
        std::vector<ContextPoint> points;
        for (int i = 0; i < 4000; ++i)
            points.push_back(ContextPoint{20 + i * 180.0 / 4000, shape.height(i)});
        const QImage full = Drawn(points, false);
        const QImage thinned = Drawn(points, true);
        // Not the same drawing: the points were thinned.
        EXPECT_NE(full, thinned) << shape.name;
        const auto fullRows = RowsByColumn(full);
        const auto thinnedRows = RowsByColumn(thinned);
        for (std::size_t x = 0; x < fullRows.size(); ++x)
            EXPECT_EQ(fullRows[x].empty(), thinnedRows[x].empty()) << shape.name << " column " << x;
        EXPECT_EQ(RowsAwayFromTheOther(fullRows, thinnedRows, shape.reach), 0) << shape.name;
        EXPECT_EQ(RowsAwayFromTheOther(thinnedRows, fullRows, shape.reach), 0) << shape.name;
    }
}

TEST_F(DenseLineTest, ALineWithRoomOrTurnedKeepsEveryPoint) {
    std::vector<ContextPoint> sparse;
    for (int i = 0; i < 40; ++i)
        sparse.push_back(ContextPoint{10 + i * 5.0, 60 + 40 * std::sin(i / 3.0)});
    std::vector<ContextPoint> dense;
    for (int i = 0; i < 2000; ++i)
        dense.push_back(ContextPoint{i * 0.1, 50.0 + ((i * 7919) % 41 - 20)});
    const struct {
        const char* name;
        const std::vector<ContextPoint>& points;
        std::function<void(platform::GraphicsContext&)> placed;
    } cases[] = {
        {"no more points than columns", sparse, {}},
        {"no more points than columns, scaled down", sparse,
         [](platform::GraphicsContext& c) { c.ScaleCTM(0.5, 1); }},
        // Columns of the page are not the device's across a turn.
        {"turned", dense,
         [](platform::GraphicsContext& c) {
             c.TranslateCTM(110, 0);
             c.RotateCTM(0.5);
         }},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Drawn(c.points, true, c.placed), Drawn(c.points, false, c.placed)) << c.name;
}

}  // namespace
