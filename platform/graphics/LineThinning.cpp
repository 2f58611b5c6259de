#include "platform/graphics/LineThinning.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace platform {

namespace {

// Whether the line comes to that point and goes back the way it came, up or down.
bool TurnsAt(const std::vector<ContextPoint>& points, std::size_t i) {
    if (i == 0 || i + 1 >= points.size())
        return false;
    return (points[i - 1].y - points[i].y) * (points[i + 1].y - points[i].y) > 0;
}

}  // namespace

std::vector<std::size_t> PointsShapingColumns(const std::vector<ContextPoint>& points) {
    const std::size_t count = points.size();
    std::vector<std::size_t> kept;
    if (count == 0)
        return kept;
    double left = std::floor(points.front().x);
    double right = left;
    for (const ContextPoint& point : points) {
        left = std::min(left, std::floor(point.x));
        right = std::max(right, std::floor(point.x));
    }
    if (!(static_cast<double>(count) > right - left + 1)) {
        kept.resize(count);
        std::iota(kept.begin(), kept.end(), std::size_t{0});
        return kept;
    }
    auto keep = [&](std::size_t i) {
        if (kept.empty() || kept.back() != i)
            kept.push_back(i);
    };
    std::size_t start = 0;
    while (start < count) {
        const double column = std::floor(points[start].x);
        std::size_t end = start + 1;
        std::size_t top = start;
        std::size_t bottom = start;
        for (; end < count && std::floor(points[end].x) == column; ++end) {
            if (points[end].y < points[top].y)
                top = end;
            if (points[end].y > points[bottom].y)
                bottom = end;
        }
        // Where the line turns back at its top or bottom, the points on each side in the column
        // are kept too: the join there, and the tip it makes, stay the same.
        std::size_t marks[] = {start, top, bottom, end - 1, top, top, bottom, bottom};
        if (TurnsAt(points, top)) {
            marks[4] = std::max(top, start + 1) - 1;
            marks[5] = std::min(top + 1, end - 1);
        }
        if (TurnsAt(points, bottom)) {
            marks[6] = std::max(bottom, start + 1) - 1;
            marks[7] = std::min(bottom + 1, end - 1);
        }
        std::sort(std::begin(marks), std::end(marks));
        for (const std::size_t mark : marks)
            keep(mark);
        start = end;
    }
    return kept;
}

}  // namespace platform
