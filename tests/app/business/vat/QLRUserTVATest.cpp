/*
 * Checks the figures of the VAT statement: how operations, split lines, payments and stored
 * returns become the computed, declared and outstanding amounts of a period. Tests write records
 * through the fixture's account and group, open the module, then read a period's item; several go
 * on changing records while it is open and expect the figures to follow. Changes to operations
 * reach the figures without a rebuild, while writing a stored return causes one. Preferences are
 * set before opening, so tests that switch them drop the module and open a new one.
 */
#include "tests/app/business/vat/VatTesting.h"

#include "app/group/analyses/QLRUserBilan.h"
#include "app/group/analyses/QLRUserModule.h"

namespace {

using namespace testing_vat;

// 'UMOD' messages: a rebuild from scratch sends 1 and 2.
class RebuildCounter : public CPListener {
public:
    // Registers itself on construction and counts only what happens from then on; tests make it
    // after Open, which leaves the first build out.
    explicit RebuildCounter(CPBroadcaster& module) { module.AddListener(this); }
    void ListenToMessage(CPBroadcaster&, OSType kind, std::int32_t number, void*) override {
        if (kind == qlr_umod_message::kKind && number == qlr_umod_message::kCleared)
            ++rebuilds;
    }
    int rebuilds = 0;
};

class UserTVATest : public VatTest {
protected:
    // March 2024, reconciled in March: a sale, a purchase and an acquisition from the EU; a VAT
    // payment for March made in April.
    void AddMarch() {
        AddOp(1200.0, 200.0, ventes, Day(5, 3), Day(20, 3));
        AddOp(-600.0, -100.0, achats, Day(6, 3), Day(20, 3));
        AddOp(-1000.0, 0.0, acquisitions, Day(7, 3), Day(20, 3));
    }
};

TEST_F(UserTVATest, AMonthsOperationsMakeItsReturnAndAPaymentGoesToItsAttributionMonth) {
    AddMarch();
    AddPayment(-100.0, Day(15, 4), 3);
    TestTVA& tva = Open();
    ASSERT_EQ(tva.CountItems(), 1) << "the April payment belongs to March";
    const QLRCalculTVAItem& march = Month(3);
    const DeclarationTVA& d = march.tvaConstatee;
    EXPECT_DOUBLE_EQ(d.ventes, 1000.0);
    EXPECT_DOUBLE_EQ(d.acquisitionCEE, 1000.0);
    // The acquisition carries no VAT of its own, so 20 % of its 1000.00 is added to both sides:
    // collected 200 + 200 = 400, deductible 100 + 200 = 300, which leaves 100 due.
    EXPECT_DOUBLE_EQ(d.baseN, 2000.0);
    EXPECT_DOUBLE_EQ(d.tvaN, 400.0);
    EXPECT_DOUBLE_EQ(d.tvaAcquisitionCEE, 200.0);
    EXPECT_DOUBLE_EQ(d.tvaDed, 300.0);
    EXPECT_DOUBLE_EQ(d.tvaDue, 100.0);
    EXPECT_DOUBLE_EQ(d.tvaAReverser, 100.0);
    EXPECT_DOUBLE_EQ(d.tvaReversee, 100.0);
    EXPECT_EQ(march.hasAcquisitionsCE, 1);
    EXPECT_EQ(march.declarationId, 0);
    EXPECT_EQ(group->GetKindModule(QLRUserPreferences::ModuleKind::kTva), module.get());
    // Destroying the module must withdraw it from the group, which would otherwise hand out a
    // dangling pointer.
    module.reset();
    EXPECT_EQ(group->GetKindModule(QLRUserPreferences::ModuleKind::kTva), nullptr);
}

TEST_F(UserTVATest, TheCreditIsCarriedFromPeriodToPeriod) {
    AddMarch();
    AddOp(-1440.0, -240.0, achats, Day(5, 4), Day(25, 4));
    AddOp(720.0, 120.0, ventes, Day(5, 5), Day(25, 5));
    Open();
    const DeclarationTVA& april = Month(4).tvaConstatee;
    EXPECT_DOUBLE_EQ(april.tvaCredit, 0.0);
    EXPECT_DOUBLE_EQ(april.tvaDue, -240.0);
    EXPECT_DOUBLE_EQ(april.tvaCreditAReporter, 240.0);
    const DeclarationTVA& may = Month(5).tvaConstatee;
    // April's 240.00 is brought in and deducted: 120.00 - 240.00 = -120.00, and that remainder is
    // what May carries on.
    EXPECT_DOUBLE_EQ(may.tvaCredit, 240.0);
    EXPECT_DOUBLE_EQ(may.tvaDue, -120.0);
    EXPECT_DOUBLE_EQ(may.tvaCreditAReporter, 120.0);
}

TEST_F(UserTVATest, OperationsGoToThePeriodOfTheirVATDateAtTheGroupsFrequency) {
    struct Case {
        std::uint8_t frequence;
        CPDate date;
        std::uint16_t annee, periode;
    };
    // 1 October already belongs to the fourth quarter, and 31 December 2023 to the single period
    // of 2023; a yearly period is numbered 1.
    const Case cases[] = {
        {qlr_tva_frequence::kTrimestre, Day(15, 5), 2024, 2},
        {qlr_tva_frequence::kTrimestre, Day(1, 10), 2024, 4},
        {qlr_tva_frequence::kAnnee, Day(15, 5), 2024, 1},
        {qlr_tva_frequence::kAnnee, Day(31, 12, 2023), 2023, 1},
        {qlr_tva_frequence::kMois, Day(31, 1), 2024, 1},
    };
    for (const Case& c : cases) {
        SetPrefs([&](QLRUserCalculTVAPrefs& prefs) { prefs.frequence = c.frequence; });
        // Dated 1 January but reconciled on the case's date: it is the reconciliation date that
        // picks the period.
        const std::uint32_t at = AddOp(1200.0, 200.0, ventes, Day(1, 1), c.date);
        Open();
        ASSERT_EQ(module->CountItems(), 1) << c.frequence;
        EXPECT_EQ(module->Item(1).annee, c.annee) << c.frequence;
        EXPECT_EQ(module->Item(1).periode, c.periode) << c.frequence;
        EXPECT_DOUBLE_EQ(module->Item(1).tvaConstatee.ventes, 1000.0) << c.frequence;
        module->SetTableView(nullptr);
        view.reset();
        module.reset();
        // The account outlives the module, so the operation has to go or the next case would count
        // it too.
        compte->DeleteOperation(at);
    }
}

TEST_F(UserTVATest, AnOperationNotReconciledCountsOnlyInTheForecastAndNotBeforeToday) {
    AddOp(1200.0, 200.0, ventes, Day(10, 11, 2023));
    Open();
    EXPECT_EQ(module->CountItems(), 0);
    module.reset();
    SetPrefs([](QLRUserCalculTVAPrefs& prefs) { prefs.previsionnel = 1; });
    Open();
    ASSERT_EQ(module->CountItems(), 1);
    // The sale dated November 2023 is counted in June: the forecast brings an overdue unreconciled
    // operation forward instead of placing it in its past month.
    EXPECT_DOUBLE_EQ(Month(6).tvaConstatee.ventes, 1000.0);
    EXPECT_EQ(Month(6).isPrevisionnel, 1);
}

TEST_F(UserTVATest, TheForecastDeclaresTheComputedAmountsInWholeUnits) {
    SetPrefs([](QLRUserCalculTVAPrefs& prefs) { prefs.previsionnel = 1; });
    AddOp(2402.40, 400.40, ventes, Day(10, 6));
    AddOp(-1801.20, -300.20, achats, Day(12, 6));
    Open();
    const QLRCalculTVAItem& june = Month(6);
    // Declared amounts lose their cents: 400.40 becomes 400 and 300.20 becomes 300, and the
    // declared balance is 400 - 300. The computed amounts keep theirs.
    EXPECT_DOUBLE_EQ(june.tvaConstatee.tvaN, 400.40);
    EXPECT_DOUBLE_EQ(june.tvaConstatee.tvaDed, 300.20);
    EXPECT_DOUBLE_EQ(june.tvaDeclaree.tvaN, 400.0);
    EXPECT_DOUBLE_EQ(june.tvaDeclaree.tvaDed, 300.0);
    EXPECT_DOUBLE_EQ(june.tvaDeclaree.tvaDue, 100.0);
    EXPECT_EQ(Text(8, ColumnOf(6), 2), "400,00");
}

TEST_F(UserTVATest, TheDifferencesWithAStoredReturnAreCarriedUntilAReturnStopsThem) {
    AddMarch();
    AddOp(-1440.0, -240.0, achats, Day(5, 4), Day(25, 4));
    const std::int16_t id = Store(2024, 3, [](DeclarationTVA& d) {
        d.ventes = 1000;
        d.acquisitionCEE = 1000;
        d.baseN = 2000;
        // The operations give 400.00 of collected VAT in March, so declaring 390 leaves 10.00
        // outstanding; the base and the deductible VAT agree with them and leave 0.
        d.tvaN = 390;
        d.tvaDed = 300;
    });
    Open();
    EXPECT_EQ(Month(3).declarationId, id);
    EXPECT_DOUBLE_EQ(Month(3).tvaDeclaree.tvaN, 390.0);
    EXPECT_DOUBLE_EQ(Month(3).tvaEncours.tvaN, 10.0);
    EXPECT_DOUBLE_EQ(Month(3).tvaEncours.baseN, 0.0);
    // April has no return: it receives March's 10.00 and adds its own 240.00 of deductible VAT,
    // undeclared.
    EXPECT_DOUBLE_EQ(Month(4).tvaEncours.tvaN, 10.0);
    EXPECT_DOUBLE_EQ(Month(4).tvaEncours.tvaDed, 240.0);
    EXPECT_EQ(Text(8, ColumnOf(3), 3), "10,00");

    RebuildCounter counter(*module);
    DeclarationTVA stored;
    // The whole record is read, one flag changed and the record written back; starting from an
    // empty one would lose the declared amounts.
    group->GetDeclarationsTVASet()->Get(id, &stored, sizeof stored);
    stored.doNotReportEcart = 1;
    group->GetDeclarationsTVASet()->Set(id, &stored, sizeof stored);
    EXPECT_EQ(counter.rebuilds, 1) << "a return written rebuilds the statement";
    EXPECT_DOUBLE_EQ(Month(4).tvaEncours.tvaN, 0.0);
    // March still shows its 10.00, with the arrow to 0 telling that nothing is passed on; April's
    // cell is then empty.
    EXPECT_EQ(Text(8, ColumnOf(3), 3), "10,00 -> 0");
    EXPECT_EQ(Text(8, ColumnOf(4), 3), "");
}

TEST_F(UserTVATest, StoredReturnsOfOnePeriodAddUpAndMakeTheirPeriodWithoutOperations) {
    // 100.4 and 50.0 are declared together as 150, and no computed amount stands against them,
    // hence -150 outstanding. The 999 stored in tvaReversee is not taken up.
    for (const double tvaN : {100.4, 50.0})
        Store(2024, 2, [&](DeclarationTVA& d) {
            d.tvaN = tvaN;
            d.tvaReversee = 999;
        });
    Open();
    ASSERT_EQ(module->CountItems(), 1);
    const QLRCalculTVAItem& february = Month(2);
    EXPECT_NE(february.declarationId, 0) << "tagged by the computation after the one that made it";
    EXPECT_DOUBLE_EQ(february.tvaConstatee.tvaN, 0.0);
    EXPECT_DOUBLE_EQ(february.tvaDeclaree.tvaN, 150.0);
    EXPECT_DOUBLE_EQ(february.tvaDeclaree.tvaReversee, 0.0);
    EXPECT_DOUBLE_EQ(february.tvaEncours.tvaN, -150.0);
}

TEST_F(UserTVATest, AnAccountInAnotherCurrencyCountsInTheMainOne) {
    Devise devise;
    // One unit of the account's currency is worth two of the main one, so the net sale of 1000.00
    // counts as 2000.00; the payment is converted as well.
    devise.taux = 2.0;
    devise.base = 1.0;
    const std::int16_t id = AddNamed<Devise>(group->GetDevisesSet(), "Deux", devise);
    compte->SetDevise(group->GetDeviseCode(id));
    AddOp(1200.0, 200.0, ventes, Day(5, 3), Day(20, 3));
    AddPayment(-100.0, Day(15, 4), 3);
    Open();
    EXPECT_DOUBLE_EQ(Month(3).tvaConstatee.ventes, 2000.0);
    EXPECT_DOUBLE_EQ(Month(3).tvaConstatee.tvaN, 400.0);
    EXPECT_DOUBLE_EQ(Month(3).tvaConstatee.tvaReversee, 200.0);
}

TEST_F(UserTVATest, APaymentWithADamagedAttributionMonthGoesToThePeriodOfItsDate) {
    // 13 is no month, so the attribution is ignored and the date, 15 April, decides.
    AddPayment(-100.0, Day(15, 4), 13);
    Open();
    ASSERT_EQ(module->CountItems(), 1);
    EXPECT_DOUBLE_EQ(Month(4).tvaConstatee.tvaReversee, 100.0);
}

TEST_F(UserTVATest, TheStatementFollowsAnAccountsChangesWithoutARebuild) {
    const std::uint32_t sale = AddOp(1200.0, 200.0, ventes, Day(5, 3), Day(20, 3));
    Open();
    RebuildCounter counter(*module);
    Operation operation;
    compte->GetOperation(sale, operation);
    operation.montant = 2400.0;
    operation.montantTva = 400.0;
    compte->ChangeOperation(sale, operation);
    EXPECT_DOUBLE_EQ(Month(3).tvaConstatee.ventes, 2000.0);
    EXPECT_DOUBLE_EQ(Month(3).tvaConstatee.tvaDue, 400.0);
    // April did not exist before this purchase: the open statement adds the period itself.
    AddOp(-600.0, -100.0, achats, Day(6, 4), Day(20, 4));
    EXPECT_DOUBLE_EQ(Month(4).tvaConstatee.tvaDed, 100.0);
    EXPECT_DOUBLE_EQ(Month(4).tvaConstatee.tvaCredit, 0.0);
    compte->DeleteOperation(sale);
    EXPECT_DOUBLE_EQ(Month(3).tvaConstatee.ventes, 0.0) << "the period stays, emptied";
    EXPECT_EQ(counter.rebuilds, 0);
    EXPECT_EQ(Text(1, ColumnOf(3), 1), "");
}

TEST_F(UserTVATest, SplitLinesCountApartWithTheirParentsStatusAndDates) {
    const std::uint16_t reduit = AddRate("Ventes 5,5", 1, 2, 5.5);
    // Each parent keeps 1,200.00 with 200.00 of VAT for itself once its line of 211.00 with 11.00
    // is stored.
    const auto addSplitSale = [&](CPDate pointe, std::uint32_t& splitAt) {
        Operation parent = testing_account::MakeOperation("Op", 1411.0, pointe != 0 ? 2 : 1, Day(5, 3));
        parent.tva = ventes;
        parent.montantTva = 211.0;
        parent.datePointe = pointe;
        std::uint32_t at = 0;
        compte->AddOperation(parent, at, false);
        SousOperation split = testing_account::MakeSplit("Ligne", 211.0, 11.0);
        split.tva = reduit;
        compte->AddSousOperation(at, split, splitAt);
        return at;
    };
    std::uint32_t splitAt = 0;
    std::uint32_t ignored = 0;
    // Dated 5 March but reconciled on 2 April, so the parent counts in April, and its line follows
    // it there.
    const std::uint32_t parentAt = addSplitSale(Day(2, 4), splitAt);
    addSplitSale(0, ignored);
    Open();
    ASSERT_EQ(module->CountItems(), 1) << "the committed sale and its line are left out";
    const DeclarationTVA& april = Month(4).tvaConstatee;
    EXPECT_DOUBLE_EQ(april.ventes, 1200.0);
    EXPECT_DOUBLE_EQ(april.baseN, 1000.0);
    EXPECT_DOUBLE_EQ(april.tvaN, 200.0);
    EXPECT_DOUBLE_EQ(april.baseR, 200.0);
    EXPECT_DOUBLE_EQ(april.tvaR, 11.0);

    SousOperation split;
    compte->GetSousOperation(splitAt, split);
    split.montant = 422.0;
    split.montantTva = 22.0;
    compte->ChangeSousOperation(parentAt, split, splitAt);
    EXPECT_DOUBLE_EQ(Month(4).tvaConstatee.baseR, 400.0);
    EXPECT_DOUBLE_EQ(Month(4).tvaConstatee.tvaR, 22.0);
}

TEST_F(UserTVATest, ASplitLineAddedChangedOrDeletedWhileOpenCountsAsARebuildDoes) {
    const std::uint16_t reduit = AddRate("Ventes 5,5", 1, 2, 5.5);
    // The category has to exist in both sets: operations hold the account's id, which is the one
    // returned, while the balance's rows are looked up by name in the group's set.
    const auto category = [&](const char* name) {
        AddNamed<Categorie>(group->GetCategoriesSet(), name, Categorie(2));
        return static_cast<std::uint16_t>(AddNamed<Categorie>(compte->GetCategoriesSet(), name, Categorie(2)));
    };
    const std::uint16_t prestations = category("Conseil Q");
    const std::uint16_t livres = category("Livres Q");
    // The balance must take in this account and the sale, dated 5 April and reconciled on the
    // 10th, hence the account's entry and the April period.
    group->SetCompteInModule(position, QLRUserBilan::kModuleNumber, true);
    QLRCompteBilanPrefs shown;
    group->GetBilanPrefs(shown, 0);
    shown.period.begin = Day(1, 4);
    shown.period.end = Day(28, 4);
    shown.displayMode = 1;
    shown.showPrevu = shown.showEngage = shown.showPointe = 1;
    group->SetBilanPrefs(shown, 0);

    Operation sale = testing_account::MakeOperation("Vente", 600.0, 2, Day(5, 4));
    sale.tva = ventes;
    sale.montantTva = 100.0;
    sale.datePointe = Day(10, 4);
    sale.categorie = prestations;
    sale.mois = 4;
    std::uint32_t saleAt = 0;
    compte->AddOperation(sale, saleAt, false);
    Open();
    QLRUserBilan bilan(*group, 0, *group->GetCategoriesSet(), false);
    bilan.OpenWindow(nullptr);

    // April's figures of a statement and of a balance, open or made afresh.
    using Figures = std::vector<double>;
    const auto statement = [](TestTVA& tva) {
        for (std::int16_t n = 1; n <= tva.CountItems(); ++n)
            if (tva.Item(n).annee == 2024 && tva.Item(n).periode == 4) {
                const DeclarationTVA& d = tva.Item(n).tvaConstatee;
                return Figures{d.ventes, d.baseN, d.tvaN, d.baseR, d.tvaR, d.tvaDue};
            }
        return Figures{};
    };
    const auto balance = [&](QLRUserBilan& analysis) {
        CPResourceSet* set = group->GetCategoriesSet();
        const auto row = [set](const char* name) { return static_cast<std::int16_t>(set->IndexOf(IdOf(set, name))); };
        return Figures{testing_analyses::Cell(analysis, row("Conseil Q"), 1),
                       testing_analyses::Cell(analysis, row("Livres Q"), 1)};
    };
    const auto expectAsRebuilt = [&](const char* step, const Figures& expected) {
        // The open statement is compared with a fresh one and also with fixed figures, so an error
        // shared by both statements would still show.
        TestTVA freshStatement(*group);
        freshStatement.OpenTable(nullptr);
        QLRUserBilan freshBalance(*group, 0, *group->GetCategoriesSet(), false);
        freshBalance.OpenWindow(nullptr);
        EXPECT_EQ(statement(*module), statement(freshStatement)) << step;
        EXPECT_EQ(statement(*module), expected) << step;
        EXPECT_EQ(balance(bilan), balance(freshBalance)) << step;
    };
    expectAsRebuilt("before", Figures{500.0, 500.0, 100.0, 0.0, 0.0, 100.0});

    SousOperation split = testing_account::MakeSplit("Livre", 211.0, 11.0);
    split.tva = reduit;
    split.categorie = livres;
    split.mois = 4;
    std::uint32_t splitAt = 0;
    compte->AddSousOperation(saleAt, split, splitAt);
    // The sale's total stays 600.00 with 100.00 of VAT and the line is taken out of it: the parent
    // keeps 389.00 with 89.00, so 300.00 net, and the line has 200.00 net with 11.00.
    expectAsRebuilt("added", Figures{500.0, 300.0, 89.0, 200.0, 11.0, 100.0});
    EXPECT_EQ(balance(bilan), (Figures{300.0, 200.0}));

    compte->GetSousOperation(splitAt, split);
    split.montant = 422.0;
    split.montantTva = 22.0;
    compte->ChangeSousOperation(saleAt, split, splitAt);
    // A bigger line shrinks the parent's share: 600.00 - 422.00 = 178.00 with 78.00 of VAT, so
    // 100.00 net. Net sales and VAT due do not move.
    expectAsRebuilt("changed", Figures{500.0, 100.0, 78.0, 400.0, 22.0, 100.0});

    compte->DeleteSousOperation(saleAt, splitAt);
    expectAsRebuilt("deleted", Figures{500.0, 500.0, 100.0, 0.0, 0.0, 100.0});
}

TEST_F(UserTVATest, AnAccountClosingLeavesTheStatementAndComesBackWhenOpened) {
    AddOp(1200.0, 200.0, ventes, Day(5, 3), Day(20, 3));
    Open();
    ASSERT_EQ(module->CountItems(), 1);
    // The account pointer is not used again after Close until the reopened account is assigned to
    // it. The statement stays open throughout and takes the account back in by itself.
    Close(compte);
    EXPECT_EQ(module->CountItems(), 0);
    compte = group->OpenCompte(position, false);
    ASSERT_NE(compte, nullptr);
    EXPECT_DOUBLE_EQ(Month(3).tvaConstatee.ventes, 1000.0);
    EXPECT_EQ(Text(1, ColumnOf(3), 1), "1000,00");
}

TEST_F(UserTVATest, ClosingTheModuleStoresThreeDisplayChoicesAndTheDOMFlagButNotTheRates) {
    Open();
    for (const std::int32_t command : {qlr_tva_command::kShowEncours, qlr_tva_command::kShowTaux,
                                       qlr_tva_command::kPrevisionnel})
        EXPECT_TRUE(module->ProcessCommand(command));
    module->SetTableView(nullptr);
    view.reset();
    module.reset();
    // Read back from the group once the module is gone, since closing is what stores the choices.
    // The rates were toggled like the other two and yet read 0.
    QLRUserCalculTVAPrefs prefs;
    group->GetCalculTVAPrefs(prefs);
    EXPECT_EQ(prefs.showDeclarations, 1);
    EXPECT_EQ(prefs.showEncours, 0);
    EXPECT_EQ(prefs.previsionnel, 1);
    EXPECT_EQ(prefs.showTaux, 0);
}

}  // namespace
