#pragma once
// What a widget carries as a view of ours (inside platform/ only): its frame in its superview's
// bounds, autoresizing mask, bounds origin and scale, frame observer and overlay drawing.

#include "platform/graphics/qt/PainterContext.h"
#include "platform/views/PlatformView.h"

#include <QObject>
#include <QPicture>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPainter;
class QWidget;

namespace platform {

class ViewState : public QObject {
public:
    explicit ViewState(QWidget* widget);
    ~ViewState() override;

    QWidget* widget;
    PlatformView view;
    std::optional<QRectF> frame;
    std::uint32_t mask = 0;
    // A controller owns the widget (so a superview going away must leave it alone).
    bool controlled = false;
    // Hidden by the framework (kept while the view is out of every window).
    bool hidden = false;
    QPointF boundsOrigin;
    QSizeF scale{1, 1};
    // The font size the widget had before a scale changed it.
    std::optional<double> basePointSize;
    int basePixelSize = -1;
    // Told when the frame changed, by whatever means.
    std::function<void()> frameObserver;
    // Told when the bounds origin changed.
    std::function<void()> boundsObserver;

    // Overlay drawing.
    std::vector<QPicture> pictures;
    // Inside the widget's paint event, where it cannot be repainted again at once.
    bool painting = false;
    int focusLocks = 0;
    std::unique_ptr<QPicture> picture;
    std::unique_ptr<QPainter> painter;
    std::unique_ptr<PainterContext> context;
};

ViewState& StateOf(QWidget* widget);
ViewState* FindState(const QWidget* widget);

// The frame in the superview's bounds: the one set, else the geometry mapped back.
QRectF LogicalFrame(const QWidget* widget);
// Sets the frame: places the widget, resizes its subviews by their masks, tells the observer.
void SetLogicalFrame(QWidget* widget, const QRectF& frame);
// The bounds size (frame size over the view's scale).
QSizeF BoundsSize(const QWidget* widget);
// The product of the scales of the widget and its ancestors: widget pixels per bounds unit.
QSizeF TotalScale(const QWidget* widget);
// Bounds coordinates of a point in widget pixels, and back.
QPointF WidgetToBounds(const QWidget* widget, QPointF point);
QPointF BoundsToWidget(const QWidget* widget, QPointF point);
// Places every subview again (after the bounds origin or a scale changed), down the tree.
void PlaceSubviews(QWidget* widget);
// Resizes the subviews by their masks, from the old bounds size to the new.
void ResizeSubviews(QWidget* widget, QSizeF oldSize, QSizeF newSize);
// Sets the bounds origin: places the subviews again, tells the bounds observer, repaints.
void SetBoundsOrigin(QWidget* widget, QPointF origin);
// Sets up the painter for drawing in the widget's bounds (origin and scale).
void ApplyBoundsTransform(const QWidget* widget, QPainter& painter);
// Draws what was drawn outside the paint event; the painter set up for the bounds.
void PaintOverlay(QWidget* widget, QPainter& painter);

}  // namespace platform
