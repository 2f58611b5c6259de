/*
 * Checks the accounting entries built from an account's operations, both as lines in an array and
 * as the text of an export file. The fixture supplies a worked case, a reconciled sale and an
 * unreconciled purchase, with third parties, categories and rates. A test changes the account or
 * the settings, calls Build(), then compares the lines through Describe and the reported problems
 * through Problems. Operations refer to the lists by identifier, so replacing a record changes the
 * entries without touching the operations. The tests of the whole file and of exceptions call
 * MakeEcrituresComptables themselves, because they need another receiver for the lines.
 */
#include "app/exchange/accounting/ComptaEcrituresWriter.h"
#include "tests/app/exchange/EntriesTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace testing_entries;

namespace {

using Lines = std::vector<std::string>;

// The sale of 1200 splits into 200 of VAT and 1000 net, and being reconciled on 12 March it also
// gives two bank lines on that day. The purchase of 120 is not reconciled, so it has no bank lines
// and makes the build return false with two problems.
TEST_F(EntriesTest, WorkedCaseGivesBothJournalsAndTheReport) {
    EXPECT_FALSE(Build());
    // Each text is journal, date, account number, debit, credit and piece number.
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
    // Items count from 1, so 7 and 8 are the last two lines above, the third party's and the
    // bank's.
    lines->GetItem(7, tiers);
    lines->GetItem(8, bank);
    // Halving drops the lowest bit, so the two numbers may differ by it: 2 and 3 both give 1,
    // while 3 and 4 would not match.
    EXPECT_EQ(bank.mouvement / 2, tiers.mouvement / 2) << "two sides of the same movement";
    // The literal is split after \x8E because the next letter, e, is a hexadecimal digit and would
    // be read as part of the escape.
    EXPECT_EQ(Problems(), (Lines{
                              "Banque Pro|Le pointage n'est pas \x88 jour au 31/12/24.",
                              "Banque Pro|Op\x8Eration que partiellement export\x8E" "e|BQ|02/04/24|Achat papier|-120,00",
                          }));
    const std::vector<std::string>& progress = prompts.Progress();
    EXPECT_NE(std::find(progress.begin(), progress.end(), "begin Comptes de charges et produits..."), progress.end());
    EXPECT_NE(std::find(progress.begin(), progress.end(), "begin Comptes de banque..."), progress.end());
    // The last progress call has to be the closing one, even though the build reported problems.
    EXPECT_EQ(progress.back(), "end");
}

TEST_F(EntriesTest, ReconciledPurchaseCompletesTheBankJournal) {
    // Removes the operations; the third parties, categories and rates stay, so the purchase added
    // below still finds its records.
    Clear();
    Operation purchase = Purchase();
    purchase.status = operation_status::kReconciled;
    purchase.datePointe = Day(3, 4);
    Add(*compte, purchase);
    settings.exportAchatVente = 0;
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list when the build succeeds.
    EXPECT_TRUE(Build()) << Problems().front();
    EXPECT_EQ(Describe(*lines), (Lines{"BQ 03/04/24 401FOB 120.00 0.00 1234567", "BQ 03/04/24 5120000 0.00 120.00 1234567"}));

    // The other settings stay as they are, so the same two lines come back and nothing but their
    // order changes.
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
    // The sale is reconciled on 12 March, so a purchase dated 1 March and left open lies before
    // the latest reconciliation. Its usual date, 2 April, would lie after it.
    purchase.date = Day(1, 3);
    Add(*compte, purchase);
    settings.exportAchatVente = 0;
    EXPECT_FALSE(Build());
    const Lines problems = Problems();
    // Fatal, because front() needs at least one problem.
    ASSERT_FALSE(problems.empty());
    EXPECT_EQ(problems.front(), "Banque Pro|Les dates de pointage du compte ne sont pas ajust\x8E" "es.");
    // No problem may mention the date reached, since the order is the one to report.
    EXPECT_EQ(std::count_if(problems.begin(), problems.end(),
                            [](const std::string& p) { return p.find("jour au") != std::string::npos; }),
              0);

    // Reconciled in turn, nothing is left: the latest date short of the period's end is no problem.
    Clear();
    Add(*compte, Sale());
    purchase.status = operation_status::kReconciled;
    // Reconciled on 3 March, ahead of the sale's 12 March, so the reconciliation dates follow the
    // order of the operations, 1 and 5 March.
    purchase.datePointe = Day(3, 3);
    Add(*compte, purchase);
    EXPECT_TRUE(Build());
    EXPECT_EQ(Problems(), Lines{});
}

// A build reads the lists once for its length: a change made after one build shows in the next.
TEST_F(EntriesTest, AChangeToTheListsAfterABuildShowsInTheNext) {
    // The result is not checked; this build is there so that anything kept from the lists would be
    // kept before they change.
    Build();
    UserTiers client{};
    client.type = 1;
    SetText(client.noCompte, "411CLZ");
    // Stored under the identifier the sale already uses, so it takes the place of Client A and the
    // sale itself is left alone.
    AddRecord(compte->GetTiersSet(), kClientA, "Client Z", client);
    Categorie ventes(Categorie::kIncome);
    SetText(ventes.noCompte, "706100");
    AddRecord(compte->GetCategoriesSet(), kVentes, "Ventes", ventes);
    Build();
    const Lines built = Describe(*lines);
    // Guards the reads of elements 0 and 2 below.
    ASSERT_GE(built.size(), 3u);
    EXPECT_EQ(built[0], "VE 05/03/24 411CLZ 1200.00 0.00 ");
    EXPECT_EQ(built[2], "VE 05/03/24 706100 0.00 1000.00 ");
    CPComptaEcriture tiers;
    // GetItem counts from 1, so this is the line compared above as built[0].
    lines->GetItem(1, tiers);
    EXPECT_EQ(Text(tiers.compte.intitule), "Client Z");
}

// The operations a build walks twice are read once and kept for its second pass only: a change
// made after one build, with fewer operations than before, shows in the next.
TEST_F(EntriesTest, AChangeToTheOperationsAfterABuildShowsInTheNext) {
    Build();
    Clear();
    Operation sale = Sale();
    sale.montant = 1800;
    // 1800 with 300 of VAT leaves 1500 for the category. The figures differ from the worked case,
    // so a sale kept from the first build would show.
    sale.montantTva = 300;
    Add(*compte, sale);
    Build();
    // Five lines where the first build gave eight: nothing of the removed purchase may remain.
    EXPECT_EQ(Describe(*lines), (Lines{
                                    "VE 05/03/24 411CLA 1800.00 0.00 ",
                                    "VE 05/03/24 445700 0.00 300.00 ",
                                    "VE 05/03/24 706000 0.00 1500.00 ",
                                    "BQ 12/03/24 411CLA 0.00 1800.00 ",
                                    "BQ 12/03/24 5120000 1800.00 0.00 ",
                                }));
}

// Each case changes the worked case's account or settings and says what the build gives.
struct BuilderCase {
    const char* name;
    // Runs on a freshly restored account and settings, before the build.
    std::function<void(QLRCompte&, QLRExportComptableInfos&)> change;
    // What Build() returns; in these cases it is false exactly when problems are expected.
    bool result;
    Lines lines;
    Lines problems;
};

// Adds nothing to the fixture; it gives the table of cases a suite name of its own.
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
             // The purchase's category becomes neither income nor expense, so the purchase gives
             // no line and is not reported as partly exported either.
             Categorie other(0);
             SetText(other.noCompte, "580000");
             c.GetCategoriesSet()->Set(kFournitures, &other, sizeof other);
             // Without the bank journal the open purchase raises no reconciliation problem, which
             // leaves the category as the one thing tested.
             s.exportBanque = 0;
         },
         true,
         {"VE 05/03/24 411CLA 1200.00 0.00 ", "VE 05/03/24 445700 0.00 200.00 ", "VE 05/03/24 706000 0.00 1000.00 "},
         {}},
        {"cash basis: once, in the bank journal",
         [](QLRCompte& c, QLRExportComptableInfos&) {
             Categorie ventes(Categorie::kIncome);
             SetText(ventes.noCompte, "706000");
             // The sale leaves the sales journal, and its category and VAT lines move to the bank
             // journal at the reconciliation date, 12 March. They replace the third party's line:
             // 1000 + 200 on the credit side against 1200 on the bank's debit side.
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
             // The operation carries no VAT amount, so the tax comes from the rate: 20 % of 1200
             // is 240, written once on each side of 445200. The two lines cancel out and the
             // category keeps the full 1200.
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
             // Set replaces the data but not the name, which is why the problems still say "Client
             // A". The number is now empty, and shows as two spaces in a row in the expected
             // lines.
             c.GetTiersSet()->Set(kClientA, &client, sizeof client);
             // Ends the period before the purchase of 2 April. No open operation is left in it, so
             // the latest reconciliation, 12 March, raises no problem although it falls short of
             // 31 March.
             s.exportUpto = Day(31, 3);
         },
         false,
         {"VE 05/03/24  1200.00 0.00 ", "VE 05/03/24 445700 0.00 200.00 ", "VE 05/03/24 706000 0.00 1000.00 ",
          "BQ 12/03/24  0.00 1200.00 ", "BQ 12/03/24 5120000 1200.00 0.00 "},
         {"Banque Pro|Tiers sans no de compte|Client A", "Banque Pro|Tiers sans no de compte :|Client A"}},
    };
    for (const BuilderCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so the worked case is put back before each change; without
        // it a case would inherit the records and settings of the one before.
        Restore();
        c.change(*compte, settings);
        EXPECT_EQ(Build(), c.result);
        EXPECT_EQ(Describe(*lines), c.lines);
        EXPECT_EQ(Problems(), c.problems);
    }
}

// Two accounts' whole file in the legal layout, each line written as it is built: split
// operations in both journals, a transfer between third parties, a computed rate, empty and
// accented labels, pieces and cheques, amounts that round, a second currency and an operation
// outside the period.
TEST_F(EntriesTest, AVariedGroupGivesItsWholeFECFile) {
    // The rate of 0.8 must not show in the file: the dollar account's amounts are written
    // unconverted, 2500 as 2500,00.
    group.AddDevise(2, "USD", 0.8, 1.0, "Dollar US", "$");
    app.AdoptUserPreferences(&group);
    constexpr std::int16_t kComputed = 21;
    TauxTVA computed;
    // On the split part of 120.005 this rate gives 6.600275, written 6,60, and on the amount of
    // 0.125 it gives 0.006875, written 0,01.
    computed.taux = 5.5;
    computed.affectation = 5;
    SetText(computed.noCompte, "445200");
    AddRecord(compte->GetTauxTVASet(), kComputed, "Calcul\x8E" "e", computed);

    Operation split = MakeOperation("Facture 12", 300.02, operation_status::kReconciled, Day(8, 3));
    split.montantTva = 50.005;
    split.tva = kTva20;
    split.categorie = kVentes;
    split.tiers = kClientA;
    split.datePointe = Day(9, 3);
    // The number of parts and their totals must agree with the two added below: 180.015 + 120.005
    // = 300.02, and 30.0025 + 20.0025 = 50.005 of VAT.
    split.sousOpsNbr = 2;
    split.montantSousOp = 300.02;
    split.montantTvaSousOp = 50.005;
    SetText(split.noPiece, "FA-12");
    const std::uint32_t splitAt = Add(*compte, split);
    // The net amount is 180.015 - 30.0025 = 150.0125. The file has 180,01 against 30,00 and
    // 150,01, so the rounded lines still balance.
    SousOperation conseil = MakeSplit("Conseil", 180.015, 30.0025);
    conseil.categorie = kVentes;
    conseil.tva = kTva20;
    conseil.tiers = kClientA;
    // The empty label leaves "Facture 12/" with nothing after the slash. The amount is positive in
    // a purchase category, so the sides are turned round: the supplier is debited and the category
    // credited.
    SousOperation achat = MakeSplit("", 120.005, 20.0025);
    achat.categorie = kFournitures;
    achat.tva = kComputed;
    achat.tiers = kFournisseurB;
    std::uint32_t at = 0;
    compte->AddSousOperation(splitAt, conseil, at);
    compte->AddSousOperation(splitAt, achat, at);

    // An empty label gives an empty column. The operation is committed but not reconciled, so it
    // has lines in the purchase journal and none in the bank journal.
    Operation empty = MakeOperation("", -0.125, operation_status::kCommitted, Day(15, 6));
    empty.categorie = kFournitures;
    empty.tiers = kFournisseurB;
    empty.tva = kComputed;
    // With no piece number set, the cheque number takes its column.
    SetText(empty.noCheque, "7654321");
    Add(*compte, empty);

    // It has no third party, so its lines go to the general supplier account 4010000, and with
    // neither piece nor cheque the movement number 18 fills the piece column. The amounts round to
    // 33,34 = 5,56 + 27,78.
    Operation cafe = MakeOperation("Caf\x8E \x8Equipe", -33.335, operation_status::kReconciled, Day(20, 6));
    cafe.montantTva = -5.5555;
    cafe.tva = kTva20;
    cafe.categorie = kFournitures;
    // The purchase lines keep 20 June, while the bank lines take this date, 2 July.
    cafe.datePointe = Day(2, 7);
    Add(*compte, cafe);

    // Dated after the period's end, so it must leave no line in the file even though it is
    // reconciled.
    Add(*compte, MakeOperation("Hors p\x8Eriode", 99, operation_status::kReconciled, Day(3, 1, 2025)));

    std::unique_ptr<QLR3Compte> dollars = New("Caisse Dollars");
    dollars->SetDevise(QLRUserPreferences::DeviseCodeFromText(P("USD")));
    // Gives the second account the same identifiers as the first, which the operations below rely
    // on.
    FillLists(*dollars);
    // No rate and no VAT, so each journal gets just two lines, for 1234,57.
    Operation fee = MakeOperation("Frais \x8Etranger", -1234.5678, operation_status::kReconciled, Day(11, 11));
    fee.categorie = kFournitures;
    fee.tiers = kFournisseurB;
    fee.datePointe = Day(30, 11);
    SetText(fee.noPiece, "US-1");
    Add(*dollars, fee);
    // Committed only, so it appears in the sales journal and not in the bank's.
    Operation income = MakeOperation("Vente export", 2500, operation_status::kCommitted, Day(12, 11));
    income.categorie = kVentes;
    income.tiers = kClientA;
    Add(*dollars, income);

    // Without the bank journal, a transfer between third parties moves its split line.
    std::unique_ptr<QLR3Compte> transfers = New("Compensations");
    FillLists(*transfers);
    // The operation itself has no amount; the movement comes from the split line added to it
    // below.
    Operation transfer = MakeOperation("Compensation", 0, operation_status::kCommitted, Day(6, 5));
    transfer.fictive = 1;
    transfer.tiers = kClientA;
    const std::uint32_t transferAt = Add(*transfers, transfer);
    SousOperation part = MakeSplit("Part du fournisseur", -50.004);
    part.tiers = kFournisseurB;
    transfers->AddSousOperation(transferAt, part, at);
    // Copied before the format is set below, so it keeps the fixture's format. The transfer still
    // comes out in the legal layout because the writer is built with `settings`.
    QLRExportComptableInfos withoutBank = settings;
    withoutBank.exportBanque = 0;

    settings.formatEcritures = qlr_entry_format::kFEC;
    CPHandleStream reportData(true, true);
    CPTabCrStream records(reportData, true);
    CPHandleStream file(true, true);
    WriteEcrituresHeader(settings, file, nullptr);
    // Takes the place of the line array used by the other tests and appends to the stream that
    // already holds the header, so the header has to be written first.
    CPComptaEcritureWriter writer(settings, file, nullptr);
    // The order of these three calls is the order of the accounts in the expected text.
    MakeEcrituresComptables(*compte, settings, writer, records);
    MakeEcrituresComptables(*dollars, settings, writer, records);
    MakeEcrituresComptables(*transfers, withoutBank, writer, records);
    WriteEcrituresEnd();
    // The header is written again on its own, so that it can be taken off the file and the
    // expected text below holds the entries alone.
    CPHandleStream headerOnly(true, true);
    WriteEcrituresHeader(settings, headerOnly, nullptr);
    const std::string header = testing_stream::Content(headerOnly);
    const std::string exported = testing_stream::Content(file);
    // Fatal, because the next substr would throw on a file shorter than the header.
    ASSERT_EQ(exported.substr(0, header.size()), header);
    // The third column is the movement number. Within an account the operations take 2, 6, 10, 14
    // and 18, and the bank side of the same operation is one higher, so the first sale has 2 and
    // 3. The numbers start again with the next account. Accented labels entered as \x8E come out
    // as \xE9.
    EXPECT_EQ(exported.substr(header.size()),
        "VE\tVE\t2\t20240305\t411CLA\tClient A\t\t\t2\t20240305\tVente conseil\t1200,00\t0,00\t\t\t20240305\t\t\r\n"
        "VE\tVE\t2\t20240305\t445700\tNormal\t\t\t2\t20240305\tVente conseil\t0,00\t200,00\t\t\t20240305\t\t\r\n"
        "VE\tVE\t2\t20240305\t706000\tVentes\t\t\t2\t20240305\tVente conseil\t0,00\t1000,00\t\t\t20240305\t\t\r\n"
        "AC\tAC\t6\t20240402\t401FOB\tFournisseur B\t\t\t1234567\t20240402\tAchat papier\t0,00\t120,00\t\t\t20240402\t\t\r\n"
        "AC\tAC\t6\t20240402\t445700\tNormal\t\t\t1234567\t20240402\tAchat papier\t20,00\t0,00\t\t\t20240402\t\t\r\n"
        "AC\tAC\t6\t20240402\t606400\tFournitures\t\t\t1234567\t20240402\tAchat papier\t100,00\t0,00\t\t\t20240402\t\t\r\n"
        "VE\tVE\t10\t20240308\t411CLA\tClient A\t\t\tFA-12\t20240308\tFacture 12/Conseil\t180,01\t0,00\t\t\t20240308\t\t\r\n"
        "VE\tVE\t10\t20240308\t445700\tNormal\t\t\tFA-12\t20240308\tFacture 12/Conseil\t0,00\t30,00\t\t\t20240308\t\t\r\n"
        "VE\tVE\t10\t20240308\t706000\tVentes\t\t\tFA-12\t20240308\tFacture 12/Conseil\t0,00\t150,01\t\t\t20240308\t\t\r\n"
        "AC\tAC\t10\t20240308\t401FOB\tFournisseur B\t\t\tFA-12\t20240308\tFacture 12/\t120,00\t0,00\t\t\t20240308\t\t\r\n"
        "AC\tAC\t10\t20240308\t445200\tCalcul\xE9" "e\t\t\tFA-12\t20240308\tFacture 12/\t0,00\t6,60\t\t\t20240308\t\t\r\n"
        "AC\tAC\t10\t20240308\t445200\tCalcul\xE9" "e\t\t\tFA-12\t20240308\tFacture 12/\t6,60\t0,00\t\t\t20240308\t\t\r\n"
        "AC\tAC\t10\t20240308\t606400\tFournitures\t\t\tFA-12\t20240308\tFacture 12/\t0,00\t100,00\t\t\t20240308\t\t\r\n"
        "AC\tAC\t14\t20240615\t401FOB\tFournisseur B\t\t\t7654321\t20240615\t\t0,00\t0,12\t\t\t20240615\t\t\r\n"
        "AC\tAC\t14\t20240615\t445200\tCalcul\xE9" "e\t\t\t7654321\t20240615\t\t0,01\t0,00\t\t\t20240615\t\t\r\n"
        "AC\tAC\t14\t20240615\t445200\tCalcul\xE9" "e\t\t\t7654321\t20240615\t\t0,00\t0,01\t\t\t20240615\t\t\r\n"
        "AC\tAC\t14\t20240615\t606400\tFournitures\t\t\t7654321\t20240615\t\t0,12\t0,00\t\t\t20240615\t\t\r\n"
        "AC\tAC\t18\t20240620\t4010000\tFournisseurs\t\t\t18\t20240620\tCaf\xE9 \xE9quipe\t0,00\t33,34\t\t\t20240620\t\t\r\n"
        "AC\tAC\t18\t20240620\t445700\tNormal\t\t\t18\t20240620\tCaf\xE9 \xE9quipe\t5,56\t0,00\t\t\t20240620\t\t\r\n"
        "AC\tAC\t18\t20240620\t606400\tFournitures\t\t\t18\t20240620\tCaf\xE9 \xE9quipe\t27,78\t0,00\t\t\t20240620\t\t\r\n"
        "BQ\tBQ\t3\t20240312\t411CLA\tClient A\t\t\t3\t20240312\tVente conseil\t0,00\t1200,00\t\t\t20240312\t\t\r\n"
        "BQ\tBQ\t3\t20240312\t5120000\tBanque\t\t\t3\t20240312\tVente conseil\t1200,00\t0,00\t\t\t20240312\t\t\r\n"
        "BQ\tBQ\t11\t20240309\t411CLA\tClient A\t\t\tFA-12\t20240309\tFacture 12/Conseil\t0,00\t180,01\t\t\t20240309\t\t\r\n"
        "BQ\tBQ\t11\t20240309\t401FOB\tFournisseur B\t\t\tFA-12\t20240309\tFacture 12/\t0,00\t120,00\t\t\t20240309\t\t\r\n"
        "BQ\tBQ\t11\t20240309\t5120000\tBanque\t\t\tFA-12\t20240309\tFacture 12\t300,02\t0,00\t\t\t20240309\t\t\r\n"
        "BQ\tBQ\t19\t20240702\t4010000\tFournisseurs\t\t\t19\t20240702\tCaf\xE9 \xE9quipe\t33,34\t0,00\t\t\t20240702\t\t\r\n"
        "BQ\tBQ\t19\t20240702\t5120000\tBanque\t\t\t19\t20240702\tCaf\xE9 \xE9quipe\t0,00\t33,34\t\t\t20240702\t\t\r\n"
        "AC\tAC\t2\t20241111\t401FOB\tFournisseur B\t\t\tUS-1\t20241111\tFrais \xE9tranger\t0,00\t1234,57\t\t\t20241111\t\t\r\n"
        "AC\tAC\t2\t20241111\t606400\tFournitures\t\t\tUS-1\t20241111\tFrais \xE9tranger\t1234,57\t0,00\t\t\t20241111\t\t\r\n"
        "VE\tVE\t6\t20241112\t411CLA\tClient A\t\t\t6\t20241112\tVente export\t2500,00\t0,00\t\t\t20241112\t\t\r\n"
        "VE\tVE\t6\t20241112\t706000\tVentes\t\t\t6\t20241112\tVente export\t0,00\t2500,00\t\t\t20241112\t\t\r\n"
        "BQ\tBQ\t3\t20241130\t401FOB\tFournisseur B\t\t\tUS-1\t20241130\tFrais \xE9tranger\t1234,57\t0,00\t\t\t20241130\t\t\r\n"
        "BQ\tBQ\t3\t20241130\t5120000\tBanque\t\t\tUS-1\t20241130\tFrais \xE9tranger\t0,00\t1234,57\t\t\t20241130\t\t\r\n"
        "OD\tOD\t3\t20240506\t401FOB\tFournisseur B\t\t\t3\t20240506\tCompensation/Part du fournisseur\t50,00\t0,00\t\t\t20240506\t\t\r\n"
        "OD\tOD\t3\t20240506\t411CLA\tClient A\t\t\t3\t20240506\tCompensation/Part du fournisseur\t0,00\t50,00\t\t\t20240506\t\t\r\n");
}

TEST_F(EntriesTest, ATransferBetweenThirdPartiesMovesTheSplitLinesOntoTheOperations) {
    Clear();
    Operation transfer = MakeOperation("Compensation", 0, operation_status::kCommitted, Day(6, 5));
    transfer.fictive = 1;
    transfer.tiers = kClientA;
    const std::uint32_t position = Add(*compte, transfer);
    SousOperation split = MakeSplit("Part du fournisseur", -50);
    // The part of -50 belongs to the supplier and the operation to the client, so 50 is debited to
    // 401FOB and credited to 411CLA.
    split.tiers = kFournisseurB;
    std::uint32_t at = 0;
    compte->AddSousOperation(position, split, at);
    settings.exportBanque = 0;
    EXPECT_TRUE(Build()) << testing::PrintToString(Problems());
    EXPECT_EQ(Describe(*lines), (Lines{"OD 06/05/24 401FOB 50.00 0.00 ", "OD 06/05/24 411CLA 0.00 50.00 "}))
        << "the operation's journal, the split line's party, then the operation's mirrored";
}

TEST_F(EntriesTest, SectionsComeFromTheAllocationName) {
    // `name` is the allocation's name, `code` and `label` the section expected from it. The first
    // word is the code and the rest the label; a single word serves as both, and of twenty letters
    // the code keeps the first 14 while the label keeps them all.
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
    // Raised before each use, giving 41, 42 and 43, so that each case adds a record of its own.
    std::int16_t id = 40;
    for (const SectionCase& c : cases) {
        SCOPED_TRACE(c.name);
        Clear();
        AddRecord(compte->GetAffectationsSet(), ++id, c.name, Affectation());
        Operation sale = Sale();
        sale.affectation = static_cast<std::uint16_t>(id);
        Add(*compte, sale);
        // Fatal, because the third line is read next.
        ASSERT_TRUE(Build());
        CPComptaEcriture category;
        // The sale's lines are the third party, the VAT and the category, in that order; the
        // section is read from the category's.
        lines->GetItem(3, category);
        EXPECT_EQ(Text(category.analytique.numero), c.code);
        EXPECT_EQ(Text(category.analytique.intitule), c.label);
    }
}

TEST_F(EntriesTest, ProgressClosesWhenAnExceptionPasses) {
    // A type known only here, so the check below proves that the very exception thrown gets
    // through and not some other one.
    class FailingSet : public std::exception {};
    settings.exportBanque = 0;
    // A line array that cannot grow: the exception reaches the caller, the dial is closed.
    struct Throwing : CPArray_T<CPComptaEcriture> {
        // Throws at the first line added, while the progress display is still open.
        void AddItem(const void*, std::uint32_t*) override { throw FailingSet(); }
    } full;
    CPHandleStream memory(true, true);
    CPTabCrStream records(memory, true);
    // Called directly because the lines have to go to `full`.
    EXPECT_THROW(MakeEcrituresComptables(*compte, settings, full, records), FailingSet);
    EXPECT_EQ(prompts.Progress().back(), "end");
}

}  // namespace
