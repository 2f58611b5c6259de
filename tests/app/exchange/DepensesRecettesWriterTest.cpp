/*
 * Checks the files written for receipts and expenses in three formats, and that the entry formats
 * leave such records out. File drives the writer in the order it is used: header, one call per
 * record, end, then the stream's content. Record and ThreeRecords supply the cases that change the
 * layout: sign, professional share, third party, VAT and a missing account. Expected contents are
 * literal, so separators, encoding and decimal signs are checked along with the values.
 */
#include "app/exchange/accounting/ComptaEcrituresWriter.h"

#include "tests/app/exchange/ComptaTesting.h"
#include "tests/testing/LocaleTesting.h"
#include "tests/testing/StreamTesting.h"

#include <gtest/gtest.h>

using namespace testing_compta;

namespace {

class ReceiptsWriterTest : public testing_locale::ParisTest {
protected:
    // Each call uses fresh settings and a fresh stream, so two results can be compared without one
    // holding the other's bytes.
    std::string File(std::uint8_t format, const std::vector<CPComptaDepenseRecette>& records) {
        QLRExportComptableInfos settings;
        settings.formatEcritures = format;
        CPHandleStream stream(true, true);
        WriteEcrituresHeader(settings, stream, nullptr);
        for (const CPComptaDepenseRecette& record : records)
            WriteDepenseRecette(record, settings, stream, nullptr);
        WriteEcrituresEnd();
        return testing_stream::Content(stream);
    }

    // A negative gross amount makes an expense, and its VAT carries the same sign. Fields not set
    // here keep their defaults, which the tests rely on for empty columns.
    static CPComptaDepenseRecette Record(std::uint32_t number, double gross, double vat, std::uint16_t share) {
        CPComptaDepenseRecette record;
        record.dataID = number;
        record.date = MakeCPDate(5, 3, 2024);
        Set(record.journal, sizeof record.journal, "AC");
        Set(record.libelle, sizeof record.libelle, "Logiciel");
        record.montant = gross;
        record.montantTva = vat;
        record.pourcentage = share;
        record.compteBanque = Account("512000", "Banque");
        record.datePointage = MakeCPDate(15, 5, 2024);
        return record;
    }

    // An account, a third party and share 100; share 60; no account.
    static std::vector<CPComptaDepenseRecette> ThreeRecords() {
        CPComptaDepenseRecette expense = Record(7, -120, -20, 100);
        expense.compte = Account("622600", "Honoraires");
        expense.compteTiers = Account("CLI01", "Durand");
        Set(expense.nomTiers, sizeof expense.nomTiers, "Durand");
        Set(expense.nomTva, sizeof expense.nomTva, "TVA 20");
        expense.tauxTva = 20;
        Set(expense.nomMode, sizeof expense.nomMode, "Ch\x8Fque");
        Set(expense.piece, sizeof expense.piece, "F9");
        // Only this record is marked as reconciled, which is why the PC format ends it with T and
        // the others with F, although all three have a reconciliation date.
        expense.pointe = 1;
        CPComptaDepenseRecette shared = Record(8, 300, 0, 60);
        shared.compte = Account("706000", "Ventes");
        CPComptaDepenseRecette loose = Record(9, -50, 0, 100);
        return {expense, shared, loose};
    }
};

TEST_F(ReceiptsWriterTest, CielLiberalMacWritesOneToFourLinesPerRecord) {
    const std::string none6 = "\t\t\t\t\t\t";
    EXPECT_EQ(File(14, ThreeRecords()),
              "Type d'\x8E" "criture\tCode ligne\tDate de l'\x8E" "criture\tLibell\x8E de l'\x8E" "criture\t"
              "Mode de paiement\tR\x8E" "f\x8E" "rence\tCode du poste\tIntitul\x8E du poste\tMontant\tCode TVA\t"
              "Montant de la TVA\tPourcentage prof.\tMontant HT pro\tCode analytique\tNombre de titres\r"
              // type 1: an expense with an account
              "1\t0\t05/03/24\tLogiciel\tCh\x8Fque\tF9\t512000\tBanque\t120,00" + none6 + "\r"
              "1\t1\t\t\t\t\t622600\tHonoraires\t120,00\tTVA 20\t20,00\t100\t100,00\t\t\r"
              "1\t101\t\t\t\t\tCLI01\tDurand\t120,00" + none6 + "\r"
              // type 2: a receipt, 60 % professional
              "2\t0\t05/03/24\tLogiciel\t\t\t512000\tBanque\t300,00" + none6 + "\r"
              "2\t1\t\t\t\t\t706000\tVentes\t300,00\t\t0,00\t60\t180,00\t\t\r"
              "2\t2\t\t\t\t\t706000\tVentes\t120,00\t\t\t40\t\t\t\r"
              // type 3: no account
              "3\t0\t05/03/24\tLogiciel\t\t\t512000\tBanque\t50,00" + none6 + "\r");
}

TEST_F(ReceiptsWriterTest, CielLiberalMacShareZeroPutsTheWholeAmountOnLineOne) {
    CPComptaDepenseRecette record = ThreeRecords()[1];
    record.pourcentage = 0;
    const std::vector<std::string> lines = testing_stream::CrLines(File(14, {record}));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2], "2\t1\t\t\t\t\t706000\tVentes\t300,00\t\t\t100\t\t\t");
}

// This format has no heading line, converts texts to Windows-1252 and uses decimal points. Amounts
// lose their sign, since D or R gives the direction. The share is written beside the amounts and
// does not reduce them: 300.00 stays whole next to 60.00.
TEST_F(ReceiptsWriterTest, CielLiberalPCWritesNineteenFields) {
    EXPECT_EQ(File(15, ThreeRecords()),
              "7\tD\t20240305\t622600\tLogiciel\tTVA 20\t20.00\t100.00\t20.00\t120.00\t100.00\t\t512000\tCh\xE8que\tF9"
              "\tCLI01\t\tT\t\r"
              "8\tR\t20240305\t706000\tLogiciel\t\t\t300.00\t0.00\t300.00\t60.00\t\t512000\t\t\t\t\tF\t\r"
              "9\tD\t20240305\t\tLogiciel\t\t\t50.00\t0.00\t50.00\t100.00\t\t512000\t\t\t\t\tF\t\r");
}

TEST_F(ReceiptsWriterTest, FECLiberalWritesTwentyTwoFieldsAndExpensesNegative) {
    CPComptaDepenseRecette expense = ThreeRecords()[0];
    CPComptaDepenseRecette never = ThreeRecords()[1];
    // A zero date is not left blank: it comes out as 19040101, day zero of the Mac calendar.
    never.datePointage = 0;
    const std::string file = File(19, {expense, never});
    const std::string header = "JournalCode\tJournalLib\tEcritureNum\tEcritureDate\tCompteNum\tCompteLib\tCompAuxNum\t"
                               "CompAuxLib\tPieceRef\tPieceDate\tEcritureLib\tDebit\tCredit\tEcritureLet\tDateLet\t"
                               "ValidDate\tMontantdevise\tIdevise\tDateRglt\tModeRglt\tNatOp\tIdClient\r\n";
    // An expense is a negative debit and a receipt a positive credit. Without a piece, the
    // reference column falls back to the record number, here 8.
    EXPECT_EQ(file, header +
                        "AC\tAC\t7\t20240305\t622600\tHonoraires\t\t\tF9\t20240305\tLogiciel\t-120,00\t0,00\t\t\t"
                        "20240305\t\t\t20240515\t\t\tDurand\r\n"
                        "AC\tAC\t8\t20240305\t706000\tVentes\t\t\t8\t20240305\tLogiciel\t0,00\t300,00\t\t\t20240305\t"
                        "\t\t19040101\t\t\t\r\n");
}

// Comparing with a file made from no records allows for whatever the header writes in each format.
TEST_F(ReceiptsWriterTest, EntryFormatsTakeNoReceipt) {
    for (std::uint8_t format : {1, 2, 13, 16, 18})
        EXPECT_EQ(File(format, ThreeRecords()), File(format, {})) << int(format);
}

}  // namespace
