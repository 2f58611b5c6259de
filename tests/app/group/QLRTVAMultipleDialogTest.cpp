// The multiple VAT split: rows completed from their rate, the rate-less remainder row with the
// window following the rows in use, "Ajuster", a rate cleared in the middle, a total VAT of 0,
// nine rated rows and OK waiting for a rate.

#include "tests/app/group/RecordDialogTesting.h"

#include "framework/foundation/core/CPArray.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace testing_record_dialogs;

// Runs the split dialog from scripts and compares what it shows and stores with worked amounts.
// Each test queues its clicks, entries and looks on prompts first, then calls Edit, which plays
// them. Looks copy the texts into locals because the panel is only at hand during the script. The
// rows go in and come out through the fixture's lines, and the rated sums through totalTVA and
// totalTTC.
constexpr int kSplitDialog = 1510;
constexpr int kAjuster = 53;

// Each row takes four consecutive items, rate, HT, TVA and TTC, with rows counted from 1. Row 1
// has items 6 to 9 and row 10 has 42 to 45, just before the remainder's texts at 46.
int RateOf(int row) {
    return 4 * row + 2;
}
int HTOf(int row) {
    return 4 * row + 3;
}
int TVAOf(int row) {
    return 4 * row + 4;
}
int TTCOf(int row) {
    return 4 * row + 5;
}

// Equality compares the doubles exactly, which works because the expected amounts are whole
// numbers.
struct Line {
    int tva;
    double ht;
    double vat;
    bool operator==(const Line&) const = default;
};

// Lets a failed comparison print the amounts of a line; it stands in the namespace of Line so that
// the lookup from the test library finds it.
std::ostream& operator<<(std::ostream& out, const Line& line) {
    return out << "{" << line.tva << ", " << line.ht << ", " << line.vat << "}";
}

class TVAMultipleDialogTest : public RecordDialogTest {
protected:
    // Gives true when the script ends on OK and false when it ends on Escape. The two amounts are
    // the totals to split: 20 and 120 leave 100 excluding VAT.
    bool Edit(double montantTVA, double montantTTC) {
        return editors.EditMultipleTVADialog(&group, compte->GetTauxTVASet(), lines, totalTVA, totalTTC, montantTVA,
                                             montantTTC);
    }

    void AddLine(std::int16_t tva, double ht, double vat) {
        QLRTVAMultipleItem line;
        line.tva = tva;
        line.montantHT = ht;
        line.montantTVA = vat;
        lines.AddItem(&line);
    }

    // Copies the stored rows into comparable values. The array counts from 1, so the loop runs up
    // to and including GetCount().
    std::vector<Line> Lines() const {
        std::vector<Line> all;
        for (std::uint32_t index = 1; index <= lines.GetCount(); ++index) {
            QLRTVAMultipleItem line;
            lines.GetItem(index, &line);
            all.push_back({line.tva, line.montantHT, line.montantTVA});
        }
        return all;
    }

    // The remainder's three texts.
    static std::vector<std::string> Remainder(platform::DialogPort& panel) {
        return {ItemText(panel, 46), ItemText(panel, 47), ItemText(panel, 48)};
    }

    CPArray_T<QLRTVAMultipleItem> lines;
    // Starts at a value no test expects, so a total the dialog failed to write would show up.
    double totalTVA = -1.0;
    double totalTTC = -1.0;
};

TEST_F(TVAMultipleDialogTest, ARowCompletesFromItsRateAndTheRemainderShowsWhatIsLeft) {
    const struct {
        const char* ttc;
        std::vector<std::string> remainder;
        std::vector<Line> stored;
        double vat;
        double ttcSum;
    } cases[] = {
        {"120", {"0,00", "0,00", "0,00"}, {{1, 100.0, 20.0}}, 20.0, 120.0},
        {"60", {"50,00", "10,00", "60,00"}, {{1, 50.0, 10.0}, {0, 50.0, 10.0}}, 10.0, 60.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ttc);
        // The fixture's array outlives a round, so the rows of the former case have to go.
        lines.RemoveAll();
        std::vector<std::string> remainder;
        std::vector<std::string> row;
        std::vector<std::string> totals;
        // The script empties the field before typing, so that the case's amount is its whole text.
        prompts.ExpectDialog(kSplitDialog)
            .ChooseEntry(RateOf(1), 2)
            .Look([&](platform::DialogPort& panel) { SetItemText(panel, TTCOf(1), ""); })
            .Type(TTCOf(1), c.ttc)
            .Look([&](platform::DialogPort& panel) {
                remainder = Remainder(panel);
                row = {ItemText(panel, HTOf(1)), ItemText(panel, TVAOf(1)), ItemText(panel, TTCOf(1))};
                totals = {ItemText(panel, 50), ItemText(panel, 51), ItemText(panel, 52)};
            })
            .Click(kRecordOk);
        ASSERT_TRUE(Edit(20.0, 120.0));
        EXPECT_EQ(remainder, c.remainder);
        EXPECT_EQ(row[2], std::string(c.ttc) + ",00");
        EXPECT_EQ(totals, (std::vector<std::string>{"100,00", "20,00", "120,00"}));
        // The case is const, so its lines are copied before the 1 is replaced by the fixture's
        // rate; 0 stays as the mark of the remainder.
        std::vector<Line> stored = c.stored;
        for (Line& line : stored)
            line.tva = line.tva == 1 ? tva20 : line.tva;  // 1: the 20 % rate
        EXPECT_EQ(Lines(), stored);
        // Both sums cover the rated rows alone: in the second case the remainder's 10 and 60 are
        // left out.
        EXPECT_DOUBLE_EQ(totalTVA, c.vat);
        EXPECT_DOUBLE_EQ(totalTTC, c.ttcSum);
    }
}

TEST_F(TVAMultipleDialogTest, TheWindowGrowsByOnePitchForEachRatedRow) {
    std::vector<double> heights;
    std::vector<double> okTops;
    std::vector<bool> shown;
    double remainderTop = 0;
    double row2Top = 0;
    // Called once before and once after the rate is chosen, so index 0 holds the opening state and
    // index 1 the state with one rated row.
    const auto measure = [&](platform::DialogPort& panel) {
        heights.push_back(PanelHeight(panel));
        okTops.push_back(Top(panel, kRecordOk));
    };
    prompts.ExpectDialog(kSplitDialog)
        .Look(measure)
        .Look([&](platform::DialogPort& panel) {
            shown = {IsShown(panel, RateOf(1)), IsShown(panel, HTOf(1)), IsShown(panel, RateOf(2)),
                     IsShown(panel, 46)};
        })
        .ChooseEntry(RateOf(1), 2)
        .Look(measure)
        .Look([&](platform::DialogPort& panel) {
            remainderTop = Top(panel, 46);
            row2Top = Top(panel, HTOf(2));
        })
        .PressEscape();
    EXPECT_FALSE(Edit(20.0, 120.0));
    EXPECT_EQ(shown, (std::vector<bool>{true, false, false, true}))
        << "row 1 is the remainder row: its rate shown, its amounts under the remainder's texts";
    // One row's pitch is 30 * 1.2 = 36, with a tolerance of 1; the OK button has to move down by
    // as much as the window grows.
    EXPECT_NEAR(heights[1] - heights[0], 30 * 1.2, 1.0);
    EXPECT_NEAR(okTops[1] - okTops[0], 30 * 1.2, 1.0);
    // Once row 1 is rated, the remainder's texts move to the height of row 2, the next row without
    // a rate.
    EXPECT_EQ(remainderTop, row2Top);
    EXPECT_TRUE(lines.GetCount() == 0) << "cancel leaves the lines";
}

// The rows add up to 70 and 14 against 100 and 20. The missing 30 and 6 go to the second row,
// which becomes 50 and 10, and the first row keeps its amounts. With nothing left over, no
// remainder line is stored.
TEST_F(TVAMultipleDialogTest, AjusterMakesTheLastRatedRowAbsorbTheDifference) {
    AddLine(tva20, 50.0, 10.0);
    AddLine(tva20, 20.0, 4.0);
    std::vector<std::string> remainder;
    prompts.ExpectDialog(kSplitDialog)
        .Click(kAjuster)
        .Look([&](platform::DialogPort& panel) { remainder = Remainder(panel); })
        .Click(kRecordOk);
    ASSERT_TRUE(Edit(20.0, 120.0));
    EXPECT_EQ(remainder, (std::vector<std::string>{"0,00", "0,00", "0,00"}));
    EXPECT_EQ(Lines(), (std::vector<Line>{{tva20, 50.0, 10.0}, {tva20, 50.0, 10.0}}));
    EXPECT_DOUBLE_EQ(totalTVA, 20.0);
    EXPECT_DOUBLE_EQ(totalTTC, 120.0);
}

// Entry 1 of the rate list takes the rate away. Row 2 then becomes the remainder with 100 - 10 =
// 90 and 20 - 2 = 18, and row 3 disappears although it had a rate. The sums shrink to the first
// row's 2 and 12.
TEST_F(TVAMultipleDialogTest, ARateClearedInTheMiddleMakesTheRemainderRowThereAndClearsTheRest) {
    AddLine(tva20, 10.0, 2.0);
    AddLine(tva20, 20.0, 4.0);
    AddLine(tva20, 30.0, 6.0);
    std::vector<bool> shown;
    prompts.ExpectDialog(kSplitDialog)
        .ChooseEntry(RateOf(2), 1)
        .Look([&](platform::DialogPort& panel) {
            shown = {IsShown(panel, RateOf(2)), IsShown(panel, RateOf(3)), IsShown(panel, HTOf(2))};
        })
        .Click(kRecordOk);
    ASSERT_TRUE(Edit(20.0, 120.0));
    EXPECT_EQ(shown, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(Lines(), (std::vector<Line>{{tva20, 10.0, 2.0}, {0, 90.0, 18.0}}));
    EXPECT_DOUBLE_EQ(totalTVA, 2.0);
    EXPECT_DOUBLE_EQ(totalTTC, 12.0);
}

// With 0 passed as the total VAT, the rated row's 10 becomes the total. The amount excluding VAT
// is then 100 - 10 = 90, of which 50 is used, so the remainder is 40 with no VAT.
TEST_F(TVAMultipleDialogTest, WithoutATotalVATTheRatedRowsGiveIt) {
    AddLine(tva20, 50.0, 10.0);
    std::vector<std::string> remainder;
    std::string totalVAT;
    prompts.ExpectDialog(kSplitDialog)
        .Look([&](platform::DialogPort& panel) {
            remainder = Remainder(panel);
            totalVAT = ItemText(panel, 51);
        })
        .Click(kRecordOk);
    ASSERT_TRUE(Edit(0.0, 100.0));
    EXPECT_EQ(remainder, (std::vector<std::string>{"40,00", "0,00", "40,00"}));
    EXPECT_EQ(totalVAT, "10,00");
    EXPECT_EQ(Lines(), (std::vector<Line>{{tva20, 50.0, 10.0}, {0, 40.0, 0.0}}));
}

// Nine rows use 90 and 18 of 100 and 20. The tenth has to hold the remaining 10 and 2, so choosing
// a rate there falls back to the undefined entry and the line is stored with rate 0.
TEST_F(TVAMultipleDialogTest, WithNineRatedRowsTheTenthCannotKeepARate) {
    for (int row = 0; row < 9; ++row)
        AddLine(tva20, 10.0, 2.0);
    std::string tenth;
    prompts.ExpectDialog(kSplitDialog)
        .ChooseEntry(RateOf(10), 2)
        .Look([&](platform::DialogPort& panel) { tenth = ItemText(panel, RateOf(10)); })
        .Click(kRecordOk);
    ASSERT_TRUE(Edit(20.0, 120.0));
    // The literal is cut in two because the f after the escape is a hexadecimal digit and would be
    // read as part of it.
    EXPECT_EQ(tenth, "Non d\xC3\xA9" "finie");
    EXPECT_EQ(Lines().size(), 10u);
    EXPECT_EQ(Lines().back(), (Line{0, 10.0, 2.0}));
}

TEST_F(TVAMultipleDialogTest, OkWaitsForARateAndTheVATGivesTheAmountExcludingIt) {
    std::vector<bool> enabled;
    std::vector<std::string> row;
    prompts.ExpectDialog(kSplitDialog)
        .Look([&](platform::DialogPort& panel) { enabled.push_back(IsEnabled(panel, kRecordOk)); })
        .ChooseEntry(RateOf(1), 2)
        .Look([&](platform::DialogPort& panel) {
            enabled.push_back(IsEnabled(panel, kRecordOk));
            SetItemText(panel, TVAOf(1), "");
        })
        .Type(TVAOf(1), "5")
        .Look([&](platform::DialogPort& panel) {
            row = {ItemText(panel, HTOf(1)), ItemText(panel, TTCOf(1))};
        })
        .Click(kRecordOk);
    ASSERT_TRUE(Edit(20.0, 120.0));
    EXPECT_EQ(enabled, (std::vector<bool>{false, true}));
    EXPECT_EQ(row, (std::vector<std::string>{"25,00", "30,00"}));
}

}  // namespace
