/*
 * Carries view calls over to a Qt widget, turning the framework's plain points and rectangles into
 * the widget's pixels and back. What the widget itself doesn't hold, such as bounds origin, scale
 * and focus locks, sits in a ViewState: setters reach it through StateOf, while most getters use
 * FindState and fall back to defaults when it gives null. Drawing outside a paint event runs from
 * LockFocusIfCanDraw through GetFocusedContext to UnlockFocus, which stores the finished picture
 * until the view is marked for display.
 */
#include "platform/views/PlatformView.h"

#include "platform/graphics/qt/PrintJobImpl.h"
#include "platform/input/MouseTracking.h"
#include "platform/views/Desktop.h"
#include "platform/views/qt/ViewSnapshotImpl.h"
#include "platform/views/qt/ViewState.h"

#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

QRectF ToQt(const ViewRect& rect) {
    return QRectF(rect.x, rect.y, rect.width, rect.height);
}

ViewRect FromQt(const QRectF& rect) {
    return ViewRect{rect.x(), rect.y(), rect.width(), rect.height()};
}

}  // namespace

ViewSnapshot::ViewSnapshot(std::unique_ptr<Impl> impl) : mImpl(std::move(impl)) {}

// Defined here, where Impl is a complete type, as unique_ptr needs to delete it.
ViewSnapshot::~ViewSnapshot() = default;

PlatformView::PlatformView(QWidget* widget) : mWidget(widget) {}

// Null in gives null out, which is how GetSuperview answers for a view without a parent.
PlatformView* PlatformView::For(QWidget* widget) {
    return widget ? &StateOf(widget).view : nullptr;
}

ViewRect PlatformView::GetFrame() const {
    return FromQt(LogicalFrame(mWidget));
}

void PlatformView::SetFrame(const ViewRect& frame) {
    SetLogicalFrame(mWidget, ToQt(frame));
}

void PlatformView::SetFrameOrigin(double x, double y) {
    QRectF frame = LogicalFrame(mWidget);
    // moveTo keeps the size; setting the left or top edge alone would stretch the frame.
    frame.moveTo(x, y);
    SetLogicalFrame(mWidget, frame);
}

void PlatformView::SetFrameSize(double width, double height) {
    QRectF frame = LogicalFrame(mWidget);
    frame.setSize(QSizeF(width, height));
    SetLogicalFrame(mWidget, frame);
}

ViewRect PlatformView::GetBounds() const {
    const ViewState* state = FindState(mWidget);
    const QPointF origin = state ? state->boundsOrigin : QPointF();
    // A negative size shows as none.
    const QSizeF size = BoundsSize(mWidget);
    return FromQt(QRectF(origin, QSizeF(std::max(0.0, size.width()), std::max(0.0, size.height()))));
}

void PlatformView::SetBoundsOrigin(double x, double y) {
    platform::SetBoundsOrigin(mWidget, QPointF(x, y));
}

void PlatformView::ScaleUnitSquareToSize(double sx, double sy) {
    // A zero factor would stick, since later calls only multiply the scale.
    if (sx <= 0 || sy <= 0)
        return;
    ViewState& state = StateOf(mWidget);
    // Factors accumulate: 2 and then 0.5 leave the scale at 1.
    state.scale = QSizeF(state.scale.width() * sx, state.scale.height() * sy);
    // Back to 1 exactly, whatever the rounding of the steps that led there.
    if (std::abs(state.scale.width() - 1) < 1e-9)
        state.scale.setWidth(1);
    if (std::abs(state.scale.height() - 1) < 1e-9)
        state.scale.setHeight(1);
    // Subview frames are in this view's bounds, so their pixels change with its scale.
    PlaceSubviews(mWidget);
    mWidget->update();
}

ViewRect PlatformView::GetVisibleRect() const {
    // The widget's rectangle cut by each of its ancestors', in its own pixels.
    QRectF visible(QPointF(0, 0), QSizeF(mWidget->size()));
    for (const QWidget* ancestor = mWidget->parentWidget(); ancestor != nullptr; ancestor = ancestor->parentWidget()) {
        // The ancestor's corner is negative in the widget's pixels when the widget lies right of
        // or below it. A widget 100 wide at x 80 in a parent 120 wide sees that parent from -80 to
        // 40, leaving 0 to 40 visible.
        const QRectF area(mWidget->mapFrom(ancestor, QPointF(0, 0)), QSizeF(ancestor->size()));
        visible &= area;
        if (ancestor->isWindow())
            break;
    }
    // Fully covered: an empty rectangle at the bounds origin, as the intersection no longer holds
    // a useful position.
    if (visible.isEmpty() && !mWidget->size().isEmpty())
        return ViewRect{GetBounds().x, GetBounds().y, 0, 0};
    const QPointF topLeft = WidgetToBounds(mWidget, visible.topLeft());
    const QPointF bottomRight = WidgetToBounds(mWidget, visible.bottomRight());
    return FromQt(QRectF(topLeft, bottomRight));
}

bool PlatformView::IsHidden() const {
    // Qt reports a parentless widget as hidden until it is shown, so the stored flag answers for
    // it instead.
    if (mWidget->parentWidget() != nullptr)
        return mWidget->isHidden();
    const ViewState* state = FindState(mWidget);
    return state != nullptr && state->hidden;
}

void PlatformView::SetHidden(bool hidden) {
    StateOf(mWidget).hidden = hidden;
    // A view outside every window is not shown as a window of its own.
    if (mWidget->parentWidget() != nullptr)
        mWidget->setHidden(hidden);
}

void PlatformView::AddSubview(PlatformView* view) {
    if (view == nullptr || view == this)
        return;
    QWidget* child = view->mWidget;
    // Frame and hidden state are read before setParent, which hides the widget and changes what
    // both are measured against.
    const QRectF frame = LogicalFrame(child);
    const bool hidden = view->IsHidden();
    StateOf(child).hidden = hidden;
    child->setParent(mWidget);
    // A widget given a parent stays hidden until shown; a view added shows unless hidden.
    child->setVisible(!hidden);
    // Applied again after the move, so the same numbers now count in the new superview's bounds.
    SetLogicalFrame(child, frame);
}

void PlatformView::RemoveFromSuperview() {
    if (mWidget->parentWidget() == nullptr)
        return;
    // Saved first, because setParent hides the widget and IsHidden reads this flag from then on.
    StateOf(mWidget).hidden = mWidget->isHidden();
    // Out of every window, and not shown as a window of its own.
    mWidget->setParent(nullptr);
}

PlatformView* PlatformView::GetSuperview() const {
    return For(mWidget->parentWidget());
}

std::vector<PlatformView*> PlatformView::GetSubviews() const {
    std::vector<PlatformView*> subviews;
    for (QObject* child : mWidget->children())
        if (child->isWidgetType() && !static_cast<QWidget*>(child)->isWindow())
            subviews.push_back(For(static_cast<QWidget*>(child)));
    return subviews;
}

std::uint32_t PlatformView::GetAutoresizingMask() const {
    const ViewState* state = FindState(mWidget);
    return state ? state->mask : 0;
}

void PlatformView::SetAutoresizingMask(std::uint32_t mask) {
    // 0x3F is the sum of the six autoresizing flags, 1 to 32; other bits are dropped.
    StateOf(mWidget).mask = mask & 0x3F;
}

bool PlatformView::IsFirstResponder() const {
    // A window remembers its focus widget while inactive, so this can be true without the keyboard
    // going there.
    return mWidget->window()->focusWidget() == mWidget;
}

void PlatformView::MakeFirstResponder() {
    mWidget->setFocus(Qt::OtherFocusReason);
}

bool PlatformView::PrintOnPage(PrintJob& job) const {
    QPagedPaintDevice* device = job.GetImpl().device;
    if (device == nullptr)
        return false;
    QPainter painter;
    if (!painter.begin(device))
        return false;
    // A point of the view is a point of the page, unless the page is too small for the view.
    const double perPoint = device->logicalDpiX() / 72.0;
    // At least 1, so the divisions below never meet zero.
    const double width = std::max(1, mWidget->width()) * perPoint;
    const double height = std::max(1, mWidget->height()) * perPoint;
    // At 300 dpi a view 600 wide needs 2500 device units; a page 2400 wide gives a fit of 0.96.
    // The 1.0 keeps small views from being enlarged.
    const double fit = std::min({1.0, device->width() / width, device->height() / height});
    painter.scale(perPoint * fit, perPoint * fit);
    mWidget->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    return painter.end();
}

void PlatformView::SetNeedsDisplay() {
    ViewState& state = StateOf(mWidget);
    state.pictures.clear();
    mWidget->update();
}

void PlatformView::SetNeedsDisplayInRect(const ViewRect& rect) {
    ViewState& state = StateOf(mWidget);
    // All pictures go, even those outside the rectangle.
    state.pictures.clear();
    const QPointF topLeft = BoundsToWidget(mWidget, QPointF(rect.x, rect.y));
    const QPointF bottomRight = BoundsToWidget(mWidget, QPointF(rect.x + rect.width, rect.y + rect.height));
    // Rounded outwards so that partly covered pixels are repainted: 10.2 to 20.6 becomes 10 to 21.
    mWidget->update(QRectF(topLeft, bottomRight).toAlignedRect());
}

// Each true needs one UnlockFocus; after false there must be none, or it would end an outer lock.
bool PlatformView::LockFocusIfCanDraw() {
    if (!mWidget->isVisible())
        return false;
    ViewState& state = StateOf(mWidget);
    // Only the outermost lock starts a picture; nested ones draw into the same one.
    if (state.focusLocks++ == 0) {
        state.picture = std::make_unique<QPicture>();
        state.painter = std::make_unique<QPainter>(state.picture.get());
        state.context = std::make_unique<PainterContext>(*state.painter);
    }
    return true;
}

GraphicsContext& PlatformView::GetFocusedContext() {
    static NullGraphicsContext nothing;
    ViewState* state = FindState(mWidget);
    if (state == nullptr || state->focusLocks == 0 || !state->context)
        return nothing;
    return *state->context;
}

void PlatformView::UnlockFocus() {
    ViewState* state = FindState(mWidget);
    if (state == nullptr || state->focusLocks == 0)
        return;
    if (--state->focusLocks > 0)
        return;
    // Context, painter, picture: each uses the next, and the painter must end before the picture
    // is complete enough to copy.
    state->context.reset();
    state->painter->end();
    state->painter.reset();
    state->pictures.push_back(*state->picture);
    state->picture.reset();
    // Repainting inside a paint event would recurse, so there the update is queued; otherwise the
    // drawing shows at once.
    if (state->painting)
        mWidget->update();
    else
        mWidget->repaint();
}

std::unique_ptr<ViewSnapshot> PlatformView::Grab() const {
    auto impl = std::make_unique<ViewSnapshot::Impl>();
    impl->pixmap = mWidget->grab();
    if (impl->pixmap.isNull())
        return nullptr;
    return std::make_unique<ViewSnapshot>(std::move(impl));
}

ViewPoint PlatformView::ConvertPointFromView(ViewPoint point, const PlatformView* from) const {
    QPointF inWidget;
    if (from == nullptr) {
        // Without a source view the point is in window pixels, with no bounds origin or scale
        // applied.
        inWidget = mWidget->mapFrom(mWidget->window(), QPointF(point.x, point.y));
    } else {
        const QPointF fromPixels = BoundsToWidget(from->mWidget, QPointF(point.x, point.y));
        // Going through global coordinates lets the two views be in different windows.
        inWidget = mWidget->mapFromGlobal(from->mWidget->mapToGlobal(fromPixels));
    }
    const QPointF bounds = WidgetToBounds(mWidget, inWidget);
    return ViewPoint{bounds.x(), bounds.y()};
}

ViewPoint PlatformView::GetMouseLocation() const {
    // Qualified, as the member of the same name hides the free function.
    const ScreenPoint mouse = platform::GetMouseLocation();
    const QPointF bounds = WidgetToBounds(mWidget, mWidget->mapFromGlobal(QPointF(mouse.x, mouse.y)));
    return ViewPoint{bounds.x(), bounds.y()};
}

void PlatformView::CursorChanged() {
    ForgetCursorPane();
}

}  // namespace platform
