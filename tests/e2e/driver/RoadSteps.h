#pragma once
// The steps and looks that the roads share (Roads.cpp), and the roads of the other files.

#include "tests/e2e/driver/RoadDriver.h"

#include <QModelIndex>
#include <QPoint>
#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QAbstractButton;
class QMessageBox;
class QTableView;
class QTreeView;

namespace e2e {

namespace road_steps {

QString RoadSetting(const char* name);
// The main window's title.
QString Title();

// The index of the row showing that text in a tree of the main window, and its view.
struct TreeRow {
    QTreeView* view = nullptr;
    QModelIndex index;
};
TreeRow FindTreeRow(const QString& text);
// A click on the entry of the sidebar, scrolled into sight first.
std::function<void()> ClickTreeRow(const QString& text);
std::function<QString()> TreeShows(const QString& text);

// The main window's menu opened on the menu bar, then its item chosen.
std::function<void()> OpenMenu(const QString& menu, const QString& item);
std::function<QString()> MenuShown(const QString& menu, const QString& item);
std::function<void()> ChooseMenuItem(const QString& menu, const QString& item);

// Alerts and dialogs.
QMessageBox* AlertSaying(const QString& part);
std::function<QString()> AnsweringAlert(const QString& part, const QString& button, std::function<QString()> done);
std::function<QString()> WithoutAlert(std::function<QString()> done);
std::function<QString()> DialogTitled(const QString& title);
std::function<void()> PressButton(const QString& title);
// The field a label names in the dialog shown (or in the window given); its text; a click in it
// and its text replaced.
QWidget* FieldBeside(const QString& label, QWidget* window = nullptr);
QString FieldText(const QString& label);
void Fill(const QString& label, const QString& text);
std::function<QString()> FieldsRead(std::vector<std::pair<QString, QString>> fields);
// The pop-up a label names in the dialog shown, opened; whether its list shows; an entry chosen.
void OpenPopUp(const QString& label);
std::function<QString()> PopUpOpen(const QString& label);
void ChooseInPopUp(const QString& label, const QString& entry);

// A French amount as the views show it ("-2195,68"); nothing when the text is none.
std::optional<double> Amount(QString text);
// The operation list: the widest table shown in the main window.
QTableView* OperationList();
// The list's line that shows the text, and where it is drawn in the list's rows.
struct ListLine {
    QString text;
    QPoint at;
};
std::optional<ListLine> FindListLine(const QString& part);
// The list shows the line of that label, as it is scrolled now, and the line is selected.
std::function<QString()> ListShowsSelected(const QString& label);
// The tab of that label in the strip above the display.
QAbstractButton* StripTab(const QString& label);
// A click on the main window's toolbar button of that tooltip.
std::function<void()> ClickToolbarButton(const QString& tip);

RoadStep Start();
RoadStep Quit();
// The group's file typed in the file chooser of "Ouvrir un groupe de comptes…"; the step waits
// for the sidebar to show that account of the group.
std::vector<RoadStep> OpenGroupThroughChooser(const QString& group, const QString& compte);
// A section of the sidebar's displays opened by a click on its title (shown in capitals).
RoadStep OpenSidebarSection(const QString& picture, const QString& section);

// Every display of the factory looked for through the sidebar, the family tabs and the menus
// (Reachability.cpp).
std::vector<RoadStep> ReachabilityRoad();
// A household plans its year: budget, allocations, dashboard, filters, savings and an
// account's analyses (HouseholdRoad.cpp).
std::vector<RoadStep> HouseholdYear();

}  // namespace road_steps

}  // namespace e2e
