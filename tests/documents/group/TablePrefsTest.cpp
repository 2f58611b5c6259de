// A table view's display settings kept in the group's table preferences, by table id, and put
// back on a new view of the same table when the group is opened again.

#include "tests/documents/group/GroupFileTesting.h"

#include "framework/lists/CPTableView.h"
#include "tests/framework/lists/TablesTesting.h"
#include "tests/testing/PaneHost.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace testing_group_file;
using testing_tables::NamedHeader;
using testing_tables::TextTable;

// Takes a table view's display settings through a full round trip: set on one view, added to the
// group's table preferences, read as raw bytes from the closed group's resource file, then applied
// to a fresh view after reopening. `kept` is what the first view reported and is the reference for
// the last comparison.
constexpr std::int16_t kTableID = 7;

// A view of a 3 × 4 table as the application builds one.
struct TableScreen {
    TableScreen()
        : rows(table, true, 3, "Cat\x8Egorie "), columns(table, false, 4, "Mois "),
          view(table, nullptr, &columns, &rows, &host, nullptr, 1, 0, 0, 400, 300) {
        table.SetRowHeader(&rows);
        table.SetColumnHeader(&columns);
        view.CreatePanes();
    }

    // Members are built in this order, and `view` comes last because its constructor takes the
    // host, the table and both headers.
    testing_views::PaneHost host{400, 300};
    TextTable table;
    NamedHeader rows;
    NamedHeader columns;
    CPTableView view;
};

TEST_F(GroupFileTest, ATableViewsSettingsComeBackFromTheGroupsTablePreferences) {
    CPTableDisplayInfos kept;
    {
        auto group = Open("Pro.soc", true);
        TableScreen screen;
        CPTableDisplayInfos infos;
        screen.view.GetDisplayInfos(infos);
        infos.TextSize = 14;
        infos.Dividers = 1;
        infos.ColumnWidthMax = 140;
        screen.view.SetDisplayInfos(infos);
        screen.view.SwapRowsAndColumns();
        // The flag is recorded apart from the swap itself, so that `kept` carries it.
        screen.view.SetSwapped(true);
        screen.view.GetDisplayInfos(kept);
        Str255 name;
        name[0] = 0;
        group->GetTablePrefsSet()->Add(kTableID, name, &kept, sizeof kept);
    }
    // Stored big-endian, the last four bytes as they are.
    std::int16_t error = 0;
    auto resources = platform::ResourceFile::Open(Path("Pro.soc.rsrc"), 1, error);
    ASSERT_NE(resources, nullptr);
    const int index = resources->FindResource(FourCC("CALC"), kTableID);
    ASSERT_GE(index, 1);
    std::vector<std::uint8_t> bytes;
    ASSERT_EQ(resources->ReadData(FourCC("CALC"), index, bytes), 0);
    ASSERT_EQ(bytes.size(), 34u);
    // The size is a 16-bit value, high byte first: 14 is stored as 0, 14.
    EXPECT_EQ(bytes[28], 0);
    EXPECT_EQ(bytes[29], 14) << "the font size";
    EXPECT_EQ(bytes[30], 1) << "separators";
    EXPECT_EQ(bytes[32], 1) << "swapped";
    // Lets go of the resource file before the group is opened on it again.
    resources.reset();

    auto group = Open("Pro.soc");
    CPTableDisplayInfos stored;
    group->GetTablePrefsSet()->Get(kTableID, &stored, sizeof stored);
    TableScreen screen;
    screen.view.SetDisplayInfos(stored);
    // The stored flag only says the view was swapped; the swap itself is made here.
    if (stored.SwapRowsAndColumns != 0)
        screen.view.SwapRowsAndColumns();
    CPTableDisplayInfos shown;
    screen.view.GetDisplayInfos(shown);
    // Compares every byte of the record, including fields the test never set.
    EXPECT_EQ(std::memcmp(&shown, &kept, sizeof shown), 0);
    EXPECT_EQ(screen.view.GetRowAxis(), 1);
    EXPECT_EQ(screen.view.GetStripHeader(CPTableView::kTop), &screen.rows);
    // Shows that the divider setting reached the new view's layout, not just its record.
    EXPECT_TRUE(screen.view.IsSeparatorEntry(CPTableView::kTop, 4));
}

}  // namespace
