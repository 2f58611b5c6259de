// Matching a downloaded line with the candidate operations: one operation by amount with its
// widening tolerances and tie-breaks, deposit groups and sums, the time limit of the group search,
// the walk over the lines, and the card-outstanding pointing of a debit line.

#include "app/exchange/bankimport/QLRCompteTel.h"

#include "tests/app/exchange/bankimport/BankImportTesting.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace testing_bankimport;

// A list column past the last: every row compares equal and the rows keep the account's order.
constexpr std::int16_t kRowOrder = 255;

// Runs each table case on an account of its own, so that operations of one case cannot become
// candidates in the next.
class MatchingTest : public BankImportTest {
protected:
    // A new account of `operations` in place of the fixture's, with a module over it in row order;
    // the fixture's account comes back through Restore.
    std::unique_ptr<QLR3Compte> UseAccountOf(const std::string& name, const std::vector<OpSpec>& operations) {
        // After the swap, kept holds the fixture's account and compte the new one, which the
        // module below is then built over. The caller must hand kept back to Restore.
        auto kept = New(name);
        compte.swap(kept);
        for (const OpSpec& op : operations)
            AddOp(op);
        module = std::make_unique<TestTel>(*compte);
        module->SetOperationsSort(kRowOrder, 1, kRowOrder, 1);
        module->Rebuild();
        return kept;
    }
    void Restore(std::unique_ptr<QLR3Compte>& kept) {
        // The module works on the account in compte, so it goes first. After the swap the caller's
        // pointer holds the case's account, which ends with the loop's scope.
        module.reset();
        compte.swap(kept);
    }
};

// The defaults describe a line without a number or a date, which leaves the amount as the main
// thing to match on.
struct LineSpec {
    double amount = 0.0;
    std::string numero = "";
    CPDate date = 0;
};

// The label stays empty, so the matches in these tests rest on amount, number and date.
QLRInternetDataItem MakeLine(const LineSpec& spec) {
    QLRInternetDataItem line;
    line.SetKind(qlr_internet_tag::kOperation);
    line.amount = spec.amount;
    line.date = spec.date;
    CopyPString(line.numero, P(spec.numero), 20);
    return line;
}

// Tries the single match first and the group match only if that fails, each from the first row,
// and compares the labels of the rows found.
TEST_F(MatchingTest, EveryMatchingCaseByItsRule) {
    const CPDate near = Day(14, 6);
    const CPDate far = Day(1, 1);
    struct Case {
        const char* name;
        std::vector<OpSpec> operations;
        LineSpec line;
        bool strict;
        std::string match;  // the rows' labels, "+" between them; empty: none
    };
    // Each tolerance is tried only if the narrower one found nothing, and its limit is excluded:
    // for -50, -50.05 is found within 0.1, -50.5 within 1.0, and -51 not at all. Strict stops at
    // the exact amount. In the sums, 1+2+4+8+16 = 31 uses the five rows allowed, while 63 would
    // need a sixth.
    const Case cases[] = {
        {"exact beats within 0.1", {{"a", -50.05}, {"b", -50.0}}, {-50.0}, true, "b"},
        {"a single one within 0.1", {{"a", -50.05}, {"b", -60.0}}, {-50.0}, false, "a"},
        {"none within 0.1 when strict", {{"a", -50.05}}, {-50.0}, true, ""},
        {"within 1.0 at last", {{"a", -50.5}}, {-50.0}, false, "a"},
        {"exactly the tolerance is no match", {{"a", -51.0}}, {-50.0}, false, ""},
        {"two exact: the nearer date, no wider try",
         {{"far", -50.0, 1, far}, {"near", -50.0, 1, near}, {"wide", -50.05, 1, Day(15, 6)}},
         {-50.0, "REF", Day(15, 6)},
         false,
         "near"},
        {"two without numbers: the first, as their numbers are equal",
         {{"far", -50.0, 1, far}, {"near", -50.0, 1, near}},
         {-50.0, "", Day(15, 6)},
         true,
         "far"},
        {"equally near: the last", {{"first", -50.0, 1, Day(13, 6)}, {"last", -50.0, 1, Day(13, 6)}},
         {-50.0, "REF", Day(15, 6)}, true, "last"},
        {"committed before planned", {{"planned", -50.0, 0, near}, {"committed", -50.0, 1, far}}, {-50.0, "", near},
         true, "committed"},
        {"the cheque number whatever the dates",
         {{"near", -50.0, 1, near}, {"cheque", -50.0, 1, far, 0, "1234567"}},
         {-50.0, "1234567", near},
         true,
         "cheque"},
        {"a deposit group of three cheques",
         {{"c1", 100.0, 1, near, 0, "R1"}, {"other", 5.0}, {"c2", 120.0, 1, near, 0, "r1"}, {"c3", 80.0, 1, near, 0, "R1"}},
         {300.0, "R1"},
         true,
         "c1+c2+c3"},
        {"strict with another deposit number finds no group",
         {{"c1", 100.0, 1, near, 0, "R1"}, {"c2", 200.0, 1, near, 0, "R1"}},
         {300.0, "R9"},
         true,
         ""},
        {"loose finds the group all the same",
         {{"c1", 100.0, 1, near, 0, "R1"}, {"c2", 200.0, 1, near, 0, "R1"}},
         {300.0, "R9"},
         false,
         "c1+c2"},
        {"a debit sum to one third party",
         {{"a", -30.0, 1, near, 0, "", 4}, {"b", -20.0, 1, near, 0, "", 4}},
         {-50.0},
         false,
         "a+b"},
        {"no debit sum across third parties",
         {{"a", -30.0, 1, near, 0, "", 4}, {"b", -20.0, 1, near, 0, "", 5}},
         {-50.0},
         false,
         ""},
        {"a credit sum across third parties", {{"a", 30.0, 1, near, 0, "", 4}, {"b", 20.0, 1, near, 0, "", 5}},
         {50.0}, false, "a+b"},
        {"five operations at most",
         {{"1", 1.0}, {"2", 2.0}, {"3", 4.0}, {"4", 8.0}, {"5", 16.0}},
         {31.0},
         false,
         "1+2+3+4+5"},
        {"not six", {{"1", 1.0}, {"2", 2.0}, {"3", 4.0}, {"4", 8.0}, {"5", 16.0}, {"6", 32.0}}, {63.0}, false, ""},
    };
    // Gives each case's account a file name of its own.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto account = UseAccountOf("Match" + std::to_string(++n) + ".cpt", c.operations);
        const QLRInternetDataItem line = MakeLine(c.line);
        std::string found;
        // The row goes in as the 1-based start of the search and comes out as the 1-based row
        // found, hence the row - 1 for RowLabels, which counts from 0.
        std::uint32_t row = 1;
        if (module->FindSingleMatch(line, c.strict, row)) {
            found = RowLabels({row - 1});
        } else {
            // The group's rows come back counted from 0, so they go to RowLabels unchanged.
            std::vector<std::uint32_t> selection;
            // The single search received row by reference, so it is set back to the first row for
            // the group search.
            row = 1;
            if (module->FindGroupMatch(line, c.strict, row, selection))
                found = RowLabels(selection);
        }
        EXPECT_EQ(found, c.match);
        Restore(account);
    }
}

// The amounts are 1000, -2000, 3000, -4000 and so on, so any sum is a multiple of 1000 and at
// least 0.5 away from the line. As 1000 + 3000 - 4000 = 0 must not match 0.5, this also shows that
// a group sum does not get the 1.0 tolerance, even when not strict.
TEST_F(MatchingTest, TheGroupSearchGivesUpAfterSixSeconds) {
    // Debits and credits of whole amounts: their sums range around the line's 0.50 without ever
    // making it, so nothing but the clock ends the search.
    for (int k = 0; k < 40; ++k)
        AddOp({"op" + std::to_string(k), (k % 2 == 0 ? 1.0 : -1.0) * (1000.0 + k * 1000.0)});
    // The operations were added after the fixture made its module, so the candidate rows are built
    // again here.
    module->Rebuild();
    std::int64_t now = 0;
    int readings = 0;
    // Each reading moves the time on by one second, so the six-second limit is passed after a
    // handful of readings, whatever the speed of the machine. The bound of 12 leaves some room
    // without fixing the exact count.
    module->SetMonotonicClock([&] {
        ++readings;
        return now += 1000;
    });
    std::uint32_t row = 1;
    std::vector<std::uint32_t> selection;
    EXPECT_FALSE(module->FindGroupMatch(MakeLine({0.5}), false, row, selection));
    EXPECT_LT(readings, 12);
    // A clock that stands still lets the same search run to its end.
    readings = 0;
    // Time never passes here, so the search ends only when its combinations are used up. The high
    // count of readings shows that the clock is consulted throughout the search, not just at its
    // start.
    module->SetMonotonicClock([&] {
        ++readings;
        return std::int64_t{0};
    });
    row = 1;
    EXPECT_FALSE(module->FindGroupMatch(MakeLine({0.5}), false, row, selection));
    EXPECT_GT(readings, 10000);
}

// The start row is the first one considered: rows before it neither match nor take part in the
// tie-breaks by date or status.
TEST_F(MatchingTest, TheSingleMatchFromAStartRowAtTheEdgesOfItsAmounts) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        std::vector<OpSpec> operations;
        LineSpec line;
        bool strict;
        std::uint32_t start;  // 1-based
        std::string match;
    };
    // The exact tolerance takes -50.00005 and -49.99995 but not -50.0002, although that one has
    // the nearest date. At 1e20, adding a small tolerance gives the same double, so a strict
    // comparison against shifted bounds would lose even an equal amount. At 1e15 a half is still
    // representable, so 1e15 + 0.5 is really 0.5 away. Comparisons with NaN are false, so it must
    // neither match nor hide the rows after it.
    const Case cases[] = {
        {"equal amounts before the start are left",
         {{"a", -50.0, 1, Day(15, 6)}, {"b", -50.0, 1, Day(1, 1)}, {"c", -60.0}},
         {-50.0, "", Day(15, 6)},
         true,
         2,
         "b"},
        {"none left after the start", {{"a", -50.0}, {"b", -60.0}}, {-50.0}, false, 2, ""},
        {"the nearer date among those after the start",
         {{"a", -50.0, 1, Day(15, 6)}, {"b", -50.0, 1, Day(1, 1)}, {"c", -50.0, 1, Day(13, 6)}, {"d", -50.0, 1, Day(2, 1)}},
         {-50.0, "REF", Day(15, 6)},
         true,
         2,
         "c"},
        {"committed before planned only among those after the start",
         {{"committed", -50.0, 1}, {"planned", -50.0, 0}},
         {-50.0},
         true,
         2,
         "planned"},
        {"amounts within the exact tolerance on either side",
         {{"below", -50.00005, 1, Day(1, 1)}, {"above", -49.99995, 1, Day(14, 6)}, {"out", -50.0002, 1, Day(15, 6)}},
         {-50.0, "REF", Day(15, 6)},
         true,
         1,
         "above"},
        {"an amount too large for the tolerance to move", {{"a", 1e20}}, {1e20}, true, 1, "a"},
        {"a large amount half a unit away, within 1.0 only", {{"a", 1e15}, {"b", 2e15}}, {1e15 + 0.5}, false, 1, "a"},
        {"an amount that is no number matches nothing", {{"x", nan}, {"a", -50.0}}, {-50.0}, true, 1, "a"},
        {"a line that is no number matches nothing", {{"a", -50.0}}, {nan}, false, 1, ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto account = UseAccountOf("Edge" + std::to_string(++n) + ".cpt", c.operations);
        // Start on the way in, row found on the way out; it is read afterwards only if the search
        // succeeded.
        std::uint32_t row = c.start;
        const bool found = module->FindSingleMatch(MakeLine(c.line), c.strict, row);
        EXPECT_EQ(found ? RowLabels({row - 1}) : "", c.match);
        Restore(account);
    }
}

// Guards the shortcut that drops a partial sum once the remaining rows cannot bring it to the
// line's amount. A limit that is too tight would lose one of the matches below.
TEST_F(MatchingTest, SumsBeyondWhatTheRowsLeftCanReachAreSkippedAndNoOtherMatchIsLost) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        std::vector<OpSpec> operations;
        double amount;
        std::string match;
    };
    // A partial sum may overshoot and come back: -50 - 30 = -80, then +40 gives -40. The fifth row
    // may be the largest: 1+2+4+8+100 = 115. The best five of 1 to 32 make 62, half a unit short
    // of 62.5. Adding 1e20 and -1e20 before 3 keeps the 3, which 1e20 + 3 would lose to rounding.
    // 10.00004 + 20.00005 is 0.00009 over 30 and still counts.
    const Case cases[] = {
        {"a debit sum that a credit brings back", {{"a", -50.0}, {"b", -30.0}, {"c", 40.0}}, -40.0, "a+b+c"},
        {"only the last two rows make it",
         {{"a", -5.0}, {"b", -7.0}, {"c", -3.0}, {"d", -9.0}, {"y", -1.0}, {"z", -1.0}},
         -2.0,
         "y+z"},
        {"the fifth row the largest", {{"1", 1.0}, {"2", 2.0}, {"3", 4.0}, {"4", 8.0}, {"5", 16.0}, {"6", 100.0}},
         115.0, "1+2+3+4+6"},
        {"no sum of five reaches it", {{"1", 1.0}, {"2", 2.0}, {"3", 4.0}, {"4", 8.0}, {"5", 16.0}, {"6", 32.0}},
         62.5, ""},
        {"huge amounts that cancel out", {{"big", 1e20}, {"minus", -1e20}, {"three", 3.0}}, 3.0, "big+minus+three"},
        {"amounts that are no finite number make no sum",
         {{"x", nan}, {"i", inf}, {"a", -30.0}, {"j", -inf}, {"b", -20.0}},
         -50.0,
         "a+b"},
        {"a sum within the tolerance at the edge", {{"a", 10.00004}, {"b", 20.00005}}, 30.0, "a+b"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto account = UseAccountOf("Sum" + std::to_string(++n) + ".cpt", c.operations);
        std::uint32_t row = 1;
        std::vector<std::uint32_t> selection;
        const bool found = module->FindGroupMatch(MakeLine({c.amount}), false, row, selection);
        EXPECT_EQ(found ? RowLabels(selection) : "", c.match);
        Restore(account);
    }
}

// The search must not answer from amounts or rows remembered from an earlier one, so it is
// repeated after each kind of change: an amount, an added operation, a deleted one and a new sort
// order.
TEST_F(MatchingTest, TheMatchFollowsTheOperationsChangedAfterASearchOpenOrNot) {
    const std::uint32_t a = AddOp({"a", -50.0, 1, Day(1, 6)});
    AddOp({"b", -60.0, 1, Day(5, 6)});
    module->Rebuild();
    // Starts from row 1 on each call, so one search's result does not become the next one's start.
    const auto match = [&](double amount) {
        std::uint32_t row = 1;
        return module->FindSingleMatch(MakeLine({amount}), true, row) ? RowLabels({row - 1}) : "";
    };
    ASSERT_EQ(match(-50.0), "a");
    // The whole record is read first, so that writing it back changes the amount alone.
    Operation changed;
    compte->GetOperation(a, changed);
    changed.montant = -70.0;
    compte->ChangeOperation(a, changed);
    // No Rebuild comes before these two searches: the changed amount must be seen without it.
    EXPECT_EQ(match(-50.0), "");
    EXPECT_EQ(match(-70.0), "a");
    // Open, the module's rows follow the operations added and deleted.
    WriteStore("OPER\t10/06/24\tX\t-1,00\t\t\r");
    // A new module is made once the store is written, so that opening it loads this line.
    module = std::make_unique<TestTel>(*compte);
    OpenModule();
    ASSERT_EQ(match(-70.0), "a");
    const std::uint32_t c = AddOp({"c", -50.0, 1, Day(3, 6)});
    EXPECT_EQ(match(-50.0), "c");
    compte->DeleteOperation(c);
    EXPECT_EQ(match(-50.0), "");
    // The rows in the other order: the row answered is still the operation's.
    const std::string before = Candidates();
    module->SetOperationsSort(0, 0, 0, 0);
    // Makes sure that the new sort really moved the rows; otherwise the two searches below would
    // prove nothing.
    ASSERT_NE(Candidates(), before);
    EXPECT_EQ(match(-60.0), "b");
    EXPECT_EQ(match(-70.0), "a");
}

// The parentheses around EDF mark its line as excluded from matching, which is why opening passes
// over it although an operation of -80 exists.
TEST_F(MatchingTest, TheWalkSkipsExcludedLinesAndIncludingOneSelectsItsMatch) {
    RecordingActions actions;
    AddOp({"edf", -80.0});
    AddOp({"loyer", -500.0});
    WriteStore(std::string("OPER\t09/06/24\t(EDF)\t-80,00\t\t\r") + "OPER\t10/06/24\tLOYER\t-500,00\t\t\r" +
               "OPER\t11/06/24\tINCONNU\t-7,00\t\t\r");
    OpenModule();
    // Opening selects the first line with a match that is not excluded.
    EXPECT_EQ(module->GetSelectedLines(), std::vector<std::uint32_t>{2});
    EXPECT_EQ(RowLabels(module->GetSelectedRows()), "loyer");
    // Including the first line again selects its match.
    module->SelectLines({1});
    module->ToggleNoReconcile();
    EXPECT_EQ(module->GetSelectedLines(), std::vector<std::uint32_t>{1});
    EXPECT_EQ(RowLabels(module->GetSelectedRows()), "edf");
    // A line without a match goes to the add action.
    module->SelectLines({3});
    module->ToggleNoReconcile();
    module->SelectLines({3});
    module->ToggleNoReconcile();
    ASSERT_FALSE(actions.made.empty());
    EXPECT_EQ(actions.made.back().first, QLRInternetActionFactory::Kind::kAdd);
}

TEST_F(MatchingTest, SwappingSignsTurnsTheSelectedLinesOrAll) {
    WriteStore("OPER\t09/06/24\tA\t-80,00\t\t\rOPER\t10/06/24\tB\t5,00\t\t\r");
    OpenModule();
    // An empty selection makes the swap apply to all lines.
    module->SelectLines({});
    module->SwapSigns();
    QLRInternetDataItem a;
    QLRInternetDataItem b;
    module->GetDisplayedLine(1, a);
    module->GetDisplayedLine(2, b);
    EXPECT_DOUBLE_EQ(a.amount, 80.0);
    EXPECT_DOUBLE_EQ(b.amount, -5.0);
    // Only the second line is selected now, so its amount goes from -5 back to 5.
    module->SelectLines({2});
    module->SwapSigns();
    module->GetHeldLines().GetItem(2, b);
    EXPECT_DOUBLE_EQ(b.amount, 5.0);
}

// Pointing card operations works off the debit line's amount, and leaving the mode either settles
// the line or keeps what remains on it.
TEST_F(MatchingTest, CardPointingThatAddsUpSettlesTheDebitLine) {
    const std::int16_t card = AddMode("Visa", 2, "4970", true);
    // The preference holds the mode's ID, so the card has to exist before it is chosen here.
    ChangePrefs([&](QLRCompteInternetPrefs& prefs) { prefs.encoursMode = static_cast<std::uint16_t>(card); });
    struct Case {
        const char* name;
        std::vector<double> pointed;
        bool settled;
        double left;
    };
    // From -100, pointing 60 and 40 leaves nothing: the line is settled and keeps its -100.
    // Pointing 60 alone leaves 40, so the line stays open with -40.
    const Case cases[] = {
        {"adds up", {-60.0, -40.0}, true, -100.0},
        {"falls short", {-60.0}, false, -40.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteStore("OPER\t05/06/24\tDEBIT CARTE\t-100,00\t\t\r");
        module = std::make_unique<TestTel>(*compte);
        OpenModule();
        module->SelectLineAndRows(1, {});
        module->ToggleCardPointing();
        ASSERT_TRUE(module->IsCardPointing());
        // The remainder counts as a positive amount, although the line is a debit of -100.
        EXPECT_DOUBLE_EQ(module->GetRemaining(), 100.0);
        for (double amount : c.pointed)
            module->PointOperationAmount(amount);
        // The second toggle ends the pointing, and only then is the line settled or reduced.
        module->ToggleCardPointing();
        EXPECT_FALSE(module->IsCardMode());
        QLRInternetDataItem line;
        module->GetHeldLines().GetItem(1, line);
        EXPECT_EQ(line.done != 0, c.settled);
        EXPECT_DOUBLE_EQ(line.amount, c.left);
        // Dropped here so that no open module stands over the store when the next case writes it.
        module.reset();
    }
}

// The account has a card, so both refusals are about the line: first none is selected, then a
// credit. Each expected alert has to be announced before the call that raises it.
TEST_F(MatchingTest, PointingACreditOrNoLineIsRefusedWithItsMessage) {
    AddMode("Visa", 2, "4970", true);
    WriteStore("OPER\t05/06/24\tVIREMENT\t100,00\t\t\r");
    OpenModule();
    module->SelectLineAndRows(0, {});
    prompts.ExpectAlert("Vous devez, au préalable, sélectionner l'écriture correspondant au débit différé.");
    module->ToggleCardPointing();
    module->SelectLineAndRows(1, {});
    prompts.ExpectAlert("L'écriture que vous avez sélectionnée n'est pas un débit.");
    module->ToggleCardPointing();
    EXPECT_FALSE(module->IsCardMode());
}

}  // namespace
