/*
 * Puts a tree, a list and a table in one hosted window, fills them with sample account data,
 * checks a handful of values and saves the window as a PNG. The list asks a callback for the text
 * of its cells, and the table paints through four callbacks set on its double, which share the
 * drawing helpers and take their sizes from the double. The callbacks capture by reference, so the
 * local arrays they read must live as long as the views can still paint. Events are processed
 * before the checks, because the count of drawn cells depends on painting having happened.
 */
#include "framework/foundation/text/CPPString.h"
#include "framework/views/CPHierarchicView.h"
#include "platform/views/CocoaListViewController.h"
#include "platform/views/CocoaTableViewController.h"
#include "platform/views/qt/HierarchicViews.h"
#include "platform/views/qt/ListTableViews.h"

#include "tests/testing/ListTableDoubles.h"
#include "tests/testing/PaneHost.h"
#include "tests/testing/ViewTesting.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <array>
#include <cstring>
#include <string>

namespace {

using testing_views::DrawLabel;

// Sets the colour on every call, so a caller never depends on what an earlier draw left in the
// context.
void Fill(platform::GraphicsContext& context, double grey, double x, double y, double width, double height) {
    context.SetFillColor(grey, grey, grey, 1);
    context.FillRect(x, y, width, height);
}

// The stroke is centred on the given points, so callers pass coordinates ending in .5: at height
// 22, y = 21.5 with width 1 covers exactly 21 to 22, the last row inside the pane.
void Line(platform::GraphicsContext& context, double x1, double y1, double x2, double y2) {
    context.SetStrokeColor(0.8, 0.8, 0.8, 1);
    context.SetLineWidth(1);
    context.BeginPath();
    context.MoveToPoint(x1, y1);
    context.AddLineToPoint(x2, y2);
    context.StrokePath();
}

// Takes the icon last, while FromData wants it before the selectable flag; keep the two orders
// apart when adding arguments.
CPHierarchicViewItem Entry(std::int64_t id, const char* macRoman, bool selectable, std::uint32_t icon) {
    CPHierarchicViewItem item;
    item.FromData(id, CPPString::FromCString(macRoman), icon, selectable);
    return item;
}

// A window with a sidebar tree, a list of operations and a table of totals, for a person to look
// at: the list and the table draw through test doubles, the tree is the framework's own.
TEST(ListsScreenTest, AListATableAndASidebarTree) {
    testing_views::PaneHost host(860, 340);

    CPHierarchicView sidebar(nullptr, &host, 1, 0, 0, 200, 340, 0);
    std::array<CPHierarchicIconRecord, 2> icons{};
    icons[0].number = 1;
    // strcpy checks no length: the file name and its closing zero must fit in the record's array.
    std::strcpy(icons[0].name, "docView_groupe.png");
    icons[1].number = 2;
    std::strcpy(icons[1].name, "docView_compte.png");
    // The entries below refer to these icons by number: 1 for the group, 2 for the two accounts.
    sidebar.SetIconList(icons.data(), static_cast<std::uint32_t>(icons.size()));
    sidebar.SetLineHeight(22);
    sidebar.SetIconHeight(16);
    std::int64_t accounts = 0;
    std::int64_t ref = 0;
    // The group goes in under parent 0 and its reference comes back in accounts. Both items and
    // the expansion need that reference, hence an assertion that stops the test.
    ASSERT_TRUE(sidebar.InsertGroup(0, Entry(1, "Comptes", false, 1), accounts));
    ASSERT_TRUE(sidebar.InsertItem(accounts, Entry(11, "Compte courant", true, 2), ref));
    ASSERT_TRUE(sidebar.InsertItem(accounts, Entry(12, "Livret A", true, 2), ref));
    sidebar.SetItemExpanded(accounts, true);
    // Selection goes by the entry's own id, 11, and not by the reference InsertItem wrote to ref.
    ASSERT_TRUE(sidebar.SelectByID(11));

    testing_views::PaneDouble listPane;
    testing_views::ListDouble list;
    testing_views::HeaderDouble header;
    header.columns = {testing_views::Column(1, "Date", 90), testing_views::Column(2, "Libell\xC3\xA9", 380),
                      testing_views::Column(3, "Montant (en euros)", 140, 1)};
    const char* dates[] = {"02/01/2024", "05/01/2024", "12/01/2024", "20/01/2024"};
    const char* labels[] = {"Salaire janvier", "Loyer", "Courses", "\xC3\x89lectricit\xC3\xA9"};
    const char* amounts[] = {"2 150,00", "-780,00", "-64,35", "-92,10"};
    list.cellText = [&](std::int32_t line, std::int16_t column) -> std::string {
        const std::size_t row = static_cast<std::size_t>(line - 1) % 4;
        return column == 1 ? dates[row] : column == 2 ? labels[row] : amounts[row];
    };
    platform::CocoaListViewController listView(&listPane, &list, &header, platform::ViewRect{});
    listView.UseWithHeaderView(&list);
    host.GetNSView()->AddSubview(listView.GetView());
    // The list is built with an empty rectangle and placed here. x = 210 leaves 10 beside the
    // 200-wide sidebar, and the list ends at y = 160, above the table's 175.
    listView.GetView()->SetFrame(platform::ViewRect{210, 10, 640, 150});
    listView.SetUsesAlternatingRowBackground(true);
    listView.SetColumnSeparator(true);
    listView.SetLineHeight(20);
    listView.ResetAllColumns();
    listView.SetNbOfLines(4);
    listView.SelectOneLine(1, true);

    testing_views::TableDouble table;
    table.columns = 4;
    table.rows = 3;
    table.rowHeaderWidth = 110;
    table.columnHeaderHeight = 22;
    table.columnWidth = 120;
    platform::CocoaTableViewController tableView(&listPane, &table, platform::ViewRect{210, 175, 640, 155});
    // The controller needs the double when it is built, so the link back can only be set
    // afterwards.
    table.controller = &tableView;
    host.GetNSView()->AddSubview(tableView.GetView());
    const char* months[] = {"Janvier", "F\xC3\xA9vrier", "Mars", "Total"};
    const char* rows[] = {"Salaires", "Loyer", "Courses"};
    const char* cells[3][4] = {{"2 150,00", "2 150,00", "2 150,00", "6 450,00"},
                               {"-780,00", "-780,00", "-780,00", "-2 340,00"},
                               {"-312,40", "-287,95", "-301,10", "-901,45"}};
    table.cornerPane.draw = [](platform::GraphicsContext& context, std::int16_t width, std::int16_t height) {
        Fill(context, 0.88, 0, 0, width, height);
        Line(context, 0, height - 0.5, width, height - 0.5);
        Line(context, width - 0.5, 0, width - 0.5, height);
    };
    table.columnHeaderPane.draw = [&](platform::GraphicsContext& context, std::int16_t, std::int16_t height) {
        for (int column = 0; column < table.columns; ++column) {
            // Columns are laid out from the double's width: column 2 starts at 2 * 120 = 240.
            const double left = column * table.columnWidth;
            Fill(context, 0.92, left, 0, table.columnWidth, height);
            Line(context, left + table.columnWidth - 0.5, 0, left + table.columnWidth - 0.5, height);
            DrawLabel(context, months[column], left + 10, height - 7);
        }
        Line(context, 0, height - 0.5, table.columns * table.columnWidth, height - 0.5);
    };
    table.rowHeaderPane.draw = [&](platform::GraphicsContext& context, std::int16_t width, std::int16_t) {
        for (int row = 0; row < table.rows; ++row) {
            const double top = row * table.rowHeight;
            Fill(context, 0.92, 0, top, width, table.rowHeight);
            Line(context, 0, top + table.rowHeight - 0.5, width, top + table.rowHeight - 0.5);
            DrawLabel(context, rows[row], 6, top + table.rowHeight - 6);
        }
        Line(context, width - 0.5, 0, width - 0.5, table.rows * table.rowHeight);
    };
    table.cellsPane.draw = [&](platform::GraphicsContext& context, std::int16_t, std::int16_t) {
        for (int row = 0; row < table.rows; ++row) {
            for (int column = 0; column < table.columns; ++column) {
                const double left = column * table.columnWidth;
                const double top = row * table.rowHeight;
                Fill(context, 1, left, top, table.columnWidth, table.rowHeight);
                Line(context, left + table.columnWidth - 0.5, top, left + table.columnWidth - 0.5, top + table.rowHeight);
                Line(context, left, top + table.rowHeight - 0.5, left + table.columnWidth, top + table.rowHeight - 0.5);
                const std::string text = cells[row][column];
                // Right-aligns the amount by allowing 6 units per byte and a margin of 8. "2
                // 150,00" has 8 bytes, so in column 0 it starts at 120 - 8 - 48 = 64. Bytes stand
                // for characters here because the cells hold plain ASCII; an accented letter would
                // count twice.
                DrawLabel(context, text, left + table.columnWidth - 8 - 6.0 * static_cast<double>(text.size()),
                          top + table.rowHeight - 6);
            }
        }
    };
    table.MakePanes();
    testing_views::ProcessEvents();

    // Qt counts sections from 0, so section 2 is the column with id 3. Its title was given as
    // "Montant (en euros)"; the part in brackets must not reach the header.
    EXPECT_EQ(listView.GetTableView()->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Montant"));
    // The group was entered as "Comptes"; the outline shows a group's title in capitals.
    EXPECT_EQ(sidebar.GetHierarchicController()->GetOutlineView()->model()->data(
                  sidebar.GetHierarchicController()->GetOutlineView()->model()->index(0, 0)),
              QStringLiteral("COMPTES"));
    std::int64_t selected = 0;
    ASSERT_TRUE(sidebar.GetSelectedID(selected));
    EXPECT_EQ(selected, 11);
    // Four lines of three columns make 12 cells. A repaint may draw them again, so this is a lower
    // limit.
    EXPECT_GE(list.DrawnAs("cell").size(), 12u);
    EXPECT_EQ(tableView.GetBackgroundView()->GetFrame().width, 640);

    // The picture is compared with nothing; an empty path is the only failure seen here.
    const std::string path = testing_views::GrabToPng(host.Widget(), "views-4-lists");
    EXPECT_FALSE(path.empty());
}

}  // namespace
