#include "platform/system/SystemInfo.h"

#include <QApplication>
#include <QWidget>

namespace platform {

namespace {

QApplication* WidgetApplication() {
    return qobject_cast<QApplication*>(QCoreApplication::instance());
}

}  // namespace

SystemVersion RunningSystemVersion() {
    return {14, 0, 0};
}

std::string ApplicationBundleIdentifier() {
    return "org.quillora.Quillora";
}

std::string ApplicationVersionText() {
    return "1.0.0";
}

bool IsApplicationActive() {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        return false;
    return QGuiApplication::applicationState() == Qt::ApplicationActive;
}

void ActivateApplicationWindows() {
    if (WidgetApplication() == nullptr)
        return;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (!window->isVisible())
            continue;
        window->raise();
        window->activateWindow();
    }
}

void PlayAlertSound() {
    if (WidgetApplication() != nullptr)
        QApplication::beep();
}

bool PlaySoundFile(const std::string&) {
    return false;
}

}  // namespace platform
