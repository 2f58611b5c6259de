// The group's lists of VAT rates and of stored returns: their columns, what a rate's rename and
// deletion do in an account, the operations of one rate (matched by name) and of any rate, and the
// returns' list, which opens nothing and whose deletions reach the statement at once.

#include "app/business/vat/QLRUserDeclarationsTVAListe.h"
#include "app/business/vat/QLRUserTauxTVAFilters.h"
#include "app/business/vat/QLRUserTauxTVAListe.h"
#include "tests/app/business/vat/VatTesting.h"

namespace {

using namespace testing_vat;
using testing_user_analyses::Listed;
using testing_user_analyses::RecordingGroupOpener;

class UserTauxTVAListeTest : public VatTest {
protected:
    // The group's rate of that name, with that rate (the group takes its accounts' rates in).
    std::int16_t GroupRate(const std::string& name, double taux = 20.0) {
        CPResourceSet* set = group->GetTauxTVASet();
        if (const std::int16_t id = IdOf(set, name); id != 0) {
            TauxTVA rate;
            set->SafeGet(id, &rate, sizeof rate);
            rate.taux = taux;
            set->Set(id, &rate, sizeof rate);
            return id;
        }
        TauxTVA rate;
        rate.affectation = 1;
        rate.typeOfTaux = 1;
        rate.taux = taux;
        return AddNamed<TauxTVA>(group->GetTauxTVASet(), name, rate);
    }
    // An operation of that rate with a split line of the same rate.
    std::uint32_t AddWithSplit(std::uint16_t rate, double montant) {
        // A sixth of the amount is the VAT contained in it at 20 %: 1200.00 holds 200.00. The line
        // takes half of both, 600.00 with 100.00, and leaves the parent the same.
        const std::uint32_t at = AddOp(montant, montant / 6.0, rate, Day(5, 3), Day(20, 3));
        SousOperation split = testing_account::MakeSplit("Ligne", montant / 2.0, montant / 12.0);
        split.tva = rate;
        std::uint32_t splitAt = 0;
        compte->AddSousOperation(at, split, splitAt);
        return at;
    }
    // The rates of the operation at `at` and of its first split line.
    std::pair<std::uint16_t, std::uint16_t> RatesOf(std::uint32_t at) {
        Operation operation;
        compte->GetOperation(at, operation);
        SousOperation split;
        std::uint32_t position = 0;
        // A non-fatal check, as the fatal ASSERT_TRUE needs a function returning void; the pair is
        // still returned when no line is found.
        EXPECT_TRUE(compte->FirstSousOperation(operation, split, position));
        return {operation.tva, split.tva};
    }
    // 0 means that the account has no rate of that name.
    std::int16_t CompteRate(const std::string& name) {
        return IdOf(compte->GetTauxTVASet(), name);
    }
};

template <typename List>
std::string ShownColumns(List& list) {
    std::string shown;
    // 20 is a ceiling; the list normally ends the loop itself by refusing a column it does not
    // have. The width is added for column 1 only.
    for (std::int16_t column = 1; column <= 20; ++column) {
        std::uint8_t show = 0;
        std::uint8_t visibleIfNew = 0;
        std::uint16_t width = 0;
        std::uint16_t minimum = 0;
        std::uint16_t maximum = 0;
        std::uint16_t style = 0;
        std::int16_t before = 0;
        Str255 title{};
        if (!list.GetColumnDescription(column, show, visibleIfNew, width, minimum, maximum, title, style, before))
            break;
        if (visibleIfNew != 0)
            shown += (shown.empty() ? "" : " | ") + Bytes(title) + (column == 1 ? " " + std::to_string(width) : "");
    }
    return shown;
}

TEST_F(UserTauxTVAListeTest, ANewListShowsItsFirstColumnsTheNameOnes250Wide) {
    QLRUserTauxTVAListe rates(group);
    rates.SetData();
    EXPECT_EQ(ShownColumns(rates), "Nom 250 | Taux");
    QLRUserDeclarationsTVAListe returns(group);
    returns.SetData();
    EXPECT_EQ(ShownColumns(returns), "Nom 250 | Ann\x8E" "e | P\x8Eriode");
}

TEST_F(UserTauxTVAListeTest, ARenameOntoAnotherRatesNameMovesTheAccountsUsesAndKeepsBothRecords) {
    const std::uint32_t at = AddWithSplit(ventes, 1200.0);
    const std::uint16_t other = AddRate("TVA 19,6", 1, 1, 19.6);
    QLRUserTauxTVAListe list(group);
    // The account already has the target name, so a plain rename would leave two rates called
    // alike; the operation and its line are pointed to the other record instead.
    list.RenameInAccount(0, P("Ventes 20").GetPtr(), P("TVA 19,6").GetPtr(), *compte);
    EXPECT_EQ(RatesOf(at), std::make_pair(other, other));
    EXPECT_EQ(CompteRate("Ventes 20"), ventes) << "the old record stays";

    // Onto a name the account lacks, its rate is renamed and the uses stay.
    list.RenameInAccount(0, P("TVA 19,6").GetPtr(), P("TVA normale").GetPtr(), *compte);
    EXPECT_EQ(CompteRate("TVA normale"), other);
    EXPECT_EQ(RatesOf(at), std::make_pair(other, other));
}

TEST_F(UserTauxTVAListeTest, AnAccountsRateGoesWithTheGroupsOnlyWhenNothingUsesIt) {
    AddOp(1200.0, 200.0, ventes, Day(5, 3), Day(20, 3));
    QLRUserTauxTVAListe list(group);
    // The sale above refers to this rate by its id, so removing the record would leave that id
    // pointing at nothing.
    list.DeleteFromAccount(P("Ventes 20").GetPtr(), *compte);
    EXPECT_EQ(CompteRate("Ventes 20"), ventes) << "an operation uses it";
    list.DeleteFromAccount(P("Achats 20").GetPtr(), *compte);
    EXPECT_EQ(CompteRate("Achats 20"), 0);
}

TEST_F(UserTauxTVAListeTest, AGroupRatesCopyIsMadeOrUpdatedInTheAccountByName) {
    const std::int16_t id = GroupRate("Ventes 20", 19.6);
    QLRUserTauxTVAListe list(group);
    // Found by name in the account and updated there: the record keeps the id held in ventes and
    // takes 19.6.
    list.UpdateAccountRecord(id, nullptr, *compte, true, true);
    TauxTVA rate;
    ASSERT_TRUE(compte->GetTauxTVASet()->SafeGet(static_cast<std::int16_t>(ventes), &rate, sizeof rate));
    EXPECT_DOUBLE_EQ(rate.taux, 19.6);
    const std::int16_t added = GroupRate("Export", 0.0);
    // The fourth argument is what allows a record to be made; the refused call leaves the account
    // without the rate.
    list.UpdateAccountRecord(added, nullptr, *compte, false, true);
    EXPECT_EQ(CompteRate("Export"), 0) << "not made without `create`";
    list.UpdateAccountRecord(added, nullptr, *compte, true, true);
    EXPECT_NE(CompteRate("Export"), 0);
}

TEST_F(UserTauxTVAListeTest, ARowOpensItsRatesOperationsMatchedByNameWithoutAQuestion) {
    const std::int16_t id = GroupRate("TVA 20 %");
    // The two names differ in case and are still taken as one rate. The purchase and the operation
    // without a rate added below must not be listed.
    const std::uint16_t lower = AddRate("tva 20 %", 1, 1, 20.0);
    AddWithSplit(lower, 1200.0);
    AddOp(-600.0, -100.0, achats, Day(6, 3), Day(20, 3));
    AddOp(50.0, 0.0, 0, Day(7, 3), Day(20, 3));
    RecordingGroupOpener opener;
    QLRUserTauxTVAListe list(group);
    list.SetData();
    // The list opens by row, so the id is turned into its index first.
    ASSERT_TRUE(list.OpenRecordDetail(group->GetTauxTVASet()->IndexOf(id)));
    ASSERT_EQ(opener.filters.size(), 1u);
    // The opener keeps the filter it was given, so it must live as long as this reference is used.
    QLRDetailFilter& filter = *opener.filters[0];
    EXPECT_EQ(filter.GetKind(), qlr_taux_tva_detail::kKind);
    EXPECT_TRUE(filter.GetShowBalance());
    EXPECT_EQ(Listed(filter), "600.00 600.00") << "the operation's own part and its line, VAT included";
    EXPECT_TRUE(prompts.Shown().empty());

    // Renamed in the group (and so in the account) while the detail is open: still its rate.
    group->GetTauxTVASet()->SetName(id, P("TVA normale").GetPtr());
    compte->GetTauxTVASet()->SetName(static_cast<std::int16_t>(lower), P("TVA normale").GetPtr());
    EXPECT_EQ(Listed(filter), "600.00 600.00");
    Str255 description{};
    filter.GetDescription(description);
    EXPECT_NE(Bytes(description).find("TVA normale"), std::string::npos) << Bytes(description);
}

TEST_F(UserTauxTVAListeTest, TheAnyRateCriterionTakesWhatHasNoRateOnlyWhenAsked) {
    AddOp(1200.0, 200.0, ventes, Day(5, 3), Day(20, 3));
    AddOp(-600.0, -100.0, achats, Day(6, 4), Day(20, 4));
    AddOp(50.0, 0.0, 0, Day(7, 3), Day(20, 3));
    struct Case {
        bool includeNone;
        const char* listed;
    };
    // The purchase is in April and stays out of both cases. The amounts are not listed in the
    // order the operations were added: 50.00 was added last.
    for (const Case c : {Case{false, "1200.00"}, Case{true, "50.00 1200.00"}}) {
        QLRUserTauxTVAMonthDetailFilter month(*group, false, 7, 2, 2, c.includeNone, 3, 2024);
        EXPECT_EQ(Listed(month), c.listed) << c.includeNone;
    }
    // The month bounds are inclusive: March's sale and April's purchase both come.
    QLRUserTauxTVAMonthsDetailFilter months(*group, false, 7, 2, 2, false, 3, 2024, 4, 2024);
    EXPECT_EQ(Listed(months), "-600.00 1200.00");
    // Narrowed to one rate of the group: over the year the purchase alone remains, and in March
    // nothing does.
    const std::int16_t achat = GroupRate("Achats 20");
    QLRUserTauxTVATauxTVAMonthsDetailFilter oneRate(*group, false, 7, 2, 2, achat, 1, 2024, 12, 2024);
    EXPECT_EQ(Listed(oneRate), "-600.00");
    QLRUserTauxTVATauxTVAMonthDetailFilter oneMonth(*group, false, 7, 2, 2, achat, 3, 2024);
    EXPECT_EQ(Listed(oneMonth), "");
}

TEST_F(UserTauxTVAListeTest, AReturnsRowOpensNothingAndItsDeletionLeavesTheStatementAtOnce) {
    AddOp(1200.0, 200.0, ventes, Day(5, 3), Day(20, 3));
    const std::int16_t march = Store(2024, 3, [](DeclarationTVA& d) { d.tvaN = 190; });
    Open();
    EXPECT_DOUBLE_EQ(Month(3).tvaDeclaree.tvaN, 190.0);
    RecordingGroupOpener opener;
    QLRUserDeclarationsTVAListe list(group);
    list.SetData();
    // False goes with no filter having reached the opener.
    EXPECT_FALSE(list.OpenRecordDetail(1));
    EXPECT_TRUE(opener.filters.empty());
    // The list deletes by id, not by row, so the stored return's own id goes in.
    CPRecordIDs ids(1);
    ids.AddItem(static_cast<unsigned long long>(march));
    list.DeleteRecords(ids);
    EXPECT_FALSE(group->GetDeclarationsTVASet()->Exists(march));
    // With the return gone nothing is declared, so the whole 200.00 is outstanding instead of the
    // 10.00 that the declared 190 left.
    EXPECT_DOUBLE_EQ(Month(3).tvaDeclaree.tvaN, 0.0);
    EXPECT_DOUBLE_EQ(Month(3).tvaEncours.tvaN, 200.0);
}

}  // namespace
