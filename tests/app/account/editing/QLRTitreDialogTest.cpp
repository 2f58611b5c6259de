// The security editor: the split rows growing and shrinking by one, splits stored sorted, the
// initial balance filled in, the quotes required, the update stamp, and a damaged split count.

#include "tests/app/account/editing/EditingTesting.h"

#include "app/account/editing/QLRRecordEditors.h"
#include "model/records/SecurityRecords.h"
#include "platform/views/PlatformWindow.h"

#include <gtest/gtest.h>

namespace {

using namespace testing_editing;

// Scripts the security editor and checks both what its panel shows and what the record holds
// afterwards. A test queues the dialog and its steps on prompts, then calls Edit, which runs the
// editor on the fixture's account, name and record. The script has to be queued first, because the
// steps are played while Edit is running. Look steps read or set items in the open panel, and what
// they capture is compared once Edit has returned.
constexpr int kTitreDialog = 1209;
constexpr int kTitreQuantity = 11;
constexpr int kTitrePAMP = 13;
constexpr int kTitreSolde = 15;
constexpr int kTitreOk = 1;

// Rows count from 1 and take six items each after item 22, so row 1 has its date at 23, row 2 at
// 29 and row 8 at 65. The record's splits array counts from 0.
int SplitDate(int row) { return 22 + 6 * (row - 1) + 1; }
int SplitFrom(int row) { return 22 + 6 * (row - 1) + 2; }

class TitreDialogTest : public EditingTest {
protected:
    TitreDialogTest() {
        // Both quotes start above zero because the editor refuses to confirm a zero quote; a test
        // that ends with OK would otherwise stop at the alert.
        record.coursAchat = 41.2;
        record.coursVente = 40.8;
    }
    bool Edit(bool focus = false) { return editors.EditTitreDialog(compte.get(), name, record, focus); }
    void AddSplit(CPDate date, std::uint16_t from, std::uint16_t to) {
        // The count doubles as the index of the next free entry: the first call fills splits[0]
        // and leaves the count at 1.
        TitreSplit& split = record.splits[record.nbOfSplits++];
        split.date = date;
        split.from = from;
        split.to = to;
    }
    // Which of the eight rows show.
    static std::vector<bool> RowsShown(platform::DialogPort& panel) {
        std::vector<bool> shown;
        for (int row = 1; row <= 8; ++row)
            shown.push_back(IsShown(panel, SplitDate(row)));
        return shown;
    }

    QLRRecordEditors editors;
    CPPString name = P("Alpha Industries");
    Titre record;
};

TEST_F(TitreDialogTest, TheRowsGrowAndShrinkByOneAndTheSplitsAreStoredSorted) {
    std::vector<std::vector<bool>> seen;
    const auto look = [&seen](platform::DialogPort& panel) { seen.push_back(RowsShown(panel)); };
    // The later date is typed in row 1 and the earlier one in row 2, so that the sort has
    // something to move. Row 3 is dated and then cleared, and the rows are looked at again only
    // after a click in the quantity field.
    prompts.ExpectDialog(kTitreDialog)
        .Look(look)
        .Type(SplitDate(1), "15/06/2024")
        .Look(look)
        .Type(SplitDate(2), "01/03/2023")
        .Look([](platform::DialogPort& panel) { SetItemText(panel, SplitFrom(2), "2"); })
        .Type(SplitDate(3), "01/01/2022")
        .Look([](platform::DialogPort& panel) { SetItemText(panel, SplitDate(3), ""); })
        .Click(kTitreQuantity)
        .Look(look)
        .Click(kTitreOk);
    ASSERT_TRUE(Edit());
    const std::vector<bool> one{true, false, false, false, false, false, false, false};
    const std::vector<bool> two{true, true, false, false, false, false, false, false};
    const std::vector<bool> three{true, true, true, false, false, false, false, false};
    EXPECT_EQ(seen, (std::vector<std::vector<bool>>{one, two, three}))
        << "a blank row, one more once dated, one less once the last date is cleared";
    ASSERT_EQ(record.nbOfSplits, 2);
    EXPECT_EQ(record.splits[0].date, Day(1, 3, 2023)) << "sorted by date";
    // The 2 was set in row 2 next to 01/03/2023, so finding it at index 0 shows that the sort
    // moves whole splits and not just dates.
    EXPECT_EQ(record.splits[0].from, 2);
    EXPECT_EQ(record.splits[1].date, Day(15, 6, 2024));
    // Entries past the count are zeroed; nothing of the cleared third row stays behind in the
    // record.
    EXPECT_EQ(record.splits[2].date, 0u);
    EXPECT_EQ(record.splits[2].from, 0);
    EXPECT_NE(record.dateMAJ, 0u) << "stamped on OK";
}

// The window shows the date of the last update after its title; a security never updated shows the
// title alone.
TEST_F(TitreDialogTest, TheWindowTitleCarriesTheLastUpdate) {
    std::vector<std::string> titles;
    const auto look = [&titles](platform::DialogPort& panel) {
        Str255 title{};
        panel.DialogPanel()->GetTitle(title);
        titles.push_back(Bytes(title));
    };
    prompts.ExpectDialog(kTitreDialog).Look(look).PressEscape();
    EXPECT_FALSE(Edit());
    // The stamp is written by hand so the expected title is fixed; going through OK would store a
    // date the test does not choose.
    record.dateMAJ = Day(12, 5, 2024);
    prompts.ExpectDialog(kTitreDialog).Look(look).PressEscape();
    EXPECT_FALSE(Edit());
    EXPECT_EQ(titles, (std::vector<std::string>{"Titre", "Titre (au 12/05/24)"}));
}

TEST_F(TitreDialogTest, EightSplitsShowEightRowsAndNoBlankOne) {
    // With fewer splits a blank row follows the dated ones, as when two dates show three rows.
    // Eight splits use up the rows, so none can be added.
    for (std::uint32_t month = 1; month <= 8; ++month)
        AddSplit(Day(1, month, 2020), 1, 2);
    std::vector<bool> shown;
    prompts.ExpectDialog(kTitreDialog)
        .Look([&shown](platform::DialogPort& panel) { shown = RowsShown(panel); })
        .Click(kTitreOk);
    ASSERT_TRUE(Edit());
    EXPECT_EQ(shown, std::vector<bool>(8, true));
    EXPECT_EQ(record.nbOfSplits, 8);
}

TEST_F(TitreDialogTest, ADamagedSplitCountIsReadWithinTheRows) {
    for (std::uint32_t month = 1; month <= 8; ++month)
        AddSplit(Day(1, month, 2020), 1, 2);
    // The eight stored splits are sound and only their count is wrong. A count of 40 is cut to the
    // eight rows, while 0xFFFF, which is -1 as a signed 16-bit number, is read as no splits and
    // gives the single blank row.
    const struct {
        std::uint16_t stored;
        std::vector<bool> shown;
        std::uint16_t kept;
    } cases[] = {
        {40, std::vector<bool>(8, true), 8},
        {0xFFFF, {true, false, false, false, false, false, false, false}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // Set again on each pass, since the OK of the previous pass has written its corrected
        // count back.
        record.nbOfSplits = c.stored;
        std::vector<bool> shown;
        prompts.ExpectDialog(kTitreDialog)
            .Look([&shown](platform::DialogPort& panel) { shown = RowsShown(panel); })
            .Click(kTitreOk);
        ASSERT_TRUE(Edit());
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(record.nbOfSplits, c.kept);
    }
}

TEST_F(TitreDialogTest, AnEmptyInitialBalanceIsFilledWithQuantityTimesPrice) {
    std::string balance;
    // The balance is left empty until it is clicked, which fills it: 10 x 12.5 = 125, shown as
    // "125,00". It is captured before OK, while the panel still exists.
    prompts.ExpectDialog(kTitreDialog)
        .Look([](platform::DialogPort& panel) {
            SetItemText(panel, kTitreQuantity, "10");
            SetItemText(panel, kTitrePAMP, "12,5");
        })
        .Click(kTitreSolde)
        .Look([&balance](platform::DialogPort& panel) { balance = ItemText(panel, kTitreSolde); })
        .Click(kTitreOk);
    ASSERT_TRUE(Edit());
    EXPECT_EQ(balance, "125,00");
    EXPECT_DOUBLE_EQ(record.initialSolde, 125.0);
}

TEST_F(TitreDialogTest, QuotesOfZeroCannotBeConfirmed) {
    record.coursAchat = 0.0;
    record.coursVente = 0.0;
    // The refused OK leaves the dialog open behind the alert, so the script needs Escape to get
    // out, and Edit then returns false.
    prompts.ExpectDialog(kTitreDialog)
        .Click(kTitreOk)
        .ExpectAlert("Cette valeur doit \xC3\xAAtre strictement positive.")
        .PressEscape();
    EXPECT_FALSE(Edit(true));
    // A refused confirmation must not stamp the record.
    EXPECT_EQ(record.dateMAJ, 0u);
}

}  // namespace
