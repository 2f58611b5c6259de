// The list of the group's budget lines: its three columns, the colour and categories cells, the
// choice of a line's categories (moved from any other line, or left alone when cancelled) and where
// its chooser opens, the detail of a line, and a picture.

#include "app/group/analyses/budget/QLRUserPostesListe.h"

#include "app/account/detail/QLRUserDetailFilters.h"
#include "framework/graphics/CPQuartzGraphicEnv.h"
#include "model/viewers/QLRDataViewer.h"
#include "platform/dialogs/QtPromptService.h"
#include "platform/views/CocoaListViewController.h"
#include "platform/views/qt/ListTableViews.h"
#include "tests/app/group/GroupListTesting.h"
#include "tests/app/group/analyses/BudgetTesting.h"
#include "tests/testing/OpenerWindow.h"
#include "tests/testing/RecordingContext.h"
#include "tests/testing/ViewTesting.h"

#include <gtest/gtest.h>

#include <QTest>

#include <memory>
#include <typeinfo>

namespace {

using namespace testing_budget;
using PostesWindow = testing_group_lists::ListWindow<QLRUserPostesListe, QLRUserPostesListView>;

class PostesListeTest : public BudgetTest {
protected:
    // Both categories are filed and the colours set before the window is built, so the list opens
    // on finished data: Loyer under Maison, and Cinema, Concert and Sport under Loisirs.
    PostesListeTest() {
        for (const char* name : {"Concert", "Sport"})
            testing_three_comptes::AddNamed<Categorie>(group->GetCategoriesSet(), name, Categorie(1));
        File("Concert", "Loisirs");
        File("Sport", "Loisirs");
        SetColor(maison, 3);
        SetColor(loisirs, 0);
        window = std::make_unique<PostesWindow>(*group, 700, 200);
    }
    ~PostesListeTest() override { window.reset(); }

    // Reads the whole record and writes it back with the colour changed, so the line's other
    // fields survive. A failed cast ends this method alone, not the test that called it.
    void SetColor(std::int16_t poste, std::int16_t color) {
        auto* postes = dynamic_cast<CPResourceSet_T<Poste>*>(group->GetPostesSet());
        ASSERT_NE(postes, nullptr);
        Poste record;
        postes->Get(poste, record);
        record.colorID = static_cast<std::uint16_t>(color);
        postes->Set(poste, record);
    }
    // The list view's text of a line's cell; the lines come in the set's order.
    std::string Text(std::int16_t poste, std::int16_t column) {
        const std::int32_t line = group->GetPostesSet()->IndexOf(poste);
        Str255 text{};
        window->view->GetCellText(line, column, text);
        return testing_pstring::Bytes(text);
    }
    // The list selects by record index and not by id, so the line's id is translated first.
    void SelectLine(std::int16_t poste) {
        CPRecordIndexes rows(1);
        rows.AddItem(static_cast<unsigned int>(window->list->GetRecordIndex(poste)));
        window->list->SetSelectedRows(rows);
    }
    std::int16_t CategorieID(const char* name) { return GroupCategorie(name); }

    std::unique_ptr<PostesWindow> window;
};

TEST_F(PostesListeTest, ThreeColumnsShowTheNameTheColourAndTheCategories) {
    using testing_group_lists::DescribeColumn;
    // A maximum of 0 means that the column's maximum is not checked. The titles are in Mac Roman,
    // where the byte 8E is an e with an acute accent.
    const struct {
        std::int16_t column;
        const char* title;
        std::uint16_t width;
        std::uint16_t maximum;
    } columns[] = {{1, "Nom", 250, 0}, {2, "Couleur", 80, 0}, {3, "Cat\x8Egories", 300, 1024}};
    for (const auto& c : columns) {
        const auto description = DescribeColumn(*window->list, c.column);
        EXPECT_TRUE(description.shown) << c.title;
        EXPECT_EQ(description.title, c.title);
        EXPECT_EQ(description.width, c.width) << c.title;
        if (c.maximum != 0) {
            EXPECT_EQ(description.maximum, c.maximum) << c.title;
        }
    }
    // The column exists under field 1024 but must not be shown.
    EXPECT_FALSE(DescribeColumn(*window->list, 1024).shown) << "the user's order stays hidden";

    Str255 colorName{};
    RGBColor color{};
    ASSERT_TRUE(group->GetColor(3, color, colorName));
    EXPECT_EQ(Text(maison, 2), testing_pstring::Bytes(colorName));
    EXPECT_EQ(Text(loisirs, 2), "0") << "colour 0: the number, no swatch";
    EXPECT_EQ(Text(maison, 3), "Loyer");
    EXPECT_EQ(Text(loisirs, 3), "Cinema, Concert, Sport");
}

TEST_F(PostesListeTest, ChoosingALinesCategoriesMovesThemFromAnyOtherLine) {
    SelectLine(loisirs);
    // Cancelled: nothing moves.
    prompts.ExpectRecordChoices("Loisirs", std::nullopt);
    // The command works on the selected line, hence the selection above. The answer scripted for
    // it is nullopt, a cancelled chooser, which is not the same as confirming an empty choice.
    window->list->ObeyCommand(record_viewer_command::kExtraCommand);
    EXPECT_EQ(Text(loisirs, 3), "Cinema, Concert, Sport");
    EXPECT_EQ(Text(maison, 3), "Loyer");

    // Loyer taken from Maison, Concert and Sport back to the root.
    prompts.ExpectRecordChoices("Loisirs", std::vector<int>{CategorieID("Loyer"), CategorieID("Cinema")});
    EXPECT_TRUE(window->list->ClickCell(1, 3, Point{}, true, 0)) << "a double click on the categories";
    // A category has one parent, so giving Loyer to Loisirs takes it from Maison without a
    // separate step and leaves that cell empty.
    EXPECT_EQ(Text(maison, 3), "");
    // Before the choice the cell read in the order of filing; now it follows the vector given to
    // the prompt, Loyer before Cinema.
    EXPECT_EQ(Text(loisirs, 3), "Loyer, Cinema") << "in the order of the choice";
    std::int16_t parent = 0;
    group->GetPostesSet()->GetSubItemParent(CategorieID("Sport"), &parent);
    EXPECT_EQ(parent, 0) << "back at the root";
    // False leaves the double click to the list's usual handling, where the categories column
    // above returned true for having dealt with it.
    EXPECT_FALSE(window->list->ClickCell(1, 1, Point{}, true, 0)) << "another column edits the line";
}

// A double click in a line's categories cell opens their chooser over the list's window, not at the
// screen's corner where the group's position of choosers stands until one is saved; cancelled, it
// keeps where it stood and changes nothing.
TEST_F(PostesListeTest, TheCategoriesChooserOpensOverItsWindow) {
    // The choosers a person sees, for this test only.
    struct ShownPrompts {
        // Declared before the pointer, since its address is registered while the next member is
        // being initialized.
        platform::QtPromptService service;
        // SetPromptService hands back the service it replaces. The destructor puts that one back
        // even when an ASSERT leaves the test early, so the scripted prompts are there again for
        // what follows.
        platform::PromptService* scripted = platform::SetPromptService(&service);
        ~ShownPrompts() { platform::SetPromptService(scripted); }
    } shown;
    *group->GetEnumDialogPosition() = Point{0, 0};
    QWidget* top = window->host.Widget();
    // The window stands away from the screen's corner, so a chooser centred over it cannot be
    // taken for one left at 0, 0.
    ASSERT_TRUE(testing_views::ShowActive(*top, QRect(300, 200, 700, 400)));
    platform::CocoaNSTableView* table = window->view->GetListController()->GetTableView();
    // The cell's rectangle is read from the table further down, so the layout has to be done by
    // then.
    table->LayOutNow();
    testing_views::ProcessEvents();
    const QAbstractItemModel& model = *table->model();
    // Qt holds the heading as Unicode, so the accent is spelt here in UTF-8, unlike the Mac Roman
    // titles checked above.
    const QString categories = QString::fromUtf8("Cat\xC3\xA9gories");
    int column = 0;
    // The column is found by its heading, so the test does not rest on where the view places it.
    // When no heading matches, the loop stops at columnCount and the assertion after it fails.
    while (column < model.columnCount() && model.headerData(column, Qt::Horizontal).toString() != categories)
        ++column;
    ASSERT_LT(column, model.columnCount());
    // The lines come in the set's order, from 1.
    const QRect cell = table->visualRect(model.index(group->GetPostesSet()->IndexOf(loisirs) - 1, column));
    // The set counts its lines from 1 and the model from 0, hence the subtraction above. An empty
    // rectangle would mean a cell out of view, and the clicks would miss it.
    ASSERT_FALSE(cell.isEmpty());

    QRect frame;
    QString title;
    // The driver is set up before the clicks because the chooser holds the event loop until it
    // closes. Its frame and title are copied first, as Escape then dismisses the window.
    testing_views::ModalDriver driver([&](QWidget* modal) {
        frame = modal->frameGeometry();
        title = modal->windowTitle();
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    // As the window system sends a double click: a click, the second press, its release (where
    // the list acts).
    testing_views::Click(table->viewport(), cell.center());
    testing_views::DoubleClick(table->viewport(), cell.center());
    QTest::mouseRelease(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    // Without a chooser the title and frame would still be empty, and the checks below would fail
    // for a misleading reason.
    ASSERT_TRUE(driver.Acted());
    EXPECT_EQ(title, "Loisirs");
    const QRect over = top->frameGeometry();
    EXPECT_NE(frame.topLeft(), QPoint(0, 0));
    EXPECT_TRUE(testing_views::CentredOver(frame, over));
    // The position is kept although the choice was cancelled. Point has v and h, so they are
    // turned round for QPoint's x and y.
    const Point kept = *group->GetEnumDialogPosition();
    EXPECT_EQ(QPoint(kept.h, kept.v), frame.topLeft()) << "where it stood, for the next choice";
    EXPECT_EQ(Text(loisirs, 3), "Cinema, Concert, Sport");
}

TEST_F(PostesListeTest, BudgetLinesNeverReachTheAccounts) {
    EXPECT_FALSE(window->list->GetListFlag());
    SelectLine(maison);
    // Starts at true, so the false expected after the first call has to be written by
    // FindCommandStatus. The second call starts from that false and has to write true in its turn.
    bool enabled = true;
    bool checked = false;
    window->list->FindCommandStatus(record_viewer_command::kListCommand, enabled, checked);
    EXPECT_FALSE(enabled);
    window->list->FindCommandStatus(record_viewer_command::kExtraCommand, enabled, checked);
    EXPECT_TRUE(enabled) << "one line selected: its categories";
    // Counted before the deletion, so the last check shows that removing a line of the group took
    // no category from account A.
    const std::int32_t before = a->GetCategoriesSet()->CountResources();
    CPRecordIDs ids(1);
    ids.AddItem(static_cast<unsigned long long>(maison));
    window->list->DeleteRecords(ids);
    EXPECT_FALSE(group->GetPostesSet()->Exists(maison));
    EXPECT_EQ(a->GetCategoriesSet()->CountResources(), before);
}

TEST_F(PostesListeTest, ALinesDetailListsItsCategoriesOperationsWithTheirBalance) {
    // The caller owns the filter returned, hence the unique_ptr.
    std::unique_ptr<QLRDetailFilter> filter(window->list->NewBudgetLineDetailFilter(1));
    ASSERT_NE(filter, nullptr);
    // Compares the exact class of the object, so a class derived from the expected one would not
    // pass.
    EXPECT_EQ(typeid(*filter), typeid(QLRUserPosteDetailFilter));
    // The mask 7 has its three low bits set, as the balances table's has when it does not split by
    // status.
    EXPECT_EQ(filter->GetStatusMask(), 7);
    EXPECT_EQ(filter->GetSide(), 2);
    EXPECT_EQ(filter->GetKind(), 28);
    EXPECT_TRUE(filter->GetShowBalance());
    // A line without a filter gives null, so a caller has to test the result before using it.
    EXPECT_EQ(window->list->NewBudgetLineDetailFilter(3), nullptr);
}

TEST_F(PostesListeTest, TheSwatchIsRoundedAsInTheGroupsOtherLists) {
    // A rounded rectangle draws one arc a corner, so 4 arcs stand for a swatch and 0 for none.
    struct Case {
        std::int16_t poste;
        std::size_t arcs;
    };
    // Maison has colour 3; Loisirs colour 0, no swatch at all.
    const Case cases[] = {{maison, 4}, {loisirs, 0}};
    for (const Case& c : cases) {
        // A new context for each case, or the arcs of the first would be counted again in the
        // second.
        testing_views::RecordingContext context;
        // A Rect is written top, left, bottom, right: this cell is 20 high and runs from 100 to
        // 200 across.
        const Rect cell{0, 100, 20, 200};
        CPQuartzGraphicEnv env(&context, cell, true);
        window->view->DrawCell(&env, group->GetPostesSet()->IndexOf(c.poste), QLRUserPostesListe::kColorField, cell,
                               0, false);
        const auto arcs = context.Named("AddArcToPoint");
        ASSERT_EQ(arcs.size(), c.arcs) << c.poste;
        for (const auto& arc : arcs)
            EXPECT_EQ(arc.numbers.at(4), 4.0) << "the corners' radius";
        if (c.arcs == 0)
            continue;
        // From 1 below the top and 2 from the left, the path starting after the corner.
        const auto start = context.Named("MoveToPoint");
        // The first number below, 106, is the cell's left edge at 100, plus 2 of margin, plus the
        // corner's radius of 4.
        ASSERT_FALSE(start.empty());
        EXPECT_EQ(start.front().numbers, (std::vector<double>{106.0, 2.0}));
    }
}

TEST_F(PostesListeTest, PictureOfTheBudgetLines) {
    SetColor(loisirs, 5);
    testing_three_comptes::AddNamed<Categorie>(group->GetCategoriesSet(), "Voyage", Categorie(1));
    // File returns the id of the budget line that received the category, which the colour and the
    // text check need.
    const std::int16_t voyages = File("Voyage", "Vacances");
    SetColor(voyages, 7);
    // Assigning alone would build the new window while the old one was still alive over the same
    // group; the reset makes sure that one list is gone before the other starts.
    window.reset();
    window = std::make_unique<PostesWindow>(*group, 700, 200);
    window->host.Widget()->show();
    testing_views::ProcessEvents();
    EXPECT_EQ(Text(voyages, 3), "Voyage");
    EXPECT_FALSE(testing_views::GrabToPng(window->host.Widget(), "group-budget-lines").empty());
}

}  // namespace
