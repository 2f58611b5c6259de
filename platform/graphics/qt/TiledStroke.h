#pragma once
// A long line stroked onto a picture of ours, square by square. Qt's rasterizer goes over a
// shape's whole outline once for each band of rows it works in, a few rows each where the shape is
// busy, and over each of the outline's edges from end to end, so a stroke through thousands of
// points costs far more than its points. Given only the segments whose stroke can reach it, each
// square is made by the very outline edges the whole stroke has there, with the same winding coming
// in from its left, and comes out the same to the pixel.

class QPainter;
class QPainterPath;
class QPen;

namespace platform {

// Strokes `path` with `pen` on the painter: square by square where the painter draws plainly (over,
// fully opaque, unclipped, antialiased, at an upright scale) on a premultiplied picture and the path
// is a long one of open straight lines; otherwise as the painter strokes any path.
void StrokeOnPicture(QPainter& painter, const QPainterPath& path, const QPen& pen);

}  // namespace platform
