// The roads a person takes through the program, step by step: what they do and what the screen
// must show before the next step.

#include "tests/e2e/driver/RoadSteps.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QItemSelectionModel>
#include <QPointer>
#include <QRadioButton>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTableView>
#include <QToolButton>
#include <QToolTip>
#include <QTreeView>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <tuple>
#include <memory>
#include <utility>

namespace e2e {

// The steps are shared with the roads of the other files (RoadSteps.h).
namespace road_steps {

QString RoadSetting(const char* name) {
    return QString::fromLocal8Bit(qgetenv(name));
}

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

// The main window shows a label of that text (its status bar's, its messages').
std::function<QString()> LabelShown(const QString& text) {
    return [text] {
        if (QWidget* window = MainWindow())
            for (QLabel* label : window->findChildren<QLabel*>())
                if (label->isVisible() && label->text() == text)
                    return QString();
        return QStringLiteral("la fenêtre ne montre pas « %1 »").arg(text);
    };
}

// The web page the main window shows (the home page), as its widget.
QWidget* HomePage() {
    if (QWidget* window = MainWindow())
        for (QWidget* child : window->findChildren<QWidget*>())
            if (child->inherits("QWebEngineView") && child->isVisible())
                return child;
    return nullptr;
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
        // Shown by Qt is not yet on the screen: a click before the X server maps it goes under it.
        const QWindow* window = place.menu->menu()->windowHandle();
        if (window == nullptr || !window->isExposed())
            return QStringLiteral("le menu « %1 » n'est pas encore à l'écran").arg(menu);
        return QString();
    };
}

std::function<void()> ChooseMenuItem(const QString& menu, const QString& item) {
    return [menu, item] {
        const MenuPlace place = FindMenuItem(menu, item);
        if (place.item == nullptr || !place.menu->menu()->isVisible()) {
            Trace(QStringLiteral("« %1 » : menu « %2 » fermé avant le clic").arg(item, menu));
            return;
        }
        QMenu* shown = place.menu->menu();
        // What the menu did with the click, for the report of a step that fails.
        QObject::connect(
            shown, &QMenu::triggered, shown,
            [](QAction* chosen) { Trace(QStringLiteral("menu : « %1 » déclenché").arg(Shown(chosen->text()))); },
            Qt::SingleShotConnection);
        QObject::connect(
            shown, &QMenu::aboutToHide, shown, [menu] { Trace(QStringLiteral("menu « %1 » refermé").arg(menu)); },
            Qt::SingleShotConnection);
        const QWidget* keys = QApplication::focusWidget();
        Trace(QStringLiteral("clic sur « %1 » (%2, clavier : %3)")
                  .arg(item, place.item->isEnabled() ? QStringLiteral("actif") : QStringLiteral("inactif"),
                       keys != nullptr ? QString::fromLatin1(keys->metaObject()->className()) : QStringLiteral("aucun")));
        ClickAt(shown, shown->actionGeometry(place.item).center());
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
            // Shown by Qt is not yet on the screen: a click before the X server maps it goes under it.
            const QWindow* window = alert->windowHandle();
            if (alert != *answered && (window == nullptr || !window->isExposed()))
                return QStringLiteral("l'alerte « %1 » n'est pas encore à l'écran").arg(alert->text());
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

// Waits for `done`; an alert that shows meanwhile is left unanswered, and the step fails with its text.
std::function<QString()> WithoutAlert(std::function<QString()> done) {
    return [done = std::move(done)]() -> QString {
        if (const auto* alert = qobject_cast<const QMessageBox*>(ActiveModal()))
            return QStringLiteral("une alerte est venue : « %1 »").arg(alert->text());
        return done();
    };
}

// The field a label names in a dialog (or in the window given): the nearest text field or pop-up
// on its right, on its line.
QWidget* FieldBeside(const QString& label, QWidget* window) {
    QWidget* dialog = window != nullptr ? window : ActiveModal();
    if (dialog == nullptr)
        return nullptr;
    QLabel* named = nullptr;
    for (QLabel* candidate : dialog->findChildren<QLabel*>())
        if (candidate->isVisible() && Shown(candidate->text()) == label)
            named = candidate;
    if (named == nullptr)
        return nullptr;
    const QRect at(named->mapTo(dialog, QPoint(0, 0)), named->size());
    QWidget* nearest = nullptr;
    int distance = 0;
    for (QWidget* field : dialog->findChildren<QWidget*>()) {
        const bool lineEdit = qobject_cast<QLineEdit*>(field) != nullptr &&
                              qobject_cast<QComboBox*>(field->parentWidget()) == nullptr;
        if (!field->isVisible() || !(lineEdit || qobject_cast<QComboBox*>(field) != nullptr))
            continue;
        const QRect place(field->mapTo(dialog, QPoint(0, 0)), field->size());
        if (place.left() < at.right() || std::abs(place.center().y() - at.center().y()) > 10)
            continue;
        if (nearest == nullptr || place.left() - at.right() < distance) {
            nearest = field;
            distance = place.left() - at.right();
        }
    }
    return nearest;
}

QString FieldText(const QString& label) {
    QWidget* field = FieldBeside(label);
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        return edit->text();
    if (auto* box = qobject_cast<QComboBox*>(field))
        return box->currentText();
    return QStringLiteral("(pas de champ « %1 »)").arg(label);
}

// A click in the field, its text selected and replaced.
void Fill(const QString& label, const QString& text) {
    if (QWidget* field = FieldBeside(label)) {
        ClickWidget(field);
        PressKeys(QStringLiteral("ctrl+a"));
        TypeText(text);
    }
}

std::function<QString()> FieldsRead(std::vector<std::pair<QString, QString>> fields) {
    return [fields] {
        for (const auto& [label, text] : fields)
            if (FieldText(label) != text)
                return QStringLiteral("« %1 » montre « %2 », pas « %3 »").arg(label, FieldText(label), text);
        return QString();
    };
}

// The pop-up a label names, opened, and then its entry chosen.
void OpenPopUp(const QString& label) {
    if (auto* box = qobject_cast<QComboBox*>(FieldBeside(label)))
        ClickAt(box, QPoint(box->width() - 10, box->height() / 2));
}

std::function<QString()> PopUpOpen(const QString& label) {
    return [label] {
        auto* box = qobject_cast<QComboBox*>(FieldBeside(label));
        return box != nullptr && box->view()->isVisible() ? QString()
                                                          : QStringLiteral("la liste « %1 » n'est pas ouverte").arg(label);
    };
}

void ChooseInPopUp(const QString& label, const QString& entry) {
    auto* box = qobject_cast<QComboBox*>(FieldBeside(label));
    if (box == nullptr || !box->view()->isVisible())
        return;
    const int index = box->findText(entry);
    if (index < 0)
        return;
    QAbstractItemView* view = box->view();
    const QModelIndex row = view->model()->index(index, box->modelColumn(), view->rootIndex());
    view->scrollTo(row);
    ClickAt(view->viewport(), view->visualRect(row).center());
}

// A click on the button of that title in the dialog or alert shown.
std::function<void()> PressButton(const QString& title) {
    return [title] {
        QWidget* button = FindButton(title, ActiveModal());
        // A radio button or check box takes a click on its mark, not beyond its title.
        if (qobject_cast<QRadioButton*>(button) != nullptr || qobject_cast<QCheckBox*>(button) != nullptr)
            ClickAt(button, QPoint(8, button->height() / 2));
        else if (button != nullptr)
            ClickWidget(button);
    };
}

// The radio button or check box of that title in the dialog shown, ticked.
std::function<QString()> Checked(const QString& title) {
    return [title] {
        auto* button = qobject_cast<QAbstractButton*>(FindButton(title, ActiveModal()));
        if (button == nullptr)
            return QStringLiteral("pas de « %1 »").arg(title);
        return button->isChecked() ? QString() : QStringLiteral("« %1 » n'est pas coché").arg(title);
    };
}

std::function<QString()> DialogTitled(const QString& title) {
    return [title] {
        QWidget* dialog = ActiveModal();
        if (dialog == nullptr)
            return QStringLiteral("pas de dialogue « %1 »").arg(title);
        return dialog->windowTitle() == title ? QString()
                                              : QStringLiteral("dialogue « %1 », pas « %2 »").arg(dialog->windowTitle(), title);
    };
}


// A French amount as the views show it ("-2195,68"); nothing when the text is none.
std::optional<double> Amount(QString text) {
    bool ok = false;
    const double value = text.remove(QChar(0x00A0)).remove(QLatin1Char(' ')).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

// The figure a total's box shows under its title.
std::optional<double> TotalShown(const QString& title) {
    // Right of the sidebar, whose entries may share the figures' line.
    QTableView* list = OperationList();
    const QStringList lines = DrawnLines(MainWindow(), list != nullptr ? list->mapTo(MainWindow(), QPoint(0, 0)).x() : -(1 << 30));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QStringList titles = lines[i].split(QStringLiteral(" | "));
        const qsizetype column = titles.indexOf(title);
        if (column < 0)
            continue;
        for (qsizetype j = i + 1; j < lines.size(); ++j) {
            const QStringList figures = lines[j].split(QStringLiteral(" | "));
            if (figures.size() == titles.size() && Amount(figures[0]))
                return Amount(figures[column]);
        }
    }
    return std::nullopt;
}

std::optional<ListLine> FindListLine(const QString& part) {
    QTableView* list = OperationList();
    if (list == nullptr)
        return std::nullopt;
    for (const DrawnText& text : DrawnTexts(list->viewport()))
        if (text.text == part) {
            for (const QString& line : DrawnLines(list->viewport()))
                if (line.split(QStringLiteral(" | ")).contains(part))
                    return ListLine{line, QPoint(static_cast<int>(text.at.x()) + 4, static_cast<int>(text.at.y()) - 4)};
        }
    return std::nullopt;
}

std::function<QString()> ListShows(const QString& label, const QString& amount) {
    return [label, amount] {
        const std::optional<ListLine> line = FindListLine(label);
        if (!line)
            return QStringLiteral("la liste ne montre pas « %1 »").arg(label);
        return line->text.split(QStringLiteral(" | ")).contains(amount)
                   ? QString()
                   : QStringLiteral("la ligne « %1 » ne montre pas %2").arg(line->text, amount);
    };
}

void ScrollListToEnd() {
    if (QTableView* list = OperationList())
        Wheel(list->viewport(), list->viewport()->rect().center(), 40);
}

void ScrollListToStart() {
    if (QTableView* list = OperationList())
        Wheel(list->viewport(), list->viewport()->rect().center(), -120);
}

std::function<QString()> ListAtStart() {
    return [] {
        QTableView* list = OperationList();
        return list != nullptr && list->verticalScrollBar()->value() == 0
                   ? QString()
                   : QStringLiteral("la liste n'est pas revenue à son début");
    };
}

// The list shows the line of that label, as it is scrolled now, and the line is selected.
std::function<QString()> ListShowsSelected(const QString& label) {
    return [label] {
        const std::optional<ListLine> line = FindListLine(label);
        if (!line)
            return QStringLiteral("la liste ne montre pas « %1 »").arg(label);
        QTableView* list = OperationList();
        const QModelIndex index = list->indexAt(line->at);
        return index.isValid() && list->selectionModel()->isRowSelected(index.row(), index.parent())
                   ? QString()
                   : QStringLiteral("la ligne « %1 » n'est pas sélectionnée").arg(line->text);
    };
}

RoadStep Start() {
    return {QStringLiteral("demarrage"), nullptr, [] {
                return Title() == QStringLiteral("Quillora - Accueil")
                           ? QString()
                           : QStringLiteral("fenêtre principale : « %1 »").arg(Title());
            }};
}

// A click on the entry of the sidebar, scrolled into sight first as a person would.
std::function<void()> ClickTreeRow(const QString& text) {
    return [text] {
        const TreeRow row = FindTreeRow(text);
        if (row.view == nullptr)
            return;
        row.view->scrollTo(row.index);
        ClickAt(row.view->viewport(), row.view->visualRect(row.index).center());
    };
}

// What keeps a click on that point of the view from reaching it: a dialog in the way, the view
// hidden, the point out of sight; empty when nothing does.
QString ClickWouldLand(const QAbstractItemView* view, const QRect& place, const QString& what) {
    if (ActiveModal() != nullptr)
        return QStringLiteral("une alerte ou un dialogue est venu");
    if (view == nullptr || !view->isVisible())
        return QStringLiteral("« %1 » n'est pas à l'écran").arg(what);
    if (!place.isValid() || !view->viewport()->rect().contains(place.center()))
        return QStringLiteral("« %1 » n'est pas en vue").arg(what);
    return QString();
}

// The sidebar's entry in sight, ready for a click (ClickTreeRow scrolls to it first).
std::function<QString()> TreeRowReady(const QString& text) {
    return [text] {
        const TreeRow row = FindTreeRow(text);
        if (row.view == nullptr)
            return QStringLiteral("la barre latérale ne montre pas « %1 »").arg(text);
        row.view->scrollTo(row.index);
        return ClickWouldLand(row.view, row.view->visualRect(row.index), text);
    };
}

// The current entry of a sidebar shows that text.
QString CurrentEntryIs(const QTreeView* view, const QString& text) {
    if (view == nullptr)
        return QStringLiteral("la barre latérale ne montre pas « %1 »").arg(text);
    const QModelIndex current = view->currentIndex();
    return current.isValid() && current.data(Qt::DisplayRole).toString() == text
               ? QString()
               : QStringLiteral("« %1 » n'est pas l'affichage courant").arg(text);
}

// The group opens, once, and shows no alert.
std::function<QString()> GroupOpened(const QString& compte) {
    return WithoutAlert(TreeShows(compte));
}

// "Ouvrir un groupe de comptes…" from the "Fichier" menu, then the group's file typed in its
// chooser; the last step, of that name, waits for `chosen`.
std::vector<RoadStep> ChooseGroupFile(const QString& group, const QString& name, std::function<QString()> chosen) {
    return {{QStringLiteral("menu-fichier"),
             OpenMenu(QStringLiteral("Fichier"), QStringLiteral("Ouvrir un groupe de comptes…")),
             MenuShown(QStringLiteral("Fichier"), QStringLiteral("Ouvrir un groupe de comptes…"))},
            {QStringLiteral("choix-du-groupe"),
             ChooseMenuItem(QStringLiteral("Fichier"), QStringLiteral("Ouvrir un groupe de comptes…")),
             FileChooserShown()},
            {name,
             [group] {
                 TypeText(group);
                 PressKeys(QStringLiteral("Return"));
             },
             std::move(chosen)}};
}

std::vector<RoadStep> OpenGroupThroughChooser(const QString& group, const QString& compte) {
    return ChooseGroupFile(group, QStringLiteral("groupe-ouvert"), GroupOpened(compte));
}

// A damaged group chosen through "Ouvrir un groupe de comptes…": the program's message read and
// answered, then the main window still at its home page, the group nowhere in its sidebar.
std::vector<RoadStep> DamagedGroup() {
    const QString file = RoadSetting("QLR_E2E_GROUP");
    std::vector<RoadStep> road;
    road.push_back(Start());
    for (RoadStep& step : ChooseGroupFile(file, QStringLiteral("groupe-endommage"), [] {
             QMessageBox* alert = AlertSaying(QString());
             if (alert == nullptr)
                 return QStringLiteral("pas d'alerte");
             // Shown by Qt is not yet on the screen: a click before the X server maps it goes under it.
             if (alert->windowHandle() == nullptr || !alert->windowHandle()->isExposed())
                 return QStringLiteral("l'alerte « %1 » n'est pas encore à l'écran").arg(alert->text());
             Report(QStringLiteral("alerte : %1").arg(alert->text()));
             return QString();
         }))
        road.push_back(std::move(step));
    road.push_back({QStringLiteral("message-lu"), PressButton(QStringLiteral("OK")), [file] {
                        if (ActiveModal() != nullptr)
                            return QStringLiteral("l'alerte est encore là");
                        if (Title() != QStringLiteral("Quillora - Accueil"))
                            return QStringLiteral("fenêtre principale : « %1 »").arg(Title());
                        const QString group = QFileInfo(file).completeBaseName();
                        return FindTreeRow(group).view == nullptr
                                   ? QString()
                                   : QStringLiteral("la barre latérale montre « %1 »").arg(group);
                    }});
    road.push_back(Quit());
    return road;
}

// The group's result by month from the sidebar, its section opened first, the accounts it counts
// opened at its question: the period's label and the "Suivi" menu.
RoadStep ShowResultatParMois() {
    return {QStringLiteral("resultat-par-mois"),
            [] {
                const TreeRow row = FindTreeRow(QStringLiteral("Résultat"));
                if (row.view == nullptr)
                    return;
                row.view->expand(row.index.parent());
                ClickAt(row.view->viewport(), row.view->visualRect(row.index).center());
            },
            AnsweringAlert(QStringLiteral("ouvrir tous les comptes"), QStringLiteral("Oui"), [] {
                if (FindMenuItem(QStringLiteral("Suivi"), QStringLiteral("Nombre de mois…")).item == nullptr)
                    return QStringLiteral("pas de menu « Suivi »");
                for (QLabel* label : MainWindow()->findChildren<QLabel*>())
                    if (label->isVisible() && label->text().startsWith(QStringLiteral("Période du")))
                        return QString();
                return QStringLiteral("pas de période");
            })};
}

// The group's receipts by client: the sidebar's "Recettes", then its strip's "Par clients" tab;
// the window takes the table's title.
QAbstractButton* StripTab(const QString& label) {
    for (QAbstractButton* tab : MainWindow()->findChildren<QAbstractButton*>())
        if (tab->isVisible() && Shown(tab->text()).trimmed() == label)
            return tab;
    return nullptr;
}

std::vector<RoadStep> ShowRecettesParClients() {
    const QString tab = QStringLiteral("Par clients");
    return {{QStringLiteral("recettes"), ClickTreeRow(QStringLiteral("Recettes")),
             [tab] { return StripTab(tab) != nullptr ? QString() : QStringLiteral("pas d'onglet « %1 »").arg(tab); }},
            {QStringLiteral("recettes-par-clients"),
             [tab] {
                 if (QAbstractButton* button = StripTab(tab))
                     ClickWidget(button);
             },
             [] {
                 return Title().contains(QStringLiteral("(Suivi des recettes par clients)"))
                            ? QString()
                            : QStringLiteral("fenêtre principale : « %1 »").arg(Title());
             }}};
}

RoadStep ShowCompteCourant() {
    return {QStringLiteral("compte-courant"), ClickTreeRow(QStringLiteral("Compte courant")), [] {
                QTableView* list = OperationList();
                if (!Title().contains(QStringLiteral("Compte courant")))
                    return QStringLiteral("fenêtre principale : « %1 »").arg(Title());
                if (list == nullptr || list->model() == nullptr || list->model()->rowCount() == 0)
                    return QStringLiteral("pas de liste d'opérations");
                return QString();
            }};
}

// The group opened shows the list of its accounts with the group's balance.
RoadStep ComptesListShown() {
    return {QStringLiteral("liste-des-comptes"), nullptr, [] {
                QTableView* list = OperationList();
                if (list == nullptr)
                    return QStringLiteral("pas de liste des comptes");
                QStringList shown;
                for (const DrawnText& text : DrawnTexts(list->viewport()))
                    shown << text.text;
                for (const QString& wanted : {QStringLiteral("Compte courant"), QStringLiteral("Livret A"),
                                              QStringLiteral("Solde global")})
                    if (!shown.contains(wanted))
                        return QStringLiteral("la liste des comptes ne montre pas « %1 »").arg(wanted);
                return QString();
            }};
}

// A household declares no artist-author activity: no synthesis below its list.
RoadStep SyntheseShown() {
    return {QStringLiteral("sans-synthese-auteur"), nullptr, [] {
                QStringList shown;
                for (const DrawnText& text : DrawnTexts(MainWindow()))
                    shown << text.text;
                for (const QString& unwanted : {QStringLiteral("Prochain règlement :"), QStringLiteral("Déclarer en ligne")})
                    if (shown.contains(unwanted))
                        return QStringLiteral("le ménage montre une synthèse d'auteur (« %1 »)").arg(unwanted);
                return QString();
            }};
}

// The main window's frame as the program quits, which it saves.
RoadStep Quit() {
    return {QStringLiteral("quitter"),
            [] {
                Report(QStringLiteral("cadre %1").arg(FrameText(MainWindow())));
                PressKeys(QStringLiteral("ctrl+q"));
            },
            nullptr, 20000, true};
}

// The main window back where it was at the last quit (QLR_E2E_FRAME), title bar included.
RoadStep FrameKept() {
    return {QStringLiteral("fenetre-a-sa-place"), nullptr, [] {
                const QString wanted = RoadSetting("QLR_E2E_FRAME");
                const QString frame = FrameText(MainWindow());
                return frame == wanted ? QString()
                                       : QStringLiteral("la fenêtre est en %1, pas en %2").arg(frame, wanted);
            }};
}

// A display of the group chosen in the sidebar: its row becomes the current one and no alert comes.
RoadStep ShowGroupDisplay(const QString& picture, const QString& display) {
    RoadStep step{picture, ClickTreeRow(display), [display] {
                if (ActiveModal() != nullptr)
                    return QStringLiteral("une alerte ou un dialogue est venu");
                return CurrentEntryIs(FindTreeRow(display).view, display);
            }};
    step.ready = TreeRowReady(display);
    return step;
}

// A section of the sidebar's displays opened by a click on its title (shown in capitals).
RoadStep OpenSidebarSection(const QString& picture, const QString& section) {
    return {picture,
            [section] {
                ClickTreeRow(section)();
            },
            [section] {
                const TreeRow row = FindTreeRow(section);
                return row.view != nullptr && row.view->isExpanded(row.index)
                           ? QString()
                           : QStringLiteral("la section « %1 » reste fermée").arg(section);
            }};
}

// The group's displays a person looks through: the accounts' own, the group's settings lists,
// then the clients.
std::vector<RoadStep> GroupDisplaysTour() {
    // The portfolio offers to open the accounts it counts.
    RoadStep portefeuille = ShowGroupDisplay(QStringLiteral("portefeuille"), QStringLiteral("Portefeuille"));
    portefeuille.done = AnsweringAlert(QStringLiteral("Portefeuille global"), QStringLiteral("Oui"), portefeuille.done);
    return {ShowGroupDisplay(QStringLiteral("echeancier"), QStringLiteral("Echéancier")),
            std::move(portefeuille),
            // The detail without criteria asks for them first; the rent typed in the label finds
            // the operation of the day before.
            {QStringLiteral("detail"), ClickTreeRow(QStringLiteral("Détail")),
             DialogTitled(QStringLiteral("Recherche d'opérations"))},
            {QStringLiteral("critere-libelle"), [] { Fill(QStringLiteral("Libellé"), QStringLiteral("Loyer de mai")); },
             FieldsRead({{QStringLiteral("Libellé"), QStringLiteral("Loyer de mai")}})},
            {QStringLiteral("detail-loyer"), PressButton(QStringLiteral("OK")),
             [] {
                 if (ActiveModal() != nullptr)
                     return QStringLiteral("le dialogue est encore là");
                 return ListShows(QStringLiteral("Loyer de mai"), QStringLiteral("-750,00"))();
             }},
            OpenSidebarSection(QStringLiteral("parametres"), QStringLiteral("PARAMÈTRES DU GROUPE")),
            ShowGroupDisplay(QStringLiteral("categories"), QStringLiteral("Catégories")),
            ShowGroupDisplay(QStringLiteral("devises"), QStringLiteral("Devises")),
            OpenSidebarSection(QStringLiteral("tiers"), QStringLiteral("TIERS")),
            ShowGroupDisplay(QStringLiteral("clients"), QStringLiteral("Clients"))};
}

// The closing: the chart of accounts from the sidebar, then the journals' tab, whose assistant the
// person leaves: the preview stays empty under its toolbar, with the "Aperçu" menu.
std::vector<RoadStep> ClosingTour() {
    return {OpenSidebarSection(QStringLiteral("declarations"), QStringLiteral("DÉCLARATIONS")),
            {QStringLiteral("plan-comptable"), ClickTreeRow(QStringLiteral("Clôture")),
             [] {
                 return FindMenuItem(QStringLiteral("Plan comptable"), QStringLiteral("Import du plan comptable…")).item
                            ? QString()
                            : QStringLiteral("pas de menu « Plan comptable »");
             }},
            {QStringLiteral("assistant-journaux"),
             [] {
                 for (QAbstractButton* tab : MainWindow()->findChildren<QAbstractButton*>())
                     if (tab->isVisible() && tab->text().trimmed() == QStringLiteral("Journaux"))
                         ClickWidget(tab);
             },
             [] { return ActiveModal() != nullptr ? QString() : QStringLiteral("pas d'assistant des journaux"); }},
            {QStringLiteral("apercu-journaux"), PressButton(QStringLiteral("Quitter")), [] {
                 if (ActiveModal() != nullptr)
                     return QStringLiteral("l'assistant est encore là");
                 return FindMenuItem(QStringLiteral("Aperçu"), QStringLiteral("Première page")).item != nullptr
                            ? QString()
                            : QStringLiteral("pas de menu « Aperçu »");
             }}};
}

// A print preview's own window, shown.
QWidget* PreviewWindow() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->windowTitle().endsWith(QStringLiteral("{Aperçu}")))
            return window;
    return nullptr;
}

// A click on the main window's toolbar button of that tooltip.
std::function<void()> ClickToolbarButton(const QString& tip) {
    return [tip] {
        for (QAbstractButton* button : MainWindow()->findChildren<QAbstractButton*>())
            if (button->isVisible() && button->toolTip() == tip) {
                ClickWidget(button);
                return;
            }
    };
}

// The group's quotes, delivery notes and invoices from "Facturation": a new invoice through its
// editor, kept with its drawn number.
std::vector<RoadStep> InvoicesTour() {
    return {OpenSidebarSection(QStringLiteral("facturation"), QStringLiteral("FACTURATION")),
            ShowGroupDisplay(QStringLiteral("factures"), QStringLiteral("Devis / BL / Factures")),
            {QStringLiteral("nouvelle-facture"),
             ClickToolbarButton(QStringLiteral("Ajouter une nouvelle facture")),
             [] { return ActiveModal() != nullptr ? QString() : QStringLiteral("pas d'éditeur de facture"); }},
            {QStringLiteral("facture-ajoutee"), PressButton(QStringLiteral("OK")), [] {
                 if (ActiveModal() != nullptr)
                     return QStringLiteral("l'éditeur ou une alerte est encore là");
                 for (const DrawnText& text : DrawnTexts(MainWindow()))
                     if (text.text.startsWith(QStringLiteral("1 pièce affichée")))
                         return QString();
                 return QStringLiteral("la barre du bas ne compte pas la facture");
             }}};
}

// The rights received from "Impressions": the assistant's period and sort, then the edition's
// preview with the "Aperçu" menu.
std::vector<RoadStep> EditionsTour() {
    return {OpenSidebarSection(QStringLiteral("impressions"), QStringLiteral("IMPRESSIONS")),
            {QStringLiteral("assistant-droits"), ClickTreeRow(QStringLiteral("Droits perçus")),
             DialogTitled(QStringLiteral("Droits perçus"))},
            {QStringLiteral("edition-droits"), PressButton(QStringLiteral("Suite")), [] {
                 if (ActiveModal() != nullptr)
                     return QStringLiteral("l'assistant est encore là");
                 return FindMenuItem(QStringLiteral("Aperçu"), QStringLiteral("Première page")).item != nullptr
                            ? QString()
                            : QStringLiteral("pas de menu « Aperçu »");
             }}};
}

// The currencies' update button: the update's assistant, left at once for the blank update page.
std::vector<RoadStep> DevisesUpdateTour() {
    return {ShowGroupDisplay(QStringLiteral("devises-a-jour"), QStringLiteral("Devises")),
            {QStringLiteral("assistant-devises"),
             ClickToolbarButton(QStringLiteral("Mettre à jour le cours des devises")),
             [] { return ActiveModal() != nullptr ? QString() : QStringLiteral("pas d'assistant des devises"); }},
            {QStringLiteral("mise-a-jour-devises"), PressButton(QStringLiteral("Quitter")), [] {
                 return ActiveModal() == nullptr ? QString() : QStringLiteral("l'assistant est encore là");
             }}};
}

// The next day: the group chosen among the recent groups, the day's work found as it was left.
std::vector<RoadStep> NextDay() {
    std::vector<RoadStep> road;
    road.push_back(Start());
    road.push_back(FrameKept());
    // The group and a copy of it kept elsewhere, each told by its folder.
    const QString group = QStringLiteral("Famille Martin \u2014 Exemples/Famille Martin");
    road.push_back({QStringLiteral("groupes-recents"), nullptr, [group] {
                        if (const QString lacks = TreeShows(QStringLiteral("Famille Martin \u2014 Copie/Famille Martin"))();
                            !lacks.isEmpty())
                            return lacks;
                        return TreeShows(group)();
                    }});
    road.push_back({QStringLiteral("groupe-rouvert"), ClickTreeRow(group), GroupOpened(QStringLiteral("Compte courant"))});
    for (RoadStep& step : GroupDisplaysTour())
        road.push_back(std::move(step));
    for (RoadStep& step : ClosingTour())
        road.push_back(std::move(step));
    for (RoadStep& step : DevisesUpdateTour())
        road.push_back(std::move(step));
    for (RoadStep& step : InvoicesTour())
        road.push_back(std::move(step));
    for (RoadStep& step : EditionsTour())
        road.push_back(std::move(step));
    road.push_back(ShowCompteCourant());
    road.push_back({QStringLiteral("operations-gardees"), [] { ScrollListToEnd(); }, [] {
                        for (const QString& shown : {QStringLiteral("-750,00"), QStringLiteral("√")})
                            if (const QString lacks = ListShows(QStringLiteral("Loyer de mai"), shown)(); !lacks.isEmpty())
                                return lacks;
                        return ListShows(QStringLiteral("Cadeaux de Noël"), QStringLiteral("-267,72"))();
                    }});
    road.push_back(Quit());
    return road;
}

// The sample group opened through the menu and the file chooser.
std::vector<RoadStep> OpenSampleGroup() {
    return OpenGroupThroughChooser(RoadSetting("QLR_E2E_GROUP"), QStringLiteral("Compte courant"));
}

// The day: the sample group opened through the menu and the file chooser, an operation added to
// its current account, changed, reconciled, another deleted and the deletion taken back.
std::vector<RoadStep> Day() {
    std::vector<RoadStep> road;
    road.push_back(Start());
    // The home page loaded.
    road.push_back({QStringLiteral("accueil"), nullptr, LabelShown(QStringLiteral("Chargement terminé"))});
    // Its first button, reached by the keyboard in the page, asks for a group; the person thinks
    // better of it: the page stays, and its bottom bar tells neither a load nor the button's
    // address (a button is no page to load).
    road.push_back({QStringLiteral("accueil-bouton-ouvrir"),
                    [] {
                        // In its title band, before the buttons: Tab goes on from there.
                        if (QWidget* page = HomePage())
                            ClickAt(page, QPoint(20, 20));
                        PressKeys(QStringLiteral("Tab"));
                        PressKeys(QStringLiteral("Return"));
                    },
                    FileChooserShown()});
    road.push_back({QStringLiteral("accueil-choix-abandonne"), [] { PressKeys(QStringLiteral("Escape")); }, [] {
                        if (ActiveModal() != nullptr)
                            return QStringLiteral("le sélecteur est encore là");
                        if (QWidget* window = MainWindow())
                            for (QLabel* label : window->findChildren<QLabel*>())
                                if (label->isVisible() && (label->text().contains(QStringLiteral("callback")) ||
                                                           label->text().startsWith(QStringLiteral("Chargement de"))))
                                    return QStringLiteral("la barre du bas montre « %1 »").arg(label->text());
                        return QString();
                    }});
    for (RoadStep& step : OpenSampleGroup())
        road.push_back(std::move(step));
    road.push_back(ComptesListShown());
    road.push_back(SyntheseShown());
    // The balances' sending assistant from the accounts list's menu, left at its first page.
    const QString sendSoldes = QStringLiteral("Envoyer les soldes vers iPhone, par mail…");
    road.push_back({QStringLiteral("menu-comptes"), OpenMenu(QStringLiteral("Comptes"), sendSoldes),
                    MenuShown(QStringLiteral("Comptes"), sendSoldes)});
    road.push_back({QStringLiteral("envoi-des-soldes"), ChooseMenuItem(QStringLiteral("Comptes"), sendSoldes),
                    DialogTitled(QStringLiteral("Envoyer les soldes"))});
    road.push_back({QStringLiteral("envoi-des-soldes-quitte"), PressButton(QStringLiteral("Quitter")), [] {
                        return ActiveModal() == nullptr ? QString() : QStringLiteral("l'assistant est encore là");
                    }});
    road.push_back(ShowResultatParMois());
    for (RoadStep& step : ShowRecettesParClients())
        road.push_back(std::move(step));
    road.push_back(ShowCompteCourant());
    // The list at its start, far from where the new operation goes.
    road.push_back({QStringLiteral("debut-de-liste"), [] { ScrollListToStart(); }, ListAtStart()});
    auto engaged = std::make_shared<double>(0);
    road.push_back({QStringLiteral("nouvelle-operation"),
                    [engaged] {
                        *engaged = TotalShown(QStringLiteral("Total engagé")).value_or(-1e9);
                        PressKeys(QStringLiteral("ctrl+n"));
                    },
                    DialogTitled(QStringLiteral("Nouvelle opération"))});
    road.push_back({QStringLiteral("saisie"),
                    [] {
                        Fill(QStringLiteral("Date"), QStringLiteral("05/05/26"));
                        Fill(QStringLiteral("Libellé"), QStringLiteral("Loyer de mai"));
                        Fill(QStringLiteral("de"), QStringLiteral("800,00"));
                    },
                    FieldsRead({{QStringLiteral("Date"), QStringLiteral("05/05/26")},
                                {QStringLiteral("Libellé"), QStringLiteral("Loyer de mai")},
                                {QStringLiteral("de"), QStringLiteral("800,00")}})});
    road.push_back({QStringLiteral("liste-des-categories"), [] { OpenPopUp(QStringLiteral("Catégorie")); },
                    PopUpOpen(QStringLiteral("Catégorie"))});
    road.push_back({QStringLiteral("categorie"), [] { ChooseInPopUp(QStringLiteral("Catégorie"), QStringLiteral("Loyer")); },
                    FieldsRead({{QStringLiteral("Catégorie"), QStringLiteral("Loyer")}})});
    // The dialog stays for the next new operation, its fields emptied; the list shows the new
    // operation selected.
    road.push_back({QStringLiteral("operation-ajoutee"),
                    [] {
                        if (QWidget* ok = FindButton(QStringLiteral("OK"), ActiveModal()))
                            ClickWidget(ok);
                    },
                    [engaged] {
                        const std::optional<double> now = TotalShown(QStringLiteral("Total engagé"));
                        if (!now || std::abs(*now - (*engaged - 800)) > 0.001)
                            return QStringLiteral("le total engagé montre %1, pas %2")
                                .arg(now.value_or(0), 0, 'f', 2)
                                .arg(*engaged - 800, 0, 'f', 2);
                        if (const QString lacks = FieldsRead({{QStringLiteral("Libellé"), QString()}})(); !lacks.isEmpty())
                            return lacks;
                        return ListShowsSelected(QStringLiteral("Loyer de mai"))();
                    }});
    // The person leaves the dialog with Escape, wherever the keyboard stayed after OK.
    road.push_back({QStringLiteral("fin-de-saisie"),
                    [] {
                        const QWidget* keys = QApplication::focusWidget();
                        Trace(QStringLiteral("Échap, clavier : %1")
                                  .arg(keys != nullptr ? QString::fromLatin1(keys->metaObject()->className())
                                                       : QStringLiteral("aucun")));
                        PressKeys(QStringLiteral("Escape"));
                    },
                    [] {
                        if (ActiveModal() != nullptr)
                            return QStringLiteral("le dialogue est encore là");
                        if (const QString lacks = ListShowsSelected(QStringLiteral("Loyer de mai"))(); !lacks.isEmpty())
                            return lacks;
                        return ListShows(QStringLiteral("Loyer de mai"), QStringLiteral("-800,00"))();
                    }});
    road.push_back({QStringLiteral("modification"),
                    [] {
                        if (const std::optional<ListLine> line = FindListLine(QStringLiteral("Loyer de mai")))
                            ClickAt(OperationList()->viewport(), line->at, 2);
                    },
                    FieldsRead({{QStringLiteral("Libellé"), QStringLiteral("Loyer de mai")},
                                {QStringLiteral("de"), QStringLiteral("800,00")},
                                {QStringLiteral("Catégorie"), QStringLiteral("Loyer")}})});
    road.push_back({QStringLiteral("montant"), [] { Fill(QStringLiteral("de"), QStringLiteral("750,00")); },
                    FieldsRead({{QStringLiteral("de"), QStringLiteral("750,00")}})});
    road.push_back({QStringLiteral("operation-modifiee"),
                    [] {
                        if (QWidget* ok = FindButton(QStringLiteral("OK"), ActiveModal()))
                            ClickWidget(ok);
                    },
                    [] {
                        if (ActiveModal() != nullptr)
                            return QStringLiteral("le dialogue est encore là");
                        return ListShows(QStringLiteral("Loyer de mai"), QStringLiteral("-750,00"))();
                    }});
    // The list's print preview in its own window, left with Escape.
    const QString preview = QStringLiteral("Aperçu avant impression…");
    road.push_back({QStringLiteral("menu-fichier"), OpenMenu(QStringLiteral("Fichier"), preview),
                    MenuShown(QStringLiteral("Fichier"), preview)});
    road.push_back({QStringLiteral("apercu"), ChooseMenuItem(QStringLiteral("Fichier"), preview),
                    [] { return PreviewWindow() != nullptr ? QString() : QStringLiteral("pas de fenêtre d'aperçu"); }});
    RoadStep previewLeft{QStringLiteral("apercu-laisse"), [] { PressKeys(QStringLiteral("Escape")); }, [] {
                             return PreviewWindow() == nullptr ? QString() : QStringLiteral("l'aperçu est encore là");
                         }};
    previewLeft.ready = [] {
        QWidget* shown = PreviewWindow();
        return shown != nullptr && QApplication::activeWindow() == shown ? QString()
                                                                         : QStringLiteral("l'aperçu n'a pas le clavier");
    };
    road.push_back(std::move(previewLeft));
    road.push_back({QStringLiteral("menu-edition"),
                    [] {
                        if (const std::optional<ListLine> line = FindListLine(QStringLiteral("Loyer de mai")))
                            ClickAt(OperationList()->viewport(), line->at);
                        OpenMenu(QStringLiteral("Édition"), QStringLiteral("Pointer…"))();
                    },
                    MenuShown(QStringLiteral("Édition"), QStringLiteral("Pointer…"))});
    road.push_back({QStringLiteral("pointage"), ChooseMenuItem(QStringLiteral("Édition"), QStringLiteral("Pointer…")),
                    [] { return ActiveModal() != nullptr ? QString() : QStringLiteral("pas de dialogue"); }});
    road.push_back({QStringLiteral("operation-pointee"), PressButton(QStringLiteral("OK")),
                    [] {
                        if (ActiveModal() != nullptr)
                            return QStringLiteral("le dialogue est encore là");
                        return ListShows(QStringLiteral("Loyer de mai"), QStringLiteral("√"))();
                    }});
    road.push_back({QStringLiteral("effacement"),
                    [] {
                        if (const std::optional<ListLine> line = FindListLine(QStringLiteral("Cadeaux de Noël")))
                            ClickAt(OperationList()->viewport(), line->at);
                        PressKeys(QStringLiteral("Delete"));
                    },
                    [] {
                        QMessageBox* alert = AlertSaying(QString());
                        if (alert == nullptr)
                            return QStringLiteral("pas d'alerte");
                        for (const QString& title : {QStringLiteral("Effacer"), QStringLiteral("Annuler")})
                            if (FindButton(title, alert) == nullptr)
                                return QStringLiteral("l'alerte n'a pas de bouton « %1 »").arg(title);
                        return QString();
                    }});
    road.push_back({QStringLiteral("operation-effacee"), PressButton(QStringLiteral("Effacer")), [] {
                        if (ActiveModal() != nullptr)
                            return QStringLiteral("l'alerte est encore là");
                        return FindListLine(QStringLiteral("Cadeaux de Noël"))
                                   ? QStringLiteral("la liste montre encore « Cadeaux de Noël »")
                                   : QString();
                    }});
    road.push_back({QStringLiteral("annulation"), [] { PressKeys(QStringLiteral("ctrl+z")); },
                    ListShows(QStringLiteral("Cadeaux de Noël"), QStringLiteral("-267,72"))});
    road.push_back(Quit());
    return road;
}

// A new group through its assistant: a personal group in the documents folder, then the first
// page of its settings assistant, which the person leaves, and the account assistant it offers,
// walked to a cheque account in the group's folder, whose set-up assistant the person leaves.
std::vector<RoadStep> NewGroup() {
    std::vector<RoadStep> road;
    road.push_back(Start());
    road.push_back({QStringLiteral("menu-nouveau-groupe"),
                    OpenMenu(QStringLiteral("Fichier"), QStringLiteral("Nouveau groupe de comptes…")),
                    MenuShown(QStringLiteral("Fichier"), QStringLiteral("Nouveau groupe de comptes…"))});
    road.push_back({QStringLiteral("assistant-groupe"),
                    ChooseMenuItem(QStringLiteral("Fichier"), QStringLiteral("Nouveau groupe de comptes…")),
                    DialogTitled(QStringLiteral("Nouveau groupe de comptes"))});
    road.push_back({QStringLiteral("groupe-personnel"), PressButton(QStringLiteral("Personnel")),
                    Checked(QStringLiteral("Personnel"))});
    road.push_back({QStringLiteral("dossier-du-groupe"), PressButton(QStringLiteral("Suite")),
                    FieldsRead({{QStringLiteral("Nom du dossier"), QStringLiteral("Mes comptes")}})});
    road.push_back({QStringLiteral("nom-du-groupe"),
                    [] {
                        PressButton(QStringLiteral("Dans le dossier Comptes personnels de Documents"))();
                        Fill(QStringLiteral("Nom du dossier"), QStringLiteral("Famille Test"));
                    },
                    FieldsRead({{QStringLiteral("Nom du dossier"), QStringLiteral("Famille Test")}})});
    road.push_back({QStringLiteral("groupe-cree"), PressButton(QStringLiteral("Fin")), [] {
                        if (const QString lacks = DialogTitled(QStringLiteral("Assistant du Groupe de comptes"))();
                            !lacks.isEmpty())
                            return lacks;
                        return Title() == QStringLiteral("Quillora") || Title().contains(QStringLiteral("Famille Test"))
                                   ? QString()
                                   : QStringLiteral("fenêtre principale : « %1 »").arg(Title());
                    }});
    road.push_back({QStringLiteral("preferences-du-groupe"), PressButton(QStringLiteral("Suite")), [] {
                        return FindButton(QStringLiteral("Préférences..."), ActiveModal()) != nullptr
                                   ? QString()
                                   : QStringLiteral("pas de bouton « Préférences... »");
                    }});
    road.push_back({QStringLiteral("premier-compte"), PressButton(QStringLiteral("Quitter")),
                    [] {
                        return AlertSaying(QStringLiteral("Souhaitez-vous créer un premier compte maintenant")) != nullptr
                                   ? QString()
                                   : QStringLiteral("pas de question sur un premier compte");
                    }});
    road.push_back({QStringLiteral("assistant-compte"), PressButton(QStringLiteral("Oui")),
                    DialogTitled(QStringLiteral("Assistant de création de Compte"))});
    road.push_back({QStringLiteral("type-de-compte"), PressButton(QStringLiteral("Suite")),
                    Checked(QStringLiteral("Compte chèque"))});
    road.push_back({QStringLiteral("nom-du-compte"), PressButton(QStringLiteral("Suite")), [] {
                        for (const QString& title : {QStringLiteral("Dans le même dossier que le groupe de comptes"),
                                                     QStringLiteral("Ajouter le nouveau compte au groupe de comptes")})
                            if (const QString lacks = Checked(title)(); !lacks.isEmpty())
                                return lacks;
                        if (FindButton(QStringLiteral("À un autre endroit"), ActiveModal()) == nullptr)
                            return QStringLiteral("pas de choix « À un autre endroit »");
                        return FieldsRead({{QStringLiteral("Nom du compte :"), QStringLiteral("Compte Chèque")}})();
                    }});
    // The account is made in the group's folder and added to it; its set-up assistant follows.
    road.push_back({QStringLiteral("compte-cree"), PressButton(QStringLiteral("Suite")),
                    DialogTitled(QStringLiteral("Assistant de paramétrage du compte"))});
    road.push_back({QStringLiteral("compte-du-groupe"), PressButton(QStringLiteral("Quitter")), [] {
                        if (ActiveModal() != nullptr)
                            return QStringLiteral("l'assistant est encore là");
                        if (!Title().contains(QStringLiteral("Compte Chèque")))
                            return QStringLiteral("fenêtre principale : « %1 »").arg(Title());
                        return TreeShows(QStringLiteral("Compte Chèque"))();
                    }});
    // A savings account made next from "Fichier", its set-up left too.
    const QString newCompte = QStringLiteral("Nouveau compte…");
    road.push_back({QStringLiteral("menu-nouveau-compte"), OpenMenu(QStringLiteral("Fichier"), newCompte),
                    MenuShown(QStringLiteral("Fichier"), newCompte)});
    road.push_back({QStringLiteral("assistant-epargne"), ChooseMenuItem(QStringLiteral("Fichier"), newCompte),
                    DialogTitled(QStringLiteral("Assistant de création de Compte"))});
    road.push_back({QStringLiteral("types-de-compte"), PressButton(QStringLiteral("Suite")),
                    Checked(QStringLiteral("Compte chèque"))});
    road.push_back({QStringLiteral("type-epargne"), PressButton(QStringLiteral("Compte épargne")),
                    Checked(QStringLiteral("Compte épargne"))});
    road.push_back({QStringLiteral("nom-de-l-epargne"), PressButton(QStringLiteral("Suite")),
                    FieldsRead({{QStringLiteral("Nom du compte :"), QStringLiteral("Compte épargne")}})});
    road.push_back({QStringLiteral("epargne-creee"), PressButton(QStringLiteral("Suite")),
                    DialogTitled(QStringLiteral("Assistant de paramétrage du compte"))});
    road.push_back({QStringLiteral("epargne-du-groupe"), PressButton(QStringLiteral("Quitter")), [] {
                        if (ActiveModal() != nullptr)
                            return QStringLiteral("l'assistant est encore là");
                        return TreeShows(QStringLiteral("Compte épargne"))();
                    }});
    // The group's list files it under its kind at once.
    road.push_back({QStringLiteral("comptes-par-type"), ClickTreeRow(QStringLiteral("FAMILLE TEST")), [] {
                        QTableView* list = OperationList();
                        if (list == nullptr)
                            return QStringLiteral("pas de liste des comptes");
                        const QStringList lines = DrawnLines(list->viewport());
                        const auto at = [&lines](const QString& start) {
                            for (qsizetype n = 0; n < lines.size(); ++n)
                                if (lines[n].startsWith(start))
                                    return n;
                            return qsizetype(-1);
                        };
                        const qsizetype cheque = at(QStringLiteral("Comptes chèque"));
                        const qsizetype epargne = at(QStringLiteral("Comptes d'épargne"));
                        if (cheque < 0 || epargne < 0 || at(QStringLiteral("Compte Chèque")) != cheque + 1 ||
                            at(QStringLiteral("Compte épargne")) != epargne + 1)
                            return QStringLiteral("la liste des comptes montre : %1").arg(lines.join(QStringLiteral(" / ")));
                        return QString();
                    }});
    road.push_back(Quit());
    return road;
}

// The walk through every display of the sample groups: each group opened in turn, each entry of
// its sidebar and each tab of the strips an entry shows, then each of its accounts with the
// entries of its own sidebar, and last its first account again with a new operation begun and
// left. Which entries and tabs there are is read from the screen as the walk goes. A dialog or
// an assistant that a display asks through is answered as a person going on would: "Suite" where
// its panel asks for it to show a preview, "Fin" or "OK" where it can, else it is left.

// A picture's name made of a text: "Résultat par mois" gives "resultat-par-mois".
QString PictureName(const QString& text) {
    QString name;
    for (const QChar c : text.normalized(QString::NormalizationForm_D)) {
        if (c.unicode() < 128 && c.isLetterOrNumber())
            name += c.toLower();
        else if ((c.isSpace() || c.isPunct() || c.isSymbol()) && !name.isEmpty() && !name.endsWith(QLatin1Char('-')))
            name += QLatin1Char('-');
    }
    while (name.endsWith(QLatin1Char('-')))
        name.chop(1);
    return name;
}

// The main window's two trees, top down: its documents (the group and its accounts), then the
// displays of the item chosen.
QTreeView* SidebarTree(int which) {
    QWidget* window = MainWindow();
    if (window == nullptr)
        return nullptr;
    std::vector<QTreeView*> trees;
    for (QTreeView* view : window->findChildren<QTreeView*>())
        if (view->isVisible() && view->model() != nullptr)
            trees.push_back(view);
    std::sort(trees.begin(), trees.end(), [window](const QTreeView* a, const QTreeView* b) {
        return a->mapTo(window, QPoint(0, 0)).y() < b->mapTo(window, QPoint(0, 0)).y();
    });
    return which < static_cast<int>(trees.size()) ? trees[static_cast<std::size_t>(which)] : nullptr;
}

// An entry of a tree: its parent's text (empty at the top) and its own.
struct WalkEntry {
    QString parent;
    QString text;
};

std::vector<WalkEntry> SelectableEntries(const QTreeView* view) {
    std::vector<WalkEntry> entries;
    if (view == nullptr)
        return entries;
    const QAbstractItemModel* model = view->model();
    const std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
        for (int row = 0; row < model->rowCount(parent); ++row) {
            const QModelIndex index = model->index(row, 0, parent);
            const QString text = model->data(index, Qt::DisplayRole).toString();
            if (!text.isEmpty() && (model->flags(index) & Qt::ItemIsSelectable))
                entries.push_back({parent.isValid() ? model->data(parent, Qt::DisplayRole).toString() : QString(), text});
            walk(index);
        }
    };
    walk(QModelIndex());
    return entries;
}

QModelIndex FindEntry(const QTreeView* view, const WalkEntry& entry) {
    if (view == nullptr)
        return {};
    const QAbstractItemModel* model = view->model();
    const std::function<QModelIndex(const QModelIndex&)> walk = [&](const QModelIndex& parent) -> QModelIndex {
        const QString parentText = parent.isValid() ? model->data(parent, Qt::DisplayRole).toString() : QString();
        for (int row = 0; row < model->rowCount(parent); ++row) {
            const QModelIndex index = model->index(row, 0, parent);
            if (parentText == entry.parent && model->data(index, Qt::DisplayRole).toString() == entry.text)
                return index;
            if (const QModelIndex inner = walk(index); inner.isValid())
                return inner;
        }
        return {};
    };
    return walk(QModelIndex());
}

// A tab the main window shows: a segment of a strip (a button of a group, checked when chosen)
// or a tab of a tab bar.
struct WalkTab {
    QWidget* widget = nullptr;
    QRect place;
    QString label;
    bool chosen = false;
};

std::vector<WalkTab> Tabs() {
    std::vector<WalkTab> tabs;
    QWidget* window = MainWindow();
    if (window == nullptr)
        return tabs;
    for (QToolButton* button : window->findChildren<QToolButton*>())
        if (button->isVisible() && button->isEnabled() && button->isCheckable() && button->group() != nullptr &&
            !Shown(button->text()).trimmed().isEmpty())
            tabs.push_back({button, button->rect(), Shown(button->text()).trimmed(), button->isChecked()});
    for (QTabBar* bar : window->findChildren<QTabBar*>())
        if (bar->isVisible())
            for (int i = 0; i < bar->count(); ++i)
                if (bar->isTabEnabled(i))
                    tabs.push_back({bar, bar->tabRect(i), Shown(bar->tabText(i)).trimmed(), bar->currentIndex() == i});
    return tabs;
}

std::optional<WalkTab> FindTab(const QString& label) {
    for (const WalkTab& tab : Tabs())
        if (tab.label == label)
            return tab;
    return std::nullopt;
}

// The button a person going on presses in the dialog shown, in that order of preference; the
// one its text asks for when it leads to a preview.
QAbstractButton* GoingOnButton(QWidget* dialog) {
    for (const QLabel* label : dialog->findChildren<QLabel*>())
        if (label->isVisible() && label->text().startsWith(QStringLiteral("Cliquez sur Suite pour générer un aperçu")))
            if (auto* button = qobject_cast<QAbstractButton*>(FindButton(QStringLiteral("Suite"), dialog));
                button != nullptr && button->isEnabled())
                return button;
    // "Oui": a display offering to open the accounts it counts.
    for (const QString& title : {QStringLiteral("Fin"), QStringLiteral("OK"), QStringLiteral("Oui"),
                                 QStringLiteral("Quitter"), QStringLiteral("Annuler"), QStringLiteral("Fermer")})
        if (auto* button = qobject_cast<QAbstractButton*>(FindButton(title, dialog)); button != nullptr && button->isEnabled())
            return button;
    return nullptr;
}

std::vector<RoadStep> AfterDisplay(const QString& name, bool withTabs, int answered);

// A point of a chart shown in the main window that is drawn in colour (a bar, a slice, a curve),
// the nearest to the middle of its width: a click there chooses what is drawn.
struct ChartPoint {
    QWidget* chart = nullptr;
    QPoint at;
};

bool ChartShown() {
    QWidget* window = MainWindow();
    if (window != nullptr)
        for (QWidget* chart : window->findChildren<QWidget*>(QStringLiteral("ChartView")))
            if (chart->isVisible())
                return true;
    return false;
}

std::optional<ChartPoint> ChartColourPoint() {
    QWidget* window = MainWindow();
    if (window == nullptr)
        return std::nullopt;
    for (QWidget* chart : window->findChildren<QWidget*>(QStringLiteral("ChartView"))) {
        if (!chart->isVisible() || chart->width() < 20 || chart->height() < 20)
            continue;
        const QImage image = chart->grab().toImage();
        const double scale = image.width() / static_cast<double>(chart->width());
        for (int offset = 0; offset < chart->width() / 2; offset += 3)
            for (const int x : {chart->width() / 2 + offset, chart->width() / 2 - offset})
                for (int y = chart->height() / 10; y < chart->height() * 9 / 10; y += 2)
                    if (image.pixelColor(static_cast<int>(x * scale), static_cast<int>(y * scale)).hsvSaturation() > 100)
                        return ChartPoint{chart, QPoint(x, y)};
    }
    return std::nullopt;
}

// What a chart draws chosen with a click, as a person looking at the figures does.
RoadStep ChooseInChart(const QString& name) {
    return {name + QStringLiteral("-graphique"),
            [] {
                if (const std::optional<ChartPoint> point = ChartColourPoint())
                    ClickAt(point->chart, point->at);
            },
            [] { return QString(); }};
}

// A table whose lower pane offers a chart of a row for a click on the row's title.
bool ShowsChartHint() {
    QWidget* window = MainWindow();
    if (window == nullptr)
        return false;
    for (const DrawnText& text : DrawnTexts(window))
        if (text.text.contains(QStringLiteral("pour afficher un graphique")))
            return true;
    return false;
}

// Where the title of the table's row of totals shows (its leftmost "Total", not scrolled away),
// in the main window.
std::optional<QPoint> TotalsRowTitle() {
    QWidget* window = MainWindow();
    if (window == nullptr)
        return std::nullopt;
    std::optional<QPoint> title;
    for (const DrawnText& text : DrawnTexts(window)) {
        const QPoint at(static_cast<int>(text.at.x()) + 4, static_cast<int>(text.at.y()) - 4);
        QWidget* under = window->childAt(at);
        if (text.text == QStringLiteral("Total") && under != nullptr &&
            under->visibleRegion().contains(under->mapFrom(window, at)) && (!title || at.x() < title->x()))
            title = at;
    }
    return title;
}

// The chart of the table's totals by a click on the title of its row, then a bar of it chosen.
RoadStep ShowTotalsChart(const QString& name) {
    RoadStep step{name + QStringLiteral("-graphique-du-total"),
                  [] {
                      if (const std::optional<QPoint> title = TotalsRowTitle())
                          ClickAt(MainWindow(), *title);
                  },
                  [] { return ChartShown() ? QString() : QStringLiteral("pas de graphique du total"); }};
    step.then = [name] {
        std::vector<RoadStep> steps;
        // The row's title may offer its menu too: it is left.
        if (QApplication::activePopupWidget() != nullptr)
            steps.push_back({name + QStringLiteral("-menu-laisse"), [] { PressKeys(QStringLiteral("Escape")); }, [] {
                                 return QApplication::activePopupWidget() == nullptr ? QString()
                                                                                    : QStringLiteral("le menu est encore là");
                             }});
        if (ChartColourPoint())
            steps.push_back(ChooseInChart(name));
        return steps;
    };
    return step;
}

// The dialog shown answered; one that follows it is answered in turn, a few times at most.
RoadStep AnswerDialog(const QString& name, int answered) {
    auto dialog = std::make_shared<QPointer<QWidget>>();
    RoadStep step{name + QStringLiteral("-reponse"),
                  [dialog] {
                      *dialog = ActiveModal();
                      if (QAbstractButton* button = GoingOnButton(*dialog))
                          ClickWidget(button);
                  },
                  [dialog] {
                      if (!dialog->isNull() && ActiveModal() == dialog->data())
                          return QStringLiteral("le dialogue « %1 » est encore là").arg((*dialog)->windowTitle());
                      return QString();
                  }};
    step.then = [name, answered] {
        if (ActiveModal() == nullptr)
            return std::vector<RoadStep>{};
        if (answered >= 4) {
            Report(QStringLiteral("échec %1 : les dialogues se suivent sans fin").arg(name));
            ::_exit(3);
        }
        return AfterDisplay(name, false, answered + 1);
    };
    return step;
}

// A tab of the strips clicked: it shows checked, or a dialog asks first.
// The tab in sight, ready for a click, no dialog in the way.
std::function<QString()> TabReady(const QString& label) {
    return [label] {
        if (ActiveModal() != nullptr)
            return QStringLiteral("une alerte ou un dialogue est venu");
        const std::optional<WalkTab> tab = FindTab(label);
        if (!tab)
            return QStringLiteral("pas d'onglet « %1 »").arg(label);
        return tab->widget->isVisible() && tab->widget->rect().contains(tab->place.center())
                   ? QString()
                   : QStringLiteral("l'onglet « %1 » n'est pas en vue").arg(label);
    };
}

RoadStep ShowTab(const QString& prefix, const QString& label) {
    const QString word = PictureName(label);
    const QString name = prefix + QLatin1Char('-') + (word.isEmpty() ? QStringLiteral("onglet") : word);
    RoadStep step{name,
                  [label] {
                      if (const std::optional<WalkTab> tab = FindTab(label))
                          ClickAt(tab->widget, tab->place.center());
                  },
                  [label] {
                      if (ActiveModal() != nullptr)
                          return QString();
                      const std::optional<WalkTab> tab = FindTab(label);
                      return tab && tab->chosen ? QString()
                                                : QStringLiteral("l'onglet « %1 » n'est pas choisi").arg(label);
                  }};
    step.ready = TabReady(label);
    step.then = [name] { return AfterDisplay(name, false, 0); };
    return step;
}

// What follows a display shown: the dialog it asked through answered, else each of its tabs but
// the one shown.
std::vector<RoadStep> AfterDisplay(const QString& name, bool withTabs, int answered) {
    std::vector<RoadStep> steps;
    if (ActiveModal() != nullptr) {
        steps.push_back(AnswerDialog(name, answered));
        return steps;
    }
    if (ShowsChartHint() && TotalsRowTitle())
        steps.push_back(ShowTotalsChart(name));
    else if (ChartColourPoint())
        steps.push_back(ChooseInChart(name));
    if (!withTabs)
        return steps;
    for (const WalkTab& tab : Tabs())
        if (!tab.chosen)
            steps.push_back(ShowTab(name, tab.label));
    return steps;
}

// An entry of a sidebar's tree chosen, its section opened first: the entry becomes the current
// one, or a dialog asks first.
RoadStep ShowEntry(const QString& prefix, int tree, const WalkEntry& entry) {
    const QString name = prefix + QLatin1Char('-') + PictureName(entry.text);
    RoadStep step{name,
                  [tree, entry] {
                      QTreeView* view = SidebarTree(tree);
                      const QModelIndex index = FindEntry(view, entry);
                      if (!index.isValid())
                          return;
                      if (index.parent().isValid())
                          view->expand(index.parent());
                      view->scrollTo(index);
                      ClickAt(view->viewport(), view->visualRect(index).center());
                  },
                  [tree, entry] {
                      if (ActiveModal() != nullptr)
                          return QString();
                      QTreeView* view = SidebarTree(tree);
                      const QModelIndex index = FindEntry(view, entry);
                      if (!index.isValid())
                          return QStringLiteral("la barre latérale ne montre pas « %1 »").arg(entry.text);
                      return view->currentIndex() == index
                                 ? QString()
                                 : QStringLiteral("« %1 » n'est pas l'affichage courant").arg(entry.text);
                  }};
    step.ready = [tree, entry] {
        QTreeView* view = SidebarTree(tree);
        const QModelIndex index = FindEntry(view, entry);
        if (!index.isValid())
            return QStringLiteral("la barre latérale ne montre pas « %1 »").arg(entry.text);
        if (index.parent().isValid())
            view->expand(index.parent());
        view->scrollTo(index);
        return ClickWouldLand(view, view->visualRect(index), entry.text);
    };
    step.then = [name] { return AfterDisplay(name, true, 0); };
    return step;
}

// Every entry of the displays' tree as it stands now.
std::vector<RoadStep> EveryDisplay(const QString& prefix) {
    std::vector<RoadStep> steps;
    for (const WalkEntry& entry : SelectableEntries(SidebarTree(1)))
        steps.push_back(ShowEntry(prefix, 1, entry));
    return steps;
}

// An account of the group chosen in the documents' tree, then every display of its own.
RoadStep ShowAccount(const QString& prefix, const WalkEntry& account, bool walk) {
    RoadStep step = ShowEntry(prefix, 0, account);
    const QString name = step.name;
    step.done = [account, done = step.done] {
        if (ActiveModal() != nullptr)
            return QStringLiteral("un dialogue est venu");
        if (const QString lacks = done(); !lacks.isEmpty())
            return lacks;
        return Title().contains(account.text) ? QString() : QStringLiteral("fenêtre principale : « %1 »").arg(Title());
    };
    step.then = [name, walk] { return walk ? EveryDisplay(name) : std::vector<RoadStep>{}; };
    return step;
}

// The group of that file opened through the menu and the file chooser, its pictures named from
// `prefix`: the last step is done once the main window shows the group.
std::vector<RoadStep> OpenGroupFile(const QString& file, const QString& prefix) {
    const QString group = QFileInfo(file).completeBaseName();
    return {{prefix + QStringLiteral("-menu-fichier"),
             OpenMenu(QStringLiteral("Fichier"), QStringLiteral("Ouvrir un groupe de comptes…")),
             MenuShown(QStringLiteral("Fichier"), QStringLiteral("Ouvrir un groupe de comptes…"))},
            {prefix + QStringLiteral("-choix-du-groupe"),
             ChooseMenuItem(QStringLiteral("Fichier"), QStringLiteral("Ouvrir un groupe de comptes…")),
             FileChooserShown()},
            {prefix,
             [file] {
                 TypeText(file);
                 PressKeys(QStringLiteral("Return"));
             },
             WithoutAlert([group] {
                 return Title().contains(group) ? QString()
                                                : QStringLiteral("fenêtre principale : « %1 »").arg(Title());
             })}};
}

// The accounts of the group shown, as the documents' tree lists them.
std::vector<WalkEntry> SidebarAccounts() {
    std::vector<WalkEntry> found;
    for (const WalkEntry& entry : SelectableEntries(SidebarTree(0)))
        if (!entry.parent.isEmpty())
            found.push_back(entry);
    return found;
}

// A sample group opened through the menu and the file chooser, every display of the group and of
// its accounts, then a new operation in its first account, left.
std::vector<RoadStep> WalkGroup(const QString& file) {
    const QString group = QFileInfo(file).completeBaseName();
    const QString prefix = QStringLiteral("tour-") + PictureName(group);
    std::vector<RoadStep> road = OpenGroupFile(file, prefix);
    RoadStep& opened = road.back();
    // The group's displays, then each account's, then the first account again for a new operation.
    opened.then = [prefix, group] {
        std::vector<RoadStep> steps = EveryDisplay(prefix);
        const std::vector<WalkEntry> accounts = SidebarAccounts();
        // An operation of the group's detail shown in its account's list.
        steps.push_back(ShowEntry(prefix + QStringLiteral("-retour"), 1, {QStringLiteral("COMPTES"), QStringLiteral("Détail")}));
        const auto shownInList = [group] {
            QTableView* list = OperationList();
            if (Title().contains(group))
                return QStringLiteral("fenêtre principale : « %1 »").arg(Title());
            return list != nullptr && list->selectionModel() != nullptr && list->selectionModel()->hasSelection()
                       ? QString()
                       : QStringLiteral("pas d'opération choisie dans la liste");
        };
        RoadStep reveal{prefix + QStringLiteral("-voir-dans-la-liste"),
                        [] {
                            QTableView* list = OperationList();
                            if (list == nullptr || list->model() == nullptr || list->model()->rowCount() == 0)
                                return;
                            ClickAt(list->viewport(), list->visualRect(list->model()->index(0, 1)).center());
                            PressKeys(QStringLiteral("ctrl+m"));
                        },
                        [shownInList] { return ActiveModal() != nullptr ? QString() : shownInList(); }};
        // A dialog on the way answered, the list must show the operation all the same.
        reveal.then = [name = reveal.name, shownInList] {
            std::vector<RoadStep> more = AfterDisplay(name, false, 0);
            if (!more.empty())
                more.push_back({name + QStringLiteral("-liste"), nullptr, shownInList});
            return more;
        };
        steps.push_back(std::move(reveal));
        for (const WalkEntry& account : accounts)
            steps.push_back(ShowAccount(prefix, account, true));
        if (accounts.empty())
            return steps;
        // Back to the first account's list.
        steps.push_back(ShowAccount(prefix + QStringLiteral("-retour"), accounts.front(), false));
        RoadStep list{prefix + QStringLiteral("-retour-liste"),
                      [] {
                          for (const WalkEntry& entry : SelectableEntries(SidebarTree(1)))
                              if (entry.text == QStringLiteral("Liste des opérations"))
                                  ShowEntry(QString(), 1, entry).act();
                      },
                      [] {
                          QTableView* list = OperationList();
                          return list != nullptr && list->model() != nullptr && list->model()->rowCount() > 0 &&
                                         ActiveModal() == nullptr
                                     ? QString()
                                     : QStringLiteral("pas de liste d'opérations");
                      }};
        steps.push_back(std::move(list));
        steps.push_back({prefix + QStringLiteral("-nouvelle-operation"), [] { PressKeys(QStringLiteral("ctrl+n")); },
                         DialogTitled(QStringLiteral("Nouvelle opération"))});
        steps.push_back({prefix + QStringLiteral("-operation-laissee"), PressButton(QStringLiteral("Annuler")), [] {
                             return ActiveModal() == nullptr ? QString() : QStringLiteral("le dialogue est encore là");
                         }});
        return steps;
    };
    return road;
}

// The sample groups: each folder beside the one of QLR_E2E_GROUP's group holding a group of its name.
QStringList SampleGroupFiles() {
    QDir samples = QFileInfo(RoadSetting("QLR_E2E_GROUP")).dir();
    samples.cdUp();
    QStringList files;
    for (const QString& folder : samples.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        if (const QString file = samples.filePath(folder + QLatin1Char('/') + folder + QStringLiteral(".soc"));
            QFileInfo::exists(file))
            files << file;
    return files;
}

std::vector<RoadStep> DisplaysWalk() {
    std::vector<RoadStep> road;
    road.push_back(Start());
    const QStringList groups = SampleGroupFiles();
    if (groups.size() < 2) {
        Report(QStringLiteral("échec : moins de deux groupes d'exemple près de %1").arg(RoadSetting("QLR_E2E_GROUP")));
        return {};
    }
    for (const QString& file : groups)
        for (RoadStep& step : WalkGroup(file))
            road.push_back(std::move(step));
    road.push_back(Quit());
    return road;
}

// A session that changes nothing a person typed: each sample group opened through the menu and
// the file chooser, each of its accounts shown from the sidebar, then the program quit.
std::vector<RoadStep> SameSession() {
    std::vector<RoadStep> road;
    road.push_back(Start());
    for (const QString& file : SampleGroupFiles()) {
        const QString prefix = QStringLiteral("seance-") + PictureName(QFileInfo(file).completeBaseName());
        for (RoadStep& step : OpenGroupFile(file, prefix))
            road.push_back(std::move(step));
        road.back().then = [prefix] {
            std::vector<RoadStep> steps;
            for (const WalkEntry& account : SidebarAccounts())
                steps.push_back(ShowAccount(prefix, account, false));
            return steps;
        };
    }
    road.push_back(Quit());
    return road;
}

#include "tests/e2e/driver/FirstInvoiceRoad.inc"
#include "tests/e2e/driver/KeptWindowsRoad.inc"
#include "tests/e2e/driver/ScaleRoad.inc"
#include "tests/e2e/driver/VatQuarterRoad.inc"
#include "tests/e2e/driver/HouseholdMonthRoad.inc"
#include "tests/e2e/driver/FirstStartRoad.inc"

}  // namespace road_steps

std::vector<RoadStep> MakeRoad(const QString& name) {
    using namespace road_steps;
    if (name == QStringLiteral("accessibles"))
        return ReachabilityRoad();
    if (name == QStringLiteral("annee-du-foyer"))
        return HouseholdYear();
    if (name == QStringLiteral("fenetres"))
        return KeptWindows();
    if (name == QStringLiteral("nouveau-groupe"))
        return NewGroup();
    if (name == QStringLiteral("groupe-endommage"))
        return DamagedGroup();
    if (name == QStringLiteral("premiere-facture"))
        return FirstInvoice();
    if (name == QStringLiteral("jour"))
        return Day();
    if (name == QStringLiteral("lendemain"))
        return NextDay();
    if (name == QStringLiteral("tour-des-affichages"))
        return DisplaysWalk();
    if (name == QStringLiteral("trimestre-tva"))
        return VatQuarter();
    if (name == QStringLiteral("grand-groupe"))
        return ScaleImport();
    if (name == QStringLiteral("grand-groupe-suite"))
        return Scale();
    if (name == QStringLiteral("mois-du-foyer"))
        return HouseholdMonth();
    if (name == QStringLiteral("meme-seance"))
        return SameSession();
    if (name == QStringLiteral("mois-du-foyer-suite"))
        return HouseholdMonthAgain();
    if (name == QStringLiteral("premier-demarrage"))
        return FirstStart();
    Report(QStringLiteral("échec : pas de route « %1 »").arg(name));
    return {};
}

}  // namespace e2e
