/*
 * Drives Qt widgets from a test and reports what they draw. Input events are sent at once or, for
 * code that waits for a later event, posted to the queue. For calls that block in an event loop of
 * their own, such as a modal dialog, timers look for the open widget, act on it and close it if it
 * stays open; those objects must therefore exist before the blocking call and outlive it. The
 * remaining helpers save pictures of widgets and PDF pages, or tell which widgets leave their
 * window and what a style was asked to draw.
 */
#include "tests/testing/ViewTesting.h"

#include "platform/time/Timer.h"
#include "platform/views/PlatformView.h"
#include "platform/views/TextFit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QDropEvent>
#include <QHelpEvent>
#include <QImage>
#include <QMimeData>
#include <QMouseEvent>
#include <QPdfDocument>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QStyleOption>
#include <QTest>
#include <QUrl>
#include <QWidget>

namespace testing_views {

HostWindow::HostWindow(int width, int height) {
    platform::EnsureApplication();
    mWidget = new QWidget;
    mWidget->resize(width, height);
    mWidget->show();
    // The wait handles events until the window is exposed. A failure is only recorded, so the
    // constructor still ends with a usable widget.
    if (!QTest::qWaitForWindowExposed(mWidget))
        ADD_FAILURE() << "the host window was never shown";
}

HostWindow::~HostWindow() {
    delete mWidget;
}

platform::PlatformView* HostWindow::View() const {
    return platform::PlatformView::For(mWidget);
}

void Click(QWidget* widget, QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
    QTest::mouseClick(widget, button, modifiers, at);
}

void DoubleClick(QWidget* widget, QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
    QTest::mouseDClick(widget, button, modifiers, at);
}

Qt::DropAction DropFiles(QWidget* widget, QPoint at, const std::vector<QString>& paths) {
    // Lives on the stack: sendEvent returns only after the widget has handled the event, so the
    // three events can share it.
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls.append(QUrl::fromLocalFile(path));
    data.setUrls(urls);
    const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
    // The enter has to come first, since Qt sends the move and the drop to the widget that
    // accepted it. A refused enter ends the drag here.
    QApplication::sendEvent(widget, &enter);
    if (!enter.isAccepted())
        return Qt::IgnoreAction;
    QDragMoveEvent move(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
    QDropEvent drop(QPointF(at), offered, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &drop);
    // The widget may have chosen another action than the proposed one, so the answer is read from
    // the event after its handling.
    return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
}

void MoveMouse(QWidget* widget, QPoint at) {
    // To the deepest widget under the point, as the window system would deliver it.
    QWidget* target = widget->childAt(at);
    // childAt gives null where no child lies under the point; the widget itself is then the
    // target.
    if (target == nullptr)
        target = widget;
    // The event carries the target's own coordinates: for a child placed at 30,30, the point 50,40
    // becomes 20,10.
    const QPointF local = target->mapFrom(widget, QPointF(at));
    QMouseEvent move(QEvent::MouseMove, local, target->mapToGlobal(local), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    // With no button down, Qt passes a move only to a widget that has mouse tracking on.
    QApplication::sendEvent(target, &move);
}

void PressKey(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(widget, key, modifiers);
}

void TypeCharacter(QWidget* widget, const QString& text, Qt::KeyboardModifiers modifiers) {
    // With no key code to go by, the receiver learns the character from the event's text alone.
    QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, text, modifiers);
    QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_unknown, text, modifiers);
}

void RequestToolTip(QWidget* widget, QPoint at) {
    QHelpEvent event(QEvent::ToolTip, at, widget->mapToGlobal(at));
    // Sent directly, so the request does not wait for the delay of a resting mouse.
    QApplication::sendEvent(widget, &event);
}

void PostLeftButton(QWidget* widget, QPoint at, bool press) {
    // The event queue takes ownership, hence `new`. The buttons argument is the state after the
    // event: left held for a press, none for a release.
    QCoreApplication::postEvent(widget, new QMouseEvent(press ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease,
                                                        QPointF(at), QPointF(widget->mapToGlobal(at)), Qt::LeftButton,
                                                        press ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier));
}

PopupWatch::PopupWatch() {
    // The timer also fires inside the event loop a menu runs while it is open, which is how the
    // pop-up gets closed and the blocked caller goes on. One that opens and closes between two
    // ticks is not counted.
    QObject::connect(&mPoll, &QTimer::timeout, [this] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            ++mShown;
            popup->close();
        }
    });
    mPoll.start(20);
}

// The second pass handles events that handlers of the first one posted.
void ProcessEvents() {
    QApplication::processEvents();
    QApplication::processEvents();
}

WidgetDriver::WidgetDriver(std::function<QWidget*()> find, std::function<void(QWidget*)> act,
                           std::function<void(QWidget*)> close, std::function<bool(QWidget*)> ready)
    : mFind(std::move(find)), mAct(std::move(act)), mClose(std::move(close)), mReady(std::move(ready)) {
    QObject::connect(&mPoll, &QTimer::timeout, [this] { Poll(); });
    mPoll.start(10);
    mGuard.setSingleShot(true);
    QObject::connect(&mGuard, &QTimer::timeout, [this] {
        // Found but not acted on means that `ready` never agreed; the other message covers a
        // widget still open after the action.
        CloseLeftOpen(mActed || mFind() == nullptr ? "nothing answered within 5 s" : "it was not ready within 5 s");
    });
    mGuard.start(5000);
}

// The timers are declared after the functions they call and so are destroyed first; no tick can
// reach a function already gone.
WidgetDriver::~WidgetDriver() = default;

void WidgetDriver::Poll() {
    QWidget* target = mFind();
    if (target == nullptr || mActed || (mReady && !mReady(target)))
        return;
    // Set before the action, which may run an event loop of its own, for instance by opening a
    // menu: a tick in there must not act a second time.
    mActed = true;
    mPoll.stop();
    // The action may delete the widget; the QPointer then turns null and the later check passes
    // over it.
    QPointer<QWidget> acted(target);
    mAct(target);
    // With mGuard as context the call is dropped when the driver is destroyed, so `this` is not
    // used after its end. The two seconds count from the return of the action.
    QTimer::singleShot(2000, &mGuard, [this, acted] {
        if (acted && acted->isVisible())
            CloseLeftOpen("it stayed open after the answer");
    });
}

// Looks the widget up again instead of keeping a pointer. The guard is not stopped by a successful
// action, so it can come here with nothing open, and then nothing is reported.
void WidgetDriver::CloseLeftOpen(const char* why) {
    if (QWidget* open = mFind()) {
        ADD_FAILURE() << why;
        mClose(open);
    }
}

// With kOpen the first poll that finds a modal widget acts; with kActive polling goes on until
// that widget is the active window.
ModalDriver::ModalDriver(std::function<void(QWidget*)> act, ActOnce when)
    : WidgetDriver(
          [] { return QApplication::activeModalWidget(); }, std::move(act),
          [](QWidget* modal) {
              // reject() ends a dialog's exec() with the rejected result, as cancelling would.
              if (auto* dialog = qobject_cast<QDialog*>(modal))
                  dialog->reject();
              else
                  modal->close();
          },
          [when](QWidget* modal) { return when == ActOnce::kOpen || QApplication::activeWindow() == modal; }) {}

// Gives no `ready`, so the first poll that finds a pop-up acts on it.
PopupChooser::PopupChooser(std::function<void(QWidget*)> act)
    : WidgetDriver([] { return QApplication::activePopupWidget(); }, std::move(act),
                   [](QWidget* popup) { popup->close(); }) {}

std::string GrabToPng(QWidget* widget, const std::string& name, Texts texts) {
    const QString folder = QStringLiteral(QLR_SCREENS_DIR);
    if (!QDir().mkpath(folder))
        return {};
    const QString path = folder + QLatin1Char('/') + QString::fromStdString(name) + QStringLiteral(".png");
    // Saved before the texts are checked, so a picture that fails the test for a cut text is still
    // there to look at.
    if (!widget->grab().save(path, "PNG"))
        return {};
    // A picture is for reading: every text in it whole.
    if (texts == Texts::kWhole)
        for (const std::string& cut : platform::CutTexts(widget))
            ADD_FAILURE() << name << ".png shows a text cut: " << cut;
    return path.toStdString();
}

std::vector<std::string> WidgetsOutside(QWidget* window) {
    std::vector<std::string> outside;
    const QRect bounds = window->rect();
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        // isVisibleTo asks whether the widget would show if the window did, so a hidden window can
        // be checked too. Child windows have a place of their own on the screen.
        if (!widget->isVisibleTo(window) || widget->isWindow())
            continue;
        // In the window's coordinates, whatever the nesting. In a window 300 wide, a widget at x
        // 260 and 40 wide still fits; at 280 it is listed.
        const QRect place(widget->mapTo(window, QPoint(0, 0)), widget->size());
        if (bounds.contains(place))
            continue;
        QString text = widget->property("text").toString();
        if (text.isEmpty())
            text = widget->property("title").toString();
        outside.push_back(QStringLiteral("%1 '%2' at %3,%4 %5x%6 in %7x%8")
                              .arg(QString::fromLatin1(widget->metaObject()->className()), text)
                              .arg(place.x())
                              .arg(place.y())
                              .arg(place.width())
                              .arg(place.height())
                              .arg(bounds.width())
                              .arg(bounds.height())
                              .toStdString());
    }
    return outside;
}

// A fixed base style keeps the recorded calls independent of the desktop's default.
StyleRecorder::StyleRecorder() : QProxyStyle(QStringLiteral("Fusion")) {}

void StyleRecorder::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                       QPainter* painter, const QWidget* widget) const {
    Drawn drawn{true, static_cast<int>(control), QString(), false};
    if (const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option)) {
        drawn.text = combo->currentText;
        drawn.arrow = combo->subControls.testFlag(SC_ComboBoxArrow);
    }
    // Recorded before the base style draws, so parts it draws in turn through this proxy come
    // later in the list.
    mDrawn.push_back(drawn);
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

void StyleRecorder::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                const QWidget* widget) const {
    Drawn drawn{false, static_cast<int>(element), QString(), false};
    if (const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option))
        drawn.text = combo->currentText;
    else if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option))
        drawn.text = button->text;
    mDrawn.push_back(drawn);
    QProxyStyle::drawControl(element, option, painter, widget);
}

std::vector<StyleRecorder::Drawn> StyleRecorder::DrawnBy(QWidget* widget) {
    QStyle* former = widget->style();
    widget->setStyle(this);
    // Drops what an earlier grab left, and whatever the change of style caused.
    mDrawn.clear();
    widget->grab();
    // style() gives the application's style for a widget without its own. Setting null restores
    // that state; setting the pointer would tie the widget to it.
    widget->setStyle(former == QApplication::style() ? nullptr : former);
    return std::move(mDrawn);
}

std::vector<std::string> RenderPdfToPngs(const std::string& pdfPath, const std::string& name) {
    std::vector<std::string> written;
    QPdfDocument document;
    if (document.load(QString::fromStdString(pdfPath)) != QPdfDocument::Error::None)
        return written;
    const QString folder = QStringLiteral(QLR_SCREENS_DIR);
    if (!QDir().mkpath(folder))
        return written;
    for (int page = 0; page < document.pageCount(); ++page) {
        const QSizeF points = document.pagePointSize(page);
        // Page sizes come in points, 72 to the inch: a page of 595 by 842 gives 826 by 1169
        // pixels.
        const QImage image = document.render(page, (points * 100.0 / 72.0).toSize());
        const QString path =
            folder + QLatin1Char('/') + QString::fromStdString(name) + QStringLiteral("-%1.png").arg(page + 1);
        // A page that fails is left out while the others keep their page number, so the list can
        // be shorter than the document.
        if (!image.isNull() && image.save(path, "PNG"))
            written.push_back(path.toStdString());
    }
    return written;
}

bool KeyPressCounter::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::KeyPress)
        ++keys;
    // False lets the event go on to the watched object; true would swallow it.
    return false;
}

bool PaintCounter::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::Paint)
        ++paints;
    return false;
}

QPushButton* ShownButton(QWidget* window, const QString& title) {
    // The title must match the whole text, with any '&' of a shortcut. Among equals the first
    // found wins.
    for (QPushButton* button : window->findChildren<QPushButton*>())
        if (button->isVisible() && button->text() == title)
            return button;
    return nullptr;
}

}  // namespace testing_views
