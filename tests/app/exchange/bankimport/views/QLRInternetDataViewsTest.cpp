// The downloaded-lines list and its panes: cells, colours and styles, the sort, the selection that
// the module and the bar follow, double-clicks, the context and corner menus, dropped files; and
// the module's printed pages.

#include "app/exchange/bankimport/views/QLRInternetDataViews.h"

#include "app/exchange/bankimport/formats/StatementLayouts.h"
#include "app/exchange/bankimport/views/QLRInternetDataTexts.h"
#include "documents/group/QLRUserPreferences.h"
#include "framework/graphics/CPPrinting.h"
#include "framework/graphics/CPQuartzGraphicEnv.h"
#include "framework/views/CPMenu.h"
#include "platform/graphics/PdfDocument.h"
#include "platform/time/Timer.h"
#include "platform/views/CocoaListViewController.h"
#include "platform/views/qt/ListTableViews.h"
#include "tests/app/exchange/bankimport/BankImportTesting.h"
#include "tests/testing/PaneHost.h"
#include "tests/testing/PdfReadBack.h"
#include "tests/testing/RecordingContext.h"
#include "tests/testing/ScriptedPrintPanels.h"
#include "tests/testing/ScriptedPrompts.h"
#include "tests/testing/ViewTesting.h"

#include <QHeaderView>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace {

using namespace testing_bankimport;
namespace linecol = qlr_internet_line_column;
namespace cmd = qlr_internet_command;

// The module with what a display would add: card consultation on demand and a balances band.
class ViewsTel : public TestTel {
public:
    using TestTel::TestTel;
    // The flag is or-ed with the base answer, so a test can force card consultation on but never
    // off; while the flag is false the base rule decides alone. The pointing flag works the same
    // way.
    bool IsCardConsultation() override { return consulting || TestTel::IsCardConsultation(); }
    bool IsCardPointing() override { return pointing || TestTel::IsCardPointing(); }
    std::int16_t GetBalancesPrintHeight() override { return balancesHeight; }
    // Nothing is painted: the band is kept, so the number of entries tells how many printed pages
    // asked for balances, and the printing tests count them.
    void DrawBalancesForPrint(CPGraphicEnv&, const Rect& band) override { balancesDrawn.push_back(band); }
    // An import writes the store first.
    void SaveInternetFile(const CPFileSpec& file) override {
        // Counted before the base call, so an attempt is recorded whatever the save then does. A
        // refused drop is recognised by this count staying at 0.
        ++storeSaves;
        TestTel::SaveInternetFile(file);
    }

    bool consulting = false;
    bool pointing = false;
    std::int16_t balancesHeight = 0;
    std::vector<Rect> balancesDrawn;
    int storeSaves = 0;
};

// The list with a file in the drag, and the application in front or not.
class DropListView : public QLRInternetDataListView {
public:
    using QLRInternetDataListView::QLRInternetDataListView;
    // The drag's own file unless the test sets one.
    bool GetDroppedFile(CPDragRef drag, CPDragItemRef item, CPFileSpec& spec) override {
        // With no file set, the base class reads the drag itself. That path serves the test that
        // sends a real Qt drop, and also gives "nothing to take" when a test passes a null drag.
        if (!file)
            return QLRInternetDataListView::GetDroppedFile(drag, item, spec);
        spec = *file;
        return true;
    }
    // Replaces the check of the frontmost application, so the result doesn't depend on which
    // window has the focus while the tests run.
    bool IsApplicationInFront() override { return front; }

    std::optional<CPFileSpec> file;
    bool front = true;
};

// Fixture that swaps the base fixture's module for a ViewsTel and builds the four views on
// request. The constructor makes no view, so a test can write its store or set the balances height
// first and then call MakeViews.
class InternetViewsTest : public BankImportTest {
protected:
    InternetViewsTest() {
        platform::EnsureApplication();
        // The base fixture owns the module; tel is a second, typed pointer to the same object and
        // owns nothing. It would dangle if a test replaced module without setting tel again.
        module = std::make_unique<ViewsTel>(*compte);
        tel = static_cast<ViewsTel*>(module.get());
    }
    // The hosted panes leave the host before they are destroyed, and the views go while the module
    // they refer to still exists, since the base fixture's members die after this body. The null
    // checks cover tests that never called MakeViews or already reset a view. The display view was
    // given the list's pointer, so it goes before the list.
    ~InternetViewsTest() override {
        if (bottom != nullptr)
            host.RemovePane(bottom.get());
        if (list != nullptr)
            host.RemovePane(list.get());
        bottom.reset();
        display.reset();
        headerView.reset();
        list.reset();
    }

    // The four panes as the pane makes them (the header strip apart, without a width), then the
    // module opened on them.
    void MakeViews() {
        namespace resize = pane_resize;
        headerView = std::make_unique<QLRInternetDataHeaderView>(*compte, *module, nullptr, nullptr, 1,
                                                                 PaneRect{0, 0, 17, 0}, 0);
        // The list fills the top 360 points and stretches both ways; the bar begins at 360, just
        // under it, and stretches in width alone.
        list = std::make_unique<DropListView>(*compte, *module, nullptr, &host, 2, 0, 0, 700, 360,
                                              resize::kWidth | resize::kHeight);
        display = std::make_unique<QLRInternetDataDisplayView>(*compte, *module, list.get(), 3);
        bottom = std::make_unique<QLRInternetBottomView>(*compte, *module, nullptr, &host, 4, 0, 360, 700,
                                                         QLRInternetBottomView::kHeight, resize::kWidth, true);
        // Opening comes last so that the views are in place when the lines are loaded. A test that
        // wants rows from the start therefore calls WriteStore before MakeViews.
        OpenModule();
    }

    // The list's selected lines (from 0), "," between them.
    std::string ListSelection() {
        CPLineArray lines(4);
        list->GetSelectedLines(lines);
        std::string text;
        // Two numberings meet here: the array's items are counted from 1, while the line values
        // inside it count from 0. Selecting the first and third rows gives "0,2".
        for (std::uint32_t i = 1; i <= lines.GetCount(); ++i) {
            long line = 0;
            lines.GetItem(i, line);
            text += (text.empty() ? "" : ",") + std::to_string(line);
        }
        return text;
    }
    // Rows are counted from 1 here, unlike the list's selection, which counts from 0. The bytes
    // come back in Mac Roman, so an accented e is \x8E in the expected strings.
    std::string Cell(std::int32_t row, std::int16_t column) {
        Str255 text{};
        list->GetCellText(row, column, text);
        return Bytes(text);
    }
    // The texts the bar draws.
    std::vector<std::string> BarTexts() {
        // The bar is drawn into a context that records calls instead of painting, and the text
        // calls are collected in order. An empty result means that the bar drew no text. These
        // texts are recorded in UTF-8, so an accented e is \xC3\xA9 here.
        testing_views::RecordingContext context;
        CPQuartzGraphicEnv env(&context, CPGraphicBounds{0, 0, QLRInternetBottomView::kHeight, 700}, true);
        const PaneRect area{0, 0, QLRInternetBottomView::kHeight, 700};
        bottom->Draw(&env, area, area);
        std::vector<std::string> texts;
        for (const auto& call : context.Named("ShowText"))
            texts.push_back(call.text);
        return texts;
    }
    // A row drawn as the list draws it: the first text's colour and face.
    testing_views::RecordedCall DrawnRow(std::int32_t row) {
        testing_views::RecordingContext context;
        CPQuartzGraphicEnv env(&context, CPGraphicBounds{0, 0, 20, 700}, true);
        // The line is prepared before it is drawn, in the same environment, so that whatever the
        // preparation sets is in force for the row's texts.
        list->PrepareLineDrawing(&env, row);
        list->DrawRow(&env, row, Rect{0, 0, 16, 700}, false);
        const auto texts = context.Named("ShowText");
        // A row without text gives an empty call, whose colour has no components; ExpectColor then
        // fails on the size check instead of reading past the end.
        return texts.empty() ? testing_views::RecordedCall{} : texts.front();
    }
    std::vector<double> GroupColor(std::int16_t index) {
        RGBColor color{};
        Str255 name{};
        EXPECT_TRUE(group.GetColor(index, color, name));
        // RGBColor holds 16-bit components, so dividing by 65535 brings them to the 0 to 1 range
        // of the recorded colours: 65535 becomes 1.0 and 0 stays 0.
        return {color.red / 65535.0, color.green / 65535.0, color.blue / 65535.0};
    }

    testing_views::PaneHost host{700, 380};
    ViewsTel* tel = nullptr;
    std::unique_ptr<QLRInternetDataHeaderView> headerView;
    std::unique_ptr<DropListView> list;
    std::unique_ptr<QLRInternetDataDisplayView> display;
    std::unique_ptr<QLRInternetBottomView> bottom;
};

// Compares the first three components and ignores anything after them. The 0.01 tolerance absorbs
// rounding between the two colour scales. A failed ASSERT leaves this helper, not the calling
// test, which goes on.
void ExpectColor(const std::vector<double>& drawn, const std::vector<double>& wanted, const char* what) {
    ASSERT_GE(drawn.size(), 3u) << what;
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(drawn[i], wanted[i], 0.01) << what;
}

// Each view registers itself with the module when built and must take its pointer back when
// destroyed; otherwise the module, which lives longer, would go on using a dead view. The lines
// header keeps its own pointer to the list, so that one is checked too.
TEST_F(InternetViewsTest, TheViewsTakeTheirPlacesInTheModuleAndClearThem) {
    MakeViews();
    EXPECT_EQ(module->GetLinesListView(), list.get());
    EXPECT_EQ(module->GetLinesHeaderView(), headerView.get());
    EXPECT_EQ(module->GetLinesDisplayView(), display.get());
    EXPECT_EQ(module->GetBottomView(), bottom.get());
    EXPECT_EQ(module->GetLinesHeader().GetListView(), list.get());
    // The list and the bar belong to the host's panes and are taken out of it first. The display
    // and header views were built without the host and need no such step.
    host.RemovePane(list.get());
    host.RemovePane(bottom.get());
    display.reset();
    headerView.reset();
    list.reset();
    bottom.reset();
    EXPECT_EQ(module->GetLinesListView(), nullptr);
    EXPECT_EQ(module->GetLinesHeaderView(), nullptr);
    EXPECT_EQ(module->GetLinesDisplayView(), nullptr);
    EXPECT_EQ(module->GetBottomView(), nullptr);
    EXPECT_EQ(module->GetLinesHeader().GetListView(), nullptr);
}

TEST_F(InternetViewsTest, ANarrowFitLeavesTheColumnsShown) {
    QLRInternetDataHeader& header = module->GetLinesHeader();
    // One digit per column in display order, 1 for shown. The expected "1110111" means seven
    // columns with the fourth hidden.
    const auto shownColumns = [&header] {
        std::string text;
        for (std::int16_t index = 1; index <= header.CountColumns(); ++index)
            text += header.IsColumnVisible(index) ? "1" : "0";
        return text;
    };
    ASSERT_EQ(shownColumns(), "1110111");
    // Called before any view exists, with a width far too small for six visible columns. The fit
    // must not answer by hiding some of them, because that would carry over to the list built
    // afterwards.
    header.FitColumns(85);
    EXPECT_EQ(shownColumns(), "1110111") << "a table not laid out yet hides nothing";
    MakeViews();
    EXPECT_EQ(shownColumns(), "1110111");
    std::int16_t id = 0;
    bool visible = false;
    std::uint16_t width = 0;
    std::uint16_t style = 0;
    header.FitColumns(700);
    ASSERT_TRUE(header.GetColumnWidthInfo(header.FindColumnByID(linecol::kLibelle), id, visible, width, style));
    // Worked through: the five other visible columns take 70 + 50 + 90 + 90 + 13 = 313, 12 are
    // held back, and 700 - 12 - 313 leaves 375 for the label.
    EXPECT_EQ(width, 700 - 12 - (70 + 50 + 90 + 90 + 13)) << "the label takes what the others leave";
}

TEST_F(InternetViewsTest, CellsColoursAndStylesOfTheRows) {
    // A store record ends with a carriage return and its fields are separated by tabs: the kind,
    // the date, the label, the amount with a decimal comma, then two fields left empty here.
    WriteStore("OPER\t09/06/24\tVIR RECU\t0,00\t\t\rOPER\t10/06/24\tPRLV EDF\t-80,50\t\t\r");
    MakeViews();
    ASSERT_EQ(list->GetLineCount(), 2);
    QLRInternetDataItem second;
    ASSERT_TRUE(module->GetDisplayedLine(1, second));
    // The item is a local copy, so the second label has to be written back with SetItem to reach
    // the list. Displayed lines are counted from 1, so this is the first row, VIR RECU, in spite
    // of the variable's name.
    CopyPString(second.libelle2, P("FACTURE 12"), 128);
    module->GetDisplayedLines().SetItem(1, second);

    EXPECT_EQ(Cell(1, linecol::kRecette), "0,00") << "an amount of 0 is income";
    EXPECT_EQ(Cell(1, linecol::kDepense), "");
    // The two labels are joined by a Mac Roman bullet, \xA5. The literal is cut after it because a
    // hex escape takes in as many hex digits as follow, and F, A and C would be read as part of
    // it.
    EXPECT_EQ(Cell(1, linecol::kLibelle), "VIR RECU\xA5" "FACTURE 12");
    // The sign decides the column and is then dropped: -80,50 shows as 80,50 under the expenses
    // and leaves the income cell empty.
    EXPECT_EQ(Cell(2, linecol::kDepense), "80,50");
    EXPECT_EQ(Cell(2, linecol::kRecette), "");
    EXPECT_EQ(Cell(3, linecol::kLibelle), "") << "past the last row";

    const auto zero = DrawnRow(1);
    ExpectColor(zero.color, GroupColor(2), "0 in colour 2");
    EXPECT_EQ(zero.face, 0);
    ExpectColor(DrawnRow(2).color, GroupColor(1), "a debit in colour 1");

    // Not to reconcile: italic; marked added: bold only while the card is consulted.
    QLRInternetDataItem flagged;
    ASSERT_TRUE(module->GetDisplayedLine(2, flagged));
    flagged.noReconcile = 1;
    flagged.markedAdded = 1;
    module->GetDisplayedLines().SetItem(2, flagged);
    // Both flags are set but the card isn't consulted yet, so the face is 2, italic alone. Once
    // consulting is true, bold (1) is added to italic (2) and the face becomes 3.
    EXPECT_EQ(DrawnRow(2).face, 2);
    tel->consulting = true;
    EXPECT_EQ(DrawnRow(2).face, 3);

    CPPString helpText;
    PaneRect area;
    ASSERT_TRUE(list->GetHelpText(PanePoint{5, 5}, helpText, area));
    EXPECT_EQ(Bytes(helpText.GetPtr()),
              "Liste des \x8E" "critures bancaires \x88 pointer issues du relev\x8E t\x8El\x8E" "charg\x8E sur Internet.");
}

// Follows the selection through a sort made by code, a selection made by the module and real
// clicks on a title. The labels are in neither date nor alphabetical order reversed, so each sort
// gives a recognisable sequence.
TEST_F(InternetViewsTest, ASortKeepsTheSelectedRowPositionsAndAClickSortsAscendingAgain) {
    WriteStore("OPER\t09/06/24\tZebre\t-1,00\t\t\rOPER\t10/06/24\tAbeille\t-2,00\t\t\r"
               "OPER\t11/06/24\tMouette\t-3,00\t\t\r");
    MakeViews();
    list->SelectOneLine(0);
    ASSERT_EQ(module->GetSelectedLines(), (std::vector<std::uint32_t>{1})) << "the list's selection is the module's";
    QLRInternetDataHeader& header = module->GetLinesHeader();
    header.ToggleSort(linecol::kLibelle);
    EXPECT_EQ(Displayed(), "Abeille|Mouette|Zebre");
    // The selection is kept by position: Zebre was selected in row 0, and after the sort row 0
    // holds Abeille, which is now the selected line.
    EXPECT_EQ(ListSelection(), "0") << "the first row stays selected, another line in it";
    EXPECT_EQ(Cell(1, linecol::kLibelle), "Abeille");
    // In spite of its name, a second call on the same column does not reverse the order.
    header.ToggleSort(linecol::kLibelle);
    EXPECT_EQ(Displayed(), "Abeille|Mouette|Zebre") << "ascending again";

    // The module's own selection shows in the list.
    module->SelectLines({3});
    EXPECT_EQ(ListSelection(), "2");

    // Clicks on the table's own title of a column: ascending each time.
    header.ToggleSort(linecol::kDate);
    ASSERT_EQ(Displayed(), "Zebre|Abeille|Mouette");
    platform::CocoaNSTableView* table = list->GetListController()->GetTableView();
    const auto* model = static_cast<const platform::CocoaListModel*>(table->model());
    // The title is found by its column id, because a section number is a place in the model's
    // columns and not an id. It starts at -1 so that a missing column stops the test before a
    // click is sent.
    int section = -1;
    for (std::size_t i = 0; i < model->Columns().size(); ++i)
        if (model->Columns()[i].id == linecol::kLibelle)
            section = static_cast<int>(i);
    ASSERT_NE(section, -1);
    QHeaderView* titles = list->GetListController()->GetHeaderView();
    for (int click = 1; click <= 2; ++click) {
        // The click lands 10 pixels inside the title and half way down, away from the edge where a
        // header press can start a column resize instead of a click.
        testing_views::Click(titles->viewport(),
                             QPoint(titles->sectionViewportPosition(section) + 10, titles->height() / 2));
        EXPECT_EQ(Displayed(), "Abeille|Mouette|Zebre") << "click " << click;
        EXPECT_EQ(Cell(1, linecol::kLibelle), "Abeille") << "click " << click;
    }
}

// The bar shows the selected lines' sum, the selected operations' sum and the first minus the
// second. Each step below changes one selection, so a wrong total points to the side that caused
// it.
TEST_F(InternetViewsTest, TheBarSumsBothSelectionsLeavingSplitLinesOut) {
    AddOp({"Salaire", 50.0});
    AddOp({"Prime", 20.0});
    WriteStore("OPER\t10/06/24\tA\t-30,00\t\t\rOPER\t11/06/24\tB\t-12,25\t\t\r");
    module->SetOperationsSort(255, 1, 255, 1);
    MakeViews();
    module->SelectLineAndRows(0, {});
    EXPECT_TRUE(BarTexts().empty()) << "blank with nothing selected";

    module->SelectLineAndRows(0, {0});
    // Row 0 is Salaire, 50,00, and no line is selected, so the difference is 0,00 - 50,00 =
    // -50,00.
    const std::vector<std::string> operationsOnly{"Ecritures s\xC3\xA9lectionn\xC3\xA9" "es : 0,00 - Op\xC3\xA9rations "
                                                  "s\xC3\xA9lectionn\xC3\xA9" "es : 50,00 - Diff\xC3\xA9rence : -50,00"};
    EXPECT_EQ(BarTexts(), operationsOnly);
    // A copy of another row is turned into a split line and added at the end, then selected with
    // row 0. Had its amount been counted, the operations' sum would move away from 50,00.
    QLRStdListData split = module->GetRows()[1];
    split.kind = QLRStdListData::kSousOperation;
    module->GetRows().push_back(split);
    module->SelectLineAndRows(0, {0, static_cast<std::uint32_t>(module->GetRows().size() - 1)});
    EXPECT_EQ(BarTexts(), operationsOnly) << "a split-line row changes nothing";

    // Lines selected in the list count.
    list->SelectLine(0, true);
    list->SelectLine(1, true);
    // The lines add up to -30,00 - 12,25 = -42,25. The operations selected before stay selected at
    // 50,00, so the difference is -42,25 - 50,00 = -92,25.
    EXPECT_EQ(BarTexts(), (std::vector<std::string>{"Ecritures s\xC3\xA9lectionn\xC3\xA9" "es : -42,25 - Op\xC3\xA9rations "
                                                    "s\xC3\xA9lectionn\xC3\xA9" "es : 50,00 - Diff\xC3\xA9rence : -92,25"}));
}

// The first line has the label and amount of the existing operation, so the double-click selects
// that operation and makes no action. The second has no counterpart, and the double-click makes
// the add action, which RecordingActions notes.
TEST_F(InternetViewsTest, ADoubleClickMatchesTheLineOrAddsIt) {
    RecordingActions actions;
    AddOp({"Loyer", -500.0});
    WriteStore("OPER\t10/06/24\tLOYER\t-500,00\t\t\rOPER\t11/06/24\tINCONNU\t-7,00\t\t\r");
    MakeViews();
    list->SelectOneLine(0);
    list->HandleClick(0, Point{}, true, 0);
    EXPECT_EQ(RowLabels(module->GetSelectedRows()), "Loyer");
    EXPECT_TRUE(actions.made.empty());

    list->SelectOneLine(1);
    list->HandleClick(1, Point{}, true, 0);
    ASSERT_EQ(actions.made.size(), 1u);
    EXPECT_EQ(actions.made[0].first, QLRInternetActionFactory::Kind::kAdd);
}

TEST_F(InternetViewsTest, TheContextMenuHasFourGroupsAndRunsWhatIsEnabled) {
    RecordingActions actions;
    WriteStore("OPER\t10/06/24\tLOYER\t-500,00\t\t\r");
    MakeViews();
    list->SelectOneLine(0);
    std::vector<std::string> items;
    // The chooser must exist before the click, because the menu opens and is handled while
    // HandleContextClick is still running. Its callback notes the entries, then sends Escape so
    // that the menu closes and the call can return.
    testing_views::PopupChooser chooser([&](QWidget* popup) {
        auto* menu = qobject_cast<QMenu*>(popup);
        ASSERT_NE(menu, nullptr);
        for (QAction* action : menu->actions())
            items.push_back(action->isSeparator() ? "-" : (action->isEnabled() ? "" : "(off) ") + action->text().toStdString());
        QTest::keyClick(menu, Qt::Key_Escape);
    });
    list->HandleContextClick(0, Point{10, 10});
    ASSERT_TRUE(chooser.Acted());
    // Four groups of 2, 2, 4 and 1 commands with three separators between them make 12 entries,
    // which puts the separators at 2, 5 and 10.
    ASSERT_EQ(items.size(), 12u);
    EXPECT_EQ(items[0], "Ajouter\xE2\x80\xA6");
    EXPECT_EQ(items[1], "M\xC3\xA9moriser le libell\xC3\xA9\xE2\x80\xA6");
    EXPECT_EQ(items[2], "-");
    EXPECT_EQ(items[3], "Chercher");
    EXPECT_EQ(items[5], "-");
    EXPECT_EQ(items[6], "(off) Pointer") << "no operation selected";
    EXPECT_EQ(items[10], "-");
    EXPECT_EQ(items[11].find("Pointage de l'encours carte") != std::string::npos, true) << items[11];

    // The command is sent directly, past the menu, to show that the enabled state is checked again
    // when a command runs and not just when the menu is drawn.
    list->ChooseContextCommand(cmd::kPointer);
    EXPECT_TRUE(actions.made.empty()) << "a disabled command does nothing";
    list->ChooseContextCommand(cmd::kAdd);
    ASSERT_EQ(actions.made.size(), 1u);
    EXPECT_EQ(actions.made[0].first, QLRInternetActionFactory::Kind::kAdd);
}

TEST_F(InternetViewsTest, WhileTheCardIsPointedTheLastGroupGoes) {
    MakeViews();
    std::vector<std::int32_t> commands = list->GetContextCommands();
    EXPECT_EQ(commands.back(), cmd::kCardPointing);
    // A 0 in the commands stands for a separator. Four groups need three; when the card group
    // goes, its separator must go with it, leaving two and no stray line at the end.
    EXPECT_EQ(std::count(commands.begin(), commands.end(), 0), 3);
    tel->pointing = true;
    commands = list->GetContextCommands();
    EXPECT_EQ(std::count(commands.begin(), commands.end(), cmd::kCardPointing), 0);
    EXPECT_EQ(std::count(commands.begin(), commands.end(), 0), 2);
}

TEST_F(InternetViewsTest, DroppedFilesByTheirTypes) {
    struct Case {
        const char* name;
        OSType type;
    };
    const Case cases[] = {
        {"releve.csv", FourCC("TEXT")}, {"RELEVE.OFX", FourCC("TEXT")}, {"releve.qif", FourCC("TEXT")},
        {"releve.qfx", FourCC("TEXT")}, {"releve.tsv", FourCC("TEXT")}, {"releve.txt", FourCC("TEXT")},
        {"releve", FourCC("????")},     {"releve.zip", FourCC("????")}, {"releve.pdf", FourCC("????")},
        {"Courant.cpt", FourCC("CPT3")}, {"Perso.grp", FourCC("USR3")}, {"Pro.soc", FourCC("SOC3")},
        {"Export.xmd", FourCC("XMDF")}, {"Tiers.rsrc", FourCC("rsrc")},
    };
    for (const Case& c : cases) {
        CPFileSpec spec;
        ASSERT_TRUE(PathToFileSpec(Path(c.name), spec));
        EXPECT_EQ(GetDroppedFileType(spec), c.type) << c.name;
    }
}

TEST_F(InternetViewsTest, AnUnnamedStatementDroppedIsImportedAndAnAccountIsRefused) {
    InstallStatementLayouts();
    MakeViews();
    testing_files::WriteFileText(Path("releve"), "!Type:Bank\r\nD12/06/2024\r\nT-12,50\r\nPCAFE DU PORT\r\n^\r\n");
    testing_files::WriteFileText(Path("Autre.cpt"), "pas un relev\xC3\xA9");
    CPFileSpec statement;
    ASSERT_TRUE(PathToFileSpec(Path("releve"), statement));
    CPFileSpec account;
    ASSERT_TRUE(PathToFileSpec(Path("Autre.cpt"), account));

    // IsDragFromSelf answers here whether the drag's file can be taken, whatever its name
    // suggests. The account's .cpt type makes both it and AcceptsDrop refuse, before anything is
    // imported.
    list->file = account;
    EXPECT_FALSE(list->IsDragFromSelf(nullptr, 1));
    EXPECT_FALSE(list->AcceptsDrop(nullptr, 1));
    list->file.reset();
    EXPECT_FALSE(list->AcceptsDrop(nullptr, 1)) << "nothing to take";
    list->file = statement;
    list->front = false;
    EXPECT_FALSE(list->IsDragFromSelf(nullptr, 1)) << "another application is in front";
    EXPECT_EQ(list->GetLineCount(), 0);

    list->front = true;
    EXPECT_TRUE(list->IsDragFromSelf(nullptr, 1));
    // Dropped as the statement command reads it: the balance asked for.
    testing_prompts::ScriptedPrompts prompts;
    // The question comes up during AcceptsDrop, so its answer has to be scripted beforehand. It is
    // answered without a balance, and the line is imported all the same.
    prompts.ExpectText("Veuillez entrer le solde lu sur Internet :", std::nullopt);
    EXPECT_TRUE(list->AcceptsDrop(nullptr, 1));
    EXPECT_EQ(Displayed(), "CAFE DU PORT");
    EXPECT_EQ(list->GetLineCount(), 1) << "the list follows the reloaded lines";
}

TEST_F(InternetViewsTest, AStatementDroppedOnTheTableIsImportedAndAnAccountIsRefused) {
    InstallStatementLayouts();
    MakeViews();
    // The name ends in .csv but the content is QIF, and the import still finds its one operation:
    // the layout is recognised from the text, not from the extension.
    testing_files::WriteFileText(Path("releve.csv"), "!Type:Bank\r\nD12/06/2024\r\nT-12,50\r\nPCAFE DU PORT\r\n^\r\n");
    testing_files::WriteFileText(Path("Autre.cpt"), "pas un relev\xC3\xA9");
    // A Qt item view receives its drops on the viewport, so the event goes there. No file is set
    // on the list, which leaves the base class to read the dropped path from the event's own drag.
    QWidget* table = list->GetListController()->GetTableView()->viewport();

    EXPECT_EQ(testing_views::DropFiles(table, QPoint(20, 20), {QString::fromStdString(Path("Autre.cpt"))}),
              Qt::IgnoreAction);
    EXPECT_EQ(tel->storeSaves, 0) << "an account is never read as a statement";
    EXPECT_EQ(list->GetLineCount(), 0);

    testing_prompts::ScriptedPrompts prompts;
    prompts.ExpectText("Veuillez entrer le solde lu sur Internet :", std::nullopt);
    EXPECT_EQ(testing_views::DropFiles(table, QPoint(20, 20), {QString::fromStdString(Path("releve.csv"))}),
              Qt::CopyAction);
    EXPECT_EQ(tel->storeSaves, 1);
    EXPECT_EQ(Displayed(), "CAFE DU PORT");
    EXPECT_EQ(list->GetLineCount(), 1);
}

TEST_F(InternetViewsTest, TheCornerMenuKeepsMontantAgainstItsPairAndSetsTheFont) {
    MakeViews();
    QLRInternetDataHeader& header = module->GetLinesHeader();
    CPMenu menu;
    display->BuildMenu(menu);
    std::vector<std::string> titles;
    for (std::int16_t item = 1; item <= menu.CountItems(); ++item) {
        Str255 title{};
        menu.GetItemText(item, title);
        titles.push_back(Bytes(title));
    }
    // Gives the menu position of a title, counted from 1 as ChooseMenuItem expects, hence the + 1
    // on the vector's index.
    const auto itemOf = [&](const std::string& text) {
        const auto found = std::find(titles.begin(), titles.end(), text);
        EXPECT_NE(found, titles.end()) << text;
        return static_cast<std::int16_t>(found - titles.begin() + 1);
    };
    const auto shown = [&](std::int16_t id) { return header.IsColumnVisible(header.FindColumnByID(id)); };
    const std::int16_t montant = itemOf("Montant");
    const std::int16_t recette = itemOf("Recette");
    const std::int16_t original = itemOf("Pr\x8Esentation d'origine");
    EXPECT_EQ(titles.front().rfind("Date de pointage", 0), 0u) << titles.front();

    // Montant and the pair Dépense and Recette are two ways to show the same amount, so showing
    // one hides the other. Choosing Recette alone brings back both columns of the pair. The two
    // zeros mean that no sub-menu is involved.
    display->ChooseMenuItem(montant, 0, 0);
    EXPECT_TRUE(shown(linecol::kMontant));
    EXPECT_FALSE(shown(linecol::kDepense));
    EXPECT_FALSE(shown(linecol::kRecette));
    display->ChooseMenuItem(recette, 0, 0);
    EXPECT_FALSE(shown(linecol::kMontant));
    EXPECT_TRUE(shown(linecol::kDepense));
    EXPECT_TRUE(shown(linecol::kRecette));
    display->ChooseMenuItem(itemOf("Libell\x8E"), 0, 0);
    EXPECT_FALSE(shown(linecol::kLibelle));

    // The sizes' sub-menu comes just before the presentations; its item 6 is 14 points.
    display->ChooseMenuItem(static_cast<std::int16_t>(original - 2), 251, 6);
    EXPECT_EQ(module->GetFontSize(), 14);
    EXPECT_EQ(list->GetLineHeight(), 19);
    display->ChooseMenuItem(original, 0, 0);
    EXPECT_TRUE(shown(linecol::kLibelle)) << "the first presentation again";

    // The header strip's titles: the lines' font, at most 12 points.
    module->SetFontSize(16);
    testing_views::RecordingContext context;
    CPQuartzGraphicEnv env(&context, CPGraphicBounds{0, 0, 17, 700}, true);
    headerView->PrepareTitleDrawing(&env);
    env.DrawText(0, 10, P("x").GetPtr());
    ASSERT_FALSE(context.Named("ShowText").empty());
    EXPECT_EQ(context.Named("ShowText").front().numbers[3], 12);
}

TEST_F(InternetViewsTest, TheCornerMenuOpenAsAPicture) {
    WriteStore("OPER\t09/06/24\tVIR SALAIRE\t1 850,00\t\t\rOPER\t10/06/24\tPRLV EDF\t-80,50\t\t\r");
    MakeViews();
    host.Widget()->show();
    std::vector<std::string> items;
    testing_views::PopupChooser chooser([&](QWidget* popup) {
        auto* menu = qobject_cast<QMenu*>(popup);
        ASSERT_NE(menu, nullptr);
        for (QAction* action : menu->actions())
            if (!action->isSeparator())
                items.push_back(action->text().toStdString());
        EXPECT_FALSE(testing_views::GrabToPng(menu, "internet_lines_corner_menu").empty());
        QTest::keyClick(menu, Qt::Key_Escape);
    });
    display->Click(nullptr, PanePoint{8, 8}, 1, 1, 0);
    ASSERT_TRUE(chooser.Acted());
    EXPECT_NE(std::find(items.begin(), items.end(), "Police"), items.end());
    EXPECT_NE(std::find(items.begin(), items.end(), "Taille"), items.end());
    EXPECT_NE(std::find(items.begin(), items.end(), "Pr\xC3\xA9sentation d'origine"), items.end());
    // With both lines selected, the bar under the list sums them.
    list->SelectLine(0, true);
    list->SelectLine(1, true);
    // The table's layout and the pending events are worked off before the picture is taken, so
    // that it shows the new selection and the bar's sums.
    list->GetListController()->GetTableView()->LayOutNow();
    testing_views::ProcessEvents();
    EXPECT_FALSE(testing_views::GrabToPng(host.Widget(), "internet_lines_list").empty());
}

// ---- Printing ----

class InternetPrintTest : public InternetViewsTest {
protected:
    void Store(int count) {
        std::string store;
        for (int n = 1; n <= count; ++n)
            store += "OPER\t" + std::string(n % 28 + 1 < 10 ? "0" : "") + std::to_string(n % 28 + 1) +
                     "/05/24\tLIGNE " + std::to_string(n) + "\t-" + std::to_string(n) + ",00\t\t\r";
        WriteStore(store);
    }
    const Rect page{0, 0, 780, 560};
};

TEST_F(InternetPrintTest, TheBandsFromTheTop) {
    tel->balancesHeight = 40;
    MakeViews();
    Rect title;
    Rect balances;
    Rect listHeader;
    Rect lines;
    Rect footer;
    // The bands are stacked on a page 780 high: title 0 to 21, balances 40 more to 61, then the
    // list's header. The lines start one point above the header's bottom, so that the two borders
    // overlap, and end at 760, where the 20-point footer begins.
    module->LayOutPrint(page, title, balances, listHeader, lines, footer);
    const std::int16_t header = list->GetHeaderHeight();
    const auto row = [](const Rect& r) { return std::vector<int>{r.top, r.left, r.bottom, r.right}; };
    EXPECT_EQ(row(title), (std::vector<int>{0, 0, 21, 560}));
    EXPECT_EQ(row(balances), (std::vector<int>{21, 0, 61, 560}));
    EXPECT_EQ(row(listHeader), (std::vector<int>{61, 0, 61 + header, 560}));
    EXPECT_EQ(row(lines), (std::vector<int>{61 + header - 1, 0, 760, 560}));
    EXPECT_EQ(row(footer), (std::vector<int>{760, 0, 780, 560}));

    // Without a header view the header band is empty, in its place.
    headerView.reset();
    module->LayOutPrint(page, title, balances, listHeader, lines, footer);
    EXPECT_EQ(row(listHeader), (std::vector<int>{61, 0, 61, 560}));
    EXPECT_EQ(lines.top, 60);
}

TEST_F(InternetPrintTest, ALongStoreTakesThePagesTheListCountsAndBalancesOnlyOnPageOne) {
    tel->balancesHeight = 40;
    Store(120);
    MakeViews();
    ASSERT_EQ(list->GetLineCount(), 120);
    std::uint16_t first = 0;
    std::uint16_t last = 0;
    module->GetPrintPageRange(page, first, last);
    // The checks on the second page make sense only if the 120 lines overflow the first one, so
    // the test stops here when they don't.
    ASSERT_GE(last, 2);

    const auto libelleWidth = [&] {
        QLRInternetDataHeader& header = module->GetLinesHeader();
        std::int16_t id = 0;
        bool visible = false;
        std::uint16_t width = 0;
        std::uint16_t style = 0;
        header.GetColumnWidthInfo(header.FindColumnByID(linecol::kLibelle), id, visible, width, style);
        return width;
    };
    // Read before printing, because the pages fit the columns to the paper in the same header that
    // the screen uses; the value is compared once the printing is over.
    const std::uint16_t onScreen = libelleWidth();
    const std::string path = Path("rapprochement.pdf");
    testing_print::ScriptedPrintPanels panels;
    panels.ExpectPrint(path);
    CPPrintFormat format;
    CPPrintHandler handler(module.get(), &format);
    handler.Print(true);

    const auto document = platform::PdfDocument::Open(path);
    ASSERT_NE(document, nullptr);
    std::uint16_t across = 0;
    std::uint16_t down = 0;
    bool acrossFirst = false;
    // The page count is asked for the print format's own page, which the handler printed on, and
    // not for the fixture's page rectangle, whose size may hold another number of rows.
    module->GetPageRange(format.GetPageRect(), across, down, acrossFirst);
    EXPECT_EQ(document->PageCount(), down) << "the pages the lines list counts";
    ASSERT_EQ(tel->balancesDrawn.size(), 1u) << "the balances on page 1 only";
    const std::vector<std::string> texts = testing_print::PdfPageTexts(path);
    ASSERT_GE(texts.size(), 2u);
    // The text read back from the PDF has no spaces, so LIGNE 1 of the store is looked for as
    // LIGNE1.
    EXPECT_NE(texts[0].find("LIGNE1"), std::string::npos);
    EXPECT_NE(texts[0].find("Courant"), std::string::npos) << "the account's name as the title";
    EXPECT_NE(texts[1].find("Libell"), std::string::npos) << "the header on page 2 too";
    EXPECT_EQ(testing_views::RenderPdfToPngs(path, "internet_print").size(), down);
    EXPECT_EQ(libelleWidth(), onScreen) << "the screen's columns come back after the pages";
}

TEST_F(InternetPrintTest, PageTwoMovesTheListUpByTheBalancesBand) {
    tel->balancesHeight = 40;
    Store(120);
    MakeViews();
    // Prints one page into a recording context and returns the rectangles stroked on it, so two
    // pages can be compared without reading a PDF.
    const auto frames = [&](std::int16_t number) {
        testing_views::RecordingContext context;
        CPQuartzPrintGraphicEnv env(&context, page);
        CPPrintPage printed(number, true);
        module->PrintPage(nullptr, &printed, &env, page);
        return context.Named("StrokeRect");
    };
    // Page 1 is printed once here with the result dropped and once more below, which is why two
    // balances bands are expected at the end.
    frames(1);
    const auto one = frames(1);
    const auto two = frames(2);
    ASSERT_FALSE(one.empty());
    ASSERT_FALSE(two.empty());
    // The list's frame, last drawn, on the bottom-up page: its height grows by the band.
    EXPECT_EQ(two.back().numbers[3] - one.back().numbers[3], 40);
    EXPECT_EQ(tel->balancesDrawn.size(), 2u) << "page 1 twice, page 2 without";
}

}  // namespace
