#pragma once
// The graphics context over a QPainter (inside platform/ only): a widget's during its paint
// event, a picture's (drawing outside a paint event), or one page of a PDF file or print job.

#include "platform/graphics/GraphicsContext.h"

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QPen>
#include <QPointF>
#include <QTransform>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QPainter;
class QPaintDevice;
class QWidget;

namespace platform {

class PainterContext : public GraphicsContext {
public:
    // Draws through the painter as it stands (its transform is the context's starting one).
    explicit PainterContext(QPainter& painter);
    ~PainterContext() override;

    void SaveState() override;
    void RestoreState() override;
    void TranslateCTM(double tx, double ty) override;
    void ScaleCTM(double sx, double sy) override;
    void RotateCTM(double radians) override;
    void SetFillColor(double red, double green, double blue, double alpha) override;
    void SetStrokeColor(double red, double green, double blue, double alpha) override;
    void SetAlpha(double alpha) override;
    void SetLineWidth(double width) override;
    void SetShouldAntialias(bool on) override;
    void SetShadow(double dx, double dy, double blur, bool withColor) override;
    void SetShadowWithColor(double dx, double dy, double blur, double red, double green, double blue,
                            double alpha) override;
    void BeginPath() override;
    void MoveToPoint(double x, double y) override;
    void AddLineToPoint(double x, double y) override;
    void AddArc(double cx, double cy, double radius, double startAngle, double endAngle, bool clockwise) override;
    void AddArcToPoint(double x1, double y1, double x2, double y2, double radius) override;
    void AddEllipseInRect(double x, double y, double width, double height) override;
    void ClosePath() override;
    void AddLinesThrough(const std::vector<ContextPoint>& points) override;
    void FillPath() override;
    void StrokePath() override;
    void ClipToPath() override;
    void FillRect(double x, double y, double width, double height) override;
    void StrokeRect(double x, double y, double width, double height) override;
    void DrawLinearGradient(ContextPoint start, ContextPoint end, const std::vector<GradientStop>& stops) override;
    void SetTextDrawingMode(TextDrawingMode mode) override;
    void ShowTextAtPoint(const std::string& utf8, const TextStyle& style, double x, double y) override;
    void BeginSharedTextShadow() override;
    void EndSharedTextShadow() override;
    ContextPoint GetTextPosition() const override { return mTextPosition; }
    ContextSize MeasureText(const std::string& utf8, const TextStyle& style) override;
    bool DrawImage(const std::string& name, double x, double y, double width, double height) override;
    void DrawPdfPage(const PdfDocument& document, int page, double x, double y, double width, double height) override;
    void DrawBitmap(const Image& image, const ContextRect& from, const ContextRect& to, double opacity,
                    ImageCompositing compositing) override;

private:
    // The shadow of what `paint` draws within `bounds` (world coordinates), blurred, on a
    // raster device; false where it is drawn sharp (no blur, pages). Given `shape` (the same
    // drawing in its own opaque colour), a screen's shadow is made from the shape drawn once,
    // which is then laid over it: `shapeDrawn` says so.
    bool PaintBlurredShadow(const QTransform& world, const QRectF& bounds,
                            const std::function<void(QPainter&)>& paint,
                            const std::function<void(QPainter&)>* shape = nullptr, bool* shapeDrawn = nullptr);

    struct State {
        QColor fill = Qt::black;
        QColor stroke = Qt::black;
        double alpha = 1;
        double lineWidth = 1;
        bool antialias = true;
        bool shadow = false;
        QPointF shadowOffset;
        double shadowBlur = 0;
        QColor shadowColor{0, 0, 0, 85};
        TextDrawingMode textMode = TextDrawingMode::Fill;
    };

    void Draw(const QPainterPath& path, bool fill);
    // Clips the painter to its whole device where that lets a thin stroke be drawn fast; true
    // when it did, and the clip is to be put off after the stroke.
    bool ClipForThinStroke();
    // The pen of the state's stroke, the same one while its colour and width stay: the engine
    // takes a pen it has just had without working it out again.
    const QPen& StrokePen();
    void DrawUpright(const QRectF& rect, const QImage& image);

    QPainter& mPainter;
    State mState;
    std::vector<State> mSaved;
    // A text waiting for the shadow it shares: where it stands on the device, its box there, how
    // its shadow and itself are drawn (on a painter placed at it), and the state it came with.
    struct SharedShadowText {
        QTransform onText;
        QRectF bounds;
        std::function<void(QPainter&, const QColor&)> draw;
        QColor color;
        State state;
    };
    void DrawSharedTextShadow();

    QPainterPath mPath;
    std::optional<QPen> mStrokePen;
    ContextPoint mTextPosition;
    bool mSharingTextShadow = false;
    std::vector<SharedShadowText> mSharedShadowTexts;
};

// The image of that name among the application's images (":/images/<base>.png", the name's
// extension ignored); a null image when there is none.
QImage LoadNamedImage(const std::string& name);

// The context a widget paints through. Tests may tap it: the tap's context then receives every
// call as well, the widget still drawing as usual.
std::unique_ptr<GraphicsContext> MakeWidgetPaintContext(QPainter& painter, QWidget* widget);
using PaintTap = std::function<GraphicsContext*(QWidget* widget)>;
void SetPaintTap(PaintTap tap);

// Who hears of the texts a widget's drawing shortened to fit (GraphicsContext::TextShortened),
// with the widget; nobody unless set. Setting one gives back the one there was.
using ShortenedTextListener = std::function<void(QWidget* widget, const std::string& utf8, bool marked)>;
ShortenedTextListener ListenToShortenedTexts(ShortenedTextListener listener);

}  // namespace platform
