#include "platform/views/PlatformWindow.h"

#include "platform/text/StringBridge.h"
#include "platform/views/CocoaWindowController.h"
#include "platform/views/qt/WindowInternals.h"

#include <QApplication>
#include <QEventLoop>
#include <QScreen>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include <vector>

namespace platform {

namespace {

QRect ToQtGeometry(const ViewRect& rect) {
    return QRect(static_cast<int>(rect.x), static_cast<int>(rect.y), static_cast<int>(rect.width),
                 static_cast<int>(rect.height));
}

ViewRect FromQtGeometry(const QRect& rect) {
    return ViewRect{double(rect.x()), double(rect.y()), double(rect.width()), double(rect.height())};
}

QWindow* Handle(QWidget* window) {
    if (window->windowHandle() == nullptr)
        window->winId();
    return window->windowHandle();
}

// The window decoration's share of the frame, as the window system tells it (some know it only
// once the window is shown).
QMargins Decoration(QWidget* window) {
    return Handle(window)->frameMargins();
}

}  // namespace

void PlatformWindow::SetTitle(const unsigned char* title) {
    mWindow->setWindowTitle(StringWithPString(title));
}

void PlatformWindow::GetTitle(unsigned char* title) const {
    StringToPString(mWindow->windowTitle(), title);
}

ViewRect PlatformWindow::GetFrame() const {
    return FromQtGeometry(mWindow->frameGeometry());
}

void PlatformWindow::SetFrame(const ViewRect& frame) {
    const QRect wanted = ToQtGeometry(frame);
    const QMargins decoration = Decoration(mWindow);
    const QSize content(std::max(0, wanted.width() - decoration.left() - decoration.right()),
                        std::max(0, wanted.height() - decoration.top() - decoration.bottom()));
    if (IsResizable())
        mWindow->resize(content);
    else
        mWindow->setFixedSize(content);
    mWindow->move(wanted.topLeft());
    if (CocoaWindowController_* controller = CocoaWindowController_::ForWidget(mWindow))
        controller->FrameWasSet();
}

void PlatformWindow::SetMinSize(double width, double height) {
    const QMargins decoration = Decoration(mWindow);
    mWindow->setMinimumSize(std::max(0, static_cast<int>(width) - decoration.left() - decoration.right()),
                            std::max(0, static_cast<int>(height) - decoration.top() - decoration.bottom()));
}

void PlatformWindow::Center() {
    const QRect area = ToQtGeometry(GetMainScreenVisibleFrame());
    const QRect frame = mWindow->frameGeometry();
    mWindow->move(area.left() + (area.width() - frame.width()) / 2, area.top() + (area.height() - frame.height()) / 2);
}

bool PlatformWindow::IsVisible() const {
    return mWindow->isVisible();
}

bool PlatformWindow::IsZoomed() const {
    return mWindow->isMaximized();
}

void PlatformWindow::PerformZoom() {
    if (mWindow->isMaximized())
        mWindow->showNormal();
    else
        mWindow->showMaximized();
}

bool PlatformWindow::IsMiniaturized() const {
    return mWindow->isMinimized();
}

void PlatformWindow::PerformMiniaturize() {
    mWindow->showMinimized();
}

void PlatformWindow::MakeKeyAndOrderFront() {
    if (!mWindow->isVisible())
        mWindow->show();
    mWindow->raise();
    mWindow->activateWindow();
}

bool PlatformWindow::IsResizable() const {
    const QVariant resizable = mWindow->property(kResizableProperty);
    return !resizable.isValid() || resizable.toBool();
}

bool PlatformWindow::HasCloseButton() const {
    return mWindow->windowFlags().testFlag(Qt::WindowCloseButtonHint);
}

bool PlatformWindow::IsMiniaturizable() const {
    return mWindow->windowFlags().testFlag(Qt::WindowMinimizeButtonHint);
}

bool PlatformWindow::IsFloating() const {
    return (mWindow->windowFlags() & Qt::WindowType_Mask) == Qt::Tool;
}

void PlatformWindow::AddChildWindow(PlatformWindow* child) {
    if (child != nullptr && child != this)
        Handle(child->mWindow)->setTransientParent(Handle(mWindow));
}

void PlatformWindow::RemoveChildWindow(PlatformWindow* child) {
    if (child == nullptr)
        return;
    QWindow* handle = Handle(child->mWindow);
    if (handle->transientParent() == Handle(mWindow))
        handle->setTransientParent(nullptr);
}

QWidget* PlatformWindow::GetParentWindow() const {
    QWindow* handle = mWindow->windowHandle();
    QWindow* parent = handle != nullptr ? handle->transientParent() : nullptr;
    if (parent == nullptr)
        return nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->windowHandle() == parent)
            return widget;
    return nullptr;
}

ViewRect GetMainScreenVisibleFrame() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? FromQtGeometry(screen->availableGeometry()) : ViewRect{};
}

std::vector<ViewRect> GetScreenVisibleFrames() {
    std::vector<ViewRect> frames;
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (primary != nullptr)
        frames.push_back(FromQtGeometry(primary->availableGeometry()));
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen != primary)
            frames.push_back(FromQtGeometry(screen->availableGeometry()));
    return frames;
}

std::vector<QEventLoop*>& RunningModalLoops() {
    static std::vector<QEventLoop*> loops;
    return loops;
}

bool IsModalSessionRunning() {
    return !RunningModalLoops().empty();
}

void StopModal() {
    if (!RunningModalLoops().empty())
        RunningModalLoops().back()->exit();
}

}  // namespace platform
