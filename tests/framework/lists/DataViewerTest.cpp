/*
 * Drives a data viewer through its rows, sort, search, commands, keys, panes, drops and printing,
 * against a small in-memory table provider. A test fills the provider, joins it to a viewer and
 * its panes in a host window, then acts through the viewer, a pane or a provider broadcast.
 * Results are read back as record indexes, as the provider's log, as recorded drawing calls or as
 * a printed PDF. Subclasses of the viewer and panes count or record calls on their way to the real
 * code. Prompts and print panels are scripted, so their answers must be queued before the command
 * that raises them.
 */
#include "framework/foundation/core/CPException.h"
#include "framework/graphics/CPPrinting.h"
#include "framework/graphics/CPQuartzGraphicEnv.h"
#include "framework/lists/CPDataViewer.h"
#include "framework/lists/CPDataViewerPanes.h"
#include "platform/graphics/PdfDocument.h"
#include "platform/system/SystemInfo.h"
#include "platform/views/CocoaListViewController.h"
#include "platform/views/qt/ListTableViews.h"

#include "tests/framework/lists/DataViewerTesting.h"
#include "tests/testing/LocaleTesting.h"
#include "tests/testing/PStringTesting.h"
#include "tests/testing/PaneHost.h"
#include "tests/testing/RecordingContext.h"
#include "tests/testing/ScriptedPrintPanels.h"
#include "tests/testing/ScriptedPrompts.h"
#include "tests/testing/TempFolder.h"
#include "tests/testing/ViewTesting.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QTest>

#include <string>
#include <vector>

// Its own namespace: the test program compiles its files together, and their local names meet.
namespace data_viewer_test {

namespace {

using testing_lists::Rows;
using testing_lists::Select;
using testing_lists::Selected;
using testing_lists::TableProvider;
using testing_lists::TypedStructure;
using testing_pstring::P;
using namespace data_viewer_command;

// Amounts and dates read as a French user types them.
class DataViewerTest : public testing_locale::ParisTest {};

// UTF-8 for the no-break space that French typography puts before a question mark; an ordinary
// space here would make the expected question differ from the one asked.
const std::string kViewerNbsp = "\xC2\xA0";
// Handed to ExpectAlert together with the number of the button to press: 1 goes ahead with the
// deletion, 2 declines it.
const std::string kDeleteQuestion =
    "Etes-vous s\xC3\xBBr de vouloir supprimer les \xC3\xA9l\xC3\xA9ments s\xC3\xA9lectionn\xC3\xA9s" + kViewerNbsp + "?";
// The literal is cut after each \xA9 because the next letters, c and d, are hexadecimal digits:
// left joined, they would be read as part of the escape. The compiler glues the pieces back
// together.
const std::string kSortQuestion = "Vous ne pourrez pas revenir au tri pr\xC3\xA9" "c\xC3\xA9" "dent, continuer ?";

// Counts the redraws of its list.
class CountingViewer : public CPDataViewer {
public:
    CountingViewer() : CPDataViewer(nullptr) {}
    // Counts first, then runs the real redraw, so the list under test still follows its provider.
    // Tests set the counter to 0 just before the step they measure, since a sort or the opening
    // may redraw too.
    void RedrawList() override {
        ++redraws;
        CPDataViewer::RedrawList();
    }
    int redraws = 0;
};

// A header view that counts the bands it prints.
class CountingHeaderView : public CPDataViewerHeaderView {
public:
    using CPDataViewerHeaderView::CPDataViewerHeaderView;
    // Notes the band's rectangle and then prints as usual. The size of bands is thus the number of
    // header bands printed. The document and page are passed through untouched, which lets a test
    // call this with null for both.
    void PrintHeader(CPPrintDoc* document, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) override {
        bands.push_back(pageRect);
        CPDataViewerHeaderView::PrintHeader(document, page, env, pageRect);
    }
    std::vector<Rect> bands;
};

// A list view whose own validation enables the edit and delete commands when asked.
class CommandList : public CPDataViewerListView {
public:
    using CPDataViewerListView::CPDataViewerListView;
    // Returning true means the command was answered here, with enabled as the answer; other
    // commands get the base class's answer. With enables false, edit and delete are therefore
    // known but disabled, which differs from not being known at all.
    bool ValidateCommand(std::int32_t command, bool& enabled, bool& marked) override {
        if (command == kEdit || command == kDelete) {
            enabled = enables;
            marked = false;
            return true;
        }
        return CPDataViewerListView::ValidateCommand(command, enabled, marked);
    }
    // Edit and delete end here: they are recorded and reported as done without reaching the viewer
    // or the provider. This lets a test tell a key handled by the list from one passed on to the
    // viewer, whose effects show in the provider's log or as a question.
    bool ProcessCommand(std::int32_t command) override {
        if (command == kEdit || command == kDelete) {
            commands.push_back(command);
            return true;
        }
        return CPDataViewerListView::ProcessCommand(command);
    }
    bool enables = false;
    std::vector<std::int32_t> commands;
};

// The viewer with its panes in a host window, over a provider, opened in that host.
struct ViewerBench {
    // The panes are stacked in a column 600 wide: the header from 0 to 20, the list from 20 to
    // 320, the bottom strip from 320 to 340. The provider comes in by reference and the structure
    // by pointer, so both must outlive the bench; tests declare them before it.
    explicit ViewerBench(TableProvider& provider, TypedStructure* structure = nullptr)
        : host(700, 400),
          headerView(&viewer, nullptr, &host, 2, PaneRect{0, 0, 20, 600}, 0),
          list(&viewer, nullptr, &host, 3, 0, 20, 600, 300, 0),
          bottom(&viewer, nullptr, &host, 4, 0, 320, 600, 20, 0) {
        // Provider and structure are set before Open, so the viewer already has its data and field
        // types when it opens in the host with its panes.
        viewer.SetDataProvider(&provider, false);
        if (structure != nullptr)
            viewer.SetDataStructure(structure, false);
        viewer.Open(&host);
    }

    // The count comes back as a Pascal string: text[0] is the length and the characters start at
    // text[1], with no terminator to rely on. The bytes are kept in the viewer's own encoding,
    // where \x8E is an e with an acute accent, not in UTF-8.
    std::string CountText() {
        Str255 text{};
        bottom.GetCountText(text);
        return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
    }

    // Declaration order matters: the panes take the addresses of host and viewer, so those two are
    // built first and, as members are destroyed in reverse, go last.
    testing_views::PaneHost host;
    CountingViewer viewer;
    CountingHeaderView headerView;
    CommandList list;
    CPDataViewerBottomView bottom;
};

// Chosen so that sort orders disagree: two rows named Banane make a tie, the lower-case abricot
// comes after the capitals in text order, one flag is empty, and "1 000,1" is the largest amount
// but starts like the smallest. \x83 is a capital E with an acute accent in Mac Roman, which a
// search for plain letters must still find.
std::vector<std::vector<std::string>> Fruits() {
    // Name, flag, amount, date, second key.
    return {
        {"Banane", "Oui", "10", "05/03/2024", "b"},
        {"abricot", "", "3", "01/12/2023", "a"},
        {"Cerise", "Non", "1 000,1", "15/01/2024", "c"},
        {"Banane", "Non", "999,9", "02/03/2024", "a"},
        {"Datte", "Oui", "1,2", "28/02/2024", "\x83rable"},
    };
}

// One type for each column of Fruits, in the same order. A viewer given no structure compares
// these columns as text, so the tests of typed order must pass this one.
TypedStructure FruitTypes() {
    using namespace cp_field_type;
    return TypedStructure({kPString, kBoolean, kNumber, kDate, kPString});
}

// ---- Rows, sort and search -----------------------------------------------------------------------

TEST_F(DataViewerTest, RowsComeInTheOrderOfTheSortColumnsByTheirFieldType) {
    // Rows lists record indexes, counted from 1, in the order the viewer shows them: {2, 3} means
    // that the first line shows the provider's second record.
    TableProvider provider(Fruits());
    TypedStructure types = FruitTypes();
    ViewerBench bench(provider, &types);
    EXPECT_EQ(Rows(bench.viewer), (std::vector<unsigned int>{1, 2, 3, 4, 5})) << "no sort: the provider's order";

    // Column 0 stands for no column. With no second column, secondAscending still counts: it gives
    // the direction in which records that tie are ordered by index.
    struct Case {
        const char* what;
        std::int16_t column;
        bool ascending;
        std::int16_t second;
        bool secondAscending;
        std::vector<unsigned int> rows;
    };
    // Traced on Fruits: descending text gives abricot, Datte, Cerise, then both Bananes, so 2, 5,
    // 3 and a tie between 1 and 4. The second column holds "b" for 1 and "a" for 4, hence 4 before
    // 1. Amounts ascend 1,2 then 3, 10, 999,9 and 1 000,1, hence 5, 2, 1, 4, 3. Dates compare by
    // year first: 01/12/2023 leads, and 28/02/2024 precedes 02/03/2024, though their text would
    // say otherwise.
    const Case cases[] = {
        {"text descending, a tie by the second column", 1, false, 5, true, {2, 5, 3, 4, 1}},
        {"text descending, a tie by index", 1, false, 0, true, {2, 5, 3, 1, 4}},
        {"text descending, a tie by index descending", 1, false, 0, false, {2, 5, 3, 4, 1}},
        {"flags: Non and empty before Oui", 2, true, 0, true, {2, 3, 4, 1, 5}},
        {"amounts as numbers", 3, true, 0, true, {5, 2, 1, 4, 3}},
        {"amounts descending", 3, false, 0, true, {3, 4, 1, 2, 5}},
        {"dates by day", 4, true, 0, true, {2, 3, 5, 4, 1}},
        {"no primary column, descending", 0, false, 0, true, {5, 4, 3, 2, 1}},
    };
    for (const Case& c : cases) {
        bench.viewer.SetSort(c.column, c.ascending, c.second, c.secondAscending);
        EXPECT_EQ(Rows(bench.viewer), c.rows) << c.what;
    }
}

// CompareRows takes two record indexes, not line positions, and answers below zero when the first
// goes before the second. Values are compared by the column's type first; the cell text decides
// when the values are equal or when one of them is not a number.
TEST_F(DataViewerTest, ComparisonsFallBackToTheTextWhenValuesAreEqualOrDoNotRead) {
    TableProvider provider({{"10,0"}, {"10"}, {"abc"}, {"2"}});
    TypedStructure types({cp_field_type::kNumber});
    ViewerBench bench(provider, &types);
    bench.viewer.SetSort(1, true, 0, true);
    // "abc" reads as no number: against it, the text order ("1" and "2" before "a").
    EXPECT_LT(bench.viewer.CompareRows(4, 3), 0);
    EXPECT_LT(bench.viewer.CompareRows(2, 1), 0) << "equal values: \"10\" before \"10,0\"";
    EXPECT_LT(bench.viewer.CompareRows(4, 2), 0) << "2 before 10";

    // Without a structure every column compares as text.
    bench.viewer.SetDataStructure(nullptr, false);
    // The same pair as the check before, with the sign turned round. The new structure counts from
    // the next comparison on, with no further SetSort.
    EXPECT_GT(bench.viewer.CompareRows(4, 2), 0) << "\"2\" after \"10\"";
}

// Ties and size are both needed here: a sort that fetched cells inside its comparisons would read
// rows many times over, and a sort with its own idea of ties would disagree with CompareRows.
TEST_F(DataViewerTest, ASortReadsEachRowOnceAndOrdersAsTheComparisonDoes) {
    // Amounts with many ties, which the names break; 2,000 rows.
    std::vector<std::vector<std::string>> rows;
    // 7919 shares no factor with 2000, so i * 7919 % 2000 takes each value from 0 to 1999 once and
    // the names are all different. The amounts take just 37 values, 0,5 to 36,5, so each one is
    // shared by 54 or 55 rows.
    for (int i = 0; i < 2000; ++i)
        rows.push_back({"Tiers " + std::to_string((i * 7919) % 2000), "", std::to_string(i % 37) + ",5",
                        "01/01/2024", ""});
    TableProvider provider(rows);
    TypedStructure types = FruitTypes();
    ViewerBench bench(provider, &types);
    struct Case {
        const char* what;
        std::int16_t column;
        bool ascending;
        std::int16_t second;
    };
    const Case cases[] = {
        {"amounts, then names", 3, true, 1},
        {"amounts descending", 3, false, 0},
        {"names", 1, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set back to zero for each case, so the count covers this SetSort alone and not the
        // opening of the viewer or the case before.
        provider.loads = 0;
        bench.viewer.SetSort(c.column, c.ascending, c.second, true);
        EXPECT_EQ(provider.loads, 2000) << "one reading per row";
        const std::vector<unsigned int> sorted = Rows(bench.viewer);
        ASSERT_EQ(sorted.size(), 2000u);
        // Each neighbour must be strictly before the next, which proves the order of the whole
        // list and also that no two records compare as equal: the second column or, failing that,
        // a fixed tie-break separates them.
        for (std::size_t i = 1; i < sorted.size(); ++i)
            ASSERT_LT(bench.viewer.CompareRows(sorted[i - 1], sorted[i]), 0) << "rows " << i << " and " << i + 1;
    }
}

TEST_F(DataViewerTest, SortKeepsTheSelectedRecordsAndTellsThePanes) {
    TableProvider provider(Fruits());
    TypedStructure types = FruitTypes();
    ViewerBench bench(provider, &types);
    Select(bench.viewer, {2, 4});
    struct Listener : CPListener {
        void ListenToMessage(CPBroadcaster&, OSType kind, std::int32_t number, void* parameter) override {
            // The parameter is an untyped pointer whose meaning depends on kind and number, so
            // both are tested before it is read as the 16-bit number of the new sort column.
            if (kind == cp_datv_message::kKind && number == cp_datv_message::kSortChanged)
                columns.push_back(*static_cast<std::int16_t*>(parameter));
        }
        std::vector<std::int16_t> columns;
    } listener;
    bench.viewer.AddListener(&listener);
    bench.viewer.SetSort(3, true, 0, true);
    EXPECT_EQ(Selected(bench.viewer), (std::vector<unsigned int>{2, 4})) << "rows 2 and 4 now";
    bench.viewer.SetSort(1, false, 0, true);
    EXPECT_EQ(Selected(bench.viewer), (std::vector<unsigned int>{2, 4}));
    EXPECT_EQ(listener.columns, (std::vector<std::int16_t>{3, 1}));
}

// Matching ignores case and accents, looks at the cells of each column and accepts a match only at
// a cell's start. "abricotiers" finds nothing: a cell that is itself the beginning of the text,
// like abricot, does not count.
TEST_F(DataViewerTest, FindKeepsRecordsWithACellStartingWithTheText) {
    TableProvider provider(Fruits());
    ViewerBench bench(provider);
    struct Case {
        const char* text;
        std::vector<unsigned int> rows;
    };
    const Case cases[] = {
        {"ban", {1, 4}},
        {"BAN", {1, 4}},
        {"era", {5}},
        {"NON", {3, 4}},
        {"1 0", {3}},
        {"abricotiers", {}},
    };
    bool enabled = false;
    bool marked = false;
    for (const Case& c : cases) {
        // Each search starts again from all the records, not from the last result: "era" finds
        // record 5 just after "BAN" had left only 1 and 4 shown.
        bench.viewer.Find(P(c.text));
        EXPECT_EQ(Rows(bench.viewer), c.rows) << c.text;
        // Showing all is offered after any of these searches, even one that leaves no rows;
        // otherwise the user would have no command to get back from an empty list.
        ASSERT_TRUE(bench.viewer.ValidateCommand(kShowAll, enabled, marked));
        EXPECT_TRUE(enabled) << c.text;
    }
    ASSERT_TRUE(bench.viewer.ProcessCommand(kShowAll));
    EXPECT_EQ(Rows(bench.viewer), (std::vector<unsigned int>{1, 2, 3, 4, 5}));
    ASSERT_TRUE(bench.viewer.ValidateCommand(kShowAll, enabled, marked));
    EXPECT_FALSE(enabled) << "every record shown";
    EXPECT_EQ(bench.list.GetLineCount(), 5);
}

// Valid rows run from 1 to the number of rows, so with five records both 0 and 6 throw. Despite
// its name, GetRecordIDAt gives the record's index in the provider, 5 here, and not an ID such as
// 105.
TEST_F(DataViewerTest, ABadRowThrowsAndTheProviderNamesTheWindow) {
    TableProvider provider(Fruits());
    ViewerBench bench(provider);
    EXPECT_EQ(bench.viewer.GetRecordIDAt(5), 5u);
    try {
        bench.viewer.GetRecordIDAt(6);
        FAIL() << "no exception";
    } catch (const CPException& e) {
        EXPECT_EQ(e.GetCode(), 7);
    }
    EXPECT_THROW(bench.viewer.GetRecordIDAt(0), CPException);
}

// ---- Following the provider ----------------------------------------------------------------------

TEST_F(DataViewerTest, AnAddedRecordKeepsTheSelectionOnTheSameRecord) {
    TableProvider provider({{"A"}, {"B"}, {"C"}});
    ViewerBench bench(provider);
    Select(bench.viewer, {2});
    // Z goes in at index 1 and pushes the others down: A, B, C become 2, 3, 4. A selection kept as
    // bare indexes would now point at A, so the viewer has to shift it with the insertion.
    provider.Insert(1, {"Z"});
    EXPECT_EQ(Rows(bench.viewer), (std::vector<unsigned int>{1, 2, 3, 4}));
    EXPECT_EQ(Selected(bench.viewer), std::vector<unsigned int>{3}) << "record B is index 3 now";
    EXPECT_EQ(bench.list.GetLineCount(), 4);

    // While "Nouveau…" runs, the new record's row alone is selected.
    ASSERT_TRUE(bench.viewer.ProcessCommand(kNew));
    EXPECT_EQ(Selected(bench.viewer), std::vector<unsigned int>{1});
    EXPECT_EQ(Rows(bench.viewer).size(), 5u);

    // Sorted, the new record goes to its place.
    bench.viewer.SetSort(1, true, 0, true);
    // Index 6 puts Bb last in the provider, after Nouveau, Z, A, B and C. On screen it must still
    // land between B and C, since the sort set just before applies to later arrivals too.
    provider.Insert(6, {"Bb"});
    std::vector<std::string> names;
    // Rows counts from 1 while the records vector counts from 0, hence the minus one.
    for (unsigned int index : Rows(bench.viewer))
        names.push_back(provider.records[index - 1][0]);
    EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "Bb", "C", "Nouveau", "Z"}));
}

TEST_F(DataViewerTest, ARemovedRecordKeepsTheSelectionOnTheSameRecord) {
    TableProvider provider({{"A"}, {"B"}, {"C"}, {"D"}});
    ViewerBench bench(provider);
    Select(bench.viewer, {3});
    provider.Remove(2);
    EXPECT_EQ(Rows(bench.viewer), (std::vector<unsigned int>{1, 2, 3}));
    EXPECT_EQ(Selected(bench.viewer), std::vector<unsigned int>{2}) << "record C is index 2 now";

    // While "Supprimer" runs, nothing stays selected.
    Select(bench.viewer, {1, 3});
    testing_prompts::ScriptedPrompts prompts;
    prompts.ExpectAlert(kDeleteQuestion, 1);
    ASSERT_TRUE(bench.viewer.ProcessCommand(kDelete));
    EXPECT_EQ(provider.log, (std::vector<std::string>{"delete 101", "delete 104"}));
    EXPECT_EQ(Rows(bench.viewer), std::vector<unsigned int>{1});
    EXPECT_TRUE(Selected(bench.viewer).empty());
}

// A move in the provider changes the screen only if its order is what is shown: with no sort
// column, or when sorted on kSortColumnID. Under another sort the lines stay where they are, so a
// redraw would be wasted.
TEST_F(DataViewerTest, ReorderingRedrawsOnlyWhenShownInTheProvidersOrder) {
    TableProvider provider(Fruits());
    ViewerBench bench(provider);
    struct Case {
        std::int16_t column;
        int redraws;
    };
    const Case cases[] = {{0, 1}, {CPDataViewerDataProvider::kSortColumnID, 1}, {1, 0}, {3, 0}};
    for (const Case& c : cases) {
        bench.viewer.SetSort(c.column, true, 0, true);
        // Cleared after SetSort so that only the redraws caused by the broadcast are counted.
        bench.viewer.redraws = 0;
        std::int16_t move[2] = {1, 3};
        provider.BroadcastMessage(cp_datp_message::kKind, cp_datp_message::kMoved, move);
        EXPECT_EQ(bench.viewer.redraws, c.redraws) << c.column;
    }
    // Another provider's messages are not heard.
    TableProvider other(Fruits());
    bench.viewer.SetSort(0, true, 0, true);
    bench.viewer.redraws = 0;
    other.BroadcastMessage(cp_datp_message::kKind, cp_datp_message::kSorted, nullptr);
    EXPECT_EQ(bench.viewer.redraws, 0);
}

// The two appends arrive between kBeginChanges and kEndChanges, which must be sent as a pair
// around them. The rows are read after the closing message, when both new records must be there
// and the list's line count must agree.
TEST_F(DataViewerTest, ABatchOfChangesRebuildsTheRowsOnceAtItsEnd) {
    TableProvider provider({{"A"}, {"B"}});
    ViewerBench bench(provider);
    provider.BroadcastMessage(cp_datp_message::kKind, cp_datp_message::kBeginChanges, nullptr);
    provider.Append({"C"});
    provider.Append({"D"});
    provider.BroadcastMessage(cp_datp_message::kKind, cp_datp_message::kEndChanges, nullptr);
    EXPECT_EQ(Rows(bench.viewer), (std::vector<unsigned int>{1, 2, 3, 4}));
    EXPECT_EQ(bench.list.GetLineCount(), 4);
    provider.BroadcastMessage(cp_datp_message::kKind, cp_datp_message::kAllChanged, nullptr);
    // kAllChanged leaves the viewer with no rows at all, although the provider still holds its
    // four records: what was loaded is dropped, not read again on the spot.
    EXPECT_TRUE(Rows(bench.viewer).empty());
    EXPECT_EQ(bench.list.GetLineCount(), 0);
}

// ---- Commands ------------------------------------------------------------------------------------

TEST_F(DataViewerTest, CommandsAreEnabledBySelectionAndProvider) {
    TableProvider provider(Fruits());
    ViewerBench bench(provider);
    // Each row gives the expected answer without and then with a selected record. Editing,
    // deleting, copying and deselecting need a selection; creating, pasting, sorting and selecting
    // all do not.
    struct Case {
        std::int32_t command;
        bool withoutSelection;
        bool withSelection;
    };
    const Case cases[] = {
        {kNew, true, true},         {kEdit, false, true},      {kDelete, false, true}, {kDuplicate, false, false},
        {kRename, false, false},    {kSortAlphabetically, true, true}, {kShowAll, false, false},
        {kCopy, false, true},       {kPaste, true, true},      {kClear, false, false}, {kImport, false, false},
        {kExport, false, false},    {kSelectAll, true, true},  {kSelectNone, false, true},
    };
    for (const bool selection : {false, true}) {
        Select(bench.viewer, selection ? std::vector<unsigned int>{2} : std::vector<unsigned int>{});
        for (const Case& c : cases) {
            // Starts as the opposite of the answer expected without a selection, so in that pass a
            // viewer that left the variable untouched would fail.
            bool enabled = !c.withoutSelection;
            bool marked = true;
            ASSERT_TRUE(bench.viewer.ValidateCommand(c.command, enabled, marked)) << c.command;
            EXPECT_EQ(enabled, selection ? c.withSelection : c.withoutSelection) << c.command << " " << selection;
        }
    }
    // Print and page setup go to the printable owner; 956 is not the viewer's.
    bool enabled = false;
    bool marked = false;
    EXPECT_TRUE(bench.viewer.ValidateCommand(print_command::kPrint, enabled, marked));
    EXPECT_TRUE(enabled);
    // False here means that the command is not the viewer's to answer, which is a different thing
    // from a known command reported as disabled.
    EXPECT_FALSE(bench.viewer.ValidateCommand(956, enabled, marked));

    // Without a provider the table is not consulted.
    CPDataViewer bare(nullptr);
    EXPECT_FALSE(bare.ValidateCommand(kNew, enabled, marked));
    EXPECT_FALSE(bare.ProcessCommand(kSelectAll));
}

// The questions are answered in the order queued. Declining must leave no trace: the provider's
// log stays empty and the two records stay selected.
TEST_F(DataViewerTest, DeletingAndSortingAskFirst) {
    TableProvider provider(Fruits());
    ViewerBench bench(provider);
    testing_prompts::ScriptedPrompts prompts;

    // Declined: nothing deleted, nothing sorted.
    Select(bench.viewer, {1, 2});
    prompts.ExpectAlert(kDeleteQuestion, 2).ExpectAlert(kSortQuestion, 2);
    ASSERT_TRUE(bench.viewer.ProcessCommand(kDelete));
    ASSERT_TRUE(bench.viewer.ProcessCommand(kSortAlphabetically));
    EXPECT_TRUE(provider.log.empty());
    EXPECT_EQ(Selected(bench.viewer), (std::vector<unsigned int>{1, 2}));

    // Confirmed: the user's order, ascending, then the provider sorts.
    prompts.ExpectAlert(kSortQuestion, 1);
    // A sort that differs from the expected result in column, directions and second column, so the
    // checks below show that the command replaces the whole sort state and not just the column.
    bench.viewer.SetSort(1, false, 3, false);
    ASSERT_TRUE(bench.viewer.ProcessCommand(kSortAlphabetically));
    EXPECT_EQ(provider.log, std::vector<std::string>{"sort"});
    std::int16_t column = 0;
    bool ascending = false;
    std::int16_t second = 0;
    bool secondAscending = false;
    bench.viewer.GetSortState(column, ascending, second, secondAscending);
    EXPECT_EQ(column, CPDataViewerDataProvider::kSortColumnID);
    EXPECT_TRUE(ascending);
    EXPECT_EQ(second, 0);
    EXPECT_TRUE(secondAscending);
}

// Record 102 refuses both operations. Editing opens records one after another and gives up at the
// first refusal, so 103 is never asked; deleting carries on, so 103 goes although 102 stays. A
// refused attempt is logged as well, which is why 102 appears in both logs.
TEST_F(DataViewerTest, EditingStopsAtARefusalWhileDeletingGoesThroughEveryRecord) {
    TableProvider provider(Fruits());
    ViewerBench bench(provider);
    provider.refused = {102};
    Select(bench.viewer, {1, 2, 3});
    ASSERT_TRUE(bench.viewer.ProcessCommand(kEdit));
    EXPECT_EQ(provider.log, (std::vector<std::string>{"edit 101", "edit 102"}));

    provider.log.clear();
    Select(bench.viewer, {1, 2, 3});
    testing_prompts::ScriptedPrompts prompts;
    prompts.ExpectAlert(kDeleteQuestion, 1);
    ASSERT_TRUE(bench.viewer.ProcessCommand(kDelete));
    EXPECT_EQ(provider.log, (std::vector<std::string>{"delete 101", "delete 102", "delete 103"}));
    // 101 and 103 are gone, 102 was refused and 104 and 105 were not selected. The three records
    // left are numbered 1 to 3 again in the rows.
    EXPECT_EQ(provider.recordIDs, (std::vector<std::int64_t>{102, 104, 105}));
    EXPECT_EQ(Rows(bench.viewer), (std::vector<unsigned int>{1, 2, 3}));
    EXPECT_EQ(bench.viewer.GetCurrentCommand(), 0) << "the running command is put back";

    // An empty list of records gives false from both calls, so a caller can tell that nothing was
    // done.
    CPRecordIDs none(4);
    EXPECT_FALSE(bench.viewer.EditRecords(none));
    EXPECT_FALSE(bench.viewer.DeleteRecords(none));
}

// HandleKeyCommand returns whether the key belongs to the viewer, not whether something happened:
// 8 deletes, 13 and 3 edit, and all three are taken even when their command is disabled.
TEST_F(DataViewerTest, KeysRunTheirCommandsOnlyWhenEnabled) {
    TableProvider provider(Fruits());
    ViewerBench bench(provider);
    // No selection: Delete and Return do nothing (no question, no edit), yet are taken.
    EXPECT_TRUE(bench.viewer.HandleKeyCommand(8, 0));
    EXPECT_TRUE(bench.viewer.HandleKeyCommand(13, 0));
    EXPECT_FALSE(bench.viewer.HandleKeyCommand('a', 0));
    EXPECT_TRUE(provider.log.empty());

    Select(bench.viewer, {4});
    EXPECT_TRUE(bench.viewer.HandleKeyCommand(3, 0));
    EXPECT_EQ(provider.log, std::vector<std::string>{"edit 104"});

    testing_prompts::ScriptedPrompts prompts;
    // The list's own keys go through its own validation: Return is left to the window; Delete
    // that the list does not take goes to the viewer, which asks before deleting.
    struct Case {
        unsigned char key;
        bool enables;
        bool taken;
        std::vector<std::int32_t> commands;
        bool viewerAsks;
    };
    // For 13 and 3 the list runs its edit command when enabled but still answers false, so the key
    // goes on to the window. For 8 the list answers true either way: when enabled it runs its own
    // delete, otherwise the viewer takes the key. The viewer's delete is enabled because record 4
    // is still selected from above.
    const Case cases[] = {
        {13, false, false, {}, false}, {13, true, false, {kEdit}, false},  {3, true, false, {kEdit}, false},
        {8, false, true, {}, true},    {8, true, true, {kDelete}, false}, {'x', true, false, {}, false},
    };
    for (const Case& c : cases) {
        bench.list.commands.clear();
        // Set before the key is sent, because HandleKey consults the list's ValidateCommand to
        // decide whether to run the command.
        bench.list.enables = c.enables;
        if (c.viewerAsks)
            prompts.ExpectAlert(kDeleteQuestion, 2);
        EXPECT_EQ(bench.list.HandleKey(c.key, 0), c.taken) << int(c.key);
        EXPECT_EQ(bench.list.commands, c.commands) << int(c.key);
    }
    EXPECT_EQ(provider.log, std::vector<std::string>{"edit 104"}) << "the deletion refused";
}

// ---- Panes ---------------------------------------------------------------------------------------

TEST_F(DataViewerTest, TheBottomStripCountsLinesAndSelection) {
    // As in the question texts, the literal is cut before the final e, a hexadecimal digit that
    // the escape \x8E would otherwise take in.
    const std::string singular = "1 ligne, 0 s\x8Electionn\x8E" "e";
    TableProvider one({{"A"}});
    ViewerBench bench(one);
    EXPECT_EQ(bench.CountText(), singular);

    // Zero lines take the singular, as French does: "0 ligne". The plural and the "(s)" appear
    // with the five lines below.
    TableProvider none({});
    ViewerBench empty(none);
    EXPECT_EQ(empty.CountText(), "0 ligne, 0 s\x8Electionn\x8E" "e");

    TableProvider five(Fruits());
    ViewerBench full(five);
    Select(full.viewer, {2, 5});
    EXPECT_EQ(full.CountText(), "5 lignes, 2 s\x8Electionn\x8E" "e(s)");

    testing_views::RecordingContext context;
    CPQuartzGraphicEnv env(&context, Rect{0, 0, 20, 600}, true);
    // GetCountText gives the strip's own bytes, but what reaches the drawing context is UTF-8: the
    // single byte \x8E has become \xC3\xA9. The whole line goes out in one ShowText call.
    full.bottom.Draw(&env, PaneRect{0, 0, 20, 600}, PaneRect{0, 0, 20, 600});
    const auto shown = context.Named("ShowText");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "5 lignes, 2 s\xC3\xA9lectionn\xC3\xA9" "e(s)");
    EXPECT_EQ(shown[0].numbers[0], 6);
    EXPECT_EQ(shown[0].numbers[3], 10);
}

// Screen titles have a fixed size because their band has a fixed height, 20 in this bench, while
// the rows grow with the chosen size: 14 points give lines of 19. On paper the titles take the
// size of the rows.
TEST_F(DataViewerTest, ColumnTitlesStayAtTwelvePointsOnScreenButFollowTheRowsInPrint) {
    TableProvider provider(Fruits());
    ViewerBench bench(provider);
    bench.viewer.SetFontSize(14);
    EXPECT_EQ(bench.list.GetLineHeight(), 19);

    // Uses a new recording context for each call, so the sizes gathered come from one drawing
    // only. numbers[3] of a ShowText call is the text size.
    auto titleSizes = [&](bool print) {
        testing_views::RecordingContext context;
        CPQuartzGraphicEnv env(&context, Rect{0, 0, 20, 600}, true);
        if (print)
            bench.headerView.PrintHeader(nullptr, nullptr, &env, Rect{0, 0, 20, 600});
        else
            bench.headerView.Draw(&env, PaneRect{0, 0, 20, 600}, PaneRect{0, 0, 20, 600});
        std::vector<double> sizes;
        for (const auto& call : context.Named("ShowText"))
            sizes.push_back(call.numbers[3]);
        return sizes;
    };
    const std::vector<double> screen = titleSizes(false);
    // Without this check a header that drew nothing would pass, since the loop over its sizes
    // would have nothing to test.
    ASSERT_FALSE(screen.empty());
    for (double size : screen)
        EXPECT_EQ(size, 12);
    const std::vector<double> print = titleSizes(true);
    ASSERT_FALSE(print.empty());
    for (double size : print)
        EXPECT_EQ(size, 14);

    testing_views::RecordingContext context;
    CPQuartzGraphicEnv env(&context, Rect{0, 0, 20, 600}, true);
    // A cell is drawn outside a full redraw by making the calls in the order of a line: begin the
    // line, prepare the drawing, then draw the cell. The text recorded must be at the rows' 14
    // points.
    bench.list.BeginDrawLine(1);
    bench.list.PrepareLineDrawing(&env, 1);
    bench.list.DrawCell(&env, 1, 1, Rect{0, 0, 20, 200}, 0, false);
    ASSERT_EQ(context.Named("ShowText").size(), 1u);
    EXPECT_EQ(context.Named("ShowText")[0].text, "Banane");
    EXPECT_EQ(context.Named("ShowText")[0].numbers[3], 14);
}

// The header keeps what the user changes: hidden columns, widths and the list's font size. The
// test changes one of each through the menu or the header, then checks that restoring the layout
// brings back the hidden column and drops the changed width.
TEST_F(DataViewerTest, ThePresentationMenuTogglesColumnsAndRestoresTheOriginalLayout) {
    TableProvider provider({{"Pomme", "x", "2"}}, {"Nom", "", "Prix"});
    ViewerBench bench(provider);
    CPDataViewerDisplayView display(&bench.viewer, 5);
    CPDataViewerHeader* header = bench.viewer.GetHeader();
    const std::int16_t prix = header->FindColumnByID(3);
    ASSERT_GT(prix, 0);
    ASSERT_TRUE(header->IsColumnVisible(prix));

    auto choose = [&](const std::string& title, std::vector<std::string>* listed = nullptr,
                      const std::string& inSubMenu = {}) {
        // The chooser is set up before the click because the menu runs inside display.Click: the
        // callback has to find the popup and press its keys while that call is still waiting. An
        // ASSERT in here leaves only the callback, not the test, so Acted is checked after the
        // click.
        testing_views::PopupChooser chooser([&](QWidget* popup) {
            auto* menu = qobject_cast<QMenu*>(popup);
            ASSERT_NE(menu, nullptr);
            QAction* chosen = nullptr;
            for (QAction* action : menu->actions()) {
                if (listed != nullptr)
                    listed->push_back(action->isSeparator() ? "-" : action->text().toStdString());
                if (action->text().toStdString() == title)
                    chosen = action;
            }
            // A title that is not in the menu is dismissed with Escape, so that the popup does not
            // stay open and hold up the click.
            if (chosen == nullptr) {
                QTest::keyClick(menu, Qt::Key_Escape);
                return;
            }
            menu->setActiveAction(chosen);
            if (inSubMenu.empty()) {
                QTest::keyClick(menu, Qt::Key_Return);
                return;
            }
            // The Right key opens the submenu of the active item. Its entry is then made active
            // and chosen with Return, as a user at the keyboard would do.
            QTest::keyClick(menu, Qt::Key_Right);
            QMenu* sub = chosen->menu();
            ASSERT_NE(sub, nullptr);
            for (QAction* action : sub->actions())
                if (action->text().toStdString() == inSubMenu)
                    sub->setActiveAction(action);
            QTest::keyClick(sub, Qt::Key_Return);
        });
        testing_views::RecordingContext context;
        CPQuartzGraphicEnv env(&context, Rect{0, 0, 16, 16}, true);
        EXPECT_FALSE(display.Click(&env, PanePoint{4, 4}, 1, 1, 0));
        EXPECT_TRUE(chooser.Acted());
    };

    std::vector<std::string> listed;
    choose("Prix", &listed);
    EXPECT_EQ(listed, (std::vector<std::string>{"Nom", "Prix", "-", "Police", "Taille", "-",
                                                "Pr\xC3\xA9sentation d'origine"}))
        << "the untitled column is not offered";
    EXPECT_FALSE(header->IsColumnVisible(prix));
    // Gives the first column a width of the user's own, so that restoring the layout has a width
    // to undo as well as a hidden column.
    header->SetColumnWidth(header->FindColumnByID(1), 150);

    // The size chosen in "Taille" becomes the rows' size, kept in the header.
    choose("Taille", nullptr, "14");
    EXPECT_EQ(bench.viewer.GetFontSize(), 14);
    EXPECT_EQ(bench.list.GetLineHeight(), 19);
    EXPECT_EQ(header->GetListFontSize(0), 14);

    choose("Pr\xC3\xA9sentation d'origine");
    // The column is looked up again by its ID: prix was its position before the layout was
    // restored, and a position is not a lasting name for a column.
    ASSERT_GT(header->FindColumnByID(3), 0);
    EXPECT_TRUE(header->IsColumnVisible(header->FindColumnByID(3)));
    std::int16_t id = 0;
    bool visible = false;
    std::uint16_t width = 0;
    std::uint16_t style = 0;
    ASSERT_TRUE(header->GetColumnWidthInfo(header->FindColumnByID(1), id, visible, width, style));
    EXPECT_NE(width, 150) << "the provider's widths again";
}

// Cells of the column whose ID is kSortColumnID are drawn as a filled shape with a number in it.
// The cell text has leading zeros, "007", but the badge shows "7".
TEST_F(DataViewerTest, TheUsersOrderShowsAsBadges) {
    TableProvider provider({{"A", "001"}, {"B", "002"}, {"C", "007"}}, {"Nom", "Tri"});
    // Gives the second column, Tri, the special ID; the badge is tied to this ID and not to the
    // column's title or place.
    provider.ids = {1, CPDataViewerDataProvider::kSortColumnID};
    ViewerBench bench(provider);
    auto badge = [&](std::int32_t line) {
        testing_views::RecordingContext context;
        CPQuartzGraphicEnv env(&context, Rect{0, 0, 20, 600}, true);
        bench.list.DrawCell(&env, line, CPDataViewerDataProvider::kSortColumnID, Rect{0, 10, 20, 50}, 2, false);
        std::vector<double> fill;
        // Fill colours are set several times while a cell is drawn. Keeping the latest one and
        // stopping at the first FillPath gives the colour that path was filled with, not one set
        // later for the text.
        for (const auto& call : context.Calls()) {
            if (call.name == "SetFillColor")
                fill = call.numbers;
            if (call.name == "FillPath")
                break;
        }
        const auto shown = context.Named("ShowText");
        return std::make_pair(fill.empty() ? 0.0 : fill[0], shown.empty() ? std::string() : shown[0].text);
    };
    // Colour components are 16-bit values turned into fractions: 0x9999 is about 0.6 and 0xDDDD
    // about 0.867. The tolerance of 0.001 absorbs the difference between dividing by 65536 and by
    // 65535.
    const double dark = 0x9999 / 65536.0;
    const double light = 0xDDDD / 65536.0;
    EXPECT_NEAR(badge(3).first, light, 1e-3);
    EXPECT_EQ(badge(3).second, "7");
    // The badge is dark only while the list is sorted ascending on this column, the state in which
    // rows can be moved by hand. It is light with no sort, as above, and with the descending sort
    // below.
    bench.viewer.SetSort(CPDataViewerDataProvider::kSortColumnID, true, 0, true);
    EXPECT_NEAR(badge(1).first, dark, 1e-3);
    EXPECT_EQ(badge(1).second, "1");
    bench.viewer.SetSort(CPDataViewerDataProvider::kSortColumnID, false, 0, true);
    EXPECT_NEAR(badge(1).first, light, 1e-3);
}

// Moving a line sets the user's order, so it makes sense only when that order is on screen from
// first to last. In any other state the list beeps once and the provider is not asked. Even the
// provider's own order, column 0, refuses.
TEST_F(DataViewerTest, RowsMoveOnlyWhileSortedOnTheUsersOrderAscending) {
    TableProvider provider({{"A"}, {"B"}, {"C"}});
    ViewerBench bench(provider);
    int beeps = 0;
    platform::SetAlertSoundSink([&] { ++beeps; });
    struct Case {
        std::int16_t column;
        bool ascending;
        bool moves;
    };
    const Case cases[] = {
        {0, true, false},
        {1, true, false},
        {CPDataViewerDataProvider::kSortColumnID, false, false},
        {CPDataViewerDataProvider::kSortColumnID, true, true},
    };
    for (const Case& c : cases) {
        provider.log.clear();
        beeps = 0;
        bench.viewer.SetSort(c.column, c.ascending, 0, true);
        bench.list.MoveLine(0, 2);
        EXPECT_EQ(provider.log, c.moves ? std::vector<std::string>{"move 0 2"} : std::vector<std::string>{})
            << c.column;
        EXPECT_EQ(beeps, c.moves ? 0 : 1) << c.column;
    }
    // The sink refers to the local variable beeps, so it must be removed before the test returns.
    // The loop uses EXPECT and not ASSERT, so a failed case still reaches this line.
    platform::SetAlertSoundSink(nullptr);
}

TEST_F(DataViewerTest, ClicksReachTheProviderAndADoubleClickEdits) {
    TableProvider provider(Fruits());
    ViewerBench bench(provider);
    bench.viewer.SetSort(0, false, 0, true);
    Select(bench.viewer, {4});
    bench.list.HandleClick(0, Point{5, 5}, true, 0);
    EXPECT_EQ(provider.log, (std::vector<std::string>{"double click 5", "edit 104"}));
    provider.log.clear();
    provider.takesClicks = true;
    bench.list.HandleClick(0, Point{5, 5}, true, 0);
    EXPECT_EQ(provider.log, std::vector<std::string>{"double click 5"});
    provider.log.clear();
    EXPECT_FALSE(bench.list.HandleClick(9, Point{5, 5}, true, 0)) << "below the last row";
    EXPECT_TRUE(provider.log.empty());
}

// Despite its name, IsDragFromSelf answers whether the list could use the drag: it must carry TEXT
// bytes or a file of type TEXT, and the provider must be willing. AcceptsDrop then reads the text
// and hands it to the provider.
TEST_F(DataViewerTest, DropsOfTextReachTheProviderAndTheSelectionIsDraggedAsText) {
    // A list whose drag items carry the bytes the test gives.
    class DropList : public CPDataViewerListView {
    public:
        using CPDataViewerListView::CPDataViewerListView;
        // An unset text plays a drag without the TEXT flavor, which is why text is optional: an
        // empty string would still count as present. ReadFlavorToStream uses text without testing
        // it, so it may run only after this has answered true.
        bool GetFlavorDataSize(CPDragRef, CPDragItemRef, OSType type, std::uint32_t& size) override {
            if (type != FourCC("TEXT") || !text)
                return false;
            size = static_cast<std::uint32_t>(text->size());
            return true;
        }
        bool ReadFlavorToStream(CPDragRef, CPDragItemRef, OSType, CPStream& stream) override {
            std::uint32_t length = static_cast<std::uint32_t>(text->size());
            stream.Write(text->data(), length);
            return true;
        }
        bool FindFileFlavor(CPDragRef, CPDragItemRef, OSType& creator, OSType& type) override {
            creator = 0;
            type = fileType;
            return fileType != 0;
        }
        // Copies the block's bytes at once, with the length from the handle, because the block has
        // no terminator and need not outlive the call.
        void AddDragFlavorFromBlock(CPDragItemRef, OSType flavor, Handle block) override {
            added = std::string(reinterpret_cast<const char*>(platform::HandleData(block)),
                                platform::GetHandleSize(block));
            addedFlavor = flavor;
        }
        std::optional<std::string> text;
        OSType fileType = 0;
        std::string added;
        OSType addedFlavor = 0;
    };
    TableProvider provider(Fruits());
    testing_views::PaneHost host(700, 400);
    CPDataViewer viewer(nullptr);
    DropList list(&viewer, nullptr, &host, 3, 0, 20, 600, 300, 0);
    viewer.SetDataProvider(&provider, false);
    viewer.Open(&host);

    list.text = "Kiwi\r";
    EXPECT_TRUE(list.IsDragFromSelf(nullptr, 1));
    EXPECT_TRUE(list.AcceptsDrop(nullptr, 1));
    EXPECT_EQ(provider.log, std::vector<std::string>{"read Kiwi\r as TEXT"});

    list.text.reset();
    list.fileType = FourCC("PDF ");
    EXPECT_FALSE(list.IsDragFromSelf(nullptr, 1));
    EXPECT_FALSE(list.AcceptsDrop(nullptr, 1));
    list.fileType = FourCC("TEXT");
    EXPECT_TRUE(list.IsDragFromSelf(nullptr, 1));

    // A provider that refuses makes the list refuse too, even though the drag now carries the same
    // text that was accepted at the start.
    provider.can = false;
    list.text = "Kiwi\r";
    EXPECT_FALSE(list.IsDragFromSelf(nullptr, 1));
    EXPECT_FALSE(list.AcceptsDrop(nullptr, 1));

    // The dragged text has one line for each selected record, in order, ended by a carriage
    // return. Record 2 lies between the two and must not be included.
    Select(viewer, {1, 3});
    list.AddSelectionToDrag(nullptr, 1);
    EXPECT_EQ(list.added, "Banane\rCerise\r");
    EXPECT_EQ(list.addedFlavor, FourCC("TEXT"));
}

// Goes through real Qt drop events, unlike the test before, which calls the list's methods
// directly. What reaches the provider is the content of the file, not its path.
TEST_F(DataViewerTest, ATextFileDroppedOnTheTableIsReadAndOtherFilesAreRefused) {
    testing_files::TempFolder folder;
    const std::string text = folder / "fruits.csv";
    const std::string other = folder / "fruits.pdf";
    testing_files::WriteFileText(text, "Kiwi\r");
    testing_files::WriteFileText(other, "%PDF-1.4");
    TableProvider provider(Fruits());
    testing_views::PaneHost host(700, 400);
    CPDataViewer viewer(nullptr);
    CPDataViewerListView list(&viewer, nullptr, &host, 3, 0, 20, 600, 300, 0);
    viewer.SetDataProvider(&provider, false);
    viewer.Open(&host);
    // Qt item views receive drag and drop events on their viewport, so the drop is aimed there and
    // not at the table itself.
    QWidget* table = list.GetListController()->GetTableView()->viewport();

    // IgnoreAction is what Qt reports for a drop nobody accepted; CopyAction below shows that the
    // table took the file.
    EXPECT_EQ(testing_views::DropFiles(table, QPoint(20, 20), {QString::fromStdString(other)}), Qt::IgnoreAction);
    EXPECT_TRUE(provider.log.empty());
    EXPECT_EQ(testing_views::DropFiles(table, QPoint(20, 20), {QString::fromStdString(text)}), Qt::CopyAction);
    EXPECT_EQ(provider.log, std::vector<std::string>{"read Kiwi\r as TEXT"});
}

// ---- Printing ------------------------------------------------------------------------------------

TEST_F(DataViewerTest, PagesHoldWholeRowsOfTheListsLineHeight) {
    struct Case {
        const char* what;
        std::size_t records;
        std::int16_t pageHeight;
        std::vector<std::pair<int, int>> pages;
    };
    // At 270 high, ten rows of 22 and the header band of 22 use 242; the 28 left over are not
    // given to an eleventh row. So 25 records make pages of 10, 10 and 5, and 20 records exactly
    // two pages with no blank third. At 30 high no whole row fits under the band, yet each page
    // still takes one row, or paging would never advance. {1, 0} is an empty range: last below
    // first.
    const Case cases[] = {
        {"25 rows, 10 a page", 25, 270, {{1, 10}, {11, 20}, {21, 25}}},
        {"20 rows", 20, 270, {{1, 10}, {11, 20}}},
        {"no rows: a page for the title and the column titles", 0, 270, {{1, 0}}},
        {"a page too small for a line", 3, 30, {{1, 1}, {2, 2}, {3, 3}}},
    };
    for (const Case& c : cases) {
        std::vector<std::vector<std::string>> records;
        for (std::size_t i = 0; i < c.records; ++i)
            records.push_back({"Ligne " + std::to_string(i + 1)});
        TableProvider provider(records);
        ViewerBench bench(provider);
        // Lines of 20: printed 22 high under a header band of 22.
        bench.list.SetLineHeight(20);
        // The three outputs start at values that none of the cases expects, so a result left
        // unwritten shows up as a failure.
        std::uint16_t first = 0;
        std::uint16_t last = 9;
        bool flag = true;
        // Must come before GetPageInfos, which is given only a page number: the height that
        // decides how many rows a page holds is passed here. Pages are numbered from 1.
        bench.viewer.GetPageRange(Rect{0, 0, c.pageHeight, 500}, first, last, flag);
        EXPECT_EQ(first, 1) << c.what;
        EXPECT_FALSE(flag) << c.what;
        ASSERT_EQ(last, c.pages.size()) << c.what;
        for (std::size_t p = 0; p < c.pages.size(); ++p) {
            const CPDataViewerPageInfos infos = bench.viewer.GetPageInfos(static_cast<std::uint32_t>(p + 1));
            EXPECT_EQ(infos.firstRow, c.pages[p].first) << c.what;
            EXPECT_EQ(infos.lastRow, c.pages[p].second) << c.what;
            EXPECT_EQ(infos.lineHeight, 22) << c.what;
        }
    }
}

// Prints for real into a PDF and compares independent counts of the same thing: the viewer's own
// page count, the header bands recorded, the pages in the file and the images rendered from it.
TEST_F(DataViewerTest, APrintedViewerCarriesTheColumnHeaderOnEachPage) {
    std::vector<std::vector<std::string>> records;
    for (int i = 1; i <= 60; ++i)
        records.push_back({"Tiers " + std::to_string(i), std::to_string(i * 7 % 100) + ",50", "Paris"});
    TableProvider provider(records, {"Nom", "Solde", "Ville"});
    ViewerBench bench(provider);
    bench.viewer.SetSort(1, true, 0, true);
    bench.headerView.bands.clear();

    testing_files::TempFolder folder;
    const std::string path = folder / "tiers.pdf";
    testing_print::ScriptedPrintPanels panels;
    // Queues the answer to the print panel, with the file to write, before Print brings the panel
    // up.
    panels.ExpectPrint(path);
    CPPrintHandler handler(&bench.viewer, &bench.viewer.GetPrintFormat());
    handler.Print(true);

    const std::uint32_t pages = bench.viewer.CountPages();
    // At least two pages are needed, or a header printed on the first page only would still match
    // the count. The last page must also end at row 60, so no record is lost.
    ASSERT_GE(pages, 2u);
    EXPECT_EQ(bench.viewer.GetPageInfos(pages).lastRow, 60);
    ASSERT_EQ(bench.headerView.bands.size(), pages) << "one column header a page";
    // Opens the file just written; a null document stops the test here, before its pages are
    // counted.
    const auto document = platform::PdfDocument::Open(path);
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->PageCount(), static_cast<int>(pages));
    EXPECT_EQ(testing_views::RenderPdfToPngs(path, "data-viewer-print").size(), pages);
}

}  // namespace

}  // namespace data_viewer_test
