#include "tests/app/exchange/EntriesTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace testing_entries;

namespace {

using Lines = std::vector<std::string>;

TEST_F(EntriesTest, WorkedCaseGivesBothJournalsAndTheReport) {
    EXPECT_FALSE(Build());
    EXPECT_EQ(Describe(*lines), (Lines{
                                    "VE 05/03/24 411CLA 1200.00 0.00 ",
                                    "VE 05/03/24 445700 0.00 200.00 ",
                                    "VE 05/03/24 706000 0.00 1000.00 ",
                                    "AC 02/04/24 401FOB 0.00 120.00 1234567",
                                    "AC 02/04/24 445700 20.00 0.00 1234567",
                                    "AC 02/04/24 606400 100.00 0.00 1234567",
                                    "BQ 12/03/24 411CLA 0.00 1200.00 ",
                                    "BQ 12/03/24 5120000 1200.00 0.00 ",
                                }));
    CPComptaEcriture tiers, bank;
    lines->GetItem(7, tiers);
    lines->GetItem(8, bank);
    EXPECT_EQ(bank.mouvement / 2, tiers.mouvement / 2) << "two sides of the same movement";
    EXPECT_EQ(Problems(), (Lines{
                              "Banque Pro|Le pointage n'est pas \x88 jour au 31/12/24.",
                              "Banque Pro|Op\x8Eration que partiellement export\x8E" "e|BQ|02/04/24|Achat papier|-120,00",
                          }));
    const std::vector<std::string>& progress = prompts.Progress();
    EXPECT_NE(std::find(progress.begin(), progress.end(), "begin Comptes de charges et produits..."), progress.end());
    EXPECT_NE(std::find(progress.begin(), progress.end(), "begin Comptes de banque..."), progress.end());
    EXPECT_EQ(progress.back(), "end");
}

TEST_F(EntriesTest, ReconciledPurchaseCompletesTheBankJournal) {
    Clear();
    Operation purchase = Purchase();
    purchase.status = operation_status::kReconciled;
    purchase.datePointe = Day(3, 4);
    Add(*compte, purchase);
    settings.exportAchatVente = 0;
    EXPECT_TRUE(Build()) << Problems().front();
    EXPECT_EQ(Describe(*lines), (Lines{"BQ 03/04/24 401FOB 120.00 0.00 1234567", "BQ 03/04/24 5120000 0.00 120.00 1234567"}));

    settings.formatEcritures = qlr_entry_format::kPomo;
    EXPECT_TRUE(Build());
    EXPECT_EQ(Describe(*lines), (Lines{"BQ 03/04/24 5120000 0.00 120.00 1234567", "BQ 03/04/24 401FOB 120.00 0.00 1234567"}))
        << "the bank line first for this format";
}

// The reconciliation's order and its reach to the period's end come from one walk: an operation
// left unreconciled before the latest reconciliation reports the order, not the date.
TEST_F(EntriesTest, AnOperationLeftBeforeTheLatestReconciliationReportsTheOrder) {
    Clear();
    Add(*compte, Sale());
    Operation purchase = Purchase();
    purchase.date = Day(1, 3);
    Add(*compte, purchase);
    settings.exportAchatVente = 0;
    EXPECT_FALSE(Build());
    const Lines problems = Problems();
    ASSERT_FALSE(problems.empty());
    EXPECT_EQ(problems.front(), "Banque Pro|Les dates de pointage du compte ne sont pas ajust\x8E" "es.");
    EXPECT_EQ(std::count_if(problems.begin(), problems.end(),
                            [](const std::string& p) { return p.find("jour au") != std::string::npos; }),
              0);

    // Reconciled in turn, nothing is left: the latest date short of the period's end is no problem.
    Clear();
    Add(*compte, Sale());
    purchase.status = operation_status::kReconciled;
    purchase.datePointe = Day(3, 3);
    Add(*compte, purchase);
    EXPECT_TRUE(Build());
    EXPECT_EQ(Problems(), Lines{});
}

// A build reads the lists once for its length: a change made after one build shows in the next.
TEST_F(EntriesTest, AChangeToTheListsAfterABuildShowsInTheNext) {
    Build();
    UserTiers client{};
    client.type = 1;
    SetText(client.noCompte, "411CLZ");
    AddRecord(compte->GetTiersSet(), kClientA, "Client Z", client);
    Categorie ventes(Categorie::kIncome);
    SetText(ventes.noCompte, "706100");
    AddRecord(compte->GetCategoriesSet(), kVentes, "Ventes", ventes);
    Build();
    const Lines built = Describe(*lines);
    ASSERT_GE(built.size(), 3u);
    EXPECT_EQ(built[0], "VE 05/03/24 411CLZ 1200.00 0.00 ");
    EXPECT_EQ(built[2], "VE 05/03/24 706100 0.00 1000.00 ");
    CPComptaEcriture tiers;
    lines->GetItem(1, tiers);
    EXPECT_EQ(Text(tiers.compte.intitule), "Client Z");
}

// Each case changes the worked case's account or settings and says what the build gives.
struct BuilderCase {
    const char* name;
    std::function<void(QLRCompte&, QLRExportComptableInfos&)> change;
    bool result;
    Lines lines;
    Lines problems;
};

class BuilderCases : public EntriesTest {};

TEST_F(BuilderCases, EdgeCases) {
    const BuilderCase cases[] = {
        {"neither journal",
         [](QLRCompte&, QLRExportComptableInfos& s) { s.exportAchatVente = s.exportBanque = 0; },
         true,
         {},
         {}},
        {"a category of neither kind gives no line and no imbalance",
         [](QLRCompte& c, QLRExportComptableInfos& s) {
             Categorie other(0);
             SetText(other.noCompte, "580000");
             c.GetCategoriesSet()->Set(kFournitures, &other, sizeof other);
             s.exportBanque = 0;
         },
         true,
         {"VE 05/03/24 411CLA 1200.00 0.00 ", "VE 05/03/24 445700 0.00 200.00 ", "VE 05/03/24 706000 0.00 1000.00 "},
         {}},
        {"cash basis: once, in the bank journal",
         [](QLRCompte& c, QLRExportComptableInfos&) {
             Categorie ventes(Categorie::kIncome);
             SetText(ventes.noCompte, "706000");
             ventes.dontExportTiers = 1;
             c.GetCategoriesSet()->Set(kVentes, &ventes, sizeof ventes);
         },
         false,
         {"BQ 12/03/24 706000 0.00 1000.00 ", "BQ 12/03/24 445700 0.00 200.00 ", "BQ 12/03/24 5120000 1200.00 0.00 ",
          "AC 02/04/24 401FOB 0.00 120.00 1234567", "AC 02/04/24 445700 20.00 0.00 1234567",
          "AC 02/04/24 606400 100.00 0.00 1234567"},
         {"Banque Pro|Le pointage n'est pas \x88 jour au 31/12/24.",
          "Banque Pro|Op\x8Eration que partiellement export\x8E" "e|BQ|02/04/24|Achat papier|-120,00"}},
        {"a computed rate: two mirrored lines that do not count",
         [this](QLRCompte& c, QLRExportComptableInfos& s) {
             Clear();
             Operation sale = Sale();
             sale.montantTva = 0;
             Add(c, sale);
             TauxTVA computed;
             computed.taux = 20;
             computed.affectation = 5;
             SetText(computed.noCompte, "445200");
             c.GetTauxTVASet()->Set(kTva20, &computed, sizeof computed);
             s.exportBanque = 0;
             s.exportUpto = Day(31, 3);
         },
         true,
         {"VE 05/03/24 411CLA 1200.00 0.00 ", "VE 05/03/24 445200 0.00 240.00 ", "VE 05/03/24 445200 240.00 0.00 ",
          "VE 05/03/24 706000 0.00 1200.00 "},
         {}},
        {"records without number: reported, the line keeps the empty number",
         [](QLRCompte& c, QLRExportComptableInfos& s) {
             UserTiers client{};
             client.type = 1;
             c.GetTiersSet()->Set(kClientA, &client, sizeof client);
             s.exportUpto = Day(31, 3);
         },
         false,
         {"VE 05/03/24  1200.00 0.00 ", "VE 05/03/24 445700 0.00 200.00 ", "VE 05/03/24 706000 0.00 1000.00 ",
          "BQ 12/03/24  0.00 1200.00 ", "BQ 12/03/24 5120000 1200.00 0.00 "},
         {"Banque Pro|Tiers sans no de compte|Client A", "Banque Pro|Tiers sans no de compte :|Client A"}},
    };
    for (const BuilderCase& c : cases) {
        SCOPED_TRACE(c.name);
        Restore();
        c.change(*compte, settings);
        EXPECT_EQ(Build(), c.result);
        EXPECT_EQ(Describe(*lines), c.lines);
        EXPECT_EQ(Problems(), c.problems);
    }
}

TEST_F(EntriesTest, ATransferBetweenThirdPartiesMovesTheSplitLinesOntoTheOperations) {
    Clear();
    Operation transfer = MakeOperation("Compensation", 0, operation_status::kCommitted, Day(6, 5));
    transfer.fictive = 1;
    transfer.tiers = kClientA;
    const std::uint32_t position = Add(*compte, transfer);
    SousOperation split = MakeSplit("Part du fournisseur", -50);
    split.tiers = kFournisseurB;
    std::uint32_t at = 0;
    compte->AddSousOperation(position, split, at);
    settings.exportBanque = 0;
    EXPECT_TRUE(Build()) << testing::PrintToString(Problems());
    EXPECT_EQ(Describe(*lines), (Lines{"OD 06/05/24 401FOB 50.00 0.00 ", "OD 06/05/24 411CLA 0.00 50.00 "}))
        << "the operation's journal, the split line's party, then the operation's mirrored";
}

TEST_F(EntriesTest, SectionsComeFromTheAllocationName) {
    struct SectionCase {
        const char* name;
        const char* code;
        const char* label;
    };
    const SectionCase cases[] = {
        {"A12 Atelier", "A12", "Atelier"},
        {"Atelier", "Atelier", "Atelier"},
        {"ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMN", "ABCDEFGHIJKLMNOPQRST"},
    };
    settings.exportBanque = 0;
    std::int16_t id = 40;
    for (const SectionCase& c : cases) {
        SCOPED_TRACE(c.name);
        Clear();
        AddRecord(compte->GetAffectationsSet(), ++id, c.name, Affectation());
        Operation sale = Sale();
        sale.affectation = static_cast<std::uint16_t>(id);
        Add(*compte, sale);
        ASSERT_TRUE(Build());
        CPComptaEcriture category;
        lines->GetItem(3, category);
        EXPECT_EQ(Text(category.analytique.numero), c.code);
        EXPECT_EQ(Text(category.analytique.intitule), c.label);
    }
}

TEST_F(EntriesTest, ProgressClosesWhenAnExceptionPasses) {
    class FailingSet : public std::exception {};
    settings.exportBanque = 0;
    // A line array that cannot grow: the exception reaches the caller, the dial is closed.
    struct Throwing : CPArray_T<CPComptaEcriture> {
        void AddItem(const void*, std::uint32_t*) override { throw FailingSet(); }
    } full;
    CPHandleStream memory(true, true);
    CPTabCrStream records(memory, true);
    EXPECT_THROW(MakeEcrituresComptables(*compte, settings, full, records), FailingSet);
    EXPECT_EQ(prompts.Progress().back(), "end");
}

}  // namespace
