#pragma once
// A line through far more points than the pixel columns it crosses looks the same drawn through
// the points that make its shape in each column: the first, the top, the bottom and the last there,
// in their order. It covers the same columns, each over the same heights, and strokes far
// fewer joins.

#include "platform/graphics/GraphicsContext.h"

#include <cstddef>
#include <vector>

namespace platform {

// The positions, in order, of the points of a line through `points` (in device pixels, a column
// being a whole x) that make its shape: in each run of points within one column its first,
// top, bottom and last. Every position where there are no more points than columns from the
// leftmost to the rightmost, as for any chart of a usual size.
std::vector<std::size_t> PointsShapingColumns(const std::vector<ContextPoint>& points);

}  // namespace platform
