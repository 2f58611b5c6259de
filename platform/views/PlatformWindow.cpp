#include "platform/views/PlatformWindow.h"

#include "platform/text/StringBridge.h"
#include "platform/views/CocoaWindowController.h"
#include "platform/views/qt/WindowInternals.h"

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QFontMetricsF>
#include <QEventLoop>
#include <QScreen>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>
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

// A shown window's frame on the screen, title bar included: its content with the decoration the
// window system last told. The widget keeps a copy of its decoration taken at its last move or
// resize: a window manager that decorates the window later without moving it (when it is slow to
// take a new window in) leaves that copy without the title bar, for good.
QRect FrameOf(const QWidget* window) {
    if (const QWindow* handle = window->windowHandle(); handle != nullptr && window->isVisible())
        return window->geometry().marginsAdded(handle->frameMargins());
    return window->frameGeometry();
}

// The window a modal window opens over: the active one, or else a main window on the screen.
QWidget* OpenerOf(const QWidget* window) {
    QWidget* active = QApplication::activeWindow();
    if (active != nullptr && active != window && active->isVisible())
        return active;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top != window && top->isVisible() && top->windowModality() == Qt::NonModal && top->isWindow() &&
            (top->windowFlags() & Qt::WindowType_Mask) == Qt::Window)
            return top;
    return nullptr;
}

// Where a window is centred: over its opener for a modal one, else the screen's free area.
QRect CentringArea(const QWidget* window) {
    if (window->windowModality() != Qt::NonModal)
        if (const QWidget* opener = OpenerOf(window))
            return FrameOf(opener);
    return ToQtGeometry(GetMainScreenVisibleFrame());
}

void CenterWindow(QWidget* window) {
    const QRect area = CentringArea(window);
    const QRect screen = ToQtGeometry(GetMainScreenVisibleFrame());
    const QRect frame = FrameOf(window);
    // Kept on the screen when the opener is smaller than the window or near an edge.
    const int x = std::clamp(area.left() + (area.width() - frame.width()) / 2, screen.left(),
                             std::max(screen.left(), screen.right() + 1 - frame.width()));
    const int y = std::clamp(area.top() + (area.height() - frame.height()) / 2, screen.top(),
                             std::max(screen.top(), screen.bottom() + 1 - frame.height()));
    window->move(x, y);
}

// Centres a modal window shown at the corner; the show event comes before the window system's.
class CornerPlacer final : public QObject {
public:
    explicit CornerPlacer(QWidget* window) : QObject(window) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* window = static_cast<QWidget*>(parent());
        if (event->type() == QEvent::Show && watched == window && window->windowModality() != Qt::NonModal &&
            window->pos() == QPoint(0, 0))
            CenterWindow(window);
        return false;
    }
};

// A frame asked for before the window showed, when its decoration was not known. As the window
// shows, the window manager is asked to put the frame, not the content, at the place, unless the
// window moved meanwhile; a resizable window's content takes the decoration off at its first
// exposure (the window manager decorates a window before mapping it), unless its size changed
// meanwhile. Else a frame saved at one start would come back a title bar higher and taller at
// the next. The native window may be made again before it shows: the exposure is watched on
// the one it shows with.
class FramePlacer final : public QObject {
public:
    static void Keep(QWidget* window, const QRect& frame, bool sized) {
        // Not a child of the window, whose children the views take for their widgets.
        auto* placer = static_cast<FramePlacer*>(window->property(kProperty).value<void*>());
        if (placer == nullptr) {
            placer = new FramePlacer(window);
            window->setProperty(kProperty, QVariant::fromValue<void*>(placer));
            window->installEventFilter(placer);
            QObject::connect(window, &QObject::destroyed, placer, [placer] { delete placer; });
        }
        placer->mFrame = frame;
        placer->mSized = sized;
        placer->mContent = window->size();
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == mWindow && event->type() == QEvent::Show) {
            if (QWindow* handle = mWindow->windowHandle()) {
                if (mWindow->geometry().topLeft() == mFrame.topLeft()) {
                    // The native window first takes the size the content took since it was
                    // made: else the showing sets the native geometry again, from the content's
                    // corner, and the frame lands a title bar higher.
                    if (handle->size() != mWindow->size())
                        handle->resize(mWindow->size());
                    handle->setFramePosition(mFrame.topLeft());
                }
                handle->installEventFilter(this);
            }
            return false;
        }
        if (watched == mWindow || event->type() != QEvent::Expose || !mWindow->isVisible())
            return false;
        // Once: the frame a person gives the window afterwards is theirs.
        watched->removeEventFilter(this);
        mWindow->removeEventFilter(this);
        mWindow->setProperty(kProperty, QVariant());
        deleteLater();
        const QMargins decoration = Decoration(mWindow);
        if (mSized && !decoration.isNull() && mWindow->size() == mContent && !mWindow->isMaximized())
            mWindow->resize(std::max(0, mFrame.width() - decoration.left() - decoration.right()),
                            std::max(0, mFrame.height() - decoration.top() - decoration.bottom()));
        return false;
    }

private:
    static constexpr const char* kProperty = "qlrFramePlacer";

    explicit FramePlacer(QWidget* window) : mWindow(window) {}

    QWidget* mWindow;
    QRect mFrame;
    QSize mContent;
    bool mSized = false;
};

}  // namespace

void CentreModalShownAtCorner(QWidget* window) {
    window->installEventFilter(new CornerPlacer(window));
}

void PlatformWindow::SetTitle(const unsigned char* title) {
    mWindow->setWindowTitle(StringWithPString(title));
}

void PlatformWindow::GetTitle(unsigned char* title) const {
    StringToPString(mWindow->windowTitle(), title);
}

int PlatformWindow::GetTitleBarWidth() const {
    // Window managers draw titles in a bold face of their own, a quarter larger than the
    // application's, beside the window's icon and up to three buttons (iconify, maximise, close).
    constexpr double kLargerFace = 1.25;
    constexpr int kIconAndButtons = 4 * 24;
    if (mWindow->windowTitle().isEmpty())
        return 0;
    QFont font = QApplication::font();
    font.setBold(true);
    return static_cast<int>(std::ceil(kLargerFace * QFontMetricsF(font).horizontalAdvance(mWindow->windowTitle()))) +
           kIconAndButtons;
}

ViewRect PlatformWindow::GetFrame() const {
    return FromQtGeometry(FrameOf(mWindow));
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
    // Not decorated yet: the frame is put right as the window shows (a panel's size is its
    // content's).
    if (!mWindow->isVisible())
        FramePlacer::Keep(mWindow, wanted, mWindow->property(kResizableProperty).toBool());
    if (CocoaWindowController_* controller = CocoaWindowController_::ForWidget(mWindow))
        controller->FrameWasSet();
}

void PlatformWindow::SetMinSize(double width, double height) {
    const QMargins decoration = Decoration(mWindow);
    mWindow->setMinimumSize(std::max(0, static_cast<int>(width) - decoration.left() - decoration.right()),
                            std::max(0, static_cast<int>(height) - decoration.top() - decoration.bottom()));
}

void PlatformWindow::Center() {
    CenterWindow(mWindow);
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

void PlatformWindow::SetInspectedValue(const char* name, std::int64_t value) {
    if (mWindow != nullptr)
        mWindow->setProperty(name, QVariant::fromValue<qlonglong>(value));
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
