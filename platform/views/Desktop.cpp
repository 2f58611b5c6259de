/*
 * Keeps the cursor kind in plain statics beside Qt's override cursor stack, so that GetCursorKind
 * can answer even without a QApplication. Push and pop change both stacks, while a set changes the
 * top override cursor or, without one, the active window's own. A separate record spares a pane
 * from being asked again while the point stays in its last area.
 */
#include "platform/views/Desktop.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <vector>

namespace platform {

namespace {

constexpr std::int16_t kArrow = 1;

std::int16_t& LastSetKind() {
    static std::int16_t kind = kArrow;
    return kind;
}


std::vector<std::int16_t>& PushedKinds() {
    static std::vector<std::int16_t> kinds;
    return kinds;
}

Qt::CursorShape ShapeOf(std::int16_t kind) {
    return kind == kArrow ? Qt::ArrowCursor : Qt::WaitCursor;
}

bool HasWidgets() {
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

}  // namespace

void SetCursorKind(std::int16_t kind) {
    LastSetKind() = kind;
    if (!HasWidgets())
        return;
    // An override cursor hides the windows' own cursors, so the change goes to the top entry; the
    // depth stays the same for a later PopCursor.
    if (QGuiApplication::overrideCursor() != nullptr) {
        QGuiApplication::changeOverrideCursor(QCursor(ShapeOf(kind)));
        if (!PushedKinds().empty())
            PushedKinds().back() = kind;
        return;
    }
    if (QWidget* window = QApplication::activeWindow()) {
        if (kind == kArrow)
            window->unsetCursor();
        else
            window->setCursor(ShapeOf(kind));
    }
}

void PushCursorKind(std::int16_t kind) {
    PushedKinds().push_back(kind);
    if (HasWidgets())
        QGuiApplication::setOverrideCursor(QCursor(ShapeOf(kind)));
}

void PopCursor() {
    // A pop without a push stops here, so an override cursor set elsewhere through Qt is not
    // removed.
    if (PushedKinds().empty())
        return;
    PushedKinds().pop_back();
    if (HasWidgets())
        QGuiApplication::restoreOverrideCursor();
}

std::int16_t GetCursorKind() {
    return PushedKinds().empty() ? LastSetKind() : PushedKinds().back();
}

ViewRect GetMainScreenFrame() {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        return {};
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return {};
    const QRect frame = screen->geometry();
    return ViewRect{double(frame.x()), double(frame.y()), double(frame.width()), double(frame.height())};
}

CursorRecord& TheCursorRecord() {
    static CursorRecord record;
    return record;
}

void AdjustCursorIfNeeded(const void* pane, int h, int v, const std::function<void(ShortRect& area)>& adjust) {
    CursorRecord& record = TheCursorRecord();
    // Edges count as inside: with left 10 and right 20, h = 20 returns and h = 21 asks again.
    if (record.pane == pane && record.left <= h && h <= record.right && record.top <= v && v <= record.bottom)
        return;
    ShortRect area;
    adjust(area);
    record = CursorRecord{pane, area.top, area.left, area.bottom, area.right};
}

void ForgetCursorPane() {
    TheCursorRecord().pane = nullptr;
}

}  // namespace platform
