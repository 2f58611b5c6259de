#include "platform/graphics/qt/TiledStroke.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform {

namespace {

// Below this many points a stroke is cheap enough as it is.
constexpr int kLongPath = 512;
// A square's side in pixels: small enough for the rasterizer to take a busy one in a few bands,
// large enough that few segments are stroked again in the next.
constexpr int kTileSide = 64;

// Straight lines, none coming back to where it began: the stroke of a closed one joins its ends,
// which a square holding only one of them would not.
bool OpenStraightLinesOnly(const QPainterPath& path) {
    QPointF start;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element element = path.elementAt(i);
        if (element.type == QPainterPath::MoveToElement) {
            start = QPointF(element.x, element.y);
            continue;
        }
        if (element.type != QPainterPath::LineToElement)
            return false;
        const bool last = i + 1 == path.elementCount() || path.elementAt(i + 1).type == QPainterPath::MoveToElement;
        if (last && std::abs(element.x - start.x()) <= 1e-6 && std::abs(element.y - start.y()) <= 1e-6)
            return false;
    }
    return true;
}

}  // namespace

void StrokeOnPicture(QPainter& painter, const QPainterPath& path, const QPen& pen) {
    QPaintDevice* device = painter.device();
    QImage* picture = device != nullptr && device->devType() == QInternal::Image ? static_cast<QImage*>(device)
                                                                                : nullptr;
    const QTransform transform = painter.transform();
    const bool plain = picture != nullptr && picture->format() == QImage::Format_ARGB32_Premultiplied &&
                       !painter.hasClipping() && painter.opacity() == 1 &&
                       painter.compositionMode() == QPainter::CompositionMode_SourceOver &&
                       picture->devicePixelRatio() == 1 && transform.type() <= QTransform::TxScale &&
                       pen.style() == Qt::SolidLine && pen.brush().style() == Qt::SolidPattern &&
                       !pen.isCosmetic() && pen.widthF() > 0 && painter.testRenderHint(QPainter::Antialiasing);
    if (!plain || path.elementCount() < kLongPath || !OpenStraightLinesOnly(path)) {
        painter.strokePath(path, pen);
        return;
    }
    // How far from its line a stroke's pixels can fall: half its width, its miter tips and square
    // ends within its width times the miter limit, and a pixel more for the edge's.
    const double scale = std::max(std::abs(transform.m11()), std::abs(transform.m22()));
    const double reach = pen.widthF() * scale * std::max(1.0, pen.miterLimit()) + 2;
    const int count = path.elementCount();
    std::vector<QPointF> onPicture(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element element = path.elementAt(i);
        onPicture[static_cast<std::size_t>(i)] = transform.map(QPointF(element.x, element.y));
    }
    // Segment i runs from point i - 1 to point i.
    std::vector<int> inBand;
    for (int top = 0; top < picture->height(); top += kTileSide) {
        const int bottom = std::min(picture->height(), top + kTileSide);
        inBand.clear();
        for (int i = 1; i < count; ++i) {
            const double a = onPicture[static_cast<std::size_t>(i - 1)].y();
            const double b = onPicture[static_cast<std::size_t>(i)].y();
            if (path.elementAt(i).type == QPainterPath::LineToElement && std::max(a, b) >= top - reach &&
                std::min(a, b) <= bottom + reach)
                inBand.push_back(i);
        }
        for (int left = 0; left < picture->width() && !inBand.empty(); left += kTileSide) {
            const int right = std::min(picture->width(), left + kTileSide);
            // The runs of segments that can reach the tile, each a line of its own: their ends lie
            // beyond the reach, where the whole line's joins and the runs' ends differ unseen.
            QPainterPath tile;
            int previous = -1;
            for (const int i : inBand) {
                const double a = onPicture[static_cast<std::size_t>(i - 1)].x();
                const double b = onPicture[static_cast<std::size_t>(i)].x();
                if (std::max(a, b) < left - reach || std::min(a, b) > right + reach)
                    continue;
                if (previous != i - 1) {
                    const QPainterPath::Element start = path.elementAt(i - 1);
                    tile.moveTo(start.x, start.y);
                }
                const QPainterPath::Element end = path.elementAt(i);
                tile.lineTo(end.x, end.y);
                previous = i;
            }
            if (tile.isEmpty())
                continue;
            // The tile's pixels, in place.
            QImage pixels(picture->scanLine(top) + left * 4, right - left, bottom - top,
                          static_cast<qsizetype>(picture->bytesPerLine()), picture->format());
            QPainter onTile(&pixels);
            onTile.setRenderHint(QPainter::Antialiasing);
            onTile.setTransform(transform * QTransform::fromTranslate(-left, -top));
            onTile.strokePath(tile, pen);
        }
    }
}

}  // namespace platform
