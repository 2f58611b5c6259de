// The group's totals over a real group of three accounts (A in euros, B in dollars, C out of the
// balance): the category totals gathered and converted, kept current, under the group's records;
// the dashboard and the sales from the group's documents; and the invoice list's rows in their
// stream form.

#include "documents/group/QLRUserTitresSet.h"
#include "documents/group/QLRUserTotaux.h"
#include "framework/foundation/io/CPMemoryStream.h"
#include "tests/documents/group/ThreeComptesTesting.h"
#include "tests/testing/StreamTesting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace testing_three_comptes;

// A first reading computes totals by a walk over the accounts or documents, and later changes are
// then added as they come. Whether a test reads before or after its changes therefore decides
// which of the two ways it exercises.
class UserTotauxTest : public ThreeComptesTest<> {
protected:
    QLRUserTotaux& Totals() { return *group->GetUserTotaux(); }

    ExtMontantSet CategoryMonth(std::int16_t categorie) {
        ExtMontantSet cell;
        // Returned by value, so each call asks the totals again and a changed figure is not hidden
        // by an earlier result.
        Totals().GetCategoryMonthTotal(categorie, kMay, k2024, cell);
        return cell;
    }

    // An invoice of the client, attributed to `mois`, dated the 10th of that month in `year`.
    static Facture Invoice(std::uint16_t mois, std::uint16_t year, std::uint16_t client = 3) {
        Facture facture = testing_group_file::MakeFacture("Facture", 0);
        // The state decides whether the lines count as sales: the range test turns one invoice
        // into a quote and expects it to add nothing.
        facture.header.etat = FactureHeader::kFacture;
        facture.header.mois = mois;
        // The date agrees with `mois` here, so the month and year filed are not in doubt. The
        // dashboard tests set the two apart on purpose.
        facture.header.date = MakeCPDate(10, mois, year);
        facture.header.client = client;
        return facture;
    }
    // `remise` is a percentage: two at 50 with a `remise` of 10 give 2 x 50 = 100, less 10, so 90.
    static void AddLine(Facture& facture, std::uint16_t article, double quantity, double pu, double remise = 0.0) {
        LigneFacture ligne;
        ligne.article = article;
        ligne.quantity = quantity;
        ligne.pu = pu;
        ligne.remise = remise;
        facture.AddLigne(ligne);
    }
    // Takes the invoice by value, so whatever AddFacture changes in it stays in this copy. A test
    // that needs the stored state has to read it back at the returned position.
    std::uint32_t Store(Facture facture) {
        std::uint32_t position = 0;
        group->AddFacture(facture, position, false);
        return position;
    }
    VentesTotalItem Article(std::uint32_t article, std::uint16_t month, std::uint16_t year) {
        // The key is put in the item first. The call then fills its amount and quantity in place,
        // giving something directly comparable to an item of a range.
        VentesTotalItem item(month, year, article);
        Totals().GetVentesParArticle(article, month, year, item.amount, item.quantity);
        return item;
    }
};

TEST_F(UserTotauxTest, ACategoryMonthGathersTheBalanceAccountsInTheMainCurrencyAndFollowsThem) {
    Add(*a, -100.0, "Loyer");
    Add(*b, -50.0, "Loyer");
    Add(*c, -30.0, "Loyer");
    // With a rate of 1 the tests would pass even if no conversion took place.
    ASSERT_NE(InEuros(-50.0), -50.0) << "the test needs a real conversion";

    const ExtMontantSet month = CategoryMonth(GroupCategorie("Loyer"));
    EXPECT_DOUBLE_EQ(month.depense.engage, -100.0 + InEuros(-50.0)) << "C is not in the balance";
    EXPECT_DOUBLE_EQ(month.GetTotal(), month.depense.engage);

    // Kept current from then on, operation by operation.
    TotoRecorder toto(Totals());
    Add(*a, -20.0, "Loyer");
    // A's two amounts add up to -120 and B's converted -50 stays as it was: the new operation is
    // added to the totals already computed.
    EXPECT_DOUBLE_EQ(CategoryMonth(GroupCategorie("Loyer")).depense.engage, -120.0 + InEuros(-50.0));
    // Exactly one message for one operation. The recorder was created after the first operations,
    // so those don't count here.
    EXPECT_EQ(toto.Count(qlr_toto_message::kCategoryChanged), 1);
    Add(*c, -5.0, "Loyer");
    // An operation in the account outside the balance must leave the figure alone on this path
    // too, not only during the walk.
    EXPECT_DOUBLE_EQ(CategoryMonth(GroupCategorie("Loyer")).depense.engage, -120.0 + InEuros(-50.0));

    // A category the group lacks (A renamed its own) is filed under none.
    AddNamed<Categorie>(a->GetCategoriesSet(), "Taxes", Categorie(1));
    // Only the account's category is renamed. The two checks after it establish that the group has
    // no record of the new name while the account does, without which the operation would not test
    // the missing case.
    a->GetCategoriesSet()->SetName(CompteCategorie(*a, "Taxes"), testing_pstring::P("Imp\x99ts").GetPtr());
    ASSERT_EQ(GroupCategorie("Imp\x99ts"), 0);
    ASSERT_NE(CompteCategorie(*a, "Imp\x99ts"), 0);
    Add(*a, -7.0, "Imp\x99ts");
    // 0 is the key for operations whose category has no counterpart in the group, so their amounts
    // are kept and not dropped.
    EXPECT_DOUBLE_EQ(CategoryMonth(0).depense.engage, -7.0);
}

TEST_F(UserTotauxTest, ABudgetLineCountsTheCategoriesGivenToItAfterItsTotalsWereComputed) {
    Add(*a, -100.0, "Loyer");
    CPResourceSet& postes = *group->GetPostesSet();
    Poste poste{};
    postes.Add(40, testing_pstring::P("Logement").GetPtr(), &poste, sizeof poste);
    ExtMontantSet line;
    // Reading the line while it has no category is the point of the test: its total has been
    // computed as zero, and the categories moved in afterwards must still be counted.
    Totals().GetBudgetMonthTotal(40, kMay, k2024, line);
    EXPECT_EQ(line.GetTotal(), 0.0) << "no category yet";
    // The category given to the line, as the choice of its categories does.
    ASSERT_TRUE(postes.MoveSubItem(GroupCategorie("Loyer"), 40));
    // No operation was added since the first reading. The -100 comes from the category's
    // membership alone, so the line can't rely on a result kept from before the move.
    Totals().GetBudgetMonthTotal(40, kMay, k2024, line);
    EXPECT_DOUBLE_EQ(line.depense.engage, -100.0);
    // And taken back.
    ASSERT_TRUE(postes.MoveSubItem(GroupCategorie("Loyer"), 0));
    Totals().GetBudgetMonthTotal(40, kMay, k2024, line);
    EXPECT_EQ(line.GetTotal(), 0.0);
}

TEST_F(UserTotauxTest, TheGroupsRecordsAreLookedUpAgainAfterAWalk) {
    // A renames its own category to a name the group lacks.
    AddNamed<Categorie>(a->GetCategoriesSet(), "Taxes", Categorie(1));
    // The id is taken while the old name is still valid, because the category is renamed twice
    // below and is addressed by id both times.
    const std::uint16_t taxes = CompteCategorie(*a, "Taxes");
    a->GetCategoriesSet()->SetName(static_cast<std::int16_t>(taxes), testing_pstring::P("Imp\x99ts").GetPtr());
    ASSERT_EQ(GroupCategorie("Imp\x99ts"), 0);
    ASSERT_NE(GroupCategorie("Taxes"), 0);
    Add(*a, -7.0, "Imp\x99ts");
    // This first reading makes the walk, during which the category's name finds nothing in the
    // group. That outcome must not be remembered once the name matches again.
    ASSERT_DOUBLE_EQ(CategoryMonth(0).depense.engage, -7.0) << "the walk found no group record";

    // Named as the group's again: the next operation goes under the group's record, and so does
    // everything once computed again.
    a->GetCategoriesSet()->SetName(static_cast<std::int16_t>(taxes), testing_pstring::P("Taxes").GetPtr());
    Add(*a, -3.0, "Taxes");
    // Only the new -3 arrives under the group's record. The earlier -7 stays filed under none
    // until everything is computed again.
    EXPECT_DOUBLE_EQ(CategoryMonth(GroupCategorie("Taxes")).depense.engage, -3.0);
    Totals().ComputeCategoryTotals();
    // After the full computation both operations follow the name as it is now: -7 and -3 make -10,
    // and nothing is left under 0.
    EXPECT_DOUBLE_EQ(CategoryMonth(GroupCategorie("Taxes")).depense.engage, -10.0);
    EXPECT_DOUBLE_EQ(CategoryMonth(0).depense.engage, 0.0);
}

TEST_F(UserTotauxTest, AnAccountsCurrencyOrARateChangedComputesEverythingAgain) {
    Add(*b, -50.0, "Loyer");
    // The totals have to exist before the rate changes. Otherwise the later figures would come
    // from a first computation and show nothing about recomputing.
    EXPECT_DOUBLE_EQ(CategoryMonth(GroupCategorie("Loyer")).depense.engage, InEuros(-50.0));
    TotoRecorder toto(Totals());

    // The typed set is needed to read and store a Devise as such, while the group hands out the
    // general interface.
    auto* devises = dynamic_cast<CPResourceSet_T<Devise>*>(group->GetDevisesSet());
    const std::int16_t id = group->GetDeviseId(usd);
    Devise dollar;
    devises->Get(id, dollar);
    dollar.taux = 4.0;
    devises->Set(id, dollar);
    // The rate multiplies the amount: -50 at 4.0 gives -200. An operation already filed is
    // converted again, not just the ones added later.
    EXPECT_DOUBLE_EQ(CategoryMonth(GroupCategorie("Loyer")).depense.engage, -200.0);
    EXPECT_GE(toto.Count(qlr_toto_message::kReset), 1);

    b->SetDevise(0);
    // With currency 0 the account's amounts are taken as they stand, so the -50 counts unconverted
    // whatever the dollar's rate.
    EXPECT_DOUBLE_EQ(CategoryMonth(GroupCategorie("Loyer")).depense.engage, -50.0);
}

TEST_F(UserTotauxTest, AnAccountClosingOrLeavingTheBalanceNoLongerCounts) {
    Add(*a, -100.0, "Loyer");
    Add(*b, -50.0, "Loyer");
    EXPECT_DOUBLE_EQ(CategoryMonth(GroupCategorie("Loyer")).depense.engage, -100.0 + InEuros(-50.0));

    // Takes the first account out of the balance while it stays open. Only B's converted amount
    // remains, and the opposite call below has to restore the former sum exactly.
    ASSERT_TRUE(group->SetCompteInModule(1, 5, false));
    EXPECT_DOUBLE_EQ(CategoryMonth(GroupCategorie("Loyer")).depense.engage, InEuros(-50.0));
    ASSERT_TRUE(group->SetCompteInModule(1, 5, true));
    EXPECT_DOUBLE_EQ(CategoryMonth(GroupCategorie("Loyer")).depense.engage, -100.0 + InEuros(-50.0));

    Close(b);
    EXPECT_DOUBLE_EQ(CategoryMonth(GroupCategorie("Loyer")).depense.engage, -100.0);
    // The pointer is replaced because the closed account's one is no longer to be used. Reopening
    // brings the operations back into the totals without adding any.
    b = Reopen(2);
    EXPECT_DOUBLE_EQ(CategoryMonth(GroupCategorie("Loyer")).depense.engage, -100.0 + InEuros(-50.0));
}

TEST_F(UserTotauxTest, ThirdPartiesReadTheProfessionalFlagNotTheBalances) {
    // The group and each account have their own Durand. The match between them goes by name, as
    // their ids are given out separately.
    AddNamed<UserTiers>(group->GetTiersSet(), "Durand");
    for (QLRCompte* compte : {a, b, c}) {
        AddNamed<UserTiers>(compte->GetTiersSet(), "Durand");
        Operation operation = Made(*compte, -40.0, "");
        // The id has to be looked up in the account that receives the operation, since it only has
        // a meaning in that account's set.
        operation.tiers = static_cast<std::uint16_t>(IdOf(compte->GetTiersSet(), "Durand"));
        std::uint32_t position = 0;
        compte->AddOperation(operation, position, false);
    }
    ExtMontantSet cell;
    Totals().GetTiersMonthTotal(IdOf(group->GetTiersSet(), "Durand"), kMay, k2024, cell);
    // A and C give -40 each unconverted, so -80, and B adds its own -40 converted. The same
    // account C is left out of the category totals above.
    EXPECT_DOUBLE_EQ(cell.depense.engage, -80.0 + InEuros(-40.0)) << "C counts: its `pro` is on";
}

TEST_F(UserTotauxTest, ASecurityOfBIsTheGroupsEntryInTheMainCurrency) {
    Titre titre;
    titre.initialQuantity = 10.0;
    titre.initialSolde = 300.0;
    titre.coursVente = 30.0;
    AddNamed<Titre>(b->GetTitresSet(), "Action", titre);
    QLRUserTitresSet& entries = *group->GetTitresSet();
    // The view's entries are brought up to date first, because the totals below are asked for by
    // position in this view.
    entries.Rebuild();
    ASSERT_EQ(entries.CountResources(), 1);

    TitreTotalValues values;
    ASSERT_TRUE(Totals().GetTitreTotalValues(1, CPPeriod(MakeCPDate(1, 1, k2024), MakeCPDate(31, 12, k2024)), values));
    EXPECT_DOUBLE_EQ(values.soldeInitial.pointe, InEuros(300.0));
    EXPECT_DOUBLE_EQ(values.quantiteInitiale.pointe, 10.0) << "quantities are not amounts";
    // The security's own currency is still reported as dollars, although the amounts above came
    // back converted to the main currency.
    EXPECT_EQ(Totals().GetTitreDevise(1), usd);
    // Position 2 is just past the single entry: the values are refused, and the currency asked for
    // next is 0.
    EXPECT_FALSE(Totals().GetTitreTotalValues(2, CPPeriod(0, 0), values)) << "beyond the entries";
    EXPECT_EQ(Totals().GetTitreDevise(2), 0u);
}

TEST_F(UserTotauxTest, TheDashboardFilesOperationsByTheTypesOfTheGroupsRecords) {
    // Employees count among all third parties only; C's `pro` is off.
    const std::int16_t employe = AddNamed<UserTiers>(group->GetTiersSet(), "Martin", [] {
        UserTiers tiers;
        // The type is set on the group's record only. The Martins added to the accounts below keep
        // the default, so the employee's figure can't come from them.
        tiers.type = 3;
        return tiers;
    }());
    // C must drop out of the dashboard altogether; its operation of -30 is there to show up if it
    // doesn't.
    ASSERT_TRUE(group->SetCompteInModule(3, 12, false));
    for (QLRCompte* compte : {a, b, c})
        AddNamed<UserTiers>(compte->GetTiersSet(), "Martin");
    Operation salaire = Made(*a, -300.0, "Loyer");
    // A's operation is the only one with a third party, so the third parties' figure is -300 while
    // the categories' also include B.
    salaire.tiers = static_cast<std::uint16_t>(IdOf(a->GetTiersSet(), "Martin"));
    std::uint32_t position = 0;
    a->AddOperation(salaire, position, false);
    Add(*b, -50.0, "Loyer");
    Add(*c, -30.0, "Loyer");
    ASSERT_NE(employe, 0);

    TdBTotalItem may;
    Totals().GetTdBTotal(kMay, k2024, may);
    EXPECT_DOUBLE_EQ(may.categories.depense.engage, -300.0 + InEuros(-50.0));
    EXPECT_DOUBLE_EQ(may.depenses.depense.engage, -300.0 + InEuros(-50.0));
    EXPECT_DOUBLE_EQ(may.recettes.GetTotal(), 0.0);
    EXPECT_DOUBLE_EQ(may.tiers.depense.engage, -300.0);
    // An employee has no block of his own among these four, so each must stay at zero while the
    // block of all third parties holds his amount.
    for (const ExtMontantSet* block : {&may.clients, &may.fournisseurs, &may.associes, &may.autresTiers})
        EXPECT_DOUBLE_EQ(block->GetTotal(), 0.0);

    TdBTotalItem february;
    // A month without operations still comes back with its month and year filled in, and zero
    // everywhere else.
    Totals().GetTdBTotal(2, 2023, february);
    EXPECT_TRUE(february.IsZero());
    EXPECT_EQ(february.month, 2);
    EXPECT_EQ(february.year, 2023);

    // Kept current: one more operation, one 'TOTO' 12 with its month.
    TotoRecorder toto(Totals());
    Add(*a, 80.0, "Ventes");
    Totals().GetTdBTotal(kMay, k2024, may);
    EXPECT_DOUBLE_EQ(may.recettes.recette.engage, 80.0);
    // Checked as an exact count, because two messages for one operation would still carry the
    // right month.
    ASSERT_EQ(toto.keys.size(), 1u);
    EXPECT_EQ(toto.keys[0].month, kMay);
    EXPECT_EQ(toto.keys[0].year, k2024);
}

TEST_F(UserTotauxTest, TheDashboardsWalkFilesLinesOfOneDayInTheYearOfTheirMonth) {
    // Two lines on the same day near the year's end, one for its own December and one for the
    // next January, and a line of early January for the December before: the day is worked out
    // once, the year from each line's month.
    const auto add = [this](CPDate date, std::uint16_t month, double montant) {
        // The day and the month of attribution are set separately, so that they can disagree
        // across the turn of the year.
        Operation operation = Made(*a, montant, "Loyer");
        operation.date = date;
        operation.mois = month;
        std::uint32_t position = 0;
        a->AddOperation(operation, position, false);
    };
    add(MakeCPDate(30, 12, 2024), 12, -10.0);
    add(MakeCPDate(30, 12, 2024), 1, -20.0);
    // The year follows the attributed month. December for a line of 2 January 2025 is that of
    // 2024, so it joins the -10 to make -50, and January for a line of 30 December 2024 is that of
    // 2025.
    add(MakeCPDate(2, 1, 2025), 12, -40.0);
    const struct {
        std::uint16_t month;
        std::uint16_t year;
        // The last two rows name the years a wrong reading would give, December 2025 and January
        // 2024, and both must be empty.
        double engage;
    } cases[] = {{12, 2024, -50.0}, {1, 2025, -20.0}, {12, 2025, 0.0}, {1, 2024, 0.0}};
    for (const auto& c : cases) {
        TdBTotalItem item;
        Totals().GetTdBTotal(c.month, c.year, item);
        EXPECT_DOUBLE_EQ(item.categories.depense.engage, c.engage) << c.month << "/" << c.year;
    }
}

TEST_F(UserTotauxTest, TheDashboardFilesEachLineInItsOwnMonthWhateverTheMonthBefore) {
    // The same month of another year right after, and a month filed before the last one, which
    // moves it one place on: each line still goes to its own month and year.
    const struct {
        std::uint16_t month;
        std::uint16_t year;
        // Each amount is a different power of two, so any line filed in the wrong month gives a
        // sum that shows which one. May 2024 gets -1 and -4, so -5; June 2024 gets -8 and -32, so
        // -40.
        double montant;
    } lines[] = {{5, 2024, -1.0}, {5, 2025, -2.0}, {5, 2024, -4.0},
                 {6, 2024, -8.0}, {4, 2024, -16.0}, {6, 2024, -32.0}};
    // Switched on before the first line is added, so the lines are filed as they come. Without it
    // the first reading would walk the account and the first pass would test the same path as the
    // second.
    Totals().EnableDashboard();
    for (const auto& line : lines) {
        Operation operation = Made(*a, line.montant, "Loyer");
        operation.date = MakeCPDate(15, line.month, line.year);
        operation.mois = line.month;
        std::uint32_t position = 0;
        a->AddOperation(operation, position, false);
    }
    const struct {
        std::uint16_t month;
        std::uint16_t year;
        double engage;
    } months[] = {{4, 2024, -16.0}, {5, 2024, -5.0}, {6, 2024, -40.0}, {5, 2025, -2.0}};
    // Filed one by one as the lines came, then again by the walk over the account.
    for (const bool walked : {false, true}) {
        if (walked) {
            // Throws the totals away and computes them again, so the second pass checks the walk
            // against the same expected figures.
            Totals().Reset(9);
            Totals().Compute(9);
        }
        for (const auto& m : months) {
            TdBTotalItem item;
            Totals().GetTdBTotal(m.month, m.year, item);
            EXPECT_DOUBLE_EQ(item.categories.depense.engage, m.engage) << m.month << "/" << m.year << " " << walked;
        }
    }
}

TEST_F(UserTotauxTest, TheDashboardReadsATypeChangedAfterItsWalk) {
    const std::int16_t martin = AddNamed<UserTiers>(group->GetTiersSet(), "Martin", [] {
        UserTiers tiers;
        tiers.type = 3;
        return tiers;
    }());
    AddNamed<UserTiers>(a->GetTiersSet(), "Martin");
    // The operation carries A's own id for Martin, while his type is changed on the group's
    // record.
    const auto tiers = static_cast<std::uint16_t>(IdOf(a->GetTiersSet(), "Martin"));
    const auto pay = [&](double montant) {
        Operation operation = Made(*a, montant, "Loyer");
        operation.tiers = tiers;
        std::uint32_t position = 0;
        a->AddOperation(operation, position, false);
    };
    pay(-300.0);
    TdBTotalItem may;
    Totals().GetTdBTotal(kMay, k2024, may);
    ASSERT_DOUBLE_EQ(may.tiers.depense.engage, -300.0);
    ASSERT_DOUBLE_EQ(may.clients.GetTotal(), 0.0) << "an employee";

    // Martin becomes a client: the next operation counts among the clients, and all of them once
    // computed again.
    auto* set = dynamic_cast<CPResourceSet_T<UserTiers>*>(group->GetTiersSet());
    ASSERT_NE(set, nullptr);
    UserTiers record;
    set->Get(martin, record);
    record.type = 1;
    set->Set(martin, record);
    pay(-20.0);
    Totals().GetTdBTotal(kMay, k2024, may);
    // Only the new operation is filed under the new type. The -300 already counted stays where it
    // was until the totals are computed again, which then gives -320 for the clients.
    EXPECT_DOUBLE_EQ(may.clients.depense.engage, -20.0);
    Totals().Reset(9);
    Totals().Compute(9);
    Totals().GetTdBTotal(kMay, k2024, may);
    EXPECT_DOUBLE_EQ(may.clients.depense.engage, -320.0);
}

TEST_F(UserTotauxTest, ASalesRangeGivesOneItemPerMonthAcrossTheYear) {
    Facture december = Invoice(12, 2023);
    AddLine(december, 7, 2.0, 50.0, 10.0);
    Store(december);

    CPArray_T<VentesTotalItem> items(5);
    double amount = 0.0;
    double quantity = 0.0;
    Totals().GetVentesParArticleRange(7, 11, 2023, 2, 2024, items, amount, quantity);
    // Both ends of the range are included: November and December 2023, January and February 2024.
    // A month without sales still gets its item.
    ASSERT_EQ(items.GetCount(), 4u);
    const std::uint16_t months[] = {11, 12, 1, 2};
    const std::uint16_t years[] = {2023, 2023, 2024, 2024};
    for (std::uint32_t n = 1; n <= 4; ++n) {
        // Items count from 1 and the tables from 0, hence `n - 1` in the comparisons.
        const VentesTotalItem item = TotalAt(items, n);
        EXPECT_EQ(item.month, months[n - 1]) << n;
        EXPECT_EQ(item.year, years[n - 1]) << n;
        EXPECT_EQ(item.id, 7u) << n;
    }
    EXPECT_DOUBLE_EQ(TotalAt(items, 2).amount, 90.0) << "two at 50 less 10 per cent";
    EXPECT_DOUBLE_EQ(amount, 90.0);
    EXPECT_DOUBLE_EQ(quantity, 2.0);
    EXPECT_DOUBLE_EQ(TotalAt(items, 1).amount + TotalAt(items, 3).amount + TotalAt(items, 4).amount, 0.0);

    // The client's sales are the same document's, and quotes sell nothing.
    Facture quote = Invoice(12, 2023);
    // At 5 x 50 the quote would add 250 to the client's December if it were counted, so the 90
    // checked below would give it away.
    quote.header.etat = FactureHeader::kDevis;
    AddLine(quote, 7, 5.0, 50.0);
    Store(quote);
    double clientAmount = 0.0;
    double clientQuantity = 0.0;
    Totals().GetVentesParClient(3, 12, 2023, clientAmount, clientQuantity);
    EXPECT_DOUBLE_EQ(clientAmount, 90.0);
    EXPECT_DOUBLE_EQ(clientQuantity, 2.0);
}

// The range walks the sorted totals once: months without sales between months with sales, the
// neighbouring articles' months before and after, and a range that starts before the first sale
// and ends after the last must give each month what a lookup of that month alone gives.
TEST_F(UserTotauxTest, ASalesRangeGivesEachMonthWhatItsOwnLookupGives) {
    const struct {
        std::uint16_t month;
        std::uint16_t year;
        std::uint16_t article;
        // The quantities are chosen so that a month taken from a neighbour shows. Article 6 sells
        // in June 2023 and article 8 in May 2023, where article 7 has nothing.
        double quantity;
    } sales[] = {{1, 2023, 6, 4.0}, {6, 2023, 6, 1.0}, {2, 2023, 7, 2.0}, {3, 2023, 7, 1.0}, {7, 2023, 7, 5.0},
                 {12, 2023, 7, 3.0}, {2, 2024, 7, 6.0}, {5, 2023, 8, 7.0}, {1, 2024, 8, 2.0}};
    for (const auto& sale : sales) {
        Facture facture = Invoice(sale.month, sale.year);
        AddLine(facture, sale.article, sale.quantity, 10.0);
        Store(facture);
    }
    for (const std::uint32_t article : {6u, 7u, 8u}) {
        // The 5 is no limit on the content, as 18 items come back. A fresh array is used for each
        // article, so the count can't include the one before.
        CPArray_T<VentesTotalItem> items(5);
        double amount = 0.0;
        double quantity = 0.0;
        Totals().GetVentesParArticleRange(article, 11, 2022, 4, 2024, items, amount, quantity);
        // Two months of 2022, twelve of 2023 and four of 2024 make 18.
        ASSERT_EQ(items.GetCount(), 18u) << article;
        double summed = 0.0;
        for (std::uint32_t n = 1; n <= items.GetCount(); ++n) {
            const VentesTotalItem item = TotalAt(items, n);
            // The month and year are taken from the item itself, so the lookup asks for exactly
            // the month the range claims to describe.
            const VentesTotalItem alone = Article(article, item.month, item.year);
            EXPECT_EQ(item.id, article) << article << " " << n;
            EXPECT_DOUBLE_EQ(item.quantity, alone.quantity) << article << " " << item.month << "/" << item.year;
            EXPECT_DOUBLE_EQ(item.amount, alone.amount) << article << " " << item.month << "/" << item.year;
            summed += item.amount;
        }
        // The range's own total must agree with the sum of its items, which would differ if a
        // neighbour's month were added to one and not to the other.
        EXPECT_DOUBLE_EQ(amount, summed) << article;
    }
    CPArray_T<VentesTotalItem> items(5);
    double amount = 0.0;
    double quantity = 0.0;
    Totals().GetVentesParArticleRange(7, 11, 2022, 4, 2024, items, amount, quantity);
    // Article 7 alone: 2 + 1 + 5 + 3 + 6 = 17.
    EXPECT_DOUBLE_EQ(quantity, 17.0);
    // November 2022 is item 1, so January 2023 is item 3 and July item 9.
    EXPECT_DOUBLE_EQ(TotalAt(items, 9).quantity, 5.0) << "July 2023";
    EXPECT_DOUBLE_EQ(TotalAt(items, 8).quantity, 0.0) << "June 2023, article 6's month";
}

TEST_F(UserTotauxTest, AChangedInvoiceMovesItsArticlesByTheDifference) {
    // This reading computes the sales while there are none, so the invoice stored next has to
    // reach them as a change and not through a later walk.
    EXPECT_DOUBLE_EQ(Article(7, 3, k2024).amount, 0.0) << "the sales kept from here on";
    Facture facture = Invoice(3, k2024);
    AddLine(facture, 7, 2.0, 10.0);
    AddLine(facture, 8, 1.0, 5.0);
    const std::uint32_t position = Store(facture);
    EXPECT_DOUBLE_EQ(Article(7, 3, k2024).quantity, 2.0);
    EXPECT_DOUBLE_EQ(Article(8, 3, k2024).amount, 5.0);

    Facture former;
    // The former state is read back from the group, because ChangeFacture is given both states and
    // the difference must start from what is actually stored.
    group->ReadFacture(position, former);
    Facture changed = former;
    // Article 8 disappears with the old lines and is not put back, so its amount and quantity must
    // come down to zero although the new invoice no longer mentions it.
    changed.RemoveAllLignes();
    AddLine(changed, 7, 3.0, 10.0);
    TotoRecorder toto(Totals());
    group->ChangeFacture(position, former, changed);

    EXPECT_DOUBLE_EQ(Article(7, 3, k2024).quantity, 3.0);
    // The new line replaces the old one: 3 x 10 gives 30, where adding without taking the old line
    // off would give 50.
    EXPECT_DOUBLE_EQ(Article(7, 3, k2024).amount, 30.0);
    EXPECT_DOUBLE_EQ(Article(8, 3, k2024).quantity, 0.0);
    EXPECT_DOUBLE_EQ(Article(8, 3, k2024).amount, 0.0);
    // One message at least for each of the two articles, including the one that has left the
    // invoice.
    EXPECT_GE(toto.Count(qlr_toto_message::kVentesChanged), 2);
    // The messages may come in any order, so all the keys are searched for article 8 in March.
    bool toldOf8 = false;
    for (const QLRTotoKey& key : toto.keys)
        toldOf8 = toldOf8 || (key.id == 8 && key.month == 3 && key.year == k2024);
    EXPECT_TRUE(toldOf8);
}

TEST_F(UserTotauxTest, RemovingAnInvoiceMadeFromAQuoteLowersItsQuotesMonth) {
    TdBTotalItem march;
    Totals().GetTdBTotal(3, k2024, march);
    EXPECT_EQ(march.devisConclus, 0) << "the dashboard kept from here on";

    Facture facture = Invoice(4, k2024);
    preference_testing::SetText(facture.header.no_devis, "D-0001");
    // The quote's date falls in March and the invoice is filed in April, so one document counts in
    // two months and its removal must correct both.
    facture.header.date_devis = MakeCPDate(20, 3, k2024);
    facture.header.total_ht = 100.0;
    // Left unpaid, with the whole amount still open and a due date set, so the invoice counts as
    // unpaid and also as late.
    facture.header.soldee = 0;
    facture.header.solde = 100.0;
    facture.header.echeance = MakeCPDate(1, 5, k2024);
    const std::uint32_t position = Store(facture);
    FactureHeader stored;
    // The expected amount is taken from the header as stored, since storing may have changed the
    // total set above.
    group->ReadFactureHeader(position, stored);

    Totals().GetTdBTotal(3, k2024, march);
    EXPECT_EQ(march.devis, 1);
    EXPECT_EQ(march.devisConclus, 1);
    EXPECT_DOUBLE_EQ(march.devisConclusHT, stored.total_ht);
    TdBTotalItem april;
    Totals().GetTdBTotal(4, k2024, april);
    EXPECT_EQ(april.factures, 1);
    EXPECT_EQ(april.impayees, 1);
    EXPECT_EQ(april.enRetard, 1) << "due on 1 May, filed on 15 May";

    group->DeleteFacture(position);
    Totals().GetTdBTotal(3, k2024, march);
    EXPECT_EQ(march.devis, 0);
    EXPECT_EQ(march.devisConclus, 0);
    EXPECT_DOUBLE_EQ(march.devisConclusHT, 0.0);
    Totals().GetTdBTotal(4, k2024, april);
    // The whole item is checked, so a counter or amount left behind by the removal shows even if
    // it isn't named here.
    EXPECT_TRUE(april.IsZero());
}

// ---- The invoice list's rows ------------------------------------------------------------------------

std::string Be32(std::uint32_t value) {
    // Each cast keeps the low eight bits of the shifted value, so the most significant byte comes
    // first whatever the machine's own order.
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
            static_cast<char>(value)};
}

// Big-endian: the version, the start marker, two rows of 8 bytes, the end marker. The kind keeps
// the writer's order; the position follows the encoding.
std::string RowsStream(std::uint32_t version = 2, std::uint32_t start = 0xAF6AB7E8, std::uint32_t end = 0xD43E190D) {
    // The explicit length of 2 is needed because the text holds a zero byte, at which the string
    // would otherwise end. A row takes 2 bytes of kind, 4 of position and 2 for the expanded flag
    // and its filler, 8 in all.
    const std::string document = std::string("\x01\x00", 2) + Be32(0x2A) + std::string("\x00\x00", 2);
    const std::string groupRow = std::string("\x02\x00", 2) + Be32(0x0105) + std::string("\x01\x00", 2);
    // The header takes 16 bytes: version at 0, start marker at 4, row count at 8, row size at 12.
    // With two rows and the end marker the stream is 36 bytes long, and the damaged cases rely on
    // these offsets.
    return Be32(version) + Be32(start) + Be32(2) + Be32(8) + document + groupRow + Be32(end);
}

FacturesDataItem Row(std::uint16_t type, std::uint32_t id, std::uint8_t expanded) {
    FacturesDataItem row;
    row.type = type;
    row.id = id;
    row.expanded = expanded;
    return row;
}

TEST_F(UserTotauxTest, TheInvoiceListsRowsRoundTripAndAreTakenBackOnce) {
    CPArray_T<FacturesDataItem> rows(5);
    rows.AddItem(Row(FacturesDataItem::kDocument, 0x2A, 0));
    rows.AddItem(Row(FacturesDataItem::kGroup, 0x0105, 1));
    Totals().AddFacturesData(rows);
    CPHandleStream written(true, true);
    Totals().WriteToStream(written, CPDataEncoding::BigEndian());
    EXPECT_EQ(testing_stream::Content(written), RowsStream());

    CPArray_T<FacturesDataItem> taken(5);
    // The rows handed over for writing are not offered back: only a reading makes something to
    // take.
    EXPECT_FALSE(Totals().TakeFacturesData(taken)) << "nothing read yet";
    CPHandleStream read = testing_stream::Over(RowsStream());
    Totals().ReadFromStream(read, CPDataEncoding::BigEndian());
    ASSERT_TRUE(Totals().TakeFacturesData(taken));
    ASSERT_EQ(taken.GetCount(), 2u);
    EXPECT_TRUE(TotalAt(taken, 1).Equals(Row(FacturesDataItem::kDocument, 0x2A, 0)));
    EXPECT_TRUE(TotalAt(taken, 2).Equals(Row(FacturesDataItem::kGroup, 0x0105, 1)));
    EXPECT_EQ(TotalAt(taken, 2).expanded, 1);
    // Taking the rows uses them up, so a second caller gets false and can't apply the same rows
    // again.
    EXPECT_FALSE(Totals().TakeFacturesData(taken)) << "once per reading";
}

TEST_F(UserTotauxTest, ARowsStreamOutOfFormIsRefusedAndChangesNothing) {
    const std::string damaged = "1 Probl\x8Fmes de lecture du compte !";
    // Each case spoils one element and leaves the rest in form, so the failure can be put down to
    // that element. The last one keeps bytes 0 to 11, writes 4 over the row size and goes on from
    // byte 16.
    const struct {
        const char* name;
        std::string bytes;
        std::string failure;
    } cases[] = {
        {"version 1", RowsStream(1), "bare 5"},
        {"version 3", RowsStream(3), "bare 5"},
        {"start marker", RowsStream(2, 0xAF6AB7E9), damaged},
        {"end marker", RowsStream(2, 0xAF6AB7E8, 0xD43E190E), damaged},
        {"rows of 4 bytes", RowsStream().substr(0, 12) + Be32(4) + RowsStream().substr(16), damaged},
    };
    for (const auto& c : cases) {
        CPHandleStream stream = testing_stream::Over(c.bytes);
        EXPECT_EQ(testing_account::Failure([&] { Totals().ReadFromStream(stream, CPDataEncoding::BigEndian()); }),
                  c.failure)
            << c.name;
        CPArray_T<FacturesDataItem> taken(5);
        // The same totals object serves every case, so this also shows that no earlier failed
        // reading left rows behind.
        EXPECT_FALSE(Totals().TakeFacturesData(taken)) << c.name << ": nothing kept";
    }
    // Cut anywhere, the stream reads no whole form.
    const std::string whole = RowsStream();
    // The cuts fall inside the version, one byte into the first row after the 16-byte header, and
    // one byte short of the complete end marker.
    for (std::size_t cut : {std::size_t{3}, std::size_t{17}, whole.size() - 1}) {
        CPHandleStream stream = testing_stream::Over(whole.substr(0, cut));
        // Only the fact that reading fails is required, since the kind of failure may depend on
        // where the stream ends.
        EXPECT_NE(testing_account::Failure([&] { Totals().ReadFromStream(stream, CPDataEncoding::BigEndian()); }),
                  "no exception")
            << cut;
    }
}

}  // namespace
