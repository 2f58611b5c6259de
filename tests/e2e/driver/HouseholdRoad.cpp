// A household plans its year: the household sample group opened with its accounts; its budget
// from the "Groupe" menu, two budget lines made in its list with their categories, three months'
// amounts typed in the formula field and the figures read back; a month's operations below the
// table and one of them shown in its account's list; its allocations' result, its dashboard, its
// global filters, its cash flow and its savings follow-up; then in its current account the
// analyses of "Suivis", "Suivi général" by Ctrl+B, and its cash-flow curve.

#include "tests/e2e/driver/RoadSteps.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QMenuBar>
#include <QProcess>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <optional>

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

// The row of that text in the list of the dialog shown.
std::pair<QAbstractItemView*, QModelIndex> ChoiceRow(const QString& text) {
    QWidget* dialog = ActiveModal();
    if (dialog == nullptr)
        return {};
    for (QAbstractItemView* view : dialog->findChildren<QAbstractItemView*>()) {
        if (!view->isVisible() || view->model() == nullptr)
            continue;
        const QModelIndexList found = view->model()->match(view->model()->index(0, 0), Qt::DisplayRole, text, 1,
                                                           Qt::MatchExactly);
        if (!found.isEmpty())
            return {view, found.first()};
    }
    return {};
}

// The item of that text in the popup menu shown, and its menu.
std::pair<QMenu*, QAction*> PopupItem(const QString& text) {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* menu = qobject_cast<QMenu*>(widget); menu != nullptr && menu->isVisible())
            if (QAction* item = ItemOf(menu, text))
                return {menu, item};
    return {};
}

// A tab of the strip above the display, clicked; `display` is what it shows.
RoadStep ShowStripTab(const QString& picture, const QString& label, int display) {
    RoadStep step{picture,
                  [label] {
                      if (QAbstractButton* tab = StripTab(label))
                          ClickWidget(tab);
                  },
                  Shows(display, label)};
    step.ready = [label] {
        return StripTab(label) != nullptr ? QString() : QStringLiteral("pas d'onglet « %1 »").arg(label);
    };
    return step;
}

// The budget lines the household makes, the category each follows and the amount it plans a
// month for three months.
struct PlannedLine {
    const char* name;
    const char* categorie;
    const char* amount;
};
constexpr PlannedLine kPlannedLines[] = {
    {"Logement", "Loyer", "-1200"},
    {"Courses", "Alimentation", "-450"},
};

// A new budget line through the list's "+" and the name asked, then its category chosen by a
// double click in its "Catégories" cell.
std::vector<RoadStep> NewBudgetLine(const PlannedLine& line) {
    const QString name = QString::fromUtf8(line.name);
    const QString categorie = QString::fromUtf8(line.categorie);
    const QString picture = QStringLiteral("poste-") + name.toLower();
    return {{picture + QStringLiteral("-nouveau"), ClickToolbarButton(QStringLiteral("Ajouter un nouveau poste budgétaire")),
             [] { return ActiveModal() != nullptr ? QString() : QStringLiteral("pas de dialogue pour le nouveau poste"); }},
            {picture + QStringLiteral("-nom"), [name] { Fill(QStringLiteral("Nom"), name); },
             FieldsRead({{QStringLiteral("Nom"), name}})},
            {picture + QStringLiteral("-ok"), PressButton(QStringLiteral("OK")),
             [name] {
                 if (ActiveModal() != nullptr)
                     return QStringLiteral("le dialogue du nouveau poste reste");
                 return FindListLine(name) ? QString() : QStringLiteral("la liste ne montre pas « %1 »").arg(name);
             }},
            {picture + QStringLiteral("-categories"),
             [name] {
                 const std::optional<ListLine> row = FindListLine(name);
                 QTableView* list = OperationList();
                 if (!row || list == nullptr)
                     return;
                 // Under the column's title, as the list's header draws it.
                 QWidget* around = list->parentWidget();
                 for (const DrawnText& title : DrawnTexts(around))
                     if (title.text == QStringLiteral("Catégories")) {
                         const QPoint at = list->viewport()->mapFrom(around, title.at.toPoint());
                         ClickAt(list->viewport(), QPoint(at.x() + 10, row->at.y()), 2);
                         return;
                     }
             },
             [] { return ActiveModal() != nullptr ? QString() : QStringLiteral("pas de choix des catégories"); }},
            {picture + QStringLiteral("-categorie"),
             [categorie] {
                 if (const auto [view, row] = ChoiceRow(categorie); view != nullptr) {
                     view->scrollTo(row);
                     ClickAt(view->viewport(), view->visualRect(row).center());
                 }
             },
             [] {
                 QWidget* ok = ActiveModal() != nullptr ? FindButton(QStringLiteral("OK"), ActiveModal()) : nullptr;
                 return ok != nullptr && ok->isEnabled() ? QString() : QStringLiteral("la catégorie n'est pas choisie");
             }},
            {picture + QStringLiteral("-categorie-ok"), PressButton(QStringLiteral("OK")),
             [name, categorie] {
                 if (ActiveModal() != nullptr)
                     return QStringLiteral("le choix des catégories reste");
                 const std::optional<ListLine> row = FindListLine(name);
                 return row && row->text.split(QStringLiteral(" | ")).contains(categorie)
                            ? QString()
                            : QStringLiteral("la ligne du poste ne montre pas « %1 »").arg(categorie);
             }},
    };
}

// ---- The budget's table, as it is drawn ----

// The months the household plans: the first three of this year.
const char* const kMonthNames[] = {"Janvier", "Février", "Mars"};

QLabel* PeriodLabel() {
    for (QLabel* label : MainWindow()->findChildren<QLabel*>())
        if (label->isVisible() && label->text().startsWith(QStringLiteral("Période du")))
            return label;
    return nullptr;
}

// The year the shown period starts in, as its label reads ("Période du 01/01/25 au …").
QString PeriodYear() {
    QLabel* label = PeriodLabel();
    const QString text = label != nullptr ? label->text() : QString();
    const qsizetype at = text.indexOf(QStringLiteral("01/01/"));
    return at < 0 ? QString() : text.mid(at + 6, 2);
}

// The title of the month's column in the period shown.
QString MonthTitle(int month) {
    return QStringLiteral("%1 %2").arg(QString::fromUtf8(kMonthNames[month]), PeriodYear());
}

// Where a text is drawn in the main window.
std::optional<QPointF> DrawnAt(const QString& text, qreal leftOf = 1e9) {
    for (const DrawnText& drawn : DrawnTexts(MainWindow()))
        if (drawn.text == text && drawn.at.x() < leftOf)
            return drawn.at;
    return std::nullopt;
}

// A cell of the budget's table: its month column and its line's row, and the three figures it
// shows there (realised, budgeted, their difference); nothing while the table does not show it.
struct BudgetCell {
    QPoint middle;  // in the main window
    std::optional<double> figures[3];
};

std::optional<BudgetCell> ReadBudgetCell(const QString& line, int month) {
    const std::optional<QPointF> title = DrawnAt(MonthTitle(month));
    // The width from this month's title to the next one's, or from the one before.
    const std::optional<QPointF> next = DrawnAt(MonthTitle(month + 1 < 3 ? month + 1 : month - 1));
    const std::optional<QPointF> name = DrawnAt(line, title ? title->x() : 0);
    if (!title || !next || !name)
        return std::nullopt;
    // The cell's width, from one month's title to the next's.
    const qreal width = month + 1 < 3 ? next->x() - title->x() : title->x() - next->x();
    const qreal left = title->x() - width / 4;
    BudgetCell cell;
    cell.middle = QPoint(static_cast<int>(left + width / 2), static_cast<int>(name->y()) - 4);
    const std::vector<DrawnText> texts = DrawnTexts(MainWindow());
    // The line's name is drawn beside its middle figure; the others above and below it.
    const QStringList symbols = {QStringLiteral("R"), QStringLiteral("B"), QString(QChar(0x0394))};
    for (int figure = 0; figure < 3; ++figure) {
        qreal y = name->y() + (figure - 1) * 20;
        for (const DrawnText& symbol : texts)
            if (symbol.text == symbols[figure] && symbol.at.x() < title->x() && std::abs(symbol.at.y() - y) < 10)
                y = symbol.at.y();
        for (const DrawnText& drawn : texts)
            if (std::abs(drawn.at.y() - y) <= 3 && drawn.at.x() >= left && drawn.at.x() < left + width)
                cell.figures[figure] = Amount(drawn.text);
    }
    return cell;
}

QLineEdit* FormulaField() {
    QLineEdit* widest = nullptr;
    for (QLineEdit* field : MainWindow()->findChildren<QLineEdit*>())
        if (field->isVisible() && (widest == nullptr || field->width() > widest->width()))
            widest = field;
    return widest;
}

// The budgeted amount typed for a line's month: its cell clicked, the amount typed in the
// formula field and applied with Return; the cell then shows it.
std::vector<RoadStep> PlanMonth(const PlannedLine& line, int month) {
    const QString name = QString::fromUtf8(line.name);
    const QString amount = QString::fromUtf8(line.amount);
    const QString picture = QStringLiteral("budget-%1-%2").arg(name.toLower()).arg(month + 1);
    RoadStep cell{picture + QStringLiteral("-cellule"),
                  [name, month] {
                      if (const std::optional<BudgetCell> cell = ReadBudgetCell(name, month)) {
                          QWidget* under = MainWindow()->childAt(cell->middle);
                          if (under != nullptr)
                              ClickAt(under, under->mapFrom(MainWindow(), cell->middle));
                      }
                  },
                  [] {
                      QLineEdit* field = FormulaField();
                      return field != nullptr ? QString() : QStringLiteral("pas de champ de formule");
                  }};
    cell.ready = [name, month] {
        return ReadBudgetCell(name, month) ? QString()
                                           : QStringLiteral("le budget ne montre pas « %1 » en %2").arg(name, MonthTitle(month));
    };
    return {cell,
            {picture,
             [amount] {
                 if (QLineEdit* field = FormulaField()) {
                     ClickWidget(field);
                     PressKeys(QStringLiteral("ctrl+a"));
                     TypeText(amount);
                     PressKeys(QStringLiteral("Return"));
                 }
             },
             [name, month, amount] {
                 const std::optional<BudgetCell> cell = ReadBudgetCell(name, month);
                 const std::optional<double> wanted = Amount(amount);
                 return cell && cell->figures[1] && wanted && std::abs(*cell->figures[1] - *wanted) < 0.005
                            ? QString()
                            : QStringLiteral("« %1 » en %2 ne montre pas %3 budgété").arg(name, MonthTitle(month), amount);
             }}};
}

std::vector<RoadStep> BudgetLines() {
    std::vector<RoadStep> road;
    road.push_back(ShowStripTab(QStringLiteral("postes-budgetaires"), QStringLiteral("Postes budgétaires"), 3113));
    for (const PlannedLine& line : kPlannedLines)
        for (RoadStep& step : NewBudgetLine(line))
            road.push_back(std::move(step));
    // The budget's period as it comes: the year of the household's operations.
    RoadStep budget = ShowStripTab(QStringLiteral("budget-postes"), QStringLiteral("Budget"), 3111);
    budget.done = [] {
        return household::ShownDisplay() == 3111 && !PeriodYear().isEmpty() ? QString()
                                                                             : QStringLiteral("le budget ne montre pas sa période");
    };
    road.push_back(std::move(budget));
    for (const PlannedLine& line : kPlannedLines)
        for (int month = 0; month < 3; ++month)
            for (RoadStep& step : PlanMonth(line, month))
                road.push_back(std::move(step));
    // What the table shows, told for the test to compare with the operations.
    road.push_back({QStringLiteral("budget-lu"),
                    [] {
                        for (const PlannedLine& line : kPlannedLines)
                            for (int month = 0; month < 3; ++month) {
                                const std::optional<BudgetCell> cell = ReadBudgetCell(QString::fromUtf8(line.name), month);
                                QStringList figures;
                                for (int figure = 0; figure < 3; ++figure)
                                    figures << (cell && cell->figures[figure] ? QString::number(*cell->figures[figure], 'f', 2)
                                                                             : QStringLiteral("-"));
                                Report(QStringLiteral("budget %1 | %2 | %3").arg(QString::fromUtf8(line.name), MonthTitle(month),
                                                                              figures.join(QStringLiteral(" | "))));
                            }
                    },
                    nullptr});
    // A month's cell: the operations behind it below the table; the rent's shown in its list.
    const QString logement = QString::fromUtf8(kPlannedLines[0].name);
    const QString loyer = QString::fromUtf8(kPlannedLines[0].categorie);
    road.push_back({QStringLiteral("budget-detail-du-mois"),
                    [logement] {
                        if (const std::optional<BudgetCell> cell = ReadBudgetCell(logement, 0))
                            if (QWidget* under = MainWindow()->childAt(cell->middle))
                                ClickAt(under, under->mapFrom(MainWindow(), cell->middle));
                    },
                    [loyer] { return FindListLine(loyer) ? QString() : QStringLiteral("le détail ne montre pas « %1 »").arg(loyer); }});
    road.push_back({QStringLiteral("budget-detail-ligne"),
                    [loyer] {
                        if (const std::optional<ListLine> line = FindListLine(loyer))
                            ClickAt(OperationList()->viewport(), line->at);
                    },
                    ListShowsSelected(loyer)});
    // "Voir dans la Liste" from the line's context menu: the account's list, the operation
    // selected, no question first.
    road.push_back({QStringLiteral("budget-detail-menu"),
                    [loyer] {
                        if (const std::optional<ListLine> line = FindListLine(loyer)) {
                            const QPoint at = OperationList()->viewport()->mapToGlobal(line->at);
                            QProcess::execute(QStringLiteral("xdotool"),
                                              {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(at.x()),
                                               QString::number(at.y()), QStringLiteral("click"), QStringLiteral("3")});
                        }
                    },
                    [] { return PopupItem(QStringLiteral("Voir dans la Liste")).first != nullptr
                                    ? QString()
                                    : QStringLiteral("pas de « Voir dans la Liste » dans le menu de la ligne"); }});
    road.push_back({QStringLiteral("voir-dans-la-liste"),
                    [] {
                        if (const auto [menu, item] = PopupItem(QStringLiteral("Voir dans la Liste")); menu != nullptr)
                            ClickAt(menu, menu->actionGeometry(item).center());
                    },
                    [loyer] {
                        if (ActiveModal() != nullptr)
                            return QStringLiteral("un dialogue est venu");
                        if (household::ShownDisplay() != 2001 || !Title().contains(QStringLiteral("Compte courant")))
                            return QStringLiteral("la liste du compte courant n'est pas montrée");
                        return ListShowsSelected(loyer)();
                    }});
    return road;
}

// ---- Tables read column by column ----

// The figures a table draws in the column of that title, by the titles of their rows: the
// column spans from its title's middle half way to the next title's either side; a row's title
// is drawn left of the table's first column, `firstColumn`, within two columns' width of it.
std::vector<std::pair<QString, std::optional<double>>> ColumnFigures(QWidget* root, const QString& column,
                                                                    const QString& next, const QString& firstColumn,
                                                                    const QStringList& rows = {}) {
    std::vector<std::pair<QString, std::optional<double>>> figures;
    const std::vector<DrawnText> texts = DrawnTexts(root);
    const auto titled = [&texts](const QString& title) -> const DrawnText* {
        for (const DrawnText& text : texts)
            if (text.text == title)
                return &text;
        return nullptr;
    };
    const DrawnText* title = titled(column);
    const DrawnText* after = titled(next);
    const DrawnText* first = titled(firstColumn);
    if (title == nullptr || after == nullptr || first == nullptr)
        return figures;
    const auto middle = [](const DrawnText& text) { return text.at.x() + text.width / 2; };
    const qreal width = std::abs(middle(*after) - middle(*title));
    const qreal left = middle(*title) - width / 2;
    const qreal tableLeft = std::min({middle(*first), middle(*title), middle(*after)}) - width / 2;
    for (const DrawnText& row : texts) {
        if (row.at.y() <= title->at.y() + 3 || row.at.x() + row.width > tableLeft || row.at.x() < tableLeft - 2 * width ||
            row.text.trimmed().isEmpty() ||
            (!rows.isEmpty() && !rows.contains(row.text)))
            continue;
        std::optional<double> figure;
        for (const DrawnText& cell : texts)
            if (std::abs(cell.at.y() - row.at.y()) <= 3 && middle(cell) >= left && middle(cell) < left + width)
                figure = Amount(cell.text);
        figures.emplace_back(row.text, figure);
    }
    return figures;
}

// ---- An allocation made in the group's list ----

// The allocation the household makes. No dialog of an operation or of a split line shows the
// allocation field: the operations keep theirs.
const char* const kAllocation = "Famille";

std::vector<RoadStep> MakeAllocation() {
    const QString name = QString::fromUtf8(kAllocation);
    const QString list = QStringLiteral("Liste des affectations");
    std::vector<RoadStep> road = ChooseInGroupMenu(QStringLiteral("liste-des-affectations"), QStringLiteral("Affectations"),
                                                   list, Shows(3071, list));
    road.push_back({QStringLiteral("affectation-nouvelle"), ClickToolbarButton(QStringLiteral("Ajouter une nouvelle affectation")),
                    [] { return ActiveModal() != nullptr ? QString() : QStringLiteral("pas de dialogue pour la nouvelle affectation"); }});
    road.push_back({QStringLiteral("affectation-nom"), [name] { Fill(QStringLiteral("Nom"), name); },
                    FieldsRead({{QStringLiteral("Nom"), name}})});
    road.push_back({QStringLiteral("affectation-ok"), PressButton(QStringLiteral("OK")), [name] {
                        if (ActiveModal() != nullptr)
                            return QStringLiteral("le dialogue de la nouvelle affectation reste");
                        return FindListLine(name) ? QString() : QStringLiteral("la liste ne montre pas « %1 »").arg(name);
                    }});
    return road;
}

// The allocations' result as drawn: the allocation's column, by category, told for the test to
// compare with the operations; its period's year first.
std::vector<RoadStep> ReadAllocationResult() {
    const QString name = QString::fromUtf8(kAllocation);
    const auto figures = [name] {
        return ColumnFigures(MainWindow(), name, QStringLiteral("Non défini"), name);
    };
    return {{QStringLiteral("resultat-par-affectations-colonne"), nullptr,
             [figures, name] {
                 if (figures().empty())
                     return QStringLiteral("pas de colonne « %1 » à côté de « Non défini »").arg(name);
                 return PeriodYear().isEmpty() ? QStringLiteral("pas de période") : QString();
             }},
            {QStringLiteral("resultat-par-affectations-lu"),
             [figures, name] {
                 Report(QStringLiteral("affectations periode %1").arg(PeriodYear()));
                 Report(QStringLiteral("affectations colonne %1 : %2 lignes").arg(name).arg(figures().size()));
                 for (const auto& [row, figure] : figures())
                     if (figure)
                         Report(QStringLiteral("affectation %1 | %2").arg(row, QString::number(*figure, 'f', 2)));
             },
             nullptr}};
}

// The savings follow-up's "Épargne" row, each month whose title the window draws:
// "epargne <month> <yy> | <figure>", "-" for an empty cell.
void ReadSavingsRow(QWidget* window) {
    if (window == nullptr)
        return;
    static const char* const months[] = {"Janvier", "Février", "Mars",      "Avril",   "Mai",      "Juin",
                                         "Juillet", "Août",    "Septembre", "Octobre", "Novembre", "Décembre"};
    // The month titles drawn, left to right.
    std::vector<DrawnText> titles;
    for (const DrawnText& text : DrawnTexts(window))
        for (const char* month : months)
            if (const QString name = QString::fromUtf8(month); text.text.startsWith(name + QLatin1Char(' ')) && text.text.size() == name.size() + 3)
                titles.push_back(text);
    std::sort(titles.begin(), titles.end(), [](const DrawnText& a, const DrawnText& b) { return a.at.x() < b.at.x(); });
    const QString epargne = QStringLiteral("Épargne");
    for (std::size_t n = 0; n < titles.size() && titles.size() > 1; ++n) {
        const QString next = titles[n + 1 < titles.size() ? n + 1 : n - 1].text;
        for (const auto& [row, figure] : ColumnFigures(window, titles[n].text, next, titles.front().text, {epargne}))
            Report(QStringLiteral("epargne %1 | %2").arg(titles[n].text, figure ? QString::number(*figure, 'f', 2) : QStringLiteral("-")));
    }
}

}  // namespace household

std::vector<RoadStep> HouseholdYear() {
    using namespace household;
    std::vector<RoadStep> road;
    road.push_back(Start());
    for (RoadStep& step : OpenGroupThroughChooser(RoadSetting("QLR_E2E_GROUP"), QStringLiteral("Compte courant")))
        road.push_back(std::move(step));
    // The household's accounts opened, one after the other, so that the group's analyses count
    // their operations.
    for (const char* compte : {"Compte courant", "Livret A", "Espèces"}) {
        const QString name = QString::fromUtf8(compte);
        road.push_back({QStringLiteral("ouvre-") + name.toLower().replace(QLatin1Char(' '), QLatin1Char('-')),
                        ClickTreeRow(name), [name] {
                            return household::ShownDisplay() == 2001 && Title().contains(name) ? QString()
                                                                                    : QStringLiteral("« %1 » ne s'ouvre pas").arg(name);
                        }});
    }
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
        // Not last: with the group's cash flow shown, an account chosen shows its own.
        {"tresorerie-globale", "Trésorerie", "Trésorerie globale", 1005},
        {"affectations-par-mois", "Affectations", "Suivi des affectations par mois", 3072},
    };
    for (const auto& analysis : analyses) {
        if (analysis.display == 3103)
            for (RoadStep& step : MakeAllocation())
                road.push_back(std::move(step));
        for (RoadStep& step : ChooseInGroupMenu(QString::fromUtf8(analysis.picture), QString::fromUtf8(analysis.sub),
                                                QString::fromUtf8(analysis.item),
                                                Shows(analysis.display, QString::fromUtf8(analysis.item))))
            road.push_back(std::move(step));
        if (analysis.display == 1207)
            for (RoadStep& step : BudgetLines())
                road.push_back(std::move(step));
        if (analysis.display == 3103)
            for (RoadStep& step : ReadAllocationResult())
                road.push_back(std::move(step));
    }
    // The savings follow-up has a window of its own, which is closed again.
    const QString epargne = QStringLiteral("Suivi de l'épargne");
    for (RoadStep& step : ChooseInGroupMenu(QStringLiteral("suivi-epargne"), QStringLiteral("Epargne"), epargne, [epargne] {
             return WindowTitled(epargne) != nullptr ? QString()
                                                     : QStringLiteral("pas de fenêtre « %1 »").arg(epargne);
         }))
        road.push_back(std::move(step));
    // Its savings row as drawn, month by month, told for the test to compare with the operations.
    road.push_back({QStringLiteral("suivi-epargne-lu"), [epargne] { ReadSavingsRow(WindowTitled(epargne)); }, nullptr});
    road.push_back({QStringLiteral("suivi-epargne-ferme"), [] { PressKeys(QStringLiteral("ctrl+w")); },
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
    // The current account's cash-flow curve, from its entry in the sidebar.
    road.push_back({QStringLiteral("courbe-de-tresorerie"), ClickTreeRow(QStringLiteral("Courbe de trésorerie")),
                    Shows(2002, QStringLiteral("Courbe de trésorerie"))});
    road.push_back(Quit());
    return road;
}

}  // namespace e2e::road_steps
