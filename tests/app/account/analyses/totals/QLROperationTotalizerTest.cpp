// The totalizers over one account: amounts with or without VAT, the smallest amount that counts,
// split lines moving their shares, the purge, the two-resource period, and following an account's
// changes equals computing from scratch.

#include "tests/documents/account/AccountTesting.h"

#include "app/account/analyses/totals/QLRCompteOperationTotalizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>

namespace {

using namespace testing_account;

constexpr CPDate kMarch2024 = kNow - 60 * kDay;

// Resource: the line's category.
class CategoryByMonth : public QLRCompteOperationTotalizer_T<QLROperationResTimeTotalizer> {
public:
    using QLRCompteOperationTotalizer_T::QLRCompteOperationTotalizer_T;
    // Names the resource whose cell an operation goes to; GetSplitLineResource does the same for a
    // split, from the split's own category, which is what lets a split move money to another cell.
    std::int16_t GetOperationResource(QLRCompte&, const Operation& operation) override {
        return static_cast<std::int16_t>(operation.categorie);
    }
    std::int16_t GetSplitLineResource(QLRCompte&, const Operation&, const SousOperation& split) override {
        return static_cast<std::int16_t>(split.categorie);
    }
};

// Resources: the line's category and third party.
class CategoryByTiers : public QLRCompteOperationTotalizer_T<QLROperation2ResTotalizer> {
public:
    using QLRCompteOperationTotalizer_T::QLRCompteOperationTotalizer_T;
    // A is the category and B the third party, in the order Get2ResTotal takes them: (2, 0) asks
    // for category 2 with third party 0.
    std::int16_t GetOperationResourceA(QLRCompte&, const Operation& operation) override {
        return static_cast<std::int16_t>(operation.categorie);
    }
    std::int16_t GetOperationResourceB(QLRCompte&, const Operation& operation) override {
        return static_cast<std::int16_t>(operation.tiers);
    }
    std::int16_t GetSplitLineResourceA(QLRCompte&, const Operation&, const SousOperation& split) override {
        return static_cast<std::int16_t>(split.categorie);
    }
    std::int16_t GetSplitLineResourceB(QLRCompte&, const Operation&, const SousOperation& split) override {
        return static_cast<std::int16_t>(split.tiers);
    }
};

class TotalizerTest : public AccountTest {
protected:
    TotalizerTest() {
        compte = New("Courant.cpt");
        for (std::int16_t id : {2, 5}) {
            Categorie categorie;
            CPPString name = testing_pstring::P("Cat " + std::to_string(id));
            compte->GetCategoriesSet()->Add(id, name.GetPtr(), &categorie, sizeof categorie);
        }
    }

    std::uint32_t Add(Operation operation) {
        std::uint32_t position = 0;
        compte->AddOperation(operation, position, false);
        return position;
    }

    // The VAT is part of the amount and carries its sign: -120 with -20 is -100 without VAT. The
    // month is given apart from the date and the two may differ.
    static Operation InCategory(std::uint16_t categorie, double montant, double tva = 0.0, std::uint16_t mois = 3,
                                CPDate date = kMarch2024) {
        Operation operation = MakeOperation("Op", montant, 1, date);
        operation.categorie = categorie;
        operation.montantTva = tva;
        operation.mois = mois;
        return operation;
    }

    // Adds expense and income, so callers need not say which side an amount is on. A cell holding
    // -100 and 100 reads 0 here, as does one that does not exist; tests tell them apart by
    // counting cells.
    static double Engage(const QLROperationResTimeTotalizer& totalizer, std::int16_t resource,
                         std::uint16_t month = 3, std::uint16_t year = 2024) {
        ExtMontantSet cell;
        totalizer.GetResTimeTotal(resource, month, year, cell);
        return cell.depense.engage + cell.recette.engage;
    }

    std::unique_ptr<QLR3Compte> compte;
};

TEST_F(TotalizerTest, VATSettingAndTheSmallestAmountThatCounts) {
    Add(InCategory(2, -120.0, -20.0));
    CategoryByMonth totalizer(*compte);
    totalizer.SetResourceSet(compte->GetCategoriesSet());
    EXPECT_EQ(Engage(totalizer, 2), -120.0);
    // The operation was already totalled at -120, so the setting has to make the totalizer compute
    // again: -120 - (-20) = -100.
    totalizer.SetWithVAT(false);
    EXPECT_EQ(Engage(totalizer, 2), -100.0) << "recomputed";

    // An amount of 0.00005 counts as nothing and 0.0001 already counts, so the limit lies between
    // them or at the upper one.
    Add(InCategory(5, 0.00005));
    EXPECT_EQ(totalizer.GetCells().GetCount(), 1u) << "0.00005 leaves no cell";
    Add(InCategory(5, 0.0001));
    EXPECT_EQ(totalizer.GetCells().GetCount(), 2u);
}

TEST_F(TotalizerTest, SplitLinesMoveTheirShareAndThePurgeRemovesEmptyCells) {
    const std::uint32_t position = Add(InCategory(2, -100.0));
    CategoryByMonth totalizer(*compte);
    totalizer.SetResourceSet(compte->GetCategoriesSet());
    // The split names the same month as its operation, so only the category differs: category 2
    // goes from -100 to -70 and category 5 gets -30.
    SousOperation split = MakeSplit("Part", -30.0);
    split.categorie = 5;
    split.mois = 3;
    std::uint32_t splitPosition = 0;
    compte->AddSousOperation(position, split, splitPosition);
    EXPECT_EQ(Engage(totalizer, 2), -70.0);
    EXPECT_EQ(Engage(totalizer, 5), -30.0);
    // The -30 goes back to category 2. Category 5 then holds zero but keeps its cell, which waits
    // for Purge.
    compte->DeleteSousOperation(position, splitPosition);
    EXPECT_EQ(Engage(totalizer, 2), -100.0);
    EXPECT_EQ(totalizer.GetCells().GetCount(), 2u) << "a zero cell stays until the purge";
    totalizer.Purge();
    EXPECT_EQ(totalizer.GetCells().GetCount(), 1u);

    // Expense and income of one cell adding up to zero go too.
    Operation refund = InCategory(2, 100.0);
    // Income of 100 joins an expense of -100 in the same cell: neither side is zero, but their sum
    // is, and the purge goes by the sum.
    Add(refund);
    totalizer.Purge();
    EXPECT_EQ(totalizer.GetCells().GetCount(), 0u);

    // A resource removed from its set takes its cells with it at once.
    Add(InCategory(5, -10.0));
    compte->GetCategoriesSet()->Remove(5);
    EXPECT_EQ(Engage(totalizer, 5), 0.0);
}

TEST_F(TotalizerTest, TheTwoResourceTotalizerCountsTheMonthsOfItsPeriod) {
    struct Case {
        const char* what;
        std::uint16_t mois;
        CPDate date;
        bool counts;
    } const cases[] = {
        {"February 2025", 2, kNow + 270 * kDay, true},
        {"March 2025", 3, kNow + 300 * kDay, false},
        {"March 2024", 3, kMarch2024, true},
        {"February 2024", 2, kMarch2024, false},
    };
    CategoryByTiers totalizer(*compte);
    // Both ends count: March 2024 is the first month and February 2025 the last. The last case has
    // a March date but month 2 and stays out, so the month field decides, not the date alone.
    totalizer.SetPeriod(3, 2024, 2, 2025);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::uint32_t position = Add(InCategory(2, -10.0, 0.0, c.mois, c.date));
        ExtMontantSet cell;
        totalizer.Get2ResTotal(2, 0, cell);
        EXPECT_EQ(cell.depense.engage, c.counts ? -10.0 : 0.0);
        compte->DeleteOperation(position);
    }
    // A split line attributed outside the period: its share leaves the operation's cell only.
    const std::uint32_t position = Add(InCategory(2, -100.0));
    SousOperation split = MakeSplit("Part", -30.0);
    split.categorie = 5;
    split.mois = 3;
    split.tiers = 1;
    std::uint32_t splitPosition = 0;
    compte->AddSousOperation(position, split, splitPosition);
    compte->GetSousOperation(splitPosition, split);
    split.mois = 2;  // February 2024 for a March operation
    compte->ChangeSousOperation(position, split, splitPosition);
    ExtMontantSet cell;
    // The -30 still leaves the operation's own cell, giving -70, but February 2024 is before the
    // period, so no cell receives it: the totals then miss it altogether.
    totalizer.Get2ResTotal(2, 0, cell);
    EXPECT_EQ(cell.depense.engage, -70.0);
    totalizer.Get2ResTotal(5, 1, cell);
    EXPECT_TRUE(cell.IsZero());

    // Three columns are asked for and only third party 0 has an amount. The row still gets three
    // entries, in the order asked, and TotalAt counts from 1, so entry 2 is id 0.
    CPArray_T<std::int16_t> columns(5);
    for (std::int16_t id : {1, 0, 7})
        columns.AddItem(id);
    CPArray_T<QLR2ResTotalItem> row(5);
    ExtMontantSet sum;
    totalizer.Get2ResRowTotals(2, columns, row, sum);
    ASSERT_EQ(row.GetCount(), 3u);
    EXPECT_EQ(TotalAt(row, 2).montant.depense.engage, -70.0);
    EXPECT_EQ(sum.depense.engage, -70.0);
}

TEST_F(TotalizerTest, TheTwoResourceTotalizerWalksTheAccountOnlyOnceItHasAPeriod) {
    Add(InCategory(2, -10.0));
    // The operations the totalizer is given.
    class Counting : public CategoryByTiers {
    public:
        using CategoryByTiers::CategoryByTiers;
        // Counts before passing on, so given tells how many operations the walks handed over,
        // whether or not they fell in the period.
        void AddOperation(QLRCompte& compte, const Operation& operation, bool quiet) override {
            ++given;
            CategoryByTiers::AddOperation(compte, operation, quiet);
        }
        int given = 0;
    } totalizer(*compte);
    totalizer.SetResourceSets(compte->GetCategoriesSet(), compte->GetAffectationsSet());
    totalizer.SetWithVAT(false);
    totalizer.Recompute();
    EXPECT_EQ(totalizer.given, 0) << "no operation is in a period not given";
    EXPECT_EQ(totalizer.GetCells().GetCount(), 0u);
    totalizer.SetPeriod(3, 2024, 2, 2025);
    EXPECT_EQ(totalizer.given, 1);
    ExtMontantSet cell;
    totalizer.Get2ResTotal(2, 0, cell);
    EXPECT_EQ(cell.depense.engage, -10.0);
}

// A seeded run of changes: both totalizers following the account equal fresh ones.
TEST_F(TotalizerTest, FollowingEqualsComputing) {
    // The fixed seed repeats the same run with a given standard library; the results of
    // uniform_int_distribution are not laid down, so another library may play another run.
    std::mt19937 random(1234);
    const auto uniform = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    CategoryByMonth byMonth(*compte);
    byMonth.SetResourceSet(compte->GetCategoriesSet());
    byMonth.SetWithVAT(false);
    CategoryByTiers byTiers(*compte);
    byTiers.SetPeriod(3, 2024, 2, 2025);
    // Maps the position of each operation still in the account to the positions of its split
    // lines. It must keep step with every add and delete, or the run would address lines that are
    // gone.
    std::map<std::uint32_t, std::vector<std::uint32_t>> live;
    const auto randomize = [&](Operation& operation) {
        operation.categorie = static_cast<std::uint16_t>(uniform(0, 5));
        operation.tiers = static_cast<std::uint16_t>(uniform(0, 2));
        operation.status = static_cast<std::uint8_t>(uniform(0, 3));
        operation.date = kNow + static_cast<CPDate>(uniform(-200, 300)) * kDay;
        operation.mois = static_cast<std::uint16_t>(uniform(1, 12));
        operation.montant = uniform(0, 8) == 0 ? 0.0 : uniform(-40000, 20000) / 100.0;
        // Half the time no VAT, otherwise a sixth of the amount, which is 20 percent on the net:
        // 120 gives 2400 / 120 = 20.
        operation.montantTva = uniform(0, 1) == 0 ? 0.0 : std::round(operation.montant * 20) / 120;
    };
    for (int step = 0; step < 300; ++step) {
        // Of ten draws, 0 to 2 add an operation, 3 and 4 change one, 5 deletes one, 6 and 7 add a
        // split, 8 changes the oldest split and 9 deletes the newest. An empty account can only be
        // added to.
        const int what = uniform(0, 9);
        if (live.empty() || what <= 2) {
            Operation operation = MakeOperation("Op", 0.0);
            randomize(operation);
            live[Add(operation)] = {};
            continue;
        }
        auto at = live.begin();
        std::advance(at, uniform(0, static_cast<int>(live.size()) - 1));
        if (what <= 4) {
            Operation operation;
            compte->GetOperation(at->first, operation);
            randomize(operation);
            compte->ChangeOperation(at->first, operation);
        } else if (what == 5) {
            compte->DeleteOperation(at->first);
            live.erase(at);
        } else {
            SousOperation split = MakeSplit("Part", uniform(-9000, 5000) / 100.0, uniform(0, 1) * 1.5);
            split.categorie = static_cast<std::uint16_t>(uniform(0, 5));
            split.tiers = static_cast<std::uint16_t>(uniform(0, 2));
            split.mois = static_cast<std::uint16_t>(uniform(1, 12));
            std::uint32_t splitPosition = 0;
            // With no split to change or delete, draws 8 and 9 add one, which keeps front() and
            // back() off an empty list.
            if (what <= 7 || at->second.empty()) {
                compte->AddSousOperation(at->first, split, splitPosition);
                at->second.push_back(splitPosition);
            } else if (what == 8) {
                SousOperation former;
                compte->GetSousOperation(at->second.front(), former);
                // The new content takes over the former split's header and operation, so both stay
                // as the account had them.
                split.header = former.header;
                split.operation = former.operation;
                compte->ChangeSousOperation(at->first, split, at->second.front());
            } else {
                compte->DeleteSousOperation(at->first, at->second.back());
                at->second.pop_back();
            }
        }
    }
    // Built after the last change, these two compute from the finished account, while the first
    // pair followed it step by step. The settings come in the other order, which may not matter
    // either.
    CategoryByMonth freshMonth(*compte);
    freshMonth.SetWithVAT(false);
    freshMonth.SetResourceSet(compte->GetCategoriesSet());
    CategoryByTiers freshTiers(*compte);
    freshTiers.SetPeriod(3, 2024, 2, 2025);
    for (std::int16_t resource = 0; resource <= 5; ++resource)
        for (std::uint16_t year = 2023; year <= 2026; ++year)
            for (std::uint16_t month = 1; month <= 12; ++month) {
                ExtMontantSet a;
                ExtMontantSet b;
                byMonth.GetResTimeTotal(resource, month, year, a);
                freshMonth.GetResTimeTotal(resource, month, year, b);
                // Adding and removing amounts in another order leaves different rounding in the
                // sums, so they are compared to within 1e-6, far below a cent.
                ASSERT_NEAR(a.depense.prevu - b.depense.prevu, 0.0, 1e-6);
                ASSERT_NEAR(a.depense.pointe - b.depense.pointe, 0.0, 1e-6);
                ASSERT_NEAR(a.recette.engage - b.recette.engage, 0.0, 1e-6);
                ASSERT_NEAR(a.GetTotal() - b.GetTotal(), 0.0, 1e-6) << resource << " " << month << "/" << year;
            }
    for (std::int16_t a = 0; a <= 5; ++a)
        for (std::int16_t b = 0; b <= 2; ++b) {
            ExtMontantSet x;
            ExtMontantSet y;
            byTiers.Get2ResTotal(a, b, x);
            freshTiers.Get2ResTotal(a, b, y);
            ASSERT_NEAR(x.depense.engage - y.depense.engage, 0.0, 1e-6);
            ASSERT_NEAR(x.recette.pointe - y.recette.pointe, 0.0, 1e-6);
            ASSERT_NEAR(x.GetTotal() - y.GetTotal(), 0.0, 1e-6) << a << " " << b;
        }
}

}  // namespace
