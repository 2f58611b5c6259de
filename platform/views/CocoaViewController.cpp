/*
 * Ties a framework pane to a Qt widget: the controller holds the widget and the pane, and the
 * custom view turns Qt's paint, mouse, key and tooltip events into pane calls. Positions are
 * converted from widget pixels to the view's bounds, which take in the scale and the scrolled
 * origin, before the pane sees them. Neither side may outlive the other unnoticed, so the
 * controller watches its widget through a guarded pointer and clears the widget's links back to
 * itself when it goes. Handlers may destroy the view they are called from, which the press and key
 * paths allow for.
 */
#include "platform/views/CocoaViewController.h"

#include "platform/graphics/qt/PainterContext.h"
#include "platform/input/EventBridge.h"
#include "platform/text/StringBridge.h"
#include "platform/views/CocoaWindowController.h"
#include "platform/views/Desktop.h"
#include "platform/views/qt/CocoaCustomView.h"
#include "platform/views/qt/HandlerGuard.h"
#include "platform/views/qt/ViewSnapshotImpl.h"
#include "platform/views/qt/ViewState.h"

#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyleHints>
#include <QToolTip>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace platform {

namespace {

constexpr std::chrono::milliseconds kIdleInterval{100};

// Takes the views that other controllers own out of the widget, however deep, leaving what is
// inside those views as it is.
void TakeOutControlledViews(QWidget* widget) {
    // A copy of the list, because taking a view out of its parent changes the parent's own list
    // during the walk.
    const QObjectList children = widget->children();
    for (QObject* child : children) {
        if (!child->isWidgetType())
            continue;
        auto* subview = static_cast<QWidget*>(child);
        // A controlled view is taken out whole and not searched; the walk goes deeper only through
        // views that no controller owns.
        if (const ViewState* state = FindState(subview); state && state->controlled)
            PlatformView::For(subview)->RemoveFromSuperview();
        else
            TakeOutControlledViews(subview);
    }
}

}  // namespace

struct CocoaViewController::Impl {
    // Turns null when Qt deletes the widget along with its parent, so the destructor does not
    // delete it twice.
    QPointer<QWidget> widget;
};

CocoaViewController::CocoaViewController() : mImpl(std::make_unique<Impl>()) {}

CocoaViewController::CocoaViewController(PaneClient* pane) : CocoaViewController() {
    mPane = pane;
}

CocoaViewController::~CocoaViewController() {
    // Cleared first, so a frame change or an idle tick during the teardown finds no pane to call.
    mPane = nullptr;
    mLastEvent.reset();
    StopTimer();
    if (QWidget* widget = mImpl->widget) {
        if (ViewState* state = FindState(widget)) {
            // The observer captured this controller and the widget may live on in its window, so
            // it has to go now.
            state->frameObserver = nullptr;
            state->controlled = false;
        }
        if (auto* custom = dynamic_cast<CocoaCustomView*>(widget)) {
            // The custom view keeps plain pointers to both and would still use them on the next
            // event.
            custom->SetController(nullptr);
            custom->SetPane(nullptr);
        }
        // A view in a window stays there; one outside every window goes with its controller, but
        // the views of other controllers in it (also inside its own inner views) stay with theirs.
        if (widget->parentWidget() == nullptr) {
            // Must come before the delete, since deleting a QWidget deletes its children too.
            TakeOutControlledViews(widget);
            delete widget;
        }
    }
}

PlatformView* CocoaViewController::GetView() const {
    return PlatformView::For(mImpl->widget);
}

QWidget* CocoaViewController::GetWidget() const {
    return mImpl->widget;
}

void CocoaViewController::SetView(QWidget* widget) {
    mImpl->widget = widget;
    ViewState& state = StateOf(widget);
    state.controlled = true;
    // From here on a frame change reported for the widget arrives in FrameChanged; the destructor
    // removes this link.
    state.frameObserver = [this] { FrameChanged(); };
}

void CocoaViewController::SetCPPane(PaneClient* pane) {
    // The idle timer has nobody to serve without a pane. Setting a pane again does not restart it.
    if (pane == nullptr)
        StopTimer();
    mPane = pane;
}

void CocoaViewController::StartTimer() {
    // Drops a running timer first, so calling this twice still leaves a single one.
    StopTimer();
    TimerTarget& target = *this;
    mTimer = std::make_unique<RunLoopTimer>(target, kIdleInterval, true);
}

void CocoaViewController::StopTimer() {
    mTimer.reset();
}

void CocoaViewController::SpendIdleTime() {
    if (mPane != nullptr)
        Guarded("temps libre de la vue", [&] { mPane->PaneIdle(); });
}

void CocoaViewController::FrameChanged() {
    if (mPane == nullptr || !mImpl->widget)
        return;
    const QRectF frame = LogicalFrame(mImpl->widget);
    Guarded("changement de cadre", [&] {
        // Fractions are cut off, not rounded: a frame 120.7 wide is told as 120.
        mPane->PaneFrameChanged(static_cast<int>(frame.width()), static_cast<int>(frame.height()));
    });
}

CocoaCustomViewController::CocoaCustomViewController(PaneClient* pane) : CocoaViewController(pane) {}

CocoaCustomViewController::CocoaCustomViewController(PaneClient* view, const ViewRect& frame)
    : CocoaViewController(view) {
    mCustomView = new CocoaCustomView(this, view);
    SetView(mCustomView);
    SetLogicalFrame(mCustomView, QRectF(frame.x, frame.y, frame.width, frame.height));
}

CocoaCustomViewController::~CocoaCustomViewController() = default;

void CocoaCustomViewController::SetCPPane(PaneClient* pane) {
    CocoaViewController::SetCPPane(pane);
    // The view holds its own copy of the pane pointer, so it has to be told as well as the base.
    if (QWidget* widget = GetWidget())
        static_cast<CocoaCustomView*>(widget)->SetPane(pane);
}

void CocoaCustomViewController::SetHandleMouseDown(bool handle) {
    if (QWidget* widget = GetWidget())
        static_cast<CocoaCustomView*>(widget)->SetHandleMouseDown(handle);
}

void CocoaCustomViewController::SetHandleMouseMoved(bool handle) {
    if (QWidget* widget = GetWidget())
        static_cast<CocoaCustomView*>(widget)->SetHandleMouseMoved(handle);
}

CocoaContainerViewController::CocoaContainerViewController(PaneClient* container, const ViewRect& frame)
    : CocoaCustomViewController(container) {
    mCustomView = new CocoaContainerView(this, container);
    SetView(mCustomView);
    SetLogicalFrame(mCustomView, QRectF(frame.x, frame.y, frame.width, frame.height));
}

// The widgets.

std::int16_t ClickCounter::Press(Qt::MouseButton button, QPointF at, bool doubleClick) {
    // Qt reports a double click itself but sends the third press as an ordinary one, so longer
    // runs are counted here. Press, double click, then a press in time and close by give 1, 2, 3.
    // A plain press after a single one starts again at 1, since Qt has already judged that it was
    // not a double.
    const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    const int distance = QGuiApplication::styleHints()->startDragDistance();
    if (doubleClick) {
        mCount = 2;
    } else if (mLast.isValid() && mLast.elapsed() <= interval && button == mButton && mCount >= 2 &&
               (at - mAt).manhattanLength() <= distance) {
        ++mCount;
    } else {
        mCount = 1;
    }
    // Time and place are measured from the latest press, not from the first of the run.
    mLast.start();
    mButton = button;
    mAt = at;
    return mCount;
}

EnvironmentFrame PressFrame(const QWidget* view) {
    const QRectF frame = LogicalFrame(view);
    return EnvironmentFrame{0, 0, Truncated(frame.height()), Truncated(frame.width()), true};
}

CocoaCustomView::CocoaCustomView(CocoaViewController* controller, PaneClient* pane)
    : mController(controller), mPane(pane) {
    // Without tracking, Qt sends movements only while a button is down, and the cursor and help
    // areas could not follow the mouse.
    setMouseTracking(true);
}

bool CocoaCustomView::AcceptsFirstResponder() {
    return mPane != nullptr && GuardedResult("premier répondant", false, [&] { return mPane->PaneAcceptsFocus(); });
}

bool CocoaCustomView::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::Polish:
    case QEvent::Show:
        // Asked again at each polish and show, since the pane's answer may change; between these
        // the last policy stands.
        setFocusPolicy(AcceptsFirstResponder() ? Qt::StrongFocus : Qt::NoFocus);
        break;
    case QEvent::ToolTip:
        ShowToolTip(event);
        return true;
    default:
        break;
    }
    return QWidget::event(event);
}

void CocoaCustomView::DrawContent(QPainter&, GraphicsContext& context) {
    if (mPane == nullptr)
        return;
    const QRectF frame = LogicalFrame(this);
    // The pane is called once for each dirty rectangle, with the full size of the view every time.
    for (const ShortRect& update : mPaintUpdates)
        mPane->PaneDrawPart(context, Truncated(frame.width()), Truncated(frame.height()), true, update);
}

void CocoaCustomView::paintEvent(QPaintEvent* event) {
    ViewState& state = StateOf(this);
    state.painting = true;
    QPainter painter(this);
    {
        // The inner block ends the context's life before the painter is used again for the
        // overlay.
        std::unique_ptr<GraphicsContext> context = MakeWidgetPaintContext(painter, this);
        const QSizeF scale = TotalScale(this);
        // The dirty parts of the widget, in the bounds: only they reach the screen. A few apart (a
        // cell and the totals adding it up) are drawn each alone; many, as the one rectangle
        // around them.
        constexpr int kApart = 8;
        const QRegion& region = event->region();
        // Bounds are limited to the 16-bit range before the conversion, so a far scroll position
        // cannot wrap round.
        const auto bound = [](double value) { return Truncated(std::clamp(value, -32768.0, 32767.0)); };
        mPaintUpdates.clear();
        const auto keep = [&](const QRect& dirty) {
            // Pixels are divided by the scale and moved by the origin, in the order top, left,
            // bottom, right. Rounding down at the start and up at the end covers the units touched
            // in part: at scale 2 and origin 10, pixels 5 to 9 become 12.5 to 14.5, kept as 12 to
            // 15.
            mPaintUpdates.push_back(
                ShortRect{bound(std::floor(dirty.y() / scale.height() + state.boundsOrigin.y())),
                          bound(std::floor(dirty.x() / scale.width() + state.boundsOrigin.x())),
                          bound(std::ceil((dirty.y() + dirty.height()) / scale.height() + state.boundsOrigin.y())),
                          bound(std::ceil((dirty.x() + dirty.width()) / scale.width() + state.boundsOrigin.x()))});
        };
        if (region.rectCount() > kApart) {
            keep(region.boundingRect());
        } else {
            for (const QRect& dirty : region)
                keep(dirty);
        }
        context->SaveState();
        // Scale before translation, so a bounds point lands at (point - origin) * scale, the
        // reverse of the conversion above: 12 with origin 10 and scale 2 falls on pixel 4.
        context->ScaleCTM(scale.width(), scale.height());
        context->TranslateCTM(-state.boundsOrigin.x(), -state.boundsOrigin.y());
        Guarded("dessin de la vue", [&] { DrawContent(painter, *context); });
        context->RestoreState();
    }
    // The content's transform is gone by now, so the overlay sets its own and is drawn on top.
    painter.save();
    ApplyBoundsTransform(this, painter);
    PaintOverlay(this, painter);
    painter.restore();
    state.painting = false;
}

void CocoaCustomView::Press(QMouseEvent* event, bool doubleClick) {
    const Qt::MouseButton button = event->button();
    if (button != Qt::LeftButton && button != Qt::RightButton) {
        // Ignoring the event lets Qt offer it to the parent widget.
        event->ignore();
        return;
    }
    // Counted before the early exits, so a press that is handed up still takes its place in the
    // run of clicks.
    const std::int16_t count = mClicks.Press(button, event->globalPosition(), doubleClick);
    if (mPane == nullptr)
        return;
    // With this flag set, left presses belong to the superview; right presses are still handled
    // here.
    if (button == Qt::LeftButton && mHandleMouseDown) {
        event->ignore();
        return;
    }
    PlatformView* view = PlatformView::For(this);
    // A successful lock must be matched by UnlockFocus below, unless the click destroys the view.
    if (!view->LockFocusIfCanDraw())
        return;
    const QPointF point = WidgetToBounds(this, event->position());
    const std::uint16_t modifiers = KeyModifier(*event);
    const std::int16_t number = button == Qt::LeftButton ? 1 : 2;
    QPointer<CocoaCustomView> alive(this);
    // Stored before the pane is called, so the controller already has this click while the handler
    // runs. A right click is forgotten afterwards, a left one stays.
    if (mController != nullptr)
        mController->SetLastEvent(ViewEvent{number, point.x(), point.y(), count, modifiers});
    Guarded("clic dans la vue", [&] {
        mPane->PaneClick(view->GetFocusedContext(), PressFrame(this), Truncated(point.x()), Truncated(point.y()),
                         number, count, modifiers);
    });
    // If the handler destroyed the view, neither its members nor the platform view may be used any
    // more.
    if (!alive)
        return;
    view->UnlockFocus();
    if (number == 2) {
        if (mController != nullptr)
            mController->SetLastEvent(std::nullopt);
    } else {
        view->SetNeedsDisplay();
    }
}

void CocoaCustomView::mousePressEvent(QMouseEvent* event) {
    Press(event, false);
}

void CocoaCustomView::mouseDoubleClickEvent(QMouseEvent* event) {
    Press(event, true);
}

void CocoaCustomView::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() != Qt::NoButton) {
        // Movements with a button down are not tracked here; ignoring them sends them up to the
        // parent.
        event->ignore();
        return;
    }
    // In a framework window the window walks every movement from its main view.
    if (CocoaWindowController_::ForWidget(this) != nullptr) {
        event->ignore();
        return;
    }
    RouteMouseMove(this, WidgetToBounds(this, event->position()));
}

void CocoaCustomView::HandleMouseMoved(QPointF point) {
    if (mPane == nullptr)
        return;
    const int h = static_cast<int>(point.x());
    const int v = static_cast<int>(point.y());
    PaneClient* pane = mPane;
    AdjustCursorIfNeeded(pane, h, v, [&](ShortRect& area) {
        Guarded("curseur de la vue", [&] {
            pane->PaneAdjustCursor(static_cast<std::int16_t>(h), static_cast<std::int16_t>(v), area);
        });
    });
    // While the mouse stays in the last area the pane answered for, the pane is not asked again.
    if (Inside(mValidToolTipRect, h, v))
        return;
    unsigned char text[256] = {0};
    ShortRect area;
    const bool answered = GuardedResult("bulle d'aide", false, [&] {
        return mPane->PaneGetHelpText(static_cast<std::int16_t>(h), static_cast<std::int16_t>(v), text, area);
    });
    // The text is not kept, as ShowToolTip asks for it afresh. Without an answer the former area
    // stays.
    if (answered)
        mValidToolTipRect = area;
}

void CocoaCustomView::ShowToolTip(QEvent* event) {
    auto* help = static_cast<QHelpEvent*>(event);
    if (mPane == nullptr) {
        QToolTip::hideText();
        // Ignored, the tooltip request goes on to the parent, which may have help of its own.
        event->ignore();
        return;
    }
    const QPointF point = WidgetToBounds(this, QPointF(help->pos()));
    unsigned char text[256] = {0};
    ShortRect area;
    const bool answered = GuardedResult("bulle d'aide", false, [&] {
        return mPane->PaneGetHelpText(Truncated(point.x()), Truncated(point.y()), text, area);
    });
    if (!answered) {
        QToolTip::hideText();
        event->ignore();
        return;
    }
    const QPointF topLeft = BoundsToWidget(this, QPointF(area.left, area.top));
    const QPointF bottomRight = BoundsToWidget(this, QPointF(area.right, area.bottom));
    // The area goes back to widget pixels, widened to whole ones, because Qt hides the tip when
    // the mouse leaves that rectangle.
    QToolTip::showText(help->globalPos(), StringWithPString(text), this, QRectF(topLeft, bottomRight).toAlignedRect());
}

void CocoaCustomView::keyPressEvent(QKeyEvent* event) {
    const std::uint16_t modifiers = KeyModifier(*event);
    QPointer<CocoaCustomView> alive(this);
    const bool consumed = OfferKey(*event, false, [&](unsigned char key) {
        // The view is checked before its pane is read, in case an earlier call has destroyed it.
        // What follows uses the event alone, so it needs no such check.
        PaneClient* pane = alive ? mPane : nullptr;
        return pane != nullptr && GuardedResult("touche", false, [&] { return pane->PaneHandleKey(key, modifiers); });
    });
    // What the pane does not take goes up to the superviews.
    event->setAccepted(consumed);
}

CocoaContainerView::CocoaContainerView(CocoaViewController* controller, PaneClient* container)
    : CocoaCustomView(controller, nullptr), mContainer(container) {}

void CocoaContainerView::DrawContent(QPainter& painter, GraphicsContext&) {
    const ViewSnapshot* snapshot = mContainer != nullptr ? mContainer->PaneSnapshot() : nullptr;
    // The whole picture is drawn whatever parts are dirty; Qt clips it to the region being
    // repainted.
    if (snapshot != nullptr)
        painter.drawPixmap(QPointF(0, 0), snapshot->GetImpl().pixmap);
}

}  // namespace platform
