// The standard list over the operations of two accounts of one group: the owner's sort, its
// message, finding a row, the view's row height from its font size, and the list on screen with
// its header strip and corner pane.

#include "app/account/stdlist/QLRStdList.h"

#include "documents/account/QLR3Compte.h"
#include "framework/foundation/text/DateText.h"
#include "framework/foundation/text/NumberText.h"
#include "platform/views/CocoaListViewController.h"
#include "platform/views/qt/ListTableViews.h"
#include "tests/testing/ViewTesting.h"
#include "tests/documents/account/TransferTesting.h"
#include "tests/testing/PaneHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Exercises the standard list from its data to the screen. The owner holds the rows, each made of
// a kind, an account and an operation id, sorts them and broadcasts the change; the header sits on
// the owner, and the views sit on the header and read their rows through it. Tests put rows
// straight into the owner and then sort, as it is the sort that tells listeners and views. The
// recorder keeps the numbers of the owner's messages in order and ignores those of another kind.
class StdListRecorder final : public CPListener {
public:
    void ListenToMessage(CPBroadcaster&, OSType kind, std::int32_t number, void*) override {
        if (kind == QLRStdListOwner::kMessageKind)
            messages.push_back(number);
    }
    std::vector<std::int32_t> messages;
};

class StdListTest : public testing_transfers::TransfersTest {
protected:
    // Returns the position AddOperation gives, which the tests use as the operation id of a row.
    // Days are in June 2024, so the day alone decides the date order.
    std::uint32_t Add(QLRCompte& compte, const std::string& label, double montant, std::uint16_t day) {
        Operation operation = testing_account::MakeOperation(label, montant, 1, MakeCPDate(day, 6, 2024));
        std::uint32_t position = 0;
        compte.AddOperation(operation, position, false);
        return position;
    }
    // Joins the labels in the order of the rows, reading each operation from its own account: a
    // row that had lost its account in the sort would show a wrong label.
    std::string Labels() {
        std::string text;
        for (const QLRStdListData& row : owner.GetRows()) {
            Operation operation;
            row.compte->GetOperation(row.operationID, operation);
            text += (text.empty() ? "" : " ") + testing_pstring::Bytes(operation.libelle);
        }
        return text;
    }
    QLRStdListOwner owner;
};

TEST_F(StdListTest, TwoAccountsSortedByDateThenAmountAndARowFound) {
    QLR3Compte& b = OpenDollars();
    std::uint32_t d1 = 0;
    std::uint32_t d7 = 0;
    // Seven operations go into the second account and only two into the first, so the id of D7 can
    // be looked up in both accounts and found in one. Only D1 and D7 become rows.
    for (int n = 1; n <= 7; ++n) {
        const std::uint32_t at = Add(b, "D" + std::to_string(n), n == 7 ? -5.0 : -1.0, n == 7 ? 2 : 3);
        if (n == 1)
            d1 = at;
        if (n == 7)
            d7 = at;
    }
    owner.GetRows() = {{1, euros.get(), Add(*euros, "E1", -10.0, 2)},
                       {1, &b, d1},
                       {1, euros.get(), Add(*euros, "E2", 20.0, 1)},
                       {1, &b, d7}};
    StdListRecorder recorder;
    owner.AddListener(&recorder);
    // By date the rows are E2 on the 1st, E1 and D7 on the 2nd, D1 on the 3rd. The amount settles
    // the tie, putting D7 with -5 before E1 with -10, though E1 was entered first and comes from
    // the other account.
    owner.SetOperationsSort(0, 1, 7, 1);
    EXPECT_EQ(Labels(), "E2 D7 E1 D1") << "-5 before -10 on the same day";
    EXPECT_EQ(recorder.messages, std::vector<std::int32_t>{QLRStdListOwner::kSortChanged});
    // The result is a position counted from 1, and 0 means not found. Kind, account and id must
    // all match: changing any one of them in the next two calls gives 0.
    EXPECT_EQ(owner.FindRow(1, &b, d7), 2u);
    EXPECT_EQ(owner.FindRow(1, euros.get(), d7), 0u) << "the same id in the other account";
    EXPECT_EQ(owner.FindRow(2, &b, d7), 0u) << "another kind";
    // With 0 as the second argument the dates run backwards, 3, 2, 2, 1, but D7 still comes before
    // E1: the order within a day isn't turned round.
    owner.SetOperationsSort(0, 0, 7, 1);
    EXPECT_EQ(Labels(), "D1 D7 E1 E2");
}

TEST_F(StdListTest, ARowIsTheFontSizePlusFiveHighAndFollowsTheSort) {
    testing_views::PaneHost host(400, 300);
    QLRStdListHeader header(owner);
    owner.GetRows() = {{1, euros.get(), Add(*euros, "E1", -10.0, 2)}, {1, euros.get(), Add(*euros, "E2", 5.0, 1)}};
    QLRStdListView view(&host, header, 400, 300);
    EXPECT_EQ(view.GetLineCount(), 2);
    view.SetListFont(testing_pstring::P("Geneva"), 12);
    // 12 and 5 make 17; setting the size alone to 9 then gives 14, so the height has to follow
    // both ways of changing the font.
    EXPECT_EQ(view.GetLineHeight(), 17);
    view.SetListFontSize(9);
    EXPECT_EQ(view.GetLineHeight(), 14);
    // A second copy of the E1 row, added behind the view's back. Sorting by date gives E2, E1, E1
    // and sends the message by which the view learns of the third line.
    owner.GetRows().push_back(owner.GetRows().front());
    owner.SetOperationsSort(0, 1, 7, 1);
    EXPECT_EQ(view.GetLineCount(), 3) << "told by the owner";
    // Lines are counted from 1 and compared by what they refer to: 2 and 3 are both E1, while 1 is
    // E2.
    EXPECT_TRUE(view.SameRow(2, 3));
    EXPECT_FALSE(view.SameRow(1, 2));
}

// The rows as a list built on the standard one shows them: date, label and amount.
class StdListShown final : public QLRStdListView {
public:
    using QLRStdListView::QLRStdListView;
    void GetCellText(std::int32_t line, std::int16_t columnId, StringPtr text) override {
        // Emptied first, so that a line without a row or an unknown column gives an empty cell
        // instead of old text.
        text[0] = 0;
        QLRStdListData row;
        if (!GetRowData(line, row))
            return;
        Operation operation;
        row.compte->GetOperation(row.operationID, operation);
        if (columnId == 1)
            DateToPString(operation.date, text);
        else if (columnId == 2)
            CopyPString(text, operation.libelle, 255);
        else if (columnId == 3)
            DoubleToPString(text, 2, true, operation.montant);
    }
};

TEST_F(StdListTest, TheListWithItsHeaderStripAndCornerPane) {
    QLR3Compte& b = OpenDollars();
    testing_views::PaneHost host(520, 200);
    QLRStdListHeader header(owner);
    owner.GetRows() = {{1, euros.get(), Add(*euros, "Loyer juin", -780.0, 3)},
                       {1, &b, Add(b, "Virement re\x8Du", 1250.0, 1)},
                       {1, euros.get(), Add(*euros, "Boulangerie", -8.6, 8)}};
    // Sorted before any view exists, so the views have to take the order from the owner when they
    // are made and can't rely on the message.
    owner.SetOperationsSort(0, 1, 7, 1);
    // The strip is a pane of its own, as printed pages and the application's header panes use it.
    testing_views::PaneHost stripHost(520, 17);
    QLRStdListHeaderView strip(header, nullptr, &stripHost, 1, PaneRect{0, 0, 17, 520}, 0);
    StdListShown view(nullptr, &host, header, 2, 0, 0, 520, 200, 0);
    QLRStdListDisplayView corner(owner, &view, 3);
    host.Widget()->show();
    stripHost.Widget()->show();
    testing_views::ProcessEvents();
    header.AddColumn(1, true, 90, 60, 120, testing_pstring::P("Date"), 0);
    header.AddColumn(2, true, 260, 80, 400, testing_pstring::P("Libell\x8E"), 0);
    header.AddColumn(3, true, 110, 60, 160, testing_pstring::P("Montant"), 0);
    // The strip was made before the list and was never given it: the two find each other through
    // the header they share. The corner pane got the list directly.
    EXPECT_EQ(strip.GetListView(), &view);
    EXPECT_EQ(&corner.GetOwner(), &owner);
    EXPECT_EQ(corner.GetListView(), &view);

    QLRStdListData row;
    ASSERT_TRUE(view.GetRowData(1, row));
    EXPECT_EQ(row.compte, &b) << "sorted by date: the 1st of June first";
    EXPECT_FALSE(view.GetRowData(4, row));
    std::int32_t line = 0;
    // The index 2 in the owner's rows counts from 0 and the line found counts from 1, hence 3.
    // With the kind changed to 2 the same account and id aren't found.
    ASSERT_TRUE(view.FindRow(QLRStdListData{1, euros.get(), owner.GetRows()[2].operationID}, line));
    EXPECT_EQ(line, 3);
    EXPECT_FALSE(view.FindRow(QLRStdListData{2, euros.get(), owner.GetRows()[2].operationID}, line));

    view.SetListFont(testing_pstring::P("Helvetica"), 12);
    // The new font changes the row height, so the table is laid out at once; otherwise the picture
    // could be taken with the old positions.
    view.GetListController()->GetTableView()->LayOutNow();
    testing_views::ProcessEvents();
    EXPECT_FALSE(testing_views::GrabToPng(host.Widget(), "std-list").empty());
    EXPECT_FALSE(testing_views::GrabToPng(stripHost.Widget(), "std-list-strip").empty());
}

// The application's headers have their columns before their list is made: the list fits them to
// its own width at once, never to a default one that would hide them all for good.
TEST_F(StdListTest, ColumnsDefinedBeforeTheListAreFittedToItsWidth) {
    testing_views::PaneHost host(520, 200);
    QLRStdListHeader header(owner);
    header.AddColumn(1, true, 90, 60, 120, testing_pstring::P("Date"), 0);
    header.AddColumn(2, true, 260, 80, 400, testing_pstring::P("Libell\x8E"), 0);
    header.AddColumn(3, true, 110, 60, 160, testing_pstring::P("Montant"), 0);
    testing_views::PaneHost stripHost(520, 17);
    QLRStdListHeaderView strip(header, nullptr, &stripHost, 1, PaneRect{0, 0, 17, 520}, 0);
    StdListShown view(nullptr, &host, header, 2, 0, 0, 520, 200, 0);
    // Reads visibility and width of each column, numbered from 1, as they stand at the moment of
    // the call, so that two moments can be compared.
    const auto columns = [&] {
        std::vector<std::pair<bool, int>> shown;
        for (std::int16_t i = 1; i <= header.CountColumns(); ++i) {
            CPListHeaderItem item;
            header.GetColumn(i, item);
            shown.emplace_back(item.visible != 0, item.width);
        }
        return shown;
    };
    // Taken before the host is shown: the fitting has to be done when the list is made, not when
    // it first appears.
    const auto fitted = columns();
    ASSERT_EQ(fitted.size(), 3u);
    for (const auto& [visible, width] : fitted)
        EXPECT_TRUE(visible);
    // The columns ask for 90, 260 and 110, 460 in all; after fitting, their sum must be the
    // table's inner width less 12.
    EXPECT_EQ(fitted[0].second + fitted[1].second + fitted[2].second,
              view.GetListController()->GetTableView()->viewport()->width() - 12)
        << "the list's width less the scroller's room";
    host.Widget()->show();
    testing_views::ProcessEvents();
    EXPECT_EQ(columns(), fitted) << "and so they stay once shown";
}

}  // namespace
