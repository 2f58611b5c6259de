// The group's balances table through a test host on the three-account group (A in euros, B in
// dollars at two euros, C): its rows from open accounts and from entries, the one-line and split
// displays, the colours, the "Total" line, its registration and its cells' detail filters.

#include "app/account/detail/QLRDetailFilter.h"
#include "app/group/analyses/QLRUserSoldes.h"
#include "platform/time/Timer.h"
#include "tests/documents/group/ThreeComptesTesting.h"
#include "tests/testing/ViewTesting.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace testing_three_comptes;
namespace scol = qlr_soldes_column;

// The host a display would be: no currency pop-up.
class SoldesHost : public QLRUserSoldes {
public:
    using QLRUserSoldes::QLRUserSoldes;
    CPControl* GetDeviseControl() override { return nullptr; }
};

class UserSoldesTest : public ThreeComptesTest<> {
protected:
    // The host makes views, which need the application object to exist first.
    UserSoldesTest() { platform::EnsureApplication(); }

    // The fixture does not keep the host, so the caller must delete it before the group goes. Two
    // of the tests also check what that deletion does, the display handed back and the
    // registration withdrawn.
    SoldesHost& Opened() {
        auto* module = new SoldesHost(*group, true);
        module->Open(nullptr);
        return *module;
    }
    struct Value {
        double amount;
        RGBColor color;
    };
    // The reading stands between BeginRow and EndRow, which prepare and release the row. The line
    // counts from 1, one for each status, and the style and justification are asked for but
    // dropped.
    static Value Cell(SoldesHost& module, std::int16_t row, std::int16_t column, std::int16_t line) {
        QLRUserSoldesTable& table = module.GetTable();
        RGBColor color{1, 1, 1};
        std::uint8_t style = 0;
        std::uint8_t justification = 0;
        table.BeginRow(row);
        const double amount = table.GetCellValue(row, column, line, color, style, justification);
        table.EndRow(row);
        return {amount, color};
    }
    // The "Total" line has its own pair of calls around the reading, in place of those of an
    // account's row.
    static double Total(SoldesHost& module, std::int16_t column, std::int16_t line) {
        QLRUserSoldesTable& table = module.GetTable();
        RGBColor color{};
        std::uint8_t style = 0;
        std::uint8_t justification = 0;
        table.BeginRowTotal();
        const double amount = table.GetRowTotal(column, line, color, style, justification);
        table.EndRowTotal();
        return amount;
    }
    // The index is that of the group's colours, so expectations follow its palette and not fixed
    // values. The name is not wanted, hence the null.
    RGBColor Color(std::int16_t index) {
        RGBColor color{};
        group->GetColor(index, color, nullptr);
        return color;
    }
    static bool Same(const RGBColor& a, const RGBColor& b) {
        return a.red == b.red && a.green == b.green && a.blue == b.blue;
    }
};

TEST_F(UserSoldesTest, OneLineShowsEveryStatusAndSplitShowsEachBalanceOnItsOwnLine) {
    // Status 2 is reconciled, 1 committed and 0 planned, as the figures below show.
    Add(*a, 100.0, "Ventes", "", 2);
    Add(*a, -30.0, "Loyer", "", 1);
    Add(*a, -5.0, "Loyer", "", 0);
    SoldesHost& module = Opened();
    // Unsplit, the three lines repeat one figure: 100 - 30 - 5 = 65.
    for (std::int16_t line = 1; line <= 3; ++line) {
        EXPECT_DOUBLE_EQ(Cell(module, 1, scol::kSomme, line).amount, 65.0) << "the three values are equal";
        EXPECT_DOUBLE_EQ(Cell(module, 1, scol::kTotal, line).amount, 65.0);
    }
    // The balances build on one another: 100 at the bank, 70 once the committed -30 is in, 65 with
    // the planned -5.
    EXPECT_DOUBLE_EQ(Cell(module, 1, scol::kBanque, 1).amount, 100.0);
    EXPECT_DOUBLE_EQ(Cell(module, 1, scol::kReel, 1).amount, 70.0);
    EXPECT_DOUBLE_EQ(Cell(module, 1, scol::kFinal, 1).amount, 65.0);
    EXPECT_TRUE(Same(Cell(module, 1, scol::kSomme, 1).color, Color(2)));
    EXPECT_TRUE(Same(Cell(module, 1, scol::kBanque, 1).color, Color(5)));

    ASSERT_TRUE(module.ProcessCommand(qlr_soldes_command::kSplitByStatus));
    EXPECT_TRUE(module.IsSplitByStatus());
    // Line 1 reconciled, 2 committed, 3 planned.
    const struct {
        std::int16_t column;
        double lines[3];
    } cases[] = {
        {scol::kSomme, {100.0, -30.0, -5.0}},
        {scol::kBanque, {100.0, 0.0, 0.0}},
        {scol::kReel, {0.0, 70.0, 0.0}},
        {scol::kFinal, {0.0, 0.0, 65.0}},
    };
    for (const auto& entry : cases)
        for (std::int16_t line = 1; line <= 3; ++line)
            EXPECT_DOUBLE_EQ(Cell(module, 1, entry.column, line).amount, entry.lines[line - 1])
                << entry.column << " line " << line;
    EXPECT_TRUE(Same(Cell(module, 1, scol::kSomme, 2).color, Color(4)));
    RGBColor flag{};
    EXPECT_EQ(module.GetTable().GetCellFlag(1, flag), 0xC3);
    Str255 title;
    module.GetTable().GetValueTitle(2, title, flag);
    EXPECT_EQ(testing_pstring::Bytes(title), "Engag\x8E");
    bool enabled = false;
    bool marked = false;
    // Both flags start at false, so the mark has to be set by the call.
    ASSERT_TRUE(module.ValidateCommand(qlr_soldes_command::kSplitByStatus, enabled, marked));
    EXPECT_TRUE(marked);
    // The preferences are read after the deletion because that is when the module hands its
    // display over.
    delete &module;
    QLRUserSoldesPrefs prefs;
    group->GetSoldesPrefs(prefs);
    EXPECT_EQ(prefs.display, 2) << "the main module hands its display back";
}

TEST_F(UserSoldesTest, RowsComeFromTheAccountsOrTheirEntriesAndTheTotalSumsTheConvertedFigures) {
    Add(*a, -40.0, "Loyer", "", 2);
    Add(*b, 10.0, "Ventes", "", 2);
    // With C closed its row has to come from the group's entry, which the record below fills with
    // known figures.
    Close(c);
    UserCompte record;
    ASSERT_TRUE(group->GetUserCompteAt(3, record));
    record.reports.Set(0.0, 0.0, 7.0);
    record.sums.Set(1.0, 2.0, 3.0);
    record.plusValues.Set(0.0, 0.0, 0.5);
    // A closed account under a password shows zeros, as the end of the test checks, so the flag is
    // cleared for the figures to appear.
    record.hasPassword = 0;
    ASSERT_TRUE(group->PutUserCompteAt(3, record));
    SoldesHost& module = Opened();
    EXPECT_DOUBLE_EQ(Cell(module, 1, scol::kSomme, 1).amount, -40.0);
    EXPECT_TRUE(Same(Cell(module, 1, scol::kSomme, 1).color, Color(1))) << "a negative sum";
    EXPECT_DOUBLE_EQ(Cell(module, 2, scol::kSomme, 1).amount, 20.0) << "dollars in euros";
    EXPECT_DOUBLE_EQ(Cell(module, 3, scol::kReport, 1).amount, 7.0);
    // 7 brought forward, 1 + 2 + 3 of sums and 0.5 of gains make 13.5. The bank's balance below
    // takes one of the three sums, 3, and makes 10.5.
    EXPECT_DOUBLE_EQ(Cell(module, 3, scol::kTotal, 1).amount, 13.5);
    EXPECT_DOUBLE_EQ(Cell(module, 3, scol::kBanque, 1).amount, 10.5);
    EXPECT_DOUBLE_EQ(Cell(module, 3, scol::kFinal, 1).amount, 13.5);
    // In euros: A's -40, B's 10 dollars as 20, and C's three sums as 6.
    EXPECT_DOUBLE_EQ(Total(module, scol::kSomme, 1), -40.0 + 20.0 + 6.0);
    EXPECT_DOUBLE_EQ(Total(module, scol::kBanque, 1), -40.0 + 20.0 + 10.5);

    // Protected while closed, or out of the balances: zeros.
    record.hasPassword = 1;
    // C is hidden by its password and B, on the next line, by its flag: two different reasons for
    // the same zeros.
    ASSERT_TRUE(group->PutUserCompteAt(3, record));
    group->SetCompteInModule(2, 3, false);
    // Brings the table up to date with both changes before the cells are read again.
    module.GetTable().RecomputeAndBroadcast();
    for (const std::int16_t row : {2, 3})
        for (std::int16_t column = 1; column <= scol::kCount; ++column)
            EXPECT_DOUBLE_EQ(Cell(module, row, column, 1).amount, 0.0) << row << "/" << column;
    // With B and C at zero the total is A's alone, so hidden rows do not leak into it.
    EXPECT_DOUBLE_EQ(Total(module, scol::kSomme, 1), -40.0);
    delete &module;
}

TEST_F(UserSoldesTest, TheCellsDetailFiltersFollowTheRowAndTheColumn) {
    Close(c);
    SoldesHost& module = Opened();
    EXPECT_EQ(group->GetKindModule(QLRUserPreferences::ModuleKind::kSoldes), &module);
    QLRUserSoldesTable& table = module.GetTable();
    // The total's row comes straight after those of the three accounts, closed or not.
    const std::int16_t total = 4;
    // These two columns give no detail even on the total, and the caller gets null.
    for (const std::int16_t column : {scol::kReport, scol::kPlusValue})
        EXPECT_EQ(table.GetCellObject(total, column, 1, true), nullptr) << column;
    for (const std::int16_t column : {scol::kSomme, scol::kTotal, scol::kBanque, scol::kReel, scol::kFinal}) {
        // GetCellObject passes ownership to the caller and returns a more general type, hence the
        // cast and the unique_ptr that frees the filter.
        std::unique_ptr<QLRDetailFilter> filter(static_cast<QLRDetailFilter*>(table.GetCellObject(total, column, 1, true)));
        EXPECT_NE(filter, nullptr) << column;
        std::unique_ptr<QLRDetailFilter> own(static_cast<QLRDetailFilter*>(table.GetCellObject(1, column, 1, true)));
        EXPECT_NE(own, nullptr) << column;
    }
    EXPECT_EQ(table.GetCellObject(3, scol::kSomme, 1, true), nullptr) << "C is not open";
    EXPECT_EQ(table.StatusMask(1), 7);
    module.SetSplitByStatus(true);
    EXPECT_EQ(table.StatusMask(1), 4);
    EXPECT_EQ(table.StatusMask(3), 1);
    // The table belongs to the module, so the reference taken above must not be used after this.
    delete &module;
    EXPECT_EQ(group->GetKindModule(QLRUserPreferences::ModuleKind::kSoldes), nullptr);
}

}  // namespace
