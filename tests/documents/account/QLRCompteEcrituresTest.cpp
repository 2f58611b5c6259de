/*
 * Builds accounting lines and receipt or expense records from hand-made operations and compares
 * each field with a worked value. The fixture fills an account's categories, VAT rates, third
 * parties and payment modes under fixed ids; an operation carries those ids, and the builders
 * resolve them into account numbers and titles. Default accounts passed with the call stand in
 * where no record supplies an account. Tests often reuse one output line across calls, so an
 * expectation describes the latest call only. A builder returns false when there is nothing to
 * book.
 */
#include "documents/account/QLR3Compte.h"

#include "model/records/CompanyRecords.h"
#include "tests/documents/account/AccountTesting.h"

#include <gtest/gtest.h>

using namespace testing_account;
using preference_testing::SetText;
using testing_pstring::P;

namespace {

// The eight ids differ from one another although they belong to separate sets, so an id looked up
// in the wrong set cannot land on another of these records and pass by chance.
constexpr std::int16_t kAchats = 4;
constexpr std::int16_t kSansNumero = 5;
constexpr std::int16_t kNormal = 3;
constexpr std::int16_t kTauxTiers = 6;
constexpr std::int16_t kTauxSansCompte = 9;
constexpr std::int16_t kDurand = 2;
constexpr std::int16_t kSansCompte = 8;
constexpr std::int16_t kCheque = 1;

// A small account: a 20 % rate on 445660, a third parties' rate (affectation 7), a rate without
// account, a category with a number and one without, a third party with an account and one without.
class EntryBuildersTest : public AccountTest {
protected:
    void SetUp() override {
        compte = New("ecritures.cpt");
        Categorie achats;
        SetText(achats.noCompte, "601000");
        AddTo(compte->GetCategoriesSet(), kAchats, "Achats", achats);
        AddTo(compte->GetCategoriesSet(), kSansNumero, "Divers", Categorie());
        TauxTVA normal;
        normal.taux = 20;
        SetText(normal.noCompte, "445660");
        AddTo(compte->GetTauxTVASet(), kNormal, "Normal", normal);
        TauxTVA tiersRate;
        // A zero rate with an account: what this record contributes is its account number, reached
        // through the affectation when an operation names no third party.
        tiersRate.taux = 0;
        tiersRate.affectation = 7;
        SetText(tiersRate.noCompte, "4011");
        AddTo(compte->GetTauxTVASet(), kTauxTiers, "Autoliquidation", tiersRate);
        TauxTVA noAccount;
        // The rate is deliberately not zero: on 1000 it would give 55 of VAT, so a refused line
        // can only come from the missing account.
        noAccount.taux = 5.5;
        // The literal is cut in two because a hex escape takes every hex digit that follows;
        // joined, the d of "duit" would be read as part of the escape.
        AddTo(compte->GetTauxTVASet(), kTauxSansCompte, "R\x8E" "duit", noAccount);
        UserTiers durand{};
        SetText(durand.noCompte, "CLI01");
        AddTo(compte->GetTiersSet(), kDurand, "Durand", durand);
        AddTo(compte->GetTiersSet(), kSansCompte, "Martin", UserTiers{});
        AddTo(compte->GetModesSet(), kCheque, "Ch\x8Fque", Mode());
        // Read from the account rather than written out, so the tests hold whatever currency a new
        // account starts with. Entry lines carry three characters, hence the cut of the
        // four-character code.
        devise = Text(CPPString::FromFourCharCode(compte->GetDevise())).substr(0, 3);
    }

    // The record goes in as raw bytes with its size, so T must be exactly the structure the set
    // stores; a different type would compile and be misread later.
    template <typename T>
    static void AddTo(CPResourceSet* set, std::int16_t id, const std::string& name, const T& record) {
        CPPString text = P(name);
        set->Add(id, text, &record, sizeof record);
    }

    // Negative amounts are expenses, positive ones receipts, and the VAT is contained in the
    // amount: -120 with -20 means -100 net. Creation, operation date and kNow all differ, so a
    // line that took the wrong date is noticed.
    static Operation Expense(double montant, double montantTva = 0) {
        Operation operation = MakeOperation("Papeterie", montant);
        operation.header.dataID = 21;
        operation.header.creation = kNow - 10 * kDay;
        operation.date = kNow - 5 * kDay;
        operation.montantTva = montantTva;
        operation.categorie = kAchats;
        operation.tva = kNormal;
        operation.tiers = kDurand;
        operation.mode = kCheque;
        SetText(operation.noCheque, "1234567");
        return operation;
    }

    std::unique_ptr<QLR3Compte> compte;
    std::string devise;
    // None of these default numbers appears in the fixture's records, so finding one on a line
    // proves that the fallback was taken.
    const CPComptaCompte defaultAccount = CPComptaCompte(P("471000"), P("Attente"));
    const CPComptaCompte defaultTiers = CPComptaCompte(P("401000"), P("Fournisseurs"));
    const CPComptaCompte bank = CPComptaCompte(P("512000"), P("Banque"));
    // Longer than the four characters an entry line keeps, so that the cut is exercised.
    const CPPString journal = P("ACHATS");
};

TEST_F(EntryBuildersTest, CategoryLineFillsTheCommonFields) {
    const Operation operation = Expense(-120, -20);
    CPComptaEcriture line;
    ASSERT_TRUE(compte->MakeEcritureCategorie(line, operation, false, journal, defaultAccount, nullptr, false));
    EXPECT_EQ(line.creation, operation.header.creation);
    // Twice the operation's dataID: 2 x 21 = 42. Lines on the bank side take the odd number after
    // it, 43, which keeps the two movements of one operation apart.
    EXPECT_EQ(line.mouvement, 42u);
    EXPECT_EQ(line.date, operation.date);
    EXPECT_EQ(Text(line.journal), "ACHA");
    EXPECT_EQ(Text(line.libelle), "Papeterie");
    EXPECT_EQ(Text(line.devise), devise);
    EXPECT_EQ(Text(line.piece), "1234567") << "the cheque number when there is no piece";
    EXPECT_EQ(Text(line.compte.numero), "601000");
    EXPECT_EQ(Text(line.compte.intitule), "Achats");
    // Net of VAT: -120 - (-20) = -100. A negative net goes to the debit as a positive figure and
    // the credit stays at zero.
    EXPECT_EQ(line.debit, 100);
    EXPECT_EQ(line.credit, 0);
    // Unlike debit and credit, this field keeps the sign of the net amount.
    EXPECT_EQ(line.montantEuro, -100);
    EXPECT_EQ(Text(line.centralisateur.numero), "601000");
    // A zero first element means an empty string: a category line names no third party, and no
    // analytic section was passed.
    EXPECT_EQ(line.auxiliaire.numero[0], 0);
    EXPECT_EQ(line.analytique.numero[0], 0);
}

TEST_F(EntryBuildersTest, CategoryLineVariants) {
    Operation operation = Expense(-120, -20);
    SetText(operation.noPiece, "F-77");
    // The part of the operation already carried by its split lines, net -60 - (-10) = -50. The
    // mixed call must book only the rest: -100 - (-50) = -50, a debit of 50.
    operation.montantSousOp = -60;
    operation.montantTvaSousOp = -10;
    operation.datePointe = kNow;
    const CPComptaCompte section(P("ANA1"), P("Atelier"));
    CPComptaEcriture line;
    ASSERT_TRUE(compte->MakeEcritureCategorie(line, operation, true, journal, defaultAccount, &section, true));
    EXPECT_EQ(line.debit, 50) << "mixed leaves out what the split lines carry";
    EXPECT_EQ(line.date, kNow) << "bank mode dates by the reconciliation";
    EXPECT_EQ(Text(line.piece), "F-77");
    EXPECT_EQ(Text(line.analytique.intitule), "Atelier");

    operation.categorie = kSansNumero;
    // Only the number falls back here; the category itself exists, under the name "Divers".
    ASSERT_TRUE(compte->MakeEcritureCategorie(line, operation, false, journal, defaultAccount, nullptr, false));
    EXPECT_EQ(Text(line.compte.numero), "471000") << "a category without number keeps the default";
}

// The limit is 0.0001 and is itself bookable: 0.00005 yields no line from any of the six builders,
// while exactly 0.0001 yields a category line with the amount unrounded.
TEST_F(EntryBuildersTest, AmountsWithinTheZeroLimitMakeNoLine) {
    const Operation tiny = Expense(0.00005);
    CPComptaEcriture line;
    CPComptaDepenseRecette record;
    EXPECT_FALSE(compte->MakeEcritureCategorie(line, tiny, false, journal, defaultAccount, nullptr, false));
    EXPECT_FALSE(compte->MakeEcritureTVA(line, tiny, false, journal, defaultAccount, false));
    EXPECT_FALSE(compte->MakeEcritureTVACalculee(line, tiny, false, journal, false));
    EXPECT_FALSE(compte->MakeEcritureTiers(line, tiny, false, journal, defaultTiers, false));
    EXPECT_FALSE(compte->MakeEcritureBanque(line, tiny, journal, bank));
    EXPECT_FALSE(compte->MakeDepenseRecette(record, tiny, journal, defaultAccount, defaultTiers, bank, false));
    const Operation limit = Expense(0.0001);
    ASSERT_TRUE(compte->MakeEcritureCategorie(line, limit, false, journal, defaultAccount, nullptr, false));
    EXPECT_EQ(line.credit, 0.0001);
}

TEST_F(EntryBuildersTest, VATLinesTakeTheirOwnRate) {
    Operation operation = Expense(-120, -20);
    CPComptaEcriture line;
    ASSERT_TRUE(compte->MakeEcritureTVA(line, operation, false, journal, defaultAccount, false));
    EXPECT_EQ(Text(line.compte.numero), "445660");
    EXPECT_EQ(Text(line.compte.intitule), "Normal");
    EXPECT_EQ(line.debit, 20);

    // The split line brings its own amount, VAT and rate, while the date comes from the operation
    // and the label joins both with a slash.
    SousOperation split = MakeSplit("Encre", -60, -10);
    split.tva = kTauxTiers;
    ASSERT_TRUE(compte->MakeEcritureTVASousOp(line, operation, split, journal, defaultAccount));
    EXPECT_EQ(Text(line.compte.numero), "4011") << "the split line's rate, not the operation's";
    EXPECT_EQ(Text(line.libelle), "Papeterie/Encre");
    EXPECT_EQ(line.debit, 10);
    EXPECT_EQ(line.date, operation.date);
}

TEST_F(EntryBuildersTest, ComputedVATOnTheRatesAccount) {
    // No VAT amount is entered, so the figure has to come from the rate: 1000 x 20 / 100 = 200,
    // credited because the operation is a receipt.
    Operation operation = Expense(1000);
    CPComptaEcriture line;
    ASSERT_TRUE(compte->MakeEcritureTVACalculee(line, operation, false, journal, false));
    EXPECT_EQ(Text(line.compte.numero), "445660");
    EXPECT_EQ(line.credit, 200);
    operation.tva = kTauxSansCompte;
    // This builder is given no default account, so a rate without a number leaves nowhere to book
    // and the call returns false.
    EXPECT_FALSE(compte->MakeEcritureTVACalculee(line, operation, false, journal, false));
    SousOperation split = MakeSplit("Encre", -50);
    split.tva = kNormal;
    ASSERT_TRUE(compte->MakeEcritureTVACalculeeSousOp(line, operation, split, journal));
    // -50 x 20 / 100 = -10, hence a debit of 10. The operation still points to the rate without
    // account, so success also shows that the split line's rate is used.
    EXPECT_EQ(line.debit, 10);
}

// The account is chosen in order: the operation's third party, then the account of a rate assigned
// to third parties, then the default. The side is the reverse of the category line's, so an
// expense of 120 is credited; in bank mode it is debited under movement 43, which settles the
// first line.
TEST_F(EntryBuildersTest, ThirdPartyLineSidesAndAccountChain) {
    Operation operation = Expense(-120);
    CPComptaEcriture line;
    ASSERT_TRUE(compte->MakeEcritureTiers(line, operation, false, journal, defaultTiers, false));
    EXPECT_EQ(line.credit, 120);
    EXPECT_EQ(line.debit, 0);
    EXPECT_EQ(line.mouvement, 42u);
    EXPECT_EQ(Text(line.compte.numero), "CLI01");
    EXPECT_EQ(Text(line.compte.intitule), "Durand");
    // The collective account stays the default one even when the line itself is booked on the
    // third party's own number.
    EXPECT_EQ(Text(line.centralisateur.numero), "401000");
    EXPECT_EQ(Text(line.auxiliaire.numero), "CLI01");
    ASSERT_TRUE(compte->MakeEcritureTiers(line, operation, true, journal, defaultTiers, false));
    EXPECT_EQ(line.debit, 120);
    EXPECT_EQ(line.mouvement, 43u);

    operation.tiers = kSansCompte;
    ASSERT_TRUE(compte->MakeEcritureTiers(line, operation, false, journal, defaultTiers, false));
    // Naming a third party ends the search: without a number the account stays empty and does not
    // fall back to 401000.
    EXPECT_EQ(Text(line.compte.numero), "") << "a third party without account number";
    EXPECT_EQ(Text(line.compte.intitule), "Martin");

    operation.tiers = 0;
    operation.tva = kTauxTiers;
    ASSERT_TRUE(compte->MakeEcritureTiers(line, operation, false, journal, defaultTiers, false));
    EXPECT_EQ(Text(line.compte.numero), "4011");
    // With an ordinary rate, its VAT account 445660 must not be taken for a third party's, so the
    // default is used.
    operation.tva = kNormal;
    ASSERT_TRUE(compte->MakeEcritureTiers(line, operation, false, journal, defaultTiers, false));
    EXPECT_EQ(Text(line.compte.numero), "401000");

    // A fictive operation gets no third party line, whatever its amount.
    operation.fictive = 1;
    EXPECT_FALSE(compte->MakeEcritureTiers(line, operation, false, journal, defaultTiers, false));
}

TEST_F(EntryBuildersTest, SplitThirdPartyFallsBackToTheOperations) {
    // The split line has the opposite sign to its operation. Its own +30 decides the side: debit
    // normally, credit in bank mode.
    const Operation operation = Expense(-120);
    SousOperation split = MakeSplit("Encre", 30);
    CPComptaEcriture line;
    ASSERT_TRUE(compte->MakeEcritureTiersSousOp(line, operation, split, false, journal, defaultTiers));
    EXPECT_EQ(Text(line.compte.numero), "CLI01");
    EXPECT_EQ(line.debit, 30);
    split.tiers = kSansCompte;
    ASSERT_TRUE(compte->MakeEcritureTiersSousOp(line, operation, split, true, journal, defaultTiers));
    EXPECT_EQ(Text(line.compte.intitule), "Martin");
    EXPECT_EQ(line.credit, 30);
    EXPECT_EQ(line.mouvement, 43u);
}

// An export holds the currency and the lists for its length; what changes after it shows in the
// next one, and a line made with no hold reads them afresh.
TEST_F(EntryBuildersTest, ChangesAfterAnExportShowInTheNext) {
    const Operation operation = Expense(-120, -20);
    CPComptaEcriture line;
    {
        // The braces matter: the hold ends with the block, before the records below are changed.
        QLRCompte::EntryListsHold hold(*compte);
        ASSERT_TRUE(compte->MakeEcritureTiers(line, operation, false, journal, defaultTiers, false));
        EXPECT_EQ(Text(line.compte.numero), "CLI01");
        ASSERT_TRUE(compte->MakeEcritureCategorie(line, operation, false, journal, defaultAccount, nullptr, false));
        EXPECT_EQ(Text(line.compte.numero), "601000");
        EXPECT_EQ(Text(line.devise), devise);
    }
    UserTiers durand{};
    SetText(durand.noCompte, "CLI99");
    // Number and name are replaced by separate calls, and the id stays the same, so the operation
    // still finds its third party.
    compte->GetTiersSet()->Set(kDurand, &durand, sizeof durand);
    CPPString renamed = P("Durand et fils");
    compte->GetTiersSet()->SetName(kDurand, renamed);
    Categorie achats;
    SetText(achats.noCompte, "606100");
    compte->GetCategoriesSet()->Set(kAchats, &achats, sizeof achats);
    compte->SetDevise(TextCode("USD"));
    const std::string dollars = Text(CPPString::FromFourCharCode(TextCode("USD"))).substr(0, 3);
    // Were the account already in dollars, the currency check below would pass even on a stale
    // value.
    ASSERT_NE(dollars, devise);
    {
        QLRCompte::EntryListsHold hold(*compte);
        ASSERT_TRUE(compte->MakeEcritureTiers(line, operation, false, journal, defaultTiers, false));
        EXPECT_EQ(Text(line.compte.numero), "CLI99");
        EXPECT_EQ(Text(line.compte.intitule), "Durand et fils");
        EXPECT_EQ(Text(line.devise), dollars);
        ASSERT_TRUE(compte->MakeEcritureCategorie(line, operation, false, journal, defaultAccount, nullptr, false));
        EXPECT_EQ(Text(line.compte.numero), "606100");
    }
    // No hold is alive at this point, so the new number must show at once.
    SetText(durand.noCompte, "CLI42");
    compte->GetTiersSet()->Set(kDurand, &durand, sizeof durand);
    ASSERT_TRUE(compte->MakeEcritureTiers(line, operation, false, journal, defaultTiers, false));
    EXPECT_EQ(Text(line.compte.numero), "CLI42");
}

TEST_F(EntryBuildersTest, BankLineIsDatedByTheReconciliation) {
    // Bank lines take the full amount on the side of its sign: +250 is a debit, -80 a credit. The
    // reconciliation date replaces the operation's once it is set.
    Operation operation = Expense(250);
    CPComptaEcriture line;
    ASSERT_TRUE(compte->MakeEcritureBanque(line, operation, journal, bank));
    EXPECT_EQ(line.date, operation.date) << "never reconciled";
    EXPECT_EQ(line.debit, 250);
    EXPECT_EQ(line.mouvement, 43u);
    EXPECT_EQ(Text(line.centralisateur.numero), "512000");
    operation.datePointe = kNow;
    operation.montant = -80;
    ASSERT_TRUE(compte->MakeEcritureBanque(line, operation, journal, bank));
    EXPECT_EQ(line.date, kNow);
    EXPECT_EQ(line.credit, 80);
    operation.fictive = 1;
    EXPECT_FALSE(compte->MakeEcritureBanque(line, operation, journal, bank));
}

TEST_F(EntryBuildersTest, ReceiptOrExpenseRecords) {
    Operation operation = Expense(-120, -20);
    operation.status = 2;
    operation.datePointe = kNow;
    CPComptaDepenseRecette record;
    ASSERT_TRUE(compte->MakeDepenseRecette(record, operation, journal, defaultAccount, defaultTiers, bank, false));
    EXPECT_EQ(record.dataID, 21u);
    // These records keep the signed amount with VAT included, where an entry line splits it into a
    // net debit or credit. The dataID is likewise stored as it is, not doubled.
    EXPECT_EQ(record.montant, -120);
    EXPECT_EQ(record.montantTva, -20);
    EXPECT_EQ(Text(record.compte.numero), "601000");
    EXPECT_EQ(record.tauxTva, 20);
    EXPECT_EQ(Text(record.nomTva), "Normal");
    EXPECT_EQ(Text(record.compteTiers.numero), "CLI01");
    EXPECT_EQ(Text(record.nomTiers), "Durand");
    EXPECT_EQ(Text(record.nomMode), "Ch\x8Fque");
    EXPECT_EQ(record.pourcentage, 100);
    EXPECT_EQ(Text(record.compteBanque.numero), "512000");
    EXPECT_EQ(record.pointe, 1);
    EXPECT_EQ(record.datePointage, kNow);

    // The record is reused on purpose: it still holds "Durand" and the 20 % rate, so the empty
    // identifier and the zero rate below prove that the split line overwrites them.
    SousOperation split = MakeSplit("Encre", -60, -10);
    split.categorie = kSansNumero;
    split.tiers = kSansCompte;
    ASSERT_TRUE(compte->MakeDepenseRecetteSousOp(record, operation, split, journal, defaultAccount, defaultTiers, bank));
    EXPECT_EQ(Text(record.libelle), "Papeterie/Encre");
    EXPECT_EQ(Text(record.compte.numero), "471000");
    EXPECT_EQ(Text(record.compteTiers.intitule), "Martin");
    EXPECT_EQ(Text(record.nomTiers), "") << "a split line leaves the identifier empty";
    EXPECT_EQ(record.tauxTva, 0);

    // Status 2 gave a reconciled record above; status 1 must clear both the flag and its date.
    operation.status = 1;
    operation.datePointe = 0;
    ASSERT_TRUE(compte->MakeDepenseRecette(record, operation, journal, defaultAccount, defaultTiers, bank, false));
    EXPECT_EQ(record.pointe, 0);
    EXPECT_EQ(record.datePointage, 0u);
}

}  // namespace
