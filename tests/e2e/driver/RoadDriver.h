#pragma once
// The driver of the end-to-end test, loaded into the shipped program (LD_PRELOAD) when
// QLR_E2E_ROAD names a road. It only looks: it finds the program's windows, menus, lists and
// fields through Qt, and acts as a person does, through the X server (xdotool clicks and keys),
// so that the program's own start-up, prompts and event loop do everything. Each step waits for
// what the screen must show, then a picture of the screen goes to QLR_E2E_SCREENS as
// e2e-NN-step.png, NN counted from QLR_E2E_FIRST. The report (QLR_E2E_REPORT) gets one line a step: "ok NN step (ms)", or
// "échec NN step : why" and the windows' widgets, after which the program ends at once.

#include <QPoint>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QAbstractItemView;
class QAction;
class QWidget;

namespace e2e {

struct RoadStep {
    QString name;                   // the picture's name: e2e-NN-<name>.png
    std::function<void()> act;      // the person's input; never waits
    std::function<QString()> done;  // empty once the screen shows the step done, else what it lacks
    int timeoutMs = 20000;
    // The road ends with this step's input (the program quits): nothing is waited for.
    bool ends = false;
    // Empty once the screen is ready for the input (the row to click in sight, no dialog in the
    // way), else what it lacks; the input is given once, when it is, and never again. Its wait is
    // bounded by the step's time too.
    std::function<QString()> ready = nullptr;
    // The steps that follow this one, found once it is done from what the screen shows then (the
    // sidebar's entries, a strip's tabs); they come before the rest of the road.
    std::function<std::vector<RoadStep>()> then = nullptr;
};

// A line of the report.
void Report(const QString& line);

// The person's input, through the X server.
void ClickAt(const QWidget* widget, QPoint local, int clicks = 1);
void ClickWidget(const QWidget* widget);
// The pointer left resting over the point, as a person reading a help text does.
void Hover(const QWidget* widget, QPoint local);
// The mouse wheel turned over the point: down for a positive count.
void Wheel(const QWidget* widget, QPoint local, int notches);
void PressKeys(const QString& keys);  // xdotool's names: "ctrl+n", "Return", "Tab"
void TypeText(const QString& text);

// What the screen shows.
QWidget* MainWindow();
QWidget* ActiveModal();
// The visible widget of that class inside the root (the whole screen when null) whose text is
// `text` (mnemonics left out); null when none.
QWidget* FindButton(const QString& text, QWidget* root = nullptr);
// A menu command of the main window's menu bar: the menu's title and the item's text.
struct MenuPlace {
    QWidget* bar = nullptr;
    QAction* menu = nullptr;
    QAction* item = nullptr;
};
MenuPlace FindMenuItem(const QString& menu, const QString& item);
QString Shown(const QString& text);  // without '&' marks
// The texts a widget and the widgets inside it draw, as they paint them now: each with the
// point (in the widget) where it is drawn.
struct DrawnText {
    QPointF at;
    QString text;
    qreal width = 0;  // as drawn
};
std::vector<DrawnText> DrawnTexts(QWidget* widget);
// Those texts line by line (texts whose baselines are within 3 pixels make one line, left to
// right, separated by " | "); only those right of `fromX` when it is given.
QStringList DrawnLines(QWidget* widget, int fromX = -(1 << 30));

// A window's frame on the screen, title bar included: "x,y wxh". As the window system tells it
// now: the widget's own copy of its decoration may lag behind the window manager's.
QString FrameText(const QWidget* window);
// Whether the window manager has decorated the shown window and the program knows it.
bool FrameKnown(const QWidget* window);

// Every visible text of the windows on screen, one a line, as "<class> '<text>' at x,y wxh"; then
// the widget with the keyboard, the popup open and the last lines traced.
QString DescribeScreen();
// A line kept (the last few only) for the report of a step that fails: what the program did with
// an input whose effect the screen does not show.
void Trace(const QString& line);

// Runs the road once the program's event loop runs.
void RunRoad(std::vector<RoadStep> steps);

// The roads, by QLR_E2E_ROAD's value.
std::vector<RoadStep> MakeRoad(const QString& name);

}  // namespace e2e
