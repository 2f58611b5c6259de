// A document's totals by VAT rate, the artist-author withholding, the VAT withheld at source and
// the special lines' subtotals, on a group file with real articles, rates and categories.

#include "app/business/invoices/FactureTotals.h"
#include "app/business/invoices/QLRInvoiceComputations.h"
#include "framework/foundation/text/DateText.h"
#include "model/records/BusinessPreferenceRecords.h"
#include "tests/app/business/invoices/InvoiceGroupTesting.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Runs small documents through the totals functions and compares the results with figures worked
// out by hand: entries by VAT rate, document totals, withholding, VAT kept by the author, and
// subtotals of special lines. Compute gathers the outputs into a Totals so that the case tables
// can state what they expect in the same form. The body that sets the withholding rates lives in
// the group's preferences and not in the document, so SetOrganisme has to run before a total that
// depends on it. Tables of cases share one group within a test, and therefore set or restore what
// they change.
struct Entry {
    double taux;
    double totalHT;
    double totalTVA;
};

// The case tables fill this by position, so the order of the fields matters: swapping two of the
// doubles would still compile and would compare the wrong figures.
struct Totals {
    std::vector<Entry> entries;
    double ht;
    double tva;
    double ttc;
    double ep;
    double pa;
};

class FactureTotalsTest : public testing_invoices::InvoiceGroupTest {
protected:
    // The flags decide whether the withholding lowers the totals: 0 leaves it out,
    // kFactureTotalsWithPrecompte takes it off when the document asks for it too.
    Totals Compute(const Facture& facture, std::uint16_t flags) {
        CPArray_T<FactureTVATotal> perRate;
        Totals totals{};
        // The array is emptied first: what it held before must not stay.
        perRate.AddItem(FactureTVATotal());
        // Had the blank entry stayed, the checks on the number of entries would find one too many.
        ComputeFactureTotals(facture, group, group.GetArticlesSet(), group.GetTauxTVASet(), perRate, flags,
                             totals.ht, totals.tva, totals.ttc, totals.ep, totals.pa, 2);
        // CPArray_T counts from 1, so the loop runs up to and including GetCount.
        for (std::uint32_t n = 1; n <= perRate.GetCount(); ++n) {
            FactureTVATotal entry;
            perRate.GetItem(n, entry);
            totals.entries.push_back({entry.taux, entry.totalHT, entry.totalTVA});
        }
        return totals;
    }
    // One royalty line of quantity 1 with the withholding switched on. The date matters because it
    // decides which contributions are due.
    Facture Droits(double amount, std::int16_t taux, CPDate date = MakeCPDate(15, 5, 2024)) {
        Facture facture;
        facture.header.precompte = 1;
        facture.header.date = date;
        facture.lignes.AddItem(Ligne(articleDroits, 1.0, amount, taux));
        return facture;
    }
    // Reads the preferences, changes the body and writes them back, so the other activity settings
    // stay. The tests use 1 and 2 as bodies with rates and 0 for none.
    void SetOrganisme(std::uint32_t organisme) {
        QLRUserAuteurActivitePrefs activite;
        group.GetAuteurActivitePrefs(activite);
        activite.organisme = organisme;
        group.SetAuteurActivitePrefs(activite, false);
    }
};

TEST_F(FactureTotalsTest, TotalsFollowTheLinesRatesAndRounding) {
    // Expected figures read as entries of rate, HT and VAT, then HT, VAT and TTC, with the
    // eco-contribution and the purchase cost last. In the discount case, 12.00 includes 2.00 of
    // eco-contribution: 10 % comes off the other 10.00, leaving 9.00 + 2.00 = 11.00, and VAT is
    // 2.20.
    const struct {
        const char* name;
        std::function<void(Facture&)> fill;
        Totals expected;
    } cases[] = {
        {"a vanished article still counts, without cost nor eco-contribution",
         [&](Facture& f) { f.lignes.AddItem(Ligne(999, 1.0, 100.0, taux20, 0.0, 3.0)); },
         {{{20.0, 100.0, 20.0}}, 100.0, 20.0, 120.0, 0.0, 0.0}},
        {"entries stand in the order their rates first occur, kind 2 at rate 0",
         [&](Facture& f) {
             // The two lines at 20 % join in one entry, 10 + 50 = 60 with VAT of 12, though
             // another rate stands between them. The export record holds 20 % but is of kind 2, so
             // its 40 counts at rate 0. The purchase cost is four books at 4.00.
             f.lignes.AddItem(Ligne(articleLivre, 1.0, 100.0, taux55));
             f.lignes.AddItem(Ligne(articleLivre, 1.0, 10.0, taux20));
             f.lignes.AddItem(Ligne(articleLivre, 1.0, 40.0, tauxExport));
             f.lignes.AddItem(Ligne(articleLivre, 1.0, 50.0, taux20));
         },
         {{{5.5, 100.0, 5.5}, {20.0, 60.0, 12.0}, {0.0, 40.0, 0.0}}, 200.0, 17.5, 217.5, 0.0, 16.0}},
        {"each line is rounded before it is added",
         [&](Facture& f) {
             // Each line becomes 10.00 before the sum, giving 20.00. Adding first would give
             // 20.008, rounded to 20.01.
             f.lignes.AddItem(Ligne(articleLivre, 1.0, 10.004, taux20));
             f.lignes.AddItem(Ligne(articleLivre, 1.0, 10.004, taux20));
         },
         {{{20.0, 20.0, 4.0}}, 20.0, 4.0, 24.0, 0.0, 8.0}},
        {"an entry's VAT is rounded once, on its sum",
         [&](Facture& f) {
             // 5.5 % of 0.20 is 0.011, rounded to 0.01. Rounding line by line would turn 0.0055
             // into 0.01 twice and give 0.02.
             f.lignes.AddItem(Ligne(articleLivre, 1.0, 0.10, taux55));
             f.lignes.AddItem(Ligne(articleLivre, 1.0, 0.10, taux55));
         },
         {{{5.5, 0.20, 0.01}}, 0.20, 0.01, 0.21, 0.0, 8.0}},
        {"a credit line leaves its entry at 0",
         [&](Facture& f) {
             // The quantity of -1 cancels the sale and its purchase cost, but the rate keeps its
             // entry, at 0.
             f.lignes.AddItem(Ligne(articleLivre, 1.0, 100.0, taux20));
             f.lignes.AddItem(Ligne(articleLivre, -1.0, 100.0, taux20));
         },
         {{{20.0, 0.0, 0.0}}, 0.0, 0.0, 0.0, 0.0, 0.0}},
        {"the discount spares the eco-contribution",
         [&](Facture& f) { f.lignes.AddItem(Ligne(articleLivre, 1.0, 12.0, taux20, 10.0, 2.0)); },
         {{{20.0, 11.0, 2.2}}, 11.0, 2.2, 13.2, 2.0, 4.0}},
        {"lines without article and a vanished rate",
         [&](Facture& f) {
             f.lignes.AddItem(Texte("", "Livraison offerte"));
             f.lignes.AddItem(Texte("=SSTOT"));
             // No record has rate 777: the amount, 2 x 5.00, still counts, at rate 0 and without
             // VAT. The two lines before it add nothing to the totals.
             f.lignes.AddItem(Ligne(articleLivre, 2.0, 5.0, 777));
         },
         {{{0.0, 10.0, 0.0}}, 10.0, 0.0, 10.0, 0.0, 8.0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Facture facture;
        c.fill(facture);
        const Totals got = Compute(facture, kFactureTotalsWithPrecompte);
        // Must stop the test here on a mismatch, since the loop below indexes both lists by the
        // same position.
        ASSERT_EQ(got.entries.size(), c.expected.entries.size());
        for (std::size_t n = 0; n < got.entries.size(); ++n) {
            EXPECT_DOUBLE_EQ(got.entries[n].taux, c.expected.entries[n].taux) << n;
            EXPECT_NEAR(got.entries[n].totalHT, c.expected.entries[n].totalHT, 1e-9) << n;
            EXPECT_NEAR(got.entries[n].totalTVA, c.expected.entries[n].totalTVA, 1e-9) << n;
        }
        EXPECT_NEAR(got.ht, c.expected.ht, 1e-9);
        EXPECT_NEAR(got.tva, c.expected.tva, 1e-9);
        EXPECT_NEAR(got.ttc, c.expected.ttc, 1e-9);
        EXPECT_NEAR(got.ep, c.expected.ep, 1e-9);
        EXPECT_NEAR(got.pa, c.expected.pa, 1e-9);
    }
}

// The articles and rates read for one document are kept for the next: a change to either after
// that is seen by the very next total, and so is the record put back as it was.
TEST_F(FactureTotalsTest, AChangedArticleOrRateIsSeenByTheNextTotal) {
    Facture facture;
    // The base is 2 x 50.00 = 100.00, so the VAT amount equals the rate's own number and one
    // expected value serves for both. The purchase cost is 2 x 4.00 = 8.00.
    facture.lignes.AddItem(Ligne(articleLivre, 2.0, 50.0, taux20));
    CPResourceSet& articles = *group.GetArticlesSet();
    CPResourceSet& rates = *group.GetTauxTVASet();
    Article livre;
    // These copies of the article and the rate are kept untouched: the changes are made on further
    // copies, and the originals are written back after each case.
    articles.Get(articleLivre, &livre, sizeof livre);
    TauxTVA normal;
    rates.Get(taux20, &normal, sizeof normal);
    // The returned function runs after this one has ended, so it holds the change by value; the
    // set and the original record outlive it and are held by reference.
    const auto rewriteRate = [&](std::function<void(TauxTVA&)> change) {
        return [&rates, &normal, this, change] {
            TauxTVA changed = normal;
            change(changed);
            rates.Set(taux20, &changed, sizeof changed);
        };
    };
    const struct {
        const char* name;
        std::function<void()> change;
        double pa;
        double taux;
    } cases[] = {
        {"the purchase price rewritten",
         [&] {
             Article dearer = livre;
             dearer.prixAchat = 6.0;
             articles.Set(articleLivre, &dearer, sizeof dearer);
         },
         12.0, 20.0},
        {"the rate rewritten", rewriteRate([](TauxTVA& taux) { taux.taux = 10.0; }), 8.0, 10.0},
        {"the rate no longer one of sales", rewriteRate([](TauxTVA& taux) { taux.affectation = 2; }), 8.0, 0.0},
        {"the article removed", [&] { articles.Remove(articleLivre); }, 0.0, 20.0},
    };
    // A failed ASSERT leaves this lambda and not the test, so the loop still goes on to restore
    // the records for the next case.
    const auto check = [&](double pa, double taux) {
        const Totals totals = Compute(facture, 0);
        EXPECT_DOUBLE_EQ(totals.pa, pa);
        ASSERT_EQ(totals.entries.size(), 1u);
        EXPECT_DOUBLE_EQ(totals.entries[0].taux, taux);
        EXPECT_DOUBLE_EQ(totals.tva, taux);
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // Computing once before the change makes sure the article and rate have been read;
        // otherwise the total after it would not show whether a kept copy had gone stale.
        check(8.0, 20.0);
        test.change();
        check(test.pa, test.taux);
        // Put back as it was.
        if (!articles.Exists(articleLivre)) {
            Str255 name = {5, 'L', 'i', 'v', 'r', 'e'};
            // Added back under its former id, because the document's line refers to the article by
            // that id.
            articles.Add(articleLivre, name, &livre, sizeof livre);
        }
        articles.Set(articleLivre, &livre, sizeof livre);
        rates.Set(taux20, &normal, sizeof normal);
        check(8.0, 20.0);
    }
}

TEST_F(FactureTotalsTest, WithholdingGoesByBodyAndDate) {
    // Body 1's default rates on a base of 1,000.00: CSG and CRDS on 98.25 % of it.
    const struct {
        const char* name;
        std::uint32_t organisme;
        CPDate date;
        FacturePrecompte expected;
    } cases[] = {
        {"before training began", 1, MakeCPDate(30, 6, 2012),
         {1000.0, 8.5, 73.69, 50.11, 23.58, 4.91, 0.0, 0.0, 87.10}},
        {"training from 1 July 2012", 1, MakeCPDate(1, 7, 2012),
         {1000.0, 8.5, 73.69, 50.11, 23.58, 4.91, 3.5, 0.0, 90.60}},
        {"old-age insurance from 1 January 2019", 1, MakeCPDate(1, 1, 2019),
         {1000.0, 8.5, 73.69, 50.11, 23.58, 4.91, 3.5, 66.5, 157.10}},
        {"the day before it", 1, MakeCPDate(31, 12, 2018),
         {1000.0, 8.5, 73.69, 50.11, 23.58, 4.91, 3.5, 0.0, 90.60}},
        {"body 2 takes CSG on the whole base", 2, MakeCPDate(1, 1, 2019),
         {1000.0, 8.5, 75.0, 51.0, 24.0, 5.0, 3.5, 66.5, 158.50}},
        {"no known body: a base and nothing withheld", 0, MakeCPDate(1, 1, 2019),
         {1000.0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetOrganisme(c.organisme);
        Facture facture = Droits(1000.0, taux20, c.date);
        // An ordinary sale beside it is no part of the base.
        facture.lignes.AddItem(Ligne(articleLivre, 1.0, 500.0, taux20));
        FacturePrecompte got;
        // The result is true even with no known body: it tells that the document is subject to
        // withholding, not that an amount was withheld.
        ASSERT_TRUE(ComputeInvoiceTotals(facture, group, got, 2));
        // Listed in the order of the expected values, so that a failure names its output by
        // position: 0 is the base and 8 the total.
        const double values[] = {got.base, got.assuranceSociales, got.csg, got.csgDeductible, got.csgNonDeductible,
                                 got.crds, got.formationContinue, got.assuranceVieillesse, got.total};
        const FacturePrecompte& e = c.expected;
        const double expected[] = {e.base, e.assuranceSociales, e.csg, e.csgDeductible, e.csgNonDeductible,
                                   e.crds, e.formationContinue, e.assuranceVieillesse, e.total};
        for (std::size_t n = 0; n < 9; ++n)
            EXPECT_NEAR(values[n], expected[n], 1e-9) << "output " << n;
    }
}

TEST_F(FactureTotalsTest, WithholdingLowersTheTotalOnlyWhenAskedAndSet) {
    SetOrganisme(1);
    // The export rate adds no VAT, so HT and TTC are both 1000.00 - 157.10 = 842.90.
    Facture facture = Droits(1000.0, tauxExport, MakeCPDate(1, 1, 2019));
    EXPECT_NEAR(Compute(facture, kFactureTotalsWithPrecompte).ht, 842.90, 1e-9);
    EXPECT_NEAR(Compute(facture, kFactureTotalsWithPrecompte).ttc, 842.90, 1e-9);
    EXPECT_NEAR(Compute(facture, 0).ht, 1000.0, 1e-9);
    // With the document's own switch off, the flag alone must not lower the total.
    facture.header.precompte = 0;
    EXPECT_NEAR(Compute(facture, kFactureTotalsWithPrecompte).ht, 1000.0, 1e-9);
    FacturePrecompte precompte;
    // Filled with 5.0 beforehand: a function that returns false must still clear its output, so
    // that a caller does not pick up an earlier document's figures.
    precompte.base = 5.0;
    EXPECT_FALSE(ComputeInvoiceTotals(facture, group, precompte, 2));
    EXPECT_EQ(precompte.base, 0.0);
    FactureTVARetenue tva;
    tva.kept = 5.0;
    EXPECT_FALSE(ComputeFactureTVATotals(facture, group, tva, 2));
    EXPECT_EQ(tva.kept, 0.0);
}

TEST_F(FactureTotalsTest, VatWithheldAtSourceLeavesTheAuthorHisShare) {
    QLRUserAuteurBaremePrefs baremes;
    group.GetAuteurBaremePrefs(baremes);
    // The figures below rest on this default of 0.8 %, so a different one stops the test here.
    ASSERT_DOUBLE_EQ(baremes.tauxTVA_Frais, 0.8);
    Facture facture = Droits(1000.0, taux55);
    facture.header.regimeTva = 3;
    FactureTVARetenue tva;
    ASSERT_TRUE(ComputeFactureTVATotals(facture, group, tva, 2));
    EXPECT_EQ(tva.first, 0.0);
    // The VAT is 5.5 % of 1000.00 = 55.00. The author keeps 0.8 % of the same base, 8.00, and the
    // other 47.00 is withheld.
    EXPECT_NEAR(tva.full, 55.0, 1e-9);
    EXPECT_NEAR(tva.withheld, 47.0, 1e-9);
    EXPECT_NEAR(tva.kept, 8.0, 1e-9);

    const Totals totals = Compute(facture, 0);
    EXPECT_NEAR(totals.tva, 8.0, 1e-9);
    EXPECT_NEAR(totals.ttc, 1008.0, 1e-9);
    ASSERT_EQ(totals.entries.size(), 1u);
    // The entry keeps the full 55.00 while the document's VAT is 8.00: under this regime the
    // entries do not add up to the total. The flags are 0, so this does not depend on the
    // withholding flag.
    EXPECT_NEAR(totals.entries[0].totalTVA, 55.0, 1e-9);

    // Under the ordinary regime nothing is withheld and the whole VAT is due.
    facture.header.regimeTva = 1;
    // Still true, with nothing in the amounts: a zero result here is not a failure.
    ASSERT_TRUE(ComputeFactureTVATotals(facture, group, tva, 2));
    EXPECT_EQ(tva.full + tva.withheld + tva.kept, 0.0);
    EXPECT_NEAR(Compute(facture, 0).tva, 55.0, 1e-9);
}

TEST_F(FactureTotalsTest, SpecialLinesShowRunningSubtotalsAndTotals) {
    const auto line = [&](double amount) { return Ligne(articleLivre, 1.0, amount, taux20); };
    Facture facture;
    for (const LigneFacture& l : {line(100.0), line(50.0), Texte("=sstot"), line(30.0), Texte("=SSTOT"),
                                  Texte("=TOTAL"), Texte("", "Merci"), Texte("=AUTRE")})
        facture.lignes.AddItem(l);
    const double expected[] = {0, 0, 0, 150, 0, 30, 180, 0, 0, 0};
    for (std::uint32_t n = 0; n <= 9; ++n)
        EXPECT_NEAR(facture.GetSubtotal(n), expected[n], 1e-9) << "line " << n;

    Facture zero;
    for (const LigneFacture& l : {line(100.0), Texte("=ZERO"), line(50.0), Texte("=SSTOT"), Texte("=TOTAL")})
        zero.lignes.AddItem(l);
    EXPECT_NEAR(zero.GetSubtotal(4), 50.0, 1e-9);
    EXPECT_NEAR(zero.GetSubtotal(5), 150.0, 1e-9);
}

TEST_F(FactureTotalsTest, DocumentDateAndNumberGoByKind) {
    Facture facture;
    facture.header.date = MakeCPDate(3, 3, 2024);
    facture.header.date_devis = MakeCPDate(1, 3, 2024);
    facture.header.date_bl = MakeCPDate(2, 3, 2024);
    SetText(facture.header.numero, "F-3");
    SetText(facture.header.no_devis, "D-1");
    SetText(facture.header.no_bl, "B-2");
    const struct {
        std::uint8_t etat;
        CPDate date;
        const char* number;
    } cases[] = {{1, MakeCPDate(1, 3, 2024), "D-1"}, {2, MakeCPDate(2, 3, 2024), "B-2"},
                 {3, MakeCPDate(3, 3, 2024), "F-3"}, {9, MakeCPDate(3, 3, 2024), ""}};
    for (const auto& c : cases) {
        facture.header.etat = c.etat;
        Str255 number;
        GetFactureNumber(facture, number);
        EXPECT_EQ(GetFactureDate(facture), c.date) << int(c.etat);
        EXPECT_EQ(testing_pstring::Bytes(number), c.number) << int(c.etat);
    }
}

TEST_F(FactureTotalsTest, FromGroupTakesTheGroupsRegimeAndWithholding) {
    QLRUserAuteurActivitePrefs activite;
    group.GetAuteurActivitePrefs(activite);
    // The group stores an exemption and the document a switch, so the sense is reversed: 1 here
    // must give a precompte of 0.
    activite.regimeTva = 2;
    activite.dispensePrecompte_N = 1;
    group.SetAuteurActivitePrefs(activite, false);
    const Facture facture = Facture::FromGroup(group);
    EXPECT_EQ(facture.header.regimeTva, 2);
    EXPECT_EQ(facture.header.precompte, 0);
    EXPECT_EQ(facture.CountLignes(), 0u);
}

TEST_F(FactureTotalsTest, InstalledComputationsFeedTheAccountOperation) {
    SetOrganisme(1);
    Facture facture = Droits(1000.0, taux55, MakeCPDate(1, 1, 2019));
    // Both reductions apply at once. The withholding brings HT to 842.90, while the VAT kept stays
    // 0.8 % of the full 1000.00, not of the reduced amount.
    facture.header.regimeTva = 3;
    QLRInvoiceComputations computations;
    QLRUserAuteurBaremePrefs baremes;
    group.GetAuteurBaremePrefs(baremes);
    QLRInvoiceTotals totals;
    ASSERT_TRUE(computations.ComputeInvoiceTotals(facture, group, baremes, totals, 2));
    EXPECT_TRUE(totals.precompte);
    EXPECT_NEAR(totals.totalHT, 842.90, 1e-9);
    EXPECT_NEAR(totals.totalTVA, 8.0, 1e-9);
    EXPECT_NEAR(totals.cotisationsSociales, 8.5, 1e-9);
    EXPECT_NEAR(totals.csgNonDeductible, 23.58, 1e-9);
    EXPECT_NEAR(totals.totalPrecompte, 157.10, 1e-9);

    CPArray_T<FactureTVATotal> perRate;
    QLRInvoiceTVASums sums;
    ASSERT_TRUE(computations.ComputeFactureTVATotals(facture, group, perRate, sums, 2));
    EXPECT_EQ(perRate.GetCount(), 1u);
    // The document holds nothing but royalties, so the VAT kept by the author is also the whole
    // VAT of the document.
    EXPECT_NEAR(sums.tvaSurFrais, 8.0, 1e-9);
    EXPECT_NEAR(sums.totalTVA, 8.0, 1e-9);
}

}  // namespace
