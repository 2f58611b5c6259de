/*
 * Walks the running Qt program through a list of steps from inside its own process: input is sent
 * with the xdotool command and results are read from the live widgets. A startup hook looks at
 * QLR_E2E_ROAD and, when it is set, queues the road for the event loop, where a timer takes each
 * step through ready, act, wait and settle. The free functions that find, click, type and trace
 * use the application's widgets, so they belong on its GUI thread. Outcomes are appended to the
 * report file as they happen, because failing ends the process at once.
 */
#include "tests/e2e/driver/RoadDriver.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTextStream>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <iterator>
#include <memory>

namespace e2e {

namespace {

// Blocks until xdotool exits, and the event loop stands still meanwhile: the program handles the
// input only after the calling step has returned.
void Xdotool(const QStringList& arguments) {
    QProcess::execute(QStringLiteral("xdotool"), arguments);
}

// The pointer moved there, and there once this returns. Not when it is there already: xdotool
// would then wait for a move that never comes.
void MovePointer(QPoint at) {
    if (QCursor::pos() != at)
        Xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(at.x()), QString::number(at.y())});
}

// An unset variable reads as an empty string, which callers take as nothing asked for.
QString Environment(const char* name) {
    return QString::fromLocal8Bit(qgetenv(name));
}

// A hidden widget ends its whole branch. Each level indents by two spaces, so depth 2 starts with
// four.
void Describe(QTextStream& out, const QWidget* widget, int depth) {
    if (!widget->isVisible())
        return;
    QString text;
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        text = label->text();
    else if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        text = button->text();
    else if (const auto* field = qobject_cast<const QLineEdit*>(widget))
        text = field->text();
    else if (const auto* box = qobject_cast<const QComboBox*>(widget))
        text = box->currentText();
    else if (widget->isWindow())
        text = widget->windowTitle();
    const QPoint at = widget->mapToGlobal(QPoint(0, 0));
    out << QString(depth * 2, QLatin1Char(' ')) << widget->metaObject()->className() << " '" << text << "' at "
        << at.x() << ',' << at.y() << ' ' << widget->width() << 'x' << widget->height() << '\n';
    // Child windows such as dialogs are left out because DescribeScreen starts from every
    // top-level widget and would otherwise list them twice.
    for (const QObject* child : widget->children())
        if (const auto* inner = qobject_cast<const QWidget*>(child); inner != nullptr && !inner->isWindow())
            Describe(out, inner, depth + 1);
}

// The road, stepped by a timer that runs in whichever event loop is running (the program's own,
// or a modal dialog's): each step acts once, then waits for the screen, lets it settle and takes
// its picture.
class Road {
public:
    explicit Road(std::vector<RoadStep> steps) : mSteps(std::move(steps)) {
        QObject::connect(&mTimer, &QTimer::timeout, [this] { Tick(); });
        mTimer.start(kIdleMs);
    }

private:
    enum class Phase { kReady, kAct, kWait, kSettle };
    // The screen is looked at this often while a step waits: its time is read to that much.
    static constexpr int kPollMs = 10;
    static constexpr int kIdleMs = 100;

    void Tick() {
        // Reached when no step was marked as ending the program, or when the list was empty from
        // the start.
        if (mIndex >= mSteps.size()) {
            mTimer.stop();
            Report(QStringLiteral("échec : la route finit sans quitter le programme"));
            ::_exit(3);
        }
        RoadStep& step = mSteps[mIndex];
        switch (mPhase) {
        case Phase::kReady: {
            // Started at the step's first look, so timeoutMs counts from when its turn came. The
            // wait after the action has its own clock and gets the full timeoutMs again.
            if (!mReadyClock.isValid())
                mReadyClock.start();
            // An empty answer means nothing is missing; any other text names what is lacking and
            // goes into the failure report. A step without this check is ready at once.
            const QString lacks = step.ready ? step.ready() : QString();
            if (!lacks.isEmpty()) {
                if (mReadyClock.elapsed() > step.timeoutMs)
                    Fail(step, QStringLiteral("avant l'action : %1").arg(lacks));
                return;
            }
            // Cleared so that the next step starts its own count instead of inheriting this one's.
            mReadyClock.invalidate();
            mPhase = Phase::kAct;
            [[fallthrough]];
        }
        case Phase::kAct:
            mPhase = Phase::kWait;
            // An ending step never reaches the wait or settle phases, so its done and then are not
            // called. Stopping the timer also keeps the road from being reported as having run
            // out.
            if (step.ends) {
                // Its input only reaches the program once this returns: the report ends first.
                Picture(step);
                if (step.act)
                    step.act();
                Report(QStringLiteral("ok %1 %2").arg(Number(), step.name));
                Report(QStringLiteral("fin"));
                mTimer.stop();
                return;
            }
            if (step.act)
                step.act();
            // What the program takes, not the time the input took.
            mClock.start();
            // Looks made for the previous step must not be taken off this one's time.
            mLooking = 0;
            mTimer.setInterval(kPollMs);
            return;
        case Phase::kWait: {
            // The step is done once the screen shows it: the program's pending paints go first.
            // The time the driver's own looks took, here and before, is not the program's.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
            // Read before this look begins. With 120 ms on the clock and 30 ms spent in earlier
            // looks, 90 ms is reported if the screen now shows the step done.
            const qint64 shown = mClock.elapsed() - mLooking;
            QElapsedTimer looking;
            looking.start();
            const QString lacks = step.done ? step.done() : QString();
            mLooking += looking.elapsed();
            if (lacks.isEmpty()) {
                mTook = shown;
                mPhase = Phase::kSettle;
                mTimer.setInterval(kIdleMs);
                mSettle.start();
            } else if (mClock.elapsed() > step.timeoutMs) {
                // The limit is held against the whole clock, the driver's looks included, so it
                // can be passed while the program's own share is still below it.
                Fail(step, lacks);
            }
            return;
        }
        // With a look every 100 ms, the picture comes no sooner than 400 ms after the step was
        // done, and waits for a fade only until 3000 ms.
        case Phase::kSettle:
            // A pane fading in or out is pictured once it is done, a few seconds at most.
            if (mSettle.elapsed() < 400 || (Fading() && mSettle.elapsed() < 3000))
                return;
            Picture(step);
            Report(QStringLiteral("ok %1 %2 (%3 ms)").arg(Number(), step.name).arg(mTook));
            if (step.then) {
                std::vector<RoadStep> found = step.then();
                // The found steps run next, ahead of the rest: two found at index 2 become 3 and
                // 4, and the old 3 becomes 5. Inserting can move the vector's storage, so the step
                // reference must not be used after this.
                mSteps.insert(mSteps.begin() + static_cast<std::ptrdiff_t>(mIndex) + 1,
                              std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
            }
            ++mIndex;
            mPhase = Phase::kReady;
            return;
        }
    }

    // An attached opacity effect counts as a fade under way, whatever its opacity and even on a
    // hidden widget. One that stays attached makes every picture wait the full three seconds.
    static bool Fading() {
        const QWidgetList widgets = QApplication::allWidgets();
        return std::any_of(widgets.begin(), widgets.end(), [](const QWidget* widget) {
            return qobject_cast<QGraphicsOpacityEffect*>(widget->graphicsEffect()) != nullptr;
        });
    }

    // Steps are numbered on from the runs before (QLR_E2E_FIRST).
    QString Number() const {
        // Unset, unreadable or below 1 all give 1. Index 0 is then "01"; with a first number of
        // 12, index 4 is "16".
        const int first = std::max(1, Environment("QLR_E2E_FIRST").toInt());
        return QStringLiteral("%1").arg(static_cast<int>(mIndex) + first, 2, 10, QLatin1Char('0'));
    }

    void Picture(const RoadStep& step) const {
        const QString folder = Environment("QLR_E2E_SCREENS");
        QScreen* screen = QGuiApplication::primaryScreen();
        if (folder.isEmpty() || screen == nullptr)
            return;
        QDir().mkpath(folder);
        // The picture an earlier run took under this number, whatever its step's name then.
        QDir pictures(folder);
        // The dash after the number keeps step 10 from removing the pictures of step 100.
        for (const QString& earlier : pictures.entryList({QStringLiteral("e2e-%1-*.png").arg(Number())}, QDir::Files))
            pictures.remove(earlier);
        // Window 0 stands for the whole screen, so open menus and dialogs, which are windows of
        // their own, are in the picture too.
        screen->grabWindow(0).save(QStringLiteral("%1/e2e-%2-%3.png").arg(folder, Number(), step.name));
    }

    // The picture and the description are taken first, as nothing runs after the exit: no
    // destructors and no exit handlers.
    [[noreturn]] void Fail(const RoadStep& step, const QString& lacks) {
        Picture(step);
        Report(QStringLiteral("échec %1 %2 : %3").arg(Number(), step.name, lacks));
        Report(DescribeScreen());
        // The program ends here: a step that failed leaves nothing worth closing.
        ::_exit(3);
    }

    std::vector<RoadStep> mSteps;
    std::size_t mIndex = 0;
    Phase mPhase = Phase::kReady;
    QTimer mTimer;
    QElapsedTimer mReadyClock;
    QElapsedTimer mClock;
    QElapsedTimer mSettle;
    // Kept from the wait phase until the settle phase writes it in the report.
    qint64 mTook = 0;
    qint64 mLooking = 0;  // the driver's looks while the step waits
};

}  // namespace

// The file is opened and closed on each call, so the line is written out before a caller ends the
// process. With no file named, opening fails and the line is dropped.
void Report(const QString& line) {
    QFile file(Environment("QLR_E2E_REPORT"));
    if (!file.open(QIODevice::Append | QIODevice::Text))
        return;
    QTextStream(&file) << line << '\n';
}

// xdotool clicks wherever the pointer is, so the move has to come first. Two clicks 120 ms apart
// are normally close enough to count as a double click.
void ClickAt(const QWidget* widget, QPoint local, int clicks) {
    const QPoint at = widget->mapToGlobal(local);
    MovePointer(at);
    Xdotool({QStringLiteral("click"), QStringLiteral("--repeat"), QString::number(clicks), QStringLiteral("--delay"),
             QStringLiteral("120"), QStringLiteral("1")});
}

// X11 sends the wheel as buttons, 4 for up and 5 for down: 3 notches press button 5 three times,
// -2 press button 4 twice.
void Wheel(const QWidget* widget, QPoint local, int notches) {
    const QPoint at = widget->mapToGlobal(local);
    MovePointer(at);
    Xdotool({QStringLiteral("click"), QStringLiteral("--repeat"), QString::number(std::abs(notches)),
             QStringLiteral("--delay"), QStringLiteral("20"), notches > 0 ? QStringLiteral("5") : QStringLiteral("4")});
}

void Hover(const QWidget* widget, QPoint local) {
    MovePointer(widget->mapToGlobal(local));
}

void ClickWidget(const QWidget* widget) {
    ClickAt(widget, widget->rect().center());
}

void PressKeys(const QString& keys) {
    Xdotool({QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("60"), keys});
}

// The bare "--" ends the options, so text that starts with a dash is typed and not read as one.
void TypeText(const QString& text) {
    Xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("12"), QStringLiteral("--"), text});
}

QWidget* MainWindow() {
    // The window that tells the display it shows, whatever its title says; else by its title.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && widget->property("qlrDisplayId").isValid())
            return widget;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && widget->windowTitle().startsWith(QStringLiteral("Quillora")))
            return widget;
    return nullptr;
}

QWidget* ActiveModal() {
    return QApplication::activeModalWidget();
}

// Gives the label as the user reads it, without mnemonic marks: "&File" becomes "File" and "Save
// && Quit" becomes "Save & Quit". A lone mark at the end is dropped.
QString Shown(const QString& text) {
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('&'))
            shown += text.at(i);
        else if (++i < text.size())
            shown += text.at(i);
    }
    return shown;
}

// The text must match the whole displayed label. Without a root every visible top-level window is
// searched; the first match wins, and a hidden root gives null.
QWidget* FindButton(const QString& text, QWidget* root) {
    const QList<QWidget*> roots = root != nullptr ? QList<QWidget*>{root} : QApplication::topLevelWidgets();
    for (QWidget* top : roots) {
        if (!top->isVisible())
            continue;
        for (QAbstractButton* button : top->findChildren<QAbstractButton*>())
            if (button->isVisible() && Shown(button->text()) == text)
                return button;
    }
    return nullptr;
}

// Looks only at a menu's direct entries, not into submenus. An item that is disabled is still
// returned.
MenuPlace FindMenuItem(const QString& menu, const QString& item) {
    QWidget* window = MainWindow();
    if (window == nullptr)
        return {};
    for (QMenuBar* bar : window->findChildren<QMenuBar*>()) {
        for (QAction* title : bar->actions()) {
            if (Shown(title->text()) != menu || title->menu() == nullptr)
                continue;
            for (QAction* action : title->menu()->actions())
                if (Shown(action->text()) == item)
                    return {bar, title, action};
        }
    }
    return {};
}

QString FrameText(const QWidget* window) {
    if (window == nullptr)
        return QStringLiteral("(pas de fenêtre)");
    const QWindow* handle = window->windowHandle();
    // A window at 100,130 sized 800x600 with margins of 30 on top and 1 elsewhere gives "99,100
    // 802x631".
    const QRect frame = handle != nullptr && window->isVisible() ? window->geometry().marginsAdded(handle->frameMargins())
                                                                 : window->frameGeometry();
    return QStringLiteral("%1,%2 %3x%4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height());
}

// All-zero margins count as not known yet, so a window without decorations stays false too.
bool FrameKnown(const QWidget* window) {
    const QWindow* handle = window != nullptr ? window->windowHandle() : nullptr;
    return handle != nullptr && window->isVisible() && !handle->frameMargins().isNull();
}

namespace {
QStringList& Traced() {
    static QStringList lines;
    return lines;
}
// Starts at the first trace, so the times count from that line and not from the program's start.
QElapsedTimer& TraceClock() {
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock;
}
QString Named(const QWidget* widget) {
    return widget == nullptr ? QStringLiteral("aucun")
                             : QStringLiteral("%1 '%2'").arg(QString::fromLatin1(widget->metaObject()->className()),
                                                             widget->objectName());
}
}  // namespace

void Trace(const QString& line) {
    QStringList& lines = Traced();
    lines.append(QStringLiteral("%1 ms : %2").arg(TraceClock().elapsed()).arg(line));
    // One line comes in per call, so removing one is enough to keep the latest 40.
    if (lines.size() > 40)
        lines.removeFirst();
}

QString DescribeScreen() {
    QString text;
    QTextStream out(&text);
    for (const QWidget* widget : QApplication::topLevelWidgets())
        Describe(out, widget, 0);
    out << "clavier : " << Named(QApplication::focusWidget()) << '\n';
    out << "menu ouvert : " << Named(QApplication::activePopupWidget()) << '\n';
    for (const QString& line : Traced())
        out << "trace " << line << '\n';
    return text;
}

void RunRoad(std::vector<RoadStep> steps) {
    // Static because the road must outlive this call: its timer does the work later. A second call
    // destroys the earlier road, so it must not come from a step's own callback, while that road's
    // Tick is still running.
    static std::unique_ptr<Road> road;
    road = std::make_unique<Road>(std::move(steps));
}

}  // namespace e2e

namespace {

// Once the program's application object exists: the road named, if any, starts with its loop.
void StartRoad() {
    const QString name = QString::fromLocal8Bit(qgetenv("QLR_E2E_ROAD"));
    if (name.isEmpty())
        return;
    // The application object is still being constructed here, so the road waits for the event
    // loop. The name is captured by value since this function has returned by then.
    QTimer::singleShot(0, [name] { e2e::RunRoad(e2e::MakeRoad(name)); });
}

}  // namespace

// Qt calls the function from the application object's constructor, so the program's main needs no
// call of its own.
Q_COREAPP_STARTUP_FUNCTION(StartRoad)
