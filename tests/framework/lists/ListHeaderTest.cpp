/*
 * Checks the behaviour of a list header in memory: which messages and platform calls each change
 * causes, how columns are found, titled, defined and fitted to a width, and how font and sort are
 * kept. Most tests run tables of cases against a new header, often a Watched one, where broadcasts
 * and calls on the platform table land in a single log. That shared log makes their relative order
 * visible. Setup writes to the log too, so it is cleared just before the change under test.
 */
#include "framework/foundation/core/CPException.h"
#include "framework/graphics/GraphicFunctions.h"
#include "framework/lists/CPListHeader.h"
#include "platform/input/KeyModifiers.h"
#include "platform/time/Timer.h"

#include "tests/framework/lists/ListHeaderTesting.h"
#include "tests/testing/PStringTesting.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using testing_lists::Add;
using testing_lists::FullTitle;
using testing_lists::HeaderMessages;
using testing_lists::ItemOf;
using testing_lists::Log;
using testing_lists::SortingHeader;
using testing_lists::TableRecorder;
using testing_lists::TestHeader;
using testing_pstring::Bytes;
using testing_pstring::P;

// A header whose broadcasts and table calls go to one log.
struct Watched {
    // The log is declared first because the table and the messages object take it when they are
    // built. The table is attached last, once all members exist.
    Watched() : table(log), messages(header, log) { header.SetPlatformHeader(&table); }

    Log log;
    TestHeader header;
    TableRecorder table;
    HeaderMessages messages;
};

// In an entry such as "LSTH 3 @2" the first number is the message and the one after @ the column
// index. "rebuild" and "refresh" come from the platform table, so their place among the messages
// shows whether listeners hear of a change before or after the table does.
TEST(ListHeaderTest, ChangesBroadcastBeforeTheColumnsAreRebuiltButTitlesAfter) {
    struct Case {
        const char* what;
        std::function<void(CPListHeader&)> change;
        Log expected;
    };
    // Adding a hidden column sends its message but rebuilds nothing, as nothing visible changes.
    // An insertion at 30 with three columns is announced at 4, so the index is brought back to the
    // end before listeners see it. A move reports the index the column came from, 3, not where it
    // lands. A font change and a quiet hide leave the log empty.
    const Case cases[] = {
        {"add a shown column", [](CPListHeader& h) { Add(h, 9, "Tiers", 80); }, {"LSTH 1 @4", "LSTH 8", "rebuild"}},
        {"add a hidden column", [](CPListHeader& h) { Add(h, 9, "Tiers", 80, 0, false); }, {"LSTH 1 @4"}},
        {"insert far past the end",
         [](CPListHeader& h) { h.InsertColumn(30, 9, true, 80, 20, 400, P("Tiers"), 0); },
         {"LSTH 1 @4", "LSTH 8", "rebuild"}},
        {"width", [](CPListHeader& h) { h.SetColumnWidth(2, 90); }, {"LSTH 3 @2", "LSTH 8", "rebuild"}},
        {"move", [](CPListHeader& h) { h.MoveColumn(3, 1); }, {"LSTH 4 @3", "LSTH 8", "rebuild"}},
        {"hide", [](CPListHeader& h) { h.SetColumnVisible(1, false); }, {"LSTH 6 @1", "LSTH 8", "rebuild"}},
        {"show what is shown", [](CPListHeader& h) { h.SetColumnVisible(1, true); }, {}},
        {"title", [](CPListHeader& h) { h.SetColumnTitle(2, P("Objet")); }, {"LSTH 8", "rebuild", "LSTH 7 @2"}},
        {"picture title",
         [](CPListHeader& h) { h.SetColumnTitleSuffix(2, P("header_pj.tiff")); },
         {"LSTH 8", "rebuild", "LSTH 7 @2"}},
        {"short titles", [](CPListHeader& h) { h.SetShortTitles(false); }, {"LSTH 8", "rebuild"}},
        {"refresh", [](CPListHeader& h) { h.Refresh(); }, {"LSTH 9", "refresh"}},
        {"remove all", [](CPListHeader& h) { h.RemoveAllColumns(); }, {"LSTH 9", "refresh"}},
        {"font", [](CPListHeader& h) { h.SetListFont(P("Geneva"), 10); }, {}},
        {"hide quietly", [](CPListHeader& h) { h.HideColumnQuietly(nullptr, 1); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Watched w;
        // With the table detached, the setup causes no rebuilds. The messages object still hears
        // the three additions, so the log has to be cleared as well.
        w.header.SetPlatformHeader(nullptr);
        Add(w.header, 1, "Date", 80);
        Add(w.header, 2, "Libell\x8E", 200);
        Add(w.header, 3, "Montant", 90);
        w.header.SetPlatformHeader(&w.table);
        w.log.clear();
        c.change(w.header);
        EXPECT_EQ(w.log, c.expected);
    }
}

TEST(ListHeaderTest, BadIndexesAnswerFalseOrThrowSeven) {
    TestHeader header;
    Add(header, 1, "Date", 80);
    unsigned char title[256];
    CPListHeaderItem item;
    // With a single column the only good index is 1; these are zero, the first index past the end,
    // and a negative one.
    for (std::int16_t bad : {std::int16_t{0}, std::int16_t{2}, std::int16_t{-1}}) {
        EXPECT_FALSE(header.GetColumn(bad, item));
        EXPECT_FALSE(header.GetColumnFullTitle(bad, title));
        EXPECT_FALSE(header.SetColumnTitle(bad, P("x")));
        EXPECT_FALSE(header.SetColumnVisible(bad, false));
        EXPECT_FALSE(header.IsColumnVisible(bad));
        EXPECT_EQ(header.GetColumnID(bad), 0);
    }
    // These have no answer by which to report a bad index, so they throw. In the move the source
    // column is good and only the destination, 0, is wrong.
    for (const auto& change : std::vector<std::function<void()>>{
             [&] { header.SetColumnWidth(2, 10); },
             [&] { header.MoveColumn(1, 0); },
             [&] { header.HideColumnQuietly(nullptr, 0); },
         }) {
        try {
            change();
            ADD_FAILURE() << "no exception";
        } catch (const CPException& e) {
            EXPECT_EQ(e.GetCode(), 7);
        }
    }
    // None of the refused calls may have added or removed a column.
    EXPECT_EQ(header.CountColumns(), 1);
}

TEST(ListHeaderTest, TitlesGivenOutAndPictureTitles) {
    TestHeader header;
    // Columns 1 and 2 share a title and differ only in style: the bracketed part is left out for a
    // picture column and kept for a plain one. In "[x]" nothing stands before the bracket, so the
    // title given out is empty.
    Add(header, 1, "Montant HT [HT]", 80, list_column_style::kPicture);
    Add(header, 2, "Montant HT [HT]", 80);
    Add(header, 3, "[x]", 80, list_column_style::kPicture);
    Add(header, 4, "Montant devise [^1]", 80);
    Add(header, 5, "Note", 80, 0x0082);
    Add(header, 6, std::string(40, 'L'), 80);

    unsigned char title[256];
    std::int16_t id = 0;
    bool visible = false;
    const std::pair<std::int16_t, std::string> shown[] = {
        {1, "Montant HT"}, {2, "Montant HT [HT]"}, {3, ""}, {6, std::string(31, 'L')}};
    for (const auto& [index, expected] : shown) {
        // The id and the shown flag come back through the same call. Each column was given its own
        // index as id, so the two can be compared directly.
        ASSERT_TRUE(header.GetColumnTitle(index, id, visible, title));
        EXPECT_EQ(Bytes(title), expected) << index;
        EXPECT_EQ(id, index);
    }

    // A title with a bracket keeps its words and has the text inside replaced; "Note", which has
    // none, gives way to the new text entirely. Both columns end with the picture style.
    ASSERT_TRUE(header.SetColumnTitleSuffix(4, P("USD")));
    EXPECT_EQ(FullTitle(header, 4), "Montant devise [USD]");
    ASSERT_TRUE(header.SetColumnTitleSuffix(5, P("header_note.tiff")));
    EXPECT_EQ(FullTitle(header, 5), "header_note.tiff");
    for (std::int16_t index : {std::int16_t{4}, std::int16_t{5}})
        EXPECT_EQ(ItemOf(header, index).style & list_column_style::kTitleKind, list_column_style::kPicture);
    // The mask 0xFF3F leaves out the bits 0x00C0. Of the original 0x0082 only 0x0002 remains under
    // it, so setting a suffix must not disturb the other style bits.
    EXPECT_EQ(ItemOf(header, 5).style & 0xFF3F, 0x0002);

    // Long texts: cut to 31 with the bracket closed only when there is room.
    header.SetColumnTitle(6, P(std::string(25, 'a') + " [z]"));
    // 25 letters, a space and the bracket take 27 characters, so 4 of the suffix fit before the
    // limit of 31 and no closing bracket follows. In the next case 22 and 7 make 29, and the
    // bracket still fits as the 30th.
    header.SetColumnTitleSuffix(6, P("0123456789"));
    EXPECT_EQ(FullTitle(header, 6), std::string(25, 'a') + " [0123");
    header.SetColumnTitle(6, P(std::string(20, 'a') + " [z]"));
    header.SetColumnTitleSuffix(6, P("0123456"));
    EXPECT_EQ(FullTitle(header, 6), std::string(20, 'a') + " [0123456]");
    EXPECT_EQ(ItemOf(header, 6).style & list_column_style::kTitleKind, list_column_style::kPicture);
    // A plain title takes the column out of the picture kind again.
    header.SetColumnTitle(6, P("Solde"));
    EXPECT_EQ(ItemOf(header, 6).style & list_column_style::kTitleKind, 0);
}

TEST(ListHeaderTest, DefineColumnKeepsTheUsersWidthAndVisibilityWithinTheNewLimits) {
    Watched w;
    Add(w.header, 1, "Date", 80);
    Add(w.header, 2, "Libell\x8E", 300, 0, false, 20, 400);
    Add(w.header, 3, "Montant", 90);
    w.log.clear();

    // The column exists, so the width of 150 and the third argument, which asks for it to be
    // shown, are passed over: it stays hidden, and its own 300 is cut to the new maximum of 200.
    // Limits, title and style are replaced.
    w.header.DefineColumn(2, false, true, 150, 60, 200, P("Objet"), 0x0100, 0);
    CPListHeaderItem defined = ItemOf(w.header, 2);
    EXPECT_EQ(defined.width, 200);
    EXPECT_EQ(defined.wantedWidth, 200);
    EXPECT_EQ(defined.min, 60);
    EXPECT_EQ(defined.visible, 0);
    EXPECT_EQ(defined.style, 0x0100);
    EXPECT_EQ(FullTitle(w.header, 2), "Objet");
    // Redefining this hidden column sends the title message and nothing else; the width was
    // changed without a message of its own.
    EXPECT_EQ(w.log, (Log{"LSTH 7 @2"}));

    // Raised to the minimum; shown when asked; the minimum loses to the maximum.
    w.header.DefineColumn(1, true, false, 0, 100, 150, P("Date"), 0, 0);
    EXPECT_EQ(ItemOf(w.header, 1).width, 100);
    // The width of 200 is raised to the minimum of 250 and then cut to the maximum of 220. The
    // second argument shows an existing column that was hidden.
    w.header.DefineColumn(2, true, false, 0, 250, 220, P("Objet"), 0, 0);
    EXPECT_EQ(ItemOf(w.header, 2).width, 220);
    EXPECT_EQ(ItemOf(w.header, 2).visible, 1);

    // New columns: before their before-column, or at the end; shown as asked.
    w.log.clear();
    // For a new column the third argument decides whether it is shown. The last names the id to
    // stand before: id 7 takes index 3 and pushes id 3 to 4. No column has the id 99, so id 8 goes
    // to the end.
    w.header.DefineColumn(7, false, true, 70, 20, 300, P("Tiers"), 0, 3);
    w.header.DefineColumn(8, false, false, 70, 20, 300, P("Pointage"), 0, 99);
    EXPECT_EQ(w.header.GetColumnID(3), 7);
    EXPECT_EQ(w.header.GetColumnID(4), 3);
    EXPECT_EQ(w.header.GetColumnID(5), 8);
    EXPECT_TRUE(w.header.IsColumnVisible(3));
    EXPECT_FALSE(w.header.IsColumnVisible(5));
    EXPECT_EQ(w.log, (Log{"LSTH 1 @3", "LSTH 8", "rebuild", "LSTH 1 @5"}));
}

TEST(ListHeaderTest, FitColumnsSharesTheWidthByFittingClass) {
    constexpr std::uint16_t S = list_column_style::kStretching;
    constexpr std::uint16_t E = list_column_style::kElastic;
    // The cases use this value as the class of fixed columns, which are neither stretching nor
    // elastic.
    constexpr std::uint16_t F = 0x0200;
    struct Column {
        std::uint16_t wanted;
        std::uint16_t min;
        std::uint16_t fitting;
        bool visible = true;
    };
    struct Case {
        const char* what;
        std::int16_t total;
        std::vector<Column> columns;
        std::vector<int> widths;
        std::vector<bool> visible;
    };
    // 12 of the total is not shared out, so 512 leaves 500. In A the stretching columns take their
    // wanted 100 and 200, and the elastic one gets the other 200. In B only 200 is left: the
    // elastic column falls to its minimum of 20, and the remaining 180 is split 1 to 2, as wanted,
    // into 60 and 120. Truncation works the same way: 10 over three equal columns gives 3, then
    // half of 7 cut to 3, then the last 4. In C, 64 is 100 less 36, three times that 12.
    const Case cases[] = {
        {"A: stretching as wanted, elastic the rest", 512, {{100, 50, S}, {200, 50, S}, {100, 20, E}}, {100, 200, 200},
         {true, true, true}},
        {"B: elastic at their minimums, stretching the rest", 212, {{100, 50, S}, {200, 50, S}, {100, 20, E}},
         {60, 120, 20}, {true, true, true}},
        {"widths truncated, the rest to the next", 22, {{1, 0, E}, {1, 0, E}, {1, 0, E}}, {3, 3, 4},
         {true, true, true}},
        {"a fixed column keeps its width", 112, {{20, 0, F}, {30, 0, E}, {30, 0, E}}, {20, 50, 30},
         {true, true, true}},
        {"a minimum taken back from the last column", 132, {{100, 0, E}, {100, 80, E}}, {60, 60}, {true, true}},
        {"the last column takes what is left", 212, {{100, 10, S}, {0, 0, E}}, {100, 100}, {true, true}},
        {"hidden columns are passed over", 212, {{100, 50, S, false}, {50, 10, S}, {50, 10, E}}, {100, 50, 150},
         {false, true, true}},
        {"a fixed column too wide leaves the last at nothing", 112, {{50, 0, E}, {200, 0, F}}, {100, 0},
         {true, true}},
        {"C: minimums too wide hide columns from the right", 100, {{60, 50, S}, {60, 50, S}, {60, 50, S}},
         {64, 60, 60}, {true, false, false}},
        {"no width, nothing done", 0, {{100, 50, S}, {100, 20, E}}, {100, 100}, {true, true}},
        {"no visible column, nothing done", 300, {{100, 50, S, false}}, {100}, {false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Watched w;
        for (std::size_t i = 0; i < c.columns.size(); ++i) {
            // Ids are the positions counted from 1. The maximum of 1000 is above every total used,
            // so it does not limit a result.
            const Column& column = c.columns[i];
            w.header.AddColumn(static_cast<std::int16_t>(i + 1), column.visible, column.wanted, column.min, 1000,
                               P("c"), column.fitting);
        }
        w.log.clear();
        w.header.FitColumns(c.total);
        std::vector<int> widths;
        std::vector<bool> visible;
        for (std::int16_t i = 1; i <= w.header.CountColumns(); ++i) {
            widths.push_back(ItemOf(w.header, i).width);
            visible.push_back(w.header.IsColumnVisible(i));
            // Fitting changes the width and leaves the wanted width alone, so a later fit starts
            // again from what was asked for and not from the previous result.
            EXPECT_EQ(ItemOf(w.header, i).wantedWidth, c.columns[static_cast<std::size_t>(i - 1)].wanted);
        }
        EXPECT_EQ(widths, c.widths);
        EXPECT_EQ(visible, c.visible);
        // The text after the check is evaluated only when the check fails, that is when the log
        // has an entry, so front() does not meet an empty log.
        EXPECT_TRUE(w.log.empty()) << w.log.front();
    }
}

TEST(ListHeaderTest, PositionsAcrossTheVisibleColumns) {
    TestHeader header;
    // With no columns the answer is 1, one past the count, just as 6 is with five columns.
    EXPECT_EQ(header.FindColumnAtPosition(0), 1);
    Add(header, 1, "Date", 80);
    Add(header, 2, "Cach\x8E", 50, 0, false);
    Add(header, 3, "Libell\x8E", 200);
    // Setting the font here puts its hidden pseudo-column at index 4, so the column with id 4
    // lands at index 5.
    header.SetListFont(P("Geneva"), 10);
    Add(header, 4, "Montant", 90);

    EXPECT_EQ(header.CountColumns(), 5);
    EXPECT_EQ(header.CountVisibleColumns(), 3);
    // A hidden column has the left edge at which the next visible one starts: 2 and 3 both give
    // 80. An index outside the header gives the total visible width, 80 + 200 + 90 = 370.
    const std::pair<std::int16_t, std::int16_t> lefts[] = {{1, 0}, {2, 80}, {3, 80}, {4, 280}, {5, 280},
                                                           {0, 370}, {6, 370}, {-3, 370}};
    for (const auto& [index, left] : lefts)
        EXPECT_EQ(header.GetColumnLeft(index), left) << index;
    // A column owns the positions from its left edge up to, but not including, the next edge: 79
    // is still column 1, and 80 is column 3 because the hidden column 2 takes no room.
    const std::pair<std::int16_t, std::int16_t> at[] = {{0, 1}, {79, 1}, {80, 3}, {279, 3}, {280, 5}, {369, 5},
                                                        {370, 6}, {5000, 6}};
    for (const auto& [h, index] : at)
        EXPECT_EQ(header.FindColumnAtPosition(h), index) << h;
    // Hidden and absent columns both give 0, so 0 cannot be used as a position.
    EXPECT_EQ(header.GetVisiblePosition(3), 2);
    EXPECT_EQ(header.GetVisiblePosition(2), 0);
    EXPECT_EQ(header.GetVisiblePosition(9), 0);
    EXPECT_EQ(header.FindColumnByID(4), 5);
    EXPECT_EQ(header.FindColumnByID(9), 0);
}

TEST(ListHeaderTest, TheFontPseudoColumnKeepsTheListsFont) {
    platform::EnsureApplication();
    TestHeader header;
    // Without a font column, both calls hand back the value they were given.
    EXPECT_EQ(header.GetListFont(3), 3);
    EXPECT_EQ(header.GetListFontSize(12), 12);
    Add(header, 1, "Date", 80);
    // A size of 0 is kept as no size, so the caller's 12 is used.
    header.SetListFont(P("Helvetica"), 0);
    EXPECT_EQ(header.GetListFontSize(12), 12);
    header.SetListFont(P(std::string(40, 'F')), 10);
    // The second font went into the pseudo-column that was already there, so the header holds the
    // date and a single font column.
    ASSERT_EQ(header.CountColumns(), 2);
    const CPListHeaderItem font = ItemOf(header, 2);
    EXPECT_EQ(font.columnId, CPListHeaderItem::kFontColumn);
    EXPECT_EQ(font.visible, 0);
    EXPECT_EQ(font.title[0], 32);
    EXPECT_EQ(header.GetListFontSize(12), 10);
    header.SetListFont(P("Helvetica"), 11);
    EXPECT_EQ(header.CountColumns(), 2);
    // The font's number is looked up by name on both sides, so the test does not depend on a
    // particular number.
    EXPECT_EQ(header.GetListFont(3), GetFontNumber(P("Helvetica")));
    header.SetListFont(P(""), 11);
    EXPECT_EQ(header.GetListFont(3), 3);
}

TEST(ListHeaderTest, SortsKeptByTheHeader) {
    // The framework's header keeps none: a click makes the column the platform's sort at once.
    {
        Watched w;
        Add(w.header, 5, "Date", 80);
        w.log.clear();
        // GetSort answers false because this header remembers no sort. The toggle therefore has no
        // order to turn round and starts with an ascending sort, as a first click does.
        w.header.SetPrimarySort(5, false);
        w.header.ToggleSort(5);
        std::int16_t primary = 0;
        bool ascending = false;
        std::int16_t secondary = 0;
        bool secondaryAscending = false;
        EXPECT_FALSE(w.header.GetSort(primary, ascending, secondary, secondaryAscending));
        EXPECT_EQ(w.log, (Log{"sort 5 down", "refresh", "sort 5 up", "refresh"}));
    }

    using Sort = SortingHeader::Sort;
    // The source reads this variable by reference, so each case changes the keys by assigning to
    // it. It is local to the test, which is why the source is removed further down, before it goes
    // out of scope.
    std::uint16_t modifiers = 0;
    platform::SetKeyModifierSource([&] { return modifiers; });
    struct Case {
        const char* what;
        std::optional<Sort> before;
        std::int16_t clicked;
        std::uint16_t modifiers;
        Sort after;
    };
    // A plain click on 4 with the sort {3 down, 4 up} makes 4 the primary and gives it the order
    // of 3, down; 3 becomes the secondary and keeps its own. With Option held the primary stays as
    // it is and only the secondary changes: a new column inherits the former secondary's order,
    // while the same column has it turned round.
    const Case cases[] = {
        {"first sort", std::nullopt, 3, 0, {3, true, 0, true}},
        {"primary again flips and becomes its own secondary", Sort{3, true, 4, false}, 3, 0, {3, false, 3, true}},
        {"another column takes the former order", Sort{3, false, 4, true}, 4, 0, {4, false, 3, false}},
        {"option: a new secondary keeps the former secondary order", Sort{3, true, 4, false}, 5, 0x0800,
         {3, true, 5, false}},
        {"option: the secondary again flips", Sort{3, true, 4, false}, 4, 0x0800, {3, true, 4, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SortingHeader header;
        Log log;
        TableRecorder table(log);
        header.SetPlatformHeader(&table);
        header.sort = c.before;
        modifiers = c.modifiers;
        header.ToggleSort(c.clicked);
        ASSERT_TRUE(header.sort);
        EXPECT_EQ(*header.sort, c.after);
        // The platform table must be told the new primary column and its order before anything
        // else reaches the log.
        EXPECT_EQ(log.front(), "sort " + std::to_string(c.after.primary) + (c.after.ascending ? " up" : " down"));
    }
    platform::SetKeyModifierSource(nullptr);

    SortingHeader header;
    // The former primary, 3 down, becomes the secondary as it stands, and the former secondary, 4,
    // is dropped.
    header.sort = Sort{3, false, 4, true};
    header.SetPrimarySort(6, true);
    EXPECT_EQ(*header.sort, (Sort{6, true, 3, false}));
}

}  // namespace
