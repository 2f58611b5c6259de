// The group totalizers over a real group of three accounts (A in euros, B in dollars, C out of the
// balance), one over each base: the allocations by month, and the categories against the
// allocations. Amounts converted on copies, accounts joining and leaving, currencies changing.

#include "tests/app/group/analyses/GroupTotalizerTesting.h"
#include "documents/account/QLR3Compte.h"
#include "tests/documents/group/ThreeComptesTesting.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

using namespace testing_three_comptes;
using testing_group_totalizer::AffectationsParMois;

// The group's categories against its allocations, over 2024.
class CategoriesParAffectation : public QLRUserModuleOperationTotalizer_T<QLROperation2ResTotalizer> {
public:
    // The 5 given to the base is the number the balance-flag test passes to SetCompteInModule, so
    // the accounts counted here follow that flag. The sets are given as A the categories, B the
    // allocations, and the four getters below must keep to that order.
    explicit CategoriesParAffectation(QLRUserPreferences& group) : QLRUserModuleOperationTotalizer_T(group, 5) {
        SetPeriod(1, 2024, 12, 2024);
        SetResourceSets(group.GetCategoriesSet(), group.GetAffectationsSet());
    }
    // An operation carries ids of its own account's sets while the totalizer is indexed by the
    // group's, so an id has to be carried over by name before it can choose a cell.
    std::int16_t GetOperationResourceA(QLRCompte& compte, const Operation& operation) override {
        return Named(GetUserPreferences().GetCategoriesSet(), compte.GetCategoriesSet(), operation.categorie);
    }
    std::int16_t GetOperationResourceB(QLRCompte& compte, const Operation& operation) override {
        return Named(GetUserPreferences().GetAffectationsSet(), compte.GetAffectationsSet(), operation.affectation);
    }
    // A split line has a category of its own, so the id is read from the split and the parent
    // operation stays unused. That is what lets one part of an operation leave a cell while the
    // rest remains.
    std::int16_t GetSplitLineResourceA(QLRCompte& compte, const Operation&, const SousOperation& split) override {
        return Named(GetUserPreferences().GetCategoriesSet(), compte.GetCategoriesSet(), split.categorie);
    }
    std::int16_t GetSplitLineResourceB(QLRCompte& compte, const Operation&, const SousOperation& split) override {
        return Named(GetUserPreferences().GetAffectationsSet(), compte.GetAffectationsSet(), split.affectation);
    }

private:
    // The records store their ids unsigned and the sets work with signed ones, hence the cast.
    static std::int16_t Named(CPResourceSet* groupSet, CPResourceSet* compteSet, std::uint16_t id) {
        return GroupRecordNamedAs(groupSet, compteSet, static_cast<std::int16_t>(id));
    }
};

// The application type is a parameter so that StaleCompteTest can run on one that still lists a
// closed account.
template <typename Application = testing_group::TestApplication>
class TotalizerFixture : public ThreeComptesTest<Application> {
protected:
    // The committed expenses of the allocation "Bureau" in May 2024, as each totalizer has them.
    double ByMonth(AffectationsParMois& totalizer) {
        ExtMontantSet cell;
        totalizer.GetResTimeTotal(this->GroupAffectation("Bureau"), kMay, k2024, cell);
        return cell.depense.engage;
    }
    double Crossed(CategoriesParAffectation& totalizer) {
        ExtMontantSet cell;
        totalizer.Get2ResTotal(this->GroupCategorie("Loyer"), this->GroupAffectation("Bureau"), cell);
        return cell.depense.engage;
    }
    // Three amounts that tell the outcomes apart: with B at two euros to the dollar, A and B make
    // -200 euros, and C's -30 would show at once if it were counted.
    void AddBureau() {
        this->Add(*this->a, -100.0, "Loyer", "Bureau");
        bPosition = this->Add(*this->b, -50.0, "Loyer", "Bureau");
        this->Add(*this->c, -30.0, "Loyer", "Bureau");
    }

    // Set by AddBureau, so a test that changes or reads back B's operation has to call that first.
    std::uint32_t bPosition = 0;
};

using UserTotalizerTest = TotalizerFixture<>;

TEST_F(UserTotalizerTest, BothTotalizersConvertBAndLeaveCOutWhateverChanges) {
    AddBureau();
    AffectationsParMois byMonth(*group);
    CategoriesParAffectation crossed(*group);
    const auto expectBoth = [&](double expected, const char* when) {
        EXPECT_DOUBLE_EQ(ByMonth(byMonth), expected) << when;
        EXPECT_DOUBLE_EQ(Crossed(crossed), expected) << when;
    };
    // At a rate of one, a converted amount could not be told from a raw one and the checks below
    // would prove nothing.
    ASSERT_NE(InEuros(-50.0), -50.0);
    expectBoth(-100.0 + InEuros(-50.0), "computed");

    // B's operation changed, then split: the conversion is made once on each part.
    Operation former;
    b->GetOperation(bPosition, former);
    Operation current = former;
    current.montant = -60.0;
    b->ChangeOperation(bPosition, current);
    // B's -60 dollars make -120 euros, so both totals go from -200 to -220.
    expectBoth(-100.0 + InEuros(-60.0), "changed");
    SousOperation split = testing_account::MakeSplit("Part", -20.0);
    // The id has to come from B's own set, since the split is stored in B and not in the group.
    split.categorie = CompteCategorie(*b, "Loyer");
    split.affectation = 0;
    std::uint32_t splitPosition = 0;
    b->AddSousOperation(bPosition, split, splitPosition);
    // The split takes -20 of the -60 dollars to no allocation, leaving -40 on "Bureau": -80 euros,
    // and -180 with A. Converting a part twice, or the whole before the subtraction, would give
    // another figure.
    expectBoth(-100.0 + InEuros(-60.0) - InEuros(-20.0), "split away from the allocation");
    Add(*c, -9.0, "Loyer", "Bureau");
    expectBoth(-100.0 + InEuros(-60.0) - InEuros(-20.0), "C changes nothing");
}

TEST_F(UserTotalizerTest, AnAccountOpenedLaterComesInWithOneMessage) {
    AddBureau();
    // Closed before the totalizer is built, so the first total is B's alone, -100 euros.
    Close(a);
    AffectationsParMois byMonth(*group);
    EXPECT_DOUBLE_EQ(ByMonth(byMonth), InEuros(-50.0));
    // Attached after the first reading, so what it records comes from the reopening.
    TotoRecorder toto(byMonth);
    // The fixture's pointer has to be renewed here, as the Close below acts on the reopened
    // account.
    a = Reopen(1);
    EXPECT_DOUBLE_EQ(ByMonth(byMonth), -100.0 + InEuros(-50.0));
    // The comparison is with the whole list, so a message for an operation, or a second one for
    // the account, would fail it.
    EXPECT_EQ(toto.numbers, std::vector<std::int32_t>{qlr_toto_message::kAccountBulk});
    Close(a);
    EXPECT_DOUBLE_EQ(ByMonth(byMonth), InEuros(-50.0)) << "closing takes it out";
}

TEST_F(UserTotalizerTest, TheBalanceFlagMovesBInAndOutAndOtherFlagsDoNot) {
    AddBureau();
    CategoriesParAffectation crossed(*group);
    ASSERT_TRUE(group->SetCompteInModule(2, 5, false));
    EXPECT_DOUBLE_EQ(Crossed(crossed), -100.0);
    ASSERT_TRUE(group->SetCompteInModule(2, 5, true));
    EXPECT_DOUBLE_EQ(Crossed(crossed), -100.0 + InEuros(-50.0));
    // Attached after the two changes of flag 5, whose messages would otherwise fill the list
    // expected to be empty.
    TotoRecorder toto(crossed);
    ASSERT_TRUE(group->SetCompteInModule(2, 6, false));
    EXPECT_DOUBLE_EQ(Crossed(crossed), -100.0 + InEuros(-50.0));
    EXPECT_TRUE(toto.numbers.empty()) << "another kind's flag";
}

TEST_F(UserTotalizerTest, CurrenciesWrittenRenamedOrChangedComputeAgainAddedDoNot) {
    AddBureau();
    AffectationsParMois byMonth(*group);
    auto* devises = dynamic_cast<CPResourceSet_T<Devise>*>(group->GetDevisesSet());
    ASSERT_NE(devises, nullptr);
    // The id is taken before the renaming further down, and keeps naming the same currency after
    // it.
    const std::int16_t dollar = group->GetDeviseId(usd);
    TotoRecorder toto(byMonth);

    Devise added;
    added.taux = 3.0;
    added.base = 1.0;
    devises->Add(devises->GetUniqueID(), testing_pstring::P("CHF").GetPtr(), added);
    // No account can refer to a currency that has just been given a new id, so no total depends on
    // it.
    EXPECT_EQ(toto.Count(qlr_toto_message::kRecomputed), 0) << "added";

    // The record is read first so that writing it back changes the rate and leaves its other
    // fields alone.
    Devise rate;
    devises->Get(dollar, rate);
    rate.taux = 4.0;
    devises->Set(dollar, rate);
    EXPECT_EQ(toto.Count(qlr_toto_message::kRecomputed), 1) << "written";
    // B's -50 at the new rate of 4.0 are -200 euros, on top of A's -100.
    EXPECT_DOUBLE_EQ(ByMonth(byMonth), -100.0 - 200.0);

    devises->SetName(dollar, testing_pstring::P("USX").GetPtr());
    EXPECT_EQ(toto.Count(qlr_toto_message::kRecomputed), 2) << "renamed";

    // With currency 0 B's amounts count as they are, -50 beside A's -100. The message counts add
    // up through the test, hence 3 here.
    b->SetDevise(0);
    EXPECT_EQ(toto.Count(qlr_toto_message::kRecomputed), 3) << "B's currency";
    EXPECT_DOUBLE_EQ(ByMonth(byMonth), -150.0) << "the whole totalizer again";
}

TEST_F(UserTotalizerTest, AComputationLeavesTheStoredRecordsAsTheyWere) {
    AddBureau();
    Operation before;
    b->GetOperation(bPosition, before);
    {
        // The inner block destroys both totalizers before the second reading, so their destruction
        // is covered as well as their computation.
        AffectationsParMois byMonth(*group);
        CategoriesParAffectation crossed(*group);
        byMonth.Recompute();
        crossed.Recompute();
    }
    Operation after;
    b->GetOperation(bPosition, after);
    // Comparing the bytes catches a change in a field that the amount alone would not show.
    EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
    EXPECT_DOUBLE_EQ(after.montant, -50.0);
}

using StaleCompteTest = TotalizerFixture<testing_group_comptes::KeepingClosed>;

TEST_F(StaleCompteTest, AClosedAccountTheContainerStillHoldsIsSkipped) {
    AddBureau();
    // A closed account object of B's file, listed before the open one.
    QLR3Compte stale(&app, group, Spec("B.cpt"));
    stale.Close();
    // From here the container lists the closed object too. Counting B through it as well as
    // through the open account would take the total past -200.
    app.kept = &stale;
    AffectationsParMois byMonth(*group);
    EXPECT_DOUBLE_EQ(ByMonth(byMonth), -100.0 + InEuros(-50.0));
    // The stale account is destroyed at the end of this test, before the fixture's application,
    // which must not be left pointing at it.
    app.kept = nullptr;
}

}  // namespace
