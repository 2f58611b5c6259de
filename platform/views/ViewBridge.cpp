/*
 * Answers whether the desktop is dark and passes mouse moves down to the view under the pointer.
 * The dark answer is computed on the first question and cached until UpdateDarkMode or a palette
 * change clears it. A mouse move descends through the subviews whose frames hold the point, which
 * is converted to each one's coordinates on the way.
 */
#include "platform/views/ViewBridge.h"

#include "platform/views/Desktop.h"
#include "platform/views/qt/MouseMoveRouting.h"
#include "platform/views/qt/ViewState.h"

#include <QApplication>
#include <QEvent>
#include <QPalette>
#include <QWidget>

#include <optional>

namespace platform {

namespace {

// Empty means not computed yet, which differs from a known answer of false.
std::optional<bool>& DarkMode() {
    static std::optional<bool> dark;
    return dark;
}

// Forgets the answer when the application's palette changes.
class PaletteWatcher final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A filter on the application sees the events of every object, so the receiver is checked
        // too. Returning false lets the event go on.
        if (event->type() == QEvent::ApplicationPaletteChange && watched == QCoreApplication::instance())
            UpdateDarkMode();
        return false;
    }
};

void WatchPalette() {
    static PaletteWatcher* watcher = nullptr;
    if (watcher != nullptr || QCoreApplication::instance() == nullptr)
        return;
    watcher = new PaletteWatcher;
    QCoreApplication::instance()->installEventFilter(watcher);
}

}  // namespace

bool IsDarkMode() {
    if (!DarkMode()) {
        bool dark = false;
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
            WatchPalette();
            // Lightness runs from 0 to 255, so the darker half counts as dark: 50 is dark, 240 is
            // not.
            dark = QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
        }
        DarkMode() = dark;
    }
    return *DarkMode();
}

// Only forgets the answer; the next IsDarkMode computes it.
void UpdateDarkMode() {
    DarkMode().reset();
}

bool FindMouseMoveHandler(QWidget* view, QPointF point, QWidget** found) {
    for (QObject* child : view->children()) {
        if (!child->isWidgetType())
            continue;
        auto* subview = static_cast<QWidget*>(child);
        // Hidden views (pages of a tab view and the like) take no pointer.
        if (subview->isWindow() || subview->isHidden())
            continue;
        const QRectF frame = LogicalFrame(subview);
        if (point.x() < frame.left() || point.x() > frame.left() + frame.width() || point.y() < frame.top() ||
            point.y() > frame.top() + frame.height())
            continue;
        const ViewState* state = FindState(subview);
        const QSizeF scale = state ? state->scale : QSizeF(1, 1);
        const QPointF origin = state ? state->boundsOrigin : QPointF();
        // Undoes the frame's offset and scale, then adds the bounds origin: x = 60 in a frame
        // starting at 20, with scale 2 and origin 5, becomes (60 - 20) / 2 + 5 = 25.
        const QPointF inSubview((point.x() - frame.left()) / scale.width() + origin.x(),
                                (point.y() - frame.top()) / scale.height() + origin.y());
        if (FindMouseMoveHandler(subview, inSubview, found))
            return true;
    }
    if (found != nullptr)
        *found = view;
    if (auto* handler = dynamic_cast<MouseMoveHandler*>(view))
        handler->HandleMouseMoved(point);
    return true;
}

void RouteMouseMove(QWidget* view, QPointF point) {
    QWidget* found = nullptr;
    if (!FindMouseMoveHandler(view, point, &found) && TheCursorRecord().pane != nullptr) {
        SetCursorKind(1);
        ForgetCursorPane();
    }
}

}  // namespace platform
