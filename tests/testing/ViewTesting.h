#pragma once
// Test support for views: a host window, QTest presses and keys, a chooser for pop-ups, the
// driver of modal dialogs, and the grab of a widget into the build folder's screens/ for a
// person to look at (pictures are never committed; tests assert geometry, calls and texts).

#include <QPoint>
#include <QProxyStyle>
#include <QString>
#include <QTimer>
#include <Qt>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QPushButton;
class QWidget;

namespace platform {
class PlatformView;
}  // namespace platform

namespace testing_views {

// A shown top-level widget of that size, the content view panes are added to.
class HostWindow {
public:
    HostWindow(int width, int height);
    ~HostWindow();
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    QWidget* Widget() const { return mWidget; }
    platform::PlatformView* View() const;

private:
    QWidget* mWidget;
};

// Presses and keys through QTest, at a point of the widget (its pixels).
void Click(QWidget* widget, QPoint at, Qt::MouseButton button = Qt::LeftButton,
           Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void DoubleClick(QWidget* widget, QPoint at, Qt::MouseButton button = Qt::LeftButton,
                 Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// A movement without buttons, to the deepest widget under the point.
void MoveMouse(QWidget* widget, QPoint at);
void PressKey(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// A key with its text, for characters QTest cannot type by key code ("é").
void TypeCharacter(QWidget* widget, const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Files dragged from a file manager onto the widget and dropped at the point (enter, move, drop
// as a copy or a move): the drop's action when it was accepted, Qt::IgnoreAction otherwise.
Qt::DropAction DropFiles(QWidget* widget, QPoint at, const std::vector<QString>& paths);
// A press of the left button at the point, or its release, queued as the window system queues
// them: handled when events are next processed, so that a press that waits for its release finds
// it there.
void PostLeftButton(QWidget* widget, QPoint at, bool press);
// Sends a tool-tip request at the point.
void RequestToolTip(QWidget* widget, QPoint at);
// Lets pending events (repaints among them) be handled.
void ProcessEvents();

// Counts the key presses that reach the object it watches (installEventFilter).
class KeyPressCounter : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override;
    int keys = 0;
};

// Counts the paint events of the widget it watches (installEventFilter).
class PaintCounter : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override;
    int paints = 0;
};

// The window's shown button of that title, nullptr when it has none.
QPushButton* ShownButton(QWidget* window, const QString& title);

// Closes every pop-up (a menu) shown while it lives, and counts them.
class PopupWatch {
public:
    PopupWatch();
    int Shown() const { return mShown; }

private:
    QTimer mPoll;
    int mShown = 0;
};

// Acts on the widget `find` gives once it is there and `ready` (when given) says it can take the
// action, polled from a timer. Nothing can hang: one still open after the action, or nothing found
// and ready within five seconds, fails the test and is closed.
class WidgetDriver {
public:
    WidgetDriver(std::function<QWidget*()> find, std::function<void(QWidget*)> act, std::function<void(QWidget*)> close,
                 std::function<bool(QWidget*)> ready = nullptr);
    ~WidgetDriver();
    bool Acted() const { return mActed; }

private:
    void Poll();
    void CloseLeftOpen(const char* why);

    std::function<QWidget*()> mFind;
    std::function<void(QWidget*)> mAct;
    std::function<void(QWidget*)> mClose;
    std::function<bool(QWidget*)> mReady;
    QTimer mPoll;
    QTimer mGuard;
    bool mActed = false;
};

// When a modal driver acts: once the dialog is open, or once it is also the active window, as a
// person acts on the dialog that has the keyboard. The activation is a window system event that can
// come after the poll has found the dialog: one coming while a pop-up of the dialog is open is
// dropped, and when that pop-up closes the keyboard stays with its hidden list instead of going
// back to the dialog. Actions whose keys go where the focus is wait for it.
enum class ActOnce { kOpen, kActive };

// Acts on the next modal dialog once it is open (or active).
class ModalDriver : public WidgetDriver {
public:
    explicit ModalDriver(std::function<void(QWidget*)> act, ActOnce when = ActOnce::kOpen);
};

// Acts on the next pop-up (a menu shown by a pop-up button, say) once it is open.
class PopupChooser : public WidgetDriver {
public:
    explicit PopupChooser(std::function<void(QWidget*)> act);
};

// Whether a picture's texts must read whole: only a view whose own frames are too small for its
// texts by design (the record viewer's columns sized by field type) may show some cut.
enum class Texts { kWhole, kMayBeCut };
// Writes the widget's picture to screens/<name>.png in the build folder; gives the path, empty
// when it could not be written. A text the picture shows cut (platform::CutTexts) fails the test.
std::string GrabToPng(QWidget* widget, const std::string& name, Texts texts = Texts::kWhole);
// The widgets shown in the window that reach outside it, each as "class 'text' at x,y w×h"
// (a picture with an item cut off proves nothing by existing).
std::vector<std::string> WidgetsOutside(QWidget* window);

// Records what the widgets drawn with it ask of the style, and draws as the style it wraps.
class StyleRecorder : public QProxyStyle {
public:
    struct Drawn {
        bool complex;
        int element;  // QStyle::ComplexControl or QStyle::ControlElement
        QString text;  // a combo box's current text, a button's text
        bool arrow;    // a combo box's arrow among the parts drawn
    };
    StyleRecorder();
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    // What the widget drew of itself, its style set to this recorder for one grab.
    std::vector<Drawn> DrawnBy(QWidget* widget);

private:
    mutable std::vector<Drawn> mDrawn;
};

// Renders each page of the PDF file to screens/<name>-<page>.png in the build folder, at 100 dots
// per inch; gives the paths written (none when the file does not read as a PDF document).
std::vector<std::string> RenderPdfToPngs(const std::string& pdfPath, const std::string& name);

}  // namespace testing_views
