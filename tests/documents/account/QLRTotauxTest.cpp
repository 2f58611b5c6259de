// The cached totals follow every change of an account: the cases of each kind on a real account,
// and a seeded run of changes after which following equals computing from scratch.

#include "tests/documents/account/AccountTesting.h"

#include "documents/account/QLRCompteTotaux.h"
#include "model/records/SecurityRecords.h"
#include "model/records/SelectionMask.h"
#include "platform/locale/Calendar.h"
#include "tests/model/records/SelectionMaskTesting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <random>
#include <tuple>
#include <vector>

namespace {

using namespace testing_account;

// Operations dated here set mois to 3 by hand and are then looked up under 3/2024, so this offset
// and the keys in the tests have to move together.
constexpr CPDate kMarch2024 = kNow - 60 * kDay;

// A budget line per category: line 100 + the category's id, for categories 5 and 7.
class BudgetLinesDouble : public QLRBudgetLines {
public:
    std::int16_t GetCategoryPoste(std::int16_t categorie) override {
        return categorie == 5 || categorie == 7 ? static_cast<std::int16_t>(100 + categorie) : 0;
    }
    bool PosteExists(std::int16_t poste) override { return poste == 105 || poste == 107; }
    // An unknown line returns false before items is touched, so the caller keeps whatever the
    // array held. Only a known line replaces its contents.
    bool ReadBudgetItems(std::int16_t poste, CPArray_T<BudgetItem>& items) override {
        if (!PosteExists(poste))
            return false;
        // operator[] creates the list on first use, so a known line without amounts yet is read
        // successfully as an empty list, not as a failure.
        items.AssignFrom(stored[poste]);
        return true;
    }
    void WriteBudgetItems(std::int16_t poste, const CPArray_T<BudgetItem>& items) override {
        stored[poste].AssignFrom(items);
    }
    // Budgeted amounts by line number, public so that a test can check the count and order of what
    // was written and not only what the totals answer.
    std::map<std::int16_t, CPArray_T<BudgetItem>> stored;
};

// The group's way over one account: a kind not kept current is computed on its first query.
class GroupLikeTotaux : public QLRCompteTotaux {
public:
    using QLRCompteTotaux::QLRCompteTotaux;
    QLRBudgetLines* GetBudgetLines() override { return &lines; }
    // The QLRTotaux step runs first and Compute then walks the account. This override and the two
    // below share that order and differ only in the base method and the number given to Compute,
    // so a change to one usually concerns all three.
    void ComputeBudgetTotals() override {
        QLRTotaux::ComputeBudgetTotals();
        Compute(5);
    }
    void ComputeTiersTotals() override {
        QLRTotaux::ComputeTiersTotals();
        Compute(6);
    }
    void ComputeAffaireTotals() override {
        QLRTotaux::ComputeAffaireTotals();
        Compute(7);
    }
    BudgetLinesDouble lines;
};

// Keeps the numbers of the kKind messages in order of arrival and drops other kinds, so a test can
// count how often one change was announced.
class TotoRecorder : public CPListener {
public:
    void ListenToMessage(CPBroadcaster&, OSType kind, std::int32_t number, void*) override {
        if (kind == qlr_toto_message::kKind)
            numbers.push_back(number);
    }
    std::vector<std::int32_t> numbers;
};

// Holds one new account with three named categories. The tests change it through Add, AddSplit and
// the account's own methods, then read the totals through Totaux() without asking for a
// computation, so what they see is the result of following.
class TotauxFollowTest : public AccountTest {
protected:
    TotauxFollowTest() {
        compte = New("Courant.cpt");
        // The ids are fixed here because the tests, the filters and BudgetLinesDouble refer to 5,
        // 7 and 9 directly. The names matter too: a filter stops matching a category once it has
        // been renamed.
        for (const auto& [id, name] : std::vector<std::pair<std::int16_t, const char*>>{
                 {5, "Loyer"}, {7, "Charges"}, {9, "Courses"}}) {
            Categorie categorie;
            CPPString text = testing_pstring::P(name);
            compte->GetCategoriesSet()->Add(id, text.GetPtr(), &categorie, sizeof categorie);
        }
    }

    // Fetched from the account on each call, not kept, so it stays right after a test has replaced
    // compte with a reopened account.
    QLRCompteTotaux& Totaux() { return *compte->GetTotaux(); }

    // Returns the position the account chose, which is the handle for later changes, splits and
    // deletion. The operation is taken by value, so a caller can alter its own copy and add it
    // again.
    std::uint32_t Add(Operation operation) {
        std::uint32_t position = 0;
        compte->AddOperation(operation, position, false);
        return position;
    }

    std::uint32_t AddSplit(std::uint32_t position, SousOperation split) {
        std::uint32_t splitPosition = 0;
        compte->AddSousOperation(position, split, splitPosition);
        return splitPosition;
    }

    // Tests edit the record read back from the account, not the one they first passed in, so that
    // whatever the account has put in it since goes back with the change.
    Operation Stored(std::uint32_t position) {
        Operation operation;
        compte->GetOperation(position, operation);
        return operation;
    }

    // A month with no total comes back as zeros, so a test can't tell a missing cell from an
    // emptied one here; it has to look at the array's count for that. The arguments run month then
    // year, the reverse of CellKey.
    static ExtMontantSet Cell(QLRTotaux& totaux, std::int16_t categorie, std::uint16_t month, std::uint16_t year) {
        ExtMontantSet cell;
        totaux.GetCategoryMonthTotal(categorie, month, year, cell);
        return cell;
    }

    // splitLines decides how the filter counts: when true, split lines are judged by their own
    // category and the operation only for what remains; when false, the operation counts whole and
    // its splits are ignored. The mask is a local that ends with this method, so the filter can't
    // lean on it afterwards.
    void AddFilter(std::int16_t id, const std::vector<std::int16_t>& categories, bool splitLines) {
        testing_masks::OwnedMask mask;
        mask.mask.categories = testing_masks::MakeList(categories);
        mask.mask.sousOps = splitLines ? 1 : 0;
        CPPString name = testing_pstring::P("Filtre " + std::to_string(id));
        compte->GetFiltersSet()->Add(id, name.GetPtr(), &mask.mask, sizeof mask.mask);
    }

    std::unique_ptr<QLR3Compte> compte;
};

// montant includes the VAT given in tva, so -100 with -20 counts as -80 in category 5. The default
// status, 1, puts the amount in engage; 0 puts it in prevu and 2 in pointe.
Operation Loyer(double montant, double tva, std::uint8_t status = 1) {
    Operation operation = MakeOperation("Loyer", montant, status, kMarch2024);
    operation.montantTva = tva;
    operation.categorie = 5;
    operation.mois = 3;
    operation.tiers = 4;
    return operation;
}

// The same operation gives two figures: -100 - (-20) = -80 for the category and the budget line,
// and for the third party either -100 or -80 depending on SetTiersWithVAT.
TEST_F(TotauxFollowTest, AnOperationCountsWithoutVATInItsCategoryAndByTheSettingForItsThirdParty) {
    Add(Loyer(-100.0, -20.0));
    EXPECT_EQ(Cell(Totaux(), 5, 3, 2024).depense.engage, -80.0);
    EXPECT_EQ(Totaux().GetCategoryGrandTotal().depense.engage, -80.0);

    // Created after the operation was added, so the group received no notice of it. The amounts
    // found below can only come from a walk over the account.
    GroupLikeTotaux group(*compte);
    group.Attach();
    ExtMontantSet tiers;
    group.GetTiersMonthTotal(4, 3, 2024, tiers);
    EXPECT_EQ(tiers.depense.engage, -100.0) << "computed on the first query, with VAT";
    // No computation is asked for after the switch. The next query has to notice by itself that
    // the amounts worked out with VAT no longer hold.
    group.SetTiersWithVAT(false);
    group.GetTiersMonthTotal(4, 3, 2024, tiers);
    EXPECT_EQ(tiers.depense.engage, -80.0);
    ExtMontantSet budget;
    group.QLRTotaux::GetBudgetMonthTotal(105, 3, 2024, budget);
    EXPECT_EQ(budget.depense.engage, -80.0);

    // The budgeted amounts, kept in order in the line's list.
    group.SetBudgetedAmount(105, 4, 2024, 300.0);
    // Month 2 arrives after month 4 and must go before it. The second amount for month 4 then
    // replaces 300 with 350 and adds no item, which leaves two items for three calls.
    group.SetBudgetedAmount(105, 2, 2024, 100.0);
    group.SetBudgetedAmount(105, 4, 2024, 350.0);
    EXPECT_EQ(group.GetBudgetedAmount(105, 4, 2024), 350.0);
    EXPECT_EQ(group.GetBudgetedAmount(105, 5, 2024), 0.0);
    EXPECT_EQ(group.GetBudgetedAmount(999, 4, 2024), 0.0) << "a line that cannot be read";
    CPArray_T<BudgetItem> amounts(5);
    double sum = 0.0;
    // The range yields one item per month, including months without a budget: 0, 100, 0 and 350
    // for January to April, hence four items and a sum of 450.
    group.GetBudgetedAmounts(105, 1, 2024, 4, 2024, amounts, sum);
    ASSERT_EQ(amounts.GetCount(), 4u);
    EXPECT_EQ(TotalAt(amounts, 2).montant, 100.0);
    EXPECT_EQ(TotalAt(amounts, 3).montant, 0.0);
    EXPECT_EQ(sum, 450.0);
    ASSERT_EQ(group.lines.stored[105].GetCount(), 2u);
    EXPECT_EQ(TotalAt(group.lines.stored[105], 1).month, 2);
}

// A split line takes its amount out of the operation's category. From -80 without VAT, -30 goes to
// category 7 and -50 stays in category 5, so the grand total remains -80 throughout.
TEST_F(TotauxFollowTest, ASplitLineMovesItsShareThereAndBack) {
    const std::uint32_t position = Add(Loyer(-100.0, -20.0));
    SousOperation split = MakeSplit("Charges", -30.0);
    split.categorie = 7;
    split.mois = 3;
    const std::uint32_t splitPosition = AddSplit(position, split);
    EXPECT_EQ(Cell(Totaux(), 5, 3, 2024).depense.engage, -50.0);
    EXPECT_EQ(Cell(Totaux(), 7, 3, 2024).depense.engage, -30.0);
    EXPECT_EQ(Totaux().GetCategoryGrandTotal().depense.engage, -80.0);

    // Another month for the split line moves its share between months.
    split.mois = 4;
    // The former month has to lose the share as well as the new one gain it. If only the new cell
    // were updated, category 7 would hold -30 in both March and April.
    compte->ChangeSousOperation(position, split, splitPosition);
    EXPECT_EQ(Cell(Totaux(), 7, 3, 2024).depense.engage, 0.0);
    EXPECT_EQ(Cell(Totaux(), 7, 4, 2024).depense.engage, -30.0);

    // Deleting the split gives its share back to the operation's category: -50 + -30 = -80.
    compte->DeleteSousOperation(position, splitPosition);
    EXPECT_EQ(Cell(Totaux(), 5, 3, 2024).depense.engage, -80.0);
    EXPECT_EQ(Cell(Totaux(), 7, 4, 2024).depense.engage, 0.0);
    EXPECT_EQ(Totaux().GetCategoryGrandTotal().depense.engage, -80.0);
}

// Status 0 counts in prevu. The cash balances use the full -100 with VAT, while the category cells
// split -80 into -50 for category 5 and -30 for category 7.
TEST_F(TotauxFollowTest, ChangesMoveAmountsBetweenStatusesAndCumulsAndALabelChangesNothing) {
    const std::uint32_t position = Add(Loyer(-100.0, -20.0, 0));
    SousOperation split = MakeSplit("Charges", -30.0);
    split.categorie = 7;
    split.mois = 3;
    AddSplit(position, split);
    const CPDate day = kMarch2024;
    MontantSet balances;
    Totaux().GetTresorBalancesAt(day, balances);
    EXPECT_EQ(balances.prevu, -100.0);
    EXPECT_EQ(balances.pointe, 0.0);

    TotoRecorder toto;
    Totaux().AddListener(&toto);
    // Taken before the label changes: the change may neither add a cell nor leave an extra one
    // behind, and the amounts checked next must be the same as before.
    const std::size_t before = Totaux().GetCategoryTotals().GetCount();
    Operation relabelled = Stored(position);
    preference_testing::SetText(relabelled.libelle, "Loyer d'avril");
    compte->ChangeOperation(position, relabelled);
    EXPECT_EQ(Totaux().GetCategoryTotals().GetCount(), before);
    EXPECT_EQ(Cell(Totaux(), 5, 3, 2024).depense.prevu, -50.0);
    EXPECT_EQ(Cell(Totaux(), 7, 3, 2024).depense.prevu, -30.0);

    Operation reconciled = Stored(position);
    // A category cell holds an amount under one status only, so prevu falls to 0 as pointe takes
    // it. The cash balances are nested instead: a status 2 operation counts in prevu, engage and
    // pointe alike, which is why all three read -100 below.
    reconciled.status = 2;
    compte->ChangeOperation(position, reconciled);
    const ExtMontantSet five = Cell(Totaux(), 5, 3, 2024);
    EXPECT_EQ(five.depense.prevu, 0.0);
    EXPECT_EQ(five.depense.pointe, -50.0);
    EXPECT_EQ(Cell(Totaux(), 7, 3, 2024).depense.pointe, -30.0) << "the split line's share moves with it";
    Totaux().GetTresorBalancesAt(day, balances);
    EXPECT_EQ(balances.prevu, -100.0);
    EXPECT_EQ(balances.engage, -100.0);
    EXPECT_EQ(balances.pointe, -100.0);

    // The two changes above may have broadcast category messages of their own. Clearing here makes
    // the count concern the zero operation alone.
    toto.numbers.clear();
    Operation zero = MakeOperation("Rien", 0.0);
    zero.categorie = 5;
    Add(zero);
    EXPECT_EQ(std::count(toto.numbers.begin(), toto.numbers.end(), qlr_toto_message::kCategoryChanged), 0)
        << "an amount of 0.0 broadcasts nothing";
}

TEST_F(TotauxFollowTest, ADeletedCategoryLosesItsTotalsCategoryZeroKeepsThem) {
    Add(Loyer(-100.0, 0.0));
    // Given no category, so it starts in category 0, and in the same month as the rent. The two
    // amounts can then meet in one cell: -100 + -10 = -110.
    Operation loose = MakeOperation("Divers", -10.0, 1, kMarch2024);
    loose.mois = 3;
    Add(loose);
    compte->GetCategoriesSet()->Remove(5);
    // One cell, not two: the totals of category 5 must be removed from the array, since cells
    // merely brought down to zero would still be counted here.
    ASSERT_EQ(Totaux().GetCategoryTotals().GetCount(), 1u);
    EXPECT_EQ(Cell(Totaux(), 5, 3, 2024).depense.engage, 0.0);
    // The account moves the category's operations to category 0.
    EXPECT_EQ(Cell(Totaux(), 0, 3, 2024).depense.engage, -110.0);
}

TEST_F(TotauxFollowTest, FiltersCountAcceptedOperationsAndSplitLines) {
    // Each filter selects category 5 and meets an operation of -100 with a split of -30. Counting
    // split lines, it takes the split alone (-30) or the remainder alone (-100 + 30 = -70).
    // Without them it takes the whole -100 if the operation matches, and 0 if only the split does.
    struct Case {
        bool splitLines;
        std::uint16_t operationCategory;
        std::uint16_t splitCategory;
        double expected;
    } const cases[] = {
        {true, 9, 5, -30.0},
        {true, 5, 9, -70.0},
        {false, 5, 9, -100.0},
        {false, 9, 5, 0.0},
    };
    // Each case has a filter of its own. Those of earlier cases stay in the account and also
    // select category 5, but only the current id is queried.
    std::int16_t id = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(id);
        AddFilter(id, {5}, c.splitLines);
        Operation operation = MakeOperation("Achat", -100.0, 1, kMarch2024);
        operation.categorie = c.operationCategory;
        operation.mois = 3;
        const std::uint32_t position = Add(operation);
        SousOperation split = MakeSplit("Part", -30.0);
        split.categorie = c.splitCategory;
        split.mois = 3;
        AddSplit(position, split);
        ExtMontantSet cell;
        Totaux().GetFilterMonthTotal(id, 3, 2024, cell);
        // GetTotal adds up the cell, so the check holds whichever side and status the amount went
        // to. The tolerance allows for what adding and subtracting shares leaves in the last
        // digits.
        EXPECT_NEAR(cell.GetTotal(), c.expected, 1e-9);
        // The split is still attached, so deleting the operation has to withdraw both shares from
        // the filter, not only the remainder.
        compte->DeleteOperation(position);
        Totaux().GetFilterMonthTotal(id, 3, 2024, cell);
        EXPECT_NEAR(cell.GetTotal(), 0.0, 1e-9);
        ++id;
    }
    // Added after filters 10 to 13 and in descending order, yet -2 and 3 must take the first two
    // places: the items are sorted by signed identifier, not by arrival.
    AddFilter(3, {5}, false);
    AddFilter(-2, {5}, false);
    const FiltresArray& items = Totaux().GetFilterItems();
    ASSERT_GE(items.GetCount(), 2u);
    EXPECT_EQ(items.At(1).GetFilter(), -2);
    EXPECT_EQ(items.At(2).GetFilter(), 3);
}

// Filter 1 exists before the operation and gets its amount by following. Filter 2 comes after it
// and must be computed from the account. Counting filter 1 again during that walk would show as
// -200.
TEST_F(TotauxFollowTest, ANewOrRewrittenFilterIsCompletedAloneAndABrokenMaskAcceptsNothing) {
    AddFilter(1, {5}, false);
    Operation operation = MakeOperation("Loyer", -100.0, 1, kMarch2024);
    operation.categorie = 5;
    operation.mois = 3;
    Add(operation);
    AddFilter(2, {5}, false);
    const std::vector<std::string>& progress = prompts.Progress();
    EXPECT_NE(std::find(progress.begin(), progress.end(), "begin Traitement en cours..."), progress.end());
    ExtMontantSet one;
    ExtMontantSet two;
    Totaux().GetFilterMonthTotal(1, 3, 2024, one);
    Totaux().GetFilterMonthTotal(2, 3, 2024, two);
    EXPECT_EQ(one.depense.engage, -100.0) << "the other filter is not walked again";
    EXPECT_EQ(two.depense.engage, -100.0);
    std::uint16_t month = 0;
    std::uint16_t year = 0;
    // The position of the iteration, set by GetFirstFilterTotal and advanced by
    // GetNextFilterTotal, so the same variable must go through the whole sequence. Filter 2 has a
    // single month, hence the false on the second call.
    std::uint32_t index = 0;
    ExtMontantSet cell;
    ASSERT_TRUE(Totaux().GetFirstFilterTotal(2, month, year, cell, index));
    EXPECT_EQ(std::make_tuple(month, year, cell.depense.engage), std::make_tuple(3, 2024, -100.0));
    EXPECT_FALSE(Totaux().GetNextFilterTotal(2, month, year, cell, index));
    EXPECT_FALSE(Totaux().GetFirstFilterTotal(8, month, year, cell, index)) << "no such filter";
    EXPECT_FALSE(Totaux().GetFilterItems().At(2).IsToBeComputed());

    // Filter 2 now selects category 9: rebuilt and computed again, alone.
    testing_masks::OwnedMask mask;
    mask.mask.categories = testing_masks::MakeList({9});
    mask.mask.sousOps = 0;
    // The set is told of new contents under the same id. The operation is of category 5, so the
    // amount of the old selection must be gone and not merely stop growing.
    compte->GetFiltersSet()->Set(2, &mask.mask, sizeof mask.mask);
    Totaux().GetFilterMonthTotal(1, 3, 2024, one);
    Totaux().GetFilterMonthTotal(2, 3, 2024, two);
    EXPECT_EQ(one.depense.engage, -100.0);
    EXPECT_TRUE(two.IsZero());

    // Made without a mask, it has no selection. Matching must answer false on that null selection
    // without using it, even for an operation that filter 1 accepts.
    FiltreItem broken(nullptr, QLRMaskListSets{}, 4);
    EXPECT_EQ(broken.GetSelection(), nullptr);
    EXPECT_FALSE(broken.MatchesOperation(*compte, operation));
}

// A filter's selection rests on category names as well as ids, so a result remembered for category
// 5 must not outlive the renaming. The sum stays at -100 until a recompute, then covers both
// operations: -100 + -50 = -150.
TEST_F(TotauxFollowTest, AFilterWalkedOnceSeesACategoryRenamedAfterwards) {
    AddFilter(1, {5}, false);
    Operation operation = MakeOperation("Loyer", -100.0, 1, kMarch2024);
    operation.categorie = 5;
    operation.mois = 3;
    Add(operation);
    ExtMontantSet cell;
    Totaux().GetFilterMonthTotal(1, 3, 2024, cell);
    ASSERT_EQ(cell.depense.engage, -100.0);

    // The filter names "Loyer", which category 5 no longer bears: a new operation of it is not
    // counted, whatever the walk found before.
    compte->GetCategoriesSet()->SetName(5, testing_pstring::P("Bail").GetPtr());
    // Add took a copy, so the local operation still has category 5 and month 3. Only the amount
    // changes, which makes the two operations easy to tell apart in the sum.
    operation.montant = -50.0;
    Add(operation);
    Totaux().GetFilterMonthTotal(1, 3, 2024, cell);
    EXPECT_EQ(cell.depense.engage, -100.0);

    // Computed again, the filter is made again from its mask, with the category's new name.
    Totaux().RecomputeAll();
    Totaux().GetFilterMonthTotal(1, 3, 2024, cell);
    EXPECT_EQ(cell.depense.engage, -150.0);
}

// Days hold running amounts: each item's balance includes the days before it. The numbers below
// are built up step by step, so moving or removing one operation changes every later expectation.
TEST_F(TotauxFollowTest, CashFlowDaysStatisticsAndScale) {
    const CPDate first = kMarch2024;
    Operation a = MakeOperation("A", 130.0, 2, first);
    Operation b = MakeOperation("B", 100.0, 2, first + 2 * kDay);
    const std::uint32_t at = Add(a);
    Add(a);
    Add(b);
    TresorCumul& pointe = Totaux().GetTresorCumulPointe();
    ASSERT_EQ(pointe.GetCount(), 2u) << "two operations on one day make one item";
    EXPECT_EQ(TotalAt(pointe, 1).count, 2u);
    // Only one of the day's two operations goes, so its item must stay with a count of 1. The
    // balance two days later becomes 130 + 100 = 230.
    compte->DeleteOperation(at);
    EXPECT_EQ(TotalAt(pointe, 1).count, 1u);
    EXPECT_EQ(pointe.GetBalanceAt(first + 2 * kDay), 230.0);
    // An amount on a day before all others lowers each later running amount.
    Add(MakeOperation("C", -50.0, 2, first - kDay));
    EXPECT_EQ(pointe.GetBalanceAt(first + 2 * kDay), 180.0);
    // Brings the balance back to 230 for the statistics. The earlier day keeps an item whose
    // amounts cancel out.
    Add(MakeOperation("C", 50.0, 2, first - kDay));

    double lowest = 0, highest = 0, mean = 0, spread = 0;
    // A period of one day has one value, so lowest, highest and mean coincide and the deviation is
    // exactly 0, with no division by a count less one.
    Totaux().GetTresorStats(first, first, lowest, highest, mean, spread);
    EXPECT_EQ(std::make_tuple(lowest, highest, mean, spread), std::make_tuple(130.0, 130.0, 130.0, 0.0));
    // Two days at 130 and one at 230: mean 163.33, deviation sqrt(20000/9).
    Totaux().GetTresorStats(first, first + 2 * kDay, lowest, highest, mean, spread);
    // Days without an operation count with the balance carried into them: 130, 130 and 230 make
    // 490 over three days. The squared deviations sum to 20000/3, divided by three days, not two.
    EXPECT_NEAR(mean, 490.0 / 3, 1e-9);
    EXPECT_NEAR(spread, std::sqrt(20000.0 / 9), 1e-9);

    QLRTresorScale scale;
    scale.period = CPPeriod(first - 10 * kDay, first + 10 * kDay);
    scale.pixelsPerUnit = 0.1;
    scale.pixelsPerDay = 5;
    Totaux().ComputeTresorScale(scale);
    EXPECT_EQ(std::make_tuple(scale.top, scale.step, scale.bottom), std::make_tuple(2000.0, 1000.0, -1000.0));
    EXPECT_EQ(std::make_tuple(scale.height, scale.zero, scale.width), std::make_tuple(300, 200, 100));
    // 3000 units at 1000 pixels each give 3,000,000, far beyond 16 bits. The next factor gives
    // 3e15, beyond 32 bits too, where the conversion must be clamped.
    scale.pixelsPerUnit = 1000;
    Totaux().ComputeTresorScale(scale);
    EXPECT_EQ(scale.height, 3000000) << "a 32-bit height, never wrapped";
    scale.pixelsPerUnit = 1e12;
    Totaux().ComputeTresorScale(scale);
    EXPECT_EQ(scale.height, std::numeric_limits<std::int32_t>::max()) << "clamped, never wrapped";
}

// A walk over the account works each day's key out once; the next walk works them out again, so
// that a change of zone between two recomputes is seen.
TEST_F(TotauxFollowTest, EachRecomputeTakesTheDaysInTheZoneOfItsMoment) {
    constexpr CPDate kLateOnTheTenthInUtc = 3800907000u;   // 10 June 2024, 23:30 UTC
    constexpr CPDate kMorningOfTheEleventh = 3800944800u;  // 11 June 2024, 10:00 UTC
    platform::SetTimeZoneOverride("UTC");
    // The later one first, so that the earlier one's key decides where it goes.
    Add(MakeOperation("B", 5.0, 2, kMorningOfTheEleventh));
    Add(MakeOperation("A", 10.0, 2, kLateOnTheTenthInUtc));
    Totaux().RecomputeAll();
    // Copied as a number because the series itself is rebuilt by the next recompute.
    const std::uint32_t daysInUtc = Totaux().GetTresorCumulFinal().GetCount();
    // In Paris, 23:30 UTC on the 10th is already the 11th.
    platform::SetTimeZoneOverride("Europe/Paris");
    Totaux().RecomputeAll();
    const TresorCumul& days = Totaux().GetTresorCumulFinal();
    // Set again before the assertions: a failing ASSERT leaves the test at once, and later tests
    // in the same process would otherwise run with the Paris override.
    platform::SetTimeZoneOverride("");
    EXPECT_EQ(daysInUtc, 2u);
    ASSERT_EQ(days.GetCount(), 1u);
    EXPECT_EQ(TotalAt(days, 1).count, 2u);
    EXPECT_EQ(TotalAt(days, 1).cumul, 15.0);
}

// Dates sit at noon local time: stepping 86,400 seconds from a winter noon lands an hour after the
// summer noons, so a range ending after the spring change would lose its last day.
TEST_F(TotauxFollowTest, CashFlowStatisticsWalkCalendarDaysAcrossClockChanges) {
    struct Case {
        const char* change;
        CPDate first;
        CPDate last;
    };
    // Each range has four calendar days with the clock change inside it: 30 March to 2 April, and
    // 26 to 29 October. Both directions are needed, since one has a 23-hour day and the other a
    // 25-hour day.
    const Case cases[] = {
        {"last Sunday of March", MakeCPDate(30, 3, 2024), MakeCPDate(2, 4, 2024)},
        {"last Sunday of October", MakeCPDate(26, 10, 2024), MakeCPDate(29, 10, 2024)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        const std::uint32_t in = Add(MakeOperation("In", 100.0, 2, c.first));
        const std::uint32_t out = Add(MakeOperation("Out", -110.0, 2, c.last));
        double lowest = 0, highest = 0, mean = 0, spread = 0;
        Totaux().GetTresorStats(c.first, c.last, lowest, highest, mean, spread);
        // Four days: 100, 100, 100, then -10 on the last.
        EXPECT_EQ(lowest, -10.0) << "the range's last day is reached";
        EXPECT_EQ(highest, 100.0);
        EXPECT_NEAR(mean, 290.0 / 4, 1e-9);
        // The mean is 72.5, so three days lie 27.5 above it and one 82.5 below. Dividing the root
        // by 2 is dividing the sum by four days under the root.
        EXPECT_NEAR(spread, std::sqrt(3 * 27.5 * 27.5 + 82.5 * 82.5) / 2, 1e-9);
        // Left in place, the pair would carry its net -10 into the October case, whose first days
        // would then read 90 instead of 100.
        compte->DeleteOperation(out);
        compte->DeleteOperation(in);
    }
}

// Ten opening shares cost 1000. Ten more bought for 1200 bring the average cost to 2200 / 20 =
// 110, and five sold for 600 realise 600 - 5 * 110 = 50, which is 9.09 % of their cost of 550.
TEST_F(TotauxFollowTest, SecurityValuesAndTheRealisedGain) {
    Titre titre;
    titre.initialQuantity = 10;
    titre.initialSolde = 1000;
    titre.initialPAMP = 100;
    titre.coursVente = 120;
    CPPString name = testing_pstring::P("Action");
    compte->GetTitresSet()->Add(1, name.GetPtr(), &titre, sizeof titre);
    const CPPeriod period(kNow - 30 * kDay, kNow);
    TitreTotalValues values;
    ASSERT_TRUE(Totaux().GetTitreTotals(period, 1, values));
    EXPECT_EQ(values.quantite.pointe, 10.0);
    EXPECT_EQ(values.solde.pointe, 1000.0);
    // The unrealised gain is the value at coursVente less the balance: 10 * 120 - 1000 = 200.
    EXPECT_EQ(values.plusValue.pointe, 200.0);

    // For a security, montant moves the security's balance: positive for a purchase, negative for
    // a sale. The quantity is positive in both, so the sign of montant alone gives the direction.
    Operation buy = MakeOperation("Achat", 1200.0, 2, kNow - 60 * kDay);
    buy.isATitre = 1;
    buy.titre = 1;
    buy.quantity = 10;
    Add(buy);
    Operation sell = MakeOperation("Vente", -600.0, 2, kNow - 10 * kDay);
    sell.isATitre = 1;
    sell.titre = 1;
    sell.quantity = 5;
    Add(sell);
    double gain = 0, start = 0, end = 0;
    float percent = 0;
    Totaux().GetTitreGains(period, 1, gain, percent, start, end, true, true, true);
    EXPECT_NEAR(gain, 50.0, 1e-9);
    EXPECT_NEAR(percent, 9.0909f, 1e-3);
    // The purchase precedes the period, so the average cost is already 110 at its start. A sale
    // takes shares out at that average and leaves it unchanged at the end.
    EXPECT_NEAR(start, 110.0, 1e-9);
    EXPECT_NEAR(end, 110.0, 1e-9);
    ASSERT_TRUE(Totaux().GetTitreTotals(period, 1, values));
    EXPECT_EQ(values.quantite.pointe, 15.0);
    EXPECT_EQ(values.quantiteVendue.pointe, 5.0);
    MontantSet plusValue;
    compte->GetTitresSoldes(plusValue);
    // The balance is 1000 + 1200 - 600 = 1600, so the gain is 1800 - 1600 = 200. It uses the money
    // moved, not the remaining shares' cost of 15 * 110 = 1650.
    EXPECT_NEAR(plusValue.pointe, 15 * 120.0 - (1000 + 1200 - 600), 1e-9);
}

TEST_F(TotauxFollowTest, SecuritySalesBeforeThePeriodAndSplitsCountInBaseShares) {
    Titre held;
    held.initialQuantity = 10;
    held.initialSolde = 1000;
    held.coursVente = 120;
    Titre split;
    split.coursVente = 50;
    split.nbOfSplits = 1;
    split.splits[0].date = kNow - 90 * kDay;
    split.splits[0].from = 1;
    split.splits[0].to = 2;
    CPPString name = testing_pstring::P("Action");
    compte->GetTitresSet()->Add(1, name.GetPtr(), &held, sizeof held);
    // The literal is cut in two because a hexadecimal escape takes as many hex digits as follow,
    // and the letter e is one. Joined together, the escape would swallow it.
    name = testing_pstring::P("Fractionn\x8E" "e");
    compte->GetTitresSet()->Add(2, name.GetPtr(), &split, sizeof split);
    const CPPeriod period(kNow - 30 * kDay, kNow);
    // Set before any movement, so that the period values read below come from following the
    // operations under this period.
    Totaux().SetTitrePeriod(period);

    const auto movement = [&](std::uint16_t titre, double quantity, double montant, CPDate date) {
        Operation operation = MakeOperation("Titre", montant, 2, date);
        operation.isATitre = 1;
        operation.titre = titre;
        operation.quantity = quantity;
        Add(operation);
    };
    // The ten opening shares sold for 1,300 before the period: the period starts empty.
    movement(1, 10, -1300.0, kNow - 60 * kDay);
    // The total keeps the sale's result: balance 1000 - 1300 = -300 with no shares left, so a gain
    // of 0 * 120 + 300 = 300. None of it may show in the period, which starts after the sale.
    const TitreTotalItem item = TotalAt(Totaux().GetTitreTotals(), 1);
    EXPECT_EQ(item.period.quantite.pointe, 0.0);
    EXPECT_EQ(item.period.solde.pointe, 0.0);
    EXPECT_EQ(item.period.plusValue.pointe, 0.0);
    EXPECT_EQ(item.total.quantite.pointe, 0.0);
    EXPECT_EQ(item.total.solde.pointe, -300.0);
    EXPECT_EQ(item.total.plusValue.pointe, 300.0);

    // Twenty shares bought after a 1-for-2 split are ten base shares, twenty at the period's end.
    movement(2, 20, 1000.0, kNow - 10 * kDay);
    // The items keep quantities in shares as they were before the split, 20 * 1 / 2 = 10.
    // GetTitreTotals with a period converts them to shares at the period's end, 10 * 2 = 20.
    EXPECT_EQ(TotalAt(Totaux().GetTitreTotals(), 2).period.quantite.pointe, 10.0);
    TitreTotalValues values;
    ASSERT_TRUE(Totaux().GetTitreTotals(period, 2, values));
    EXPECT_EQ(values.quantite.pointe, 20.0);
    EXPECT_EQ(values.quantiteAchetee.pointe, 20.0);

    // A security the totals have no item for changes nothing.
    const TitreTotalItem overall = Totaux().GetTitresOverall();
    movement(9, 5, 500.0, kNow - 5 * kDay);
    EXPECT_EQ(Totaux().GetTitresOverall().total.quantite.pointe, overall.total.quantite.pointe);
}

// ---- Following equals computing from scratch --------------------------------------------------

using CellKey = std::tuple<std::int32_t, std::uint16_t, std::uint16_t>;

// Turns an array of totals into a map that can be compared whatever the items' places. With an
// owner, here a filter's id, the key becomes owner * 100000 + id, so that two filters' cells for
// the same month stay apart: filter 2 starts at 200000.
template <typename T>
std::map<CellKey, ExtMontantSet> Cells(const CPArray_T<T>& array, std::int32_t owner = 0) {
    std::map<CellKey, ExtMontantSet> cells;
    for (std::uint32_t i = 1; i <= array.GetCount(); ++i) {
        const T item = TotalAt(array, i);
        cells[{owner * 100000 + TotalID(item), item.year, item.month}] = item.montant;
    }
    return cells;
}

// A filter whose GetTotals is null adds no cells, which the comparison then treats as zeros.
std::map<CellKey, ExtMontantSet> FilterCells(const FiltresArray& items) {
    std::map<CellKey, ExtMontantSet> cells;
    for (std::uint32_t i = 1; i <= items.GetCount(); ++i)
        if (const CPArray_T<FiltreTotalItem>* totals = items.At(i).GetTotals())
            for (const auto& [key, cell] : Cells(*totals, items.At(i).GetFilter()))
                cells[key] = cell;
    return cells;
}

// A missing cell counts as zero.
void ExpectSameCells(const std::map<CellKey, ExtMontantSet>& a, const std::map<CellKey, ExtMontantSet>& b,
                     const char* what) {
    // The union of both sides' keys: a cell found on one side alone is still compared. Following
    // can leave a zero cell where an operation has moved away, and computing from scratch has no
    // reason to make it.
    std::map<CellKey, ExtMontantSet> all = a;
    all.insert(b.begin(), b.end());
    for (const auto& [key, unused] : all) {
        const ExtMontantSet x = a.contains(key) ? a.at(key) : ExtMontantSet();
        const ExtMontantSet y = b.contains(key) ? b.at(key) : ExtMontantSet();
        const double xs[6] = {x.depense.prevu, x.depense.engage, x.depense.pointe,
                              x.recette.prevu, x.recette.engage, x.recette.pointe};
        const double ys[6] = {y.depense.prevu, y.depense.engage, y.depense.pointe,
                              y.recette.prevu, y.recette.engage, y.recette.pointe};
        // The tolerance is needed because the two sides add the same amounts in different orders.
        // A failing ASSERT only leaves this function, so the calling test has to check
        // HasFatalFailure itself.
        for (int i = 0; i < 6; ++i)
            ASSERT_NEAR(xs[i], ys[i], 1e-6) << what << " id " << std::get<0>(key) << " " << std::get<1>(key) << "/"
                                            << std::get<2>(key) << " amount " << i;
    }
}

// Compares balances at the days of both series, not item by item, so a day whose amounts cancel
// out may exist on one side only. The days of both are needed, or a movement known to just one
// could go unnoticed.
void ExpectSameSeries(QLRTotaux& a, QLRTotaux& b) {
    for (auto which : {QLRTotaux::kCumulPointe, QLRTotaux::kCumulReel, QLRTotaux::kCumulFinal}) {
        TresorCumul& x = a.GetTresorCumul(which);
        TresorCumul& y = b.GetTresorCumul(which);
        for (const TresorCumul* series : {&x, &y})
            for (std::uint32_t i = 1; i <= series->GetCount(); ++i) {
                const CPDate day = TotalAt(*series, i).date;
                ASSERT_NEAR(x.GetBalanceAt(day), y.GetBalanceAt(day), 1e-6) << "series " << int(which);
            }
        EXPECT_NEAR(x.GetLowestBalance(), y.GetLowestBalance(), 1e-6);
        EXPECT_NEAR(x.GetHighestBalance(), y.GetHighestBalance(), 1e-6);
    }
}

// Views the record as nine MontantSet laid end to end, so this cast and the loop's bound must
// follow any change to TitreTotalValues. The field number in a failure is the set's place in the
// record.
void ExpectSameValues(const TitreTotalValues& a, const TitreTotalValues& b) {
    const auto* x = reinterpret_cast<const MontantSet*>(&a);
    const auto* y = reinterpret_cast<const MontantSet*>(&b);
    for (int field = 0; field < 9; ++field) {
        EXPECT_NEAR(x[field].prevu, y[field].prevu, 1e-6) << "field " << field;
        EXPECT_NEAR(x[field].engage, y[field].engage, 1e-6) << "field " << field;
        EXPECT_NEAR(x[field].pointe, y[field].pointe, 1e-6) << "field " << field;
    }
}

// Drives the account through seeded random changes while live mirrors which operations and splits
// exist, so that each step acts on a real position. At intervals the followed totals are compared
// with new ones computed from the same account.
class TotauxRandomTest : public TotauxFollowTest {
protected:
    TotauxRandomTest() {
        // The three filters cover different ways of counting: whole operations of two categories,
        // split lines judged by themselves, and a category outside the budget.
        AddFilter(1, {5, 7}, false);
        AddFilter(2, {7}, true);
        AddFilter(3, {9}, false);
        for (std::int16_t id : {1, 2}) {
            Titre titre;
            // 1000 shares for 5000 agree with the average cost of 5. A single operation moves at
            // most about 41 shares, so the opening stock is large beside each sale.
            titre.initialQuantity = 1000;
            titre.initialSolde = 5000;
            titre.initialPAMP = 5;
            titre.coursVente = 7;
            if (id == 2) {
                titre.nbOfSplits = 1;
                // The split falls inside the period, which runs from 200 to 50 days back, so
                // movements occur on both sides of it within the period as well as outside.
                titre.splits[0].date = kNow - 100 * kDay;
                titre.splits[0].from = 1;
                titre.splits[0].to = 2;
            }
            CPPString name = testing_pstring::P("Titre " + std::to_string(id));
            compte->GetTitresSet()->Add(id, name.GetPtr(), &titre, sizeof titre);
        }
        // The securities over a period inside the run's dates.
        Totaux().SetTitrePeriod(period);
    }

    // Draws anew the fields that decide where an operation counts and leaves the others alone, so
    // it serves both for new operations and for changes. The draws come from one seeded sequence:
    // adding, removing or reordering one alters the whole run after it.
    void RandomFields(Operation& operation) {
        operation.categorie = Pick({0, 5, 7, 9});
        operation.affectation = Pick({0, 1, 2});
        operation.tiers = Pick({0, 1, 2});
        operation.affaire = Pick({0, 3});
        operation.status = static_cast<std::uint8_t>(Pick({0, 1, 2, 3}));
        operation.date = kNow - static_cast<CPDate>(Uniform(0, 500)) * kDay;
        // Drawn apart from the date, so the budget month often differs from the month of the
        // operation's day.
        operation.mois = Pick({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
        // Between -500.00 and 300.00, with zero forced one time in ten, because zero amounts are
        // easy to skip on one path and count on another.
        operation.montant = Uniform(0, 9) == 0 ? 0.0 : std::round(Uniform(-50000, 30000)) / 100;
        // About a sixth of the amount, rounded to cents: 120.00 gives 2000.4, rounded to 2000,
        // hence 20.00. One time in three there is none.
        operation.montantTva = Uniform(0, 2) == 0 ? 0.0 : std::round(operation.montant * 16.67) / 100;
        operation.datePointe = Uniform(0, 2) == 0 ? operation.date + static_cast<CPDate>(Uniform(0, 40)) * kDay : 0;
        operation.isATitre = Uniform(0, 3) == 0 ? 1 : 0;
        // Set even when isATitre is 0, so a security's totals must go by the flag and not by the
        // presence of an id.
        operation.titre = Pick({1, 2});
        // Dividing by 97 gives quantities with no exact binary form, from about 0.01 to 41.2, so
        // the comparison also covers accumulated rounding.
        operation.quantity = std::round(Uniform(1, 4000)) / 97;
    }

    SousOperation RandomSplit() {
        // From -90.00 to 50.00 whatever the operation's amount, so a split can exceed it or have
        // the other sign. Ignoring VAT, an operation of -10 with a split of -40 leaves a remainder
        // of +30.
        SousOperation split = MakeSplit("Part", Uniform(0, 9) == 0 ? 0.0 : std::round(Uniform(-9000, 5000)) / 100);
        split.montantTva = Uniform(0, 1) == 0 ? 0.0 : std::round(split.montant * 10) / 100;
        split.categorie = Pick({0, 5, 7, 9});
        split.mois = Pick({1, 3, 6, 12});
        split.tiers = Pick({0, 1, 2});
        split.affaire = Pick({0, 3});
        return split;
    }

    // The bounds of Uniform are inclusive, hence size - 1. The list must not be empty, and its
    // values must fit 16 unsigned bits.
    std::uint16_t Pick(std::initializer_list<int> values) {
        return static_cast<std::uint16_t>(values.begin()[Uniform(0, static_cast<int>(values.size()) - 1)]);
    }
    // The engine's numbers are fixed by the standard but the distribution's are not, so a seed
    // repeats the same run only with the same standard library.
    int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }

    // Out of ten draws, three add an operation, two change one, one deletes one, two add a split,
    // one changes a split and one deletes a split. An empty account gets an operation whatever the
    // draw.
    void Step() {
        const int what = Uniform(0, 9);
        if (live.empty() || what <= 2) {
            Operation operation = MakeOperation("Op", 0.0);
            RandomFields(operation);
            // The empty list matters when the account gives out a position again after a deletion:
            // the new operation must start with no splits in the mirror.
            live[Add(operation)] = {};
            return;
        }
        auto at = live.begin();
        std::advance(at, Uniform(0, static_cast<int>(live.size()) - 1));
        const std::uint32_t position = at->first;
        std::vector<std::uint32_t>& splits = at->second;
        if (what <= 4) {
            // Starts from the stored record so that the fields RandomFields does not draw go back
            // as the account holds them.
            Operation operation = Stored(position);
            RandomFields(operation);
            compte->ChangeOperation(position, operation);
        } else if (what == 5) {
            compte->DeleteOperation(position);
            // Drops the operation's splits from the mirror too, since they go with it. The splits
            // reference above points into this entry and must not be used after this.
            live.erase(at);
        } else if (what <= 7 || splits.empty()) {
            // Draws 8 and 9 also end here when the operation has no split to change or delete.
            splits.push_back(AddSplit(position, RandomSplit()));
        } else if (what == 8) {
            SousOperation split = RandomSplit();
            SousOperation former;
            compte->GetSousOperation(splits.front(), former);
            // The random split is a new record, so these two fields are taken from the stored one.
            // The change then replaces amounts, month and identifiers but keeps them as the
            // account had them.
            split.header = former.header;
            split.operation = former.operation;
            compte->ChangeSousOperation(position, split, splits.front());
        } else {
            compte->DeleteSousOperation(position, splits.back());
            splits.pop_back();
        }
    }

    // Every kind of `following` against the same kinds computed from the account alone.
    void ExpectFollowingEqualsComputing(QLRTotaux& following, GroupLikeTotaux* followingGroup) {
        // A second set of totals over the same account, so both sides see the same operations. Its
        // budget lines are its own and empty, but only totals computed from operations are
        // compared.
        GroupLikeTotaux scratch(*compte);
        scratch.Attach();
        for (auto kind : {QLRTotaux::kPostes, QLRTotaux::kTiers, QLRTotaux::kAffaires})
            scratch.SetKeptCurrent(kind, true);
        // The order matters: the three on-demand kinds are switched on first so that the walk
        // includes them, and the reset makes that walk start from nothing, so no amount is counted
        // twice.
        scratch.ResetAll();
        scratch.ComputeAll();
        scratch.SetTitrePeriod(period);
        ExpectSameCells(Cells(following.GetCategoryTotals()), Cells(scratch.GetCategoryTotals()), "categories");
        ExpectSameCells(FilterCells(following.GetFilterItems()), FilterCells(scratch.GetFilterItems()), "filters");
        ExpectSameSeries(following, scratch);
        // An ASSERT because the loop below uses the same index on both sides.
        ASSERT_EQ(following.GetTitreTotals().GetCount(), scratch.GetTitreTotals().GetCount());
        for (std::uint32_t i = 1; i <= scratch.GetTitreTotals().GetCount(); ++i) {
            ExpectSameValues(TotalAt(following.GetTitreTotals(), i).total, TotalAt(scratch.GetTitreTotals(), i).total);
            ExpectSameValues(TotalAt(following.GetTitreTotals(), i).period,
                             TotalAt(scratch.GetTitreTotals(), i).period);
        }
        ExpectSameValues(following.GetTitresOverall().total, scratch.GetTitresOverall().total);
        // Budget, third parties and business cases are compared only when a group is passed.
        // Callers that have just the account's own totals pass null.
        if (followingGroup != nullptr) {
            ExpectSameCells(Cells(followingGroup->GetBudgetTotals()), Cells(scratch.GetBudgetTotals()), "budget");
            ExpectSameCells(Cells(followingGroup->GetTiersTotals()), Cells(scratch.GetTiersTotals()), "third parties");
            ExpectSameCells(Cells(followingGroup->GetAffaireTotals()), Cells(scratch.GetAffaireTotals()),
                            "business cases");
        }
    }

    // Also read by the constructor's body, which works because default member initialisers run
    // before it.
    const CPPeriod period{kNow - 200 * kDay, kNow - 50 * kDay};
    std::mt19937 random{20240515};
    // From an operation's position to the positions of its splits, oldest first. It must be
    // updated with each change to the account, or a later step would act on something that no
    // longer exists.
    std::map<std::uint32_t, std::vector<std::uint32_t>> live;
};

// Two followers are checked at three checkpoints of 120 steps: the account's own totals and a
// group over it. The account is then closed and opened again, and its saved totals must be both
// equal to a new computation and able to go on following.
TEST_F(TotauxRandomTest, FollowingEqualsComputingAndSurvivesAReopening) {
    GroupLikeTotaux group(*compte);
    group.Attach();
    ExtMontantSet cell;
    // These first queries make the group compute the three on-demand kinds now, on an empty
    // account. From here on it has to follow them; queried only at the checkpoint, they would be
    // computed there and following would go untested.
    group.QLRTotaux::GetBudgetMonthTotal(105, 1, 2024, cell);
    group.GetTiersMonthTotal(1, 1, 2024, cell);
    group.GetAffaireMonthTotal(3, 1, 2024, cell);
    for (int checkpoint = 0; checkpoint < 3; ++checkpoint) {
        SCOPED_TRACE(checkpoint);
        for (int i = 0; i < 120; ++i)
            Step();
        ExpectFollowingEqualsComputing(Totaux(), &group);
        // Assertions inside the helpers leave only the helpers, so without this the run would go
        // on after a mismatch and bury it under later ones.
        if (HasFatalFailure())
            return;
    }
    // Emptied before the reopening, because a direct assignment would open the file while the
    // first account was still alive.
    compte.reset();
    compte = Existing("Courant.cpt");
    ASSERT_GT(Totaux().GetCategoryTotals().GetCount(), 0u) << "read from the saved totals";
    ExpectFollowingEqualsComputing(Totaux(), nullptr);
    // The filters read back evaluate the selections they carry.
    for (int i = 0; i < 60; ++i)
        Step();
    // The steps use the positions recorded in live before the closing, so they also rely on
    // operations and splits keeping their positions through the reopening.
    ExpectFollowingEqualsComputing(Totaux(), nullptr);
}

// A day's calendar key, once worked out, is kept; a change of zone makes the days' keys anew.
TEST(TresorCumulDays, ADayIsFoundInTheZoneOfTheMoment) {
    constexpr CPDate kLateOnTheTenthInUtc = 3800907000u;   // 10 June 2024, 23:30 UTC
    constexpr CPDate kMorningOfTheEleventh = 3800944800u;  // 11 June 2024, 10:00 UTC
    platform::SetTimeZoneOverride("UTC");
    TresorCumul cumul;
    cumul.AddAmount(kLateOnTheTenthInUtc, false, 10.0);
    cumul.AddAmount(kMorningOfTheEleventh, false, 5.0);
    EXPECT_EQ(cumul.GetCount(), 2u) << "two days in UTC";
    // Takes the day's only amount away, so its item goes. The day of the 10th remains and is the
    // one the next amount must be matched with.
    cumul.RemoveAmount(kMorningOfTheEleventh, 5.0);
    // In Paris, 23:30 UTC on the 10th is already the 11th.
    platform::SetTimeZoneOverride("Europe/Paris");
    cumul.AddAmount(kMorningOfTheEleventh, false, 5.0);
    // Done before the assertions, as a failing ASSERT would otherwise leave Paris in force for
    // later tests.
    platform::SetTimeZoneOverride("");
    ASSERT_EQ(cumul.GetCount(), 1u) << "one day in Paris";
    EXPECT_EQ(TotalAt(cumul, 1).count, 2u);
    EXPECT_EQ(TotalAt(cumul, 1).cumul, 15.0);
}

// The places a walk remembers are checked before use: days inserted before them, a reset and a
// copy leave every amount on its own day, counted once.
TEST(TresorCumulDays, RememberedDaysFollowInsertsResetsAndCopies) {
    // Months of 28 days keep each date valid and the list strictly ascending, so a day's place
    // here is also its rank in time. The map below depends on that. The 300 days run from 1
    // January to 20 November 2020.
    std::vector<CPDate> days;
    for (std::uint32_t n = 0; n < 300; ++n)
        days.push_back(MakeCPDate(1 + n % 28, 1 + n / 28 % 12, 2020 + n / 336));
    // Each day's count and amount, by its place in `days`.
    std::map<std::size_t, std::pair<std::uint32_t, double>> expected;
    TresorCumul cumul;
    // Applies one amount to the series and to the mirror. The amounts used are whole numbers and
    // halves, whose sums are exact in a double, so the checks can ask for equality.
    const auto add = [&](std::size_t at, double amount) {
        cumul.AddAmount(days[at], true, amount);
        ++expected[at].first;
        expected[at].second += amount;
    };
    const auto expectDays = [&](const char* when) {
        SCOPED_TRACE(when);
        ASSERT_EQ(cumul.GetCount(), expected.size());
        std::uint32_t index = 1;
        for (const auto& [at, day] : expected) {
            const TresorCumulItem item = TotalAt(cumul, index++);
            EXPECT_EQ(item.date, days[at]);
            EXPECT_EQ(item.count, day.first);
            // The amounts were added quietly and never accumulated, so cumul still holds the day's
            // own sum and not a running balance.
            EXPECT_EQ(item.cumul, day.second);
        }
    };
    // The later days in no order, each several times: their places are remembered.
    for (std::size_t n = 0; n < 4 * 200; ++n)
        add(100 + n * 37 % 200, 1.0 + static_cast<double>(n % 5));
    // 37 and 200 have no common factor, so the 800 additions reach each of the 200 days exactly
    // four times, in scattered order.
    expectDays("scrambled");
    // Earlier days move every remembered place up.
    for (std::size_t n = 0; n < 100; ++n) {
        // Going down from 99, each new day is inserted before all the others and moves them up by
        // one. The addition that follows then looks up a later day whose remembered place has just
        // become wrong.
        add(99 - n, 0.5);
        add(100 + n * 53 % 200, 2.0);
    }
    expectDays("earlier days inserted");
    // Places remembered before the reset now point into an empty series. The days added next are
    // every other one, so an old place trusted unchecked would name the wrong day.
    cumul.Reset();
    expected.clear();
    for (std::size_t n = 0; n < 150; ++n)
        add(n * 7 % 150 * 2, 3.0);
    expectDays("after a reset");
    TresorCumul copy(cumul);
    // Removes the first day's only amount, which drops its item and moves the rest down by one in
    // the copy. The loop then adds each day once: the first returns with a count of 1 and the
    // others reach 2.
    copy.RemoveAmount(days[0], 3.0);
    for (std::size_t n = 0; n < 150; ++n)
        copy.AddAmount(days[n * 11 % 150 * 2], true, 1.0);
    ASSERT_EQ(copy.GetCount(), 150u);
    for (std::uint32_t index = 1; index <= copy.GetCount(); ++index)
        EXPECT_EQ(TotalAt(copy, index).count, index == 1 ? 1u : 2u) << index;
}

// Days added out of order around a year's end: the running amounts at the first and last days of
// the months and of the year, between them, and the extremes of periods bounded by those days,
// whether each day moves the later ones at once or the running sums are made at the end.
TEST(TresorCumulDays, RunningAmountsHoldAtTheYearsEndAndThePeriodsBounds) {
    struct Step {
        CPDate day;
        double amount;
    };
    // Seven steps on five days, since 31 December and 1 January each come twice. By day they sum
    // to -20, 10, 105, -160 and -70, which gives running balances of -20, -10, 95, -65 and -135.
    const Step steps[] = {
        {MakeCPDate(1, 1, 2025), 40.0},    {MakeCPDate(31, 1, 2025), -70.0}, {MakeCPDate(31, 12, 2024), 100.0},
        {MakeCPDate(1, 12, 2024), 10.0},   {MakeCPDate(15, 11, 2024), -20.0}, {MakeCPDate(31, 12, 2024), 5.0},
        {MakeCPDate(1, 1, 2025), -200.0},
    };
    struct Balance {
        CPDate day;
        double balance;
    };
    // Covers days before the first item, which read 0, days with an item, and days between items
    // or after the last, which read the balance of the item before them.
    const Balance balances[] = {
        {MakeCPDate(14, 11, 2024), 0.0},   {MakeCPDate(15, 11, 2024), -20.0}, {MakeCPDate(30, 11, 2024), -20.0},
        {MakeCPDate(1, 12, 2024), -10.0},  {MakeCPDate(30, 12, 2024), -10.0}, {MakeCPDate(31, 12, 2024), 95.0},
        {MakeCPDate(1, 1, 2025), -65.0},   {MakeCPDate(30, 1, 2025), -65.0},  {MakeCPDate(31, 1, 2025), -135.0},
        {MakeCPDate(1, 2, 2025), -135.0},
    };
    struct Period {
        CPDate first;
        CPDate last;
        double lowest;
        double highest;
    };
    // Only balances inside the period count: December's lowest is -10, though -20 stood the day
    // before it began. In the second period the bounds themselves are the extremes, so both ends
    // must be included.
    const Period periods[] = {
        {MakeCPDate(1, 12, 2024), MakeCPDate(31, 12, 2024), -10.0, 95.0},
        {MakeCPDate(31, 12, 2024), MakeCPDate(1, 1, 2025), -65.0, 95.0},
    };
    for (const bool quiet : {false, true}) {
        SCOPED_TRACE(quiet ? "summed at the end" : "moved at once");
        TresorCumul cumul;
        for (const Step& step : steps)
            cumul.AddAmount(step.day, quiet, step.amount);
        // Quiet additions leave each item with its own day's sum. Without this step 31 December
        // would read 105 instead of its running balance of 95.
        if (quiet)
            cumul.Accumulate();
        ASSERT_EQ(cumul.GetCount(), 5u) << "one item a day";
        for (const Balance& b : balances)
            EXPECT_EQ(cumul.GetBalanceAt(b.day), b.balance) << GetCPDateDay(b.day) << "/" << GetCPDateMonth(b.day);
        for (const Period& p : periods) {
            SCOPED_TRACE(GetCPDateDay(p.first));
            const CPPeriod period(p.first, p.last);
            EXPECT_EQ(cumul.GetPeriodLowestBalance(period), p.lowest);
            EXPECT_EQ(cumul.GetPeriodHighestBalance(period), p.highest);
        }
    }
}

// A month total is found under its key whatever changed the array since the last search: an
// insert or removal through the array itself, or the contents of another array.
TEST(MonthTotals, KeysAreFoundAfterTheArrayChangesUnderThem) {
    using Key = std::tuple<std::int16_t, std::uint16_t, std::uint16_t>;
    // The mirror sorts by identifier, year and month, the order the array must keep, so walking it
    // also gives the place expected for each key.
    std::map<Key, ExtMontantSet> expected;
    QLRMonthTotals<CatTotalItem> totals;
    // Applies the same addition to the record under the key, which ChangeKey creates if need be,
    // and to the mirror. Status and side derive from month and id, so various amounts of the cell
    // are used.
    const auto add = [&](std::int16_t id, std::uint16_t year, std::uint16_t month, double amount) {
        const auto status = static_cast<std::int16_t>(month % 3);
        totals.ChangeKey(id, year, month,
                         [&](CatTotalItem& record) { AddToMontantCell(record.montant, status, id < 0, amount); });
        AddToMontantCell(expected[Key{id, year, month}], status, id < 0, amount);
    };
    const auto expectTotals = [&](const char* when) {
        SCOPED_TRACE(when);
        ASSERT_EQ(totals.GetCount(), expected.size());
        std::uint32_t index = 1;
        for (const auto& [key, cell] : expected) {
            const auto& [id, year, month] = key;
            std::uint32_t found = 0;
            ASSERT_TRUE(totals.FindKey(id, year, month, found)) << id << " " << year << "/" << month;
            // Being found is not enough: the place must also be the key's rank, which shows that
            // the array is sorted and that no remembered place is out of date.
            EXPECT_EQ(found, index++);
            const CatTotalItem record = TotalAt(totals, found);
            EXPECT_EQ(record.categorie, id);
            const ExtMontantSet stored = record.montant;
            // Both cells went through the same additions in the same order, so even their bytes
            // must agree.
            EXPECT_EQ(std::memcmp(&stored, &cell, sizeof cell), 0) << "the amounts under the key";
        }
    };
    // Signed identifiers, years and months in no order, each key several times.
    for (int n = 0; n < 600; ++n)
        add(static_cast<std::int16_t>(n * 7 % 9 - 4), static_cast<std::uint16_t>(2022 + n % 3),
            static_cast<std::uint16_t>(1 + n * 5 % 12), 1.0);
    // The remainders repeat together every 36 steps, so the 600 additions make 36 keys, each
    // reached 16 or 17 times.
    expectTotals("scrambled");
    std::uint32_t place = 0;
    // When the key is missing, FindKey still sets the place where it would have to be inserted.
    EXPECT_FALSE(totals.FindKey(-5, 2023, 1, place));
    EXPECT_EQ(place, 1u) << "a key before every other goes first";
    EXPECT_FALSE(totals.FindKey(5, 2022, 1, place));
    EXPECT_EQ(place, totals.GetCount() + 1) << "a key after every other goes last";
    // The array's own insert and removal move the totals under the remembered places.
    totals.InsertItemAt(1, CatTotalItem(6, 2021, -7));
    expected[Key{-7, 2021, 6}] = ExtMontantSet();
    expectTotals("inserted first");
    // This key stood first until the insertion and is now second. A remembered place used
    // unchecked would put the 2.0 in the record of -7.
    add(-4, 2022, 1, 2.0);
    // Takes the inserted record out again and moves the others back down, so places remembered
    // since the insertion are wrong in the other direction.
    totals.RemoveItemAt(1);
    expected.erase(expected.begin());
    totals.RemoveItemAt(totals.GetCount());
    expected.erase(std::prev(expected.end()));
    expectTotals("first and last removed");
    QLRMonthTotals<CatTotalItem> other;
    other.ChangeKey(3, 2024, 2, [](CatTotalItem& record) { AddToMontantCell(record.montant, 2, true, 9.0); });
    // The array shrinks to a single record without any insertion or removal of its own, so places
    // remembered for the former keys now lie beyond its end or on another key.
    totals.AssignFrom(other);
    expected.clear();
    AddToMontantCell(expected[Key{3, 2024, 2}], 2, true, 9.0);
    expectTotals("another array's totals");
}

}  // namespace
