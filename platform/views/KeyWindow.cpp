/*
 * Remembers recently active windows, so that a key window can still be named while Qt reports
 * none. Focus changes and KeyWindow itself feed one list through Activated, and KeyFocusWidget
 * falls back on it. FollowKeyWindow needs an existing QApplication, else it does nothing.
 */
#include "platform/views/KeyWindow.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <vector>

namespace platform {

namespace {

// The windows that were active, the latest first; closed ones are skipped when asked.
std::vector<QPointer<QWidget>>& Recent() {
    static std::vector<QPointer<QWidget>> windows;
    return windows;
}

void Activated(QWidget* window) {
    // Qt's window types share bits, so the masked type is compared whole.
    if (window == nullptr || (window->windowFlags() & Qt::WindowType_Mask) == Qt::Popup)
        return;
    std::vector<QPointer<QWidget>>& windows = Recent();
    // Erasing before the insert keeps each window listed once: A, B, C becomes C, A, B when C is
    // activated.
    std::erase_if(windows, [window](const QPointer<QWidget>& kept) { return kept.isNull() || kept == window; });
    windows.insert(windows.begin(), window);
    constexpr std::size_t kKept = 8;
    if (windows.size() > kKept)
        windows.resize(kKept);
}

}  // namespace

QWidget* KeyWindow() {
    if (QWidget* active = QApplication::activeWindow()) {
        Activated(active);
        return active;
    }
    for (const QPointer<QWidget>& window : Recent())
        if (!window.isNull() && window->isVisible())
            return window;
    return nullptr;
}

QWidget* KeyFocusWidget() {
    if (QWidget* focus = QApplication::focusWidget())
        return focus;
    // An active window without a focus widget answers none, not an older window's widget.
    if (QApplication::activeWindow() != nullptr)
        return nullptr;
    QWidget* window = KeyWindow();
    return window != nullptr ? window->focusWidget() : nullptr;
}

void FollowKeyWindow() {
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (application == nullptr)
        return;
    QObject::connect(application, &QApplication::focusChanged, application, [](QWidget*, QWidget* now) {
        if (now != nullptr)
            Activated(now->window());
    });
}

}  // namespace platform
