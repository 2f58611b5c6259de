// The payment of a document recorded as an operation of an account, on totals the test makes.

#include "framework/foundation/text/DateText.h"
#include "tests/documents/group/GroupComptesTesting.h"
#include "tests/documents/group/InvoicingTesting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using preference_testing::SetText;
using testing_group_comptes::AddNamed;
using testing_pstring::Bytes;
using testing_pstring::P;

// A split line as the account shows it.
struct Line {
    // Labels and names are held as raw Mac Roman bytes, so an é is the single byte 8E here and in
    // the expected values.
    std::string label;
    // The amount with its VAT in it: sales of 192.50 at 20 % show as 231.00. Withheld
    // contributions are negative.
    double montant;
    // The VAT contained in montant, not to be added to it: 38.50 of those 231.00.
    double tva;
    // Category and rate are compared by name. An empty string stands for an id of zero as well as
    // for an id the set does not hold.
    std::string categorie;
    std::string taux;
};

// Builds a group with one open account and the named resources an invoice refers to. A test then
// fills the header and the sums held by invoicing, calls CreateFactureOperation, and reads the
// operation and its split lines back from the account. Results are compared by name because the
// ids are whatever AddNamed returned.
class FactureOperationTest : public testing_group_comptes::GroupComptesTest<> {
protected:
    FactureOperationTest() : group(NewGroup()) {
        compte = group.OpenCompte(1, false);
        CPResourceSet* categories = group.GetCategoriesSet();
        ventes = AddNamed(categories, "Ventes", Categorie(Categorie::kIncome));
        prestations = AddNamed(categories, "Prestations", Categorie(Categorie::kIncome));
        // The codes tie these categories to the withheld contributions and to the VAT on fees,
        // whose line labels differ from the names given here. A literal is cut after 8E where the
        // next letter is a hexadecimal digit, since the compiler would otherwise read "d" as part
        // of the escape.
        const struct {
            CategorieCode code;
            const char* name;
        } coded[] = {{CategorieCode::k4367FR, "Frais refactur\x8Es"}, {CategorieCode::k619100, "Cotisations"},
                     {CategorieCode::k629000, "CSG d\x8E" "ductible"}, {CategorieCode::k108CSG, "CSG"},
                     {CategorieCode::k108CRD, "CRDS"}};
        for (const auto& c : coded) {
            Categorie categorie;
            categorie.SetCode(c.code);
            AddNamed(categories, c.name, categorie);
        }
        // The opening's training category is the one for 628200.
        for (std::int32_t n = 1; n <= categories->CountResources(); ++n) {
            Categorie categorie;
            const std::int16_t id = categories->GetIDAt(n, true);
            categories->Get(id, &categorie, sizeof categorie);
            if (categorie.Is628200()) {
                Str255 name;
                categories->GetName(id, name);
                // With several matches the last one would win. If there is none the name stays
                // empty, which the first test checks before it relies on it.
                formation = Bytes(name);
            }
        }
        // A default-built rate serves as the 20 % one; the expected 60 of VAT on 300 rests on that
        // default.
        TauxTVA normal;
        taux20 = AddNamed(group.GetTauxTVASet(), "20%", normal);
        TauxTVA reduit;
        reduit.taux = 5.5;
        taux55 = AddNamed(group.GetTauxTVASet(), "5,5%", reduit);
        Article article;
        // Resource ids are signed 16-bit values while the records store them unsigned, hence the
        // casts here and in Invoice, and the cast back in Name.
        article.categorie = static_cast<std::uint16_t>(ventes);
        articleVentes = AddNamed(group.GetArticlesSet(), "A1", article);
        article.categorie = static_cast<std::uint16_t>(prestations);
        articlePrestations = AddNamed(group.GetArticlesSet(), "A2", article);
        // No category is added under this id, so lines of this article form a group with neither
        // category nor label.
        article.categorie = 999;
        articleSansCategorie = AddNamed(group.GetArticlesSet(), "A3", article);
        client = AddNamed(group.GetTiersSet(), "Dupont", UserTiers());
        affectation = AddNamed(group.GetAffectationsSet(), "Atelier", Affectation());
        affaire = AddNamed(group.GetAffairesSet(), "Chantier", UserAffaire());
        mode = AddNamed(group.GetModesSet(), "Virement", Mode());
    }

    // The discount is a percentage and applies after the eco-contribution has been added to the
    // unit price. One unit at 20 with 5 of eco-contribution and 50 % off counts for (20 + 5) × 0.5
    // = 12.50, which with the 180 of the other sales line gives 192.50.
    void AddLigne(Facture& facture, std::int16_t article, double quantity, double pu, std::int16_t taux,
                  double remise = 0.0, double eco = 0.0) {
        LigneFacture ligne;
        ligne.article = static_cast<std::uint16_t>(article);
        ligne.quantity = quantity;
        ligne.pu = pu;
        ligne.tauxTVA = static_cast<std::uint16_t>(taux);
        ligne.remise = remise;
        ligne.ecoParticipation = eco;
        facture.AddLigne(ligne);
    }

    // An invoice of five groups: services at 20 % (300), sales at 20 % (192.50, a discount and an
    // eco-contribution in it), sales at 5.5 % (50), an article whose category is gone (40, no
    // rate), and 10 of VAT on fees; a text line besides.
    Facture Invoice() {
        Facture facture;
        // The operation must carry this id back in its facture field.
        facture.header.header.dataID = 77;
        facture.header.etat = FactureHeader::kFacture;
        SetText(facture.header.libelle, "Cuisine");
        SetText(facture.header.numero, "F-12");
        facture.header.date = MakeCPDate(10, 4, 2024);
        // A month after the invoice date, so that a test can tell which of the two dates went
        // where.
        facture.header.echeance = MakeCPDate(10, 5, 2024);
        facture.header.mois = 4;
        facture.header.client = static_cast<std::uint16_t>(client);
        facture.header.affectation = static_cast<std::uint16_t>(affectation);
        facture.header.affaire = static_cast<std::uint16_t>(affaire);
        facture.header.mode = static_cast<std::uint16_t>(mode);
        // Regime 3 is the one for which the VAT totals are asked of invoicing; the credit test
        // switches to 1 and expects no such request.
        facture.header.regimeTva = 3;
        // The VAT of the groups plus that on fees: 60 + 38.50 + 2.75 + 10 = 111.25. The total
        // below is 360 + 231 + 52.75 + 40 + 10 = 693.75. Nothing computes these from the lines, so
        // a change to a line has to be carried here by hand.
        facture.header.total_tva = 111.25;
        facture.header.total_ttc = 693.75;
        facture.header.solde = 693.75;
        // Sales are entered before services on purpose: the splits come out by size of group, 360
        // before 231, not in line order.
        AddLigne(facture, articleVentes, 2.0, 100.0, taux20, 10.0);
        AddLigne(facture, articlePrestations, 1.0, 300.0, taux20);
        AddLigne(facture, articleVentes, 1.0, 50.0, taux55);
        AddLigne(facture, articleVentes, 1.0, 20.0, taux20, 50.0, 5.0);
        // Article 0 makes this a text line. Its 999 must stay out of the groups, or the splits
        // would no longer add up to the total.
        AddLigne(facture, 0, 1.0, 999.0, taux20);
        AddLigne(facture, articleSansCategorie, 1.0, 40.0, 0);
        // This sets the fixture's invoicing, not the returned document, so calling Invoice also
        // prepares the VAT on fees for the next operation.
        invoicing.sums.tvaSurFrais = 10.0;
        return facture;
    }
    // Fills the withheld sums that invoicing will answer with. The header is not touched: a test
    // that wants a total net of them must lower total_ttc itself. A contribution of zero produces
    // no split line.
    void Withhold(double cotisations, double csgDeductible, double csg, double crds, double formationContinue) {
        QLRInvoiceTotals& totals = invoicing.totals;
        totals.precompte = true;
        totals.cotisationsSociales = cotisations;
        totals.csgDeductible = csgDeductible;
        totals.csgNonDeductible = csg;
        totals.crds = crds;
        totals.formationContinue = formationContinue;
        totals.totalPrecompte = cotisations + csgDeductible + csg + crds + formationContinue;
    }

    std::string Name(CPResourceSet* set, std::uint16_t id) {
        Str255 name = {0};
        // For an absent resource the length byte stays zero and the result is an empty string,
        // which is how the group with the missing category is compared.
        if (id != 0 && set->Exists(static_cast<std::int16_t>(id)))
            set->GetName(static_cast<std::int16_t>(id), name);
        return Bytes(name);
    }
    // A missing operation is reported as a failure but a default one is still returned, so the
    // checks that follow in the test fail too instead of stopping it.
    Operation Recorded(std::uint32_t id) {
        Operation operation;
        std::uint32_t position = 0;
        EXPECT_TRUE(compte->FindOperationById(id, operation, position));
        return operation;
    }
    // Walks the operation's split lines in the order the account gives them, with position
    // carrying the place from one call to the next.
    std::vector<Line> Splits(const Operation& operation) {
        std::vector<Line> lines;
        SousOperation split;
        std::uint32_t position = 0;
        for (bool found = compte->FirstSousOperationOf(operation.header.dataID, split, position); found;
             found = compte->NextSousOperationOf(operation.header.dataID, split, position)) {
            lines.push_back({Bytes(split.libelle), split.montant, split.montantTva,
                             Name(compte->GetCategoriesSet(), split.categorie), Name(compte->GetTauxTVASet(), split.tva)});
            // Month, third party and allocation are expected to be copied from the operation to
            // its lines, so they are checked here once for every test.
            EXPECT_EQ(split.mois, operation.mois);
            EXPECT_EQ(split.tiers, operation.tiers);
            EXPECT_EQ(split.affectation, operation.affectation);
        }
        return lines;
    }
    // Order matters: lines are compared one to one. The size check leaves this helper on a
    // mismatch, which keeps the loop from reading past the shorter list, but the calling test goes
    // on.
    void ExpectLines(const std::vector<Line>& actual, const std::vector<Line>& expected) {
        ASSERT_EQ(actual.size(), expected.size());
        for (std::size_t n = 0; n < expected.size(); ++n) {
            EXPECT_EQ(actual[n].label, expected[n].label) << n;
            EXPECT_NEAR(actual[n].montant, expected[n].montant, 1e-9) << expected[n].label;
            EXPECT_NEAR(actual[n].tva, expected[n].tva, 1e-9) << expected[n].label;
            EXPECT_EQ(actual[n].categorie, expected[n].categorie) << expected[n].label;
            EXPECT_EQ(actual[n].taux, expected[n].taux) << expected[n].label;
        }
    }

    QLRUserPreferences& group;
    QLRCompte* compte = nullptr;
    testing_invoicing::Invoicing invoicing;
    std::int16_t ventes = 0, prestations = 0, taux20 = 0, taux55 = 0;
    std::int16_t articleVentes = 0, articlePrestations = 0, articleSansCategorie = 0;
    std::int16_t client = 0, affectation = 0, affaire = 0, mode = 0;
    std::string formation;
};

TEST_F(FactureOperationTest, AFullPaymentIsSplitByCategoryAndRateAfterTheWithheldContributions) {
    // ASSERT macros return from the function and cannot be used in a constructor, so what the
    // fixture set up is checked here, before the account is dereferenced.
    ASSERT_NE(compte, nullptr);
    ASSERT_FALSE(formation.empty());
    Withhold(20.0, 15.0, 5.0, 0.0, 2.0);
    Facture facture = Invoice();
    // 693.75 less the 42 withheld. Balance and total are equal, which makes this a full payment
    // with no suffix on the label.
    facture.header.total_ttc = facture.header.solde = 651.75;
    std::uint32_t id = 0;
    // The first flag asks for the payment mode to be taken over, the second would make it a part
    // payment of the last argument.
    ASSERT_TRUE(group.CreateFactureOperation(facture, *compte, id, operation_status::kReconciled, true, false, 0.0));
    EXPECT_EQ(invoicing.decimalesAsked, 2);
    EXPECT_EQ(invoicing.tvaTotalsAsked, 1);

    const Operation operation = Recorded(id);
    EXPECT_EQ(Bytes(operation.libelle), "Cuisine");
    EXPECT_EQ(Bytes(operation.noPiece), "F-12");
    EXPECT_EQ(operation.date, facture.header.date);
    // The reconciliation date is taken from the due date, not from the invoice date.
    EXPECT_EQ(operation.datePointe, facture.header.echeance);
    EXPECT_EQ(operation.mois, 4);
    EXPECT_EQ(operation.status, operation_status::kReconciled);
    EXPECT_EQ(operation.facture, 77u);
    EXPECT_DOUBLE_EQ(operation.montant, 651.75);
    EXPECT_DOUBLE_EQ(operation.montantTva, 101.25) << "the document's VAT without the VAT on fees";
    EXPECT_EQ(Name(compte->GetCategoriesSet(), operation.categorie), "Prestations") << "the largest group";
    EXPECT_EQ(Name(compte->GetTauxTVASet(), operation.tva), "20%");
    EXPECT_EQ(Name(compte->GetTiersSet(), operation.tiers), "Dupont");
    EXPECT_EQ(Name(compte->GetAffectationsSet(), operation.affectation), "Atelier");
    EXPECT_EQ(Name(compte->GetAffairesSet(), operation.affaire), "Chantier");
    EXPECT_EQ(Name(compte->GetModesSet(), operation.mode), "Virement");

    // The lines add up to the operation: -42 withheld + 693.75 of groups = 651.75.
    ExpectLines(Splits(operation), {
                                       {"Cotisations sociales", -20.0, 0.0, "Cotisations", ""},
                                       {"CSG D\x8E" "ductible", -15.0, 0.0, "CSG d\x8E" "ductible", ""},
                                       {"CSG non d\x8E" "ductible", -5.0, 0.0, "CSG", ""},
                                       {"Formation continue", -2.0, 0.0, formation, ""},
                                       {"Prestations - 20%", 360.0, 60.0, "Prestations", "20%"},
                                       {"Ventes - 20%", 231.0, 38.5, "Ventes", "20%"},
                                       {"Ventes - 5,5%", 52.75, 2.75, "Ventes", "5,5%"},
                                       {"", 40.0, 0.0, "", ""},
                                       {"TVA sur frais", 10.0, 0.0, "Frais refactur\x8Es", ""},
                                   });
}

// What was paid before is the total less the balance. It is taken off the groups from the largest
// down, and the first group with something left gives the operation its category. That group gets
// no line of its own: with 393.75 due the lines make 333.75, and the missing 60 is the
// operation's.
TEST_F(FactureOperationTest, WhatWasPaidBeforeComesOffTheGroupsInOrder) {
    const struct {
        double solde;
        double montantTva;
        const char* categorie;
        std::vector<Line> lines;
    } cases[] = {
        // 300 paid: the services keep 50 + 10 of VAT, which the operation itself stands for.
        {393.75, 51.25, "Prestations",
         {{"Ventes - 20%", 231.0, 38.5, "Ventes", "20%"},
          {"Ventes - 5,5%", 52.75, 2.75, "Ventes", "5,5%"},
          {"", 40.0, 0.0, "", ""},
          {"TVA sur frais", 10.0, 0.0, "Frais refactur\x8Es", ""}}},
        // 360 paid: the services are gone.
        {333.75, 41.25, "Ventes",
         {{"Ventes - 5,5%", 52.75, 2.75, "Ventes", "5,5%"},
          {"", 40.0, 0.0, "", ""},
          {"TVA sur frais", 10.0, 0.0, "Frais refactur\x8Es", ""}}},
    };
    // Contributions are set, yet none shows among the expected lines: they do not come back when a
    // balance is paid.
    Withhold(20.0, 15.0, 5.0, 0.0, 2.0);
    for (const auto& c : cases) {
        Facture facture = Invoice();
        facture.header.solde = c.solde;
        std::uint32_t id = 0;
        ASSERT_TRUE(group.CreateFactureOperation(facture, *compte, id, operation_status::kCommitted, false, false, 0.0));
        const Operation operation = Recorded(id);
        EXPECT_EQ(Bytes(operation.libelle), "Cuisine (solde)");
        EXPECT_DOUBLE_EQ(operation.montant, c.solde);
        EXPECT_NEAR(operation.montantTva, c.montantTva, 1e-9);
        EXPECT_EQ(Name(compte->GetCategoriesSet(), operation.categorie), c.categorie);
        EXPECT_EQ(operation.mode, 0) << "the mode is taken only when asked";
        ExpectLines(Splits(operation), c.lines);
    }
}

// The withheld sums are added to the payment before the groups are filled: 400 + 43 = 443. The
// lines still add up to the payment, -43 + 360 + 83 = 400.
TEST_F(FactureOperationTest, APartPaymentCoversTheGroupsUpToItsAmountWithTheWithheldContributions) {
    Withhold(20.0, 15.0, 5.0, 3.0, 0.0);
    Facture facture = Invoice();
    std::uint32_t id = 0;
    ASSERT_TRUE(group.CreateFactureOperation(facture, *compte, id, operation_status::kCommitted, false, true, 400.0));
    const Operation operation = Recorded(id);
    EXPECT_EQ(Bytes(operation.libelle), "Cuisine (acompte)");
    EXPECT_DOUBLE_EQ(operation.montant, 400.0);
    // 60 on the services, and 83 × 20 / 120 = 13.83 on the part of the sales, rounded to two
    // decimals.
    EXPECT_NEAR(operation.montantTva, 73.83, 1e-9);
    // 443 to cover: the services (360), then 83 of the sales at 20 %.
    ExpectLines(Splits(operation), {
                                       {"Cotisations sociales", -20.0, 0.0, "Cotisations", ""},
                                       {"CSG D\x8E" "ductible", -15.0, 0.0, "CSG d\x8E" "ductible", ""},
                                       {"CSG non d\x8E" "ductible", -5.0, 0.0, "CSG", ""},
                                       {"CRDS", -3.0, 0.0, "CRDS", ""},
                                       {"Prestations - 20%", 360.0, 60.0, "Prestations", "20%"},
                                       {"Ventes - 20%", 83.0, 13.83, "Ventes", "20%"},
                                   });
}

// With negative amounts the groups are ranked by magnitude, so sales of -240 come before services
// of -60 although they were entered second.
TEST_F(FactureOperationTest, ACreditRunsTheOtherWay) {
    Facture facture = Invoice();
    SetText(facture.header.libelle, "Avoir");
    facture.header.regimeTva = 1;
    facture.RemoveAllLignes();
    AddLigne(facture, articlePrestations, -1.0, 50.0, taux20);
    AddLigne(facture, articleVentes, -2.0, 100.0, taux20);
    facture.header.total_ttc = -300.0;
    facture.header.total_tva = -50.0;
    // In the last case 200 of the 300 is already settled. That leaves -40 of the sales, which the
    // operation itself stands for, and the -60 of services as a line; the VAT is -6.67 - 10 =
    // -16.67.
    const struct {
        double solde;
        bool part;
        double amount;
        const char* libelle;
        double montant;
        double montantTva;
        std::vector<Line> lines;
    } cases[] = {
        {-300.0, false, 0.0, "Avoir", -300.0, -50.0,
         {{"Ventes - 20%", -240.0, -40.0, "Ventes", "20%"}, {"Prestations - 20%", -60.0, -10.0, "Prestations", "20%"}}},
        {-300.0, true, -100.0, "Avoir (acompte)", -100.0, -16.67, {{"Ventes - 20%", -100.0, -16.67, "Ventes", "20%"}}},
        {-100.0, false, 0.0, "Avoir (solde)", -100.0, -16.67, {{"Prestations - 20%", -60.0, -10.0, "Prestations", "20%"}}},
    };
    for (const auto& c : cases) {
        facture.header.solde = c.solde;
        std::uint32_t id = 0;
        ASSERT_TRUE(group.CreateFactureOperation(facture, *compte, id, operation_status::kCommitted, false, c.part, c.amount));
        const Operation operation = Recorded(id);
        EXPECT_EQ(Bytes(operation.libelle), c.libelle);
        EXPECT_DOUBLE_EQ(operation.montant, c.montant);
        EXPECT_NEAR(operation.montantTva, c.montantTva, 1e-9) << c.libelle;
        EXPECT_EQ(Name(compte->GetCategoriesSet(), operation.categorie), "Ventes") << c.libelle;
        ExpectLines(Splits(operation), c.lines);
    }
    EXPECT_EQ(invoicing.tvaTotalsAsked, 0) << "no VAT totals outside regime 3";
}

// A quote and a delivery note each have their own date and number fields, and the operation must
// read the pair that matches etat instead of the invoice's.
TEST_F(FactureOperationTest, QuotesAndDeliveryNotesGiveTheirOwnDateAndNumberAndTheLabelIsCut) {
    Facture facture = Invoice();
    facture.header.date_devis = MakeCPDate(1, 4, 2024);
    SetText(facture.header.no_devis, "DEVIS-000123");
    facture.header.date_bl = MakeCPDate(5, 4, 2024);
    SetText(facture.header.no_bl, "BL-7");
    // Long enough that " (acompte)", due on a part payment, does not fit; the label is then kept
    // whole without it.
    SetText(facture.header.libelle, std::string(99, 'x'));
    const struct {
        std::uint8_t etat;
        CPDate date;
        const char* number;
    } cases[] = {{FactureHeader::kDevis, MakeCPDate(1, 4, 2024), "DEVIS-000123"},
                 {FactureHeader::kBonLivraison, MakeCPDate(5, 4, 2024), "BL-7"}};
    for (const auto& c : cases) {
        facture.header.etat = c.etat;
        std::uint32_t id = 0;
        ASSERT_TRUE(group.CreateFactureOperation(facture, *compte, id, operation_status::kPlanned, false, true, 100.0));
        const Operation operation = Recorded(id);
        EXPECT_EQ(operation.date, c.date);
        EXPECT_EQ(Bytes(operation.noPiece), c.number);
        EXPECT_EQ(Bytes(operation.libelle), std::string(99, 'x')) << "no room for the suffix";
    }
}

TEST_F(FactureOperationTest, NoOperationIsMadeWithoutTotalsOrWithoutTheOpenAccount) {
    const std::uint16_t before = compte->CountOperations();
    std::uint32_t id = 0;
    // With no services there are no totals to work from; the call must return false and leave the
    // account's count unchanged.
    SetInvoicingServices(nullptr);
    EXPECT_FALSE(group.CreateFactureOperation(Invoice(), *compte, id, operation_status::kCommitted, false, false, 0.0));
    EXPECT_EQ(compte->CountOperations(), before);

    // Put back by hand, since the calls below need totals again.
    SetInvoicingServices(&invoicing);
    CPFileSpec file;
    compte->GetFileSpec(file);
    // Here the account is found through its file. The new operation shows in compte's own count,
    // so it went into the account already open.
    EXPECT_TRUE(group.CreateFactureOperationInFile(Invoice(), file, id, operation_status::kCommitted, false, false, 0.0));
    EXPECT_EQ(compte->CountOperations(), before + 1);
    EXPECT_FALSE(group.CreateFactureOperationInFile(Invoice(), Spec("Livret.cpt"), id, operation_status::kCommitted,
                                                    false, false, 0.0))
        << "that account is closed";
}

}  // namespace
