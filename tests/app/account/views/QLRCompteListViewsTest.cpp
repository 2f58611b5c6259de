// The operation list on screen: sorting from its column titles, the balances and totals panels,
// the statuses shown, split lines under their operation, the colour modes, changes reaching the
// table line by line, selection, the stored choices outside their menus, and pictures of it all.

#include "app/account/QLRCompteAction.h"
#include "documents/account/QLRCompteMessages.h"
#include "documents/account/QLRCompteTotaux.h"
#include "framework/graphics/CPQuartzGraphicEnv.h"
#include "framework/lists/CPClipboard.h"
#include "framework/views/CPPopUpButton.h"
#include "model/records/AmountRecords.h"
#include "model/records/ListKeys.h"
#include "model/records/MenuTexts.h"
#include "platform/time/Clock.h"
#include "platform/time/Timer.h"
#include "platform/views/ViewAnimation.h"
#include "tests/app/account/ModuleTesting.h"
#include "tests/app/account/views/CompteListHost.h"
#include "tests/testing/PdfReadBack.h"
#include "tests/testing/RecordingContext.h"
#include "tests/testing/ScriptedPrintPanels.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QMouseEvent>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace testing_account;
using testing_compte_list::CompteListHost;
using testing_modules::ModuleTest;
using testing_modules::Rows;
namespace column = compte_list_column;

// 15 June 2024, noon in Paris: the list's "today".
constexpr std::int64_t kJune15Noon = 1718445600;
// Names in the account's date type the day that kJune15Noon sets on the clock. The picture test
// relies on the two agreeing: its operation dated kToday has to fall under "Aujourd'hui".
constexpr CPDate kToday = kNow + 31 * kDay;

// Gives each test a fixed day, the built-in menu texts and views that move without animation, plus
// the short helpers for filling an account. A test usually stores its categories, operations and
// list choices in the account first, then makes the list, then hosts it, since the host's
// constructor opens the list on what the account holds by then.
class CompteListViewTest : public ModuleTest {
protected:
    CompteListViewTest() {
        // Some lists make their controls before their host window.
        platform::EnsureApplication();
        // Set before a test makes its list: the date group rows and their titles depend on the day
        // the clock gives, so the real date would change the expected rows.
        platform::SetClockOverride(kJune15Noon);
        // Without animation a panel change or a hidden panel is in its final place when the call
        // returns, and the tests read positions straight afterwards.
        platform::SetViewAnimationAvailable(false);
        // The built-in menu texts, as the application gives them.
        SetMenuListStringSource(GetEnumerationText);
    }
    // The text source and the animation switch are set through free functions and outlive the
    // fixture, so they are put back for the tests that run after this one.
    ~CompteListViewTest() override {
        SetMenuListStringSource(nullptr);
        platform::SetViewAnimationAvailable(true);
    }

    // The list of the account, owned by the account.
    static QLRCompteList& MakeList(QLRCompte& compte) { return *new QLRCompteList(compte); }

    // Reads the stored choices, lets `change` alter some and stores the whole record again, so the
    // fields a test doesn't name keep their values. `change` is a plain function pointer: a lambda
    // given here can't capture anything.
    static void SetPrefs(QLRCompte& compte, void (*change)(QLRCompteListPrefs&)) {
        QLRCompteListPrefs prefs;
        compte.GetListPrefs(prefs);
        change(prefs);
        compte.SetListPrefs(prefs);
    }

    // Adds an expense category straight to the account's resource set and returns its number,
    // which is what an operation keeps in its `categorie` field. The colour is an index for
    // GroupColor; the default 0 draws as plain black in the mode that colours by category.
    static std::int16_t AddCategorie(QLRCompte& compte, const std::string& name, std::uint16_t color = 0) {
        CPResourceSet* set = compte.GetCategoriesSet();
        Categorie categorie(Categorie::kExpense);
        categorie.colorID = color;
        // The number is taken from the set before the record is added, so it can't meet one
        // already in use.
        const std::int16_t id = set->GetUniqueID();
        CPPString text = testing_pstring::P(name);
        set->Add(id, text.GetPtr(), &categorie, sizeof categorie);
        return id;
    }

    // Takes the operation by value, so the caller's own copy stays as it was. The result is the
    // operation's position in the account, which names it in later calls and is not its row in the
    // list.
    static std::uint32_t AddOperation(QLRCompte& compte, Operation operation) {
        std::uint32_t position = 0;
        compte.AddOperation(operation, position, false);
        return position;
    }

    // The text colour a line's label is drawn in.
    static RGBColor LabelColor(QLRCompteListView& view, std::uint32_t row) {
        // Runs the three drawing calls the view needs for one cell, in their order, on a context
        // that records instead of painting. The line is begun and its drawing prepared first,
        // because DrawCell then draws with what those calls set up. The colour is read from the
        // last text shown.
        testing_views::RecordingContext context;
        CPQuartzGraphicEnv env(&context, Rect{0, 0, 20, 300}, true);
        view.BeginDrawLine(static_cast<std::int32_t>(row));
        view.PrepareLineDrawing(&env, static_cast<std::int32_t>(row));
        view.DrawCell(&env, static_cast<std::int32_t>(row), column::kLibelle, Rect{0, 0, 20, 300}, 0, false);
        const auto shown = context.Named("ShowText");
        if (shown.empty() || shown.back().color.size() < 3)
            return RGBColor{1, 1, 1};
        // Turns a channel from 0 to 1 into 16 bits, rounding to the nearest: 0.5 gives 32767.5 +
        // 0.5 = 32768, and 1.0 gives 65535.5, cut to 65535.
        const auto channel = [](double value) { return static_cast<std::uint16_t>(value * 65535.0 + 0.5); };
        return RGBColor{channel(shown.back().color[0]), channel(shown.back().color[1]),
                        channel(shown.back().color[2])};
    }

    // Looks the expected colour up in the fixture's group instead of writing its channels here, so
    // the tests compare with whatever that group holds for the index.
    RGBColor GroupColor(std::int16_t index) {
        RGBColor color;
        group.GetColor(index, color, nullptr);
        return color;
    }
};

// Eight bits a channel: what reaches the screen.
std::string Text(const RGBColor& color) {
    // Keeping the high byte drops the small differences left by the passage through floating
    // point: 65535 becomes 255 and 32768 becomes 128.
    return std::to_string(color.red >> 8) + "/" + std::to_string(color.green >> 8) + "/" +
           std::to_string(color.blue >> 8);
}

// Counts what reaches the table's model: rows inserted and removed one place at a time, or the
// whole table told again.
class ModelWatch {
public:
    // Start watching after the host has opened the list, so that filling the table isn't counted.
    // The model numbers rows from 0 and includes both ends, so a single line put in third place is
    // recorded as {2, 2}.
    explicit ModelWatch(QAbstractItemModel* model) {
        QObject::connect(model, &QAbstractItemModel::rowsInserted, [this](const QModelIndex&, int first, int last) {
            inserted.push_back({first, last});
        });
        QObject::connect(model, &QAbstractItemModel::rowsRemoved,
                         [this](const QModelIndex&, int first, int last) { removed.push_back({first, last}); });
        // A reset and a layout change both make the table read all its rows again, so they share
        // one counter. A test for line-by-line updates expects it to stay at 0.
        QObject::connect(model, &QAbstractItemModel::modelReset, [this] { ++resets; });
        QObject::connect(model, &QAbstractItemModel::layoutChanged, [this] { ++resets; });
    }
    std::vector<std::pair<int, int>> inserted;
    std::vector<std::pair<int, int>> removed;
    int resets = 0;
};

TEST_F(CompteListViewTest, AClickOnATitleSortsOnItsColumnAndASecondReverses) {
    auto compte = New("Courant.cpt");
    const std::int16_t alimentation = AddCategorie(*compte, "Alimentation");
    const std::int16_t loyer = AddCategorie(*compte, "Loyer");
    // Cheque numbers are given as text, with lengths that would sort wrongly as text: "1000" would
    // come before "5". The amounts mix expenses, zero and incomes.
    struct Row {
        const char* label;
        double montant;
        const char* cheque;
        std::int16_t categorie;
    } const rows[] = {
        // The last but one names a category that no longer exists.
        {"a", -5, "98", loyer}, {"b", -10, "100", 0}, {"c", -100, "7", alimentation},
        {"d", 0, "1000", loyer}, {"e", 5, "99", 77}, {"f", 100, "5", alimentation},
    };
    // Each row goes through AddOperation with the same date and status, so the order of the rows
    // comes from the column clicked and not from their day.
    for (const Row& row : rows) {
        Operation operation = MakeOperation(row.label, row.montant, 1, kToday);
        preference_testing::SetText(operation.noCheque, row.cheque);
        operation.categorie = static_cast<std::uint16_t>(row.categorie);
        AddOperation(*compte, operation);
    }
    QLRCompteList& list = MakeList(*compte);
    CompteListHost host(list);
    CompteRecorder recorder(*compte);

    // In the expected rows, "#" is a group row. Ascending amounts put expenses first by growing
    // size, then zero, then incomes: -5, -10, -100, 0, 5, 100. Inside a category the rows follow
    // the column sorted on before it, the cheque numbers: f (5) before c (7), and a (98) before d
    // (1000).
    struct Step {
        std::int16_t title;
        std::string rows;
        std::uint8_t key;
        bool ascending;
    } const steps[] = {
        {column::kMontant, "a|b|c|d|e|f", list_column::kMontant, true},
        {column::kMontant, "f|e|d|c|b|a", list_column::kMontant, false},
        // Numbers as numbers: "98" before "100"; a group row per number.
        {column::kNoCheque, "#|f|#|c|#|a|#|e|#|b|#|d", list_column::kNoCheque, true},
        // No category and a category gone first (by their numbers then), then by name.
        {column::kCategorie, "#|e|#|b|#|f|c|#|a|d", list_column::kCategorie, true},
    };
    for (const Step& step : steps) {
        // Emptied before each click, so the comparison below sees the messages of that click
        // alone.
        recorder.messages.clear();
        host.ClickTitle(step.title);
        EXPECT_EQ(Rows(list), step.rows) << step.title;
        EXPECT_EQ(list.GetListPrefs().classement1, step.key) << step.title;
        EXPECT_EQ(list.GetListPrefs().ascendant1 != 0, step.ascending) << step.title;
        QLRCompteListPrefs stored;
        compte->GetListPrefs(stored);
        EXPECT_EQ(stored.classement1, step.key) << "the account keeps the sort";
        // The whole list of messages is compared: one click must store the choices once, and a
        // second write or any other change to the account would fail here.
        EXPECT_EQ(recorder.Numbers(), std::vector<std::int32_t>{qlr_compte_message::kListPrefsSet}) << step.title;
        EXPECT_EQ(host.HeaderView()->sortIndicatorSection(), host.Section(step.title));
    }
    // The former first column became the second.
    EXPECT_EQ(list.GetListPrefs().classement2, list_column::kNoCheque);

    // The operations selected stay selected in their new places.
    host.listView->SelectOneLine(1);
    host.listView->SelectLine(8, true);
    ASSERT_EQ(host.CellText(2, column::kLibelle), "e");
    ASSERT_EQ(host.CellText(9, column::kLibelle), "a");
    // The amount was last sorted descending, but it is no longer the first column, so this click
    // starts ascending again.
    host.ClickTitle(column::kMontant);
    ASSERT_EQ(Rows(list), "a|b|c|d|e|f");
    CPLineArray selected;
    host.listView->GetSelectedLines(selected);
    ASSERT_EQ(selected.GetCount(), 2u);
    long first = 0;
    long second = 0;
    selected.GetItem(1, first);
    selected.GetItem(2, second);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 4);
}

TEST_F(CompteListViewTest, TheColumnMenuSortsEitherWayAndHidesAllButTheFixedColumns) {
    auto compte = New("Courant.cpt");
    Add(*compte, "a", -5, 1, kToday);
    Add(*compte, "b", 8, 1, kToday);
    QLRCompteList& list = MakeList(*compte);
    CompteListHost host(list);
    QLRCompteListHeader& header = list.GetHeader();

    std::vector<std::string> items;
    // Must exist before the context click below, which brings up the menu it is waiting for. It
    // notes the items, marking separators and disabled ones, then closes the menu with Escape so
    // that nothing is chosen.
    testing_views::PopupChooser chooser([&](QWidget* popup) {
        auto* menu = qobject_cast<QMenu*>(popup);
        ASSERT_NE(menu, nullptr);
        for (QAction* action : menu->actions())
            items.push_back(action->isSeparator() ? "-" : (action->isEnabled() ? "" : "(off) ") + action->text().toStdString());
        QTest::keyClick(menu, Qt::Key_Escape);
    });
    // The chooser has to have acted by the time this returns; without the check on Acted, a menu
    // that failed to appear would show up merely as an empty list.
    header.HandleColumnContextClick(host.listView.get(), Point{}, header.FindColumnByID(column::kLibelle));
    EXPECT_TRUE(chooser.Acted());
    ASSERT_EQ(items.size(), 6u);
    EXPECT_EQ(items.back(), "(off) Masque la colonne") << "the label stays";

    // Descending on the amount puts 8 before -5, so "b" comes first.
    header.ChooseColumnMenuItem(header.FindColumnByID(column::kMontant), QLRCompteListHeader::kPrimaryDown);
    EXPECT_EQ(Rows(list), "b|a");
    // The second sort column is set on its own, with its own direction; the amount chosen above
    // stays the first.
    header.ChooseColumnMenuItem(header.FindColumnByID(column::kLibelle), QLRCompteListHeader::kSecondaryDown);
    EXPECT_EQ(list.GetListPrefs().classement2, list_column::kLibelle);
    EXPECT_EQ(list.GetListPrefs().ascendant2, 0);

    header.ChooseColumnMenuItem(header.FindColumnByID(column::kMode), QLRCompteListHeader::kHideColumn);
    EXPECT_FALSE(header.IsColumnVisible(header.FindColumnByID(column::kMode)));
    EXPECT_EQ(host.Section(column::kMode), -1);
    // The choice is made directly here, without passing through a menu item that could be
    // disabled. The header itself must refuse to hide the date.
    header.ChooseColumnMenuItem(header.FindColumnByID(column::kDate), QLRCompteListHeader::kHideColumn);
    EXPECT_TRUE(header.IsColumnVisible(header.FindColumnByID(column::kDate)));

    // Command 600 brings the first presentation back.
    list.ProcessCommand(QLRCompteList::kDefaultColumnsCommand);
    EXPECT_NE(host.Section(column::kMode), -1);
}

// Checks the amounts behind the balances panel first, then what choosing and hiding do to the
// layout and to the stored choices. The initial balances are 100 planned, 0 committed and 50
// reconciled, with one operation of each status.
TEST_F(CompteListViewTest, TheBalancesPanelShowsReportsSumsTotalsAndBalancesAndHides) {
    auto compte = New("Courant.cpt");
    MontantSet report;
    report.Set(100, 0, 50);
    compte->SetReport(report);
    Add(*compte, "prevu", -20, 0, kToday);
    Add(*compte, "engage", -30, 1, kToday);
    Add(*compte, "pointe", 40, 2, kToday);
    SetPrefs(*compte, [](QLRCompteListPrefs& prefs) {
        // The stored value is a menu item, not a panel number. Item 4 has no panel of its own, so
        // item 6 is panel 5.
        prefs.soldesMode = 6;
        prefs.showTotaux = 1;
    });
    QLRCompteList& list = MakeList(*compte);
    CompteListHost host(list);

    EXPECT_EQ(host.soldes->GetCurrentPanel(), 5) << "item 6 of the menu: the balances";
    struct Panel {
        std::int16_t panel;
        // Panel 4 adds the initial balances of panel 1 to the sums of panel 2: 100 - 20 = 80, 0 -
        // 30 = -30, 50 + 40 = 90. Panel 5 accumulates these from the reconciled amount: 90, then
        // 90 - 30 = 60, then 60 + 80 = 140.
        double prevu, engage, pointe;
    } const panels[] = {{1, 100, 0, 50}, {2, -20, -30, 40}, {3, 0, 0, 0}, {4, 80, -30, 90}, {5, 140, 60, 90}};
    for (const Panel& p : panels) {
        MontantSet amounts;
        ASSERT_TRUE(host.soldes->GetPanelAmounts(p.panel, amounts));
        EXPECT_DOUBLE_EQ(amounts.prevu, p.prevu) << p.panel;
        EXPECT_DOUBLE_EQ(amounts.engage, p.engage) << p.panel;
        EXPECT_DOUBLE_EQ(amounts.pointe, p.pointe) << p.panel;
    }
    {
        // Drawing writes nothing.
        CompteRecorder recorder(*compte);
        // The recorder lives in this block only, so it hears the drawing and not the choices made
        // in the menu afterwards.
        EXPECT_FALSE(host.Grab("compte-list-panels").empty());
        EXPECT_TRUE(recorder.messages.empty());
    }

    // The menu's choice slides to the panel and is kept.
    host.soldes->ChooseMenuItem(2);
    EXPECT_EQ(host.soldes->GetCurrentPanel(), 2);
    EXPECT_EQ(list.GetListPrefs().soldesMode, 2);

    std::int16_t h = 0;
    std::int16_t top = 0;
    // The place and height are taken while the panel is still shown, as the reference for both the
    // hiding and the return. `h` is needed by the call but not compared.
    host.listView->GetPosition(h, top);
    const std::int16_t height = host.listView->GetHeight();
    host.soldes->ChooseMenuItem(QLRCompteList::kHideSoldesItem);
    std::int16_t movedTop = 0;
    host.listView->GetPosition(h, movedTop);
    // The list moves up by 49 points and grows by the same 49, so its bottom edge stays where the
    // totals panel begins.
    EXPECT_EQ(movedTop, top - 49);
    EXPECT_EQ(host.listView->GetHeight(), height + 49);
    EXPECT_FALSE(host.soldes->IsVisible());
    EXPECT_EQ(list.GetListPrefs().showSoldes, 0);
    // Read again from the account: the check above covers the list's own copy, this one what a
    // later opening would find.
    QLRCompteListPrefs stored;
    compte->GetListPrefs(stored);
    EXPECT_EQ(stored.showSoldes, 0);

    list.ProcessCommand(QLRCompteList::kShowSoldesCommand);
    // The list has to give back the space it took, returning to the top noted before the panel was
    // hidden.
    host.listView->GetPosition(h, movedTop);
    EXPECT_EQ(movedTop, top);
    EXPECT_TRUE(host.soldes->IsVisible());
    EXPECT_EQ(list.GetListPrefs().showSoldes, 1);
}

// Follows one status through hiding, an addition while hidden and showing again, checking the rows
// and the totals panel at each step, since both must count the same operations.
TEST_F(CompteListViewTest, HiddenStatusesLeaveTheListAndItsTotals) {
    auto compte = New("Courant.cpt");
    Add(*compte, "prevu", -20, 0, kToday);
    Add(*compte, "engage", -30, 1, kToday);
    Add(*compte, "pointe", 40, 2, kToday);
    SetPrefs(*compte, [](QLRCompteListPrefs& prefs) {
        prefs.showTotaux = 1;
        // Sorting on the label gives an order that doesn't depend on the dates, which are all
        // equal here, and has no group rows.
        prefs.classement1 = list_column::kLibelle;
    });
    QLRCompteList& list = MakeList(*compte);
    CompteListHost host(list);
    ASSERT_EQ(Rows(list), "engage|pointe|prevu");
    double total = 0;
    Str255 label;
    // Column 2 of the totals holds the committed amount, and column 4 the sum of the statuses:
    // with the committed operation hidden it is -20 + 40 = 20.
    ASSERT_TRUE(host.totaux->GetCellInfo(1, 2, total, label));
    EXPECT_DOUBLE_EQ(total, -30);

    // The command is a switch: all three statuses are shown at this point, so using it hides the
    // committed ones.
    list.ProcessCommand(qlr_module_command::kShowEngage);
    EXPECT_EQ(Rows(list), "pointe|prevu");
    EXPECT_EQ(host.listView->GetLineCount(), 2);
    host.totaux->GetCellInfo(1, 2, total, label);
    EXPECT_DOUBLE_EQ(total, 0);
    host.totaux->GetCellInfo(1, 4, total, label);
    EXPECT_DOUBLE_EQ(total, 20);

    // A committed operation added meanwhile stays out too.
    Add(*compte, "engage 2", -1, 1, kToday);
    EXPECT_EQ(Rows(list), "pointe|prevu");

    list.ProcessCommand(qlr_module_command::kShowAll);
    EXPECT_EQ(Rows(list), "engage|engage 2|pointe|prevu");
    host.totaux->GetCellInfo(1, 4, total, label);
    // The sum now includes the operation added while its status was hidden: -20 - 30 - 1 + 40 =
    // -11.
    EXPECT_DOUBLE_EQ(total, -11);

    // Operations taken out one by one come back with "Tout montrer".
    std::uint32_t position = 0;
    std::uint32_t row = 0;
    Operation operation;
    // Gives the first operation in the list's own order, here "engage" by its label. `position` is
    // its place in the account and `row` its place in the list.
    ASSERT_TRUE(list.GetFirstOperation(operation, position, row));
    // Takes the position in the account, not the row. The operation leaves the list but stays in
    // the account, which is why a command can bring it back.
    list.HideOperation(position);
    EXPECT_EQ(Rows(list), "engage 2|pointe|prevu");
    list.ProcessCommand(QLRCompteList::kShowAllCommand);
    EXPECT_EQ(Rows(list), "engage|engage 2|pointe|prevu");
}

// Two split lines of -30 and -50 under an operation of -100 leave -20, which the list shows as a
// third line without a label. The test then completes the split, closes and opens the operation,
// and deletes it.
TEST_F(CompteListViewTest, AnOperationOpensToItsSplitLinesAndTheirRemainder) {
    auto compte = New("Courant.cpt");
    const std::uint32_t courses = Add(*compte, "Courses", -100, 1, kToday);
    Add(*compte, "Loyer", -500, 1, kToday);
    SousOperation fruits = MakeSplit("Fruits", -30);
    SousOperation viande = MakeSplit("Viande", -50);
    std::uint32_t at = 0;
    compte->AddSousOperation(courses, fruits, at);
    compte->AddSousOperation(courses, viande, at);
    SetPrefs(*compte, [](QLRCompteListPrefs& prefs) {
        prefs.classement1 = list_column::kLibelle;
        // Group rows are turned off so that row numbers count operations and split lines alone.
        prefs.displayGroups = 0;
    });
    QLRCompteList& list = MakeList(*compte);
    CompteListHost host(list);
    ASSERT_EQ(Rows(list), "Courses|Loyer");
    // Rows count from 1 here: "Courses" has split lines to open to, "Loyer" has none.
    EXPECT_TRUE(list.CanExpand(1));
    EXPECT_FALSE(list.CanExpand(2));

    // A click on the triangle opens it.
    const QRect cell = host.Table()->visualRect(host.Table()->model()->index(0, host.Section(column::kDisclosure)));
    testing_views::Click(host.Table()->viewport(), cell.center());
    EXPECT_EQ(Rows(list), "Courses|?|?|?|Loyer");
    EXPECT_EQ(host.listView->GetLineCount(), 5);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Fruits", "-30,00"}, {"Viande", "-50,00"}, {"", "-20,00"}};
    // Rows 2 to 4 lie under "Courses", hence the offset of 2 into the expected texts. A split line
    // carries no balance; that belongs to its operation.
    for (std::uint32_t row = 2; row <= 4; ++row) {
        EXPECT_EQ(host.CellText(row, column::kLibelle), expected[row - 2].first) << row;
        EXPECT_EQ(host.CellText(row, column::kMontant), expected[row - 2].second) << row;
        EXPECT_EQ(host.CellText(row, column::kSolde), "") << row;
    }
    EXPECT_FALSE(host.Grab("compte-list-split-lines").empty());

    // A new split line shows at once; Contracter closes the selected operation.
    SousOperation pain = MakeSplit("Pain", -20);
    // Three split lines now make -30 - 50 - 20 = -100, the whole operation. The new line takes the
    // place of the remainder, so the number of rows stays the same.
    compte->AddSousOperation(courses, pain, at);
    EXPECT_EQ(Rows(list), "Courses|?|?|?|Loyer") << "no remainder left";
    // Both commands below act on the selection. The operation has to stay selected when it is
    // closed, or the command that opens it again would have nothing to work on.
    host.listView->SelectOneLine(0);
    bool enabled = false;
    bool marked = false;
    ASSERT_TRUE(list.ValidateCommand(QLRCompteList::kContracterCommand, enabled, marked));
    EXPECT_TRUE(enabled);
    list.ProcessCommand(QLRCompteList::kContracterCommand);
    EXPECT_EQ(Rows(list), "Courses|Loyer");
    list.ProcessCommand(QLRCompteList::kDeployerCommand);
    EXPECT_EQ(Rows(list), "Courses|?|?|?|Loyer");

    // Its operation deleted, its split lines go with it.
    compte->DeleteOperation(courses);
    EXPECT_EQ(Rows(list), "Loyer");
}

// Four operations differ in sign, status and category, so that each way of colouring gives its own
// pattern over the rows. The text colour of every label is compared in every mode.
TEST_F(CompteListViewTest, EachColourModeColoursExpensesIncomesStatusesAndRecords) {
    auto compte = New("Courant.cpt");
    const std::int16_t vert = AddCategorie(*compte, "Vert", 3);
    // The digits in front of the labels fix the order of the rows under the sort on the label,
    // which the colours in the table below depend on.
    Add(*compte, "1 expense", -10, 1, kToday);
    Add(*compte, "2 income", 10, 1, kToday);
    Add(*compte, "3 reconciled", -10, 2, kToday);
    Operation coloured = MakeOperation("4 coloured", 10, 0, kToday);
    coloured.categorie = static_cast<std::uint16_t>(vert);
    AddOperation(*compte, coloured);
    SetPrefs(*compte, [](QLRCompteListPrefs& prefs) {
        prefs.classement1 = list_column::kLibelle;
        prefs.displayGroups = 0;
    });
    QLRCompteList& list = MakeList(*compte);
    CompteListHost host(list);
    ASSERT_EQ(Rows(list), "1 expense|2 income|3 reconciled|4 coloured");

    const RGBColor plain{0, 0, 0};
    const RGBColor expense = GroupColor(1);
    const RGBColor income = GroupColor(2);
    // Mode 2 colours by status: index 4 for committed, 5 for reconciled, 3 for planned. Mode 3
    // takes the category's colour, so only the last row has one. That row gets index 3 in both
    // modes, once for being planned and once for its category; the other rows tell the two modes
    // apart.
    struct Case {
        std::uint8_t mode;
        RGBColor rows[4];
    } const cases[] = {
        {0, {plain, plain, plain, plain}},
        {1, {expense, income, expense, income}},
        {2, {GroupColor(4), GroupColor(4), GroupColor(5), GroupColor(3)}},
        {3, {plain, plain, plain, GroupColor(3)}},
        {4, {plain, plain, plain, plain}},
        // The invoice list's modes, and any code past the last, colour as by expense and income.
        {5, {expense, income, expense, income}},
        {6, {expense, income, expense, income}},
        {7, {plain, plain, plain, plain}},
        {8, {plain, plain, plain, plain}},
        {9, {expense, income, expense, income}},
        {200, {expense, income, expense, income}},
    };
    for (const Case& c : cases) {
        // Starts from the list's current choices and changes the mode alone, so the sort and the
        // rows stay the same from one case to the next.
        QLRCompteListPrefs prefs = list.GetListPrefs();
        prefs.colorMode = c.mode;
        list.SetListPrefs(prefs);
        for (std::uint32_t row = 1; row <= 4; ++row)
            EXPECT_EQ(Text(LabelColor(*host.listView, row)), Text(c.rows[row - 1]))
                << "mode " << int(c.mode) << ", row " << row;
        if (c.mode <= 8) {
            EXPECT_FALSE(host.Grab("compte-list-colours-" + std::to_string(c.mode)).empty());
        }
    }
    // The last case stored 200, which colours like mode 1. Treating it so must not replace the
    // stored code.
    EXPECT_EQ(list.GetListPrefs().colorMode, 200) << "kept as stored until the user chooses";
}

// A paint draws each row from its operation and records as they are then, whether or not the
// list heard of their change: nothing of a row is kept from one paint to the next.
TEST_F(CompteListViewTest, EachPaintDrawsARowFromItsRecordsAsTheyAreThen) {
    auto compte = New("Courant.cpt");
    const std::int16_t id = AddCategorie(*compte, "Alimentation");
    Operation operation = MakeOperation("Marche", -10, 1, kToday);
    operation.categorie = static_cast<std::uint16_t>(id);
    AddOperation(*compte, operation);
    SetPrefs(*compte, [](QLRCompteListPrefs& prefs) {
        prefs.colorMode = 3;
        prefs.displayGroups = 0;
    });
    QLRCompteList& list = MakeList(*compte);
    CompteListHost host(list);
    // Draws the category cell on a new recording context each time, so the text returned comes
    // from this paint and not an earlier one. An empty string means that no text was drawn.
    auto paint = [&] {
        testing_views::RecordingContext context;
        CPQuartzGraphicEnv env(&context, Rect{0, 0, 20, 300}, true);
        host.listView->BeginDrawLine(1);
        host.listView->PrepareLineDrawing(&env, 1);
        host.listView->DrawCell(&env, 1, column::kCategorie, Rect{0, 0, 20, 300}, 0, false);
        const auto shown = context.Named("ShowText");
        return shown.empty() ? std::string() : shown.back().text;
    };
    ASSERT_EQ(paint(), "Alimentation");
    ASSERT_EQ(Text(LabelColor(*host.listView, 1)), Text(RGBColor{0, 0, 0}));

    // The category's name and colour are changed directly in the resource set. The operation and
    // the list are left alone, so the new text and colour can come only from reading the record
    // again.
    CPResourceSet* set = compte->GetCategoriesSet();
    CPPString name = testing_pstring::P("Courses");
    set->SetName(id, name.GetPtr());
    // Set replaces the whole record, so the new one is built complete, with its kind as well as
    // its colour.
    Categorie categorie(Categorie::kExpense);
    categorie.colorID = 3;
    set->Set(id, &categorie, sizeof categorie);
    EXPECT_EQ(paint(), "Courses");
    EXPECT_EQ(Text(LabelColor(*host.listView, 1)), Text(GroupColor(3)));
}

// The balance starts from 1000 + 100 + 10 = 1110. In date order, 1110 + 200 = 1310 for "a", 1310 -
// 50 = 1260 for "b" and 1260 - 5 = 1255 for "c".
TEST_F(CompteListViewTest, TheBalanceRunsInDateOrderFromTheShownInitialBalances) {
    auto compte = New("Courant.cpt");
    MontantSet report;
    report.Set(1000, 100, 10);
    compte->SetReport(report);
    // Added out of date order on purpose, so a balance that followed the order of entry would give
    // other figures.
    Add(*compte, "b", -50, 1, kToday - kDay);
    Add(*compte, "a", 200, 2, kToday - 2 * kDay);
    Add(*compte, "c", -5, 0, kToday);
    SetPrefs(*compte, [](QLRCompteListPrefs& prefs) {
        prefs.classement1 = list_column::kDate;
        prefs.displayGroups = 0;
    });
    QLRCompteList& list = MakeList(*compte);
    CompteListHost host(list);
    ASSERT_EQ(Rows(list), "a|b|c");
    const char* ascending[] = {"1310,00", "1260,00", "1255,00"};
    for (std::uint32_t row = 1; row <= 3; ++row)
        EXPECT_EQ(host.CellText(row, column::kSolde), ascending[row - 1]) << row;

    // Descending, the first line carries the whole.
    host.ClickTitle(column::kDate);
    ASSERT_EQ(Rows(list), "c|b|a");
    const char* descending[] = {"1255,00", "1260,00", "1310,00"};
    for (std::uint32_t row = 1; row <= 3; ++row)
        EXPECT_EQ(host.CellText(row, column::kSolde), descending[row - 1]) << row;

    // Planned hidden: its initial balance leaves too.
    list.ProcessCommand(qlr_module_command::kShowPrevu);
    // The planned initial balance of 1000 and the planned "c" both leave: 100 + 10 + 200 - 50 =
    // 260. The order is still descending, so row 1 is now "b", the latest operation left.
    EXPECT_EQ(host.CellText(1, column::kSolde), "260,00");
    // Sorted on the label, no balance.
    host.ClickTitle(column::kLibelle);
    // A running balance follows the dates, so it has no meaning in another order and the cell
    // stays empty.
    EXPECT_EQ(host.CellText(1, column::kSolde), "");
}

TEST_F(CompteListViewTest, AnAddedOperationReachesTheTableAsOneInsertedLine) {
    auto compte = New("Courant.cpt");
    // The dates run from nine days before kToday for op 1 to five days before for op 5, one day
    // apart.
    for (int i = 1; i <= 5; ++i)
        Add(*compte, "op " + std::to_string(i), -i, 1, kToday - static_cast<CPDate>(10 - i) * kDay);
    SetPrefs(*compte, [](QLRCompteListPrefs& prefs) {
        prefs.classement1 = list_column::kDate;
        prefs.displayGroups = 0;
    });
    QLRCompteList& list = MakeList(*compte);
    CompteListHost host(list);
    ASSERT_EQ(Rows(list), "op 1|op 2|op 3|op 4|op 5");
    host.listView->SelectOneLine(3);
    // Made after the host, so that the lines inserted and any reset while the list opened aren't
    // counted.
    ModelWatch watch(host.Table()->model());

    QLRCompteAction action(406, 3, 406, 2, *compte);
    // The day of op 2: after it.
    Operation added = MakeOperation("added", -7, 1, kToday - 8 * kDay);
    std::uint32_t position = 0;
    action.AddOperation(added, position);
    EXPECT_EQ(Rows(list), "op 1|op 2|added|op 3|op 4|op 5");
    EXPECT_EQ(watch.inserted, (std::vector<std::pair<int, int>>{{2, 2}}));
    EXPECT_EQ(watch.resets, 0) << "the other lines are not told again";
    EXPECT_TRUE(host.listView->IsLineSelected(4)) << "the selection stays on op 4";
    EXPECT_FALSE(host.listView->IsLineSelected(3));

    compte->DeleteOperation(position);
    EXPECT_EQ(watch.removed, (std::vector<std::pair<int, int>>{{2, 2}}));
    EXPECT_TRUE(host.listView->IsLineSelected(3));
    EXPECT_EQ(watch.resets, 0);
}

TEST_F(CompteListViewTest, SelectingTheLastOf200OperationsShowsIt) {
    auto compte = New("Courant.cpt");
    std::uint32_t last = 0;
    // Dates run from 299 days before kToday to 100 days before it. The last one added is the
    // latest, so under the sort on the date it is the last line.
    for (int i = 1; i <= 200; ++i)
        last = Add(*compte, "op " + std::to_string(i), -i, 1, kToday - static_cast<CPDate>(300 - i) * kDay);
    SetPrefs(*compte, [](QLRCompteListPrefs& prefs) { prefs.classement1 = list_column::kDate; });
    QLRCompteList& list = MakeList(*compte);
    CompteListHost host(list);
    // The layout is done now because the visible lines are read straight afterwards.
    host.Table()->LayOutNow();
    const std::int32_t lines = host.listView->GetLineCount();
    ASSERT_GT(lines, 200) << "with its group rows";
    EXPECT_EQ(host.listView->GetFirstVisibleLine(), 0);

    // The selection is asked of the account, not of the view: the list has to hear it, find the
    // row and scroll to it.
    compte->SelectOperation(last, 0);
    EXPECT_TRUE(host.listView->IsLineSelected(lines - 1));
    EXPECT_TRUE(host.listView->HasSingleSelection());
    // Together these two say that the selected line lies within the part in view, without fixing
    // how far the list scrolled.
    EXPECT_GE(lines - 1, host.listView->GetFirstVisibleLine());
    EXPECT_LE(lines - 1, host.listView->GetLastVisibleLine());
    ASSERT_EQ(list.GetSelection().GetCount(), 1u);
    EXPECT_FALSE(host.Grab("compte-list-last-selected").empty());
}

// Checks that a stored code with no menu item is shown as the first item and yet left in the
// account as it was. Only a choice made by the user replaces it.
TEST_F(CompteListViewTest, StoredChoicesOutsideTheirMenusShowTheFirstItemUntilChosen) {
    auto compte = New("Courant.cpt");
    Add(*compte, "a", -5, 1, kToday);
    SetPrefs(*compte, [](QLRCompteListPrefs& prefs) {
        prefs.soldesMode = 4;
        prefs.showTotaux = 9;
        prefs.clickMode = 6;
    });
    QLRCompteList& list = MakeList(*compte);
    CompteListHost host(list);
    EXPECT_EQ(host.soldes->GetCurrentPanel(), 1);
    EXPECT_TRUE(host.totaux->IsVisible());
    EXPECT_EQ(host.totaux->GetCurrentPanel(), 1);
    EXPECT_EQ(list.GetClickItem(), QLRCompteList::kClickEdition);
    EXPECT_EQ(list.GetMode(), QLRCompteList::Mode::kEdition);
    // Read after the views are open: opening must not write the substitute back.
    QLRCompteListPrefs stored;
    compte->GetListPrefs(stored);
    EXPECT_EQ(stored.soldesMode, 4);
    EXPECT_EQ(stored.showTotaux, 9);
    EXPECT_EQ(stored.clickMode, 6);

    // One choice in each of the three places, each of which replaces the stored value it stands
    // for.
    host.soldes->ChooseMenuItem(1);
    host.totaux->ChooseMenuItem(2);
    host.bottom->ChooseMenuItem(QLRCompteList::kClickPointage);
    compte->GetListPrefs(stored);
    EXPECT_EQ(stored.soldesMode, 1);
    EXPECT_EQ(stored.showTotaux, 2);
    EXPECT_EQ(stored.clickMode, 3);
    EXPECT_EQ(list.GetMode(), QLRCompteList::Mode::kPointage);
}

TEST_F(CompteListViewTest, TheBottomBarCountsAddsAndCopiesItsTotal) {
    auto compte = New("Courant.cpt");
    Add(*compte, "a", -5, 1, kToday);
    Add(*compte, "b", 12.5, 1, kToday);
    SetPrefs(*compte, [](QLRCompteListPrefs& prefs) {
        prefs.classement1 = list_column::kLibelle;
        // In this mode the bar adds up the operations entered, starting from nothing when the list
        // opens: "a" and "b" are already there and don't count.
        prefs.clickMode = QLRCompteList::kClickAddition;
    });
    QLRCompteList& list = MakeList(*compte);
    CompteListHost host(list);
    Str255 text;
    host.bottom->GetCountText(text);
    // The literal is cut after the second \x8E because the next letter, "e", is also a hexadecimal
    // digit and would be read as part of the escape.
    EXPECT_EQ(testing_pstring::Bytes(text), "2 lignes, 0 s\x8Electionn\x8E" "e(s)");

    Add(*compte, "c", 30, 1, kToday);
    Add(*compte, "d", -10, 1, kToday);
    // "c" and "d" alone came after the list was opened: 30 - 10 = 20.
    EXPECT_DOUBLE_EQ(host.bottom->GetShownTotal(), 20) << "added since the last reset";
    host.bottom->ChooseMenuItem(QLRCompteListBottomView::kCopyItem);
    Handle pasted = nullptr;
    // On success the handle belongs to the test, which disposes of it once the text is compared.
    // The size comes from the handle, as the text isn't read as a C string.
    ASSERT_TRUE(PasteTextFromClipboard(FourCC("TEXT"), pasted));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(platform::HandleData(pasted)), platform::GetHandleSize(pasted)),
              "20,00");
    platform::DisposeHandle(pasted);
    host.bottom->ChooseMenuItem(QLRCompteListBottomView::kResetItem);
    EXPECT_DOUBLE_EQ(host.bottom->GetShownTotal(), 0);

    host.bottom->ChooseMenuItem(QLRCompteList::kClickComptage);
    host.listView->SelectOneLine(0);
    host.listView->SelectLine(1, true);
    EXPECT_DOUBLE_EQ(host.bottom->GetShownTotal(), 7.5) << "a and b";
    host.bottom->GetCountText(text);
    EXPECT_EQ(testing_pstring::Bytes(text), "4 lignes, 2 s\x8Electionn\x8E" "e(s)");
}

// Printed to PDF, the list's lines run over the pages they need, each page under its header,
// with the totals after the last line only when the printing options ask for them.
TEST_F(CompteListViewTest, ThePrintedListHoldsItsLinesAndItsTotals) {
    const struct {
        const char* name;
        std::uint8_t printTotaux;
    } cases[] = {{"with totals", 1}, {"without totals", 0}};
    for (const auto& c : cases) {
        // Each case has its own account file and its own PDF, so the second can't read what the
        // first left behind.
        auto compte = New(std::string("Courant-") + (c.printTotaux != 0 ? "t" : "n") + ".cpt");
        for (int i = 1; i <= 120; ++i)
            Add(*compte, "Achat " + std::to_string(i), -i, 1, kToday - static_cast<CPDate>(i) * kDay);
        Add(*compte, "Salaire", 2500, 1, kToday);
        QLRCompteListPrefs listPrefs;
        compte->GetListPrefs(listPrefs);
        listPrefs.classement1 = list_column::kLibelle;
        listPrefs.printTotaux = c.printTotaux;
        compte->SetListPrefs(listPrefs);
        QLRCompteList& list = MakeList(*compte);
        CompteListHost host(list);
        testing_print::ScriptedPrintPanels panels;
        const std::string pdf = Path(std::string("liste-") + (c.printTotaux != 0 ? "t" : "n") + ".pdf");
        // The answer to the print panel is prepared before Print asks for it, and names the file
        // the pages are read back from.
        panels.ExpectPrint(pdf);
        list.GetPrintHandler().Print(true);
        const std::vector<std::string> pages = testing_print::PdfPageTexts(pdf);
        ASSERT_GE(pages.size(), 2u) << c.name << ": 121 lines need more than one page";
        EXPECT_FALSE(testing_views::RenderPdfToPngs(pdf, std::string("compte-liste-imprimee-") + (c.printTotaux != 0 ? "t" : "n")).empty());

        std::string all;
        for (const std::string& page : pages) {
            // The search stops before the accented letter, so it doesn't depend on how the PDF
            // text gives that character.
            EXPECT_NE(page.find("Libell"), std::string::npos) << c.name << ": each page has the column header";
            EXPECT_NE(page.find("Montant"), std::string::npos) << c.name << ": each page has the column header";
            all += page;
        }
        // The text read back from the PDF has no spaces, so "Achat 60" is looked for as "Achat60".
        // The labels are taken from the start, the middle and the end of the range, with the one
        // income.
        for (const char* label : {"Achat1", "Achat60", "Achat120", "Salaire"})
            EXPECT_NE(all.find(label), std::string::npos) << c.name << ": " << label;
        // The last page must carry its own number and the same number as the count: with three
        // pages, "Page3/3".
        EXPECT_NE(pages.back().find("Page" + std::to_string(pages.size()) + "/" + std::to_string(pages.size())),
                  std::string::npos)
            << c.name << ": " << pages.back();
        // Compares two truths, so the same line requires the totals in the first case and their
        // absence in the second.
        EXPECT_EQ(pages.back().find("Total") != std::string::npos, c.printTotaux != 0) << c.name << pages.back();
        EXPECT_EQ(pages.front().find("Total"), std::string::npos) << c.name << ": the totals end the list";
    }
}

// Group rows head lines without being ones: selecting every line counts the operations.
TEST_F(CompteListViewTest, SelectingEveryLineCountsTheOperationsSelected) {
    auto compte = New("Courant.cpt");
    // Operations forty days apart fall into several date classes, which gives the list group rows
    // among its five operations.
    for (int i = 1; i <= 5; ++i)
        Add(*compte, "op " + std::to_string(i), -i, 1, kToday - static_cast<CPDate>(40 * i) * kDay);
    SetPrefs(*compte, [](QLRCompteListPrefs& prefs) { prefs.classement1 = list_column::kDate; });
    QLRCompteList& list = MakeList(*compte);
    CompteListHost host(list);
    ASSERT_GT(host.listView->GetLineCount(), 5) << "with its group rows";
    host.listView->SelectAllLines(true);
    Str255 text;
    host.bottom->GetCountText(text);
    // Both numbers are 5 although the list has more lines than that: neither the count nor the
    // selection may include the group rows.
    EXPECT_EQ(testing_pstring::Bytes(text), "5 lignes, 5 s\x8Electionn\x8E" "e(s)");
}

// Saves a list's rows by closing it, deletes one of the operations while no list is open, then
// opens a new list on those saved rows.
TEST_F(CompteListViewTest, ASavedRowWhoseOperationIsGoneIsDroppedNotDrawn) {
    // Creates the account and closes it at once, so both parts of the test open it as an existing
    // one.
    New("Courant.cpt").reset();
    {
        auto compte = Existing("Courant.cpt");
        Add(*compte, "Loyer", -500, 1, kToday);
        Add(*compte, "Parti", -1, 1, kToday);
        auto* list = new QLR3CompteList(*compte);
        // Declared after the account and so destroyed before it at the end of the block: the views
        // go while the list they show still exists.
        CompteListHost host(*list);
        ASSERT_EQ(Rows(*list), "#|Loyer|Parti");
    }
    // Changed elsewhere while the list was closed: its rows still name the operation.
    auto compte = Existing("Courant.cpt");
    Operation operation;
    std::uint32_t position = 0;
    // Stops with `position` on "Parti", the one to delete. The position is looked up again by
    // label because the account has been closed and reopened since the operation was added.
    for (bool found = compte->FirstOperation(operation, position); found;
         found = compte->NextOperation(operation, position)) {
        if (testing_pstring::Bytes(operation.libelle) == "Parti")
            break;
    }
    compte->DeleteOperation(position);
    // Without saved rows the new list would simply be built from the operations left, and the
    // checks below would prove nothing.
    ASSERT_TRUE(compte->GetTotaux()->HasSavedRows());
    auto* list = new QLR3CompteList(*compte);
    CompteListHost host(*list);
    EXPECT_EQ(Rows(*list), "#|Loyer");
    EXPECT_EQ(host.listView->GetLineCount(), 2);
    EXPECT_EQ(host.CellText(2, column::kLibelle), "Loyer");
    EXPECT_EQ(host.CellText(3, column::kLibelle), "") << "past the rows, nothing";
}

// A list whose host has the colour pull-down of the toolbar, empty until the list fills it.
class ColouredList : public QLRCompteList {
public:
    // The pull-down is a member, so it lasts as long as the list and the list reaches it through
    // the override below. It is made with no items.
    explicit ColouredList(QLRCompte& compte)
        : QLRCompteList(compte), pullDown(this, nullptr, kColorsCommand, nullptr, nullptr, 9, 0, 0, 40, 20, 0) {}
    CPPopUpButton* GetColorsPullDown() override { return &pullDown; }
    CPPullDownButton pullDown;
};

TEST_F(CompteListViewTest, TheColourPullDownChoosesTheModeByItsMenuItem) {
    auto compte = New("Courant.cpt");
    auto* list = new ColouredList(*compte);
    CompteListHost host(*list);
    bool enabled = false;
    bool marked = false;
    // Validating the command is what fills the pull-down, so it has to come before the count and
    // before any item is set.
    ASSERT_TRUE(list->ValidateCommand(QLRCompteList::kColorsCommand, enabled, marked));
    EXPECT_EQ(list->pullDown.CountItems(), 7);
    Str255 text;
    list->pullDown.GetItemText(5, text);
    EXPECT_EQ(testing_pstring::Bytes(text), "Selon l'affaire");
    // Menu 43 lists the modes in its own order: item 5 is by business case, 6 by allocation.
    const std::pair<std::int32_t, std::uint8_t> cases[] = {{1, 0}, {3, 2}, {5, 7}, {6, 8}, {7, 4}};
    for (const auto& [item, mode] : cases) {
        // The command takes no item: the list reads the pull-down's value, so that is set first.
        // Item 3 gives mode 2 but item 5 gives mode 7, so the mode can't be worked out as the item
        // less one.
        list->pullDown.SetValue(item);
        EXPECT_TRUE(list->ProcessCommand(QLRCompteList::kColorsCommand));
        EXPECT_EQ(list->GetListPrefs().colorMode, mode) << item;
        QLRCompteListPrefs stored;
        compte->GetListPrefs(stored);
        EXPECT_EQ(stored.colorMode, mode) << item;
    }
}

TEST_F(CompteListViewTest, TheCornerMenuShowsColumnsSizesAndPresentations) {
    auto compte = New("Courant.cpt");
    Add(*compte, "a", -5, 1, kToday);
    QLRCompteList& list = MakeList(*compte);
    CompteListHost host(list);
    QLRCompteListHeader& header = list.GetHeader();

    CPMenu menu;
    host.display->BuildMenu(menu);
    std::int16_t mode = 0;
    std::int16_t date = 0;
    std::int16_t original = 0;
    // Items are found by their titles, counting from 1, because their numbers depend on what the
    // menu holds. A number left at 0 means the title wasn't found, and the test stops before using
    // it.
    for (std::int16_t item = 1; item <= menu.CountItems(); ++item) {
        Str255 title;
        menu.GetItemText(item, title);
        const std::string text = testing_pstring::Bytes(title);
        if (text == "Mode de paiement [Mode]")
            mode = item;
        else if (text == "Date d'op\x8Eration [Date]")
            date = item;
        else if (text == "Pr\x8Esentation d'origine")
            original = item;
    }
    ASSERT_NE(mode, 0);
    ASSERT_NE(date, 0);
    ASSERT_NE(original, 0);
    // The zeros stand for no sub-menu and no item in one. Choosing a column that is shown hides
    // it.
    host.display->ChooseMenuItem(mode, 0, 0);
    EXPECT_EQ(host.Section(column::kMode), -1);

    // The sizes' sub-menu comes just before the presentations; its item 6 is 14 points.
    host.display->ChooseMenuItem(static_cast<std::int16_t>(original - 2), 251, 6);
    EXPECT_EQ(header.GetListFontSize(0), 14);
    // The line height follows the font size, so the rows of the table change with it.
    EXPECT_EQ(host.listView->GetLineHeight(), 21);

    host.display->ChooseMenuItem(original, 0, 0);
    EXPECT_NE(host.Section(column::kMode), -1) << "the first presentation again";
}

TEST_F(CompteListViewTest, TheSeparatorsCommandShowsOrHidesTheGroupRows) {
    auto compte = New("Courant.cpt");
    Add(*compte, "a", -5, 1, kToday);
    // Forty days apart, the two operations fall into different date classes, and each gets its
    // group row under the sort on the date.
    Add(*compte, "b", -5, 1, kToday - 40 * kDay);
    QLRCompteList& list = MakeList(*compte);
    CompteListHost host(list);
    ASSERT_EQ(Rows(list), "#|b|#|a");
    bool enabled = false;
    bool marked = false;
    list.ValidateCommand(QLRCompteList::kShowGroupsCommand, enabled, marked);
    // The mark shows the present state: the group rows are on, so the command below turns them
    // off.
    EXPECT_TRUE(marked);
    list.ProcessCommand(QLRCompteList::kShowGroupsCommand);
    EXPECT_EQ(Rows(list), "b|a");
    EXPECT_EQ(host.listView->GetLineCount(), 2);
    QLRCompteListPrefs stored;
    compte->GetListPrefs(stored);
    EXPECT_EQ(stored.displayGroups, 0);
}

// A list that keeps the commands given to it.
class CommandList : public QLRCompteList {
public:
    using QLRCompteList::QLRCompteList;
    // Notes the command and reports it done without carrying it out. Nothing is edited or deleted,
    // so the same two operations serve every case.
    bool ProcessCommand(std::int32_t command) override {
        commands.push_back(command);
        return true;
    }
    std::vector<std::int32_t> commands;
};

TEST_F(CompteListViewTest, DoubleClickReturnAndBackspaceOnTheTableGoToTheListsKeys) {
    auto compte = New("Courant.cpt");
    Add(*compte, "a", -5, 1, kToday);
    Add(*compte, "b", 8, 1, kToday);
    SetPrefs(*compte, [](QLRCompteListPrefs& prefs) {
        prefs.classement1 = list_column::kLibelle;
        prefs.displayGroups = 0;
    });
    auto* list = new CommandList(*compte);
    CompteListHost host(*list);
    host.Table()->LayOutNow();
    // Row 1 of the model, counted from 0, is "b", the second line. That is the line expected to be
    // selected after the double click.
    const QRect cell = host.Table()->visualRect(host.Table()->model()->index(1, host.Section(column::kLibelle)));
    // Press, release, press again as a double click, release: as the window system sends it.
    QWidget* viewport = host.Table()->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, {}, cell.center());
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, cell.center());
    // The event is made by hand to take the place of the second press. Its last three arguments
    // are the button that caused it, the buttons held down and no modifier keys.
    QMouseEvent second(QEvent::MouseButtonDblClick, QPointF(cell.center()),
                       viewport->mapToGlobal(QPointF(cell.center())), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &second);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, cell.center());
    // Exactly one command: the first click selects, and neither it nor the two releases may send
    // anything to the list.
    EXPECT_EQ(list->commands, std::vector<std::int32_t>{QLRCompteList::kEditCommand}) << "a double-click edits";
    EXPECT_TRUE(host.listView->IsLineSelected(1));

    struct Case {
        Qt::Key key;
        std::int32_t command;
    } const cases[] = {{Qt::Key_Return, QLRCompteList::kEditCommand}, {Qt::Key_Backspace, QLRCompteList::kClearCommand}};
    for (const Case& c : cases) {
        list->commands.clear();
        // Keys go to the table itself and not to its viewport, which took the mouse events above.
        testing_views::PressKey(host.Table(), c.key);
        EXPECT_EQ(list->commands, std::vector<std::int32_t>{c.command}) << c.key;
    }
}

// A group row per date class, for a person to look at.
TEST_F(CompteListViewTest, PictureOfAGroupRowPerDateClass) {
    auto compte = New("Courant.cpt");
    // Thirteen dates placed evenly around kToday, the seventh, and meant to fall one in each date
    // class, from years past to years ahead.
    const CPDate dates[] = {kToday - 800 * kDay, kToday - 300 * kDay, kToday - 90 * kDay, kToday - 30 * kDay,
                            kToday - 5 * kDay,   kToday - kDay,       kToday,             kToday + kDay,
                            kToday + 5 * kDay,   kToday + 30 * kDay,  kToday + 90 * kDay, kToday + 300 * kDay,
                            kToday + 800 * kDay};
    int n = 0;
    for (CPDate date : dates) {
        ++n;
        // Odd numbers are expenses and even ones incomes, and the three statuses take turns, so
        // the picture shows each of them.
        Add(*compte, "Op\x8Eration " + std::to_string(n), n % 2 == 0 ? 120.0 * n : -15.5 * n,
            static_cast<std::uint8_t>(n % 3), date);
    }
    SetPrefs(*compte, [](QLRCompteListPrefs& prefs) { prefs.classement1 = list_column::kDate; });
    QLRCompteList& list = MakeList(*compte);
    CompteListHost host(list, 900, 660);
    // Thirteen operations, each under its own group row: 26 lines. Two dates sharing a class would
    // make fewer.
    EXPECT_EQ(host.listView->GetLineCount(), 26);
    Str255 text;
    host.listView->GetGroupText(1, text);
    EXPECT_EQ(testing_pstring::Bytes(text), "Ann\x8E" "es ant\x8Erieures");
    // Group rows and operations alternate, so the seventh group is at row 2 * 6 + 1 = 13, above
    // the operation dated kToday.
    host.listView->GetGroupText(13, text);
    EXPECT_EQ(testing_pstring::Bytes(text), "Aujourd'hui");
    EXPECT_FALSE(host.Grab("compte-list-date-groups").empty());
}

}  // namespace
