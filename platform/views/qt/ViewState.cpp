/*
 * Keeps a view's frame in its superview's unscaled units and derives the Qt geometry from it, so
 * rounding to pixels never feeds back into a stored frame. Setting a frame places the widget, then
 * resizes its subviews by their masks, which sets their frames in turn and so works down the tree.
 * Moving the bounds origin only places the subviews again and leaves their frames as they are.
 * Widgets sized by Qt have no stored frame, and an event filter passes their resizes on to the
 * subviews.
 */
#include "platform/views/qt/ViewState.h"

#include <QEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

constexpr char kStateProperty[] = "qlrViewState";

// A widget with a stored frame has its subviews resized by SetLogicalFrame. The event filter must
// skip it, or the same change would be spread twice.
bool IsManaged(const QWidget* widget) {
    const ViewState* state = FindState(widget);
    return state != nullptr && state->frame.has_value();
}

// Views placed by Qt (a window, a scroll area's viewport) tell their subviews of a new size.
class SubviewResizer final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            const auto* resize = static_cast<QResizeEvent*>(event);
            // The first resize of a widget may carry an invalid old size, which gives no change to
            // spread.
            if (!IsManaged(widget) && resize->oldSize().isValid()) {
                const QSizeF scale = TotalScale(widget);
                // Events count in pixels, masks work in bounds units: 300 pixels under a total
                // scale of 2 are 150 units.
                const QSizeF from(resize->oldSize().width() / scale.width(), resize->oldSize().height() / scale.height());
                const QSizeF to(resize->size().width() / scale.width(), resize->size().height() / scale.height());
                ResizeSubviews(widget, from, to);
            }
        }
        return false;
    }
};

SubviewResizer& Resizer() {
    // Never deleted, so it outlives the widgets it watches.
    static SubviewResizer* resizer = new SubviewResizer;
    return *resizer;
}

// Spreads the superview's change over the flexible parts of one axis, in proportion to their
// current lengths (evenly when they are all 0).
void ResizeAxis(double& position, double& length, double oldSuper, double newSuper, bool flexibleMin,
                bool flexibleLength, bool flexibleMax) {
    const double delta = newSuper - oldSuper;
    const int count = int(flexibleMin) + int(flexibleLength) + int(flexibleMax);
    if (delta == 0 || count == 0)
        return;
    // Both margins are taken before position changes, so each share comes from the old layout.
    // With a superview going from 100 to 140, position 10, length 60 and both margins flexible,
    // the margins are 10 and 30: position gains 40 * 10 / 40 = 10, and the far margin takes the
    // other 30 by itself.
    const double minMargin = position;
    const double maxMargin = oldSuper - position - length;
    const double sum = (flexibleMin ? minMargin : 0) + (flexibleLength ? length : 0) + (flexibleMax ? maxMargin : 0);
    auto share = [&](double part) { return sum != 0 ? delta * part / sum : delta / count; };
    if (flexibleMin)
        position += share(minMargin);
    if (flexibleLength)
        length += share(length);
}

void Place(QWidget* widget) {
    ViewState* state = FindState(widget);
    if (state == nullptr || !state->frame)
        return;
    QWidget* parent = widget->parentWidget();
    // The scale is the parent's total, so a view's own scale affects its subviews but not its own
    // geometry or font.
    const QSizeF scale = parent ? TotalScale(parent) : QSizeF(1, 1);
    const ViewState* parentState = parent ? FindState(parent) : nullptr;
    const QPointF origin = parentState ? parentState->boundsOrigin : QPointF();
    const QRectF& frame = *state->frame;
    // A frame at x 30 in a parent with bounds origin 10 and scale 2 lands at pixel 40. Negative
    // sizes become 0.
    const QRect geometry(static_cast<int>(std::lround((frame.x() - origin.x()) * scale.width())),
                         static_cast<int>(std::lround((frame.y() - origin.y()) * scale.height())),
                         static_cast<int>(std::lround(std::max(0.0, frame.width() * scale.width()))),
                         static_cast<int>(std::lround(std::max(0.0, frame.height() * scale.height()))));
    if (widget->geometry() != geometry)
        widget->setGeometry(geometry);
    // Under a scale the widget's text follows; back at 1 it gets its own size again exactly.
    const bool scaled = scale != QSizeF(1, 1);
    // The base size is taken once, before the first scaling, and later sizes are computed from it.
    // Scales therefore do not compound: a 12-point font is 24 at scale 2 and then 18 at 1.5. A
    // font set in pixels stays in pixels.
    if (scaled && !state->basePointSize && state->basePixelSize < 0) {
        const QFont font = widget->font();
        if (font.pixelSize() > 0)
            state->basePixelSize = font.pixelSize();
        else
            state->basePointSize = font.pointSizeF();
    }
    if (state->basePointSize || state->basePixelSize > 0) {
        QFont font = widget->font();
        if (state->basePixelSize > 0)
            font.setPixelSize(std::max(1, static_cast<int>(std::lround(state->basePixelSize * scale.height()))));
        else
            font.setPointSizeF(*state->basePointSize * scale.height());
        if (font != widget->font())
            widget->setFont(font);
    }
}

}  // namespace

// The widget is the QObject parent, so the state is deleted along with it.
ViewState::ViewState(QWidget* w) : QObject(w), widget(w), view(w) {}

ViewState::~ViewState() = default;

ViewState& StateOf(QWidget* widget) {
    if (ViewState* state = FindState(widget))
        return *state;
    auto* state = new ViewState(widget);
    // The property is a bare pointer for FindState to look up; it owns nothing.
    widget->setProperty(kStateProperty, QVariant::fromValue(static_cast<void*>(state)));
    return *state;
}

ViewState* FindState(const QWidget* widget) {
    if (widget == nullptr)
        return nullptr;
    const QVariant value = widget->property(kStateProperty);
    return value.isValid() ? static_cast<ViewState*>(value.value<void*>()) : nullptr;
}

QRectF LogicalFrame(const QWidget* widget) {
    if (const ViewState* state = FindState(widget); state && state->frame)
        return *state->frame;
    const QWidget* parent = widget->parentWidget();
    const QRect geometry = widget->geometry();
    if (parent == nullptr)
        return QRectF(geometry);
    const QSizeF scale = TotalScale(parent);
    const QPointF topLeft = WidgetToBounds(parent, QPointF(geometry.topLeft()));
    return QRectF(topLeft, QSizeF(geometry.width() / scale.width(), geometry.height() / scale.height()));
}

QSizeF BoundsSize(const QWidget* widget) {
    const QRectF frame = LogicalFrame(widget);
    const ViewState* state = FindState(widget);
    const QSizeF scale = state ? state->scale : QSizeF(1, 1);
    // A frame 200 wide on a view with scale 2 shows 100 bounds units.
    return QSizeF(frame.width() / scale.width(), frame.height() / scale.height());
}

void SetLogicalFrame(QWidget* widget, const QRectF& frame) {
    ViewState& state = StateOf(widget);
    // The old frame and bounds size have to be read before state.frame is replaced, since both
    // functions prefer the stored frame.
    const QRectF old = LogicalFrame(widget);
    const QSizeF oldBounds = BoundsSize(widget);
    // A parent sized by Qt reports its resizes only through this filter. Installing it again for a
    // further subview does not make it run twice.
    if (widget->parentWidget())
        widget->parentWidget()->installEventFilter(&Resizer());
    state.frame = frame;
    Place(widget);
    const QSizeF newBounds = BoundsSize(widget);
    if (newBounds != oldBounds)
        ResizeSubviews(widget, oldBounds, newBounds);
    // The observer runs last, when the widget and its subviews already have their new places.
    if (old != frame && state.frameObserver)
        state.frameObserver();
}

QSizeF TotalScale(const QWidget* widget) {
    QSizeF total(1, 1);
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        if (const ViewState* state = FindState(w))
            total = QSizeF(total.width() * state->scale.width(), total.height() * state->scale.height());
    }
    return total;
}

QPointF WidgetToBounds(const QWidget* widget, QPointF point) {
    const QSizeF scale = TotalScale(widget);
    const ViewState* state = FindState(widget);
    const QPointF origin = state ? state->boundsOrigin : QPointF();
    return QPointF(point.x() / scale.width() + origin.x(), point.y() / scale.height() + origin.y());
}

QPointF BoundsToWidget(const QWidget* widget, QPointF point) {
    const QSizeF scale = TotalScale(widget);
    const ViewState* state = FindState(widget);
    const QPointF origin = state ? state->boundsOrigin : QPointF();
    return QPointF((point.x() - origin.x()) * scale.width(), (point.y() - origin.y()) * scale.height());
}

void PlaceSubviews(QWidget* widget) {
    for (QObject* child : widget->children()) {
        if (!child->isWidgetType())
            continue;
        auto* subview = static_cast<QWidget*>(child);
        // A child window is placed on the screen, not in its parent's bounds.
        if (subview->isWindow())
            continue;
        Place(subview);
        // Deeper levels need placing too, because their geometry and font depend on the scales of
        // all ancestors.
        PlaceSubviews(subview);
    }
}

void ResizeSubviews(QWidget* widget, QSizeF oldSize, QSizeF newSize) {
    for (QObject* child : widget->children()) {
        if (!child->isWidgetType())
            continue;
        auto* subview = static_cast<QWidget*>(child);
        const ViewState* state = FindState(subview);
        // An empty mask means a fixed position and size, so the frame stays as it is.
        if (state == nullptr || state->mask == 0 || subview->isWindow())
            continue;
        const std::uint32_t mask = state->mask;
        QRectF frame = LogicalFrame(subview);
        double x = frame.x();
        double width = frame.width();
        double y = frame.y();
        double height = frame.height();
        ResizeAxis(x, width, oldSize.width(), newSize.width(), mask & autoresizing::kMinXMargin,
                   mask & autoresizing::kWidthSizable, mask & autoresizing::kMaxXMargin);
        ResizeAxis(y, height, oldSize.height(), newSize.height(), mask & autoresizing::kMinYMargin,
                   mask & autoresizing::kHeightSizable, mask & autoresizing::kMaxYMargin);
        // Going through SetLogicalFrame carries the change to deeper subviews and tells the
        // subview's observer.
        SetLogicalFrame(subview, QRectF(x, y, width, height));
    }
}

void SetBoundsOrigin(QWidget* widget, QPointF origin) {
    ViewState& state = StateOf(widget);
    if (state.boundsOrigin == origin)
        return;
    state.boundsOrigin = origin;
    PlaceSubviews(widget);
    widget->update();
    if (state.boundsObserver)
        state.boundsObserver();
}

void ApplyBoundsTransform(const QWidget* widget, QPainter& painter) {
    const QSizeF scale = TotalScale(widget);
    const ViewState* state = FindState(widget);
    const QPointF origin = state ? state->boundsOrigin : QPointF();
    // The last transform added applies first to a point: the origin is subtracted, then the result
    // scaled, just as BoundsToWidget does.
    painter.scale(scale.width(), scale.height());
    painter.translate(-origin.x(), -origin.y());
}

void PaintOverlay(QWidget* widget, QPainter& painter) {
    const ViewState* state = FindState(widget);
    if (state == nullptr)
        return;
    for (const QPicture& picture : state->pictures)
        painter.drawPicture(0, 0, picture);
}

}  // namespace platform
