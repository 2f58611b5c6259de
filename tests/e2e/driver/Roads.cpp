// The roads a person takes through the program, step by step: what they do and what the screen
// must show before the next step.

#include "tests/e2e/driver/RoadDriver.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QElapsedTimer>
#include <QApplication>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTableView>
#include <QTreeView>
#include <QWidget>

#include <memory>

namespace e2e {

namespace {

QString RoadSetting(const char* name) {
    return QString::fromLocal8Bit(qgetenv(name));
}

// The index of the row showing that text in a tree of the main window, and its view.
struct TreeRow {
    QTreeView* view = nullptr;
    QModelIndex index;
};

QModelIndex FindRow(const QAbstractItemModel* model, const QModelIndex& parent, const QString& text) {
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        if (model->data(index, Qt::DisplayRole).toString() == text)
            return index;
        if (const QModelIndex inner = FindRow(model, index, text); inner.isValid())
            return inner;
    }
    return {};
}

TreeRow FindTreeRow(const QString& text) {
    QWidget* window = MainWindow();
    if (window == nullptr)
        return {};
    for (QTreeView* view : window->findChildren<QTreeView*>()) {
        if (!view->isVisible() || view->model() == nullptr)
            continue;
        if (const QModelIndex index = FindRow(view->model(), QModelIndex(), text); index.isValid())
            return {view, index};
    }
    return {};
}

// The operation list: the widest table shown in the main window.
QTableView* OperationList() {
    QWidget* window = MainWindow();
    QTableView* widest = nullptr;
    if (window == nullptr)
        return nullptr;
    for (QTableView* view : window->findChildren<QTableView*>())
        if (view->isVisible() && (widest == nullptr || view->width() > widest->width()))
            widest = view;
    return widest;
}

QString Title() {
    QWidget* window = MainWindow();
    return window != nullptr ? window->windowTitle() : QString();
}

// A step that waits for nothing but time: what the screen shows then is its picture.
std::function<QString()> After(int ms) {
    auto clock = std::make_shared<QElapsedTimer>();
    return [clock, ms] {
        if (!clock->isValid())
            clock->start();
        return clock->elapsed() >= ms ? QString() : QStringLiteral("%1 ms pas encore passées").arg(ms);
    };
}

std::function<void()> OpenMenu(const QString& menu, const QString& item) {
    return [menu, item] {
        const MenuPlace place = FindMenuItem(menu, item);
        if (place.bar != nullptr)
            ClickAt(place.bar, static_cast<QMenuBar*>(place.bar)->actionGeometry(place.menu).center());
    };
}

std::function<QString()> MenuShown(const QString& menu, const QString& item) {
    return [menu, item] {
        const MenuPlace place = FindMenuItem(menu, item);
        if (place.item == nullptr)
            return QStringLiteral("pas de commande « %1 » dans le menu « %2 »").arg(item, menu);
        if (!place.menu->menu()->isVisible())
            return QStringLiteral("le menu « %1 » n'est pas ouvert").arg(menu);
        return QString();
    };
}

std::function<void()> ChooseMenuItem(const QString& menu, const QString& item) {
    return [menu, item] {
        const MenuPlace place = FindMenuItem(menu, item);
        if (place.item != nullptr && place.menu->menu()->isVisible())
            ClickAt(place.menu->menu(), place.menu->menu()->actionGeometry(place.item).center());
    };
}

std::function<QString()> FileChooserShown() {
    return [] {
        return qobject_cast<QFileDialog*>(ActiveModal()) != nullptr ? QString()
                                                                    : QStringLiteral("pas de sélecteur de fichier");
    };
}

std::function<QString()> TreeShows(const QString& text) {
    return [text] {
        return FindTreeRow(text).view != nullptr ? QString()
                                                 : QStringLiteral("la barre latérale ne montre pas « %1 »").arg(text);
    };
}

// The alert shown now, when its text holds `part`.
QMessageBox* AlertSaying(const QString& part) {
    auto* alert = qobject_cast<QMessageBox*>(ActiveModal());
    return alert != nullptr && alert->text().contains(part) ? alert : nullptr;
}

// Waits for `done`; an alert holding `part` that shows meanwhile is answered with its button, once:
// shown a second time, the step fails.
std::function<QString()> AnsweringAlert(const QString& part, const QString& button, std::function<QString()> done) {
    auto answered = std::make_shared<QMessageBox*>(nullptr);
    auto count = std::make_shared<int>(0);
    return [=]() -> QString {
        if (QMessageBox* alert = AlertSaying(part)) {
            if (alert != *answered) {
                *answered = alert;
                if (++*count > 1)
                    return QStringLiteral("l'alerte « %1 » revient").arg(alert->text());
                Report(QStringLiteral("alerte : %1").arg(alert->text()));
                if (QWidget* press = FindButton(button, alert))
                    ClickWidget(press);
            }
            return QStringLiteral("l'alerte « %1 » est là").arg(alert->text());
        }
        return done();
    };
}

}  // namespace

std::vector<RoadStep> MakeRoad(const QString& name) {
    const QString group = RoadSetting("QLR_E2E_GROUP");
    std::vector<RoadStep> road;
    road.push_back({QStringLiteral("demarrage"), nullptr, [] {
                        return Title() == QStringLiteral("Quillora - Accueil")
                                   ? QString()
                                   : QStringLiteral("fenêtre principale : « %1 »").arg(Title());
                    }});
    road.push_back({QStringLiteral("accueil"), nullptr, After(2500)});
    road.push_back({QStringLiteral("menu-fichier"),
                    OpenMenu(QStringLiteral("Fichier"), QStringLiteral("Ouvrir un groupe de comptes…")),
                    MenuShown(QStringLiteral("Fichier"), QStringLiteral("Ouvrir un groupe de comptes…"))});
    road.push_back({QStringLiteral("choix-du-groupe"),
                    ChooseMenuItem(QStringLiteral("Fichier"), QStringLiteral("Ouvrir un groupe de comptes…")),
                    FileChooserShown()});
    road.push_back({QStringLiteral("groupe-ouvert"),
                    [group] {
                        TypeText(group);
                        PressKeys(QStringLiteral("Return"));
                    },
                    AnsweringAlert(QStringLiteral("chiffres d'activité"), QStringLiteral("OK"),
                                   TreeShows(QStringLiteral("Compte courant")))});
    road.push_back({QStringLiteral("compte-courant"),
                    [] {
                        const TreeRow row = FindTreeRow(QStringLiteral("Compte courant"));
                        if (row.view != nullptr)
                            ClickAt(row.view->viewport(), row.view->visualRect(row.index).center());
                    },
                    [] {
                        QTableView* list = OperationList();
                        if (!Title().contains(QStringLiteral("Compte courant")))
                            return QStringLiteral("fenêtre principale : « %1 »").arg(Title());
                        if (list == nullptr || list->model() == nullptr || list->model()->rowCount() == 0)
                            return QStringLiteral("pas de liste d'opérations");
                        return QString();
                    }});
    road.push_back({QStringLiteral("quitter"), [] { PressKeys(QStringLiteral("ctrl+q")); }, nullptr, 20000, true});
    (void)name;
    return road;
}

}  // namespace e2e
