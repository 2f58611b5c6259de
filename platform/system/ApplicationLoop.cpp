#include "platform/system/ApplicationLoop.h"

#include "platform/graphics/Fonts.h"
#include "platform/input/MouseTracking.h"
#include "platform/time/Timer.h"
#include "platform/views/KeyWindow.h"
#include "platform/views/PlatformView.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QPixmap>
#include <QTimer>
#include <QTranslator>
#include <QWidget>

#include <cstdlib>
#include <string>
#include <string_view>

#include <unistd.h>

namespace platform {

bool HasDisplayServer() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0')
            return true;
    }
    return false;
}

namespace {

// The offscreen platform's one screen is 1280 by 800, the least the main window is made for, where
// its own is 800 square: described in a file the platform reads as it starts. The file's path; empty
// under another platform or when it could not be written.
std::string DescribeOffscreenScreen() {
    const char* name = std::getenv("QT_QPA_PLATFORM");
    if (name == nullptr || std::string_view(name) != "offscreen")
        return {};
    char path[] = "/tmp/quillora-screen-XXXXXX.json";
    const int file = ::mkstemps(path, 5);
    if (file < 0)
        return {};
    const std::string_view screen =
        R"({"windowFrameMargins": true, "screens": [{"name": "offscreen", "x": 0, "y": 0, "width": 1280, )"
        R"("height": 800, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
    const bool written = ::write(file, screen.data(), screen.size()) == static_cast<ssize_t>(screen.size());
    ::close(file);
    if (!written) {
        ::unlink(path);
        return {};
    }
    return path;
}

// The program speaks French whatever the desktop's language: Qt's own texts (standard buttons,
// the file chooser) too, from Qt's translations (Debian's qt6-translations-l10n).
void UseFrenchQtTexts(QApplication* application) {
    auto* translator = new QTranslator(application);
    if (translator->load(QLocale(QLocale::French, QLocale::France), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

// Made once and kept for the life of the process: destroying it among the other statics at exit is
// unsafe.
QApplication* MakeApplication(int& argc, char** argv) {
    const std::string screen = DescribeOffscreenScreen();
    if (!screen.empty())
        ::setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + screen).c_str(), 1);
    // The web view needs OpenGL contexts shared before the application exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    auto* application = new QApplication(argc, argv);
    if (!screen.empty()) {
        // Read: the file goes, and a process started from here finds the plain platform's name.
        ::unlink(screen.c_str());
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    UseApplicationFont();
    UseFrenchQtTexts(application);
    FollowLeftButton();
    FollowKeyWindow();
    return application;
}

}  // namespace

void UseOffscreenPlatform() {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

void StartApplication(int& argc, char** argv) {
    if (QCoreApplication::instance())
        return;
    QApplication* application = MakeApplication(argc, argv);
    application->setApplicationName(QStringLiteral("Quillora"));
    application->setDesktopFileName(QStringLiteral("quillora"));
    application->setQuitOnLastWindowClosed(false);
}

void EnsureApplication() {
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "quillora";
    static char* argv[] = {name, nullptr};
    MakeApplication(argc, argv);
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
