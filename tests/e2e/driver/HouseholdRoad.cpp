// A household plans its year: the household sample group opened, its budget, its allocations'
// result, its dashboard, its global filters and its savings follow-up from the "Groupe" menu's
// sub-menus, then in its current account the analyses of "Suivis", "Suivi général" by Ctrl+B.

#include "tests/e2e/driver/RoadSteps.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

namespace e2e::road_steps {

namespace household {

int ShownDisplay() {
    QWidget* window = MainWindow();
    return window != nullptr ? window->property("qlrDisplayId").toInt() : 0;
}

// The action of that text in the menu (mnemonics left out).
QAction* ItemOf(QMenu* menu, const QString& text) {
    if (menu == nullptr)
        return nullptr;
    for (QAction* action : menu->actions())
        if (!action->isSeparator() && Shown(action->text()) == text)
            return action;
    return nullptr;
}

QMenu* SubMenu(const QString& menu, const QString& sub) {
    const MenuPlace place = FindMenuItem(menu, sub);
    return place.item != nullptr ? place.item->menu() : nullptr;
}

std::function<QString()> Shows(int display, const QString& what) {
    return [display, what] {
        if (ActiveModal() != nullptr)
            return QStringLiteral("un dialogue est venu");
        return ShownDisplay() == display ? QString()
                                         : QStringLiteral("l'affichage %1 (%2) n'est pas montré, mais %3")
                                               .arg(display)
                                               .arg(what)
                                               .arg(ShownDisplay());
    };
}

// "Groupe › sub › item" chosen with the mouse, menu after menu; `done` tells what it shows.
std::vector<RoadStep> ChooseInGroupMenu(const QString& picture, const QString& sub, const QString& item,
                                        std::function<QString()> done) {
    const QString groupe = QStringLiteral("Groupe");
    return {{picture + QStringLiteral("-menu"), OpenMenu(groupe, sub), MenuShown(groupe, sub)},
            {picture + QStringLiteral("-sous-menu"),
             [groupe, sub] {
                 const MenuPlace place = FindMenuItem(groupe, sub);
                 if (place.item != nullptr && place.menu->menu()->isVisible())
                     ClickAt(place.menu->menu(), place.menu->menu()->actionGeometry(place.item).center());
             },
             [groupe, sub, item] {
                 QMenu* menu = SubMenu(groupe, sub);
                 if (menu == nullptr || !menu->isVisible())
                     return QStringLiteral("le sous-menu « %1 » n'est pas ouvert").arg(sub);
                 return ItemOf(menu, item) != nullptr ? QString()
                                                      : QStringLiteral("pas de « %1 » dans « %2 »").arg(item, sub);
             }},
            {picture,
             [groupe, sub, item] {
                 QMenu* menu = SubMenu(groupe, sub);
                 if (QAction* action = ItemOf(menu, item); action != nullptr && menu->isVisible())
                     ClickAt(menu, menu->actionGeometry(action).center());
             },
             std::move(done)}};
}

// A window of its own whose title holds the text.
QWidget* WindowTitled(const QString& part) {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget != MainWindow() && widget->isVisible() && widget->windowTitle().contains(part))
            return widget;
    return nullptr;
}

}  // namespace household

std::vector<RoadStep> HouseholdYear() {
    using namespace household;
    std::vector<RoadStep> road;
    road.push_back(Start());
    for (RoadStep& step : OpenGroupThroughChooser(RoadSetting("QLR_E2E_GROUP"), QStringLiteral("Compte courant")))
        road.push_back(std::move(step));
    const struct {
        const char* picture;
        const char* sub;
        const char* item;
        int display;
    } analyses[] = {
        {"budget", "Activité", "Budget", 1207},
        {"resultat-par-affectations", "Activité", "Résultat par affectations", 3103},
        {"tableau-de-bord", "Activité", "Tableau de bord", 3107},
        {"filtres-globaux", "Activité", "Filtres globaux", 1301},
        {"affectations-par-mois", "Affectations", "Suivi des affectations par mois", 3072},
    };
    for (const auto& analysis : analyses)
        for (RoadStep& step : ChooseInGroupMenu(QString::fromUtf8(analysis.picture), QString::fromUtf8(analysis.sub),
                                                QString::fromUtf8(analysis.item),
                                                Shows(analysis.display, QString::fromUtf8(analysis.item))))
            road.push_back(std::move(step));
    // The savings follow-up has a window of its own, which is closed again.
    const QString epargne = QStringLiteral("Suivi de l'épargne");
    for (RoadStep& step : ChooseInGroupMenu(QStringLiteral("suivi-epargne"), QStringLiteral("Epargne"), epargne, [epargne] {
             return WindowTitled(epargne) != nullptr ? QString()
                                                     : QStringLiteral("pas de fenêtre « %1 »").arg(epargne);
         }))
        road.push_back(std::move(step));
    road.push_back({QStringLiteral("suivi-epargne-ferme"), [] { PressKeys(QStringLiteral("alt+F4")); },
                    [epargne] {
                        return WindowTitled(epargne) == nullptr ? QString()
                                                                : QStringLiteral("la fenêtre « %1 » reste").arg(epargne);
                    }});
    // The current account: "Suivi général" by its shortcut, then the other analyses from "Suivis".
    road.push_back({QStringLiteral("compte-courant"), ClickTreeRow(QStringLiteral("Compte courant")), Shows(2001, QStringLiteral("Liste des opérations"))});
    road.push_back({QStringLiteral("suivi-general"), [] { PressKeys(QStringLiteral("ctrl+b")); }, Shows(2101, QStringLiteral("Suivi général"))});
    const struct {
        const char* picture;
        const char* item;
        int display;
    } panes[] = {
        {"suivi-recettes", "Suivi des recettes", 2102},
        {"suivi-depenses", "Suivi des dépenses", 2103},
        {"suivi-epargne-du-compte", "Suivi de l'épargne", 2104},
        {"suivi-affectations", "Suivi par affectations", 2105},
        {"suivi-croise", "Suivi croisé", 2106},
    };
    for (const auto& pane : panes) {
        const QString item = QString::fromUtf8(pane.item);
        const QString picture = QString::fromUtf8(pane.picture);
        road.push_back({picture + QStringLiteral("-menu"), OpenMenu(QStringLiteral("Suivis"), item),
                        MenuShown(QStringLiteral("Suivis"), item)});
        road.push_back({picture, ChooseMenuItem(QStringLiteral("Suivis"), item), Shows(pane.display, item)});
    }
    road.push_back(Quit());
    return road;
}

}  // namespace e2e::road_steps
