// The group's budget in the main window, on a copy of the sample joinery with three budget lines:
// the two bars and the table under them, the formula field bound to the module through the
// selection and the window's commands, the note buttons, the budget lines' display and the saved
// states of its three ids.

#include "tests/app/group/displays/GroupSettingsTesting.h"
#include "tests/app/group/displays/GroupYearTesting.h"

#include "app/group/displays/QLRMainWindowGroupeBudgetDisplay.h"
#include "documents/group/QLRUserTotaux.h"
#include "framework/lists/CPTableSelection.h"
#include "framework/views/CPButton.h"
#include "framework/views/CPViewToolbarView.h"
#include "platform/dialogs/QtPromptService.h"
#include "platform/views/PlatformView.h"
#include "platform/views/PlatformWindow.h"
#include "tests/testing/ViewTesting.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

using namespace testing_group_settings;
using Budget = QLRMainWindowGroupeBudgetDisplay;

// Rows: "Matières", "Locaux", "Personnel", then "Total" and "Cumul".
constexpr std::int16_t kMatieres = 1;
constexpr std::int16_t kLocaux = 2;

// Mind the order of the coordinates: the selection takes column then row, as in {2, kMatieres},
// while the helpers below and CellToPosteMonth take row then column.
class GroupeBudgetDisplayTest : public GroupSettingsFixture {
protected:
    // Every account of the joinery counted in the budget, over the twelve months of its
    // operations.
    Budget& ShowBudget(std::int16_t id = 1207) {
        // The counted accounts and the year go into the group before the display is shown, so that
        // it comes up with its rows and twelve months in place.
        QLRUserPreferences& group = *Window().GetUserPreferences();
        testing_group_year::CountEveryAccount(group, QLRUserBudget::kModuleNumber);
        // The two lambdas hand the shared helper the read and the write of this module's own
        // record.
        testing_group_year::StoreYear<QLRUserBudgetPrefs>(
            group, [&](QLRUserBudgetPrefs& prefs) { group.GetBudgetPrefs(prefs); },
            [&](const QLRUserBudgetPrefs& prefs) { group.SetBudgetPrefs(prefs); });
        return Show<Budget>(id);
    }
    // Those cells alone, as a drag over them leaves them.
    static void SelectCells(Budget& display, std::initializer_list<CPTableSelectionItem> cells) {
        CPTableSelection& selection = Selection(display);
        // AddItems adds to what is selected already, so the former cells go first.
        selection.Clear();
        CPArray_T<CPTableSelectionItem> items(5);
        for (const CPTableSelectionItem& cell : cells)
            items.AddItem(cell);
        selection.AddItems(items, 0);
        // AddItems is followed by an explicit notice to the view; the tests that call SelectCell
        // or Clear on the selection expect the display to follow without one.
        display.GetTableView()->SelectionChanged();
    }
    // The field gives a Pascal string, its length in the first byte; it is turned into UTF-8 so
    // that the expectations can be plain literals.
    static std::string Field(Budget& display) {
        Str255 text{};
        display.GetTextField()->GetText(text, 255);
        return Utf8(text);
    }
    // Puts the text in without keystrokes. The tests then send command 3701, which applies it to
    // the selected cells.
    static void Type(Budget& display, const std::string& text) {
        display.GetTextField()->SetText(Mac(text).GetPtr(), 255, false);
    }
    // The budget line and month of a cell of the table.
    static void PosteMonth(Budget& display, std::int16_t row, std::int16_t column, std::int16_t& poste,
                           std::uint16_t& month, std::uint16_t& year) {
        // A fatal assertion needs a function returning void and leaves only that function: the
        // caller goes on after a failure. Hence the callers below set their three variables to 0
        // first.
        ASSERT_TRUE(display.CellToPosteMonth(row, column, 0, month, year, poste));
    }
    // Turns the cell into a budget line and a month, then asks the totals, so the amount is the
    // stored one and not the text drawn in the table.
    static double Budgeted(Budget& display, std::int16_t row, std::int16_t column) {
        std::int16_t poste = 0;
        std::uint16_t month = 0;
        std::uint16_t year = 0;
        PosteMonth(display, row, column, poste, month, year);
        return display.GetTotaux().GetBudgetedAmount(poste, month, year);
    }
    // Writes straight into the totals, past the field and the window's commands, to give a test
    // known starting amounts.
    static void SetBudgeted(Budget& display, std::int16_t row, std::int16_t column, double amount) {
        std::int16_t poste = 0;
        std::uint16_t month = 0;
        std::uint16_t year = 0;
        PosteMonth(display, row, column, poste, month, year);
        display.GetTotaux().SetBudgetedAmount(poste, month, year, amount);
    }
    // The actual amount is asked of the display itself, where the budgeted one comes from its
    // totals.
    static double Realised(Budget& display, std::int16_t row, std::int16_t column) {
        std::int16_t poste = 0;
        std::uint16_t month = 0;
        std::uint16_t year = 0;
        PosteMonth(display, row, column, poste, month, year);
        return display.GetRealisedAmount(poste, month, year);
    }
    // Empty for a cell that holds a plain number.
    static std::string Formula(Budget& display, std::int16_t row, std::int16_t column) {
        std::int16_t poste = 0;
        std::uint16_t month = 0;
        std::uint16_t year = 0;
        PosteMonth(display, row, column, poste, month, year);
        Str255 formula{};
        display.GetCellFormula(poste, month, year, formula);
        return Utf8(formula);
    }
    // A reference to the view's own selection, not a copy: what a test changes here is what the
    // display sees.
    static CPTableSelection& Selection(Budget& display) {
        return *display.GetTableView()->GetSelection();
    }
    // The toolbar's button of that command, or the formula bar's.
    static CPControl* Button(Budget& display, std::int32_t command, bool formulaBar = false) {
        CPViewToolbarView& toolbar = formulaBar ? *display.GetFormulaBar() : *display.GetToolbar();
        // Panes count from 1. A pane that is not a control leaves a null pointer and is passed
        // over.
        for (std::uint32_t i = 1; i <= toolbar.CountPanes(); ++i) {
            CPPane* pane = nullptr;
            auto* control = toolbar.GetPaneAt(i, pane) ? dynamic_cast<CPControl*>(pane) : nullptr;
            if (control != nullptr && control->GetCommand() == command)
                return control;
        }
        // Null when no control of that bar carries the command.
        return nullptr;
    }
};

TEST_F(GroupeBudgetDisplayTest, TheFormulaBarLiesBetweenTheToolbarAndTheTable) {
    OpenJoinery();
    Budget& display = ShowBudget();
    PaneRect bar;
    display.GetFormulaBar()->GetFrame(bar);
    // The bar is 34 high, from 34 to 68, and the table must start at the very line where it ends.
    EXPECT_EQ(bar.top, 34);
    EXPECT_EQ(bar.bottom, 68);
    PaneRect table;
    display.GetTableView()->GetFrame(table);
    EXPECT_EQ(table.top, 68);
    EXPECT_EQ(display.GetTableView()->GetModuleId(), 1010);
    EXPECT_TRUE(InBar("Budget"));
    EXPECT_TRUE(Has(MenuItems(2), "Appliquer une formule…"));
    // The field takes the room the three buttons leave.
    PaneRect field;
    display.GetTextField()->GetFrame(field);
    EXPECT_GE(field.right - field.left, 500);
    // The field's frame is measured from the bar's left edge, so it is compared with the bar's
    // width and not with its right side.
    EXPECT_LE(field.right, bar.right - bar.left);
}

TEST_F(GroupeBudgetDisplayTest, TheFieldFollowsTheSelectedCells) {
    OpenJoinery();
    Budget& display = ShowBudget();
    // Two equal amounts on one line and a different one on the next: the field can show the first
    // two together, but not all three.
    SetBudgeted(display, kMatieres, 1, 120.0);
    SetBudgeted(display, kMatieres, 2, 120.0);
    SetBudgeted(display, kLocaux, 1, 80.0);
    SelectCells(display, {{1, kMatieres}, {2, kMatieres}});
    EXPECT_EQ(Field(display), "120,00");
    SelectCells(display, {{1, kMatieres}, {2, kMatieres}, {1, kLocaux}});
    EXPECT_EQ(Field(display), "") << "different amounts";
    // Column 3 received no amount above, and the field must then stay empty rather than show a
    // zero.
    Selection(display).SelectCell(3, kMatieres, 0);
    EXPECT_EQ(Field(display), "") << "nothing budgeted";
    EXPECT_EQ(display.GetSubDisplayMode(), 1) << "the lower pane follows too";
}

// The formula is worked out cell by cell: each of the three months must get twice its own actual
// amount, not one shared result.
TEST_F(GroupeBudgetDisplayTest, AFormulaTypedInTheFieldSetsEachCellFromItsOwnActualAmount) {
    OpenJoinery();
    Budget& display = ShowBudget();
    double before[3] = {};
    double realised[3] = {};
    bool anyRealised = false;
    for (std::int16_t column = 1; column <= 3; ++column) {
        // 10, 20 and 30: distinct amounts, so that an undo which mixed up the cells would show.
        SetBudgeted(display, kMatieres, column, 10.0 * column);
        // Read back from the totals, so that the undo is compared with what was really stored.
        before[column - 1] = Budgeted(display, kMatieres, column);
        realised[column - 1] = Realised(display, kMatieres, column);
        anyRealised = anyRealised || realised[column - 1] != 0.0;
    }
    SelectCells(display, {{1, kMatieres}, {2, kMatieres}, {3, kMatieres}});
    // With three actual amounts at zero, doubling would give zero everywhere and the checks below
    // would prove little.
    ASSERT_TRUE(anyRealised) << "the joinery buys wood";
    Type(display, "Réalisé()*2");
    Grab("mainwindow-group-budget-formula");
    EXPECT_TRUE(Window().ObeyCommand(3701));
    for (std::int16_t column = 1; column <= 3; ++column) {
        EXPECT_DOUBLE_EQ(Budgeted(display, kMatieres, column), 2 * realised[column - 1]) << column;
        EXPECT_EQ(Formula(display, kMatieres, column), "Réalisé()*2") << column;
    }
    // "Annuler" of the "Édition" menu puts the three back.
    EXPECT_TRUE(Window().ObeyCommand(11));
    // One command 11 undoes the whole entry, the three cells together.
    for (std::int16_t column = 1; column <= 3; ++column)
        EXPECT_DOUBLE_EQ(Budgeted(display, kMatieres, column), before[column - 1]) << column;

    // "Refaire", then a plain number clears the formulas.
    EXPECT_TRUE(Window().ObeyCommand(11));
    // The same command 11, sent a second time, redoes what it has just undone.
    EXPECT_EQ(Formula(display, kMatieres, 2), "Réalisé()*2");
    // The three cells are still selected from above, so the number goes to each of them.
    Type(display, "75");
    EXPECT_TRUE(Window().ObeyCommand(3701));
    for (std::int16_t column = 1; column <= 3; ++column) {
        EXPECT_DOUBLE_EQ(Budgeted(display, kMatieres, column), 75.0) << column;
        EXPECT_EQ(Formula(display, kMatieres, column), "") << column;
    }
}

// A formula typed in the field, the insertion point moved back into it, then "Fonctions" clicked
// with the mouse and "Réalisé" chosen in the list the desktop shows: the call goes in at the
// insertion point and the field has the keyboard to go on typing.
TEST_F(GroupeBudgetDisplayTest, TheFunctionChosenGoesInAtTheFieldsInsertionPoint) {
    OpenJoinery();
    Budget& display = ShowBudget();
    SelectCells(display, {{1, kMatieres}});
    // Qt gives the keyboard only to a widget of the active window, and the focus checks below
    // depend on it.
    QWidget* window = Window().GetWindow()->GetNSWindow()->GetWidget();
    window->activateWindow();
    testing_views::ProcessEvents();
    auto* field = qobject_cast<QLineEdit*>(display.GetTextField()->GetNSView()->GetWidget());
    ASSERT_NE(field, nullptr);
    testing_views::Click(field, field->rect().center());
    // Typing then replaces whatever the field showed for the selected cell.
    field->selectAll();
    QTest::keyClicks(field, "2*+10");
    // The text has five characters; three steps left from its end put the insertion point at 2,
    // between "2*" and "+10".
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(field, Qt::Key_Left);
    ASSERT_TRUE(display.FieldHasFocus());

    // The real Qt dialogs stand in for the scripted answers during this one click; the former
    // service is kept to be put back.
    platform::QtPromptService desktop;
    platform::PromptService* scripted = platform::SetPromptService(&desktop);
    QString offered;
    // Set up before the click, because the click returns only once the modal list is closed: the
    // driver has to act while it is open.
    testing_views::ModalDriver driver(
        [&](QWidget* modal) {
            auto* list = modal->findChild<QAbstractItemView*>();
            if (list == nullptr)
                return;
            const QModelIndex first = list->model()->index(0, 0);
            // The text is copied now, since the list is gone by the time it is checked.
            offered = first.data().toString();
            // The row's rectangle is in the viewport's coordinates, so the click goes to the
            // viewport and not to the list.
            testing_views::Click(list->viewport(), list->visualRect(first).center());
            // "OK" follows the row chosen on the dialog's next tick.
            QTimer::singleShot(100, modal, [modal] {
                // The dialog is the timer's context object: if it has closed in the meantime, this
                // never runs.
                if (QPushButton* ok = testing_views::ShownButton(modal, "OK"))
                    testing_views::Click(ok, ok->rect().center());
            });
        },
        testing_views::ActOnce::kActive);
    QWidget* fonctions = Button(display, 3700, true)->GetNSView()->GetWidget();
    testing_views::Click(fonctions, fonctions->rect().center());
    // Put back before the assertions, as a failing one would leave the test while the service
    // still pointed at the local object.
    platform::SetPromptService(scripted);
    // The window system gives the window the keyboard back once the list has gone.
    window->activateWindow();
    testing_views::ProcessEvents();
    // If the list never came up, the checks that follow would say nothing about the choice.
    ASSERT_TRUE(driver.Acted());
    EXPECT_TRUE(offered.startsWith(QString::fromUtf8("Réalisé"))) << offered.toStdString();
    EXPECT_EQ(Field(display), "2*Réalisé()+10");
    EXPECT_TRUE(display.FieldHasFocus());
    EXPECT_TRUE(field->hasFocus());
    // The insertion point is left just after the call's closing parenthesis, so "*3" lands before
    // "+10".
    QTest::keyClicks(field, "*3");
    EXPECT_EQ(Field(display), "2*Réalisé()*3+10");
}

TEST_F(GroupeBudgetDisplayTest, TheNoteButtonsWantOneCellAlone) {
    OpenJoinery();
    Budget& display = ShowBudget();
    CPTableSelection& selection = Selection(display);
    // The one enabled case sits between disabled ones, so the buttons are seen going on and then
    // off again.
    const struct {
        const char* what;
        std::function<void()> select;
        bool enabled;
    } cases[] = {
        {"nothing", [&] { selection.Clear(); }, false},
        {"one cell", [&] { selection.SelectCell(2, kMatieres, 0); }, true},
        {"a line", [&] { selection.SelectLeftEntry(kMatieres, 0); }, false},
        {"two cells", [&] { SelectCells(display, {{2, kMatieres}, {3, kMatieres}}); }, false},
    };
    CPControl* show = Button(display, 3712);
    CPControl* remove = Button(display, 3713);
    // Checked once here, since the loop uses both pointers in each case.
    ASSERT_NE(show, nullptr);
    ASSERT_NE(remove, nullptr);
    for (const auto& c : cases) {
        c.select();
        EXPECT_EQ(show->IsEnabled(), c.enabled) << c.what;
        EXPECT_EQ(remove->IsEnabled(), c.enabled) << c.what;
    }
    // The copy buttons do not follow the selection: always on.
    EXPECT_TRUE(Button(display, 3705)->IsEnabled());
}

TEST_F(GroupeBudgetDisplayTest, TheBudgetLinesShowInTheirDisplayAndEachIdKeepsItsState) {
    OpenJoinery();
    Budget& budget = ShowBudget(1207);
    EXPECT_TRUE(Window().ObeyCommand(3709));
    // The command only books the change of display; it takes place when the window runs it.
    ASSERT_TRUE(Window().HasDisplayLater());
    Window().RunDisplayLater();
    EXPECT_EQ(Window().GetCurrentDisplayId(), 1905);

    // The display was left for the budget lines, so a new reference is taken rather than the first
    // one used again.
    Budget& first = ShowBudget(1207);
    // One cell selected, then the display left: this is the state that 1207 must find again below.
    Selection(first).SelectCell(2, kLocaux, 0);
    Leave();
    Budget& tab = ShowBudget(3111);
    EXPECT_EQ(Selection(tab).CountItems(), 0) << "3111 has a state of its own";
    // Under 3111 the strip on top is that of the family 3110.
    EXPECT_EQ(Window().GetSegmentTopView()->GetFamilyId(), 3110);
    Leave();
    // Back under the first id, both the single cell and the lower pane that goes with it return.
    Budget& again = ShowBudget(1207);
    EXPECT_EQ(Selection(again).CountItems(), 1);
    EXPECT_EQ(again.GetSubDisplayMode(), 1);
    (void)budget;
}

}  // namespace
