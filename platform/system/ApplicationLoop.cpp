#include "platform/system/ApplicationLoop.h"

#include "platform/views/PlatformView.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <cstdlib>

namespace platform {

bool HasDisplayServer() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0')
            return true;
    }
    return false;
}

void UseOffscreenPlatform() {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

void StartApplication(int& argc, char** argv) {
    if (QCoreApplication::instance())
        return;
    // The web view needs OpenGL contexts shared before the application exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // Kept for the life of the process: destroying it among the other statics at exit is unsafe.
    auto* application = new QApplication(argc, argv);
    application->setApplicationName(QStringLiteral("Quillora"));
    application->setDesktopFileName(QStringLiteral("quillora"));
    application->setQuitOnLastWindowClosed(false);
}

int RunApplication() {
    if (!QCoreApplication::instance())
        return 1;
    return QCoreApplication::exec();
}

void QuitApplication(int code) {
    if (QCoreApplication::instance())
        QCoreApplication::exit(code);
}

void CallWhenLoopStarts(std::function<void()> function) {
    if (!QCoreApplication::instance()) {
        function();
        return;
    }
    QTimer::singleShot(0, QCoreApplication::instance(), std::move(function));
}

bool GrabWindowToPng(const PlatformView* view, const std::string& path) {
    if (view == nullptr || view->GetWidget() == nullptr)
        return false;
    QWidget* window = view->GetWidget()->window();
    const QString file = QString::fromStdString(path);
    QDir().mkpath(QFileInfo(file).absolutePath());
    return window->grab().save(file, "PNG");
}

}  // namespace platform
