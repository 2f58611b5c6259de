#include "platform/graphics/qt/PainterContext.h"

#include "platform/graphics/Image.h"
#include "platform/graphics/LineThinning.h"
#include "platform/graphics/PdfDocument.h"
#include "platform/graphics/TeeGraphicsContext.h"
#include "platform/graphics/qt/TiledStroke.h"
#include "platform/graphics/qt/ImageImpl.h"
#include "platform/graphics/qt/PdfDocumentImpl.h"
#include "platform/graphics/qt/ShadowBlur.h"
#include "platform/graphics/qt/QtFonts.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPaintEngine>
#include <QLinearGradient>
#include <QPainter>
#include <QPdfDocument>
#include <QString>
#include <QTransform>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace platform {

namespace {

QColor ColorOf(double red, double green, double blue, double alpha) {
    return QColor::fromRgbF(static_cast<float>(red), static_cast<float>(green), static_cast<float>(blue),
                            static_cast<float>(alpha));
}

constexpr double kPaperDotsPerInch = 300;

double Degrees(double radians) {
    return radians * 180.0 / std::numbers::pi;
}

// Qt's arc angles run the other way round from ours (its y axis is taken to point up).
void ArcInPath(QPainterPath& path, double cx, double cy, double radius, double start, double sweep) {
    const QRectF box(cx - radius, cy - radius, 2 * radius, 2 * radius);
    const QPointF first(cx + radius * std::cos(start), cy + radius * std::sin(start));
    if (path.elementCount() == 0)
        path.moveTo(first);
    else
        path.lineTo(first);
    path.arcTo(box, -Degrees(start), -Degrees(sweep));
}


// The colour (premultiplied) at that cover, 0 to 255, as the raster engine lays a colour over a
// clear pixel it covers so far: each channel times the cover over 255, rounded its way.
QRgb AtCover(QRgb colour, std::uint32_t cover) {
    auto channel = [cover](std::uint32_t c) {
        const std::uint32_t t = c * cover;
        return (t + (t >> 8) + 0x80) >> 8;
    };
    return (channel(qAlpha(colour)) << 24) | (channel(qRed(colour)) << 16) | (channel(qGreen(colour)) << 8) |
           channel(qBlue(colour));
}

// The shadow's picture of an opaque shape's picture: the shadow's colour at the shape's cover.
QImage ShadowOfCover(const QImage& shape, const QColor& shadow) {
    const QRgb colour = qPremultiply(shadow.rgba());
    QImage picture(shape.size(), QImage::Format_ARGB32_Premultiplied);
    QRgb atCover[256];
    for (std::uint32_t cover = 0; cover < 256; ++cover)
        atCover[cover] = AtCover(colour, cover);
    const int width = shape.width();
    for (int y = 0; y < shape.height(); ++y) {
        const QRgb* from = reinterpret_cast<const QRgb*>(shape.constScanLine(y));
        QRgb* to = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x)
            to[x] = atCover[qAlpha(from[x])];
    }
    return picture;
}

}  // namespace

PainterContext::PainterContext(QPainter& painter) : mPainter(painter) {
    mPainter.setRenderHint(QPainter::Antialiasing, true);
    mPainter.setRenderHint(QPainter::TextAntialiasing, true);
    mPainter.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

PainterContext::~PainterContext() {
    if (!mSharedShadowTexts.empty())
        DrawSharedTextShadow();
    // Leave the painter as it was given, whatever a caller forgot to restore.
    while (!mSaved.empty())
        RestoreState();
}

void PainterContext::SaveState() {
    mSaved.push_back(mState);
    mPainter.save();
}

void PainterContext::RestoreState() {
    if (mSaved.empty())
        return;
    mState = mSaved.back();
    mSaved.pop_back();
    mPainter.restore();
}

void PainterContext::TranslateCTM(double tx, double ty) {
    mPainter.translate(tx, ty);
}

void PainterContext::ScaleCTM(double sx, double sy) {
    mPainter.scale(sx, sy);
}

void PainterContext::RotateCTM(double radians) {
    mPainter.rotate(Degrees(radians));
}

void PainterContext::SetFillColor(double red, double green, double blue, double alpha) {
    mState.fill = ColorOf(red, green, blue, alpha);
}

void PainterContext::SetStrokeColor(double red, double green, double blue, double alpha) {
    mState.stroke = ColorOf(red, green, blue, alpha);
}

void PainterContext::SetAlpha(double alpha) {
    mState.alpha = alpha;
}

void PainterContext::SetLineWidth(double width) {
    mState.lineWidth = width;
}

void PainterContext::SetShouldAntialias(bool on) {
    mState.antialias = on;
}

void PainterContext::SetShadow(double dx, double dy, double blur, bool withColor) {
    mState.shadow = withColor;
    mState.shadowBlur = blur;
    // Shadow offsets are the page's: y up, whatever the transform.
    mState.shadowOffset = QPointF(dx, -dy);
    mState.shadowColor = QColor(0, 0, 0, 85);
}

void PainterContext::SetShadowWithColor(double dx, double dy, double blur, double red, double green, double blue,
                                        double alpha) {
    mState.shadow = true;
    mState.shadowBlur = blur;
    mState.shadowOffset = QPointF(dx, -dy);
    mState.shadowColor = ColorOf(red, green, blue, alpha);
}

bool PainterContext::PaintBlurredShadow(const QTransform& world, const QRectF& bounds,
                                        const std::function<void(QPainter&)>& paint,
                                        const std::function<void(QPainter&)>* shape, bool* shapeDrawn) {
    if (shapeDrawn != nullptr)
        *shapeDrawn = false;
    if (mState.shadowBlur <= 0)
        return false;
    // Device units per unit of the page: 1 on a screen, many on a printer's or a PDF's page, whose
    // shadow is then blurred over as much of the page as a screen's.
    const double unit = std::sqrt(std::abs(world.determinant()));
    if (!(unit > 0) || !std::isfinite(unit))
        return false;
    const double radius = std::max(1.0, std::round(mState.shadowBlur / 2 - 0.5)) * unit;
    const double margin = 3 * radius + unit;
    const QRectF area(world.mapRect(bounds).adjusted(-margin, -margin, margin, margin).toAlignedRect());
    if (area.isEmpty())
        return false;
    // The picture is drawn at the device's resolution up to a screen's worth of pixels, coarser
    // beyond: a blurred shadow has no detail to lose.
    constexpr double kLargestArea = 4096.0 * 4096.0;
    const double scale = std::min(1.0, std::sqrt(kLargestArea / (area.width() * area.height())));
    const QSize size(std::max(1, static_cast<int>(std::ceil(area.width() * scale))),
                     std::max(1, static_cast<int>(std::ceil(area.height() * scale))));
    auto drawn = [&](const std::function<void(QPainter&)>& what) {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, mState.antialias);
        painter.setRenderHint(QPainter::TextAntialiasing, mState.antialias);
        painter.setTransform(world * QTransform::fromTranslate(-area.left(), -area.top()) *
                             QTransform::fromScale(scale, scale));
        what(painter);
        return image;
    };
    // At the device's own pixels, the shape drawn once gives its shadow's picture: each pixel the
    // shadow's colour at the shape's cover there (its alpha, the shape being opaque), as drawing
    // the shape in that colour would give, and the shape itself to lay over the shadow.
    const bool once = shape != nullptr && unit == 1 && scale == 1;
    QImage layer = once ? drawn(*shape) : QImage();
    QImage picture = once ? ShadowOfCover(layer, mState.shadowColor) : drawn(paint);
    // A black shadow's picture has nothing but its alpha to blur.
    const QColor shade = mState.shadowColor;
    const bool alphaOnly = shade.red() == 0 && shade.green() == 0 && shade.blue() == 0;
    BlurShadowPicture(picture, std::max(1, static_cast<int>(std::lround(radius * scale))), alphaOnly);
    mPainter.save();
    mPainter.resetTransform();
    mPainter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    const QPointF offset = mState.shadowOffset * unit;
    mPainter.drawImage(QRectF(area.left() + offset.x(), area.top() + offset.y(), size.width() / scale,
                              size.height() / scale),
                       picture);
    if (once) {
        mPainter.drawImage(area.topLeft(), layer);
        *shapeDrawn = true;
    }
    mPainter.restore();
    return true;
}

void PainterContext::BeginPath() {
    mPath = QPainterPath();
}

void PainterContext::MoveToPoint(double x, double y) {
    mPath.moveTo(x, y);
}

void PainterContext::AddLineToPoint(double x, double y) {
    if (mPath.elementCount() == 0)
        mPath.moveTo(x, y);
    else
        mPath.lineTo(x, y);
}

void PainterContext::AddArc(double cx, double cy, double radius, double startAngle, double endAngle, bool clockwise) {
    double sweep = endAngle - startAngle;
    const double turn = 2 * std::numbers::pi;
    if (!clockwise) {
        while (sweep < 0)
            sweep += turn;
    } else {
        while (sweep > 0)
            sweep -= turn;
    }
    ArcInPath(mPath, cx, cy, radius, startAngle, sweep);
}

void PainterContext::AddArcToPoint(double x1, double y1, double x2, double y2, double radius) {
    const QPointF p0 = mPath.elementCount() == 0 ? QPointF(x1, y1) : mPath.currentPosition();
    const QPointF p1(x1, y1);
    const QPointF p2(x2, y2);
    const QPointF a = p0 - p1;
    const QPointF b = p2 - p1;
    const double la = std::hypot(a.x(), a.y());
    const double lb = std::hypot(b.x(), b.y());
    const double cross = a.x() * b.y() - a.y() * b.x();
    if (la == 0 || lb == 0 || radius <= 0 || std::abs(cross) < 1e-12) {
        AddLineToPoint(x1, y1);
        return;
    }
    const QPointF ua = a / la;
    const QPointF ub = b / lb;
    const double angle = std::acos(std::clamp(ua.x() * ub.x() + ua.y() * ub.y(), -1.0, 1.0));
    const double toTangent = radius / std::tan(angle / 2);
    const QPointF t1 = p1 + ua * toTangent;
    const QPointF t2 = p1 + ub * toTangent;
    QPointF bisector = ua + ub;
    bisector /= std::hypot(bisector.x(), bisector.y());
    const QPointF centre = p1 + bisector * (radius / std::sin(angle / 2));
    const double start = std::atan2(t1.y() - centre.y(), t1.x() - centre.x());
    double sweep = std::atan2(t2.y() - centre.y(), t2.x() - centre.x()) - start;
    while (sweep > std::numbers::pi)
        sweep -= 2 * std::numbers::pi;
    while (sweep < -std::numbers::pi)
        sweep += 2 * std::numbers::pi;
    AddLineToPoint(t1.x(), t1.y());
    ArcInPath(mPath, centre.x(), centre.y(), radius, start, sweep);
}

void PainterContext::AddEllipseInRect(double x, double y, double width, double height) {
    mPath.addEllipse(QRectF(x, y, width, height));
}

void PainterContext::ClosePath() {
    mPath.closeSubpath();
}

void PainterContext::AddLinesThrough(const std::vector<ContextPoint>& points) {
    // Columns are a raster's own pixels, upright: a page, or a turned line, keeps every point.
    const QTransform device = mPainter.deviceTransform();
    const QPaintEngine* engine = mPainter.paintEngine();
    if (points.empty() || engine == nullptr || engine->type() != QPaintEngine::Raster ||
        device.type() > QTransform::TxScale) {
        GraphicsContext::AddLinesThrough(points);
        return;
    }
    std::vector<ContextPoint> onDevice;
    onDevice.reserve(points.size());
    for (const ContextPoint& point : points) {
        const QPointF mapped = device.map(QPointF(point.x, point.y));
        onDevice.push_back(ContextPoint{mapped.x(), mapped.y()});
    }
    const std::vector<std::size_t> kept = PointsShapingColumns(onDevice);
    mPath.reserve(mPath.elementCount() + static_cast<int>(kept.size()));
    mPath.moveTo(points[kept.front()].x, points[kept.front()].y);
    for (std::size_t i = 1; i < kept.size(); ++i)
        mPath.lineTo(points[kept[i]].x, points[kept[i]].y);
}

const QPen& PainterContext::StrokePen() {
    if (!mStrokePen || mStrokePen->color() != mState.stroke || mStrokePen->widthF() != mState.lineWidth)
        mStrokePen = QPen(mState.stroke, mState.lineWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    return *mStrokePen;
}

bool PainterContext::ClipForThinStroke() {
    // The engine strokes a line one pixel wide straight into a screen's or picture's pixels only
    // under a rectangle clip of the painter's own; without one, each pixel goes through the
    // clipped span path, about four times slower (a table's grid was most of its repaint). A clip
    // on the whole device, within which every drawing falls anyway, changes no pixel. Under a
    // clip already set, a clip of several rectangles, a scale or turn, it is left as it was; so is
    // a line thinner than a pixel, which that path draws otherwise.
    const QPaintEngine* engine = mPainter.paintEngine();
    QPaintDevice* device = mPainter.device();
    if (engine == nullptr || engine->type() != QPaintEngine::Raster || device == nullptr ||
        (mState.lineWidth != 1 && mState.lineWidth != 0) || mPainter.hasClipping() ||
        engine->systemClip().rectCount() > 1)
        return false;
    const QTransform transform = mPainter.combinedTransform();
    if (transform.type() > QTransform::TxTranslate || transform.dx() != std::trunc(transform.dx()) ||
        transform.dy() != std::trunc(transform.dy()) || std::abs(transform.dx()) > 1e6 ||
        std::abs(transform.dy()) > 1e6)
        return false;
    mPainter.setClipRect(QRect(static_cast<int>(-transform.dx()), static_cast<int>(-transform.dy()),
                               device->width(), device->height()));
    return true;
}

void PainterContext::Draw(const QPainterPath& path, bool fill) {
    const QPen pen = StrokePen();
    if (!mState.shadow) {
        // Without a shadow only the antialiasing and the opacity are the path's own, set and put
        // back where they differ: a chart's thousands of ticks would pay as much again for saving
        // and restoring the painter, and its engine taking the pen anew, as for their drawing.
        const bool antialiased = mPainter.testRenderHint(QPainter::Antialiasing);
        const double opacity = mPainter.opacity();
        if (antialiased != mState.antialias)
            mPainter.setRenderHint(QPainter::Antialiasing, mState.antialias);
        if (opacity != mState.alpha)
            mPainter.setOpacity(mState.alpha);
        if (fill) {
            mPainter.fillPath(path, mState.fill);
        } else {
            const bool clipped = ClipForThinStroke();
            mPainter.strokePath(path, pen);
            if (clipped)
                mPainter.setClipping(false);
        }
        if (antialiased != mState.antialias)
            mPainter.setRenderHint(QPainter::Antialiasing, antialiased);
        if (opacity != mState.alpha)
            mPainter.setOpacity(opacity);
        return;
    }
    mPainter.save();
    mPainter.setRenderHint(QPainter::Antialiasing, mState.antialias);
    mPainter.setOpacity(mState.alpha);
    const QColor shade = mState.shadowColor;
    const QTransform device = mPainter.worldTransform();
    auto paintShade = [&](QPainter& painter) {
        if (fill) {
            painter.fillPath(path, shade);
        } else {
            QPen shadePen = pen;
            shadePen.setColor(shade);
            StrokeOnPicture(painter, path, shadePen);
        }
    };
    const double reach = fill ? 0.0 : mState.lineWidth;
    // Drawn once for its shadow and itself where it is opaque and laid plainly over what is
    // there: under a clip or another compositing the picture laid over would be rounded twice.
    const std::function<void(QPainter&)> paintShape = [&](QPainter& painter) {
        if (fill)
            painter.fillPath(path, mState.fill);
        else
            StrokeOnPicture(painter, path, pen);
    };
    const bool opaque = mState.alpha == 1 && (fill ? mState.fill : mState.stroke).alpha() == 255 &&
                        !mPainter.hasClipping() &&
                        mPainter.compositionMode() == QPainter::CompositionMode_SourceOver;
    bool shapeDrawn = false;
    if (PaintBlurredShadow(device, path.boundingRect().adjusted(-reach, -reach, reach, reach), paintShade,
                           opaque ? &paintShape : nullptr, &shapeDrawn)) {
        if (shapeDrawn) {
            mPainter.restore();
            return;
        }
    } else {
        mPainter.setWorldTransform(device *
                                   QTransform::fromTranslate(mState.shadowOffset.x(), mState.shadowOffset.y()));
        paintShade(mPainter);
        mPainter.setWorldTransform(device);
    }
    if (fill)
        mPainter.fillPath(path, mState.fill);
    else
        mPainter.strokePath(path, pen);
    mPainter.restore();
}

void PainterContext::FillPath() {
    Draw(mPath, true);
    mPath = QPainterPath();
}

void PainterContext::StrokePath() {
    Draw(mPath, false);
    mPath = QPainterPath();
}

void PainterContext::ClipToPath() {
    mPainter.setClipPath(mPath, mPainter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    mPath = QPainterPath();
}

void PainterContext::FillRect(double x, double y, double width, double height) {
    QPainterPath path;
    path.addRect(QRectF(x, y, width, height));
    Draw(path, true);
}

void PainterContext::StrokeRect(double x, double y, double width, double height) {
    QPainterPath path;
    path.addRect(QRectF(x, y, width, height));
    Draw(path, false);
}

void PainterContext::DrawLinearGradient(ContextPoint start, ContextPoint end, const std::vector<GradientStop>& stops) {
    if (stops.empty())
        return;
    QLinearGradient gradient(QPointF(start.x, start.y), QPointF(end.x, end.y));
    gradient.setSpread(QGradient::PadSpread);
    for (const GradientStop& stop : stops)
        gradient.setColorAt(std::clamp(stop.position, 0.0, 1.0), ColorOf(stop.red, stop.green, stop.blue, stop.alpha));
    QRectF area;
    if (mPainter.hasClipping()) {
        area = mPainter.clipBoundingRect();
    } else {
        const QPaintDevice* device = mPainter.device();
        area = mPainter.worldTransform().inverted().mapRect(QRectF(0, 0, device->width(), device->height()));
    }
    mPainter.save();
    mPainter.setRenderHint(QPainter::Antialiasing, mState.antialias);
    mPainter.setOpacity(mState.alpha);
    mPainter.fillRect(area, QBrush(gradient));
    mPainter.restore();
}

void PainterContext::SetTextDrawingMode(TextDrawingMode mode) {
    mState.textMode = mode;
}

void PainterContext::ShowTextAtPoint(const std::string& utf8, const TextStyle& style, double x, double y) {
    // Measured once for its font: a text measured and then drawn, as a list's cell is, and drawn
    // again at each paint, is laid out for its width only the first time.
    const double advance = TextAdvance(style, utf8);
    // An empty text draws nothing, nor a shadow.
    if (mState.textMode != TextDrawingMode::Invisible && !utf8.empty()) {
        const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
        const QFont font = FontOfTextStyle(style);
        // Upright whichever way the context's y axis runs, turned with its axes, at their scale.
        const QTransform transform = mPainter.worldTransform();
        const double flip = transform.determinant() < 0 ? -1.0 : 1.0;
        const QTransform onText = QTransform::fromScale(1, flip) * QTransform::fromTranslate(x, y) * transform;
        const QColor color = ColorOf(style.red, style.green, style.blue, style.alpha);
        QPainterPath outline;
        if (mState.textMode == TextDrawingMode::Stroke)
            outline.addText(QPointF(0, 0), font, text);
        // The text, or its shadow, on a painter placed at it.
        const bool stroked = mState.textMode == TextDrawingMode::Stroke;
        const double lineWidth = mState.lineWidth;
        auto draw = [text, font, outline, stroked, lineWidth](QPainter& painter, const QColor& ink) {
            painter.setFont(font);
            if (stroked) {
                painter.strokePath(outline, QPen(ink, lineWidth));
            } else {
                painter.setPen(ink);
                painter.drawText(QPointF(0, 0), text);
            }
        };
        const double reach = stroked ? mState.lineWidth : 0.0;
        const QRectF bounds = QFontMetricsF(font).boundingRect(text).adjusted(-reach, -reach, reach, reach);
        const QPaintEngine* engine = mPainter.paintEngine();
        // Shared only at the device's own pixels, where one blur gives each text's shadow as its own did.
        if (mSharingTextShadow && mState.shadow && mState.shadowBlur > 0 && engine != nullptr &&
            engine->type() == QPaintEngine::Raster && std::abs(std::abs(onText.determinant()) - 1) < 1e-9) {
            mSharedShadowTexts.push_back(SharedShadowText{onText, bounds, draw, color, mState});
        } else {
            mPainter.save();
            mPainter.setRenderHint(QPainter::TextAntialiasing, mState.antialias);
            mPainter.setRenderHint(QPainter::Antialiasing, mState.antialias);
            mPainter.setOpacity(mState.alpha);
            mPainter.setFont(font);
            if (mState.shadow) {
                const auto paintShade = [&](QPainter& painter) { draw(painter, mState.shadowColor); };
                if (!PaintBlurredShadow(onText, bounds, paintShade)) {
                    mPainter.setWorldTransform(onText * QTransform::fromTranslate(mState.shadowOffset.x(),
                                                                                  mState.shadowOffset.y()));
                    draw(mPainter, mState.shadowColor);
                }
            }
            mPainter.setWorldTransform(onText);
            draw(mPainter, color);
            mPainter.restore();
        }
    }
    mTextPosition = ContextPoint{x + advance, y};
}

void PainterContext::BeginSharedTextShadow() {
    mSharingTextShadow = true;
}

void PainterContext::EndSharedTextShadow() {
    mSharingTextShadow = false;
    DrawSharedTextShadow();
}

void PainterContext::DrawSharedTextShadow() {
    const std::vector<SharedShadowText> texts = std::move(mSharedShadowTexts);
    mSharedShadowTexts.clear();
    const State current = mState;
    auto alike = [](const State& a, const State& b) {
        return a.alpha == b.alpha && a.antialias == b.antialias && a.shadowOffset == b.shadowOffset &&
               a.shadowBlur == b.shadowBlur && a.shadowColor == b.shadowColor;
    };
    // Each run of texts whose shadows are alike: one picture of their shadows blurred, laid
    // under them all, then the texts.
    for (std::size_t start = 0, end = 0; start < texts.size(); start = end) {
        end = start + 1;
        while (end < texts.size() && alike(texts[end].state, texts[start].state))
            ++end;
        mState = texts[start].state;
        QRectF area;
        for (std::size_t i = start; i < end; ++i)
            area |= texts[i].onText.mapRect(texts[i].bounds);
        mPainter.save();
        mPainter.setRenderHint(QPainter::TextAntialiasing, mState.antialias);
        mPainter.setRenderHint(QPainter::Antialiasing, mState.antialias);
        mPainter.setOpacity(mState.alpha);
        PaintBlurredShadow(QTransform(), area, [&](QPainter& painter) {
            const QTransform placed = painter.transform();
            for (std::size_t i = start; i < end; ++i) {
                painter.setTransform(texts[i].onText * placed);
                texts[i].draw(painter, mState.shadowColor);
            }
        });
        for (std::size_t i = start; i < end; ++i) {
            mPainter.setWorldTransform(texts[i].onText);
            texts[i].draw(mPainter, texts[i].color);
        }
        mPainter.restore();
    }
    mState = current;
}

ContextSize PainterContext::MeasureText(const std::string& utf8, const TextStyle& style) {
    NullGraphicsContext measuring;
    return measuring.MeasureText(utf8, style);
}

void PainterContext::DrawUpright(const QRectF& rect, const QImage& image) {
    const QRectF onDevice = mPainter.worldTransform().mapRect(rect);
    mPainter.save();
    mPainter.setOpacity(mState.alpha);
    mPainter.resetTransform();
    mPainter.drawImage(onDevice, image);
    mPainter.restore();
}

bool PainterContext::DrawImage(const std::string& name, double x, double y, double width, double height) {
    const QImage image = LoadNamedImage(name);
    if (image.isNull())
        return false;
    DrawUpright(QRectF(x, y, width, height), image);
    return true;
}

void PainterContext::DrawPdfPage(const PdfDocument& document, int page, double x, double y, double width,
                                 double height) {
    QPdfDocument& pdf = document.GetImpl().document;
    if (page < 1 || page > pdf.pageCount())
        return;
    // Rendered at the device's own resolution, so that it is as sharp as the device allows; on
    // paper (a PDF file, a printer) at 300 dots per inch, whatever the device's: a whole page at
    // a printer's 1200 would be half a gigabyte.
    const QRectF onDevice = mPainter.worldTransform().mapRect(QRectF(x, y, width, height));
    double fine = 1;
    if (const QPaintEngine* engine = mPainter.paintEngine();
        engine != nullptr && (engine->type() == QPaintEngine::Pdf || mPainter.device()->devType() == QInternal::Printer))
        fine = kPaperDotsPerInch / std::max(1, mPainter.device()->logicalDpiX());
    const QSize pixels(std::max(1, static_cast<int>(std::ceil(onDevice.width() * fine))),
                       std::max(1, static_cast<int>(std::ceil(onDevice.height() * fine))));
    const QImage rendered = pdf.render(page - 1, pixels);
    if (!rendered.isNull())
        DrawUpright(QRectF(x, y, width, height), rendered);
}

void PainterContext::DrawBitmap(const Image& image, const ContextRect& from, const ContextRect& to, double opacity,
                                ImageCompositing compositing) {
    if (image.IsNull())
        return;
    const QRectF onDevice = mPainter.worldTransform().mapRect(QRectF(to.x, to.y, to.width, to.height));
    mPainter.save();
    mPainter.setOpacity(mState.alpha * opacity);
    mPainter.setCompositionMode(compositing == ImageCompositing::Copy ? QPainter::CompositionMode_Source
                                                                      : QPainter::CompositionMode_SourceOver);
    mPainter.resetTransform();
    mPainter.drawImage(onDevice, image.GetImpl().image, QRectF(from.x, from.y, from.width, from.height));
    mPainter.restore();
}

QImage LoadNamedImage(const std::string& name) {
    static QHash<QString, QImage> cache;
    QString base = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    const qsizetype dot = base.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        base.truncate(dot);
    if (base.isEmpty() || base.contains(QLatin1Char('/')))
        return {};
    const auto found = cache.constFind(base);
    if (found != cache.constEnd())
        return *found;
    QImage image(QStringLiteral(":/images/") + base + QStringLiteral(".png"));
    cache.insert(base, image);
    return image;
}

namespace {

PaintTap& Tap() {
    static PaintTap tap;
    return tap;
}

// The painter's context, kept by the tee that sends every call to it and to the tap's.
class TappedContext final : public TeeGraphicsContext {
public:
    TappedContext(std::unique_ptr<GraphicsContext> first, GraphicsContext& second)
        : TeeGraphicsContext(*first, second), mFirst(std::move(first)) {}

private:
    std::unique_ptr<GraphicsContext> mFirst;
};

ShortenedTextListener& Listener() {
    static ShortenedTextListener listener;
    return listener;
}

// A widget's context: the texts its drawing shortens are told with the widget.
class WidgetPaintContext final : public PainterContext {
public:
    WidgetPaintContext(QPainter& painter, QWidget* widget) : PainterContext(painter), mWidget(widget) {}

    void TextShortened(const std::string& utf8, bool marked) override {
        if (Listener() && mWidget != nullptr)
            Listener()(mWidget, utf8, marked);
    }

private:
    QWidget* mWidget;
};

}  // namespace

std::unique_ptr<GraphicsContext> MakeWidgetPaintContext(QPainter& painter, QWidget* widget) {
    auto context = std::make_unique<WidgetPaintContext>(painter, widget);
    if (Tap()) {
        if (GraphicsContext* tapped = Tap()(widget))
            return std::make_unique<TappedContext>(std::move(context), *tapped);
    }
    return context;
}

void SetPaintTap(PaintTap tap) {
    Tap() = std::move(tap);
}

ShortenedTextListener ListenToShortenedTexts(ShortenedTextListener listener) {
    std::swap(Listener(), listener);
    return listener;
}

void NullGraphicsContext::ShowTextAtPoint(const std::string& utf8, const TextStyle& style, double x, double y) {
    mTextPosition = ContextPoint{x + MeasureText(utf8, style).width, y};
}

// Kept with the fonts: a chart measures thousands of labels, many of them alike, at each drawing.
ContextSize NullGraphicsContext::MeasureText(const std::string& utf8, const TextStyle& style) {
    return ContextSize{TextAdvance(style, utf8), TextLineHeight(style)};
}

}  // namespace platform
