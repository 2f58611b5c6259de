// Every display a person reaches from the main window. With the group of QLR_E2E_GROUP open, the
// walk clicks each entry of the sidebar (the group's, then an account's), each tab of each family
// strip it meets, and each item of each menu of the menu bar, sub-menus included, while a display
// of the group is current and while a display of an account is current. The group's settings
// lists are also followed to the account's own, as the account's row in the sidebar shows them.
// The report tells each display once, with the first way that reached it ("atteint <id> : <way>"),
// each item left aside with its reason ("passé"), each disabled item ("inactif") and each window
// an item opened ("fenêtre"); "·" lines give what each input showed and how long it took. A text a
// person must never read (a name of the program's tables, "Resources 1…", or a parameter left
// unreplaced) in a menu as it opens, a window's title or a question is told ("substitut"), and so
// is a window of its own that, brought in front, offers no command of its own: no toolbar, and a
// menu bar that is the main window's or holds only the application's menus ("sans commandes
// propres").
// Questions, dialogs and file choosers are answered with Escape, else with their cancelling button;
// windows of their own are closed again.

#include "tests/e2e/driver/RoadSteps.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QSet>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QToolTip>
#include <QTreeView>
#include <QWidget>

#include <algorithm>
#include <deque>
#include <memory>
#include <optional>

namespace e2e::road_steps {

namespace {

// The screen is looked at this often while a move waits; moves done at once follow in the same
// tick.
constexpr int kWalkTick = 10;
// The least time an input is given to show what it shows, and how long and for how many looks
// the screen then stays unchanged before it counts as settled: what an input shows later (a
// display shown once the event loop runs again, a report's settings asked once it is drawn)
// comes within that.
constexpr int kSettleFloorMs = 40;
constexpr int kSettleStillMs = 100;
constexpr int kSettleStillLooks = 3;
// A move that is not done at once after this many in one tick waits for the next tick: the
// event loop runs between.
constexpr int kMovesPerTick = 50;

// Menu items a person would not choose on such a walk, by command.
struct SkippedCommand {
    int first;
    int last;
    const char* reason;
};
constexpr SkippedCommand kSkippedCommands[] = {
    {10, 10, "quitte le programme"},
    {4, 4, "ferme la fenêtre ou le groupe"},
    {1035, 1035, "ferme les comptes du groupe"},
    {2, 3, "crée ou ouvre un autre compte"},
    {1024, 1025, "crée ou ouvre un autre groupe"},
    {9401, 9410, "ouvre un autre groupe récent"},
    {9391, 9391, "ouvre une seconde fenêtre principale"},
    {2007, 2007, "retire un compte du groupe"},
    {12, 12, "coupe la sélection vers le presse-papiers, sans rien montrer"},
    {14, 14, "colle le presse-papiers dans la liste, sans rien montrer"},
    {1121, 1121, "charge le site web de la banque, sur Internet"},
};

// Sidebar entries left aside, by title.
struct SkippedEntry {
    const char* title;
    const char* reason;
};
constexpr SkippedEntry kSkippedEntries[] = {
    {"Site web de la banque", "charge le site web de la banque, sur Internet"},
};

// Where the group's settings lists are: after each, the account's row shows the account's own.
const char* const kSettingsPlaces[] = {"PARAMÈTRES DU GROUPE", "Paramètres du groupe", "Filtres globaux"};

// Buttons that leave a dialog without doing anything, tried after Escape.
const char* const kLeavingButtons[] = {"Annuler", "Quitter", "Non", "Fermer", "Terminer", "OK"};

// What a person must never read: a name of the program's own tables ("Resources 1…", "Trier les
// resources 2") and a parameter left unreplaced ("^1", "%1").
bool IsSubstitute(const QString& text) {
    static const QRegularExpression placeholder(QStringLiteral("\\bresources?\\b|\\^[0-9]|%[1-9]"),
                                                QRegularExpression::CaseInsensitiveOption);
    return placeholder.match(text).hasMatch();
}

qlonglong Inspected(const char* name) {
    QWidget* window = MainWindow();
    return window != nullptr ? window->property(name).toLongLong() : 0;
}

int ShownItem() {
    return static_cast<int>(Inspected("qlrItemId"));
}
int ShownDisplay() {
    return static_cast<int>(Inspected("qlrDisplayId"));
}
int ShownFamily() {
    return static_cast<int>(Inspected("qlrFamilyId"));
}

// A row of the sidebar chosen: an entry becomes the list's current row, as a click makes it,
// without the round trip through the X server that a walk of hundreds of entries cannot afford;
// a section's title, which a click opens, is clicked, brought to the middle of the list first (a
// row at the list's bottom edge scrolls the list under the press instead of being chosen).
void ClickSidebarRow(const QString& text) {
    // A tool tip left by the last row would take the click.
    QToolTip::hideText();
    // A group's row shows its name in capitals.
    TreeRow row = FindTreeRow(text);
    if (row.view == nullptr)
        row = FindTreeRow(text.toUpper());
    if (row.view == nullptr)
        return;
    if (row.view->model()->rowCount(row.index) == 0 && row.view->currentIndex() != row.index) {
        // From the event loop, as a click comes: what the entry shows may wait for an answer.
        QTimer::singleShot(0, row.view, [view = QPointer<QTreeView>(row.view), index = QPersistentModelIndex(row.index)] {
            if (view && index.isValid())
                view->setCurrentIndex(index);
        });
        return;
    }
    row.view->scrollTo(row.index, QAbstractItemView::PositionAtCenter);
    ClickAt(row.view->viewport(), row.view->visualRect(row.index).center());
}

void Picture(const QString& name) {
    const QString folder = RoadSetting("QLR_E2E_SCREENS");
    if (QScreen* screen = QGuiApplication::primaryScreen(); screen != nullptr && !folder.isEmpty())
        screen->grabWindow(0).save(QStringLiteral("%1/%2.png").arg(folder, name));
}

// A menu's path in the menu bar: its title, the sub-menus' titles, the item's, and the item's
// command, by which it is found again when its title changed (as "Convertir en devise…" does).
struct MenuItemPath {
    QStringList titles;
    int command = 0;
    QString Text() const { return titles.join(QStringLiteral(" › ")); }
};

// The actions along a path in the main window's menu bar, the bar's title first; empty when the
// bar has no such path.
std::vector<QAction*> FindPath(const MenuItemPath& path, QMenuBar** bar = nullptr) {
    QWidget* window = MainWindow();
    if (window == nullptr)
        return {};
    for (QMenuBar* shown : window->findChildren<QMenuBar*>()) {
        QList<QAction*> actions = shown->actions();
        std::vector<QAction*> chain;
        for (qsizetype level = 0; level < path.titles.size(); ++level) {
            const bool last = level + 1 == path.titles.size();
            QAction* found = nullptr;
            for (QAction* action : actions)
                if (!action->isSeparator() && action->isVisible() &&
                    (Shown(action->text()) == path.titles[level] ||
                     (last && path.command != 0 && action->menu() == nullptr && action->data().toInt() == path.command))) {
                    found = action;
                    break;
                }
            if (found == nullptr)
                break;
            chain.push_back(found);
            actions = found->menu() != nullptr ? found->menu()->actions() : QList<QAction*>();
        }
        if (chain.size() == static_cast<std::size_t>(path.titles.size())) {
            if (bar != nullptr)
                *bar = shown;
            return chain;
        }
    }
    return {};
}

// Every item of a window's menu bar shown now (the main window's unless told), sub-menus' items
// included, in menu order; with `opened`, each menu validated first, as it is when a person
// opens it.
std::vector<MenuItemPath> BarItems(QWidget* window = MainWindow(), bool opened = false) {
    std::vector<MenuItemPath> items;
    if (window == nullptr)
        return items;
    const std::function<void(QMenu*, QStringList)> walk = [&](QMenu* menu, QStringList titles) {
        if (opened)
            emit menu->aboutToShow();
        for (QAction* action : menu->actions()) {
            if (action->isSeparator() || !action->isVisible())
                continue;
            QStringList path = titles;
            path << Shown(action->text());
            if (action->menu() != nullptr)
                walk(action->menu(), path);
            else
                items.push_back({path, action->data().toInt()});
        }
        if (opened)
            emit menu->aboutToHide();
    };
    for (QMenuBar* bar : window->findChildren<QMenuBar*>())
        for (QAction* title : bar->actions())
            if (title->menu() != nullptr && title->isVisible())
                walk(title->menu(), {Shown(title->text())});
    return items;
}

// A window's menu bar as text: its items' paths, in order; empty without a bar.
QStringList BarSignature(QWidget* window) {
    QStringList signature;
    for (const MenuItemPath& item : BarItems(window))
        signature << item.Text();
    return signature;
}

// Whether the window has a menu bar of its own (QMainWindow makes one when asked for it).
bool HasMenuBar(QWidget* window) {
    auto* main = qobject_cast<QMainWindow*>(window);
    return main != nullptr && qobject_cast<QMenuBar*>(main->menuWidget()) != nullptr;
}

// The menus every window's bar holds, whatever is in front.
const char* const kApplicationMenus[] = {"Fichier", "Édition", "Fenêtres", "Aide"};

// Whether a window in front offers commands of its own: a toolbar of its own, or a menu bar that
// is not the main window's as it was before (`before`) and holds a menu of its own beside the
// application's.
bool HasOwnCommands(QWidget* window, const QStringList& before) {
    for (QToolBar* toolbar : window->findChildren<QToolBar*>())
        if (toolbar->isVisible() && !toolbar->actions().isEmpty())
            return true;
    const QStringList own = BarSignature(window);
    if (own == before)
        return false;
    return std::any_of(own.begin(), own.end(), [](const QString& item) {
        const QString menu = item.section(QStringLiteral(" › "), 0, 0);
        return std::none_of(std::begin(kApplicationMenus), std::end(kApplicationMenus),
                            [&](const char* application) { return menu == QString::fromUtf8(application); });
    });
}

const char* SkipReason(int command) {
    for (const SkippedCommand& skipped : kSkippedCommands)
        if (command >= skipped.first && command <= skipped.last)
            return skipped.reason;
    return nullptr;
}

// The popup menu shown now, if any.
QMenu* PoppedMenu() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* menu = qobject_cast<QMenu*>(widget); menu != nullptr && menu->isVisible())
            return menu;
    return nullptr;
}

// Windows of their own on screen: not the main window, not a menu, not a modal dialog.
QList<QWidget*> OtherWindows() {
    QList<QWidget*> windows;
    QWidget* main = MainWindow();
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget != main && widget->isVisible() && widget->isWindow() && qobject_cast<QMenu*>(widget) == nullptr &&
            !widget->isModal() &&
            (widget->windowType() == Qt::Window || widget->windowType() == Qt::Tool ||
             widget->windowType() == Qt::Dialog))
            windows << widget;
    return windows;
}

// One input of the walk and what ends its wait.
struct Move {
    std::function<void()> act;
    std::function<bool()> done;
    QString what;
    int timeoutMs = 6000;
    // The input given again when the screen still lacks it after this long (0: never).
    int repeatMs = 0;
    // The move answers questions or closes windows itself: nothing is tidied before it.
    bool tidies = false;
};

Move Instant(std::function<void()> plan, const QString& what) {
    return {std::move(plan), [] { return true; }, what};
}

class Walk {
public:
    Walk(QString group, QString compte) : mGroup(std::move(group)), mCompte(std::move(compte)) {
        QObject::connect(&mTimer, &QTimer::timeout, [this] { Tick(); });
    }

    void Begin() {
        Note(QStringLiteral("à l'ouverture du groupe"));
        Later({GroupHome(), Instant([this] { OpenSections(); }, QStringLiteral("sections du groupe")),
               Instant([this] { PlanEntries(QStringLiteral("Liste des comptes"), QStringLiteral("barre latérale du groupe")); },
                       QStringLiteral("entrées du groupe")),
               CompteHome(), Instant([this] { OpenSections(); }, QStringLiteral("sections du compte")),
               Instant([this] {
                           PlanEntries(QStringLiteral("Liste des opérations"),
                                       QStringLiteral("barre latérale du compte « %1 »").arg(mCompte));
                       },
                       QStringLiteral("entrées du compte")),
               GroupHome(), Instant([this] { PlanMenus(false); }, QStringLiteral("menus du groupe")),
               CompteHome(), Instant([this] { PlanMenus(true); }, QStringLiteral("menus du compte"))});
        mWalkClock.start();
        mTimer.start(kWalkTick);
    }
    bool Finished() const { return mFinished; }

private:
    // ---- The engine: one move at a time; what a move plans goes right after it ----

    void Tick() {
        for (int moves = 0; moves < kMovesPerTick; ++moves)
            if (!Step())
                return;
    }

    // One look at the current move, or the next move begun; true when it is done at once and
    // the next can follow without waiting for the event loop.
    bool Step() {
        if (!mCurrent) {
            if (mMoves.empty()) {
                mTimer.stop();
                Report(QStringLiteral("parcours fini : %1 affichages atteints").arg(mReached.size()));
                mFinished = true;
                return false;
            }
            // What came after the last move settled (a window, a question) goes first.
            if (!mMoves.front().tidies && Untidy())
                mMoves.push_front(Tidy());
            mCurrent = std::move(mMoves.front());
            mMoves.pop_front();
            // The menu bar as the main window has it, before an input that may open a window.
            if (!mCurrent->tidies && ActiveModal() == nullptr && OtherWindows().isEmpty())
                mBarBefore = BarSignature(MainWindow());
            mClock.start();
            mSinceInput.start();
            if (mCurrent->act)
                mCurrent->act();
        }
        if (!mCurrent->done || mCurrent->done()) {
            mCurrent.reset();
            return true;
        }
        if (mCurrent->repeatMs > 0 && mCurrent->act && mSinceInput.elapsed() > mCurrent->repeatMs) {
            mCurrent->act();
            mSinceInput.start();
        }
        if (mClock.elapsed() > mCurrent->timeoutMs) {
            Report(QStringLiteral("bloqué : %1").arg(mCurrent->what));
            Report(DescribeScreen());
            Picture(QStringLiteral("bloque-%1").arg(++mBlocks));
            mCurrent.reset();
            // Whatever the move left open goes before the next.
            PressKeys(QStringLiteral("Escape"));
        }
        return false;
    }

    // A question or a window of its own came after the last input had settled.
    static bool Untidy() { return ActiveModal() != nullptr || !OtherWindows().isEmpty(); }

    // The late question answered, the late windows closed, as after the input that opened them.
    Move Tidy() {
        auto answered = std::make_shared<QElapsedTimer>();
        auto tries = std::make_shared<int>(0);
        const QString way = mLastWay;
        Move move;
        move.tidies = true;
        move.what = QStringLiteral("ce que %1 a laissé ouvert ne se ferme pas").arg(way);
        move.done = [=, this] {
            if (QWidget* modal = ActiveModal()) {
                if (*tries == 0)
                    TellDialog(modal, way);
                if (!answered->isValid() || answered->elapsed() > 400) {
                    answered->start();
                    Leave(modal, (*tries)++);
                }
                return false;
            }
            for (QWidget* window : OtherWindows())
                LookAtWindowThenClose(window, way);
            return true;
        };
        return move;
    }

    void Next(std::vector<Move> moves) {
        for (auto move = moves.rbegin(); move != moves.rend(); ++move)
            mMoves.push_front(std::move(*move));
    }
    void Later(std::vector<Move> moves) {
        for (Move& move : moves)
            mMoves.push_back(std::move(move));
    }

    // The display shown now, noted with the way that reached it when it is the first time; its
    // menus then opened one by one and read.
    void Note(const QString& way) {
        const int display = ShownDisplay();
        if (display != 0 && !mReached.contains(display)) {
            mReached.insert(display);
            Report(QStringLiteral("atteint %1 : %2").arg(display).arg(way));
            ReadMenus(MainWindow(), way);
        }
    }

    // Each menu of the window's bar as a person opens it: a substitute in an item is told.
    static void ReadMenus(QWidget* window, const QString& way) {
        for (const MenuItemPath& item : BarItems(window, true))
            if (IsSubstitute(item.Text()))
                Report(QStringLiteral("substitut « %1 » dans le menu : %2").arg(item.Text(), way));
    }

    static void TellDialog(QWidget* modal, const QString& way) {
        Report(QStringLiteral("dialogue « %1 » : %2").arg(DialogText(modal), way));
        QString said = modal->windowTitle();
        if (auto* alert = qobject_cast<QMessageBox*>(modal))
            said += QLatin1Char('\n') + alert->text() + QLatin1Char('\n') + alert->informativeText();
        if (IsSubstitute(said))
            Report(QStringLiteral("substitut « %1 » dans un dialogue : %2").arg(said.simplified(), way));
    }

    // A window an input opened: brought in front, it must offer commands of its own; its title
    // and its menus are read; then it is closed.
    void LookAtWindowThenClose(QWidget* window, const QString& way) {
        Report(QStringLiteral("fenêtre « %1 » : %2").arg(window->windowTitle(), way));
        if (IsSubstitute(window->windowTitle()))
            Report(QStringLiteral("substitut « %1 » dans un titre : %2").arg(window->windowTitle(), way));
        QPointer<QWidget> kept(window);
        const QString title = window->windowTitle();
        const QStringList before = mBarBefore;
        std::vector<Move> moves;
        if (HasMenuBar(window)) {
            auto active = std::make_shared<QElapsedTimer>();
            moves.push_back({[kept] {
                                 if (kept) {
                                     kept->raise();
                                     kept->activateWindow();
                                 }
                             },
                             [kept, active] {
                                 if (kept.isNull() || !kept->isActiveWindow())
                                     return kept.isNull();
                                 if (!active->isValid())
                                     active->start();
                                 return active->elapsed() >= kSettleStillMs;
                             },
                             QStringLiteral("la fenêtre « %1 » ne vient pas devant").arg(title), 4000, 1500, true});
            Move look = Instant(
                [kept, title, before, way] {
                    if (kept.isNull())
                        return;
                    if (!HasOwnCommands(kept, before))
                        Report(QStringLiteral("sans commandes propres « %1 » : %2").arg(title, way));
                    ReadMenus(kept, way);
                },
                QStringLiteral("les menus de la fenêtre « %1 »").arg(title));
            look.tidies = true;
            moves.push_back(std::move(look));
        }
        moves.push_back(CloseMove(window));
        Next(std::move(moves));
    }

    // Waits until the input has been answered: menus closed, dialogs answered, no animation
    // running, the display and its strip unchanged for a while. Then notes the display, walks a
    // family strip not yet walked and closes the windows the input opened.
    Move Settle(const QString& way) {
        auto still = std::make_shared<QElapsedTimer>();
        auto looks = std::make_shared<int>(0);
        auto last = std::make_shared<QPair<int, int>>(-1, -1);
        auto answered = std::make_shared<QElapsedTimer>();
        auto tries = std::make_shared<int>(0);
        auto told = std::make_shared<QPointer<QWidget>>();
        auto clock = std::make_shared<QElapsedTimer>();
        Move move;
        move.tidies = true;
        move.what = QStringLiteral("l'écran ne se pose pas après %1").arg(way);
        move.timeoutMs = 20000;
        move.act = [clock] { clock->start(); };
        move.done = [=, this] {
            if (QWidget* modal = ActiveModal()) {
                still->invalidate();
                if (*told != modal) {
                    *told = modal;
                    *tries = 0;
                    TellDialog(modal, way);
                }
                if (!answered->isValid() || answered->elapsed() > 400) {
                    answered->start();
                    Leave(modal, (*tries)++);
                }
                return false;
            }
            if (PoppedMenu() != nullptr) {
                still->invalidate();
                PressKeys(QStringLiteral("Escape"));
                return false;
            }
            // An animation runs a loop of its own inside the input's handling: not done yet.
            if (QThread::currentThread()->loopLevel() > 1) {
                still->invalidate();
                return false;
            }
            const QPair<int, int> shown(ShownDisplay(), ShownFamily());
            if (shown != *last || !still->isValid()) {
                still->start();
                *looks = 0;
            }
            *last = shown;
            if (clock->elapsed() < kSettleFloorMs || still->elapsed() < kSettleStillMs || ++*looks < kSettleStillLooks)
                return false;
            Settled(way);
            return true;
        };
        return move;
    }

    void Settled(const QString& way) {
        mLastWay = way;
        Note(way);
        Report(QStringLiteral("· %1 %2 %3 ms : %4")
                   .arg(ShownDisplay())
                   .arg(ShownFamily())
                   .arg(mWalkClock.restart())
                   .arg(way));
        if (QWidget* window = MainWindow();
            window != nullptr && !window->windowTitle().startsWith(QStringLiteral("Quillora")))
            Report(QStringLiteral("titre « %1 » : %2").arg(window->windowTitle(), way));
        if (QWidget* window = MainWindow(); window != nullptr && IsSubstitute(window->windowTitle()))
            Report(QStringLiteral("substitut « %1 » dans un titre : %2").arg(window->windowTitle(), way));
        // The strip's tabs go after the windows are closed again.
        const int family = ShownFamily();
        if (family != 0 && !mFamilies.contains(family)) {
            mFamilies.insert(family);
            PlanFamilyTabs(family);
        }
        for (QWidget* window : OtherWindows())
            LookAtWindowThenClose(window, way);
    }

    static QString DialogText(QWidget* modal) {
        if (auto* alert = qobject_cast<QMessageBox*>(modal))
            return alert->text().left(80);
        return modal->windowTitle();
    }

    // Escape first, then the buttons that leave a dialog, one a try.
    static void Leave(QWidget* modal, int tries) {
        if (tries % 2 == 0) {
            PressKeys(QStringLiteral("Escape"));
            return;
        }
        for (const char* title : kLeavingButtons)
            if (QWidget* button = FindButton(QString::fromUtf8(title), modal)) {
                ClickWidget(button);
                return;
            }
    }

    // A window an item opened, closed as its title bar's button closes it.
    static Move CloseMove(QWidget* window) {
        QPointer<QWidget> kept(window);
        return {[kept] {
                    if (kept)
                        QTimer::singleShot(0, kept, &QWidget::close);
                },
                [kept] { return kept.isNull() || !kept->isVisible(); },
                QStringLiteral("la fenêtre « %1 » ne se ferme pas").arg(window->windowTitle()), 4000, 1500, true};
    }

    // ---- Where the walk goes ----

    // A click on an entry of the sidebar, once the entry became the current one, what it shows.
    std::vector<Move> ClickEntry(const QString& entry, const QString& way) {
        return {{[entry] { ClickSidebarRow(entry); },
                 [entry] {
                     const TreeRow row = FindTreeRow(entry);
                     return ActiveModal() != nullptr || (row.view != nullptr && row.view->currentIndex() == row.index);
                 },
                 QStringLiteral("l'entrée de %1 ne devient pas la courante").arg(way), 8000, 1500},
                Settle(way)};
    }

    // After a settings list of the group, the account's row: the account shows its own list of
    // the kind; then the group's row again. Once a list: another way to the same list leads to
    // the same account's list.
    std::vector<Move> AccountCounterpart(const QString& way) {
        return {Instant(
            [this, way] {
                const int shown = ShownDisplay();
                if (mFollowed.contains(shown)) {
                    Report(QStringLiteral("passé %1, puis le compte : l'affichage %2 y a déjà mené").arg(way).arg(shown));
                    return;
                }
                mFollowed.insert(shown);
                std::vector<Move> moves =
                    ClickEntry(mCompte, QStringLiteral("%1, puis le compte « %2 »").arg(way, mCompte));
                for (Move& move : ClickEntry(mGroup.toUpper(), QStringLiteral("%1, puis le groupe").arg(way)))
                    moves.push_back(std::move(move));
                Next(std::move(moves));
            },
            QStringLiteral("le compte après %1").arg(way))};
    }

    static bool InSettings(const QString& way) {
        return std::any_of(std::begin(kSettingsPlaces), std::end(kSettingsPlaces),
                           [&](const char* place) { return way.contains(QString::fromUtf8(place)); });
    }

    // Each section header of the displays tree is clicked open when it is closed.
    void OpenSections() {
        QTreeView* tree = FindTreeRow(QStringLiteral("Liste des comptes")).view;
        if (tree == nullptr)
            tree = FindTreeRow(QStringLiteral("Liste des opérations")).view;
        if (tree == nullptr || tree->model() == nullptr)
            return;
        std::vector<Move> moves;
        for (int row = 0; row < tree->model()->rowCount(); ++row) {
            const QModelIndex index = tree->model()->index(row, 0);
            const QString title = tree->model()->data(index, Qt::DisplayRole).toString();
            if (title.isEmpty() || tree->model()->rowCount(index) == 0 || tree->isExpanded(index))
                continue;
            auto still = std::make_shared<QElapsedTimer>();
            moves.push_back({[title] { ClickSidebarRow(title); },
                             [title, still] {
                                 const TreeRow row = FindTreeRow(title);
                                 if (row.view == nullptr || !row.view->isExpanded(row.index))
                                     still->invalidate();
                                 else if (!still->isValid())
                                     still->start();
                                 return still->isValid() && still->elapsed() >= kSettleStillMs;
                             },
                             QStringLiteral("la section « %1 » reste fermée").arg(title), 8000, 3000});
        }
        Next(std::move(moves));
    }

    // The entries of the displays tree that holds `anchor`, each clicked in turn.
    void PlanEntries(const QString& anchor, const QString& where) {
        QTreeView* tree = FindTreeRow(anchor).view;
        if (tree == nullptr || tree->model() == nullptr) {
            Report(QStringLiteral("pas d'entrée « %1 » dans la barre latérale").arg(anchor));
            return;
        }
        std::vector<Move> moves;
        for (int row = 0; row < tree->model()->rowCount(); ++row) {
            const QModelIndex section = tree->model()->index(row, 0);
            const QString sectionTitle = tree->model()->data(section).toString();
            for (int inner = 0; inner < tree->model()->rowCount(section); ++inner) {
                const QString entry = tree->model()->data(tree->model()->index(inner, 0, section)).toString();
                if (entry.isEmpty())
                    continue;
                const QString way = QStringLiteral("%1 › %2 › %3").arg(where, sectionTitle, entry);
                const auto skipped = std::find_if(std::begin(kSkippedEntries), std::end(kSkippedEntries),
                                                  [&](const SkippedEntry& e) { return entry == QString::fromUtf8(e.title); });
                if (skipped != std::end(kSkippedEntries)) {
                    Report(QStringLiteral("passé %1 : %2").arg(way, QString::fromUtf8(skipped->reason)));
                    continue;
                }
                for (Move& move : ClickEntry(entry, way))
                    moves.push_back(std::move(move));
                if (InSettings(sectionTitle))
                    for (Move& move : AccountCounterpart(way))
                        moves.push_back(std::move(move));
            }
        }
        Next(std::move(moves));
    }

    // Each tab of the strip shown now.
    void PlanFamilyTabs(int family) {
        std::vector<Move> moves;
        QWidget* window = MainWindow();
        if (window == nullptr)
            return;
        for (QAbstractButton* tab : window->findChildren<QAbstractButton*>()) {
            const QString text = tab->text();
            // A strip's tab reads one space, its label and two spaces.
            if (!tab->isVisible() || !tab->property("qlrSegmentTag").isValid() || !text.startsWith(QLatin1Char(' ')) ||
                !text.endsWith(QStringLiteral("  ")))
                continue;
            const QString label = text.trimmed();
            const QString way = QStringLiteral("onglet « %1 » de la famille %2").arg(label).arg(family);
            moves.push_back({[label] {
                                 if (QAbstractButton* button = StripTab(label))
                                     QTimer::singleShot(0, button, &QAbstractButton::click);
                             },
                             [label] {
                                 QAbstractButton* button = StripTab(label);
                                 return ActiveModal() != nullptr || (button != nullptr && button->isChecked());
                             },
                             QStringLiteral("%1 ne se choisit pas").arg(way), 8000, 3000});
            moves.push_back(Settle(way));
        }
        Next(std::move(moves));
    }

    // The group's accounts list current, from anywhere.
    Move GroupHome() {
        return {[this] { ClickSidebarRow(ShownItem() != 6 ? mGroup : QStringLiteral("Liste des comptes")); },
                [] { return ActiveModal() == nullptr && ShownItem() == 6 && ShownDisplay() == 1001; },
                QStringLiteral("la liste des comptes du groupe ne revient pas"), 8000, 1200};
    }

    // The account's operation list current, from anywhere.
    Move CompteHome() {
        return {[this] { ClickSidebarRow(ShownItem() < 1001 ? mCompte : QStringLiteral("Liste des opérations")); },
                [] { return ActiveModal() == nullptr && ShownItem() >= 1001 && ShownDisplay() == 2001; },
                QStringLiteral("la liste des opérations du compte ne revient pas"), 8000, 1200};
    }

    // The context again when the bar lacks the item, or the item is no longer the context's.
    Move HomeFor(const MenuItemPath& item, bool compte) {
        Move home = compte ? CompteHome() : GroupHome();
        const auto inContext = [compte] { return compte ? ShownItem() >= 1001 : ShownItem() == 6; };
        const auto goes = home.act;
        home.act = [goes, item, inContext] {
            if (!inContext() || FindPath(item).empty())
                goes();
        };
        const auto there = home.done;
        home.done = [there, item, inContext] {
            return ActiveModal() == nullptr && inContext() && (!FindPath(item).empty() || there());
        };
        return home;
    }

    // Every item of the menu bar shown now, each chosen from this context. From an account, a
    // menu with the very items the group's had, none of which showed a display there, is told
    // and left: it is the same menu.
    void PlanMenus(bool compte) {
        const QString where = compte ? QStringLiteral("compte") : QStringLiteral("groupe");
        std::vector<Move> moves;
        QSet<QString> toldMenus;
        for (const MenuItemPath& item : BarItems()) {
            const QString way = QStringLiteral("menu %1 (%2)").arg(item.Text(), where);
            const QString menu = item.titles.front();
            // The same items lead to the same displays: a group's go-to command from an account
            // makes the group the sidebar's item first, then shows what it shows from the group.
            if (compte && mMenuSignatures.contains(menu) && mMenuSignatures.value(menu) == MenuSignature(menu)) {
                if (!toldMenus.contains(menu)) {
                    toldMenus.insert(menu);
                    Report(QStringLiteral("passé menu %1 (%2) : les mêmes articles que depuis le groupe").arg(menu, where));
                }
                continue;
            }
            if (const char* reason = SkipReason(item.command)) {
                Report(QStringLiteral("passé %1 : %2").arg(way, QString::fromUtf8(reason)));
                continue;
            }
            moves.push_back(HomeFor(item, compte));
            for (Move& move : ChooseItem(item, way, compte))
                moves.push_back(std::move(move));
        }
        if (!compte)
            for (const QString& menu : MenuTitles())
                mMenuSignatures.insert(menu, MenuSignature(menu));
        Next(std::move(moves));
    }

    static QStringList MenuTitles() {
        QStringList titles;
        for (const MenuItemPath& item : BarItems())
            if (!titles.contains(item.titles.front()))
                titles << item.titles.front();
        return titles;
    }
    // A menu's items, as their commands in order.
    static QString MenuSignature(const QString& menu) {
        QStringList commands;
        for (const MenuItemPath& item : BarItems())
            if (item.titles.front() == menu)
                commands << QString::number(item.command);
        return commands.join(QLatin1Char(','));
    }

    // The item chosen when its menus, asked as they are before they show, enable it; else it is
    // told so. The action is triggered as a click on it triggers it, without the round trips
    // through the X server that opening each menu and sub-menu takes; from the event loop, as a
    // click comes, since what it runs may wait for an answer.
    std::vector<Move> ChooseItem(const MenuItemPath& item, const QString& way, bool compte) {
        std::vector<Move> moves;
        moves.push_back({[this, item, way] {
                             const std::vector<QAction*> chain = FindPath(item);
                             mSkipItem = chain.size() < 2;
                             if (mSkipItem) {
                                 Report(QStringLiteral("absent %1").arg(way));
                                 return;
                             }
                             for (std::size_t level = 0; level + 1 < chain.size(); ++level)
                                 emit chain[level]->menu()->aboutToShow();
                             QAction* action = chain.back();
                             const bool enabled = action->isEnabled();
                             for (std::size_t level = chain.size() - 1; level-- > 0;)
                                 emit chain[level]->menu()->aboutToHide();
                             if (!enabled) {
                                 mSkipItem = true;
                                 Report(QStringLiteral("inactif %1").arg(way));
                                 return;
                             }
                             QTimer::singleShot(0, action, &QAction::trigger);
                         },
                         nullptr, way});
        Move settle = Settle(way);
        const auto settled = settle.done;
        settle.done = [this, settled] { return mSkipItem || settled(); };
        moves.push_back(std::move(settle));
        if (!compte && InSettings(way))
            for (Move& move : AccountCounterpart(way))
                moves.push_back(std::move(move));
        return moves;
    }

    QString mGroup;
    QString mCompte;
    QTimer mTimer;
    std::deque<Move> mMoves;
    std::optional<Move> mCurrent;
    bool mFinished = false;
    QElapsedTimer mClock;
    QElapsedTimer mSinceInput;
    QElapsedTimer mWalkClock;
    QSet<int> mReached;
    QSet<int> mFamilies;
    // The group's displays whose account counterpart was looked at.
    QSet<int> mFollowed;
    int mBlocks = 0;
    // Whether the item being chosen is left: disabled or not in the bar.
    bool mSkipItem = false;
    // The group's menus by title: their items' commands.
    QHash<QString, QString> mMenuSignatures;
    // The way of the last input that settled.
    QString mLastWay;
    // The main window's menu bar before the input being answered.
    QStringList mBarBefore;
};

}  // namespace

std::vector<RoadStep> ReachabilityRoad() {
    const QString file = RoadSetting("QLR_E2E_GROUP");
    const QString group = RoadSetting("QLR_E2E_GROUP_NAME");
    const QString compte = RoadSetting("QLR_E2E_COMPTE");
    std::vector<RoadStep> road;
    road.push_back(Start());
    road.push_back({QStringLiteral("accueil-atteint"),
                    [] { Report(QStringLiteral("atteint %1 : au démarrage").arg(ShownDisplay())); }, nullptr});
    for (RoadStep& step : OpenGroupThroughChooser(file, compte))
        road.push_back(std::move(step));
    auto walk = std::make_shared<std::unique_ptr<Walk>>();
    RoadStep walking{QStringLiteral("parcours"),
                     [walk, group, compte] {
                         *walk = std::make_unique<Walk>(group, compte);
                         (*walk)->Begin();
                     },
                     [walk] {
                         return *walk != nullptr && (*walk)->Finished() ? QString()
                                                                         : QStringLiteral("le parcours n'a pas fini");
                     }};
    walking.timeoutMs = 600000;
    road.push_back(std::move(walking));
    road.push_back(Quit());
    return road;
}

}  // namespace e2e::road_steps
